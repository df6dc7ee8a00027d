// Passthrough, topology, component-image and phy requests over the fake library: the
// records and buffers each sends, the SCSI re-send, the second passes at their
// boundaries, claimed sizes that are refused, and ownership after failures.
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/ArkLIBFacadeImage.h"
#include "facade/ArkLIBFacadePassthru.h"
#include "facade/ArkLIBFacadePhy.h"
#include "facade/FakeSends.h"
#include "wire/Address.h"
#include "wire/Ak8Requests.h"

using namespace facadetest;

namespace {

// ---- Device passthrough ----

void checkCondition(_AK8_LIB_CMD_PARAM_T* b, U8 key)
{
    // Marks the block as a check condition with fixed-format sense. The length covers 18 bytes
    // although just the format byte and the key are written; the key is what the tests here vary.
    _AK8_SCSI_STAT& s = b->cmdRsp.status.fwStatus.extStatus.scsiStat;
    b->cmdRsp.AKExtStat = AK8_STAT_EXT_SCSI;
    s.scsiStatus = 2;
    s.senseDataLength = 18;
    s.senseData[0] = 0x70;
    s.senseData[2] = key;
}

TEST_F(FacadeTest, ScsiPassthruTakesItsDirectionFromTheDataBufferAndIsResent)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        // Sends 0, 1 and 2 meet a unit attention and send 3 is left good, which makes four sends
        // with three sleeps between them.
        if (n < 3)
            checkCondition(b, 6);
    };
    _AK8_SCSI_PASSTHRU_T req;
    // The fill pattern tells apart what the facade sets from what it passes on: dir and the header
    // must change, while cdbLength has to arrive as 0xCC.
    memset(&req, 0xCC, sizeof req);
    U8 data[512];
    _CLI_PT_DATA_BUF_T buf{addr(data), sizeof data, AK8_DIR_READ, {}};
    EXPECT_EQ(ArkLIBFacadeDevicePassthru::getInstance()->issueSCSIPassthru(0, &req, &buf), 0);
    ASSERT_EQ(gSent.size(), 4u);
    EXPECT_EQ(gSleeps, (std::vector<U32>{1, 1, 1}));
    const Sent& s = gSent[0];
    EXPECT_EQ(s.cmdType, AK8_PASSTHRU_CMD_TYPE);
    EXPECT_EQ(s.cmd, AK8_SCSI_PASSTHRU);
    EXPECT_EQ(allLengthsOf(s), (std::vector<U32>{56, 512}));
    EXPECT_EQ(directionsOf(s), (std::vector<U32>{W, R}));
    _AK8_SCSI_PASSTHRU_T sent;
    memcpy(&sent, s.buffers[0].bytes.data(), sizeof sent);
    // The direction is taken from the data buffer, not from the record, which still held the 0xCC
    // pattern when the caller passed it in.
    EXPECT_EQ(sent.dir, 2);
    EXPECT_EQ(sent.header.info, 1);
    EXPECT_EQ(sent.header.availableSizeInBytes, 56u);
    EXPECT_EQ(sent.cdbLength, 0xCC);
}

TEST_F(FacadeTest, NvmeAndSmpPassthruAreSentOnce)
{
    // The answer offers the same sense that gets a SCSI passthrough re-sent, together with a
    // failure status, so one send per call shows that the command type rules out a retry.
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        checkCondition(b, 6);  // not a SCSI passthrough: never re-sent
        b->cmdRsp.AKStatus = 0x10000001;
    };
    _AK8_NVME_ENCAPSULATION_T nvme;
    memset(&nvme, 0, sizeof nvme);
    U8 data[4096];
    _CLI_PT_DATA_BUF_T buf{addr(data), sizeof data, AK8_DIR_WRITE, {}};
    EXPECT_NE(ArkLIBFacadeDevicePassthru::getInstance()->issueNVMEPassthru(0, &nvme, &buf), 0);
    _AK8_SMP_PASSTHRU_T smp;
    memset(&smp, 0, sizeof smp);
    U8 request[40], response[1028];
    EXPECT_NE(ArkLIBFacadeDevicePassthru::getInstance()->issueSMPPassthru(0, &smp, request, sizeof request, response,
                                                                          sizeof response),
              0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_TRUE(gSleeps.empty());
    EXPECT_EQ(gSent[0].cmd, AK8_NVME_ENCAP_PASSTHRU);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{160, 4096}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, W}));
    // A write buffer gives direction 1 here, where the read buffer of the SCSI test gives 2.
    EXPECT_EQ(gSent[0].buffers[0].bytes[14], 1);  // dir
    EXPECT_EQ(gSent[1].cmd, AK8_SMP_PASSTHRU);
    EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{24, 40, 1028}));
    EXPECT_EQ(directionsOf(gSent[1]), (std::vector<U32>{W, R, R}));
    // The record was zeroed by the test, so the facade itself filled in its size of 24 bytes.
    EXPECT_EQ(gSent[1].buffers[0].bytes[4], 24);  // availableSizeInBytes
}

