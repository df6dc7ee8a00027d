// The log collection with the JSON output ("J") on the default site: the documents of
// the show-all and phy steps each reach their own file whole, unescaped and framed as
// the command alone would print them, so that every such file parses by itself; the
// other files are those of the text run, byte for byte; standard output carries the
// run's result document alone, which parses whole, and the progress lines go to
// standard error. Then a second collection into the same folder, and a document that
// cannot reach its file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/OtcTree.h"
#include "e2e/RunProgram.h"

namespace {

namespace fs = std::filesystem;

const std::string kDefault = sampleHost("default");

// runOnHost with standard error kept.
RunResult runWithErr(const ScratchFolder& dir, const std::string& host, std::vector<std::string> args)
{
    dir.write("test.host", host);
    args.push_back("nolog");
    RunResult r = runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"}, 0, true);
    r.out = withoutOs(r.out);
    return r;
}
const char* const kDocumentFiles[] = {"show_all.txt", "phy_info.txt"};

// i-HBA/show_all.txt or i-HBA/phy_info.txt: an output document of the run.
bool isDocumentFile(const fs::path& relative)
{
    const std::string parent = relative.parent_path().string();
    if (parent.empty() || parent.find('/') != std::string::npos) {
        return false;
    }
    for (const char* name : kDocumentFiles) {
        if (relative.filename() == name) {
            return true;
        }
    }
    return false;
}

// A file (its JSON not escaped for the envelope) with the machine's operating system
// as OS and the host's clock as @SYSTIME@.
std::string pinned(const std::string& text)
{
    static const std::regex os(R"re(("Operating system" : ")[^"]*")re");
    static const std::regex time(
        R"re(("System Time\(LocalTime yyyy/mm/dd hh:mm:sec\)" : ")\d{4}/\d\d/\d\d \d\d:\d\d:\d\d)re");
    // The enclosures' manufacturing reports hold the clock too.
    static const std::regex reportTime(R"re((System Time +: )\d\d/\d\d/\d{4} \d\d:\d\d:\d\d)re");
    const std::string clockless = std::regex_replace(text, reportTime, "$1@SYSTIME@");
    return std::regex_replace(std::regex_replace(clockless, os, "$1OS\""), time, "$1@SYSTIME@");
}

// A file of the tree against its expected file.
void expectWholeJsonFile(const std::string& name, const std::string& text)
{
    expectWholeOutput("otc", name.c_str(), {"J"}, envelopeOpening() + text);
}

// Standard output: the run's frame alone, parsed whole, holding the collection's result.
void expectResultAlone(const std::string& out, const char* status, const char* description = "OTC ")
{
    nlohmann::json frame;
    ASSERT_NO_THROW(frame = nlohmann::json::parse(documentText(out))) << out;
    ASSERT_EQ(frame.at("Controllers").size(), 1u);
    EXPECT_EQ(frame["Controllers"][0]["Command Status"]["Description"], description);
    EXPECT_EQ(frame["Controllers"][0]["Command Status"]["Status"], status);
}

