// Running operations and learn cycles of a simulated controller, measured on the wall
// clock so that every run over one state file sees them at the same point.
#include "platform/sim/model/Activity.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/sim/model/JsonIo.h"

#include "wire/qk8/DriveAu.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/PerfMonitor.h"
#include "wire/qk8/Schedule.h"

namespace {

U64 (*gNow)() = nullptr;
// The controller whose request is being served, while it is.
thread_local const SimController* tController = nullptr;
constexpr U64 kLastBootClockMs = 946079999999;  // up to it a clock counts from boot
constexpr U64 kPatrolReadSeconds = 60;          // one drive's read in a patrol read cycle

U64 systemMs()
{
    using namespace std::chrono;
    return static_cast<U64>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The fixed host time a test gives; false when none is given. A value that is no
// number is said once and the system's clock used.
bool testHostMs(U64& out)
{
    const char* given = getenv("ZYLCLI2_SIM_NOW");
    if (!given || !*given)
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = strtoull(given, &end, 10);
    if (*given >= '0' && *given <= '9' && *end == 0 && errno == 0) {
        out = v;
        return true;
    }
    static bool said = false;
    if (!said) {
        said = true;
        fprintf(stderr, "ZYLCLI2_SIM_NOW '%s' is no number of milliseconds; the host's clock is used\n",
                simQuote(given).c_str());
    }
    return false;
}

U64 hoursOf(U8 unit)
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

// The target of a copy takes its source's row in the array, and the source is free;
// a target that cannot take it is free again.
void finishCopyback(SimController& c, SimDrive& source)
{
    SimDrive* target = c.drive(source.activity.op.partner);
    if (!target || target->state != SimPdState::Cpybck)
        return;
    target->state = SimPdState::UGood;
    for (SimArray& a : c.arrays) {
        auto row = std::find(a.drives.begin(), a.drives.end(), source.id);
        if (row == a.drives.end() || !c.present(*target))
            continue;
        *row = target->id;
        simStepSeq(a.seq);
        target->state = SimPdState::Onln;
        source.state = SimPdState::UGood;
    }
    simStepSeq(target->seq);
}

void finishReconfigure(SimDrive& d)
{
    U64 bytes = d.sizeBlocks * d.blockSize;
    d.activity.nvmeFormat = d.activity.op.format;
    d.activity.nvmeMetadata = d.activity.op.metadata;
    bool big = d.activity.nvmeFormat & (QK8_NVME_CONFIG_OPTION_4K_NO_PROT | QK8_NVME_CONFIG_OPTION_4K_PROT8);
    d.blockSize = big ? 4096 : 512;
    d.sizeBlocks = bytes / d.blockSize;
}

void finish(SimController& c, SimDrive& d)
{
    switch (d.activity.op.kind) {
    case QK8_PD_AU_OPERATION_REBUILD:
        // Into an array that lost its data meanwhile nothing was rebuilt.
        if (d.state == SimPdState::Rbld) {
            const SimArray* a = c.arrayOf(d.id);
            d.state = a && simArrayLost(c, *a) ? SimPdState::Offln : SimPdState::Onln;
        }
        break;
    case QK8_PD_AU_OPERATION_COPYBACK:
        finishCopyback(c, d);
        break;
    case QK8_PD_AU_OPERATION_NVME_RECONFIGURE:
        finishReconfigure(d);
        break;
    case QK8_PD_AU_OPERATION_RESTORATION:
        if (d.state == SimPdState::UBad)
            d.state = SimPdState::UGood;
        break;
    default:
        break;
    }
    d.activity.op = SimDriveOp{};
    simStepSeq(d.seq);
}

U64 periodMs(U8 unit, U16 count)
{
    return hoursOf(unit) * count * 3600 * 1000;
}

constexpr U64 kNever = ~0ull;

// A calendar time (not one counted from boot) that `nowMs` has reached.
bool calendarPassed(U64 at, U64 nowMs)
{
    return at > kLastBootClockMs && at <= nowMs;
}

bool calendar(U64 at)
{
    return at > kLastBootClockMs;
}

// The start a schedule's next start stands for at `nowMs`: the latest of the starts
// passed, with `next` moved on to the first still ahead (0: none, without a period).
// False while its next start is ahead, or counts from boot.
bool passedStart(U64& next, U64 periodMs, U64 nowMs, U64& start)
{
    if (!calendarPassed(next, nowMs))
        return false;
    start = periodMs ? next + (nowMs - next) / periodMs * periodMs : next;
    next = periodMs ? start + periodMs : 0;
    return true;
}

U64 atOnce(const SimSchedule& s)
{
    return std::max<U16>(s.maxCount, 1);
}

// When a drive's operation ends, for one that runs on (kNever: it stands).
U64 opEndMs(const SimDriveOp& op)
{
    if (!op.running() || op.fixed || !op.runningMs)
        return kNever;
    return op.runningMs + (op.totalMs > op.doneMs ? op.totalMs - op.doneMs : 0);
}

bool patrolRead(const SimDrive& d)
{
    return d.activity.op.kind == QK8_PD_AU_OPERATION_PR;
}

// The objects a schedule has done since its last clear.
void noteDone(SimSchedule& s, U16 id)
{
    if (std::find(s.sinceClear.begin(), s.sinceClear.end(), id) == s.sinceClear.end())
        s.sinceClear.push_back(id);
}

// A schedule's own lists begin with its first cycle, and their clear period with them.
void keepLists(SimSchedule& s, U64 startSecs)
{
    if (!s.cycleKept) {
        s.sinceClear.clear();
        s.beforeClear.clear();
    }
    s.cycleKept = true;
    if (!s.clearedAt)
        s.clearedAt = startSecs;
}

// ---- The scheduled consistency check ----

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

// ---- Patrol read ----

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

// ---- Schedules, learn, drive monitoring, clears ----

U64 scheduleNext(const SimSchedule& s, U64 cursor)
{
    return s.enabled && calendar(s.nextExec) ? std::max(s.nextExec, cursor) : kNever;
}

U64 patrolScheduleNext(const SimController& c, U64 cursor)
{
    const SimSchedule& s = c.features.patrolRead;
    return continuous(s) ? kNever : scheduleNext(s, cursor);
}

// A schedule's start: a cycle still under way at the start takes it; else a new one
// begins then.
void patrolScheduleAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    SimSchedule& s = c.features.patrolRead;
    U64 start = 0;
    if (!passedStart(s.nextExec, periodMs(s.unit, s.interval), t, start) || inCycle(s))
        return;
    simBeginPatrolCycle(c, start);
}

U64 checkScheduleNext(const SimController& c, U64 cursor)
{
    return scheduleNext(c.features.consistencyCheck, cursor);
}

void checkScheduleAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    SimSchedule& s = c.features.consistencyCheck;
    U64 start = 0;
    if (!passedStart(s.nextExec, periodMs(s.unit, s.interval), t, start) ||
        (s.cycleKept && s.state == QK8_CC_SCHEDULE_STATE_ACTIVE))
        return;
    startScheduledChecks(c, start);
}

void scheduledCheckAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    advanceScheduledChecks(c, t);
}

U64 learnEndMs(const SimEnergyPack& p)
{
    return p.learnStartedMs + static_cast<U64>(p.learnSeconds) * 1000;
}

// Whether the pack starts learns on its own: it has a schedule, and its automatic learn
// is not disabled.
bool learnsOnItsOwn(const SimEnergyPack& p)
{
    return p.type && p.scheduleLearn && p.autoLearnMode != QK8_AUTO_LEARN_MODE_DISABLED;
}

bool learnScheduled(const SimEnergyPack& p)
{
    return learnsOnItsOwn(p) && calendar(p.nextLearnMs);
}

U64 learnNext(const SimController& c, U64 cursor)
{
    const SimEnergyPack& p = c.energyPack;
    if (p.learnStartedMs)
        return std::max(learnEndMs(p), cursor);
    return learnScheduled(p) ? std::max(p.nextLearnMs, cursor) : kNever;
}

// A learn whose time is up is over, and the next one due a period after it; a learn the
// schedule names begins at its time.
void learnAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    SimEnergyPack& p = c.energyPack;
    const U64 period = periodMs(p.learnUnit, p.learnEvery);
    if (p.learnStartedMs) {
        if (t < learnEndMs(p))
            return;
        p.lastLearnMs = learnEndMs(p);
        p.learnStartedMs = 0;
        // The learn the firmware asked for has been made.
        p.status.erase(std::remove(p.status.begin(), p.status.end(), "learnCycleRequested"), p.status.end());
        if (learnsOnItsOwn(p) && period)
            p.nextLearnMs = p.lastLearnMs + period;
        return;
    }
    U64 start = 0;
    if (learnScheduled(p) && passedStart(p.nextLearnMs, period, t, start))
        p.learnStartedMs = start;
}

