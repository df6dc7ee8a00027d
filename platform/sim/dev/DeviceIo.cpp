// The MPI 3 requests the simulated controller carries to its devices: SCSI IO to a
// drive, SES device or virtual drive, SMP frames to an enclosure's expander, NVMe
// commands to an NVMe drive. Faults injected per device and operation code answer
// instead of the device; every command is kept in the instance's log for tests.
#include <algorithm>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "wire/Address.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {

// The log is a ring of the newest 4096 commands: logCommand drops the oldest entry before it adds
// one to a full log, so a long run cannot grow it without bound.
constexpr size_t kLogMax = 4096;
constexpr U8 kEnclosureTypeSas = 2;
constexpr U16 kNvmeStatusInvalidOpcode = 0x01;
constexpr U16 kNvmeStatusInvalidField = 0x02;
constexpr U16 kNvmeStatusInvalidNamespace = 0x0B;
constexpr U16 kNvmeVendorId = 0x1000;
constexpr U16 kNvmeOacsSelfTest = 0x0010;  // OACS bit 4: device self-test
constexpr U8 kRequestSense = 0x03;

// A view of the request's buffer entries. It borrows the caller's array, so it must not outlive
// the simDeviceRequest call that built it. The helpers below find the reply, data and sense
// buffers through it by entry type.
struct Io {
    const AK8_DRV_BUF_ENTRY* e;
    U32 n;
    const AK8_BUF_ENTRY* first(U8 type) const
    {
        // Only the first entry of a type with a non-zero address counts. Later entries of that
        // type are ignored, and data is not spread over several of them.
        for (U32 i = 0; i < n; ++i)
            if (e[i].entry.type == type && e[i].entry.address)
                return &e[i].entry;
        return nullptr;
    }
    // Copies `data` into the first entry of that type; the bytes written.
    U32 put(U8 type, const U8* data, size_t bytes, U32 limit = 0xFFFFFFFF) const
    {
        const AK8_BUF_ENTRY* d = first(type);
        if (!d)
            return 0;
        // The smallest of the data's size, the buffer's length and the caller's limit wins. With
        // 96 bytes of data, a 64-byte buffer and a limit of 255, 64 are copied and returned, so
        // callers report what really arrived and not what was on offer.
        U32 n = static_cast<U32>(std::min<size_t>({bytes, d->length, limit}));
        memcpy(at<U8>(d->address), data, n);
        return n;
    }
};

// The short answer, for a request that has nothing to report but its IOC status. Transfer counts,
// sense counts and SCSI status need fullReply instead.
void statusReply(const Io& io, U16 iocStatus)
{
    AK8_MPI_REPLY_AREA reply{};
    reply.replyType = AK8_REPLY_TYPE_STATUS_DESCRIPTOR;
    reply.status.IOCStatus = iocStatus;
    io.put(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, reinterpret_cast<const U8*>(&reply), sizeof reply);
}

// A full reply after the reply area's 4-byte header.
template <typename T>
void fullReply(const Io& io, T& reply, U8 function)
{
    reply.header.Function = function;
    // The first byte tells the host which kind of reply follows, and the other three header bytes
    // stay zero. A reply buffer shorter than the whole area gets a cut-off copy, since put limits
    // the length.
    U8 area[4 + sizeof(T)] = {AK8_REPLY_TYPE_FULL_REPLY};
    memcpy(area + 4, &reply, sizeof reply);
    io.put(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, area, sizeof area);
}

void scsiReply(const Io& io, U16 iocStatus, U8 scsiStatus, U32 transfer, U32 senseCount)
{
    MPI3_SCSI_IO_REPLY r{};
    r.IOCStatus = iocStatus;
    r.SCSIStatus = scsiStatus;
    r.TransferCount = transfer;
    r.SenseCount = senseCount;
    fullReply(io, r, MPI3_FUNCTION_SCSI_IO);
}

void logCommand(SimInstance& inst, U8 function, const SimDeviceRef& dev, U64 lun, const U8* bytes, U32 n)
{
    if (inst.deviceLog.size() >= kLogMax)
        inst.deviceLog.pop_front();
    inst.deviceLog.push_back(
        {function, dev.target.devHandle, dev.target.persistentId, lun, SimBytes(bytes, bytes + n)});
}

