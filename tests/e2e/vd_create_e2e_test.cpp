// Virtual drive creation and the free space display run end to end: every form and
// option of "/cx add vd" on new arrays, in a drive group's free space (first fit and
// after a named virtual drive), one RAID 0 per drive, dedicated spares, the refusals
// of the options, drive lists and sizes with their triggers, the firmware's refusals
// and injected faults, the other wording, and what later runs see over one state
// file; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("vd_create",
                                    {
                                        {"TargetIdsAllTakenThenAllDeleted", "vd_commands/VdListNoneConfigured"},

                                        {"HbaHasNoCreation", "dispatch/OneController"},
                                        {"SizeAboveTheFreeExtentNothingMade", "vd_commands/DgShowAll"},
                                        {"CreatesOnBatteryController", "CreatesOnForeign"},
                                        {"CreatesOnForeignConfig", "CreatesOnForeign"},
                                        {"CreatesOnLooseDrive", "CreatesOnForeign"},
                                        {"CreatesOnBrokenSlotMap", "CreatesOnRaidEdge"},
                                        {"CreatesOnPersonalityFails", "CreatesOnRaidEdge"},
                                        {"CreatesOnBrokenSlotMapLater", "CreatesOnRaidEdgeLater"},
                                        {"TwoNamespacesMakeARaid0", "CreatesOnDefault"},
                                        {"SecureOnSed", "SecureCryptoEraseOnSed"},
                                        {"SecureOnDrivesNotSedNothingMade", "vd_commands/VdListNoneConfigured"},
                                    });

struct VdCreateCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const VdCreateCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdCreateE2eTest : public ::testing::TestWithParam<VdCreateCase> {};

TEST_P(VdCreateE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("vd_create", GetParam());
}

std::string edge()
{
    return sampleHost("create-edge");
}

// The edge host with faults of its controller.
std::string edgeWithFaults(const std::string& faults)
{
    return sampleHostWith("create-edge", "\"instance\": 0,", "\"instance\": 0, \"faults\": " + faults + ",");
}

std::string edgeWithOverrides(const std::string& overrides)
{
    return sampleHostWith("create-edge", "\"instance\": 0,", "\"instance\": 0, \"overrides\": " + overrides + ",");
}

using Args = std::vector<std::string>;
const Args kR5TwoSizes = {"/c0", "add", "vd", "r5", "size=10gb,20gb", "name=one,two", "drives=60:0-3"};
const Args kR1OnTwo = {"/c0", "add", "vd", "r1", "drives=60:0-1"};
// Drive group 1 of the default site has 1.844 TiB free after its VDs.
const Args kR5ThreeTib = {"/c0", "add", "vd", "r5", "size=3tib", "drives=252:2-4"};
const Args kR1TwoSizesTooLarge = {"/c0", "add", "vd", "r1", "size=600gb,900gb", "drives=60:0-1"};

Args withJ(Args args)
{
    args.push_back("J");
    return args;
}

