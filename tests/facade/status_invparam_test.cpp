// Naming of the field that the firmware rejected as an invalid parameter.
#include "facade/status_fixture.h"

namespace {

// Location code of a mailbox byte: twice its index, with the low bit clear to say that offset and
// length count bytes. MBOX(4) is 8. Codes below 0x40 belong to the mailbox.
constexpr U8 MBOX(U8 byte)
{
    return static_cast<U8>(byte * 2);
}
// Location code of DCMD buffer k with byte units. Buffers start at 0x40 in steps of two, so BUF(1)
// is 0x42.
constexpr U8 BUF(U8 k)
{
    return static_cast<U8>(0x40 + 2 * k);
}
// The same buffer with the low bit set, so the offset counts bits. BUF_BITS(1) is 0x43, and with
// offset 12 * 8 + 11 = 107 it points at bit 11 of the word that starts at byte 12.
constexpr U8 BUF_BITS(U8 k)
{
    return static_cast<U8>(0x41 + 2 * k);
}

// One rejected parameter: opcode, location, offset and mailbox bytes go into the request, and
// expect is the whole message. The mailbox matters where a name depends on a value, such as the
// drive state or the query type.
struct InvParamCase {
    const char* name;
    U32 opCode;
    U8 location;  // byte 6 of the extended status
    U32 offset;   // reported offset R
    U16 length;
    std::vector<U8> mbox;  // leading mailbox bytes
    // Matters for opcodes whose buffer holds a run of elements: offset 12 of ClearPinnedCache is
    // named in a 24-byte buffer but not in a 4-byte one.
    U32 bufferLength;      // length of the named DCMD buffer (0: as attached by default)
    const char* expect;
};

// A flag bit with a text of its own replaces the field name, and one without keeps it: in the
// controller properties bit 92 * 8 + 2 has its own text, while 92 * 8 + 3 falls back to
// PdDegradedMedia. A place without any name leaves the bare "Invalid parameter". Blanks count:
// opcode 0x04020000 puts one blank before the name, the other named rows two.
const InvParamCase invParamCases[] = {
    {"CtrlPropRebuildRate", 0x01020200, BUF(1), 28, 1, {}, 0, "Invalid parameter  RebuildRate"},
    {"CtrlPropFlagsBit4",
     0x01020200,
     BUF_BITS(1),
     100,
     1,
     {},
     0,
     "Invalid parameter  For tracking of bad adv-host Drives across reboot"},
    {"CtrlPropFlagsBitWithDriveWord",
     0x01020200,
     BUF_BITS(1),
     12 * 8 + 11,
     1,
     {},
     0,
     "Invalid parameter  For spin down unconfigured PD(s)"},
    {"CtrlPropFlagsBitWithJbodWord",
     0x01020200,
     BUF_BITS(1),
     12 * 8 + 22,
     1,
     {},
     0,
     "Invalid parameter  For JBOD management"},
    {"CtrlPropFlagsTrailingBlank", 0x01020200, BUF_BITS(1), 12 * 8 + 7, 1, {}, 0, "Invalid parameter  SMARTer on HDD "},
    {"CtrlPropFlagsBit31KeepsFieldName", 0x01020200, BUF_BITS(1), 12 * 8 + 31, 1, {}, 0, "Invalid parameter  Flags"},
    {"CtrlPropDegradedMediaBit2",
     0x01020200,
     BUF_BITS(1),
     92 * 8 + 2,
     1,
     {},
     0,
     "Invalid parameter  For corrective action based on SMARTer"},
    {"CtrlPropDegradedMediaOtherBit",
     0x01020200,
     BUF_BITS(1),
     92 * 8 + 3,
     1,
     {},
     0,
     "Invalid parameter  PdDegradedMedia"},
    {"CtrlPropHeader", 0x01020200, BUF(1), 4, 2, {}, 0, "Invalid parameter  NumberOfArrayElements"},
    {"CtrlPropReferenceGap", 0x01020200, BUF(1), 10, 1, {}, 0, "Invalid parameter"},
    {"CtrlPropMailboxHasNoName", 0x01020200, MBOX(0), 0, 1, {}, 0, "Invalid parameter"},
    {"DriveStateConfigured",
     0x02030100,
     MBOX(4),
     4,
     2,
     {5, 0, 0, 0, 2, 0},
     0,
     "Invalid parameter  PD state configured"},
    {"DriveStateUnknownValue", 0x02030100, MBOX(4), 4, 2, {5, 0, 0, 0, 9, 0}, 0, "Invalid parameter"},
    {"DriveStateReference", 0x02030100, MBOX(0), 2, 2, {}, 0, "Invalid parameter  SeqNum"},
    {"CfgAddLdAssistOneBlank", 0x04020000, MBOX(1), 1, 1, {}, 0, "Invalid parameter LD assist"},
    {"CfgAddParameters", 0x04020000, BUF(5), 24, 8, {}, 0, "Invalid parameter NumBlocks"},
    {"CfgAddHeaderOfAnyBuffer", 0x04020000, BUF(2), 4, 2, {}, 0, "Invalid parameter NumberOfArrayElements"},
    {"CfgAddUnnamedBuffer", 0x04020000, BUF(6), 20, 2, {}, 0, "Invalid parameter"},
    {"ClearPinnedCacheWalk", 0x030D0000, BUF(1), 12, 2, {}, 24, "Invalid parameter  Index"},
    {"ClearPinnedCacheShortBuffer", 0x030D0000, BUF(1), 12, 2, {}, 4, "Invalid parameter"},
    {"MakeSpareBitsAtZero", 0x04040000, BUF_BITS(1), 3, 1, {}, 0, "Invalid parameter  PersistentId"},
    {"MakeSpareDedicatedBit", 0x04040000, BUF_BITS(1), 12 * 8, 1, {}, 0, "Invalid parameter  IsDedicated"},
    {"MakeSpareWrongValue", 0x04040000, MBOX(0), 0, 1, {5}, 0, "Invalid parameter  Wrong value 5 for mbox"},
    {"QueryListOtherTypeNamesVd", 0x00010000, MBOX(0), 0, 1, {0x11}, 0, "Invalid parameter  Invalid targetID"},
    {"QueryListLdList", 0x00010000, MBOX(0), 0, 1, {0x40}, 0, "Invalid parameter  Query type list"},
    {"QueryListLdListArgument", 0x00010000, MBOX(4), 4, 4, {0x40}, 0, "Invalid parameter  Query type"},
    {"LdPropUnmapByte", 0x03040000, BUF(1), 35, 1, {}, 0, "Invalid parameter  UnmapEnabled"},
    {"LdPropBitsFallToNamedField", 0x03040000, BUF_BITS(1), 35 * 8 + 1, 1, {}, 0, "Invalid parameter  Pad"},
    {"PrPropBitmapWalk", 0x01040300, BUF(2), 8, 2, {}, 16, "Invalid parameter  NumberOfValidBits"},
    {"PrPropBitmapPastCount", 0x01040300, BUF(2), 8, 2, {}, 8, "Invalid parameter"},
    {"PersonalityRaid", 0x010A0200, MBOX(4), 4, 2, {0, 0, 0, 0, 2, 0}, 0, "Invalid parameter  Personality RAID"},
    {"PersonalityOther", 0x010A0200, MBOX(4), 4, 2, {0, 0, 0, 0, 7, 0}, 0, "Invalid parameter  Personality ID"},
    {"PdLockKeyString", 0x020D0400, BUF(2), 10, 2, {}, 0, "Invalid parameter  KeyString"},
    {"PdLockKeyKey", 0x020D0400, BUF(3), 528, 32, {}, 0, "Invalid parameter  Key"},
    {"FuncPropEnabledBit", 0x06020200, BUF(1), 16, 1, {}, 0, "Invalid parameter  IsEnabled"},
    {"PcieLinkSpeed", 0x09020000, BUF(1), 1, 1, {}, 0, "Invalid parameter  MaxLinkSpeed"},
    {"DpmStartCount", 0x0B050000, BUF(1), 2, 2, {}, 0, "Invalid parameter  Number of drives"},
    {"NoNamingForOpcode", 0x07010000, MBOX(0), 0, 1, {}, 0, "Invalid parameter"},
};

class InvalidParameterTest : public StatusTest, public ::testing::WithParamInterface<InvParamCase> {
 protected:
    void SetUp() override
    {
        StatusTest::SetUp();
        gResStr = Resource::getInstance();
    }
};

// A DCMD request with its frame in buffer 0 and DCMD buffers 0..8 behind it.
struct InvParamRequest {
    StatusRequest req{10};
    // Buffer 0 of the request holds the address of this member, so the object has to outlive the
    // check and must not be copied or moved: the copy's request would still point at the old
    // frame.
    _AK8_DCMD_PASSTHRU_T frame{};

