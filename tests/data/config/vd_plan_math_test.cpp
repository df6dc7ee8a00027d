// The arithmetic of a planned virtual drive: stripes, roundings, data drives, sizes
// available and valid on fresh drives and in free space, the cache byte, the least
// size and the free target ids.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "data/config/VdCreateRequest.h"

namespace {

using namespace vdplan;

// Span lists of drives of the given sizes, all of one block size.
struct Spans {
    std::vector<std::unique_ptr<VdCreateDriveList>> owned;
    ArrayList<VdCreateDriveList*> lists;
    Spans(std::initializer_list<std::vector<U64>> sizes, U16 blockSize = 512)
    {
        U16 id = 0;
        for (const auto& span : sizes) {
            owned.push_back(std::make_unique<VdCreateDriveList>());
            for (U64 s : span) {
                VdCreateDrive d;
                d.deviceId = id++;
                d.blockSize = blockSize;
                d.coercedSize = s;
                owned.back()->add(d);
            }
            lists.add(owned.back().get());
        }
    }
};

TEST(VdPlanMath, StripeInBlocksAndRounding)
{
    struct Case {
        U16 blockSize;
        U8 code;
        U64 size;
        U32 stripe;
        U64 up, down;
    } cases[] = {
        {4096, 9, 100, 64, 128, 64},    {512, 7, 256, 128, 256, 256}, {0, 9, 1000, 512, 1024, 512},
        {512, 9, 1000, 512, 1024, 512}, {4096, 2, 77, 0, 77, 77},  // a stripe below one block: no rounding
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(stripeBlocks(c.blockSize, c.code), c.stripe);
        EXPECT_EQ(roundUp(c.size, c.stripe), c.up);
        EXPECT_EQ(roundDown(c.size, c.stripe), c.down);
    }
}

TEST(VdPlanMath, DataDrivesRefuseCountsWithoutOne)
{
    struct Case {
        U8 level;
        U64 n;
        bool ok;
        U64 capacityOf10, perDriveOf120;
    } cases[] = {
        {VD_PLAN_RAID0, 3, true, 30, 40},   {VD_PLAN_RAID00, 1, true, 10, 120}, {VD_PLAN_RAID1, 4, true, 20, 60},
        {VD_PLAN_RAID10, 2, true, 10, 120}, {VD_PLAN_RAID5, 3, true, 20, 60},   {VD_PLAN_RAID50, 4, true, 30, 40},
        {VD_PLAN_RAID6, 4, true, 20, 60},   {VD_PLAN_RAID60, 5, true, 30, 40},  {VD_PLAN_RAID0, 0, false, 0, 0},
        {VD_PLAN_RAID1, 1, false, 0, 0},    {VD_PLAN_RAID5, 1, false, 0, 0},    {VD_PLAN_RAID5, 0, false, 0, 0},
        {VD_PLAN_RAID6, 2, false, 0, 0},    {VD_PLAN_RAID60, 1, false, 0, 0},   {7, 4, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.level) << " over " << c.n);
        U64 a = 99, p = 99;
        EXPECT_EQ(spanCapacity(c.level, c.n, 10, &a), c.ok);
        EXPECT_EQ(perDriveOf(c.level, c.n, 120, &p), c.ok);
        if (c.ok) {
            EXPECT_EQ(a, c.capacityOf10);
            EXPECT_EQ(p, c.perDriveOf120);
        }
    }
}

