// Drive information and drive operation requests over the fake library: buffers and
// mailboxes, the re-send rule of the drive information, the second passes at their
// boundaries, ownership after failures, and the mirrored I/O's retry cycles.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "facade/ArkLIBFacadeDriveInfo.h"
#include "facade/ArkLIBFacadeDriveOps.h"
#include "facade/FakeSends.h"
#include "output/DebugFileLogger.h"

using namespace facadetest;

namespace {

struct DriveRecords {
    QK8_PD_STATIC_INFO st{}, pst{};
    QK8_PD_DDF_TYPE ddf{};
    QK8_PD_DYNAMIC_INFO dyn{}, pdyn{};
    QK8_PD_OEM_INFO oem{};
    QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS fips{};
    QK8_PD_STATIC_INFO *pSt = &st, *pPst = &pst;
    QK8_PD_DDF_TYPE* pDdf = &ddf;
    QK8_PD_DYNAMIC_INFO *pDyn = &dyn, *pPdyn = &pdyn;
    QK8_PD_OEM_INFO* pOem = &oem;
    QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS* pFips = &fips;
    QK8_PD_PATH_INFO_ARRAY* paths = nullptr;
    int get(ArkLIBFacadeDriveInfo* f, DCMD_MBOX m = {})
    {
        return f->getDriveInfo(0, m, &pSt, &pDdf, &pDyn, &pOem, &paths, &pPst, &pPdyn, &pFips);
    }
    ~DriveRecords() { qk8FreeRecord(paths); }
};

// One answer of a drive-information send.
struct Answer {
    U32 ext;  // AKExtStat
    U16 fwStatus, cmdExt;
    U8 reason;
    U32 akStatus = 0;
};
constexpr Answer kOk{0, 0, 0, 0};
constexpr Answer kRetry{AK8_STAT_EXT_DCMD, 1, 0x35, 8};
Answer scsiFailed(U8 reason)
{
    return {AK8_STAT_EXT_DCMD, 1, 0x35, reason};
}

void answer(_AK8_LIB_CMD_PARAM_T* b, const Answer& a)
{
    markAllFilled(b);
    if (a.ext == AK8_STAT_EXT_DCMD)
        dcmdReason(b, a.fwStatus, a.cmdExt, a.reason);
    else
        b->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwExtStatus[0] = a.cmdExt | static_cast<U32>(a.reason) << 16;
    b->cmdRsp.AKExtStat = a.ext;
    b->cmdRsp.AKStatus = a.akStatus;
}

std::string reasonText()
{
    __RESP_PARAMS p;
    ResponseHandler::getScsiFailReasonCodeDesc(&p);
    return p.reasonCodeDesc;
}

TEST_F(FacadeTest, DriveInfoSendsTenBuffersWithPlaceholders)
{
    QK8_PD_STATIC_INFO st{};
    QK8_PD_STATIC_INFO* pSt = &st;
    QK8_PD_PATH_INFO_ARRAY* paths = nullptr;
    ASSERT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getDriveInfo(0, fullMbox(), &pSt, nullptr, nullptr, nullptr, &paths,
                                                                 nullptr, nullptr, nullptr),
              0);
    ASSERT_NE(paths, nullptr);
    qk8FreeRecord(paths);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x02010000u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 56, 0, 0, 0, 1024, 0, 0, 0}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, W, R, R, R, R, R, R, R, R}));
    expectOnlyBytes(mboxOf(gSent[0]), {0, 1, 2});

    gSent.clear();
    DriveRecords all;
    ASSERT_EQ(all.get(ArkLIBFacadeDriveInfo::getInstance()), 0);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 56, 16, 64, 16, 1024, 56, 64, 544}));
}

// The drive-information re-send rule, answer by answer.
struct ResendCase {
    const char* name;
    std::vector<Answer> answers;
    size_t sends;
    bool success;
    bool reasonKept;
};

class DriveInfoResendTest : public FacadeTest, public ::testing::WithParamInterface<ResendCase> {};

