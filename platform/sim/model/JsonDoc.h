#pragma once
// The parsed form of a host description or state file, made for reading once: values
// and members live in a few large blocks owned by the document, and texts without
// escapes stay in the document's copy of the source text. Only the simulated host's
// own sources include this header.
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Types.h"

// A key as members keep it: its first eight bytes as one word, so that most keys
// that differ are told apart without comparing their texts.
struct SimKey {
    const char* text;
    U32 length;
    U64 head;

    static SimKey of(std::string_view k)
    {
        const char* p = k.data();
        size_t n = k.size();
        SimKey key{p, static_cast<U32>(n), 0};
        if (n >= 8) {
            key.head = word(p);
        } else if (n >= 4) {
            // Two loads of four that overlap where the key is shorter than eight.
            key.head = word<U32>(p) | static_cast<U64>(word<U32>(p + n - 4)) << (8 * (n - 4));
        } else if (n > 0) {
            key.head = static_cast<U64>(static_cast<unsigned char>(p[0])) |
                       static_cast<U64>(static_cast<unsigned char>(p[n / 2])) << (8 * (n / 2)) |
                       static_cast<U64>(static_cast<unsigned char>(p[n - 1])) << (8 * (n - 1));
        }
        return key;
    }
    // Eight (or four) bytes as a number, the first in the lowest bits, on any machine.
    template <typename W = U64>
    static W word(const char* p)
    {
        W w;
        std::memcpy(&w, p, sizeof w);
        if constexpr (std::endian::native == std::endian::big) {
            if constexpr (sizeof w == 8)
                w = __builtin_bswap64(w);
            else
                w = __builtin_bswap32(w);
        }
        return w;
    }
    bool operator==(const SimKey& o) const
    {
        if (head != o.head || length != o.length)
            return false;
        if (length <= 8)
            return true;
        // The last eight bytes of both cover the rest of a key of up to sixteen.
        if (length <= 16)
            return word(text + length - 8) == word(o.text + length - 8);
        return std::memcmp(text + 8, o.text + 8, length - 8) == 0;
    }
    std::string_view view() const { return std::string_view(text, length); }
};

struct SimMember;

class SimNode {
 public:
    enum class Kind : U8 { Null, Bool, Unsigned, Integer, Float, String, Array, Object };

    SimNode() = default;
    Kind kind() const { return kind_; }
    bool isNull() const { return kind_ == Kind::Null; }
    bool isObject() const { return kind_ == Kind::Object; }
    bool isArray() const { return kind_ == Kind::Array; }
    bool isString() const { return kind_ == Kind::String; }
    bool isBool() const { return kind_ == Kind::Bool; }

    bool boolean() const { return bool_; }
    U64 unsignedValue() const { return u_; }
    S64 integerValue() const { return i_; }
    double floatValue() const { return f_; }
    // A text's bytes; empty for any other kind.
    std::string_view text() const { return kind_ == Kind::String ? std::string_view(s_, count_) : std::string_view(); }
    // Elements of an array, members of an object (the parser refuses a key given twice).
    size_t size() const { return kind_ == Kind::Array || kind_ == Kind::Object ? count_ : 0; }
    const SimNode* elements() const { return kind_ == Kind::Array ? elements_ : nullptr; }
    const SimMember* members() const { return kind_ == Kind::Object ? members_ : nullptr; }
    // The value under `key`, or null.
    const SimNode* find(std::string_view key) const { return find(SimKey::of(key)); }
    const SimNode* find(const SimKey& key) const;

    static SimNode null() { return SimNode(); }
    static SimNode ofBool(bool b)
    {
        SimNode n(Kind::Bool, 0);
        n.bool_ = b;
        return n;
    }
    static SimNode ofUnsigned(U64 v) { return SimNode(Kind::Unsigned, 0).with(&SimNode::u_, v); }
    static SimNode ofInteger(S64 v) { return SimNode(Kind::Integer, 0).with(&SimNode::i_, v); }
    static SimNode ofFloat(double v) { return SimNode(Kind::Float, 0).with(&SimNode::f_, v); }
    static SimNode ofText(const char* s, U32 length) { return SimNode(Kind::String, length).with(&SimNode::s_, s); }
    static SimNode ofArray(const SimNode* e, U32 count)
    {
        return SimNode(Kind::Array, count).with(&SimNode::elements_, e);
    }
    static SimNode ofObject(const SimMember* m, U32 count)
    {
        return SimNode(Kind::Object, count).with(&SimNode::members_, m);
    }

 private:
    SimNode(Kind kind, U32 count) : kind_(kind), count_(count) {}
    template <typename T>
    SimNode with(T SimNode::*field, T v)
    {
        this->*field = v;
        return *this;
    }

    Kind kind_ = Kind::Null;
    bool bool_ = false;
    U32 count_ = 0;
    union {
        U64 u_ = 0;
        S64 i_;
        double f_;
        const char* s_;
        const SimNode* elements_;
        const SimMember* members_;
    };
};

struct SimMember {
    SimNode value;
    SimKey key;
};

inline const SimNode* SimNode::find(const SimKey& key) const
{
    if (kind_ != Kind::Object)
        return nullptr;
    for (U32 i = count_; i-- > 0;)
        if (members_[i].key == key)
            return &members_[i].value;
    return nullptr;
}

// A parsed document: its root and the storage of everything under it.
class SimDoc {
 public:
    SimDoc() = default;
    SimDoc(const SimDoc&) = delete;
    SimDoc& operator=(const SimDoc&) = delete;
    SimDoc(SimDoc&&) = default;
    SimDoc& operator=(SimDoc&&) = default;

    const SimNode& root() const { return root_; }

    // What the parser fills: the source text, the root, and blocks for the rest.
    std::string& source() { return text_; }
    void setRoot(const SimNode& root) { root_ = root; }
    void* allocate(size_t bytes);
    void clear();

 private:
    std::string text_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
    size_t lastBlock_ = 0;
    SimNode root_;
};
