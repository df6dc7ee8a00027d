// What the simulated controller does on its own is one history: a long span worked out
// in one step, and the same span in many steps with reads between, gives the same views
// and the same event log, whoever looked before.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

using Args = std::vector<std::string>;

constexpr unsigned long long kT = kE2eHostMsValue;
constexpr unsigned long long kDayMs = 24ull * 3600 * 1000;

std::vector<std::string> at(unsigned long long ms)
{
    return {"ZYLCLI2_SIM_NOW=" + std::to_string(ms)};
}

// A change made at `ms` after the span's start.
struct Change {
    unsigned long long ms;
    Args args;
};

struct Span {
    const char* name;
    const char* host;             // the sample host (null: the span's name)
    std::vector<Change> changes;  // made alike on both states, before anything else
    unsigned long long lengthMs;  // after the start
    std::vector<Args> views;      // compared at the end, and read between the steps
};

const Args kEvents{"/c0", "show", "events"};

const Span kSpans[] = {
    // Two rebuilds that end a minute apart, the weekly patrol reads and the four-weekly
    // check over nine weeks.
    {"default",
     nullptr,
     {{0, {"/c0/e252/s13", "set", "offline"}},
      {1000, {"/c0/e252/s13", "start", "rebuild"}},
      {60'000, {"/c0/e252/s2", "set", "offline"}},
      {61'000, {"/c0/e252/s2", "start", "rebuild"}}},
     63 * kDayMs,
     {{"/c0", "show", "pr"},
      {"/c0", "show", "cc"},
      {"/c0/vall", "show"},
      {"/c0/e252/sall", "show"},
      {"/c0/e252/sall", "show", "patrolread"},
      {"/c0/vall", "show", "cc"},
      kEvents}},
    // The operations a description gives, from the state's first run on.
    {"drive-progress",
     nullptr,
     {},
     2 * kDayMs,
     {{"/c0", "show", "pr"},
      {"/c0/eall/sall", "show"},
      {"/c0/eall/sall", "show", "rebuild"},
      {"/c0/eall/sall", "show", "patrolread"},
      kEvents}},
    {"vd-ops",
     nullptr,
     {{60'000, {"/c0/v3", "resume", "cc"}}},
     2 * kDayMs,
     {{"/c0/vall", "show"}, {"/c0/vall", "show", "cc"}, {"/c0/vall", "show", "bgi"}, kEvents}},
    {"battery-controller",
     nullptr,
     {{1000, {"/c0/ep", "start", "learn"}}},
     90 * kDayMs,
     {{"/c0/ep", "show", "all"}, kEvents}},
    // Hourly patrol reads, one drive at a time, and an hourly check over nine weeks: their
    // alike cycles are counted whole between the lists' clears.
    {"default-hourly",
     "default",
     {{0, {"/c0", "set", "pr", "execfrequency", "hours=1"}},
      {1000, {"/c0", "set", "patrolread", "maxconcurrentpd=1"}},
      {2000, {"/c0", "set", "cc=on", "starttime=2026/07/15", "11", "execfrequency", "hours=1"}}},
     63 * kDayMs,
     {{"/c0", "show", "pr"}, {"/c0", "show", "cc"}, {"/c0/vall", "show"}, {"/c0/vall", "show", "cc"}, kEvents}},
};

// The events of a listing, each its whole text, in the order listed.
std::vector<std::string> eventsOf(const std::string& out)
{
    std::vector<std::string> events;
    const std::string head = "Sequence Number: ";
    for (size_t at = out.find(head); at != std::string::npos;) {
        const size_t next = out.find(head, at + head.size());
        const std::string block = out.substr(at, next == std::string::npos ? std::string::npos : next - at);
        events.push_back(block.substr(0, block.find("\n\n\n")));
        at = next;
    }
    return events;
}

class OneHistoryE2e : public ::testing::TestWithParam<Span> {};

}  // namespace

TEST_P(OneHistoryE2e, ManyStepsWithReadsBetweenGiveWhatOneStepGives)
{
    const Span& span = GetParam();
    const std::string host = sampleHost(span.host ? span.host : span.name);
    ScratchFolder once, stepped;
    // Both histories begin with a first look at the start: what a description gives runs
    // from the state's first run on.
    for (const ScratchFolder* dir : {&once, &stepped})
        ASSERT_EQ(runOnHost(*dir, host, span.views.front(), at(kT)).status, 0);
    for (const Change& c : span.changes)
        for (const ScratchFolder* dir : {&once, &stepped})
            ASSERT_EQ(runOnHost(*dir, host, c.args, at(kT + c.ms)).status, 0) << c.args.front();
    const unsigned long long from = kT + (span.changes.empty() ? 0 : span.changes.back().ms);
    const unsigned long long end = kT + span.lengthMs;
    // Reads at times drawn anew for each span, the same every run; each reads a view.
    std::mt19937_64 draw(std::hash<std::string>{}(span.name));
    std::vector<unsigned long long> times;
    for (int k = 0; k < 24; ++k)
        times.push_back(from + draw() % (end - from));
    // Some close together, where one act follows another within seconds, and some in the
    // first minutes, while what the changes started ends.
    for (int k = 0; k < 6; ++k)
        times.push_back(times[k] + draw() % 200'000);
    for (unsigned long long k = 1; k <= 8; ++k)
        times.push_back(from + k * 25'000 + draw() % 5'000);
    std::sort(times.begin(), times.end());
    // Each step reads a view and the log: the log a read lists is the start of every later
    // one, no event renumbered, moved or lost.
    std::vector<std::vector<std::string>> logs;
    for (unsigned long long t : times) {
        const Args& view = span.views[draw() % span.views.size()];
        ASSERT_EQ(runOnHost(stepped, host, view, at(std::min(t, end))).status, 0) << view.front();
        logs.push_back(eventsOf(runOnHost(stepped, host, kEvents, at(std::min(t, end))).out));
    }
    for (const Args& view : span.views) {
        const RunResult a = runOnHost(once, host, view, at(end));
        const RunResult b = runOnHost(stepped, host, view, at(end));
        EXPECT_EQ(a.status, b.status) << view.front() << " " << view[1];
        EXPECT_EQ(a.out, b.out) << view.front() << " " << view[1];
    }
    logs.push_back(eventsOf(runOnHost(stepped, host, kEvents, at(end + 30 * kDayMs)).out));
    for (size_t k = 0; k + 1 < logs.size(); ++k) {
        ASSERT_LE(logs[k].size(), logs.back().size()) << "read " << k;
        for (size_t i = 0; i < logs[k].size(); ++i)
            ASSERT_EQ(logs[k][i], logs.back()[i]) << "read " << k << ", event " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Hosts, OneHistoryE2e, ::testing::ValuesIn(kSpans), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});
