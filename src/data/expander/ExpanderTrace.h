#pragma once
// The expander firmware trace: statement texts stored by subsystem at the front of the
// trace buffer, then 32-bit entries naming a statement and its argument words. The
// statements come from the expander, so they are formatted by our own formatter and
// never handed to the C library's printf.
#include <cstdio>
#include <string>

#include "base/Types.h"

struct __JOXEN_TRACE_STRING {
    U8 Subsystem;
    U32 TotalStrings;
    U32 StringsLength;
    U32 TraceMask;
    U8* PtrEmbeddedStrings;  // the record's text bytes, owned; null when it failed its parse
};

constexpr U32 kTraceSubsystems = 32;
struct __JOXEN_TRACE_BUFFER {
    U32 EmbeddedStringsLengthInBytes;
    U32 SubsytemCounts;
    const U8* PtrEmbeddedStrings;
    __JOXEN_TRACE_STRING* Strings[kTraceSubsystems];
    bool StringsIncluded;
    U32 TraceVersion;
    U32 TraceLength;
};

// One statement with `count` argument words: flags, width, precision and the
// conversions d, i, u, x, X, o, c and p ("0x" and the word in hexadecimal), each taking
// the next word, and "%%". False (nothing in *out) for any other conversion, a "*" or
// "$", a width or precision above 1023, or more conversions than words.
bool formatTraceStatement(const char* statement, const U32* args, U32 count, std::string* out);

int decodeTraceBuffer(const U8* PtrTraceBuffer, U32 traceBufferSize, FILE* tfp);
int parseSubsystemStrings(const U8* PtrEmbeddedBuffer, U32 BufferSize, __JOXEN_TRACE_STRING* PtrTraceString);
// The statement text (at most 1023 characters) in a work buffer that the next lookup
// overwrites, or null.
const char* getStatementSimple(U32 StringIndex, U32 Subsystem, const __JOXEN_TRACE_BUFFER* PtrTraceStructure);
const char* getStatement(U32 StringIndex, U32 Subsystem, const __JOXEN_TRACE_BUFFER* PtrTraceStructure);
int printNextStatement(const U8* PtrTraceBuffer, U32 TraceBufferSize, U32* PtrCounterOffset,
                       const __JOXEN_TRACE_BUFFER* PtrTraceStructure, FILE* tfp);
int processTimeStampIfRequired(const char* PtrStmt, U32 Arg1, U32 Arg2, FILE* tfp);
