// Patrol read and consistency check schedules, snapshot dumps and phys: the command
// each line yields, with its options in order, and the refused lines.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// The empty body is enough, since GoogleTest ties a TEST_P to its tables through the suite class:
// the Schedules, Snapdump and Phys tables all feed the one test below. Their prefixes must stay
// distinct because they become part of the test names, as in
// Schedules/ScheduleLines.FillTheCommandInOrder/0.
class ScheduleLines : public AcceptedLines {};

// The order of the options is part of what a row states. For example, pr=on puts the mode before
// the patrol read key and pr=off puts it after, so sorting or regrouping a row's list changes the
// expectation.
TEST_P(ScheduleLines, FillTheCommandInOrder)
{
    // The controller entry is passed apart from the row, so the rows leave it out. That works
    // because each line in these tables addresses controller 0; a row for /c1 would need a
    // different entry here.
    expectAccepted(GetParam(), {{TOKEN_OBJ_CONTROLLER, "0"}});
}

// Patrol read and consistency check fill different command ids, and the verb token alone does not
// tell them apart: /c0 show pr and /c0 show cc both give TOKEN_SHOW.
constexpr int kPr = TOKEN_CPID_CTRL_PR_PROP;
constexpr int kCc = TOKEN_CPID_CTRL_CC_PROP;
// Option values are strings, so the on and off numbers are written as text. They apply where the
// parser translates the typed word, as in pr=on; where it keeps the word, a row holds the spelling
// instead, such as ON for includessds=ON.
const char* const kOn = "516";
const char* const kOff = "517";

