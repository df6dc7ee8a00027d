// The expander firmware trace decoder: the trace region read in 512 KiB pieces, its
// subsystem records of statement texts, and one printed statement per trace entry.
#include "data/expander/ExpanderTrace.h"

#include <cstring>
#include <memory>
#include <new>

#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"
#include "wire/Bytes.h"

namespace {

constexpr U8 kTraceRegion = 0xE7;
constexpr U32 kTraceChunk = 0x80000;
// Both headers are 16 bytes long: the one at the start of the trace, and the one in front of each
// subsystem's texts.
constexpr U32 kHeaderBytes = 16, kRecordHeaderBytes = 16;
// Sizes the argument array in printNextStatement; an entry that claims more is not printed.
constexpr U32 kMaxArguments = 4;
constexpr U32 kStatementLimit = 1023;  // characters of a statement kept
// Keeps the output of one conversion within the piece buffer of formatTraceStatement, which is
// sized from it.
constexpr U32 kFieldLimit = 1023;      // the widest width or precision taken

// The statement being printed; valid until the next lookup.
char sTempString[kStatementLimit + 1];

// The raw form of an entry: its argument words in hexadecimal.
void printRaw(const U32* args, U32 count, FILE* tfp)
{
    for (U32 i = 0; i < count; ++i) {
        fprintf(tfp, i == 0 ? "0x%X" : " 0x%X", args[i]);
    }
}

// A statement with its words, or the raw form when it cannot take them.
void printStatement(const char* statement, const U32* args, U32 count, FILE* tfp)
{
    std::string out;
    // The statement comes out of the trace data, so it is not handed to printf as a format;
    // formatTraceStatement checks each conversion first.
    if (statement != nullptr && formatTraceStatement(statement, args, count, &out)) {
        fputs(out.c_str(), tfp);
        return;
    }
    printRaw(args, count, tfp);
}

// Releases the records and the texts they own. Each slot is set to null, so a second call would
// find nothing to free.
void freeRecords(__JOXEN_TRACE_BUFFER& t)
{
    for (__JOXEN_TRACE_STRING*& r : t.Strings) {
        if (r != nullptr) {
            delete[] r->PtrEmbeddedStrings;
            delete r;
            r = nullptr;
        }
    }
}

}  // namespace

// Expands a statement with 32-bit argument words. It gives false for a conversion it does not
// accept, such as %s, %lu or a * width, and when the words run out; *out is then unchanged. Words
// left over are ignored. As an example, %5d with 0xFFFFFFFF gives three spaces and -1.
bool formatTraceStatement(const char* statement, const U32* args, U32 count, std::string* out)
{
    std::string text;
    U32 used = 0;
    for (const char* p = statement; *p != '\0'; ++p) {
        if (*p != '%') {
            text += *p;
            continue;
        }
        ++p;
        if (*p == '%') {
            text += '%';
            continue;
        }
        // Our own conversion, rebuilt from the parts we accept.
        std::string format = "%";
        // The NUL test is needed because strchr also finds the terminator of its own string, which
        // would carry p past the end of the statement.
        while (*p != '\0' && strchr("-+ #0", *p) != nullptr) {
            format += *p++;
        }
        // Reads decimal digits, none of which counts as 0. The limit is tested after each digit,
        // so the value cannot overflow: 1023 is accepted, while 1024 fails at its last digit.
        auto number = [&](U32* value) {
            *value = 0;
            while (*p >= '0' && *p <= '9') {
                *value = *value * 10 + static_cast<U32>(*p++ - '0');
                if (*value > kFieldLimit) {
                    return false;
                }
            }
            return true;
        };
        U32 width = 0, precision = 0;
        if (!number(&width)) {
            return false;
        }
        if (width != 0) {
            format += std::to_string(width);
        }
        // A point without digits means precision 0, as in printf.
        if (*p == '.') {
            ++p;
            if (!number(&precision)) {
                return false;
            }
            format += '.';  // not "." + ...: that trips a false overlap alarm at -O3
            format += std::to_string(precision);
        }
        const char conversion = *p;
        // A statement ending in the middle of a conversion is caught by the NUL test, which has to
        // precede strchr for the same reason as above.
        if (conversion == '\0' || strchr("diuxXocp", conversion) == nullptr || used >= count) {
            return false;
        }
        const U32 word = args[used++];
        // Holds 2110 bytes, enough for the widest field or precision accepted plus sign and
        // prefix.
        char piece[2 * kFieldLimit + 64];
        if (conversion == 'p') {
            // The word itself in hexadecimal, as a pointer would print.
            format += "s";
            // Room for 0x, eight digits and the NUL.
            char hex[16];
            snprintf(hex, sizeof hex, "0x%x", word);
            snprintf(piece, sizeof piece, format.c_str(), hex);
        } else if (conversion == 'd' || conversion == 'i') {
            format += 'd';
            // The word is shown as signed, so 0xFFFFFFFF prints as -1.
            snprintf(piece, sizeof piece, format.c_str(), static_cast<int>(word));
        } else if (conversion == 'c') {
            format += 'c';
            // Only the low byte is used. A zero byte ends the piece, so it adds no character to
            // the text.
            snprintf(piece, sizeof piece, format.c_str(), static_cast<int>(static_cast<unsigned char>(word)));
        } else {
            format += conversion;
            snprintf(piece, sizeof piece, format.c_str(), static_cast<unsigned>(word));
        }
        text += piece;
    }
    *out = std::move(text);
    return true;
}

