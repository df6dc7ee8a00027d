#pragma once
// One option of a parsed command (the token number of its word and a text) and the
// read-only view that command processors use over an option list.
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Types.h"
#include "base/UtilsList.h"

class KeyValue {
 public:
    KeyValue(U16 key, std::string value) : m_Key(key), m_Value(std::move(value)) {}
    KeyValue(const KeyValue&) = default;
    KeyValue& operator=(const KeyValue&) = default;
    virtual ~KeyValue() {}

    U16 getKey() const { return m_Key; }
    std::string getValue() const { return m_Value; }

    // Conversions read the decimal number at the start of the text (after white space
    // and an optional sign); a text that starts with no digit gives 0. Numbers beyond
    // the target's range stop at its limit instead of wrapping; U16 and U8 keep the low
    // bits of getIntValue().
    U32 getIntValue() const;
    operator U32() const { return getIntValue(); }
    operator int() const;
    operator U16() const { return static_cast<U16>(getIntValue() & 0xFFFFu); }
    operator U8() const { return static_cast<U8>(getIntValue() & 0xFFu); }
    operator U64() const;
    // The stored text itself: valid while this option lives.
    operator char*() { return m_Value.data(); }
    operator std::string() const { return m_Value; }

 private:
    U16 m_Key;
    std::string m_Value;
};

typedef UTILS::List<KeyValue*> KeyValuePairList;

// Options live until the end of the run and are shared by every copy of the parsed
// command, so no list frees them: they are made here and released all together.
KeyValue* newRunOption(U16 key, const std::string& value);
// Deletes every option made by newRunOption (end of the run; tests).
void releaseRunOptions();

// A view over one option list; it owns no option. Reads by position and by key are
// constant time: the view indexes the list on its first such read and again whenever the
// list has grown since (the grammar only ever appends to an option list).
class KeyValueAdapter {
 public:
    explicit KeyValueAdapter(UTILS::List<KeyValue*>& list) : list_(list) {}

    int count() const;
    int operator()() const { return count(); }
    // Options whose key equals `token`.
    int count(int token) const;
    int operator()(int token) const { return count(token); }
    // The `index`-th option (from 0) with key `token`, or nullptr.
    KeyValue* get(int token, int index) const;
    KeyValue* operator()(int token, int index) const { return get(token, index); }
    // The `i`-th option of the whole list, or nullptr past the end.
    KeyValue* get(int i) const;
    KeyValue* operator[](unsigned i) const { return get(static_cast<int>(i)); }

 private:
    void index() const;

    UTILS::List<KeyValue*>& list_;
    mutable bool indexed_ = false;
    mutable std::vector<KeyValue*> byPosition_;
    mutable std::unordered_map<U16, std::vector<KeyValue*>> byKey_;
};