// A start time becomes four entries under one key, split but not normalised: 2024/01/02 03 gives
// 2024, 01, 02, 03, while 2024/1/2 0 keeps 1, 2, 0. TOKEN_EXEC_FREQUENCY is an empty marker
// followed by its unit. VD lists are expanded in rising order whichever end is typed first, so
// excludevd=9-7 gives 7, 8, 9 and then the list's own key holding the typed word; none adds no
// numbers and keeps its spelling. The schedule key comes last after on or after settings, but
// first with off and factory.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleLines,
    ::testing::Values(AcceptedLine{"/c0 show pr", TOKEN_SHOW, kPr, 1, {{TOKEN_PATROLREAD, ""}}},
                      AcceptedLine{"/c0 show patrolread", TOKEN_SHOW, kPr, 1, {{TOKEN_PATROLREAD, ""}}},
                      AcceptedLine{"/c0 show cc", TOKEN_SHOW, kCc, 1, {{TOKEN_CC, ""}}},
                      AcceptedLine{"/c0 show consistencycheck", TOKEN_SHOW, kCc, 1, {{TOKEN_CC, ""}}},
                      // off: the schedule key still holds on; the mode carries off
                      AcceptedLine{"/c0 set pr=off", TOKEN_SET, kPr, 1, {{TOKEN_PATROLREAD, kOn}, {TOKEN_MODE, kOff}}},
                      AcceptedLine{"/c0 set cc=off", TOKEN_SET, kCc, 1, {{TOKEN_CC, kOn}, {TOKEN_MODE, kOff}}},
                      AcceptedLine{"/c0 set pr=on", TOKEN_SET, kPr, 1, {{TOKEN_MODE, kOn}, {TOKEN_PATROLREAD, kOn}}},
                      AcceptedLine{"/c0 set patrolread=on starttime=2024/01/02 03 execfrequency days=7",
                                   TOKEN_SET,
                                   kPr,
                                   1,
                                   {{TOKEN_MODE, kOn},
                                    {TOKEN_STARTTIME, "2024"},
                                    {TOKEN_STARTTIME, "01"},
                                    {TOKEN_STARTTIME, "02"},
                                    {TOKEN_STARTTIME, "03"},
                                    {TOKEN_EXEC_FREQUENCY, ""},
                                    {TOKEN_DAYS, "7"},
                                    {TOKEN_PATROLREAD, kOn}}},
                      AcceptedLine{"/c0 set consistencycheck=on starttime=2025/12/31 23 execfrequency hours=4",
                                   TOKEN_SET,
                                   kCc,
                                   1,
                                   {{TOKEN_MODE, kOn},
                                    {TOKEN_STARTTIME, "2025"},
                                    {TOKEN_STARTTIME, "12"},
                                    {TOKEN_STARTTIME, "31"},
                                    {TOKEN_STARTTIME, "23"},
                                    {TOKEN_EXEC_FREQUENCY, ""},
                                    {TOKEN_HOURS, "4"},
                                    {TOKEN_CC, kOn}}},
                      AcceptedLine{
                          "/c0 set pr factory", TOKEN_SET, kPr, 1, {{TOKEN_PATROLREAD, kOn}, {TOKEN_FACTORY, ""}}},
                      AcceptedLine{"/c0 set cc factory", TOKEN_SET, kCc, 1, {{TOKEN_CC, kOn}, {TOKEN_FACTORY, ""}}},
                      // settings in any order, repeats kept, no mode key
                      AcceptedLine{"/c0 set pr maxconcurrentpd=4 includessds=ON execfrequency weeks=2 "
                                   "maxconcurrentpd=8",
                                   TOKEN_SET,
                                   kPr,
                                   1,
                                   {{TOKEN_MAXCONCURRENT_PD, "4"},
                                    {TOKEN_INCLUDESSDS, "ON"},
                                    {TOKEN_EXEC_FREQUENCY, ""},
                                    {TOKEN_WEEKS, "2"},
                                    {TOKEN_MAXCONCURRENT_PD, "8"},
                                    {TOKEN_PATROLREAD, kOn}}},
                      AcceptedLine{"/c0 set pr starttime=2024/1/2 0 excludevd=9-7 includevd=none",
                                   TOKEN_SET,
                                   kPr,
                                   1,
                                   {{TOKEN_STARTTIME, "2024"},
                                    {TOKEN_STARTTIME, "1"},
                                    {TOKEN_STARTTIME, "2"},
                                    {TOKEN_STARTTIME, "0"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "7"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "8"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "9"},
                                    {TOKEN_EXCLUDE_VD, "excludevd"},
                                    {TOKEN_INCLUDE_VD, "none"},
                                    {TOKEN_PATROLREAD, kOn}}},
                      AcceptedLine{"/c0 set cc excludevd=1-3,5 includevd=none maxvd=2",
                                   TOKEN_SET,
                                   kCc,
                                   1,
                                   {{TOKEN_OBJ_VD_EXCLUDE, "1"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "2"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "3"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "5"},
                                    {TOKEN_EXCLUDE_VD, "excludevd"},
                                    {TOKEN_INCLUDE_VD, "none"},
                                    {TOKEN_MAX_VD, "2"},
                                    {TOKEN_CC, kOn}}},
                      AcceptedLine{"/c0 set cc IncludeVD=4,65534 excludevd=None",
                                   TOKEN_SET,
                                   kCc,
                                   1,
                                   {{TOKEN_OBJ_VD_INCLUDE, "4"},
                                    {TOKEN_OBJ_VD_INCLUDE, "65534"},
                                    {TOKEN_INCLUDE_VD, "IncludeVD"},
                                    {TOKEN_EXCLUDE_VD, "None"},
                                    {TOKEN_CC, kOn}}},
                      // one range token of three parts ("9-1" and "2-0" written together) reads as 9-12
                      AcceptedLine{"/c0 set cc excludevd=9-12-0",
                                   TOKEN_SET,
                                   kCc,
                                   1,
                                   {{TOKEN_OBJ_VD_EXCLUDE, "9"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "10"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "11"},
                                    {TOKEN_OBJ_VD_EXCLUDE, "12"},
                                    {TOKEN_EXCLUDE_VD, "excludevd"},
                                    {TOKEN_CC, kOn}}}));

// Show, get, set and delete of snapshot dumps share this id, so the verb token is what separates
// deleting dumps from listing them.
constexpr int kDump = TOKEN_CPID_SNAPDUMP;

