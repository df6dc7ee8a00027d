#pragma once
// MPI 3 requests of the simulated firmware other than the DCMD carrier: the request's
// frame and buffer entries, its replies, and the handlers of each family (one file
// each).
#include <cstring>

#include "platform/sim/instance/SimInstance.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

// The IOC status of a change the firmware could not keep (internal error).
constexpr U16 kSimUnkeptIocStatus = MPI3_IOCSTATUS_INTERNAL_ERROR;

// The IOC status of a change the guard would not begin: busy while another run holds the
// controller, else a change that could not be kept.
inline U16 simNotBegunIocStatus(const SimChangeGuard& guard)
{
    return guard.heldElsewhere() ? static_cast<U16>(MPI3_IOCSTATUS_BUSY) : kSimUnkeptIocStatus;
}

struct SimMpiRequest {
    const U8* frame;
    U32 frameBytes;
    const AK8_DRV_BUF_ENTRY* entries;
    U32 count;

    // The first entry of that type with an address, or null.
    const AK8_BUF_ENTRY* firstOfType(U8 type) const;
    // A status descriptor reply.
    void reply(U16 iocStatus, U32 logInfo = 0) const;
    // A full 64-byte reply: the function echoed at byte 3, the IOC status at 10, the
    // log information at 12, then `body` from byte 16 on.
    void fullReply(U8 function, U16 iocStatus, U32 logInfo, const U8* body = nullptr, U32 bodyBytes = 0) const;
    // A full reply given whole (the MPI reply frame, at most 64 bytes).
    void replyFrame(const void* bytes, U32 size) const;

    // A field of the frame; zero past its end.
    template <typename T>
    T field(U32 offset) const
    {
        T v{};
        if (frame && offset + sizeof v <= frameBytes)
            memcpy(&v, frame + offset, sizeof v);
        return v;
    }
    // Copies at most the data-in buffer's length from `offset` on; returns the bytes moved.
    U32 putData(const void* bytes, U32 size, U32 offset = 0) const;
    // The data-out buffer and its length (null and 0 without one).
    const U8* dataOut(U32& length) const;
    // The data-in buffer and its length (null and 0 without one).
    U8* dataIn(U32& length) const;
};

// Configuration pages: header, current, default and persistent reads, current and
// persistent writes.
void simConfigPage(SimInstance& inst, const SimMpiRequest& req, SimChangeGuard& guard);
// IO unit control: the controller clock.
void simIoUnitControl(SimInstance& inst, const SimMpiRequest& req, SimChangeGuard& guard);
// The persistent event log, component image download and upload, and the
// diagnostic buffer manage request.
void simPelRequest(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard);
void simCiDownload(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard);
void simCiUpload(SimInstance& inst, const SimMpiRequest& m);
void simDiagBufferManage(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard);
// The diagnostic buffer upload: the firmware terminal log (type 0x30) of IOC facts'
// DiagTtySize bytes, one chunk per request, the next chunk's place in Context (0 after
// the last).
void simDiagBufferUpload(const SimInstance& inst, const SimMpiRequest& m);
