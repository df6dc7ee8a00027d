// The foreign-configuration commands run end to end: show (basic and all), preview,
// import and delete on hosts with and without foreign drives, each key clause (a key,
// a key with its id, a key file) unlocking locked foreign drives first, the refusals
// of the keys and the key file, the firmware's refusals, and what later runs see over
// one state file; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("foreign", {
                                                   {"DriveAfterKeyedImportAndDelete", "DriveAfterKeyedDelete"},
                                                   {"VdsAfterKeyedImportAndDelete", "DrivesAfterUnlockAndImport"},

                                                   {"PreviewWithKey", "Preview"},
                                               });

using OrderedJson = nlohmann::ordered_json;

// The locked drives of the foreign host and their keys.
const char kFirstKey[] = "securitykey=ForeignKey#1";
const char kFirstKeyId[] = "keyid=FOREIGN-KEY-ID";

std::string foreignHost()
{
    return sampleHost("foreign");
}

// The foreign host with a capability of controller 0 switched off.
std::string foreignHostWithout(const char* capability)
{
    return sampleHostWith("foreign", std::string("\"") + capability + "\": 1",
                          std::string("\"") + capability + "\": 0");
}

std::string foreignHostFailing(const std::string& opcode, int fwStatus)
{
    return sampleHostWith("foreign", "\"instance\": 0,",
                          "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"" + opcode +
                              "\", \"fwStatus\": " + std::to_string(fwStatus) + ", \"times\": 99}]},");
}

struct ForeignCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const ForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForeignE2eTest : public ::testing::TestWithParam<ForeignCase> {};

OrderedJson statusOf(const RunResult& r)
{
    return OrderedJson::parse(documentText(r.out)).at("Controllers").at(0).at("Command Status");
}

TEST_P(ForeignE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("foreign", GetParam(), E2eTime::kSystemTime);
}

std::vector<std::string> withJ(std::vector<std::string> args)
{
    args.push_back("J");
    return args;
}

// A case in both forms: the text one and, named with a "J", the JSON one.
void both(std::vector<ForeignCase>& cases, const ForeignCase& c, const char* jsonName)
{
    cases.push_back(c);
    ForeignCase j = c;
    j.name = jsonName;
    j.args = withJ(c.args);
    cases.push_back(j);
}

