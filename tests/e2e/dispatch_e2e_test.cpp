#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("dispatch", {
                                                    {"FailedLibraryStartStillShowsTheVersion", "VersionWithJ.json"},
                                                });

// The bundled host whose controllers have no SAS address, so no manufacturing page 5.
std::string hostWithoutPageFive()
{
    std::string host = defaultHostWith(R"("sasAddress": "0x52E5A1B000000010")", R"("sasAddress": "0x0")");
    size_t at = host.find(R"("sasAddress": "0x52E5A1B000000020")");
    return host.replace(at, 34, R"("sasAddress": "0x0")");
}

// The bundled host whose RAID controller's page 5 ends before the first phy's address.
std::string hostWithShortPageFive()
{
    return defaultHostWith(R"("phys": 1)", R"("phys": 0)");
}

// The host whose second controller is busy.
std::string busyHost()
{
    return sampleHost("busy-adapter");
}

// The program started where no recursive mutex can be made: its library cannot start.
std::vector<std::string> noRecursiveMutex()
{
    return {std::string("LD_PRELOAD=") + ZYL_NO_RECURSIVE_MUTEX, "ASAN_OPTIONS=verify_asan_link_order=0"};
}

struct E2eCase {
    const char* name;
    std::string host;  // empty: the built-in sample host
    std::vector<std::string> args;
    int exitStatus;
    std::vector<std::string> env = {};
};

void PrintTo(const E2eCase& c, std::ostream* os)
{
    *os << c.name;
}

class DispatchE2eTest : public ::testing::TestWithParam<E2eCase> {};

TEST_P(DispatchE2eTest, WholeOutputAndExitStatus)
{
    const E2eCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, c.args, c.env);
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput("dispatch", c.name, c.args, r.out);
    const bool json = std::find(c.args.begin(), c.args.end(), "J") != c.args.end();
    if (json && r.out.find("\"Controllers\"") != std::string::npos) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        // The display id of no controller is never named.
        for (const nlohmann::json& controller : parsed.at("Controllers"))
            EXPECT_NE(controller.at("Command Status").value("Controller", std::string()), "255");
    }
}

