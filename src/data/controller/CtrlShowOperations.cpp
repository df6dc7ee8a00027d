// Show sections rendered from capability bits and limits of the controller's static
// information: supported controller, drive and virtual-drive operations, the maximum
// configuration and the capabilities. Each is one table of (key format, word, field,
// rule); the rules decide whether a row is present and what it says.
#include <cstring>
#include <span>
#include <string>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "output/DebugFileLogger.h"

using ctrlshow::keyWith;
using ctrlshow::word;

namespace {

using namespace ctrlshow;
// Used where the key has a bare "%s", as in "Max Number of %s". The keys written "%ss" take a
// singular word and supply the plural "s" themselves, so swapping the words would give a doubled
// or a lost "s".
constexpr Word kPdPlural = &Resource::STR_PD_DET_OBJ;
constexpr Word kHsp = &Resource::STR_OBJ_HSP;

// Each rule works on two readings of the same field: one from the populated record, which tells
// whether the controller reported the field, and one from the value record. The main difference is
// what an unreported field does: Both turns it into "No", while Populated, SetOnly, TwoBit, SasMix
// and Inverted drop the row. PcieMix does either, depending on the speed setting.
enum class OpRule : U8 {
    Both,       // always: "Yes" when populated and set, else "No"
    Populated,  // when populated: "Yes" or "No" by the value
    SetOnly,    // when populated and set: "Yes"
    TwoBit,     // when the populated field is non-zero: the value's text (null: no row)
    SasMix,     // Populated, and only when the SAS link speed setting is non-zero
    PcieMix,    // Both, and only when the PCIe link speed setting reads "Yes"
    Inverted,   // when populated: "No" when set, "Yes" when clear (a dynamic field)
};

// A row is plain constant data; all decisions are made in addOperationRows. The key holds at most
// one "%s", filled from the word member when the row is written, and rows without a placeholder
// carry kNoWord.
struct OpRow {
    const char* key;
    Word word;
    QK8_FIELD field;
    OpRule rule;
    // A TwoBit row must supply an array of four entries, because the pointer is indexed with the
    // low two bits of the value and is not tested for null first. The other rules never read it.
    const char* const* texts = nullptr;  // TwoBit: the four values' texts
};

// Indexed by the field's value and shared by the LKM and EKM rows. A populated value of 2, for
// example, gives "Yes, Supported only using out-of-band command".
constexpr const char* kKeyManagerTexts[4] = {"No", "Yes, Supported only using in-band command",
                                             "Yes, Supported only using out-of-band command",
                                             "Yes, Supported using both in-band and out-of-band command"};
// Value 3 has no text, so a populated field holding 3 produces no row at all rather than a "No".
constexpr const char* kSasSpeedTexts[4] = {"No", "Yes, Supports only max link speed limit control of a SAS Phy",
                                           "Yes, Supports both max and min link speed limit control of a SAS phy",
                                           nullptr};
// All four values have a text here, so this row is missing only when the field is not populated.
// Value 0 still shows, as "No Protection".
constexpr const char* kLockKeyProtectionTexts[4] = {"No Protection", "Attempt Limit (power cycle required to reset)",
                                                    "Only Time delay after Failed attempt",
                                                    "Both Limit count and Time Delay"};
// As with the SAS speed texts, the null entry for value 3 suppresses the row. The array must keep
// its four entries so that the index stays in range.
constexpr const char* kPowerStateTexts[4] = {"No", "Yes, Supports only Spin-Up", "Yes, Supports Spin-Up and Spin-Down",
                                             nullptr};

// Being consteval, the name is resolved to a field while compiling, and the tables hold finished
// field descriptors instead of searching for strings at run time. It covers the static information
// only; a field of the dynamic information has to go through dynamicInfoField, as the one Inverted
// row does.
consteval QK8_FIELD op(std::string_view name)
{
    return staticInfoField(name);
}

// The supported controller operations, in output order.
constexpr OpRow kAdapterOperations[] = {
    {"Support Enclosure Affinity", kNoWord, op("adapterOperations.supportEnclAffinity"), OpRule::Both},
    {"Support Foreign Config Import", kNoWord, op("adapterOperations.supportForeignConfigImport"), OpRule::Both},
    {"Support Foreign Config Clear", kNoWord, op("adapterOperations.supportForeignConfigClear"), OpRule::Both},
    {"Support Self Diagnostic Check", kNoWord, op("adapterOperations.supportSelfDiagCheck"), OpRule::Both},
    {"Support Diag Retention Test", kNoWord, op("adapterOperations.supportDiagRetentionTest"), OpRule::Both},
    {"Support Cache Offload Info", kNoWord, op("adapterOperations.supportDiagColInfo"), OpRule::Both},
    {"FW and Event Time in GMT", kNoWord, op("adapterPresentation.fwAndEventTimeInGMT"), OpRule::Both},
    {"Support Abort CC on Error", kNoWord, op("adapterOperations.supportAbortCCOnError"), OpRule::Both},
    {"Support Multipath", kNoWord, op("adapterOperations.supportMultipath"), OpRule::Both},
    {"Support Security", kNoWord, op("adapterOperations.supportVaultin"), OpRule::Both},
    {"Support Security Suggest", kNoWord, op("adapterOperations.supportVaultinSuggest"), OpRule::Both},
    {"Support Portable Security Key", kNoWord, op("adapterOperations.supportPortableLockKey"), OpRule::Both},
    {"Support Security Key Per %s", kPd, op("adapterOperations.supportLockKeyPerPD"), OpRule::Both},
    {"Support Persistent Id Reuse", kNoWord, op("adapterOperations.supportPersistentIdReuse"), OpRule::Both},
    {"Support LKM", kNoWord, op("adapterOperations.supportLKM"), OpRule::TwoBit, kKeyManagerTexts},
    {"Support EKM", kNoWord, op("adapterOperations.supportEKM"), OpRule::TwoBit, kKeyManagerTexts},
    {"Support LKM to EKM", kNoWord, op("adapterOperations.supportLKMToEKM"), OpRule::Both},
    {"Support EKM to LKM", kNoWord, op("adapterOperations.supportEKMToLKM"), OpRule::Both},
    {"Support Ldbbm", kNoWord, op("adapterOperations.supportLdbbm"), OpRule::Both},
    {"Support Shield State", kNoWord, op("adapterOperations.supportShieldState"), OpRule::Both},
    {"Support SSD Ld Disk Cache Change", kNoWord, op("adapterOperations.supportSSDLdDiskCacheChange"), OpRule::Both},
    {"Support Operation Suspend Resume", kNoWord, op("adapterOperations.supportSuspendResumeBGops"), OpRule::Both},
    {"Support Emergency Spares", kNoWord, op("adapterOperations.supportEmergencySpares"), OpRule::Both},
    {"Support Device Mgmt PEL", kNoWord, op("adapterOperations.supportDeviceMgmtPEL"), OpRule::Both},
    {"Support CC Schedule", kNoWord, op("adapterOperations.supportCCSchedule"), OpRule::Both},
    {"Support PatrolRead", kNoWord, op("adapterOperations.supportPatrolRead"), OpRule::Both},
    {"Support SSD PatrolRead", kNoWord, op("adapterOperations.supportSSDPatrolRead"), OpRule::Both},
    {"Support Resize Array", kNoWord, op("adapterOperations.supportResizeArray"), OpRule::Both},
    {"Support Drive Performance Monitoring", kNoWord, op("adapterOperations.supportDPM"), OpRule::Both},
    {"Support Emulated Drives", kNoWord, op("adapterOperations.supportEmulatedDrives"), OpRule::Both},
    {"Support Limited Dedicated %ss", kHotSpare, op("adapterOperations.supportLimitedDedHSP"), OpRule::Both},
    {"Support Factory Defaults set", kNoWord, op("adapterOperations.supportFactoryDefaultsSet"), OpRule::Both},
    {"Support Personality", kNoWord, op("adapterOperations.supportPersonality"), OpRule::Both},
    {"Support NVCache Info Get", kNoWord, op("adapterOperations.supportNVCacheInfoGet"), OpRule::Both},
    {"Support NVCache Erase", kNoWord, op("adapterOperations.supportNVCacheErase"), OpRule::Both},
    {"Support Cache Offload Encryption", kNoWord, op("adapterOperations.supportCacheOffloadEncryption"), OpRule::Both},
    {"Support CacheBypass Modes", kNoWord, op("adapterOperations.supportCacheBypassModes"), OpRule::Both},
    {"Support Purge Cache During %s Delete", kVd, op("adapterOperations.supportPurgeCacheDuringLDDelete"),
     OpRule::Both},
    {"Support BoardLogic Update", kNoWord, op("adapterOperations.supportBoardLogicUpdate"), OpRule::Both},
    {"Support Dual FW Update", kNoWord, op("adapterOperations.supportDualFWUpdate"), OpRule::SetOnly},
    {"Support Host Info", kNoWord, op("adapterOperations.supportHostInfo"), OpRule::Both},
    {"Support Hold-well Health Info", kNoWord, op("adapterOperations.supportHoldwellHealthInfo"), OpRule::Both},
    {"Support PCIe Devices", kNoWord, op("adapterOperations.supportPCIe"), OpRule::Both},
    {"Support Extended MPB VPD pages", kNoWord, op("adapterOperations.supportExtMfgVPD"), OpRule::Both},
    {"Support Snapdump", kNoWord, op("adapterOperations.supportSnapDump"), OpRule::Both},
    {"Support Energy Pack", kNoWord, op("adapterOperations.supportEnergyPack"), OpRule::Both},
    {"Support Energy Pack VPD", kNoWord, op("adapterOperations.supportEnergyPackVPD"), OpRule::Both},
    {"Support Multiple Security keys(One Per %s)", kPd, op("adapterOperations.supportLockKeyPerPD"), OpRule::Both},
    {"Support Platform Security", kNoWord, op("adapterOperations.supportPlatformSecurity"), OpRule::Both},
    {"Support SESCtrl In Multipath Config", kNoWord, op("adapterOperations.supportSESCtrlInMultipathCfg"),
     OpRule::Both},
    {"Support R6 Individual %s Suspend/Resume", kPd, op("adapterOperations.supportR6IndividualPDSuspendResume"),
     OpRule::Both},
    {"Support SAS Config", kNoWord, op("adapterOperations.supportSASConfig"), OpRule::Both},
    {"Support limiting of SAS Link speed", kNoWord, op("adapterOperations.supportSASLinkSpeedSet"), OpRule::TwoBit,
     kSasSpeedTexts},
    {"Support limiting of SAS Link speed per Phy", kNoWord, op("adapterOperations.supportSASLinkSpeedMix"),
     OpRule::SasMix},
    {"Support PCIe Config", kNoWord, op("adapterOperations.supportPCIeConfig"), OpRule::Both},
    {"Support limiting of PCIe Link Speed", kNoWord, op("adapterOperations.supportPCIeLinkSpeedSet"), OpRule::Both},
    {"Support limiting of PCIe Link Speed per Link", kNoWord, op("adapterOperations.supportPCIeLinkSpeedMix"),
     OpRule::PcieMix},
    {"Support PCIe Config Lane Mapping", kNoWord, op("adapterOperations.supportPCIeConfigLaneMapping"), OpRule::Both},
    {"Support Immediate Auto-configure", kNoWord, op("adapterOperations.supportAutoCfgExecuteOnce"), OpRule::Both},
    {"Support NVMe Recover", kNoWord, op("adapterOperations.supportNVMeRecover"), OpRule::Both},
    {"Support PCIe Clock mode", kNoWord, op("adapterOperations.supportPCIeClockMode"), OpRule::Both},
    {"Support Enhanced Scheduling", kNoWord, op("adapterOperations.supportEnhancedScheduling"), OpRule::Both},
    {"Support Parallel Drive FW Download", kNoWord, op("adapterOperations.supportPdParallelFwDownload"), OpRule::Both},
    {"Support Replicate IO", kNoWord, op("adapterOperations.supportPdReplicateIO"), OpRule::Both},
    {"Support Drive Makers Authority", kNoWord, op("adapterOperations.supportMakersAuthority"), OpRule::Both},
    {"Support SED Drive FW download management", kNoWord, op("adapterOperations.supportSedPdFwDownloadMgmt"),
     OpRule::Both},
    {"Support Escrow Clear", kNoWord, op("adapterOperations.supportEscrowKeyClear"), OpRule::Both},
    {"Support non-printable characters for keyid", kNoWord, op("supportNonPrintableLKM.keyId"), OpRule::Both},
    {"Support non-printable characters for securityKey", kNoWord, op("supportNonPrintableLKM.lockKey"), OpRule::Both},
    {"Support non-printable characters for Passphrase", kNoWord, op("supportNonPrintableLKM.secretKey"), OpRule::Both},
    {"Support Reprovision With PSID", kNoWord, op("adapterOperations.supportReprovisionWithPSID"), OpRule::Both},
    {"Support SID Ownership", kNoWord, op("adapterOperations.supportSIDOwnership"), OpRule::Both},
    {"Support SID Ownership Management", kNoWord, op("adapterOperations.supportSIDCredentialMgmt"), OpRule::Both},
    {"Lock Key Protection", kNoWord, op("adapterOperations.supportLockKeyApplyThrottle"), OpRule::TwoBit,
     kLockKeyProtectionTexts},
    {"Support PSOC Part Information", kNoWord, op("adapterOperations.supportPSOC"), OpRule::SetOnly},
    {"Support PSOC Update", kNoWord, op("adapterOperations.supportPSOCUpdate"), OpRule::SetOnly},
    {"Support PSOC Version Information", kNoWord, op("adapterOperations.supportPSOC"), OpRule::SetOnly},
    {"Support Controller Function", kNoWord, op("adapterOperations.supportMultiFunction"), OpRule::Populated},
    {"Support Function Profile management", kNoWord, op("adapterOperations.supportFunctionProfileMgmt"),
     OpRule::Populated},
    {"Support Current Debug State settings", kNoWord, op("adapterOperations.supportDebugStateInfo"), OpRule::Populated},
    {"Support KEK and HMAC salt management", kNoWord, op("adapterOperations.supportKekHmacKeyMgmt"), OpRule::Populated},
    {"Support Factory Repurpose", kNoWord, op("adapterOperations.supportFactoryRepurpose"), OpRule::Populated},
    {"Support Factory Defaults Reset Profile", kNoWord, op("adapterOperations.supportFactoryDefaultsProfileReset"),
     OpRule::Populated},
    {"Support LD size assistance", kNoWord, op("adapterOperations.supportLdSizeAssist"), OpRule::Populated},
    {"Support Debug Authorization", kNoWord, op("adapterOperations.supportDebugAuthorization"), OpRule::Populated},
    {"Support Snapdump Ext ID", kNoWord, op("adapterOperations.supportSnapDumpExtId"), OpRule::Populated},
    {"Support Controller Function Device assignment", kNoWord, dynamicInfoField("ctrlFuncs.deviceMgmtFwOnly"),
     OpRule::Inverted},
    {"Support Function Auto Assign Policy", kNoWord, op("adapterOperations.supportFunctionAutoAssignPolicy"),
     OpRule::Populated},
    {"Support SVN Management", kNoWord, op("adapterOperations.supportSVN"), OpRule::Populated},
    {"Support Lock Key Get Per PD", kNoWord, op("adapterOperations.supportLockKeyGetPerPD"), OpRule::Populated},
};
// Stops the build when a row is added or lost by accident. A deliberate change to the table has to
// change this number too.
static_assert(sizeof(kAdapterOperations) / sizeof(kAdapterOperations[0]) == 90);

// The table has 20 rows, and getShowSupportedPDOperations writes it in two parts: the first 19 and
// then the last one. If a row is added, the split there has to move with it; with 21 rows and an
// unchanged 19, the row at index 19 would fall between the two parts and never be shown.
constexpr OpRow kDriveOperations[] = {
    {"Support Force Online", kNoWord, op("pdOperations.supportForceOnline"), OpRule::Populated},
    {"Support Make Offline", kNoWord, op("pdOperations.supportMakeOffline"), OpRule::Populated},
    {"Support Make Failed", kNoWord, op("pdOperations.supportMakeFailed"), OpRule::Populated},
    {"Support SpinDown Unconfigured", kNoWord, op("pdOperations.supportSpinDownUnconfigured"), OpRule::Populated},
    {"Support SpinDown %s", kHotSpare, op("pdOperations.supportSpinDownHS"), OpRule::Populated},
    {"Support SpinDown Configured", kNoWord, op("pdOperations.supportSpinDownConfigured"), OpRule::Populated},
    {"Support T10 Power State", kNoWord, op("pdOperations.supportT10PowerState"), OpRule::Populated},
    {"Support Temperature Monitoring", kNoWord, op("pdOperations.supportTemperature"), OpRule::Populated},
    {"Support WCE", kNoWord, op("pdOperations.supportWCE"), OpRule::Populated},
    {"Support Degraded Media Detection", kNoWord, op("pdOperations.supportDegradedMedia"), OpRule::Populated},
    {"Support %s Secure Erase", kPd, op("pdOperations.supportPDSecureErase"), OpRule::Populated},
    {"Support SSD Wear Gauge", kNoWord, op("pdOperations.supportSSDWearGauge"), OpRule::Populated},
    {"Support Mark Missing", kNoWord, op("pdOperations.supportMarkMissing"), OpRule::Populated},
    {"Support Replace Missing", kNoWord, op("pdOperations.supportReplaceMissing"), OpRule::Populated},
    {"Support Prepare For Removal", kNoWord, op("pdOperations.supportPrepareForRemoval"), OpRule::Populated},
    {"Support Drive Power State Change", kNoWord, op("pdOperations.supportManualPDPowerState"), OpRule::TwoBit,
     kPowerStateTexts},
    {"Support NVMe Reconfigure", kNoWord, op("pdOperations.supportNVMeReconfigure"), OpRule::Populated},
    {"Support Drive FIPS Compliance Descriptor", kNoWord, op("pdOperations.supportPdFIPSComplianceDescriptor"),
     OpRule::Populated},
    {"Support Drive AU Controller Function Association", kNoWord, op("pdOperations.supportPdAuCtrlFuncAssociation"),
     OpRule::Populated},
    {"Support %s Power Off", kPd, op("pdOperations.supportEnclSlotDFC"), OpRule::Populated},
};

// The virtual-drive operations after the capacity-expansion row, which has a rule of
// its own.
constexpr OpRow kVdPolicyOperations[] = {
    {"Support Changing Read Policy", kNoWord, op("ldOperations.readPolicy"), OpRule::Populated},
    {"Support Changing Write Policy", kNoWord, op("ldOperations.writePolicy"), OpRule::Populated},
    {"Support Changing Disk Cache Policy", kNoWord, op("ldOperations.diskCachePolicy"), OpRule::Populated},
};
// Written after the capacity expansion row. All rows use Populated, so a controller that does not
// report a bit gets no row for it instead of a "No".
constexpr OpRow kVdOperations[] = {
    {"Support LDBBM", kNoWord, op("ldOperations.supportLdbbm"), OpRule::Populated},
    {"Support Secure Erase", kNoWord, op("ldOperations.supportLDSecureErase"), OpRule::Populated},
    {"Support Unmap for single drive RAID 0 %ss", kVd, op("ldOperations.supportUnmapForSingleDriveR0LDs"),
     OpRule::Populated},
    {"Support Unmap for RAID 0 %ss", kVd, op("ldOperations.supportUnmapForR0LDs"), OpRule::Populated},
    {"Support Unmap for RAID 1/10 %ss", kVd, op("ldOperations.supportUnmapForR1LDs"), OpRule::Populated},
    {"Support Unmap for RAID 5/50/6/60 %ss", kVd, op("ldOperations.supportUnmapForR5R6LDs"), OpRule::Populated},
    {"Support Writesame Unmap for single drive RAID 0 %ss", kVd, op("ldOperations.supportWSUnmapForSingleDriveR0LDs"),
     OpRule::Populated},
    {"Support Writesame Unmap for RAID 0 %ss", kVd, op("ldOperations.supportWSUnmapForR0LDs"), OpRule::Populated},
    {"Support Writesame Unmap for RAID 1/10 %ss", kVd, op("ldOperations.supportWSUnmapForR1LDs"), OpRule::Populated},
    {"Support Writesame Unmap for RAID 5/50/6/60 %ss", kVd, op("ldOperations.supportWSUnmapForR5R6LDs"),
     OpRule::Populated},
    {"Support T10 Atomicity", kNoWord, op("ldOperations.supportT10Atomicity"), OpRule::Populated},
};

// Has a row of its own with the TwoBit rule and is also read as the condition for the per-Phy row.
// Any non-zero setting opens that row.
constexpr QK8_FIELD kSasSpeedSet = op("adapterOperations.supportSASLinkSpeedSet");
// The per-Link row depends on this field, and both its populated reading and its value must be
// non-zero. That is the same test by which the field's own row says "Yes".
constexpr QK8_FIELD kPcieSpeedSet = op("adapterOperations.supportPCIeLinkSpeedSet");
// Kept out of the tables because its texts contain resource words and its key varies as well,
// which no OpRule can express. getShowSupportedVDOperations builds the row by hand.
constexpr QK8_FIELD kOce = op("ldOperations.supportOCE");

// Decides whether a limit is shown and how its number is formed. Only Always gives a row without
// any populated field; the others stay silent when the controller reports nothing.
enum class MaxRule : U8 {
    Populated,  // when the populated field is non-zero: the value
    DedHsp,     // when the populated field is exactly 1 and dedicated spares are not limited
    JbodSum,    // when either populated field is non-zero: the two values' sum in 16 bits
    Always,     // the value when populated, else 0
};

// The defaults let an ordinary limit be written as just key, word and field. The second field is
// read only under JbodSum, so a row with that rule must name it and the others can leave it empty.
struct MaxRow {
    const char* key;
    Word word;
    QK8_FIELD field;
    MaxRule rule = MaxRule::Populated;
    QK8_FIELD second = {};
};

// A zero limit is still shown if its field is populated, because the test is on the populated
// record and not on the number. Most rows rely on the default rule; the three exceptions name
// theirs.
constexpr MaxRow kMaxConfig[] = {
    {"Max Number of %ss", kVd, op("supportedFWConfig.maxLDs")},
    {"Max Number of %s", kPdPlural, op("supportedFWConfig.maxPhysicalDrives")},
    {"Max SAS/SATA Drives", kNoWord, op("supportedFWConfig.maxSasSataDrives")},
    {"Max NVMe Drives", kNoWord, op("supportedFWConfig.maxNVMeDrives")},
    {"Max Arrays", kNoWord, op("supportedFWConfig.maxArrays")},
    {"Max %s Per Array", kPd, op("supportedFWConfig.maxPDPerArray")},
    {"Max Spans Per %s", kVd, op("supportedFWConfig.maxSpans")},
    {"Max Dedicated %ss", kHsp, op("supportedFWConfig.maxDedHSPs")},
    {"Max Global %ss", kHsp, op("supportedFWConfig.maxGlobalHSPs")},
    {"Max %ss Per Array", kVd, op("supportedFWConfig.maxLdsPerArray")},
    {"Max Phys", kNoWord, op("supportedFWConfig.maxPhys")},
    {"Max Arrays Per Dedicated%ss", kHsp, op("supportedFWConfig.maxArraysPerDedHSP"), MaxRule::DedHsp},
    {"Max %ss", kJbod, op("supportedFWConfig.maxHostPDs"), MaxRule::JbodSum, op("supportedFWConfig.maxAdvHostPDs")},
    {"Max RAID Configurable %ss", kPd, op("supportedFWConfig.maxRaidConfigurablePDs")},
    {"Max Complex RAID %ss", kVd, op("supportedFWConfig.maxNonSingleDriveR0LDs")},
    {"Max Data Transfer Size(Bytes)", kNoWord, op("maxRequestSizeInBytes")},
    {"Max Parallel Commands", kNoWord, op("maxConcurrentCmds")},
    {"Max NS/LU per %s", kJbod, op("supportedFWConfig.maxAuPerAdvHostPD")},
    {"Max NS/LU per RAID %ss", kPd, op("supportedFWConfig.maxAuPerRaidPD")},
    {"Max Supported LUNs for SAS %ss", kPd, op("supportedFWConfig.maxLUNs")},
    {"Max Namespaces", kNoWord, op("supportedFWConfig.maxNamespaces")},
    {"Max Persistent Id", kNoWord, op("maxPersistentId")},
    {"Max %s's per Array in configuration", kVd, op("partitionsInDDF"), MaxRule::Always},
    {"Max Key Id length", kNoWord, op("maxKeyIdLength")},
    {"Max Security Key length", kNoWord, op("maxLockKeyLength")},
    {"Max Secret Key length", kNoWord, op("maxSecretKeyLength")},
    {"Max Parallel FW Download Drives", kNoWord, op("supportedFWConfig.maxPdParallelFwDownloadPDs")},
    {"Max Replicate IO Drives", kNoWord, op("supportedFWConfig.maxPdReplicateIOPDs")},
    {"Max Replicate IO Data Transfer Size(KiB)", kNoWord, op("supportedFWConfig.maxPdReplicateIODataLength")},
    {"Max Supported Escrow Keys", kNoWord, op("maxEscrowKeys")},
    {"Max Host Phys", kNoWord, op("supportedFWConfig.maxHostPhys")},
};
// Guards the number of limits in the same way as the count check on the controller operations.
// Update it together with the table.
static_assert(sizeof(kMaxConfig) / sizeof(kMaxConfig[0]) == 31);
// Also shown as a controller operation. Here it decides whether the arrays-per-dedicated-spare
// limit appears.
constexpr QK8_FIELD kLimitedDedHsp = op("adapterOperations.supportLimitedDedHSP");

// One list item of the capabilities: its text and the bit that offers it.
struct Offer {
    // In the lists this is the item itself, but in the drive mixes it is a key format that goes
    // through keyWith before use.
    const char* text;
    QK8_FIELD field;
};
// The order of the entries is the order in the joined text, so SAS and NVMe without SATA read
// "SAS, NVMe".
constexpr Offer kInterfaces[] = {
    {"SAS", op("pdSupport.ctrlSupportsSAS")},
    {"SATA", op("pdSupport.ctrlSupportsSATA")},
    {"NVMe", op("pdSupport.ctrlSupportsNVMe")},
};
// The three RAID10 entries must stay next to each other. The duplicate check in
// getShowCapabilities compares an entry only with the last text it added, so another supported
// level between them would make RAID10 appear twice.
constexpr Offer kRaidLevels[] = {
    {"RAID0", op("raidLevels.raidLevel_0")},        {"RAID00", op("raidLevels.raidLevel_00")},
    {"RAID1", op("raidLevels.raidLevel_1")},        {"RAID5", op("raidLevels.raidLevel_5")},
    {"RAID1E", op("raidLevels.raidLevel_1E")},      {"RAID6", op("raidLevels.raidLevel_6")},
    {"RAID10", op("raidLevels.raidLevel_10")},      {"RAID10", op("raidLevels.raidLevel_1E0_RLQ0")},
    {"RAID10", op("raidLevels.raidLevel_1E_RLQ0")}, {"RAID50", op("raidLevels.raidLevel_50")},
    {"RAID60", op("raidLevels.raidLevel_60")},
};
// getShowCapabilities tests entries 0 and 1 by index before it lists the table. A third medium
// would need to be added to that test as well, or it could not bring up the row by itself.
constexpr Offer kMedia[] = {
    {"HDD", op("pdSupport.ctrlSupportsHDD")},
    {"SSD", op("pdSupport.ctrlSupportsSSD")},
};
// Drive mixes: the key (with the virtual-drive word) and its bit.
constexpr Offer kMixes[] = {
    {"Mix of SAS-HDD/SATA-HDD in %s", op("pdSupport.allowHDDMixInLD")},
    {"Mix of SAS-SSD/SATA-SSD in %s", op("pdSupport.allowSSDMixInLD")},
    {"Mix of SSD/HDD in %s", op("pdSupport.allowSSDHDDMixInLD")},
    {"Mix of SED type(Enterprise, OPAL and RUBY) for Security Enabled Arrays", op("pdSupport.allowSEDTypeMixInLD")},
    {"Mix of different NS/LU count in a %s", op("pdSupport.allowAuCountMixInLD")},
    {"Mix of NVMe SGL and PRP in a %s", op("pdSupport.allowPRPSGLMixingInLD")},
};
// One row of the output per drive kind. The loop visits all three sizes, so each entry needs a
// text and a field.
struct StripSizes {
    const char* key;
    Offer sizes[3];
};
constexpr StripSizes kStripSizes[] = {
    {"Supported %s HDD Strip Size",
     {{"64KiB", op("stripSizeHDD.stripSize64K")},
      {"128KiB", op("stripSizeHDD.stripSize128K")},
      {"256KiB", op("stripSizeHDD.stripSize256K")}}},
    {"Supported %s SSD Strip Size",
     {{"64KiB", op("stripSizeSSD.stripSize64K")},
      {"128KiB", op("stripSizeSSD.stripSize128K")},
      {"256KiB", op("stripSizeSSD.stripSize256K")}}},
    {"Supported %s NVMe Strip Size",
     {{"64KiB", op("stripSizeNVMe.stripSize64K")},
      {"128KiB", op("stripSizeNVMe.stripSize128K")},
      {"256KiB", op("stripSizeNVMe.stripSize256K")}}},
};
// Read as a whole number and used as a bit mask: bits 0, 1 and 2 each add one policy to the text.
constexpr QK8_FIELD kCachePolicy = op("supportedLDPolicy.cachePolicy");
// Also a bit mask, with one bit per I/O size, starting with 64KiB at bit 0.
constexpr QK8_FIELD kCacheBypassSizes = op("supportedLDCacheBypassIOSize");

// Builds a comma separated list in place. The text must not be null, since it is appended to a
// std::string directly.
void appendItem(std::string& list, const char* text)
{
    // The separator goes in front of every item but the first, so the list never ends in a comma
    // and a single item stands alone.
    if (!list.empty())
        list += ", ";
    list += text;
}

// The rows of one table; `value`/`populated` are the static records, or the dynamic
// ones for an inverted row.
void addOperationRows(std::span<const OpRow> rows, const void* value, const void* populated, const void* dynValue,
                      const void* dynPopulated, json::Object& out)
{
    // Each row is judged independently of the rows before it. Rules that depend on another setting
    // read that setting from the records again, so the order of a table affects only the order of
    // writing.
    for (const OpRow& r : rows) {
        // Value and populated record have to be switched together, because a field descriptor fits
        // only the record layout it was made for. Callers that pass null for the dynamic records
        // must use tables without an Inverted row, as the pointers are used unchecked.
        const void* v = r.rule == OpRule::Inverted ? dynValue : value;
        const void* p = r.rule == OpRule::Inverted ? dynPopulated : populated;
        U32 pop = qk8GetField(p, r.field);
        U32 val = qk8GetField(v, r.field);
        // Null stands for "no row". A rule that does not set a text leaves the key out of the
        // output completely, which differs from showing "No".
        const char* text = nullptr;
        switch (r.rule) {
        case OpRule::Both:
            // An unreported field cannot be told apart from a cleared one here; both read "No".
            text = pop && val ? "Yes" : "No";
            break;
        case OpRule::Populated:
            text = pop ? (val ? "Yes" : "No") : nullptr;
            break;
        case OpRule::SetOnly:
            text = pop && val ? "Yes" : nullptr;
            break;
        case OpRule::TwoBit:
            // The mask keeps the index within the four texts even if the field were wider than two
            // bits. A null entry in the array falls through to the test below and drops the row.
            text = pop ? r.texts[val & 3] : nullptr;
            break;
        case OpRule::SasMix:
            // The condition uses the value of the speed setting. With the row's own field
            // populated but clear, a setting of 1 gives "No", while a setting of 0 gives no row.
            text = pop && qk8GetField(value, kSasSpeedSet) ? (val ? "Yes" : "No") : nullptr;
            break;
        case OpRule::PcieMix:
            // Once the speed setting reads "Yes", the row is always present: its own field, if
            // unpopulated, gives "No". This is where it differs from the SAS rule, which drops the
            // row in that case.
            if (qk8GetField(populated, kPcieSpeedSet) && qk8GetField(value, kPcieSpeedSet))
                text = pop && val ? "Yes" : "No";
            break;
        // The field states a restriction while the key states an ability, so the answer is turned
        // round: a set bit reads "No" and a clear one "Yes".
        case OpRule::Inverted:
            text = pop ? (val ? "No" : "Yes") : nullptr;
            break;
        }
        // The key is formatted only now, so dropped rows cost no string work.
        if (text != nullptr)
            out[keyWith(r.key, word(r.word))] = json::String(text);
    }
}

}  // namespace

