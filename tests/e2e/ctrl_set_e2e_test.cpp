// The controller property command end to end on the sample hosts: per property line
// the rows it gives (the JSON form parsed, the text form beside it), the exit status,
// how many write-backs reached the firmware (the reference's sequence number in the
// state file), and a second run whose show of the property reads the change back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/PropertyRows.h"
#include "e2e/RunProgram.h"

namespace {

using proprows::hostWith;
using proprows::Json;
using proprows::num;
using proprows::ok;
using proprows::prop;
using proprows::Rows;
using proprows::rowsAt;

// A refusal of the processor: -1 (printed 255) with the type "CLI".
std::string refused(const std::string& key, const std::string& message)
{
    return "Ctrl_Prop=" + key + "|Status=Failed|ErrType=CLI|ErrCd=#255|ErrMsg=" + message;
}
std::string psRefused(const std::string& key, const std::string& message)
{
    return "Prop=" + key + "|Status=Failed|ErrType=CLI|ErrCd=#255|ErrMsg=" + message;
}
const std::string kNonModifiable = "Non-Modifiable property";

// The sequence number of a controller's reference: the state file's once there is
// one, else the host's. Every accepted properties set raises it by one.
long referenceSeq(const ScratchFolder& dir, const std::string& host, int instance)
{
    std::string state = dir.read("host.state");
    if (!state.empty()) {
        Json s = Json::parse(state);
        for (const Json& c : s.at("controllers")) {
            if (c.at("instance") == instance) {
                return c.at("model").at("reference").get<long>() >> 16;
            }
        }
    }
    Json h = Json::parse(host.empty() ? defaultHost() : host);
    for (const Json& i : h.at("instances")) {
        if (i.at("instance") == instance) {
            const Json& ref = i.at("controller").at("reference");
            return (ref.is_string() ? std::stol(ref.get<std::string>(), nullptr, 0) : ref.get<long>()) >> 16;
        }
    }
    return -1;
}

struct ReadBack {
    std::vector<std::string> args;  // a show of the property
    Rows ok;
};

struct SetCase {
    const char* name;
    std::string host;               // empty: the bundled host
    std::vector<std::string> args;  // after "/c0 set"
    Rows ok, err;
    int exitStatus;
    int writes;  // write-backs the firmware saw
    std::vector<ReadBack> readBack{};
    std::string description = "None";
    std::string controller = "/c0";
};

void PrintTo(const SetCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlSetE2eTest : public ::testing::TestWithParam<SetCase> {};

TEST_P(CtrlSetE2eTest, RowsStatusAndWriteBack)
{
    const SetCase& c = GetParam();
    ScratchFolder dir;
    const int instance = c.controller == "/c1" ? 1 : 0;
    const long before = referenceSeq(dir, c.host, instance);
    std::vector<std::string> args = {c.controller, "set"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> jargs = args;
    jargs.push_back("J");
    RunResult r = runOnHost(dir, c.host, jargs);
    EXPECT_EQ(r.status, c.exitStatus);
    Json parsed = Json::parse(documentText(r.out));
    const Json& controller = parsed.at("Controllers").at(0);
    const Json& status = controller.at("Command Status");
    EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    EXPECT_EQ(status.at("Description"), c.description);
    EXPECT_EQ(rowsAt(status, "Detailed Status"), c.err);
    const Json data = controller.contains("Response Data") ? controller.at("Response Data") : Json::object();
    EXPECT_EQ(rowsAt(data, "Controller Properties"), c.ok);
    EXPECT_EQ(referenceSeq(dir, c.host, instance) - before, c.writes);

    // The second run reads each change back.
    for (const ReadBack& back : c.readBack) {
        std::vector<std::string> show = {c.controller, "show"};
        show.insert(show.end(), back.args.begin(), back.args.end());
        show.push_back("J");
        RunResult s = runOnHost(dir, c.host, show);
        Json shown = Json::parse(documentText(s.out)).at("Controllers").at(0);
        const Json sdata = shown.contains("Response Data") ? shown.at("Response Data") : Json::object();
        EXPECT_EQ(rowsAt(sdata, "Controller Properties"), back.ok) << back.args.at(0);
    }

    // The text form on a fresh host: the same status, and every row's label in it.
    ScratchFolder textDir;
    RunResult text = runOnHost(textDir, c.host, args);
    proprows::expectTextForm(text, c.exitStatus, {&c.ok, &c.err});
}

// Controller 0's properties with these fields locked.
std::string lockedHost(const std::string& fields)
{
    return hostWith({{"        \"properties\": {\n          \"values\": {\n            \"rebuildRate\": 30,",
                      "        \"properties\": {\n          \"locked\": [" + fields +
                          "],\n          \"values\": {\n            \"rebuildRate\": 30,"}});
}

// Controller 0's properties set answered by the firmware instead of the model.
std::string setAnswered(int fwStatus, int ext)
{
    return hostWith({{"\"instance\": 0,",
                      "\"instance\": 0,\n      \"overrides\": {\"dcmd\": [{\"opcode\": "
                      "\"0x01020200\", \"fwStatus\": " +
                          std::to_string(fwStatus) + ", \"fwExtStatus0\": " + std::to_string(ext) + "}]},"}});
}

std::string setRefused(int fwStatus)
{
    return hostWith({{"\"instance\": 0,",
                      "\"instance\": 0,\n      \"faults\": {\"dcmd\": [{\"opcode\": "
                      "\"0x01020200\", \"fwStatus\": " +
                          std::to_string(fwStatus) + "}]},"}});
}

const std::string kRebuild = "Rebuild Rate(%)";
const std::string kCcRate = "Consistency Check Rate(%)";
const char kFwError[] =
    "The requested operation cannot be completed because of a firmware error 16908800 and sub error code 0";
const std::string kRebuildRange = "Valid range for Rebuild Rate is from 1 to 100.";

std::vector<SetCase> frameCases()
{
    return {
        // One good property, one refused: the good one is written back.
        {"RateThenRefusedRate",
         "",
         {"rebuildrate=30", "ccrate=0"},
         {num(kRebuild, 30)},
         {refused(kCcRate, "Valid range for Consistency Check Rate is from 1 to 100.")},
         1,
         1,
         {{{"rebuildrate"}, {num(kRebuild, 30)}}}},
        // A failure between two good properties: both good ones reach the firmware.
        {"FailureBetweenTwoGood",
         "",
         {"rebuildrate=45", "bgirate=101", "prrate=70"},
         {num(kRebuild, 45), num("Patrol Read Rate(%)", 70)},
         {refused("BGI Rate(%)", "Valid range for Background Initialization Rate is from 1 to 100.")},
         1,
         1,
         {{{"rebuildrate"}, {num(kRebuild, 45)}}, {{"prrate"}, {num("Patrol Read Rate(%)", 70)}}}},
        // Everything refused: nothing is sent.
        {"EveryPropertyRefused",
         "",
         {"rebuildrate=0", "ccrate=101"},
         {},
         {refused(kRebuild, kRebuildRange),
          refused(kCcRate, "Valid range for Consistency Check Rate is from 1 to 100.")},
         1,
         0},
        // A non-modifiable property right after a good one.
        {"NonModifiableAfterGood",
         lockedHost("\"ccRate\""),
         {"rebuildrate=20", "ccrate=40"},
         {num(kRebuild, 20)},
         {refused(kCcRate, kNonModifiable)},
         1,
         1},
        // The same property twice: both rows, the later value stored, one write-back.
        {"PropertyGivenTwice",
         "",
         {"rebuildrate=10", "rebuildrate=90"},
         {num(kRebuild, 10), num(kRebuild, 90)},
         {},
         0,
         1,
         {{{"rebuildrate"}, {num(kRebuild, 90)}}}},
        // The write-back refused: no result rows, one row labelled with the last property.
        // The write-back refused: no result rows, one row labelled with the last property,
        // its text the description.
        {"WriteBackRefused",
         setRefused(4),
         {"rebuildrate=50", "abortcconerror=on"},
         {},
         {std::string("Ctrl_Prop=Abort CC On Error|Status=Failed|ErrType=DCMD|ErrCd=#4|ErrMsg=") + kFwError},
         1,
         0,
         {{{"rebuildrate"}, {num(kRebuild, 30)}}},
         kFwError},
        // Done with information: a reboot or a reset is needed, or the firmware halted.
        {"WriteBackAsksForReboot",
         setAnswered(1, 2),
         {"rebuildrate=50"},
         {num(kRebuild, 50)},
         {},
         0,
         0,
         {},
         "Reboot the system"},
        {"WriteBackAsksForReset",
         setAnswered(1, 3),
         {"rebuildrate=50"},
         {num(kRebuild, 50)},
         {},
         0,
         0,
         {},
         "A Controller reset is required"},
        {"WriteBackFirmwareHalted",
         setAnswered(1, 34),
         {"rebuildrate=50"},
         {num(kRebuild, 50)},
         {},
         0,
         0,
         {},
         "The Controller firmware is halted"},
    };
}

std::vector<SetCase> powerSavingCases()
{
    return {
        {"SpinDownHotSparesWithTime",
         "",
         {"ps=on", "type=hs", "spindowntime=60"},
         {prop("SpinDown HotSpare", "On"), prop("SpinDown Time", "60 minute(s)")},
         {},
         0,
         1},
        {"SpinDownTimeOutOfRange",
         "",
         {"ps", "spindowntime=20"},
         {},
         {psRefused("SpinDown Time", "SpinDown time value should be with in 30-1440 minutes")},
         1,
         0},
    };
}

std::vector<SetCase> rateCases()
{
    const std::string spinup = "Spinup Drive Count";
    return {
        {"RebuildRateHundred",
         "",
         {"rebuildrate=100"},
         {num(kRebuild, 100)},
         {},
         0,
         1,
         {{{"rebuildrate"}, {num(kRebuild, 100)}}}},
        {"RebuildRateAboveHundred", "", {"rebuildrate=101"}, {}, {refused(kRebuild, kRebuildRange)}, 1, 0},
        {"PatrolReadRateOne",
         "",
         {"prrate=1"},
         {num("Patrol Read Rate(%)", 1)},
         {},
         0,
         1,
         {{{"prrate"}, {num("Patrol Read Rate(%)", 1)}}}},
        {"BgiRateZero",
         "",
         {"bgirate=0"},
         {},
         {refused("BGI Rate(%)", "Valid range for Background Initialization Rate is from 1 to 100.")},
         1,
         0},
        {"CcRateFifty", "", {"ccrate=50"}, {num(kCcRate, 50)}, {}, 0, 1, {{{"ccrate"}, {num(kCcRate, 50)}}}},
        // The controller allows 240 drives: its whole range fits the 8-bit field.
        {"SpinupDriveCountAtTheLimit",
         "",
         {"spinupdrivecount=240"},
         {num(spinup, 240)},
         {},
         0,
         1,
         {{{"spinupdrivecount"}, {num(spinup, 240)}}}},
        {"SpinupDriveCountAboveTheLimit",
         "",
         {"spinupdrivecount=241"},
         {},
         {refused(spinup, "Valid range for Spinup PD Count is from 0 to 240.")},
         1,
         0},
        // A limit above 255 is cut to what the field holds.
        {"SpinupDriveCountOfALargeController",
         hostWith({{"\"supportedFWConfig.maxPhysicalDrives\": 240", "\"supportedFWConfig.maxPhysicalDrives\": 1024"}}),
         {"spinupdrivecount=256"},
         {},
         {refused(spinup, "Valid range for Spinup PD Count is from 0 to 255.")},
         1,
         0},
        {"SpinupDelayMax",
         "",
         {"spinupdelay=255"},
         {num("Spinup Delay(second(s))", 255)},
         {},
         0,
         1,
         {{{"spinupdelay"}, {num("Spinup Delay(second(s))", 255)}}}},
        {"SpinupDelayAboveMax",
         "",
         {"spinupdelay=256"},
         {},
         {refused("Spinup Delay(second(s))", "Valid range for Spinup delay is from 0 to 255.")},
         1,
         0},
        {"CoercionModeOne", "", {"coercionmode=1"}, {ok("Drive Coercion Mode", "1 (128 MiB)")}, {}, 0, 1},
        {"CoercionModeTwo",
         "",
         {"coercionmode=2"},
         {ok("Drive Coercion Mode", "2 (1 GiB)")},
         {},
         0,
         1,
         {{{"coercionmode"}, {ok("Drive Coercion Mode", "2 (1 GiB)")}}}},
        {"CoercionModeThree",
         "",
         {"coercionmode=3"},
         {},
         {refused("Drive Coercion Mode", "Valid range for Coercion Mode is from 0 to 2.")},
         1,
         0},
        {"EccBucketSize",
         "",
         {"eccbucketsize=255"},
         {num("Ecc Bucket Size(Entries)", 255)},
         {},
         0,
         1,
         {{{"eccbucketsize"}, {num("Ecc Bucket Size(Entries)", 255)}}}},
        {"EccBucketSizeAboveMax",
         "",
         {"eccbucketsize=256"},
         {},
         {refused("Ecc Bucket Size(Entries)", "Valid range for ECC Bucket size is from 0 to 255.")},
         1,
         0},
        // The leak rate's row is text.
        {"EccBucketLeakRateMax",
         "",
         {"eccbucketleakrate=65535"},
         {ok("Ecc Bucket Leak Rate(minute(s))", "65535")},
         {},
         0,
         1,
         {{{"eccbucketleakrate"}, {num("Ecc Bucket Leak Rate(minute(s))", 65535)}}}},
        {"EccBucketLeakRateAboveMax",
         "",
         {"eccbucketleakrate=65536"},
         {},
         {refused("Ecc Bucket Leak Rate(minute(s))", "Valid range for ECC Bucket Leak Rate is from 0 to 65535.")},
         1,
         0},
        {"RateLocked",
         lockedHost("\"patrolReadRate\""),
         {"prrate=500"},
         {},
         {refused("Patrol Read Rate(%)", kNonModifiable)},
         1,
         0},
    };
}

std::vector<SetCase> switchCases()
{
    return {
        {"AutoRebuildOffThenOn",
         "",
         {"autorebuild=off", "autorebuild=On"},
         {ok("Auto Rebuild", "Off"), ok("Auto Rebuild", "On")},
         {},
         0,
         1,
         {{{"autorebuild"}, {ok("Auto Rebuild", "On")}}}},
        // Two switches change only their own bits, in one write-back.
        {"TwoSwitches",
         "",
         {"abortcconerror=on", "maintainpdfailhistory=off"},
         {ok("Abort CC On Error", "On"), ok("Maintain Drive Fail History", "Off")},
         {},
         0,
         1,
         {{{"abortcconerror"}, {ok("Abort CC On Error", "On")}},
          {{"maintainpdfailhistory"}, {ok("Maintain Drive Fail History", "Off")}},
          {{"autorebuild"}, {ok("Auto Rebuild", "On")}}}},
        {"BootWithPreservedCache",
         "",
         {"bootwithpreservedcache=on"},
         {ok("Boot With Preserved Cache", "On")},
         {},
         0,
         1,
         {{{"bootwithpreservedcache"}, {ok("Boot With Preserved Cache", "On")}}}},
        {"SsdPatrolReadOff",
         "",
         {"supportssdpatrolread=off"},
         {ok("Support SSD Patrol Read", "Off")},
         {},
         0,
         1,
         {{{"supportssdpatrolread"}, {ok("Support SSD Patrol Read", "Off")}}}},
        {"ExposeEnclosureDevices",
         "",
         {"exposeencldevice=on"},
         {ok("Expose Enclosure Device", "On")},
         {},
         0,
         1,
         {{{"exposeencldevice"}, {ok("Expose Enclosure Device", "On")}}}},
        {"PatrolReadCorrectsUnconfiguredAreas",
         "",
         {"prcorrectunconfiguredareas=on"},
         {ok("Patrol Read Correct UnConfigured Areas", "On")},
         {},
         0,
         1,
         {{{"prcorrectunconfiguredareas"}, {ok("Patrol Read Correct UnConfigured Areas", "On")}}}},
        {"SwitchLocked",
         lockedHost("\"OnOffProperties.flags.enableAutoRebuild\""),
         {"autorebuild=off"},
         {},
         {refused("Auto Rebuild", kNonModifiable)},
         1,
         0},
        // Emergency spares for SMART errors need emergency-spare support.
        {"EmergencySmarter",
         "",
         {"esSMARTer=on"},
         {ok("Emergency SMARTer", "On")},
         {},
         0,
         1,
         {{{"esSMARTer"}, {ok("Emergency SMARTer", "On")}}}},
        {"EmergencySmarterWithoutSupport",
         hostWith(
             {{"\"adapterOperations.supportEmergencySpares\": 1", "\"adapterOperations.supportEmergencySpares\": 0"}}),
         {"esSMARTer=on", "rebuildrate=40"},
         {num(kRebuild, 40)},
         {refused("Emergency SMARTer", "Controller does not support Emergency Spare.")},
         1,
         1},
    };
}

INSTANTIATE_TEST_SUITE_P(Frame, CtrlSetE2eTest, ::testing::ValuesIn(frameCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(RatesAndLimits, CtrlSetE2eTest, ::testing::ValuesIn(rateCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(PowerSaving, CtrlSetE2eTest, ::testing::ValuesIn(powerSavingCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Switches, CtrlSetE2eTest, ::testing::ValuesIn(switchCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
