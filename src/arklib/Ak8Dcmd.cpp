// DCMD passthrough: the frame of buffer 0 becomes a RAID management request inside
// an MPI 3 management passthrough, sent with the controller's command timeouts.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/Ak8Requests.h"
#include "wire/qk8/FieldNames.h"

namespace {

constexpr U32 kMinFrameBytes = offsetof(_AK8_DCMD_PASSTHRU_T, reserved);  // up to the end of the mailbox
constexpr U32 kMgmtRequestWords = 8;
constexpr U32 kTimeoutEntryMin = 14;  // opcode at 8, timeout u16 at 12
// Buffers of a request whose frames and lists stay on the stack.
constexpr U32 kLocalBuffers = 12;

_AK8_RSP_STATUS_T* rspOf(_AK8_LIB_CMD_PARAM_T* req)
{
    return &req->cmdRsp;
}

// A write buffer's own API header must describe a record that fits the buffer.
bool writeHeaderValid(const _AK8_DATA_BUF_T& b)
{
    if (b.length < sizeof(_AK8_API_HEADER))
        return false;
    const U8* p = ak8BufPtr(b);
    U16 info;
    memcpy(&info, p, 2);
    if (ak8HeaderType(info) == AK8_API_HEADER_TYPE_REGULAR) {
        U32 size;
        memcpy(&size, p + 4, 4);
        return size <= b.length;
    }
    if (ak8HeaderType(info) == AK8_API_HEADER_TYPE_ARRAY) {
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, p, sizeof h);
        U32 bytes = static_cast<U32>(h.numberOfArrayElements) * h.sizeOfEachElementInBytes;
        return h.availableNumberOfElements == h.numberOfArrayElements && bytes > 0 && bytes <= b.length;
    }
    return false;
}

}  // namespace

Ak8DcmdRequest::Ak8DcmdRequest(U32 ctrlId, U32 opcode, U32 buffers) : req_(ak8LibCmdSize(buffers ? buffers : 1))
{
    memset(&frame_, 0, sizeof frame_);
    frame_.header.info = AK8_API_HEADER_TYPE_REGULAR;
    frame_.header.availableSizeInBytes = sizeof frame_;
    frame_.opCode = opcode;
    _AK8_LIB_CMD_PARAM_T* r = get();
    if (!r)
        return;
    r->ctrlId = ctrlId;
    r->numDataBufElements = buffers;
    r->cmdType = AK8_PASSTHRU_CMD_TYPE;
    r->cmd = AK8_DCMD_PASSTHRU;
    buf(0, &frame_, sizeof frame_, AK8_DIR_WRITE);
}

Ak8DcmdRequest::~Ak8DcmdRequest() = default;

void Ak8DcmdRequest::buf(U32 index, void* address, U32 length, U32 flags)
{
    _AK8_LIB_CMD_PARAM_T* r = get();
    if (!r || index >= r->numDataBufElements)
        return;
    r->databuf[index].address = reinterpret_cast<uintptr_t>(address);
    r->databuf[index].length = length;
    r->databuf[index].flags = flags;
}

void bitmapWordArrayClearBit(U32* words, U32 bit)
{
    if (!words)
        return;
    words[bit / 32] &= ~(1u << (bit % 32));
}

