/*
 * Runs the DPM commands of one controller: start, stop, delete, get, set and show. process obtains
 * the managers, checks that the controller supports DPM and hands over to one handler by token.
 * Handlers put results in objObj and failure rows in arrStat, and set partialErr when something
 * failed. process then merges the handler's return value with partialErr into the final status, so
 * a handler may return 0 and the command still ends as failed.
 */
#include "commands/controller/DPMStatCp.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <utility>

#include "base/ArrayList.h"
#include "commands/controller/MaintenanceRows.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/RaidElement.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "grammar/CmdObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"

namespace {

// Shared by the rows built here through maintenance::statusRow, so success, failure and refusal
// rows carry the same keys.
constexpr maintenance::RowKeys kKeys{"Prop", "Status", true};
// The three limits are inclusive: a delay of 65535 is accepted and 65536 is refused.
constexpr U32 kMostDelay = 65535;
constexpr U32 kMostDuration = 65535;
constexpr U32 kMostRaFactor = 999;

std::string message(int id)
{
    return rows::words()->getCliMessage(id);
}

// Turns the library's convention round: true means the update returned 0. The status itself is
// lost, so startDPM, which needs it for its error text, calls updateConfig directly.
bool refreshConfig(CpStart& s)
{
    return s.config->updateConfig(s.controller, false, false, true, false, false) == 0;
}

// One data kind of "show DPM": its reader and the fallback text of its failure.
enum class DpmKind { kHist, kLct, kRa, kExt, kNone };

// The match is exact and in upper case, so the caller must convert the word first. An unknown or
// empty word gives kNone.
DpmKind kindOf(const std::string& word)
{
    const struct {
        const char* word;
        DpmKind kind;
    } kKinds[] = {{"HIST", DpmKind::kHist}, {"LCT", DpmKind::kLct}, {"RA", DpmKind::kRa}, {"EXT", DpmKind::kExt}};
    for (const auto& k : kKinds) {
        if (word == k.word) {
            return k.kind;
        }
    }
    return DpmKind::kNone;
}

const char* fallbackOf(DpmKind kind)
{
    switch (kind) {
    case DpmKind::kHist:
        return "Failed to get Hist data";
    case DpmKind::kLct:
        return "Failed to get LCT data";
    case DpmKind::kRa:
        return "Failed to get Running Average data";
    default:
        return "Failed to get Ext data";
    }
}

}  // namespace

std::string DPMStatCp::getLegendsEXT()
{
    return "EID=Enclosure Device ID| Slt=Slot No/Drive Bay No| PID=Persistent ID| SR=Sectors Read| SW=Sectors "
           "written\nFUA=Force Unit Access| SW-FUA= Sectors written with FUA| RC=Read Commands|WC=Write "
           "Commands\nWC-FUA=Write Commands with FUA| FC=Flush Commands";
}

std::string DPMStatCp::getLegendsRA()
{
    return "EID=Enclosure Device ID| Slt=Slot No/Drive Bay No| PID=Persistent ID|IOPs=IO per second\nXfer "
           "Rate=Transfer Rate|Read RT=Average Read Response Time| us=micro seconds\nWrite RT=Average Write Response "
           "Time|Total RT=Average Total Response Time";
}

// Records a failed library call. The description lookup sets errTypeStr as well as the text, so it
// must come before the row is built; the fallback is used only when the lookup leaves the text
// empty. The row is added to those already in arrStat.
void DPMStatCp::reportFailure(int status, const std::string& prop, const char* fallback)
{
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    if (text.empty()) {
        text = fallback;
    }
    arrStat.Insert(maintenance::statusRow(kKeys, prop, status, errTypeStr, text));
    partialErr = 1;
}

// Success goes to objObj as an array of one row, apart from the failure rows in arrStat.
void DPMStatCp::addSuccess(const std::string& prop)
{
    json::Array info;
    info.Insert(maintenance::statusRow(kKeys, prop, 0, "", ""));
    objObj["DPM Info"] = std::move(info);
}

