// The simulated controller's clock runs with the host's: `show time`, the progress of
// what it runs and the events of what ends move on from one run to the next, and an
// operation that ends leaves its drive's event and is no longer reported running.
#include <gtest/gtest.h>

#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

using Args = std::vector<std::string>;
using Json = nlohmann::json;

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("sim_clock", {
                                                     {"CcBeforeBgiEnds", "CcNeverInitialized"},
                                                     {"CcWhileInitRuns", "CcNeverInitialized"},
                                                     {"CcAfterInitEnds", "CcAfterBgiEnds"},
                                                     {"PrCycleKeepsItsDrives", "schedules/PrCycleUnderWay"},
                                                     {"DescribedRebuildSuspended", "drive_ops/SuspendRebuild"},
                                                     {"ScheduledCcCycleStarted", "ScheduledCcStarted"},
                                                     {"ScheduledCcCycleKept", "ScheduledCcCycleOver"},
                                                     {"RequestedCcLeavesTheRecord", "schedules/CcShow"},
                                                     {"ContinuousPrFromItsStart", "ContinuousPrBackToBack"},
                                                     {"CcTenPastItsHour", "ScheduledCcCycleOver"},
                                                     {"LearnDisabledNotRun", "LearnDisabledNoneDue"},
                                                     {"PrBeforeItsHour", "schedules/PrShow"},
                                                     {"PrTenPastItsHour", "ScheduledPrDone"},
                                                 });

constexpr unsigned long long kT = kE2eHostMsValue;

// The environment of a run whose host's clock says `ms`.
std::vector<std::string> at(unsigned long long ms)
{
    return {"ZYLCLI2_SIM_NOW=" + std::to_string(ms)};
}

long secondsOf(const std::string& text)
{
    std::tm t{};
    std::istringstream in(text);
    in >> std::get_time(&t, "%Y/%m/%d %H:%M:%S");
    return in.fail() ? -1 : static_cast<long>(timegm(&t));
}

// The controller clock `/c0 show time` reports.
std::string shownTime(const ScratchFolder& dir, const std::string& host, const std::vector<std::string>& env)
{
    RunResult r = runOnHost(dir, host, {"/c0", "show", "time", "J"}, env);
    EXPECT_EQ(r.status, 0) << r.out;
    Json rows =
        Json::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data").at("Controller Properties");
    return rows.at(0).at("Value");
}

// One step of a case: a run at `ms` on the host's clock; a named step's whole output
// is compared with its expected file.
struct Step {
    unsigned long long ms;
    Args args;
    const char* name = nullptr;  // null: only its exit status is checked
    int status = 0;
};

void runSteps(const std::string& host, const std::vector<Step>& steps)
{
    ScratchFolder dir;
    for (const Step& s : steps) {
        const RunResult r = runOnHost(dir, host, s.args, at(s.ms));
        if (!s.name) {
            ASSERT_EQ(r.status, s.status) << s.args.front() << "\n" << r.out;
            continue;
        }
        EXPECT_EQ(r.status, s.status) << s.name;
        expectWholeOutput("sim_clock", s.name, s.args, withSystemTime(r.out));
    }
}

}  // namespace

// Without a state the clock starts at the host's time in every run; a set time is kept
// as the clock's distance from the host's, so it runs on from there in later runs.
TEST(SimClockE2e, ShowTimeRunsWithTheHostClock)
{
    for (const char* name : {"", "event-log", "personality-fails", "properties-fail", "unreported-fields"}) {
        SCOPED_TRACE(name);
        const std::string host = *name ? sampleHost(name) : "";
        ScratchFolder dir;
        EXPECT_EQ(shownTime(dir, host, at(kT)), "2026/07/15 10:20:30");
        EXPECT_EQ(shownTime(dir, host, at(kT + 65000)), "2026/07/15 10:21:35");
    }
    ScratchFolder dir;
    RunResult set = runOnHost(dir, "", {"/c0", "set", "time=systemtime"}, at(kT));
    ASSERT_EQ(set.status, 0) << set.out;
    const long setAt = secondsOf(shownTime(dir, "", at(kT)));
    EXPECT_LE(std::labs(setAt - static_cast<long>(std::time(nullptr))), 5);
    EXPECT_EQ(secondsOf(shownTime(dir, "", at(kT + 3600 * 1000))), setAt + 3600);
}

