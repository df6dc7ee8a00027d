#pragma once
// MPI 3 requests of the simulated firmware other than the DCMD carrier: the request's
// frame and buffer entries, its replies, and the handlers of each family (one file
// each).
#include "platform/sim/SimHost.h"
#include "wire/DriverBlocks.h"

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
};

// Configuration pages: header, current, default and persistent reads, current and
// persistent writes.
void simConfigPage(SimInstance& inst, const SimMpiRequest& req, SimChangeGuard& guard);
// IO unit control: the controller clock.
void simIoUnitControl(SimInstance& inst, const SimMpiRequest& req, SimChangeGuard& guard);
