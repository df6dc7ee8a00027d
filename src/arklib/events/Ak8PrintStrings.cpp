// Event print strings: the per-controller table fetched from the firmware and kept
// as a balanced search tree, the conversion of firmware log entries into the four
// event lists, and the rendering of description texts. Print strings are firmware
// data: they are rendered by our own formatter, which never hands one to printf.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/events/Ak8Events.h"
#include "wire/Address.h"

namespace {

// Highest log code kept in the table. buildTable asks for codes up to and including it, and a
// larger code coming back ends the build with the strings gathered so far.
constexpr U16 kMaxLogCode = 1024;
// Room for one string argument with its terminator, so extractArgs keeps at most 255 characters of
// it.
constexpr U32 kTextSlotBytes = 256;
constexpr U32 kMaxFixedFormatBytes = 252;  // the largest multiple of 4 an 8-bit size can hold
constexpr U32 kDeviceIdsWithoutTable[] = {0xB5, 0xB6, 0xF1};

const char kCannotFormat[] = "Cannot format event, Upgrade Application.";

// Scoped hold on the table mutex. When ctrl is null or its mutex has not been created yet, c stays
// null and both ends do nothing, so callers need no check of their own.
struct TableLock {
    AK8_CONTROLLER_T* c;
    explicit TableLock(AK8_CONTROLLER_T* ctrl) : c(ctrl && ctrl->pelTableMutexCreated ? ctrl : nullptr)
    {
        if (c && acquireMutex(&c->pelTableMutex))
            debugLog(AK8_LOG_WARN, "%s: [pCtrl->pelTableMutex] acquireMutex failed", "TableLock");
    }
    ~TableLock()
    {
        if (c && releaseMutex(&c->pelTableMutex))
            debugLog(AK8_LOG_WARN, "%s: [pCtrl->pelTableMutex] releaseMutex failed", "TableLock");
    }
};

// Deep copy: the new node owns its string and maps, and calloc leaves both links null. It copies
// stringLength + 1 bytes, so the source string must have a readable terminator at index
// stringLength.
AK8_PRINT_STRING_NODE* copyNode(const AK8_PRINT_STRING_NODE* from)
{
    auto* n = static_cast<AK8_PRINT_STRING_NODE*>(calloc(1, sizeof(AK8_PRINT_STRING_NODE)));
    if (!n)
        return nullptr;
    n->logCode = from->logCode;
    n->stringLength = from->stringLength;
    n->numArgMap = from->numArgMap;
    n->string = static_cast<char*>(malloc(static_cast<size_t>(from->stringLength) + 1));
    // A null maps pointer is legitimate when there are no maps, so the failure test below counts
    // it as an error only if numArgMap is non-zero.
    n->maps = from->numArgMap ? static_cast<AK8_EVENT_ARG_MAP*>(malloc(sizeof(AK8_EVENT_ARG_MAP) * from->numArgMap))
                              : nullptr;
    if (!n->string || (from->numArgMap && !n->maps)) {
        free(n->string);
        free(n->maps);
        free(n);
        return nullptr;
    }
    memcpy(n->string, from->string, static_cast<size_t>(from->stringLength) + 1);
    if (n->maps)
        memcpy(n->maps, from->maps, sizeof(AK8_EVENT_ARG_MAP) * from->numArgMap);
    return n;
}

// Frees one node and does not follow its links, so callers must read left and right, or finish
// with the children, before calling it.
void freeNode(AK8_PRINT_STRING_NODE* n)
{
    free(n->maps);
    free(n->string);
    free(n);
}

// In list form the nodes are chained through left, the same field that later holds the smaller
// half of the tree.
U32 countNumofListElem(const AK8_PRINT_STRING_NODE* list)
{
    U32 n = 0;
    for (; list; list = list->left)
        ++n;
    return n;
}

// Builds the subtree of the next n list nodes; false when memory ran out.
AK8_PRINT_STRING_NODE* convertSortedListtoBTreeRecursive(AK8_PRINT_STRING_NODE** cursor, U32 n, bool* failed)
{
    // Works in order: n / 2 nodes go left, the next one becomes the root, the rest go right. With
    // codes 10, 20, 30, 40, 50 the split is 2, 1, 2 and the root is 30.
    if (n == 0 || !*cursor || *failed)
        return nullptr;
    // The cursor is shared by the whole recursion. Once the left half is built it stands on the
    // root's list node, which is why left must be built before the root is copied.
    AK8_PRINT_STRING_NODE* left = convertSortedListtoBTreeRecursive(cursor, n / 2, failed);
    if (*failed || !*cursor) {
        pelTableCleanUp(left);
        return nullptr;
    }
    AK8_PRINT_STRING_NODE* root = copyNode(*cursor);
    if (!root) {
        *failed = true;
        pelTableCleanUp(left);
        return nullptr;
    }
    *cursor = (*cursor)->left;
    // Left is attached before the right half is built, so if that fails a single cleanup of root
    // releases everything made at this level.
    root->left = left;
    root->right = convertSortedListtoBTreeRecursive(cursor, n - n / 2 - 1, failed);
    if (*failed) {
        pelTableCleanUp(root);
        return nullptr;
    }
    return root;
}

// Maps of these kinds feed %s. Other types, bit fields and unknown ones included, count as numbers
// when slots are matched to conversions.
bool isTextMap(U8 argType)
{
    return argType == AK8_EVT_ARG_APPEND_STRING || argType == AK8_EVT_ARG_STRING;
}

// ---- The formatter ----

// One conversion of a format: what the text says between its "%" and its letter.
struct Conversion {
    std::string flags;
    // -1 means the format gave none, which differs from 0: a "." without digits yields precision
    // 0.
    int width = -1;
    int precision = -1;
    int lengthBits = 32;  // the width of the value the conversion reads
    char letter = 0;
    size_t end = 0;  // index after the letter
};

// Consumes the whole run of digits but stops accumulating once the value reaches 100000, so long
// runs cannot overflow. "%99999999d" grows to 999999 and returns 1023, with i on the "d".
int readNumber(const char* f, size_t& i)
{
    long v = 0;
    while (isdigit(static_cast<unsigned char>(f[i]))) {
        if (v < 100000)
            v = v * 10 + (f[i] - '0');
        ++i;
    }
    return static_cast<int>(v > 1023 ? 1023 : v);
}

// Parses the conversion at f[i] ("%" already seen); false for anything it cannot
// feed: a "*" width or precision, an unknown or missing letter.
bool parseConversion(const char* f, size_t i, Conversion& c)
{
    // The test of f[i] must come first, because strchr also finds the terminating zero and the
    // loop would run past the end of the format. Zeros are taken as flags here, so "%08x" gives
    // the flag "0" and width 8.
    while (f[i] && strchr("-+ #0", f[i]))
        c.flags += f[i++];
    if (f[i] == '*')
        return false;
    if (isdigit(static_cast<unsigned char>(f[i])))
        c.width = readNumber(f, i);
    if (f[i] == '.') {
        ++i;
        if (f[i] == '*')
            return false;
        c.precision = readNumber(f, i);
    }
    if (f[i] == 'h') {
        c.lengthBits = f[i + 1] == 'h' ? 8 : 16;
        i += f[i + 1] == 'h' ? 2 : 1;
    } else if (f[i] && strchr("lLjztq", f[i])) {
        // Each of these modifiers reads 64 bits, a single "l" too, whatever the size of long on
        // the platform. "ll" is the two-character case; "hh" is handled above.
        c.lengthBits = 64;
        i += f[i] == 'l' && f[i + 1] == 'l' ? 2 : 1;
    }
    c.letter = f[i];
    if (!c.letter || !strchr("diuoxXcs", c.letter))
        return false;  // %n and %p among them
    c.end = i + 1;
    return true;
}

// Keeps out at no more than AK8_EVENT_TEXT_BYTES - 1 characters, leaving space for the terminator.
// It relies on out already being within that limit, since room would wrap around otherwise.
void appendBounded(std::string& out, const char* piece)
{
    size_t room = AK8_EVENT_TEXT_BYTES - 1 - out.size();
    size_t n = strlen(piece);
    out.append(piece, n < room ? n : room);
}

// Rebuilds a conversion from the parsed parts instead of passing on the format's own text.
// Integers are cut to the width the format named, then widened and printed with "ll", so the
// argument type matches on every platform.
void formatOne(std::string& out, const Conversion& c, U64 value, const char* text)
{
    std::string conversion = "%" + c.flags;
    if (c.width >= 0)
        conversion += std::to_string(c.width);
    // C leaves a precision on %c undefined, so it is dropped.
    if (c.precision >= 0 && c.letter != 'c')
        conversion.append(".").append(std::to_string(c.precision));
    char piece[AK8_EVENT_TEXT_BYTES + 64];
    if (c.letter == 's') {
        conversion += "s";
        snprintf(piece, sizeof piece, conversion.c_str(), text ? text : "");
    } else if (c.letter == 'c') {
        conversion += "c";
        snprintf(piece, sizeof piece, conversion.c_str(), static_cast<int>(static_cast<unsigned char>(value)));
    } else if (c.letter == 'd' || c.letter == 'i') {
        // The cast to the narrow signed type restores the sign: a slot of 0xFF under "%hhd"
        // becomes -1, where the raw 64-bit value would print 255.
        long long v = c.lengthBits == 8    ? static_cast<S8>(value)
                      : c.lengthBits == 16 ? static_cast<S16>(value)
                      : c.lengthBits == 32 ? static_cast<S32>(value)
                                           : static_cast<S64>(value);
        conversion += "lld";
        snprintf(piece, sizeof piece, conversion.c_str(), v);
    } else {
        // Higher bytes of the slot are cut off: 0x12345 under "%hx" prints 2345.
        unsigned long long v = c.lengthBits == 8    ? static_cast<U8>(value)
                               : c.lengthBits == 16 ? static_cast<U16>(value)
                               : c.lengthBits == 32 ? static_cast<U32>(value)
                                                    : value;
        conversion += "ll";
        conversion += c.letter;
        snprintf(piece, sizeof piece, conversion.c_str(), v);
    }
    appendBounded(out, piece);
}

// Replaces the whole description, including whatever was rendered before the bad conversion. The
// format is passed as an argument to "%s", so its percent signs are not interpreted.
void invalidFormat(char* text, const char* format)
{
    debugLog(AK8_LOG_ERROR, "%s: Unsafe or invalid format string", "fillDescriptionBuffer");
    snprintf(text, AK8_EVENT_TEXT_BYTES, "Invalid event format: %s", format);
}

// ---- Conversion of one event ----

struct Event {
    _AK8_EVENT_INFO info{};
    // Also the offset in data at which the fixed-format bytes begin.
    U32 argBytes = 0;
    U32 fmtBytes = 0;
    std::vector<U8> data;  // argument bytes, then fixed-format bytes
};

// Bytes used in a list, its own 8-byte header included, which makes the result the offset of the
// next entry. The header is copied out with memcpy, so the list needs no particular alignment.
U32 usedOf(const U8* list)
{
    _AK8_API_HEADER h;
    memcpy(&h, list, sizeof h);
    return h.availableSizeInBytes;
}

void setUsed(U8* list, U32 used)
{
    _AK8_API_HEADER h{ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS), {}, used};
    memcpy(list, &h, sizeof h);
}