U32 sendDCMDPassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line, cleared the response and found
    // the frame's header.
    _AK8_RSP_STATUS_T* rsp = rspOf(req);
    auto done = [&](U32 status) {
        rsp->AKStatus = status;
        if (status)
            debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", "sendDCMDPassthru", status);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", "sendDCMDPassthru");
        return status;
    };
    const _AK8_DATA_BUF_T& f = req->databuf[0];
    auto* frame = ak8BufPtr<_AK8_DCMD_PASSTHRU_T>(f);
    if (ak8HeaderType(frame->header.info) != AK8_API_HEADER_TYPE_REGULAR)
        return done(AK8_STATUS_INVALID_PARAMETER);
    if (frame->header.availableSizeInBytes == 0 || frame->header.availableSizeInBytes > f.length)
        return done(AK8_STATUS_INVALID_PARAMETER);
    if (f.flags != AK8_DIR_WRITE)
        return done(AK8_STATUS_WRONG_DIRECTION);
    // The opcode lies within the header's record; the mailbox is checked by sendDCMD.
    if (f.length < offsetof(_AK8_DCMD_PASSTHRU_T, timeout))
        return done(AK8_STATUS_FRAME_BUFFER_INVALID);

    U32 status;
    switch (frame->opCode) {
    case QK8_DCMD_PD_INFO_GET:
        status = getPDInfo(req);
        break;
    case QK8_DCMD_PD_AU_INFO_GET:
        status = getPdAUInfo(req);
        break;
    case QK8_DCMD_CTRL_INFO_GET:
        status = getControllerInfo(req);
        break;
    default:
        status = sendDCMD(req);
        if (status == 0 && rsp->status.fwStatus.extStatus.dcmdStat.fwStatus == 0 &&
            frame->opCode == QK8_DCMD_QUERY_LIST_GET &&
            frame->mbox.b[0] == QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING && req->numDataBufElements >= 3) {
            // Callers never see the 520-second timeout warning.
            const _AK8_DATA_BUF_T& bm = req->databuf[2];
            if (bm.address && bm.length >= 8) {
                U32 word0;
                memcpy(&word0, ak8BufPtr(bm) + 4, 4);
                bitmapWordArrayClearBit(&word0, QK8_COMPATIBILITY_WARNING_TIMEOUT_520);
                memcpy(ak8BufPtr(bm) + 4, &word0, 4);
            }
        }
        break;
    }
    if (status == 0)
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, f.length);
    return done(status);
}

U32 sendDCMD(_AK8_LIB_CMD_PARAM_T* req)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = rspOf(req);
    auto done = [&](U32 status) {
        rsp->AKStatus = status;
        if (status)
            debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", "sendDCMD", status);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", "sendDCMD");
        return status;
    };
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl)
        return done(AK8_STATUS_INVALID_CTRL_ID);
    U32 n = req->numDataBufElements;
    Ak8LocalBuffer<ak8MpiCommandParamSize(kLocalBuffers)> paramBytes(ak8MpiCommandParamSize(n));
    auto* param = paramBytes.as<AK8_MPI_COMMAND_PARAM_T>();
    if (!param)
        return done(AK8_STATUS_NO_MEMORY);
    if (n == 0 || !req->databuf[0].address)
        return done(AK8_STATUS_NULL_ARGUMENT);
    const _AK8_DATA_BUF_T& f = req->databuf[0];
    if (f.length < sizeof(_AK8_API_HEADER))
        return done(AK8_STATUS_FRAME_BUFFER_INVALID);
    auto* frame = ak8BufPtr<_AK8_DCMD_PASSTHRU_T>(f);
    U32 avail = frame->header.availableSizeInBytes;
    if (f.length < avail || f.length < kMinFrameBytes || avail < kMinFrameBytes)
        return done(AK8_STATUS_FRAME_BUFFER_INVALID);

    param->ctrlId = req->ctrlId;
    param->numDataBufElements = n;
    param->context = req->oemBufferAddress;
    param->cmdRsp = rsp;
    memcpy(param->databuf, req->databuf, sizeof(_AK8_DATA_BUF_T) * n);
    U16 timeout = ctrl->cmdTimeout.mpi3MgmtTimeout;
    getDCMDTimeout(ctrl, &timeout, frame->opCode);
    if (frame->timeout)
        timeout = frame->timeout;
    param->timeout = timeout;

    U32 status = issueRAIDMgmtPassthruCmd(param);
    memcpy(req->databuf, param->databuf, sizeof(_AK8_DATA_BUF_T) * n);
    if (rsp->status.fwStatus.extStatus.dcmdStat.fwStatus != 0)
        rsp->AKExtStat = AK8_STAT_EXT_DCMD;
    return done(status);
}

