// The frame shared by every request: block layout, SCSI re-sends, the reboot and
// reset notices, the zero-filling of unfilled buffers and the failure dump length.
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/FakeLibrary.h"
#include "wire/Ak8Requests.h"

using namespace facadetest;

namespace {

// Builds a response whose SCSI part reports status 2 with the given sense bytes. It leaves
// AKExtStat at zero, so a caller that wants the sense looked at sets that field on the block
// itself. The copy is not bounded here: the sense has to fit into senseData.
_AK8_RSP_STATUS_T checkCondition(std::vector<U8> sense)
{
    _AK8_RSP_STATUS_T r{};
    auto& s = r.status.fwStatus.extStatus.scsiStat;
    s.scsiStatus = 2;
    s.senseDataLength = static_cast<U32>(sense.size());
    // An empty vector may hand out a null data pointer, which memcpy must not be given even for a
    // length of zero.
    if (!sense.empty())
        memcpy(s.senseData, sense.data(), sense.size());
    return r;
}

// Fixed-format sense (0x70): the key sits in byte 2 and the two additional codes in bytes 12 and
// 13, so 18 bytes cover them.
std::vector<U8> fixedSense(U8 key, U8 asc, U8 ascq)
{
    std::vector<U8> s(18, 0);
    s[0] = 0x70;
    s[2] = key;
    s[12] = asc;
    s[13] = ascq;
    return s;
}

// Descriptor-format sense (0x72) keeps the same three values in bytes 1 to 3. A reader has to look
// at byte 0 before it knows where the key is.
std::vector<U8> descriptorSense(U8 key, U8 asc, U8 ascq)
{
    return {0x72, key, asc, ascq, 0, 0, 0, 0};
}

// Issues one passthrough with a single 64-byte write buffer. The call returns after the last
// re-send, so gSent and gSleeps are complete by then.
int sendPassthru(ArkLIBFacade* f, U16 cmd)
{
    ArrayList<_AK8_DATA_BUF_T> list(4);
    U8 req[64] = {};
    list.add(f->fillAKDataBuf(reinterpret_cast<uintptr_t>(req), sizeof req, AK8_DIR_WRITE));
    _AK8_RSP_STATUS_T rsp{};
    CMD_PARAM_0 p{};
    return f->issueArklibCmd(0, list.getCount(), AK8_PASSTHRU_CMD_TYPE, cmd, rsp, &list, p);
}

}  // namespace

struct ResendCase {
    const char* name;
    U16 cmd;
    std::vector<U8> sense;  // what every answer carries
    size_t goodAfter;       // sends after which the device answers GOOD (0: never)
    // Counts the first send too: 31 means one send and 30 re-sends. It must be at least 1, because
    // the test subtracts 1 from this unsigned value to size the list of sleeps.
    size_t expectedSends;
};

class ScsiResendTest : public FacadeTest, public ::testing::WithParamInterface<ResendCase> {};

TEST_P(ScsiResendTest, SendsAsOftenAsTheRuleAllows)
{
    const ResendCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        // Each re-send must start from a cleared response status.
        if (n > 0) {
            EXPECT_EQ(b->cmdRsp.status.fwStatus.extStatus.scsiStat.scsiStatus, 0);
        }
        // n counts from 0, so goodAfter = 3 gives check conditions for n = 0 and 1 and leaves the
        // block untouched at n = 2, which is the third send.
        if (c.goodAfter && n + 1 >= c.goodAfter)
            return;
        b->cmdRsp = checkCondition(c.sense);
        // Has to follow the assignment above, which replaces the whole response including this
        // field.
        b->cmdRsp.AKExtStat = AK8_STAT_EXT_SCSI;
    };
    sendPassthru(f(), c.cmd);
    EXPECT_EQ(gSent.size(), c.expectedSends);
    // One sleep of 1 lies between two neighbouring sends and none follows the last: 31 sends give
    // 30 entries, a single send gives an empty list.
    EXPECT_EQ(gSleeps, std::vector<U32>(c.expectedSends - 1, 1));
}