// Appends a 16-bit length, two zero bytes and the text with its terminator. "Fan failed" has
// length 11 and takes 15 bytes. An event with no print string still gets a 4-byte entry of length
// 0, so it keeps its place in the list.
U32 fillEventDescription(AK8_CONTROLLER_T* ctrl, U8* list, U32 size, const Event& e)
{
    char rendered[AK8_EVENT_TEXT_BYTES] = {};
    std::string text;  // a print string without maps is taken whole
    U32 length = 0;
    {
        // lookUp returns pointers into a tree node, and installTable frees such nodes under this
        // mutex. The lock must therefore last until the text has been copied or rendered.
        TableLock lock(ctrl);
        U16 stringLength = 0;
        U8 numArgMap = 0;
        const AK8_EVENT_ARG_MAP* maps = nullptr;
        const char* string = nullptr;
        lookUp(ctrl, e.info.eventCode, &stringLength, &numArgMap, &maps, &string);
        if (string && numArgMap == 0) {
            // This text bypasses the formatter, so a "%%" in it stays as two characters. strnlen
            // ends it at an embedded zero byte if there is one.
            text.assign(string, strnlen(string, stringLength));
            length = static_cast<U32>(text.size()) + 1;
        } else if (string) {
            U32 r = extractArgs(rendered, string, numArgMap, maps, e.data.data(), e.argBytes, e.fmtBytes);
            if (r)
                return r;
            // Unprintable characters are only logged; they stay in the text.
            for (const char* p = rendered; *p; ++p)
                if (!isprint(static_cast<unsigned char>(*p)))
                    debugLog(AK8_LOG_INFO, "%s: Not a printable character %c", "fillEventDescription", *p);
            text = rendered;
            length = static_cast<U32>(text.size()) + 1;
        }
    }
    U32 used = usedOf(list);
    // The subtraction is unsigned and needs used <= size, which fillEventBuffers has checked
    // before the call.
    if (size - used < length + 4) {
        debugLog(AK8_LOG_ERROR, "%s: Not enough buffer, [buff:remDescBufSize] %lu:%u", "fillEventDescription",
                 static_cast<unsigned long>(length + 4), size - used);
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    }
    U8* at = list + used;
    U16 len16 = static_cast<U16>(length);
    memcpy(at, &len16, 2);
    at[2] = at[3] = 0;
    memcpy(at + 4, text.c_str(), length);
    setUsed(list, used + length + 4);
    return 0;
}

