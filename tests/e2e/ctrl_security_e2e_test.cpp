// The controller's security commands end to end on the sample hosts: the lock key and
// key files, SID ownership, the security version number, debug tokens, SPDM slots and
// the NV cache; every form in text and JSON, whole output and exit status, with the
// runs before a case over the same state so that a show sees each change, and faults
// the firmware is made to answer.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "platform/sim/model/Features.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("ctrl_security", {
                                                         {"SpdmExportSubjectOf65536J", "SpdmExportSubjectOf4096J"},
                                                         {"SpdmExportSubjectTooLongJ", "SpdmExportSubjectOf4096J"},
                                                         {"SpdmExportLongestSubjectJ", "SpdmExportEmptyNameJ"},
                                                         {"SpdmExportSubjectOf65536", "SpdmExportSubjectOf4096"},
                                                         {"SpdmExportSubjectTooLong", "SpdmExportSubjectOf4096"},
                                                         {"SpdmExportLongestSubject", "SpdmExport"},

                                                         {"NvCacheEraseRefused", "config_change/ClearRefused"},
                                                         {"SpdmExportEmptySubjectFile", "fw_download/EmptyFile"},
                                                         {"SpdmImport", "ctrl_settings/PhyShowNothingToShow"},
                                                         {"SpdmImportJ", "ctrl_settings/PhyShowNothingToShowJ"},
                                                     });

