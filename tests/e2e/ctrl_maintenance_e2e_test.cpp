// The controller maintenance commands end to end on the default site and small variants
// of it: patrol read start, stop, suspend and resume, the online reset, the self test,
// the event log and drive performance monitoring; text and JSON, whole outputs and exit
// statuses, and how many of the command's own requests reached the firmware (a refusal
// sends none).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("ctrl_maintenance", {
                                                            {"DpmStartMissingDrive", "vd_expansion/AddAbsentDrive"},
                                                        });

struct MaintenanceCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    const char* request = nullptr;  // a line of the trace log each request of the command writes
    int requests = 0;               // how many the run wrote
    // Files of the scratch folder after the run and their sizes (-1: absent); a file
    // named with a size before the run stands there already, filled with 'u'.
    std::vector<std::pair<std::string, long>> files = {};
    std::vector<std::pair<std::string, long>> filesBefore = {};
};

void PrintTo(const MaintenanceCase& c, std::ostream* os)
{
    *os << c.name;
}

// The run's trace log is kept to count the requests: the last argument is no "nolog".
RunResult runCounted(const ScratchFolder& dir, const std::string& host, const std::vector<std::string>& args)
{
    dir.write("test.host", host);
    RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
    r.out = withoutOs(r.out);
    return r;
}

// The self test's start and completion are the model clock's, which moves with the wall.
std::string withoutTimes(const std::string& out)
{
    static const std::regex stamp("[0-9]{4}/[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}");
    return std::regex_replace(out, stamp, "YYYY/MM/DD hh:mm:ss");
}

class MaintenanceE2eTest : public ::testing::TestWithParam<MaintenanceCase> {};

TEST_P(MaintenanceE2eTest, WholeOutputExitStatusAndRequests)
{
    const MaintenanceCase& c = GetParam();
    ScratchFolder dir;
    for (const auto& [name, size] : c.filesBefore) {
        dir.write(name, std::string(static_cast<size_t>(size), 'u'));
    }
    for (const auto& args : c.before) {
        runOnHost(dir, c.host, args);
    }
    RunResult r = runCounted(dir, c.host, c.args);
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput("ctrl_maintenance", c.name, c.args, withoutTimes(r.out));
    for (const auto& [name, size] : c.files) {
        struct stat st;
        const bool present = ::stat((dir.path() + "/" + name).c_str(), &st) == 0;
        EXPECT_EQ(present ? static_cast<long>(st.st_size) : -1L, size) << name;
    }
    if (c.request != nullptr) {
        EXPECT_EQ(linesWith(dir.read("zylcli2.log"), c.request), c.requests) << c.request;
    }
    // Showing events turns the run's output to text; the other forms give JSON.
    if (std::find(c.args.begin(), c.args.end(), "J") != c.args.end() &&
        r.out.find("\"Controllers\"") != std::string::npos) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        // Each controller's own status; the run's is the last that failed.
        int lastFailed = 0;
        for (const nlohmann::json& controller : parsed.at("Controllers")) {
            if (controller.at("Command Status").at("Status") != "Success") {
                lastFailed = 1;
            }
        }
        EXPECT_EQ(lastFailed != 0, c.exitStatus != 0);
    }
}

const std::string kDefault = sampleHost("default");

std::string withoutCapability(const char* key)
{
    return sampleHostWith("default", std::string("\"") + key + "\": 1", std::string("\"") + key + "\": 0");
}

// The RAID controller's properties with `entry` before their values, or `value` first
// among them.
std::string withProperties(const std::string& entry, const std::string& value)
{
    return sampleHostWith("default", "\"properties\": {\n          \"values\": {\n            \"rebuildRate\": 30,",
                          "\"properties\": {" + entry + "\"values\": {" + value + "\"rebuildRate\": 30,");
}

// A firmware that refuses the request with a status the program has no word for.
std::string refusing(const char* opcode)
{
    return sampleHostWith("default", "\"controller\": {\n        \"reference\": \"0x00010001\",",
                          std::string(R"("faults": {"dcmd": [{"opcode": ")") + opcode +
                              R"(", "fwStatus": 250}]}, "controller": {"reference": "0x00010001",)");
}

