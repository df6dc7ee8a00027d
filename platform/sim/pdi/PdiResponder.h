#pragma once
// The simulated PCIe analyzer of one controller: it answers PDI commands (ping,
// pages, reservations, register access, trace reads) from a state that can be
// saved and restored. It knows nothing of DCMDs or the host; PdiDcmd.h carries it.
#include <map>
#include <set>
#include <vector>

#include "base/Types.h"

// PDI statuses the simulated analyzer answers besides 0.
enum : U32 {
    SIM_PDI_STATUS_INVALID_OPCODE = 1,
    SIM_PDI_STATUS_INVALID_PARAMETER = 2,
    SIM_PDI_STATUS_RESERVED = 3,  // another application holds the device
    SIM_PDI_STATUS_DEVICE_ERROR = 5,
};

// Faults tests inject; they are not saved.
struct SimPdiFaults {
    std::map<U8, U32> statusByOpcode;          // every request of the opcode gets this status
    U16 dcmdFwStatus = 0;                      // the DCMD carrying the answer reports this
    std::map<U8, std::vector<U32>> pageSizes;  // the next receives of page N report these sizes
    std::set<U64> failingReads;                // register reads of these addresses fail
    int traceEntries = -1;                     // a trace read answers at most this many entries
};

struct SimPdiState {
    U32 ownerHigh = 0;  // reservation owner; (0, 0) = none
    U32 ownerLow = 0;
    std::map<U32, U32> registers;  // absolute address -> value; absent reads as its reset value
    std::vector<U8> page3;         // the last start/stop page sent
    U32 runningCores = 0;          // bit per core started by the last start/stop page
    // Tests: what the analyzer was asked.
    SimPdiFaults faults;
    std::vector<U8> lastRequest;
    std::map<U8, unsigned> requests;  // by PDI opcode

    // The saved part: owner, registers, start/stop page and running cores.
    std::vector<U8> serialise() const;
    bool deserialise(const std::vector<U8>& bytes);
};

// The value a register reads, as the analyzer keeps it (reset values included).
U32 simPdiRegister(const SimPdiState& state, U32 address);

// Answers one PDI command of `length` bytes into `response` (room bytes at most
// PDI_RESPONSE_MAX_BYTES) and returns the response length; `changed` is set when
// the saved part of the state changed.
U32 simPdiRespond(SimPdiState& state, const U8* request, U32 length, U8* response, U32 room, bool& changed);
