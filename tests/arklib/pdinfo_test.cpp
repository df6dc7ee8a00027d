// The library's drive information answer against the simulated host: what the
// firmware's contract leaves to the library, the commands it then sends to the drive
// (their bytes, their attempts and how their failures are reported), and the drives
// it leaves alone.
#include "arklib/Ak8DeviceTestSupport.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// Adds to the device fixture what the drive information tests share: reading record fields by
// name, the expected value for a partly failed answer, and the leading bytes of a logged command.
class PdInfoTest : public DeviceTest {
 protected:
    // Reads a bit field through the field table. The name has to be in the table, since the result
    // of the lookup is dereferenced directly.
    static U32 field(const void* record, const QK8_FIELD_TABLE& t, const char* name)
    {
        return qk8GetField(record, *qk8FindField(t, name));
    }
    // The reason goes into bits 16 to 23 above the fixed 0x35: reason 8 gives 0x00080035 and
    // reason 10 gives 0x000A0035.
    static U32 okWithInfo(U8 reason) { return 0x35u | (static_cast<U32>(reason) << 16); }
    // Logged commands can be longer than the CDB that was meant, as short ones are padded, so
    // tests compare only the leading bytes. n must not exceed the logged length.
    std::vector<U8> prefix(const SimDeviceCommand& c, size_t n) { return {c.command.begin(), c.command.begin() + n}; }
};

const QK8_FIELD_TABLE& kStatic = kQk8PdStaticInfoFieldTable;

// One way for INQUIRY to fail, how often the library must then send it, and which reason it
// reports.
struct AttemptCase {
    const char* what;
    const char* fault;  // of drive 0, opcode INQUIRY
    size_t inquiries;   // standard INQUIRY commands at the drive
    U8 reason;          // 0: no failure reported
    // 0x1F is the SCSI value for an unknown device type and stands here when no INQUIRY succeeded;
    // 0 is a disk that answered in the end.
    U8 scsiDevType;
};

