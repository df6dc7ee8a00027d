#pragma once
// DCMD firmware statuses with which the firmware refuses a request (beside those of
// wire/Ak8Types.h and wire/qk8/Common.h).
#include "base/Types.h"

enum : U16 {
    QK8_DCMD_STAT_INVALID_ID = 0x07,
    QK8_DCMD_STAT_DEVICE_NOT_FOUND = 0x08,
    QK8_DCMD_STAT_UNKNOWN_QUERY_TYPE = 0x86,
};
