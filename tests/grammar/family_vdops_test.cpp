// Virtual drive and drive group show, set, bad-block table and operation commands:
// what each form stores, in order, and the lines refused.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int C = TOKEN_OBJ_CONTROLLER, V = TOKEN_OBJ_VD, D = TOKEN_OBJ_DG;

class VdOpsAccepted : public AcceptedLines {};

TEST_P(VdOpsAccepted, StoreTokenProcessorAndOptionsInOrder)
{
    expectAccepted(GetParam());
}

constexpr int SHOW = TOKEN_SHOW, SHOWVD = TOKEN_CPID_SHOW_VD_INFO, EXP = TOKEN_CPID_VD_EXPANSION;
constexpr int SET = TOKEN_SET, SETVD = TOKEN_CPID_SET_VD_PROPERTY;

INSTANTIATE_TEST_SUITE_P(
    Show, VdOpsAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/v0 show", SHOW, SHOWVD, 1, {{C, "0"}, {V, "0"}}},
        AcceptedLine{"/c0/v0,2-3 show all", SHOW, SHOWVD, 1, {{C, "0"}, {V, "0"}, {V, "2"}, {V, "3"}, {TOKEN_ALL, ""}}},
        // noosdrivename is typed after all but stored before it
        AcceptedLine{"/c0/v0 show all noosdrivename",
                     SHOW,
                     SHOWVD,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_NO_OSDRIVENAME, "noosdrivename"}, {TOKEN_ALL, ""}}},
        AcceptedLine{"/c0/vall show", SHOW, SHOWVD, 1, {{C, "0"}, {V, "vall"}}},
        AcceptedLine{"/c0/VALL show all NoOsDriveName",
                     SHOW,
                     SHOWVD,
                     1,
                     {{C, "0"}, {V, "VALL"}, {TOKEN_NO_OSDRIVENAME, "NoOsDriveName"}, {TOKEN_ALL, ""}}},
        AcceptedLine{"/c0/v1 show init", SHOW, SHOWVD, 1, {{C, "0"}, {V, "1"}, {TOKEN_INIT, ""}}},
        AcceptedLine{"/c0/v1 show cc", SHOW, SHOWVD, 1, {{C, "0"}, {V, "1"}, {TOKEN_CC, ""}}},
        AcceptedLine{"/c0/vall show consistencycheck", SHOW, SHOWVD, 1, {{C, "0"}, {V, "vall"}, {TOKEN_CC, ""}}},
        AcceptedLine{"/c0/v1 show bgi", SHOW, SHOWVD, 1, {{C, "0"}, {V, "1"}, {TOKEN_BGI, ""}}},
        AcceptedLine{"/c0/v1 show oce", SHOW, SHOWVD, 1, {{C, "0"}, {V, "1"}, {TOKEN_OCE, ""}}},
        AcceptedLine{"/c0/v1 show erase", SHOW, SHOWVD, 1, {{C, "0"}, {V, "1"}, {TOKEN_ERASE, ""}}},
        // expansion information: the expansion commands' token, coded values
        AcceptedLine{"/c0/v0 show expansion", TOKEN_ADD, EXP, 1, {{C, "0"}, {V, "0"}, {SHOW, "100"}}},
        AcceptedLine{"/c0/vall show expansion", TOKEN_ADD, EXP, 1, {{C, "0"}, {V, "vall"}, {SHOW, "100"}}},
        AcceptedLine{
            "/c0/v0 show ocedriveinfo", TOKEN_ADD, EXP, 1, {{C, "0"}, {V, "0"}, {TOKEN_OCE_DRIVE_INFO, "828"}}},
        AcceptedLine{
            "/c0/vall show ocedriveinfo", TOKEN_ADD, EXP, 1, {{C, "0"}, {V, "vall"}, {TOKEN_OCE_DRIVE_INFO, "828"}}},
        // bad-block table
        AcceptedLine{"/c0/v2 show bbmt", SHOW, TOKEN_CPID_BBMT, 1, {{C, "0"}, {V, "2"}, {TOKEN_BBMT, ""}}},
        AcceptedLine{"/c0/vall show bbmt", SHOW, TOKEN_CPID_BBMT, 1, {{C, "0"}, {V, "vall"}, {TOKEN_BBMT, ""}}},
        AcceptedLine{"/c0/v2 delete bbmt", TOKEN_DELETE, TOKEN_CPID_BBMT, 1, {{C, "0"}, {V, "2"}, {TOKEN_BBMT, ""}}},
        AcceptedLine{
            "/c0/vall delete bbmt", TOKEN_DELETE, TOKEN_CPID_BBMT, 1, {{C, "0"}, {V, "vall"}, {TOKEN_BBMT, ""}}}));

