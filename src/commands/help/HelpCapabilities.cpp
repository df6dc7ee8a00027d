// The help's capability filter: the snapshot of the chosen controller, the capability
// cases the entries name, and the rule that hides an entry.
#include <cstring>

#include "commands/help/HelpCp.h"
#include "data/Qk8Release.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeAutoConfig.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "facade/ArkLIBFacadeSnapdump.h"
#include "frontend/dispatch/CpFactory.h"
#include "output/json/Writer.h"

namespace {

// The record a term reads and the copy of it that must have the field.
enum class Rec : U8 { Prop, Static, AutoCfg, Snapdump, Psec };
enum class Copy : U8 {
    Populated,   // the populated mask only
    Modifiable,  // the modifiable mask only
    Supported,   // the populated mask and the value
    Value,       // the value only
};

struct Term {
    Rec rec;
    Copy copy;
    QK8_FIELD field;
};

// One capability case: its terms joined by and (every term) or by or (any term).
struct CapCase {
    U16 id;
    bool any;
    U8 count;
    Term terms[6];
};

consteval Term pp(const char* name)
{
    return {Rec::Prop, Copy::Populated, propertyField(name)};
}
consteval Term pm(const char* name)
{
    return {Rec::Prop, Copy::Modifiable, propertyField(name)};
}
consteval Term sc(const char* name)
{
    return {Rec::Static, Copy::Supported, staticInfoField(name)};
}
consteval Term sv(const char* name)
{
    return {Rec::Static, Copy::Value, staticInfoField(name)};
}
consteval Term sd(const char* name)
{
    return {Rec::Snapdump, Copy::Value, qk8FieldNamed(kQk8SnapdumpPropertiesFields, name)};
}
constexpr Term kPropNamePop{Rec::Prop, Copy::Populated, {"name", 94, 0, 8}};
constexpr Term kPropNameMod{Rec::Prop, Copy::Modifiable, {"name", 94, 0, 8}};
constexpr Term kAutoCfgPrimaryMod{Rec::AutoCfg, Copy::Modifiable, {"primaryAutoCfgOption", 12, 0, 32}};
constexpr Term kAutoCfgSecondaryMod{Rec::AutoCfg, Copy::Modifiable, {"secondaryAutoCfgOption", 16, 0, 32}};
// Bits of QK8_CTRL_PSEC_INFO capabilities (byte 12).
constexpr Term psec(U8 bit)
{
    return {Rec::Psec, Copy::Value, {"capabilities", 12, bit, 1}};
}
constexpr U8 kExportCsr = 0, kImportCertificate = 1, kReadCertificate = 2, kSlotManagement = 3;

template <class... T>
constexpr CapCase all(U16 id, T... terms)
{
    return {id, false, sizeof...(T), {terms...}};
}
template <class... T>
constexpr CapCase any(U16 id, T... terms)
{
    return {id, true, sizeof...(T), {terms...}};
}

#define FLAG "OnOffProperties.flags."
#define LDD(kind)                                                                                               \
    pp(kind ".stripSize"), pp(kind ".diskCachePolicy"), pp(kind ".cachePolicy"), pp(kind ".cacheBypassIOSize"), \
        pp(kind ".cacheBypassMode")

constexpr CapCase kCases[] = {
    // Properties: the populated mask for a show, the modifiable mask for a set.
    all(1, pp("rebuildRate")),
    all(2, pm("rebuildRate")),
    all(3, pp("patrolReadRate")),
    all(4, pm("patrolReadRate")),
    all(5, pp("ccRate")),
    all(6, pm("ccRate")),
    all(7, pp("bgiRate")),
    all(8, pm("bgiRate")),
    all(9, pp("oceRate")),
    all(10, pm("oceRate")),
    all(11, pp(FLAG "exposeEnclosureDevices")),
    all(12, pm(FLAG "exposeEnclosureDevices")),
    all(13, pp(FLAG "enableSSDPatrolRead")),
    all(14, pm(FLAG "enableSSDPatrolRead")),
    all(15, pp(FLAG "useGlobalSparesForEmergency")),
    all(16, pm(FLAG "useGlobalSparesForEmergency")),
    all(17, pp(FLAG "useEmergencySparesforSMARTer")),
    all(18, pm(FLAG "useEmergencySparesforSMARTer")),
    all(19, pp("spinupDriveCount")),
    all(20, pm("spinupDriveCount")),
    all(21, pp("spinupDelay")),
    all(22, pm("spinupDelay")),
    all(23, pp("coercionMode")),
    all(24, pm("coercionMode")),
    any(25, pp("smartPollIntervalExternal"), pp("smartPollIntervalInternal")),
    any(26, pm("smartPollIntervalExternal"), pm("smartPollIntervalInternal")),
    all(27, pp("eccBucketSize")),
    all(28, pm("eccBucketSize")),
    all(29, pp("eccBucketLeakRate")),
    all(30, pm("eccBucketLeakRate")),
    any(31, pp(FLAG "failRaidPdOnSMARTer"), pp(FLAG "failAdvHostPdOnSMARTer")),
    any(32, pm(FLAG "failRaidPdOnSMARTer"), pm(FLAG "failAdvHostPdOnSMARTer")),
    any(33, pp(FLAG "disableAllOnlineCtrlReset"), pp(FLAG "disableAutoOnlineCtrlReset")),
    any(34, pm(FLAG "disableAllOnlineCtrlReset"), pm(FLAG "disableAutoOnlineCtrlReset")),
    all(35, pp(FLAG "SESVPDAssociationTypeInMultiPathCfg")),
    all(36, pm(FLAG "SESVPDAssociationTypeInMultiPathCfg")),
    all(37, pp(FLAG "allowBootWithPreservedCache")),
    all(38, pm(FLAG "allowBootWithPreservedCache")),
    all(39, pp(FLAG "enableCopyBack")),
    any(40, pm(FLAG "enableCopyBack"), pm(FLAG "enableCopyBackOnHDDSMARTer")),
    all(41, pp(FLAG "enableAutoRebuild")),
    all(42, pm(FLAG "enableAutoRebuild")),
    all(43, pp(FLAG "abortCCOnError")),
    all(44, pm(FLAG "abortCCOnError")),
    all(45, pp(FLAG "prCorrectUnconfiguredAreas")),
    all(46, pm(FLAG "prCorrectUnconfiguredAreas")),
    all(47, pp(FLAG "enableEnergyPackWarning")),
    all(48, pm(FLAG "enableEnergyPackWarning")),
    all(49, pp(FLAG "enableDataLossWarning")),
    all(50, pm(FLAG "enableDataLossWarning")),
    all(51, pp(FLAG "maintainPdFailHistory")),
    all(52, pm(FLAG "maintainPdFailHistory")),
    all(53, pp(FLAG "maintainPdFailHistoryAdvHost")),
    all(54, pm(FLAG "maintainPdFailHistoryAdvHost")),
    all(57, pp("bootMode")),
    all(58, pm("bootMode")),
    all(59, pp(FLAG "enableAdvHostPdSesMgmt")),
    all(60, pm(FLAG "enableAdvHostPdSesMgmt")),
    all(61, pp(FLAG "baseEnclLevel")),
    all(62, pm(FLAG "baseEnclLevel")),
    all(63, pp("cacheOffloadEncryptionType")),
    all(64, pm("cacheOffloadEncryptionType")),
    all(65, kPropNamePop),
    all(66, kPropNameMod),
    all(67, pp(FLAG "enableDriveWCEforRebuild")),
    all(68, pm(FLAG "enableDriveWCEforRebuild")),
    all(69, pp(FLAG "enablePdTempPoll")),
    all(70, pm(FLAG "enablePdTempPoll")),
    any(71, pm(FLAG "enableTempPollAdvHostPds"), pm(FLAG "enableTempPollRaidPds")),
    all(72, pp(FLAG "enableVaultinOnAdvHostPD")),
    all(73, pm(FLAG "enableVaultinOnAdvHostPD")),
    all(74, pp(FLAG "enableHostSecurityOnAdvHostPD")),
    all(75, pm(FLAG "enableHostSecurityOnAdvHostPD")),
    all(76, pp(FLAG "enableHostATASecurityOnAdvHostPD")),
    all(77, pm(FLAG "enableHostATASecurityOnAdvHostPD")),
    all(78, pp("dmhi")),
    any(79, LDD("ldDefaultHDD")),
    any(80, LDD("ldDefaultSSD")),
    any(81, LDD("ldDefaultNVMe")),
    all(82, pp(FLAG "enableVaultinOnUnconfiguredPD")),
    any(83, pp(FLAG "enableSMartPollAdvHostPds"), pp(FLAG "enableSmartPollRaidPds")),
    any(84, pm(FLAG "enableSMartPollAdvHostPds"), pm(FLAG "enableSmartPollRaidPds")),
    all(85, pp(FLAG "deviceReportingOrder")),
    all(86, pm(FLAG "deviceReportingOrder")),
    all(87, pp("firstDevicePersistentId")),
    all(88, pm("firstDevicePersistentId")),
    all(93, pp("pdDegradedMedia.pdDegradedMediaOptions.detectionType")),
    all(94, pm("pdDegradedMedia.pdDegradedMediaOptions.detectionType")),
    all(101, pp("rebuildOperatingMode")),
    all(102, pm("rebuildOperatingMode")),
    all(103, pp("pcieRefClkOverride")),
    all(104, pm("pcieRefClkOverride")),
    all(105, pp("pciePERSTOverride")),
    all(106, pm("pciePERSTOverride")),
    any(161, pp("EIDRetentionInSec.i2cTransport"), pp("EIDRetentionInSec.pcieTransport")),
    any(162, pm("EIDRetentionInSec.i2cTransport"), pm("EIDRetentionInSec.pcieTransport")),
    all(163, pp("enableSpinDownConfiguredAtShutdown")),
    all(164, pm("enableSpinDownConfiguredAtShutdown")),
    all(165, pp(FLAG "captureSODPLLogs")),
    all(166, pm(FLAG "captureSODPLLogs")),
    all(167, pp("smartPollIntervalNVMe")),
    all(168, pm("smartPollIntervalNVMe")),
    all(171, pp("i3cProgram.discoveryModeSetting")),
    all(172, pm("i3cProgram.discoveryModeSetting")),
    all(173, pm("i3cProgram.instanceID")),
    all(174, pp("smartPollCommandTimeout")),
    all(175, pm("smartPollCommandTimeout")),
    all(178, pp("enableHddSpindownAtShutdown")),
    all(179, pm("enableHddSpindownAtShutdown")),

    // Auto-configuration: the modifiable mask.
    all(96, kAutoCfgPrimaryMod),
    all(97, kAutoCfgSecondaryMod),

    // Capabilities of the static information.
    all(55, sc("adapterOperations.supportFactoryDefaultsSet")),
    all(56, sc("adapterOperations.supportFactoryRepurpose")),
    all(89, sc("adapterOperations.supportSnapDump")),
    all(90, sc("adapterOperations.supportSnapDump"), sd("capabilities.faultSpecificDebug")),
    all(91, sc("adapterOperations.supportSnapDump"), sd("capabilities.onDemandSnapDump")),
    all(92, sc("adapterOperations.supportSnapDump"), sd("capabilities.clearAllSnapDump")),
    all(95, sc("adapterOperations.supportPersonality")),
    all(98, sc("pdOperations.supportSpinDownUnconfigured")),
    all(99, sc("adapterOperations.supportCCSchedule")),
    all(100, sc("adapterOperations.supportEnhancedScheduling")),
    all(107, sv("adapterOperations.supportLKM")),
    all(108, sc("adapterOperations.supportEKM")),
    all(109, sc("adapterOperations.supportEKMToLKM")),
    all(110, sc("adapterOperations.supportLKMToEKM")),
    all(111, sc("adapterOperations.supportVaultin")),
    all(112, sc("adapterOperations.supportEscrowKeyClear")),
    all(113, sc("adapterOperations.supportNVCacheErase")),
    all(114, sc("adapterOperations.supportCacheOffloadEncryption")),
    all(115, sc("adapterOperations.supportSelfDiagCheck")),
    all(116, sc("adapterOperations.supportPatrolRead")),
    all(117, sc("adapterOperations.supportDPM")),
    all(120, sc("adapterOperations.supportPlatformSecurity")),
    all(121, sc("adapterOperations.supportPlatformSecurity"), psec(kExportCsr)),
    all(122, sc("adapterOperations.supportPlatformSecurity"), psec(kImportCertificate)),
    all(123, sc("adapterOperations.supportPlatformSecurity"), psec(kSlotManagement)),
    all(124, sc("adapterOperations.supportPlatformSecurity"), psec(kReadCertificate)),
    all(125, sc("supportedFWConfig.maxLDs")),
    all(126, sc("supportedFWConfig.maxLDs"), sv("raidLevels.raidLevel_0")),
    all(127, sc("supportedFWConfig.maxLDs"), sc("adapterOperations.supportSuspendResumeBGops")),
    all(128, sc("supportedFWConfig.maxLDs"), sc("ldOperations.supportOCE")),
    all(129, sc("supportedFWConfig.maxLDs"), sc("ldOperations.supportLDSecureErase")),
    all(130, sc("ldOperations.supportLdbbm")),
    all(131, sc("adapterOperations.supportLdUnmap")),
    all(132, sc("adapterOperations.supportLdWSUnmap")),
    all(133, sc("adapterOperations.supportCacheBypassModes")),
    all(134, sc("ldOperations.writePolicy")),
    all(135, sc("ldOperations.readPolicy")),
    all(136, sc("ldOperations.diskCachePolicy")),
    all(137, sc("supportedFWConfig.maxLDs"), sc("adapterOperations.supportVaultin")),
    all(138, sc("adapterOperations.supportResizeArray")),
    all(139, sc("adapterOperations.supportForeignConfigImport")),
    all(140, sc("adapterOperations.supportForeignConfigClear")),
    all(141, sc("pdOperations.supportPDSecureErase")),
    all(142, sc("supportedFWConfig.maxLDs"), sc("pdOperations.supportForceOnline")),
    all(143, sc("supportedFWConfig.maxLDs"), sc("pdOperations.supportMakeOffline")),
    all(144, sc("supportedFWConfig.maxLDs"), sc("pdOperations.supportMakeFailed")),
    all(145, sc("supportedFWConfig.maxLDs"), sc("pdOperations.supportMarkMissing")),
    all(146, sc("supportedFWConfig.maxLDs"), sc("pdOperations.supportReplaceMissing")),
    any(147, sc("supportedFWConfig.maxLDs"), sc("supportedFWConfig.maxHostPDs"), sc("supportedFWConfig.maxAdvHostPDs")),
    any(148, sc("supportedFWConfig.maxDedHSPs"), sc("supportedFWConfig.maxGlobalHSPs")),
    all(149, sc("supportedFWConfig.maxLDs"), sc("pdOperations.supportPrepareForRemoval")),
    all(150, sc("adapterOperations.supportNVMeRecover")),
    all(151, sc("pdOperations.supportNVMeReconfigure")),
    all(152, sc("adapterOperations.supportEnergyPack")),
    any(153, sc("adapterOperations.supportSASConfig"), sc("adapterOperations.supportPCIeConfig")),
    all(154, sv("adapterOperations.supportSASLinkSpeedSet")),
    all(155, sc("adapterOperations.supportPCIeLinkSpeedSet")),
    all(156, sc("pdOperations.supportManualPDPowerState")),
    all(157, sc("adapterOperations.supportMultiFunction")),
    all(158, sc("adapterOperations.supportFunctionProfileMgmt")),
    all(159, sc("adapterOperations.supportKekHmacKeyMgmt")),
    all(160, sc("adapterOperations.supportDebugStateInfo")),
    all(169, sc("adapterOperations.supportFunctionAutoAssignPolicy")),
    all(170, sc("adapterOperations.supportSIDCredentialMgmt")),
    all(176, sc("adapterOperations.supportSVN")),
    all(177, sc("pdOperations.supportEnclSlotDFC")),
};

#undef LDD
#undef FLAG

// The records a term reads: value and mask.
struct Records {
    const void* value;
    const void* populated;
    const void* modifiable;
};

Records recordsOf(const HelpCp::Snapshot& s, Rec rec)
{
    switch (rec) {
    case Rec::Prop:
        return {s.ctrlProp, s.ctrlPropPop, s.ctrlPropMod};
    case Rec::Static:
        return {s.ctrlStat, s.populatedCtrlStat, nullptr};
    case Rec::AutoCfg:
        return {&s.autoCfg_, &s.autoCfgPop_, &s.autoCfgMod_};
    case Rec::Snapdump:
        return {s.snapdumpProperties, s.snapdumpPopProperties, s.snapdumpModProperties};
    case Rec::Psec:
        return {&s.psecInfo, nullptr, nullptr};
    }
    return {};
}

bool set(const void* record, const QK8_FIELD& field)
{
    return record != nullptr && qk8GetField(record, field) != 0;
}

bool passes(const HelpCp::Snapshot& s, const Term& t)
{
    Records r = recordsOf(s, t.rec);
    switch (t.copy) {
    case Copy::Populated:
        return set(r.populated, t.field);
    case Copy::Modifiable:
        return set(r.modifiable, t.field);
    case Copy::Supported:
        return set(r.populated, t.field) && set(r.value, t.field);
    case Copy::Value:
        return set(r.value, t.field);
    }
    return false;
}

void fillOnes(void* record, size_t size)
{
    std::memset(record, 0xFF, size);
}

}  // namespace

