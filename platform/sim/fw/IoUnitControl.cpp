// IO unit control of the simulated firmware: the controller clock. The clock is the
// model's value and stands still; an update replaces it and is kept.
#include <cstring>

#include "platform/sim/fw/MpiRequest.h"
#include "wire/MpiWire.h"

void simIoUnitControl(SimInstance& inst, const SimMpiRequest& req, SimChangeGuard& guard)
{
    if (req.frameBytes < sizeof(MPI3_IOUNIT_CONTROL_REQUEST)) {
        req.fullReply(MPI3_FUNCTION_IO_UNIT_CONTROL, MPI3_IOCSTATUS_INVALID_FIELD, 0);
        return;
    }
    MPI3_IOUNIT_CONTROL_REQUEST r;
    memcpy(&r, req.frame, sizeof r);
    switch (r.Operation) {
    case MPI3_CTRL_OP_GET_TIMESTAMP: {
        U64 now = inst.ctrl.clockMs;
        U8 value[8];
        memcpy(value, &now, sizeof value);
        req.fullReply(r.Function, MPI3_IOCSTATUS_SUCCESS, 0, value, sizeof value);
        return;
    }
    case MPI3_CTRL_OP_UPDATE_TIMESTAMP:
        if (!guard.begin(inst)) {
            req.fullReply(r.Function, kSimUnkeptIocStatus, 0);
            return;
        }
        inst.ctrl.clockMs = r.Param64[0];
        if (!guard.end(inst, true)) {
            req.fullReply(r.Function, kSimUnkeptIocStatus, 0);
            return;
        }
        break;
    default:
        // The other operations (error counter resets) change nothing the model holds.
        break;
    }
    req.fullReply(r.Function, MPI3_IOCSTATUS_SUCCESS, 0);
}
