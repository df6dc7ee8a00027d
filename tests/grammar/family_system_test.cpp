// System commands (no controller), their help forms, and the controller-wide patrol
// read, non-volatile cache and diagnostic commands.
#include <string>

#include "TokenNumbers.h"
#include "parser_fixture.h"

namespace parsertest {
namespace {

struct SystemLine {
  const char* line;
  int tokenId;
  int processorId;
  int objType;
  Options options;  // the whole option list
};

class SystemLines : public ParserTest, public ::testing::WithParamInterface<SystemLine> {};

TEST_P(SystemLines, FillTheCommandInOrder) {
  const SystemLine& c = GetParam();
  Outcome out = parseProgram(c.line);
  ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
  EXPECT_EQ(out.tokenId, c.tokenId) << c.line;
  EXPECT_EQ(out.processorId, c.processorId) << c.line;
  EXPECT_EQ(out.objType, c.objType) << c.line;
  EXPECT_EQ(out.options, c.options) << c.line;
  EXPECT_TRUE(out.npcli) << c.line;
}

Options helpTags(std::initializer_list<int> numbers) {
  Options out;
  for (int n : numbers) out.emplace_back(TOKEN_HELP_TAG, std::to_string(n));
  return out;
}

constexpr int kHelpToken = TOKEN_HELP_NPCLI;
constexpr int kHelp = TOKEN_CPID_HELP;
constexpr int kSysShow = TOKEN_CPID_SYSTEM_SHOW;
constexpr int kSysGet = TOKEN_CPID_SYSTEM_GET;

INSTANTIATE_TEST_SUITE_P(
    System, SystemLines,
    ::testing::Values(
        SystemLine{"show", TOKEN_SHOW, kSysShow, 0, {{TOKEN_SHOW, ""}}},
        SystemLine{"show J", TOKEN_SHOW, kSysShow, 0, {{TOKEN_SHOW, ""}}},
        SystemLine{"show all", TOKEN_SHOW, kSysShow, 0, {{TOKEN_SHOW, ""}, {TOKEN_ALL, ""}}},
        SystemLine{"show ctrlcount", TOKEN_SHOW, kSysShow, 0, {{TOKEN_CTRL_CNT, ""}}},
        SystemLine{"show file=x.txt", TOKEN_SHOW, kSysShow, 0, {{TOKEN_FILEPATH, "x.txt"}}},
        SystemLine{"show file=/tmp/pkg.rom nolog", TOKEN_SHOW, kSysShow, 0,
                   {{TOKEN_FILEPATH, "/tmp/pkg.rom"}, {TOKEN_NOLOG, ""}}},
        SystemLine{"verify file=a.bin", TOKEN_VERIFY, kSysShow, 0,
                   {{TOKEN_FILEPATH, "a.bin"}, {TOKEN_VERIFY, ""}}},
        SystemLine{"verify file=a.bin key=b", TOKEN_VERIFY, kSysShow, 0,
                   {{TOKEN_FILEPATH, "a.bin"}, {TOKEN_KEY, "b"}, {TOKEN_VERIFY, ""}}},
        SystemLine{"get rttdump", TOKEN_GET, kSysGet, 0, {{TOKEN_RTTDUMP, ""}}},
        SystemLine{"get otc", TOKEN_GET, kSysGet, 0, {{TOKEN_OTC, ""}}},
        SystemLine{"get otc folder=/tmp/x", TOKEN_GET, kSysGet, 0,
                   {{TOKEN_FOLDER, "/tmp/x"}, {TOKEN_OTC, ""}}}));

// Fixed tags per form, not always in the order of the words.
INSTANTIATE_TEST_SUITE_P(
    HelpForms, SystemLines,
    ::testing::Values(
        SystemLine{"get rttdump help", kHelpToken, kHelp, 0, helpTags({623, 773, 617})},
        SystemLine{"get rttdump detailed h", kHelpToken, kHelp, 0, helpTags({623, 616, 773})},
        SystemLine{"get otc ?", kHelpToken, kHelp, 0, helpTags({623, 846, 617})},
        SystemLine{"get otc verbose help", kHelpToken, kHelp, 0, helpTags({623, 616, 846})},
        SystemLine{"show file help", kHelpToken, kHelp, 0, helpTags({559, 621, 617})},
        SystemLine{"show file detailed help", kHelpToken, kHelp, 0, helpTags({621, 559, 616})},
        SystemLine{"show all help", kHelpToken, kHelp, 0, helpTags({234, 621, 617})},
        SystemLine{"show all verbose ?", kHelpToken, kHelp, 0, helpTags({234, 621, 616})},
        SystemLine{"show ctrlcount help", kHelpToken, kHelp, 0, helpTags({525, 621, 617})},
        SystemLine{"show ctrlcount detailed help", kHelpToken, kHelp, 0,
                   helpTags({525, 621, 616})},
        SystemLine{"verify help", kHelpToken, kHelp, 0, helpTags({844, 617})},
        SystemLine{"verify detailed help", kHelpToken, kHelp, 0, helpTags({844, 616})},
        SystemLine{"verify help page", kHelpToken, kHelp, 0, helpTags({844, 617})}));

INSTANTIATE_TEST_SUITE_P(
    Controller, SystemLines,
    ::testing::Values(
        SystemLine{"/c0 start patrolread", TOKEN_START, TOKEN_CPID_CTRL_START, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        SystemLine{"/c0 start pr", TOKEN_START, TOKEN_CPID_CTRL_START, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        SystemLine{"/c0 stop patrolread", TOKEN_STOP, TOKEN_CPID_CTRL_STOP, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        SystemLine{"/c0 stop pr", TOKEN_STOP, TOKEN_CPID_CTRL_STOP, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        SystemLine{"/c0 suspend pr", TOKEN_SUSPEND, TOKEN_CPID_CTRL_SUSPEND, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        SystemLine{"/c1,3 resume patrolread", TOKEN_RESUME, TOKEN_CPID_CTRL_RESUME, 1,
                   {{TOKEN_OBJ_CONTROLLER, "1"}, {TOKEN_OBJ_CONTROLLER, "3"},
                    {TOKEN_PATROLREAD, ""}}},
        SystemLine{"/c0 start nvcacheerase", TOKEN_FLASHERASE, TOKEN_CPID_CTRL_FLASHERASE, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_FLASHERASE, ""}}},
        SystemLine{"/c0 set nvcacherekey", TOKEN_FLASHREKEY, TOKEN_CPID_CTRL_FLASHERASE, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_FLASHREKEY, ""}}},
        SystemLine{"/c0 start diag", TOKEN_START, TOKEN_CPID_CTRL_START_DIAG, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_DIAG, "diag"}}},
        SystemLine{"/c0 start Diag duration=10", TOKEN_START, TOKEN_CPID_CTRL_START_DIAG, 1,
                   {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_DIAG, "Diag"}, {TOKEN_DURATION, "10"}}},
        SystemLine{"/call start pr J", TOKEN_START, TOKEN_CPID_CTRL_START, 1,
                   {{TOKEN_OBJ_CONTROLLER, "577"}, {TOKEN_PATROLREAD, ""}}}));

