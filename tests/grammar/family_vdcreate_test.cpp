// Virtual drive creation: RAID level, sizes, names, drive lists with their counts and
// enclosure carry-over, the creation options in their fixed order, and the refusals.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/families/DriveLists.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

constexpr int C = TOKEN_OBJ_CONTROLLER, PD = TOKEN_OBJ_PD, E = TOKEN_OBJ_ENCLOSURE, TYPE = TOKEN_CLI_TYPE,
              DG = TOKEN_DG;

Options ctrl(Options rest)
{
    Options out{{C, "0"}};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

class VdCreate : public ParserTest {
 protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        drivelist::resetForTest();
    }
};

struct AcceptCase {
    const char* line;
    Options options;
};

class VdCreateAccepted : public VdCreate, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(VdCreateAccepted, StoreOptionsInOrder)
{
    const AcceptCase& c = GetParam();
    expectAccepted({c.line, TOKEN_ADD, TOKEN_CPID_ADD_VD, 1, c.options});
}

INSTANTIATE_TEST_SUITE_P(
    Levels, VdCreateAccepted,
    ::testing::Values(
        AcceptCase{"/c0 add vd r5 drives=252:1-4", ctrl({{TYPE, "5"},
                                                         {PD, "1"},
                                                         {E, "252"},
                                                         {PD, "2"},
                                                         {E, "252"},
                                                         {PD, "3"},
                                                         {E, "252"},
                                                         {PD, "4"},
                                                         {E, "252"},
                                                         {DG, "4"}})},
        AcceptCase{"/c0 add vd raid1 drives=252:1,2",
                   ctrl({{TYPE, "1"}, {PD, "1"}, {E, "252"}, {PD, "2"}, {E, "252"}, {DG, "2"}})},
        AcceptCase{"/c0 add vd type=r0 drives=252:1", ctrl({{TYPE, "0"}, {PD, "1"}, {E, "252"}, {DG, "1"}})},
        // "00" is not "0"
        AcceptCase{"/c0 add vd type=raid00 drives=252:1", ctrl({{TYPE, "00"}, {PD, "1"}, {E, "252"}, {DG, "1"}})},
        // one count per list
        AcceptCase{"/c0 add vd r10 drives=252:1-2 drives=252:3-4", ctrl({{TYPE, "10"},
                                                                         {PD, "1"},
                                                                         {E, "252"},
                                                                         {PD, "2"},
                                                                         {E, "252"},
                                                                         {DG, "2"},
                                                                         {PD, "3"},
                                                                         {E, "252"},
                                                                         {PD, "4"},
                                                                         {E, "252"},
                                                                         {DG, "2"}})}));

INSTANTIATE_TEST_SUITE_P(
    DriveLists, VdCreateAccepted,
    ::testing::Values(
        // reversed ranges run upward
        AcceptCase{"/c0 add vd r0 drive=252:7-5",
                   ctrl({{TYPE, "0"}, {PD, "5"}, {E, "252"}, {PD, "6"}, {E, "252"}, {PD, "7"}, {E, "252"}, {DG, "3"}})},
        // a slot alone takes the enclosure of the last item that named one, as decimal text
        AcceptCase{"/c0 add vd r0 drives=0252:1,2,5-6", ctrl({{TYPE, "0"},
                                                              {PD, "1"},
                                                              {E, "0252"},
                                                              {PD, "2"},
                                                              {E, "252"},
                                                              {PD, "5"},
                                                              {E, "252"},
                                                              {PD, "6"},
                                                              {E, "252"},
                                                              {DG, "4"}})},
        AcceptCase{"/c0 add vd r0 drives=252:1-2,253:0,1", ctrl({{TYPE, "0"},
                                                                 {PD, "1"},
                                                                 {E, "252"},
                                                                 {PD, "2"},
                                                                 {E, "252"},
                                                                 {PD, "0"},
                                                                 {E, "253"},
                                                                 {PD, "1"},
                                                                 {E, "253"},
                                                                 {DG, "4"}})},
        AcceptCase{"/c0 add vd r0 drives=252:65534", ctrl({{TYPE, "0"}, {PD, "65534"}, {E, "252"}, {DG, "1"}})}));

