#pragma once
// Write and read policies of a virtual drive being planned: the codes of the plans and
// of the controller's defaults for new virtual drives.
#include "base/Types.h"

enum VdWritePolicy : U8 {
    VD_WRITE_BACK = 0,  // when the controller has cache memory
    VD_WRITE_THROUGH = 1,
    VD_ALWAYS_WRITE_BACK = 3,
};
enum VdReadPolicy : U8 {
    VD_READ_AHEAD = 0,
    VD_NO_READ_AHEAD = 2,
};