TEST_F(FacadeTest, MpiMessageFramesFollowTheFunction)
{
    struct Case {
        U16 function;
        bool data;
        std::vector<U32> lengths;
    };
    U8 req[64], reply[64], data[112];
    // The lengths list request frame, reply frame and, if given, data. Function 0x01 appears twice
    // so that the third entry depends on the data pointer alone, and 0x30 has no known frame sizes
    // but still goes out with two empty entries.
    for (const Case& c : {Case{0x08, false, {64, 64}}, Case{0x01, true, {32, 16, 112}}, Case{0x01, false, {32, 16}},
                          Case{0x82, false, {16, 16}}, Case{0x30, false, {0, 0}}}) {
        gSent.clear();
        // The size is passed as 112 even when the pointer is null: the null pointer by itself must
        // drop the data buffer.
        ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(0, req, reply, c.function, AK8_DIR_READ,
                                                                     c.data ? data : nullptr, sizeof data);
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(gSent[0].cmd, AK8_MPI_MSG_PASSTHRU);
        EXPECT_EQ(allLengthsOf(gSent[0]), c.lengths) << c.function;
    }
    gSent.clear();
    U8 up[48], upReply[32], status[32];
    // The pattern is counted after both uploads to show that neither call touched the status area.
    memset(status, 0x44, sizeof status);
    ArkLIBFacadeDevicePassthru::getInstance()->issueMPIMessagePassthruDiagBufferUpload(0, up, upReply, status, data,
                                                                                       sizeof data);
    ArkLIBFacadeDevicePassthru::getInstance()->issueMPIMessagePassthruDiagBufferUpload(0, up, upReply, status, nullptr,
                                                                                       0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{48, 32, 112}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, R, R}));
    EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{48, 32}));
    EXPECT_EQ(std::count(status, status + 32, 0x44), 32);  // accepted, never written
}

// size is what the header of the first pass claims, and sends is 1 when that claim is refused
// before a second pass.
struct TopologyCase {
    const char* name;
    U32 size;
    bool failSecond;
    size_t sends;
    int code;
};

class TopologyTest : public FacadeTest, public ::testing::WithParamInterface<TopologyCase> {};

TEST_P(TopologyTest, BlockIsReadAtTheSizeItsHeaderGives)
{
    const TopologyCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        // The first pass has room for the 8-byte header alone. The size written there becomes the
        // length of the second pass.
        if (n == 0)
            bufferOf<_AK8_API_HEADER>(b, 0)->availableSizeInBytes = c.size;
        if (n == 1 && c.failSecond)
            b->cmdRsp.AKStatus = 0x10000001;
    };
    // A recognisable non-null pointer that is never dereferenced. Starting from null, an untouched
    // pointer could not be told from one the facade had reset.
    U8* mine = reinterpret_cast<U8*>(0x1);
    EXPECT_EQ(ArkLIBFacadeDevicePassthru::getInstance()->getTopology(0, &mine), c.code);
    ASSERT_EQ(gSent.size(), c.sends);
    EXPECT_EQ(gSent[0].cmdType, AK8_CTRL_CMD_TYPE);
    EXPECT_EQ(gSent[0].cmd, AK8_GET_TOPOLOGY_INFO);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{8}));
    if (c.sends == 2) {
        EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{c.size}));
    }
    if (c.code == 0) {
        EXPECT_NE(mine, reinterpret_cast<U8*>(0x1));
        // On success the block belongs to the caller, who releases it with qk8FreeRecord.
        qk8FreeRecord(mine);
    } else {
        // A failure in either pass leaves the caller's pointer as it was, so there is nothing to
        // free.
        EXPECT_EQ(mine, reinterpret_cast<U8*>(0x1));
    }
}