TEST_F(PdInfoTest, FailedDriveCommandsAreClassifiedAndRetried)
{
    // Without a count the fault meets each attempt, so the number of inquiries shows the retry
    // limit: three for sense data worth retrying, two for a busy controller or IOC status 0x0047,
    // one where a retry is pointless. With a count of 2 the third attempt gets the real answer and
    // no reason is reported.
    const AttemptCase cases[] = {
        {"unit attention is retried", R"("sense": {"key": 6, "asc": "0x29"})", 3, 8, 0x1F},
        {"unit attention twice, then the answer", R"("count": 2, "sense": {"key": 6, "asc": "0x29"})", 3, 0, 0},
        {"descriptor sense reads the same", R"("sense": {"key": 6, "asc": "0x29", "format": "descriptor"})", 3, 8,
         0x1F},
        {"illegal request is not recoverable", R"("sense": {"key": 5, "asc": "0x24"})", 1, 11, 0x1F},
        {"becoming ready: check the power state", R"("sense": {"key": 2, "asc": "0x04", "ascq": 2})", 1, 10, 0x1F},
        {"power-on reset: check the power state", R"("sense": {"key": 2, "asc": "0x29", "ascq": 3})", 1, 10, 0x1F},
        {"medium not present may be retried later by the caller", R"("sense": {"key": 2, "asc": "0x3A"})", 1, 8, 0x1F},
        {"medium error", R"("sense": {"key": 3, "asc": "0x11"})", 1, 11, 0x1F},
        {"hardware error is retried", R"("sense": {"key": 4, "asc": "0x44"})", 3, 11, 0x1F},
        {"hardware error 0x32 is not", R"("sense": {"key": 4, "asc": "0x32"})", 1, 11, 0x1F},
        {"write protected", R"("sense": {"key": 7, "asc": "0x27"})", 1, 11, 0x1F},
        {"data protect 0x20", R"("sense": {"key": 7, "asc": "0x20"})", 1, 8, 0x1F},
        {"blank check is retried", R"("sense": {"key": 8, "asc": "0x00"})", 3, 8, 0x1F},
        {"vendor specific is not", R"("sense": {"key": 9, "asc": "0x80"})", 1, 8, 0x1F},
        {"aborted 0x47: retry later", R"("sense": {"key": 11, "asc": "0x47"})", 3, 9, 0x1F},
        {"aborted 0x10/0x02 is not recoverable", R"("sense": {"key": 11, "asc": "0x10", "ascq": 2})", 3, 11, 0x1F},
        {"recovered error is success", R"("sense": {"key": 1, "asc": "0x17"})", 1, 0, 0},
        {"busy controller: sent once more", R"("busy": true)", 2, 8, 0x1F},
        {"IOC 0x0047: sent once more", R"("iocStatus": "0x0047")", 2, 8, 0x1F},
        {"IOC 0x004B: retry later, not again now", R"("iocStatus": "0x004B")", 1, 9, 0x1F},
    };
    for (const AttemptCase& c : cases) {
        load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "",
                      std::string(R"("faults": {"devices": [{"device": 0, "opcode": "0x12", )") + c.fault + "}]}"));
        PdInfo p(0);
        EXPECT_EQ(p.run(), 0u) << c.what << ": a failed drive command does not fail the answer";
        size_t standard = 0;
        // VPD pages are requested with the same opcode and bit 0 of byte 1 set. They are left out,
        // so only attempts at the standard INQUIRY are counted.
        for (const SimDeviceCommand& cmd : scsi(SCSI_INQUIRY))
            standard += (cmd.command[1] & 1) == 0;
        EXPECT_EQ(standard, c.inquiries) << c.what;
        EXPECT_EQ(p.st.scsiDevType, c.scsiDevType) << c.what;
        // The contract says which fields the library fills, not whether it managed to, so the
        // field stays named even when the INQUIRY failed.
        EXPECT_EQ(p.popStatic.scsiDevType, 0xFF) << c.what;
        if (c.reason) {
            EXPECT_EQ(p.rsp().AKExtStat, AK8_STAT_EXT_DCMD) << c.what;
            // A failed drive command turns the firmware status into "OK with info" and puts the
            // reason in the extended status, while run() still returns 0.
            EXPECT_EQ(p.fwStatus(), QK8_DCMD_STAT_OK_WITH_INFO) << c.what;
            EXPECT_EQ(p.fwExt0(), okWithInfo(c.reason)) << c.what;
        } else {
            EXPECT_EQ(p.fwStatus(), 0) << c.what;
        }
        // Each row needs a host with its own fault and an empty log, so the fixture is rebuilt
        // inside the loop and left set up for the framework's last TearDown.
        TearDown();
        SetUp();
    }
}

TEST_F(PdInfoTest, CommandBytes)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("security": {"sedCapable": true})")}));
    PdInfo p(0);
    ASSERT_EQ(p.run(), 0u);
    // Both the bytes and the order are fixed here. The two 0x12 entries are the standard INQUIRY
    // and then a VPD page; a command added, dropped or moved in the library has to be changed in
    // this list too.
    const std::vector<std::vector<U8>> expected = {
        {0xA2, 0x01, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
        {0x1A, 0x08, 0x5A, 0x00, 0xFF, 0x00},
        {0x12, 0x00, 0x00, 0x00, 0x40, 0x00},
        {0x12, 0x01, 0xB1, 0x00, 0x40, 0x00},
        {0xA0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x00},
        {0x4D, 0x00, 0x4D, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x00},
    };
    std::vector<SimDeviceCommand> sent = scsi();
    // The sizes must match before the loop indexes both lists. This also catches a command that
    // was sent twice.
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(prefix(sent[i], expected[i].size()), expected[i]) << "command " << i;
        EXPECT_EQ(sent[i].lun, 0u) << "command " << i;
    }
}

// A drive and the values the library should find by asking it; auCount is the number of LUNs or
// namespaces.
struct DriveCase {
    const char* what;
    std::string drive;
    U8 sed, sedType, t10, mediaType, auCount;
};

