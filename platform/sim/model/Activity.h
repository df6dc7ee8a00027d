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

// The time the controller's operations, schedules and learn cycles run on: its clock
// (simWallMs), held at the latest time a kept change saw it, so that a clock set back
// undoes none of the work done; it moves on again once the clock passes that mark.
U64 simWorkMs();
U64 simWorkNow();  // in seconds
// Takes the work time now as the mark (on a change that is kept, and before a clock
// is set).
void simMarkWork(SimController& c);

// How long an operation has run, and its share done in 1/65535.
U64 simOpElapsedMs(const SimDriveOp& op, U64 nowMs);
U16 simOpProgress(const SimDriveOp& op, U64 nowMs);

// How long a requested drive operation of the kind (QK8_PD_AU_OPERATION) runs.
U32 simOpSeconds(U8 kind);

// A drive operation the description fixes at one progress for the drive runs on from
// there at `nowMs`, at the rate it came there with (a requested one's where its progress
// or time does not tell). A still one, and one fixed unit by unit, stays fixed.
void simTakeOnFixed(SimDriveOp& op, U64 nowMs);

// The operations a description gives without a start run from now on (a state keeps
// the start they took): the drives' fixed ones and the virtual drives' not suspended,
// each at the rate its progress and time show; still ones stand.
void simStartDescribedOperations(SimController& c);
// A virtual drive's operation as described runs on from `now` (seconds) at the rate its
// progress and elapsed time show (one whose record gives no time, at a requested one's).
void simTakeOnDescribed(SimOperation& o, U64 now);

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
// Begins a patrol read cycle at `startMs` over the drives it reads now.
void simBeginPatrolCycle(SimController& c, U64 startMs);
// Moves a started patrol read cycle on to `nowMs`: it reads its drives `maxCount` at a
// time, each for a fixed time, and once all are read it is done and counted. A
// continuous patrol read begins a cycle as the one before ends (the first at its next
// start, or at once without one), unless it is stopped or has no drive to read.
void simAdvancePatrol(SimController& c, U64 nowMs);

// Moves the scheduled check's cycle on to `nowMs`: a virtual drive whose check has run
// through is done, one whose check is gone leaves it, and once none still runs its
// check the cycle is over and counted.
void simAdvanceScheduledChecks(SimController& c, U64 nowMs);

// Starts what a schedule names once the time passes its next start (a patrol read
// cycle, a check of the virtual drives the check's schedule names, a learn cycle): one
// cycle for every start missed, begun at the latest of them unless one is still under
// way then, and the next start moved on by the period to the first still ahead (a
// schedule with no period starts once).
void simStartSchedules(SimController& c, U64 nowMs);

// Whether time changes the controller now: an operation, a patrol read cycle, a learn or
// a drive-monitoring run has moved on since the work mark (or may have ended since), or
// a schedule's next start has passed. A run that sees it keeps what it saw, so that a
// clock set back later holds what was seen.
bool simRunsOnItsOwn(const SimController& c, U64 nowMs);
// Whether the controller begins work at whatever time it is next seen, a time no later run
// can work out (a continuous patrol read with no calendar start, waiting for its first
// cycle): the model as it is then has to be kept, not only the time.
bool simBeginsNow(const SimController& c);

// Whether a learn cycle is running now.
bool simLearnActive(const SimEnergyPack& p, U64 nowMs);