// Appends one event to each list the caller supplied. The info list comes last, so an event
// refused halfway is not counted in its header.
U32 fillEventBuffers(AK8_CONTROLLER_T* ctrl, const AK8_EVENT_LISTS& l, const Event& e)
{
    _AK8_ARRAY_HEADER_T ih;
    memcpy(&ih, l.info, sizeof ih);
    U32 infoUsed = ih.numberOfArrayElements * static_cast<U32>(sizeof(_AK8_EVENT_INFO)) + 8;
    U32 fmtBytes = e.fmtBytes > kMaxFixedFormatBytes ? kMaxFixedFormatBytes : e.fmtBytes;
    // These checks run before the first write. The argument and fixed-format lists must stay below
    // their size: with argsSize 64, 40 bytes used and 16 argument bytes, 40 + 8 + 16 reaches 64
    // and the event is refused.
    if (infoUsed >= l.infoSize)
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    if (l.args && usedOf(l.args) + 8 + e.argBytes >= l.argsSize)
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    if (l.fmt && usedOf(l.fmt) + 4 + fmtBytes >= l.fmtSize)
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    if (l.desc && usedOf(l.desc) >= l.descSize)
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    U16 count = static_cast<U16>(ih.numberOfArrayElements + 1);
    if (l.desc) {
        U32 r = fillEventDescription(ctrl, l.desc, l.descSize, e);
        // Lack of room ends the event; another status costs it the description alone, and the
        // remaining lists are still filled.
        if (r == AK8_STATUS_FRAME_BUFFER_INVALID)
            return r;
        if (r)
            debugLog(AK8_LOG_ERROR, "%s: no description for event 0x%x (0x%x)", "fillEventBuffers", e.info.seqNumber,
                     r);
    }
    if (l.args) {
        U32 used = usedOf(l.args);
        if (8 + e.argBytes > l.argsSize - used)
            return AK8_STATUS_FRAME_BUFFER_INVALID;
        // Each argument entry has its own header whose size counts those 8 bytes, so an event
        // without arguments still adds an entry.
        _AK8_API_HEADER h{
            ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS), {}, 8 + e.argBytes};
        memcpy(l.args + used, &h, sizeof h);
        memcpy(l.args + used + 8, e.data.data(), e.argBytes);
        setUsed(l.args, used + 8 + e.argBytes);
    }
    if (l.fmt) {
        U32 used = usedOf(l.fmt);
        if (4 + fmtBytes > l.fmtSize - used)
            return AK8_STATUS_FRAME_BUFFER_INVALID;
        U8* at = l.fmt + used;
        // The size field is one byte, hence the limit applied to fmtBytes above: 280 bytes of
        // fixed-format data are stored as their first 252.
        at[0] = static_cast<U8>(fmtBytes);
        at[1] = at[2] = at[3] = 0;
        memcpy(at + 4, e.data.data() + e.argBytes, fmtBytes);
        setUsed(l.fmt, used + 4 + fmtBytes);
    }
    // The check at the top only needed some space to be left; this one asks for a whole element
    // before the count is raised.
    if (infoUsed + sizeof(_AK8_EVENT_INFO) > l.infoSize)
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    ih.numberOfArrayElements = count;
    ih.availableNumberOfElements = count;
    memcpy(l.info, &ih, sizeof ih);
    memcpy(l.info + infoUsed, &e.info, sizeof e.info);
    return 0;
}

}  // namespace