// Fills a record from its 16-byte header and copies the texts that follow. The copy belongs to the
// record and is released with delete[]. On -1 there are no texts, though the header fields may
// already be set.
int parseSubsystemStrings(const U8* PtrEmbeddedBuffer, U32 BufferSize, __JOXEN_TRACE_STRING* PtrTraceString)
{
    if (BufferSize < kRecordHeaderBytes) {
        return -1;
    }
    PtrTraceString->Subsystem = PtrEmbeddedBuffer[0];
    PtrTraceString->TotalStrings = wireLe16(PtrEmbeddedBuffer + 2);
    PtrTraceString->StringsLength = wireLe32(PtrEmbeddedBuffer + 4);
    PtrTraceString->TraceMask = wireLe32(PtrEmbeddedBuffer + 8);
    // Set before the checks so that the failures after this point leave a null pointer, which
    // getStatementSimple and the cleanup both accept.
    PtrTraceString->PtrEmbeddedStrings = nullptr;
    const U32 s = PtrTraceString->StringsLength;
    // The size is compared with the header first so that the subtraction cannot wrap below zero.
    if (s == 0 || PtrTraceString->TotalStrings == 0 || BufferSize <= kRecordHeaderBytes ||
        BufferSize - kRecordHeaderBytes < s) {
        return -1;
    }
    U8* texts = new (std::nothrow) U8[s];
    if (texts == nullptr) {
        return -1;
    }
    memcpy(texts, PtrEmbeddedBuffer + kRecordHeaderBytes, s);
    PtrTraceString->PtrEmbeddedStrings = texts;
    return 0;
}

// Finds a text by subsystem and zero-based index and copies it to sTempString, so the next lookup
// overwrites the result. An index above the record's count ends the search with null, while a
// record without texts lets it go on to the next one of that subsystem.
const char* getStatementSimple(U32 StringIndex, U32 Subsystem, const __JOXEN_TRACE_BUFFER* PtrTraceStructure)
{
    for (const __JOXEN_TRACE_STRING* r : PtrTraceStructure->Strings) {
        if (r == nullptr || r->Subsystem != Subsystem) {
            continue;
        }
        if (StringIndex > r->TotalStrings) {
            return nullptr;
        }
        if (r->PtrEmbeddedStrings == nullptr) {
            continue;
        }
        // The texts start at the third byte, each ended by a NUL.
        const char* texts = reinterpret_cast<const char*>(r->PtrEmbeddedStrings);
        U32 at = 2, number = 0;
        // Steps over one NUL-ended text per round: index 0 stays at byte 2, index 2 passes two
        // NULs. A text without a NUL puts the position at the end, which counts as not found.
        while (at < r->StringsLength && number < StringIndex) {
            const void* end = memchr(texts + at, '\0', r->StringsLength - at);
            if (end == nullptr) {
                at = r->StringsLength;
                break;
            }
            at = static_cast<U32>(static_cast<const char*>(end) - texts) + 1;
            ++number;
        }
        if (at >= r->StringsLength) {
            continue;
        }
        U32 n = 0;
        // Stops at the NUL, the end of the texts or the size of sTempString, whichever comes
        // first.
        while (at + n < r->StringsLength && texts[at + n] != '\0' && n < kStatementLimit) {
            ++n;
        }
        memcpy(sTempString, texts + at, n);
        sTempString[n] = '\0';
        return sTempString;
    }
    return nullptr;
}

