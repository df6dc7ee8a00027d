// Auto-configuration, automatic assignment, personality and controller-function forms:
// the command each line yields, with its options in order, and the refused lines.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/families/DriveLists.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// drives=all reports the drive count left by earlier lists of the command, which is
// process-wide: each case starts without one.
class FunctionLines : public AcceptedLines {
 protected:
    void SetUp() override
    {
        AcceptedLines::SetUp();
        drivelist::resetForTest();
    }
};

TEST_P(FunctionLines, FillTheCommandInOrder)
{
    expectAccepted(GetParam(), {{TOKEN_OBJ_CONTROLLER, "0"}});
}

constexpr int kCfg = TOKEN_CPID_CTRL_AUTOCFG;
constexpr int kAssign = TOKEN_CPID_CTRL_AUTOASSIGN;
constexpr int kFunc = TOKEN_CPID_CTRL_FUNC;

// drives=252:1,2 as the shared drive list appends it
const Options kTwoDrives{{TOKEN_OBJ_PD, "1"},
                         {TOKEN_OBJ_ENCLOSURE, "252"},
                         {TOKEN_OBJ_PD, "2"},
                         {TOKEN_OBJ_ENCLOSURE, "252"},
                         {TOKEN_DG, "2"}};

Options join(std::initializer_list<Options> parts)
{
    Options out;
    for (const Options& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    AutoConfig, FunctionLines,
    ::testing::Values(
        AcceptedLine{"/c0 show autoconfig", TOKEN_SHOW, kCfg, 1, {{TOKEN_AUTOCONFIG, ""}}, false},
        AcceptedLine{
            "/c0 set autoconfig factory", TOKEN_SET, kCfg, 1, {{TOKEN_AUTOCONFIG, ""}, {TOKEN_FACTORY, ""}}, false},
        AcceptedLine{"/c0 set autoconfig primary option=R0",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_RAID, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_PRIMARY, ""}},
                     false},
        AcceptedLine{"/c0 set autoconfig primary option=SecureR0",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_SEC_RAID, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_PRIMARY, ""}},
                     false},
        AcceptedLine{"/c0 set autoconfig primary option=R0WB",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_WBR, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_PRIMARY, ""}},
                     false},
        AcceptedLine{"/c0 set autoconfig secondary option=SecureR0WB",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_SEC_WBR, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_SECONDARY, ""}},
                     false},
        AcceptedLine{"/c0 set autoconfig primary option=ugood",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_UGOOD, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_PRIMARY, ""}},
                     false},
        // nothing after the equal sign: no option key
        AcceptedLine{"/c0 set autoconfig secondary option=",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_AUTOCONFIG, ""}, {TOKEN_SECONDARY, ""}},
                     false},
        // the edition pairs append the jbod keys in both editions
        AcceptedLine{"/c0 set autoconfig primary option=jbod",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_JBOD, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_PRIMARY, ""}},
                     false},
        AcceptedLine{"/c0 set autoconfig primary option=nonraid",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_JBOD, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_PRIMARY, ""}},
                     true},
        AcceptedLine{"/c0 set autoconfig secondary option=securejbod",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_SEC_JBOD, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_SECONDARY, ""}},
                     false},
        AcceptedLine{"/c0 set autoconfig secondary option=securenonraid",
                     TOKEN_SET,
                     kCfg,
                     1,
                     {{TOKEN_SEC_JBOD, ""}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_SECONDARY, ""}},
                     true},
        AcceptedLine{"/c0 set autoconfig immediate option=securejbod drives=252:1,2", TOKEN_SET, kCfg, 1,
                     join({{{TOKEN_SEC_JBOD, ""}}, kTwoDrives, {{TOKEN_AUTOCONFIG, ""}, {TOKEN_IMMEDIATE, ""}}}),
                     false},
        AcceptedLine{"/c0 set autoconfig immediate option=R0 drives=252:1,2 NoAutoAssign", TOKEN_SET, kCfg, 1,
                     join({{{TOKEN_RAID, ""}},
                           kTwoDrives,
                           {{TOKEN_NOAUTOASSIGN, "NoAutoAssign"}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_IMMEDIATE, ""}}}),
                     false},
        AcceptedLine{
            "/c0 set autoconfig immediate option=nonraid drives=all",
            TOKEN_SET,
            kCfg,
            1,
            {{TOKEN_JBOD, ""}, {TOKEN_OBJ_PD, "577"}, {TOKEN_DG, "0"}, {TOKEN_AUTOCONFIG, ""}, {TOKEN_IMMEDIATE, ""}},
            true}));

