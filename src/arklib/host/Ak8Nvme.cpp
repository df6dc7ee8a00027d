// Controllers behind the host NVMe driver: every MPI command is packed into one
// transfer buffer, sent with a vendor admin command and its answer received into the
// same buffer with a second one, then unpacked into the caller's buffers.
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8LocalBuffer.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"

HvkMgmtCallbackInfo globalCallbacks[1] = {
    {HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 2, {4, 5120, 0, 0}, {1, 1, 0, 0}, 16},
};

// The entry ending in 17 belongs to Nvme_Ioctl, which invokes with the same 17 and 2 and then
// passes two pointers, to a U32 and to the ioctl block. Table and call have to change together.
HvkMgmtCallbackInfo nvmeCallbacks[2] = {
    {HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 0, {0, 0, 0, 0}, {0, 0, 0, 0}, 16},
    {HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 2, {4, 120, 0, 0}, {0, 2, 0, 0}, 17},
};

namespace {

// Counts invocations, not repeats: a driver that stays busy is called ten times with nine pauses
// of a second between.
constexpr U32 kMaxInvocations = 10;
constexpr U32 kBusyPauseMs = 1000;
constexpr U32 kDumpMax = 128;
// Transfers up to this size are laid out on the stack.
constexpr U32 kLocalTransfer = 4096;
const char kTag[8] = {'Q', 'K', '_', 'A', 'p', 'p', 's', 0};

U32 roundUp4(U32 v)
{
    return (v + 3u) & ~3u;
}

// One descriptor of the transfer buffer. Descriptor k lies at byte 8 + 8 * k, so the size must
// stay 8. In an answer, a payload is found by adding up the lengths of the descriptors before it.
struct Element {
    U8 type;
    U8 reserved[3];
    U32 length;
};
static_assert(sizeof(Element) == 8);

// The default can stand for the error response because the one caller passes types that
// answersInto has accepted.
const char* dumpTitle(U8 type)
{
    switch (type) {
    case AK8_BUF_TYPE_MPI_REPLY_OR_STATUS:
        return "AK8_BUF_TYPE_MPI_REPLY_OR_STATUS buffer";
    case AK8_BUF_TYPE_RAID_MGMT_RESPONSE:
        return "AK8_BUF_TYPE_RAID_MGMT_RESPONSE buffer";
    case AK8_BUF_TYPE_DATA_IN:
        return "AK8_BUF_TYPE_DATA_IN buffer";
    default:
        return "AK8_BUF_TYPE_ERROR_RESPONSE buffer";
    }
}

bool answersInto(U8 type)
{
    return type == AK8_BUF_TYPE_MPI_REPLY_OR_STATUS || type == AK8_BUF_TYPE_RAID_MGMT_RESPONSE ||
           type == AK8_BUF_TYPE_DATA_IN || type == AK8_BUF_TYPE_ERROR_RESPONSE;
}

}  // namespace

// Adds 8 bytes of header, 8 per descriptor for the request and each entry, the request in 32-bit
// words, and each entry's length rounded up to 4. Two entries of 10 and 16 bytes with an 8-word
// request take 32 + 32 + 12 + 16 = 92. A null argument or a sum too large for the transfer gives
// 0.
U32 ak8NvmeTransferSize(const AK8_MPI_CMD_BLOCK* block)
{
    if (!block || !block->bufEntryList)
        return 0;
    U32 c = block->bufEntryList->numOfEntries;
    U64 total = 8ull * c + 16 + 4ull * block->requestLength;
    for (U32 i = 0; i < c; ++i)
        total += roundUp4(block->bufEntryList->bufEntry[i].length);
    return total > 0xFFFFFFF0ull ? 0 : static_cast<U32>(total);
}

// Returns 0 once the callback itself went through, even if the driver reports an error or is still
// busy after the last try. That outcome stays in block->status, which Nvme_AdminPassthru reads.
U32 Nvme_Ioctl(HvkMgmtHandle handle, U32 kind, AK8_NVME_IOCTL_BLOCK* block)
{
    int r = 0;
    for (U32 invocation = 1;; ++invocation) {
        U32 k = kind;
        r = hvk_MgmtUserCallbackInvokeInt(handle, 0, 17, 2, &k, block);
        if (r != 0 || block->status != AK8_NVME_DRV_BUSY || invocation >= kMaxInvocations)
            break;
        sleepInMs(kBusyPauseMs);
        debugLog(AK8_LOG_WARN, "%s: NVMe IOCTL Failed, retry count=%d\n", __func__, static_cast<int>(invocation));
    }
    if (r != 0) {
        debugLog(AK8_LOG_ERROR, "Failed to invoke mgmt callback, 0x%x.", r);
        return AK8_STATUS_DRIVER_CALL_FAILED;
    }
    debugLog(AK8_LOG_INFO, "uio status 0x%x", block->status);
    return 0;
}

