// The controller property command end to end on the sample hosts: per property line
// the rows it gives (the JSON form parsed, the text form beside it), the exit status,
// how many write-backs reached the firmware (the reference's sequence number in the
// state file), and a second run whose show of the property reads the change back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <iomanip>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/PropertyRows.h"
#include "e2e/RunProgram.h"

namespace {

using proprows::failed;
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

// Controller 0's requests of the opcode refused with the firmware status.
std::string setRefusedOpcode(const char* opcode, int fwStatus)
{
    return hostWith(
        {{"\"instance\": 0,", std::string("\"instance\": 0,\n      \"faults\": {\"dcmd\": [{\"opcode\": \"") + opcode +
                                  "\", \"fwStatus\": " + std::to_string(fwStatus) + "}]},"}});
}

std::string setRefused(int fwStatus)
{
    return setRefusedOpcode("0x01020200", fwStatus);
}

const std::string kRebuild = "Rebuild Rate(%)";
const std::string kCcRate = "Consistency Check Rate(%)";
// A firmware error refusal that gives no extended status: error and sub error 0.
const char kFwError[] =
    "The requested operation cannot be completed because of a firmware error 0 and sub error code 0";
const std::string kRebuildRange = "Valid range for Rebuild Rate is from 1 to 100.";
const std::string kStatus34 = "Failed with dcmd status 34 ";
// A status 3 refusal: a hardware error, its text and number the reason it gives.
const std::string kStatus3 = "The requested operation is not possible because of a PCI error";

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
        // Status 34 refused, not answered "done, with information": a failure.
        {"WriteBackRefusedWithStatus34",
         setRefused(34),
         {"rebuildrate=50"},
         {},
         {failed(kRebuild, "DCMD", 34, kStatus34)},
         1,
         0,
         {{{"rebuildrate"}, {num(kRebuild, 30)}}},
         kStatus34},
        // Status 3 refused is a hardware error, not the reset note: a failure too.
        {"WriteBackRefusedWithStatus3",
         setRefused(3),
         {"rebuildrate=50"},
         {},
         {failed(kRebuild, "DCMD", 6, kStatus3)},
         1,
         0,
         {{{"rebuildrate"}, {num(kRebuild, 30)}}},
         kStatus3},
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
        // The write-back of the settings refused: its row is labelled with the feature.
        {"SpinDownWriteBackRefused",
         setRefused(4),
         {"ps=on", "type=hs"},
         {},
         {failed("PS", "DCMD", 4, kFwError)},
         1,
         0,
         {},
         kFwError},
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

std::vector<SetCase> timeAndNameCases()
{
    const std::string name31 = "Rack-7-East-Primary-Controller1";
    return {
        {"Name",
         "",
         {"name=Rack7-East"},
         {ok("Name", "Rack7-East")},
         {},
         0,
         1,
         {{{"name"}, {ok("Name", "Rack7-East")}}}},
        {"NameOf31Characters",
         "",
         {"name=" + name31},
         {ok("Name", name31)},
         {},
         0,
         1,
         {{{"name"}, {ok("Name", name31)}}}},
        // A controller has one name: a list is refused, and the name stays.
        {"NameList",
         "",
         {"name=a,b"},
         {},
         {refused("Name", "Multiple names not accepted.")},
         1,
         0,
         {{{"name"}, {ok("Name", "bay2-primary")}}}},
        {"NameOf32Characters",
         "",
         {"name=" + name31 + "X"},
         {},
         {refused("Name", "Controller name cannot exceed 31 characters.")},
         1,
         0,
         {{{"name"}, {ok("Name", "bay2-primary")}}}},
        // A name the controller could not give back as typed is refused before the request.
        {"NameNotUtf8",
         "",
         {"name=ab\xe9"},
         {},
         {refused("Name", "Invalid characters present in the name.")},
         1,
         0,
         {{{"name"}, {ok("Name", "bay2-primary")}}}},
        {"NameWithControlCharacter",
         "",
         {"name=ab\x01"},
         {},
         {refused("Name", "Invalid characters present in the name.")},
         1,
         0,
         {{{"name"}, {ok("Name", "bay2-primary")}}}},
    };
}

std::vector<SetCase> typeOptionCases()
{
    const std::string internal = "SMART/Temperature Poll Interval-For Internal PDs only(second(s))";
    const std::string external = "SMART/Temperature Poll Interval-For External PDs only(second(s))";
    const std::string pollRange = "Valid range for Smart Poll Interval is from 5 to 1800.";
    return {
        {"PollIntervalInternalLow",
         "",
         {"smartpollinterval=5", "pdtype=internal"},
         {num(internal, 5)},
         {},
         0,
         1,
         {{{"smartpollinterval"}, {num(internal, 5), num(external, 300)}}}},
        {"PollIntervalInternalHigh",
         "",
         {"smartpollinterval=1800", "pdtype=Internal"},
         {num(internal, 1800)},
         {},
         0,
         1},
        {"PollIntervalBelowRange",
         "",
         {"smartpollinterval=4", "pdtype=internal"},
         {},
         {refused(internal, pollRange)},
         1,
         0},
        {"PollIntervalAboveRange",
         "",
         {"smartpollinterval=1801", "pdtype=internal"},
         {},
         {refused(internal, pollRange)},
         1,
         0},
        // Only the external interval changes.
        {"PollIntervalExternal",
         "",
         {"smartpollinterval=60", "pdtype=external"},
         {num(external, 60)},
         {},
         0,
         1,
         {{{"smartpollinterval"}, {num(internal, 300), num(external, 60)}}}},
        {"PollIntervalOfRaidDrives",
         "",
         {"smartpollinterval=60", "pdtype=raid"},
         {},
         {refused("SmartPollInterval", "Invalid Drive Type")},
         1,
         0},
        {"PollIntervalLocked",
         "",
         {"smartpollinterval=60", "pdtype=external"},
         {},
         {refused(external, kNonModifiable)},
         1,
         0,
         {},
         "None",
         "/c1"},
        // A property the firmware does not report cannot be changed either.
        {"RateNotReported", "", {"rebuildrate=40"}, {}, {refused(kRebuild, kNonModifiable)}, 1, 0, {}, "None", "/c1"},
        // Reset on clears the disable bit.
        {"OnlineResetAllOn",
         "",
         {"ocr=on", "type=all"},
         {ok("All Online Controller Reset", "On")},
         {},
         0,
         1,
         {{{"ocr"}, {ok("Auto Online Controller Reset", "On"), ok("All Online Controller Reset", "On")}}}},
        {"OnlineResetAutoOff",
         "",
         {"ocr=off", "type=auto"},
         {ok("Auto Online Controller Reset", "Off")},
         {},
         0,
         1,
         {{{"ocr"}, {ok("Auto Online Controller Reset", "Off"), ok("All Online Controller Reset", "On")}}}},
        // "automatic" is the grammar's other word for auto.
        {"OnlineResetAutomaticOff",
         "",
         {"ocr=off", "type=automatic"},
         {ok("Auto Online Controller Reset", "Off")},
         {},
         0,
         1,
         {{{"ocr"}, {ok("Auto Online Controller Reset", "Off"), ok("All Online Controller Reset", "On")}}}},
        {"OnlineResetLocked",
         lockedHost("\"OnOffProperties.flags.disableAllOnlineCtrlReset\""),
         {"ocr=off", "type=all"},
         {},
         {refused("Online Controller Reset", kNonModifiable)},
         1,
         0},
        // Each type option is its property's own; the others go on around them.
        {"TypeOptionsAmongOthers",
         "",
         {"smartpollinterval=60", "pdtype=external", "ocr=off", "type=auto", "rebuildrate=40"},
         {num(external, 60), ok("Auto Online Controller Reset", "Off"), num(kRebuild, 40)},
         {},
         0,
         1,
         {{{"rebuildrate"}, {num(kRebuild, 40)}}}},
    };
}

std::vector<SetCase> driveFailureCases()
{
    const std::string copybackOff =
        hostWith({{"\"OnOffProperties.flags.enableCopyBack\": 1,", "\"OnOffProperties.flags.enableCopyBack\": 0,"}});
    const std::string raidSmart = "Fail On Smart Error-RAID PDs";
    return {
        {"FailOnSmartErrorJbod",
         "",
         {"failonsmarterror=on", "pdtype=jbod"},
         {ok("Fail On Smart Error-JBOD PDs", "On")},
         {},
         0,
         1,
         {{{"failonsmarterror"}, {ok(raidSmart, "Off"), ok("Fail On Smart Error-JBOD PDs", "On")}}}},
        {"FailOnSmartErrorOtherType",
         "",
         {"failonsmarterror=on", "pdtype=internal"},
         {},
         {refused("Fail On Smart Error", "Invalid Drive Type")},
         1,
         0},
        // Only the word on means on.
        {"SmartPollYesIsOff",
         "",
         {"smartpoll=off", "pdtype=raid"},
         {ok("SmartPoll-RAID PDs", "Off")},
         {},
         0,
         1,
         {{{"smartpoll"}, {ok("SmartPoll-RAID PDs", "Off"), ok("SmartPoll-JBOD PDs", "Off")}}}},
        {"SmartPollJbod", "", {"smartpoll=on", "pdtype=jbod"}, {ok("SmartPoll-JBOD PDs", "On")}, {}, 0, 1},
        {"SmartPollOtherType",
         "",
         {"smartpoll=on", "pdtype=external"},
         {},
         {refused("SmartPoll", "Invalid Drive Type")},
         1,
         0},
        // A refused option does not stop the others.
        {"FailureEventsOneRefused",
         "",
         {"pdfaileventoptions", "detectiontype=5", "correctiveaction=1"},
         {ok("Drive Corrective Action", "1")},
         {refused("Drive Detection Type", "Valid range for Detection PD is from 0 to 3.")},
         1,
         1,
         {{{"pdfaileventoptions"},
           {ok("Drive Detection Type", "Disabled"), ok("Drive Corrective Action", "Take Corrective Action"),
            ok("Drive Error Threshold", "Every 8 Hours")}}}},
        // The limit test sees the whole number, not its low 8 bits: nothing is set.
        {"FailureEventsDetection256",
         "",
         {"pdfaileventoptions", "detectiontype=256"},
         {},
         {refused("Drive Detection Type", "Valid range for Detection PD is from 0 to 3.")},
         1,
         0,
         {{{"pdfaileventoptions"},
           {ok("Drive Detection Type", "Disabled"), ok("Drive Corrective Action", "Only Log Events"),
            ok("Drive Error Threshold", "Every 8 Hours")}}}},
        {"FailureEventsEachBeyondEightBits",
         "",
         {"pdfaileventoptions", "detectiontype=257", "correctiveaction=257", "errorthreshold=256"},
         {},
         {refused("Drive Detection Type", "Valid range for Detection PD is from 0 to 3."),
          refused("Drive Corrective Action", "Valid range for PD corrective Action is from 0 to 1."),
          refused("Drive Error Threshold", "Valid range for PD Error Threshold is from 0 to 3.")},
         1,
         0,
         {{{"pdfaileventoptions"},
           {ok("Drive Detection Type", "Disabled"), ok("Drive Corrective Action", "Only Log Events"),
            ok("Drive Error Threshold", "Every 8 Hours")}}}},
        {"FailureEventsTwo",
         "",
         {"pdfaileventoptions", "detectiontype=2", "errorthreshold=3"},
         {ok("Drive Detection Type", "Enabled, High latency is Not OK"), ok("Drive Error Threshold", "3")},
         {},
         0,
         1,
         {{{"pdfaileventoptions"},
           {ok("Drive Detection Type", "Enabled, High latency is Not OK"),
            ok("Drive Corrective Action", "Only Log Events"), ok("Drive Error Threshold", "Every 5 minutes")}}}},
        {"FailureEventsThresholdAboveRange",
         "",
         {"pdfaileventoptions", "errorthreshold=4"},
         {},
         {refused("Drive Error Threshold", "Valid range for PD Error Threshold is from 0 to 3.")},
         1,
         0},
        // A detection type that cannot change stops the options behind it.
        {"FailureEventsDetectionLocked",
         lockedHost("\"pdDegradedMedia.pdDegradedMediaOptions.detectionType\""),
         {"pdfaileventoptions", "detectiontype=1", "correctiveaction=1", "errorthreshold=1"},
         {},
         {refused("Drive Detection Type", kNonModifiable)},
         1,
         0},
        {"FailureEventsWithoutSupport",
         hostWith({{"\"pdOperations.supportDegradedMedia\": 1", "\"pdOperations.supportDegradedMedia\": 0"}}),
         {"pdfaileventoptions", "detectiontype=1"},
         {},
         {refused("Drive Failure Event Options", "Controller does not support PD Failure Event Options.")},
         1,
         0},
        {"ReplaceDriveAll",
         "",
         {"replacedrive=on", "type=all"},
         {ok("Replace Drive", "On"), ok("SSD SMARTer Enabled", "On"), ok("HDD SMARTer Enabled", "On")},
         {},
         0,
         1,
         {{{"replacedrive"},
           {ok("Replace Drive", "On"), ok("SSD SMARTer Enabled", "On"), ok("HDD SMARTer Enabled", "On")}}}},
        // Only the flags that may change are changed and reported.
        {"ReplaceDriveAllWithSsdLocked",
         lockedHost("\"OnOffProperties.flags.enableCopyBackOnSSDSMARTer\""),
         {"replacedrive=on", "type=all"},
         {ok("Replace Drive", "On"), ok("HDD SMARTer Enabled", "On")},
         {},
         0,
         1},
        {"ReplaceDriveAllWithCopybackLocked",
         lockedHost("\"OnOffProperties.flags.enableCopyBack\""),
         {"replacedrive=on", "type=all"},
         {},
         {refused("Replace Drive", kNonModifiable)},
         1,
         0},
        {"ReplaceDriveSmartSsdWithoutCopyback",
         copybackOff,
         {"replacedrive=on", "type=smartssd"},
         {},
         {refused("Replace Drive", "Replace PD is in disabled state.")},
         1,
         0},
        {"ReplaceDriveSmartSsdOffWithoutCopyback",
         copybackOff,
         {"replacedrive=off", "type=smartssd"},
         {ok("Replace Drive", "SMARTSSD")},
         {},
         0,
         1},
        {"ReplaceDriveSmartHdd",
         "",
         {"replacedrive=on", "type=smarthdd"},
         {ok("Replace Drive", "SMARTHDD")},
         {},
         0,
         1,
         {{{"replacedrive"},
           {ok("Replace Drive", "On"), ok("SSD SMARTer Enabled", "Off"), ok("HDD SMARTer Enabled", "On")}}}},
        {"ReplaceDriveController",
         "",
         {"replacedrive=off", "type=ctrl"},
         {ok("Replace Drive", "CTRL")},
         {},
         0,
         1,
         {{{"replacedrive"},
           {ok("Replace Drive", "Off"), ok("SSD SMARTer Enabled", "Off"), ok("HDD SMARTer Enabled", "Off")}}}},
        {"EmergencyGlobalSpares",
         "",
         {"es=on", "ghs"},
         {ok("Emergency GHS", "On")},
         {},
         0,
         1,
         {{{"es"}, {ok("Emergency GHS", "On"), ok("Emergency UG", "Off")}}}},
        {"EmergencyUnconfiguredGood",
         "",
         {"es=on", "ug"},
         {ok("Emergency UG", "On")},
         {},
         0,
         1,
         {{{"es"}, {ok("Emergency GHS", "Off"), ok("Emergency UG", "On")}}}},
        {"EmergencyWithoutSupport",
         hostWith(
             {{"\"adapterOperations.supportEmergencySpares\": 1", "\"adapterOperations.supportEmergencySpares\": 0"}}),
         {"es=on", "ghs"},
         {},
         {refused("Emergency", "Controller does not support Emergency Spare.")},
         1,
         0},
    };
}

std::vector<SetCase> bootAndJbodCases()
{
    const std::string rate = "Expansion Rate(%)";
    const std::string rateRange = "Valid range for Online Capacity Expansion Rate is from 1 to 100.";
    const std::string offload = "Cache Offload Encryption Type";
    std::vector<SetCase> cases = {
        {"EnergyPackWarningOff",
         "",
         {"energypackwarning=off"},
         {ok("Energy Pack Warning", "Off")},
         {},
         0,
         1,
         {{{"energypackwarning"}, {ok("Energy Pack Warning", "Off")}}}},
        {"BootModeSafeMode",
         "",
         {"bootmode=smoe"},
         {ok("Boot Mode", "SMOE")},
         {},
         0,
         1,
         {{{"bootmode"}, {ok("Boot Mode", "SMOE")}}}},
        // The refused key stops nothing else: the rate is written back.
        {"StopOnErrorBesideARate",
         "",
         {"stoponerror=on", "rebuildrate=40"},
         {num(kRebuild, 40)},
         {refused("Boot Mode", "unsupported option")},
         1,
         1,
         {{{"rebuildrate"}, {num(kRebuild, 40)}}}},
        {"BootModeLocked",
         lockedHost("\"bootMode\""),
         {"bootmode=COE"},
         {},
         {refused("Boot Mode", kNonModifiable)},
         1,
         0},
        // The rate's row is a number; the range test sees the whole number.
        {"ExpansionRateHundred", "", {"ocerate=100"}, {num(rate, 100)}, {}, 0, 1, {{{"ocerate"}, {num(rate, 100)}}}},
        {"ExpansionRateOne", "", {"ocerate=1"}, {num(rate, 1)}, {}, 0, 1},
        {"ExpansionRateZero", "", {"ocerate=0"}, {}, {refused(rate, rateRange)}, 1, 0},
        {"ExpansionRate101", "", {"ocerate=101"}, {}, {refused(rate, rateRange)}, 1, 0},
        {"ExpansionRate356",
         "",
         {"ocerate=356"},
         {},
         {refused(rate, rateRange)},
         1,
         0,
         {{{"ocerate"}, {num(rate, 30)}}}},
        {"SesVpdAssociationLun",
         "",
         {"sesvpdassociation=Lun"},
         {ok("SES VPD Association", "LUN")},
         {},
         0,
         1,
         {{{"sesvpdassociation"}, {ok("SES VPD Association", "LUN")}}}},
        {"SesVpdAssociationTargetPort",
         "",
         {"sesvpdassociation=lun", "sesvpdassociation=targetport"},
         {ok("SES VPD Association", "LUN"), ok("SES VPD Association", "TARGETPORT")},
         {},
         0,
         1,
         {{{"sesvpdassociation"}, {ok("SES VPD Association", "TargetPort")}}}},
        {"SesVpdAssociationWithoutSupport",
         "",
         {"sesvpdassociation=lun"},
         {},
         {refused("SES VPD Association", "SesMultipathConfig is not supported.")},
         1,
         0,
         {},
         "None",
         "/c1"},
        {"JbodSesManagement",
         "",
         {"jbodsesmgmt=on"},
         {ok("JBOD SES Management", "On")},
         {},
         0,
         1,
         {{{"jbodsesmgmt"}, {ok("JBOD SES Management", "On")}}}},
        {"JbodFailHistory",
         "",
         {"maintainjbodfailhistory=on"},
         {ok("Maintain PD Fail History - JBOD", "On")},
         {},
         0,
         1,
         {{{"maintainjbodfailhistory"}, {ok("Maintain PD Fail History - JBOD", "On")}}}},
        {"BaseEnclosureLevelOne",
         "",
         {"BaseEnclLevel=1"},
         {ok("Base Enclosure Level", "Enclosure level enumeration start with One")},
         {},
         0,
         1,
         {{{"baseenclLevel"}, {ok("Base Enclosure Level", "Enclosure level enumeration start with One")}}}},
        {"BaseEnclosureLevelTwo",
         "",
         {"BaseEnclLevel=2"},
         {},
         {refused("Base Enclosure Level", "Valid range for Base Enclosure Level is from 0 to 1.")},
         1,
         0},
        // 0 and 1 are stored as the firmware's codes 1 (none) and 2 (AES-XTS 256).
        {"CacheOffloadNone",
         "",
         {"CacheOffloadEncType=0"},
         {ok(offload, "None")},
         {},
         0,
         1,
         {{{"cacheoffloadenctype"}, {ok(offload, "None")}}}},
        {"CacheOffload256",
         "",
         {"CacheOffloadEncType=0", "CacheOffloadEncType=1"},
         {ok(offload, "None"), ok(offload, "256-bit")},
         {},
         0,
         1,
         {{{"cacheoffloadenctype"}, {ok(offload, "256-bit")}}}},
        {"CacheOffloadTwo",
         "",
         {"CacheOffloadEncType=2"},
         {},
         {refused(offload, "Valid range for CacheOffload Encryption Type is from 0 to 1.")},
         1,
         0},
        {"DriveWceForRebuild",
         "",
         {"drivewceforrebuild=on"},
         {ok("Drive WCE For Rebuild", "On")},
         {},
         0,
         1,
         {{{"drivewceforrebuild"}, {ok("Drive WCE For Rebuild", "On")}}}},
        {"TemperaturePollOff", "", {"pdtemppoll=off"}, {ok("PD Temperature Poll", "Off")}, {}, 0, 1},
        {"TemperaturePollLocked",
         "",
         {"pdtemppoll=off"},
         {},
         {refused("PD Temperature Poll", kNonModifiable)},
         1,
         0,
         {},
         "None",
         "/c1"},
        // The two JBOD security modes exclude each other.
        {"FwJbodSecurityAfterHostSecurity",
         "",
         {"hostjbodsecurity=on", "fwjbodsecurity=on"},
         {ok("Host Managed Security on JBOD", "On"), ok("FW Security on JBOD", "On")},
         {},
         0,
         1,
         {{{"hostjbodsecurity"}, {ok("Host Managed Security on JBOD", "Off")}},
          {{"fwjbodsecurity"}, {ok("FW Security on JBOD", "On")}}}},
        {"HostJbodSecurityOffLeavesFwSecurity",
         "",
         {"fwjbodsecurity=on", "hostjbodsecurity=off"},
         {ok("FW Security on JBOD", "On"), ok("Host Managed Security on JBOD", "Off")},
         {},
         0,
         1,
         {{{"fwjbodsecurity"}, {ok("FW Security on JBOD", "On")}}}},
    };
    // Boot-mode words that are no boot mode of the controller, and keys of the grammar
    // that set nothing here: refused, nothing sent, the mode read back unchanged.
    const std::pair<const char*, std::string> unsupported[] = {
        {"BootModeFullWord", "bootmode=headlesscontinueonerror"},
        {"StopOnErrorOn", "stoponerror=on"},
        {"SoeOff", "soe=off"},
        {"CoeOff", "coe=off"},
        {"HeadlessContinueOnErrorOn", "headlesscontinueonerror=on"},
        {"SmoeOff", "smoe=off"},
        {"SmeOn", "sme=on"},
        {"HeadlessSafeModeOn", "headlesssafemode=on"},
        {"AutoEnhancedImportOff", "autoenhancedimport=off"},
    };
    for (const auto& [name, option] : unsupported) {
        const std::string label = option.starts_with("auto") ? "Auto Enhanced Import" : "Boot Mode";
        cases.push_back({name,
                         "",
                         {option},
                         {},
                         {refused(label, "unsupported option")},
                         1,
                         0,
                         {{{"bootmode"}, {ok("Boot Mode", "COE")}}}});
    }
    return cases;
}

std::vector<SetCase> powerSavingMoreCases()
{
    return {
        {"SpinDownOffForAll",
         "",
         {"ps=off", "type=all"},
         {prop("SpinDown Unconfigured Drive", "Off"), prop("SpinDown HotSpare", "Off")},
         {},
         0,
         1,
         {{{"ps"},
           {prop("SpinDown Unconfigured Drive", "Off"), prop("SpinDown HotSpare", "Off"),
            prop("SpinDown Time", "30 minute(s)"), prop("SpinUpEnclDelay", "6 second(s)"),
            prop("SpinUpEnclDriveCount", "2 ")}}}},
        {"SpinUpEnclosureDriveCountMax",
         "",
         {"ps", "spinupencldrivecount=255"},
         {prop("SpinUpEnclDriveCount", "255")},
         {},
         0,
         1},
        {"SpinUpEnclosureDriveCountAboveMax",
         "",
         {"ps", "spinupencldrivecount=256"},
         {},
         {psRefused("SpinUpEnclDriveCount", "SpinUpEnclDriveCount value range is from 0 to 255")},
         1,
         0},
    };
}

std::vector<SetCase> spinDownCases()
{
    const std::string kSpin = "Spindown ";
    const std::string at = " at shutdown";
    // Controller 0's spin-down mask of which only these bits may change.
    auto maskHost = [](const char* bits) {
        return hostWith({{"        \"properties\": {\n          \"values\": {\n            \"rebuildRate\": 30,",
                          std::string("        \"properties\": {\n          \"modifiable\": "
                                      "{\"enableSpinDownConfiguredAtShutdown\": \"") +
                              bits + "\"},\n          \"values\": {\n            \"rebuildRate\": 30,"}});
    };
    const std::string label = "Spin Down PDs At Shutdown";
    return {
        {"SataHddBothAttachments",
         "",
         {"pdspindownatshutdown", "satahdd=on"},
         {ok(kSpin + "direct attached SATA HDD" + at, "ON"), ok(kSpin + "expander attached SATA HDD" + at, "ON")},
         {},
         0,
         1,
         {{{"pdspindownatshutdown"},
           {ok(kSpin + "direct attached SAS HDD" + at, "ON"), ok(kSpin + "expander attached SAS HDD" + at, "OFF"),
            ok(kSpin + "direct attached SAS SSD" + at, "OFF"), ok(kSpin + "expander attached SAS SSD" + at, "OFF"),
            ok(kSpin + "direct attached SATA HDD" + at, "ON"), ok(kSpin + "expander attached SATA HDD" + at, "ON"),
            ok(kSpin + "direct attached SATA SSD" + at, "OFF"), ok(kSpin + "expander attached SATA SSD" + at, "OFF"),
            ok(kSpin + "direct attached NVME SSD" + at, "OFF"), ok(kSpin + "switch attached NVME SSD" + at, "OFF")}}}},
        {"SasHddDirectOff",
         "",
         {"pdspindownatshutdown", "type=direct", "sashdd=off"},
         {ok(kSpin + "direct attached SAS HDD" + at, "OFF")},
         {},
         0,
         1},
        {"NvmeBySwitch",
         "",
         {"pdspindownatshutdown", "type=switch", "nvmessd=on"},
         {ok(kSpin + "switch attached NVMe SSD" + at, "ON")},
         {},
         0,
         1},
        // The kinds in their fixed order.
        {"SeveralKinds",
         "",
         {"pdspindownatshutdown", "type=expander", "sashdd=on", "satassd=off"},
         {ok(kSpin + "expander attached SAS HDD" + at, "ON"), ok(kSpin + "expander attached SATA SSD" + at, "OFF")},
         {},
         0,
         1},
        {"OnlyTheDirectSasHddBit",
         maskHost("0x0040"),
         {"pdspindownatshutdown", "type=direct", "sashdd=on"},
         {ok(kSpin + "direct attached SAS HDD" + at, "ON")},
         {},
         0,
         1},
        {"BothSasHddBitsWhereOneMayChange",
         maskHost("0x0040"),
         {"pdspindownatshutdown", "sashdd=on"},
         {},
         {refused(label, kNonModifiable)},
         1,
         0},
        // A kind refused after one accepted: nothing stored, and no row claims a change.
        {"RefusedKindWithdrawsTheRows",
         maskHost("0x00C0"),
         {"pdspindownatshutdown", "sashdd=off", "satahdd=on"},
         {},
         {refused(label, kNonModifiable)},
         1,
         0},
        {"MaskLocked",
         lockedHost("\"enableSpinDownConfiguredAtShutdown\""),
         {"pdspindownatshutdown", "sasssd=on"},
         {},
         {refused(label, kNonModifiable)},
         1,
         0},
        {"HddSpindownFiltered",
         "",
         {"hddspindown=none", "hddspindown=filtered"},
         {ok("HDD PD Spindown at shutdown", "NONE"), ok("HDD PD Spindown at shutdown", "FILTERED")},
         {},
         0,
         1},
        {"HddSpindownAll",
         "",
         {"hddspindown=All"},
         {ok("HDD PD Spindown at shutdown", "ALL")},
         {},
         0,
         1,
         {{{"hddspindown"},
           {ok("HDD PD Spindown at shutdown", "All"), ok(kSpin + "direct attached SAS HDD" + at, "ON"),
            ok(kSpin + "expander attached SAS HDD" + at, "OFF"), ok(kSpin + "direct attached SATA HDD" + at, "OFF"),
            ok(kSpin + "expander attached SATA HDD" + at, "OFF")}}}},
    };
}

std::vector<SetCase> switchChoiceCases()
{
    const std::string nvme = "SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s))";
    const std::string timeout = "SMART Poll Command Timeout Interval in (second(s))";
    const std::string timeoutRange =
        "Valid range for Smart Poll Command Timeout Interval(second(s)) is from 30 to 150.";
    return {
        {"DataLossWarningOn",
         "",
         {"datalosswarning=On"},
         {ok("Data Loss Warning", "On")},
         {},
         0,
         1,
         {{{"datalosswarning"}, {ok("Data Loss Warning", "On")}}}},
        {"StartOfDayLogs",
         "",
         {"captureSODPLLogs=on"},
         {ok("Capture start of the day PL logs", "On")},
         {},
         0,
         1,
         {{{"captureSODPLLogs"}, {ok("Capture start of the day PL logs", "On")}}}},
        // Host ATA security on turns host-managed security off.
        {"AtaSecurityAfterHostSecurity",
         "",
         {"hostjbodsecurity=on", "atahostjbodsecurity=on"},
         {ok("Host Managed Security on JBOD", "On"), ok("Host ATA Managed Security on JBOD", "On")},
         {},
         0,
         1,
         {{{"hostjbodsecurity"}, {ok("Host Managed Security on JBOD", "Off")}},
          {{"atahostjbodsecurity"}, {ok("Host ATA Managed Security on JBOD", "On")}}}},
        {"TemperaturePollRaid",
         "",
         {"pdtemppoll", "state=on", "pdtype=raid"},
         {ok("PD Temperature Poll - RAID", "On")},
         {},
         0,
         1,
         {{{"pdtemppoll"},
           {ok("PD Temperature Poll", "On"), ok("PD Temperature Poll - RAID", "On"),
            ok("PD Temperature Poll - JBOD", "Off")}}}},
        {"TemperaturePollJbod",
         "",
         {"pdtemppoll", "state=on", "pdtype=jbod"},
         {ok("PD Temperature Poll - JBOD", "On")},
         {},
         0,
         1},
        {"RebuildModeHostIo",
         "",
         {"rebuildoperatingmode=2"},
         {ok("Rebuild Operating Mode Priority", "Host I/O")},
         {},
         0,
         1,
         {{{"rebuildoperatingmode"}, {ok("Rebuild Operating Mode Priority", "Host I/O")}}}},
        {"RebuildModeZero",
         "",
         {"rebuildoperatingmode=0"},
         {},
         {refused("Rebuild Operating Mode Priority", "Accepted values are 1 or 2.")},
         1,
         0},
        {"RebuildModeThree",
         "",
         {"rebuildoperatingmode=3"},
         {},
         {refused("Rebuild Operating Mode Priority", "Accepted values are 1 or 2.")},
         1,
         0},
        {"RefClkThree",
         "",
         {"refClk=3"},
         {ok("PCIe Reference Clock", "Enabled upon Backplane Failure")},
         {},
         0,
         1,
         {{{"refclk"}, {ok("PCIe Reference Clock", "Enabled upon Backplane Failure")}}}},
        {"RefClkFour",
         "",
         {"refClk=4"},
         {},
         {refused("PCIe Reference Clock", "Accepted values are 0,1,2, or 3.")},
         1,
         0},
        {"PerstThree",
         "",
         {"perst=3"},
         {ok("PERST", "Deasserted upon Backplane Failure.")},
         {},
         0,
         1,
         {{{"perst"}, {ok("PERST", "Deasserted upon Backplane Failure.")}}}},
        {"NvmeThermalPollLow",
         "",
         {"nvmeThermalPollInterval=5"},
         {num(nvme, 5)},
         {},
         0,
         1,
         {{{"nvmethermalpollinterval"}, {num(nvme, 5)}}}},
        {"NvmeThermalPollHigh", "", {"nvmeThermalPollInterval=1800"}, {num(nvme, 1800)}, {}, 0, 1},
        {"NvmeThermalPollBelow",
         "",
         {"nvmeThermalPollInterval=4"},
         {},
         {refused(nvme, "Valid range for Smart Poll Interval is from 5 to 1800.")},
         1,
         0},
        {"NvmeThermalPollAbove",
         "",
         {"nvmeThermalPollInterval=1801"},
         {},
         {refused(nvme, "Valid range for Smart Poll Interval is from 5 to 1800.")},
         1,
         0},
        {"PollTimeoutLow", "", {"smartPollCommandTimeout=30"}, {num(timeout, 30)}, {}, 0, 1},
        {"PollTimeoutHigh",
         "",
         {"smartPollCommandTimeout=150"},
         {num(timeout, 150)},
         {},
         0,
         1,
         {{{"smartPollCommandTimeout"}, {num("SMART Poll Command Timeout Interval in second(s)", 150)}}}},
        {"PollTimeoutBelow", "", {"smartPollCommandTimeout=29"}, {}, {refused(timeout, timeoutRange)}, 1, 0},
        {"PollTimeoutAbove", "", {"smartPollCommandTimeout=151"}, {}, {refused(timeout, timeoutRange)}, 1, 0},
    };
}

std::vector<SetCase> reportingCases()
{
    const std::string order = "Device Reporting Order";
    const std::string first = "First Reporting Device Persistent Id";
    return {
        {"ReportingOrderBefore",
         "",
         {"deviceReportingOrder=1"},
         {ok(order, "Logical drives are reported prior to JBOD devices.")},
         {},
         0,
         1,
         {{{"deviceReportingOrder"}, {ok(order, "Logical drives are reported prior to JBOD devices.")}}}},
        {"ReportingOrderAfter",
         "",
         {"deviceReportingOrder=1", "deviceReportingOrder=0"},
         {ok(order, "Logical drives are reported prior to JBOD devices."),
          ok(order, "Logical drives are reported after JBOD devices")},
         {},
         0,
         1},
        {"ReportingOrderTwo", "", {"deviceReportingOrder=2"}, {}, {refused(order, "Accepted values are 0 or 1")}, 1, 0},
        {"FirstDeviceNone", "", {"firstDeviceId=65535"}, {ok(first, "65535")}, {}, 0, 1},
        {"FirstDeviceADrive",
         "",
         {"firstDeviceId=2"},
         {ok(first, "2")},
         {},
         0,
         1,
         {{{"firstDeviceId"}, {num(first, 2)}}}},
        {"FirstDeviceZero", "", {"firstDeviceId=0"}, {}, {refused(first, "Valid range is from 1 to 65535.")}, 1, 0},
        {"FirstDeviceAboveRange",
         "",
         {"firstDeviceId=65536"},
         {},
         {refused(first, "Valid range is from 1 to 65535.")},
         1,
         0},
        {"FirstDeviceNotFound", "", {"firstDeviceId=200"}, {}, {refused(first, "Device not found.")}, 1, 0},
    };
}

std::vector<SetCase> outOfBandCases()
{
    const std::string invalidId = "User specified Instance ID value is invalid. Should be maximum 1 digit hex value.";
    const std::string eid = "EID retention time(second(s))";
    return {
        {"EidPcieNone",
         "",
         {"eidretentiontime=0", "transport=pcie"},
         {ok("PCIe Transport", "0 (No EID Retention across MPI soft reset)")},
         {},
         0,
         1,
         {{{"eidretentiontime"},
           {ok("I2c Transport", "0 (No EID Retention across MPI soft reset)"),
            ok("PCIe Transport", "0 (No EID Retention across MPI soft reset)")}}}},
        {"EidI2cAlways",
         "",
         {"eidretentiontime=255", "transport=I2C"},
         {ok("I2C Transport", "255 (Always retain EID across MPI soft reset)")},
         {},
         0,
         1},
        {"EidI2cSeconds",
         "",
         {"eidretentiontime=30", "transport=i2c"},
         {ok("I2C Transport", "30 (EID retention upon a MPI soft reset for 30 seconds)")},
         {},
         0,
         1,
         {{{"eidretentiontime"},
           {ok("I2c Transport", "30 (EID retention upon a MPI soft reset for 30 seconds)"),
            ok("PCIe Transport", "255 (Always retain EID across MPI soft reset)")}}}},
        {"EidAboveRange",
         "",
         {"eidretentiontime=256", "transport=i2c"},
         {},
         {refused("I2C Transport", "Valid range for EID Retention time is from 0 to 255.")},
         1,
         0},
        {"EidOtherTransport",
         "",
         {"eidretentiontime=5", "transport=usb"},
         {},
         {refused(eid, "Possible values for type are i2c|pcie.")},
         1,
         0},
        {"DiscoveryModeI3c",
         "",
         {"oob", "discoverymode=i3c"},
         {ok("OOB Discovery Mode", "I3C")},
         {},
         0,
         1,
         {{{"oob"},
           {prop("Discovery Mode", "I2C"), prop("Requested Discovery Mode", "I3C"), prop("Current OOB Interface", ""),
            prop("Instance ID", "0x3")}}}},
        {"DiscoveryModeAuto", "", {"oob", "discoverymode=Auto"}, {ok("OOB Discovery Mode", "AUTO")}, {}, 0, 1},
        {"DiscoveryModeOther",
         "",
         {"oob", "discoverymode=spi"},
         {},
         {refused("OOB Discovery Mode",
                  "User specified OOB Discovery mode is invalid. Valid options are i2c | i3c | Auto.")},
         1,
         0},
        {"InstanceIdHex",
         "",
         {"oob", "instanceid=0xA"},
         {ok("OOB Instance ID", "0xA")},
         {},
         0,
         1,
         {{{"oob"},
           {prop("Discovery Mode", "I2C"), prop("Requested Discovery Mode", "I2C"), prop("Current OOB Interface", ""),
            prop("Instance ID", "0xA")}}}},
        {"InstanceIdDigit", "", {"oob", "instanceid=a"}, {ok("OOB Instance ID", "a")}, {}, 0, 1},
        {"InstanceIdFifteen", "", {"oob", "instanceid=0F"}, {ok("OOB Instance ID", "0F")}, {}, 0, 1},
        {"InstanceIdSixteen", "", {"oob", "instanceid=0x10"}, {}, {refused("OOB Instance ID", invalidId)}, 1, 0},
        {"InstanceIdThreeDigits", "", {"oob", "instanceid=0x100"}, {}, {refused("OOB Instance ID", invalidId)}, 1, 0},
        {"InstanceIdNotHex", "", {"oob", "instanceid=g"}, {}, {refused("OOB Instance ID", invalidId)}, 1, 0},
        {"InstanceIdLocked",
         "",
         {"oob", "instanceid=1"},
         {},
         {refused("OOB Instance ID", kNonModifiable)},
         1,
         0,
         {},
         "None",
         "/c1"},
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

INSTANTIATE_TEST_SUITE_P(TimeAndName, CtrlSetE2eTest, ::testing::ValuesIn(timeAndNameCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(TypeOptions, CtrlSetE2eTest, ::testing::ValuesIn(typeOptionCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(DriveFailure, CtrlSetE2eTest, ::testing::ValuesIn(driveFailureCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(BootAndJbod, CtrlSetE2eTest, ::testing::ValuesIn(bootAndJbodCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(PowerSavingMore, CtrlSetE2eTest, ::testing::ValuesIn(powerSavingMoreCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SpinDown, CtrlSetE2eTest, ::testing::ValuesIn(spinDownCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(SwitchesAndChoices, CtrlSetE2eTest, ::testing::ValuesIn(switchChoiceCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(Reporting, CtrlSetE2eTest, ::testing::ValuesIn(reportingCases()),
                         [](const auto& info) { return std::string(info.param.name); });
INSTANTIATE_TEST_SUITE_P(OutOfBand, CtrlSetE2eTest, ::testing::ValuesIn(outOfBandCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Seconds since 1970 of "yyyy/mm/dd hh:mm:ss" read as UTC (the runs' time zone).
long secondsOf(const std::string& text)
{
    std::tm t{};
    std::istringstream in(text);
    in >> std::get_time(&t, "%Y/%m/%d %H:%M:%S");
    return in.fail() ? -1 : static_cast<long>(timegm(&t));
}

const char kTimeLabel[] = "System Time(Local Time yyyy/mm/dd hh:mm:sec)";

// The controller's clock takes the host's local time at once; the properties are not
// written back for it.
TEST(CtrlSetTimeE2eTest, ClockTakesTheHostsLocalTime)
{
    ScratchFolder dir;
    const long before = referenceSeq(dir, "", 0);
    RunResult r = runOnHost(dir, "", {"/c0", "set", "time=systemtime", "J"});
    EXPECT_EQ(r.status, 0);
    Json rows =
        Json::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data").at("Controller Properties");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Ctrl_Prop"), kTimeLabel);
    const std::string set = rows[0].at("Value");
    EXPECT_TRUE(std::regex_match(set, std::regex(R"(\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)"))) << set;
    const long now = static_cast<long>(std::time(nullptr));
    EXPECT_LE(std::labs(secondsOf(set) - now), 5) << set;
    EXPECT_EQ(referenceSeq(dir, "", 0), before);

    RunResult shown = runOnHost(dir, "", {"/c0", "show", "time", "J"});
    Json back =
        Json::parse(documentText(shown.out)).at("Controllers").at(0).at("Response Data").at("Controller Properties");
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].at("Ctrl_Prop"), "Controller Time(Local Time yyyy/mm/dd hh:mm:sec)");
    EXPECT_LE(std::labs(secondsOf(back[0].at("Value")) - secondsOf(set)), 5) << back[0].at("Value");
}

// A refused clock request is that property's failure; the others are still written back.
TEST(CtrlSetTimeE2eTest, ClockRefused)
{
    ScratchFolder dir;
    const std::string host =
        hostWith({{"\"instance\": 0,", "\"instance\": 0,\n      \"faults\": {\"iocStatus\": {\"8\": \"0x0004\"}},"}});
    const long before = referenceSeq(dir, host, 0);
    RunResult r = runOnHost(dir, host, {"/c0", "set", "time=systemtime", "rebuildrate=40", "J"});
    EXPECT_EQ(r.status, 1);
    const Json parsed = Json::parse(documentText(r.out));
    const Json& c = parsed.at("Controllers").at(0);
    const Json& status = c.at("Command Status");
    ASSERT_EQ(status.at("Detailed Status").size(), 1u);
    const Json& row = status.at("Detailed Status")[0];
    EXPECT_EQ(row.at("Ctrl_Prop"), kTimeLabel);
    EXPECT_EQ(row.at("Status"), "Failed");
    EXPECT_NE(row.at("ErrCd"), 0);
    EXPECT_EQ(rowsAt(c.at("Response Data"), "Controller Properties"), Rows{num(kRebuild, 40)});
    EXPECT_EQ(referenceSeq(dir, host, 0) - before, 1);
}

// The clock took its time at once: a refused write-back after it withholds the rows of
// the write-back alone, and the clock's row is still shown.
TEST(CtrlSetTimeE2eTest, ClockRowStaysAfterARefusedWriteBack)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, setRefused(4), {"/c0", "set", "time=systemtime", "rebuildrate=40", "J"});
    EXPECT_EQ(r.status, 1);
    const Json parsed = Json::parse(documentText(r.out));
    const Json& c = parsed.at("Controllers").at(0);
    const Json& status = c.at("Command Status");
    EXPECT_EQ(status.at("Description"), kFwError);
    EXPECT_EQ(rowsAt(status, "Detailed Status"), Rows{failed(kRebuild, "DCMD", 4, kFwError)});
    const Json rows = c.at("Response Data").at("Controller Properties");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("Ctrl_Prop"), kTimeLabel);
    const std::string set = rows[0].at("Value");
    EXPECT_LE(std::labs(secondsOf(set) - static_cast<long>(std::time(nullptr))), 5) << set;
}

// The properties cannot be read: that failure is the command's, and no property is
// handled.
TEST(CtrlSetFrameE2eTest, PropertiesUnreadable)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, setRefusedOpcode("0x01020100", 4), {"/c0", "set", "rebuildrate=40", "J"});
    EXPECT_NE(r.status, 0);
    const Json parsed = Json::parse(documentText(r.out));
    const Json& c = parsed.at("Controllers").at(0);
    EXPECT_EQ(c.at("Command Status").at("Status"), "Failure");
    EXPECT_EQ(c.at("Command Status").at("Description"), kFwError);
    EXPECT_FALSE(c.contains("Response Data"));
    EXPECT_FALSE(c.at("Command Status").contains("Detailed Status"));
}

// Whole outputs, text and JSON, of lines that show the frame's parts: result rows with
// a refusal, a refused write-back, and the rows of the power-saving request.
struct WholeCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlSetWholeE2eTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(CtrlSetWholeE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("ctrl_set", GetParam());
}

std::vector<WholeCase> wholeCases()
{
    const std::vector<std::string> mixed = {"/c0", "set", "rebuildrate=30", "ccrate=0", "coercionmode=2"};
    std::vector<std::string> mixedJ = mixed;
    mixedJ.push_back("J");
    const std::vector<std::string> refusedBack = {"/c0", "set", "rebuildrate=50", "abortcconerror=on"};
    const std::vector<std::string> ps = {"/c0", "set", "ps=on", "type=hs", "spindowntime=20"};
    return {
        {"OutRatesWithARefusal", "", mixed, 1},
        {"OutRatesWithARefusalJ", "", mixedJ, 1},
        {"OutWriteBackRefused", setRefused(4), refusedBack, 1},
        {"OutPowerSaving", "", ps, 1},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, CtrlSetWholeE2eTest, ::testing::ValuesIn(wholeCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
