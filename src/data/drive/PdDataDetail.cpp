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
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/StringUtils.h"
#include "data/PdOutputTexts.h"
#include "data/Qk8Fields.h"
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

// Builds the detailed JSON view of one drive from its firmware records, raw inquiry or identify
// bytes and controller capability checks. PdInfoDetail loads the data, gathers what is shared into
// one Detail and passes it, with one output object, through nine group methods in a fixed order.
// That order carries data as well as layout, because some groups leave results in Detail that
// later code reads. Firmware records come as a pair, the values and a "populated" twin of the same
// layout whose non-zero fields mark what was reported.
constexpr U8 kSas = QK8_PD_INTERFACE_TYPE_SAS, kSata = QK8_PD_INTERFACE_TYPE_SATA, kNvme = QK8_PD_INTERFACE_TYPE_NVME;
constexpr U8 kTextWriter = 2;
constexpr U8 kKleOem = 3;
// A shield completion time above this is taken as a calendar time in milliseconds, and anything
// from 1 up to it as milliseconds since boot.
constexpr U64 kBootTimeLimitMs = 946079999999ull;
// Receptacle index of a path without a connector; such a path is never looked up on the
// controller.
constexpr U8 kNoReceptacle = 255;
// The dump takes three characters a byte, so 128 bytes give at most 384 characters.
constexpr U32 kInquiryBytesShown = 128;
// Counts a terminating byte, so the shown port name is cut to 99 characters.
constexpr size_t kPortNameBytes = 100;

// As a consteval function this looks the name up while compiling, so no table search is left for
// run time. The name has to be spelled as in the field table.
consteval QK8_FIELD staticField(std::string_view name)
{
    return qk8TableField(kQk8PdStaticInfoFieldTable, name);
}
consteval QK8_FIELD dynamicField(std::string_view name)
{
    return qk8TableField(kQk8PdDynamicInfoFieldTable, name);
}
consteval QK8_FIELD auField(std::string_view name)
{
    return qk8TableField(kQk8PdAuInfoFieldTable, name);
}

// A key shown as "Yes" or "No" from a bit field, when the record's twin reports it.
struct FlagRow {
    const char* key;
    // Applied unchanged to the value record and to its twin, which is why both must have the same
    // layout.
    QK8_FIELD field;
};
// A VD-level capability: its key names the RAID level.
struct LevelRow {
    // Fills the first %s of the format given to levelRows, as in "Unmap Capable for RAID 0 ...".
    const char* level;
    QK8_FIELD field;
};

// Rows of one table come out together and in this order, so the tables are split wherever another
// key or a controller check comes between them. Tables built with dynamicField belong to
// dynamicRows and those built with staticField to staticRows; mixing them would read the wrong
// record.
constexpr FlagRow kSpareRows[] = {
    {"Commissioned Spare", dynamicField("properties.commissionedSpare")},
    {"Emergency Spare", dynamicField("properties.emergencySpare")},
};
constexpr FlagRow kIseRows[] = {{"ISE Capable", staticField("capabilities.ISE")}};
constexpr LevelRow kUnmapLevels[] = {
    {"Single Drive RAID 0", staticField("capabilities.unmapCapableForSingleDriveR0LDs")},
    {"RAID 0", staticField("capabilities.unmapCapableForR0LDs")},
    {"RAID 1", staticField("capabilities.unmapCapableForR1LDs")},
    {"RAID 5/6", staticField("capabilities.unmapCapableForR5R6LDs")},
};
constexpr FlagRow kUnmapRows[] = {{"Unmap Capable", staticField("capabilities.unmapCapable")}};
constexpr LevelRow kWsUnmapLevels[] = {
    {"Single Drive RAID 0", staticField("capabilities.wsUnmapCapableForSingleDriveR0LDs")},
    {"RAID 0", staticField("capabilities.wsUnmapCapableForR0LDs")},
    {"RAID 1", staticField("capabilities.wsUnmapCapableForR1LDs")},
    {"RAID 5/6", staticField("capabilities.wsUnmapCapableForR5R6LDs")},
};
constexpr FlagRow kWsUnmapRows[] = {
    {"Writesame Unmap Capable", staticField("capabilities.wsUnmapCapable")},
    {"T10 Rebuild Assist", staticField("capabilities.T10RebuildAssist")},
};
constexpr FlagRow kT10PowerRows[] = {{"T10 Power Mode", staticField("capabilities.T10PowerMode")}};
constexpr FlagRow kEkmRows[] = {{"Needs EKM Attention", dynamicField("security.needsEKM")}};
constexpr FlagRow kSecurityRows[] = {
    {"Secured By EKM", dynamicField("security.securedByEKM")},
    {"Makers Authority Enabled", dynamicField("security.makersAuthority")},
    {"Drive Firmware download Locked", dynamicField("security.fwDownloadLocked")},
    {"Drive Authority Locked out", dynamicField("security.authLockedOut")},
};
constexpr FlagRow kPortRows[] = {
    {"Wide Port Capable", dynamicField("capabilities.widePort")},
    {"ATA Security Enabled", dynamicField("ATASecurity.securityEnabled")},
};
constexpr FlagRow kStatusRows[] = {
    {"Drive Ready for Firmware Update", dynamicField("status.isReadyForFWUpdate")},
    {"Drive media format is corrupt", dynamicField("status.isFormatCorrupt")},
};
constexpr FlagRow kFunctionRows[] = {{"AU Ctrl Func Association", staticField("capabilities.pdAuCtrlFuncAssociation")}};
// Describes a logical unit's record, not the drive's, so it goes straight to flagRows with that
// unit's record and twin.
constexpr FlagRow kPiRows[] = {{"PI Formatted", auField("properties.piFormatted")}};

