#pragma once
// What a simulated drive is doing beside its state: the one operation the firmware
// runs on it (moving on with the wall clock), the marks a request leaves on it, and a
// firmware image waiting to be activated.
#include <string>
#include <vector>

#include "base/Types.h"

// Where an operation stands when the description fixes it: it never moves nor ends.
struct SimFixedProgress {
    U8 kind = 0;    // a unit's own operation; 0: the drive's
    U8 status = 1;  // QK8_PROGRESS status
    bool suspended = false;
    U16 progress = 0;  // 1/65535 units; 0xFFFF: completed
    U32 elapsedSecs = 0;
};

struct SimDriveOp {
    U8 kind = 0;           // QK8_PD_AU_OPERATION; 0: none
    U64 startedMs = 0;     // wall clock, ms since 1970
    U64 runningMs = 0;     // since when it runs on; 0 while suspended
    U64 doneMs = 0;        // how long it ran before runningMs
    U64 totalMs = 0;       // how long it runs in all
    U16 partner = 0xFFFF;  // copyback: the drive that takes the data
    U8 eraseType = 0;      // secure erase: QK8_SECURE_ERASE_TYPE
    bool uninterrupted = false;
    U8 format = 0, metadata = 0;  // NVMe reconfiguration: the format asked for
    // Given at `at` (and each unit at its own): a description's, which runs on from there
    // from the first run on, unless it is `still` or fixed unit by unit.
    bool fixed = false;
    bool still = false;
    U8 status = 1;  // QK8_PROGRESS status its records answer: a description's, taken on
    SimFixedProgress at;
    std::vector<SimFixedProgress> units;
    bool running() const { return kind != 0; }
};

struct SimDriveActivity {
    SimDriveOp op;
    bool missing = false;  // as described: marked missing, which the model takes as its row lost
    bool readyForRemoval = false;
    U64 locateUntilMs = 0;  // 0: not located; ~0: until stopped
    bool downloadPrepared = false;
    std::string pendingFirmware;  // revision of a downloaded image not yet activated
    U8 nvmeFormat = 1;            // QK8_NVME_CONFIG_OPTION in use
    U8 nvmeMetadata = 1;          // QK8_NVME_CONFIG_METADATA in use
};
