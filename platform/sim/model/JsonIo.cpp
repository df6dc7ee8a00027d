// Strict JSON reading: files, parsing with bounded nesting, and typed values.
#include "platform/sim/model/JsonIo.h"

#include "platform/sim/model/JsonParse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

// Each object or array counts as one level, so 32 nested ones are read and the 33rd is refused.
// The bound also limits how deep pathTo() recurses over a document parsed here.
constexpr size_t kMaxDepth = 32;
// Counts bytes of the quoted text, not of the message: 40 unprintable bytes become 160 characters,
// plus the dots when the text is cut.
constexpr size_t kQuoteMax = 40;

}  // namespace

// The path is opened once and every check is made on the descriptor, so what was checked is what
// is read, even if the path is replaced meanwhile. A failure before reading leaves `text` as it
// was; one during reading empties it.
bool simReadRegularFile(const std::string& path, size_t limit, std::string& text, std::string& why, bool ownOnly)
{
    // O_NONBLOCK keeps the open of a FIFO without a writer from hanging before fstat can refuse
    // it; O_NOCTTY keeps a terminal from becoming the controlling one.
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | (ownOnly ? O_NOFOLLOW : 0));
    if (fd < 0) {
        // Without O_NOFOLLOW, ELOOP means too many links on the way, so only an `ownOnly` open
        // gives it the short message.
        why = errno == ELOOP && ownOnly ? "is a symbolic link" : std::string("cannot be opened: ") + strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = "is not a regular file";
        return false;
    }
    if (ownOnly && st.st_uid != geteuid() && st.st_uid != 0) {
        close(fd);
        why = "belongs to another user";
        return false;
    }
    if (static_cast<U64>(st.st_size) > limit) {
        close(fd);
        why = "is larger than " + std::to_string(limit) + " bytes";
        return false;
    }
    // Read straight into the text, sized for the whole file and one byte more, so that
    // a file that grows while it is read shows it (and is still bounded).
    size_t used = 0;
    text.resize(static_cast<size_t>(st.st_size) + 1);
    for (;;) {
        // A full buffer here means the file has grown. It holds at most `limit` bytes at this
        // point, as more would have returned below, so the resize always makes room and read() is
        // never asked for zero bytes, whose answer of 0 would pass for the end.
        if (used == text.size())
            text.resize(std::min(2 * text.size(), limit + 1));
        ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            // The message is made before close(), which may change errno.
            why = std::string("cannot be read: ") + strerror(errno);
            close(fd);
            text.clear();
            return false;
        }
        if (n == 0)
            break;
        used += static_cast<size_t>(n);
        if (used > limit) {
            why = "is larger than " + std::to_string(limit) + " bytes";
            close(fd);
            text.clear();
            return false;
        }
    }
    close(fd);
    text.resize(used);
    return true;
}

// The text is taken by value and moved into the document, because texts without escapes are views
// into it and live only as long as `out` keeps it.
bool simParseJson(std::string text, SimDoc& out, std::string& why)
{
    return simParseJsonText(std::move(text), out, why, kMaxDepth);
}

namespace {

std::string quoted(std::string_view text, size_t limit)
{
    std::string s;
    for (unsigned char ch : text.substr(0, limit)) {
        // Bytes from 0x80 are escaped one by one, whatever character they form: é comes out as
        // \xc3\xa9.
        if (ch >= 0x20 && ch < 0x7F) {
            s += static_cast<char>(ch);
        } else {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02x", ch);
            s += hex;
        }
    }
    if (text.size() > limit)
        s += "...";
    return s;
}

}  // namespace

std::string simQuote(std::string_view text)
{
    return quoted(text, kQuoteMax);
}

std::string simQuotePath(std::string_view path)
{
    // With the path's own size as the limit nothing is cut and no dots are added.
    return quoted(path, path.size());
}

namespace {

// The value's name below `path`, as at() names it.
void appendKey(std::string& path, std::string_view key)
{
    if (!path.empty())
        path += '.';
    path.append(key);
}

void appendIndex(std::string& path, size_t index)
{
    // The largest 64-bit index has 20 digits, so to_chars cannot run out of room and its error
    // needs no look.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    path.append(1, '[').append(digits, end).append(1, ']');
}

// The path from `node` down to `target`, appended to `path`.
bool pathTo(const SimNode& node, const SimNode* target, std::string& path)
{
    // Nodes are compared by address, not by content: two equal values in one document have
    // different paths.
    if (&node == target)
        return true;
    // Every child that does not lead to the target is cut off again at this mark, so a failed
    // search leaves `path` as it came.
    size_t mark = path.size();
    if (const SimMember* m = node.members()) {
        for (size_t i = 0; i < node.size(); ++i) {
            appendKey(path, m[i].key.view());
            if (pathTo(m[i].value, target, path))
                return true;
            path.resize(mark);
        }
    } else if (const SimNode* e = node.elements()) {
        for (size_t i = 0; i < node.size(); ++i) {
            appendIndex(path, i);
            if (pathTo(e[i], target, path))
                return true;
            path.resize(mark);
        }
    }
    return false;
}

}  // namespace

