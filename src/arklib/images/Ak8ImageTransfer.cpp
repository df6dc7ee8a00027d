// Component image download (0x100: a checked package sent in segments, or an
// activation step) and upload (0x105: one component read from a flash copy).
#include <cstdlib>
#include <cstring>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/images/Ak8Images.h"
#include "wire/Address.h"

namespace {

// Copies the header so that it can be read at any alignment. The caller must know that a full
// header is available at p.
MPI3_COMPONENT_IMAGE_HEADER headerAt(const U8* p)
{
    MPI3_COMPONENT_IMAGE_HEADER h;
    memcpy(&h, p, sizeof h);
    return h;
}

// Outcome of the latest request. The zero defaults mean success, so a command that ends up sending
// nothing is reported as having succeeded unless a status is put in by hand.
struct Transfer {
    U32 status = 0;
    U32 driverStatus = 0;
    MPI3_CI_DOWNLOAD_REPLY reply{};
};

// Sends one download request; the reply of the last one is what the command reports.
void sendDownload(U32 ctrlId, MPI3_CI_DOWNLOAD_REQUEST& req, const U8* data, U64 context, Transfer& t)
{
    // Cleared before each request so that a failed one cannot report the flags or log information
    // of the segment before it.
    t.reply = {};
    t.driverStatus = 0;
    // The cast only drops const to fit the parameter type; activation steps pass a null pointer
    // because they carry no data.
    t.status = sendMpiDownloadCI(ctrlId, &req, sizeof req, &t.reply, sizeof t.reply, const_cast<U8*>(data), context,
                                 &t.driverStatus);
    if (t.status)
        debugLog(AK8_LOG_ERROR,
                 "%s: sendMpiDownloadCI failed status=0x%x IOCStatus=0x%x IOCLogInfo=0x%x comStatus=0x%x", "downloadCI",
                 t.status, t.reply.IOCStatus, t.reply.IOCLogInfo, t.driverStatus);
}

// The command's result from its last transfer; `stored` replaces the status when
// the download itself decided otherwise. Returns what AKStatus holds.
U32 downloadResult(_AK8_LIB_CMD_PARAM_T* req, const Transfer& t, U8 action, U32 stored)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    // The driver's status is passed on only with a failed transfer; after a success it is reported
    // as 0.
    rsp->comStatus = t.status ? t.driverStatus : 0;
    if (t.status == 0) {
        rsp->AKStatus = 0;
        rsp->AKExtStat = AK8_STAT_EXT_CI_DOWNLOAD;
        // The order of these three bytes has to follow the layout of cImageDownload, since they
        // are copied over it as raw memory.
        U8 stat[3] = {t.reply.Flags, t.reply.CacheDirty, t.reply.PendingCount};
        memcpy(&rsp->status.fwStatus.extStatus.cImageDownload, stat, sizeof stat);
    } else {
        rsp->AKStatus = t.status;
        // Other failures leave AKExtStat as it was.
        if (t.status == AK8_STATUS_FW_CI_DOWNLOAD)
            rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
    }
    rsp->status.fwStatus.IOCStatus = t.reply.IOCStatus;
    rsp->status.fwStatus.IOCLoginfo = t.reply.IOCLogInfo;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    // The second buffer holds the package, so it counts as used only for a download; an activation
    // step marks it as skipped with length 0.
    if (n > 1) {
        if (action == AK8_CI_DOWNLOAD)
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[1].length);
        else
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }
    for (U32 i = 2; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    // Applied last, so the IOC status, log information and extended status set above still
    // describe the last transfer while AKStatus carries the download's own verdict.
    if (stored)
        rsp->AKStatus = stored;
    debugLog(AK8_LOG_INFO, "%s: Exit status=0x%x", "downloadCI", rsp->AKStatus);
    return rsp->AKStatus;
}

