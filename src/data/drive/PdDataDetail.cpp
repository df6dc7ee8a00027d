// The detailed view of one drive: its list row, LU/NS table, legend and the detailed
// object in three groups of keys in a fixed order (identity and geometry; position,
// capabilities, security, wear and unusable reason; paths, connectors, spare, LU/NS
// properties, compliance descriptor and raw identify or inquiry bytes). A key whose
// source is not reported, or whose query fails, is left out; nothing is invented.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "base/StringUtils.h"
#include "data/PdOutputTexts.h"
#include "data/Qk8Walk.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdPassthruData.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/messages/Resource.h"

namespace {

constexpr U8 kSas = QK8_PD_INTERFACE_TYPE_SAS, kSata = QK8_PD_INTERFACE_TYPE_SATA, kNvme = QK8_PD_INTERFACE_TYPE_NVME;
constexpr U8 kTextWriter = 2;
constexpr U8 kKleOem = 3;
constexpr U64 kBootTimeLimitMs = 946079999999ull;
constexpr U8 kNoReceptacle = 255;
constexpr U32 kInquiryBytesShown = 128;
constexpr size_t kPortNameBytes = 100;

json::TrivialType_T<std::string> text(const std::string& s)
{
    return json::TrivialType_T<std::string>(s);
}
json::TrivialType_T<long> number(long v)
{
    return json::TrivialType_T<long>(v);
}
const char* yesNo(bool b)
{
    return b ? "Yes" : "No";
}

U32 fieldOf(const void* record, const QK8_FIELD_TABLE& table, const char* name)
{
    const QK8_FIELD* f = qk8FindField(table, name);
    return f && record ? qk8GetField(record, *f) : 0;
}

// Each printable byte as it is, every other one a blank: exactly n characters.
std::string filtered(const U8* bytes, size_t n)
{
    std::string out(n, ' ');
    for (size_t i = 0; i < n; ++i)
        if (isprint(bytes[i]))
            out[i] = static_cast<char>(bytes[i]);
    return out;
}

std::string sizeText(U64 kib, U8 base)
{
    char buf[64] = {};
    ConvertSizetoUnits(kib, buf, base);
    return buf;
}

std::string sectorSize(U32 bytes, U8 base)
{
    return bytes == 512 ? std::string("512B") : sizeText(bytes / 1024, base);
}

std::string sizeWithSectors(U64 blocks, U16 blockSize, U8 base)
{
    U64 kib = blockSize == 512 ? blocks / 2 : blocks * (blockSize / 1024);
    char sectors[48];
    snprintf(sectors, sizeof sectors, " [0x%llx Sectors]", static_cast<unsigned long long>(blocks));
    return sizeText(kib, base) + sectors;
}

}  // namespace

