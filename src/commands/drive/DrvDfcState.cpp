/*
 * Sets one power state on the listed enclosure slots and reports a row for each. The power word is
 * chosen once, then sent slot by slot through the controller manager, and a slot that fails does
 * not stop those after it. Rows and legend must be in the result object before handleOutput ends
 * the command.
 */
#include "commands/drive/DrvDfcState.h"

#include <cstdio>
#include <string>
#include <utility>

#include "commands/drive/DrivesOption.h"
#include "data/controller/CtrlDataManager.h"
#include "output/json/Elements.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "wire/qk8/Enclosure.h"

namespace {

// The power words, the first present wins; none is the "on" form.
struct PowerWord {
    U16 token;
    U8 state;
    const char* operation;
};
constexpr PowerWord kPowerWords[] = {
    {TOKEN_OFF, QK8_ENCL_SLOT_DFC_PD_POWER_OFF, "Off"},
    {TOKEN_POWERCYCLE, QK8_ENCL_SLOT_DFC_PD_POWER_CYCLE, "PowerCycle"},
};
constexpr PowerWord kPowerOn = {0, QK8_ENCL_SLOT_DFC_PD_POWER_ON, "On"};

}  // namespace

void DrvDfcState::formStat(const std::string& drv, const std::string& operation, int retCode, const std::string& msg,
                           const std::string& errType, json::Object& objResp)
{
    objResp["EID:Slt"] = json::String(drv);
    objResp["Operation"] = json::String(operation);
    objResp["Status"] = json::String(retCode == 0 ? "Success" : "Failed");
    // On success the type and message become "-" whatever the caller passed, while the code stays
    // the number 0.
    objResp["ErrType"] = json::String(retCode == 0 ? "-" : errType);
    objResp["ErrCd"] = json::Number(retCode);
    objResp["ErrMsg"] = json::String(retCode == 0 ? "-" : msg);
}

std::string DrvDfcState::getPdLegends()
{
    return "EID=Enclosure Device ID|Slt=Drive Bay No\n";
}

int DrvDfcState::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kNone, s)) {
        return failure;
    }
    cpMoreManagers(s, cpneeds::kCtrl);
    CtrlDataManager* ctrl = s.ctrl;
    if (ctrl == nullptr) {
        return handleOutput(-1, Resource::getInstance()->getCliMessage(CLI_CTRL_MANAGER_INSTANCE_FAIL));
    }
    if (!ctrl->isEnclSlotDFCSupported()) {
        return handleOutput(-1, Resource::getInstance()->getCliMessage(CLI_DRV_DFC_POWER_STATE_NOT_SUPPORTED));
    }
    KeyValueAdapter& o = *s.options;
    const PowerWord* word = &kPowerOn;
    for (const PowerWord& w : kPowerWords) {
        if (o(w.token)) {
            word = &w;
            break;
        }
    }
    int overall = 0;
    json::Array rows;
    for (const ListedDrive& d : listedDrives(o)) {
        const int code = ctrl->setPdDfcState(d.enclosure, d.slot, word->state);
        std::string text, type;
        if (code != 0) {
            getfwerrordescription(code, text, type);
            // The last failing slot gives the command its status and a later success does not
            // clear it: codes 0, 5, 0 end as 5.
            overall = code;
        }
        // Two 16-bit numbers at their widest, "65535:65535", need 12 bytes with the terminator.
        char place[16];
        snprintf(place, sizeof place, "%d:%d", d.enclosure, d.slot);
        json::Object row;
        formStat(place, word->operation, code, text, type, row);
        rows.Insert(std::move(row));
    }
    std::string description;
    // Without a listed pair the loop never ran, so the command ends with status 0 and only the
    // text below.
    if (!rows.Empty()) {
        objObj["Enclosure Drive Power state Information"] = std::move(rows);
        objObj["Legacy Message"] = json::String(getPdLegends());
    } else {
        description = "No Drives present for DrivePower state operation";
    }
    return handleOutput(overall, description);
}
