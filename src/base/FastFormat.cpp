#include "base/FastFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// Copies len bytes in place of a call to memcpy: the runs of a trace line are short, and
// for them the call costs more than the copy.
inline void copyShort(char* d, const char* s, size_t len)
{
    if (len >= 16) {
        for (size_t i = 0; i + 16 < len; i += 16)
            std::memcpy(d + i, s + i, 16);
        std::memcpy(d + len - 16, s + len - 16, 16);
    } else if (len >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + len - 8, s + len - 8, 8);
    } else if (len >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + len - 4, s + len - 4, 4);
    } else if (len > 0) {
        d[0] = s[0];
        d[len / 2] = s[len / 2];
        d[len - 1] = s[len - 1];
    }
}

// Output that counts everything and stores what fits (one byte stays for the end).
struct Sink {
    char* buf;
    size_t size;
    size_t n = 0;
    void put(char c)
    {
        if (n + 1 < size)
            buf[n] = c;
        ++n;
    }
    void fill(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    void text(const char* s, size_t len)
    {
        if (n + len < size) {
            copyShort(buf + n, s, len);
        } else if (n + 1 < size) {
            size_t room = size - 1 - n;
            std::memcpy(buf + n, s, len < room ? len : room);
        }
        n += len;
    }
};

// Writes the digits (already converted, most significant first) with sign (none: 0),
// prefix, precision zeros and padding as printf does.
void emitNumber(Sink& out, const Conversion& s, char sign, const char* prefix, size_t prefixLen, const char* digits,
                int ndigits)
{
    if (s.width == 0 && s.precision < 0 && prefixLen == 0) {
        // The common plain conversion: nothing but the sign and the digits.
        if (sign)
            out.put(sign);
        out.text(digits, static_cast<size_t>(ndigits));
        return;
    }
    int zeros = s.precision > ndigits ? s.precision - ndigits : 0;
    int len = (sign ? 1 : 0) + static_cast<int>(prefixLen) + zeros + ndigits;
    int pad = s.width > len ? s.width - len : 0;
    bool zeroPad = s.zero && !s.left && s.precision < 0;
    if (!s.left && !zeroPad)
        out.fill(' ', pad);
    if (sign)
        out.put(sign);
    out.text(prefix, prefixLen);
    if (zeroPad)
        out.fill('0', pad);
    out.fill('0', zeros);
    out.text(digits, static_cast<size_t>(ndigits));
    if (s.left)
        out.fill(' ', pad);
}

// The digits of v, ending at end; each base by itself, so that the divisions are by
// constants.
int toDigits(unsigned long long v, unsigned base, bool upper, char* end)
{
    char* p = end;
    if (base == 10) {
        while (v) {
            *--p = static_cast<char>('0' + v % 10);
            v /= 10;
        }
    } else if (base == 16) {
        const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
        while (v) {
            *--p = set[v & 0xf];
            v >>= 4;
        }
    } else {
        while (v) {
            *--p = static_cast<char>('0' + (v & 7));
            v >>= 3;
        }
    }
    return static_cast<int>(end - p);
}

// Writes one conversion (not '%') of the value v. s has its width and precision from
// the arguments already; a negative width stands for '-'.
void emitConversion(Sink& out, Conversion s, FormatArg v)
{
    if (s.width < 0) {
        s.left = true;
        s.width = -s.width;
    }
    char digits[72];
    char* end = digits + sizeof digits;
    switch (s.type) {
    case 'd':
    case 'i': {
        auto x = static_cast<long long>(v.u);
        if (s.length == -1)
            x = static_cast<short>(x);
        else if (s.length == -2)
            x = static_cast<signed char>(x);
        unsigned long long mag = x < 0 ? 0ULL - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x);
        int nd = toDigits(mag, 10, false, end);
        if (nd == 0 && s.precision != 0)
            digits[sizeof digits - 1] = '0', nd = 1;
        char sign = x < 0 ? '-' : s.plus ? '+' : s.space ? ' ' : 0;
        emitNumber(out, s, sign, "", 0, end - nd, nd);
        break;
    }
    case 'u':
    case 'x':
    case 'X':
    case 'o': {
        unsigned long long x = v.u;
        if (s.length == -1)
            x = static_cast<unsigned short>(x);
        else if (s.length == -2)
            x = static_cast<unsigned char>(x);
        unsigned base = s.type == 'u' ? 10 : s.type == 'o' ? 8 : 16;
        int nd = toDigits(x, base, s.type == 'X', end);
        const char* prefix = "";
        if (s.alt && x != 0 && base == 16)
            prefix = s.type == 'X' ? "0X" : "0x";
        if (nd == 0 && (s.precision != 0 || (s.alt && base == 8)))
            digits[sizeof digits - 1] = '0', nd = 1;
        else if (s.alt && base == 8 && s.precision <= nd && digits[sizeof digits - nd] != '0')
            ++nd, *(end - nd) = '0';
        emitNumber(out, s, 0, prefix, *prefix ? 2 : 0, end - nd, nd);
        break;
    }
    case 'c': {
        int pad = s.width > 1 ? s.width - 1 : 0;
        if (!s.left)
            out.fill(' ', pad);
        out.put(static_cast<char>(v.u));
        if (s.left)
            out.fill(' ', pad);
        break;
    }
    case 's': {
        const char* t = v.s;
        if (t == nullptr)
            t = s.precision < 0 || s.precision >= 6 ? "(null)" : "";  // never a piece of it, as in the C library
        size_t len = s.precision >= 0 ? strnlen(t, static_cast<size_t>(s.precision)) : std::strlen(t);
        int pad = s.width > static_cast<int>(len) ? s.width - static_cast<int>(len) : 0;
        if (!s.left)
            out.fill(' ', pad);
        out.text(t, len);
        if (s.left)
            out.fill(' ', pad);
        break;
    }
    case 'p': {
        if (v.p == nullptr) {
            Conversion t = s;
            t.precision = -1;
            t.zero = false;
            emitNumber(out, t, 0, "", 0, "(nil)", 5);
            break;
        }
        int nd = toDigits(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(v.p)), 16, false, end);
        emitNumber(out, s, s.plus ? '+' : s.space ? ' ' : 0, "0x", 2, end - nd, nd);
        break;
    }
    default:
        break;
    }
}