struct RefusedLine {
  const char* line;
  const char* message;
  // Only the start of the message is fixed: the expected words after the controller
  // verb depend on every command that shares that verb.
  bool prefix = false;
};

class RefusedSystemLines : public ParserTest, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(RefusedSystemLines, EndWithTheirMessage) {
  const RefusedLine& c = GetParam();
  Outcome out = parseProgram(c.line);
  EXPECT_FALSE(out.accepted) << c.line;
  if (c.prefix) {
    EXPECT_EQ(out.error.substr(0, std::string(c.message).size()), c.message) << c.line;
  } else {
    EXPECT_EQ(out.error, c.message) << c.line;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedSystemLines,
    ::testing::Values(
        RefusedLine{"show all ctrlcount", "syntax error, unexpected TOKEN_CTRL_CNT, expecting $end"},
        RefusedLine{"show file", "syntax error, unexpected $end"},
        RefusedLine{"verify", "syntax error, unexpected $end"},
        RefusedLine{"verify key=b file=a.bin", "syntax error, unexpected TOKEN_KEY"},
        RefusedLine{"get", "syntax error, unexpected $end"},
        RefusedLine{"get otc folder", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"get rttdump folder=/tmp", "syntax error, unexpected TOKEN_FOLDER, expecting $end"},
        RefusedLine{"get rttdump help detailed", "syntax error, unexpected TOKEN_TAG_DETAILED, expecting $end"},
        RefusedLine{"/c0 start", "syntax error, unexpected $end", true},
        RefusedLine{"/c0 start diag duration", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"/c0 start diag duration=x", "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_NUMBER"},
        RefusedLine{"/c0 set nvcacheerase", "syntax error, unexpected TOKEN_FLASHERASE", true},
        RefusedLine{"/c0 start nvcacherekey", "syntax error, unexpected TOKEN_FLASHREKEY", true},
        RefusedLine{"/c600 start pr", "Invalid object range or count "}));

}  // namespace
}  // namespace parsertest