// Read together with the next field to give three answers: not capable, capable, or capable but
// unsupported.
constexpr QK8_FIELD kSed = staticField("capabilities.sed");
constexpr QK8_FIELD kSedSupported = staticField("capabilities.sedSupported");
constexpr QK8_FIELD kInitFail = dynamicField("unusableReason.initFail");
constexpr QK8_FIELD kUnsupported = dynamicField("unusableReason.unsupported");
constexpr QK8_FIELD kPathValid = qk8TableField(kQk8PdPathInfoFieldTable, "isPathInfoValid");
// Holds more than yes or no (0, 1 and 2 are told apart), so it is read with qk8GetField and not
// with bit.
constexpr QK8_FIELD kPrimaryPath = qk8TableField(kQk8PdPathInfoFieldTable, "isPrimaryPath");
constexpr QK8_FIELD kFwManaged = auField("security.fwManaged");
constexpr QK8_FIELD kSecurityEnabled = auField("security.securityEnabled");
constexpr QK8_FIELD kLocked = auField("security.locked");
// Changes the "Locked" answer of a unit whose locked bit is set; it has no key of its own.
constexpr QK8_FIELD kDatabandNotLocked = auField("security.databandNotLocked");
constexpr QK8_FIELD kPiType = auField("properties.piType");
constexpr QK8_FIELD kWce = auField("properties.WCE");
constexpr QK8_FIELD kWceUnchanged = auField("properties.wceUnchanged");
constexpr QK8_FIELD kWceChangeable = auField("capabilities.wceChangeable");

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

// Any non-zero value counts as set, so fields with more than two meanings must not be read through
// this.
bool bit(const void* record, const QK8_FIELD& f)
{
    return qk8GetField(record, f) != 0;
}

// A reported zero gives "No", while an unreported field gives no key at all. Passing the records
// in the wrong order would turn unreported fields into answers.
void flagRows(json::Object& to, std::span<const FlagRow> rows, const void* value, const void* twin)
{
    for (const FlagRow& r : rows)
        if (bit(twin, r.field))
            to[r.key] = text(yesNo(bit(value, r.field)));
}

// Each printable byte as it is, every other one a blank: exactly n characters.
std::string filtered(const U8* bytes, size_t n)
{
    std::string out(n, ' ');
    // The bytes are unsigned, so isprint never gets a negative value, for which its behaviour is
    // undefined. Zero bytes become blanks too, so the result never ends early when used as a C
    // string.
    for (size_t i = 0; i < n; ++i)
        if (isprint(bytes[i]))
            out[i] = static_cast<char>(bytes[i]);
    return out;
}

// Takes the size in KiB, not in bytes; callers convert first.
std::string sizeText(U64 kib, U8 base)
{
    char buf[64] = {};
    ConvertSizetoUnits(kib, buf, base);
    return buf;
}

// 512 has its own text because 512 / 1024 is 0 in whole numbers. 4096 bytes reach sizeText as 4.
std::string sectorSize(U32 bytes, U8 base)
{
    return bytes == 512 ? std::string("512B") : sizeText(bytes / 1024, base);
}

std::string sizeWithSectors(U64 blocks, U16 blockSize, U8 base)
{
    // Two 512-byte blocks make one KiB, and larger blocks count as whole KiB each. For 0x1000
    // blocks of 512 bytes this is 2048 KiB, for the same count of 4096-byte blocks 16384 KiB; both
    // end in " [0x1000 Sectors]".
    U64 kib = blockSize == 512 ? blocks / 2 : blocks * (blockSize / 1024);
    char sectors[48];
    snprintf(sectors, sizeof sectors, " [0x%llx Sectors]", static_cast<unsigned long long>(blocks));
    return sizeText(kib, base) + sectors;
}

}  // namespace

// What every group of the detailed view reads, worked out once per view.
struct PdDataQki::Detail {
    // May be null. The group methods test it, or go through on(), before each use.
    CtrlDataManager* ctrl = nullptr;
    // Set in detailWear and read again in detailPaths, so it is null until the wear group has run.
    DriveDataManager* ddm = nullptr;
    U8 oem = 0;
    // Both stay false unless their query sets them; the second counts only when the first is true.
    bool reproAllowed = false, psidSupported = false;
    U8 base = 1;
    U16 enclId = kNoId16, devID = kNoId16, slot = 0, fwState = 0;
    U8 iface = 0;
    // An empty string stands in for a null controller id, so the %s in the key names always has
    // text to print.
    const char* ctrlText = "";
    // When set, key names carry the drive's address and the list row is wrapped in an array.
    bool textWriter = false;
    bool osDriveName = false;
    // This and ident point at raw payload bytes and may be null. Each read must first compare
    // scsiLen or idLen with the last offset it needs.
    const U8* scsi = nullptr;
    const U8* ident = nullptr;
    U32 scsiLen = 0, idLen = 0;
    // Value record and, in pst, its twin; dy and pdy below are the same pair for the dynamic data.
    // All four are borrowed from the object's members, and Detail frees none of them.
    const QK8_PD_STATIC_INFO* st = nullptr;
    const QK8_PD_STATIC_INFO* pst = nullptr;
    const QK8_PD_DYNAMIC_INFO* dy = nullptr;
    const QK8_PD_DYNAMIC_INFO* pdy = nullptr;
    // Worked out in detailIdentity and used by detailPosition for the diagnostics time.
    bool shield = false;
    // Filled by detailUnits, then moved into the top-level output by PdInfoDetail, not into the
    // detailed object.
    json::Array lunRows;

    // A controller check counts when it succeeds and sets its flag.
    bool on(int (CtrlDataManager::*check)(bool*)) const
    {
        // Starts false, so a check that succeeds without writing the flag counts as no.
        bool flag = false;
        return ctrl && (ctrl->*check)(&flag) == 0 && flag;
    }
    void staticRows(json::Object& to, std::span<const FlagRow> rows) const { flagRows(to, rows, st, pst); }
    void dynamicRows(json::Object& to, std::span<const FlagRow> rows) const { flagRows(to, rows, dy, pdy); }
};

