#pragma once
// What suspending and resuming a drive's background operation share: one run over the
// selected drives, told apart by the twin's table.
#include "base/Types.h"
#include "frontend/dispatch/CpOf.h"

class PhysicalDevice;

// One operation word of a twin: its operation name and its request.
struct DrvBgOp {
    U16 token;
    int message;
    int (PhysicalDevice::*run)();
};

// A twin: its refusal when the controller cannot suspend and resume background
// operations, and its words, the first present winning.
struct DrvBgTwin {
    int unsupported;
    DrvBgOp ops[3];
};

extern const DrvBgTwin kDrvSuspendTwin;
extern const DrvBgTwin kDrvResumeTwin;

// The command after `begin`: the capability, the selection and one request per drive.
int runDrvBgTwin(CLIHelper& out, const CpStart& s, const DrvBgTwin& twin);
