// What a change answers about the steps it took and why it refused, end to end: a drive
// secured before a second step whose state could not be written whole, the order the
// events of one request are logged in, a learn asked for while one runs, a copy stopped
// through its target, and automatic learn taken up again; text and JSON, with a later
// run that reads the state back.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"
#include "e2e/StateWriteCut.h"

namespace {

constexpr const char* kSuite = "step_answers";

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers(kSuite, {
                                                {"LearnWhileLearning", "ctrl_settings/EPackLearnThen"},
                                                {"StopCopyThroughTarget", "drive_ops/StopReplaceDrive"},
                                                {"StopCopyThroughTargetJThen", "StopCopyThroughTargetThen"},
                                                {"SecuredNotJbodJThen", "SecuredNotJbodThen"},
                                                {"SecuredNoVdThen", "SecuredNotJbodThen"},
                                                {"SecuredNoVdJThen", "SecuredNotJbodThen"},
                                            });
constexpr unsigned long long kT = 1784110830000ull;

std::string at(unsigned long long seconds)
{
    return "ZYLCLI2_SIM_NOW=" + std::to_string(kT + seconds * 1000);
}

std::string keyLine(const std::string& out, const std::string& key)
{
    const size_t from = out.find("\n" + key + " = ");
    return from == std::string::npos ? std::string() : out.substr(from + 1, out.find('\n', from + 1) - from - 1);
}

void expectRun(const std::string& name, const std::vector<std::string>& args, const RunResult& r, int status)
{
    EXPECT_EQ(r.status, status) << name;
    expectWholeOutput(kSuite, name.c_str(), args, r.out);
}

std::vector<std::string> withJ(std::vector<std::string> args, bool json)
{
    if (json)
        args.push_back("J");
    return args;
}

// The drive is secured, then the step after it cannot be kept: the answer names the
// secured drive and the step that failed, and the drive stays secured, unconfigured.
TEST(StepAnswersE2e, ASecuredDriveWhoseNextStepIsNotKeptSaysWhichStepFailed)
{
    const std::string host = sampleHost("default");
    const struct {
        const char* name;
        std::vector<std::string> args;
    } cases[] = {
        {"SecuredNotJbod", {"/c0/e252/s8", "set", "jbod", "security=on"}},
        {"SecuredNoVd", {"/c0", "add", "vd", "r0", "drives=252:8", "secure", "cryptoerase"}},
    };
    for (const auto& c : cases) {
        for (const bool json : {false, true}) {
            const std::string name = std::string(c.name) + (json ? "J" : "");
            SCOPED_TRACE(name);
            ScratchFolder dir;
            ASSERT_EQ(runOnHost(dir, host, {"/c0", "set", "security", "securitykey=Key#Alpha9"}).status, 0);
            const std::vector<std::string> args = withJ(c.args, json);
            expectRun(name, args, runWithStateCut(dir, host, args), 7);
            const RunResult all = runOnHost(dir, host, {"/c0/e252/s8", "show", "all"});
            EXPECT_EQ(keyLine(all.out, "Secured"), "Secured = Yes");
            const std::vector<std::string> show = {"/c0/e252/s8", "show"};
            expectRun(name + "Then", show, runOnHost(dir, host, show), 0);
        }
    }
}

// The events of a listing from number `first` on: number, time and description (the
// listing is the same text in either form).
std::vector<std::string> eventsFrom(const std::string& out, int first)
{
    const std::regex seq(R"(Sequence Number: (\d+))"), time(R"(Time: ([^\n]*))"),
        text(R"(Event Description: ([^\n]*))");
    std::vector<std::string> events;
    for (std::sregex_iterator s(out.begin(), out.end(), seq), end; s != end; ++s) {
        if (std::stoi((*s)[1]) < first)
            continue;
        const std::string rest = out.substr(static_cast<size_t>(s->position()));
        std::smatch t, d;
        if (std::regex_search(rest, t, time) && std::regex_search(rest, d, text))
            events.push_back((*s)[1].str() + " " + t[1].str() + " " + d[1].str());
    }
    return events;
}

// A drive set offline or failed under a rebuild of its array: the drive the request
// changed is logged first, the rebuild it ended after it, at the same time.
TEST(StepAnswersE2e, TheChangeARequestMadeIsLoggedBeforeWhatFollowsFromIt)
{
    const std::string host = sampleHost("default");
    for (const auto& [word, to] : {std::pair{"offline", "Offln"}, std::pair{"failed", "Failed"}}) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE(std::string(word) + (json ? " J" : ""));
            ScratchFolder dir;
            ASSERT_EQ(runOnHost(dir, host, {"/c0/e252/s3", "set", "offline"}, {at(0)}).status, 0);
            ASSERT_EQ(runOnHost(dir, host, {"/c0/e252/s3", "start", "rebuild"}, {at(1)}).status, 0);
            ASSERT_EQ(runOnHost(dir, host, {"/c0/e252/s4", "set", word}, {at(30)}).status, 0);
            const RunResult r = runOnHost(dir, host, withJ({"/c0", "show", "events"}, json), {at(100)});
            ASSERT_EQ(r.status, 0);
            const std::string when = "Wed Jul 15 10:21:00 2026";
            const std::vector<std::string> expected = {
                "42 " + when + " State change on PD 04 from Onln to " + to,
                "43 " + when + " State change on PD 13 from Rbld to Offln",
                "44 " + when + " State change on VD 01 from Dgrd to OfLn",
                "45 " + when + " State change on VD 05 from Dgrd to OfLn",
                "46 " + when + " Rebuild failed on PD 13: its array has lost its data",
            };
            EXPECT_EQ(eventsFrom(r.out, 42), expected);
        }
    }
}

