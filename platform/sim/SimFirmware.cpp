// The simulated controller firmware behind the driver's MPT command: decodes the
// MPI 3 request frame and the buffer-entry list and answers IOC facts, configuration
// pages and management requests carrying DCMD frames from the instance's records.
#include <algorithm>
#include <cstring>

#include "platform/sim/Qk8Firmware.h"
#include "platform/sim/SimHost.h"
#include "platform/sim/pdi/PdiDcmd.h"
#include "wire/Address.h"
#include "wire/Ak8Types.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

namespace {

// The driver's own statuses for an MPT command it cannot pass to the firmware.
constexpr U32 kRetInvalidParameter = 0x0BAD0016;

// The count in a caller's list is one byte and can reach 255; simFirmwareMptCommand refuses more
// than this before it copies into the fixed array.
constexpr U32 kMaxEntries = 64;

// A private copy of the caller's entry list. The handlers work on it, while the addresses inside
// still point to the caller's buffers.
struct Entries {
    AK8_DRV_BUF_ENTRY e[kMaxEntries];
    U32 n = 0;
    // Entries with a zero address are passed over, so a result that is not null can be used for a
    // copy without another address check.
    const AK8_BUF_ENTRY* firstOfType(U8 type) const
    {
        for (U32 i = 0; i < n; ++i)
            if (e[i].entry.type == type && e[i].entry.address)
                return &e[i].entry;
        return nullptr;
    }
};

void writeReply(const Entries& list, U16 iocStatus, U32 logInfo)
{
    const AK8_BUF_ENTRY* r = list.firstOfType(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS);
    // With no reply entry, or one too short for 4 bytes, the status is dropped silently.
    if (!r || r->length < 4)
        return;
    AK8_MPI_REPLY_AREA reply{};
    reply.replyType = AK8_REPLY_TYPE_STATUS_DESCRIPTOR;
    // The flag that log information is present is set only for a nonzero logInfo, so a plain
    // status goes out unchanged.
    reply.status.IOCStatus = logInfo ? static_cast<U16>(iocStatus | MPI3_IOCSTATUS_LOGINFO_AVAILABLE) : iocStatus;
    reply.status.IOCLogInfo = logInfo;
    memcpy(at<U8>(r->address), &reply, std::min<size_t>(r->length, sizeof reply));
}

void iocFacts(SimInstance& inst, const Entries& list)
{
    const AK8_BUF_ENTRY* d = list.firstOfType(AK8_BUF_TYPE_DATA_IN);
    // Without a data-in entry the request still succeeds. A buffer longer than the described facts
    // keeps its old bytes after them.
    if (d)
        memcpy(at<U8>(d->address), inst.fw.iocFacts.data(), std::min<size_t>(d->length, inst.fw.iocFacts.size()));
    writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
}

void configPage(SimInstance& inst, const U8* frame, U32 frameBytes, const Entries& list, bool& changed)
{
    MPI3_CONFIG_REQUEST req{};
    // A frame shorter than the request structure leaves the missing fields at 0, and the page
    // lookup then uses those zeros.
    memcpy(&req, frame, std::min<size_t>(frameBytes, sizeof req));
    SimPage* page = nullptr;
    // The loop does not stop at a match, so among pages with the same type, number and address the
    // last one is used.
    for (SimPage& p : inst.fw.pages)
        if (p.type == req.PageType && p.number == req.PageNumber && p.address == req.PageAddress)
            page = &p;
    if (!page) {
        writeReply(list, MPI3_IOCSTATUS_CONFIG_INVALID_PAGE, 0);
        return;
    }
    switch (req.Action) {
    case MPI3_CONFIG_ACTION_PAGE_HEADER:
    case MPI3_CONFIG_ACTION_READ_DEFAULT:
    case MPI3_CONFIG_ACTION_READ_CURRENT:
    case MPI3_CONFIG_ACTION_READ_PERSISTENT: {
        const AK8_BUF_ENTRY* d = list.firstOfType(AK8_BUF_TYPE_DATA_IN);
        if (!d)
            break;
        // The header action returns just the page header; the three read actions return the same
        // stored bytes, as there is one copy of each page.
        size_t n = req.Action == MPI3_CONFIG_ACTION_PAGE_HEADER ? sizeof(AK8_CONFIG_PAGE_HEADER) : page->data.size();
        memcpy(at<U8>(d->address), page->data.data(), std::min<size_t>(d->length, n));
        break;
    }
    case MPI3_CONFIG_ACTION_WRITE_CURRENT:
    case MPI3_CONFIG_ACTION_WRITE_PERSISTENT: {
        const AK8_BUF_ENTRY* d = list.firstOfType(AK8_BUF_TYPE_DATA_OUT);
        // A write has to cover the whole page. A shorter buffer is refused before anything is
        // copied, so a page is never half updated.
        if (!d || d->length < page->data.size()) {
            writeReply(list, MPI3_IOCSTATUS_INVALID_FIELD, 0);
            return;
        }
        // The header stays the firmware's; only the page data changes.
        memcpy(page->data.data() + sizeof(AK8_CONFIG_PAGE_HEADER), at<U8>(d->address) + sizeof(AK8_CONFIG_PAGE_HEADER),
               page->data.size() - sizeof(AK8_CONFIG_PAGE_HEADER));
        // Current and persistent writes both land in the single stored copy, and the caller is
        // told that the instance has changed.
        changed = true;
        break;
    }
    default:
        writeReply(list, MPI3_IOCSTATUS_CONFIG_INVALID_ACTION, 0);
        return;
    }
    writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
}

// Copies a record into the caller's buffer as the firmware does for its kind and
// returns the bytes moved. An array says how many elements exist and how many it
// sent; a record says that the firmware filled it.
U32 serveRecord(const SimBytes& bytes, const std::string& kind, U8* out, U32 room)
{
    // An "array" record too short for a header is not treated as one and goes out below as plain
    // bytes.
    if (kind == "array" && bytes.size() >= sizeof(_AK8_ARRAY_HEADER_T)) {
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, bytes.data(), sizeof h);
        U32 size = h.sizeOfEachElementInBytes;
        // The number of elements comes from the described bytes, whatever the described header
        // says: 100 bytes after the header with 32-byte elements make 3, and the last 4 bytes are
        // not sent.
        U32 total = size ? static_cast<U32>((bytes.size() - sizeof h) / size) : 0;
        // Only whole elements are sent. If the room ends inside the header, fit is 0 and just the
        // part of the header that fits is copied.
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
        // The low three bits of the info word are the header type. Other values are left alone,
        // since those bytes may not be such a header.
        if ((info & 7) == 1 || (info & 7) == 2) {
            // Puts 7 in bits 3 to 5 and keeps the rest: 0x0001 becomes 0x0039. This is done in the
            // caller's copy, so the stored record keeps its described value.
            info = static_cast<U16>((info & ~0x38) | (7 << 3));
            memcpy(out, &info, 2);
        }
    }
    return n;
}