TEST_P(DriveInfoResendTest, ResendsWhileAskedAndLetsAResendsOwnResultStand)
{
    const ResendCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) { answer(b, c.answers[std::min(n, c.answers.size() - 1)]); };
    DriveRecords r;
    int code = r.get(ArkLIBFacadeDriveInfo::getInstance());
    EXPECT_EQ(gSent.size(), c.sends);
    EXPECT_EQ(code == 0, c.success) << code;
    EXPECT_EQ(r.paths != nullptr, c.success);
    EXPECT_EQ(!reasonText().empty(), c.reasonKept);
    for (const Sent& s : gSent)
        EXPECT_EQ(U64{s.param.cmdParam_8b}, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, DriveInfoResendTest,
    ::testing::Values(ResendCase{"RetryThreeTimesInAll", {kRetry, kRetry, kRetry}, 3, true, true},
                      ResendCase{"RetryLaterIsNotResent", {scsiFailed(9)}, 1, true, true},
                      ResendCase{"CheckPowerStateIsNotResent", {scsiFailed(10)}, 1, true, true},
                      ResendCase{"NonRecoverableIsNotResent", {scsiFailed(11)}, 1, true, true},
                      ResendCase{"NoReasonIsNotResent", {scsiFailed(0)}, 1, true, true},
                      ResendCase{"ResendThatSucceedsClearsTheReason", {kRetry, kOk}, 2, true, false},
                      ResendCase{"ResendEndingWithAnotherReasonKeepsIt", {kRetry, scsiFailed(9)}, 2, true, true},
                      // A re-send that fails in its own way fails the request.
                      ResendCase{"ResendFailingInTheLibrary", {kRetry, {0, 0, 0, 0, 0x10000001}}, 2, false, false},
                      ResendCase{"ResendFailingInTheFirmware", {kRetry, {AK8_STAT_EXT_DCMD, 8, 0, 0}}, 2, false, false},
                      // Extended-status bytes count only in a DCMD status.
                      ResendCase{"StaleBytesOutsideADcmdStatus", {{0, 0, 0x35, 8, 0x10000001}}, 1, false, false},
                      ResendCase{"OtherFirmwareFailureStands", {{AK8_STAT_EXT_DCMD, 8, 0, 0}}, 1, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, PathArrayIsReadAsAtMostSixtyThreePaths)
{
    struct Case {
        U16 available, placed, size, expectAvailable, expectPlaced;
    };
    for (Case c :
         {Case{200, 200, 16, 63, 63}, Case{63, 63, 32, 63, 31}, Case{10, 10, 16, 10, 10}, Case{64, 64, 0, 63, 63}}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            putArray(bufferOf(b, 6), c.available, c.placed, c.size);
        };
        DriveRecords r;
        ASSERT_EQ(r.get(ArkLIBFacadeDriveInfo::getInstance()), 0);
        EXPECT_EQ(gSent.size(), 1u);  // never re-read at a larger size
        EXPECT_EQ(r.paths->arrayHeader.availableNumberOfElements, c.expectAvailable);
        EXPECT_EQ(r.paths->arrayHeader.numberOfArrayElements, c.expectPlaced);
    }
}

struct AuRecords {
    QK8_PD_AU_REF_ARRAY* refs = nullptr;
    QK8_PD_AU_INFO_ARRAY* info = nullptr;
    QK8_GENERIC_DATA_ARRAY *scsi = nullptr, *inquiry = nullptr, *vpd = nullptr;
    QK8_PD_AU_INFO_ARRAY* populated = nullptr;
    QK8_PD_AU_INFO_CTRL_FUNC_ARRAY* func = nullptr;
    U8 numbers[20] = {};
    AuRecords() { putArray(numbers, 3, 3, 4); }
    int get(ArkLIBFacadeDriveInfo* f, bool info_, bool inquiry_)
    {
        return f->getDriveAUInfo(0, fullMbox(), &refs, &info, reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(numbers),
                                 &scsi, &inquiry, &vpd, &populated, &func, info_, inquiry_);
    }
    std::vector<void*> all() const { return {refs, info, scsi, inquiry, vpd, populated, func}; }
    ~AuRecords()
    {
        for (void* p : all())
            qk8FreeRecord(p);
    }
};

TEST_F(FacadeTest, AllocationUnitsOfTwelveNeedASecondPassForAllGroupsAsked)
{
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        putArray(bufferOf(b, 2), 12, 0, 16);
        putArray(bufferOf(b, 3), 12, 0, 60);  // the unit information counts 88 bytes per unit whatever it says
        putArray(bufferOf(b, 5), 1, 0, 100);
        putArray(bufferOf(b, 6), 1, 0, 300);
        putArray(bufferOf(b, 7), 2, 0, 50);
        putArray(bufferOf(b, 8), 12, 0, 88);
        putArray(bufferOf(b, 9), 12, 0, 32);
    };
    AuRecords r;
    ASSERT_EQ(r.get(ArkLIBFacadeDriveInfo::getInstance(), true, true), 0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x02020000u);
    expectOnlyBytes(mboxOf(gSent[0]), {0, 1});
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 1024, 1024, 20, 1024, 1024, 1024, 1024, 1024}));
    EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{112, 0, 200, 1064, 20, 108, 308, 108, 1064, 392}));
    EXPECT_EQ(directionsOf(gSent[1]), (std::vector<U32>{W, W, R, R, R, R, R, R, R, R}));
    for (void* p : r.all())
        EXPECT_NE(p, nullptr);
}

