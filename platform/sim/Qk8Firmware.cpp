/*
 * Builds the replies to controller information and properties reads, keeps a property change, and
 * turns away requests that carry an outdated controller reference. simQk8ManagementRequest picks
 * the path: for a read, serveReads asks ctrlInfoBuffer or propertiesBuffer for the bytes of a
 * data-in entry and place copies them out, while Reply gathers the lengths and finish writes the
 * status last. These paths share the records in inst.fw.dcmds, and the reference held there moves
 * on with an accepted change. simQk8ApplyField edits single fields of such records, so a later
 * read shows what it has set.
 */
#include "platform/sim/Qk8Firmware.h"
#include "wire/Address.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "wire/Qk8Opcodes.h"
#include "wire/Qk8Records.h"

namespace {

// Request buffers of the controller information reply.
enum : U32 {
    kStatic = 2,
    kDynamic = 3,
    kReceptacles = 4,
    kOem = 5,
    kPopStatic = 6,
    kPopDynamic = 7,
    kPsoc = 8,
    kPopPsoc = 9,
};
// ... and of the properties reply.
enum : U32 { kPropValue = 2, kPropPopulated = 3, kPropModifiable = 4, kPropDefaults = 5 };

constexpr U32 kRefOffset = 8;  // every controller record carries the reference at 8

// Records tied to mailbox values are passed over; the first unrestricted record of the opcode is
// taken. The pointer leads into inst.fw.dcmds, so a write through it changes the instance.
SimDcmdRecord* recordOf(SimInstance& inst, U32 opcode)
{
    for (SimDcmdRecord& r : inst.fw.dcmds)
        if (r.opcode == opcode && r.matches.empty())
            return &r;
    return nullptr;
}

// The firmware's controller records are served from a description that gives the
// whole value record; a shorter one is served byte for byte as given (transport
// tests use such records).
SimDcmdRecord* fullRecordOf(SimInstance& inst, U32 opcode)
{
    SimDcmdRecord* r = recordOf(inst, opcode);
    if (!r)
        return nullptr;
    U32 size = opcode == QK8_DCMD_CTRL_INFO_GET ? sizeof(QK8_CTRL_STATIC_INFO) : sizeof(QK8_CTRL_PROPERTIES);
    // Buffer 2 holds the value record for both opcodes: kStatic and kPropValue are both 2.
    auto it = r->buffers.find(2);
    return it != r->buffers.end() && it->second.size() >= size ? r : nullptr;
}

// A regular record of `size` bytes: the described bytes, or zeros, with its header.
SimBytes regular(const SimDcmdRecord& r, U32 buffer, U32 size, U8 fill)
{
    // The fill shows only when the buffer is not described at all. With a fill of 0xFF and 16
    // described bytes, byte 16 onwards is 0, so those fields of a populated copy read as not
    // reported.
    SimBytes b(size, fill);
    auto it = r.buffers.find(buffer);
    if (it != r.buffers.end()) {
        b.assign(size, 0);
        memcpy(b.data(), it->second.data(), std::min<size_t>(size, it->second.size()));
    }
    // The header goes over the first bytes after the copy, so a described header does not reach
    // the caller. The info word is set after qk8SetRegularHeader so that the success status
    // stands.
    QK8_API_HEADER h{};
    qk8SetRegularHeader(h, size);
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    memcpy(b.data(), &h, sizeof h);
    return b;
}

// Has to name the same buffers that ctrlInfoBuffer and propertiesBuffer fill with 0xFF; otherwise
// a copy would change its meaning as soon as one of its fields is named in the description.
bool isCopyBuffer(U32 opcode, U32 buffer)
{
    if (opcode == QK8_DCMD_CTRL_INFO_GET)
        return buffer == kPopStatic || buffer == kPopDynamic || buffer == kPopPsoc;
    if (opcode == QK8_DCMD_CTRL_PROPERTIES_GET)
        return buffer == kPropPopulated || buffer == kPropModifiable;
    return false;
}

// A null result means the buffer has no fields that can be named, as with the receptacle array;
// simQk8ApplyField then reports an unknown field. A copy shares the table of its value record,
// because the layout is the same.
const QK8_FIELD_TABLE* tableOf(U32 opcode, U32 buffer)
{
    if (opcode == QK8_DCMD_CTRL_INFO_GET) {
        switch (buffer) {
        case kStatic:
        case kPopStatic:
            return &kQk8CtrlStaticInfoFieldTable;
        case kDynamic:
        case kPopDynamic:
            return &kQk8CtrlDynamicInfoFieldTable;
        case kOem:
            return &kQk8CtrlOemInfoFieldTable;
        case kPsoc:
        case kPopPsoc:
            return &kQk8CtrlPsocInfoFieldTable;
        default:
            return nullptr;
        }
    }
    if (opcode == QK8_DCMD_CTRL_PROPERTIES_GET && buffer >= kPropValue && buffer <= kPropDefaults)
        return &kQk8CtrlPropertiesFieldTable;
    return nullptr;
}

// The controller information reply, buffer by buffer, as the firmware builds it.
SimBytes ctrlInfoBuffer(SimInstance& inst, const SimDcmdRecord& r, U32 buffer)
{
    U32 ref = simQk8CurrentRef(inst);
    SimBytes b;
    switch (buffer) {
    case kStatic:
        b = regular(r, buffer, sizeof(QK8_CTRL_STATIC_INFO), 0);
        break;
    case kDynamic:
        b = regular(r, buffer, sizeof(QK8_CTRL_DYNAMIC_INFO), 0);
        break;
    case kOem:
        b = regular(r, buffer, sizeof(QK8_CTRL_OEM_INFO), 0);
        break;
    case kPopStatic:
        b = regular(r, buffer, sizeof(QK8_CTRL_STATIC_INFO), 0xFF);
        break;
    case kPopDynamic:
        b = regular(r, buffer, sizeof(QK8_CTRL_DYNAMIC_INFO), 0xFF);
        break;
    // Both cases test for kPsoc, so a described kPopPsoc on its own is not served. The empty
    // result becomes a transfer length of 0.
    case kPsoc:
    case kPopPsoc:
        // A controller without the board microcontroller reports no PSOC records.
        if (!r.buffers.count(kPsoc))
            return {};
        b = regular(r, buffer, sizeof(QK8_CTRL_PSOC_INFO), buffer == kPopPsoc ? 0xFF : 0);
        break;
    case kReceptacles: {
        // A described array is returned with its own header, since place reads the element size
        // from it. Anything shorter than a header is treated as not described.
        auto it = r.buffers.find(buffer);
        if (it != r.buffers.end() && it->second.size() >= sizeof(QK8_ARRAY_HEADER))
            return it->second;
        // No connectors described: an honest empty array.
        QK8_ARRAY_HEADER h{};
        h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
        h.sizeOfEachElementInBytes = sizeof(QK8_CTRL_RECEPTACLE_INFO);
        b.assign(sizeof h, 0);
        memcpy(b.data(), &h, sizeof h);
        return b;
    }
    default:
        return {};
    }
    // The described bytes may hold an older reference than the current one, because a property
    // change is stored in the properties record alone. Stamping both value records keeps them in
    // step with it. The populated copies are left out: their bytes at this offset are flags, not a
    // reference.
    if (buffer == kStatic || buffer == kDynamic)
        memcpy(b.data() + kRefOffset, &ref, 4);
    return b;
}

SimBytes propertiesBuffer(SimInstance& inst, const SimDcmdRecord& r, U32 buffer)
{
    U32 ref = simQk8CurrentRef(inst);
    SimBytes b;
    switch (buffer) {
    case kPropValue:
        b = regular(r, buffer, sizeof(QK8_CTRL_PROPERTIES), 0);
        break;
    case kPropPopulated:
    case kPropModifiable:
        b = regular(r, buffer, sizeof(QK8_CTRL_PROPERTIES), 0xFF);
        break;
    case kPropDefaults:
        // Without described defaults the firmware's defaults are the values it was
        // shipped with: the described value record.
        b = regular(r, r.buffers.count(kPropDefaults) ? kPropDefaults : kPropValue, sizeof(QK8_CTRL_PROPERTIES), 0);
        break;
    default:
        return {};
    }
    // The stored record may hold 0 here while the controller information supplies the reference,
    // so the current one is written in for the caller to send back with a change.
    if (buffer == kPropValue)
        memcpy(b.data() + kRefOffset, &ref, 4);
    return b;
}

// Places a record in a caller's buffer: an array reply holds as many whole elements
// as fit and says how many there are in all; other records are cut at the buffer.
U32 place(const SimBytes& rec, bool isArray, U8* out, U32 room)
{
    if (!isArray) {
        U32 n = static_cast<U32>(std::min<size_t>(room, rec.size()));
        memcpy(out, rec.data(), n);
        return n;
    }
    // Reads a whole header without a check; ctrlInfoBuffer returns no receptacle array shorter
    // than that.
    QK8_ARRAY_HEADER h;
    memcpy(&h, rec.data(), sizeof h);
    U32 size = h.sizeOfEachElementInBytes;
    U32 held = size ? static_cast<U32>((rec.size() - sizeof h) / size) : 0;
    // A description may announce more elements than it has bytes for: a header saying 10 with
    // bytes for 4 gives 10 available and at most 4 sent.
    U32 total = std::max<U32>(h.availableNumberOfElements, held);
    // With 32-byte elements and room for the header plus 100 bytes, 3 fit and 96 bytes follow the
    // header. An element size of 0, or room for less than a header, gives no elements.
    U32 fit = room >= sizeof h && size ? std::min<U32>(held, (room - sizeof h) / size) : 0;
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    h.availableNumberOfElements = static_cast<U16>(total);
    h.numberOfArrayElements = static_cast<U16>(fit);
    U32 head = std::min<U32>(room, sizeof h);
    memcpy(out, &h, head);
    if (fit)
        memcpy(out + sizeof h, rec.data() + sizeof h, fit * size);
    return head + fit * size;
}

struct Reply {
    U8* rsp;
    U32 room;  // transfer lengths the response has room for
    U32 count = 0;
    void transfer(U32 length)
    {
        if (count < room)
            memcpy(rsp + 28 + 4 * count, &length, 4);
        // Counting goes on when the length itself is dropped; finish caps the reported number at
        // room.
        ++count;
    }
    // Reports the lengths gathered so far, so serveReads has to run first. Without it the reply
    // says 0 transfer lengths, as the early refusals of a property change do.
    void finish(U16 fwStatus, U32 ext0, U32 ext1)
    {
        auto* r = reinterpret_cast<AK8_RAID_MGMT_RESPONSE*>(rsp);
        r->numTransferLengths = static_cast<U8>(std::min(count, room));
        r->fwStatus = fwStatus;
        r->fwExtStatus0 = ext0;
        r->fwExtStatus1 = ext1;
    }
};

// Data entries follow the request, response and reply entries; entry 3 + k is
// request buffer k + 1.
template <typename Serve>
void serveReads(const AK8_DRV_BUF_ENTRY* entries, U32 count, Reply& reply, Serve serve)
{
    for (U32 i = 3; i < count; ++i) {
        const AK8_BUF_ENTRY& e = entries[i].entry;
        // An entry that is skipped still reports a length of 0, so later lengths stay at the
        // position of their own request buffer. Outgoing data counts as taken in full, without
        // calling serve.
        U32 moved = 0;
        if (e.type == AK8_BUF_TYPE_DATA_IN && e.address && e.length)
            moved = serve(i - 2, at<U8>(e.address), e.length);
        else if (e.type == AK8_BUF_TYPE_DATA_OUT && e.address && e.length)
            moved = e.length;
        reply.transfer(moved);
    }
}

void staleReference(Reply& reply, U32 current)
{
    // Invalid sequence number of the controller (type 0): the number it holds now.
    QK8_DCMD_STAT_EXT_DATA ext{};
    // The sequence number is the upper half of the reference: 0x00070001 gives 7. The fields are
    // filled by name and then sent as the two raw words of the same union.
    ext.invalidSeqNum.value = static_cast<U16>(current >> 16);
    ext.invalidSeqNum.type = 0;
    reply.finish(QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER, ext.w[0], ext.w[1]);
}

}  // namespace

