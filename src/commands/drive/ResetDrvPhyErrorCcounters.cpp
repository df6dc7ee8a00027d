/*
 * Resets phy error counters drive by drive after resolving the selection once. Each drive's
 * interface is checked before the reset is sent, and a refused or failed reset gets its own row
 * and raises the overall status while the loop goes on. That status goes to handleOutput together
 * with the collected rows.
 */
#include "commands/drive/ResetDrvPhyErrorCcounters.h"

#include <cstdio>
#include <string>
#include <utility>

#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Drive.h"

namespace {

// Any failure of this command, and the selection's status for drives it named but
// could not find.
constexpr int kFailed = 255;

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

}  // namespace

int ResetDrvPhyErrorCcounters::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kDrives, s)) {
        return failure;
    }
    ArrayList<PhysicalDevice*> list(4);
    json::Array selection;
    int retCode = s.drives->extractDriveList(s.controller, s.cmd, &list, selection, false);
    if (retCode != 0 || list.getCount() == 0) {
        // The code is turned into a row only when the selection wrote none of its own. kFailed is
        // left out because it stands for drives not found, not for a code to look up.
        if (retCode != 0 && selection.Empty() && retCode != kFailed) {
            std::string text, type;
            getfwerrordescription(retCode, text, type);
            if (text.empty()) {
                text = message(CLI_STAT_DRV_NOT_FND);
                type = "CLI";
            }
            json::Object row;
            formOpStat(retCode, "PhysicalDrive", text, row, type, "", 0xFFFF);
            arrStat.Insert(std::move(row));
        }
        return handleOutput(-1, message(CLI_STAT_DRV_NOT_FND));
    }
    int overallStat = 0;
    // A partly matched selection still goes on: its rows open the status table, and the command
    // ends with kFailed even if every reset that follows succeeds.
    if (!selection.Empty()) {
        arrStat = selection;
        overallStat = kFailed;
    }
    KeyValueAdapter& o = *s.options;
    if (o(TOKEN_PHY_ERROR_COUNTERS) == 0) {
        return handleOutput(kFailed, message(CLI_STAT_DRV_RESET_PHY_ERR_NOT_SUPP));
    }
    OprStr = message(CLI_STAT_DRV_RESET_PHY_ERR);
    for (U16 i = 0; i < list.getCount(); ++i) {
        PhysicalDevice* pd = list.get(i);
        U16 encl = 0, slot = 0, pid = 0;
        U8 iface = QK8_PD_INTERFACE_TYPE_UNKNOWN;
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0 || pd->getDeviceId(&pid) != 0 ||
            pd->getDeviceInterface(&iface) != 0) {
            continue;
        }
        char drvStr[64];
        snprintf(drvStr, sizeof drvStr, "%d:%d", encl, slot);
        char opStat[512] = {};
        std::string type;
        if (iface != QK8_PD_INTERFACE_TYPE_SAS && iface != QK8_PD_INTERFACE_TYPE_SATA) {
            snprintf(opStat, sizeof opStat, "Reset Phy error counters is not supported for the device");
            buildDrvCmdStatus(drvStr, pid, opStat, "CLI", -1);
            overallStat = kFailed;
            continue;
        }
        retCode = pd->resetDrvErrCounters();
        // Called on success as well, because the text and type it leaves are what the success row
        // shows.
        getFWErrorMsg(static_cast<U32>(retCode), opStat, type);
        if (retCode != 0) {
            // The lookup can leave the text empty; the fixed text keeps the failure row from going
            // out blank.
            if (opStat[0] == '\0') {
                snprintf(opStat, sizeof opStat, "Failed to reset drive phy error counters");
            }
            buildDrvCmdStatus(drvStr, pid, opStat, type, retCode);
            overallStat = kFailed;
            continue;
        }
        OprStr = "Reset Drive Phyerrorcounters";
        buildDrvCmdStatus(drvStr, pid, opStat, type, 0);
        SplFlag = true;
    }
    return handleOutput(overallStat, "");
}
