// Host diagnostic buffer commands 0x10f-0x113: the driver's callbacks 27-30 and the
// MPI 3 diagnostic buffer manage request.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/Address.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8Requests.h"

namespace {

constexpr U32 kHeader = sizeof(_AK8_API_HEADER);
constexpr U32 kStatusHead = offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, buffers);  // 16
constexpr U32 kOneBuffer = kStatusHead + sizeof(_AK8_HOST_DIAG_BUFFERS);      // 40
// The library entry has checked the buffers by its rows' rules before a handler runs:
// their count, that each holds its header and the bytes read of it, and its direction.

void markFilled(const _AK8_DATA_BUF_T& b)
{
    ak8BufPtr<_AK8_API_HEADER>(b)->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
}

U32 done(_AK8_RSP_STATUS_T* rsp, U32 status, U32 com)
{
    rsp->comStatus = com;
    return rsp->AKStatus = status;
}

// The end of a command whose one buffer is its input: marked filled when served.
U32 inputServed(_AK8_RSP_STATUS_T* rsp, const _AK8_DATA_BUF_T& in, U32 status, U32 com)
{
    if (status == 0) {
        markFilled(in);
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, in.length);
    }
    return done(rsp, status, com);
}

// Whether the driver holds an allocated buffer of the type: 1, 0, or a failure.
U32 isDiagBufferTypeSupported(U32 ctrlId, U8 type)
{
    auto* one = static_cast<_AK8_HOST_DIAG_BUFFER_STATUS*>(calloc(1, sizeof(_AK8_HOST_DIAG_BUFFER_STATUS)));
    if (!one)
        return AK8_STATUS_NO_MEMORY;
    U32 com = 0;
    if (queryDiagBuff(ctrlId, one, &com, 1)) {
        free(one);
        return 0;
    }
    auto held = [&](const _AK8_HOST_DIAG_BUFFERS& b) {
        return b.bufferType == type && b.bufferStatus != AK8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED;
    };
    U16 available = one->arrayHeader.availableNumberOfElements;
    U32 answer = available >= 1 && held(one->buffers[0]) ? 1 : 0;
    if (available > 1 && one->buffers[0].bufferType != type) {
        auto* all = static_cast<_AK8_HOST_DIAG_BUFFER_STATUS*>(calloc(
            1, kOneBuffer + (available - 1) * sizeof(_AK8_HOST_DIAG_BUFFERS) + sizeof(_AK8_HOST_DIAG_BUFFER_STATUS)));
        if (!all) {
            free(one);
            return AK8_STATUS_NO_MEMORY;
        }
        if (queryDiagBuff(ctrlId, all, &com, available) == 0) {
            U16 copied = all->arrayHeader.numberOfArrayElements < 2 ? all->arrayHeader.numberOfArrayElements : 2;
            for (U16 i = 0; i < copied && !answer; ++i)
                answer = held(all->buffers[i]) ? 1 : 0;
        }
        free(all);
    }
    free(one);
    return answer;
}

// The type check of register and upload: 0 to go on, else the status to end with.
U32 requireHeldType(U32 ctrlId, U8 type, const char* name)
{
    U32 held = isDiagBufferTypeSupported(ctrlId, type);
    if (held == 1)
        return 0;
    if (held == 0) {
        debugLog(AK8_LOG_ERROR, "%s: Error: Invalid Diag Buffer Type 0x%x", name, type);
        return AK8_STATUS_DIAG_TYPE_UNSUPPORTED;
    }
    return held;  // the check itself failed
}

}  // namespace

U32 SendDiagBufferRegister(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "SendDiagBufferRegister";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const _AK8_DATA_BUF_T& in = req->databuf[0];
    memset(rsp, 0, sizeof *rsp);
    U8 type = ak8BufPtr<_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T>(in)->bufferType;
    if (U32 s = requireHeldType(req->ctrlId, type, name))
        return rsp->AKStatus = s;
    U32 com = 0;
    return inputServed(rsp, in, registerDiagBuff(req->ctrlId, type, &com), com);
}

