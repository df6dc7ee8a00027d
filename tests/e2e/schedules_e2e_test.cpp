// The patrol-read and consistency-check schedules end to end, the twins side by side:
// the show, each set option with its refusals, the capability and lock refusals and what
// later runs see over one state file; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("schedules", {
                                                     {"PrCycleEndsThenStartsAgain", "ctrl_maintenance/StartPr"},
                                                     {"PrResumedEnds", "PrCycleEnds"},
                                                     {"PrCycleEndsThen", "PrStoppedReadsNothing"},
                                                     {"PrDriveBeingReadSetOffline", "drive_enclosure/SetOffline"},
                                                 });

struct ScheduleCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    bool aged = false;  // the cycle the runs before started has had its time
    std::vector<std::string> then = {};
    int thenExit = 0;
};

void PrintTo(const ScheduleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SchedulesE2eTest : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(SchedulesE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("schedules", GetParam(), E2eTime::kSystemTime);
}

// The bundled host with the schedule of `which` ("patrolRead", "consistencyCheck")
// given `extra` keys.
std::string scheduleWith(const std::string& which, const std::string& extra)
{
    return defaultHostWith("\"" + which + "\": {\"enabled\": true,", "\"" + which + "\": {\"enabled\": true, " + extra);
}

std::string without(const char* capability)
{
    return defaultHostWith(std::string("\"") + capability + "\": 1", std::string("\"") + capability + "\": 0");
}

std::vector<ScheduleCase> cases()
{
    const std::string noEnhanced = without("adapterOperations.supportEnhancedScheduling");
    const std::string prNoUnit = scheduleWith("patrolRead", "\"supportedUnits\": 1,");
    const std::string ccNoUnit = scheduleWith("consistencyCheck", "\"supportedUnits\": 1,");
    const std::string prLocked = scheduleWith("patrolRead", "\"locked\": [\"maxCount\", \"nextExec\"],");
    const std::string ccLocked = scheduleWith("consistencyCheck", "\"locked\": [\"opMode\"],");
    return {
        // The twins: the same command on each.
        {"PrShow", defaultHost(), {}, {"/c0", "show", "pr"}, 0},
        {"CcShow", defaultHost(), {}, {"/c0", "show", "cc"}, 0},
        {"PrShowJ", defaultHost(), {}, {"/c0", "show", "patrolread", "J"}, 0},
        {"CcShowJ", defaultHost(), {}, {"/c0", "show", "consistencycheck", "J"}, 0},
        // A cycle under way lists the members it has done, as many as it counts, and none
        // still being read; a stop ends the reads and keeps what was done.
        {"PrShowDuringCycle", sampleHost("drive-progress"), {}, {"/c0", "show", "pr"}, 0},
        {"PrShowDuringCycleJ", sampleHost("drive-progress"), {}, {"/c0", "show", "pr", "J"}, 0},
        {"PrShowAfterCycleStopped", sampleHost("drive-progress"), {{"/c0", "stop", "pr"}}, {"/c0", "show", "pr"}, 0},
        {"PrDriveAfterCycleStopped",
         sampleHost("drive-progress"),
         {{"/c0", "stop", "pr"}},
         {"/c0/e252/s5", "show", "patrolread"},
         0},
        // A started cycle reads its drives, as many at a time as the schedule says, from
        // the first online member on; once it has read them all it is counted and done.
        {"PrStartedReadsDrives",
         defaultHost(),
         {{"/c0", "start", "patrolread"}},
         {"/c0/e252/sall", "show", "patrolread"},
         0,
         false,
         {"/c0", "show", "pr"}},
        {"PrStartedReadsDrivesJ",
         defaultHost(),
         {{"/c0", "start", "pr"}},
         {"/c0/e252/sall", "show", "pr", "J"},
         0,
         false,
         {"/c0", "show", "pr", "J"}},
        {"PrCycleEnds",
         defaultHost(),
         {{"/c0", "start", "pr"}},
         {"/c0", "show", "pr"},
         0,
         true,
         {"/c0/e252/sall", "show", "patrolread"}},
        {"PrCycleEndsJ", defaultHost(), {{"/c0", "start", "pr"}}, {"/c0", "show", "pr", "J"}, 0, true},
        {"PrCycleEndsThenStartsAgain",
         defaultHost(),
         {{"/c0", "start", "pr"}},
         {"/c0", "start", "pr"},
         0,
         true,
         {"/c0", "show", "pr"}},
        // A suspended cycle holds its reads where they are, however long it waits; resumed,
        // it runs on to its end.
        {"PrSuspendedHoldsReads",
         defaultHost(),
         {{"/c0", "start", "pr"}, {"/c0", "suspend", "pr"}},
         {"/c0/e252/sall", "show", "patrolread"},
         0,
         true,
         {"/c0", "show", "pr"}},
        {"PrResumedEnds",
         defaultHost(),
         {{"/c0", "start", "pr"}, {"/c0", "suspend", "pr"}, {"/c0", "resume", "pr"}},
         {"/c0", "show", "pr"},
         0,
         true},
        // A stopped cycle reads nothing more and is not counted.
        {"PrStoppedReadsNothing",
         defaultHost(),
         {{"/c0", "start", "pr"}, {"/c0", "stop", "pr"}},
         {"/c0/e252/sall", "show", "patrolread"},
         0,
         false,
         {"/c0", "show", "pr"}},
        // A drive being read takes a request: its read ends there.
        {"PrDriveBeingReadSetOffline",
         defaultHost(),
         {{"/c0", "start", "pr"}},
         {"/c0/e252/s2", "set", "offline"},
         0,
         false,
         {"/c0/e252/sall", "show", "patrolread"}},
        {"PrUnsupported", without("adapterOperations.supportPatrolRead"), {}, {"/c0", "show", "pr"}, 255},
        {"CcUnsupported", without("adapterOperations.supportCCSchedule"), {}, {"/c0", "set", "cc=off", "J"}, 255},
        {"PrOnWithBadStart",
         defaultHost(),
         {},
         {"/c0", "set", "pr=on", "starttime=2023/02/29", "10", "execfrequency", "days=7"},
         255},
        {"CcOnWithBadStart",
         defaultHost(),
         {},
         {"/c0", "set", "cc=on", "starttime=2024/04/31", "10", "execfrequency", "days=7"},
         255},
        // At most the longest interval the firmware reports (52 weeks); beyond it the
        // firmware refuses the set (invalid parameter).
        {"CcFrequencyBeyondTheMost",
         defaultHost(),
         {},
         {"/c0", "set", "cc=on", "starttime=2100/02/28", "00", "execfrequency", "weeks=65535"},
         255},
        {"CcFrequencyTheMost",
         defaultHost(),
         {},
         {"/c0", "set", "cc=on", "starttime=2100/02/28", "00", "execfrequency", "weeks=52"},
         0},
        {"PrFrequencyBeyondTheMost",
         defaultHost(),
         {},
         {"/c0", "set", "pr=on", "starttime=2100/02/28", "00", "execfrequency", "days=365"},
         255},
        {"PrFrequencyTheMostSeenLater",
         defaultHost(),
         {{"/c0", "set", "pr=on", "starttime=2100/02/28", "00", "execfrequency", "hours=8736"}},
         {"/c0", "show", "pr"},
         0},
        // A century year is a leap year only when it divides by 400.
        {"CcOnCenturyLeapDay",
         defaultHost(),
         {},
         {"/c0", "set", "cc=on", "starttime=2100/02/29", "00", "execfrequency", "weeks=2"},
         255},
        {"PrOnWithStart",
         defaultHost(),
         {},
         {"/c0", "set", "pr=on", "starttime=2024/02/29", "23", "execfrequency", "hours=12", "J"},
         0},
        {"CcShowAfterSet",
         defaultHost(),
         {{"/c0", "set", "cc=on", "starttime=2100/02/28", "00", "execfrequency", "weeks=2"}},
         {"/c0", "show", "cc"},
         0},
        {"PrFrequencyTooLarge", defaultHost(), {}, {"/c0", "set", "pr", "execfrequency", "weeks=70000"}, 255},
        {"CcFrequencyZero", defaultHost(), {}, {"/c0", "set", "cc", "execfrequency", "hours=0", "J"}, 0},
        {"PrNoUnitShow", prNoUnit, {}, {"/c0", "show", "pr"}, 0},
        {"PrNoUnitRefusesDays", prNoUnit, {}, {"/c0", "set", "pr", "execfrequency", "days=3"}, 255},
        {"CcNoUnitRefusesDays", ccNoUnit, {}, {"/c0", "set", "cc", "execfrequency", "days=3"}, 255},
        {"PrConflict", defaultHost(), {}, {"/c0", "set", "pr", "excludevd=1,3", "includevd=3"}, 255},
        {"CcConflict", defaultHost(), {}, {"/c0", "set", "cc", "excludevd=3", "includevd=0,3", "J"}, 255},
        // Virtual drives 0, 1, 3 and 5: 2 names none.
        {"PrExcludeWithUnknown", defaultHost(), {}, {"/c0", "set", "pr", "excludevd=0-3"}, 255},
        {"CcExcludeWithUnknown", defaultHost(), {}, {"/c0", "set", "cc", "excludevd=0-3"}, 255},
        {"PrShowAfterExclude", defaultHost(), {{"/c0", "set", "pr", "excludevd=1,5"}}, {"/c0", "show", "pr"}, 0},
        {"CcIncludeAfterExclude",
         defaultHost(),
         {{"/c0", "set", "cc", "excludevd=1,5"}},
         {"/c0", "set", "cc", "includevd=5"},
         0},
        {"PrExcludeNone",
         defaultHost(),
         {{"/c0", "set", "pr", "excludevd=1"}},
         {"/c0", "set", "pr", "excludevd=none"},
         0},
        {"CcIncludeNoneWithoutDrives",
         defaultHost(),
         {{"/c0", "delete", "config", "force"}},
         {"/c0", "set", "cc", "includevd=none"},
         0},
        {"PrExcludeWithoutDrives",
         defaultHost(),
         {{"/c0", "delete", "config", "force"}},
         {"/c0", "set", "pr", "excludevd=none"},
         255},
        // The options of one twin only.
        {"PrMaxConcurrentZero", defaultHost(), {}, {"/c0", "set", "pr", "maxconcurrentpd=0"}, 255},
        {"PrMaxConcurrent", defaultHost(), {}, {"/c0", "set", "pr", "maxconcurrentpd=8", "includessds=off", "J"}, 0},
        {"PrIncludeSsds", defaultHost(), {{"/c0", "set", "pr", "includessds=on"}}, {"/c0", "show", "pr"}, 0},
        // The count is 16 bits wide: a larger one is refused, and the count stays.
        {"CcMaxVdAboveRange", defaultHost(), {}, {"/c0", "set", "cc", "maxvd=70000"}, 255},
        {"CcShowAfterMaxVdAboveRange",
         defaultHost(),
         {{"/c0", "set", "cc", "maxvd=70000"}},
         {"/c0", "show", "cc", "J"},
         0},
        // Factory defaults and the controllers without enhanced scheduling.
        {"PrFactory", defaultHost(), {{"/c0", "set", "pr=off"}}, {"/c0", "set", "pr", "factory"}, 0},
        {"CcFactoryWithoutEnhanced", noEnhanced, {}, {"/c0", "set", "cc", "factory"}, 255},
        {"PrOffWithoutEnhanced", noEnhanced, {{"/c0", "set", "pr=off"}}, {"/c0", "show", "pr"}, 0},
        {"CcOffWithoutEnhanced", noEnhanced, {{"/c0", "set", "cc=off"}}, {"/c0", "show", "cc"}, 0},
        // Locked fields.
        {"PrLocked",
         prLocked,
         {},
         {"/c0", "set", "pr", "maxconcurrentpd=2", "starttime=2027/01/01", "05", "execfrequency", "hours=6"},
         255},
        {"CcLockedMode", ccLocked, {}, {"/c0", "set", "cc=off"}, 255},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, SchedulesE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A cycle that has run a minute and a half has read its first four drives, which the
// schedule lists and counts, and is half way through the next four.
TEST(PatrolReadCycleE2eTest, MovesOnWithTheClock)
{
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, defaultHost(), {"/c0", "start", "pr"}).status, 0);
    const std::vector<std::string> later{"ZYLCLI2_SIM_NOW=" + std::to_string(kE2eHostMsValue + 90'000)};
    for (const auto& [name, args] : std::vector<std::pair<const char*, std::vector<std::string>>>{
             {"PrCycleUnderWay", {"/c0", "show", "pr"}},
             {"PrCycleUnderWayDrives", {"/c0/e252/sall", "show", "patrolread"}},
             {"PrCycleUnderWayDrivesJ", {"/c0/e252/s15-16", "show", "patrolread", "J"}}}) {
        const RunResult r = runOnHost(dir, defaultHost(), args, later);
        EXPECT_EQ(r.status, 0) << name;
        expectWholeOutput("schedules", name, args, withSystemTime(r.out));
    }
}

}  // namespace
