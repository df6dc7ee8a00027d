// Seam of the RAID configuration model: registry, update, the two lists and the
// drive look-up only.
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
    delete vdList_;
}

PhysicalDevice* ConfigDataManager::searchPd(unsigned short deviceId, unsigned short enclId)
{
    if (pdList_ == nullptr)
        return nullptr;
    for (U16 i = 0; i < pdList_->getCount(); ++i) {
        PhysicalDevice* pd = pdList_->get(i);
        unsigned short encl = 0;
        pd->getEnclDeviceId(&encl);
        if (pd->getPersistentId() == deviceId && (enclId == 0xFFFF || encl == enclId))
            return pd;
    }
    return nullptr;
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