// Returns the load status if the drive's records can't be read, and then PdDataDetail has not been
// touched. After that point the result is 0, whatever single queries do; a failed one costs just
// its own keys.
int PdDataQki::PdInfoDetail(json::Object& PdDataDetail, char* ctrlID, bool osDriveName)
{
    DEBUG_LOG(3, "PdDataQki::PdInfoDetail - Entering");
    Detail d;
    d.ctrl = CtrlDataManager::getInstance(controllerPtr_);
    CtrlDataManager* ctrl = d.ctrl;
    // Any other kind of controller id gives OEM 0, which leaves out the keys tied to kKleOem.
    auto* tid = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    d.oem = tid ? tid->getCtrlOEM() : 0;
    isReprovisionAllowed(&d.reproAllowed);
    if (ctrl)
        ctrl->isDriveReprovisionWithPSIDSupported(&d.psidSupported);
    // Must succeed before the record pointers are copied into d further down, because the group
    // methods dereference them without a null test.
    int status = getQkPdInfo(true, true, false);
    if (status != 0) {
        DEBUG_LOG(4, "PdDataQki::PdInfoDetail - Getting PD Info failed:%d", status);
        return status;
    }
    if (ctrl)
        ctrl->getSupportedSizeBaseUnits(&d.base);
    U8 devType = 0, medium = 0;
    // Return codes are not looked at here: where a query leaves its output alone, the start value
    // in Detail stands, such as kNoId16 for the ids.
    getEnclDeviceId(&d.enclId);
    getDeviceId(&d.devID);
    getSlotNumber(&d.slot);
    getFwState(&d.fwState);
    getDeviceInterface(&d.iface);
    getDeviceType(&devType);
    getPhyDeviceType(&medium);
    d.ctrlText = ctrlID ? ctrlID : "";
    d.textWriter = json::WriterFactory::getWriterType() == kTextWriter;
    d.osDriveName = osDriveName;
    char name[256];

    json::Object row;
    PdInfo(row);
    // The text writer gets an array holding the one row under a key with the drive's address;
    // other writers get the row object itself under a fixed key.
    if (d.textWriter) {
        json::Array rowArray;
        rowArray.Insert(std::move(row));
        snprintf(name, sizeof name, "Drive /%s/e%d/s%d", d.ctrlText, d.enclId, d.slot);
        PdDataDetail[name] = std::move(rowArray);
    } else {
        PdDataDetail["Drive Information"] = std::move(row);
    }
    U32 vpdLen = 0;
    d.scsi = genericPayload(driveScsiInquiryDataArray_, driveScsiInquiryData_, &d.scsiLen);
    d.ident = genericPayload(driveInquiryDataArray_, driveInquiryData_, &d.idLen);
    // Called for the length alone, which goes to the log; the WWN is fetched separately in
    // detailIdentity.
    genericPayload(drivePage83DataArray_, drivePage83Data_, &vpdLen);
    DEBUG_LOG(4, "PdDataQki::PdInfoDetail - inquiry lengths %u %u %u", d.scsiLen, d.idLen, vpdLen);
    d.st = qkPdStaticInfoPtr_;
    d.pst = qkPdStaticInfoPopulatedPtr_;
    d.dy = qkPdDynamicInfoPtr_;
    d.pdy = qkPdDynamicInfoPopulatedPtr_;

    // The groups in output order: identity and geometry; position, capabilities,
    // security and wear; paths, connectors, spare, LU/NS, compliance and inquiry bytes.
    json::Object prop;
    // Besides the output order, three hand-overs fix this sequence: detailIdentity sets shield for
    // detailPosition, detailWear sets ddm for detailPaths, and detailUnits fills lunRows for the
    // table placed below. Moving a call across its partner would silently drop or empty keys.
    detailIdentity(d, prop);
    detailPosition(d, prop);
    detailErase(d, prop);
    detailCapabilities(d, prop);
    detailWear(d, prop);
    detailPaths(d, prop);
    detailSpare(d, prop);
    detailUnits(d, prop);
    detailCompliance(d, prop);

    // The LU/NS table goes in ahead of the legend and the detailed object, and an empty table gets
    // no key. The trailing blank in the text form belongs to the key.
    if (!d.lunRows.Empty()) {
        if (d.textWriter)
            snprintf(name, sizeof name, "LU/NS Information for Drive /%s/e%d/s%d ", d.ctrlText, d.enclId, d.slot);
        else
            snprintf(name, sizeof name, "LU/NS Information");
        PdDataDetail[name] = std::move(d.lunRows);
    }
    PdDataDetail["Legacy Message"] = text(getLegends());
    if (d.textWriter)
        snprintf(name, sizeof name, "Drive /%s/e%d/s%d - Detailed Information", d.ctrlText, d.enclId, d.slot);
    else
        snprintf(name, sizeof name, "Drive Detailed Information");
    PdDataDetail[name] = std::move(prop);
    return 0;
}

