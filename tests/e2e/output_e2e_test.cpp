// What scripts read from a run: the log file of the "logfile" option, the bytes of the
// JSON frame, and paged output with no prompt inside the document.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>

#include <nlohmann/json.hpp>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "frontend/CliVersion.h"
#include "platform/HostJson.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("lost_logfile", {
                                                        {"VdDeleteMissingFolder", "VdDelete"},
                                                        {"SpdmImportMissingFolderThen", "ctrl_security/SpdmShowSlot"},
                                                    });

const std::string kEmptyHost = simHost();
const char kNoLogFile[] = "Could not generate log file.";
const char kWrongPath[] = "Destination Path given is wrong.";

// The second document of a lost log file: on standard output, without the headline.
std::string lostFileReport(const char* object)
{
    std::string s = object != nullptr ? std::string("Controller = ") + object + "\n" : std::string();
    return s + "Status = Failure\nDescription = " + kWrongPath + "\n\n";
}

// ---- standard output lost -----------------------------------------------------------

std::string lostOutputText(int exitStatus)
{
    return "zylcli2: the output could not be written whole to standard output. The command ran to its end with "
           "exit status " +
           std::to_string(exitStatus) + ": what it changed, if anything, stays changed.\n";
}

RunResult runLosingOutput(const ScratchFolder& dir, const std::string& host, const std::vector<std::string>& args,
                          OutputPlace place)
{
    dir.write("test.host", host);
    std::vector<std::string> all = args;
    all.push_back("nolog");
    return runProgram(dir, all, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 60, true, place);
}

struct LostOutputCase {
    const char* name;
    std::vector<std::string> args;
    OutputPlace place;
    const char* reason;  // as the message names it, or nullptr
    int commandStatus;   // the exit status the command itself ends with
};

void PrintTo(const LostOutputCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostOutputE2eTest : public ::testing::TestWithParam<LostOutputCase> {};

// A document that did not reach standard output whole is reported on standard error and
// fails the run; a failure keeps its own status.
TEST_P(LostOutputE2eTest, SaysSoAndFails)
{
    const LostOutputCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runLosingOutput(dir, defaultHost(), c.args, c.place);
    EXPECT_EQ(r.status, c.commandStatus != 0 ? c.commandStatus : 255);
    std::string expected = lostOutputText(c.commandStatus);
    if (c.reason != nullptr) {
        expected.replace(expected.find(" output.") + 7, 0, std::string(" (") + c.reason + ")");
    }
    EXPECT_EQ(r.err, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Places, LostOutputE2eTest,
    ::testing::Values(
        LostOutputCase{"FullDevice", {"/c0", "show"}, {OutputPlace::FullDevice}, nullptr, 0},
        LostOutputCase{"FullDeviceJ", {"/c0", "show", "J"}, {OutputPlace::FullDevice}, nullptr, 0},
        LostOutputCase{"Closed", {"/c0", "show"}, {OutputPlace::Closed}, "Bad file descriptor", 0},
        LostOutputCase{"ClosedJ", {"/c0", "show", "J"}, {OutputPlace::Closed}, "Bad file descriptor", 0},
        LostOutputCase{
            "FileOfFullDiskJ", {"/c0", "show", "J"}, {OutputPlace::LimitedFile, "out.json", 1024}, nullptr, 0},
        LostOutputCase{"FailureKeepsItsStatus", {"/c7", "show"}, {OutputPlace::FullDevice}, nullptr, 255}),
    [](const ::testing::TestParamInfo<LostOutputCase>& info) { return std::string(info.param.name); });

// The change a run made stays made when its answer is lost, and a later run reads it.
TEST(LostOutputE2eTest, TheChangeStaysMade)
{
    ScratchFolder dir;
    RunResult r = runLosingOutput(dir, defaultHost(), {"/c0", "set", "rebuildrate=45"}, {OutputPlace::FullDevice});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.err, lostOutputText(0));
    RunResult later = runOnHost(dir, defaultHost(), {"/c0", "show", "rebuildrate", "J"});
    EXPECT_EQ(later.status, 0);
    EXPECT_NE(later.out.find("&quot;Rebuild Rate(%)&quot;,\n\t\t\t\t&quot;Value&quot; : 45"), std::string::npos)
        << later.out;
}

// A closed standard output lends its number to no file the run opens: the log keeps its
// own lines only, and the document reaches no file.
TEST(LostOutputE2eTest, ClosedOutputReachesNoFile)
{
    ScratchFolder dir;
    dir.write("test.host", defaultHost());
    RunResult r = runProgram(dir, {"/c0", "show"}, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 60, true,
                             {OutputPlace::Closed});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(dir.readAll().find("Controller = 0"), std::string::npos);
}

// A document that reaches its place whole says nothing on standard error.
TEST(LostOutputE2eTest, WholeOutputSaysNothing)
{
    ScratchFolder dir;
    RunResult r =
        runLosingOutput(dir, defaultHost(), {"/c0", "show", "J"}, {OutputPlace::LimitedFile, "out.json", 1 << 20});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_NE(dir.read("out.json").find("</output>"), std::string::npos);
}

// ---- the logfile option --------------------------------------------------------------

struct LogFileCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    std::string file;        // what the named file holds
    std::string screen;      // standard output after the opening, the file writable
    int status;              // exit status, the file writable
    std::string lostScreen;  // standard output after the opening, the file not writable
    int lostStatus;
};

