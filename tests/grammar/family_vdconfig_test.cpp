// Virtual drive deletion and expansion, drive group show and expansion, free space
// and foreign configuration commands: what each form stores, in order, and the lines
// refused.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int C = TOKEN_OBJ_CONTROLLER, V = TOKEN_OBJ_VD, D = TOKEN_OBJ_DG, PD = TOKEN_OBJ_PD, E = TOKEN_OBJ_ENCLOSURE,
              F = TOKEN_OBJ_FOREIGN;

class VdConfigAccepted : public AcceptedLines {};

TEST_P(VdConfigAccepted, StoreTokenProcessorAndOptionsInOrder)
{
    expectAccepted(GetParam());
}

constexpr int DEL = TOKEN_DEL, DELVD = TOKEN_CPID_DEL_VD, ADD = TOKEN_ADD, EXP = TOKEN_CPID_VD_EXPANSION;

INSTANTIATE_TEST_SUITE_P(
    Deletion, VdConfigAccepted,
    ::testing::Values(
        // one command token for both words; the words' options carry them as typed
        AcceptedLine{"/c0/v1 delete discardcache force",
                     DEL,
                     DELVD,
                     1,
                     {{C, "0"}, {V, "1"}, {TOKEN_DISCARDCACHE, "discardcache"}, {TOKEN_FORCE, "force"}}},
        AcceptedLine{"/c0/v1 del", DEL, DELVD, 1, {{C, "0"}, {V, "1"}}},
        AcceptedLine{"/c0/v1-2 DEL Force", DEL, DELVD, 1, {{C, "0"}, {V, "1"}, {V, "2"}, {TOKEN_FORCE, "Force"}}},
        AcceptedLine{
            "/c0/v3 delete DiscardCache", DEL, DELVD, 1, {{C, "0"}, {V, "3"}, {TOKEN_DISCARDCACHE, "DiscardCache"}}},
        // vall is stored after the options, as typed
        AcceptedLine{"/c0/vall del", DEL, DELVD, 1, {{C, "0"}, {V, "vall"}}},
        AcceptedLine{"/c0/VALL delete discardcache force",
                     DEL,
                     DELVD,
                     1,
                     {{C, "0"}, {TOKEN_DISCARDCACHE, "discardcache"}, {TOKEN_FORCE, "force"}, {V, "VALL"}}},
        AcceptedLine{"/c0 delete config", TOKEN_DELETE, DELVD, 1, {{C, "0"}, {TOKEN_CONFIG, ""}}},
        AcceptedLine{"/c0 delete config force",
                     TOKEN_DELETE,
                     DELVD,
                     1,
                     {{C, "0"}, {TOKEN_FORCE, "force"}, {TOKEN_CONFIG, ""}}}));

INSTANTIATE_TEST_SUITE_P(
    Expansion, VdConfigAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/v0 expand", ADD, EXP, 1, {{C, "0"}, {V, "0"}, {TOKEN_EXPAND, "expand"}}},
        AcceptedLine{"/c0/v0 EXPAND expandvdandarray",
                     ADD,
                     EXP,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_EXPANDVDANDARRAY, "613"}, {TOKEN_EXPAND, "EXPAND"}}},
        // the array flag is typed after the percentage but stored before it
        AcceptedLine{"/c0/v0 expand percent=10 expandvdandarray",
                     ADD,
                     EXP,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_EXPANDVDANDARRAY, "613"}, {TOKEN_PERCENT, "10"}}},
        AcceptedLine{"/c0/v0,1 expand percent=25", ADD, EXP, 1, {{C, "0"}, {V, "0"}, {V, "1"}, {TOKEN_PERCENT, "25"}}},
        AcceptedLine{"/c0/vall expand percent=5 expandvdandarray",
                     ADD,
                     EXP,
                     1,
                     {{C, "0"}, {TOKEN_EXPANDVDANDARRAY, "613"}, {V, "vall"}, {TOKEN_PERCENT, "5"}}},
        AcceptedLine{"/c0/vall expand", ADD, EXP, 1, {{C, "0"}, {V, "vall"}, {TOKEN_EXPAND, "expand"}}},
        // one drive list: its pairs, then the drive count
        AcceptedLine{"/c0/v0 expand drives=252:1-2",
                     ADD,
                     EXP,
                     1,
                     {{C, "0"}, {V, "0"}, {PD, "1"}, {E, "252"}, {PD, "2"}, {E, "252"}, {TOKEN_DG, "2"}}},
        AcceptedLine{"/c0/vall expand drives=252:3,4",
                     ADD,
                     EXP,
                     1,
                     {{C, "0"}, {PD, "3"}, {E, "252"}, {PD, "4"}, {E, "252"}, {TOKEN_DG, "2"}, {V, "vall"}}},
        AcceptedLine{"/c0/d0 expand", TOKEN_EXPAND, TOKEN_CPID_EXPAND_DG, 1, {{C, "0"}, {D, "0"}}},
        AcceptedLine{"/c0/dall expand", TOKEN_EXPAND, TOKEN_CPID_EXPAND_DG, 1, {{C, "0"}, {D, "dall"}}}));

