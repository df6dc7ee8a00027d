// Status rows of SAS phys, PCIe lanes and links: state, speed, views and counter resets.
#include "output/CLIHelper.h"
#include "output/rows/RowValues.h"

using rows::dash;
using rows::errorNumber;
using rows::numberOrAll;
using rows::textOrDash;

namespace {

// The status keys shared by the family; `extraKey` (a state or a speed) sits between
// "Status" and "ErrType" when given.
void statusKeys(json::Object& row, int retCode, const char* successWord, const char* extraKey,
                const std::string& extraValue, const std::string& errType, const std::string& msg, bool msgOnSuccess)
{
    row["Status"] = json::String(retCode != 0 ? "Failed" : successWord);
    if (extraKey != nullptr) {
        row[extraKey] = json::String(extraValue);
    }
    if (retCode != 0) {
        row["ErrType"] = textOrDash(errType);
        row["ErrCd"] = errorNumber(retCode);
        row["ErrMsg"] = textOrDash(msg);
        return;
    }
    row["ErrType"] = dash();
    row["ErrCd"] = dash();
    row["ErrMsg"] = msgOnSuccess ? textOrDash(msg) : dash();
}

}  // namespace

void CLIHelper::formLinkStateOpStat(int retCode, U8 linkNum, U16 phyNum, std::string state, std::string msg,
                                    json::Object& objStat, std::string errType)
{
    objStat["PhyNum"] = json::Number(phyNum);
    objStat["LinkNum"] = numberOrAll(linkNum);
    statusKeys(objStat, retCode, "Success", "State", state, errType, msg, true);
}

void CLIHelper::formPhySetOpStat(int retCode, U8 portNum, U16 phyNum, std::string state, std::string msg,
                                 json::Object& objStat, std::string errType)
{
    objStat["PhyNum"] = json::Number(phyNum);
    // Here 255 is no port at all, not every port.
    if (portNum == 255) {
        objStat["PortNum"] = dash();
    } else {
        objStat["PortNum"] = json::Number(portNum);
    }
    statusKeys(objStat, retCode, "Success", "State", state, errType, msg, true);
}

void CLIHelper::formPhyStateOpStat(int retCode, U8 portNum, std::string state, std::string msg, json::Object& objStat,
                                   std::string errType)
{
    objStat[retCode != 0 ? "PhyNum" : "PortNum"] = numberOrAll(portNum);
    statusKeys(objStat, retCode, "Success", "State", state, errType, msg, true);
}

void CLIHelper::formPhySpeedShowOpStat(int retCode, U8 phyNum, std::string speed, std::string msg,
                                       json::Object& objStat, std::string errType)
{
    objStat["PhyNum"] = numberOrAll(phyNum);
    statusKeys(objStat, retCode, "Succeeded", "Speed", speed, errType, msg, true);
}

void CLIHelper::formPCIePhySpeedShowOpStat(int retCode, U8 linkNum, std::string speed, std::string msg,
                                           json::Object& objStat, std::string errType)
{
    objStat["LinkNum"] = numberOrAll(linkNum);
    statusKeys(objStat, retCode, "Succeeded", "Speed", speed, errType, msg, true);
}

void CLIHelper::formPhyShowOpStat(int retCode, U16 phyNum, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["PhyNum"] = json::Number(phyNum);
    statusKeys(objStat, retCode, "Succeeded", nullptr, std::string(), errType, msg, false);
}

void CLIHelper::formPhyResetOpStat(int retCode, U16 phyNum, std::string msg, json::Object& objStat, std::string errType)
{
    objStat["PhyNum"] = json::Number(phyNum);
    statusKeys(objStat, retCode, "Success", nullptr, std::string(), errType, msg, true);
}
