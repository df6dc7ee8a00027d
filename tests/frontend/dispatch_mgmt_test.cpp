#include <gtest/gtest.h>

#include "frontend/CliVersion.h"
#include "frontend/dispatch_fixture.h"

namespace dispatchtest {
namespace {

constexpr U16 kShowToken = TOKEN_SHOW;
// An id no processor serves: the command answers "Un-supported command.".
constexpr U16 kUnserved = 0xFFF0;
const char kUnsupported[] = "Un-supported command.";
const char kBusy[] = "At least one controller is busy. Try after sometime.";

FakeCtrl inState(U8 state, U8 bootMode = 0, U16 condition = 0)
{
    FakeCtrl c;
    c.state = state;
    c.bootMode = bootMode;
    c.condition = condition;
    return c;
}

// One controller in the given library state, a command addressed to /c0.
struct GateCase {
    const char* name;
    FakeCtrl ctrl;
    U16 token;
    const char* expected;  // description written for controller 0
    int status;
};

void PrintTo(const GateCase& c, std::ostream* os)
{
    *os << c.name;
}

class HealthGateTest : public DispatchTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(HealthGateTest, SingleControllerGetsItsStateText)
{
    const GateCase& c = GetParam();
    gCtrls = {c.ctrl};
    int status = run({command(c.token, kUnserved, 0)});
    EXPECT_EQ(status, c.status);
    ASSERT_EQ(values("Description").size(), 1U) << screen.text();
    EXPECT_EQ(values("Description")[0], c.expected);
    EXPECT_EQ(values("Controller"), std::vector<std::string>{"0"});
}

const GateCase kGateCases[] = {
    {"Operational", inState(AK8_ADAPTER_STATE_READY), kShowToken, kUnsupported, -1},
    {"UnknownFault", inState(AK8_ADAPTER_STATE_FAULT), kShowToken,
     "Controller 0 is in unknown fault state. Please flash the firmware.", -1},
    {"Tampered", inState(AK8_ADAPTER_STATE_FAULT, 1, 7), kShowToken,
     "Controller 0 is in tampered state. Controller cannot be recovered.", -1},
    {"Invalid", inState(AK8_ADAPTER_STATE_FAULT, 2), kShowToken,
     "Controller 0 is in invalid state. Controller cannot be recovered.", -1},
    {"Unrecoverable", inState(AK8_ADAPTER_STATE_FAULT, 0, 7), kShowToken,
     "Controller 0 is in fault state and is unrecoverable.", -1},
    {"Reset", inState(AK8_ADAPTER_STATE_RESET), kShowToken, "Controller 0 is in reset state.", -1},
    {"ResetRefusesDownloadToo", inState(AK8_ADAPTER_STATE_RESET), TOKEN_DOWNLOAD, "Controller 0 is in reset state.",
     -1},
    {"UnknownStateRefused", inState(7), kShowToken, "Controller 0 is in unknown state.", -1},
    {"UnknownStateRunsDownload", inState(7), TOKEN_DOWNLOAD, kUnsupported, -1},
    {"BusyRefusesEvenDownload", inState(AK8_ADAPTER_STATE_UNKNOWN), TOKEN_DOWNLOAD, kBusy, -1},
};

INSTANTIATE_TEST_SUITE_P(States, HealthGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, DiscoveryFailureAndIncompatibilityAreReportedWhileOthersRun)
{
    FakeCtrl failing;
    failing.infoFails = true;
    FakeCtrl incompatible;
    incompatible.compatibilityError = true;
    gCtrls = {failing, incompatible, FakeCtrl()};
    int status = run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)});
    EXPECT_EQ(status, -1);
    std::vector<std::string> d = values("Description");
    ASSERT_EQ(d.size(), 3U) << screen.text();
    EXPECT_FALSE(d[0].empty());
    EXPECT_NE(d[0], kUnsupported);
    EXPECT_EQ(d[1], "CLI and Firmware are not compatible. Use the compatible versions to proceed.");
    EXPECT_EQ(d[2], kUnsupported);
    EXPECT_EQ(values("Controller"), (std::vector<std::string>{"0", "1", "2"}));
}

TEST_F(DispatchTest, BusyControllerRefusesNumberedCommandsOnEveryController)
{
    gCtrls = {FakeCtrl(), inState(AK8_ADAPTER_STATE_UNKNOWN)};
    EXPECT_EQ(run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)}), -1);
    EXPECT_EQ(values("Description"), (std::vector<std::string>{kBusy, kBusy}));
}