constexpr const char* kStart = "DCMD OpCode: 0x1040400";
constexpr const char* kStop = "DCMD OpCode: 0x1040500";
constexpr const char* kPause = "DCMD OpCode: 0x1030100";
constexpr const char* kResume = "DCMD OpCode: 0x1030200";
constexpr const char* kReset = "ArkLIBFacade::issueCtrlRestart Entering";
constexpr const char* kDiag = "DCMD OpCode: 0x10B0100";

std::vector<MaintenanceCase> patrolReadCases()
{
    const std::vector<std::string> start{"/c0", "start", "pr"};
    const std::vector<std::string> suspend{"/c0", "suspend", "pr"};
    const std::string noBgSuspend = withoutCapability("adapterOperations.supportSuspendResumeBGops");
    return {
        {"StartPr", kDefault, {}, start, 0, kStart, 1},
        {"StartPatrolreadJ", kDefault, {}, {"/c0", "start", "patrolread", "J"}, 0, kStart, 1},
        {"StartPrBySasAddress", kDefault, {}, {"/sas0x52e5a1b000000010", "start", "PR"}, 0, kStart, 1},
        {"StartPrWhileRunning", kDefault, {start}, start, 1, kStart, 1},
        {"StartPrWhileRunningJ", kDefault, {start}, {"/c0", "start", "pr", "J"}, 1, kStart, 1},
        {"StartPrAllControllers", kDefault, {}, {"/call", "start", "pr"}, 255, kStart, 2},
        {"StartPrAllControllersJ", kDefault, {}, {"/call", "start", "pr", "J"}, 255, kStart, 2},
        {"StartPrNoCapability", kDefault, {}, {"/c1", "start", "pr"}, 255, kStart, 0},
        {"StopPrRunning", kDefault, {start}, {"/c0", "stop", "pr"}, 0, kStop, 1},
        {"StopPrNothingRunning", kDefault, {}, {"/c0", "stop", "patrolread"}, 1, kStop, 1},
        {"StopPrNothingRunningJ", kDefault, {}, {"/c0", "stop", "pr", "J"}, 1, kStop, 1},
        {"StopPrRefusedByFirmware", refusing("0x01040500"), {}, {"/c0", "stop", "pr"}, 1, kStop, 1},
        {"SuspendPr", kDefault, {start}, suspend, 0, kPause, 1},
        {"SuspendPrJ", kDefault, {start}, {"/c0", "suspend", "pr", "J"}, 0, kPause, 1},
        {"SuspendPrTwice", kDefault, {start, suspend}, suspend, 28, kPause, 1},
        {"SuspendPrNothingRunning", kDefault, {}, suspend, 27, kPause, 1},
        {"SuspendPrNoBgSuspend", noBgSuspend, {start}, suspend, 255, kPause, 0},
        {"SuspendPrNoBgSuspendJ", noBgSuspend, {start}, {"/c0", "suspend", "pr", "J"}, 255, kPause, 0},
        {"SuspendPrNoCapability", kDefault, {}, {"/c1", "suspend", "pr"}, 255, kPause, 0},
        {"ResumePr", kDefault, {start, suspend}, {"/c0", "resume", "pr"}, 0, kResume, 1},
        {"ResumePrJ", kDefault, {start, suspend}, {"/c0", "resume", "patrolread", "J"}, 0, kResume, 1},
        {"ResumePrNotSuspended", kDefault, {start}, {"/c0", "resume", "pr"}, 29, kResume, 1},
        {"ResumePrRefusedByFirmware", refusing("0x01030200"), {}, {"/c0", "resume", "pr"}, 250, kResume, 1},
        {"ResumePrNoBgSuspend", noBgSuspend, {start, suspend}, {"/c0", "resume", "pr"}, 255, kResume, 0},
    };
}

