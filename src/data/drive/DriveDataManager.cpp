// Stand-in: see DriveDataManager.h.
#include "data/drive/DriveDataManager.h"

#include "output/DebugFileLogger.h"

ControllerRegistry<DriveDataManager, DriveDataManager::kMaxManagers> DriveDataManager::registry_;

DriveDataManager* DriveDataManager::getInstance(Controller* controller)
{
    return registry_.findOrAdd(controller, "DriveDataManager", [](Controller* c) { return new DriveDataManager(c); });
}

int DriveDataManager::getAllEnclosureList(ArrayList<CLI_ENCL_INFO*>* list)
{
    DEBUG_LOG(3, "DriveDataManager::getAllEnclosureList Entering");
    if (listStatus_ != 0)
        return listStatus_;
    for (const CLI_ENCL_INFO& e : enclosures_)
        list->add(new CLI_ENCL_INFO(e));
    return 0;
}

void DriveDataManager::resetForTest()
{
    registry_.releaseAll();
}

void DriveDataManager::setEnclosuresForTest(std::vector<CLI_ENCL_INFO> enclosures, int status)
{
    enclosures_ = std::move(enclosures);
    listStatus_ = status;
}
