// Controller firmware packages end to end: the download with its refusals before any
// request, the downgrade check, the activation the controller asks for, the component
// table; the activation status and its cancellation; and a flash whose offline
// activation a reset completes, after which the show all reads the new versions. The
// packages are built in the project's own component format.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "platform/sim/fw/SimImages.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("ctrl_flash", {});

MPI3_COMPONENT_IMAGE_VERSION version(U8 genMinor, U16 build)
{
    MPI3_COMPONENT_IMAGE_VERSION v{};
    v.GenMajor = 8;
    v.GenMinor = genMinor;
    v.BuildNum = build;
    return v;
}

// The default RAID controller runs every component at 8.10.0.0-00012.
const MPI3_COMPONENT_IMAGE_VERSION kRunning = version(10, 12);

std::vector<U8> component(U32 signature, const MPI3_COMPONENT_IMAGE_VERSION& v, const std::string& text,
                          U32 securityVersion = 0x01020304)
{
    SimComponent c;
    c.signature1 = signature;
    c.imageSize = 0x2000;
    c.version = v;
    c.versionText = text;
    c.securityVersion = securityVersion;
    c.flags = MPI3_CI_FLAGS_FLASH | MPI3_CI_FLAGS_REQUIRES_ACTIVATION;
    return simBuildComponent(c);
}

struct Part {
    U32 signature;
    MPI3_COMPONENT_IMAGE_VERSION version;
    std::string text;
};

std::vector<U8> components(const std::vector<Part>& parts)
{
    std::vector<U8> bytes;
    for (const Part& p : parts) {
        std::vector<U8> c = component(p.signature, p.version, p.text);
        bytes.insert(bytes.end(), c.begin(), c.end());
    }
    return bytes;
}

// A manifest naming the parts, with the parts `ahead` before it and the others after it.
std::vector<U8> package(const std::string& packageText, const MPI3_COMPONENT_IMAGE_VERSION& packageVersion,
                        const std::vector<Part>& parts, const std::vector<Part>& ahead = {})
{
    SimManifest m;
    m.vendorId = 0x1000;
    m.deviceId = 0x7E51;
    m.subsystemVendorId = 0x1000;
    m.subsystemId = 0x7E54;  // the RAID controller's board
    m.packageText = packageText;
    m.packageVersion = packageVersion;
    m.packageSecurityVersion = 0x01020005;
    for (const std::vector<Part>* list : {&ahead, &parts}) {
        for (const Part& p : *list) {
            m.refs.push_back({p.signature, p.version, p.text});
        }
    }
    std::vector<U8> bytes = components(ahead);
    std::vector<U8> manifest = simBuildManifestComponent(m);
    bytes.insert(bytes.end(), manifest.begin(), manifest.end());
    std::vector<U8> after = components(parts);
    bytes.insert(bytes.end(), after.begin(), after.end());
    return bytes;
}

const std::vector<Part> kNewer = {{MPI3_CI_SIG_APP, version(11, 20), "8.11.0.0-00020"},
                                  {MPI3_CI_SIG_FMC, kRunning, "8.10.0.0-00012"},
                                  {MPI3_CI_SIG_BIOS, version(11, 20), "8.11.0.0-00020"}};

std::vector<U8> newer()
{
    return package("8.11.0.0-00020", version(11, 20), kNewer);
}

std::vector<U8> older()
{
    return package("8.9.0.0-00007", version(9, 7),
                   {{MPI3_CI_SIG_APP, version(9, 7), "8.9.0.0-00007"}, {MPI3_CI_SIG_FMC, kRunning, "8.10.0.0-00012"}});
}

// Lower in its build number alone.
std::vector<U8> olderBuild()
{
    return package(
        "8.10.0.0-00011", version(10, 11),
        {{MPI3_CI_SIG_APP, version(10, 11), "8.10.0.0-00011"}, {MPI3_CI_SIG_FMC, kRunning, "8.10.0.0-00012"}});
}

