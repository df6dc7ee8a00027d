// Every run of the program starts the library, which fetches each controller's event
// print strings from its firmware; the library log shows it. The event log holds the
// newest events, however many changes log theirs. A log of several pages, whose driver
// keeps copies of the newest events, is listed whole in every form, each event once.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// The file forms print the same document on screen whatever the log holds.
const e2e::SameAnswers kSameAnswers("events", {
                                                  {"ManyPagesWarningsFile", "ManyPagesFile"},
                                                  {"WrappedFile", "ManyPagesFile"},
                                              });

TEST(EventsE2eTest, ControllerShowFetchesThePrintStringsOfEveryController)
{
    ScratchFolder dir;
    dir.write("arklib8conf.ini", "DEBUGLEVEL=2\n");
    auto started = std::chrono::steady_clock::now();
    RunResult r = runProgram(dir, {"/c0", "show"});
    auto took = std::chrono::steady_clock::now() - started;
    ASSERT_NE(r.status, -1);
    std::string log = dir.read("arklib8debug.txt");
    // The default host's RAID controller describes 18 events of its own besides the
    // six every controller logs for what it does; the others only those six.
    EXPECT_NE(log.find("buildTable: 24 print strings of ctrl 0"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("buildTable: 6 print strings of ctrl 1"), std::string::npos);
    EXPECT_EQ(log.find("pelGetPrintStringsAction failed"), std::string::npos);
    // Nothing registered for events: the library's exit does not sit out the 25 s it
    // gives a running worker (the bound leaves room for a loaded machine).
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 10000);
}

TEST(EventsE2eTest, AFirmwareRefusingItsPrintStringsLeavesTheRunGoing)
{
    ScratchFolder dir;
    dir.write("arklib8conf.ini", "DEBUGLEVEL=2\n");
    dir.write("host.json", R"({"format": "zylcli2-host", "version": 1, "instances": [{"instance": 0,
        "adapter": {"pciDeviceId": "0x7E51"}, "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32,
        "Flags": 2}, "faults": {"pel": {"7": {"iocStatus": 4}}}}]})");
    RunResult r = runProgram(dir, {"/c0", "show"}, {"ZYLCLI2_HOST=" + dir.path() + "/host.json"});
    ASSERT_NE(r.status, -1);
    std::string log = dir.read("arklib8debug.txt");
    EXPECT_NE(log.find("pelGetPrintStringsAction failed with status=0x0, pPELRep->IOCStatus=0x4"), std::string::npos);
    EXPECT_NE(r.out.find("Controller = 0"), std::string::npos);
}

// The default host whose controller 0 has logged events up to sequence number `newest`
// (near the most a state file holds), each a properties change.
std::string defaultHostWithEventsUpTo(unsigned newest)
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(defaultHost());
    nlohmann::ordered_json& events = host["instances"][0]["controller"]["events"];
    nlohmann::ordered_json& log = events["log"];
    for (unsigned seq = log.back()["seq"].get<unsigned>() + 1; seq <= newest; ++seq)
        log.push_back({{"seq", seq}, {"code", 0x41}, {"locale", 1}, {"class", 0}, {"time", 1772500000 + seq}});
    events["nextSeq"] = newest + 1;
    return host.dump();
}

// Each change logs an event and the oldest go: the sequence numbers move on, later runs
// read the state, and a change is kept after it.
TEST(EventsE2eTest, TheLogKeepsTheNewestEventsAndTheStateStaysReadable)
{
    ScratchFolder dir;
    const std::string host = defaultHostWithEventsUpTo(9998);
    dir.write("test.host", host);
    const std::vector<std::string> env = {"ZYLCLI2_HOST=" + dir.path() + "/test.host"};
    for (const char* rate : {"rebuildrate=31", "rebuildrate=32", "rebuildrate=33", "rebuildrate=34"}) {
        RunResult r = runProgram(dir, {"/c0", "set", rate, "nolog"}, env, 120, true);
        EXPECT_EQ(r.status, 0) << rate << "\n" << r.out;
        EXPECT_EQ(r.err, "") << rate;
    }
    const std::vector<std::string> args = {"/c0", "show", "eventseqinfo"};
    RunResult r = runOnHost(dir, host, args);
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("events", "SeqInfoAfterTheOldestWent", args, r.out);
}

// ---- Listings of a log of several pages ----

// The default host with controller 0's log carried on to sequence number `newest`, each
// a properties change of the virtual-drive locale, every tenth a warning: more than the
// 60 log events of one page, and its driver keeps copies of the newest two. `other`
// replaces the event of its sequence number.
std::string manyPagesHost(unsigned newest = 87, const nlohmann::ordered_json& other = nullptr)
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(defaultHost());
    nlohmann::ordered_json& events = host["instances"][0]["controller"]["events"];
    nlohmann::ordered_json& log = events["log"];
    for (unsigned seq = log.back()["seq"].get<unsigned>() + 1; seq <= newest; ++seq)
        log.push_back({{"seq", seq},
                       {"code", 0x41},
                       {"locale", 1},
                       {"class", seq % 10 == 0 ? 3 : 0},
                       {"time", 1772500000 + seq}});
    if (!other.is_null())
        log[other["seq"].get<size_t>() - 1] = other;
    events["nextSeq"] = newest + 1;
    return host.dump();
}

// The consistency check's inconsistency on virtual drive 1 again, as event 100 of 120:
// past the first page of the virtual-drive events (15 to 93) and older than the
// driver's copies.
std::string inconsistencyPastTheFirstPage()
{
    nlohmann::ordered_json log =
        nlohmann::ordered_json::parse(defaultHost())["instances"][0]["controller"]["events"]["log"];
    nlohmann::ordered_json again = log.back();  // sequence number 37
    again["seq"] = 100;
    again["time"] = 1772500100;
    return manyPagesHost(120, again);
}