TEST_F(PdInfoTest, AnHbaLeavesTheFieldsToTheLibrary)
{
    // The three interfaces are covered because the answer differs by more than media type: the SAS
    // disk reports Enterprise, the SATA one Opal. The counts follow the configured LUNs, with 1
    // where none are given.
    const DriveCase cases[] = {
        {"SAS disk, self-encrypting", driveJson(0, "SAS", "HDD", R"("security": {"sedCapable": true}, "luns": 2)"), 1,
         QK8_PD_SED_TYPE_ENTERPRISE, 1, QK8_PD_MEDIA_TYPE_ROTATIONAL, 2},
        {"SATA SSD, self-encrypting", driveJson(0, "SATA", "SSD", R"("security": {"sedCapable": true})"), 1,
         QK8_PD_SED_TYPE_OPAL, 0, QK8_PD_MEDIA_TYPE_FLASH, 1},
        {"NVMe SSD", driveJson(0, "NVMe", "SSD", R"("luns": 3)"), 0, QK8_PD_SED_TYPE_NONE, 0, QK8_PD_MEDIA_TYPE_FLASH,
         3},
    };
    for (const DriveCase& c : cases) {
        load(hostJson(false, {c.drive}));
        PdInfo p(0);
        ASSERT_EQ(p.run(), 0u) << c.what;
        EXPECT_EQ(p.fwStatus(), 0) << c.what;
        EXPECT_EQ(field(&p.st, kStatic, "capabilities.sed"), c.sed) << c.what;
        EXPECT_EQ(p.st.sedType, c.sedType) << c.what;
        EXPECT_EQ(field(&p.st, kStatic, "capabilities.T10PowerMode"), c.t10) << c.what;
        EXPECT_EQ(p.st.mediaType, c.mediaType) << c.what;
        EXPECT_EQ(p.st.scsiDevType, 0) << c.what;
        EXPECT_EQ(p.dyn.auCount, c.auCount) << c.what;
        EXPECT_EQ(p.dyn.temperature, 33) << c.what;
        // In a contract record a filled field has all its bits set, so a one-bit capability reads
        // 1, a byte 0xFF and a 16-bit field 0xFFFF.
        for (const char* f : {"capabilities.sed", "capabilities.T10PowerMode"})
            EXPECT_EQ(field(&p.popStatic, kStatic, f), 1u) << c.what << " " << f;
        EXPECT_EQ(p.popStatic.sedType, 0xFF) << c.what;
        EXPECT_EQ(p.popStatic.mediaType, 0xFF) << c.what;
        EXPECT_EQ(p.popDynamic.auCount, 0xFF) << c.what;
        // The cast makes the comparison independent of the field's sign: as a signed 16-bit value
        // all ones would be -1 and not equal 0xFFFF.
        EXPECT_EQ(static_cast<U16>(p.popDynamic.temperature), 0xFFFF) << c.what;
        // Buffers 2 and 4 carry the static and dynamic drive information, 7 and 8 the contracts
        // for them.
        for (U32 i : {2u, 4u, 7u, 8u})
            EXPECT_EQ(p.bufferStatus(i), AK8_API_BUFFER_STATUS_SUCCESS) << c.what << " buffer " << i;
        EXPECT_EQ(p.bufferLength(2), 56u) << c.what;
        TearDown();
        SetUp();
    }
}

// The firmware of a RAID controller claims all these fields in its contract. The library then has
// nothing to add, and the values checked below come from the firmware without any command to the
// drive.
TEST_F(PdInfoTest, ARaidContractCoversEverything)
{
    load(hostJson(true, {driveJson(0, "SAS", "HDD", R"("state": "UGood")")}));
    PdInfo p(0);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_TRUE(scsi().empty()) << "no drive command";
    EXPECT_EQ(p.st.mediaType, QK8_PD_MEDIA_TYPE_ROTATIONAL);
    EXPECT_EQ(p.dyn.auCount, 1);
}

