#pragma once
// Time in the simulated controller: the wall clock its running operations and learn
// cycles move on with, how far an operation has come, and what its end changes.
#include "platform/sim/model/CtrlModel.h"

// Milliseconds since 1970 (UTC), the one clock of the controller's operations and of
// what it stamps (simNow is its seconds): while a request of a controller whose
// calendar clock stands is served, that clock; else the host's. Tests put a clock of
// their own in its place (null: the system's).
U64 simWallMs();
void simSetWallClockForTest(U64 (*now)());
// The controller whose requests are served while it lives (its clock read as it
// stands, also after a refresh from the state file).
class SimControllerClock {
 public:
    explicit SimControllerClock(const SimController& c);
    ~SimControllerClock();
    SimControllerClock(const SimControllerClock&) = delete;
    SimControllerClock& operator=(const SimControllerClock&) = delete;

 private:
    const U64* before_;
};

// How long an operation has run, and its share done in 1/65535.
U64 simOpElapsedMs(const SimDriveOp& op, U64 nowMs);
U16 simOpProgress(const SimDriveOp& op, U64 nowMs);

// Starts an operation of `seconds` on a drive.
void simStartOp(SimDrive& d, U8 kind, U32 seconds, U64 nowMs);

// Ends the drive's operation before its time (stopped, or its drive changed under it):
// the drive a copy of it was made onto is free again.
void simEndOp(SimController& c, SimDrive& d);

// The array member whose copy runs onto `target`, or null.
const SimDrive* simCopySource(const SimController& c, const SimDrive& target);

// Ends the operations and learn cycles whose time is up, with what their end changes
// (a rebuilt drive online, a copy's target in its source's place, a new namespace
// format); the same model and time always end the same way.
void simAdvance(SimController& c, U64 nowMs);

// The drives a patrol read cycle reads, in the order it reads them: the online members
// of drive groups, by id (one busy with another operation in its turn is passed over).
std::vector<U16> simPatrolDrives(const SimController& c);
// Moves a started patrol read cycle on to `nowMs`: it reads its drives `maxCount` at a
// time, each for a fixed time, and once all are read it is done and counted.
void simAdvancePatrol(SimController& c, U64 nowMs);

// Whether a learn cycle is running now.
bool simLearnActive(const SimEnergyPack& p, U64 nowMs);
