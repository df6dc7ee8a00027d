// The controller properties that depart from the common pattern, each as small as
// its difference: a check before it, a value of its own, or rows of its own.
#include "commands/controller/CtrlSetSpecial.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <string_view>

#include "base/StringUtils.h"
#include "commands/controller/StCtPrCp.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/CLIHelper.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// Any row of the token, sub-options included.
const CtrlSetProp& rowOf(U16 token)
{
    // Needed because findCtrlSetProp answers null for sub-options. It matches on the token alone,
    // among rows that are not variants.
    for (const CtrlSetProp& prop : ctrlSetProps()) {
        if (prop.token == token && prop.variant == nullptr) {
            return prop;
        }
    }
    // Keeps the reference valid when no row matches. The three tokens this is called with each
    // have a row, so they do not get here.
    return ctrlSetProps()[0];
}

}  // namespace

// Serves the properties whose follower picks a variant row. For "on" followed by "jbod", the
// follower is "JBOD", its row is found by token and word, and the common pattern runs with that
// row's own label, range and calls. The words allowed are simply the variants in the table, so a
// new type needs a new row and no change here.
void ctrlSetByDriveType(CtrlSetRun& run, const CtrlSetProp& prop)
{
    if (prop.token == TOKEN_SMARTERROR) {
        DEBUG_LOG(3, "StCtPrCp::process - Smart Error");
    } else if (prop.token == TOKEN_SMART_POLL) {
        DEBUG_LOG(3, "StCtPrCp::process - Smart Poll");
    }
    // A missing follower is an empty text and is treated like an unknown word.
    const CtrlSetProp* chosen = run.follower.empty() ? nullptr : findCtrlSetVariant(prop.token, run.follower.c_str());
    if (chosen == nullptr) {
        // No variant was chosen, so the refusal carries the label of the general row.
        run.tokenAttr = ctrlSetLabel(prop);
        run.rejected("Invalid Drive Type");
        return;
    }
    ctrlSetPattern(run, *chosen);
}

void ctrlSetTempPollByType(CtrlSetRun& run, const CtrlSetProp& prop)
{
    // The type is a separate option found by its key, not a follower. RAID is looked for first and
    // wins if both are present.
    const char* type = run.options.count(TOKEN_RAID_STR) > 0 ? "RAID"
                       : run.options.count(TOKEN_JBOD) > 0   ? "JBOD"
                                                             : nullptr;
    if (type == nullptr) {
        // Without a type nothing is sent and no row is added.
        return;
    }
    // The value is read again by key, from the first option with this token. The pointer can be
    // used unchecked because this function runs for an option with that very token, so there is at
    // least one.
    run.value8 = ctrlSetUpper(ctrlSetFirst(run.options, TOKEN_PDTEMPPOLLADV)->getValue());
    // The result is used without a null test: both words chosen above have a variant row for this
    // token. Removing either row from the table would break this line.
    ctrlSetPattern(run, *findCtrlSetVariant(prop.token, type));
}

void ctrlSetOnlineCtrlReset(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    // The controller stores a disable bit, so the value is turned round: "on" gives 0 and
    // everything else gives 1. ctrlSetPattern cannot be used for these rows, since it would send 1
    // for "on".
    const U32 value = run.value8 == "ON" ? 0 : 1;
    const CtrlSetProp* chosen = run.follower.empty() ? nullptr : findCtrlSetVariant(prop.token, run.follower.c_str());
    // A missing or unknown follower ends here without a call or a row.
    if (chosen == nullptr) {
        return;
    }
    if (!run.modifiable(*chosen)) {
        return;
    }
    // Set after the modifiable test, so a refusal there carries the general label, while the
    // success row and firmware errors name the variant.
    run.tokenAttr = ctrlSetLabel(*chosen);
    run.retCode = chosen->set(run.ctrl, value);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    // Turned back for display: a stored 0 is shown as "On".
    run.onOff(value == 0);
}

