/*
 * Turns on security for drive groups by sending the request to one virtual drive of each. The
 * configuration is refreshed first, then the groups named, or all of them, are taken in turn, and
 * the controller manager is fetched when "on" is asked. Outcomes become rows in arrStat, and a
 * non-zero status marks the run as partial, which picks the final message. A controller without
 * security enabled ends the whole command.
 */
#include "commands/vdrive/SetDgCp.h"

#include <utility>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/CmdObject.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

const char* const kSecurity = "Security";

// The first virtual drive of the group's arrays, in array order; null when none has one.
VirtualDisk* firstVd(ReArrayList* arrays)
{
    // Arrays that are null or cannot give their list are passed over rather than reported, so null
    // means that no usable drive was found anywhere in the group.
    for (U16 a = 0; arrays != nullptr && a < arrays->getCount(); ++a) {
        Array* array = arrays->get(a);
        VdList* vds = nullptr;
        if (array == nullptr || array->getVdList(&vds) != 0 || vds == nullptr) {
            continue;
        }
        for (U16 v = 0; v < vds->getCount(); ++v) {
            if (vds->get(v) != nullptr) {
                return vds->get(v);
            }
        }
    }
    return nullptr;
}

}  // namespace

// Clears the row object first, so one that is used again keeps no old columns. An empty property
// or value is shown as a dash.
void SetDgCp::crtDtldStatus(U16 dgNumber, std::string DgProp, std::string DgPropVal, int retVal, std::string opStat,
                            json::Object& objStat, std::string errType)
{
    objStat.Clear();
    objStat["DG"] = json::Number(dgNumber);
    objStat["Property"] = rows::textOrDash(DgProp);
    objStat["Value"] = rows::textOrDash(DgPropVal);
    rows::resultColumns(objStat, retVal, errType, opStat);
}

// Records the outcome and returns 255 for success and failure alike, so the caller cannot read the
// result from the return value. An empty text is replaced by the default message that fits
// retCode.
int SetDgCp::returnStatus(int retCode, std::string opStat)
{
    if (opStat.empty()) {
        opStat = cfgMessage(retCode == 0 ? CLI_STAT_DG_SET_SECURITY_SUCCESS : CLI_STAT_DG_SET_SECURITY_FAILED);
    }
    recordForDispatch(retCode, opStat);
    return 255;
}

int SetDgCp::process(CpController* cpController, ParsedObject* parsed)
{
    if (parsed == nullptr) {
        return returnStatus(255, "");
    }
    CpStart s;
    if (const int failure =
            begin(cpController, parsed, cpneeds::kConfig, s, {{cpneeds::kConfig, CLI_FAILED_TO_GET_CONFIG_INSTANCE}})) {
        return failure;
    }
    // Must precede getDgList, which hands out the groups of the refreshed configuration. On
    // failure the row keeps the real status, while the command is printed with -1.
    if (const int status = s.config->updateConfig(s.controller, false, false, true, false, false)) {
        std::string text, type;
        getfwerrordescription(status, text, type);
        json::Object row;
        formOpStat(status, rows::words()->STR_DRIVEGROUP_OBJ, text, row, type, "", 0xFFFF);
        arrStat.Insert(std::move(row));
        return printNow(-1, cfgMessage(CLI_FAILED_TO_GET_CONFIGURATION));
    }
    KeyValueAdapter& o = *s.options;
    DgList* groups = s.config->getDgList();
    const U16 count = groups != nullptr ? groups->getCount() : 0;
    const CfgTargets targets = cfgTargets(o, TOKEN_OBJ_DG, "DALL");
    const size_t passes = targets.all ? count : targets.numbers.size();
    bool partial = false;
    auto row = [&](U64 dg, const char* value, int status, const std::string& text, const std::string& type) {
        json::Object r;
        crtDtldStatus(static_cast<U16>(dg), kSecurity, value, status, text, r, type);
        arrStat.Insert(std::move(r));
        partial = partial || status != 0;
    };
    for (size_t i = 0; i < passes; ++i) {
        // A group's number is also its index in the list.
        const U64 dg = targets.all ? i : targets.numbers[i];
        // With 3 groups, 0 to 2 pass and 3 is "Not found". Since the count is 16 bits wide, a
        // number that passes also survives the cast below unchanged.
        if (dg >= count) {
            row(dg, "On", -1, "Not found", "CLI");
            continue;
        }
        ReArrayList* arrays = nullptr;
        DiskGroup* group = groups->get(static_cast<U16>(dg));
        if (group == nullptr || group->getArrayList(&arrays) != 0 || arrays == nullptr) {
            continue;
        }
        VirtualDisk* vd = firstVd(arrays);
        if (o(TOKEN_SECURITY) == 0) {
            continue;
        }
        // The option carries the token number of its keyword, not the text.
        const U32 value = static_cast<U32>(*o(TOKEN_SECURITY, 0));
        if (value == TOKEN_ON) {
            // The start asked for the configuration manager alone; the controller manager is
            // needed just for "on".
            cpMoreManagers(s, cpneeds::kCtrl);
            CtrlDataManager* ctrl = s.ctrl;
            bool enabled = false;
            // A missing manager, a failed query and disabled security are treated alike. Security
            // belongs to the controller, so the command ends here instead of going on to the next
            // group.
            if (ctrl == nullptr || ctrl->isSecurityEnabled(&enabled) != 0 || !enabled) {
                return printNow(-1, cfgMessage(CLI_CTRL_SECURITY_NOT_SUPPORTED));
            }
            // No virtual drive to carry the request: nothing is sent for the group.
            if (vd == nullptr) {
                row(dg, "On", -1, cfgMessage(CLI_STAT_DG_ENABLE_SECURITY_FAILED), "CLI");
                continue;
            }
            if (const int status = vd->LdMakeSecure()) {
                std::string text, type;
                getfwerrordescription(status, text, type);
                row(dg, "On", status, text.empty() ? cfgMessage(CLI_STAT_DG_ENABLE_SECURITY_FAILED) : text, type);
            } else {
                row(dg, "On", 0, "-", "-");
            }
        } else if (value == TOKEN_OFF) {
            // Refused here, with no request to the controller.
            row(dg, "Off", -1, cfgMessage(CLI_STAT_DG_DISABLE_SECURITY_NOT_SUPPORT), "CLI");
        }
    }
    // No row was made at all, for instance when all groups are asked for and there are none.
    if (arrStat.Empty()) {
        objObj["Legacy Message"] = json::String(cfgMessage(CLI_STAT_DG_NOT_FOUND));
    }
    return printNow(partial ? 1 : 0, cfgMessage(partial ? CLI_STAT_DG_SET_DG_FAIL : CLI_STAT_DG_SET_SECURITY_SUCCESS));
}
