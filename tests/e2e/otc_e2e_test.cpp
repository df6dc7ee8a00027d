// The log collection run end to end: "get otc" on the default site, on a host whose
// first controller is busy and on a host without controllers, then a second one into
// the same folder; the progress on standard output, the result document and exit
// status, and the folder tree with its files compared whole (the system time of the
// show all pinned); the refusals ("get rttdump", a folder path too long) and the safe
// forms (links planted in place of the folder or of a file, the modes made).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/OtcTree.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("otc", {
                                               {"Rttdump", "system_show/VerifyWithKey"},
                                               // A JSON collection's standard output is its result alone.
                                               {"BusyFirst", "JsonDefault"},
                                           });

namespace fs = std::filesystem;

// A file's bytes; the files and folders below a root ("/" after a folder).
constexpr auto& readFile = fileBytes;
constexpr auto& tree = folderTree;

// A file of the tree against its expected file (the suite's <name>.txt).
void expectWholeFile(const char* name, const std::string& text)
{
    expectWholeOutput("otc", name, {}, envelopeOpening() + text);
}

mode_t modeOf(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The default site with kernel-log lines for the driver log.
const std::string kDefault = sampleHost("default");

// The first line with text of a file.
std::string firstLine(const std::string& path)
{
    std::istringstream in(readFile(path));
    std::string line;
    while (std::getline(in, line) && line.empty()) {
    }
    return line;
}

// Every step succeeds on every controller of the default site, controller 2 behind the
// host NVMe driver included.
constexpr int kDefaultStatus = 0;

TEST(OtcE2e, CollectionOnTheDefaultSite)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, kDefault, {"get", "otc", "folder=logs"});
    EXPECT_EQ(r.status, kDefaultStatus);
    expectWholeOutput("otc", "Default", {"get", "otc"}, r.out);
    const std::string logs = dir.path() + "/logs";
    const std::set<std::string> files = tree(logs);
    std::set<std::string> expected = {"driver_logs.txt"};
    for (const char* c : {"0-HBA/", "1-HBA/", "2-HBA/"})
        for (const char* f : {"", "config_pages.txt", "fw.bin", "phy_info.txt", "show_all.txt"})
            expected.insert(std::string(c) + f);
    // Only controller 0 has a host trace buffer; only it stores snapdumps.
    expected.insert({"0-HBA/htb.bin", "0-HBA/snapdump_0X52E5A1B000000010_id3_0x3e8.zip",
                     "0-HBA/snapdump_0X52E5A1B000000010_id7_20260715101500.zip"});
    // Both controllers' enclosure expanders are of the SAS3 family and described by the
    // firmware alone: each report reads what it asks for.
    const struct {
        const char* file;
        const char* firstLine;
    } reports[] = {
        {"fwtrace.txt", "Total trace Buffer Size = 144"},
        {"phy_error_counters.txt", "Phy  InvalidWordCount  DisparityErrorCount LossSyncCount  ResetSeqFailCount"},
        {"phy_edfb.txt", "P   S     E                          E  E    "},
        {"phy_da.txt", "P   R  S     Z   E                              S S S S S S S P "},
        {"phy_speed.txt", "                 Programed Link Rate             Hardware Link Rate           "},
        {"route.txt", "Index  WWID               EntryState   PhyMap         "},
        {"show_ftbl.txt", "Flash Table Information: "},
        {"fwlogs.txt", "Health log 0001: expander started\r"},
        {"show.txt", "Expander State            : OK"},
        {"config_pages.txt", "SAS Address Identification Configuration Page (0xFE00) / Buffer Id 0xE3"},
    };
    for (const char* e : {"0-HBA/252-Enclosure/", "1-HBA/248-Enclosure/"}) {
        expected.insert(e);
        for (const auto& f : reports) {
            expected.insert(std::string(e) + f.file);
            EXPECT_EQ(firstLine(logs + "/" + e + f.file), f.firstLine) << e << f.file;
        }
    }
    EXPECT_EQ(files, expected);
    expectWholeFile("DefaultConfigPages0", readFile(logs + "/0-HBA/config_pages.txt"));
    expectWholeFile("DefaultShowAll0", withoutOs(withSystemTime(readFile(logs + "/0-HBA/show_all.txt"))));
    // The whole trace buffer the query lists, 60 KiB, as the firmware wrote it (each byte
    // its place, mixed with the buffer type 1).
    const std::string htb = readFile(logs + "/0-HBA/htb.bin");
    ASSERT_EQ(htb.size(), 60u * 1024);
    EXPECT_EQ(static_cast<unsigned char>(htb.front()), 0x01);
    EXPECT_EQ(static_cast<unsigned char>(htb.back()), 0xFE);
    for (const char* c : {"0-HBA", "1-HBA", "2-HBA"}) {
        EXPECT_EQ(firstLine(logs + "/" + c + "/show_all.txt").rfind("CLI Version = ", 0), 0u) << c;
        EXPECT_NE(readFile(logs + "/" + c + "/show_all.txt").find("Status = Success"), std::string::npos) << c;
    }
    EXPECT_NE(readFile(logs + "/2-HBA/show_all.txt").find("PCI Address = 00:86:00:1"), std::string::npos);
    // Every line holding mpi3 in any case, also inside a longer word, in log order.
    EXPECT_EQ(readFile(logs + "/driver_logs.txt"),
              "[Sat Dec 26 10:00:01 2026] zylmpi3: controller 0 ready\n"
              "[Sat Dec 26 10:00:03 2026] ZYLMPI3: event 0x7 on ioc0\n"
              "[Sat Dec 26 10:00:04 2026] hvqtlmPi3x: link up\n");
    for (const char* d : {"", "/0-HBA", "/1-HBA", "/0-HBA/252-Enclosure"}) {
        EXPECT_EQ(modeOf(logs + d), 0700u) << d;
    }
    for (const char* f :
         {"/0-HBA/config_pages.txt", "/0-HBA/fw.bin", "/0-HBA/show_all.txt", "/0-HBA/htb.bin", "/driver_logs.txt"}) {
        EXPECT_EQ(modeOf(logs + f), 0600u) << f;
    }
}