// Without the test's clock the host's real one serves, and the controller's runs with it.
TEST(SimClockE2e, WithoutTheTestClockTheRealOneRuns)
{
    ScratchFolder dir;
    const std::vector<std::string> real{"ZYLCLI2_SIM_NOW="};
    EXPECT_LE(std::labs(secondsOf(shownTime(dir, "", real)) - static_cast<long>(std::time(nullptr))), 5);
    RunResult set = runOnHost(dir, "", {"/c0", "set", "time=systemtime"}, real);
    ASSERT_EQ(set.status, 0) << set.out;
    EXPECT_LE(std::labs(secondsOf(shownTime(dir, "", real)) - static_cast<long>(std::time(nullptr))), 5);
}

// A rebuild on the default host moves on with the clock and ends: the drive is online,
// its VD optimal, their newest events say so as of when the rebuild ended, and a later
// change keeps them.
TEST(SimClockE2e, RebuildMovesAndEnds)
{
    const Args s3 = {"/c0/e252/s3"};
    runSteps("", {{kT, {"/c0/e252/s3", "set", "offline"}},
                  {kT, {"/c0/e252/s3", "start", "rebuild"}},
                  {kT + 60000, {"/c0/e252/s3", "show", "rebuild"}, "RebuildHalfway"},
                  {kT + 121000, {"/c0/e252/s3", "show", "rebuild"}, "RebuildDone"},
                  {kT + 121000, {"/c0/e252/s3", "show"}, "RebuildDoneDrive"},
                  {kT + 121000, {"/c0", "show", "events", "type=latest=5"}, "RebuildDoneEvents"},
                  {kT + 200000, {"/c0/e252/s10", "add", "hotspare"}},
                  {kT + 300000, {"/c0", "show", "events", "type=latest=2", "J"}, "RebuildDoneEventsKept"}});
}

// A consistency check, a full initialization and a new drive's background
// initialization on the default host move on and end; a new initialization is taken
// once the first is over.
TEST(SimClockE2e, CheckInitAndBgiMoveAndEnd)
{
    runSteps("", {{kT, {"/c0/v0", "start", "cc"}},
                  {kT, {"/c0", "add", "vd", "r1", "drives=252:8,9"}},
                  {kT + 50000, {"/c0/v0", "show", "cc"}, "CcHalfway"},
                  {kT + 50000, {"/c0/v21", "show", "bgi"}, "BgiHalfway"},
                  {kT + 101000, {"/c0/v0", "show", "cc"}, "CcDone"},
                  {kT + 101000, {"/c0/v21", "show", "bgi"}, "BgiDone"},
                  {kT + 101000, {"/c0/v3", "start", "init", "full", "force"}},
                  {kT + 151000, {"/c0/v3", "show", "init"}, "InitHalfway"},
                  {kT + 202000, {"/c0/v3", "show", "init"}, "InitDone"},
                  {kT + 202000, {"/c0/v3", "start", "init", "full", "force"}, "InitAgain"}});
}

