#pragma once
// Primary RAID levels of the configuration records and the data drives of a span.
#include "base/Types.h"
#include "wire/qk8/LogicalDrive.h"

// The data drives of a span of n drives at a primary level (n, n/2, n-1, n-2). False
// for another level, and for a drive count (from the firmware) too small to hold the
// level's data: such a span has no capacity to compute.
inline bool raidDataDrives(U8 prl, U32 n, U32* data)
{
    switch (prl) {
    case QK8_PRL_RAID0:
        *data = n;
        return n >= 1;
    case QK8_PRL_RAID1:
    case QK8_PRL_RAID1_SPANNED:
        *data = n / 2;
        return n >= 1;
    case QK8_PRL_RAID5:
        *data = n >= 1 ? n - 1 : 0;
        return n >= 2;
    case QK8_PRL_RAID6:
        *data = n >= 2 ? n - 2 : 0;
        return n >= 3;
    default:
        return false;
    }
}
