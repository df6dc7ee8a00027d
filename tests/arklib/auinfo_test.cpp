// The library's drive AU (LUN, namespace) answer against the simulated host: an
// HBA's firmware skips the arrays and the library fills them from the drive; a RAID
// firmware fills them up to its LUN limit and the library the rest; the reduced
// answer of a function that may not ask; the per-AU INQUIRY, identify and VPD data.
#include "arklib/Ak8DeviceTestSupport.h"

using namespace ak8test;

namespace {

const QK8_FIELD_TABLE& kAu = kQk8PdAuInfoFieldTable;

U32 auField(const QK8_PD_AU_INFO& r, const char* name)
{
    // The name has to be one the table holds, because the lookup result is dereferenced directly.
    return qk8GetField(&r, *qk8FindField(kAu, name));
}

class AuInfoTest : public DeviceTest {
 protected:
    // The LUN of each logged command with this opcode, in the order sent, so that a comparison
    // also catches repeated or reordered commands.
    std::vector<U64> luns(U8 opcode)
    {
        std::vector<U64> out;
        for (const SimDeviceCommand& c : scsi(opcode))
            out.push_back(c.lun);
        return out;
    }
};

TEST_F(AuInfoTest, HbaLibraryFillsEveryAu)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("luns": 3)")}));
    AuInfo a(0, 3);
    ASSERT_EQ(a.run(), 0u);
    EXPECT_EQ(a.fwStatus(), 0);
    QK8_ARRAY_HEADER h = AuInfo::header(a.refs);
    EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(h.numberOfArrayElements, 3);
    EXPECT_EQ(h.availableNumberOfElements, 3);
    EXPECT_EQ(h.sizeOfEachElementInBytes, 16);
    EXPECT_EQ(AuInfo::header(a.info).sizeOfEachElementInBytes, 88);
    for (U32 i = 0; i < 3; ++i) {
        QK8_PD_AU_INFO au = a.au(i);
        EXPECT_EQ(au.auIndex, i);
        EXPECT_EQ(au.auStatus, QK8_PD_AU_STATUS_GOOD) << i;
        // The simulated drive's 1000000 blocks are shared among its LUNs: 1000000 / 3 is 333333,
        // and two LUNs get 500000 each.
        EXPECT_EQ(au.rawSize, 333333u) << i;
        EXPECT_EQ(au.userDataBlockSize, 512) << i;
        EXPECT_EQ(au.interfaceType, QK8_PD_INTERFACE_TYPE_SAS) << i;
        // The LUN number sits in the second-lowest byte of the address, so AU 2 has 0x200.
        EXPECT_EQ(au.ref.lun, static_cast<U64>(i) << 8) << i;
        EXPECT_EQ(a.ref(i).lun, au.ref.lun) << i;
        EXPECT_EQ(auField(au, "properties.WCE"), 0u) << i;
        // The current caching page matches the default one, so the setting counts as unchanged
        // even though WCE is off.
        EXPECT_EQ(auField(au, "properties.wceUnchanged"), 1u) << i;
        EXPECT_EQ(auField(au, "capabilities.wceChangeable"), 1u) << i;
        // The populated record has the layout of the AU record but serves as a mask: a field with
        // all bits set was filled in, whatever its value. That tells a WCE of 0 that was read from
        // one nobody asked for.
        QK8_PD_AU_INFO pop = a.populated(i);
        EXPECT_EQ(pop.rawSize, ~0ull) << i;
        EXPECT_EQ(auField(pop, "properties.WCE"), 1u) << i;
        EXPECT_EQ(pop.auUnusableReason, 0xFF) << i;
    }
    EXPECT_EQ(a.bufferStatus(2), AK8_API_BUFFER_STATUS_SUCCESS);
    // The stated length is the 8-byte array header plus the elements: 8 + 3 * 16 = 56 here and 8 +
    // 3 * 88 = 272 for the AU records.
    EXPECT_EQ(a.bufferLength(2), 8u + 3 * 16);
    EXPECT_EQ(a.bufferLength(3), 8u + 3 * 88);
    EXPECT_EQ(a.bufferStatus(1), AK8_API_BUFFER_STATUS_SKIPPED);
    EXPECT_EQ(luns(SCSI_SERVICE_ACTION_IN_16), (std::vector<U64>{0, 0x100, 0x200}));
    EXPECT_EQ(scsi(SCSI_MODE_SENSE_6).size(), 9u) << "current, default and changeable caching page per LUN";
}