// ---- Table ----

U32 insertPrintString(AK8_PRINT_STRING_NODE** head, U16 logCode, U8 numArgMap, const AK8_EVENT_ARG_MAP* maps,
                      U16 stringLength, const char* string)
{
    // A temporary node that borrows the caller's maps and the local string s; copyNode makes the
    // owned copy. s supplies the terminator copyNode reads, which the text in a firmware page need
    // not have.
    AK8_PRINT_STRING_NODE from{};
    from.logCode = logCode;
    from.numArgMap = numArgMap;
    from.stringLength = stringLength;
    std::string s(string, stringLength);
    from.string = s.data();
    from.maps = const_cast<AK8_EVENT_ARG_MAP*>(maps);
    AK8_PRINT_STRING_NODE* n = copyNode(&from);
    if (!n)
        return AK8_STATUS_NO_MEMORY;
    // Appends at the end, and does not sort: callers must insert in ascending log code for the
    // tree conversion to be searchable. The double pointer makes an empty list work without a
    // special case.
    AK8_PRINT_STRING_NODE** tail = head;
    while (*tail)
        tail = &(*tail)->left;
    *tail = n;
    return 0;
}

// The tree is made of copies, so the list stays intact and the caller still has to free it. Null
// means either an empty list or lack of memory.
AK8_PRINT_STRING_NODE* convertSortedListtoBTree(AK8_PRINT_STRING_NODE* list)
{
    bool failed = false;
    AK8_PRINT_STRING_NODE* cursor = list;
    AK8_PRINT_STRING_NODE* root = convertSortedListtoBTreeRecursive(&cursor, countNumofListElem(list), &failed);
    return failed ? nullptr : root;
}

