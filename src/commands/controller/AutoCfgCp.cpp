#include "commands/controller/AutoCfgCp.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "commands/controller/DriveBitmaps.h"
#include "commands/drive/DrivesOption.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/AutoConfig.h"

namespace {

constexpr U32 kSecure = QK8_AUTOCFG_AUTOSECURE_SED_MASK;
constexpr U32 kJbod = 0xFFFFFFFFu;  // the pass-through code the controller's limits choose

// The option words in the order they are tested; the first given wins.
struct OptionWord {
    U16 token;
    U32 code;  // kJbod: 3 or 2, by the controller's limits
    bool secure;
    const char* label;  // null: the edition's pass-through drive word
};

const OptionWord kWords[] = {
    {TOKEN_UGOOD, QK8_AUTOCFG_RAID_UNCONFIGURED_GOOD, false, "UGood"},
    {TOKEN_JBOD, kJbod, false, nullptr},
    {TOKEN_SEC_JBOD, kJbod, true, nullptr},
    {TOKEN_RAID, QK8_AUTOCFG_SINGLE_PD_R0, false, "R0"},
    {TOKEN_SEC_RAID, QK8_AUTOCFG_SINGLE_PD_R0, true, "SecureR0"},
    {TOKEN_WBR, QK8_AUTOCFG_SINGLE_PD_R0_WB, false, "R0WB"},
    {TOKEN_SEC_WBR, QK8_AUTOCFG_SINGLE_PD_R0_WB, true, "SecureR0WB"},
};

std::string message(int id)
{
    return rows::words()->getCliMessage(id);
}

struct BitmapHolder {
    QK8_BITMAP* map = nullptr;
    BitmapHolder() = default;
    BitmapHolder(const BitmapHolder&) = delete;
    BitmapHolder& operator=(const BitmapHolder&) = delete;
    ~BitmapHolder() { qk8FreeRecord(map); }
    void replace(QK8_BITMAP* other)
    {
        qk8FreeRecord(map);
        map = other;
    }
};

}  // namespace

void AutoCfgCp::formStat(std::string key, std::string msg, json::Object& row)
{
    row["Operation"] = json::String(std::move(key));
    row["Result"] = json::String(std::move(msg));
}

void AutoCfgCp::formImmStat(std::string key, std::string msg, json::Object& row)
{
    row["Operation"] = json::String(std::move(key));
    row["Value"] = json::String(std::move(msg));
}

std::string AutoCfgCp::getLegends()
{
    return "UGood-Unconfigured Good|R0-Single Drive Raid0|SecureR0-Secure Single Drive Raid0\n"
           "R0WB-Single Drive Raid0 WriteBack|SecureR0WB-Secure Single Drive Raid0 WriteBack";
}

int AutoCfgCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "AutoCfgCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    int status = 0;
    if (s.cmd->getTokenId() == TOKEN_SHOW) {
        status = s.ctrl->getAutoConfigInfo();
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            json::Object row;
            formOpStat(status, "Auto-configure Behavior Info", text, row, errTypeStr, "", 0xFFFF);
            arrStat.Insert(std::move(row));
        } else {
            objObj["Legacy Message"] = json::String(getLegends());
        }
    } else {
        status = setAutoConfigInfo(cpController, parsed);
    }
    return handleOutput(status, "");
}