// The one operations section that needs the dynamic records, because its table contains the
// Inverted row. A failed load is returned as it came, with the output object untouched.
int CtrlDataManager::getShowSupportedAdpOperations(json::Object& out)
{
    // No property is shown, but the section stands only when the properties load.
    int status = loadInfoAndProperties();
    if (status != 0)
        return status;
    // Both pairs of records are read after the load has succeeded, never before.
    addOperationRows(kAdapterOperations, m_qkStaticCtrlInfo_, m_qkPopulatedStaticCtrlInfo_, m_qkDynamicCtrlInfo_,
                     m_qkPopulatedDynamicCtrlInfo_, out);
    return 0;
}

// Writes the drive rows in two calls with a debug line between them. On a failed load nothing is
// written and the status goes back to the caller.
int CtrlDataManager::getShowSupportedPDOperations(json::Object& out)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    // The count is fixed by hand and must be one less than the length of the table. No dynamic
    // records are passed, which is sound because the table has no Inverted row.
    addOperationRows(std::span(kDriveOperations).first(19), m_qkStaticCtrlInfo_, m_qkPopulatedStaticCtrlInfo_, nullptr,
                     nullptr, out);
    // The bit is only logged. It does not influence which rows are written.
    DEBUG_LOG(3, "CtrlDataManager::getShowSupportedPDOperations supportManagedPD:%d",
              qk8GetField(m_qkStaticCtrlInfo_, op("pdOperations.supportManagedPD")));
    // Follows the same Populated rule as the rows above, whatever the logged bit says.
    addOperationRows(std::span(kDriveOperations).last(1), m_qkStaticCtrlInfo_, m_qkPopulatedStaticCtrlInfo_, nullptr,
                     nullptr, out);
    return 0;
}