// The list follows the order in which the parser finishes its rules, not the order of typing. A
// trailing flag is appended before the form around it: id=3 norttdump gives TOKEN_NORTTDUMP and
// then TOKEN_ID, and ondemand force norttdump puts both flags ahead of TOKEN_ONDEMAND. With
// debugfile typed before norttdump, the file name still ends up last. pf=1,3-4 is expanded to 1,
// 3, 4. TOKEN_NORTTDUMP holds the word as typed, while force, all, ondemand and enhanced are empty
// markers. Fault codes stay text, so 0x1f is not converted.
INSTANTIATE_TEST_SUITE_P(
    Snapdump, ScheduleLines,
    ::testing::Values(
        AcceptedLine{"/c0 show snapdump", TOKEN_SHOW, kDump, 1, {}},
        AcceptedLine{"/c0 get snapdump id=3", TOKEN_GET, kDump, 1, {{TOKEN_ID, "3"}}},
        AcceptedLine{
            "/c0 get snapdump id=3 norttdump", TOKEN_GET, kDump, 1, {{TOKEN_NORTTDUMP, "norttdump"}, {TOKEN_ID, "3"}}},
        AcceptedLine{
            "/c0 get snapdump all NoRttDump", TOKEN_GET, kDump, 1, {{TOKEN_NORTTDUMP, "NoRttDump"}, {TOKEN_ALL, ""}}},
        AcceptedLine{"/c0 get snapdump ondemand", TOKEN_GET, kDump, 1, {{TOKEN_ONDEMAND, ""}}},
        AcceptedLine{"/c0 get snapdump ondemand force norttdump",
                     TOKEN_GET,
                     kDump,
                     1,
                     {{TOKEN_FORCE, ""}, {TOKEN_NORTTDUMP, "norttdump"}, {TOKEN_ONDEMAND, ""}}},
        AcceptedLine{"/c0 get snapdump ondemand pf=1,3-4 force",
                     TOKEN_GET,
                     kDump,
                     1,
                     {{TOKEN_OBJ_FUNC, "1"},
                      {TOKEN_OBJ_FUNC, "3"},
                      {TOKEN_OBJ_FUNC, "4"},
                      {TOKEN_FORCE, ""},
                      {TOKEN_ONDEMAND, ""}}},
        AcceptedLine{"/c0 get snapdump ondemand exttty norttdump",
                     TOKEN_GET,
                     kDump,
                     1,
                     {{TOKEN_EXT_TTY, ""}, {TOKEN_NORTTDUMP, "norttdump"}, {TOKEN_ONDEMAND, ""}}},
        AcceptedLine{"/c0 get snapdump ondemand debugfile=/tmp/d.bin norttdump",
                     TOKEN_GET,
                     kDump,
                     1,
                     {{TOKEN_NORTTDUMP, "norttdump"}, {TOKEN_ONDEMAND, ""}, {TOKEN_DEBUG_FILE, "/tmp/d.bin"}}},
        AcceptedLine{"/c0 set snapdump faultcode=0x1f debugfile=dbg.txt",
                     TOKEN_SET,
                     kDump,
                     1,
                     {{TOKEN_FAULT_CODE, "0x1f"}, {TOKEN_DEBUG_FILE, "dbg.txt"}}},
        AcceptedLine{"/c0 set snapdump faultcode=7 debugfile=dbg.txt norttdump",
                     TOKEN_SET,
                     kDump,
                     1,
                     {{TOKEN_NORTTDUMP, "norttdump"}, {TOKEN_FAULT_CODE, "7"}, {TOKEN_DEBUG_FILE, "dbg.txt"}}},
        AcceptedLine{"/c0 delete snapdump", TOKEN_DELETE, kDump, 1, {}},
        AcceptedLine{"/c0 delete snapdump force", TOKEN_DELETE, kDump, 1, {{TOKEN_FORCE, ""}}},
        AcceptedLine{"/c0 delete snapdump enhanced", TOKEN_DELETE, kDump, 1, {{TOKEN_ENHANCED, ""}}}));

