// The SCSI commands the simulated devices answer, from the controller's model: a
// drive (SATA and NVMe drives through the controller's translation), an enclosure's
// SES device and a virtual drive.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

// Turns one CDB into a SCSI status, sense and data while holding the instance const.
// simScsiCommand resolves the LUN and then dispatches on the opcode: handlers here build the reply
// from the device reference, while self-test, diagnostic page, mode select and buffer commands go
// to functions declared in SimDevices.h. A refusal is a CHECK CONDITION with sense from simSense.
// Replies are cut to the allocation length last, after their own length fields are filled in. The
// identity helpers feed INQUIRY, the VPD pages and ATA IDENTIFY alike, so a drive gives the same
// serial and firmware whichever way it is asked.
constexpr U8 kTypeDisk = 0x00;
constexpr U8 kTypeEnclosure = 0x0D;
constexpr U8 kNoUnit = 0x7F;  // peripheral qualifier 3: no unit at this LUN
constexpr U8 kAscLbaOutOfRange = 0x21;
constexpr U8 kAscLunNotSupported = 0x25;
// Reported for a rotating drive whose modelled rpm is 0, in both the block device characteristics
// page and IDENTIFY word 217, so the two agree.
constexpr U16 kHddRpm = 7200;
constexpr U32 kLevel0Bytes = 512;
constexpr U32 kGptEntries = 128;
constexpr U32 kGptEntrySize = 128;
constexpr U32 kMbrPartitionStart = 2048;
constexpr U8 kVpdFirmwareRelease = 0xC0;
constexpr U8 kModePageInfoExceptions = 0x1C;
constexpr U8 kRequestSense = 0x03, kModeSelect6 = 0x15, kReceiveDiagnostic = 0x1C, kSendDiagnostic = 0x1D,
             kReadBuffer = 0x3C, kLogSelect = 0x4C, kMaintenanceIn = 0xA3;

// Fills a fixed-width SCSI text field: space-padded, never NUL-terminated, and cut when too long.
// With room 4, "1.00" fits exactly and "ABCD1234" becomes "ABCD". The caller guarantees that dst
// holds room bytes.
void padded(U8* dst, size_t room, const std::string& text)
{
    memset(dst, ' ', room);
    memcpy(dst, text.data(), std::min(room, text.size()));
}

// The sense is always in fixed format here; the result carries no data.
SimScsiResult check(U8 key, U8 asc, U8 ascq = 0)
{
    SimScsiResult r;
    r.status = MPI3_SCSI_STATUS_CHECK_CONDITION;
    r.sense = simSense(key, asc, ascq, false);
    return r;
}

SimScsiResult illegal(U8 asc)
{
    return check(SCSI_SENSE_ILLEGAL_REQUEST, asc);
}

// Cuts the reply to what the CDB allows. The length fields inside the data were computed before
// the cut and keep the full size, so an initiator that asked for only the header can learn how
// much to request next. An allocation of 0 gives GOOD status with no data.
SimScsiResult answer(SimBytes data, U32 allocation)
{
    SimScsiResult r;
    if (data.size() > allocation)
        data.resize(allocation);
    r.data = std::move(data);
    return r;
}

// The kind decides which pointer of the reference may be followed: drive, enclosure or vd. The
// helpers below test it before they dereference, and new code has to keep that order.
bool isDrive(const SimDeviceRef& d)
{
    return d.kind == SimDeviceRef::Drive;
}
bool isSsd(const SimDeviceRef& d)
{
    return isDrive(d) && d.drive->medium == SimMedium::SSD;
}
bool isSata(const SimDeviceRef& d)
{
    return isDrive(d) && d.drive->iface == SimInterface::SATA;
}
bool isSas(const SimDeviceRef& d)
{
    return isDrive(d) && d.drive->iface == SimInterface::SAS;
}

// Asked by both the supported pages list and the serial number page itself, so that a page left
// out of the list is also refused.
bool sesWithoutSerial(const SimDeviceRef& d)
{
    return d.kind == SimDeviceRef::Ses && !d.enclosure->sesSerialPage;
}

