// The drive operation commands run end to end on the sample hosts: hot spares made and
// ended, a drive put into an array's lost row, drive operations started, stopped,
// suspended and resumed, erase in its forms with its refusals in their order, unusable
// drives shown and recovered, NVMe drives shown and reformatted; changes a second run
// sees, injected faults and capabilities taken away; text and JSON, whole output and
// exit status.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("drive_ops",
                                    {
                                        {"StopNoDrive", "ctrl_maintenance/DpmShowNoDrive"},
                                        {"EraseStartRefused", "EraseInfoRefused"},
                                        {"HspOnHba", "dispatch/OneController"},
                                        {"EnclosureBeyond16BitsDownload", "SlotBeyond16BitsShow"},
                                        {"HspGroupBeyond16Bits", "SlotBeyond16BitsShow"},
                                        {"SlotBeyond16BitsOffline", "SlotBeyond16BitsShow"},
                                        {"HspNoDrive", "drive_enclosure/EmptySlot"},
                                        {"HspGroupBeyond16BitsSeenLater", "StoppedReplaceDriveFreesItsTarget"},
                                        {"InsertGroupBeyond16Bits", "InsertGroupTooLarge"},
                                        {"InsertTwoSlots", "vd_create/Raid10OnTwo"},
                                        {"SuspendUnsupported", "vd_commands/SuspendUnsupported"},
                                        {"InsertIntoTakenRowSeenLater", "StoppedReplaceDriveFreesItsTarget"},
                                        {"SuspendCopybackAtTarget", "SuspendCopyback"},
                                    });

