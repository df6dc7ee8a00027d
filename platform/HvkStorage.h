#pragma once
// The host's storage query interface: the host's identifier of the adapter at a PCI
// location, the identifiers of the devices the host sees on it, and the channel,
// target and LUN paths of each device. Strings handed out are allocated with the C
// allocator; the caller releases them with free().
#include "base/Types.h"

extern "C" {

constexpr U32 HVK_STORAGE_ADAPTER_ID_LEN = 32;

// 0 with the adapter's identifier (NUL-terminated, at most 31 characters) in `adapter`.
int HvkuserStorage_MapBusSlotFuncToHvkernelAdapterIdentifier(U32 bus, U32 slot, U32 function, char* adapter);
// 0 with up to `max` device identifiers in `uids` and their number in `count`.
int HvkuserStorage_GetActiveDeviceUIDsFromHvkernelAdapterIdentifier(const char* adapter, char** uids, U32 max,
                                                                    U32* count);
// 0 with up to `max` paths of the device: adapter names, channels, targets, LUNs.
int HvkuserStorage_GetAllChannelsTargetsLunsForHvkernelDeviceUID(const char* uid, char** adapters, U32* channels,
                                                                 U32* targets, U32* luns, U32 max, U32* paths);
}
