// RAID-level rules against a static information record laid out at the interface's
// byte offsets: supported levels, the three flavours of RAID 10, drive counts per
// virtual drive and per span with their narrowing, and the span counts.
#include <algorithm>

#include "data/CtrlTestSupport.h"

namespace ctrltest {
namespace {

// RAID level flags.
constexpr Place kR0 = flagAt(116, 0), kR1 = flagAt(116, 1), kR5 = flagAt(116, 2), kR1E = flagAt(116, 3),
                kR6 = flagAt(116, 4), kR10 = flagAt(116, 5), kR50 = flagAt(116, 6), kR60 = flagAt(116, 7),
                kSrl03 = flagAt(117, 0), kR00 = flagAt(117, 1), kRlq0 = flagAt(117, 2), kR1E0 = flagAt(117, 3);
// Minimum and maximum drives per level: 4 and 12 bits of a word (6 and 10 for RAID 00).
constexpr Place minOf(U32 offset)
{
    // With maxOf this splits one word in two: a minimum of 3 and a maximum of 32 make 3 | 32 << 4
    // = 0x203. Four bits hold at most 15.
    return {offset, 0, 4};
}
constexpr Place maxOf(U32 offset)
{
    // Starts right above the four bits of minOf, so both can be put into the same word without
    // disturbing each other.
    return {offset, 4, 12};
}
// The words do not follow each other evenly: 190, between kWord5 and kWord6, belongs to no level
// here.
constexpr U32 kWord0 = 184, kWord1 = 186, kWord5 = 188, kWord6 = 192, kWord10 = 194, kWord50 = 196, kWord60 = 198,
              kWordRlq0 = 200, kWord1E0 = 202, kWord00 = 204;
// RAID 00 has its own split because minOf and maxOf would cut this word at bit 4 instead of bit 6.
// Its ten bits for the maximum reach 1023, enough for the 256 drives of the narrowing case.
constexpr Place kMin00{204, 0, 6}, kMax00{204, 6, 10};
constexpr Place kMaxPdPerArray = bytesAt(228, 2), kMaxSpans = bytesAt(230, 2), kMaxRaidPds = bytesAt(244, 2);

// The spanned levels start at 0x20. The gap at 0x23 is deliberate input below, as a code that must
// be refused.
enum : U8 { R0 = 0, R1 = 1, R5 = 5, R6 = 6, R10 = 0x20, R50 = 0x21, R60 = 0x22, R00 = 0x24 };

class RaidTest : public CtrlTest {
 protected:
    // Runs before each case: the manager is dropped so that the next one loads the record again,
    // the record is zeroed and its fields are marked as reported. A case therefore puts only the
    // places that matter to it and reads 0 elsewhere.
    void fresh()
    {
        CtrlDataManager::resetForTest();
        fw.staticInfo.fill(0);
        fw.populatedStatic.fill(0xFF);
    }
};

TEST_F(RaidTest, LevelIsSupportedWhenItsFlagIsSetAndReported)
{
    struct Case {
        const char* what;
        std::vector<Place> set, unreported;
        std::vector<U8> supported;
    } cases[] = {
        {"plain levels", {kR0, kR1, kR5, kR6}, {}, {R0, R1, R5, R6}},
        {"spanned levels", {kR50, kR60, kR00}, {}, {R50, R60, R00}},
        {"RAID 10 itself", {kR10}, {}, {R10}},
        {"RAID 10 from 1E", {kRlq0}, {}, {R10}},
        {"RAID 10 from 1E0", {kR1E0}, {}, {R10}},
        {"set but not reported", {kR0, kR10}, {kR0, kR10}, {}},
        {"the old 1E and SRL 03 make no level", {kR1E, kSrl03}, {}, {}},
    };
    for (const Case& c : cases) {
        fresh();
        for (const Place& p : c.set)
            put(fw.staticInfo, p, 1);
        // Has to follow fresh(), which marks everything as reported again. Level 0 then has its
        // flag set but its report bit clear, and must come out as unsupported.
        for (const Place& p : c.unreported)
            put(fw.populatedStatic, p, 0);
        // Goes past the highest known code, 0x24, so that unknown codes are seen to return 0 with
        // false rather than an error.
        for (U32 code = 0; code < 0x30; ++code) {
            // Starts true for even codes and false for odd ones. A call that returned 0 without
            // writing would be caught at an unsupported even code such as 2 and at a supported odd
            // one such as 5.
            bool supported = code % 2 == 0;  // always written
            EXPECT_EQ(manager()->isSupportedRAIDLevel(static_cast<U8>(code), &supported), 0);
            bool expected = std::find(c.supported.begin(), c.supported.end(), code) != c.supported.end();
            EXPECT_EQ(supported, expected) << c.what << " code " << code;
        }
    }
}

struct CountCase {
    const char* what;
    std::vector<std::pair<Place, U64>> fields;
    U8 level;
    int minDrives, minPerSpan, maxPerSpan;  // -1: the operation refuses the level
};

// RAID 10 combines the flavours whose flags are set. With the plain one (4 to 64 drives, halved to
// 2 to 32 per span) and the one from 1E (3 to 40, not halved), the minimum is 3, the per-span
// minimum 2 and the per-span maximum 40. The one from 1E0 is halved: 6 to 32 gives 3 to 16. With
// no flavour flag the word's minimum of 4 is ignored, and the minimum stays at kMaxRaidPds cut to
// a byte, 300 - 256 = 44.
TEST_F(RaidTest, DriveCountsPerLevel)
{
    // Spanned levels halve the minimum and round down, so 5 gives 2. RAID 50 and 60 take the
    // per-span maximum from kMaxPdPerArray, cut to a byte: 300 becomes 44. RAID 00 cuts before it
    // halves: 256 becomes 0 and stays 0, where halving first would give 128. RAID 1 takes its
    // maximum from the kWordRlq0 word, 16, only when the kR1E0 flag is set, and otherwise keeps
    // its own 2.
    const CountCase cases[] = {
        {"RAID 0", {{minOf(kWord0), 1}, {maxOf(kWord0), 32}}, R0, 1, 1, 32},
        {"RAID 1", {{minOf(kWord1), 2}, {maxOf(kWord1), 2}, {maxOf(kWordRlq0), 16}}, R1, 2, 2, 2},
        {"RAID 1 with RAID 1E",
         {{minOf(kWord1), 2}, {maxOf(kWord1), 2}, {maxOf(kWordRlq0), 16}, {kR1E0, 1}},
         R1,
         2,
         2,
         16},
        {"RAID 5", {{minOf(kWord5), 3}, {maxOf(kWord5), 32}}, R5, 3, 3, 32},
        {"RAID 6", {{minOf(kWord6), 4}, {maxOf(kWord6), 32}}, R6, 4, 4, 32},
        {"RAID 50", {{minOf(kWord50), 6}, {kMaxPdPerArray, 24}}, R50, 6, 3, 24},
        {"RAID 50, odd minimum", {{minOf(kWord50), 5}, {kMaxPdPerArray, 24}}, R50, 5, 2, 24},
        {"RAID 60", {{minOf(kWord60), 8}, {kMaxPdPerArray, 300}}, R60, 8, 4, 44},
        {"RAID 00", {{kMin00, 4}, {kMax00, 240}}, R00, 4, 2, 120},
        {"RAID 00, 256 drives", {{kMin00, 4}, {kMax00, 256}}, R00, 4, 2, 0},
        {"RAID 10", {{kR10, 1}, {minOf(kWord10), 4}, {maxOf(kWord10), 240}, {kMaxRaidPds, 240}}, R10, 4, 2, 120},
        {"RAID 10 from 1E only",
         {{kRlq0, 1}, {minOf(kWordRlq0), 3}, {maxOf(kWordRlq0), 16}, {kMaxRaidPds, 240}},
         R10,
         3,
         3,
         16},
        {"RAID 10 from 1E0 only",
         {{kR1E0, 1}, {minOf(kWord1E0), 6}, {maxOf(kWord1E0), 32}, {kMaxRaidPds, 240}},
         R10,
         6,
         3,
         16},
        {"RAID 10, the smallest and largest flavour",
         {{kR10, 1},
          {kRlq0, 1},
          {minOf(kWord10), 4},
          {maxOf(kWord10), 64},
          {minOf(kWordRlq0), 3},
          {maxOf(kWordRlq0), 40},
          {kMaxRaidPds, 240}},
         R10,
         3,
         2,
         40},
        {"RAID 10 without a flavour", {{kMaxRaidPds, 300}, {minOf(kWord10), 4}}, R10, 44, 44, 0},
        {"no such level", {{minOf(kWord0), 1}}, 2, -1, -1, -1},
        {"no such level either", {{minOf(kWord0), 1}}, 0x23, -1, -1, -1},
    };
    for (const CountCase& c : cases) {
        fresh();
        for (const auto& [place, value] : c.fields)
            put(fw.staticInfo, place, value);
        // The counts do without the populated copy.
        fw.populatedStatic.fill(0);
        CtrlDataManager* m = manager();
        // No case expects 99, so an output that still holds it was not written.
        U8 minDrives = 99, minPerSpan = 99, maxPerSpan = 99;
        EXPECT_EQ(m->getMinimumDrives(&minDrives, c.level), c.minDrives < 0 ? -1 : 0) << c.what;
        EXPECT_EQ(m->getMinPdPerSpan(&minPerSpan, c.level), c.minPerSpan < 0 ? -1 : 0) << c.what;
        EXPECT_EQ(m->getMaxPdPerSpan(&maxPerSpan, c.level), c.maxPerSpan < 0 ? -1 : 0) << c.what;
        // A refused level must return -1 and also leave its output alone, which the comparison
        // with 99 checks.
        EXPECT_EQ(minDrives, c.minDrives < 0 ? 99 : c.minDrives) << c.what;
        EXPECT_EQ(minPerSpan, c.minPerSpan < 0 ? 99 : c.minPerSpan) << c.what;
        EXPECT_EQ(maxPerSpan, c.maxPerSpan < 0 ? 99 : c.maxPerSpan) << c.what;
    }
}

// Unlike the drive counts, the span counts accept each of the 256 codes: an unknown level counts
// as unspanned, with one span as both least and most. Only the spanned levels use the record's
// maximum, here 8.
TEST_F(RaidTest, SpanCounts)
{
    fresh();
    put(fw.staticInfo, kMaxSpans, 8);
    CtrlDataManager* m = manager();
    for (U32 code = 0; code < 256; ++code) {
        bool spanned = code == R10 || code == R50 || code == R60 || code == R00;
        U8 most = 0, least = 0;
        ASSERT_EQ(m->getMaxSpanCount(&most, static_cast<U8>(code)), 0);
        ASSERT_EQ(m->getMinSpanCount(&least, static_cast<U8>(code)), 0);
        EXPECT_EQ(most, spanned ? 8 : 1) << code;
        EXPECT_EQ(least, spanned ? 2 : 1) << code;
    }
}

TEST_F(RaidTest, SrlZeroThreeIsNeverSupported)
{
    fresh();
    // The flag is set and also reported, so neither can be the reason for the answer false.
    put(fw.staticInfo, kSrl03, 1);
    bool supported = true;
    EXPECT_EQ(manager()->isSRL03Supported(&supported), 0);
    EXPECT_FALSE(supported);
}

TEST_F(RaidTest, FailedLoadLeavesEveryOutput)
{
    fresh();
    // The failure applies to the request that loads the static record, which each of the eight
    // getters below depends on.
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 8;
    CtrlDataManager* m = manager();
    // One output and one flag go through the calls in turn and are checked once at the end, so a
    // write by any of them shows.
    U8 out = 99;
    bool flag = true;
    EXPECT_NE(m->isSupportedRAIDLevel(R1, &flag), 0);
    EXPECT_NE(m->getMinimumDrives(&out, R1), 0);
    EXPECT_NE(m->getMinPdPerSpan(&out, R1), 0);
    EXPECT_NE(m->getMaxPdPerSpan(&out, R1), 0);
    EXPECT_NE(m->getMaxSpanCount(&out, R10), 0);
    EXPECT_NE(m->getMinSpanCount(&out, R10), 0);
    EXPECT_NE(m->isPRL11Supported(&flag), 0);
    EXPECT_NE(m->isSRL03Supported(&flag), 0);
    EXPECT_EQ(out, 99);
    EXPECT_TRUE(flag);
    // Eight calls make eight requests: a failed load is not remembered, and the next getter asks
    // the firmware again.
    EXPECT_EQ(infoRequests(), 8u);
}

}  // namespace
}  // namespace ctrltest
