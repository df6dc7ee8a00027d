#include "platform/sim/model/JsonParse.h"

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

class Reader {
 public:
    Reader(const std::string& text, size_t maxDepth)
        : p_(text.data()), end_(text.data() + text.size()), maxDepth_(maxDepth)
    {
    }

    bool document(SimJson& out)
    {
        skipBlanks();
        if (!value(out, 0))
            return false;
        skipBlanks();
        if (p_ != end_)
            return fault(p_, "syntax error while parsing value - unexpected text after the value");
        return true;
    }

    // Where and why the text broke.
    const char* at_ = nullptr;
    std::string reason_;
    bool tooDeep_ = false;

 private:
    bool fault(const char* at, const char* reason)
    {
        at_ = at;
        reason_ = reason;
        return false;
    }

    void skipBlanks()
    {
        // Half of a described host is indentation: runs of spaces are passed eight at a time.
        constexpr uint64_t kSpaces = 0x2020202020202020ull;
        while (p_ != end_) {
            if (end_ - p_ >= 8) {
                uint64_t word;
                std::memcpy(&word, p_, sizeof word);
                uint64_t other = word ^ kSpaces;
                if (other == 0) {
                    p_ += 8;
                    continue;
                }
                // The spaces before the first other byte, in memory order.
                p_ += (std::endian::native == std::endian::little ? std::countr_zero(other) : std::countl_zero(other)) /
                      8;
            }
            if (*p_ != ' ' && *p_ != '\n' && *p_ != '\t' && *p_ != '\r')
                return;
            ++p_;
        }
    }

