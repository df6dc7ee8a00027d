/*
 * Gives the drive commands their common steps: refresh the configuration, select the drives, name
 * them and write their rows. Steps that can end a command answer an optional status: a value means
 * the ending has already been written and the caller must return it, an empty one means go on.
 * Rows gather in the command object passed as `out`, while `overall` carries the status it will
 * end with.
 */
#include "commands/drive/DrvOpsFrame.h"

#include <cstdio>
#include <utility>

#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"

namespace drvops {

namespace {
// Status of a failure found here and not reported by the firmware; select asks for no firmware
// text when it sees it.
constexpr int kSelfDetected = 255;
}  // namespace

std::string message(int id)
{
    return Resource::getInstance()->getCliMessage(id);
}

// `out` is filled only after all three reads have succeeded, so a false answer leaves it as it
// was.
bool name(PhysicalDevice* pd, DriveName& out)
{
    U16 encl = 0, slot = 0, pid = 0;
    if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0 || pd->getDeviceId(&pid) != 0) {
        return false;
    }
    snprintf(out.text, sizeof out.text, "%d:%d", encl, slot);
    out.pid = pid;
    return true;
}

void nameUnchecked(PhysicalDevice* pd, DriveName& out)
{
    U16 encl = 0xFFFF, slot = 0xFFFF, pid = 0xFFFF;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    pd->getDeviceId(&pid);
    snprintf(out.text, sizeof out.text, "%d:%d", encl, slot);
    out.pid = pid;
}

void propertyRow(CLIHelper& out, int status, const std::string& prop, int fallback)
{
    std::string text, type;
    out.getfwerrordescription(status, text, type);
    if (text.empty() && fallback != 0) {
        text = message(fallback);
        type = "CLI";
    }
    json::Object row;
    out.formOpStat(status, prop, text, row, type, "", 0xFFFF);
    out.arrStat.Insert(std::move(row));
}

std::optional<int> refresh(CLIHelper& out, const CpStart& s, const std::string& prop, bool all)
{
    // `all` swaps two of the flags, so exactly one of them is set.
    const int status = s.config->updateConfig(s.controller, false, !all, all, false, false);
    if (status == 0) {
        return std::nullopt;
    }
    propertyRow(out, status, prop, 0);
    // The command ends with -1; the refresh's own status appears only in the row above.
    return out.handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIGURATION));
}

std::optional<int> select(CLIHelper& out, const CpStart& s, ArrayList<PhysicalDevice*>& list, bool& named,
                          const SelectionEnd& end)
{
    json::Array rows;
    const int status = s.drives->extractDriveList(s.controller, s.cmd, &list, rows, false);
    // Rows without a drive behind them stand for drives that were named but are not there.
    named = !rows.Empty();
    if (status != 0 || list.getCount() == 0) {
        if (named && end.showRows) {
            out.arrStat = rows;
        }
        // Rows already explain the failure, and 255 has no response text to fetch, so neither gets
        // a property row.
        if (status != 0 && status != kSelfDetected && !named) {
            propertyRow(out, status, end.prop, end.fallback);
        }
        return out.handleOutput(-1, message(CLI_STAT_DRV_NOT_FND));
    }
    if (named) {
        out.arrStat = rows;
    }
    return std::nullopt;
}

std::optional<int> frame(CLIHelper& out, const CpStart& s, ArrayList<PhysicalDevice*>& list, int& overall,
                         bool refreshFirst)
{
    if (refreshFirst) {
        // The test asks whether there is a value, not whether it is non-zero: an ending with
        // status 0 would also return here.
        if (auto ended = refresh(out, s, "PhysicalDrive", false)) {
            return ended;
        }
    }
    bool named = false;
    SelectionEnd end;
    end.fallback = CLI_STAT_DRV_NOT_FND;
    if (auto ended = select(out, s, list, named, end)) {
        return ended;
    }
    overall = named ? kSelfDetected : 0;
    return std::nullopt;
}

void resultRow(CLIHelper& out, const DriveName& d, int status, int& overall)
{
    char text[512] = {};
    char* place = const_cast<char*>(d.text);
    if (status != 0) {
        // Only a failure touches `overall`, so the last failing drive decides it and a later
        // success cannot clear it.
        overall = status;
        std::string type;
        out.getFWErrorMsg(static_cast<U32>(status), text, type);
        out.buildDrvCmdStatus(place, d.pid, text, type, status);
        return;
    }
    snprintf(text, sizeof text, "-");
    out.buildDrvCmdStatus(place, d.pid, text, "-", 0);
}

void refusalRow(CLIHelper& out, const DriveName& d, const std::string& text, int& overall)
{
    overall = kSelfDetected;
    // The row builder is given a writable buffer, so the constant text is copied first.
    std::string copy = text;
    out.buildDrvCmdStatus(const_cast<char*>(d.text), d.pid, copy.data(), "CLI", -1);
}

}  // namespace drvops
