// Rows of a multi-function controller: its PCI functions, their properties, the maps of
// drives and virtual drives onto functions, the function profiles and the status rows
// of function commands.
#include <cstdio>
#include <cstring>

#include "output/CLIHelper.h"
#include "output/messages/Resource.h"
#include "output/rows/RowValues.h"
#include "wire/ControllerFunctionRecords.h"

using rows::dash;
using rows::errorNumber;
using rows::textOrDash;
using rows::words;
using rows::yesNo;

namespace {

const U8 NO_FUNCTION = 255;

// A record the caller did not give reads as one with nothing supplied.
const QK8_CTRL_FUNC_INFO& orEmpty(const QK8_CTRL_FUNC_INFO* info)
{
    static const QK8_CTRL_FUNC_INFO empty = {};
    return info != nullptr ? *info : empty;
}

json::String suppliedYesNo(bool supplied, bool value)
{
    return supplied ? yesNo(value) : dash();
}

json::String suppliedCount(bool supplied, unsigned int value)
{
    if (!supplied) {
        return dash();
    }
    char text[16];
    std::snprintf(text, sizeof(text), "%d", static_cast<int>(value));
    return json::String(text);
}

// The firmware does not promise a terminating NUL in its fixed-size texts.
std::string boundedText(const void* bytes, std::size_t size)
{
    const char* text = static_cast<const char*>(bytes);
    return std::string(text, strnlen(text, size));
}

json::UnknownElement functionId(U8 funcId)
{
    if (funcId == NO_FUNCTION) {
        return dash();
    }
    return json::Number(funcId);
}

// A mapping made for management only does not expose the object to the host.
json::String mapped(U8 funcId, bool mgmt)
{
    if (funcId == NO_FUNCTION) {
        return dash();
    }
    return json::String(mgmt ? "No" : "Yes");
}

// The logical unit number of the first level of a single-level LUN structure; false for
// addressing methods that carry none.
bool decodeLun(U64 lunValue, long long* lun)
{
    unsigned int byte0 = static_cast<unsigned int>(lunValue & 0xFF);
    unsigned int byte1 = static_cast<unsigned int>((lunValue >> 8) & 0xFF);
    switch (byte0 >> 6) {
    case 0:  // peripheral device addressing
        *lun = byte1;
        return true;
    case 1:  // flat space addressing
        *lun = static_cast<long long>((byte0 & 0x3F) * 256 + byte1);
        return true;
    default:
        return false;
    }
}

std::string lunNsText(U64 lunValue, U32 nsID)
{
    char text[64];
    long long lun = 0;
    bool hasLun = decodeLun(lunValue, &lun);
    if (hasLun && nsID != 0) {
        std::snprintf(text, sizeof(text), "%lld/%d", lun, static_cast<int>(nsID));
    } else if (hasLun) {
        std::snprintf(text, sizeof(text), "%lld/-", lun);
    } else if (nsID != 0) {
        std::snprintf(text, sizeof(text), "-/%d", static_cast<int>(nsID));
    } else {
        return "-";
    }
    return text;
}

}  // namespace