// A claim of 0 is not refused: it leads to a second pass of length 0, whose failure is returned. A
// claim of 0x80000000 ends after the first send, before a block of that size is requested.
INSTANTIATE_TEST_SUITE_P(Passes, TopologyTest,
                         ::testing::Values(TopologyCase{"Whole", 3000, false, 2, 0},
                                           TopologyCase{"SecondPassFails", 3000, true, 2, 0x10000001},
                                           TopologyCase{"EmptyBlock", 0, true, 2, 0x10000001},
                                           TopologyCase{"ClaimTooLarge", 0x80000000u, false, 1,
                                                        static_cast<int>(kQk8ReplyTooLarge)}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Component images ----

TEST_F(FacadeTest, DownloadSendsTheImageOnlyToTransferItAndTheFlushRateOnlyToActivate)
{
    // flags is the expected writeCacheFlushRate in the record that was sent, not an input.
    struct Case {
        U8 action;
        std::vector<U32> lengths;
        U8 flags;
    };
    U8 image[300];
    // Action 1 is the one that adds the 300-byte image; the others send the 16-byte record alone.
    // The flush rate argument is 0xFE each time and arrives as 2, its low two bits, for actions 2
    // and 3 and as 0 for the rest.
    for (const Case& c :
         {Case{1, {16, 300}, 0}, Case{2, {16}, 2}, Case{3, {16}, 2}, Case{4, {16}, 0}, Case{5, {16}, 0}}) {
        gSent.clear();
        gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            // The call fails and still carries download details, so the test can check that rsp
            // reaches the caller along with the error code.
            b->cmdRsp.AKStatus = 0x40000005;
            b->cmdRsp.AKExtStat = AK8_STAT_EXT_CI_DOWNLOAD;
            b->cmdRsp.status.fwStatus.extStatus.cImageDownload.pendingCount = 3;
        };
        _AK8_RSP_STATUS_T rsp{};
        EXPECT_NE(ArkLIBFacadeImage::getInstance()->downloadComponentImage(0, c.action, image, sizeof image, 0xFE, rsp),
                  0);
        EXPECT_EQ(rsp.status.fwStatus.extStatus.cImageDownload.pendingCount, 3);  // even on failure
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(gSent[0].cmd, AK8_DOWNLOAD_COMPONENT_IMAGE);
        EXPECT_EQ(allLengthsOf(gSent[0]), c.lengths) << int(c.action);
        _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T sent;
        memcpy(&sent, gSent[0].buffers[0].bytes.data(), sizeof sent);
        EXPECT_EQ(sent.action, c.action);
        EXPECT_EQ(sent.writeCacheFlushRate, c.flags);
        EXPECT_EQ(sent.header.availableSizeInBytes, 16u);
    }
}

struct UploadCase {
    const char* name;
    U32 imageSize;
    bool failSecond;
    size_t sends;
    int code;
    // Whether the caller's pointer is set on return. This is independent of code: after a failed
    // second pass the image is handed over too and the caller has to free it.
    bool handedOver;
    U32 secondClaim = 0;  // the ImageSize of the image the second pass returns
};

class UploadTest : public FacadeTest, public ::testing::WithParamInterface<UploadCase> {};

TEST_P(UploadTest, ImageIsReadAtTheSizeItsHeaderGives)
{
    const UploadCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        // The image travels in buffer 1 and holds its own size as four bytes at offset 24, well
        // inside the 256 bytes of the first pass.
        if (n == 0)
            memcpy(bufferOf(b, 1) + 24, &c.imageSize, 4);
        // The second buffer is imageSize bytes long, and the size field ends at 24 + 4 = 28.
        // Writing it into a shorter image would run past the buffer.
        if (n == 1 && c.imageSize >= 28)
            memcpy(bufferOf(b, 1) + 24, &c.secondClaim, 4);
        if (n == 1 && c.failSecond)
            b->cmdRsp.AKStatus = 0x10000001;
    };
    _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T info{};
    info.componentType = AK8_COMP_IMG_BIOS;
    U8* image = nullptr;
    EXPECT_EQ(ArkLIBFacadeImage::getInstance()->uploadComponentImage(0, &info, &image), c.code);
    ASSERT_EQ(gSent.size(), c.sends);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{16, 256}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, R}));
    if (c.sends == 2) {
        // The upload record is sent again with its 16 bytes; just the image buffer changes its
        // length.
        EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{16, c.imageSize}));
    }
    EXPECT_EQ(image != nullptr, c.handedOver);
    qk8FreeRecord(image);
}

