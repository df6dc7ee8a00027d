#include "platform/sim/model/JsonParse.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

class Reader {
 public:
    Reader(SimDoc& doc, size_t maxDepth)
        : doc_(doc), p_(doc.source().data()), end_(p_ + doc.source().size()), maxDepth_(maxDepth)
    {
        // Room for the members and elements open at once in a described host.
        members_.reserve(256);
        keyAt_.reserve(256);
        elements_.reserve(256);
    }

    bool document(SimNode& out)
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
    bool fault(const char* at, std::string reason)
    {
        at_ = at;
        reason_ = std::move(reason);
        return false;
    }

    // The source is a std::string, so a NUL stands just past its end: a look at *p_
    // never reads beyond the text, and the end stops every scan that a NUL stops.
    void skipBlanks()
    {
        // Most runs of blanks are none (after a key or a value): one look settles them.
        if (static_cast<unsigned char>(*p_) <= ' ')
            skipBlankRun();
    }

    void skipBlankRun()
    {
        // The rest are one space (after a colon) or a line break and the indentation of
        // the next line: half of a described host is indentation.
        for (;;) {
            char c = *p_;
            if (c == ' ')
                p_ = spaceRun(p_ + 1);
            else if (c == '\n' || c == '\t' || c == '\r')
                ++p_;
            else
                return;
        }
    }

    // Runs are passed sixteen bytes at a time where the machine compares that many at
    // once, else eight at a time. The byte of a word whose flag comes first in memory
    // order ends the run.
    static unsigned firstFlagged(uint64_t flags)
    {
        return (std::endian::native == std::endian::little ? std::countr_zero(flags) : std::countl_zero(flags)) / 8;
    }

    // Past the spaces from q on.
    const char* spaceRun(const char* q) const
    {
#if defined(__SSE2__)
        while (end_ - q >= 16) {
            __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(w, _mm_set1_epi8(' ')))) & 0xFFFF;
            if (other)
                return q + std::countr_zero(other);
            q += 16;
        }
#endif
        constexpr uint64_t kSpaces = 0x2020202020202020ull;
        while (end_ - q >= 8) {
            uint64_t word;
            std::memcpy(&word, q, sizeof word);
            uint64_t other = word ^ kSpaces;
            if (other)
                return q + firstFlagged(other);
            q += 8;
        }
        while (q != end_ && *q == ' ')
            ++q;
        return q;
    }

    // Past the plain bytes of a text from q on.
    const char* plainRun(const char* q) const
    {
#if defined(__SSE2__)
        while (end_ - q >= 16) {
            __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
            // A signed compare with 0x20 flags the control bytes and every byte from 0x80.
            __m128i special = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('"')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\\'))),
                _mm_cmplt_epi8(w, _mm_set1_epi8(0x20)));
            unsigned flags = static_cast<unsigned>(_mm_movemask_epi8(special));
            if (flags)
                return q + std::countr_zero(flags);
            q += 16;
        }