TEST(VdPlanMath, CacheByte)
{
    struct Case {
        U8 read, write;
        bool memory;
        U8 byte;
    } cases[] = {{0, 0, true, 5}, {0, 0, false, 4}, {2, 3, false, 3}, {2, 1, true, 0}, {7, 9, true, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(cachePolicyByte(c.read, c.write, c.memory), c.byte) << int(c.read) << "/" << int(c.write);
}

TEST(VdPlanMath, LeastSize)
{
    EXPECT_EQ(stripeKiB(0), 0u);
    EXPECT_EQ(stripeKiB(7), 64u);
    EXPECT_EQ(stripeKiB(13), 4096u);
    EXPECT_EQ(stripeKiB(14), 0xFFFFFFFFu);
    EXPECT_EQ(isGreaterThanMinVdSize(100, 4, VD_PLAN_RAID5, 7, 1), 1);
    EXPECT_EQ(isGreaterThanMinVdSize(192, 4, VD_PLAN_RAID5, 7, 1), 0);
    EXPECT_EQ(isGreaterThanMinVdSize(1, 2, VD_PLAN_RAID0, 0, 1), 0);
    EXPECT_EQ(isGreaterThanMinVdSize(1 << 20, 2, VD_PLAN_RAID0, 14, 1), 1);
    EXPECT_EQ(isGreaterThanMinVdSize(128, 4, VD_PLAN_RAID10, 7, 2), 0);
}

TEST(VdPlanMath, TargetIds)
{
    bool used[240] = {};
    used[0] = used[1] = used[3] = true;
    U8 t = 0;
    EXPECT_TRUE(firstFreeTargetId(used, &t));
    EXPECT_EQ(t, 2);
    for (bool& u : used)
        u = true;
    EXPECT_FALSE(firstFreeTargetId(used, &t));
    EXPECT_EQ(t, 240);
}

TEST(VdPlanMath, AvailableOnFreshRoundsTheSmallestDriveDown)
{
    // RAID 50 over spans whose smallest drives are 1000 and 2000 blocks, stripe 512
    // blocks: every span takes 512 per drive, never more than its smallest drive.
    Spans spans({{1000, 3000, 3000}, {2000, 2000, 2000}});
    U64 available = 0;
    ASSERT_EQ(availableOnFresh(VD_PLAN_RAID50, 9, spans.lists, &available), 0);
    EXPECT_EQ(available, 2048u);

    Spans mirror({{5000, 7000}});
    ASSERT_EQ(availableOnFresh(VD_PLAN_RAID1, 9, mirror.lists, &available), 0);
    EXPECT_EQ(available, 4608u);
    EXPECT_EQ(availableOnFresh(0x40, 9, mirror.lists, &available), -1);
    ArrayList<VdCreateDriveList*> none;
    EXPECT_EQ(availableOnFresh(VD_PLAN_RAID0, 9, none, &available), -1);
}

TEST(VdPlanMath, ValidSizeRoundsUpToWholeStrips)
{
    struct Case {
        U8 level;
        std::vector<U64> drives;
        U64 given, valid;
    } cases[] = {
        {VD_PLAN_RAID1, {1u << 20, 1u << 20}, 1500, 1536},
        {VD_PLAN_RAID1, {1000, 1000}, 500, 512},    // up to a strip, the whole usable 512
        {VD_PLAN_RAID1, {1000, 1000}, 1500, 1536},  // more than the drives hold: not cut to 512
        {VD_PLAN_RAID5, {1u << 20, 1u << 20, 1u << 20}, 3000, 3072},
        {VD_PLAN_RAID0, {1u << 20, 1u << 20}, 1024, 1024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        std::vector<U64> d = c.drives;
        Spans spans({d});
        U64 valid = 0;
        ASSERT_EQ(validOnFresh(c.level, 9, spans.lists, c.given, &valid), 0);
        EXPECT_EQ(valid, c.valid);
    }
}

TEST(VdPlanMath, FreeSpaceSizesFailOnArraysTooSmallForTheLevel)
{
    const U16 two[] = {2, 2}, one[] = {1}, four[] = {4};
    U64 out = 7;
    ASSERT_EQ(availableInFreeSpace(VD_PLAN_RAID10, 1000, two, 2, &out), 0);
    EXPECT_EQ(out, 2000u);
    ASSERT_EQ(validInFreeSpace(VD_PLAN_RAID10, 9, 512, 1000, two, 2, 1500, &out), 0);
    EXPECT_EQ(out, 2000u);  // 750 per drive rounds up to 1024, kept to the extent
    ASSERT_EQ(validInFreeSpace(VD_PLAN_RAID10, 9, 512, 1000, two, 2, 2000, &out), 0);
    EXPECT_EQ(out, 2000u);  // the whole extent
    // 1001 per drive does not fit: it stays above the extent's 2000, to be refused.
    ASSERT_EQ(validInFreeSpace(VD_PLAN_RAID10, 9, 512, 1000, two, 2, 2002, &out), 0);
    EXPECT_EQ(out, 2048u);
    ASSERT_EQ(validInFreeSpace(VD_PLAN_RAID5, 3, 512, 1u << 20, four, 1, 3000, &out), 0);
    EXPECT_EQ(out, 3000u);
    out = 7;
    EXPECT_EQ(availableInFreeSpace(VD_PLAN_RAID5, 1000, one, 1, &out), -1);
    EXPECT_EQ(availableInFreeSpace(VD_PLAN_RAID6, 1000, two, 1, &out), -1);
    EXPECT_EQ(validInFreeSpace(VD_PLAN_RAID5, 9, 512, 1000, one, 1, 100, &out), -1);
    EXPECT_EQ(validInFreeSpace(VD_PLAN_RAID6, 9, 512, 1000, two, 2, 100, &out), -1);
    EXPECT_EQ(out, 7u);
}

}  // namespace

namespace {

TEST(VdPlanMath, OneRaid0PerDriveStaysWithinEachDrive)
{
    // 1000 blocks of 4096 bytes at stripe code 9 (64 blocks): 960, not rounded up past the drive.
    vdplan::R0EachDrive d;
    d.drive.deviceId = 4;
    d.drive.blockSize = 4096;
    d.drive.coercedSize = 1000;
    d.stripCode = 9;
    VdCreateSettings s;
    VdCreateRecords r;
    ASSERT_EQ(vdplan::fillR0Each(s, &d, 1, r), 0);
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].numBlocks, 960u);
    EXPECT_EQ(r.ldInfos->_ldInfoArray[0].sizeInBlocks, 960u);
    EXPECT_EQ(r.arrays->_qkArrayArray[0].sizeInBlocksPerAu, 960u);
    // A 512-byte drive: the LD counts 4096-byte blocks.
    d.drive.blockSize = 512;
    d.drive.coercedSize = 1000;
    ASSERT_EQ(vdplan::fillR0Each(s, &d, 1, r), 0);
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].numBlocks, 512u);
    EXPECT_EQ(r.ldInfos->_ldInfoArray[0].sizeInBlocks, 64u);
}