// What has run through is no longer reported running: a background initialization
// described as done, and a check resumed at half way once its time is up. Described at
// half way after an hour, the check resumed keeps that rate: another hour to go, held
// while suspended, and its elapsed time only the time it ran.
TEST(SimClockE2e, CompletedOperationIsNotInProgress)
{
    const unsigned long long hour = 3600000;
    runSteps(sampleHost("vd-ops"),
             {{kT, {"/c0/v3", "resume", "cc"}},
              {kT + 30000, {"/c0/v3", "show", "cc"}, "VdOpsCcResumed"},
              {kT + 60000, {"/c0", "show", "all"}, "VdOpsShowAll"},
              {kT + 60000, {"/c0/v3", "show", "cc"}, "VdOpsCcResumedRuns"},
              {kT + hour / 2, {"/c0/v3", "suspend", "cc"}},
              {kT + 2 * hour, {"/c0/v3", "show", "cc"}, "VdOpsCcResumedHeld"},
              {kT + 2 * hour, {"/c0/v3", "resume", "cc"}},
              {kT + 2 * hour + hour / 2 - 1000, {"/c0/v3", "show", "cc"}, "VdOpsCcResumedNearlyDone"},
              {kT + 2 * hour + hour / 2 + 1000, {"/c0/v3", "show", "cc"}, "VdOpsCcResumedDone"},
              {kT + 2 * hour + hour / 2 + 1000, {"/c0/v4", "show", "bgi"}, "VdOpsBgi"},
              {kT + 3 * hour, {"/c0/v3", "show", "cc", "J"}, "VdOpsCcResumedDoneKept"}});
}

// A drive put into a lost row is rebuilt; once the rebuild is over its newest event is
// the end of it, not its start.
TEST(SimClockE2e, InsertedDriveRebuildEndsWithItsEvent)
{
    runSteps(sampleHost("raid-edge"),
             {{kT, {"/c0/e252/s2", "insert", "dg=0", "span=0", "row=1"}},
              {kT + 121000, {"/c0/e252/s2", "show"}, "InsertRebuiltDrive"},
              {kT + 121000, {"/c0", "show", "events", "type=latest=2"}, "InsertRebuiltEvents"}});
}

// With automatic rebuild on, the default host's global spare takes a failed RAID 5
// member's place: it is rebuilt into the drive group, the failed drive leaves it
// unconfigured bad, the VDs are optimal once the rebuild is over, the events tell it all,
// and a later change keeps it; a second failure then only degrades the VDs.
TEST(SimClockE2e, GlobalSpareTakesOverAFailedMember)
{
    runSteps("", {{kT, {"/c0/e252/s2", "set", "failed"}},
                  {kT, {"/c0/e252/s2,5", "show"}, "SpareTakesOverDrives"},
                  {kT + 60000, {"/c0/e252/s5", "show", "rebuild"}, "SpareRebuildHalfway"},
                  {kT + 60000, {"/c0/d1", "show"}, "SpareRebuildHalfwayGroup"},
                  {kT + 121000, {"/c0/d1", "show"}, "SpareRebuiltGroup"},
                  {kT + 121000, {"/c0", "show", "events", "type=latest=9"}, "SpareRebuiltEvents"},
                  {kT + 200000, {"/c0/e252/s10", "add", "hotspare"}},
                  {kT + 300000, {"/c0/e252/s5", "show", "J"}, "SpareRebuiltKept"},
                  {kT + 300000, {"/c0/e252/s3", "set", "failed"}},
                  {kT + 300000, {"/c0/vall", "show"}, "SecondFailureDegraded"}});
}

// A rebuild whose array loses its data meanwhile has no source left: it fails with its
// event, the spare stays in its row offline and holding no data, the VDs stay offline
// when the rebuild's time is up and after a later change, and no rebuild is taken there.
// RAID 5 (the global spare 252:5 takes 252:3's row) and RAID 1 (the dedicated 252:12
// takes 252:0's).
TEST(SimClockE2e, RebuildWithNoSourceLeftFails)
{
    runSteps("", {{kT + 5000, {"/c0/e252/s3", "set", "failed"}},
                  {kT + 30000, {"/c0/e252/s5", "show", "rebuild"}, "LostArrayRebuildRuns"},
                  {kT + 61000, {"/c0/e252/s4", "set", "failed"}},
                  {kT + 62000, {"/c0/vall", "show"}, "LostArrayVdsOffline"},
                  {kT + 62000, {"/c0/e252/s5", "show", "rebuild"}, "LostArrayRebuildFailed"},
                  {kT + 62000, {"/c0", "show", "events", "type=latest=6"}, "LostArrayEvents"},
                  {kT + 200000, {"/c0/d1", "show"}, "LostArrayGroup"},
                  {kT + 200000, {"/c0/e252/s5", "start", "rebuild"}, "LostArrayRebuildRefused", 11},
                  {kT + 210000, {"/c0/e252/s10", "add", "hotspare"}},
                  {kT + 300000, {"/c0/vall", "show", "J"}, "LostArrayVdsOfflineKept"}});
    runSteps("", {{kT + 5000, {"/c0/e252/s0", "set", "failed"}},
                  {kT + 61000, {"/c0/e252/s1", "set", "failed"}},
                  {kT + 200000, {"/c0/d0", "show"}, "LostMirrorGroup"},
                  {kT + 200000, {"/c0", "show", "events", "type=latest=4", "J"}, "LostMirrorEvents"}});
}

