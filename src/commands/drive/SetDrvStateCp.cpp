#include "commands/drive/SetDrvStateCp.h"

#include <cstring>
#include <string>
#include <utility>

#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Drive.h"

namespace {

constexpr U16 kNoState = 0xFFFF;
constexpr U16 kUnconfigured = QK8_PD_STATE_UNCONFIGURED, kConfigured = QK8_PD_STATE_RAID_CONFIGURED,
              kHost = QK8_PD_STATE_HOST, kAdvancedHost = QK8_PD_STATE_ADV_HOST;
constexpr U8 kAuGood = QK8_PD_AU_STATUS_GOOD, kAuBad = QK8_PD_AU_STATUS_BAD, kAuOffline = QK8_PD_AU_STATUS_RAID_OFFLINE,
             kAuFailed = QK8_PD_AU_STATUS_RAID_FAILED, kAuOnline = QK8_PD_AU_STATUS_RAID_ONLINE;
constexpr U8 kIfaceSas = 1, kIfaceSata = 2;
constexpr U8 kSasSmartPage = 0x1C;
constexpr U8 kSmartOnFlag = 0x10, kSmartOffFlag = 0x08;
constexpr U8 kAtaSmartEnable = 0xD8, kAtaSmartDisable = 0xD9;
constexpr int kAtaPassthroughDone = 69;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

U16 word(const U8* buffer, int index)
{
    return static_cast<U16>(buffer[2 * index] | (buffer[2 * index + 1] << 8));
}

// A capability check that must succeed and answer true.
template <class Check>
bool supported(CtrlDataManager* ctrl, Check check)
{
    bool yes = false;
    return (ctrl->*check)(&yes) == 0 && yes;
}

}  // namespace

SetDrvStateCp* SetDrvStateCp::create(unsigned short controllerType)
{
    static ArrayList<unsigned short> supportedCtlTypeList(4);
    return cpAcceptsControllerType(supportedCtlTypeList, kCpTypes, controllerType) ? new SetDrvStateCp() : nullptr;
}

ArrayList<unsigned short>* SetDrvStateCp::getSupportedTokenId()
{
    return cpSupportedTokenIds(kCpId);
}

