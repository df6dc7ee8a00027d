// The simulated controller firmware behind the driver's MPT command: the driver's
// checks of the command, then the MPI 3 request: IOC facts, configuration pages, IO
// unit control and RAID management requests carrying DCMD frames, which the handler
// table answers from the controller's model.
#include "platform/sim/fw/Firmware.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/fw/Events.h"
#include "platform/sim/fw/Flash.h"
#include "platform/sim/fw/IocFacts.h"
#include "platform/sim/fw/MpiRequest.h"
#include "platform/sim/model/Clock.h"
#include "wire/Address.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/Ak8Types.h"
#include "wire/Bytes.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiDevice.h"
#include "wire/MpiWire.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Status.h"

namespace {

constexpr U32 kMaxEntries = 64;

// Fixed bytes of every RAID management request.
constexpr U8 kMgmtFixed0 = 1;
constexpr U8 kMgmtFixed8 = 5;

#define FACT(f)                                                              \
    {                                                                        \
#f, offsetof(MPI3_IOC_FACTS_DATA, f), sizeof(MPI3_IOC_FACTS_DATA::f) \
    }
const SimFactsField kFactsFields[] = {
    FACT(IOCFactsDataLength),
    FACT(FWVersionMajor),
    FACT(FWVersionMinor),
    FACT(FWVersionUnit),
    FACT(FWVersionDev),
    FACT(FWVersionCustomer),
    FACT(IOCCapabilities),
    FACT(IOCNumber),
    FACT(WhoInit),
    FACT(MaxMSIxVectors),
    FACT(MaxOutstandingRequests),
    FACT(IOCRequestFrameSize),
    FACT(ReplyFrameSize),
    FACT(IOCExceptions),
    FACT(MaxPersistentID),
    FACT(SGEModifierMask),
    FACT(SGEModifierValue),
    FACT(SGEModifierShift),
    FACT(ProtocolFlags),
    FACT(MaxSASInitiators),
    FACT(MaxDataLength),
    FACT(MaxSASExpanders),
    FACT(MaxEnclosures),
    FACT(MinDevHandle),
    FACT(MaxDevHandle),
    FACT(MaxPCIeSwitches),
    FACT(MaxNVMe),
    FACT(MaxHostDrives),
    FACT(MaxOperationalRequestQueues),
    FACT(MaxOperationalReplyQueues),
    FACT(ShutdownTimeout),
    FACT(Flags),
    FACT(DiagFDLSize),
    FACT(DiagTraceSize),
    FACT(MaxHostPCIeSwitches),
    FACT(DiagTtySize),
};
#undef FACT

// The requests that carry the reference the program last read, and the mailbox word
// that holds it, by opcode: the opcode table's marks, sorted when the program is built
// (the first row of an opcode counts, as in qk8FindOpcode).
struct ReferenceWord {
    U32 opcode;
    U32 word;
};

constexpr bool carriesReference(size_t i)
{
    if (!(kQk8Opcodes[i].flags & (QK8_OP_REF | QK8_OP_REF_W1)))
        return false;
    for (size_t k = 0; k < i; ++k)
        if (kQk8Opcodes[k].opcode == kQk8Opcodes[i].opcode)
            return false;
    return true;
}

constexpr size_t kReferencing = [] {
    size_t n = 0;
    for (size_t i = 0; i < std::size(kQk8Opcodes); ++i)
        n += carriesReference(i);
    return n;
}();

constexpr std::array<ReferenceWord, kReferencing> kReferenceWords = [] {
    std::array<ReferenceWord, kReferencing> words{};
    size_t n = 0;
    for (size_t i = 0; i < std::size(kQk8Opcodes); ++i)
        if (carriesReference(i))
            words[n++] = {kQk8Opcodes[i].opcode, (kQk8Opcodes[i].flags & QK8_OP_REF_W1) ? 1u : 0u};
    std::sort(words.begin(), words.end(),
              [](const ReferenceWord& a, const ReferenceWord& b) { return a.opcode < b.opcode; });
    return words;
}();

// The mailbox word of the reference an opcode's request carries, or null.
const ReferenceWord* referenceWord(U32 opcode)
{
    auto it = std::lower_bound(kReferenceWords.begin(), kReferenceWords.end(), opcode,
                               [](const ReferenceWord& w, U32 op) { return w.opcode < op; });
    return it != kReferenceWords.end() && it->opcode == opcode ? &*it : nullptr;
}

struct Entries {
    AK8_DRV_BUF_ENTRY e[kMaxEntries];
    U32 n = 0;
    SimMpiRequest request(const U8* frame, U32 frameBytes) const { return {frame, frameBytes, e, n}; }
    const AK8_BUF_ENTRY* firstOfType(U8 type) const { return request(nullptr, 0).firstOfType(type); }
};

// A change the firmware could not keep (the state file is its non-volatile store):
// refused as a hardware error of its flash, which names no drive.
void refuseUnkept(SimDcmd& d)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.hwError.cmdExtStatus = QK8_DCMD_STAT_EXT_FLASH_ERROR;
    ext.hwError.persistentId = 0xFFFF;
    d.refuse(QK8_DCMD_STAT_HW_ERROR, ext.w[0], ext.w[1]);
}