// Sends one component in segments; false when a segment failed.
bool sendComponent(U32 ctrlId, const U8* component, const MPI3_COMPONENT_IMAGE_HEADER& h, U8 msgFlags, U64 context,
                   Transfer& t)
{
    const char* name = "downloadCI";
    debugLog(AK8_LOG_INFO,
             "%s: pMpi3CIImageHdr->FlashSize=0x%x, FlashOffset=0x%x, Signature0=0x%x, Signature1=0x%x, "
             "NextImageHeaderOffset=0x%x",
             name, h.ImageSize, h.FlashOffset, h.Signature0, h.Signature1, h.NextImageHeaderOffset);
    U32 sent = 0;
    // Splits the component into requests of at most MPI3_CI_SEGMENT_MAX bytes. A component of two
    // and a half times that size takes three: at offset 0, at one maximum and at two, the third
    // carrying the remaining half. Signature and total size are repeated in each one, and only
    // ImageOffset and SegmentSize change.
    while (sent < h.ImageSize) {
        MPI3_CI_DOWNLOAD_REQUEST req{};
        req.Function = MPI3_FUNCTION_CI_DOWNLOAD;
        req.Action = AK8_CI_DOWNLOAD;
        req.Signature1 = h.Signature1;
        req.TotalImageSize = h.ImageSize;
        req.ImageOffset = sent;
        req.SegmentSize = h.ImageSize - sent < MPI3_CI_SEGMENT_MAX ? h.ImageSize - sent : MPI3_CI_SEGMENT_MAX;
        req.MsgFlags = msgFlags;
        // The flag goes on the request that reaches the end of the component, which is also the
        // first one if the component fits into a single segment.
        if (sent + req.SegmentSize == h.ImageSize)
            req.MsgFlags |= MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT;
        debugLog(AK8_LOG_INFO, "%s: Signature1=0x%x, Image Offset=0x%x, SegmentSize=0x%x, MsgFlags=0x%x", name,
                 req.Signature1, req.ImageOffset, req.SegmentSize, req.MsgFlags);
        sendDownload(ctrlId, req, component + sent, context, t);
        // Stops at the first failure and leaves it in t, where downloadPackage's loop and
        // downloadResult pick it up.
        if (t.status)
            return false;
        sent += req.SegmentSize;
        debugLog(AK8_LOG_INFO, "%s: remainingSize1=0x%x, offset1=0x%x", name, h.ImageSize - sent, sent);
    }
    return true;
}

