// String, number and size helpers: capacity texts, typed sizes, hexadecimal values, byte
// order, counters and firmware strings.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "base/ByteOrder.h"
#include "base/StringUtils.h"

namespace {

// The largest 64-bit value, 18446744073709551615, used for the cases at the edge of overflow.
constexpr U64 kMax64 = std::numeric_limits<U64>::max();

// ---- Capacity texts -------------------------------------------------------------------

struct SizeTextCase {
    unsigned long long kib;
    // 0 scales by 1024 and writes KiB, MiB and so on; 1 scales by 1000 and writes KB, MB and so
    // on.
    unsigned char base;
    const char* text;
};

// GoogleTest prints a case through this operator; without it a failure would show the raw bytes of
// the struct. The base is turned into an int because an unsigned char would be written as a
// character.
std::ostream& operator<<(std::ostream& os, const SizeTextCase& c)
{
    return os << c.kib << " KiB base " << int(c.base);
}

// The fixture holds nothing itself; it ties the case type to the tests, and the value lists below
// supply the rows.
class SizeText : public ::testing::TestWithParam<SizeTextCase> {};

TEST_P(SizeText, WritesValueAndUnit)
{
    const SizeTextCase& c = GetParam();
    char buf[100];
    std::memset(buf, 'x', sizeof buf);  // the text replaces what the buffer held
    // Keeps the preset a proper string of 99 letters, so that a call which wrote nothing fails the
    // comparison instead of sending it past the buffer.
    buf[sizeof buf - 1] = '\0';
    EXPECT_EQ(0, ConvertSizetoUnits(c.kib, buf, c.base));
    EXPECT_STREQ(c.text, buf);
}

// Decimals are cut after three places, not rounded: 1100 / 1024 = 1.07421 gives 1.074, and 1048575
// KiB stays at 1023.999 MiB. The largest value lies one KiB under 16 ZiB and is expected as 16.0,
// not 15.999.
INSTANTIATE_TEST_SUITE_P(Powers1024, SizeText,
                         ::testing::Values(SizeTextCase{0, 0, "0 KiB"}, SizeTextCase{1, 0, "1 KiB"},
                                           SizeTextCase{1023, 0, "1023 KiB"}, SizeTextCase{1024, 0, "1.0 MiB"},
                                           SizeTextCase{1025, 0, "1.0 MiB"},    // .000976 truncates
                                           SizeTextCase{1100, 0, "1.074 MiB"},  // no trailing zero
                                           SizeTextCase{1147, 0, "1.120 MiB"},  // one zero stays
                                           SizeTextCase{1280, 0, "1.250 MiB"},  // one zero stays
                                           SizeTextCase{1536, 0, "1.50 MiB"},   // two zeros cut to one
                                           SizeTextCase{1048575, 0, "1023.999 MiB"},
                                           SizeTextCase{1048576, 0, "1.0 GiB"}, SizeTextCase{1572864, 0, "1.50 GiB"},
                                           SizeTextCase{1099511627776ULL, 0, "1.0 PiB"},
                                           SizeTextCase{18446744073709551615ULL, 0, "16.0 ZiB"}));

// From 1000 up, the KiB are first turned into KB: 1465 KiB are 1500160 bytes, so 1.5 MB. The step
// to GB falls between 976562 KiB (999999488 bytes) and 976563 KiB (1000000512 bytes). Unlike the
// texts in powers of 1024, a single zero after other decimals is dropped too.
INSTANTIATE_TEST_SUITE_P(Powers1000, SizeText,
                         ::testing::Values(SizeTextCase{0, 1, "0 KB"}, SizeTextCase{976, 1, "976 KB"},
                                           SizeTextCase{999, 1, "999 KB"},     // below 1000: not scaled
                                           SizeTextCase{1000, 1, "1.024 MB"},  // KiB turned into KB
                                           SizeTextCase{1465, 1, "1.5 MB"}, SizeTextCase{976562, 1, "999.999 MB"},
                                           SizeTextCase{976563, 1, "1.0 GB"},
                                           // KiB x 1024 passes 64 bits: must not wrap
                                           SizeTextCase{18446744073709551615ULL, 1, "18.889 ZB"}));

// An unknown base is not reported: the call still returns 0, and so does one with a null buffer.
// The unchanged text is the one sign that nothing was done.
TEST(SizeTextOther, UnknownBaseLeavesTextUntouched)
{
    char buf[16] = "keep";
    EXPECT_EQ(0, ConvertSizetoUnits(2048, buf, 2));
    EXPECT_STREQ("keep", buf);
    EXPECT_EQ(0, ConvertSizetoUnits(2048, nullptr, 0));
}

TEST(SizeTextOther, ScaledValueTexts)
{
    struct Case {
        float v;
        const char* text;
    };
    // The value is divided by 1024 and the text ends in a blank, ready for a unit: 512 gives "0.50
    // ". Negative values and NaN read as zero.
    const Case cases[] = {{1536.0f, "1.50 "}, {1024.0f, "1.0 "}, {1100.0f, "1.074 "}, {0.0f, "0.0 "},
                          {-5.0f, "0.0 "},    {NAN, "0.0 "},     {512.0f, "0.50 "}};
    for (const Case& c : cases) {
        char buf[64] = {0};
        EXPECT_EQ(0, GetValToString(c.v, buf));
        EXPECT_STREQ(c.text, buf) << c.v;
    }
    struct Case10 {
        unsigned long long n;
        const char* text;
    };
    // Here the divisor is 1000 and all trailing zeros but one right after the point go: 1050 gives
    // "1.05 ", 1000 gives "1.0 ".
    const Case10 cases10[] = {{1000, "1.0 "},  {1024, "1.024 "}, {1500, "1.5 "},
                              {1050, "1.05 "}, {1001, "1.001 "}, {999999, "999.999 "}};
    for (const Case10& c : cases10) {
        char buf[64] = {0};
        EXPECT_EQ(0, GetValToStringInBase10Units(c.n, buf));
        EXPECT_STREQ(c.text, buf) << c.n;
    }
}

// ---- Sizes typed by the user ----------------------------------------------------------

struct DecimalCase {
    const char* text;
    int status;
    unsigned long long whole;
    // The fraction scaled to three digits, so the position of a digit counts: "2.5" gives 500,
    // "0.05" gives 50 and "1.005" gives 5.
    unsigned thousandths;
};

std::ostream& operator<<(std::ostream& os, const DecimalCase& c)
{
    return os << '"' << c.text << '"';
}

class DecimalText : public ::testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalText, SplitsWholeAndThousandths)
{
    const DecimalCase& c = GetParam();
    // The preset 77 shows whether a refused text clears the outputs: the refused cases expect 0 in
    // both, not the old value.
    unsigned long long whole = 77;
    unsigned frac = 77;
    EXPECT_EQ(c.status, ConvertDecimaltoInt(c.text, &whole, &frac));
    EXPECT_EQ(c.whole, whole);
    EXPECT_EQ(c.thousandths, frac);

