// IO unit control of the simulated firmware: the controller clock, and the clearing
// of a SAS phy's or a PCIe link's error counters. The clock is the model's value and
// stands still; an update replaces it and is kept, as are cleared counters.
#include <cstring>

#include "platform/sim/fw/MpiRequest.h"
#include "platform/sim/model/Clock.h"
#include "wire/MpiWire.h"

namespace {

// The counters of the phy or link named; false for an action other than clearing
// them or a phy or link the controller does not have.
bool clearCounters(SimController& c, const MPI3_IOUNIT_CONTROL_REQUEST& r)
{
    if (r.Param8[MPI3_CTRL_ACTION_PARAM8] != MPI3_CTRL_ACTION_CLEAR_ERROR_COUNTERS)
        return false;
    const U8 number = r.Param8[MPI3_CTRL_PHY_OR_LINK_PARAM8];
    if (r.Operation == MPI3_CTRL_OP_SAS_PHY_CONTROL) {
        for (SimSasPhy& p : c.sasPhys)
            if (p.number == number) {
                p.errors = {};
                return true;
            }
        return false;
    }
    bool any = false;
    for (const SimPcieLane& l : c.pcieLanes)
        any = any || l.link == number;
    for (SimPcieLink& l : c.pcieLinks)
        if (l.number == number)
            l.errors = {};
    return any;
}

}  // namespace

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
        U64 now = simControllerMs(inst.ctrl);
        U8 value[8];
        memcpy(value, &now, sizeof value);
        req.fullReply(r.Function, MPI3_IOCSTATUS_SUCCESS, 0, value, sizeof value);
        return;
    }
    case MPI3_CTRL_OP_UPDATE_TIMESTAMP:
        if (!guard.begin(inst)) {
            req.fullReply(r.Function, simNotBegunIocStatus(guard), 0);
            return;
        }
        // The work done so far stays done when the clock is set back.
        simMarkWork(inst.ctrl);
        simSetControllerMs(inst.ctrl, r.Param64[0]);
        if (!guard.end(inst, true)) {
            req.fullReply(r.Function, kSimUnkeptIocStatus, 0);
            return;
        }
        break;
    case MPI3_CTRL_OP_SAS_PHY_CONTROL:
    case MPI3_CTRL_OP_PCIE_LINK_CONTROL: {
        if (!guard.begin(inst)) {
            req.fullReply(r.Function, simNotBegunIocStatus(guard), 0);
            return;
        }
        if (!clearCounters(inst.ctrl, r)) {
            guard.end(inst, false);
            req.fullReply(r.Function, MPI3_IOCSTATUS_INVALID_FIELD, 0);
            return;
        }
        if (!guard.end(inst, true)) {
            req.fullReply(r.Function, kSimUnkeptIocStatus, 0);
            return;
        }
        break;
    }
    default:
        // The other operations change nothing the model holds.
        break;
    }
    req.fullReply(r.Function, MPI3_IOCSTATUS_SUCCESS, 0);
}