// The size is checked twice. 0xFFFFFFF0 is refused from the first header, so one send is made and
// no image is handed over. The second header is compared with the buffer: in 300 bytes a claim of
// 300 is accepted and 301 refused. The 70000-byte image leaves its second claim at 0, so a claim
// below the buffer size is accepted.
INSTANTIATE_TEST_SUITE_P(
    Passes, UploadTest,
    ::testing::Values(UploadCase{"Image", 70000, false, 2, 0, true},
                      // The image is the caller's once allocated.
                      UploadCase{"SecondPassFails", 70000, true, 2, 0x10000001, true},
                      // An image too short to hold its own size, or one
                      // whose own header claims more than its buffer
                      // holds, is refused: its reader would overrun.
                      UploadCase{"EmptyImage", 0, false, 2, static_cast<int>(kQk8ReplyTooLarge), true},
                      UploadCase{"SecondHeaderClaimsMore", 300, false, 2, static_cast<int>(kQk8ReplyTooLarge), true,
                                 301},
                      UploadCase{"SecondHeaderClaimsItsSize", 300, false, 2, 0, true, 300},
                      UploadCase{"ClaimTooLarge", 0xFFFFFFF0u, false, 1, static_cast<int>(kQk8ReplyTooLarge), false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ComponentCase {
    const char* name;
    U16 components;
    U32 secondLength;  // 0: one pass
};

class FlashVersionTest : public FacadeTest, public ::testing::WithParamInterface<ComponentCase> {};

TEST_P(FlashVersionTest, FourComponentsOutgrowTheFirstPass)
{
    const ComponentCase& c = GetParam();
    // The component array begins at offset 140 of the manifest, with elements of 248 bytes. Each
    // pass gets the same count, so the second pass sees the array it was sized for.
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) { putArray(bufferOf(b, 0) + 140, c.components, 0, 248); };
    _AK8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    _AK8_DRIVER_VERSION_T drv{};
    _AK8_LIBRARY_VER_T lib{};
    _AK8_DRIVER_VERSION_T* pDrv = &drv;
    _AK8_LIBRARY_VER_T* pLib = &lib;
    ASSERT_EQ(ArkLIBFacadeImage::getInstance()->readFlashComponentVersionInfo(0, &manifest, &pDrv, &pLib, false), 0);
    ASSERT_NE(manifest, nullptr);
    qk8FreeRecord(manifest);
    ASSERT_EQ(gSent.size(), c.secondLength ? 2u : 1u);
    EXPECT_EQ(gSent[0].cmd, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{1024, 72, 20}));
    if (c.secondLength) {
        // The version records keep their 72 and 20 bytes; the manifest is the part that is read
        // again at a new length.
        EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{c.secondLength, 72, 20}));
    }
}

