#pragma once
// Strict JSON reading for the host description and the state file: bounded files,
// bounded nesting, and typed values whose faults name their key and reason. Only
// the simulated host's own sources include this header. Files are read into our own
// document type (JsonDoc.h); `SimJson`, the general library's, writes them.
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "platform/sim/model/CtrlModel.h"
#include "platform/sim/model/JsonDoc.h"

using SimJson = nlohmann::json;

// Descriptions and state files above this size are refused unread.
constexpr size_t kSimJsonFileLimit = 4u << 20;

// Reads a regular file of at most `limit` bytes; a FIFO, device or directory is
// refused before anything is read from it. `ownOnly`: neither through a symbolic link
// nor a file of another user than the running one or root.
bool simReadRegularFile(const std::string& path, size_t limit, std::string& text, std::string& why,
                        bool ownOnly = false);

// Parses JSON text; a fault is given by line and column.
bool simParseJson(std::string text, SimDoc& out, std::string& why);

// A short, printable quotation of outside text for a message.
std::string simQuote(std::string_view text);
// A printable quotation of a file's path, whole: the user has to find the file.
std::string simQuotePath(std::string_view path);

// One JSON value being read, with the path that names it in messages. The path is
// found only when a message needs it: values read well never pay for it.
class SimJsonIn {
 public:
    SimJsonIn(const SimNode& j, std::string path, std::string& why)
        : v_(&j), base_(&j), root_(&j), rootPath_(std::move(path)), why_(why)
    {
    }

    const std::string& path() const;
    // The same value, its messages going to `why` instead.
    SimJsonIn reportingTo(std::string& why) const { return SimJsonIn(*this, why); }
    bool fail(const std::string& reason) const;
    bool failAt(std::string_view key, const std::string& reason) const;

    // The value is an object holding no key but these.
    bool object(std::span<const std::string_view> keys) const;
    bool object(std::initializer_list<std::string_view> keys) const
    {
        return object(std::span<const std::string_view>(keys.begin(), keys.size()));
    }
    bool isObject() const { return v_->isObject(); }
    bool isString() const { return v_->isString(); }
    // The value's text; empty when it is no text.
    std::string_view str() const { return v_->text(); }
    bool isArray(size_t max) const;
    bool has(std::string_view key) const { return member(key) != nullptr; }
    SimJsonIn at(std::string_view key) const;
    SimJsonIn at(size_t index) const;
    // Elements of an array (members of an object, a repeated key each time).
    size_t size() const { return v_->size(); }

    // Absent keys leave `out` as it is. Numbers are JSON integers or texts holding a
    // decimal or 0x hexadecimal number.
    template <typename T>
    bool num(std::string_view key, T& out, U64 max = std::numeric_limits<T>::max()) const
    {
        const SimNode* given = member(key);
        if (!given)
            return true;
        U64 v;
        if (!unsignedOf(*given, v) || v > max)
            return failAt(key, "not a number from 0 to " + std::to_string(max));
        out = static_cast<T>(v);
        return true;
    }
    bool signedNum(std::string_view key, S16& out, int min, int max) const;
    bool signedNum(std::string_view key, S32& out, int min, int max) const;
    bool text(std::string_view key, std::string& out, size_t max) const;
    bool flag(std::string_view key, bool& out) const;
    // A word of `words`; its position goes to `out`.
    template <typename T>
    bool word(std::string_view key, T& out, std::span<const char* const> words) const
    {
        const SimNode* given = member(key);
        if (!given)
            return true;
        int k = wordIndex(*given, words);
        if (k < 0)
            return failAt(key, "not one of " + joined(words));
        out = static_cast<T>(k);
        return true;
    }
    template <typename T>
    bool word(std::string_view key, T& out, std::initializer_list<const char*> words) const
    {
        return word(key, out, std::span<const char* const>(words.begin(), words.size()));
    }
    // This value itself as a number.
    bool self(U64& out, U64 max) const;
    // The same, without a message when it is none.
    bool isNumber(U64& out, U64 max) const { return unsignedOf(*v_, out) && out <= max; }
    // A text holding a number as `num` reads it.
    static bool numberOfText(std::string_view text, U64& out);
    // This value as an array of at most `count` numbers up to `max`.
    template <typename T>
    bool numbers(std::vector<T>& out, U64 max, size_t count = 256) const
    {
        if (!isArray(count))
            return false;
        out.clear();
        out.reserve(size());
        for (size_t i = 0; i < size(); ++i) {
            U64 v;
            if (!at(i).self(v, max))
                return false;
            out.push_back(static_cast<T>(v));
        }
        return true;
    }
    // The array under `key` (absent: nothing), at most `max` entries, each read by
    // `read(entry, value, index)` and appended to `out`.
    template <typename T, typename F>
    bool list(std::string_view key, size_t max, std::vector<T>& out, F read) const
    {
        if (!has(key))
            return true;
        SimJsonIn entries = at(key);
        if (!entries.isArray(max))
            return false;
        out.reserve(out.size() + entries.size());
        for (size_t i = 0; i < entries.size(); ++i) {
            T v{};
            if (!read(entries.at(i), v, i))
                return false;
            out.push_back(std::move(v));
        }
        return true;
    }
    // Each member of this object in key order, a repeated key once with its last
    // value, as `each(key, value)`; not an object fails.
    template <typename F>
    bool members(F each) const
    {
        if (!v_->isObject())
            return fail("not an object");
        for (const SimMember* m : sortedMembers())
            if (!each(m->key.view(), SimJsonIn(*this, &m->value)))
                return false;
        return true;
    }
    // The top of a file: its format name and version, besides the other keys.
    bool top(const char* format, U32 version, std::initializer_list<std::string_view> keys) const;

 private:
    SimJsonIn(const SimJsonIn& parent, const SimNode* v) : SimJsonIn(parent, v, v) {}
    SimJsonIn(const SimJsonIn& parent, const SimNode* v, const SimNode* base)
        : v_(v), base_(base), root_(parent.root_), rootPath_(parent.rootPath_), why_(parent.why_)
    {
    }

    SimJsonIn(const SimJsonIn& o, std::string& why)
        : v_(o.v_), base_(o.base_), root_(o.root_), rootPath_(o.rootPath_), missing_(o.missing_), why_(why)
    {
    }

    const SimNode* member(std::string_view key) const { return v_->find(key); }
    bool signedValue(std::string_view key, long long& out, int min, int max) const;
    std::vector<const SimMember*> sortedMembers() const;
    static bool unsignedOf(const SimNode& v, U64& out);
    static int wordIndex(const SimNode& v, std::span<const char* const> words);
    static std::string joined(std::span<const char* const> words);

    const SimNode* v_;
    // The value itself, or for a key that is absent the nearest value above it that
    // is given, with the keys from there in `missing_` (each ended by a NUL).
    const SimNode* base_;
    const SimNode* root_;
    std::string rootPath_;
    std::string missing_;
    mutable std::string path_;
    mutable bool pathMade_ = false;
    std::string& why_;
};

// The controller model to and from its JSON form; the description and the state
// file share it, so that a state file reads back as the model that wrote it.
bool simControllerFromJson(const SimJsonIn& in, SimController& c);
SimJson simControllerToJson(const SimController& c);