void writeReply(const Entries& list, U16 iocStatus, U32 logInfo)
{
    list.request(nullptr, 0).reply(iocStatus, logInfo);
}

// A request that did not complete (an injected IOC status too), in the form the
// firmware answers the function with: a full reply where only that carries a status
// (the image download, whose reply the library always reads whole, and the device
// requests, whose status descriptor alone means done), else the status descriptor.
void failedReply(const Entries& list, U8 function, U16 iocStatus, U32 logInfo)
{
    switch (function) {
    case MPI3_FUNCTION_CI_DOWNLOAD:
    case MPI3_FUNCTION_SCSI_IO:
    case MPI3_FUNCTION_SMP_PASSTHROUGH:
    case MPI3_FUNCTION_NVME_ENCAPSULATED:
        list.request(nullptr, 0)
            .fullReply(function, logInfo ? static_cast<U16>(iocStatus | MPI3_IOCSTATUS_LOGINFO_AVAILABLE) : iocStatus,
                       logInfo);
        return;
    default:
        writeReply(list, iocStatus, logInfo);
    }
}

void iocFacts(SimInstance& inst, const Entries& list)
{
    MPI3_IOC_FACTS_DATA facts{};
    for (const auto& [name, value] : inst.iocFacts)
        if (const SimFactsField* f = simFindFactsField(name))
            for (U32 i = 0; i < f->width; ++i)
                reinterpret_cast<U8*>(&facts)[f->offset + i] = static_cast<U8>(value >> (8 * i));
    // The flash copy the controller booted from, which an activation changes.
    facts.IOCExceptions = static_cast<U16>((facts.IOCExceptions & ~MPI3_IOC_EXCEPTION_BOOT_COPY) |
                                           (inst.ctrl.flash.bootCopy & MPI3_IOC_EXCEPTION_BOOT_COPY));
    // The personality a reset started with, which a set asked for.
    if (const U8 p = inst.ctrl.features.personality)
        facts.Flags = (facts.Flags & ~0xFu) |
                      (p == QK8_PERSONALITY_RAID ? MPI3_IOCFACTS_PERSONALITY_RAID : MPI3_IOCFACTS_PERSONALITY_EHBA);
    if (const AK8_BUF_ENTRY* d = list.firstOfType(AK8_BUF_TYPE_DATA_IN))
        memcpy(at<U8>(d->address), &facts, std::min<size_t>(d->length, sizeof facts));
    writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
}

// Serves an override's record into a caller's buffer as the firmware does for its
// kind and returns the bytes moved.
U32 serveBytes(const SimBytes& bytes, const std::string& kind, U8* out, U32 room)
{
    if (kind == "array" && bytes.size() >= sizeof(QK8_ARRAY_HEADER)) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, bytes.data(), sizeof h);
        U32 size = h.sizeOfEachElementInBytes;
        U32 total = size ? static_cast<U32>((bytes.size() - sizeof h) / size) : 0;
        U32 fit = room >= sizeof h && size ? std::min<U32>(total, (room - sizeof h) / size) : 0;
        h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
        h.availableNumberOfElements = static_cast<U16>(total);
        h.numberOfArrayElements = static_cast<U16>(fit);
        U32 head = std::min<U32>(room, sizeof h);
        memcpy(out, &h, head);
        if (fit)
            memcpy(out + sizeof h, bytes.data() + sizeof h, fit * size);
        return head + fit * size;
    }
    U32 n = static_cast<U32>(std::min<size_t>(room, bytes.size()));
    memcpy(out, bytes.data(), n);
    if (kind == "record" && n >= 2) {
        U16 info;
        memcpy(&info, out, 2);
        if ((info & 7) == AK8_API_HEADER_TYPE_REGULAR || (info & 7) == AK8_API_HEADER_TYPE_ARRAY) {
            info = static_cast<U16>((info & ~0x38) | (AK8_API_BUFFER_STATUS_SUCCESS << 3));
            memcpy(out, &info, 2);
        }
    }
    return n;
}