std::vector<VdCreateCase> mainPaths()
{
    return {
        // New arrays, then the drive group they form; later runs see both.
        {"NewArraysTwoSizes", edge(), {}, kR5TwoSizes, 0},
        {"NewArraysTwoSizesJ", edge(), {}, {"/c0", "add", "vd", "r5", "size=10gb,20gb", "drives=60:0-3", "J"}, 0},
        {"FreeSpaceAfterCreation", edge(), {kR5TwoSizes}, {"/c0", "show", "freespace"}, 0},
        {"FreeSpaceAfterCreationJ", edge(), {kR5TwoSizes}, {"/c0", "show", "freespace", "J"}, 0},
        {"RemainingInTheGroup",
         edge(),
         {kR5TwoSizes},
         {"/c0", "add", "vd", "r5", "size=remaining", "drives=60:0-3"},
         0},
        {"RemainingThenNoFreeSpace",
         edge(),
         {kR5TwoSizes, {"/c0", "add", "vd", "r5", "size=remaining", "drives=60:0-3"}},
         {"/c0", "show", "freespace"},
         0},
        {"NoSizeInTheGroup", edge(), {kR5TwoSizes}, {"/c0", "add", "vd", "r5", "drives=60:0-3"}, 0},
        {"SizeAllIsTheWholeSize", edge(), {}, {"/c0", "add", "vd", "r1", "size=all", "drives=60:0-1"}, 0},
        {"WholeSizeOnNewArrays", edge(), {}, kR1OnTwo, 0},
        {"Raid10AsksTheSpanLayout", edge(), {}, {"/c0", "add", "vd", "r10", "size=100gb", "drives=60:0-7", "J"}, 0},
        {"Raid10SpansSeenLater",
         edge(),
         {{"/c0", "add", "vd", "r10", "size=100gb", "drives=60:0-7"}},
         {"/c0", "show", "freespace"},
         0},
        {"Raid00TwoSpans", edge(), {}, {"/c0", "add", "vd", "r00", "size=10gb", "drives=60:0-3"}, 0},
        {"Raid50TwoGroups", edge(), {}, {"/c0", "add", "vd", "r50", "drives=60:0-2", "drives=60:3-5"}, 0},
        {"Raid60OneGroupPerArray",
         edge(),
         {},
         {"/c0", "add", "vd", "r60", "size=50gb", "drives=60:0-7", "pdperarray=4"},
         0},
        {"Raid6WithOptions",
         edge(),
         {},
         {"/c0", "add", "vd", "r6", "size=20gb", "name=opts", "drives=60:0-3", "pdcache=on", "ps=none", "awb", "nora",
          "strip=256", "init=1", "noautobgi"},
         0},
        {"FourKDrives", edge(), {}, {"/c0", "add", "vd", "r1", "size=100gb", "drives=60:8-9"}, 0},
        {"FourKDrivesSecondSize",
         edge(),
         {{"/c0", "add", "vd", "r1", "size=100gb", "drives=60:8-9"}},
         {"/c0", "add", "vd", "r1", "size=remaining", "drives=60:8-9", "J"},
         0},
        {"SsdWithStrip", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:10-11", "strip=64"}, 0},
        {"SecureCryptoEraseOnSed", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:12", "secure", "cryptoerase"}, 0},
        // A secure drive is made secured: itself, its drive group and its drive, in later runs.
        {"SecureOnSed", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:12", "secure"}, 0},
        {"SecureOnSedVdSeenLater",
         edge(),
         {{"/c0", "add", "vd", "r0", "drives=60:12", "secure"}},
         {"/c0/v0", "show", "all", "J"},
         0},
        {"SecureOnSedGroupSeenLater",
         edge(),
         {{"/c0", "add", "vd", "r0", "drives=60:12", "secure"}},
         {"/c0/d0", "show"},
         0},
        {"SecureOnSedDriveSeenLater",
         edge(),
         {{"/c0", "add", "vd", "r0", "drives=60:12", "secure"}},
         {"/c0/e60/s12", "show", "all"},
         0},
        // Placement after a named virtual drive (the default site's drive group 1 holds
        // VDs 1 and 5 and free space after them).
        {"AfterVdFirstOfThree",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib,20gib,remaining", "name=a,b,c", "drives=252:2-4", "strip=256",
          "aftervd=5"},
         0},
        {"AfterVdThreeSeenLater",
         defaultHost(),
         {{"/c0", "add", "vd", "r5", "size=10gib,20gib,remaining", "name=a,b,c", "drives=252:2-4", "strip=256",
           "aftervd=5"}},
         {"/c0", "show", "freespace", "J"},
         0},
        {"AfterVdFollowedByAnother",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "strip=256", "aftervd=1"},
         57},
        {"AfterVdOfAnotherGroup",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "strip=256", "aftervd=0"},
         61},
        {"AfterVdBeyondSixteenBits",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "strip=256", "aftervd=65536"},
         61},
        {"AfterVdNoneIsFirstFit",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "strip=256", "aftervd=65535"},
         0},
        {"DefaultSiteFreeSpace", defaultHost(), {}, {"/c0", "show", "freespace"}, 0},
        // A deletion leaves the others where they are; first fit takes the hole.
        {"DeletionLeavesAHole", defaultHost(), {{"/c0/v1", "del", "force"}}, {"/c0", "show", "freespace"}, 0},
        {"FirstFitTakesTheHole",
         defaultHost(),
         {{"/c0/v1", "del", "force"}, {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "strip=256"}},
         {"/c0", "show", "freespace", "J"},
         0},
        // Arrays end at the drives' coerced size: a whole drive leaves nothing.
        {"WholeDriveLeavesNoFreeSpace",
         edge(),
         {{"/c0", "add", "vd", "r0", "drives=60:0"}},
         {"/c0", "show", "freespace"},
         0},
        {"NothingBeyondTheCoercedEnd",
         edge(),
         {{"/c0", "add", "vd", "r0", "drives=60:0"}},
         {"/c0", "add", "vd", "r0", "size=640kb", "drives=60:0"},
         38},
        // A drive of two namespaces offers both.
        {"TwoNamespacesMakeARaid0", defaultHost(), {}, {"/c0", "add", "vd", "r0", "drives=252:9"}, 0},
        // Free space takes the controller's default strip where the controller mixes
        // strips within an array, and a refusal names the strip where it does not.
        {"DefaultStripInFreeSpace", defaultHost(), {}, {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4"}, 0},
        {"StripMixNotOffered",
         sampleHostWith("default", "\"stripSizeHDD.supportMixedSizeWithinArray\": 1,", ""),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "strip=64"},
         10},
        {"StripNotOfferedForTheMedium",
         sampleHostWith("default", "\"stripSizeHDD.stripSize64K\": 1,", ""),
         {},
         {"/c0", "add", "vd", "r0", "size=10gib", "drives=252:6", "strip=64"},
         10},
        // One RAID 0 per drive.
        {"EachOnFourDrives", edge(), {}, {"/c0", "add", "vd", "each", "r0", "drives=60:0-3"}, 0},
        {"EachOnFourDrivesJ", edge(), {}, {"/c0", "add", "vd", "each", "r0", "drives=60:0-3", "J"}, 0},
        {"EachOverAConfiguredDrive",
         edge(),
         {kR1OnTwo},
         {"/c0", "add", "vd", "each", "r0", "name=a,b,c", "drives=60:2,0,3"},
         58},
        {"EachNothingConfigurable", edge(), {kR1OnTwo}, {"/c0", "add", "vd", "each", "r0", "drives=60:0-1"}, 58},
        {"EachSecuresEachDrive",
         edge(),
         {},
         {"/c0", "add", "vd", "each", "r0", "drives=60:12,0", "secure", "cryptoerase"},
         58},
        {"EachSeenLater",
         edge(),
         {{"/c0", "add", "vd", "each", "r0", "drives=60:10-11", "strip=128"}},
         {"/c0", "show", "freespace"},
         0},
        // Dedicated spares of the first new virtual drive.
        {"SpareMadeAndSlotWithoutDrive",
         edge(),
         {},
         {"/c0", "add", "vd", "r1", "size=10gb", "drives=60:0-1", "hotspare=60:2,15"},
         255},
        {"SpareMadeJ", edge(), {}, {"/c0", "add", "vd", "r1", "size=10gb", "drives=60:0-1", "hotspare=60:2", "J"}, 0},
        // A failed spare is the description, never the success of the drive before it.
        {"SpareSlotWithoutDrive", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:0-1", "hotspare=60:15"}, 255},
        {"SpareSlotWithoutDriveJ", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:0-1", "hotspare=60:15", "J"}, 255},
        {"SpareTooSmall", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:0-1", "hotspare=60:13"}, 10},
        {"SpareInFreeSpace",
         edge(),
         {kR1OnTwo},
         {"/c0", "add", "vd", "r5", "size=10gb", "drives=60:2-4", "hotspare=60:5"},
         0},
        // The other wording.
        {"Oem3Wording", sampleHostWith("create-edge", "\"oem\": 1", "\"oem\": 3"), {}, kR5TwoSizes, 0},
        {"Oem3WordingRefusal",
         sampleHostWith("create-edge", "\"oem\": 1", "\"oem\": 3"),
         {},
         {"/c0", "add", "vd", "r1", "drives=60:0-2"},
         19},
        {"Oem3FreeSpace",
         sampleHostWith("create-edge", "\"oem\": 1", "\"oem\": 3"),
         {kR5TwoSizes},
         {"/c0", "show", "freespace"},
         0},
        // The frame: an HBA serves no creation, a controller without drive groups no
        // free space.
        {"HbaHasNoCreation", defaultHost(), {}, {"/c1", "add", "vd", "r0", "drives=248:0"}, 255},
        {"HbaHasNoFreeSpace", defaultHost(), {}, {"/c1", "show", "freespace"}, 255},
        {"NoDriveGroupNoFreeSpace", edge(), {}, {"/c0", "show", "freespace", "J"}, 0},
    };
}

// Each refusal of the processor with its trigger; one line each.
std::vector<VdCreateCase> refusals()
{
    return {
        {"LevelTripleZero", edge(), {}, {"/c0", "add", "vd", "r000", "drives=60:0-1"}, 17},
        {"LevelUnknown", edge(), {}, {"/c0", "add", "vd", "r7", "drives=60:0-1"}, 17},
        {"EachNotRaid0", edge(), {}, {"/c0", "add", "vd", "each", "r5", "drives=60:0-2"}, 20},
        {"PdPerArrayWithRaid10", edge(), {}, {"/c0", "add", "vd", "r10", "drives=60:0-3", "pdperarray=2"}, 18},
        {"PdPerArrayNotDividing", edge(), {}, {"/c0", "add", "vd", "r5", "drives=60:0-3", "pdperarray=3"}, 16},
        {"Raid1OnThree", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:0-2"}, 19},
        {"Raid10OnTwo", edge(), {}, {"/c0", "add", "vd", "r10", "drives=60:0-1"}, 24},
        {"Strip512", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "strip=512"}, 21},
        {"StripBeyondSixteenBits", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "strip=65600"}, 21},
        {"StripNotAPowerOfTwo", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "strip=192"}, 21},
        {"CacheBypassUnsupported", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "cachebypass=all"}, 22},
        {"CacheBypassUnknownText",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r0", "drives=252:6", "cachebypass=2048"},
         11},
        {"NameTooLong", edge(), {}, {"/c0", "add", "vd", "r0", "name=abcdefghijklmnop", "drives=60:0"}, 56},
        {"NameWithRefusedCharacter", edge(), {}, {"/c0", "add", "vd", "r0", "name=ab\xc3\xa9", "drives=60:0"}, 255},
        {"InitAboveTwo", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "init=3"}, 60},
        {"InitBeyondEightBits", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "init=258"}, 60},
        {"DriveNotThere", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:13-14"}, 39},
        {"ConfiguredAndUnconfigured", edge(), {kR1OnTwo}, {"/c0", "add", "vd", "r5", "drives=60:0-2"}, 59},
        {"FirstSizeRemaining", edge(), {}, {"/c0", "add", "vd", "r1", "size=remaining", "drives=60:0-1"}, 37},
        {"GroupsOfUnequalSize", edge(), {}, {"/c0", "add", "vd", "r50", "drives=60:0-3", "drives=60:4-6"}, 43},
        {"Raid50OneGroup", edge(), {}, {"/c0", "add", "vd", "r50", "size=10gb", "drives=60:0-5"}, 43},
        {"SizeBelowTheMinimum", edge(), {}, {"/c0", "add", "vd", "r0", "size=100kb", "drives=60:0"}, 29},
        {"SizeAboveTheDrives", edge(), {}, {"/c0", "add", "vd", "r1", "size=5tb", "drives=60:0-1"}, 28},
        // A size above the free extent is refused, never cut to the extent; a later run
        // finds no VD made.
        {"SizeAboveTheFreeExtent", defaultHost(), {}, kR5ThreeTib, 28},
        {"SizeAboveTheFreeExtentJ", defaultHost(), {}, withJ(kR5ThreeTib), 28},
        {"SizeAboveTheFreeExtentNothingMade", defaultHost(), {kR5ThreeTib}, {"/c0/d1", "show", "all"}, 0},
        // The hole a deleted VD leaves holds 976.562 GiB: 1500 GiB does not fit in it.
        {"SizeAboveTheHole",
         defaultHost(),
         {{"/c0/v1", "del", "force"}},
         {"/c0", "add", "vd", "r5", "size=1500gib", "drives=252:2-4"},
         28},
        {"SizeAboveTheHoleNothingMade",
         defaultHost(),
         {{"/c0/v1", "del", "force"}, {"/c0", "add", "vd", "r5", "size=1500gib", "drives=252:2-4"}},
         {"/c0/d1", "show", "all"},
         0},
        // The second size does not fit in what the first leaves: the first is made alone.
        {"SecondSizeAboveTheRest", edge(), {}, kR1TwoSizesTooLarge, 28},
        {"SecondSizeAboveTheRestSeenLater", edge(), {kR1TwoSizesTooLarge}, {"/c0/vall", "show"}, 0},
        {"BlockSizesInOneSpan", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:7-8"}, 26},
        {"UnmapUnsupported", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "unmap"}, 24},
        {"WsUnmapUnsupported", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "wsunmap"}, 25},
        {"ReuseUnsupported", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "reusepersistentid"}, 255},
        {"AutoAssignUnsupported", edge(), {}, {"/c0", "add", "vd", "r0", "drives=60:0", "noautoassign"}, 255},
        {"SsdWithoutStripDefault", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:10-11"}, 255},
        {"CryptoEraseInFreeSpace",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "secure", "cryptoerase"},
         63},
        {"Base10UnitOnBase2Controller",
         defaultHost(),
         {},
         {"/c0", "add", "vd", "r0", "size=10gb", "drives=252:6"},
         255},
        {"Base2UnitWithoutUnitBase", edge(), {}, {"/c0", "add", "vd", "r0", "size=10gib", "drives=60:0"}, 255},
        // The firmware's refusals.
        {"HardDiskAndSsdMixed", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:0,10"}, 16},
        {"SecureNotSed", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:0-1", "secure", "cryptoerase"}, 11},
        // Drives that cannot be secured make no secure drive.
        {"SecureOnDrivesNotSed", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:4,5", "secure"}, 11},
        {"SecureOnDrivesNotSedNothingMade",
         edge(),
         {{"/c0", "add", "vd", "r1", "drives=60:4,5", "secure"}},
         {"/c0/vall", "show"},
         0},
        {"SecureOnOneDriveNotSed", edge(), {}, {"/c0", "add", "vd", "r1", "drives=60:12,4", "secure", "J"}, 11},
        {"SecureFailsOnTheSecondDrive",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x020D0600", "fwStatus": 3, "after": 1}]})"),
         {},
         {"/c0", "add", "vd", "r1", "drives=60:12,0", "secure", "cryptoerase"},
         6},
        {"AddRefused", edgeWithFaults(R"({"dcmd": [{"opcode": "0x04020000", "fwStatus": 3}]})"), {}, kR1OnTwo, 6},
        {"AddRefusedEach",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04020000", "fwStatus": 3}]})"),
         {},
         {"/c0", "add", "vd", "each", "r0", "drives=60:0-1"},
         6},
        {"SecondSizeRefused",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04020000", "fwStatus": 3, "after": 1}]})"),
         {},
         kR5TwoSizes,
         6},
        {"SpareRefused",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04040000", "fwStatus": 3}]})"),
         {},
         {"/c0", "add", "vd", "r1", "drives=60:0-1", "hotspare=60:2"},
         6},
        {"SpareRefusedJ",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04040000", "fwStatus": 3}]})"),
         {},
         {"/c0", "add", "vd", "r1", "drives=60:0-1", "hotspare=60:2", "J"},
         6},
        // A refused spare fails the command although a second size follows it.
        {"SpareRefusedBeforeSecondSize",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04040000", "fwStatus": 3}]})"),
         {},
         {"/c0", "add", "vd", "r1", "size=10gb,20gb", "drives=60:0-1", "hotspare=60:2"},
         6},
        {"SpanLayoutFails",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04060000", "fwStatus": 3}]})"),
         {},
         {"/c0", "add", "vd", "r10", "drives=60:0-3"},
         6},
        {"SpanLayoutOfNoDrive",
         edgeWithOverrides(R"({"dcmd": [{"opcode": "0x04060000", "buffers": {"2": {"size": 16, "u16@8": 0}}}]})"),
         {},
         {"/c0", "add", "vd", "r10", "drives=60:0-3"},
         43},
        {"SpanLayoutBeyondTheDrives",
         edgeWithOverrides(R"({"dcmd": [{"opcode": "0x04060000", "buffers": {"2": {"size": 16, "u16@8": 6}}}]})"),
         {},
         {"/c0", "add", "vd", "r10", "drives=60:0-3"},
         43},
        {"ConfigurationReadFails",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04010000", "fwStatus": 3, "times": 9}]})"),
         {},
         kR1OnTwo,
         6},
        {"FreeSpaceConfigurationReadFails",
         edgeWithFaults(R"({"dcmd": [{"opcode": "0x04010000", "fwStatus": 3, "times": 9}]})"),
         {kR1OnTwo},
         {"/c0", "show", "freespace"},
         0},
    };
}