int AutoCfgCp::setAutoConfigInfo(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "AutoCfgCp::setAutoConfigInfo Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives | cpneeds::kConfig, s,
                                  {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
                                   {cpneeds::kDrives, CLI_FAILED_TO_GET_DMINSTANCE}})) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    KeyValueAdapter& o = *s.options;
    ConfigDataManager* config = s.config;
    if (const int status = config->updateConfig(s.controller, false, false, true, false, false)) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        json::Object row;
        formOpStat(status, "Auto-Configure", text, row, errTypeStr, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    const bool noAutoAssign = o(TOKEN_NOAUTOASSIGN) > 0;
    bool autoAssign = false;
    ctrl.isAutoAssignPolicySupported(&autoAssign);
    if (!autoAssign && noAutoAssign) {
        return handleOutput(-1, message(CLI_CTRL_AUTOASSIGN_FEATURE_NOT_SUPPORTED));
    }
    U16 maxId = 0, maxAdvHost = 0, maxHost = 0;
    ctrl.getMaxPersistentId(&maxId);
    ctrl.getMaxAdvHostPDs(&maxAdvHost);
    ctrl.getMaxHostPDs(&maxHost);
    bool executeOnce = false;
    ctrl.isAutoCfgExecuteOnceSupported(&executeOnce);
    // Ids 0 to the highest persistent id, both included, as the success bitmap holds them.
    const U32 bytes = CtrlDataManager::persistentIdBitmapBytes(maxId);
    const U32 validBits = maxId + 1u;

    const bool defaults = o(TOKEN_FACTORY) > 0;
    const bool immediate = o(TOKEN_IMMEDIATE) > 0;
    const bool primary = o(TOKEN_PRIMARY) > 0;
    const bool secondary = o(TOKEN_SECONDARY) > 0;
    std::string label = defaults ? "Factory Defaults" : "";
    if (immediate && !executeOnce) {
        return handleOutput(-1, message(CLI_CTRL_AUTOCFG_IMM_NOT_SUPPORTED));
    }
    U32 code = QK8_AUTOCFG_NONE;
    for (const OptionWord& w : kWords) {
        if (o(w.token) == 0) {
            continue;
        }
        code = w.code != kJbod ? w.code : maxAdvHost == 0 && maxHost != 0 ? QK8_AUTOCFG_HOSTPD : QK8_AUTOCFG_ADV_HOSTPD;
        if (w.secure) {
            code |= kSecure;
        }
        label = w.label != nullptr ? std::string(w.label)
                                   : std::string(w.secure ? "Secure" : "") + rows::words()->STR_JBOD_OBJ;
        break;
    }
    QK8_AUTOCFG_PROPERTIES record{};
    if (primary || immediate) {
        record.primaryAutoCfgOption = code;
    } else if (secondary) {
        record.secondaryAutoCfgOption = code;
    }
    if (!defaults) {
        bool notModifiable = true;
        if (!ctrl.isUsrAutoCfgSupp(code, primary, immediate, notModifiable)) {
            return handleOutput(-1, message(CLI_CTRL_AUTOCFG_MOD_NOT_SUPPORTED));
        }
    }

    BitmapHolder drivesMap, succeeded;
    drivesMap.map = static_cast<QK8_BITMAP*>(qk8AllocRecord(bytes));
    ArrayList<PhysicalDevice*> drives(4);
    std::unique_ptr<ArrayList<PhysicalDevice*>> unconfigured;
    json::Array results, errors;
    size_t given = 0;
    bool all = false;
    if (immediate) {
        for (const ListedDrive& d : listedDrives(o)) {
            ++given;
            EnclSlotId place(d.enclosure, d.slot);
            if (PhysicalDevice* pd = config->getPd(&place)) {
                drives.add(pd);
                continue;
            }
            json::Object row;
            formOpStat(-1, "Operation", message(CLI_VD_OCE_GET_DRV_FAIL), row, "CLI",
                       listedDrivePath(getCtrlIDorSasAddr(), d), 0xFFFF);
            errors.Insert(std::move(row));
        }
        bool firmwareList = false;
        if (o(TOKEN_OBJ_PD) > 0 && o(TOKEN_OBJ_PD, 0)->getIntValue() == TOKEN_OBJ_ALL) {
            all = true;
            QK8_BITMAP* eligible = nullptr;
            if (ctrl.getAutoConfigDriveList(code, &eligible) == 0 && eligible != nullptr) {
                drivesMap.replace(eligible);
                firmwareList = true;
            } else {
                qk8FreeRecord(eligible);
                ArrayList<PhysicalDevice*>* list = nullptr;
                if (config->getUncfgPdList(&list) != 0 || list == nullptr) {
                    return handleOutput(-1, message(CLI_STAT_UGOOD_PD_NOT_PRESENT));
                }
                unconfigured.reset(list);
                for (U16 i = 0; i < list->getCount(); ++i) {
                    drives.add(list->get(i));
                }
                given = list->getCount();
            }
        }
        if (!firmwareList) {
            drivesMap.replace(static_cast<QK8_BITMAP*>(qk8AllocRecord(bytes)));
            drivesMap.map->numberOfValidBits = static_cast<U16>(validBits);
            // A drive whose id does not fit is not asked for: it counts as failed.
            for (U16 i = 0; i < drives.getCount(); ++i) {
                U16 id = drivebits::kNoId;
                drives.get(i)->getDeviceId(&id);
                drivebits::set(drivesMap.map, bytes, id);
            }
        }
        if (drivesMap.map->numberOfValidBits == 0 && given == 0) {
            return handleOutput(-1, message(CLI_STAT_UGOOD_PD_NOT_PRESENT));
        }
    }

    int status =
        ctrl.setAutoConfigInfo(defaults, immediate, secondary, &record, &drivesMap.map, &succeeded.map, noAutoAssign);
    if (status != 0) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        json::Object row;
        formOpStat(status, "Operation", text, row, errTypeStr, "", 0xFFFF);
        arrStat.Insert(std::move(row));
    } else {
        json::Object row;
        if (defaults) {
            formStat("Factory Defaults", "Success", row);
        } else if (immediate) {
            formImmStat("Auto-configure behavior", "Immediate-" + label, row);
        } else {
            formStat(std::string(primary ? "Primary" : "Secondary") + "-" + label, "Success", row);
        }
        results.Insert(std::move(row));
    }
    std::string description;
    if (immediate) {
        const std::string drive = rows::words()->STR_PD_OBJ;
        std::string configured;
        size_t configuredCount = 0;
        const U32 readable = drivebits::readable(succeeded.map, bytes);
        for (U32 id = 0; id < readable; ++id) {
            if (!drivebits::test(succeeded.map, bytes, id)) {
                continue;
            }
            if (PhysicalDevice* pd = config->searchPd(static_cast<U16>(id), 0xFFFF)) {
                ++configuredCount;
                drivebits::appendDrive(configured, pd);
            }
        }
        json::Object row;
        formImmStat("Configured " + drive + "s", drivebits::orDash(configured), row);
        results.Insert(std::move(row));
        if (!all && given != configuredCount) {
            status = -1;
            description = "Autoconfig operation failed on at least one of the drives.";
            std::string failed;
            for (U16 i = 0; i < drives.getCount(); ++i) {
                U16 id = drivebits::kNoId;
                drives.get(i)->getDeviceId(&id);
                if (!drivebits::test(succeeded.map, bytes, id)) {
                    drivebits::appendDrive(failed, drives.get(i));
                }
            }
            json::Object failedRow;
            formImmStat("Failed " + drive + "s", drivebits::orDash(failed), failedRow);
            results.Insert(std::move(failedRow));
        }
    }
    if (!results.Empty()) {
        objObj["Set Auto-configure behavior"] = std::move(results);
    }
    if (!errors.Empty()) {
        objObj["Detailed Status"] = std::move(errors);
        status = -1;
    }
    DEBUG_LOG(3, "AutoCfgCp::setAutoConfigInfo Exiting status:%d", status);
    return handleOutput(status, description);
}