bool mailboxMatches(const SimDcmdOverride& o, const U8* mbox)
{
    for (const auto& [field, value] : o.matches) {
        U32 idx = static_cast<U32>(std::stoul(field.substr(1)));
        U32 v = 0;
        if (field[0] == 'b')
            v = mbox[idx];
        else if (field[0] == 's')
            memcpy(&v, mbox + 2 * idx, 2);
        else
            memcpy(&v, mbox + 4 * idx, 4);
        if (v != value)
            return false;
    }
    return true;
}

void serveOverride(const SimDcmdOverride& o, const Entries& list, U8* rsp, U32 rspLength)
{
    U32 room = (rspLength - 28) / 4 + 1;
    U32 count = 0;
    for (U32 i = 3; i < list.n && count < room; ++i, ++count) {
        const AK8_BUF_ENTRY& e = list.e[i].entry;
        U32 reqBuf = i - 2;
        U32 transferred = 0;
        if (e.type == AK8_BUF_TYPE_DATA_IN && e.address && e.length && o.fwStatus == 0) {
            auto it = o.buffers.find(reqBuf);
            if (it != o.buffers.end()) {
                auto kind = o.kinds.find(reqBuf);
                transferred = serveBytes(it->second, kind == o.kinds.end() ? "record" : kind->second, at<U8>(e.address),
                                         e.length);
            }
        } else if (e.type == AK8_BUF_TYPE_DATA_OUT && e.address && e.length) {
            transferred = e.length;
        }
        auto lie = o.transfer.find(reqBuf);
        if (lie != o.transfer.end())
            transferred = lie->second;
        memcpy(rsp + 28 + 4 * count, &transferred, 4);
    }
    auto* response = reinterpret_cast<AK8_RAID_MGMT_RESPONSE*>(rsp);
    response->numTransferLengths = static_cast<U8>(count);
    response->fwStatus = o.fwStatus;
    response->fwExtStatus0 = o.fwExt0;
    response->fwExtStatus1 = o.fwExt1;
}

// The extended status of a refusal that gives no reason: its object ids read
// 0xFFFF (no object), so the program names no drive or VD that was not at fault.
// Only an unknown command names something, its own opcode.
QK8_DCMD_STAT_EXT_DATA namingNothing(U16 fwStatus, U32 opcode)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    switch (fwStatus) {
    case QK8_DCMD_STAT_UNKNOWN_CMD:
        ext.w[0] = opcode;
        break;
    case QK8_DCMD_STAT_HW_ERROR:
        ext.hwError.persistentId = 0xFFFF;
        break;
    case QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD:
    case QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD:
        ext.unsupportedCmd.ldPersistentId = 0xFFFF;
        ext.unsupportedCmd.pdPersistentId = 0xFFFF;
        break;
    case QK8_DCMD_STAT_CMD_PD_MIX_NOT_ALLOWED:
        ext.pdMix.pdPersistentId1 = 0xFFFF;
        ext.pdMix.pdPersistentId2 = 0xFFFF;
        break;
    default:
        break;
    }
    return ext;
}

// A DCMD carries no more records than this (tests keep what is sent).
constexpr U32 kMostSentRecords = 8;

