#pragma once
// The simulated controller firmware's entry: the driver hands it each MPT command.
#include "platform/sim/instance/SimInstance.h"

// Answers one MPT command of instance `inst` (the 32-byte block).
void simFirmwareMptCommand(SimInstance& inst, void* block, SimChangeGuard& guard);
