// The request block of one send, on the stack for a few buffers and on the heap for
// more: whatever its place, the library gets exactly the descriptors given, a zeroed
// block, and (in a sanitizer build) nothing readable behind the last descriptor.
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "facade/FakeLibrary.h"
#include "wire/Ak8Requests.h"

using namespace facadetest;

namespace {

struct BlockSeen {
    bool zeroed = false;          // response status and reserved bytes all zero
    bool describedUsable = true;  // the block up to its last descriptor is addressable
    bool pastEndCaught = true;    // the byte after the last descriptor is not
};

BlockSeen gSeen;

bool allZero(const void* p, size_t n)
{
    const U8* b = static_cast<const U8*>(p);
    for (size_t i = 0; i < n; ++i)
        if (b[i])
            return false;
    return true;
}

void inspect(_AK8_LIB_CMD_PARAM_T* b, size_t)
{
    gSeen.zeroed = allZero(&b->cmdRsp, sizeof b->cmdRsp) && allZero(b->reserved0, sizeof b->reserved0) &&
                   b->baseAddr == 0 && b->oemBufferAddress == 0;
#if defined(__SANITIZE_ADDRESS__)
    const U8* start = reinterpret_cast<const U8*>(b);
    size_t bytes = ak8LibCmdSize(b->numDataBufElements);
    gSeen.describedUsable = __asan_region_is_poisoned(const_cast<U8*>(start), bytes) == nullptr;
    gSeen.pastEndCaught = __asan_address_is_poisoned(start + bytes) != 0;
#endif
}

std::vector<_AK8_DATA_BUF_T> descriptors(U32 count, std::vector<U8>& data)
{
    data.assign(count * 4 + 1, 0);
    std::vector<_AK8_DATA_BUF_T> d(count);
    for (U32 i = 0; i < count; ++i) {
        d[i].address = reinterpret_cast<uintptr_t>(data.data() + 4 * i);
        d[i].length = 4;
        d[i].flags = i % 2 ? AK8_DIR_READ : AK8_DIR_WRITE;
    }
    return d;
}

TEST_F(FacadeTest, RequestBlockHoldsExactlyTheGivenBuffersOnStackAndHeap)
{
    const U32 counts[] = {0, 1, 2, 15, 16, 17, 40};
    for (U32 count : counts) {
        for (bool fromList : {false, true}) {
            SCOPED_TRACE(testing::Message() << count << " buffers" << (fromList ? " from a list" : " from an array"));
            gSent.clear();
            gSeen = {};
            gAnswer = inspect;
            std::vector<U8> data;
            std::vector<_AK8_DATA_BUF_T> d = descriptors(count, data);
            _AK8_RSP_STATUS_T rsp{};
            CMD_PARAM_0 p{};
            p.cmdParam_4b[0] = 0x5A;
            if (fromList) {
                ArrayList<_AK8_DATA_BUF_T> list(4);
                for (const _AK8_DATA_BUF_T& x : d)
                    list.add(x);
                EXPECT_EQ(f()->issueArklibCmd(3, count, AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO, rsp, &list, p), 0);
            } else {
                EXPECT_EQ(f()->issueArklibCmd(3, AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO, rsp, d.data(), count, p), 0);
            }
            ASSERT_EQ(gSent.size(), 1u);
            const Sent& s = gSent[0];
            EXPECT_EQ(s.ctrlId, 3u);
            EXPECT_EQ(s.numDataBufElements, count);
            EXPECT_EQ(s.param.cmdParam_4b[0], 0x5Au);
            ASSERT_EQ(s.buffers.size(), count);
            for (U32 i = 0; i < count; ++i) {
                EXPECT_EQ(s.buffers[i].desc.address, d[i].address) << i;
                EXPECT_EQ(s.buffers[i].desc.length, d[i].length) << i;
                EXPECT_EQ(s.buffers[i].desc.flags, d[i].flags) << i;
            }
            EXPECT_TRUE(gSeen.zeroed);
            EXPECT_TRUE(gSeen.describedUsable);
            EXPECT_TRUE(gSeen.pastEndCaught);
        }
    }
}

}  // namespace
