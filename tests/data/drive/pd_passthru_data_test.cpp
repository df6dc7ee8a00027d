// What the drive's own answers mean: sense data of both formats and short or cut
// data, self-test progress, power-on hours, the telemetry read's requests, LU/NS ids,
// and the firmware's foreign-read buffers read only within what was allocated.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "data/PdOutputTexts.h"
#include "data/config/ForeignBuffers.h"
#include "data/drive/PdPassthruData.h"

namespace {

using Bytes = std::vector<U8>;

// Builds an 18-byte block in fixed format. Byte 7 counts the bytes that follow it, so the default
// 10 covers the whole block (8 + 10 = 18) and a smaller value makes the later fields invalid
// although the buffer still holds them.
Bytes fixedSense(U8 key, U8 asc, U8 ascq, U8 additional = 10)
{
    Bytes s(18, 0);
    s[0] = 0x70;
    s[2] = key;
    s[7] = additional;
    s[12] = asc;
    s[13] = ascq;
    return s;
}

TEST(SenseTest, BothFormatsGiveKeyAndCodesAndShortDataGivesNothing)
{
    struct Case {
        const char* name;
        Bytes sense;
        bool decoded;
        PdSense want;
    } cases[] = {
        {"fixed", fixedSense(2, 4, 9), true, {2, 4, 9}},
        {"fixed, deferred",
         [] {
             Bytes s = fixedSense(6, 0x29, 0);
             // 0x71 is the deferred form of 0x70 with the same layout, so key and codes must come
             // out of the same bytes.
             s[0] = 0x71;
             return s;
         }(),
         true,
         {6, 0x29, 0}},
        {"descriptor", {0x72, 0x02, 0x04, 0x0B, 0, 0, 0, 0}, true, {2, 4, 0x0B}},
        {"fixed, length short of the codes", fixedSense(2, 4, 1, 5), false, {}},
        {"fixed, cut after the key", Bytes{0x70, 0, 2}, false, {}},
        {"nothing received", Bytes(18, 0), false, {}},
        {"descriptor, cut", Bytes{0x72, 2, 4}, false, {}},
    };
    // The two short fixed cases fail for different reasons: length 5 ends the data at byte 12, so
    // the ASCQ in byte 13 is outside it, while the 3-byte one ends before the length byte itself.
    for (const Case& c : cases) {
        PdSense got;
        EXPECT_EQ(pdDecodeSense(c.sense.data(), static_cast<U32>(c.sense.size()), got), c.decoded) << c.name;
        if (c.decoded) {
            EXPECT_EQ(got.key, c.want.key) << c.name;
            EXPECT_EQ(got.asc, c.want.asc) << c.name;
            EXPECT_EQ(got.ascq, c.want.ascq) << c.name;
        }
    }
}

TEST(SenseTest, DescriptorSearchStopsAtTheSpanAndOnlyWholeDescriptorsAreRead)
{
    // Descriptors: type 1 (4 bytes), then type 2 (8 bytes).
    Bytes s = {0x72, 0x02, 0x04, 0x09, 0, 0, 0, 12, 0x01, 0x02, 0xAA, 0xBB, 0x02, 0x06, 0, 0, 0x80, 0x12, 0x34, 0};
    // The search starts behind the 8-byte header. Type 1 has length 2 and so takes 4 bytes with
    // its own two-byte head, which puts type 2 at 8 + 4 = 12.
    const U8* d = sg_scsi_sense_desc_find(s.data(), static_cast<int>(s.size()), 2);
    ASSERT_EQ(d, s.data() + 12);
    EXPECT_TRUE(pdSenseDescriptorWhole(s.data(), static_cast<U32>(s.size()), d));
    EXPECT_EQ(sg_scsi_sense_desc_find(s.data(), static_cast<int>(s.size()), 0x0A), nullptr);
    // Fixed format, a zero additional length or less than a header: no descriptors.
    EXPECT_EQ(sg_scsi_sense_desc_find(fixedSense(2, 4, 9).data(), 18, 2), nullptr);
    Bytes empty = s;
    empty[7] = 0;
    EXPECT_EQ(sg_scsi_sense_desc_find(empty.data(), 20, 1), nullptr);
    // Seven bytes stop just before the additional length, so there is no span to search.
    EXPECT_EQ(sg_scsi_sense_desc_find(s.data(), 7, 1), nullptr);

    // The span ends mid-descriptor: found by its type, but not whole.
    Bytes cut = s;
    // The span now ends at 8 + 8 = 16, but the descriptor at 12 needs bytes 12 to 19. The buffer
    // still has all 20 bytes, so the length byte alone must cause the refusal.
    cut[7] = 8;
    d = sg_scsi_sense_desc_find(cut.data(), static_cast<int>(cut.size()), 2);
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(pdSenseDescriptorWhole(cut.data(), static_cast<U32>(cut.size()), d));
    // 7 is a marker: a failed read must leave the caller's value alone.
    U16 progress = 7;
    EXPECT_FALSE(pdSenseProgress(cut.data(), static_cast<U32>(cut.size()), progress));
    EXPECT_EQ(progress, 7);
    // A descriptor whose type is the last byte of the span: compared, never read on.
    Bytes last = {0x72, 0, 0, 0, 0, 0, 0, 5, 0x01, 0x02, 0, 0, 0x0A};
    // The span is 8 + 5 = 13 bytes, so the type at offset 12 has no length byte behind it. Asking
    // whether it is whole must not touch offset 13, which is past the vector.
    d = sg_scsi_sense_desc_find(last.data(), static_cast<int>(last.size()), 0x0A);
    ASSERT_EQ(d, last.data() + 12);
    EXPECT_FALSE(pdSenseDescriptorWhole(last.data(), static_cast<U32>(last.size()), d));
}

TEST(SenseTest, SelfTestProgressOfBothFormats)
{
    struct Case {
        const char* name;
        Bytes sense;
        U16 progress;
    } cases[] = {
        {"fixed, SKSV set",
         [] {
             // Bit 7 of byte 15 (SKSV) makes bytes 16 and 17 valid. They are big-endian, so 0x80
             // 0x00 gives 32768.
             Bytes s = fixedSense(2, 4, 9);
             s[15] = 0x80;
             s[16] = 0x80;
             return s;
         }(),
         32768},
        {"fixed, SKSV clear", fixedSense(2, 4, 9), 1},
        {"fixed, other key",
         [] {
             // With key 3 the same bytes carry something other than progress, so they must be
             // ignored even with SKSV set.
             Bytes s = fixedSense(3, 0, 0);
             s[15] = 0x80;
             s[16] = 0x80;
             return s;
         }(),
         1},
        {"fixed, sense-key-specific bytes beyond its length",
         [] {
             // Length 7 ends the data at byte 14, just before the sense-key-specific bytes 15 to
             // 17.
             Bytes s = fixedSense(2, 4, 9, 7);
             s[15] = 0x80;
             s[16] = 0x80;
             return s;
         }(),
         1},
        {"descriptor, sense key specific",
         {0x72, 0x02, 0x04, 0x09, 0, 0, 0, 8, 0x02, 0x06, 0, 0, 0x80, 0x40, 0x00, 0},
         0x4000},
        {"descriptor, progress indication",
         {0x72, 0x00, 0x00, 0x00, 0, 0, 0, 8, 0x0A, 0x06, 0, 0, 0, 0, 0x20, 0x00},
         0x2000},
        {"descriptor, wrong length", {0x72, 0x02, 0, 0, 0, 0, 0, 8, 0x0A, 0x05, 0, 0, 0, 0, 0x20, 0x00}, 1},
        {"no sense data", Bytes(18, 0), 1},
    };
    for (const Case& c : cases) {
        // 1 doubles as the "nothing reported" marker in the table, so no case may expect a real
        // progress of 1.
        U16 progress = 1;
        // Reported only when the data carries a progress: no test runs otherwise.
        EXPECT_EQ(pdSenseProgress(c.sense.data(), static_cast<U32>(c.sense.size()), progress), c.progress != 1)
            << c.name;
        EXPECT_EQ(progress, c.progress) << c.name;
    }
}

TEST(PassthruFiguresTest, HoursSelfTestTextsEstimatesAndTelemetryChunks)
{
    U8 hours[] = {0x01, 0x00, 0x00, 0x2A};
    // The second argument is a byte offset to a big-endian 16-bit value: 0x0100 is 256 at offset
    // 0, 0x002A is 42 at offset 2.
    EXPECT_EQ(extractPOHFromInquiryData(hours, 0), 256u);
    EXPECT_EQ(extractPOHFromInquiryData(hours, 2), 42u);
    EXPECT_EQ(hex2int("ff"), 255u);
    EXPECT_EQ(hex2int("1A"), 26u);

    std::string text = "unchanged";
    // The low four bits of the first byte select the test, and the low seven bits of the second
    // are the percentage: 0x8A gives 10, with the top bit ignored.
    U8 log[2] = {0x12, 0x8A};
    ASSERT_TRUE(pdNvmeSelfTestText(log, text));
    EXPECT_EQ(text, "Extended self-test in progress (10% completed)");
    log[0] = 0x0F;
    EXPECT_FALSE(pdNvmeSelfTestText(log, text));
    EXPECT_EQ(text, "Extended self-test in progress (10% completed)");

    // Progress is a fraction of the 16-bit range. At 32767, about half, the time left equals the
    // 600 seconds passed in.
    EXPECT_EQ(pdEstimateSeconds(32767, 600), 600u);
    EXPECT_EQ(pdTimeLeftText(pdEstimateSeconds(32767, 600)), "10 Minutes");
    EXPECT_EQ(pdEstimateSeconds(0, 600), 0u);
    EXPECT_EQ(pdTimeLeftText(59), "59 Seconds");
    EXPECT_EQ(pdTimeLeftText(3600 * 23 + 59 * 60), "23 Hours 59 Minutes");
    EXPECT_EQ(pdTimeLeftText(86400 + 3600 + 60), "1 Days 1 Hours 1 Minutes");

    // Ten blocks: a full request and the two blocks left.
    std::vector<PdTelemetryChunk> chunks = pdTelemetryChunks(10);
    ASSERT_EQ(chunks.size(), 2u);
    // Sizes are in dwords but offsets in bytes: 1024 dwords are 4096 bytes or eight 512-byte
    // blocks, and the two left are 1024 bytes, or 256 dwords.
    EXPECT_EQ(chunks[0].dwords, 1024u);
    EXPECT_EQ(chunks[0].offset, 0u);
    EXPECT_EQ(chunks[1].dwords, 256u);
    EXPECT_EQ(chunks[1].offset, 4096u);
    EXPECT_TRUE(pdTelemetryChunks(0).empty());
}

TEST(PassthruFiguresTest, LuNsIdsOfEveryAddressingMethodAndSize)
{
    // The low byte of the value is the first LUN byte, and its top two bits are the addressing
    // method. 0x0500 has method 0 and takes 5 from the second byte; 0x0080 has method 2, which
    // gives the invalid marker.
    EXPECT_EQ(pdLunId(0x0500), 5u);
    EXPECT_EQ(pdLunId(0x0241), 0x102u);  // method 1: low bytes 41h 02h
    EXPECT_EQ(pdLunId(0x0080), kPdInvalidLun);
    EXPECT_EQ(pdLuNsIdText(0, 5), "5/-");
    // The namespace comes first in the call but last in the text. LUN 0 is a real id and is
    // printed, whereas namespace 0 means none and shows as a dash.
    EXPECT_EQ(pdLuNsIdText(1, 0), "0/1");
    EXPECT_EQ(pdLuNsIdText(7, kPdInvalidLun), "-/7");
    EXPECT_EQ(pdLuNsIdText(0, kPdInvalidLun), "");
    // Larger than a 15-byte field holds: nothing is cut.
    EXPECT_EQ(pdLuNsIdText(0xFFFFFFFFu, 0x3FFF), "16383/4294967295");
}

TEST(PassthruFiguresTest, SmartStateOfIdentifyDataAndTheModePage)
{
    // IDENTIFY words 82, 83, 85 and 87; each case breaks one condition of "enabled".
    struct Words {
        U16 w82, w83, w85, w87;
        bool enabled;
    };
    // Words 83 and 87 count as valid only when their top two bits are 01, so 0x4000 and 0x7FFF
    // pass while 0xC000 and 0x0000 do not. The last row shows that the other bits don't matter.
    const Words cases[] = {
        {0x0001, 0x4000, 0x0001, 0x4000, true},  {0x0000, 0x4000, 0x0001, 0x4000, false},  // not supported
        {0x0001, 0x4000, 0x0000, 0x4000, false},                                           // not enabled
        {0x0001, 0xC000, 0x0001, 0x4000, false},                                           // word 83 not valid
        {0x0001, 0x4000, 0x0001, 0x0000, false},                                           // word 87 not valid
        {0xFFFF, 0x7FFF, 0xFFFF, 0x7FFF, true},
    };
    for (const Words& c : cases) {
        U8 identify[512] = {};
        // IDENTIFY words are stored low byte first: word 82 goes to bytes 164 and 165.
        auto put = [&](int word, U16 value) {
            identify[2 * word] = static_cast<U8>(value);
            identify[2 * word + 1] = static_cast<U8>(value >> 8);
        };
        put(82, c.w82);
        put(83, c.w83);
        put(85, c.w85);
        put(87, c.w87);
        EXPECT_EQ(pdAtaSmartEnabled(identify), c.enabled) << std::hex << c.w82 << " " << c.w83;
    }

    // The page as MODE SENSE left it; prepared, it starts with the MODE SELECT header.
    U8 page[24] = {0x1F, 0, 0x10, 8, 0x99};
    // Byte 14 is the page's third byte: 4 bytes of header, 8 of block descriptor (byte 3), then
    // offset 2. Its bit 0x08 switches reporting off.
    page[14] = 0x10;
    // False means the page already has the wanted state. The calls work on the same buffer, so
    // their order matters: the one that switches off must come before the last one can return
    // true.
    EXPECT_FALSE(pdSasSmartPagePrepare(page, true));
    EXPECT_TRUE(pdSasSmartPagePrepare(page, false));
    const U8 header[5] = {0x00, 0x00, 0x00, 0x08, 0x11};
    EXPECT_EQ(memcmp(page, header, sizeof header), 0);
    EXPECT_EQ(page[14], 0x08);
    EXPECT_TRUE(pdSasSmartPagePrepare(page, true));
    EXPECT_EQ(page[14], 0x10);
}

TEST(TextTablesTest, CodesWithoutTextFallBackAsEachTableSays)
{
    EXPECT_STREQ(pdSpeedText(5), "22.5Gb/s");
    EXPECT_STREQ(pdSpeedText(6), "Unknown");
    // The code is compared whole: 0x85 is not cut down to the known 5.
    EXPECT_STREQ(pdSpeedText(0x85), "Unknown");
    // Unlike the speed table, this one returns null for a code without text, so callers need a
    // check before printing.
    EXPECT_EQ(pdEraseTypeText(3), nullptr);
    EXPECT_STREQ(pdEraseTypeText(0x20), "Cryptographic");
    // 21 bytes are just enough for the 20-character connector name below and its terminator.
    char connector[21];
    pdConnectorTypeText(3, connector);
    EXPECT_STREQ(connector, "0x3(Unknown)");
    pdConnectorTypeText(39, connector);
    EXPECT_STREQ(connector, "SFF-8486 SAS-SATA-2I");
    pdConnectorTypeText(0xFF, connector);
    EXPECT_STREQ(connector, "0xff(Unknown)");
    EXPECT_STREQ(pdConnectorLocationText(0), "Unknown");
    EXPECT_STREQ(pdConnectorLocationText(9), "Unknown");
    EXPECT_STREQ(foreignReasonText(9, false), "-");
    EXPECT_STREQ(foreignReasonText(8, true), "Foreign import of transformation drives is not allowed");
    EXPECT_STREQ(foreignReasonText(8, false), "Foreign import of OCE drives is not allowed");
    // The second argument matters for 0x51, where it selects the message. An unlisted value there
    // gives -1, while 0x60 gives 0, so the two results must be kept apart.
    EXPECT_EQ(pdUnusableMessageId(0x2A, 0), 20946);
    EXPECT_EQ(pdUnusableMessageId(0x51, 0x12), 20860);
    EXPECT_EQ(pdUnusableMessageId(0x51, 0), 20858);
    EXPECT_EQ(pdUnusableMessageId(0x51, 0x0F), -1);
    EXPECT_EQ(pdUnusableMessageId(0x60, 0), 0);
    // The argument is a bit mask: 0x5 has bits 0 and 2 set, which name the first and third sizes.
    EXPECT_EQ(nvmeReconfigOptionsText(0x5), "512,4096");
    EXPECT_EQ(nvmeReconfigOptionsText(0), "");
    EXPECT_EQ(nvmeMetadataOptionsText(0x3), "None,PIType-1");
    EXPECT_STREQ(nvmeConfigText(6), "512-PI");
    EXPECT_EQ(nvmeConfigText(0), nullptr);
    EXPECT_STREQ(topologyPdcText(0xFF), "dsbl");
    EXPECT_STREQ(getpowpolstr(3), "dflt");
    EXPECT_STREQ(pdOperationText(6), "Erase");
    EXPECT_STREQ(pdOperationText(10), "None");
}

// The bitmap and reasons buffers of a foreign read, sized from the maximum persistent
// id, and read back only within them whatever the firmware claims.
TEST(ForeignBuffersTest, SizedFromTheMaximumIdAndDecodedWithinTheBuffer)
{
    ForeignBuffers b;
    ASSERT_TRUE(allocForeignBuffers(64, b));
    // One bit per id makes 8 bytes for 64 ids; the other 12 of the 20 come before the bits.
    EXPECT_EQ(b.bitmapBytes, 20u);
    EXPECT_EQ(b.bitmap->header.availableSizeInBytes, 20u);
    EXPECT_EQ(b.reasons->arrayHeader.availableNumberOfElements, 64);
    EXPECT_EQ(b.reasons->arrayHeader.sizeOfEachElementInBytes, 4);
    EXPECT_EQ(b.reasonEntries, 64u);
    // Allocation alone does not count as an answer: the buffer is filled only once the header's
    // info carries a success status.
    EXPECT_FALSE(foreignBufferFilled(b.bitmap));

    b.bitmap->header.info = 0x39;  // type 1, status SUCCESS
    EXPECT_TRUE(foreignBufferFilled(b.bitmap));
    b.bitmap->bitmap.numberOfValidBits = 40;
    qk8BitmapSet(&b.bitmap->bitmap, 3);
    qk8BitmapSet(&b.bitmap->bitmap, 33);
    qk8BitmapSet(&b.bitmap->bitmap, 45);  // beyond the valid bits
    EXPECT_EQ(decodeNonImportableIds(b.bitmap, b.bitmapBytes), (std::vector<U16>{3, 33}));

    // A count larger than the buffer: only the bits it holds are read.
    b.bitmap->bitmap.numberOfValidBits = 0xFFFF;
    EXPECT_EQ(decodeNonImportableIds(b.bitmap, b.bitmapBytes), (std::vector<U16>{3, 33, 45}));
    b.bitmap->bitmap.numberOfValidBits = 0;
    EXPECT_TRUE(decodeNonImportableIds(b.bitmap, b.bitmapBytes).empty());

    // 99 shows that the call really writes the reason. The array is indexed directly by persistent
    // id.
    U32 reason = 99;
    b.reasons->number[3] = 6;
    EXPECT_TRUE(nonImportableReasonOf(b.reasons, b.reasonEntries, 3, reason));
    EXPECT_EQ(reason, 6u);
    // Ids at or above M have no entry.
    b.reasons->arrayHeader.availableNumberOfElements = 0xFFFF;
    // 64 is the first id past the last entry, 63. The element count now claims 0xFFFF, so only the
    // entry count kept from the allocation stops the read.
    EXPECT_FALSE(nonImportableReasonOf(b.reasons, b.reasonEntries, 64, reason));
    EXPECT_FALSE(nonImportableReasonOf(b.reasons, b.reasonEntries, 0xFFFE, reason));
    freeForeignBuffers(b);
    // Freeing also clears the pointer, so the struct does not keep a dangling one.
    EXPECT_EQ(b.bitmap, nullptr);
}

}  // namespace