std::vector<MaintenanceCase> restartAndDiagCases()
{
    const std::string forbidden = withProperties("", R"("OnOffProperties.flags.disableAllOnlineCtrlReset": 1, )");
    return {
        {"Reset", kDefault, {}, {"/c0", "reset"}, 0, kReset, 1},
        {"ResetJ", kDefault, {}, {"/c0", "reset", "J"}, 0, kReset, 1},
        // The controller behind the host NVMe driver answers the reset with a library status.
        {"ResetAllControllers", kDefault, {}, {"/call", "reset"}, 5, kReset, 3},
        {"ResetBySasAddress", kDefault, {}, {"/sas0x52E5A1B000000020", "reset"}, 0, kReset, 1},
        {"ResetForbidden", forbidden, {}, {"/c0", "reset"}, 255, kReset, 0},
        {"ResetForbiddenJ", forbidden, {}, {"/c0", "reset", "J"}, 255, kReset, 0},
        {"ResetForbiddenAllControllers", forbidden, {}, {"/call", "reset"}, 5, kReset, 2},
        {"ResetNotReported",
         withProperties(R"("notReported": ["OnOffProperties.flags.disableAllOnlineCtrlReset"], )", ""),
         {},
         {"/c0", "reset"},
         255,
         kReset,
         0},
        {"Diag", kDefault, {}, {"/c0", "start", "diag"}, 0, kDiag, 1},
        {"DiagJ", kDefault, {}, {"/c0", "start", "diag", "duration=120", "J"}, 0, kDiag, 1},
        {"DiagLongest", kDefault, {}, {"/c0", "start", "DIAG", "duration=120"}, 0, kDiag, 1},
        {"DiagTooLong", kDefault, {}, {"/c0", "start", "diag", "duration=121"}, 255, kDiag, 0},
        {"DiagZero", kDefault, {}, {"/c0", "start", "diag", "duration=0"}, 255, kDiag, 0},
        {"DiagZeroJ", kDefault, {}, {"/c0", "start", "diag", "duration=0", "J"}, 255, kDiag, 0},
        {"DiagNoCapability", kDefault, {}, {"/c1", "start", "diag", "duration=0"}, 255, kDiag, 0},
        {"DiagAllControllers", kDefault, {}, {"/call", "start", "diag", "duration=5"}, 255, kDiag, 2},
        {"DiagRefused", refusing("0x010b0100"), {}, {"/c0", "start", "diag", "duration=3"}, 250, kDiag, 1},
    };
}

constexpr const char* kDpmStart = "DCMD OpCode: 0xB050000";
constexpr const char* kDpmProps = "DCMD OpCode: 0xB030000";
constexpr const char* kDpmData = "DCMD OpCode: 0xB040000";
constexpr const char* kEventClear = "CtrlDataManager::clearEventLog Entering";

std::vector<MaintenanceCase> eventCases()
{
    const std::string eventLog = sampleHost("event-log");
    return {
        {"EventsLatestCritical", kDefault, {}, {"/c0", "show", "events", "type=latest=5", "filter=critical"}, 0},
        {"EventsSinceRebootJ", kDefault, {}, {"/c0", "show", "events", "type=sincereboot", "filter=warning", "J"}, 0},
        {"EventsBlockingBySasAddress", kDefault, {}, {"/sas0x52e5a1b000000010", "show", "events", "type=blocking"}, 0},
        {"EventsCcIncon", kDefault, {}, {"/c0", "show", "events", "type=ccincon", "vd=0,1", "filter=info"}, 0},
        // The events the driver still holds are in the log too: each is listed once.
        {"EventsLatestTwo", kDefault, {}, {"/c0", "show", "events", "type=latest=2"}, 0},
        // Every state change the firmware makes logs one, with the drive's details, at
        // the controller's time.
        {"EventsOfASpareAddedAndRemoved",
         kDefault,
         {{"/c0/e252/s10", "add", "hotspare"}, {"/c0/e252/s10", "delete", "hotspare"}},
         {"/c0", "show", "events", "type=latest=2"},
         0},
        {"EventsOfARebuildStarted",
         kDefault,
         {{"/c0/e252/s2", "set", "offline"}, {"/c0/e252/s2", "start", "rebuild"}},
         {"/c0", "show", "events", "type=latest=2", "J"},
         0},
        // A run that lists events is text from its first document on: a controller not
        // found before the listing is text too.
        {"EventsFirstControllerMissingJ", kDefault, {}, {"/c9,0", "show", "events", "J"}, 255},
        {"EventsLatestFirstControllerMissingJ", kDefault, {}, {"/c9,0", "show", "events", "type=latest=2", "J"}, 255},
        {"EventsCcInconFirstControllerMissingJ",
         kDefault,
         {},
         {"/c9,0", "show", "events", "type=ccincon", "vd=0", "J"},
         255},
        {"EventSeqInfoFirstControllerMissingJ", kDefault, {}, {"/c9,0", "show", "eventseqinfo", "J"}, 255},
        {"EventSeqInfo", kDefault, {}, {"/c0", "show", "eventseqinfo"}, 0},
        {"EventSeqInfoJ", kDefault, {}, {"/c0", "show", "eventseqinfo", "J"}, 0},
        {"EventSeqInfoAllControllers", kDefault, {}, {"/call", "show", "eventseqinfo"}, 0},
        {"DeleteEvents", kDefault, {}, {"/c0", "delete", "events"}, 0, kEventClear, 1},
        {"DeleteEventsThenSeqInfoJ", kDefault, {{"/c0", "delete", "events"}}, {"/c0", "show", "eventseqinfo", "J"}, 0},
        // A clear only moves the clear mark: the events since it are none, the deleted
        // ones are still listed from the oldest on, and later events follow the mark.
        {"DeleteEventsThenEvents", eventLog, {{"/c0", "delete", "events"}}, {"/c0", "show", "events"}, 0},
        {"DeleteEventsThenIncludeDeleted",
         eventLog,
         {{"/c0", "delete", "events"}},
         {"/c0", "show", "events", "type=includedeleted"},
         0},
        {"AckEventsNotBoot", kDefault, {}, {"/c0", "ack", "events", "seqnum=5"}, 255},
        {"AckEventsNotBootJ", kDefault, {}, {"/c0", "ack", "events", "seqnum=5", "J"}, 255},
        // A blocking boot event of a locale with more bits than the boot bit.
        {"AckBootEventOfMixedLocale", sampleHost("event-log"), {}, {"/c0", "ack", "events", "seqnum=1"}, 0},
    };
}

