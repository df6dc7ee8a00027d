#pragma once
// The property cases of security, spin-down, device reporting and default policies
// that have steps of their own, and their renderings (CtrlPropSecurity.cpp).
#include <string>

#include "base/Types.h"
#include "commands/controller/CtrlPropWalk.h"

// "... after %s devices" (0) or "... prior to %s devices." (1) with the JBOD word.
void ctrlPropDeviceReportingOrder(CtrlPropWalk& walk, const std::string& key, U8 value);
// "None" for 0xFFFF, else the number.
void ctrlPropFirstDeviceId(CtrlPropWalk& walk, const std::string& key, U16 value);

void ctrlPropSecureBootDetails(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropSpinDownAtShutdown(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropEidRetention(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropHddDefaults(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropSsdDefaults(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropNvmeDefaults(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropHddSpindown(CtrlPropWalk& walk, const CtrlPropCase& row);