// Every drive and VD state a request changed is logged, whichever request it was, before
// the events the request logged itself (from the `logged`-th on: a configuration
// cleared after its drives were freed). The drives the request changed itself (`made`)
// come first, then those whose state followed from it.
void logStateChanges(SimInstance& inst, const std::vector<std::pair<U16, SimPdState>>& before,
                     const std::vector<U16>& made, const std::vector<std::pair<U16, U8>>& vdsBefore, size_t logged)
{
    SimEventLog& log = inst.ctrl.events;
    std::vector<SimEvent> own(log.events.begin() + static_cast<std::ptrdiff_t>(std::min(logged, log.events.size())),
                              log.events.end());
    log.events.resize(log.events.size() - own.size());
    log.nextSeq -= static_cast<U32>(own.size());
    for (const bool itself : {true, false})
        for (const auto& [id, from] : before)
            if (const SimDrive* drv = inst.ctrl.drive(id);
                drv && drv->state != from && (std::find(made.begin(), made.end(), id) != made.end()) == itself)
                simLogDriveStateChange(inst, id, from, drv->state);
    simLogVdStateChanges(inst, vdsBefore);
    for (SimEvent& e : own) {
        e.seq = log.nextSeq++;
        log.events.push_back(std::move(e));
    }
}

void managementRequest(SimInstance& inst, const Entries& list, SimChangeGuard& guard)
{
    const AK8_BUF_ENTRY* reqE = list.firstOfType(AK8_BUF_TYPE_RAID_MGMT_REQUEST);
    const AK8_BUF_ENTRY* rspE = list.firstOfType(AK8_BUF_TYPE_RAID_MGMT_RESPONSE);
    if (!reqE || !rspE || reqE->length != sizeof(AK8_RAID_MGMT_REQUEST) || rspE->length < 28) {
        writeReply(list, MPI3_IOCSTATUS_INVALID_FIELD, 0);
        return;
    }
    AK8_RAID_MGMT_REQUEST req;
    memcpy(&req, at<U8>(reqE->address), sizeof req);
    // The firmware takes only a request whose fixed bytes say what it is.
    if (req.fixed0 != kMgmtFixed0 || req.size != sizeof(AK8_RAID_MGMT_REQUEST) || req.fixed8 != kMgmtFixed8) {
        writeReply(list, MPI3_IOCSTATUS_INVALID_FIELD, 0);
        return;
    }
    U8* rsp = at<U8>(rspE->address);
    memset(rsp, 0, rspE->length);
    SimDcmd d(inst, req, list.e, list.n);
    inst.dcmdCalls[req.opCode]++;
    std::array<U8, 32> mbox;
    memcpy(mbox.data(), req.mbox, mbox.size());
    inst.dcmdMailboxes[req.opCode].push_back(mbox);
    if (inst.dcmdArrivalHook)
        inst.dcmdArrivalHook(req.opCode, req.mbox, [&d](U32 k, U32& length) { return d.sentBuffer(k, length); });
    if (inst.keepSentRecordsOf.count(req.opCode)) {
        std::vector<SimBytes> sent;
        U32 length = 0;
        for (U32 k = 1; k <= kMostSentRecords; ++k)
            if (const U8* b = d.sentBuffer(k, length))
                sent.emplace_back(b, b + length);
        inst.dcmdSentRecords[req.opCode].push_back(std::move(sent));
    }
    for (SimDcmdFault& f : inst.dcmdFaults)
        if (f.opcode == req.opCode && (f.device == kSimAnyDevice || f.device == wireLe16(req.mbox)) &&
            f.seen++ >= f.after && f.done < f.times) {
            ++f.done;
            QK8_DCMD_STAT_EXT_DATA ext =
                f.hasExt ? QK8_DCMD_STAT_EXT_DATA{.w = {f.ext0, f.ext1}} : namingNothing(f.fwStatus, req.opCode);
            d.refuse(f.fwStatus, ext.w[0], ext.w[1]);
            d.finish(rsp, rspE->length);
            writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
            return;
        }

    const SimDcmdOverride* given = nullptr;
    for (const SimDcmdOverride& o : inst.dcmdOverrides)
        if (o.opcode == req.opCode && mailboxMatches(o, req.mbox)) {
            given = &o;
            break;
        }
    if (given && given->fwStatus) {
        serveOverride(*given, list, rsp, rspE->length);
        writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
        return;
    }
    const SimDcmdRow* row = simFindDcmd(req.opCode);
    bool changes = row && (row->flags & SIM_DCMD_CHANGES);
    if (changes && !guard.begin(inst)) {
        // Another run holds the controller: it cannot take the request now.
        if (guard.heldElsewhere()) {
            writeReply(list, MPI3_IOCSTATUS_BUSY, 0);
            return;
        }
        refuseUnkept(d);
        d.finish(rsp, rspE->length);
        writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
        return;
    }
    // The controller's own work is worked out before the request is looked at (for a
    // change, as the guard took the controller): a reference the program read in this run
    // was read after what ended had settled. A read that sees the controller work on its
    // own keeps what it saw, once a run.
    if (row && !given && !changes && simWorkOnItsOwn(inst) && !inst.ownWorkTried) {
        inst.ownWorkTried = true;
        if (guard.beginKeep(inst)) {
            simWorkOnItsOwn(inst);  // the state may hold more than this run read
            simMarkWork(inst.ctrl);
            guard.endKeep(inst);
        }
    }
    // Changing requests carry the reference the program last read; a stale one
    // names the controller's current sequence number.
    if (const ReferenceWord* carried = referenceWord(req.opCode)) {
        U32 sent = d.w(carried->word);
        if (sent != inst.ctrl.ref) {
            QK8_DCMD_STAT_EXT_DATA ext{};
            ext.invalidSeqNum.value = static_cast<U16>(inst.ctrl.ref >> 16);
            ext.invalidSeqNum.type = 0;
            d.refuse(QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER, ext.w[0], ext.w[1]);
        }
    }
    if (!d.refused()) {
        if (given) {
            serveOverride(*given, list, rsp, rspE->length);
            if (changes)
                guard.end(inst, false);
            writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
            return;
        }
        if (row) {
            std::vector<std::pair<U16, SimPdState>> states;
            std::vector<std::pair<U16, U8>> vdStates;
            if (changes) {
                for (const SimDrive& drv : inst.ctrl.drives)
                    states.emplace_back(drv.id, drv.state);
                vdStates = simVdStates(inst.ctrl);
            }
            const size_t logged = inst.ctrl.events.events.size();
            row->handler(d);
            if (d.changed) {
                std::vector<U16> made;
                for (const auto& [id, from] : states)
                    if (const SimDrive* drv = inst.ctrl.drive(id); drv && drv->state != from)
                        made.push_back(id);
                simFollowMembers(inst.ctrl);
                simLogRebuildsFailed(inst, simFailLostRebuilds(inst.ctrl));
                logStateChanges(inst, states, made, vdStates, logged);
                // The firmware answers what the change left degraded with its spares.
                for (const SimSpareTakeover& t : simTakeOverSpares(inst.ctrl, simWorkMs())) {
                    if (t.replaced != 0xFFFF)
                        simLogDriveStateChange(inst, t.replaced, SimPdState::Failed, SimPdState::UBad);
                    simLogDriveStateChange(inst, t.spare, t.spareWas, SimPdState::Rbld);
                    simLogRebuildAutoStarted(inst, t.spare);
                }
                // What the change takes on at once: a drive it took leaves its patrol read
                // cycle, a virtual drive whose check it ended the scheduled check's.
                simWorkOnItsOwn(inst);
                simMarkWork(inst.ctrl);
            }
            U32 room = 0;
            for (U32 k = 1; inst.dcmdAnswerHook && !d.refused() && k + 2 < list.n; ++k)
                if (U8* data = d.readBuffer(k, room))
                    inst.dcmdAnswerHook(req.opCode, req.mbox, k, data, room);
        } else
            d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, req.opCode);  // the firmware names the opcode it does not know
    }
    // A change that could not be saved did not happen.
    if (changes && !guard.end(inst, d.changed))
        refuseUnkept(d);
    d.finish(rsp, rspE->length);
    writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
}