// The manifest needs 140 bytes, 8 for the array header and 248 per component. Three give 892,
// which fits into 1024; four give 1140 and force the second pass.
INSTANTIATE_TEST_SUITE_P(Boundary, FlashVersionTest,
                         ::testing::Values(ComponentCase{"Three", 3, 0}, ComponentCase{"Four", 4, 1140}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, LibraryVersionAloneNeedsNoManifest)
{
    // Must come back unchanged, because this form of the call reads no manifest and has nothing to
    // hand over.
    auto* mine = reinterpret_cast<_AK8_CI_MANIFEST_DETAILS_T*>(0x1);
    _AK8_LIBRARY_VER_T lib{};
    _AK8_LIBRARY_VER_T* pLib = &lib;
    ASSERT_EQ(ArkLIBFacadeImage::getInstance()->readFlashComponentVersionInfo(0, &mine, nullptr, &pLib, true), 0);
    EXPECT_EQ(mine, reinterpret_cast<_AK8_CI_MANIFEST_DETAILS_T*>(0x1));
    ASSERT_EQ(gSent.size(), 1u);
    // The manifest and driver entries stay in the list with length 0, so the library version keeps
    // index 2.
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{0, 0, 20}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{R, R, R}));
    EXPECT_EQ(gSent[0].buffers[0].desc.address, 0u);
}

TEST_F(FacadeTest, FailedFlashVersionReadReturnsNoManifest)
{
    // The index of the pass that fails: 0 stops after one send, 1 after two.
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            // Nine components need 148 + 9 * 248 = 2380 bytes, more than the 1024 of the first
            // pass, so a second pass is certain unless the first one fails.
            putArray(bufferOf(b, 0) + 140, 9, 0, 248);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        _AK8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
        EXPECT_EQ(
            ArkLIBFacadeImage::getInstance()->readFlashComponentVersionInfo(0, &manifest, nullptr, nullptr, false),
            0x10000001);
        // Holds for a failing second pass too, where the first had already succeeded: unlike the
        // image upload, this call hands over nothing on failure.
        EXPECT_EQ(manifest, nullptr);
        EXPECT_EQ(gSent.size(), failing + 1);
    }
}

struct PackageCase {
    const char* name;
    U16 listed, manifested;
    // If one record is too small, both are read again, so the expected lengths come as a pair.
    std::vector<U32> secondLengths;  // list and manifest; empty: one pass
};

class PackageDetailsTest : public FacadeTest, public ::testing::WithParamInterface<PackageCase> {};

TEST_P(PackageDetailsTest, BothRecordsAreReReadWhenEitherOutgrowsTheFirstPass)
{
    const PackageCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        // The list starts with its array, while the manifest has 140 bytes in front of its own;
        // the same count therefore needs 140 bytes more in the manifest.
        putArray(bufferOf(b, 1), c.listed, 0, 248);
        putArray(bufferOf(b, 2) + 140, c.manifested, 0, 248);
    };
    U8 package[2000] = {};
    _AK8_FLASH_COMPONENT_INFO_LIST_T* list = nullptr;
    _AK8_CI_MANIFEST_DETAILS_T* manifest = nullptr;
    ASSERT_EQ(
        ArkLIBFacadeImage::getInstance()->readFileComponentImageDetails(package, sizeof package, &list, &manifest), 0);
    ASSERT_TRUE(list && manifest);
    qk8FreeRecord(list);
    qk8FreeRecord(manifest);
    ASSERT_EQ(gSent.size(), c.secondLengths.empty() ? 1u : 2u);
    // The package is a file in memory and the call takes no controller, so the request goes out
    // under the id 0xFFFFFFFF.
    EXPECT_EQ(gSent[0].ctrlId, 0xFFFFFFFFu);
    EXPECT_EQ(gSent[0].cmd, AK8_READ_COMPONENT_IMAGE_DETAILS);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{2000, 1024, 1024}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, R, R}));
    if (!c.secondLengths.empty()) {
        EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{2000, c.secondLengths[0], c.secondLengths[1]}));
    }
}

