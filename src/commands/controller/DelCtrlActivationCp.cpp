#include "commands/controller/DelCtrlActivationCp.h"

#include <string>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"

int DelCtrlActivationCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "DelCtrlActivationCp::process Entering");
    int status = s.ctrl->deleteOfflineActivation();
    if (status == 0) {
        return handleOutput(0, "Offline activation cancelled successfully");
    }
    std::string text;
    getfwerrordescription(status, text, errTypeStr);
    json::Object row;
    formOpStat(status, "Delete Offline Activation", text, row, errTypeStr, "", 0xFFFF);  // no drive
    json::Array activation;
    activation.Insert(std::move(row));
    objObj["Activation"] = std::move(activation);
    status = handleOutput(status, "");
    DEBUG_LOG(3, "DelCtrlActivationCp::process Exiting retCode:%d", status);
    return status;
}
