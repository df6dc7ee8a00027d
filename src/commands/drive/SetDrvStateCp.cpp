/*
 * Changes the state of the selected drives in three stages. The selection is resolved, then
 * controller-wide capabilities are checked so that an unsupported request stops before a drive is
 * touched, then each drive gets its request. At most one state word from kStateWords applies to
 * the whole run, while the firmware state and unit status it leads to are worked out per drive
 * from the drive's current state. A failing drive does not stop the others; its status becomes the
 * overall one.
 */
#include "commands/drive/SetDrvStateCp.h"

#include <cstdio>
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

// Stands for no target state. setState receives the target as a U8, so this value would go out as
// 0xFF.
constexpr U16 kNoState = 0xFFFF;

// The firmware state a state word asks for.
enum class FwState : U8 {
    kOwn,           // the drive's own: only its allocation units change
    kConfigured,    // RAID configured
    kUnconfigured,  // unconfigured
    kHostMode,      // the host mode the controller has room for (advanced first), else none
};

// The allocation-unit status a word asks for; it goes out only when the drive is
// already in the wanted firmware state (else 0).
constexpr U8 kOwnUnitStatus = 0xFF;  // the drive's own

enum class Guard : U8 {
    kNone,
    kHostDrive,  // a host drive holding an operating system changes only with force
};

// One state word: what it asks of the firmware and the operation name of its rows. The
// first word present wins, in this order.
struct StateWord {
    U16 token;
    FwState state;
    // kOwnUnitStatus here means that the status just read from the drive is sent back unchanged.
    U8 unitStatus;
    // A message id, not text; process looks it up to title the rows.
    int message;
    Guard guard;
};

// The order is the priority. With both online and bad given, online is used and the host drive
// guard of bad is never consulted.
constexpr StateWord kStateWords[] = {
    {TOKEN_ONLINE, FwState::kConfigured, QK8_PD_AU_STATUS_RAID_ONLINE, CLI_STAT_DRV_ONLINE, Guard::kNone},
    {TOKEN_OFFLINE, FwState::kConfigured, QK8_PD_AU_STATUS_RAID_OFFLINE, CLI_STAT_DRV_OFFLINE, Guard::kNone},
    {TOKEN_FAILED, FwState::kConfigured, QK8_PD_AU_STATUS_RAID_FAILED, CLI_STAT_DRV_FAILED, Guard::kNone},
    {TOKEN_GOOD, FwState::kOwn, QK8_PD_AU_STATUS_GOOD, CLI_STAT_DRV_GOOD, Guard::kNone},
    {TOKEN_BAD, FwState::kOwn, QK8_PD_AU_STATUS_BAD, CLI_STAT_DRV_BAD, Guard::kHostDrive},
    {TOKEN_JBOD, FwState::kHostMode, kOwnUnitStatus, CLI_STAT_DRV_JBOD, Guard::kNone},
    {TOKEN_UCONF, FwState::kUnconfigured, kOwnUnitStatus, CLI_STAT_DRV_UCONF, Guard::kHostDrive},
};

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

// A capability check that must succeed and answer true.
template <class Check>
bool supported(CtrlDataManager* ctrl, Check check)
{
    // Starting from false makes a call that succeeds without writing an answer count as
    // unsupported.
    bool yes = false;
    return (ctrl->*check)(&yes) == 0 && yes;
}

}  // namespace

int SetDrvStateCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives, s)) {
        return failure;
    }
    CtrlDataManager* ctrl = s.ctrl;
    ArrayList<PhysicalDevice*> list(4);
    json::Array rows;
    int selected = s.drives->extractDriveList(s.controller, s.cmd, &list, rows, false);
    // Taken over before the failure test, so that these rows are shown whether or not other drives
    // were found.
    if (!rows.Empty()) {
        arrStat = rows;
    }
    if (selected != 0 || list.getCount() == 0) {
        // A row is built from the code only when the selection wrote none itself; -1 is not looked
        // up as a firmware status.
        if (selected != 0 && selected != -1 && rows.Empty()) {
            std::string text, type;
            getfwerrordescription(selected, text, type);
            json::Object row;
            formOpStat(selected, "PhysicalDrive", text, row, type, "", 0xFFFF);
            arrStat.Insert(std::move(row));
        }
        return handleOutput(-1, message(CLI_STAT_DRV_NOT_FND));
    }
    KeyValueAdapter& o = *s.options;
    const bool force = o(TOKEN_FORCE) > 0;
    // Rows present by now report trouble with the selection, so the command starts out failed even
    // if every drive found is changed.
    int overall = arrStat.Empty() ? 0 : -1;
    // Capabilities that do not depend on the drive are asked before any request.
    if (o(TOKEN_ONLINE) && force && !supported(ctrl, &CtrlDataManager::isForceOnlineSupported)) {
        return handleOutput(-1, message(CLI_DRV_STAT_FORCE_ONLINE_NOT_SUPPORTED));
    }
    // The negated words repeat the priority of kStateWords, so only the winning word has its
    // capability checked. With offline and failed both given, only isMakeOfflineSupported is
    // asked. A change in the table's order must be carried over to these tests.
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
    // Asked only when the plain security branch of the loop will run, since that loop tries
    // missing and jbod first.
    if (!o(TOKEN_MISSING) && !o(TOKEN_JBOD) && o(TOKEN_SECURITY) &&
        !supported(ctrl, &CtrlDataManager::isSecurityEnabled)) {
        return handleOutput(-1, message(CLI_STAT_SECURITY_NOT_ENABLED));
    }
    // Stays null when none of the table's words was given, as with security or the SMART state
    // alone; the loop then skips the whole target calculation.
    const StateWord* word = nullptr;
    for (const StateWord& w : kStateWords) {
        if (o(w.token)) {
            word = &w;
            break;
        }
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
        if (word != nullptr) {
            // The lookup is spent only on drives in one of the two host states, and force bypasses
            // it. A positive answer skips this drive alone; the rest of the list is still handled.
            if (word->guard == Guard::kHostDrive && !force &&
                (state == QK8_PD_STATE_HOST || state == QK8_PD_STATE_ADV_HOST)) {
                U8 exposed = 0;
                if (ctrl->isOSDriveOrLD(pid, &exposed, 3)) {
                    if (exposed == 1 || exposed == 2) {
                        std::string text =
                            message(exposed == 1 ? CLI_STAT_DRV_HAS_OS : CLI_STAT_DRV_HAS_OS_PARTITION_COULD_NOT_READ);
                        buildDrvCmdStatus(place, pid, text.data(), "CLI", -1);
                    }
                    overall = -1;
                    continue;
                }
            }
            switch (word->state) {
            case FwState::kOwn:
                // With the target equal to the current state, the comparison after the switch
                // holds, so the unit status of good or bad does go out.
                wanted = state;
                break;
            case FwState::kConfigured:
                wanted = QK8_PD_STATE_RAID_CONFIGURED;
                break;
            case FwState::kUnconfigured:
                wanted = QK8_PD_STATE_UNCONFIGURED;
                break;
            case FwState::kHostMode: {
                U16 hostMax = 0, advancedMax = 0;
                if (ctrl->getMaxHostPDs(&hostMax) != 0 || ctrl->getMaxAdvHostPDs(&advancedMax) != 0) {
                    overall = -1;
                    // Inside the switch this continues the drive loop, so the drive gets no
                    // request.
                    continue;
                }
                // Limits of 0 advanced and 16 host drives give QK8_PD_STATE_HOST; any nonzero
                // advanced limit wins over the host limit, and two zeros give kNoState.
                wanted = advancedMax != 0 ? U16(QK8_PD_STATE_ADV_HOST)
                         : hostMax != 0   ? U16(QK8_PD_STATE_HOST)
                                          : kNoState;
                break;
            }
            }
            // Offline on a drive that is already RAID configured sends the offline unit status; on
            // an unconfigured drive it sends the new state with unit status 0. Jbod on a drive
            // already in the wanted host mode sends back the drive's own status.
            if (state == wanted) {
                wantedAu = word->unitStatus == kOwnUnitStatus ? auStatus : word->unitStatus;
            }
            OprStr = message(word->message);
        }
        const U8 forceByte = force ? 1 : 0;
        const U8 noAutoAssign = o(TOKEN_NOAUTOASSIGN) ? 1 : 0;
        int status = 0;
        // A failure after a step the drive kept says so before its reason.
        std::string kept;
        // The first option present decides the request. Missing given along with offline sends
        // markMissing alone, and the target worked out above is not used.
        if (o(TOKEN_MISSING)) {
            status = pd->markMissing();
            OprStr = "Set Drive Missing";
        } else if (o(TOKEN_JBOD)) {
            // Securing comes before the state change; if it fails, status stays nonzero and the
            // host state is not requested.
            if (o(TOKEN_SECURITY)) {
                OprStr = message(CLI_STAT_DRV_SET_SECURITY);
                status = pd->setUGoodSecure(o(TOKEN_CRYPTOERASE) ? 1 : 0);
            }
            if (status == 0) {
                status = pd->setState(static_cast<U8>(wanted), wantedAu, forceByte, noAutoAssign);
                // The drive stays secured: what failed is the host drive it was to become.
                if (status != 0 && o(TOKEN_SECURITY)) {
                    // OprStr still holds the security title here, so it has to be read before the
                    // next line replaces it. The row then reads as security succeeded, jbod
                    // failed, and the firmware's reason.
                    kept = OprStr + " Succeeded. ";
                    OprStr = message(CLI_STAT_DRV_JBOD);
                    kept += OprStr + " Failed. ";
                }
            }
        } else if (o(TOKEN_SECURITY)) {
            status = pd->setJBODSecure();
            OprStr = message(CLI_STAT_DRV_SET_SECURITY);
        } else if (o(TOKEN_SMART_STATE)) {
            U8 iface = 0;
            pd->getDeviceInterface(&iface);
            if (iface != QK8_PD_INTERFACE_TYPE_SAS && iface != QK8_PD_INTERFACE_TYPE_SATA) {
                overall = -1;
                std::string text = message(CLI_STAT_DRV_SET_SMART_STATE_NOT_SUPPORTED);
                buildDrvCmdStatus(place, pid, text.data(), "CLI", -1);
                continue;
            }
            OprStr = message(CLI_STAT_DRV_SET_SMART_STATE);
            // Any value other than the on token asks for SMART to be switched off.
            status = pd->setSmartEnabled(static_cast<U32>(*o(TOKEN_SMART_STATE, 0)) == TOKEN_ON);
        } else {
            status = pd->setState(static_cast<U8>(wanted), wantedAu, forceByte, noAutoAssign);
        }
        if (status != 0) {
            // The last failing status wins, and a later success does not clear it.
            overall = status;
            char text[512] = {};
            std::string type;
            getFWErrorMsg(static_cast<U32>(status), text, type);
            // kept is empty unless a jbod request failed after its security step, so other
            // failures show the firmware text alone.
            std::string shown = kept + text;
            buildDrvCmdStatus(place, pid, shown.data(), type, status);
        } else {
            char dash[] = "-";
            buildDrvCmdStatus(place, pid, dash, "-", 0);
        }
    }
    return handleOutput(overall, "");
}
