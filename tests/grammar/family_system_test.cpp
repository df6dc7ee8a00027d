// System commands (no controller), their help forms, and the controller-wide patrol
// read, non-volatile cache and diagnostic commands.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// This suite mixes lines with and without a controller, so no common entry can be supplied and the
// controller rows spell out TOKEN_OBJ_CONTROLLER themselves.
class SystemLines : public AcceptedLines {};

TEST_P(SystemLines, FillTheCommandInOrder)
{
    // The steps are written out here because npcli has to be checked as well, and it must be true
    // for each row, help and controller lines included. A fatal assertion inside checkAccepted
    // returns only from that function; ASSERT_NO_FATAL_FAILURE is what ends this test too, so
    // npcli is not judged on a result already found wrong.
    const AcceptedLine& c = GetParam();
    Outcome out = parseProgram(c.line);
    ASSERT_NO_FATAL_FAILURE(checkAccepted(out, c));
    EXPECT_TRUE(out.npcli) << c.line;
}

// Turns tag numbers into options that all share the key TOKEN_HELP_TAG, keeping their order and
// any repeats. For get rttdump help, {623, 773, 617} becomes three entries with the texts 623, 773
// and 617.
Options helpTags(std::initializer_list<int> numbers)
{
    Options out;
    // Option values are strings, so each number is stored as decimal text.
    for (int n : numbers)
        out.emplace_back(TOKEN_HELP_TAG, std::to_string(n));
    return out;
}

// A help line loses its verb: get, show and verify help all give this token and kHelp, and only
// the tags tell them apart. Plain forms include 617, detailed and verbose ones 616.
constexpr int kHelpToken = TOKEN_HELP_NPCLI;
constexpr int kHelp = TOKEN_CPID_HELP;
// Verify lines use this id as well as show lines, so the command token must be read with it.
constexpr int kSysShow = TOKEN_CPID_SYSTEM_SHOW;
constexpr int kSysGet = TOKEN_CPID_SYSTEM_GET;

// The fourth field is 0 here because no controller is named. A bare show repeats TOKEN_SHOW as a
// key, and so does show all, but the ctrlcount and file forms do not. A trailing J adds no option.
// Verify appends its own key last, after the file and the optional key file, and get otc likewise
// puts the folder before TOKEN_OTC.
INSTANTIATE_TEST_SUITE_P(
    System, SystemLines,
    ::testing::Values(
        AcceptedLine{"show", TOKEN_SHOW, kSysShow, 0, {{TOKEN_SHOW, ""}}},
        AcceptedLine{"show J", TOKEN_SHOW, kSysShow, 0, {{TOKEN_SHOW, ""}}},
        AcceptedLine{"show all", TOKEN_SHOW, kSysShow, 0, {{TOKEN_SHOW, ""}, {TOKEN_ALL, ""}}},
        AcceptedLine{"show ctrlcount", TOKEN_SHOW, kSysShow, 0, {{TOKEN_CTRL_CNT, ""}}},
        AcceptedLine{"show file=x.txt", TOKEN_SHOW, kSysShow, 0, {{TOKEN_FILEPATH, "x.txt"}}},
        AcceptedLine{"show file=/tmp/pkg.rom nolog",
                     TOKEN_SHOW,
                     kSysShow,
                     0,
                     {{TOKEN_FILEPATH, "/tmp/pkg.rom"}, {TOKEN_NOLOG, ""}}},
        AcceptedLine{"verify file=a.bin", TOKEN_VERIFY, kSysShow, 0, {{TOKEN_FILEPATH, "a.bin"}, {TOKEN_VERIFY, ""}}},
        AcceptedLine{"verify file=a.bin key=b",
                     TOKEN_VERIFY,
                     kSysShow,
                     0,
                     {{TOKEN_FILEPATH, "a.bin"}, {TOKEN_KEY, "b"}, {TOKEN_VERIFY, ""}}},
        AcceptedLine{"get rttdump", TOKEN_GET, kSysGet, 0, {{TOKEN_RTTDUMP, ""}}},
        AcceptedLine{"get otc", TOKEN_GET, kSysGet, 0, {{TOKEN_OTC, ""}}},
        AcceptedLine{"get otc folder=/tmp/x", TOKEN_GET, kSysGet, 0, {{TOKEN_FOLDER, "/tmp/x"}, {TOKEN_OTC, ""}}}));

