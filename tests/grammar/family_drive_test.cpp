// Enclosure and drive show, enclosure time, hot spares, drive states and missing-drive
// insertion: what each form stores, in order, and the lines refused.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/families/DriveLists.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// Feeds whole command lines to the parser and checks what comes out: for an accepted line the
// command token, the processor id, the object type and the option list in exact order, for a
// refused line the error text. Table rows reach the parser through expectAccepted and
// expectRefused, while the range, count and edition tests call parseProgram and inspect the
// Outcome themselves. Two pieces of state outlive a single parse: the drive list state, reset
// before each test, and the global isOEMQuor, which EditionScope changes and restores. Expected
// options start with the path entries that drive() or encl() supply.
constexpr int C = TOKEN_OBJ_CONTROLLER, E = TOKEN_OBJ_ENCLOSURE, S = TOKEN_OBJ_SLOT;

// The path entries of /c0/e252/s3 and /c0/e252, then `rest`.
Options drive(Options rest)
{
    // Path entries lead because options are compared in order; numbers from the path are kept as
    // text, so the enclosure is "252" and not an integer.
    Options out{{C, "0"}, {E, "252"}, {S, "3"}};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}
Options encl(Options rest)
{
    // The same prefix without the slot entry, for forms that address the enclosure itself.
    Options out{{C, "0"}, {E, "252"}};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// Fixture shared by all suites in this file. The parameterized suites derive from it too, so their
// rows get the same reset as the plain TEST_F cases.
class DriveFamily : public ParserTest {
 protected:
    void SetUp() override
    {
        ParserTest::SetUp();
        // Runs before each test, so no case starts from drive list state left by the one before
        // it, and rows can be reordered or run alone.
        drivelist::resetForTest();
    }
};

// Sets the edition for one case and puts the previous one back.
class EditionScope {
 public:
    // saved_ is initialized before the body assigns isOEMQuor, so it holds the old edition and not
    // the new one.
    explicit EditionScope(bool quor) : saved_(isOEMQuor) { isOEMQuor = quor; }
    // Being a destructor, this also runs when a failed ASSERT returns early from the test, so the
    // edition does not leak into later cases.
    ~EditionScope() { isOEMQuor = saved_; }
    // A copy would write its saved value back a second time, possibly after another scope had set
    // a different edition.
    EditionScope(const EditionScope&) = delete;
    EditionScope& operator=(const EditionScope&) = delete;

 private:
    bool saved_;
};

// WithParamInterface adds the row parameter to a fixture that already derives from ParserTest,
// which keeps the drive list reset in SetUp for each row.
class DriveAccepted : public DriveFamily, public ::testing::WithParamInterface<AcceptedLine> {};

TEST_P(DriveAccepted, StoreTokenProcessorAndOptionsInOrder)
{
    expectAccepted(GetParam());
}

// Short names that keep the rows readable: command tokens, and the processor ids they are paired
// with.
constexpr int SHOW = TOKEN_SHOW, ENCL = TOKEN_CPID_SHOW_ENCL_INFO, PD = TOKEN_CPID_SHOW_DRIVE_INFO,
              OPER = TOKEN_CPID_SHOW_DRV_OPER_STAT, SET = TOKEN_SET, STATE = TOKEN_CPID_SET_DRV_STATE;

// Each row gives the line, command token, processor id, object type and options. Entry order is
// part of the expectation and often differs from typing order: "set online force" stores
// TOKEN_FORCE and then TOKEN_ONLINE. Synonyms collapse to one key, so both patrolread and pr store
// TOKEN_PATROLREAD, and on or off after smartstate= is stored as the text 516 or 517. TOKEN_DG has
// two uses: "add hotspare dgs=0,2-3" stores the groups 0, 2 and 3 under TOKEN_ARRAYS and then
// TOKEN_DG with no value, while "insert dg=0" stores the number in TOKEN_DG itself.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveAccepted,
    ::testing::Values(
        AcceptedLine{"/c0/e252 show", SHOW, ENCL, 1, encl({})},
        AcceptedLine{"/c0/e252 show all", SHOW, ENCL, 1, encl({{TOKEN_ALL, ""}})},
        AcceptedLine{"/c0/e252 show status", SHOW, ENCL, 1, encl({{TOKEN_STATUS, ""}})},
        AcceptedLine{"/c0/e252 show phyerrorcounters", SHOW, ENCL, 1, encl({{TOKEN_PHY_ERROR_COUNTERS, ""}})},
        // eall is stored as typed
        AcceptedLine{"/c0/EALL show", SHOW, ENCL, 1, {{C, "0"}, {E, "EALL"}}},
        AcceptedLine{"/c0/e252 set time=SystemTime", SET, TOKEN_CPID_SET_ENCL_INFO, 1,
                     encl({{TOKEN_TIME, "SystemTime"}})},
        AcceptedLine{"/c0/e252/s3 show", SHOW, PD, 1, drive({})},
        AcceptedLine{"/c0/e252/s3 show all", SHOW, PD, 1, drive({{TOKEN_ALL, ""}})},
        // noosdrivename is read before all's own option is added
        AcceptedLine{"/c0/e252/s3 show all NoOsDriveName", SHOW, PD, 1,
                     drive({{TOKEN_NO_OSDRIVENAME, "NoOsDriveName"}, {TOKEN_ALL, ""}})},
        // the operation-state words hand the command to another processor
        AcceptedLine{"/c0/e252/s3 show rebuild", SHOW, OPER, 1, drive({{TOKEN_REBUILD, ""}})},
        AcceptedLine{"/c0/e252/s3 show clear", SHOW, OPER, 1, drive({{TOKEN_CLEAR, ""}})},
        AcceptedLine{"/c0/e252/s3 show replacedrive", SHOW, OPER, 1, drive({{TOKEN_REPLACE_DRIVE, ""}})},
        AcceptedLine{"/c0/e252/s3 show security keyid", SHOW, OPER, 1, drive({{TOKEN_KEYID, ""}})},
        AcceptedLine{"/c0/e252/s3 show erase", SHOW, OPER, 1, drive({{TOKEN_ERASE, ""}})},
        AcceptedLine{"/c0/e252/s3 show phyerrorcounters", SHOW, OPER, 1, drive({{TOKEN_PHY_ERROR_COUNTERS, ""}})},
        AcceptedLine{"/c0/e252/s3 show smartinformation", SHOW, OPER, 1, drive({{TOKEN_SMART_INFORMATION, ""}})},
        AcceptedLine{"/c0/e252/s3 show smart", SHOW, OPER, 1, drive({{TOKEN_SMART, ""}})},
        AcceptedLine{"/c0/e252/s3 show poh", SHOW, OPER, 1, drive({{TOKEN_POH, ""}})},
        AcceptedLine{"/c0/e252/s3 show poh ignoreselftest", SHOW, OPER, 1,
                     drive({{TOKEN_POH, ""}, {TOKEN_IGNORESELFTEST, ""}})},
        AcceptedLine{"/c0/e252/s3 show patrolread", SHOW, OPER, 1, drive({{TOKEN_PATROLREAD, ""}})},
        AcceptedLine{"/c0/e252/s3 show pr", SHOW, OPER, 1, drive({{TOKEN_PATROLREAD, ""}})},
        AcceptedLine{"/c0/e252/s3 show reconfig", SHOW, OPER, 1, drive({{TOKEN_RECONFIG, ""}})},
        // the log page is added last
        AcceptedLine{"/c0/e252/s3 show telemetrylogs logpage=2 file=x.bin", SHOW, OPER, 1,
                     drive({{TOKEN_FILEPATH, "x.bin"}, {TOKEN_TELEMETRYLOGS, ""}, {TOKEN_LOGPAGE, "2"}})},
        AcceptedLine{
            "/c0/e252/s3 show telemetrylogs logpage=2 noofblocks=8 file=x.bin", SHOW, OPER, 1,
            drive(
                {{TOKEN_NOOFBLOCKS, "8"}, {TOKEN_FILEPATH, "x.bin"}, {TOKEN_TELEMETRYLOGS, ""}, {TOKEN_LOGPAGE, "2"}})},
        // hot spares: object type 6, groups then the dg flag then the affinity
        AcceptedLine{"/c0/e252/s3 add hotspare", TOKEN_ADD, TOKEN_CPID_ADD_HSP_DRIVE, 6, drive({})},
        AcceptedLine{"/c0/e252/s3 add hotspare dgs=0,2-3 enclaffinity", TOKEN_ADD, TOKEN_CPID_ADD_HSP_DRIVE, 6,
                     drive({{TOKEN_ARRAYS, "0"},
                            {TOKEN_ARRAYS, "2"},
                            {TOKEN_ARRAYS, "3"},
                            {TOKEN_DG, ""},
                            {TOKEN_ENCL_AFFINITY, ""}})},
        // a reversed range runs upward; a later number has the first one's bound
        AcceptedLine{"/c0/e252/s3 add hotspare dg=5-4,65534", TOKEN_ADD, TOKEN_CPID_ADD_HSP_DRIVE, 6,
                     drive({{TOKEN_ARRAYS, "4"}, {TOKEN_ARRAYS, "5"}, {TOKEN_ARRAYS, "65534"}, {TOKEN_DG, ""}})},
        AcceptedLine{"/c0/e252/s3 add hotspare enclaffinity", TOKEN_ADD, TOKEN_CPID_ADD_HSP_DRIVE, 6,
                     drive({{TOKEN_ENCL_AFFINITY, ""}})},
        AcceptedLine{"/c0/e252/s3 delete hotspare", TOKEN_DELETE, TOKEN_CPID_DELETE_HSP_DRIVE, 1, drive({})},
        // drive states
        AcceptedLine{"/c0/e252/s3 set offline", SET, STATE, 1, drive({{TOKEN_OFFLINE, ""}})},
        AcceptedLine{"/c0/e252/s3 set failed", SET, STATE, 1, drive({{TOKEN_FAILED, ""}})},
        AcceptedLine{"/c0/e252/s3 set online", SET, STATE, 1, drive({{TOKEN_ONLINE, ""}})},
        AcceptedLine{"/c0/e252/s3 set online force", SET, STATE, 1, drive({{TOKEN_FORCE, ""}, {TOKEN_ONLINE, ""}})},
        AcceptedLine{"/c0/e252/s3 set missing", SET, STATE, 1, drive({{TOKEN_MISSING, ""}})},
        AcceptedLine{"/c0/e252/s3 set smartstate=on", SET, STATE, 1, drive({{TOKEN_SMART_STATE, "516"}})},
        AcceptedLine{"/c0/e252/s3 set smartstate=OFF", SET, STATE, 1, drive({{TOKEN_SMART_STATE, "517"}})},
        AcceptedLine{"/c0/e252/s3 set good force", SET, STATE, 1, drive({{TOKEN_FORCE, ""}, {TOKEN_GOOD, ""}})},
        AcceptedLine{"/c0/e252/s3 set bad", SET, STATE, 1, drive({{TOKEN_BAD, ""}})},
        AcceptedLine{"/c0/e252/s3 set uconf force", SET, STATE, 1, drive({{TOKEN_FORCE, ""}, {TOKEN_UCONF, ""}})},
        AcceptedLine{"/c0/e252/s3 set security=on", SET, STATE, 1, drive({{TOKEN_SECURITY, "516"}})},
        // standard edition: jbod with its options, which come before TOKEN_JBOD
        AcceptedLine{"/c0/e252/s3 set jbod", SET, STATE, 1, drive({{TOKEN_JBOD, ""}})},
        AcceptedLine{"/c0/e252/s3 set jbod force NoAutoAssign", SET, STATE, 1,
                     drive({{TOKEN_FORCE, ""}, {TOKEN_NOAUTOASSIGN, "NoAutoAssign"}, {TOKEN_JBOD, ""}})},
        AcceptedLine{"/c0/e252/s3 set jbod security=on cryptoerase noautoassign", SET, STATE, 1,
                     drive({{TOKEN_CRYPTOERASE, ""},
                            {TOKEN_SECURITY, "516"},
                            {TOKEN_NOAUTOASSIGN, "noautoassign"},
                            {TOKEN_JBOD, ""}})},
        AcceptedLine{"/c0/e252/s3 insert dg=0 span=1 row=2", TOKEN_INSERT, TOKEN_CPID_REPLACE_MISSING_DRV, 1,
                     drive({{TOKEN_DG, "0"}, {TOKEN_SPAN, "1"}, {TOKEN_ROWNUM, "2"}})},
        AcceptedLine{"/c0/e252/s3 insert dgs=4 span=0 row=7", TOKEN_INSERT, TOKEN_CPID_REPLACE_MISSING_DRV, 1,
                     drive({{TOKEN_DG, "4"}, {TOKEN_SPAN, "0"}, {TOKEN_ROWNUM, "7"}})},
        // output options still follow
        AcceptedLine{"/c0/e252/s3 show all J", SHOW, PD, 1, drive({{TOKEN_ALL, ""}})}));