// The page a SCSI command reads, for faults kept to one: the diagnostic page, the log
// or mode page, the VPD page, and for ATA PASS-THROUGH the log address of a log read or else the ATA command
// (the SMART feature for SMART commands); -1 for other commands.
int pageOfCdb(const U8* cdb)
{
    // In the 16-byte ATA PASS-THROUGH CDB, byte 14 is the ATA command, byte 4 the low features
    // byte and byte 8 the low LBA byte, which holds the log address. For example, command 0x2F
    // with byte 8 at 0x04 gives page 4, while command 0xB0 with feature 0xDA gives 0xDA.
    constexpr U8 kLogSense = 0x4D, kModeSense6 = 0x1A, kReceiveDiagnostic = 0x1C, kAtaSmart = 0xB0,
                 kAtaReadLogExt = 0x2F, kSmartReadLog = 0xD5;
    switch (cdb[0]) {
    case kReceiveDiagnostic:
        return cdb[2];
    case kLogSense:
    case kModeSense6:
        // The top two bits of this byte are the page control field, so they are masked off: 0x4D
        // in the log page byte means page 0x0D.
        return cdb[2] & 0x3F;
    case SCSI_INQUIRY:
        // Without the EVPD bit the command asks for standard INQUIRY data, which has no page. A
        // fault limited to a page then does not match it.
        return (cdb[1] & 1) ? cdb[2] : -1;
    case SCSI_ATA_PASS_THROUGH_16:
        if (cdb[14] == kAtaReadLogExt || (cdb[14] == kAtaSmart && cdb[4] == kSmartReadLog))
            return cdb[8];
        return cdb[14] == kAtaSmart ? cdb[4] : cdb[14];
    default:
        return -1;
    }
}

// The log identifier of an NVMe Get Log Page, -1 for another command.
int pageOfNvme(const U8* cmd)
{
    constexpr U8 kGetLogPage = 0x02;
    // Byte 40 is the low byte of command dword 10, where Get Log Page carries its log identifier.
    return cmd[0] == kGetLogPage ? cmd[40] : -1;
}

void patched(const SimDeviceFault* f, SimBytes& data)
{
    if (!f || f->kind != SimDeviceFault::Patch)
        return;
    // The patch overwrites bytes that are there and never lengthens the data. Four patch bytes at
    // offset 510 of a 512-byte answer change only bytes 510 and 511.
    for (size_t i = 0; i < f->patch.size() && f->patchAt + i < data.size(); ++i)
        data[f->patchAt + i] = f->patch[i];
}

// The fault that answers this command instead of the device, if any; a counted
// fault is used up.
const SimDeviceFault* faultFor(SimInstance& inst, const SimDeviceRef& dev, U8 opcode, int page)
{
    if (dev.kind == SimDeviceRef::None)
        return nullptr;
    for (SimDeviceFault& f : inst.deviceFaults) {
        if (f.device != dev.target.persistentId || f.opcode != opcode || (f.page >= 0 && f.page != page))
            continue;
        // Each matching command that gets this far uses up one step of the delay before the fault
        // may answer. With after 2 and count 1, the first two matching commands pass, the third
        // gets the fault and the fourth passes again.
        if (f.after > 0) {
            --f.after;
            continue;
        }
        if (f.counted) {
            // A used-up fault stays in the list but is skipped, so a later fault for the same
            // command can still take over.
            if (f.remaining == 0)
                continue;
            --f.remaining;
        }
        return &f;
    }
    return nullptr;
}

