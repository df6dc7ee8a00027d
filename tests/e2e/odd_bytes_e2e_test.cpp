// Bytes of the command line that no rule expects: a name that is not UTF-8 ends in a
// well-formed document and leaves the state readable; a character that starts no token
// never reaches the output, so the J document stays JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

struct NameCase {
    const char* name;
    const char* host;
    std::string object;  // the object whose name is set
    int exitStatus;      // of the refused change
    const char* why;     // the refusal's message
};

void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.name;
}

class NonUtf8NameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(NonUtf8NameTest, RefusedWithADocumentAndTheStateStaysReadable)
{
    const NameCase& c = GetParam();
    ScratchFolder dir;
    const std::string host = sampleHost(c.host);
    RunResult set = runOnHost(dir, host, {c.object, "set", "name=ab\xe9", "J"});
    EXPECT_EQ(set.status, c.exitStatus);
    EXPECT_EQ(set.out.rfind(envelopeOpening(), 0), 0u) << set.out;
    nlohmann::json doc = nlohmann::json::parse(documentText(set.out));
    const nlohmann::json& status = doc.at("Controllers").at(0).at("Command Status");
    EXPECT_EQ(status.at("Status"), "Failure");
    EXPECT_EQ(status.at("Detailed Status").at(0).at("Status"), "Failed");
    EXPECT_EQ(status.at("Detailed Status").at(0).at("ErrMsg"), c.why);
    // The change was refused; a later change and a later run still work on a state that
    // is still JSON.
    RunResult rename = runOnHost(dir, host, {c.object, "set", "name=plain", "J"});
    EXPECT_EQ(rename.status, 0) << rename.out;
    EXPECT_TRUE(nlohmann::json::accept(dir.read("host.state")));
    RunResult show = runOnHost(dir, host, {"/c0", "show", "J"});
    EXPECT_EQ(show.status, 0) << show.out;
}

INSTANTIATE_TEST_SUITE_P(Names, NonUtf8NameTest,
                         ::testing::Values(NameCase{"Controller", "default", "/c0", 1,
                                                    "Invalid characters present in the name."},
                                           NameCase{"Function", "multi-function", "/c0/pf1", 255,
                                                    "Invalid characters present in the Controller function "
                                                    "name."}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StrayCase {
    const char* name;
    std::vector<std::string> args;   // with the stray character
    std::vector<std::string> plain;  // the same line without what is dropped
    bool document;                   // the run ends in a J document (not a syntax error)
    bool beforeJ = true;             // also run with J after it ("- J" is one word)
};

void PrintTo(const StrayCase& c, std::ostream* os)
{
    *os << c.name;
}

class StrayCharacterTest : public ::testing::TestWithParam<StrayCase> {};

// The output is the one of the line without the character: a J document stays JSON,
// and a character that is the line's last word is dropped as well.
TEST_P(StrayCharacterTest, DroppedFromTheOutput)
{
    const StrayCase& c = GetParam();
    for (bool json : {true, false}) {
        if (json && !c.beforeJ) {
            continue;
        }
        ScratchFolder dir, plainDir;
        // Without J the line ends as written: no "nolog" after the character.
        auto run = [json](const ScratchFolder& in, std::vector<std::string> args) {
            if (json) {
                args.push_back("J");
                return runOnHost(in, "", args);
            }
            RunResult r = runProgram(in, args);
            r.out = withoutOs(r.out);
            return r;
        };
        RunResult r = run(dir, c.args);
        RunResult expected = run(plainDir, c.plain);
        EXPECT_EQ(r.status, expected.status) << json;
        EXPECT_EQ(withSystemTime(r.out), withSystemTime(expected.out)) << json;
        if (c.document) {
            EXPECT_TRUE(json ? nlohmann::json::accept(documentText(r.out))
                             : r.out.find("Controller = 0\n") != std::string::npos)
                << r.out;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lexer, StrayCharacterTest,
    ::testing::Values(StrayCase{"VerticalBar", {"/c0/v|10", "stop", "init"}, {"/c0/v10", "stop", "init"}, true},
                      // A dash that no rule extends is dropped with the control byte after it.
                      StrayCase{"ControlByte", {"/c0/v1-\x01", "show"}, {"/c0/v1", "show"}, true},
                      StrayCase{"ByteAbove127", {"/c0", "show", "\xff"}, {"/c0", "show"}, true},
                      StrayCase{"LoneDash", {"/c0", "show", "---"}, {"/c0", "show", "--"}, false},
                      StrayCase{"ByteAbove127AfterTheWords", {"/c0", "show", "\xff", "\xfe"}, {"/c0", "show"}, true},
                      StrayCase{"VerticalBarLast", {"/c0", "show", "|"}, {"/c0", "show"}, true},
                      StrayCase{"ControlByteLast", {"/c0", "show", "\x02"}, {"/c0", "show"}, true},
                      StrayCase{"LoneDashLast", {"/c0", "show", "-"}, {"/c0", "show"}, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
