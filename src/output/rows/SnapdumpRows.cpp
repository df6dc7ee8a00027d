// Rows of the snapdump list and snapdump operations, the personality list, the
// comparison with factory defaults, enclosure commands, the driver RTT result and
// auto-configuration properties.
#include <cstdio>
#include <utility>

#include "output/CLIHelper.h"
#include "output/rows/RowValues.h"

using rows::dash;
using rows::errorNumber;
using rows::textOrDash;
using rows::yesNo;

namespace {

// "Status" and the error keys of a per-object result; on success all three read "-".
void outcomeKeys(json::Object& row, int retCode, const std::string& errType, const std::string& msg)
{
    row["Status"] = json::String(retCode != 0 ? "Failed" : "Success");
    if (retCode != 0) {
        row["ErrType"] = textOrDash(errType);
        row["ErrCd"] = errorNumber(retCode);
        row["ErrMsg"] = json::String(msg);
    } else {
        row["ErrType"] = dash();
        row["ErrCd"] = dash();
        row["ErrMsg"] = dash();
    }
}

std::string compareValue(U32 value, bool israte)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%d%s", static_cast<int>(value), israte ? " %" : "");
    return text;
}

}  // namespace

void CLIHelper::formSnapdumpInfoOpStat(std::string snapdumpTime, U32 snapDumpSizeInBytes, U16 snapDumpId,
                                       U8 snapDumpTriggerType, json::Object& objStat, bool isMsAfterBoot)
{
    static const char* const triggers[] = {"Unknown", "Firmware", "OnDemand", "HostDiag"};
    objStat["ID"] = json::Number(snapDumpId);
    objStat["Size(Bytes)"] = json::Number(static_cast<long>(snapDumpSizeInBytes));
    objStat[isMsAfterBoot ? "Timestamp(Milliseconds after boot)" : "Timestamp(Localtime yyyy/mm/dd hh:mm:sec)"] =
        json::String(snapdumpTime);
    if (snapDumpTriggerType < sizeof(triggers) / sizeof(triggers[0])) {
        objStat["Trigger Type"] = json::String(triggers[snapDumpTriggerType]);
    }
}

void CLIHelper::formPersonalityInfoOpStat(int personalityId, std::string personalityName, bool isCurrent,
                                          bool isRequested, bool isMutable, bool isMutableWithForce,
                                          json::Object& objStat)
{
    objStat["ID"] = json::Number(personalityId);
    objStat["Name"] = json::String(personalityName);
    objStat["IsCurrent"] = yesNo(isCurrent);
    objStat["IsRequested"] = yesNo(isRequested);
    objStat["IsMutable"] = yesNo(isMutable);
    objStat["IsMutableWithForce"] = yesNo(isMutableWithForce);
}

void CLIHelper::formSnapdumpOpStat(U16 snapDumpId, U32 errCode, std::string errMsg, json::Object& objStat,
                                   std::string errType)
{
    objStat["ID"] = json::Number(snapDumpId);
    objStat["Status"] = json::String(errCode != 0 ? "Failed" : "Success");
    if (errCode != 0) {
        objStat["ErrType"] = textOrDash(errType);
        objStat["ErrCd"] = errorNumber(static_cast<long>(errCode));
    } else {
        objStat["ErrType"] = dash();
        objStat["ErrCd"] = dash();
    }
    // The caller's text is shown on success too.
    objStat["Msg"] = json::String(errMsg);
}

void CLIHelper::formCompareOpStat(bool isNumric, json::Object& objStat, std::string key, U32 currVal, U32 defVal,
                                  std::string currValStr, std::string defValStr, bool israte)
{
    objStat.Clear();
    objStat["Ctrl Prop"] = json::String(key);
    if (isNumric) {
        objStat["Current Value"] = json::String(compareValue(currVal, israte));
        objStat["Default Value"] = json::String(compareValue(defVal, israte));
    } else {
        objStat["Current Value"] = json::String(currValStr);
        objStat["Default Value"] = json::String(defValStr);
    }
}

void CLIHelper::enclDetailedErrStatus(U16 EncNumber, int retCode, std::string partialErrStat, json::Object& objStat,
                                      std::string errType)
{
    objStat["EID"] = json::Number(EncNumber);
    outcomeKeys(objStat, retCode, errType, partialErrStat);
}

int CLIHelper::buildDriverRTTCmdStatus(int ctrlIdIn, int statusCode, std::string errMsg, std::string errType)
{
    json::Object row;
    row["CtrlID"] = json::Number(ctrlIdIn);
    outcomeKeys(row, statusCode, errType, errMsg);
    arrStat.Insert(std::move(row));
    return statusCode;
}

void CLIHelper::formAutoCfgStat(std::string key, std::string msg, json::Object& objStat)
{
    objStat["Auto-config property"] = json::String(key);
    objStat["Value"] = json::String(msg);
}