// Writes in three steps: the policy rows, the capacity expansion row built here, and then the
// remaining rows.
int CtrlDataManager::getShowSupportedVDOperations(json::Object& out)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    addOperationRows(kVdPolicyOperations, m_qkStaticCtrlInfo_, m_qkPopulatedStaticCtrlInfo_, nullptr, nullptr, out);
    // An unreported field leaves the row out. Inside, value 0 is a real answer and gives "No".
    if (qk8GetField(m_qkPopulatedStaticCtrlInfo_, kOce) != 0) {
        const char* vd = word(&Resource::STR_VD_OBJ);
        const char* recon = word(&Resource::STR_RECON_OBJ);
        std::string text;
        // Value 1 allows the change with the resource words alone, value 2 with added drives as
        // well. For any other value the text stays empty, yet the key is still written below.
        switch (qk8GetField(m_qkStaticCtrlInfo_, kOce)) {
        case 0:
            text = "No";
            break;
        case 1:
            // keyWith serves here as a general formatter for the value, filling both placeholders
            // in order.
            text = keyWith("Yes, with %s %s only", vd, recon);
            break;
        case 2:
            text = keyWith("Yes, with %s %s and addition of Drives only", vd, recon);
            break;
        default:
            break;
        }
        // Only the key depends on isOEMkl: either the resource word also used in the value, or the
        // fixed phrase. The value text is the same in both cases.
        out[keyWith("Support %s", isOEMkl ? recon : "Online Capacity expansion")] = json::String(text);
    }
    addOperationRows(kVdOperations, m_qkStaticCtrlInfo_, m_qkPopulatedStaticCtrlInfo_, nullptr, nullptr, out);
    return 0;
}

