// The simulated PCIe analyzer on its own: the state it keeps and that state in the
// controller model's JSON form (the description and the state file).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sim/model/JsonIo.h"
#include "platform/sim/pdi/PdiResponder.h"
#include "wire/TraxRecords.h"

namespace {

// Lays out one register write by byte offset: the opcode at 0, the body length at 4, a one at 20,
// the address at 24 and the value at 48. Bytes not set here stay zero.
std::vector<U8> registerWrite(U32 address, U32 value)
{
    std::vector<U8> cmd(56, 0);
    cmd[0] = PDI_OP_REGISTER_WRITE;
    U32 body = 40, one = 1;
    // The address takes eight bytes in the command, so it is widened first; copying eight bytes
    // from the 32-bit parameter would read past it.
    U64 a = address;
    memcpy(&cmd[4], &body, 4);
    memcpy(&cmd[20], &one, 4);
    memcpy(&cmd[24], &a, 8);
    memcpy(&cmd[48], &value, 4);
    return cmd;
}

U32 respond(SimAnalyzer& st, const std::vector<U8>& cmd, bool& changed)
{
    SimPdiProbe probe;
    std::vector<U8> response(PDI_RESPONSE_MAX_BYTES);
    simPdiRespond(st, probe, cmd.data(), static_cast<U32>(cmd.size()), response.data(), PDI_RESPONSE_MAX_BYTES,
                  changed);
    U32 status;
    memcpy(&status, response.data(), 4);
    return status;
}

// The two addresses are neighbours: 0x2905FFC is the last 32-bit register taken and 0x2906000,
// four bytes on, is refused. The refused write goes first, while changed still holds its initial
// false.
TEST(PdiResponderTest, RegistersOutsideBothCoresAreRefused)
{
    SimAnalyzer st;
    bool changed = false;
    EXPECT_EQ(respond(st, registerWrite(0x2906000, 1), changed), SIM_PDI_STATUS_INVALID_PARAMETER);
    EXPECT_FALSE(changed);
    EXPECT_EQ(respond(st, registerWrite(0x2905FFC, 1), changed), 0u);
    EXPECT_TRUE(changed);
}

// Writing 1 to 0x2904000 raises bit 31 of 0x2904004. The same register of the other core lies
// 0x1000 higher, and reading it shows that the write reached one core only.
TEST(PdiResponderTest, EnabledCoreReportsItsRamInitialised)
{
    SimAnalyzer st;
    EXPECT_EQ(simPdiRegister(st, 0x2904004) & (1u << 31), 0u);
    bool changed = false;
    respond(st, registerWrite(0x2904000, 1), changed);
    EXPECT_NE(simPdiRegister(st, 0x2904004) & (1u << 31), 0u);
    EXPECT_EQ(simPdiRegister(st, 0x2905004) & (1u << 31), 0u) << "the other core is still off";
    EXPECT_EQ(simPdiRegister(st, 0x2905158) >> 24, 2u) << "the version register's hardware version";
}

TEST(PdiResponderTest, AnalyzerStateInTheModelsJson)
{
    SimController c;
    c.analyzer.ownerHigh = 5;
    c.analyzer.ownerLow = 6;
    c.analyzer.runningCores = 2;
    c.analyzer.startStopPage.assign(32, 0x33);
    c.analyzer.registers[0x2904008] = 0x2000;
    c.analyzer.registers[0x2905158] = 0x07000000;
    std::string why;
    // Goes through text, not just the JSON object, so that what is compared has passed the parser
    // as a state file's content would.
    SimJson j = simControllerToJson(c);
    SimController back;
    SimDoc doc;
    ASSERT_TRUE(simParseJson(j.dump(), doc, why)) << why;
    ASSERT_TRUE(simControllerFromJson(SimJsonIn(doc.root(), "", why), back)) << why;
    EXPECT_EQ(back.analyzer.ownerHigh, 5u);
    EXPECT_EQ(back.analyzer.ownerLow, 6u);
    EXPECT_EQ(back.analyzer.runningCores, 2u);
    EXPECT_EQ(back.analyzer.startStopPage, c.analyzer.startStopPage);
    EXPECT_EQ(back.analyzer.registers, c.analyzer.registers);
    EXPECT_FALSE(simControllerToJson(SimController{}).contains("analyzer")) << "an untouched analyzer is not written";

    struct Case {
        const char* what;
        SimJson analyzer;
    };
    const Case cases[] = {
        {"a register outside both cores", {{"registers", {{{"address", 0x2906000}, {"value", 1}}}}}},
        {"a start/stop page of 31 bytes", {{"startStopPage", std::vector<int>(31, 0)}}},
        {"a third core running", {{"runningCores", 4}}},
        {"an unknown key", {{"temperature", 40}}},
    };
    // Each case puts its own analyzer object into the JSON that was just accepted, so nothing else
    // in it can cause the refusal. A runningCores of 4 sets bit 2, where the accepted value 2 sets
    // bit 1.
    for (const Case& k : cases) {
        SimJson bad = j;
        bad["analyzer"] = k.analyzer;
        SimController out;
        std::string reason;
        SimDoc badDoc;
        ASSERT_TRUE(simParseJson(bad.dump(), badDoc, reason)) << reason;
        EXPECT_FALSE(simControllerFromJson(SimJsonIn(badDoc.root(), "", reason), out)) << k.what;
        EXPECT_NE(reason.find("analyzer"), std::string::npos) << k.what << ": " << reason;
    }
}

}  // namespace
