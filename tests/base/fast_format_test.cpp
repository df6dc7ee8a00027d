// The trace formatter must write exactly what the C library writes for every format
// it accepts, and hand every other format back.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FastFormat.h"

// The cases compare cut and odd formats with the C library on purpose.
#pragma GCC diagnostic ignored "-Wformat-truncation"
#pragma GCC diagnostic ignored "-Wformat"

namespace {

int fast(char* buf, size_t size, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = fastVsnprintf(buf, size, format, ap);
    va_end(ap);
    return n;
}

int viaFormatText(char* buf, size_t size, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = formatText(buf, size, format, ap);
    va_end(ap);
    return n;
}

#define EXPECT_SAME(size, ...)                          \
    do {                                                \
        char got[256], want[256];                       \
        std::memset(got, 'G', sizeof got);              \
        std::memset(want, 'W', sizeof want);            \
        int g = fast(got, size, __VA_ARGS__);           \
        int w = std::snprintf(want, size, __VA_ARGS__); \
        EXPECT_EQ(g, w) << #__VA_ARGS__;                \
        EXPECT_STREQ(got, want) << #__VA_ARGS__;        \
    } while (0)

TEST(FastFormat, IntegersMatchTheCLibrary)
{
    EXPECT_SAME(256, "plain text only");
    EXPECT_SAME(256, "%d %i %d %d", 0, -1, INT_MAX, INT_MIN);
    EXPECT_SAME(256, "%u %x %X %o", 4294967295u, 0xdeadbeefu, 0xabcu, 8u);
    EXPECT_SAME(256, "%ld %lu %lld %llu %lx", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX, 0x1234UL);
    EXPECT_SAME(256, "%zu %zd %jd %td", static_cast<size_t>(77), static_cast<ssize_t>(-5), static_cast<intmax_t>(-9),
                static_cast<ptrdiff_t>(12));
    EXPECT_SAME(256, "%hd %hu %hhd %hhu %hx", 70000, 70000, 300, 300, 0x12345);
    EXPECT_SAME(256, "[%5d] [%-5d] [%05d] [%+d] [% d] [%+5d] [%-+5d]", 42, 42, -42, 42, 42, 42, -42);
    EXPECT_SAME(256, "[%.3d] [%8.3d] [%-8.3d] [%08.3d] [%.0d] [%5.0d]", 7, -7, 7, 7, 0, 0);
    EXPECT_SAME(256, "[%#x] [%#X] [%#o] [%#x] [%#o] [%#.5o] [%#08x]", 255u, 255u, 8u, 0u, 0u, 8u, 255u);
    EXPECT_SAME(256, "[%.2X] [%.4X] [%.8x] [%02x]", 0xAu, 0x1234u, 1u, 0xffu);
    EXPECT_SAME(256, "[%*d] [%-*d] [%*d] [%.*d]", 6, 1, 6, 1, -6, 1, 4, 3);
    EXPECT_SAME(256, "100%% done, %d%%", 5);
}

TEST(FastFormat, TextCharactersAndPointersMatchTheCLibrary)
{
    int x = 0;
    EXPECT_SAME(256, "[%s] [%10s] [%-10s] [%.3s] [%10.2s] [%.*s]", "abc", "abc", "abc", "abcdef", "abcdef", 2, "xyz");
    EXPECT_SAME(256, "[%c] [%3c] [%-3c]", 'a', 'b', 'c');
    EXPECT_SAME(256, "[%p] [%p] [%20p] [%-20p]", static_cast<void*>(&x), static_cast<void*>(nullptr),
                static_cast<void*>(&x), static_cast<void*>(&x));
    EXPECT_SAME(256, "%s=%d (%s)", "key", 3, "");
}

TEST(FastFormat, ShortBuffersAreCutAndTerminatedLikeTheCLibrary)
{
    EXPECT_SAME(1, "%s", "abc");
    EXPECT_SAME(4, "%s and %d", "abcdef", 12345);
    EXPECT_SAME(6, "%08d", 42);
    EXPECT_SAME(8, "%-10s|", "ab");
}

TEST(FastFormat, HandsBackWhatItDoesNotFormat)
{
    char buf[64];
    for (const char* format : {"%f", "%e", "%g", "%a", "%n", "%ls", "%lc", "%1$d", "%q", "tail %"}) {
        EXPECT_EQ(fast(buf, sizeof buf, format, 1.5), -1) << format;
    }
    EXPECT_EQ(viaFormatText(buf, sizeof buf, "%.2f and %d", 1.5, 3), 10);
    EXPECT_STREQ(buf, "1.50 and 3");
}

}  // namespace
