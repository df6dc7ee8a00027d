// Virtual drive expansion end to end: the expansion figures (free space after a drive,
// growth with the array grown to its larger drives, mirrors over more than two drives),
// growth by a share of the free space with and without the arrays grown, growth by
// added drives and the drives being added, the capability and firmware refusals and
// what later runs see over one state file; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

struct ExpansionCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    bool aged = false;  // the expansions the runs before started have had their time
};

void PrintTo(const ExpansionCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdExpansionE2eTest : public ::testing::TestWithParam<ExpansionCase> {};

TEST_P(VdExpansionE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("vd_expansion", GetParam(), E2eTime::kSystemTime);
}

std::string grown()
{
    return sampleHost("grown-array");
}

std::string grownWith(const std::string& from, const std::string& to)
{
    return sampleHostWith("grown-array", from, to);
}

std::string grownFailing(const std::string& opcode)
{
    return grownWith("\"instance\": 0,", "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"" + opcode +
                                             "\", \"fwStatus\": 4, \"times\": 99}]},");
}

// The RAID 5 on half of its array, and a second RAID 5 (VD 3) after it on the same
// array, which is shorter than its drives.
std::string twoOnGrowingArray()
{
    std::string host = grownWith("\"name\": \"archive\"", "\"sizeBlocks\": 1953497088, \"name\": \"archive\"");
    const std::string last = "\"name\": \"scratch\"\n          }";
    const size_t at = host.find(last);
    EXPECT_NE(at, std::string::npos);
    if (at != std::string::npos) {
        host.insert(at + last.size(),
                    ",\n          {\"array\": 0, \"raid\": 5, \"stripKiB\": 256, \"sizeBlocks\": 976748544, "
                    "\"name\": \"tail\"}");
    }
    return host;
}

const char* const kOce = "\"ldOperations.supportOCE\": 2";

std::vector<ExpansionCase> cases()
{
    const std::vector<std::string> addTwo = {"/c0/v0", "expand", "drives=80:13-14"};
    const std::vector<std::string> half = {"/c0/vall", "expand", "percent=50"};
    const std::string kle = grownWith("\"oem\": 1", "\"oem\": 3");
    const std::string twoOnTheGrowingArray = twoOnGrowingArray();
    return {
        // The RAID 5 grows only with its array, the RAID 1 into the space after it, the
        // mirror over two spans of four drives (level 17) both ways.
        {"ShowAll", grown(), {}, {"/c0/vall", "show", "expansion"}, 0},
        {"ShowAllJ", grown(), {}, {"/c0/vall", "show", "expansion", "J"}, 0},
        {"ShowListedAndUnknown", grown(), {}, {"/c0/v2,0,9", "show", "expansion", "J"}, 255},
        {"ShowWithoutDrives", grown(), {{"/c0", "delete", "config", "force"}}, {"/c0/vall", "show", "expansion"}, 255},
        // None of the bundled host's drives has room.
        {"ShowDefaultSite", defaultHost(), {}, {"/c0/vall", "show", "expansion"}, 0},
        // A share of the free space: the RAID 5 has none and is refused, the spanned
        // mirror grows on both spans by one request; later runs see the sizes and the
        // running expansion, which refuses another.
        {"HalfOfTheFreeSpace", grown(), {}, half, 255},
        {"HalfOfTheFreeSpaceJ", grown(), {}, {"/c0/vall", "expand", "percent=50", "J"}, 255},
        {"ShowAfterGrowth", grown(), {half}, {"/c0/vall", "show"}, 0, true},
        {"ExpansionAfterGrowth", grown(), {half}, {"/c0/vall", "show", "expansion"}, 0, true},
        {"GrowthWhileGrowing", grown(), {half}, {"/c0/v1", "expand", "percent=10"}, 255},
        {"PercentZero", grown(), {}, {"/c0/v1", "expand", "percent=0"}, 255},
        // No free space after the drive: the firmware says there is none to grow into.
        {"GrowthWithoutFreeSpace", grown(), {}, {"/c0/v0", "expand", "percent=10"}, 255},
        {"GrowthWithoutFreeSpaceJ", grown(), {}, {"/c0/v0", "expand", "percent=10", "J"}, 255},
        // While an expansion runs the space it grows into is not free; the rest of its
        // array is, and an add takes it.
        {"FreeSpaceWhileGrowing", grown(), {{"/c0/v1", "expand", "percent=50"}}, {"/c0", "show", "freespace"}, 0},
        {"GroupWhileGrowing", grown(), {{"/c0/v1", "expand", "percent=50"}}, {"/c0/d1", "show", "all", "J"}, 0},
        {"AddWhileGrowing",
         grown(),
         {{"/c0/v1", "expand", "percent=50"}},
         {"/c0", "add", "vd", "r1", "size=100GiB", "drives=80:3-4", "strip=256"},
         0},
        {"FreeSpaceAfterAddWhileGrowing",
         grown(),
         {{"/c0/v1", "expand", "percent=50"}, {"/c0", "add", "vd", "r1", "size=100GiB", "drives=80:3-4", "strip=256"}},
         {"/c0", "show", "freespace"},
         0},
        // vd-ops' expansion that never ends holds nothing beyond its drive.
        {"AddBesideEndlessGrowth",
         sampleHost("vd-ops"),
         {},
         {"/c0", "add", "vd", "r1", "size=10GiB", "drives=70:0-1", "strip=256"},
         0},
        // One of the two arrays of the spanned mirror grown: only what both spans offer
        // is free, and an expansion into all of it ends where it said.
        {"FreeSpaceOneSpanGrown", grown(), {{"/c0/dall", "expand"}}, {"/c0", "show", "freespace"}, 0},
        {"ExpansionOneSpanGrown", grown(), {{"/c0/dall", "expand"}}, {"/c0/v2", "show", "expansion"}, 0},
        {"GrowthOneSpanGrown", grown(), {{"/c0/dall", "expand"}}, {"/c0/v2", "expand", "percent=100", "J"}, 0},
        {"ShowAfterGrowthOneSpanGrown",
         grown(),
         {{"/c0/dall", "expand"}, {"/c0/v2", "expand", "percent=100"}},
         {"/c0/v2", "show"},
         0,
         true},
        {"PercentAboveHundred", grown(), {}, {"/c0/v1", "expand", "percent=101", "J"}, 255},
        {"AllOfTheFreeSpace", grown(), {}, {"/c0/v1", "expand", "J"}, 0},
        // The array grown first, then the drive into all of it.
        {"WithTheArray", grown(), {}, {"/c0/v0", "expand", "expandvdandarray"}, 0},
        {"WithTheArrayJ", grown(), {}, {"/c0/v0", "expand", "expandvdandarray", "J"}, 0},
        {"ShowAfterArrayGrowth", grown(), {{"/c0/v0", "expand", "expandvdandarray"}}, {"/c0/v0", "show"}, 0, true},
        {"ResizeRefused", grownFailing("0x04090000"), {}, {"/c0/v0,1", "expand", "expandvdandarray", "J"}, 255},
        {"ExpansionRefused", grownFailing("0x03070100"), {}, {"/c0/v1", "expand", "percent=20"}, 255},
        // Two virtual drives on the array that grows: the growth is what neither holds.
        {"WithArrExpOfTwoOnOneArray", twoOnTheGrowingArray, {}, {"/c0/v0,3", "show", "expansion"}, 0},
        {"WithArrExpOfTwoOnOneArrayJ", twoOnTheGrowingArray, {}, {"/c0/v0,3", "show", "expansion", "J"}, 0},
        // The group's array grown alone leaves free space after its drive.
        {"GroupGrownThenShown", grown(), {{"/c0/d0", "expand"}}, {"/c0/v0", "show", "expansion"}, 0},
        // Added drives.
        {"AddDrives", grown(), {}, addTwo, 0},
        {"AddDrivesJ", grown(), {}, {"/c0/v0", "expand", "drives=80:13-14", "J"}, 0},
        // An array over the whole of its drives takes a drive just like them.
        {"AddDriveLikeTheMembers",
         grownWith("\"80:2\"\n            ],\n            \"extentBlocks\": 1953497088", "\"80:2\"\n            ]"),
         {},
         {"/c0/v0", "expand", "drives=80:13"},
         0},
        {"DrivesBeingAdded", grown(), {addTwo}, {"/c0/v0", "show", "ocedriveinfo"}, 0},
        {"DrivesBeingAddedJ", grown(), {addTwo}, {"/c0/vall", "show", "ocedriveinfo", "J"}, 0},
        {"NoDrivesBeingAdded", grown(), {}, {"/c0/v1,7", "show", "ocedriveinfo"}, 255},
        {"AddToSeveral", grown(), {}, {"/c0/vall", "expand", "drives=80:13"}, 255},
        {"AddToTwoNamed", grown(), {}, {"/c0/v0,1", "expand", "drives=80:13", "J"}, 255},
        {"AddAbsentDrive", grown(), {}, {"/c0/v0", "expand", "drives=81:0"}, 255},
        {"AddSmallDrive", grown(), {}, {"/c0/v0", "expand", "drives=80:15"}, 255},
        {"AddMemberDrive", grown(), {}, {"/c0/v0", "expand", "drives=80:9", "J"}, 255},
        {"AddToSpanned", grown(), {}, {"/c0/v2", "expand", "drives=80:13"}, 255},
        {"AddToUnknown", grown(), {}, {"/c0/v7", "expand", "drives=80:13"}, 255},
        // Capabilities.
        {"WithoutExpansion", grownWith(kOce, "\"ldOperations.supportOCE\": 0"), {}, half, 255},
        {"WithoutDriveAdditionShow",
         grownWith(kOce, "\"ldOperations.supportOCE\": 1"),
         {},
         {"/c0/v0", "show", "ocedriveinfo"},
         255},
        {"WithoutDriveAdditionAdd", grownWith(kOce, "\"ldOperations.supportOCE\": 1"), {}, addTwo, 255},
        {"Oem3Controller", sampleHost("oem3-controller"), {}, {"/c0/vall", "show", "expansion"}, 255},
        // The edition's words.
        {"KleShow", kle, {}, {"/c0/v0,9", "show", "expansion"}, 255},
        {"KleHalf", kle, {}, {"/c0/v1", "expand", "percent=50"}, 0},
        {"KleAddDrives", kle, {}, addTwo, 0},
        {"KleDrivesBeingAdded", kle, {addTwo}, {"/c0/v0", "show", "ocedriveinfo", "J"}, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, VdExpansionE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
