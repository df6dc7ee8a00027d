// Running operations and learn cycles of a simulated controller, measured on the wall
// clock so that every run over one state file sees them at the same point.
#include "platform/sim/model/Activity.h"

#include <algorithm>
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

// Whether the pack starts learns on their own: it has a schedule, and its automatic
// learn is not disabled.
bool learnScheduled(const SimEnergyPack& p)
{
    return p.type && p.scheduleLearn && p.autoLearnMode != QK8_AUTO_LEARN_MODE_DISABLED;
}

// A learn whose time is up is over, and the next one due a period after it.
void endLearn(SimEnergyPack& p, U64 nowMs)
{
    if (!p.learnStartedMs || simLearnActive(p, nowMs))
        return;
    p.lastLearnMs = p.learnStartedMs + static_cast<U64>(p.learnSeconds) * 1000;
    p.learnStartedMs = 0;
    // The learn the firmware asked for has been made.
    p.status.erase(std::remove(p.status.begin(), p.status.end(), "learnCycleRequested"), p.status.end());
    const U64 period = periodMs(p.learnUnit, p.learnEvery);
    if (learnScheduled(p) && period)
        p.nextLearnMs = p.lastLearnMs + period;
}

// A calendar time (not one counted from boot) that `nowMs` has reached.
bool calendarPassed(U64 at, U64 nowMs)
{
    return at > kLastBootClockMs && at <= nowMs;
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
    s.cycleKept = true;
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
    simAdvanceScheduledChecks(c, startMs);
}

bool continuous(const SimSchedule& s)
{
    return s.unit == QK8_EXEC_FREQ_UNIT_NONE && s.interval == 0;
}

// How long a patrol read cycle over `drives` takes: a minute for each `maxCount` of them.
U64 patrolCycleSecs(const SimSchedule& s, size_t drives)
{
    return (drives + atOnce(s) - 1) / atOnce(s) * kPatrolReadSeconds;
}

// A continuous patrol read waits to begin its first cycle while it is not stopped nor in
// a cycle, and has a drive to read.
bool continuousWaits(const SimController& c)
{
    const SimSchedule& s = c.features.patrolRead;
    const bool waits =
        s.state != QK8_PR_STATE_STOPPED && s.state != QK8_PR_STATE_ACTIVE && s.state != QK8_PR_STATE_SUSPENDED;
    return s.enabled && continuous(s) && waits && !simPatrolDrives(c).empty();
}

// A continuous patrol read that waits begins its first cycle at its next start once that
// has passed, else at once.
void startContinuousPatrol(SimController& c, U64 nowMs)
{
    SimSchedule& s = c.features.patrolRead;
    if (!continuousWaits(c))
        return;
    U64 startMs = nowMs;
    if (s.nextExec > kLastBootClockMs) {
        if (!calendarPassed(s.nextExec, nowMs))
            return;
        startMs = s.nextExec;
        s.nextExec = 0;  // cycles follow one another from now on
    }
    simBeginPatrolCycle(c, startMs);
}

