#pragma once
// The persistent event log below the event commands: one function per MPI PEL
// action, the request path they share, the host driver's log events, the
// print-string tables and the conversion of log lists into the caller's four event
// lists with their description texts; and the event registrations.
#include "arklib/Ak8System.h"
#include "arklib/Ak8Transport.h"
#include "base/Types.h"
#include "wire/Ak8EventRecords.h"

// ---- PEL requests ----

// Sends one PEL request: buffer 0 the request, 1 the reply, 2 the data in (as many
// as `param->numDataBufElements` says).
U32 issuePELCmd(AK8_MPI_COMMAND_PARAM_T* param, U32* comStatus);

U32 pelGetSequenceNumberAction(U32 ctrlId, MPI3_PEL_SEQ* seq, MPI3_PEL_REPLY* reply, U32* comStatus, U64 context);
U32 pelGetCountAction(U32 ctrlId, const _AK8_EVENT_IN* in, U32* count, MPI3_PEL_REPLY* reply, U32* comStatus,
                      U64 context);
U32 pelClearAction(U32 ctrlId, MPI3_PEL_REPLY* reply, U32* comStatus, U64 context);
U32 pelGetLogAction(U32 ctrlId, const _AK8_EVENT_IN* in, void* log, U32 logLength, MPI3_PEL_REPLY* reply,
                    U32* comStatus, U64 context);
U32 pelGetPrintStringsAction(U32 ctrlId, U16 startIndex, void* strings, MPI3_PEL_REPLY* reply, U32* comStatus,
                             U64 context);
U32 pelAckAction(U32 ctrlId, U32 sequenceNumber, U8 safeModeExit, MPI3_PEL_REPLY* reply, U32* comStatus, U64 context);

bool isEvtMasksValid(U16 locale, U16 eventClass);
bool filterEvent(const _AK8_EVENT_IN* in, const _AK8_EVENT_INFO* event);

// ---- The four event lists ----

// A set of event lists; a list with a null address or size 0 is absent (the info
// list is always present).
struct AK8_EVENT_LISTS {
    U8* info = nullptr;
    U32 infoSize = 0;
    U8* desc = nullptr;
    U32 descSize = 0;
    U8* args = nullptr;
    U32 argsSize = 0;
    U8* fmt = nullptr;
    U32 fmtSize = 0;
};

// Converts a firmware log list (at most `logBytes` bytes) into the lists; 0,
// 0x1000000B (a list is full) or 0x1000000C.
U32 getData(AK8_CONTROLLER_T* ctrl, const AK8_EVENT_LISTS& lists, const U8* log, U32 logBytes, bool nonPersistent);

// The host driver's log events that pass the filter, converted into the lists.
U32 getEventList(U32 ctrlId, const AK8_EVENT_LISTS& lists, const _AK8_EVENT_IN* in, U32* comStatus);

// ---- Print strings ----

// One print string: a node of the list while a table is built (`left` the next
// node) and of the search tree afterwards.
struct AK8_PRINT_STRING_NODE {
    U16 logCode;
    U16 stringLength;
    U8 numArgMap;
    AK8_EVENT_ARG_MAP* maps;
    char* string;  // stringLength bytes as received, NUL added
    AK8_PRINT_STRING_NODE* left;
    AK8_PRINT_STRING_NODE* right;
};

U32 buildTable(AK8_CONTROLLER_T* ctrl);
U32 insertPrintString(AK8_PRINT_STRING_NODE** head, U16 logCode, U8 numArgMap, const AK8_EVENT_ARG_MAP* maps,
                      U16 stringLength, const char* string);
AK8_PRINT_STRING_NODE* convertSortedListtoBTree(AK8_PRINT_STRING_NODE* list);
void pelTableCleanUp(AK8_PRINT_STRING_NODE* tree);
void freePrintStringList(AK8_PRINT_STRING_NODE* list);
U32 lookUp(AK8_CONTROLLER_T* ctrl, U16 logCode, U16* stringLength, U8* numArgMap, const AK8_EVENT_ARG_MAP** maps,
           const char** string);

// The description text of an event: its print string rendered with the event's
// arguments into `text` (1024 bytes).
constexpr U32 AK8_EVENT_TEXT_BYTES = 1024;
constexpr U32 AK8_EVENT_MAX_ARG_MAPS = 12;
U32 extractArgs(char* text, const char* format, U8 numArgMap, const AK8_EVENT_ARG_MAP* maps, const U8* data,
                U32 argBytes, U32 fmtBytes);
// Formats `format` with the argument slots (`isText[i]` says slot i is a text);
// each conversion takes the next slot of its kind.
void fillDescriptionBuffer(char* text, const char* format, U32 count, const U64* slots, const bool* isText);

// ---- Registrations ----

U32 registerAENFunc(const _AK8_AEN_REG_INPUT* input, _AK8_AEN_REG_OUTPUT* output, U8 eventType,
                    const _AK8_AEN_CB_PARAMS* buffers, U64 context);
U32 unRegisterAENFunc(U32 regId);
void cleanUpAenHandler();
// Tests: frees the registrations and clears the quit flag (no worker may run).
void aenResetForTest();
// Tests: registrations in the list and whether a registration's worker runs.
U32 aenRegistrationCount();
bool aenWorkerRunning(U32 regId);