// Sizes of 1 GiB for `count` virtual drives.
std::string gibSizes(size_t count)
{
    std::string sizes = "size=1gib";
    for (size_t i = 1; i < count; ++i)
        sizes += ",1gib";
    return sizes;
}

// The limits the firmware reports are the ones it keeps: the default site's drive group 1
// holds two of its 16 virtual drives per array.
std::vector<VdCreateCase> limits()
{
    const std::string def = sampleHost("default");
    const Args fourteen = {"/c0", "add", "vd", "r5", gibSizes(14), "drives=252:2-4"};
    // Sixteen RAID 1 drives on a pair of the edge host's disks (it knows no base-2 sizes).
    auto on = [](const char* slots) {
        std::string sizes = "size=1gb";
        for (int i = 1; i < 16; ++i)
            sizes += ",1gb";
        return Args{"/c0", "add", "vd", "r1", sizes, std::string("drives=60:") + slots};
    };
    return {
        // The one beyond is refused with the limit it names (0x0F).
        {"VdsPerArrayBeyondTheLimit", def, {}, {"/c0", "add", "vd", "r5", gibSizes(15), "drives=252:2-4"}, 15},
        {"VdsPerArrayUpToTheLimit", def, {}, fourteen, 0},
        {"VdsPerArrayFullThenOneMore", def, {fourteen}, {"/c0", "add", "vd", "r5", "size=1gib", "drives=252:2-4"}, 15},
        // The edge host's 64 logical drive ids, 15 of them held by its drives and SES
        // device: the 50th drive finds no id the list holds, and every one made is in
        // every view, so that deleting all leaves none.
        {"TargetIdsAllTaken", edge(), {on("0-1"), on("2-3"), on("4-5")}, on("6-7"), 15},
        {"TargetIdsAllTakenThenAllDeleted",
         edge(),
         {on("0-1"), on("2-3"), on("4-5"), on("6-7"), {"/c0/vall", "del", "force"}},
         {"/c0/vall", "show"},
         0},
    };
}