// A learn asked for while one runs is refused because of it; the one under way runs on.
TEST(StepAnswersE2e, ALearnAskedForWhileOneRunsSaysSo)
{
    const std::string host = sampleHost("battery-controller");
    for (const bool json : {false, true}) {
        const std::string name = std::string("LearnWhileLearning") + (json ? "J" : "");
        SCOPED_TRACE(name);
        ScratchFolder dir;
        ASSERT_EQ(runOnHost(dir, host, {"/c0/ep", "start", "learn"}, {at(0)}).status, 0);
        const std::vector<std::string> args = withJ({"/c0/ep", "start", "learn"}, json);
        expectRun(name, args, runOnHost(dir, host, args, {at(60)}), 1);
        const RunResult show = runOnHost(dir, host, {"/c0/ep", "show", "all"}, {at(61)});
        EXPECT_NE(show.out.find("Learn Cycle Active"), std::string::npos) << show.out;
    }
}

// Automatic learn disabled and taken up again promises the next learn a period on, and
// that learn runs when its time comes.
TEST(StepAnswersE2e, AutomaticLearnTakenUpAgainSchedulesTheNextLearn)
{
    const std::string host = sampleHost("battery-controller");
    for (const bool json : {false, true}) {
        const std::string name = std::string("AutoLearnAgain") + (json ? "J" : "");
        SCOPED_TRACE(name);
        ScratchFolder dir;
        ASSERT_EQ(runOnHost(dir, host, {"/c0/ep", "set", "autolearnmode=1"}).status, 0);
        const std::vector<std::string> args = withJ({"/c0/ep", "set", "autolearnmode=0"}, json);
        expectRun(name, args, runOnHost(dir, host, args), 0);
        const RunResult all = runOnHost(dir, host, {"/c0/ep", "show", "all"});
        EXPECT_EQ(keyLine(all.out, "Auto Learn Mode"), "Auto Learn Mode = Auto");
        // 28 days after the change (2026/07/15 10:20:30.500 UTC).
        EXPECT_EQ(keyLine(all.out, "Next Learn Time(LocalTime yyyy/mm/dd hh:mm:sec)"),
                  "Next Learn Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/08/12 10:20:30");
        const std::string due = "ZYLCLI2_SIM_NOW=" + std::to_string(0x19ff57ce3a4ull + 1000);
        const RunResult later = runOnHost(dir, host, {"/c0/ep", "show", "all"}, {due});
        EXPECT_NE(later.out.find("Learn Cycle Active"), std::string::npos) << later.out;
    }
}

// The copy a drive is replaced with stops through its target as through its source: the
// target is free again, the source stays online.
TEST(StepAnswersE2e, ACopyStopsThroughItsTarget)
{
    const std::string host = sampleHost("drive-progress");
    for (const bool json : {false, true}) {
        const std::string name = std::string("StopCopyThroughTarget") + (json ? "J" : "");
        SCOPED_TRACE(name);
        ScratchFolder dir;
        const std::vector<std::string> args = withJ({"/c0/e252/s17", "stop", "replacedrive"}, json);
        expectRun(name, args, runOnHost(dir, host, args), 0);
        const std::vector<std::string> show = {"/c0/e252/s1,17", "show"};
        expectRun(name + "Then", show, runOnHost(dir, host, show), 0);
    }
}

}  // namespace

