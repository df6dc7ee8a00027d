// The patrol read: its schedule's starts, and a cycle that reads the arrays' members,
// `maxCount` of them at a time.
#include "platform/sim/model/OwnPlaces.h"

namespace own {

namespace {

bool continuous(const SimSchedule& s)
{
    return s.unit == QK8_EXEC_FREQ_UNIT_NONE && s.interval == 0;
}

bool inCycle(const SimSchedule& s)
{
    return s.state == QK8_PR_STATE_ACTIVE || s.state == QK8_PR_STATE_SUSPENDED;
}

// A patrol read reads a drive that is an online member the controller reaches, of an
// array one of whose virtual drives it does not leave out, and that runs nothing else.
bool readable(const SimController& c, const SimDrive& d)
{
    const SimArray* a = c.arrayOf(d.id);
    if (d.state != SimPdState::Onln || !a || !c.present(d) || (d.activity.op.running() && !patrolRead(d)))
        return false;
    const std::vector<U16>& left = c.features.patrolRead.excluded;
    if (left.empty())
        return true;
    bool any = false;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        if (simOnArray(vd, a->index)) {
            any = true;
            if (std::find(left.begin(), left.end(), vd.targetId) == left.end())
                return true;
        }
    return !any;
}

// A continuous patrol read waits to begin its first cycle while it is not stopped nor in
// a cycle, and has a drive to read.
bool continuousWaits(const SimController& c)
{
    const SimSchedule& s = c.features.patrolRead;
    return s.enabled && continuous(s) && s.state != QK8_PR_STATE_STOPPED && !inCycle(s) && !simPatrolDrives(c).empty();
}

// Starts the reads of the drives that wait, in order, while a place is free.
void fillReads(SimController& c, U64 atMs)
{
    SimSchedule& s = c.features.patrolRead;
    size_t reading = 0;
    for (size_t i = std::min<size_t>(s.done, s.cycle.size()); i < s.cycle.size(); ++i)
        if (const SimDrive* d = c.drive(s.cycle[i]); d && patrolRead(*d))
            ++reading;
    for (size_t i = std::min<size_t>(s.done, s.cycle.size()); i < s.cycle.size() && reading < atOnce(s); ++i) {
        SimDrive* d = c.drive(s.cycle[i]);
        if (!d || patrolRead(*d))
            continue;
        simStartOp(*d, QK8_PD_AU_OPERATION_PR, static_cast<U32>(kPatrolReadSeconds), atMs);
        if (s.state == QK8_PR_STATE_SUSPENDED)
            d->activity.op.runningMs = 0;
        ++reading;
    }
}

// How long a cycle over `drives` takes: a minute for each `maxCount` of them.
U64 patrolCycleMs(const SimSchedule& s, size_t drives)
{
    return (drives + atOnce(s) - 1) / atOnce(s) * kPatrolReadSeconds * 1000;
}

}  // namespace

// When the patrol read next moves: a read's end, at once when a drive can no longer be
// read or a cycle has nothing left to read or no read under way, or the first start of a
// continuous one that waits.
U64 patrolNext(const SimController& c, U64 cursor)
{
    const SimSchedule& s = c.features.patrolRead;
    if (inCycle(s) && s.startedAt) {
        const U64 from = std::max(cursor, s.startedAt * 1000);
        const bool suspended = s.state == QK8_PR_STATE_SUSPENDED;
        if (s.cycle.empty() && !s.done && !suspended)
            return from;  // a cycle that names no drives reads the members there are
        U64 next = kNever;
        size_t undone = 0, reading = 0;
        for (size_t i = std::min<size_t>(s.done, s.cycle.size()); i < s.cycle.size(); ++i) {
            const SimDrive* d = c.drive(s.cycle[i]);
            if (!d || !readable(c, *d))
                return from;
            ++undone;
            if (patrolRead(*d)) {
                ++reading;
                if (const U64 end = opEndMs(d->activity.op); end != kNever)
                    next = std::min(next, std::max(end, from));
            }
        }
        if (suspended)
            return kNever;
        return !undone || !reading ? from : next;
    }
    if (!continuousWaits(c))
        return kNever;
    return calendar(s.nextExec) ? std::max(s.nextExec, cursor) : cursor;
}

// Moves the patrol read to `t` (its next time): the reads that end by then end at their
// own times, each place freed taken by the next drive waiting as it is freed. A
// continuous one counts at once the whole cycles it runs before `until`, when nothing
// else acts, as one at a time would.
void patrolAct(SimController& c, U64 t, U64 until, const SimOwnWork&)
{
    SimSchedule& s = c.features.patrolRead;
    if (!inCycle(s) || !s.startedAt) {
        if (!continuousWaits(c))
            return;
        if (calendar(s.nextExec))
            s.nextExec = 0;  // cycles follow one another from now on
        simBeginPatrolCycle(c, t);
        return;
    }
    if (s.cycle.empty() && !s.done)
        s.cycle = simPatrolDrives(c);
    for (;;) {
        const size_t first = std::min<size_t>(s.done, s.cycle.size());
        U64 ends = kNever;
        for (size_t i = first; i < s.cycle.size(); ++i)
            if (const SimDrive* d = c.drive(s.cycle[i]); d && patrolRead(*d))
                ends = std::min(ends, opEndMs(d->activity.op));
        const bool ending = ends <= t;
        const U64 when = ending ? ends : t;
        // The reads that end then are done; a drive that can no longer be read leaves the
        // cycle unread, and frees its place.
        std::vector<U16> done(s.cycle.begin(), s.cycle.begin() + static_cast<std::ptrdiff_t>(first)), rest;
        for (size_t i = first; i < s.cycle.size(); ++i) {
            const U16 id = s.cycle[i];
            SimDrive* d = c.drive(id);
            if (d && patrolRead(*d) && opEndMs(d->activity.op) == when) {
                d->activity.op = SimDriveOp{};
                done.push_back(id);
                noteDone(s, id);
            } else if (d && readable(c, *d))
                rest.push_back(id);
            else if (d && patrolRead(*d))
                simEndOp(c, *d);
        }
        s.done = static_cast<U16>(done.size());
        s.cycle = done;
        s.cycle.insert(s.cycle.end(), rest.begin(), rest.end());
        if (s.state == QK8_PR_STATE_SUSPENDED)
            return;
        if (!rest.empty()) {
            fillReads(c, when);
            if (!ending)
                return;
            continue;
        }
        // Nothing left to read: the cycle is counted, and the schedule waits for its next.
        s.state = QK8_PR_STATE_READY;
        ++s.iterations;
        s.done = 0;
        s.startedAt = 0;
        if (!continuousWaits(c))
            return;
        // Continuous: the next cycle begins as the one before ends, and those wholly before
        // anything else acts take the same time each, over the same drives.
        const std::vector<U16> drives = simPatrolDrives(c);
        const U64 length = patrolCycleMs(s, drives.size());
        const U64 whole = until > when ? (until - when) / length : 0;
        if (whole) {
            s.iterations = static_cast<U32>(std::min<U64>(s.iterations + whole, 0xFFFFFFFF));
            for (U16 id : drives)
                noteDone(s, id);
        }
        simBeginPatrolCycle(c, when + whole * length);
    }
}

U64 patrolScheduleNext(const SimController& c, U64 cursor)
{
    const SimSchedule& s = c.features.patrolRead;
    return continuous(s) ? kNever : scheduleNext(s, cursor);
}

// A schedule's start: a cycle still under way at the start takes it; else a new one
// begins then. Cycles that begin and end before anything else acts are alike: those
// wholly before the last of them are counted at once, as one at a time would, with the
// lists' clears between them.
void patrolScheduleAct(SimController& c, U64 t, U64 until, const SimOwnWork&)
{
    SimSchedule& s = c.features.patrolRead;
    const U64 period = periodMs(s.unit, s.interval);
    U64 start = 0;
    if (!passedStart(s.nextExec, period, t, start) || inCycle(s))
        return;
    // Once its lists are kept and their clears counted from its first cycle, a cycle
    // changes nothing another place reads.
    if (period && s.cycleKept && s.clearedAt) {
        const std::vector<U16> drives = simPatrolDrives(c);
        takeAlikeCycles(s, start, patrolCycleMs(s, drives.size()), period, until, drives);
    }
    simBeginPatrolCycle(c, start);
}

bool patrolMoving(const SimController& c, U64 nowMs)
{
    for (const SimDrive& d : c.drives)
        if (const U64 end = opEndMs(d.activity.op); patrolRead(d) && end != kNever && end > nowMs)
            return true;
    return false;
}

// A patrol read cycle a description gives under way runs on from now, as a requested one
// does: the first `done` members not being read are done, the reads described run on at
// their rate, and the other members wait their turn.
void patrolTakeOn(SimController& c, U64 nowMs)
{
    SimSchedule& s = c.features.patrolRead;
    if (!inCycle(s) || s.startedAt)
        return;
    s.startedAt = nowMs / 1000;
    keepLists(s, s.startedAt);
    std::vector<U16> members, done, rest;
    for (const SimDrive& d : c.drives)
        if (d.state == SimPdState::Onln && c.arrayOf(d.id))
            members.push_back(d.id);
    std::sort(members.begin(), members.end());
    for (U16 id : members) {
        SimDrive& d = *c.drive(id);
        if (done.size() < s.done && !patrolRead(d)) {
            done.push_back(d.id);
            noteDone(s, d.id);
        } else if (readable(c, d))
            rest.push_back(d.id);
        if (patrolRead(d))
            simTakeOnFixed(d.activity.op, nowMs);
    }
    s.done = static_cast<U16>(done.size());
    s.cycle = done;
    s.cycle.insert(s.cycle.end(), rest.begin(), rest.end());
}

}  // namespace own

using namespace own;

std::vector<U16> simPatrolDrives(const SimController& c)
{
    std::vector<U16> out;
    for (const SimDrive& d : c.drives)
        if (readable(c, d))
            out.push_back(d.id);
    std::sort(out.begin(), out.end());
    return out;
}

void simBeginPatrolCycle(SimController& c, U64 startMs)
{
    SimSchedule& s = c.features.patrolRead;
    s.state = QK8_PR_STATE_ACTIVE;
    s.done = 0;
    s.startedAt = startMs / 1000;
    s.cycle = simPatrolDrives(c);
    keepLists(s, s.startedAt);
    fillReads(c, startMs);
}

void simHoldPatrolReads(SimController& c, bool hold, U64 nowMs)
{
    SimSchedule& s = c.features.patrolRead;
    for (U16 id : s.cycle) {
        SimDrive* d = c.drive(id);
        if (!d || !patrolRead(*d))
            continue;
        SimDriveOp& op = d->activity.op;
        if (hold && op.runningMs) {
            op.doneMs = simOpElapsedMs(op, nowMs);
            op.runningMs = 0;
        } else if (!hold && !op.runningMs && !op.fixed)
            op.runningMs = nowMs;
    }
}
