#pragma once
// The simulated controller firmware's entry: the driver hands it each MPT command.
#include "platform/sim/instance/SimInstance.h"

// Answers one MPT command of instance `inst` (the 32-byte block).
void simFirmwareMptCommand(SimInstance& inst, void* block, SimChangeGuard& guard);
// A controller reset: what waits for the next start takes effect (the flash's pending
// activation, a requested function profile, personality or SID credential); kept in
// the state file. False when it could not be kept: nothing of it took effect.
bool simControllerReset(SimInstance& inst, SimChangeGuard& guard);