// Picks each identity text from the best source for the interface: VPD pages and inquiry data for
// SAS, the ATA revision data for SATA, the identify data for NVMe. Each byte range is read only
// after the payload length covers its end. All four records must be present, as they are
// dereferenced at once.
void PdDataQki::detailIdentity(Detail& d, json::Object& prop)
{
    const QK8_PD_STATIC_INFO& st = *d.st;
    const QK8_PD_STATIC_INFO& pst = *d.pst;
    const QK8_PD_DYNAMIC_INFO& dy = *d.dy;
    const QK8_PD_DYNAMIC_INFO& pdy = *d.pdy;
    const U8 iface = d.iface;
    const U8* scsi = d.scsi;
    const U8* ident = d.ident;
    const U32 scsiLen = d.scsiLen, idLen = d.idLen;
    bool temp = false;
    // The assignment inside the condition is intended and has to stay the first operand:
    // detailPosition needs shield even when no counter is reported.
    if ((d.shield = d.on(&CtrlDataManager::isShieldStateSupported)) && pdy.shieldCounter)
        prop["Shield Counter"] = number(dy.shieldCounter);
    // A reading of 255 is treated as no temperature and gives no key.
    if ((temp = d.on(&CtrlDataManager::isDriveTemperatureSupported)) && pdy.temperature &&
        static_cast<U16>(dy.temperature) != 0x00FF)
        prop["Temperature(C)"] = number(dy.temperature);
    if (pst.scsiDevType && st.scsiDevType == 0x14)
        prop["Recording Technology"] = text("SMR");
    // Holds 68 bytes in three fixed fields: serial number at 0 (20 bytes), model at 20 (40 bytes)
    // and firmware at 60 (8 bytes). It is read only where satRev is true.
    U8 rev[68] = {};
    bool satRev = iface == kSata && ident && getSATAPDRevision(rev) == 0;
    // A supported page 0x80 decides this chain by itself: if reading it fails or gives an empty
    // text, the SATA revision data below is not tried and the key is left out.
    if (iface != kNvme && isDrivePageSupported(0x80)) {
        char serial[256] = {};
        if (getVPDPage80(serial) == 0 && serial[0])
            prop["Serial Number"] = text(trim(serial));
    } else if (iface == kNvme && ident && idLen >= 24) {
        // In NVMe identify controller data the serial number takes bytes 4 to 23, hence the test
        // for 24 bytes. Model (24 to 63) and firmware (64 to 71) are checked the same way further
        // down.
        prop["Serial Number"] = text(filtered(ident + 4, 20));
    } else if (satRev) {
        // Skips the padding in front but never leaves the 20-byte field. With six leading blanks
        // 14 characters remain; a field of blanks alone gives an empty text.
        const U8* p = rev;
        while (p < rev + 20 && isspace(*p))
            ++p;
        prop["Serial Number"] = text(filtered(p, static_cast<size_t>(rev + 20 - p)));
    }
    if (scsi && scsiLen >= 16) {
        // The inquiry vendor field is eight bytes without a terminator, so the ninth, zeroed byte
        // ends the string.
        char vendor[9] = {};
        memcpy(vendor, scsi + 8, 8);
        prop["Vendor"] = text(vendor);
    }
    // The inquiry product field has 16 bytes. SAS uses it directly; SATA and NVMe fall back to it
    // when their own 40-byte model is not available.
    std::string inqModel = scsi && scsiLen >= 32 ? filtered(scsi + 16, 16) : std::string();
    if (iface == kSas && scsi && scsiLen >= 32) {
        prop["Model"] = text(inqModel);
    } else if (iface == kSata && satRev) {
        std::string m = filtered(rev + 20, 40);
        size_t end = m.find_last_not_of(' ');
        // Cuts the trailing blanks, but a model of blanks alone keeps one of them, so the text is
        // never empty.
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
        // The return code is not needed: the buffer starts zeroed, so a call that writes nothing
        // leaves the first byte 0 and the key reads "NA".
        getWWN(wwn);
        prop["WWN"] = text(wwn[0] ? reinterpret_cast<const char*>(wwn) : "NA");
    }
    // Stays empty for SAS, which the branch below serves with its extra release number. SATA and
    // NVMe prefer their own 8-byte revision to the 4 bytes of the inquiry data.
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
        // The release number is asked for only if the drive lists page 0xC0, and at most its first
        // eight characters are shown.
        if (isDrivePageSupported(0xC0) && getFirmwareReleaseNumber(release) == 0 && release[0])
            prop["Firmware Release Number"] =
                text(filtered(reinterpret_cast<const U8*>(release), std::min<size_t>(8, strlen(release))));
    } else if (!firmware.empty()) {
        prop["Firmware Revision Level"] = text(firmware);
    }
    if (pdInfoSize_ && pdInfoSize_->userDataBlockSizePopulated) {
        U32 logical = pdInfoSize_->userDataBlockSize;
        prop["Logical Sector Size"] = text(sectorSize(logical, d.base));
        // emulatedBlockSize is an exponent, not a size: 512 shifted left by 3 gives 4096 bytes.
        // The remainder keeps the shift below the 32 bits of the value, since a larger shift is
        // undefined.
        prop["Physical Sector Size"] = text(sectorSize(logical << (pdInfoSize_->emulatedBlockSize % 32), d.base));
        if (pdInfoSize_->rawSizePopulated)
            prop["Raw size"] = text(sizeWithSectors(pdInfoSize_->rawSize, pdInfoSize_->userDataBlockSize, d.base));
        if (pdInfoSize_->coercedSizePopulated)
            prop["Coerced size"] =
                text(sizeWithSectors(pdInfoSize_->coercedSize, pdInfoSize_->userDataBlockSize, d.base));
    }
    if (pst.deviceMaxSpeed)
        prop["Capable Speed"] = text(pdSpeedText(st.deviceMaxSpeed));
    // A width of 4 gives "x4", and 0 gives "Unknown".
    auto width = [](U8 w) {
        char b[16];
        snprintf(b, sizeof b, "x%d", w);
        return w ? std::string(b) : std::string("Unknown");
    };
    if (pdy.maxWidth)
        prop["Capable Link Width"] = text(width(dy.maxWidth));
    if (pdy.negotiatedWidth)
        prop["Negotiated Link Width"] = text(width(dy.negotiatedWidth));
}