// The upper limit comes from the controller, which the fixed min and max of a table row cannot
// express. This repeats the steps of the common pattern with that bound in place of the row's
// range.
void ctrlSetSpinupDriveCount(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    if (!run.modifiable(prop)) {
        return;
    }
    U16 maxDrives = 0;
    // The count starts at 0, so if the call does not fill it, the only value accepted is 0.
    run.ctrl.getMaxAllowedPD(&maxDrives);
    // The field holds 8 bits: a larger count would be stored cut.
    const U32 bound = std::min<U32>(maxDrives, 255);
    // With a limit of 240 drives, 241 is refused. With a limit of 1024 the bound is 255, so 256 is
    // refused instead of being cut to 0.
    if (run.value32 > bound) {
        run.retCode = -1;
        char errorBuf[300] = {};
        // The catalogue text serves as a format that receives the bound, so the user sees the
        // limit of this controller.
        snprintf(errorBuf, sizeof errorBuf, rows::words()->getCliMessage(prop.rangeMessage), static_cast<int>(bound));
        run.rejected(errorBuf);
        return;
    }
    run.retCode = prop.set(run.ctrl, run.ivalue8);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    run.number(run.ivalue8);
}

void ctrlSetEmergencySmarter(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    // Starts as false and the status of the call is not looked at, so a call that leaves it
    // untouched is reported as not supported.
    bool supported = false;
    run.ctrl.isSupportEmergencySpares(&supported);
    if (!supported) {
        run.rejectedMessage(CLI_CTRL_EMER_SPARE_NOT_SUPPORTED);
        return;
    }
    ctrlSetPattern(run, prop);
}

// Chooses between two spare kinds. The support test comes first, because the option after this one
// is consumed only when the property is really handled.
void ctrlSetEmergencySpares(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    bool supported = false;
    run.retCode = run.ctrl.isSupportEmergencySpares(&supported);
    if (!supported) {
        // The spare kind is left for the loop, which passes over it.
        run.retCode = -1;
        run.rejectedMessage(CLI_CTRL_EMER_SPARE_NOT_SUPPORTED);
        return;
    }
    // Called to move the loop past the spare kind; the returned text is not used. The kind itself
    // is found by its key just below, where GHS wins if both are present.
    run.takeFollower();
    const char* kind = run.options.count(TOKEN_ENBL_GHSP) > 0 ? "GHS"
                       : run.options.count(TOKEN_ENBL_UG) > 0 ? "UG"
                                                              : nullptr;
    if (kind != nullptr) {
        ctrlSetPattern(run, *findCtrlSetVariant(prop.token, kind));
    }
}

int ctrlSetTimeRefusal(int year, int month, int day, int hour, int minute, int second)
{
    // The year has its own message, so it is judged before the other fields: 1999 with an invalid
    // month is still reported as an invalid year.
    if (year <= 1999) {
        return CLI_CTRL_INVALID_YEAR;
    }
    const bool invalid = month > 12 || month <= 0 || day > 31 || day <= 0 || hour > 24 || hour < 0 || minute > 60 ||
                         minute < 0 || second > 60 || second < 0;
    return invalid ? CLI_CTRL_INVALID_TIME : 0;
}

void ctrlSetTime(CtrlSetRun& run, const CtrlSetProp& prop)
{
    // The one word handled here; any other value returns without a row and without a call.
    if (run.value8 != "SYSTEMTIME") {
        return;
    }
    run.tokenAttr = ctrlSetLabel(prop);
    const time_t now = time(nullptr);
    tm local{};
    // Null means the host's time could not be broken down into fields, so there is nothing to
    // send.
    if (localtime_r(&now, &local) == nullptr) {
        run.retCode = -1;
        run.rejectedMessage(CLI_CTRL_INVALID_TIME);
        return;
    }
    // tm counts years from 1900 and months from 0: a tm_year of 125 with a tm_mon of 0 is January
    // 2025. The refusal test and the result row use the calendar numbers.
    const int year = local.tm_year + 1900;
    const int month = local.tm_mon + 1;
    if (const int refusal = ctrlSetTimeRefusal(year, month, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec)) {
        run.retCode = -1;
        run.rejectedMessage(refusal);
        return;
    }
    // Zeroed and then given just the six date and time fields, in tm's own counting again. The
    // weekday, the day of the year and the daylight saving flag of the local time are not passed
    // on.
    tm sent{};
    sent.tm_year = year - 1900;
    sent.tm_mon = month - 1;
    sent.tm_mday = local.tm_mday;
    sent.tm_hour = local.tm_hour;
    sent.tm_min = local.tm_min;
    sent.tm_sec = local.tm_sec;
    run.retCode = run.ctrl.setIOCTimestamp(&sent);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    char outputBuf[100] = {};
    snprintf(outputBuf, sizeof outputBuf, "%02d/%02d/%02d %02d:%02d:%02d", year, month, local.tm_mday, local.tm_hour,
             local.tm_min, local.tm_sec);
    run.text(outputBuf);
    // Must follow text(), since it picks up the last success row. The clock is set by then, so the
    // row has to survive a failing write-back.
    run.sentAtOnce();
}