TEST_F(PdInfoTest, ContractQueryNamesWhatFirmwareAndLibraryFill)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // This id asks for the contract itself and names no drive, so the library has to answer
    // without sending a drive command.
    PdInfo p(QK8_PD_CONTRACT_QUERY_ID, 1);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_TRUE(scsi().empty());
    // The legacy contract (buffers 2 and 4) is the firmware's alone ...
    EXPECT_EQ(p.st.mediaType, 0);
    EXPECT_EQ(p.dyn.auCount, 0);
    // ... the contract (7 and 8) adds the library's fields.
    EXPECT_EQ(p.popStatic.mediaType, 0xFF);
    EXPECT_EQ(p.popStatic.scsiDevType, 0xFF);
    EXPECT_EQ(p.popStatic.sedType, 0xFF);
    EXPECT_EQ(field(&p.popStatic, kStatic, "capabilities.sed"), 1u);
    EXPECT_EQ(field(&p.popStatic, kStatic, "capabilities.T10PowerMode"), 1u);
    EXPECT_EQ(p.popDynamic.auCount, 0xFF);
    EXPECT_EQ(static_cast<U16>(p.popDynamic.temperature), 0xFFFF);
}

TEST_F(PdInfoTest, LegacyContractStandsInForASkippedContract)
{
    // The firmware's contract answer: legacy contract records lacking only the
    // media type, contract records skipped.
    std::string ones(48 * 3 - 1, ' ');
    // Writes 48 bytes as text, "ff ff ... ff": two digits at each multiple of three with the
    // spaces left between, 143 characters and none trailing.
    for (size_t i = 0; i < ones.size(); i += 3)
        ones.replace(i, 2, "ff");
    // Filled from offset 8, the 48 bytes reach the end of the 56-byte static record; the 64-byte
    // dynamic one needs eight more from offset 56. The zero at offset 18 then takes the media type
    // out of the firmware's claim again, so it is the one field left to the library.
    std::string override = R"("overrides": {"dcmd": [{"opcode": "0x02010000", "mailbox": {"s0": "0xFFFF"},
        "buffers": {"2": {"size": 56, "hex@8": ")" +
                           ones + R"(", "u8@18": 0},
                    "4": {"size": 64, "hex@8": ")" +
                           ones + R"(", "hex@56": "ff ff ff ff ff ff ff ff"},
                    "7": {"size": 56, "u16@0": "0x11", "kind": "raw"},
                    "8": {"size": 64, "u16@0": "0x11", "kind": "raw"}}}]})";
    load(hostJson(false, {driveJson(0, "SAS", "SSD")}, "", override));
    PdInfo p(0);
    ASSERT_EQ(p.run(), 0u);
    std::vector<SimDeviceCommand> sent = scsi();
    ASSERT_EQ(sent.size(), 1u) << "only the media type is asked of the drive";
    // The first command is already the VPD page and no standard INQUIRY comes before it: the
    // library asks only for what the contract lacks.
    EXPECT_EQ(prefix(sent[0], 3), (std::vector<U8>{SCSI_INQUIRY, 1, SCSI_VPD_BLOCK_DEVICE_CHARACTERISTICS}));
    EXPECT_EQ(p.st.mediaType, QK8_PD_MEDIA_TYPE_FLASH);
}

// The id to query, the firmware answer that replaces the usual one, and whether the library is
// expected to send the drive any command.
struct LeftAloneCase {
    const char* what;
    U16 id;
    std::string override;
    bool commands;
};

