#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "e2e/RunProgram.h"
#include "platform/HostJson.h"

namespace {

std::string readSource(const std::string& relative)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The bundled sample host.
std::string defaultHost()
{
    return readSource("platform/hosts/default.json");
}

// The bundled host with `from` replaced by `to` (once).
std::string defaultHostWith(const std::string& from, const std::string& to)
{
    std::string host = defaultHost();
    size_t at = host.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? host : host.replace(at, from.size(), to);
}

// The bundled host whose controllers have no SAS address, so no manufacturing page 5.
std::string hostWithoutPageFive()
{
    std::string host = defaultHostWith(R"("sasAddress": "0x500605B000000010")", R"("sasAddress": "0x0")");
    size_t at = host.find(R"("sasAddress": "0x500605B000000020")");
    return host.replace(at, 34, R"("sasAddress": "0x0")");
}

// The bundled host whose RAID controller's page 5 ends before the first phy's address.
std::string hostWithShortPageFive()
{
    return defaultHostWith(R"("phys": 1)", R"("phys": 0)");
}

// One controller whose adapter reports the given driver adapter state.
std::string singleAdapterHost(int adpState)
{
    return simHostOf(0, R"("adapter": {"pciDeviceId": "0x00A5", "states": [)" + std::to_string(adpState) +
                            R"(]}, "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2})");
}

// The operating-system text depends on the machine; everything else is compared as is.
std::string withoutOs(const std::string& out)
{
    static const std::regex text("Operating system = [^\n]*");
    static const std::regex json("&quot;Operating system&quot; : &quot;[^&]*&quot;");
    return std::regex_replace(std::regex_replace(out, text, "Operating system = OS"), json,
                              "&quot;Operating system&quot; : &quot;OS&quot;");
}

const char kEnd[] = "</string></list></output>";

std::string statusBlock(const char* controller, const char* status, const char* description)
{
    std::string s = "CLI Version = 08.018.003.0014 July 15, 2026\nOperating system = OS\n";
    if (controller != nullptr) {
        s += std::string("Controller = ") + controller + "\n";
    }
    return s + "Status = " + status + "\nDescription = " + description + "\n\n";
}

struct E2eCase {
    const char* name;
    std::string host;  // empty: the built-in sample host
    std::vector<std::string> args;
    std::string expected;  // the whole output after the envelope's opening
    int exitStatus;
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
    std::vector<std::string> env;
    if (!c.host.empty()) {
        dir.write("test.host", c.host);
        env.push_back("ZYLCLI2_HOST=" + dir.path() + "/test.host");
    }
    std::vector<std::string> args = c.args;
    args.push_back("nolog");
    RunResult r = runProgram(dir, args, env);
    EXPECT_EQ(r.status, c.exitStatus);
    EXPECT_EQ(withoutOs(r.out), envelopeOpening() + c.expected) << r.out;
}

const char kUnsupported[] = "Un-supported command.";