// Controller 0's monitoring as the firmware keeps it: drive 2 ongoing, 19 pending and 4
// failed, the whole list due at `endsMs` on the model clock.
std::string dpmDueAt(const std::string& endsMs)
{
    return sampleHostWith("default", "\"dpm\": {\n            \"supported\": true\n          }",
                          R"("dpm": {"supported": true, "state": 1, "endsMs": )" + endsMs +
                              R"(, "drives": [{"drive": 2, "phase": 0}, {"drive": 19, "phase": 2}, )"
                              R"({"drive": 4, "phase": 3}]})");
}

std::vector<MaintenanceCase> dpmCases()
{
    const std::vector<std::string> start{"/c0", "start", "DPM", "drives=252:2-4"};
    const std::string over = dpmDueAt("1784110800000");     // before the wall clock of any run
    const std::string running = dpmDueAt("4102444800000");  // in 2100
    return {
        {"DpmStart", kDefault, {}, start, 0, kDpmStart, 1},
        {"DpmStartJ", kDefault, {}, {"/c0", "start", "dpm", "delay=65535", "drives=252:2,4", "J"}, 0, kDpmStart, 1},
        {"DpmStartDelayZero", kDefault, {}, {"/c0", "start", "DPM", "delay=0", "drives=252:2"}, 0, kDpmStart, 1},
        {"DpmStartDelayTooLong",
         kDefault,
         {},
         {"/c0", "start", "DPM", "delay=65536", "drives=252:2"},
         255,
         kDpmStart,
         0},
        {"DpmStartMissingDrive", kDefault, {}, {"/c0", "start", "DPM", "drives=252:9-11"}, 255, kDpmStart, 0},
        {"DpmStartTwice", kDefault, {start}, start, 51, kDpmStart, 1},
        {"DpmStatusActive", kDefault, {start}, {"/c0", "get", "DPM", "status"}, 0},
        {"DpmStatusActiveJ", kDefault, {start}, {"/c0", "get", "DPM", "status", "J"}, 0},
        {"DpmStatusStopped", kDefault, {start, {"/c0", "stop", "DPM"}}, {"/c0", "get", "DPM", "status"}, 0},
        {"DpmConfig", kDefault, {}, {"/c0", "get", "DPM", "config"}, 0},
        {"DpmConfigJ", kDefault, {}, {"/c0", "get", "DPM", "config", "J"}, 0},
        {"DpmSetRaFactor", kDefault, {}, {"/c0", "set", "DPM", "raFactor=999"}, 0, kDpmProps, 1},
        {"DpmSetRaFactorThenConfig",
         kDefault,
         {{"/c0", "set", "DPM", "raFactor=999"}},
         {"/c0", "get", "DPM", "config"},
         0},
        {"DpmSetDurationZero", kDefault, {}, {"/c0", "set", "DPM", "duration=0", "raFactor=5"}, 255, kDpmProps, 0},
        {"DpmSetRaFactorTooBig", kDefault, {}, {"/c0", "set", "DPM", "raFactor=1000"}, 255, kDpmProps, 0},
        {"DpmStop", kDefault, {start}, {"/c0", "stop", "DPM"}, 0},
        {"DpmStopNotRunning", kDefault, {}, {"/c0", "stop", "DPM"}, 51},
        {"DpmDeleteAfterStop", kDefault, {start, {"/c0", "stop", "DPM"}}, {"/c0", "delete", "DPM"}, 0},
        {"DpmDeleteWhileRunning", kDefault, {start}, {"/c0", "delete", "DPM"}, 51},
        {"DpmShowRa", kDefault, {start}, {"/c0/e252/s2-4", "show", "DPM", "type=RA"}, 0, kDpmData, 3},
        {"DpmShowRaAllJ", kDefault, {start}, {"/c0/eall/sall", "show", "DPM", "type=RA", "J"}, 145},
        {"DpmShowExt", kDefault, {start}, {"/c0/e252/s2-4", "show", "DPM", "type=EXT"}, 0},
        {"DpmShowHist", kDefault, {start}, {"/c0/e252/s2", "show", "DPM", "type=HIST"}, 0},
        {"DpmShowLctJ", kDefault, {start}, {"/c0/e252/s3", "show", "DPM", "type=lct", "J"}, 0},
        {"DpmShowNoDrive", kDefault, {start}, {"/c0/e252/s11", "show", "DPM", "type=RA"}, 255, kDpmData, 0},
        {"DpmNotSupported", kDefault, {}, {"/c1", "get", "DPM", "status"}, 255},
        // Its duration over, the whole list is done: the ongoing and pending drives completed,
        // the failed one failed, the monitoring stopped.
        {"DpmStatusDurationOver", over, {}, {"/c0", "get", "DPM", "status"}, 0},
        {"DpmStatusDurationOverJ", over, {}, {"/c0", "get", "DPM", "status", "J"}, 0},
        {"DpmStatusDurationNotOver", running, {}, {"/c0", "get", "DPM", "status"}, 0},
        {"DpmStopDurationOver", over, {}, {"/c0", "stop", "DPM"}, 51},
        {"DpmDeleteDurationOver", over, {}, {"/c0", "delete", "DPM"}, 0},
        {"DpmDeleteDurationNotOver", running, {}, {"/c0", "delete", "DPM"}, 51},
    };
}