INSTANTIATE_TEST_SUITE_P(
    Set, VdOpsAccepted,
    ::testing::Values(
        // coded values: the token numbers of the value words
        AcceptedLine{"/c0/v0 set wrcache=wt", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_WRITE_CACHE, "297"}}},
        AcceptedLine{"/c0/v0 set wrcache=WB", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_WRITE_CACHE, "296"}}},
        AcceptedLine{"/c0/v0 set wrcache=fwb", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_WRITE_CACHE, "599"}}},
        AcceptedLine{"/c0/v0 set wrcache=awb", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_WRITE_CACHE, "598"}}},
        AcceptedLine{"/c0/v0 set rdcache=ra", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_RC, "298"}}},
        AcceptedLine{"/c0/v0 set rdcache=nora", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_RC, "300"}}},
        AcceptedLine{"/c0/v0 set pdcache=on", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_PDCACHE, "516"}}},
        AcceptedLine{"/c0/v0 set pdcache=off", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_PDCACHE, "517"}}},
        AcceptedLine{"/c0/v0 set pdcache=default", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_PDCACHE, "343"}}},
        AcceptedLine{"/c0/v0 set name=data,,logs",
                     SET,
                     SETVD,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_NAME, "data"}, {TOKEN_NAME, "logs"}}},
        AcceptedLine{"/c0/v0 set names=boot", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_NAME, "boot"}}},
        AcceptedLine{"/c0/v0 set ps=default", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_PS, "343"}}},
        AcceptedLine{"/c0/v0 set powerstate=none", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_PS, "351"}}},
        AcceptedLine{"/c0/v0 set autobgi=on", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_AUTOBGI, "516"}}},
        AcceptedLine{"/c0/v0 set autobgi=off", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_AUTOBGI, "517"}}},
        AcceptedLine{"/c0/v0 set wsunmap=on", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_WSUNMAP, "516"}}},
        AcceptedLine{"/c0/v0 set unmap=off", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_UNMAP, "517"}}},
        // with vall the VD key comes when set is read, before the settings
        AcceptedLine{"/c0/vall set unmap=on wsunmap=off",
                     SET,
                     SETVD,
                     1,
                     {{C, "0"}, {V, "vall"}, {TOKEN_UNMAP, "516"}, {TOKEN_WSUNMAP, "517"}}},
        AcceptedLine{"/c0/v0 set cachebypass=64k", SET, SETVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_CACHEBYPASS, "64k"}}},
        // drive group security: the dall key after the setting
        AcceptedLine{"/c0/d0,2 set security=on",
                     SET,
                     TOKEN_CPID_SET_DG_PROPERTY,
                     1,
                     {{C, "0"}, {D, "0"}, {D, "2"}, {TOKEN_SECURITY, "516"}}},
        AcceptedLine{"/c0/dall set security=on",
                     SET,
                     TOKEN_CPID_SET_DG_PROPERTY,
                     1,
                     {{C, "0"}, {TOKEN_SECURITY, "516"}, {D, "dall"}}}));

constexpr int START = TOKEN_START, STARTVD = TOKEN_CPID_START_VD_OPERATION;