struct ListingCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    const char* file = nullptr;  // the listing's file, compared with the case "<name>Contents"
};

void PrintTo(const ListingCase& c, std::ostream* os)
{
    *os << c.name;
}

class EventListingE2eTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(EventListingE2eTest, EachEventOnceInOrder)
{
    const ListingCase& c = GetParam();
    ScratchFolder dir;
    RunResult r = runOnHost(dir, c.host, c.args);
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("events", c.name, c.args, r.out);
    if (c.file != nullptr)
        expectWholeOutput("events", (std::string(c.name) + "Contents").c_str(), {},
                          envelopeOpening() + dir.read(c.file));
}

INSTANTIATE_TEST_SUITE_P(
    ManyPages, EventListingE2eTest,
    ::testing::Values(
        ListingCase{"ManyPages", manyPagesHost(), {"/c0", "show", "events"}},
        ListingCase{"ManyPagesIncludeDeleted", manyPagesHost(), {"/c0", "show", "events", "type=includedeleted"}},
        ListingCase{"ManyPagesSinceReboot", manyPagesHost(), {"/c0", "show", "events", "type=sincereboot"}},
        ListingCase{"ManyPagesSinceShutdown", manyPagesHost(), {"/c0", "show", "events", "type=sinceshutdown"}},
        ListingCase{"ManyPagesLatest70", manyPagesHost(), {"/c0", "show", "events", "type=latest=70"}},
        ListingCase{"ManyPagesWarnings", manyPagesHost(), {"/c0", "show", "events", "filter=warning"}},
        ListingCase{
            "ManyPagesCcIncon", inconsistencyPastTheFirstPage(), {"/c0", "show", "events", "type=ccincon", "vd=1"}},
        // The file's count is the number of events it holds.
        ListingCase{"ManyPagesFile", manyPagesHost(), {"/c0", "show", "events", "file=ev.txt"}, "ev.txt"},
        ListingCase{"ManyPagesLatest70File",
                    manyPagesHost(),
                    {"/c0", "show", "events", "type=latest=70", "file=ev.txt"},
                    "ev.txt"},
        ListingCase{"ManyPagesWarningsFile",
                    manyPagesHost(),
                    {"/c0", "show", "events", "filter=warning", "file=ev.txt"},
                    "ev.txt"}),
    [](const ::testing::TestParamInfo<ListingCase>& info) { return std::string(info.param.name); });

// A log whose oldest events went: the newest 2,048, from 53 to 2100, each a properties
// change at one time.
std::string wrappedLogHost()
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(defaultHost());
    nlohmann::ordered_json& events = host["instances"][0]["controller"]["events"];
    nlohmann::ordered_json log = nlohmann::ordered_json::array();
    for (unsigned seq = 53; seq <= 2100; ++seq)
        log.push_back({{"seq", seq}, {"code", 0x41}, {"locale", 1}, {"class", 0}, {"time", 1772500000}});
    events["log"] = log;
    events["nextSeq"] = 2101;
    return host.dump();
}

// The listed events first..last of the wrapped log, as the renderer writes them.
std::string wrappedEvents(unsigned first, unsigned last)
{
    std::string text;
    for (unsigned seq = first; seq <= last; ++seq)
        text += "\n\nSequence Number: " + std::to_string(seq) +
                "\nTime: Tue Mar  3 01:06:40 2026\n\nCode: 65\nClass: Debug\nLocale: 1\n"
                "Event Description: Controller properties changed\nEvent Data:\n===========\nNone\n";
    return text;
}

// A listing's whole text: `events` after the envelope's opening, then what the case's
// expected file holds.
void expectEventsThenFile(const char* name, const std::vector<std::string>& args, const std::string& out,
                          const std::string& events)
{
    const std::string opening = envelopeOpening();
    ASSERT_GE(out.size(), opening.size() + events.size());
    EXPECT_TRUE(out.compare(opening.size(), events.size(), events) == 0) << out.substr(0, 4000);
    expectWholeOutput("events", name, args, opening + out.substr(opening.size() + events.size()));
}

TEST(WrappedEventLogE2eTest, EveryFormListsEachEventOnce)
{
    const std::string host = wrappedLogHost();
    ScratchFolder dir;
    const std::vector<std::string> seqInfo = {"/c0", "show", "eventseqinfo"};
    expectWholeOutput("events", "WrappedSeqInfo", seqInfo, runOnHost(dir, host, seqInfo).out);
    const std::vector<std::string> plain = {"/c0", "show", "events", "type=includedeleted"};
    RunResult r = runOnHost(dir, host, plain);
    EXPECT_EQ(r.status, 0);
    expectEventsThenFile("WrappedIncludeDeleted", plain, r.out, wrappedEvents(53, 2100));
    const std::vector<std::string> latest = {"/c0", "show", "events", "type=latest=70"};
    r = runOnHost(dir, host, latest);
    EXPECT_EQ(r.status, 0);
    expectEventsThenFile("WrappedLatest70", latest, r.out, wrappedEvents(2031, 2100));
    const std::vector<std::string> file = {"/c0", "show", "events", "file=ev.txt"};
    r = runOnHost(dir, host, file);
    EXPECT_EQ(r.status, 0);
    expectWholeOutput("events", "WrappedFile", file, r.out);
    EXPECT_EQ(dir.read("ev.txt"), "\nAdapter: 0 - Number of Events : 2048\n\n" + wrappedEvents(53, 2100));
}

}  // namespace