TEST_F(FacadeTest, AllocationUnitGroupsTheCallerDidNotAskForAreNotTouched)
{
    struct Case {
        bool info, inquiry;
        std::vector<U32> lengths;
    };
    for (const Case& c : {Case{false, true, {112, 0, 0, 0, 20, 1024, 1024, 1024, 0, 0}},
                          Case{true, false, {112, 0, 1024, 1024, 0, 0, 0, 0, 1024, 1024}},
                          Case{false, false, {112, 0, 0, 0, 0, 0, 0, 0, 0, 0}}}) {
        gSent.clear();
        gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) { markAllFilled(b); };
        AuRecords r;
        ASSERT_EQ(r.get(ArkLIBFacadeDriveInfo::getInstance(), c.info, c.inquiry), 0);
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(allLengthsOf(gSent[0]), c.lengths);
        EXPECT_EQ(r.refs != nullptr, c.info);
        EXPECT_EQ(r.func != nullptr, c.info);
        EXPECT_EQ(r.vpd != nullptr, c.inquiry);
    }
}

TEST_F(FacadeTest, FailedAllocationUnitReadHandsNothingOver)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            putArray(bufferOf(b, 3), 12, 0, 88);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        AuRecords r;
        EXPECT_EQ(r.get(ArkLIBFacadeDriveInfo::getInstance(), true, true), 0x10000001);
        EXPECT_EQ(gSent.size(), failing + 1);
        for (void* p : r.all())
            EXPECT_EQ(p, nullptr);
    }
}

// Each pass of the allocation-unit read is the drive-information send: asked again at
// once while the firmware asks for it.
TEST_F(FacadeTest, AllocationUnitPassesAreResentWhileAsked)
{
    struct Case {
        U16 units;
        size_t sends;
    };
    for (Case c : {Case{1, 2}, Case{12, 4}}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            putArray(bufferOf(b, 3), c.units, c.units, 88);
            answer(b, n % 2 == 0 ? kRetry : kOk);
        };
        AuRecords r;
        EXPECT_EQ(r.get(ArkLIBFacadeDriveInfo::getInstance(), true, false), 0) << c.units;
        EXPECT_EQ(gSent.size(), c.sends) << c.units;
        ASSERT_NE(r.info, nullptr);
        EXPECT_EQ(r.info->arrayHeader.availableNumberOfElements, c.units);
    }
}

// Counted arrays read in up to two passes: progress units and erase methods.
// A first-pass reply that fits is handed over in a record of its own: the caller must
// find the header and every element announced, each at least as long as it reads it.
TEST_F(FacadeTest, FittingFirstPassRepliesKeepEveryElementAnnounced)
{
    struct Group {
        U32 buffer;
        U16 available, size;
        U32 kept;  // bytes the handed-over record must hold as sent
    };
    auto fill = [](_AK8_LIB_CMD_PARAM_T* b, const Group& g) {
        U8* p = bufferOf(b, g.buffer);
        for (U32 k = sizeof(QK8_ARRAY_HEADER); k < b->databuf[g.buffer].length; ++k)
            p[k] = static_cast<U8>(k * 7 + g.buffer);
        putArray(p, g.available, g.available, g.size);
    };
    auto expectKept = [](const void* record, const Group& g) {
        ASSERT_NE(record, nullptr) << g.buffer;
        const U8* p = static_cast<const U8*>(record);
        QK8_ARRAY_HEADER h;
        memcpy(&h, p, sizeof h);
        EXPECT_EQ(h.availableNumberOfElements, g.available) << g.buffer;
        for (U32 k = sizeof(QK8_ARRAY_HEADER); k < g.kept; ++k)
            ASSERT_EQ(p[k], static_cast<U8>(k * 7 + g.buffer)) << g.buffer << " byte " << k;
    };

    // Units read as 88 bytes although announced shorter; no element at all still
    // leaves one element's room; a generic element is read up to its stride.
    const Group au[] = {{2, 2, 16, 40}, {3, 3, 60, 272},  {5, 1, 100, 108}, {6, 1, 1008, 1016},
                        {7, 0, 0, 20},  {8, 11, 88, 976}, {9, 1, 40, 48}};
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        for (const Group& g : au)
            fill(b, g);
    };
    AuRecords r;
    ASSERT_EQ(r.get(ArkLIBFacadeDriveInfo::getInstance(), true, true), 0);
    EXPECT_EQ(gSent.size(), 1u);
    const void* held[] = {r.refs, r.info, r.scsi, r.inquiry, r.vpd, r.populated, r.func};
    for (size_t i = 0; i < std::size(au); ++i)
        expectKept(held[i], au[i]);

    // Paths, after their bound to what the first pass holds.
    for (Group g : {Group{6, 10, 16, 168}, Group{6, 63, 32, 1024}, Group{6, 0, 0, 8 + sizeof(QK8_PD_PATH_INFO)}}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            fill(b, g);
        };
        DriveRecords d;
        ASSERT_EQ(d.get(ArkLIBFacadeDriveInfo::getInstance()), 0);
        expectKept(d.paths, g);
    }
}

