// "/cx add vd": the run of one command, its result rows and its status.
#include "commands/configuration/AddVDCp.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "base/StringUtils.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VdCreateRequest.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "output/rows/RowValues.h"

namespace {

// The value text of a size item that asks for all the free space of the group; any other value is
// read as a decimal number of blocks.
const char* const kRemaining = "REMAINING";
// Handed to getDgFromPds in place of 0 when a RAID 1 or RAID 10 plan has more than two drives per
// array.
constexpr U8 kRaid1DrivesMayDiffer = 1;

std::string sectionKey()
{
    char key[64];
    std::snprintf(key, sizeof key, "%s Information", rows::words()->STR_VD_OBJ);
    return key;
}

// The rows made so far, under the section (storing again replaces them).
void putRows(json::Object& response, const json::Array& rows)
{
    // Without rows no section is made, so the response stays empty. process relies on that after
    // "each" to tell whether a failure row is still needed.
    if (!rows.Empty()) {
        response[sectionKey()] = rows;
    }
}

}  // namespace

// Frees the lists themselves; the drives they point to are not deleted here.
AddVDCp::~AddVDCp()
{
    deleteUserPdLists();
}

std::string AddVDCp::getLegends()
{
    return "VD-Volume| VDID-Volume ID| VDSize-Volume size\n";
}

// Turns the status into its description through describe, then records both for the dispatcher.
// The code comes back through recordForDispatch, so callers can end with this call in one line.
int AddVDCp::returnStatus(int code, std::string text)
{
    text = describe(code, std::move(text));
    // An empty text keeps the description recorded before, but a failure never keeps
    // the success of an earlier virtual drive.
    if (code != 0 && text.empty() && errorDesc == cfgMessage(CLI_STAT_ADD_VD)) {
        text = cfgMessage(CLI_STAT_ADD_VD_FAILED);
    }
    return recordForDispatch(code, text);
}

// Zero keeps the caller's text or takes the success message. A code strictly between
// CLI_STAT_START and CLI_STAT_END takes its own message and drops the caller's text. Another code
// puts the last response before the text, so "Default policy is not available." follows the
// controller's reason. With neither, the result is empty, which returnStatus treats specially.
std::string AddVDCp::describe(int code, std::string text)
{
    if (code == 0) {
        if (text.empty()) {
            text = cfgMessage(CLI_STAT_ADD_VD);
        }
    } else if (code >= CLI_STAT_START + 1 && code < CLI_STAT_END) {
        text = cfgMessage(code);
    } else {
        std::string type, last;
        lastResponse(type, last);
        if (!last.empty()) {
            text = text.empty() ? last : last + " " + text;
        }
    }
    return text;
}

// kCpNoMessage means there is no status to describe, so the command ends with -1 and an empty
// text.
int AddVDCp::answerMissing(int message)
{
    return message == kCpNoMessage ? handleOutput(-1, "") : returnStatus(message, "");
}

// Depends on sizeBase_, which checkSizeUnits and processR0each read from the controller; a size
// formatted earlier would use the default, powers of 1000. The zeroed buffer gives an empty text
// if nothing is written.
std::string AddVDCp::sizeText(U64 kiB) const
{
    char text[64] = {};
    ConvertSizetoUnits(kiB, text, sizeBase_);
    return text;
}

// Appends one place to the list: after drives 1 and 2 of enclosure 252 it reads "252:1, 252:2". An
// id that cannot be read stays 0 in the text.
void AddVDCp::noteSecured(PhysicalDevice* pd)
{
    U16 encl = 0, slot = 0;
    pd->getEnclDeviceId(&encl);
    pd->getSlotNumber(&slot);
    char text[24];
    std::snprintf(text, sizeof text, "%d:%d", encl, slot);
    secured_ += (secured_.empty() ? "" : ", ") + std::string(text);
}

// With nothing secured, the reason alone is the message, or the general failure when there is
// none. With "252:1" secured, the security message, "252:1 Succeeded." and the general failure
// come first and the reason last, so the user learns what changed on the drives.
std::string AddVDCp::failureMsg(const std::string& text) const
{
    std::string msg = cfgMessage(CLI_STAT_ADD_VD_FAILED);
    if (secured_.empty()) {
        return text.empty() ? msg : text;
    }
    msg = cfgMessage(CLI_STAT_DRV_SET_SECURITY) + " " + secured_ + " Succeeded. " + msg;
    return text.empty() ? msg : msg + " " + text;
}