void CLIHelper::formFuncInfoOpStat(json::Object& objStat, QK8_CTRL_FUNC_INFO* currInfo, QK8_CTRL_FUNC_INFO* popInfo)
{
    const QK8_CTRL_FUNC_INFO& curr = orEmpty(currInfo);
    const QK8_CTRL_FUNC_INFO& pop = orEmpty(popInfo);

    objStat["FuncID"] = json::Number(curr.ref.qkCtrlFuncRef.ctrlFuncId);

    unsigned int bus = curr.bdf & 0xFF;
    unsigned int device = (curr.bdf >> 8) & 0x1F;
    unsigned int function = (curr.bdf >> 13) & 0x7;
    char pci[32];
    if (pop.pciSegment != 0) {
        std::snprintf(pci, sizeof(pci), "%04x:%02x:%02x:%0x", curr.pciSegment, bus, device, function);
    } else {
        std::snprintf(pci, sizeof(pci), "----:%02x:%02x:%0x", bus, device, function);
    }
    objStat["PCI-Info"] = json::String(pci);

    if (pop.status.isEnabled) {
        objStat["State"] = json::String(curr.status.isEnabled ? "Enabled" : "Disabled");
    } else {
        objStat["State"] = dash();
    }
    objStat["Supervisor"] = suppliedYesNo(pop.status.isSupervisor, curr.status.isSupervisor);
    objStat["IsCurrent"] = suppliedYesNo(pop.status.isCurrentCtrlFunc, curr.status.isCurrentCtrlFunc);
    if (pop.ctrlFuncType != 0) {
        objStat["FuncType"] = json::String(curr.ctrlFuncType == QK8_MF_TYPE_NVME ? "NVMe" : "MPI");
    } else {
        objStat["FuncType"] = dash();
    }
    if (pop.name[0] != 0) {
        objStat["Name"] = json::String(boundedText(curr.name, sizeof(curr.name)));
    } else {
        objStat["Name"] = dash();
    }
    std::string serial = boundedText(curr.serialNumber, sizeof(curr.serialNumber));
    objStat["SerialNo"] = pop.serialNumber[0] == 0 ? dash() : textOrDash(serial);
}

void CLIHelper::formFuncDetInfoOpStat(json::Object& objStat, QK8_CTRL_FUNC_INFO* currInfo, QK8_CTRL_FUNC_INFO* popInfo,
                                      QK8_CTRL_FUNC_PROPERTIES funcProp, QK8_CTRL_FUNC_PROPERTIES popFuncProp)
{
    const QK8_CTRL_FUNC_INFO& curr = orEmpty(currInfo);
    const QK8_CTRL_FUNC_INFO& pop = orEmpty(popInfo);

    objStat.Clear();
    objStat["IOCapable"] = suppliedYesNo(pop.status.isIOCapable, curr.status.isIOCapable);
    objStat["AUAssignCapable"] = suppliedYesNo(pop.status.supportAUAssignment, curr.status.supportAUAssignment);
    objStat["MaxQueues"] = suppliedCount(pop.maxQueues != 0, curr.maxQueues);
    objStat["MaxMSIXVector"] = suppliedCount(pop.maxMsixVectors != 0, curr.maxMsixVectors);
    if (popFuncProp.firstDevicePersistentId == 0) {
        objStat["First Reporting Device Persistent Id"] = dash();
    } else if (funcProp.firstDevicePersistentId == 0xFFFF) {
        objStat["First Reporting Device Persistent Id"] = json::String("None");
    } else {
        objStat["First Reporting Device Persistent Id"] = suppliedCount(true, funcProp.firstDevicePersistentId);
    }

    char key[100];
    if (pop.maxAssociatedJBODs != 0) {
        std::snprintf(key, sizeof(key), "Maximum Allowed %ss for Mapping", words()->STR_JBOD_OBJ);
        objStat[key] = suppliedCount(true, curr.maxAssociatedJBODs);
    }
    if (pop.maxAssociatedLDs != 0) {
        std::snprintf(key, sizeof(key), "Maximum Allowed %ss for Mapping", words()->STR_VD_DET_OBJ);
        objStat[key] = suppliedCount(true, curr.maxAssociatedLDs);
    }
}

void CLIHelper::formLDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, U16 ldid, std::string ldstate,
                                    bool mgmt)
{
    objStat["FuncID"] = functionId(funcId);
    objStat["FuncState"] = json::String(state ? "Enabled" : "Disabled");
    std::memset(msgStr, 0, sizeof(msgStr));
    std::snprintf(msgStr, sizeof(msgStr), "%s-ID", words()->STR_VD_OBJ);
    objStat[msgStr] = json::Number(ldid);
    objStat["State"] = json::String(ldstate);
    objStat["Mapped"] = mapped(funcId, mgmt);
}

void CLIHelper::formVDFuncRefOpStat(json::Object& objStat, U16 ldid, std::string ldstate)
{
    std::memset(msgStr, 0, sizeof(msgStr));
    std::snprintf(msgStr, sizeof(msgStr), "%s-ID", words()->STR_VD_OBJ);
    objStat[msgStr] = json::Number(ldid);
    objStat["State"] = json::String(ldstate);
}