// Works on the first name option, found by key, and not on the value forms in `run`. The length
// and the characters are checked before the controller is asked, so an invalid name is refused
// without any call.
void ctrlSetName(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    KeyValue* first = ctrlSetFirst(run.options, TOKEN_NAME);
    if (run.options(TOKEN_NAME) > 1) {
        // A controller has one name: the list is refused once, at its first name.
        if (run.options.get(run.index) == first) {
            run.rejectedMessage(CLI_VD_NAME_MULTIPLES);
        }
        return;
    }
    std::string name = first->getValue();
    // A name of 31 characters is accepted and one of 32 is refused.
    if (name.size() > 31) {
        run.rejectedMessage(CLI_CTRL_SET_NAME_EXCEED);
        return;
    }
    // Printable characters without blanks, the VD name rule: what is stored reads
    // back exactly as it was typed.
    if (CLIHelper::isValidCharArrayRange(name.data(), 32, 1) == 0) {
        run.rejected("Invalid characters present in the name.");
        return;
    }
    char current[50] = {};
    bool isPopulated = false;
    bool isModifiable = false;
    // Asked for its modifiable flag; the current name is not used. The flag starts as false, so a
    // failing call ends in the non-modifiable row.
    run.ctrl.getName(current, &isPopulated, &isModifiable);
    if (!isModifiable) {
        run.nonModifiable();
        return;
    }
    run.retCode = run.ctrl.setName(name.c_str());
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    run.text(name);
}

// One option that opens a group. The support question is asked once, then the sub-options are
// looked up by key, in the fixed order of the list below and not in the order typed.
void ctrlSetFailureEvents(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    bool supported = false;
    // An unreadable controller information is that failure, not a missing capability.
    if (const int status = run.ctrl.isDegradedMediaSupported(&supported)) {
        run.retCode = status;
        run.firmwareError(status);
        return;
    }
    if (!supported) {
        run.retCode = -1;
        run.rejectedMessage(CLI_CTRL_SET_DRV_EVT_NOT_SUPPORTED);
        return;
    }
    for (U16 token : {TOKEN_DETECTION_TYPE, TOKEN_CORRECTIVE_ACTION, TOKEN_ERROR_THRESOLD}) {
        KeyValue* option = ctrlSetFirst(run.options, token);
        if (option == nullptr) {
            // A sub-option that was not given keeps its setting on the controller.
            continue;
        }
        // Checked before narrowing: as a U8, 256 would pass as 0.
        const U32 value = option->getIntValue();
        const CtrlSetProp& sub = rowOf(token);
        // Refusals carry the label of the option refused.
        run.tokenAttr = ctrlSetLabel(sub);
        if (!run.modifiable(sub)) {
            return;
        }
        // ctrlSetCommon tests the range on run.value32, which until now holds the number of the
        // main option. Without this line the wrong number would be judged.
        run.value32 = value;
        ctrlSetCommon(run, sub, value, value);
    }
}

