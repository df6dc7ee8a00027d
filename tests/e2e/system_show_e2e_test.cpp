// The system commands end to end: the system view on the sample hosts (busy
// controllers, safe mode, the other wording, controller functions, a controller whose
// row cannot be built before one that can), the controller count, "verify", and the
// package show over packages of our own component format with every failure of its
// file; text and JSON, whole output and exit status.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "platform/HostJson.h"
#include "platform/sim/fw/SimImages.h"

namespace {

// The host's name and operating system depend on the machine.
std::string withoutHost(const std::string& out)
{
    static const std::regex name("Host Name = [^\n]*");
    static const std::regex os("Operating System  = [^\n]*");
    static const std::regex jsonName("&quot;Host Name&quot; : &quot;[^&]*&quot;");
    static const std::regex jsonOs("&quot;Operating System &quot; : &quot;[^&]*&quot;");
    std::string s = std::regex_replace(out, name, "Host Name = HOST");
    s = std::regex_replace(s, os, "Operating System  = OS");
    s = std::regex_replace(s, jsonName, "&quot;Host Name&quot; : &quot;HOST&quot;");
    return std::regex_replace(s, jsonOs, "&quot;Operating System &quot; : &quot;OS&quot;");
}

// ---- Packages ----

std::vector<U8> bytesOf(std::initializer_list<std::vector<U8>> parts)
{
    std::vector<U8> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

std::vector<U8> component(U32 signature, const std::string& text, U32 securityVersion = 0)
{
    SimComponent c;
    c.signature1 = signature;
    c.versionText = text;
    c.securityVersion = securityVersion;
    return simBuildComponent(c);
}

// A manifest component; the package's security version stands for each component.
std::vector<U8> manifest(const std::string& packageText, std::vector<SimManifestRef> refs,
                         U8 type = MPI3_MANIFEST_TYPE_MPI)
{
    SimManifest m;
    m.type = type;
    m.vendorId = 0x1000;
    m.deviceId = 0x7E51;
    m.packageText = packageText;
    // Bytes dev 5, unit 0, minor 2, major 1.
    m.packageSecurityVersion = 0x01020005;
    m.refs = std::move(refs);
    return simBuildManifestComponent(m);
}

std::vector<SimManifestRef> threeComponents()
{
    return {
        {MPI3_CI_SIG_APP, {}, "8.10.0.0-00012"}, {MPI3_CI_SIG_FMC, {}, "8.9.1.0-00003"}, {MPI3_CI_SIG_PBLP, {}, "2.1"}};
}

// What stands under the package's name in the scratch folder before the run.
using Package = std::function<void(const std::string& path)>;

Package file(std::vector<U8> bytes)
{
    return [bytes](const std::string& path) {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ::close(fd);
    };
}

// `bytes` at the start of a sparse file of `length` bytes.
Package sparse(std::vector<U8> bytes, off_t length)
{
    return [bytes, length](const std::string& path) {
        file(bytes)(path);
        ASSERT_EQ(::truncate(path.c_str(), length), 0);
    };
}

const Package kNothing = [](const std::string&) {};
const Package kFolder = [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); };
// Opening it for reading would wait for a writer that never comes.
const Package kFifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };

constexpr off_t kFourGiB = off_t(1) << 32;

// ---- Cases ----

struct SystemCase {
    const char* name;
    std::string host;  // empty: the built-in one
    Package package;   // made as "package.bin" in the scratch folder
    std::vector<std::string> args;
    int exitStatus;

    void files(const std::string& folder) const { package(folder + "/package.bin"); }
};

void PrintTo(const SystemCase& c, std::ostream* os)
{
    *os << c.name;
}

// A RAID controller numbered `n` in its serial number and SAS address.
std::string raidInstance(unsigned n, const std::string& more = "")
{
    const std::string id = std::to_string(n);
    const std::string adapter = R"("adapter": {"pciDeviceId": "0x7E51", "states": [1]}, )";
    const std::string facts = R"("iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2}, )";
    const std::string info = R"("controller": {"staticInfo": {"oem": 1, "supportedFWConfig.maxLDs": 32}, )";
    const std::string serial = R"("serialNumber": "SV34A1D006)" + id + R"(", )";
    const std::string address = R"("sasAddress": "0x52E5A1B00000006)" + id + R"(", "phys": 1})";
    return simInstance(n, adapter + facts + info + serial + address + more);
}

// Two RAID controllers; the first cannot read its configuration, so its row is not
// built, while the second's is.
std::string droppedRowHost()
{
    return simHost(raidInstance(0, R"(, "faults": {"dcmd": [{"opcode": "0x04010000", "fwStatus": 2, "times": 99}]})") +
                   ", " + raidInstance(1));
}