U32 simQk8CurrentRef(SimInstance& inst)
{
    // The properties record is where a change leaves the new reference (it is the
    // record the firmware keeps); before any change it is the described one.
    U32 ref = 0;
    if (SimDcmdRecord* info = recordOf(inst, QK8_DCMD_CTRL_INFO_GET)) {
        auto it = info->buffers.find(kStatic);
        if (it != info->buffers.end() && it->second.size() >= kRefOffset + 4)
            memcpy(&ref, it->second.data() + kRefOffset, 4);
    }
    if (SimDcmdRecord* props = recordOf(inst, QK8_DCMD_CTRL_PROPERTIES_GET)) {
        auto it = props->buffers.find(kPropValue);
        U32 stored = 0;
        if (it != props->buffers.end() && it->second.size() >= kRefOffset + 4)
            memcpy(&stored, it->second.data() + kRefOffset, 4);
        // A stored 0 counts as no reference, so the one from the controller information stays in
        // force until the properties record holds another value.
        if (stored)
            ref = stored;
    }
    return ref;
}

// On each path that returns false the response is still unwritten, which lets the caller offer the
// same request to the next handler.
bool simQk8ManagementRequest(SimInstance& inst, const AK8_RAID_MGMT_REQUEST& req, const AK8_DRV_BUF_ENTRY* entries,
                             U32 count, U8* response, U32 responseLength, bool& changed)
{
    if (responseLength < 28)
        return false;
    Reply reply{response, (responseLength - 28) / 4 + 1};
    const U32 op = req.opCode;

    if (op == QK8_DCMD_CTRL_INFO_GET || op == QK8_DCMD_CTRL_PROPERTIES_GET) {
        SimDcmdRecord* r = fullRecordOf(inst, op);
        if (!r || r->fwStatus)
            return false;  // undescribed or failing: the generic path answers
        // An empty record leaves the caller's buffer untouched and reports length 0. The
        // receptacle list is the one buffer placed as an array; the others are cut at the caller's
        // length.
        serveReads(entries, count, reply, [&](U32 buffer, U8* out, U32 room) -> U32 {
            SimBytes b =
                op == QK8_DCMD_CTRL_INFO_GET ? ctrlInfoBuffer(inst, *r, buffer) : propertiesBuffer(inst, *r, buffer);
            if (b.empty())
                return 0;
            return place(b, op == QK8_DCMD_CTRL_INFO_GET && buffer == kReceptacles, out, room);
        });
        reply.finish(0, 0, 0);
        return true;
    }

    if (op == QK8_DCMD_CTRL_PROPERTIES_SET) {
        SimDcmdRecord* props = fullRecordOf(inst, QK8_DCMD_CTRL_PROPERTIES_GET);
        SimDcmdRecord* set = recordOf(inst, op);
        // A change needs a full properties record to be kept in and a set record that does not
        // describe a failure. Otherwise the generic path answers and can return the described
        // error.
        if (!props || !set || set->fwStatus)
            return false;
        const AK8_BUF_ENTRY* data = count > 4 ? &entries[4].entry : nullptr;  // request buffer 2
        if (!data || data->type != AK8_BUF_TYPE_DATA_OUT || !data->address ||
            data->length < sizeof(QK8_CTRL_PROPERTIES)) {
            reply.finish(QK8_DCMD_STAT_INVALID_PARAMETER, 0, 0);
            return true;
        }
        QK8_CTRL_PROPERTIES sent;
        memcpy(&sent, at<U8>(data->address), sizeof sent);
        U32 current = simQk8CurrentRef(inst);
        // The reference is compared before anything is stored, so of two callers that read the
        // same properties, the second to write is refused and has to read again.
        if (sent.ref.ref != current) {
            staleReference(reply, current);
            return true;
        }
        // The change is kept, and the controller's state moves on: a new sequence number.
        QK8_REF next;
        // Starting from the current reference keeps the rest of it; only the sequence number goes
        // up by one, for example from 7 to 8.
        next.ref = current;
        next.qkCtrlRef.seqNum = static_cast<U16>(next.qkCtrlRef.seqNum + 1);
        sent.ref = next;
        qk8SetRegularHeader(sent.header, sizeof sent);
        // simQk8CurrentRef reads this buffer, so storing the record also puts the new reference in
        // force. Sending the same request again then fails as stale.
        SimBytes& stored = props->buffers[kPropValue];
        stored.assign(reinterpret_cast<const U8*>(&sent), reinterpret_cast<const U8*>(&sent) + sizeof sent);
        changed = true;
        // Nothing is returned in data-in buffers; the call is made for the transfer lengths, which
        // finish then counts.
        serveReads(entries, count, reply, [](U32, U8*, U32) -> U32 { return 0; });
        reply.finish(0, 0, 0);
        return true;
    }

    // Other opcodes are only checked here, and only when a full controller information record
    // exists. A matching reference falls through to false, so the generic path does the work.
    const QK8_OPCODE_ENTRY* entry = qk8FindOpcode(op);
    if (entry && (entry->flags & (QK8_OP_REF | QK8_OP_REF_W1)) && fullRecordOf(inst, QK8_DCMD_CTRL_INFO_GET)) {
        U32 sentRef;
        // The reference is in the first mailbox word, or in the second, at byte 4, for opcodes
        // flagged QK8_OP_REF_W1.
        memcpy(&sentRef, req.mbox + ((entry->flags & QK8_OP_REF_W1) ? 4 : 0), 4);
        U32 current = simQk8CurrentRef(inst);
        if (sentRef != current) {
            serveReads(entries, count, reply, [](U32, U8*, U32) -> U32 { return 0; });
            staleReference(reply, current);
            return true;
        }
    }
    return false;
}

