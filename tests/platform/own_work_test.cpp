// When the simulated controller works on its own, so that a run that only reads it keeps
// what it saw: what runs, what a schedule starts, and what stands or is behind the mark.
#include <functional>

#include "platform/OwnWorkSteps.h"
#include "platform/SimFixture.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Schedule.h"

namespace {

constexpr U64 kNow = 1'760'000'000'000ull;

// A RAID 1 of drives 0-1 with its virtual drive; nothing runs and no schedule is on.
const char kHost[] = R"(
    "directAttach": true,
    "enclosures": [{"id": 2, "slots": 4}],
    "drives": [
      {"id": 0, "enclosure": 2, "slot": 0, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 1, "enclosure": 2, "slot": 1, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 2, "enclosure": 2, "slot": 2, "sizeBlocks": 1000000}],
    "arrays": [{"index": 0, "drives": [0, 1]}],
    "virtualDrives": [{"targetId": 40, "array": 0, "raid": 1}],
    "features": {"patrolRead": {"enabled": false}, "consistencyCheck": {"enabled": false}})";

class OwnWorkTest : public SimFixture {
 protected:
    SimController model() { return controllerModel(kHost); }
};

// Whether bringing the controller to `nowMs` changes what a view shows since its mark.
bool seenAt(const SimController& c, U64 nowMs)
{
    SimController copy = c;
    SimOwnWork work;
    simAdvance(copy, nowMs, &work);
    return work.seen;
}

SimOperation check(U64 startedAt)
{
    SimOperation o;
    o.kind = QK8_LD_OPERATION_CC;
    o.startedAt = startedAt;
    return o;
}

// A patrol read schedule that is on and continuous.
SimSchedule continuous()
{
    SimSchedule s;
    s.unit = QK8_EXEC_FREQ_UNIT_NONE;
    s.interval = 0;
    return s;
}

// A battery with a learn every week in `mode`, its next one due a second ago.
SimEnergyPack learnDue(U8 mode)
{
    SimEnergyPack p;
    p.type = QK8_ENERGY_PACK_TYPE_BATTERY;
    p.scheduleLearn = true;
    p.autoLearnMode = mode;
    p.learnUnit = QK8_EXEC_FREQ_UNIT_WEEK;
    p.learnEvery = 1;
    p.learnSeconds = 60;
    p.nextLearnMs = kNow - 1000;
    return p;
}

}  // namespace