    // unsigned long and unsigned long long are distinct types even at the same width, so a pointer
    // to one does not convert to the other and both calls need testing.
    unsigned long wholeL = 77;  // the same through the other 64-bit spelling
    unsigned fracL = 77;
    EXPECT_EQ(c.status, ConvertDecimaltoInt(c.text, &wholeL, &fracL));
    EXPECT_EQ(c.whole, wholeL);
    EXPECT_EQ(c.thousandths, fracL);
}

// Either side of the point may be empty, as in ".25" and "2.", and blanks around the number are
// skipped. The last case is the largest value that fits 64 bits.
INSTANTIATE_TEST_SUITE_P(Valid, DecimalText,
                         ::testing::Values(DecimalCase{"2", CONV_OK, 2, 0}, DecimalCase{"2.10", CONV_OK, 2, 100},
                                           DecimalCase{"2.0", CONV_OK, 2, 0}, DecimalCase{"2.000", CONV_OK, 2, 0},
                                           DecimalCase{"2.5", CONV_OK, 2, 500}, DecimalCase{"0.05", CONV_OK, 0, 50},
                                           DecimalCase{".25", CONV_OK, 0, 250}, DecimalCase{"1.005", CONV_OK, 1, 5},
                                           DecimalCase{"1.999", CONV_OK, 1, 999}, DecimalCase{"2.", CONV_OK, 2, 0},
                                           DecimalCase{" 7 ", CONV_OK, 7, 0}, DecimalCase{"+3", CONV_OK, 3, 0},
                                           DecimalCase{"0", CONV_OK, 0, 0},
                                           DecimalCase{"18446744073709551615", CONV_OK, 18446744073709551615ULL, 0}));

// A lone point has no digit on either side, and a blank inside the number is not skipped. "1.2345"
// is refused rather than cut to thousandths, and 18446744073709551616 is one more than 64 bits
// hold.
INSTANTIATE_TEST_SUITE_P(
    Refused, DecimalText,
    ::testing::Values(DecimalCase{"", CONV_NOT_A_DIGIT, 0, 0}, DecimalCase{"   ", CONV_NOT_A_DIGIT, 0, 0},
                      DecimalCase{".", CONV_NOT_A_DIGIT, 0, 0}, DecimalCase{"-1", CONV_NOT_A_DIGIT, 0, 0},
                      DecimalCase{"abc", CONV_NOT_A_DIGIT, 0, 0}, DecimalCase{"2.5GB", CONV_NOT_A_DIGIT, 0, 0},
                      DecimalCase{"1.2.3", CONV_NOT_A_DIGIT, 0, 0}, DecimalCase{"1 2", CONV_NOT_A_DIGIT, 0, 0},
                      DecimalCase{"1.2345", CONV_TOO_MANY_DIGITS, 0, 0},
                      DecimalCase{"18446744073709551616", CONV_OVERFLOW, 0, 0},
                      DecimalCase{"99999999999999999999999", CONV_OVERFLOW, 0, 0}));