void PrintTo(const LogFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class LogFileE2eTest : public ::testing::TestWithParam<LogFileCase> {};

// Every kind of document reaches the named file; when the file cannot be made, the run
// says so on standard output and never exits 0.
TEST_P(LogFileE2eTest, DocumentReachesTheFileOrIsReported)
{
    const LogFileCase& c = GetParam();
    {
        ScratchFolder dir;
        std::vector<std::string> args = c.args;
        args.push_back("logfile=out.txt");
        RunResult r = runOnHost(dir, c.host, args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out, envelopeOpening() + c.screen);
        EXPECT_EQ(withoutOs(dir.read("out.txt")), c.file);
    }
    {
        ScratchFolder dir;
        std::vector<std::string> args = c.args;
        args.push_back("logfile=missing/out.txt");
        RunResult r = runOnHost(dir, c.host, args);
        EXPECT_EQ(r.status, c.lostStatus);
        EXPECT_NE(r.status, 0);
        EXPECT_EQ(r.out, envelopeOpening() + c.lostScreen);
    }
}

std::vector<LogFileCase> logFileCases()
{
    std::string processorDoc = statusBlock("1", "Failure", kUnsupported);
    return {
        {"ProcessorDocument",
         defaultHost(),
         {"/c1", "download", "file=fw.rom", "fwtype=2"},
         processorDoc,
         "\n" + std::string(kEnd),
         255,
         // The command's own words stay beside the lost file's failure.
         statusBlock("1", "Failure", (std::string(kNoLogFile) + " " + kUnsupported).c_str()) + "\n" + kEnd,
         255},
        {"CommandManagerReport",
         defaultHost(),
         {"/c7", "download", "file=fw.rom", "fwtype=2"},
         statusBlock("7", "Failure", "Controller 7 not found"),
         kEnd,
         255,
         lostFileReport("c7") + kEnd,
         255},
        {"ReservedNumberReport",
         defaultHost(),
         {"/c252", "download", "file=fw.rom", "fwtype=2"},
         statusBlock("252", "Failure", "Controller 252 not found"),
         kEnd,
         255,
         lostFileReport("c252") + kEnd,
         255},
        {"HealthGateReport",
         sampleHost("busy-adapter"),
         {"/c0", "download", "file=fw.rom", "fwtype=2"},
         statusBlock("0", "Failure", "At least one controller is busy. Try after sometime."),
         kEnd,
         255,
         lostFileReport("c0") + kEnd,
         255},
        // A success document that cannot reach its file makes the run fail.
        {"SuccessDocument",
         kEmptyHost,
         {"/call", "download", "file=fw.rom", "fwtype=2"},
         statusBlock(nullptr, "Success", "No Controller found"),
         kEnd,
         0,
         lostFileReport(nullptr) + kEnd,
         255},
        // The system commands print their own status block; losing it fails the run too.
        {"ControllerCount",
         defaultHost(),
         {"show", "ctrlcount"},
         "CLI Version = " + cliversion::versionText(true) +
             "\nOperating system = OS\nStatus Code = 0\nStatus = Success\nDescription = None\n\n"
             "Controller Count = 3\n\n",
         "\n" + std::string(kEnd),
         0,
         lostFileReport(nullptr) + "\n" + kEnd,
         255},
        // The version banner waits in the paging printer: the end of the run writes it.
        {"VersionBanner",
         "",
         {"version"},
         kBanner,
         "\n" + std::string(kEnd),
         0,
         "\n" + statusBlock(nullptr, "Failure", kNoLogFile) + kEnd,
         255},
    };
}

INSTANTIATE_TEST_SUITE_P(Documents, LogFileE2eTest, ::testing::ValuesIn(logFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A log file that cannot be written (a FIFO) fails every command, whatever the command
// itself did: the document on standard output says so and the run does not exit 0, also
// where a processor prints its own document.
struct LostLogCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    bool aged = false;                   // what the runs before started has had its time
    std::vector<std::string> then = {};  // a later run (no log file) that reads what the case changed
    int thenExit = 0;
};

void PrintTo(const LostLogCase& c, std::ostream* os)
{
    *os << c.name;
}

class LostLogFileE2eTest : public ::testing::TestWithParam<LostLogCase> {};

TEST_P(LostLogFileE2eTest, FailsWithTheDocumentOnStandardOutput)
{
    ScratchFolder dir;
    ASSERT_EQ(mkfifo((dir.path() + "/p").c_str(), 0600), 0);
    // The one output option of a line: a J document has no log file.
    LostLogCase c = GetParam();
    c.args.push_back("logfile=p");
    expectCaseRun("lost_logfile", c, E2eTime::kAsWritten, dir);
    EXPECT_NE(c.exitStatus, 0);
}

std::vector<LostLogCase> lostLogCases()
{
    using Args = std::vector<std::string>;
    const std::string host = defaultHost();
    const Args startCc = {"/c0/v0", "start", "cc"};
    return {
        {"VdShow", host, {}, {"/c0/v0", "show"}, 255},
        {"VdShowAll", host, {}, {"/c0/vall", "show", "all"}, 255},
        // Aged: an estimate of the time left would depend on the run's speed.
        {"VdShowCcProgress", host, {startCc}, {"/c0/v0", "show", "cc"}, 255, true},
        {"VdSetName", host, {}, {"/c0/v0", "set", "name=abc"}, 255},
        {"VdStartCc", host, {}, startCc, 255},
        {"VdStopCc", host, {startCc}, {"/c0/v0", "stop", "cc"}, 255},
        {"VdSuspendCc", host, {startCc}, {"/c0/v0", "suspend", "cc"}, 255},
        {"VdShowBbmt", host, {}, {"/c0/v0", "show", "bbmt"}, 255},
        {"DgSetSecurity", host, {}, {"/c0/d0", "set", "security=on"}, 1},
        {"PreservedCacheShow", host, {}, {"/c0", "show", "preservedcache"}, 255},
        {"FreeSpaceNone", sampleHost("create-edge"), {}, {"/c0", "show", "freespace"}, 255},
        {"SecurityKeyWithKeyId", host, {}, {"/c0", "set", "security", "securitykey=Ab12#cdE", "keyid=k1"}, 255},
        {"DeleteEvents", host, {}, {"/c0", "delete", "events"}, 255},
        {"AckEvents", host, {}, {"/c0", "ack", "events", "seqnum=1"}, 255},
        {"EventSeqInfo", host, {}, {"/c0", "show", "eventseqinfo"}, 255},
        {"EventsCcInconsistencies", host, {}, {"/c0", "show", "events", "type=ccincon", "vd=0"}, 255},
        {"Snapdump", host, {}, {"/c0", "show", "snapdump"}, 255},
        {"ActivationStatus", host, {}, {"/c0", "get", "activation", "status"}, 255},
        // A change made: the failure of the file beside what the command did, and a later
        // run finds it done.
        {"VdDelete", host, {}, {"/c0/v5", "del", "force"}, 255, false, {"/c0/v5", "show"}, 1},
    };
}

INSTANTIATE_TEST_SUITE_P(Forms, LostLogFileE2eTest, ::testing::ValuesIn(lostLogCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A log file in a folder that does not exist: the same answer as a log file that cannot
// be written, and the change it made stays made.
TEST(LogFileE2eTest, AChangeBesideALogFileInAMissingFolderIsSaid)
{
    ScratchFolder dir;
    const std::vector<std::string> args = {"/c0/v5", "del", "force", "logfile=missing/x.log"};
    RunResult r = runOnHost(dir, defaultHost(), args);
    EXPECT_EQ(r.status, 255);
    expectWholeOutput("lost_logfile", "VdDeleteMissingFolder", args, r.out);
    expectWholeOutput("lost_logfile", "VdDeleteThen", {"/c0/v5", "show"},
                      runOnHost(dir, defaultHost(), {"/c0/v5", "show"}).out);
}

// A certificate slot changed beside a log file in a missing folder: the run fails for
// the file and says what it changed, as a later run finds the slot.
TEST(LogFileE2eTest, ASlotChangedBesideALostLogFileIsSaid)
{
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"SpdmInvalidateMissingFolder",
         {"/c0", "set", "security", "spdm", "slotgroup=0", "slot=1", "invalidate", "force", "logfile=missing/x.log"}},
        {"SpdmImportMissingFolder",
         {"/c0", "import", "security", "spdm", "slotgroup=0", "slot=1", "file=chain.bin", "logfile=missing/x.log"}},
    };
    const std::string host = sampleHost("platform-security");
    const std::vector<std::string> slot = {"/c0", "show", "security", "spdm", "slotgroup=0", "slot=1"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        dir.write("chain.bin", std::string(512, '\x5A'));
        RunResult r = runOnHost(dir, host, c.args);
        EXPECT_EQ(r.status, 255);
        expectWholeOutput("lost_logfile", c.name, c.args, r.out);
        RunResult then = runOnHost(dir, host, slot);
        EXPECT_EQ(then.status, 0);
        expectWholeOutput("lost_logfile", (std::string(c.name) + "Then").c_str(), slot, then.out);
    }
}

// A read-only file stops only a run that is not root.
TEST(LogFileE2eTest, ReadOnlyFileFailsTheRun)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes a read-only file";
    ScratchFolder dir;
    dir.write("ro.txt", "");
    ASSERT_EQ(chmod((dir.path() + "/ro.txt").c_str(), 0400), 0);
    RunResult r = runOnHost(dir, defaultHost(), {"/c0/v0", "show", "logfile=ro.txt"});
    EXPECT_EQ(r.status, 255);
    EXPECT_NE(r.out.find("Status = Failure\nDescription = Could not generate log file."), std::string::npos) << r.out;
}

// The system summary names the host, so only its fate is compared here.
TEST(LogFileE2eTest, LostSystemSummaryFailsTheRun)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"show"}, std::vector<std::string>{"show", "all"}}) {
        ScratchFolder dir;
        std::vector<std::string> withFile = args;
        withFile.push_back("logfile=missing/out.txt");
        RunResult r = runOnHost(dir, defaultHost(), withFile);
        EXPECT_EQ(r.status, 255) << args.size();
        EXPECT_EQ(r.out, envelopeOpening() + lostFileReport(nullptr) + "\n" + kEnd) << args.size();
    }
}