// Looks up a statement and adapts it in place to arguments that are plain 32-bit words.
const char* getStatement(U32 StringIndex, U32 Subsystem, const __JOXEN_TRACE_BUFFER* PtrTraceStructure)
{
    if (getStatementSimple(StringIndex, Subsystem, PtrTraceStructure) == nullptr) {
        return nullptr;
    }
    for (char* p = sTempString; *p != '\0'; ++p) {
        // The argument is a word, not a text, so %s becomes %p and prints it in hexadecimal;
        // formatTraceStatement would reject %s.
        if (p[0] == '%' && p[1] == 's') {
            p[1] = 'p';
        } else if (p[0] == '%' && p[1] == '#' && (p[2] == 'x' || p[2] == 'X' || p[2] == 'o')) {
            // Keeps the length the same: %#x turns into a space followed by %x, so the 0x prefix
            // is not printed.
            p[0] = ' ';
            p[1] = '%';
        }
    }
    return sTempString;
}

// Prints a statement that begins with TSTAMP as a time in front of what follows, with no line
// break. Arguments 0 and 3723004 give <00:01:02:03.004>: 1 hour, 62 % 60 = 2 minutes, 3723 % 60 =
// 3 seconds and 4 milliseconds. Other statements, and a null one, go to printStatement.
int processTimeStampIfRequired(const char* PtrStmt, U32 Arg1, U32 Arg2, FILE* tfp)
{
    const U32 args[2] = {Arg1, Arg2};
    if (PtrStmt != nullptr && strncmp(PtrStmt, "TSTAMP", 6) == 0) {
        fprintf(tfp, "<%02d:%02d:%02d:%02d.%03d> ", static_cast<int>(Arg1 / 86400000u),
                static_cast<int>((Arg2 / 3600000u) % 24), static_cast<int>((Arg2 / 60000u) % 60),
                static_cast<int>((Arg2 / 1000u) % 60), static_cast<int>(Arg2 % 1000u));
        return 0;
    }
    printStatement(PtrStmt, args, 2, tfp);
    return 0;
}

// Decodes the entry at the offset and moves the offset on. Each call advances it by at least one
// word or sets it to the end, which is what lets the loop in decodeTraceBuffer finish.
int printNextStatement(const U8* PtrTraceBuffer, U32 TraceBufferSize, U32* PtrCounterOffset,
                       const __JOXEN_TRACE_BUFFER* PtrTraceStructure, FILE* tfp)
{
    const U32 at = *PtrCounterOffset;
    if (at >= TraceBufferSize || TraceBufferSize - at < 4) {
        *PtrCounterOffset = TraceBufferSize;  // a piece of a word ends the entries
        return 0;
    }
    const U32 word = wireLe32(PtrTraceBuffer + at);
    *PtrCounterOffset = at + 4;
    // The top byte of the word is the argument count, the next the subsystem, and the low 16 bits
    // the statement number counted from 1. So 0x02050003 has two arguments and means index 2 of
    // subsystem 5.
    const U32 n = word >> 24;
    // The offset already stands behind this word, so after a rejected entry decoding resumes at
    // the next word.
    if (n > kMaxArguments || static_cast<U64>(at) + 4 * n >= TraceBufferSize) {
        return 0;
    }
    U32 args[kMaxArguments] = {};
    for (U32 i = 0; i < n; ++i) {
        args[i] = wireLe32(PtrTraceBuffer + at + 4 + 4 * i);
    }
    *PtrCounterOffset = at + 4 + 4 * n;
    // Number 0 wraps to 0xFFFFFFFF, which is above any 16-bit text count and finds no statement. A
    // zero word therefore prints nothing.
    const char* statement = getStatement((word & 0xFFFF) - 1, (word >> 16) & 0xFF, PtrTraceStructure);
    if (n == 2) {
        return processTimeStampIfRequired(statement, args[0], args[1], tfp);
    }
    if (n == 0 && statement == nullptr) {
        return 0;
    }
    printStatement(statement, args, n, tfp);
    return 0;
}

