#include "frontend/dispatch/CpOf.h"

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/Resource.h"

bool cpFindStart(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start)
{
    start.cmd = dynamic_cast<CmdObject*>(parsed);
    if (start.cmd == nullptr || start.cmd->getAttributeList() == nullptr) {
        return false;
    }
    start.options.emplace(*start.cmd->getAttributeList());
    start.controller = cpController != nullptr ? cpController->getController() : nullptr;
    // Every manager asked for is looked up, also after one is missing.
    using namespace cpneeds;
    bool found = true;
    if ((needs & kCtrl) != 0) {
        found = (start.ctrl = CtrlDataManager::getInstance(start.controller)) != nullptr && found;
    }
    if ((needs & kDrives) != 0) {
        found = (start.drives = DriveDataManager::getInstance(start.controller)) != nullptr && found;
    }
    if ((needs & kVolumes) != 0) {
        found = (start.volumes = VolumeDataManager::getInstance(start.controller)) != nullptr && found;
    }
    if ((needs & kConfig) != 0) {
        found = (start.config = ConfigDataManager::getInstance(start.controller)) != nullptr && found;
    }
    return found;
}

bool cpHasManagers(const CpStart& start, U8 managers)
{
    using namespace cpneeds;
    return ((managers & kCtrl) == 0 || start.ctrl != nullptr) &&
           ((managers & kDrives) == 0 || start.drives != nullptr) &&
           ((managers & kVolumes) == 0 || start.volumes != nullptr) &&
           ((managers & kConfig) == 0 || start.config != nullptr);
}

std::string cpMessageText(int id)
{
    Resource* words = gResStr != nullptr ? gResStr : Resource::getInstance();
    const char* text = words->getCliMessage(id);
    return text != nullptr ? text : "";
}