INSTANTIATE_TEST_SUITE_P(
    Operations, VdOpsAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/v0 start init", START, STARTVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_INIT, ""}}},
        AcceptedLine{
            "/c0/v0 start init force", START, STARTVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_INIT, ""}, {TOKEN_FORCE, ""}}},
        AcceptedLine{
            "/c0/v0 start init full", START, STARTVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_INIT, ""}, {TOKEN_FULL, ""}}},
        AcceptedLine{"/c0/v0 start init full force",
                     START,
                     STARTVD,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_INIT, ""}, {TOKEN_FULL, ""}, {TOKEN_FORCE, ""}}},
        AcceptedLine{"/c0/vall start init", START, STARTVD, 1, {{C, "0"}, {V, "vall"}, {TOKEN_INIT, ""}}},
        AcceptedLine{"/c0/v0 start cc", START, STARTVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_CC, ""}}},
        AcceptedLine{"/c0/v0 start consistencycheck force",
                     START,
                     STARTVD,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_CC, ""}, {TOKEN_FORCE, ""}}},
        AcceptedLine{"/c0/v0 start locate", START, STARTVD, 1, {{C, "0"}, {V, "0"}, {TOKEN_LOCATE, ""}}},
        // erase: its own key after all its options
        AcceptedLine{"/c0/v0 start erase type=simple patterna=1 deletevd force",
                     START,
                     STARTVD,
                     1,
                     {{C, "0"},
                      {V, "0"},
                      {TOKEN_CLI_TYPE, "simple"},
                      {TOKEN_ERASEPATTERN_A, "1"},
                      {TOKEN_DELETELD, ""},
                      {TOKEN_FORCE, ""},
                      {TOKEN_ERASE, ""}}},
        AcceptedLine{
            "/c0/v0 start erase type=Thorough patternb=7",
            START,
            STARTVD,
            1,
            {{C, "0"}, {V, "0"}, {TOKEN_CLI_TYPE, "Thorough"}, {TOKEN_ERASEPATTERN_B, "7"}, {TOKEN_ERASE, ""}}},
        AcceptedLine{"/c0/vall start erase type=normal patterna=1 patternb=2",
                     START,
                     STARTVD,
                     1,
                     {{C, "0"},
                      {V, "vall"},
                      {TOKEN_CLI_TYPE, "normal"},
                      {TOKEN_ERASEPATTERN_A, "1"},
                      {TOKEN_ERASEPATTERN_B, "2"},
                      {TOKEN_ERASE, ""}}},
        AcceptedLine{
            "/c0/v0 stop init", TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION, 1, {{C, "0"}, {V, "0"}, {TOKEN_INIT, ""}}},
        AcceptedLine{
            "/c0/v0 stop cc", TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION, 1, {{C, "0"}, {V, "0"}, {TOKEN_CC, ""}}},
        AcceptedLine{
            "/c0/v0 stop bgi", TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION, 1, {{C, "0"}, {V, "0"}, {TOKEN_BGI, ""}}},
        AcceptedLine{
            "/c0/v0 stop erase", TOKEN_STOP, TOKEN_CPID_STOP_VD_OPERATION, 1, {{C, "0"}, {V, "0"}, {TOKEN_ERASE, ""}}},
        AcceptedLine{"/c0/vall stop locate",
                     TOKEN_STOP,
                     TOKEN_CPID_STOP_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "vall"}, {TOKEN_LOCATE, ""}}},
        AcceptedLine{"/c0/v0 suspend cc",
                     TOKEN_SUSPEND,
                     TOKEN_CPID_SUSPEND_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_CC, ""}}},
        AcceptedLine{"/c0/v0 suspend bgi",
                     TOKEN_SUSPEND,
                     TOKEN_CPID_SUSPEND_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_BGI, ""}}},
        AcceptedLine{"/c0/vall suspend current",
                     TOKEN_SUSPEND,
                     TOKEN_CPID_SUSPEND_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "vall"}, {TOKEN_CURRENT, ""}}},
        AcceptedLine{"/c0/v0 suspend init",
                     TOKEN_SUSPEND,
                     TOKEN_CPID_SUSPEND_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_INIT, ""}}},
        AcceptedLine{
            "/c0/v0 resume cc", TOKEN_RESUME, TOKEN_CPID_RESUME_VD_OPERATION, 1, {{C, "0"}, {V, "0"}, {TOKEN_CC, ""}}},
        AcceptedLine{"/c0/v0 resume bgi",
                     TOKEN_RESUME,
                     TOKEN_CPID_RESUME_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_BGI, ""}}},
        AcceptedLine{"/c0/v0 resume current",
                     TOKEN_RESUME,
                     TOKEN_CPID_RESUME_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "0"}, {TOKEN_CURRENT, ""}}},
        AcceptedLine{"/c0/vall resume init",
                     TOKEN_RESUME,
                     TOKEN_CPID_RESUME_VD_OPERATION,
                     1,
                     {{C, "0"}, {V, "vall"}, {TOKEN_INIT, ""}}}));

class VdOpsRefused : public RefusedLines {};