INSTANTIATE_TEST_SUITE_P(
    SizesAndNames, VdCreateAccepted,
    ::testing::Values(
        AcceptCase{"/c0 add vd r0 size=10gb,remaining drives=252:1", ctrl({{TYPE, "0"},
                                                                           {TOKEN_SZ_GB, ""},
                                                                           {TOKEN_SIZE, "20000000"},
                                                                           {TOKEN_SIZE, "REMAINING"},
                                                                           {PD, "1"},
                                                                           {E, "252"},
                                                                           {DG, "1"}})},
        AcceptCase{"/c0 add vd r0 sz=1.5gib,remaining drives=252:1", ctrl({{TYPE, "0"},
                                                                           {TOKEN_SZ_GIB, ""},
                                                                           {TOKEN_SIZE, "3145728"},
                                                                           {TOKEN_SIZE, "REMAINING"},
                                                                           {PD, "1"},
                                                                           {E, "252"},
                                                                           {DG, "1"}})},
        AcceptCase{"/c0 add vd r0 size=2tib,100mb drives=252:1", ctrl({{TYPE, "0"},
                                                                       {TOKEN_SZ_TIB, ""},
                                                                       {TOKEN_SIZE, "4294967296"},
                                                                       {TOKEN_SZ_MB, ""},
                                                                       {TOKEN_SIZE, "200000"},
                                                                       {PD, "1"},
                                                                       {E, "252"},
                                                                       {DG, "1"}})},
        // size=all is no size at all
        AcceptCase{"/c0 add vd r0 size=all drives=252:1", ctrl({{TYPE, "0"}, {PD, "1"}, {E, "252"}, {DG, "1"}})},
        AcceptCase{"/c0 add vd r0 name=a,,b drives=252:1",
                   ctrl({{TYPE, "0"}, {TOKEN_NAME, "a"}, {TOKEN_NAME, "b"}, {PD, "1"}, {E, "252"}, {DG, "1"}})},
        AcceptCase{"/c0 add vd r0 size=1kb names=x drives=252:1", ctrl({{TYPE, "0"},
                                                                        {TOKEN_SZ_KB, ""},
                                                                        {TOKEN_SIZE, "2"},
                                                                        {TOKEN_NAME, "x"},
                                                                        {PD, "1"},
                                                                        {E, "252"},
                                                                        {DG, "1"}})}));