INSTANTIATE_TEST_SUITE_P(
    AutoAssignAndPersonality, FunctionLines,
    ::testing::Values(
        AcceptedLine{"/c0 show autoassign", TOKEN_SHOW, kAssign, 1, {{TOKEN_AUTOASSIGN, ""}}, false},
        AcceptedLine{
            "/c0 set autoassign factory", TOKEN_SET, kAssign, 1, {{TOKEN_AUTOASSIGN, ""}, {TOKEN_FACTORY, ""}}, false},
        AcceptedLine{"/c0 set autoassign option=unassigned",
                     TOKEN_SET,
                     kAssign,
                     1,
                     {{TOKEN_UNASSIGNED, ""}, {TOKEN_AUTOASSIGN, ""}},
                     false},
        AcceptedLine{
            "/c0 set autoassign option=wrr", TOKEN_SET, kAssign, 1, {{TOKEN_WRR, ""}, {TOKEN_AUTOASSIGN, ""}}, false},
        AcceptedLine{"/c0 set autoassign immediate option=supervisor vd=all",
                     TOKEN_SET,
                     kAssign,
                     1,
                     {{TOKEN_SUPERVISOR, ""}, {TOKEN_VD, "577"}, {TOKEN_AUTOASSIGN, ""}, {TOKEN_IMMEDIATE, ""}},
                     false},
        AcceptedLine{"/c0 set autoassign immediate option=wrr VD=1,4-5",
                     TOKEN_SET,
                     kAssign,
                     1,
                     {{TOKEN_WRR, ""},
                      {TOKEN_OBJ_VD, "1"},
                      {TOKEN_OBJ_VD, "4"},
                      {TOKEN_OBJ_VD, "5"},
                      {TOKEN_VD, "VD"},
                      {TOKEN_AUTOASSIGN, ""},
                      {TOKEN_IMMEDIATE, ""}},
                     false},
        AcceptedLine{"/c0 set autoassign immediate option=supervisor drives=252:1,2", TOKEN_SET, kAssign, 1,
                     join({{{TOKEN_SUPERVISOR, ""}}, kTwoDrives, {{TOKEN_AUTOASSIGN, ""}, {TOKEN_IMMEDIATE, ""}}}),
                     false},
        AcceptedLine{"/c0 set personality id=2 force",
                     TOKEN_SET,
                     TOKEN_CPID_CTRL_PERSONALITY,
                     1,
                     {{TOKEN_FORCE, "force"}, {TOKEN_PERSONALITY, ""}, {TOKEN_ID, "2"}},
                     false},
        AcceptedLine{"/c0 set personality id=999",
                     TOKEN_SET,
                     TOKEN_CPID_CTRL_PERSONALITY,
                     1,
                     {{TOKEN_PERSONALITY, ""}, {TOKEN_ID, "999"}},
                     false},
        AcceptedLine{
            "/c0 show personality", TOKEN_SHOW, TOKEN_CPID_CTRL_PERSONALITY, 1, {{TOKEN_PERSONALITY, ""}}, false}));