void scsiIo(SimInstance& inst, const U8* frame, U32 frameBytes, const Io& io)
{
    MPI3_SCSI_IO_REQUEST req{};
    // A frame shorter than the request is accepted: the missing fields stay zero from the
    // initialisation above, and a longer frame is cut to the request's size.
    memcpy(&req, frame, std::min<size_t>(frameBytes, sizeof req));
    SimDeviceRef dev = simDeviceByHandle(inst, req.DevHandle);
    U32 cdbLength = (req.Flags & MPI3_SCSIIO_FLAGS_CDB_GREATER_THAN_16) ? 32 : 16;
    U64 lun;
    memcpy(&lun, req.LUN, 8);
    // Logging comes before the device check, so commands sent to a handle without a device are
    // recorded too.
    logCommand(inst, MPI3_FUNCTION_SCSI_IO, dev, lun, req.CDB, cdbLength);
    if (dev.kind == SimDeviceRef::None) {
        scsiReply(io, MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE, 0, 0, 0);
        return;
    }
    // Sense data goes into its own error response buffer, and the reply carries the number of
    // bytes that fitted. Without such a buffer the check condition is still reported, with a sense
    // count of 0.
    auto checkCondition = [&](const SimBytes& sense) {
        U32 n = io.put(AK8_BUF_TYPE_ERROR_RESPONSE, sense.data(), sense.size());
        scsiReply(io, MPI3_IOCSTATUS_SUCCESS, MPI3_SCSI_STATUS_CHECK_CONDITION, 0, n);
    };
    const bool reading = req.Flags & MPI3_SCSIIO_FLAGS_DATADIRECTION_READ;
    // Check condition, busy and nothing faults answer right here, so the command never reaches the
    // device and changes nothing there. Patch and IOC status faults let the device run first and
    // alter its answer afterwards.
    const SimDeviceFault* f = faultFor(inst, dev, req.CDB[0], pageOfCdb(req.CDB));
    // REQUEST SENSE hands the sense a fault names over as its data.
    if (f && f->kind == SimDeviceFault::CheckCondition && req.CDB[0] == kRequestSense) {
        SimBytes sense = simSense(f->key, f->asc, f->ascq, f->descriptorSense);
        // Byte 4 of the REQUEST SENSE CDB is the allocation length, so a value of 8 cuts longer
        // sense to 8 bytes. The data buffer and the request's data length may shorten it further.
        sense.resize(std::min<size_t>(sense.size(), req.CDB[4]));
        U32 moved = io.put(AK8_BUF_TYPE_DATA_IN, sense.data(), sense.size(), req.DataLength);
        scsiReply(io, MPI3_IOCSTATUS_SUCCESS, 0, moved, 0);
        return;
    }
    if (f && f->kind == SimDeviceFault::CheckCondition) {
        checkCondition(simSense(f->key, f->asc, f->ascq, f->descriptorSense));
        return;
    }
    if (f && f->kind == SimDeviceFault::Busy) {
        scsiReply(io, U16(MPI3_IOCSTATUS_BUSY), 0, 0, 0);
        return;
    }
    if (f && f->kind == SimDeviceFault::Nothing) {
        // Reports success without moving a byte. A read answered this way does not get the
        // underrun status that a short transfer would get below.
        statusReply(io, MPI3_IOCSTATUS_SUCCESS);
        return;
    }
    SimBytes dataOut;
    // The host's data is copied only when the request is not a read, and at most DataLength bytes
    // of it, even if the buffer is larger.
    if (const AK8_BUF_ENTRY* out = io.first(AK8_BUF_TYPE_DATA_OUT); out && !reading) {
        const U8* p = at<U8>(out->address);
        dataOut.assign(p, p + std::min<U32>(out->length, req.DataLength));
    }
    SimScsiResult r = simIsDeviceWrite(req.CDB)
                          ? simDeviceWrite(inst, dev, req.CDB, dataOut)
                          : simScsiCommand(inst, dev, req.CDB, cdbLength, lun, req.DataLength, dataOut);
    // The patch must be in place before the data is copied to the host below. If the device itself
    // ends in check condition, its data is dropped and the patch has no effect.
    patched(f, r.data);
    if (r.status == MPI3_SCSI_STATUS_CHECK_CONDITION) {
        checkCondition(r.sense);
        return;
    }
    U32 moved = reading ? io.put(AK8_BUF_TYPE_DATA_IN, r.data.data(), r.data.size(), req.DataLength) : 0;
    // The device has already run and its data is already in the host's buffer. Only the reply
    // differs: it carries the fault's IOC status and transfer count in place of the real ones.
    if (f && f->kind == SimDeviceFault::IocStatus) {
        scsiReply(io, f->iocStatus, r.status, f->transferCount, 0);
        return;
    }
    // A short read is reported as an underrun with the count that arrived: 96 bytes for a
    // DataLength of 255 gives a transfer count of 96. This test comes before the plain SCSI
    // status, but the status still travels in the reply.
    if (reading && moved < req.DataLength)
        scsiReply(io, MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN, r.status, moved, 0);
    else if (r.status)
        scsiReply(io, MPI3_IOCSTATUS_SUCCESS, r.status, moved, 0);
    else
        statusReply(io, MPI3_IOCSTATUS_SUCCESS);
}

// An enclosure of SAS type has an expander, which answers while the controller reaches it.
const SimEnclosure* expanderAt(const SimController& c, U64 sasAddress)
{
    for (const SimEnclosure& e : c.enclosures)
        if (e.type == kEnclosureTypeSas && simExpanderAddress(c, e) == sasAddress && c.reached(e))
            return &e;
    return nullptr;
}