HelpCp::Snapshot::Snapshot()
    : ctrlStat(new QK8_CTRL_STATIC_INFO),
      ctrlDyn(new QK8_CTRL_DYNAMIC_INFO),
      populatedCtrlStat(new QK8_CTRL_STATIC_INFO),
      populatedCtrlDyn(new QK8_CTRL_DYNAMIC_INFO),
      ctrlProp(new QK8_CTRL_PROPERTIES),
      ctrlPropPop(new QK8_CTRL_PROPERTIES),
      ctrlPropMod(new QK8_CTRL_PROPERTIES),
      autoCfg_(),
      autoCfgPop_(),
      autoCfgMod_(),
      autoCfgDefault_(),
      snapdumpProperties(new QK8_SNAPDUMP_PROPERTIES),
      snapdumpPopProperties(new QK8_SNAPDUMP_PROPERTIES),
      snapdumpModProperties(new QK8_SNAPDUMP_PROPERTIES),
      psecInfo()
{
    fillAllOnes();
}

HelpCp::Snapshot::~Snapshot()
{
    delete ctrlStat;
    delete ctrlDyn;
    delete populatedCtrlStat;
    delete populatedCtrlDyn;
    delete ctrlProp;
    delete ctrlPropPop;
    delete ctrlPropMod;
    delete snapdumpProperties;
    delete snapdumpPopProperties;
    delete snapdumpModProperties;
}