// Runs every package-wide check before the first segment goes out: header and ids, components,
// PSOC part number, then the FMC key basis. The send loop afterwards steps through the payload
// without bounds tests of its own and depends on those checks. Failures up to that point set
// AKStatus directly; from the facts query on, transfer results go through downloadResult.
U32 downloadPackage(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "downloadCI";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    if (n < 2 || !req->databuf[1].address || !req->databuf[1].length) {
        debugLog(AK8_LOG_ERROR, "%s: Either the buffer length is 0 or no Component Image is passed", name);
        return rsp->AKStatus = AK8_STATUS_BUFFER_MISSING;
    }
    if (req->databuf[1].flags != AK8_DIR_WRITE) {
        debugLog(AK8_LOG_ERROR, "%s: Invalid databuf[1] flag, plcp->cmdRsp.AKStatus=0x%x", name,
                 AK8_STATUS_WRONG_DIRECTION);
        return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
    }
    U32 length = req->databuf[1].length;
    // Checks and sends both work on this private copy, so a change to the caller's buffer during
    // the command cannot make the bytes sent differ from the bytes checked.
    U8* copy = static_cast<U8*>(malloc(length));
    if (!copy) {
        debugLog(AK8_LOG_ERROR, "%s: [pPLDMImage] memory allocation failed", name);
        return rsp->AKStatus = AK8_STATUS_NO_MEMORY;
    }
    // Frees the copy on each of the many returns below; a new early return needs no cleanup of its
    // own.
    struct Free {
        U8* p;
        ~Free() { free(p); }
    } release{copy};
    memcpy(copy, ak8BufPtr(req->databuf[1]), length);
    AK8_CONTROLLER_T* ctrl = nullptr;
    // The controller record is not used further; the lookup only refuses an unknown id before any
    // request is made.
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl)
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    U64 context = req->oemBufferAddress;
    U32 header = 0;
    U8 notPldm = 0;
    U32 s = validatePLDMImage(req->ctrlId, copy, length, &header, &notPldm, context, rsp);
    if (s)
        return rsp->AKStatus = s;
    // For a PLDM package header is the length of its header; for a plain image it is 0 and the
    // payload is the whole copy. pldmLayout has made sure that the checksum ends inside the
    // package, so the subtraction below cannot wrap.
    const U8* payload = copy + header;
    U32 payloadLength = length - header;
    // A plain image has already been through validateImage inside validatePLDMImage; only the part
    // behind a PLDM header is still unchecked.
    if (header) {
        s = validateImage(req->ctrlId, payload, payloadLength, context);
        if (s) {
            debugLog(AK8_LOG_ERROR, "%s: Image validation failed, status=0x%x", name, s);
            return rsp->AKStatus = s;
        }
    }
    U8 partMatches = 0, noPsoc = 0;
    // This pass covers the whole payload and catches a PBLP component without a part number before
    // anything is sent. Its match result is only logged, because the loop below asks again for
    // each component; noPsoc is what the loop uses.
    s = validatePSOCPartNumber(req->ctrlId, payload, payloadLength, &partMatches, &noPsoc, context, rsp);
    debugLog(AK8_LOG_INFO, "%s: isPSocPartMatching = 0x%x noPSOC=0x%x", name, partMatches, noPsoc);
    if (s) {
        debugLog(AK8_LOG_ERROR, "%s: validatePSOCPartNumber failed, status=0x%x", name, s);
        return rsp->AKStatus = s;
    }
    U8 fmc = AK8_FMC_UNDECIDED;
    // A payload of length 0 passes the checks above and is stopped here, where an empty image is
    // answered with AK8_STATUS_NULL_ARGUMENT.
    s = validateFmcImgForDeviceKeyBasis(req->ctrlId, payload, payloadLength, &fmc, context);
    if (s) {
        debugLog(AK8_LOG_ERROR, "%s: Image validation failed, status=0x%x", name, s);
        return rsp->AKStatus = s;
    }
    if (fmc == AK8_FMC_REFUSE) {
        debugLog(AK8_LOG_ERROR, "%s: FMC Update not supported, status=0x%x", name, AK8_STATUS_FMC_KEY_BASIS);
        return rsp->AKStatus = AK8_STATUS_FMC_KEY_BASIS;
    }
    debugLog(AK8_LOG_INFO, "%s: Action=0x%x, MsgFlags=0x%x, TotalImageSize=0x%x", name, AK8_CI_DOWNLOAD, 0,
             payloadLength);
    Transfer t;
    MPI3_IOC_FACTS_DATA facts{};
    _AK8_RSP_STATUS_T factsRsp{};
    s = getIOCFacts(req->ctrlId, 2, &facts, context, &factsRsp);
    if (s) {
        debugLog(AK8_LOG_ERROR, "%s: getIOCFacts failed status:0x%x", name, s);
        // Put into the transfer by hand so that downloadResult reports it like a failed request
        // and fills in the buffer states.
        t.status = s;
        return downloadResult(req, t, AK8_CI_DOWNLOAD, 0);
    }
    bool signedRequired = (facts.Flags & MPI3_IOC_FACTS_FLAGS_SIGNED_NVDATA_REQUIRED) != 0;
    bool psocExamined = false, psocSent = false;
    U32 at = 0, remaining = payloadLength;
    while (remaining && t.status == 0) {
        // No bounds test is needed, since validateImage has walked these same bytes by the same
        // sizes and ended exactly on the last one.
        MPI3_COMPONENT_IMAGE_HEADER h = headerAt(payload + at);
        U8 msgFlags = 0;
        bool send = true, stop = false;
        if (h.Signature1 == MPI3_CI_SIG_BSP) {
            debugLog(AK8_LOG_INFO, "%s: pMpi3CIImageHdr->Flags is 0x%x", name, h.Flags);
            bool isSigned = (h.Flags & MPI3_CI_FLAGS_SIGNED_NVDATA) != 0;
            // The two must agree in both directions: a signed BSP is refused by a controller that
            // does not require signing, just as an unsigned one is by a controller that does.
            if (isSigned != signedRequired)
                return rsp->AKStatus = AK8_STATUS_NVDATA_SIGNING;
            if (isSigned)
                msgFlags = MPI3_CI_DOWNLOAD_MSGFLAGS_SIGNED_NVDATA;
        } else if (h.Signature1 == MPI3_CI_SIG_FMC) {
            // Only the FMC component is held back; the rest of the package is still sent, and the
            // final status tells the caller about the omission.
            send = fmc != AK8_FMC_SKIP;
        } else if (h.Signature1 == MPI3_CI_SIG_PBLP) {
            // At most one PBLP component is sent. Once one has matched, or if the controller has
            // no PSOC, the others are stepped over without being examined.
            if (noPsoc || psocSent) {
                send = false;
            } else {
                psocExamined = true;
                U8 match = 0, none = 0;
                // The check is given just this component as its image, so a match speaks for this
                // one and not for another PBLP elsewhere in the payload. If the controller's base
                // is 12 and two PBLP components carry 11 and 12, the first is stepped over and the
                // second is sent.
                U32 v = validatePSOCPartNumber(req->ctrlId, payload + at, h.ImageSize, &match, &none, context, rsp);
                debugLog(AK8_LOG_INFO, "%s: 2 - isPSocPartMatching=0x%x", name, match);
                send = v == 0 && match;
                // An error ends the loop, whereas a plain mismatch lets the search go on with the
                // next component.
                stop = v != 0;
                psocSent = send;
            }
        }
        if (stop)
            break;
        // On failure the status is already in t, so leaving the loop is all that is needed here.
        if (send && !sendComponent(req->ctrlId, payload + at, h, msgFlags, context, t))
            break;
        debugLog(AK8_LOG_INFO, "%s: remainingSize0=0x%x, offset0=0x%x", name, remaining - h.ImageSize,
                 at + h.ImageSize);
        at += h.ImageSize;
        remaining -= h.ImageSize;
    }
    // Reached with no match after at least one PBLP component was examined, including the case
    // where the examination itself failed. A package without PBLP components, or a controller
    // without a PSOC, never sets psocExamined.
    if (psocExamined && !psocSent) {
        debugLog(AK8_LOG_ERROR, "%s: isPSocPartMatching failed, status=0x%x", name, AK8_STATUS_PSOC_NO_MATCH);
        return rsp->AKStatus = AK8_STATUS_PSOC_NO_MATCH;
    }
    return downloadResult(req, t, AK8_CI_DOWNLOAD, fmc == AK8_FMC_SKIP ? AK8_STATUS_FMC_NOT_SENT : 0);
}

}  // namespace

