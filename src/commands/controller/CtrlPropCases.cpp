// The property cases of the controller show command, one row per keyword token, in
// token order. Rows that follow the common pattern name their getter and rendering;
// the others name their own small function.
#include <iterator>

#include "commands/controller/CtrlPropCommon.h"
#include "commands/controller/CtrlPropInterfaces.h"
#include "commands/controller/CtrlPropRates.h"
#include "commands/controller/CtrlPropSecurity.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/CliStatus.h"

namespace {

using M = CtrlDataManager;

template <typename T, CtrlPropGetter<T> Get>
constexpr auto number = ctrlPropCommon<T, Get, ctrlPropNumber<T>>;
template <typename T, CtrlPropGetter<T> Get>
constexpr auto onWhenOne = ctrlPropCommon<T, Get, ctrlPropOnWhenOne<T>>;

// Value texts by code, and the two texts of the value 1 and any other value.
constexpr const char* kBootModes[] = {"COE", "SMOE"};
constexpr const char* kRebuildModes[] = {nullptr, "Rebuild", "Host I/O"};
constexpr const char* kRefClk[] = {"Default (No Override)", "Enable", "Disable", "Enabled upon Backplane Failure"};
constexpr const char* kPerst[] = {"Default (No Override)", "Deasserted", "Asserted",
                                  "Deasserted upon Backplane Failure."};
constexpr char kUnknown[] = "Unknown";
constexpr char kLevelOne[] = "Enclosure level enumeration start with One";
constexpr char kLevelZero[] = "Enclosure level enumeration start with Zero";
// The firmware's cache offload codes: 1 none, 2 AES-XTS 256.
constexpr const char* kOffloadTypes[] = {nullptr, nullptr, "256-bit"};
constexpr char kNone[] = "None";
constexpr char kDmhiOn[] = "Enabled(Supervisor function will be used only for Management)";
constexpr char kDisabled[] = "Disabled";

constexpr CtrlPropCase kCases[] = {
    // Rates, timings and drive-failure options.
    {TOKEN_BGIRATE, "BGI Rate(%)", number<U8, &M::getBGIRate>},
    {TOKEN_SPINUPDRVCNT, "Spinup Drive Count", number<U8, &M::getSpinupDriveCount>},
    {TOKEN_SPINUPDELAY, "Spinup Delay(second(s))", number<U8, &M::getSpinupDelay>},
    {TOKEN_COERCIONMODE, "Drive Coercion Mode", ctrlPropCommon<U8, &M::getCoercionMode, ctrlPropCoercionMode>},
    {TOKEN_ECCBUCKETSIZE, "Ecc Bucket Size(Entries)", number<U8, &M::getECCBucketSize>},
    {TOKEN_ECCBUCKETLEAKRATE, "Ecc Bucket Leak Rate(minute(s))", number<U16, &M::getECCBucketLeakRate>},
    {TOKEN_ABORTCCONERROR, "Abort CC On Error", onWhenOne<U8, &M::getAbortCCOnError>},
    {TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, "Boot With Preserved Cache", onWhenOne<U8, &M::getBootWithPreservedCacheState>},
    {TOKEN_TIME, "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)", ctrlPropTime},
    {TOKEN_NAME, "Name", ctrlPropName},
    {TOKEN_SUPPORTSSDPATROLREAD, "Support SSD Patrol Read", onWhenOne<U8, &M::getSSDPatrolReadState>},
    {TOKEN_REBUILDRATE, "Rebuild Rate(%)", number<U8, &M::getRebuildRate>},
    {TOKEN_PATROLREADRATE, "Patrol Read Rate(%)", number<U8, &M::getPatrolReadRate>},
    {TOKEN_CCRATE, "Consistency Check Rate(%)", number<U8, &M::getCCRate>},
    {TOKEN_AUTOREBUILD, "Auto Rebuild", onWhenOne<U8, &M::getAutoRebuildState>},
    {TOKEN_ENBL_SMARTER, "Emergency SMARTer", ctrlPropEmergencySmarter},
    {TOKEN_SMARTPOLLINTERVAL, nullptr, ctrlPropSmartPollInterval},
    {TOKEN_OCR, nullptr, ctrlPropOnlineCtrlReset},
    {TOKEN_EXPOSEENCLOSUREDEVICES, "Expose Enclosure Device", onWhenOne<U8, &M::getExposeEnclDevices>},
    {TOKEN_PRCORRECTCONFGUREDAREAS, "Patrol Read Correct UnConfigured Areas",
     onWhenOne<U32, &M::getPrCorrectUncfgdAreas>},
    {TOKEN_MAINTAINPDFAILHISTORY, "Maintain Drive Fail History", onWhenOne<U8, &M::getMaintainPdFailHistory>},
    {TOKEN_EPACKWARNING, "Energy Pack Warning", onWhenOne<U8, &M::getEnergyPackWarningState>},
    {TOKEN_PS, nullptr, ctrlPropPowerSaving},
    {TOKEN_SMARTERROR, nullptr, ctrlPropFailOnSmartError},
    {TOKEN_PDFAILEVENT_OPT, "Drive Failure Event Options", ctrlPropDriveFailureEvents},
    // Interfaces, enclosures, spares and drive polling.
    {TOKEN_PCI, "PCI Information", ctrlPropPciInformation},
    {TOKEN_VPD, "VPD Information", ctrlPropVpdInformation},
    {TOKEN_BOOTMODE, "Boot Mode", ctrlPropCommon<U8, &M::getBootMode, ctrlPropNamed<U8, kBootModes, kUnknown>>},
    {TOKEN_OCERATE, "%s Rate(%%)", ctrlPropExpansionRate},
    {TOKEN_SESVPDASSOCIATION, "SES VPD Association", ctrlPropSesVpdAssociation},
    {TOKEN_REPLACE_DRIVE, "Replace Drive", ctrlPropReplaceDrive},
    {TOKEN_EMERGENCY, "Emergency", ctrlPropEmergencySpares},
    {TOKEN_JBODLEDMGMT, nullptr, onWhenOne<U8, &M::getAdvHostPdSesMgmt>, CLI_CTRL_JBOD_LED_MGMT},
    {TOKEN_MAINTAINJBODDFAILHISTORY, nullptr, onWhenOne<U8, &M::getMaintainJbodFailHistory>,
     CLI_CTRL_MAINTAIN_DRIVE_FAIL_HISTORY},
    {TOKEN_BASEENCLLEVEL, "Base Enclosure Level",
     ctrlPropCommon<U8, &M::getBaseEnclLevel, ctrlPropOneOr<U8, kLevelOne, kLevelZero>>},
    {TOKEN_OOB, nullptr, ctrlPropOobMode},
    {TOKEN_CACHEOFFLOADENCTYPE, "Cache Offload Encryption Type",
     ctrlPropCommon<U8, &M::getCacheOffloadEncryptionType, ctrlPropNamed<U8, kOffloadTypes, kNone>>},
    {TOKEN_DRIVEWCEFOREBUILD, "Drive WCE For Rebuild", onWhenOne<U32, &M::getDriveWCEforRebuild>},
    {TOKEN_PDTEMPPOLL, "[STR_PD_OBJ] Temperature Poll", ctrlPropDriveTemperaturePoll},
    {TOKEN_SECURITY_JBOD, nullptr, onWhenOne<U32, &M::getVaultinOnAdvHostPD>, CLI_CTRL_FW_SEC_JBOD},
    {TOKEN_HOST_SECURITY_JBOD, nullptr, onWhenOne<U32, &M::getHostSecurityOnAdvHostPD>, CLI_CTRL_HOST_SEC_JBOD},
    {TOKEN_SMART_POLL, "SmartPoll-RAID [STR_PD_OBJ]s", ctrlPropSmartPoll},
    // Security, spin-down, device reporting and default policies.
    {TOKEN_DATA_LOSS_WARNING, "Data Loss Warning", onWhenOne<U8, &M::getDataLossWarningState>},
    {TOKEN_DEVCEREPORTINGORDER, "Device Reporting Order",
     ctrlPropCommon<U8, &M::getDeviceReportingOrder, ctrlPropDeviceReportingOrder>},
    {TOKEN_FIRSTDEVICEID, "First Reporting Device Persistent Id",
     ctrlPropCommon<U16, &M::getFirstDevicePersistentId, ctrlPropFirstDeviceId>},
    {TOKEN_REBUILDOPERATINGMODE, "Rebuild Operating Mode Priority",
     ctrlPropCommon<U8, &M::getRebuildOperatingMode, ctrlPropNamed<U8, kRebuildModes, kUnknown>>},
    {TOKEN_SECUREINFO, "Secure Boot Details", ctrlPropSecureBootDetails},
    {TOKEN_REFCLK, "PCIe Reference Clock",
     ctrlPropCommon<U8, &M::getPcieRefClkOverride, ctrlPropNamed<U8, kRefClk, kUnknown>>},
    {TOKEN_PERST, "PERST", ctrlPropCommon<U8, &M::getPciePERSTOverride, ctrlPropNamed<U8, kPerst, kUnknown>>},
    {TOKEN_SECURITY_UGOOD, nullptr, onWhenOne<U32, &M::getVaultinOnUnconfiguredPD>, CLI_CTRL_FW_SEC_UGOOD},
    {TOKEN_NVMETHERMALPOLLINTERVAL,
     "SMART/Temperature Poll Interval-For Internal/External NVMe [STR_PD_OBJ]s only(second(s))",
     number<U16, &M::getSmartPollIntervalNVMe>},
    {TOKEN_PDSPINDOWN_AT_SHUTDOWN, "Spin Down PDs At Shutdown", ctrlPropSpinDownAtShutdown},
    {TOKEN_EIDRETENTION, "EID retention time(second(s))", ctrlPropEidRetention},
    {TOKEN_CAPTURESODPLLOGS, "Capture start of the day PL logs", onWhenOne<U8, &M::getcaptureSODPLLogsState>},
    {TOKEN_ATA_HOST_SECURITY_JBOD, nullptr, onWhenOne<U32, &M::getATAHostSecurityOnAdvHostPD>,
     CLI_CTRL_HOST_ATA_SEC_JBOD},
    {TOKEN_HDD_DEFAULTS, "LD HDD Defaults", ctrlPropHddDefaults},
    {TOKEN_SSD_DEFAULTS, "LD SSD Defaults", ctrlPropSsdDefaults},
    {TOKEN_NVME_DEFAULTS, "LD NVMe Defaults", ctrlPropNvmeDefaults},
    {TOKEN_DMHI, nullptr, ctrlPropCommon<U16, &M::getCtrlDMHI, ctrlPropOneOr<U16, kDmhiOn, kDisabled>>, CLI_CTRL_DMHI},
    {TOKEN_SMARTPOLLCOMMANDTIMEOUT, "SMART Poll Command Timeout Interval in second(s)",
     number<U16, &M::getSmartPollCommandTimeout>},
    {TOKEN_HDDSPINDOWN, "HDD [STR_PD_OBJ] Spindown at shutdown", ctrlPropHddSpindown},
};

constexpr bool inTokenOrder()
{
    for (size_t i = 1; i < std::size(kCases); ++i) {
        if (kCases[i - 1].token >= kCases[i].token) {
            return false;
        }
    }
    return true;
}
static_assert(inTokenOrder(), "one row per token, in token order");

}  // namespace

std::span<const CtrlPropCase> ctrlPropCases()
{
    return kCases;
}

const CtrlPropCase* findCtrlPropCase(U16 token)
{
    for (const CtrlPropCase& row : ctrlPropCases()) {
        if (row.token == token) {
            return &row;
        }
    }
    return nullptr;
}
