// The trace formatter must write exactly what the C library writes for every format
// it accepts, and hand every other format back.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "base/FastFormat.h"

// The cases compare cut and odd formats with the C library on purpose.
#pragma GCC diagnostic ignored "-Wformat-truncation"
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-zero-length"

namespace {

// The function under test takes a va_list, so this wrapper turns a plain variadic call into one.
// The result is the full length of the text, or -1 when the format is handed back.
int fast(char* buf, size_t size, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = fastVsnprintf(buf, size, format, ap);
    va_end(ap);
    return n;
}

// Same wrapping for formatText, which has to deliver a text even where the fast formatter returns
// -1, as the last test of this group shows with a %.2f.
int viaFormatText(char* buf, size_t size, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = formatText(buf, size, format, ap);
    va_end(ap);
    return n;
}

// Runs both formatters on the same arguments and compares return value and text. The buffers start
// with different letters, so text or a terminator left unwritten shows up as a difference. The
// arguments are evaluated twice and must have no side effects, and size may not pass the 256 bytes
// of the buffers.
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
    // INT_MIN has no positive counterpart in an int, so a formatter that simply negates the value
    // would overflow here.
    EXPECT_SAME(256, "%d %i %d %d", 0, -1, INT_MAX, INT_MIN);
    EXPECT_SAME(256, "%u %x %X %o", 4294967295u, 0xdeadbeefu, 0xabcu, 8u);
    EXPECT_SAME(256, "%ld %lu %lld %llu %lx", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX, 0x1234UL);
    EXPECT_SAME(256, "%zu %zd %jd %td", static_cast<size_t>(77), static_cast<ssize_t>(-5), static_cast<intmax_t>(-9),
                static_cast<ptrdiff_t>(12));
    // The length letters cut the int that was passed: 70000 prints as 4464 with h, 300 as 44 with
    // hh, and 0x12345 as 2345 with hx.
    EXPECT_SAME(256, "%hd %hu %hhd %hhu %hx", 70000, 70000, 300, 300, 0x12345);
    EXPECT_SAME(256, "[%5d] [%-5d] [%05d] [%+d] [% d] [%+5d] [%-+5d]", 42, 42, -42, 42, 42, 42, -42);
    // A precision sets the least number of digits and switches the 0 flag off: %08.3d of 7 is 007
    // padded with blanks. Precision 0 with value 0 writes no digit, so %5.0d gives five blanks.
    EXPECT_SAME(256, "[%.3d] [%8.3d] [%-8.3d] [%08.3d] [%.0d] [%5.0d]", 7, -7, 7, 7, 0, 0);
    // Zero gets no 0x prefix, and %#o of zero stays a single 0. In %#.5o of 8 the precision
    // already supplies the leading zero, giving 00010. The prefix counts towards the width, so
    // %#08x of 255 is 0x0000ff.
    EXPECT_SAME(256, "[%#x] [%#X] [%#o] [%#x] [%#o] [%#.5o] [%#08x]", 255u, 255u, 8u, 0u, 0u, 8u, 255u);
    EXPECT_SAME(256, "[%.2X] [%.4X] [%.8x] [%02x]", 0xAu, 0x1234u, 1u, 0xffu);
    // A negative width taken from an argument means left alignment: -6 with value 1 writes the 1
    // followed by five blanks.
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
    // Size 1 leaves room for the terminator alone, yet the return value must still be 3, the
    // length of the uncut text.
    EXPECT_SAME(1, "%s", "abc");
    EXPECT_SAME(4, "%s and %d", "abcdef", 12345);
    EXPECT_SAME(6, "%08d", 42);
    EXPECT_SAME(8, "%-10s|", "ab");
}

TEST(FastFormat, HandsBackWhatItDoesNotFormat)
{
    char buf[64];
    // The same 1.5 goes with all these formats, also those that would read a pointer, so the
    // refusal has to come before the argument is used.
    for (const char* format : {"%f", "%e", "%g", "%a", "%n", "%ls", "%lc", "%1$d", "%q", "tail %"}) {
        EXPECT_EQ(fast(buf, sizeof buf, format, 1.5), -1) << format;
    }
    // The length of "1.50 and 3" is 4 + 5 + 1 = 10.
    EXPECT_EQ(viaFormatText(buf, sizeof buf, "%.2f and %d", 1.5, 3), 10);
    EXPECT_STREQ(buf, "1.50 and 3");
}

}  // namespace

