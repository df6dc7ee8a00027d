// Show sections of the controller's state: the "Status" section, the hardware
// configuration and the current personality they name. The health judgement and the
// system overview row read drives, virtual drives and enclosures: they sit with those
// kinds (enclosure/CtrlHealth.cpp).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <string>

#include "data/Qk8Fields.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacade.h"
#include "model/Controller.h"
#include "model/ControllerExplorer.h"
#include "output/DebugFileLogger.h"
#include "wire/BigEndian.h"
#include "wire/MpiPages.h"
#include "wire/MpiWire.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/EnergyPack.h"

using ctrlshow::healthName;
using ctrlshow::keyWith;
using ctrlshow::kOptimal;
using ctrlshow::shownText;
using ctrlshow::word;

using ctrlshow::kPageTypeIoUnit;
using ctrlshow::kPageTypeManufacturing;
using ctrlshow::kReadCurrent;

namespace {

// Status-section fields read through their names.
constexpr QK8_FIELD kSecretKey = staticInfoField("keyProvider.secretKey");
// Static fields are read twice with the same descriptor, from the populated copy to learn whether
// they were reported and from the values to learn what they hold.
constexpr QK8_FIELD kEkmKey = staticInfoField("keyProvider.ekmKey");
constexpr QK8_FIELD kCacheOffloadEncryption = staticInfoField("adapterOperations.supportCacheOffloadEncryption");
constexpr QK8_FIELD kProfileMgmt = staticInfoField("adapterOperations.supportFunctionProfileMgmt");
constexpr QK8_FIELD kSidCredentialMgmt = staticInfoField("adapterOperations.supportSIDCredentialMgmt");
// Tells the hardware section to leave out memory sizes; it counts only when it is both reported
// and set.
constexpr QK8_FIELD kHideSizes = staticInfoField("adapterPresentation.hideMemorySizeDisplay");
constexpr QK8_FIELD kBase10 = staticInfoField("adapterPresentation.sizeInBase10units");
// From here on the descriptors belong to the dynamic information, so they must be read from the
// dynamic structures, as the yesNo helper in getShowStatus does.
constexpr QK8_FIELD kPreserved = dynamicInfoField("adapterStatus.isCachePreserved");
constexpr QK8_FIELD kSafeMode = dynamicInfoField("adapterStatus.safeModeBoot");
constexpr QK8_FIELD kRebootRequired = dynamicInfoField("adapterStatus.systemRebootRequired");
constexpr QK8_FIELD kShutdownRequired = dynamicInfoField("adapterStatus.systemShutdownRequired");
constexpr QK8_FIELD kRekeyPending = dynamicInfoField("adapterStatus.lockKeyRekeyPending");
constexpr QK8_FIELD kProfileChangePending = dynamicInfoField("adapterStatus.functionProfileChangePending");
constexpr QK8_FIELD kSidChangePending = dynamicInfoField("adapterStatus.SIDCredentialChangePending");

// A key provider set: OOB (bit 0), In-band (bit 1); bit 2 names nothing.
std::string providerText(U32 set)
{
    // Zero is handled first so that "None" is a clear answer and not an empty text. The separator
    // has no space: 1 gives "OOB", 2 gives "In-band" and 3 gives "OOB,In-band".
    if (set == 0)
        return "None";
    std::string text;
    if (set & 1)
        text = "OOB";
    if (set & 2)
        text += text.empty() ? "In-band" : ",In-band";
    return text;
}

// Maps the key binding code to its name. The caller asks only when the binding is reported, so
// "None" means a reported binding of 0, not a missing one.
const char* securityTypeText(U8 binding)
{
    switch (binding) {
    case 0:
        return "None";
    case 1:
        return "LKM";
    case 2:
        return "LKM(Passphrase enabled)";
    case 3:
        return "EKM";
    default:
        return "Unknown";
    }
}

// Code 0 is not "None" here but "Unknown", like every code other than 1 and 2. The caller shows
// the text only when the controller reports support for cache offload encryption.
const char* cacheOffloadText(U8 code)
{
    return code == 1 ? "None" : code == 2 ? "AES XTS 256" : "Unknown";
}

// Joins the texts of the low four bits in bit order, so 0x0A gives "Change the format option only
// for existing name-spaces, Delete selective name-spaces". Higher bits are skipped; the caller
// handles zero itself.
std::string reconfigureText(U8 bits)
{
    static const char* const kTexts[] = {
        "Full list of NVMe configuration, All existing name-spaces will be deleted first.",
        "Change the format option only for existing name-spaces",
        "Add to existing NVMe configuration",
        "Delete selective name-spaces",
    };
    std::string text;
    for (U32 bit = 0; bit < 4; ++bit) {
        if (!(bits & (1u << bit)))
            continue;
        if (!text.empty())
            text += ", ";
        text += kTexts[bit];
    }
    return text;
}

// The codes do not follow the widths: 3 is the narrowest, 16-bit, and 0 is a real width, 40-bit.
// So a value of 0 cannot serve as a sign that the width is missing.
const char* ddrWidthText(U16 code)
{
    switch (code) {
    case 0:
        return "40-bit";
    case 1:
        return "72-bit";
    case 2:
        return "144-bit";
    case 3:
        return "16-bit";
    default:
        return "Unknown";
    }
}

}  // namespace

