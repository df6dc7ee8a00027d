#pragma once
// Each model object's JSON keys in one table. A row names the key, the member it
// fills and its bound; the one table serves the allowed-key check, the reading (in
// row order: a key another depends on comes first) and the writing of the state file.
//
// A new key is one row in its object's table: `simNum<&SimDrive::rpm>("rpm", 20000)`,
// `simText`, `simFlag`, `simWord` (a word of a list, stored as its position),
// `simSigned`, `simNumbers` (a list of numbers), `simWordList` (a list of words kept
// as texts), `simObject`/`simList` (a member object or list of objects with its own
// table), `simNested` (keys of the same object grouped under a key). A key whose rule
// is special (a derived value, a cross-check, a digest, a code table) takes `simCustom`
// with its own read and write; checks across keys stay after the table's read in the
// object's reader.
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/sim/model/JsonIo.h"

enum class SimKeyKind : U8 { Number, Signed, Text, Flag, Word, Numbers, Object, List, Custom };

// What a row takes, apart from the object it belongs to.
struct SimKeyDef {
    std::string_view name;
    SimKeyKind kind = SimKeyKind::Custom;
    U64 max = 0;         // Number, Numbers: the highest value; Text: the longest text; List: most entries
    S64 min = 0;         // Signed: the lowest value
    size_t count = 256;  // Numbers: most entries
    std::span<const char* const> words;  // Word
    bool sparse = false;                 // written only where it differs from a fresh object
};

inline SimKeyDef simKeyDef(std::string_view name, SimKeyKind kind, U64 max = 0)
{
    SimKeyDef s;
    s.name = name;
    s.kind = kind;
    s.max = max;
    return s;
}

template <typename T>
struct SimKeyRow {
    SimKeyDef key;
    // Reads the key from the object `in` (an absent key leaves `obj` as it is).
    bool (*read)(const SimKeyDef& key, const SimJsonIn& in, T& obj);
    // Writes it into `out`; nullptr: never written.
    void (*write)(const SimKeyDef& key, const T& obj, SimJson& out);
    // Whether it holds a fresh object's value (sparse rows are then not written).
    bool (*fresh)(const T& obj) = nullptr;
};

// What an object asks beyond its rows: keys it cannot do without (refused with
// `why` before any value is read) and a check across its keys after them.
template <typename T>
struct SimKeyRules {
    std::vector<std::string_view> required;
    const char* why = nullptr;
    bool (*after)(const SimJsonIn& in, T& obj) = nullptr;
};

template <typename T>
class SimKeyTable {
 public:
    SimKeyTable(std::initializer_list<SimKeyRow<T>> rows, SimKeyRules<T> rules = {})
        : rows_(rows), rules_(std::move(rules))
    {
        for (const SimKeyRow<T>& r : rows_) {
            names_.push_back(r.key.name);
            keys_.push_back(r.key);
        }
    }

    // The value is an object holding no key but the table's.
    bool known(const SimJsonIn& in) const { return in.object(names_); }
    // The keys it cannot do without are given.
    bool required(const SimJsonIn& in) const
    {
        for (std::string_view k : rules_.required)
            if (!in.has(k))
                return in.fail(rules_.why);
        return true;
    }
    bool readValues(const SimJsonIn& in, T& obj) const
    {
        if (!required(in))
            return false;
        for (const SimKeyRow<T>& r : rows_)
            if (r.read && !r.read(r.key, in, obj))
                return false;
        return !rules_.after || rules_.after(in, obj);
    }
    bool read(const SimJsonIn& in, T& obj) const { return known(in) && readValues(in, obj); }
    SimJson write(const T& obj) const
    {
        SimJson j = SimJson::object();
        for (const SimKeyRow<T>& r : rows_)
            if (r.write && !(r.key.sparse && r.fresh && r.fresh(obj)))
                r.write(r.key, obj, j);
        return j;
    }
    SimJson write(const std::vector<T>& list) const
    {
        SimJson j = SimJson::array();
        for (const T& e : list)
            j.push_back(write(e));
        return j;
    }
    const std::vector<SimKeyDef>& keys() const { return keys_; }

