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
    DEBUG_LOG(3, "ConfigDataManager::updateConfig Exiting retCode:%d", updateStatus_);
    return updateStatus_;
}

ConfigDataManager::~ConfigDataManager()
{
    delete pdList_;
    delete vdList_;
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

void ConfigDataManager::setVdListForTest(List<VirtualDisk*>* list)
{
    delete vdList_;
    vdList_ = list;
}