INSTANTIATE_TEST_SUITE_P(
    Functions, FunctionLines,
    ::testing::Values(
        AcceptedLine{"/c0/pfall show", TOKEN_SHOW, kFunc, 1, {{TOKEN_OBJ_FUNC_ALL, ""}}, false},
        AcceptedLine{"/c0/pfall show map", TOKEN_SHOW, kFunc, 1, {{TOKEN_MAP, ""}, {TOKEN_OBJ_FUNC_ALL, ""}}, false},
        AcceptedLine{"/c0/pf1,3-4 show all",
                     TOKEN_SHOW,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_FUNC, "1"}, {TOKEN_OBJ_FUNC, "3"}, {TOKEN_OBJ_FUNC, "4"}, {TOKEN_ALL, ""}},
                     false},
        AcceptedLine{"/c0/pf254 show", TOKEN_SHOW, kFunc, 1, {{TOKEN_OBJ_FUNC, "254"}}, false},
        AcceptedLine{"/c0/pf5-3 show",
                     TOKEN_SHOW,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_FUNC, "3"}, {TOKEN_OBJ_FUNC, "4"}, {TOKEN_OBJ_FUNC, "5"}},
                     false},
        AcceptedLine{"/c0/pf007 show", TOKEN_SHOW, kFunc, 1, {{TOKEN_OBJ_FUNC, "007"}}, false},
        AcceptedLine{
            "/c0/pfall set state=on", TOKEN_SET, kFunc, 1, {{TOKEN_STATE, "516"}, {TOKEN_OBJ_FUNC_ALL, ""}}, false},
        AcceptedLine{"/c0/pf2 set iocapable=off",
                     TOKEN_SET,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_FUNC, "2"}, {TOKEN_IO_CAPABLE, "517"}},
                     false},
        AcceptedLine{"/c0/pf2 set name=fa,fb",
                     TOKEN_SET,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_FUNC, "2"}, {TOKEN_NAME, "fa"}, {TOKEN_NAME, "fb"}},
                     false},
        AcceptedLine{"/c0/pf2,3 set firstdeviceid=17",
                     TOKEN_SET,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_FUNC, "2"}, {TOKEN_OBJ_FUNC, "3"}, {TOKEN_FIRSTDEVICEID, "17"}},
                     false},
        // the map forms take one function number, unchecked, and append it last
        AcceptedLine{"/c0/pf300 add map vd=1",
                     TOKEN_ADD,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_VD, "1"}, {TOKEN_VD, "vd"}, {TOKEN_OBJ_FUNC, "300"}, {TOKEN_ADD, ""}},
                     false},
        AcceptedLine{"/c0/pf1 add map vd=all",
                     TOKEN_ADD,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_VD, "577"}, {TOKEN_OBJ_FUNC, "1"}, {TOKEN_ADD, ""}},
                     false},
        AcceptedLine{
            "/c0/pf1 remove map vd=2-3",
            TOKEN_REMOVE,
            kFunc,
            1,
            {{TOKEN_OBJ_VD, "2"}, {TOKEN_OBJ_VD, "3"}, {TOKEN_VD, "vd"}, {TOKEN_OBJ_FUNC, "1"}, {TOKEN_REMOVE, ""}},
            false},
        AcceptedLine{"/c0/pf1 add map drives=252:1,2", TOKEN_ADD, kFunc, 1,
                     join({kTwoDrives, {{TOKEN_OBJ_FUNC, "1"}, {TOKEN_ADD, ""}}}), false},
        AcceptedLine{"/c0/pf1 remove map drives=all",
                     TOKEN_REMOVE,
                     kFunc,
                     1,
                     {{TOKEN_OBJ_PD, "577"}, {TOKEN_DG, "0"}, {TOKEN_OBJ_FUNC, "1"}, {TOKEN_REMOVE, ""}},
                     false},
        AcceptedLine{"/c0 show functionprofile", TOKEN_SHOW, kFunc, 1, {{TOKEN_FUNC_PROFILE, ""}}, false},
        AcceptedLine{"/c0 set functionprofile profileid=3 force",
                     TOKEN_SET,
                     kFunc,
                     1,
                     {{TOKEN_FORCE, ""}, {TOKEN_FUNC_PROFILE, "3"}},
                     false},
        AcceptedLine{"/c0 show kekinfo", TOKEN_SHOW, kFunc, 1, {{TOKEN_KEKINFO, ""}}, false},
        AcceptedLine{"/c0 show debuginfo", TOKEN_SHOW, kFunc, 1, {{TOKEN_DEBUGINFO, ""}}, false},
        AcceptedLine{"/c0 set kekrekey", TOKEN_KEKREKEY, kFunc, 1, {{TOKEN_KEKREKEY, ""}}, false}));