struct ArrayReadCase {
    const char* name;
    U16 count;
    U32 secondLength;  // 0: one pass
};

class ProgressPassTest : public FacadeTest, public ::testing::WithParamInterface<ArrayReadCase> {};

TEST_P(ProgressPassTest, ProgressUnitsOutgrowTheFirstPassAtTwentyTwo)
{
    const ArrayReadCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        putArray(bufferOf(b, 2), c.count, 0, 48);
    };
    QK8_PD_AU_PROGRESS_ARRAY* p = nullptr;
    ASSERT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getDriveProgress(0, 9, &p), 0);
    ASSERT_NE(p, nullptr);
    qk8FreeRecord(p);
    ASSERT_EQ(gSent.size(), c.secondLength ? 2u : 1u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x02060100u);
    EXPECT_EQ(mboxOf(gSent.back()).s[0], 9);
    EXPECT_EQ(gSent.back().buffers[2].desc.length, c.secondLength ? c.secondLength : 1024);
}

INSTANTIATE_TEST_SUITE_P(Boundary, ProgressPassTest,
                         ::testing::Values(ArrayReadCase{"TwentyOne", 21, 0}, ArrayReadCase{"TwentyTwo", 22, 1064}),
                         [](const auto& info) { return std::string(info.param.name); });

class EraseInfoPassTest : public FacadeTest, public ::testing::WithParamInterface<ArrayReadCase> {};

TEST_P(EraseInfoPassTest, EraseMethodsOutgrowTheFirstPass)
{
    const ArrayReadCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        putArray(bufferOf(b, 2), c.count, 0, 24);
    };
    QK8_SECURE_ERASE_INFO_ARRAY* e = nullptr;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->getDriveSecureEraseInfo(0, 7, &e), 0);
    ASSERT_NE(e, nullptr);
    qk8FreeRecord(e);
    ASSERT_EQ(gSent.size(), c.secondLength ? 2u : 1u);
    for (const Sent& s : gSent) {
        EXPECT_EQ(s.frame().opCode, 0x020e0100u);
        EXPECT_EQ(mboxOf(s).s[0], 7);
    }
    EXPECT_EQ(gSent.back().buffers[2].desc.length, c.secondLength ? c.secondLength : 1024);
}

INSTANTIATE_TEST_SUITE_P(Boundary, EraseInfoPassTest,
                         ::testing::Values(ArrayReadCase{"FortyTwo", 42, 0}, ArrayReadCase{"FortyFive", 45, 1088}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, FailedCountedArrayReadsLeaveNullOrTheCallersPointer)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            putArray(bufferOf(b, 2), 60, 0, 48);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        QK8_PD_AU_PROGRESS_ARRAY* p = reinterpret_cast<QK8_PD_AU_PROGRESS_ARRAY*>(0x1);
        EXPECT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getDriveProgress(0, 1, &p), 0x10000001);
        EXPECT_EQ(p, nullptr);
        gSent.clear();
        auto* mine = reinterpret_cast<QK8_SECURE_ERASE_INFO_ARRAY*>(0x1);
        EXPECT_EQ(ArkLIBFacadeDriveOps::getInstance()->getDriveSecureEraseInfo(0, 1, &mine), 0x10000001);
        EXPECT_EQ(mine, reinterpret_cast<QK8_SECURE_ERASE_INFO_ARRAY*>(0x1));
    }
}

TEST_F(FacadeTest, AllowedOperationsFillTheCallersRecord)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        bufferOf<QK8_PD_ALLOWED_OPS>(b, 2)->ops0 = 0x1000;
    };
    QK8_PD_ALLOWED_OPS ops{};
    QK8_PD_ALLOWED_OPS* p = &ops;
    ASSERT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getPDAllowedOps(0, fullMbox(), &p), 0);
    EXPECT_EQ(ops.ops0, 0x1000u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x020a0100u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 24}));
    expectOnlyBytes(mboxOf(gSent[0]), {0, 1});
}