// An FMC of another version than the controller's: the library leaves it out.
std::vector<U8> otherFmc()
{
    return package(
        "8.11.0.0-00020", version(11, 20),
        {{MPI3_CI_SIG_APP, version(11, 20), "8.11.0.0-00020"}, {MPI3_CI_SIG_FMC, version(11, 20), "8.11.0.0-00020"}});
}

// The FMC of another version first: the library's key-basis check meets it before any
// other component and leaves it out of the download; the rest is sent.
const Part kOtherFmc = {MPI3_CI_SIG_FMC, version(11, 20), "8.11.0.0-00020"};

std::vector<U8> otherFmcFirst()
{
    return package(
        "8.11.0.0-00020", version(11, 20),
        {{MPI3_CI_SIG_APP, version(11, 20), "8.11.0.0-00020"}, {MPI3_CI_SIG_BIOS, version(11, 20), "8.11.0.0-00020"}},
        {kOtherFmc});
}

// The same without a manifest: the rows come from the file's components.
std::vector<U8> otherFmcFirstBare()
{
    return components({kOtherFmc, {MPI3_CI_SIG_APP, version(11, 21), "8.11.0.0-00021"}});
}

// One component without a manifest: no package version.
std::vector<U8> bareApp()
{
    return component(MPI3_CI_SIG_APP, version(11, 21), "8.11.0.0-00021");
}

void writeFile(const std::string& path, const std::vector<U8>& bytes)
{
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
}

struct FlashCase {
    const char* name;
    std::string host;
    std::vector<U8> bytes;  // "fw.bin" in the scratch folder; none when empty and `noFile`
    bool noFile;
    std::vector<std::vector<std::string>> before;
    std::vector<std::string> args;
    int exitStatus;
    int requests;  // component-image requests (download, activation, status, cancel) at the firmware
};

void PrintTo(const FlashCase& c, std::ostream* os)
{
    *os << c.name;
}

constexpr const char* kDownloadRequest = "ArkLIBFacade::downloadComponentImage Entering";

class FlashE2eTest : public ::testing::TestWithParam<FlashCase> {};

TEST_P(FlashE2eTest, WholeOutputExitStatusAndDownloads)
{
    const FlashCase& c = GetParam();
    ScratchFolder dir;
    if (!c.noFile) {
        writeFile(dir.path() + "/fw.bin", c.bytes);
    }
    for (const auto& args : c.before) {
        runOnHost(dir, c.host, args);
    }
    dir.write("test.host", c.host);
    RunResult r = runProgram(dir, c.args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
    r.out = withoutOs(r.out);
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput("ctrl_flash", c.name, c.args, r.out);
    EXPECT_EQ(linesWith(dir.read("zylcli2.log"), kDownloadRequest), c.requests);
    if (std::find(c.args.begin(), c.args.end(), "J") != c.args.end()) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        bool failed = false;
        for (const nlohmann::json& controller : parsed.at("Controllers")) {
            failed = failed || controller.at("Command Status").at("Status") != "Success";
        }
        EXPECT_EQ(failed, c.exitStatus != 0);
    }
}

const std::string kDefault = sampleHost("default");

// The RAID controller's flash with `keys` added.
std::string flashWith(const std::string& keys)
{
    return sampleHostWith("default", "\"flash\": {", "\"flash\": {" + keys + ", ");
}

std::string refusingDownloads()
{
    return sampleHostWith("default", "\"controller\": {\n        \"reference\": \"0x00010001\",",
                          R"("faults": {"refuseDownloadSegment": 0}, "controller": {"reference": "0x00010001",)");
}