// Needs shield from detailIdentity. A drive without a readable configuration position simply has
// no "Drive position" key.
void PdDataQki::detailPosition(Detail& d, json::Object& prop)
{
    const QK8_PD_STATIC_INFO& st = *d.st;
    const QK8_PD_STATIC_INFO& pst = *d.pst;
    const QK8_PD_DYNAMIC_INFO& dy = *d.dy;
    const QK8_PD_DYNAMIC_INFO& pdy = *d.pdy;
    char name[256];
    U8 group = 0, span = 0, arm = 0;
    bool spanRow = false;
    if (getPdConfigInfo(&group, &span, &arm, &spanRow) == 0) {
        snprintf(name, sizeof name, "%s:%d, Span:%d, Row:%d", Resource::getInstance()->STR_DRIVEGROUP_OBJ, group, span,
                 arm);
        prop["Drive position"] = text(name);
    }
    if (pst.ref.qkDevRef.seqNum)
        prop["Sequence Number"] = number(st.ref.qkDevRef.seqNum);
    d.dynamicRows(prop, kSpareRows);
    U64 ms = dy.shieldDiagCompletionTime;
    // Three cases follow: 0 gives "NA"; 1700000000000 lies above the limit and becomes local time
    // from 1700000000 seconds; 5000 lies below it and is shown as "0x1388" under the other key,
    // the one for milliseconds after boot.
    if (d.shield && pdy.shieldDiagCompletionTime) {
        DEBUG_LOG(3, "PdDataQi::PdInfoDetail - MilliSeconds:%lld", static_cast<long long>(ms));
        if (ms == 0) {
            prop["Successful Shield Diagnostics completed on(Localtime yyyy/mm/dd hh:mm:sec)"] = text("NA");
        } else if (ms > kBootTimeLimitMs) {
            time_t secs = static_cast<time_t>(ms / 1000);
            tm* t = d.ctrl ? d.ctrl->getDstAdjustedLocalTime(&secs) : nullptr;
            // name still holds older text when there is no time to print, so the value below tests
            // t again and shows "Unknown" instead.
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
    // Both bits must be reported, since the answer mixes them. Capable 1 with supported 0 reads
    // "Yes(Unsupported)"; capable 0 reads "No" whatever the other bit says.
    if (bit(&pst, kSed) && bit(&pst, kSedSupported))
        prop["SED Capable"] = text(!bit(&st, kSed) ? "No" : bit(&st, kSedSupported) ? "Yes" : "Yes(Unsupported)");
    d.staticRows(prop, kIseRows);
}

// Collects two comma-separated lists: every erase type with a known text, and the subset that runs
// uninterrupted. Neither key appears while its list is empty.
void PdDataQki::detailErase(Detail& d, json::Object& prop)
{
    std::string eraseTypes, aueTypes;
    auto append = [](std::string& to, const char* t) {
        // A text that would pass 199 characters is not added.
        std::string next = to.empty() ? t : to + ", " + t;
        // The separator counts too: a list of 190 characters still takes a text of 7, giving 199,
        // but not one of 8. A text that is skipped does not stop a later, shorter one from being
        // added.
        if (next.size() <= 199)
            to = next;
    };
    if (d.on(&CtrlDataManager::isDriveEraseSupported)) {
        QK8_SECURE_ERASE_INFO_ARRAY* erase = nullptr;
        if (getDriveSecureEraseInfo(&erase) == 0 && erase) {
            const U8* e = reinterpret_cast<const U8*>(erase) + sizeof(QK8_ARRAY_HEADER);
            // Steps by the element size the record states, not by the size of the struct here, so
            // elements with extra bytes at the end are still found. If the stated size is smaller
            // than the struct, the loop never starts, because reading an element would run into
            // the next one.
            U16 stride = erase->arrayHeader.sizeOfEachElementInBytes;
            for (U16 i = 0; stride >= sizeof(QK8_SECURE_ERASE_INFO) && i < erase->arrayHeader.availableNumberOfElements;
                 ++i) {
                const auto* info = reinterpret_cast<const QK8_SECURE_ERASE_INFO*>(e + static_cast<size_t>(i) * stride);
                const char* t = pdEraseTypeText(info->eraseType);
                // An erase type without a text is passed over and enters neither list.
                if (!t)
                    continue;
                append(eraseTypes, t);
                if (info->uninterruptedErase == 1)
                    append(aueTypes, t);
            }
        }
        // Reached after a failed query as well as a good one. The texts were copied into the
        // strings, so nothing points into the record any more.
        qk8FreeRecord(erase);
    }
    // Lies outside the erase check: reprovisioning is listed even where the controller reports no
    // drive erase support.
    if (d.reproAllowed) {
        append(eraseTypes, "Reprovision");
        if (d.psidSupported)
            append(eraseTypes, "Reprovision with PSID");
    }
    if (!eraseTypes.empty())
        prop["Supported Erase Types"] = text(eraseTypes);
    if (!aueTypes.empty())
        prop["Aue Supported Erase Types"] = text(aueTypes);
}

// Adds a capability in two steps: the twin says whether the drive reports it, and for some keys a
// controller check decides whether it is shown at all.
void PdDataQki::detailCapabilities(Detail& d, json::Object& prop)
{
    const QK8_PD_STATIC_INFO& st = *d.st;
    const QK8_PD_STATIC_INFO& pst = *d.pst;
    CtrlDataManager* ctrl = d.ctrl;
    char name[256];
    const char* vdWord = Resource::getInstance()->STR_VD_OBJ;
    U8 unmap = 0, wsUnmap = 0;
    // The controller has to answer without error and with a non-zero value. This gates just the
    // rows per RAID level; the general unmap keys follow regardless.
    bool unmapVd = ctrl && ctrl->isUnmapVDSupported(&unmap) == 0 && unmap;
    bool wsUnmapVd = ctrl && ctrl->isWSUnmapVDSupported(&wsUnmap) == 0 && wsUnmap;
    // The format must have exactly two %s, first for the level and then for the virtual drive
    // word, to which the formats add a plural "s".
    auto levelRows = [&](std::span<const LevelRow> rows, const char* format) {
        for (const LevelRow& l : rows) {
            if (bit(&pst, l.field)) {
                snprintf(name, sizeof name, format, l.level, vdWord);
                prop[name] = text(yesNo(bit(&st, l.field)));
            }
        }
    };
    if (unmapVd)
        levelRows(kUnmapLevels, "Unmap Capable for %s %ss");
    d.staticRows(prop, kUnmapRows);
    if (wsUnmapVd)
        levelRows(kWsUnmapLevels, "Writesame Unmap Capable for %s %ss");
    d.staticRows(prop, kWsUnmapRows);
    if (d.on(&CtrlDataManager::isT10PowerStateSupported))
        d.staticRows(prop, kT10PowerRows);
    if (d.on(&CtrlDataManager::isEKMSupported))
        d.dynamicRows(prop, kEkmRows);
    d.dynamicRows(prop, kSecurityRows);
    // Present for every drive. "No" needs the OEM record with its notCertified mark; without that
    // record the text is "Yes".
    prop["Certified"] = text(qkPdOemInfo_ && qkPdOemInfo_->notCertified ? "No" : "Yes");
    d.dynamicRows(prop, kPortRows);
    if (pst.SGLSupportedType) {
        if (d.iface == kNvme) {
            std::string f;
            // For NVMe the value is a bit mask: 2 gives "PRP", 4 gives "SGL" and 6 gives "PRP,
            // SGL". For other interfaces it is compared as a whole, and 1 is the one value that
            // gives a key.
            if (st.SGLSupportedType & 2)
                f = "PRP";
            if (st.SGLSupportedType & 4)
                f += f.empty() ? "SGL" : ", SGL";
            prop["Supported Data Format"] = text(f);
        } else if (st.SGLSupportedType == 1) {
            prop["Supported Data Format"] = text("None");
        }
    }
    // A speed of 1 gives no key, and 0 on a rotational drive gives "Unknown".
    if (pst.deviceRPM && st.deviceRPM != 1 && st.mediaType == QK8_PD_MEDIA_TYPE_ROTATIONAL) {
        if (st.deviceRPM == 0)
            prop["Hard Disk Drive RPM"] = text("Unknown");
        else
            prop["Hard Disk Drive RPM"] = number(st.deviceRPM);
    }
}

// Also fetches the drive manager into Detail for detailPaths, so it has to run before that group.
void PdDataQki::detailWear(Detail& d, json::Object& prop)
{
    const QK8_PD_STATIC_INFO& st = *d.st;
    const QK8_PD_STATIC_INFO& pst = *d.pst;
    const QK8_PD_DYNAMIC_INFO& dy = *d.dy;
    const QK8_PD_DYNAMIC_INFO& pdy = *d.pdy;
    char name[256];
    if (d.on(&CtrlDataManager::isSSDWearGaugeSupported) && pst.mediaType && st.mediaType == QK8_PD_MEDIA_TYPE_FLASH) {
        DEBUG_LOG(3, "PdDataQki::PdInfoDetail - ssdPOH:%d, ssdPercentUsed:%d", dy.ssdPowerOnHours, dy.ssdPercentUsed);
        // Starts at 100 and changes only when a reported usage of 0 to 100 is worked out below;
        // the days estimate reads it afterwards.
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
                    // Projects the total life from the hours used so far and takes those hours
                    // off. With 10 percent used after 2400 hours the total is 24000 hours, 21600
                    // are left, and that is 900 days. The test above keeps used from being 0 in
                    // the division.
                    days = (poh * 100u / used - poh) / 24u;
                    DEBUG_LOG(3, "PdDataQki::PdInfoDetail - percentLeft:%d, remainingDays:%d", percentLeft, days);
                }
                // 7300 days is both the answer when nothing can be projected yet and the upper
                // limit of a projection.
                prop["Estimated Life Remaining in Days"] = number(std::min<U32>(days, 7300));
            }
        }
    }
    d.dynamicRows(prop, kStatusRows);
    if (d.osDriveName) {
        char os[100] = {};
        U32 ns = 0;
        VolumeDataManager* vm = VolumeDataManager::getInstance(controllerPtr_);
        // The name counts only if the lookup succeeded and wrote at least one character.
        if (vm && vm->getOSDriveName(d.devID, os, ns) == 0 && os[0])
            prop["OS Drive Name"] = text(os);
    }
    d.ddm = DriveDataManager::getInstance(controllerPtr_);
    U32 box = 0;
    if (d.oem == kKleOem && d.ddm && d.ddm->getEnclBoxNumber(d.enclId, &box) == 0)
        prop["Box"] = number(box);
    char altPaths[256] = {};
    U16 ports = 0;
    // A failed lookup is shown as 0 ports, because this key is written for every drive; a count
    // left behind by the failed call is not used.
    if (getAtlpathDriveId(altPaths, ports) != 0)
        ports = 0;
    prop["Device port count"] = number(ports);
    d.staticRows(prop, kFunctionRows);
    if (pst.minFWDownloadChunkSizeInKB) {
        // 0 means there is no minimum. The number is formatted either way, and the choice between
        // it and "No Limit" is made on the next lines.
        snprintf(name, sizeof name, "%d", st.minFWDownloadChunkSizeInKB);
        prop["Supported Minimum Firmware Download Chunk Size(KB)"] =
            text(st.minFWDownloadChunkSizeInKB ? name : "No Limit");
    }
    // Once a reason is reported there is always a text; "Unknown" covers a report with neither of
    // the two bits set.
    if (pdy.unusableReason) {
        bool init = bit(&dy, kInitFail), unsup = bit(&dy, kUnsupported);
        prop["Unusable Reason"] = text(init && unsup ? "Init Failed, Unsupported"
                                       : init        ? "Init Failed"
                                       : unsup       ? "Unsupported"
                                                     : "Unknown");
    }
}

