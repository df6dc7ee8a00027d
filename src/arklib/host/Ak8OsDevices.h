#pragma once
// Helpers of the host device-name and boot-device commands.
#include "arklib/Ak8Transport.h"
#include "base/Types.h"

// Ids from a firmware query list (drives 23, virtual drives 64); ids beyond
// `maxCount` are dropped. The DCMD firmware status when non-zero, else the transport's.
U32 getAk8DeviceList(U32 ctrlId, U8 queryType, U32 mboxWord, U16* count, U16* ids, U32 maxCount);
U32 getLDProgress(U32 ctrlId, U16 persistentId, QK8_LD_PROGRESS_ARRAY* progress, U64 context);
U32 getAk8VirtualdriveInfo(U32 ctrlId, U16 persistentId, QK8_LD_INFO* info, U64 context);
// Zero-fills `destination`, then writes `source` in reverse byte order.
void SwapBytes(const void* source, void* destination, U32 length);
// Whether the medium behind a LUN carries a disk label: `indicator` 0 none, 1
// labelled, 15 unknown.
U32 getPartitionInfo(U32 ctrlId, U16 persistentId, U64 lun, U64 capacity, U16 blockSize, U8* indicator, U64 context);
