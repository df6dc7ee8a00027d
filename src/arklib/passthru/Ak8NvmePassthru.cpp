// NVMe commands to a drive, carried in an MPI 3 NVMe encapsulated request: the
// passthrough command 0x203 and its worker.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/passthru/Ak8DevicePassthru.h"
#include "arklib/passthru/Ak8PassthruCommon.h"
#include "wire/MpiDevice.h"
#include "wire/ScsiCommands.h"

namespace {
constexpr U32 kHeaderBytes = sizeof(MPI3_NVME_ENCAPSULATED_REQUEST);
constexpr U32 kDefaultDataLength = 4096;
constexpr U32 kErrorResponseCount = 16;
constexpr U8 kFuncTypeSizeChecked = 1;
}  // namespace

U32 issueNVMEEncapPassthru(AK8_MPI_COMMAND_PARAM_T* p, U8 internal)
{
    const char* name = "issueNVMEEncapPassthru";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    _AK8_RSP_STATUS_T* rsp = p->cmdRsp;
    AK8_CONTROLLER_T* ctrl = ak8WorkerCtrl(name, p->ctrlId);
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    const _AK8_DATA_BUF_T& b0 = p->databuf[0];
    _AK8_NVME_ENCAPSULATION_T in;
    memset(&in, 0, sizeof in);
    memcpy(&in, ak8BufPtr(b0), b0.length < sizeof in ? b0.length : sizeof in);
    const bool withData = in.dir != AK8_DIR_NONE && p->numDataBufElements >= 2;
    const U32 entries = withData ? 2 : 1;
    if (p->numDataBufElements)
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    if (in.dir == AK8_DIR_WRITE) {
        if (b0.length < sizeof(_AK8_API_HEADER))
            return AK8_STATUS_FRAME_BUFFER_INVALID;
        U32 v = validateAK8APIHeaderInfo(&in.header);
        if (v)
            return v;
        if (in.header.availableSizeInBytes == 0)
            return AK8_STATUS_INVALID_PARAMETER;
        if (in.header.availableSizeInBytes < sizeof(_AK8_API_HEADER))
            return AK8_STATUS_BUFFER_TOO_SHORT;
    }
    U32 size = in.encapsulatedCmdLength + kHeaderBytes;
    if (ctrl->funcType == kFuncTypeSizeChecked && size > static_cast<U32>(ctrl->requestFrameSize) * 4) {
        debugLog(AK8_LOG_ERROR,
                 "%s: mpiMessageSize [%d] is larger than expected [0x%x], check NVMe encapsulatedCmdLength [%d]", name,
                 size, ctrl->requestFrameSize * 4, in.encapsulatedCmdLength);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    if (in.encapsulatedCmdLength > AK8_NVME_ENCAP_CMD_MAX) {
        debugLog(AK8_LOG_ERROR, "%s: NVMe command length %d exceeds maximum %d", name, in.encapsulatedCmdLength,
                 AK8_NVME_ENCAP_CMD_MAX);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    if (in.encapsulatedCmdLength == 0) {
        debugLog(AK8_LOG_ERROR, "%s: NVMe command length cannot be zero", name);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    U16 handle = 0;
    U32 status = ak8DeviceHandleOf(p->ctrlId, in.persistentId, rsp, &handle);
    if (status)
        return rsp->AKStatus = status;
    Ak8WorkerBuffers w(size, AK8_NVME_REPLY_AREA, 2);
    auto finish = [&](U32 result) {
        if (internal) {
            debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, result);
            return rsp->AKStatus = result;
        }
        return ak8WorkerExit(name, rsp, result, b0.length < sizeof in ? b0.length : sizeof in);
    };
    U8* req = w.request;
    U8* area = w.area;
    AK8_BUF_ENTRY_LIST* list = w.list;
    if (!w.ok()) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpi3NVMeEncapRequest] memory allocation failed", name);
        return finish(AK8_STATUS_NO_MEMORY);
    }
    MPI3_NVME_ENCAPSULATED_REQUEST head{};
    head.header.Function = MPI3_FUNCTION_NVME_ENCAPSULATED;
    head.ChangeCount = in.changeCount;
    head.DataLength = in.dataLength ? in.dataLength : kDefaultDataLength;
    head.DevHandle = handle;
    head.EncapsulatedCommandLength = in.encapsulatedCmdLength;
    head.Flags = in.encapsulatedNVMeFlags;
    memcpy(req, &head, sizeof head);
    memcpy(req + kHeaderBytes, in.encapsulatedNVMeCmd, in.encapsulatedCmdLength);
    const bool secret = in.encapsulatedNVMeCmd[0] == NVME_ADMIN_SECURITY_SEND;

    list->numOfEntries = static_cast<U8>(entries);
    list->bufEntry[0] = {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, AK8_NVME_REPLY_AREA, reinterpret_cast<uintptr_t>(area)};
    const _AK8_DATA_BUF_T empty{};
    const _AK8_DATA_BUF_T& data = withData ? p->databuf[1] : empty;
    if (withData) {
        U8 type = in.dir == AK8_DIR_READ ? AK8_BUF_TYPE_DATA_IN : in.dir == AK8_DIR_WRITE ? AK8_BUF_TYPE_DATA_OUT : 0;
        list->bufEntry[1] = {type, {}, data.length, data.address};
    }
    AK8_MPI_CMD_BLOCK block{};
    block.response = rsp;
    block.ctrlId = p->ctrlId;
    block.requestLength = static_cast<U16>(size / 4);
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(entries);
    block.timeout = p->timeout ? p->timeout : ctrl->cmdTimeout.mpi3NVMeTimeout;
    block.context = p->context;
    block.bufEntryList = list;
    block.request = req;
    if (!internal)
        ak8ClearBufferStatusesFrom(rsp, withData ? 2 : 1, p->numDataBufElements);
    ak8DumpPassthru("NVMe encapsulated request", req, size, secret);

    status = issueMpiCallToDriver(&block);
    if (status)
        return finish(status);
    const bool passthruData = !internal && withData;
    U16 ioc = 0;
    U32 logInfo = 0;
    if (area[0] == AK8_REPLY_TYPE_STATUS_DESCRIPTOR) {
        if (passthruData)
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, data.length);
    } else if (area[0] == AK8_REPLY_TYPE_FULL_REPLY) {
        MPI3_NVME_ENCAPSULATED_ERROR_REPLY reply;
        memcpy(&reply, area + 4, sizeof reply);
        ioc = reply.IOCStatus;
        logInfo = reply.IOCLogInfo;
        rsp->AKExtStat = AK8_STAT_EXT_NVME;
        _AK8_NVME_STAT& st = rsp->status.fwStatus.extStatus.nvmeStat;
        st.errorResponseCount = kErrorResponseCount;
        memcpy(st.errorResponseData, reply.NVMeCompletion, sizeof reply.NVMeCompletion);
        memcpy(st.encapsulatedNVMeCmd, in.encapsulatedNVMeCmd, in.encapsulatedCmdLength);
        U16 low = ioc & MPI3_IOCSTATUS_MASK;
        if (passthruData && (low == MPI3_IOCSTATUS_SUCCESS || low == MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN))
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, data.length);
    } else {
        // No reply the worker could read: nothing says the command ran.
        debugLog(AK8_LOG_ERROR, "%s: MPI Reply Type = 0x%x", name, area[0]);
        return finish(AK8_STATUS_REPLY_TYPE_INVALID);
    }
    rsp->status.fwStatus.IOCStatus = ioc;
    rsp->status.fwStatus.IOCLoginfo = logInfo;
    U16 low = ioc & MPI3_IOCSTATUS_MASK;
    if (low != MPI3_IOCSTATUS_SUCCESS && low != MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN) {
        rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
        status = AK8_STATUS_FW_NVME_ENCAP_FAILED;
    } else if (low == MPI3_IOCSTATUS_SUCCESS && logInfo) {
        rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
    }
    if (status == 0 && in.dir == AK8_DIR_READ)
        ak8DumpPassthru("NVMe data in", ak8BufPtr(data), data.length, secret);
    return finish(status);
}

namespace {
U32 passthruWorker(AK8_MPI_COMMAND_PARAM_T* p)
{
    return issueNVMEEncapPassthru(p, 0);
}
}  // namespace

U32 sendNVMEEncapPassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    const AK8_DEVICE_REQUEST_RULES rules{"sendNVMEEncapPassthru",
                                         AK8_STATUS_NO_BUFFERS,
                                         1,
                                         2,
                                         sizeof(_AK8_NVME_ENCAPSULATION_T),
                                         static_cast<int>(offsetof(_AK8_NVME_ENCAPSULATION_T, dir))};
    return ak8RunDeviceRequest(req, rules, offsetof(_AK8_NVME_ENCAPSULATION_T, timeout), passthruWorker);
}
