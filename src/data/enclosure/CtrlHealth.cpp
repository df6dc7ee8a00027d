// The controller's health judgement and the system overview row. They read the
// drives, the virtual drives and the enclosures besides the controller's own records,
// so they sit with the highest of those kinds.
#include <cstdio>
#include <string>

#include "data/Qk8Fields.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "data/drive/DriveDataManager.h"
#include "data/enclosure/EnclosureInfo.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacadePassthru.h"
#include "model/Controller.h"
#include "model/ControllerExplorer.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "wire/MpiPages.h"
#include "wire/MpiWire.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/LogicalDrive.h"

using ctrlshow::healthName;
using ctrlshow::kCritical;
using ctrlshow::kNeedAttention;
using ctrlshow::kOptimal;
using ctrlshow::kPageTypeIoUnit;
using ctrlshow::kPageTypeManufacturing;
using ctrlshow::shownText;
using ctrlshow::word;

namespace {

// IOC facts exceptions the judgement reads.
constexpr U16 kSecondaryImage = 0x0001;
constexpr U16 kSpdmSelfTestFailed = 0x0002;
constexpr U16 kPcieDisabled = 0x0080;
// Used twice for one message: as the function byte of the request and as an argument of the
// passthrough call.
constexpr U8 kIocFactsFunction = MPI3_FUNCTION_IOC_FACTS;
constexpr U8 kFromController = 2;

// Several of these fields are read with the same descriptor from two records, the values and their
// "populated" twin. A value counts as reported only when the twin's field is set, which tells a
// reported zero from a field that was not filled in.
constexpr QK8_FIELD kSupportEnergyPack = staticInfoField("adapterOperations.supportEnergyPack");
constexpr QK8_FIELD kSupportsNvme = staticInfoField("pdSupport.ctrlSupportsNVMe");
constexpr QK8_FIELD kEnergyPackPresent = staticInfoField("hwPresent.energyPack");
constexpr QK8_FIELD kMultiFunction = staticInfoField("adapterOperations.supportMultiFunction");
constexpr QK8_FIELD kMaxLds = staticInfoField("supportedFWConfig.maxLDs");
constexpr QK8_FIELD kPreserved = dynamicInfoField("adapterStatus.isCachePreserved");
constexpr QK8_FIELD kSafeMode = dynamicInfoField("adapterStatus.safeModeBoot");
constexpr QK8_FIELD kRebootRequired = dynamicInfoField("adapterStatus.systemRebootRequired");
constexpr QK8_FIELD kShutdownRequired = dynamicInfoField("adapterStatus.systemShutdownRequired");
constexpr QK8_FIELD kRekeyPending = dynamicInfoField("adapterStatus.lockKeyRekeyPending");
constexpr QK8_FIELD kBootWithPreservedCache = propertyField("OnOffProperties.flags.allowBootWithPreservedCache");

// The findings of the health judgement: the level each sets and its sentence, in
// the order they are tested. The first five are the first pass.
struct Finding {
    // A lower number is a worse level: Judgement keeps the smallest one it has seen.
    U8 level;
    const char* sentence;
};
constexpr U8 kFirstPassFindings = 5;
constexpr Finding kFindings[] = {
    {kCritical, "One or more uncorrectable errors are detected in the DDR memory"},
    {kCritical, "The controller is running in safe mode"},
    {kCritical, "The preserved cache is present, and the controller does not allow booting with the preserved cache"},
    {kCritical, "The energy pack has one or more errors, %s."},
    {kCritical, "An SPDM self-test failure was detected."},
    {kNeedAttention, "The preserved cache is present, and the controller allows booting with the preserved cache"},
    {kNeedAttention, "The energy pack has one or more warnings, %s."},
    {kNeedAttention, "Drive media format is corrupted for one or more drives"},
    {kNeedAttention, "One or more drives are in a bad state"},
    {kCritical, "One or more drives are in an offline state"},
    {kNeedAttention, "One or more drives are in a failed state"},
    {kNeedAttention, "One or more unsupported drives are present"},
    {kNeedAttention, "One or more drives are in a unusable state"},
    {kNeedAttention,
     "One or more drives were not locked because security key is not available. Drive media remains accessible."},
    {kCritical, "One or more %s are not in an optimal state"},
    {kNeedAttention, "One or more enclosures are in a fault or needs attention state"},
    {kNeedAttention, "One or more drives are in a foreign state"},
    {kNeedAttention, "A system reboot is required"},
    {kNeedAttention, "A system shutdown is required"},
    {kNeedAttention, "The security key change (alias re-key) is pending"},
    {kNeedAttention, "The controller supports NVMe drives but the PCIe interface is disabled"},
    {kNeedAttention, "The controller is running a secondary firmware image"},
    {kNeedAttention, "The controller has booted in a secure debug mode"},
    {kNeedAttention, "One or more drives are in an unusable state"},
};
// The calls to note() use positions in this table as plain numbers, so an entry inserted in the
// middle shifts the meaning of every later number. A longer table also needs a larger noted_
// array.
static_assert(sizeof(kFindings) / sizeof(kFindings[0]) == 24);

// Findings are numbered from 1; each adds its sentence once and lowers the level to
// its own at most.
class Judgement {
 public:
    // The list is borrowed, not owned, and must outlive this object; sentences are added to
    // whatever it already holds.
    Judgement(ArrayList<std::string>* reasons) : reasons_(reasons) {}
    void note(U32 number, const char* filler = "")
    {
        // The drive loop can raise the same finding for many drives. Only the first call adds a
        // sentence, so a filler passed by a later call is dropped.
        if (noted_[number])
            return;
        noted_[number] = true;
        const Finding& f = kFindings[number - 1];
        // Relies on kCritical being below kNeedAttention and that below kOptimal. Once a critical
        // finding is noted, a later attention finding adds its sentence but cannot raise the level
        // again.
        if (f.level < level_)
            level_ = f.level;
        // Sentences are written whole, whatever the length of the filled text.
        std::string sentence = f.sentence;
        // Only findings 4, 7 and 15 carry the marker. It is replaced as plain text, so a percent
        // sign inside the filler does no harm.
        size_t at = sentence.find("%s");
        if (at != std::string::npos)
            sentence.replace(at, 2, filler);
        reasons_->add(sentence);
    }
    U8 level() const { return level_; }

