// The simulated host NVMe driver (adapter listing, identify, refused commands) and
// the description rules that keep array and bitmap records honest about sizes.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/HostJson.h"
#include "platform/HvkMgmt.h"
#include "platform/HvkRegistry.h"
#include "platform/sim/SimHost.h"

namespace {

class HostNvmeTest : public ::testing::Test {
 protected:
    void SetUp() override { SimHost::instance().reset(); }
    void TearDown() override { SimHost::instance().reset(); }
    HvkMgmtHandle openNvme(const char* name, U32 callbacks, HvkMgmtCallbackInfo* rows)
    {
        HvkMgmtSignature sig{};
        sig.version = 0x01000000;
        hvk_NameFormat(sig.name, "%s", name);
        hvk_NameInitialize(sig.vendor, "Hyvex");
        sig.numCallbacks = callbacks;
        sig.callbacks = rows;
        HvkMgmtHandle h = 0;
        EXPECT_EQ(hvk_MgmtUserInit(&sig, 0, &h), 0) << name;
        return h;
    }
    // One admin command of the NVMe driver's callback 17; the driver's status.
    static U32 admin(HvkMgmtHandle a, U8 opcode, U8* data, U32 length, U16 tag = 0)
    {
        U8 block[120] = {};
        memcpy(block + 48, &tag, 2);
        U64 address = reinterpret_cast<uintptr_t>(data);
        block[0] = opcode;
        block[40] = 1;
        memcpy(block + 88, &length, 4);
        memcpy(block + 104, &address, 8);
        U32 kind = 1;
        EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(a, 0, 17, 2, &kind, block), 0);
        U32 st;
        memcpy(&st, block + 84, 4);
        return st;
    }
};

TEST_F(HostNvmeTest, ListingNamesEveryAdapterInDescriptionOrder)
{
    std::string error;
    ASSERT_TRUE(SimHost::instance().loadText(
        simHost(simInstance(0) + "," + simInstance(4, R"("hostNvme": {"name": "hvhba4", "signature": "s4"})") + "," +
                simInstance(2, R"("hostNvme": {"name": "hvhba2", "signature": "s2", "status": 5})")),
        "", &error))
        << error;
    HvkMgmtCallbackInfo listing[1] = {{HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 2, {4, 5120}, {1, 1}, 16}};
    HvkMgmtHandle h = openNvme("nvmeMgmt", 1, listing);
    U32 count = 0;
    std::vector<U8> list(5120, 0xEE);
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, 16, 2, &count, list.data()), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_STREQ(reinterpret_cast<char*>(&list[0]), "hvhba4");
    EXPECT_STREQ(reinterpret_cast<char*>(&list[32]), "s4");
    EXPECT_STREQ(reinterpret_cast<char*>(&list[80]), "hvhba2");
    U64 status;
    memcpy(&status, &list[80 + 64], 8);
    EXPECT_EQ(status, 5u);
    EXPECT_EQ(list[160], 0);  // the rest of the list is cleared
    // The adapter answers only under its signature and not as a driver instance.
    HvkMgmtCallbackInfo rows[2] = {{HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 0, {}, {}, 16},
                                   {HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 2, {4, 120}, {0, 2}, 17}};
    HvkMgmtHandle a = openNvme("s2", 2, rows);
    U8 identify[4096] = {};
    EXPECT_EQ(admin(a, 0x06, identify, sizeof identify), 0u);
    EXPECT_EQ(identify[0] | identify[1] << 8, 0x1000);
    // A receive with no matching send is refused by the driver, not answered.
    U8 buf[64] = {};
    EXPECT_NE(admin(a, 0xC2, buf, sizeof buf, 0x77), 0u);
    hvk_MgmtUserDestroy(a);
    hvk_MgmtUserDestroy(h);
}

TEST_F(HostNvmeTest, BusyAnswersCountPerAdminCommand)
{
    std::string error;
    ASSERT_TRUE(SimHost::instance().loadText(
        simHostOf(2, R"("hostNvme": {"name": "hvhba2", "signature": "s2"}, "faults": {"nvmeBusyByOpcode": {"6": 2}})"),
        "", &error))
        << error;
    HvkMgmtCallbackInfo rows[2] = {{HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 0, {}, {}, 16},
                                   {HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 2, {4, 120}, {0, 2}, 17}};
    HvkMgmtHandle a = openNvme("s2", 2, rows);
    U8 data[4096] = {};
    auto send = [&](U8 opcode) { return admin(a, opcode, data, sizeof data); };
    constexpr U32 kBusy = 0xBAD0021;
    EXPECT_EQ(send(0x06), kBusy);
    EXPECT_NE(send(0x7F), kBusy);  // another command is not held up
    EXPECT_EQ(send(0x06), kBusy);
    EXPECT_EQ(send(0x06), 0u);
    hvk_MgmtUserDestroy(a);
}

struct DescriptionCase {
    const char* what;
    std::string text;
    bool accepted;
};

TEST_F(HostNvmeTest, DescriptionsMustKeepSizesHonest)
{
    auto override = [](const std::string& buffer) {
        return simHostOf(0, R"("overrides": {"dcmd": [{"opcode": "0x1", "buffers": {"2": {)" + buffer + "}}}]}");
    };
    const DescriptionCase cases[] = {
        {"array of whole elements", override(R"("kind": "array", "u16@6": 16, "size": 40)"), true},
        {"array with a partial element", override(R"("kind": "array", "u16@6": 16, "size": 30)"), false},
        {"array without element size", override(R"("kind": "array", "size": 8)"), false},
        {"bitmap of 32 bits in 8 bytes", override(R"("kind": "bitmap", "u16@0": 32, "size": 8)"), true},
        {"bitmap claiming 33 bits", override(R"("kind": "bitmap", "u16@0": 33, "size": 8)"), false},
        {"raw may lie", override(R"("kind": "raw", "u16@2": 999)"), true},
        {"unknown kind", override(R"("kind": "table")"), false},
        {"NVMe adapter without signature", simHostOf(1, R"("hostNvme": {})"), false},
        {"signature too long", simHostOf(1, R"("hostNvme": {"signature": "0123456789012345678901234567890123"})"),
         false},
    };
    for (const DescriptionCase& c : cases) {
        SimHostModel model;
        std::string error;
        EXPECT_EQ(simParseHost(c.text, model, error), c.accepted) << c.what << ": " << error;
    }
}

}  // namespace