TEST(DecimalTextNull, NullArgumentsAreRefused)
{
    unsigned long long whole = 5;
    unsigned frac = 5;
    // A null text still clears both outputs.
    EXPECT_EQ(CONV_NOT_A_DIGIT, ConvertDecimaltoInt(nullptr, &whole, &frac));
    EXPECT_EQ(0u, whole);
    EXPECT_EQ(0u, frac);
    // The cast says which of the two 64-bit output types is meant; a bare nullptr would fit both.
    EXPECT_EQ(CONV_NOT_A_DIGIT, ConvertDecimaltoInt("1", static_cast<unsigned long long*>(nullptr), &frac));
    EXPECT_EQ(CONV_NOT_A_DIGIT, ConvertDecimaltoInt("1", &whole, nullptr));
}

struct BlocksCase {
    // Number of the unit. As the cases below show, 0 and 1 both stand for KiB; from 2 to 7 the
    // even numbers scale by 1000 and the odd ones by 1024, starting at 1000 and 1024 KiB.
    unsigned short tid;
    unsigned long long whole;
    unsigned thousandths;
    // Tells whether the thousandths count at all; when false they are ignored, even if out of
    // range.
    bool dec;
    int status;
    unsigned long long blocks;  // expected; 12345 (the preset) when unwritten
};

std::ostream& operator<<(std::ostream& os, const BlocksCase& c)
{
    return os << "unit " << c.tid << " " << c.whole << "." << c.thousandths << (c.dec ? " dec" : "");
}

class SizeToBlocks : public ::testing::TestWithParam<BlocksCase> {};

TEST_P(SizeToBlocks, CountsBlocksOrRefuses)
{
    const BlocksCase& c = GetParam();
    // A refused size must leave the output alone, so the failing cases expect this preset back.
    // ConvertDecimaltoInt differs: it clears its outputs.
    unsigned long long value = 12345;
    EXPECT_EQ(c.status, ConvertSztoBlocks(c.tid, c.whole, c.thousandths, c.dec, &value));
    EXPECT_EQ(c.blocks, value);
    unsigned long valueL = 12345;
    EXPECT_EQ(c.status, ConvertSztoBlocks(c.tid, c.whole, c.thousandths, c.dec, &valueL));
    EXPECT_EQ(c.blocks, valueL);
}

INSTANTIATE_TEST_SUITE_P(
    Units, SizeToBlocks,
    ::testing::Values(BlocksCase{0, 1, 0, false, CONV_OK, 2}, BlocksCase{1, 1, 0, false, CONV_OK, 2},
                      BlocksCase{2, 1, 0, false, CONV_OK, 2000}, BlocksCase{3, 1, 0, false, CONV_OK, 2048},
                      BlocksCase{4, 1, 0, false, CONV_OK, 2000000}, BlocksCase{5, 1, 0, false, CONV_OK, 2097152},
                      BlocksCase{6, 1, 0, false, CONV_OK, 2000000000},
                      BlocksCase{7, 1, 0, false, CONV_OK, 2147483648ULL},
                      BlocksCase{5, 1, 500, true, CONV_OK, 3145728},  // 1.5 GiB
                      BlocksCase{4, 1, 500, true, CONV_OK, 3000000},  // 1.5 GB
                      BlocksCase{2, 0, 250, true, CONV_OK, 500},      // 0.25 MB
                      BlocksCase{3, 1, 999, false, CONV_OK, 2048},    // fraction not used
                      BlocksCase{0, 0, 1, true, CONV_OK, 0},          // 2/1000 of a block truncates
                      BlocksCase{8, 1, 0, false, CONV_BAD_UNIT, 12345},
                      BlocksCase{65535, 1, 0, false, CONV_BAD_UNIT, 12345}));

// Unit 7 has 2^31 blocks, so 2^33 - 1 of them make 2^64 - 2^31, which still fits, while 2^33 do
// not. The fraction 999 adds 2147483648 * 999 / 1000 = 2145336164, also within range. For unit 6,
// 9223372036 leaves 1709551615 blocks free and the fraction would need 1998000000.
INSTANTIATE_TEST_SUITE_P(
    Limits, SizeToBlocks,
    ::testing::Values(BlocksCase{7, (1ULL << 33) - 1, 0, false, CONV_OK, kMax64 - (1ULL << 31) + 1},
                      BlocksCase{7, (1ULL << 33) - 1, 999, true, CONV_OK, kMax64 - (1ULL << 31) + 1 + 2145336164ULL},
                      BlocksCase{7, 1ULL << 33, 0, false, CONV_OVERFLOW, 12345},
                      BlocksCase{1, kMax64 / 2, 0, false, CONV_OK, kMax64 - 1},
                      BlocksCase{1, kMax64 / 2 + 1, 0, false, CONV_OVERFLOW, 12345},
                      // the whole part fits, the fraction pushes it past 64 bits
                      BlocksCase{6, 9223372036ULL, 999, true, CONV_OVERFLOW, 12345},
                      BlocksCase{6, 9223372036ULL, 0, true, CONV_OK, 18446744072000000000ULL},
                      // a used fraction must be thousandths
                      BlocksCase{3, 1, 1000, true, CONV_OVERFLOW, 12345},
                      BlocksCase{3, 1, 1000, false, CONV_OK, 2048}));