// A dedicated spare serves its drive group before a global spare that fits as well.
TEST(SimClockE2e, DedicatedSpareBeforeGlobal)
{
    runSteps("", {{kT, {"/c0/e252/s0", "set", "failed"}},
                  {kT, {"/c0/e252/s0,5,12", "show"}, "DedicatedSpareTakesOver"},
                  {kT + 121000, {"/c0/d0", "show"}, "DedicatedSpareRebuiltGroup"}});
}

// With automatic rebuild off nothing moves: the member stays failed beside an idle
// spare; marked missing and with automatic rebuild on again, the spare takes its row.
TEST(SimClockE2e, AutoRebuildOffLeavesTheSpareIdle)
{
    runSteps("", {{kT, {"/c0", "set", "autorebuild=off"}},
                  {kT, {"/c0/e252/s3", "set", "failed"}},
                  {kT + 121000, {"/c0/e252/s3,5", "show"}, "AutoRebuildOffDrives"},
                  {kT + 121000, {"/c0/e252/s3", "set", "missing"}},
                  {kT + 121000, {"/c0", "set", "autorebuild=on"}},
                  {kT + 121000, {"/c0/d1", "show"}, "SpareTakesTheLostRow"},
                  {kT + 242000, {"/c0/d1", "show", "J"}, "SpareRebuiltTheLostRow"}});
}

// A new redundant VD is consistent only once its background initialization or an
// initialization has run through it: until then a check is refused.
TEST(SimClockE2e, ConsistentOnlyOnceInitialized)
{
    runSteps("", {{kT, {"/c0", "add", "vd", "r1", "drives=252:8,9"}},
                  {kT + 50000, {"/c0/v21", "start", "cc"}, "CcBeforeBgiEnds", 1},
                  {kT + 101000, {"/c0/v21", "start", "cc"}, "CcAfterBgiEnds"}});
    runSteps("", {{kT, {"/c0", "add", "vd", "r1", "drives=252:8,9", "noautobgi"}},
                  {kT, {"/c0/v21", "show", "all"}, "NoBgiNotConsistent"},
                  {kT + 1000, {"/c0/v21", "start", "cc"}, "CcNeverInitialized", 1},
                  {kT + 1000, {"/c0/v21", "start", "init", "full", "force"}},
                  {kT + 50000, {"/c0/v21", "start", "cc"}, "CcWhileInitRuns", 1},
                  {kT + 102000, {"/c0/v21", "show", "all", "J"}, "ConsistentAfterInit"},
                  {kT + 102000, {"/c0/v21", "start", "cc"}, "CcAfterInitEnds"}});
}

namespace {

constexpr unsigned long long kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;
// The default host's next starts: patrol read 2026/07/18 03:00:00, every week; the
// check 2026/07/25 03:00:00, every four weeks.
constexpr unsigned long long kPrNext = 1784343600000ull, kCcNext = 1784948400000ull;
// 2026/12/29 12:00:00: many starts of both later.
constexpr unsigned long long kMonthsLater = 1798545600000ull;
const Args kShowPr = {"/c0", "show", "pr"};
const Args kShowCc = {"/c0", "show", "cc"};
// A change that touches no operation, so that the state keeps what the runs saw.
const Args kKeep = {"/c0", "set", "pr=on"};

}  // namespace

