// The description reader over our own document: values found as the general
// library's document gave them, and every fault named by the path the value had.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/sim/model/JsonIo.h"

namespace {

// Parses small descriptions and reads them through SimJsonIn, checking both the values found and
// the exact message each refused read leaves. A Read owns the parsed document and the message
// string, and the readers it hands out by in() report into that string, so it has to outlive them.
// The path given to in() becomes the front of every place named in a message. A text that fails to
// parse is recorded as a test failure, but the test goes on.
struct Read {
    SimDoc doc;
    std::string why;
    explicit Read(const std::string& text) { EXPECT_TRUE(simParseJson(text, doc, why)) << why; }
    SimJsonIn in(std::string path = "") { return SimJsonIn(doc.root(), std::move(path), why); }
};

TEST(SimJsonReader, FaultsNameThePathOfTheValue)
{
    // Each read must return false and leave exactly the message; rootPath is what the reader
    // believes its own place to be, so "file" turns a.b into file.a.b.
    struct Case {
        const char* what;
        const char* text;
        std::string rootPath;
        std::function<bool(const SimJsonIn&)> read;
        const char* message;
    };
    // Targets for the lambdas that capture by reference. They stand outside the table because the
    // lambdas are only called in the loop below it.
    std::vector<int> entries;
    U64 any;
    const Case cases[] = {
        {"the top itself", "[]", "", [](const SimJsonIn& in) { return in.object({}); }, "(top): not an object"},
        {"a key of the top", R"({"a": "x"})", "",
         [](const SimJsonIn& in) {
             U32 n;
             return in.num("a", n);
         },
         "a: not a number from 0 to 4294967295"},
        {"below a root path", R"({"a": {"b": true}})", "file",
         [](const SimJsonIn& in) {
             std::string t;
             return in.at("a").text("b", t, 4);
         },
         "file.a.b: not a text"},
        {"an element and a key in it", R"({"list": [{}, {}, {"x": -1}]})", "",
         [&](const SimJsonIn& in) {
             // The first two elements have no "x" and must pass, as an absent key is no fault to
             // num. Only the third, with -1 for a U8, fails, which gives the index 2 in the
             // message.
             return in.list("list", 8, entries, [](const SimJsonIn& e, int&, size_t) {
                 U8 x;
                 return e.num("x", x);
             });
         },
         "list[2].x: not a number from 0 to 255"},
        {"nested arrays", R"([[1, [2, "z"]]])", "",
         [](const SimJsonIn& in) {
             U64 v;
             // A bare 0 is also a null pointer constant and could be taken for a key, so the first
             // index is spelled as a size_t. The path then reads [0][1][1], where the text "z"
             // stands.
             return in.at(size_t{0}).at(1).at(1).self(v, 9);
         },
         "[0][1][1]: not a number from 0 to 9"},
        {"an absent key", R"({"a": {}})", "", [](const SimJsonIn& in) { return in.at("a").at("b").isArray(3); },
         "a.b: not an array"},
        {"absent keys below absent keys", R"({"a": {}})", "",
         [](const SimJsonIn& in) { return in.at("a").at("b").at("c").at("d").fail("gone"); }, "a.b.c.d: gone"},
        {"an absent key of the top", "{}", "", [](const SimJsonIn& in) { return in.failAt("k", "needed"); },
         "k: needed"},
        {"a member met in key order", R"({"m": {"b": 1, "a": "x"}})", "",
         [&](const SimJsonIn& in) {
             return in.at("m").members([&](std::string_view, const SimJsonIn& v) { return v.self(any, 5); });
         },
         "m.a: not a number from 0 to 5"},
        {"the first unknown key in key order", R"({"zeta": 1, "beta": 2, "known": 3, "alpha": 4})", "",
         [](const SimJsonIn& in) { return in.object({"known"}); }, "(top): unknown key \"alpha\""},
        {"an escaped key", R"({"k\u0065y": {"x": null}})", "",
         [](const SimJsonIn& in) { return in.at("key").at("x").object({}); }, "key.x: not an object"},
    };
    for (const Case& c : cases) {
        // A new Read for each case starts with an empty message, so nothing is carried over from
        // the case before.
        Read r(c.text);
        EXPECT_FALSE(c.read(r.in(c.rootPath))) << c.what;
        EXPECT_EQ(r.why, c.message) << c.what;
    }
}

TEST(SimJsonReader, ValuesAsTheDescriptionGivesThem)
{
    Read r(R"({"b": 3, "a": 1, "t": "tab\tand \u00e9", "hex": "0x1F", "neg": -3, "big": 18446744073709551615,
               "f": 1.5, "yes": true, "none": null, "list": [5, "6", 7]})");
    SimJsonIn in = r.in();
    U8 b = 0;
    EXPECT_TRUE(in.num("b", b));
    EXPECT_EQ(b, 3);
    std::vector<std::string> keys;
    // The callback returns true to go on to the next member. The description gives "b" before "a",
    // yet the keys must arrive sorted.
    EXPECT_TRUE(in.members([&](std::string_view k, const SimJsonIn&) {
        keys.emplace_back(k);
        return true;
    }));
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "big", "f", "hex", "list", "neg", "none", "t", "yes"}));
    std::string t;
    EXPECT_TRUE(in.text("t", t, 20));
    EXPECT_EQ(t, "tab\tand \xc3\xa9");
    U32 hex = 0;
    // A number may also be given as a text, decimal or with 0x, as here and in the "6" of the
    // list.
    EXPECT_TRUE(in.num("hex", hex));
    EXPECT_EQ(hex, 0x1Fu);
    U64 big = 0;
    EXPECT_TRUE(in.num("big", big));
    EXPECT_EQ(big, ~0ull);
    U32 n = 0;
    // Neither a negative number nor a fraction may be rounded or wrapped into an unsigned target.
    EXPECT_FALSE(in.num("neg", n));
    EXPECT_FALSE(in.num("f", n));
    S16 s = 0;
    EXPECT_TRUE(in.signedNum("neg", s, -5, 5));
    EXPECT_EQ(s, -3);
    bool yes = false;
    EXPECT_TRUE(in.flag("yes", yes));
    EXPECT_TRUE(yes);
    // A member whose value is null still counts as present.
    EXPECT_TRUE(in.has("none"));
    EXPECT_FALSE(in.has("absent"));
    std::vector<U16> list;
    EXPECT_TRUE(in.at("list").numbers(list, 10));
    EXPECT_EQ(list, (std::vector<U16>{5, 6, 7}));
    U64 v = 0;
    EXPECT_FALSE(in.at("t").isNumber(v, 10));
    EXPECT_TRUE(SimJsonIn::numberOfText("0x10", v));
    EXPECT_EQ(v, 16u);
    // A prefix without digits is no number, and the next text is 2^64, one more than a U64 holds.
    EXPECT_FALSE(SimJsonIn::numberOfText("0x", v));
    EXPECT_FALSE(SimJsonIn::numberOfText("18446744073709551616", v));
}

