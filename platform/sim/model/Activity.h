#pragma once
// The simulated controller's own work: the advance that works its behaviours out over
// time (Activity.cpp, their table; each behaviour in an Own*.cpp beside it), and what
// the firmware asks of them: a drive operation's progress, a patrol read cycle, a learn.
// The clocks they run on are in Clock.h.
#include <functional>
#include <vector>

#include "platform/sim/model/CtrlModel.h"

// How long an operation has run, and its share done in 1/65535.
U64 simOpElapsedMs(const SimDriveOp& op, U64 nowMs);
U16 simOpProgress(const SimDriveOp& op, U64 nowMs);

// How long a requested drive operation of the kind (QK8_PD_AU_OPERATION) runs.
U32 simOpSeconds(U8 kind);

// A drive operation the description fixes at one progress for the drive runs on from
// there at `nowMs`, at the rate it came there with (a requested one's where its progress
// or time does not tell). A still one, and one fixed unit by unit, stays fixed.
void simTakeOnFixed(SimDriveOp& op, U64 nowMs);

// The operations a description gives without a start run from `originMs` on (0: now; a
// state keeps the start they took): the drives' fixed ones, the virtual drives' not
// suspended and a patrol read cycle under way, each at the rate its progress and time
// show; still ones stand. A model without a settled time has its history begin then.
void simStartDescribedOperations(SimController& c, U64 originMs = 0);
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

// A state the firmware changed on its own, and when (ms since 1970): a drive's
// (SimPdState) or a virtual drive's (QK8_LD_STATE).
struct SimOwnStateChange {
    bool vd = false;
    U16 id = 0;
    U8 from = 0, to = 0;
    U64 atMs = 0;
};

// What the firmware around the model does with the controller's own work as it is
// worked out: the model is as it is at the change's time when `changed` is told of it.
struct SimOwnWork {
    std::function<void(const SimOwnStateChange&)> changed;
    // A rebuild that failed at `atMs` (its array had lost its data), told after the
    // state changes of the act that failed it.
    std::function<void(U16 drive, U64 atMs)> rebuildFailed;
    // Set when time changed what a view shows since the work mark: something acted after
    // it, or moves on still.
    bool seen = false;
};

// Works the controller's own work out from the time its state holds (`settledMs`) to
// `nowMs`, one act at a time in the order of their times, each behaviour at the times
// its one place gives (an operation's end, a patrol read's reads, a schedule's start, a
// scheduled check's turns, a learn, a drive-monitoring run, a clear of the lists): the
// same model and time always end the same way, however many steps it is taken in.
void simAdvance(SimController& c, U64 nowMs, SimOwnWork* work = nullptr);

// The drives a patrol read cycle reads, in the order it reads them: the online members
// of drive groups the controller reaches, by id, but those whose every virtual drive is
// excluded and one busy with another operation.
std::vector<U16> simPatrolDrives(const SimController& c);
// Begins a patrol read cycle at `startMs` over the drives it reads now, `maxCount` of
// them at once.
void simBeginPatrolCycle(SimController& c, U64 startMs);
// Suspends or resumes the reads of a patrol read cycle at `nowMs`.
void simHoldPatrolReads(SimController& c, bool hold, U64 nowMs);

// Whether a learn cycle is running now.
bool simLearnActive(const SimEnergyPack& p, U64 nowMs);
// Automatic learn taken up again: the next learn is due a period after the last one, or
// after `nowMs` when that time has passed (none without a period).
void simScheduleNextLearn(SimEnergyPack& p, U64 nowMs);
