#pragma once
// The inside of the host storage query: the adapters the host knows, with the
// devices it has found on each and their paths.
#include <string>
#include <vector>

#include "base/Types.h"

struct HvkStoragePath {
    std::string adapter;
    U32 channel = 0;
    U32 target = 0;
    U32 lun = 0;
};

struct HvkStorageDevice {
    std::string uid;
    std::vector<HvkStoragePath> paths;
};

struct HvkStorageAdapter {
    U32 bus = 0;
    U32 slot = 0;
    U32 function = 0;
    std::string identifier;
    std::vector<HvkStorageDevice> devices;
};

// Adds (or replaces, by PCI location) an adapter.
void hvkStorageAddAdapter(const HvkStorageAdapter& adapter);
// Forgets every adapter (host teardown and tests).
void hvkStorageReset();