// Counterpart of DriveAccepted for lines the parser must turn down, on the same fixture and so
// with the same reset.
class DriveRefused : public DriveFamily, public ::testing::WithParamInterface<RefusedLine> {};

TEST_P(DriveRefused, EndWithTheirText)
{
    expectRefused(GetParam());
}

// Two kinds of refusal appear. Grammar errors name the token that did not fit, with $end for the
// end of the line; the wording is that of Bison, which drops the "expecting" part when more than
// four tokens would be possible, as for a bare "set". Value errors use a fixed text whose trailing
// space is part of the expected string. For drive groups 65534 is the highest number accepted, so
// 65535 is refused as the first number, as the end of a range and after a comma.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveRefused,
    ::testing::Values(
        // the file is required, and the log page with it
        RefusedLine{"/c0/e252/s3 show telemetrylogs logpage=2",
                    "syntax error, unexpected $end, expecting TOKEN_FILEPATH"},
        RefusedLine{"/c0/e252/s3 show telemetrylogs file=x.bin",
                    "syntax error, unexpected TOKEN_FILEPATH, expecting TOKEN_LOGPAGE"},
        // force and security=on exclude each other
        RefusedLine{"/c0/e252/s3 set jbod force security=on",
                    "syntax error, unexpected TOKEN_SECURITY, expecting $end"},
        RefusedLine{"/c0/e252/s3 set security=off", "syntax error, unexpected TOKEN_OFF, expecting TOKEN_ON"},
        RefusedLine{"/c0/e252/s3 set", "syntax error, unexpected $end"},
        // drive groups: the first number and range values are bounded before adding
        RefusedLine{"/c0/e252/s3 add hotspare dgs=65535", "Invalid object range or count "},
        RefusedLine{"/c0/e252/s3 add hotspare dgs=65530-65535", "Invalid object range or count "},
        // a later number too: past 16 bits it would dedicate the spare to another group
        RefusedLine{"/c0/e252/s3 add hotspare dgs=1,65535", "Invalid object range or count "},
        RefusedLine{"/c0/e252/s3 add hotspare dgs=1,65536", "Invalid object range or count "},
        RefusedLine{"/c0/e252/s3 insert dg=0 span=1", "syntax error, unexpected $end, expecting TOKEN_ROWNUM"},
        RefusedLine{"/c0/e252 set time=now",
                    "syntax error, unexpected TOKEN_UNKNOWN, expecting "
                    "TOKEN_SYSTEMTIME"},
        RefusedLine{"/c0/e252/s3 show all all", "syntax error, unexpected TOKEN_ALL, expecting $end"}));

