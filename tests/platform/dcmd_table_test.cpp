// The firmware's opcode -> handler table is made of the rows of every family: an
// opcode served by two families would answer from whichever comes first.
#include <gtest/gtest.h>

#include <map>

#include "platform/sim/fw/Dcmd.h"

TEST(SimDcmdTableTest, EveryOpcodeHasOneHandler)
{
    std::map<U32, int> rows;
    for (SimDcmdFamily family : simDcmdFamilies())
        for (const SimDcmdRow& row : family())
            ++rows[row.opcode];
    for (const auto& [opcode, count] : rows) {
        EXPECT_EQ(count, 1) << std::hex << "0x" << opcode;
        EXPECT_EQ(simFindDcmd(opcode)->opcode, opcode);
    }
}