    bool value(SimJson& out, size_t depth)
    {
        if (p_ == end_)
            return fault(p_, "syntax error while parsing value - unexpected end of input");
        switch (*p_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"': {
            std::string s;
            if (!string(s))
                return false;
            out = std::move(s);
            return true;
        }
        case 't':
            return literal("true", out, SimJson(true));
        case 'f':
            return literal("false", out, SimJson(false));
        case 'n':
            return literal("null", out, SimJson(nullptr));
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'))
                return number(out);
            return fault(p_, "syntax error while parsing value - invalid literal");
        }
    }

    bool literal(const char* word, SimJson& out, SimJson v)
    {
        for (const char* w = word; *w; ++w, ++p_) {
            if (p_ == end_ || *p_ != *w)
                return fault(p_, "syntax error while parsing value - invalid literal");
        }
        out = std::move(v);
        return true;
    }

    bool deeper(size_t depth)
    {
        if (depth > maxDepth_) {
            tooDeep_ = true;
            return fault(p_, "nested too deep");
        }
        return true;
    }

    bool object(SimJson& out, size_t depth)
    {
        if (!deeper(depth))
            return false;
        ++p_;
        out = SimJson::object();
        auto& members = out.get_ref<SimJson::object_t&>();
        skipBlanks();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            return true;
        }
        for (;;) {
            skipBlanks();
            if (p_ == end_ || *p_ != '"')
                return fault(p_, "syntax error while parsing object key - expected a string");
            std::string key;
            if (!string(key))
                return false;
            skipBlanks();
            if (p_ == end_ || *p_ != ':')
                return fault(p_, "syntax error while parsing object separator - expected ':'");
            ++p_;
            skipBlanks();
            // The value is read into its member, made once; a repeated key keeps its last value.
            auto [member, fresh] = members.try_emplace(std::move(key));
            if (fresh) {
                if (!value(member->second, depth))
                    return false;
            } else {
                SimJson v;
                if (!value(v, depth))
                    return false;
                member->second = std::move(v);
            }
            skipBlanks();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == '}') {
                ++p_;
                return true;
            }
            return fault(p_, "syntax error while parsing object - expected ',' or '}'");
        }
    }

    bool array(SimJson& out, size_t depth)
    {
        if (!deeper(depth))
            return false;
        ++p_;
        out = SimJson::array();
        skipBlanks();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            return true;
        }
        auto& elements = out.get_ref<SimJson::array_t&>();
        for (;;) {
            skipBlanks();
            if (!value(elements.emplace_back(), depth))
                return false;
            skipBlanks();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == ']') {
                ++p_;
                return true;
            }
            return fault(p_, "syntax error while parsing array - expected ',' or ']'");
        }
    }

    int hexDigit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    bool hex4(unsigned& out)
    {
        out = 0;
        for (int i = 0; i < 4; ++i, ++p_) {
            int d = p_ != end_ ? hexDigit(*p_) : -1;
            if (d < 0)
                return fault(
                    p_, "syntax error while parsing value - invalid string: '\\u' must be followed by 4 hex digits");
            out = out * 16 + static_cast<unsigned>(d);
        }
        return true;
    }

    static void appendUtf8(std::string& s, unsigned cp)
    {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Length of the well-formed UTF-8 sequence at p (0: ill-formed).
    size_t utf8Length(const unsigned char* p, const unsigned char* end)
    {
        unsigned c = p[0];
        size_t n;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            n = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0)
                lo = 0xA0;
            if (c == 0xED)
                hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0)
                lo = 0x90;
            if (c == 0xF4)
                hi = 0x8F;
        } else {
            return 0;
        }
        if (static_cast<size_t>(end - p) < n || p[1] < lo || p[1] > hi)
            return 0;
        for (size_t i = 2; i < n; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return 0;
        return n;
    }

    bool string(std::string& out)
    {
        ++p_;  // the opening quote
        for (;;) {
            const char* run = p_;
            // Plain characters (no quote, backslash, control or non-ASCII byte) are passed
            // eight at a time; a word holding any other byte goes through the byte loop.
            constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
            while (end_ - p_ >= 8) {
                uint64_t w;
                std::memcpy(&w, p_, sizeof w);
                uint64_t quote = w ^ (kOnes * '"'), slash = w ^ (kOnes * '\\');
                uint64_t special =
                    ((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | ((w - kOnes * 0x20) & ~w) | w;
                if (special & kHighs)
                    break;
                p_ += 8;
            }
            while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
                   static_cast<unsigned char>(*p_) < 0x80)
                ++p_;
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_)
                return fault(p_, "syntax error while parsing value - invalid string: missing closing quote");
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                ++p_;
                return true;
            }
            if (c < 0x20)
                return fault(p_,
                             "syntax error while parsing value - invalid string: control character must be escaped");
            if (c >= 0x80) {
                size_t n = utf8Length(reinterpret_cast<const unsigned char*>(p_),
                                      reinterpret_cast<const unsigned char*>(end_));
                if (n == 0) {
                    // A sequence cut short is reported at the byte that should continue it.
                    bool goodLead = c >= 0xC2 && c <= 0xF4;
                    return fault(goodLead && p_ + 1 != end_ ? p_ + 1 : p_,
                                 "syntax error while parsing value - invalid string: ill-formed UTF-8 byte");
                }
                out.append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash escape.
            ++p_;
            if (p_ == end_)
                return fault(p_, "syntax error while parsing value - invalid string: missing closing quote");
            char e = *p_++;
            switch (e) {
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            case '/':
                out += '/';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned cp;
                if (!hex4(cp))
                    return false;
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    unsigned low;
                    if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u')
                        return fault(p_,
                                     "syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF "
                                     "must be followed by U+DC00..U+DFFF");
                    p_ += 2;
                    if (!hex4(low))
                        return false;
                    if (low < 0xDC00 || low > 0xDFFF)
                        return fault(p_,
                                     "syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF "
                                     "must be followed by U+DC00..U+DFFF");
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                    return fault(p_ - 1,
                                 "syntax error while parsing value - invalid string: surrogate U+DC00..U+DFFF must "
                                 "follow U+D800..U+DBFF");
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                return fault(p_ - 1,
                             "syntax error while parsing value - invalid string: forbidden character after "
                             "backslash");
            }
        }
    }

    bool number(SimJson& out)
    {
        const char* start = p_;
        bool negative = *p_ == '-';
        if (negative)
            ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9')
            return fault(p_, "syntax error while parsing value - invalid number; expected digit after '-'");
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        bool integral = true;
        if (p_ != end_ && *p_ == '.') {
            integral = false;
            ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9')
                return fault(p_, "syntax error while parsing value - invalid number; expected digit after '.'");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
            integral = false;
            ++p_;
            if (p_ != end_ && (*p_ == '+' || *p_ == '-'))
                ++p_;
            if (p_ == end_ || *p_ < '0' || *p_ > '9')
                return fault(p_,
                             "syntax error while parsing value - invalid number; expected digit after exponent "
                             "sign");
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9')
                ++p_;
        }
        if (integral) {
            if (negative) {
                long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<SimJson::number_integer_t>(v);
                    return true;
                }
            } else {
                unsigned long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = static_cast<SimJson::number_unsigned_t>(v);
                    return true;
                }
            }
        }
        // Fractions, exponents and integers too large for 64 bits are floating point.
        std::string digits(start, static_cast<size_t>(p_ - start));
        out = static_cast<SimJson::number_float_t>(std::strtod(digits.c_str(), nullptr));
        return true;
    }

    const char* p_;
    const char* end_;
    size_t maxDepth_;
};

}  // namespace

bool simParseJsonText(const std::string& text, SimJson& out, std::string& why, size_t maxDepth)
{
    Reader reader(text, maxDepth);
    SimJson parsed;
    if (reader.document(parsed)) {
        out = std::move(parsed);
        return true;
    }
    out = SimJson();
    if (reader.tooDeep_) {
        why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    // The column just past the character where the text broke.
    size_t pos = static_cast<size_t>(reader.at_ - text.data());
    size_t line = 1, column = 1;
    for (size_t i = 0; i <= pos && i < text.size(); ++i) {
        if (text[i] == '\n' && i < pos) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    why = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reader.reason_.substr(0, 100);
    return false;
}
