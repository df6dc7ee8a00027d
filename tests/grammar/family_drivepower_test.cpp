// Drive recovery, reconfiguration, performance monitor, spin-up and power-state forms:
// the command each line yields, with its options in order, and the refused lines.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

// Checks drive recovery, reconfiguration, performance monitor, spin-up and power-state lines
// against the command they should yield. Unlike a table with full option lists, the accepted rows
// here hold just the options that follow the path; the test body works out the path entries from
// the line's text and hands both to expectAccepted. The last field of a row selects the edition,
// so one line can be tried in both. Refused rows go through expectRefused with the exact text.
class DriveLines : public AcceptedLines {};

// Lines on a drive path use /c0/e252/s1.
TEST_P(DriveLines, FillTheCommandInOrder)
{
    const AcceptedLine& c = GetParam();
    // Each accepted line in this file starts with /c0, so the controller entry is unconditional.
    Options pathKeys{{TOKEN_OBJ_CONTROLLER, "0"}};
    // rfind with position 0 can match only at the start, which makes this a prefix test. The space
    // after s1 keeps a path such as /c0/e252/s10 from matching. A row on another drive path would
    // get the controller entry alone, so new rows must use this drive or extend the check.
    if (std::string(c.line).rfind("/c0/e252/s1 ", 0) == 0) {
        pathKeys.emplace_back(TOKEN_OBJ_ENCLOSURE, "252");
        pathKeys.emplace_back(TOKEN_OBJ_SLOT, "1");
    }
    // For "/c0/e252/s1 stop recovery" the path entries are controller 0, enclosure 252 and slot 1,
    // and the row itself adds just TOKEN_RECOVERY.
    expectAccepted(c, pathKeys);
}

// Several command words share each of these processor ids: show, start and stop all lead to
// kRecovery, so the token is what tells the requests apart.
constexpr int kRecovery = TOKEN_CPID_DRIVE_RECOVERY;
constexpr int kReconfig = TOKEN_CPID_DRIVE_RECONFIG;
constexpr int kDpm = TOKEN_CPID_DPM;

// drives=252:1,3 as the shared drive list appends it
const Options kDrives{{TOKEN_OBJ_PD, "1"},
                      {TOKEN_OBJ_ENCLOSURE, "252"},
                      {TOKEN_OBJ_PD, "3"},
                      {TOKEN_OBJ_ENCLOSURE, "252"},
                      {TOKEN_DG, "2"}};

