// Drive-list items: each appends its slot/enclosure pairs first and checks after, so
// the first pair out of range is already in the list when the parse ends.
#include "grammar/families/DriveLists.h"

#include <cctype>
#include <utility>

#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"

namespace drivelist {
namespace {

constexpr long long kMaxNumber = 65534;
constexpr int kMaxEnclosureEntries = 65535;

int g_count = 0;
long long g_enclosure = kNoEnclosure;
// Enclosure options of the command so far: counted once per command, then kept up to
// date here, so that neither a long slot range nor each further list walks the options.
int g_enclosureEntries = -1;

void addEnclosure(const char* encl)
{
    if (g_enclosureEntries < 0)
        g_enclosureEntries = parser::count(TOKEN_OBJ_ENCLOSURE);
    parser::add(TOKEN_OBJ_ENCLOSURE, encl);
    ++g_enclosureEntries;
}

// Leading digits of `p` (saturating, every bound refuses the saturated value).
long long part(const char*& p)
{
    long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        if (value <= 0x7FFFFFFF)
            value = value * 10 + (*p - '0');
        ++p;
    }
    return value;
}

struct Bounds {
    long long lo;
    long long hi;
    int parts;
};

Bounds bounds(const char* text)
{
    const char* p = text;
    Bounds b{part(p), 0, 1};
    b.hi = b.lo;
    if (*p == '-') {
        ++p;
        b.hi = part(p);
        ++b.parts;
    }
    while (*p == '-') {
        ++p;
        part(p);
        ++b.parts;
    }
    if (b.hi < b.lo)
        std::swap(b.lo, b.hi);
    return b;
}

char* decimal(long long v)
{
    return tostr(static_cast<int>(v));
}

// One pair of an item with its enclosure typed.
const char* typedPair(const char* slotText, long long slotNo, const char* encl)
{
    parser::add(TOKEN_OBJ_PD, slotText);
    addEnclosure(encl);
    ++g_count;
    return slotNo > kMaxNumber || parser::number(encl) > kMaxNumber ? PARSE_ERR_OBJECT : nullptr;
}

// One pair of an item that takes the current enclosure.
const char* currentPair(const char* slotText, long long slotNo)
{
    char encl[16];
    parser::add(TOKEN_OBJ_PD, slotText);
    addEnclosure(tostr(static_cast<int>(g_enclosure), encl));
    ++g_count;
    if (slotNo > kMaxNumber || g_enclosureEntries > kMaxEnclosureEntries) {
        return PARSE_ERR_OBJECT;
    }
    return nullptr;
}

}  // namespace

void startCommand()
{
    g_enclosureEntries = -1;
}

void resetCount()
{
    g_count = 0;
}

void startList()
{
    g_count = 0;
    g_enclosure = kNoEnclosure;
}

const char* enclSlot(const char* encl, const char* slotText)
{
    g_enclosure = parser::number(encl);
    return typedPair(slotText, parser::number(slotText), encl);
}

const char* enclRange(const char* encl, const char* rangeText)
{
    g_enclosure = parser::number(encl);
    const Bounds b = bounds(rangeText);
    if (b.parts > 2)
        return PARSE_ERR_DRIVE_RANGE;
    for (long long s = b.lo; s <= b.hi; ++s) {
        char slotText[16];
        if (const char* err = typedPair(tostr(static_cast<int>(s), slotText), s, encl))
            return err;
    }
    return nullptr;
}

const char* slot(const char* slotText)
{
    if (g_enclosure == kNoEnclosure)
        return PARSE_ERR_DRIVES;
    return currentPair(slotText, parser::number(slotText));
}

const char* range(const char* rangeText)
{
    if (g_enclosure == kNoEnclosure)
        return PARSE_ERR_DRIVES;
    const Bounds b = bounds(rangeText);
    for (long long s = b.lo; s <= b.hi; ++s) {
        char slotText[16];
        if (const char* err = currentPair(tostr(static_cast<int>(s), slotText), s))
            return err;
    }
    return nullptr;
}

const char* hotSpareGroupRange(const char* rangeText)
{
    const Bounds b = bounds(rangeText);
    for (long long v = b.lo; v <= b.hi; ++v) {
        if (v > kMaxNumber)
            return PARSE_ERR_OBJECT;
        parser::add(TOKEN_ARRAYS, decimal(v));
    }
    return nullptr;
}

char* countText()
{
    return decimal(g_count);
}

void resetForTest()
{
    startCommand();
    startList();
}

}  // namespace drivelist
