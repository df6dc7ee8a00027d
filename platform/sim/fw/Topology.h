#pragma once
// The topology pages of the simulated controller: device page 0, SAS and PCIe IO
// unit page 0, SAS expander pages 0 and 1, PCIe switch pages 0 and 1.
#include "platform/sim/instance/SimInstance.h"

// The page of that type, number and address, header included; false when the
// controller has none (a device page past the last device among them).
bool simTopologyPage(const SimInstance& inst, U8 type, U8 number, U32 address, SimBytes& page);