// One row of the table in cases(). Rows are filled by position, so a new or moved field means
// changing every row. The row gives the starting host, the runs that lead up to the tested one,
// the tested run and its exit status; the expected output is not here but is found by the suite's
// and the case's names.
struct DriveOpsCase {
    // Serves as the gtest name and as the key in kSameAnswers, so a renamed row must be renamed
    // there too. It has to be unique in the table and made of letters and digits, since gtest
    // refuses to register duplicate or malformed parameter names.
    const char* name;
    // The host description's text itself, not the name of a sample: rows pass what sampleHost or
    // one of the helpers below returned, so a case can change a field without a sample file of its
    // own.
    std::string host;
    // Each entry is one whole command line, run in the order given. SuspendRebuild, for example,
    // needs slot 3 set offline and then its rebuild started before there is anything to suspend.
    // Empty means that the tested command meets the host as described.
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    // The command line without the program's name, one element per argument, so no shell quoting
    // applies.
    std::vector<std::string> args;
    // Belongs to `args` alone. A run in `before` may well be refused:
    // SlotBeyond16BitsOfflineSeenLater expects 0 from its show, although the command before it is
    // the one that SlotBeyond16BitsOffline expects to end with 1.
    int exitStatus;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DriveOpsCase. Without it a failing case would be described by a dump of the struct's raw bytes,
// which says nothing about which case it is.
void PrintTo(const DriveOpsCase& c, std::ostream* os)
{
    *os << c.name;
}

// Holds no state of its own: whatever a case needs is in its row, so cases can run in any order or
// alone under a filter.
class DriveOpsE2eTest : public ::testing::TestWithParam<DriveOpsCase> {};

// The one test body for the whole table; gtest runs it once per row, and GetParam() gives the row
// of the current run.
TEST_P(DriveOpsE2eTest, WholeOutputAndExitStatus)
{
    // The folder name has to be the one given to kSameAnswers above, as both speak of the same set
    // of expected files.
    expectCaseRun("drive_ops", GetParam());
}

// A host whose controller information field `bit` (a key of the default host's first
// controller, given as 1 there) reads `value` instead.
std::string defaultWithBit(const std::string& bit, int value)
{
    // The old value is part of the text looked for, so the key must stand in the sample as 1 with
    // a single space after the colon. With "pdOperations.supportReplaceMissing" and 0, the text
    // `"pdOperations.supportReplaceMissing": 1` becomes `"pdOperations.supportReplaceMissing": 0`.
    return sampleHostWith("default", "\"" + bit + "\": 1", "\"" + bit + "\": " + std::to_string(value));
}

// The default host with one more field of the RAID controller's information.
std::string defaultPlus(const std::string& field)
{
    // `field` is a complete JSON member without a comma at either end, as both commas are supplied
    // here. `"adapterOperations.supportNVMeRecover": 1` gives `"oem": 1,
    // "adapterOperations.supportNVMeRecover": 1,` and the member that followed "oem" still follows
    // a comma.
    return sampleHostWith("default", "\"oem\": 1,", "\"oem\": 1, " + field + ",");
}

// Drive 8 a secured self-encrypting drive, on a controller with or without reprovision
// by PSID.
std::string secureDefault(bool psid)
{
    // The default host has the PSID capability set, so only the case without it needs a change.
    // Both forms then get the same edit to the drive, which leaves the capability as the one
    // difference between ReprovisionPsidUnsupported and ReprovisionPsidJ.
    std::string host = psid ? sampleHost("default") : defaultWithBit("adapterOperations.supportReprovisionWithPSID", 0);
    // "sedCapable" alone could match at more than one drive; the closing brace and the "fips" key
    // after it narrow the match. Line break and indentation are part of the text, so laying the
    // sample file out anew breaks the match even if its data stays the same.
    const std::string sed = "\"sedCapable\": true\n            },\n            \"fips\"";
    // Takes the first match, so a drive added earlier in the sample with the same text at this
    // point would be secured in place of the intended one.
    size_t at = host.find(sed);
    // Reports a sample that no longer holds the text. The check does not end the function: with
    // npos as position, the replace below then throws std::out_of_range, so an unchanged host is
    // never returned as a secured one.
    EXPECT_NE(at, std::string::npos);
    // Puts back everything that was matched and adds only the "secured" member, so the surrounding
    // JSON stays well formed.
    return host.replace(at, sed.size(),
                        "\"sedCapable\": true, \"secured\": true\n            },\n            \"fips\"");
}

// Makes the host answer one firmware command with a chosen status, for cases where the command
// line is good and the failure comes from below. Unlike the `host` field of a row, the parameter
// here is a sample's name. The opcode is passed as the text that goes into the JSON, for example
// "0x04050000".
std::string faultOn(const std::string& host, const char* opcode, int fwStatus)
{
    std::string h = sampleHost(host);
    // The first controller with instance 0 in the text gets the fault. The comma belongs to the
    // match because the new member is put between this one and the next.
    const std::string at = "\"instance\": 0,";
    // For "0x04050000" and 3 the text becomes `"instance": 0, "faults": {"dcmd": [{"opcode":
    // "0x04050000", "fwStatus": 3, "times": 9}]},`. The explicit std::string is needed since two
    // character pointers cannot be joined with +. A sample without the marker makes replace throw,
    // so no case runs without its fault unnoticed.
    return h.replace(h.find(at), at.size(),
                     std::string("\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"") + opcode +
                         "\", \"fwStatus\": " + std::to_string(fwStatus) + ", \"times\": 9}]},");
}

// Gives the JSON form of a command that a text case also uses, so that the two cannot drift apart.
// The list is taken by value: the caller's shared one keeps its length and can still be used for
// the text case.
std::vector<std::string> withJ(std::vector<std::string> args)
{
    // Goes last, as in the rows that spell it out: insertRow0 becomes /c0/e252/s6 insert dg=0
    // span=0 row=0 J.
    args.push_back("J");
    return args;
}

// Builds the whole table. Sample texts and command lines used by several rows are named first,
// then the rows follow by topic. Many refusals come as a pair: one row expects the refusal and a
// "SeenLater" row repeats the command in `before` and shows the drive afterwards, which proves
// that nothing was done. "SecondRun" rows do the same for commands that succeed, to show that the
// change outlives the process.
std::vector<DriveOpsCase> cases()
{
    // Read once and copied into the rows that use it; a copy changed by a helper does not touch
    // this one.
    const std::string def = sampleHost("default");
    // Its enclosure is 250 and not the 252 of the default host, so drive paths cannot be carried
    // over between the rows of the two.
    const std::string rec = sampleHost("drive-recovery");
    // Used where an array must have lost a row from the start: in the insert cases row 1 of group
    // 0 takes a drive, while row 0 is refused with 10.
    const std::string edge = sampleHost("raid-edge");
    // Comes before rebuild3 wherever a rebuild is to run. A drive that is still online refuses the
    // rebuild, as StartRebuildOnline shows with status 11 for slot 0.
    const std::vector<std::string> offline3 = {"/c0/e252/s3", "set", "offline"};
    // Both the tested command of StartRebuildOffline and a preparing step for the stop, suspend
    // and resume cases, which need a rebuild under way.
    const std::vector<std::string> rebuild3 = {"/c0/e252/s3", "start", "rebuild"};
    // First of two steps: offline0 and then missing0 take slot 0 out of its array, so that
    // insertRow0 has a row to aim at.
    const std::vector<std::string> offline0 = {"/c0/e252/s0", "set", "offline"};
    const std::vector<std::string> missing0 = {"/c0/e252/s0", "set", "missing"};
    // Aims at the row that slot 0 left. By then it holds a drive again, so the command ends with
    // 10. It is also a `before` step in InsertIntoTakenRowSeenLater, which looks at slot 6 after
    // the refusal.
    const std::vector<std::string> insertRow0 = {"/c0/e252/s6", "insert", "dg=0", "span=0", "row=0"};
    // Here a copy from slot 1 to slot 17 is under way in the sample itself, so the suspend cases
    // need no start command and leave `before` empty.
    const std::string progress = sampleHost("drive-progress");
    // Names the drive being written to. The same list is the tested command in two rows and the
    // preparing step in a third, which then looks at the copy from slot 1.
    const std::vector<std::string> suspendAtTarget = {"/c0/e252/s17", "suspend", "replacedrive"};
    // The opposite end of the same copy: the resume cases suspend it here and resume it at slot
    // 17, so they pass only if both paths reach one shared operation.
    const std::vector<std::string> suspendAtSource = {"/c0/e252/s1", "suspend", "replacedrive"};
    // Each row reads name, host, earlier runs, tested run, exit status. ResumeRebuild, for
    // instance, sets slot 3 offline, starts its rebuild and suspends it in three earlier runs,
    // then tests the resume with J and expects 0. In rows that name several drives the single
    // status covers the whole list: HspWithEmptySlot expects 255 although slot 6 alone would be
    // accepted, and SuspendCurrentSecondFails expects 27 although slot 3 has a rebuild to suspend.
    return {
        // Hot spares.
        {"HspAddGlobal", def, {}, {"/c0/e252/s6", "add", "hotspare"}, 0},
        {"HspAddGlobalTwoJ", def, {}, {"/c0/e252/s6,10", "add", "hotspare", "J"}, 0},
        {"HspAddGlobalSecondRun", def, {{"/c0/e252/s6", "add", "hotspare"}}, {"/c0/e252/s6", "show"}, 0},
        {"HspAddDedicated", def, {}, {"/c0/e252/s6", "add", "hotspare", "dgs=1"}, 0},
        {"HspAddDedicatedSecondRun",
         def,
         {{"/c0/e252/s6", "add", "hotspare", "dgs=1", "enclaffinity"}},
         {"/c0/e252/s6", "show", "all"},
         0},
        {"HspGroupNotFound", def, {}, {"/c0/e252/s6", "add", "hotspare", "dgs=5"}, 255},
        // A list number past 16 bits is refused, never read as another object (65536 as
        // group 0, 65538 as slot 2, 65788 as enclosure 252); later runs see nothing done.
        {"HspGroupBeyond16Bits", def, {}, {"/c0/e252/s6", "add", "hotspare", "dgs=1,65536"}, 1},
        {"HspGroupBeyond16BitsSeenLater",
         def,
         {{"/c0/e252/s6", "add", "hotspare", "dgs=1,65536"}},
         {"/c0/e252/s6", "show"},
         0},
        {"SlotBeyond16BitsShow", def, {}, {"/c0/e252/s9,65545", "show"}, 1},
        {"SlotBeyond16BitsOffline", def, {}, {"/c0/e252/s9,65538", "set", "offline"}, 1},
        {"SlotBeyond16BitsOfflineSeenLater",
         def,
         {{"/c0/e252/s9,65538", "set", "offline"}},
         {"/c0/e252/s2", "show"},
         0},
        {"EnclosureBeyond16BitsDownload", def, {}, {"/c0/e252,65788", "download", "mode=f", "bufferid=1"}, 1},
        {"HspLimitedDedicated",
         defaultPlus("\"adapterOperations.supportLimitedDedHSP\": 1"),
         {},
         {"/c0/e252/s6", "add", "hotspare", "dgs=0,1"},
         255},
        {"HspAffinityUnsupported",
         defaultWithBit("adapterOperations.supportEnclAffinity", 0),
         {},
         {"/c0/e252/s6", "add", "hotspare", "enclaffinity"},
         255},
        {"HspNoDriveGroup", sampleHost("raid-edge"), {}, {"/c2/e1/s0", "add", "hotspare", "dgs=0"}, 255},
        {"HspOnConfiguredDrive", def, {}, {"/c0/e252/s3", "add", "hotspare"}, 9},
        {"HspWithEmptySlot", def, {}, {"/c0/e252/s6,11", "add", "hotspare"}, 255},
        {"HspNoDrive", def, {}, {"/c0/e252/s11", "add", "hotspare", "J"}, 255},
        {"HspOnHba", def, {}, {"/c1/e248/s0", "add", "hotspare"}, 255},
        {"HspDelete", def, {}, {"/c0/e252/s5", "delete", "hotspare"}, 0},
        {"HspDeleteJ", def, {}, {"/c0/e252/s5", "delete", "hotspare", "J"}, 0},
        {"HspDeleteSecondRun", def, {{"/c0/e252/s5", "delete", "hotspare"}}, {"/c0/e252/s5", "show"}, 0},
        // A drive that is there but no spare is refused as in the wrong state, never as
        // not found: also a dedicated spare freed by its virtual drive's deletion.
        {"HspDeleteNotSpare", def, {}, {"/c0/e252/s6", "delete", "hotspare"}, 9},
        {"HspDeleteFreedSpare",
         sampleHost("create-edge"),
         {{"/c0", "add", "vd", "r1", "drives=60:0-1", "hotspare=60:3"}, {"/c0/v0", "del", "force"}},
         {"/c0/e60/s3", "delete", "hotspare"},
         9},
        {"HspDeleteRefused", faultOn("default", "0x04050000", 3), {}, {"/c0/e252/s5,12", "delete", "hotspare"}, 6},
        // A drive put into the lost row of the edge host's RAID 1.
        {"InsertIntoLostRow", edge, {}, {"/c0/e252/s2", "insert", "dg=0", "span=0", "row=1"}, 0},
        {"InsertIntoLostRowJ", edge, {}, {"/c0/e252/s2", "insert", "dg=0", "span=0", "row=1", "J"}, 0},
        {"InsertSecondRun", edge, {{"/c0/e252/s2", "insert", "dg=0", "span=0", "row=1"}}, {"/c0/eall/sall", "show"}, 0},
        {"InsertRowNotLost", edge, {}, {"/c0/e252/s2", "insert", "dg=0", "span=0", "row=0"}, 10},
        // A row a spare took at once holds a drive: the refusal names the row, and the
        // fitting drive offered stays as it was.
        {"InsertIntoTakenRow", def, {offline0, missing0}, insertRow0, 10},
        {"InsertIntoTakenRowJ", def, {offline0, missing0}, withJ(insertRow0), 10},
        {"InsertIntoTakenRowSeenLater", def, {offline0, missing0, insertRow0}, {"/c0/e252/s6", "show"}, 0},
        {"InsertSpanTooLarge", edge, {}, {"/c0/e252/s2", "insert", "dg=0", "span=1", "row=1"}, 255},
        {"InsertGroupTooLarge", edge, {}, {"/c0/e252/s2", "insert", "dg=1", "span=0", "row=1"}, 255},
        // Numbers past their field's width are refused, never read as group 0 or row 1;
        // the later run finds the row still lost.
        {"InsertGroupBeyond16Bits", edge, {}, {"/c0/e252/s2", "insert", "dg=65536", "span=0", "row=1"}, 255},
        {"InsertRowBeyond8Bits", edge, {}, {"/c0/e252/s2", "insert", "dg=0", "span=0", "row=257"}, 255},
        {"InsertRowBeyond8BitsSeenLater",
         edge,
         {{"/c0/e252/s2", "insert", "dg=0", "span=0", "row=257"}},
         {"/c0/eall/sall", "show"},
         0},
        {"InsertTwoSlots", edge, {}, {"/c0/e252/s1-2", "insert", "dg=0", "span=0", "row=1"}, 255},
        {"InsertNoDrive", edge, {}, {"/c0/e252/s5", "insert", "dg=0", "span=0", "row=1"}, 255},
        {"InsertUnsupported",
         defaultWithBit("pdOperations.supportReplaceMissing", 0),
         {},
         {"/c0/e252/s6", "insert", "dg=0", "span=0", "row=1"},
         255},
        {"InsertNoDriveGroup",
         sampleHostWith("raid-edge", "\"oem\": 1\n        },\n        \"serialNumber\": \"SV34E0G0003\"",
                        "\"oem\": 1, \"pdOperations.supportReplaceMissing\": 1\n        },\n        "
                        "\"serialNumber\": \"SV34E0G0003\""),
         {},
         {"/c2/e1/s0", "insert", "dg=0", "span=0", "row=0"},
         255},
        // Starting drive operations.
        {"StartLocateThree", def, {}, {"/c0/e252/s0-2", "start", "locate"}, 0},
        {"StartLocateJ", def, {}, {"/c0/e252/s0-2", "start", "locate", "J"}, 0},
        {"StartLocateWithEmptySlot", def, {}, {"/c0/e252/s6,11", "start", "locate"}, 255},
        {"StartLocateNoDrive", def, {}, {"/c0/e9/s1", "start", "locate"}, 255},
        {"StartRebuildOnline", def, {}, {"/c0/e252/s0", "start", "rebuild"}, 11},
        {"StartRebuildOffline", def, {offline3}, rebuild3, 0},
        {"StartRebuildSecondRun", def, {offline3, rebuild3}, {"/c0/e252/s3", "show"}, 0},
        {"StartClear", def, {}, {"/c0/e252/s6", "start", "clear"}, 0},
        {"SelfTestSasExtended", def, {}, {"/c0/e252/s10", "start", "smartselftest"}, 0},
        {"SelfTestSasShort", def, {}, {"/c0/e252/s10", "start", "smartselftest", "short"}, 0},
        {"SelfTestSasExtendedJ", def, {}, {"/c0/e252/s10", "start", "smartselftest", "J"}, 0},
        {"SelfTestSasSmartOff", def, {}, {"/c0/e252/s4,10", "start", "smartselftest"}, 255},
        {"SelfTestSataShort", def, {}, {"/c0/e252/s6", "start", "smartselftest", "short"}, 0},
        {"SelfTestSataExtended", def, {}, {"/c0/e252/s6", "start", "smartselftest"}, 0},
        {"SelfTestSataSolidState", def, {}, {"/c0/e252/s7", "start", "smartselftest"}, 0},
        {"SelfTestSataShortJ", def, {}, {"/c0/e252/s6", "start", "smartselftest", "short", "J"}, 0},
        {"SelfTestNvme", def, {}, {"/c0/e252/s8", "start", "smartselftest"}, 0},
        // A started extended test runs on in a later run; a stop logs it aborted.
        {"SelfTestsRunLater",
         def,
         {{"/c0/e252/s6,8,10", "start", "smartselftest"}},
         {"/c0/e252/s6,8,10", "show", "smartinformation"},
         0},
        {"SelfTestsStoppedLogAborted",
         def,
         {{"/c0/e252/s6,8,10", "start", "smartselftest"}, {"/c0/e252/s6,8,10", "stop", "smartselftest"}},
         {"/c0/e252/s6,8,10", "show", "smartinformation"},
         0},
        {"ReplaceDrive", def, {}, {"/c0/e252/s3", "start", "replacedrive", "target=252:6"}, 0},
        {"ReplaceDriveTwoDrives", def, {}, {"/c0/e252/s3-4", "start", "replacedrive", "target=252:6"}, 255},
        // A target that cannot take the member's place is refused with the reason and the
        // drive it names; nothing starts.
        {"ReplaceDriveBlockSizeDiffers", def, {}, {"/c0/e252/s13", "start", "replacedrive", "target=252:6"}, 14},
        {"ReplaceDriveBlockSizeDiffersSeenLater",
         def,
         {{"/c0/e252/s13", "start", "replacedrive", "target=252:6"}},
         {"/c0/e252/s13", "show", "replacedrive"},
         0},
        {"ReplaceDriveTargetMissing", def, {}, {"/c0/e252/s3", "start", "replacedrive", "target=:11"}, 255},
        // A target past 16 bits names no drive: 252:65542 is not 252:6.
        {"ReplaceDriveTargetBeyond16Bits", def, {}, {"/c0/e252/s3", "start", "replacedrive", "target=252:65542"}, 255},
        {"ReplaceDriveTargetBeyond16BitsSeenLater",
         def,
         {{"/c0/e252/s3", "start", "replacedrive", "target=252:65542"}},
         {"/c0/e252/s3", "show", "replacedrive"},
         0},
        {"PrepareForRemoval", def, {}, {"/c0/e252/s6", "start", "prepforrmvl"}, 0},
        {"UndoPrepareForRemoval",
         def,
         {{"/c0/e252/s6", "start", "prepforrmvl"}},
         {"/c0/e252/s6", "undo", "prepforrmvl", "J"},
         0},
        {"UndoWithoutPrepare", def, {}, {"/c0/e252/s6", "undo", "prepforrmvl"}, 11},
        {"PrepareForRemovalUnsupported",
         defaultWithBit("pdOperations.supportPrepareForRemoval", 0),
         {},
         {"/c0/e252/s6", "start", "prepforrmvl"},
         255},
        {"StartRefreshFails", faultOn("default", "0x05010000", 3), {}, {"/c0/e252/s6", "start", "locate"}, 255},
        // Erase.
        {"EraseSimple", def, {}, {"/c0/e252/s6", "start", "erase", "type=simple", "force"}, 0},
        {"EraseThoroughPatternsJ",
         def,
         {},
         {"/c0/e252/s6", "start", "erase", "type=thorough", "patternA=01001101", "patternB=1", "force", "J"},
         0},
        {"EraseWithoutForce", def, {}, {"/c0/e252/s6", "start", "erase", "type=simple"}, 255},
        {"ErasePsidWithoutForce", def, {}, {"/c0/e252/s8", "start", "erase", "type=reprovision", "psid=AB12cd"}, 255},
        {"ErasePatternTooLong",
         def,
         {},
         {"/c0/e252/s6", "start", "erase", "type=normal", "patternA=010011010", "force"},
         255},
        {"ErasePatternNotBinary",
         def,
         {},
         {"/c0/e252/s6", "start", "erase", "type=normal", "patternA=0102", "force"},
         255},
        {"ErasePatternBNotTaken",
         def,
         {},
         {"/c0/e252/s6", "start", "erase", "type=normal", "patternB=01", "force"},
         255},
        {"EraseCryptoNotListed", def, {}, {"/c0/e252/s6", "start", "erase", "type=crypto", "force"}, 255},
        {"EraseCryptoOnSed", def, {}, {"/c0/e252/s8", "start", "erase", "type=crypto", "force"}, 0},
        {"EraseAueInvalid", def, {}, {"/c0/e252/s8", "start", "erase", "type=crypto", "aue=2", "force"}, 255},
        {"EraseSanitizeOverwrite", def, {}, {"/c0/e252/s8", "start", "erase", "type=sanitize", "mode=1", "force"}, 0},
        {"EraseSanitizeModeFiveTwoDrives",
         def,
         {},
         {"/c0/e252/s8-9", "start", "erase", "type=sanitize", "mode=5", "force"},
         255},
        {"EraseOverwriteCountNotApplicable",
         def,
         {},
         {"/c0/e252/s8", "start", "erase", "type=sanitize", "mode=2", "overwritecount=3", "force"},
         255},
        {"EraseOverwriteCountTooLarge",
         def,
         {},
         {"/c0/e252/s8", "start", "erase", "type=sanitize", "mode=1", "overwritecount=40", "force"},
         255},
        {"EraseInvertInvalid",
         def,
         {},
         {"/c0/e252/s8", "start", "erase", "type=sanitize", "mode=1", "overwritecount=2", "invert=2", "force"},
         255},
        {"EraseInvertNotTakenOnSata",
         def,
         {},
         {"/c0/e252/s7", "start", "erase", "type=sanitize", "mode=1", "overwritecount=2", "invert=1", "force"},
         255},
        {"EraseUnsupported",
         defaultWithBit("pdOperations.supportPDSecureErase", 0),
         {},
         {"/c0/e252/s6", "start", "erase", "type=simple", "force"},
         255},
        {"EraseInfoRefused",
         faultOn("default", "0x020E0100", 3),
         {},
         {"/c0/e252/s6", "start", "erase", "type=simple", "force"},
         255},
        {"EraseStartRefused",
         faultOn("default", "0x020E0200", 3),
         {},
         {"/c0/e252/s6", "start", "erase", "type=simple", "force"},
         6},
        {"ReprovisionWithoutSecurity",
         defaultWithBit("adapterOperations.supportVaultin", 0),
         {},
         {"/c0/e252/s8", "start", "erase", "type=reprovision", "force"},
         255},
        {"ReprovisionPsidUnsupported",
         secureDefault(false),
         {},
         {"/c0/e252/s8", "start", "erase", "type=reprovision", "psid=AB12cd", "force"},
         255},
        {"Reprovision", secureDefault(false), {}, {"/c0/e252/s8", "start", "erase", "type=reprovision", "force"}, 0},
        {"ReprovisionPsidJ",
         secureDefault(true),
         {},
         {"/c0/e252/s8", "start", "erase", "type=reprovision", "psid=AB12cd", "force", "J"},
         0},
        // Stopping drive operations.
        {"StopRebuild", def, {offline3, rebuild3}, {"/c0/e252/s3", "stop", "rebuild"}, 0},
        {"StopRebuildNotRunning", def, {}, {"/c0/e252/s3", "stop", "rebuild", "J"}, 11},
        {"StopClear", def, {{"/c0/e252/s6", "start", "clear"}}, {"/c0/e252/s6", "stop", "clear"}, 0},
        {"StopLocate", def, {{"/c0/e252/s0-2", "start", "locate"}}, {"/c0/e252/s0-2", "stop", "locate"}, 0},
        {"StopSelfTest", def, {}, {"/c0/e252/s6,10", "stop", "smartselftest"}, 0},
        {"StopReplaceDrive",
         def,
         {{"/c0/e252/s3", "start", "replacedrive", "target=252:6"}},
         {"/c0/e252/s3", "stop", "replacedrive"},
         0},
        // The copy holds its target for the array until it is done; a stop frees it.
        {"ReplaceDriveHoldsItsTarget",
         def,
         {{"/c0/e252/s3", "start", "replacedrive", "target=252:6"}},
         {"/c0/e252/s3,6", "show"},
         0},
        {"StoppedReplaceDriveFreesItsTarget",
         def,
         {{"/c0/e252/s3", "start", "replacedrive", "target=252:6"}, {"/c0/e252/s3", "stop", "replacedrive"}},
         {"/c0/e252/s6", "show"},
         0},
        {"StopErase",
         def,
         {{"/c0/e252/s6", "start", "erase", "type=simple", "force"}},
         {"/c0/e252/s6", "stop", "erase"},
         0},
        {"StopEraseUnsupported",
         defaultWithBit("pdOperations.supportPDSecureErase", 0),
         {},
         {"/c0/e252/s6-7", "stop", "erase"},
         255},
        {"StopNoDrive", def, {}, {"/c0/e252/s11", "stop", "locate"}, 255},
        // Suspending and resuming.
        {"SuspendRebuild", def, {offline3, rebuild3}, {"/c0/e252/s3", "suspend", "rebuild"}, 0},
        {"ResumeRebuild",
         def,
         {offline3, rebuild3, {"/c0/e252/s3", "suspend", "rebuild"}},
         {"/c0/e252/s3", "resume", "rebuild", "J"},
         0},
        {"SuspendCurrentSecondFails", def, {offline3, rebuild3}, {"/c0/e252/s3,6", "suspend", "current"}, 27},
        {"ResumeNotSuspended", def, {offline3, rebuild3}, {"/c0/e252/s3", "resume", "current"}, 29},
        {"SuspendCopyback",
         def,
         {{"/c0/e252/s3", "start", "replacedrive", "target=252:6"}},
         {"/c0/e252/s3", "suspend", "replacedrive"},
         0},
        // A copy is suspended and resumed through its target as through its source, and
        // both drives then show it so.
        {"SuspendCopybackAtTarget", progress, {}, suspendAtTarget, 0},
        {"SuspendCopybackAtTargetJ", progress, {}, withJ(suspendAtTarget), 0},
        {"SuspendCopybackAtTargetSeenAtSource",
         progress,
         {suspendAtTarget},
         {"/c0/e252/s1", "show", "replacedrive"},
         0},
        {"ResumeCopybackAtTarget", progress, {suspendAtSource}, {"/c0/e252/s17", "resume", "replacedrive"}, 0},
        {"ResumeCopybackAtTargetSeenThere",
         progress,
         {suspendAtSource, {"/c0/e252/s17", "resume", "replacedrive"}},
         {"/c0/e252/s17", "show", "replacedrive"},
         0},
        {"SuspendUnsupported",
         defaultWithBit("adapterOperations.supportSuspendResumeBGops", 0),
         {},
         {"/c0/e252/s3", "suspend", "rebuild"},
         255},
        {"ResumeUnsupported",
         defaultWithBit("adapterOperations.supportSuspendResumeBGops", 0),
         {},
         {"/c0/e252/s3", "resume", "rebuild"},
         255},
        {"SuspendOnHba", def, {}, {"/c1/e248/s0", "suspend", "rebuild"}, 255},
        // Unusable drives and their recovery.
        {"UnusableShow", rec, {}, {"/c0", "show", "unusabledriveinfo"}, 0},
        {"UnusableShowJ", rec, {}, {"/c0", "show", "unusabledriveinfo", "J"}, 0},
        {"UnusableShowNone", def, {}, {"/c0", "show", "unusabledriveinfo"}, 0},
        {"UnusableListFails",
         sampleHostWith("drive-recovery", "\"iocFacts\": {",
                        "\"overrides\": {\"dcmd\": [{\"opcode\": \"0x00010000\", \"mailbox\": {\"b0\": 17, \"w1\": 6}, "
                        "\"fwStatus\": 3}]},\n      \"iocFacts\": {"),
         {},
         {"/c0", "show", "unusabledriveinfo"},
         3},
        {"RecoveryWithoutForce", rec, {}, {"/c0/e250/s2", "start", "recovery"}, 255},
        {"RecoveryStart", rec, {}, {"/c0/e250/s1-6", "start", "recovery", "force"}, 255},
        {"RecoveryStartJ", rec, {}, {"/c0/e250/s2,5", "start", "recovery", "force", "J"}, 0},
        {"RecoverySecondRun",
         rec,
         {{"/c0/e250/s2", "start", "recovery", "force"}},
         {"/c0", "show", "unusabledriveinfo"},
         0},
        {"RecoveryStop", rec, {{"/c0/e250/s2", "start", "recovery", "force"}}, {"/c0/e250/s2", "stop", "recovery"}, 0},
        {"RecoveryStopNotRunning", rec, {}, {"/c0/e250/s2", "stop", "recovery"}, 11},
        {"RecoveryWithEmptySlot", rec, {}, {"/c0/e250/s2,7", "start", "recovery", "force"}, 255},
        {"RecoveryUnsupported", def, {}, {"/c0/e252/s6", "start", "recovery", "force"}, 255},
        {"RecoveryNoUnusableDrive",
         defaultPlus("\"adapterOperations.supportNVMeRecover\": 1"),
         {},
         {"/c0/e252/s6", "start", "recovery", "force"},
         0},
        // NVMe reconfiguration.
        {"ReconfigShow", rec, {}, {"/c0/e250/s6", "show", "reconfiginfo", "type=RAID"}, 0},
        {"ReconfigShowJ", rec, {}, {"/c0/e250/s6", "show", "reconfiginfo", "type=JBOD", "J"}, 0},
        {"ReconfigShowTwoDrives", rec, {}, {"/c0/e250/s1,6", "show", "reconfiginfo", "type=RAID"}, 11},
        {"ReconfigShowWithEmptySlot", rec, {}, {"/c0/e250/s6-7", "show", "reconfiginfo", "type=RAID"}, 255},
        {"ReconfigStart", rec, {}, {"/c0/e250/s6", "start", "reconfig", "ns=2", "option=1"}, 0},
        {"ReconfigStartMetadata",
         rec,
         {},
         {"/c0/e250/s6", "start", "reconfig", "ns=1", "option=0", "metaDataType=2", "J"},
         10},
        {"ReconfigBlockOptionInvalid", rec, {}, {"/c0/e250/s6", "start", "reconfig", "ns=1", "option=2"}, 255},
        // Only the four metadata types: 257 would reach the drive as 1.
        {"ReconfigMetadataTypeInvalid",
         rec,
         {},
         {"/c0/e250/s6", "start", "reconfig", "ns=1", "option=0", "metaDataType=257"},
         255},
        {"ReconfigMetadataTypeZeroJ",
         rec,
         {},
         {"/c0/e250/s6", "start", "reconfig", "ns=1", "option=0", "metaDataType=0", "J"},
         255},
        {"ReconfigShowOnDefault", def, {}, {"/c0/e252/s8", "show", "reconfiginfo", "type=RAID"}, 0},
        {"ReconfigUnsupported",
         defaultWithBit("pdOperations.supportNVMeReconfigure", 0),
         {},
         {"/c0/e252/s8", "show", "reconfiginfo", "type=RAID"},
         255},
    };
}

// gtest calls cases() while it registers the tests, before the first one runs. The sample hosts
// are therefore read even when a filter selects a single case, and a helper that throws stops the
// program before any test.
INSTANTIATE_TEST_SUITE_P(Runs, DriveOpsE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DriveOpsCase>& info) {
                             // Without this function gtest would number the cases, and a row put
                             // in the middle would rename all those after it. With it a case can
                             // be selected as
                             // Runs/DriveOpsE2eTest.WholeOutputAndExitStatus/HspAddGlobal.
                             return std::string(info.param.name);
                         });

// Returns a file's bytes as one string. A file that is empty or cannot be opened gives an empty
// string and no error, so a caller that needs the file to exist has to look for something in it,
// as the PSID test does with "Entry".
std::string fileText(const std::string& path)
{
    // Binary mode keeps the bytes as they are, so a search sees exactly what was written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every regular file under `dir` with its text.
void filesUnder(const std::string& dir, std::vector<std::pair<std::string, std::string>>& out)
{
    // Each level of folders has its own stream, so the recursive call below does not disturb the
    // position of this one.
    DIR* d = opendir(dir.c_str());
    // A folder that cannot be opened adds nothing to `out`; there is no stream to close on this
    // path.
    if (d == nullptr) {
        return;
    }
    // readdir gives the entries in no set order and null at the end, so callers must not rely on
    // the order of `out`.
    while (dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        // Both names are listed in every folder. Following "." would enter the same folder again
        // and again, and ".." would leave the tree that was asked for.
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = dir + "/" + name;
        if (e->d_type == DT_DIR) {
            // Hands on the same `out`, so files from all depths end up in one flat list, each with
            // its path starting at the first `dir`.
            filesUnder(path, out);
        } else {
            out.emplace_back(path, fileText(path));
        }
    }
    // Runs after the folders below are done, so as many streams are open at once as the tree is
    // deep.
    closedir(d);
}

// The PSID is a credential: with both logs at their most, a reprovision by PSID (and
// one the firmware refuses) leaves it in no file the run writes, the state file included.
TEST(DriveOpsPsidE2eTest, APsidReachesNoFileTheRunWrites)
{
    // An unusual text, so that finding it anywhere can only mean that it was carried over from the
    // command line. None of the files the test itself writes holds it.
    const std::string psid = "Qz7PsidSecret42";
    // The accepted and the refused command take different paths through the program, and an error
    // path may log what the good one does not. The strings in the braced list live until the loop
    // ends, so the reference stays valid.
    for (const std::string& host : {secureDefault(true), faultOn("default", "0x020D0300", 3)}) {
        // Made anew for each host: logs left by the first run would otherwise satisfy the checks
        // at the end of the second.
        ScratchFolder dir;
        // The name has to match the path given in ZYLCLI2_HOST below.
        dir.write("test.host", host);
        // Both settings files must be in place before the program starts. A lower level could make
        // the test pass simply because little is logged.
        dir.write("zylcli2conf.ini", "DEBUGLEVEL=4\n");
        dir.write("arklib8conf.ini", "DEBUGLEVEL=2\n");
        // The PSID enters the program here and nowhere else. `force` is needed to get past the
        // confirmation: ErasePsidWithoutForce shows that the command is refused without it.
        RunResult r = runProgram(dir, {"/c0/e252/s8", "start", "erase", "type=reprovision", "psid=" + psid, "force"},
                                 {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
        // The output is checked apart from the files, since it is returned in the result.
        EXPECT_EQ(r.out.find(psid), std::string::npos);
        std::vector<std::pair<std::string, std::string>> files;
        // Walks the whole folder instead of a list of known names, so a file that the program
        // starts to write one day is covered too. The files written above are among them.
        filesUnder(dir.path(), files);
        // Guards against an empty success: had the run written no log at all, every search for the
        // PSID would find nothing and the test would prove nothing.
        bool logged = false;
        for (const auto& f : files) {
            // An EXPECT and not an ASSERT, so the loop goes on after a hit and the report names
            // each file that holds the text.
            EXPECT_EQ(f.second.find(psid), std::string::npos) << f.first;
            // Looks for the name anywhere in the path, so a log name with something added after it
            // counts as well. Once true, it stays true for the remaining files.
            logged = logged || f.first.find("zylcli2.log") != std::string::npos;
        }
        EXPECT_TRUE(logged) << "the tool's log was written";
        // The same guard for the second log: a missing file reads as empty text, in which "Entry"
        // is not found, so the check fails if that log was not written.
        EXPECT_NE(fileText(dir.path() + "/arklib8debug.txt").find("Entry"), std::string::npos);
    }
}

}  // namespace