TEST_F(FacadeTest, ReconfigureInformationZeroesTheCallersRecordsAndReReadsBothArrays)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        bufferOf<QK8_PD_NVME_RECONFIGURE_INFO>(b, 2)->sizeIn512Blocks = 1000;
        bufferOf<QK8_PD_NVME_RECONFIGURE_INFO>(b, 5)->sizeIn512Blocks = 1000;
        putArray(bufferOf(b, 3), 2, 0, 8);
        putArray(bufferOf(b, 4), 50, 0, 24);
    };
    QK8_PD_NVME_RECONFIGURE_INFO info, pop;
    memset(&info, 0x77, sizeof info);
    memset(&pop, 0x77, sizeof pop);
    QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY* options = nullptr;
    QK8_PD_NVME_FORMAT_INFO_ARRAY* formats = nullptr;
    ASSERT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getReconfigurInfo(0, fullMbox(), &info, &options, &formats, &pop),
              0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x02120100u);
    expectOnlyBytes(mboxOf(gSent[1]), {0, 1, 2, 3});
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 32, 1024, 1024, 32}));
    EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{112, 0, 32, 24, 1208, 32}));
    auto zeroed = [](const SentBuffer& b) { return std::count(b.bytes.begin(), b.bytes.end(), 0) == 32; };
    EXPECT_TRUE(zeroed(gSent[0].buffers[2]));
    EXPECT_FALSE(zeroed(gSent[0].buffers[5]));  // only the values are zeroed before the first pass
    EXPECT_TRUE(zeroed(gSent[1].buffers[2]));
    EXPECT_TRUE(zeroed(gSent[1].buffers[5]));
    qk8FreeRecord(options);
    qk8FreeRecord(formats);

    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            putArray(bufferOf(b, 3), 200, 0, 8);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        EXPECT_EQ(
            ArkLIBFacadeDriveInfo::getInstance()->getReconfigurInfo(0, fullMbox(), &info, &options, &formats, &pop),
            0x10000001);
        EXPECT_EQ(options, nullptr);
        EXPECT_EQ(formats, nullptr);
    }
}

// ---- Drive operations ----

struct MailboxCase {
    const char* name;
    U32 opcode;
    std::function<int()> call;
    std::vector<U32> copied;  // mailbox bytes copied from the caller's
};

class DriveMailboxTest : public FacadeTest, public ::testing::WithParamInterface<MailboxCase> {};

TEST_P(DriveMailboxTest, CopiesOnlyItsMailboxFields)
{
    const MailboxCase& c = GetParam();
    ASSERT_EQ(c.call(), 0);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].frame().opCode, c.opcode);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0}));
    expectOnlyBytes(mboxOf(gSent[0]), c.copied);
}

