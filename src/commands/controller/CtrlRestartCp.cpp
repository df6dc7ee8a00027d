/*
 * Restarts the controller, but only after reading whether online reset is disabled. A failed read,
 * an unreported setting or a disabled reset stops the command before the restart is issued.
 * Success returns at once with a catalogue text; the other outcomes each leave one row in the
 * detailed status and share the output at the end.
 */
#include "commands/controller/CtrlRestartCp.h"

#include <string>
#include <utility>

#include "commands/controller/MaintenanceRows.h"
#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"

namespace {

constexpr maintenance::RowKeys kKeys{"Ctrl_Oper", "Status", false};
constexpr const char* kOperation = "Controller Reset";

}  // namespace

int CtrlRestartCp::process(CpController* cpController, ParsedObject* parsed)
{
    CpStart s;
    // s.ctrl is used from here on, so a failed start must return first.
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    DEBUG_LOG(3, "CtrlRestartCp::process Entering");
    std::string description;
    json::Array failures;
    U32 forbidden = 0;
    bool populated = false;
    bool modifiable = false;
    int last = s.ctrl->getAllOnlineCtrlResetState(&forbidden, &populated, &modifiable);
    if (last != 0) {
        getfwerrordescription(last, description, errTypeStr);
        failures.Insert(maintenance::statusRow(kKeys, kOperation, last, errTypeStr, description));
    } else if (!populated) {
        last = -1;
        failures.Insert(maintenance::statusRow(kKeys, kOperation, last, "CLI", "Unavailable"));
    } else if (forbidden != 0) {
        last = -1;
        failures.Insert(maintenance::statusRow(kKeys, kOperation, last, "CLI", "Controller Reset is not allowed"));
    } else {
        last = s.ctrl->issueCtrlRestart();
        if (last == 0) {
            return handleOutput(0, rows::words()->getCliMessage(CLI_STAT_CTRL_RESTART_SUCCESS));
        }
        getfwerrordescription(last, description, errTypeStr);
        failures.Insert(maintenance::statusRow(kKeys, kOperation, last, errTypeStr, description));
    }
    arrStat = std::move(failures);
    // The description is empty for the Unavailable and not-allowed outcomes; their text is in the
    // row alone.
    const int printed = handleOutput(1, description);
    DEBUG_LOG(3, "CtrlRestartCp::process Exiting retCode:%d", last);
    // Paths that get here have left last non-zero: the failing status or -1.
    return last != 0 ? last : printed;
}
