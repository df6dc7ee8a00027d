#pragma once
// The controller driver of a simulated instance: callbacks 16 to 30, one row each,
// serving a block in place. The program's own callback (26, event notification) has a
// row without a handler: the driver calls it and never serves it.
#include <span>
#include <string>

#include "base/Types.h"
#include "platform/sim/instance/SimInstance.h"

struct SimDriverCall {
    SimInstance& inst;
    void* block;
    SimChangeGuard& guard;  // the callbacks that change the firmware's model go through it
};

// Answers the call and returns the driver's status word in its block.
using SimDriverHandler = U32* (*)(SimDriverCall& call);
// Answers, in place of the handler, a call whose reply ran past the request's timeout.
using SimDriverTimeout = void (*)(SimInstance& inst, void* block, U32 retVal);

struct SimDriverRow {
    U32 id;
    U32 blockSize;  // the one parameter's size (the program's own callback has none)
    SimDriverHandler handler;
    SimDriverTimeout timedOut;  // null: the driver waits for the answer however long it takes
};

// Every callback of the driver, by id.
std::span<const SimDriverRow> simDriverRows();
// The row of a callback id; null when the driver has none.
const SimDriverRow* simDriverRow(U32 id);

// The management interface of instance `number`.
std::string simDriverInterfaceName(U32 number);