TEST(SimJsonReader, KeysOfEveryLengthAreFoundAndToldApartByEveryByte)
{
    // Keys are compared by their first eight bytes and, up to sixteen, by their last
    // eight: a key differing from a given one in any single byte must not be found.
    std::string text = "{";
    std::vector<std::string> keys;
    // The first letter depends on the length alone, 'b' for one byte up to 'y' for twenty-four, so
    // no key is the beginning of another. Lengths 1 to 24 reach both sides of the eight and
    // sixteen byte limits.
    for (size_t n = 1; n <= 24; ++n) {
        std::string key;
        for (size_t i = 0; i < n; ++i)
            key += static_cast<char>('a' + (i * 7 + n) % 26);
        keys.push_back(key);
        text += (n > 1 ? ", \"" : "\"") + key + "\": " + std::to_string(n);
    }
    text += ", \"esc\\u0061ped\": 99}";
    Read r(text);
    SimJsonIn in = r.in();
    for (size_t n = 1; n <= keys.size(); ++n) {
        const std::string& key = keys[n - 1];
        U32 v = 0;
        EXPECT_TRUE(in.has(key)) << key;
        EXPECT_TRUE(in.num(key, v));
        EXPECT_EQ(v, n) << key;
        for (size_t i = 0; i < n; ++i) {
            std::string other = key;
            // The keys are all lower case, so an upper case letter differs from the byte it
            // replaces and cannot produce another key of the object.
            other[i] = 'Z';
            EXPECT_FALSE(in.has(other)) << other;
        }
        EXPECT_FALSE(in.has(key + "a")) << key;
        // A NUL for the last byte keeps the length: "cj" becomes "c" and a NUL, which must not be
        // taken for the key or for a shorter one.
        EXPECT_FALSE(in.has(key.substr(0, n - 1) + std::string(1, '\0'))) << key;
    }
    EXPECT_FALSE(in.has(""));
    EXPECT_TRUE(in.has("escaped"));
    // The list in the reverse order of the members: every search goes round the list.
    std::vector<std::string_view> k(keys.rbegin(), keys.rend());
    EXPECT_TRUE(in.object({k[0],  k[1],  k[2],  k[3],  k[4],  k[5],  k[6],  k[7],  k[8],  k[9],  k[10], k[11],    k[12],
                           k[13], k[14], k[15], k[16], k[17], k[18], k[19], k[20], k[21], k[22], k[23], "escaped"}))
        << r.why;
    // Leaves out k[23], which is keys[0], the one-letter key "b". It is then the only unknown
    // member, so the message must name it.
    EXPECT_FALSE(in.object({k[0],  k[1],  k[2],  k[3],  k[4],  k[5],  k[6],  k[7],  k[8],  k[9],  k[10], k[11],
                            k[12], k[13], k[14], k[15], k[16], k[17], k[18], k[19], k[20], k[21], k[22], "escaped"}));
    EXPECT_EQ(r.why, "(top): unknown key \"" + keys[0] + "\"");
}

