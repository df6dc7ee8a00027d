// Controller records encoded from named field values: a description names fields
// of the wire folder's tables, the firmware places them at their offsets and bits,
// and its populated and modifiable copies clear exactly the fields named there.
#include "platform/SimFixture.h"
#include "wire/Qk8Opcodes.h"
#include "wire/Qk8Records.h"

namespace {

struct FieldCase {
    const char* what;
    const char* controller;  // keys of the controller
    U32 opcode;
    U32 buffer;  // request buffer of the reply
    U32 size;
    U16 offset;
    U8 expected;   // the byte at offset
    U8 elsewhere;  // the last byte of the record
};

class Qk8FieldTest : public SimFixture, public ::testing::WithParamInterface<FieldCase> {};

TEST_P(Qk8FieldTest, NamedFieldLandsAtItsPlace)
{
    const FieldCase& c = GetParam();
    load(simHostOf(0, std::string(R"("controller": {)") + c.controller + "}"));
    Dcmd d(c.opcode, 9);
    if (c.opcode == QK8_DCMD_CTRL_PROPERTIES_GET)
        d.read({152, 152, 152, 152});
    else
        d.read({336, 216, 8, 48, 336, 216, 56, 56});
    ASSERT_EQ(d.send(open(0)), 0);
    ASSERT_EQ(d.response()->fwStatus, 0);
    ASSERT_EQ(d.transfer(c.buffer - 1), c.size) << c.what;
    const std::vector<U8>& b = d.reads[c.buffer - 2];
    EXPECT_EQ(b[c.offset], c.expected) << c.what;
    EXPECT_EQ(b[c.size - 1], c.elsewhere) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, Qk8FieldTest,
    ::testing::Values(
        FieldCase{"property value", R"("properties": {"values": {"rebuildRate": 30}})", QK8_DCMD_CTRL_PROPERTIES_GET, 2,
                  152, 28, 30, 0},
        FieldCase{"property flag", R"("properties": {"values": {"OnOffProperties.flags.enableSpinDownHS": 1}})",
                  QK8_DCMD_CTRL_PROPERTIES_GET, 2, 152, 13, 0x80, 0},
        FieldCase{"capability bit", R"("staticInfo": {"adapterOperations.supportPersonality": 1})",
                  QK8_DCMD_CTRL_INFO_GET, 2, 336, 128, 0x10, 0},
        // A field of 12 bits that starts in the middle of a byte.
        FieldCase{"12-bit field", R"("staticInfo": {"pdsForRaidLevels.maxPdRaidLevel_5": "0xABC"})",
                  QK8_DCMD_CTRL_INFO_GET, 2, 336, 189, 0xAB, 0},
        // The PCI identity is the adapter's, field by field, unless the description names it.
        FieldCase{"adapter vendor", R"("staticInfo": {"adapterOperations.supportPersonality": 1})",
                  QK8_DCMD_CTRL_INFO_GET, 2, 336, 13, 0x10, 0},
        FieldCase{"vendor given", R"("staticInfo": {"pci.vendorId": "0x1234", "pci.bdf.bus": 9})",
                  QK8_DCMD_CTRL_INFO_GET, 2, 336, 13, 0x12, 0},
        FieldCase{"class beside a given vendor", R"("staticInfo": {"pci.vendorId": "0x1234"})", QK8_DCMD_CTRL_INFO_GET,
                  2, 336, 25, 0x04, 0},
        FieldCase{
            "class given",
            R"("staticInfo": {"maxEscrowKeys": 3, "pci.classCode.subClassCode": 7, "supportNonPrintableLKM.keyId": 1})",
            QK8_DCMD_CTRL_INFO_GET, 2, 336, 25, 7, 0},
        FieldCase{"base class beside a given class", R"("staticInfo": {"pci.classCode.subClassCode": 7})",
                  QK8_DCMD_CTRL_INFO_GET, 2, 336, 24, 1, 0},
        // Copies report everything but what the description names.
        FieldCase{"locked property", R"("properties": {"locked": ["rebuildRate"]})", QK8_DCMD_CTRL_PROPERTIES_GET, 4,
                  152, 28, 0, 0xFF},
        FieldCase{"property not reported",
                  R"("properties": {"notReported": ["OnOffProperties.flags.enableAutoRebuild"]})",
                  QK8_DCMD_CTRL_PROPERTIES_GET, 3, 152, 12, 0xFE, 0xFF},
        FieldCase{"capability not reported", R"("notReported": {"staticInfo": ["adapterOperations.supportSnapDump"]})",
                  QK8_DCMD_CTRL_INFO_GET, 6, 336, 130, 0xF7, 0xFF},
        FieldCase{"dynamic field not reported", R"("notReported": {"dynamicInfo": ["escrowKeyCount"]})",
                  QK8_DCMD_CTRL_INFO_GET, 7, 216, 208, 0, 0xFF},
        // Defaults are the values first described unless given.
        FieldCase{"defaults follow the values", R"("properties": {"values": {"bgiRate": 44}})",
                  QK8_DCMD_CTRL_PROPERTIES_GET, 5, 152, 30, 44, 0},
        FieldCase{"defaults given", R"("properties": {"values": {"bgiRate": 44}, "defaults": {"bgiRate": 20}})",
                  QK8_DCMD_CTRL_PROPERTIES_GET, 5, 152, 30, 20, 0}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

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

}  // namespace
