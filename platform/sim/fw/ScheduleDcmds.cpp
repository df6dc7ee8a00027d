// Patrol read and scheduled consistency check of the simulated firmware: schedules
// with their bitmaps, status, start, stop, pause and resume; the controller's
// built-in diagnostics with their results and names; the cache re-key.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/Schedule.h"

namespace {

// The bitmap sizes used when the static information gives no limit, or a limit of 0.
constexpr U32 kDefaultLdBits = 64;
constexpr U32 kDefaultDeviceBits = 256;
constexpr U8 kAllUnits = QK8_EXEC_FREQ_UNIT_HOUR | QK8_EXEC_FREQ_UNIT_DAY | QK8_EXEC_FREQ_UNIT_WEEK;
// One name record: 8 bytes of header and at most 32 of text.
constexpr U32 kDiagNameBytes = 40;
// The longest interval the firmware schedules, which it reports.
constexpr QK8_EXEC_FREQ kMaxFrequency = {0, QK8_EXEC_FREQ_UNIT_WEEK, 52};

// Zero counts as not reported and takes the fallback. The cap keeps the result within 16 bits, the
// width in which a bitmap holds its bit count.
U32 bitsOf(const SimInstance& inst, const char* field, U32 fallback)
{
    U32 v = simStaticInfo(inst, field);
    return v ? std::min<U32>(v, 0xFFFF) : fallback;
}

bool beingRead(const SimDrive& drv)
{
    return drv.activity.op.kind == QK8_PD_AU_OPERATION_PR;
}

// Ends only operations that are patrol reads; a drive busy with another kind of work keeps it.
void endReads(SimController& c)
{
    for (SimDrive& drv : c.drives)
        if (beingRead(drv))
            simEndOp(c, drv);
}

// Separates the two schedules for the handlers they share. An opcode missing from this list is
// served from the consistency check, so a new shared patrol read opcode has to be added here.
// Start, stop, pause and resume do not pass through it.
bool patrol(const SimDcmd& d)
{
    U32 op = d.req.opCode;
    return op == QK8_DCMD_PR_PROP_GET || op == QK8_DCMD_PR_PROP_SET || op == QK8_DCMD_PR_STATUS_GET;
}

// Returns a reference into the model, so what propertiesSet writes through it is the schedule
// itself.
SimSchedule& scheduleOf(SimDcmd& d)
{
    return patrol(d) ? d.ctrl.features.patrolRead : d.ctrl.features.consistencyCheck;
}

QK8_PR_PROPERTIES propertiesOf(const SimController& c, const SimSchedule& s)
{
    QK8_PR_PROPERTIES r{};
    r.ref.ref = c.ref;
    r.opMode = s.enabled ? QK8_PR_SCHEDULE_MODE_ENABLE : QK8_PR_SCHEDULE_MODE_DISABLE;
    r.options = s.options;
    r.maxPD = s.maxCount;
    r.nextExec = s.nextExec;
    // The offered units travel with the chosen unit in both frequencies. They are information for
    // the reader, which is why changesLocked compares only unit and value.
    r.execFreq = {s.supportedUnits, s.unit, s.interval};
    r.clearFreq = {s.supportedUnits, s.clearUnit, s.clearInterval};
    r.maxFreq = kMaxFrequency;
    return r;
}

U32 hoursOf(const QK8_EXEC_FREQ& f)
{
    // Brings intervals in different units to one measure for the limit check: 2 weeks and 14 days
    // both come to 336 hours. Any unit other than week or day, none included, counts as hours.
    const U32 perUnit = f.unit == QK8_EXEC_FREQ_UNIT_WEEK ? 168 : f.unit == QK8_EXEC_FREQ_UNIT_DAY ? 24 : 1;
    return perUnit * f.value;
}

// An interval in one unit the firmware offers (a count of 0 leaves the firmware's own);
// no unit (0, or the unit "none") with a count of 0 stands for no schedule, or for a
// continuous patrol read.
bool validFrequency(const QK8_EXEC_FREQ& f, U8 offered)
{
    if (f.unit == 0 || f.unit == QK8_EXEC_FREQ_UNIT_NONE)
        return f.value == 0;
    // The first test wants a known unit that is offered, the second exactly one bit: hour and day
    // together keep a bit after the subtraction and fail.
    return (f.unit & kAllUnits & offered) != 0 && (f.unit & (f.unit - 1)) == 0;
}

// Fields are locked by name, so the strings here, in modifiableOf and in changesLocked must be
// spelled as the model spells them, or the lock has no effect.
bool locked(const SimSchedule& s, const char* field)
{
    return std::find(s.locked.begin(), s.locked.end(), field) != s.locked.end();
}

// The modifiable copy: every field but the locked ones.
QK8_PR_PROPERTIES modifiableOf(const SimSchedule& s)
{
    QK8_PR_PROPERTIES m{};
    // Starts with every bit behind the header set, meaning modifiable, and then clears what is
    // locked. A field added to the record therefore counts as modifiable until it gets a test of
    // its own below.
    memset(reinterpret_cast<U8*>(&m) + sizeof(QK8_API_HEADER), 0xFF, sizeof m - sizeof(QK8_API_HEADER));
    m.ref.ref = 0;
    if (locked(s, "opMode"))
        m.opMode = 0;
    if (locked(s, "options"))
        m.options = 0;
    if (locked(s, "maxCount"))
        m.maxPD = 0;
    if (locked(s, "nextExec"))
        m.nextExec = 0;
    if (locked(s, "execFreq"))
        m.execFreq = {};
    if (locked(s, "clearFreq"))
        m.clearFreq = {};
    return m;
}

// A set that changes a locked field.
bool changesLocked(const SimController& c, const SimSchedule& s, const QK8_PR_PROPERTIES& p)
{
    // Compared with the values propertiesOf reports, so a client may send a locked field back
    // unchanged and still set the others.
    const QK8_PR_PROPERTIES now = propertiesOf(c, s);
    return (locked(s, "opMode") && p.opMode != now.opMode) || (locked(s, "options") && p.options != now.options) ||
           (locked(s, "maxCount") && p.maxPD != now.maxPD) || (locked(s, "nextExec") && p.nextExec != now.nextExec) ||
           (locked(s, "execFreq") &&
            (p.execFreq.unit != now.execFreq.unit || p.execFreq.value != now.execFreq.value)) ||
           (locked(s, "clearFreq") &&
            (p.clearFreq.unit != now.clearFreq.unit || p.clearFreq.value != now.clearFreq.value));
}

// The two schedules share their layout; the consistency check has no options.
void propertiesGet(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    SimSchedule& s = scheduleOf(d);
    QK8_PR_PROPERTIES v = propertiesOf(c, s);
    if (!patrol(d))
        v.options = 0;
    d.put(2, v);
    std::vector<U32> excluded(s.excluded.begin(), s.excluded.end()), current, last;
    if (s.cycleKept) {
        // The schedule's own lists since its first cycle: what was done since the last
        // clear, and before it.
        current.assign(s.sinceClear.begin(), s.sinceClear.end());
        last.assign(s.beforeClear.begin(), s.beforeClear.end());
    } else if (patrol(d)) {
        // As described: a cycle under way has done the first `done` online members that
        // are not being read now; outside one, the one before did every member.
        const bool cycle = s.state == QK8_PR_STATE_ACTIVE || s.state == QK8_PR_STATE_SUSPENDED;
        // Between cycles the last list takes every drive that belongs to an array; during one it
        // stays empty and the loop below fills the current list.
        for (const SimDrive& drv : c.drives)
            if (!cycle && c.arrayOf(drv.id))
                last.push_back(drv.id);
        for (U16 id : simPatrolDrives(c)) {
            const SimDrive* drv = c.drive(id);
            // The limit counts the drives accepted so far, so one being read is passed over
            // without using up the count: with done at 2 and drives 4, 5 and 6, of which 5 is
            // being read, the list is 4 and 6.
            if (cycle && current.size() < s.done && drv && !beingRead(*drv))
                current.push_back(id);
        }
    } else {
        // The virtual drives all go to one list, the current one while the check is active and the
        // last one otherwise.
        for (const SimVirtualDrive& vd : c.virtualDrives)
            (s.state == QK8_CC_SCHEDULE_STATE_ACTIVE ? current : last).push_back(vd.targetId);
    }
    // Bits of buffers 4 and 5 stand for drives in a patrol read but for virtual drives in a
    // consistency check. The exclusions in buffer 3 are virtual drives for both, so that bitmap
    // takes its size from the logical drive limit either way.
    const U32 doneBits = patrol(d) ? bitsOf(d.inst, "maxPersistentId", kDefaultDeviceBits)
                                   : bitsOf(d.inst, "supportedFWConfig.maxLDs", kDefaultLdBits);
    d.putBitmap(3, bitsOf(d.inst, "supportedFWConfig.maxLDs", kDefaultLdBits), excluded);
    d.putBitmap(4, doneBits, current);
    d.putBitmap(5, doneBits, last);
    QK8_PR_PROPERTIES mask{};
    memset(reinterpret_cast<U8*>(&mask) + sizeof(QK8_API_HEADER), 0xFF, sizeof mask - sizeof(QK8_API_HEADER));
    d.put(6, mask);
    QK8_PR_PROPERTIES modifiable = modifiableOf(s);
    d.put(7, modifiable);
    // The defaults are whatever a freshly constructed SimSchedule holds, passed through the same
    // conversion as the live values. The reference is cleared afterwards because it belongs to the
    // live record only.
    SimSchedule def;
    QK8_PR_PROPERTIES dv = propertiesOf(c, def);
    dv.ref.ref = 0;
    d.put(8, dv);
}

void propertiesSet(SimDcmd& d)
{
    QK8_PR_PROPERTIES p;
    if (!simSentRecord(d, 2, p))
        return;
    U32 length = 0;
    const U8* map = d.sentBuffer(3, length);
    if (!map || length < sizeof(QK8_BITMAP)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // The bitmap opens with its 16-bit bit count; the length test above makes sure those two bytes
    // were sent.
    U16 bits;
    memcpy(&bits, map, 2);
    SimSchedule& s = scheduleOf(d);
    // Everything is judged before the first field changes, so a refused set leaves the schedule as
    // it was. The longest interval is 52 weeks, or 8736 hours: 53 weeks come to 8904 and are
    // refused.
    if (p.opMode > QK8_PR_SCHEDULE_MODE_ENABLE || qk8BitmapBytes(bits) > std::max<U32>(length, 8) ||
        !validFrequency(p.execFreq, s.supportedUnits) || hoursOf(p.execFreq) > hoursOf(kMaxFrequency) ||
        !validFrequency(p.clearFreq, s.supportedUnits) || (patrol(d) && (p.options & ~QK8_PR_OPTIONS_INCLUDE_SSD)) ||
        changesLocked(d.ctrl, s, p)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    s.enabled = p.opMode == QK8_PR_SCHEDULE_MODE_ENABLE;
    if (patrol(d))
        s.options = p.options;
    s.maxCount = p.maxPD;
    s.unit = p.execFreq.unit;
    s.interval = p.execFreq.value;
    s.clearUnit = p.clearFreq.unit;
    s.clearInterval = p.clearFreq.value;
    s.nextExec = p.nextExec;
    // The sent bitmap replaces the old exclusions as a whole. Going through the existing virtual
    // drives drops bits that name none, and the test against the bit count comes first so that no
    // bit past the bitmap is looked up.
    s.excluded.clear();
    for (const SimVirtualDrive& vd : d.ctrl.virtualDrives)
        if (vd.targetId < bits && qk8BitmapTest(reinterpret_cast<const QK8_BITMAP*>(map), vd.targetId))
            s.excluded.push_back(vd.targetId);
    simChanged(d);
}

void status(SimDcmd& d)
{
    SimSchedule& s = scheduleOf(d);
    QK8_PR_STATUS r{};
    r.ref.ref = d.ctrl.ref;
    r.numIteration = s.iterations;
    // The record serves both schedules, so for a consistency check this field carries that
    // schedule's own count.
    r.numPdDone = s.done;
    r.state = s.state;
    d.put(2, r);
}

void patrolOperation(SimDcmd& d)
{
    SimSchedule& s = d.ctrl.features.patrolRead;
    // Called as part of a return, which leaves before simChanged at the end: a refused request
    // does not count as a change.
    auto refuse = [&](U16 why) { simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL, why); };
    switch (d.req.opCode) {
    case QK8_DCMD_PR_START:
        if (s.state == QK8_PR_STATE_ACTIVE || s.state == QK8_PR_STATE_SUSPENDED)
            return refuse(QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS);
        // A new cycle from the first drive; it is counted once it has read them all.
        endReads(d.ctrl);
        // Reads still standing are ended first, so the new cycle does not begin beside them.
        simBeginPatrolCycle(d.ctrl, simWorkMs());
        break;
    case QK8_DCMD_PR_STOP:
        if (s.state != QK8_PR_STATE_ACTIVE && s.state != QK8_PR_STATE_SUSPENDED)
            return refuse(QK8_DCMD_STAT_EXT_NO_OPERATION_IN_PROGRESS);
        s.state = QK8_PR_STATE_STOPPED;
        s.startedAt = 0;
        endReads(d.ctrl);  // the reads under way end with the cycle
        break;
    case QK8_DCMD_PR_PAUSE:
    case QK8_DCMD_PR_RESUME: {
        // Mailbox byte 4 names the operation to hold or run on, and only patrol read is taken.
        // Tested ahead of the state, so another operation is an invalid parameter even when no
        // cycle is under way.
        if (d.b(4) != QK8_CTRL_OP_SUSPEND_RESUME_PR) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
        bool pause = d.req.opCode == QK8_DCMD_PR_PAUSE;
        if (s.state != QK8_PR_STATE_ACTIVE && s.state != QK8_PR_STATE_SUSPENDED)
            return refuse(QK8_DCMD_STAT_EXT_NO_OPERATION_IN_PROGRESS);
        // Past the test above the state is either active or suspended, so these two refusals cover
        // a pause or resume that would change nothing.
        if (pause && s.state == QK8_PR_STATE_SUSPENDED)
            return refuse(QK8_DCMD_STAT_EXT_ALREADY_SUSPENDED);
        if (!pause && s.state == QK8_PR_STATE_ACTIVE)
            return refuse(QK8_DCMD_STAT_EXT_NOT_SUSPENDED);
        // The reads under way hold where they are, and run on from there.
        simHoldPatrolReads(d.ctrl, pause, simWorkMs());
        s.state = pause ? QK8_PR_STATE_SUSPENDED : QK8_PR_STATE_ACTIVE;
        break;
    }
    default:
        break;  // the cache re-key: nothing the model keeps but the reference
    }
    simChanged(d);
}

void diagnostics(SimDcmd& d)
{
    U32 length = 0;
    // The buffer has to be there, but nothing in it is read.
    if (!d.sentBuffer(2, length)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    U64 now = simNow() * 1000;
    std::vector<QK8_DIAG_INFO> results;
    std::vector<U8> names;
    // Zero passes count as one. Each pass adds one to the completion time, so a request for 3 ends
    // at now + 3 for every diagnostic; the results themselves come from the model, not from a run.
    U32 passes = std::max<U32>(1, d.w(1));
    for (const SimDiag& diag : d.ctrl.features.diagnostics) {
        QK8_DIAG_INFO r{};
        r.diagType = diag.type;
        r.status = diag.status;
        r.passCount = passes;
        r.diagStartTime = now;
        r.diagCompletionTime = now + passes;
        results.push_back(r);
        // A fixed-size record, zero filled. A name of 35 characters is cut to 32 and then has no
        // terminator, so the reader has to go by the available size in the header.
        U8 name[kDiagNameBytes] = {};
        auto* g = reinterpret_cast<QK8_GENERIC_DATA*>(name);
        simRegularHeader(g->header, kDiagNameBytes);
        g->header.availableSizeInBytes = static_cast<U32>(std::min<size_t>(diag.name.size(), kDiagNameBytes - 8));
        memcpy(name + 8, diag.name.data(), g->header.availableSizeInBytes);
        names.insert(names.end(), name, name + kDiagNameBytes);
    }
    d.putArray(3, results);
    // Names are matched to results by position. The loop adds one of each per diagnostic, so the
    // count of results holds for both arrays.
    d.putArray(4, kDiagNameBytes, static_cast<U32>(results.size()), names.data());
}

// The property and status rows of both schedules share their handlers, which tell them apart by
// opcode through patrol(). The re-key row relies on the default case of patrolOperation. Handlers
// that call simChanged are listed as changing.
const SimDcmdRow kRows[] = {
    {QK8_DCMD_PR_PROP_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_PR_PROP_SET, propertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_PR_STATUS_GET, status, SIM_DCMD_READS},
    {QK8_DCMD_SCHED_CC_PROP_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_SCHED_CC_PROP_SET, propertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_SCHED_CC_STATUS_GET, status, SIM_DCMD_READS},
    {QK8_DCMD_PR_START, patrolOperation, SIM_DCMD_CHANGES},
    {QK8_DCMD_PR_STOP, patrolOperation, SIM_DCMD_CHANGES},
    {QK8_DCMD_PR_PAUSE, patrolOperation, SIM_DCMD_CHANGES},
    {QK8_DCMD_PR_RESUME, patrolOperation, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_NVCACHE_REKEY, patrolOperation, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_DIAG_RUN, diagnostics, SIM_DCMD_READS},
};

}  // namespace

std::span<const SimDcmdRow> simScheduleDcmds()
{
    return kRows;
}
