// The controller's security commands end to end on the sample hosts: the lock key and
// key files, SID ownership, the security version number, debug tokens, SPDM slots and
// the NV cache; every form in text and JSON, whole output and exit status, with the
// runs before a case over the same state so that a show sees each change, and faults
// the firmware is made to answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

struct SecurityCase {
    const char* name;
    std::string host;                              // empty: the bundled host
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    std::vector<std::pair<std::string, std::string>> files{};  // written into the folder first
};

void PrintTo(const SecurityCase& c, std::ostream* os)
{
    *os << c.name;
}

class CtrlSecurityE2eTest : public ::testing::TestWithParam<SecurityCase> {};

// Each case in both forms: the text as named, the JSON with "J" after its name.
TEST_P(CtrlSecurityE2eTest, WholeOutputAndExitStatus)
{
    const SecurityCase& c = GetParam();
    for (bool json : {false, true}) {
        ScratchFolder dir;
        for (const auto& [name, bytes] : c.files) {
            dir.write(name, bytes);
        }
        for (const auto& args : c.before) {
            runOnHost(dir, c.host, args);
        }
        std::vector<std::string> args = c.args;
        if (json) {
            args.push_back("J");
        }
        RunResult r = runOnHost(dir, c.host, args);
        EXPECT_EQ(r.status, c.exitStatus) << (json ? "J" : "text");
        expectWholeOutput("ctrl_security", (std::string(c.name) + (json ? "J" : "")).c_str(), args, r.out);
        if (json) {
            nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
            const nlohmann::json& status = parsed.at("Controllers").at(0).at("Command Status");
            EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
        }
    }
}

// The default host with `json` put into controller 0's description just after its
// instance number (a fault or an override).
std::string c0With(const std::string& json)
{
    return defaultHostWith("\"instance\": 0,", "\"instance\": 0,\n      " + json + ",");
}

// Controller 0's requests of the opcode refused with a firmware status.
std::string refusing(const char* opcode, int fwStatus)
{
    return c0With(std::string("\"faults\": {\"dcmd\": [{\"opcode\": \"") + opcode +
                  "\", \"fwStatus\": " + std::to_string(fwStatus) + "}]}");
}

// Controller 0's request of the opcode answered "done, with information" and the
// extended status, instead of the model.
std::string withInformation(const char* opcode, int ext)
{
    return c0With(std::string("\"overrides\": {\"dcmd\": [{\"opcode\": \"") + opcode +
                  "\", \"fwStatus\": 1, \"fwExtStatus0\": " + std::to_string(ext) + "}]}");
}

const std::string kPlatformSecurity = sampleHost("platform-security");

// Controller 0's cache offload encryption "none", in a field its populated copy leaves out.
std::string typeNoneNotReported()
{
    std::string host = defaultHostWith(
        "\"properties\": {\n          \"values\": {",
        "\"properties\": {\n          \"notReported\": [\"cacheOffloadEncryptionType\"],\n          \"values\": {");
    const std::string from = "\"cacheOffloadEncryptionType\": 2,";
    return host.replace(host.find(from), from.size(), "\"cacheOffloadEncryptionType\": 1,");
}

std::vector<SecurityCase> sidSvnFlashCases()
{
    const std::vector<std::string> showSid = {"/c0", "show", "sidownership"};
    const std::vector<std::string> showSvn = {"/c0", "show", "svninfo"};
    return {
        {"SidShow", "", {}, showSid, 0},
        {"SidSetFw", "", {}, {"/c0", "set", "sidownership=FW"}, 0},
        {"SidSetFwThenShow", "", {{"/c0", "set", "sidownership=FW"}}, showSid, 0},
        {"SidSetMsid", "", {}, {"/c0", "set", "sidownership=MSID"}, 0},
        {"SidSetRefused", refusing("0x01300200", 0x0A), {}, {"/c0", "set", "sidownership=FW"}, 0x0A},
        // Done, with a note that a host power cycle is needed: a success with the note.
        {"SidSetNeedsPowerCycle", withInformation("0x01300200", 64), {}, {"/c0", "set", "sidownership=FW"}, 0},
        {"SidSetNeedsReboot", withInformation("0x01300200", 2), {}, {"/c0", "set", "sidownership=FW"}, 0},
        {"SidShowRefused", refusing("0x01300100", 4), {}, showSid, 4},
        {"SidShowHba", "", {}, {"/c1", "show", "sidownership"}, 255},
        {"SidSetHba", "", {}, {"/c1", "set", "sidownership=FW"}, 255},
        {"SidShowPlatformHost", kPlatformSecurity, {}, showSid, 255},
        {"SvnShow", "", {}, showSvn, 0},
        {"SvnCommit", "", {}, {"/c0", "commit", "svn"}, 0},
        {"SvnCommitThenShow", "", {{"/c0", "commit", "svn"}}, showSvn, 0},
        {"SvnCommitTwice", "", {{"/c0", "commit", "svn"}}, {"/c0", "commit", "svn"}, 0x9A},
        // The commit has no advisory statuses: 2 is a failure.
        {"SvnCommitStatus2", refusing("0x01400200", 2), {}, {"/c0", "commit", "svn"}, 2},
        {"SvnShowRefused", refusing("0x01400100", 4), {}, showSvn, 4},
        {"SvnShowHba", "", {}, {"/c1", "show", "svninfo"}, 255},
        {"SvnShowPlatformHost", kPlatformSecurity, {}, showSvn, 0},
        {"SvnCommitPlatformHost", kPlatformSecurity, {}, {"/c0", "commit", "svn"}, 0x9A},
        {"NvCacheErase", "", {}, {"/c0", "start", "nvcacheerase"}, 0},
        {"NvCacheEraseRefused", refusing("0x01070100", 4), {}, {"/c0", "start", "nvcacheerase"}, 4},
        {"NvCacheEraseHba", "", {}, {"/c1", "start", "nvcacheerase"}, 255},
        {"NvCacheRekey", "", {}, {"/c0", "set", "nvcacherekey"}, 0},
        {"NvCacheRekeyRefused", refusing("0x01070200", 4), {}, {"/c0", "set", "nvcacherekey"}, 4},
        // Encryption type none: nothing is sent.
        {"NvCacheRekeyEncryptionNone",
         defaultHostWith("\"cacheOffloadEncryptionType\": 2,", "\"cacheOffloadEncryptionType\": 1,"),
         {},
         {"/c0", "set", "nvcacherekey"},
         255},
        // A type the controller does not report is no reason to hold the rekey back.
        {"NvCacheRekeyTypeNotReported", typeNoneNotReported(), {}, {"/c0", "set", "nvcacherekey"}, 0},
        {"NvCacheRekeyHba", "", {}, {"/c1", "set", "nvcacherekey"}, 255},
        {"NvCacheErasePlatformHost", kPlatformSecurity, {}, {"/c0", "start", "nvcacheerase"}, 255},
    };
}
INSTANTIATE_TEST_SUITE_P(SidSvnFlash, CtrlSecurityE2eTest, ::testing::ValuesIn(sidSvnFlashCases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