// Must run right after the placement it reports, because a failed row takes its type and reason
// from the last response, which a later request could replace. A made drive shows its created
// size; otherwise the requested size is shown, halved from blocks to KiB (2097152 blocks are
// 1048576 KiB), or "-" if no size was typed. The same text goes out through `shown` for the rows
// of the spares.
json::Object AddVDCp::vdRow(VdId* id, U64 createdKiB, bool sizeGiven, U64 requestedBlocks, int status,
                            std::string* shown)
{
    json::Object row;
    if (id != nullptr && id->getDisplayId() != 0) {
        row["VDID"] = json::Number(id->getDisplayId());
    } else {
        row["VDID"] = rows::dash();
    }
    *shown = id != nullptr ? sizeText(createdKiB) : sizeGiven ? sizeText(requestedBlocks / 2) : std::string("-");
    row["VDSize"] = json::String(*shown);
    if (status == 0) {
        row["Status"] = json::String("Success");
        row["ErrType"] = rows::dash();
        row["ErrCd"] = rows::dash();
        row["Msg"] = rows::dash();
        return row;
    }
    std::string type, text;
    lastResponse(type, text);
    row["Status"] = json::String("Failed");
    row["ErrType"] = json::String(type);
    row["ErrCd"] = rows::errorNumber(status);
    row["Msg"] = json::String(failureMsg(text));
    return row;
}

