#include "commands/drive/DrvPowerStateCp.h"

#include <cstdio>
#include <string>
#include <utility>

#include "commands/drive/DrivesOption.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "output/json/Elements.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Common.h"

namespace {

constexpr U32 kSpinUp = 0;  // power state type of the request
constexpr size_t kListChars = 2047;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

// "e:s" items joined by ", ", cut at the list's length.
void appendDrive(std::string& list, PhysicalDevice* pd)
{
    U16 encl = 0xFFFF, slot = 0xFFFF;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    char item[16];
    snprintf(item, sizeof item, "%d:%d", encl, slot);
    list += (list.empty() ? "" : ", ") + std::string(item);
    if (list.size() > kListChars) {
        list.resize(kListChars);
    }
}

bool bitSet(const QK8_BITMAP* map, U32 id)
{
    return map != nullptr && id < map->numberOfValidBits && qk8BitmapTest(map, id);
}

struct Bitmap {
    QK8_BITMAP* map = nullptr;
    ~Bitmap() { qk8FreeRecord(map); }
};

}  // namespace

void DrvPowerStateCp::formStat(const std::string& key, const std::string& msg, json::Object& objStat)
{
    objStat["Operation"] = json::String(key);
    objStat["Value"] = json::String(msg);
}

int DrvPowerStateCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    // Each missing manager has a message of its own, asked in this order.
    if (!cpMoreManagers(s, cpneeds::kCtrl)) {
        return handleOutput(-1, message(CLI_CTRL_MANAGER_INSTANCE_FAIL));
    }
    CtrlDataManager* ctrl = s.ctrl;
    if (!cpMoreManagers(s, cpneeds::kDrives)) {
        return handleOutput(-1, message(CLI_FAILED_TO_GET_DMINSTANCE));
    }
    cpMoreManagers(s, cpneeds::kConfig);
    ConfigDataManager* config = s.config;
    if (config == nullptr) {
        return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIG_INSTANCE));
    }
    if (const int status = config->updateConfig(s.controller, false, true, false, false, false); status != 0) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, "PhysicalDrive", text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    U16 maxId = 0;
    ctrl->getMaxPersistentId(&maxId);
    bool manual = false;
    if (ctrl->isManualPDPowerStateSupported(&manual) != 0 || !manual) {
        return handleOutput(-1, message(CLI_DRV_MANUAL_POWER_STATE_NOT_SUPPORTED));
    }
    // Ids 0 to the highest persistent id, both included, as the request's own
    // bitmap sizes them: the drive with the highest id is asked for too.
    const U32 bytes = CtrlDataManager::persistentIdBitmapBytes(maxId);
    const U32 validBits = maxId + 1u;
    Bitmap request, result;
    request.map = static_cast<QK8_BITMAP*>(qk8AllocRecord(bytes));
    KeyValueAdapter& o = *s.options;
    ArrayList<PhysicalDevice*> found(4);
    bool partial = false;
    json::Array notFound;
    for (const ListedDrive& d : listedDrives(o)) {
        EnclSlotId place(d.enclosure, d.slot);
        if (PhysicalDevice* pd = config->getPd(&place)) {
            found.add(pd);
            continue;
        }
        json::Object row;
        formOpStat(-1, "Drive Spinup", message(CLI_VD_OCE_GET_DRV_FAIL), row, "CLI",
                   listedDrivePath(getCtrlIDorSasAddr(), d), 0xFFFF);
        notFound.Insert(std::move(row));
        partial = true;
    }
    const bool all = o(TOKEN_OBJ_PD) && static_cast<U32>(*o(TOKEN_OBJ_PD, 0)) == TOKEN_OBJ_ALL;
    if (all) {
        QK8_BITMAP* list = nullptr;
        if (ctrl->getManualPowerStatePdList(kSpinUp, &list) != 0) {
            return handleOutput(-1, "getManualPowerStatePdList failed");
        }
        qk8FreeRecord(request.map);
        request.map = list;
    } else {
        request.map->numberOfValidBits = static_cast<U16>(validBits);
        for (U16 i = 0; i < found.getCount(); ++i) {
            U16 id = 0xFFFF;
            found.get(i)->getDeviceId(&id);
            if (id < validBits) {
                qk8BitmapSet(request.map, id);
            }
        }
    }
    const U16 listed = found.getCount();
    if (request.map->numberOfValidBits == 0 && listed == 0) {
        return handleOutput(-1, message(CLI_STAT_SUPPORTED_PD_NOT_PRESENT));
    }
    int status = 0;
    std::string description;
    if (const int code = ctrl->setPdPowerState(kSpinUp, &request.map, &result.map); code != 0) {
        std::string text, type;
        getfwerrordescription(code, text, type);
        json::Object row;
        formOpStat(code, "Drive Spinup", text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        partial = true;
        status = code;
    }
    std::string spun;
    U16 spunCount = 0;
    const U32 resultBits = result.map != nullptr ? result.map->numberOfValidBits : 0;
    for (U32 id = 0; id < resultBits; ++id) {
        if (!bitSet(result.map, id)) {
            continue;
        }
        if (PhysicalDevice* pd = config->searchPd(static_cast<U16>(id), 0xFFFF)) {
            appendDrive(spun, pd);
            ++spunCount;
        }
    }
    std::string failed;
    if (!all && spunCount != listed) {
        for (U16 i = 0; i < found.getCount(); ++i) {
            U16 id = 0xFFFF;
            found.get(i)->getDeviceId(&id);
            if (!bitSet(result.map, id)) {
                appendDrive(failed, found.get(i));
            }
        }
    }
    if (!spun.empty()) {
        json::Object row;
        formStat("Spin Up Drive", spun, row);
        json::Array rows;
        rows.Insert(std::move(row));
        objObj["Spin up Drives"] = std::move(rows);
    }
    if (!failed.empty()) {
        status = -1;
        description = message(CLI_STAT_DRV_SPINUP_OPERATION_FAILED);
        json::Object row;
        formStat("Spin Up Drive", failed, row);
        json::Array rows;
        rows.Insert(std::move(row));
        objObj["Failed Drives"] = std::move(rows);
    }
    if (!notFound.Empty()) {
        objObj["Detailed Status"] = std::move(notFound);
    }
    if (status == 0 && partial) {
        status = -1;
    }
    return handleOutput(status, description);
}