// Concatenates option lists in the order given, so a row can place its own keys before or after
// kDrives. In a call such as join({{{TOKEN_DPM, ""}}, kDrives}) the outer braces are the list of
// parts, the next pair is one Options and the innermost pair a single entry.
Options join(std::initializer_list<Options> parts)
{
    Options out;
    // Elements of an initializer_list are const, so the parts are copied from and not moved. An
    // empty part adds nothing.
    for (const Options& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// type=raid is accepted in both editions with the same keys, hence two rows that differ only in
// the last field. The type word becomes a key without a value, TOKEN_RAID_STR or TOKEN_JBOD, and
// stands before TOKEN_RECONFIGINFO. In the start rows, too, the operation key closes the list:
// "start reconfig ns=1 option=2" stores TOKEN_NS, TOKEN_OPTION and then TOKEN_RECONFIG.
INSTANTIATE_TEST_SUITE_P(
    RecoveryAndReconfig, DriveLines,
    ::testing::Values(
        AcceptedLine{"/c0 show unusabledriveinfo", TOKEN_SHOW, kRecovery, 1, {{TOKEN_UNUSABLEDRIVEINFO, ""}}, false},
        AcceptedLine{"/c0/e252/s1 start recovery", TOKEN_START, kRecovery, 1, {{TOKEN_RECOVERY, ""}}, false},
        AcceptedLine{"/c0/e252/s1 start recovery force",
                     TOKEN_START,
                     kRecovery,
                     1,
                     {{TOKEN_FORCE, ""}, {TOKEN_RECOVERY, ""}},
                     false},
        AcceptedLine{"/c0/e252/s1 stop recovery", TOKEN_STOP, kRecovery, 1, {{TOKEN_RECOVERY, ""}}, false},
        AcceptedLine{"/c0/e252/s1 show reconfiginfo type=raid",
                     TOKEN_SHOW,
                     kReconfig,
                     1,
                     {{TOKEN_RAID_STR, ""}, {TOKEN_RECONFIGINFO, ""}},
                     false},
        AcceptedLine{"/c0/e252/s1 show reconfiginfo type=raid",
                     TOKEN_SHOW,
                     kReconfig,
                     1,
                     {{TOKEN_RAID_STR, ""}, {TOKEN_RECONFIGINFO, ""}},
                     true},
        // the edition pair: both twins append the jbod key
        AcceptedLine{"/c0/e252/s1 show reconfiginfo type=jbod",
                     TOKEN_SHOW,
                     kReconfig,
                     1,
                     {{TOKEN_JBOD, ""}, {TOKEN_RECONFIGINFO, ""}},
                     false},
        AcceptedLine{"/c0/e252/s1 show reconfiginfo type=nonraid",
                     TOKEN_SHOW,
                     kReconfig,
                     1,
                     {{TOKEN_JBOD, ""}, {TOKEN_RECONFIGINFO, ""}},
                     true},
        AcceptedLine{"/c0/e252/s1 start reconfig ns=1 option=2",
                     TOKEN_START,
                     kReconfig,
                     1,
                     {{TOKEN_NS, "1"}, {TOKEN_OPTION, "2"}, {TOKEN_RECONFIG, ""}},
                     false},
        AcceptedLine{"/c0/e252/s1 start reconfig ns=4 option=0 metadatatype=3",
                     TOKEN_START,
                     kReconfig,
                     1,
                     {{TOKEN_NS, "4"}, {TOKEN_OPTION, "0"}, {TOKEN_METADATATYPE, "3"}, {TOKEN_RECONFIG, ""}},
                     false}));

// Where TOKEN_DPM sits depends on the command: first for start, last for set and show, and absent
// for get, which stores just TOKEN_STATUS or TOKEN_CONFIG. Both start options may be left out, and
// one that is missing gets no entry rather than a default value. For show the type is the value of
// TOKEN_CLI_TYPE in its typed case, such as RA or Lct, unlike reconfiginfo, which turns its type
// into a key.
INSTANTIATE_TEST_SUITE_P(
    PerformanceMonitor, DriveLines,
    ::testing::Values(
        // the start key comes before the start options
        AcceptedLine{"/c0 start dpm drives=252:1,3", TOKEN_START, kDpm, 1, join({{{TOKEN_DPM, ""}}, kDrives}), false},
        AcceptedLine{"/c0 start dpm delay=10 maxconcurrentpd=4 drives=252:1,3", TOKEN_START, kDpm, 1,
                     join({{{TOKEN_DPM, ""}, {TOKEN_DELAY, "10"}, {TOKEN_MAXCONCURRENT_PD, "4"}}, kDrives}), false},
        AcceptedLine{"/c0 start dpm delay=10 drives=252:1,3", TOKEN_START, kDpm, 1,
                     join({{{TOKEN_DPM, ""}, {TOKEN_DELAY, "10"}}, kDrives}), false},
        AcceptedLine{"/c0 start dpm maxconcurrentpd=4 drives=252:1,3", TOKEN_START, kDpm, 1,
                     join({{{TOKEN_DPM, ""}, {TOKEN_MAXCONCURRENT_PD, "4"}}, kDrives}), false},
        AcceptedLine{"/c0 stop dpm", TOKEN_STOP, kDpm, 1, {{TOKEN_DPM, ""}}, false},
        AcceptedLine{"/c0 delete dpm", TOKEN_DELETE, kDpm, 1, {{TOKEN_DPM, ""}}, false},
        AcceptedLine{"/c0 get dpm status", TOKEN_GET, kDpm, 1, {{TOKEN_STATUS, ""}}, false},
        AcceptedLine{"/c0 get dpm config", TOKEN_GET, kDpm, 1, {{TOKEN_CONFIG, ""}}, false},
        AcceptedLine{"/c0 set dpm duration=60 rafactor=2",
                     TOKEN_SET,
                     kDpm,
                     1,
                     {{TOKEN_DURATION, "60"}, {TOKEN_RAFACTOR, "2"}, {TOKEN_DPM, ""}},
                     false},
        AcceptedLine{"/c0 set dpm duration=60", TOKEN_SET, kDpm, 1, {{TOKEN_DURATION, "60"}, {TOKEN_DPM, ""}}, false},
        AcceptedLine{"/c0 set dpm rafactor=2", TOKEN_SET, kDpm, 1, {{TOKEN_RAFACTOR, "2"}, {TOKEN_DPM, ""}}, false},
        AcceptedLine{
            "/c0/e252/s1 show dpm type=RA", TOKEN_SHOW, kDpm, 1, {{TOKEN_CLI_TYPE, "RA"}, {TOKEN_DPM, ""}}, false},
        AcceptedLine{
            "/c0/e252/s1 show dpm type=hist", TOKEN_SHOW, kDpm, 1, {{TOKEN_CLI_TYPE, "hist"}, {TOKEN_DPM, ""}}, false},
        AcceptedLine{
            "/c0/e252/s1 show dpm type=Lct", TOKEN_SHOW, kDpm, 1, {{TOKEN_CLI_TYPE, "Lct"}, {TOKEN_DPM, ""}}, false},
        AcceptedLine{
            "/c0/e252/s1 show dpm type=ext", TOKEN_SHOW, kDpm, 1, {{TOKEN_CLI_TYPE, "ext"}, {TOKEN_DPM, ""}}, false}));

// spinup adds its key after the drives, while drivepowerstate puts the state before them. The
// states on and off are keys with empty values here, not a number stored under a key as in "set
// security=on".
INSTANTIATE_TEST_SUITE_P(
    SpinUpAndPower, DriveLines,
    ::testing::Values(AcceptedLine{"/c0 spinup drives=252:1,3", TOKEN_SPINUP, TOKEN_CPID_DRV_SPINUP, 1,
                                   join({kDrives, {{TOKEN_SPINUP, ""}}}), false},
                      AcceptedLine{"/c0 set drivepowerstate=powercycle drives=252:1,3", TOKEN_SET,
                                   TOKEN_CPID_DRIVE_DFCSTATE, 1, join({{{TOKEN_POWERCYCLE, ""}}, kDrives}), false},
                      AcceptedLine{"/c0 set drivepowerstate=on drives=252:1,3", TOKEN_SET, TOKEN_CPID_DRIVE_DFCSTATE, 1,
                                   join({{{TOKEN_ON, ""}}, kDrives}), false},
                      AcceptedLine{"/c0 set drivepowerstate=OFF drives=252:1,3", TOKEN_SET, TOKEN_CPID_DRIVE_DFCSTATE,
                                   1, join({{{TOKEN_OFF, ""}}, kDrives}), false}));

class DriveRefusals : public RefusedLines {};

TEST_P(DriveRefusals, EndTheParseWithTheText)
{
    expectRefused(GetParam());
}

// The trailing space belongs to the expected text.
const char* const kOption = "Invalid command option ";
// Shared by the three drives=all rows. "all" is recognized as a word of its own, so the refusal
// comes from what may follow drives= in these forms.
const char* const kNoAll =
    "syntax error, unexpected TOKEN_ALL, expecting TOKEN_NUMBER or TOKEN_RANGE_OF_NUMBERS or "
    "TOKEN_OBJ_DG";

// The first two rows mirror the accepted type=jbod and type=nonraid rows with the edition swapped.
// Option order is fixed even where each option may be left out: after maxconcurrentpd= a delay= no
// longer fits, and "set dpm rafactor=2" is already complete, so a following duration= meets
// "expecting $end". Wrong values differ in how they are reported: raw is a word the scanner knows
// and appears as TOKEN_RAW, while standby comes out as TOKEN_UNKNOWN.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveRefusals,
    ::testing::Values(
        RefusedLine{"/c0/e252/s1 show reconfiginfo type=nonraid", kOption, false},
        RefusedLine{"/c0/e252/s1 show reconfiginfo type=jbod", kOption, true},
        // required parts and fixed orders
        RefusedLine{"/c0/e252/s1 show reconfiginfo", "syntax error, unexpected $end, expecting TOKEN_CLI_TYPE", false},
        RefusedLine{"/c0/e252/s1 start reconfig option=2 ns=1",
                    "syntax error, unexpected TOKEN_OPTION, expecting TOKEN_NS", false},
        RefusedLine{"/c0/e252/s1 start reconfig ns=1", "syntax error, unexpected $end, expecting TOKEN_OPTION", false},
        RefusedLine{"/c0 start dpm", "syntax error, unexpected $end, expecting TOKEN_DRIVES", false},
        RefusedLine{"/c0 start dpm maxconcurrentpd=4 delay=10 drives=252:1",
                    "syntax error, unexpected TOKEN_DELAY, expecting TOKEN_DRIVES", false},
        RefusedLine{"/c0 set dpm rafactor=2 duration=60", "syntax error, unexpected TOKEN_DURATION, expecting $end",
                    false},
        RefusedLine{"/c0 set dpm",
                    "syntax error, unexpected $end, expecting TOKEN_DURATION or "
                    "TOKEN_RAFACTOR",
                    false},
        RefusedLine{"/c0/e252/s1 show dpm", "syntax error, unexpected $end, expecting TOKEN_CLI_TYPE", false},
        RefusedLine{"/c0/e252/s1 show dpm type=raw",
                    "syntax error, unexpected TOKEN_RAW, expecting TOKEN_RA or TOKEN_HIST or "
                    "TOKEN_LCT or TOKEN_EXT",
                    false},
        // drives=all is not taken by these forms
        RefusedLine{"/c0 spinup drives=all", kNoAll, false},
        RefusedLine{"/c0 set drivepowerstate=on drives=all", kNoAll, false},
        RefusedLine{"/c0 start dpm drives=all", kNoAll, false},
        RefusedLine{"/c0 spinup", "syntax error, unexpected $end, expecting TOKEN_DRIVES", false},
        RefusedLine{"/c0 set drivepowerstate=standby drives=252:1",
                    "syntax error, unexpected TOKEN_UNKNOWN, expecting TOKEN_ON or TOKEN_OFF or "
                    "TOKEN_POWERCYCLE",
                    false}));

}  // namespace
}  // namespace parsertest
