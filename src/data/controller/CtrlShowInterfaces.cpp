// Show sections of how the controller is attached and what it runs: the host and
// device interfaces, the PCI address and the versions of the firmware package, its
// components, the board microcontroller, the NVDATA, the driver and the library.
#include <cstdio>
#include <cstring>
#include <string>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeImage.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/Ak8Types.h"
#include "wire/MpiPages.h"
#include "wire/qk8/ControllerRequests.h"

using ctrlshow::nvdataVersionText;
using ctrlshow::securityVersionText;
using ctrlshow::shownText;

using ctrlshow::kPageTypeIoUnit;
using ctrlshow::kPageTypeManufacturing;
using ctrlshow::kReadCurrent;

namespace {

constexpr QK8_FIELD kPcie = staticInfoField("hostInterface.PCIE");
constexpr QK8_FIELD kSata = staticInfoField("pdSupport.ctrlSupportsSATA");
constexpr QK8_FIELD kSupportPsoc = staticInfoField("adapterOperations.supportPSOC");

// IO unit page 10 carries the board microcontroller when this flag is set.
constexpr U8 kPage10PsocFlag = 0x80;
// The maximum link width: bits 4 to 9 of the PCIe link capabilities.
constexpr U32 kLinkWidthShift = 4;
constexpr U32 kLinkWidthMask = 0x3F;

const char* linkRateName(U8 code)
{
    switch (code) {
    case 1:
        return "2.5GT/s";
    case 2:
        return "5GT/s";
    case 4:
        return "8GT/s";
    case 8:
        return "16GT/s";
    case 16:
        return "32GT/s";
    default:
        return "Unrecognized Link Rate";
    }
}

// The names of the set bits 0 to 7, joined by ", "; a bit without a name adds nothing.
std::string speedNames(U16 bits, const char* const (&names)[8])
{
    std::string text;
    for (U32 bit = 0; bit < 8; ++bit) {
        if (!(bits & (1u << bit)) || names[bit] == nullptr)
            continue;
        if (!text.empty())
            text += ", ";
        text += names[bit];
    }
    return text;
}

std::string hexText(const char* format, U32 value)
{
    char text[16];
    snprintf(text, sizeof text, format, value);
    return text;
}

std::string pciAddress(const _AK8_PCI_INFORMATION& pci)
{
    char text[48];
    snprintf(text, sizeof text, "%02x:%02x:%02x:%0x", pci.domainID, pci.busNumber, pci.deviceNumber,
             pci.functionNumber);
    return text;
}

struct ComponentKeys {
    const char* prefix;
    const char* version;
    const char* security;
};
constexpr ComponentKeys kComponentKeys[] = {
    {"APP", "Firmware Version", "Firmware Security Version Number"},
    {"FMC", "FMC Version", "FMC Security Version Number"},
    {"BSP", "BSP Version", "BSP Security Version Number"},
    {"BIOS", "BIOS Version", "BIOS Security Version Number"},
    {"HIIM", "HIIM Version", "HIIM Security Version Number"},
    {"HIIA", "HIIA Version", "HIIA Security Version Number"},
    {"CPLD", "CPLD Version", "CPLD Security Version Number"},
    {"SPD", "SPD Version", "SPD Security Version Number"},
    {"GAS", "GAS Gauge Version", "GAS Gauge Security Version Number"},
    {"PBLP", "PBLP Version", "PBLP Security Version Number"},
    {"OEM", "OEM Version", "OEM Security Version Number"},
};

std::string versionPair(U8 major, U8 minor)
{
    char text[16];
    snprintf(text, sizeof text, "%d.%02d", major, minor);
    return text;
}

void psocRows(json::Object& objResp, const std::string& hw, const std::string& fw, const std::string& part,
              const char* partLabel)
{
    objResp["PSOC Hardware Version"] = json::String(hw);
    objResp["PSOC Firmware Version"] = json::String(fw);
    objResp["PSOC Part Number"] = json::String(part);
    DEBUG_LOG(3, "CtrlDataManager::getVersion - PSOC Hardware Version:%s", hw.c_str());
    DEBUG_LOG(3, "CtrlDataManager::getVersion - PSOC Firmware Version:%s", fw.c_str());
    DEBUG_LOG(3, "CtrlDataManager::getVersion - %s%s", partLabel, part.c_str());
}

}  // namespace