INSTANTIATE_TEST_SUITE_P(
    Options, VdCreateAccepted,
    ::testing::Values(
        // every option, in table order
        AcceptCase{"/c0 add vd r50 drives=252:1-6 pdperarray=3 secure cryptoerase pdcache=on "
                   "ps=maxnocache wb ra unmap wsunmap strip=64 aftervd=2 hotspare=252:9,10 "
                   "cachebypass=on init=1 noautobgi reusepersistentid noautoassign",
                   ctrl({{TYPE, "50"},
                         {PD, "1"},
                         {E, "252"},
                         {PD, "2"},
                         {E, "252"},
                         {PD, "3"},
                         {E, "252"},
                         {PD, "4"},
                         {E, "252"},
                         {PD, "5"},
                         {E, "252"},
                         {PD, "6"},
                         {E, "252"},
                         {DG, "6"},
                         {TOKEN_PD_PER_ARRAY, "3"},
                         {TOKEN_CRYPTOERASE, ""},
                         {TOKEN_SECURE, "secure"},
                         {TOKEN_PDCACHE, "516"},
                         {TOKEN_PS, "576"},
                         {TOKEN_WB, "wb"},
                         {TOKEN_RA, "ra"},
                         {TOKEN_UNMAP, "unmap"},
                         {TOKEN_WSUNMAP, "wsunmap"},
                         {TOKEN_STRPSZ, "64"},
                         {TOKEN_AFTERVD, "2"},
                         {PD, "9"},
                         {E, "252"},
                         {PD, "10"},
                         {E, "252"},
                         {TOKEN_HOTSPARE_DRIVE, "2"},
                         {TOKEN_CACHEBYPASS, "on"},
                         {TOKEN_INIT, "1"},
                         {TOKEN_NO_AUTOBGI, "noautobgi"},
                         {TOKEN_REUSEPERSISTENTID, "reusepersistentid"},
                         {TOKEN_NOAUTOASSIGN, "noautoassign"}})},
        // coded values: the canonical token number of the word typed
        AcceptCase{"/c0 add vd r0 drives=252:1 pdcache=OFF ps=automatic",
                   ctrl({{TYPE, "0"}, {PD, "1"}, {E, "252"}, {DG, "1"}, {TOKEN_PDCACHE, "517"}, {TOKEN_PS, "258"}})},
        AcceptCase{"/c0 add vd r0 drives=252:1 pdcache=default ps=auto",
                   ctrl({{TYPE, "0"}, {PD, "1"}, {E, "252"}, {DG, "1"}, {TOKEN_PDCACHE, "343"}, {TOKEN_PS, "258"}})},
        AcceptCase{"/c0 add vd r0 drives=252:1 ps=maximum fwb nora", ctrl({{TYPE, "0"},
                                                                           {PD, "1"},
                                                                           {E, "252"},
                                                                           {DG, "1"},
                                                                           {TOKEN_PS, "341"},
                                                                           {TOKEN_FWB, "fwb"},
                                                                           {TOKEN_RAN, "nora"}})},
        AcceptCase{"/c0 add vd r0 drives=252:1 ps=none awb",
                   ctrl({{TYPE, "0"}, {PD, "1"}, {E, "252"}, {DG, "1"}, {TOKEN_PS, "351"}, {TOKEN_AWB, "awb"}})},
        AcceptCase{"/c0 add vd r0 drives=252:1 ps=default wt",
                   ctrl({{TYPE, "0"}, {PD, "1"}, {E, "252"}, {DG, "1"}, {TOKEN_PS, "343"}, {TOKEN_WT, "wt"}})},
        // each: the word first, then the rest without sizes
        AcceptCase{"/c0 add vd each r0 name=a drives=252:1-2 Secure", ctrl({{TOKEN_EACH, "each"},
                                                                            {TYPE, "0"},
                                                                            {TOKEN_NAME, "a"},
                                                                            {PD, "1"},
                                                                            {E, "252"},
                                                                            {PD, "2"},
                                                                            {E, "252"},
                                                                            {DG, "2"},
                                                                            {TOKEN_SECURE, "Secure"}})}));

