// Line structure, output options, the version command, the shared option rules and
// every message a parse can end with.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

struct MessageCase {
    const char* line;
    const char* message;
    bool program;  // the program's grammar rather than the probe grammar
};

class Messages : public ParserTest, public ::testing::WithParamInterface<MessageCase> {};

TEST_P(Messages, AreComposedExactly)
{
    const MessageCase& c = GetParam();
    Outcome out = c.program ? parseProgram(c.line) : parseLine(c.line);
    EXPECT_FALSE(out.accepted) << c.line;
    EXPECT_EQ(out.error, c.message) << c.line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, Messages,
    ::testing::Values(
        // (typed without a blank, "page=5" is one first word and so TOKEN_UNKNOWN)
        MessageCase{"page =5", "syntax error, unexpected TOKEN_EQUAL, expecting $end", true},
        MessageCase{"page nolog", "syntax error, unexpected TOKEN_NOLOG, expecting $end", true},
        // a word that is no reserve word, after a complete command
        MessageCase{"/c0/e252/s3 show blorp", "syntax error, unexpected TOKEN_UNKNOWN, expecting $end", false},
        // cut short: end of input is unexpected; expected names in increasing number
        MessageCase{"/c0/e252/", "syntax error, unexpected $end, expecting TOKEN_OBJ_SLOT or TOKEN_SALL", false},
        MessageCase{"/c0/e252/s", "syntax error, unexpected $end, expecting TOKEN_NUMBER or TOKEN_RANGE_OF_NUMBERS",
                    false},
        // default reductions: the error shows where only TOKEN_SHOW can follow
        MessageCase{"/c0", "syntax error, unexpected $end, expecting TOKEN_SHOW", false},
        // four expected names are listed ...
        MessageCase{"/",
                    "syntax error, unexpected $end, expecting TOKEN_OBJ_CONTROLLER or TOKEN_CALL "
                    "or TOKEN_OBJ_SAS or TOKEN_SASALL",
                    false},
        // ... five or more are not
        MessageCase{"/c0/ show", "syntax error, unexpected TOKEN_SHOW", false},
        MessageCase{"download", "syntax error, unexpected $end", false},
        MessageCase{"/c0 show J page", "syntax error, unexpected TOKEN_PAGE, expecting $end", false},
        MessageCase{"/c0 show nolog nolog", "syntax error, unexpected TOKEN_NOLOG, expecting $end", false},
        MessageCase{"/c0 show logfile J", "syntax error, unexpected TOKEN_JSON, expecting $end", false},
        MessageCase{"/c-1 show",
                    "syntax error, unexpected TOKEN_NEGATIVE_NUMBER, expecting "
                    "TOKEN_NUMBER or TOKEN_RANGE_OF_NUMBERS",
                    false},
        MessageCase{"/c2147483647 show",
                    "syntax error, unexpected TOKEN_UNKNOWN, expecting "
                    "TOKEN_NUMBER or TOKEN_RANGE_OF_NUMBERS",
                    false}));

int g_lastResult = -1;
int recordingParse(void* scanner)
{
    return g_lastResult = probeparse(scanner);
}

// The stacks hold 2000 entries; each item of a right-recursive list keeps two.
TEST_F(ParserTest, DeepListRunsOutOfStackWithResultTwo)
{
    auto controllers = [](int n) {
        std::string list = "/c0";
        for (int i = 1; i < n; ++i)
            list += ",0";
        return list + " show";
    };
    Outcome fits = parseLine(controllers(990), &recordingParse);
    EXPECT_TRUE(fits.accepted) << fits.error;
    EXPECT_EQ(g_lastResult, 0);
    Outcome deep = parseLine(controllers(1000), &recordingParse);
    EXPECT_FALSE(deep.accepted);
    EXPECT_EQ(deep.error, "memory exhausted");
    EXPECT_EQ(g_lastResult, 2);
    Outcome bad = parseLine("/c0 show show", &recordingParse);
    EXPECT_FALSE(bad.accepted);
    EXPECT_EQ(g_lastResult, 1);
    Outcome range = parseLine("/c600 show", &recordingParse);
    EXPECT_FALSE(range.accepted);
    EXPECT_EQ(g_lastResult, 1);  // a failed check ends the parse like a syntax error
}