void pelTableCleanUp(AK8_PRINT_STRING_NODE* tree)
{
    if (!tree)
        return;
    pelTableCleanUp(tree->left);
    pelTableCleanUp(tree->right);
    freeNode(tree);
}

void freePrintStringList(AK8_PRINT_STRING_NODE* list)
{
    while (list) {
        AK8_PRINT_STRING_NODE* next = list->left;
        freeNode(list);
        list = next;
    }
}

// The results point into the tree and stay valid only while the table mutex is held. The return
// value is 0 even for an unknown code; a null string is what tells the caller nothing was found.
U32 lookUp(AK8_CONTROLLER_T* ctrl, U16 logCode, U16* stringLength, U8* numArgMap, const AK8_EVENT_ARG_MAP** maps,
           const char** string)
{
    *stringLength = 0;
    *numArgMap = 0;
    *maps = nullptr;
    *string = nullptr;
    const auto* n = ctrl ? static_cast<const AK8_PRINT_STRING_NODE*>(ctrl->pelPrintStringTable) : nullptr;
    while (n && n->logCode != logCode)
        n = n->logCode < logCode ? n->right : n->left;
    if (n) {
        *stringLength = n->stringLength;
        *numArgMap = n->numArgMap;
        *maps = n->maps;
        *string = n->string;
    }
    return 0;
}

// Collects the firmware's strings, page by page, into printStringListNode in ascending order and
// leaves the tree alone. After a failure the list may be partly filled; installTable discards it.
U32 buildTable(AK8_CONTROLLER_T* ctrl)
{
    const char* name = "buildTable";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    // Leftovers of an earlier run would otherwise stand in front of the new strings and break the
    // order.
    freePrintStringList(ctrl->printStringListNode);
    ctrl->printStringListNode = nullptr;
    std::vector<U8> page(MPI3_PEL_PRINT_STRING_PAGE_BYTES);
    U32 start = 0;
    while (start <= kMaxLogCode) {
        // Clearing the page keeps a short reply from being read together with entries of the
        // previous one.
        std::fill(page.begin(), page.end(), 0);
        MPI3_PEL_REPLY reply{};
        U32 com = 0;
        U32 r = pelGetPrintStringsAction(ctrl->m_id, static_cast<U16>(start), page.data(), &reply, &com, 0);
        if (r || (reply.IOCStatus & MPI3_IOCSTATUS_MASK) || reply.IOCLogInfo) {
            debugLog(AK8_LOG_ERROR, "%s: pelGetPrintStringsAction failed with status=0x%x, pPELRep->IOCStatus=0x%x",
                     name, r, reply.IOCStatus);
            return AK8_STATUS_FW_PEL;
        }
        MPI3_PEL_PRINT_STRING_LIST head;
        memcpy(&head, page.data(), sizeof head);
        U32 at = sizeof head;
        // A page that yields no usable string still moves the request on by one code, so the loop
        // is sure to end.
        U32 next = start + 1;
        for (U32 k = 0; k < head.NumPrintStrings; ++k) {
            MPI3_PEL_PRINT_STRING ps;
            if (at + sizeof ps > page.size())
                break;
            memcpy(&ps, page.data() + at, sizeof ps);
            U32 mapBytes = 4u * ps.NumArgMap;
            // Maps and text follow the entry header directly. Their lengths come from the page
            // itself, so the sum is checked before either is touched.
            if (at + sizeof ps + mapBytes + ps.StringLength > page.size()) {
                debugLog(AK8_LOG_ERROR, "%s: print string 0x%x reaches past its page", name, ps.LogCode);
                break;
            }
            // Returns 0 and not an error, so that installTable still builds a tree from the
            // strings below the limit.
            if (ps.LogCode > kMaxLogCode) {
                debugLog(AK8_LOG_INFO, "%s: pel table size is not sufficient", name);
                debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
                return 0;
            }
            const U8* maps = page.data() + at + sizeof ps;
            // Moves past the entry before the test below, so a skipped string does not leave the
            // walk stuck on it.
            at += sizeof ps + mapBytes + ps.StringLength;
            if (ps.LogCode < start)
                continue;  // asked past already; the list stays sorted
            std::vector<AK8_EVENT_ARG_MAP> m(ps.NumArgMap);
            if (mapBytes)
                memcpy(m.data(), maps, mapBytes);
            U32 s = insertPrintString(&ctrl->printStringListNode, ps.LogCode, ps.NumArgMap, m.data(), ps.StringLength,
                                      reinterpret_cast<const char*>(maps + mapBytes));
            if (s)
                return s;
            // Raising start here also removes duplicates: after code 0x20 it is 0x21, and a second
            // 0x20 is skipped. The list is therefore strictly ascending.
            start = static_cast<U32>(ps.LogCode) + 1;
            next = start;
        }
        if (head.ResidualBytesRemain == 0)
            break;
        start = next;
    }
    U32 count = 0;
    for (const AK8_PRINT_STRING_NODE* n = ctrl->printStringListNode; n; n = n->left)
        ++count;
    debugLog(AK8_LOG_INFO, "%s: %u print strings of ctrl %u", name, count, ctrl->m_id);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
    return 0;
}