U32 Nvme_AdminPassthru(HvkMgmtHandle handle, AK8_NVME_IOCTL_BLOCK* block, U16* value)
{
    U32 r = Nvme_Ioctl(handle, 1, block);
    U32 result = r ? AK8_STATUS_DRIVER_CALL_FAILED : block->status;
    if (result) {
        U16 st;
        // Bit 0 of this field is the phase tag, so the status code sits in bits 1 to 8 and its
        // type in bits 9 to 11: 0x0202 is logged as sct 1, sc 1.
        memcpy(&st, block->completion + AK8_NVME_CQE_STATUS_OFF, 2);
        debugLog(AK8_LOG_ERROR, "Admin passthru failed on, opc 0x%x, rc 0x%x, status 0x%x, comp sct 0x%x comp sc 0x%x.",
                 block->submission[0], r, block->status, (st >> 9) & 0x7, (st >> 1) & 0xFF);
    }
    U32 dw0;
    memcpy(&dw0, block->completion, 4);
    if (value)
        *value = static_cast<U16>(dw0);
    debugHexDump(AK8_LOG_HEXDUMP, "Completion Queue", block->completion, sizeof block->completion);
    return result;
}

// value works both ways: what it holds goes into command dword 12, and the low 16 bits of
// completion dword 0 replace it on return. A null value sends 0 and drops the answer.
U32 issueNVMeVendorSpecificAdminCmd(AK8_MPI_CMD_BLOCK* mpi, U8 opcode, U32 dword10, U16* value, void* buffer,
                                    U32 length)
{
    // ctrlId indexes hvkMgmtUserHandle below, so it is bounded first.
    if (!mpi || mpi->ctrlId >= AK8_MAX_MGMT_HANDLES)
        return AK8_STATUS_INVALID_CTRL_ID;
    AK8_NVME_IOCTL_BLOCK blk;
    memset(&blk, 0, sizeof blk);
    U64 address = reinterpret_cast<uintptr_t>(buffer);
    U16 in = value ? *value : 0;
    blk.submission[0] = opcode;
    memcpy(blk.submission + AK8_NVME_SQE_ADDRESS_OFF, &address, 8);
    memcpy(blk.submission + AK8_NVME_SQE_LENGTH_OFF, &length, 4);
    memcpy(blk.submission + AK8_NVME_SQE_CDW10_OFF, &dword10, 4);
    memcpy(blk.submission + AK8_NVME_SQE_CDW12_OFF, &in, 2);
    memcpy(blk.submission + AK8_NVME_SQE_TAG_OFF, kTag, sizeof kTag);
    debugLog(AK8_LOG_INFO, opcode == AK8_NVME_ADMIN_SEND ? "Send NVMe=========================="
                                                         : "Recieve NVMe========================");
    if (opcode == AK8_NVME_ADMIN_RECEIVE)
        blk.fromDevice = 1;
    blk.dataLength = length;
    blk.one = 1;
    blk.dataAddress = address;
    debugHexDump(AK8_LOG_HEXDUMP, "NVME CMD Frame", blk.submission, sizeof blk.submission);
    return Nvme_AdminPassthru(hvkMgmtUserHandle[mpi->ctrlId], &blk, value);
}

