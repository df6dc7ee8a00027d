// Firmware images written by WRITE BUFFER through the facade and library to the
// simulated drives and SES device of the default host: the CDBs and data as the device
// got them per mode and form, at the 24-bit thresholds, the prepare's place, the
// refusals that send nothing, a failing chunk, the mirrored download that drops the
// drives failing a chunk, and a revision a second process reads.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "facade/SimFacade.h"
#include "output/messages/CliStatus.h"
#include "output/messages/Resource.h"
#include "support/FirmwareImage.h"
#include "wire/Address.h"
#include "wire/MpiDevice.h"

namespace {

using ctrltest::TestController;

constexpr U16 kDrive = 11;  // a SAS drive of enclosure 252
constexpr U16 kSes = 10;

// What one device got: its CDB, its data and whether its drive was prepared then.
struct Got {
    U16 pid;
    SimBytes cdb;
    SimBytes data;
    // Read when the hook sees the command, so it tells whether a prepare had reached the drive by
    // then.
    bool prepared;
};

SimBytes image(U32 length, const std::string& revision)
{
    const std::string b = firmwareImage(length, revision);
    return SimBytes(b.begin(), b.end());
}

// Reads n bytes, high byte first, as CDB fields are laid out: 00 80 00 gives 32768. n may be at
// most 4, and the bytes must lie inside b.
U32 be(const SimBytes& b, size_t at, int n)
{
    U32 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | b[at + i];
    return v;
}

// Runs downloads against a simulated host and keeps what its devices received. start() brings up a
// host, gets the manager and hooks instance 0, so it must come before drive(), refOf() or any
// download. The hook adds one Got per WRITE BUFFER command, and tests compare that list with the
// image and with the state the simulated device ends up in. Images are written as files into the
// test's folder and removed in TearDown.
class DriveFwDownloadSimTest : public SimFacadeTest {
 protected:
    void start(const std::string& host)
    {
        startHost(host);
        manager_ = DriveDataManager::getInstance(controller_.get());
        SimInstance* inst = SimHost::instance().find(0);
        // A test may start several hosts, and each begins with an empty list.
        got_.clear();
        inst->deviceAnswerHook = [this, inst](U8 function, const U8* frame, const AK8_DRV_BUF_ENTRY* e, U32 n) {
            if (function != MPI3_FUNCTION_SCSI_IO)
                return;
            MPI3_SCSI_IO_REQUEST req;
            memcpy(&req, frame, sizeof req);
            // The two opcodes are the 10-byte and the 16-byte form of the command; other SCSI
            // commands are not recorded.
            if (req.CDB[0] != 0x3B && req.CDB[0] != 0x96)
                return;
            // The device is taken from the newest log entry, so the log must already hold this
            // command when the hook runs.
            Got g{inst->deviceLog.back().persistentId, SimBytes(req.CDB, req.CDB + 16), {}, false};
            for (U32 i = 0; i < n; ++i)
                if (e[i].entry.type == AK8_BUF_TYPE_DATA_OUT && e[i].entry.address) {
                    // A command without a data-out buffer, such as an activation, leaves data
                    // empty.
                    const U8* p = at<U8>(e[i].entry.address);
                    g.data.assign(p, p + e[i].entry.length);
                }
            // A device that is no drive, such as the SES device, gives null here and keeps
            // prepared false.
            if (const SimDrive* d = inst->ctrl.drive(g.pid))
                g.prepared = d->activity.downloadPrepared;
            got_.push_back(g);
        };
    }
    void TearDown() override
    {
        // The manager was made with controller_, so it goes before the base class takes the host
        // down.
        DriveDataManager::resetForTest();
        for (const std::string& f : files_)
            std::remove(f.c_str());
        SimFacadeTest::TearDown();
    }
    std::string file(const SimBytes& bytes, const char* name = "fw.bin")
    {
        std::string path = dir_ + "/" + name;
        // The stream is a temporary, so it is closed and flushed by the end of this statement,
        // before a download opens the path. Writing the same name again replaces the earlier
        // image.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        files_.push_back(path);
        return path;
    }
    // The pid must name a drive of the running host: the pointer is not checked for null.
    SimDrive& drive(U16 pid) { return *SimHost::instance().find(0)->ctrl.drive(pid); }
    // Sequence number in the high half, persistent id in the low half: sequence 5 and id 1 make
    // 0x00050001.
    U32 refOf(U16 pid) { return static_cast<U32>(drive(pid).seq) << 16 | pid; }
    std::string message(int id) { return Resource::getInstance()->getCliMessage(id); }
    // The reference array of a mirrored download to the drives `ids` and the status array
    // the caller makes for it, one zeroed entry per drive (released with qk8FreeRecord).
    void mirrorArrays(const std::vector<U16>& ids, QK8_REF_ARRAY** refs, QK8_PD_IO_STATUS_ARRAY** stat)
    {
        // Each record is an 8-byte header plus its elements, 4 bytes per reference and 16 per
        // status: 20 and 56 bytes for three drives.
        const U16 n = static_cast<U16>(ids.size());
        *refs = static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(8 + 4 * n));
        *stat = static_cast<QK8_PD_IO_STATUS_ARRAY*>(qk8AllocRecord(8 + 16 * n));
        (*refs)->arrayHeader.availableNumberOfElements = (*refs)->arrayHeader.numberOfArrayElements = n;
        (*refs)->arrayHeader.sizeOfEachElementInBytes = 4;
        (*stat)->arrayHeader.availableNumberOfElements = (*stat)->arrayHeader.numberOfArrayElements = n;
        (*stat)->arrayHeader.sizeOfEachElementInBytes = 16;
        // Both arrays start out in the same order. A download shortens the references but leaves
        // the statuses in place, so afterwards equal indexes need not mean the same drive.
        for (U16 i = 0; i < n; ++i) {
            (*refs)->refArray[i].ref = refOf(ids[i]);
            (*stat)->_pdIoStatusArray[i].ref.ref = refOf(ids[i]);
        }
    }