namespace {
// Replaces a controller's tree by one built from its list (none when the build failed).
void installTable(AK8_CONTROLLER_T* ctrl, U32 status)
{
    // Both callers take the table mutex first. The old tree goes even if the fetch failed; lookUp
    // then finds nothing and events get empty descriptions.
    pelTableCleanUp(static_cast<AK8_PRINT_STRING_NODE*>(ctrl->pelPrintStringTable));
    ctrl->pelPrintStringTable = status == 0 ? convertSortedListtoBTree(ctrl->printStringListNode) : nullptr;
    freePrintStringList(ctrl->printStringListNode);
    ctrl->printStringListNode = nullptr;
}

// The flag is set only on success, so a failed creation is tried again at the next call. TableLock
// reads the same flag to decide whether there is a mutex to take.
U32 ensureTableMutex(AK8_CONTROLLER_T* ctrl)
{
    if (ctrl->pelTableMutexCreated)
        return 0;
    U32 r = initMutex(&ctrl->pelTableMutex);
    if (r == 0)
        ctrl->pelTableMutexCreated = 1;
    return r;
}
}  // namespace

U32 buildEventPrintStringTable(AK8_CONTROLLER_T* ctrl)
{
    if (!ctrl || ctrl->m_id == AK8_INVALID_CTRL_ID) {
        debugLog(AK8_LOG_ERROR, "%s: pCtrl is NULL or ID is INVALID", __func__);
        return 0;
    }
    U8 state = ctrl->adapterStat.state;
    if (state != AK8_ADAPTER_STATE_READY && state != AK8_ADAPTER_STATE_UNKNOWN)
        return 0;
    // Done before the device check, so controllers without a table have a mutex too.
    if (U32 r = ensureTableMutex(ctrl))
        return r;
    for (U32 id : kDeviceIdsWithoutTable)
        if (ctrl->m_deviceID == id)
            return 0;
    // The fetch runs before the lock is taken; the lock covers only the exchange of the trees.
    U32 status = buildTable(ctrl);
    TableLock lock(ctrl);
    installTable(ctrl, status);
    return status;
}

U32 refreshPrintStringsTable(AK8_CONTROLLER_T* ctrl)
{
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (U32 r = ensureTableMutex(ctrl))
        return r;
    // Here the mutex is held during the fetch as well, so descriptions wait until the new tree is
    // in place. If it cannot be acquired, the present table is left untouched.
    U32 m = acquireMutex(&ctrl->pelTableMutex);
    if (m) {
        debugLog(AK8_LOG_ERROR, "%s: [pCtrl->pelTableMutex] acquireMutex failed, mutexRetVal=0x%x", __func__, m);
        return m;
    }
    U32 status = buildTable(ctrl);
    installTable(ctrl, status);
    releaseMutex(&ctrl->pelTableMutex);
    return status;
}

// Takes no lock and leaves the mutex in existence, so no other thread may be using the table. The
// pointers are cleared, which makes a second call harmless.
void freeEventPrintStrings(AK8_CONTROLLER_T* ctrl)
{
    pelTableCleanUp(static_cast<AK8_PRINT_STRING_NODE*>(ctrl->pelPrintStringTable));
    ctrl->pelPrintStringTable = nullptr;
    freePrintStringList(ctrl->printStringListNode);
    ctrl->printStringListNode = nullptr;
}

// ---- Conversion ----

