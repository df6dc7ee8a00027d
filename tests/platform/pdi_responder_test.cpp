// The simulated PCIe analyzer on its own: the state it keeps and its saved form.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sim/pdi/PdiResponder.h"
#include "wire/TraxRecords.h"

namespace {

std::vector<U8> registerWrite(U32 address, U32 value)
{
    std::vector<U8> cmd(56, 0);
    cmd[0] = PDI_OP_REGISTER_WRITE;
    U32 body = 40, one = 1;
    U64 a = address;
    memcpy(&cmd[4], &body, 4);
    memcpy(&cmd[20], &one, 4);
    memcpy(&cmd[24], &a, 8);
    memcpy(&cmd[48], &value, 4);
    return cmd;
}

U32 respond(SimPdiState& st, const std::vector<U8>& cmd, bool& changed)
{
    std::vector<U8> response(PDI_RESPONSE_MAX_BYTES);
    simPdiRespond(st, cmd.data(), static_cast<U32>(cmd.size()), response.data(), PDI_RESPONSE_MAX_BYTES, changed);
    U32 status;
    memcpy(&status, response.data(), 4);
    return status;
}

TEST(PdiResponderTest, RegistersOutsideBothCoresAreRefused)
{
    SimPdiState st;
    bool changed = false;
    EXPECT_EQ(respond(st, registerWrite(0x2906000, 1), changed), SIM_PDI_STATUS_INVALID_PARAMETER);
    EXPECT_FALSE(changed);
    EXPECT_EQ(respond(st, registerWrite(0x2905FFC, 1), changed), 0u);
    EXPECT_TRUE(changed);
}

TEST(PdiResponderTest, EnabledCoreReportsItsRamInitialised)
{
    SimPdiState st;
    EXPECT_EQ(simPdiRegister(st, 0x2904004) & (1u << 31), 0u);
    bool changed = false;
    respond(st, registerWrite(0x2904000, 1), changed);
    EXPECT_NE(simPdiRegister(st, 0x2904004) & (1u << 31), 0u);
    EXPECT_EQ(simPdiRegister(st, 0x2905004) & (1u << 31), 0u) << "the other core is still off";
    EXPECT_EQ(simPdiRegister(st, 0x2905158) >> 24, 2u) << "the version register's hardware version";
}

TEST(PdiResponderTest, SavedStateRoundTrip)
{
    SimPdiState st;
    st.ownerHigh = 5;
    st.ownerLow = 6;
    st.runningCores = 2;
    st.page3.assign(32, 0x33);
    st.registers[0x2904008] = 0x2000;
    st.registers[0x2905158] = 0x07000000;
    SimPdiState back;
    ASSERT_TRUE(back.deserialise(st.serialise()));
    EXPECT_EQ(back.ownerHigh, 5u);
    EXPECT_EQ(back.ownerLow, 6u);
    EXPECT_EQ(back.runningCores, 2u);
    EXPECT_EQ(back.page3, st.page3);
    EXPECT_EQ(back.registers, st.registers);

    std::vector<U8> bytes = st.serialise();
    struct Case {
        const char* what;
        std::vector<U8> bytes;
    };
    std::vector<U8> cut(bytes.begin(), bytes.end() - 1);
    std::vector<U8> longer = bytes;
    longer.push_back(0);
    std::vector<U8> outside = bytes;
    U32 a = 0x1000;
    memcpy(&outside[outside.size() - 8], &a, 4);  // the last register's address
    for (const Case& c : {Case{"cut short", cut}, Case{"trailing bytes", longer}, Case{"no core's register", outside},
                          Case{"empty", {}}}) {
        SimPdiState kept = back;
        EXPECT_FALSE(kept.deserialise(c.bytes)) << c.what;
        EXPECT_EQ(kept.registers, back.registers) << c.what << ": a refused state changes nothing";
    }
}

}  // namespace