int SetDrvStateCp::process(CpController* cpController, ParsedObject* parsed)
{
    auto* cmd = dynamic_cast<CmdObject*>(parsed);
    if (cmd == nullptr) {
        return handleOutput(-1, "");
    }
    Controller* controller = cpController ? cpController->getController() : nullptr;
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controller);
    DriveDataManager* drives = DriveDataManager::getInstance(controller);
    if (ctrl == nullptr || drives == nullptr) {
        return -1;
    }
    ArrayList<PhysicalDevice*> list(4);
    json::Array rows;
    int selected = drives->extractDriveList(controller, cmd, &list, rows, false);
    if (!rows.Empty()) {
        arrStat = rows;
    }
    if (selected != 0 || list.getCount() == 0) {
        if (selected != 0 && selected != -1 && rows.Empty()) {
            std::string text, type;
            getfwerrordescription(selected, text, type);
            json::Object row;
            formOpStat(selected, "PhysicalDrive", text, row, type, "", 0xFFFF);
            arrStat.Insert(std::move(row));
        }
        return handleOutput(-1, message(CLI_STAT_DRV_NOT_FND));
    }
    KeyValueAdapter o(*cmd->getAttributeList());
    const bool force = o(TOKEN_FORCE) > 0;
    int overall = arrStat.Empty() ? 0 : -1;
    // Capabilities that do not depend on the drive are asked before any request.
    if (o(TOKEN_ONLINE) && force && !supported(ctrl, &CtrlDataManager::isForceOnlineSupported)) {
        return handleOutput(-1, message(CLI_DRV_STAT_FORCE_ONLINE_NOT_SUPPORTED));
    }
    if (!o(TOKEN_ONLINE) && o(TOKEN_OFFLINE) && !supported(ctrl, &CtrlDataManager::isMakeOfflineSupported)) {
        return handleOutput(-1, message(CLI_DRV_STAT_OFFLINE_NOT_SUPPORTED));
    }
    if (!o(TOKEN_ONLINE) && !o(TOKEN_OFFLINE) && o(TOKEN_FAILED) &&
        !supported(ctrl, &CtrlDataManager::isMakeFailedSupported)) {
        return handleOutput(-1, message(CLI_DRV_STAT_FAILED_NOT_SUPPORTED));
    }
    if (o(TOKEN_MISSING) && !supported(ctrl, &CtrlDataManager::isMarkMissingSupported)) {
        return handleOutput(-1, message(CLI_STAT_DRV_MARK_MISSING_UNSUPPORTED));
    }
    if (!o(TOKEN_MISSING) && !o(TOKEN_JBOD) && o(TOKEN_SECURITY) &&
        !supported(ctrl, &CtrlDataManager::isSecurityEnabled)) {
        return handleOutput(-1, message(CLI_STAT_SECURITY_NOT_ENABLED));
    }
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        U16 encl = 0, slot = 0, state = 0, pid = 0;
        std::string auText;
        U8 auStatus = 0;
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0 || pd->getFwState(&state) != 0 ||
            pd->getDeviceId(&pid) != 0 || pd->getShortLUNStatus(&auText, &auStatus) != 0) {
            // Nothing was done for this drive: the command cannot report success.
            overall = -1;
            continue;
        }
        char place[32];
        snprintf(place, sizeof place, "%d:%d", encl, slot);
        U16 wanted = kNoState;
        U8 wantedAu = 0;
        auto hostGuard = [&]() {
            if (force || (state != kHost && state != kAdvancedHost)) {
                return false;
            }
            U8 exposed = 0;
            if (!ctrl->isOSDriveOrLD(pid, &exposed, 3)) {
                return false;
            }
            if (exposed == 1 || exposed == 2) {
                std::string text =
                    message(exposed == 1 ? CLI_STAT_DRV_HAS_OS : CLI_STAT_DRV_HAS_OS_PARTITION_COULD_NOT_READ);
                buildDrvCmdStatus(place, pid, text.data(), "CLI", -1);
            }
            overall = -1;
            return true;
        };
        if (o(TOKEN_ONLINE)) {
            wanted = kConfigured;
            wantedAu = state == kConfigured ? kAuOnline : 0;
            OprStr = message(CLI_STAT_DRV_ONLINE);
        } else if (o(TOKEN_OFFLINE)) {
            wanted = kConfigured;
            wantedAu = state == kConfigured ? kAuOffline : 0;
            OprStr = message(CLI_STAT_DRV_OFFLINE);
        } else if (o(TOKEN_FAILED)) {
            wanted = kConfigured;
            wantedAu = state == kConfigured ? kAuFailed : 0;
            OprStr = message(CLI_STAT_DRV_FAILED);
        } else if (o(TOKEN_GOOD)) {
            wanted = state;
            wantedAu = kAuGood;
            OprStr = message(CLI_STAT_DRV_GOOD);
        } else if (o(TOKEN_BAD)) {
            if (hostGuard()) {
                continue;
            }
            wanted = state;
            wantedAu = kAuBad;
            OprStr = message(CLI_STAT_DRV_BAD);
        } else if (o(TOKEN_JBOD)) {
            U16 hostMax = 0, advancedMax = 0;
            if (ctrl->getMaxHostPDs(&hostMax) != 0 || ctrl->getMaxAdvHostPDs(&advancedMax) != 0) {
                overall = -1;
                continue;
            }
            wanted = advancedMax != 0 ? kAdvancedHost : hostMax != 0 ? kHost : kNoState;
            wantedAu = state == wanted ? auStatus : 0;
            OprStr = message(CLI_STAT_DRV_JBOD);
        } else if (o(TOKEN_UCONF)) {
            if (hostGuard()) {
                continue;
            }
            wanted = kUnconfigured;
            wantedAu = state == kUnconfigured ? auStatus : 0;
            OprStr = message(CLI_STAT_DRV_UCONF);
        }
        const U8 forceByte = force ? 1 : 0;
        const U8 noAutoAssign = o(TOKEN_NOAUTOASSIGN) ? 1 : 0;
        int status = 0;
        if (o(TOKEN_MISSING)) {
            status = pd->markMissing();
            OprStr = "Set Drive Missing";
        } else if (o(TOKEN_JBOD)) {
            if (o(TOKEN_SECURITY)) {
                OprStr = message(CLI_STAT_DRV_SET_SECURITY);
                status = pd->setUGoodSecure(o(TOKEN_CRYPTOERASE) ? 1 : 0);
            }
            if (status == 0) {
                status = pd->setState(static_cast<U8>(wanted), wantedAu, forceByte, noAutoAssign);
            }
        } else if (o(TOKEN_SECURITY)) {
            status = pd->setJBODSecure();
            OprStr = message(CLI_STAT_DRV_SET_SECURITY);
        } else if (o(TOKEN_SMART_STATE)) {
            const bool on = static_cast<U32>(*o(TOKEN_SMART_STATE, 0)) == TOKEN_ON;
            U8 iface = 0;
            pd->getDeviceInterface(&iface);
            if (iface != kIfaceSas && iface != kIfaceSata) {
                overall = -1;
                std::string text = message(CLI_STAT_DRV_SET_SMART_STATE_NOT_SUPPORTED);
                buildDrvCmdStatus(place, pid, text.data(), "CLI", -1);
                continue;
            }
            U8 buffer[520] = {};
            OprStr = message(CLI_STAT_DRV_SET_SMART_STATE);
            if (iface == kIfaceSas) {
                status = pd->getSmartDataInfo(buffer, kSasSmartPage);
                if (status == 0) {
                    const U8 header[5] = {0x00, 0x00, 0x00, 0x08, 0x11};
                    memcpy(buffer, header, sizeof header);
                    const U8 flag = on ? kSmartOnFlag : kSmartOffFlag;
                    if (buffer[14] != flag) {
                        buffer[14] = flag;
                        status = pd->setSmartState(buffer, 0);
                    }
                }
            } else {
                status = pd->getSmartDataInfo(buffer, 0);
                if (status == 0) {
                    const bool enabled = (word(buffer, 83) >> 14) == 1 && (word(buffer, 82) & 1) &&
                                         (word(buffer, 87) >> 14) == 1 && (word(buffer, 85) & 1);
                    if (on != enabled) {
                        status = pd->setSmartState(buffer, on ? kAtaSmartEnable : kAtaSmartDisable);
                    }
                }
                if (status == kAtaPassthroughDone) {
                    status = 0;
                }
            }
        } else {
            status = pd->setState(static_cast<U8>(wanted), wantedAu, forceByte, noAutoAssign);
        }
        if (status != 0) {
            overall = status;
            char text[512] = {};
            std::string type;
            getFWErrorMsg(static_cast<U32>(status), text, type);
            buildDrvCmdStatus(place, pid, text, type, status);
        } else {
            char dash[] = "-";
            buildDrvCmdStatus(place, pid, dash, "-", 0);
        }
    }
    return handleOutput(overall, "");
}
