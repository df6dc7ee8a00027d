#pragma once
// Time in the simulated controller: the wall clock its running operations and learn
// cycles move on with, how far an operation has come, and what its end changes.
#include "platform/sim/model/CtrlModel.h"

// The host's real time in milliseconds since 1970 (UTC): the system's clock, or the
// fixed time a test gives in ZYLCLI2_SIM_NOW, or the test hook's (null: none).
U64 simHostMs();
void simSetWallClockForTest(U64 (*now)());

// The controller's own clock now: the reading it last took (its description's, or
// an update's) moved on by the host's time since. Setting it keeps the new reading
// with the host's time, so that it runs on from there in every later run.
U64 simControllerMs(const SimController& c);
void simSetControllerMs(SimController& c, U64 ms);

// Milliseconds since 1970 (UTC), the one "now" of the simulated firmware: what it
// stamps (simNow is its seconds) and how far its operations have come. While a
// request of a controller with a calendar clock is served, that clock; else the
// host's.
U64 simWallMs();
// The controller whose requests are served while it lives (its clock read as it
// stands, also after a refresh from the state file).
class SimControllerClock {
 public:
    explicit SimControllerClock(const SimController& c);
    ~SimControllerClock();
    SimControllerClock(const SimControllerClock&) = delete;
    SimControllerClock& operator=(const SimControllerClock&) = delete;

 private:
    const SimController* before_;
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

// A drive state the firmware changed on its own, and when (ms since 1970).
struct SimOwnStateChange {
    U16 drive = 0;
    SimPdState from = SimPdState::UGood, to = SimPdState::UGood;
    U64 atMs = 0;
};

// Ends the operations and learn cycles whose time is up, with what their end changes
// (a rebuilt drive online, a copy's target in its source's place, a new namespace
// format); the same model and time always end the same way. The drive states an end
// changed go to `changes`, at the time the operation ended.
void simAdvance(SimController& c, U64 nowMs, std::vector<SimOwnStateChange>* changes = nullptr);

// The drives a patrol read cycle reads, in the order it reads them: the online members
// of drive groups, by id (one busy with another operation in its turn is passed over).
std::vector<U16> simPatrolDrives(const SimController& c);
// Moves a started patrol read cycle on to `nowMs`: it reads its drives `maxCount` at a
// time, each for a fixed time, and once all are read it is done and counted.
void simAdvancePatrol(SimController& c, U64 nowMs);

// Whether a learn cycle is running now.
bool simLearnActive(const SimEnergyPack& p, U64 nowMs);