// List lengths are 8 + 248 per entry, manifest lengths 148 + 248 per entry. With 2 and 4 entries
// the list would fit at 504 bytes, but the manifest needs 1140 and both are re-read. With 5 and 1
// the list needs 1248, and the manifest shrinks to its exact 396.
INSTANTIATE_TEST_SUITE_P(Boundary, PackageDetailsTest,
                         ::testing::Values(PackageCase{"ThreeAndThree", 3, 3, {}},
                                           PackageCase{"FourAndFour", 4, 4, {1000, 1140}},
                                           PackageCase{"ManifestAloneTooLarge", 2, 4, {504, 1140}},
                                           PackageCase{"ListAloneTooLarge", 5, 1, {1248, 396}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, PackageBeyondFourGibibytesIsRefusedUncut)
{
    U8 package[16] = {};
    auto* list = reinterpret_cast<_AK8_FLASH_COMPONENT_INFO_LIST_T*>(0x1);
    auto* manifest = reinterpret_cast<_AK8_CI_MANIFEST_DETAILS_T*>(0x1);
    // Cut to 32 bits, 0x100000010 would become 16, just the size of the array, and the request
    // would look valid. The length therefore has to be refused before anything is sent.
    int code =
        ArkLIBFacadeImage::getInstance()->readFileComponentImageDetails(package, 0x100000010ull, &list, &manifest);
    EXPECT_EQ(code, 0x10000009);
    EXPECT_TRUE(gSent.empty());
    EXPECT_EQ(list, reinterpret_cast<_AK8_FLASH_COMPONENT_INFO_LIST_T*>(0x1));
    __RESP_PARAMS p;
    // The refusal happens without a library answer, so it must also be recorded in
    // ResponseHandler, where the error is read for output.
    ResponseHandler::getAk8ResponseData(&p);
    EXPECT_EQ(p.errorToReturn, 0x10000009u);
    // 4 GiB - 1 still travels (a library that only looks at the descriptor).
    static U32 length;
    setFacadeLibCommand([](_AK8_LIB_CMD_PARAM_T* b) -> U32 {
        length = b->databuf[0].length;
        return b->cmdRsp.AKStatus = 0x10000001;
    });
    list = nullptr;
    manifest = nullptr;
    EXPECT_EQ(ArkLIBFacadeImage::getInstance()->readFileComponentImageDetails(package, 0xFFFFFFFFull, &list, &manifest),
              0x10000001);
    EXPECT_EQ(length, 0xFFFFFFFFu);
    EXPECT_EQ(list, nullptr);
}

// ---- Phys and lanes ----

struct PhyCase {
    const char* name;
    bool lanes;
    U16 count;
    // Length of the data buffer in the second pass; 0 if the first pass is enough.
    U32 secondLength;
};

class PhyPassTest : public FacadeTest, public ::testing::WithParamInterface<PhyCase> {};

TEST_P(PhyPassTest, ThirtyTwoPhysOutgrowTheFirstPass)
{
    const PhyCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        // Without the filled mark the facade would zero the buffer after the call, and the count
        // written next would be gone before it is read.
        markAllFilled(b);
        putArray(bufferOf(b, 2), c.count, 0, 32);
    };
    void* array = nullptr;
    int code = c.lanes ? ArkLIBFacadePhy::getInstance()->getPCIeLaneConnectionsInfo(
                             0, reinterpret_cast<QK8_PCIE_LANE_CONNECTION_ARRAY**>(&array))
                       : ArkLIBFacadePhy::getInstance()->getSASPhyConnectionsInfo(
                             0, reinterpret_cast<QK8_SAS_PHY_CONNECTION_ARRAY**>(&array));
    ASSERT_EQ(code, 0);
    ASSERT_NE(array, nullptr);
    qk8FreeRecord(array);
    ASSERT_EQ(gSent.size(), c.secondLength ? 2u : 1u);
    // Both passes must carry the same opcode and an empty mailbox; the second differs just in the
    // room it offers.
    for (const Sent& s : gSent) {
        EXPECT_EQ(s.frame().opCode, c.lanes ? 0x09010000u : 0x08010000u);
        expectOnlyBytes(mboxOf(s), {});
    }
    // The last send is the one whose buffer held the complete array, be it the first pass with
    // 1024 bytes or the second.
    EXPECT_EQ(gSent.back().buffers[2].desc.length, c.secondLength ? c.secondLength : 1024);
}

// The array takes 8 bytes of header and 32 per element. 31 elements need 1000 bytes and fit into
// 1024; 32 need 1032 and are read again.
INSTANTIATE_TEST_SUITE_P(Boundary, PhyPassTest,
                         ::testing::Values(PhyCase{"NoPhys", false, 0, 0}, PhyCase{"ThirtyOnePhys", false, 31, 0},
                                           PhyCase{"ThirtyTwoPhys", false, 32, 1032},
                                           PhyCase{"ThirtyTwoLanes", true, 32, 1032}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, FailedPhyReadLeavesANullPointer)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            // 40 phys need 8 + 40 * 32 = 1288 bytes, so the second pass is reached whenever the
            // first succeeds.
            putArray(bufferOf(b, 2), 40, 0, 32);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        QK8_SAS_PHY_CONNECTION_ARRAY* phys = nullptr;
        EXPECT_EQ(ArkLIBFacadePhy::getInstance()->getSASPhyConnectionsInfo(0, &phys), 0x10000001);
        // The array of a successful first pass is not handed over when the second fails, so the
        // caller has nothing to free in either round.
        EXPECT_EQ(phys, nullptr);
        EXPECT_EQ(gSent.size(), failing + 1);
    }
}

