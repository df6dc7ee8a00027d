// The reduced drive AU answer, built from the drive alone: its interface, LUN list,
// capacity and block size per LUN, and the per-LUN INQUIRY and identify data. It
// answers a controller function that may not read AU information from the firmware,
// and the boot-device lookup.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/drive/Ak8DriveCommands.h"
#include "arklib/drive/Ak8DriveInfo.h"
#include "arklib/drive/Ak8GenericData.h"

namespace {

// Builds per-LUN arrays of references, values and populated bitmaps in work memory, then copies
// them to the caller's buffers, cut to their size. The LUN list sets the array sizes, the capacity
// loop fills them, and the inquiry step precedes the generic data step, which shares its scratch
// and is told whether it succeeded. A drive with no LUNs listed takes a separate path without the
// arrays. The work memory belongs to the function and is freed before it returns.
constexpr U32 kHeader = sizeof(QK8_ARRAY_HEADER);
constexpr U32 kRef = sizeof(QK8_PD_AU_REF);
constexpr U32 kInfo = sizeof(QK8_PD_AU_INFO);

// Goes through a local copy because a byte pointer promises no alignment. Reading the old header
// first lets the upper info bits survive.
void setHeaderAt(U8* data, U8 status, U16 count, U16 size)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, data, sizeof h);
    setArrayHeader(&h, status, count, count, size);
    memcpy(data, &h, sizeof h);
}

// Copies `bytes` of a work array into the caller's buffer i and gives the caller's
// header the answer's counts.
void copyReduced(_AK8_LIB_CMD_PARAM_T* req, U32 i, const U8* work, U32 bytes, U16 count, U16 size)
{
    if (!ak8BufPresent(req, i))
        return;
    U32 n = req->databuf[i].length < bytes ? req->databuf[i].length : bytes;
    memcpy(ak8BufPtr(req->databuf[i]), work, n);
    setBufferStatus(ak8BufStatus(&req->cmdRsp, i), AK8_API_BUFFER_STATUS_SUCCESS, n);
    // Done after the copy, which brings the work array's own header along. The count stays the
    // full one even if entries were cut off: a caller with room for 1 of 3 LUNs still reads 3.
    if (n >= kHeader)
        setHeaderAt(ak8BufPtr(req->databuf[i]), AK8_API_BUFFER_STATUS_SUCCESS, count, size);
}

// A generic data buffer the reduced answer fills: marked as left by the firmware so
// that its filler acts.
AK8_ARRAY_BUF genericBuffer(_AK8_LIB_CMD_PARAM_T* req, U32 i)
{
    AK8_ARRAY_BUF b{ak8BufPtr(req->databuf[i]), req->databuf[i].length};
    if (b.length >= kHeader) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, b.data, sizeof h);
        // The mask 0x38 covers bits 3 to 5, the status, so the type bits below are kept. A buffer
        // too short for a header is passed on unmarked.
        h.info = static_cast<U16>((h.info & ~0x38u) | (AK8_API_BUFFER_STATUS_SKIPPED << 3));
        memcpy(b.data, &h, sizeof h);
    }
    return b;
}

}  // namespace