U32 getData(AK8_CONTROLLER_T* ctrl, const AK8_EVENT_LISTS& l, const U8* log, U32 logBytes, bool nonPersistent)
{
    // The info list is mandatory and must hold its 8-byte header; the other three are optional.
    if (!l.info || l.infoSize < 8)
        return AK8_STATUS_FRAME_BUFFER_INVALID;
    memset(l.info, 0, l.infoSize);
    _AK8_ARRAY_HEADER_T ih{};
    ih.sizeOfEachElementInBytes = sizeof(_AK8_EVENT_INFO);
    memcpy(l.info, &ih, sizeof ih);
    for (auto [list, size] :
         {std::pair{l.desc, l.descSize}, std::pair{l.args, l.argsSize}, std::pair{l.fmt, l.fmtSize}}) {
        if (!list || size < 8)
            continue;
        memset(list, 0, size);
        setUsed(list, 8);
    }
    // A working copy in which lists too small for a header become null, so fillEventBuffers passes
    // over them.
    AK8_EVENT_LISTS lists = l;
    if (lists.desc && lists.descSize < 8)
        lists.desc = nullptr;
    if (lists.args && lists.argsSize < 8)
        lists.args = nullptr;
    if (lists.fmt && lists.fmtSize < 8)
        lists.fmt = nullptr;

    U32 logCount = 0;
    if (logBytes >= 8)
        memcpy(&logCount, log, 4);
    // The log has an 8-byte header starting with the entry count. That count is limited to the
    // whole entries logBytes can hold, and a log shorter than its header gives no events.
    U32 fit = logBytes >= 8 ? (logBytes - 8) / static_cast<U32>(sizeof(MPI3_PEL_ENTRY)) : 0;
    if (logCount > fit) {
        debugLog(AK8_LOG_ERROR, "%s: LogCount %u, the list holds %u", "getData", logCount, fit);
        logCount = fit;
    }
    // Lives outside the loop because one event may span several entries. got counts the data bytes
    // collected, and waiting says that more are due.
    Event e;
    bool waiting = false;
    U32 got = 0;
    U32 result = 0;
    for (U32 i = 0; i < logCount; ++i) {
        MPI3_PEL_ENTRY entry;
        memcpy(&entry, log + 8 + static_cast<size_t>(i) * sizeof entry, sizeof entry);
        U32 total;
        // ExtNum 0 starts a new event and discards one that is still incomplete; other values
        // continue the current one.
        if (entry.ExtNum == 0) {
            e = Event{};
            e.info.timeStampUTC = entry.TimeStamp;
            e.info.seqNumber = entry.SequenceNumber;
            e.info.eventCode = entry.LogCode;
            e.info.eventArgType = entry.ArgType;
            e.info.eventLocale = entry.Locale;
            e.info.eventClass = entry.Class;
            e.info.eventFlags = entry.Flags;
            e.info.bits = nonPersistent ? AK8_EVENT_NON_PERSISTENT : 0;
            // Both sizes are given in 4-byte units.
            e.argBytes = entry.ArgDataSize * 4u;
            e.fmtBytes = entry.FixedFormatStringsSize * 4u;
            total = e.argBytes + e.fmtBytes;
            e.data.assign(total + 4, 0);  // never empty: copies of 0 bytes need an address
            got = total < MPI3_PEL_ENTRY_DATA_BYTES ? total : MPI3_PEL_ENTRY_DATA_BYTES;
            memcpy(e.data.data(), entry.PELInfo, got);
            waiting = got < total;
        } else {
            if (!waiting) {
                debugLog(AK8_LOG_INFO, "Extra PELEntry? remBufSize is zero, no data");
                continue;
            }
            total = e.argBytes + e.fmtBytes;
            // The last part may be shorter than an entry's data area. Data of twice
            // MPI3_PEL_ENTRY_DATA_BYTES plus 4 is completed by the second extension, which adds
            // just 4 bytes.
            U32 part = total - got < MPI3_PEL_ENTRY_DATA_BYTES ? total - got : MPI3_PEL_ENTRY_DATA_BYTES;
            memcpy(e.data.data() + got, entry.PELInfo, part);
            got += part;
            waiting = got < total;
        }
        // An event is written once its data is complete, so one still waiting when the log ends
        // does not appear in the lists.
        if (waiting)
            continue;
        result = fillEventBuffers(ctrl, lists, e);
        if (result)
            return result;
    }
    return result;
}

// ---- Rendering ----

