/*
 * Builds signature blocks by hand and checks which OEM ids isOEMHonouredBy() accepts for them,
 * then asks the g_ functions, which take no block, what this build answers. The remaining tests
 * check the version text that getCliVersion() writes into a caller's buffer, including how it is
 * cut to a given size.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/CliVersion.h"
#include "frontend/OemSignature.h"

namespace {

// Starts from spaces so that unset bytes have a known value, then ends a short list with 0xFF: {1,
// 3} becomes 1, 3, 0xFF and spaces. The copy has no bound of its own, so ids may hold at most
// sizeof oemIds entries.
OemSignatureBlock block(U8 operation, std::initializer_list<U8> ids)
{
    OemSignatureBlock b;
    std::memset(&b, ' ', sizeof b);
    b.operation = operation;
    unsigned i = 0;
    for (U8 id : ids) {
        b.oemIds[i++] = id;
    }
    if (i < sizeof b.oemIds) {
        b.oemIds[i] = 0xFF;
    }
    return b;
}

struct OemCase {
    U8 operation;
    std::initializer_list<U8> ids;
    U8 oem;
    bool honoured;
};

TEST(OemSignatureTest, DecidesPerBlock)
{
    const OemCase cases[] = {
        {1, {2}, 2, true},                                                  // every OEM honoured whatever the list says
        {3, {2}, 1, true},                                                  // exclude list
        {3, {2}, 2, false},    {3, {2}, 3, true},    {0, {1, 3}, 1, true},  // include list
        {0, {1, 3}, 2, false}, {0, {1, 3}, 3, true}, {2, {}, 1, false},     // empty include list honours nobody
        {3, {}, 1, true},                                                   // empty exclude list honours everybody
    };
    for (const OemCase& c : cases) {
        EXPECT_EQ(isOEMHonouredBy(block(c.operation, c.ids), c.oem), c.honoured)
            << "operation " << int(c.operation) << " oem " << int(c.oem);
    }
}

TEST(OemSignatureTest, ListEndsAtTheMarkOrAfterTwentyFourIds)
{
    OemSignatureBlock b = block(0, {1, 0xFF});
    b.oemIds[2] = 5;  // after the end mark: ignored
    EXPECT_FALSE(isOEMHonouredBy(b, 5));

    OemSignatureBlock full;
    std::memset(&full, ' ', sizeof full);
    full.operation = 0;
    // The ids run from 10 to 33 and leave no room for 0xFF, so only the array size can end the
    // search.
    for (unsigned i = 0; i < sizeof full.oemIds; ++i) {
        full.oemIds[i] = static_cast<U8>(10 + i);
    }
    EXPECT_TRUE(isOEMHonouredBy(full, 33));   // the 24th id
    EXPECT_FALSE(isOEMHonouredBy(full, 34));  // beyond the list
}

TEST(OemSignatureTest, BuildHonoursAllButTheQuorOem)
{
    EXPECT_TRUE(g_isOEMHonoured(1));
    EXPECT_FALSE(g_isOEMHonoured(2));
    EXPECT_TRUE(g_isOEMHonoured(3));
    EXPECT_TRUE(g_isOEMKLE());
}

TEST(CliVersionTest, KleBuildReportsThirdGroup003)
{
    char buf[100];
    std::memset(buf, 'x', sizeof buf);
    getCliVersion(buf, sizeof buf);
    std::string expected = cliversion::kRelease;
    // Characters 7 to 9 are the third group, after "08." and "018.".
    expected.replace(7, 3, "003");
    EXPECT_STREQ(buf, expected.c_str());
    EXPECT_EQ(std::strlen(buf), 29u);
}

// The text never runs past the buffer it is given, and it always ends there.
TEST(CliVersionTest, HonoursTheBufferSize)
{
    struct Case {
        unsigned long size;
        const char* text;
    };
    // The size includes the closing NUL: 30 holds all 29 characters, 29 loses the last digit.
    const Case cases[] = {{30, "08.018.003.0014 July 15, 2026"},
                          {29, "08.018.003.0014 July 15, 202"},
                          {11, "08.018.003"},
                          {10, "08.018.00"},
                          {1, ""}};
    for (const Case& c : cases) {
        char buf[40];
        std::memset(buf, 'x', sizeof buf);
        getCliVersion(buf, c.size);
        EXPECT_STREQ(buf, c.text) << c.size;
        EXPECT_EQ(buf[c.size], 'x') << c.size;  // nothing written beyond
    }
    char untouched = 'x';
    // With size 0 not even the NUL may be written.
    getCliVersion(&untouched, 0);
    EXPECT_EQ(untouched, 'x');
}

}  // namespace
