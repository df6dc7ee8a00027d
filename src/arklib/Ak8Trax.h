#pragma once
// The PCIe analyzer family (TRAX commands): the dispatcher's table, its handlers,
// the settings helpers and the PDI transport they share. The entry does not route
// to the family; `sendTRAXPassthru` (Ak8Library.h) is its door.
#include "arklib/Ak8System.h"
#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/TraxRecords.h"

// ---------------------------------------------------------------------------
// Dispatcher.

typedef U32 (*AK8_TRAX_HANDLER)(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp);

struct AK8_TRAX_COMMAND_ROW {
    U32 Opcode;
    U32 DevReservationCheckRequired;
    AK8_TRAX_HANDLER handler;
};

constexpr U32 AK8_TRAX_COMMAND_COUNT = 26;
// The commands in table order, ended by a row whose opcode is 0.
extern const AK8_TRAX_COMMAND_ROW ak8TRAXCommandList[AK8_TRAX_COMMAND_COUNT + 1];

U32 ak8TRAXGetCommand(const TRAX_COMMAND* cmd, const AK8_TRAX_COMMAND_ROW** row);
U32 ak8TRAXProcessCommand(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp);
U32 ak8TRAXCmdCheckReservationStatus(TRAX_COMMAND* cmd, const AK8_TRAX_COMMAND_ROW* row, TRAX_COMMAND_STATUS* status);
U32 ak8TRAXgetTargetByDID(U32 did, TRAX_TARGET** target);
U32 ak8GetSystemPDIDeviceCount(U32* count);
U32 ak8PDIGetNumberOfStations(const TRAX_TARGET* target);

// Handlers (table rows).
U32 ak8TRAXCmdInitialize(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdExit(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdGetVersion(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdGetDeviceCount(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdGetDeviceList(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdDeviceCapabilities(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdDeviceCaptureSummary(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdDeviceReserveRelease(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdDevicePing(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdDeviceGangStartStop(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdCaptureDataRetrieve(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdCaptureCapabilities(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdCaptureGetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdCaptureSetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdFilterCapabilities(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdFilterGetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdFilterSetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdConditionCapabilities(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdConditionGetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdConditionSetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdTriggerCapabilities(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdTriggerGetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);
U32 ak8TRAXCmdTriggerSetSettings(TRAX_COMMAND*, TRAX_COMMAND_STATUS*, _AK8_RSP_STATUS_T*);

// Trace capture into the target's buffer, and the decision whether a retrieval can
// use the stored capture.
U32 ak8TRAXPerformTraceCapture(TRAX_TARGET* target, const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status);
U32 ak8PartialCaptureBufferIfRequired(TRAX_TARGET* target, const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status);

// ---------------------------------------------------------------------------
// Pieces the handlers share.

// The controller of the command's DID and its analyzer target. A missing record or
// an invalid id sets the working AKStatus to 0x10000003 and gives null. The target
// always addresses the controller of DID.
TRAX_TARGET* ak8TraxTargetOf(const TRAX_COMMAND* cmd, _AK8_RSP_STATUS_T* rsp, AK8_CONTROLLER_T** ctrl = nullptr);
// Copies a record to the receive buffer, clipped to its room, and sets
// ReceiveBuffLen to the bytes copied; without a receive buffer: Status 2,
// ExtStatus 2 and 0x4000000B.
U32 ak8TraxOutput(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, const void* record, U32 length);
// The caller's send record when it holds at least `size` bytes, else null with
// Status 2 and ExtStatus 2.
const U8* ak8TraxSendRecord(const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, U32 size);
// Sets Status and ExtStatus and gives `result`.
U32 ak8TraxFail(TRAX_COMMAND_STATUS* status, U32 st, U32 ext, U32 result);
// Whether the command names a receive buffer with room.
bool ak8TraxHasReceiveBuffer(const TRAX_COMMAND* cmd);
// PTrace base of a core.
U32 ak8PdiGetPtraceBaseAddress(const TRAX_TARGET* target, const TRAX_COMMAND* cmd, U32* base);

// ---------------------------------------------------------------------------
// PDI transport.

// A PDI command: header and body, at most PDI_COMMAND_MAX_BYTES.
struct AK8_PDI_COMMAND {
    U8 bytes[PDI_COMMAND_MAX_BYTES];
    U32 length() const;
};

// Bytes the library received (a response copy or a page copy), owned by the holder.
struct AK8_PDI_COPY {
    U8* data = nullptr;
    U32 length = 0;
    AK8_PDI_COPY() = default;
    AK8_PDI_COPY(const AK8_PDI_COPY&) = delete;
    AK8_PDI_COPY& operator=(const AK8_PDI_COPY&) = delete;
    ~AK8_PDI_COPY() { release(); }
    void release();
    // The PDI response's Status, or a failure when the copy has no response header.
    U32 pdiStatus() const;
};

void ak8PopulatePdiPing(AK8_PDI_COMMAND* cmd);
void ak8PopulatePdiReceivePage(AK8_PDI_COMMAND* cmd, U8 page, U32 transferLength);
void ak8PopulatePdiSendPage(AK8_PDI_COMMAND* cmd, U8 page, const U8* data, U32 length);
void ak8PopulatePdiDeviceReserveCheck(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow);
void ak8PopulatePdiDeviceReserve(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow);
void ak8PopulatePdiDeviceRelease(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow);
void ak8PopulatePdiDeviceReleaseForce(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow);
void ak8PopulatePdiRegisterRead(AK8_PDI_COMMAND* cmd, U64 address);
void ak8PopulatePdiRegisterWrite(AK8_PDI_COMMAND* cmd, U64 address, U32 value);
void ak8PopulatePdiReadTraceBuffer(AK8_PDI_COMMAND* cmd, U64 base, U32 byteCount);

// Sends one PDI command inside the DCMD; the response copy may be filled even when
// the result is not 0.
U32 sendPDIDCMD(const TRAX_TARGET* target, const AK8_PDI_COMMAND* cmd, AK8_PDI_COPY* response, _AK8_RSP_STATUS_T* rsp);
U32 ak8PdiGetPage0(const TRAX_TARGET* target, AK8_PDI_COPY* page, _AK8_RSP_STATUS_T* rsp);
U32 ak8PdiGetPage2(const TRAX_TARGET* target, AK8_PDI_COPY* page, _AK8_RSP_STATUS_T* rsp);
U32 ak8PdiGetPage3(const TRAX_TARGET* target, AK8_PDI_COPY* page, _AK8_RSP_STATUS_T* rsp);
U32 ak8PdiSendAnyPage(const TRAX_TARGET* target, const AK8_PDI_COMMAND* cmd, _AK8_RSP_STATUS_T* rsp);
// 0, or 1 on any failure.
U32 ak8TRAXDeviceRegisterRead(const TRAX_TARGET* target, U64 address, U32* value, _AK8_RSP_STATUS_T* rsp);
// 0, or 0x10000000 on any failure; a write is followed by a 100 ms pause.
U32 ak8TRAXDeviceRegisterWrite(const TRAX_TARGET* target, U64 address, U32 value, _AK8_RSP_STATUS_T* rsp);