TEST_F(AuInfoTest, SataDrivesHaveNoDefaultCachingPageAsked)
{
    load(hostJson(false, {driveJson(0, "SATA", "SSD", R"("luns": 2)")}));
    AuInfo a(0, 2);
    ASSERT_EQ(a.run(), 0u);
    // Two LUNs with two pages each, current and changeable. A SAS drive would have been asked 6
    // times.
    EXPECT_EQ(scsi(SCSI_MODE_SENSE_6).size(), 4u);
    EXPECT_EQ(auField(a.au(0), "properties.WCE"), 1u);
    // Without the default page there is nothing to compare WCE with, so the field must stay
    // unmarked instead of reporting a misleading 0.
    EXPECT_EQ(auField(a.populated(0), "properties.wceUnchanged"), 0u);
}

TEST_F(AuInfoTest, NamespacesOfAnNvmeDrive)
{
    load(hostJson(false, {driveJson(0, "NVMe", "SSD", R"("luns": 2)")}));
    AuInfo a(0, 2);
    ASSERT_EQ(a.run(), 0u);
    // Namespace ids count from 1 while AU indexes count from 0, so AU 0 is namespace 1.
    EXPECT_EQ(a.ref(0).ns, 1u);
    EXPECT_EQ(a.ref(1).ns, 2u);
    EXPECT_EQ(a.au(1).ref.ns, 2u);
    EXPECT_EQ(a.au(1).interfaceType, QK8_PD_INTERFACE_TYPE_NVME);
}

TEST_F(AuInfoTest, RaidFirmwareFillsUpToItsLunLimit)
{
    // With three LUNs and a limit of 1 the firmware describes AU 0 only; AUs 1 and 2 are left to
    // the library.
    load(hostJson(true, {driveJson(0, "SAS", "HDD", R"("luns": 3, "state": "UGood")")}, R"("lunLimit": 1)"));
    AuInfo a(0, 3);
    ASSERT_EQ(a.run(), 0u);
    QK8_ARRAY_HEADER h = AuInfo::header(a.info);
    EXPECT_EQ(h.numberOfArrayElements, 3);
    EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(a.au(0).auStatus, QK8_PD_AU_STATUS_GOOD);
    EXPECT_EQ(a.au(0).auUnusableReason, QK8_PD_AU_UNUSABLE_NONE);
    for (U32 i : {1u, 2u}) {
        QK8_PD_AU_INFO au = a.au(i);
        // An AU past the limit exists and has its capacity read, but the controller cannot use it.
        // The status says so and the reason field names the limit.
        EXPECT_EQ(au.auStatus, QK8_PD_AU_STATUS_UNUSABLE) << i;
        EXPECT_EQ(au.auUnusableReason, QK8_PD_AU_UNUSABLE_LIMIT_EXCEEDED) << i;
        EXPECT_EQ(au.auIndex, i);
        EXPECT_EQ(au.ref.lun, static_cast<U64>(i) << 8) << i;
        EXPECT_EQ(au.rawSize, 333333u) << i;
        EXPECT_EQ(a.populated(i).auUnusableReason, 0xFF) << i;
    }
    // A single REPORT LUNS supplies the addresses of both remaining AUs.
    EXPECT_EQ(scsi(SCSI_REPORT_LUNS).size(), 1u);
    EXPECT_EQ(luns(SCSI_SERVICE_ACTION_IN_16), (std::vector<U64>{0x100, 0x200})) << "the firmware's LUN is not read";
}