std::vector<ForeignCase> cases()
{
    std::vector<ForeignCase> c;
    // Nothing foreign: the scan answers two empty lists; only an import fails.
    both(c, {"NothingForeignShow", defaultHost(), {}, {"/c0/fall", "show"}, 0}, "NothingForeignShowJ");
    both(c, {"NothingForeignImport", defaultHost(), {}, {"/c0/fall", "import"}, 255}, "NothingForeignImportJ");
    c.push_back({"NothingForeignDelete", defaultHost(), {}, {"/c0/fall", "delete"}, 0});
    c.push_back({"NothingForeignPreview", defaultHost(), {}, {"/c0/fall", "import", "preview"}, 255});
    // Foreign drives, two of them locked under different key ids.
    both(c, {"Show", foreignHost(), {}, {"/c0/fall", "show"}, 0}, "ShowJ");
    both(c, {"ShowAll", foreignHost(), {}, {"/c0/fall", "show", "all"}, 0}, "ShowAllJ");
    both(c, {"Preview", foreignHost(), {}, {"/c0/fall", "import", "preview"}, 0}, "PreviewJ");
    // The importable group comes in; the locked and non-importable drives stay.
    both(c, {"Import", foreignHost(), {}, {"/c0/fall", "import"}, 255}, "ImportJ");
    // A controller whose logical drive list holds ids 0 to 10, all but VD 0's taken by
    // drives: the imported VD would take an id the list does not hold, so the import is
    // refused at the limit and nothing comes in.
    const std::string noTargetLeft =
        sampleHostWith("foreign", "\"supportedFWConfig.maxLDs\": 16", "\"supportedFWConfig.maxLDs\": 11");
    c.push_back({"ImportWithoutATargetIdLeft", noTargetLeft, {}, {"/c0/fall", "import"}, 255});
    c.push_back({"ImportWithoutATargetIdLeftVds", noTargetLeft, {{"/c0/fall", "import"}}, {"/c0/vall", "show"}, 0});
    both(c, {"Delete", foreignHost(), {}, {"/c0/fall", "del"}, 255}, "DeleteJ");
    // The key with its id unlocks the one drive of that id, which the show then lists.
    both(c, {"ShowWithKeyAndKeyId", foreignHost(), {}, {"/c0/fall", "show", kFirstKey, kFirstKeyId}, 0},
         "ShowWithKeyAndKeyIdJ");
    // Without the id the locked drives' different ids refuse the unlock; the show runs.
    both(c, {"ShowWithKeyAmongKeyIds", foreignHost(), {}, {"/c0/fall", "show", kFirstKey}, 255},
         "ShowWithKeyAmongKeyIdsJ");
    both(c, {"ShowWithWrongKey", foreignHost(), {}, {"/c0/fall", "show", "securitykey=NotTheKey1", kFirstKeyId}, 255},
         "ShowWithWrongKeyJ");
    c.push_back({"ShowWithUnknownKeyId", foreignHost(), {}, {"/c0/fall", "show", kFirstKey, "keyid=NO-SUCH-ID"}, 255});
    // A refused key id fails the command even when it ends before the scan.
    c.push_back({"ShowWithTooLongKeyId",
                 foreignHost(),
                 {},
                 {"/c0/fall", "show", kFirstKey, "keyid=" + std::string(256, 'i')},
                 255});
    c.push_back(
        {"DeleteWithNonAsciiKeyId", foreignHost(), {}, {"/c0/fall", "del", kFirstKey, "keyid=KEY\xC3\x84"}, 255});
    c.push_back({"ShowWithTooLongKey",
                 foreignHost(),
                 {},
                 {"/c0/fall", "show", "securitykey=" + std::string(33, 'k'), kFirstKeyId},
                 255});
    // Importing with the key: the unlocked drive's group comes in too.
    both(c, {"ImportWithKey", foreignHost(), {}, {"/c0/fall", "import", kFirstKey, kFirstKeyId}, 255},
         "ImportWithKeyJ");
    c.push_back({"PreviewWithKey", foreignHost(), {}, {"/c0/fall", "import", "preview", kFirstKey, kFirstKeyId}, 0});
    c.push_back({"DeleteWithKey", foreignHost(), {}, {"/c0/fall", "delete", kFirstKey, kFirstKeyId}, 255});
    // A key while nothing foreign is locked on the controller without security.
    c.push_back({"ShowWithKeyWithoutSecurity",
                 foreignHostWithout("adapterOperations.supportVaultin"),
                 {},
                 {"/c0/fall", "show", kFirstKey, kFirstKeyId},
                 255});
    // Capabilities.
    both(c,
         {"ImportUnsupported",
          foreignHostWithout("adapterOperations.supportForeignConfigImport"),
          {},
          {"/c0/fall", "show"},
          255},
         "ImportUnsupportedJ");
    c.push_back({"ClearUnsupported",
                 foreignHostWithout("adapterOperations.supportForeignConfigClear"),
                 {},
                 {"/c0/fall", "del"},
                 255});
    // The firmware refuses.
    c.push_back({"ScanRefused", foreignHostFailing("0x04090100", 3), {}, {"/c0/fall", "show"}, 6});
    c.push_back({"ScanFindsNothing", foreignHostFailing("0x04090100", 5), {}, {"/c0/fall", "show"}, 0});
    c.push_back({"ImportRefused", foreignHostFailing("0x04090300", 4), {}, {"/c0/fall", "import"}, 255});
    c.push_back({"ClearRefused", foreignHostFailing("0x04090400", 4), {}, {"/c0/fall", "del"}, 255});
    c.push_back({"ForeignReadRefused", foreignHostFailing("0x04090200", 4), {}, {"/c0/fall", "show"}, 255});
    // Later runs over one state file.
    both(c, {"ShowAfterDelete", foreignHost(), {{"/c0/fall", "del"}}, {"/c0/fall", "show"}, 0}, "ShowAfterDeleteJ");
    c.push_back({"ControllerShowAfterImport", foreignHost(), {{"/c0/fall", "import"}}, {"/c0", "show"}, 0});
    // A RAID 0 group with a member that cannot be imported stays foreign whole.
    c.push_back({"DrivesAfterUnlockAndImport",
                 foreignHost(),
                 {{"/c0/fall", "import", kFirstKey, kFirstKeyId}},
                 {"/c0/vall", "show"},
                 0});
    c.push_back(
        {"ShowAfterUnlock", foreignHost(), {{"/c0/fall", "show", kFirstKey, kFirstKeyId}}, {"/c0/fall", "show"}, 0});
    // The unlocked drive of that group is not importable either, and no preview offers it.
    both(c,
         {"ShowAfterUnlockAndImport",
          foreignHost(),
          {{"/c0/fall", "import", kFirstKey, kFirstKeyId}},
          {"/c0/fall", "show"},
          0},
         "ShowAfterUnlockAndImportJ");
    c.push_back({"PreviewAfterUnlockAndImport",
                 foreignHost(),
                 {{"/c0/fall", "import", kFirstKey, kFirstKeyId}},
                 {"/c0/fall", "import", "preview"},
                 255});
    // A keyed import or clear: the drive the key unlocked leaves its configuration still
    // secured under its foreign key, and later runs read the state.
    const std::vector<std::vector<std::string>> keyedImportAndDelete = {{"/c0/fall", "import", kFirstKey, kFirstKeyId},
                                                                        {"/c0/fall", "delete"}};
    c.push_back({"VdsAfterKeyedImportAndDelete", foreignHost(), keyedImportAndDelete, {"/c0/vall", "show"}, 0});
    c.push_back(
        {"DriveAfterKeyedImportAndDelete", foreignHost(), keyedImportAndDelete, {"/c0/e252/s5", "show", "all"}, 0});
    c.push_back({"DriveAfterKeyedDelete",
                 foreignHost(),
                 {{"/c0/fall", "delete", kFirstKey, kFirstKeyId}},
                 {"/c0/e252/s5", "show", "all"},
                 0});
    c.push_back({"ForeignConfigDriveAfterKeyedDelete",
                 sampleHost("foreign-config"),
                 {{"/c0/fall", "delete", kFirstKey, kFirstKeyId}},
                 {"/c0/e252/s5", "show", "all"},
                 0});
    // The RAID 5 host's foreign configuration: shown, previewed, imported.
    both(c, {"ForeignConfigShow", sampleHost("foreign-config"), {}, {"/c0/fall", "show"}, 0}, "ForeignConfigShowJ");
    c.push_back({"ForeignConfigPreview", sampleHost("foreign-config"), {}, {"/c0/fall", "import", "preview"}, 0});
    c.push_back(
        {"ForeignConfigImported", sampleHost("foreign-config"), {{"/c0/fall", "import"}}, {"/c0/vall", "show"}, 0});
    return c;
}

