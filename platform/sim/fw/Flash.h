#pragma once
// The controller's flash copies as the firmware serves them.
#include <vector>

#include "platform/sim/instance/SimInstance.h"

// One flash copy; the firmware's own components when the model names none.
const std::vector<SimFlashComponent>& simFlashCopy(SimInstance& inst, U8 copy);
// The bytes of a component of a copy (a manifest describes the copy's others).
std::vector<U8> simComponentImage(const SimInstance& inst, const std::vector<SimFlashComponent>& copy,
                                  const SimFlashComponent& c);
// Whether a Signature1 is a kind the firmware keeps in its flash.
bool simFlashKeeps(U32 signature);
// A reset completes a pending offline activation and the complete reset an online one
// asked for; true when that changed the model.
bool simFlashReset(SimInstance& inst);
// IO unit page 10: the board's PSOC microcontroller, when it has one.
bool simIoUnitPage10(const SimInstance& inst, SimBytes& page);