// A value given in the model wins; otherwise drives get a name by interface. SATA drives show
// "ATA", which is what SCSI-to-ATA translation puts in the vendor field.
std::string vendorOf(const SimDeviceRef& d)
{
    if (d.kind == SimDeviceRef::Ses && !d.enclosure->sesVendor.empty())
        return d.enclosure->sesVendor;
    if (!isDrive(d))
        return "QUANTREL";
    if (!d.drive->vendor.empty())
        return d.drive->vendor;
    switch (d.drive->iface) {
    case SimInterface::SATA:
        return "ATA";
    case SimInterface::NVMe:
        return "NVMe";
    default:
        return "QTLSIM";
    }
}

std::string productOf(const SimDeviceRef& d)
{
    if (d.kind == SimDeviceRef::Ses && !d.enclosure->sesProduct.empty())
        return d.enclosure->sesProduct;
    if (d.kind == SimDeviceRef::Ses)
        return d.enclosure->name.empty() ? "SES Processor" : d.enclosure->name;
    if (d.kind == SimDeviceRef::VirtualDrive)
        return "Virtual Drive";
    if (!d.drive->product.empty())
        return d.drive->product;
    // Indexed by the numeric value of SimInterface, so the order here must follow the enumerators,
    // and a new interface needs its own entry.
    static const char* const kIface[] = {"SAS", "SATA", "NVMe"};
    return std::string("SIM ") + kIface[static_cast<int>(d.drive->iface)] + (isSsd(d) ? " SSD" : " HDD");
}

std::string serialOf(const SimDeviceRef& d)
{
    if (isDrive(d) && !d.drive->serial.empty())
        return d.drive->serial;
    if (d.kind == SimDeviceRef::Ses && !d.enclosure->sesSerial.empty())
        return d.enclosure->sesSerial;
    std::string s = d.kind == SimDeviceRef::Ses ? "SES" : d.kind == SimDeviceRef::VirtualDrive ? "VD" : "SIM";
    s += std::to_string(d.kind == SimDeviceRef::VirtualDrive ? d.vd->identity : d.target.persistentId);
    // Pads short generated serials to 8 characters by inserting zeros after the three-letter
    // prefix: a drive with persistent id 12 goes from "SIM12" to "SIM00012". Longer ones are left
    // as they are.
    while (s.size() < 8)
        s.insert(s.begin() + 3, '0');
    return s;
}

// The text comes back uncut and each caller trims it to its field: firmware "ABCD1234" shows as
// "ABCD" in standard INQUIRY, but whole in the firmware release page and in IDENTIFY.
std::string revisionOf(const SimDeviceRef& d)
{
    if (d.kind == SimDeviceRef::Ses && !d.enclosure->sesRevision.empty())
        return d.enclosure->sesRevision;
    return isDrive(d) && !d.drive->firmware.empty() ? d.drive->firmware : "1.00";
}

SimBytes standardInquiry(const SimDeviceRef& d)
{
    SimBytes b(36, 0);
    b[0] = d.kind == SimDeviceRef::Ses ? kTypeEnclosure : kTypeDisk;
    b[2] = 0x06;  // SPC-4
    b[3] = 0x12;  // hierarchical LUNs, response format 2
    // The additional length counts the bytes after byte 4, so 36 bytes give 31.
    b[4] = static_cast<U8>(b.size() - 5);
    b[6] = d.kind == SimDeviceRef::Ses ? 0x40 : 0x00;  // enclosure services
    b[7] = 0x02;                                       // command queuing
    padded(b.data() + 8, 8, vendorOf(d));
    padded(b.data() + 16, 16, productOf(d));
    padded(b.data() + 32, 4, revisionOf(d));
    return b;
}

