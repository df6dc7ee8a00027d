// SEAMS: the security reports and the controller functions come with later work. Their
// reads answer -1 with nothing added, a failure their callers report with the section's
// own failure text (the functions with a failure row of their own).
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"

namespace {

constexpr int kNotBuilt = -1;

}  // namespace

// The seams take the operations' parameters without using them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

int CtrlDataManager::getPlatformSecurityInfo(json::Object& section, bool detailed)
{
    return kNotBuilt;
}

int CtrlDataManager::getSecureBootDetails(json::Object& section, bool details)
{
    return kNotBuilt;
}

int CtrlDataManager::getSecureEKMSDetails(json::Object& objResp)
{
    return kNotBuilt;
}

int CtrlDataManager::getKekHmacDetails(json::Object& objKekHmac)
{
    return kNotBuilt;
}

int CtrlDataManager::getDebugPortStateDetails(json::Object& objdebugInfo)
{
    return kNotBuilt;
}

int CtrlDataManager::getCtrlSIDOwnershipInfo(json::Object& objResp, bool isDet)
{
    return kNotBuilt;
}

int CtrlDataManager::getCtrlSVNMgmtInfo(json::Object& objSvnInfo)
{
    return kNotBuilt;
}

int CtrlDataManager::getCtrlFunctionInfo(KeyValueAdapter keyValues, unsigned char ctrlFuncID, json::Array& funcErr,
                                         bool isDetailed)
{
    json::Object row;
    formFuncStat(ctrlFuncID, kNotBuilt, "Function Info", "Controller function information is not available", row,
                 "CLI");
    funcErr.Insert(std::move(row));
    return kNotBuilt;
}