int CtrlDataManager::readPCIInformation()
{
    DEBUG_LOG(3, "CtrlDataManager::readPCIInformation Entering");
    if (pciInfo != nullptr)
        return 0;
    pciInfo = static_cast<_AK8_PCI_INFORMATION*>(qk8AllocRecord(sizeof(_AK8_PCI_INFORMATION)));
    int status = ArkLIBFacadeCtrl::getInstance()->getPCIInfo(getTriModeCtrlId(), &pciInfo);
    if (status != 0) {
        qk8FreeRecord(pciInfo);
        pciInfo = nullptr;
    }
    return status;
}

int CtrlDataManager::readCtrlBus(json::Object& hostInterface, json::Object& deviceInterface)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    const QK8_CTRL_STATIC_INFO& s = *m_qkStaticCtrlInfo_;
    const QK8_CTRL_STATIC_INFO& ps = *m_qkPopulatedStaticCtrlInfo_;
    const QK8_CTRL_DYNAMIC_INFO& d = *m_qkDynamicCtrlInfo_;
    const QK8_CTRL_DYNAMIC_INFO& pd = *m_qkPopulatedDynamicCtrlInfo_;
    bool pcie = qk8GetField(&s, kPcie) != 0;
    if (ps.hostInterface.maxPciLinkSpeed != 0 && pcie) {
        char text[48];
        snprintf(text, sizeof text, "0x%02x (%s)", s.hostInterface.maxPciLinkSpeed,
                 linkRateName(s.hostInterface.maxPciLinkSpeed));
        hostInterface["Max PCIe Link Rate"] = json::String(text);
    }
    if (ps.hostInterface.maxPortWidth != 0 && pcie)
        hostInterface["Max PCIe Port Width"] = json::Number(s.hostInterface.maxPortWidth);
    int pciStatus = readPCIInformation();
    if (pciStatus == 0) {
        hostInterface["PCI Address"] = json::String(pciAddress(*pciInfo));
        char lanes[32];
        snprintf(lanes, sizeof lanes, "X%d Lane(s)",
                 static_cast<int>((pciInfo->capability.linkCapability >> kLinkWidthShift) & kLinkWidthMask));
        hostInterface["PCIe Link Width"] = json::String(lanes);
    }
    DEBUG_LOG(3, "CtrlDataManager::readCtrlBus - m_qkPopulatedDynamicCtrlInfo_->hostInterface.currentPciLinkSpeed:%d",
              pd.hostInterface.currentPciLinkSpeed);
    if (pd.hostInterface.currentPciLinkSpeed != 0)
        hostInterface["Current Max PCI Link Speed"] = json::String(linkRateName(d.hostInterface.currentPciLinkSpeed));
    if (pd.hostInterface.currentPortWidth != 0)
        hostInterface["Current PCIe Port Width"] = json::Number(d.hostInterface.currentPortWidth);

    if (ps.deviceInterface.sasSataSpeed != 0) {
        const char* const names[8] = {qk8GetField(&s, kSata) ? "SAS/SATA-6G" : "SAS-6G", "SAS-12G", "SAS-22.5G"};
        deviceInterface["SAS/SATA"] = json::String(speedNames(s.deviceInterface.sasSataSpeed, names));
    }
    if (ps.deviceInterface.pciLinkSpeed != 0) {
        static const char* const names[8] = {"PCIE-2.5GT", "PCIE-5GT", "PCIE-8GT", "PCIE-16GT", "PCIE-32GT"};
        deviceInterface["PCIe"] = json::String(speedNames(s.deviceInterface.pciLinkSpeed, names));
    }
    if (ps.pci.vendorId != 0)
        deviceInterface["PCI Vendor ID"] = json::String(hexText("0x%X", s.pci.vendorId));
    if (ps.pci.devId != 0)
        deviceInterface["PCI Device ID"] = json::String(hexText("0x%04X", s.pci.devId));
    if (ps.pci.subVendorId != 0)
        deviceInterface["PCI Subsystem Vendor ID"] = json::String(hexText("0x%X", s.pci.subVendorId));
    if (ps.pci.subDevId != 0)
        deviceInterface["PCI Subsystem ID"] = json::String(hexText("0x%X", s.pci.subDevId));
    return pciStatus;
}