U32 issueRAIDMgmtPassthruCmd(AK8_MPI_COMMAND_PARAM_T* param)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = param->cmdRsp;
    const U32 n = param->numDataBufElements;
    const U32 entries = n + 2;
    const U32 rspBytes = ak8RaidMgmtResponseSize(n);
    struct Frames {
        MPI3_MGMT_PASSTHROUGH_REQUEST mpi;
        AK8_RAID_MGMT_REQUEST mgmt;
        AK8_MPI_REPLY_AREA reply;
    } frames;
    memset(&frames, 0, sizeof frames);
    auto* mpi = &frames.mpi;
    auto* mgmt = &frames.mgmt;
    auto* reply = &frames.reply;
    Ak8LocalBuffer<ak8BufEntryListSize(kLocalBuffers + 2)> listBytes(ak8BufEntryListSize(entries));
    Ak8LocalBuffer<ak8RaidMgmtResponseSize(kLocalBuffers)> rspArea(rspBytes);
    auto* list = listBytes.as<AK8_BUF_ENTRY_LIST>();
    auto* mrsp = rspArea.as<U8>();
    auto done = [&](U32 status) {
        if (status)
            debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", "issueRAIDMgmtPassthruCmd", status);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", "issueRAIDMgmtPassthruCmd");
        return status;
    };
    if (!list || !mrsp) {
        if (rsp)
            rsp->AKStatus = AK8_STATUS_NO_MEMORY;
        return done(AK8_STATUS_NO_MEMORY);
    }
    const auto* frame = ak8BufPtr<_AK8_DCMD_PASSTHRU_T>(param->databuf[0]);
    mpi->header.Function = MPI3_FUNCTION_MGMT_PASSTHROUGH;
    mgmt->fixed0 = 1;
    mgmt->size = sizeof(AK8_RAID_MGMT_REQUEST);
    mgmt->timeout = param->timeout;
    mgmt->fixed8 = 5;
    mgmt->opCode = frame->opCode;
    memcpy(mgmt->mbox, frame->mbox.b, sizeof mgmt->mbox);

    list->numOfEntries = static_cast<U8>(entries);
    list->bufEntry[0] = {
        AK8_BUF_TYPE_RAID_MGMT_REQUEST, {}, sizeof(AK8_RAID_MGMT_REQUEST), reinterpret_cast<uintptr_t>(mgmt)};
    list->bufEntry[1] = {AK8_BUF_TYPE_RAID_MGMT_RESPONSE, {}, rspBytes, reinterpret_cast<uintptr_t>(mrsp)};
    list->bufEntry[2] = {
        AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, sizeof(AK8_MPI_REPLY_AREA), reinterpret_cast<uintptr_t>(reply)};
    for (U32 i = 1; i < n; ++i) {
        const _AK8_DATA_BUF_T& b = param->databuf[i];
        AK8_BUF_ENTRY& e = list->bufEntry[2 + i];
        if (b.flags == AK8_DIR_WRITE)
            e.type = AK8_BUF_TYPE_DATA_OUT;
        else if (b.flags == AK8_DIR_READ)
            e.type = AK8_BUF_TYPE_DATA_IN;
        else
            continue;
        e.length = b.length;
        e.address = b.address;
    }

    AK8_EXCEPTION_NODE* exception = nullptr;
    checkForHeader(frame->opCode, &exception);
    auto noHeader = [&](U32 k) { return exception && k < sizeof exception->row.flags && exception->row.flags[k]; };
    for (U32 i = 1; i < n; ++i) {
        const _AK8_DATA_BUF_T& b = param->databuf[i];
        if (b.flags != AK8_DIR_WRITE || noHeader(i - 1) || !b.address || !b.length)
            continue;
        if (!writeHeaderValid(b)) {
            debugLog(AK8_LOG_ERROR, "%s: buffer %u header does not describe its data", __func__, i);
            return done(AK8_STATUS_INVALID_PARAMETER);
        }
    }
    for (U32 i = 1; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);

    AK8_MPI_CMD_BLOCK block{};
    block.response = rsp;
    block.ctrlId = param->ctrlId;
    block.requestLength = kMgmtRequestWords;
    block.messageType = 1;
    block.listSize = ak8BufEntryListSize(entries);
    block.timeout = param->timeout;
    block.context = param->context;
    block.bufEntryList = list;
    block.request = mpi;
    U32 status = issueMpiCallToDriver(&block);

    if (status == 0 && rsp) {
        if (reply->replyType == AK8_REPLY_TYPE_STATUS_DESCRIPTOR) {
            rsp->status.fwStatus.IOCStatus = reply->status.IOCStatus;
            rsp->status.fwStatus.IOCLoginfo = reply->status.IOCLogInfo;
            if (reply->status.IOCStatus & MPI3_IOCSTATUS_MASK) {
                status = AK8_STATUS_FW_IOC_ERROR;
                rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
            } else if (reply->status.IOCLogInfo) {
                rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
            }
        }
    }
    const auto* resp = reinterpret_cast<const AK8_RAID_MGMT_RESPONSE*>(mrsp);
    if (status == 0 && rsp) {
        rsp->dataBufStatus.dataBufStat.numberOfElements = n;
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, param->databuf[0].length);
        U32 count = resp->numTransferLengths;
        if (count > n - 1)
            count = n - 1;
        if (count > AK8_MAX_BUFFER_STATUS)
            count = AK8_MAX_BUFFER_STATUS;
        for (U32 k = 0; k < count; ++k) {
            U32 transfer;
            memcpy(&transfer, mrsp + offsetof(AK8_RAID_MGMT_RESPONSE, transferLength) + 4 * k, 4);
            const _AK8_DATA_BUF_T& b = param->databuf[k + 1];
            // The firmware cannot have moved more than the buffer holds.
            if (transfer > b.length) {
                debugLog(AK8_LOG_ERROR, "%s: buffer %u transfer length 0x%x exceeds its length 0x%x", __func__, k + 1,
                         transfer, b.length);
                ak8SetBufStatus(rsp, k + 1, AK8_API_BUFFER_STATUS_ERROR, 0);
                status = AK8_STATUS_BUFFER_TOO_SHORT;
                continue;
            }
            U8 st;
            if (noHeader(k)) {
                st = transfer ? AK8_API_BUFFER_STATUS_SUCCESS : AK8_API_BUFFER_STATUS_SKIPPED;
            } else if (!b.address || !b.length) {
                transfer = 0;
                st = AK8_API_BUFFER_STATUS_SKIPPED;
            } else if (b.flags == AK8_DIR_WRITE) {
                st = transfer ? AK8_API_BUFFER_STATUS_SUCCESS : AK8_API_BUFFER_STATUS_SKIPPED;
            } else if (b.length >= 2) {
                U16 info;
                memcpy(&info, ak8BufPtr(b), 2);
                st = ak8HeaderStatus(info);
            } else {
                st = AK8_API_BUFFER_STATUS_UNDEFINED;
            }
            ak8SetBufStatus(rsp, k + 1, st, transfer);
        }
    }
    if (rsp) {
        rsp->AKStatus = status;
        if (resp->fwStatus || resp->fwExtStatus0 || resp->fwExtStatus1) {
            rsp->AKExtStat = AK8_STAT_EXT_DCMD;
            rsp->status.fwStatus.extStatus.dcmdStat.fwStatus = resp->fwStatus;
            rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = resp->fwExtStatus0;
            rsp->status.fwStatus.extStatus.dcmdStat.fwExtStatus[1] = resp->fwExtStatus1;
        }
    }
    return done(status);
}

