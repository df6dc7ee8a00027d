#pragma once
// The simulated PCIe analyzer of one controller: it answers PDI commands (ping,
// pages, reservations, register access, trace reads) from the controller model's
// analyzer state. It knows nothing of DCMDs or the host; the firmware's PDI handler
// (platform/sim/fw/PdiDcmds.cpp) carries it.
#include <map>
#include <set>
#include <vector>

#include "base/Types.h"
#include "platform/sim/model/CtrlModel.h"

// PDI statuses the simulated analyzer answers besides 0.
enum : U32 {
    SIM_PDI_STATUS_INVALID_OPCODE = 1,
    SIM_PDI_STATUS_INVALID_PARAMETER = 2,
    SIM_PDI_STATUS_RESERVED = 3,  // another application holds the device
    SIM_PDI_STATUS_DEVICE_ERROR = 5,
};

// Faults tests inject.
struct SimPdiFaults {
    std::map<U8, U32> statusByOpcode;          // every request of the opcode gets this status
    U16 dcmdFwStatus = 0;                      // the DCMD carrying the answer reports this
    std::map<U8, std::vector<U32>> pageSizes;  // the next receives of page N report these sizes
    std::set<U64> failingReads;                // register reads of these addresses fail
    int traceEntries = -1;                     // a trace read answers at most this many entries
};

// What tests inject into an analyzer and see of its requests; not part of the model.
struct SimPdiProbe {
    SimPdiFaults faults;
    std::vector<U8> lastRequest;
    std::map<U8, unsigned> requests;  // by PDI opcode
};

// The value a register reads, as the analyzer keeps it (reset values included).
U32 simPdiRegister(const SimAnalyzer& state, U32 address);

// Answers one PDI command of `length` bytes into `response` (room bytes, of which at
// most PDI_RESPONSE_MAX_BYTES are used) and returns the response length; `changed`
// is set when the analyzer's state changed.
U32 simPdiRespond(SimAnalyzer& state, SimPdiProbe& probe, const U8* request, U32 length, U8* response, U32 room,
                  bool& changed);