std::vector<E2eCase> cases()
{
    // The RAID controller (instance 0) reports OEM id 2, which this build does not honour.
    std::string oem2 = defaultHostWith(R"("oem": 1)", R"("oem": 2)");
    std::string jsonDoc = std::string("{\n\t&quot;Command Status&quot; : {\n") +
                          "\t\t&quot;CLI Version&quot; : &quot;08.018.003.0014 July 15, 2026&quot;,\n" +
                          "\t\t&quot;Operating system&quot; : &quot;OS&quot;,\n";
    auto jsonStatus = [&](const char* ctrl, const char* description) {
        return jsonDoc + "\t\t&quot;Controller&quot; : &quot;" + ctrl + "&quot;,\n" +
               "\t\t&quot;Status&quot; : &quot;Failure&quot;,\n\t\t&quot;Description&quot; : &quot;" + description +
               "&quot;\n\t}\n}";
    };
    return {
        {"Version",
         "",
         {"version"},
         "\n      ZylCli2 Storage Command Line Tool Ver 08.018.003.0014 July 15, 2026\n\n"
         "    (c) Copyright 2026, Zyl Storage. All Rights Reserved.\n\n" +
             std::string(kEnd),
         0},
        {"VersionWithJ",
         "",
         {"v", "J"},
         "\n      ZylCli2 Storage Command Line Tool Ver 08.018.003.0014 July 15, 2026\n\n"
         "    (c) Copyright 2026, Zyl Storage. All Rights Reserved.\n\n" +
             std::string(kEnd),
         0},
        {"AllControllers",
         defaultHost(),
         {"/call", "show"},
         statusBlock("0", "Failure", kUnsupported) + statusBlock("1", "Failure", kUnsupported) +
             statusBlock("2", "Failure", kUnsupported) + "\n" + kEnd,
         255},
        {"OneController", defaultHost(), {"/c1", "show"}, statusBlock("1", "Failure", kUnsupported) + "\n" + kEnd, 255},
        {"AbsentController",
         defaultHost(),
         {"/c7", "show"},
         statusBlock("7", "Failure", "Controller 7 not found") + kEnd,
         255},
        {"AllControllersJson",
         defaultHost(),
         {"/call", "show", "J"},
         "{\n\"Controllers\":[\n" + jsonStatus("0", kUnsupported) + ",\n" + jsonStatus("1", kUnsupported) + ",\n" +
             jsonStatus("2", kUnsupported) + "\n\n]\n}\n" + kEnd,
         255},
        {"AbsentControllerJson",
         defaultHost(),
         {"/c7", "show", "J"},
         "{\n\"Controllers\":[\n" + jsonStatus("7", "Controller 7 not found") + "\n]\n}\n" + kEnd,
         255},
        {"SasAddressWithoutPageFive",
         hostWithoutPageFive(),
         {"/sas0x500605b000000010", "show"},
         statusBlock("0X500605B000000010", "Failure", "Controller 0X500605B000000010 not found") + kEnd,
         255},
        {"SasAddressOfRaidController",
         defaultHost(),
         {"/sas0x500605b000000010", "show"},
         statusBlock("0X500605B000000010", "Failure", kUnsupported) + "\n" + kEnd,
         255},
        {"SasAddressOfHba",
         defaultHost(),
         {"/sas0x500605B000000020", "show"},
         statusBlock("0X500605B000000020", "Failure", kUnsupported) + "\n" + kEnd,
         255},
        {"UnknownSasAddress",
         defaultHost(),
         {"/sas0x500605b000000099", "show"},
         statusBlock("0X500605B000000099", "Failure", "Controller 0X500605B000000099 not found") + kEnd,
         255},
        {"SasAddressOnPageTooShort",
         hostWithShortPageFive(),
         {"/sas0x500605b000000010", "show"},
         statusBlock("0X500605B000000010", "Failure", "Controller 0X500605B000000010 not found") + kEnd,
         255},
        {"FilteredOemGivesUpItsNumber",
         oem2,
         {"/call", "show"},
         statusBlock("0", "Failure", kUnsupported) + statusBlock("1", "Failure", kUnsupported) + "\n" + kEnd,
         255},
        {"FaultedController",
         singleAdapterHost(2),
         {"/c0", "show"},
         statusBlock("0", "Failure", "Controller 0 is in unknown fault state. Please flash the firmware.") + kEnd,
         255},
        {"ResettingController",
         singleAdapterHost(3),
         {"/call", "show"},
         statusBlock("0", "Failure", "Controller 0 is in reset state.") + kEnd,
         255},
        {"ResettingRefusesDownload",
         singleAdapterHost(3),
         {"/c0", "download", "file=fw.rom"},
         statusBlock("0", "Failure", "Controller 0 is in reset state.") + kEnd,
         255},
        {"UnrecoverableController",
         singleAdapterHost(4),
         {"/c0", "show"},
         statusBlock("0", "Failure", "Controller 0 is in fault state and is unrecoverable.") + kEnd,
         255},
        {"EmptyHost", simHost(), {"/call", "show"}, statusBlock(nullptr, "Success", "No Controller found") + kEnd, 0},
        {"VersionOnEmptyHost",
         simHost(),
         {"version"},
         "\n      ZylCli2 Storage Command Line Tool Ver 08.018.003.0014 July 15, 2026\n\n"
         "    (c) Copyright 2026, Zyl Storage. All Rights Reserved.\n\n" +
             std::string(kEnd),
         0},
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
    RunResult r = runProgram(dir, {"/call", "show", "nolog"}, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
    EXPECT_EQ(r.status, 255);
    std::string out = withoutOs(r.out);
    size_t report = out.find("Controller = 2\nStatus = Failure\nDescription = ");
    ASSERT_NE(report, std::string::npos) << r.out;
    EXPECT_EQ(out.find("Controller = 2\nStatus = Failure\nDescription = Un-supported"), std::string::npos) << r.out;
    // The report comes first, then the controllers that passed run in order.
    EXPECT_LT(report, out.find("Controller = 0\n"));
    EXPECT_LT(out.find("Controller = 0\n"), out.find("Controller = 1\n"));
}

}  // namespace