namespace ctrlshow {

// Returns null for a level it does not know, so callers must test the result before they make a
// string of it.
const char* healthName(U8 level)
{
    switch (level) {
    case kCritical:
        return "Critical";
    case kNeedAttention:
        return "Need Attention";
    case kOptimal:
        return "Optimal";
    default:
        return nullptr;
    }
}

}  // namespace ctrlshow

// --- The "Status" section ----------------------------------------------------------------

int CtrlDataManager::getShowStatus(json::Object& objResp)
{
    // Fills the static and dynamic structures that the rest of the method dereferences, so a
    // failure has to leave here, before anything is written to the object.
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    U8 health = 0xFF;
    ArrayList<std::string> reasons(4);
    int healthStatus = getControllerStatus(&health, &reasons);
    DEBUG_LOG(3, "CtrlDataManager::getShowStatus - getControllerStatus retCode:%d ctrlStatus:%d", healthStatus, health);
    // A failed health check does not end the section: it only drops the status and reason keys,
    // and the counts and flags below are still shown.
    if (healthStatus == 0) {
        DEBUG_LOG(3, "CtrlDataManager::getShowStatus - ctrlStatusReason count:%d", reasons.getCount());
        std::string joined;
        // The separator goes in front of each reason but the first, so two reasons give "first,
        // second" with nothing trailing.
        for (U16 i = 0; i < reasons.getCount(); ++i)
            joined += (i ? ", " : "") + reasons.get(i);
        // A level without a name drops both keys, so a reason is never shown without a status
        // beside it.
        if (const char* name = healthName(health)) {
            objResp["Controller Status"] = json::String(name);
            // Reasons explain a level that is not optimal, so an optimal controller shows the
            // status alone.
            if (health != kOptimal)
                objResp["Status Reason"] = json::String(joined);
        }
    }
    // s and d hold the values, ps and pd tell which of them the firmware reported. They refer to
    // the manager's own structures and copy nothing, so they are valid only after the load above
    // has succeeded.
    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    const QK8_CTRL_STATIC_INFO& ps = *m_qkPopulatedStaticCtrlInfo_;
    const QK8_CTRL_DYNAMIC_INFO& d = *m_qkDynamicCtrlInfo_;
    const QK8_CTRL_DYNAMIC_INFO& pd = *m_qkPopulatedDynamicCtrlInfo_;
    // The virtual drive word comes from the resources and becomes part of three keys below, so the
    // text of those keys follows the resource wording.
    const char* vd = word(&Resource::STR_VD_OBJ);
    // Shows a count only when it was reported. A reported zero is still written: no degraded
    // drives gives 0, not a missing key.
    auto count = [&](const std::string& key, U16 value, U16 populated) {
        if (populated != 0)
            objResp[key] = json::Number(value);
    };
    // With always set, the key appears even when the flag was not reported, and the answer then
    // rests on the value alone: a clear flag reads "No". Without it, an unreported flag has no
    // key.
    auto yesNo = [&](const char* key, const QK8_FIELD& f, bool always) {
        if (always || qk8GetField(&pd, f) != 0)
            objResp[key] = json::String(qk8GetField(&d, f) ? "Yes" : "No");
    };
    // For support flags, where reported but clear means unsupported just as not reported does.
    auto bothStatic = [&](const QK8_FIELD& f) { return qk8GetField(&ps, f) && qk8GetField(&s, f); };

    count(keyWith("%s Count", vd), d.ldPresentCount, pd.ldPresentCount);
    count(keyWith("%s Degraded Count", vd), d.ldDegradedCount, pd.ldDegradedCount);
    count(keyWith("%s Offline Count", vd), d.ldOfflineCount, pd.ldOfflineCount);
    count("PD Count", d.pdPresentCount, pd.pdPresentCount);
    // When the firmware does not report the drive count, it is obtained through getPdCount, but
    // only if managed PDs are not supported. If they are, the key is left out.
    if (pd.pdDiskPresentCount != 0) {
        objResp["PD Drive Count"] = json::Number(d.pdDiskPresentCount);
    } else if (!isManagedPDSupported()) {
        U16 drives = 0;
        getPdCount(&drives);
        objResp["PD Drive Count"] = json::Number(drives);
    }
    count("Critical Predictive Failure PD Drive Count", d.pdDiskPredFailureCount, pd.pdDiskPredFailureCount);
    count("Failed PD Drive Count", d.pdDiskFailedCount, pd.pdDiskFailedCount);
    count("Memory Correctable Errors", d.memCorrectableErrorCount, pd.memCorrectableErrorCount);
    count("Memory Uncorrectable Errors", d.memUnCorrectableErrorCount, pd.memUnCorrectableErrorCount);
    count("ECC Bucket Count", d.eccBucketCount, pd.eccBucketCount);
    yesNo("Preserved Cache Present", kPreserved, false);
    yesNo("System Reboot Required", kRebootRequired, false);
    yesNo("System Shutdown Required", kShutdownRequired, false);
    yesNo("Controller Reset Required", dynamicInfoField("adapterStatus.ctrlResetRequired"), false);
    yesNo("Security Key Assigned", dynamicInfoField("adapterStatus.lockKeyAssigned"), false);
    // The populated field decides, since 0 is a binding with a name of its own: a reported 0 shows
    // "None", while an unreported one shows no key.
    if (pd.lockKeyBinding != 0)
        objResp["Security Type"] = json::String(securityTypeText(d.lockKeyBinding));
    yesNo("Failed to get Security key on bootup", dynamicInfoField("adapterStatus.lockKeyFailed"), false);
    yesNo("Bios was not detected during boot", dynamicInfoField("adapterStatus.biosNotDetected"), false);
    if (qk8GetField(&ps, kSecretKey) != 0)
        objResp["Boot Time Secret Key Provider"] = json::String(providerText(qk8GetField(&s, kSecretKey)));
    if (qk8GetField(&ps, kEkmKey) != 0)
        objResp["EKM Key Provider"] = json::String(providerText(qk8GetField(&s, kEkmKey)));
    // The four flags from here on are written whether reported or not, so a reader of the output
    // can count on finding their keys.
    yesNo("Controller must be rebooted to complete security operation",
          dynamicInfoField("adapterStatus.lockKeyRebootRequired"), true);
    yesNo("Controller has booted into safe mode", kSafeMode, true);
    yesNo("Personality Change Pending", dynamicInfoField("adapterStatus.personalityChangePending"), true);
    yesNo("Security Key Rekey Pending", kRekeyPending, true);
    if (pd.escrowKeyCount != 0)
        objResp["Escrow Key Count"] = json::Number(d.escrowKeyCount);
    // The support flag decides whether the key appears; the type code itself is not tested for
    // being reported, and a code without a name prints "Unknown".
    if (bothStatic(kCacheOffloadEncryption))
        objResp["CacheOffload Encrypt Types"] = json::String(cacheOffloadText(s.cacheOffloadEncryptTypes));
    // This key is always written. Unreported and zero both mean that reconfiguring is not
    // supported, which also keeps zero away from reconfigureText.
    objResp["Reconfigure types"] = json::String(ps.reconfigureTypes == 0 || s.reconfigureTypes == 0
                                                    ? std::string("NVMe reconfigure is not supported")
                                                    : reconfigureText(s.reconfigureTypes));
    U8 personalityId = 0xFF;
    char personality[33] = {};
    // A failure here shows "Unknown" and does not stop the section. The status is kept and
    // returned at the very end, so the caller can receive a non-zero status together with a filled
    // object.
    int personalityStatus = getCurrentPersonality(&personalityId, personality);
    objResp["Controller Personality"] = json::String(personalityStatus == 0 ? personality : "Unknown");
    // The support flag is the real condition, so yesNo is called with always set: once profile
    // management is supported, the pending state is shown even if its own flag was not reported.
    // The SID row below works the same way.
    if (bothStatic(kProfileMgmt))
        yesNo("Profile Change Pending", kProfileChangePending, true);
    if (bothStatic(kSidCredentialMgmt))
        yesNo("SID Credential Change Pending", kSidChangePending, true);
    yesNo("First Reporting Device Persistent Id Change Pending",
          dynamicInfoField("adapterStatus.firstDeviceIdChangePending"), false);
    yesNo("Unstable PD Detected", dynamicInfoField("adapterStatus.unstablePDDetected"), false);
    yesNo("Snapdump Prepare Ready State", dynamicInfoField("adapterStatus.snapdumpPrepareReady"), false);
    // The provisioned id as one number, its first byte the most significant, shown
    // when the firmware reports it, as the section's other keys are.
    const bool idReported =
        std::any_of(std::begin(pd.i3cProvisionedID), std::end(pd.i3cProvisionedID), [](U8 b) { return b != 0; });
    if (idReported) {
        // Bytes 01 02 03 would give 0x010203. The %llX below does not pad, so leading zeros
        // disappear and that id would print as "0x10203"; at most 18 characters and the terminator
        // go into the 24 bytes.
        const U64 id = wireBe(d.i3cProvisionedID, sizeof d.i3cProvisionedID);
        char text[24];
        snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(id));
        objResp["I3C Provisioned ID"] = json::String(text);
    }
    // Not a plain 0: this passes on the result of the personality query, the one late step whose
    // failure is reported to the caller.
    return personalityStatus;
}

