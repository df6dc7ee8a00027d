#pragma once
// STAND-IN: the configuration model's check of drive lists against an existing drive
// group, built with virtual-drive creation; until then every list passes (0). Drop
// this file when it lands and call ConfigDataManager::verfyDgAndPdsForCfgCreation.
#include "base/Types.h"

class ConfigDataManager;
class DiskGroup;
class PhysicalDevice;
template <class T>
class ArrayList;

namespace cfgstandin {
int verfyDgAndPdsForCfgCreation(ConfigDataManager* config, ArrayList<ArrayList<PhysicalDevice*>*>* spans,
                                DiskGroup* group);
}  // namespace cfgstandin