// Once the host's time passes a schedule's next start, its cycle runs and the next
// start is a period on; a later change keeps both.
TEST(SimClockE2e, SchedulesStartTheirCycles)
{
    runSteps("", {{kPrNext + 30000, kShowPr, "ScheduledPrStarted"},
                  {kPrNext + 30000, kKeep},
                  {kPrNext + kHour, kShowPr, "ScheduledPrDone"},
                  {kCcNext + 30000, {"/c0/vall", "show", "cc"}, "ScheduledCcRuns"},
                  {kCcNext + 30000, kShowCc, "ScheduledCcStarted"},
                  {kCcNext + kHour, {"/c0/vall", "show", "cc"}, "ScheduledCcDone"}});
}

// The scheduled check's record follows its cycle: Active while a virtual drive it
// started still runs its check (a suspended one holds it), counting those whose check
// has ended; once all have, Ready, counted, its lists naming what it checked, as a later
// run reads them. A check stopped or ended by its drive's state leaves the cycle and a
// requested one is none of the schedule's; a cycle with nothing to check is over as it
// starts.
TEST(SimClockE2e, ScheduledCheckKeepsItsRecord)
{
    runSteps("", {{kT, kKeep},
                  {kCcNext + 30000, kShowCc, "ScheduledCcCycleStarted"},
                  {kCcNext + 30000, {"/c0/v1", "suspend", "cc"}},
                  {kCcNext + 2 * kMinute, kShowCc, "ScheduledCcOneHeld"},
                  {kCcNext + 2 * kMinute, {"/c0/v1", "resume", "cc"}},
                  {kCcNext + 4 * kMinute, kShowCc, "ScheduledCcCycleOver"},
                  {kCcNext + 4 * kMinute, kKeep},
                  {kCcNext + kDay, kShowCc, "ScheduledCcCycleKept"}});
    runSteps("", {{kT, {"/c0/v0", "start", "cc"}},
                  {kT + 50000, kShowCc, "RequestedCcLeavesTheRecord"},
                  {kCcNext + 30000, {"/c0/v3", "stop", "cc"}},
                  {kCcNext + 30000, {"/c0/v3", "start", "cc"}},
                  {kCcNext + 2 * kMinute, kShowCc, "ScheduledCcWithoutTheStopped"}});
    // A member set offline leaves the drive group's virtual drives degraded, their checks ended.
    runSteps("", {{kT, kKeep},
                  {kCcNext + 30000, {"/c0/e252/s3", "set", "offline"}},
                  {kCcNext + 2 * kMinute, kShowCc, "ScheduledCcWithoutTheDegraded"}});
    runSteps(
        "", {{kT, {"/c0", "set", "cc", "excludevd=0,1,3,5"}}, {kCcNext + 30000, kShowCc, "ScheduledCcNothingToCheck"}});
}

// The scheduled check checks `maxvd` virtual drives at a time: the others wait, each
// starting as a check before it ends, and the cycle is over once the last has run through.
TEST(SimClockE2e, ScheduledCheckTakesItsPlacesInTurn)
{
    const Args all = {"/c0/vall", "show", "cc"};
    runSteps("", {{kT, {"/c0", "set", "cc", "maxvd=2"}},
                  {kCcNext + 30000, all, "ScheduledCcTwoAtATime"},
                  {kCcNext + 30000, kShowCc, "ScheduledCcTwoRunning"},
                  {kCcNext + 110000, all, "ScheduledCcNextTwo"},
                  {kCcNext + 110000, kShowCc, "ScheduledCcTwoDone"},
                  {kCcNext + 4 * kMinute, kShowCc, "ScheduledCcTwoAtATimeOver"}});
}