// Runs the checks that need no change on the controller first, then takes one of two ways: "each"
// hands over to processR0each, and otherwise the virtual drives are placed one by one. The first
// goes on new arrays if the drives belong to no group; the rest go into the group's free space,
// with the configuration read again between them.
int AddVDCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart& s = start_;
    if (const int failure = begin(cpController, parsed, cpneeds::kAllManagers, s,
                                  {{cpneeds::kDrives, CLI_FAILED_TO_GET_DMINSTANCE},
                                   {cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE},
                                   {cpneeds::kVolumes | cpneeds::kCtrl, CLI_FAILED_TO_GET_CONFIGURATION}})) {
        return failure;
    }
    Controller* controller = s.controller;
    CmdObject* cmd = s.cmd;
    KeyValueAdapter& o = *s.options;
    char key[32];
    std::snprintf(key, sizeof key, "Add %s", rows::words()->STR_VD_OBJ);

    if (const int status = s.config->updateConfig(controller, false, false, true, false, false)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, key, text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return handleOutput(status, text);
    }
    if (!s.drives->GivenPdsValid(o)) {
        return returnStatus(CLI_STAT_INVALID_PD_SPECIFIED, "");
    }
    // The steps below work from the RAID level and the drive counts, which hold only their
    // defaults until the options are parsed.
    if (const int status = getPropertiesFromKeyval(cmd)) {
        return status;
    }
    if (const int refused = checkSizeUnits(cmd)) {
        return refused;
    }
    // The empty text lets a description stand that was recorded while the lists were built, such
    // as the drive that could not be accessed.
    if (const int status = createUserPdList(cpController, cmd)) {
        return returnStatus(status, "");
    }
    const bool each = o(TOKEN_EACH) > 0;
    // "each" skips this test because processR0each judges every drive by itself and reports the
    // unusable ones in rows of their own.
    if (!each && !validateCreatedUserPdList()) {
        return returnStatus(CLI_VD_MIX_CONFIGURED_UNCONFIGURED_DRIVES, "");
    }
    if (const int status = setDefaultPolicies(cmd)) {
        return returnStatus(status, "Default policy is not available.");
    }
    if (each) {
        const int status = processR0each(cpController, cmd);
        // A failure after rows were stored is already visible in the response. Only an empty
        // response gets this single row, so that the reason is shown at all.
        if (status != 0 && objObj.Empty()) {
            std::string type, text;
            lastResponse(type, text);
            json::Object row;
            row["Status"] = json::String("Failed");
            row["ErrType"] = json::String(status == -1 ? std::string("CLI") : type);
            row["ErrCd"] = rows::errorNumber(status);
            row["Msg"] = json::String(failureMsg(text));
            json::Array rows;
            rows.Insert(std::move(row));
            putRows(objObj, rows);
        }
        return status;
    }

    DiskGroup* dg = nullptr;
    std::string dgText;
    // Two drives per array give 0, four give kRaid1DrivesMayDiffer; the same value serves the
    // later lookups in the loop.
    const U8 spansMayDiffer =
        (userRl_ == VD_PLAN_RAID1 || userRl_ == VD_PLAN_RAID10) && pd_perarray > 2 ? kRaid1DrivesMayDiffer : 0;
    // Success with `dg` still null is a valid answer: the drives are in no group yet, and the
    // first virtual drive has to go on new arrays.
    if (const int status = s.drives->getDgFromPds(userPdListListPtr_, &dg, spansMayDiffer, &dgText)) {
        return returnStatus(status, dgText);
    }

    const int sizes = o(TOKEN_SIZE);
    const U16 numDrives = static_cast<U16>(o(TOKEN_OBJ_PD));
    // The requested size of size item i in blocks; eight times the free 4 KiB units
    // for "remaining".
    auto requested = [&](int i, DiskGroup* group, U8* calculated) -> U64 {
        const std::string text = o(TOKEN_SIZE, i)->getValue();
        if (text == kRemaining) {
            *calculated = 1;
            // Free space counts 4 KiB units: 262144 of them become 2097152 blocks, which halve to
            // 1048576 KiB like a typed size.
            return group->getTotalFreeSpace() * 8;
        }
        *calculated = 0;
        return std::strtoull(text.c_str(), nullptr, 10);
    };
    U64 firstBlocks = 0;
    if (sizes > 0) {
        U8 calculated = 0;
        if (o(TOKEN_SIZE, 0)->getValue() == kRemaining) {
            // Drives outside a group have no free space to measure, so the first size cannot be
            // "remaining". This also keeps `requested` from using a null group just below.
            if (dg == nullptr) {
                return returnStatus(CLI_STAT_LD_CREATE_FIRST_LD_SIZE_REMAINING, "");
            }
            U16 block = 0;
            if (const int status = userPdListListPtr_->get(0)->get(0)->getBlockSize(&block)) {
                return status;
            }
        }
        firstBlocks = requested(0, dg, &calculated);
        // The first size is checked before anything is created. Later sizes are checked in the
        // loop, since "remaining" depends on what the earlier placements left.
        if (const int status = validateUserGivenSize(cmd, firstBlocks, numDrives, calculated)) {
            return status;
        }
    }
    U32 anchor = kNoAnchor;
    if (o(TOKEN_AFTERVD)) {
        // As typed: a number beyond 16 bits names no virtual drive.
        const U64 typed = static_cast<U64>(*o(TOKEN_AFTERVD, 0));
        // 70000 cut to 16 bits would be 4464 and could name another virtual drive, so it becomes
        // kAnchorNamesNone instead.
        anchor = typed > 0xFFFF ? kAnchorNamesNone : static_cast<U32>(typed);
    }

    json::Array rows;
    VdId* vdId = nullptr;
    // Holds a reference to the pointer, not a copy, so it deletes whichever id `vdId` holds when
    // the method ends. The returns below therefore need no cleanup of their own.
    struct ReleaseId {
        VdId*& id;
        ~ReleaseId() { delete id; }
    } releaseId{vdId};
    int status = 0;
    int next = 0;
    const bool spares = o(TOKEN_HOTSPARE_DRIVE) > 0;
    // A dedicated spare that fails fails the command, whatever step follows it, with
    // the description its failure had: a later success must not stand in for it.
    int spareStatus = 0;
    std::string spareText;
    auto assignSpares = [&](const std::string& shown) {
        spareStatus = setHSP(cpController, vdId, cmd, shown.c_str(), rows);
        if (spareStatus != 0) {
            // The description is taken now, since the next placement may replace the last response
            // it is built from. If it is empty, the message of the last failed spare row stands
            // in.
            spareText = describe(spareStatus, "");
            if (spareText.empty()) {
                spareText = spareFailure_.empty() ? cfgMessage(CLI_STAT_SPARE_ASSIGN_FAILED) : spareFailure_;
            }
        }
    };
    // This placement uses up size item 0, so the loop starts at 1 afterwards. With an existing
    // group, it starts at 0 and places everything there.
    if (dg == nullptr) {
        U64 createdKiB = 0;
        status = cfgOnNewArray(cpController, &vdId, cmd, &createdKiB);
        std::string shown;
        rows.Insert(vdRow(vdId, createdKiB, sizes > 0, firstBlocks, status, &shown));
        if (status != 0) {
            putRows(objObj, rows);
            return status;
        }
        next = 1;
        if (spares) {
            assignSpares(shown);
        }
    }
    // A command without sizes still makes one virtual drive. If the new arrays already took it,
    // `next` is 1 and the loop does not run.
    const U8 count = static_cast<U8>(sizes > 0 ? sizes : 1);
    for (int i = next; i < count; ++i) {
        U64 blocks = 0;
        if (i > 0) {
            // The placement before this one changed the configuration, so it is read again, and
            // the drive lists and the group are looked up afresh before more space is taken.
            if (const int read = s.config->updateConfig(controller, false, false, false, true, true)) {
                putRows(objObj, rows);
                if (isOEMkl) {
                    objObj["Legacy Message"] = json::String(getLegends());
                }
                return returnStatus(read, "");
            }
            // Moves the anchor on to the drive made last, which keeps the new ones in typed order:
            // after "aftervd 5" made number 7, the next is placed after 7. If the drive cannot be
            // found, the old anchor stays. First fit has no anchor to move.
            if (vdId != nullptr && anchor != kNoAnchor) {
                VirtualDisk* last = nullptr;
                s.volumes->getVd(vdId, &last);
                if (auto* lastId = last != nullptr ? dynamic_cast<VdId*>(last->getId()) : nullptr) {
                    anchor = lastId->getDisplayId();
                }
            }
            if ((status = createUserPdList(cpController, cmd)) != 0) {
                // Leaves the loop instead of returning, so the rows made so far are stored and the
                // status is recorded at the common end.
                break;
            }
            dg = nullptr;
            dgText.clear();
            const int found = s.drives->getDgFromPds(userPdListListPtr_, &dg, spansMayDiffer, &dgText);
            // By now the drives must form a group. This test comes before the one of `found`, so a
            // missing group is reported as such whatever status the lookup gave.
            if (dg == nullptr) {
                putRows(objObj, rows);
                return returnStatus(CLI_STAT_LD_CREATE_FAIL_DG_NOT_FOUND, "");
            }
            if (found != 0) {
                putRows(objObj, rows);
                return returnStatus(found, dgText);
            }
            U8 calculated = 0;
            blocks = requested(i, dg, &calculated);
            if (const int refused = validateUserGivenSize(cmd, blocks, numDrives, calculated)) {
                putRows(objObj, rows);
                return refused;
            }
        } else {
            blocks = firstBlocks;
        }
        bool allowed = false;
        // -1 carries no description of its own and is replaced by the message for a configuration
        // that is not allowed; other codes pass through.
        if (const int refused = s.config->configAllowedOnDg(dg, &allowed)) {
            putRows(objObj, rows);
            return returnStatus(refused == -1 ? CLI_STAT_CONFIG_NOT_ALLOWED : refused, "");
        }
        // The old id is needed up to the anchor step above and is freed only here. The null makes
        // a failed placement show a dash rather than the number of the drive before it.
        delete vdId;
        vdId = nullptr;
        U64 createdKiB = 0;
        status = cfgOnFreeSpace(cpController, dg, &vdId, static_cast<U8>(i), anchor, cmd, &createdKiB);
        std::string shown;
        rows.Insert(vdRow(vdId, createdKiB, sizes > 0, blocks, status, &shown));
        if (status != 0) {
            break;
        }
        // Spares belong to the first virtual drive only. When that one went on new arrays, they
        // were assigned there and `i` never is 0 here.
        if (i == 0 && spares) {
            assignSpares(shown);
        }
    }
    putRows(objObj, rows);
    if (isOEMkl) {
        objObj["Legacy Message"] = json::String(getLegends());
    }
    if (status == 0 && spareStatus != 0) {
        // Recorded directly because the text was already described when the spare failed. A failed
        // placement takes precedence over a failed spare.
        return recordForDispatch(spareStatus, spareText);
    }
    return returnStatus(status, "");
}