int PdDataQki::PdInfoDetail(json::Object& PdDataDetail, char* ctrlID, bool osDriveName)
{
    DEBUG_LOG(3, "PdDataQki::PdInfoDetail - Entering");
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    auto* tid = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    U8 oem = tid ? tid->getCtrlOEM() : 0;
    bool reproAllowed = false, psidSupported = false;
    isReprovisionAllowed(&reproAllowed);
    if (ctrl)
        ctrl->isDriveReprovisionWithPSIDSupported(&psidSupported);
    int status = getQkPdInfo(true, true, false);
    if (status != 0) {
        DEBUG_LOG(4, "PdDataQki::PdInfoDetail - Getting PD Info failed:%d", status);
        return status;
    }
    U8 base = 1;
    if (ctrl)
        ctrl->getSupportedSizeBaseUnits(&base);
    U16 enclId = kNoId16, devID = kNoId16, slot = 0, fwState = 0;
    U8 iface = 0, devType = 0, medium = 0;
    getEnclDeviceId(&enclId);
    getDeviceId(&devID);
    getSlotNumber(&slot);
    getFwState(&fwState);
    getDeviceInterface(&iface);
    getDeviceType(&devType);
    getPhyDeviceType(&medium);
    const char* ctrlText = ctrlID ? ctrlID : "";
    bool textWriter = json::WriterFactory::getWriterType() == kTextWriter;
    char name[256];

    json::Object row;
    PdInfo(row);
    if (textWriter) {
        json::Array rowArray;
        rowArray.Insert(std::move(row));
        snprintf(name, sizeof name, "Drive /%s/e%d/s%d", ctrlText, enclId, slot);
        PdDataDetail[name] = std::move(rowArray);
    } else {
        PdDataDetail["Drive Information"] = std::move(row);
    }
    U32 scsiLen = 0, idLen = 0, vpdLen = 0;
    const U8* scsi = genericPayload(driveScsiInquiryDataArray_, driveScsiInquiryData_, &scsiLen);
    const U8* ident = genericPayload(driveInquiryDataArray_, driveInquiryData_, &idLen);
    genericPayload(drivePage83DataArray_, drivePage83Data_, &vpdLen);
    DEBUG_LOG(4, "PdDataQki::PdInfoDetail - inquiry lengths %u %u %u", scsiLen, idLen, vpdLen);

    const QK8_PD_STATIC_INFO& st = *qkPdStaticInfoPtr_;
    const QK8_PD_STATIC_INFO& pst = *qkPdStaticInfoPopulatedPtr_;
    const QK8_PD_DYNAMIC_INFO& dy = *qkPdDynamicInfoPtr_;
    const QK8_PD_DYNAMIC_INFO& pdy = *qkPdDynamicInfoPopulatedPtr_;
    auto sBit = [&](const char* f) { return fieldOf(&st, kQk8PdStaticInfoFieldTable, f) != 0; };
    auto psBit = [&](const char* f) { return fieldOf(&pst, kQk8PdStaticInfoFieldTable, f) != 0; };
    auto dBit = [&](const char* f) { return fieldOf(&dy, kQk8PdDynamicInfoFieldTable, f) != 0; };
    auto pdBit = [&](const char* f) { return fieldOf(&pdy, kQk8PdDynamicInfoFieldTable, f) != 0; };
    // A controller check counts when it succeeds and sets its flag.
    auto on = [&](int (CtrlDataManager::*check)(bool*)) {
        bool flag = false;
        return ctrl && (ctrl->*check)(&flag) == 0 && flag;
    };
    json::Object prop;

    // --- First group: identity and geometry ---
    bool shield = false, temp = false;
    if ((shield = on(&CtrlDataManager::isShieldStateSupported)) && pdy.shieldCounter)
        prop["Shield Counter"] = number(dy.shieldCounter);
    if ((temp = on(&CtrlDataManager::isDriveTemperatureSupported)) && pdy.temperature &&
        static_cast<U16>(dy.temperature) != 0x00FF)
        prop["Temperature(C)"] = number(dy.temperature);
    if (pst.scsiDevType && st.scsiDevType == 0x14)
        prop["Recording Technology"] = text("SMR");
    U8 rev[68] = {};
    bool satRev = iface == kSata && ident && getSATAPDRevision(rev) == 0;
    if (iface != kNvme && isDrivePageSupported(0x80)) {
        char serial[256] = {};
        if (getVPDPage80(serial) == 0 && serial[0])
            prop["Serial Number"] = text(trim(serial));
    } else if (iface == kNvme && ident && idLen >= 24) {
        prop["Serial Number"] = text(filtered(ident + 4, 20));
    } else if (satRev) {
        const U8* p = rev;
        while (p < rev + 20 && isspace(*p))
            ++p;
        prop["Serial Number"] = text(filtered(p, static_cast<size_t>(rev + 20 - p)));
    }
    if (scsi && scsiLen >= 16) {
        char vendor[9] = {};
        memcpy(vendor, scsi + 8, 8);
        prop["Vendor"] = text(vendor);
    }
    std::string inqModel = scsi && scsiLen >= 32 ? filtered(scsi + 16, 16) : std::string();
    if (iface == kSas && scsi && scsiLen >= 32) {
        prop["Model"] = text(inqModel);
    } else if (iface == kSata && satRev) {
        std::string m = filtered(rev + 20, 40);
        size_t end = m.find_last_not_of(' ');
        m.resize(end == std::string::npos ? 1 : end + 1);
        prop["Model"] = text(m);
    } else if (iface == kSata && scsi && scsiLen >= 32) {
        prop["Model"] = text(inqModel);
    } else if (iface == kNvme && ident && idLen >= 64) {
        prop["Model"] = text(filtered(ident + 24, 40));
    } else if (iface == kNvme && scsi && scsiLen >= 32) {
        prop["Model"] = text(inqModel);
    }
    if (drivePage83Data_) {
        U8 wwn[512] = {};
        getWWN(wwn);
        prop["WWN"] = text(wwn[0] ? reinterpret_cast<const char*>(wwn) : "NA");
    }
    std::string firmware;
    if (iface == kSata && satRev)
        firmware = filtered(rev + 60, 8);
    else if (iface == kNvme && ident && idLen >= 72)
        firmware = filtered(ident + 64, 8);
    else if (scsi && scsiLen >= 36 && iface != kSas)
        firmware = filtered(scsi + 32, 4);
    if (iface == kSas && scsi && scsiLen >= 36) {
        prop["Firmware Revision Level"] = text(filtered(scsi + 32, 4));
        char release[64] = {};
        if (isDrivePageSupported(0xC0) && getFirmwareReleaseNumber(release) == 0 && release[0])
            prop["Firmware Release Number"] =
                text(filtered(reinterpret_cast<const U8*>(release), std::min<size_t>(8, strlen(release))));
    } else if (!firmware.empty()) {
        prop["Firmware Revision Level"] = text(firmware);
    }
    if (pdInfoSize_ && pdInfoSize_->userDataBlockSizePopulated) {
        U32 logical = pdInfoSize_->userDataBlockSize;
        prop["Logical Sector Size"] = text(sectorSize(logical, base));
        prop["Physical Sector Size"] = text(sectorSize(logical << (pdInfoSize_->emulatedBlockSize % 32), base));
        if (pdInfoSize_->rawSizePopulated)
            prop["Raw size"] = text(sizeWithSectors(pdInfoSize_->rawSize, pdInfoSize_->userDataBlockSize, base));
        if (pdInfoSize_->coercedSizePopulated)
            prop["Coerced size"] =
                text(sizeWithSectors(pdInfoSize_->coercedSize, pdInfoSize_->userDataBlockSize, base));
    }
    if (pst.deviceMaxSpeed)
        prop["Capable Speed"] = text(pdSpeedText(st.deviceMaxSpeed));
    auto width = [](U8 w) {
        char b[16];
        snprintf(b, sizeof b, "x%d", w);
        return w ? std::string(b) : std::string("Unknown");
    };
    if (pdy.maxWidth)
        prop["Capable Link Width"] = text(width(dy.maxWidth));
    if (pdy.negotiatedWidth)
        prop["Negotiated Link Width"] = text(width(dy.negotiatedWidth));

    // --- Second group: position, capabilities, security and wear ---
    U8 group = 0, span = 0, arm = 0;
    bool spanRow = false;
    if (getPdConfigInfo(&group, &span, &arm, &spanRow) == 0) {
        snprintf(name, sizeof name, "%s:%d, Span:%d, Row:%d", Resource::getInstance()->STR_DRIVEGROUP_OBJ, group, span,
                 arm);
        prop["Drive position"] = text(name);
    }
    if (pst.ref.qkDevRef.seqNum)
        prop["Sequence Number"] = number(st.ref.qkDevRef.seqNum);
    if (pdBit("properties.commissionedSpare"))
        prop["Commissioned Spare"] = text(yesNo(dBit("properties.commissionedSpare")));
    if (pdBit("properties.emergencySpare"))
        prop["Emergency Spare"] = text(yesNo(dBit("properties.emergencySpare")));
    U64 ms = dy.shieldDiagCompletionTime;
    if (shield && pdy.shieldDiagCompletionTime) {
        DEBUG_LOG(3, "PdDataQi::PdInfoDetail - MilliSeconds:%lld", static_cast<long long>(ms));
        if (ms == 0) {
            prop["Successful Shield Diagnostics completed on(Localtime yyyy/mm/dd hh:mm:sec)"] = text("NA");
        } else if (ms > kBootTimeLimitMs) {
            time_t secs = static_cast<time_t>(ms / 1000);
            tm* t = ctrl ? ctrl->getDstAdjustedLocalTime(&secs) : nullptr;
            if (t)
                snprintf(name, sizeof name, "%04d/%02d/%02d %02d:%02d:%02d", t->tm_year + 1900, t->tm_mon + 1,
                         t->tm_mday, t->tm_hour, t->tm_min, t->tm_sec);
            prop["Successful Shield Diagnostics completed on(Localtime yyyy/mm/dd hh:mm:sec)"] =
                text(t ? name : "Unknown");
        } else {
            snprintf(name, sizeof name, "0x%llx", static_cast<unsigned long long>(ms));
            prop["Successful Shield Diagnostics completed on(Milliseconds after boot)"] = text(name);
        }
    }
    if (psBit("capabilities.sed") && psBit("capabilities.sedSupported"))
        prop["SED Capable"] = text(!sBit("capabilities.sed")           ? "No"
                                   : sBit("capabilities.sedSupported") ? "Yes"
                                                                       : "Yes(Unsupported)");
    if (psBit("capabilities.ISE"))
        prop["ISE Capable"] = text(yesNo(sBit("capabilities.ISE")));
    std::string eraseTypes, aueTypes;
    auto append = [](std::string& to, const char* t) {
        // A text that would pass 199 characters is not added.
        std::string next = to.empty() ? t : to + ", " + t;
        if (next.size() <= 199)
            to = next;
    };
    bool eraseSupported = false;
    if ((eraseSupported = on(&CtrlDataManager::isDriveEraseSupported))) {
        QK8_SECURE_ERASE_INFO_ARRAY* erase = nullptr;
        if (getDriveSecureEraseInfo(&erase) == 0 && erase) {
            const U8* e = reinterpret_cast<const U8*>(erase) + sizeof(QK8_ARRAY_HEADER);
            U16 stride = erase->arrayHeader.sizeOfEachElementInBytes;
            for (U16 i = 0; stride >= sizeof(QK8_SECURE_ERASE_INFO) && i < erase->arrayHeader.availableNumberOfElements;
                 ++i) {
                const auto* info = reinterpret_cast<const QK8_SECURE_ERASE_INFO*>(e + static_cast<size_t>(i) * stride);
                const char* t = pdEraseTypeText(info->eraseType);
                if (!t)
                    continue;
                append(eraseTypes, t);
                if (info->uninterruptedErase == 1)
                    append(aueTypes, t);
            }
        }
        qk8FreeRecord(erase);
    }
    if (reproAllowed) {
        append(eraseTypes, "Reprovision");
        if (psidSupported)
            append(eraseTypes, "Reprovision with PSID");
    }
    if (!eraseTypes.empty())
        prop["Supported Erase Types"] = text(eraseTypes);
    if (!aueTypes.empty())
        prop["Aue Supported Erase Types"] = text(aueTypes);
    const char* vdWord = Resource::getInstance()->STR_VD_OBJ;
    U8 unmap = 0, wsUnmap = 0;
    bool unmapVd = ctrl && ctrl->isUnmapVDSupported(&unmap) == 0 && unmap;
    bool wsUnmapVd = ctrl && ctrl->isWSUnmapVDSupported(&wsUnmap) == 0 && wsUnmap;
    struct Level {
        const char* field;
        const char* level;
    };
    const Level unmapLevels[] = {{"capabilities.unmapCapableForSingleDriveR0LDs", "Single Drive RAID 0"},
                                 {"capabilities.unmapCapableForR0LDs", "RAID 0"},
                                 {"capabilities.unmapCapableForR1LDs", "RAID 1"},
                                 {"capabilities.unmapCapableForR5R6LDs", "RAID 5/6"}};
    const Level wsLevels[] = {{"capabilities.wsUnmapCapableForSingleDriveR0LDs", "Single Drive RAID 0"},
                              {"capabilities.wsUnmapCapableForR0LDs", "RAID 0"},
                              {"capabilities.wsUnmapCapableForR1LDs", "RAID 1"},
                              {"capabilities.wsUnmapCapableForR5R6LDs", "RAID 5/6"}};
    for (const Level& l : unmapLevels)
        if (unmapVd && psBit(l.field)) {
            snprintf(name, sizeof name, "Unmap Capable for %s %ss", l.level, vdWord);
            prop[name] = text(yesNo(sBit(l.field)));
        }
    if (psBit("capabilities.unmapCapable"))
        prop["Unmap Capable"] = text(yesNo(sBit("capabilities.unmapCapable")));
    for (const Level& l : wsLevels)
        if (wsUnmapVd && psBit(l.field)) {
            snprintf(name, sizeof name, "Writesame Unmap Capable for %s %ss", l.level, vdWord);
            prop[name] = text(yesNo(sBit(l.field)));
        }
    if (psBit("capabilities.wsUnmapCapable"))
        prop["Writesame Unmap Capable"] = text(yesNo(sBit("capabilities.wsUnmapCapable")));
    if (psBit("capabilities.T10RebuildAssist"))
        prop["T10 Rebuild Assist"] = text(yesNo(sBit("capabilities.T10RebuildAssist")));
    bool t10 = false, ekm = false, wear = false;
    if ((t10 = on(&CtrlDataManager::isT10PowerStateSupported)) && psBit("capabilities.T10PowerMode"))
        prop["T10 Power Mode"] = text(yesNo(sBit("capabilities.T10PowerMode")));
    if ((ekm = on(&CtrlDataManager::isEKMSupported)) && pdBit("security.needsEKM"))
        prop["Needs EKM Attention"] = text(yesNo(dBit("security.needsEKM")));
    for (const auto& [key, f] : {std::pair{"Secured By EKM", "security.securedByEKM"},
                                 std::pair{"Makers Authority Enabled", "security.makersAuthority"},
                                 std::pair{"Drive Firmware download Locked", "security.fwDownloadLocked"},
                                 std::pair{"Drive Authority Locked out", "security.authLockedOut"}})
        if (pdBit(f))
            prop[key] = text(yesNo(dBit(f)));
    prop["Certified"] = text(qkPdOemInfo_ && qkPdOemInfo_->notCertified ? "No" : "Yes");
    if (pdBit("capabilities.widePort"))
        prop["Wide Port Capable"] = text(yesNo(dBit("capabilities.widePort")));
    if (pdBit("ATASecurity.securityEnabled"))
        prop["ATA Security Enabled"] = text(yesNo(dBit("ATASecurity.securityEnabled")));
    if (pst.SGLSupportedType) {
        if (iface == kNvme) {
            std::string f;
            if (st.SGLSupportedType & 2)
                f = "PRP";
            if (st.SGLSupportedType & 4)
                f += f.empty() ? "SGL" : ", SGL";
            prop["Supported Data Format"] = text(f);
        } else if (st.SGLSupportedType == 1) {
            prop["Supported Data Format"] = text("None");
        }
    }
    if (pst.deviceRPM && st.deviceRPM != 1 && st.mediaType == QK8_PD_MEDIA_TYPE_ROTATIONAL) {
        if (st.deviceRPM == 0)
            prop["Hard Disk Drive RPM"] = text("Unknown");
        else
            prop["Hard Disk Drive RPM"] = number(st.deviceRPM);
    }
    if ((wear = on(&CtrlDataManager::isSSDWearGaugeSupported)) && pst.mediaType &&
        st.mediaType == QK8_PD_MEDIA_TYPE_FLASH) {
        DEBUG_LOG(3, "PdDataQki::PdInfoDetail - ssdPOH:%d, ssdPercentUsed:%d", dy.ssdPowerOnHours, dy.ssdPercentUsed);
        U32 percentLeft = 100, used = dy.ssdPercentUsed;
        if (pdy.ssdPercentUsed) {
            if (used == 255) {
                prop["Estimated Life Remaining in Percent"] = text("N/A");
            } else if (used <= 100) {
                percentLeft = 100 - used;
                prop["Estimated Life Remaining in Percent"] = number(percentLeft);
            } else {
                prop["Estimated Life Remaining in Percent"] = text("0");
            }
        }
        if (pdy.ssdPowerOnHours) {
            U32 poh = dy.ssdPowerOnHours;
            if (poh == 0xFFFFFFFFu) {
                prop["Estimated Life Remaining in Days"] = text("N/A");
            } else {
                U32 days = 7300;
                if (poh != 0 && percentLeft != 100 && used != 0) {
                    days = (poh * 100u / used - poh) / 24u;
                    DEBUG_LOG(3, "PdDataQki::PdInfoDetail - percentLeft:%d, remainingDays:%d", percentLeft, days);
                }
                prop["Estimated Life Remaining in Days"] = number(std::min<U32>(days, 7300));
            }
        }
    }
    if (pdBit("status.isReadyForFWUpdate"))
        prop["Drive Ready for Firmware Update"] = text(yesNo(dBit("status.isReadyForFWUpdate")));
    if (pdBit("status.isFormatCorrupt"))
        prop["Drive media format is corrupt"] = text(yesNo(dBit("status.isFormatCorrupt")));
    if (osDriveName) {
        char os[100] = {};
        U32 ns = 0;
        VolumeDataManager* vm = VolumeDataManager::getInstance(controllerPtr_);
        if (vm && vm->getOSDriveName(devID, os, ns) == 0 && os[0])
            prop["OS Drive Name"] = text(os);
    }
    DriveDataManager* ddm = DriveDataManager::getInstance(controllerPtr_);
    U32 box = 0;
    if (oem == kKleOem && ddm && ddm->getEnclBoxNumber(enclId, &box) == 0)
        prop["Box"] = number(box);
    char altPaths[256] = {};
    U16 ports = 0;
    if (getAtlpathDriveId(altPaths, ports) != 0)
        ports = 0;
    // Only the paths the reply placed: a count announced beyond them points past the record.
    Qk8Walk<const QK8_PD_PATH_INFO> paths(qkPdPathInfoArray_);
    U16 pathCount = paths.count();
    auto pathAt = [&](U16 i) { return paths.at(i); };
    prop["Device port count"] = number(ports);
    if (psBit("capabilities.pdAuCtrlFuncAssociation"))
        prop["AU Ctrl Func Association"] = text(yesNo(sBit("capabilities.pdAuCtrlFuncAssociation")));
    if (pst.minFWDownloadChunkSizeInKB) {
        snprintf(name, sizeof name, "%d", st.minFWDownloadChunkSizeInKB);
        prop["Supported Minimum Firmware Download Chunk Size(KB)"] =
            text(st.minFWDownloadChunkSizeInKB ? name : "No Limit");
    }
    if (pdy.unusableReason) {
        bool init = dBit("unusableReason.initFail"), unsup = dBit("unusableReason.unsupported");
        prop["Unusable Reason"] = text(init && unsup ? "Init Failed, Unsupported"
                                       : init        ? "Init Failed"
                                       : unsup       ? "Unsupported"
                                                     : "Unknown");
    }

    // --- Third group: paths, connectors, spare, LU/NS, compliance, inquiry bytes ---
    DEBUG_LOG(3, "PdDataQi::PdInfoDetail - pathInfoCount:%d", pathCount);
    json::Array portObj;
    // Connector names of the drive's ports, each once; the field holds 100 bytes.
    std::string portName;
    for (U16 i = 0; i < pathCount; ++i) {
        const QK8_PD_PATH_INFO* p = pathAt(i);
        if (!fieldOf(p, kQk8PdPathInfoFieldTable, "isPathInfoValid"))
            continue;
        U32 primary = fieldOf(p, kQk8PdPathInfoFieldTable, "isPrimaryPath");
        json::Object path;
        snprintf(name, sizeof name, "0x%llx", static_cast<unsigned long long>(p->uid));
        if (iface == kSas || iface == kSata)
            path["SASAddress"] = text(name);
        else if (iface == kNvme)
            path["WWID"] = text(name);
        if (primary == 1)
            path["DevicePID"] = number(devID);
        else
            path["DevicePID"] = text("-");
        path["Path"] = text(primary == 1 ? "Primary" : primary == 2 ? "Non-Primary" : primary == 0 ? "N/A" : "");
        if (p->receptacleIndex == kNoReceptacle) {
            path["ConnectorIndex"] = text("-");
        } else {
            path["ConnectorIndex"] = number(p->receptacleIndex);
            bool found = false;
            char connName[20] = {};
            U8 location = 0, type = 0, connId = 0;
            int rc =
                ctrl ? ctrl->getReceptacleInfo(p->receptacleIndex, &found, connName, &location, &type, &connId) : -1;
            if (rc == 0 && found) {
                if (portName.empty())
                    portName = std::string(connName) + " ";
                else if (portName.find(connName) == std::string::npos)
                    portName += std::string("& ") + connName + " ";
            } else {
                DEBUG_LOG(4, "PdDataQki::PdInfoDetail getReceptacleInfo retCode: %d, receptacleFound:%d", rc, found);
            }
        }
        path["NegotiatedSpeed"] = text(pdSpeedText(p->deviceLinkSpeed));
        if (p->negotiatedWidth)
            path["NegotiatedLinkWidth"] = number(p->negotiatedWidth);
        else
            path["NegotiatedLinkWidth"] = text("Unknown");
        portObj.Insert(std::move(path));
    }
    if (oem == kKleOem && !portName.empty())
        prop["Port Number"] = text(portName.substr(0, kPortNameBytes - 1));
    prop["Path Information"] = std::move(portObj);

    // Every path with a connector, valid or not, lists it: once per path.
    json::Array receptacleArrObj;
    for (U16 i = 0; ctrl && i < pathCount; ++i) {
        const QK8_PD_PATH_INFO* p = pathAt(i);
        if (p->receptacleIndex == kNoReceptacle)
            continue;
        bool found = false;
        char connName[20] = {};
        U8 location = 0, type = 0, connId = 0;
        if (ctrl->getReceptacleInfo(p->receptacleIndex, &found, connName, &location, &type, &connId) != 0 || !found)
            continue;
        json::Object pdConnObj;
        pdConnObj["ConnId"] = number(connId);
        pdConnObj["Name"] = text(connName);
        pdConnObj["Location"] = text(pdConnectorLocationText(location));
        char outputBuf[256] = {};
        if (ddm)
            ddm->getConnectorTypeStr(type, outputBuf);
        pdConnObj["Type"] = text(outputBuf);
        receptacleArrObj.Insert(std::move(pdConnObj));
    }
    if (!receptacleArrObj.Empty())
        prop["Connector Information"] = std::move(receptacleArrObj);

    if (isGlobalHSP() || isDedicatedHSP()) {
        ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
        PdList* pds = cfg ? cfg->getPdList() : nullptr;
        for (U16 i = 0; pds && i < pds->getCount(); ++i) {
            U16 id = kNoId16;
            if (!pds->get(i) || pds->get(i)->getDeviceId(&id) != 0 || id != devID)
                continue;
            json::Object hsp;
            if (pds->get(i)->getSpareInfo(hsp) == 0 && !hsp.Empty()) {
                snprintf(name, sizeof name, "%s Information", Resource::getInstance()->STR_OBJ_HOTSPARE);
                prop[name] = std::move(hsp);
            }
            break;
        }
    }

    json::Array lunRows;
    getAllLunInfo(lunRows);
    U16 luns =
        qkPdAURefArray_ && pdy.auCount && dy.auCount ? qkPdAURefArray_->arrayHeader.availableNumberOfElements : 0;
    bool hostSecurity = false;
    U8 hostSecurityPopulated = 0;
    for (U16 i = 0; luns && qkPdAUInfoArray_ && qkPdAUInfoPopulatedArray_ && i < luns; ++i) {
        auto at = [](const void* array, U16 k) {
            const auto* h = static_cast<const QK8_ARRAY_HEADER*>(array);
            return static_cast<const U8*>(array) + sizeof(QK8_ARRAY_HEADER) +
                   static_cast<size_t>(k) * h->sizeOfEachElementInBytes;
        };
        if (i >= qkPdAUInfoArray_->arrayHeader.availableNumberOfElements ||
            i >= qkPdAUInfoPopulatedArray_->arrayHeader.availableNumberOfElements)
            break;
        const auto* ref = reinterpret_cast<const QK8_PD_AU_REF*>(at(qkPdAURefArray_, i));
        const auto* info = reinterpret_cast<const QK8_PD_AU_INFO*>(at(qkPdAUInfoArray_, i));
        const auto* supp = reinterpret_cast<const QK8_PD_AU_INFO*>(at(qkPdAUInfoPopulatedArray_, i));
        U64 lunId = pdLunId(ref->lun);
        json::Object lp;
        auto aBit = [](const QK8_PD_AU_INFO* r, const char* f) { return fieldOf(r, kQk8PdAuInfoFieldTable, f) != 0; };
        if (supp->auUnusableReason && info->auUnusableReason)
            lp["Unusable Reason"] = text(pdAuUnusableText(info->auUnusableReason));
        if (supp->mediaErrCount)
            lp["Media Error Count"] = number(info->mediaErrCount);
        if (supp->otherErrCount)
            lp["Other Error Count"] = number(info->otherErrCount);
        if (supp->predFailCount)
            lp["Predictive Failure Count"] = number(info->predFailCount);
        if (supp->lastPredFailEventSeqNum)
            lp["Last Predictive Failure Event Sequence Number"] = number(info->lastPredFailEventSeqNum);
        if (supp->userDataBlockSize)
            lp["Logical Sector Size"] = text(sectorSize(info->userDataBlockSize, base));
        if (supp->userDataBlockSize && supp->emulatedBlockSizeRatio)
            lp["Physical Sector Size"] = text(
                sectorSize(static_cast<U32>(info->userDataBlockSize) << (info->emulatedBlockSizeRatio % 32), base));
        if (supp->rawSize)
            lp["Raw size"] = text(sizeWithSectors(info->rawSize, info->userDataBlockSize, base));
        if (supp->coercedSize)
            lp["Coerced size"] = text(sizeWithSectors(info->coercedSize, info->userDataBlockSize, base));
        if (supp->copyBackPartnerId && info->copyBackPartnerId != kNoId16)
            lp["Replace Drive Partner ID"] = number(info->copyBackPartnerId);
        bool fwManagedSupp = aBit(supp, "security.fwManaged");
        if (fwManagedSupp)
            lp["FW managed drive security"] = text(yesNo(aBit(info, "security.fwManaged")));
        bool showSecurity = true;
        if (fwManagedSupp && ctrl &&
            ctrl->isHostSecurityOnAdvHostPDEnabled(&hostSecurity, &hostSecurityPopulated) == 0 &&
            fwState == QK8_PD_STATE_ADV_HOST && !aBit(info, "security.fwManaged") && hostSecurityPopulated &&
            hostSecurity)
            showSecurity = false;
        DEBUG_LOG(3, "PdDataQi::PdInfoDetail - displaySecurityProps=%d fwmanaged=%d", showSecurity,
                  aBit(info, "security.fwManaged"));
        if (showSecurity && aBit(supp, "security.securityEnabled"))
            lp["Secured"] = text(yesNo(aBit(info, "security.securityEnabled")));
        if (showSecurity && aBit(supp, "security.locked")) {
            bool locked = aBit(info, "security.locked");
            bool band = aBit(supp, "security.databandNotLocked") && aBit(info, "security.databandNotLocked");
            lp["Locked"] = text(locked && band ? "No(Needs Security Key)" : locked ? "Yes" : "No");
        }
        if (aBit(supp, "properties.piFormatted"))
            lp["PI Formatted"] = text(yesNo(aBit(info, "properties.piFormatted")));
        if (fieldOf(supp, kQk8PdAuInfoFieldTable, "properties.piType")) {
            U32 pi = fieldOf(info, kQk8PdAuInfoFieldTable, "properties.piType");
            if (pi)
                lp["PI type"] = number(pi);
            else
                lp["PI type"] = text("No PI");
        }
        if (supp->userDataBlockSize) {
            lp["Number of bytes of user data in LBA"] = text(sectorSize(info->userDataBlockSize, base));
            bool wce = false;
            if ((wce = on(&CtrlDataManager::isWCESupported))) {
                if (aBit(supp, "properties.WCE"))
                    lp["Current Write Cache"] = text(aBit(info, "properties.WCE") ? "On" : "Off");
                if (aBit(supp, "properties.wceUnchanged"))
                    lp["Default Write Cache"] = text(aBit(info, "properties.wceUnchanged") ? "On" : "Off");
                if (aBit(supp, "capabilities.wceChangeable"))
                    lp["Write Cache Changeable"] = text(yesNo(aBit(info, "capabilities.wceChangeable")));
            }
        }
        if (ctrl && ctrl->isMultiFunctionSupported() &&
            (fwState == QK8_PD_STATE_ADV_HOST || fwState == QK8_PD_STATE_HOST)) {
            // A complete assignment list of the firmware decides; the unit's own record
            // only stands in when there is none.
            const QK8_PD_AU_INFO_CTRL_FUNC_ARRAY* funcs = qkPdAUFuncInfoArray_;
            if (funcs && ak8HeaderStatus(funcs->arrayHeader.info) == AK8_API_BUFFER_STATUS_SUCCESS) {
                Qk8Walk<const QK8_PD_AU_INFO_CTRL_FUNC> assigned(funcs);
                DEBUG_LOG(3, "PdDataQki::PdInfoDetail - Count:%d", assigned.count());
                for (U16 k = 0; k < assigned.count(); ++k) {
                    const QK8_PD_AU_INFO_CTRL_FUNC* a = assigned.at(k);
                    if (a->pdAuRef.lun != ref->lun)
                        continue;
                    if (a->ctrlFuncId == 255)
                        lp["Mapped Function ID"] = text("-");
                    else
                        lp["Mapped Function ID"] = number(a->ctrlFuncId);
                    if (a->hostns)
                        lp["Host Namespace"] = number(a->hostns);
                    break;
                }
            } else {
                if (supp->ctrlFuncId && info->ctrlFuncId != 255)
                    lp["Mapped Function ID"] = number(info->ctrlFuncId);
                else
                    lp["Mapped Function ID"] = text("-");
                if (supp->hostns && info->hostns)
                    lp["Host Namespace"] = number(info->hostns);
            }
        }
        if (osDriveName) {
            char os[100] = {};
            U32 ns = 0;
            VolumeDataManager* vm = VolumeDataManager::getInstance(controllerPtr_);
            if (vm && vm->getLunOSDriveName(devID, os, ns, ref->lun) == 0 && os[0])
                lp["OS Drive Name"] = text(os);
        }
        std::string id = pdLuNsIdText(ref->ns, lunId);
        if (textWriter)
            snprintf(name, sizeof name, "LU/NS %s Properties for Drive /%s/e%d/s%d ", id.c_str(), ctrlText, enclId,
                     slot);
        else
            snprintf(name, sizeof name, "LU/NS %s Properties", id.c_str());
        prop[name] = std::move(lp);
    }

    const QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS* fips = qkPdFipsComp_;
    if (ctrl && ctrl->isFIPSComplianceDescriptorSupported() && fips && fips->complianceDescriptorType == 1) {
        json::Object f;
        f[kPdComplianceKeys[0]] = text("FIPS 140");
        snprintf(name, sizeof name, "0x%08X", fips->complianceDescriptorLengthInBytes);
        f[kPdComplianceKeys[1]] = text(name);
        snprintf(name, sizeof name, "%c", fips->overallSecurityLevel);
        f[kPdComplianceKeys[2]] = text(name);
        f[kPdComplianceKeys[3]] = text(fips->relatedStandard == '2'   ? "FIPS 140-2"
                                       : fips->relatedStandard == '3' ? "FIPS 140-3"
                                                                      : "None");
        auto utf = [](const U8* bytes, U32 max) {
            std::string out(max + 1, '\0');
            handleUT8CharArray(reinterpret_cast<const char*>(bytes), max, out.data(), 0);
            return std::string(out.c_str());
        };
        f[kPdComplianceKeys[4]] = text(utf(fips->complianceDescriptorModuleName, 256));
        f[kPdComplianceKeys[5]] = text(utf(fips->complianceDescriptorHWVersion, 128));
        f[kPdComplianceKeys[6]] = text(utf(fips->complianceDescriptorVersion, 128));
        prop["Security Compliance Information"] = std::move(f);
    }

    const U8* raw = ident ? ident : scsi;
    U32 rawLen = ident ? idLen : scsiLen;
    if (raw) {
        std::string hex;
        for (U32 i = 0; i < std::min(rawLen, kInquiryBytesShown); ++i) {
            char b[4];
            snprintf(b, sizeof b, "%02x ", raw[i]);
            hex += b;
        }
        prop["Inquiry Data"] = json::TrivialType_T<std::string>(hex, json::TrivialType_T<std::string>::HexDump);
    }

    if (!lunRows.Empty()) {
        if (textWriter)
            snprintf(name, sizeof name, "LU/NS Information for Drive /%s/e%d/s%d ", ctrlText, enclId, slot);
        else
            snprintf(name, sizeof name, "LU/NS Information");
        PdDataDetail[name] = std::move(lunRows);
    }
    PdDataDetail["Legacy Message"] = text(getLegends());
    if (textWriter)
        snprintf(name, sizeof name, "Drive /%s/e%d/s%d - Detailed Information", ctrlText, enclId, slot);
    else
        snprintf(name, sizeof name, "Drive Detailed Information");
    PdDataDetail[name] = std::move(prop);
    return 0;
}