// A continuous patrol read (unit none, interval 0) begins a cycle as the one before
// ends, each counted: the first at once without a next start (the state keeps it), else
// at its next start once that has passed; a long wait counts every whole cycle of it. A
// stop holds until a start, a suspension until a resume. Without enhanced scheduling,
// turning patrol read off and on again leaves it continuous.
TEST(SimClockE2e, ContinuousPatrolReadRunsBackToBack)
{
    const std::string weekly =
        "\"patrolRead\": {\"enabled\": true, \"unit\": 2, \"interval\": 168, \"nextExec\": \"1784343600000\"}";
    const std::string continuous = "\"patrolRead\": {\"enabled\": true, \"unit\": 1, \"interval\": 0";
    runSteps(defaultHostWith(weekly, continuous + "}"), {{kT, kKeep},
                                                         {kT + 70000, kShowPr, "ContinuousPrFirstCycle"},
                                                         {kT + 250000, kShowPr, "ContinuousPrBackToBack"},
                                                         {kT + kDay + 70000, kShowPr, "ContinuousPrLongGap"},
                                                         {kT + kDay + 70000, {"/c0", "stop", "pr"}},
                                                         {kT + 2 * kDay, kShowPr, "ContinuousPrStopped"},
                                                         {kT + 2 * kDay, {"/c0", "start", "pr"}},
                                                         {kT + 2 * kDay + 250000, kShowPr, "ContinuousPrStartedAgain"},
                                                         {kT + 2 * kDay + 250000, {"/c0", "suspend", "pr"}},
                                                         {kT + 3 * kDay, kShowPr, "ContinuousPrSuspended"}});
    runSteps(defaultHostWith(weekly, continuous + ", \"nextExec\": \"1784343600000\"}"),
             {{kT, kShowPr, "ContinuousPrWaitsForItsStart"},
              {kPrNext + 250000, kShowPr, "ContinuousPrFromItsStart"},
              {kMonthsLater, kShowPr, "ContinuousPrMonthsLater"}});
    runSteps(defaultHostWith("\"adapterOperations.supportEnhancedScheduling\": 1",
                             "\"adapterOperations.supportEnhancedScheduling\": 0"),
             {{kT, {"/c0", "set", "pr=off"}},
              {kT, {"/c0", "set", "pr=on"}},
              {kT + 250000, kShowPr, "ContinuousPrBySetting"}});
}

// Months of starts missed make one cycle, and the next start is the first still ahead.
TEST(SimClockE2e, MissedStartsMakeOneCycle)
{
    runSteps("", {{kMonthsLater, kShowPr, "MissedPrStarts"}, {kMonthsLater, kShowCc, "MissedCcStarts"}});
}

// With automatic learn on, a learn's next one is due a month after it; once that passes
// the learn runs and the next is a month after it again. With it disabled (as the host
// describes it) no learn starts without a request and none is named due; disabling it
// drops the learn that was due.
TEST(SimClockE2e, ScheduledLearnRuns)
{
    const unsigned long long due = kT + kHour + 28 * kDay;
    const std::string battery = sampleHost("battery-controller");
    runSteps(battery, {{kT, {"/c0/ep", "set", "autolearnmode=0"}},
                       {kT, {"/c0/ep", "start", "learn"}},
                       {due + 10 * kMinute, {"/c0/ep", "show", "all"}, "ScheduledLearnRuns"},
                       {due + 2 * kHour, {"/c0/ep", "show", "all"}, "ScheduledLearnDone"},
                       {due + 2 * kHour, {"/c0/ep", "set", "autolearnmode=1"}},
                       {due + 60 * kDay, {"/c0/ep", "show", "all"}, "ScheduledLearnDisabledLater"}});
    runSteps(battery, {{kT, {"/c0/ep", "start", "learn"}},
                       {kT + 2 * kHour, {"/c0/ep", "show", "all"}, "LearnDisabledNoneDue"},
                       {due + 10 * kMinute, {"/c0/ep", "show", "all"}, "LearnDisabledNotRun"},
                       {due + 10 * kMinute, {"/c0/ep", "set", "autolearnmode=1"}},
                       {due + 2 * kHour, {"/c0/ep", "show", "all", "J"}, "LearnDisabledNotRunKept"}});
}

