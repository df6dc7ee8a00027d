// Property cases of interfaces, enclosures, spares and drive polling with steps of
// their own.
#include "commands/controller/CtrlPropInterfaces.h"

#include <cstdio>
#include <utility>

#include "commands/controller/CtrlPropCommon.h"
#include "commands/controller/CtrlShowRows.h"
#include "commands/controller/SwCtPrCp.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// A failure row that shows the whole status, not only its low byte.
void wholeStatusFailure(CtrlPropWalk& walk, int status, const std::string& key)
{
    std::string message;
    std::string errType = walk.cp.errTypeStr;
    walk.cp.getfwerrordescription(status, message, errType);
    json::Object row;
    ctrlrows::propertyStatus(status, key, message, row, errType);
    row["ErrCd"] = rows::errorNumber(status);
    walk.err.Insert(std::move(row));
    walk.failed = true;
}

// A flag row of a case that shows several: "On" for 1 under `key`; a failure under
// `failureKey` (the whole status when `wholeStatus`); when the firmware does not
// report the flag, the Unavailable row under `unavailableKey`, or no row for null.
void flagRow(CtrlPropWalk& walk, CtrlPropGetter<U32> get, const std::string& key, const std::string& failureKey,
             const char* unavailableKey, bool wholeStatus = false)
{
    U32 value = 0;
    bool isPopulated = false;
    bool isModifiable = false;
    const int status = (walk.ctrl.*get)(&value, &isPopulated, &isModifiable);
    if (status != 0 && wholeStatus) {
        wholeStatusFailure(walk, status, failureKey);
    } else if (status != 0) {
        walk.failure(status, failureKey);
    } else if (isPopulated) {
        ctrlPropOnWhenOne(walk, key, value);
    } else if (unavailableKey != nullptr) {
        walk.unavailable(unavailableKey);
    }
}

void sesAssociationText(CtrlPropWalk& walk, const std::string& key, U8 value)
{
    walk.text(key, value == 1 ? "LUN" : "TargetPort");
}

}  // namespace

void ctrlPropPciInformation(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    const int status = walk.ctrl.getPCIInformation(&walk.ok);
    if (status == 0) {
        return;
    }
    walk.failure(status, row.key);
    // Without a library text the case speaks; the text is also the command's
    // description for the rest of the command.
    json::Object& failed = walk.err[walk.err.Size() - 1];
    const json::String& text = failed["ErrMsg"];
    if (text.Value().empty()) {
        failed["ErrMsg"] = json::String("Failed to get PCI Information.");
    }
    const json::String& shown = failed["ErrMsg"];
    walk.description = shown.Value();
}

void ctrlPropVpdInformation(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    json::Object section;
    std::string displayMessage;
    const int status = walk.ctrl.getVpdInfo(section, displayMessage);
    if (status == 0) {
        walk.cp.objObj[row.key] = std::move(section);
    } else if (status == -1) {
        // Not programmed: the data manager's own text.
        json::Object failed;
        ctrlrows::propertyStatus(-1, row.key, displayMessage, failed, "-");
        walk.err.Insert(failed);
        walk.failed = true;
    } else {
        wholeStatusFailure(walk, status, row.key);
    }
}

void ctrlPropExpansionRate(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    char key[64] = {};
    snprintf(key, sizeof key, row.key, isOEMkl ? rows::words()->STR_RECON_OBJ : "OCE");
    ctrlPropRow<U8, &CtrlDataManager::getOCERate, ctrlPropNumber<U8>>(walk, key);
}

void ctrlPropSesVpdAssociation(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // A failed read of the controller information is that failure, not a missing
    // capability.
    bool supported = false;
    const int status = walk.ctrl.isSesMultipathConfigSupported(&supported);
    if (status != 0) {
        walk.failure(status, row.key);
    } else if (!supported) {
        walk.unsupported(row.key, CLI_CTRL_SES_MULTIPTH_NOT_SUPPORTED);
    } else {
        ctrlPropRow<U8, &CtrlDataManager::getSesMultiPathConfig, sesAssociationText>(walk, row.key);
    }
}

void ctrlPropReplaceDrive(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    U32 copyBack = 0;
    bool isPopulated = false;
    bool isModifiable = false;
    const int status = walk.ctrl.getCopyBackState(&copyBack, &isPopulated, &isModifiable);
    if (status != 0) {
        walk.failure(status, row.key);
        return;
    }
    if (!isPopulated) {
        walk.unavailable(row.key);
        return;
    }
    const bool on = copyBack == 1;
    walk.text(row.key, on ? "On" : "Off");
    // With copy-back off the variants are unavailable under the case's key, and the
    // HDD variant is shown whatever the drive support.
    constexpr const char* kSsd = "SSD SMARTer Enabled";
    constexpr const char* kHdd = "HDD SMARTer Enabled";
    flagRow(walk, &CtrlDataManager::getSSDSMARTCopyBackState, kSsd, row.key, on ? kSsd : row.key);
    if (!on || walk.ctrl.isCtrlSupportsHDD()) {
        flagRow(walk, &CtrlDataManager::getSMARTCopyBackState, kHdd, row.key, on ? kHdd : row.key, true);
    }
}

void ctrlPropEmergencySpares(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    // A failed read of the controller information leaves the flag: no support.
    bool supported = false;
    walk.ctrl.isSupportEmergencySpares(&supported);
    if (!supported) {
        walk.unsupported(row.key, CLI_CTRL_EMER_SPARE_NOT_SUPPORTED);
        return;
    }
    ctrlPropRow<U8, &CtrlDataManager::getUseGlobalSparesForEmergency, ctrlPropOnWhenSet<U8>>(walk, "Emergency GHS");
    ctrlPropRow<U8, &CtrlDataManager::getUseUnconfGoodForEmergency, ctrlPropOnWhenSet<U8>>(walk, "Emergency UG");
}

void ctrlPropOobMode(CtrlPropWalk& walk, const CtrlPropCase&)
{
    if (walk.ctrl.processShowOOBMode(walk.ok, walk.err) != 0) {
        walk.failed = true;
    }
}

void ctrlPropDriveTemperaturePoll(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    const std::string key = ctrlPropKey(row);
    ctrlPropRow<U32, &CtrlDataManager::getPdTempPoll, ctrlPropOnWhenOne<U32>>(walk, key);
    // The RAID and JBOD rows are left out when not reported.
    const std::string raid = key + " - RAID";
    const std::string jbod = key + " - " + rows::words()->STR_JBOD_OBJ;
    flagRow(walk, &CtrlDataManager::getPdTempPollOnRAIDDrive, raid, raid, nullptr);
    flagRow(walk, &CtrlDataManager::getPdTempPollOnJBODDrive, jbod, jbod, nullptr);
}

void ctrlPropSmartPoll(CtrlPropWalk& walk, const CtrlPropCase& row)
{
    ctrlPropRow<U8, &CtrlDataManager::getSmartPollOnRAIDDrive, ctrlPropOnWhenOne<U8>>(walk, ctrlPropKey(row));
    ctrlPropRow<U8, &CtrlDataManager::getSmartPollOnJBODDrive, ctrlPropOnWhenOne<U8>>(
        walk, rows::words()->getCliMessage(CLI_CTRL_SMART_POLL_JBOD));
}