// Formats worked out while compiling must write what the C library writes, every
// conversion, flag and length, and cut short buffers the same way (also in the middle of
// a number, where the plain conversions take their own short way).
namespace compiled {

// The format is a template argument, so its plan exists before the call runs. withFormatArgs
// passes the plan and the packed arguments to the lambda, and the result of formatSteps is
// returned. Taking the arguments by value turns arrays into pointers, as a call to printf does.
template <FormatLiteral F, class... A>
int format(char* buf, size_t size, A... args)
{
    return withFormatArgs<F>(
        [&](const FormatPlan& plan, const FormatArg* values) { return formatSteps(buf, size, plan, values); }, args...);
}

}  // namespace compiled

// The format stands apart from the arguments because it becomes a template argument and so must be
// a literal. __VA_OPT__ drops the comma when no arguments follow, which lets the empty format
// compile.
#define EXPECT_COMPILED_SAME(size, fmt, ...)                                 \
    do {                                                                     \
        char got[256], want[256];                                            \
        std::memset(got, 'G', sizeof got);                                   \
        std::memset(want, 'W', sizeof want);                                 \
        int g = compiled::format<fmt>(got, size __VA_OPT__(, ) __VA_ARGS__); \
        int w = std::snprintf(want, size, fmt __VA_OPT__(, ) __VA_ARGS__);   \
        EXPECT_EQ(g, w) << fmt << " size " << size;                          \
        EXPECT_STREQ(got, want) << fmt << " size " << size;                  \
    } while (0)

TEST(CompiledFormat, IntegersMatchTheCLibrary)
{
    EXPECT_COMPILED_SAME(256, "");
    EXPECT_COMPILED_SAME(256, "plain text only");
    EXPECT_COMPILED_SAME(256, "%d", 0);
    EXPECT_COMPILED_SAME(256, "%d %i %d %d|", 7, -1, INT_MAX, INT_MIN);
    EXPECT_COMPILED_SAME(256, "%u %x %X %o", 4294967295u, 0xdeadbeefu, 0xabcu, 8u);
    EXPECT_COMPILED_SAME(256, "%u %x %X %o", 0u, 0u, 0u, 0u);
    EXPECT_COMPILED_SAME(256, "%ld %lu %lld %llu %lx %llX", LONG_MIN, ULONG_MAX, LLONG_MIN, ULLONG_MAX, 0x1234UL,
                         0xFEDCBA9876543210ULL);
    // These sit at the step from 19 to 20 digits. Read as signed, 9999999999999999999 becomes
    // -8446744073709551617.
    EXPECT_COMPILED_SAME(256, "%lld %llu %lld", 9999999999999999999ULL, 10000000000000000000ULL, 1000000000000000000LL);
    EXPECT_COMPILED_SAME(256, "%zu %zd %jd %td %zx", static_cast<size_t>(77), static_cast<ssize_t>(-5),
                         static_cast<intmax_t>(-9), static_cast<ptrdiff_t>(12), static_cast<size_t>(0xabc));
    EXPECT_COMPILED_SAME(256, "%hd %hu %hhd %hhu %hx %hhX", 70000, 70000, 300, 300, 0x12345, 0x1ff);
    EXPECT_COMPILED_SAME(256, "[%5d] [%-5d] [%05d] [%+d] [% d] [%+5d] [%-+5d]", 42, 42, -42, 42, 42, 42, -42);
    EXPECT_COMPILED_SAME(256, "[%.3d] [%8.3d] [%-8.3d] [%08.3d] [%.0d] [%5.0d] [%.0u]", 7, -7, 7, 7, 0, 0, 0u);
    EXPECT_COMPILED_SAME(256, "[%#x] [%#X] [%#o] [%#x] [%#o] [%#.5o] [%#08x]", 255u, 255u, 8u, 0u, 0u, 8u, 255u);
    EXPECT_COMPILED_SAME(256, "[%.2X] [%.4X] [%.8x] [%02x] [%08X]", 0xAu, 0x1234u, 1u, 0xffu, 0xbeefu);
    // Stars take their values in order, width before precision: 7, 3 and 5u give 005 after four
    // blanks.
    EXPECT_COMPILED_SAME(256, "[%*d] [%-*d] [%*d] [%.*d] [%*.*u]", 6, 1, 6, 1, -6, 1, 4, 3, 7, 3, 5u);
    EXPECT_COMPILED_SAME(256, "100%% done, %d%%", 5);
    // Adjacent percent pairs must not be confused with the conversions between them: the result is
    // %1%%x.
    EXPECT_COMPILED_SAME(256, "%%%d%%%%%s", 1, "x");
    EXPECT_COMPILED_SAME(256, "%5% and %-3%|");
    // Signed and unsigned integers of the same width read alike, as through printf.
    EXPECT_COMPILED_SAME(256, "%d %u %x %lu %ld", 4000000000u, -1, -2, -1L, 18446744073709551615UL);
    // Types narrower than int are widened with their sign first: the short -3 prints as 4294967293
    // with %u, and true prints as 1.
    EXPECT_COMPILED_SAME(256, "%d %u %d", static_cast<unsigned char>(200), static_cast<short>(-3), true);
}

TEST(CompiledFormat, TextCharactersAndPointersMatchTheCLibrary)
{
    int x = 0;
    // The variable gives the null the type const char*; a bare nullptr would be deduced as another
    // type.
    const char* none = nullptr;
    char array[] = "array";
    EXPECT_COMPILED_SAME(256, "[%s] [%10s] [%-10s] [%.3s] [%10.2s] [%.*s] [%*s]", "abc", "abc", "abc", "abcdef",
                         "abcdef", 2, "xyz", -4, "ab");
    EXPECT_COMPILED_SAME(256, "%s: Entry", __func__);
    EXPECT_COMPILED_SAME(256, "[%s] [%s] [%5s] [%.3s]", "", array, none, none);
    // %c keeps the low eight bits of its int, so 300 becomes 44, a comma.
    EXPECT_COMPILED_SAME(256, "[%c] [%3c] [%-3c] [%c]", 'a', 'b', 'c', 300);
    EXPECT_COMPILED_SAME(256, "[%p] [%p] [%20p] [%-20p] [%+p] [%5p]", static_cast<void*>(&x),
                         static_cast<void*>(nullptr), static_cast<void*>(&x), static_cast<const int*>(&x),
                         static_cast<void*>(&x), static_cast<void*>(nullptr));
    EXPECT_COMPILED_SAME(256, "%s=%d (%s)", "key", 3, "");
}

TEST(CompiledFormat, ShortBuffersAreCutAndTerminatedLikeTheCLibrary)
{
    // The sizes fall before, at and after the ends of the texts. ULLONG_MAX has 20 digits, so size
    // 20 loses the last one and 21 just fits; "ab" with LLONG_MIN is 22 characters and needs 23.
    for (size_t size : {1, 2, 3, 4, 5, 6, 8, 11, 17, 20, 21, 22, 23, 24, 30, 40}) {
        EXPECT_COMPILED_SAME(size, "%s", "abc");
        EXPECT_COMPILED_SAME(size, "%s and %d", "abcdef", 12345);
        EXPECT_COMPILED_SAME(size, "%08d|%-10s|", 42, "ab");
        EXPECT_COMPILED_SAME(size, "%llu", ULLONG_MAX);
        EXPECT_COMPILED_SAME(size, "ab%lld", LLONG_MIN);
        EXPECT_COMPILED_SAME(size, "%llx%llX", ULLONG_MAX, 0x123456789abcdefULL);
        EXPECT_COMPILED_SAME(size, "0123456789%u%x", 4294967295u, 0xfedcba98u);
        EXPECT_COMPILED_SAME(size, "%d%%%c", -7, 'z');
    }
}

TEST(CompiledFormat, TellsWhatItCannotWorkOut)
{
    // Such formats go to the C library; the rest never do.
    static_assert(!CompiledFormat<"%f">::handled);
    // One conversion that cannot be worked out refuses the whole format, even though %d alone is
    // handled.
    static_assert(!CompiledFormat<"%.2f and %d">::handled);
    static_assert(!CompiledFormat<"%n">::handled);
    static_assert(!CompiledFormat<"%ls">::handled);
    static_assert(!CompiledFormat<"%lc">::handled);
    static_assert(!CompiledFormat<"%1$d">::handled);
    static_assert(!CompiledFormat<"tail %">::handled);
    static_assert(!CompiledFormat<"%5">::handled);
    static_assert(CompiledFormat<"%d %s %5% %p %c">::handled);
    // Only a %c can end the text with a zero before its end.
    static_assert(CompiledFormat<"%c">::mayHoldNul && !CompiledFormat<"%s %d %%">::mayHoldNul);
    // The format ends at its first zero, as for the C library.
    static_assert(CompiledFormat<"ab\0%f">::handled);
    char buf[16];
    // No argument is passed for the %d, because it lies behind the zero and is not part of the
    // plan.
    EXPECT_EQ(compiled::format<"ab\0%d">(buf, sizeof buf), 2);
    EXPECT_STREQ(buf, "ab");
}
