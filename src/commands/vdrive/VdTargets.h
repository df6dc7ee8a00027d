#pragma once
// The virtual drives the VD commands visit: by display id in the configuration's list.
#include "base/Types.h"
#include "data/config/RaidElement.h"

class VirtualDisk;
class VolumeDataManager;

// The display id of a virtual drive of the list (0 without an id).
U16 vdDisplayId(VirtualDisk* vd);
// The first virtual drive of the list with that display id; null when none has it
// (a number beyond 16 bits names none).
VirtualDisk* vdByDisplayId(VdList* list, U64 number);
// The virtual drive a command names by number: with `all` the number comes from the list
// itself; otherwise it must be a valid target id. Null when it names none.
VirtualDisk* vdNamed(VdList* list, VolumeDataManager* volumes, bool all, U64 number);
// The order of the VD commands' sorts: -1 when the first display id is the lower, else 1.
int vdCompareDisplayIds(VirtualDisk* first, VirtualDisk* second);