U64 dpmNext(const SimController& c, U64 cursor)
{
    const SimDpm& dpm = c.features.dpm;
    return dpm.state == QK8_DPM_STATE_ACTIVE && dpm.endsMs ? std::max(dpm.endsMs, cursor) : kNever;
}

// The whole list has had its time: every drive not failed is done.
void dpmAct(SimController& c, U64, U64, const SimOwnWork&)
{
    SimDpm& dpm = c.features.dpm;
    for (SimDpmDrive& x : dpm.drives)
        if (x.phase == kSimDpmOngoing || x.phase == kSimDpmPending)
            x.phase = kSimDpmCompleted;
    dpm.state = QK8_DPM_STATE_STOPPED;
    dpm.endsMs = 0;
}

U64 clearPeriodMs(const SimSchedule& s)
{
    return periodMs(s.clearUnit, s.clearInterval);
}

U64 clearNext(const SimSchedule& s, U64 cursor)
{
    const U64 period = clearPeriodMs(s);
    return s.cycleKept && s.clearedAt && period ? std::max(s.clearedAt * 1000 + period, cursor) : kNever;
}

// At each clear what was done since the last one becomes what was done before it.
void clearAct(SimSchedule& s, U64 t)
{
    const U64 period = clearPeriodMs(s);
    if (!period || t < s.clearedAt * 1000 + period)
        return;
    s.beforeClear = std::move(s.sinceClear);
    s.sinceClear.clear();
    s.clearedAt += (t - s.clearedAt * 1000) / period * period / 1000;
}

U64 patrolClearNext(const SimController& c, U64 cursor)
{
    return clearNext(c.features.patrolRead, cursor);
}

void patrolClearAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    clearAct(c.features.patrolRead, t);
}

U64 checkClearNext(const SimController& c, U64 cursor)
{
    return clearNext(c.features.consistencyCheck, cursor);
}

void checkClearAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    clearAct(c.features.consistencyCheck, t);
}

// ---- Drive operations ----

U64 driveOpsNext(const SimController& c, U64 cursor)
{
    U64 next = kNever;
    for (const SimDrive& d : c.drives)
        if (!patrolRead(d))
            if (const U64 end = opEndMs(d.activity.op); end != kNever)
                next = std::min(next, std::max(end, cursor));
    return next;
}

// The operations whose time is up end, with what their end changes (a rebuilt drive
// online, a copy's target in its source's place, a new namespace format).
void driveOpsAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    for (SimDrive& d : c.drives)
        if (!patrolRead(d) && opEndMs(d.activity.op) <= t)
            finish(c, d);
}

