// Every run of the program starts the library, which fetches each controller's event
// print strings from its firmware; the library log shows it. The event log holds the
// newest events, however many changes log theirs.
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <regex>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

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
    // five every controller logs for what it does; the others only those five.
    EXPECT_NE(log.find("buildTable: 23 print strings of ctrl 0"), std::string::npos) << log.substr(0, 2000);
    EXPECT_NE(log.find("buildTable: 5 print strings of ctrl 1"), std::string::npos);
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

}  // namespace
