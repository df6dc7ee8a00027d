// The device passthrough commands (SCSI 0x200, SMP 0x201, NVMe encapsulated 0x203)
// against the simulated host: the checks of the request, what reaches the device and
// how its answer, a check condition or a failure in the IOC comes back.
#include "arklib/Ak8DeviceTestSupport.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// Holds everything one SCSI passthrough needs: buffer 0 is the command record, buffer 1 the data.
// The request refers to the record by address, so a test may still change `in` between
// construction and run(), as the LUN and CDB length tests do. The object therefore has to stay
// where it was built.
struct ScsiPassthru {
    _AK8_SCSI_PASSTHRU_T in{};
    std::vector<U8> data;
    Request req;
    // With a data direction the request declares three buffers and fills 0 and 1; without one it
    // declares the record alone. The data starts as 0xEE rather than zero, so that bytes the
    // device never wrote can be told from zeros it sent.
    ScsiPassthru(U16 pid, std::vector<U8> cdb, U32 dataLength, U8 dir = AK8_DIR_READ)
        : data(dataLength, 0xEE), req(AK8_PASSTHRU_CMD_TYPE, AK8_SCSI_PASSTHRU, dir ? 3 : 1)
    {
        in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        in.header.availableSizeInBytes = sizeof in;
        in.persistentId = pid;
        in.dir = dir;
        in.cdbLength = static_cast<U8>(cdb.size());
        // The copy stops at 32 bytes whatever the vector holds, while cdbLength takes the vector's
        // full size. A shorter CDB leaves the rest of the field at zero.
        memcpy(in.cdb, cdb.data(), cdb.size() < 32 ? cdb.size() : 32);
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        if (dir)
            req.buf(1, data.data(), dataLength, dir);
    }
    U32 run() { return req.run(); }
    const _AK8_RSP_STATUS_T& rsp() { return req->cmdRsp; }
    const _AK8_SCSI_STAT& scsi() { return rsp().status.fwStatus.extStatus.scsiStat; }
    // The low three bits of info are the buffer's completion status; the mask drops the other bits
    // before the comparison with the AK8_API_BUFFER_STATUS values.
    U8 status(U32 i) { return rsp().dataBufStatus.dataBufStat.dataBuffer[i].info & 7; }
    U32 length(U32 i) { return rsp().dataBufStatus.dataBufStat.dataBuffer[i].bufferLength; }
};

// The allocation length is big-endian in bytes 3 and 4: 36 becomes 00 24, and 4096 becomes 10 00.
std::vector<U8> inquiryCdb(U16 length)
{
    return {SCSI_INQUIRY, 0, 0, static_cast<U8>(length >> 8), static_cast<U8>(length), 0};
}

// Address and block count are big-endian, in bytes 2 to 5 and 7 to 8. read10(0, 8) asks for 8
// blocks, which with 512-byte blocks is the 4096 bytes its case gives as data length.
std::vector<U8> read10(U32 lba, U16 blocks)
{
    return {
        SCSI_READ_10,         0, static_cast<U8>(lba >> 24),   static_cast<U8>(lba >> 16), static_cast<U8>(lba >> 8),
        static_cast<U8>(lba), 0, static_cast<U8>(blocks >> 8), static_cast<U8>(blocks),    0};
}

class PassthruTest : public DeviceTest {};

// One row holds the fault to inject, the command to send and the answer expected. An empty fault
// means a drive that behaves normally.
struct ScsiCase {
    const char* what;
    const char* fault;  // the fault of drive 0, JSON
    std::vector<U8> cdb;
    U32 dataLength;
    U32 status;
    U32 extStat;
    U8 dataStatus;
    // The length reported back for buffer 1, that is the bytes transferred, not the size the
    // caller offered.
    U32 dataLength1;
};