TEST(SizeToBlocksNull, NullValueIsRefused)
{
    // The test asks for a failure but does not fix which status is returned.
    EXPECT_NE(CONV_OK, ConvertSztoBlocks(1, 1, 0, false, static_cast<unsigned long long*>(nullptr)));
}

// A size typed by the user becomes blocks; the blocks (as KiB) read back as a capacity text.
TEST(SizeRoundTrip, TypedSizeReadsBackAsCapacity)
{
    struct Case {
        const char* typed;
        unsigned short tid;
        unsigned char base;
        unsigned long long blocks;
        const char* shown;
    };
    // The first row traced: "1.5" splits into 1 and 500, unit 5 turns that into 3145728 blocks,
    // half of which is 1572864 KiB, and base 0 writes 1.50 GiB.
    const Case cases[] = {
        {"1.5", 5, 0, 3145728, "1.50 GiB"},   {"2", 3, 0, 4096, "2.0 MiB"},
        {"512", 1, 0, 1024, "512 KiB"},       {"1", 7, 0, 2147483648ULL, "1.0 TiB"},
        {"0.25", 3, 0, 512, "256 KiB"},       {"1", 2, 1, 2000, "1.024 MB"},  // 1 MB is 1000 KiB
        {"3.75", 5, 0, 7864320, "3.750 GiB"},
    };
    for (const Case& c : cases) {
        unsigned long long whole = 0;
        unsigned frac = 0;
        // The fatal form of the check ends the test here, since the next step works on the numbers
        // this call delivers.
        ASSERT_EQ(CONV_OK, ConvertDecimaltoInt(c.typed, &whole, &frac)) << c.typed;
        unsigned long long blocks = 0;
        // The fraction is switched on just when the typed text had one other than zero.
        ASSERT_EQ(CONV_OK, ConvertSztoBlocks(c.tid, whole, frac, frac != 0, &blocks)) << c.typed;
        EXPECT_EQ(c.blocks, blocks) << c.typed;
        char text[100] = {0};
        // Two blocks of 512 bytes make one KiB, the unit ConvertSizetoUnits expects.
        ConvertSizetoUnits(blocks / 2, text, c.base);
        EXPECT_STREQ(c.shown, text) << c.typed;
    }
}

// ---- Hexadecimal option values --------------------------------------------------------

struct HexCase {
    int width;  // 8, 16, 32 or 64
    const char* text;
    int status;
    unsigned long long value;  // after the call, also after a failure
};

// Calls the parser of the given width and widens its result, so that one table can serve all
// widths. The value is handed out after a failure too, because the cases also check what is left
// in the output then.
int parseHexOfWidth(int width, const char* text, unsigned long long& out)
{
    int rc = -1;
    switch (width) {
    case 8: {
        // The preset is neither zero nor an expected result, so an output left unwritten shows,
        // most of all for the empty text, which must give 0. The other widths do the same.
        U8 v = 0xA5;
        rc = convStrU8(text, &v);
        out = v;
        break;
    }
    case 16: {
        U16 v = 0xA5A5;
        rc = convStrU16(text, &v);
        out = v;
        break;
    }
    case 32: {
        U32 v = 0xA5A5A5A5u;
        rc = convStrU32(text, &v);
        out = v;
        break;
    }
    // Takes width 64 and runs both 64-bit spellings, which must agree in status and in value, also
    // after a failure.
    default: {
        unsigned long long v = 0xA5A5A5A5A5A5A5A5ULL;
        rc = convStr2U64(text, &v);
        unsigned long vl = 0xA5A5A5A5A5A5A5A5UL;
        EXPECT_EQ(rc, convStr2U64(text, &vl));
        EXPECT_EQ(v, vl);
        out = v;
        break;
    }
    }
    return rc;
}

std::ostream& operator<<(std::ostream& os, const HexCase& c)
{
    return os << "U" << c.width << " \"" << c.text << '"';
}

class HexText : public ::testing::TestWithParam<HexCase> {};

TEST_P(HexText, ParsesOrReportsWhy)
{
    const HexCase& c = GetParam();
    unsigned long long value = 0;
    EXPECT_EQ(c.status, parseHexOfWidth(c.width, c.text, value)) << c.text;
    EXPECT_EQ(c.value, value) << c.text;
}