constexpr int SHOW = TOKEN_SHOW, FOREIGN = TOKEN_CPID_FOREIGN;

INSTANTIATE_TEST_SUITE_P(
    ShowAndForeign, VdConfigAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/d0,1 show", SHOW, TOKEN_CPID_SHOW_DG, 1, {{C, "0"}, {D, "0"}, {D, "1"}}},
        AcceptedLine{"/c0/d0 show all", SHOW, TOKEN_CPID_SHOW_DG, 1, {{C, "0"}, {D, "0"}, {TOKEN_ALL, "234"}}},
        AcceptedLine{"/c0/dall show all", SHOW, TOKEN_CPID_SHOW_DG, 1, {{C, "0"}, {TOKEN_ALL, "234"}, {D, "dall"}}},
        AcceptedLine{"/c0/dall show", SHOW, TOKEN_CPID_SHOW_DG, 1, {{C, "0"}, {D, "dall"}}},
        AcceptedLine{"/c0 show freespace", SHOW, TOKEN_CPID_SHOW_FREESPACE, 1, {{C, "0"}}},
        // foreign: the all-foreign key first, the verb's own keys last, as typed
        AcceptedLine{"/c0/fall show", SHOW, FOREIGN, 1, {{C, "0"}, {F, "577"}, {SHOW, "show"}}},
        AcceptedLine{"/c0/fall SHOW All", SHOW, FOREIGN, 1, {{C, "0"}, {F, "577"}, {SHOW, "SHOW"}, {TOKEN_ALL, "All"}}},
        AcceptedLine{"/c0/fall show securitykey=Abc123 keyid=k1",
                     SHOW,
                     FOREIGN,
                     1,
                     {{C, "0"}, {F, "577"}, {TOKEN_KEY, "Abc123"}, {TOKEN_KEYID, "k1"}, {SHOW, "show"}}},
        AcceptedLine{"/c0/fall show all file=keys.txt",
                     SHOW,
                     FOREIGN,
                     1,
                     {{C, "0"}, {F, "577"}, {TOKEN_FILEPATH, "keys.txt"}, {SHOW, "show"}, {TOKEN_ALL, "all"}}},
        AcceptedLine{"/c0/fall del", DEL, FOREIGN, 1, {{C, "0"}, {F, "577"}, {DEL, "del"}}},
        AcceptedLine{"/c0/fall delete securitykey=s3cr=t",
                     DEL,
                     FOREIGN,
                     1,
                     {{C, "0"}, {F, "577"}, {TOKEN_KEY, "s3cr=t"}, {DEL, "delete"}}},
        AcceptedLine{"/c0/fall import", TOKEN_IMPORT, FOREIGN, 1, {{C, "0"}, {F, "577"}, {TOKEN_IMPORT, "import"}}},
        AcceptedLine{"/c0/fall import preview securitykey=k keyid=i",
                     TOKEN_IMPORT,
                     FOREIGN,
                     1,
                     {{C, "0"},
                      {F, "577"},
                      {TOKEN_PREVIEW, "preview"},
                      {TOKEN_KEY, "k"},
                      {TOKEN_KEYID, "i"},
                      {TOKEN_IMPORT, "import"}}},
        AcceptedLine{"/c0/fall Import Preview",
                     TOKEN_IMPORT,
                     FOREIGN,
                     1,
                     {{C, "0"}, {F, "577"}, {TOKEN_PREVIEW, "Preview"}, {TOKEN_IMPORT, "Import"}}}));

class VdConfigRefused : public RefusedLines {};