void smpPassthrough(SimInstance& inst, const U8* frame, U32 frameBytes, const Io& io)
{
    MPI3_SMP_PASSTHROUGH_REQUEST req{};
    memcpy(&req, frame, std::min<size_t>(frameBytes, sizeof req));
    const AK8_BUF_ENTRY* out = io.first(AK8_BUF_TYPE_DATA_OUT);
    const U8* request = out ? at<U8>(out->address) : nullptr;
    U32 length = out ? out->length : 0;
    SimDeviceRef none;
    // An SMP frame goes to an expander address and not to a device handle, so its log entry
    // carries persistent ID 0xFFFF and keeps the SAS address in the LUN field.
    none.target.persistentId = 0xFFFF;
    logCommand(inst, MPI3_FUNCTION_SMP_PASSTHROUGH, none, req.SASAddress, request, length);
    MPI3_SMP_PASSTHROUGH_REPLY r{};
    const SimEnclosure* e = expanderAt(inst.ctrl, req.SASAddress);
    // A silent expander is treated as absent, so the host sees the same status as for an address
    // where nothing answers.
    if (e && e->expander.smpSilent)
        e = nullptr;
    // The null and length tests must stand before the read of request[0]. A bad frame to a present
    // expander gives an invalid field status, and a missing expander is reported first whatever
    // the frame holds.
    if (!e || !request || length < 2 || request[0] != SMP_FRAME_TYPE_REQUEST) {
        r.IOCStatus = e ? U16(MPI3_IOCSTATUS_INVALID_FIELD) : U16(MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE);
        fullReply(io, r, MPI3_FUNCTION_SMP_PASSTHROUGH);
        return;
    }
    SimBytes answer = simSmpAnswer(inst, *e, request, length);
    r.ResponseDataLength = static_cast<U16>(io.put(AK8_BUF_TYPE_DATA_IN, answer.data(), answer.size()));
    fullReply(io, r, MPI3_FUNCTION_SMP_PASSTHROUGH);
}

void nvmeText(U8* dst, size_t room, const std::string& text)
{
    // NVMe identify strings are padded with spaces and have no terminating zero. "1.00" in an
    // 8-byte field becomes the four characters and four spaces, and longer text is cut to the
    // field.
    memset(dst, ' ', room);
    memcpy(dst, text.data(), std::min(room, text.size()));
}

void nvmeError(const Io& io, U16 iocStatus, U16 status)
{
    MPI3_NVME_ENCAPSULATED_ERROR_REPLY r{};
    r.IOCStatus = iocStatus;
    // Bit 0 of the last two completion bytes is the phase tag, so the status code starts at bit 1:
    // invalid namespace, 0x0B, is stored as 0x16.
    U16 field = static_cast<U16>(status << 1);
    memcpy(r.NVMeCompletion + 14, &field, 2);
    fullReply(io, r, MPI3_FUNCTION_NVME_ENCAPSULATED);
}