int CtrlDataManager::getPCIInformation(json::Array* rows)
{
    DEBUG_LOG(3, "CtrlDataManager::getPCIInformation Entering");
    int status = readPCIInformation();
    if (status != 0)
        return status;
    json::Object row;
    formOpStat(0, "PCI Address", pciAddress(*pciInfo), row, "-", "", 0xFFFF);
    rows->Insert(row);
    DEBUG_LOG(3, "CtrlDataManager::getPCIInformation Exiting retCode:%d", 0);
    return 0;
}

int CtrlDataManager::getFlashComponentVersionInfo()
{
    DEBUG_LOG(3, "CtrlDataManager::getComponentVersionInfo Entering");
    // Every call replaces what an earlier one stored.
    qk8FreeRecord(compPackageManifestInfo);
    compPackageManifestInfo = nullptr;
    compPackageManifestBytes = 0;
    qk8FreeRecord(driverVersion);
    qk8FreeRecord(libVersion);
    driverVersion = static_cast<_AK8_DRIVER_VERSION_T*>(qk8AllocRecord(sizeof(_AK8_DRIVER_VERSION_T)));
    libVersion = static_cast<_AK8_LIBRARY_VER_T*>(qk8AllocRecord(sizeof(_AK8_LIBRARY_VER_T)));
    int status = ArkLIBFacadeImage::getInstance()->readFlashComponentVersionInfo(
        getTriModeCtrlId(), &compPackageManifestInfo, &driverVersion, &libVersion, false, &compPackageManifestBytes);
    if (status != 0) {
        qk8FreeRecord(driverVersion);
        qk8FreeRecord(libVersion);
        driverVersion = nullptr;
        libVersion = nullptr;
    }
    DEBUG_LOG(3, "CtrlDataManager::getComponentVersionInfo Exiting retCode:%d", status);
    return status;
}

// Walks the components of the loaded manifest, never past the buffer the facade
// allocated for it, whatever count and stride the firmware reports. With an object,
// adds each component's keys; firmwareOnly adds only those of the APP component.
void CtrlDataManager::flashManifestWalk(json::Object* objResp, bool firmwareOnly)
{
    const _AK8_CI_MANIFEST_DETAILS_T* m = compPackageManifestInfo;
    const U16 count = m->ak8FlashCompInfoList.arrayHeader.availableNumberOfElements;
    const U32 stride = m->ak8FlashCompInfoList.arrayHeader.sizeOfEachElementInBytes;
    const U32 capacity = compPackageManifestBytes;
    if (!firmwareOnly)
        DEBUG_LOG(3, "CtrlDataManager::getVersion - FlashComponentCount:%d", count);
    const U8* base = reinterpret_cast<const U8*>(&m->ak8FlashCompInfoList._compInfoArray[0]);
    const U32 first = AK8_MANIFEST_DETAILS_HEAD;
    for (U32 i = 0; i < count; ++i) {
        U64 at = first + static_cast<U64>(i) * stride;
        if (at + sizeof(_AK8_FLASH_COMPONENT_INFO_T) > capacity) {
            DEBUG_LOG(2, "CtrlDataManager::getVersion - component %u lies beyond the manifest buffer", i);
            break;
        }
        _AK8_FLASH_COMPONENT_INFO_T c;
        memcpy(&c, base + (at - first), sizeof c);
        std::string name = shownText(c.name, sizeof c.name);
        std::string version = shownText(c.buildVersion, sizeof c.buildVersion);
        std::string security = securityVersionText(c.securityVersion);
        if (firmwareOnly) {
            if (name.compare(0, 3, "APP") == 0) {
                (*objResp)["Firmware Version"] = json::String(version);
                (*objResp)["Firmware Security Version Number"] = json::String(security);
            }
            continue;
        }
        DEBUG_LOG(3, "CtrlDataManager::getVersion - FlashComponentName:%s", name.c_str());
        bool matched = false;
        for (const ComponentKeys& k : kComponentKeys) {
            if (name.compare(0, strlen(k.prefix), k.prefix) != 0)
                continue;
            matched = true;
            (*objResp)[k.version] = json::String(version);
            (*objResp)[k.security] = json::String(security);
        }
        if (!matched) {
            (*objResp)[name + " Version"] = json::String(version);
            (*objResp)[name + " Security Version Number"] = json::String(security);
        }
    }
}