TEST_F(OwnWorkTest, SaysWhenTimeChangesTheController)
{
    const U64 s = kNow / 1000;
    const struct {
        const char* name;
        std::function<void(SimController&)> make;
        bool runs;
    } cases[] = {
        {"Idle", [](SimController&) {}, false},
        {"RebuildUnderWay",
         [](SimController& c) { simStartOp(*c.drive(1), QK8_PD_AU_OPERATION_REBUILD, 120, kNow - 1000); }, true},
        {"RebuildSuspended",
         [](SimController& c) {
             simStartOp(*c.drive(1), QK8_PD_AU_OPERATION_REBUILD, 120, kNow - 1000);
             c.drive(1)->activity.op.runningMs = 0;
         },
         false},
        // Ended since the mark: its end is still to be kept.
        {"RebuildEndedAfterTheMark",
         [](SimController& c) {
             simStartOp(*c.drive(1), QK8_PD_AU_OPERATION_REBUILD, 120, kNow - 200000);
             c.workMarkMs = kNow - 150000;
         },
         true},
        {"RebuildEndedBeforeTheMark",
         [](SimController& c) {
             simStartOp(*c.drive(1), QK8_PD_AU_OPERATION_REBUILD, 120, kNow - 200000);
             c.workMarkMs = kNow - 10000;
         },
         false},
        {"ClockBehindTheMark",
         [](SimController& c) {
             simStartOp(*c.drive(1), QK8_PD_AU_OPERATION_REBUILD, 120, kNow - 1000);
             c.workMarkMs = kNow + 60000;
         },
         false},
        {"CheckUnderWay", [s](SimController& c) { c.virtualDrives[0].operations = {check(s - 10)}; }, true},
        {"CheckStill",
         [s](SimController& c) {
             c.virtualDrives[0].operations = {check(s - 10)};
             c.virtualDrives[0].operations[0].still = true;
         },
         false},
        {"CheckThrough",
         [s](SimController& c) {
             c.virtualDrives[0].operations = {check(s - 1000)};
             c.workMarkMs = kNow - 500000;
         },
         false},
        {"PatrolReadCycle",
         [s](SimController& c) {
             c.features.patrolRead.state = QK8_PR_STATE_ACTIVE;
             c.features.patrolRead.startedAt = s - 5;
         },
         true},
        {"PatrolReadDue",
         [](SimController& c) {
             c.features.patrolRead.enabled = true;
             c.features.patrolRead.nextExec = kNow - 1;
         },
         true},
        {"PatrolReadAhead",
         [](SimController& c) {
             c.features.patrolRead.enabled = true;
             c.features.patrolRead.nextExec = kNow + 1;
         },
         false},
        // Continuous (unit none, interval 0): it begins at once, at the time the model holds,
        // unless stopped.
        {"ContinuousPatrolReadWaits",
         [](SimController& c) {
             c.features.patrolRead = continuous();
             c.settledMs = kNow - 1000;
         },
         true},
        {"ContinuousPatrolReadStopped",
         [](SimController& c) {
             c.features.patrolRead = continuous();
             c.features.patrolRead.state = QK8_PR_STATE_STOPPED;
         },
         false},
        {"CheckScheduleDueButOff", [](SimController& c) { c.features.consistencyCheck.nextExec = kNow - 1; }, false},
        {"CheckScheduleDue",
         [](SimController& c) {
             c.features.consistencyCheck.enabled = true;
             c.features.consistencyCheck.nextExec = kNow - 1;
         },
         true},
        {"LearnDue", [](SimController& c) { c.energyPack = learnDue(QK8_AUTO_LEARN_MODE_AUTO); }, true},
        {"LearnDueWarningMode", [](SimController& c) { c.energyPack = learnDue(QK8_AUTO_LEARN_MODE_WARNING); }, true},
        // Automatic learn disabled: no learn starts without a request.
        {"LearnDueButDisabled", [](SimController& c) { c.energyPack = learnDue(QK8_AUTO_LEARN_MODE_DISABLED); }, false},
    };
    for (const auto& k : cases) {
        SimController c = model();
        k.make(c);
        EXPECT_EQ(seenAt(c, kNow), k.runs) << k.name;
    }
}

// An operation's end is the first second its progress is through, at every rate; one that
// stands never ends.
TEST(OperationEndTest, IsTheFirstSecondItsProgressIsThrough)
{
    const struct {
        U16 progress;
        U32 totalSecs;
    } cases[] = {{0, 0}, {1, 0}, {30000, 0}, {65534, 0}, {0, 100}, {0, 7}, {12345, 3600}, {65000, 65535}};
    for (const auto& k : cases) {
        SimOperation o = check(1'000'000);
        o.progress = k.progress;
        o.totalSecs = k.totalSecs;
        const U64 end = simOperationEndsAt(o);
        EXPECT_GT(end, o.startedAt) << k.progress << "/" << k.totalSecs;
        EXPECT_LT(simOperationProgress(o, end - 1), 0xFFFF) << k.progress << "/" << k.totalSecs;
        EXPECT_EQ(simOperationProgress(o, end), 0xFFFF) << k.progress << "/" << k.totalSecs;
    }
    SimOperation held = check(1'000'000);
    held.suspended = true;
    EXPECT_EQ(simOperationEndsAt(held), ~0ull);
    held.suspended = false;
    held.still = true;
    EXPECT_EQ(simOperationEndsAt(held), ~0ull);
}

