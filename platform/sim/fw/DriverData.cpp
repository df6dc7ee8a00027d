// The driver's copy of the controller's recent events and its host diagnostic
// buffers.
#include "platform/sim/fw/DriverData.h"

#include <algorithm>
#include <cstring>

#include "platform/sim/fw/Events.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/DriverBlocks.h"

// Copies controller state out to buffers the caller provides and changes only a diagnostic
// buffer's status. Log data and uploads take the instance as const, while a repost runs between
// the guard's begin and end. Output sizes are the caller's duty: inst.logDataCount whole entries
// for the log, length bytes for an upload.
void simDriverLogData(const SimInstance& inst, U8* out)
{
    size_t slots = inst.logDataCount;
    memset(out, 0, slots * AK8_LOG_DATA_ENTRY_SIZE);
    const std::vector<SimEvent>& events = inst.ctrl.events.events;
    // With 5 events and 3 slots, first is 2, so events 2 to 4 fill entries 0 to 2. With fewer
    // events than slots, the tail stays zeroed and so not valid.
    size_t first = events.size() > slots ? events.size() - slots : 0;
    for (size_t i = first; i < events.size(); ++i) {
        AK8_LOG_DATA_ENTRY e{};
        e.valid = 1;
        MPI3_PEL_ENTRY x = simPelEntries(events[i])[0];
        memcpy(e.event, &x, sizeof e.event);
        memcpy(out + (i - first) * AK8_LOG_DATA_ENTRY_SIZE, &e, sizeof e);
    }
}

bool simRepostDiagBuffer(SimInstance& inst, U8 type, SimChangeGuard& guard)
{
    if (!guard.begin(inst))
        return false;
    for (SimDiagBuffer& b : inst.ctrl.diagBuffers)
        if (b.type == type) {
            // Compared before the status is overwritten, so reposting an already posted buffer
            // reports no change to the guard.
            bool changed = b.status != AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED;
            b.status = AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED;
            return guard.end(inst, changed);
        }
    // A successful begin is paired with end even when no buffer matches.
    guard.end(inst, false);
    return false;
}

bool simUploadDiagBuffer(const SimInstance& inst, U8 type, U32 offset, U32 length, U8* out)
{
    for (const SimDiagBuffer& b : inst.ctrl.diagBuffers) {
        if (b.type != type)
            continue;
        // The driver counts a buffer's size in KiB.
        const U64 bytes = static_cast<U64>(b.size) * 1024;
        // Testing offset first keeps bytes - offset from wrapping. For size 1, offset 1000 allows
        // at most 24 bytes.
        if (b.status == AK8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED || offset > bytes || length > bytes - offset)
            return false;
        // The trace the firmware wrote: a pattern that names each byte's place.
        for (U32 i = 0; i < length; ++i)
            out[i] = static_cast<U8>((offset + i) ^ type);
        return true;
    }
    return false;
}
