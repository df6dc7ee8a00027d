#pragma once
// The drives of a "drives=" list as the grammar hands it over: TOKEN_DG holds the
// count, drive i is the pair (i-th TOKEN_OBJ_ENCLOSURE, i-th TOKEN_OBJ_PD).
#include <string>
#include <vector>

#include "base/Types.h"
#include "grammar/KeyValue.h"

struct ListedDrive {
    U16 enclosure;
    U16 slot;
};

// At most the count's drives, and never past the shorter of the two lists: a count
// that claims more pairs than were given names no drive beyond them.
std::vector<ListedDrive> listedDrives(KeyValueAdapter& options);

// The drive's path as a row names it: "/<controller>/e<enclosure>/s<slot>", or
// "/<controller>/s<slot>" for a drive outside any enclosure (0xFFFF).
std::string listedDrivePath(const char* controller, const ListedDrive& drive);