 private:
    ArrayList<std::string>* reasons_;
    // Slot 0 stays unused because findings count from 1, hence 25 slots for 24 findings.
    bool noted_[25] = {};
    U8 level_ = kOptimal;
};

}  // namespace

// --- The health judgement ----------------------------------------------------------------

int CtrlDataManager::getControllerStatus(unsigned char* ctrlStatus, ArrayList<std::string>* statusReason)
{
    // The judgement runs in two passes. Findings 1 to 5 come from the controller's own records,
    // energy pack and IOC facts; the wider look at drives, virtual drives and enclosures follows
    // only if none of those was critical.
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus Entering");
    int ctrlId = getTriModeCtrlId();
    ArkLIBFacadePassthru* facade = ArkLIBFacadePassthru::getInstance();
    // Must succeed before anything else, as the static, dynamic and property records it loads are
    // dereferenced below without a further test.
    int status = loadInfoAndProperties();
    if (status != 0)
        return status;
    // The IOC facts live on this frame: nothing to release on any path.
    U8 request[32] = {};
    U8 reply[16] = {};
    MPI3_IOC_FACTS_DATA facts{};
    // Byte 3 is where an MPI3 request header holds its function code.
    request[3] = kIocFactsFunction;
    // Failure here does not fail the judgement: findings 5, 21 and 22 are simply not tested.
    const bool haveFacts = facade->issueMPIMessagePassthru(ctrlId, request, reply, kIocFactsFunction, kFromController,
                                                           reinterpret_cast<U8*>(&facts), sizeof facts) == 0;

    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    const QK8_CTRL_STATIC_INFO& ps = *m_qkPopulatedStaticCtrlInfo_;
    const QK8_CTRL_DYNAMIC_INFO& d = *m_qkDynamicCtrlInfo_;
    const bool preserved = qk8GetField(&d, kPreserved) != 0;
    // Without a populated boot property neither finding 3 nor finding 6 is raised, since the
    // controller has not said whether it allows the boot.
    const bool bootPopulated = qk8GetField(m_qkPopualtedCtrlProperties_, kBootWithPreservedCache) == 1;
    const bool bootAllowed = qk8GetField(m_qkCtrlProperties_, kBootWithPreservedCache) == 1;
    Judgement j(statusReason);

    if (d.memUnCorrectableErrorCount != 0)
        j.note(1);
    if (qk8GetField(&d, kSafeMode))
        j.note(2);
    if (preserved && bootPopulated && !bootAllowed)
        j.note(3);
    // Remembered for the second pass, which tests the warning bits of the same ePackStatus record
    // without asking the controller again.
    bool packStatus = false;
    if (qk8GetField(&ps, kSupportEnergyPack) && qk8GetField(&s, kSupportEnergyPack)) {
        packStatus = getEPackStatus() == 0 && ePackStatus != nullptr;
        if (packStatus) {
            // Keeps just the status bits that the pack's own mask classes as errors: status 0x6
            // with error mask 0x2 leaves 0x2, and only that bit is put into words.
            QK8_ENERGY_PACK_FW_STATUS errors{ePackStatus->fwStatus.w & ePackStatus->fwStatusErrorMask};
            // The filler may be a temporary, because note() copies it into the sentence before
            // returning.
            if (errors.w != 0)
                j.note(4, getEPackFWStatus(errors.w).c_str());
        }
    }
    if (haveFacts && (facts.IOCExceptions & kSpdmSelfTestFailed))
        j.note(5);
    // Ends here with success, so the reasons then hold first-pass findings alone. A critical
    // controller may also have bad drives or enclosures that are not listed.
    if (j.level() == kCritical) {
        *ctrlStatus = j.level();
        return 0;
    }

    // The counterpart of finding 3: the same preserved cache is critical when booting is refused
    // and only needs attention when it is allowed.
    if (preserved && bootPopulated && bootAllowed)
        j.note(6);
    if (packStatus) {
        QK8_ENERGY_PACK_FW_STATUS warnings{ePackStatus->fwStatus.w & ePackStatus->fwStatusWarningMask};
        if (warnings.w != 0)
            j.note(7, getEPackFWStatus(warnings.w).c_str());
    }
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    // When the configuration cannot be read the judgement still goes on, without findings 8 to 15.
    const bool configRead =
        config != nullptr && config->updateConfig(controllerPtr_, false, false, true, false, false) == 0;
    PdList* drives = config != nullptr ? config->getPdList() : nullptr;
    if (configRead && drives != nullptr) {
        for (U16 i = 0; i < drives->getCount(); ++i) {
            PhysicalDevice* pd = drives->get(i);
            if (pd == nullptr)
                continue;
            // The results of the four calls below are not tested, so these start at values that
            // raise no finding by themselves.
            bool supported = true, corrupt = false, locked = false, bandOpen = false;
            std::string lun;
            unsigned char lunStatus = 0;
            pd->isDriveSupported(&supported);
            pd->getDriveFormatCorruptStatus(&corrupt);
            pd->isLocked(&locked);
            pd->isDatabandNotLocked(&bandOpen);
            // A drive without a readable LUN status is passed over entirely: its support,
            // corruption and lock flags are not judged either.
            if (pd->getShortLUNStatus(&lun, &lunStatus) != 0)
                continue;
            if (corrupt)
                j.note(8);
            // Findings 9, 10, 11 and 13 depend on the exact status wording, so a changed text
            // would silently drop them. A drive that reports "Various" matches none of the four.
            if (lun == "Bad")
                j.note(9);
            if (lun == "Offline")
                j.note(10);
            if (lun == "Failed")
                j.note(11);
            if (!supported)
                j.note(12);
            if (lun == "Unusable")
                j.note(13);
            // Needs both flags: a locked drive alone, or an open data band alone, raises nothing.
            if (locked && bandOpen)
                j.note(14);
        }
    }
    VdList* vds = config != nullptr ? config->getVdList() : nullptr;
    if (configRead && vds != nullptr) {
        for (U16 i = 0; i < vds->getCount(); ++i) {
            VirtualDisk* vd = vds->get(i);
            if (vd == nullptr)
                continue;
            unsigned char state = 0;
            vd->getState(&state);
            if (state != QK8_LD_STATE_OPTIMAL) {
                // One virtual drive that is not optimal is enough, as the sentence speaks of "one
                // or more"; the filler supplies the word for the objects.
                j.note(15, word(&Resource::STR_VDS_DET_OBJ));
                break;
            }
        }
    }
    if (DriveDataManager* drv = DriveDataManager::getInstance(controllerPtr_)) {
        ArrayList<CLI_ENCL_INFO*> enclosures(4);
        if (drv->getAllEnclosureList(&enclosures) == 0) {
            for (U16 i = 0; i < enclosures.getCount(); ++i) {
                const CLI_ENCL_INFO* e = enclosures.get(i);
                // An unknown state counts only when the fault flag is set as well, while the
                // faulty and needs-attention states count by themselves.
                if (e->enclState == QK8_ENCL_STATE_FAULTY || e->enclState == QK8_ENCL_STATE_NEEDS_ATTENTION ||
                    (e->enclState == QK8_ENCL_STATE_UNKNOWN && e->isFault != 0)) {
                    j.note(16);
                    break;
                }
            }
        }
        // Placed after the test and its loop, so the entries are released when the list call fails
        // and when the loop stops early.
        deleteElements(enclosures);
    }
    // Kept apart from the first drive loop, which skips drives without a LUN status; such a drive
    // can still be reported as foreign here. It also puts this sentence after those on virtual
    // drives and enclosures.
    if (drives != nullptr) {
        for (U16 i = 0; i < drives->getCount(); ++i) {
            bool foreign = false;
            PhysicalDevice* pd = drives->get(i);
            if (pd != nullptr && pd->doesPdContainFrnCfg(&foreign) == 0 && foreign) {
                j.note(17);
                break;
            }
        }
    }
    if (qk8GetField(&d, kRebootRequired))
        j.note(18);
    if (qk8GetField(&d, kShutdownRequired))
        j.note(19);
    if (qk8GetField(&d, kRekeyPending))
        j.note(20);
    // Raised only for a controller that supports NVMe, as a disabled PCIe interface means nothing
    // for the others.
    if (haveFacts && qk8GetField(&s, kSupportsNvme) && (facts.IOCExceptions & kPcieDisabled))
        j.note(21);
    if (haveFacts && (facts.IOCExceptions & kSecondaryImage))
        j.note(22);
    MPI3_IO_UNIT_PAGE8 p8;
    // The page buffer starts uninitialized, so SBMode may be looked at only after the call
    // succeeded and this flag was set; the order of the tests below ensures that.
    bool read8 = false;
    if (readPageInto(8, kPageTypeIoUnit, &p8, sizeof p8, &read8) == 0 && read8 &&
        (p8.SBMode & MPI3_IOUNIT8_SBMODE_SECURE_DEBUG))
        j.note(23);
    bool recovery = false;
    // Drives are asked about recovery only if the controller supports it. Finding 24 reads almost
    // like 13 but has another source, the recovery flag instead of the LUN text, so both may
    // appear in one list.
    if (drives != nullptr && isNVMeRecoverySupported(&recovery) == 0 && recovery) {
        for (U16 i = 0; i < drives->getCount(); ++i) {
            bool required = false;
            PhysicalDevice* pd = drives->get(i);
            if (pd != nullptr && pd->isDriveRecoverRequired(&required) == 0 && required) {
                j.note(24);
                break;
            }
        }
    }
    *ctrlStatus = j.level();
    DEBUG_LOG(3, "CtrlDataManager::getControllerStatus Exiting level:%d reasons:%d", *ctrlStatus,
              statusReason->getCount());
    return 0;
}

// --- The system overview row ----------------------------------------------------------------

int CtrlDataManager::getCtrlSummary(json::Object& ctrlSummary)
{
    // Only this call and a missing configuration manager end the row early. Most other failed
    // reads put a placeholder in their column so that the row can still be shown.
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    ctrlSummary["Ctrl"] = json::Number(controllerPtr_->getControllerId()->getDisplayId());
    MPI3_MAN_PAGE0 p;
    bool read0 = false;
    // The return value is not needed: read0 alone tells whether `p` holds the page.
    readPageInto(0, kPageTypeManufacturing, &p, sizeof p, &read0);
    // One key whether the page was read or not, and the same as the placeholder rows':
    // the text tables take their columns from every row.
    std::string name = read0 ? shownText(p.ProductName, sizeof p.ProductName) : "-";
    // Two different gaps are kept apart: "-" means the page was not read, "Unavailable" that it
    // was read but holds no name.
    ctrlSummary["Product Name"] = json::String(name.empty() ? "Unavailable" : name);
    U64 sas = 0;
    // A successful call is not enough; the address must also be marked as populated, otherwise "-"
    // is shown.
    if (getCtrlSASAddress(&sas) == 0 && m_qkPopulatedStaticCtrlInfo_->sasAddr != 0) {
        // The longest text is "0X", 16 hex digits and the terminator, 19 bytes in all.
        char text[24];
        snprintf(text, sizeof text, "0X%llX", static_cast<unsigned long long>(sas));
        ctrlSummary["SASAddress"] = json::String(text);
    } else {
        ctrlSummary["SASAddress"] = json::String("-");
    }
    U8 personalityId = 0xFF;
    char personality[33] = {};
    ctrlSummary["Personality"] =
        json::String(getCurrentPersonality(&personalityId, personality) == 0 ? personality : "Unknown");
    U8 health = 0xFF;
    ArrayList<std::string> reasons(4);
    // Runs the whole judgement, including its drive and enclosure reads, for one word. The reasons
    // are collected because the call needs a list, then dropped; a level without a name shows as
    // "Unknown".
    const char* healthText = getControllerStatus(&health, &reasons) == 0 ? healthName(health) : nullptr;
    ctrlSummary["Status"] = json::String(healthText ? healthText : "Unknown");
    U16 pds = 0;
    // A failed count shows as 0 here, unlike the virtual drive columns, which show "-".
    ctrlSummary["PD(s)"] = json::Number(getPdCount(&pds) == 0 ? pds : 0);

    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    // The columns filled so far stay in the caller's object when this returns.
    if (config == nullptr)
        return -1;
    status = config->updateConfig(controllerPtr_, false, false, true, false, false);
    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    const QK8_CTRL_STATIC_INFO& ps = *m_qkPopulatedStaticCtrlInfo_;
    // A limit that is populated and zero means the controller reports room for no virtual drives,
    // so the columns get "-" instead of a count of 0. An unpopulated limit says nothing, and the
    // counts are then still tried.
    if (status != 0 || (qk8GetField(&ps, kMaxLds) == 1 && qk8GetField(&s, kMaxLds) == 0)) {
        ctrlSummary["VD(s)"] = json::String("-");
        ctrlSummary["VNOpt"] = json::String("-");
    } else {
        U16 vds = 0, nonOptimal = 0;
        if (getVdCount(&vds) == 0)
            ctrlSummary["VD(s)"] = json::Number(vds);
        else
            ctrlSummary["VD(s)"] = json::String("-");
        // The two counts fail independently: the total can be shown beside a "-" for the
        // non-optimal ones.
        VolumeDataManager* volumes = VolumeDataManager::getInstance(controllerPtr_);
        status = volumes != nullptr ? volumes->getNonOptVdCount(&nonOptimal) : -1;
        if (status == 0)
            ctrlSummary["VNOpt"] = json::Number(nonOptimal);
        else
            ctrlSummary["VNOpt"] = json::String("-");
    }
    // "Unavailable" stands for a pack that is not reported as present, "Unknown" for one that is
    // present but whose status cannot be read.
    if (qk8GetField(&ps, kEnergyPackPresent) && qk8GetField(&s, kEnergyPackPresent)) {
        status = getEPackStatus();
        // The null test guards the mask tests that follow. Errors are tested before warnings, so a
        // pack with both bits set reads "Critical".
        if (status != 0 || ePackStatus == nullptr)
            ctrlSummary["EPack"] = json::String("Unknown");
        else if (ePackStatus->fwStatus.w & ePackStatus->fwStatusErrorMask)
            ctrlSummary["EPack"] = json::String("Critical");
        else if (ePackStatus->fwStatus.w & ePackStatus->fwStatusWarningMask)
            ctrlSummary["EPack"] = json::String("Warning");
        else
            ctrlSummary["EPack"] = json::String("Optimal");
    } else {
        ctrlSummary["EPack"] = json::String("Unavailable");
    }
    // The column is left out altogether when the flag is not set, not filled with a placeholder.
    if (isAnyMFCtrlPresent)
        ctrlSummary["MF"] =
            json::String(qk8GetField(&ps, kMultiFunction) && qk8GetField(&s, kMultiFunction) ? "Y" : "N");
    // A first byte of zero is taken as an empty serial number.
    ctrlSummary["SerialNumber"] = json::String(s.serialNumber[0] != 0 ? serialNumberText() : std::string("-"));
    return status;
}
