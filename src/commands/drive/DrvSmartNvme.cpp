/*
 * Turns byte offsets of an NVMe health log page into named JSON members. The one-byte fields and
 * the temperature are formatted one by one, then a table of offsets drives a single loop over the
 * wide counters, so a further counter needs only a table row.
 */
#include "commands/drive/DrvSmartNvme.h"

#include <cstdio>

#include "base/StringUtils.h"
#include "wire/Bytes.h"

namespace {

// NVMe counts data in units of one thousand 512-byte blocks.
constexpr U32 kDataUnitBytes = 512000;

struct Counter {
    // The key goes into the JSON unchanged, trailing blank included, so trimming one renames the
    // member for its readers.
    const char* key;
    int offset;
    U32 bytesPerUnit;
};

// Several keys end in a blank, as drives' reports are read by it.
constexpr Counter kCounters[] = {
    {"Data Units Read", 32, kDataUnitBytes},
    {"Data Units Written", 48, kDataUnitBytes},
    {"Host Write Commands ", 80, 0},
    {"Controller Busy Time ", 96, 0},
    {"Power Cycles ", 112, 0},
    {"Power On Hours", 128, 0},
    {"Unsafe Shutdowns ", 144, 0},
    {"Media and Data Integrity Errors ", 160, 0},
    {"Error Information Log Entries ", 176, 0},
};

std::string percent(int v)
{
    char text[16];
    snprintf(text, sizeof text, "%d%%", v);
    return text;
}

}  // namespace

void nvmeSmartMembers(const U8* log, json::Object& info)
{
    info["Critical Warning"] = json::Number(log[0]);
    char text[64];
    // The log gives kelvin in bytes 1-2, low byte first: 310 becomes "37 Celsius".
    snprintf(text, sizeof text, "%d Celsius", wireLe16(log + 1) - 273);
    info["Temperature"] = json::String(text);
    info["Available Spare"] = json::String(percent(log[3]));
    info["Available Spare Threshold"] = json::String(percent(log[4]));
    info["Percentage Used"] = json::String(percent(log[5]));
    for (const Counter& c : kCounters) {
        char buf[64] = {};
        getFormatin128bitLEtoString(buf, log + c.offset, c.bytesPerUnit);
        info[c.key] = json::String(buf);
    }
}