// REPORT LUNS for the AUs past the firmware's limit fails: the AU the firmware
// described stays, the ones the library could not name are marked failed.
TEST_F(AuInfoTest, FailedReportLunsKeepsTheFirmwaresAus)
{
    // Makes the simulated drive answer REPORT LUNS (0xA0) with a not-ready sense, while its other
    // commands still work.
    const std::string faults = R"("faults": {"devices": [{"device": 0, "opcode": "0xA0",
        "sense": {"key": 2, "asc": "0x04", "ascq": 2}}]})";
    load(hostJson(true, {driveJson(0, "SAS", "HDD", R"("luns": 3, "state": "UGood")")}, R"("lunLimit": 1)", faults));
    AuInfo a(0, 3);
    // The call as a whole still succeeds; the failure shows only in the array and element headers.
    ASSERT_EQ(a.run(), 0u);
    EXPECT_EQ(scsi(SCSI_REPORT_LUNS).size(), 1u);
    // Each array is marked as failed as soon as one of its elements is, so a reader has to look at
    // the element headers to find AU 0 still valid.
    for (const std::vector<U8>* array : {&a.refs, &a.info, &a.pop}) {
        QK8_ARRAY_HEADER h = AuInfo::header(*array);
        EXPECT_EQ(h.numberOfArrayElements, 3);
        EXPECT_EQ(h.availableNumberOfElements, 3);
        EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_ERROR);
    }
    // The lengths include the failed elements, which keep their places so that indexes still match
    // AU numbers.
    EXPECT_EQ(a.bufferLength(2), 8u + 3 * 16);
    EXPECT_EQ(a.bufferLength(3), 8u + 3 * 88);
    QK8_PD_AU_INFO first = a.au(0);
    EXPECT_EQ(ak8HeaderStatus(first.header.info), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(first.auStatus, QK8_PD_AU_STATUS_GOOD);
    EXPECT_EQ(first.rawSize, 333333u);
    EXPECT_EQ(a.ref(0).ref.qkDevRef.persistentId, 0);
    for (U32 i : {1u, 2u}) {
        EXPECT_EQ(ak8HeaderStatus(a.au(i).header.info), AK8_API_BUFFER_STATUS_ERROR) << i;
        EXPECT_EQ(ak8HeaderStatus(a.populated(i).header.info), AK8_API_BUFFER_STATUS_ERROR) << i;
        EXPECT_EQ(a.au(i).header.availableSizeInBytes, 88u) << i;
    }
    EXPECT_TRUE(scsi(SCSI_SERVICE_ACTION_IN_16).empty()) << "no LUN to ask beyond the firmware's";
}

TEST_F(AuInfoTest, SesDeviceHasAnAuButNoCapacity)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // Id 8 is the enclosure device beside the drive in slot 0; the 64 asks for the generic data
    // arrays with elements of that size.
    AuInfo a(8, 1, 64);
    ASSERT_EQ(a.run(), 0u);
    EXPECT_EQ(a.au(0).auStatus, QK8_PD_AU_STATUS_GOOD);
    EXPECT_EQ(a.ref(0).ref.qkDevRef.persistentId, 8);
    EXPECT_TRUE(scsi(SCSI_SERVICE_ACTION_IN_16).empty());
    EXPECT_TRUE(scsi(SCSI_MODE_SENSE_6).empty());
    // Buffer 6 is the identify data, for which this device has nothing to give.
    EXPECT_EQ(a.bufferStatus(6), AK8_API_BUFFER_STATUS_SKIPPED);
}

TEST_F(AuInfoTest, UnusableDriveGetsNoCommandPerLun)
{
    // A RAID controller's drive whose initialisation failed: its LUN count is the
    // firmware's, and the arrays come back as the firmware filled them.
    std::string override = R"("overrides": {"dcmd": [{"opcode": "0x02010000", "mailbox": {"s0": 0},
        "buffers": {"2": {"size": 56, "u8@24": 1}, "4": {"size": 64, "u16@24": 6, "u16@34": 1, "u8@33": 1}}}]})";
    load(hostJson(true, {driveJson(0, "SAS", "HDD", R"("state": "UGood", "luns": 2)")}, R"("lunLimit": 2)", override));
    // Leaves room for two AUs, so the single element checked below is not the result of a short
    // buffer.
    AuInfo a(0, 2);
    ASSERT_EQ(a.run(), 0u);
    // Not even REPORT LUNS goes out: the library takes the LUN count from the firmware and leaves
    // the drive alone.
    EXPECT_TRUE(scsi().empty());
    QK8_ARRAY_HEADER h = AuInfo::header(a.info);
    EXPECT_EQ(h.numberOfArrayElements, 1) << "the firmware's answer for the one LUN it was asked for";
    EXPECT_EQ(a.au(0).auStatus, QK8_PD_AU_STATUS_GOOD);
}

