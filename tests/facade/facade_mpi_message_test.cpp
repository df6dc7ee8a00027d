// MPI message passthrough: the MPI function fixes the frame sizes the facade sends,
// the data buffer travels only when given, and the library's answer comes back.
#include <gtest/gtest.h>

#include "facade/ArkLIBFacadePassthru.h"
#include "facade/FakeLibrary.h"
#include "wire/Ak8Requests.h"

namespace {

using namespace facadetest;

class MpiMessageTest : public FacadeTest {};

// One MPI function with the frame lengths the facade must choose for it. The caller passes no
// frame lengths, so these come from the function code.
struct FrameCase {
    const char* name;
    U16 function;
    bool data;
    U32 requestBytes, replyBytes;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const FrameCase& c, std::ostream* os)
{
    *os << c.name;
}

class MpiFrames : public MpiMessageTest, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(MpiFrames, SizesAndBuffers)
{
    const FrameCase& c = GetParam();
    // The frames have 64 bytes, the largest size in the table, so each listed length stays inside
    // its array.
    U8 request[64] = {}, reply[64] = {}, data[112] = {};
    request[3] = static_cast<U8>(c.function);
    ASSERT_EQ(ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
                  7, request, reply, c.function, 2, c.data ? data : nullptr, c.data ? sizeof data : 0),
              0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.ctrlId, 7u);
    EXPECT_EQ(s.cmdType, AK8_PASSTHRU_CMD_TYPE);
    EXPECT_EQ(s.cmd, AK8_MPI_MSG_PASSTHRU);
    ASSERT_EQ(s.buffers.size(), c.data ? 3u : 2u);
    EXPECT_EQ(s.buffers[0].desc.length, c.requestBytes);
    EXPECT_EQ(s.buffers[0].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
    EXPECT_EQ(s.buffers[1].desc.length, c.replyBytes);
    EXPECT_EQ(s.buffers[1].desc.flags, 2u);
    if (c.data) {
        EXPECT_EQ(s.buffers[2].desc.length, sizeof data);
        EXPECT_EQ(s.buffers[2].desc.flags, 2u);
        EXPECT_EQ(s.buffers[2].desc.address, reinterpret_cast<uintptr_t>(data));
    }
}

// IocFacts runs with and without data to show that the data buffer leaves the frame sizes at 32
// and 16. A function outside the table is still sent with both frame entries, each of length 0.
INSTANTIATE_TEST_SUITE_P(Functions, MpiFrames,
                         ::testing::Values(FrameCase{"IoUnitControl", MPI3_FUNCTION_IO_UNIT_CONTROL, false, 64, 64},
                                           FrameCase{"IocFactsWithData", MPI3_FUNCTION_IOC_FACTS, true, 32, 16},
                                           FrameCase{"IocFactsWithoutData", MPI3_FUNCTION_IOC_FACTS, false, 32, 16},
                                           FrameCase{"DiagBufferManage", MPI3_FUNCTION_DIAG_BUFFER_MANAGE, false, 16,
                                                     16},
                                           FrameCase{"UnlistedFunction", 0x55, false, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MpiMessageTest, ReplyIsTheLibrarysAndAFailureIsReturned)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        // n runs on across both calls of the test: the first call is answered as n = 0 and
        // succeeds, the second as n = 1 and fails.
        if (n == 1) {
            b->cmdRsp.AKStatus = 0x10000001;
            return;
        }
        // Index 1 is the reply frame. It has to be marked as filled as well, because the facade
        // zeroes read buffers the library did not report as filled, and the 0xAB would be lost.
        bufferOf(b, 1)[16] = 0xAB;
        markAllFilled(b);
    };
    U8 request[64] = {}, reply[64] = {};
    EXPECT_EQ(ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
                  0, request, reply, MPI3_FUNCTION_IO_UNIT_CONTROL, 1, nullptr, 0),
              0);
    EXPECT_EQ(reply[16], 0xAB);
    EXPECT_NE(ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
                  0, request, reply, MPI3_FUNCTION_IO_UNIT_CONTROL, 1, nullptr, 0),
              0);
}

}  // namespace
