#pragma once
// Reading the show sections' JSON objects in tests: their keys in order and their
// text and number values.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "output/json/Elements.h"

namespace showtest {

inline std::vector<std::string> keysOf(const json::Object& o)
{
    std::vector<std::string> keys;
    for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it)
        keys.push_back(it->name);
    return keys;
}

inline bool has(const json::Object& o, const std::string& key)
{
    return o.Find(key) != o.End();
}

// What a value is: its text, or its number.
struct Peek : json::ConstVisitor {
    bool isText = false, isNumber = false;
    std::string text;
    long number = 0;
    void Visit(const json::Array&) override {}
    void Visit(const json::Object&) override {}
    void Visit(const json::Number& n) override { isNumber = true, number = n.Value(); }
    void Visit(const json::RealNumber&) override {}
    void Visit(const json::String& t) override { isText = true, text = t.Value(); }
    void Visit(const json::Boolean&) override {}
    void Visit(const json::Null&) override {}
};

inline Peek peek(const json::Object& o, const std::string& key)
{
    Peek p;
    json::Object::const_iterator it = o.Find(key);
    if (it != o.End())
        it->element.Accept(p);
    return p;
}

// The text at a key; "<missing>" for no key, "<not a text>" for another value.
inline std::string textAt(const json::Object& o, const std::string& key)
{
    if (!has(o, key))
        return "<missing>";
    Peek p = peek(o, key);
    return p.isText ? p.text : "<not a text>";
}

// The number at a key; a failure for no key or another value.
inline long numberAt(const json::Object& o, const std::string& key)
{
    Peek p = peek(o, key);
    EXPECT_TRUE(p.isNumber) << key;
    return p.number;
}

}  // namespace showtest

namespace showtest {

// A value as one line of JSON-like text ({"key" : value, ...}, [a, b]), numbers in
// decimal, so that a test can compare whole rows with one line of expected text.
struct Compact : json::ConstVisitor {
    std::string out;
    void Visit(const json::Array& a) override
    {
        out += "[";
        for (json::Array::const_iterator it = a.Begin(); it != a.End(); ++it) {
            out += it == a.Begin() ? "" : ", ";
            it->Accept(*this);
        }
        out += "]";
    }
    void Visit(const json::Object& o) override
    {
        out += "{";
        for (json::Object::const_iterator it = o.Begin(); it != o.End(); ++it) {
            out += (it == o.Begin() ? "\"" : ", \"") + it->name + "\" : ";
            it->element.Accept(*this);
        }
        out += "}";
    }
    void Visit(const json::Number& n) override { out += std::to_string(n.Value()); }
    void Visit(const json::RealNumber& n) override { out += std::to_string(n.Value()); }
    void Visit(const json::String& t) override { out += "\"" + t.Value() + "\""; }
    void Visit(const json::Boolean& b) override { out += b.Value() ? "true" : "false"; }
    void Visit(const json::Null&) override { out += "null"; }
};

template <class Element>
std::string compact(const Element& e)
{
    Compact c;
    c.Visit(e);
    return c.out;
}

}  // namespace showtest

namespace showtest {

// Local time is UTC while this lives; the zone before is restored after.
class UtcZone {
 public:
    UtcZone()
    {
        if (const char* z = getenv("TZ"))
            zone_ = z, had_ = true;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    ~UtcZone()
    {
        if (had_)
            setenv("TZ", zone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    UtcZone(const UtcZone&) = delete;
    UtcZone& operator=(const UtcZone&) = delete;

 private:
    std::string zone_;
    bool had_ = false;
};

}  // namespace showtest