TEST_P(VdConfigRefused, EndWithTheirMessage)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, VdConfigRefused,
    ::testing::Values(
        RefusedLine{"/c0/v1 delete force discardcache", "syntax error, unexpected TOKEN_DISCARDCACHE, expecting $end"},
        RefusedLine{"/c0/v1 delete discardcache discardcache",
                    "syntax error, unexpected TOKEN_DISCARDCACHE, expecting $end"},
        RefusedLine{"/c0 del config", "syntax error, unexpected TOKEN_DEL"},
        RefusedLine{"/c0/v0 expand drives=252:1 drives=252:2", "syntax error, unexpected TOKEN_DRIVES, expecting $end"},
        RefusedLine{"/c0/v0 expand percent", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"/c0/v0 expand percent=", "syntax error, unexpected $end, expecting TOKEN_NUMBER"},
        RefusedLine{"/c0/v0 expand expandvdandarray percent=10",
                    "syntax error, unexpected TOKEN_PERCENT, expecting $end"},
        RefusedLine{"/c0/d0 expand percent=10", "syntax error, unexpected TOKEN_PERCENT, expecting $end"},
        RefusedLine{"/c0 show freespace all", "syntax error, unexpected TOKEN_ALL, expecting $end"},
        // key options: a key id needs its key first; preview before the key options
        RefusedLine{"/c0/fall delete keyid=k1", "syntax error, unexpected TOKEN_KEYID, expecting $end"},
        RefusedLine{"/c0/fall show keyid=k1 securitykey=k", "syntax error, unexpected TOKEN_KEYID, expecting $end"},
        RefusedLine{"/c0/fall import securitykey=k preview", "syntax error, unexpected TOKEN_PREVIEW, expecting $end"},
        RefusedLine{"/c0/fall show securitykey=k file=keys.txt",
                    "syntax error, unexpected TOKEN_FILEPATH, expecting $end"},
        RefusedLine{"/c0/fall show securitykey", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        // the drive list's own checks
        RefusedLine{"/c0/v0 expand drives=5", "Invalid Syntax"},
        RefusedLine{"/c0/v0 expand drives=252:65535", "Invalid object range or count "},
        // list bounds
        RefusedLine{"/c0/v65535 del", "Invalid object range or count "},
        RefusedLine{"/c0/d65535 show", "Invalid object range or count "}));

// Help words of drive operations, drive states and virtual drive settings: each
// appends its own token number as a help tag, before the help form's own tag.
struct HelpWordCase {
    const char* line;
    const char* tag;
};

class VdConfigHelpWords : public ParserTest, public ::testing::WithParamInterface<HelpWordCase> {};

TEST_P(VdConfigHelpWords, AppendTheirOwnTokenNumber)
{
    const HelpWordCase& c = GetParam();
    Outcome out = parseProgram(c.line);
    ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
    EXPECT_EQ(out.tokenId, TOKEN_HELP_NPCLI) << c.line;
    EXPECT_EQ(out.processorId, TOKEN_CPID_HELP) << c.line;
    EXPECT_EQ(out.options, (Options{{TOKEN_HELP_TAG, c.tag}, {TOKEN_HELP_TAG, std::to_string(TOKEN_TAG_CMDSYTX)}}))
        << c.line;
}

INSTANTIATE_TEST_SUITE_P(Table, VdConfigHelpWords,
                         ::testing::Values(
                             // drive operations
                             HelpWordCase{"rebuild help", "533"}, HelpWordCase{"clear help", "176"},
                             HelpWordCase{"locate help", "584"}, HelpWordCase{"replacedrive help", "787"},
                             HelpWordCase{"erase help", "125"}, HelpWordCase{"cc help", "557"},
                             HelpWordCase{"consistencycheck help", "557"}, HelpWordCase{"recovery help", "800"},
                             HelpWordCase{"dpm help", "833"}, HelpWordCase{"reconfig help", "869"},
                             HelpWordCase{"reconfiginfo help", "870"}, HelpWordCase{"smartselftest help", "880"},
                             // drive states
                             HelpWordCase{"offline help", "332"}, HelpWordCase{"online help", "581"},
                             HelpWordCase{"good help", "583"}, HelpWordCase{"security help", "608"},
                             // virtual drive settings
                             HelpWordCase{"wrcache help", "467"}, HelpWordCase{"rdcache help", "595"},
                             HelpWordCase{"pdcache help", "571"}, HelpWordCase{"name help", "295"},
                             HelpWordCase{"names help", "295"}, HelpWordCase{"ps help", "567"},
                             HelpWordCase{"powerstate help", "567"}, HelpWordCase{"autobgi help", "600"},
                             HelpWordCase{"unmap help", "547"}, HelpWordCase{"wsunmap help", "746"}));

// The foreign forms store their token once the verb is read and the processor only
// when the whole command has been read.
TEST_F(ParserTest, ForeignTokenPrecedesItsProcessor)
{
    Outcome out = parseProgram("/c0/fall import securitykey");
    ASSERT_FALSE(out.accepted);
    EXPECT_EQ(out.tokenId, TOKEN_IMPORT);
    EXPECT_NE(out.processorId, TOKEN_CPID_FOREIGN);
    EXPECT_EQ(out.options, (Options{{C, "0"}, {F, "577"}}));
}

}  // namespace
}  // namespace parsertest