// The follower says which flags are meant: ALL, CTRL, SMARTSSD or SMARTHDD. The controller's own
// copyback state is read first for every type, because ALL and CTRL need its modifiable flag, and
// switching on either SMART type needs its current value.
void ctrlSetReplaceDrive(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    const U32 value = run.value8 == "ON" ? 1 : 0;
    const std::string& type = run.follower;
    U32 copyback = 0;
    bool isPopulated = false;
    bool copybackModifiable = false;
    run.retCode = run.ctrl.getCopyBackState(&copyback, &isPopulated, &copybackModifiable);
    if ((type == "ALL" || type == "CTRL") && !copybackModifiable) {
        run.nonModifiable();
        return;
    }
    if (type == "ALL") {
        // The setter takes an address, so it gets a copy and the original stays available for the
        // rows below.
        U32 enable = value;
        U8 copybackChanged = 0, hddChanged = 0, ssdChanged = 0;
        run.retCode = run.ctrl.setAllCopyback(&enable, &copybackChanged, &hddChanged, &ssdChanged);
        if (run.retCode != 0) {
            run.firmwareError(run.retCode);
            return;
        }
        // One row for each flag the call reports as changed, so there may be none, or up to three.
        // All of them show the value that was asked for.
        for (auto [changed, label] : {std::pair<U8, const char*>{copybackChanged, "Replace Drive"},
                                      {ssdChanged, "SSD SMARTer Enabled"},
                                      {hddChanged, "HDD SMARTer Enabled"}}) {
            if (changed != 0) {
                run.tokenAttr = label;
                run.onOff(value == 1);
            }
        }
        return;
    }
    using Get = int (CtrlDataManager::*)(U32*, bool*, bool*);
    using Set = int (CtrlDataManager::*)(U32*);
    // Both stay null until a type is recognised. CTRL sets no getter, because its modifiable flag
    // was already tested above, and so it skips the block that needs one.
    Get get = nullptr;
    Set set = nullptr;
    if (type == "SMARTSSD") {
        get = &CtrlDataManager::getSSDSMARTCopyBackState;
        set = &CtrlDataManager::setSSDSMARTCopyBackState;
    } else if (type == "SMARTHDD") {
        get = &CtrlDataManager::getSMARTCopyBackState;
        set = &CtrlDataManager::setSMARTCopyBackState;
    } else if (type == "CTRL") {
        set = &CtrlDataManager::setCopyBackState;
    } else {
        // A missing or unknown type leaves here without a row; `set` would still be null further
        // down.
        return;
    }
    if (get != nullptr) {
        U32 current = 0;
        bool isModifiable = false;
        (run.ctrl.*get)(&current, &isPopulated, &isModifiable);
        if (!isModifiable) {
            run.nonModifiable();
            return;
        }
        // Applies just to switching on: "on smartssd" is refused while the controller's copyback
        // is 0, whereas "off smartssd" goes ahead.
        if (copyback != 1 && value != 0) {
            // Turning a SMART copyback on needs the controller's copyback.
            run.rejectedMessage(CLI_CTRL_SET_CB_DISABLED);
            return;
        }
    }
    U32 stored = value;
    run.retCode = (run.ctrl.*set)(&stored);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    // The row shows the type word, such as "SMARTSSD", and not the state that was stored.
    run.text(type);
}

void ctrlSetPowerSaving(CtrlSetRun& run, const CtrlSetProp&)
{
    // Its rows carry their own labels; a failing write-back after it is the feature's.
    run.tokenAttr = "PS";
    // The called function is given both result arrays to fill. Its error rows do not pass through
    // CtrlSetRun::failure, so partialErr has to be set here by hand.
    run.retCode = run.cp.handleSetPSCommand(run.cpController, run.parsed, run.arrSuccess, run.arrErr);
    if (run.retCode != 0) {
        run.partialErr = true;
    }
}

// Translates the two words into the codes that index the mode texts: "smoe" becomes 1, is stored
// as 1 and is shown as "SMOE". An unknown word is refused before the controller is asked anything.
void ctrlSetBootMode(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    U32 mode = 0;
    if (run.value8 == "COE") {
        mode = 0;
    } else if (run.value8 == "SMOE") {
        mode = 1;
    } else {
        ctrlSetNotSupported(run, prop);
        return;
    }
    ctrlSetCommon(run, prop, mode, mode);
}

void ctrlSetNotSupported(CtrlSetRun& run, const CtrlSetProp& prop)
{
    // Uses nothing but the row's label, so it can serve rows without a getter or setter, and also
    // a known property given an unknown word.
    run.tokenAttr = ctrlSetLabel(prop);
    run.failure(-1, "CLI", "unsupported option");
}

void ctrlSetExpansionRate(CtrlSetRun& run, const CtrlSetProp& prop)
{
    char label[200] = {};
    // "%%" prints a single percent sign, so the second wording comes out as "OCE Rate(%)".
    snprintf(label, sizeof label, "%s Rate(%%)", isOEMkl ? rows::words()->STR_RECON_OBJ : "OCE");
    // This row has neither a label nor a label message, so ctrlSetCommon keeps the text set here.
    // Giving the row a label would override it.
    run.tokenAttr = label;
    ctrlSetPattern(run, prop);
}

