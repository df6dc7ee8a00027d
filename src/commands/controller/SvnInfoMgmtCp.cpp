#include "commands/controller/SvnInfoMgmtCp.h"

#include <string>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/ParsedObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

int SvnInfoMgmtCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "SvnInfoMgmtCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    bool isSupported = false;
    if (s.ctrl->isSVNMgmtSupported(&isSupported) != 0 || !isSupported) {
        return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_SVNMGMT_NOT_SUPPORTED));
    }
    std::string errMsg;
    json::Object objStat;
    if (parsed->getTokenId() == TOKEN_SHOW) {
        json::Object objResp;
        const int retCode = s.ctrl->getCtrlSVNMgmtInfo(objResp);
        if (retCode != 0) {
            getfwerrordescription(retCode, errMsg, errTypeStr);
            formOpStat(retCode, "SVN Info Management", errMsg, objStat, errTypeStr, "", 0xFFFF);
            json::Array arrErr;
            arrErr.Insert(std::move(objStat));
            arrStat = arrErr;
        }
        if (!objResp.Empty()) {
            objObj["Security Version Number Information"] = objResp;
        }
        return handleOutput(retCode, "");
    }
    if (parsed->getTokenId() == TOKEN_COMMIT) {
        // The commit knows no advisory statuses: anything but 0 failed.
        const int retCode = s.ctrl->commitCtrlSvnMgmtInfo();
        DEBUG_LOG(3, "SvnInfoMgmtCp::process - commitCtrlSvnMgmtInfo retCode:%d", retCode);
        if (retCode != 0) {
            getfwerrordescription(retCode, errMsg, errTypeStr);
            formOpStat(retCode, "SVN Commit", errMsg, objStat, errTypeStr, "", 0xFFFF);
            arrStat.Insert(std::move(objStat));
            return handleOutput(retCode, "SVN Info Management Commit failed.");
        }
        return handleOutput(0, rows::words()->getCliMessage(CLI_CTRL_COMMITSVNMGMT_INFO_SUCC));
    }
    return handleOutput(0, "");
}