TEST_F(PassthruTest, ScsiAnswersAndFailures)
{
    // What separates the rows is who failed. If the drive answered, even briefly or with a check
    // condition, the command status is 0. If the IOC could not deliver the command, the status is
    // AK8_STATUS_FW_SCSI_IO_FAILED and no task status exists. An underrun counts as success: 4096
    // bytes asked, 36 delivered, buffer length 36.
    const ScsiCase cases[] = {
        {"whole answer", "", inquiryCdb(36), 36, 0, AK8_STAT_EXT_IGNORE, AK8_API_BUFFER_STATUS_SUCCESS, 36},
        {"short answer is an underrun with its transfer count", "", inquiryCdb(4096), 4096, 0, AK8_STAT_EXT_IGNORE,
         AK8_API_BUFFER_STATUS_SUCCESS, 36},
        {"IOC underrun after 512 bytes", R"("opcode": "0x28", "iocStatus": "0x45", "transferCount": 512)", read10(0, 8),
         4096, 0, AK8_STAT_EXT_IGNORE, AK8_API_BUFFER_STATUS_SUCCESS, 512},
        {"device not there", R"("opcode": "0x12", "iocStatus": "0x43")", inquiryCdb(36), 36,
         AK8_STATUS_FW_SCSI_IO_FAILED, AK8_STAT_EXT_NO_TASK_STATUS, AK8_API_BUFFER_STATUS_ERROR, 0},
        {"busy controller is not asked again for the caller", R"("opcode": "0x12", "busy": true)", inquiryCdb(36), 36,
         AK8_STATUS_FW_SCSI_IO_FAILED, AK8_STAT_EXT_NO_TASK_STATUS, AK8_API_BUFFER_STATUS_ERROR, 0},
        {"check condition: the caller judges the sense",
         R"("opcode": "0x12", "sense": {"key": 5, "asc": "0x24", "ascq": 0})", inquiryCdb(36), 36, 0, AK8_STAT_EXT_SCSI,
         AK8_API_BUFFER_STATUS_ERROR, 0},
    };
    for (const ScsiCase& c : cases) {
        // The row gives only the inside of the fault object; drive 0 and the surrounding JSON are
        // added here. No fault gives an empty string, so the host is loaded without a faults
        // section.
        std::string faults = *c.fault ? std::string(R"("faults": {"devices": [{"device": 0, )") + c.fault + "}]}" : "";
        load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "", faults));
        ScsiPassthru p(0, c.cdb, c.dataLength);
        EXPECT_EQ(p.run(), c.status) << c.what;
        EXPECT_EQ(p.rsp().AKExtStat, c.extStat) << c.what;
        EXPECT_EQ(p.status(1), c.dataStatus) << c.what;
        EXPECT_EQ(p.length(1), c.dataLength1) << c.what;
        // The record is only read by the library, so its buffer reports success even in the rows
        // where the command or the data buffer fails.
        EXPECT_EQ(p.status(0), AK8_API_BUFFER_STATUS_SUCCESS) << c.what;
        EXPECT_EQ(scsi().size(), 1u) << c.what << ": passthrough commands are sent once";
        // The framework runs TearDown and SetUp once per test, so the loop does it per row to give
        // each one a new host and an empty log. Ending on SetUp leaves a fixture for the
        // framework's own final TearDown.
        TearDown();
        SetUp();
    }
}

