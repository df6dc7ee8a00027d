#pragma once
// The controller's own behaviours as the advance (Activity.cpp) takes them: a row of its
// table each, whose `next` and `act` sit in the behaviour's own file beside its helpers;
// what several behaviours share is here.
#include <algorithm>
#include <vector>

#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"

#include "wire/qk8/DriveAu.h"
#include "wire/qk8/Schedule.h"

namespace own {

constexpr U64 kNever = ~0ull;
constexpr U64 kPatrolReadSeconds = 60;  // one drive's read in a patrol read cycle

inline U64 hoursOf(U8 unit)
{
    switch (unit) {
    case QK8_EXEC_FREQ_UNIT_HOUR:
        return 1;
    case QK8_EXEC_FREQ_UNIT_DAY:
        return 24;
    case QK8_EXEC_FREQ_UNIT_WEEK:
        return 24 * 7;
    default:
        return 0;
    }
}

inline U64 periodMs(U8 unit, U16 count)
{
    return hoursOf(unit) * count * 3600 * 1000;
}

// How often a schedule's lists are cleared (0: never).
inline U64 clearPeriodMs(const SimSchedule& s)
{
    return periodMs(s.clearUnit, s.clearInterval);
}

// A calendar time (not one counted from boot) that `nowMs` has reached.
inline bool calendarPassed(U64 at, U64 nowMs)
{
    return at > kSimLastBootClockMs && at <= nowMs;
}

inline bool calendar(U64 at)
{
    return at > kSimLastBootClockMs;
}

// The start a schedule's next start stands for at `nowMs`: the latest of the starts
// passed, with `next` moved on to the first still ahead (0: none, without a period).
// False while its next start is ahead, or counts from boot.
inline bool passedStart(U64& next, U64 periodMs, U64 nowMs, U64& start)
{
    if (!calendarPassed(next, nowMs))
        return false;
    start = periodMs ? next + (nowMs - next) / periodMs * periodMs : next;
    next = periodMs ? start + periodMs : 0;
    return true;
}

inline U64 atOnce(const SimSchedule& s)
{
    return std::max<U16>(s.maxCount, 1);
}

// When a drive's operation ends, for one that runs on (kNever: it stands).
inline U64 opEndMs(const SimDriveOp& op)
{
    if (!op.running() || op.fixed || !op.runningMs)
        return kNever;
    return op.runningMs + (op.totalMs > op.doneMs ? op.totalMs - op.doneMs : 0);
}

inline bool patrolRead(const SimDrive& d)
{
    return d.activity.op.kind == QK8_PD_AU_OPERATION_PR;
}

// The objects a schedule has done since its last clear.
inline void noteDone(SimSchedule& s, U16 id)
{
    if (std::find(s.sinceClear.begin(), s.sinceClear.end(), id) == s.sinceClear.end())
        s.sinceClear.push_back(id);
}

// A schedule's own lists begin with its first cycle, and their clear period with them.
inline void keepLists(SimSchedule& s, U64 startSecs)
{
    if (!s.cycleKept) {
        s.sinceClear.clear();
        s.beforeClear.clear();
    }
    s.cycleKept = true;
    if (!s.clearedAt)
        s.clearedAt = startSecs;
}

inline U64 scheduleNext(const SimSchedule& s, U64 cursor)
{
    return s.enabled && calendar(s.nextExec) ? std::max(s.nextExec, cursor) : kNever;
}

// Each behaviour's row: when it next acts (at `cursor` at the earliest: the time the model
// holds; kNever: not until something else changes it), and the act, which is told the
// time the next other act comes at (or the advance's end). A behaviour whose views move
// on between its acts says whether they do at `nowMs` (`...Moving`); one a description
// can give under way runs it on from `nowMs` (`...TakeOn`).

// Drive operations (OwnDriveOps.cpp).
U64 driveOpsNext(const SimController& c, U64 cursor);
void driveOpsAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);
bool driveOpsMoving(const SimController& c, U64 nowMs);
void driveOpsTakeOn(SimController& c, U64 nowMs);

// Patrol read and its schedule (OwnPatrolRead.cpp).
U64 patrolNext(const SimController& c, U64 cursor);
void patrolAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);
bool patrolMoving(const SimController& c, U64 nowMs);
void patrolTakeOn(SimController& c, U64 nowMs);
U64 patrolScheduleNext(const SimController& c, U64 cursor);
void patrolScheduleAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);

// The scheduled consistency check and its schedule (OwnScheduledCheck.cpp).
U64 scheduledCheckNext(const SimController& c, U64 cursor);
void scheduledCheckAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);
U64 checkScheduleNext(const SimController& c, U64 cursor);
void checkScheduleAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);

// The energy pack's learn cycles (OwnLearn.cpp).
U64 learnNext(const SimController& c, U64 cursor);
void learnAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);
bool learnMoving(const SimController& c, U64 nowMs);

// A drive-monitoring run (OwnDriveMonitoring.cpp).
U64 dpmNext(const SimController& c, U64 cursor);
void dpmAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);

// The schedules' clears of their lists (OwnClears.cpp).
// A schedule's cycles from `start` that begin and end before `bound` are alike when each
// takes `length`, does `done` (in that order) and changes nothing else another place
// reads: all but the last of them are counted at once (the count, the lists with the
// clears that fall on cycle starts, which a clear off them bounds, and the next start),
// and `start` moves to the last. How many were counted.
U64 takeAlikeCycles(SimSchedule& s, U64& start, U64 length, U64 period, U64 bound, const std::vector<U16>& done);
U64 patrolClearNext(const SimController& c, U64 cursor);
void patrolClearAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);
U64 checkClearNext(const SimController& c, U64 cursor);
void checkClearAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);

// The virtual drives' operations (OwnVdOps.cpp).
U64 vdOpsNext(const SimController& c, U64 cursor);
void vdOpsAct(SimController& c, U64 t, U64 until, const SimOwnWork& work);
bool vdOpsMoving(const SimController& c, U64 nowMs);
void vdOpsTakeOn(SimController& c, U64 nowMs);

}  // namespace own
