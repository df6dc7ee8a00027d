/*
 * Turns the parsed drive list into enclosure and slot pairs, and a pair into the path text that a
 * row shows.
 */
#include "commands/drive/DrivesOption.h"

#include <algorithm>
#include <cstdio>

#include "grammar/TokenNumbers.h"

std::vector<ListedDrive> listedDrives(KeyValueAdapter& o)
{
    const int claimed = o(TOKEN_DG) ? static_cast<int>(*o(TOKEN_DG, 0)) : 0;
    // With a claimed count of 3, 2 enclosures and 3 slots this gives 2, so no index below passes
    // the end of either list.
    const int count = std::min({claimed, o(TOKEN_OBJ_ENCLOSURE), o(TOKEN_OBJ_PD)});
    std::vector<ListedDrive> drives;
    for (int i = 0; i < count; ++i) {
        drives.push_back({static_cast<U16>(*o(TOKEN_OBJ_ENCLOSURE, i)), static_cast<U16>(*o(TOKEN_OBJ_PD, i))});
    }
    return drives;
}

std::string listedDrivePath(const char* controller, const ListedDrive& drive)
{
    char text[48];
    if (drive.enclosure == 0xFFFF) {
        snprintf(text, sizeof text, "/%s/s%d", controller, drive.slot);
    } else {
        snprintf(text, sizeof text, "/%s/e%d/s%d", controller, drive.enclosure, drive.slot);
    }
    return text;
}