// Builds one whole VPD page behind a 4-byte header whose length is filled in at the end. *known is
// set false, with an empty result, when this kind of device does not have the page; the caller
// turns that into a refusal.
SimBytes vpdPage(const SimInstance& inst, const SimDeviceRef& d, U8 page, bool* known)
{
    *known = true;
    SimBytes b(4, 0);
    b[0] = d.kind == SimDeviceRef::Ses ? kTypeEnclosure : kTypeDisk;
    b[1] = page;
    switch (page) {
    case SCSI_VPD_SUPPORTED_PAGES:
        // Codes are listed in ascending order. The conditions must match the refusals in the cases
        // below, or a host would be offered a page that it then cannot read.
        b.push_back(SCSI_VPD_SUPPORTED_PAGES);
        if (!sesWithoutSerial(d))
            b.push_back(SCSI_VPD_UNIT_SERIAL_NUMBER);
        b.push_back(SCSI_VPD_DEVICE_IDENTIFICATION);
        if (d.kind != SimDeviceRef::Ses)
            b.push_back(SCSI_VPD_BLOCK_DEVICE_CHARACTERISTICS);
        if (isDrive(d))
            b.push_back(kVpdFirmwareRelease);
        break;
    case SCSI_VPD_UNIT_SERIAL_NUMBER: {
        if (sesWithoutSerial(d)) {
            *known = false;
            return {};
        }
        std::string s = serialOf(d);
        b.insert(b.end(), s.begin(), s.end());
        break;
    }
    case SCSI_VPD_DEVICE_IDENTIFICATION: {
        // The logical unit's NAA name first (what a SATA drive's name is read from);
        // a SAS drive adds its target device name as a SCSI name string, an NVMe
        // drive its world-wide name in a port descriptor; a SAS device its target port.
        const U64 wwn = simDeviceWwn(inst, d);
        // Binary code set, NAA designator associated with the logical unit, 8 bytes long.
        U8 lu[12] = {0x01, 0x03, 0x00, 0x08};
        wirePutBe64(lu + 4, wwn);
        b.insert(b.end(), lu, lu + sizeof lu);
        const bool nvme = isDrive(d) && d.drive->iface == SimInterface::NVMe;
        if (isDrive(d) && d.drive->iface == SimInterface::SAS) {
            char name[24] = {};  // "naa." and 16 digits, NUL-terminated, whole words
            snprintf(name, sizeof name, "naa.%016llX", static_cast<unsigned long long>(wwn));
            // Protocol SAS with UTF-8 text, then a SCSI name string associated with the target
            // device. The length is 24: 4 characters of "naa.", 16 digits and 4 NULs, since name
            // strings are NUL-padded to a multiple of four.
            const U8 head[4] = {0x63, 0xA8, 0x00, static_cast<U8>(sizeof name)};
            b.insert(b.end(), head, head + sizeof head);
            b.insert(b.end(), name, name + sizeof name);
        }
        U64 port = nvme ? wwn : simDeviceSasAddress(inst, d);
        // SATA drives get no port descriptor, and neither does a device whose SAS address is 0.
        if (port && !isSata(d)) {
            U8 desc[12] = {0x61, 0x93, 0x00, 0x08};
            wirePutBe64(desc + 4, port);
            b.insert(b.end(), desc, desc + sizeof desc);
        }
        break;
    }
    case SCSI_VPD_BLOCK_DEVICE_CHARACTERISTICS: {
        if (d.kind == SimDeviceRef::Ses) {
            *known = false;
            return {};
        }
        b.resize(64, 0);
        // Rate 0 means not reported, which is what a virtual drive keeps; 1 means non-rotating,
        // and larger values are the rpm.
        U16 rate = 0;
        if (isDrive(d))
            rate = isSsd(d) || d.drive->iface == SimInterface::NVMe ? 1 : d.drive->rpm ? d.drive->rpm : kHddRpm;
        wirePutBe16(b.data() + 4, rate);
        // Nominal form factor: 2.5 inches for solid-state drives, 3.5 for disks.
        if (isDrive(d))
            b[7] = isSsd(d) || d.drive->iface == SimInterface::NVMe ? 3 : 2;
        break;
    }
    case kVpdFirmwareRelease: {
        // The vendor page of a drive: its firmware release number in bytes 4-11.
        if (!isDrive(d)) {
            *known = false;
            return {};
        }
        b.resize(36, 0);
        padded(b.data() + 4, 8, revisionOf(d));
        break;
    }
    default:
        *known = false;
        return {};
    }
    // The page length leaves out the 4-byte header: the 64-byte characteristics page reports 60.
    wirePutBe16(b.data() + 2, static_cast<U32>(b.size() - 4));
    return b;
}

SimScsiResult inquiry(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb, bool unitThere)
{
    U32 allocation = wireBe16(cdb + 3);
    bool evpd = cdb[1] & 1;
    // A page code is only meaningful with the EVPD bit set.
    if (!evpd && cdb[2])
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    // INQUIRY to an absent unit succeeds instead of failing; byte 0 alone tells the host that
    // nothing is there, which lets it scan LUNs without errors.
    if (!unitThere) {
        SimBytes b = standardInquiry(d);
        b[0] = kNoUnit;
        return answer(b, allocation);
    }
    if (!evpd)
        return answer(standardInquiry(d), allocation);
    bool known = false;
    SimBytes page = vpdPage(inst, d, cdb[2], &known);
    if (!known)
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    return answer(page, allocation);
}