// Every RAID sample host creates a virtual drive of a level it supports without a strip
// named (its default strip is one its strip bits offer), on drives it has free or after
// deleting the drive it holds; a later run shows it.
struct HostCreation {
    const char* name;
    const char* host;
    bool deleteFirst;
    const char* level;
    const char* drives;
    const char* created;  // the new drive's object
};
constexpr HostCreation kHostCreations[] = {
    {"BatteryController", "battery-controller", true, "r1", "drives=250:0-1", "/c0/v0"},
    {"BrokenSlotMap", "broken-slot-map", true, "r1", "drives=252:0,2", "/c0/v0"},
    {"Default", "default", false, "r1", "drives=252:8-9", "/c0/v21"},
    {"DriveProgress", "drive-progress", false, "r1", "drives=252:2-3", "/c0/v12"},
    {"ForeignConfig", "foreign-config", true, "r1", "drives=252:0-1", "/c0/v0"},
    {"Foreign", "foreign", true, "r1", "drives=252:0-1", "/c0/v0"},
    {"GrownArray", "grown-array", false, "r1", "drives=80:13-14", "/c0/v3"},
    {"LooseDrive", "loose-drive", true, "r1", "drives=251:0-1", "/c0/v0"},
    {"MultiFunction", "multi-function", true, "r1", "drives=40:0-1", "/c0/v0"},
    {"PersonalityFails", "personality-fails", true, "r1", "drives=252:0-1", "/c0/v0"},
    {"PreservedCache", "preserved-cache", false, "r0", "drives=70:3", "/c0/v1"},
    {"RaidEdge", "raid-edge", true, "r1", "drives=252:0,2", "/c0/v0"},
    {"UnreportedFields", "unreported-fields", false, "r1", "drives=252:8-9", "/c0/v14"},
    {"VdOps", "vd-ops", false, "r0", "drives=70:7", "/c0/v11"},
};