// Operations a description gives run on from the state's first run at the rate their
// progress and time show, and end as requested ones do.
TEST(SimClockE2e, DescribedOperationsMove)
{
    // Runs that only show them keep where they are: a clock set back holds them there.
    const Args checks = {"/c0/vall", "show", "cc"};
    runSteps("",
             {{kT, checks}, {kT + 30 * kMinute, checks, "DescribedChecksMove"}, {kT, checks, "DescribedChecksMove"}});
    runSteps(sampleHost("vd-ops"),
             {{kT, {"/c0/v3", "resume", "cc"}}, {kT + 10 * kMinute, {"/c0/v1-2", "show", "cc"}, "VdOpsChecksMove"}});
    runSteps(sampleHost("drive-progress"),
             {{kT, {"/c0/e252/s7", "resume", "rebuild"}},
              {kT + kHour, {"/c0/e252/s0,7", "show", "rebuild"}, "DescribedRebuildsMove"},
              {kT + 3 * kHour + kMinute, {"/c0/e252/s0", "show"}, "DescribedRebuildDone"}});
}

// A suspend holds a running operation and a resume takes a suspended one on; one that
// finds nothing to hold or take on is refused with the firmware's reason.
TEST(SimClockE2e, SuspendAndResumeDoWhatTheyAnswer)
{
    runSteps(sampleHost("drive-progress"),
             {{kT, {"/c0/e252/s0", "suspend", "rebuild"}, "DescribedRebuildSuspended"},
              {kT + kHour, {"/c0/e252/s0", "show", "rebuild"}, "DescribedRebuildHeld"},
              {kT + kHour, {"/c0/e252/s0", "suspend", "rebuild"}, "SuspendAlreadySuspended", 28},
              {kT + kHour, {"/c0/e252/s0", "resume", "rebuild"}},
              {kT + 2 * kHour, {"/c0/e252/s0", "show", "rebuild"}, "DescribedRebuildsResumed"},
              {kT + 2 * kHour, {"/c0/e252/s0", "resume", "rebuild"}, "ResumeRunningRebuild", 29},
              {kT + 2 * kHour, {"/c0/e252/s0", "resume", "replacedrive"}, "ResumeNoCopyback", 27},
              {kT + 2 * kHour, {"/c0/e252/s10", "suspend", "rebuild"}, "SuspendNothingRunning", 27}});
}

// A clock set back, the host's or the controller's by a set time, holds what the
// operations had done when a run last saw them, until it passes that time again.
TEST(SimClockE2e, ClockSetBackHoldsProgress)
{
    const Args s13 = {"/c0/e252/s13", "show", "rebuild"};
    runSteps("", {{kT, {"/c0/e252/s13", "set", "offline"}},
                  {kT, {"/c0/e252/s13", "start", "rebuild"}},
                  {kT + kMinute, s13, "RebuildClockBack"},
                  {kT - kHour, s13, "RebuildClockBack"},
                  {kT + kMinute + 30000, s13, "RebuildClockPassesAgain"}});
    // A controller whose clock runs a year ahead of the host's.
    const std::string ahead = defaultHostWith("\"controller\": {", "\"controller\": {\"clock\": 1830000000000, ");
    runSteps(ahead, {{kT, {"/c0/e252/s13", "set", "offline"}},
                     {kT, {"/c0/e252/s13", "start", "rebuild"}},
                     {kT + kMinute, {"/c0", "set", "time=systemtime"}},
                     {kT + 2 * kMinute, s13, "RebuildClockBack"}});
}