void CLIHelper::formPDFuncMapOpStat(json::Object& objStat, U8 funcId, bool state, std::string drv, U16 pdid,
                                    std::string pdstate, bool mgmt, bool auLvlAssoc, U32 nsID, U64 lunValue)
{
    objStat["FuncID"] = functionId(funcId);
    objStat["FuncState"] = json::String(state ? "Enabled" : "Disabled");
    objStat["EID:Slt"] = json::String(drv);
    objStat["PID"] = json::Number(pdid);
    objStat["State"] = json::String(pdstate);
    objStat["Mapped"] = mapped(funcId, mgmt);
    if (auLvlAssoc) {
        objStat["LUN/NSID"] = json::String(lunNsText(lunValue, nsID));
    }
}

void CLIHelper::formPDFuncRefOpStat(json::Object& objStat, std::string drv, U16 pdid, std::string pdstate)
{
    objStat["EID:Slt"] = json::String(drv);
    objStat["PID"] = json::Number(pdid);
    objStat["State"] = json::String(pdstate);
}

void CLIHelper::formProfInfoOpStat(U16 profId, bool isCurrent, bool isReq, bool isSelect, bool isSelectFrc, U8 dmhi,
                                   U8 funcType, U8 minFunc, U8 maxFunc, U16 queue, U8 strtFuncID,
                                   U8 maxSingleJBODCtrlFunc, bool isDefault, json::Object& objStat)
{
    objStat["ProfileID "] = json::Number(profId);
    objStat["IsCurrent"] = yesNo(isCurrent);
    objStat["IsRequested"] = yesNo(isReq);
    objStat["IsDefault"] = yesNo(isDefault);
    objStat["Selectable"] = yesNo(isSelect);
    objStat["SelectableWithForce"] = yesNo(isSelectFrc);
    objStat["DMHI"] = json::String(dmhi != 0 ? "Enabled" : "Disabled");
    const char* type = funcType == QK8_MF_TYPE_MPI ? "MPI" : funcType == QK8_MF_TYPE_NVME ? "NVMe" : "None";
    objStat["FuncType"] = json::String(type);
    objStat["MinCtrlFuncs"] = json::Number(minFunc);
    objStat["MaxCtrlFuncs"] = json::Number(maxFunc);
    objStat["StartFuncID"] = json::Number(strtFuncID);
    objStat["Queues/Vectors"] = json::Number(queue);
    char key[100];
    std::snprintf(key, sizeof(key), "MaxSingle%sFuncs", words()->STR_JBOD_OBJ);
    objStat[key] = json::Number(maxSingleJBODCtrlFunc);
}

void CLIHelper::formFuncMapStat(int retCode, std::string key, std::string msg, json::Object& objStat,
                                std::string errType, std::string driveStr, U16 pid)
{
    objStat["Prop"] = json::String(key);
    if (!driveStr.empty()) {
        objStat["EID:Slt"] = json::String(driveStr);
    } else {
        objStat[words()->STR_VD_OBJ] = json::Number(pid);
    }
    objStat["Status"] = json::String("Failed");
    objStat["ErrType"] = textOrDash(errType);
    objStat["ErrCd"] = errorNumber(retCode);
    objStat["ErrMsg"] = json::String(msg);
}

void CLIHelper::formFuncStat(U16 ctrlFuncID, int retCode, std::string key, std::string msg, json::Object& objStat,
                             std::string errType)
{
    if (ctrlFuncID != NO_FUNCTION) {
        objStat["FunctionID"] = json::Number(ctrlFuncID);
    }
    objStat["Prop"] = json::String(key);
    if (retCode != 0) {
        objStat["Status"] = json::String("Failed");
        objStat["ErrType"] = textOrDash(errType);
        objStat["ErrCd"] = errorNumber(retCode);
        objStat["ErrMsg"] = json::String(msg);
    } else {
        objStat["Status"] = json::String("Success");
        objStat["Description"] = json::String(msg);
    }
}
