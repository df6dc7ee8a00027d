#pragma once
// What the driver keeps for the controller besides the firmware: its copy of the
// recent events (log data, callback 22) and the host diagnostic buffers (callbacks
// 27 to 30).
#include "platform/sim/instance/SimInstance.h"

// The driver's log data: one 108-byte entry per announced slot, the most recent
// events last; the slots without an event are not valid.
void simDriverLogData(const SimInstance& inst, U8* out);
// Re-posts the buffer of a type to the controller; false when the driver holds none.
bool simRepostDiagBuffer(SimInstance& inst, U8 type, SimChangeGuard& guard);
// A range of a held, allocated buffer; false for any other.
bool simUploadDiagBuffer(const SimInstance& inst, U8 type, U32 offset, U32 length, U8* out);