// The stack holds 2000 entries, the 2000th included. A VD list of k items needs 2k + 4
// (start, init, controller path, slash, v, then an item and a comma per item but the
// last), a controller list 2k + 3 (no path before it).
TEST_F(ParserTest, ParseThatNeedsTheWholeStackFits)
{
    auto list = [](const std::string& path, int n) {
        std::string line = path + "0";
        for (int i = 1; i < n; ++i)
            line += ",0";
        return line + " show";
    };
    Outcome whole = parseLine(list("/c0/v", 998), &recordingParse);
    EXPECT_TRUE(whole.accepted) << whole.error;
    Outcome beyond = parseLine(list("/c0/v", 999), &recordingParse);
    EXPECT_EQ(beyond.error, "memory exhausted");
    Outcome oneBelow = parseLine(list("/c", 998), &recordingParse);
    EXPECT_TRUE(oneBelow.accepted) << oneBelow.error;
    Outcome oneBeyond = parseLine(list("/c", 999), &recordingParse);
    EXPECT_EQ(oneBeyond.error, "memory exhausted");
}

TEST_F(ParserTest, RejectedLineGivesNoTokenListAndOneMessage)
{
    CmdObject cmd;
    char line[] = " blorp ";
    char* error = nullptr;
    EXPECT_EQ(tokenizer(line, &cmd, &error), nullptr);
    ASSERT_NE(error, nullptr);
    EXPECT_STREQ(error, "syntax error, unexpected TOKEN_UNKNOWN, expecting $end");
    delete[] error;
    EXPECT_EQ(yyerror_string, nullptr);  // handed over, not kept
    releaseRunOptions();
}

TEST_F(ParserTest, AcceptedLineLeavesTheErrorTextAlone)
{
    CmdObject cmd;
    char line[] = " v ";
    char* error = nullptr;
    TokenList* tokens = tokenizer(line, &cmd, &error);
    ASSERT_NE(tokens, nullptr);
    EXPECT_EQ(error, nullptr);
    EXPECT_EQ(tokens->size(), 1u);
    destroyTokenList(tokens);
    releaseRunOptions();
}

struct LineCase {
    const char* line;
    int tokenId;
    int processorId;
    Options options;
    int printerType;
    unsigned pageSize;
};

class Lines : public ParserTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(Lines, SetTheCommandAndOutputSettings)
{
    const LineCase& c = GetParam();
    // An empty line reaches the parser as it is (a blank alone is an empty first word).
    Outcome out = parseLine(c.line, &npparse, /*raw=*/*c.line == '\0');
    ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
    EXPECT_EQ(out.tokenId, c.tokenId) << c.line;
    EXPECT_EQ(out.processorId, c.processorId) << c.line;
    EXPECT_EQ(out.options, c.options) << c.line;
    EXPECT_EQ(out.printerType, c.printerType) << c.line;
    EXPECT_EQ(out.pageSize, c.pageSize) << c.line;
    EXPECT_TRUE(out.npcli) << c.line;
}

constexpr int kNone = 0xFFFF;  // no command token
constexpr int kText = 2, kJson = 1;

