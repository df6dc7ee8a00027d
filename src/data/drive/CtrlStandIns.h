#pragma once
// STAND-IN: three CtrlDataManager members that the controller data work builds
// (receptacle records, enclosure slot power control, boot devices), with their
// signatures less the object. Drop this file when those members land and call them
// instead (ctrlstandin::f(ctrl, ...) becomes ctrl->f(...)).
#include "base/Types.h"

class CtrlDataManager;

namespace ctrlstandin {
int getReceptacleInfo(CtrlDataManager* ctrl, U8 receptacleIndex, bool* found, char* name, U8* location,
                      U8* connectorType, U8* connectorId);
bool isEnclSlotDFCSupported(CtrlDataManager* ctrl);
bool isOSDriveOrLD(CtrlDataManager* ctrl, U16 persistentId, U8* exposedType, U8 objectType);
}  // namespace ctrlstandin

class ConfigDataManager;
class DiskGroup;
class PhysicalDevice;
template <class T>
class ArrayList;

// STAND-IN: the configuration model's check of drive lists against an existing drive
// group, built with virtual-drive creation; until then every list passes (0).
namespace cfgstandin {
int verfyDgAndPdsForCfgCreation(ConfigDataManager* config, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                DiskGroup* group);
}  // namespace cfgstandin
