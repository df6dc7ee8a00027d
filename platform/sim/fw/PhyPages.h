#pragma once
// The configuration pages of the controller's SAS phys and PCIe links, made from the
// model: the error counters of a phy (SAS PHY page 1) and of a link (PCIe LINK page
// 0), and the phy settings of SAS and PCIe IO unit page 1, whose written phy flags
// switch phys and lanes on and off.
#include "platform/sim/instance/SimInstance.h"

// The page, header included; false when the controller has no such page (no phy or
// link of that number).
bool simPhyPage(const SimInstance& inst, U8 type, U8 number, U32 address, bool persistent, SimBytes& page);
// True for the pages whose current copy is written into the model.
bool simPhySettingsPage(U8 type, U8 number, U32 address);
// A written SAS or PCIe IO unit page 1 (header first, as simPhyPage made it).
void simPhySettingsWritten(SimInstance& inst, U8 type, const SimBytes& page);
