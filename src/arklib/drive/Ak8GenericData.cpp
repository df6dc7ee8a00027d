// The generic data arrays of the drive AU answer: per AU the standard INQUIRY, the
// identify data of the drive's interface and VPD page 0x83, asked of the drive and
// written element by element as far as the caller's buffer reaches.
#include "arklib/drive/Ak8GenericData.h"

#include <cstring>
#include <functional>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/drive/Ak8DriveCommands.h"
#include "wire/BigEndian.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U32 kHeader = sizeof(QK8_ARRAY_HEADER);
constexpr U16 kFirstInquiryBytes = 10;
constexpr U32 kMaxElementSize = 0xFFFF;  // what the array header can state
constexpr U16 kAtaIdentifyBytes = 512;

struct Answer {
    U8 status = AK8_API_BUFFER_STATUS_ERROR;
    U32 headerSize = kHeader;
    std::vector<U8> data;
};

// The reference of AU k, false when the array does not hold it.
bool refAt(const AK8_ARRAY_BUF& refs, U32 k, QK8_PD_AU_REF* out)
{
    if (!refs.data || refs.length < kHeader)
        return false;
    QK8_ARRAY_HEADER h;
    memcpy(&h, refs.data, sizeof h);
    U64 at = kHeader + static_cast<U64>(k) * h.sizeOfEachElementInBytes;
    if (at + sizeof *out > refs.length)
        return false;
    memcpy(out, refs.data + at, sizeof *out);
    return true;
}

QK8_ARRAY_HEADER refHeader(const AK8_ARRAY_BUF& refs)
{
    QK8_ARRAY_HEADER h{};
    if (refs.data && refs.length >= kHeader)
        memcpy(&h, refs.data, sizeof h);
    return h;
}

U8 arrayStatus(const AK8_ARRAY_BUF& out)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, out.data, sizeof h);
    return ak8HeaderStatus(h.info);
}

void setOutHeader(const AK8_ARRAY_BUF& out, U8 status, U16 available, U16 number, U16 size)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, out.data, sizeof h);
    setArrayHeader(&h, status, available, number, size);
    memcpy(out.data, &h, sizeof h);
}

void writeElementSize(const AK8_ARRAY_BUF& out, U32 size)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, out.data, sizeof h);
    h.sizeOfEachElementInBytes = static_cast<U16>(size);
    memcpy(out.data, &h, sizeof h);
}

U32 elementSizeOf(const AK8_ARRAY_BUF& numbers, U32 index)
{
    U32 size = ak8GenericElementSize(numbers, index);
    return size > kMaxElementSize ? kMaxElementSize : size;
}

// Writes one element per AU as long as the buffer has room: `produce` asks the
// drive for AU k (its LUN given) and gives the element's header and data. Returns
// the status of the last command `produce` reported.
U32 walk(const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& out, U32 elementSize, U32* written,
         const std::function<U32(U32 k, U64 lun, Answer* a)>& produce)
{
    U32 last = 0;
    *written = 0;
    const QK8_ARRAY_HEADER rh = refHeader(refs);
    for (U32 k = 0; *written < rh.numberOfArrayElements; ++k) {
        S64 room = static_cast<S64>(out.length) - (kHeader + static_cast<S64>(k) * elementSize);
        if (room < static_cast<S64>(sizeof(QK8_API_HEADER)))
            break;
        QK8_PD_AU_REF ref;
        if (!refAt(refs, k, &ref))
            break;
        Answer a;
        last = produce(k, ref.lun, &a);
        U8* el = out.data + kHeader + static_cast<size_t>(k) * elementSize;
        QK8_API_HEADER eh{};
        setAPIHeader(&eh, a.status, a.headerSize);
        memcpy(el, &eh, sizeof eh);
        U64 copy = a.data.size();
        if (copy > elementSize - sizeof eh)
            copy = elementSize - sizeof eh;
        if (copy > static_cast<U64>(room) - sizeof eh)
            copy = static_cast<U64>(room) - sizeof eh;
        if (copy)
            memcpy(el + sizeof eh, a.data.data(), static_cast<size_t>(copy));
        ++*written;
        if (room < static_cast<S64>(elementSize))
            break;
    }
    return last;
}

void finishArray(const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& out, U32 elementSize, U32 written,
                 _AK8_DATA_BUFFER_STATUS* entry)
{
    setOutHeader(out, AK8_API_BUFFER_STATUS_SUCCESS, refHeader(refs).availableNumberOfElements,
                 static_cast<U16>(written), static_cast<U16>(elementSize));
    setBufferStatus(entry, AK8_API_BUFFER_STATUS_SUCCESS, out.length);
}

