#include "commands/controller/AutoAssignCp.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "commands/controller/AutoCfgCp.h"
#include "commands/controller/DriveBitmaps.h"
#include "commands/drive/DrivesOption.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Function.h"

namespace {

struct Policy {
    U16 token;
    U8 code;
    const char* label;
};

const Policy kPolicies[] = {
    {TOKEN_UNASSIGNED, 0, "Unassigned"},
    {TOKEN_SUPERVISOR, 1, "Supervisor"},
    {TOKEN_WRR, 2, "Weighted Round Robin"},
};

std::string message(int id)
{
    return rows::words()->getCliMessage(id);
}

// The request and success buffers: a header, then a bitmap of `validBits` ids.
struct ObjectBuffer {
    QK8_BITMAP_BUFFER* buffer = nullptr;
    U32 bytes = 0;  // of the whole buffer
    ObjectBuffer() = default;
    ObjectBuffer(const ObjectBuffer&) = delete;
    ObjectBuffer& operator=(const ObjectBuffer&) = delete;
    ~ObjectBuffer() { qk8FreeRecord(buffer); }

    void make(U32 validBits)
    {
        const U32 words = (validBits + 31) / 32;
        bytes = 4 * (words + 3);
        buffer = static_cast<QK8_BITMAP_BUFFER*>(qk8AllocRecord(bytes));
        qk8SetRegularHeader(buffer->header, bytes);
        buffer->bitmap.numberOfValidBits = static_cast<U16>(validBits);
    }
    QK8_BITMAP* map() const { return buffer != nullptr ? &buffer->bitmap : nullptr; }
    U32 mapBytes() const { return bytes > 8 ? bytes - 8 : 0; }
    // The firmware's list takes the bitmap's place: as many of its bits as the words hold.
    void take(const QK8_BITMAP* list)
    {
        const U32 valid = std::min<U32>(list->numberOfValidBits, drivebits::room(mapBytes()));
        map()->numberOfValidBits = static_cast<U16>(valid);
        memcpy(map()->w, list->w, (valid + 7) / 8);
    }
};

U16 displayIdOf(VirtualDisk* vd, U16* targetId)
{
    auto* id = vd != nullptr ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    if (id == nullptr) {
        return drivebits::kNoId;
    }
    *targetId = id->getTargetId();
    return id->getDisplayId();
}

VirtualDisk* byDisplayId(VdList* list, U16 display, U16* targetId)
{
    for (U16 i = 0; list != nullptr && i < list->getCount(); ++i) {
        if (displayIdOf(list->get(i), targetId) == display) {
            return list->get(i);
        }
    }
    return nullptr;
}

// The display number of the virtual drive with that target id (the id itself when the
// configuration does not know it).
U32 displayOfTarget(VdList* list, U32 target)
{
    for (U16 i = 0; list != nullptr && i < list->getCount(); ++i) {
        U16 t = drivebits::kNoId;
        const U16 display = displayIdOf(list->get(i), &t);
        if (t == target) {
            return display;
        }
    }
    return target;
}

}  // namespace

void AutoAssignCp::formStat(std::string key, std::string msg, json::Object& row)
{
    AutoCfgCp::formStat(std::move(key), std::move(msg), row);
}

void AutoAssignCp::formImmStat(std::string key, std::string msg, json::Object& row)
{
    AutoCfgCp::formImmStat(std::move(key), std::move(msg), row);
}

int AutoAssignCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "AutoAssignCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    bool supported = false;
    if (s.ctrl->isAutoAssignPolicySupported(&supported) != 0 || !supported) {
        return handleOutput(-1, message(CLI_CTRL_AUTOASSIGN_FEATURE_NOT_SUPPORTED));
    }
    int status = 0;
    if (s.cmd->getTokenId() == TOKEN_SHOW) {
        status = s.ctrl->getAutoAssignInfo();
        if (status != 0) {
            std::string text;
            getfwerrordescription(status, text, errTypeStr);
            json::Object row;
            formOpStat(status, "Auto Assign Info", text, row, errTypeStr, "", 0xFFFF);
            arrStat.Insert(std::move(row));
        }
    } else {
        status = setAutoAssignInfo(cpController, parsed);
    }
    return handleOutput(status, "");
}

