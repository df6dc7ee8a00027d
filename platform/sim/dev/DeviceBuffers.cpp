// The buffers of the simulated devices: firmware images that reach a drive or an SES
// device by WRITE BUFFER (whole images only, in one command or in chunks from offset 0,
// each where the last ended), the SES clock, and the buffer channel to the expander
// behind an SES device (its memory words, flash regions, image headers and
// configuration pages).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>

#include "platform/sim/dev/SimDevices.h"
#include "wire/BigEndian.h"
#include "wire/Bytes.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U8 kWriteBuffer10 = 0x3B, kReadBuffer10 = 0x3C, kWriteBuffer16 = 0x96;
constexpr U8 kMaintenanceIn = 0xA3, kMaintenanceOut = 0xA4, kTimestamp = 0x0F;
constexpr U8 kModeVendor = 0x01, kModeData = 0x02, kModeDescriptor = 0x03, kModeSaveNow = 0x05,
             kModeOffsetsSaveNow = 0x07, kModeDeferred = 0x0E, kModeActivate = 0x0F;
constexpr U8 kBufferMemory = 0xC2, kBufferCommandInterface = 0xC4, kBufferConfigPage = 0xE6;
constexpr U32 kCommandTextAt = 4, kCommandTextLimit = 81;
constexpr U8 kAscInvalidFieldInParameterList = 0x26;
constexpr U32 kTimestampBytes = 12;
constexpr U32 kImageHeaderBytes = 256, kVersionWordAt = 36;
constexpr U32 kRevisionBytes = 8;
constexpr U32 kConfigPageHeaderBytes = 4;
// Our image format: "ZFW1", the whole image's length (little-endian), the revision.
constexpr char kImageMagic[4] = {'Z', 'F', 'W', '1'};
constexpr U32 kImageFormatHeader = 16;

SimScsiResult refuse(U8 key, U8 asc)
{
    SimScsiResult r;
    r.status = MPI3_SCSI_STATUS_CHECK_CONDITION;
    r.sense = simSense(key, asc, 0, false);
    return r;
}

SimScsiResult illegal(U8 asc = SCSI_ASC_INVALID_FIELD_IN_CDB)
{
    return refuse(SCSI_SENSE_ILLEGAL_REQUEST, asc);
}

std::string revisionOf(const U8* p, U32 n)
{
    std::string rev;
    for (U32 i = 0; i < kRevisionBytes && i < n && p[i] > ' ' && p[i] < 0x7F; ++i)
        rev += static_cast<char>(p[i]);
    return rev;
}

SimEnclosure* sesOf(SimInstance& inst, const SimDeviceRef& dev)
{
    for (SimEnclosure& e : inst.ctrl.enclosures)
        if (&e == dev.enclosure)
            return &e;
    return nullptr;
}

// Appends the low `bytes` bytes of `v`, least significant first.
void appendLe(SimBytes& b, U64 v, int bytes)
{
    const size_t at = b.size();
    b.resize(at + static_cast<size_t>(bytes));
    wirePutLe(b.data() + at, v, bytes);
}

// A configuration page of a region: its 8-byte header (valid and written) and its data.
void putPage(SimBytes& b, U16 id, const SimBytes& data)
{
    b.insert(b.end(), {0x05, 0, 0, 0});
    appendLe(b, 4 + data.size(), 2);
    appendLe(b, id, 2);
    b.insert(b.end(), data.begin(), data.end());
}

SimBytes leBytes(U64 v, int bytes)
{
    SimBytes b;
    appendLe(b, v, bytes);
    return b;
}

// The firmware's manufacturing region: a valid region header and the pages of the
// expander's SAS address, its manufacturing image version and the enclosure's logical id.
SimBytes manufacturingRegion(const SimController& c, const SimEnclosure& e)
{
    SimBytes pages;
    putPage(pages, 0xFE00, leBytes(simExpanderAddress(c, e), 8));
    putPage(pages, 0xFF0F, leBytes(0x04010000, 8));
    putPage(pages, 0xE001, leBytes(e.logicalId, 8));
    constexpr U8 kValidAndCreated = 0x05, kManufacturing = 0x03, kHeaderBytes = 8;
    SimBytes b = {kValidAndCreated, 1, kManufacturing, kHeaderBytes, 0, 0};
    appendLe(b, kHeaderBytes + pages.size(), 2);
    b.insert(b.end(), pages.begin(), pages.end());
    return b;
}