void ctrlSetSesVpdAssociation(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    bool supported = false;
    // An unreadable controller information is that failure, not a missing capability.
    if (const int status = run.ctrl.isSesMultipathConfigSupported(&supported)) {
        run.retCode = status;
        run.firmwareError(status);
        return;
    }
    bool isModifiable = false;
    // The flag is read before the support test but judged after it, so a controller without the
    // feature reports "not supported" and not "non-modifiable".
    prop.get(run.ctrl, &isModifiable);
    if (!supported) {
        run.retCode = -1;
        run.rejectedMessage(CLI_CTRL_SES_MULTIPTH_NOT_SUPPORTED);
        return;
    }
    if (!isModifiable) {
        run.nonModifiable();
        return;
    }
    // "LUN" is sent as 1 and any other word as 0. The success row repeats the word that was typed,
    // upper-cased.
    run.retCode = prop.set(run.ctrl, run.value8 == "LUN" ? 1 : 0);
    if (run.retCode != 0) {
        run.firmwareErrorCli(run.retCode);
        return;
    }
    run.text(run.value8);
}

// The range is tested on the typed value, so 2 is refused by the row's maximum of 1 even though 2
// is a valid stored code. Typing 1 stores 2 and shows "256-bit".
void ctrlSetCacheOffloadType(CtrlSetRun& run, const CtrlSetProp& prop)
{
    // The firmware reads 1 as none and 2 as AES-XTS 256: 0 and 1 of the command
    // are stored as those.
    ctrlSetCommon(run, prop, run.value32 == 1 ? 2 : 1, run.value32);
}

namespace {

// The drive kinds of the spin-down mask, in the order they are handled.
struct SpinDownKind {
    // The option that names the kind. `direct` and `other` are its two bits in the controller's
    // 16-bit mask, one for each way of attachment. The bits of all kinds are distinct, so one kind
    // can change without touching another.
    U16 token;
    U16 direct, other;
    bool byExpander;  // else by a switch
    const char* directLabel;
    const char* otherLabel;
};

// The order here decides the order of the result rows, whatever order the options were typed in.
constexpr SpinDownKind kSpinDownKinds[] = {
    {TOKEN_PD_SAS_HDD, 0x0040, 0x0080, true, "Spindown direct attached SAS HDD at shutdown",
     "Spindown expander attached SAS HDD at shutdown"},
    {TOKEN_PD_SATA_HDD, 0x0100, 0x0200, true, "Spindown direct attached SATA HDD at shutdown",
     "Spindown expander attached SATA HDD at shutdown"},
    {TOKEN_PD_SAS_SSD, 0x0001, 0x0002, true, "Spindown direct attached SAS SSD at shutdown",
     "Spindown expander attached SAS SSD at shutdown"},
    {TOKEN_PD_SATA_SSD, 0x0004, 0x0008, true, "Spindown direct attached SATA SSD at shutdown",
     "Spindown expander attached SATA SSD at shutdown"},
    {TOKEN_PD_NVME_SSD, 0x0010, 0x0020, false, "Spindown direct attached NVMe SSD at shutdown",
     "Spindown switch attached NVMe SSD at shutdown"},
};

}  // namespace

