// What the simulated controller does on its own, seen as a user sees it with reads only
// between the steps: events that keep their numbers, counts that only grow, a request
// taken after an operation ended on its own, and a patrol read that reads what it says.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

using Args = std::vector<std::string>;

constexpr unsigned long long kT = 1784110830000ull;  // 2026/07/15 10:20:30
constexpr unsigned long long kDay = 24ull * 3600 * 1000, kWeek = 7 * kDay;

// A run at `t` seconds after kT, or at the time given in milliseconds.
struct Host {
    explicit Host(std::string host) : text(std::move(host)) {}
    std::string text;
    ScratchFolder dir;
    RunResult at(unsigned long long ms, const Args& args) const
    {
        return runOnHost(dir, text, args, {"ZYLCLI2_SIM_NOW=" + std::to_string(ms)});
    }
    RunResult after(unsigned long long secs, const Args& args) const { return at(kT + secs * 1000, args); }
};

// The value of a row of a property table ("Iterations completed    1").
std::string row(const std::string& out, const std::string& label)
{
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(label + " ", 0) == 0) {
            const size_t from = line.find_first_not_of(' ', label.size());
            const size_t to = line.find_last_not_of(' ');
            return from == std::string::npos ? "" : line.substr(from, to - from + 1);
        }
    return "<no " + label + ">";
}

// The events of a listing: number, time and description, in the order listed.
struct Event {
    long seq;
    std::string time, what;
};
std::vector<Event> events(const std::string& out)
{
    std::vector<Event> all;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("Sequence Number: ", 0) == 0)
            all.push_back({std::stol(line.substr(17)), "", ""});
        else if (line.rfind("Time: ", 0) == 0 && !all.empty())
            all.back().time = line.substr(6);
        else if (line.rfind("Event Description: ", 0) == 0 && !all.empty())
            all.back().what = line.substr(19);
    }
    return all;
}

// The progress column of the drives a patrol read is reading ("252:15 15 1 In Progress").
std::string reading(const std::string& out)
{
    std::string drives;
    const std::regex r(R"(^(\d+:\d+) +\d+ +(\d+) +In Progress)");
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (std::smatch m; std::regex_search(line, m, r))
            drives += (drives.empty() ? "" : " ") + m[1].str() + "@" + m[2].str();
    return drives;
}

const Args kShowPr{"/c0", "show", "pr"};
const Args kShowCc{"/c0", "show", "cc"};
const Args kPrDrives{"/c0/e252/sall", "show", "patrolread"};

}  // namespace

// A listing at one time is the start of every later one: an event keeps its number, and
// the numbers follow the times, whichever runs looked between.
TEST(OwnWorkE2e, AnEventKeepsItsNumberWhoeverLooked)
{
    Host h(defaultHost());
    ASSERT_EQ(h.after(0, {"/c0/e252/s13", "set", "offline"}).status, 0);
    ASSERT_EQ(h.after(1, {"/c0/e252/s13", "start", "rebuild"}).status, 0);
    ASSERT_EQ(h.after(60, {"/c0/e252/s2", "set", "offline"}).status, 0);
    ASSERT_EQ(h.after(61, {"/c0/e252/s2", "start", "rebuild"}).status, 0);
    const std::vector<Event> early = events(h.after(130, {"/c0", "show", "events"}).out);
    const std::vector<Event> late = events(h.after(200, {"/c0", "show", "events"}).out);
    ASSERT_FALSE(early.empty());
    ASSERT_GE(late.size(), early.size() + 3);  // drive 2 online, VDs 1 and 5 optimal
    for (size_t i = 0; i < early.size(); ++i) {
        EXPECT_EQ(late[i].seq, early[i].seq);
        EXPECT_EQ(late[i].what, early[i].what) << early[i].seq;
        EXPECT_EQ(late[i].time, early[i].time) << early[i].seq;
    }
    EXPECT_EQ(early.back().what, "State change on VD 03 from Dgrd to Optl");
    EXPECT_EQ(late[early.size()].what, "State change on PD 02 from Rbld to Onln");
    EXPECT_EQ(late[early.size()].time, "Wed Jul 15 10:23:31 2026");
    for (size_t i = 1; i < late.size(); ++i)
        EXPECT_EQ(late[i].seq, late[i - 1].seq + 1);
}