// A check condition leaves run() at 0, so a caller has to look at the SCSI status to notice it.
// The sense bytes are read in fixed format: the key in the low four bits of byte 2, the additional
// sense code in byte 12, 18 bytes in total.
TEST_F(PassthruTest, CheckConditionBringsSenseAndTheCdbBack)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "",
                  R"("faults": {"devices": [{"device": 0, "opcode": "0x12", "sense": {"key": 5, "asc": "0x24"}}]})"));
    ScsiPassthru p(0, inquiryCdb(36), 36);
    ASSERT_EQ(p.run(), 0u);
    EXPECT_EQ(p.scsi().scsiStatus, MPI3_SCSI_STATUS_CHECK_CONDITION);
    EXPECT_EQ(p.scsi().senseDataLength, 18u);
    EXPECT_EQ(p.scsi().senseData[0], SCSI_SENSE_FIXED_CURRENT);
    EXPECT_EQ(p.scsi().senseData[2] & 0x0F, SCSI_SENSE_ILLEGAL_REQUEST);
    EXPECT_EQ(p.scsi().senseData[12], SCSI_ASC_INVALID_FIELD_IN_CDB);
    // The CDB in the answer is the one the caller sent: the opcode first, and the allocation
    // length of 36 in byte 4.
    EXPECT_EQ(p.scsi().cdb[0], SCSI_INQUIRY);
    EXPECT_EQ(p.scsi().cdb[4], 36);
}

TEST_F(PassthruTest, DataReachesTheCallersBufferAndTheLunTheDevice)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("vendor": "KELDRAN", "luns": 2)")}));
    ScsiPassthru p(0, inquiryCdb(36), 36);
    // On a little-endian host this value is stored as bytes 00 01, which puts the LUN number in
    // the second byte. The log must show the same value, so the library passes it on without
    // converting it.
    p.in.lun = 0x0100;  // LUN 1, single level
    ASSERT_EQ(p.run(), 0u);
    // Standard INQUIRY data has the vendor name at byte 8, in a field of eight characters; the
    // seven of the name are compared.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.data.data()) + 8, 7), "KELDRAN");
    ASSERT_EQ(scsi().size(), 1u);
    EXPECT_EQ(scsi()[0].lun, 0x0100u);
    EXPECT_EQ(scsi()[0].persistentId, 0);
}

TEST_F(PassthruTest, CdbLengthDecidesTheLongCdbFlag)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // Pairs of the caller's CDB length and the size that reaches the drive. Up to 16 bytes travel
    // in a 16-byte CDB, and from 17 on in a 32-byte one, so 16 and 17 are the two sides of the
    // switch.
    const std::pair<U32, U32> cases[] = {{6, 16}, {16, 16}, {17, 32}, {32, 32}};
    for (auto [length, sent] : cases) {
        // Each round expects exactly one logged command, so those of the round before have to go
        // first.
        clearLog();
        std::vector<U8> cdb(length, 0);
        cdb[0] = SCSI_TEST_UNIT_READY;
        ScsiPassthru p(0, cdb, 0, AK8_DIR_NONE);
        EXPECT_EQ(p.run(), 0u) << length;
        ASSERT_EQ(scsi().size(), 1u) << length;
        EXPECT_EQ(scsi()[0].command.size(), sent) << length;
    }
    clearLog();
    ScsiPassthru tooLong(0, std::vector<U8>(32, 0), 0, AK8_DIR_NONE);
    // The length is raised after construction, so the record claims 33 bytes while only 32 were
    // copied. The library must refuse it before anything is sent, hence the empty log.
    tooLong.in.cdbLength = 33;
    EXPECT_EQ(tooLong.run(), AK8_STATUS_INVALID_PARAMETER);
    EXPECT_TRUE(scsi().empty());
}

TEST_F(PassthruTest, UnknownDriveHasNoHandle)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // The host has drive 0 only. An id without a device handle ends the request in the library,
    // and no command is logged.
    ScsiPassthru p(40, inquiryCdb(36), 36);
    EXPECT_EQ(p.run(), AK8_STATUS_DEVICE_NOT_FOUND);
    EXPECT_TRUE(scsi().empty());
}

// Describes a request by its raw sizes and header values, because several rows are malformed in
// ways the typed helpers cannot express. recordLength is the size of buffer 0, available the size
// the record claims for itself, and flags the direction of that buffer.
struct CheckCase {
    const char* what;
    U16 cmd;
    U32 buffers;
    U32 recordLength;
    U16 headerInfo;
    U32 available;
    U32 flags;
    U8 dir;
    U32 expected;
};