TEST(LogFileE2eTest, OptionWithoutNameWritesTheDefaultFile)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"/c7", "download", "file=fw.rom", "fwtype=2", "logfile"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, envelopeOpening() + std::string(kEnd));
    EXPECT_EQ(withoutOs(dir.read("ZylSAS2.log")), statusBlock("7", "Failure", "Controller 7 not found"));
}

// ---- the JSON frame ------------------------------------------------------------------

struct FrameCase {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<const char*, const char*>> documents;  // controller, description
    int commandEnds;  // line breaks of the commands that ran, after the frame
};

void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class JsonFrameE2eTest : public ::testing::TestWithParam<FrameCase> {};

TEST_P(JsonFrameE2eTest, KeepsItsBytesAndParses)
{
    const FrameCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), c.args);
    EXPECT_EQ(r.status, 255);
    std::string expected = std::string(envelopeOpening()) + "{\n\"Controllers\":[\n";
    for (std::size_t i = 0; i < c.documents.size(); ++i) {
        expected += (i == 0 ? "" : ",\n") + jsonStatus(c.documents[i].first, "Failure", c.documents[i].second);
    }
    expected += "\n]\n}\n" + std::string(static_cast<std::size_t>(c.commandEnds), '\n') + kEnd;
    EXPECT_EQ(r.out, expected);

    nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
    ASSERT_TRUE(parsed.is_object());
    ASSERT_EQ(parsed.size(), 1u);
    const nlohmann::json& list = parsed.at("Controllers");
    ASSERT_TRUE(list.is_array());
    ASSERT_EQ(list.size(), c.documents.size());
    for (std::size_t i = 0; i < c.documents.size(); ++i) {
        const nlohmann::json& status = list[i].at("Command Status");
        EXPECT_EQ(status.at("Controller"), c.documents[i].first);
        EXPECT_EQ(status.at("Status"), "Failure");
        EXPECT_EQ(status.at("Description"), c.documents[i].second);
        EXPECT_EQ(status.at("CLI Version"), cliversion::versionText(true));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Documents, JsonFrameE2eTest,
    ::testing::Values(FrameCase{"One", {"/c1", "download", "file=fw.rom", "fwtype=2", "J"}, {{"1", kUnsupported}}, 1},
                      FrameCase{"Two",
                                {"/c0,1", "download", "file=fw.rom", "fwtype=2", "J"},
                                {{"0", kUnsupported}, {"1", kUnsupported}},
                                2},
                      FrameCase{"ThreeOfOneCommand",
                                {"/call", "download", "file=fw.rom", "fwtype=2", "J"},
                                {{"0", kUnsupported}, {"1", kUnsupported}, {"2", kUnsupported}},
                                1},
                      FrameCase{
                          "ThreeWithReports",
                          {"/c0,252,7", "download", "file=fw.rom", "fwtype=2", "J"},
                          {{"0", kUnsupported}, {"252", "Controller 252 not found"}, {"7", "Controller 7 not found"}},
                          1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- paging with standard input that is not a terminal -------------------------------

// Paged output is the unpaged output: no prompt lands inside the document.
TEST(PagingE2eTest, PagesCarryNoPrompt)
{
    struct Case {
        std::vector<std::string> paged;
        std::vector<std::string> unpaged;
    };
    const Case cases[] = {
        {{"help", "show", "page=10", "J"}, {"help", "show", "J"}},
        {{"help", "show", "page=2", "J"}, {"help", "show", "J"}},
        {{"/call", "show", "events", "page=3"}, {"/call", "show", "events"}},
        {{"version", "page=1"}, {"version"}},
        {{"v", "page"}, {"v"}},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        RunResult paged = runOnHost(dir, defaultHost(), c.paged);
        RunResult unpaged = runOnHost(dir, defaultHost(), c.unpaged);
        EXPECT_EQ(paged.out, unpaged.out) << c.paged[0] << " " << c.paged.back();
        EXPECT_EQ(paged.status, unpaged.status);
        EXPECT_EQ(paged.out.find("Press"), std::string::npos) << paged.out;
    }
}

// The help with J and pages (the one request that takes both) stays plain text: no JSON
// frame, no status document.
TEST(PagingE2eTest, PagedHelpWithJIsText)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, defaultHost(), {"help", "show", "page=10", "J"});
    EXPECT_EQ(r.out.find("Controllers"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Command Status"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nzylcli2 show \n"), std::string::npos) << r.out;
}

}  // namespace