struct SecurityCase {
    const char* name;
    std::string host;                              // empty: the bundled host
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    std::vector<std::pair<std::string, std::string>> files{};  // written into the folder first
    std::vector<std::string> env{};                            // beside the host's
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
            runOnHost(dir, c.host, args, c.env);
        }
        std::vector<std::string> args = c.args;
        if (json) {
            args.push_back("J");
        }
        RunResult r = runOnHost(dir, c.host, args, c.env);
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
std::string refusing(const char* opcode, int fwStatus, const std::string& fwExtStatus0 = "")
{
    const std::string ext = fwExtStatus0.empty() ? "" : ", \"fwExtStatus0\": \"" + fwExtStatus0 + "\"";
    return c0With(std::string("\"faults\": {\"dcmd\": [{\"opcode\": \"") + opcode +
                  "\", \"fwStatus\": " + std::to_string(fwStatus) + ext + "}]}");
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

// The firmware's credential in use and the first self-encrypting drive secured: that
// drive's SID is the firmware's, the other's stays at its default.
std::string sidOwnedByFirmware()
{
    std::string host = defaultHostWith("\"sidCredential\": 1,", "\"sidCredential\": 2,");
    const std::string from = "\"sedCapable\": true";
    return host.replace(host.find(from), from.size(), from + ", \"secured\": true");
}

std::vector<SecurityCase> sidSvnFlashCases()
{
    const std::vector<std::string> showSid = {"/c0", "show", "sidownership"};
    const std::vector<std::string> showSvn = {"/c0", "show", "svninfo"};
    return {
        {"SidShow", "", {}, showSid, 0},
        {"SidShowFirmwareOwned", sidOwnedByFirmware(), {}, showSid, 0},
        {"SidSetFw", "", {}, {"/c0", "set", "sidownership=FW"}, 0},
        {"SidSetFwThenShow", "", {{"/c0", "set", "sidownership=FW"}}, showSid, 0},
        {"SidSetMsid", "", {}, {"/c0", "set", "sidownership=MSID"}, 0},
        {"SidSetRefused", refusing("0x01300200", 0x0A), {}, {"/c0", "set", "sidownership=FW"}, 0x0A},
        // Done, with a note that a host power cycle is needed: a success with the note.
        {"SidSetNeedsPowerCycle", withInformation("0x01300200", 64), {}, {"/c0", "set", "sidownership=FW"}, 0},
        {"SidSetNeedsReboot", withInformation("0x01300200", 2), {}, {"/c0", "set", "sidownership=FW"}, 0},
        // Statuses 3 and 34 the controller gave as refusals, not with a done answer:
        // failures.
        {"SidSetHardwareError", refusing("0x01300200", 3), {}, {"/c0", "set", "sidownership=FW"}, 6},
        {"SidSetRefusedWithStatus34", refusing("0x01300200", 34), {}, {"/c0", "set", "sidownership=FW"}, 34},
        {"SidShowRefused", refusing("0x01300100", 4), {}, showSid, 4},
        {"SidShowHba", "", {}, {"/c1", "show", "sidownership"}, 255},
        {"SidSetHba", "", {}, {"/c1", "set", "sidownership=FW"}, 255},
        {"SidShowPlatformHost", kPlatformSecurity, {}, showSid, 255},
        {"SvnShow", "", {}, showSvn, 0},
        {"SvnCommit", "", {}, {"/c0", "commit", "svn"}, 0},
        {"SvnCommitThenShow", "", {{"/c0", "commit", "svn"}}, showSvn, 0},
        // Secure boot runs on the committed number: nothing pending, no time left.
        {"SvnCommitThenSecureBoot", "", {{"/c0", "commit", "svn"}}, {"/c0", "show", "securebootinfo"}, 0},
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

// ---- the lock key -----------------------------------------------------------------------

const std::vector<std::string> kShowKeyId = {"/c0", "show", "security", "keyid"};

std::vector<std::string> setSecurity(std::vector<std::string> words)
{
    std::vector<std::string> args = {"/c0", "set", "security"};
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

// The default host with controller 0's information field `bit` (given as 1) off.
std::string without(const std::string& bit)
{
    return defaultHostWith("\"" + bit + "\": 1", "\"" + bit + "\": 0");
}

// Controller 0's lock key as the firmware would have it: a binding alone (an external
// key), and escrow keys.
std::string c0LockKey(const std::string& json)
{
    return defaultHostWith("\"features\": {\n          \"nvCache\"",
                           "\"features\": {\n          \"lockKey\": " + json + ",\n          \"nvCache\"");
}

const std::string kKey = "Key#Alpha9";
const std::string kKey2 = "Key#Bravo8";
const std::string kPass = "Pass#Phrase7";

std::vector<SecurityCase> lockKeyCases()
{
    const auto create = setSecurity({"securitykey=" + kKey, "keyid=KID-ALPHA"});
    const auto createWithPass = setSecurity({"securitykey=" + kKey, "passphrase=" + kPass, "keyid=KID-ALPHA"});
    const auto sameKeyTwice = setSecurity({"rekey", "oldsecuritykey=" + kKey, "securitykey=" + kKey});
    const std::string ekmHost = c0LockKey(R"({"binding": 3, "keyId": "EKM-ID"})");
    std::string keyHeldWithoutLkm =
        c0LockKey(R"({"binding": 1, "key": {"salt": "5a17c0ffee0123456789abcdef012345", )"
                  R"("digest": "deec86a423bc6ed82bd3f599e565289e439b41e3b349fe607bb18080776e4d30"}})");
    const std::string lkm = "\"adapterOperations.supportLKM\": 1";
    keyHeldWithoutLkm.replace(keyHeldWithoutLkm.find(lkm), lkm.size(), "\"adapterOperations.supportLKM\": 0");
    return {
        {"Create", "", {}, create, 0},
        {"CreateThenShowKeyId", "", {create}, kShowKeyId, 0},
        {"CreateWithoutKeyIdThenShowKeyId", "", {setSecurity({"securitykey=" + kKey})}, kShowKeyId, 0},
        {"CreateWithPassphrase", "", {}, createWithPass, 0},
        // A create over a key the controller holds fails in the firmware.
        {"CreateTwice", "", {create}, create, 0x81},
        {"ShowKeyIdWithoutKey", "", {}, kShowKeyId, 0x82},
        {"ShowKeyIdWithoutSecurity", without("adapterOperations.supportVaultin"), {}, kShowKeyId, 255},
        {"ShowKeyIdHba", "", {}, {"/c1", "show", "security", "keyid"}, 255},
        {"ShowKeyIdPlatformHost", kPlatformSecurity, {}, kShowKeyId, 255},
        {"Rekey",
         "",
         {create},
         setSecurity({"rekey", "oldsecuritykey=" + kKey, "securitykey=" + kKey2, "keyid=KID-BRAVO"}),
         0},
        {"RekeyThenShowKeyId",
         "",
         {create, setSecurity({"rekey", "oldsecuritykey=" + kKey, "securitykey=" + kKey2, "keyid=KID-BRAVO"})},
         kShowKeyId,
         0},
        {"RekeyWrongOldKey",
         "",
         {create},
         setSecurity({"rekey", "oldsecuritykey=" + kKey2, "securitykey=" + kKey}),
         0x83},
        // The same key again: refused while it is bound to the controller alone, sent
        // once a pass phrase binds it.
        {"RekeySameKeyBoundToController", "", {create}, sameKeyTwice, 255},
        {"RekeySameKeyBoundToPassphrase", "", {createWithPass}, sameKeyTwice, 0},
        // A re-key refused with status 3 (a hardware error) and a reset note: the note comes as a
        // success, so this is a failure, and the old key id stays.
        {"RekeyHardwareError",
         refusing("0x01090400", 3, "0xFFFF0003"),
         {create},
         setSecurity({"rekey", "oldsecuritykey=" + kKey, "securitykey=" + kKey2, "keyid=KID-BRAVO"}),
         3},
        {"RekeyHardwareErrorThenShowKeyId",
         refusing("0x01090400", 3, "0xFFFF0003"),
         {create, setSecurity({"rekey", "oldsecuritykey=" + kKey, "securitykey=" + kKey2, "keyid=KID-BRAVO"})},
         kShowKeyId,
         0},
        // Status 34 is the halted-firmware note only when the answer says so.
        {"CreateRefusedWithStatus34", refusing("0x01090100", 34), {}, create, 34},
        {"CreateHaltedFirmwareNote", withInformation("0x01090100", 34), {}, create, 0},
        {"CreateNeedsReboot", withInformation("0x01090100", 2), {}, create, 0},
        // The lone pass phrase is tried before any key-management capability.
        {"PassphraseAlone", "", {create}, setSecurity({"passphrase=" + kPass}), 0},
        // A key file with the pass phrase alone, given to the re-key form on a controller
        // that cannot switch from EKM to LKM: the pass phrase is set all the same.
        {"PassphraseAloneBeforeCapabilities",
         without("adapterOperations.supportEKMToLKM"),
         {create},
         setSecurity({"rekey", "file=key.txt"}),
         0,
         {{"key.txt", "PASSPHRASE " + kPass + "\n"}}},
        // Without local key management the lone pass phrase still reaches the firmware,
        // which holds a key from before.
        {"PassphraseAloneWithoutLkm", keyHeldWithoutLkm, {}, setSecurity({"passphrase=" + kPass}), 0},
        {"PassphraseAloneWithoutKey", "", {}, setSecurity({"passphrase=" + kPass}), 0x82},
        {"PassphraseThenSameKeyRekey", "", {create, setSecurity({"passphrase=" + kPass})}, sameKeyTwice, 0},
        {"PassphraseWeak", "", {create}, setSecurity({"passphrase=weakpass"}), 255},
        {"PassphraseWithoutBootPassphraseSupport",
         defaultHostWith("\"maxSecretKeyLength\": 32", "\"maxSecretKeyLength\": 0"),
         {create},
         setSecurity({"passphrase=" + kPass}),
         255},
        {"UseEkms", "", {}, setSecurity({"useekms"}), 0},
        {"UseEkmsWithoutEkm", without("adapterOperations.supportEKM"), {}, setSecurity({"useekms"}), 255},
        {"RekeyUseEkms", ekmHost, {}, setSecurity({"rekey", "useekms"}), 0},
        {"LkmToEkm", "", {create}, setSecurity({"rekey", "useekms", "oldsecuritykey=" + kKey}), 0},
        {"LkmToEkmThenShowKeyId",
         "",
         {create, setSecurity({"rekey", "useekms", "oldsecuritykey=" + kKey})},
         kShowKeyId,
         0},
        {"LkmToEkmNotSupported",
         without("adapterOperations.supportLKMToEKM"),
         {create},
         setSecurity({"rekey", "useekms", "oldsecuritykey=" + kKey}),
         255},
        {"EkmToLkm", ekmHost, {}, setSecurity({"rekey", "securitykey=" + kKey2, "keyid=KID-LOCAL"}), 0},
        {"EkmToLkmThenShowKeyId",
         ekmHost,
         {setSecurity({"rekey", "securitykey=" + kKey2, "keyid=KID-LOCAL"})},
         kShowKeyId,
         0},
        {"EkmToLkmNotSupported",
         without("adapterOperations.supportEKMToLKM"),
         {},
         setSecurity({"rekey", "securitykey=" + kKey2}),
         255},
        {"CreateWithoutLkm", without("adapterOperations.supportLKM"), {}, create, 255},
        {"CreateWithoutSecurity", without("adapterOperations.supportVaultin"), {}, create, 255},
        {"SetHba", "", {}, {"/c1", "set", "security", "securitykey=" + kKey}, 255},
        {"SetPlatformHost", kPlatformSecurity, {}, create, 255},
        // The value rules, their texts joined in order.
        {"KeyTooLongAndWeak", "", {}, setSecurity({"securitykey=" + std::string(40, 'a')}), 255},
        {"KeyIdWithSpace",
         "",
         {},
         setSecurity({"file=key.txt"}),
         255,
         {{"key.txt", "SECURITYKEY " + kKey + "\nKEYID KID ALPHA\n"}}},
        {"KeyWithSpace", "", {}, setSecurity({"file=key.txt"}), 0, {{"key.txt", "SECURITYKEY Key#Al pha9\n"}}},
        {"KeyIdTooLongWithSpace",
         "",
         {},
         setSecurity({"file=key.txt"}),
         255,
         {{"key.txt",
           "SECURITYKEY " + kKey + "\nKEYID " + std::string(150, 'k') + " " + std::string(120, 'k') + "\n"}}},
        // With useekms only the length text remains.
        {"KeyIdTooLongWithSpaceUseEkms",
         ekmHost,
         {},
         setSecurity({"rekey", "useekms", "file=key.txt"}),
         255,
         {{"key.txt", "KEYID " + std::string(150, 'k') + " " + std::string(120, 'k') + "\n"}}},
        {"OldKeyTooLong",
         "",
         {create},
         setSecurity({"rekey", "oldsecuritykey=" + std::string(33, 'O'), "securitykey=" + kKey2}),
         255},
        // Delete.
        {"DeleteKey", "", {create}, {"/c0", "delete", "security", "securitykey"}, 0},
        {"DeleteKeyThenShowKeyId", "", {create, {"/c0", "delete", "security", "securitykey"}}, kShowKeyId, 0x82},
        {"DeleteKeyWithoutKey", "", {}, {"/c0", "delete", "security", "securitykey"}, 0x82},
        {"DeleteKeyHba", "", {}, {"/c1", "delete", "security", "securitykey"}, 255},
        {"ClearEscrowKey", c0LockKey(R"({"escrowKeys": 2})"), {}, {"/c0", "delete", "security", "escrowkey"}, 0},
        {"ClearEscrowKeyWithoutKeys", "", {}, {"/c0", "delete", "security", "escrowkey"}, 0x95},
        {"ClearEscrowKeyRefused", refusing("0x01090700", 0xEE), {}, {"/c0", "delete", "security", "escrowkey"}, 0xEE},
    };
}
INSTANTIATE_TEST_SUITE_P(LockKey, CtrlSecurityE2eTest, ::testing::ValuesIn(lockKeyCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- key files ----------------------------------------------------------------------------

std::vector<SecurityCase> keyFileCases()
{
    const auto fromFile = setSecurity({"file=key.txt"});
    const std::string k = "SECURITYKEY " + kKey + "\n";
    return {
        {"FileCreate", "", {}, fromFile, 0, {{"key.txt", "# the key\n\n" + k + "KEYID KID-FILE\n"}}},
        {"FileCreateThenShowKeyId",
         "",
         {fromFile},
         kShowKeyId,
         0,
         {{"key.txt", "# the key\n\n" + k + "KEYID KID-FILE\n"}}},
        // A keyword given twice keeps its last value; the keyword's case does not matter.
        {"FileKeywordTwiceThenShowKeyId",
         "",
         {fromFile},
         kShowKeyId,
         0,
         {{"key.txt", k + "keyid KID-FIRST\nKeyId KID-LAST\n"}}},
        // Leading blanks make every keyword empty: nothing is set, and the create of
        // nothing fails in the firmware.
        {"FileLeadingBlanks", "", {}, fromFile, 0x0A, {{"key.txt", " SECURITYKEY " + kKey + "\n  KEYID KID-FILE\n"}}},
        // A tab after the keyword makes the whole line its keyword.
        {"FileTabSeparator", "", {}, fromFile, 0x0A, {{"key.txt", "SECURITYKEY\t" + kKey + "\n"}}},
        // A carriage return stays in the value and fails the character rule.
        {"FileDosLineEnds", "", {}, fromFile, 255, {{"key.txt", "SECURITYKEY " + kKey + "\r\n"}}},
        {"FileUnknownKeyword", "", {}, fromFile, 255, {{"key.txt", k + "KEYID KID-FILE\nCOLOR blue\n"}}},
        {"FileUnknownKeywordWithoutValue", "", {}, fromFile, 0, {{"key.txt", k + "COLOR\n"}}},
        {"FileOldKeyAlone", "", {}, fromFile, 255, {{"key.txt", "OLDSECURITYKEY " + kKey + "\n"}}},
        {"FilePassphraseAndKeyIdAlone",
         "",
         {},
         fromFile,
         255,
         {{"key.txt", "PASSPHRASE " + kPass + "\nKEYID KID-FILE\n"}}},
        {"FileAllFourWithUseEkms",
         "",
         {},
         setSecurity({"rekey", "useekms", "file=key.txt"}),
         255,
         {{"key.txt", k + "OLDSECURITYKEY " + kKey2 + "\nPASSPHRASE " + kPass + "\nKEYID KID-FILE\n"}}},
        // An old key without the rekey word is refused before any capability.
        {"FileOldKeyWithoutRekey", "", {}, fromFile, 255, {{"key.txt", k + "OLDSECURITYKEY " + kKey2 + "\n"}}},
        {"FileRekey",
         "",
         {setSecurity({"securitykey=" + kKey})},
         setSecurity({"rekey", "file=key.txt"}),
         0,
         {{"key.txt", "OLDSECURITYKEY " + kKey + "\nSECURITYKEY " + kKey2 + "\n"}}},
        // A line longer than the reader holds, or a value longer than a value may be, is
        // refused whole: a key cut short would lock its owner out.
        {"FileLineTooLong", "", {}, fromFile, 255, {{"key.txt", "SECURITYKEY " + std::string(310, 'x') + "Aa1!\n"}}},
        {"FileValueTooLong", "", {}, fromFile, 255, {{"key.txt", "KEYID " + std::string(300, 'v') + "\n"}}},
        {"FileLongestValue", "", {}, fromFile, 255, {{"key.txt", "KEYID " + std::string(299, 'v') + "\n"}}},
        {"FileMissing", "", {}, setSecurity({"file=missing.txt"}), 255},
    };
}
INSTANTIATE_TEST_SUITE_P(KeyFile, CtrlSecurityE2eTest, ::testing::ValuesIn(keyFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- debug tokens --------------------------------------------------------------------

// Controller 0 with a security page given byte for byte: `fields` after its header.
std::string c0Page(int number, const std::string& fields)
{
    return c0With("\"overrides\": {\"pages\": [{\"type\": 4, \"number\": " + std::to_string(number) + ", " + fields +
                  "}]}");
}

// Controller 0's security page reads refused, or answered with a header of length 0.
std::string c0PageFault(int number, const std::string& how)
{
    return c0With("\"faults\": {\"pages\": [{\"type\": 4, \"number\": " + std::to_string(number) + ", " + how + "}]}");
}

// A token file of n bytes (its content does not matter to the tool).
std::string tokenOf(size_t n)
{
    std::string t(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        t[i] = static_cast<char>("TOKEN-"[i % 6]);
    }
    return t;
}

std::vector<SecurityCase> debugTokenCases()
{
    const std::vector<std::string> show = {"/c0", "show", "debugtoken"};
    const std::vector<std::string> get = {"/c0", "get", "debugtoken"};
    const std::vector<std::string> enable = {"/c0", "set", "debugtoken", "file=token.bin"};
    const std::vector<std::string> disable = {"/c0", "set", "debugtoken", "disableall"};
    const std::vector<std::pair<std::string, std::string>> token = {{"token.bin", tokenOf(100)}};
    return {
        {"TokenShow", "", {}, show, 0},
        {"TokenGetWithoutToken", "", {}, get, 0},
        {"TokenEnable", "", {}, enable, 0, token},
        // The token area of the default host's page 11 is 512 bytes: a file of that size
        // is written whole, one byte more is refused.
        {"TokenEnableWholeArea", "", {}, enable, 0, {{"token.bin", tokenOf(512)}}},
        {"TokenEnableTooLong", "", {}, enable, 255, {{"token.bin", tokenOf(513)}}},
        {"TokenEnableEmptyFile", "", {}, enable, 255, {{"token.bin", ""}}},
        {"TokenEnableMissingFile", "", {}, {"/c0", "set", "debugtoken", "file=missing.bin"}, 255},
        // The claims of the enabled token, under two time zones.
        {"TokenEnableThenGet", "", {enable}, get, 0, token},
        {"TokenEnableThenGetNewYork", "", {enable}, get, 0, token, {"TZ=America/New_York"}},
        {"TokenEnableThenGetTokyo", "", {enable}, get, 0, token, {"TZ=Asia/Tokyo"}},
        {"TokenEnableThenShow", "", {enable}, show, 0, token},
        {"TokenDisable", "", {enable}, disable, 0, token},
        {"TokenDisableThenGet", "", {enable, disable}, get, 0, token},
        {"TokenShowHba", "", {}, {"/c1", "show", "debugtoken"}, 34},
        {"TokenDisableHba", "", {}, {"/c1", "set", "debugtoken", "disableall"}, 34},
        {"TokenGetPlatformHost", kPlatformSecurity, {}, get, 34},
        {"TokenPage10Refused", c0PageFault(10, "\"iocStatus\": 34"), {}, show, 34},
        {"TokenPage10Empty", c0PageFault(10, "\"empty\": true"), {}, get, 255},
        {"TokenPage10Short", c0Page(10, "\"size\": 100, \"u8@20\": 1"), {}, show, 255},
        {"TokenPage11Refused", c0PageFault(11, "\"iocStatus\": 34"), {}, disable, 34},
        {"TokenPage11Empty", c0PageFault(11, "\"empty\": true"), {}, disable, 255},
        // A page 11 too short to hold the token length is not cleared.
        {"TokenPage11TooShortToDisable", c0Page(11, "\"size\": 12"), {}, disable, 255},
        {"TokenPage11TooShortToEnable", c0Page(11, "\"size\": 12"), {}, enable, 255, token},
        {"TokenPage12Empty", c0PageFault(12, "\"empty\": true"), {}, get, 255},
        // Page 12 counts three claims and holds one.
        {"TokenPage12CountsBeyondThePage",
         c0Page(12,
                "\"size\": 112, \"u8@16\": 3, \"u32@32\": 1, \"u8@36\": 3, \"u8@37\": 3, \"u8@41\": 2, "
                "\"str@48\": \"qtl\""),
         {},
         get,
         255},
        {"TokenPage12OneClaim",
         c0Page(12,
                "\"size\": 112, \"u8@16\": 1, \"u32@32\": 1, \"u8@36\": 3, \"u8@37\": 3, \"u8@41\": 2, "
                "\"str@48\": \"qtl\""),
         {},
         get,
         0},
    };
}
INSTANTIATE_TEST_SUITE_P(DebugToken, CtrlSecurityE2eTest, ::testing::ValuesIn(debugTokenCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- SPDM slots ------------------------------------------------------------------------

std::vector<std::string> spdm(const std::string& verb, std::vector<std::string> words)
{
    std::vector<std::string> args = {"/c0", verb, "security", "spdm"};
    args.insert(args.end(), words.begin(), words.end());
    return args;
}

std::vector<SecurityCase> spdmCases()
{
    const std::string& h = kPlatformSecurity;
    const auto slot = [](int g, int s) {
        return std::vector<std::string>{"slotgroup=" + std::to_string(g), "slot=" + std::to_string(s)};
    };
    const auto with = [](std::vector<std::string> a, std::vector<std::string> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const auto exportCsr = spdm("export", with(slot(0, 2), {"subject=subject.txt", "file=csr.bin"}));
    return {
        {"SpdmShow", h, {}, spdm("show", {}), 0},
        {"SpdmShowSlot", h, {}, spdm("show", slot(0, 1)), 0},
        {"SpdmShowEmptySlot", h, {}, spdm("show", slot(0, 2)), 0},
        {"SpdmShowWriteOnceSlot", h, {}, spdm("show", slot(1, 3)), 0},
        {"SpdmShowSlotGroupOutOfRange", h, {}, spdm("show", slot(5, 0)), 255},
        {"SpdmShowSlotOutOfRange", h, {}, spdm("show", slot(0, 4)), 255},
        {"SpdmShowSlotGroup256", h, {}, spdm("show", slot(256, 0)), 255},
        {"SpdmShowSlot256", h, {}, spdm("show", slot(0, 256)), 255},
        {"SpdmShowDefaultHost", "", {}, spdm("show", {}), 255},
        {"SpdmShowHba", "", {}, {"/c1", "show", "security", "spdm"}, 255},
        {"SpdmInvalidateWithoutForce", h, {}, spdm("set", with(slot(0, 1), {"invalidate"})), 255},
        {"SpdmInvalidate", h, {}, spdm("set", with(slot(0, 1), {"invalidate", "force"})), 0},
        {"SpdmInvalidateThenShowSlot",
         h,
         {spdm("set", with(slot(0, 1), {"invalidate", "force"}))},
         spdm("show", slot(0, 1)),
         0},
        {"SpdmInvalidateWriteOnce", h, {}, spdm("set", with(slot(1, 3), {"invalidate", "force"})), 0x90},
        {"SpdmExport", h, {}, exportCsr, 0, {{"subject.txt", "  CN=ctrl01  \r\nO=second line\n"}}},
        {"SpdmExportEmptyName", h, {}, exportCsr, 0, {{"subject.txt", "\n\nCN=late\n"}}},
        {"SpdmExportMissingSubject", h, {}, exportCsr, 255},
        {"SpdmExportEmptySubjectFile", h, {}, exportCsr, 255, {{"subject.txt", ""}}},
        // The request carries the subject: the controller takes the longest that lets it fit
        // its 4096 bytes and refuses a longer one as the subject's fault.
        {"SpdmExportLongestSubject", h, {}, exportCsr, 0, {{"subject.txt", std::string(4061, 'C') + "\n"}}},
        {"SpdmExportSubjectTooLong", h, {}, exportCsr, 10, {{"subject.txt", std::string(4062, 'C') + "\n"}}},
        {"SpdmExportSubjectOf4096", h, {}, exportCsr, 10, {{"subject.txt", std::string(4095, 'C') + "\n"}}},
        {"SpdmExportSubjectOf65536", h, {}, exportCsr, 10, {{"subject.txt", std::string(65535, 'C') + "\n"}}},
        {"SpdmExportSlotGroupOutOfRange",
         h,
         {},
         spdm("export", with(slot(2, 0), {"subject=subject.txt", "file=csr.bin"})),
         255,
         {{"subject.txt", "CN=a\n"}}},
        {"SpdmImport",
         h,
         {},
         spdm("import", with(slot(0, 2), {"file=chain.pem"})),
         0,
         {{"chain.pem", "-----CHAIN-----\n"}}},
        {"SpdmImportThenShowSlot",
         h,
         {spdm("import", with(slot(0, 2), {"file=chain.pem"}))},
         spdm("show", slot(0, 2)),
         0,
         {{"chain.pem", "-----CHAIN-----\n"}}},
        // A chain as long as the controller takes is imported; one byte more is refused.
        {"SpdmImportLongest",
         h,
         {},
         spdm("import", with(slot(0, 2), {"file=chain.pem"})),
         0,
         {{"chain.pem", std::string(4096, 'c')}}},
        {"SpdmImportTooLong",
         h,
         {},
         spdm("import", with(slot(0, 2), {"file=chain.pem"})),
         255,
         {{"chain.pem", std::string(4097, 'c')}}},
        {"SpdmImportMissingFile", h, {}, spdm("import", with(slot(0, 2), {"file=missing.pem"})), 255},
        {"SpdmImportEmptyFile", h, {}, spdm("import", with(slot(0, 2), {"file=chain.pem"})), 255, {{"chain.pem", ""}}},
        {"SpdmImportWriteOnce",
         h,
         {},
         spdm("import", with(slot(1, 3), {"file=chain.pem"})),
         0x90,
         {{"chain.pem", "-----CHAIN-----\n"}}},
        {"SpdmGet", h, {}, spdm("get", with(slot(0, 0), {"file=out.pem"})), 0},
        {"SpdmGetEmptySlot", h, {}, spdm("get", with(slot(0, 2), {"file=out.pem"})), 0x0A},
    };
}
INSTANTIATE_TEST_SUITE_P(Spdm, CtrlSecurityE2eTest, ::testing::ValuesIn(spdmCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- what the files hold --------------------------------------------------------------

// The token page as the firmware kept it: flags, length, and a digest of the token area
// (the file's bytes, then zeros).
TEST(DebugTokenE2eTest, EnabledPageCarriesTheFileUnchanged)
{
    for (size_t length : {size_t{1}, size_t{100}, size_t{512}}) {
        ScratchFolder dir;
        const std::string token = tokenOf(length);
        dir.write("token.bin", token);
        RunResult r = runOnHost(dir, "", {"/c0", "set", "debugtoken", "file=token.bin"});
        ASSERT_EQ(r.status, 0) << r.out;
        const nlohmann::json state = nlohmann::json::parse(dir.read("host.state"));
        const nlohmann::json& kept = state.at("controllers").at(0).at("model").at("features").at("debugToken");
        EXPECT_EQ(kept.at("flags"), 1);
        EXPECT_EQ(kept.at("tokenLength"), length);
        std::string area = token + std::string(512 - length, '\0');
        SimSecret digest{kept.at("token").at("salt"), kept.at("token").at("digest")};
        EXPECT_TRUE(simSecretMatches(digest, reinterpret_cast<const U8*>(area.data()), area.size())) << length;
        runOnHost(dir, "", {"/c0", "set", "debugtoken", "disableall"});
        const nlohmann::json after = nlohmann::json::parse(dir.read("host.state"));
        const nlohmann::json& cleared = after.at("controllers").at(0).at("model").at("features").at("debugToken");
        EXPECT_EQ(cleared.at("flags"), 0);
        EXPECT_EQ(cleared.at("tokenLength"), 0);
    }
}

// The signing request carries the subject's name after its trims, the empty one too;
// an imported chain reads back byte for byte.
TEST(SpdmE2eTest, SubjectReachesTheRequestAndChainsReadBack)
{
    const struct {
        std::string subject;
        const char* name;
    } subjects[] = {
        {"  CN=ctrl01  \r\nO=second line\n", "CN=ctrl01"},
        {"\nCN=a\n", "CN=a"},
        {"\n\nCN=late\n", ""},
        {"\tCN=tabbed\t\x0b\n", "CN=tabbed"},
        {"CN=no line end", "CN=no line end"},
        {std::string("CN=zero\0tail\n", 13), "CN=zero"},
    };
    for (const auto& c : subjects) {
        ScratchFolder dir;
        dir.write("subject.txt", c.subject);
        RunResult r = runOnHost(
            dir, kPlatformSecurity,
            {"/c0", "export", "security", "spdm", "slotgroup=1", "slot=2", "subject=subject.txt", "file=csr.bin"});
        EXPECT_EQ(r.status, 0) << r.out;
        EXPECT_EQ(dir.read("csr.bin"), std::string("CSR slot group 1 slot 2 subject [") + c.name + "]\n") << c.name;
    }
    ScratchFolder dir;
    std::string chain(4096, '\0');
    for (size_t i = 0; i < chain.size(); ++i) {
        chain[i] = static_cast<char>(i * 7);
    }
    dir.write("chain.der", chain);
    ASSERT_EQ(runOnHost(dir, kPlatformSecurity,
                        {"/c0", "import", "security", "spdm", "slotgroup=0", "slot=3", "file=chain.der"})
                  .status,
              0);
    ASSERT_EQ(
        runOnHost(dir, kPlatformSecurity, {"/c0", "get", "security", "spdm", "slotgroup=0", "slot=3", "file=back.der"})
            .status,
        0);
    EXPECT_EQ(dir.read("back.der"), chain);
}

// Files that are not regular are never opened: a FIFO would hold the run.
TEST(SecurityFilesE2eTest, OnlyRegularFilesAreRead)
{
    struct FifoCase {
        std::string host;
        std::vector<std::string> args;
        const char* description;
    };
    const FifoCase cases[] = {
        {"", {"/c0", "set", "security", "file=fifo"}, "Source file is not a regular file. Name fifo"},
        {"", {"/c0", "set", "debugtoken", "file=fifo"}, "Source file is not a regular file. Name fifo"},
        {kPlatformSecurity,
         {"/c0", "export", "security", "spdm", "slotgroup=0", "slot=2", "subject=fifo", "file=csr.bin"},
         "Subject file not found"},
        {kPlatformSecurity,
         {"/c0", "import", "security", "spdm", "slotgroup=0", "slot=2", "file=fifo"},
         "Source file is not a regular file. Name fifo"},
    };
    for (const FifoCase& c : cases) {
        ScratchFolder dir;
        ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
        std::vector<std::string> args = c.args;
        args.push_back("J");
        args.push_back("nolog");
        std::vector<std::string> env;
        if (!c.host.empty()) {
            dir.write("test.host", c.host);
            env.push_back("ZYLCLI2_HOST=" + dir.path() + "/test.host");
        }
        RunResult r = runProgram(dir, args, env, 60);
        EXPECT_EQ(r.status, 255) << c.args.at(1);
        const nlohmann::json status =
            nlohmann::json::parse(documentText(withoutOs(r.out))).at("Controllers").at(0).at("Command Status");
        EXPECT_EQ(status.at("Description"), c.description) << c.args.at(1);
    }
}

// ---- planted secrets ----------------------------------------------------------------------

// A secret as a log or a file could hold it: raw, in hexadecimal (either case, the
// bytes run together or each followed by a blank, as the logs dump them) and in base64
// at each of the three alignments. Windows of six bytes are searched, so that a dump
// that wraps its lines still shows one.
std::vector<std::string> spellings(const std::string& secret)
{
    std::vector<std::string> out = {secret};
    auto hex = [](const std::string& bytes, const char* format) {
        std::string h;
        char two[4];
        for (unsigned char c : bytes) {
            snprintf(two, sizeof two, format, c);
            h += two;
        }
        return h;
    };
    for (size_t at = 0; at + 6 <= secret.size(); ++at) {
        const std::string window = secret.substr(at, 6);
        for (const char* format : {"%02X", "%02x", "%02X ", "%02x "}) {
            out.push_back(hex(window, format));
        }
    }
    static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (size_t shift = 0; shift < 3; ++shift) {
        std::string b64;
        const std::string part = secret.substr(shift);
        for (size_t i = 0; i + 3 <= part.size(); i += 3) {
            const unsigned v = static_cast<unsigned char>(part[i]) << 16 |
                               static_cast<unsigned char>(part[i + 1]) << 8 | static_cast<unsigned char>(part[i + 2]);
            for (int k = 3; k >= 0; --k) {
                b64 += kDigits[(v >> (6 * k)) & 63];
            }
        }
        if (b64.size() >= 8) {
            out.push_back(b64);
        }
    }
    return out;
}

struct PlantedCase {
    const char* name;
    std::vector<std::vector<std::string>> runs;
    std::vector<std::string> secrets;
    std::vector<std::pair<std::string, std::string>> files{};  // inputs: not searched
};

void PrintTo(const PlantedCase& c, std::ostream* os)
{
    *os << c.name;
}

class PlantedSecretTest : public ::testing::TestWithParam<PlantedCase> {};

TEST_P(PlantedSecretTest, NoFileWrittenAndNoOutputHoldsASecret)
{
    const PlantedCase& c = GetParam();
    for (bool json : {false, true}) {
        ScratchFolder dir;
        // Both logs at their highest level, every message type of the library's included.
        dir.write("zylcli2conf.ini", "DEBUGLEVEL=4\n");
        dir.write("arklib8conf.ini", "DEBUGLEVEL=2\nDEBUGLEVEL2MASK=0\n");
        for (const auto& [name, bytes] : c.files) {
            dir.write(name, bytes);
        }
        std::string outputs;
        for (std::vector<std::string> args : c.runs) {
            if (json) {
                args.push_back("J");
            }
            outputs += runProgram(dir, args, {}, 120).out;
        }
        std::string written;
        for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = e.path().filename().string();
            bool input = name == "zylcli2conf.ini" || name == "arklib8conf.ini";
            for (const auto& f : c.files) {
                input = input || f.first == name;
            }
            if (!input) {
                written += dir.read(name);
            }
        }
        ASSERT_NE(written.find("CtMain::main processing for command="), std::string::npos) << "no trace log";
        for (const std::string& secret : c.secrets) {
            for (const std::string& spelled : spellings(secret)) {
                EXPECT_EQ(written.find(spelled), std::string::npos) << secret << " as " << spelled << " in a file";
                EXPECT_EQ(outputs.find(spelled), std::string::npos) << secret << " as " << spelled << " in the output";
            }
        }
    }
}

const std::string kSk = "Sk#Planted9Key";
const std::string kSk2 = "Sk#Planted8Two";
const std::string kPp = "Pp#Planted7Phr";
const std::string kTok = "TkPlanted6TokenBytes";

INSTANTIATE_TEST_SUITE_P(
    Forms, PlantedSecretTest,
    ::testing::Values(
        PlantedCase{
            "Create", {setSecurity({"securitykey=" + kSk, "passphrase=" + kPp, "keyid=PLANTED-ID"})}, {kSk, kPp}},
        PlantedCase{
            "CreateRefusedByRules", {setSecurity({"securitykey=" + kSk + " x", "passphrase=" + kPp})}, {kSk, kPp}},
        PlantedCase{"Rekey",
                    {setSecurity({"securitykey=" + kSk}),
                     setSecurity({"rekey", "oldsecuritykey=" + kSk, "securitykey=" + kSk2, "passphrase=" + kPp})},
                    {kSk, kSk2, kPp}},
        PlantedCase{"RekeyWrongOldKey",
                    {setSecurity({"securitykey=" + kSk}),
                     setSecurity({"rekey", "oldsecuritykey=" + kSk2, "securitykey=" + kSk})},
                    {kSk, kSk2}},
        PlantedCase{
            "Passphrase", {setSecurity({"securitykey=" + kSk}), setSecurity({"passphrase=" + kPp})}, {kSk, kPp}},
        PlantedCase{"LkmToEkm",
                    {setSecurity({"securitykey=" + kSk}), setSecurity({"rekey", "useekms", "oldsecuritykey=" + kSk})},
                    {kSk}},
        PlantedCase{"KeyFile",
                    {setSecurity({"file=keys.txt"}), setSecurity({"rekey", "file=rekey.txt"})},
                    {kSk, kSk2, kPp},
                    {{"keys.txt", "SECURITYKEY " + kSk + "\nPASSPHRASE " + kPp + "\n"},
                     {"rekey.txt", "OLDSECURITYKEY " + kSk + "\nSECURITYKEY " + kSk2 + "\n"}}},
        PlantedCase{"KeyFileRefused",
                    {setSecurity({"file=keys.txt"})},
                    {kSk, kPp},
                    {{"keys.txt", "SECURITYKEY " + kSk + "\nPASSPHRASE " + kPp + "\nCOLOR " + kSk + "\n"}}},
        PlantedCase{"DebugToken",
                    {{"/c0", "set", "debugtoken", "file=token.bin"},
                     {"/c0", "get", "debugtoken"},
                     {"/c0", "show", "debugtoken"},
                     {"/c0", "set", "debugtoken", "disableall"}},
                    {kTok},
                    {{"token.bin", kTok}}}),
    [](const ::testing::TestParamInfo<PlantedCase>& info) { return std::string(info.param.name); });

}  // namespace

// The status a controller reports follows its lock key: none before, assigned once one
// is created, none again after it is deleted.
TEST(LockKeyStatusE2eTest, KeyAssignedFollowsTheKey)
{
    ScratchFolder dir;
    auto assigned = [&] {
        RunResult r = runOnHost(dir, "", {"/c0", "show", "all", "J"});
        EXPECT_EQ(r.status, 0);
        return nlohmann::json::parse(documentText(r.out))
            .at("Controllers")
            .at(0)
            .at("Response Data")
            .at("Status")
            .at("Security Key Assigned")
            .get<std::string>();
    };
    EXPECT_EQ(assigned(), "No");
    ASSERT_EQ(runOnHost(dir, "", {"/c0", "set", "security", "securitykey=Abcdef#12345", "keyid=KID1"}).status, 0);
    EXPECT_EQ(assigned(), "Yes");
    ASSERT_EQ(runOnHost(dir, "", {"/c0", "delete", "security", "securitykey"}).status, 0);
    EXPECT_EQ(assigned(), "No");
}

// The number a commit makes the controller's is the security version of the image it
// runs (its major part), pending before the commit.
TEST(SvnCommitE2eTest, TheCommittedNumberIsTheRunningImages)
{
    ScratchFolder dir;
    auto row = [](const std::string& out, const std::string& key) {
        const size_t at = out.find(key + " = ");
        if (at == std::string::npos)
            return std::string();
        const size_t from = at + key.size() + 3;
        return out.substr(from, out.find('\n', from) - from);
    };
    const std::string running = row(runOnHost(dir, "", {"/c0", "show", "all"}).out, "Firmware Security Version Number");
    ASSERT_EQ(running.size(), 11u) << running;
    const std::string major = std::to_string(std::stoi(running.substr(0, 2)));
    EXPECT_EQ(row(runOnHost(dir, "", {"/c0", "show", "svninfo"}).out, "Pending Major SVN"), major);
    ASSERT_EQ(runOnHost(dir, "", {"/c0", "commit", "svn"}).status, 0);
    const std::string info = runOnHost(dir, "", {"/c0", "show", "svninfo"}).out;
    EXPECT_EQ(row(info, "Current/Persisted Major SVN"), major);
    EXPECT_EQ(row(info, "Pending Major SVN"), "0");
    EXPECT_EQ(row(runOnHost(dir, "", {"/c0", "show", "all"}).out, "Firmware Security Version Number"), running);
}