TEST_F(PassthruTest, RequestChecks)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    const U16 regular = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
    const U16 array = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 0);
    // Rows pair a request with the check that must stop it. A claimed size of 57 in a 56-byte
    // buffer is refused, as is a claim of 0. Flag 2 instead of 1 turns the record into a buffer to
    // be read back, which is the wrong direction for it.
    const CheckCase cases[] = {
        {"SCSI without buffers", AK8_SCSI_PASSTHRU, 0, 56, regular, 56, 1, 0, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"SCSI record of 4 bytes", AK8_SCSI_PASSTHRU, 1, 4, regular, 4, 1, 0, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"SCSI array header", AK8_SCSI_PASSTHRU, 1, 56, array, 56, 1, 0, AK8_STATUS_INVALID_PARAMETER},
        {"SCSI size 0", AK8_SCSI_PASSTHRU, 1, 56, regular, 0, 1, 0, AK8_STATUS_INVALID_PARAMETER},
        {"SCSI size past the buffer", AK8_SCSI_PASSTHRU, 1, 56, regular, 57, 1, 0, AK8_STATUS_INVALID_PARAMETER},
        {"SCSI record read back", AK8_SCSI_PASSTHRU, 1, 56, regular, 56, 2, 0, AK8_STATUS_WRONG_DIRECTION},
        {"SCSI record shorter than its CDB", AK8_SCSI_PASSTHRU, 1, 40, regular, 40, 1, 0,
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"SCSI read without a data buffer", AK8_SCSI_PASSTHRU, 1, 56, regular, 56, 1, AK8_DIR_READ,
         AK8_STATUS_WRONG_BUFFER_COUNT},
        {"NVMe without buffers", AK8_NVME_ENCAP_PASSTHRU, 0, 160, regular, 160, 1, 0, AK8_STATUS_NO_BUFFERS},
        {"NVMe record shorter than its command", AK8_NVME_ENCAP_PASSTHRU, 1, 100, regular, 100, 1, 0,
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"SMP without request and response", AK8_SMP_PASSTHRU, 1, 24, regular, 24, 1, 0, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"SMP without its response buffer", AK8_SMP_PASSTHRU, 2, 24, regular, 24, 1, 0, AK8_STATUS_WRONG_BUFFER_COUNT},
    };
    for (const CheckCase& c : cases) {
        U8 record[160] = {};
        memcpy(record, &c.headerInfo, 2);
        memcpy(record + 4, &c.available, 4);
        // The direction byte lies at offset 22 of the SCSI record and 14 of the NVMe one. For SMP
        // no direction is written, as its buffers are checked by their count.
        int dirAt = c.cmd == AK8_SCSI_PASSTHRU ? 22 : c.cmd == AK8_NVME_ENCAP_PASSTHRU ? 14 : -1;
        if (dirAt >= 0)
            record[dirAt] = c.dir;
        // The count is declared as the row gives it, but at most buffer 0 is filled, so the SMP
        // rows with one and two buffers fail on the count alone.
        Request req(AK8_PASSTHRU_CMD_TYPE, c.cmd, c.buffers);
        if (c.buffers)
            req.buf(0, record, c.recordLength, c.flags);
        EXPECT_EQ(req.run(), c.expected) << c.what;
    }
    // Checked once after the loop: none of the rows may have sent a command of any kind to a
    // device.
    EXPECT_TRUE(sim().deviceLog.empty());
}

