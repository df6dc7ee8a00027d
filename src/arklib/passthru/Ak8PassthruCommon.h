#pragma once
// What the three device passthrough handlers share: the checks of the request
// block, the worker's parameter record and the copy back of the buffers.
#include "arklib/Ak8LocalBuffer.h"
#include "arklib/Ak8Transport.h"
#include "base/Types.h"

struct AK8_DEVICE_REQUEST_RULES {
    const char* name;
    U32 noBuffersStatus;  // status for a request without buffers
    U32 minBuffers;       // fewer buffers: 0x1000002e
    U32 markedBuffers;    // buffer statuses preset to error
    U32 recordSize;       // bytes of the input record in buffer 0
    int dirOffset;        // offset of the record's direction byte; -1 none
};

// Checks the request in the handlers' order; 0 when it may go on, else the status
// (already in AKStatus).
U32 ak8CheckDeviceRequest(_AK8_LIB_CMD_PARAM_T* req, const AK8_DEVICE_REQUEST_RULES& rules);

// The worker's parameter record for the request's buffers (null: no memory).
AK8_MPI_COMMAND_PARAM_T* ak8DeviceParam(_AK8_LIB_CMD_PARAM_T* req, U16 timeout);
// Copies the buffers back, frees the record and finishes the response.
U32 ak8FinishDeviceRequest(_AK8_LIB_CMD_PARAM_T* req, AK8_MPI_COMMAND_PARAM_T* param, U32 status);

// The worker of a passthrough command: takes the parameter record of the request.
using AK8_DEVICE_WORKER = U32 (*)(AK8_MPI_COMMAND_PARAM_T* param);

// Checks the request, hands its buffers to the worker with the timeout of the input
// record (u16 at `timeoutOffset`) and finishes the response.
U32 ak8RunDeviceRequest(_AK8_LIB_CMD_PARAM_T* req, const AK8_DEVICE_REQUEST_RULES& rules, U32 timeoutOffset,
                        AK8_DEVICE_WORKER worker);

// What every worker needs per call: the MPI request, the reply area and the
// buffer-entry list, all zeroed; the usual sizes stay on the stack.
struct Ak8WorkerBuffers {
    Ak8WorkerBuffers(U32 requestSize, U32 areaSize, U32 entries);
    bool ok() const { return request && area && list; }

    // Declared before the pointers into them, so that they are made first.
    Ak8LocalBuffer<256> requestBytes;
    Ak8LocalBuffer<64> areaBytes;
    Ak8LocalBuffer<ak8BufEntryListSize(3)> listBytes;
    U8* const request;
    U8* const area;
    AK8_BUF_ENTRY_LIST* const list;
};

// The controller of a worker's request, logged when unknown.
AK8_CONTROLLER_T* ak8WorkerCtrl(const char* name, U32 ctrlId);
// A worker's last words: AKStatus, buffer 0 used whole, the exit line.
U32 ak8WorkerExit(const char* name, _AK8_RSP_STATUS_T* rsp, U32 status, U32 buffer0Length);

// Buffer statuses from `first` to the end of the request are reset to 0.
void ak8ClearBufferStatusesFrom(_AK8_RSP_STATUS_T* rsp, U32 first, U32 count);

// The parameter record of the library's own drive commands: buffer 0 the command
// block, buffer 1 the data.
struct Ak8DriveCommandParam {
    Ak8LocalBuffer<ak8MpiCommandParamSize(2)> bytes;  // declared first: `param` points into it
    AK8_MPI_COMMAND_PARAM_T* const param;
    Ak8DriveCommandParam(U32 ctrlId, U32 buffers, U64 context, _AK8_RSP_STATUS_T* rsp);
    void buf(U32 index, void* address, U32 length, U32 flags);
};