// The digits of a plain conversion (no flags, width or precision).
inline void plainDigits(Sink& out, unsigned long long v, unsigned base, bool upper)
{
    char digits[24];
    char* end = digits + sizeof digits;
    int nd = toDigits(v, base, upper, end);
    if (nd == 0)
        end[-1] = '0', nd = 1;
    out.text(end - nd, static_cast<size_t>(nd));
}

int finish(Sink& out)
{
    if (out.size > 0)
        out.buf[out.n < out.size ? out.n : out.size - 1] = '\0';
    return static_cast<int>(out.n);
}

}  // namespace

int fastVsnprintf(char* buf, size_t size, const char* format, va_list ap)
{
    Sink out{buf, size};
    for (const char* f = format; *f;) {
        if (*f != '%') {
            // The literal text up to the next conversion or the end, found by the library's scan.
            const char* next = strchrnul(f, '%');
            out.text(f, static_cast<size_t>(next - f));
            f = next;
            continue;
        }
        Conversion s;
        f = parseConversion(f + 1, s);
        if (s.type == 0)
            return -1;
        if (s.type == '%') {
            out.put('%');
            continue;
        }
        if (s.widthArg)
            s.width = va_arg(ap, int);
        if (s.precisionArg)
            s.precision = va_arg(ap, int);
        FormatArg v{};
        switch (s.type) {
        case 'd':
        case 'i':
            if (s.length == 2 || s.length == 3)
                v.u = static_cast<unsigned long long>(va_arg(ap, long long));
            else if (s.length == 1)
                v.u = static_cast<unsigned long long>(va_arg(ap, long));
            else
                v.u = static_cast<unsigned long long>(static_cast<long long>(va_arg(ap, int)));
            break;
        case 's':
            v.s = va_arg(ap, const char*);
            break;
        case 'p':
            v.p = va_arg(ap, void*);
            break;
        case 'c':
            v.u = static_cast<unsigned long long>(static_cast<long long>(va_arg(ap, int)));
            break;
        default:  // u x X o
            if (s.length == 2 || s.length == 3)
                v.u = va_arg(ap, unsigned long long);
            else if (s.length == 1)
                v.u = va_arg(ap, unsigned long);
            else
                v.u = va_arg(ap, unsigned);
            break;
        }
        emitConversion(out, s, v);
    }
    return finish(out);
}

int formatSteps(char* buf, size_t size, const FormatPlan& plan, const FormatArg* args)
{
    Sink out{buf, size};
    const char* text = plan.text;
    for (const FormatStep *step = plan.steps, *end = plan.steps + plan.count; step != end; ++step) {
        if (step->textLen != 0)
            out.text(text + step->textStart, step->textLen);
        switch (step->op) {
        case FormatOp::None:
            break;
        case FormatOp::Text: {
            const char* t = args++->s;
            if (t == nullptr)
                t = "(null)";
            out.text(t, std::strlen(t));
            break;
        }
        case FormatOp::Signed: {
            auto x = static_cast<long long>(args++->u);
            if (x < 0)
                out.put('-');
            plainDigits(out, x < 0 ? 0ULL - static_cast<unsigned long long>(x) : static_cast<unsigned long long>(x), 10,
                        false);
            break;
        }
        case FormatOp::Unsigned:
            plainDigits(out, args++->u, 10, false);
            break;
        case FormatOp::Hex:
            plainDigits(out, args++->u, 16, false);
            break;
        case FormatOp::HexUpper:
            plainDigits(out, args++->u, 16, true);
            break;
        case FormatOp::Other: {
            Conversion s = step->conv;
            if (s.widthArg)
                s.width = static_cast<int>(static_cast<long long>(args++->u));
            if (s.precisionArg)
                s.precision = static_cast<int>(static_cast<long long>(args++->u));
            emitConversion(out, s, *args++);
            break;
        }
        }
    }
    return finish(out);
}

int formatText(char* buf, size_t size, const char* format, va_list ap)
{
    va_list copy;
    va_copy(copy, ap);
    int n = fastVsnprintf(buf, size, format, copy);
    va_end(copy);
    if (n < 0)
        n = std::vsnprintf(buf, size, format, ap);
    return n;
}

int formatTextf(char* buf, size_t size, const char* format, ...)
{
    va_list ap;
    va_start(ap, format);
    int n = formatText(buf, size, format, ap);
    va_end(ap);
    return n;
}
