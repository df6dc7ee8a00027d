// The virtual-drive and drive-group commands run end to end: the list, detail and
// progress shows of virtual drives, the drive-group show, the property sets, the starts,
// stops, suspends and resumes of operations, drive-group security, bad-block tables and
// preserved cache, with lists, ranges, repeats, "vall" and "dall", the refusals and
// injected faults, the other wording, and what later runs see over one state file;
// text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("vd_commands",
                                    {
                                        {"FullInitEndsDelWithoutForce", "config_change/DeleteForced"},
                                        {"VdListOnHba", "dispatch/OneController"},
                                        {"StartErasePatternNotBinary", "drive_ops/ErasePatternNotBinary"},
                                        {"StartErasePatternTooLong", "drive_ops/ErasePatternTooLong"},
                                        {"CcStopsWhenVdOffline", "CcStopsWhenVdDegraded"},
                                        {"CacheClearedDeleteRefusedCacheGone", "CachePartlyDeletedSeenLater"},
                                        {"ExpansionEndsTakesItsSpace", "vd_expansion/FreeSpaceWhileGrowing"},
                                        {"ProgressOceUnsupported", "vd_expansion/WithoutExpansion"},
                                    });

// Rows are brace lists filled by position, so the order of the fields is the order of the columns
// in every table below; a new field in the middle shifts them all. name points at a string literal
// and becomes the gtest name of the row, while host holds the whole text of a host description
// rather than a path to one.
struct VdCommandCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    const char* status;  // the "Status" the document reports
};