// Reads the mask, applies every kind given and writes the mask back once. A refusal along the way
// returns before the write, so either the whole request is sent or none of it.
void ctrlSetSpinDownAtShutdown(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    U16 configured = 0, populated = 0, modifiable = 0;
    if (const int status = run.ctrl.getEnableSpinDownConfiguredAtShutdown(&configured, &populated, &modifiable)) {
        run.retCode = status;
        run.firmwareError(status);
        return;
    }
    // Starts from the current configuration, so kinds that were not named keep their bits. If no
    // kind was given, the same mask is written back.
    U16 setValue = configured;
    if (modifiable == 0) {
        run.nonModifiable();
        return;
    }
    // All three stay false when the type option is missing or holds another word. The helpers
    // below then get false for both attachments.
    bool typeDirect = false, typeExpander = false, typeSwitch = false;
    if (KeyValue* type = ctrlSetFirst(run.options, TOKEN_CLI_TYPE)) {
        const std::string word = ctrlSetUpper(type->getValue());
        typeSwitch = word == "SWITCH";
        typeDirect = word == "DIRECT";
        typeExpander = word == "EXPANDER";
    }
    // Rows are kept apart until every kind is accepted: a refused kind stores nothing,
    // so none of the kinds before it may report a change.
    json::Array rowsOfKinds;
    for (const SpinDownKind& kind : kSpinDownKinds) {
        KeyValue* option = ctrlSetFirst(run.options, kind.token);
        if (option == nullptr) {
            continue;
        }
        // Picks the attachment word that fits the kind: NVMe drives sit behind a switch, the
        // others behind an expander. "expander" therefore does not select the second bit of an
        // NVMe kind.
        const bool typeOther = kind.byExpander ? typeExpander : typeSwitch;
        // Tests the bits of this kind against the modifiable mask. The earlier test for 0 just
        // covers a controller where no bit at all can be changed.
        if (run.ctrl.isControllerPropertyNonModifiable(typeDirect, kind.direct, typeOther, kind.other, modifiable)) {
            run.nonModifiable();
            return;
        }
        const bool on = ctrlSetUpper(option->getValue()) == "ON";
        // Gets setValue by address, so the changes of all kinds gather in one mask. The rows go to
        // the local array and not yet to the run.
        run.cp.setAndClearPDSpindownProperties(typeDirect, kind.direct, typeOther, kind.other, &setValue, rowsOfKinds,
                                               kind.directLabel, kind.otherLabel, on);
    }
    for (size_t i = 0; i < rowsOfKinds.Size(); ++i) {
        run.arrSuccess.Insert(rowsOfKinds[i]);
    }
    run.retCode = run.ctrl.setEnableSpinDownConfiguredAtShutdown(setValue);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
    }
}

void ctrlSetHddSpindown(CtrlSetRun& run, const CtrlSetProp& prop)
{
    // "NONE" is sent as 0, "FILTERED" as 2 and every other word as 1. The row form is Word, so the
    // user sees the word and not the code.
    const U32 mode = run.value8 == "NONE" ? 0 : run.value8 == "FILTERED" ? 2 : 1;
    ctrlSetCommon(run, prop, mode, mode);
}

// Beyond the range, the id has to belong to a device the controller knows. The cheap tests come
// first, and the configuration is read just for a value that could be accepted.
void ctrlSetFirstDeviceId(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    if (!run.modifiable(prop)) {
        return;
    }
    // Also protects the searches below, which use the 16-bit form: 65537 cut to 16 bits would be 1
    // and could match an unrelated device.
    if (run.value32 < 1 || run.value32 > 65535) {
        run.rejected("Valid range is from 1 to 65535.");
        return;
    }
    // The searches rely on this having filled the configuration. When it fails, retCode keeps the
    // real status while the error row carries -1.
    if (const int status = run.config.updateConfig(run.controller, false, false, true, false, false)) {
        run.retCode = status;
        std::string message;
        run.cp.getfwerrordescription(status, message, run.cp.errTypeStr);
        run.failure(-1, run.cp.errTypeStr, message);
        return;
    }
    const bool found =
        run.value32 == 65535 || run.config.searchPd(run.value16, 0xFFFF) != nullptr || run.config.searchVd(run.value16);
    if (!found) {
        run.rejected("Device not found.");
        return;
    }
    run.retCode = prop.set(run.ctrl, run.value32);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    run.text(std::to_string(run.value32));
}