U32 downloadCI(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and found the information
    // record's header.
    const char* name = "downloadCI";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const _AK8_DATA_BUF_T& infoBuf = req->databuf[0];
    const auto* h = ak8BufPtr<const _AK8_API_HEADER>(infoBuf);
    if (U32 v = validateAK8APIHeaderInfo(h))
        return rsp->AKStatus = v;
    // Zero is refused separately because it would pass the comparison with the buffer length
    // below.
    if (h->availableSizeInBytes == 0) {
        debugLog(AK8_LOG_ERROR, "%s: Incorrect length [availableSizeInBytes] [%u]", name, h->availableSizeInBytes);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    if (h->availableSizeInBytes > infoBuf.length) {
        debugLog(AK8_LOG_ERROR, "%s: Insufficient length [availableSizeInBytes:dataLength] [%u:%u]", name,
                 h->availableSizeInBytes, infoBuf.length);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    if (infoBuf.flags != AK8_DIR_WRITE)
        return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
    // The two fields read lie inside the record; a shorter one reads as zeros.
    _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info{};
    // The smaller of the two sizes is copied, so neither the caller's record nor the local one is
    // overrun.
    memcpy(&info, h, infoBuf.length < sizeof info ? infoBuf.length : sizeof info);
    // Buffer 0 is marked as failed in advance, for the returns that never reach downloadResult;
    // that method overwrites the mark.
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    // Only this action carries a package. All others continue below as a single request without
    // data.
    if (info.action == AK8_CI_DOWNLOAD)
        return downloadPackage(req);

    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl) {
        debugLog(AK8_LOG_ERROR, "%s: [pCtrl] is NULL", name);
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    }
    MPI3_CI_DOWNLOAD_REQUEST r{};
    r.Function = MPI3_FUNCTION_CI_DOWNLOAD;
    r.Action = info.action;
    // The flush rate is masked so that it cannot touch other message flags, and for actions other
    // than the two activations it is not passed on.
    if (info.action == AK8_CI_ONLINE_ACTIVATION || info.action == AK8_CI_OFFLINE_ACTIVATION)
        r.MsgFlags |= info.writeCacheFlushRate & MPI3_CI_DOWNLOAD_MSGFLAGS_FLUSH_RATE_MASK;
    Transfer t;
    sendDownload(req->ctrlId, r, nullptr, req->oemBufferAddress, t);
    return downloadResult(req, t, info.action, 0);
}

U32 uploadCI(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and found both buffers and the
    // information record's header.
    const char* name = "uploadCI";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    const _AK8_DATA_BUF_T& infoBuf = req->databuf[0];
    const _AK8_DATA_BUF_T& outBuf = req->databuf[1];
    auto* h = ak8BufPtr<_AK8_API_HEADER>(infoBuf);
    if (U32 v = validateAK8APIHeaderInfo(h))
        return rsp->AKStatus = v;
    if (h->availableSizeInBytes == 0)
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    if (h->availableSizeInBytes > infoBuf.length)
        return rsp->AKStatus = AK8_STATUS_BUFFER_TOO_SHORT;
    if (infoBuf.flags != AK8_DIR_WRITE) {
        debugLog(AK8_LOG_ERROR, "%s: buffer[0] data flag is invalid", name);
        return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
    }
    if (!outBuf.address || !outBuf.length)
        return rsp->AKStatus = AK8_STATUS_FRAME_BUFFER_INVALID;
    if (outBuf.flags != AK8_DIR_READ) {
        debugLog(AK8_LOG_ERROR, "%s: buffer[1] data flag is invalid", name);
        return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
    }
    _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T info{};
    memcpy(&info, h, infoBuf.length < sizeof info ? infoBuf.length : sizeof info);
    // The type is used as an index into gComponentImage further down, so this range test has to
    // come before it.
    if (info.componentType < AK8_COMP_IMG_APP || info.componentType > AK8_COMP_IMG_OEM) {
        debugLog(AK8_LOG_ERROR, "%s: Invalid Component Image Type entered : 0x%x", name, info.componentType);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    U64 context = req->oemBufferAddress;
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    // Takes its values from reply at the time of the call, so it must run after the request it is
    // to describe and before reply is cleared again.
    auto mpiStatus = [&] {
        rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
        rsp->status.fwStatus.mpiFunction = MPI3_FUNCTION_CI_UPLOAD;
        rsp->status.fwStatus.IOCStatus = reply.IOCStatus;
        rsp->status.fwStatus.IOCLoginfo = reply.IOCLogInfo;
    };
    MPI3_IOC_FACTS_DATA facts{};
    _AK8_RSP_STATUS_T factsRsp{};
    U32 s = getIOCFacts(req->ctrlId, 2, &facts, context, &factsRsp);
    if (s) {
        rsp->AKStatus = s;
        mpiStatus();
        rsp->comStatus = factsRsp.comStatus;
        return s;
    }
    U8 location = ak8UploadLocation(info.formatLocation);
    U8 boot = facts.IOCExceptions & MPI3_IOC_EXCEPTION_BOOT_COPY;
    // Turns the relative choices into a definite flash copy. If the boot bit reads 1,
    // AK8_CI_LOCATION_BOOT becomes 1 and AK8_CI_LOCATION_OTHER becomes 0. Any other location is
    // kept as given.
    if (location == AK8_CI_LOCATION_BOOT)
        location = boot;
    else if (location == AK8_CI_LOCATION_OTHER)
        location = boot ^ 1;
    U8 format = ak8UploadFormat(info.formatLocation);
    h = ak8BufPtr<_AK8_API_HEADER>(infoBuf);
    // Writes the resolved location back into the caller's own record, so the caller can see which
    // copy was read. This happens before the first request and therefore stays in place even if
    // the upload fails.
    ak8BufPtr<U8>(infoBuf)[8] = ak8UploadWithLocation(info.formatLocation, location);
    U32 signature = gComponentImage[info.componentType];
    U8 msgFlags = location & 1;
    debugLog(AK8_LOG_INFO, "%s: Signature1 0x%x, MsgFlags 0x%x format 0x%x Location 0x%x", name, signature, msgFlags,
             format, location);
    U32 want = outBuf.length;
    U8 probe[MPI3_CI_HEADER_BYTES] = {};
    U32 com = 0;
    // The first request asks for the header only, or for less if the caller's buffer is smaller,
    // to learn the component's size before any bulk transfer.
    U32 first = want < MPI3_CI_HEADER_BYTES ? want : MPI3_CI_HEADER_BYTES;
    s = uploadSegment(req->ctrlId, signature, msgFlags, 0, first, probe, &reply, context, &com);
    if (s) {
        rsp->AKStatus = s;
        rsp->comStatus = com;
        // The firmware fields are filled in only when the firmware has something to say: an upload
        // failure status or non-zero log information.
        if (s == AK8_STATUS_FW_CI_UPLOAD || reply.IOCLogInfo)
            mpiStatus();
        debugLog(AK8_LOG_ERROR, "%s:  status=0x%x IOCStatus=0x%x IOCLogInfo=0x%x", name, s, reply.IOCStatus,
                 reply.IOCLogInfo);
        return s;
    }
    // The sizes come from the bytes the probe returned; the rest of it reads as zeros.
    MPI3_COMPONENT_IMAGE_HEADER ph = headerAt(probe);
    // The executable format is measured by DataSize, the full component by ImageSize.
    U32 size = format ? ph.DataSize : ph.ImageSize;
    U8* out = ak8BufPtr(outBuf);
    // Common ending for everything after the probe. On an error both buffers are reported as
    // failed with length 0, even if some segments had already arrived.
    auto finish = [&](U32 status) {
        rsp->AKStatus = status;
        rsp->comStatus = com;
        if (reply.IOCLogInfo || status == AK8_STATUS_FW_CI_UPLOAD)
            mpiStatus();
        rsp->dataBufStatus.dataBufStat.numberOfElements = n;
        U8 st = status ? AK8_API_BUFFER_STATUS_ERROR : AK8_API_BUFFER_STATUS_SUCCESS;
        ak8SetBufStatus(rsp, 0, st, status ? 0 : infoBuf.length);
        ak8SetBufStatus(rsp, 1, st, status ? 0 : outBuf.length);
        for (U32 i = 2; i < n; ++i)
            ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
        debugLog(AK8_LOG_INFO, "%s: Exit status 0x%x", name, status);
        return status;
    };
    // The caller must not ask for more than the component holds; asking for less is allowed and
    // returns its leading bytes. A buffer too small for the probe to reach the size field leaves
    // size at 0 and is refused here as well.
    if (want > size) {
        debugLog(AK8_LOG_ERROR, "%s: Incorrect size 0x%x", name, size);
        return finish(AK8_STATUS_BUFFER_TOO_SHORT);
    }
    // The probe already holds everything asked for, so no second request is made.
    if (want <= MPI3_CI_HEADER_BYTES) {
        memcpy(out, probe, want);
        return finish(0);
    }
    // Set only after the probe, because the header that supplies the sizes is read without the
    // format flag.
    if (format)
        msgFlags |= MPI3_CI_UPLOAD_MSGFLAGS_FORMAT_EXECUTABLE;
    // Bytes that a failed or short transfer never delivers read as zeros rather than as the
    // buffer's former content.
    memset(out, 0, want);
    U32 done = 0;
    while (done < want) {
        // The executable format is fetched in one request for the whole length; the full component
        // goes in pieces. A request of two and a half segment maximums takes three turns, the last
        // for half a maximum.
        U32 segment = format ? want : (want - done < MPI3_CI_SEGMENT_MAX ? want - done : MPI3_CI_SEGMENT_MAX);
        debugLog(AK8_LOG_INFO, "%s: read image in chunk size SegmentSize = %d, offset0=%d\n", name,
                 static_cast<int>(segment), static_cast<int>(done));
        // Keeps the probe's or the previous segment's log information from being reported for this
        // one.
        reply = {};
        s = uploadSegment(req->ctrlId, signature, msgFlags, done, segment, out + done, &reply, context, &com);
        if (s) {
            debugLog(AK8_LOG_ERROR, "%s: sendMpiUploadCI failed status 0x%x IOCStatus 0x%x IOCLogInfo 0x%x", name, s,
                     reply.IOCStatus, reply.IOCLogInfo);
            return finish(s);
        }
        done += segment;
        debugLog(AK8_LOG_INFO, "%s: remainingSize0 0x%x, offset0 0x%x", name, want - done, done);
    }
    return finish(0);
}

// Builds and sends a single upload request, with no loop or retry. uploadCI uses it for the probe
// and for each piece, and validateFmcImgForDeviceKeyBasis uses it to read the running FMC's
// header. data must have room for segment bytes, and clearing reply between calls is left to the
// caller.
U32 uploadSegment(U32 ctrlId, U32 signature1, U8 msgFlags, U32 offset, U32 segment, U8* data,
                  MPI3_STATUS_REPLY_DESCRIPTOR* reply, U64 context, U32* comStatus)
{
    MPI3_CI_UPLOAD_REQUEST r{};
    r.Function = MPI3_FUNCTION_CI_UPLOAD;
    r.MsgFlags = msgFlags;
    r.Signature1 = signature1;
    r.ImageOffset = offset;
    r.SegmentSize = segment;
    return sendMpiUploadCI(ctrlId, &r, sizeof r, reply, sizeof *reply, data, context, comStatus);
}
