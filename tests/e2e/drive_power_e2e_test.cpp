// The enclosure clock, slot power, spin-up and drive phy counter reset commands run end
// to end on the default site: SAS, SATA and NVMe drives, enclosures named and missing,
// slots the firmware refuses, capabilities switched off, and the changes that a second
// run sees; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("drive_power",
                                    {
                                        {"SlotPowerOffSecondRun", "drive_enclosure/DriveReadFails"},
                                        {"SlotPowerOnAfterOff", "drive_ops/StoppedReplaceDriveFreesItsTarget"},
                                        {"ResetNothingSelected", "drive_ops/InsertNoDrive"},
                                        {"SpinUpSecondRun", "SpinUp"},
                                    });

// One row of the table below. The run of args is what the row judges, and before only prepares the
// state it meets: in SlotPowerOffSecondRun the power-off comes first and the 255 belongs to the
// show that follows.
struct DrivePowerCase {
    // Held as a bare pointer, so it must outlive the test run; the string literals in cases() do.
    // It also becomes part of the GoogleTest name, so it has to be unique and made of letters,
    // digits or underscores.
    const char* name;
    std::string host;
    // Each inner vector is one command line, and order matters: SlotPowerOnAfterOff switches the
    // slot off, then on, before its show. Left empty, the case starts from the host as described.
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DrivePowerCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const DrivePowerCase& c, std::ostream* os)
{
    *os << c.name;
}

class DrivePowerE2eTest : public ::testing::TestWithParam<DrivePowerCase> {};

TEST_P(DrivePowerE2eTest, WholeOutputAndExitStatus)
{
    // The group name is the one kSameAnswers is built with; change both together.
    expectCaseRun("drive_power", GetParam());
}

// Defined ahead of the instantiation, so it is initialised before cases() can copy it into the
// rows.
const std::string kDefault = sampleHost("default");

// Gives the default host with one capability flag turned from 1 to 0. The edit is made on text,
// not on parsed JSON, so key must be spelled in full, prefix included, and the description must
// keep one space after the colon. The quotes keep a longer key that contains this one from
// matching.
std::string withoutCapability(const char* key)
{
    return sampleHostWith("default", std::string("\"") + key + "\": 1", std::string("\"") + key + "\": 0");
}

