// Parsed command objects: option conversions at their limits, option lookups, and the
// per-controller copies of a parsed command.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"

namespace {

struct ConversionCase {
    const char* text;
    U32 u32;
    int s32;
    U16 u16;
    U8 u8;
    U64 u64;
};

class KeyValueConversionTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(KeyValueConversionTest, ConvertsLeadingDecimalNumber)
{
    const ConversionCase& c = GetParam();
    KeyValue kv(TOKEN_OBJ_CONTROLLER, c.text);
    EXPECT_EQ(kv.getIntValue(), c.u32);
    EXPECT_EQ(static_cast<U32>(kv), c.u32);
    EXPECT_EQ(static_cast<int>(kv), c.s32);
    EXPECT_EQ(static_cast<U16>(kv), c.u16);
    EXPECT_EQ(static_cast<U8>(kv), c.u8);
    EXPECT_EQ(static_cast<U64>(kv), c.u64);
    // Converting never changes the text.
    EXPECT_EQ(kv.getValue(), c.text);
}

constexpr U64 kU64Max = ~0ull;

INSTANTIATE_TEST_SUITE_P(
    Limits, KeyValueConversionTest,
    ::testing::Values(
        // Keyword codes: all, and its 8-bit cut.
        ConversionCase{"577", 577, 577, 577, 65, 577}, ConversionCase{"516", 516, 516, 516, 4, 516},
        // No number at the start.
        ConversionCase{"", 0, 0, 0, 0, 0}, ConversionCase{"abc", 0, 0, 0, 0, 0}, ConversionCase{"0x10", 0, 0, 0, 0, 0},
        ConversionCase{"-", 0, 0, 0, 0, 0}, ConversionCase{"- 5", 0, 0, 0, 0, 0}, ConversionCase{"x12", 0, 0, 0, 0, 0},
        // Leading number, white space and sign.
        ConversionCase{"12abc", 12, 12, 12, 12, 12}, ConversionCase{" \t\n42", 42, 42, 42, 42, 42},
        ConversionCase{"+7", 7, 7, 7, 7, 7}, ConversionCase{"1.5", 1, 1, 1, 1, 1},
        // Negative numbers are their two's complement in the unsigned views.
        ConversionCase{"-1", 4294967295u, -1, 65535, 255, kU64Max},
        ConversionCase{"-2147483648", 2147483648u, INT_MIN, 0, 0, kU64Max - 2147483647u},
        // Past the 32-bit range: held at the limit, never wrapped.
        ConversionCase{"-2147483649", 2147483648u, INT_MIN, 0, 0, kU64Max - 2147483648u},
        ConversionCase{"-99999999999999999999999", 2147483648u, INT_MIN, 0, 0, 1ull << 63},
        ConversionCase{"2147483647", 2147483647u, INT_MAX, 65535, 255, 2147483647u},
        ConversionCase{"2147483648", 2147483648u, INT_MAX, 0, 0, 2147483648u},
        ConversionCase{"4294967295", 4294967295u, INT_MAX, 65535, 255, 4294967295u},
        ConversionCase{"4294967296", 4294967295u, INT_MAX, 65535, 255, 4294967296u},
        ConversionCase{"4294967297", 4294967295u, INT_MAX, 65535, 255, 4294967297u},
        ConversionCase{"18446744073709551615", 4294967295u, INT_MAX, 65535, 255, kU64Max},
        ConversionCase{"18446744073709551616", 4294967295u, INT_MAX, 65535, 255, kU64Max},
        ConversionCase{"99999999999999999999999999999999", 4294967295u, INT_MAX, 65535, 255, kU64Max},
        // Block counts of sizes use the 64-bit view.
        ConversionCase{"4294967296000", 4294967295u, INT_MAX, 65535, 255, 4294967296000ull}));

TEST(KeyValue, TextViewsAndCopies)
{
    KeyValue kv(TOKEN_NAME, "my vd");
    char* text = kv;
    EXPECT_STREQ(text, "my vd");
    EXPECT_EQ(static_cast<char*>(kv), text);  // the stored text itself, not a copy
    EXPECT_EQ(static_cast<std::string>(kv), "my vd");
    KeyValue copy(kv);
    EXPECT_EQ(copy.getKey(), TOKEN_NAME);
    EXPECT_EQ(copy.getValue(), "my vd");
    KeyValue other(TOKEN_SHOW, "");
    other = kv;
    EXPECT_EQ(other.getKey(), TOKEN_NAME);
    EXPECT_EQ(other.getValue(), "my vd");
    EXPECT_NE(static_cast<char*>(other), text);
}

class KeyValueAdapterTest : public ::testing::Test {
 protected:
    KeyValue a{TOKEN_OBJ_CONTROLLER, "0"};
    KeyValue b1{TOKEN_OBJ_SLOT, "1"};
    KeyValue b2{TOKEN_OBJ_SLOT, "2"};
    KeyValue top{0xFFFF, "top"};
    KeyValuePairList list;
    void SetUp() override
    {
        list.add(&a);
        list.add(&b1);
        list.add(&top);
        list.add(&b2);
    }
};

TEST_F(KeyValueAdapterTest, CountsAndFindsByKeyInListOrder)
{
    KeyValueAdapter kva(list);
    EXPECT_EQ(kva.count(), 4);
    EXPECT_EQ(kva(), 4);
    EXPECT_EQ(kva.count(TOKEN_OBJ_SLOT), 2);
    EXPECT_EQ(kva(TOKEN_OBJ_SLOT), 2);
    EXPECT_EQ(kva.count(TOKEN_OBJ_VD), 0);
    EXPECT_EQ(kva.get(TOKEN_OBJ_VD, 0), nullptr);
    EXPECT_EQ(kva.get(TOKEN_OBJ_SLOT, 0), &b1);
    EXPECT_EQ(kva(TOKEN_OBJ_SLOT, 1), &b2);
    EXPECT_EQ(kva.get(TOKEN_OBJ_SLOT, 2), nullptr);
    EXPECT_EQ(kva.get(TOKEN_OBJ_SLOT, -1), nullptr);
    // Keys are 16-bit: -1 is no key, 65535 is, and numbers above 16 bits match nothing.
    EXPECT_EQ(kva.count(-1), 0);
    EXPECT_EQ(kva.get(-1, 0), nullptr);
    EXPECT_EQ(kva.count(0xFFFF), 1);
    EXPECT_EQ(kva.count(0x10000 + TOKEN_OBJ_CONTROLLER), 0);
}

TEST_F(KeyValueAdapterTest, IndexesTheWholeListWithoutGrowingIt)
{
    KeyValueAdapter kva(list);
    EXPECT_EQ(kva.get(0), &a);
    EXPECT_EQ(kva[2], &top);
    EXPECT_EQ(kva[3], &b2);
    // Past the end: none, and the list keeps its four options (its own indexing would
    // append empty entries that later lookups would trip over).
    EXPECT_EQ(kva[4], nullptr);
    EXPECT_EQ(kva.get(100), nullptr);
    EXPECT_EQ(kva.get(-1), nullptr);
    EXPECT_EQ(list.getCount(), 4u);
    EXPECT_EQ(kva.count(TOKEN_OBJ_SLOT), 2);
}

TEST(KeyValueAdapter, EmptyList)
{
    KeyValuePairList list;
    KeyValueAdapter kva(list);
    EXPECT_EQ(kva.count(), 0);
    EXPECT_EQ(kva.count(TOKEN_SHOW), 0);
    EXPECT_EQ(kva.get(TOKEN_SHOW, 0), nullptr);
    EXPECT_EQ(kva[0], nullptr);
    EXPECT_EQ(list.getCount(), 0u);
}

TEST(RunOptions, LiveUntilReleased)
{
    KeyValue* kv = newRunOption(TOKEN_OBJ_VD, "3");
    ASSERT_NE(kv, nullptr);
    EXPECT_EQ(kv->getKey(), TOKEN_OBJ_VD);
    EXPECT_EQ(kv->getValue(), "3");
    releaseRunOptions();
}

class CmdObjectTest : public ::testing::Test {
 protected:
    KeyValue a{TOKEN_OBJ_CONTROLLER, "3"};
    KeyValue b1{TOKEN_OBJ_SLOT, "1"};
    KeyValue b2{TOKEN_OBJ_SLOT, "2"};
    CmdObject parsed;
    void SetUp() override
    {
        parsed.setTokenId(TOKEN_SHOW);
        parsed.setCmdProcessorID(TOKEN_CPID_SHOW_DRIVE_INFO);
        parsed.setObjType(1);
        parsed.setPrinterType(json::WriterFactory::JSONWriter);
        parsed.setprinterpagesize(20);
        parsed.setNPCLI(1);
        parsed.getAttributeList()->add(&a);
        parsed.getAttributeList()->add(&b1);
        parsed.getAttributeList()->add(&b2);
    }
    void expectSameCommand(CmdObject& copy)
    {
        EXPECT_EQ(copy.getTokenId(), TOKEN_SHOW);
        EXPECT_EQ(copy.getCmdProcessorID(), TOKEN_CPID_SHOW_DRIVE_INFO);
        EXPECT_EQ(copy.getObjType(), 1);
        EXPECT_EQ(copy.getPrinterType(), json::WriterFactory::JSONWriter);
        EXPECT_TRUE(copy.isNPCLI());
        EXPECT_EQ(copy.getprinterpagesize(), 0u);
        ASSERT_NE(copy.getAttributeList(), parsed.getAttributeList());
        KeyValueAdapter kva(*copy.getAttributeList());
        ASSERT_EQ(kva.count(), 3);
        EXPECT_EQ(kva[0], &a);
        EXPECT_EQ(kva[1], &b1);
        EXPECT_EQ(kva[2], &b2);
    }
};

TEST_F(CmdObjectTest, DefaultObject)
{
    CmdObject fresh;
    EXPECT_EQ(fresh.getTokenId(), 0xFFFF);
    EXPECT_EQ(fresh.getDisplayControllerId(), 255);
    EXPECT_EQ(fresh.getCmdProcessorID(), 0);
    EXPECT_EQ(fresh.getObjType(), 0);
    EXPECT_EQ(fresh.getObjId(), 0);
    EXPECT_FALSE(fresh.isInteractiveMode());
    EXPECT_FALSE(fresh.isNPCLI());
    EXPECT_EQ(fresh.getPrinterType(), json::WriterFactory::LegacyWriter);
    EXPECT_EQ(fresh.getprinterpagesize(), 0u);
    EXPECT_STREQ(fresh.getSasAddr(), "");
    ASSERT_NE(fresh.getAttributeList(), nullptr);
    EXPECT_EQ(fresh.getAttributeList()->getCount(), 0u);
}

TEST_F(CmdObjectTest, CopyForControllerSharesOptionsAndDropsPageSize)
{
    CmdObject copy(&parsed, 3);
    EXPECT_EQ(copy.getDisplayControllerId(), 3);
    EXPECT_STREQ(copy.getSasAddr(), "");
    expectSameCommand(copy);
    // The copies' lists are their own: adding to one leaves the other alone.
    KeyValue extra{TOKEN_ALL, ""};
    copy.getAttributeList()->add(&extra);
    EXPECT_EQ(parsed.getAttributeList()->getCount(), 3u);
}

TEST_F(CmdObjectTest, CopyForSasAddressInUpperCase)
{
    CmdObject copy(&parsed, "0x52e5a1b0000000ab");
    EXPECT_EQ(copy.getDisplayControllerId(), 254);
    EXPECT_STREQ(copy.getSasAddr(), "0X52E5A1B0000000AB");
    expectSameCommand(copy);
}

TEST_F(CmdObjectTest, SasAddressTextIsBounded)
{
    std::string longText(200, 'a');
    CmdObject copy(&parsed, longText.c_str());
    EXPECT_EQ(std::strlen(copy.getSasAddr()), 49u);
    EXPECT_EQ(std::string(copy.getSasAddr()), std::string(49, 'A'));
}

TEST_F(CmdObjectTest, CopyFor252LooksLikeAllControllers)
{
    CmdObject typed(&parsed, 252);
    CmdObject all(&parsed, ParsedObject::DISPLAY_ALL_CONTROLLERS);
    EXPECT_EQ(typed.getDisplayControllerId(), all.getDisplayControllerId());
}

TEST_F(CmdObjectTest, CloneIsAFreshDefault)
{
    ParsedObject* made = parsed.clone();
    auto* cmd = dynamic_cast<CmdObject*>(made);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->getTokenId(), 0xFFFF);
    EXPECT_EQ(cmd->getDisplayControllerId(), 255);
    EXPECT_EQ(cmd->getAttributeList()->getCount(), 0u);
    EXPECT_FALSE(cmd->isNPCLI());
    delete made;
}

TEST_F(CmdObjectTest, SettersStoreTheirValues)
{
    CmdObject c;
    c.setNPCLI(7);
    EXPECT_TRUE(c.isNPCLI());
    c.setNPCLI(0);
    EXPECT_FALSE(c.isNPCLI());
    c.setDisplayControllerId(9);
    EXPECT_EQ(c.getDisplayControllerId(), 9);
    c.setprinterpagesize(30);
    EXPECT_EQ(c.getprinterpagesize(), 30u);
}

}  // namespace