// gtest finds this overload through the namespace of its argument, so it has to stay in the same
// namespace as the struct. Without it a failing row would be printed as a dump of the raw bytes of
// the struct; with it the row is known by its name and the long host text stays out of the log.
void PrintTo(const VdCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdCommandsE2eTest : public ::testing::TestWithParam<VdCommandCase> {};

TEST_P(VdCommandsE2eTest, WholeOutputAndExitStatus)
{
    // The folder name given here is the one kSameAnswers is registered under.
    // VdOperationEndE2eTest passes it too, so the rows of both suites share one set of names,
    // although gtest itself checks for repeated names only inside one suite.
    expectCaseRun("vd_commands", GetParam());
}

// Changes the first match only: replaced("a1 b1", "1", "2") gives "a2 b1". The host comes in by
// value, so the caller's text stays as it was. Callers that mean a certain controller or drive
// rely on it being the first in the text that matches.
std::string replaced(std::string host, const std::string& from, const std::string& to)
{
    size_t at = host.find(from);
    // An edit that finds nothing would leave a row testing the plain host, so it counts as a
    // failure. The tables are built while gtest registers the suites, before a test body runs, so
    // the failure is not tied to a row; printing the text that was looked for is what leads back
    // to it.
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? host : host.replace(at, from.size(), to);
}

std::string ops()
{
    return sampleHost("vd-ops");
}

// The new key goes right behind "instance": 0, and the closing comma is put back, because more
// keys of the same JSON object follow. faults has to be a complete JSON value, such as what
// refused() returns.
std::string opsWithFaults(const std::string& faults)
{
    return sampleHostWith("vd-ops", "\"instance\": 0,", "\"instance\": 0, \"faults\": " + faults + ",");
}

std::string defaultWithFaults(const std::string& faults)
{
    return defaultHostWith("\"instance\": 0,", "\"instance\": 0, \"faults\": " + faults + ",");
}

// Only the first "oem": 1 of the text is switched, so a host with several controllers keeps the
// value of the later ones. The rows named OtherWording use it and expect the same exit status as a
// successful run, with their own expected text.
std::string oem3(const std::string& host)
{
    return replaced(host, "\"oem\": 1", "\"oem\": 3");
}

// The creation host (no virtual drives, no drive groups) with its first drive a global
// spare: a configuration of spares alone.
std::string sparesOnly()
{
    // Two edits that have to agree: this one turns the first unconfigured good drive of the text
    // into a spare, and the next one lists 60:0 as that spare. If the sample's first UGood drive
    // were another one, the drive's state and the spare list would contradict each other.
    std::string host = replaced(sampleHost("create-edge"), "\"state\": \"UGood\"", "\"state\": \"GHS\"");
    // "hotSpares" is put in front of "enclosures" as a key beside it, and the text that was
    // matched is written again at the end so that the enclosure array still opens.
    return replaced(host, "\"enclosures\": [", "\"hotSpares\": [{\"drive\": \"60:0\"}],\n        \"enclosures\": [");
}

std::string cache()
{
    return sampleHost("preserved-cache");
}

// The form for a host text that is already built, such as ops() or cache(), where the two helpers
// above start from a sample of their own. It can be used once per host: a second call would match
// the same place again and leave two "faults" keys in one object.
std::string withFaults(const std::string& host, const std::string& faults)
{
    return replaced(host, "\"instance\": 0,", "\"instance\": 0, \"faults\": " + faults + ",");
}

// refused("0x03040000", 3) gives {"dcmd": [{"opcode": "0x03040000", "fwStatus": 3, "times": 9}]}.
// The opcode is quoted because JSON has no hexadecimal numbers, and for the same reason the status
// is written in decimal: 0xEE goes in as 238.
std::string refused(const char* opcode, int fwStatus)
{
    return std::string(R"({"dcmd": [{"opcode": ")") + opcode + R"(", "fwStatus": )" + std::to_string(fwStatus) +
           R"(, "times": 9}]})";
}

std::string unreported()
{
    return sampleHost("unreported-fields");
}

// S and F fill the status column. In these tables a row with S expects exit status 0 and a row
// with F expects another value, which differs by cause, so the two columns are to be changed
// together.
const char* const S = "Success";
const char* const F = "Failure";
// The same text that refused("0x04010000", 3) returns. It is used for the virtual-drive list and
// for the drive-group show, and both are expected to end with exit status 6.
const std::string kConfigReadFails = R"({"dcmd": [{"opcode": "0x04010000", "fwStatus": 3, "times": 9}]})";

// An id that does not exist fails the command with 1 even when others in the list are found. In
// "/c0/v3-5,1,1" the range gives 3, 4 and 5, and the default host has no 4, so the run fails
// although 3, 5 and 1 exist. "vall" on a controller without virtual drives is a success with
// nothing to list, while a number there is a failure.
std::vector<VdCommandCase> vdShows()
{
    return {
        // The list: the firmware reports 0, 1, 5, 3; "vall" shows them by number.
        {"VdListAll", defaultHost(), {}, {"/c0/vall", "show"}, 0, S},
        {"VdListAllJ", defaultHost(), {}, {"/c0/vall", "show", "J"}, 0, S},
        {"VdListOneMissing", defaultHost(), {}, {"/c0/v0,7", "show"}, 1, F},
        {"VdListRangeAndRepeats", defaultHost(), {}, {"/c0/v3-5,1,1", "show", "J"}, 1, F},
        {"VdListNoneConfigured", sampleHost("create-edge"), {}, {"/c0/vall", "show"}, 0, S},
        {"VdListNumberOnEmpty", sampleHost("create-edge"), {}, {"/c0/v0", "show", "J"}, 1, F},
        {"VdListConfigReadFails", defaultWithFaults(kConfigReadFails), {}, {"/c0/vall", "show"}, 6, F},
        {"VdListOnHba", defaultHost(), {}, {"/c1/vall", "show"}, 255, F},
        // The detail.
        {"VdDetailText", defaultHost(), {}, {"/c0/v1", "show", "all"}, 0, S},
        {"VdDetailJ", defaultHost(), {}, {"/c0/v0,1", "show", "all", "J"}, 0, S},
        {"VdDetailNoOsName", defaultHost(), {}, {"/c0/v1", "show", "all", "noosdrivename"}, 0, S},
        {"VdDetailOneMissingJ", defaultHost(), {}, {"/c0/v9,1", "show", "all", "J"}, 1, F},
        // Progress, each record standing still at its own point.
        {"ProgressCcAll", ops(), {}, {"/c0/vall", "show", "cc"}, 0, S},
        {"ProgressCcAllJ", ops(), {}, {"/c0/vall", "show", "consistencycheck", "J"}, 0, S},
        {"ProgressInit", ops(), {}, {"/c0/v0,10", "show", "init"}, 0, S},
        {"ProgressBgiCompleted", ops(), {}, {"/c0/v4,1", "show", "bgi"}, 0, S},
        {"ProgressOceWithoutTime", ops(), {}, {"/c0/v5,0", "show", "oce", "J"}, 0, S},
        {"ProgressEraseWithoutPercent", ops(), {}, {"/c0/v6", "show", "erase"}, 0, S},
        {"ProgressOneMissing", ops(), {}, {"/c0/v1,11", "show", "cc"}, 1, F},
        {"ProgressReadFails",
         opsWithFaults(R"({"dcmd": [{"opcode": "0x03080100", "fwStatus": 3, "after": 1}]})"),
         {},
         {"/c0/v0-2", "show", "init"},
         1,
         F},
        {"ProgressOceUnsupported", sampleHost("unreported-fields"), {}, {"/c0/vall", "show", "oce"}, 255, F},
        {"ProgressOtherWording", oem3(ops()), {}, {"/c0/v5,1", "show", "oce"}, 0, S},
    };
}

// Groups differ from virtual drives in how an unknown number ends: "/c0/d0,5" exits with 255,
// where "/c0/v0,7" exits with 1. "dall" with no groups is still a success, and so is a
// configuration made of a spare alone, while "d3" on the empty host fails.
std::vector<VdCommandCase> dgShows()
{
    return {
        {"DgAll", defaultHost(), {}, {"/c0/dall", "show"}, 0, S},
        {"DgAllJ", defaultHost(), {}, {"/c0/dall", "show", "J"}, 0, S},
        // One group still lists every global spare; repeats and order do not matter.
        {"DgOneWithSpares", defaultHost(), {}, {"/c0/d0", "show"}, 0, S},
        {"DgRepeatsOutOfOrder", defaultHost(), {}, {"/c0/d2,0,0", "show"}, 0, S},
        {"DgOneNotFound", defaultHost(), {}, {"/c0/d0,5", "show"}, 255, F},
        {"DgOnlyNotFoundJ", defaultHost(), {}, {"/c0/d7", "show", "J"}, 255, F},
        {"DgAllNothing", sampleHost("create-edge"), {}, {"/c0/dall", "show"}, 0, S},
        {"DgNumberNothing", sampleHost("create-edge"), {}, {"/c0/d3", "show"}, 255, F},
        {"DgSparesOnly", sparesOnly(), {}, {"/c0/dall", "show"}, 0, S},
        {"DgShowAll", defaultHost(), {}, {"/c0/d1", "show", "all"}, 0, S},
        {"DgShowAllJ", defaultHost(), {}, {"/c0/dall", "show", "all", "J"}, 0, S},
        {"DgShowAllSelfEncryptingGroup", ops(), {}, {"/c0/d1,2", "show", "all"}, 0, S},
        {"DgConfigReadFails", defaultWithFaults(kConfigReadFails), {}, {"/c0/dall", "show"}, 6, F},
        {"DgOtherWording", oem3(ops()), {}, {"/c0/d1", "show", "all"}, 0, S},
    };
}

// The rows named SeenLater make their changes in the before column and then run a show, so they
// prove that a setting reached the state file and not just that the set command reported success.
// The rows for an unsupported property either use the unreported-fields host or cut the
// capability's key out of the default host by replacing it with nothing.
std::vector<VdCommandCase> propertySets()
{
    using A = std::vector<std::string>;
    // Pairs of rows mark the limits. A name of 15 letters (a to o) is kept and one of 16 (a to p)
    // is refused. Firmware status 2 on opcode 0x03040000 ends an unmap change with 0 but a
    // write-cache change with 1. In fwExtStatus0 the drive's id sits in the upper 16 bits:
    // 0x00130000 shifted right by 16 is 0x13, which is 19.
    return {
        // Write cache: write back asked of a drive that runs write through, the two
        // words of always write back, and what a later list shows.
        {"PropWriteBackRunsWriteThrough", defaultHost(), {}, {"/c0/v0", "set", "wrcache=wb"}, 0, S},
        {"PropForcedWriteBackTwiceJ", defaultHost(), {}, {"/c0/v1,1", "set", "wrcache=fwb", "J"}, 0, S},
        {"PropCachePoliciesSeenLater",
         defaultHost(),
         {A{"/c0/v1", "set", "wrcache=awb"}, A{"/c0/v5", "set", "wrcache=wb"}, A{"/c0/v0", "set", "wrcache=wt"},
          A{"/c0/v3", "set", "rdcache=nora"}, A{"/c0/v5", "set", "rdcache=ra"}},
         {"/c0/vall", "show"},
         0,
         S},
        {"PropReadCacheOneMissing", defaultHost(), {}, {"/c0/v1,7", "set", "rdcache=nora"}, 1, F},
        {"PropWritePolicyUnsupported", unreported(), {}, {"/c0/v1", "set", "wrcache=wt"}, 1, F},
        {"PropVallNoneConfigured", sampleHost("create-edge"), {}, {"/c0/vall", "set", "name=x"}, 255, F},
        // Names.
        {"PropNameFifteenSeenLater",
         defaultHost(),
         {A{"/c0/v3", "set", "name=abcdefghijklmno"}},
         {"/c0/v3", "show", "J"},
         0,
         S},
        {"PropNameSixteen", defaultHost(), {}, {"/c0/v3", "set", "name=abcdefghijklmnop"}, 1, F},
        {"PropNameRefusedCharacter", defaultHost(), {}, {"/c0/v3", "set", "name=ab\xc3\xa9"}, 1, F},
        {"PropTwoNamesStop", defaultHost(), {}, {"/c0/v0,1", "set", "name=a,b"}, 255, F},
        // Drive cache, with the rule of drives made of flash only.
        {"PropDriveCacheOnVallFlashRefused", defaultHost(), {}, {"/c0/vall", "set", "pdcache=on"}, 1, F},
        {"PropDriveCacheOnFlashRefused", ops(), {}, {"/c0/v14,12", "set", "pdcache=off"}, 1, F},
        {"PropDriveCacheDefaultOnFlash", ops(), {}, {"/c0/v14", "set", "pdcache=default"}, 0, S},
        // The power-save policy where configured drives may spin down; elsewhere the
        // firmware does not let it change.
        {"PropPowerSaveSeenLater", defaultHost(), {A{"/c0/v1", "set", "ps=none"}}, {"/c0/v1", "show", "all"}, 0, S},
        {"PropPowerSaveNotModifiable",
         sampleHostWith("default", "\"pdOperations.supportSpinDownConfigured\": 1,", ""),
         {},
         {"/c0/v1", "set", "ps=none"},
         1,
         F},
        {"PropAutoBgiAndCacheBypassSeenLater",
         defaultHost(),
         {A{"/c0/v5", "set", "autobgi=off"}, A{"/c0/v5", "set", "cachebypass=256"}},
         {"/c0/v5", "show", "all", "J"},
         0,
         S},
        {"PropCacheBypassUnknownText", defaultHost(), {}, {"/c0/v1,5", "set", "cachebypass=2048"}, 1, F},
        {"PropCacheBypassUnsupported", unreported(), {}, {"/c0/v1", "set", "cachebypass=all"}, 1, F},
        // Unmap and write-same unmap, together and alone.
        {"PropUnmapBothSeenLater",
         defaultHost(),
         {A{"/c0/v1", "set", "unmap=on", "wsunmap=on"}},
         {"/c0/v1", "show", "all"},
         0,
         S},
        {"PropUnmapWithoutWriteSame",
         defaultHostWith("\"adapterOperations.supportLdWSUnmap\": 1,", ""),
         {},
         {"/c0/v1", "set", "unmap=on", "wsunmap=on"},
         1,
         F},
        {"PropWriteSameWithoutUnmap",
         defaultHostWith("\"adapterOperations.supportLdUnmap\": 1,", ""),
         {},
         {"/c0/v1", "set", "unmap=on", "wsunmap=on"},
         1,
         F},
        {"PropWriteSameAlone", defaultHost(), {}, {"/c0/v5", "set", "wsunmap=on"}, 0, S},
        // The firmware's answers: done with an alert, refused, and a failed load.
        {"PropUnmapAlert", defaultWithFaults(refused("0x03040000", 2)), {}, {"/c0/v1", "set", "unmap=on"}, 0, S},
        {"PropOtherAlert", defaultWithFaults(refused("0x03040000", 2)), {}, {"/c0/v1", "set", "wrcache=wt"}, 1, F},
        {"PropWriteRefused", defaultWithFaults(refused("0x03040000", 3)), {}, {"/c0/v1,5", "set", "name=x"}, 1, F},
        // The refusal's own extended status: the drive at fault, 252:3 (persistent id 19).
        {"PropWriteRefusedNamingADrive",
         defaultWithFaults(R"({"dcmd": [{"opcode": "0x03040000", "fwStatus": 3, "fwExtStatus0": "0x00130000"}]})"),
         {},
         {"/c0/v1", "set", "name=x"},
         1,
         F},
        {"PropLoadFails", defaultWithFaults(refused("0x03030000", 3)), {}, {"/c0/v1", "set", "name=x"}, 1, F},
        {"PropOtherWording", oem3(defaultHost()), {}, {"/c0/v0", "set", "wrcache=wb"}, 0, S},
    };
}

// Several rows are read against each other. On the default host a plain init of v0 fails with 1,
// yet after one run with "force" the same plain command succeeds, because that run blanked the
// drive. Rows that start something and then stop it show that it was running: a stop with nothing
// to stop ends with 27, as StopCcNothingRunning in operationControls shows.
std::vector<VdCommandCase> operationStarts()
{
    using A = std::vector<std::string>;
    // Erase patterns are checked for form and for the erase type. Nine digits and "12" are
    // refused, and so is patternA with type=simple or patternB with type=normal, each with 255;
    // type=thorough takes both, even with patterns of different length (101 and 00000001). A busy
    // drive is another matter and ends with 26.
    return {
        {"StartInitOneMissing", ops(), {}, {"/c0/v10,99", "start", "init"}, 1, F},
        {"StartInitOsDrive", defaultHost(), {}, {"/c0/v0", "start", "init"}, 1, F},
        {"StartInitForceBlanksTheOsDrive",
         defaultHost(),
         {A{"/c0/v0", "start", "init", "force"}},
         {"/c0/v0", "start", "init"},
         0,
         S},
        {"StartInitFullThenStopped", ops(), {A{"/c0/v10", "start", "init", "full"}}, {"/c0/v10", "stop", "init"}, 0, S},
        {"StartInitBusy", ops(), {}, {"/c0/v0", "start", "init", "full", "force"}, 26, F},
        {"StartCcNotConsistent", ops(), {}, {"/c0/v10", "start", "cc"}, 1, F},
        {"StartCcForceThenStoppedJ",
         ops(),
         {A{"/c0/v10", "start", "cc", "force"}},
         {"/c0/v10", "stop", "cc", "J"},
         0,
         S},
        {"StartCcOnRaid0", ops(), {}, {"/c0/v14", "start", "consistencycheck"}, 19, F},
        {"StartLocateVall", ops(), {}, {"/c0/vall", "start", "locate"}, 0, S},
        {"StartVallNoneConfigured", sampleHost("create-edge"), {}, {"/c0/vall", "start", "init"}, 255, F},
        {"StartNumberNoneConfigured", sampleHost("create-edge"), {}, {"/c0/v0", "start", "init"}, 1, F},
        {"StartErasePatternTooLong",
         unreported(),
         {},
         {"/c0/v0", "start", "erase", "type=simple", "patternA=000000001"},
         255,
         F},
        {"StartErasePatternNotBinary", ops(), {}, {"/c0/v12", "start", "erase", "type=normal", "patternA=12"}, 255, F},
        {"StartEraseWithPatternsThenStopped",
         ops(),
         {A{"/c0/v12", "start", "erase", "type=thorough", "patternA=101", "patternB=00000001"}},
         {"/c0/v12", "stop", "erase"},
         0,
         S},
        {"StartErasePatternRefused", ops(), {}, {"/c0/v12,14", "start", "erase", "type=simple", "patternA=0"}, 255, F},
        {"StartErasePatternBRefused",
         ops(),
         {},
         {"/c0/v12", "start", "erase", "type=normal", "patternA=1", "patternB=1"},
         255,
         F},
        {"StartEraseOsDriveAndBusyDrive", defaultHost(), {}, {"/c0/v0,5", "start", "erase", "type=simple"}, 26, F},
        {"StartEraseUnsupported", unreported(), {}, {"/c0/v9,1", "start", "erase", "type=normal"}, 255, F},
        {"StartEraseInfoFails",
         withFaults(ops(), refused("0x03100100", 3)),
         {},
         {"/c0/v12", "start", "erase", "type=normal"},
         6,
         F},
    };
}

// The unreported-fields host refuses suspend and resume with 255 but still serves stop, so support
// for the first two must not be tested as a condition of the third. An unknown drive in the list
// also ends differently by verb: 1 for stop erase, 255 for suspend init and 29 for resume init.
std::vector<VdCommandCase> operationControls()
{
    using A = std::vector<std::string>;
    // Firmware status 0xEE has no text of its own here, and the program is expected to pass the
    // number on as its exit status. That works because 0xEE is 238 and still fits the 0 to 255 a
    // process can return.
    return {
        {"StopCcThenNotInProgress", ops(), {A{"/c0/v1", "stop", "cc"}}, {"/c0/v1,2", "show", "cc"}, 0, S},
        {"StopCcNothingRunning", ops(), {}, {"/c0/v10", "stop", "cc"}, 27, F},
        {"StopBgiVallNoneConfigured", sampleHost("create-edge"), {}, {"/c0/vall", "stop", "bgi"}, 255, F},
        {"StopLocateVall", ops(), {}, {"/c0/vall", "stop", "locate"}, 0, S},
        {"StopEraseOneMissing", ops(), {}, {"/c0/v6,99", "stop", "erase"}, 1, F},
        {"StopRefusedWithoutText",
         withFaults(ops(), refused("0x03050200", 0xEE)),
         {},
         {"/c0/v1", "stop", "cc"},
         0xEE,
         F},
        {"SuspendCcOneAlreadySuspended", ops(), {}, {"/c0/v1,3", "suspend", "cc"}, 255, F},
        {"SuspendInitOneMissing", ops(), {}, {"/c0/v0,99", "suspend", "init"}, 255, F},
        {"SuspendThenResumeCurrent", ops(), {A{"/c0/v2", "suspend", "current"}}, {"/c0/v2", "resume", "current"}, 0, S},
        {"SuspendUnsupported", unreported(), {}, {"/c0/vall", "suspend", "cc"}, 255, F},
        {"SuspendStopStillServed", unreported(), {}, {"/c0/v1", "stop", "cc"}, 0, S},
        {"ResumeUnsupportedJ", unreported(), {}, {"/c0/v1", "resume", "cc", "J"}, 255, F},
        {"ResumeCurrent", ops(), {}, {"/c0/v3", "resume", "current"}, 0, S},
        {"ResumeBgiNotSuspended", ops(), {}, {"/c0/v4", "resume", "bgi"}, 27, F},
        {"ResumeInitOneMissing", ops(), {}, {"/c0/v0,99", "resume", "init"}, 29, F},
    };
}

// "dall" on a controller without groups succeeds with nothing to do, unlike "vall" in the property
// sets, which ends with 255 there. A list that mixes groups that can be secured with others ends
// with 1, while a controller without security support turns the whole command down with 255.
std::vector<VdCommandCase> groupSecurity()
{
    using A = std::vector<std::string>;
    return {
        {"SecureGroupSeenLater", ops(), {A{"/c0/d1", "set", "security=on"}}, {"/c0/d1", "show"}, 0, S},
        // Its drives are under the controller's key and name it.
        {"SecureGroupKeyIdsLater",
         ops(),
         {A{"/c0/d1", "set", "security=on"}},
         {"/c0/e70/s2-4", "show", "security", "keyid"},
         0,
         S},
        {"SecureGroupsMixed", ops(), {}, {"/c0/d0,1,9", "set", "security=on"}, 1, F},
        {"SecureDallJ", ops(), {}, {"/c0/dall", "set", "security=on", "J"}, 1, F},
        {"SecureWithoutControllerSecurity", unreported(), {}, {"/c0/d9,0,1", "set", "security=on"}, 255, F},
        {"SecureDallNoGroups", sampleHost("create-edge"), {}, {"/c0/dall", "set", "security=on"}, 0, S},
    };
}

// In the vd-ops host drives 2 and 12 hold entries. Deleting the table of 12 alone therefore leaves
// something to show, and deleting those of 2 and 12 gives the empty listing. Asking to delete an
// empty table is a failure, so "/c0/v12,1" ends with 1 although the table of 12 can be cleared.
std::vector<VdCommandCase> badBlocks()
{
    using A = std::vector<std::string>;
    return {
        {"BbmtShowVall", ops(), {}, {"/c0/vall", "show", "bbmt"}, 0, S},
        {"BbmtShowVallJ", ops(), {}, {"/c0/vall", "show", "BBMT", "J"}, 0, S},
        {"BbmtShowOneMissing", ops(), {}, {"/c0/v12,1,99", "show", "bbmt"}, 1, F},
        {"BbmtDeleteOneEmpty", ops(), {}, {"/c0/v12,1", "delete", "bbmt"}, 1, F},
        {"BbmtDeleteVallJ", ops(), {}, {"/c0/vall", "delete", "bbmt", "J"}, 1, F},
        {"BbmtDeletedSeenLater", ops(), {A{"/c0/v12", "delete", "bbmt"}}, {"/c0/vall", "show", "bbmt"}, 0, S},
        {"BbmtAllDeletedEmpty", ops(), {A{"/c0/v2,12", "delete", "bbmt"}}, {"/c0/vall", "show", "bbmt"}, 0, S},
        {"BbmtClearRefused", withFaults(ops(), refused("0x030E0100", 3)), {}, {"/c0/v12", "delete", "bbmt"}, 6, F},
        {"BbmtReadAllFails", withFaults(ops(), refused("0x030E0300", 3)), {}, {"/c0/vall", "show", "bbmt"}, 6, F},
        {"BbmtUnsupported", defaultHost(), {}, {"/c0/vall", "show", "bbmt"}, 255, F},
    };
}

std::vector<VdCommandCase> preservedCache()
{
    using A = std::vector<std::string>;
    // The fault hits opcode 0x03090000, the deletion of the drive, and leaves alone 0x030D0000,
    // which clears the cache and is refused in CacheDeleteVallRefused. That difference is what
    // makes a command end half done: the first step goes through and the second fails.
    const std::string deleteRefused = withFaults(cache(), refused("0x03090000", 3));
    // Kept in one place because it is both the command under test and the earlier run of the rows
    // that look at what it left behind. As the command itself ends with 1 on the deleteRefused
    // host, those rows have an earlier run that fails on purpose.
    const A forceDelete2 = {"/c0/v2", "delete", "preservedcache", "force"};
    // The same two ids appear in both orders, "v2,9" and "v9,2", since an unknown drive at the
    // front must not keep the later one from being handled. Without "force", a list in which no
    // drive has preserved cache, such as "/c0/v0,7", is a success even though the cache of other
    // drives remains.
    return {
        {"CacheShow", cache(), {}, {"/c0", "show", "preservedcache"}, 0, S},
        {"CacheShowJ", cache(), {}, {"/c0", "show", "preservedcache", "J"}, 0, S},
        {"CacheNonePresent", defaultHost(), {}, {"/c0", "show", "preservedcache"}, 0, S},
        {"CacheDeleteNoneListedHasIt", cache(), {}, {"/c0/v0,7", "delete", "preservedcache"}, 0, S},
        // A drive done beside one refused keeps its row, saying what was done.
        {"CacheDeleteForceWithOneMissing", cache(), {}, {"/c0/v2,7", "delete", "preservedcache", "force"}, 1, F},
        {"CacheDeleteForceWithOneMissingJ", cache(), {}, {"/c0/v2,9", "delete", "preservedcache", "force", "J"}, 1, F},
        {"CacheDeleteForceMissingFirst", cache(), {}, {"/c0/v9,2", "delete", "preservedcache", "force"}, 1, F},
        {"CacheDeleteForceMissingFirstJ", cache(), {}, {"/c0/v9,2", "delete", "preservedcache", "force", "J"}, 1, F},
        {"CacheClearedBesideMissing", cache(), {}, {"/c0/v4,9,1", "delete", "preservedcache"}, 1, F},
        {"CachePartlyDeletedSeenLater",
         cache(),
         {A{"/c0/v9,2", "delete", "preservedcache", "force"}},
         {"/c0", "show", "preservedcache"},
         0,
         S},
        {"CacheDeletedAndOfflineGoneSeenLater",
         cache(),
         {A{"/c0/v2", "delete", "preservedcache", "force"}},
         {"/c0/vall", "show"},
         0,
         S},
        {"CacheDeleteMissingOnes", cache(), {}, {"/c0/v4,1", "delete", "preservedcache"}, 0, S},
        // The cache cleared, the offline drive's deletion refused: the row says both, and
        // a later run finds the cache gone and the drive still there.
        {"CacheClearedDeleteRefused", deleteRefused, {}, forceDelete2, 1, F},
        {"CacheClearedDeleteRefusedJ", deleteRefused, {}, {"/c0/v2", "delete", "preservedcache", "force", "J"}, 1, F},
        {"CacheClearedDeleteRefusedCacheGone", deleteRefused, {forceDelete2}, {"/c0", "show", "preservedcache"}, 0, S},
        {"CacheClearedDeleteRefusedVdStays", deleteRefused, {forceDelete2}, {"/c0/v2", "show"}, 0, S},
        {"CacheDeleteVallThenNone",
         cache(),
         {A{"/c0/vall", "delete", "preservedcache"}},
         {"/c0", "show", "preservedcache"},
         0,
         S},
        {"CacheDeleteVallRefused",
         withFaults(cache(), refused("0x030D0000", 3)),
         {},
         {"/c0/vall", "delete", "preservedcache"},
         6,
         F},
        {"CachePinnedReadFails",
         withFaults(cache(), R"({"dcmd": [{"opcode": "0x00010000", "fwStatus": 3, "after": 1}]})"),
         {},
         {"/c0", "show", "preservedcache"},
         255,
         F},
    };
}

// A table function counts only once it is named in the list below; otherwise its rows compile but
// never run. The order of the list is the order in which gtest registers the rows.
std::vector<VdCommandCase> cases()
{
    std::vector<VdCommandCase> all;
    for (auto part : {vdShows(), dgShows(), propertySets(), operationStarts(), operationControls(), groupSecurity(),
                      badBlocks(), preservedCache()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, VdCommandsE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<VdCommandCase>& info) {
                             // gtest takes the returned text as the last part of the test name. It
                             // accepts letters, digits and underscores only and stops the program
                             // on a name used twice in the suite, so each name in the tables has
                             // to be unique and free of dashes and spaces.
                             return std::string(info.param.name);
                         });

// A long range of ids costs what two ids cost: the configuration is read once for the
// command, not once for every id.
TEST(VdShowRangeE2eTest, TheConfigurationIsReadOncePerCommand)
{
    // Each call works in a new folder, so the log it counts in holds the lines of a single run.
    // The host file has to be written before the program starts, because the environment variable
    // only points to it. The exit status is left out on purpose of the count: many ids of the long
    // range do not exist.
    auto configurationReads = [](const std::vector<std::string>& args) {
        ScratchFolder dir;
        dir.write("test.host", defaultHost());
        runProgram(dir, args, {"ZYLCLI2_HOST=" + dir.path() + "/test.host"});
        return linesWith(dir.read("zylcli2.log"), "getConfigInfo DCMD OpCode");
    };
    const int two = configurationReads({"/c0/v0-1", "show"});
    // Guards the comparison below. If the wording of the log line changed, both counts would be 0
    // and would still be equal, and the test would pass without having measured anything.
    EXPECT_GT(two, 0);
    // 0-199 stands for 200 ids against the 2 of the first run. One read per id would give about a
    // hundred times the count, so equality shows that the number of reads does not depend on the
    // length of the range.
    EXPECT_EQ(configurationReads({"/c0/v0-199", "show"}), two);
}

// Operations started by one run as a later run finds them: still running, or, with
// the state aged (every operation started long ago), run through with their result;
// and operations that follow the state of their drive.
struct VdOperationEndCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;
    bool aged;  // the operations the runs before started have had their time
    std::vector<std::string> args;
    int exitStatus;
    // A constant of the type and not a column: static members take no part in brace
    // initialization, so the rows do not mention it. VdCommandCase has no such constant, and some
    // of its earlier runs do fail, as the refused forced delete in preservedCache.
    static constexpr bool kBeforeSucceeds = true;
};

void PrintTo(const VdOperationEndCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdOperationEndE2eTest : public ::testing::TestWithParam<VdOperationEndCase> {};

TEST_P(VdOperationEndE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("vd_commands", GetParam());
}

// Most rows come in twos with the same earlier runs and differ in aged, so that a changed answer
// can be due to time alone. With a full init of v0 still running, "del" ends with 255; once the
// init has had its time, the same "del" ends with 0. An erase with deletevd leaves v12 to be shown
// while it runs and an unknown drive, exit status 1, afterwards.
std::vector<VdOperationEndCase> operationEnds()
{
    const std::vector<std::string> eraseDelete = {"/c0/v12", "start", "erase", "type=simple", "deletevd"};
    const std::vector<std::string> expand = {"/c0/v1", "expand", "percent=50"};
    // Two members of the array behind v1. Taking slot 2 offline degrades the drive, and taking
    // slot 3 offline as well brings it down; the running check has to end in both cases, and
    // starting one on the degraded drive ends with 20, not with the 26 of a busy drive.
    const std::vector<std::string> offline2 = {"/c0/e252/s2", "set", "offline"};
    const std::vector<std::string> offline3 = {"/c0/e252/s3", "set", "offline"};
    return {
        {"EraseDeleteVdRunning", ops(), {eraseDelete}, false, {"/c0/v12", "show"}, 0},
        {"EraseDeleteVdEnds", ops(), {eraseDelete}, true, {"/c0/v12", "show"}, 1},
        {"EraseEndsKeepsVd",
         ops(),
         {{"/c0/v12", "start", "erase", "type=simple"}},
         true,
         {"/c0/v12", "show", "erase"},
         0},
        {"FullInitRunningDelNeedsForce",
         defaultHost(),
         {{"/c0/v0", "start", "init", "full", "force"}},
         false,
         {"/c0/v0", "del"},
         255},
        {"FullInitEndsDelWithoutForce",
         defaultHost(),
         {{"/c0/v0", "start", "init", "full", "force"}},
         true,
         {"/c0/v0", "del"},
         0},
        {"NewVdWithoutInitDeleted",
         defaultHost(),
         {{"/c0", "add", "vd", "r0", "name=fresh", "drives=252:6"}},
         false,
         {"/c0/v21", "del"},
         0},
        {"ExpansionKeepsOldSize", sampleHost("grown-array"), {expand}, false, {"/c0/v1", "show"}, 0},
        {"ExpansionEndsWithNewSize", sampleHost("grown-array"), {expand}, true, {"/c0/v1", "show"}, 0},
        // The half the expansion grows into is held: what asks for more than the
        // other half is not made.
        {"ExpansionSpaceNotGiven",
         sampleHost("grown-array"),
         {expand},
         false,
         {"/c0", "add", "vd", "r1", "size=1000GiB", "drives=80:3-4", "strip=256"},
         28},
        {"ExpansionEndsTakesItsSpace", sampleHost("grown-array"), {expand}, true, {"/c0", "show", "freespace"}, 0},
        {"CcStopsWhenVdOffline", defaultHost(), {offline2, offline3}, false, {"/c0/v1", "show", "cc"}, 0},
        // A check compares every member's data: one member offline ends it as it would refuse it.
        {"CcStopsWhenVdDegraded", defaultHost(), {offline2}, false, {"/c0/v1", "show", "cc"}, 0},
        {"CcRefusedOnDegradedVd",
         defaultHost(),
         {{"/c0/v1", "stop", "cc"}, offline2},
         false,
         {"/c0/v1", "start", "cc"},
         20},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, VdOperationEndE2eTest, ::testing::ValuesIn(operationEnds()),
                         [](const ::testing::TestParamInfo<VdOperationEndCase>& info) {
                             return std::string(info.param.name);
                         });

// What names a virtual drive (its NAA name, serial number and the name the host gives
// it) in a J show of all its properties.
std::vector<std::string> namesOf(const ScratchFolder& dir, const std::string& vd)
{
    // The parsed document needs a name because props below is a reference into it. Output that is
    // not valid JSON makes parse throw, and a level that is absent makes at() throw, and gtest
    // reports either one as a failure of the test.
    const nlohmann::json doc =
        nlohmann::json::parse(documentText(runOnHost(dir, defaultHost(), {vd, "show", "all", "J"}).out));
    const nlohmann::json& props =
        doc.at("Controllers").at(0).at("Response Data").at("Virtual Drives").at(0).at("VD Properties");
    std::vector<std::string> names;
    // The order of this list fixes what stands at each index of the result, and the caller
    // compares index by index. Reading an absent key with [] on a const json object is not
    // allowed, hence the check first; a name that is absent shortens the result, which the caller
    // notices by its size.
    for (const char* name : {"SCSI NAA Id", "Serial Number", "OS Drive Name"})
        if (props.contains(name))
            names.push_back(props[name].get<std::string>());
    return names;
}

TEST(VdIdentityE2eTest, NamesStayThroughChangesAndAreNeverTakenAgain)
{
    // One folder serves the whole test, so each run continues from the state the one before it
    // left. With a new folder per run the drive would be back in its first state and the
    // comparison would prove nothing.
    ScratchFolder dir;
    const std::vector<std::string> before = namesOf(dir, "/c0/v5");
    ASSERT_EQ(before.size(), 3u);
    runOnHost(dir, defaultHost(), {"/c0/v5", "set", "name=renamed"});
    runOnHost(dir, defaultHost(), {"/c0/v5", "set", "rdcache=ra"});
    EXPECT_EQ(namesOf(dir, "/c0/v5"), before);
    runOnHost(dir, defaultHost(), {"/c0/v5", "del"});
    // The deleted drive's number is free again, so the new drive is read back as v5. Its status is
    // checked because the rest of the test depends on there being a new drive under that number.
    EXPECT_EQ(runOnHost(dir, defaultHost(), {"/c0", "add", "vd", "r5", "size=1gib", "drives=252:2-4"}).status, 0);
    const std::vector<std::string> after = namesOf(dir, "/c0/v5");
    // An assertion that ends the test, because the loop uses the size of after to index before.
    // With both at 3 each index is valid and compares names of the same kind, such as serial
    // number with serial number.
    ASSERT_EQ(after.size(), 3u);
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_NE(after[i], before[i]);
    }
}

}  // namespace
