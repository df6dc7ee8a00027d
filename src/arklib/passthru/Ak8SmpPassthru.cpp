// SMP frames to an expander, addressed by SAS address and IO unit port: the
// passthrough command 0x201 and its worker.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/passthru/Ak8DevicePassthru.h"
#include "arklib/passthru/Ak8PassthruCommon.h"
#include "wire/MpiDevice.h"

namespace {
constexpr U32 kAttempts = 3;
}  // namespace

U32 issueSMPPassthruCmd(AK8_MPI_COMMAND_PARAM_T* p)
{
    const char* name = "issueSMPPassthruCmd";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    _AK8_RSP_STATUS_T* rsp = p->cmdRsp;
    AK8_CONTROLLER_T* ctrl = ak8WorkerCtrl(name, p->ctrlId);
    if (!ctrl)
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    if (p->numDataBufElements < 3)
        return rsp->AKStatus = AK8_STATUS_WRONG_BUFFER_COUNT;
    Ak8WorkerBuffers w(sizeof(MPI3_SMP_PASSTHROUGH_REQUEST), AK8_SMP_REPLY_AREA, 3);
    auto finish = [&](U32 status) { return ak8WorkerExit(name, rsp, status, p->databuf[0].length); };
    if (!w.ok()) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpi3SMPPassthroughRequest] memory allocation failed", name);
        return finish(AK8_STATUS_NO_MEMORY);
    }
    auto* req = reinterpret_cast<MPI3_SMP_PASSTHROUGH_REQUEST*>(w.request);
    U8* area = w.area;
    AK8_BUF_ENTRY_LIST* list = w.list;
    _AK8_SMP_PASSTHRU_T in;
    memcpy(&in, ak8BufPtr(p->databuf[0]), sizeof in);
    req->header.Function = MPI3_FUNCTION_SMP_PASSTHROUGH;
    req->SASAddress = in.SASAddress;
    req->IOUnitPort = in.physicalPort;
    req->ChangeCount = in.changeCount;
    const _AK8_DATA_BUF_T& frame = p->databuf[1];
    const _AK8_DATA_BUF_T& response = p->databuf[2];
    list->numOfEntries = 3;
    list->bufEntry[0] = {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, AK8_SMP_REPLY_AREA, reinterpret_cast<uintptr_t>(area)};
    list->bufEntry[1] = {AK8_BUF_TYPE_DATA_OUT, {}, frame.length, frame.address};
    list->bufEntry[2] = {AK8_BUF_TYPE_DATA_IN, {}, response.length, response.address};
    AK8_MPI_CMD_BLOCK block{};
    block.response = rsp;
    block.ctrlId = p->ctrlId;
    block.requestLength = MPI3_SMP_PASSTHROUGH_REQUEST_WORDS;
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(3);
    block.timeout = p->timeout ? p->timeout : ctrl->cmdTimeout.mpi3SMPTimeout;
    block.context = p->context;
    block.bufEntryList = list;
    block.request = req;
    debugHexDump(AK8_LOG_HEXDUMP, "SMP request frame", ak8BufPtr(frame), frame.length);

    U32 status = 0;
    for (U32 attempt = 1; attempt <= kAttempts; ++attempt) {
        memset(area, 0, AK8_SMP_REPLY_AREA);
        status = issueMpiCallToDriver(&block);
        if (status == 0 && area[0] != AK8_REPLY_TYPE_FULL_REPLY) {
            debugLog(AK8_LOG_ERROR, "%s: MPI Reply Type = 0x%x", name, area[0]);
            status = AK8_STATUS_REPLY_TYPE_INVALID;
        } else if (status == 0) {
            MPI3_SMP_PASSTHROUGH_REPLY reply;
            memcpy(&reply, area + 4, sizeof reply);
            rsp->status.fwStatus.IOCStatus = reply.IOCStatus;
            rsp->status.fwStatus.IOCLoginfo = reply.IOCLogInfo;
            if (reply.IOCStatus & MPI3_IOCSTATUS_MASK) {
                rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
                status = AK8_STATUS_FW_SMP_FAILED;
            } else if (reply.IOCLogInfo) {
                rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
            } else {
                // The expander cannot have answered more than the buffer holds.
                U32 answered = reply.ResponseDataLength < response.length ? reply.ResponseDataLength : response.length;
                ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, frame.length);
                ak8SetBufStatus(rsp, 2, AK8_API_BUFFER_STATUS_SUCCESS, answered);
                debugHexDump(AK8_LOG_HEXDUMP, "SMP response", ak8BufPtr(response), answered);
            }
        }
        if (status == 0)
            break;
        debugLog(AK8_LOG_ERROR, "%s: attempt %u failed 0x%x", name, attempt, status);
    }
    return finish(status);
}

U32 sendSMPPassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    // Buffers 1 and 2 (request frame and response) are always sent: a request
    // without them would have its descriptors read past the block.
    const AK8_DEVICE_REQUEST_RULES rules{
        "sendSMPPassthru", AK8_STATUS_WRONG_BUFFER_COUNT, 3, 3, sizeof(_AK8_SMP_PASSTHRU_T), -1};
    return ak8RunDeviceRequest(req, rules, offsetof(_AK8_SMP_PASSTHRU_T, timeout), issueSMPPassthruCmd);
}
