#include "commands/controller/StartDiagCp.h"

#include <string>
#include <utility>

#include "commands/controller/MaintenanceRows.h"
#include "data/controller/CtrlDataManager.h"
#include "output/CtPrint.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"

namespace {

constexpr maintenance::RowKeys kKeys{"Ctrl_Oper", "Status", false};
constexpr U32 kDefaultSeconds = 20;
constexpr U32 kMostSeconds = 120;

}  // namespace

int StartDiagCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "StartDiagCp::process Entering");
    bool supported = false;
    if (s.ctrl->isSelfDiagCheckSupported(&supported) != 0 || !supported) {
        return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_SELF_DIAG_CHECK_NOT_SUPPORTED));
    }
    U32 duration = kDefaultSeconds;
    if (KeyValue* option = s.options->get(TOKEN_DURATION, 0)) {
        duration = option->getIntValue();
        if (duration == 0) {
            return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_DIAG_DUR_INVALID));
        }
    }
    if (duration > kMostSeconds) {
        return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_DIAG_DUR_FAIL));
    }
    if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter) {
        PRINT_MESSAGE(MSGID_CP_ADP_DIAG_NOTIFY, static_cast<long>(duration));
    }
    json::Array results;
    int status = s.ctrl->startDiag(duration, &results);
    std::string description;
    if (status != 0) {
        getfwerrordescription(status, description, errTypeStr);
        if (description.empty()) {
            description = rows::words()->getCliMessage(CLI_CTRL_DIAG_FAIL);
        }
        if (results.Empty()) {
            results.Insert(maintenance::statusRow(kKeys, "Controller Diagnostic", status, errTypeStr, description));
        }
    } else {
        description = rows::words()->getCliMessage(CLI_CTRL_DIAG_DUR_SUCESS);
        if (results.Empty()) {
            json::Object summary;
            summary["Property"] = json::String("Adapter Diagnostic");
            summary["Value"] = json::Number(static_cast<long>(duration));
            results.Insert(std::move(summary));
        }
        SplFlag = true;
    }
    if (!results.Empty()) {
        arrStat = std::move(results);
    }
    status = handleOutput(status, description);
    DEBUG_LOG(3, "StartDiagCp::process Exiting retCode:%d", status);
    return status;
}
