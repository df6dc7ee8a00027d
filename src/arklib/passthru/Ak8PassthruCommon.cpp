// Checks and bookkeeping the device passthrough handlers and workers share, and
// the driver's device handle of a drive.
#include "arklib/passthru/Ak8PassthruCommon.h"

#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/passthru/Ak8DevicePassthru.h"

namespace {
// More buffers than a request block can describe in 32 bits of bytes.
constexpr U32 kMaxBuffers = 0xAAAAAA7;
}  // namespace

void ak8ClearBufferStatusesFrom(_AK8_RSP_STATUS_T* rsp, U32 first, U32 count)
{
    for (U32 i = first; i < count && i < AK8_MAX_BUFFER_STATUS; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
}

U32 ak8CheckDeviceRequest(_AK8_LIB_CMD_PARAM_T* req, const AK8_DEVICE_REQUEST_RULES& rules)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    memset(rsp, 0, sizeof *rsp);
    auto refuse = [&](U32 status, const char* why) {
        debugLog(AK8_LOG_ERROR, "%s: %s, status 0x%x", rules.name, why, status);
        return rsp->AKStatus = status;
    };
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl)
        return refuse(AK8_STATUS_INVALID_CTRL_ID, "unknown controller");
    U32 n = req->numDataBufElements;
    if (n == 0)
        return refuse(rules.noBuffersStatus, "no data buffers");
    if (n < rules.minBuffers || n > kMaxBuffers)
        return refuse(AK8_STATUS_WRONG_BUFFER_COUNT, "wrong number of data buffers");
    for (U32 i = 0; i < rules.markedBuffers && i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_ERROR, 0);
    const _AK8_DATA_BUF_T& b = req->databuf[0];
    if (!b.address || b.length < sizeof(_AK8_API_HEADER))
        return refuse(AK8_STATUS_FRAME_BUFFER_INVALID, "buffer 0 missing or short");
    _AK8_API_HEADER h;
    memcpy(&h, ak8BufPtr(b), sizeof h);
    if (validateAK8APIHeaderInfo(&h))
        return refuse(AK8_STATUS_INVALID_PARAMETER, "buffer 0 header not regular");
    if (h.availableSizeInBytes == 0 || h.availableSizeInBytes > b.length)
        return refuse(AK8_STATUS_INVALID_PARAMETER, "Incorrect length [availableSizeInBytes]");
    if (b.flags != AK8_DIR_WRITE)
        return refuse(AK8_STATUS_WRONG_DIRECTION, "buffer[0] data flag is invalid");
    // The workers read the whole record: a shorter buffer would be read past its end.
    if (b.length < rules.recordSize)
        return refuse(AK8_STATUS_FRAME_BUFFER_INVALID, "buffer 0 shorter than its record");
    if (rules.dirOffset >= 0 && ak8BufPtr(b)[rules.dirOffset] != AK8_DIR_NONE && n < 2)
        return refuse(AK8_STATUS_WRONG_BUFFER_COUNT, "data direction without a data buffer");
    return 0;
}

AK8_MPI_COMMAND_PARAM_T* ak8DeviceParam(_AK8_LIB_CMD_PARAM_T* req, U16 timeout)
{
    U32 n = req->numDataBufElements;
    auto* p = static_cast<AK8_MPI_COMMAND_PARAM_T*>(calloc(1, ak8MpiCommandParamSize(n)));
    if (!p)
        return nullptr;
    p->ctrlId = req->ctrlId;
    p->numDataBufElements = n;
    p->timeout = timeout;
    p->context = req->oemBufferAddress;
    p->cmdRsp = &req->cmdRsp;
    memcpy(p->databuf, req->databuf, sizeof(_AK8_DATA_BUF_T) * n);
    return p;
}

U32 ak8FinishDeviceRequest(_AK8_LIB_CMD_PARAM_T* req, AK8_MPI_COMMAND_PARAM_T* param, U32 status)
{
    memcpy(req->databuf, param->databuf, sizeof(_AK8_DATA_BUF_T) * req->numDataBufElements);
    free(param);
    req->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = req->numDataBufElements;
    return req->cmdRsp.AKStatus = status;
}

