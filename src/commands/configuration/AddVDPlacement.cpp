// The placements of "/cx add vd": the first virtual drive on new arrays of
// unconfigured drives, and a virtual drive in a free extent of a drive group (first
// fit, or right after a named virtual drive).
#include <cstdlib>
#include <string>

#include "commands/configuration/AddVDCp.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/UnConfiguredVd.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"

namespace {

constexpr U16 k4KiBBlock = 4096;
constexpr U64 kBlocksPer4KiB = 8;  // 512-byte blocks
constexpr U64 kKiBPer4KiB = 4;
const char* const kRemaining = "REMAINING";

// The span lists handed to a fresh-drive plan, released with the call.
struct PlanSpans {
    ArrayList<ArrayList<PhysicalDevice*>*>* lists = new ArrayList<ArrayList<PhysicalDevice*>*>(1);
    ~PlanSpans()
    {
        for (U16 i = 0; i < lists->getCount(); ++i) {
            delete lists->get(i);
        }
        delete lists;
    }
};

// The display id of a virtual drive, or -1 when it has none.
int displayIdOf(VirtualDisk* vd)
{
    auto* id = dynamic_cast<VdId*>(vd->getId());
    return id != nullptr ? id->getDisplayId() : -1;
}

}  // namespace

int AddVDCp::deleteArrSpInfoList(ArrayList<ArraySpaceInfo*>* list)
{
    if (list == nullptr) {
        return 0;
    }
    for (U16 i = 0; i < list->getCount(); ++i) {
        delete list->get(i);
    }
    delete list;
    return 0;
}

int AddVDCp::checkUnmap(CmdObject* cmd, bool* unmap, bool* wsUnmap)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    *unmap = o(TOKEN_UNMAP) > 0;
    *wsUnmap = o(TOKEN_WSUNMAP) > 0;
    bool canUnmap = false, canWsUnmap = false;
    CtrlDataManager* ctrl = start_.ctrl;
    if (ctrl != nullptr && ctrl->doesCtrlSupportUnmap(&canUnmap, &canWsUnmap) == 0) {
        if (*unmap && !canUnmap) {
            return returnStatus(CLI_STAT_LD_CREATE_UNMAP_NOT_SUPPORTED, "");
        }
        if (*wsUnmap && !canWsUnmap) {
            return returnStatus(CLI_STAT_LD_CREATE_WSUNMAP_NOT_SUPPORTED, "");
        }
    }
    return 0;
}

template <class Plan>
int AddVDCp::setAssignOptions(CmdObject* cmd, Plan& plan)
{
    KeyValueAdapter o(*cmd->getAttributeList());
    CtrlDataManager* ctrl = start_.ctrl;
    if (o(TOKEN_REUSEPERSISTENTID)) {
        bool supported = false;
        if (ctrl == nullptr || ctrl->isPersistentIdReuseSupported(&supported) != 0 || !supported) {
            return returnStatus(-1, "Reuse Persistent Id feature is not supported");
        }
        plan.setReusePersistentId(1);
    }
    if (o(TOKEN_NOAUTOASSIGN)) {
        bool supported = false;
        if (ctrl == nullptr || ctrl->isAutoAssignPolicySupported(&supported) != 0 || !supported) {
            return returnStatus(-1, "Auto Assign Policy feature is not supported");
        }
        plan.setNoAutoAssign(1);
    }
    return 0;
}
template int AddVDCp::setAssignOptions(CmdObject*, UnCfgdVdOnFreshPd&);

