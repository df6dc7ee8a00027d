#pragma once
// A printf-style formatter for the integer, character, text and pointer conversions
// that trace lines use, several times cheaper than the C library's for them. Any
// other conversion (floating point, %n, wide text, positional arguments) makes it
// give up, and the caller formats with vsnprintf instead.
//
// A format known while compiling can be worked out then (CompiledFormat): its literal
// runs and conversions become a table, and formatSteps only converts the values.
#include <array>
#include <cstdarg>
#include <cstddef>
#include <type_traits>
#include <utility>

// Formats into buf (size > 0, always terminated) like vsnprintf and returns the
// length the whole text has; -1 when the format holds a conversion it does not
// handle (buf is then unspecified and ap must not be reused).
int fastVsnprintf(char* buf, size_t size, const char* format, va_list ap);

// fastVsnprintf, falling back to vsnprintf for formats it does not handle.
int formatText(char* buf, size_t size, const char* format, va_list ap);

// snprintf through formatText.
int formatTextf(char* buf, size_t size, const char* format, ...) __attribute__((format(printf, 3, 4)));

// One conversion as its format writes it.
struct Conversion {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    bool widthArg = false, precisionArg = false;  // '*': an int argument before the value
    signed char length = 0;                       // -2 hh, -1 h, 0 int, 1 l, 2 ll, 3 size_t/ptrdiff_t/intmax_t
    char type = 0;                                // d i u x X o c s p %, or 0 for one not handled here
    int width = 0;
    int precision = -1;
};

// Reads a width or precision at f into n, or marks it as taken from the arguments ('*');
// returns the position after it.
constexpr const char* parseCount(const char* f, int& n, bool& fromArgument)
{
    if (*f == '*') {
        fromArgument = true;
        return f + 1;
    }
    while (*f >= '0' && *f <= '9')
        n = n * 10 + (*f++ - '0');
    return f;
}

// Reads the conversion whose '%' is just before f; returns the position after it (at
// the end of the format when the conversion is cut short).
constexpr const char* parseConversion(const char* f, Conversion& c)
{
    for (;; ++f) {
        if (*f == '-')
            c.left = true;
        else if (*f == '0')
            c.zero = true;
        else if (*f == '+')
            c.plus = true;
        else if (*f == ' ')
            c.space = true;
        else if (*f == '#')
            c.alt = true;
        else
            break;
    }
    f = parseCount(f, c.width, c.widthArg);
    if (*f == '.') {
        c.precision = 0;
        f = parseCount(f + 1, c.precision, c.precisionArg);
    }
    if (*f == 'h') {
        c.length = f[1] == 'h' ? -2 : -1;
        f += f[1] == 'h' ? 2 : 1;
    } else if (*f == 'l') {
        c.length = f[1] == 'l' ? 2 : 1;
        f += f[1] == 'l' ? 2 : 1;
    } else if (*f == 'z' || *f == 't' || *f == 'j') {
        c.length = 3;
        ++f;
    }
    switch (*f) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X':
    case 'o':
    case 'p':
    case '%':
        c.type = *f;
        break;
    case 'c':
    case 's':
        c.type = c.length == 0 ? *f : 0;
        break;
    default:
        c.type = 0;
        return f;  // nothing is read past the end of the format
    }
    return f + 1;
}

// A value as its conversion reads it: an integer sign- or zero-extended from the width
// its length gives (hh and h narrowed when it is written), a text or a pointer.
union FormatArg {
    unsigned long long u;
    const char* s;
    const void* p;
};

// How formatSteps writes a step's conversion: the plain ones (no flags, width, precision
// or narrowing length) by a short way of their own, the rest as fastVsnprintf does.
enum class FormatOp : unsigned char { None, Text, Signed, Unsigned, Hex, HexUpper, Other };

// One literal run of the format (text[textStart] on, textLen bytes) and the conversion
// after it; op None: none (the end of the format, or a "%%" taken as literal text).
struct FormatStep {
    unsigned short textStart = 0, textLen = 0;
    FormatOp op = FormatOp::None;
    Conversion conv;
};

// A worked-out format: its text, its steps in order, and whether a %c may end the text
// early with a zero.
struct FormatPlan {
    const char* text;
    const FormatStep* steps;
    size_t count;
    bool mayHoldNul;
};

// Formats a worked-out format with args, one value for each argument the format reads
// ('*' values included), like vsnprintf (buf terminated, size > 0); returns the length
// the whole text has.
int formatSteps(char* buf, size_t size, const FormatPlan& plan, const FormatArg* args);

// What an argument is read as.
enum class FormatArgKind : unsigned char { Int, Unsigned, Long, UnsignedLong, Text, Pointer };

// A format string literal as a template argument.
template <size_t N>
struct FormatLiteral {
    char text[N];
    consteval FormatLiteral(const char (&s)[N])
    {
        for (size_t i = 0; i < N; ++i)
            text[i] = s[i];
    }
};