// Current, changeable and default values of the pages a disk reports.
SimBytes cachingPage(const SimDeviceRef& d, U8 control)
{
    // 20 bytes in all; the page length byte 0x12 is 18, as it leaves out the first two bytes.
    SimBytes p(20, 0);
    p[0] = 0x80 | SCSI_MODE_PAGE_CACHING;
    p[1] = 0x12;
    bool wce;
    if (control == SCSI_MODE_PC_CHANGEABLE)
        wce = true;
    else if (control == SCSI_MODE_PC_DEFAULT)
        wce = true;
    else if (d.kind == SimDeviceRef::VirtualDrive)
        wce = d.vd->diskCache == 1;
    else
        wce = isSsd(d);
    // Bit 2 is the write cache enable bit. In the changeable view it is a mask, so a set bit means
    // it can be changed, not that the cache is on.
    p[2] = wce ? 0x04 : 0x00;
    return p;
}

SimBytes powerConditionPage(const SimDeviceRef& d, U8 control)
{
    SimBytes p(40, 0);
    p[0] = 0x80 | SCSI_MODE_PAGE_POWER_CONDITION;
    p[1] = 0x26;
    // Only a SAS disk lets its idle conditions be changed.
    if (control == SCSI_MODE_PC_CHANGEABLE)
        p[3] = isSas(d) ? 0x0F : 0x00;
    else
        p[3] = isSas(d) ? 0x02 : 0x00;
    return p;
}

// Answers MODE SENSE(6): a 4-byte header, an optional 8-byte block descriptor, then the pages
// asked for. A virtual drive has only the caching page; a drive adds power condition,
// informational exceptions and control.
SimScsiResult modeSense(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb)
{
    if (d.kind == SimDeviceRef::Ses)
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    bool dbd = cdb[1] & 0x08;
    // The page control stays unshifted in bits 7-6, so the page builders compare it in that form.
    // 0xC0 asks for saved values, which are refused, as is any subpage.
    U8 control = cdb[2] & 0xC0;
    U8 page = cdb[2] & 0x3F;
    if (cdb[3] != 0 || control == 0xC0)
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    SimBytes pages;
    auto add = [&](const SimBytes& p) { pages.insert(pages.end(), p.begin(), p.end()); };
    bool powerPage = d.kind == SimDeviceRef::Drive;
    if (page == SCSI_MODE_PAGE_CACHING || page == 0x3F)
        add(cachingPage(d, control));
    if ((page == SCSI_MODE_PAGE_POWER_CONDITION && powerPage) || (page == 0x3F && powerPage))
        add(powerConditionPage(d, control));
    if ((page == kModePageInfoExceptions || page == 0x3F) && isDrive(d))
        add(simInfoExceptionsControlPage(inst, d, control));
    if ((page == SCSI_MODE_PAGE_CONTROL || page == 0x3F) && isDrive(d))
        add(simControlModePage(d, control));
    // Page 0x3F asks for all pages, so an empty list means that a single page was named which this
    // device does not have.
    if (pages.empty())
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    SimBytes b(4, 0);
    b[2] = 0x10;  // DPO and FUA supported
    if (!dbd) {
        b[3] = 8;
        U8 desc[8] = {};
        U64 blocks = simUnitBlocks(inst, d);
        // The short descriptor has three bytes for the block count; a larger unit shows 0xFFFFFF,
        // and the host has to take its real size from READ CAPACITY.
        U32 shown = blocks > 0xFFFFFF ? 0xFFFFFF : static_cast<U32>(blocks);
        desc[1] = static_cast<U8>(shown >> 16);
        desc[2] = static_cast<U8>(shown >> 8);
        desc[3] = static_cast<U8>(shown);
        U32 bs = simUnitBlockSize(inst, d);
        desc[5] = static_cast<U8>(bs >> 16);
        desc[6] = static_cast<U8>(bs >> 8);
        desc[7] = static_cast<U8>(bs);
        b.insert(b.end(), desc, desc + 8);
    }
    b.insert(b.end(), pages.begin(), pages.end());
    // The mode data length leaves out its own byte. For a virtual drive, 4 + 8 + 20 bytes give 31,
    // or 23 when DBD drops the descriptor.
    b[0] = static_cast<U8>(b.size() - 1);
    return answer(b, cdb[4]);
}

