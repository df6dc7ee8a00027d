// Stand-in: see VolumeDataManager.h.
#include "data/volume/VolumeDataManager.h"

#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "output/DebugFileLogger.h"

ControllerRegistry<VolumeDataManager, VolumeDataManager::kMaxManagers> VolumeDataManager::registry_;

VolumeDataManager* VolumeDataManager::getInstance(Controller* controller)
{
    return registry_.findOrAdd(controller, "VolumeDataManager", [](Controller* c) { return new VolumeDataManager(c); });
}

int VolumeDataManager::getNonOptVdCount(U16* count)
{
    constexpr unsigned char kOptimal = 3;
    *count = 0;
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    VdList* vds = config != nullptr ? config->getVdList() : nullptr;
    if (vds == nullptr)
        return 0;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        unsigned char state = 0;
        VirtualDisk* vd = vds->get(i);
        if (vd != nullptr && vd->getState(&state) == 0 && state != kOptimal)
            ++*count;
    }
    DEBUG_LOG(3, "VolumeDataManager::getNonOptVdCount count:%d", *count);
    return 0;
}

void VolumeDataManager::resetForTest()
{
    registry_.releaseAll();
}
