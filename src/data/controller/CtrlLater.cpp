// SEAMS: the security reports, the controller functions and the snapshot dumps come
// with later work. Until then each answers like a controller that has nothing of its
// kind: 0, nothing added (no dump counted, no file written).
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"

// The seams take the operations' parameters without using them.
#pragma GCC diagnostic ignored "-Wunused-parameter"

int CtrlDataManager::getPlatformSecurityInfo(json::Object& section, bool detailed)
{
    return 0;
}

int CtrlDataManager::getSecureBootDetails(json::Object& section, bool details)
{
    return 0;
}

int CtrlDataManager::getSecureEKMSDetails(json::Object& objResp)
{
    return 0;
}

int CtrlDataManager::getKekHmacDetails(json::Object& objKekHmac)
{
    return 0;
}

int CtrlDataManager::getDebugPortStateDetails(json::Object& objdebugInfo)
{
    return 0;
}

int CtrlDataManager::getCtrlSIDOwnershipInfo(json::Object& objResp, bool isDet)
{
    return 0;
}

int CtrlDataManager::getCtrlSVNMgmtInfo(json::Object& objSvnInfo)
{
    return 0;
}

int CtrlDataManager::getCtrlFunctionInfo(KeyValueAdapter keyValues, unsigned char ctrlFuncID, json::Array& funcErr,
                                         bool isDetailed)
{
    return 0;
}

int CtrlDataManager::getSnapdumpInfo(json::Array* arrInfo, U32* snapdumpCountInt)
{
    *snapdumpCountInt = 0;
    return 0;
}

int CtrlDataManager::getAllSnapdumps(json::Array* arrInfo, char* folderName)
{
    return 0;
}