// --- The hardware configuration ------------------------------------------------------------

int CtrlDataManager::getShowHwConfig(json::Object& objResp)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    const QK8_CTRL_STATIC_INFO& ps = *m_qkPopulatedStaticCtrlInfo_;
    const QK8_CTRL_DYNAMIC_INFO& d = *m_qkDynamicCtrlInfo_;
    using Name = Qk8FieldName<kQk8CtrlStaticInfoFieldTable>;
    // pop asks whether a static field was reported and val whether it is non-zero. Both take the
    // field by name, and the rows below combine them according to what each one needs.
    auto pop = [&](Name name) { return qk8GetField(&ps, *name.field) != 0; };
    auto val = [&](Name name) { return qk8GetField(&s, *name.field) != 0; };
    // Always writes its key: a part is "Present" only if its flag is both reported and set, so
    // "Absent" also covers a flag the firmware did not report.
    auto present = [&](const char* key, Name field) {
        objResp[key] = json::String(pop(field) && val(field) ? "Present" : "Absent");
    };
    // Logs the reported and current state of the hide flag, which together decide whether the
    // sizes appear, so a missing size can be traced in the log.
    DEBUG_LOG(3, "CtrlDataManager::getShowHwConfig hideMemorySizeDisplay_pop:%d hideMemorySizeDisplay_curr:%d",
              qk8GetField(&ps, kHideSizes), qk8GetField(&s, kHideSizes));
    DEBUG_LOG(3, "CtrlDataManager::getShowHwConfig sizeInBase10units_pop:%d sizeInBase10units_curr:%d",
              qk8GetField(&ps, kBase10), qk8GetField(&s, kBase10));
    // Sizes are hidden only on an explicit request. If the hide flag is not reported, or is
    // reported clear, they are shown, subject to the conditions of each row.
    const bool sizes = !(qk8GetField(&ps, kHideSizes) && qk8GetField(&s, kHideSizes));
    present("NVRAM", "hwPresent.nvram");
    // The size needs the part to be reported and present as well as a reported size, so an NVRAM
    // shown as "Absent" is never followed by a size.
    if (sizes && pop("hwPresent.nvram") && val("hwPresent.nvram") && ps.NVRAMSize)
        objResp["NVRAM Size(KiB)"] = json::Number(s.NVRAMSize);
    // No presence flag is consulted for DDR memory; a reported size is enough.
    if (sizes && ps.DDRMemorySize)
        objResp["DDR Memory Size(MiB)"] = json::Number(s.DDRMemorySize);
    present("Flash", "hwPresent.flash");
    if (sizes && pop("hwPresent.flash") && val("hwPresent.flash") && ps.NORFlashSize)
        objResp["NOR Flash Size(MiB)"] = json::Number(s.NORFlashSize);
    if (sizes && ps.holdwellFlashSize)
        objResp["Holdwell Flash Size(MiB)"] = json::Number(s.holdwellFlashSize);
    present("OCM Memory", "hwPresent.memory");
    if (sizes && val("hwPresent.memory") && ps.OCMMemorySize)
        objResp["OCM Memory Size(MiB)"] = json::Number(s.OCMMemorySize);
    // Unlike the parts written through present, an unreported IRC memory gets no key at all, and
    // "Absent" here means that the firmware said so.
    if (pop("hwPresent.IRCMemory"))
        objResp["IRC Memory"] = json::String(val("hwPresent.IRCMemory") ? "Present" : "Absent");
    if (sizes && val("hwPresent.IRCMemory") && ps.IRCMemorySize)
        objResp["IRC Memory Size(MiB)"] = json::Number(s.IRCMemorySize);
    if (sizes && ps.holdwellFlashSize)
        objResp["Current Size of FW Cache(MiB)"] = json::Number(d.cacheMemorySize);
    // Must test the populated copy, because the value 0 is the valid code for 40-bit.
    if (ps.DDRWidth)
        objResp["DDR Width"] = json::String(ddrWidthText(s.DDRWidth));
    present("Energy Pack", "hwPresent.energyPack");
    present("On Board Expander", "hwPresent.expander");
    present("Temperature Sensor for Chip", "hwPresent.tempSensorChip");
    present("Temperature Sensor for Board", "hwPresent.tempSensorBoard");
    present("Upgradable Board Logic", "hwPresent.upgradableBoardLogic");
    present("PCI Switch", "hwPresent.pciSwitch");
    present("Serial Debugger", "hwPresent.uart");
    // Only the low byte holds the temperature: a raw 0x0137 gives 0x37, shown as 55. A low byte of
    // 0xFF means there is no reading and prints "Unavailable" instead of 255.
    auto temperature = [&](const char* key, S16 raw) {
        U8 low = static_cast<U8>(raw & 0xFF);
        if (low == 0xFF)
            objResp[key] = json::String("Unavailable");
        else
            objResp[key] = json::Number(low);
    };
    // The sensor must be reported and present, so a chip without one gets no temperature key, only
    // the "Absent" row above.
    if (pop("hwPresent.tempSensorChip") && val("hwPresent.tempSensorChip"))
        temperature("Chip temperature(C)", d.temperatureChip);
    if (val("hwPresent.tempSensorBoard"))
        temperature("Board temperature(C)", d.temperatureBoard);
    present("Controller Fan", "hwPresent.ctrlFan");
    return 0;
}

// Loads the controller information first and the properties only if that worked, and returns the
// first non-zero status. After 0, the caller may read both sets of structures, as
// getShowProperties does.
int CtrlDataManager::loadInfoAndProperties()
{
    int status = getQkCtrlInfo(false);
    return status != 0 ? status : getQkCtrlProp();
}