void getDCMDTimeout(AK8_CONTROLLER_T* ctrl, U16* timeout, U32 opcode)
{
    if (!ctrl || !timeout)
        return;
    *timeout = ctrl->cmdTimeout.mpi3MgmtTimeout;
    if (acquireMutex(&ctrl->dcmdTimeoutArryMutex))
        debugLog(AK8_LOG_WARN, "%s: mutex lock failed", __func__);
    const U8* table = ctrl->pDcmdCmdTimeoutArry;
    if (table && ctrl->dcmdTimeoutArrySize >= sizeof(_AK8_ARRAY_HEADER_T)) {
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, table, sizeof h);
        U32 stride = h.sizeOfEachElementInBytes;
        // Only entries that lie wholly inside the stored table are read.
        if (stride >= kTimeoutEntryMin) {
            for (U32 i = 0; i < h.numberOfArrayElements; ++i) {
                U64 at = sizeof h + static_cast<U64>(i) * stride;
                if (at + stride > ctrl->dcmdTimeoutArrySize)
                    break;
                U32 op;
                memcpy(&op, table + at + 8, 4);
                if (op == opcode) {
                    memcpy(timeout, table + at + 12, 2);
                    break;
                }
            }
        }
    }
    if (releaseMutex(&ctrl->dcmdTimeoutArryMutex))
        debugLog(AK8_LOG_WARN, "%s: mutex unlock failed", __func__);
}