// A name ending in J marks the JSON form of a command. The pairs on partly missing targets also
// swap the order, 252:10,19 against 252:19,10, so a missing target is met both last and first. One
// missing name is enough for 255, whereas eall on a controller without enclosures still ends in 0.
std::vector<DrivePowerCase> cases()
{
    // Shared by before and args, so that SpinUpSecondRun repeats exactly the same command.
    const std::vector<std::string> spinUp10{"/c0", "spinup", "drives=252:10"};
    return {
        // enclosure clock
        {"SetTimeEall", kDefault, {}, {"/c0/eall", "set", "time=systemtime"}, 0},
        {"SetTimeEallJ", kDefault, {}, {"/c0/eALL", "set", "time=systemtime", "J"}, 0},
        {"SetTimeNamedMissing", kDefault, {}, {"/c0/e252,5", "set", "time=systemtime"}, 255},
        {"SetTimeNamedMissingJ", kDefault, {}, {"/c0/e5,252", "set", "time=systemtime", "J"}, 255},
        {"SetTimeNoSesDevice",
         sampleHostWith("default", "\"sesId\": 4,", ""),
         {},
         {"/c1/e248", "set", "time=systemtime"},
         26},
        {"SetTimeNoEnclosures", kDefault, {}, {"/c2/eall", "set", "time=systemtime"}, 0},
        // slot power
        {"SlotPowerOff", kDefault, {}, {"/c0", "set", "drivepowerstate=off", "drives=252:6"}, 0},
        {"SlotPowerOffJ", kDefault, {}, {"/c0", "set", "drivepowerstate=off", "drives=252:6", "J"}, 0},
        {"SlotPowerOffSecondRun",
         kDefault,
         {{"/c0", "set", "drivepowerstate=off", "drives=252:6"}},
         {"/c0/e252/s6", "show"},
         255},
        {"SlotPowerOnAfterOff",
         kDefault,
         {{"/c0", "set", "drivepowerstate=off", "drives=252:6"}, {"/c0", "set", "drivepowerstate=on", "drives=252:6"}},
         {"/c0/e252/s6", "show"},
         0},
        {"SlotPowerCycleSecondFails",
         kDefault,
         {},
         {"/c0", "set", "drivepowerstate=powercycle", "drives=252:6,3,7"},
         11},
        {"SlotPowerCycleSecondFailsJ",
         kDefault,
         {},
         {"/c0", "set", "drivepowerstate=powercycle", "drives=252:6,3,7", "J"},
         11},
        {"SlotPowerOnBackwardsRange", kDefault, {}, {"/c0", "set", "drivepowerstate=on", "drives=252:11-9"}, 0},
        {"SlotPowerNoEnclosure", kDefault, {}, {"/c0", "set", "drivepowerstate=on", "drives=9:1"}, 8},
        {"SlotPowerUnsupported",
         withoutCapability("pdOperations.supportEnclSlotDFC"),
         {},
         {"/c0", "set", "drivepowerstate=off", "drives=252:6"},
         255},
        // spin-up
        {"SpinUp", kDefault, {}, spinUp10, 0},
        {"SpinUpJ", kDefault, {}, {"/c0", "spinup", "drives=252:10", "J"}, 0},
        // Spun up already: done again, as the first run.
        {"SpinUpSecondRun", kDefault, {spinUp10}, spinUp10, 0},
        {"SpinUpSeenByShow", kDefault, {spinUp10}, {"/c0/e252/s10", "show"}, 0},
        {"SpinUpSpunDownShow", kDefault, {}, {"/c0/e252/s10", "show"}, 0},
        {"SpinUpOneUnknown", kDefault, {}, {"/c0", "spinup", "drives=252:10,19"}, 255},
        {"SpinUpOneUnknownJ", kDefault, {}, {"/c0", "spinup", "drives=252:19,10", "J"}, 255},
        {"SpinUpNoneFound", kDefault, {}, {"/c0", "spinup", "drives=7:1-2"}, 255},
        {"SpinUpActiveDrive", kDefault, {}, {"/c0", "spinup", "drives=252:10,6"}, 0},
        // Drives already spinning are done, as a start unit on them is.
        {"SpinUpSpinning", kDefault, {}, {"/c0", "spinup", "drives=252:0-2"}, 0},
        {"SpinUpSpinningJ", kDefault, {}, {"/c0", "spinup", "drives=252:0-2", "J"}, 0},
        {"SpinUpSpinningSeenLater", kDefault, {{"/c0", "spinup", "drives=252:0-2"}}, {"/c0/e252/s0-2", "show"}, 0},
        {"SpinUpAllMarker", kDefault, {}, {"/c0", "spinup", "drives=252:577"}, 255},
        {"SpinUpUnsupported", withoutCapability("pdOperations.supportManualPDPowerState"), {}, spinUp10, 255},
        // phy error counter reset
        {"ResetSas", kDefault, {}, {"/c0/e252/s10", "reset", "phyerrorcounters"}, 0},
        {"ResetSasJ", kDefault, {}, {"/c0/e252/s10", "reset", "phyerrorcounters", "J"}, 0},
        {"ResetSasSecondRun",
         kDefault,
         {{"/c0/e252/s10", "reset", "phyerrorcounters"}},
         {"/c0/e252/s10", "show", "phyerrorcounters"},
         0},
        {"ResetSata", kDefault, {}, {"/c0/e252/s6", "reset", "phyerrorcounters"}, 0},
        {"ResetSataSecondRunJ",
         kDefault,
         {{"/c0/e252/s6", "reset", "phyerrorcounters"}},
         {"/c0/e252/s6", "show", "phyerrorcounters", "J"},
         0},
        {"ResetNvme", kDefault, {}, {"/c0/e252/s8", "reset", "phyerrorcounters"}, 255},
        {"ResetNvmeJ", kDefault, {}, {"/c0/e252/s8", "reset", "phyerrorcounters", "J"}, 255},
        {"ResetSataThenNvme", kDefault, {}, {"/c0/e252/s6,8", "reset", "phyerrorcounters"}, 255},
        {"ResetRangeWithMissingSlot", kDefault, {}, {"/c0/e252/s10-11", "reset", "phyerrorcounters"}, 255},
        {"ResetNothingSelected", kDefault, {}, {"/c0/e9/s1", "reset", "phyerrorcounters"}, 255},
    };
}

// The generator's result ends the full test name, as in
// Runs/DrivePowerE2eTest.WholeOutputAndExitStatus/SpinUp, which lets a filter pick one case by its
// name instead of its index.
INSTANTIATE_TEST_SUITE_P(Runs, DrivePowerE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DrivePowerCase>& info) {
                             return std::string(info.param.name);
                         });

// The clock the enclosure was given is the host's time of the run: the state file
// keeps what the SES device was told.
TEST(SetEnclosureTimeE2e, TheSesDeviceKeepsTheHostTime)
{
    ScratchFolder dir;
    // Read before the program starts, so the time it sends cannot be earlier except by the cut to
    // whole seconds: with 5750 here, a kept value of 5000 is still right, hence the rounded lower
    // bound below.
    const auto before =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    RunResult r = runOnHost(dir, kDefault, {"/c0/e252", "set", "time=systemtime", "J"});
    // Stops here on failure, since a state file that is missing or empty would make the parse
    // below throw.
    ASSERT_EQ(r.status, 0);
    std::ifstream in(dir.path() + "/host.state");
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json state = nlohmann::json::parse(text.str());
    // Dumping again without indentation puts the number straight after the colon, however the file
    // was laid out. Searching the text also spares the test from knowing where in the state the
    // field sits; the first match is taken.
    const std::string dump = state.dump();
    const std::string key = "\"sesTimestamp\":";
    const size_t at = dump.find(key);
    // Must end the test when the key is absent, because npos plus the key's length would wrap
    // round to a small, meaningless offset.
    ASSERT_NE(at, std::string::npos);
    // The substring runs to the end of the document; stoll stops at the first character that is
    // not a digit.
    const long long kept = std::stoll(dump.substr(at + key.size()));
    // Whole seconds of the host's clock, in milliseconds.
    EXPECT_GE(kept, before / 1000 * 1000);
    // Allows a minute between the reading above and the moment the program takes its own time.
    EXPECT_LE(kept, before + 60000);
    EXPECT_EQ(kept % 1000, 0);
}

}  // namespace