// Built on first use, then kept. With "a" given and "b" absent in it, at("a").at("b") has `base_`
// at a's value and "b" in `missing_`: the search yields "a", the loop adds ".b".
const std::string& SimJsonIn::path() const
{
    if (!pathMade_) {
        path_ = rootPath_;
        pathTo(*root_, base_, path_);
        for (size_t from = 0; from < missing_.size();) {
            size_t end = missing_.find('\0', from);
            appendKey(path_, std::string_view(missing_).substr(from, end - from));
            from = end + 1;
        }
        pathMade_ = true;
    }
    return path_;
}

// Always returns false, so that a reader can end with `return fail(...)`. It overwrites whatever
// message `why_` held.
bool SimJsonIn::fail(const std::string& reason) const
{
    const std::string& p = path();
    why_ = (p.empty() ? std::string("(top)") : p) + ": " + reason;
    return false;
}

bool SimJsonIn::failAt(std::string_view key, const std::string& reason) const
{
    return at(key).fail(reason);
}

// Only unknown keys are refused; a listed key that is absent is no fault here.
bool SimJsonIn::object(std::span<const std::string_view> keys) const
{
    if (!v_->isObject())
        return fail("not an object");
    const SimMember* m = v_->members();
    // Naming the smallest unknown key, not the first met, keeps the message the same however the
    // members are ordered.
    const SimMember* unknown = nullptr;
    // Members mostly come in the order of the list: each one's search starts where
    // the last one was found.
    const std::string_view* list = keys.data();
    // With the list a, b, c and members b, c, the search for b tries a and b and leaves `next` at
    // c, which then matches at once. An empty list never enters the inner loop, so each member is
    // unknown.
    size_t count = keys.size(), next = 0;
    for (size_t i = 0; i < v_->size(); ++i) {
        std::string_view key = m[i].key.view();
        bool known = false;
        for (size_t tried = 0; tried < count; ++tried, next = next + 1 == count ? 0 : next + 1) {
            std::string_view k = list[next];
            if (k.size() == key.size() && !k.empty() && k[0] == key[0] && SimKey::of(k) == m[i].key) {
                known = true;
                next = next + 1 == count ? 0 : next + 1;
                break;
            }
        }
        // The first unknown key in key order is the one named.
        if (!known && (!unknown || key < unknown->key.view()))
            unknown = &m[i];
    }
    if (unknown)
        return fail("unknown key \"" + simQuote(unknown->key.view()) + "\"");
    return true;
}

bool SimJsonIn::isArray(size_t max) const
{
    if (!v_->isArray())
        return fail("not an array");
    if (v_->size() > max)
        return fail("more than " + std::to_string(max) + " entries");
    return true;
}

// An absent key gives a reader of a null value instead of failing, and at() on that one goes on
// collecting names. The shared null is static because the returned reader keeps a pointer to it.
SimJsonIn SimJsonIn::at(std::string_view key) const
{
    static const SimNode null;
    if (const SimNode* v = member(key))
        return SimJsonIn(*this, v);
    SimJsonIn absent(*this, &null, base_);
    absent.missing_.reserve(missing_.size() + key.size() + 1);
    absent.missing_.append(missing_).append(key).append(1, '\0');
    return absent;
}

// An index outside the array adds no name, so messages of the reader returned carry the path of
// this value.
SimJsonIn SimJsonIn::at(size_t index) const
{
    static const SimNode null;
    const SimNode* e = v_->elements();
    if (e && index < v_->size())
        return SimJsonIn(*this, &e[index]);
    SimJsonIn absent(*this, &null, base_);
    absent.missing_ = missing_;
    return absent;
}

// Call it on an object only: for an array members() is null while size() may not be, which is why
// members(each) checks the kind first.
std::vector<const SimMember*> SimJsonIn::sortedMembers() const
{
    // Key order: the first eight bytes, the first as the highest, decide most pairs. A
    // key given more than once keeps the order it was given in, so its last value is
    // the last of its run.
    struct Entry {
        U64 order;
        const SimMember* member;
    };
    // A head holds the key's first byte lowest; swapping its bytes makes comparing numbers the
    // same as comparing texts. Shorter keys are filled with zeros, so "a" comes before "ab".
    const SimMember* m = v_->members();
    size_t n = v_->size();
    std::vector<Entry> all(n);
    for (size_t i = 0; i < n; ++i)
        all[i] = {__builtin_bswap64(m[i].key.head), &m[i]};
    std::sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
        if (a.order != b.order)
            return a.order < b.order;
        int c = a.member->key.view().compare(b.member->key.view());
        // Members of one object lie in one block in the order given, so their addresses settle
        // ties between equal keys.
        return c != 0 ? c < 0 : a.member < b.member;
    });
    std::vector<const SimMember*> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        if (i + 1 == n || !(all[i + 1].member->key == all[i].member->key))
            out.push_back(all[i].member);
    return out;
}

