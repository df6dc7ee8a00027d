#pragma once
// The inside of the host management interface: what a driver registers, and the
// delivery of user-side callbacks to the handles that began servicing them.
#include <functional>
#include <string>
#include <vector>

#include "platform/HvkMgmt.h"

// A driver's callback handler: gets the callback id and the parameter blocks, runs
// synchronously and returns the invocation result (0 = the callback ran).
using HvkDriverHandler = std::function<int(U32 callbackId, U32 numParms, void** parms)>;

struct HvkInterfaceDesc {
    std::string name;
    std::string vendor;
    U32 version = 0;
    U32 numCallbacks = 0;
    // The callback table the driver expects from user space, row by row: a table
    // whose rows are of another size or in another place is refused.
    std::vector<HvkMgmtCallbackInfo> table;
    HvkDriverHandler handler;
};

void hvkRegisterInterface(const HvkInterfaceDesc& desc);

// The host behind the interface registers how it comes up: `ensureLoaded` before any
// lookup (it may register its interfaces then), `usable` whether it came up. With no
// host registered nothing is found and the interface does not open.
struct HvkHostLoader {
    void (*ensureLoaded)() = nullptr;
    bool (*usable)() = nullptr;
};
void hvkRegisterHostLoader(HvkHostLoader loader);
// Brings the registered host up (the storage query asks it too).
void hvkEnsureHostLoaded();
// Forgets every interface and closes every handle (host teardown and tests).
void hvkResetRegistry();
// Number of open handles (tests check that the library closes what it opens).
unsigned hvkOpenHandleCount();
// Runs the user-side callback `callbackId` of every begun handle of the interface
// `name` on a thread of its own, as a driver does when it has news; returns how many
// callbacks were started. With `wait` the call returns after they have finished.
unsigned hvkDeliverUserCallback(const std::string& name, U32 callbackId, bool wait);
