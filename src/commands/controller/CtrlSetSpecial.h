#pragma once
// The controller properties that depart from the common pattern (CtrlSetSpecial.cpp).
#include "commands/controller/CtrlSetProps.h"

// The row of the property's own token whose variant is `variant`, or null.
const CtrlSetProp* findCtrlSetVariant(U16 token, const char* variant);

// The variant named by the follower (a drive type); "Invalid Drive Type" for another.
void ctrlSetByDriveType(CtrlSetRun& run, const CtrlSetProp& prop);
// Drive temperature polling of RAID or JBOD drives, chosen by the drive-type option.
void ctrlSetTempPollByType(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetOnlineCtrlReset(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetSpinupDriveCount(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetEmergencySmarter(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetEmergencySpares(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetTime(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetName(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetFailureEvents(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetReplaceDrive(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetPowerSaving(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetBootMode(CtrlSetRun& run, const CtrlSetProp& prop);
// A key the grammar reads that sets nothing on this controller: refused, never a success.
void ctrlSetNotSupported(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetExpansionRate(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetSesVpdAssociation(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetCacheOffloadType(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetSpinDownAtShutdown(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetHddSpindown(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetFirstDeviceId(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetEidRetention(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetOobDiscoveryMode(CtrlSetRun& run, const CtrlSetProp& prop);
void ctrlSetOobInstanceId(CtrlSetRun& run, const CtrlSetProp& prop);