// The activation requests answered with an IOC status and its log information.
std::string iocStatusOnActivation()
{
    return sampleHostWith("default", "\"controller\": {\n        \"reference\": \"0x00010001\",",
                          R"("faults": {"iocStatus": {"6": "0x0004"}, "iocLogInfo": {"6": "0x30010444"}},
                             "controller": {"reference": "0x00010001",)");
}

std::vector<FlashCase> cases()
{
    const std::vector<std::string> flash{"/c0", "download", "file=fw.bin"};
    const std::vector<std::string> offline{"/c0", "download", "file=fw.bin", "activationtype=OffLine"};
    const std::string offlineOnly = flashWith(R"("offlineOnly": true)");
    const std::string keyFailure = flashWith(R"("keyUpdatePending": true, "activationFailure": true)");
    return {
        {"Online", kDefault, newer(), false, {}, flash, 0, 2},
        {"OnlineJ", kDefault, newer(), false, {}, {"/c0", "download", "file=fw.bin", "J"}, 0, 2},
        {"OnlineNamedActivation",
         kDefault,
         newer(),
         false,
         {},
         {"/c0", "download", "file=fw.bin", "activationtype=online"},
         0,
         2},
        {"Offline", kDefault, newer(), false, {}, offline, 0, 2},
        {"BySasAddress", kDefault, newer(), false, {}, {"/sas0x52E5A1B000000010", "download", "file=fw.bin"}, 0, 2},
        {"AllControllers", kDefault, newer(), false, {}, {"/call", "download", "file=fw.bin"}, 54, 4},
        {"NoPackageVersion", kDefault, bareApp(), false, {}, flash, 0, 2},
        {"Downgrade", kDefault, older(), false, {}, flash, 255, 0},
        {"DowngradeJ", kDefault, older(), false, {}, {"/c0", "download", "file=fw.bin", "J"}, 255, 0},
        {"DowngradeInBuildNumber", kDefault, olderBuild(), false, {}, flash, 255, 0},
        {"DowngradeConfirmed", kDefault, older(), false, {}, {"/c0", "download", "file=fw.bin", "noverchk"}, 0, 2},
        {"SameVersion", kDefault, newer(), false, {flash}, flash, 0, 2},
        {"FmcOfAnotherVersion", kDefault, otherFmc(), false, {}, flash, 0, 2},
        {"FmcSkipped", kDefault, otherFmcFirst(), false, {}, flash, 0, 2},
        {"FmcSkippedJ", kDefault, otherFmcFirst(), false, {}, {"/c0", "download", "file=fw.bin", "J"}, 0, 2},
        {"FmcSkippedNoPackageVersion", kDefault, otherFmcFirstBare(), false, {}, flash, 0, 2},
        {"MissingFile", kDefault, {}, true, {}, flash, 255, 0},
        {"EmptyFile", kDefault, {}, false, {}, flash, 255, 0},
        {"Unparsable", kDefault, std::vector<U8>(300, 0x5A), false, {}, flash, 255, 0},
        {"PreservedCache", sampleHost("preserved-cache"), newer(), false, {}, flash, 255, 0},
        {"OfflineOnlyChosenOnline", offlineOnly, newer(), false, {}, flash, 255, 1},
        {"OfflineOnlyChosenOffline", offlineOnly, newer(), false, {}, offline, 0, 2},
        {"KeyUpdatePendingActivationFailed", keyFailure, newer(), false, {}, flash, 0, 2},
        {"RefusedWithIocStatus", refusingDownloads(), newer(), false, {}, flash, 7, 1},
        // Activation status and its cancellation.
        {"StatusNothingPending", kDefault, {}, true, {}, {"/c0", "get", "activation", "status"}, 0, 1},
        {"StatusNothingPendingJ", kDefault, {}, true, {}, {"/c0", "get", "activation", "status", "J"}, 0, 1},
        {"StatusAfterOffline", kDefault, newer(), false, {offline}, {"/c0", "get", "activation", "status"}, 0, 1},
        {"StatusKeyUpdateFailure", keyFailure, {}, true, {}, {"/c0", "get", "activation", "status"}, 0, 1},
        {"StatusAllControllers", kDefault, {}, true, {}, {"/call", "get", "activation", "status"}, 0, 3},
        {"CancelOffline", kDefault, newer(), false, {offline}, {"/c0", "delete", "activation", "offline"}, 0, 1},
        {"CancelOfflineThenStatusJ",
         kDefault,
         newer(),
         false,
         {offline, {"/c0", "delete", "activation", "offline"}},
         {"/c0", "get", "activation", "status", "J"},
         0,
         1},
        // Nothing pending to cancel: the controller refuses with the reason.
        {"CancelNothingPending", kDefault, {}, true, {}, {"/c0", "delete", "activation", "offline"}, 8, 1},
        {"CancelNothingPendingJ", kDefault, {}, true, {}, {"/c0", "delete", "activation", "offline", "J"}, 8, 1},
        // An IOC status of the image requests reaches the command.
        {"StatusIocStatus", iocStatusOnActivation(), {}, true, {}, {"/c0", "get", "activation", "status"}, 4, 1},
        {"CancelIocStatusJ",
         iocStatusOnActivation(),
         {},
         true,
         {},
         {"/c0", "delete", "activation", "offline", "J"},
         4,
         1},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, FlashE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FlashCase>& info) { return std::string(info.param.name); });

std::string line(const std::string& out, const std::string& key)
{
    const size_t at = out.find("\n" + key + " = ");
    return at == std::string::npos ? std::string() : out.substr(at + 1, out.find('\n', at + 1) - at - 1);
}

// Flash with an offline activation, read the status, reset: the show all then reads the
// package's versions, which it did not before the reset.
TEST(FlashActivationE2e, AResetCompletesTheOfflineActivation)
{
    ScratchFolder dir;
    writeFile(dir.path() + "/fw.bin", newer());
    RunResult flashed = runOnHost(dir, kDefault, {"/c0", "download", "file=fw.bin", "activationtype=offline"});
    ASSERT_EQ(flashed.status, 0) << flashed.out;
    RunResult before = runOnHost(dir, kDefault, {"/c0", "show", "all"});
    EXPECT_EQ(line(before.out, "Firmware Version"), "Firmware Version = 8.10.0.0-00012");
    RunResult status = runOnHost(dir, kDefault, {"/c0", "get", "activation", "status", "J"});
    ASSERT_EQ(status.status, 0);
    const nlohmann::json rows = nlohmann::json::parse(documentText(status.out))
                                    .at("Controllers")
                                    .at(0)
                                    .at("Response Data")
                                    .at("Activation Status Information");
    EXPECT_EQ(rows.at(0).at("Description"), "Complete reset is required to activate Component Images");
    RunResult reset = runOnHost(dir, kDefault, {"/c0", "reset"});
    ASSERT_EQ(reset.status, 0) << reset.out;
    RunResult after = runOnHost(dir, kDefault, {"/c0", "show", "all"});
    EXPECT_EQ(line(after.out, "Firmware Version"), "Firmware Version = 8.11.0.0-00020");
    EXPECT_EQ(line(after.out, "Package Build"), line(before.out, "Package Build"));
    RunResult settled = runOnHost(dir, kDefault, {"/c0", "get", "activation", "status", "J"});
    const nlohmann::json now = nlohmann::json::parse(documentText(settled.out))
                                   .at("Controllers")
                                   .at(0)
                                   .at("Response Data")
                                   .at("Activation Status Information");
    EXPECT_EQ(now.at(0).at("Description"), "No Component Images need activation");
}

// What waits for a reset: a personality asked for and an offline activation. A reset
// whose outcome the controller cannot keep (another run holds the state past its wait,
// or the state's write is cut short) fails with its reason in the answer (the IOC busy,
// or its internal error), and the next run still finds both waiting; a reset kept
// takes both.
TEST(FlashActivationE2e, AResetThatCannotBeKeptFailsAndLeavesWhatWaits)
{
    const std::string host = unconfiguredDefault();
    auto waiting = [&](const ScratchFolder& dir) {
        RunResult all = runOnHost(dir, host, {"/c0", "show", "all"});
        return line(all.out, "Personality Change Pending") + " / " + line(all.out, "Firmware Version");
    };
    const std::string pending = "Personality Change Pending = Yes / Firmware Version = 8.10.0.0-00012";
    auto prepared = [&](const ScratchFolder& dir) {
        writeFile(dir.path() + "/fw.rom", newer());
        ASSERT_EQ(runOnHost(dir, host, {"/c0", "set", "personality", "id=1"}).status, 0);
        ASSERT_EQ(runOnHost(dir, host, {"/c0", "download", "file=fw.rom", "activationtype=offline"}).status, 0);
        ASSERT_EQ(waiting(dir), pending);
    };
    const struct {
        const char* name;
        std::function<RunResult(const ScratchFolder&, const std::vector<std::string>&)> reset;
        const char* reason;
        int status;
    } cases[] = {
        {"ResetLockHeld",
         [&](const ScratchFolder& dir, const std::vector<std::string>& args) {
             int held = ::open((dir.path() + "/host.state.lock").c_str(), O_RDWR | O_CREAT, 0600);
             EXPECT_EQ(flock(held, LOCK_EX), 0);
             dir.write("test.host", host);
             RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 0, true);
             ::close(held);
             return r;
         },
         ".lock' is held by another run (waited 3 seconds); the change is refused\n", 2},
        // Files the run writes stop at 4 KiB: the new state cannot be written whole.
        {"ResetWriteCut",
         [&](const ScratchFolder& dir, const std::vector<std::string>& args) {
             dir.write("test.host", host);
             struct rlimit before {};
             getrlimit(RLIMIT_FSIZE, &before);
             struct rlimit cut = before;
             cut.rlim_cur = 4096;
             auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
             setrlimit(RLIMIT_FSIZE, &cut);
             RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 0, true);
             setrlimit(RLIMIT_FSIZE, &before);
             std::signal(SIGXFSZ, oldHandler);
             return r;
         },
         "; the change is refused\n", 4},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            const std::string name = std::string(c.name) + (json ? "J" : "");
            SCOPED_TRACE(name);
            ScratchFolder dir;
            prepared(dir);
            std::vector<std::string> args = {"/c0", "reset"};
            if (json)
                args.push_back("J");
            std::vector<std::string> run = args;
            run.push_back("nolog");
            RunResult r = c.reset(dir, run);
            EXPECT_EQ(r.status, c.status);  // the IOC status
            expectWholeOutput("ctrl_flash", name.c_str(), args, withoutOs(r.out));
            EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
            EXPECT_EQ(waiting(dir), pending);
            // The same reset kept.
            ASSERT_EQ(runOnHost(dir, host, {"/c0", "reset"}).status, 0);
            EXPECT_EQ(waiting(dir), "Personality Change Pending = No / Firmware Version = 8.11.0.0-00020");
            EXPECT_EQ(line(runOnHost(dir, host, {"/c0", "show"}).out, "Controller Personality"),
                      "Controller Personality = HBA");
        }
    }
}