// A range is expanded one number at a time, so a refusal partway leaves the earlier groups in the
// option list.
TEST_F(DriveFamily, RangeValueOutOfBoundIsNotAdded)
{
    Outcome out = parseProgram("/c0/e252/s3 add hotspare dgs=65533-65536");
    EXPECT_EQ(out.error, "Invalid object range or count ");
    // Of 65533-65536 the first two values are stored and 65535 stops the expansion. The TOKEN_DG
    // flag that ends an accepted list is absent, because the parse fails before it is added.
    EXPECT_EQ(out.options, drive({{TOKEN_ARRAYS, "65533"}, {TOKEN_ARRAYS, "65534"}}));
}

// 256 groups are accepted; a 257th number after a comma is refused.
TEST_F(DriveFamily, HotSpareGroupCountIsBounded)
{
    // 0-254 yields 255 groups and the 9 makes 256. That 9 already lies within the range, so the
    // count is of numbers given, not of distinct groups.
    Outcome full = parseProgram("/c0/e252/s3 add hotspare dgs=0-254,9");
    ASSERT_TRUE(full.accepted) << full.error;
    // 0-255 fills all 256 places, so the 9 is number 257. It is far below the value bound, which
    // leaves the count as the reason for the refusal even though both limits share one error text.
    Outcome over = parseProgram("/c0/e252/s3 add hotspare dgs=0-255,9");
    EXPECT_EQ(over.error, "Invalid object range or count ");
}