// An SMP request: the record, the request frame and the response buffer.
struct Smp {
    _AK8_SMP_PASSTHRU_T in{};
    U8 frame[16] = {SMP_FRAME_TYPE_REQUEST};
    U8 response[128] = {};
    Request req{AK8_PASSTHRU_CMD_TYPE, AK8_SMP_PASSTHRU, 3};
    // Byte 1 of the frame selects the function and byte 9 the phy that DISCOVER asks about; REPORT
    // GENERAL is sent with 0 there. The order of the buffers is fixed: record, request frame,
    // response.
    Smp(U64 address, U8 function, U8 phy = 0)
    {
        in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        in.header.availableSizeInBytes = sizeof in;
        in.SASAddress = address;
        frame[1] = function;
        frame[9] = phy;
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, frame, sizeof frame, AK8_DIR_WRITE);
        req.buf(2, response, sizeof response, AK8_DIR_READ);
    }
    U32 responseLength() { return req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[2].bufferLength; }
};

TEST_F(PassthruTest, SmpReachesTheEnclosureExpander)
{
    load(hostJson(false,
                  {driveJson(0, "SAS", "HDD", R"("sasAddress": "0x52E5A0A1B2D30001")"), driveJson(1, "SATA", "SSD")}));
    // The expander of the enclosure, at its logical id as its topology pages name it.
    const U64 expander = 0x52E5A1B000000248ull;
    Smp general(expander, SMP_REPORT_GENERAL);
    ASSERT_EQ(general.req.run(), 0u);
    EXPECT_EQ(general.response[0], SMP_FRAME_TYPE_RESPONSE);
    // The wide port, one phy per slot, the SES device's and three virtual phys.
    EXPECT_EQ(general.response[9], 4 + 8 + 1 + 3);
    // The logical id is eight bytes, most significant first, from byte 12 of the response.
    U64 logicalId = 0;
    for (int i = 0; i < 8; ++i)
        logicalId = logicalId << 8 | general.response[12 + i];
    EXPECT_EQ(logicalId, 0x52E5A1B000000248ull);
    // The reported length is that of the answer, 72 bytes, and not the 128 the caller offered.
    EXPECT_EQ(general.responseLength(), 72u);

    // Phys 0 to 3 form the wide port, so the slots begin at phy 4: drive 0 is behind phy 4 and
    // drive 1 behind phy 5.
    Smp slot0(expander, SMP_DISCOVER, 4);
    ASSERT_EQ(slot0.req.run(), 0u);
    U64 attached = 0;
    // The attached device's SAS address starts at byte 24 and must be the one configured for drive
    // 0.
    for (int i = 0; i < 8; ++i)
        attached = attached << 8 | slot0.response[24 + i];
    EXPECT_EQ(attached, 0x52E5A0A1B2D30001ull);
    EXPECT_EQ(slot0.response[15], 0x08);  // SSP target

    Smp slot1(expander, SMP_DISCOVER, 5);
    ASSERT_EQ(slot1.req.run(), 0u);
    EXPECT_EQ(slot1.response[15], 0x01);  // SATA device

    // The expander has 16 phys, numbered 0 to 15, so 16 is one past the end. The passthrough still
    // succeeds; the expander's refusal is found only in the function result, byte 2 of the
    // response.
    Smp vacant(expander, SMP_DISCOVER, 16);
    ASSERT_EQ(vacant.req.run(), 0u);
    EXPECT_EQ(vacant.response[2], 0x10);
}

// Unlike a SCSI passthrough, which is sent once, an SMP request that fails in the IOC is repeated.
// No device has this address, so all three attempts fail and each leaves a log entry.
TEST_F(PassthruTest, SmpFailureInTheIocIsTriedThreeTimes)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    clearLog();
    Smp nowhere(0x5000000000000001ull, SMP_REPORT_GENERAL);
    EXPECT_EQ(nowhere.req.run(), AK8_STATUS_FW_SMP_FAILED);
    EXPECT_EQ(nowhere.req->cmdRsp.AKExtStat, AK8_STAT_EXT_NO_TASK_STATUS);
    EXPECT_EQ(sim().deviceLog.size(), 3u);
}