// A package whose firmware is below the running security version, or whose major number
// is below the one committed to the fuses (1 once the default site commits its pending
// one): its activation is refused with the failed check, online or offline, and the
// controller keeps running the firmware and security version it had, also after a reset.
TEST(FlashActivationE2e, AnImageBelowTheSecurityVersionIsNotActivated)
{
    const struct {
        U32 securityVersion;
        const char* expected;
        bool committed;  // the running image's pending version 1 committed to the fuses first
    } cases[] = {
        {0x01000000, "BelowTheSecurityVersion", false},
        {0x00090909, "BelowTheFusedSecurityVersion", true},
    };
    for (const auto& c : cases) {
        SimManifest m;
        m.vendorId = 0x1000;
        m.deviceId = 0x7E51;
        m.subsystemVendorId = 0x1000;
        m.subsystemId = 0x7E54;
        m.packageText = "8.11.0.0-00020";
        m.packageVersion = version(11, 20);
        m.packageSecurityVersion = c.securityVersion;
        m.refs.push_back({MPI3_CI_SIG_APP, version(11, 20), "8.11.0.0-00020"});
        std::vector<U8> bytes = simBuildManifestComponent(m);
        std::vector<U8> app = component(MPI3_CI_SIG_APP, version(11, 20), "8.11.0.0-00020", c.securityVersion);
        bytes.insert(bytes.end(), app.begin(), app.end());
        for (const char* activation : {"online", "offline"}) {
            SCOPED_TRACE(std::string(c.expected) + " " + activation);
            ScratchFolder dir;
            writeFile(dir.path() + "/fw.bin", bytes);
            if (c.committed) {
                ASSERT_EQ(runOnHost(dir, kDefault, {"/c0", "commit", "svn"}).status, 0);
            }
            const std::vector<std::string> args = {"/c0", "download", "file=fw.bin",
                                                   std::string("activationtype=") + activation};
            RunResult flashed = runOnHost(dir, kDefault, args);
            // The IOC status of the refused activation.
            EXPECT_EQ(flashed.status, 7);
            expectWholeOutput("ctrl_flash", (std::string(c.expected) + activation).c_str(), args, flashed.out);
            ASSERT_EQ(runOnHost(dir, kDefault, {"/c0", "reset"}).status, 0);
            RunResult after = runOnHost(dir, kDefault, {"/c0", "show", "all"});
            EXPECT_EQ(line(after.out, "Firmware Version"), "Firmware Version = 8.10.0.0-00012");
            EXPECT_EQ(line(after.out, "Firmware Security Version Number"),
                      "Firmware Security Version Number = 01.02.03.04");
        }
    }
}