// No AU to describe: the array is an error, as its status entry.
bool refusedWithoutAus(const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& out, U32 elementSize,
                       _AK8_DATA_BUFFER_STATUS* entry)
{
    if (refHeader(refs).numberOfArrayElements)
        return false;
    setOutHeader(out, AK8_API_BUFFER_STATUS_ERROR, refHeader(refs).availableNumberOfElements, 0,
                 static_cast<U16>(elementSize));
    setBufferStatus(entry, AK8_API_BUFFER_STATUS_ERROR, kHeader);
    return true;
}

// Writes the element size the caller asked for into the array header; true when the
// firmware left the array to the library and there are AUs to describe.
bool takesArray(const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& numbers, U32 index, const AK8_ARRAY_BUF& out,
                _AK8_DATA_BUFFER_STATUS* entry, U32* size)
{
    if (!out.data || out.length < kHeader)
        return false;
    *size = elementSizeOf(numbers, index);
    writeElementSize(out, *size);
    if (arrayStatus(out) != AK8_API_BUFFER_STATUS_SKIPPED || *size < sizeof(QK8_API_HEADER))
        return false;
    return !refusedWithoutAus(refs, out, *size, entry);
}

U16 firstPersistentId(const AK8_ARRAY_BUF& refs)
{
    QK8_PD_AU_REF ref{};
    refAt(refs, 0, &ref);
    return ref.ref.qkDevRef.persistentId;
}

// Standard INQUIRY in two steps: its length, then the whole answer.
U32 twoStepInquiry(U32 ctrlId, U16 pid, U64 lun, U64 context, Answer* a)
{
    U8 first[kFirstInquiryBytes] = {};
    _AK8_RSP_STATUS_T rsp{};
    U32 status = fireSCSIInquiry(ctrlId, pid, sizeof first, first, 0, lun, context, &rsp);
    if (status)
        return status;  // header status 1, size 8
    U32 additional = first[4];
    if (additional == 0) {
        a->status = AK8_API_BUFFER_STATUS_SUCCESS;
        return 0;
    }
    std::vector<U8> whole(additional + 5);
    memset(&rsp, 0, sizeof rsp);
    status = fireSCSIInquiry(ctrlId, pid, static_cast<U16>(whole.size()), whole.data(), 0, lun, context, &rsp);
    a->headerSize = additional + 13;
    if (status == 0 && whole[4] != 0) {
        a->status = AK8_API_BUFFER_STATUS_SUCCESS;
        a->data = std::move(whole);
    }
    return status;
}

}  // namespace

U32 ak8GenericElementSize(const AK8_ARRAY_BUF& numbers, U32 index)
{
    U64 at = kHeader + 4ull * index;
    if (!numbers.data || at + 4 > numbers.length)
        return 0;
    U32 v;
    memcpy(&v, numbers.data + at, 4);
    return v;
}

U32 fillSCSIInquiry(U32 ctrlId, U8 interfaceType, const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& numbers,
                    const AK8_ARRAY_BUF& out, AK8_INQUIRY_SCRATCH* scratch, _AK8_DATA_BUFFER_STATUS* entry, U64 context)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    U32 size = 0;
    if (!takesArray(refs, numbers, 0, out, entry, &size))
        return 0;
    const U16 pid = firstPersistentId(refs);
    const bool nvme = interfaceType == QK8_PD_INTERFACE_TYPE_NVME;
    U32 written = 0;
    U32 last = walk(refs, out, size, &written, [&](U32 k, U64 lun, Answer* a) {
        U32 s = twoStepInquiry(ctrlId, pid, nvme ? 0 : lun, context, a);
        if (scratch && k < scratch->entries.size() && !a->data.empty()) {
            AK8_INQUIRY_SCRATCH::Entry& e = scratch->entries[k];
            e.length = static_cast<U32>(a->data.size() < sizeof e.data ? a->data.size() : sizeof e.data);
            memcpy(e.data, a->data.data(), e.length);
        }
        return s;
    });
    if (scratch)
        scratch->filled = true;
    finishArray(refs, out, size, written, entry);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, last);
    return last;
}