void HelpCp::Snapshot::fillAllOnes()
{
    fillOnes(ctrlStat, sizeof *ctrlStat);
    fillOnes(populatedCtrlStat, sizeof *populatedCtrlStat);
    fillOnes(ctrlDyn, sizeof *ctrlDyn);
    fillOnes(populatedCtrlDyn, sizeof *populatedCtrlDyn);
    fillOnes(ctrlProp, sizeof *ctrlProp);
    fillOnes(ctrlPropPop, sizeof *ctrlPropPop);
    fillOnes(ctrlPropMod, sizeof *ctrlPropMod);
    fillOnes(&autoCfg_, sizeof autoCfg_);
    fillOnes(&autoCfgPop_, sizeof autoCfgPop_);
    fillOnes(&autoCfgMod_, sizeof autoCfgMod_);
    fillOnes(snapdumpProperties, sizeof *snapdumpProperties);
    fillOnes(snapdumpPopProperties, sizeof *snapdumpPopProperties);
    fillOnes(snapdumpModProperties, sizeof *snapdumpModProperties);
    fillOnes(&psecInfo, sizeof psecInfo);
}

int HelpCp::loadSnapshot(CtrlDataManager* ctrl, U32 ctrlId, U32 index)
{
    Snapshot& s = snap_;
    int status = ctrl->getCtrlInfo(s.ctrlStat, s.ctrlDyn, s.populatedCtrlStat, s.populatedCtrlDyn);
    if (status != 0) {
        fillOnes(s.ctrlStat, sizeof *s.ctrlStat);
        fillOnes(s.populatedCtrlStat, sizeof *s.populatedCtrlStat);
    }
    status = ctrl->getCtrlProp(s.ctrlProp, s.ctrlPropPop, s.ctrlPropMod);
    if (status != 0) {
        json::Writer::printf("Failed reading Controller-%u information\n\n", index);
        fillOnes(s.ctrlProp, sizeof *s.ctrlProp);
        fillOnes(s.ctrlPropPop, sizeof *s.ctrlPropPop);
        fillOnes(s.ctrlPropMod, sizeof *s.ctrlPropMod);
    }
    QK8_AUTOCFG_SUPPORT_ARRAY* suppAutoCfg = nullptr;
    QK8_AUTOCFG_SUPPORT_ARRAY* suppAutoCfgImm = nullptr;
    status = static_cast<int>(ArkLIBFacadeAutoConfig::getInstance()->getAutoConfigurationInfo(
        ctrlId, &s.autoCfg_, &s.autoCfgPop_, &s.autoCfgMod_, &suppAutoCfg, &suppAutoCfgImm, &s.autoCfgDefault_));
    Qk8Release autoCfgArrays{suppAutoCfg, suppAutoCfgImm};
    if (status != 0) {
        fillOnes(&s.autoCfg_, sizeof s.autoCfg_);
        fillOnes(&s.autoCfgPop_, sizeof s.autoCfgPop_);
        fillOnes(&s.autoCfgMod_, sizeof s.autoCfgMod_);
    }
    status = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->getSnapdumPropInfo(
        ctrlId, &s.snapdumpProperties, &s.snapdumpPopProperties, &s.snapdumpModProperties));
    if (status != 0) {
        fillOnes(s.snapdumpProperties, sizeof *s.snapdumpProperties);
        fillOnes(s.snapdumpPopProperties, sizeof *s.snapdumpPopProperties);
        fillOnes(s.snapdumpModProperties, sizeof *s.snapdumpModProperties);
    }
    QK8_CTRL_PSEC_SLOT_STATUS_ARRAY* psecSlotArr = nullptr;
    QK8_CTRL_PSEC_VERSION_ARRAY* psecVerArr = nullptr;
    QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* psecCertAlgoArr = nullptr;
    QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* psecHashAlgoArr = nullptr;
    status = static_cast<int>(ArkLIBFacadePlatformSecurity::getInstance()->getSPDMPsecInfo(
        ctrlId, &s.psecInfo, &psecSlotArr, &psecVerArr, &psecCertAlgoArr, &psecHashAlgoArr));
    Qk8Release psecArrays{psecSlotArr, psecVerArr, psecCertAlgoArr, psecHashAlgoArr};
    if (status != 0) {
        fillOnes(&s.psecInfo, sizeof s.psecInfo);
    }
    return status;
}

bool HelpCp::verfiyCommandSupport(unsigned int cmdId)
{
    for (const CapCase& c : kCases) {
        if (c.id != cmdId) {
            continue;
        }
        for (U8 i = 0; i < c.count; ++i) {
            if (passes(snap_, c.terms[i]) == c.any) {
                return c.any;
            }
        }
        return !c.any;
    }
    return false;
}

bool HelpCp::isNotSupported(HelpNode& nd)
{
    if (nd.cmdHelpId != 0 && !verfiyCommandSupport(nd.cmdHelpId)) {
        return true;
    }
    if (nd.supported_token == 0) {
        return false;
    }
    if (CpFactory::getInstance()->isRegistered(static_cast<unsigned short>(nd.supported_token))) {
        return true;
    }
    if (nd.OEM == 0) {
        return false;
    }
    const bool generic = oemHonoured(1);
    if (nd.OEM == 255 && generic) {
        return false;
    }
    if (nd.OEM <= 0xFF && oemHonoured(static_cast<U8>(nd.OEM)) && !generic) {
        return false;
    }
    return true;
}
