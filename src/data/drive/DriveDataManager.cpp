// The drive data manager's frame: its registry and identity.
#include "data/drive/DriveDataManager.h"

#include "data/Qk8Walk.h"
#include "facade/ArkLIBFacade.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"

ControllerRegistry<DriveDataManager, DriveDataManager::kMaxManagers> DriveDataManager::registry_;

DriveDataManager* DriveDataManager::getInstance(Controller* controller)
{
    DEBUG_LOG(3, "DriveDataManager getInstance Entering");
    const U8 before = registry_.count();
    DriveDataManager* manager =
        registry_.findOrAdd(controller, "DriveDataManager", [](Controller* c) { return new DriveDataManager(c); });
    if (manager != nullptr) {
        if (registry_.count() != before)
            DEBUG_LOG(4, "DriveDataManager::getInstance - Creating new instance and returning");
        else
            DEBUG_LOG(4, "DriveDataManager::getInstance - Returning already configured instance");
        manager->refreshIdentity();
    }
    return manager;
}

void DriveDataManager::refreshIdentity()
{
    auto* id = controllerPtr_ ? dynamic_cast<TriModeCtrlId*>(controllerPtr_->getControllerId()) : nullptr;
    m_TriModeCtrlId = id ? static_cast<int>(id->getCtrlId()) : 0;
    m_ctrlPersonality = id ? id->getCtrlMode() : 0;
    m_ctrlOEM = id ? id->getCtrlOEM() : 0;
}

// The records live as long as the manager; they are released with it.
DriveDataManager::~DriveDataManager()
{
    qk8FreeRecord(m_enclArrayInfo);
    qk8FreeRecord(m_enclSlotMapArrayInfo);
    qk8FreeRecord(m_enclPartnerListArrayInfo);
    qk8FreeRecord(m_enclReceptacleMapArrayInfo);
    qk8FreeRecord(m_enclOEMInfoArray);
    qk8FreeRecord(m_topologyInfo);
    for (QK8_PD_PATH_INFO_ARRAY* paths : enclPdPathInfoArrList) {
        qk8FreeRecord(paths);
    }
}

void DriveDataManager::resetForTest()
{
    registry_.releaseAll();
}