// Turns each limit into a JSON number. Field reads are the same for all rows; the rule then
// adjusts whether the row is shown and, for two of the rules, the number as well.
int CtrlDataManager::getShowMaxConfig(json::Object& out)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    const void* v = m_qkStaticCtrlInfo_;
    const void* p = m_qkPopulatedStaticCtrlInfo_;
    for (const MaxRow& r : kMaxConfig) {
        U32 pop = qk8GetField(p, r.field);
        U32 val = qk8GetField(v, r.field);
        // This is already the complete Populated rule, so its case below has nothing to do. The
        // other rules override it.
        bool shown = pop != 0;
        switch (r.rule) {
        case MaxRule::Populated:
            break;
        case MaxRule::DedHsp:
            // The controller must report the limited-spares bit and report it as clear. With a
            // populated reading of 1 for the limit, a reported 0 shows the row, while a reported 1
            // or an unreported bit hides it.
            shown = pop == 1 && qk8GetField(p, kLimitedDedHsp) && !qk8GetField(v, kLimitedDedHsp);
            break;
        case MaxRule::JbodSum:
            // One reported field of the two is enough to show the row.
            shown = pop != 0 || qk8GetField(p, r.second) != 0;
            // Both values are added whichever of them was reported. The cast keeps the low 16
            // bits, so 240 + 240 gives 480, but 65535 + 1 would wrap to 0.
            val = static_cast<U16>(val + qk8GetField(v, r.second));
            break;
        case MaxRule::Always:
            shown = true;
            // The row is shown regardless, so a value the controller did not report is replaced by
            // 0 instead of being passed on.
            val = pop ? val : 0;
            break;
        }
        if (shown)
            out[keyWith(r.key, word(r.word))] = json::Number(static_cast<long>(val));
    }
    return 0;
}

