// Strict JSON reading: files, parsing with bounded nesting, and typed values.
#include "platform/sim/model/JsonIo.h"

#include "platform/sim/model/JsonParse.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>

namespace {

constexpr size_t kMaxDepth = 32;
constexpr size_t kQuoteMax = 40;

}  // namespace

bool simReadRegularFile(const std::string& path, size_t limit, std::string& text, std::string& why)
{
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        why = std::string("cannot be opened: ") + strerror(errno);
        return false;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        why = "is not a regular file";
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
        if (used == text.size())
            text.resize(std::min(2 * text.size(), limit + 1));
        ssize_t n = read(fd, text.data() + used, text.size() - used);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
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

bool simParseJson(const std::string& text, SimJson& out, std::string& why)
{
    return simParseJsonText(text, out, why, kMaxDepth);
}

SimJson& simHostDocument()
{
    static SimJson* document = new SimJson;
    return *document;
}

std::string simQuote(const std::string& text)
{
    std::string s;
    for (unsigned char ch : text.substr(0, kQuoteMax)) {
        if (ch >= 0x20 && ch < 0x7F) {
            s += static_cast<char>(ch);
        } else {
            char hex[5];
            snprintf(hex, sizeof hex, "\\x%02x", ch);
            s += hex;
        }
    }
    if (text.size() > kQuoteMax)
        s += "...";
    return s;
}

bool SimJsonIn::fail(const std::string& reason) const
{
    why_ = (path_.empty() ? std::string("(top)") : path_) + ": " + reason;
    return false;
}

bool SimJsonIn::failAt(const char* key, const std::string& reason) const
{
    return at(key).fail(reason);
}

bool SimJsonIn::object(std::initializer_list<const char*> keys) const
{
    if (!j_.is_object())
        return fail("not an object");
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        const std::string& key = it.key();
        bool known = false;
        for (const char* k : keys)
            if (k[0] == key[0] && key == k) {
                known = true;
                break;
            }
        if (!known)
            return fail("unknown key \"" + simQuote(it.key()) + "\"");
    }
    return true;
}

bool SimJsonIn::isArray(size_t max) const
{
    if (!j_.is_array())
        return fail("not an array");
    if (j_.size() > max)
        return fail("more than " + std::to_string(max) + " entries");
    return true;
}

SimJsonIn SimJsonIn::at(const char* key) const
{
    static const SimJson null;
    const SimJson* v = member(key);
    // The path is made for every value read, so in one allocation.
    size_t keyLength = strlen(key);
    std::string path;
    if (path_.empty()) {
        path.assign(key, keyLength);
    } else {
        path.reserve(path_.size() + 1 + keyLength);
        path.append(path_).append(1, '.').append(key, keyLength);
    }
    return SimJsonIn(v ? *v : null, std::move(path), why_);
}

SimJsonIn SimJsonIn::at(size_t index) const
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
    std::string path;
    path.reserve(path_.size() + static_cast<size_t>(end - digits) + 2);
    path.append(path_).append(1, '[').append(digits, end).append(1, ']');
    return SimJsonIn(j_[index], std::move(path), why_);
}

bool SimJsonIn::unsignedOf(const SimJson& v, U64& out)
{
    if (v.is_number_unsigned()) {
        out = v.get<U64>();
        return true;
    }
    if (v.is_number_integer()) {
        long long s = v.get<long long>();
        if (s < 0)
            return false;
        out = static_cast<U64>(s);
        return true;
    }
    if (!v.is_string())
        return false;
    const std::string& s = v.get_ref<const std::string&>();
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
        U64 base = hex ? 16 : 10;
        if (value > (~0ull - static_cast<U64>(d)) / base)
            return false;
        value = value * base + static_cast<U64>(d);
    }
    out = value;
    return true;
}

bool SimJsonIn::self(U64& out, U64 max) const
{
    if (!unsignedOf(j_, out) || out > max)
        return fail("not a number from 0 to " + std::to_string(max));
    return true;
}

bool SimJsonIn::signedNum(const char* key, S16& out, int min, int max) const
{
    const SimJson* given = member(key);
    if (!given)
        return true;
    const SimJson& v = *given;
    if (!v.is_number_integer() || v.get<long long>() < min || v.get<long long>() > max)
        return failAt(key, "not a number from " + std::to_string(min) + " to " + std::to_string(max));
    out = static_cast<S16>(v.get<long long>());
    return true;
}

bool SimJsonIn::text(const char* key, std::string& out, size_t max) const
{
    const SimJson* given = member(key);
    if (!given)
        return true;
    const SimJson& v = *given;
    if (!v.is_string())
        return failAt(key, "not a text");
    if (v.get_ref<const std::string&>().size() > max)
        return failAt(key, "longer than " + std::to_string(max) + " characters");
    out = v.get<std::string>();
    return true;
}

bool SimJsonIn::flag(const char* key, bool& out) const
{
    const SimJson* given = member(key);
    if (!given)
        return true;
    if (!given->is_boolean())
        return failAt(key, "not true or false");
    out = given->get<bool>();
    return true;
}

int SimJsonIn::wordIndex(const SimJson& v, std::span<const char* const> words)
{
    if (!v.is_string())
        return -1;
    int k = 0;
    for (const char* w : words) {
        if (v.get_ref<const std::string&>() == w)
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

bool SimJsonIn::top(const char* format, U32 version, std::initializer_list<const char*> keys) const
{
    if (!object(keys))
        return false;
    std::string given;
    U32 number = 0;
    if (!text("format", given, 32) || !num("version", number))
        return false;
    if (given != format || number != version)
        return fail(std::string("not a file of \"format\": \"") + format +
                    "\", \"version\": " + std::to_string(version));
    return true;
}