// A sample host whose controllers without a calendar clock of their own stand at the
// default site's, so that a new drive's creation time is the same on every run.
std::string atAFixedTime(const char* name)
{
    nlohmann::ordered_json host = nlohmann::ordered_json::parse(sampleHost(name));
    for (nlohmann::ordered_json& instance : host["instances"])
        if (instance.contains("controller") && !instance["controller"].contains("clock"))
            instance["controller"]["clock"] = 1784110830500ull;
    return host.dump(1);
}

std::vector<VdCreateCase> everyRaidHost()
{
    std::vector<VdCreateCase> out;
    static std::deque<std::string> names;  // the cases keep their names' texts
    for (const HostCreation& h : kHostCreations) {
        std::vector<Args> before;
        if (h.deleteFirst)
            before.push_back({"/c0/v0", "del", "force"});
        const Args add = {"/c0", "add", "vd", h.level, h.drives};
        names.push_back(std::string("CreatesOn") + h.name);
        out.push_back({names.back().c_str(), sampleHost(h.host), before, add, 0});
        before.push_back(add);
        names.push_back(std::string("CreatesOn") + h.name + "Later");
        out.push_back({names.back().c_str(), atAFixedTime(h.host), before, {h.created, "show", "all"}, 0});
    }
    return out;
}

