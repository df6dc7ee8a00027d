// The firmware of a controller behind the host NVMe driver: Identify Controller and
// the two vendor admin commands that carry a packed MPI request (0xC1) and return
// the packed answer (0xC2). The MPI request itself is answered by the same firmware
// model as a driver instance's.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/sim/SimHost.h"
#include "platform/sim/fw/Firmware.h"
#include "wire/DriverBlocks.h"

namespace {

// Serves one admin command at a time from a block shared with the caller, which holds the
// submission entry, the completion entry and the driver status. A send unpacks its request, runs
// it through the firmware at once and stores the packed answer in the instance under a 16-bit tag.
// The tag goes back in the completion, and a later receive must present it to collect the answer.
// Busy counters in the instance can turn a command away before its opcode is looked at.
constexpr U8 kIdentify = 0x06;
constexpr U8 kSend = 0xC1;
constexpr U8 kReceive = 0xC2;
constexpr U8 kRequestElement = 0x20;

#pragma pack(push, 1)
// Packed so that each field stays at its byte offset: the completion entry starts at 64, `status`
// at 84 and `dataAddress` at 104. The reserved fields carry their offset in their names.
struct Block {
    U8 sqe[64];
    U8 cqe[16];
    U8 reserved80;
    U8 fromDevice;
    U8 reserved82[2];
    U32 status;
    U32 dataLength;
    U8 reserved92[4];
    U64 one;
    U64 dataAddress;
    U64 zero;
};
struct Element {
    U8 type;
    U8 reserved[3];
    U32 length;
};
#pragma pack(pop)
static_assert(sizeof(Block) == 120);

// Copies instead of casting, as `off` need not be aligned for T. The caller checks the bounds.
template <typename T>
T get(const U8* p, size_t off)
{
    T v;
    memcpy(&v, p + off, sizeof v);
    return v;
}

// Unpacks a request, runs it through the firmware and packs the answer. The request,
// the buffer list and every buffer the firmware sees are laid out in one zeroed
// block, each 16-byte aligned.
bool answerPacked(SimInstance& inst, const U8* buf, U32 length, SimBytes& answer, SimChangeGuard& guard)
{
    if (length < 16)
        return false;
    U32 count = buf[0];
    // The sum is taken in 64 bits, and it bounds the element reads below: 3 elements need 8 + 24 =
    // 32 bytes.
    if (count < 1 || 8 + 8ull * count > length)
        return false;
    auto element = [&](U32 k) { return get<Element>(buf, 8 + sizeof(Element) * k); };
    const Element first = element(0);
    // The payload starts behind the 8-byte header and all `count` elements: for 3 elements, 8 * 2
    // + 16 = 32.
    const U32 head = 8 * (count - 1) + 16;
    if (first.type != kRequestElement || head + static_cast<U64>(first.length) > length)
        return false;
    U32 pos = head + first.length;

    // Buffers the firmware reads and writes, in the order the management request
    // expects: request, response, reply, data to the controller, data from it, error.
    struct Buf {
        U8 type;
        U32 length;
        U64 at;  // in `block`
    };
    constexpr U32 kMaxElements = 255;  // the count is one byte
    std::array<Buf, kMaxElements> bufs;
    U32 taken = 0;
    auto align = [](U64 n) { return (n + 15) & ~U64{15}; };
    // A request shorter than 64 bytes is followed by zeros up to 64, so the buffer list never
    // starts inside that space.
    const U64 requestBytes = std::max<U32>(first.length, 64);
    const U64 listAt = align(requestBytes);
    // Starts at element 1, as element 0 is the request itself. Elements of one type keep their
    // order, and types not asked for are dropped.
    auto take = [&](U8 type) {
        for (U32 k = 1; k < count; ++k)
            if (Element e = element(k); e.type == type)
                bufs[taken++] = {type, e.length, 0};
    };
    for (U8 t : {AK8_BUF_TYPE_RAID_MGMT_REQUEST, AK8_BUF_TYPE_DATA_OUT})
        take(t);
    // Splits `bufs`: entries below this index are filled from the payload, those from it on are
    // for the firmware to fill.
    const U32 firstOut = taken;
    for (U8 t : {AK8_BUF_TYPE_RAID_MGMT_RESPONSE, AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, AK8_BUF_TYPE_DATA_IN,
                 AK8_BUF_TYPE_ERROR_RESPONSE})
        take(t);
    U64 end = align(listAt + ak8DrvBufEntryListSize(taken));
    // Only offsets are set here, since the block can be allocated only once its total size is
    // known. A 100-byte buffer moves `end` on by 112.
    for (U32 i = 0; i < taken; ++i) {
        bufs[i].at = end;
        end = align(end + bufs[i].length);
    }
    SimBytes block(end, 0);
    memcpy(block.data(), buf + head, first.length);
    // A buffer of no bytes has no address.
    auto address = [&](const Buf& b) { return b.length ? block.data() + b.at : nullptr; };
    for (U32 i = 0; i < firstOut; ++i) {
        // A payload that ends early leaves the rest of the buffer zero, and the test on `pos`
        // keeps the subtraction from wrapping.
        U32 n = std::min<U32>(bufs[i].length, pos < length ? length - pos : 0);
        if (n)
            memcpy(address(bufs[i]), buf + pos, n);
        pos += n;
    }
    U8* list = block.data() + listAt;
    U32 listed = 0;
    // The list has its own order, with the response and reply ahead of the outgoing data, so
    // `bufs` is searched again by type.
    for (U8 t : {AK8_BUF_TYPE_RAID_MGMT_REQUEST, AK8_BUF_TYPE_RAID_MGMT_RESPONSE, AK8_BUF_TYPE_MPI_REPLY_OR_STATUS,
                 AK8_BUF_TYPE_DATA_OUT, AK8_BUF_TYPE_DATA_IN, AK8_BUF_TYPE_ERROR_RESPONSE})
        for (U32 i = 0; i < taken; ++i)
            if (bufs[i].type == t) {
                AK8_DRV_BUF_ENTRY e{};
                e.entry.type = t;
                e.entry.length = bufs[i].length;
                e.entry.address = reinterpret_cast<uintptr_t>(address(bufs[i]));
                memcpy(list + 8 + sizeof e * listed++, &e, sizeof e);
            }
    list[0] = static_cast<U8>(listed);
    AK8_DRV_MPT_COMMAND mpt{};
    mpt.ctrlHandle = static_cast<U8>(inst.number);
    mpt.requestLengthWords = static_cast<U16>(first.length / 4);
    mpt.mpi_msg_buf = reinterpret_cast<uintptr_t>(block.data());
    mpt.bufEntryList = reinterpret_cast<uintptr_t>(list);
    mpt.bufEntryListSize = ak8DrvBufEntryListSize(listed);
    simFirmwareMptCommand(inst, &mpt, guard);
    if (mpt.ret_val != 0)
        return false;

    // The answer: the buffers that carry data back, reply first.
    std::array<U8, kMaxElements> back;  // indexes into bufs
    U32 n = 0;
    for (U8 t : {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, AK8_BUF_TYPE_RAID_MGMT_RESPONSE, AK8_BUF_TYPE_DATA_IN,
                 AK8_BUF_TYPE_ERROR_RESPONSE})
        for (U32 i = firstOut; i < taken; ++i)
            if (bufs[i].type == t)
                back[n++] = static_cast<U8>(i);
    // The answer is as long as the request block and its payload starts at the same `head`; it has
    // fewer elements than the request, so they fit below it.
    answer.assign(length, 0);
    // A count set in the instance replaces only this byte; the elements written are still the `n`
    // real ones.
    answer[0] = static_cast<U8>(inst.nvmeAnswerCount >= 0 ? inst.nvmeAnswerCount : n);
    U32 at = head;
    for (U32 k = 0; k < n && 8 + 8 * (k + 1) <= head; ++k) {
        Element e{};
        const Buf& b = bufs[back[k]];
        e.type = b.type;
        auto claimed = inst.nvmeAnswerLength.find(e.type);
        size_t moved = b.length;
        if (e.type == AK8_BUF_TYPE_DATA_IN && inst.dataInMoved >= 0)
            moved = std::min<size_t>(moved, static_cast<size_t>(inst.dataInMoved));
        // A length set for this type is reported as it stands, even above the buffer's size.
        e.length = claimed != inst.nvmeAnswerLength.end() ? claimed->second : static_cast<U32>(moved);
        memcpy(answer.data() + 8 + 8 * k, &e, sizeof e);
        // The copy is bounded by the real buffer, the reported length and the room left: 256, 300
        // and 100 give 100 bytes.
        U32 put = std::min<U32>({b.length, e.length, at < length ? length - at : 0});
        if (put)
            memcpy(answer.data() + at, address(b), put);
        at += put;
    }
    return true;
}

}  // namespace