void nvmeEncapsulated(SimInstance& inst, const U8* frame, U32 frameBytes, const Io& io)
{
    MPI3_NVME_ENCAPSULATED_REQUEST req{};
    memcpy(&req, frame, std::min<size_t>(frameBytes, sizeof req));
    U8 cmd[64] = {};
    // The NVMe command follows the request in the frame. Its length is limited by the stated
    // length, the 64 bytes of a command and what the frame really holds. A frame that ends with
    // the request, or before it, gives 0, and the command stays all zero.
    U32 cmdBytes = std::min<U32>({req.EncapsulatedCommandLength, static_cast<U32>(sizeof cmd),
                                  frameBytes > sizeof req ? frameBytes - static_cast<U32>(sizeof req) : 0});
    memcpy(cmd, frame + sizeof req, cmdBytes);
    SimDeviceRef dev = simDeviceByHandle(inst, req.DevHandle);
    logCommand(inst, MPI3_FUNCTION_NVME_ENCAPSULATED, dev, 0, cmd, cmdBytes);
    if (dev.kind != SimDeviceRef::Drive || dev.drive->iface != SimInterface::NVMe) {
        nvmeError(io,
                  dev.kind == SimDeviceRef::None ? U16(MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE)
                                                 : U16(MPI3_IOCSTATUS_INVALID_FIELD),
                  0);
        return;
    }
    const SimDeviceFault* f = faultFor(inst, dev, cmd[0], pageOfNvme(cmd));
    // Unlike in scsiIo, any fault but a patch answers before the drive is asked, including an IOC
    // status fault.
    if (f && f->kind != SimDeviceFault::Patch) {
        nvmeError(io, f->kind == SimDeviceFault::Busy ? U16(MPI3_IOCSTATUS_BUSY) : f->iocStatus, 0);
        return;
    }
    SimBytes log;
    U16 logStatus = 0;
    // A true result means the command was a log page read and is finished here, either with the
    // NVMe status it set or with the log's data. Other commands fall through to Identify.
    if (simNvmeLogPage(inst, *dev.drive, cmd, log, logStatus)) {
        if (logStatus) {
            // The IOC status is success because the controller delivered the command. The drive's
            // refusal is carried in the NVMe completion instead, as it is for the other command
            // errors below.
            nvmeError(io, MPI3_IOCSTATUS_SUCCESS, logStatus);
            return;
        }
        patched(f, log);
        io.put(AK8_BUF_TYPE_DATA_IN, log.data(), log.size(), req.DataLength);
        statusReply(io, MPI3_IOCSTATUS_SUCCESS);
        return;
    }
    if (cmd[0] != NVME_ADMIN_IDENTIFY) {
        nvmeError(io, MPI3_IOCSTATUS_SUCCESS, kNvmeStatusInvalidOpcode);
        return;
    }
    U32 nsid, cdw10;
    // Bytes 4 to 7 of an NVMe command hold the namespace ID and bytes 40 to 43 command dword 10,
    // whose low byte selects the identify structure.
    memcpy(&nsid, cmd + 4, 4);
    memcpy(&cdw10, cmd + 40, 4);
    const SimDrive& d = *dev.drive;
    SimBytes data(NVME_IDENTIFY_DATA_SIZE, 0);
    if ((cdw10 & 0xFF) == NVME_IDENTIFY_CNS_CONTROLLER) {
        memcpy(data.data(), &kNvmeVendorId, 2);
        memcpy(data.data() + 2, &kNvmeVendorId, 2);
        nvmeText(data.data() + 4, 20, d.serial.empty() ? "SIMNVME" + std::to_string(d.id) : d.serial);
        nvmeText(data.data() + 24, 40, d.product.empty() ? "SIM NVMe SSD" : d.product);
        nvmeText(data.data() + 64, 8, d.firmware.empty() ? "1.00" : d.firmware);
        // OACS: the drive serves the device self-test log, so it runs device self-tests.
        const U16 oacs = kNvmeOacsSelfTest;
        memcpy(data.data() + 256, &oacs, 2);
        // Each of the drive's LUNs appears as a namespace. This count at byte 516 matches the
        // range check below: with 2 LUNs, namespace IDs 1 and 2 are valid, while 0 and 3 are
        // refused.
        U32 namespaces = d.luns;
        memcpy(data.data() + 516, &namespaces, 4);
    } else if ((cdw10 & 0xFF) == NVME_IDENTIFY_CNS_NAMESPACE) {
        if (nsid == 0 || nsid > d.luns) {
            nvmeError(io, MPI3_IOCSTATUS_SUCCESS, kNvmeStatusInvalidNamespace);
            return;
        }
        // The first three 8-byte fields are the namespace's size, capacity and use. All get the
        // same block count, so the namespace reads as fully allocated.
        U64 blocks = simUnitBlocks(inst, dev);
        for (int i = 0; i < 3; ++i)
            memcpy(data.data() + 8 * i, &blocks, 8);
        // The block size is given as a power of two: 12 for 4096 bytes, 9 for 512. It goes in byte
        // 2 of the first LBA format entry at 128, which is the one in use because the format
        // selector stays zero.
        U8 lbads = d.blockSize == 4096 ? 12 : 9;
        data[128 + 2] = lbads;
    } else {
        nvmeError(io, MPI3_IOCSTATUS_SUCCESS, kNvmeStatusInvalidField);
        return;
    }
    io.put(AK8_BUF_TYPE_DATA_IN, data.data(), data.size(), req.DataLength);
    statusReply(io, MPI3_IOCSTATUS_SUCCESS);
}

}  // namespace