SimScsiResult logSense(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb)
{
    U32 allocation = wireBe16(cdb + 7);
    U8 page = cdb[2] & 0x3F;
    if (!isDrive(d))
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    SimBytes health;
    // The health pages come first; the temperature page below is built only when simDriveLogPage
    // does not supply it.
    if (simDriveLogPage(inst, d, page, health))
        return answer(health, allocation);
    SimBytes b(4, 0);
    b[0] = page;
    if (page == SCSI_LOG_PAGE_TEMPERATURE) {
        const U8 referenceTemperature = 60;
        // Two 6-byte parameters: code 0 is the current temperature and code 1 the reference, each
        // with its value in the last byte.
        U8 params[12] = {0x00, 0x00, 0x03, 0x02, 0x00, static_cast<U8>(d.drive->temperature),
                         0x00, 0x01, 0x03, 0x02, 0x00, referenceTemperature};
        b.insert(b.end(), params, params + sizeof params);
    } else {
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    }
    wirePutBe16(b.data() + 2, static_cast<U32>(b.size() - 4));
    return answer(b, allocation);
}

SimScsiResult reportLuns(const SimDeviceRef& d, const U8* cdb)
{
    U32 allocation = wireBe32(cdb + 6);
    U32 n = simLunCount(d);
    SimBytes b(8 + 8 * static_cast<size_t>(n), 0);
    wirePutBe32(b.data(), 8 * n);
    for (U32 i = 0; i < n; ++i) {
        // The LUN field is already in wire layout, so it is copied byte for byte; a swap here
        // would break it.
        U64 lun = simLunField(d, i);
        memcpy(b.data() + 8 + 8 * i, &lun, 8);
    }
    return answer(b, allocation);
}

SimScsiResult readCapacity(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb, bool sixteen)
{
    if (d.kind == SimDeviceRef::Ses)
        return illegal(SCSI_ASC_INVALID_OPCODE);
    U64 last = simUnitBlocks(inst, d) - 1;
    U32 bs = simUnitBlockSize(inst, d);
    if (!sixteen) {
        SimBytes b(8, 0);
        // A last block beyond 32 bits is shown as 0xFFFFFFFF, the standard sign that the host must
        // use READ CAPACITY(16).
        wirePutBe32(b.data(), last > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<U32>(last));
        wirePutBe32(b.data() + 4, bs);
        return answer(b, 8);
    }
    SimBytes b(32, 0);
    wirePutBe64(b.data(), last);
    wirePutBe32(b.data() + 8, bs);
    return answer(b, wireBe32(cdb + 10));
}

// Answers only the TCG Level 0 Discovery of a self-encrypting drive. Other devices refuse the
// opcode, while another protocol or ComID is refused as an invalid field.
SimScsiResult securityIn(const SimDeviceRef& d, const U8* cdb)
{
    bool sed = isDrive(d) && d.drive->security.sedCapable;
    if (!sed)
        return illegal(SCSI_ASC_INVALID_OPCODE);
    U32 length = wireBe32(cdb + 6);
    // With the top bit of byte 4 set, the length counts 512-byte units: 1 allows 512 bytes.
    U32 allocation = (cdb[4] & 0x80) ? length * 512 : length;
    U16 comid = wireBe16(cdb + 2);
    if (cdb[1] != TCG_SECURITY_PROTOCOL_1 || comid != TCG_LEVEL0_DISCOVERY_COMID)
        return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
    SimBytes b(kLevel0Bytes, 0);
    wirePutBe16(b.data() + 4, 1);
    // Feature descriptors follow the 48-byte header back to back. Each has 4 bytes of its own
    // header plus the length in its byte 3, so 48 + 16 gives 64 and 64 + 16 gives 80; resizing one
    // moves those after it.
    U8* tper = b.data() + 48;
    wirePutBe16(tper, TCG_FEATURE_TPER);
    tper[2] = 0x10;
    tper[3] = 12;
    tper[4] = 0x11;
    U8* locking = b.data() + 64;
    wirePutBe16(locking, TCG_FEATURE_LOCKING);
    locking[2] = 0x10;
    locking[3] = 12;
    // Locking supported and media encryption are always set; a secured drive adds enabled (0x02)
    // and a locked one adds 0x04. Secured and locked together give 0x0F.
    locking[4] =
        static_cast<U8>(0x01 | 0x08 | (d.drive->security.secured ? 0x02 : 0) | (d.drive->security.locked ? 0x04 : 0));
    U8* ssc = b.data() + 80;
    wirePutBe16(ssc, isSas(d) ? TCG_FEATURE_ENTERPRISE_SSC : TCG_FEATURE_OPAL_SSC_V2);
    ssc[2] = 0x10;
    ssc[3] = 16;
    // The length leaves out its own 4 bytes: the last descriptor ends at 80 + 4 + 16 = 100, giving
    // 96. The rest of the 512 bytes is zero.
    wirePutBe32(b.data(), 80 + 4 + 16 - 4);
    return answer(b, allocation);
}