// The firmware's trace: a version 1 header, one subsystem's statements, then entries
// that name them (a time stamp, the start, two phys coming up).
SimBytes traceRegion()
{
    const char* const statements[] = {"Expander firmware started\n", "Phy %u link up at rate code 0x%x\n", "TSTAMP"};
    SimBytes texts = {0, 0};
    for (const char* t : statements)
        texts.insert(texts.end(), t, t + strlen(t) + 1);
    texts.resize((texts.size() + 3) & ~size_t(3), 0);
    constexpr U32 kSubsystem = 1;
    SimBytes record = {kSubsystem, 0};
    appendLe(record, std::size(statements), 2);
    appendLe(record, texts.size(), 4);
    appendLe(record, 0xFFFFFFFF, 4);  // every statement traced
    appendLe(record, 0, 4);
    record.insert(record.end(), texts.begin(), texts.end());
    auto statement = [](U32 number, U32 args) { return args << 24 | kSubsystem << 16 | number; };
    const U32 entries[] = {statement(3, 2), 0, 3723004, statement(1, 0), statement(2, 2), 4, 0x0B,
                           statement(2, 2), 5, 0x0A};
    SimBytes b;
    appendLe(b, 1, 4);  // version
    appendLe(b, 16 + record.size() + 4 * std::size(entries), 4);
    appendLe(b, 1, 4);  // the statements are included
    appendLe(b, record.size(), 4);
    b.insert(b.end(), record.begin(), record.end());
    for (U32 w : entries)
        appendLe(b, w, 4);
    return b;
}

SimBytes bytesOfText(const char* text)
{
    return SimBytes(text, text + strlen(text));
}

// The flash regions of an expander: as described, else its firmware's own (a firmware
// image above 256 KiB, its copy, the manufacturing pages, its trace and health logs, and
// on a Tivrel expander the boot region with its flash table and the regions it lists).
std::vector<SimExpanderRegion> regionsOf(const SimController& c, const SimEnclosure& e)
{
    if (!e.expander.regions.empty())
        return e.expander.regions;
    auto region = [](U8 id, SimBytes bytes) {
        const U32 size = static_cast<U32>(bytes.size());
        return SimExpanderRegion{id, size, 0, std::move(bytes), 0xFFFFFFFF};
    };
    std::vector<SimExpanderRegion> out = {
        {0x00, 0x50000, 0x04020100, {}, 0xFFFFFFFF},
        {0xE1, 0x20000, 0x04010000, {}, 0xFFFFFFFF},
        region(0xE3, manufacturingRegion(c, e)),
        region(0xE7, traceRegion()),
        region(0xEA, bytesOfText("Health log 0001: expander started\r\nHealth log 0002: all phys nominal\r\n"))};
    if (simIsTivrelExpander(e)) {
        SimBytes boot = simExpanderFlashImage(e);
        boot.resize(0x400, 0xFF);
        out.push_back(region(0xE0, std::move(boot)));
        out.push_back(region(0x80, bytesOfText("BOOTLOADER")));
        out.push_back(region(0x81, bytesOfText("FIRMWARE COPY 1")));
        out.push_back(region(0x82, SimBytes(16, 0xFF)));
    }
    return out;
}

// Byte `at` of a region: the version word in its image header, a pattern elsewhere.
U8 regionByte(const SimExpanderRegion& r, U32 at)
{
    if (!r.bytes.empty())
        return at < r.bytes.size() ? r.bytes[at] : 0xFF;
    if (at >= kVersionWordAt && at < kVersionWordAt + 4)
        return static_cast<U8>(r.version >> (8 * (at - kVersionWordAt)));
    return static_cast<U8>(r.id ^ (at * 7) ^ (at >> 8));
}

std::vector<SimExpanderPage> pagesOf(const SimEnclosure& e)
{
    if (!e.expander.pages.empty())
        return e.expander.pages;
    std::vector<SimExpanderPage> out;
    for (U16 page = 0; page < 4; ++page) {
        SimExpanderPage p;
        p.page = page;
        p.data.resize(12 + 4 * page);
        for (size_t i = 0; i < p.data.size(); ++i)
            p.data[i] = static_cast<U8>(page * 16 + i);
        out.push_back(p);
    }
    // The frame buffering page, its error-log bitmaps (both generations' places) for
    // the slot phys 4 to 11.
    SimExpanderPage edfb;
    edfb.page = 0xFF15;
    appendLe(edfb.data, 0x00000FF0, 4);
    appendLe(edfb.data, 0, 4);
    appendLe(edfb.data, 0x00000FF0, 4);
    appendLe(edfb.data, 0, 4);
    out.push_back(edfb);
    return out;
}

