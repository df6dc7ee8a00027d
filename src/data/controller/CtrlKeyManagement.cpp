// External key management, the KEK/HMAC salt key slots, the debug state and ports and
// the security version number: each report one facade read, each change one command.
#include <cstdio>
#include <string>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlSecurityTexts.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/PlatformSecurity.h"

namespace {

constexpr QK8_FIELD kDriveSecurity = staticInfoField("adapterOperations.supportVaultin");
constexpr QK8_FIELD kEkm = staticInfoField("adapterOperations.supportEKM");
constexpr U8 kEkmBootAgentOk = 0x02;
constexpr U8 kEkmClientPresent = 0x20;
constexpr U8 kBindingEkms = 3;

const char* enabledDisabled(bool b)
{
    return b ? "Enabled" : "Disabled";
}

// "DD:HH:MM" of a minute count.
std::string daysHoursMinutes(U16 minutes)
{
    U32 days = 0, hours = 0, mins = 0;
    convertMinutestoDayHrsMin(minutes, &days, &hours, &mins);
    char text[40];
    snprintf(text, sizeof text, "%02u:%02u:%02u", days, hours, mins);
    return text;
}

const char* const kDebugMethods[] = {
    "Disabled",
    "Configurable secure",
    "Secure debug",
    "Node-locked debug authorization",
    "SPDM encrypted session",
    "Token based debug",
};

// The ports in the order they are shown, by their bit in hwDebugPort.
const char* const kDebugPorts[] = {
    "MDIO Port",
    "SRK JTAG Port",
    "Manufacturing JTAG Port",
    "Serial Debug Port",
    "I2C Slave Port",
    "PCIe Diagnostic Port",
    "MDIO Data Path",
    "CoreSight JTAG Port",
    "CoreSight Device",
    "Non-secure invasive debug",
    "Non-secure non-invasive debug",
    "Secure invasive debug",
    "Secure non-invasive debug",
    "Global TestMux",
    "Global PTRACE Buffer Read",
};

}  // namespace

namespace ctrlsecurity {

std::string debugMethodText(U16 methods)
{
    std::string text;
    for (size_t bit = 0; bit < sizeof kDebugMethods / sizeof kDebugMethods[0]; ++bit) {
        if (methods & (1u << bit)) {
            text += text.empty() ? "" : ", ";
            text += kDebugMethods[bit];
        }
    }
    return text.empty() ? "Unknown" : text;
}

}  // namespace ctrlsecurity

int CtrlDataManager::getSecureEKMSDetails(json::Object& objResp)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    if (!qk8GetField(m_qkPopulatedStaticCtrlInfo_, kDriveSecurity) || !qk8GetField(m_qkStaticCtrlInfo_, kDriveSecurity))
        return 0;
    const bool ekm = qk8GetField(m_qkStaticCtrlInfo_, kEkm) != 0;
    objResp["Capability"] =
        json::String(qk8GetField(m_qkPopulatedStaticCtrlInfo_, kEkm) != 0 && ekm ? "Supported" : "Not Supported");
    if (!ekm)
        return 0;
    status = getQkCtrlProp();
    if (status != 0)
        return status;
    QK8_HOST_INFO hostInfo{};
    QK8_HOST_INFO* host = &hostInfo;
    QK8_GENERIC_DATA* data = nullptr;
    status = ArkLIBFacadeCtrl::getInstance()->getHostInformation(getTriModeCtrlId(), &host, &data);
    DEBUG_LOG(4, "CtrlDataManager::getSecureEKMSDetails - getHostInformation retCode:%d", status);
    if (status == 0) {
        DEBUG_LOG(4, "CtrlDataManager::getSecureEKMSDetails - EKMStatus:0x%x", hostInfo.EKMStatus);
        const bool available = (hostInfo.EKMStatus & (kEkmBootAgentOk | kEkmClientPresent)) != 0;
        objResp["Boot Agent Status"] = json::String(available ? "Available" : "Not Available");
    }
    qk8FreeRecord(data);
    objResp["Configured"] = rows::yesNo(m_qkDynamicCtrlInfo_->lockKeyBinding == kBindingEkms);
    return status;
}

int CtrlDataManager::getKekHmacDetails(json::Object& objKekHmac)
{
    QK8_KEK_HMAC_KEY_INFO keyInfo{};
    QK8_KEK_HMAC_KEY_INFO* info = &keyInfo;
    int status = static_cast<int>(
        ArkLIBFacadePlatformSecurity::getInstance()->getCtrlKekHmacKeyInformation(getTriModeCtrlId(), &info));
    DEBUG_LOG(4, "CtrlDataManager::getKekHmacDetails - retCode:%d", status);
    if (status == 0) {
        objKekHmac["Total Number of Key Slots"] = json::Number(keyInfo.slotCount);
        objKekHmac["Number of Key Slots Used"] = json::Number(keyInfo.usedSlotCount);
    }
    return status;
}

int CtrlDataManager::setHmacRekey()
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->setKekHmacRekey(getTriModeCtrlId()));
    DEBUG_LOG(4, "CtrlDataManager::setHmacRekey - retCode:%d", status);
    return status;
}

