// The host diagnostic buffers the driver keeps for the controller: the MPI 3
// diagnostic buffer manage request that releases, pauses or resumes one.
#include <algorithm>

#include "platform/sim/fw/MpiRequest.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/MpiWire.h"

void simDiagBufferManage(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard)
{
    U8 type = m.field<U8>(12), action = m.field<U8>(13);
    if (!guard.begin(inst)) {
        m.reply(kSimUnkeptIocStatus);
        return;
    }
    std::vector<SimDiagBuffer>& all = inst.ctrl.diagBuffers;
    auto it = std::find_if(all.begin(), all.end(), [&](const SimDiagBuffer& b) { return b.type == type; });
    U8 next = 0;
    if (it != all.end() && it->status != AK8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED) {
        switch (action) {
        case MPI3_DIAG_BUFFER_ACTION_RELEASE:
            next = AK8_HOST_DIAG_BUFFER_STATUS_RELEASED;
            break;
        case MPI3_DIAG_BUFFER_ACTION_PAUSE:
            next = AK8_HOST_DIAG_BUFFER_STATUS_POSTED_PAUSED;
            break;
        case MPI3_DIAG_BUFFER_ACTION_RESUME:
            next = AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED;
            break;
        default:
            break;
        }
    }
    if (!next) {
        guard.end(inst, false);
        m.reply(MPI3_IOCSTATUS_INVALID_FIELD);
        return;
    }
    bool changed = it->status != next;
    it->status = next;
    m.reply(guard.end(inst, changed) ? U16{MPI3_IOCSTATUS_SUCCESS} : kSimUnkeptIocStatus);
}