// The answer stream of the command last written to the command interface: each piece
// its flags (bit 3: complete), two unused bytes... its length and its text.
SimBytes cliStream(const SimEnclosure& e)
{
    SimBytes out;
    for (const SimCliAnswer& a : e.expander.cli) {
        if (a.command != e.expander.cliCommand)
            continue;
        for (U8 i = 0; i < a.emptyFirst; ++i)
            out.insert(out.end(), {0, 0, 0, 0, 0, 0});
        for (size_t i = 0; i < a.pieces.size(); ++i) {
            const std::string& t = a.pieces[i];
            const bool last = i + 1 == a.pieces.size();
            out.insert(out.end(), {U8(last && a.complete ? 0x08 : 0), 0, 0, 0, U8(t.size()), U8(t.size() >> 8)});
            out.insert(out.end(), t.begin(), t.end());
        }
        return out;
    }
    // A command it does not know: one complete piece without text.
    return {0x08, 0, 0, 0, 0, 0};
}

// READ BUFFER to the expander behind an SES device.
SimScsiResult expanderRead(const SimInstance& inst, const SimEnclosure& e, const U8* cdb, U32 dataLength)
{
    const U8 mode = cdb[1] & 0x1F, id = cdb[2];
    SimScsiResult r;
    if (mode == kModeVendor && id == kBufferMemory) {
        const U32 address = wireBe(cdb + 3, 4), length = wireBe(cdb + 7, 2);
        if (length % 4 != 0)
            return illegal();
        if (simExpanderReadFails(e, address, length))
            return refuse(SCSI_SENSE_HARDWARE_ERROR, 0x44);
        for (U32 i = 0; i < length; i += 4) {
            auto w = e.expander.memory.find(address + i);
            U32 v = 0;
            if (w != e.expander.memory.end())
                v = w->second;
            else if (!simExpanderRegister(inst, e, address + i, &v))
                v = 0;
            r.data.insert(r.data.end(), {U8(v), U8(v >> 8), U8(v >> 16), U8(v >> 24)});
        }
        return r;
    }
    // Only an expander with a command interface opens its buffer.
    if (mode == kModeVendor && id == kBufferCommandInterface && !e.expander.cli.empty()) {
        const U32 offset = wireBe(cdb + 3, 3), length = std::min(static_cast<U32>(wireBe(cdb + 6, 3)), dataLength);
        const SimBytes stream = cliStream(e);
        r.data.assign(length, 0);
        for (U32 i = 0; i < length && offset + i < stream.size(); ++i)
            r.data[i] = stream[offset + i];
        return r;
    }
    if (mode == kModeVendor && id == kBufferConfigPage) {
        const U16 page = static_cast<U16>(wireBe(cdb + 3, 2));
        const U32 length = wireBe(cdb + 5, 2);
        for (const SimExpanderPage& p : pagesOf(e)) {
            if (p.page != page || p.region != cdb[7] || cdb[8] != 4)
                continue;
            const U32 total = static_cast<U32>(p.data.size()) + kConfigPageHeaderBytes;
            r.data = {U8(total), U8(total >> 8), U8(page), U8(page >> 8)};
            r.data.insert(r.data.end(), p.data.begin(), p.data.end());
            r.data.resize(std::min<U32>(total, length));
            return r;
        }
        return illegal();
    }
    for (const SimExpanderRegion& reg : regionsOf(inst.ctrl, e)) {
        if (reg.id != id)
            continue;
        if (mode == kModeDescriptor) {
            r.data = {0, U8(reg.size >> 16), U8(reg.size >> 8), U8(reg.size)};
            return r;
        }
        U32 offset, length;
        if (mode == kModeData) {
            offset = wireBe(cdb + 3, 3);
            length = wireBe(cdb + 6, 3);
        } else if (mode == kModeVendor) {
            offset = wireBe(cdb + 3, 4);
            length = wireBe(cdb + 7, 2);
            if (offset + length > kImageHeaderBytes)
                return illegal();
        } else {
            return illegal();
        }
        if (static_cast<U64>(offset) + length > reg.size)
            return illegal();
        if (mode == kModeData && reg.failAt >= offset && reg.failAt - offset < length)
            return refuse(SCSI_SENSE_HARDWARE_ERROR, 0x44);
        length = std::min(length, dataLength);
        r.data.resize(length);
        for (U32 i = 0; i < length; ++i)
            r.data[i] = regionByte(reg, offset + i);
        return r;
    }
    return illegal();
}