// Fixed tags per form, not always in the order of the words.
INSTANTIATE_TEST_SUITE_P(
    HelpForms, SystemLines,
    ::testing::Values(AcceptedLine{"get rttdump help", kHelpToken, kHelp, 0, helpTags({623, 773, 617})},
                      AcceptedLine{"get rttdump detailed h", kHelpToken, kHelp, 0, helpTags({623, 616, 773})},
                      AcceptedLine{"get otc ?", kHelpToken, kHelp, 0, helpTags({623, 846, 617})},
                      AcceptedLine{"get otc verbose help", kHelpToken, kHelp, 0, helpTags({623, 616, 846})},
                      AcceptedLine{"show file help", kHelpToken, kHelp, 0, helpTags({559, 621, 617})},
                      AcceptedLine{"show file detailed help", kHelpToken, kHelp, 0, helpTags({621, 559, 616})},
                      AcceptedLine{"show all help", kHelpToken, kHelp, 0, helpTags({234, 621, 617})},
                      AcceptedLine{"show all verbose ?", kHelpToken, kHelp, 0, helpTags({234, 621, 616})},
                      AcceptedLine{"show ctrlcount help", kHelpToken, kHelp, 0, helpTags({525, 621, 617})},
                      AcceptedLine{"show ctrlcount detailed help", kHelpToken, kHelp, 0, helpTags({525, 621, 616})},
                      AcceptedLine{"verify help", kHelpToken, kHelp, 0, helpTags({844, 617})},
                      AcceptedLine{"verify detailed help", kHelpToken, kHelp, 0, helpTags({844, 616})},
                      AcceptedLine{"verify help page", kHelpToken, kHelp, 0, helpTags({844, 617})}));

// The fourth field stays 1 for /c1,3, so it does not count controllers; the list does, with
// entries 1 and 3. /call gives the single entry 577. For the cache forms the command token comes
// from the object, not the verb: start nvcacheerase gives TOKEN_FLASHERASE and set nvcacherekey
// gives TOKEN_FLASHREKEY, under one id. TOKEN_DIAG keeps the typed spelling, Diag included, and
// the duration follows it.
INSTANTIATE_TEST_SUITE_P(
    Controller, SystemLines,
    ::testing::Values(
        AcceptedLine{"/c0 start patrolread",
                     TOKEN_START,
                     TOKEN_CPID_CTRL_START,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        AcceptedLine{"/c0 start pr",
                     TOKEN_START,
                     TOKEN_CPID_CTRL_START,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        AcceptedLine{"/c0 stop patrolread",
                     TOKEN_STOP,
                     TOKEN_CPID_CTRL_STOP,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        AcceptedLine{
            "/c0 stop pr", TOKEN_STOP, TOKEN_CPID_CTRL_STOP, 1, {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        AcceptedLine{"/c0 suspend pr",
                     TOKEN_SUSPEND,
                     TOKEN_CPID_CTRL_SUSPEND,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_PATROLREAD, ""}}},
        AcceptedLine{"/c1,3 resume patrolread",
                     TOKEN_RESUME,
                     TOKEN_CPID_CTRL_RESUME,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "1"}, {TOKEN_OBJ_CONTROLLER, "3"}, {TOKEN_PATROLREAD, ""}}},
        AcceptedLine{"/c0 start nvcacheerase",
                     TOKEN_FLASHERASE,
                     TOKEN_CPID_CTRL_FLASHERASE,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_FLASHERASE, ""}}},
        AcceptedLine{"/c0 set nvcacherekey",
                     TOKEN_FLASHREKEY,
                     TOKEN_CPID_CTRL_FLASHERASE,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_FLASHREKEY, ""}}},
        AcceptedLine{"/c0 start diag",
                     TOKEN_START,
                     TOKEN_CPID_CTRL_START_DIAG,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_DIAG, "diag"}}},
        AcceptedLine{"/c0 start Diag duration=10",
                     TOKEN_START,
                     TOKEN_CPID_CTRL_START_DIAG,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "0"}, {TOKEN_DIAG, "Diag"}, {TOKEN_DURATION, "10"}}},
        AcceptedLine{"/call start pr J",
                     TOKEN_START,
                     TOKEN_CPID_CTRL_START,
                     1,
                     {{TOKEN_OBJ_CONTROLLER, "577"}, {TOKEN_PATROLREAD, ""}}}));

// Only the start of some messages is fixed: the expected words after the controller
// verb depend on every command that shares that verb.
class RefusedSystemLines : public RefusedLines {};

TEST_P(RefusedSystemLines, EndWithTheirMessage)
{
    expectRefused(GetParam());
}

// A final true asks for a match on the start of the message only; fields go by position, so those
// rows must also write out false and an empty list. Erase belongs to start and rekey to set, and
// each is refused under the other verb. Word order counts too: verify wants file= before key=, and
// detailed must precede help. /c600 is well formed but out of range, so it gets the object message
// and not a syntax error.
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
        RefusedLine{"/c0 start", "syntax error, unexpected $end", false, {}, true},
        RefusedLine{"/c0 start diag duration", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"/c0 start diag duration=x", "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_NUMBER"},
        RefusedLine{"/c0 set nvcacheerase", "syntax error, unexpected TOKEN_FLASHERASE", false, {}, true},
        RefusedLine{"/c0 start nvcacherekey", "syntax error, unexpected TOKEN_FLASHREKEY", false, {}, true},
        RefusedLine{"/c600 start pr", "Invalid object range or count "}));

}  // namespace
}  // namespace parsertest