 private:
    std::vector<SimKeyRow<T>> rows_;
    SimKeyRules<T> rules_;
    std::vector<std::string_view> names_;
    std::vector<SimKeyDef> keys_;
};

// A table without its object's type, for the test that walks every table.
struct SimKeyTableView {
    std::string_view object;
    const std::vector<SimKeyDef>* keys;
    // Reads `in` into a fresh object through the table alone and writes it back.
    bool (*readWrite)(const SimJsonIn& in, SimJson& out);
};

// Every model object's table.
const std::vector<SimKeyTableView>& simModelKeyTables();

namespace simkey {

template <auto M>
struct Member;
template <typename C, typename F, F C::*M>
struct Member<M> {
    using Object = C;
    using Field = F;
};
template <auto M>
using ObjectOf = typename Member<M>::Object;
template <auto M>
using FieldOf = typename Member<M>::Field;

template <auto M>
bool fresh(const ObjectOf<M>& obj)
{
    static const ObjectOf<M> kFresh{};
    return obj.*M == kFresh.*M;
}

template <auto M>
void put(const SimKeyDef& s, const ObjectOf<M>& obj, SimJson& out)
{
    out[std::string(s.name)] = obj.*M;
}

template <auto M>
constexpr U64 maxOf()
{
    using F = FieldOf<M>;
    if constexpr (std::is_integral_v<F>)
        return std::numeric_limits<F>::max();
    else
        return 0;
}

template <typename F>
struct Element {
    using Type = F;
};
template <typename E>
struct Element<std::vector<E>> {
    using Type = E;
};

}  // namespace simkey

template <auto M>
SimKeyRow<simkey::ObjectOf<M>> simNum(std::string_view name, U64 max = simkey::maxOf<M>(), bool sparse = false)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Number, max);
    s.sparse = sparse;
    return {s,
            [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) { return in.num(s.name, o.*M, s.max); },
            &simkey::put<M>, &simkey::fresh<M>};
}

template <auto M>
SimKeyRow<simkey::ObjectOf<M>> simSigned(std::string_view name, int min, int max)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Signed, static_cast<U64>(max));
    s.min = min;
    return {s,
            [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
                return in.signedNum(s.name, o.*M, static_cast<int>(s.min), static_cast<int>(s.max));
            },
            &simkey::put<M>, &simkey::fresh<M>};
}

template <auto M>
SimKeyRow<simkey::ObjectOf<M>> simText(std::string_view name, size_t max, bool sparse = false)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Text, max);
    s.sparse = sparse;
    return {
        s, [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) { return in.text(s.name, o.*M, s.max); },
        &simkey::put<M>, &simkey::fresh<M>};
}

template <auto M>
SimKeyRow<simkey::ObjectOf<M>> simFlag(std::string_view name, bool sparse = false)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Flag);
    s.sparse = sparse;
    return {s, [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) { return in.flag(s.name, o.*M); },
            &simkey::put<M>, &simkey::fresh<M>};
}

template <auto M>
SimKeyRow<simkey::ObjectOf<M>> simWord(std::string_view name, std::span<const char* const> words)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Word);
    s.words = words;
    return {
        s,
        [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) { return in.word(s.name, o.*M, s.words); },
        [](const SimKeyDef& s, const simkey::ObjectOf<M>& o, SimJson& out) {
            size_t k = static_cast<size_t>(o.*M);
            if (k < s.words.size())
                out[std::string(s.name)] = s.words[k];
        },
        &simkey::fresh<M>};
}

