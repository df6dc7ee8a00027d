#pragma once
// The PDI passthrough DCMD of the simulated firmware: the wrapped PDI command in
// request buffer 2 goes to the controller's analyzer, its answer into buffer 3.
#include "platform/sim/SimHost.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"

// Answers the request when it is the PDI passthrough DCMD (true), else false. A
// controller whose static information does not offer PDI passthrough refuses it
// with the firmware's unsupported status.
bool simPdiManagementRequest(SimInstance& inst, const AK8_RAID_MGMT_REQUEST& req, const AK8_DRV_BUF_ENTRY* entries,
                             U32 count, U8* response, U32 responseLength, bool& changed);