U32 extractArgs(char* text, const char* format, U8 numArgMap, const AK8_EVENT_ARG_MAP* maps, const U8* data,
                U32 argBytes, U32 fmtBytes)
{
    U32 total = argBytes + fmtBytes;
    // Reads past the event's data give 0, so a map with an offset or length beyond it yields zeros
    // or a shorter text.
    auto byteAt = [&](U32 at) -> U8 { return at < total ? data[at] : 0; };
    // The fixed-format strings, one per append-string map at most.
    U32 wanted = 0;
    for (U32 j = 0; j < numArgMap; ++j)
        if (maps[j].argType == AK8_EVT_ARG_APPEND_STRING)
            ++wanted;
    std::vector<std::string> fixed;
    U32 pos = 0;
    while (fixed.size() < wanted && pos < fmtBytes) {
        const char* s = reinterpret_cast<const char*>(data + argBytes + pos);
        size_t n = strnlen(s, fmtBytes - pos);
        fixed.emplace_back(s, n);
        pos += static_cast<U32>(n) + 1;
        // Stops when only padding to the next multiple of 4 is left. With 8 bytes holding "abcde"
        // and its terminator, pos is 6 and rounds up to 8, so the two filler bytes do not become
        // empty strings.
        if (((pos + 3) & ~3u) >= fmtBytes)
            break;
    }
    std::vector<U64> slots(numArgMap, 0);
    // Sized once and not resized later, because slots keeps the addresses of these strings until
    // the formatter has finished.
    std::vector<std::string> texts(numArgMap);
    bool isText[256] = {};
    for (U32 j = 0; j < numArgMap; ++j) {
        const AK8_EVENT_ARG_MAP& m = maps[j];
        isText[j] = isTextMap(m.argType);
        switch (m.argType) {
        case AK8_EVT_ARG_APPEND_STRING:
            // For this type startLocation is an index into the fixed-format strings and not a byte
            // offset; an index past the last one gives an empty text.
            texts[j] = m.startLocation < fixed.size() ? fixed[m.startLocation] : std::string();
            break;
        case AK8_EVT_ARG_INTEGER:
            if (m.length == 1 || m.length == 2 || m.length == 4 || m.length == 8) {
                U64 v = 0;
                // Least significant byte first: 0x34, 0x12 become 0x1234. Lengths other than 1, 2,
                // 4 and 8 leave the slot at 0.
                for (U32 b = 0; b < m.length; ++b)
                    v |= static_cast<U64>(byteAt(m.startLocation + b)) << (8 * b);
                slots[j] = v;
            }
            break;
        case AK8_EVT_ARG_STRING: {
            U32 limit = m.length < kTextSlotBytes ? m.length : kTextSlotBytes - 1;
            for (U32 b = 0; b < limit; ++b) {
                U8 c = byteAt(m.startLocation + b);
                if (!c)
                    break;
                texts[j] += static_cast<char>(c);
            }
            break;
        }
        case AK8_EVT_ARG_BIT_FIELD:
            // The slot stays 0 but still counts as a number, so it uses up one numeric conversion
            // and later arguments keep their places.
            debugLog(AK8_LOG_INFO, "BitField argType, yet to implement");
            break;
        default:
            break;
        }
        // Text slots carry the string's address as a 64-bit value, which fillDescriptionBuffer
        // turns back into a pointer.
        if (isText[j])
            slots[j] = addr(texts[j].c_str());
    }
    fillDescriptionBuffer(text, format, numArgMap, slots.data(), isText);
    return 0;
}

// Renders into text, which must have room for AK8_EVENT_TEXT_BYTES. Output is gathered separately
// and copied at the end, so a bad conversion leaves no half-rendered text.
void fillDescriptionBuffer(char* text, const char* format, U32 count, const U64* slots, const bool* isText)
{
    if (count > AK8_EVENT_MAX_ARG_MAPS) {
        debugLog(AK8_LOG_ERROR, "%s: Cannot format event, upgrade application", "fillDescriptionBuffer");
        snprintf(text, AK8_EVENT_TEXT_BYTES, "%s", kCannotFormat);
        return;
    }
    if (count == 0) {
        snprintf(text, AK8_EVENT_TEXT_BYTES, "%s", format);
        return;
    }
    std::string out;
    U32 nextNumber = 0, nextText = 0;
    // Numbers and texts have separate cursors, so each conversion takes the next slot of its own
    // kind. With slots 7, "A", "B" the format "%s at %d, %s" gives "A at 7, B". Surplus slots are
    // ignored; -1 means none of that kind is left.
    auto take = [&](bool wantText, U32& cursor) -> int {
        while (cursor < count && isText[cursor] != wantText)
            ++cursor;
        return cursor < count ? static_cast<int>(cursor++) : -1;
    };
    for (size_t i = 0; format[i];) {
        if (format[i] != '%') {
            // Once the text is full, characters are dropped but parsing goes on, so an invalid
            // conversion further along still replaces the description.
            if (out.size() < AK8_EVENT_TEXT_BYTES - 1)
                out += format[i];
            ++i;
            continue;
        }
        if (format[i + 1] == '%') {
            if (out.size() < AK8_EVENT_TEXT_BYTES - 1)
                out += '%';
            i += 2;
            continue;
        }
        Conversion c;
        if (!parseConversion(format, i + 1, c))
            return invalidFormat(text, format);
        bool wantText = c.letter == 's';
        int slot = take(wantText, wantText ? nextText : nextNumber);
        if (slot < 0)
            return invalidFormat(text, format);
        formatOne(out, c, slots[slot], wantText ? at<const char>(slots[slot]) : nullptr);
        i = c.end;
    }
    snprintf(text, AK8_EVENT_TEXT_BYTES, "%s", out.c_str());
}