// ATA strings hold the first character of each pair in the high byte of a word, so neighbours are
// swapped: "SIM0" is stored as "IS0M". Text is padded with spaces or cut to bytes, which must be
// even.
void ataString(U8* words, size_t bytes, const std::string& text)
{
    std::string s = text;
    s.resize(bytes, ' ');
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        words[i] = static_cast<U8>(s[i + 1]);
        words[i + 1] = static_cast<U8>(s[i]);
    }
}

SimScsiResult ataPassThrough(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb)
{
    if (!isSata(d))
        return illegal(SCSI_ASC_INVALID_OPCODE);
    // Byte 14 of the 16-byte CDB is the ATA command. Commands other than IDENTIFY go to
    // simAtaHealth, and one it does not handle ends as ABORTED COMMAND.
    if (cdb[14] != ATA_IDENTIFY_DEVICE) {
        bool handled = false;
        SimScsiResult r = simAtaHealth(inst, d, cdb, &handled);
        return handled ? r : check(SCSI_SENSE_ABORTED_COMMAND, 0x00, 0x00);
    }
    SimBytes b(512, 0);
    // Takes an ATA word number, so the byte offset is twice that. The strings below use byte
    // offsets directly: 20, 46 and 54 are words 10, 23 and 27.
    auto word = [&](U32 w, U16 v) { memcpy(b.data() + 2 * w, &v, 2); };
    word(0, 0x0040);
    ataString(b.data() + 20, 20, serialOf(d));
    ataString(b.data() + 46, 8, revisionOf(d));
    ataString(b.data() + 54, 40, productOf(d));
    word(49, 0x0200);
    const bool ssd = isSsd(d);
    word(69, ssd ? 0x4020 : 0x0000);  // deterministic, zeroed data after TRIM
    word(76, 0x010E);                 // 1.5, 3.0 and 6.0 Gb/s, NCQ
    word(77, 0x0006);                 // current speed 6.0 Gb/s
    word(80, 0x07F0);                 // ATA/ATAPI-4 to ACS-3
    word(81, 0x0110);
    word(82, 0x0001);  // SMART supported
    word(84, 0x4023);  // SMART error logging and self-test, general purpose logging
    word(85, simSmartOn(inst, *d.drive) ? 0x0001 : 0x0000);
    U64 blocks = d.drive->sizeBlocks;
    // Words 60-61 can address only 28 bits, so larger drives show 0x0FFFFFFF there and their full
    // count in words 100-103, lowest word first in both.
    U32 lba28 = blocks > 0x0FFFFFFF ? 0x0FFFFFFF : static_cast<U32>(blocks);
    word(60, static_cast<U16>(lba28));
    word(61, static_cast<U16>(lba28 >> 16));
    word(83, 0x4400);
    word(86, 0x0400);
    word(87, 0x4023);  // words 85-87 valid, the logging features enabled
    for (U32 i = 0; i < 4; ++i)
        word(100 + i, static_cast<U16>(blocks >> (16 * i)));
    word(168, ssd ? 0x0003 : 0x0002);  // 2.5 or 3.5 inches
    word(169, ssd ? 0x0001 : 0x0000);  // TRIM
    word(206, 0x0039);                 // SCT status, error recovery, features, data tables
    word(217, isSsd(d) ? 1 : d.drive->rpm ? d.drive->rpm : kHddRpm);
    word(222, 0x10FF);  // SATA transport, up to SATA 3.2
    U8 sum = 0xA5;
    for (U32 i = 0; i < 511; ++i)
        sum = static_cast<U8>(sum + (i == 510 ? 0xA5 : b[i]));
    b[510] = 0xA5;
    b[511] = static_cast<U8>(-sum);
    return answer(b, 512);
}