void simNvmeAdminCommand(SimInstance& inst, void* blockPtr, SimChangeGuard& guard)
{
    auto* b = static_cast<Block*>(blockPtr);
    memset(b->cqe, 0, sizeof b->cqe);
    U8 opcode = b->sqe[0];
    auto busy = inst.nvmeBusyByOpcode.find(opcode);
    // The general counter is used up before the one for the opcode. In the else branch below,
    // `busy` is known to point at an entry.
    if (inst.nvmeBusy || (busy != inst.nvmeBusyByOpcode.end() && busy->second)) {
        if (inst.nvmeBusy)
            --inst.nvmeBusy;
        else
            --busy->second;
        b->status = AK8_NVME_DRV_BUSY;
        return;
    }
    U8* data = reinterpret_cast<U8*>(static_cast<uintptr_t>(b->dataAddress));
    b->status = 0;
    switch (opcode) {
    case kIdentify:
        // Byte 40 of the submission entry is command dword 10, where 1 selects the Identify
        // Controller data, a 4096-byte structure.
        if (!data || b->dataLength < 4096 || get<U32>(b->sqe, 40) != 1) {
            b->status = AK8_DRV_RET_INVALID_PARAMETER;
            return;
        }
        memset(data, 0, 4096);
        memcpy(data, &inst.nvmeVendorId, 2);
        break;
    case kSend: {
        // Dword 10 gives the length in dwords, so 128 bytes must come with 32.
        if (!data || !b->dataLength || get<U32>(b->sqe, 40) * 4 != b->dataLength) {
            b->status = AK8_DRV_RET_INVALID_PARAMETER;
            return;
        }
        // Recorded before unpacking, so a request that is then refused is kept too.
        inst.nvmeSentRequests.emplace_back(data, data + b->dataLength);
        SimBytes answer;
        if (!answerPacked(inst, data, b->dataLength, answer, guard)) {
            b->status = AK8_DRV_RET_INVALID_PARAMETER;
            return;
        }
        U16 tag = inst.nvmeNextTag++;
        // After tag 65535 the counter wraps to 0 and is moved on to 1.
        if (!inst.nvmeNextTag)
            inst.nvmeNextTag = 1;
        inst.nvmeAnswers[tag] = std::move(answer);
        U32 dw0 = tag;
        memcpy(b->cqe, &dw0, 4);
        break;
    }
    case kReceive: {
        // The tag comes back in the low half of command dword 12.
        U16 tag = get<U16>(b->sqe, 48);
        auto it = inst.nvmeAnswers.find(tag);
        if (!data || it == inst.nvmeAnswers.end()) {
            b->status = AK8_DRV_RET_INVALID_PARAMETER;
            return;
        }
        memcpy(data, it->second.data(), std::min<size_t>(b->dataLength, it->second.size()));
        // An answer is handed out once, even when the host's buffer took only part of it; a
        // repeated receive finds no such tag.
        inst.nvmeAnswers.erase(it);
        U32 dw0 = tag;
        memcpy(b->cqe, &dw0, 4);
        break;
    }
    default:
        // The command fails in both places, driver status and completion. The status code sits one
        // bit up because bit 0 of that field is the phase tag.
        b->status = AK8_DRV_RET_INVALID_PARAMETER;
        // Invalid opcode: status code type 0, status code 1.
        b->cqe[14] = 1 << 1;
        break;
    }
}
