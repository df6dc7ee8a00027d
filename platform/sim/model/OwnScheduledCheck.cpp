// The scheduled consistency check: its schedule's starts, and a cycle that checks the
// virtual drives that fit, `maxCount` of them at a time.
#include "platform/sim/model/OwnPlaces.h"

#include "wire/qk8/LogicalDrive.h"

namespace own {

namespace {

// Whether the scheduled check may check the virtual drive at `at` (seconds): with
// redundancy, optimal, not left out and running nothing.
bool checkFits(const SimController& c, const SimVirtualDrive& vd, U64 at)
{
    const SimSchedule& s = c.features.consistencyCheck;
    if (vd.raid == 0 || vd.state != QK8_LD_STATE_OPTIMAL ||
        std::find(s.excluded.begin(), s.excluded.end(), vd.targetId) != s.excluded.end())
        return false;
    return std::none_of(vd.operations.begin(), vd.operations.end(),
                        [&](const SimOperation& o) { return simOperationProgress(o, at) < 0xFFFF; });
}

void startCheck(SimVirtualDrive& vd, U64 at)
{
    vd.operations.clear();  // what ran through before leaves the list
    SimOperation o;
    o.kind = QK8_LD_OPERATION_CC;
    o.startedAt = at;
    vd.operations.push_back(o);
    simStepSeq(vd.seq);
}

const SimOperation* checkOf(const SimVirtualDrive& vd)
{
    const auto check = std::find_if(vd.operations.begin(), vd.operations.end(),
                                    [](const SimOperation& o) { return o.kind == QK8_LD_OPERATION_CC; });
    return check == vd.operations.end() ? nullptr : &*check;
}

// Moves the scheduled check's cycle on to `nowMs`: a virtual drive whose check has run
// through is done, one whose check is gone leaves it, a waiting one takes a place as a
// check before it ends, and once none still runs its check the cycle is over and counted.
void advanceScheduledChecks(SimController& c, U64 nowMs)
{
    SimSchedule& s = c.features.consistencyCheck;
    if (!s.cycleKept || s.state != QK8_CC_SCHEDULE_STATE_ACTIVE)
        return;
    const U64 now = nowMs / 1000;
    const size_t places = atOnce(s);
    // Those checked stay in front; the running ones by when they end (never, for one
    // suspended).
    const size_t before = std::min<size_t>(s.done, s.cycle.size());
    std::vector<U16> checked(s.cycle.begin(), s.cycle.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::pair<U64, U16>> running;
    auto take = [&](U16 id) {
        const SimVirtualDrive* vd = c.virtualDrive(id);
        if (const SimOperation* check = vd ? checkOf(*vd) : nullptr)
            running.emplace_back(simOperationEndsAt(*check), id);
    };
    for (size_t i = before; i < s.cycle.size(); ++i)
        take(s.cycle[i]);
    // A waiting drive starts when a place is free: at the end of the check before it, or
    // now, when a request freed it. One that no longer fits then leaves the cycle.
    auto fill = [&](U64 at) {
        while (running.size() < places && !s.waiting.empty()) {
            const U16 id = s.waiting.front();
            s.waiting.erase(s.waiting.begin());
            SimVirtualDrive* vd = c.virtualDrive(id);
            if (!vd || !checkFits(c, *vd, at))
                continue;
            startCheck(*vd, at);
            take(id);
        }
    };
    for (;;) {
        const auto first = std::min_element(running.begin(), running.end());
        if (first == running.end() || first->first > now)
            break;
        const U64 endedAt = first->first;
        checked.push_back(first->second);
        noteDone(s, first->second);
        running.erase(first);
        fill(endedAt);
    }
    fill(now);
    s.done = static_cast<U16>(checked.size());
    s.cycle = checked;
    for (const auto& r : running)
        s.cycle.push_back(r.second);
    if (!running.empty())
        return;
    // Every check ended: the cycle is counted, and `cycle` keeps those it checked.
    s.state = QK8_CC_SCHEDULE_STATE_READY;
    ++s.iterations;
    s.done = 0;
}

// The scheduled check takes every virtual drive that fits at its start, `maxCount` of
// them checked at a time and the others waiting their turn.
void startScheduledChecks(SimController& c, U64 startMs)
{
    SimSchedule& s = c.features.consistencyCheck;
    const U64 at = startMs / 1000;
    s.state = QK8_CC_SCHEDULE_STATE_ACTIVE;
    s.done = 0;
    s.cycle.clear();
    s.waiting.clear();
    keepLists(s, at);
    for (SimVirtualDrive& vd : c.virtualDrives) {
        if (!checkFits(c, vd, at))
            continue;
        if (s.cycle.size() < atOnce(s)) {
            startCheck(vd, at);
            s.cycle.push_back(vd.targetId);
        } else
            s.waiting.push_back(vd.targetId);
    }
    // With nothing to check the cycle is over as it starts.
    advanceScheduledChecks(c, startMs);
}

}  // namespace

// When the scheduled check's cycle next moves: a check's end, or at once when a drive
// left it or a place it frees is to be taken.
U64 scheduledCheckNext(const SimController& c, U64 cursor)
{
    const SimSchedule& s = c.features.consistencyCheck;
    if (!s.cycleKept || s.state != QK8_CC_SCHEDULE_STATE_ACTIVE)
        return kNever;
    U64 next = kNever;
    size_t running = 0;
    for (size_t i = std::min<size_t>(s.done, s.cycle.size()); i < s.cycle.size(); ++i) {
        const SimVirtualDrive* vd = c.virtualDrive(s.cycle[i]);
        const SimOperation* check = vd ? checkOf(*vd) : nullptr;
        if (!check)
            return cursor;
        ++running;
        const U64 end = simOperationEndsAt(*check);
        if (end != kNever)
            next = std::min(next, std::max(end * 1000, cursor));
    }
    if (!running || (running < atOnce(s) && !s.waiting.empty()))
        return cursor;
    return next;
}

U64 checkScheduleNext(const SimController& c, U64 cursor)
{
    return scheduleNext(c.features.consistencyCheck, cursor);
}

namespace {

void stepSeqBy(U16& seq, U64 steps)
{
    if (!steps)
        return;
    simStepSeq(seq);
    seq = static_cast<U16>((seq - 1 + (steps - 1) % 0xFFFF) % 0xFFFF + 1);
}

// Cycles that begin and end before anything else acts, and before any operation running
// at `start` ends, are alike: each checks the same virtual drives, `maxCount` at a time in
// their order, and changes nothing but the count, their sequence numbers and the lists.
// Those wholly before the last are counted at once; the start the last begins at.
U64 wholeCycles(SimController& c, U64 start, U64 period, U64 until)
{
    SimSchedule& s = c.features.consistencyCheck;
    const U64 at = start / 1000;
    U64 bound = until;
    std::vector<SimVirtualDrive*> fit;
    for (SimVirtualDrive& vd : c.virtualDrives) {
        for (const SimOperation& o : vd.operations)
            if (const U64 end = simOperationEndsAt(o); end != kNever && simOperationProgress(o, at) < 0xFFFF)
                bound = std::min(bound, end * 1000);
        if (checkFits(c, vd, at))
            fit.push_back(&vd);
    }
    SimOperation check;
    check.kind = QK8_LD_OPERATION_CC;
    check.startedAt = at;
    const U64 turns = (fit.size() + atOnce(s) - 1) / atOnce(s);
    const U64 length = (at + turns * (simOperationEndsAt(check) - at)) * 1000 - start;
    // The checks of a turn end together, listed by id.
    std::vector<U16> done;
    for (const SimVirtualDrive* vd : fit)
        done.push_back(vd->targetId);
    for (size_t turn = 0; turn < done.size(); turn += atOnce(s))
        std::sort(done.begin() + static_cast<std::ptrdiff_t>(turn),
                  done.begin() + static_cast<std::ptrdiff_t>(std::min(done.size(), turn + atOnce(s))));
    const U64 counted = takeAlikeCycles(s, start, length, period, bound, done);
    for (SimVirtualDrive* vd : fit)
        stepSeqBy(vd->seq, counted);
    return start;
}

}  // namespace

// A schedule's start: a cycle still under way takes it; else a new one begins then, with
// the alike cycles before the next other act counted at once.
void checkScheduleAct(SimController& c, U64 t, U64 until, const SimOwnWork&)
{
    SimSchedule& s = c.features.consistencyCheck;
    const U64 period = periodMs(s.unit, s.interval);
    U64 start = 0;
    if (!passedStart(s.nextExec, period, t, start) || (s.cycleKept && s.state == QK8_CC_SCHEDULE_STATE_ACTIVE))
        return;
    // Once its lists are kept and their clears counted from its first cycle, a cycle
    // changes nothing another place reads.
    if (period && s.cycleKept && s.clearedAt)
        start = wholeCycles(c, start, period, until);
    startScheduledChecks(c, start);
}

void scheduledCheckAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    advanceScheduledChecks(c, t);
}

}  // namespace own