// The request as the handlers of the event log, images and diagnostic buffers see it.
}  // namespace

bool simControllerReset(SimInstance& inst, SimChangeGuard& guard)
{
    if (!guard.begin(inst))
        return false;
    const bool flash = simFlashReset(inst);
    const bool profile = simStartRequestedProfile(inst.ctrl);
    const bool personality = simStartRequestedPersonality(inst.ctrl);
    const bool sid = simStartRequestedSid(inst.ctrl);
    return guard.end(inst, flash || profile || personality || sid);
}

const SimFactsField* simFindFactsField(std::string_view name)
{
    for (const SimFactsField& f : kFactsFields)
        if (name == f.name)
            return &f;
    return nullptr;
}

void simFirmwareMptCommand(SimInstance& inst, void* blockPtr, SimChangeGuard& guard)
{
    auto* block = static_cast<AK8_DRV_MPT_COMMAND*>(blockPtr);
    const SimControllerClock clock(inst.ctrl);
    // The driver checks the command before handing it to the firmware.
    if (!block->mpi_msg_buf || block->requestLengthWords == 0 || !block->bufEntryList || block->bufEntryListSize < 8 ||
        block->ctrlHandle != static_cast<U8>(inst.number)) {
        block->ret_val = AK8_DRV_RET_INVALID_PARAMETER;
        return;
    }
    Entries list;
    const U8* raw = at<U8>(block->bufEntryList);
    U32 n = raw[0];
    if (n > kMaxEntries || ak8DrvBufEntryListSize(n) > block->bufEntryListSize) {
        block->ret_val = AK8_DRV_RET_INVALID_PARAMETER;
        return;
    }
    list.n = n;
    memcpy(list.e, raw + 8, sizeof(AK8_DRV_BUF_ENTRY) * n);
    const U8* frame = at<U8>(block->mpi_msg_buf);
    U32 frameBytes = block->requestLengthWords * 4u;
    U8 function = frameBytes >= 4 ? frame[3] : 0;
    inst.dataInMoved = -1;

    auto injected = inst.iocStatusByFunction.find(function);
    if (injected != inst.iocStatusByFunction.end()) {
        U32 logInfo = inst.iocLogInfoByFunction.count(function) ? inst.iocLogInfoByFunction[function] : 0;
        failedReply(list, function, injected->second, logInfo);
        block->ret_val = 0;
        return;
    }
    switch (function) {
    case MPI3_FUNCTION_IOC_FACTS:
        iocFacts(inst, list);
        break;
    case MPI3_FUNCTION_CONFIG:
        simConfigPage(inst, list.request(frame, frameBytes), guard);
        break;
    case MPI3_FUNCTION_MGMT_PASSTHROUGH:
        managementRequest(inst, list, guard);
        break;
    case MPI3_FUNCTION_IO_UNIT_CONTROL:
        simIoUnitControl(inst, list.request(frame, frameBytes), guard);
        break;
    case MPI3_FUNCTION_PERSISTENT_EVENT_LOG:
        simPelRequest(inst, list.request(frame, frameBytes), guard);
        break;
    case MPI3_FUNCTION_CI_DOWNLOAD:
        simCiDownload(inst, list.request(frame, frameBytes), guard);
        break;
    case MPI3_FUNCTION_CI_UPLOAD:
        simCiUpload(inst, list.request(frame, frameBytes));
        break;
    case MPI3_FUNCTION_DIAG_BUFFER_MANAGE:
        simDiagBufferManage(inst, list.request(frame, frameBytes), guard);
        break;
    case MPI3_FUNCTION_DIAG_BUFFER_UPLOAD:
        simDiagBufferUpload(inst, list.request(frame, frameBytes));
        break;
    default: {
        // A drive's SMART switched on or off stays so, and so do its self-tests and
        // what a device was written (an image, a clock, expander memory): the next run
        // finds them.
        const bool scsi = function == MPI3_FUNCTION_SCSI_IO;
        const bool smart = scsi && simIsSmartChange(frame, frameBytes);
        const bool write = scsi && simIsDeviceWriteFrame(frame, frameBytes);
        const bool test = scsi && simIsSelfTestFrame(inst, frame, frameBytes);
        const bool kept = smart || write || test;
        if (kept && !guard.begin(inst)) {
            failedReply(list, function, simNotBegunIocStatus(guard), 0);
            break;
        }
        inst.deviceChanged = false;
        const bool handled = simDeviceRequest(inst, function, frame, frameBytes, list.e, list.n);
        bool changed = inst.deviceChanged;
        if (smart)
            changed = simKeepSmartStates(inst) || changed;
        if (test)
            changed = simKeepSelfTests(inst) || changed;
        if (kept && !guard.end(inst, changed))
            failedReply(list, function, kSimUnkeptIocStatus, 0);
        else if (!handled)
            failedReply(list, function, MPI3_IOCSTATUS_INVALID_FUNCTION, 0);
        break;
    }
    }
    block->ret_val = 0;
}
