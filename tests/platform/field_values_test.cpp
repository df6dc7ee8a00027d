// Field values held with their fields: whatever order they are given in, they are
// kept and encoded in name order (a word first, then the flags it holds), a field
// given again keeps one value, and values made for one table land by name in another.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/model/CtrlModel.h"

namespace {

// A byte of flags with one of its bits named too, and a count beside it.
const QK8_FIELD kFields[] = {
    {"flags", 0, 0, 8},
    {"flags.low", 0, 0, 1},
    {"count", 1, 0, 8},
};
const QK8_FIELD_TABLE kTable{kFields, 3, 2};
// The same names at other places.
const QK8_FIELD kMovedFields[] = {
    {"count", 0, 0, 8},
    {"flags", 1, 0, 8},
    {"flags.low", 1, 0, 1},
};
const QK8_FIELD_TABLE kMovedTable{kMovedFields, 3, 2};

const QK8_FIELD& field(const char* name)
{
    return *qk8FindField(kTable, name);
}

struct Given {
    const char* name;
    U32 value;
};

SimFieldValues valuesOf(const std::vector<Given>& given)
{
    SimFieldValues v;
    for (const Given& g : given)
        v.set(field(g.name), g.value);
    return v;
}

std::vector<std::string> namesOf(const SimFieldValues& v)
{
    std::vector<std::string> names;
    for (const SimFieldValues::Value& x : v)
        names.emplace_back(x.name());
    return names;
}

struct OrderCase {
    const char* what;
    std::vector<Given> given;
    std::array<U8, 2> encoded;
};

class FieldValuesOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(FieldValuesOrder, KeptAndEncodedInNameOrder)
{
    const OrderCase& c = GetParam();
    SimFieldValues v = valuesOf(c.given);
    EXPECT_EQ(namesOf(v), (std::vector<std::string>{"count", "flags", "flags.low"})) << c.what;
    std::array<U8, 2> record{};
    simEncodeFields(record.data(), kTable, v);
    EXPECT_EQ(record, c.encoded) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FieldValuesOrder,
    ::testing::Values(
        OrderCase{"in name order", {{"count", 3}, {"flags", 0xF0}, {"flags.low", 1}}, {0xF1, 3}},
        OrderCase{"flag before its word", {{"flags.low", 1}, {"flags", 0xF0}, {"count", 3}}, {0xF1, 3}},
        OrderCase{"a zero flag after its word", {{"flags.low", 0}, {"count", 3}, {"flags", 0xF1}}, {0xF0, 3}},
        OrderCase{
            "given again", {{"flags", 1}, {"flags.low", 1}, {"count", 9}, {"flags", 0xF0}, {"count", 3}}, {0xF1, 3}}));

TEST(FieldValues, AbsentFieldsReadAsZero)
{
    SimFieldValues v = valuesOf({{"flags.low", 1}, {"count", 7}});
    EXPECT_EQ(v.get("count"), 7u);
    EXPECT_EQ(v.get("flags.low"), 1u);
    EXPECT_EQ(v.get("flags"), 0u);
    EXPECT_EQ(v.get("flag"), 0u);
    EXPECT_EQ(v.get("noSuchField"), 0u);
    EXPECT_EQ(v.size(), 2u);
    EXPECT_EQ(v, valuesOf({{"count", 7}, {"flags.low", 1}}));
    EXPECT_FALSE(v == valuesOf({{"count", 7}, {"flags.low", 0}}));
}

TEST(FieldValues, DefaultsTakeTheirPlaceInNameOrder)
{
    // A default word before a given flag, and a given word before a default flag.
    SimFieldDefault word[] = {{"flags", 0xF0}, {"count", 5}};
    std::array<U8, 2> record{};
    simEncodeFields(record.data(), kTable, valuesOf({{"flags.low", 1}, {"count", 3}}), word);
    EXPECT_EQ(record, (std::array<U8, 2>{0xF1, 3}));

    SimFieldDefault flag[] = {{"flags.low", 1}};
    record = {};
    simEncodeFields(record.data(), kTable, valuesOf({{"flags", 0xF0}}), flag);
    EXPECT_EQ(record, (std::array<U8, 2>{0xF1, 0}));
}

TEST(FieldValues, ValuesOfOneTableLandByNameInAnother)
{
    std::array<U8, 2> record{};
    simEncodeFields(record.data(), kMovedTable, valuesOf({{"count", 3}, {"flags", 0xF0}, {"flags.low", 1}}));
    EXPECT_EQ(record, (std::array<U8, 2>{3, 0xF1}));
}

TEST(FieldValues, DecodedRecordReadsBackAsItsLeafFields)
{
    const std::array<U8, 2> record{0x01, 4};
    SimFieldValues v = simDecodeFields(record.data(), kTable);
    // The byte of flags holds a named flag: only the flag and the count are read.
    EXPECT_EQ(namesOf(v), (std::vector<std::string>{"count", "flags.low"}));
    std::array<U8, 2> again{};
    simEncodeFields(again.data(), kTable, v);
    EXPECT_EQ(again, record);
}

}  // namespace
