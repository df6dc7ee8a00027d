#include "frontend/dispatch/CpOf.h"

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/Resource.h"

namespace {

// Every manager of `needs` looked up into `start`, also after one is missing; false when
// one cannot be had (no controller, or its registry is full).
bool lookUpManagers(CpStart& start, U8 needs)
{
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

std::optional<int> firstMissing(const CpStart& start, std::initializer_list<CpNeed> missing)
{
    for (const CpNeed& need : missing) {
        if (!cpHasManagers(start, need.managers)) {
            return need.message;
        }
    }
    return kCpNoMessage;
}

}  // namespace

std::optional<int> cpLookUp(CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start,
                            std::initializer_list<CpNeed> missing)
{
    start.cmd = dynamic_cast<CmdObject*>(parsed);
    if (start.cmd == nullptr || start.cmd->getAttributeList() == nullptr) {
        return kCpNoMessage;
    }
    start.options.emplace(*start.cmd->getAttributeList());
    start.controller = cpController != nullptr ? cpController->getController() : nullptr;
    return cpLookUpMore(start, needs, missing);
}

std::optional<int> cpLookUpMore(CpStart& start, U8 needs, std::initializer_list<CpNeed> missing)
{
    if (lookUpManagers(start, needs)) {
        return std::nullopt;
    }
    return firstMissing(start, missing);
}

int cpFailureDocument(CLIHelper& out, int message)
{
    return out.handleOutput(-1, message == kCpNoMessage ? std::string() : cpMessageText(message));
}

int cpBegin(CLIHelper& out, CpController* cpController, ParsedObject* parsed, U8 needs, CpStart& start,
            std::initializer_list<CpNeed> missing, const CpAnswer& answer)
{
    const std::optional<int> lack = cpLookUp(cpController, parsed, needs, start, missing);
    if (!lack.has_value()) {
        return 0;
    }
    return answer ? answer(*lack) : cpFailureDocument(out, *lack);
}

bool cpMoreManagers(CpStart& start, U8 needs)
{
    using namespace cpneeds;
    const U8 have = (start.ctrl != nullptr ? kCtrl : 0) | (start.drives != nullptr ? kDrives : 0) |
                    (start.volumes != nullptr ? kVolumes : 0) | (start.config != nullptr ? kConfig : 0);
    return lookUpManagers(start, static_cast<U8>(needs & ~have));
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