SimLabel labelOf(const SimDeviceRef& d)
{
    if (d.kind == SimDeviceRef::Drive)
        return d.drive->label;
    if (d.kind == SimDeviceRef::VirtualDrive)
        return d.vd->label;
    return SimLabel::None;
}

// Serves label blocks only, since the simulation keeps no user data: blocks without label content
// read as zeros. A count of 0 succeeds with no data.
SimScsiResult read10(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb, U32 dataLength)
{
    if (d.kind == SimDeviceRef::Ses)
        return illegal(SCSI_ASC_INVALID_OPCODE);
    U32 lba = wireBe32(cdb + 2);
    U32 count = wireBe16(cdb + 7);
    U64 blocks = simUnitBlocks(inst, d);
    // Widened to 64 bits first, so an LBA near 0xFFFFFFFF plus the count cannot wrap and pass the
    // check.
    if (static_cast<U64>(lba) + count > blocks)
        return illegal(kAscLbaOutOfRange);
    U32 bs = simUnitBlockSize(inst, d);
    // What arrives is bounded by the initiator's buffer.
    U32 fit = (dataLength + bs - 1) / bs;
    SimScsiResult r;
    // The buffer limit is rounded up to whole blocks: 1000 bytes at 512 per block give two blocks,
    // or 1024 bytes, if the count allows.
    for (U32 i = 0; i < count && i < fit; ++i) {
        SimBytes block = simLabelBlock(labelOf(d), lba + i, bs, blocks);
        r.data.insert(r.data.end(), block.begin(), block.end());
    }
    return r;
}

}  // namespace

// Descriptor format is the bare 8-byte header, with the key in byte 1. Fixed format is 18 bytes
// with the key in byte 2, and its byte 7 counts what follows: 18 - 8 = 10.
SimBytes simSense(U8 key, U8 asc, U8 ascq, bool descriptor)
{
    if (descriptor)
        return {SCSI_SENSE_DESC_CURRENT, key, asc, ascq, 0, 0, 0, 0};
    SimBytes s(18, 0);
    s[0] = SCSI_SENSE_FIXED_CURRENT;
    s[2] = key;
    s[7] = 10;
    s[12] = asc;
    s[13] = ascq;
    return s;
}

// Makes a block on demand from the label kind and the unit's size, so every read of the same LBA
// agrees. Without a label, or with blocks under 512 bytes, it is all zeros.
SimBytes simLabelBlock(SimLabel label, U64 lba, U32 bs, U64 blocks)
{
    SimBytes b(bs, 0);
    if (label == SimLabel::None || bs < 512)
        return b;
    if (lba == 0) {
        // The first of the four MBR partition entries. For GPT it is the protective entry, type
        // 0xEE from block 1; otherwise one partition of type 0x83 from block 2048. Its size is the
        // rest of the unit, capped at 32 bits: 1,000,000 blocks leave 997,952 for the latter.
        U8* entry = b.data() + 446;
        bool gpt = label != SimLabel::Mbr;
        U64 start = gpt ? 1 : kMbrPartitionStart;
        U64 size = blocks > start ? blocks - start : 0;
        entry[4] = gpt ? 0xEE : 0x83;
        wirePutLe32(entry + 8, static_cast<U32>(start));
        wirePutLe32(entry + 12, size > 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<U32>(size));
        b[510] = 0x55;
        b[511] = 0xAA;
        return b;
    }
    if (label == SimLabel::Mbr)
        return b;
    // Blocks taken by the 16,384-byte entry table, rounded up: 32 at 512 bytes per block, 4 at
    // 4096.
    U32 entryBlocks = (kGptEntries * kGptEntrySize + bs - 1) / bs;
    if (lba == 1) {
        // A label other than None, Mbr or Gpt also gets this far; its header is filled in but
        // lacks the signature, so a host does not recognise it as GPT.
        if (label == SimLabel::Gpt)
            memcpy(b.data(), "EFI PART", 8);
        wirePutLe32(b.data() + 8, 0x00010000);
        wirePutLe32(b.data() + 12, 92);
        wirePutLe64(b.data() + 24, 1);
        wirePutLe64(b.data() + 32, blocks - 1);
        // First and last usable block, leaving room at the end for a second table and header. With
        // 1000 blocks of 512 bytes the range is 34 to 966, the table space 967 to 998 and the
        // header's place 999. The partition entry in block 2 must use the same bounds.
        wirePutLe64(b.data() + 40, 2 + entryBlocks);
        wirePutLe64(b.data() + 48, blocks - 2 - entryBlocks);
        for (int i = 0; i < 16; ++i)
            b[56 + i] = static_cast<U8>(0x11 * (i + 1));
        wirePutLe64(b.data() + 72, 2);
        wirePutLe32(b.data() + 80, kGptEntries);
        wirePutLe32(b.data() + 84, kGptEntrySize);
        return b;
    }
    if (lba == 2) {
        // One partition over the usable blocks.
        for (int i = 0; i < 16; ++i)
            b[i] = static_cast<U8>(0xA0 + i);
        for (int i = 0; i < 16; ++i)
            b[16 + i] = static_cast<U8>(0x30 + i);
        wirePutLe64(b.data() + 32, 2 + entryBlocks);
        wirePutLe64(b.data() + 40, blocks - 2 - entryBlocks);
    }
    return b;
}