// A list of texts, each one of `words` (at most as many as there are words), kept as
// given; another text is refused with `Why`.
template <auto M, const char* Why>
SimKeyRow<simkey::ObjectOf<M>> simWordList(std::string_view name, std::span<const char* const> words)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Custom, words.size());
    s.words = words;
    return {s,
            [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
                if (!in.has(s.name))
                    return true;
                SimJsonIn list = in.at(s.name);
                if (!list.isArray(s.words.size()))
                    return false;
                for (size_t i = 0; i < list.size(); ++i) {
                    SimJsonIn v = list.at(i);
                    bool known = false;
                    for (const char* w : s.words)
                        known = known || (v.isString() && v.str() == w);
                    if (!known)
                        return v.fail(Why);
                    (o.*M).emplace_back(v.str());
                }
                return true;
            },
            &simkey::put<M>, &simkey::fresh<M>};
}

template <auto M>
SimKeyRow<simkey::ObjectOf<M>> simNumbers(std::string_view name, U64 max, size_t count = 256, bool sparse = false)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Numbers, max);
    s.count = count;
    s.sparse = sparse;
    return {s,
            [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
                return !in.has(s.name) || in.at(s.name).numbers(o.*M, s.max, s.count);
            },
            &simkey::put<M>, &simkey::fresh<M>};
}

// A member object read and written by its own table `Table()`; not written where
// `skip` says so.
template <auto M, auto Table>
SimKeyRow<simkey::ObjectOf<M>> simObject(std::string_view name, bool (*skip)(const simkey::ObjectOf<M>&) = nullptr)
{
    SimKeyDef s = simKeyDef(name, SimKeyKind::Object);
    s.sparse = skip != nullptr;
    return {s,
            [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
                return !in.has(s.name) || Table().read(in.at(s.name), o.*M);
            },
            [](const SimKeyDef& s, const simkey::ObjectOf<M>& o, SimJson& out) {
                out[std::string(s.name)] = Table().write(o.*M);
            },
            skip};
}

// A member list of at most `max` objects, each read and written by `Table()`
// (`sparse`: an empty list is not written).
template <auto M, auto Table>
SimKeyRow<simkey::ObjectOf<M>> simList(std::string_view name, size_t max, bool sparse = false)
{
    using E = typename simkey::Element<simkey::FieldOf<M>>::Type;
    SimKeyDef s = simKeyDef(name, SimKeyKind::List, max);
    s.sparse = sparse;
    return {s,
            [](const SimKeyDef& s, const SimJsonIn& in, simkey::ObjectOf<M>& o) {
                return in.list(s.name, s.max, o.*M,
                               [](const SimJsonIn& e, E& v, size_t) { return Table().read(e, v); });
            },
            [](const SimKeyDef& s, const simkey::ObjectOf<M>& o, SimJson& out) {
                out[std::string(s.name)] = Table().write(o.*M);
            },
            [](const simkey::ObjectOf<M>& o) { return (o.*M).empty(); }};
}

// Keys of the same object grouped under `name`, read by `Table()`; written by `write`
// (nullptr: always, whole).
template <typename T, auto Table>
SimKeyRow<T> simNested(std::string_view name, void (*write)(const SimKeyDef&, const T&, SimJson&) = nullptr)
{
    return {
        simKeyDef(name, SimKeyKind::Object),
        [](const SimKeyDef& s, const SimJsonIn& in, T& o) { return !in.has(s.name) || Table().read(in.at(s.name), o); },
        write ? write
              : [](const SimKeyDef& s, const T& o, SimJson& out) { out[std::string(s.name)] = Table().write(o); }};
}

// `read` nullptr: the object's reader reads it (it needs more than the object).
template <typename T>
SimKeyRow<T> simCustom(std::string_view name, bool (*read)(const SimKeyDef&, const SimJsonIn&, T&),
                       void (*write)(const SimKeyDef&, const T&, SimJson&), U64 max = 0)
{
    return {simKeyDef(name, SimKeyKind::Custom, max), read, write};
}

// The view of `Table()` for the table test.
template <typename T, auto Table>
SimKeyTableView simKeyView(std::string_view object)
{
    return {object, &Table().keys(), [](const SimJsonIn& in, SimJson& out) {
                T obj{};
                if (!Table().read(in, obj))
                    return false;
                out = Table().write(obj);
                return true;
            }};
}