TEST_F(AuInfoTest, ContractQueryAnswersOneAu)
{
    // Both kinds of controller have to answer, although only the RAID firmware fills the reference
    // and AU arrays itself.
    for (bool raid : {true, false}) {
        load(hostJson(raid, {driveJson(0, "SAS", "HDD")}));
        AuInfo a(QK8_PD_CONTRACT_QUERY_ID, 1, 64, 1);
        ASSERT_EQ(a.run(), 0u) << raid;
        // The query id names no drive, so there is nothing to send a command to.
        EXPECT_TRUE(scsi().empty()) << raid;
        EXPECT_EQ(AuInfo::header(a.pop).numberOfArrayElements, 1) << raid;
        if (raid) {
            EXPECT_EQ(AuInfo::header(a.refs).numberOfArrayElements, 1);
            EXPECT_EQ(AuInfo::header(a.info).numberOfArrayElements, 1);
        }
        for (U32 i = 4; i <= 7; ++i)
            EXPECT_EQ(a.bufferStatus(i), AK8_API_BUFFER_STATUS_SKIPPED) << raid << " buffer " << i;
        // What firmware and library fill together; without a firmware contract the
        // library fills the AU's identity too.
        QK8_PD_AU_INFO contract = a.populated(0);
        // All bits set mark the field as one that gets filled, as in the answer for a real drive.
        EXPECT_EQ(contract.rawSize, ~0ull) << raid;
        EXPECT_EQ(auField(contract, "properties.WCE"), 1u) << raid;
        EXPECT_EQ(contract.auIndex, 0xFF) << raid;
        EXPECT_EQ(contract.auUnusableReason, 0xFF) << raid;
        // Restarts the fixture so the next pass can load another host. The pair ends with SetUp(),
        // which leaves the test framework's own final TearDown() something to take down.
        TearDown();
        SetUp();
    }
}