constexpr const char* kSnapdumpTake = "DCMD OpCode: 0x10E0600";
constexpr const char* kSnapdumpClear = "DCMD OpCode: 0x10E0500";
constexpr const char* kSnapdumpEnhanced = "DCMD OpCode: 0x10E0700";
constexpr const char* kUpload = "ArkLIBFacade::uploadComponentImage Entering";

// The multi-function host with snapdumps of every kind.
std::string multiFunctionSnapdumps()
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(sampleHost("multi-function"));
    nlohmann::ordered_json& c = host["instances"][0]["controller"];
    c["staticInfo"]["adapterOperations.supportSnapDump"] = 1;
    c["features"]["snapdumps"] = {{"supported", true}, {"capabilities", 0x7F}};
    return host.dump(1);
}

std::vector<MaintenanceCase> snapdumpCases()
{
    const std::string functions = multiFunctionSnapdumps();
    const std::string dump3 = "snapdump_0X52E5A1B000000010_id3_0x3e8.zip";
    const std::string dump7 = "snapdump_0X52E5A1B000000010_id7_20260715101500.zip";
    return {
        {"SnapdumpShow", kDefault, {}, {"/c0", "show", "snapdump"}, 0},
        {"SnapdumpShowJ", kDefault, {}, {"/c0", "show", "snapdump", "J"}, 0},
        {"SnapdumpShowNone", kDefault, {}, {"/c1", "show", "snapdump"}, 0},
        // Controller 2 reports no snapdump support.
        {"SnapdumpShowAllControllers", kDefault, {}, {"/call", "show", "snapdump"}, 255},
        {"SnapdumpGetAll",
         kDefault,
         {},
         {"/c0", "get", "snapdump", "all"},
         0,
         nullptr,
         0,
         {{dump3, 32769}, {dump7, 8192}}},
        // A dump fetched again overwrites its file.
        {"SnapdumpGetAllOverwrites",
         kDefault,
         {},
         {"/c0", "get", "snapdump", "all", "J"},
         0,
         nullptr,
         0,
         {{dump3, 32769}},
         {{dump3, 50000}}},
        {"SnapdumpGetAllNone", kDefault, {}, {"/c1", "get", "snapdump", "all"}, 0},
        {"SnapdumpGetId",
         kDefault,
         {},
         {"/c0", "get", "snapdump", "id=7", "norttdump"},
         0,
         nullptr,
         0,
         {{dump7, 8192}, {dump3, -1}}},
        {"SnapdumpGetId255", kDefault, {}, {"/c0", "get", "snapdump", "id=255"}, 255},
        {"SnapdumpGetId256", kDefault, {}, {"/c0", "get", "snapdump", "id=256"}, 255},
        {"SnapdumpOndemandWithoutForce", kDefault, {}, {"/c0", "get", "snapdump", "ondemand"}, 255, kSnapdumpTake, 0},
        {"SnapdumpOndemandFunctionsJ",
         kDefault,
         {},
         {"/c0", "get", "snapdump", "ondemand", "pf=0", "force", "J"},
         255,
         kSnapdumpTake,
         0},
        // The functions the dump covers, as the firmware answers.
        {"SnapdumpOndemandFunctions",
         functions,
         {},
         {"/c0", "get", "snapdump", "ondemand", "pf=0,2", "force"},
         0,
         kSnapdumpTake,
         1},
        // Function 3, which the list leaves out, is past the controller's function
        // count: refused before the request.
        {"SnapdumpOndemandUnreportedFunctionJ",
         functions,
         {},
         {"/c0", "get", "snapdump", "ondemand", "pf=0,3", "force", "J"},
         255,
         kSnapdumpTake,
         0},
        {"SnapdumpOndemand",
         kDefault,
         {},
         {"/c0", "get", "snapdump", "ondemand", "force"},
         0,
         kSnapdumpTake,
         1,
         {{"snapdump_0X52E5A1B000000010_id8_20260715102030.zip", 70000}}},
        {"SnapdumpOndemandThenShow",
         kDefault,
         {{"/c0", "get", "snapdump", "ondemand", "force"}},
         {"/c0", "show", "snapdump"},
         0},
        {"SnapdumpSetEnhanced",
         kDefault,
         {},
         {"/c0", "set", "snapdump", "faultcode=0X1f", "debugfile=dbg.bin"},
         0,
         nullptr,
         0,
         {},
         {{"dbg.bin", 64}}},
        // A fault code is hexadecimal and fits 32 bits, or no request is sent.
        {"SnapdumpSetEnhancedCodeBeyond32Bits",
         kDefault,
         {},
         {"/c0", "set", "snapdump", "faultcode=0x100000001", "debugfile=dbg.bin"},
         255,
         kSnapdumpEnhanced,
         0,
         {},
         {{"dbg.bin", 64}}},
        {"SnapdumpSetEnhancedCodeNotHexJ",
         kDefault,
         {},
         {"/c0", "set", "snapdump", "faultcode=zz", "debugfile=dbg.bin", "J"},
         255,
         kSnapdumpEnhanced,
         0,
         {},
         {{"dbg.bin", 64}}},
        {"SnapdumpSetEnhancedNoFile",
         kDefault,
         {},
         {"/c0", "set", "snapdump", "faultcode=1f", "debugfile=gone.bin"},
         1},
        {"SnapdumpDeleteWithoutForce", kDefault, {}, {"/c0", "delete", "snapdump"}, 255, kSnapdumpClear, 0},
        {"SnapdumpDeleteForce", kDefault, {}, {"/c0", "delete", "snapdump", "force"}, 0, kSnapdumpClear, 1},
        {"SnapdumpDeleteForceThenShowJ",
         kDefault,
         {{"/c0", "delete", "snapdump", "force"}},
         {"/c0", "show", "snapdump", "J"},
         0},
        {"SnapdumpDeleteEnhanced", kDefault, {}, {"/c0", "delete", "snapdump", "enhanced"}, 0},
        {"SnapdumpNotSupported",
         withoutCapability("adapterOperations.supportSnapDump"),
         {},
         {"/c0", "get", "snapdump", "all"},
         255},
    };
}