// A second collection appends a second document to show_all.txt and replaces the
// page dump.
TEST(OtcE2e, SecondCollectionIntoTheSameFolder)
{
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, kDefault, {"get", "otc"}).status, kDefaultStatus);
    const std::string folder = dir.path() + "/cli_logs/0-HBA/";
    const std::string firstShow = readFile(folder + "show_all.txt");
    const std::string firstPages = readFile(folder + "config_pages.txt");
    ASSERT_FALSE(firstShow.empty());
    ASSERT_FALSE(firstPages.empty());
    RunResult second = runOnHost(dir, kDefault, {"get", "otc"});
    EXPECT_EQ(second.status, kDefaultStatus);
    EXPECT_EQ(withSystemTime(readFile(folder + "show_all.txt")), withSystemTime(firstShow + firstShow));
    EXPECT_EQ(readFile(folder + "config_pages.txt"), firstPages);
}

// Busy controllers are passed over without a word; the folders keep their positions.
TEST(OtcE2e, FirstControllerBusy)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, sampleHost("busy-first"), {"get", "otc", "folder=busy", "J"});
    expectWholeOutput("otc", "BusyFirst", {"J"}, r.out);
    // The controller without snapdumps has its snapdump step passed over: every step
    // succeeds.
    EXPECT_EQ(r.status, 0);
    const std::set<std::string> files = tree(dir.path() + "/busy");
    EXPECT_EQ(files.count("0-HBA/"), 0u);
    EXPECT_EQ(files.count("1-HBA/"), 1u);
    EXPECT_EQ(files.count("1-HBA/config_pages.txt"), 1u);
}

TEST(OtcE2e, HostWithoutControllers)
{
    ScratchFolder dir;
    const std::string host = R"({"format": "zylcli2-host", "version": 1, "instances": [],
        "kernelLog": [{"time": 1798279200, "text": "mpi3: no adapters"}]})";
    RunResult r = runOnHost(dir, host, {"get", "otc"});
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("otc", "NoControllers", {}, r.out);
    EXPECT_EQ(tree(dir.path() + "/cli_logs"), (std::set<std::string>{"driver_logs.txt"}));
}

TEST(OtcE2e, Refusals)
{
    struct Case {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"Rttdump", {"get", "rttdump"}},
        {"FolderTooLong", {"get", "otc", "folder=" + std::string(512, 'f')}},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        RunResult r = runOnHost(dir, kDefault, c.args);
        EXPECT_EQ(r.status, 255) << c.name;
        expectWholeOutput("otc", c.name, c.args, r.out);
        EXPECT_EQ(tree(dir.path()), (std::set<std::string>{"test.host"})) << c.name;
    }
}

