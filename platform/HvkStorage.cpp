// The host storage query over the adapters registered by the host.
#include "platform/HvkStorage.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/HvkRegistry.h"
#include "platform/HvkStorageRegistry.h"

namespace {

// The not-found and bad-parameter codes have the same values as HVK_ERR_NOT_FOUND and
// HVK_ERR_BAD_PARAM of the management interface.
enum : int {
    kOk = 0,
    kNotFound = 0xBAD0001,
    kBadParam = 0xBAD0002,
    kNoMemory = 0xBAD0004,
};

// The mutex guards the list and everything reached through it, so a pointer to an adapter or
// device is good only while the lock is held.
struct Storage {
    std::mutex mutex;
    std::vector<HvkStorageAdapter> adapters;
};

Storage& storage()
{
    static Storage* s = new Storage;  // outlives every static that may still ask
    return *s;
}

// The size plus one takes the terminating NUL along. Null means the allocation failed, and the
// caller must then undo the copies it made before.
char* copyOf(const std::string& text)
{
    char* p = static_cast<char*>(malloc(text.size() + 1));
    if (p)
        memcpy(p, text.c_str(), text.size() + 1);
    return p;
}

// The result points into `adapters`. A device listed under several adapters is found at the first
// of them, and only that entry's paths are reported.
const HvkStorageDevice* findDevice(const std::vector<HvkStorageAdapter>& adapters, const char* uid)
{
    for (const HvkStorageAdapter& a : adapters)
        for (const HvkStorageDevice& d : a.devices)
            if (d.uid == uid)
                return &d;
    return nullptr;
}

}  // namespace

void hvkStorageAddAdapter(const HvkStorageAdapter& adapter)
{
    Storage& s = storage();
    std::lock_guard<std::mutex> g(s.mutex);
    // A known location is overwritten in place: the old device list goes as a whole and nothing is
    // merged.
    for (HvkStorageAdapter& a : s.adapters)
        if (a.bus == adapter.bus && a.slot == adapter.slot && a.function == adapter.function) {
            a = adapter;
            return;
        }
    s.adapters.push_back(adapter);
}

void hvkStorageReset()
{
    Storage& s = storage();
    std::lock_guard<std::mutex> g(s.mutex);
    s.adapters.clear();
}

extern "C" {

int HvkuserStorage_MapBusSlotFuncToHvkernelAdapterIdentifier(U32 bus, U32 slot, U32 function, char* adapter)
{
    if (!adapter)
        return kBadParam;
    // This comes before the lock because a loader that adds its adapters takes the same mutex,
    // which is not recursive.
    hvkEnsureHostLoaded();
    Storage& s = storage();
    std::lock_guard<std::mutex> g(s.mutex);
    for (const HvkStorageAdapter& a : s.adapters) {
        if (a.bus != bus || a.slot != slot || a.function != function)
            continue;
        // The zeroed last byte ends the text when strncpy copies a full 31 characters and writes
        // no NUL itself.
        memset(adapter, 0, HVK_STORAGE_ADAPTER_ID_LEN);
        strncpy(adapter, a.identifier.c_str(), HVK_STORAGE_ADAPTER_ID_LEN - 1);
        return kOk;
    }
    return kNotFound;
}

int HvkuserStorage_GetActiveDeviceUIDsFromHvkernelAdapterIdentifier(const char* adapter, char** uids, U32 max,
                                                                    U32* count)
{
    if (!adapter || !uids || !count)
        return kBadParam;
    Storage& s = storage();
    std::lock_guard<std::mutex> g(s.mutex);
    for (const HvkStorageAdapter& a : s.adapters) {
        if (a.identifier != adapter)
            continue;
        U32 n = 0;
        for (const HvkStorageDevice& d : a.devices) {
            // Devices beyond `max` are dropped without an error, and a `max` of 0 succeeds with a
            // count of 0.
            if (n == max)
                break;
            uids[n] = copyOf(d.uid);
            if (!uids[n]) {
                // All or nothing: if the third copy fails, n is 2 and entries 1 and 0 are freed.
                // The caller then owns no string, and `count` keeps its old value.
                while (n)
                    free(uids[--n]);
                return kNoMemory;
            }
            ++n;
        }
        *count = n;
        return kOk;
    }
    return kNotFound;
}

int HvkuserStorage_GetAllChannelsTargetsLunsForHvkernelDeviceUID(const char* uid, char** adapters, U32* channels,
                                                                 U32* targets, U32* luns, U32 max, U32* paths)
{
    if (!uid || !adapters || !channels || !targets || !luns || !paths)
        return kBadParam;
    Storage& s = storage();
    std::lock_guard<std::mutex> g(s.mutex);
    const HvkStorageDevice* d = findDevice(s.adapters, uid);
    if (!d)
        return kNotFound;
    U32 n = 0;
    for (const HvkStoragePath& p : d->paths) {
        if (n == max)
            break;
        adapters[n] = copyOf(p.adapter);
        if (!adapters[n]) {
            // As with the device identifiers, a failed copy releases the earlier ones and leaves
            // `paths` unwritten.
            while (n)
                free(adapters[--n]);
            return kNoMemory;
        }
        // The four arrays run in parallel, entry n of each describing the same path, so each needs
        // room for `max` entries.
        channels[n] = p.channel;
        targets[n] = p.target;
        luns[n] = p.lun;
        ++n;
    }
    *paths = n;
    return kOk;
}
}