    TestController controller_;
    DriveDataManager* manager_ = nullptr;
    std::vector<Got> got_;
    std::vector<std::string> files_;
};

TEST_F(DriveFwDownloadSimTest, ChunksGoWhereTheLastEndedWithThePrepareBeforeTheLast)
{
    start(sampleHost("default.json"));
    const SimBytes img = image(100000, "K9Z1");
    std::string error;
    ASSERT_EQ(manager_->issue_Mode7_PDFWDownload(file(img), kDrive, 1, error, refOf(kDrive), 60, true, 0, 32768), 0)
        << error;
    ASSERT_EQ(got_.size(), 4u);
    // 100000 bytes in chunks of 32768 make three whole ones and a rest of 1696 at 98304.
    const U32 offsets[] = {0, 32768, 65536, 98304};
    const U32 lengths[] = {32768, 32768, 32768, 1696};
    for (size_t i = 0; i < 4; ++i) {
        const Got& g = got_[i];
        EXPECT_EQ(g.pid, kDrive);
        EXPECT_EQ(g.cdb[0], 0x3B) << i;
        EXPECT_EQ(g.cdb[1], 0x07) << i;
        EXPECT_EQ(g.cdb[2], 0) << i;
        // In the 10-byte form the offset is in bytes 3 to 5 and the length in bytes 6 to 8, both
        // counted in bytes.
        EXPECT_EQ(be(g.cdb, 3, 3), offsets[i]) << i;
        EXPECT_EQ(be(g.cdb, 6, 3), lengths[i]) << i;
        EXPECT_EQ(g.cdb[9], 0) << i;
        EXPECT_EQ(g.data, SimBytes(img.begin() + offsets[i], img.begin() + offsets[i] + lengths[i])) << i;
        EXPECT_EQ(g.prepared, i == 3) << i;  // the prepare went out just before the last chunk
    }
    EXPECT_EQ(drive(kDrive).firmware, "K9Z1");
}