U32 fillLimitedPDAUInfoForNSPF(_AK8_LIB_CMD_PARAM_T* req, U32 ctrlId, U16 pid)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const U64 context = req->oemBufferAddress;
    auto done = [](U32 status) {
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", "fillLimitedPDAUInfoForNSPF", status);
        return status;
    };
    U8 interfaceType = QK8_PD_INTERFACE_TYPE_UNKNOWN;
    // The result is not tested, so a failed lookup does not end the answer; the type is preset to
    // unknown beforehand.
    getDriveInterfaceType(ctrlId, pid, rsp, context, &interfaceType);
    U8* luns = nullptr;
    U16 n = 0;
    U32 status = ak8ReadLunList(ctrlId, pid, context, rsp, &luns, &n);
    if (status == AK8_STATUS_NO_MEMORY && !luns) {
        rsp->AKStatus = status;
        return done(status);
    }
    // Also taken when reading the list failed without yielding a LUN; the status of that read is
    // what the caller gets.
    if (n == 0) {
        free(luns);
        fillPDAUInfoActualBuffersForLUNZero(req);
        return done(status);
    }
    U32 refBytes = n * kRef + kHeader;
    U32 infoBytes = n * kInfo + kHeader;
    auto* refs = static_cast<U8*>(calloc(1, refBytes));
    auto* values = static_cast<U8*>(calloc(1, infoBytes));
    auto* pops = static_cast<U8*>(calloc(1, infoBytes));
    // free accepts null, so this one cleanup also serves when only some of the allocations
    // succeeded.
    auto release = [&](U32 s) {
        free(luns);
        free(refs);
        free(values);
        free(pops);
        return done(s);
    };
    if (!refs || !values || !pops) {
        debugLog(AK8_LOG_ERROR, "%s: [pPdAuInfoArray] memory allocation failed", __func__);
        if (values == nullptr || pops == nullptr)
            rsp->AKStatus = AK8_STATUS_NO_MEMORY;
        return release(AK8_STATUS_NO_MEMORY);
    }
    for (U32 i = 0; i < n; ++i) {
        QK8_PD_AU_REF r{};
        r.ref.qkDevRef.persistentId = pid;
        r.lun = ak8LunAt(luns, i);
        // Only NVMe drives get a namespace derived from the LUN; for other interfaces the field is
        // 0.
        r.ns = interfaceType == QK8_PD_INTERFACE_TYPE_NVME ? ak8NamespaceOfLun(r.lun) : 0;
        memcpy(refs + kHeader + i * kRef, &r, sizeof r);
        auto* v = reinterpret_cast<QK8_PD_AU_INFO*>(values + kHeader + i * kInfo);
        auto* p = reinterpret_cast<QK8_PD_AU_INFO*>(pops + kHeader + i * kInfo);
        v->interfaceType = interfaceType;
        // Marked before the capacity is read, so a LUN whose READ CAPACITY fails keeps its place,
        // reference and interface type, with the size fields zero and unmarked.
        ak8MarkAll(p->interfaceType);
        U64 capacity = 0;
        U32 blockLength = 0, lbpbe = 0;
        U8 protection = 0, formatted = 0;
        status = fireReadCapacity(ctrlId, pid, &capacity, &blockLength, &lbpbe, &protection, &formatted, r.lun, context,
                                  nullptr, rsp);
        if (status) {
            debugLog(AK8_LOG_ERROR, "%s: READ CAPACITY of LUN %u failed 0x%x", __func__, i, status);
            continue;
        }
        v->rawSize = capacity;
        v->userDataBlockSize = static_cast<U16>(blockLength);
        ak8MarkAll(p->rawSize);
        ak8MarkAll(p->userDataBlockSize);
        setAPIHeader(&v->header, AK8_API_BUFFER_STATUS_SUCCESS, kInfo);
        setAPIHeader(&p->header, AK8_API_BUFFER_STATUS_SUCCESS, kInfo);
    }
    if (ak8BufPresent(req, 2)) {
        setHeaderAt(refs, AK8_API_BUFFER_STATUS_SUCCESS, n, kRef);
        copyReduced(req, 2, refs, refBytes, n, kRef);
    }
    copyReduced(req, 3, values, infoBytes, n, kInfo);
    copyReduced(req, 8, pops, infoBytes, n, kInfo);

    AK8_INQUIRY_SCRATCH scratch;
    QK8_ARRAY_HEADER rh;
    memcpy(&rh, refs, sizeof rh);
    scratch.entries.resize(rh.numberOfArrayElements);
    const AK8_ARRAY_BUF refsBuf{refs, refBytes};
    const bool withNumbers = ak8BufPresent(req, 4);
    const AK8_ARRAY_BUF numbers =
        withNumbers ? AK8_ARRAY_BUF{ak8BufPtr(req->databuf[4]), req->databuf[4].length} : AK8_ARRAY_BUF{};
    // Starts nonzero so that the test inquiry == 0 below holds only if the inquiry step ran and
    // succeeded.
    U32 inquiry = 1;
    // Buffers 5 and 6 are filled only together with the caller's buffer 4; without it they are
    // reported as skipped with length 0.
    if (req->numDataBufElements >= 6 && ak8BufPresent(req, 5)) {
        if (withNumbers)
            inquiry = fillSCSIInquiry(ctrlId, interfaceType, refsBuf, numbers, genericBuffer(req, 5), &scratch,
                                      ak8BufStatus(rsp, 5), context);
        else
            setBufferStatus(ak8BufStatus(rsp, 5), AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }
    if (req->numDataBufElements >= 7 && ak8BufPresent(req, 6)) {
        if (withNumbers)
            fillGenDataByInterfaceType(ctrlId, 0, interfaceType, inquiry == 0, refsBuf, numbers, genericBuffer(req, 6),
                                       &scratch, ak8BufStatus(rsp, 6), context);
        else
            setBufferStatus(ak8BufStatus(rsp, 6), AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }
    return release(status);
}