// A patrol read cycle reads the drives it started with: a drive group made during it
// waits for the next cycle, a drive set offline while it is read is not read, and the
// drives read are those its list names.
TEST(SimClockE2e, PatrolReadKeepsItsCycle)
{
    runSteps("", {{kT, {"/c0", "start", "pr"}},
                  {kT + 70000, {"/c0", "add", "vd", "r1", "drives=252:8,9"}},
                  {kT + 70000, {"/c0/e252/s15", "set", "offline"}},
                  {kT + 70000, kShowPr, "PrCycleKeepsItsDrives"},
                  {kT + kHour, kShowPr, "PrCycleReadItsDrives"}});
}

// An operation its description holds still stands where it is at every time: a drive's
// rebuild and a virtual drive's check.
TEST(SimClockE2e, StillOperationStands)
{
    std::string host = sampleHost("drive-progress");
    host.replace(host.find("\"kind\": \"Rebuild\","), 18, "\"kind\": \"Rebuild\", \"still\": true,");
    std::string vds = defaultHost();
    vds.replace(vds.find("\"kind\": \"CC\","), 13, "\"kind\": \"CC\", \"still\": true,");
    for (const auto& [description, keep, show, shown] : std::vector<std::tuple<std::string, Args, Args, std::string>>{
             {host, {"/c0/e252/s7", "resume", "rebuild"}, {"/c0/e252/s0", "show", "rebuild"}, " 25 In Progress"},
             {vds, kKeep, {"/c0/v1", "show", "cc"}, " 42 In Progress 1 Hours 25 Minutes"}}) {
        ScratchFolder dir;
        ASSERT_EQ(runOnHost(dir, description, keep, at(kT)).status, 0);
        const RunResult first = runOnHost(dir, description, show, at(kT));
        const RunResult later = runOnHost(dir, description, show, at(kT + 3 * kHour));
        EXPECT_EQ(first.status, 0);
        EXPECT_NE(first.out.find(shown), std::string::npos) << first.out;
        EXPECT_EQ(later.out, first.out);
    }
}

// The default host's starts are the whole hours its views name: ten minutes past the
// hour each cycle has begun, and a later run reads it so.
TEST(SimClockE2e, StartsOnTheWholeHourTheViewsName)
{
    runSteps("", {{kPrNext - kMinute, kShowPr, "PrBeforeItsHour"},
                  {kPrNext + 10 * kMinute, kShowPr, "PrTenPastItsHour"},
                  {kCcNext + 10 * kMinute, kShowCc, "CcTenPastItsHour"},
                  {kCcNext + 10 * kMinute, kKeep},
                  {kCcNext + kHour, {"/c0/vall", "show", "cc", "J"}, "CcTenPastItsHourKept"}});
}

// A mark beside the state that the program did not write ("-1", past 64 bits, past any
// clock) is passed over: the change after it keeps the clock's own time, and a check
// started before it moves on and ends as it would without it.
TEST(SimClockE2e, AMarkFromOutsideTheRangeIsPassedOver)
{
    const Args cc = {"/c0/v0", "show", "cc"};
    for (const char* mark : {"-1", "18446744073709551615", "18446744073709551616", "253402300800000"}) {
        SCOPED_TRACE(mark);
        ScratchFolder dir;
        ASSERT_EQ(runOnHost(dir, "", {"/c0/v0", "start", "cc"}, at(kT)).status, 0);
        ASSERT_EQ(runOnHost(dir, "", {"/c0/v0", "show", "cc"}, at(kT + 10000)).status, 0);
        dir.write("host.state.mark", std::string("zylcli2-mark 1\n0 ") + mark + "\n");
        ASSERT_EQ(runOnHost(dir, "", kKeep, at(kT + 20000)).status, 0);
        EXPECT_EQ(Json::parse(dir.read("host.state")).at("controllers").at(0).at("model").at("workMark"), kT + 20000);
        expectWholeOutput("sim_clock", "CcHalfway", cc, withSystemTime(runOnHost(dir, "", cc, at(kT + 50000)).out));
        expectWholeOutput("sim_clock", "CcDone", cc, withSystemTime(runOnHost(dir, "", cc, at(kT + 101000)).out));
    }
}