TEST_F(DispatchTest, BusyControllerLetsSasCommandsThroughOnlyToHealthyControllers)
{
    FakeCtrl healthy;
    healthy.wwid = 0x52E5A1B0000000A0ULL;
    FakeCtrl faulted = inState(AK8_ADAPTER_STATE_FAULT);
    gCtrls = {healthy, inState(AK8_ADAPTER_STATE_UNKNOWN), faulted};
    token_C_All = true;
    isSASObjController = true;
    EXPECT_EQ(run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)}), -1);
    std::vector<std::string> d = values("Description");
    ASSERT_EQ(d.size(), 3U) << screen.text();
    // The faulted controller is refused by the gate, before the others run.
    EXPECT_EQ(d[0], kBusy);
    EXPECT_EQ(d[1], kUnsupported);
    EXPECT_EQ(d[2], kUnsupported);
    EXPECT_EQ(values("Controller")[1], "0X52E5A1B0000000A0");
}

struct SasCase {
    const char* name;
    const char* typed;
    bool found;
};

void PrintTo(const SasCase& c, std::ostream* os)
{
    *os << c.name;
}

class SasAddressTest : public DispatchTest, public ::testing::WithParamInterface<SasCase> {};

TEST_P(SasAddressTest, AddressesMatchAsNumbers)
{
    FakeCtrl a;
    a.wwid = 0x52E5A1B0000000A0ULL;
    FakeCtrl b;
    b.wwid = 0x052E5A1B000000B0ULL;
    gCtrls = {a, b};
    int status = run({sasCommand(kShowToken, kUnserved, GetParam().typed)});
    std::vector<std::string> d = values("Description");
    ASSERT_EQ(d.size(), 1U) << screen.text();
    if (GetParam().found) {
        EXPECT_EQ(d[0], kUnsupported);
    } else {
        EXPECT_EQ(d[0], std::string("Controller ") + GetParam().typed + " not found");
    }
    EXPECT_EQ(status, -1);
    EXPECT_EQ(values("Controller"), std::vector<std::string>{GetParam().typed});
}

const SasCase kSasCases[] = {
    {"Exact", "0X52E5A1B0000000A0", true},
    {"SecondController", "0X52E5A1B000000B0", true},
    {"LeadingZeros", "0X052E5A1B000000B0", true},
    {"Absent", "0X52E5A1B0000000C0", false},
};

INSTANTIATE_TEST_SUITE_P(Addresses, SasAddressTest, ::testing::ValuesIn(kSasCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DispatchTest, HonouredControllersAreNumberedPastAFilteredOem)
{
    FakeCtrl foreign;
    foreign.oem = 2;
    FakeCtrl faultedForeign = inState(AK8_ADAPTER_STATE_RESET);
    faultedForeign.oem = 2;
    gCtrls = {FakeCtrl(), foreign, faultedForeign, FakeCtrl()};
    run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)});
    // A not-operational controller stays whatever its OEM, so that its state is shown.
    EXPECT_EQ(values("Controller"), (std::vector<std::string>{"1", "0", "2"}));
    EXPECT_EQ(values("Description")[0], "Controller 1 is in reset state.");
}

TEST_F(DispatchTest, SingleLookupSkipsFilteredOemAndReportsMissingNumbers)
{
    FakeCtrl foreign;
    foreign.oem = 2;
    gCtrls = {foreign, FakeCtrl()};
    EXPECT_EQ(run({command(kShowToken, kUnserved, 0), command(kShowToken, kUnserved, 1)}), -1);
    EXPECT_EQ(values("Description"), (std::vector<std::string>{kUnsupported, "Controller 1 not found"}));
}

TEST_F(DispatchTest, NoControllerIsASuccess)
{
    EXPECT_EQ(run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)}), 0);
    EXPECT_EQ(values("Description"), std::vector<std::string>{"No Controller found"});
    EXPECT_EQ(values("Status"), std::vector<std::string>{"Success"});
    EXPECT_EQ(gExitCalls, 1);  // the library did start
}

TEST_F(DispatchTest, FailedLibraryStartIsAFailureNotAnEmptySystem)
{
    gCtrls = {FakeCtrl()};
    gInitStatus = 0x10000001;
    for (U8 display : {ParsedObject::DISPLAY_ALL_CONTROLLERS, U8(0)}) {
        EXPECT_NE(run({command(kShowToken, kUnserved, display)}), 0);
    }
    EXPECT_EQ(values("Status"), (std::vector<std::string>{"Failure", "Failure"}));
    for (const std::string& d : values("Description")) {
        EXPECT_NE(d, "No Controller found");
        EXPECT_NE(d, "Controller 0 not found");
        EXPECT_FALSE(d.empty());
    }
    EXPECT_EQ(gExitCalls, 0);  // a library that never started is not closed
}