// A skipped FMC stays at the controller's version after the reset that activates the rest.
TEST(FlashActivationE2e, ASkippedFmcKeepsItsVersion)
{
    ScratchFolder dir;
    writeFile(dir.path() + "/fw.bin", otherFmcFirst());
    RunResult flashed = runOnHost(dir, kDefault, {"/c0", "download", "file=fw.bin", "activationtype=offline"});
    ASSERT_EQ(flashed.status, 0) << flashed.out;
    RunResult reset = runOnHost(dir, kDefault, {"/c0", "reset"});
    ASSERT_EQ(reset.status, 0) << reset.out;
    RunResult after = runOnHost(dir, kDefault, {"/c0", "show", "all"});
    EXPECT_EQ(line(after.out, "Firmware Version"), "Firmware Version = 8.11.0.0-00020");
    EXPECT_EQ(line(after.out, "FMC Version"), "FMC Version = 8.10.0.0-00012");
}

// A component uploaded from flash is a package the flash command takes.
TEST(FlashActivationE2e, AnUploadedComponentIsAPackage)
{
    ScratchFolder dir;
    RunResult up = runOnHost(dir, kDefault, {"/c0", "get", "component", "type=1", "file=app.bin"});
    ASSERT_EQ(up.status, 0) << up.out;
    RunResult r = runOnHost(dir, kDefault, {"/c0", "download", "file=app.bin", "J"});
    EXPECT_EQ(r.status, 0) << r.out;
    const nlohmann::json table = nlohmann::json::parse(documentText(r.out))
                                     .at("Controllers")
                                     .at(0)
                                     .at("Response Data")
                                     .at("Expected Flash Details Post Activation");
    ASSERT_EQ(table.size(), 1u);
    EXPECT_EQ(table.at(0).at("ComponentVersion"), "8.10.0.0-00012");
    EXPECT_EQ(table.at(0).at("PreviousComponentVersion"), "8.10.0.0-00012");
}

}  // namespace