TEST_F(PdInfoTest, DrivesTheLibraryLeavesAlone)
{
    // Drive information of drive 1 given byte for byte: its state and reason.
    auto unusable = [](U16 reasons, U16 state = 6) {
        // Buffer 4 holds the state at offset 24 and the reason bits at offset 34. The mailbox
        // value limits the override to drive 1, so drive 0 is still answered as usual.
        return R"("overrides": {"dcmd": [{"opcode": "0x02010000", "mailbox": {"s0": 1},
            "buffers": {"2": {"size": 56, "u16@8": 1, "u16@20": 1, "u8@24": 1},
                        "4": {"size": 64, "u16@8": 1, "u16@24": )" +
               std::to_string(state) + R"(, "u16@34": )" + std::to_string(reasons) + "}}}]}";
    };
    // Reason bit 0 alone, init failed, keeps the library away from the drive. With bit 1,
    // unsupported, set as well (1 + 2 = 3) or by itself (2), the drive is asked after all. Id 8 is
    // the enclosure's SES device and not a drive.
    const LeftAloneCase cases[] = {
        {"an enclosure's SES device", 8, "", false},
        {"unusable: init failed", 1, unusable(1), false},
        {"unusable: init failed and unsupported", 1, unusable(3), true},
        {"unusable: unsupported only", 1, unusable(2), true},
    };
    for (const LeftAloneCase& c : cases) {
        load(hostJson(false, {driveJson(0, "SAS", "HDD"), driveJson(1, "SAS", "HDD")}, "", c.override));
        PdInfo p(c.id);
        EXPECT_EQ(p.run(), 0u) << c.what;
        EXPECT_EQ(!scsi().empty(), c.commands) << c.what;
        // Leaving a drive alone is no error: the firmware's record is still delivered
        // successfully.
        EXPECT_EQ(p.bufferStatus(2), AK8_API_BUFFER_STATUS_SUCCESS) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(PdInfoTest, ADriveInSanitizeIsNotAskedForItsSecurity)
{
    // The state word at offset 24 of buffer 4 marks the drive as being sanitized, while the drive
    // itself is configured as self-encrypting. A library that asked would therefore find sed 1.
    std::string override = R"("overrides": {"dcmd": [{"opcode": "0x02010000", "mailbox": {"s0": 0},
        "buffers": {"2": {"size": 56, "u16@8": 0, "u8@24": 1}, "4": {"size": 64, "u16@24": "0x2004"}}}]})";
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("security": {"sedCapable": true})")}, "", override));
    PdInfo p(0);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_TRUE(scsi(SCSI_SECURITY_PROTOCOL_IN).empty());
    EXPECT_EQ(field(&p.st, kStatic, "capabilities.sed"), 0u);
    EXPECT_EQ(p.st.sedType, QK8_PD_SED_TYPE_NONE);
    // The fields stay at their "none" values, but the contract still names them as the library's.
    // A caller cannot tell from the contract that the drive was not asked.
    EXPECT_EQ(field(&p.popStatic, kStatic, "capabilities.sed"), 1u);
    EXPECT_EQ(p.popStatic.sedType, 0xFF);
}

// Level 0 Discovery answered with the feature descriptors given after the TPer and
// Locking descriptors.
void level0Features(SimInstance& inst, std::vector<U16> features)
{
    patchAnswer(inst, SCSI_SECURITY_PROTOCOL_IN, [features](const U8*, U8* b, U32) {
        // The first 80 bytes, the 48-byte header and two descriptors of 16, stay as the simulator
        // made them. The 432 bytes cleared after them complete a 512-byte answer and have room for
        // 27 descriptors.
        memset(b + 80, 0, 432);
        U32 at = 80;
        for (U16 f : features) {
            // Each descriptor has a big-endian feature code, and in byte 3 the length of what
            // follows its first four bytes: 12, so the next one starts 16 further on.
            b[at] = static_cast<U8>(f >> 8);
            b[at + 1] = static_cast<U8>(f);
            b[at + 3] = 12;
            at += 16;
        }
        // The length in the header does not count its own four bytes. With three features `at`
        // ends at 80 + 48 = 128, and 124 is written, most significant byte first.
        U32 length = at - 4;
        for (int k = 0; k < 4; ++k)
            b[k] = static_cast<U8>(length >> (24 - 8 * k));
    });
}