U32 fillGenDataByInterfaceType(U32 ctrlId, U8 ses, U8 interfaceType, U8 inquiryGood, const AK8_ARRAY_BUF& refs,
                               const AK8_ARRAY_BUF& numbers, const AK8_ARRAY_BUF& out,
                               const AK8_INQUIRY_SCRATCH* scratch, _AK8_DATA_BUFFER_STATUS* entry, U64 context)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    if (!out.data || out.length < kHeader)
        return 0;
    const U32 size = elementSizeOf(numbers, 1);
    writeElementSize(out, size);
    if (ses) {
        setOutHeader(out, AK8_API_BUFFER_STATUS_SKIPPED, 0, 0, static_cast<U16>(size));
        setBufferStatus(entry, AK8_API_BUFFER_STATUS_SKIPPED, 0);
        return 0;
    }
    const bool sas = interfaceType == QK8_PD_INTERFACE_TYPE_SAS;
    U32 written = 0;
    // The copy of buffer 5 is taken only where this answer's own INQUIRY produced
    // it: with the firmware's buffer 5 there is nothing to copy, and buffer 6 keeps
    // the firmware's data or gets its own INQUIRY.
    if (sas && inquiryGood && scratch && scratch->filled && size >= sizeof(QK8_API_HEADER)) {
        debugLog(AK8_LOG_INFO, "%s: Copied Genaric SCSI data from Buffer5 to Buffer6 to aviod SCSI calls", __func__);
        walk(refs, out, size, &written, [&](U32 k, U64, Answer* a) {
            a->status = AK8_API_BUFFER_STATUS_SUCCESS;
            if (k < scratch->entries.size()) {
                const AK8_INQUIRY_SCRATCH::Entry& e = scratch->entries[k];
                a->data.assign(e.data, e.data + e.length);
            }
            a->headerSize = static_cast<U32>(a->data.size()) + kHeader;
            return 0u;
        });
        finishArray(refs, out, size, written, entry);
        return 0;
    }
    if (arrayStatus(out) != AK8_API_BUFFER_STATUS_SKIPPED || size < sizeof(QK8_API_HEADER))
        return 0;
    if (interfaceType != QK8_PD_INTERFACE_TYPE_SAS && interfaceType != QK8_PD_INTERFACE_TYPE_SATA &&
        interfaceType != QK8_PD_INTERFACE_TYPE_NVME) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, out.data, sizeof h);
        h.info = static_cast<U16>((h.info & ~0x3Fu) | AK8_API_HEADER_TYPE_ARRAY | (AK8_API_BUFFER_STATUS_ERROR << 3));
        memcpy(out.data, &h, sizeof h);
        setBufferStatus(entry, AK8_API_BUFFER_STATUS_ERROR, kHeader);
        return 0;
    }
    if (refusedWithoutAus(refs, out, size, entry))
        return 0;
    const U16 pid = firstPersistentId(refs);
    U32 last = walk(refs, out, size, &written, [&](U32, U64 lun, Answer* a) -> U32 {
        _AK8_RSP_STATUS_T rsp{};
        if (interfaceType == QK8_PD_INTERFACE_TYPE_SAS)
            return twoStepInquiry(ctrlId, pid, lun, context, a);
        U32 bytes = interfaceType == QK8_PD_INTERFACE_TYPE_SATA ? kAtaIdentifyBytes : NVME_IDENTIFY_DATA_SIZE;
        std::vector<U8> data(bytes);
        U32 s =
            interfaceType == QK8_PD_INTERFACE_TYPE_SATA
                ? fireSATAPassthru(ctrlId, pid, kAtaIdentifyBytes, data.data(), ATA_IDENTIFY_DEVICE, lun, context, &rsp)
                : fireNVMEIdentify(ctrlId, pid, static_cast<U16>(bytes), data.data(), 0, context, &rsp);
        if (s == 0) {
            a->status = AK8_API_BUFFER_STATUS_SUCCESS;
            a->headerSize = bytes + kHeader;
            a->data = std::move(data);
        }
        return s;
    });
    finishArray(refs, out, size, written, entry);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, last);
    return last;
}

U32 fillVPDPage83(U32 ctrlId, U8 interfaceType, const AK8_ARRAY_BUF& refs, const AK8_ARRAY_BUF& numbers,
                  const AK8_ARRAY_BUF& out, _AK8_DATA_BUFFER_STATUS* entry, U64 context)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    U32 size = 0;
    if (!takesArray(refs, numbers, 2, out, entry, &size))
        return 0;
    const U16 pid = firstPersistentId(refs);
    const bool nvme = interfaceType == QK8_PD_INTERFACE_TYPE_NVME;
    U32 written = 0;
    U32 last = walk(refs, out, size, &written, [&](U32, U64 lun, Answer* a) {
        U64 at = nvme ? 0 : lun;
        U8 first[kFirstInquiryBytes] = {};
        _AK8_RSP_STATUS_T rsp{};
        U32 s = fireSCSIInquiry(ctrlId, pid, sizeof first, first, SCSI_VPD_DEVICE_IDENTIFICATION, at, context, &rsp);
        if (s)
            return s;
        U32 pageLength = wireBe16(first + 2);
        // The allocation length is 16 bits; a longer page is read as far as it reaches.
        U32 bytes = pageLength + 4 > 0xFFFF ? 0xFFFF : pageLength + 4;
        std::vector<U8> whole(bytes);
        memset(&rsp, 0, sizeof rsp);
        s = fireSCSIInquiry(ctrlId, pid, static_cast<U16>(bytes), whole.data(), SCSI_VPD_DEVICE_IDENTIFICATION, at,
                            context, &rsp);
        a->headerSize = pageLength + 12;
        if (s == 0 && pageLength != 0) {
            a->status = AK8_API_BUFFER_STATUS_SUCCESS;
            a->data = std::move(whole);
        }
        return s;
    });
    finishArray(refs, out, size, written, entry);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, last);
    return last;
}