std::vector<U32> bytesUpTo(U32 n)
{
    std::vector<U32> v;
    for (U32 i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}
MailboxCase operation(const char* name, U32 opcode, std::vector<U32> copied)
{
    return {
        name, opcode,
        [opcode]() { return ArkLIBFacadeDriveOps::getInstance()->issueDriveOperation(0, opcode, fullMbox(), nullptr); },
        copied};
}

INSTANTIATE_TEST_SUITE_P(
    Requests, DriveMailboxTest,
    ::testing::Values(
        MailboxCase{"State", 0x02030100,
                    []() { return ArkLIBFacadeDriveOps::getInstance()->setDriveState(0, fullMbox()); }, bytesUpTo(32)},
        operation("LocateStart", 0x02070100, bytesUpTo(4)), operation("LocateStop", 0x02070200, bytesUpTo(4)),
        operation("RebuildStart", 0x02040100, bytesUpTo(8)), operation("CopybackStart", 0x020b0100, bytesUpTo(8)),
        operation("JbodSecure", 0x020d0500, bytesUpTo(8)), operation("ReconfigureStop", 0x02120300, bytesUpTo(8)),
        MailboxCase{"Suspend",
                    0x020c0100,
                    []() { return ArkLIBFacadeDriveOps::getInstance()->suspendResumePdOps(0, 0x020c0100, fullMbox()); },
                    {0, 1, 2, 3, 4}},
        MailboxCase{"Resume",
                    0x020c0200,
                    []() { return ArkLIBFacadeDriveOps::getInstance()->suspendResumePdOps(0, 0x020c0200, fullMbox()); },
                    {0, 1, 2, 3, 4}},
        MailboxCase{"ReplaceMissing", 0x02080200,
                    []() { return ArkLIBFacadeDriveOps::getInstance()->issueReplaceMissingDrive(0, fullMbox()); },
                    bytesUpTo(9)},
        MailboxCase{"EraseStop", 0x020e0300,
                    []() { return ArkLIBFacadeDriveOps::getInstance()->abortDriveSecureErase(0, fullMbox()); },
                    bytesUpTo(4)},
        MailboxCase{"DownloadPrepare",
                    0x020f0100,
                    []() {
                        return ArkLIBFacadeDriveOps::getInstance()->sendDriveFWDownloadCommand(0, 0x020f0100,
                                                                                               fullMbox(), nullptr);
                    },
                    {0, 1, 2, 3, 4}}),
    [](const auto& info) { return std::string(info.param.name); });

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(FacadeTest, PsidTravelsAsBufferTwoAndItsTraceShowsTheLengthOnly)
{
    std::filesystem::remove("zylcli2.log");
    {
        std::ofstream conf("zylcli2conf.ini");
        conf << "DEBUGLEVEL=4\n";
    }
    DebugFileLogger::resetForTest();
    DebugFileLogger::setInstallConfPathForTest("./no-install/zylcli2conf.ini");
    DebugFileLogger::getInstance(false);

    QK8_SECURITY_STR psid{};
    const char kPsid[] = "K7QF2MZP9XW3RT8B5NV1LC6HD4JG0YSA";
    psid.length = 32;
    memcpy(psid.keyString, kPsid, 32);
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->issueDriveOperation(0, 0x020d0300, fullMbox(), &psid), 0);
    QK8_SECURITY_STR empty{};
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->issueDriveOperation(0, 0x020d0300, fullMbox(), &empty), 0);
    DebugFileLogger::destroyInstance();
    DebugFileLogger::resetForTest();

    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 512}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, W, W}));
    EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{112, 0}));
    std::string log = readFile("zylcli2.log");
    EXPECT_NE(log.find("PSID length:32"), std::string::npos);
    EXPECT_EQ(log.find("K7QF2MZP"), std::string::npos);
    std::filesystem::remove("zylcli2.log");
    std::filesystem::remove("zylcli2conf.ini");
}

TEST_F(FacadeTest, RecordCarryingDriveOperationsSendTheirRecords)
{
    QK8_SECURE_ERASE_INFO erase;
    memset(&erase, 0x33, sizeof erase);
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->startDriveSecureErase(0, &erase), 0);
    EXPECT_EQ(ak8HeaderType(erase.header.info), AK8_API_HEADER_TYPE_REGULAR);
    EXPECT_EQ(erase.header.availableSizeInBytes, 24u);
    EXPECT_EQ(erase.eraseType, 0x33);

    U8 requested[16] = {}, succeeded[16] = {};
    auto* succ = reinterpret_cast<QK8_BITMAP*>(succeeded);
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->setDrivePowerState(
                  0, 0x101, reinterpret_cast<QK8_BITMAP*>(requested), &succ, 16),
              0);

    U8 formats[64] = {};
    putArray(formats, 2, 2, 24);  // whatever its count, one format travels
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->issueDriveReconfigure(
                  0, fullMbox(), reinterpret_cast<QK8_PD_NVME_FORMAT_INFO_ARRAY*>(formats)),
              0);

    U8 refs[20] = {};
    QK8_ARRAY_HEADER h{};
    h.availableNumberOfElements = 3;
    memcpy(refs, &h, sizeof h);
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->sendDriveFWDownloadCommand(0, 0x020f0200, fullMbox(),
                                                                              reinterpret_cast<QK8_REF_ARRAY*>(refs)),
              0);

    ASSERT_EQ(gSent.size(), 4u);
    struct Expect {
        U32 opcode;
        std::vector<U32> lengths, directions, copied;
    };
    const Expect e[] = {{0x020e0200, {112, 0, 24}, {W, W, W}, {}},
                        {0x02130000, {112, 0, 16, 16}, {W, W, W, R}, {}},
                        {0x02120200, {112, 0, 32}, {W, W, W}, bytesUpTo(8)},
                        {0x020f0200, {112, 0, 20}, {W, W, W}, {0, 1, 2, 3, 4}}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gSent[i].frame().opCode, e[i].opcode);
        EXPECT_EQ(allLengthsOf(gSent[i]), e[i].lengths);
        EXPECT_EQ(directionsOf(gSent[i]), e[i].directions);
        if (i != 1)
            expectOnlyBytes(mboxOf(gSent[i]), e[i].copied);
    }
    EXPECT_EQ(mboxOf(gSent[1]).b[0], 0x01);  // the low byte of the power state type
    EXPECT_EQ(ak8HeaderType(reinterpret_cast<QK8_ARRAY_HEADER*>(refs)->info), AK8_API_HEADER_TYPE_ARRAY);
}