// A learn starts on its own only while automatic learn is not disabled; with it
// disabled, a learn made by request leaves none due after it.
TEST_F(OwnWorkTest, ALearnStartsOnItsOwnOnlyWhenItsModeSaysSo)
{
    const U64 week = 7ull * 24 * 3600 * 1000;
    for (const U8 mode : {QK8_AUTO_LEARN_MODE_AUTO, QK8_AUTO_LEARN_MODE_DISABLED}) {
        const bool runs = mode != QK8_AUTO_LEARN_MODE_DISABLED;
        SimController c = model();
        c.energyPack = learnDue(mode);
        simAdvance(c, kNow);
        EXPECT_EQ(c.energyPack.learnStartedMs, runs ? kNow - 1000 : 0u) << int(mode);
        EXPECT_EQ(c.energyPack.nextLearnMs, runs ? kNow - 1000 + week : kNow - 1000) << int(mode);
        // A learn by request, over a minute later.
        c.energyPack.learnStartedMs = kNow;
        simAdvance(c, kNow + 2 * 60'000);
        EXPECT_EQ(c.energyPack.learnStartedMs, 0u) << int(mode);
        EXPECT_EQ(c.energyPack.lastLearnMs, kNow + 60'000) << int(mode);
        EXPECT_EQ(c.energyPack.nextLearnMs, runs ? kNow + 60'000 + week : kNow - 1000) << int(mode);
        EXPECT_EQ(seenAt(c, kNow + 60 * week), runs) << int(mode);
    }
}

// The work mark is a time a clock gives: a host clock past any is kept at the latest.
TEST_F(OwnWorkTest, TheWorkMarkIsNeverPastAnyClock)
{
    struct Restore {
        ~Restore() { simSetWallClockForTest(nullptr); }
    } restore;
    SimController c = model();
    simSetWallClockForTest([]() -> U64 { return ~0ull; });
    simMarkWork(c);
    EXPECT_EQ(c.workMarkMs, kSimLatestMs);
    simSetWallClockForTest([]() -> U64 { return kNow; });
    simMarkWork(c);
    EXPECT_EQ(c.workMarkMs, kSimLatestMs);  // a clock set back holds it
}

// A virtual drive's operation comes to its end in the advance alone, with no firmware
// around it: what ran through leaves its result, and a check stops as its drive goes
// offline; what still runs, or stands, stays listed.
TEST_F(OwnWorkTest, AVirtualDrivesOperationEndsInTheAdvanceAlone)
{
    const U64 s = kNow / 1000;
    const auto op = [](U8 kind, U64 startedAt) {
        SimOperation o = check(startedAt);
        o.kind = kind;
        return o;
    };
    const struct {
        const char* name;
        std::function<void(SimController&)> make;
        std::function<void(const SimController&)> expect;
    } cases[] = {
        {"InitialisationThrough",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_FGI, s - 200)};
             c.virtualDrives[0].consistent = false;
             c.virtualDrives[0].label = SimLabel::Gpt;
         },
         [](const SimController& c) {
             const SimVirtualDrive& vd = c.virtualDrives[0];
             EXPECT_TRUE(vd.operations.empty());
             EXPECT_TRUE(vd.consistent);
             EXPECT_EQ(vd.label, SimLabel::None);
         }},
        {"InitialisationUnderWay",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_FGI, s - 10)};
             c.virtualDrives[0].consistent = false;
         },
         [](const SimController& c) {
             EXPECT_EQ(c.virtualDrives[0].operations.size(), 1u);
             EXPECT_FALSE(c.virtualDrives[0].consistent);
         }},
        {"InitialisationStill",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_FGI, s - 200)};
             c.virtualDrives[0].operations[0].still = true;
             c.virtualDrives[0].consistent = false;
         },
         [](const SimController& c) { EXPECT_EQ(c.virtualDrives[0].operations.size(), 1u); }},
        // A background initialisation that ran through stays listed as done.
        {"BackgroundInitialisationThrough",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_BGI, s - 200)};
             c.virtualDrives[0].consistent = false;
         },
         [](const SimController& c) {
             EXPECT_EQ(c.virtualDrives[0].operations.size(), 1u);
             EXPECT_TRUE(c.virtualDrives[0].consistent);
         }},
        {"ExpansionThrough",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_OCE, s - 200)};
             c.virtualDrives[0].operations[0].grownBlocks = c.virtualDrives[0].sizeBlocks;
             c.virtualDrives[0].sizeBlocks /= 2;
         },
         [size = model().virtualDrives[0].sizeBlocks](const SimController& c) {
             EXPECT_TRUE(c.virtualDrives[0].operations.empty());
             EXPECT_EQ(c.virtualDrives[0].sizeBlocks, size);
         }},
        {"EraseThatDeletesItsDrive",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_ERASE, s - 200)};
             c.virtualDrives[0].operations[0].deleteVd = true;
         },
         [](const SimController& c) {
             EXPECT_TRUE(c.virtualDrives.empty());
             EXPECT_TRUE(c.arrays.empty());
             EXPECT_EQ(c.drive(0)->state, SimPdState::UGood);
             EXPECT_EQ(c.drive(1)->state, SimPdState::UGood);
         }},
        {"CheckOnAnOfflineDrive",
         [&](SimController& c) {
             c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_CC, s - 10)};
             c.drive(0)->state = c.drive(1)->state = SimPdState::Offln;
             simFollowMembers(c);
         },
         [](const SimController& c) { EXPECT_TRUE(c.virtualDrives[0].operations.empty()); }},
        {"CheckOnAnOptimalDrive",
         [&](SimController& c) { c.virtualDrives[0].operations = {op(QK8_LD_OPERATION_CC, s - 10)}; },
         [](const SimController& c) { EXPECT_EQ(c.virtualDrives[0].operations.size(), 1u); }},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        SimController c = model();
        c.settledMs = kNow - 300'000;
        k.make(c);
        // However the span is cut.
        SimController stepped = c;
        simAdvance(c, kNow);
        k.expect(c);
        for (U64 t = kNow - 300'000; t <= kNow; t += 7'000)
            simAdvance(stepped, t);
        simAdvance(stepped, kNow);
        k.expect(stepped);
        std::string why;
        EXPECT_TRUE(simValidateController(c, why)) << why;
    }
}