std::vector<MaintenanceCase> componentCases()
{
    const std::string longName(150, 'n');
    return {
        {"ComponentApp",
         kDefault,
         {},
         {"/c0", "get", "component", "type=1", "file=app.bin"},
         0,
         kUpload,
         1,
         {{"app.bin", 262144}}},
        {"ComponentFmcSecondaryJ",
         kDefault,
         {},
         {"/c0", "get", "component", "type=2", "location=1", "file=fmc.bin", "J"},
         0,
         kUpload,
         1,
         {{"fmc.bin", 32768}}},
        {"ComponentReplacesOwnFile",
         kDefault,
         {},
         {"/c0", "get", "component", "type=1", "file=own.bin"},
         0,
         kUpload,
         1,
         {{"own.bin", 262144}},
         {{"own.bin", 7}}},
        {"ComponentTypeHighest",
         kDefault,
         {},
         {"/c0", "get", "component", "type=4", "file=bios.bin"},
         0,
         kUpload,
         1,
         {{"bios.bin", 65536}}},
        {"ComponentTypeTooHigh",
         kDefault,
         {},
         {"/c0", "get", "component", "type=9", "file=x.bin"},
         255,
         kUpload,
         0,
         {{"x.bin", -1}}},
        {"ComponentLocationTooHigh",
         kDefault,
         {},
         {"/c0", "get", "component", "type=1", "location=2", "file=x.bin"},
         255,
         kUpload,
         0,
         {{"x.bin", -1}}},
        // A failed upload leaves the file that stood there as it was.
        {"ComponentNotInFlash",
         kDefault,
         {},
         {"/c0", "get", "component", "type=8", "file=oem.bin"},
         7,
         kUpload,
         1,
         {{"oem.bin", 7}},
         {{"oem.bin", 7}}},
        {"ComponentFailedUploadKeepsFile",
         kDefault,
         {},
         {"/c0", "get", "component", "type=0", "file=keep.bin"},
         10,
         kUpload,
         1,
         {{"keep.bin", 5}},
         {{"keep.bin", 5}}},
        {"ComponentNameTooLong",
         kDefault,
         {},
         {"/c0", "get", "component", "type=1", "file=" + longName},
         255,
         kUpload,
         0,
         {{longName, -1}, {longName.substr(0, 149), -1}}},
        {"ComponentAllControllers",
         kDefault,
         {},
         {"/call", "get", "component", "type=1", "file=all.bin"},
         0,
         kUpload,
         3},
    };
}