TEST_F(AuInfoTest, NoLunMeansEmptyArrays)
{
    load(readFile(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/drive-faults.json"));
    AuInfo a(1, 2, 64);  // slot 1: REPORT LUNS not ready
    ASSERT_EQ(a.run(), 0u);
    // Buffer number and element size, in the same order as the arrays below; the loop pairs the
    // two lists by position.
    const std::pair<U32, U16> sizes[] = {{2, 16}, {3, 88}, {4, 4}, {5, 64}, {6, 64}, {7, 64}, {8, 88}};
    std::vector<U8>* arrays[] = {&a.refs, &a.info, &a.numbers, &a.inquiry, &a.identify, &a.vpd, &a.pop};
    for (size_t k = 0; k < 7; ++k) {
        auto [buffer, size] = sizes[k];
        EXPECT_EQ(a.bufferStatus(buffer), AK8_API_BUFFER_STATUS_SUCCESS) << buffer;
        // The stated length is 0 although the 8-byte header was written, so a caller has to read
        // the header to learn the element size and the count of 0.
        EXPECT_EQ(a.bufferLength(buffer), 0u) << buffer;
        QK8_ARRAY_HEADER h = AuInfo::header(*arrays[k]);
        EXPECT_EQ(h.numberOfArrayElements, 0) << buffer;
        EXPECT_EQ(h.sizeOfEachElementInBytes, size) << buffer;
        // When no AU is known at all, the failed REPORT LUNS gives an empty success. With AUs
        // already described by firmware the same failure marks the arrays as failed.
        EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS) << buffer;
    }
    EXPECT_EQ(a.bufferStatus(9), AK8_API_BUFFER_STATUS_SKIPPED);
}

struct CapacityCase {
    const char* what;
    std::string faults;
    U16 auStatus;
    U64 rawSize;
    // How many READ CAPACITY(16) and READ CAPACITY(10) commands are expected, which shows whether
    // the fallback was taken.
    size_t rc16, rc10;
};

TEST_F(AuInfoTest, ReadCapacityFallbacks)
{
    // Builds one fault entry for device 0. Entries are joined with a comma, so a case can make
    // both commands fail.
    auto fault = [](const char* op, const char* answer) {
        return std::string(R"({"device": 0, "opcode": ")") + op + R"(", )" + answer + "}";
    };
    const std::string rc16Invalid = fault("0x9E", R"("sense": {"key": 5, "asc": "0x20"})");
    // The library falls back to the older command when the drive rejects the newer one as an
    // illegal request (sense key 5) or fails without sense. With a not-ready sense it stops after
    // the first command and reports the AU as bad.
    const CapacityCase cases[] = {
        {"READ CAPACITY(16) answers", "", QK8_PD_AU_STATUS_GOOD, 1000000, 1, 0},
        // The capacity was read by the older command: the AU is good.
        {"not known: READ CAPACITY(10)", rc16Invalid, QK8_PD_AU_STATUS_GOOD, 1000000, 1, 1},
        {"invalid field: READ CAPACITY(10)", fault("0x9E", R"("sense": {"key": 5, "asc": "0x24"})"),
         QK8_PD_AU_STATUS_GOOD, 1000000, 1, 1},
        {"not ready: no fallback", fault("0x9E", R"("sense": {"key": 2, "asc": "0x04", "ascq": 2})"),
         QK8_PD_AU_STATUS_BAD, 0, 1, 0},
        {"both fail: unknown", rc16Invalid + ", " + fault("0x25", R"("sense": {"key": 5, "asc": "0x20"})"),
         QK8_PD_AU_STATUS_UNKNOWN, 0, 1, 1},
        {"no sense: READ CAPACITY(10) without blame", fault("0x9E", R"("iocStatus": "0x004B")"), QK8_PD_AU_STATUS_GOOD,
         1000000, 1, 1},
    };
    for (const CapacityCase& c : cases) {
        // A case without faults leaves the section out altogether.
        load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "",
                      c.faults.empty() ? "" : R"("faults": {"devices": [)" + c.faults + "]}"));
        AuInfo a(0, 1);
        ASSERT_EQ(a.run(), 0u) << c.what;
        EXPECT_EQ(a.au(0).auStatus, c.auStatus) << c.what;
        EXPECT_EQ(a.au(0).rawSize, c.rawSize) << c.what;
        EXPECT_EQ(scsi(SCSI_SERVICE_ACTION_IN_16).size(), c.rc16) << c.what;
        EXPECT_EQ(scsi(SCSI_READ_CAPACITY_10).size(), c.rc10) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(AuInfoTest, ReadCapacityAnswersAsTheLibraryReadsThem)
{
    struct Case {
        const char* what;
        U8 opcode;
        // Receives the answer buffer as its second argument and changes it in place before the
        // library reads it.
        std::function<void(const U8*, U8*, U32)> patch;
        bool rc16Fails;
        U64 rawSize;
        U16 blockSize;
        U16 auStatus;
    };
    // The block length is big-endian in bytes 8 to 11 of the long answer: 0x0208 is 520, reported
    // as 512, and 0x1000 stays 4096 with the block count unchanged. A last LBA of 0 would mean one
    // block but is taken as no capacity. In the short answer a last LBA of all ones means that the
    // capacity does not fit.
    const Case cases[] = {
        {"protection bytes are not counted", SCSI_SERVICE_ACTION_IN_16,
         [](const U8*, U8* b, U32) { b[10] = 2, b[11] = 8; }, false, 1000000, 512, QK8_PD_AU_STATUS_GOOD},
        {"4096 stays 4096", SCSI_SERVICE_ACTION_IN_16, [](const U8*, U8* b, U32) { b[10] = 0x10, b[11] = 0; }, false,
         1000000, 4096, QK8_PD_AU_STATUS_GOOD},
        {"last LBA 0: no capacity, a bad AU", SCSI_SERVICE_ACTION_IN_16, [](const U8*, U8* b, U32) { memset(b, 0, 8); },
         false, 0, 512, QK8_PD_AU_STATUS_BAD},
        {"READ CAPACITY(10) too small for the drive", SCSI_READ_CAPACITY_10,
         [](const U8*, U8* b, U32) { memset(b, 0xFF, 4); }, true, 0, 0, QK8_PD_AU_STATUS_BAD},
    };
    for (const Case& c : cases) {
        // The short command is sent only after the long one failed, so without this fault a patch
        // of its answer would never be used.
        std::string faults =
            c.rc16Fails
                ? R"("faults": {"devices": [{"device": 0, "opcode": "0x9E", "sense": {"key": 5, "asc": "0x20"}}]})"
                : "";
        load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "", faults));
        patchAnswer(sim(), c.opcode, c.patch);
        AuInfo a(0, 1);
        ASSERT_EQ(a.run(), 0u) << c.what;
        EXPECT_EQ(a.au(0).rawSize, c.rawSize) << c.what;
        EXPECT_EQ(a.au(0).userDataBlockSize, c.blockSize) << c.what;
        EXPECT_EQ(a.au(0).auStatus, c.auStatus) << c.what;
        TearDown();
        SetUp();
    }
}