TEST_P(VdOpsRefused, EndWithTheirMessage)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, VdOpsRefused,
    ::testing::Values(
        // crypto erase is for drives only; the three types are named in token order
        RefusedLine{"/c0/v0 start erase type=crypto",
                    "syntax error, unexpected TOKEN_CRYPTO, expecting TOKEN_NORMAL or "
                    "TOKEN_THOROUGH or TOKEN_SIMPLE"},
        RefusedLine{"/c0/v0 start erase force",
                    "syntax error, unexpected TOKEN_FORCE, expecting "
                    "TOKEN_CLI_TYPE"},
        RefusedLine{"/c0/v0 start erase type=simple force deletevd",
                    "syntax error, unexpected TOKEN_DELETELD, expecting $end"},
        RefusedLine{"/c0/v0 start erase type=simple patternb=1 patterna=2",
                    "syntax error, unexpected TOKEN_ERASEPATTERN_A, expecting $end"},
        // combinations and order only as listed
        RefusedLine{"/c0/v0 set wsunmap=on unmap=off", "syntax error, unexpected TOKEN_UNMAP, expecting $end"},
        RefusedLine{"/c0/v0 set pdcache=on rdcache=ra", "syntax error, unexpected TOKEN_RC, expecting $end"},
        RefusedLine{"/c0/v0 start init force full", "syntax error, unexpected TOKEN_FULL, expecting $end"},
        RefusedLine{"/c0/v0 start cc full", "syntax error, unexpected TOKEN_FULL, expecting $end"},
        RefusedLine{"/c0/v0 show expansion all", "syntax error, unexpected TOKEN_ALL, expecting $end"},
        RefusedLine{"/c0/v0 show noosdrivename", "syntax error, unexpected TOKEN_NO_OSDRIVENAME, expecting $end"},
        // values outside their sets
        RefusedLine{"/c0/v0 set wrcache=ra",
                    "syntax error, unexpected TOKEN_RA, expecting TOKEN_WB "
                    "or TOKEN_WT or TOKEN_AWB or TOKEN_FWB"},
        RefusedLine{"/c0/v0 set ps=max", "syntax error, unexpected TOKEN_MAX, expecting TOKEN_DEFAULT or TOKEN_NONE"},
        RefusedLine{"/c0/d0 set security=off", "syntax error, unexpected TOKEN_OFF, expecting TOKEN_ON"},
        RefusedLine{"/c0/dall set security", "syntax error, unexpected $end, expecting TOKEN_EQUAL"},
        RefusedLine{"/c0/v0 set", "syntax error, unexpected $end"},
        // operations each verb does not take
        RefusedLine{"/c0/v0 suspend locate",
                    "syntax error, unexpected TOKEN_LOCATE, expecting "
                    "TOKEN_INIT or TOKEN_CC or TOKEN_BGI or TOKEN_CURRENT"},
        RefusedLine{"/c0/v0 resume erase",
                    "syntax error, unexpected TOKEN_ERASE, expecting "
                    "TOKEN_INIT or TOKEN_CC or TOKEN_BGI or TOKEN_CURRENT"},
        RefusedLine{"/c0/v0 stop current", "syntax error, unexpected TOKEN_CURRENT"},
        RefusedLine{"/c0/v0 start bgi",
                    "syntax error, unexpected TOKEN_BGI, expecting TOKEN_ERASE or "
                    "TOKEN_INIT or TOKEN_CC or TOKEN_LOCATE"},
        // list bounds
        RefusedLine{"/c0/v65535 show", "Invalid object range or count "},
        RefusedLine{"/c0/v1-65535 start init", "Invalid object range or count "},
        RefusedLine{"/c0/d65535 set security=on", "Invalid object range or count "}));

// Show, set and the operation verbs store their token and processor as soon as the
// verb is read, with vall's key, before anything after the verb is checked.
TEST_F(ParserTest, VdVerbsAreStoredBeforeTheirOptionsAreRead)
{
    Outcome out = parseProgram("/c0/vall set wrcache=ra");
    ASSERT_FALSE(out.accepted);
    EXPECT_EQ(out.tokenId, TOKEN_SET);
    EXPECT_EQ(out.processorId, TOKEN_CPID_SET_VD_PROPERTY);
    EXPECT_EQ(out.options, (Options{{C, "0"}, {V, "vall"}}));
}

}  // namespace
}  // namespace parsertest
