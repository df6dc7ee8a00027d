#include "commands/controller/CmpCtPrCp.h"

#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"

void CmpCtPrCp::formOpStat(int status, std::string operation, std::string text, std::string errType, json::Object& row)
{
    if (status == 0) {
        return;
    }
    row["Ctrl_Oper"] = json::String(operation);
    row["Status"] = json::String("Failed");
    row["ErrType"] = rows::textOrDash(errType);
    row["ErrCd"] = rows::errorNumber(status);
    row["ErrMsg"] = json::String(text);
}

int CmpCtPrCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "CmpCtPrCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    const int status = s.ctrl->compDefaultCtrlProps(objObj);
    if (status != 0) {
        std::string text;
        getfwerrordescription(status, text, errTypeStr);
        json::Object row;
        formOpStat(status, "Compare Controller Properties", text, errTypeStr, row);
        arrStat.Insert(std::move(row));
    }
    return handleOutput(status, "Compare Factory defaults");
}