std::vector<MaintenanceCase> cases()
{
    std::vector<MaintenanceCase> all = patrolReadCases();
    for (auto* more : {restartAndDiagCases, eventCases, dpmCases, snapdumpCases, componentCases}) {
        std::vector<MaintenanceCase> part = more();
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, MaintenanceE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<MaintenanceCase>& info) {
                             return std::string(info.param.name);
                         });

// A start runs for its delay and duration on the controller's clock: a second's duration
// is over when the host's clock has moved on 1.2 s, the same after a delay of ten
// minutes is not.
TEST(DpmCompletionE2e, AStartRunsForItsDelayAndDuration)
{
    const std::string host = kDefault;
    const std::vector<std::string> drives{"/c0", "start", "DPM", "drives=252:2-4"};
    ScratchFolder soon, later;
    for (const ScratchFolder* dir : {&soon, &later}) {
        RunResult set = runOnHost(*dir, host, {"/c0", "set", "DPM", "duration=1"});
        ASSERT_EQ(set.status, 0) << set.out;
    }
    RunResult started = runOnHost(soon, host, drives);
    ASSERT_EQ(started.status, 0) << started.out;
    started = runOnHost(later, host, {"/c0", "start", "DPM", "delay=600", "drives=252:2-4"});
    ASSERT_EQ(started.status, 0) << started.out;
    const std::vector<std::string> moved{"ZYLCLI2_SIM_NOW=" + std::to_string(kE2eHostMsValue + 1200)};
    auto info = [&](const ScratchFolder& dir) {
        RunResult r = runOnHost(dir, host, {"/c0", "get", "DPM", "status", "J"}, moved);
        EXPECT_EQ(r.status, 0) << r.out;
        return nlohmann::json::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data").at("DPM Info");
    };
    const nlohmann::json done = info(soon);
    EXPECT_EQ(done.at("DPM State"), "Stopped");
    EXPECT_EQ(done.at("Completed Drives").size(), 3u);
    EXPECT_FALSE(done.contains("Ongoing Drives"));
    const nlohmann::json waiting = info(later);
    EXPECT_EQ(waiting.at("DPM State"), "Active");
    EXPECT_EQ(waiting.at("Ongoing Drives").size(), 3u);
    // A started monitoring takes no second start until it is done.
    EXPECT_EQ(runOnHost(later, host, drives, moved).status, 51);
    EXPECT_EQ(runOnHost(soon, host, drives, moved).status, 0);
}