TEST_F(DriveFwDownloadSimTest, WholeImageInOneCommandPaddedTo512Bytes)
{
    start(sampleHost("default.json"));
    std::string error;
    ASSERT_EQ(manager_->issue_Mode5_PDFWDownload(file({'Q'}), kDrive, 1, error, 0), 0) << error;
    ASSERT_EQ(got_.size(), 1u);
    // The CDB names the file's real length, 1, although 512 bytes are sent.
    EXPECT_EQ(got_[0].cdb, (SimBytes{0x3B, 0x05, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
    SimBytes padded(512, 0);
    padded[0] = 'Q';
    EXPECT_EQ(got_[0].data, padded);
    EXPECT_EQ(drive(kDrive).firmware, "Q");  // an image of no format of ours names its revision first
}

TEST_F(DriveFwDownloadSimTest, FormsAtTheTwentyFourBitThresholds)
{
    struct Case {
        // The form is chosen once for the whole download. 0xFFFFFF is the largest number 24 bits
        // hold, so one byte more in a single command needs the 16-byte form. Two chunks of
        // 0x800000 fit, with offsets 0 and 0x800000. With 0x1000001 bytes the third chunk starts
        // at 0x1000000, which does not fit, and the first two then take the long form as well.
        const char* name;
        U32 length;
        U8 mode;
        U32 chunk;
        std::vector<U8> opcodes;  // per command
    } cases[] = {
        {"mode 5 at 24 bits", 0xFFFFFF, 0x05, 0, {0x3B}},
        {"mode 5 above", 0x1000000, 0x05, 0, {0x96}},
        {"16 MiB in two chunks", 0x1000000, 0x07, 0x800000, {0x3B, 0x3B}},
        {"above 16 MiB", 0x1000001, 0x07, 0x800000, {0x96, 0x96, 0x96}},
        // A whole 16 MiB chunk does not fit the 10-byte form's length.
        {"one 16 MiB chunk", 0x1000000, 0x0E, 0x1000000, {0x96}},
    };
    for (const Case& c : cases) {
        start(sampleHost("default.json"));
        // The revision carries the number of commands, T1 to T3, so that the check at the end can
        // tell this image from the drive's earlier firmware.
        const SimBytes img = image(c.length, "T" + std::to_string(c.opcodes.size()));
        const std::string path = file(img);
        std::string error;
        const int status = c.mode == 0x05 ? manager_->issue_Mode5_PDFWDownload(path, kDrive, 1, error, 0)
                           : c.mode == 0x07
                               ? manager_->issue_Mode7_PDFWDownload(path, kDrive, 1, error, 0, 0, false, 0, c.chunk)
                               : manager_->issue_ModeE_PDFWDownload(path, kDrive, error, 0, c.chunk);
        ASSERT_EQ(status, 0) << c.name << ": " << error;
        ASSERT_EQ(got_.size(), c.opcodes.size()) << c.name;
        U32 offset = 0;
        for (size_t i = 0; i < got_.size(); ++i) {
            const SimBytes& cdb = got_[i].cdb;
            EXPECT_EQ(cdb[0], c.opcodes[i]) << c.name << " " << i;
            EXPECT_EQ(cdb[1], c.mode) << c.name;
            const bool sixteen = cdb[0] == 0x96;
            // The 16-byte form has its offset in bytes 6 to 9 and its length in bytes 10 to 13;
            // bytes 2 to 5 must stay zero.
            const U32 length = sixteen ? be(cdb, 10, 4) : be(cdb, 6, 3);
            EXPECT_EQ(sixteen ? be(cdb, 6, 4) : be(cdb, 3, 3), offset) << c.name << " " << i;
            if (sixteen) {
                EXPECT_EQ(SimBytes(cdb.begin() + 2, cdb.begin() + 6), SimBytes(4, 0)) << c.name;
            }
            // Adding up the lengths sent gives the offset the next command must name, so a gap or
            // an overlap shows at once.
            offset += length;
        }
        EXPECT_EQ(offset, c.length) << c.name;
        if (c.mode == 0x0E) {
            // Mode 0x0E stages the image until it is activated; the other two modes put it into
            // use with the last command.
            EXPECT_EQ(drive(kDrive).activity.pendingFirmware, "T1") << c.name;
        } else {
            EXPECT_EQ(drive(kDrive).firmware, "T" + std::to_string(c.opcodes.size())) << c.name;
        }
        // The next round starts another host, so its manager must not be the one made for this
        // host.
        DriveDataManager::resetForTest();
    }
}

TEST_F(DriveFwDownloadSimTest, DeferredImageOfAnSesDeviceTakesEffectWhenActivated)
{
    start(sampleHost("default.json"));
    std::string error;
    ASSERT_EQ(manager_->issue_ModeE_PDFWDownload(file(image(5000, "0311")), kSes, error, 2, 2048), 0) << error;
    // 5000 bytes in chunks of 2048: two whole ones and 904.
    ASSERT_EQ(got_.size(), 3u);
    EXPECT_EQ(got_[1].cdb[2], 2);  // the caller's buffer id
    const SimEnclosure& e = SimHost::instance().find(0)->ctrl.enclosures[0];
    // Downloading alone changes just the pending revision.
    EXPECT_EQ(e.sesRevision, "0207");
    EXPECT_EQ(e.sesPendingRevision, "0311");
    ASSERT_EQ(manager_->issue_ModeF_PDFWDownload(kSes, 2), 0);
    // The activation names the buffer id the image was stored under, with offset and length zero.
    EXPECT_EQ(got_.back().cdb, (SimBytes{0x3B, 0x0F, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(got_.back().data.empty());
    // The next run reads the new revision in the SES device's INQUIRY.
    start(sampleHost("default.json"));
    U8 inquiry[248] = {};
    U8* p = inquiry;
    ASSERT_EQ(manager_->getEnclInquiryData(&p, kSes), 0);
    // Bytes 32 to 35 of standard INQUIRY data hold the product revision.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(inquiry) + 32, 4), "0311");
}

TEST_F(DriveFwDownloadSimTest, FileProblemsAndChunkSizeZeroSendNothing)
{
    start(sampleHost("default.json"));
    struct Case {
        const char* name;
        std::string path;
        U32 chunk;
        std::string error;
    } cases[] = {
        {"missing", dir_ + "/none.bin", 4096, message(CLI_STAT_FILE_READ_FAIL)},
        {"a folder", dir_, 4096, message(CLI_STAT_FILE_READ_FAIL)},
        {"empty", file({}, "empty.bin"), 4096, message(CLI_STAT_FILE_EMPTY)},
        {"chunk size 0", file(image(100, "X"), "small.bin"), 0, "untouched"},
    };
    for (const Case& c : cases) {
        std::string error = "untouched";
        EXPECT_EQ(manager_->issue_Mode7_PDFWDownload(c.path, kDrive, 1, error, 0, 0, false, 0, c.chunk), -1) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
        // Mode 5 takes no chunk size, so for the last row it would really send the good file.
        if (c.chunk != 0) {
            error.clear();
            EXPECT_EQ(manager_->issue_Mode5_PDFWDownload(c.path, kDrive, 1, error, 0), -1) << c.name;
            EXPECT_EQ(error, c.error) << c.name;
        }
    }
    EXPECT_TRUE(got_.empty());
}

TEST_F(DriveFwDownloadSimTest, FailingChunkEndsTheDownloadWithItsText)
{
    start(withFaults(sampleHost("default.json"),
                     R"("devices": [{"device": 11, "opcode": "0x3B", "after": 1, "count": 1,
                                     "sense": {"key": 4, "asc": "0x44"}}])"));
    std::string error;
    const int status =
        manager_->issue_Mode7_PDFWDownload(file(image(10000, "BAD1")), kDrive, 1, error, 0, 0, false, 0, 4096);
    // The fault lets one command pass and fails the next. 10000 bytes in chunks of 4096 would be
    // three commands, so the third, of 1808 bytes, must not go out.
    EXPECT_NE(status, 0);
    EXPECT_NE(error.find("0x4/0x44"), std::string::npos) << error;
    EXPECT_EQ(got_.size(), 2u);  // nothing after the failing chunk
    EXPECT_NE(drive(kDrive).firmware, "BAD1");
}

// The drives of slots 0 to 2 take the chunks of one mirrored download; the one of slot 1
// fails the second.
TEST_F(DriveFwDownloadSimTest, MirroredChunksDropTheDrivesThatFail)
{
    start(withFaults(sampleHost("default.json"),
                     R"("mirrorIo": [{"drive": 18, "sense": "HardwareError", "after": 1, "times": 9}])"));
    QK8_REF_ARRAY* refs = nullptr;
    QK8_PD_IO_STATUS_ARRAY* stat = nullptr;
    // The middle drive is the one to fail, so closing the gap in the reference list is tested as
    // well.
    mirrorArrays({17, 18, 2}, &refs, &stat);
    std::string error;
    const int status =
        manager_->issue_Mode_7_E_Parallel_Download(file(image(10000, "PAR7")), 0x07, true, &refs, error, &stat, 4096);
    // The last chunk's code: the drives left all took it.
    EXPECT_EQ(status, 0) << error;
    // The references have closed up: drive 2 moved from place 2 to place 1.
    ASSERT_EQ(refs->arrayHeader.availableNumberOfElements, 2);
    EXPECT_EQ(refs->refArray[0].qkDevRef.persistentId, 17);
    EXPECT_EQ(refs->refArray[1].qkDevRef.persistentId, 2);
    EXPECT_EQ(stat->_pdIoStatusArray[0].senseKey, 0);
    // Drive 18 keeps its place and the sense of the chunk it failed, although the download went on
    // without it.
    EXPECT_EQ(stat->_pdIoStatusArray[1].senseKey, 4);
    EXPECT_EQ(stat->_pdIoStatusArray[1].asc, 0x44);
    EXPECT_EQ(stat->_pdIoStatusArray[2].senseKey, 0);
    EXPECT_EQ(drive(17).firmware, "PAR7");
    EXPECT_EQ(drive(2).firmware, "PAR7");
    EXPECT_NE(drive(18).firmware, "PAR7");
    qk8FreeRecord(refs);
    qk8FreeRecord(stat);
}

// With the prepare asked for, the drives left are readied just before the last chunk, so
// that each refuses a last chunk that leaves its image short of what its header names:
// both drives of a cut image fail there with their sense, and neither takes it.
TEST_F(DriveFwDownloadSimTest, MirroredCutImageIsRefusedAtItsLastChunk)
{
    start(sampleHost("default.json"));
    const std::vector<U16> ids = {17, 2};
    QK8_REF_ARRAY* refs = nullptr;
    QK8_PD_IO_STATUS_ARRAY* stat = nullptr;
    mirrorArrays(ids, &refs, &stat);
    const SimBytes whole = image(20000, "CUT1");
    std::string error;
    DriveDataManager::MirroredPrepare prepare;
    // The header names 20000 bytes but the file has 10000, so the third chunk ends the data too
    // early.
    const int status = manager_->issue_Mode_7_E_Parallel_Download(file(SimBytes(whole.begin(), whole.begin() + 10000)),
                                                                  0x07, true, &refs, error, &stat, 4096, &prepare);
    EXPECT_EQ(status, QK8_DCMD_STAT_OK_WITH_ALERT) << error;
    // The prepare itself succeeded, so the refusals below come from the last chunk.
    EXPECT_EQ(prepare.status, 0);
    EXPECT_TRUE(prepare.chunkTaken);
    EXPECT_EQ(refs->arrayHeader.availableNumberOfElements, 0);
    for (int i = 0; i < 2; ++i) {
        // Check condition, with the sense key for an illegal request and the code for an invalid
        // field in the parameter list.
        EXPECT_EQ(stat->_pdIoStatusArray[i].SCSIStatus, 2) << ids[i];
        EXPECT_EQ(stat->_pdIoStatusArray[i].senseKey, 5) << ids[i];
        EXPECT_EQ(stat->_pdIoStatusArray[i].asc, 0x26) << ids[i];
        EXPECT_NE(drive(ids[i]).firmware, "CUT1");
        // The refusal also ends the prepared state, so it does not carry over to a later download.
        EXPECT_FALSE(drive(ids[i]).activity.downloadPrepared);
    }
    qk8FreeRecord(refs);
    qk8FreeRecord(stat);
}

// Calls the step between two chunks directly, with arrays made by hand. Either a sense key or an
// IOC status other than 0 counts as a failure and removes the drive from the references.
TEST_F(DriveFwDownloadSimTest, DropStepKeepsWhoPassedAndRecordsWhoFailed)
{
    start(sampleHost("default.json"));
    // Per drive: the chunk's outcome (sense key, IOC status); 0 and 0 passed.
    struct Case {
        const char* name;
        std::vector<std::pair<U8, U16>> outcomes;
        std::vector<U16> kept;
    } cases[] = {
        {"all pass", {{0, 0}, {0, 0}, {0, 0}}, {1, 2, 3}},
        {"middle fails", {{0, 0}, {4, 0}, {0, 0}}, {1, 3}},
        {"device gone", {{0, 0}, {0, 0}, {0, 0x43}}, {1, 2}},
        {"all fail", {{4, 0}, {2, 0}, {0, 7}}, {}},
    };
    for (const Case& c : cases) {
        auto* refs = static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(8 + 4 * 3));
        refs->arrayHeader.availableNumberOfElements = refs->arrayHeader.numberOfArrayElements = 3;
        auto* bkp = static_cast<QK8_PD_IO_STATUS_ARRAY*>(qk8AllocRecord(8 + 16 * 3));
        auto* chunk = static_cast<QK8_PD_IO_STATUS_ARRAY*>(qk8AllocRecord(8 + 16 * 3));
        bkp->arrayHeader.availableNumberOfElements = chunk->arrayHeader.availableNumberOfElements = 3;
        chunk->arrayHeader.sizeOfEachElementInBytes = 16;
        for (U16 i = 0; i < 3; ++i) {
            // Sequence number 5 and persistent ids 1 to 3, the same layout as refOf gives.
            const U32 ref = 0x00050000u | (i + 1);
            refs->refArray[i].ref = ref;
            bkp->_pdIoStatusArray[i].ref.ref = ref;
            // The chunk's answers come in another order than the list.
            QK8_PD_IO_STATUS& s = chunk->_pdIoStatusArray[2 - i];
            s.ref.ref = ref;
            s.senseKey = c.outcomes[i].first;
            s.IOCStatus = c.outcomes[i].second;
        }
        manager_->repopulatePdRefAndStat(&refs, &bkp, &chunk);
        std::vector<U16> kept;
        for (U16 i = 0; i < refs->arrayHeader.availableNumberOfElements; ++i) {
            kept.push_back(refs->refArray[i].qkDevRef.persistentId);
            EXPECT_EQ(refs->refArray[i].qkDevRef.seqNum, 5) << c.name;
        }
        // Sorted because the order of the drives kept is not part of what is checked.
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, c.kept) << c.name;
        EXPECT_EQ(refs->arrayHeader.numberOfArrayElements, c.kept.size()) << c.name;
        // The step must leave all three bits of 0x38 set in the header, even when no drive is
        // left.
        EXPECT_EQ(refs->arrayHeader.info & 0x38, 0x38) << c.name;
        EXPECT_EQ(bkp->arrayHeader.sizeOfEachElementInBytes, 16) << c.name;
        // The lasting statuses stay in the order of the original list and take in every drive's
        // outcome, passed or failed.
        for (U16 i = 0; i < 3; ++i) {
            EXPECT_EQ(bkp->_pdIoStatusArray[i].senseKey, c.outcomes[i].first) << c.name << " " << i;
            EXPECT_EQ(bkp->_pdIoStatusArray[i].IOCStatus, c.outcomes[i].second) << c.name << " " << i;
        }
        qk8FreeRecord(refs);
        qk8FreeRecord(bkp);
        // The step leaves the chunk's array to its caller, who frees all three.
        qk8FreeRecord(chunk);
    }
}

TEST_F(DriveFwDownloadSimTest, ParallelWholeImageAndActivation)
{
    start(sampleHost("default.json"));
    auto* refs = static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(8 + 4 * 2));
    refs->arrayHeader.availableNumberOfElements = refs->arrayHeader.numberOfArrayElements = 2;
    refs->arrayHeader.sizeOfEachElementInBytes = 4;
    refs->refArray[0].ref = refOf(13);
    refs->refArray[1].ref = refOf(14);
    // Unlike the mirrored download, this call makes the status array itself; the caller releases
    // it with qk8FreeRecord.
    QK8_PD_IO_STATUS_ARRAY* stat = nullptr;
    std::string error;
    ASSERT_EQ(manager_->issue_Mode5_Parallel_Download(true, file(image(3000, "W5P")), refs, error, &stat), 0) << error;
    ASSERT_NE(stat, nullptr);
    EXPECT_EQ(stat->_pdIoStatusArray[1].SCSIStatus, 0);
    EXPECT_EQ(drive(13).firmware, "W5P");
    EXPECT_EQ(drive(14).firmware, "W5P");
    qk8FreeRecord(stat);
    // Cleared after the release so that the check below proves the activation made an array of its
    // own.
    stat = nullptr;
    // Activation without a staged image is refused by each drive and changes nothing.
    refs->refArray[0].ref = refOf(13);
    refs->refArray[1].ref = refOf(14);
    EXPECT_EQ(manager_->issue_ModeF_Parallel_Download(true, refs, &stat), 2);
    ASSERT_NE(stat, nullptr);
    for (int i = 0; i < 2; ++i) {
        // The sense key of an illegal request with the code for a command sequence error.
        EXPECT_EQ(stat->_pdIoStatusArray[i].senseKey, 5) << i;
        EXPECT_EQ(stat->_pdIoStatusArray[i].asc, 0x2C) << i;
    }
    EXPECT_EQ(drive(13).firmware, "W5P");
    qk8FreeRecord(stat);
    qk8FreeRecord(refs);
}

// The revision a download leaves is what another process, starting over the same state
// file, reads in the drive's INQUIRY.
TEST_F(DriveFwDownloadSimTest, DownloadIsSeenByASecondProcess)
{
    start(sampleHost("default.json"));
    std::string error;
    ASSERT_EQ(manager_->issue_Mode5_PDFWDownload(file(image(700, "SEEN2")), kDrive, 1, error, 0), 0) << error;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child inherits the parent's manager through fork, so it drops that and starts the
        // host again; otherwise it would not be reading what the download stored.
        DriveDataManager::resetForTest();
        startHost(sampleHost("default.json"));
        DriveDataManager* m = DriveDataManager::getInstance(controller_.get());
        U8 inquiry[248] = {};
        U8* p = inquiry;
        // The drive answers a standard INQUIRY like an SES device does.
        const bool seen = m->getEnclInquiryData(&p, kDrive) == 0 && memcmp(inquiry + 32, "SEEN", 4) == 0;
        // The outcome travels in the exit code because a failed expectation in the child would not
        // reach the parent's results. _exit also keeps the child out of TearDown, which would
        // delete the parent's files.
        _exit(seen ? 0 : 1);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace
