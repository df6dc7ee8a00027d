// Show sections of who the controller is: the "Basics" section and the basic block of
// the plain show, and the two small sections of the show-all command that read their
// records fresh or from the schedule cache: scheduled tasks and the NV cache.
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/MpiPages.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Schedule.h"

using ctrlshow::localTimeText;
using ctrlshow::shownText;

using ctrlshow::kPageTypeIoUnit;
using ctrlshow::kPageTypeManufacturing;
using ctrlshow::kReadCurrent;

namespace {

constexpr QK8_FIELD kHostInfo = staticInfoField("adapterOperations.supportHostInfo");
constexpr QK8_FIELD kPlatformSecurity = staticInfoField("adapterOperations.supportPlatformSecurity");

// The display names of the OEM ids 1 to 10.
constexpr const char* kOemNames[] = {"Quantrel",  "Norvale", "Kelvane", "Brightmere", "Tessaly",
                                     "Wrenfield", "Arbeck",  "Solvane", "Marrowin",   "Halvarde"};

std::string identity(const char* field, size_t width)
{
    std::string text = shownText(field, width);
    return text.empty() ? "Unavailable" : text;
}

std::string dateText(U16 year, U8 month, U8 day)
{
    char text[24];
    snprintf(text, sizeof text, "%04d/%02d/%02d", year, month, day);
    return text;
}

// A page read fresh into its layout; false when the read fails or delivers no page.
template <typename Page>
bool readPage(CtrlDataManager& m, U8 number, U8 type, Page* out)
{
    bool read = false;
    int status = m.readPageInto(number, type, out, sizeof *out, &read);
    DEBUG_LOG(3, "CtrlDataManager - page type %d number %d read:%d", type, number, status);
    return read;
}

}  // namespace

void CtrlDataManager::identityRows(const U8* page0, json::Object& objResp)
{
    MPI3_MAN_PAGE0 p;
    memcpy(&p, page0, sizeof p);
    objResp["Product Name"] = json::String(identity(p.ProductName, sizeof p.ProductName));
    objResp["Board Name"] = json::String(identity(p.BoardName, sizeof p.BoardName));
    objResp["Board Assembly"] = json::String(identity(p.BoardAssembly, sizeof p.BoardAssembly));
    objResp["Board Tracer Number"] = json::String(identity(p.BoardTracerNumber, sizeof p.BoardTracerNumber));
    objResp["Board Revision"] = json::String(identity(p.BoardRevision, sizeof p.BoardRevision));
    objResp["Chip Name"] = json::String(identity(p.ChipName, sizeof p.ChipName));
    objResp["Chip Revision"] = json::String(identity(p.ChipRevision, sizeof p.ChipRevision));
}

// The controller time (when its clock can be read) and the host's time.
void CtrlDataManager::clockRows(json::Object& objResp, int* clockStatus)
{
    U64 clock = 0;
    *clockStatus = getIOCTimestamp(&clock);
    DEBUG_LOG(3, "CtrlDataManager - controller clock status:%d value:0x%llx", *clockStatus,
              static_cast<unsigned long long>(clock));
    if (*clockStatus == 0) {
        if (clock > kFwBootTimeLimitMs) {
            objResp["Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)"] =
                json::String(localTimeText(getFwTimestampLocalTime(clock)));
        } else {
            char text[24];
            snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(clock));
            objResp["Controller Time(Milliseconds after boot)"] = json::String(text);
        }
    }
    time_t now = time(nullptr);
    objResp["System Time(LocalTime yyyy/mm/dd hh:mm:sec)"] = json::String(localTimeText(getDstAdjustedLocalTime(&now)));
}

// "PCI Slot Number" from the host information, when the controller keeps it (*asked
// tells); the request's status.
int CtrlDataManager::hostInformation(json::Object& objResp, bool* asked)
{
    *asked = qk8GetField(m_qkPopulatedStaticCtrlInfo_, kHostInfo) && qk8GetField(m_qkStaticCtrlInfo_, kHostInfo);
    if (!*asked)
        return 0;
    auto* host = static_cast<QK8_HOST_INFO*>(qk8AllocRecord(sizeof(QK8_HOST_INFO)));
    QK8_GENERIC_DATA* generic = nullptr;
    int status = ArkLIBFacadeCtrl::getInstance()->getHostInformation(getTriModeCtrlId(), &host, &generic);
    if (status == 0) {
        if (host->pciSlotNumber == 0xFFFF)
            objResp["PCI Slot Number"] = json::String("N/A");
        else if (host->pciSlotNumber == 0)
            objResp["PCI Slot Number"] = json::String("Embedded");
        else
            objResp["PCI Slot Number"] = json::Number(host->pciSlotNumber);
    }
    qk8FreeRecord(host);
    qk8FreeRecord(generic);
    return status;
}

void CtrlDataManager::sasAddressRow(json::Object& objResp)
{
    U64 sas = 0;
    if (getCtrlSASAddress(&sas) == 0 && m_qkPopulatedStaticCtrlInfo_->sasAddr != 0) {
        char text[24];
        snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(sas));
        objResp["SAS Address"] = json::String(text);
    }
}

std::string CtrlDataManager::serialNumberText()
{
    char serial[40] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(m_qkStaticCtrlInfo_->serialNumber),
                       sizeof m_qkStaticCtrlInfo_->serialNumber, serial, 0);
    return serial;
}

int CtrlDataManager::getBasics(json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::getBasics Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    MPI3_MAN_PAGE0 p0;
    if (readPage(*this, 0, kPageTypeManufacturing, &p0)) {
        identityRows(reinterpret_cast<const U8*>(&p0), objResp);
        objResp["Board Mfg Date(yyyy/mm/dd)"] =
            json::String(dateText(p0.BoardMfgYear, p0.BoardMfgMonth, p0.BoardMfgDay));
        objResp["Board Rework Date(yyyy/mm/dd)"] =
            json::String(dateText(p0.BoardReworkYear, p0.BoardReworkMonth, p0.BoardReworkDay));
    }
    MPI3_MAN_PAGE2 p2;
    if (readPage(*this, 2, kPageTypeManufacturing, &p2))
        objResp["Custom Serial Number"] = json::String(
            p2.Flags & MPI3_MAN2_FLAGS_TRACER_VALID ? shownText(p2.OEMBoardTracerNumber, sizeof p2.OEMBoardTracerNumber)
                                                    : std::string("Unavailable"));
    sasAddressRow(objResp);
    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    const bool serial = m_qkPopulatedStaticCtrlInfo_->serialNumber[0] != 0 && s.serialNumber[0] != 0;
    objResp["Serial Number"] = json::String(serial ? serialNumberText() : std::string("Unavailable"));
    int clockStatus = 0;
    clockRows(objResp, &clockStatus);
    objResp["OEM"] = json::String(s.oem >= 1 && s.oem <= 10 ? kOemNames[s.oem - 1] : "Unknown");
    objResp["SubOEMID"] = json::Number(s.subOem);
    bool asked = false;
    int hostStatus = hostInformation(objResp, &asked);
    return asked ? hostStatus : clockStatus;
}

