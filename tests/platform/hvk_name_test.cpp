// Interface names: the fast path for "%s" and "%d" must agree with the general
// formatter, including the length limit.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/HvkMgmt.h"

namespace {

// Runs hvk_NameFormat and std::snprintf on the same arguments and demands the same string with
// status 0, then checks by hand the results that have no such twin: a name that just fits, one
// that is cut, and a null destination.
struct NameCase {
    const char* label;
    const char* format;
    const char* text;
    int number;
};

TEST(HvkNameFormat, MatchesTheGeneralFormatter)
{
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int. The
    // "literal only" row has no conversion in its format, so its text and number are passed but
    // must leave no trace in the name.
    const NameCase cases[] = {
        {"instance zero", "%s%d", "qtl_mpi3Ioctl", 0},
        {"last instance", "%s%d", "qtl_mpi3Ioctl", 1023},
        {"negative", "%s%d", "x", -2147483647 - 1},
        {"empty text", "%s%d", "", 7},
        {"literal only", "nvmeMgmt", "", 0},
        {"other conversion", "%s%x", "hex", 255},
        {"first of two digits", "%s%d", "qtl_mpi3Ioctl", 10},
        {"last of two digits", "%s%d", "qtl_mpi3Ioctl", 99},
        {"first of three digits", "%s%d", "qtl_mpi3Ioctl", 100},
        {"largest", "%s%d", "n", 2147483647},
        {"negative one digit", "%s%d", "n", -9},
    };
    for (const NameCase& c : cases) {
        char got[HVK_MGMT_NAME_LEN];
        char want[HVK_MGMT_NAME_LEN];
        int status = hvk_NameFormat(got, c.format, c.text, c.number);
        std::snprintf(want, sizeof want, c.format, c.text, c.number);
        EXPECT_EQ(status, 0) << c.label;
        EXPECT_STREQ(got, want) << c.label;
    }
}

TEST(HvkNameFormat, RefusesNamesLongerThanTheField)
{
    char name[HVK_MGMT_NAME_LEN];
    std::string fits(HVK_MGMT_NAME_LEN - 1, 'a');
    std::string tooLong(HVK_MGMT_NAME_LEN - 2, 'a');
    EXPECT_EQ(hvk_NameFormat(name, "%s", fits.c_str()), 0);
    EXPECT_EQ(std::string(name), fits);
    // The text fills all but two bytes, so the two digits of 10 leave no room for the terminator.
    // The call must report this and still leave a terminated name of the greatest length.
    EXPECT_NE(hvk_NameFormat(name, "%s%d", tooLong.c_str(), 10), 0);
    EXPECT_EQ(std::strlen(name), HVK_MGMT_NAME_LEN - 1);
    EXPECT_NE(hvk_NameFormat(nullptr, "%s", "x"), 0);
}

}  // namespace