// Reading goes from left to right and keeps what it had when it stopped: "0FF" leaves 0x0F because
// the third digit is one too many, and "1g" leaves 1. Leading zeros count as digits, the prefix
// does not. A second prefix is refused at its x.
INSTANTIATE_TEST_SUITE_P(U8, HexText,
                         ::testing::Values(HexCase{8, "0xFF", CONV_OK, 0xFF}, HexCase{8, "ff", CONV_OK, 0xFF},
                                           HexCase{8, "0X1a", CONV_OK, 0x1A}, HexCase{8, "7", CONV_OK, 7},
                                           HexCase{8, "00", CONV_OK, 0},
                                           HexCase{8, "", CONV_OK, 0},  // empty is 0, the old value is gone
                                           HexCase{8, "0x", CONV_OK, 0}, HexCase{8, "0FF", CONV_TOO_MANY_DIGITS, 0x0F},
                                           HexCase{8, "0x100", CONV_TOO_MANY_DIGITS, 0x10},
                                           HexCase{8, "0xG1", CONV_NOT_A_DIGIT, 0},
                                           HexCase{8, "1g", CONV_NOT_A_DIGIT, 1}, HexCase{8, "x1", CONV_NOT_A_DIGIT, 0},
                                           HexCase{8, " 1", CONV_NOT_A_DIGIT, 0}, HexCase{8, "-1", CONV_NOT_A_DIGIT, 0},
                                           HexCase{8, "0x0x1", CONV_NOT_A_DIGIT, 0}));

// The limits are 4, 8 and 16 digits, two for a byte. One digit more leaves the earlier ones in
// place: "123456789" gives 0x12345678.
INSTANTIATE_TEST_SUITE_P(
    Wider, HexText,
    ::testing::Values(HexCase{16, "FFFF", CONV_OK, 0xFFFF}, HexCase{16, "0x00ab", CONV_OK, 0xAB},
                      HexCase{16, "10000", CONV_TOO_MANY_DIGITS, 0x1000}, HexCase{16, "", CONV_OK, 0},
                      HexCase{32, "0xFFFFFFFF", CONV_OK, 0xFFFFFFFFu}, HexCase{32, "DeadBeef", CONV_OK, 0xDEADBEEFu},
                      HexCase{32, "123456789", CONV_TOO_MANY_DIGITS, 0x12345678u},
                      HexCase{32, "12z", CONV_NOT_A_DIGIT, 0x12},
                      HexCase{64, "0xFFFFFFFFFFFFFFFF", CONV_OK, 0xFFFFFFFFFFFFFFFFULL},
                      HexCase{64, "0x0000000000000001", CONV_OK, 1},
                      HexCase{64, "10000000000000000", CONV_TOO_MANY_DIGITS, 0x1000000000000000ULL},
                      HexCase{64, "0x", CONV_OK, 0}, HexCase{64, "g", CONV_NOT_A_DIGIT, 0}));

TEST(HexTextNull, NullTextOrOutputIsRefused)
{
    U8 v8 = 9;
    EXPECT_EQ(CONV_NOT_A_DIGIT, convStrU8(nullptr, &v8));
    // With a null text the output is cleared, so the 9 must be gone.
    EXPECT_EQ(0, v8);
    EXPECT_NE(CONV_OK, convStrU16("1", nullptr));
    EXPECT_NE(CONV_OK, convStrU32(nullptr, nullptr));
    EXPECT_NE(CONV_OK, convStr2U64("1", static_cast<unsigned long long*>(nullptr)));
}

// ---- Byte order ------------------------------------------------------------------------

TEST(ByteOrder, ReadsUnalignedBytes)
{
    // Offset 1 makes every multi-byte read unaligned.
    const U8 raw[] = {0xEE, 0x80, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0xFF, 0xEE};
    // The 0xEE bytes on both sides would show in the result if a read began too early or ran too
    // far. The first byte read, 0x80, has its top bit set, so a wrong sign extension would show as
    // well.
    const U8* p = raw + 1;
    EXPECT_EQ(0x8001, byteOrderBe16(p));
    EXPECT_EQ(0x0180, byteOrderLe16(p));
    EXPECT_EQ(0x80010203u, byteOrderBe32(p));
    EXPECT_EQ(0x03020180u, byteOrderLe32(p));
    EXPECT_EQ(0x80010203040506FFULL, byteOrderBe64(p));
    EXPECT_EQ(0xFF06050403020180ULL, byteOrderLe64(p));

    struct Case {
        int n;
        U64 be;
        U64 le;
    };
    // The count of bytes may be odd: three bytes give 0x800102 read big-endian and 0x020180
    // little-endian, with the upper bytes of the result zero.
    const Case cases[] = {{1, 0x80, 0x80},
                          {2, 0x8001, 0x0180},
                          {3, 0x800102, 0x020180},
                          {5, 0x8001020304ULL, 0x0403020180ULL},
                          {8, 0x80010203040506FFULL, 0xFF06050403020180ULL}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.be, byteOrderBe(p, c.n)) << c.n;
        EXPECT_EQ(c.le, byteOrderLe(p, c.n)) << c.n;
    }
}

