// The drives that can take part in a new configuration.
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "output/DebugFileLogger.h"

// Walks the controller's physical drive list and hands the caller, through out, a newly allocated
// list of the drives that report themselves configurable. The entries are the same pointers the
// configuration list holds, not copies.
int DriveDataManager::getUncfgPdList(ArrayList<PhysicalDevice*>** out)
{
    DEBUG_LOG(3, "DriveDataManager::getUncfgPdList Entering");
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    if (!cdm || !out)
        return -1;
    PdList* pds = cdm->getPdList();
    if (!pds) {
        *out = nullptr;
        return -1;
    }
    auto* list = new ArrayList<PhysicalDevice*>(pds->getCount());
    for (U16 i = 0; i < pds->getCount(); ++i) {
        bool configurable = false;
        PhysicalDevice* pd = pds->get(i);
        // A null slot, a failed query or a plain no drops the drive without failing the call.
        if (pd && pd->isConfigurable(&configurable, nullptr) == 0 && configurable)
            list->add(pd);
    }
    *out = list;
    DEBUG_LOG(3, "DriveDataManager::getUncfgPdList Exiting retCode:0");
    return 0;
}
