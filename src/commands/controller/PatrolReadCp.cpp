/*
 * Carries out the start, stop, suspend and resume requests for patrol read through one function
 * driven by a PatrolReadOp record. Each class returns its own record from op, and runPatrolReadOp
 * takes from it the checks, the member function to call, the source of the error text and the
 * return rule. Rows are gathered in two arrays, successes and failures, and handed over together
 * after the loop.
 */
#include "commands/controller/PatrolReadCp.h"

#include <string>
#include <utility>

#include "commands/controller/MaintenanceRows.h"
#include "data/controller/CtrlDataManager.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

constexpr maintenance::RowKeys kKeys{"Operation", "Result", false};

json::Object operationRow(int status, const std::string& operation, const std::string& message,
                          const std::string& errType)
{
    return maintenance::statusRow(kKeys, operation, status, errType, message);
}

}  // namespace

int runPatrolReadOp(CLIHelper& out, const PatrolReadOp& op, CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    if (const int failure = cpBegin(out, cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "runPatrolReadOp %s Entering", op.operation);
    json::Array success;
    json::Array failures;
    bool partialErr = false;
    int last = 0;
    const KeyValueAdapter& options = *s.options;
    for (int i = 0; i < options.count(); ++i) {
        // Options with other keys are passed over; with no patrol-read option no request is sent
        // and handleOutput gets 0.
        if (options.get(i)->getKey() != TOKEN_PATROLREAD) {
            continue;
        }
        bool supported = false;
        if (s.ctrl->isPatrolReadSupported(&supported) != 0 || !supported) {
            return out.handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_PATROL_READ_NOT_SUPPORTED));
        }
        if (op.checksBgSuspend) {
            bool bgSupported = false;
            if (const int status = s.ctrl->isSuspendResumeBGOpsSupported(&bgSupported)) {
                return status;  // the dispatch writes the answer for it
            }
            if (!bgSupported) {
                // A controller without background suspend and resume gets a row of type CLI with
                // status -1, and the request is not sent.
                failures.Insert(operationRow(-1, op.operation, rows::words()->getCliMessage(op.bgUnsupported), "CLI"));
                partialErr = true;
                last = -1;
                continue;
            }
        }
        last = (s.ctrl->*op.request)();
        if (last == 0) {
            success.Insert(operationRow(0, op.operation, "Success", ""));
            continue;
        }
        std::string message;
        if (op.takesResponseText) {
            char text[512] = {};
            out.getFWErrorMsg(static_cast<U32>(last), text, out.errTypeStr);
            message = text;
        } else {
            out.getfwerrordescription(last, message, out.errTypeStr);
            if (message.empty() && op.fallback != nullptr) {
                message = op.fallback;
            }
        }
        failures.Insert(operationRow(last, op.operation, message, out.errTypeStr));
        partialErr = true;
    }
    // Failures go to arrStat even when there are none, while the success section is added just
    // when it has rows.
    out.arrStat = std::move(failures);
    if (!success.Empty()) {
        out.objObj["Controller Operation"] = std::move(success);
    }
    // handleOutput gets 1 if a row failed and 0 otherwise, whatever the firmware's code was. If a
    // lone suspend fails with status 12, handleOutput is given 1 and the function returns 12; a
    // start failing the same way returns what handleOutput gave.
    const int written = out.handleOutput(partialErr ? 1 : 0, "");
    DEBUG_LOG(3, "runPatrolReadOp %s Exiting status:%d", op.operation, last);
    return op.returnsLastStatus ? last : written;
}

const PatrolReadOp& StrtCtrP::op()
{
    // Start sends its request without the background check, and shows the fallback text when the
    // status has no description.
    static const PatrolReadOp kOp{"Start Patrol Read",         false, 0, &CtrlDataManager::startPr, false,
                                  "Start Patrol Read failed.", false};
    return kOp;
}

const PatrolReadOp& StopCtrP::op()
{
    // Stop takes its text from getFWErrorMsg, a path that does not read the fallback, so that
    // field can be null.
    static const PatrolReadOp kOp{"Stop Patrol Read", false, 0, &CtrlDataManager::stopPr, true, nullptr, false};
    return kOp;
}

const PatrolReadOp& SusCtrP::op()
{
    // The background check is on, and the closing true makes the command return the request's
    // status itself.
    static const PatrolReadOp kOp{
        "Suspend Patrol Read",         true, CLI_STAT_SUSPEND_NOT_SUPPORTED, &CtrlDataManager::pausePr, false,
        "Suspend Patrol Read failed.", true};
    return kOp;
}

const PatrolReadOp& ResCtrP::op()
{
    static const PatrolReadOp kOp{
        "Resume Patrol Read",        true, CLI_STAT_RESUME_NOT_SUPPORTED, &CtrlDataManager::resumePr, false,
        "Resume patrolread failed.", true};
    return kOp;
}