// The controller takes the retention of both transports in one call, so the current values are
// read first, and the one not named is sent back as it was. With I2C at 10 and PCIe at 255,
// setting PCIe to 30 sends 10 and 30.
void ctrlSetEidRetention(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    U8 i2c = 0, pcie = 0, i2cModifiable = 0, pcieModifiable = 0, i2cPopulated = 0, pciePopulated = 0;
    if (const int status = run.ctrl.getEIDRetentionInSec(&i2c, &pcie, &i2cModifiable, &pcieModifiable, &i2cPopulated,
                                                         &pciePopulated)) {
        run.retCode = status;
        run.firmwareError(status);
        return;
    }
    KeyValue* transport = ctrlSetFirst(run.options, TOKEN_TRANSPORT);
    const std::string word = transport != nullptr ? ctrlSetUpper(transport->getValue()) : std::string();
    if (word != "PCIE" && word != "I2C") {
        run.rejected("Possible values for type are i2c|pcie.");
        return;
    }
    const bool overPcie = word == "PCIE";
    // From here on the rows name the transport. The refusal of a missing or unknown transport
    // above still carries the general label.
    run.tokenAttr = overPcie ? "PCIe Transport" : "I2C Transport";
    if ((overPcie ? pcieModifiable : i2cModifiable) == 0) {
        run.nonModifiable();
        return;
    }
    // Tested on the full number before ivalue8 is used: 256 cut to 8 bits would be 0, which has a
    // meaning of its own.
    if (run.value32 > 255) {
        run.retCode = -1;
        run.rejectedMessage(CLI_CTRL_SET_ZERO_TO_TWO_FIFTY_FIVE_RANGE);
        return;
    }
    run.retCode =
        overPcie ? run.ctrl.setEIDRetentionInSec(i2c, run.ivalue8) : run.ctrl.setEIDRetentionInSec(run.ivalue8, pcie);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    const int seconds = static_cast<int>(run.value32);
    char outputBuf[128] = {};
    // Both ends of the range are worded separately: 0 keeps nothing and 255 keeps the EID in every
    // case. A value such as 30 is shown as "30 (EID retention upon a MPI soft reset for 30
    // seconds)".
    if (seconds == 0) {
        snprintf(outputBuf, sizeof outputBuf, "%d (No EID Retention across MPI soft reset)", seconds);
    } else if (seconds == 255) {
        snprintf(outputBuf, sizeof outputBuf, "%d (Always retain EID across MPI soft reset)", seconds);
    } else {
        snprintf(outputBuf, sizeof outputBuf, "%d (EID retention upon a MPI soft reset for %d seconds)", seconds,
                 seconds);
    }
    run.text(outputBuf);
}

void ctrlSetOobDiscoveryMode(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    U8 mode = 0;
    bool isModifiable = false, isPopulated = false;
    run.ctrl.getOOBDiscoveryMode(&mode, &isModifiable, &isPopulated);
    if (!isModifiable) {
        run.nonModifiable();
        return;
    }
    // The position in this list is the code sent to the controller: I2C is 0, I3C is 1 and AUTO is
    // 2. Reordering the words would change what is stored.
    constexpr std::string_view kModes[] = {"I2C", "I3C", "AUTO"};
    // Compares with the upper-cased text, so the words can be typed in any case. The end of the
    // list means that no word matched.
    const auto* at = std::find(std::begin(kModes), std::end(kModes), run.value8);
    if (at == std::end(kModes)) {
        run.rejected("User specified OOB Discovery mode is invalid. Valid options are i2c | i3c | Auto.");
        return;
    }
    run.retCode = run.ctrl.setOOBDiscoveryMode(static_cast<U8>(at - std::begin(kModes)));
    if (run.retCode != 0) {
        run.firmwareErrorCli(run.retCode);
        return;
    }
    run.text(run.value8);
}

void ctrlSetOobInstanceId(CtrlSetRun& run, const CtrlSetProp& prop)
{
    run.tokenAttr = ctrlSetLabel(prop);
    // Kept as typed, because the success row repeats it without changing its case. The option is
    // present, since this function runs for that token.
    const std::string typed = ctrlSetFirst(run.options, TOKEN_INSTANCEID)->getValue();
    U8 id = 0;
    bool isModifiable = false, isPopulated = false;
    run.ctrl.getOOBInstanceID(&id, &isModifiable, &isPopulated);
    if (!isModifiable) {
        run.nonModifiable();
        return;
    }
    U8 value = 0;
    // Refuses text that does not convert as well as numbers above 15, the largest a single hex
    // digit can hold. The conversion is tested first, so `value` is judged only after it
    // succeeded.
    if (convStrU8(typed.c_str(), &value) != 0 || value > 15) {
        run.retCode = -1;
        run.rejected("User specified Instance ID value is invalid. Should be maximum 1 digit hex value.");
        return;
    }
    run.retCode = run.ctrl.setOOBInstanceID(value);
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    run.text(typed);
}