TEST(ByteOrder, AllOnes)
{
    const unsigned char ones[4] = {0xFF, 0xFF, 0xFF, 0xFF};
    const unsigned char mixed[4] = {0xFF, 0xFF, 0xFE, 0xFF};
    struct Case {
        const void* p;
        int len;
        bool all;
    };
    // The answer is true when the length is positive and all bytes within it are 0xFF. The 0xFE at
    // index 2 matters from length 3 on. A length of zero or less and a null pointer give false.
    const Case cases[] = {{ones, 4, true},   {ones, 1, true},  {mixed, 2, true},  {mixed, 3, false},
                          {mixed, 4, false}, {ones, 0, false}, {ones, -3, false}, {nullptr, 4, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.all, getAllffs(c.p, c.len)) << c.len;
    }
}

// ---- Counters -------------------------------------------------------------------------

TEST(Counters, ThousandSeparators)
{
    struct Case {
        U64 val;
        const char* sep;
        int size;
        const char* text;
    };
    // A null separator means a comma, while an empty one means no separator. "1,000" needs six
    // bytes with its terminator; with five the result is an empty text, since a cut number would
    // read as a wrong one.
    const Case cases[] = {
        {0, nullptr, 48, "0"},
        {999, nullptr, 48, "999"},
        {1000, nullptr, 48, "1,000"},
        {123456, nullptr, 48, "123,456"},
        {1234567, nullptr, 48, "1,234,567"},
        {kMax64, nullptr, 48, "18,446,744,073,709,551,615"},
        {1234567, ".", 48, "1.234.567"},
        {1234567, "--", 48, "1--234--567"},
        {1234567, "", 48, "1234567"},
        {1000, nullptr, 6, "1,000"},  // just fits
        {1000, nullptr, 5, ""},       // does not fit: no cut number
        {7, nullptr, 1, ""},
    };
    for (const Case& c : cases) {
        char buf[64];
        std::memset(buf, 'x', sizeof buf);
        EXPECT_EQ(buf, getIntegerwithThousandSep(buf, c.size, c.val, c.sep));
        EXPECT_STREQ(c.text, buf) << c.val << " size " << c.size;
        // The first byte behind the given size must still hold the preset. The largest size used
        // is 48, so this index stays inside the 64 bytes.
        EXPECT_EQ('x', buf[c.size]) << "wrote past the given size";
    }
    char untouched[4] = "abc";
    // With size 0 not even a terminator may be written.
    getIntegerwithThousandSep(untouched, 0, 5, nullptr);
    EXPECT_STREQ("abc", untouched);
}

TEST(Counters, SiPrefixes)
{
    struct Case {
        U64 val;
        const char* point;
        const char* text;
    };
    // Below 1000P three digits are kept, so the point moves: 1.99, 10.5, 100. The digits are cut,
    // so 99999 stays at 99.9KB and does not become 100KB. A null point means a dot.
    const Case cases[] = {
        {0, nullptr, "0B"},
        {999, nullptr, "999B"},
        {1000, nullptr, "1.00KB"},
        {1999, nullptr, "1.99KB"},  // truncated, not rounded
        {10500, nullptr, "10.5KB"},
        {99999, nullptr, "99.9KB"},
        {100000, nullptr, "100KB"},
        {12345678, nullptr, "12.3MB"},
        {632098304000ULL, nullptr, "632GB"},
        {1500000000000ULL, nullptr, "1.50TB"},
        {1000000000000000ULL, nullptr, "1.00PB"},
        {1000000000000000000ULL, nullptr, "1000PB"},  // no prefix past P
        {kMax64, nullptr, "18446PB"},
        {1500, ",", "1,50KB"},
    };
    for (const Case& c : cases) {
        char buf[32];
        EXPECT_EQ(buf, getFormatinSIPrefixes(buf, sizeof buf, c.val, c.point));
        EXPECT_STREQ(c.text, buf) << c.val;
    }
    char small[4];
    // "12.3MB" does not fit into four bytes and is cut after three characters, unlike the
    // separated numbers above, which come out empty.
    getFormatinSIPrefixes(small, sizeof small, 12345678, nullptr);
    EXPECT_STREQ("12.", small);
}

