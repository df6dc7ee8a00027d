#pragma once
// One MPI 3 request as the firmware's handlers of the persistent event log,
// component images and diagnostic buffers see it: the frame, the reply area and the
// data buffers of the driver's buffer-entry list.
#include <cstring>

#include "platform/sim/SimHost.h"
#include "wire/MpiWire.h"

struct SimMpiRequest {
    const U8* frame = nullptr;
    U32 frameBytes = 0;
    U8* reply = nullptr;  // the reply area, its 4-byte header included
    U32 replyRoom = 0;
    U8* dataIn = nullptr;  // to the host
    U32 dataInLength = 0;
    const U8* dataOut = nullptr;  // from the host
    U32 dataOutLength = 0;

    template <typename T>
    T field(U32 offset) const
    {
        T v{};
        if (offset + sizeof v <= frameBytes)
            memcpy(&v, frame + offset, sizeof v);
        return v;
    }
    // A full reply (the MPI reply frame after the area's header).
    void fullReply(const void* bytes, U32 size) const
    {
        if (!reply || replyRoom < 4)
            return;
        memset(reply, 0, replyRoom);
        reply[0] = AK8_REPLY_TYPE_FULL_REPLY;
        memcpy(reply + 4, bytes, size < replyRoom - 4 ? size : replyRoom - 4);
    }
    // A status reply descriptor.
    void statusReply(U16 iocStatus, U32 logInfo = 0) const
    {
        if (!reply || replyRoom < 4)
            return;
        AK8_MPI_REPLY_AREA r{};
        r.replyType = AK8_REPLY_TYPE_STATUS_DESCRIPTOR;
        r.status.IOCStatus = logInfo ? static_cast<U16>(iocStatus | MPI3_IOCSTATUS_LOGINFO_AVAILABLE) : iocStatus;
        r.status.IOCLogInfo = logInfo;
        memcpy(reply, &r, replyRoom < sizeof r ? replyRoom : sizeof r);
    }
    // Copies at most the data-in buffer's length; returns the bytes moved.
    U32 putData(const void* bytes, U32 size, U32 offset = 0) const
    {
        if (!dataIn || offset >= dataInLength)
            return 0;
        U32 n = size < dataInLength - offset ? size : dataInLength - offset;
        memcpy(dataIn + offset, bytes, n);
        return n;
    }
};

// Handlers by MPI function.
void simPelRequest(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard);
void simCiDownload(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard);
void simCiUpload(SimInstance& inst, const SimMpiRequest& m);
void simDiagBufferManage(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard);