class FunctionRefusals : public RefusedLines {};

TEST_P(FunctionRefusals, EndTheParseWithTheText)
{
    expectRefused(GetParam(), {{TOKEN_OBJ_CONTROLLER, "0"}});
}

const char* const kOption = "Invalid command option ";
const char* const kRange = "Invalid object range or count ";

INSTANTIATE_TEST_SUITE_P(
    Table, FunctionRefusals,
    ::testing::Values(
        // only RAID 0 caches; the key is appended before the level is tested
        RefusedLine{"/c0 set autoconfig primary option=R1", "Invalid type", false, {{TOKEN_RAID, ""}}},
        RefusedLine{"/c0 set autoconfig primary option=SecureR5WB", "Invalid type", false, {{TOKEN_SEC_WBR, ""}}},
        RefusedLine{"/c0 set autoconfig immediate option=R10 drives=252:1", "Invalid type", false, {}},
        // edition pairs: the refused word appends nothing
        RefusedLine{"/c0 set autoconfig primary option=jbod", kOption, true, {}},
        RefusedLine{"/c0 set autoconfig primary option=nonraid", kOption, false, {}},
        RefusedLine{"/c0 set autoconfig immediate option=securejbod drives=252:1", kOption, true, {}},
        RefusedLine{"/c0 set autoconfig immediate option=securenonraid drives=252:1", kOption, false, {}},
        // ugood is no immediate option; the drives are required
        RefusedLine{"/c0 set autoconfig immediate option=ugood drives=252:1",
                    "syntax error, unexpected TOKEN_UGOOD, expecting TOKEN_DRIVES",
                    false,
                    {}},
        RefusedLine{"/c0 set autoconfig immediate option=R0",
                    "syntax error, unexpected $end, expecting TOKEN_DRIVES",
                    false,
                    {}},
        RefusedLine{"/c0 set autoassign immediate option=unassigned vd=1",
                    "syntax error, unexpected TOKEN_UNASSIGNED, expecting TOKEN_SUPERVISOR or "
                    "TOKEN_WRR",
                    false,
                    {}},
        // function numbers stop at 254; a range appends up to the failing value
        RefusedLine{"/c0/pf255 show", kRange, false, {{TOKEN_OBJ_FUNC, "255"}}},
        RefusedLine{"/c0/pf250-300 show",
                    kRange,
                    false,
                    {{TOKEN_OBJ_FUNC, "250"},
                     {TOKEN_OBJ_FUNC, "251"},
                     {TOKEN_OBJ_FUNC, "252"},
                     {TOKEN_OBJ_FUNC, "253"},
                     {TOKEN_OBJ_FUNC, "254"},
                     {TOKEN_OBJ_FUNC, "255"}}},
        RefusedLine{"/c0/pf1,255 set state=on", kRange, false, {{TOKEN_OBJ_FUNC, "1"}, {TOKEN_OBJ_FUNC, "255"}}},
        // one setting per set; map forms take a single number
        RefusedLine{"/c0/pf1 set state=on iocapable=on",
                    "syntax error, unexpected TOKEN_IO_CAPABLE, expecting $end",
                    false,
                    {}},
        RefusedLine{"/c0/pf1,2 add map vd=1",
                    "syntax error, unexpected TOKEN_ADD, expecting TOKEN_SHOW or TOKEN_SET or TOKEN_COMMA",
                    false,
                    {}},
        RefusedLine{"/c0/pfall show all map", "syntax error, unexpected TOKEN_MAP, expecting $end", false, {}}));

// A range token with a third part reads as its first two parts.
TEST_F(ParserTest, FunctionRangeIgnoresAThirdPart)
{
    Outcome out = parseProgram("/c0/pf1-23-4 show");
    ASSERT_TRUE(out.accepted) << out.error;
    Options expected{{TOKEN_OBJ_CONTROLLER, "0"}};
    for (int v = 1; v <= 23; ++v)
        expected.emplace_back(TOKEN_OBJ_FUNC, std::to_string(v));
    EXPECT_EQ(out.options, expected);
}

}  // namespace
}  // namespace parsertest