// Whether the chunk a prepare announced as the last, taken as `r`, leaves the image
// unfinished (its header names more bytes than arrived); what was staged is dropped then.
bool unfinishedAtItsEnd(SimInstance& inst, U16 pid, const SimScsiResult& r)
{
    if (inst.finalChunkNext.erase(pid) == 0 || r.status != 0)
        return false;
    auto staged = inst.stagedImages.find(pid);
    if (staged == inst.stagedImages.end() || staged->second.empty())
        return false;
    staged->second.clear();
    return true;
}

}  // namespace

SimScsiResult simDownloadChunk(SimInstance& inst, U16 pid, SimFirmwareSlot slot, const U8* cdb, const U8* data,
                               U32 dataBytes, bool* changed)
{
    const bool sixteen = cdb[0] == kWriteBuffer16;
    const U8 mode = cdb[1] & 0x1F;
    const U32 offset = sixteen ? wireBe(cdb + 6, 4) : wireBe(cdb + 3, 3);
    const U32 length = sixteen ? wireBe(cdb + 10, 4) : wireBe(cdb + 6, 3);
    if (mode == kModeActivate) {
        // Only a whole image waits for activation; chunks of one never completed do not.
        if (slot.pending->empty())
            return illegal(SCSI_ASC_COMMAND_SEQUENCE_ERROR);
        *slot.revision = *slot.pending;
        slot.pending->clear();
        *changed = true;
        return {};
    }
    if (mode != kModeSaveNow && mode != kModeOffsetsSaveNow && mode != kModeDeferred)
        return illegal();
    if (length > dataBytes || (mode == kModeSaveNow && offset != 0))
        return illegal();
    SimBytes& staged = inst.stagedImages[pid];
    if (offset == 0) {
        staged.clear();
    } else if (offset != staged.size()) {
        staged.clear();
        return illegal(SCSI_ASC_COMMAND_SEQUENCE_ERROR);
    }
    staged.insert(staged.end(), data, data + length);
    // Chunks are staged and only a whole image is taken: its header gives its length, so
    // an image in chunks without one can never be known whole and is refused at once.
    const bool ours = memcmp(staged.data(), kImageMagic, std::min<size_t>(staged.size(), sizeof kImageMagic)) == 0;
    if (mode != kModeSaveNow && !ours) {
        staged.clear();
        return illegal(kAscInvalidFieldInParameterList);
    }
    if (mode != kModeSaveNow && staged.size() < kImageFormatHeader)
        return {};
    std::string revision;
    if (staged.size() >= kImageFormatHeader && ours) {
        U32 total = 0;
        memcpy(&total, staged.data() + 4, 4);
        if (staged.size() > total) {
            staged.clear();
            return illegal(kAscInvalidFieldInParameterList);
        }
        if (staged.size() < total) {
            if (mode == kModeSaveNow) {
                staged.clear();
                return illegal(kAscInvalidFieldInParameterList);
            }
            return {};
        }
        revision = revisionOf(staged.data() + 8, kRevisionBytes);
    } else {
        // Whole in one command, an image of no format of ours names its revision in its
        // first bytes.
        revision = revisionOf(staged.data(), static_cast<U32>(staged.size()));
    }
    staged.clear();
    if (mode == kModeDeferred) {
        *slot.pending = revision;
    } else {
        *slot.revision = revision;
        slot.pending->clear();
    }
    *changed = true;
    return {};
}

SimScsiResult simDriveDownloadChunk(SimInstance& inst, SimDrive& d, const U8* cdb, const U8* data, U32 dataBytes,
                                    bool* changed)
{
    const SimScsiResult r =
        simDownloadChunk(inst, d.id, {&d.firmware, &d.activity.pendingFirmware}, cdb, data, dataBytes, changed);
    if (!unfinishedAtItsEnd(inst, d.id, r))
        return r;
    // The download its prepare readied ends with the refusal.
    d.activity.downloadPrepared = false;
    *changed = true;
    return illegal(kAscInvalidFieldInParameterList);
}

bool simIsDeviceWrite(const U8* cdb)
{
    return cdb[0] == kWriteBuffer10 || cdb[0] == kWriteBuffer16 ||
           (cdb[0] == kMaintenanceOut && (cdb[1] & 0x1F) == kTimestamp) || simIsPhyCounterReset(cdb);
}

