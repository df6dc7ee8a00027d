// The device handle lookup in the driver's target list: a first small ask, a second
// one with room for the whole list only when the driver reports more devices, and
// drivers that report more devices than they write.
#include <algorithm>
#include <vector>

#include "arklib/Ak8FakeDriver.h"

using namespace ak8test;

namespace {

struct TargetAsk {
    U32 bufferLength;
    bool presetToOnes;  // every byte of the list was 0xFF when the driver got it
};

class TargetListTest : public FakeDriverTest {
 protected:
    std::vector<AK8_DRV_TGT_ENTRY> targets;  // what the driver holds
    U32 reported = 0xFFFFFFFF;               // the count it reports; all: the list's size
    U32 written = 0xFFFFFFFF;                // the most entries it writes; all: as room allows
    std::vector<TargetAsk> asks;

    void SetUp() override
    {
        FakeDriverTest::SetUp();
        drv.callbacks[DIRIRE_GET_ALL_TGT_INFO] = [this](void* block) {
            auto* b = static_cast<AK8_DRV_TGT_INFO*>(block);
            U8* out = at<U8>(b->address);
            asks.push_back({b->bufferLength, std::all_of(out, out + b->bufferLength, [](U8 v) { return v == 0xFF; })});
            size_t n = std::min<size_t>({targets.size(), b->bufferLength / sizeof(AK8_DRV_TGT_ENTRY), written});
            memcpy(out, targets.data(), n * sizeof(AK8_DRV_TGT_ENTRY));
            b->numDevices = static_cast<U16>(reported == 0xFFFFFFFF ? targets.size() : reported);
            b->ret_val = 0;
            return 0;
        };
        up();
    }
    void listTargets(U32 count)
    {
        for (U32 i = 0; i < count; ++i)
            targets.push_back({static_cast<U16>(0x100 + i), static_cast<U16>(i), i, 0, {}});
    }
};

struct LookupCase {
    const char* what;
    U32 targets;
    U32 reported;  // 0xFFFFFFFF: as many as listed
    U32 written;   // 0xFFFFFFFF: as many as fit
    U16 persistentId;
    U16 handle;  // 0xAAAA: left as it was
    std::vector<U32> bufferLengths;
};

TEST_F(TargetListTest, HandleIsFoundWhereverTheDeviceIsListedAndNeverInUnwrittenEntries)
{
    const U32 all = 0xFFFFFFFF;
    const LookupCase cases[] = {
        {"a short list, one ask", 3, all, all, 2, 0x102, {768}},
        {"the last entry of the first ask", 64, all, all, 63, 0x13F, {768}},
        {"beyond the first ask: asked again with room for the whole list", 65, all, all, 64, 0x140, {768, 24576}},
        {"deep in a long list", 1500, all, all, 1400, 0x100 + 1400, {768, 24576}},
        {"beyond the 2048 entries examined", 2100, all, all, 2050, 0xAAAA, {768, 24576}},
        {"not listed", 10, all, all, 99, 0xAAAA, {768}},
        {"counted but not written", 10, 40, all, 30, 0xAAAA, {768}},
        {"written short of the first ask's room", 10, 40, 5, 7, 0xAAAA, {768}},
        {"written short of the whole list's room", 300, all, 100, 200, 0xAAAA, {768, 24576}},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.what);
        targets.clear();
        asks.clear();
        listTargets(c.targets);
        reported = c.reported;
        written = c.written;
        AK8_DEV_HANDLE_PID_PAIR pair{0xAAAA, c.persistentId};
        U32 com = 0x55;
        EXPECT_EQ(callDriverforTargetDeviceInfo(0, &pair, &com), 0u);
        EXPECT_EQ(com, 0u);
        EXPECT_EQ(pair.devHandle, c.handle);
        ASSERT_EQ(asks.size(), c.bufferLengths.size());
        for (size_t i = 0; i < asks.size(); ++i) {
            EXPECT_EQ(asks[i].bufferLength, c.bufferLengths[i]) << "ask " << i;
            EXPECT_TRUE(asks[i].presetToOnes) << "ask " << i;
        }
    }
}

TEST_F(TargetListTest, FailedFirstAskIsNotRepeated)
{
    listTargets(100);
    drv.callbacks[DIRIRE_GET_ALL_TGT_INFO] = [this](void* block) {
        asks.push_back({static_cast<AK8_DRV_TGT_INFO*>(block)->bufferLength, true});
        auto* b = static_cast<AK8_DRV_TGT_INFO*>(block);
        b->numDevices = 100;
        b->ret_val = 0x0BAD0099;
        return 0;
    };
    AK8_DEV_HANDLE_PID_PAIR pair{0xAAAA, 80};
    U32 com = 0;
    EXPECT_EQ(callDriverforTargetDeviceInfo(0, &pair, &com), 0x0BAD0099u);
    EXPECT_EQ(com, 0x0BAD0099u);
    EXPECT_EQ(pair.devHandle, 0xAAAA);
    EXPECT_EQ(asks.size(), 1u);
}

}  // namespace
