#pragma once
// How often a scheduled operation runs: the units a controller accepts, the unit in
// use and the count (energy-pack learn cycles, patrol reads, consistency checks).
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

// Single bits, so that supportedUnits can hold several.
enum QK8_EXEC_FREQ_UNIT : U8 {
    QK8_EXEC_FREQ_UNIT_NONE = 1,
    QK8_EXEC_FREQ_UNIT_HOUR = 2,
    QK8_EXEC_FREQ_UNIT_DAY = 4,
    QK8_EXEC_FREQ_UNIT_WEEK = 8,
};

struct QK8_EXEC_FREQ {
    U8 supportedUnits;  // 0
    U8 unit;            // 1
    U16 value;          // 2
};
static_assert(sizeof(QK8_EXEC_FREQ) == 4);

#pragma pack(pop)
