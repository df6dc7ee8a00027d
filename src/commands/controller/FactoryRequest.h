#pragma once
// The frame the factory-defaults and repurpose commands share: a capability, the one
// request, and which of the firmware's "done, with information" answers count as done.
#include "output/CLIHelper.h"

class CtrlDataManager;

struct FactoryRequest {
    const char* label;
    int successMessage;
    // Besides a reboot, a controller reset or halted firmware (2, 3, 34): whether a
    // host power cycle (64) counts as done too.
    bool powerCycleDone;
};

// One capability query and its refusal; false, with the row added and *status set,
// when the command goes no further.
bool factoryCapability(CLIHelper& out, CtrlDataManager& ctrl, const char* label, int (CtrlDataManager::*query)(bool*),
                       int unsupportedMessage, json::Array& rows, int* status);

// The request's status made into the command's output.
int factoryAnswer(CLIHelper& out, const FactoryRequest& request, int status, json::Array& rows);