std::vector<E2eCase> cases()
{
    // The RAID controller (instance 0) reports OEM id 2, which this build does not honour.
    std::string oem2 = defaultHostWith(R"("oem": 1)", R"("oem": 2)");
    return {
        {"Version", "", {"version"}, 0},
        {"VersionWithJ", "", {"v", "J"}, 0},
        {"AllControllers", defaultHost(), {"/call", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"OneController", defaultHost(), {"/c1", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"AbsentController", defaultHost(), {"/c7", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"AllControllersJson", defaultHost(), {"/call", "download", "file=fw.rom", "fwtype=2", "J"}, 255},
        {"AbsentControllerJson", defaultHost(), {"/c7", "download", "file=fw.rom", "fwtype=2", "J"}, 255},
        {"SasAddressWithoutPageFive",
         hostWithoutPageFive(),
         {"/sas0x52e5a1b000000010", "download", "file=fw.rom", "fwtype=2"},
         255},
        {"SasAddressOfRaidController",
         defaultHost(),
         {"/sas0x52e5a1b000000010", "download", "file=fw.rom", "fwtype=2"},
         255},
        {"SasAddressOfHba", defaultHost(), {"/sas0x52E5A1B000000020", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"UnknownSasAddress", defaultHost(), {"/sas0x52e5a1b000000099", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"SasAddressOnPageTooShort",
         hostWithShortPageFive(),
         {"/sas0x52e5a1b000000010", "download", "file=fw.rom", "fwtype=2"},
         255},
        {"FilteredOemGivesUpItsNumber", oem2, {"/call", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"FaultedController", singleAdapterHost(2), {"/c0", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"ResettingController", singleAdapterHost(3), {"/call", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"ResettingRefusesDownload", singleAdapterHost(3), {"/c0", "download", "file=fw.rom"}, 255},
        {"UnrecoverableController", singleAdapterHost(4), {"/c0", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"EmptyHost", simHost(), {"/call", "download", "file=fw.rom", "fwtype=2"}, 0},
        // Typed numbers that equal a reserved display id are absent controllers, in the
        // order typed, each with its own report.
        {"TypedAllControllersNumber", defaultHost(), {"/c252", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"TypedSasAddressNumber", defaultHost(), {"/c254", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"TypedNoControllerNumber", defaultHost(), {"/c255", "download", "file=fw.rom", "fwtype=2"}, 255},
        // 255 is the display id of no controller: its report names none.
        {"TypedNoControllerShow", defaultHost(), {"/c255", "show"}, 255},
        {"TypedNoControllerShowJson", defaultHost(), {"/c255", "show", "J"}, 255},
        {"TypedAbsentNumber", defaultHost(), {"/c253", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"ListWithReservedNumber", defaultHost(), {"/c0,252", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"ListStartingWithReservedNumber", defaultHost(), {"/c255,1", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"ListWithAbsentController", defaultHost(), {"/c0,7", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"ListWithReservedNumberJson", defaultHost(), {"/c0,254", "download", "file=fw.rom", "fwtype=2", "J"}, 255},
        // One busy controller refuses every command by number, a download too; by SAS
        // address every controller runs, the busy one named by its number.
        {"BusyNamedController", busyHost(), {"/c0", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"BusyRefusesDownload", busyHost(), {"/c0", "download", "file=fw.rom"}, 255},
        {"BusyAllControllers", busyHost(), {"/call", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"BusyAllBySasAddress", busyHost(), {"/sasall", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"BusyBySasAddressJson", busyHost(), {"/sasall", "download", "file=fw.rom", "fwtype=2", "J"}, 255},
        // A controller without an address is named by its number, its text as it is.
        {"ResettingBySasAddress", singleAdapterHost(3), {"/sasall", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"UnrecoverableBySasAddress", singleAdapterHost(4), {"/sasall", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"UnrecoverableInList", singleAdapterHost(4), {"/c0,1", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"EmptyHostNamedController", simHost(), {"/c0", "download", "file=fw.rom", "fwtype=2"}, 255},
        {"EmptyHostBySasAddress", simHost(), {"/sasall", "download", "file=fw.rom", "fwtype=2"}, 0},
        // A library that cannot start is a failure, not an empty system.
        {"FailedLibraryStartAllControllers",
         defaultHost(),
         {"/call", "download", "file=fw.rom", "fwtype=2"},
         255,
         noRecursiveMutex()},
        {"FailedLibraryStartNamedController",
         defaultHost(),
         {"/c0", "download", "file=fw.rom", "fwtype=2"},
         255,
         noRecursiveMutex()},
        {"FailedLibraryStartStillShowsTheVersion", defaultHost(), {"version"}, 0, noRecursiveMutex()},
        {"VersionOnEmptyHost", simHost(), {"version"}, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, DispatchE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DispatchE2eDiscoveryTest, ControllerWhoseQueriesFailIsReportedAndTheOthersRun)
{
    // The bundled host whose third controller does not answer the firmware-compatibility queries.
    std::string host = defaultHostWith(R"("instance": 2,)", R"("instance": 2,
      "overrides": {"dcmd": [{"opcode": "0x00010000", "fwStatus": 6, "fwExtStatus0": "0x00010000"}]},)");
    ScratchFolder dir;
    dir.write("test.host", host);
    RunResult r = runProgram(dir, {"/call", "download", "file=fw.rom", "fwtype=2", "nolog"},
                             {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
    EXPECT_EQ(r.status, 255);
    std::string out = withoutOs(r.out);
    size_t report = out.find("Controller = 2\nStatus = Failure\nDescription = ");
    ASSERT_NE(report, std::string::npos) << r.out;
    EXPECT_EQ(out.find("Controller = 2\nStatus = Failure\nDescription = Un-supported"), std::string::npos) << r.out;
    // The report comes first, then the controllers that passed run in order.
    EXPECT_LT(report, out.find("Controller = 0\n"));
    EXPECT_LT(out.find("Controller = 0\n"), out.find("Controller = 1\n"));
}

TEST(DispatchE2eLongListTest, EveryEntryOfALongControllerListIsReportedInTime)
{
    // 1,012 absent controllers: asking the exception permission anew for each entry
    // read every option of every copy, cubic in the list's length (minutes here).
    ScratchFolder dir;
    RunResult r = runProgram(dir, {"/c3-255,3-255,3-255,3-255", "show", "nolog"}, {}, 60);
    ASSERT_EQ(r.status, 255) << "killed after 60 s, or failed";
    size_t reports = 0;
    for (size_t at = r.out.find("Description = Controller "); at != std::string::npos;
         at = r.out.find("Description = Controller ", at + 1)) {
        ++reports;
    }
    EXPECT_EQ(reports, 4u * 253u);
    EXPECT_NE(r.out.rfind("Description = Controller 255 not found"), std::string::npos);
}

}  // namespace