// For input or drives rejected by this code itself: there is no library status to look up, so the
// row has -1, the type CLI and a catalogue text.
void DPMStatCp::refuse(const std::string& prop, int id)
{
    arrStat.Insert(maintenance::statusRow(kKeys, prop, -1, "CLI", message(id)));
    partialErr = 1;
}

int DPMStatCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    // The mask names the managers that the handlers use through s without a null check. A handler
    // that needs another manager must have it added here.
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl | cpneeds::kDrives | cpneeds::kConfig, s)) {
        return failure;
    }
    DEBUG_LOG(3, "DPMStatCp::process Entering token:%u", parsed->getTokenId());
    bool supported = false;
    // A failed query and a controller without DPM end in the same refusal, before any handler
    // runs.
    if (s.ctrl->isDPMSupported(&supported) != 0 || !supported) {
        return handleOutput(-1, message(CLI_CTRL_DPM_NOT_SUPPORTED));
    }
    int status = 0;
    switch (parsed->getTokenId()) {
    case TOKEN_START:
        status = startDPM(s);
        break;
    case TOKEN_STOP:
        status = stopOrDelete(s, true);
        break;
    case TOKEN_DELETE:
        status = stopOrDelete(s, false);
        break;
    case TOKEN_GET:
        // The status option is tested first, so it wins if both options are present.
        if (s.options->count(TOKEN_STATUS) > 0) {
            status = getDPMStatus(s);
        } else if (s.options->count(TOKEN_CONFIG) > 0) {
            status = getDPMProp(s);
        }
        break;
    case TOKEN_SET:
        status = setDPMProp(s);
        break;
    case TOKEN_SHOW:
        status = showDPMData(s);
        break;
    default:
        break;
    }
    // A handler's own non-zero status is kept; only a 0 is replaced by partialErr, which turns a
    // partly failed run into 1.
    if (status == 0) {
        status = partialErr;
    }
    DEBUG_LOG(3, "DPMStatCp::process Exiting retCode:%d", status);
    return handleOutput(status, "");
}

int DPMStatCp::startDPM(CpStart& s)
{
    // The refresh comes before the drive lookups below, which read this configuration.
    if (const int status = s.config->updateConfig(s.controller, false, false, true, false, false)) {
        char text[512] = {};
        getFWErrorMsg(static_cast<U32>(status), text, errTypeStr);
        return handleOutput(-1, text);
    }
    const KeyValueAdapter& options = *s.options;
    // The value of this option is the number of drives. Drive j is made of the j-th enclosure and
    // the j-th slot, so with a count of 2, enclosures 252 and 252 and slots 1 and 2 select 252:1
    // and 252:2. Without the option the count is 0 and the list stays empty.
    KeyValue* count = options.get(TOKEN_DG, 0);
    const U32 n = count != nullptr ? count->getIntValue() : 0;
    ArrayList<PhysicalDevice*> drives(4);
    for (U32 j = 0; j < n; ++j) {
        KeyValue* encl = options.get(TOKEN_OBJ_ENCLOSURE, static_cast<int>(j));
        KeyValue* slot = options.get(TOKEN_OBJ_PD, static_cast<int>(j));
        PhysicalDevice* pd = nullptr;
        if (encl != nullptr && slot != nullptr) {
            EnclSlotId place(static_cast<U16>(*encl), static_cast<U16>(*slot));
            pd = s.config->getPd(&place);
        }
        // One drive that cannot be found ends the command before startDPM is called, so DPM is not
        // started on a part of the list.
        if (pd == nullptr) {
            partialErr = 1;
            return handleOutput(-1, message(CLI_VD_OCE_GET_DRV_FAIL));
        }
        drives.add(pd);
    }
    if (drives.getCount() == 0) {
        return -1;
    }
    U32 delay = 0;
    U32 maxConcurrent = 0;
    // Options are walked by position, so their order does not matter. An option that is absent
    // leaves its value at 0.
    for (int i = 0; i < options.count(); ++i) {
        KeyValue* option = options.get(i);
        if (option->getKey() == TOKEN_DELAY) {
            delay = option->getIntValue();
            if (delay > kMostDelay) {
                refuse("Start DPM", CLI_CTRL_START_DPM_DELAY);
                return -1;
            }
        } else if (option->getKey() == TOKEN_MAXCONCURRENT_PD) {
            maxConcurrent = option->getIntValue() & 0xFFFFu;
        }
    }
    const int status = s.drives->startDPM(&drives, static_cast<int>(delay), static_cast<int>(maxConcurrent));
    if (status != 0) {
        reportFailure(status, "Start DPM", "Failed to start DPM on the drives");
    } else {
        addSuccess("Start DPM");
    }
    return status;
}

