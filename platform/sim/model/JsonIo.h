#pragma once
// Strict JSON reading for the host description and the state file: bounded files,
// bounded nesting, and typed values whose faults name their key and reason. Only
// the simulated host's own sources include this header.
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"
#include "platform/sim/model/CtrlModel.h"

using SimJson = nlohmann::json;

// Descriptions and state files above this size are refused unread.
constexpr size_t kSimJsonFileLimit = 4u << 20;

// Reads a regular file of at most `limit` bytes; a FIFO, device or directory is
// refused before anything is read from it.
bool simReadRegularFile(const std::string& path, size_t limit, std::string& text, std::string& why);

// Parses JSON text; a fault is given by line and column.
bool simParseJson(const std::string& text, SimJson& out, std::string& why);

// Where the host description's document is read into: kept after its model is made,
// until the next description is read, like the model itself (which is never freed).
// A run reads one description, and freeing its document costs as much as reading a
// tenth of it again.
SimJson& simHostDocument();

// A short, printable quotation of outside text for a message.
std::string simQuote(const std::string& text);

// One JSON value being read, with the path that names it in messages.
class SimJsonIn {
 public:
    SimJsonIn(const SimJson& j, std::string path, std::string& why) : j_(j), path_(std::move(path)), why_(why) {}

    const SimJson& json() const { return j_; }
    const std::string& path() const { return path_; }
    bool fail(const std::string& reason) const;
    bool failAt(const char* key, const std::string& reason) const;

    // The value is an object holding no key but these.
    bool object(std::initializer_list<const char*> keys) const;
    bool isArray(size_t max) const;
    bool has(const char* key) const { return member(key) != nullptr; }
    SimJsonIn at(const char* key) const;
    SimJsonIn at(size_t index) const;
    size_t size() const { return j_.size(); }

    // Absent keys leave `out` as it is. Numbers are JSON integers or texts holding a
    // decimal or 0x hexadecimal number.
    template <typename T>
    bool num(const char* key, T& out, U64 max = std::numeric_limits<T>::max()) const
    {
        const SimJson* given = member(key);
        if (!given)
            return true;
        U64 v;
        if (!unsignedOf(*given, v) || v > max)
            return failAt(key, "not a number from 0 to " + std::to_string(max));
        out = static_cast<T>(v);
        return true;
    }
    bool signedNum(const char* key, S16& out, int min, int max) const;
    bool text(const char* key, std::string& out, size_t max) const;
    bool flag(const char* key, bool& out) const;
    // A word of `words`; its position goes to `out`.
    template <typename T>
    bool word(const char* key, T& out, std::span<const char* const> words) const
    {
        const SimJson* given = member(key);
        if (!given)
            return true;
        int k = wordIndex(*given, words);
        if (k < 0)
            return failAt(key, "not one of " + joined(words));
        out = static_cast<T>(k);
        return true;
    }
    template <typename T>
    bool word(const char* key, T& out, std::initializer_list<const char*> words) const
    {
        return word(key, out, std::span<const char* const>(words.begin(), words.size()));
    }
    // This value itself as a number.
    bool self(U64& out, U64 max) const;
    // This value as an array of at most `count` numbers up to `max`.
    template <typename T>
    bool numbers(std::vector<T>& out, U64 max, size_t count = 256) const
    {
        if (!isArray(count))
            return false;
        out.clear();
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
    bool list(const char* key, size_t max, std::vector<T>& out, F read) const
    {
        if (!has(key))
            return true;
        SimJsonIn entries = at(key);
        if (!entries.isArray(max))
            return false;
        for (size_t i = 0; i < entries.size(); ++i) {
            T v{};
            if (!read(entries.at(i), v, i))
                return false;
            out.push_back(std::move(v));
        }
        return true;
    }
    // The top of a file: its format name and version, besides the other keys.
    bool top(const char* format, U32 version, std::initializer_list<const char*> keys) const;

 private:
    // The value under `key` of this object, or null (one look-up, without measuring
    // the key at every comparison).
    const SimJson* member(const char* key) const
    {
        if (!j_.is_object())
            return nullptr;
        const auto& members = j_.get_ref<const SimJson::object_t&>();
        auto it = members.find(std::string_view(key));
        return it == members.end() ? nullptr : &it->second;
    }
    static bool unsignedOf(const SimJson& v, U64& out);
    static int wordIndex(const SimJson& v, std::span<const char* const> words);
    static std::string joined(std::span<const char* const> words);

    const SimJson& j_;
    std::string path_;
    std::string& why_;
};

// The controller model to and from its JSON form; the description and the state
// file share it, so that a state file reads back as the model that wrote it.
bool simControllerFromJson(const SimJsonIn& in, SimController& c);
SimJson simControllerToJson(const SimController& c);
// The controller-wide features, the controller's "features" key.
bool simFeaturesFromJson(const SimJsonIn& in, SimFeatures& f);
SimJson simFeaturesToJson(const SimFeatures& f);
