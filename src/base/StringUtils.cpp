#include "base/StringUtils.h"

#include "base/ByteOrder.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

const char* const kUnits1024[8] = {"KiB", "MiB", "GiB", "TiB", "PiB", "EiB", "ZiB", "YiB"};
const char* const kUnits1000[8] = {"KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
const char kSiLetters[6] = {'\0', 'K', 'M', 'G', 'T', 'P'};

// 512-byte blocks per unit index of the size parser; the decimal units are multiples of
// 1000 KiB, so 1 MB is 2000 blocks.
const U64 kBlocksPerUnit[8] = {2ULL, 2ULL, 2000ULL, 2048ULL, 2000000ULL, 2097152ULL, 2000000000ULL, 2147483648ULL};

constexpr U64 kU64Max = std::numeric_limits<U64>::max();

typedef unsigned __int128 U128;

// The width limit keeps the value inside T, so no digit can overflow it.
template <typename T>
int parseHex(const char* str, T* val, int maxDigits)
{
    if (val != nullptr) {
        *val = 0;
    }
    if (str == nullptr || val == nullptr) {
        return CONV_NOT_A_DIGIT;
    }
    const char* p = str;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
    }
    T value = 0;
    for (int count = 0; *p != '\0'; ++p, ++count) {
        if (count == maxDigits) {
            return CONV_TOO_MANY_DIGITS;
        }
        unsigned digit = 0;
        if (!isHexDigit(*p, digit)) {
            return CONV_NOT_A_DIGIT;
        }
        value = static_cast<T>(value * 16 + digit);
        *val = value;
    }
    return CONV_OK;
}

template <typename T>
int decimalToInt(const char* str, T* IntSize, unsigned int* Decimal)
{
    static_assert(sizeof(T) == 8, "the whole part is a 64-bit count");
    auto fail = [&](int status) {
        if (IntSize != nullptr) {
            *IntSize = 0;
        }
        if (Decimal != nullptr) {
            *Decimal = 0;
        }
        return status;
    };
    if (str == nullptr || IntSize == nullptr || Decimal == nullptr) {
        return fail(CONV_NOT_A_DIGIT);
    }
    const char* p = str;
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    if (*p == '+') {
        ++p;
    }
    U64 whole = 0;
    int wholeDigits = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++wholeDigits) {
        const unsigned digit = static_cast<unsigned>(*p - '0');
        if (whole > (kU64Max - digit) / 10) {
            return fail(CONV_OVERFLOW);
        }
        whole = whole * 10 + digit;
    }
    unsigned fraction = 0;
    int fractionDigits = 0;
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++fractionDigits) {
            if (fractionDigits == 3) {
                return fail(CONV_TOO_MANY_DIGITS);
            }
            fraction = fraction * 10 + static_cast<unsigned>(*p - '0');
        }
    }
    while (std::isspace(static_cast<unsigned char>(*p))) {
        ++p;
    }
    if (*p != '\0' || wholeDigits + fractionDigits == 0) {
        return fail(CONV_NOT_A_DIGIT);
    }
    static const unsigned kScale[4] = {0, 100, 10, 1};
    *IntSize = whole;
    *Decimal = fraction * kScale[fractionDigits];
    return CONV_OK;
}

template <typename T>
int sizeToBlocks(unsigned short Tid, unsigned long long IntSize, unsigned int Decimal, bool dec, T* Value)
{
    static_assert(sizeof(T) == 8, "block counts are 64-bit");
    if (Tid >= 8) {
        return CONV_BAD_UNIT;
    }
    if (Value == nullptr) {
        return CONV_NOT_A_DIGIT;
    }
    const U64 perUnit = kBlocksPerUnit[Tid];
    if (IntSize > kU64Max / perUnit) {
        return CONV_OVERFLOW;
    }
    U64 blocks = IntSize * perUnit;
    if (dec) {
        // A fraction is thousandths; more would add a whole unit or more.
        if (Decimal >= 1000) {
            return CONV_OVERFLOW;
        }
        const U64 part = (static_cast<U64>(Decimal) * perUnit) / 1000;
        if (blocks > kU64Max - part) {
            return CONV_OVERFLOW;
        }
        blocks += part;
    }
    *Value = blocks;
    return CONV_OK;
}

