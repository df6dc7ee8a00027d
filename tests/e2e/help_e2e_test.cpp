// The help end to end: the usage lines, the detailed pages, the overview, a request for
// one controller, all controllers or one SAS address, pages and J, on the bundled host
// and on one whose controllers offer a reduced set or fail their queries; whole output
// and exit status. The listings hold only the entries of registered processors, so a
// processor registered later adds its entries to these outputs.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "platform/HostJson.h"

namespace {

struct HelpCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;  // empty: the program without arguments
    int exitStatus;
};

std::string helpCaps()
{
    return sampleHost("help-caps");
}

class HelpE2eTest : public ::testing::TestWithParam<HelpCase> {};

TEST_P(HelpE2eTest, WholeOutputAndExitStatus)
{
    const HelpCase& c = GetParam();
    ScratchFolder dir;
    RunResult r;
    if (c.args.empty()) {
        dir.write("test.host", c.host);
        r = runProgram(dir, {}, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
        r.out = withoutOs(r.out);
    } else {
        r = runOnHost(dir, c.host, c.args);
    }
    EXPECT_EQ(r.status, c.exitStatus);
    // J asks for nothing but text here: the case keeps a text file.
    std::vector<std::string> form;
    for (const std::string& a : c.args) {
        if (a != "J") {
            form.push_back(a);
        }
    }
    expectWholeOutput("help", c.name, form, r.out);
    EXPECT_EQ(r.out.find("Command Status"), std::string::npos);
    EXPECT_EQ(r.out.find("Status = "), std::string::npos);
}

// The status after a controller's records were read is that of its last query, the
// platform security information: refused (6) where the controller has none.
constexpr int kNoPlatformSecurity = 6;

std::vector<HelpCase> cases()
{
    return {
        // No controller chosen: every entry of a registered processor, capabilities unread.
        {"Help", defaultHost(), {"help"}, 0},
        {"VerboseHelp", defaultHost(), {"verbose", "help"}, 0},
        {"NoArguments", defaultHost(), {}, 255},
        {"ShowHelp", defaultHost(), {"show", "help"}, 0},
        {"OneCommandShowsItsPage", defaultHost(), {"show", "rebuildrate", "help"}, 0},
        {"UnknownCombination", defaultHost(), {"import", "show", "help"}, 255},
        {"HelpOfHelp", defaultHost(), {"J"}, 255},
        {"ShowHelpJ", defaultHost(), {"show", "help", "J"}, 0},
        {"ShowHelpPaged", defaultHost(), {"show", "help", "page=5"}, 0},
        // One controller, all of them, by SAS address.
        {"ControllerOnly", defaultHost(), {"/c0", "help"}, 0},
        {"ControllerShow", defaultHost(), {"/c0", "show", "help"}, 0},
        {"ControllerVerboseSet", defaultHost(), {"/c0", "set", "verbose", "help"}, 0},
        // The last of the three controllers has no platform security.
        {"AllControllersShow", defaultHost(), {"/call", "show", "help"}, kNoPlatformSecurity},
        {"MissingController", defaultHost(), {"/c7", "show", "help"}, 0},
        {"SasAddress", defaultHost(), {"/sas0x52e5a1b000000010", "show", "help"}, 0},
        {"UnknownSasAddress", defaultHost(), {"/sas0x52e5a1b000000099", "show", "help"}, 0},
        // A reduced set, a failing properties read, a failing platform security read.
        {"ReducedAddVd", helpCaps(), {"/c0", "add", "vd", "help"}, kNoPlatformSecurity},
        {"ReducedAddVdVerbose", helpCaps(), {"/c0", "add", "vd", "verbose", "help"}, kNoPlatformSecurity},
        {"ReducedControllerOnly", helpCaps(), {"/c0", "help"}, kNoPlatformSecurity},
        {"ReducedJbodState", helpCaps(), {"/c0/e252/s0", "set", "jbod", "verbose", "help"}, kNoPlatformSecurity},
        {"ReducedSnapdump", helpCaps(), {"/c0", "get", "snapdump", "help"}, kNoPlatformSecurity},
        {"PropertiesFail", helpCaps(), {"/c1", "show", "help"}, kNoPlatformSecurity},
        {"PlatformSecurityFails", helpCaps(), {"/c2", "show", "help"}, 3},
        {"AllReduced", helpCaps(), {"/call", "show", "help"}, 3},
        {"NoControllerAddVd", helpCaps(), {"add", "vd", "help"}, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Requests, HelpE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// A help whose log file cannot be made (a FIFO, a missing or read-only folder) is lost:
// the run says so on standard output and fails, as any other command does; a file that
// can be written gets the help.
struct LostHelpCase {
    const char* name;
    std::vector<std::string> args;
    int exitStatus;  // when the file is written
};

void PrintTo(const LostHelpCase& c, std::ostream* os)
{
    *os << c.name;
}

class HelpLostLogFileE2eTest : public ::testing::TestWithParam<LostHelpCase> {};

TEST_P(HelpLostLogFileE2eTest, FailsAndSaysSo)
{
    const LostHelpCase& c = GetParam();
    const std::string lost =
        envelopeOpening() + statusBlock(nullptr, "Failure", "Could not generate log file.") + "\n" + kEnd;
    std::vector<std::string> places = {"p", "missing/help.txt"};
    if (geteuid() != 0) {
        places.push_back("ro/help.txt");  // root writes into a read-only folder
    }
    for (const std::string& place : places) {
        ScratchFolder dir;
        ASSERT_EQ(mkfifo((dir.path() + "/p").c_str(), 0600), 0);
        ASSERT_EQ(mkdir((dir.path() + "/ro").c_str(), 0500), 0);
        std::vector<std::string> args = c.args;
        args.push_back("logfile=" + place);
        RunResult r = runOnHost(dir, defaultHost(), args);
        // A help that failed keeps its own status; one that did not fails with the loss.
        EXPECT_EQ(r.status, c.exitStatus != 0 ? c.exitStatus : 255) << place;
        EXPECT_EQ(r.out, lost) << place;
        chmod((dir.path() + "/ro").c_str(), 0700);
    }
    ScratchFolder dir;
    std::vector<std::string> args = c.args;
    args.push_back("logfile=help.txt");
    RunResult r = runOnHost(dir, defaultHost(), args);
    EXPECT_EQ(r.status, c.exitStatus);
    EXPECT_NE(dir.read("help.txt").find("Storage Command Line Tool"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, HelpLostLogFileE2eTest,
    ::testing::Values(LostHelpCase{"Help", {"help"}, 0}, LostHelpCase{"ControllerShow", {"/c0", "show", "help"}, 0},
                      LostHelpCase{"AllControllersShow", {"/call", "show", "help"}, kNoPlatformSecurity},
                      LostHelpCase{"MissingController", {"/c7", "show", "help"}, 0},
                      LostHelpCase{"UnknownCombination", {"import", "show", "help"}, 255}),
    [](const auto& info) { return std::string(info.param.name); });

// More than 255 controllers: one pass each, in order, and the run ends.
TEST(HelpManyControllersE2eTest, EveryControllerGetsItsPass)
{
    std::string instances;
    for (int i = 0; i < 300; ++i) {
        instances += (i ? ", " : "") + std::string(R"({"instance": )") + std::to_string(i) +
                     R"(, "adapter": {"pciDeviceId": "0x7E51", "states": [1]},)" +
                     R"( "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2}})";
    }
    ScratchFolder dir;
    dir.write("test.host", R"({"format": "zylcli2-host", "version": 1, "instances": [)" + instances + "]}");
    RunResult r = runProgram(dir, {"/call", "show", "rebuildrate", "help", "nolog"},
                             {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 120);
    EXPECT_NE(r.status, -1) << "the run did not end";
    size_t at = 0;
    for (int i = 0; i < 300; ++i) {
        at = r.out.find("\n\nController : " + std::to_string(i) + "\nNAME: Show rebuildrate\n", at);
        ASSERT_NE(at, std::string::npos) << "no pass for controller " << i;
    }
    EXPECT_EQ(r.out.find("Controller : 300"), std::string::npos);
}

}  // namespace
