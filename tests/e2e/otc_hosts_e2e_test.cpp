// The log collection run end to end on the sample hosts beyond the default site, in
// text: the expanders host (a SAS3, a SAS3.5 and a Tivrel expander, and one of no known
// family) with every file it writes compared whole and then a second collection into
// the same folder; the host with multipath enclosure sets, of which only each set's
// primary is collected; the host whose first controller is busy.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/OtcTree.h"
#include "e2e/RunProgram.h"

namespace {

// A file of the tree against its expected file of this suite; the documents' operating
// system is the machine's.
void expectFile(const std::string& name, const std::string& text)
{
    expectWholeOutput("otc_hosts", name.c_str(), {}, envelopeOpening() + withoutOs(text));
}

// The expander show report's last line is the host's clock.
std::string withShowTime(const std::string& text)
{
    static const std::regex time(R"((System Time               : )\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\n)");
    return std::regex_replace(text, time, "$1@SYSTIME@\n");
}

// The controller's application image as the component upload writes it.
std::string uploadedImage(const ScratchFolder& dir, const std::string& host, const std::string& controller)
{
    RunResult up = runOnHost(dir, host, {controller, "get", "component", "type=1", "file=app.bin"});
    EXPECT_EQ(up.status, 0) << up.out;
    return fileBytes(dir.path() + "/app.bin");
}

// A collection on the expanders host waits the Tivrel's 10 seconds before its boot
// region read and nothing else: an expander's empty answer piece alone would add 100.
constexpr double kExpandersCollectionBoundSeconds = 90.0;

// The run and its wall time.
std::pair<RunResult, double> timedRunOnHost(const ScratchFolder& dir, const std::string& host,
                                            const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    RunResult r = runOnHost(dir, host, args);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {r, took.count()};
}

const char* const kSas3Reports[] = {
    "fwtrace.txt", "phy_error_counters.txt", "phy_edfb.txt", "phy_da.txt", "phy_speed.txt",
    "route.txt",   "show_ftbl.txt",          "fwlogs.txt",   "show.txt",   "config_pages.txt"};
const char* const kTivrelOnly[] = {"ubm_info.txt", "phy_ubm_info.txt"};

// How a file of an enclosure folder is known: the golden file of the expander report
// tests (read against the reports' own rules there), a file of this suite, or a text.
enum class From { Golden, Suite, Text };

struct EnclosureFile {
    const char* path;  // below the controller folder
    From from;
    const char* what;  // golden path below tests/data/expander/expected/, suite file name or the text
};

const EnclosureFile kEnclosureFiles[] = {
    // Enclosure 30, SAS3.
    {"30-Enclosure/fwtrace.txt", From::Golden, "fwtrace/sas3.txt"},
    {"30-Enclosure/phy_error_counters.txt", From::Golden, "phy_error_counters/sas3.txt"},
    {"30-Enclosure/phy_edfb.txt", From::Golden, "phy_edfb/sas3.txt"},
    {"30-Enclosure/phy_da.txt", From::Golden, "phy_da/sas3.txt"},
    {"30-Enclosure/phy_speed.txt", From::Golden, "phy_speed/sas3.txt"},
    {"30-Enclosure/route.txt", From::Golden, "route/sas3.txt"},
    {"30-Enclosure/show_ftbl.txt", From::Golden, "show_ftbl/sas3.txt"},
    {"30-Enclosure/fwlogs.txt", From::Golden, "fwlogs/sas3.txt"},
    {"30-Enclosure/show.txt", From::Golden, "show/sas3.txt"},
    {"30-Enclosure/config_pages.txt", From::Golden, "config_pages/sas3.txt"},
    // Enclosure 31, SAS3.5: no firmware in its flash window.
    {"31-Enclosure/fwtrace.txt", From::Golden, "fwtrace/sas3_5.txt"},
    {"31-Enclosure/phy_error_counters.txt", From::Golden, "phy_error_counters/sas3_5.txt"},
    {"31-Enclosure/phy_edfb.txt", From::Golden, "phy_edfb/sas3_5.txt"},
    {"31-Enclosure/phy_da.txt", From::Golden, "phy_da/sas3_5.txt"},
    {"31-Enclosure/phy_speed.txt", From::Golden, "phy_speed/sas3_5.txt"},
    {"31-Enclosure/route.txt", From::Golden, "route/sas3_5.txt"},
    {"31-Enclosure/show_ftbl.txt", From::Text, "There is no valid firmware on the flash.\n"},
    {"31-Enclosure/fwlogs.txt", From::Golden, "fwlogs/sas3_5.txt"},
    {"31-Enclosure/show.txt", From::Golden, "show/sas3_5.txt"},
    {"31-Enclosure/config_pages.txt", From::Golden, "config_pages/sas3_5.txt"},
    // Enclosure 32, Tivrel: its trace of one statement, the phy reports over SMP, the
    // counters as a document; no health-log or manufacturing region.
    {"32-Enclosure/fwtrace.txt", From::Text, "\nTotal trace Buffer Size = 72\nSAS4 link reset on phy 7\n"},
    {"32-Enclosure/phy_error_counters.txt", From::Suite, "Expanders32PhyErrorCounters"},
    {"32-Enclosure/phy_edfb.txt", From::Suite, "Expanders32PhyEdfb"},
    {"32-Enclosure/phy_da.txt", From::Suite, "Expanders32PhyDa"},
    {"32-Enclosure/phy_speed.txt", From::Suite, "Expanders32PhySpeed"},
    {"32-Enclosure/route.txt", From::Suite, "Expanders32Route"},
    {"32-Enclosure/ubm_info.txt", From::Golden, "ubm_info/tivrel.txt"},
    {"32-Enclosure/phy_ubm_info.txt", From::Golden, "phy_ubm_info/tivrel.txt"},
    {"32-Enclosure/show_ftbl.txt", From::Golden, "show_ftbl/tivrel.txt"},
    {"32-Enclosure/fwlogs.txt", From::Text, "Error reading the health logs of the device.\n"},
    {"32-Enclosure/show.txt", From::Golden, "show/tivrel.txt"},
    {"32-Enclosure/config_pages.txt", From::Text, "Failed to get the region size of the Manufacturing page.\n"},
};

void expectEnclosureFile(const EnclosureFile& e, const std::string& text)
{
    const std::string path = e.path;
    if (e.from == From::Suite) {
        expectFile(e.what, text);
        return;
    }
    std::string expected =
        e.from == From::Text ? e.what : readSource("tests/data/expander/expected/" + std::string(e.what));
    if (path.size() >= 8 && path.compare(path.size() - 8, 8, "show.txt") == 0) {
        // The golden file leaves out the clock's line.
        expected += "System Time               : @SYSTIME@\n";
    }
    EXPECT_EQ(withShowTime(text), expected) << path;
}

// Every file below a folder by its path, the clocks of the texts pinned.
std::map<std::string, std::string> filesBelow(const std::string& root)
{
    std::map<std::string, std::string> out;
    for (const std::string& p : folderTree(root)) {
        if (p.back() == '/') {
            continue;
        }
        const std::string bytes = fileBytes(root + "/" + p);
        out[p] = p.size() > 4 && p.compare(p.size() - 4, 4, ".txt") == 0 ? withShowTime(withSystemTime(bytes)) : bytes;
    }
    return out;
}

TEST(OtcHostsE2e, ExpandersHostThenASecondCollectionIntoTheSameFolder)
{
    ScratchFolder dir;
    const std::string host = sampleHost("expanders");
    const std::vector<std::string> args = {"get", "otc", "folder=exp"};
    const auto [r, seconds] = timedRunOnHost(dir, host, args);
    EXPECT_LT(seconds, kExpandersCollectionBoundSeconds);
    // The controller lists no snapdumps, and the Tivrel's trace, health-log and page
    // reports fail.
    EXPECT_EQ(r.status, 255);
    expectWholeOutput("otc_hosts", "Expanders", {}, r.out);

    const std::string root = dir.path() + "/exp";
    std::set<std::string> expected = {"driver_logs.txt",        "0-HBA/",
                                      "0-HBA/config_pages.txt", "0-HBA/fw.bin",
                                      "0-HBA/phy_info.txt",     "0-HBA/show_all.txt"};
    // Enclosure 33's expander is of no known family: no folder.
    for (const char* e : {"30", "31", "32"}) {
        const std::string folder = std::string("0-HBA/") + e + "-Enclosure/";
        expected.insert(folder);
        for (const char* f : kSas3Reports) {
            expected.insert(folder + f);
        }
    }
    for (const char* f : kTivrelOnly) {
        expected.insert(std::string("0-HBA/32-Enclosure/") + f);
    }
    EXPECT_EQ(folderTree(root), expected);

    const std::string hba = root + "/0-HBA/";
    expectFile("ExpandersShowAll0", withSystemTime(fileBytes(hba + "show_all.txt")));
    // The controller describes neither SAS phys nor PCIe lanes: an empty listing.
    expectFile("ExpandersPhyInfo0", fileBytes(hba + "phy_info.txt"));
    expectFile("ExpandersConfigPages0", fileBytes(hba + "config_pages.txt"));
    for (const EnclosureFile& e : kEnclosureFiles) {
        expectEnclosureFile(e, fileBytes(hba + e.path));
    }
    // The host has no kernel log.
    EXPECT_EQ(fileBytes(root + "/driver_logs.txt"), "");
    const std::map<std::string, std::string> first = filesBelow(root);
    // Binary: compared without printing.
    EXPECT_TRUE(first.at("0-HBA/fw.bin") == uploadedImage(dir, host, "/c0"));
    EXPECT_FALSE(first.at("0-HBA/fw.bin").empty());

    // The second collection: the output documents are appended, every other file is
    // made afresh.
    const auto [again, againSeconds] = timedRunOnHost(dir, host, args);
    EXPECT_LT(againSeconds, kExpandersCollectionBoundSeconds);
    EXPECT_EQ(again.status, 255);
    EXPECT_EQ(again.out, r.out);
    const std::set<std::string> appended = {"0-HBA/show_all.txt", "0-HBA/phy_info.txt",
                                            "0-HBA/32-Enclosure/phy_error_counters.txt"};
    const std::map<std::string, std::string> second = filesBelow(root);
    ASSERT_EQ(folderTree(root), expected);
    for (const auto& [path, text] : first) {
        EXPECT_TRUE(second.at(path) == (appended.count(path) ? text + text : text)) << path;
    }
}

// Of each multipath set only its primary, the member on the lowest receptacle, gets a
// folder: 5 of 2 and 5, 8 of 7, 8 and 9; the virtual enclosures are of no expander
// family; the controller without enclosures has no enclosure step. Every expander
// collected hangs on phys of the controller, the one of 255 slots too: all of it is
// collected.
TEST(OtcHostsE2e, OnlyThePrimaryOfAMultipathSetIsCollected)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, sampleHost("enclosure-edge"), {"get", "otc"});
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("otc_hosts", "EnclosureEdge", {}, r.out);
    std::set<std::string> enclosures;
    for (const std::string& p : folderTree(dir.path() + "/cli_logs")) {
        if (p.find("-Enclosure/") != std::string::npos && p.back() == '/') {
            enclosures.insert(p);
        }
    }
    EXPECT_EQ(enclosures, (std::set<std::string>{"0-HBA/5-Enclosure/", "0-HBA/8-Enclosure/", "0-HBA/11-Enclosure/",
                                                 "0-HBA/13-Enclosure/", "0-HBA/14-Enclosure/", "0-HBA/16-Enclosure/",
                                                 "0-HBA/17-Enclosure/", "2-HBA/12-Enclosure/"}));
}