// Decimal digits of v, most significant first, with sep between groups of three.
// Returns the length, or -1 when the text and its NUL do not fit in size.
int writeGrouped(char* out, int size, U128 v, const char* sep)
{
    char digits[48];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
        v /= 10;
    } while (v != 0);
    const int sepLen = static_cast<int>(std::strlen(sep));
    const int groups = (n + 2) / 3;
    const int total = n + (groups - 1) * sepLen;
    if (total + 1 > size) {
        return -1;
    }
    int first = n % 3;
    if (first == 0) {
        first = 3;
    }
    int pos = 0;
    for (int i = 0; i < n; ++i) {
        if (i != 0 && (i - first) % 3 == 0) {
            std::memcpy(out + pos, sep, static_cast<std::size_t>(sepLen));
            pos += sepLen;
        }
        out[pos++] = digits[n - 1 - i];
    }
    out[pos] = '\0';
    return pos;
}

}  // namespace

bool isHexDigit(char c, unsigned& digit)
{
    if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
    } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
    } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
    } else {
        return false;
    }
    return true;
}

int GetValToString(float Size, char* Str)
{
    if (Str == nullptr) {
        return 0;
    }
    float v = Size;
    if (!(v >= 0.0f)) {
        v = 0.0f;  // negative or not a number
    }
    // Past the largest U64 the conversion would be undefined; such values only reach here
    // from callers outside the formatter, which keeps v below 1048576.
    const U64 whole = v >= 18446744073709551615.0f ? kU64Max : static_cast<U64>(v);
    const U64 q = whole / 1024;
    const float r = (v - 1024.0f * static_cast<float>(q)) * 1000.0f / 1024.0f;
    unsigned t = r > 0.0f ? static_cast<unsigned>(r < 999.0f ? r : 999.0f) : 0;
    char frac[4] = {static_cast<char>('0' + t / 100), static_cast<char>('0' + t / 10 % 10),
                    static_cast<char>('0' + t % 10), '\0'};
    // x.500 reads x.50 and x.000 reads x.0; x.120 and x.250 stay as they are.
    if (frac[1] == '0' && frac[2] == '0') {
        frac[frac[0] == '0' ? 1 : 2] = '\0';
    }
    std::sprintf(Str, "%llu.%s ", static_cast<unsigned long long>(q), frac);
    return 0;
}

int GetValToStringInBase10Units(unsigned long long Size, char* Str)
{
    if (Str == nullptr) {
        return 0;
    }
    char frac[4] = {0};
    unsigned f = static_cast<unsigned>(Size % 1000);
    int n = 0;
    if (f == 0) {
        frac[n++] = '0';
    }
    while (n < 3 && f != 0) {
        f *= 10;
        frac[n++] = static_cast<char>('0' + f / 1000);
        f %= 1000;
    }
    std::sprintf(Str, "%llu.%s ", Size / 1000, frac);
    return 0;
}

int ConvertSizetoUnits(unsigned long long Size, char* SizenUnit, unsigned char baseUnits)
{
    if (SizenUnit == nullptr || baseUnits > 1) {
        return 0;
    }
    char text[32] = {0};
    int index = 0;
    if (baseUnits == 0) {
        float v = static_cast<float>(Size);
        while (v >= 1024.0f) {
            ++index;
            if (v >= 1048576.0f) {
                v /= 1024.0f;
                continue;
            }
            GetValToString(v, text);
            break;
        }
        if (index == 0) {
            std::snprintf(text, sizeof text, "%llu ", Size);
        }
        std::strcat(text, kUnits1024[index]);
    } else {
        // KiB become kilobytes; the product can pass 64 bits, so it is kept in 128.
        U128 n = Size;
        if (n >= 1000) {
            n = n * 1024 / 1000;
        }
        while (n >= 1000) {
            ++index;
            if (n >= 1000000) {
                n /= 1000;
                continue;
            }
            GetValToStringInBase10Units(static_cast<unsigned long long>(n), text);
            break;
        }
        if (index == 0) {
            std::snprintf(text, sizeof text, "%llu ", static_cast<unsigned long long>(n));
        }
        std::strcat(text, kUnits1000[index]);
    }
    std::strcpy(SizenUnit, text);
    return 0;
}