    InvParamRequest(const InvParamCase& c)
    {
        frame.opCode = c.opCode;
        // Mailbox bytes that a case does not list stay zero, because the frame is
        // value-initialised.
        for (std::size_t i = 0; i < c.mbox.size(); ++i) {
            frame.mbox.b[i] = c.mbox[i];
        }
        req.attach(0, &frame, sizeof(frame), AK8_DIR_WRITE);
        // These buffers get a length and no address, so the names expected in the table cannot
        // depend on their contents.
        for (U32 i = 1; i < 10; ++i) {
            req.block()->databuf[i].length = 64;
        }
        // DCMD buffer k is request buffer k + 1, since the frame takes place 0. For BUF(1) that is
        // (0x42 - 0x40) / 2 + 1 = 2; the division also drops the bit-unit flag. Mailbox locations
        // name no buffer and are left out.
        if (c.bufferLength != 0 && c.location >= 0x40) {
            req.block()->databuf[(c.location - 0x40) / 2 + 1].length = c.bufferLength;
        }
        // Extended bytes 0-3 carry the offset, 4-5 the length and 6 the location, low byte first.
        // Offset 107, length 1 at BUF_BITS(1) gives 6B 00 00 00 01 00 43, and dcmdAnswer adds a
        // zero.
        const std::vector<U8> ext = concat({{static_cast<U8>(c.offset), static_cast<U8>(c.offset >> 8),
                                             static_cast<U8>(c.offset >> 16), static_cast<U8>(c.offset >> 24)},
                                            le16(c.length),
                                            {c.location}});
        req.dcmdAnswer(0x0A, ext);
    }
};

TEST_P(InvalidParameterTest, FieldName)
{
    const InvParamCase& c = GetParam();
    InvParamRequest r(c);
    // The number stays 0x0A whether or not a name was found.
    EXPECT_EQ(ResponseHandler::checkAk8Response(r.req.block()), 0x0Au);
    EXPECT_EQ(record().messageToReturn, c.expect);
    EXPECT_EQ(record().errorType, "DCMD");
}

INSTANTIATE_TEST_SUITE_P(Opcodes, InvalidParameterTest, ::testing::ValuesIn(invParamCases),
                         [](const ::testing::TestParamInfo<InvParamCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(StatusTest, InvalidParameterWithoutFrameGivesThePlace)
{
    const struct {
        U8 location;
        U32 offset;
        U16 length;
        const char* expect;
    } cases[] = {
        {0x45, 4, 2, "The requested command has invalid arguments, buffer[2] at offset 4 of length 2 in bit(s)"},
        {0x40, 9, 1, "The requested command has invalid arguments, buffer[0] at offset 9 of length 1 in byte(s)"},
        {0x3F, 1, 3, "The requested command has invalid arguments, mbox[31] at offset 1 of length 3 in bit(s)"},
        {0x08, 0, 4, "The requested command has invalid arguments, mbox[4] at offset 0 of length 4 in byte(s)"},
    };
    for (const auto& c : cases) {
        // No frame is attached, so there is no opcode to look names up by, and the message gives
        // the raw place. Location 0x45 is buffer (0x45 - 0x40) / 2 = 2 with the low bit set for
        // bits; 0x3F is mailbox byte 31, also in bits.
        StatusRequest req{2};
        req.dcmdAnswer(0x0A, concat({{static_cast<U8>(c.offset), 0, 0, 0}, le16(c.length), {c.location}}));
        EXPECT_EQ(ResponseHandler::checkAk8Response(req.block()), 0x0Au);
        EXPECT_EQ(record().messageToReturn, c.expect);
    }
}

TEST_F(StatusTest, InvalidParameterNamesFollowTheEdition)
{
    gResStr = Resource::getInstance();
    // The edition is chosen before the check, because the record is compared directly and must
    // already say "Volume".
    gResStr->setOemString(3);
    InvParamCase c{"", 0x03090000, MBOX(4), 4, 1, {}, 0, ""};
    InvParamRequest r(c);
    ResponseHandler::checkAk8Response(r.req.block());
    EXPECT_EQ(record().messageToReturn, "Invalid parameter  Option Cache purge before deleting Volume");
}

TEST_F(StatusTest, ElementWalkStaysWithinTheRequestsBuffers)
{
    // The named DCMD buffer lies beyond the buffers the request carries: no length, no name.
    gResStr = Resource::getInstance();
    // Two buffers are the frame and DCMD buffer 0, while BUF(1) would be request buffer 2, one
    // past the end. Opcode, offset and length equal those of ClearPinnedCacheWalk, which finds
    // "Index", so the missing buffer makes the difference. InvParamRequest does not fit here, as
    // it brings ten buffers.
    StatusRequest req{2};
    _AK8_DCMD_PASSTHRU_T frame{};
    frame.opCode = 0x030D0000;
    req.attach(0, &frame, sizeof(frame), AK8_DIR_WRITE);
    req.dcmdAnswer(0x0A, concat({{12, 0, 0, 0}, le16(2), {BUF(1)}}));
    ResponseHandler::checkAk8Response(req.block());
    EXPECT_EQ(record().messageToReturn, "Invalid parameter");
}

}  // namespace