int AddVDCp::cfgOnNewArray(CpController* cpController, VdId** newVdIdPtr, CmdObject* cmd, U64* createdVdSize)
{
    Controller* controller = cpController->getController();
    KeyValueAdapter o(*cmd->getAttributeList());
    CtrlDataManager* ctrl = start_.ctrl;
    ConfigDataManager* config = start_.config;
    if (ctrl == nullptr || config == nullptr || userPdListListPtr_ == nullptr) {
        return -1;
    }
    UnCfgdVdOnFreshPd* plan = UnCfgdVdOnFreshPd::create(controller);
    if (plan == nullptr) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_RAID_SETTING, "");
    }
    vdOnFrshPd = plan;
    struct Release {
        AddVDCp* self;
        ~Release()
        {
            delete self->vdOnFrshPd;
            self->vdOnFrshPd = nullptr;
        }
    } release{this};
    PlanSpans spans;
    plan->setRaidLevel(userRl_);
    ArrayList<PhysicalDevice*>* first = userPdListListPtr_->getCount() ? userPdListListPtr_->get(0) : nullptr;
    plan->setPdPerSpan(static_cast<U8>(first != nullptr ? first->getCount() : 0));
    *plan->getPdListList() = spans.lists;

    bool unmap = false, wsUnmap = false;
    if (const int refused = checkUnmap(cmd, &unmap, &wsUnmap)) {
        return refused;
    }
    plan->setUnmap(unmap ? 1 : 0);
    plan->setWSUnmap(wsUnmap ? 1 : 0);
    const U8 encryption = o(TOKEN_SECURE) ? 1 : 0;

    for (U16 i = 0; i < userPdListListPtr_->getCount(); ++i) {
        ArrayList<PhysicalDevice*>* user = userPdListListPtr_->get(i);
        U16 spanBlock = 0;
        if (user == nullptr || user->getCount() == 0 || user->get(0)->getBlockSize(&spanBlock) != 0) {
            continue;
        }
        auto* span = new ArrayList<PhysicalDevice*>(user->getCount());
        for (U16 j = 0; j < user->getCount(); ++j) {
            U16 block = 0;
            if (user->get(j)->getBlockSize(&block) != 0) {
                continue;
            }
            if (block != spanBlock) {
                delete span;
                return returnStatus(CLI_STAT_LD_CREATE_BLOCK_SIZE_MISMATCH, "");
            }
            span->add(user->get(j));
        }
        spans.lists->add(span);
    }
    if (spans.lists->getCount() != userPdListListPtr_->getCount()) {
        return returnStatus(CLI_PD_NOT_USE_IN_CR, "");
    }
    bool valid = false;
    plan->validatePdLst(&valid);
    if (!valid) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_PD_COUNT, "");
    }
    if (strpSize_retCode != 0) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_STRIP, "");
    }
    ArrayList<PhysicalDevice*>* last = spans.lists->get(spans.lists->getCount() - 1);
    U16 lastBlock = 0;
    if (last->getCount() == 0 || last->get(0)->getBlockSize(&lastBlock) != 0) {
        return -1;
    }
    if (strpSz_ != 255) {
        plan->setStrpSz(strpSz_);
    }
    plan->setWrPolicy(wPolicy_);
    plan->setRdPolicy(rPolicy_);
    plan->setDcPolicy(pdCache_);
    if (KeyValue* name = o(TOKEN_NAME, fresh_vd_cnt)) {
        plan->setName(name->getValue().c_str());
    }
    ++fresh_vd_cnt;
    plan->setEncryptionType(encryption);
    plan->setInitState(initState_);
    plan->setNoAutoBgi(noAutoBgi_);

    U64 avail = 0;
    if (plan->getAvailableVdSize(&avail) != 0) {
        return returnStatus(CLI_STAT_LD_CREATE_FAIL_INVALID_VD_SIZE, "");
    }
    U64 size = avail;
    plan->setSize(avail);
    if (KeyValue* sizeItem = o(TOKEN_SIZE, 0)) {
        // "remaining" takes what is available; the option's text stays as typed (the
        // options are shared by every controller the command names).
        if (sizeItem->getValue() != kRemaining) {
            size = std::strtoull(sizeItem->getValue().c_str(), nullptr, 10);
            if (lastBlock != 0) {
                size /= lastBlock / 512;
            }
        }
        if (avail < size) {
            return returnStatus(CLI_STAT_LD_CREATE_NO_SPACE, "");
        }
    }
    plan->setSize(size);
    plan->setBlocKSize(lastBlock);
    U64 validSize = 0;
    plan->getValidVdSizeForUsrGvnSize(&validSize);
    if (lastBlock != k4KiBBlock) {
        validSize /= kBlocksPer4KiB;
    }
    plan->setSize(validSize);
    *createdVdSize = validSize * kKiBPer4KiB;
    plan->setPowerSavingPolicy(DSType_);
    plan->setCbbypass(cbsizevalue_, cbmodevalue_);
    if (const int refused = setAssignOptions(cmd, *plan)) {
        return refused;
    }
    if (optCryptoErase) {
        for (U16 i = 0; i < userPdListListPtr_->getCount(); ++i) {
            ArrayList<PhysicalDevice*>* user = userPdListListPtr_->get(i);
            for (U16 j = 0; user != nullptr && j < user->getCount(); ++j) {
                if (const int status = user->get(j)->setUGoodSecure(1)) {
                    return returnStatus(status, "");
                }
                noteSecured(user->get(j));
                // Securing moves the drive's sequence number on: the add names it afresh.
                user->get(j)->getQkPdInfo(false, false, true);
            }
        }
        optCryptoErase = 0;
    }
    const int status = config->commitConfig(*plan);
    VdId* id = nullptr;
    plan->getVdId(&id);
    if (newVdIdPtr != nullptr) {
        *newVdIdPtr = id;
    } else {
        delete id;
    }
    if (status != 0) {
        return returnStatus(status, "");
    }
    if (newVdIdPtr != nullptr && id == nullptr) {
        return returnStatus(CLI_FAILED_TO_GET_CONFIGURATION, "");
    }
    return returnStatus(0, "");
}