// The virtual drives' operations the firmware settles as they end: an initialisation,
// an erase or an expansion that runs through (a check's end changes nothing by itself).
bool settles(const SimVirtualDrive& vd, const SimOperation& o)
{
    if (!o.startedAt || o.suspended || o.still)
        return false;
    return o.kind == QK8_LD_OPERATION_FGI || o.kind == QK8_LD_OPERATION_ERASE || o.kind == QK8_LD_OPERATION_OCE ||
           (o.kind == QK8_LD_OPERATION_BGI && !vd.consistent);
}

U64 vdOpsNext(const SimController& c, U64 cursor)
{
    U64 next = kNever;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (const SimOperation& o : vd.operations)
            if (settles(vd, o))
                if (const U64 end = simOperationEndsAt(o); end != kNever)
                    next = std::min(next, std::max(end * 1000, cursor));
    return next;
}

void vdOpsAct(SimController& c, U64 t, U64, const SimOwnWork& work)
{
    work.settle(c, t / 1000);
}

// One behaviour of the controller's own: when it next acts (at `cursor` at the earliest:
// the time the model holds; kNever: not until something else changes it), and the act,
// which is told the time the next other act comes at (or the advance's end). One the
// firmware's bookkeeping does acts only where there is one.
struct OwnPlace {
    U64 (*next)(const SimController&, U64 cursor);
    void (*act)(SimController&, U64 t, U64 until, const SimOwnWork&);
    bool bookkeeping = false;
};

// In the order they act at one time: what ends first, then what begins.
const OwnPlace kPlaces[] = {
    {driveOpsNext, driveOpsAct},
    {patrolNext, patrolAct},
    {scheduledCheckNext, scheduledCheckAct},
    {learnNext, learnAct},
    {dpmNext, dpmAct},
    {patrolClearNext, patrolClearAct},
    {checkClearNext, checkClearAct},
    {patrolScheduleNext, patrolScheduleAct},
    {checkScheduleNext, checkScheduleAct},
    {vdOpsNext, vdOpsAct, true},
};

// Whether what the controller shows moves on with time at `nowMs` by itself.
bool moving(const SimController& c, U64 nowMs)
{
    for (const SimDrive& d : c.drives)
        if (const U64 end = opEndMs(d.activity.op); end != kNever && end > nowMs)
            return true;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (const SimOperation& o : vd.operations)
            if (o.startedAt && !o.still && !o.suspended && simOperationProgress(o, nowMs / 1000) < 0xFFFF)
                return true;
    return simLearnActive(c.energyPack, nowMs);
}

}  // namespace

U64 simHostMs()
{
    if (gNow)
        return gNow();
    U64 fixed = 0;
    return testHostMs(fixed) ? fixed : systemMs();
}

void simSetWallClockForTest(U64 (*now)())
{
    gNow = now;
}

U64 simControllerMs(const SimController& c)
{
    const U64 host = simHostMs();
    if (host >= c.clockAtMs)
        return c.clockMs + (host - c.clockAtMs);
    const U64 back = c.clockAtMs - host;  // a host clock set back: the controller's goes back with it
    return c.clockMs > back ? c.clockMs - back : 0;
}

void simSetControllerMs(SimController& c, U64 ms)
{
    c.clockMs = ms;
    c.clockAtMs = simHostMs();
}

U64 simWallMs()
{
    // A controller that keeps calendar time stamps with its own clock; one that counts
    // from boot has no date to give, and the host's serves.
    if (tController) {
        const U64 own = simControllerMs(*tController);
        if (own > kLastBootClockMs)
            return own;
    }
    return simHostMs();
}

U64 simWorkMs()
{
    const U64 now = simWallMs();
    return tController ? std::max(now, tController->workMarkMs) : now;
}

U64 simWorkNow()
{
    return simWorkMs() / 1000;
}

void simMarkWork(SimController& c)
{
    const SimControllerClock clock(c);
    c.workMarkMs = std::min(simWorkMs(), kSimLatestMs);
}

SimControllerClock::SimControllerClock(const SimController& c) : before_(tController)
{
    tController = &c;
}