// One multi-function controller whose firmware the program cannot work with; its
// function is listed, but no overview row.
const char kIncompatibleFunctionHost[] = R"({"format": "zylcli2-host", "version": 1, "instances": [
  {"instance": 0, "adapter": {"pciDeviceId": "0x7E51", "states": [1]},
   "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
   "controller": {"staticInfo": {"oem": 1, "supportedFWConfig.maxLDs": 32, "adapterOperations.supportMultiFunction": 1},
                  "serialNumber": "SV34A1D0070", "sasAddress": "0x52E5A1B000000070", "phys": 1,
                  "compatibility": {"errors": [3]}, "functions": [{"id": 1, "type": 1, "current": true, "name": "fn1"}]}}]})";

class SystemShowE2eTest : public ::testing::TestWithParam<SystemCase> {};

TEST_P(SystemShowE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("system_show", GetParam(), withoutHost);
}

std::vector<SystemCase> cases()
{
    return {
        {"DefaultShow", "", kNothing, {"show"}, 0},
        {"DefaultShowJ", "", kNothing, {"show", "J"}, 0},
        {"DefaultCtrlCount", "", kNothing, {"show", "ctrlcount"}, 0},
        {"DefaultCtrlCountJ", "", kNothing, {"show", "ctrlcount", "J"}, 0},
        {"BusyShow", sampleHost("busy-adapter"), kNothing, {"show"}, 34},
        {"BusyCtrlCount", sampleHost("busy-adapter"), kNothing, {"show", "ctrlcount"}, 0},
        {"BusyMultifunctionShow", sampleHost("busy-multifunction"), kNothing, {"show"}, 0},
        {"BusyMultifunctionShowJ", sampleHost("busy-multifunction"), kNothing, {"show", "J"}, 0},
        // The busy controller's address read fails with a status whose low byte is 0: the
        // run still fails.
        {"BusyControllerFailsWithoutALowByte",
         sampleHostWith("busy-multifunction", R"("controller": {"serialNumber": "SV34A1M0042")",
                        R"("faults": {"pages": [{"type": 1, "number": 5, "iocStatus": "0x0100"}]},
                           "controller": {"serialNumber": "SV34A1M0042")"),
         kNothing,
         {"show"},
         255},
        {"SafeModeShow", sampleHost("safe-mode"), kNothing, {"show"}, 0},
        {"SafeModeShowJ", sampleHost("safe-mode"), kNothing, {"show", "J"}, 0},
        {"SafeModeCtrlCount", sampleHost("safe-mode"), kNothing, {"show", "ctrlcount"}, 0},
        {"SafeModeCtrlCountJ", sampleHost("safe-mode"), kNothing, {"show", "ctrlcount", "J"}, 0},
        {"Wording3Show", sampleHost("oem3-controller"), kNothing, {"show"}, 0},
        {"Wording3ShowJ", sampleHost("oem3-controller"), kNothing, {"show", "J"}, 0},
        {"Wording3CtrlCount", sampleHost("oem3-controller"), kNothing, {"show", "ctrlcount"}, 0},
        {"NoControllerShow", simHost(), kNothing, {"show"}, 0},
        {"NoControllerCtrlCount", simHost(), kNothing, {"show", "ctrlcount"}, 0},
        {"IncompatibleFunctionOnly", kIncompatibleFunctionHost, kNothing, {"show"}, 0},
        {"IncompatibleFunctionOnlyJ", kIncompatibleFunctionHost, kNothing, {"show", "J"}, 0},
        {"DroppedRowBeforeABuiltOne", droppedRowHost(), kNothing, {"show"}, 2},
        {"DroppedRowBeforeABuiltOneJ", droppedRowHost(), kNothing, {"show", "J"}, 2},
        {"VerifyJ", "", kNothing, {"verify", "file=package.bin", "J"}, 255},
        {"VerifyWithKey",
         "",
         file(manifest("8.10.0.0-00012", threeComponents())),
         {"verify", "file=package.bin", "key=abc"},
         255},
        {"PackageWithManifestVersion",
         "",
         file(manifest("8.10.0.0-00012", threeComponents())),
         {"show", "file=package.bin"},
         0},
        {"PackageWithManifestVersionJ",
         "",
         file(manifest("8.10.0.0-00012", threeComponents())),
         {"show", "file=package.bin", "J"},
         0},
        {"PackageWithoutManifest",
         "",
         file(bytesOf(
             {component(MPI3_CI_SIG_APP, "8.10.0.0-00012", 0x64000C07), component(MPI3_CI_SIG_FMC, "8.9.1.0-00003")})),
         {"show", "file=package.bin"},
         0},
        {"PackageWithoutManifestJ",
         "",
         file(bytesOf(
             {component(MPI3_CI_SIG_APP, "8.10.0.0-00012", 0x64000C07), component(MPI3_CI_SIG_FMC, "8.9.1.0-00003")})),
         {"show", "file=package.bin", "J"},
         0},
        {"ManifestWithoutComponents", "", file(manifest("8.10.0.0-00099", {})), {"show", "file=package.bin"}, 255},
        {"ManifestWithoutComponentsJ",
         "",
         file(manifest("8.10.0.0-00099", {})),
         {"show", "file=package.bin", "J"},
         255},
        {"UnparsablePackageJ", "", file(std::vector<U8>(300, 0x5A)), {"show", "file=package.bin", "J"}, 15},
        {"MissingFileJ", "", kNothing, {"show", "file=package.bin", "J"}, 255},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, SystemShowE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<SystemCase>& info) { return std::string(info.param.name); });

// Every way a package file fails, in the order the show meets them: the status block
// alone, "Status Code" -1 whatever the run's status.
TEST(PackageShowE2eTest, EachFailureOfTheFileEndsWithItsDescription)
{
    const std::vector<U8> package = manifest("8.10.0.0-00012", threeComponents());
    struct Case {
        const char* name;
        Package package;
        const char* option;
        const char* description;
        int exitStatus;
    } cases[] = {
        {"FileNameMissing", kNothing, "file=\"\"", "File name is missing.", 255},
        {"MissingFile", kNothing, "file=package.bin", "Reading File failed.", 255},
        {"Folder", kFolder, "file=package.bin", "Source file is not a regular file. Name package.bin", 255},
        {"EmptyFile", file({}), "file=package.bin", "Reading File failed.", 255},
        {"Fifo", kFifo, "file=package.bin", "Source file is not a regular file. Name package.bin", 255},
        {"FourGiB", sparse({}, kFourGiB), "file=package.bin", "File size is more than 268435456 bytes", 255},
        // Cut to 32 bits its length would be 4096 bytes: a package that parses.
        {"PackageBeyondFourGiB", sparse(package, kFourGiB + 4096), "file=package.bin",
         "File size is more than 268435456 bytes", 255},
        // The library's status leaves the program; its text is the description.
        {"Unparsable", file(std::vector<U8>(300, 0x5A)), "file=package.bin", "Component image validation failed", 15},
        {"UnsupportedManifestType", file(manifest("8.10.0.0-00012", threeComponents(), 2)), "file=package.bin",
         "Manifest CI is not supported.", 66},
        // The first component is of a kind without a name: the library lists none.
        {"WithoutComponents", file(component(MPI3_CI_SIG_SPD, "1.0")), "file=package.bin", "Invalid image", 255},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        c.package(dir.path() + "/package.bin");
        RunResult r = runOnHost(dir, "", {"show", c.option});
        EXPECT_EQ(r.status, c.exitStatus) << c.name;
        EXPECT_EQ(r.out, envelopeOpening() +
                             withVersion("CLI Version = @VERSION@\nOperating system = OS\nStatus Code = "
                                         "255\nStatus = Failure\nDescription = ") +
                             c.description + "\n\n\n" + kEnd)
            << c.name;
    }
}

// "verify" is not supported whatever the host holds.
TEST(VerifyE2eTest, IsUnsupportedOnEveryHost)
{
    for (const std::string& host : {std::string(), sampleHost("busy-adapter"), sampleHost("busy-multifunction"),
                                    sampleHost("safe-mode"), sampleHost("oem3-controller")}) {
        ScratchFolder dir;
        RunResult r = runOnHost(dir, host, {"verify", "file=package.bin"});
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, envelopeOpening() + statusBlock(nullptr, "Failure", "Un-supported command") + "\n" + kEnd);
    }
}

// "show all" is the same command as "show", on every host.
TEST(SystemShowAllE2eTest, PrintsWhatShowPrints)
{
    for (const std::string& host :
         {std::string(), sampleHost("busy-adapter"), sampleHost("busy-multifunction"), sampleHost("safe-mode"),
          sampleHost("oem3-controller"), droppedRowHost(), std::string(kIncompatibleFunctionHost)}) {
        for (const char* writer : {"", "J"}) {
            ScratchFolder dir;
            std::vector<std::string> show = {"show"}, all = {"show", "all"};
            if (writer[0] != '\0') {
                show.push_back(writer);
                all.push_back(writer);
            }
            RunResult a = runOnHost(dir, host, show);
            RunResult b = runOnHost(dir, host, all);
            EXPECT_EQ(b.status, a.status);
            EXPECT_EQ(b.out, a.out);
        }
    }
}

}  // namespace
