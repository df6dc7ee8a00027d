#pragma once
// The property cases of interfaces, enclosures, spares and drive polling that have
// steps of their own (CtrlPropInterfaces.cpp).
#include "commands/controller/CtrlPropWalk.h"

void ctrlPropPciInformation(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropVpdInformation(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropExpansionRate(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropSesVpdAssociation(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropReplaceDrive(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropEmergencySpares(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropOobMode(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropDriveTemperaturePoll(CtrlPropWalk& walk, const CtrlPropCase& row);
void ctrlPropSmartPoll(CtrlPropWalk& walk, const CtrlPropCase& row);