// One id serves show, set and reset on a phy path; set rows are told apart by the key of their
// setting.
constexpr int kPhy = TOKEN_CPID_CTRL_PHYINFO;

// Phy entries lead each list because the path is read before the verb. p0-1 is expanded to entries
// 0 and 1, but pall stays a single entry, 577, so a reader of the list must not expect one entry
// per phy. A phytype filter comes before the main key even when typed after it: state=Off
// phytype=sas gives TOKEN_PHY_TYPE and then TOKEN_STATE. Speeds and states keep their typed text,
// as with 22.5 and Off. The last line starts with one backslash, escaped in the C++ literal.
INSTANTIATE_TEST_SUITE_P(
    Phys, ScheduleLines,
    ::testing::Values(
        AcceptedLine{"/c0/p1 show", TOKEN_SHOW, kPhy, 1, {{TOKEN_OBJ_PHY, "1"}}},
        AcceptedLine{
            "/c0/pall show phytype=pcie", TOKEN_SHOW, kPhy, 1, {{TOKEN_OBJ_PHY, "577"}, {TOKEN_PHY_TYPE, "pcie"}}},
        AcceptedLine{"/c0/p0-1 show all phytype=sas",
                     TOKEN_SHOW,
                     kPhy,
                     1,
                     {{TOKEN_OBJ_PHY, "0"}, {TOKEN_OBJ_PHY, "1"}, {TOKEN_PHY_TYPE, "sas"}, {TOKEN_ALL, ""}}},
        AcceptedLine{
            "/c0/p0 set saslinkspeed=22.5", TOKEN_SET, kPhy, 1, {{TOKEN_OBJ_PHY, "0"}, {TOKEN_PHY_LINK_SPEED, "22.5"}}},
        AcceptedLine{
            "/c0/p0 set saslinkspeed=12", TOKEN_SET, kPhy, 1, {{TOKEN_OBJ_PHY, "0"}, {TOKEN_PHY_LINK_SPEED, "12"}}},
        AcceptedLine{
            "/c0/p2 set pcielinkspeed=2.5", TOKEN_SET, kPhy, 1, {{TOKEN_OBJ_PHY, "2"}, {TOKEN_PCI_LANE_SPEED, "2.5"}}},
        AcceptedLine{"/c0/p3 set state=Off phytype=sas",
                     TOKEN_SET,
                     kPhy,
                     1,
                     {{TOKEN_OBJ_PHY, "3"}, {TOKEN_PHY_TYPE, "sas"}, {TOKEN_STATE, "Off"}}},
        // the reset key holds the leading slash of the path as typed
        AcceptedLine{"/c0/p1 reset phyerrorcounters", TOKEN_RESET, kPhy, 1, {{TOKEN_OBJ_PHY, "1"}, {TOKEN_RESET, "/"}}},
        AcceptedLine{"\\c0/p1 reset phyerrorcounters phytype=pcie",
                     TOKEN_RESET,
                     kPhy,
                     1,
                     {{TOKEN_OBJ_PHY, "1"}, {TOKEN_PHY_TYPE, "pcie"}, {TOKEN_RESET, "\\"}}}));

// Refusals need their own suite because a parameterised suite has one parameter type, and a
// RefusedLine carries a message where an AcceptedLine carries the command.
class ScheduleRefusals : public RefusedLines {};

TEST_P(ScheduleRefusals, EndTheParseWithTheText)
{
    // Controller 0 is again supplied here and not in the rows. Rows refused for a bad value list
    // the options appended up to and including that value, while syntax-error rows carry an empty
    // list, even for a /c0/p1 path.
    expectRefused(GetParam(), {{TOKEN_OBJ_CONTROLLER, "0"}});
}