TEST_F(DispatchTest, ControllerWithoutCommandSideClassDoesNotHideTheOthers)
{
    FakeCtrl odd;
    odd.personality = 1;
    odd.infoFails = true;  // keeps the library's personality 1: no command-side class
    FakeCtrl odd2 = odd;
    gCtrls = {FakeCtrl(), odd2};
    int status = run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)});
    EXPECT_EQ(status, -1);
    std::vector<std::string> d = values("Description");
    ASSERT_EQ(d.size(), 2U) << screen.text();
    EXPECT_EQ(d[0], "Controller 1 not found");
    EXPECT_EQ(d[1], kUnsupported);
}

TEST_F(DispatchTest, JsonFramesOneDocumentPerControllerInOneArray)
{
    gCtrls = {FakeCtrl(), FakeCtrl(), inState(AK8_ADAPTER_STATE_RESET)};
    CmdObject* cmd = command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS);
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    run({cmd});
    json::Writer::closeFrame();
    std::string text = screen.text();
    size_t first = text.find("\"Controllers\":[");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_EQ(text.find("\"Controllers\":[", first + 1), std::string::npos) << text;
    size_t docs = 0;
    for (size_t p = text.find("Command Status"); p != std::string::npos; p = text.find("Command Status", p + 1)) {
        ++docs;
    }
    EXPECT_EQ(docs, 3U) << text;
    EXPECT_NE(text.rfind("]\n}\n"), std::string::npos) << text;
    EXPECT_EQ(g_lCtMgmtCtrlCntIndex, 0);
}

TEST_F(DispatchTest, ControllerlessCommandsRunWithoutAnyController)
{
    struct Row {
        U16 token;
        U8 display;
    } rows[] = {{TOKEN_APPVERSION, 255}, {TOKEN_APPVERSION, 5}, {TOKEN_APPVERSION, 252}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.display);
        TearDown();
        SetUp();
        EXPECT_EQ(run({command(r.token, TOKEN_CPID_APP_VERSION, r.display)}), 0);
        EXPECT_NE(screen.text().find(" Ver " + cliversion::versionText(true) + "\n"), std::string::npos)
            << screen.text();
        EXPECT_EQ(screen.text().find("Command Status"), std::string::npos);
        EXPECT_TRUE(values("Status").empty()) << screen.text();
    }
}

TEST_F(DispatchTest, LastFailureDecidesAndTheLibraryIsClosedOnce)
{
    gCtrls = {inState(AK8_ADAPTER_STATE_RESET), FakeCtrl()};
    EXPECT_EQ(run({command(kShowToken, kUnserved, ParsedObject::DISPLAY_ALL_CONTROLLERS)}), -1);
    EXPECT_EQ(gExitCalls, 1);

    TearDown();
    SetUp();
    gCtrls = {FakeCtrl()};
    gExitStatus = 0x10000005;
    EXPECT_EQ(run({command(TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, 0)}), 0x10000005);
}

TEST_F(DispatchTest, ExceptionPermissionComesFromTheOptionsAfterTheControllerKeys)
{
    ArrayList<ParsedObject*> list(4);
    CmdObject* plain = command(kShowToken, kUnserved, 0, {{TOKEN_OBJ_CONTROLLER, "0"}});
    CmdObject* events = command(kShowToken, kUnserved, 0, {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_EVENTS, ""}});
    CmdObject* keyFirst = command(kShowToken, kUnserved, 0, {{TOKEN_UNLOCKKEY, ""}, {TOKEN_OBJ_CONTROLLER, "0"}});
    CmdObject* ack = command(TOKEN_ACK, kUnserved, 0);
    CpControllerMgmt* m = CpControllerMgmt::getInstance();
    struct Row {
        CmdObject* cmd;
        bool expected;
    } rows[] = {{plain, false}, {events, true}, {keyFirst, false}, {ack, true}};
    for (const Row& r : rows) {
        ArrayList<ParsedObject*> one(4);
        one.add(r.cmd);
        EXPECT_EQ(m->checkCommand(&one), r.expected);
    }
    for (const Row& r : rows) {
        delete r.cmd;
    }
}

}  // namespace
}  // namespace dispatchtest
