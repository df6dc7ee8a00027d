// The host reader's own JSON parser must read every document as the general library
// does, and refuse every text the library refuses, at the same place.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "platform/sim/model/JsonParse.h"

namespace {

std::string readSource(const std::string& relative)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/" + relative);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Our document as the library's, for comparing the two: members in the order given
// (a repeated key keeps its last value, as the library keeps it), numbers of the same kind.
SimJson toLibrary(const SimNode& n)
{
    switch (n.kind()) {
    case SimNode::Kind::Null:
        return nullptr;
    case SimNode::Kind::Bool:
        return n.boolean();
    case SimNode::Kind::Unsigned:
        return static_cast<SimJson::number_unsigned_t>(n.unsignedValue());
    case SimNode::Kind::Integer:
        return static_cast<SimJson::number_integer_t>(n.integerValue());
    case SimNode::Kind::Float:
        return n.floatValue();
    case SimNode::Kind::String:
        return std::string(n.text());
    case SimNode::Kind::Array: {
        SimJson a = SimJson::array();
        for (size_t i = 0; i < n.size(); ++i)
            a.push_back(toLibrary(n.elements()[i]));
        return a;
    }
    case SimNode::Kind::Object: {
        SimJson o = SimJson::object();
        for (size_t i = 0; i < n.size(); ++i)
            o[std::string(n.members()[i].key.view())] = toLibrary(n.members()[i].value);
        return o;
    }
    }
    return nullptr;
}

// The library's verdict: the document, or the column-aware position of its fault.
bool libraryParses(const std::string& text, SimJson& out)
{
    out = SimJson::parse(text, nullptr, false);
    return !out.is_discarded();
}

TEST(SimJsonParse, ReadsDocumentsAsTheLibraryDoes)
{
    const char* texts[] = {
        "{}",
        "[]",
        " \t\r\n{\"a\" : 1 , \"b\":[true,false,null]}\n",
        R"({"n": 0, "m": -0, "big": 18446744073709551615, "neg": -9223372036854775808, "over": 18446744073709551616})",
        R"({"f": 1.5, "e": 1e3, "E": -2.5E-3, "z": 0.0})",
        R"({"s": "plain", "esc": "q\"b\\s\/n\nt\tr\rb\bf\f", "u": "\u00e9\u20ac\ud83d\ude00", "raw": "é€😀"})",
        R"([[[[1]]], {"x": {"y": {"z": []}}}])",
        "\"top string\"",
        "42",
        // Runs of blanks of every length around eight, mixed and at the very end.
        "{\n        \"a\":          [1,\t        2 ,\r\n                 {\"b\"       :null}]        }         ",
        "[1                 ,  \n\n      2]   ",
        "        7       ",
        "[1,\n               2,\n                3,\n                                 4,                               "
        " 5]",
        // Integers of up to eighteen digits, and those a digit longer or more, anywhere
        // a value can stand (the last one at the very end of the text).
        "[0, 7, 123456789012345678, 999999999999999999, 1234567890123456789, 12345678901234567890]",
        R"({"a": 100000000000000000000, "b": 0.25, "c": 10e2, "d": 3E1, "e": 0e0, "f": 1234567890123456789.5})",
        "[18446744073709551615,18446744073709551616]",
        "123456789012345678",
    };
    for (const char* t : texts) {
        SimDoc ours;
        SimJson theirs;
        std::string why;
        ASSERT_TRUE(libraryParses(t, theirs)) << t;
        EXPECT_TRUE(simParseJsonText(t, ours, why, 32)) << t << ": " << why;
        EXPECT_EQ(toLibrary(ours.root()), theirs) << t;
        EXPECT_EQ(toLibrary(ours.root()).dump(), theirs.dump()) << t;  // same number kinds too
    }
}

TEST(SimJsonParse, ReadsEverySampleHostAsTheLibraryDoes)
{
    for (const char* name : {"default", "battery-controller", "busy-adapter", "faulted-adapter", "failing-driver",
                             "firmware-status", "gapped-instances", "oem3-controller", "slow-reply"}) {
        std::string text = readSource(std::string("platform/hosts/") + name + ".json");
        ASSERT_FALSE(text.empty()) << name;
        SimDoc ours;
        SimJson theirs;
        std::string why;
        ASSERT_TRUE(libraryParses(text, theirs)) << name;
        EXPECT_TRUE(simParseJsonText(text, ours, why, 32)) << name << ": " << why;
        EXPECT_EQ(toLibrary(ours.root()), theirs) << name;
    }
}