TEST_F(AuInfoTest, LunCountsAbove255AreCapped)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // The drive claims 300 LUNs: a LUN LIST LENGTH of 2400.
    patchAnswer(sim(), SCSI_REPORT_LUNS, [](const U8*, U8* b, U32) { b[2] = 0x09, b[3] = 0x60; });
    // Offers room for exactly the cap. 300 cut to a byte would give 44 AUs, so 255 elements show
    // that the count is limited and not truncated.
    AuInfo a(0, 255);
    ASSERT_EQ(a.run(), 0u);
    EXPECT_EQ(AuInfo::header(a.refs).numberOfArrayElements, 255);
    // The last of 255 AUs has index 254, which still fits the byte-wide field.
    EXPECT_EQ(a.au(254).auIndex, 254);
}

TEST_F(AuInfoTest, NonSupervisorFunction)
{
    const std::string functions =
        R"("functions": [{"id": 1, "bus": "0x5e", "type": 1, "current": true, "supervisor": false}])";
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("luns": 2)")}, functions));
    AuInfo refused(0, 2, 64);
    // The call itself returns 0; the refusal shows only in the firmware status and its extended
    // status.
    EXPECT_EQ(refused.run(), 0u);
    EXPECT_EQ(refused.fwStatus(), QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD);
    EXPECT_EQ(refused.fwExt0(), QK8_DCMD_STAT_EXT_SUPERVISOR_ONLY);
    EXPECT_EQ(refused.rsp().AKExtStat, AK8_STAT_EXT_DCMD);

    // A utility of another function gets the answer built from the drive alone.
    gAK8System.m_utilityType = 2;
    // Forgets the commands of the refused attempt, so the check for MODE SENSE at the end sees the
    // reduced answer alone.
    clearLog();
    AuInfo reduced(0, 2, 64);
    ASSERT_EQ(reduced.run(), 0u);
    EXPECT_EQ(reduced.fwStatus(), 0);
    EXPECT_EQ(AuInfo::header(reduced.refs).numberOfArrayElements, 2);
    for (U32 i = 0; i < 2; ++i) {
        EXPECT_EQ(reduced.au(i).interfaceType, QK8_PD_INTERFACE_TYPE_SAS) << i;
        // Two LUNs share 1000000 blocks, so the capacity was really read from the drive.
        EXPECT_EQ(reduced.au(i).rawSize, 500000u) << i;
        EXPECT_EQ(reduced.populated(i).rawSize, ~0ull) << i;
        EXPECT_EQ(reduced.au(i).auStatus, 0) << "the reduced answer fills only what it can read";
    }
    QK8_ARRAY_HEADER inquiry = AuInfo::header(reduced.inquiry);
    EXPECT_EQ(inquiry.numberOfArrayElements, 2);
    EXPECT_TRUE(scsi(SCSI_MODE_SENSE_6).empty());
}