// The SAS-expander enclosures whose SES pages carry their own elements hang on phys of
// the controller: each expander is found in the topology and gives its phy count, and
// the collection succeeds with every phy report of 12 and 13 written.
TEST(OtcHostsE2e, SesElementsEnclosuresAreCollectedWhole)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, sampleHost("ses-elements"), {"get", "otc"});
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("otc_hosts", "SesElements", {}, r.out);
    for (const char* enclosure : {"12", "13"})
        for (const char* report : {"phy_error_counters.txt", "phy_speed.txt", "route.txt"}) {
            const std::string text = fileBytes(dir.path() + "/cli_logs/0-HBA/" + enclosure + "-Enclosure/" + report);
            EXPECT_EQ(text.find("ERROR"), std::string::npos) << enclosure << " " << report << ":\n" << text;
        }
}

// The busy first controller is passed over without a word: the folder of the second
// keeps its position, and every file of it is whole.
TEST(OtcHostsE2e, FirstControllerBusy)
{
    ScratchFolder dir;
    const std::string host = sampleHost("busy-first");
    RunResult r = runOnHost(dir, host, {"get", "otc", "folder=busy"});
    // The second controller has no snapdumps: its snapdump step is passed over and
    // every step succeeds.
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("otc_hosts", "BusyFirst", {}, r.out);
    const std::string root = dir.path() + "/busy";
    EXPECT_EQ(folderTree(root), (std::set<std::string>{"driver_logs.txt", "1-HBA/", "1-HBA/config_pages.txt",
                                                       "1-HBA/fw.bin", "1-HBA/phy_info.txt", "1-HBA/show_all.txt"}));
    expectFile("BusyFirstShowAll1", withSystemTime(fileBytes(root + "/1-HBA/show_all.txt")));
    expectFile("BusyFirstPhyInfo1", fileBytes(root + "/1-HBA/phy_info.txt"));
    expectFile("BusyFirstConfigPages1", fileBytes(root + "/1-HBA/config_pages.txt"));
    EXPECT_EQ(fileBytes(root + "/driver_logs.txt"), "[Sat Dec 26 10:00:00 2026] zylmpi3: ioc0 not ready, ioc1 ready\n");
    const std::string image = fileBytes(root + "/1-HBA/fw.bin");
    EXPECT_FALSE(image.empty());
    // While a controller is busy no controller command runs: the image is uploaded
    // from the same host with the first controller ready.
    EXPECT_TRUE(image == uploadedImage(dir, sampleHostWith("busy-first", "          5\n", "          1\n"), "/c1"));
}