U32 ak8RunDeviceRequest(_AK8_LIB_CMD_PARAM_T* req, const AK8_DEVICE_REQUEST_RULES& rules, U32 timeoutOffset,
                        AK8_DEVICE_WORKER worker)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", rules.name);
    U32 status = ak8CheckDeviceRequest(req, rules);
    if (status)
        return status;
    U16 timeout;
    memcpy(&timeout, ak8BufPtr(req->databuf[0]) + timeoutOffset, sizeof timeout);
    AK8_MPI_COMMAND_PARAM_T* p = ak8DeviceParam(req, timeout);
    if (!p)
        return req->cmdRsp.AKStatus = AK8_STATUS_NO_MEMORY;
    status = ak8FinishDeviceRequest(req, p, worker(p));
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", rules.name, status);
    return status;
}

Ak8WorkerBuffers::Ak8WorkerBuffers(U32 requestSize, U32 areaSize, U32 entries)
    : requestBytes(requestSize),
      areaBytes(areaSize),
      listBytes(ak8BufEntryListSize(entries)),
      request(requestBytes.as()),
      area(areaBytes.as()),
      list(listBytes.as<AK8_BUF_ENTRY_LIST>())
{
}

AK8_CONTROLLER_T* ak8WorkerCtrl(const char* name, U32 ctrlId)
{
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl)
        debugLog(AK8_LOG_ERROR, "%s: Error:getSystemCtrl() ctrlId=0x%x ", name, ctrlId);
    return ctrl;
}

U32 ak8WorkerExit(const char* name, _AK8_RSP_STATUS_T* rsp, U32 status, U32 buffer0Length)
{
    rsp->AKStatus = status;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, buffer0Length);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
    return status;
}

Ak8DriveCommandParam::Ak8DriveCommandParam(U32 ctrlId, U32 buffers, U64 context, _AK8_RSP_STATUS_T* rsp)
    : bytes(ak8MpiCommandParamSize(buffers)), param(bytes.as<AK8_MPI_COMMAND_PARAM_T>())
{
    if (!param)
        return;
    param->ctrlId = ctrlId;
    param->numDataBufElements = buffers;
    param->context = context;
    param->cmdRsp = rsp;
}

void Ak8DriveCommandParam::buf(U32 index, void* address, U32 length, U32 flags)
{
    if (!param || index >= param->numDataBufElements)
        return;
    param->databuf[index].address = reinterpret_cast<uintptr_t>(address);
    param->databuf[index].length = length;
    param->databuf[index].flags = flags;
}

U32 ak8DeviceHandleOf(U32 ctrlId, U16 persistentId, _AK8_RSP_STATUS_T* rsp, U16* handle)
{
    AK8_DEV_HANDLE_PID_PAIR pair{0, persistentId};
    U32 comStatus = 0;
    U32 status = callDriverforTargetDeviceInfo(ctrlId, &pair, &comStatus);
    if (status) {
        debugLog(AK8_LOG_ERROR, "%s: target list of ctrl %u failed 0x%x", __func__, ctrlId, status);
        if (rsp) {
            rsp->AKStatus = status;
            rsp->comStatus = comStatus;
        }
        return status;
    }
    if (pair.devHandle == 0 || pair.devHandle == 0xFFFF) {
        debugLog(AK8_LOG_ERROR, "%s: no device handle for persistentId 0x%x", __func__, persistentId);
        return AK8_STATUS_DEVICE_NOT_FOUND;
    }
    *handle = pair.devHandle;
    return 0;
}

void ak8DumpPassthru(const char* title, const void* data, U32 length, bool secret)
{
    if (secret) {
        debugLog(AK8_LOG_INFO, "%s: carries secrets, not dumped", title);
        return;
    }
    debugHexDump(AK8_LOG_HEXDUMP, title, data, length);
}