INSTANTIATE_TEST_SUITE_P(
    Table, Lines,
    ::testing::Values(
        LineCase{"", kNone, 0, {}, kText, 0},
        LineCase{"page", TOKEN_HELP_NPCLI, TOKEN_CPID_HELP, {{TOKEN_HELP_HELP, "618"}}, kText, 0},
        LineCase{"logfile", kNone, 0, {{TOKEN_LOG_FILE, "ZylSAS2.log"}}, kText, 0},
        LineCase{
            "v logfile=run.txt", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {{TOKEN_LOG_FILE, "run.txt"}}, kText, 0},
        LineCase{"v", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {}, kText, 0},
        LineCase{"version", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {}, kText, 0},
        LineCase{"VERSION J", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {}, kJson, 0},
        LineCase{"v page", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {}, kText, 20},
        LineCase{"v page=5", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {}, kText, 5},
        LineCase{"v nolog J", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {{TOKEN_NOLOG, ""}}, kJson, 0},
        LineCase{"v J nolog", TOKEN_APPVERSION, TOKEN_CPID_APP_VERSION, {{TOKEN_NOLOG, ""}}, kJson, 0},
        LineCase{"v nolog logfile=a.log",
                 TOKEN_APPVERSION,
                 TOKEN_CPID_APP_VERSION,
                 {{TOKEN_NOLOG, ""}, {TOKEN_LOG_FILE, "a.log"}},
                 kText,
                 0}));

TEST_F(ParserTest, PageSizeOfAPathCommand)
{
    Outcome out = parseLine("/c0 show page=5");
    ASSERT_TRUE(out.accepted) << out.error;
    EXPECT_EQ(out.pageSize, 5u);
}

struct OptionRuleCase {
    const char* line;
    Options options;
    const char* error;  // nullptr: accepted
    bool quor;
};

class OptionRules : public ParserTest, public ::testing::WithParamInterface<OptionRuleCase> {};

TEST_P(OptionRules, AppendWhatTheirFamiliesRead)
{
    const OptionRuleCase& c = GetParam();
    isOEMQuor = c.quor;
    Outcome out = parseLine(c.line);
    if (c.error == nullptr) {
        ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
    } else {
        EXPECT_FALSE(out.accepted) << c.line;
        EXPECT_EQ(out.error, c.error) << c.line;
    }
    EXPECT_EQ(out.options, c.options) << c.line;
}

const char* const kOption = "Invalid command option ";

INSTANTIATE_TEST_SUITE_P(
    Table, OptionRules,
    ::testing::Values(OptionRuleCase{"add", {}, nullptr, false},
                      OptionRuleCase{"add Force", {{TOKEN_FORCE, ""}}, nullptr, false},
                      OptionRuleCase{"del Force", {{TOKEN_FORCE, "Force"}}, nullptr, false},
                      OptionRuleCase{"set NoAutoAssign", {{TOKEN_NOAUTOASSIGN, "NoAutoAssign"}}, nullptr, false},
                      OptionRuleCase{"get delay=30", {{TOKEN_DELAY, "30"}}, nullptr, false},
                      OptionRuleCase{"start cryptoerase", {{TOKEN_CRYPTOERASE, ""}}, nullptr, false},
                      OptionRuleCase{"stop name=a,,b,", {{TOKEN_NAME, "a"}, {TOKEN_NAME, "b"}}, nullptr, false},
                      OptionRuleCase{"resume file=/tmp/fw.rom", {{TOKEN_FILEPATH, "/tmp/fw.rom"}}, nullptr, false},
                      OptionRuleCase{"suspend cachebypass=x1", {{TOKEN_CACHEBYPASS, "x1"}}, nullptr, false},
                      OptionRuleCase{"delete On", {{TOKEN_STATE, "On"}}, nullptr, false},
                      OptionRuleCase{"compare disable", {{TOKEN_STATE, "disable"}}, nullptr, false},
                      OptionRuleCase{"compare enable", {{TOKEN_STATE, "enable"}}, nullptr, false},
                      OptionRuleCase{"download raid", {{TOKEN_PD_TYPE, "raid"}}, nullptr, false},
                      // the edition pair: jbod outside the Quor edition, nonraid inside it
                      OptionRuleCase{"download jbod", {{TOKEN_PD_TYPE, "jbod"}}, nullptr, false},
                      OptionRuleCase{"download nonraid", {}, kOption, false},
                      OptionRuleCase{"download nonraid", {{TOKEN_PD_TYPE, "nonraid"}}, nullptr, true},
                      OptionRuleCase{"download jbod", {}, kOption, true}));

}  // namespace
}  // namespace parsertest