#endif
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        while (end_ - q >= 8) {
            uint64_t w;
            std::memcpy(&w, q, sizeof w);
            uint64_t quote = w ^ (kOnes * '"'), slash = w ^ (kOnes * '\\');
            // A borrow only ever flags bytes after the first special one.
            uint64_t special =
                (((quote - kOnes) & ~quote) | ((slash - kOnes) & ~slash) | ((w - kOnes * 0x20) & ~w) | w) & kHighs;
            if (special)
                return q + firstFlagged(special);
            q += 8;
        }
        while (q != end_ && plain(*q))
            ++q;
        return q;
    }

    // Texts and numbers, most values, are read without the general dispatch.
    bool member(SimNode& out, size_t depth)
    {
        char c = *p_;
        if (c == '"')
            return text(out);
        if (c >= '0' && c <= '9')
            return plainNumber(out) || number(out);
        return value(out, depth);
    }

    bool text(SimNode& out)
    {
        const char* s;
        U32 n;
        if (!string(s, n))
            return false;
        out = SimNode::ofText(s, n);
        return true;
    }

    // An unsigned integer of up to 18 digits, most numbers of a description, read in
    // one pass; anything else (a fraction, an exponent, more digits) is left to number().
    bool plainNumber(SimNode& out)
    {
        const char* q = p_;
        U64 magnitude = 0;
        if (*q == '0') {
            ++q;
        } else {
            while (*q >= '0' && *q <= '9' && q - p_ < 18)
                magnitude = magnitude * 10 + static_cast<U64>(*q++ - '0');
        }
        if ((*q >= '0' && *q <= '9' && *p_ != '0') || *q == '.' || *q == 'e' || *q == 'E')
            return false;
        p_ = q;
        out = SimNode::ofUnsigned(magnitude);
        return true;
    }

    bool value(SimNode& out, size_t depth)
    {
        if (p_ == end_)
            return fault(p_, "syntax error while parsing value - unexpected end of input");
        switch (*p_) {
        case '{':
            return object(out, depth + 1);
        case '[':
            return array(out, depth + 1);
        case '"':
            return text(out);
        case 't':
            return literal("true", out, SimNode::ofBool(true));
        case 'f':
            return literal("false", out, SimNode::ofBool(false));
        case 'n':
            return literal("null", out, SimNode::null());
        default:
            if (*p_ == '-' || (*p_ >= '0' && *p_ <= '9'))
                return number(out);
            return fault(p_, "syntax error while parsing value - invalid literal");
        }
    }

    bool literal(const char* word, SimNode& out, SimNode v)
    {
        for (const char* w = word; *w; ++w, ++p_) {
            if (p_ == end_ || *p_ != *w)
                return fault(p_, "syntax error while parsing value - invalid literal");
        }
        out = v;
        return true;
    }

    // A key's head in one load where it stands in the source with eight bytes to read.
    SimKey keyOf(const char* key, U32 length)
    {
        if (length < 8 && !lastDecoded_ && end_ - key >= 8) {
            SimKey k{key, length, SimKey::word(key)};
            k.head &= (U64{1} << (8 * length)) - 1;
            return k;
        }
        return SimKey::of(std::string_view(key, length));
    }

    bool deeper(size_t depth)
    {
        if (depth > maxDepth_) {
            tooDeep_ = true;
            return fault(p_, "nested too deep");
        }
        return true;
    }

    // Members and elements are gathered on stacks shared by every level and moved to
    // the document's storage, in one piece, when their object or array ends.
    bool object(SimNode& out, size_t depth)
    {
        if (!deeper(depth))
            return false;
        ++p_;
        skipBlanks();
        if (p_ != end_ && *p_ == '}') {
            ++p_;
            out = SimNode::ofObject(nullptr, 0);
            return true;
        }
        size_t first = members_.size();
        for (;;) {
            skipBlanks();
            if (p_ == end_ || *p_ != '"')
                return fault(p_, "syntax error while parsing object key - expected a string");
            const char* key;
            U32 keyLength;
            const char* keyAt = p_;
            if (!string(key, keyLength))
                return false;
            skipBlanks();
            if (p_ == end_ || *p_ != ':')
                return fault(p_, "syntax error while parsing object separator - expected ':'");
            ++p_;
            if (*p_ == ' ')  // the one space after most colons
                ++p_;
            skipBlanks();
            SimNode v;
            if (!member(v, depth))
                return false;
            members_.push_back(SimMember{v, keyOf(key, keyLength)});
            keyAt_.push_back(keyAt);
            skipBlanks();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == '}') {
                // A key given twice: which of its values is meant cannot be told.
                if (size_t again = repeatedKey(first); again != 0)
                    return fault(keyAt_[again], "key \"" + std::string(members_[again].key.view()) + "\" given twice");
                ++p_;
                size_t n = members_.size() - first;
                auto* m = static_cast<SimMember*>(doc_.allocate(n * sizeof(SimMember)));
                std::memcpy(static_cast<void*>(m), members_.data() + first, n * sizeof(SimMember));
                members_.resize(first);
                keyAt_.resize(first);
                out = SimNode::ofObject(m, static_cast<U32>(n));
                return true;
            }
            return fault(p_, "syntax error while parsing object - expected ',' or '}'");
        }
    }

    // The first member from `first` on whose key an earlier member of the object has
    // (0: none, as the first member repeats nothing). Small objects, nearly all of them,
    // are compared pair by pair; large ones through their keys in order.
    size_t repeatedKey(size_t first) const
    {
        size_t n = members_.size() - first;
        constexpr size_t kPairwise = 24;
        if (n <= kPairwise) {
            for (size_t j = first + 1; j < members_.size(); ++j)
                for (size_t i = first; i < j; ++i)
                    if (members_[i].key == members_[j].key)
                        return j;
            return 0;
        }
        std::vector<size_t> order(n);
        for (size_t i = 0; i < n; ++i)
            order[i] = first + i;
        std::sort(order.begin(), order.end(), [this](size_t a, size_t b) {
            std::string_view ka = members_[a].key.view(), kb = members_[b].key.view();
            return ka != kb ? ka < kb : a < b;
        });
        size_t again = 0;
        for (size_t i = 1; i < n; ++i)
            if (members_[order[i]].key.view() == members_[order[i - 1]].key.view() && (!again || order[i] < again))
                again = order[i];
        return again;
    }

    bool array(SimNode& out, size_t depth)
    {
        if (!deeper(depth))
            return false;
        ++p_;
        skipBlanks();
        if (p_ != end_ && *p_ == ']') {
            ++p_;
            out = SimNode::ofArray(nullptr, 0);
            return true;
        }
        size_t first = elements_.size();
        for (;;) {
            skipBlanks();
            SimNode v;
            if (!member(v, depth))
                return false;
            elements_.push_back(v);
            skipBlanks();
            if (p_ != end_ && *p_ == ',') {
                ++p_;
                continue;
            }
            if (p_ != end_ && *p_ == ']') {
                ++p_;
                size_t n = elements_.size() - first;
                auto* e = static_cast<SimNode*>(doc_.allocate(n * sizeof(SimNode)));
                std::memcpy(static_cast<void*>(e), elements_.data() + first, n * sizeof(SimNode));
                elements_.resize(first);
                out = SimNode::ofArray(e, static_cast<U32>(n));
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

    // A text stays where it is in the source unless it holds an escape; then it is
    // decoded into the document's storage.
    bool string(const char*& text, U32& length)
    {
        const char* begin = ++p_;  // past the opening quote
        // Most texts are plain bytes up to their closing quote.
        const char* q = plainRun(begin);
        if (*q == '"' && q != end_) {
            lastDecoded_ = false;
            text = begin;
            length = static_cast<U32>(q - begin);
            p_ = q + 1;
            return true;
        }
        p_ = q;
        return decodedString(begin, text, length);
    }

    // A byte of a run of plain ones: no quote, backslash, control or non-ASCII byte.
    static bool plain(char c)
    {
        return c != '"' && c != '\\' && static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x80;
    }

    // The rest of a text from p_, its first byte that is not plain: escapes are decoded
    // into the document's storage, UTF-8 is checked.
    bool decodedString(const char* begin, const char*& text, U32& length)
    {
        bool escaped = false;
        std::string& out = decoded_;
        for (;;) {
            const char* run = p_;
            p_ = plainRun(p_);
            if (escaped)
                out.append(run, static_cast<size_t>(p_ - run));
            if (p_ == end_)
                return fault(p_, "syntax error while parsing value - invalid string: missing closing quote");
            unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '"') {
                lastDecoded_ = escaped;
                if (!escaped) {
                    text = begin;
                    length = static_cast<U32>(p_ - begin);
                } else {
                    char* copy = static_cast<char*>(doc_.allocate(out.size()));
                    std::memcpy(copy, out.data(), out.size());
                    text = copy;
                    length = static_cast<U32>(out.size());
                }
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
                if (escaped)
                    out.append(p_, n);
                p_ += n;
                continue;
            }
            // A backslash escape.
            if (!escaped) {
                out.assign(begin, static_cast<size_t>(p_ - begin));
                escaped = true;
            }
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

    bool number(SimNode& out)
    {
        const char* start = p_;
        bool negative = *p_ == '-';
        if (negative)
            ++p_;
        if (p_ == end_ || *p_ < '0' || *p_ > '9')
            return fault(p_, "syntax error while parsing value - invalid number; expected digit after '-'");
        // Up to 19 digits are added up as they are passed; longer runs go through from_chars.
        const char* run = p_;
        U64 magnitude = 0;
        if (*p_ == '0') {
            ++p_;
        } else {
            while (p_ != end_ && *p_ >= '0' && *p_ <= '9') {
                magnitude = magnitude * 10 + static_cast<U64>(*p_ - '0');
                ++p_;
            }
        }
        bool small = p_ - run <= 18;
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
        if (integral && small) {
            out = negative ? SimNode::ofInteger(-static_cast<S64>(magnitude)) : SimNode::ofUnsigned(magnitude);
            return true;
        }
        if (integral) {
            if (negative) {
                long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = SimNode::ofInteger(static_cast<S64>(v));
                    return true;
                }
            } else {
                unsigned long long v = 0;
                auto r = std::from_chars(start, p_, v);
                if (r.ec == std::errc() && r.ptr == p_) {
                    out = SimNode::ofUnsigned(static_cast<U64>(v));
                    return true;
                }
            }
        }
        // Fractions, exponents and integers too large for 64 bits are floating point.
        std::string digits(start, static_cast<size_t>(p_ - start));
        out = SimNode::ofFloat(std::strtod(digits.c_str(), nullptr));
        return true;
    }

    SimDoc& doc_;
    const char* p_;
    const char* end_;
    size_t maxDepth_;
    std::vector<SimMember> members_;
    std::vector<const char*> keyAt_;  // where each member's key stands in the source
    std::vector<SimNode> elements_;
    std::string decoded_;
    bool lastDecoded_ = false;  // the last text read was decoded, not left in the source
};

}  // namespace

bool simParseJsonText(std::string text, SimDoc& out, std::string& why, size_t maxDepth)
{
    out.clear();
    out.source() = std::move(text);
    Reader reader(out, maxDepth);
    SimNode root;
    if (reader.document(root)) {
        out.setRoot(root);
        return true;
    }
    if (reader.tooDeep_) {
        out.clear();
        why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return false;
    }
    // The column just past the character where the text broke.
    const std::string& source = out.source();
    size_t pos = static_cast<size_t>(reader.at_ - source.data());
    size_t line = 1, column = 1;
    for (size_t i = 0; i <= pos && i < source.size(); ++i) {
        if (source[i] == '\n' && i < pos) {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    why = "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + reader.reason_.substr(0, 100);
    out.clear();
    return false;
}
