#include "commands/drive/DrvRecoveryCp.h"

#include <cstdio>
#include <string>

#include "commands/drive/DrvOpsFrame.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "grammar/KeyValue.h"
#include "grammar/ParsedObject.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "wire/qk8/Common.h"

using drvops::message;

std::vector<int> unusableDriveIds(const QK8_BITMAP* bitmap, U32 bytes)
{
    std::vector<int> ids;
    if (bitmap == nullptr || bytes < sizeof(QK8_BITMAP)) {
        return ids;
    }
    const U32 valid = bitmap->numberOfValidBits;
    U32 walked = (valid + 31) / 32 * 4;
    const U32 room = bytes - static_cast<U32>(offsetof(QK8_BITMAP, w));
    if (walked > room) {
        walked = room;
    }
    const U8* data = reinterpret_cast<const U8*>(bitmap) + offsetof(QK8_BITMAP, w);
    for (U32 i = 0; i < walked && ids.size() < valid; ++i) {
        for (int j = 0; j < 8 && ids.size() < valid; ++j) {
            if ((data[i] >> j) & 1) {
                ids.push_back(static_cast<int>(8 * i + static_cast<U32>(j)));
            }
        }
    }
    return ids;
}

int DrvRecoveryCp::showUnusableDriveDetails(int* ids, int count, ArrayList<PhysicalDevice*>* drives,
                                            json::Object& details)
{
    drives->sort(sortPhysicalDrives);
    const bool text = json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter;
    json::Array listed;
    int status = 0;
    for (int i = 0; i < count; ++i) {
        for (U16 k = 0; k < drives->getCount(); ++k) {
            PhysicalDevice* pd = drives->get(k);
            U16 pid = 0xFFFF, encl = 0xFFFF, slot = 0xFFFF;
            status = pd->getDeviceId(&pid);
            if (status != 0 || pid != ids[i]) {
                continue;
            }
            status = pd->getEnclDeviceId(&encl);
            if (status == 0) {
                status = pd->getSlotNumber(&slot);
            }
            if (status != 0) {
                continue;
            }
            json::Object drive;
            char name[96];
            if (!text) {
                snprintf(name, sizeof name, "%d:%d", encl, slot);
                drive["EID:Slt"] = json::String(name);
            }
            pd->getUnusableDriveDetails(drive);
            if (text) {
                snprintf(name, sizeof name, "/%s/e%d/s%d", getCtrlIDorSasAddr(), encl, slot);
                details[name] = std::move(drive);
            } else {
                listed.Insert(std::move(drive));
            }
            break;
        }
    }
    if (!listed.Empty()) {
        details["Drive Information"] = std::move(listed);
    }
    return status;
}

int DrvRecoveryCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives | cpneeds::kConfig, s)) {
        return failure;
    }
    const bool show = parsed->getTokenId() == TOKEN_SHOW;
    const bool start = parsed->getTokenId() == TOKEN_START;
    if (!show && !drvops::supported(s.ctrl, &CtrlDataManager::isNVMeRecoverySupported)) {
        return handleOutput(-1, message(CLI_CTRL_DRIVE_RECOVERY_NOT_SUPPORTED));
    }
    QK8_BITMAP* bitmap = nullptr;
    if (const int status = s.drives->getUnusableDriveList(&bitmap)) {
        qk8FreeRecord(bitmap);
        return handleOutput(status, message(CLI_STAT_DRV_UNUSABLE_DRIVES_GET_FAILED));
    }
    // The facade sizes the record for every bit it claims.
    std::vector<int> ids =
        bitmap != nullptr ? unusableDriveIds(bitmap, qk8BitmapBytes(bitmap->numberOfValidBits)) : std::vector<int>();
    qk8FreeRecord(bitmap);
    if (ids.empty()) {
        return handleOutput(0, message(CLI_STAT_DRV_NO_UNUSABLE_DRIVES));
    }
    int overall = 0;
    if (show) {
        if (auto ended = drvops::refresh(*this, s, "UnusableDrive", true)) {
            return *ended;
        }
        PdList* drives = s.config->getPdList();
        if (drives == nullptr) {
            return handleOutput(-1, message(CLI_STAT_DRV_NO_UNUSABLE_DRIVES));
        }
        json::Object details;
        overall = showUnusableDriveDetails(ids.data(), static_cast<int>(ids.size()), drives, details);
        if (!details.Empty()) {
            objObj["Unusable Drives"] = std::move(details);
        }
        return handleOutput(overall, "");
    }
    if (start && s.options->count(TOKEN_FORCE) == 0) {
        return handleOutput(-1, message(CLI_CTRL_DRIVE_RECOVER_FORCE_OPTION_NEEDED));
    }
    ArrayList<PhysicalDevice*> list(4);
    // A drive named but not there is a failure of the command.
    if (auto ended = drvops::frame(*this, s, list, overall, false)) {
        return *ended;
    }
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        drvops::DriveName d;
        if (!drvops::name(pd, d)) {
            continue;
        }
        bool required = false;
        if (pd->isDriveRecoverRequired(&required) != 0 || !required) {
            drvops::refusalRow(*this, d, message(CLI_STAT_DRV_RECOVERY_NOT_SUPPORTED), overall);
            continue;
        }
        OprStr = message(start ? CLI_STAT_DRV_START_RECOVERY : CLI_STAT_DRV_STOP_RECOVERY);
        drvops::resultRow(*this, d, start ? pd->startDriveRecovery() : pd->stopDriveRecovery(), overall);
    }
    return handleOutput(overall, "");
}