// Goes through the paths twice, first for the path table and the joined port name, then for the
// connector table. The two loops apply different conditions, so merging them would change which
// connectors are listed.
void PdDataQki::detailPaths(Detail& d, json::Object& prop)
{
    CtrlDataManager* ctrl = d.ctrl;
    const U8 iface = d.iface;
    char name[256];
    // Only the paths the reply placed: a count announced beyond them points past the record.
    Qk8Walk<const QK8_PD_PATH_INFO> paths(qkPdPathInfoArray_);
    U16 pathCount = paths.count();
    auto pathAt = [&](U16 i) { return paths.at(i); };
    DEBUG_LOG(3, "PdDataQi::PdInfoDetail - pathInfoCount:%d", pathCount);
    json::Array portObj;
    // Connector names of the drive's ports, each once; the field holds 100 bytes.
    std::string portName;
    for (U16 i = 0; i < pathCount; ++i) {
        const QK8_PD_PATH_INFO* p = pathAt(i);
        if (!bit(p, kPathValid))
            continue;
        // 1 is the primary path, 2 a non-primary one and 0 not applicable; any other value gives
        // an empty text. The device id is shown on the primary path alone, the others get "-".
        U32 primary = qk8GetField(p, kPrimaryPath);
        json::Object path;
        // The same identifier goes under a key that depends on the interface; a drive that is
        // neither SAS, SATA nor NVMe gets none.
        snprintf(name, sizeof name, "0x%llx", static_cast<unsigned long long>(p->uid));
        if (iface == kSas || iface == kSata)
            path["SASAddress"] = text(name);
        else if (iface == kNvme)
            path["WWID"] = text(name);
        if (primary == 1)
            path["DevicePID"] = number(d.devID);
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
            // Without a controller the result is -1, which takes the same branch as a failed
            // lookup: the path keeps its index and adds no port name.
            int rc =
                ctrl ? ctrl->getReceptacleInfo(p->receptacleIndex, &found, connName, &location, &type, &connId) : -1;
            if (rc == 0 && found) {
                // Each name brings its own trailing blank, and later ones start with "& ":
                // connectors C0 and C1 give "C0 & C1 ".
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
    if (d.oem == kKleOem && !portName.empty())
        prop["Port Number"] = text(portName.substr(0, kPortNameBytes - 1));
    // Written even when no path is valid; the array is then empty.
    prop["Path Information"] = std::move(portObj);

    // Every path with a connector, valid or not, lists it: once per path.
    json::Array receptacleArrObj;
    // The controller is tested in the loop condition, so without one the whole pass is skipped and
    // no connector key appears.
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
        // Zeroed first, so without a drive manager, or if nothing is written, the type is an empty
        // text.
        char outputBuf[256] = {};
        if (d.ddm)
            d.ddm->getConnectorTypeStr(type, outputBuf);
        pdConnObj["Type"] = text(outputBuf);
        receptacleArrObj.Insert(std::move(pdConnObj));
    }
    if (!receptacleArrObj.Empty())
        prop["Connector Information"] = std::move(receptacleArrObj);
}

// Gives a spare drive its hot spare section. The details come from the matching entry in the
// controller's drive list, not from this object, so the drive is looked up there by device id.
void PdDataQki::detailSpare(Detail& d, json::Object& prop)
{
    char name[256];
    if (isGlobalHSP() || isDedicatedHSP()) {
        ConfigDataManager* cfg = ConfigDataManager::getInstance(controllerPtr_);
        PdList* pds = cfg ? cfg->getPdList() : nullptr;
        for (U16 i = 0; pds && i < pds->getCount(); ++i) {
            U16 id = kNoId16;
            // Empty entries and drives whose id can't be read are passed over, as is every other
            // id.
            if (!pds->get(i) || pds->get(i)->getDeviceId(&id) != 0 || id != d.devID)
                continue;
            json::Object hsp;
            if (pds->get(i)->getSpareInfo(hsp) == 0 && !hsp.Empty()) {
                snprintf(name, sizeof name, "%s Information", Resource::getInstance()->STR_OBJ_HOTSPARE);
                prop[name] = std::move(hsp);
            }
            // Ends the search at the first drive with this id, whether or not it had spare details
            // to show.
            break;
        }
    }
}

// Writes one properties object per logical unit or namespace, and fills the LU/NS rows that
// PdInfoDetail places. The reference, value and twin arrays run in parallel: the same index means
// the same unit in all three.
void PdDataQki::detailUnits(Detail& d, json::Object& prop)
{
    CtrlDataManager* ctrl = d.ctrl;
    const QK8_PD_DYNAMIC_INFO& dy = *d.dy;
    const QK8_PD_DYNAMIC_INFO& pdy = *d.pdy;
    const U16 fwState = d.fwState;
    char name[256];
    getAllLunInfo(d.lunRows);
    // The reference array counts only if the drive reports a unit count above zero; otherwise luns
    // is 0 and the loop does not run.
    U16 luns =
        qkPdAURefArray_ && pdy.auCount && dy.auCount ? qkPdAURefArray_->arrayHeader.availableNumberOfElements : 0;
    bool hostSecurity = false;
    U8 hostSecurityPopulated = 0;
    for (U16 i = 0; luns && qkPdAUInfoArray_ && qkPdAUInfoPopulatedArray_ && i < luns; ++i) {
        // Takes the step from the header of the array it is given, because the arrays need not
        // share one element size.
        auto at = [](const void* array, U16 k) {
            const auto* h = static_cast<const QK8_ARRAY_HEADER*>(array);
            return static_cast<const U8*>(array) + sizeof(QK8_ARRAY_HEADER) +
                   static_cast<size_t>(k) * h->sizeOfEachElementInBytes;
        };
        // The loop is bounded by the reference array alone, so the walk also ends where the value
        // or twin array runs out.
        if (i >= qkPdAUInfoArray_->arrayHeader.availableNumberOfElements ||
            i >= qkPdAUInfoPopulatedArray_->arrayHeader.availableNumberOfElements)
            break;
        const auto* ref = reinterpret_cast<const QK8_PD_AU_REF*>(at(qkPdAURefArray_, i));
        const auto* info = reinterpret_cast<const QK8_PD_AU_INFO*>(at(qkPdAUInfoArray_, i));
        const auto* supp = reinterpret_cast<const QK8_PD_AU_INFO*>(at(qkPdAUInfoPopulatedArray_, i));
        U64 lunId = pdLunId(ref->lun);
        json::Object lp;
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
            lp["Logical Sector Size"] = text(sectorSize(info->userDataBlockSize, d.base));
        if (supp->userDataBlockSize && supp->emulatedBlockSizeRatio)
            lp["Physical Sector Size"] = text(
                sectorSize(static_cast<U32>(info->userDataBlockSize) << (info->emulatedBlockSizeRatio % 32), d.base));
        if (supp->rawSize)
            lp["Raw size"] = text(sizeWithSectors(info->rawSize, info->userDataBlockSize, d.base));
        if (supp->coercedSize)
            lp["Coerced size"] = text(sizeWithSectors(info->coercedSize, info->userDataBlockSize, d.base));
        // kNoId16 means there is no partner drive, so the key is left out.
        if (supp->copyBackPartnerId && info->copyBackPartnerId != kNoId16)
            lp["Replace Drive Partner ID"] = number(info->copyBackPartnerId);
        bool fwManagedSupp = bit(supp, kFwManaged);
        if (fwManagedSupp)
            lp["FW managed drive security"] = text(yesNo(bit(info, kFwManaged)));
        // Hides "Secured" and "Locked" in one case only: an advanced host drive whose unit reports
        // that its security is not firmware managed, on a controller that reports host security
        // and has it on. If the controller query fails, both stay visible.
        bool showSecurity = true;
        if (fwManagedSupp && ctrl &&
            ctrl->isHostSecurityOnAdvHostPDEnabled(&hostSecurity, &hostSecurityPopulated) == 0 &&
            fwState == QK8_PD_STATE_ADV_HOST && !bit(info, kFwManaged) && hostSecurityPopulated && hostSecurity)
            showSecurity = false;
        DEBUG_LOG(3, "PdDataQi::PdInfoDetail - displaySecurityProps=%d fwmanaged=%d", showSecurity,
                  bit(info, kFwManaged));
        if (showSecurity && bit(supp, kSecurityEnabled))
            lp["Secured"] = text(yesNo(bit(info, kSecurityEnabled)));
        if (showSecurity && bit(supp, kLocked)) {
            bool locked = bit(info, kLocked);
            // Matters only while the unit is locked: locked with this bit set reads "No(Needs
            // Security Key)", locked without it "Yes". An unlocked unit reads "No" either way.
            bool band = bit(supp, kDatabandNotLocked) && bit(info, kDatabandNotLocked);
            lp["Locked"] = text(locked && band ? "No(Needs Security Key)" : locked ? "Yes" : "No");
        }
        flagRows(lp, kPiRows, info, supp);
        if (bit(supp, kPiType)) {
            // Read as a number because the value itself is shown; 0 is reported as "No PI".
            U32 pi = qk8GetField(info, kPiType);
            if (pi)
                lp["PI type"] = number(pi);
            else
                lp["PI type"] = text("No PI");
        }
        // The write cache keys sit under this test as well, so a unit that reports no block size
        // shows none of them, even where the controller supports the setting.
        if (supp->userDataBlockSize) {
            lp["Number of bytes of user data in LBA"] = text(sectorSize(info->userDataBlockSize, d.base));
            if (d.on(&CtrlDataManager::isWCESupported)) {
                if (bit(supp, kWce))
                    lp["Current Write Cache"] = text(bit(info, kWce) ? "On" : "Off");
                if (bit(supp, kWceUnchanged))
                    lp["Default Write Cache"] = text(bit(info, kWceUnchanged) ? "On" : "Off");
                if (bit(supp, kWceChangeable))
                    lp["Write Cache Changeable"] = text(yesNo(bit(info, kWceChangeable)));
            }
        }
        // Function mapping is shown just for drives in one of the two host states on a controller
        // with several functions.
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
                    // Compares the raw lun fields of both records, not the lunId made for the key
                    // text. The first match ends the search; with no match the unit gets no
                    // mapping key.
                    if (a->pdAuRef.lun != ref->lun)
                        continue;
                    if (a->ctrlFuncId == 255)
                        lp["Mapped Function ID"] = text("-");
                    else
                        lp["Mapped Function ID"] = number(a->ctrlFuncId);
                    // Namespace 0 stands for none and is left out.
                    if (a->hostns)
                        lp["Host Namespace"] = number(a->hostns);
                    break;
                }
            } else {
                // Function id 255, or one that is not reported, is shown as "-".
                if (supp->ctrlFuncId && info->ctrlFuncId != 255)
                    lp["Mapped Function ID"] = number(info->ctrlFuncId);
                else
                    lp["Mapped Function ID"] = text("-");
                if (supp->hostns && info->hostns)
                    lp["Host Namespace"] = number(info->hostns);
            }
        }
        if (d.osDriveName) {
            char os[100] = {};
            U32 ns = 0;
            VolumeDataManager* vm = VolumeDataManager::getInstance(controllerPtr_);
            if (vm && vm->getLunOSDriveName(d.devID, os, ns, ref->lun) == 0 && os[0])
                lp["OS Drive Name"] = text(os);
        }
        // The unit's id is part of the key, which keeps several units of one drive apart in the
        // same object.
        std::string id = pdLuNsIdText(ref->ns, lunId);
        if (d.textWriter)
            snprintf(name, sizeof name, "LU/NS %s Properties for Drive /%s/e%d/s%d ", id.c_str(), d.ctrlText, d.enclId,
                     d.slot);
        else
            snprintf(name, sizeof name, "LU/NS %s Properties", id.c_str());
        prop[name] = std::move(lp);
    }
}

