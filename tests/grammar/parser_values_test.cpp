// Decimal texts and the size-to-blocks conversion of the rule actions.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "grammar/Parser.h"
#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace {

TEST(Tostr, WritesDecimalTextOfAnyInt)
{
    char buff[16];
    for (int v : {0, 618, -1, INT_MAX, INT_MIN}) {
        EXPECT_EQ(std::string(tostr(v)), std::to_string(v));
        EXPECT_EQ(tostr(v, buff), buff);
        EXPECT_EQ(std::string(buff), std::to_string(v));
    }
}

TEST(Tostr, OwnBufferIsReusedByTheNextCall)
{
    char* first = tostr(516);
    char* second = tostr(517);
    EXPECT_EQ(first, second);
    EXPECT_STREQ(second, "517");
}

struct SizeCase {
    const char* size;
    int unit;
    const char* blocks;  // nullptr: refused
};

class SizeConvert : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeConvert, GivesBlocksOf512Bytes)
{
    const SizeCase& c = GetParam();
    std::string text = c.size;
    char* out = sizeConvert(text.data(), c.unit);
    if (c.blocks == nullptr) {
        EXPECT_EQ(out, nullptr) << c.size;
    } else {
        ASSERT_NE(out, nullptr) << c.size;
        EXPECT_STREQ(out, c.blocks) << c.size << " unit " << c.unit;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SizeConvert,
    ::testing::Values(SizeCase{"1", TOKEN_SZ_GB, "2000000"}, SizeCase{"1.5", TOKEN_SZ_GIB, "3145728"},
                      SizeCase{"0.25", TOKEN_SZ_MB, "500"}, SizeCase{"2", TOKEN_SZ_TIB, "4294967296"},
                      SizeCase{"1.10", TOKEN_SZ_GB, "2200000"}, SizeCase{"1.1", TOKEN_SZ_GB, "2200000"},
                      SizeCase{"1.05", TOKEN_SZ_GB, "2100000"}, SizeCase{"1.001", TOKEN_SZ_MB, "2002"},
                      SizeCase{".5", TOKEN_SZ_MIB, "1024"}, SizeCase{"3", TOKEN_SZ_KB, "6"},
                      SizeCase{"3", TOKEN_SZ_KIB, "6"}, SizeCase{"3", TOKEN_SZ_MIB, "6144"},
                      SizeCase{"1", TOKEN_SZ_TB, "2000000000"}, SizeCase{"7.0", TOKEN_SZ_GB, "14000000"},
                      SizeCase{"5", TOKEN_SHOW, "10000"},  // any other token counts as MB
                      // the largest counts that still fit a signed 64-bit number
                      SizeCase{"2147483646", TOKEN_SZ_TIB, "4611686014132420608"},
                      SizeCase{"4294967295.999", TOKEN_SZ_TIB, "9223372036852628324"},
                      // too large: refused, never wrapped
                      SizeCase{"4294967296", TOKEN_SZ_TIB, nullptr},
                      SizeCase{"4611686018427387904", TOKEN_SZ_KB, nullptr},
                      SizeCase{"9223372036854775807", TOKEN_SZ_MB, nullptr},
                      SizeCase{"99999999999999999999999.5", TOKEN_SZ_GB, nullptr}));

using parsertest::ParserTest;

// How a size rule reports a refused size: the parse ends with its own message.
TEST_F(ParserTest, SizeRuleRefusesAnOversizedSize)
{
    parsertest::Outcome ok = parsertest::parseLine("expand 1.5 gib");
    ASSERT_TRUE(ok.accepted) << ok.error;
    EXPECT_EQ(ok.options, (parsertest::Options{{TOKEN_SIZE, "3145728"}}));
    parsertest::Outcome big = parsertest::parseLine("expand 18446744073709551616.5 kb");
    EXPECT_FALSE(big.accepted);
    EXPECT_EQ(big.error, "Invalid size");
    EXPECT_TRUE(big.options.empty());
}

}  // namespace
