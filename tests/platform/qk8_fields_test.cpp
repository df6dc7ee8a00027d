// Host description keys that name controller record fields, and the reference the
// simulated firmware holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sim/Qk8Firmware.h"
#include "platform/sim/SimHost.h"
#include "wire/Qk8Opcodes.h"
#include "wire/Qk8Records.h"

namespace {

SimInstance parse(const std::string& body, std::string* error = nullptr)
{
    SimHostModel m;
    std::string e;
    bool ok = simParseHost("[instance 0]\n" + body, m, e);
    if (error)
        *error = ok ? "" : e;
    return ok && !m.instances.empty() ? m.instances[0] : SimInstance{};
}

const SimBytes& bufferOf(const SimInstance& in, U32 opcode, U32 buffer)
{
    static const SimBytes none;
    for (const SimDcmdRecord& r : in.fw.dcmds)
        if (r.opcode == opcode) {
            auto it = r.buffers.find(buffer);
            return it == r.buffers.end() ? none : it->second;
        }
    return none;
}

}  // namespace

struct FieldCase {
    const char* section;
    const char* key;
    U32 buffer;
    U32 size;
    U16 offset;
    U8 expected;    // the byte at offset afterwards
    U8 fillOthers;  // a byte elsewhere in the record
};

class Qk8FieldKeyTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(Qk8FieldKeyTest, SetsTheNamedFieldOnly)
{
    const FieldCase& c = GetParam();
    std::string error;
    SimInstance in = parse(std::string(c.section) + "\n" + c.key + "\n", &error);
    ASSERT_EQ(error, "");
    U32 op = std::string(c.section).find("0x01020100") != std::string::npos ? QK8_DCMD_CTRL_PROPERTIES_GET
                                                                            : QK8_DCMD_CTRL_INFO_GET;
    const SimBytes& b = bufferOf(in, op, c.buffer);
    ASSERT_EQ(b.size(), c.size);
    EXPECT_EQ(b[c.offset], c.expected);
    EXPECT_EQ(b[c.size - 1], c.fillOthers);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Qk8FieldKeyTest,
    ::testing::Values(
        // Value records start at zero.
        FieldCase{"[dcmd 0 0x01020100]", "field.2.rebuildRate = 30", 2, 152, 28, 30, 0},
        FieldCase{"[dcmd 0 0x01020100]", "field.2.OnOffProperties.flags.enableSpinDownHS = 1", 2, 152, 13, 0x80, 0},
        FieldCase{"[dcmd 0 0x01010000]", "field.2.adapterOperations.supportPersonality = 1", 2, 336, 128, 0x10, 0},
        // A field of 12 bits that starts in the middle of a byte.
        FieldCase{"[dcmd 0 0x01010000]", "field.2.pdsForRaidLevels.maxPdRaidLevel_5 = 0xABC", 2, 336, 189, 0xAB, 0},
        // Copies start with everything reported or changeable.
        FieldCase{"[dcmd 0 0x01020100]", "field.4.rebuildRate = 0", 4, 152, 28, 0, 0xFF},
        FieldCase{"[dcmd 0 0x01020100]", "field.3.OnOffProperties.flags.enableAutoRebuild = 0", 3, 152, 12, 0xFE, 0xFF},
        FieldCase{"[dcmd 0 0x01010000]", "field.6.adapterOperations.supportSnapDump = 0", 6, 336, 130, 0xF7, 0xFF},
        FieldCase{"[dcmd 0 0x01010000]", "field.7.escrowKeyCount = 0", 7, 216, 208, 0, 0xFF}));

TEST(Qk8FieldKeys, BadKeysAreRejectedWithTheirLine)
{
    const char* bad[] = {
        "[dcmd 0 0x01020100]\nfield.2.noSuchField = 1\n",
        "[dcmd 0 0x01020100]\nfield.2.rebuildRate = 256\n",  // wider than the field
        "[dcmd 0 0x01020100]\nfield.2.OnOffProperties.flags.enableCopyBack = 2\n",
        "[dcmd 0 0x01020100]\nfield.9.rebuildRate = 1\n",  // no record in that buffer
        "[dcmd 0 0x01020100]\nfield.x.rebuildRate = 1\n",
        "[dcmd 0 0x01020100]\nfield.2.rebuildRate = -1\n",
        "[dcmd 0 0x05010000]\nfield.2.rebuildRate = 1\n",  // not a controller record
    };
    for (const char* text : bad) {
        std::string error;
        parse(text, &error);
        EXPECT_NE(error.find("line 3"), std::string::npos) << text << " -> " << error;
    }
}

TEST(Qk8CurrentRef, PropertiesRecordHoldsTheLatestReference)
{
    struct {
        const char* body;
        U32 ref;
    } cases[] = {
        {"", 0},
        {"[dcmd 0 0x01010000]\nbuffer.2.u32@8 = 0x00030000\n", 0x00030000},
        {"[dcmd 0 0x01010000]\nbuffer.2.u32@8 = 0x00030000\n[dcmd 0 0x01020100]\nbuffer.2.size = 152\n", 0x00030000},
        {"[dcmd 0 0x01010000]\nbuffer.2.u32@8 = 0x00030000\n[dcmd 0 0x01020100]\nbuffer.2.u32@8 = 0x00040000\n",
         0x00040000},
    };
    for (auto& c : cases) {
        SimInstance in = parse(c.body);
        EXPECT_EQ(simQk8CurrentRef(in), c.ref) << c.body;
    }
}

TEST(Qk8Opcodes, ReferenceRequestsAreMarkedInTheSharedTable)
{
    struct {
        U32 opcode;
        U8 flags;
    } cases[] = {{0x010a0200, QK8_OP_REF},
                 {0x01050000, QK8_OP_REF},
                 {0x01070100, QK8_OP_REF | QK8_OP_RETURNS},
                 {0x01060300, QK8_OP_REF_W1 | QK8_OP_SENDS},
                 {0x01060500, QK8_OP_REF_W1},
                 {0x01020200, QK8_OP_SENDS},
                 {0x00010000, QK8_OP_RETURNS}};
    for (auto c : cases) {
        const QK8_OPCODE_ENTRY* e = qk8FindOpcode(c.opcode);
        ASSERT_NE(e, nullptr) << std::hex << c.opcode;
        EXPECT_EQ(e->flags, c.flags) << std::hex << c.opcode;
    }
    EXPECT_EQ(qk8FindOpcode(0x0C010000), nullptr);
    // Every opcode appears once.
    for (const QK8_OPCODE_ENTRY& a : kQk8Opcodes) {
        int n = 0;
        for (const QK8_OPCODE_ENTRY& b : kQk8Opcodes)
            n += a.opcode == b.opcode;
        EXPECT_EQ(n, 1) << std::hex << a.opcode;
    }
}