TEST_F(PdInfoTest, SedTypeFromTheStrongestSsc)
{
    // Ruby wins over Opal and Opal over Enterprise, whatever the order of the descriptors. The
    // code 0x0400 is passed over and the walk goes on, whereas a zero code stops it, so the Opal
    // descriptor behind it is not seen.
    const std::pair<std::vector<U16>, U8> cases[] = {
        {{TCG_FEATURE_ENTERPRISE_SSC, TCG_FEATURE_OPAL_SSC_V2, TCG_FEATURE_RUBY_SSC}, QK8_PD_SED_TYPE_RUBY},
        {{TCG_FEATURE_OPAL_SSC_V2, TCG_FEATURE_ENTERPRISE_SSC}, QK8_PD_SED_TYPE_OPAL},
        {{TCG_FEATURE_RUBY_SSC, TCG_FEATURE_OPAL_SSC_V2}, QK8_PD_SED_TYPE_RUBY},
        {{0x0400, TCG_FEATURE_ENTERPRISE_SSC}, QK8_PD_SED_TYPE_ENTERPRISE},
        {{0, TCG_FEATURE_OPAL_SSC_V2}, QK8_PD_SED_TYPE_NONE},  // a zero code ends the walk
    };
    for (const auto& [features, type] : cases) {
        load(hostJson(false, {driveJson(0, "SATA", "SSD", R"("security": {"sedCapable": true})")}));
        // Installed after the load and before the request, so the library's discovery already
        // meets the replaced answer.
        level0Features(sim(), features);
        PdInfo p(0);
        ASSERT_EQ(p.run(), 0u);
        EXPECT_EQ(p.st.sedType, type) << features.size();
        // The drive counts as self-encrypting in each case, even where no known SSC was found and
        // the type is none.
        EXPECT_EQ(field(&p.st, kStatic, "capabilities.sed"), 1u);
        TearDown();
        SetUp();
    }
}

TEST_F(PdInfoTest, ShortCallerBufferGetsWhatFits)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    PdInfo p(0);
    QK8_PD_STATIC_INFO whole{};
    // Replaces the helper's buffer 2 with one that declares only 40 bytes of a larger record. The
    // record starts zeroed, so a rawSize other than 0 would show a write past the declared end.
    p.req.buf(2, &whole, 40, AK8_DIR_READ);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_EQ(p.bufferStatus(2), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(p.bufferLength(2), 40u);
    EXPECT_EQ(whole.ref.qkDevRef.persistentId, 0);
    EXPECT_EQ(whole.rawSize, 0u) << "nothing past the 40 bytes";
}

TEST_F(PdInfoTest, RequestChecks)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    Request none(AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, 0);
    EXPECT_NE(none.run(), 0u);
    PdInfo one(0);
    // Only the declared count is lowered; the buffers the helper set up remain. The count decides,
    // and the request is refused before any drive command.
    one.req->numDataBufElements = 1;
    EXPECT_EQ(one.run(), AK8_STATUS_WRONG_BUFFER_COUNT);
    EXPECT_TRUE(scsi().empty());
}

// The sample host with drive faults, through the drive information answer.
TEST_F(PdInfoTest, DriveFaultsSampleHost)
{
    load(readFile(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/drive-faults.json"));
    PdInfo sound(0);
    ASSERT_EQ(sound.run(), 0u);
    EXPECT_EQ(sound.fwStatus(), 0);
    EXPECT_EQ(sound.dyn.auCount, 1);

    // The log is emptied between the drives, because the checks below count or exclude commands of
    // the current drive only.
    clearLog();
    PdInfo notReady(1);
    ASSERT_EQ(notReady.run(), 0u);
    EXPECT_EQ(notReady.fwStatus(), QK8_DCMD_STAT_OK_WITH_INFO);
    EXPECT_EQ(notReady.fwExt0(), okWithInfo(QK8_INFO_RC_SCSI_CMD_FAILED_CHECK_POWER_STATE));
    EXPECT_TRUE(scsi(SCSI_LOG_SENSE).empty()) << "no temperature after a failed LUN count";
    // When the LUN count fails, its field is also withdrawn from the dynamic contract, unlike the
    // device type, which stays named after a failed INQUIRY.
    EXPECT_EQ(notReady.popDynamic.auCount, 0);

    clearLog();
    PdInfo attention(3);
    ASSERT_EQ(attention.run(), 0u);
    EXPECT_EQ(attention.fwStatus(), 0) << "two unit attentions are retried away";
    EXPECT_EQ(scsi(SCSI_INQUIRY).size(), 4u);  // three standard, one VPD
}

}  // namespace