namespace fast_format_detail {

struct Totals {
    size_t steps = 0, args = 0;
    bool handled = true, hasChar = false;
};

constexpr FormatOp opOf(const Conversion& c)
{
    bool plain = !c.left && !c.zero && !c.plus && !c.space && !c.alt && !c.widthArg && !c.precisionArg &&
                 c.width == 0 && c.precision < 0 && c.length >= 0;
    if (!plain)
        return FormatOp::Other;
    switch (c.type) {
    case 's':
        return FormatOp::Text;
    case 'd':
    case 'i':
        return FormatOp::Signed;
    case 'u':
        return FormatOp::Unsigned;
    case 'x':
        return FormatOp::Hex;
    case 'X':
        return FormatOp::HexUpper;
    default:
        return FormatOp::Other;
    }
}

constexpr FormatArgKind kindOf(const Conversion& c)
{
    switch (c.type) {
    case 'd':
    case 'i':
        return c.length > 0 ? FormatArgKind::Long : FormatArgKind::Int;
    case 'u':
    case 'x':
    case 'X':
    case 'o':
        return c.length > 0 ? FormatArgKind::UnsignedLong : FormatArgKind::Unsigned;
    case 's':
        return FormatArgKind::Text;
    case 'p':
        return FormatArgKind::Pointer;
    default:
        return FormatArgKind::Int;  // 'c'
    }
}

// Walks the format as fastVsnprintf does, handing each step and each argument's kind on.
template <class OnStep, class OnArg>
constexpr Totals walk(const char* format, OnStep onStep, OnArg onArg)
{
    Totals t;
    const char* run = format;  // the literal run being collected
    const char* f = format;    // where the scan for the next '%' goes on
    for (;;) {
        while (*f && *f != '%')
            ++f;
        FormatStep step;
        step.textStart = static_cast<unsigned short>(run - format);
        step.textLen = static_cast<unsigned short>(f - run);
        if (*f == '\0') {
            if (step.textLen != 0)
                onStep(t.steps++, step);
            return t;
        }
        Conversion c;
        const char* next = parseConversion(f + 1, c);
        if (c.type == 0) {
            t.handled = false;
            return t;
        }
        if (c.type == '%') {
            run = next - 1;  // the second '%' is literal text of the next run
        } else {
            step.op = opOf(c);
            step.conv = c;
            run = next;
            if (c.widthArg)
                onArg(t.args++, FormatArgKind::Int);
            if (c.precisionArg)
                onArg(t.args++, FormatArgKind::Int);
            onArg(t.args++, kindOf(c));
            t.hasChar = t.hasChar || c.type == 'c';
        }
        f = next;
        onStep(t.steps++, step);
    }
}

template <class T>
constexpr auto promoted(T v)
{
    if constexpr (std::is_enum_v<T>)
        return +static_cast<std::underlying_type_t<T>>(v);
    else
        return +v;
}

}  // namespace fast_format_detail

// The steps and argument kinds of the format F, worked out while compiling.
template <FormatLiteral F>
struct CompiledFormat {
    static constexpr fast_format_detail::Totals totals = fast_format_detail::walk(
        F.text, [](size_t, const FormatStep&) {}, [](size_t, FormatArgKind) {});
    static_assert(sizeof F.text < 65536, "a format literal is shorter than 64 KiB");
    // Whether formatSteps handles F (else it goes to the C library).
    static constexpr bool handled = totals.handled;
    // Whether a %c may end the text early with a zero.
    static constexpr bool mayHoldNul = totals.hasChar;
    static constexpr std::array<FormatStep, totals.steps> steps = [] {
        std::array<FormatStep, totals.steps> s{};
        fast_format_detail::walk(
            F.text, [&](size_t i, const FormatStep& st) { s[i] = st; }, [](size_t, FormatArgKind) {});
        return s;
    }();
    static constexpr std::array<FormatArgKind, totals.args> args = [] {
        std::array<FormatArgKind, totals.args> a{};
        fast_format_detail::walk(
            F.text, [](size_t, const FormatStep&) {}, [&](size_t i, FormatArgKind k) { a[i] = k; });
        return a;
    }();
    static constexpr FormatPlan plan{F.text, steps.data(), steps.size(), mayHoldNul};
};

// An argument as the conversion of kind K reads it; only what printf would read in that
// width and kind is accepted.
template <FormatArgKind K, class T>
FormatArg formatArg(T v)
{
    FormatArg a{};
    if constexpr (K == FormatArgKind::Text) {
        static_assert(std::is_convertible_v<T, const char*>, "%s takes a C text");
        a.s = v;
    } else if constexpr (K == FormatArgKind::Pointer) {
        static_assert(std::is_pointer_v<T> || std::is_null_pointer_v<T>, "%p takes a pointer");
        a.p = v;
    } else {
        static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "an integer conversion takes an integer");
        auto p = fast_format_detail::promoted(v);
        if constexpr (K == FormatArgKind::Int || K == FormatArgKind::Unsigned) {
            static_assert(sizeof p == sizeof(int), "the conversion reads an int: give it one (or a length)");
            if constexpr (K == FormatArgKind::Int)
                a.u = static_cast<unsigned long long>(static_cast<long long>(static_cast<int>(p)));
            else
                a.u = static_cast<unsigned>(p);
        } else {
            static_assert(sizeof p == sizeof(long long), "the conversion reads a 64-bit integer");
            a.u = static_cast<unsigned long long>(p);
        }
    }
    return a;
}

// Calls use(plan, values) with the plan of F and the arguments as its conversions read
// them (F must be one that formatSteps handles).
template <FormatLiteral F, class Use, class... A>
decltype(auto) withFormatArgs(Use use, A... args)
{
    using Format = CompiledFormat<F>;
    static_assert(Format::handled, "the format holds a conversion that formatSteps does not handle");
    static_assert(sizeof...(A) == Format::args.size(), "the arguments do not match the format");
    return [&]<size_t... I>(std::index_sequence<I...>)->decltype(auto)
    {
        const FormatArg values[] = {formatArg<Format::args[I]>(args)..., FormatArg{}};
        return use(Format::plan, values);
    }
    (std::index_sequence_for<A...>{});
}