// A scheduled check whose cycles begin and end between the other acts counts a long wait
// whole: one step ends where a step at each check's end does, with the lists' clears on
// cycle starts or between them, and the cycle under way at the end; an operation running
// at the start ends among the cycles as it would.
TEST_F(OwnWorkTest, AScheduledCheckCountsAWaitAsItsStepsDo)
{
    // Three virtual drives on one mirror, listed out of order, checked two at a time: 200
    // seconds a cycle.
    const char host[] = R"(
    "directAttach": true,
    "enclosures": [{"id": 2, "slots": 4}],
    "drives": [
      {"id": 0, "enclosure": 2, "slot": 0, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 1, "enclosure": 2, "slot": 1, "sizeBlocks": 1000000, "state": "Onln"}],
    "arrays": [{"index": 0, "drives": [0, 1]}],
    "virtualDrives": [{"targetId": 42, "array": 0, "raid": 1, "sizeBlocks": 102400},
                      {"targetId": 40, "array": 0, "raid": 1, "sizeBlocks": 102400},
                      {"targetId": 41, "array": 0, "raid": 1, "sizeBlocks": 102400}],
    "features": {"patrolRead": {"enabled": false}, "consistencyCheck": {"enabled": false}})";
    const struct {
        U16 everyHours, clearHours;
        bool initialising;  // drive 41 initialises for most of a day from the first start
    } cases[] = {{1, 4, false}, {3, 4, false}, {1, 168, false}, {2, 0, false}, {1, 24, true}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "every " << k.everyHours << " h, cleared every " << k.clearHours << " h"
                                        << (k.initialising ? ", one initialising" : ""));
        SimController c = controllerModel(host);
        c.settledMs = kNow;
        SimSchedule& s = c.features.consistencyCheck;
        s.enabled = true;
        s.maxCount = 2;
        runEveryFewHours(s, k.everyHours, k.clearHours, kNow);
        if (k.initialising) {
            SimOperation init = check(kNow / 1000);
            init.kind = QK8_LD_OPERATION_FGI;
            init.totalSecs = 24 * 3600 - 1800;
            c.virtualDrive(41)->operations = {init};
        }
        const U64 span = 5 * 168 * 3'600'000ull;  // a whole number of cycles in each case
        const U64 end = kNow + span + 150'000;
        const SimController once = advancedAsItsStepsAre(c, kNow, end, 47'000);
        const SimSchedule& p = once.features.consistencyCheck;
        EXPECT_EQ(p.iterations, s.iterations + 5 * 168u / k.everyHours);
        EXPECT_EQ(p.state, QK8_CC_SCHEDULE_STATE_ACTIVE);
        EXPECT_EQ(p.done, 2u);
        EXPECT_EQ(p.nextExec, end - 150'000 + k.everyHours * 3'600'000ull);
        // Each cycle takes each drive's sequence number one on.
        const U16 checks = static_cast<U16>(5 * 168 / k.everyHours + 1 - (k.initialising ? 24 / k.everyHours : 0));
        EXPECT_EQ(once.virtualDrive(41)->seq, c.virtualDrive(41)->seq + checks + (k.initialising ? 1 : 0));
    }
}