int ConvertDecimaltoInt(const char* str, unsigned long long* IntSize, unsigned int* Decimal)
{
    return decimalToInt(str, IntSize, Decimal);
}

int ConvertDecimaltoInt(const char* str, unsigned long* IntSize, unsigned int* Decimal)
{
    return decimalToInt(str, IntSize, Decimal);
}

int ConvertSztoBlocks(unsigned short Tid, unsigned long long IntSize, unsigned int Decimal, bool dec,
                      unsigned long long* Value)
{
    return sizeToBlocks(Tid, IntSize, Decimal, dec, Value);
}

int ConvertSztoBlocks(unsigned short Tid, unsigned long long IntSize, unsigned int Decimal, bool dec,
                      unsigned long* Value)
{
    return sizeToBlocks(Tid, IntSize, Decimal, dec, Value);
}

int convStrU8(const char* str, U8* val)
{
    return parseHex(str, val, 2);
}
int convStrU16(const char* str, U16* val)
{
    return parseHex(str, val, 4);
}
int convStrU32(const char* str, U32* val)
{
    return parseHex(str, val, 8);
}
int convStr2U64(const char* str, unsigned long* val)
{
    return parseHex(str, val, 16);
}
int convStr2U64(const char* str, unsigned long long* val)
{
    return parseHex(str, val, 16);
}

bool getAllffs(const void* bp, int b_len)
{
    if (bp == nullptr || b_len < 1) {
        return false;
    }
    const unsigned char* b = static_cast<const unsigned char*>(bp);
    for (int i = 0; i < b_len; ++i) {
        if (b[i] != 0xFF) {
            return false;
        }
    }
    return true;
}

char* getIntegerwithThousandSep(char* str, int strsize, U64 val, const char* thousands_sep)
{
    if (str == nullptr || strsize <= 0) {
        return str;
    }
    if (writeGrouped(str, strsize, val, thousands_sep != nullptr ? thousands_sep : ",") < 0) {
        str[0] = '\0';
    }
    return str;
}

char* getFormatinSIPrefixes(char* str, int strsize, U64 val, const char* decimal_point)
{
    if (str == nullptr || strsize <= 0) {
        return str;
    }
    const char* point = decimal_point != nullptr ? decimal_point : ".";
    const std::size_t size = static_cast<std::size_t>(strsize);
    int i = 0;
    U64 d = 1;
    while (i < 5 && val / 1000 >= d) {
        d *= 1000;
        ++i;
    }
    const unsigned n = static_cast<unsigned>(val / d);
    if (i == 0) {
        std::snprintf(str, size, "%uB", n);
    } else if (n >= 100) {
        std::snprintf(str, size, "%u%cB", n, kSiLetters[i]);
    } else if (n >= 10) {
        std::snprintf(str, size, "%u%s%lu%cB", n, point, static_cast<unsigned long>((val % d) * 10 / d), kSiLetters[i]);
    } else {
        std::snprintf(str, size, "%u%s%02u%cB", n, point, static_cast<unsigned>((val % d) * 100 / d), kSiLetters[i]);
    }
    return str;
}

char* getFormatin128bittoString(char* str, U64 hi, U64 lo, U32 bytes_per_unit)
{
    if (str == nullptr) {
        return str;
    }
    const int kSize = 64;
    if (hi != 0) {
        // Too large for the SI text of 64-bit sizes: the exact count, marked as large.
        str[0] = '~';
        const U128 v = (static_cast<U128>(hi) << 64) | lo;
        writeGrouped(str + 1, kSize - 1, v, ",");
        return str;
    }
    getIntegerwithThousandSep(str, 48, lo, nullptr);
    if (lo != 0 && bytes_per_unit != 0 && lo < kU64Max / bytes_per_unit) {
        char si[24];
        getFormatinSIPrefixes(si, sizeof si, lo * bytes_per_unit, nullptr);
        const std::size_t used = std::strlen(str);
        std::snprintf(str + used, kSize - used, " [%s]", si);
    }
    return str;
}