// A full MPI 3 reply: the function echoed at byte 3, the IOC status at 10 and the
// log information at 12.
void writeFullReply(const Entries& list, U8 function, U16 iocStatus, U32 logInfo)
{
    const AK8_BUF_ENTRY* r = list.firstOfType(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS);
    if (!r || r->length < 4)
        return;
    // The first 4 bytes hold the reply type, and the reply frame starts after them; hence the 4
    // added to each offset below.
    U8 reply[4 + 64] = {};
    reply[0] = AK8_REPLY_TYPE_FULL_REPLY;
    reply[4 + 3] = function;
    memcpy(reply + 4 + 10, &iocStatus, 2);
    memcpy(reply + 4 + 12, &logInfo, 4);
    memcpy(at<U8>(r->address), reply, std::min<size_t>(r->length, sizeof reply));
}

// A record without matches fits any mailbox. The number after the letter counts units of the
// field's size: b5 is byte 5, s2 is bytes 4 and 5, and any other letter with 1 is bytes 4 to 7.
bool mailboxMatches(const SimDcmdRecord& r, const U8* mbox)
{
    for (const auto& [field, value] : r.matches) {
        U32 idx = static_cast<U32>(std::stoul(field.substr(1)));
        // Has to start at 0, because the two-byte case fills only part of it before the
        // comparison.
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

// Finds the record that a store names by its key. When the key is unknown the data is dropped,
// though its length is still reported as transferred.
SimDcmdRecord* findRecord(SimInstance& inst, const std::string& key)
{
    for (SimDcmdRecord& r : inst.fw.dcmds)
        if (r.key == key)
            return &r;
    return nullptr;
}

void managementRequest(SimInstance& inst, const Entries& list, bool& changed)
{
    const AK8_BUF_ENTRY* reqE = list.firstOfType(AK8_BUF_TYPE_RAID_MGMT_REQUEST);
    const AK8_BUF_ENTRY* rspE = list.firstOfType(AK8_BUF_TYPE_RAID_MGMT_RESPONSE);
    if (!reqE || !rspE || reqE->length < sizeof(AK8_RAID_MGMT_REQUEST) || rspE->length < 28) {
        writeReply(list, MPI3_IOCSTATUS_INVALID_FIELD, 0);
        return;
    }
    AK8_RAID_MGMT_REQUEST req;
    memcpy(&req, at<U8>(reqE->address), sizeof req);
    U8* rsp = at<U8>(rspE->address);
    // Cleared before any handler runs, so fields and transfer lengths that nobody writes read as
    // 0.
    memset(rsp, 0, rspE->length);
    auto* response = reinterpret_cast<AK8_RAID_MGMT_RESPONSE*>(rsp);
    // The controller's own records and its reference check.
    if (simQk8ManagementRequest(inst, req, list.e, list.n, rsp, rspE->length, changed) ||
        simPdiManagementRequest(inst, req, list.e, list.n, rsp, rspE->length, changed)) {
        // The IOC status only says that the request was delivered. A refusal by the simulated
        // firmware is in fwStatus, so it also ends in success here.
        writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
        return;
    }

    SimDcmdRecord* rec = nullptr;
    // The first match in list order wins, so a record with mailbox matches has to stand before an
    // unrestricted one of the same opcode to be reached.
    for (SimDcmdRecord& r : inst.fw.dcmds)
        if (r.opcode == req.opCode && mailboxMatches(r, req.mbox)) {
            rec = &r;
            break;
        }
    if (!rec) {
        // Firmware names the opcode it does not know in the first extended status word.
        response->fwStatus = QK8_DCMD_STAT_UNKNOWN_CMD;
        response->fwExtStatus0 = req.opCode;
        writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
        return;
    }
    // Data entries follow the request, response and reply entries, one per request
    // data buffer from 1 on; transfer length k belongs to request buffer k + 1.
    U32 room = (rspE->length - 28) / 4 + 1;
    U32 count = 0;
    for (U32 i = 3; i < list.n && count < room; ++i, ++count) {
        const AK8_BUF_ENTRY& e = list.e[i].entry;
        U32 reqBuf = i - 2;
        // Stays 0 for an unused entry, for a buffer that is not described, and for reads from a
        // record that describes a failure.
        U32 transferred = 0;
        if (e.type == AK8_BUF_TYPE_DATA_IN && e.address && e.length) {
            auto it = rec->buffers.find(reqBuf);
            if (it != rec->buffers.end() && rec->fwStatus == 0) {
                auto kind = rec->kinds.find(reqBuf);
                // A buffer with no described kind is served as "record", so the status bits of its
                // header are rewritten.
                transferred = serveRecord(it->second, kind == rec->kinds.end() ? "record" : kind->second,
                                          at<U8>(e.address), e.length);
            }
        } else if (e.type == AK8_BUF_TYPE_DATA_OUT && e.address && e.length) {
            transferred = e.length;
            // A store sends the data of this request buffer to a buffer of another record, so a
            // later read of that record returns it.
            auto st = rec->stores.find(reqBuf);
            if (st != rec->stores.end() && rec->fwStatus == 0) {
                if (SimDcmdRecord* target = findRecord(inst, st->second.first)) {
                    SimBytes& bytes = target->buffers[st->second.second];
                    const U8* src = at<U8>(e.address);
                    // The first write to an empty buffer sets its size. Later ones keep that size:
                    // 16 bytes written to a 64-byte buffer replace bytes 0 to 15, and the rest
                    // stays.
                    if (bytes.empty())
                        bytes.assign(src, src + e.length);
                    else
                        memcpy(bytes.data(), src, std::min<size_t>(bytes.size(), e.length));
                    changed = true;
                }
            }
        }
        // Changes the reported length alone, after the data has been moved, so a description can
        // report a length that differs from the bytes copied.
        auto lie = rec->transferOverride.find(reqBuf);
        if (lie != rec->transferOverride.end())
            transferred = lie->second;
        memcpy(rsp + 28 + 4 * count, &transferred, 4);
    }
    response->numTransferLengths = static_cast<U8>(count);
    response->fwStatus = rec->fwStatus;
    response->fwExtStatus0 = rec->fwExt0;
    response->fwExtStatus1 = rec->fwExt1;
    writeReply(list, MPI3_IOCSTATUS_SUCCESS, 0);
}

}  // namespace

// Failures show up in two places: ret_val reports a command that was refused before any handler
// ran, and the reply entry carries the IOC status of one that was handled.
void simFirmwareMptCommand(SimInstance& inst, void* blockPtr, bool& changed)
{
    auto* block = static_cast<AK8_DRV_MPT_COMMAND*>(blockPtr);
    // The driver checks the command before handing it to the firmware.
    if (!block->mpi_msg_buf || block->requestLengthWords == 0 || !block->bufEntryList || block->bufEntryListSize < 8) {
        block->ret_val = kRetInvalidParameter;
        return;
    }
    Entries list;
    const U8* raw = at<U8>(block->bufEntryList);
    // The list begins with an 8-byte head whose first byte is the number of entries; the entries
    // follow from byte 8.
    U32 n = raw[0];
    // Both limits are needed before the copy below: the first protects the fixed array, the second
    // keeps the read inside the caller's list.
    if (n > kMaxEntries || ak8DrvBufEntryListSize(n) > block->bufEntryListSize) {
        block->ret_val = kRetInvalidParameter;
        return;
    }
    list.n = n;
    memcpy(list.e, raw + 8, sizeof(AK8_DRV_BUF_ENTRY) * n);
    const U8* frame = at<U8>(block->mpi_msg_buf);
    U32 frameBytes = block->requestLengthWords * 4u;
    U8 function = frameBytes >= 4 ? frame[3] : 0;

    // An injected status takes the place of the handler, so no data is returned and no record
    // changes, while ret_val still reports that the command went through.
    auto injected = inst.fw.iocStatusByFunction.find(function);
    if (injected != inst.fw.iocStatusByFunction.end()) {
        U32 logInfo = inst.fw.iocLogInfoByFunction.count(function) ? inst.fw.iocLogInfoByFunction[function] : 0;
        writeReply(list, injected->second, logInfo);
        block->ret_val = 0;
        return;
    }
    switch (function) {
    case MPI3_FUNCTION_IOC_FACTS:
        iocFacts(inst, list);
        break;
    case MPI3_FUNCTION_CONFIG:
        configPage(inst, frame, frameBytes, list, changed);
        break;
    case MPI3_FUNCTION_MGMT_PASSTHROUGH:
        managementRequest(inst, list, changed);
        break;
    // Answered with a full reply frame instead of a status descriptor; nothing in the instance is
    // changed.
    case MPI3_FUNCTION_IO_UNIT_CONTROL:
        writeFullReply(list, function, MPI3_IOCSTATUS_SUCCESS, 0);
        break;
    default:
        writeReply(list, MPI3_IOCSTATUS_INVALID_FUNCTION, 0);
        break;
    }
    // Set for unknown functions too: their error is in the reply, not in ret_val.
    block->ret_val = 0;
}
