// The host diagnostic buffers the driver keeps for the controller: the MPI 3
// diagnostic buffer manage request that releases, pauses or resumes one (or pauses,
// resumes or clears the firmware's own logs), and the upload of the firmware's terminal
// log.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/sim/fw/MpiRequest.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/MpiWire.h"

namespace {

constexpr U8 kTerminalLog = 0x30, kFdlLog = 0x20;
constexpr U8 kClearAction = 4;

// The size of the terminal log buffer the IOC facts give.
U32 terminalLogBytes(const SimInstance& inst)
{
    auto size = inst.iocFacts.find("DiagTtySize");
    return size != inst.iocFacts.end() ? static_cast<U32>(size->second) : 0;
}

// What the terminal log holds: the buffer full of lines, or nothing after a clear.
U32 terminalLogHeld(const SimInstance& inst)
{
    return inst.ctrl.terminalLogCleared ? 0 : terminalLogBytes(inst);
}

// The firmware's own logs (the terminal log and the FDL buffer beside it), which exist
// with a terminal log and answer unless refused.
bool firmwareLog(const SimInstance& inst, U8 type)
{
    return (type == kTerminalLog || type == kFdlLog) && terminalLogBytes(inst) != 0 &&
           std::find(inst.refusedDiagTypes.begin(), inst.refusedDiagTypes.end(), type) == inst.refusedDiagTypes.end();
}

}  // namespace

void simDiagBufferManage(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard)
{
    U8 type = m.field<U8>(12), action = m.field<U8>(13);
    if (type == kTerminalLog || type == kFdlLog) {
        const bool known = action == MPI3_DIAG_BUFFER_ACTION_PAUSE || action == MPI3_DIAG_BUFFER_ACTION_RESUME ||
                           action == kClearAction;
        if (!firmwareLog(inst, type) || !known) {
            m.reply(MPI3_IOCSTATUS_INVALID_FIELD);
            return;
        }
        // A clear of the terminal log empties it for later runs too; pause and resume
        // keep it as it is.
        if (type != kTerminalLog || action != kClearAction) {
            m.reply(MPI3_IOCSTATUS_SUCCESS);
            return;
        }
        if (!guard.begin(inst)) {
            m.reply(kSimUnkeptIocStatus);
            return;
        }
        const bool changed = !inst.ctrl.terminalLogCleared;
        inst.ctrl.terminalLogCleared = true;
        m.reply(guard.end(inst, changed) ? U16{MPI3_IOCSTATUS_SUCCESS} : kSimUnkeptIocStatus);
        return;
    }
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

namespace {

// Byte i of the terminal log: lines of text that say where they are.
U8 terminalLogAt(U32 i)
{
    const U32 line = i / 32, column = i % 32;
    if (column == 31)
        return '\n';
    char text[40];
    snprintf(text, sizeof text, "tty line %06u ..................", line);
    return static_cast<U8>(text[column]);
}

}  // namespace

void simDiagBufferUpload(const SimInstance& inst, const SimMpiRequest& m)
{
    U8 type = m.field<U8>(12);
    U64 context = m.field<U64>(16);
    // The FDL buffer beside the terminal log holds the same lines.
    U32 total = type == kTerminalLog ? terminalLogHeld(inst) : terminalLogBytes(inst);
    U32 room = 0;
    U8* out = m.dataIn(room);
    // An empty log answers its end at once.
    if (!firmwareLog(inst, type) || (context >= total && !(context == 0 && total == 0)) || !out) {
        m.fullReply(MPI3_FUNCTION_DIAG_BUFFER_UPLOAD, MPI3_IOCSTATUS_INVALID_FIELD, 0);
        return;
    }
    U32 from = static_cast<U32>(context);
    U32 n = std::min(room, total - from);
    for (U32 i = 0; i < n; ++i)
        out[i] = terminalLogAt(from + i);
    U8 body[16] = {};
    U64 next = from + n < total ? from + n : 0;
    memcpy(body, &next, sizeof next);
    memcpy(body + 8, &n, sizeof n);
    m.fullReply(MPI3_FUNCTION_DIAG_BUFFER_UPLOAD, MPI3_IOCSTATUS_SUCCESS, 0, body, sizeof body);
}
