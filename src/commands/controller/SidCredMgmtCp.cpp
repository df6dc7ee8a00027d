/*
 * Shows a controller's SID ownership or requests one of two settings for it. process first asks
 * whether the controller supports this, then branches on the command token. Rows gather in an
 * error and a success array, which are handed to the output members just before the final
 * handleOutput call. A set request answered with an advisory status counts as done: its row goes
 * into the error array, but the command ends with 0.
 */
#include "commands/controller/SidCredMgmtCp.h"

#include <string>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/ParsedObject.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

// Both values go to setCtrlSIDOwnershipInfo unchanged. Neither may be 0, which process uses for
// "no option given".
constexpr U8 kMsid = 1;
constexpr U8 kFw = 2;

// Done, with a note that a halted firmware or a host power cycle needs attention (the
// reboot and reset notes arrive as success).
bool advisory(int status)
{
    return CLIHelper::isAdvisory(status, true);
}

}  // namespace

int SidCredMgmtCp::process(CpController* cpController, ParsedObject* parsed)
{
    DEBUG_LOG(3, "SidCredMgmtCp::process Entering");
    CpStart s;
    if (const int failure = begin(cpController, parsed, cpneeds::kCtrl, s)) {
        return failure;
    }
    bool isSupported = false;
    if (s.ctrl->isSIDOwnershipMgmtSupported(&isSupported) != 0 || !isSupported) {
        return handleOutput(-1, rows::words()->getCliMessage(CLI_CTRL_SIDCREDENTIALMGMT_NOT_SUPPORTED));
    }
    const std::string tokenAttr = "SID Ownership Management";
    int retCode = 0;
    std::string errMsg;
    json::Object objResp;
    json::Array arrErr;
    json::Array arrSuccess;
    const KeyValueAdapter& options = *s.options;
    if (parsed->getTokenId() == TOKEN_SHOW) {
        retCode = s.ctrl->getCtrlSIDOwnershipInfo(objResp, true);
        if (retCode != 0) {
            getfwerrordescription(retCode, errMsg, errTypeStr);
            json::Object objStat;
            formOpStat(retCode, tokenAttr, errMsg, objStat, errTypeStr, "", 0xFFFF);
            arrErr.Insert(std::move(objStat));
        }
        // A failure that left part of the section filled still shows that part.
        if (!objResp.Empty()) {
            objObj["Manage SID Ownership"] = objResp;
        }
    } else if (parsed->getTokenId() == TOKEN_SET) {
        U8 sidOwnership = 0;
        std::string outputBuf;
        // MSID is looked at first and wins when both options are present.
        if (options(TOKEN_MSID) > 0) {
            sidOwnership = kMsid;
            outputBuf = "MSID";
        } else if (options(TOKEN_FW) > 0) {
            sidOwnership = kFw;
            outputBuf = "FW";
        }
        json::Object objStat;
        // Refused here, so the controller never receives an ownership value of 0.
        if (sidOwnership == 0) {
            retCode = -1;
            formOpStat(retCode, tokenAttr, "unsupported option", objStat, "CLI", "", 0xFFFF);
            arrErr.Insert(std::move(objStat));
        } else {
            retCode = s.ctrl->setCtrlSIDOwnershipInfo(sidOwnership);
            DEBUG_LOG(3, "SidCredMgmtCp::process - setCtrlSIDOwnershipInfo(%u) retCode:%d", sidOwnership, retCode);
            if (retCode == 0) {
                formOpStat(0, tokenAttr, outputBuf, objStat, "-", "", 0xFFFF);
                arrSuccess.Insert(std::move(objStat));
            } else {
                getfwerrordescription(retCode, errMsg, errTypeStr);
                // Tested after the description is fetched, because retCode is set to 0 below and
                // the note would be lost.
                if (advisory(retCode)) {
                    // Carried out: the note is shown as detailed status of a success.
                    retCode = 0;
                    formOpStat(0, tokenAttr, errMsg, objStat, errTypeStr, "", 0xFFFF);
                    SplFlag = true;
                } else {
                    formOpStat(retCode, tokenAttr, errMsg, objStat, errTypeStr, "", 0xFFFF);
                }
                arrErr.Insert(std::move(objStat));
            }
        }
    }
    // arrStat is assigned only when there are rows, so a clean success leaves it as it was.
    if (!arrErr.Empty()) {
        arrStat = arrErr;
    }
    if (!arrSuccess.Empty()) {
        // Cannot overwrite the section stored by the show branch, as only the set branch fills
        // arrSuccess.
        objObj["Manage SID Ownership"] = arrSuccess;
    }
    return handleOutput(retCode, "");
}