U32 issueMpiCallToHostNVMeDriver(AK8_MPI_CMD_BLOCK* block)
{
    const char* name = "issueMpiCallToHostNVMeDriver";
    if (!block)
        return AK8_STATUS_NULL_ARGUMENT;
    if (!isCtrlIdValid(block->ctrlId))
        return AK8_STATUS_INVALID_CTRL_ID;
    AK8_BUF_ENTRY_LIST* list = block->bufEntryList;
    const U32 c = list ? list->numOfEntries : 0;
    // listSize has to cover c entries before ak8NvmeTransferSize and the loops below walk them.
    if (!list || !block->request || block->listSize < ak8BufEntryListSize(c))
        return AK8_STATUS_NULL_ARGUMENT;
    const U32 total = ak8NvmeTransferSize(block);
    if (!total)
        return AK8_STATUS_NO_MEMORY;
    debugLog(AK8_LOG_INFO, "%s: Total MPI Request buffer size before 4k alignment=0x%x", name, total);
    Ak8LocalBuffer<kLocalTransfer> transfer(total);
    U8* buf = transfer.as();
    if (!buf)
        return AK8_STATUS_NO_MEMORY;

    // Behind the 8-byte header, space is kept for c + 1 descriptors, the request's and one per
    // entry. Three entries put the payload at byte 40, and the answer's payload is read from the
    // same offset.
    const U32 head = 8 * c + 16;
    const U32 requestBytes = 4u * block->requestLength;
    auto* elements = reinterpret_cast<Element*>(buf + 8);
    U32 filled = 0;
    auto addElement = [&](U8 type, U32 length) {
        elements[filled].type = type;
        elements[filled].length = length;
        ++filled;
    };
    buf[0] = static_cast<U8>(c + 1);
    addElement(AK8_BUF_TYPE_MPI_REQUEST, requestBytes);
    memcpy(buf + head, block->request, requestBytes);
    U32 pos = head + requestBytes;
    auto firstOf = [&](U8 type) -> AK8_BUF_ENTRY* {
        for (U32 i = 0; i < c; ++i)
            if (list->bufEntry[i].type == type)
                return &list->bufEntry[i];
        return nullptr;
    };
    if (AK8_BUF_ENTRY* e = firstOf(AK8_BUF_TYPE_RAID_MGMT_REQUEST)) {
        addElement(e->type, e->length);
        // Without an address nothing is copied, but pos still moves, so the payloads behind keep
        // their place.
        if (e->address)
            memcpy(buf + pos, reinterpret_cast<void*>(static_cast<uintptr_t>(e->address)), e->length);
        pos += e->length;
    }
    for (U32 i = 0; i < c; ++i) {
        AK8_BUF_ENTRY& e = list->bufEntry[i];
        if (e.type != AK8_BUF_TYPE_DATA_OUT)
            continue;
        if (e.address)
            memcpy(buf + pos, reinterpret_cast<void*>(static_cast<uintptr_t>(e.address)), e.length);
        pos += e.length;
        addElement(e.type, roundUp4(e.length));
    }
    for (U32 i = 0; i < c; ++i)
        if (list->bufEntry[i].type == AK8_BUF_TYPE_DATA_IN)
            addElement(AK8_BUF_TYPE_DATA_IN, roundUp4(list->bufEntry[i].length));
    for (U8 type : {AK8_BUF_TYPE_RAID_MGMT_RESPONSE, AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, AK8_BUF_TYPE_ERROR_RESPONSE})
        if (AK8_BUF_ENTRY* e = firstOf(type))
            addElement(type, e->length);

    // Ties the two commands together: the send leaves its completion value here and the receive
    // passes it back to the device. A completion dword of 0x00030012 gives 0x0012. The division by
    // 4 loses nothing, as each part of total is a multiple of 4.
    U16 value = 0;
    U32 status = issueNVMeVendorSpecificAdminCmd(block, AK8_NVME_ADMIN_SEND, total / 4, &value, buf, total);
    if (status == 0)
        status = issueNVMeVendorSpecificAdminCmd(block, AK8_NVME_ADMIN_RECEIVE, total / 4, &value, buf, total);

    const U32 answered = buf[0];
    // The receive has overwritten buf, so buf[0] is now the device's count. A count of 0, or one
    // above what was sent, leaves the caller's buffers and lengths as they were, with status 0.
    if (status == 0 && answered != 0 && answered <= filled) {
        U32 readPos = head;
        for (U32 k = 0; k < answered && status == 0;) {
            Element el;
            memcpy(&el, buf + 8 + 8 * k, sizeof el);
            if (!answersInto(el.type)) {
                // The clamp keeps readPos at or below total, so total - readPos cannot wrap. With
                // 0x10 bytes left, a length of 0x40 moves it by 0x10.
                U32 left = total - readPos;
                readPos += el.length < left ? el.length : left;
                ++k;
                continue;
            }
            const U8 type = el.type;
            U32 consumed = 0;
            // Elements go to entries in list order: with two data-in entries and two data-in
            // elements in a row, the first entry takes the first element. k advances in here,
            // which is why the outer loop has no step of its own.
            for (U32 i = 0; i < c && k < answered; ++i) {
                AK8_BUF_ENTRY& e = list->bufEntry[i];
                if (e.type != type)
                    continue;
                memcpy(&el, buf + 8 + 8 * k, sizeof el);
                U32 left = total - readPos;
                // The copy needs both room in the caller's entry and that many bytes left in the
                // transfer. A failure ends both loops; entries filled earlier keep their data.
                if (e.length < el.length || left < el.length) {
                    debugLog(AK8_LOG_ERROR, "%s: FW length 0x%x exceeds host length 0x%x or remain length 0x%x", name,
                             el.length, e.length, left);
                    status = AK8_STATUS_BUFFER_TOO_SHORT;
                    break;
                }
                if (e.address) {
                    memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(e.address)), buf + readPos, el.length);
                    debugHexDump(AK8_LOG_HEXDUMP, dumpTitle(type), buf + readPos,
                                 el.length < kDumpMax ? el.length : kDumpMax);
                }
                readPos += el.length;
                // Tells the caller how much arrived. After the check above the length can shrink
                // but not grow.
                e.length = el.length;
                ++k;
                ++consumed;
            }
            if (status == 0 && consumed == 0) {
                // An answered element with no entry of its type carries nothing for the caller.
                U32 left = total - readPos;
                readPos += el.length < left ? el.length : left;
                ++k;
            }
        }
    } else if (status == 0 && answered > filled) {
        debugLog(AK8_LOG_WARN, "%s: answer of %u elements for %u sent; ignored", name, answered, filled);
    }
    if (status)
        debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", name, status);
    return status;
}