// Element k of a generic data array: its header and data.
std::pair<QK8_API_HEADER, const U8*> element(const std::vector<U8>& a, U32 size, U32 k)
{
    // Elements follow the 8-byte array header at a fixed stride: with size 64, element 1 has its
    // header at byte 72 and its data at 80. The returned pointer refers into the vector and lasts
    // only as long as its storage.
    QK8_API_HEADER h;
    memcpy(&h, a.data() + 8 + size * k, sizeof h);
    return {h, a.data() + 8 + size * k + 8};
}

TEST_F(AuInfoTest, GenericDataOfEachAu)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("vendor": "KELDRAN", "luns": 2)")}));
    AuInfo a(0, 2, 64);
    ASSERT_EQ(a.run(), 0u);
    for (U32 k = 0; k < 2; ++k) {
        auto [h, data] = element(a.inquiry, 64, k);
        EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS) << k;
        EXPECT_EQ(h.availableSizeInBytes, 44u) << "ADDITIONAL LENGTH 31: 36 bytes and the header";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data) + 8, 7), "KELDRAN");
        auto [h6, data6] = element(a.identify, 64, k);
        EXPECT_EQ(h6.availableSizeInBytes, 44u) << "a SAS drive's identify data is its INQUIRY";
        // Compares the 36 bytes of the INQUIRY answer itself; the 8-byte headers are already left
        // out.
        EXPECT_EQ(memcmp(data6, data, 36), 0);
        auto [h7, data7] = element(a.vpd, 64, k);
        EXPECT_EQ(ak8HeaderStatus(h7.info), AK8_API_BUFFER_STATUS_SUCCESS) << k;
        EXPECT_EQ(h7.availableSizeInBytes, 56u + 8) << "the NAA name, the SCSI name string, the target port";
        EXPECT_EQ(data7[1], SCSI_VPD_DEVICE_IDENTIFICATION);
        // The first designator begins after the 4-byte page header and takes 12 bytes, so the
        // second starts at 16. Its type is in the low half of its second byte, and its text begins
        // at 20, behind its own 4-byte header.
        EXPECT_EQ(data7[16 + 1] & 0x0F, 8) << "the second designator is a SCSI name string";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(data7) + 20, 4), "naa.");
    }
    EXPECT_EQ(a.bufferStatus(4), AK8_API_BUFFER_STATUS_SUCCESS) << "the number array comes back as sent";
    EXPECT_EQ(a.bufferLength(4), 20u);
    // The identify data came from the INQUIRY already read: no further command.
    EXPECT_EQ(scsi(SCSI_INQUIRY).size(), 2u * 2 + 2u * 2);
    QK8_ARRAY_HEADER h = AuInfo::header(a.inquiry);
    EXPECT_EQ(h.numberOfArrayElements, 2);
    EXPECT_EQ(h.sizeOfEachElementInBytes, 64);
}

TEST_F(AuInfoTest, IdentifyDataByInterface)
{
    // The sizes are the 512-byte ATA and the 4096-byte NVMe identify data plus the 8-byte header.
    // The elements hold only 32 bytes, so the header states the whole answer and not what was
    // copied.
    const std::pair<const char*, U32> cases[] = {{"SATA", 520}, {"NVMe", 4104}};
    for (auto [iface, size] : cases) {
        load(hostJson(false, {driveJson(0, iface, "SSD")}));
        AuInfo a(0, 1, 32);
        ASSERT_EQ(a.run(), 0u) << iface;
        auto [h, data] = element(a.identify, 32, 0);
        EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS) << iface;
        EXPECT_EQ(h.availableSizeInBytes, size) << iface;
        TearDown();
        SetUp();
    }
}