void CtrlDataManager::driverRows(json::Object& objResp)
{
    if (driverVersion == nullptr)
        return;
    if (driverVersion->driverName[0])
        objResp["Driver Name"] = json::String(shownText(driverVersion->driverName, sizeof driverVersion->driverName));
    if (driverVersion->driverVersion[0])
        objResp["Driver Version"] =
            json::String(shownText(driverVersion->driverVersion, sizeof driverVersion->driverVersion));
}

int CtrlDataManager::getVersion(json::Object& objResp)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    objResp["Package Version"] =
        json::String(shownText(m_qkDynamicCtrlInfo_->packageVersion, sizeof m_qkDynamicCtrlInfo_->packageVersion));
    if (getFlashComponentVersionInfo() == 0 && compPackageManifestInfo != nullptr)
        flashManifestWalk(&objResp, false);

    bool popPsoc = qk8GetField(m_qkPopulatedStaticCtrlInfo_, kSupportPsoc) != 0;
    bool curPsoc = qk8GetField(m_qkStaticCtrlInfo_, kSupportPsoc) != 0;
    DEBUG_LOG(3,
              "CtrlDataManager::getVersion - populated m_qkPopulatedStaticCtrlInfo_->adapterOperations.supportPSOC:%d",
              popPsoc);
    DEBUG_LOG(3, "CtrlDataManager::getVersion - current m_qkStaticCtrlInfo_->adapterOperations.supportPSOC:%d",
              curPsoc);
    if (popPsoc && curPsoc) {
        DEBUG_LOG(
            3, "CtrlDataManager::getVersion - populated supportPSOC enabled reading the PSOC Info from QK8_PSOC_INFO");
        QK8_CTRL_PSOC_INFO none{};
        const QK8_CTRL_PSOC_INFO& v = m_qkPsocCtrlInfo_ ? *m_qkPsocCtrlInfo_ : none;
        const QK8_CTRL_PSOC_INFO& p = m_qkPopulatedPsocCtrlInfo_ ? *m_qkPopulatedPsocCtrlInfo_ : none;
        std::string hw = p.hwVersionMajor && p.hwVersionMinor ? versionPair(v.hwVersionMajor, v.hwVersionMinor) : "-";
        std::string fw = p.fwVersionMajor && p.fwVersionMinor ? versionPair(v.fwVersionMajor, v.fwVersionMinor) : "-";
        std::string part = v.partNumber[0] ? shownText(v.partNumber, sizeof v.partNumber) : "Unavailable";
        psocRows(objResp, hw, fw, part, "PSOC Part Number:");
    } else {
        DEBUG_LOG(3,
                  "CtrlDataManager::getVersion - populated supportPSOC not enabled reading the PSOC Info from "
                  "MPI3_IO_UNIT_PAGE10");
        MPI3_IO_UNIT_PAGE10 p10;
        bool read = false;
        int pageStatus = readPageInto(10, kPageTypeIoUnit, &p10, sizeof p10, &read);
        DEBUG_LOG(3, "CtrlDataManager::getVersion - getManufacturingPage page10:%d", pageStatus);
        if (read) {
            if (p10.Flags & kPage10PsocFlag) {
                std::string hw = versionPair(p10.HWVersionMajor, p10.HWVersionMinor);
                std::string fw = versionPair(p10.FWVersionMajor, p10.FWVersionMinor);
                std::string part = p10.PartNumber[0] ? shownText(p10.PartNumber, sizeof p10.PartNumber) : "Unavailable";
                psocRows(objResp, hw, fw, part, "PSOC Part Number :");
            }
        }
    }

    MPI3_IO_UNIT_PAGE0 p0;
    bool read0 = false;
    status = readPageInto(0, kPageTypeIoUnit, &p0, sizeof p0, &read0);
    if (read0)
        objResp["NVDATA Version"] = json::String(nvdataVersionText(p0.NvdataVersionPersistent));
    driverRows(objResp);
    if (libVersion != nullptr) {
        const _AK8_LIBRARY_VER_T& l = *libVersion;
        objResp["AK8 Library Version"] =
            json::String(shownText(l.major, 4) + shownText(l.program, 4) + shownText(l.minor, 4) +
                         shownText(l.patch, 4) + shownText(l.debug, 4));
    }
    return status;
}