// The enhanced settings are the controller's until cleared: a later run finds them in
// the state it keeps.
TEST(SnapdumpEnhancedE2e, KeptUntilCleared)
{
    ScratchFolder dir;
    dir.write("dbg.bin", "debug data");
    auto snapdumps = [&] {
        const nlohmann::json state = nlohmann::json::parse(dir.read("host.state"));
        for (const nlohmann::json& c : state.at("controllers"))
            if (c.at("instance") == 0)
                return c.at("model").at("features").at("snapdumps");
        return nlohmann::json();
    };
    ASSERT_EQ(runOnHost(dir, kDefault, {"/c0", "set", "snapdump", "faultcode=0x1f", "debugfile=dbg.bin"}).status, 0);
    nlohmann::json kept = snapdumps();
    EXPECT_EQ(kept.value("enhancedFaultCode", 0), 0x1f);
    const std::string data = "debug data";
    EXPECT_EQ(kept.value("enhancedDebugData", nlohmann::json::array()),
              nlohmann::json(std::vector<int>(data.begin(), data.end())));
    ASSERT_EQ(runOnHost(dir, kDefault, {"/c0", "delete", "snapdump", "enhanced"}).status, 0);
    kept = snapdumps();
    EXPECT_EQ(kept.value("enhancedFaultCode", 0), 0);
    EXPECT_EQ(kept.value("enhancedDebugData", nlohmann::json::array()), nlohmann::json::array());
}

// The fault code is hexadecimal in any case, with or without its prefix, and fits 32
// bits; any other text is refused before a request is sent.
TEST(SnapdumpFaultCodeE2e, HexadecimalInAnyCaseWithOrWithoutPrefix)
{
    const struct {
        const char* typed;
        const char* sent;  // nullptr: refused, no request
    } cases[] = {
        {"0x1F", "faultCode:31\n"},
        {"0X1f", "faultCode:31\n"},
        {"1f", "faultCode:31\n"},
        {"0xFFFFFFFF", "faultCode:4294967295\n"},
        {"0x00000000FF", "faultCode:255\n"},
        {"0x1G", nullptr},
        {"12zz", nullptr},
        {"0x", nullptr},
        {"0x100000001", nullptr},
    };
    for (const auto& c : cases) {
        ScratchFolder dir;
        dir.write("dbg.bin", "debug data");
        RunResult r = runCounted(dir, kDefault,
                                 {"/c0", "set", "snapdump", std::string("faultcode=") + c.typed, "debugfile=dbg.bin"});
        const std::string log = dir.read("zylcli2.log");
        if (c.sent != nullptr) {
            EXPECT_EQ(r.status, 0) << c.typed;
            EXPECT_NE(log.find(c.sent), std::string::npos) << c.typed;
        } else {
            EXPECT_EQ(r.status, 255) << c.typed;
            EXPECT_EQ(linesWith(log, kSnapdumpEnhanced), 0) << c.typed;
        }
    }
}

}  // namespace