TEST(Counters, Counter128)
{
    struct Case {
        U64 hi;
        U64 lo;
        U32 bytesPerUnit;
        const char* text;
    };
    // The bytes in brackets are units times bytesPerUnit: 1234567 * 512000 = 632098304000, so
    // 632GB. They are left out for a zero count, a zero unit size, a product past 64 bits, or a
    // high half that is not zero. In that last case a ~ leads the number.
    const Case cases[] = {
        {0, 1234567, 512000, "1,234,567 [632GB]"},
        {0, 0, 512, "0"},
        {0, 5, 0, "5"},
        {0, 3, 512, "3 [1.53KB]"},
        {0, kMax64, 2, "18,446,744,073,709,551,615"},  // the byte count would pass 64 bits
        {0, kMax64 / 2 - 1, 2, "9,223,372,036,854,775,806 [18446PB]"},
        {1, 0, 512, "~18,446,744,073,709,551,616"},
        {kMax64, kMax64, 512, "~340,282,366,920,938,463,463,374,607,431,768,211,455"},
    };
    for (const Case& c : cases) {
        char buf[64];
        EXPECT_EQ(buf, getFormatin128bittoString(buf, c.hi, c.lo, c.bytesPerUnit));
        EXPECT_STREQ(c.text, buf);

        // Builds the counter as 16 little-endian bytes, low half first. Shifting makes this
        // independent of the byte order of the host, and both functions must then write the same
        // text.
        unsigned char le[16];
        for (int i = 0; i < 8; ++i) {
            le[i] = static_cast<unsigned char>(c.lo >> (8 * i));
            le[8 + i] = static_cast<unsigned char>(c.hi >> (8 * i));
        }
        char bufLe[64];
        EXPECT_EQ(bufLe, getFormatin128bitLEtoString(bufLe, le, c.bytesPerUnit));
        EXPECT_STREQ(c.text, bufLe);
    }
}

TEST(Counters, Low32BitsAsDecimal)
{
    struct Case {
        U64 value;
        int size;
        int result;
        const char* text;
    };
    // The upper half of the value is ignored: 0x100000005 gives 5. The result counts the
    // characters written, not those needed, so 123456 in three bytes returns 2. A size of zero or
    // less returns -1.
    const Case cases[] = {{0, 16, 1, "0"},
                          {4294967295ULL, 16, 10, "4294967295"},
                          {0x100000005ULL, 16, 1, "5"},
                          {123456, 3, 2, "12"},
                          {7, 0, -1, nullptr},
                          {7, -4, -1, nullptr}};
    for (const Case& c : cases) {
        char buf[16] = "untouched";
        EXPECT_EQ(c.result, convert128BitIntergertoString(buf, c.size, c.value)) << c.value;
        // A null expected text means that the buffer must keep its preset.
        EXPECT_STREQ(c.text != nullptr ? c.text : "untouched", buf);
    }
}

// ---- Firmware strings -------------------------------------------------------------------

struct FwStringCase {
    // A std::string carries its own length, so a field can hold zeros in the middle and at the
    // end.
    std::string data;
    U32 maxBytes;
    // Way of cleaning the text: 0, 1 and 2 are known and agree in their results; for other values
    // nothing is appended.
    U8 charType;
    const char* before;
    const char* after;
};

std::ostream& operator<<(std::ostream& os, const FwStringCase& c)
{
    return os << "type " << int(c.charType) << " max " << c.maxBytes << " \"" << c.before << '"';
}

class FirmwareString : public ::testing::TestWithParam<FwStringCase> {};

TEST_P(FirmwareString, AppendsCleanedCharacters)
{
    const FwStringCase& c = GetParam();
    // The field has exactly its bytes: reading one more is caught by the address checker.
    std::vector<char> field(c.data.begin(), c.data.end());
    char out[64] = {0};
    // Puts the earlier text in place first, because the function adds to what the output already
    // holds.
    std::strcpy(out, c.before);
    handleUT8CharArray(field.data(), c.maxBytes, out, c.charType);
    EXPECT_STREQ(c.after, out);
}

// Fields with zeros are built with an explicit length; from the bare literal the string would end
// at the first zero. Bytes outside the printable range each become one blank, so "\x7F\x80\xFFz"
// gives three blanks and z.
INSTANTIATE_TEST_SUITE_P(
    Cases, FirmwareString,
    ::testing::Values(FwStringCase{std::string("SN123\0\0\0", 8), 8, 0, "", "SN123"},
                      FwStringCase{std::string("ab\0cd", 5), 5, 0, "", "ab"},  // stops at the NUL
                      FwStringCase{"ABCDEFGH", 8, 0, "", "ABCDEFGH"},          // no NUL in the field
                      FwStringCase{"ABCDEFGH", 3, 0, "", "ABC"}, FwStringCase{"ABCDEFGH", 0, 0, "x", "x"},
                      FwStringCase{"a\tb", 3, 0, "", "a b"}, FwStringCase{"a\tb", 3, 1, "", "a b"},
                      FwStringCase{"a\tb", 3, 2, "", "a b"},
                      FwStringCase{"a b", 3, 1, "", "a b"},  // a kept or replaced blank reads the same
                      FwStringCase{"\x7F\x80\xFFz", 4, 0, "", "   z"}, FwStringCase{"\x7F\x80\xFFz", 4, 1, "", "   z"},
                      FwStringCase{"\x7F\x80\xFFz", 4, 2, "", "   z"}, FwStringCase{"\x01~!", 3, 0, "", " ~!"},
                      FwStringCase{"tail", 4, 0, "Name: ", "Name: tail"},  // appends
                      FwStringCase{"tail", 4, 3, "keep", "keep"},          // unknown type: nothing
                      FwStringCase{"tail", 4, 255, "", ""}));