// Every cycle a schedule ran is counted once, for good: weekly reads over eight weeks
// count a patrol read a week, the four-weekly check one a cycle.
TEST(OwnWorkE2e, CountsOnlyGrow)
{
    Host h(defaultHost());
    int cycles = 0;
    for (int week = 0; week <= 8; ++week) {
        const unsigned long long t = kT + 3 * kDay + week * kWeek;  // the first cycle ended on 2026/07/18
        const int pr = std::stoi(row(h.at(t, kShowPr).out, "Iterations completed"));
        EXPECT_EQ(pr, week + 1) << "week " << week;
        // While the next cycle runs, from 03:00:00 a week after the one before, the count stands.
        const RunResult running = h.at(t + kWeek - (7 * 3600 + 20 * 60 + 30) * 1000ull + 90'000, kShowPr);
        EXPECT_EQ(row(running.out, "Current State").rfind("Active", 0), 0u) << "week " << week;
        EXPECT_EQ(std::stoi(row(running.out, "Iterations completed")), pr) << "week " << week;
        const int cc = std::stoi(row(h.at(t, kShowCc).out, "Number of iterations"));
        EXPECT_GE(cc, cycles) << "week " << week;
        cycles = cc;
    }
    EXPECT_EQ(cycles, 2);  // 2026/07/25 and 2026/08/22
}

// The reference the program reads in a run is the one the firmware checks: a request
// taken after an initialisation ended on its own, every request that carries it.
TEST(OwnWorkE2e, ARequestIsTakenAfterAnOperationEndedOnItsOwn)
{
    Host h(defaultHost());
    ASSERT_EQ(h.after(1, {"/c0", "add", "vd", "r1", "drives=252:8,9"}).status, 0);
    for (const Args& request : {Args{"/c0", "start", "patrolread"}, Args{"/c0", "suspend", "patrolread"},
                                Args{"/c0", "stop", "patrolread"}}) {
        const RunResult r = h.after(200, request);
        EXPECT_EQ(r.status, 0) << request[1] << "\n" << r.out;
    }
    const RunResult cleared = h.after(201, {"/c0", "delete", "config", "force"});
    EXPECT_EQ(cleared.status, 0) << cleared.out;
}

// A drive that leaves a batch frees its place: the next drive starts from 0 % and is
// counted once it has been read whole.
TEST(OwnWorkE2e, ADriveThatLeavesABatchFreesItsPlace)
{
    Host h(defaultHost());
    ASSERT_EQ(h.after(0, {"/c0", "start", "patrolread"}).status, 0);
    EXPECT_EQ(reading(h.after(30, kPrDrives).out), "252:2@49 252:4@49 252:13@49 252:14@49");
    ASSERT_EQ(h.after(31, {"/c0/e252/s2", "set", "failed"}).status, 0);
    EXPECT_EQ(reading(h.after(32, kPrDrives).out), "252:4@53 252:13@53 252:14@53 252:15@1");
    EXPECT_EQ(row(h.after(61, kShowPr).out, "PR Cycle completed PDs since the last clear"), "4,13,14");
    EXPECT_EQ(row(h.after(92, kShowPr).out, "PR Cycle completed PDs since the last clear"), "4,13,14,15");
}

// A drive the controller no longer reaches is not read and leaves the cycle uncounted; a
// cycle left with nothing to read ends with none read.
TEST(OwnWorkE2e, ADriveNotReachedIsNotRead)
{
    Host h(defaultHost());
    ASSERT_EQ(h.after(0, {"/c0", "start", "patrolread"}).status, 0);
    ASSERT_EQ(h.after(30, {"/c0/p0-3", "set", "state=off", "phytype=sas"}).status, 0);
    EXPECT_EQ(reading(h.after(31, kPrDrives).out), "");
    const RunResult pr = h.after(300, kShowPr);
    EXPECT_EQ(row(pr.out, "Current State"), "Ready");
    EXPECT_EQ(row(pr.out, "PR Cycle completed PDs since the last clear"), "None");
    EXPECT_EQ(row(pr.out, "PR Cycle completed PDs before the last clear"), "None");
}

// The drives of excluded virtual drives are not read.
TEST(OwnWorkE2e, AnExcludedVirtualDrivesDrivesAreNotRead)
{
    Host h(defaultHost());
    ASSERT_EQ(h.after(0, {"/c0", "set", "pr", "excludevd=0,3"}).status, 0);
    ASSERT_EQ(h.after(1, {"/c0", "start", "patrolread"}).status, 0);
    const RunResult pr = h.after(400, kShowPr);
    EXPECT_EQ(row(pr.out, "Iterations completed"), "1");
    EXPECT_EQ(row(pr.out, "PR Cycle completed PDs since the last clear"), "2,4,19");
    EXPECT_EQ(row(pr.out, "Excluded VDs"), "0,3");
}

// The drives a cycle read stay read since the last clear until the clear, a week after
// the first cycle began; the check's clear every 16 weeks leaves its lists at a cycle.
TEST(OwnWorkE2e, TheListsFollowTheClearFrequency)
{
    Host h(defaultHost());
    const std::string all = "2,4,13,14,15,16,17,18,19";
    ASSERT_EQ(h.after(0, {"/c0", "start", "patrolread"}).status, 0);
    RunResult pr = h.after(600, kShowPr);
    EXPECT_EQ(row(pr.out, "PR Cycle completed PDs since the last clear"), all);
    EXPECT_EQ(row(pr.out, "PR Cycle completed PDs before the last clear"), "None");
    pr = h.at(kT + kWeek + 1000, kShowPr);
    EXPECT_EQ(row(pr.out, "PR Cycle completed PDs before the last clear"), all);
    const RunResult cc = h.at(1784948400000ull + 3600 * 1000, kShowCc);  // after the check of 2026/07/25
    EXPECT_EQ(row(cc.out, "CC Scheduled Cycle completed VDs since the last clear"), "0,1,3,5");
    EXPECT_EQ(row(cc.out, "CC Scheduled Cycle completed VDs before the last clear"), "None");
}

// A patrol read a description gives under way runs on and ends as a requested one does;
// then a new one is taken.
TEST(OwnWorkE2e, ADescribedPatrolReadRunsOnAndEnds)
{
    Host h(sampleHost("drive-progress"));
    EXPECT_EQ(row(h.after(0, kShowPr).out, "Current State"), "Active 1");
    const RunResult over = h.after(9000, kShowPr);
    EXPECT_EQ(row(over.out, "Current State"), "Ready");
    EXPECT_EQ(row(over.out, "Iterations completed"), "2");
    const RunResult start = h.after(9000, {"/c0", "start", "patrolread"});
    EXPECT_EQ(start.status, 0) << start.out;
}