// A collection that fails says why: the folder it could not use, or the first step that
// failed and where.
TEST(OtcE2e, TheFailureIsNamed)
{
    const std::string noControllers = R"({"format": "zylcli2-host", "version": 1, "instances": [],
        "kernelLog": [{"time": 1798279200, "text": "mpi3: no adapters"}]})";
    enum class Folder { Given, Link, File, OtherUsers };
    struct Case {
        const char* name;
        std::string host;
        Folder folder;
        const char* description;
        int status = 255;
    } cases[] = {
        {"FolderALink", kDefault, Folder::Link, "OTC Folder could not be used: f"},
        {"FolderAFile", kDefault, Folder::File, "OTC Folder could not be used: f"},
        {"FolderOfAnotherUser", kDefault, Folder::OtherUsers, "OTC Folder could not be used: f"},
        // Nothing is collected into it, though no controller step runs.
        {"FolderALinkWithoutControllers", noControllers, Folder::Link, "OTC Folder could not be used: f"},
        {"ShowAllOfTheSecondControllerFails", sampleHost("help-caps"), Folder::Given,
         "OTC Capturing Controller Information failed: f/1-HBA/", 1},
        {"ShowAllFails", sampleHost("personality-fails"), Folder::Given,
         "OTC Capturing Controller Information failed: f/0-HBA/", 1},
        {"AnEnclosureReportFails", sampleHost("expanders"), Folder::Given,
         "OTC Capturing firmware flash table information failed: f/0-HBA/31-Enclosure"},
    };
    for (const Case& c : cases) {
        ScratchFolder dir;
        const std::string f = dir.path() + "/f";
        switch (c.folder) {
        case Folder::Given:
            break;
        case Folder::Link:
            fs::create_directory(dir.path() + "/elsewhere");
            fs::create_directory_symlink(dir.path() + "/elsewhere", f);
            break;
        case Folder::File:
            dir.write("f", "a file\n");
            break;
        case Folder::OtherUsers:
            fs::create_directory(f);
            // Only root can give a folder away.
            if (::chown(f.c_str(), 65534, 65534) != 0) {
                continue;
            }
            break;
        }
        RunResult r = runOnHost(dir, c.host, {"get", "otc", "folder=f"});
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_NE(r.out.find(std::string("Description = ") + c.description + "\n"), std::string::npos) << c.name << "\n"
                                                                                                       << r.out;
    }
}

// A folder that is a link, or one others may write, is not used; a link planted in
// place of a file of ours is removed, and what it pointed at stays as it was.
TEST(OtcE2e, PlantedLinksAreNotFollowed)
{
    ScratchFolder dir;
    fs::create_directory(dir.path() + "/elsewhere");
    fs::create_directory_symlink(dir.path() + "/elsewhere", dir.path() + "/linked");
    RunResult linked = runOnHost(dir, kDefault, {"get", "otc", "folder=linked"});
    EXPECT_EQ(linked.status, 255);
    EXPECT_TRUE(tree(dir.path() + "/elsewhere").empty());

    fs::create_directory(dir.path() + "/open");
    ::chmod((dir.path() + "/open").c_str(), 0777);
    runOnHost(dir, kDefault, {"get", "otc", "folder=open"});
    EXPECT_TRUE(tree(dir.path() + "/open").empty());

    ASSERT_EQ(runOnHost(dir, kDefault, {"get", "otc", "folder=ours"}).status, kDefaultStatus);
    dir.write("target.txt", "keep");
    const std::string pages = dir.path() + "/ours/0-HBA/config_pages.txt";
    const std::string show = dir.path() + "/ours/0-HBA/show_all.txt";
    fs::remove(pages);
    fs::create_symlink(dir.path() + "/target.txt", pages);
    fs::remove(show);
    fs::create_symlink(dir.path() + "/target.txt", show);
    runOnHost(dir, kDefault, {"get", "otc", "folder=ours"});
    EXPECT_EQ(readFile(dir.path() + "/target.txt"), "keep");
    EXPECT_FALSE(fs::is_symlink(pages));
    EXPECT_EQ(modeOf(pages), 0600u);
}

}  // namespace