std::vector<VdCreateCase> cases()
{
    std::vector<VdCreateCase> all = mainPaths();
    for (const auto& more : {refusals(), limits(), everyRaidHost()})
        all.insert(all.end(), more.begin(), more.end());
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, VdCreateE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<VdCreateCase>& info) {
                             return std::string(info.param.name);
                         });

// The first value of a key anywhere in a document.
const nlohmann::json* findKey(const nlohmann::json& j, const std::string& key)
{
    if (j.is_object()) {
        if (j.contains(key))
            return &j.at(key);
        for (const auto& [k, v] : j.items())
            if (const nlohmann::json* found = findKey(v, key))
                return found;
    } else if (j.is_array()) {
        for (const auto& v : j)
            if (const nlohmann::json* found = findKey(v, key))
                return found;
    }
    return nullptr;
}

// A new drive in free space keeps the strip and power-save policy it was made with:
// a later run reads them back (its creation time keeps the whole output from being
// pinned).
TEST(VdCreateSeenLaterE2eTest, StripAndPowerSaveOfANewDriveReadBack)
{
    ScratchFolder dir;
    RunResult add =
        runOnHost(dir, defaultHost(), {"/c0", "add", "vd", "r5", "size=10gib", "drives=252:2-4", "ps=none", "J"});
    ASSERT_EQ(add.status, 0) << add.out;
    const nlohmann::json added = nlohmann::json::parse(documentText(add.out));
    const nlohmann::json* id = findKey(added, "VDID");
    ASSERT_TRUE(id && id->is_number()) << add.out;
    const std::string vd = std::to_string(id->get<int>());
    RunResult show = runOnHost(dir, defaultHost(), {"/c0/v" + vd, "show", "all", "J"});
    ASSERT_EQ(show.status, 0) << show.out;
    const nlohmann::json parsed = nlohmann::json::parse(documentText(show.out));
    const nlohmann::json* props = findKey(parsed, "VD Properties");
    ASSERT_TRUE(props) << show.out;
    EXPECT_EQ(props->value("Strip Size", ""), "256 KiB");  // the disk drives' default
    EXPECT_EQ(props->value("Default Power Save Policy", ""), "None");
    EXPECT_EQ(props->value("Current Power Save Policy", ""), "None");
}

}  // namespace