TEST(FirmwareStringModes, ModesAgreeOnEveryByte)
{
    // Starts at 1 because a zero byte ends the text and would leave no character to compare.
    for (int b = 1; b < 256; ++b) {
        // The field is one byte without a terminator, so the limit of 1 is what ends the read.
        const char in[1] = {static_cast<char>(b)};
        char m0[4] = {0}, m1[4] = {0}, m2[4] = {0};
        handleUT8CharArray(in, 1, m0, 0);
        handleUT8CharArray(in, 1, m1, 1);
        handleUT8CharArray(in, 1, m2, 2);
        EXPECT_STREQ(m1, m2) << b;
        EXPECT_STREQ(m0, m1) << b;
        // Printable means 0x20 to 0x7E; 0x7F and all bytes from 0x80 up are expected as a blank.
        const bool printable = b >= 0x20 && b < 0x7F;
        EXPECT_EQ(printable ? static_cast<char>(b) : ' ', m0[0]) << b;
    }
}

TEST(FirmwareStringModes, LongFieldIsCutAtTheWorkingCopy)
{
    std::vector<char> field(2000, 'A');
    std::vector<char> out(2100, '\0');
    // The limit of 5000 is larger than the field itself. The read has to stop at the 1023
    // characters that are expected, well inside the 2000 bytes.
    handleUT8CharArray(field.data(), 5000, out.data(), 0);
    EXPECT_EQ(1023u, std::strlen(out.data()));
    handleUT8CharArray(nullptr, 4, out.data(), 0);  // nothing to read: unchanged
    EXPECT_EQ(1023u, std::strlen(out.data()));
}

// ---- Small helpers ----------------------------------------------------------------------

TEST(SmallHelpers, TrimSpaces)
{
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {{"  a b  ", "a b"}, {"   ", ""}, {"", ""}, {"\t\nx\r\n", "x"}, {"x", "x"}};
    for (const Case& c : cases) {
        // The old content shows whether an input of nothing but blanks, or an empty one, still
        // writes its terminator.
        char out[32] = "garbage";
        trimSpaces(out, c.in);
        EXPECT_STREQ(c.out, out);
        char same[32];
        std::strcpy(same, c.in);
        // Input and output may be the same buffer, so the text has to move to the front without
        // spoiling characters not yet read.
        trimSpaces(same, same);
        EXPECT_STREQ(c.out, same);
    }
}

TEST(SmallHelpers, HighestBit)
{
    // Bits count from 0, so 0x00F0, with bits 4 to 7 set, gives 7. Zero has no set bit and gives
    // -1, which keeps it apart from the value 1, whose highest bit is 0.
    const std::pair<U16, int> cases[] = {{0, -1}, {1, 0}, {2, 1}, {3, 1}, {0x00F0, 7}, {0x8000, 15}, {0xFFFF, 15}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, findMSB(c.first)) << c.first;
    }
}

TEST(SmallHelpers, MinutesToDaysHoursMinutes)
{
    struct Case {
        U16 minutes;
        U32 d, h, m;
    };
    // The largest input splits as 65535 = 45 * 1440 + 735 and 735 = 12 * 60 + 15, so 45 days, 12
    // hours and 15 minutes.
    const Case cases[] = {{0, 0, 0, 0},    {59, 0, 0, 59},  {60, 0, 1, 0},      {1439, 0, 23, 59},
                          {1440, 1, 0, 0}, {1501, 1, 1, 1}, {65535, 45, 12, 15}};
    for (const Case& c : cases) {
        U32 d = 99, h = 99, m = 99;
        EXPECT_EQ(0, convertMinutestoDayHrsMin(c.minutes, &d, &h, &m));
        EXPECT_EQ(c.d, d) << c.minutes;
        EXPECT_EQ(c.h, h) << c.minutes;
        EXPECT_EQ(c.m, m) << c.minutes;
    }
}

TEST(SmallHelpers, DecimalTextAndLength)
{
    const std::pair<U32, const char*> cases[] = {{0, "0"}, {42, "42"}, {4294967295u, "4294967295"}};
    for (const auto& c : cases) {
        // Eleven bytes are the ten digits of 4294967295 and the terminator, the longest text a U32
        // can need.
        char buf[11];
        EXPECT_EQ(0, Convertitoa(c.first, buf));
        EXPECT_STREQ(c.second, buf);
        EXPECT_EQ(static_cast<int>(std::strlen(c.second)), Calcstrlen(buf));
    }
    EXPECT_EQ(0, Calcstrlen(""));
    // A null pointer counts as an empty text.
    EXPECT_EQ(0, Calcstrlen(nullptr));
}

}  // namespace