// Where the library stops on a broken text, as "line L, column C: " (the column just
// past the last character it read).
std::string libraryFault(const std::string& text)
{
    struct Stop : nlohmann::json_sax<SimJson> {
        bool null() override { return true; }
        bool boolean(bool) override { return true; }
        bool number_integer(number_integer_t) override { return true; }
        bool number_unsigned(number_unsigned_t) override { return true; }
        bool number_float(number_float_t, const string_t&) override { return true; }
        bool string(string_t&) override { return true; }
        bool binary(binary_t&) override { return true; }
        bool start_object(std::size_t) override { return true; }
        bool key(string_t&) override { return true; }
        bool end_object() override { return true; }
        bool start_array(std::size_t) override { return true; }
        bool end_array() override { return true; }
        bool parse_error(std::size_t at, const std::string&, const nlohmann::detail::exception&) override
        {
            position = at;
            return false;
        }
        size_t position = 0;
    } stop;
    if (SimJson::sax_parse(text, &stop))
        return "parsed";
    size_t line = 1, column = 1;
    for (size_t i = 0; i < stop.position && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": ";
}

TEST(SimJsonParse, RefusesWhatTheLibraryRefusesAtTheSamePlace)
{
    const std::string cases[] = {
        "",
        "[instance 0]\n",
        "{\"format\": \"zylcli2-host\",\n \"version\": 1,\n \"instances\": [,]}",
        "{\"a\": 1,}",
        "{\"a\" 1}",
        "{\"a\": tru}",
        "{\"a\": 01}",
        "{\"a\": -}",
        "{\"a\": 1.}",
        "{\"a\": 1e}",
        "{\"a\": \"x\ty\"}",
        "{\"a\": \"\\x\"}",
        "{\"a\": \"\\u12g4\"}",
        "{\"a\": \"\\ud800\"}",
        "{\"a\": \"\\udc00\"}",
        "{\"a\": \"\xff\"}",
        "{\"a\": \"\xc3\"}",
        "{\"a\": 1} x",
        "{\"a\": \"open",
        "{\"a\": [1, 2",
        "{\"a\": 1\n,\n\"b\": }",
        // Faults behind runs of blanks are placed past the blanks.
        "{\n                \"a\": 1,\n                        x}",
        "[1,                    ]",
        "{\"a\":         \t        }",
        "[1               ",
        "                  ",
        "[00]",
        "[1.e5]",
        "[0x10]",
        "{\"a\": 123456789012345678x}",
        // A NUL byte is no blank and no value, wherever it stands.
        std::string("{\"a\": 1\0}", 9),
        std::string("[1,  \0 2]", 9),
        std::string("[\0]", 3),
        std::string("{\"a\0\": 1}", 10),
    };
    for (const std::string& text : cases) {
        SimDoc ours;
        std::string why;
        std::string where = libraryFault(text);
        ASSERT_NE(where, "parsed") << text;
        EXPECT_FALSE(simParseJsonText(text, ours, why, 32)) << text;
        EXPECT_EQ(why.substr(0, where.size()), where) << text << " -> " << why;
        EXPECT_TRUE(ours.root().isNull());
    }
}

TEST(SimJsonParse, KeyGivenTwiceInOneObjectIsRefusedWhereItIsGivenAgain)
{
    std::string wide = "{";
    for (int i = 0; i < 30; ++i)
        wide += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ", ";
    struct Case {
        std::string text;
        const char* why;  // empty: accepted
    } cases[] = {
        {R"({"dup": 1, "dup": 2})", R"(line 1, column 13: key "dup" given twice)"},
        {"{\"a\": {\"b\": 1,\n \"c\": 2,\n  \"b\": 3}}", R"(line 3, column 4: key "b" given twice)"},
        // The same key once escaped.
        {R"({"slot": 0, "sl\u006ft": 17})", R"(line 1, column 14: key "slot" given twice)"},
        // Keys that share their first sixteen bytes.
        {R"({"abcdefghijklmnopqrst1": 1, "abcdefghijklmnopqrst2": 2, "abcdefghijklmnopqrst1": 3})",
         R"(line 1, column 59: key "abcdefghijklmnopqrst1" given twice)"},
        // A large object: its first repeat is named, not a later one.
        {wide + "\"k3\": 0, \"k1\": 0}", R"(line 1, column 313: key "k3" given twice)"},
        {wide + "\"last\": 0}", ""},
        {R"([{"a": 1}, {"a": 2}, {"b": {"a": 3}, "a": 4}])", ""},
        {R"({"abcdefghijklmnopqrst1": 1, "abcdefghijklmnopqrst2": 2})", ""},
    };
    for (const Case& c : cases) {
        SimDoc ours;
        std::string why;
        EXPECT_EQ(simParseJsonText(c.text, ours, why, 32), *c.why == '\0') << c.text;
        EXPECT_EQ(why, c.why) << c.text;
    }
}

TEST(SimJsonParse, TextsAreReadAsTheLibraryReadsThemWhereverTheirSpecialBytesFall)
{
    // Plain runs of every length around a word, then a byte that ends the run.
    const std::string specials[] = {"\\n", "\\\"", "\\u00e9", "\xc3\xa9", "\x7f", "~", "\x1f", "\x80", "\t"};
    for (size_t run = 0; run <= 40; ++run) {
        for (const std::string& special : specials) {
            std::string text = "{\"k\": \"" + std::string(run, 'a') + special + std::string(9, 'b') + "\", \"" +
                               std::string(run, 'c') + "\": 1}";
            SimDoc ours;
            SimJson theirs;
            std::string why;
            std::string where = libraryFault(text);
            if (where == "parsed") {
                ASSERT_TRUE(libraryParses(text, theirs));
                EXPECT_TRUE(simParseJsonText(text, ours, why, 32)) << text << ": " << why;
                EXPECT_EQ(toLibrary(ours.root()), theirs) << text;
            } else {
                EXPECT_FALSE(simParseJsonText(text, ours, why, 32)) << text;
                EXPECT_EQ(why.substr(0, where.size()), where) << text << " -> " << why;
            }
        }
    }
}

TEST(SimJsonParse, NestingIsBounded)
{
    std::string deep(40, '[');
    deep += std::string(40, ']');
    SimDoc out;
    std::string why;
    EXPECT_FALSE(simParseJsonText(deep, out, why, 32));
    EXPECT_EQ(why, "nested deeper than 32 levels");
    std::string fits(32, '[');
    fits += std::string(32, ']');
    EXPECT_TRUE(simParseJsonText(fits, out, why, 32)) << why;
}

}  // namespace