int AutoAssignCp::setAutoAssignInfo(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "AutoAssignCp::setAutoAssignInfo Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kConfig, s,
                                  {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    KeyValueAdapter& o = *s.options;
    const char* kKey = "AutoAssign";
    ConfigDataManager* config = s.config;
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES record{};
    const bool defaults = o(TOKEN_FACTORY) > 0;
    std::string label = defaults ? "Factory Defaults" : "";
    for (const Policy& p : kPolicies) {
        if (o(p.token) > 0) {
            record.policy = p.code;
            label = p.label;
            break;
        }
    }
    if (!ctrl.isUsrAutoAssignSupp(record.policy)) {
        return handleOutput(-1, message(CLI_CTRL_AUTOASSIGN_MOD_NOT_SUPPORTED));
    }
    auto failureRow = [&](int status) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        json::Object row;
        formOpStat(status, kKey, text, row, errTypeStr, "", 0xFFFF);
        arrStat.Insert(std::move(row));
    };
    json::Array results, errors;
    int status = 0;
    std::string description;
    if (o(TOKEN_IMMEDIATE) == 0) {
        status = ctrl.setAutoAssignInfo(&record, defaults);
        if (status != 0) {
            failureRow(status);
        } else {
            json::Object row;
            formStat(defaults ? "Factory Defaults" : "Auto Assign Policy-" + label, "Success", row);
            results.Insert(std::move(row));
        }
    } else {
        const std::string success = "Immediate Auto Assign Policy-" + label;
        if (!cpMoreManagers(s, cpneeds::kDrives)) {
            return handleOutput(-1, message(CLI_FAILED_TO_GET_DMINSTANCE));
        }
        if (const int read = config->updateConfig(s.controller, false, false, true, false, false)) {
            failureRow(read);
            return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIGURATION));
        }
        auto ending = [&](int id) {
            if (!errors.Empty()) {
                objObj["Detailed Status"] = std::move(errors);
            }
            return handleOutput(-1, message(id));
        };
        const bool driveForm = o(TOKEN_OBJ_PD) > 0;
        const bool vdForm = o(TOKEN_VD) > 0;
        U16 limit = 0;
        if (driveForm) {
            ctrl.getMaxPersistentId(&limit);
        } else {
            ctrl.getMaxAllowedVd(&limit);
        }
        // Drive ids 0 to the highest persistent id, virtual-drive target ids 0 to the
        // maximum number of virtual drives, both included.
        ObjectBuffer request, succeeded;
        request.make(limit + 1u);
        const U32 mapBytes = request.mapBytes();
        const bool allDrives = driveForm && o(TOKEN_OBJ_PD, 0)->getIntValue() == TOKEN_OBJ_ALL;
        const bool allVds = vdForm && o(TOKEN_VD, 0)->getIntValue() == TOKEN_OBJ_ALL;
        auto takeList = [&](U32 queryType) {
            QK8_BITMAP* list = nullptr;
            const bool ok =
                ctrl.getQueryListByType(queryType, &list) == 0 && list != nullptr && list->numberOfValidBits != 0;
            if (ok) {
                request.take(list);
            }
            qk8FreeRecord(list);
            return ok;
        };
        ArrayList<PhysicalDevice*> drives(4);
        std::vector<U16> targets;
        if (allDrives && !takeList(QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED)) {
            return handleOutput(-1, message(CLI_STAT_UNASSIGNED_PD_NOT_PRESENT));
        }
        if (o(TOKEN_DG) > 0 && !allDrives) {
            for (const ListedDrive& d : listedDrives(o)) {
                EnclSlotId place(d.enclosure, d.slot);
                if (PhysicalDevice* pd = config->getPd(&place)) {
                    U16 id = drivebits::kNoId;
                    pd->getDeviceId(&id);
                    // A drive whose id does not fit is not asked for: it counts as failed.
                    drivebits::set(request.map(), mapBytes, id);
                    drives.add(pd);
                    continue;
                }
                const std::string text =
                    message(CLI_VD_OCE_GET_DRV_FAIL) + " -" + listedDrivePath(getCtrlIDorSasAddr(), d);
                json::Object row;
                formOpStat(-1, kKey, text, row, "CLI", "", 0xFFFF);
                errors.Insert(std::move(row));
            }
            if (drives.getCount() == 0) {
                return ending(CLI_STAT_UNASSIGNED_PD_NOT_PRESENT);
            }
        }
        if (allVds && !takeList(QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED)) {
            return ending(CLI_STAT_UNASSIGNED_LD_NOT_PRESENT);
        }
        VdList* vds = config->getVdList();
        if (vdForm && !allVds) {
            cpMoreManagers(s, cpneeds::kVolumes);
            VolumeDataManager* volumes = s.volumes;
            if (volumes == nullptr) {
                return handleOutput(-1, message(CLI_FAILED_TO_GET_DMINSTANCE));
            }
            if (vds == nullptr) {
                json::Object row;
                formOpStat(-1, kKey, message(CLI_STAT_VD_NOT_CONFIG), row, "CLI", "", 0xFFFF);
                arrStat.Insert(std::move(row));
                return handleOutput(-1, "");
            }
            for (int i = 0; i < o(TOKEN_OBJ_VD); ++i) {
                const U16 number = static_cast<U16>(o(TOKEN_OBJ_VD, i)->getIntValue());
                U16 target = drivebits::kNoId;
                // The number names a virtual drive by its display number; the firmware
                // knows it by its target id.
                if (byDisplayId(vds, number, &target) == nullptr || !volumes->isTargetIdValid(target, false)) {
                    status = -1;
                    char key[32], text[400];
                    snprintf(key, sizeof key, "%s(%d)", kKey, number);
                    snprintf(text, sizeof text, "%s - %d", message(CLI_VD_INVLD_NUM).c_str(), number);
                    json::Object row;
                    formOpStat(-1, key, text, row, "CLI", "", 0xFFFF);
                    errors.Insert(std::move(row));
                    continue;
                }
                drivebits::set(request.map(), mapBytes, target);
                targets.push_back(target);
            }
            if (targets.empty()) {
                return ending(CLI_STAT_UNASSIGNED_LD_NOT_PRESENT);
            }
        }

        status = ctrl.setImmedAutoAssignInfo(&record, &request.buffer, &succeeded.buffer);
        succeeded.bytes = request.bytes;
        if (status != 0) {
            failureRow(status);
        } else {
            json::Object row;
            formStat(success, "Success", row);
            results.Insert(std::move(row));
        }
        const QK8_BITMAP* done = succeeded.map();
        const U32 doneBytes = succeeded.mapBytes();
        const U32 readable = drivebits::readable(done, doneBytes);
        size_t drivesAssigned = 0, vdsAssigned = 0;
        if (status == 0 && (allDrives || drives.getCount() > 0)) {
            std::string list;
            for (U32 id = 0; id < readable; ++id) {
                if (!drivebits::test(done, doneBytes, id)) {
                    continue;
                }
                if (PhysicalDevice* pd = config->searchPd(static_cast<U16>(id), 0xFFFF)) {
                    ++drivesAssigned;
                    drivebits::appendDrive(list, pd);
                }
            }
            json::Object row;
            formImmStat(std::string("Configured ") + rows::words()->STR_PD_OBJ + "s", drivebits::orDash(list), row);
            results.Insert(std::move(row));
        }
        if (status == 0 && (allVds || !targets.empty())) {
            std::string list;
            for (U32 id = 0; id < readable; ++id) {
                if (drivebits::test(done, doneBytes, id)) {
                    ++vdsAssigned;
                    drivebits::appendNumber(list, displayOfTarget(vds, id));
                }
            }
            json::Object row;
            formImmStat(std::string("Configured ") + rows::words()->STR_VD_OBJ + "s", drivebits::orDash(list), row);
            results.Insert(std::move(row));
        }
        if (!allDrives && drives.getCount() != drivesAssigned) {
            status = -1;
            description = "Autoassign operation failed on at least one of the drives.";
            std::string list;
            for (U16 i = 0; i < drives.getCount(); ++i) {
                U16 id = drivebits::kNoId;
                drives.get(i)->getDeviceId(&id);
                if (!drivebits::test(done, doneBytes, id)) {
                    drivebits::appendDrive(list, drives.get(i));
                }
            }
            json::Object row;
            formImmStat(std::string("Failed ") + rows::words()->STR_PD_OBJ + "s", drivebits::orDash(list), row);
            results.Insert(std::move(row));
        }
        if (!allVds && targets.size() != vdsAssigned) {
            status = -1;
            description = "Autoassign operation failed on at least one of the vds.";
            std::string list;
            for (U16 target : targets) {
                if (!drivebits::test(done, doneBytes, target)) {
                    drivebits::appendNumber(list, displayOfTarget(vds, target));
                }
            }
            json::Object row;
            formImmStat(std::string("Failed ") + rows::words()->STR_VD_OBJ + "s", drivebits::orDash(list), row);
            results.Insert(std::move(row));
        }
    }
    if (!results.Empty()) {
        objObj["Set Auto Assign info"] = std::move(results);
    }
    if (!errors.Empty()) {
        objObj["Detailed Status"] = std::move(errors);
        status = -1;
    }
    DEBUG_LOG(3, "AutoAssignCp::setAutoAssignInfo Exiting status:%d", status);
    return handleOutput(status, description);
}