// Neighbouring cases differ in one detail. Key 0x0B with 0x0B/0x13 is sent once, while 0x0B/0x14
// uses up all 31 sends, so the exception needs both codes to match. The 0x7F case has a 6 where
// descriptor sense keeps its key, which catches a reader that ignores the format byte. The DCMD
// and SMP cases reuse the unit attention sense, so the command alone decides there.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScsiResendTest,
    ::testing::Values(ResendCase{"UnitAttentionForever", AK8_SCSI_PASSTHRU, fixedSense(6, 0x29, 0), 0, 31},
                      ResendCase{"AbortedForever", AK8_SCSI_PASSTHRU, fixedSense(0x0B, 0x47, 0), 0, 31},
                      ResendCase{"AbortedExceptionNeverResent", AK8_SCSI_PASSTHRU, fixedSense(0x0B, 0x0B, 0x13), 0, 1},
                      ResendCase{"AbortedNearException", AK8_SCSI_PASSTHRU, fixedSense(0x0B, 0x0B, 0x14), 0, 31},
                      ResendCase{"DescriptorUnitAttention", AK8_SCSI_PASSTHRU, descriptorSense(6, 0x29, 0), 0, 31},
                      ResendCase{"IllegalRequestNotResent", AK8_SCSI_PASSTHRU, fixedSense(5, 0x24, 0), 0, 1},
                      ResendCase{"UnknownSenseFormat", AK8_SCSI_PASSTHRU, {0x7F, 6, 0, 0}, 0, 1},
                      ResendCase{"NoSenseData", AK8_SCSI_PASSTHRU, {}, 0, 1},
                      ResendCase{"GoodOnThirdSend", AK8_SCSI_PASSTHRU, fixedSense(6, 0x29, 0), 3, 3},
                      ResendCase{"DcmdNeverResent", AK8_DCMD_PASSTHRU, fixedSense(6, 0x29, 0), 0, 1},
                      ResendCase{"SmpNeverResent", AK8_SMP_PASSTHRU, fixedSense(6, 0x29, 0), 0, 1}),
    [](const ::testing::TestParamInfo<ResendCase>& i) { return std::string(i.param.name); });

TEST_F(FacadeTest, BlockCarriesTheListAndParameter)
{
    U8 a[40], b[8];
    ArrayList<_AK8_DATA_BUF_T> list(1);  // grows past its capacity
    list.add(f()->fillAKDataBuf(reinterpret_cast<uintptr_t>(a), sizeof a, AK8_DIR_READ));
    // An entry without address or length still takes its place in the block, so the buffer after
    // it stays at index 2.
    list.add(f()->fillAKDataBuf(0, 0, AK8_DIR_WRITE));
    list.add(f()->fillAKDataBuf(reinterpret_cast<uintptr_t>(b), sizeof b, AK8_DIR_RDWR));
    CMD_PARAM_0 p{};
    p.cmdParam_4b[1] = 0xA5A5;
    _AK8_RSP_STATUS_T rsp{};
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* blk, size_t) { markAllFilled(blk); };
    // Type and command are wider than their fields on purpose. 0x1FF01 has bits set right above
    // the low byte, so a cut to 16 bits would leave 0xFF01 and not the expected 1.
    EXPECT_EQ(f()->issueArklibCmd(7, 3, 0x1FF01, 0x10103, rsp, &list, p), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.ctrlId, 7u);
    EXPECT_EQ(s.numDataBufElements, 3u);
    EXPECT_EQ(s.cmdType, 1);   // low 8 bits
    EXPECT_EQ(s.cmd, 0x0103);  // low 16 bits
    EXPECT_EQ(s.param.cmdParam_4b[1], 0xA5A5u);
    ASSERT_EQ(s.buffers.size(), 3u);
    EXPECT_EQ(s.buffers[0].desc.length, sizeof a);
    EXPECT_EQ(s.buffers[1].desc.address, 0u);
    EXPECT_EQ(s.buffers[2].desc.flags, static_cast<U32>(AK8_DIR_RDWR));
}

// The caller's rsp must be filled even when the call fails, since code that explains an error
// reads the details from there.
TEST_F(FacadeTest, ResponseStatusReachesTheCallerOnFailure)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        b->cmdRsp.AKStatus = 0x10000005;
        b->cmdRsp.comStatus = 0x77;
    };
    ArrayList<_AK8_DATA_BUF_T> list(4);
    _AK8_RSP_STATUS_T rsp{};
    CMD_PARAM_0 p{};
    EXPECT_NE(f()->issueArklibCmd(0, 0, AK8_CTRL_CMD_TYPE, AK8_RESET_ADAPTER, rsp, &list, p), 0);
    EXPECT_EQ(rsp.AKStatus, 0x10000005u);
    EXPECT_EQ(rsp.comStatus, 0x77u);
}

struct ExtCase {
    U16 fwStatus, ext;
    bool success;
    // Expected CLIHelper::resetStatus after the request; 0 stands for no notice recorded.
    U8 resetStatus;
};

class OkWithInfoTest : public FacadeTest, public ::testing::WithParamInterface<ExtCase> {};