// The accepted tables show 65534 being taken as a VD number; 65535 is refused. For
// excludevd=65533-65540 the parser appends 65533, 65534 and 65535, stops there and never reaches
// 65540. includevd=65540-65534 is put in rising order first, so it leaves 65534 and 65535. In
// 1,70000 the valid 1 stays in the list. maxconcurrentpd belongs to patrol read and maxvd to
// consistency check, so each is refused under the other. The pf=255 message ends in a space that
// belongs to the text. A grammar change that alters what may come next can also alter an expecting
// part.
INSTANTIATE_TEST_SUITE_P(
    Table, ScheduleRefusals,
    ::testing::Values(
        // VD list limits: a number is appended, then checked
        RefusedLine{
            "/c0 set cc excludevd=65535", "Invalid excluded VD number", false, {{TOKEN_OBJ_VD_EXCLUDE, "65535"}}},
        RefusedLine{"/c0 set pr excludevd=1,70000",
                    "Invalid excluded VD number",
                    false,
                    {{TOKEN_OBJ_VD_EXCLUDE, "1"}, {TOKEN_OBJ_VD_EXCLUDE, "70000"}}},
        RefusedLine{
            "/c0 set cc excludevd=65533-65540",
            "Invalid excluded VD range",
            false,
            {{TOKEN_OBJ_VD_EXCLUDE, "65533"}, {TOKEN_OBJ_VD_EXCLUDE, "65534"}, {TOKEN_OBJ_VD_EXCLUDE, "65535"}}},
        RefusedLine{
            "/c0 set cc includevd=65535", "Invalid included VD number", false, {{TOKEN_OBJ_VD_INCLUDE, "65535"}}},
        RefusedLine{"/c0 set pr includevd=65540-65534",
                    "Invalid included VD range",
                    false,
                    {{TOKEN_OBJ_VD_INCLUDE, "65534"}, {TOKEN_OBJ_VD_INCLUDE, "65535"}}},
        // after =on only nothing or start time with frequency
        RefusedLine{"/c0 set pr=on starttime=2024/01/02 03",
                    "syntax error, unexpected $end, expecting TOKEN_EXEC_FREQUENCY",
                    false,
                    {}},
        RefusedLine{"/c0 set pr=on execfrequency days=1",
                    "syntax error, unexpected TOKEN_EXEC_FREQUENCY, expecting $end",
                    false,
                    {}},
        RefusedLine{
            "/c0 set pr=on rebuildrate=30", "syntax error, unexpected TOKEN_REBUILDRATE, expecting $end", false, {}},
        RefusedLine{"/c0 set cc maxconcurrentpd=2", "syntax error, unexpected TOKEN_MAXCONCURRENT_PD", false, {}},
        RefusedLine{"/c0 set pr maxvd=2", "syntax error, unexpected TOKEN_MAX_VD", false, {}},
        RefusedLine{"/c0 set pr", "syntax error, unexpected $end", false, {}},
        // snapdump: faultcode needs debugfile; one pf list
        RefusedLine{
            "/c0 set snapdump faultcode=1", "syntax error, unexpected $end, expecting TOKEN_DEBUG_FILE", false, {}},
        RefusedLine{"/c0 get snapdump ondemand pf=1 pf=2",
                    "syntax error, unexpected TOKEN_OBJ_FUNC, expecting $end",
                    false,
                    {}},
        RefusedLine{
            "/c0 get snapdump ondemand pf=255", "Invalid object range or count ", false, {{TOKEN_OBJ_FUNC, "255"}}},
        RefusedLine{"/c0 get snapdump ondemand debugfile=d force",
                    "syntax error, unexpected TOKEN_FORCE, expecting $end",
                    false,
                    {}},
        // phys: one setting per command
        RefusedLine{"/c0/p1 set state=on saslinkspeed=12",
                    "syntax error, unexpected TOKEN_PHY_LINK_SPEED, expecting $end",
                    false,
                    {}},
        RefusedLine{"/c0/p1 set saslinkspeed=12 phytype=sas",
                    "syntax error, unexpected TOKEN_PHY_TYPE, expecting $end",
                    false,
                    {}}));

}  // namespace
}  // namespace parsertest