// The row of a drive (by its EID:Slt) anywhere in a document; null when there is none.
static nlohmann::json rowOf(const nlohmann::json& j, const std::string& slot)
{
    if (j.is_object() && j.value("EID:Slt", nlohmann::json()) == slot)
        return j;
    if (j.is_structured())
        for (const nlohmann::json& k : j) {
            nlohmann::json found = rowOf(k, slot);
            if (!found.is_null())
                return found;
        }
    return nullptr;
}

// A rebuild into an array that has lost its data fails at once however the controller
// came to it: read as a description gives it, and with a change made first, the views
// and the log are the same, its progress never shown and its failure logged once.
TEST(StepAnswersE2e, ARebuildIntoALostArrayFailsWhicheverWayItCameTo)
{
    nlohmann::ordered_json h = nlohmann::ordered_json::parse(sampleHost("battery-controller"));
    nlohmann::ordered_json& c = h["instances"][0]["controller"];
    c.erase("energyPack");
    for (auto& d : c["drives"]) {
        if (d["id"] == 4) {
            d["state"] = "Offln";
        } else if (d["id"] == 1) {
            d["state"] = "Rbld";
            d["activity"] = nlohmann::ordered_json::parse(
                R"({"operation": {"kind": "Rebuild", "fixed": {"status": 3, "progress": 30000, "elapsedSecs": 100}}})");
        }
    }
    const std::string host = h.dump(2);
    const std::vector<std::vector<std::string>> views = {{"/c0/v0", "show"},
                                                         {"/c0/eall/sall", "show", "rebuild"},
                                                         {"/c0/e250/s1", "show"},
                                                         {"/c0", "show", "events"},
                                                         {"/c0/eall/sall", "show", "rebuild", "J"}};
    std::vector<std::string> seen[2];
    for (const bool change : {false, true}) {
        SCOPED_TRACE(change ? "after a change" : "no change");
        ScratchFolder dir;
        if (change) {
            ASSERT_EQ(runOnHost(dir, host, {"/c0/v0", "set", "name=xx"}, {at(0)}).status, 0);
        }
        for (const unsigned long long t : {1ull, 61ull, 3600ull}) {
            std::vector<std::string> outs;
            for (const auto& view : views) {
                const RunResult r = runOnHost(dir, host, view, {at(t)});
                EXPECT_EQ(r.status, 0) << view.front();
                outs.push_back(r.out);
            }
            EXPECT_NE(outs[0].find("\n0/0   RAID1 OfLn  RW "), std::string::npos) << outs[0];
            EXPECT_NE(outs[1].find("\n250:1     1 -         Not in progress -                   \n"), std::string::npos)
                << outs[1];
            EXPECT_NE(outs[2].find("\n250:1     1 Conf  Offline "), std::string::npos) << outs[2];
            const std::string& log = outs[3];
            size_t failed = 0;
            for (size_t at = log.find("Code: 108\n"); at != std::string::npos; at = log.find("Code: 108\n", at + 1))
                ++failed;
            EXPECT_EQ(failed, 1u) << log;
            EXPECT_NE(log.find("Rebuild failed on PD 01: its array has lost its data"), std::string::npos) << log;
            // The rename is the change's own; what else the two logs hold is the same.
            std::string texts;
            for (const std::string& e : eventsFrom(log, 0))
                if (e.find("name") == std::string::npos)
                    texts += e.substr(e.find(" 2026 ") + 6) + "\n";
            outs[3] = texts;
            const nlohmann::json doc = nlohmann::json::parse(documentText(outs[4]), nullptr, false);
            ASSERT_FALSE(doc.is_discarded()) << outs[4];
            const nlohmann::json row = rowOf(doc, "250:1");
            EXPECT_EQ(row.value("Progress%", nlohmann::json()), "-") << outs[4];
            EXPECT_EQ(row.value("Status", nlohmann::json()), "Not in progress") << outs[4];
            seen[change].push_back(outs[1] + outs[2] + outs[3] + outs[4]);
        }
    }
    EXPECT_EQ(seen[0], seen[1]);
}