SimControllerClock::~SimControllerClock()
{
    tController = before_;
}

U64 simOpElapsedMs(const SimDriveOp& op, U64 nowMs)
{
    U64 running = op.runningMs && nowMs > op.runningMs ? nowMs - op.runningMs : 0;
    return op.doneMs + running;
}

U16 simOpProgress(const SimDriveOp& op, U64 nowMs)
{
    if (!op.totalMs)
        return 0;
    U64 e = std::min(simOpElapsedMs(op, nowMs), op.totalMs);
    return static_cast<U16>(e * 65535 / op.totalMs);
}

U32 simOpSeconds(U8 kind)
{
    switch (kind) {
    case QK8_PD_AU_OPERATION_REBUILD:
    case QK8_PD_AU_OPERATION_COPYBACK:
        return 120;
    case QK8_PD_AU_OPERATION_CLEAR:
    case QK8_PD_AU_OPERATION_ERASE:
        return 60;
    case QK8_PD_AU_OPERATION_SANITIZE:
        return 90;
    case QK8_PD_AU_OPERATION_RESTORATION:
        return 30;
    case QK8_PD_AU_OPERATION_PR:
        return static_cast<U32>(kPatrolReadSeconds);
    default:
        return 20;  // an NVMe reconfiguration
    }
}

void simTakeOnFixed(SimDriveOp& op, U64 nowMs)
{
    // One described as completed stays so, as the firmware reports it.
    if (!op.fixed || op.still || !op.units.empty() || op.at.progress >= 0xFFFF)
        return;
    const U64 p = op.at.progress;
    const U64 elapsedMs = static_cast<U64>(op.at.elapsedSecs) * 1000;
    const bool told = p && p < 0xFFFF && elapsedMs;
    op.totalMs = told ? elapsedMs * 65535 / p : static_cast<U64>(simOpSeconds(op.kind)) * 1000;
    op.doneMs = told ? elapsedMs : op.totalMs * p / 65535;
    op.runningMs = op.at.suspended ? 0 : nowMs;
    op.startedMs = nowMs - std::min(nowMs, op.doneMs);
    op.status = op.at.status;
    op.fixed = false;
    op.at = SimFixedProgress{};
}

namespace {

// A patrol read cycle a description gives under way runs on from now, as a requested one
// does: the first `done` members not being read are done, the reads described run on at
// their rate, and the other members wait their turn.
void takeOnPatrolCycle(SimController& c, U64 nowMs)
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

}  // namespace

void simStartDescribedOperations(SimController& c, U64 originMs)
{
    const SimControllerClock clock(c);
    const U64 nowMs = originMs ? originMs : simWorkMs();
    c.describedMs = nowMs;
    // A patrol read's read stands with the cycle it belongs to.
    for (SimDrive& d : c.drives)
        if (d.activity.op.running() && d.activity.op.kind != QK8_PD_AU_OPERATION_PR)
            simTakeOnFixed(d.activity.op, nowMs);
    for (SimVirtualDrive& vd : c.virtualDrives)
        for (SimOperation& o : vd.operations)
            if (!o.startedAt && !o.still && !o.suspended)
                simTakeOnDescribed(o, nowMs / 1000);
    takeOnPatrolCycle(c, nowMs);
    // A description's history begins now; a state's where it was worked out to.
    if (!c.settledMs)
        c.settledMs = c.workMarkMs ? c.workMarkMs : nowMs;
}

void simTakeOnDescribed(SimOperation& o, U64 now)
{
    o.startedAt = now;
    if (!o.totalSecs && o.status == 3 && o.progress && o.progress < 0xFFFF && o.elapsedSecs)
        o.totalSecs = static_cast<U32>(std::min<U64>(static_cast<U64>(o.elapsedSecs) * 65535 / o.progress, 0xFFFFFFFF));
}