// Neither sign nor blanks are accepted, and leading zeros count towards the length. "0x1F" gives 1
// * 16 + 15 = 31; "0x" alone is taken as decimal and fails at the x. `out` is written only on
// success.
bool SimJsonIn::numberOfText(std::string_view s, U64& out)
{
    bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    size_t from = hex ? 2 : 0;
    if (s.size() <= from || s.size() - from > (hex ? 16u : 20u))
        return false;
    U64 value = 0;
    for (size_t i = from; i < s.size(); ++i) {
        int d;
        char c = s[i];
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return false;
        // Twenty decimal digits may exceed 64 bits: 18446744073709551615 still passes, while one
        // more overflows in the addition.
        if (__builtin_mul_overflow(value, hex ? 16u : 10u, &value) ||
            __builtin_add_overflow(value, static_cast<U64>(d), &value))
            return false;
    }
    out = value;
    return true;
}

bool SimJsonIn::unsignedOf(const SimNode& v, U64& out)
{
    switch (v.kind()) {
    case SimNode::Kind::Unsigned:
        out = v.unsignedValue();
        return true;
    // The parser gives this kind only to numbers written with a minus, so of its values just -0
    // gets through. Floats are refused even when whole, such as 1.0.
    case SimNode::Kind::Integer:
        if (v.integerValue() < 0)
            return false;
        out = static_cast<U64>(v.integerValue());
        return true;
    case SimNode::Kind::String:
        return numberOfText(v.text(), out);
    default:
        return false;
    }
}

// `out` may already hold a number above `max` when this fails; use it only after true.
bool SimJsonIn::self(U64& out, U64 max) const
{
    if (!unsignedOf(*v_, out) || out > max)
        return fail("not a number from 0 to " + std::to_string(max));
    return true;
}

bool SimJsonIn::signedValue(std::string_view key, long long& out, int min, int max) const
{
    const SimNode* given = member(key);
    if (!given)
        return true;
    // Any JSON integer; an unsigned one is compared as such, so that one above 2^63 cannot wrap.
    long long v;
    if (given->kind() == SimNode::Kind::Integer)
        v = given->integerValue();
    else if (given->kind() == SimNode::Kind::Unsigned && given->unsignedValue() <= static_cast<U64>(max))
        v = static_cast<long long>(given->unsignedValue());
    else
        return failAt(key, "not a number from " + std::to_string(min) + " to " + std::to_string(max));
    // An unsigned value has met only the upper bound so far: 5 for a range from 10 to 20 is
    // refused here. Unlike num(), a number given as a text is not accepted.
    if (v < min || v > max)
        return failAt(key, "not a number from " + std::to_string(min) + " to " + std::to_string(max));
    out = v;
    return true;
}

bool SimJsonIn::signedNum(std::string_view key, S16& out, int min, int max) const
{
    // Starting from `out` makes an absent key write back the value it had. The range passed must
    // fit the type of `out`, or the cast below would change the number.
    long long v = out;
    if (!signedValue(key, v, min, max))
        return false;
    out = static_cast<S16>(v);
    return true;
}

bool SimJsonIn::signedNum(std::string_view key, S32& out, int min, int max) const
{
    long long v = out;
    if (!signedValue(key, v, min, max))
        return false;
    out = static_cast<S32>(v);
    return true;
}

bool SimJsonIn::text(std::string_view key, std::string& out, size_t max) const
{
    const SimNode* given = member(key);
    if (!given)
        return true;
    if (!given->isString())
        return failAt(key, "not a text");
    // The limit counts bytes of UTF-8, so é takes two.
    if (given->text().size() > max)
        return failAt(key, "longer than " + std::to_string(max) + " characters");
    out.assign(given->text());
    return true;
}

bool SimJsonIn::flag(std::string_view key, bool& out) const
{
    const SimNode* given = member(key);
    if (!given)
        return true;
    if (!given->isBool())
        return failAt(key, "not true or false");
    out = given->boolean();
    return true;
}

// The match is exact, case included, and word() casts the position to its result type: the order
// of `words` has to follow the values of that type.
int SimJsonIn::wordIndex(const SimNode& v, std::span<const char* const> words)
{
    if (!v.isString())
        return -1;
    int k = 0;
    for (const char* w : words) {
        if (v.text() == w)
            return k;
        ++k;
    }
    return -1;
}

std::string SimJsonIn::joined(std::span<const char* const> words)
{
    std::string s;
    for (const char* w : words)
        s += (s.empty() ? "" : ", ") + std::string(w);
    return s;
}

// `keys` must list "format" and "version" too, as object() refuses whatever is not in it.
bool SimJsonIn::top(const char* format, U32 version, std::initializer_list<std::string_view> keys) const
{
    if (!object(keys))
        return false;
    // Absent keys leave these defaults, so a file lacking its version is compared as version 0 and
    // fails against any other.
    std::string given;
    U32 number = 0;
    if (!text("format", given, 32) || !num("version", number))
        return false;
    if (given != format || number != version)
        return fail(std::string("not a file of \"format\": \"") + format +
                    "\", \"version\": " + std::to_string(version));
    return true;
}