// ---- Mirrored I/O ----

struct DriveAnswer {
    U8 key, asc, ascq;
    U32 times;  // answers this many sends with the sense key, then succeeds
};

// Drives 10, 11, 12, ...; the fake firmware answers each listed drive.
class MirrorFixture : public FacadeTest {
 protected:
    std::vector<DriveAnswer> drives;
    std::vector<U32> seen;
    U16 firstId = 10;
    U8 refs[8 + 4 * 8] = {};
    QK8_GENERIC_DATA* request = nullptr;
    U8 requestBytes[12 + 128] = {};
    QK8_PD_IO_STATUS_ARRAY* status = nullptr;

    void SetUp() override
    {
        FacadeTest::SetUp();
        request = reinterpret_cast<QK8_GENERIC_DATA*>(requestBytes);
        request->header.availableSizeInBytes = 128;
    }
    void TearDown() override
    {
        qk8FreeRecord(status);
        FacadeTest::TearDown();
    }
    void answerDrives()
    {
        seen.assign(drives.size(), 0);
        gAnswer = [this](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            auto* list = bufferOf<QK8_REF_ARRAY>(b, 2);
            auto* out = bufferOf<QK8_PD_IO_STATUS_ARRAY>(b, 5);
            U16 n = list->arrayHeader.availableNumberOfElements;
            putArray(out, n, n, 16);
            for (U16 i = 0; i < n; ++i) {
                U16 id = list->refArray[i].qkDevRef.persistentId;
                QK8_PD_IO_STATUS& s = out->_pdIoStatusArray[i];
                s.ref = list->refArray[i];
                const DriveAnswer& a = drives[id - firstId];
                if (seen[id - firstId]++ < a.times) {
                    s.SCSIStatus = 2;
                    s.senseKey = a.key;
                    s.asc = a.asc;
                    s.ascq = a.ascq;
                }
            }
        };
    }
    int send(bool image = true)
    {
        QK8_ARRAY_HEADER h{};
        h.availableNumberOfElements = static_cast<U16>(drives.size());
        h.numberOfArrayElements = h.availableNumberOfElements;
        h.sizeOfEachElementInBytes = 4;
        memcpy(refs, &h, sizeof h);
        for (U16 i = 0; i < drives.size(); ++i)
            reinterpret_cast<QK8_REF_ARRAY*>(refs)->refArray[i].ref = simRef(static_cast<U16>(firstId + i));
        static U8 data[300] = {};
        DCMD_MBOX m{};
        m.w[0] = 0xFFFFFFFF;
        m.b[4] = 1;
        return ArkLIBFacadeDriveOps::getInstance()->sendDriveMirrorIO(0, m, reinterpret_cast<QK8_REF_ARRAY*>(refs),
                                                                      request, &status, image ? data : nullptr,
                                                                      image ? sizeof data : 0);
    }
    static U32 simRef(U16 id) { return id | 0x00030000u; }
    std::vector<U16> listed(size_t send) const
    {
        std::vector<U16> ids;
        const auto* list = reinterpret_cast<const QK8_REF_ARRAY*>(gSent[send].buffers[2].bytes.data());
        for (U16 i = 0; i < list->arrayHeader.availableNumberOfElements; ++i)
            ids.push_back(list->refArray[i].qkDevRef.persistentId);
        return ids;
    }
};

TEST_F(MirrorFixture, OneUnitAttentionIsRetriedOnceForThatDriveAlone)
{
    drives = {{0, 0, 0, 0}, {6, 0x29, 0, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    answerDrives();
    ASSERT_EQ(send(), 0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 24, 140, 300, 72}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, W, W, W, W, R}));
    EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{112, 0, 12, 140, 300, 24}));
    EXPECT_EQ(listed(1), (std::vector<U16>{11}));
    for (const Sent& s : gSent)
        EXPECT_EQ(s.frame().opCode, 0x020f0300u);
    EXPECT_TRUE(gSleeps.empty());
    ASSERT_EQ(status->arrayHeader.availableNumberOfElements, 4);
    for (U32 i = 0; i < 4; ++i) {
        EXPECT_EQ(status->_pdIoStatusArray[i].senseKey, 0) << i;
        EXPECT_EQ(status->_pdIoStatusArray[i].SCSIStatus, 0) << i;
    }
}