void simStartOp(SimDrive& d, U8 kind, U32 seconds, U64 nowMs)
{
    SimDriveOp op;
    op.kind = kind;
    op.startedMs = nowMs;
    op.runningMs = nowMs;
    op.totalMs = static_cast<U64>(seconds) * 1000;
    d.activity.op = op;
}

void simEndOp(SimController& c, SimDrive& d)
{
    SimDrive* target = d.activity.op.kind == QK8_PD_AU_OPERATION_COPYBACK ? c.drive(d.activity.op.partner) : nullptr;
    if (target && target->state == SimPdState::Cpybck) {
        target->state = SimPdState::UGood;
        simStepSeq(target->seq);
    }
    d.activity.op = SimDriveOp{};
}

const SimDrive* simCopySource(const SimController& c, const SimDrive& target)
{
    if (target.state != SimPdState::Cpybck)
        return nullptr;
    for (const SimDrive& d : c.drives)
        if (d.activity.op.kind == QK8_PD_AU_OPERATION_COPYBACK && d.activity.op.partner == target.id)
            return &d;
    return nullptr;
}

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

void simAdvance(SimController& c, U64 nowMs, SimOwnWork* work)
{
    static const SimOwnWork kNone;
    const SimOwnWork& w = work ? *work : kNone;
    const U64 mark = c.workMarkMs;
    U64 cursor = c.settledMs;
    std::array<U64, std::size(kPlaces)> next{};
    // The states an act may change, as they were before it: the drives' by their place,
    // the virtual drives' (which an act may delete) by id.
    std::vector<U8> drives;
    std::vector<std::pair<U16, U8>> vds;
    for (;;) {
        for (size_t i = 0; i < next.size(); ++i)
            next[i] = kPlaces[i].bookkeeping && !w.settle ? kNever : kPlaces[i].next(c, cursor);
        const U64 t = *std::min_element(next.begin(), next.end());
        if (t == kNever || t > nowMs)
            break;
        // Each place due at `t` acts in turn, the model as the acts before it left it.
        for (size_t i = 0; i < next.size(); ++i) {
            if (next[i] != t)
                continue;
            if (w.changed) {
                drives.clear();
                vds.clear();
                for (const SimDrive& d : c.drives)
                    drives.push_back(static_cast<U8>(d.state));
                for (const SimVirtualDrive& vd : c.virtualDrives)
                    vds.emplace_back(vd.targetId, vd.state);
            }
            U64 until = nowMs;
            for (size_t k = 0; k < next.size(); ++k)
                if (k != i)
                    until = std::min(until, next[k]);
            kPlaces[i].act(c, t, until, w);
            simFollowMembers(c);
            if (work && t > mark)
                work->seen = true;
            if (!w.changed)
                continue;
            for (size_t k = 0; k < c.drives.size() && k < drives.size(); ++k)
                if (static_cast<U8>(c.drives[k].state) != drives[k])
                    w.changed({false, c.drives[k].id, drives[k], static_cast<U8>(c.drives[k].state), t});
            for (const auto& [id, from] : vds)
                if (const SimVirtualDrive* vd = c.virtualDrive(id); vd && vd->state != from)
                    w.changed({true, id, from, vd->state, t});
        }
        cursor = std::max(cursor, t);
    }
    c.settledMs = std::max(cursor, nowMs);
    if (work && nowMs > mark && moving(c, nowMs))
        work->seen = true;
}

bool simLearnActive(const SimEnergyPack& p, U64 nowMs)
{
    return p.learnStartedMs && nowMs < p.learnStartedMs + static_cast<U64>(p.learnSeconds) * 1000;
}

void simScheduleNextLearn(SimEnergyPack& p, U64 nowMs)
{
    const U64 period = periodMs(p.learnUnit, p.learnEvery);
    if (!period)
        return;
    const bool lastHolds = calendar(p.lastLearnMs) && p.lastLearnMs + period > nowMs;
    p.nextLearnMs = (lastHolds ? p.lastLearnMs : nowMs) + period;
}
