#pragma once
// The property cases of rates, timings and drive-failure options that have steps of
// their own, and their renderings (CtrlPropRates.cpp).
#include <string>

#include "base/Types.h"
#include "commands/controller/CtrlPropWalk.h"

// "%d (32 MiB)", "%d (128 MiB)", "%d (1 GiB)", else "%d (Unknown)".
void ctrlPropCoercionMode(CtrlPropWalk& walk, const std::string& key, U8 value);

void ctrlPropTime(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropName(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropEmergencySmarter(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropSmartPollInterval(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropOnlineCtrlReset(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropPowerSaving(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropFailOnSmartError(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropDriveFailureEvents(CtrlPropWalk& walk, const CtrlPropCase& row);