TEST_F(MirrorFixture, AbortedCommandIsRetriedUnlessItsAscSaysOtherwise)
{
    struct Case {
        U8 asc, ascq;
        size_t sends;
    };
    for (Case c : {Case{0x0B, 0x13, 1}, Case{0x0B, 0x14, 2}, Case{0x47, 0x13, 2}, Case{0, 0, 2}}) {
        gSent.clear();
        qk8FreeRecord(status);
        status = nullptr;
        drives = {{0x0B, c.asc, c.ascq, 1}};
        answerDrives();
        send();
        EXPECT_EQ(gSent.size(), c.sends) << int(c.asc) << "/" << int(c.ascq);
    }
}

TEST_F(MirrorFixture, PersistentUnitAttentionEndsAfterThirtyCycles)
{
    drives = {{0, 0, 0, 0}, {6, 0, 0, 1000}};
    answerDrives();
    send();
    EXPECT_EQ(gSent.size(), 31u);
    EXPECT_EQ(gSleeps, std::vector<U32>(30, 1));
    for (size_t i = 1; i < gSent.size(); ++i)
        EXPECT_EQ(listed(i), (std::vector<U16>{11}));
    EXPECT_EQ(status->_pdIoStatusArray[1].senseKey, 6);  // the status of its last attempt
    EXPECT_EQ(status->_pdIoStatusArray[0].senseKey, 0);
}

TEST_F(MirrorFixture, RequestImageAndMailboxAsTheCallerGaveThem)
{
    drives = {{0, 0, 0, 0}};
    answerDrives();
    ASSERT_EQ(send(false), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.buffers[4].desc.address, 0u);
    EXPECT_EQ(s.buffers[4].desc.length, 0u);
    EXPECT_EQ(s.buffers[4].desc.flags, W);
    EXPECT_EQ(mboxOf(s).w[0], 0xFFFFFFFFu);
    EXPECT_EQ(mboxOf(s).b[4], 1);
    const auto* list = reinterpret_cast<const QK8_ARRAY_HEADER*>(s.buffers[2].bytes.data());
    EXPECT_EQ(ak8HeaderType(list->info), AK8_API_HEADER_TYPE_ARRAY);
    EXPECT_EQ(ak8HeaderStatus(list->info), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(ak8HeaderType(request->header.info), AK8_API_HEADER_TYPE_REGULAR);
}

// A retry answer that places fewer drives than it was sent: an unplaced (zero) entry
// names no drive, so drive 0 keeps its failure and is tried again.
TEST_F(MirrorFixture, DriveLeftOutOfARetryAnswerKeepsItsFailure)
{
    firstId = 0;
    drives = {{6, 0, 0, 1}, {6, 0, 0, 1}};
    answerDrives();
    auto full = gAnswer;
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        full(b, n);
        if (n == 1) {
            auto* out = bufferOf<QK8_PD_IO_STATUS_ARRAY>(b, 5);
            out->_pdIoStatusArray[0] = out->_pdIoStatusArray[1];  // drive 1 only
            memset(&out->_pdIoStatusArray[1], 0, sizeof(QK8_PD_IO_STATUS));
            out->arrayHeader.numberOfArrayElements = 1;
        }
    };
    send();
    ASSERT_EQ(gSent.size(), 3u);
    EXPECT_EQ(listed(1), (std::vector<U16>{0, 1}));
    EXPECT_EQ(listed(2), (std::vector<U16>{0}));
    EXPECT_EQ(status->_pdIoStatusArray[0].senseKey, 0);
    EXPECT_EQ(status->_pdIoStatusArray[1].senseKey, 0);
}

TEST_F(MirrorFixture, WithoutADriveListNothingIsSent)
{
    auto* mine = reinterpret_cast<QK8_PD_IO_STATUS_ARRAY*>(0x1);
    EXPECT_EQ(
        ArkLIBFacadeDriveOps::getInstance()->sendDriveMirrorIO(0, DCMD_MBOX{}, nullptr, request, &mine, nullptr, 0),
        -1);
    EXPECT_EQ(mine, reinterpret_cast<QK8_PD_IO_STATUS_ARRAY*>(0x1));
    EXPECT_TRUE(gSent.empty());
}

TEST_F(MirrorFixture, StatusArrayIsTheCallersEvenWhenTheSendFails)
{
    drives = {{0, 0, 0, 0}};
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) { b->cmdRsp.AKStatus = 0x10000001; };
    EXPECT_EQ(send(), 0x10000001);
    ASSERT_NE(status, nullptr);  // released by the fixture: a leak or double release shows
    EXPECT_EQ(gSent.size(), 1u);
}

}  // namespace