// Both actions cover the whole controller and take no drive list; the flag selects the call and
// the matching texts.
int DPMStatCp::stopOrDelete(CpStart& s, bool stop)
{
    const int status = stop ? s.ctrl->stopDPM() : s.ctrl->deleteDPM();
    const char* prop = stop ? "Stop DPM" : "Delete DPM";
    if (status != 0) {
        reportFailure(
            status, prop,
            stop ? "Failed to stop DPM on the controller" : "Failed to delete the DPM data on the controller");
    } else {
        addSuccess(prop);
    }
    return status;
}

int DPMStatCp::getDPMStatus(CpStart& s)
{
    if (!refreshConfig(s)) {
        return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    json::Object info;
    const int status = s.ctrl->getDPMStatus(info);
    if (status != 0) {
        reportFailure(status, "Get DPM status", "Failed to get the DPM Status");
    }
    // Tested apart from the status, so whatever the call put in the object is shown even beside a
    // failure row.
    if (!info.Empty()) {
        objObj["DPM Info"] = std::move(info);
    }
    return status;
}

int DPMStatCp::setDPMProp(CpStart& s)
{
    const KeyValueAdapter& options = *s.options;
    U32 duration = 0;
    U32 raFactor = 0;
    // The two flags tell the library which values were given, since a property left out still
    // passes a 0.
    bool durationValid = false;
    bool raFactorValid = false;
    for (int i = 0; i < options.count(); ++i) {
        KeyValue* option = options.get(i);
        if (option->getKey() == TOKEN_DURATION) {
            duration = option->getIntValue();
            // The range is checked on the full 32-bit value, before the cast to U16 below.
            // Otherwise 65537 would be cut to 1 and pass as a valid duration.
            if (duration < 1 || duration > kMostDuration) {
                refuse("Set DPM Properties", CLI_CTRL_SET_DPM_DURATION);
                return -1;
            }
            durationValid = true;
        } else if (option->getKey() == TOKEN_RAFACTOR) {
            raFactor = option->getIntValue();
            if (raFactor < 1 || raFactor > kMostRaFactor) {
                refuse("Set DPM Properties", CLI_CTRL_SET_DPM_RAFACTOR);
                return -1;
            }
            raFactorValid = true;
        }
    }
    json::Object unused;
    const int status = s.ctrl->setDPMProperties(static_cast<U16>(duration), durationValid, static_cast<U16>(raFactor),
                                                raFactorValid, unused);
    if (status != 0) {
        reportFailure(status, "Set DPM Properties", "Failed to set DPM properties");
    } else {
        addSuccess("Set DPM Properties");
    }
    return status;
}

int DPMStatCp::getDPMProp(CpStart& s)
{
    json::Object properties;
    const int status = s.ctrl->getDPMProperties(properties);
    if (status != 0) {
        reportFailure(status, "Get DPM Properties", "Failed to get DPM properties");
    }
    if (!properties.Empty()) {
        objObj["DPM Properties"] = std::move(properties);
    }
    return status;
}

// Reads one kind of data for each selected drive. A drive that fails gets a row in arrStat and the
// loop goes on, so the output can hold data and failures together.
int DPMStatCp::showDPMData(CpStart& s)
{
    if (!refreshConfig(s)) {
        return handleOutput(-1, message(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    std::string type;
    if (KeyValue* option = s.options->get(TOKEN_CLI_TYPE, 0)) {
        type = option->getValue();
    }
    for (char& c : type) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, which a plain char may hold. A word typed as hist becomes HIST and
        // matches in kindOf.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    const DpmKind kind = kindOf(type);
    ArrayList<PhysicalDevice*> drives(4);
    json::Array notFound;
    const int selected = s.drives->extractDriveList(s.controller, s.cmd, &drives, notFound, false);
    // With no usable drive the command ends here, keeping the rows of those not found. If only
    // some are missing, the code below keeps their rows, sets partialErr and shows the rest.
    if (selected != 0 || drives.getCount() == 0) {
        if (!notFound.Empty()) {
            arrStat = std::move(notFound);
        }
        partialErr = 1;
        return handleOutput(-1, message(CLI_STAT_DRV_NOT_FND));
    }
    if (!notFound.Empty()) {
        arrStat = std::move(notFound);
        partialErr = 1;
    }
    // Two shapes of result: RA and EXT give an array of records, HIST and LCT an object with one
    // array of bins per drive, keyed by its place such as 252:3. One run has a single kind, so
    // only one of them is filled.
    json::Array perDrive;
    json::Object byDrive;
    const char* legend = nullptr;
    int last = 0;
    for (U16 i = 0; i < drives.getCount(); ++i) {
        PhysicalDevice* pd = drives.get(i);
        if (pd == nullptr) {
            refuse("Show DPM Data", CLI_VD_OCE_GET_DRV_FAIL);
            continue;
        }
        U16 encl = 0, slot = 0, pid = 0;
        if (pd->getEnclDeviceId(&encl) != 0 || pd->getSlotNumber(&slot) != 0 || pd->getDeviceId(&pid) != 0) {
            continue;
        }
        // Two 16-bit numbers and a colon need at most 11 characters and the terminator, so the
        // text always fits.
        char drive[32];
        snprintf(drive, sizeof drive, "%d:%d", encl, slot);
        EnclSlotId place(encl, slot);
        if (s.config->getPd(&place) == nullptr) {
            arrStat.Insert(maintenance::statusRow(kKeys, drive, -1, errTypeStr, message(CLI_VD_OCE_GET_DRV_FAIL)));
            partialErr = 1;
            continue;
        }
        json::Array bins;
        json::Object record;
        switch (kind) {
        case DpmKind::kHist:
            last = s.ctrl->getShowDpmHISTData(pid, bins);
            break;
        case DpmKind::kLct:
            last = s.ctrl->getShowDpmLCTData(pid, bins);
            break;
        case DpmKind::kRa:
            last = s.ctrl->getShowDpmRAData(drive, pid, record);
            break;
        case DpmKind::kExt:
            last = s.ctrl->getShowDpmEXTData(drive, pid, record);
            break;
        case DpmKind::kNone:
            break;
        }
        if (!bins.Empty()) {
            byDrive[drive] = std::move(bins);
        }
        // A drive whose read failed has its failure row, not an empty object.
        if ((kind == DpmKind::kRa || kind == DpmKind::kExt) && last == 0) {
            perDrive.Insert(std::move(record));
            if (legend == nullptr || kind == DpmKind::kExt) {
                legend = kind == DpmKind::kExt ? "EXT" : "RA";
            }
        }
        // The text follows the same order as in reportFailure, but the row is built by
        // buildDrvCmdStatus, which also takes the device id.
        if (last != 0) {
            std::string text;
            getfwerrordescription(last, text, errTypeStr);
            if (text.empty()) {
                text = fallbackOf(kind);
            }
            buildDrvCmdStatus(drive, pid, text.data(), errTypeStr, last);
            partialErr = 1;
        }
    }
    if (!perDrive.Empty()) {
        objObj["DPM Info"] = std::move(perDrive);
        // The legend is set in the same branch that inserts a record, so it cannot be null when
        // perDrive has entries.
        objObj["Legacy Message"] = json::String(std::string(legend) == "EXT" ? getLegendsEXT() : getLegendsRA());
    } else if (!byDrive.Empty()) {
        objObj["DPM Info"] = std::move(byDrive);
    }
    // This is the status of the last read only. If three drives give 0, 5 and 0, it returns 0, and
    // partialErr, set by the second, makes process report 1.
    return last;
}