// Adds the security compliance section, if the controller supports it and the descriptor is of
// type 1, and ends the view with a hex dump of the raw identification bytes.
void PdDataQki::detailCompliance(Detail& d, json::Object& prop)
{
    CtrlDataManager* ctrl = d.ctrl;
    const U8* scsi = d.scsi;
    const U8* ident = d.ident;
    char name[256];
    const QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS* fips = qkPdFipsComp_;
    if (ctrl && ctrl->isFIPSComplianceDescriptorSupported() && fips && fips->complianceDescriptorType == 1) {
        json::Object f;
        f[kPdComplianceKeys[0]] = text("FIPS 140");
        // Eight hex digits with leading zeros, so a length of 516 reads "0x00000204".
        snprintf(name, sizeof name, "0x%08X", fips->complianceDescriptorLengthInBytes);
        f[kPdComplianceKeys[1]] = text(name);
        // The level is stored as a character code, not as a number; the byte '2' prints as "2".
        // The related standard below is compared with characters for the same reason.
        snprintf(name, sizeof name, "%c", fips->overallSecurityLevel);
        f[kPdComplianceKeys[2]] = text(name);
        f[kPdComplianceKeys[3]] = text(fips->relatedStandard == '2'   ? "FIPS 140-2"
                                       : fips->relatedStandard == '3' ? "FIPS 140-3"
                                                                      : "None");
        auto utf = [](const U8* bytes, U32 max) {
            // One byte more than max leaves room for the terminator. Going back through c_str()
            // then drops the unused zeros, which would otherwise stay in the string as characters.
            std::string out(max + 1, '\0');
            handleUT8CharArray(reinterpret_cast<const char*>(bytes), max, out.data(), 0);
            return std::string(out.c_str());
        };
        f[kPdComplianceKeys[4]] = text(utf(fips->complianceDescriptorModuleName, 256));
        f[kPdComplianceKeys[5]] = text(utf(fips->complianceDescriptorHWVersion, 128));
        f[kPdComplianceKeys[6]] = text(utf(fips->complianceDescriptorVersion, 128));
        prop["Security Compliance Information"] = std::move(f);
    }

    // Identify data wins over inquiry data. The length on the next line has to follow the same
    // choice, or the dump would use the limit of the other buffer.
    const U8* raw = ident ? ident : scsi;
    U32 rawLen = ident ? d.idLen : d.scsiLen;
    if (raw) {
        std::string hex;
        for (U32 i = 0; i < std::min(rawLen, kInquiryBytesShown); ++i) {
            // Two hex digits, a blank and the terminator fill these four bytes exactly; byte 10
            // becomes "0a ".
            char b[4];
            snprintf(b, sizeof b, "%02x ", raw[i]);
            hex += b;
        }
        // The HexDump argument marks the text as a dump for the writer, unlike the plain texts
        // made by text().
        prop["Inquiry Data"] = json::TrivialType_T<std::string>(hex, json::TrivialType_T<std::string>::HexDump);
    }
}
