/*
 * Asks the controller whether it can do a factory operation, and later turns the status of that
 * operation into output. Both steps share the caller's row array: a refusal adds its row there and
 * sets the status, and the answer moves the array into the helper's arrStat. A zero status skips
 * the rows and gives the success message.
 */
#include "commands/controller/FactoryRequest.h"

#include <string>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "output/rows/RowValues.h"

bool factoryCapability(CLIHelper& out, CtrlDataManager& ctrl, const char* label, int (CtrlDataManager::*query)(bool*),
                       int unsupportedMessage, json::Array& rows, int* status)
{
    bool supported = false;
    const int answer = (ctrl.*query)(&supported);
    json::Object row;
    // The query's status is tested first, so a failed query is reported with its own code and not
    // as an unsupported feature.
    if (answer != 0) {
        std::string text;
        out.getfwerrordescription(answer, text, out.errTypeStr);
        out.formOpStat(answer, label, text, row, out.errTypeStr, "", 0xFFFF);
        *status = answer;
    } else if (!supported) {
        out.formOpStat(0, label, rows::words()->getCliMessage(unsupportedMessage), row, "", "", 0xFFFF);
        *status = -1;
    } else {
        return true;
    }
    rows.Insert(std::move(row));
    return false;
}

int factoryAnswer(CLIHelper& out, const FactoryRequest& request, int status, json::Array& rows)
{
    if (status == 0) {
        return out.handleOutput(0, rows::words()->getCliMessage(request.successMessage));
    }
    std::string text;
    out.getfwerrordescription(status, text, out.errTypeStr);
    json::Object row;
    if (CLIHelper::isAdvisory(status, request.powerCycleDone)) {
        out.formOpStat(0, request.label, text, row, "", "", 0xFFFF);
        // An advisory status keeps its text in the row but is turned to 0, so handleOutput gets a
        // success.
        CLIHelper::SplFlag = true;
        status = 0;
    } else {
        out.formOpStat(status, request.label, text, row, out.errTypeStr, "", 0xFFFF);
    }
    rows.Insert(std::move(row));
    out.arrStat = std::move(rows);
    return out.handleOutput(status, "");
}