// The phys each route reaches, by the route report of an enclosure's expander, with
// the address routed there.
std::map<int, std::set<std::string>> routedPhys(const std::string& route)
{
    std::map<int, std::set<std::string>> out;
    static const std::regex line(R"((\d+) +([0-9A-F]{8})([0-9A-F]{8}) +\d +((?:\d+ )*))");
    std::istringstream in(route);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line))
            continue;
        std::string address = m[2].str() + m[3].str();
        for (char& c : address)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::istringstream phys(m[4].str());
        for (int phy; phys >> phy;)
            out[phy].insert(address);
    }
    return out;
}

// The attached address of each phy of the direct-attached report ("" when none).
std::map<int, std::string> attachedAddresses(const std::string& da)
{
    std::map<int, std::string> out;
    static const std::regex line(R"((\d\d)[* ] .{16}([0-9a-f]{16}).*)");
    std::istringstream in(da);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (std::regex_match(l, m, line))
            out[std::stoi(m[1].str())] = m[2].str() == std::string(16, '0') ? "" : m[2].str();
    }
    return out;
}

// A Joxen expander's registers and its route table describe one set of links: the
// cascade to enclosure 251 on enclosure 250's phy 11 and drive 253:0 on phy 4 of the
// expander whose only slots are phys 4 and 5, each phy a route reaches shows the device
// routed there; the three virtual phys come after the SES device's.
TEST(OtcHostsE2e, TopologyRegistersAndRoutesAgree)
{
    ScratchFolder dir;
    RunResult r = runOnHost(dir, sampleHost("topology"), {"get", "otc", "folder=top"});
    ASSERT_TRUE(r.status == 0 || r.status == 255) << r.out;
    const std::string controller = dir.path() + "/top/0-HBA/";
    for (const char* e : {"250", "253"}) {
        SCOPED_TRACE(e);
        const std::string da = fileBytes(controller + e + "-Enclosure/phy_da.txt");
        const std::string route = fileBytes(controller + e + "-Enclosure/route.txt");
        expectFile(std::string("Topology") + e + "PhyDa", da);
        expectFile(std::string("Topology") + e + "Route", route);
        const std::map<int, std::string> attached = attachedAddresses(da);
        const std::map<int, std::set<std::string>> routed = routedPhys(route);
        ASSERT_FALSE(routed.empty());
        for (const auto& [phy, addresses] : routed) {
            ASSERT_TRUE(attached.count(phy)) << phy;
            EXPECT_TRUE(addresses.count(attached.at(phy))) << phy;
        }
    }
}

}  // namespace