// Collects the capability lists, each joined into one string. The sections differ in what an empty
// result means: interfaces and RAID levels say "None", others are left out when nothing is
// reported.
int CtrlDataManager::getShowCapabilities(json::Object& objResp)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    const void* v = m_qkStaticCtrlInfo_;
    const void* p = m_qkPopulatedStaticCtrlInfo_;
    // A capability counts only if it is both reported and set. The records are captured through
    // the local pointers, which are taken after the load succeeded.
    auto supported = [&](const QK8_FIELD& f) { return qk8GetField(p, f) && qk8GetField(v, f); };
    // Returns an empty string when nothing is supported and leaves it to the caller to choose a
    // replacement text.
    auto list = [&](std::span<const Offer> offers) {
        std::string text;
        for (const Offer& o : offers)
            if (supported(o.field))
                appendItem(text, o.text);
        return text;
    };
    const char* vd = word(&Resource::STR_VD_OBJ);
    std::string interfaces = list(kInterfaces);
    objResp["Supported Drive Interfaces"] = json::String(interfaces.empty() ? "None" : interfaces);
    std::string levels;
    // Points to the text added last, not the text visited last. If the first and third RAID10
    // entries are supported and the second is not, the third still matches and is skipped.
    const char* last = nullptr;
    for (const Offer& o : kRaidLevels) {
        // RAID10 stands for three neighbouring levels and is listed once.
        if (supported(o.field) && (last == nullptr || strcmp(o.text, last) != 0)) {
            appendItem(levels, o.text);
            // Updated only together with an addition; moving it out of the condition would let an
            // unsupported entry reset the comparison.
            last = o.text;
        }
    }
    objResp["Supported RAID Levels"] = json::String(levels.empty() ? "None" : levels);
    // The populated bit decides whether the row exists and the value then chooses the wording. The
    // key about SED types has no placeholder, but is passed the same word as the others.
    for (const Offer& m : kMixes)
        if (qk8GetField(p, m.field))
            objResp[keyWith(m.text, vd)] = json::String(supported(m.field) ? "Allowed" : "Not Allowed");
    // With neither value bit set the row is left out, unlike the interfaces and RAID levels, which
    // would say "None".
    if (qk8GetField(v, kMedia[0].field) || qk8GetField(v, kMedia[1].field))
        objResp["Supported Drive Media Types"] = json::String(list(kMedia));
    if (qk8GetField(p, kCachePolicy)) {
        U32 policy = qk8GetField(v, kCachePolicy);
        // Write-through is the base text and needs no bit, so a reported policy never yields an
        // empty string. A policy of 5 has bits 0 and 2 set and gives "WriteThrough, WriteBack,
        // ReadAheadAlways".
        std::string text = "WriteThrough";
        if (policy & 1)
            text += ", WriteBack";
        if (policy & 2)
            text += ", AlwaysWriteBack";
        if (policy & 4)
            text += ", ReadAheadAlways";
        objResp[keyWith("Supported %s Cache Policy", vd)] = json::String(text);
    }
    for (const StripSizes& s : kStripSizes) {
        // Must start afresh for each drive kind, or a reported HDD size would bring up the SSD and
        // NVMe rows too.
        bool populated = false;
        std::string text;
        for (const Offer& o : s.sizes) {
            // One reported size is enough to show the row for this drive kind. The test is kept
            // apart from the list, so a row can exist even though no size is set.
            populated = populated || qk8GetField(p, o.field);
            // The sizes are chosen by value alone. If all three are reported and only the 128KiB
            // and 256KiB bits are set, the text is "128KiB, 256KiB".
            if (qk8GetField(v, o.field))
                appendItem(text, o.text);
        }
        if (populated)
            objResp[keyWith(s.key, vd)] = json::String(text);
    }
    if (qk8GetField(p, kCacheBypassSizes)) {
        // The index is the bit number and each step doubles the size: bit 0 is 64KiB, bit 4 is
        // 1024KiB. New entries go at the end, together with the loop bound below.
        static const char* const kSizes[] = {"Cachebypass-64KiB", "Cachebypass-128KiB", "Cachebypass-256KiB",
                                             "Cachebypass-512KiB", "Cachebypass-1024KiB"};
        U32 bits = qk8GetField(v, kCacheBypassSizes);
        std::string text;
        // The bound equals the number of texts, so higher bits are ignored and cannot index past
        // the array. Bits of 0x14, for example, have bits 2 and 4 set and give
        // "Cachebypass-256KiB, Cachebypass-1024KiB".
        for (U32 bit = 0; bit < 5; ++bit)
            if (bits & (1u << bit))
                appendItem(text, kSizes[bit]);
        objResp[keyWith("Supported %s Cachebypass size", vd)] = json::String(text);
    }
    return 0;
}
