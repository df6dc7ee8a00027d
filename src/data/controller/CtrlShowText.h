#pragma once
// Small texts the controller show sections share: firmware text fields, version
// numbers, keys filled with the words of the wording in force, local times.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "base/StringUtils.h"
#include "base/Types.h"
#include "output/messages/Resource.h"
#include "wire/MpiWire.h"

namespace ctrlshow {

// Configuration pages the sections read: their current values, at address 0.
constexpr U8 kPageTypeIoUnit = MPI3_CONFIG_PAGETYPE_IO_UNIT;
constexpr U8 kPageTypeManufacturing = MPI3_CONFIG_PAGETYPE_MANUFACTURING;
constexpr U8 kReadCurrent = 2;

// The controller's health levels, worst first.
constexpr U8 kCritical = 0;
constexpr U8 kNeedAttention = 1;
constexpr U8 kOptimal = 2;
// The level's name; null for a level that has none.
const char* healthName(U8 level);

// A text field up to its first NUL, never past its width.
inline std::string fieldText(const void* field, size_t width)
{
    const char* p = static_cast<const char*>(field);
    return std::string(p, strnlen(p, width));
}

// A firmware text as the sections show it: up to its first NUL, never past its width,
// each byte that is not printable a blank, so the text and JSON forms agree.
inline std::string shownText(const void* field, size_t width)
{
    std::string text = fieldText(field, width);
    for (char& c : text)
        if (!isprint(static_cast<unsigned char>(c)))
            c = ' ';
    return text;
}

// Four bytes from the most significant down, two upper-case hexadecimal digits each.
inline std::string nvdataVersionText(U32 v)
{
    char text[16];
    snprintf(text, sizeof text, "%02X.%02X.%02X.%02X", (v >> 24) & 0xFF, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return text;
}

// A security version word: major, minor, unit and dev are its bytes 3 to 0.
inline std::string securityVersionText(U32 word)
{
    char text[16];
    snprintf(text, sizeof text, "%02d.%02d.%02d.%02d", (word >> 24) & 0xFF, (word >> 16) & 0xFF, (word >> 8) & 0xFF,
             word & 0xFF);
    return text;
}

// A word of the wording, by its member; null for none.
using Word = const char* Resource::*;
constexpr Word kNoWord = nullptr;
constexpr Word kPd = &Resource::STR_PD_OBJ;
constexpr Word kVd = &Resource::STR_VD_OBJ;
constexpr Word kJbod = &Resource::STR_JBOD_OBJ;
constexpr Word kHotSpare = &Resource::STR_OBJ_HOTSPARE;

// The words of the wording in force (the default wording before the dispatcher set one).
inline Resource* words()
{
    return gResStr != nullptr ? gResStr : Resource::getInstance();
}

// A word of the wording in force by its member; null for none.
inline const char* word(const char* Resource::*member)
{
    return member != nullptr ? words()->*member : nullptr;
}

// A key format with up to two words put into its "%s"; without a first word the
// key is taken as it stands (it may hold a % sign of its own).
inline std::string keyWith(const char* format, const char* first, const char* second = "")
{
    if (first == nullptr)
        return format;
    char text[200];
    snprintf(text, sizeof text, format, first, second != nullptr ? second : "");
    return text;
}

// "%04d/%02d/%02d %02d:%02d:%02d" of a local time, or "Unknown" for none.
inline std::string localTimeText(const tm* t, bool wholeHour = false)
{
    if (t == nullptr)
        return "Unknown";
    char text[40];
    snprintf(text, sizeof text, "%04d/%02d/%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1, t->tm_mday,
             t->tm_hour, wholeHour ? 0 : t->tm_min, wholeHour ? 0 : t->tm_sec);
    return text;
}

}  // namespace ctrlshow