// Checks the trace header, loads the subsystem records, then prints the entries behind them. The
// error returns come before the first record is allocated, so a single cleanup at the end is
// enough.
int decodeTraceBuffer(const U8* PtrTraceBuffer, U32 traceBufferSize, FILE* tfp)
{
    if (PtrTraceBuffer == nullptr || traceBufferSize < kHeaderBytes) {
        fprintf(tfp, "\nInvalid Trace header data. The buffer of %u bytes holds no trace header.\n",
                static_cast<unsigned>(traceBufferSize));
        return -1;
    }
    __JOXEN_TRACE_BUFFER t{};
    t.TraceVersion = wireLe32(PtrTraceBuffer);
    t.TraceLength = wireLe32(PtrTraceBuffer + 4);
    t.StringsIncluded = (wireLe32(PtrTraceBuffer + 8) & 1) != 0;
    t.EmbeddedStringsLengthInBytes = wireLe32(PtrTraceBuffer + 12);
    // Points into the caller's buffer and is not freed here.
    t.PtrEmbeddedStrings = PtrTraceBuffer + kHeaderBytes;
    if (t.TraceVersion != 1) {
        fputs("\nInvalid Trace header version. Only version '1' is supported.\n", tfp);
        fprintf(tfp, "\nFound version is: '%d'\n", static_cast<int>(t.TraceVersion));
        return -1;
    }
    const U32 l = t.EmbeddedStringsLengthInBytes;
    // The subtraction cannot wrap, since a buffer shorter than the header was turned away above.
    if (traceBufferSize - kHeaderBytes < l) {
        fputs("\nInvalid Trace header data. String length is greater than the data size.\n", tfp);
        return -1;
    }
    fprintf(tfp, "\nTotal trace Buffer Size = %d\n", static_cast<int>(traceBufferSize));
    // A 64-bit offset keeps a huge length from wrapping round in the sums. A record at 16 with 100
    // bytes of texts puts the next one at 132.
    for (U64 offset = kHeaderBytes; offset < static_cast<U64>(l) + kHeaderBytes;) {
        if (offset + kRecordHeaderBytes > traceBufferSize) {
            break;
        }
        const U32 s = wireLe32(PtrTraceBuffer + offset + 4);
        // An empty or cut-off record ends the loading; the records read so far stay in use.
        if (s == 0 || offset + s + kRecordHeaderBytes > traceBufferSize) {
            break;
        }
        auto* record = new (std::nothrow) __JOXEN_TRACE_STRING{};
        if (record == nullptr) {
            break;
        }
        // A record that fails its parse is kept without texts: none of its statements is found.
        parseSubsystemStrings(PtrTraceBuffer + offset, s + kRecordHeaderBytes, record);
        // The table is full, so this record has no owner and is freed at once. Entries whose texts
        // were not loaded print as raw words.
        if (t.SubsytemCounts == kTraceSubsystems) {
            delete[] record->PtrEmbeddedStrings;
            delete record;
            break;
        }
        t.Strings[t.SubsytemCounts++] = record;
        offset += static_cast<U64>(s) + kRecordHeaderBytes;
    }
    // The entries begin right after the texts. With a text length of 0 they start at byte 16 and
    // print in raw form, as no record was loaded.
    for (U32 offset = l + kHeaderBytes; offset < traceBufferSize;) {
        printNextStatement(PtrTraceBuffer, traceBufferSize, &offset, &t, tfp);
    }
    freeRecords(t);
    return 0;
}

// Reads the enclosure's trace region into memory and decodes it to tfp. Each failure writes its
// own message there and returns a nonzero status.
int DriveDataManager::processFwTrace(U16 enclSesPersistentId, FILE* tfp, U8 gen4)
{
    DEBUG_LOG(3, "DriveDataManager::processFwTrace Entering");
    U32 size = 0;
    if (getRegionSize(enclSesPersistentId, &size, kTraceRegion, gen4) != 0) {
        fputs("\nFailed to read region size.\n", tfp);
        return -1;
    }
    // A size of 0 still allocates one byte, and decodeTraceBuffer then reports the missing header.
    // The buffer starts out zeroed.
    std::unique_ptr<U8[]> trace(new (std::nothrow) U8[size ? size : 1]());
    if (!trace) {
        fprintf(tfp, "\nFailed to allocate memory for trace buffer with size: %d\n", static_cast<int>(size));
        return -1;
    }
    if (readRegionChunks(enclSesPersistentId, kTraceRegion, trace.get(), size, kTraceChunk) != 0) {
        fputs("\nTrace buffer is empty or not valid trace entries are available.\n", tfp);
        return -1;
    }
    const int status = decodeTraceBuffer(trace.get(), size, tfp);
    if (status != 0) {
        fputs("\nError decoding Trace buffer.\n", tfp);
    }
    return status;
}