int AddVDCp::cfgOnFreeSpace(CpController* cpController, DiskGroup* dg, VdId** vdId, U8 sizeIndex, U32 afterLd,
                            CmdObject* cmd, U64* createdVdSize)
{
    if (vdId != nullptr) {
        *vdId = nullptr;
    }
    Controller* controller = cpController->getController();
    ConfigDataManager* config = start_.config;
    if (cmd == nullptr || config == nullptr) {
        return -1;
    }
    KeyValueAdapter o(*cmd->getAttributeList());
    ReArrayList* arrays = nullptr;
    if (const int status = dg->getArrayList(&arrays)) {
        return returnStatus(status, "");
    }
    if (arrays == nullptr) {
        return returnStatus(CLI_NO_ARRAY_FND, "");
    }
    Array* firstArray = arrays->getCount() ? arrays->get(0) : nullptr;
    if (firstArray == nullptr) {
        return returnStatus(-1, "");
    }
    ArrayList<ArraySpaceInfo*>* usage = nullptr;
    if (const int status = firstArray->getSpaceUsageInfo(&usage)) {
        return returnStatus(status, "");
    }
    if (usage == nullptr) {
        return returnStatus(CLI_VD_NO_FREESPACE_FND, "");
    }
    ArrayList<ArraySpaceInfo*>* configurable = nullptr;
    UnCfgdVdOnFreeSpOnPd* plan = nullptr;
    struct Release {
        ArrayList<ArraySpaceInfo*>*& usage;
        ArrayList<ArraySpaceInfo*>*& configurable;
        UnCfgdVdOnFreeSpOnPd*& plan;
        AddVDCp* self;
        ~Release()
        {
            deleteArrSpInfoList(usage);
            deleteArrSpInfoList(configurable);
            delete plan;
            self->vdOnFs = nullptr;
        }
    } release{usage, configurable, plan, this};

    if (optCryptoErase) {
        return returnStatus(CLI_VD_CRYPTO_INVALID_OPTION, "");
    }
    ArraySpaceInfo* chosen = nullptr;
    bool anchorFound = false;
    for (U16 i = 0; i < usage->getCount() && chosen == nullptr && !anchorFound; ++i) {
        ArraySpaceInfo* extent = usage->get(i);
        if (afterLd == kNoAnchor) {
            if (extent->getVd() == nullptr) {
                chosen = extent;
            }
            continue;
        }
        VirtualDisk* vd = extent->getVd();
        if (vd == nullptr || afterLd > 0xFFFF || displayIdOf(vd) != static_cast<int>(afterLd)) {
            continue;
        }
        anchorFound = true;
        if (i + 1 >= usage->getCount()) {
            break;  // the anchor ends the array
        }
        if (usage->get(i + 1)->getVd() != nullptr) {
            return returnStatus(CLI_INSUFFICIENT_VD_SPACE, "");
        }
        chosen = usage->get(i + 1);
    }
    if (chosen == nullptr) {
        return returnStatus(CLI_VD_NO_FREESPACE_FND, "");
    }
    plan = UnCfgdVdOnFreeSpOnPd::create(controller, dg);
    if (plan == nullptr) {
        return returnStatus(CLI_VD_CREATION_FAILED, "");
    }
    vdOnFs = plan;
    if (plan->getConfigurableFreeSpaceList(&configurable) != 0 || configurable == nullptr ||
        configurable->getCount() == 0) {
        return CLI_STAT_LD_CREATE_NO_SPACE;
    }
    bool unmap = false, wsUnmap = false;
    if (const int refused = checkUnmap(cmd, &unmap, &wsUnmap)) {
        return refused;
    }
    plan->setUnmap(unmap ? 1 : 0);
    plan->setWSUnmap(wsUnmap ? 1 : 0);
    plan->setInitState(initState_);
    plan->setNoAutoBgi(noAutoBgi_);
    bool configurableExtent = false;
    for (U16 i = 0; i < configurable->getCount(); ++i) {
        configurableExtent = configurableExtent || *configurable->get(i) == *chosen;
    }
    if (!configurableExtent) {
        return returnStatus(CLI_STAT_LD_CREATE_NO_SPACE, "");
    }
    plan->setArrSpaceInfo(chosen);
    plan->setEncryptionType(o(TOKEN_SECURE) ? 1 : 0);
    plan->setPowerSavingPolicy(DSType_);
    plan->setRaidLevel(userRl_);
    plan->setCbbypass(cbsizevalue_, cbmodevalue_);
    if (strpSize_retCode != 0) {
        return returnStatus(CLI_STAT_LD_CREATE_INVALID_STRIP, "");
    }
    PdList* members = nullptr;
    U16 block = 0;
    if (firstArray->getPdList(&members) == 0 && members != nullptr && members->getCount() > 0) {
        members->get(0)->getBlockSize(&block);
    }
    if (strpSz_ != 255) {
        plan->setStrpSz(strpSz_);
    }
    U64 avail = 0;
    plan->getAvailableVdSize(&avail);
    KeyValue* sizeItem = o(TOKEN_SIZE, sizeIndex);
    const bool remaining = sizeItem != nullptr && sizeItem->getValue() == kRemaining;
    U64 asked = 0;
    if (remaining) {
        asked = avail;
    } else if (sizeItem != nullptr) {
        asked = std::strtoull(sizeItem->getValue().c_str(), nullptr, 10);
        if (asked != 0 && block != 0) {
            asked /= block / 512;
        }
    }
    KeyValue* name = o(TOKEN_NAME, sizeIndex);
    plan->setName(name != nullptr ? name->getValue().c_str() : "");
    U64 size = 0;
    if (remaining) {
        plan->setSize(asked);
        plan->getValidVdSizeForUsrGvnSize(&size);
    } else if (asked != 0) {
        if (block != k4KiBBlock) {
            asked /= kBlocksPer4KiB;
        }
        plan->setSize(asked);
        plan->getValidVdSizeForUsrGvnSize(&size);
        if (avail < size) {
            return returnStatus(CLI_STAT_LD_CREATE_NO_SPACE, "");
        }
    } else {
        plan->setSize(avail);
        plan->getValidVdSizeForUsrGvnSize(&size);
    }
    plan->setSize(size);
    *createdVdSize = size * kKiBPer4KiB;
    if (wPolicy_ != 255) {
        plan->setWrPolicy(wPolicy_);
    }
    if (rPolicy_ != 255) {
        plan->setRdPolicy(rPolicy_);
    }
    if (pdCache_ != 255) {
        plan->setDcPolicy(pdCache_);
    }
    if (const int refused = setAssignOptions(cmd, *plan)) {
        return refused;
    }
    const int status = config->commitConfig(*plan);
    if (status == 0 && vdId != nullptr) {
        plan->getVdId(vdId);
    }
    return returnStatus(status, "");
}
template int AddVDCp::setAssignOptions(CmdObject*, UnCfgdVdOnFreeSpOnPd&);