TEST(VdPlanMath, FreeSpaceMirrorsOverArraysStayOnAStripeInsideTheExtent)
{
    // Two arrays of two drives, 512-byte blocks, stripe code 7 (128 blocks): 2 * v / 4
    // is 1000 for v = 2000 and goes down to 896, never up to 1024.
    VdCreateDriveList two;
    VdCreateDrive d;
    d.blockSize = 512;
    two.add(d);
    two.add(d);
    VdCreateArray arrays[2];
    arrays[0].drives = arrays[1].drives = &two;
    arrays[1].index = 1;
    VdCreateSettings s;
    s.level = VD_PLAN_RAID10;
    s.stripCode = 7;
    s.size = 250;  // 4096-byte units: 2000 blocks
    VdCreateRecords r;
    ASSERT_EQ(vdplan::fillFreeSpace(s, arrays, 2, 10, r), 0);
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].numBlocks, 896u);
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].startBlock, 80u);
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].PRL, 0x11);
    // Uneven spans: no drives-per-span count.
    VdCreateDriveList four;
    for (int i = 0; i < 4; ++i)
        four.add(d);
    arrays[1].drives = &four;
    ASSERT_EQ(vdplan::fillFreeSpace(s, arrays, 2, 10, r), 0);
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].numDrivesPerSpan, 0);
    // A parity level over an array of one drive: refused, not divided by zero.
    VdCreateDriveList one;
    one.add(d);
    arrays[0].drives = &one;
    s.level = VD_PLAN_RAID5;
    EXPECT_EQ(vdplan::fillFreeSpace(s, arrays, 1, 0, r), -1);
}

}  // namespace
