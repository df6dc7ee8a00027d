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
    DriveDataManager* manager =
        registry_.findOrAdd(controller, "DriveDataManager", [](Controller* c) { return new DriveDataManager(c); });
    if (manager != nullptr) {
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
}

void DriveDataManager::resetForTest()
{
    registry_.releaseAll();
}
