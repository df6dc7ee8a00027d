// Status rows of operations on properties, drives and virtual drives, and the texts of
// the last error that callers put into them.
#include <cstdio>
#include <cstring>
#include <utility>

#include "output/CLIHelper.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "output/rows/ResponseDataSource.h"
#include "output/rows/RowValues.h"

using rows::dash;
using rows::errorNumber;
using rows::textOrDash;
using rows::words;

namespace {

const U16 NO_DRIVE_ID = 0xFFFF;

__RESP_PARAMS lastError()
{
    __RESP_PARAMS params;
    if (ResponseDataSource* source = ResponseDataSource::installed()) {
        source->getAk8ResponseData(&params);
    }
    return params;
}

void copyText(char* to, std::size_t room, const std::string& text)
{
    if (to == nullptr) {
        return;
    }
    std::snprintf(to, room, "%s", text.c_str());
}

}  // namespace

void CLIHelper::formOpStat(int retCode, std::string key, std::string msg, json::Object& objStat, std::string errType,
                           std::string driveStr, U16 pdPid)
{
    objStat["Prop"] = json::String(key);
    if (retCode == 0) {
        objStat["Description"] = json::String(msg);
        return;
    }
    if (!driveStr.empty()) {
        objStat["EID:Slt"] = json::String(driveStr);
    }
    if (pdPid != NO_DRIVE_ID) {
        objStat["PID"] = json::Number(pdPid);
    }
    objStat["Status"] = json::String("Failed");
    objStat["ErrType"] = textOrDash(errType);
    objStat["ErrCd"] = errorNumber(retCode);
    objStat["ErrMsg"] = json::String(msg);
}

void CLIHelper::buildDrvCmdStatus(char* PtrDrvNumStr, U16 drivePID, char* PtrCmdDescStr, std::string errType,
                                  int statusCode)
{
    json::Object row;
    std::string drive = PtrDrvNumStr != nullptr ? PtrDrvNumStr : "";
    if (drivePID == NO_DRIVE_ID) {
        row["EID"] = json::String(drive);
    } else {
        row["EID:Slt"] = json::String(drive);
        row["PID"] = json::Number(drivePID);
    }
    row["Status"] = json::String(statusCode != 0 ? "Failed" : "Success");
    row["ErrType"] = textOrDash(errType);
    if (statusCode != 0) {
        row["ErrCd"] = errorNumber(statusCode);
    } else {
        row["ErrCd"] = dash();
    }
    row["ErrMsg"] = json::String(PtrCmdDescStr != nullptr ? PtrCmdDescStr : "");
    arrStat.Insert(std::move(row));
}

void CLIHelper::crtDtldStatusForLdOp(U16 ldNumber, std::string VdProp, int retCode, std::string opStat,
                                     json::Object& objStat, std::string errType)
{
    objStat[words()->STR_VD_OBJ] = json::Number(ldNumber);
    objStat["Operation"] = textOrDash(VdProp);
    objStat["Status"] = json::String(retCode != 0 ? "Failed" : "Success");
    objStat["ErrType"] = textOrDash(errType);
    if (retCode != 0) {
        objStat["ErrCd"] = errorNumber(retCode);
        objStat["ErrMsg"] = json::String(opStat);
    } else {
        objStat["ErrCd"] = dash();
        objStat["ErrMsg"] = dash();
    }
}

void CLIHelper::getfwerrordescription(int error, std::string& returnMsg, std::string& errType)
{
    __RESP_PARAMS params = lastError();
    errType = params.errorType.empty() ? std::string("-") : params.errorType;
    returnMsg = params.messageToReturn;
    // A failure the program found itself has no handler text: its own catalogue speaks.
    if (returnMsg.empty() && error >= CLI_STAT_OK && error < CLI_STAT_END) {
        errType = "CLI";
        const char* text = words()->getCliMessage(error);
        returnMsg = text != nullptr ? text : "";
    }
}

void CLIHelper::getFWErrorMsg(U32, char* PtrStatStr, std::string& errType)
{
    __RESP_PARAMS params = lastError();
    copyText(PtrStatStr, 512, params.messageToReturn);
    errType = params.errorType;
}

bool CLIHelper::takeReasonCodeDescription()
{
    getReasonCodeMsg(msgStr);
    if (msgStr[0] == '\0') {
        return false;
    }
    cmdDescription = msgStr;
    return true;
}

void CLIHelper::getReasonCodeMsg(char* PtrStatStr)
{
    __RESP_PARAMS params;
    ResponseDataSource* source = ResponseDataSource::installed();
    if (source != nullptr) {
        source->getScsiFailReasonCodeDesc(&params);
    }
    copyText(PtrStatStr, 200, params.reasonCodeDesc);
    if (source != nullptr) {
        source->clearScsiFailReasonCodeDesc();
    }
}