int CtrlDataManager::getDebugPortStateDetails(json::Object& objdebugInfo)
{
    QK8_DEBUG_STATE_INFO stateValue{}, statePopulated{};
    QK8_HW_DEBUG_PORT_INFO portValue{}, portPopulated{};
    QK8_DEBUG_STATE_INFO *state = &stateValue, *statePop = &statePopulated;
    QK8_HW_DEBUG_PORT_INFO *ports = &portValue, *portsPop = &portPopulated;
    int status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->getCtrlDebugPortInformation(
        getTriModeCtrlId(), &state, &ports, &statePop, &portsPop));
    DEBUG_LOG(4, "CtrlDataManager::getDebugPortStateDetails - retCode:%d", status);
    if (status != 0)
        return status;
    DEBUG_LOG(
        4, "CtrlDataManager::getDebugPortStateDetails - debugState:0x%x (0x%x) dbgMethod:0x%x (0x%x) ports:0x%x (0x%x)",
        stateValue.debugState, statePopulated.debugState, stateValue.dbgMethod, statePopulated.dbgMethod,
        portValue.hwDebugPort, portPopulated.hwDebugPort);
    if (portPopulated.hwDebugPort != 0)
        objdebugInfo["Debug Status"] = json::String(enabledDisabled(portValue.hwDebugPort != 0));
    if (statePopulated.debugState & 1)
        objdebugInfo["Debug enabled since last reset"] = rows::yesNo(stateValue.debugState & 1);
    if (statePopulated.debugState & 2)
        objdebugInfo["Debug enabled in this device lifetime"] = rows::yesNo(stateValue.debugState & 2);
    if (statePopulated.dbgMethod != 0)
        objdebugInfo["Debug authorization method"] = json::String(ctrlsecurity::debugMethodText(stateValue.dbgMethod));
    json::Object portStates;
    for (size_t bit = 0; bit < sizeof kDebugPorts / sizeof kDebugPorts[0]; ++bit) {
        if (portPopulated.hwDebugPort & (1u << bit))
            portStates[kDebugPorts[bit]] = json::String(enabledDisabled(portValue.hwDebugPort & (1u << bit)));
    }
    if (!portStates.Empty())
        objdebugInfo["Hardware Debug Port States"] = portStates;
    return 0;
}

int CtrlDataManager::getCtrlSVNMgmtInfo(json::Object& objSvnInfo)
{
    QK8_CTRL_SVN_INFO *svn = nullptr, *pop = nullptr;
    int status = static_cast<int>(
        ArkLIBFacadePlatformSecurity::getInstance()->getCtrlSvnMgmtInformation(getTriModeCtrlId(), &svn, &pop));
    DEBUG_LOG(4, "CtrlDataManager::getCtrlSVNMgmtInfo - retCode:%d", status);
    if (status == 0 && svn != nullptr && pop != nullptr) {
        DEBUG_LOG(4, "CtrlDataManager::getCtrlSVNMgmtInfo - capabilities:0x%x current:%u pending:%u max:%u left:%u",
                  svn->capabilities, svn->currentSVN, svn->pendingSVN, svn->maxSVNCommitTimeInMinutes,
                  svn->pendingSVNTimeInMinutes);
        if (pop->pendingSVN != 0 && pop->currentSVN != 0) {
            if (svn->currentSVN < svn->pendingSVN)
                objSvnInfo["SVN State"] = json::String("Pending");
            else if (svn->currentSVN == svn->pendingSVN)
                objSvnInfo["SVN State"] = json::String("Current");
        }
        const bool deferredPop = (pop->capabilities & 1) != 0;
        objSvnInfo["SVN Deferred Update Support"] =
            json::String(enabledDisabled(deferredPop && (svn->capabilities & 1)));
        objSvnInfo["Current/Persisted Major SVN"] = json::Number(pop->currentSVN != 0 ? svn->currentSVN : 0);
        objSvnInfo["Pending Major SVN"] = json::Number(pop->pendingSVN != 0 ? svn->pendingSVN : 0);
        const bool maxShown = deferredPop && pop->maxSVNCommitTimeInMinutes != 0;
        objSvnInfo["SVN Commit Maximum Time(DD:HH:MM)"] =
            json::String(daysHoursMinutes(maxShown ? svn->maxSVNCommitTimeInMinutes : 0));
        objSvnInfo["SVN Commit Time Remaining(DD:HH:MM)"] =
            json::String(daysHoursMinutes(pop->pendingSVNTimeInMinutes != 0 ? svn->pendingSVNTimeInMinutes : 0));
    }
    qk8FreeRecord(svn);
    qk8FreeRecord(pop);
    return status;
}

int CtrlDataManager::commitCtrlSvnMgmtInfo()
{
    int status =
        static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->commitCtrlSvnMgmtInformation(getTriModeCtrlId()));
    DEBUG_LOG(4, "CtrlDataManager::commitCtrlSvnMgmtInfo - retCode:%d", status);
    return status;
}