// Builds an Identify command of 64 bytes with the namespace id at byte 4 and the CNS value at byte
// 40. dataLength is what the record asks for and bufferLength what the caller really offers; they
// are separate so that a test can make them differ.
struct Nvme {
    _AK8_NVME_ENCAPSULATION_T in{};
    std::vector<U8> data;
    Request req{AK8_PASSTHRU_CMD_TYPE, AK8_NVME_ENCAP_PASSTHRU, 2};
    Nvme(U16 pid, U32 cns, U32 nsid = 0, U32 dataLength = 0, U32 bufferLength = 4096) : data(bufferLength, 0)
    {
        in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        in.header.availableSizeInBytes = sizeof in;
        in.persistentId = pid;
        in.dir = AK8_DIR_READ;
        in.encapsulatedCmdLength = 64;
        in.dataLength = dataLength;
        in.encapsulatedNVMeCmd[0] = NVME_ADMIN_IDENTIFY;
        memcpy(in.encapsulatedNVMeCmd + 4, &nsid, 4);
        memcpy(in.encapsulatedNVMeCmd + 40, &cns, 4);
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, data.data(), bufferLength, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
    const _AK8_NVME_STAT& nvme() { return req->cmdRsp.status.fwStatus.extStatus.nvmeStat; }
};

TEST_F(PassthruTest, NvmeIdentifyThroughTheController)
{
    load(hostJson(false, {driveJson(0, "NVMe", "SSD", R"("serial": "NV01", "luns": 2)"), driveJson(1, "SAS", "HDD")}));
    // Identify Controller data holds the serial number from byte 4 and the number of namespaces at
    // byte 516, which follows the two LUNs configured for the drive.
    Nvme controller(0, NVME_IDENTIFY_CNS_CONTROLLER);
    ASSERT_EQ(controller.run(), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(controller.data.data()) + 4, 4), "NV01");
    U32 namespaces;
    memcpy(&namespaces, controller.data.data() + 516, 4);
    EXPECT_EQ(namespaces, 2u);

    Nvme ns2(0, NVME_IDENTIFY_CNS_NAMESPACE, 2);
    ASSERT_EQ(ns2.run(), 0u);
    // The namespace size in blocks is the first eight bytes of the namespace data.
    U64 size;
    memcpy(&size, ns2.data.data(), 8);
    EXPECT_EQ(size, 500000u);

    Nvme ns3(0, NVME_IDENTIFY_CNS_NAMESPACE, 3);
    EXPECT_EQ(ns3.run(), 0u) << "an NVMe error shows only in the completion entry";
    EXPECT_EQ(ns3.req->cmdRsp.AKExtStat, AK8_STAT_EXT_NVME);
    EXPECT_EQ(ns3.nvme().errorResponseCount, 16);
    // The completion entry is 16 bytes with the status in the last two. Bit 0 there is the phase
    // tag, so the value is shifted right by one before it is compared with 0x0B, invalid
    // namespace.
    U16 status;
    memcpy(&status, ns3.nvme().errorResponseData + 14, 2);
    EXPECT_EQ(status >> 1, 0x0B);
    EXPECT_EQ(ns3.nvme().encapsulatedNVMeCmd[0], NVME_ADMIN_IDENTIFY);

    // A SAS drive cannot take an encapsulated NVMe command, so this fails in the IOC and, unlike
    // the bad namespace above, does give an error status.
    Nvme sas(1, NVME_IDENTIFY_CNS_CONTROLLER);
    EXPECT_EQ(sas.run(), AK8_STATUS_FW_NVME_ENCAP_FAILED);
    EXPECT_EQ(sas.req->cmdRsp.AKExtStat, AK8_STAT_EXT_NO_TASK_STATUS);
}