// Sends a request to its handler, which writes the answer into the caller's buffer entries. False
// means the function is not one of the three device functions, and then nothing was logged or
// written.
bool simDeviceRequest(SimInstance& inst, U8 function, const U8* frame, U32 frameBytes, const AK8_DRV_BUF_ENTRY* entries,
                      U32 count)
{
    Io io{entries, count};
    switch (function) {
    case MPI3_FUNCTION_SCSI_IO:
        scsiIo(inst, frame, frameBytes, io);
        break;
    case MPI3_FUNCTION_SMP_PASSTHROUGH:
        smpPassthrough(inst, frame, frameBytes, io);
        break;
    case MPI3_FUNCTION_NVME_ENCAPSULATED:
        nvmeEncapsulated(inst, frame, frameBytes, io);
        break;
    default:
        return false;
    }
    // The hook runs after the handler has filled the reply and data buffers, so it can look at the
    // finished answer or change it.
    if (inst.deviceAnswerHook)
        inst.deviceAnswerHook(function, frame, entries, count);
    return true;
}

// Reads one injected fault from JSON into f. It returns false on the first error, and f may then
// be partly filled, so the caller must not use it.
bool simDeviceFaultOf(const SimJsonIn& in, const SimController& c, SimDeviceFault& f)
{
    if (!in.object({"device", "opcode", "count", "after", "page", "sense", "busy", "nothing", "iocStatus",
                    "transferCount", "patch"}))
        return false;
    if (!in.has("device") || !in.has("opcode"))
        return in.fail("a device fault needs its device and operation code");
    SimJsonIn dv = in.at("device");
    bool found = false;
    // The device is either a number, taken as its persistent ID, or a text of enclosure and slot.
    // "32:5" finds the drive in slot 5 of enclosure 32 and stores its ID, which faultFor later
    // compares with the command's target.
    if (dv.isString()) {
        const std::string s(dv.str());
        size_t colon = s.find(':');
        U64 e = 0, slot = 0;
        if (colon != std::string::npos && SimJsonIn::numberOfText(s.substr(0, colon), e) && e <= 0xFFFF &&
            SimJsonIn::numberOfText(s.substr(colon + 1), slot) && slot <= 0xFFFF)
            for (const SimDrive& d : c.drives)
                if (d.enclosure == e && d.slot == slot) {
                    f.device = d.id;
                    found = true;
                }
        if (!found)
            return in.failAt("device", "no drive in slot \"" + simQuote(s) + "\"");
    } else if (!in.num("device", f.device)) {
        return false;
    }
    bool busy = false, nothing = false;
    U8 page = 0;
    if (!in.num("opcode", f.opcode) || !in.num("count", f.remaining, 1000) || !in.num("after", f.after, 1000) ||
        !in.num("page", page) || !in.flag("busy", busy) || !in.flag("nothing", nothing) ||
        !in.num("iocStatus", f.iocStatus) || !in.num("transferCount", f.transferCount))
        return false;
    // The page is copied only when given, because 0 is a real page number. Otherwise f.page keeps
    // its initial value, and a negative one matches every page.
    if (in.has("page"))
        f.page = page;
    // Without a count the fault keeps answering and never wears out.
    f.counted = in.has("count");
    if (f.counted && f.remaining == 0)
        return in.failAt("count", "a counted fault answers at least one command");
    // Busy and nothing count by their value, the other three by being present. So "busy": false
    // beside a patch is accepted, while sense together with iocStatus is refused.
    int kinds = (in.has("sense") ? 1 : 0) + (busy ? 1 : 0) + (nothing ? 1 : 0) + (in.has("iocStatus") ? 1 : 0) +
                (in.has("patch") ? 1 : 0);
    if (kinds != 1)
        return in.fail("a device fault is one of sense, busy, nothing, iocStatus and patch");
    if (in.has("patch")) {
        SimJsonIn p = in.at("patch");
        if (!p.object({"at", "bytes"}) || !p.num("at", f.patchAt, 0xFFFF) ||
            (p.has("bytes") && !p.at("bytes").numbers(f.patch, 0xFF, 64)))
            return false;
        f.kind = SimDeviceFault::Patch;
    }
    if (busy)
        f.kind = SimDeviceFault::Busy;
    else if (nothing)
        f.kind = SimDeviceFault::Nothing;
    else if (in.has("iocStatus"))
        f.kind = SimDeviceFault::IocStatus;
    if (in.has("sense")) {
        SimJsonIn s = in.at("sense");
        U8 format = 0;
        // The sense key is limited to 15 because it is a 4-bit field in sense data.
        if (!s.object({"key", "asc", "ascq", "format"}) || !s.num("key", f.key, 15) || !s.num("asc", f.asc) ||
            !s.num("ascq", f.ascq) || !s.word("format", format, {"fixed", "descriptor"}))
            return false;
        f.kind = SimDeviceFault::CheckCondition;
        f.descriptorSense = format == 1;
    }
    return true;
}
