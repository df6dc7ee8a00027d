// Object paths: the options each form appends, in order, and the bounds of numbers,
// ranges and lists.
#include <string>

#include "grammar/TokenNumbers.h"
#include "grammar/parser_fixture.h"

namespace parsertest {
namespace {

struct PathCase {
    const char* line;
    Options options;  // path options only (the probe command adds nothing)
    int objType;
};

class ObjectPaths : public ParserTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(ObjectPaths, AppendTheirOptionsInTypedOrder)
{
    const PathCase& c = GetParam();
    Outcome out = parseLine(c.line);
    ASSERT_TRUE(out.accepted) << c.line << ": " << out.error;
    EXPECT_EQ(out.options, c.options) << c.line;
    EXPECT_EQ(out.objType, c.objType) << c.line;
    EXPECT_TRUE(out.npcli);
    EXPECT_EQ(out.tokenId, TOKEN_SHOW);
}

constexpr int C = TOKEN_OBJ_CONTROLLER, SAS = TOKEN_OBJ_SAS, P = TOKEN_OBJ_PHY, E = TOKEN_OBJ_ENCLOSURE,
              S = TOKEN_OBJ_SLOT, V = TOKEN_OBJ_VD, D = TOKEN_OBJ_DG;

const char kSasA[] = "0x52e5a1b0000272c0";
const char kSasB[] = "0X52E5A1B0000272C1";

INSTANTIATE_TEST_SUITE_P(
    Table, ObjectPaths,
    ::testing::Values(
        PathCase{"/c0 show", {{C, "0"}}, 1}, PathCase{"/c007 show", {{C, "007"}}, 1},  // a typed number stays as typed
        PathCase{"/c255 show", {{C, "255"}}, 1}, PathCase{"/c3-1 show", {{C, "1"}, {C, "2"}, {C, "3"}}, 1},
        // one range token of three parts, 3-1 and 1-1 written together: reads 3 to 11
        PathCase{"/c3-11-1 show",
                 {{C, "3"}, {C, "4"}, {C, "5"}, {C, "6"}, {C, "7"}, {C, "8"}, {C, "9"}, {C, "10"}, {C, "11"}},
                 1},
        PathCase{"/c0,4-5,2 show", {{C, "0"}, {C, "4"}, {C, "5"}, {C, "2"}}, 1},
        PathCase{"/call show", {{C, "577"}}, 1}, PathCase{"/sasall show", {{C, "577"}, {SAS, "577"}}, 1},
        PathCase{"/c0/p5 show", {{C, "0"}, {P, "5"}}, 1},
        PathCase{"/c0/p0,1,200 show", {{C, "0"}, {P, "0"}, {P, "1"}, {P, "200"}}, 1},
        PathCase{"/c0/p62-63 show", {{C, "0"}, {P, "62"}, {P, "63"}}, 1},
        PathCase{"/c0/pall show", {{C, "0"}, {P, "577"}}, 1}, PathCase{"/c0/e252 show", {{C, "0"}, {E, "252"}}, 1},
        PathCase{"/c0/e1,65535/s1 show", {{C, "0"}, {E, "1"}, {E, "65535"}, {S, "1"}}, 1},
        PathCase{"/c0/EALL/sall show", {{C, "0"}, {E, "EALL"}, {S, "577"}}, 1},
        PathCase{"/c0,1/e252/s3-5,7 show", {{C, "0"}, {C, "1"}, {E, "252"}, {S, "3"}, {S, "4"}, {S, "5"}, {S, "7"}}, 1},
        PathCase{"/c0/e252/s65535 show", {{C, "0"}, {E, "252"}, {S, "65535"}}, 1},
        PathCase{"/c0/e252/s2,65535 show", {{C, "0"}, {E, "252"}, {S, "2"}, {S, "65535"}}, 1},
        PathCase{"/c0/v0,3-2,65534 show", {{C, "0"}, {V, "0"}, {V, "2"}, {V, "3"}, {V, "65534"}}, 1},
        PathCase{"/c0/Vall show", {{C, "0"}, {V, "Vall"}}, 1},
        PathCase{"/c0/d1-2,0 show", {{C, "0"}, {D, "1"}, {D, "2"}, {D, "0"}}, 1},
        PathCase{"/c0/dall show", {{C, "0"}, {D, "dall"}}, 1}));

// The SAS rows need their addresses in the line; kept apart from the table above.
TEST_F(ParserTest, SasAddressListAddsOneEntryPerAddressAndNoController)
{
    Outcome one = parseLine(std::string("/sas") + kSasA + " show");
    ASSERT_TRUE(one.accepted) << one.error;
    EXPECT_EQ(one.options, (Options{{SAS, kSasA}}));
    EXPECT_EQ(one.objType, 0);

    Outcome two = parseLine(std::string("/sas") + kSasA + ",," + kSasB + " show");
    ASSERT_TRUE(two.accepted) << two.error;
    EXPECT_EQ(two.options, (Options{{SAS, kSasA}, {SAS, kSasB}}));
}

struct BoundCase {
    const char* line;
    const char* error;  // nullptr: accepted
};

class PathBounds : public ParserTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(PathBounds, RefuseOnlyPastTheirBound)
{
    const BoundCase& c = GetParam();
    Outcome out = parseLine(c.line);
    if (c.error == nullptr) {
        EXPECT_TRUE(out.accepted) << c.line << ": " << out.error;
    } else {
        EXPECT_FALSE(out.accepted) << c.line;
        EXPECT_EQ(out.error, c.error) << c.line;  // trailing blank or not matters
    }
}

const char* const kBlank = "Invalid object range or count ";
const char* const kNoBlank = "Invalid object range or count";
const char* const kSas = "Invalid sasaddress";

INSTANTIATE_TEST_SUITE_P(
    Table, PathBounds,
    ::testing::Values(
        // controllers: 0..255; a single number of 512 or more fails at once, 256..511
        // when the /c part is complete, a range element above 511 without the blank
        BoundCase{"/c255 show", nullptr}, BoundCase{"/c256 show", kBlank}, BoundCase{"/c300 show", kBlank},
        BoundCase{"/c511 show", kBlank}, BoundCase{"/c512 show", kBlank}, BoundCase{"/c600 show", kBlank},
        BoundCase{"/c0,256 show", kBlank}, BoundCase{"/c250-255 show", nullptr}, BoundCase{"/c250-256 show", kBlank},
        BoundCase{"/c250-600 show", kNoBlank}, BoundCase{"/c0-99999999999999999999 show", kNoBlank},
        // phys: the first number and range elements up to 63; later numbers up to 65535,
        // past which 16 bits would read another phy
        BoundCase{"/c0/p63 show", nullptr}, BoundCase{"/c0/p64 show", kBlank}, BoundCase{"/c0/p60-64 show", kNoBlank},
        BoundCase{"/c0/p0,60-64 show", kNoBlank}, BoundCase{"/c0/p0,9999 show", nullptr},
        BoundCase{"/c0/p0,65535 show", nullptr}, BoundCase{"/c0/p1,65536 show", kBlank},
        BoundCase{"/c0/p0,65543 show", kBlank}, BoundCase{"/c0/p0,2147483646 show", kBlank},
        // enclosures: first item up to 65534, whole list up to 65535
        BoundCase{"/c0/e65534 show", nullptr}, BoundCase{"/c0/e65535/s1 show", kBlank},
        BoundCase{"/c0/e1,65535/s1 show", nullptr}, BoundCase{"/c0/e1,65536 show", kBlank},
        BoundCase{"/c0/e65533-65535 show", kNoBlank},
        // slots: every number up to 65535, range elements below 65535
        BoundCase{"/c0/e252/s65536 show", kBlank}, BoundCase{"/c0/e252/s65530-65534 show", nullptr},
        BoundCase{"/c0/e252/s9,65535 show", nullptr}, BoundCase{"/c0/e252/s9,65545 show", kBlank},
        BoundCase{"/c0/e252/s1-2,65536 show", kBlank}, BoundCase{"/c0/e252/s9,2147483646 show", kBlank},
        BoundCase{"/c0/e252/s65530-65535 show", kNoBlank},
        // VDs and DGs: numbers and range elements up to 65534, with the blank
        BoundCase{"/c0/v65534 show", nullptr}, BoundCase{"/c0/v65535 show", kBlank},
        BoundCase{"/c0/v65530-65535 show", kBlank}, BoundCase{"/c0/v0,65535 show", kBlank},
        BoundCase{"/c0/d65535 show", kBlank}, BoundCase{"/c0/d65533-65535 show", kBlank},
        // SAS addresses: 0x or 0X and exactly 16 hexadecimal digits
        BoundCase{"/sas0x52e5a1b0000272c show", kSas},    // 15 digits
        BoundCase{"/sas0x52e5a1b0000272c00 show", kSas},  // 17 digits
        BoundCase{"/sas0y52e5a1b0000272c0 show", kSas},   // not 0x
        BoundCase{"/sas0x52e5a1b0000272g0 show", kSas},   // not hexadecimal
        BoundCase{"/sas0x52e5a1b0000272c0,1 show", kSas}));

TEST_F(ParserTest, FailedRangeKeepsTheEntriesAddedBeforeTheCheck)
{
    Outcome out = parseLine("/c250-600 show");
    ASSERT_FALSE(out.accepted);
    ASSERT_EQ(out.options.size(), 263u);  // 250 up to 512, which failed
    EXPECT_EQ(out.options.front(), (std::pair<int, std::string>{C, "250"}));
    EXPECT_EQ(out.options.back(), (std::pair<int, std::string>{C, "512"}));
}

// 256 phys may be listed; a further number is refused before it is added.
TEST_F(ParserTest, PhyListHoldsAtMost256Entries)
{
    std::string list = "0-63";
    for (int i = 0; i < 3; ++i)
        list += ",0-63";  // 256 entries
    Outcome full = parseLine("/c0/p" + list + " show");
    EXPECT_TRUE(full.accepted) << full.error;
    Outcome past = parseLine("/c0/p" + list + ",1 show");
    EXPECT_FALSE(past.accepted);
    EXPECT_EQ(past.error, kBlank);
    EXPECT_EQ(past.options.size(), 1u + 256u);
}

// Slots count across the whole list: more than 65535 fail, without the blank.
TEST_F(ParserTest, SlotListHoldsAtMost65535Entries)
{
    Outcome full = parseLine("/c0/e0/s0-65533,0 show");  // 65535 entries
    EXPECT_TRUE(full.accepted) << full.error;
    Outcome past = parseLine("/c0/e0/s0-65533,0,1-2 show");
    EXPECT_FALSE(past.accepted);
    EXPECT_EQ(past.error, kNoBlank);
}

// A typed 252 addresses controller 252 only; the "all" value is never produced by a
// number, so the front end can tell the two apart.
TEST_F(ParserTest, TypedControllerNumberIsNeverAllControllers)
{
    struct Row {
        const char* line;
        bool all;
    } rows[] = {{"/c252/vall show", false}, {"/c0,252 show", false}, {"/c250-254 show", false},
                {"/call show", true},       {"/sasall show", true},  {"/sas0x52e5a1b0000272c0 show", false}};
    for (const Row& r : rows) {
        std::string line = normalise(r.line);
        std::vector<char> buffer(line.begin(), line.end());
        buffer.push_back('\0');
        CmdObject cmd;
        char* error = nullptr;
        TokenList* tokens = tokenizeWith(&probeparse, buffer.data(), &cmd, &error);
        ASSERT_NE(tokens, nullptr) << r.line << ": " << (error ? error : "");
        EXPECT_EQ(parsedAllControllers(&cmd), r.all) << r.line;
        destroyTokenList(tokens);
        releaseRunOptions();
    }
    EXPECT_EQ(parseLine("/c252 show").options, (Options{{C, "252"}}));
    for (unsigned n : {252u, 254u, 255u})
        EXPECT_TRUE(isReservedDisplayId(n)) << n;
    for (unsigned n : {0u, 251u, 253u})
        EXPECT_FALSE(isReservedDisplayId(n)) << n;
}

}  // namespace
}  // namespace parsertest