U32 getStaticControllerInfo(U32 ctrlId, QK8_CTRL_STATIC_INFO* info)
{
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl || !info)
        return AK8_STATUS_INVALID_CTRL_ID;
    debugLog(AK8_LOG_INFO, "%s: controller %u at %02x:%02x.%x, vendor 0x%04x device 0x%04x", __func__, ctrlId,
             ctrl->bus, ctrl->device, ctrl->function, getVendorID(), ctrl->m_deviceID);
    memset(info, 0, sizeof *info);
    Ak8DcmdRequest r(ctrlId, QK8_DCMD_CTRL_INFO_GET, 3);
    if (!r.ok())
        return AK8_STATUS_NO_MEMORY;
    r.buf(1, nullptr, 0, AK8_DIR_WRITE);
    r.buf(2, info, sizeof *info, AK8_DIR_READ);
    U32 s = sendDCMD(r.get());
    if (s)
        return s;
    if (r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus ||
        ak8HeaderStatus(info->header.info) != AK8_API_BUFFER_STATUS_SUCCESS)
        return AK8_STATUS_FW_IOC_ERROR;
    return 0;
}

U32 updateCommandResponseTimeouts(AK8_CONTROLLER_T* ctrl)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    if (!ctrl)
        return AK8_STATUS_NULL_ARGUMENT;
    AK8_CMD_TIMEOUT_T copy = ctrl->defaultCmdTimeout;
    auto exitWith = [](U32 r) {
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", "updateCommandResponseTimeouts");
        return r;
    };
    {
        QK8_CTRL_STATIC_INFO info{};
        U32 s = getStaticControllerInfo(ctrl->m_id, &info);
        if (s || !qk8Field<kQk8CtrlStaticInfoFieldTable>(&info, "adapterOperations.supportCMDTimeoutInfo")) {
            debugLog(AK8_LOG_INFO, "%s: firmware timeouts not offered (0x%x)", __func__, s);
            return exitWith(0);
        }
    }
    AK8_CMD_TIMEOUT_T values{}, validity{};
    _AK8_ARRAY_HEADER_T tableHead[3] = {};  // 24 bytes
    {
        Ak8DcmdRequest r(ctrl->m_id, QK8_DCMD_CMD_TIMEOUTS_GET, 5);
        if (!r.ok())
            return exitWith(0);
        r.buf(1, nullptr, 0, AK8_DIR_WRITE);
        r.buf(2, &values, sizeof values, AK8_DIR_READ);
        r.buf(3, &validity, sizeof validity, AK8_DIR_READ);
        r.buf(4, tableHead, sizeof tableHead, AK8_DIR_READ);
        U32 s = ak8RunCommand(r.get());
        if (s || r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus) {
            debugLog(AK8_LOG_ERROR, "%s: timeouts read failed 0x%x", __func__, s);
            ctrl->cmdTimeout = ctrl->defaultCmdTimeout;
            return exitWith(0);
        }
    }
    if (ak8HeaderStatus(validity.header.info) == AK8_API_BUFFER_STATUS_SUCCESS) {
        copy.header = validity.header;
        copy.mpi3FunctionTimeout =
            validity.mpi3FunctionTimeout ? values.mpi3FunctionTimeout : ctrl->defaultCmdTimeout.mpi3FunctionTimeout;
        U16 fn = copy.mpi3FunctionTimeout;
        copy.mpi3TaskMgmtTimeout = validity.mpi3TaskMgmtTimeout ? values.mpi3TaskMgmtTimeout : fn;
        copy.mpi3SCSIIOTimeout = validity.mpi3SCSIIOTimeout ? values.mpi3SCSIIOTimeout : fn;
        copy.mpi3SMPTimeout = validity.mpi3SMPTimeout ? values.mpi3SMPTimeout : fn;
        copy.mpi3MgmtTimeout = validity.mpi3MgmtTimeout ? values.mpi3MgmtTimeout : fn;
        copy.mpi3NVMeTimeout = validity.mpi3NVMeTimeout ? values.mpi3NVMeTimeout : fn;
    }
    const _AK8_ARRAY_HEADER_T& th = tableHead[0];
    if (ak8HeaderStatus(th.info) == AK8_API_BUFFER_STATUS_SUCCESS && th.availableNumberOfElements) {
        U32 bytes = sizeof(_AK8_ARRAY_HEADER_T) + 16u * th.availableNumberOfElements;
        auto* table = static_cast<U8*>(calloc(1, bytes));
        if (!table) {
            debugLog(AK8_LOG_ERROR, "%s: [pDcmdCmdTimeoutArry] memory allocation failed", __func__);
            return exitWith(AK8_STATUS_NO_MEMORY);
        }
        Ak8DcmdRequest r(ctrl->m_id, QK8_DCMD_CMD_TIMEOUTS_GET, 5);
        U32 s = AK8_STATUS_NO_MEMORY;
        if (r.ok()) {
            r.buf(1, nullptr, 0, AK8_DIR_WRITE);
            r.buf(2, nullptr, 0, AK8_DIR_READ);
            r.buf(3, nullptr, 0, AK8_DIR_READ);
            r.buf(4, table, bytes, AK8_DIR_READ);
            s = ak8RunCommand(r.get());
            if (!s && r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus)
                s = AK8_STATUS_FW_IOC_ERROR;
        }
        _AK8_ARRAY_HEADER_T got;
        memcpy(&got, table, sizeof got);
        U64 used = sizeof got + static_cast<U64>(got.numberOfArrayElements) * got.sizeOfEachElementInBytes;
        bool fits =
            got.numberOfArrayElements == 0 || (got.sizeOfEachElementInBytes >= kTimeoutEntryMin && used <= bytes);
        if (s == 0 && ak8HeaderStatus(got.info) == AK8_API_BUFFER_STATUS_SUCCESS && fits) {
            if (acquireMutex(&ctrl->dcmdTimeoutArryMutex))
                debugLog(AK8_LOG_WARN, "%s: mutex lock failed", __func__);
            free(ctrl->pDcmdCmdTimeoutArry);
            ctrl->pDcmdCmdTimeoutArry = table;
            ctrl->dcmdTimeoutArrySize = bytes;
            if (releaseMutex(&ctrl->dcmdTimeoutArryMutex))
                debugLog(AK8_LOG_WARN, "%s: mutex unlock failed", __func__);
        } else {
            debugLog(AK8_LOG_ERROR, "%s: per-opcode timeouts not taken (0x%x, %u entries of %u bytes in %u)", __func__,
                     s, got.numberOfArrayElements, got.sizeOfEachElementInBytes, bytes);
            free(table);
        }
    }
    ctrl->cmdTimeout = copy;
    return exitWith(0);
}