bool simQk8ApplyField(SimDcmdRecord& record, const std::string& key, const std::string& value, std::string& why)
{
    size_t dot = key.find('.');
    char* end = nullptr;
    // The number has to end exactly at the first dot: "2.NAME" passes and "2x.NAME" does not. With
    // no digits before the dot the buffer is 0, which has no table and ends as an unknown field.
    unsigned long buffer = strtoul(key.c_str(), &end, 10);
    if (dot == std::string::npos || end != key.c_str() + dot) {
        why = "bad field key";
        return false;
    }
    const QK8_FIELD_TABLE* table = tableOf(record.opcode, static_cast<U32>(buffer));
    const QK8_FIELD* f = table ? qk8FindField(*table, key.substr(dot + 1)) : nullptr;
    if (!f) {
        why = "unknown field";
        return false;
    }
    errno = 0;
    // Base 0 takes decimal, 0x hexadecimal and leading-zero octal, so "010" is 8.
    unsigned long long v = strtoull(value.c_str(), &end, 0);
    // The value must fit the field: for a width of 4, 15 passes and 16 is refused because 16 >> 4
    // is not 0. Wider fields are held to 32 bits.
    if (value.empty() || *end || errno || (f->width < 32 && v >> f->width) || v > 0xFFFFFFFFull) {
        why = "bad value";
        return false;
    }
    // The buffer is created only after key and value have passed, so a refused line leaves the
    // record as it was.
    SimBytes& bytes = record.buffers[static_cast<U32>(buffer)];
    // Only the added bytes get the fill. A second key for the same buffer finds it at full size
    // and keeps the field set by the first.
    if (bytes.size() < table->recordSize)
        bytes.resize(table->recordSize, isCopyBuffer(record.opcode, static_cast<U32>(buffer)) ? 0xFF : 0);
    qk8SetField(bytes.data(), *f, static_cast<U32>(v));
    return true;
}