TEST(SimJsonReader, NumbersInTextsUpToTheLargestOfSixtyFourBits)
{
    struct Case {
        const char* text;
        bool read;
        U64 value;
    };
    // The decimal rows sit on both sides of 2^64 - 1. The rows with leading zeros show that the
    // value decides and not just the digit count: twenty decimal digits can be read or refused,
    // while 0x10000000000000000 needs a 65th bit.
    const Case cases[] = {
        {"0", true, 0},
        {"18446744073709551615", true, ~0ull},
        {"18446744073709551616", false, 0},
        {"99999999999999999999", false, 0},
        {"00000000000000000001", true, 1},
        {"0xFFFFFFFFFFFFFFFF", true, ~0ull},
        {"0xffffffffffffffff", true, ~0ull},
        {"0x0000000000000001", true, 1},
        {"0x10000000000000000", false, 0},
        {"0x1g", false, 0},
        {"12a", false, 0},
        {"", false, 0},
    };
    for (const Case& c : cases) {
        U64 v = 0;
        EXPECT_EQ(SimJsonIn::numberOfText(c.text, v), c.read) << c.text;
        // What a refused text leaves in v is not part of the check.
        if (c.read) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

TEST(SimJsonReader, MessagesCanGoElsewhere)
{
    Read r(R"({"a": {"b": "x"}})");
    std::string aside;
    SimJsonIn a = r.in().at("a");
    U8 n;
    // The reader made by reportingTo keeps the path "a" but writes to the other string, so the
    // message of the original Read must stay empty.
    EXPECT_FALSE(a.reportingTo(aside).num("b", n));
    EXPECT_EQ(aside, "a.b: not a number from 0 to 255");
    EXPECT_TRUE(r.why.empty());
}

}  // namespace
