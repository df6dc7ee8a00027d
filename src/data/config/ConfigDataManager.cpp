// Seam of the RAID configuration model: registry, update and drive list only.
#include "data/config/ConfigDataManager.h"

#include "output/DebugFileLogger.h"

ControllerRegistry<ConfigDataManager, ConfigDataManager::kMaxManagers> ConfigDataManager::registry_;

ConfigDataManager* ConfigDataManager::getInstance(Controller* controller)
{
    return registry_.findOrAdd(controller, "ConfigDataManager", [](Controller* c) { return new ConfigDataManager(c); });
}

int ConfigDataManager::updateConfig(Controller*, bool, bool, bool, bool, bool)
{
    DEBUG_LOG(3, "ConfigDataManager::updateConfig Entering");
    DEBUG_LOG(3, "ConfigDataManager::updateConfig Exiting retCode:0");
    return 0;
}

ConfigDataManager::~ConfigDataManager()
{
    delete pdList_;
}

void ConfigDataManager::resetForTest()
{
    registry_.releaseAll();
}

void ConfigDataManager::setPdListForTest(List<PhysicalDevice*>* list)
{
    delete pdList_;
    pdList_ = list;
}