// INQUIRY and REPORT LUNS are answered before the unit check, since a host uses them to find out
// which units exist; every other opcode needs an existing unit. The reference must have the
// pointer that matches its kind.
SimScsiResult simScsiCommand(const SimInstance& inst, const SimDeviceRef& d, const U8* cdb, U32 cdbLength, U64 lun,
                             U32 dataLength, const SimBytes& dataOut)
{
    if (cdbLength == 0)
        return illegal(SCSI_ASC_INVALID_OPCODE);
    U32 unit = 0;
    bool unitThere = simLunIndex(d, lun, &unit);
    U8 op = cdb[0];
    if (op == SCSI_INQUIRY)
        return inquiry(inst, d, cdb, unitThere);
    if (op == SCSI_REPORT_LUNS)
        return reportLuns(d, cdb);
    if (!unitThere)
        return illegal(kAscLunNotSupported);
    switch (op) {
    case SCSI_TEST_UNIT_READY:
        // A default result is GOOD status with no sense or data, so an existing unit is always
        // ready.
        return {};
    case SCSI_MODE_SENSE_6:
        return modeSense(inst, d, cdb);
    case SCSI_LOG_SENSE:
        return logSense(inst, d, cdb);
    case kLogSelect:
        // Accepted from a drive with no effect here, as the instance is const.
        return isDrive(d) ? SimScsiResult{} : illegal(SCSI_ASC_INVALID_OPCODE);
    case kRequestSense:
        return simRequestSense(inst, d, cdb);
    case kSendDiagnostic:
        return simSendDiagnostic(inst, d, cdb);
    case kReceiveDiagnostic:
        return simReceiveDiagnostic(d, cdb);
    case kReadBuffer:
    case kMaintenanceIn:
        return simDeviceBufferRead(inst, d, cdb, dataLength);
    case kModeSelect6:
        return simModeSelect(inst, d, cdb, dataOut);
    case SCSI_READ_CAPACITY_10:
        return readCapacity(inst, d, cdb, false);
    case SCSI_SERVICE_ACTION_IN_16:
        // This opcode is shared by several commands, told apart by the service action in the low
        // five bits of byte 1; only READ CAPACITY(16) is answered.
        if ((cdb[1] & 0x1F) != SCSI_SAI_READ_CAPACITY_16)
            return illegal(SCSI_ASC_INVALID_FIELD_IN_CDB);
        return readCapacity(inst, d, cdb, true);
    case SCSI_SECURITY_PROTOCOL_IN:
        return securityIn(d, cdb);
    case SCSI_ATA_PASS_THROUGH_16:
        return ataPassThrough(inst, d, cdb);
    case SCSI_READ_10:
        return read10(inst, d, cdb, dataLength);
    default:
        return illegal(SCSI_ASC_INVALID_OPCODE);
    }
}