TEST(OtcJsonE2e, DocumentsReachTheirFilesOnTheDefaultSite)
{
    ScratchFolder textDir, dir;
    // Every step succeeds, the controller behind the host NVMe driver included.
    RunResult text = runOnHost(textDir, kDefault, {"get", "otc", "folder=logs"});
    ASSERT_EQ(text.status, 0);
    RunResult r = runWithErr(dir, kDefault, {"get", "otc", "folder=logs", "J"});
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("otc", "JsonDefault", {"J"}, r.out);
    expectResultAlone(r.out, "Success");
    // The progress lines are those the text run prints before its document.
    const std::string opening = envelopeOpening();
    EXPECT_EQ(r.err, text.out.substr(opening.size(), text.out.find("CLI Version") - opening.size()));

    const std::string logs = dir.path() + "/logs", textLogs = textDir.path() + "/logs";
    const std::set<std::string> files = folderTree(logs);
    EXPECT_EQ(files, folderTree(textLogs));
    int documents = 0;
    for (const std::string& f : files) {
        if (f.back() == '/') {
            continue;
        }
        const std::string text = fileBytes(logs + "/" + f);
        if (!isDocumentFile(f)) {
            EXPECT_EQ(pinned(text), pinned(fileBytes(textLogs + "/" + f))) << f;
            continue;
        }
        ++documents;
        SCOPED_TRACE(f);
        const std::string index = f.substr(0, f.find('-'));
        expectWholeJsonFile(
            std::string("Json") + (f.find("show_all") != std::string::npos ? "ShowAll" : "PhyInfo") + index,
            pinned(text));
        nlohmann::json parsed;
        ASSERT_NO_THROW(parsed = nlohmann::json::parse(text));
        ASSERT_EQ(parsed.at("Controllers").size(), 1u);
        EXPECT_EQ(parsed["Controllers"][0]["Command Status"]["Controller"], index);
        struct stat st {};
        ASSERT_EQ(::lstat((logs + "/" + f).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
    }
    EXPECT_EQ(documents, 6);

    // Each is the document that the command alone prints: the show all, and the
    // listing of all phys and lanes.
    for (const char* c : {"0", "1", "2"}) {
        const std::string ctrl = std::string("/c") + c;
        const std::vector<std::string> alone[] = {{ctrl, "show", "all", "J"}, {ctrl + "/pall", "show", "J"}};
        for (size_t k = 0; k < 2; ++k) {
            RunResult r = runOnHost(dir, kDefault, alone[k]);
            EXPECT_EQ(nlohmann::json::parse(pinned(fileBytes(logs + "/" + c + "-HBA/" + kDocumentFiles[k]))),
                      nlohmann::json::parse(pinned(documentText(r.out))))
                << ctrl << " " << kDocumentFiles[k];
        }
    }
}

// The SAS4 expander's phy error counters, an output document too: whole in their own
// file, the document of the enclosure's own counters command.
TEST(OtcJsonE2e, Sas4PhyErrorCountersReachTheirFile)
{
    const std::string host = sampleHost("expanders");
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, host, {"get", "otc", "J"}).status, 255);
    const std::string sas4 = dir.path() + "/cli_logs/0-HBA/32-Enclosure/phy_error_counters.txt";
    const std::string text = pinned(fileBytes(sas4));
    expectWholeJsonFile("JsonExpandersPhyErrorCounters32", text);
    nlohmann::json parsed;
    ASSERT_NO_THROW(parsed = nlohmann::json::parse(text));
    RunResult alone = runOnHost(dir, host, {"/c0/e32", "show", "phyerrorcounters", "J"});
    EXPECT_EQ(parsed, nlohmann::json::parse(pinned(documentText(alone.out))));
    struct stat st {};
    ASSERT_EQ(::lstat(sas4.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

// A second collection appends a second whole document to each document file, which
// then holds two frames, each parsing by itself.
TEST(OtcJsonE2e, SecondCollectionAppendsAWholeDocument)
{
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, kDefault, {"get", "otc", "J"}).status, 0);
    const std::string folder = dir.path() + "/cli_logs/0-HBA/";
    std::vector<std::string> first;
    for (const char* name : kDocumentFiles) {
        first.push_back(pinned(fileBytes(folder + name)));
    }
    ASSERT_EQ(runOnHost(dir, kDefault, {"get", "otc", "J"}).status, 0);
    for (size_t i = 0; i < first.size(); ++i) {
        const std::string both = pinned(fileBytes(folder + kDocumentFiles[i]));
        EXPECT_EQ(both, first[i] + first[i]) << kDocumentFiles[i];
        EXPECT_NO_THROW(nlohmann::json::parse(both.substr(0, first[i].size()))) << kDocumentFiles[i];
        EXPECT_NO_THROW(nlohmann::json::parse(both.substr(first[i].size()))) << kDocumentFiles[i];
    }
}

// A document file that cannot be written (a directory stands in its place): the step
// fails, which the result tells; nothing more is said on standard output, and the
// collection goes on.
TEST(OtcJsonE2e, ADocumentThatCannotReachItsFile)
{
    ScratchFolder dir;
    for (const char* d : {"/logs", "/logs/0-HBA", "/logs/0-HBA/show_all.txt"}) {
        ASSERT_EQ(::mkdir((dir.path() + d).c_str(), 0700), 0) << d;
    }
    RunResult r = runWithErr(dir, kDefault, {"get", "otc", "folder=logs", "J"});
    EXPECT_EQ(r.status, 255);
    expectWholeOutput("otc", "JsonLostShowAll", {"J"}, r.out);
    EXPECT_EQ(r.err.rfind("\nExecuting the tasks for the Controller Device Index 0..\n1. Capturing Controller", 0), 0u)
        << r.err;
    // The document that could not reach its file is named.
    expectResultAlone(r.out, "Failure", "OTC File write failed: logs/0-HBA/show_all.txt");
    EXPECT_TRUE(fs::is_directory(dir.path() + "/logs/0-HBA/show_all.txt"));
    EXPECT_NO_THROW(nlohmann::json::parse(fileBytes(dir.path() + "/logs/0-HBA/phy_info.txt")));
}

}  // namespace