// One line that exactly one edition takes; the test derives the refusing edition by negating quor.
struct EditionCase {
    const char* line;
    bool quor;  // the edition that accepts the line
    // The full expected list, path entries included. The processor id is not a field because the
    // test expects STATE for each row.
    Options options;
};

class DriveEdition : public DriveFamily, public ::testing::WithParamInterface<EditionCase> {};

// Parses the same line twice, once per edition, so a row fails both when its own edition rejects
// the word and when the other one lets it through.
TEST_P(DriveEdition, AcceptedInOneEditionOnly)
{
    const EditionCase& c = GetParam();
    {
        // The inner block ends this scope before the second one begins, so each saves and restores
        // the edition the test started with.
        EditionScope edition(c.quor);
        Outcome out = parseProgram(c.line);
        // A fatal check, since the options of a refused line would only add noise; it also skips
        // the second half for that row.
        ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
        EXPECT_EQ(out.options, c.options) << c.line;
        EXPECT_EQ(out.processorId, STATE) << c.line;
    }
    {
        EditionScope edition(!c.quor);
        Outcome out = parseProgram(c.line);
        EXPECT_FALSE(out.accepted) << c.line;
        // In the other edition the word is turned down with this text rather than with a syntax
        // error, so the two causes can be told apart.
        EXPECT_EQ(out.error, "Invalid command option ") << c.line;
    }
}

// nonraid stores TOKEN_JBOD just as jbod does, so code reading the options sees one key in both
// editions. Typing order is again not kept: "security=on cryptoerase" stores TOKEN_CRYPTOERASE
// first.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveEdition,
    ::testing::Values(EditionCase{"/c0/e252/s3 set jbod", false, drive({{TOKEN_JBOD, ""}})},
                      EditionCase{"/c0/e252/s3 set nonraid", true, drive({{TOKEN_JBOD, ""}})},
                      EditionCase{"/c0/e252/s3 set nonraid force", true, drive({{TOKEN_FORCE, ""}, {TOKEN_JBOD, ""}})},
                      EditionCase{"/c0/e252/s3 set nonraid security=on cryptoerase", true,
                                  drive({{TOKEN_CRYPTOERASE, ""}, {TOKEN_SECURITY, "516"}, {TOKEN_JBOD, ""}})},
                      EditionCase{"/c0/e252/s3 set jbod noautoassign", false,
                                  drive({{TOKEN_NOAUTOASSIGN, "noautoassign"}, {TOKEN_JBOD, ""}})}));

}  // namespace
}  // namespace parsertest