TEST_F(FacadeTest, SpeedLimitsCarryTheFreshReferenceWhateverTheCallersMailbox)
{
    for (bool lanes : {false, true}) {
        for (bool refreshFails : {false, true}) {
            gSent.clear();
            gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
                markAllFilled(b);
                if (n == 0) {
                    // The first send refreshes the controller's static info. The reference found
                    // there must reach the mailbox of the second send.
                    bufferOf<QK8_CTRL_STATIC_INFO>(b, 2)->ref.ref = 0x00440000;
                    if (refreshFails)
                        b->cmdRsp.AKStatus = 0x10000003;
                }
            };
            // Room for the 8-byte array header and three elements of 8 bytes. The count set below
            // gives the 32 bytes expected as the length of the data buffer.
            U8 control[8 + 3 * 8] = {};
            QK8_ARRAY_HEADER h{};
            h.availableNumberOfElements = 3;
            memcpy(control, &h, sizeof h);
            // The caller passes a filled mailbox here, which the facade has to replace; leftovers
            // would show up in the byte check at the end.
            int code = lanes ? ArkLIBFacadePhy::getInstance()->setPCIeLanespeedControl(
                                   0, fullMbox(), reinterpret_cast<QK8_PCIE_LINK_SPEED_CONTROL_ARRAY*>(control))
                             : ArkLIBFacadePhy::getInstance()->setSASPhyLinkspeedControl(
                                   0, fullMbox(), reinterpret_cast<QK8_SAS_LINK_SPEED_CONTROL_ARRAY*>(control));
            if (refreshFails) {
                // A failed refresh ends the call with its own code and before the set command,
                // which must not go out without a current reference.
                EXPECT_EQ(code, 0x10000003);
                EXPECT_EQ(gSent.size(), 1u);
                continue;
            }
            ASSERT_EQ(code, 0);
            ASSERT_EQ(gSent.size(), 2u);
            EXPECT_EQ(gSent[1].frame().opCode, lanes ? 0x09020000u : 0x08020000u);
            EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{112, 0, 32}));
            EXPECT_EQ(directionsOf(gSent[1]), (std::vector<U32>{W, W, W}));
            // The test left info at zero in the header, and the facade writes the type into the
            // caller's own array before sending.
            EXPECT_EQ(ak8HeaderType(reinterpret_cast<QK8_ARRAY_HEADER*>(control)->info), AK8_API_HEADER_TYPE_ARRAY);
            // The reference fills the first word, bytes 0 to 3. The bytes from 4 to 31 must be
            // zero although the caller's mailbox was full.
            EXPECT_EQ(mboxOf(gSent[1]).w[0], 0x00440000u);
            for (U32 i = 4; i < 32; ++i)
                EXPECT_EQ(mboxOf(gSent[1]).b[i], 0) << i;
        }
    }
}

}  // namespace
