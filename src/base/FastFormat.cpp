#include "base/FastFormat.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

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
        if (n + 1 < size) {
            size_t room = size - 1 - n;
            std::memcpy(buf + n, s, len < room ? len : room);
        }
        n += len;
    }
};

struct Conversion {
    bool left = false, zero = false, plus = false, space = false, alt = false;
    int width = 0;
    int precision = -1;
};

// Writes the digits (already converted, most significant first) with sign (none: 0),
// prefix, precision zeros and padding as printf does.
void emitNumber(Sink& out, const Conversion& s, char sign, const char* prefix, const char* digits, int ndigits)
{
    size_t prefixLen = std::strlen(prefix);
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

}  // namespace

int fastVsnprintf(char* buf, size_t size, const char* format, va_list ap)
{
    Sink out{buf, size};
    for (const char* f = format; *f; ++f) {
        if (*f != '%') {
            // The literal text up to the next conversion or the end, found by the library's scan.
            const char* next = strchrnul(f, '%');
            out.text(f, static_cast<size_t>(next - f));
            f = next - 1;
            continue;
        }
        ++f;
        Conversion s;
        for (;; ++f) {
            if (*f == '-')
                s.left = true;
            else if (*f == '0')
                s.zero = true;
            else if (*f == '+')
                s.plus = true;
            else if (*f == ' ')
                s.space = true;
            else if (*f == '#')
                s.alt = true;
            else
                break;
        }
        if (*f == '*') {
            s.width = va_arg(ap, int);
            if (s.width < 0) {
                s.left = true;
                s.width = -s.width;
            }
            ++f;
        } else {
            while (*f >= '0' && *f <= '9')
                s.width = s.width * 10 + (*f++ - '0');
        }
        if (*f == '.') {
            ++f;
            s.precision = 0;
            if (*f == '*') {
                s.precision = va_arg(ap, int);
                ++f;
            } else {
                while (*f >= '0' && *f <= '9')
                    s.precision = s.precision * 10 + (*f++ - '0');
            }
        }
        int length = 0;  // -2 hh, -1 h, 0 int, 1 l, 2 ll, 3 size_t/ptrdiff_t/intmax_t
        if (*f == 'h') {
            length = f[1] == 'h' ? -2 : -1;
            f += f[1] == 'h' ? 2 : 1;
        } else if (*f == 'l') {
            length = f[1] == 'l' ? 2 : 1;
            f += f[1] == 'l' ? 2 : 1;
        } else if (*f == 'z' || *f == 't' || *f == 'j') {
            length = 3;
            ++f;
        }
        char digits[72];
        char* end = digits + sizeof digits;
        switch (*f) {
        case 'd':
        case 'i': {
            long long v;
            if (length == 2 || length == 3)
                v = va_arg(ap, long long);
            else if (length == 1)
                v = va_arg(ap, long);
            else
                v = va_arg(ap, int);
            if (length == -1)
                v = static_cast<short>(v);
            else if (length == -2)
                v = static_cast<signed char>(v);
            unsigned long long mag =
                v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
            int nd = toDigits(mag, 10, false, end);
            if (nd == 0 && s.precision != 0)
                digits[sizeof digits - 1] = '0', nd = 1;
            char sign = v < 0 ? '-' : s.plus ? '+' : s.space ? ' ' : 0;
            emitNumber(out, s, sign, "", end - nd, nd);
            break;
        }
        case 'u':
        case 'x':
        case 'X':
        case 'o': {
            unsigned long long v;
            if (length == 2 || length == 3)
                v = va_arg(ap, unsigned long long);
            else if (length == 1)
                v = va_arg(ap, unsigned long);
            else
                v = va_arg(ap, unsigned);
            if (length == -1)
                v = static_cast<unsigned short>(v);
            else if (length == -2)
                v = static_cast<unsigned char>(v);
            unsigned base = *f == 'u' ? 10 : *f == 'o' ? 8 : 16;
            int nd = toDigits(v, base, *f == 'X', end);
            const char* prefix = "";
            if (s.alt && v != 0 && base == 16)
                prefix = *f == 'X' ? "0X" : "0x";
            if (nd == 0 && (s.precision != 0 || (s.alt && base == 8)))
                digits[sizeof digits - 1] = '0', nd = 1;
            else if (s.alt && base == 8 && s.precision <= nd && digits[sizeof digits - nd] != '0')
                ++nd, *(end - nd) = '0';
            emitNumber(out, s, 0, prefix, end - nd, nd);
            break;
        }
        case 'c': {
            if (length != 0)
                return -1;
            char c = static_cast<char>(va_arg(ap, int));
            int pad = s.width > 1 ? s.width - 1 : 0;
            if (!s.left)
                out.fill(' ', pad);
            out.put(c);
            if (s.left)
                out.fill(' ', pad);
            break;
        }
        case 's': {
            if (length != 0)
                return -1;
            const char* t = va_arg(ap, const char*);
            if (t == nullptr)
                t = "(null)";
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
            void* p = va_arg(ap, void*);
            if (p == nullptr) {
                Conversion t = s;
                t.precision = -1;
                t.zero = false;
                emitNumber(out, t, 0, "", "(nil)", 5);
                break;
            }
            int nd = toDigits(static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(p)), 16, false, end);
            emitNumber(out, s, s.plus ? '+' : s.space ? ' ' : 0, "0x", end - nd, nd);
            break;
        }
        case '%':
            out.put('%');
            break;
        default:
            return -1;
        }
    }
    if (size > 0)
        buf[out.n < size ? out.n : size - 1] = '\0';
    return static_cast<int>(out.n);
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