int CtrlDataManager::readBasicCtrlInfo(json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::readBasicCtrlInfo Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    MPI3_MAN_PAGE0 p0;
    const bool page0 = readPage(*this, 0, kPageTypeManufacturing, &p0);
    if (page0)
        identityRows(reinterpret_cast<const U8*>(&p0), objResp);
    objResp["Package Version"] =
        json::String(shownText(m_qkDynamicCtrlInfo_->packageVersion, sizeof m_qkDynamicCtrlInfo_->packageVersion));
    if (getFlashComponentVersionInfo() == 0 && compPackageManifestInfo != nullptr)
        flashManifestWalk(&objResp, true);
    MPI3_IO_UNIT_PAGE0 io0;
    if (readPage(*this, 0, kPageTypeIoUnit, &io0))
        objResp["NVDATA Version"] = json::String(ctrlshow::nvdataVersionText(io0.NvdataVersionPersistent));
    driverRows(objResp);
    sasAddressRow(objResp);
    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    // The block shows the serial number without asking the populated copy.
    objResp["Serial Number"] = json::String(s.serialNumber[0] != 0 ? serialNumberText() : std::string("Unavailable"));
    int clockStatus = 0;
    clockRows(objResp, &clockStatus);
    objResp["Board Mfg Date(yyyy/mm/dd)"] =
        json::String(page0 ? dateText(p0.BoardMfgYear, p0.BoardMfgMonth, p0.BoardMfgDay) : std::string());
    U8 personalityId = 0xFF;
    char personality[33] = {};
    int personalityStatus = getCurrentPersonality(&personalityId, personality);
    objResp["Controller Personality"] = json::String(personalityStatus == 0 ? personality : "Unknown");
    readCtrlBus(objResp, objResp);
    if (qk8GetField(m_qkPopulatedStaticCtrlInfo_, kPlatformSecurity) && qk8GetField(&s, kPlatformSecurity))
        getPlatformSecurityInfo(objResp, false);
    bool asked = false;
    int hostStatus = hostInformation(objResp, &asked);
    return asked ? hostStatus : personalityStatus;
}

int CtrlDataManager::getShowNextSchdTask(json::Object& objResp)
{
    int status = getPrProperties();
    if (status != 0)
        return status;
    if (m_prProperties == nullptr)
        return 0;
    const QK8_PR_PROPERTIES& v = *m_prProperties;
    QK8_PR_PROPERTIES none{};
    const QK8_PR_PROPERTIES& p = m_populatedPrProperties ? *m_populatedPrProperties : none;
    if (p.execFreq.value && p.execFreq.unit && p.opMode) {
        char value[16];
        snprintf(value, sizeof value, "%d", v.execFreq.value);
        if (v.execFreq.unit == 1 && v.opMode == 1 && v.execFreq.value == 0)
            objResp["Patrol Read Execution Frequency"] = json::String("Continuous");
        else if (v.execFreq.unit == 2)
            objResp["Patrol Read Execution Frequency(hours)"] = json::String(value);
        else if (v.execFreq.unit == 4)
            objResp["Patrol Read Execution Frequency(days)"] = json::String(value);
        else if (v.execFreq.unit == 8)
            objResp["Patrol Read Execution Frequency(weeks)"] = json::String(value);
    }
    if (p.nextExec != 0 && v.nextExec != 0) {
        if (v.nextExec <= kFwBootTimeLimitMs) {
            char text[24];
            snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v.nextExec));
            objResp["Next Patrol Read Start time(Milliseconds after boot)"] = json::String(text);
        } else {
            objResp["Next Patrol Read Start time(LocalTime yyyy/mm/dd hh:mm:sec)"] =
                json::String(localTimeText(getFwTimestampLocalTime(v.nextExec), true));
        }
    }
    return 0;
}

int CtrlDataManager::getBadBlockCount(json::Object& objResp)
{
    QK8_NVCACHE_INFO info{};
    int status = ArkLIBFacadeCtrl::getInstance()->getNVCacheInfo(getTriModeCtrlId(), &info);
    if (status != 0)
        return status;
    U64 total = info.totalCapacity, bad = info.badBlockCapacity;
    if (info.capacityUnits != 0) {
        U32 shift = (info.capacityUnits - 1u) % 64;
        total <<= shift;
        bad <<= shift;
    }
    objResp["NVCache Flash Capacity(MiB)"] = json::Number(static_cast<long>(total));
    objResp["Bad Block Capacity(MiB)"] = json::Number(static_cast<long>(bad));
    objResp["Allowable bad blocks consumed(%)"] = json::Number(info.badBlockConsumptionPercentage);
    return 0;
}
