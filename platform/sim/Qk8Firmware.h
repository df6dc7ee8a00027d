#pragma once
// The simulated firmware's controller records: controller information with its
// populated copies and receptacle array, the properties with their populated,
// modifiable and default copies, and the controller reference that changing
// requests must carry. The layouts are the program's own QK8_ records.
#include <string>

#include "platform/sim/SimHost.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

// Answers a management request for the controller records. Returns false when the
// request is not one of them (or passes its reference check), so that the generic
// record path serves it; true when the response has been written here.
bool simQk8ManagementRequest(SimInstance& inst, const AK8_RAID_MGMT_REQUEST& req, const AK8_DRV_BUF_ENTRY* entries,
                             U32 count, U8* response, U32 responseLength, bool& changed);

// Host description key "field.K.NAME = V" of a DCMD record: sets the named field of
// the record in request buffer K. A populated or modifiable copy named this way
// starts as all ones (everything reported, everything changeable), so that one key
// takes a single field away.
bool simQk8ApplyField(SimDcmdRecord& record, const std::string& key, const std::string& value, std::string& why);

// The controller reference the firmware currently holds (0 without controller
// information).
U32 simQk8CurrentRef(SimInstance& inst);