char* getFormatin128bitLEtoString(char* str, const void* val, U32 bytes_per_unit)
{
    if (str == nullptr) {
        return str;
    }
    if (val == nullptr) {
        str[0] = '\0';
        return str;
    }
    const unsigned char* b = static_cast<const unsigned char*>(val);
    return getFormatin128bittoString(str, byteOrderLe64(b + 8), byteOrderLe64(b), bytes_per_unit);
}

int convert128BitIntergertoString(char* str, int strsize, U64 value)
{
    if (str == nullptr || strsize <= 0) {
        return -1;
    }
    const int n =
        std::snprintf(str, static_cast<std::size_t>(strsize), "%u", static_cast<unsigned>(value & 0xFFFFFFFFu));
    return n < strsize ? n : strsize - 1;
}

void handleUT8CharArray(const char* data, U32 maxBytes, char* formattedData, U8 charType)
{
    if (data == nullptr || formattedData == nullptr) {
        return;
    }
    char work[1024] = {0};
    const U32 limit = maxBytes < sizeof work - 1 ? maxBytes : static_cast<U32>(sizeof work - 1);
    U32 len = 0;
    while (len < limit && data[len] != '\0') {
        work[len] = data[len];
        ++len;
    }
    char* out = formattedData + std::strlen(formattedData);
    for (U32 i = 0; i < len; ++i) {
        // Bytes from 0x80 up are negative as signed characters and so never kept.
        const signed char c = static_cast<signed char>(work[i]);
        bool keep = false;
        switch (charType) {
        case 0:
            keep = c >= 0x20 && c < 0x7F;
            break;  // printable in the POSIX locale
        case 1:
            keep = c > 32 && c != 127;
            break;
        case 2:
            keep = c >= 32 && c != 127;
            break;
        default:
            return;
        }
        *out++ = keep ? static_cast<char>(c) : ' ';
    }
    *out = '\0';
}

void wipeBytes(void* p, size_t bytes)
{
    volatile U8* v = static_cast<volatile U8*>(p);
    for (size_t i = 0; i < bytes; ++i)
        v[i] = 0;
}

void trimSpaces(char* out_buff, const char* in_buff)
{
    if (out_buff == nullptr) {
        return;
    }
    if (in_buff == nullptr) {
        out_buff[0] = '\0';
        return;
    }
    const char* begin = in_buff;
    while (std::isspace(static_cast<unsigned char>(*begin))) {
        ++begin;
    }
    const char* end = begin + std::strlen(begin);
    while (end > begin && std::isspace(static_cast<unsigned char>(end[-1]))) {
        --end;
    }
    const std::size_t n = static_cast<std::size_t>(end - begin);
    std::memmove(out_buff, begin, n);  // the two buffers may be the same
    out_buff[n] = '\0';
}

int findMSB(U16 word)
{
    for (int bit = 15; bit >= 0; --bit) {
        if (word & (1u << bit)) {
            return bit;
        }
    }
    return -1;
}

int convertMinutestoDayHrsMin(U16 TimeInMinutes, U32* days, U32* hours, U32* minutes)
{
    if (days != nullptr) {
        *days = TimeInMinutes / 1440u;
    }
    if (hours != nullptr) {
        *hours = (TimeInMinutes % 1440u) / 60u;
    }
    if (minutes != nullptr) {
        *minutes = TimeInMinutes % 60u;
    }
    return 0;
}

int Convertitoa(U32 value, char* string)
{
    if (string != nullptr) {
        std::snprintf(string, 11, "%u", value);
    }
    return 0;
}

int Calcstrlen(const char* text)
{
    return text == nullptr ? 0 : static_cast<int>(std::strlen(text));
}