INSTANTIATE_TEST_SUITE_P(Runs, ForeignE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The controller shows carry the basic foreign view, and "noforeign" leaves it out.
TEST(ForeignInControllerShowE2eTest, ShowAllCarriesTheBasicViewUnlessNoforeign)
{
    ScratchFolder dir;
    auto data = [&](std::vector<std::string> args) {
        args.push_back("J");
        RunResult r = runOnHost(dir, foreignHost(), args);
        return OrderedJson::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data");
    };
    const OrderedJson plain = data({"/c0", "show"});
    const OrderedJson all = data({"/c0", "show", "all"});
    const OrderedJson without = data({"/c0", "show", "all", "noforeign"});
    for (const char* key : {"Total foreign drive groups", "Foreign Configuration", "Total Non Importable Foreign PDs",
                            "Non Importable Drives", "Total Importable Foreign PDs", "Importable Drives"}) {
        EXPECT_TRUE(plain.contains(key)) << key;
        EXPECT_TRUE(all.contains(key)) << key;
        EXPECT_FALSE(without.contains(key)) << key;
    }
    // Never the detailed view, never an unlock.
    EXPECT_FALSE(all.contains("Foreign Topology"));
    EXPECT_EQ(plain.at("Non Importable Drives").size(), 3u);
}

// ---- the key file --------------------------------------------------------------------

struct KeyFileCase {
    const char* name;
    std::string text;
    int exitStatus;
    std::string description;  // the command's description
    std::string unlockRow;    // "ErrMsg" of the row under "Unlock drive status"; "" none
    bool unlocked;            // "Unlocked Drive Information" is shown
};

void PrintTo(const KeyFileCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForeignKeyFileE2eTest : public ::testing::TestWithParam<KeyFileCase> {};

TEST_P(ForeignKeyFileE2eTest, LinesToKeyAndKeyId)
{
    const KeyFileCase& c = GetParam();
    ScratchFolder dir;
    dir.write("key.txt", c.text);
    RunResult r = runOnHost(dir, foreignHost(), {"/c0/fall", "show", "file=key.txt", "J"});
    EXPECT_EQ(r.status, c.exitStatus);
    const OrderedJson doc = OrderedJson::parse(documentText(r.out)).at("Controllers").at(0);
    EXPECT_EQ(doc.at("Command Status").at("Description"), c.description);
    const OrderedJson data = doc.value("Response Data", OrderedJson::object());
    if (c.unlockRow.empty()) {
        EXPECT_FALSE(data.contains("Unlock drive status"));
    } else {
        EXPECT_EQ(data.at("Unlock drive status").at(0).at("ErrMsg"), c.unlockRow);
    }
    EXPECT_EQ(data.contains("Unlocked Drive Information"), c.unlocked);
}

const char kOk[] = "Operation on foreign configuration Succeeded";
const char kFailed[] = "Operation on foreign configuration failed";

std::vector<KeyFileCase> keyFileCases()
{
    const std::string key = "SECURITYKEY ForeignKey#1\nKEYID FOREIGN-KEY-ID\n";
    return {
        {"KeyAndKeyId", key, 0, kOk, "", true},
        {"KeywordsInAnyCase", "securityKey ForeignKey#1\nkeyid FOREIGN-KEY-ID\n", 0, kOk, "", true},
        {"CommentsAndBlankLinesSkipped", "# keys\n\n" + key, 0, kOk, "", true},
        {"LastLineWithoutLineEnd", "KEYID FOREIGN-KEY-ID\nSECURITYKEY ForeignKey#1", 0, kOk, "", true},
        // Only a blank separates: "=" or a tab makes one long keyword without a value,
        // a line that sets nothing, so no key was given.
        {"EqualSignIsNoSeparator", "SECURITYKEY=ForeignKey#1\n", 255, kFailed, "Invalid input", false},
        {"TabIsNoSeparator", "SECURITYKEY\tForeignKey#1\n", 255, kFailed, "Invalid input", false},
        {"UnknownKeyword", "PASSWORD ForeignKey#1\n", 255, "Invalid input", "", false},
        // A carriage return stays in the value, where it is no key character.
        {"CarriageReturnsStay", "SECURITYKEY ForeignKey#1\r\nKEYID FOREIGN-KEY-ID\r\n", 255, kFailed,
         "Invalid characters present in the security key.", false},
        // A line is read 254 characters at a time: the key is cut at 229 characters
        // (longer than the controller takes) and the rest, a keyword alone, sets nothing.
        {"LongLineReadOn", "SECURITYKEY " + std::string(300, 'k') + "\n", 255, kFailed, "Maximum key length is 32.",
         false},
        {"UnknownKeywordAfterALongLine", "SECURITYKEY " + std::string(260, 'k') + " PASSWORD\n", 255, "Invalid input",
         "", false},
        {"EmptyFile", "", 255, kFailed, "Invalid input", false},
        {"KeyIdOnly", "KEYID FOREIGN-KEY-ID\n", 255, "Invalid options present in the file", "", false},
        // A key id from the file selects the drives as the option does.
        {"KeyIdOfTheOtherDrive", "SECURITYKEY ForeignKey#1\nKEYID SECOND-KEY-ID\n", 255, kFailed,
         "The requested operation cannot be completed because the Security key is incorrect.", false},
    };
}

INSTANTIATE_TEST_SUITE_P(Lines, ForeignKeyFileE2eTest, ::testing::ValuesIn(keyFileCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ForeignKeyFileE2eTest, OnlyARegularFileIsRead)
{
    ScratchFolder dir;
    ASSERT_EQ(::mkfifo((dir.path() + "/fifo").c_str(), 0600), 0);
    ::mkdir((dir.path() + "/folder").c_str(), 0700);
    const std::pair<const char*, const char*> cases[] = {
        {"file=fifo", "Source file is not a regular file. Name fifo"},
        {"file=folder", "Source file is not a regular file. Name folder"},
        {"file=missing.txt", "Source file not found"},
    };
    for (const auto& [name, description] : cases) {
        // A FIFO would hold an opening reader until a writer comes: it must not be opened.
        dir.write("test.host", foreignHost());
        RunResult r = runProgram(dir, {"/c0/fall", "show", name, "J", "nolog"},
                                 {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 60);
        EXPECT_EQ(r.status, 255) << name;
        EXPECT_EQ(statusOf(r).at("Description"), description) << name;
    }
}

// ---- what a keyed import or clear leaves ------------------------------------------------

// Each run of a sequence keeps its standard error empty, the last ends as given, and a
// change after it is kept: the state a keyed import or clear writes is one every later
// run reads.
TEST(ForeignStateE2eTest, KeyedImportsAndClearsLeaveAStateLaterRunsRead)
{
    struct Sequence {
        const char* name;
        std::string host;
        std::vector<std::vector<std::string>> runs;
        int lastExit;
        const char* lastSays = "";  // a text of the last run's output
    };
    const Sequence sequences[] = {
        {"ImportThenDelete",
         foreignHost(),
         {{"/c0/fall", "import", kFirstKey, kFirstKeyId}, {"/c0/fall", "delete"}},
         255},
        {"DeleteWithKey", foreignHost(), {{"/c0/fall", "delete", kFirstKey, kFirstKeyId}}, 255},
        // The drive under the second key carries a group of its own, which comes in whole.
        {"ImportWithTheSecondKey",
         foreignHost(),
         {{"/c0/fall", "import", "file=second.key"}},
         255,
         "Foreign import successful"},
        {"ForeignConfigDeleteWithKey",
         sampleHost("foreign-config"),
         {{"/c0/fall", "delete", kFirstKey, kFirstKeyId}},
         0},
        {"ForeignConfigImportThenDelete",
         sampleHost("foreign-config"),
         {{"/c0/fall", "import", kFirstKey, kFirstKeyId}, {"/c0/fall", "delete"}},
         0},
    };
    for (const Sequence& q : sequences) {
        ScratchFolder dir;
        dir.write("test.host", q.host);
        dir.write("second.key", "SECURITYKEY Second Key 2\nKEYID SECOND-KEY-ID\n");
        const std::vector<std::string> env = {"ZYLCLI2_HOST=" + dir.path() + "/test.host"};
        std::vector<std::vector<std::string>> runs = q.runs;
        runs.push_back({"/c0", "set", "rebuildrate=35"});
        runs.push_back({"/c0", "show", "rebuildrate"});
        RunResult r;
        for (size_t i = 0; i < runs.size(); ++i) {
            std::vector<std::string> args = runs[i];
            args.push_back("nolog");
            r = runProgram(dir, args, env, 60, true);
            EXPECT_EQ(r.err, "") << q.name << " run " << i;
            if (i + 1 == q.runs.size()) {
                EXPECT_EQ(r.status, q.lastExit) << q.name << "\n" << r.out;
                EXPECT_NE(r.out.find(q.lastSays), std::string::npos) << q.name << "\n" << r.out;
            }
        }
        EXPECT_NE(r.out.find("Rebuild Rate(%)    35"), std::string::npos) << q.name << "\n" << r.out;
    }
}

// ---- the keys never leave the command ---------------------------------------------------

TEST(ForeignKeysE2eTest, KeysReachNoLog)
{
    ScratchFolder dir;
    dir.write("test.host", foreignHost());
    dir.write("key.txt", "SECURITYKEY FileKey#77\nKEYID FILE-KEY-ID\n");
    const std::vector<std::string> env = {"ZYLCLI2_HOST=" + dir.path() + "/test.host"};
    // With the log on, as a user runs it.
    runProgram(dir, {"/c0/fall", "show", kFirstKey, kFirstKeyId}, env);
    runProgram(dir, {"/c0/fall", "show", "file=key.txt"}, env);
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        if (e.path().filename() == "key.txt" || e.path().filename() == "test.host") {
            continue;
        }
        const std::string text = dir.read(e.path().filename().string());
        for (const char* secret : {"ForeignKey#1", "FileKey#77", "FILE-KEY-ID"}) {
            EXPECT_EQ(text.find(secret), std::string::npos) << e.path() << " holds " << secret;
        }
    }
}

}  // namespace