TEST_F(AuInfoTest, GenericDataReachesAsFarAsTheBuffer)
{
    struct Case {
        U32 length;
        U16 written;
        U32 secondBytes;  // data bytes of the second element
    };
    // The second element starts at byte 72. A length of 104 leaves it 32 bytes: 8 for the header
    // and 24 of data. A length of 77 leaves 5, too few for a header, so one element is written.
    // The first element still counts at a length of 28, with its header and 12 data bytes.
    const Case cases[] = {{8 + 64 + 64, 2, 36}, {8 + 64 + 32, 2, 24}, {8 + 64 + 5, 1, 0}, {8 + 20, 1, 0}};
    for (const Case& c : cases) {
        load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("luns": 2)")}));
        AuInfo a(0, 2, 64);
        // The 16 extra bytes lie beyond the length given to the library, and their 0xEE pattern
        // reveals a write past it.
        std::vector<U8> inquiry(c.length + 16, 0xEE);
        a.req.buf(5, inquiry.data(), c.length, AK8_DIR_READ);
        ASSERT_EQ(a.run(), 0u) << c.length;
        QK8_ARRAY_HEADER h;
        memcpy(&h, inquiry.data(), sizeof h);
        EXPECT_EQ(h.numberOfArrayElements, c.written) << c.length;
        // The number available stays 2 however little fits, which tells the caller to come back
        // with a larger buffer.
        EXPECT_EQ(h.availableNumberOfElements, 2) << c.length;
        if (c.secondBytes) {
            // Looks at the last data byte expected: for a length of 104 that is byte 103, the last
            // one in the buffer.
            EXPECT_EQ(inquiry[8 + 64 + 8 + c.secondBytes - 1] == 0xEE, false) << c.length;
        }
        EXPECT_EQ(inquiry[c.length], 0xEE) << c.length << ": nothing past the buffer";
        TearDown();
        SetUp();
    }
}

TEST_F(AuInfoTest, ElementSmallerThanTheAnswerGetsItsBeginning)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("vendor": "KELDRAN")")}));
    // A 20-byte element leaves 12 bytes after its header, enough to reach the first four letters
    // of the vendor name, which starts at byte 8 of the INQUIRY data.
    AuInfo a(0, 1, 20);
    ASSERT_EQ(a.run(), 0u);
    auto [h, data] = element(a.inquiry, 20, 0);
    EXPECT_EQ(h.availableSizeInBytes, 44u) << "the header still states the whole answer";
    EXPECT_EQ(data[8], 'K');
    EXPECT_EQ(data[10], 'L');
    EXPECT_EQ(a.inquiry.size(), 28u);
}

TEST_F(AuInfoTest, RaidFirmwareFilledInquiryIsNotCopiedOverIdentifyData)
{
    load(hostJson(true, {driveJson(0, "SAS", "HDD", R"("vendor": "KELDRAN", "state": "UGood")")}));
    AuInfo a(0, 1, 64);
    ASSERT_EQ(a.run(), 0u);
    auto [h5, data5] = element(a.inquiry, 64, 0);
    // This array comes from the firmware, so the library has no INQUIRY of its own at hand and has
    // to send one for the identify data.
    EXPECT_EQ(h5.availableSizeInBytes, 44u) << "the firmware's INQUIRY";
    auto [h6, data6] = element(a.identify, 64, 0);
    EXPECT_EQ(ak8HeaderStatus(h6.info), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(h6.availableSizeInBytes, 44u) << "the library's own INQUIRY, not an empty copy";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(data6) + 8, 7), "KELDRAN");
}

TEST_F(AuInfoTest, EmptyIdentificationPageIsAnError)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // The patch sees every INQUIRY answer, so it checks the page code in byte 1 and clears the
    // page length only there. The length test comes first because it guards the bytes up to index
    // 3.
    patchAnswer(sim(), SCSI_INQUIRY, [](const U8*, U8* b, U32 length) {
        if (length >= 4 && b[1] == SCSI_VPD_DEVICE_IDENTIFICATION)
            b[2] = b[3] = 0;
    });
    AuInfo a(0, 1, 64);
    ASSERT_EQ(a.run(), 0u);
    auto [h, data] = element(a.vpd, 64, 0);
    EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_ERROR);
    // The bare 4-byte page header plus the 8-byte element header; the size is stated although the
    // element is marked as failed.
    EXPECT_EQ(h.availableSizeInBytes, 12u);
}

}  // namespace