// Moves a started patrol read cycle on to `nowMs`; true once it is over, with `endSecs`
// when it ended.
bool advancePatrolCycle(SimController& c, U64 nowMs, U64& endSecs)
{
    SimSchedule& s = c.features.patrolRead;
    const bool suspended = s.state == QK8_PR_STATE_SUSPENDED;
    if (!s.startedAt || (s.state != QK8_PR_STATE_ACTIVE && !suspended))
        return false;
    const U64 now = nowMs / 1000;
    const U64 ran = s.ranSecs + (!suspended && now > s.startedAt ? now - s.startedAt : 0);
    const U64 batch = ran / kPatrolReadSeconds;
    const U64 first = batch * atOnce(s);
    // A drive no longer an online member before its read is over is not read. A cycle
    // that names no drives of its own reads the members there are.
    const std::vector<U16> members = simPatrolDrives(c);
    if (s.cycle.empty())
        s.cycle = members;
    const size_t listed = s.cycle.size();
    for (size_t i = static_cast<size_t>(std::min<U64>(first, s.cycle.size())); i < s.cycle.size();)
        if (std::find(members.begin(), members.end(), s.cycle[i]) == members.end())
            s.cycle.erase(s.cycle.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    const std::vector<U16>& drives = s.cycle;
    const bool over = first >= drives.size();
    // The reads of the batch under way; every other drive's read is over.
    for (SimDrive& d : c.drives) {
        const auto at = std::find(drives.begin(), drives.end(), d.id);
        const U64 index = static_cast<U64>(at - drives.begin());
        const bool other = d.activity.op.running() && d.activity.op.kind != QK8_PD_AU_OPERATION_PR;
        if (at == drives.end() || over || index < first || index >= first + atOnce(s) || other) {
            // A drive busy with another operation is passed over in its turn.
            if (d.activity.op.kind == QK8_PD_AU_OPERATION_PR)
                d.activity.op = SimDriveOp{};
            continue;
        }
        const U64 inBatchMs = (ran - batch * kPatrolReadSeconds) * 1000;
        SimDriveOp op;
        op.kind = QK8_PD_AU_OPERATION_PR;
        op.totalMs = kPatrolReadSeconds * 1000;
        op.startedMs = nowMs - inBatchMs;
        op.runningMs = suspended ? 0 : op.startedMs;
        op.doneMs = suspended ? inBatchMs : 0;
        d.activity.op = op;
    }
    if (!over) {
        s.done = static_cast<U16>(first);
        return false;
    }
    // A cycle that lost its last drives to be read now ends now; else when its time ran out.
    const U64 length = patrolCycleSecs(s, drives.size());
    const U64 left = length > s.ranSecs ? length - s.ranSecs : 0;
    endSecs = suspended || drives.size() < listed ? now : std::min(now, s.startedAt + left);
    // Every drive read: the cycle is done and counted, and the schedule waits for its next.
    s.state = QK8_PR_STATE_READY;
    ++s.iterations;
    s.done = 0;
    s.startedAt = 0;
    s.ranSecs = 0;  // `cycle` stays: the drives the cycle read
    return true;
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

void simStartDescribedOperations(SimController& c)
{
    const SimControllerClock clock(c);
    const U64 nowMs = simWorkMs();
    // A patrol read's read stands with the cycle it belongs to.
    for (SimDrive& d : c.drives)
        if (d.activity.op.running() && d.activity.op.kind != QK8_PD_AU_OPERATION_PR)
            simTakeOnFixed(d.activity.op, nowMs);
    for (SimVirtualDrive& vd : c.virtualDrives)
        for (SimOperation& o : vd.operations)
            if (!o.startedAt && !o.still && !o.suspended)
                simTakeOnDescribed(o, nowMs / 1000);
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
        if (d.state == SimPdState::Onln && c.arrayOf(d.id))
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
    s.ranSecs = 0;
    s.cycle = simPatrolDrives(c);
}

void simAdvancePatrol(SimController& c, U64 nowMs)
{
    startContinuousPatrol(c, nowMs);
    U64 endSecs = 0;
    if (!advancePatrolCycle(c, nowMs, endSecs))
        return;
    SimSchedule& s = c.features.patrolRead;
    const size_t drives = simPatrolDrives(c).size();
    if (!s.enabled || !continuous(s) || !drives)
        return;
    // Continuous: the next cycle begins as the one before ends. The drives stay as they
    // are until a request changes them, so the cycles since take the same time each:
    // those wholly past are counted and the one under way begins where they end.
    const U64 length = patrolCycleSecs(s, drives);
    const U64 whole = (nowMs / 1000 - endSecs) / length;
    s.iterations = static_cast<U32>(std::min<U64>(s.iterations + whole, 0xFFFFFFFF));
    simBeginPatrolCycle(c, (endSecs + whole * length) * 1000);
    advancePatrolCycle(c, nowMs, endSecs);
}

void simAdvanceScheduledChecks(SimController& c, U64 nowMs)
{
    SimSchedule& s = c.features.consistencyCheck;
    if (!s.cycleKept || s.state != QK8_CC_SCHEDULE_STATE_ACTIVE)
        return;
    const U64 now = nowMs / 1000;
    const size_t places = atOnce(s);
    // Those checked stay in front; one whose check has run through joins them, one whose
    // check is gone leaves the cycle. The running ones by when they end (never, for one
    // suspended).
    const size_t before = std::min<size_t>(s.done, s.cycle.size());
    std::vector<U16> checked(s.cycle.begin(), s.cycle.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::pair<U64, U16>> running;
    auto take = [&](U16 id) {
        const SimVirtualDrive* vd = c.virtualDrive(id);
        if (!vd)
            return;
        const auto check = std::find_if(vd->operations.begin(), vd->operations.end(),
                                        [](const SimOperation& o) { return o.kind == QK8_LD_OPERATION_CC; });
        if (check != vd->operations.end())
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

void simAdvance(SimController& c, U64 nowMs, std::vector<SimOwnStateChange>* changes)
{
    simStartSchedules(c, nowMs);
    simAdvancePatrol(c, nowMs);
    for (SimDrive& d : c.drives) {
        const SimDriveOp& op = d.activity.op;
        if (!op.running() || op.fixed)
            continue;
        const U64 elapsed = simOpElapsedMs(op, nowMs);
        if (elapsed < op.totalMs)
            continue;
        const U64 endedMs = nowMs - std::min(nowMs, elapsed - op.totalMs);
        std::vector<SimPdState> before;
        for (const SimDrive& x : c.drives)
            before.push_back(x.state);
        finish(c, d);
        for (size_t i = 0; changes && i < c.drives.size(); ++i)
            if (c.drives[i].state != before[i])
                changes->push_back({c.drives[i].id, before[i], c.drives[i].state, endedMs});
    }
    if (changes)
        std::stable_sort(changes->begin(), changes->end(),
                         [](const SimOwnStateChange& a, const SimOwnStateChange& b) { return a.atMs < b.atMs; });
    endLearn(c.energyPack, nowMs);
    SimDpm& dpm = c.features.dpm;
    if (dpm.state == QK8_DPM_STATE_ACTIVE && dpm.endsMs && nowMs >= dpm.endsMs) {
        // The whole list has had its time: every drive not failed is done.
        for (SimDpmDrive& x : dpm.drives)
            if (x.phase == kSimDpmOngoing || x.phase == kSimDpmPending)
                x.phase = kSimDpmCompleted;
        dpm.state = QK8_DPM_STATE_STOPPED;
        dpm.endsMs = 0;
    }
    simFollowMembers(c);
    simAdvanceScheduledChecks(c, nowMs);  // after the checks the members ended have left
}

bool simRunsOnItsOwn(const SimController& c, U64 nowMs)
{
    const U64 mark = c.workMarkMs;
    if (nowMs <= mark)
        return false;  // nothing moves while the clock is behind what was kept
    for (const SimDrive& d : c.drives) {
        const SimDriveOp& op = d.activity.op;
        if (op.running() && !op.fixed && op.runningMs && simOpElapsedMs(op, mark) < op.totalMs)
            return true;
    }
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (const SimOperation& o : vd.operations)
            if (o.startedAt && !o.still && !o.suspended && simOperationProgress(o, mark / 1000) < 0xFFFF)
                return true;
    const SimFeatures& f = c.features;
    // A continuous patrol read waiting for a calendar start is due as any schedule is.
    const auto due = [&](const SimSchedule& s) { return s.enabled && calendarPassed(s.nextExec, nowMs); };
    if ((f.patrolRead.state == QK8_PR_STATE_ACTIVE && f.patrolRead.startedAt) || due(f.patrolRead) ||
        due(f.consistencyCheck) || simBeginsNow(c))
        return true;
    const SimEnergyPack& p = c.energyPack;
    if ((p.learnStartedMs && simLearnActive(p, mark)) || (learnScheduled(p) && calendarPassed(p.nextLearnMs, nowMs)))
        return true;
    return f.dpm.state == QK8_DPM_STATE_ACTIVE && f.dpm.endsMs;
}

bool simBeginsNow(const SimController& c)
{
    return continuousWaits(c) && c.features.patrolRead.nextExec <= kLastBootClockMs;
}

bool simLearnActive(const SimEnergyPack& p, U64 nowMs)
{
    return p.learnStartedMs && nowMs < p.learnStartedMs + static_cast<U64>(p.learnSeconds) * 1000;
}

void simStartSchedules(SimController& c, U64 nowMs)
{
    U64 start = 0;
    SimSchedule& pr = c.features.patrolRead;
    // A continuous patrol read starts its cycles as it moves on.
    if (pr.enabled && !continuous(pr) && passedStart(pr.nextExec, periodMs(pr.unit, pr.interval), nowMs, start)) {
        // A cycle still under way at the start takes it; else a new one begins then.
        simAdvancePatrol(c, start);
        if (pr.state != QK8_PR_STATE_ACTIVE && pr.state != QK8_PR_STATE_SUSPENDED)
            simBeginPatrolCycle(c, start);
    }
    SimSchedule& cc = c.features.consistencyCheck;
    if (cc.enabled && passedStart(cc.nextExec, periodMs(cc.unit, cc.interval), nowMs, start)) {
        simAdvanceScheduledChecks(c, start);
        if (cc.state != QK8_CC_SCHEDULE_STATE_ACTIVE)
            startScheduledChecks(c, start);
    }
    SimEnergyPack& p = c.energyPack;
    endLearn(p, nowMs);
    if (learnScheduled(p) && !p.learnStartedMs &&
        passedStart(p.nextLearnMs, periodMs(p.learnUnit, p.learnEvery), nowMs, start)) {
        p.learnStartedMs = start;
        endLearn(p, nowMs);
    }
}