TEST_F(PassthruTest, NvmeDataLengthAndCommandLength)
{
    load(hostJson(false, {driveJson(0, "NVMe", "SSD")}));
    // A data length of 0 is sent as 4096: the whole answer arrives.
    Nvme whole(0, NVME_IDENTIFY_CNS_CONTROLLER, 0, 0, 4096);
    // The fill keeps the size the vector was built with. A larger one could move its storage and
    // leave the request with the old address.
    whole.data.assign(4096, 0xEE);
    ASSERT_EQ(whole.run(), 0u);
    EXPECT_NE(whole.data[4095], 0xEE);
    Nvme small(0, NVME_IDENTIFY_CNS_CONTROLLER, 0, 512, 4096);
    small.data.assign(4096, 0xEE);
    ASSERT_EQ(small.run(), 0u);
    // Only 512 bytes were asked for, so byte 600 keeps its fill although the caller's buffer
    // reaches to 4096.
    EXPECT_EQ(small.data[600], 0xEE);

    // 128 bytes is the longest command accepted; 0 and 129 are refused as invalid parameters.
    const std::pair<U16, U32> lengths[] = {
        {0, AK8_STATUS_INVALID_PARAMETER}, {129, AK8_STATUS_INVALID_PARAMETER}, {128, 0}};
    for (auto [length, expected] : lengths) {
        Nvme n(0, NVME_IDENTIFY_CNS_CONTROLLER);
        n.in.encapsulatedCmdLength = length;
        EXPECT_EQ(n.run(), expected) << length;
    }
}

TEST_F(PassthruTest, NvmeRequestMustFitTheFrameOfASizeCheckedFunction)
{
    load(hostJson(false, {driveJson(0, "NVMe", "SSD")}));
    ctrl(0)->funcType = 1;
    // The frame size counts 32-bit words: 23 words are 92 bytes, too few for the request of 96,
    // and 24 words are exactly 96.
    const std::pair<U16, U32> frames[] = {{23, AK8_STATUS_INVALID_PARAMETER}, {24, 0}};
    for (auto [words, expected] : frames) {
        ctrl(0)->requestFrameSize = words;
        Nvme n(0, NVME_IDENTIFY_CNS_CONTROLLER);  // 64 bytes: a request of 96
        EXPECT_EQ(n.run(), expected) << words;
    }
}

TEST_F(PassthruTest, CredentialsOfAPassthroughStayOutOfTheLog)
{
    ScratchDir dir;
    // The log is set up by hand and before the host is loaded, so the requests below are written
    // to the file that is read back at the end.
    writeFile("arklib8conf.ini", "DEBUGLEVEL=2\n");
    initializeDebug();
    readIniFile();
    initMutex(&gAK8Debug.m_mutex);
    gAK8Debug.mutexCreated = 1;
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    std::vector<U8> cdb = {SCSI_SECURITY_PROTOCOL_OUT, 1, 0, 1, 0, 0, 0, 0, 0, 16, 0, 0};
    ScsiPassthru p(0, cdb, 16, AK8_DIR_WRITE);
    memcpy(p.data.data(), "\x53\x45\x43\x52\x45\x54\x50\x49\x4e\x31\x32\x33\x34\x35\x36\x37", 16);
    // The result is left unchecked because only what the log says about the command matters here.
    p.run();
    // The INQUIRY is the control: its dump proves that requests are being logged, so the bytes
    // missing for the first command were held back and not just never written.
    ScsiPassthru inquiry(0, inquiryCdb(36), 36);
    inquiry.run();
    std::string log = readFile(gAK8Debug.debugFileName);
    EXPECT_NE(log.find("carries secrets, not dumped"), std::string::npos);
    // Neither the start of the payload nor the start of the CDB may appear as a hex dump, so both
    // are searched for in that form.
    EXPECT_EQ(log.find("53 45 43 52 45 54"), std::string::npos);
    EXPECT_EQ(log.find("B5 01 00 01"), std::string::npos);
    EXPECT_NE(log.find("SCSI IO request"), std::string::npos) << "other commands are dumped";
}

}  // namespace
