#include "commands/controller/SwEPackCp.h"

#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

bool ePackReady(CLIHelper& out, CtrlDataManager& ctrl, int absentStatus, int* status)
{
    bool flag = false;
    if (ctrl.isEnergyPackSupported(&flag) != 0 || !flag) {
        *status = out.handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_ENERGY_PACK_NOT_SUPPORTED));
        return false;
    }
    flag = false;
    if (ctrl.isEnergyPackPresent(&flag) != 0 || !flag) {
        *status = out.handleOutput(absentStatus, rows::words()->getCliMessage(CLI_CTRL_ENERGY_PACK_NOT_PRESENT));
        return false;
    }
    return true;
}

int SwEPackCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "SwEPackCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    CtrlDataManager& ctrl = *s.ctrl;
    int ended = 0;
    if (!ePackReady(*this, ctrl, 0, &ended)) {
        return ended;
    }
    bool partial = false;
    auto row = [&](int status, const char* label, const std::string& text, const std::string& type) {
        json::Object r;
        formOpStat(status, label, text, r, type, "", 0xFFFF);
        arrStat.Insert(std::move(r));
        partial = true;
    };
    auto failed = [&](int status, const char* label) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        row(status, label, text, errTypeStr);
    };
    if (const int status = ctrl.getEPackStatusInfo(objObj)) {
        failed(status, "Energy-Pack Status Information");
    }
    if ((*s.options)(TOKEN_ALL) > 0) {
        if (const int status = ctrl.getEPackPropInfo(objObj)) {
            failed(status, "Energy-Pack Properties Information");
        }
        json::Object vpd;
        const int status = ctrl.getEPackVPDInfo(vpd);
        if (status != 0) {
            failed(status, "Energy-Pack VPD Information");
        } else if (vpd.Empty()) {
            // No data: the row carries what the controller's answer said, if anything.
            std::string text, type;
            getfwerrordescription(0, text, type);
            row(0, "Energy-Pack VPD Information", text, type);
        } else {
            objObj["VPD Information"] = std::move(vpd);
        }
    }
    if (partial) {
        return handleOutput(-1, "");
    }
    return 0;
}