TEST_P(OkWithInfoTest, RebootAndResetNoticesCountAsSuccess)
{
    const ExtCase c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        dcmdStatus(b, c.fwStatus, c.ext);
    };
    QK8_NVCACHE_INFO info{};
    int code = ArkLIBFacadeCtrl::getInstance()->getNVCacheInfo(0, &info);
    EXPECT_EQ(code == 0, c.success) << code;
    EXPECT_EQ(CLIHelper::resetStatus, c.resetStatus);
}

// Both values have to match for a notice: status 1 with extension 2 or 3 succeeds and the
// extension ends up in resetStatus. Extension 5 under the same status fails, and so does extension
// 2 under status 0x0A.
INSTANTIATE_TEST_SUITE_P(Cases, OkWithInfoTest,
                         ::testing::Values(ExtCase{1, 2, true, 2}, ExtCase{1, 3, true, 3}, ExtCase{1, 5, false, 0},
                                           ExtCase{0x0A, 2, false, 0}));

TEST_F(FacadeTest, UnfilledReadBuffersAreZeroedOnSuccessAndLockedForeignConfig)
{
    // The locked foreign configuration makes the call fail, yet the buffers must be treated as on
    // success, so both rounds share the checks on the records.
    for (bool lockedForeign : {false, true}) {
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            // Value and populated copies come back filled; the other two are left
            // with stale bytes and no "filled" status.
            for (U32 i = 2; i < 6; ++i)
                memset(bufferOf(b, i), 0xEE, b->databuf[i].length);
            markFilled(b, 2);
            markFilled(b, 3);
            if (lockedForeign)
                dcmdStatus(b, 0x0A, QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG);
        };
        QK8_CTRL_PROPERTIES v{}, p{}, m{}, d{};
        QK8_CTRL_PROPERTIES *pv = &v, *pp = &p, *pm = &m, *pd = &d;
        int code = ArkLIBFacadeCtrl::getInstance()->getCtrlProperties(0, &pv, &pp, &pm, &pd);
        EXPECT_EQ(code == 0, !lockedForeign);
        EXPECT_EQ(v.rebuildRate, 0xEE);
        EXPECT_EQ(p.rebuildRate, 0xEE);
        // The record held 0xEE when the library returned, so a zero here shows that the facade
        // cleared it afterwards.
        EXPECT_EQ(m.rebuildRate, 0) << "locked foreign " << lockedForeign;
        EXPECT_EQ(d.name[31], 0);
    }
}

TEST(FacadeDump, FailedResponseDumpStaysInsideTheStatus)
{
    // The length grows from 1320 for no element to 1328 for one and then stays there. The count
    // comes from the library, so even 0xFFFFFFFF must not stretch the dump.
    struct {
        U32 n, bytes;
    } cases[] = {{0, 1320}, {1, 1328}, {2, 1328}, {31, 1328}, {0xFFFFFFFF, 1328}};
    for (auto c : cases)
        EXPECT_EQ(ak8RspDumpLength(c.n), c.bytes) << c.n;
}

TEST_F(FacadeTest, FailedResponseWithHugeBufferCountIsDumpedSafely)
{
    // The library claims more buffer statuses than the response has room for; the
    // dump of the failure must not read past the block (ASan watches).
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        b->cmdRsp.AKStatus = 0x10000001;
        b->cmdRsp.dataBufStatus.dataBufStat.numberOfElements = 0xFFFF;
    };
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->issueCtrlRestart(0), 0);
    ASSERT_EQ(gSent.size(), 1u);
    // The request carried no buffers at all, so the count of 0xFFFF comes from the response alone.
    EXPECT_EQ(gSent[0].numDataBufElements, 0u);
}

TEST_F(FacadeTest, DefaultSendRunsTheLibraryEntry)
{
    // A null command selects the facade's default send, which bypasses the fake; that is why gSent
    // must stay empty below.
    setFacadeLibCommand(nullptr);
    // The library is not initialised in this program: its own status comes back.
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->issueCtrlRestart(0), 0);
    EXPECT_TRUE(gSent.empty());
}

TEST(FacadeSingletons, OneObjectEach)
{
    EXPECT_EQ(ArkLIBFacade::getInstance(), ArkLIBFacade::getInstance());
    EXPECT_EQ(ArkLIBFacadeConfig::getInstance(), ArkLIBFacadeConfig::getInstance());
    // Casting to void* compares the bare addresses, however the two types are related.
    EXPECT_NE(static_cast<void*>(ArkLIBFacadeConfig::getInstance()), static_cast<void*>(ArkLIBFacade::getInstance()));
}