class VdCreateRefused : public VdCreate, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(VdCreateRefused, EndWithTheirText)
{
    expectRefused(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Table, VdCreateRefused,
    ::testing::Values(
        RefusedLine{"/c0 add vd r0 drives=5", "Invalid Syntax"},
        RefusedLine{"/c0 add vd r0 drives=1-4", "Invalid Syntax"},
        // a new list forgets the enclosure of the last one
        RefusedLine{"/c0 add vd r0 drives=252:1 drives=2", "Invalid Syntax"},
        RefusedLine{"/c0 add vd r0 drives=252:65535", "Invalid object range or count "},
        RefusedLine{"/c0 add vd r0 drives=65535:1", "Invalid object range or count "},
        RefusedLine{"/c0 add vd r0 drives=252:1,65535", "Invalid object range or count "},
        RefusedLine{"/c0 add vd r0 drives=252:65533-65536", "Invalid object range or count "},
        // d stands for enclosure 65535, which no item accepts
        RefusedLine{"/c0 add vd r0 drives=d:1", "Invalid object range or count "},
        RefusedLine{"/c0 add vd r0 drives=252:1-23-4", "syntax error, unexpected TOKEN_NEGATIVE_NUMBER "},
        RefusedLine{"/c0 add vd drives=252:1",
                    "syntax error, unexpected TOKEN_DRIVES, expecting "
                    "TOKEN_RAID or TOKEN_CLI_TYPE or TOKEN_RAID_STR"},
        RefusedLine{"/c0 add vd r0", "syntax error, unexpected $end, expecting TOKEN_DRIVES"},
        RefusedLine{"/c0 add vd r0 size=10 drives=252:1", "syntax error, unexpected TOKEN_DRIVES"},
        RefusedLine{"/c0 add vd r0 size=all,10gb drives=252:1",
                    "syntax error, unexpected TOKEN_COMMA, expecting TOKEN_DRIVES"},
        RefusedLine{"/c0 add vd r0 drives=252:1 ps=maximumwithoutcaching", "syntax error, unexpected TOKEN_DONOTCACHE"},
        RefusedLine{"/c0 add vd r0 drives=252:1 sed", "syntax error, unexpected TOKEN_SED, expecting $end"},
        // options out of order or repeated
        RefusedLine{"/c0 add vd r0 drives=252:1 wb pdcache=on",
                    "syntax error, unexpected TOKEN_PDCACHE, expecting $end"},
        RefusedLine{"/c0 add vd r0 drives=252:1 wb wt", "syntax error, unexpected TOKEN_WT, expecting $end"},
        RefusedLine{"/c0 add vd each r0 drives=252:1-4 aftervd=1",
                    "syntax error, unexpected TOKEN_AFTERVD, expecting $end"},
        RefusedLine{"/c0 add vd each r0 size=1gb drives=252:1",
                    "syntax error, unexpected TOKEN_SIZE, expecting TOKEN_DRIVES"},
        RefusedLine{"/c0 add vd r1 drives=252:1-2 hotspare=252:9 aftervd=1",
                    "syntax error, unexpected TOKEN_AFTERVD, expecting $end"}));

TEST_F(VdCreate, EnclosureOptionsAreCountedOverTheWholeCommandOnly)
{
    // 40001 + 1 + 25534 enclosure options: the second list's range passes the limit.
    const char* twoLists = "/c0 add vd r0 drives=252:0-40000 drives=252:0,1-30000";
    EXPECT_EQ(parseProgram(twoLists).error, "Invalid object range or count ");
    // The next command starts its count afresh.
    EXPECT_EQ(parseProgram("/c0 add vd r0 drives=252:0,1-30000").error, "");
}

TEST_F(VdCreate, FailingSlotPairStaysInTheList)
{
    Outcome out = parseProgram("/c0 add vd r0 drives=252:65534-65535");
    EXPECT_EQ(out.error, "Invalid object range or count ");
    EXPECT_EQ(out.options, ctrl({{TYPE, "0"}, {PD, "65534"}, {E, "252"}, {PD, "65535"}, {E, "252"}}));
}

TEST_F(VdCreate, ThreePartEnclosureRangeAddsNothing)
{
    Outcome out = parseProgram("/c0 add vd r0 drives=252:1-23-4");
    EXPECT_EQ(out.options, ctrl({{TYPE, "0"}}));
}

// 1-23-4 is one range token (two pairs written together); without an enclosure its
// third part is ignored, so it counts slots 1 to 23.
TEST_F(VdCreate, ThreePartRangeWithoutEnclosureReadsTwoParts)
{
    Outcome out = parseProgram("/c0 add vd r0 drives=252:0,1-23-4");
    ASSERT_TRUE(out.accepted) << out.error;
    Options expected = ctrl({{TYPE, "0"}, {PD, "0"}, {E, "252"}});
    for (int s = 1; s <= 23; ++s) {
        expected.emplace_back(PD, std::to_string(s));
        expected.emplace_back(E, "252");
    }
    expected.emplace_back(DG, "24");
    EXPECT_EQ(out.options, expected);
}

// The drive count restarts with every command and every list.
TEST_F(VdCreate, CountRestartsPerCommand)
{
    ASSERT_TRUE(parseProgram("/c0 add vd r0 drives=252:1-9").accepted);
    Outcome out = parseProgram("/c0 add vd r0 drives=252:1");
    EXPECT_EQ(out.options.back(), (std::pair<int, std::string>{DG, "1"}));
}

}  // namespace
}  // namespace parsertest