U32 SendDiagBufferQuery(_AK8_LIB_CMD_PARAM_T* req)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const _AK8_DATA_BUF_T& out = req->databuf[0];
    memset(rsp, 0, sizeof *rsp);
    U32 count = (out.length - kStatusHead) / sizeof(_AK8_HOST_DIAG_BUFFERS);
    auto* status = ak8BufPtr<_AK8_HOST_DIAG_BUFFER_STATUS>(out);
    U32 com = 0;
    U32 s = queryDiagBuff(req->ctrlId, status, &com, count);
    if (s == 0) {
        status->arrayHeader.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
        rsp->dataBufStatus.dataBufStat.numberOfElements = req->numDataBufElements;
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, out.length);
    }
    return done(rsp, s, com);
}

U32 SendDiagBufferRefresh(_AK8_LIB_CMD_PARAM_T* req)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const _AK8_DATA_BUF_T& in = req->databuf[0];
    memset(rsp, 0, sizeof *rsp);
    U32 com = 0;
    U32 s = refreshDiagBuff(req->ctrlId, ak8BufPtr<_AK8_DIAG_BUFFER_REFRESH_T>(in)->pageType, &com);
    return inputServed(rsp, in, s, com);
}

U32 SendDiagBufferUpload(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "SendDiagBufferUpload";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const _AK8_DATA_BUF_T& in = req->databuf[0];
    const _AK8_DATA_BUF_T& out = req->databuf[1];
    _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT input;
    memcpy(&input, ak8BufPtr(in), sizeof input);
    memset(rsp, 0, sizeof *rsp);
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    // The driver writes the asked length into the output's data area.
    if (input.length > out.length - kHeader) {
        debugLog(AK8_LOG_ERROR, "%s: length 0x%x, the output holds 0x%x", name, input.length, out.length - kHeader);
        return rsp->AKStatus = AK8_STATUS_BUFFER_TOO_SHORT;
    }
    if (U32 s = requireHeldType(req->ctrlId, input.bufferType, name))
        return rsp->AKStatus = s;
    U32 com = 0;
    U32 s = uploadDiagBuff(req->ctrlId, &input, ak8BufPtr(out) + kHeader, &com);
    if (s == 0) {
        markFilled(out);
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, in.length);
        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, out.length);
    }
    return done(rsp, s, com);
}

U32 SendDiagBufferManage(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "SendDiagBufferManage";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const _AK8_DATA_BUF_T& in = req->databuf[0];
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    const auto* input = ak8BufPtr<const _AK8_HOST_DIAG_BUFFER_MANAGE_T>(in);
    MPI3_DIAG_BUFFER_MANAGE_REQUEST mpi{};
    mpi.Function = MPI3_FUNCTION_DIAG_BUFFER_MANAGE;
    mpi.Type = input->bufferType;
    mpi.Action = input->action;
    U8 reply[16] = {};
    auto* inner = static_cast<_AK8_LIB_CMD_PARAM_T*>(calloc(1, ak8LibCmdSize(3)));
    if (!inner) {
        debugLog(AK8_LOG_ERROR, "%s: Exit pLibCmdParam Memory allocation failed", name);
        return rsp->AKStatus = AK8_STATUS_NO_MEMORY;
    }
    inner->ctrlId = req->ctrlId;
    inner->cmdType = AK8_PASSTHRU_CMD_TYPE;
    inner->cmd = AK8_MPI_MSG_PASSTHRU;
    inner->numDataBufElements = 3;
    inner->oemBufferAddress = req->oemBufferAddress;
    inner->databuf[0] = {{addr(&mpi)}, sizeof mpi, AK8_DIR_WRITE, {}};
    inner->databuf[1] = {{addr(reply)}, sizeof reply, AK8_DIR_READ, {}};
    inner->databuf[2] = {{0}, 0, AK8_DIR_READ, {}};
    U32 s = mpiMessagePassthru(inner);
    // A refusal by the controller is the caller's to see as well.
    rsp->AKExtStat = inner->cmdRsp.AKExtStat;
    rsp->comStatus = inner->cmdRsp.comStatus;
    rsp->status = inner->cmdRsp.status;
    free(inner);
    return inputServed(rsp, in, s, rsp->comStatus);
}