SimScsiResult simDeviceWrite(SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, const SimBytes& data)
{
    if (simIsPhyCounterReset(cdb))
        return simResetPhyCounters(inst, dev, cdb);
    SimEnclosure* e = dev.kind == SimDeviceRef::Ses ? sesOf(inst, dev) : nullptr;
    if (cdb[0] == kMaintenanceOut) {
        if (e == nullptr)
            return illegal(SCSI_ASC_INVALID_OPCODE);
        if (wireBe(cdb + 6, 4) != kTimestampBytes || data.size() < kTimestampBytes)
            return illegal();
        const U64 ms = static_cast<U64>(wireBe(data.data() + 4, 2)) << 32 | wireBe(data.data() + 6, 4);
        e->sesTimestamp = ms;
        inst.deviceChanged = true;
        return {};
    }
    const U8 mode = cdb[1] & 0x1F;
    if (mode == kModeVendor && cdb[0] == kWriteBuffer10 && e != nullptr && cdb[2] == kBufferCommandInterface &&
        !e->expander.cli.empty()) {
        // The command block: three zero bytes, 1, then the command text.
        if (wireBe(cdb + 6, 3) > data.size() || data.size() < kCommandTextAt)
            return illegal();
        const U32 n = std::min<U32>(static_cast<U32>(data.size()) - kCommandTextAt, kCommandTextLimit);
        const char* text = reinterpret_cast<const char*>(data.data() + kCommandTextAt);
        e->expander.cliCommand.assign(text, strnlen(text, n));
        return {};
    }
    if (mode == kModeVendor && cdb[0] == kWriteBuffer10) {
        if (e == nullptr || cdb[2] != kBufferMemory)
            return illegal();
        const U32 address = wireBe(cdb + 3, 4), length = wireBe(cdb + 7, 2);
        if (length % 4 != 0 || length > data.size())
            return illegal();
        if (simIsExpanderSelect(address, length)) {
            U32 v = 0;
            memcpy(&v, data.data(), 4);
            e->expander.routeSelect[address] = v;
            return {};
        }
        for (U32 i = 0; i < length; i += 4) {
            U32 v = 0;
            memcpy(&v, data.data() + i, 4);
            e->expander.memory[address + i] = v;
        }
        inst.deviceChanged = true;
        return {};
    }
    if (dev.kind == SimDeviceRef::Drive) {
        SimDrive* d = inst.ctrl.drive(dev.target.persistentId);
        if (d == nullptr)
            return illegal(SCSI_ASC_INVALID_OPCODE);
        return simDriveDownloadChunk(inst, *d, cdb, data.data(), static_cast<U32>(data.size()), &inst.deviceChanged);
    }
    if (e == nullptr)
        return illegal(SCSI_ASC_INVALID_OPCODE);
    SimScsiResult r = simDownloadChunk(inst, dev.target.persistentId, {&e->sesRevision, &e->sesPendingRevision}, cdb,
                                       data.data(), static_cast<U32>(data.size()), &inst.deviceChanged);
    if (unfinishedAtItsEnd(inst, dev.target.persistentId, r)) {
        inst.sesDownloadPrepared.erase(dev.target.persistentId);
        return illegal(kAscInvalidFieldInParameterList);
    }
    // An SES device reports four characters of revision.
    if (e->sesRevision.size() > 4)
        e->sesRevision.resize(4);
    return r;
}

SimScsiResult simDeviceBufferRead(const SimInstance& inst, const SimDeviceRef& dev, const U8* cdb, U32 dataLength)
{
    if (dev.kind != SimDeviceRef::Ses || dev.enclosure == nullptr)
        return illegal(SCSI_ASC_INVALID_OPCODE);
    if (cdb[0] == kMaintenanceIn) {
        if ((cdb[1] & 0x1F) != kTimestamp)
            return illegal();
        const U64 ms = dev.enclosure->sesTimestamp;
        SimScsiResult r;
        r.data = {0, 10, 0, 0};
        for (int i = 0; i < 6; ++i)
            r.data.push_back(static_cast<U8>(ms >> (40 - 8 * i)));
        r.data.insert(r.data.end(), {0, 0});
        const U32 allocation = wireBe(cdb + 6, 4);
        if (r.data.size() > allocation)
            r.data.resize(allocation);
        return r;
    }
    return expanderRead(inst, *dev.enclosure, cdb, dataLength);
}

bool simIsDeviceWriteFrame(const U8* frame, U32 frameBytes)
{
    // The frame may end after its CDB.
    if (frameBytes < offsetof(MPI3_SCSI_IO_REQUEST, CDB) + 16)
        return false;
    const U8* cdb = frame + offsetof(MPI3_SCSI_IO_REQUEST, CDB);
    // Route table selections and commands to the command interface change nothing kept.
    if (cdb[0] == kWriteBuffer10 && (cdb[1] & 0x1F) == kModeVendor &&
        ((cdb[2] == kBufferMemory && simIsExpanderSelect(wireBe(cdb + 3, 4), wireBe(cdb + 7, 2))) ||
         cdb[2] == kBufferCommandInterface))
        return false;
    return simIsDeviceWrite(cdb);
}
