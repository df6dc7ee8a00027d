// Controller-wide feature requests over the fake library: schedule bitmaps sized from
// their bit counts, diagnostics, auto-configuration options, security keys, platform
// security, controller functions, snapdumps and drive performance monitoring; the
// buffers each pass sends, the bounds on firmware counts and ownership after failure.
#include "facade/ArkLIBFacadeAutoConfig.h"
#include "facade/ArkLIBFacadeFunction.h"
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "facade/ArkLIBFacadeSchedule.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "facade/ArkLIBFacadeSnapdump.h"
#include "facade/FakeReplies.h"

using namespace facadetest;

class FeatureTest : public FacadeTest {
 protected:
    Replies replies;
    void SetUp() override
    {
        FacadeTest::SetUp();
        replies.install();
    }
};

namespace {

void setBits(_AK8_LIB_CMD_PARAM_T* b, U32 i, U16 bits)
{
    bufferOf<QK8_BITMAP>(b, i)->numberOfValidBits = bits;
}

}  // namespace

// Patrol read and consistency check start with 8-byte bitmaps; a second pass gives each
// map (ceil(n / 32) + 1) x 4 bytes, 4 for a map without bits.
TEST_F(FeatureTest, ScheduleBitmapsFromTheirBitCounts)
{
    struct Row {
        U16 excluded, current, last;
        std::vector<U32> second;
    } rows[] = {
        {0, 0, 0, {}},
        {0, 40, 0, {40, 4, 12, 4, 40, 40, 40}},
        {32, 33, 1, {40, 8, 12, 8, 40, 40, 40}},
    };
    for (bool cc : {false, true})
        for (const Row& r : rows) {
            gSent.clear();
            replies.passes.clear();
            U32 op = cc ? QK8_DCMD_SCHED_CC_PROP_GET : QK8_DCMD_PR_PROP_GET;
            replies.byOpcode[op] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
                setBits(b, 3, r.excluded);
                setBits(b, 4, r.current);
                setBits(b, 5, r.last);
                bufferOf<QK8_PR_PROPERTIES>(b, 2)->maxPD = 7;
            };
            QK8_PR_PROPERTIES v{}, p{}, m{}, d{};
            QK8_PR_PROPERTIES *pv = &v, *pp = &p, *pm = &m, *pd = &d;
            QK8_BITMAP *ex = nullptr, *cur = nullptr, *last = nullptr;
            int code =
                cc ? ArkLIBFacadeSchedule::getInstance()->getCcProperties(
                         0, reinterpret_cast<QK8_CC_SCHEDULE_PROPERTIES**>(&pv), &ex, &cur, &last,
                         reinterpret_cast<QK8_CC_SCHEDULE_PROPERTIES**>(&pp),
                         reinterpret_cast<QK8_CC_SCHEDULE_PROPERTIES**>(&pm),
                         reinterpret_cast<QK8_CC_SCHEDULE_PROPERTIES**>(&pd))
                   : ArkLIBFacadeSchedule::getInstance()->getPrProperties(0, &pv, &ex, &cur, &last, &pp, &pm, &pd);
            ASSERT_EQ(code, 0);
            EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{40, 8, 8, 8, 40, 40, 40}));
            ASSERT_NE(ex, nullptr);
            if (r.second.empty()) {
                ASSERT_EQ(gSent.size(), 1u);
                // The facade's own first-pass records take the caller's place.
                EXPECT_NE(pv, &v);
                EXPECT_EQ(pv->maxPD, 7);
                for (QK8_PR_PROPERTIES* x : {pv, pp, pm, pd})
                    qk8FreeRecord(x);
            } else {
                ASSERT_EQ(gSent.size(), 2u);
                EXPECT_EQ(lengthsOf(gSent[1]), r.second);
                EXPECT_EQ(pv, &v);
                EXPECT_EQ(v.maxPD, 7);
                EXPECT_EQ(cur->numberOfValidBits, r.current);
            }
            for (QK8_BITMAP* x : {ex, cur, last})
                qk8FreeRecord(x);
        }
}

// A failed pass leaves the caller's records where they were (the second pass read into
// them) and hands over no bitmap.
TEST_F(FeatureTest, FailedSchedulePassLeavesTheCallersRecordsInPlace)
{
    for (int failing : {0, 1}) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_PR_PROP_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) { setBits(b, 4, 40); };
        replies.failOnPass[QK8_DCMD_PR_PROP_GET] = failing;
        QK8_PR_PROPERTIES v{}, p{}, m{}, d{};
        QK8_PR_PROPERTIES *pv = &v, *pp = &p, *pm = &m, *pd = &d;
        QK8_BITMAP *ex = nullptr, *cur = nullptr, *last = nullptr;
        EXPECT_EQ(ArkLIBFacadeSchedule::getInstance()->getPrProperties(0, &pv, &ex, &cur, &last, &pp, &pm, &pd),
                  static_cast<int>(kFailStatus));
        EXPECT_EQ(gSent.size(), static_cast<size_t>(failing + 1));
        EXPECT_TRUE(pv == &v && pp == &p && pm == &m && pd == &d) << failing;
        EXPECT_TRUE(ex == nullptr && cur == nullptr && last == nullptr) << failing;
    }
}

TEST_F(FeatureTest, ScheduleSetSendsTheBitmapAtItsSize)
{
    for (U16 bits : {0, 32, 33}) {
        gSent.clear();
        std::vector<U8> map(16, 0);
        reinterpret_cast<QK8_BITMAP*>(map.data())->numberOfValidBits = bits;
        QK8_PR_PROPERTIES pr{};
        QK8_CC_SCHEDULE_PROPERTIES cc{};
        ASSERT_EQ(
            ArkLIBFacadeSchedule::getInstance()->setPrProperties(0, &pr, reinterpret_cast<QK8_BITMAP*>(map.data())), 0);
        ASSERT_EQ(
            ArkLIBFacadeSchedule::getInstance()->setCcProperties(0, &cc, reinterpret_cast<QK8_BITMAP*>(map.data())), 0);
        U32 expected = bits == 0 ? 8 : bits == 32 ? 8 : 12;
        EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{40, expected})) << bits;
        EXPECT_EQ(lengthsOf(gSent[1]), (std::vector<U32>{40, expected})) << bits;
        EXPECT_EQ(pr.header.availableSizeInBytes, 40u);
        EXPECT_EQ(cc.header.info & 7, AK8_API_HEADER_TYPE_REGULAR);
    }
}

TEST_F(FeatureTest, PatrolReadOperationsCarryTheFreshReference)
{
    DCMD_MBOX m{};
    m.w[0] = 0x1234;  // stale
    m.b[4] = QK8_CTRL_OP_SUSPEND_RESUME_PR;
    m.b[9] = 5;  // not sent
    ASSERT_EQ(ArkLIBFacadeSchedule::getInstance()->issuePROperation(0, QK8_DCMD_PR_PAUSE, m), 0u);
    auto sends = sendsOf(QK8_DCMD_PR_PAUSE);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]->frame().mbox.w[0], kFreshRef);
    EXPECT_EQ(sends[0]->frame().mbox.b[4], 1);
    EXPECT_EQ(sends[0]->frame().mbox.b[9], 0);
}

TEST_F(FeatureTest, DiagnosticNamesAreSizedTwelveTimesAndBounded)
{
    struct Row {
        U16 results, resultSize, names, nameSize;
        int code;
        std::vector<U32> second;
    } rows[] = {
        {2, 24, 2, 40, 0, {}},
        {50, 24, 2, 40, 0, {204800, 1208, 12 * 80 + 8}},
        {1, 24, 0xFFFF, 0xFFFF, static_cast<int>(kQk8ReplyTooLarge), {}},  // 51 GB of names
    };
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_CTRL_DIAG_RUN] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            putArray(bufferOf(b, 3), r.results, 0, r.resultSize);
            putArray(bufferOf(b, 4), r.names, 0, r.nameSize);
        };
        DCMD_MBOX m{};
        m.w[1] = 30;
        QK8_DIAG_INFO_ARRAY* info = nullptr;
        QK8_GENERIC_DATA_ARRAY* names = nullptr;
        EXPECT_EQ(static_cast<int>(ArkLIBFacadeSchedule::getInstance()->startAdapterDiag(0, m, &info, &names)), r.code);
        auto sends = sendsOf(QK8_DCMD_CTRL_DIAG_RUN);
        EXPECT_EQ(lengthsOf(*sends[0]), (std::vector<U32>{204800, 1024, 1024}));
        EXPECT_EQ(sends[0]->frame().mbox.w[0], kFreshRef);
        EXPECT_EQ(sends[0]->frame().mbox.w[1], 30u);
        if (!r.second.empty()) {
            ASSERT_EQ(sends.size(), 2u);
            EXPECT_EQ(lengthsOf(*sends[1]), r.second);
        } else {
            EXPECT_EQ(sends.size(), 1u);
        }
        EXPECT_EQ(info == nullptr, r.code != 0);
        qk8FreeRecord(info);
        qk8FreeRecord(names);
    }
}

TEST_F(FeatureTest, AutoConfigurationOptionsBoundary)
{
    struct Row {
        U16 options;
        size_t sends;
        U32 second;
    } rows[] = {{127, 1, 0}, {128, 2, 1032}};
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_AUTO_CFG_GET] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            putArray(bufferOf(b, 5), r.options, 0, 8);
            putArray(bufferOf(b, 6), 1, 1, 8);
            bufferOf<QK8_AUTOCFG_PROPERTIES>(b, 2)->primaryAutoCfgOption = 4;
        };
        QK8_AUTOCFG_PROPERTIES v{}, p{}, m{}, d{};
        QK8_AUTOCFG_SUPPORT_ARRAY *supp = nullptr, *imm = nullptr;
        ASSERT_EQ(ArkLIBFacadeAutoConfig::getInstance()->getAutoConfigurationInfo(0, &v, &p, &m, &supp, &imm, &d), 0u);
        ASSERT_EQ(gSent.size(), r.sends);
        if (r.sends == 2) {
            EXPECT_EQ(lengthsOf(gSent[1]), (std::vector<U32>{24, 24, 24, r.second, 16, 24}));
        }
        EXPECT_EQ(v.primaryAutoCfgOption, 4u);
        qk8FreeRecord(supp);
        qk8FreeRecord(imm);
    }
    replies.failOnPass[QK8_DCMD_AUTO_CFG_GET] = replies.passes[QK8_DCMD_AUTO_CFG_GET];
    QK8_AUTOCFG_PROPERTIES v{};
    QK8_AUTOCFG_SUPPORT_ARRAY *supp = reinterpret_cast<QK8_AUTOCFG_SUPPORT_ARRAY*>(0x8), *imm = supp;
    EXPECT_NE(ArkLIBFacadeAutoConfig::getInstance()->getAutoConfigurationInfo(0, &v, &v, &v, &supp, &imm, &v), 0u);
    EXPECT_EQ(supp, nullptr);
    EXPECT_EQ(imm, nullptr);
}

TEST_F(FeatureTest, AutoConfigurationWrites)
{
    QK8_AUTOCFG_PROPERTIES cfg{};
    std::vector<U8> imm(12), succ(12);
    QK8_BITMAP* succPtr = reinterpret_cast<QK8_BITMAP*>(succ.data());
    ASSERT_EQ(ArkLIBFacadeAutoConfig::getInstance()->setAutoConfigurationInfo(0, true, false, &cfg, nullptr, nullptr, 0,
                                                                              true),
              0u);
    ASSERT_EQ(ArkLIBFacadeAutoConfig::getInstance()->setAutoConfigurationInfo(
                  0, true, true, &cfg, reinterpret_cast<QK8_BITMAP*>(imm.data()), &succPtr, 12, false),
              0u);
    EXPECT_EQ(gSent[0].frame().opCode, static_cast<U32>(QK8_DCMD_AUTO_CFG_SET));
    EXPECT_EQ(gSent[0].frame().mbox.b[0], 1);  // the defaults
    EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{24}));
    EXPECT_EQ(gSent[1].frame().opCode, static_cast<U32>(QK8_DCMD_AUTO_CFG_SET_IMMEDIATE));
    EXPECT_EQ(gSent[1].frame().mbox.b[0], 0);  // no-auto-assign, whatever isDefaults says
    EXPECT_EQ(lengthsOf(gSent[1]), (std::vector<U32>{24, 12, 12}));
    EXPECT_EQ(gSent[1].buffers[4].desc.flags, static_cast<U32>(AK8_DIR_READ));
    EXPECT_EQ(cfg.header.availableSizeInBytes, 24u);
}

TEST_F(FeatureTest, SecurityKeyRequests)
{
    QK8_CTRL_LOCK_KEY ctrlKey{};
    QK8_LOCK_KEY existing{};
    QK8_PD_LOCK_KEY pdKey{};
    std::vector<U8> refs(8 + 3 * 4), bitmap(12);
    putArray(refs.data(), 3, 3, 4);
    refs[0] = 0;
    QK8_BITMAP* unlocked = reinterpret_cast<QK8_BITMAP*>(bitmap.data());
    QK8_SECURITY_STR secret{};
    DCMD_MBOX m{};
    m.w[0] = 0x99;  // stale: never sent
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->rekeyController(0, &existing, &ctrlKey), 0);
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->setDriveLockKey(0, reinterpret_cast<QK8_REF_ARRAY*>(refs.data()),
                                                                   &pdKey, nullptr, &unlocked, 12),
              0);
    ASSERT_EQ(ArkLIBFacadeSecurity::getInstance()->setControllerSecretKey(0, m, &secret), 0);
    auto rekey = sendsOf(QK8_DCMD_CTRL_RE_KEY);
    EXPECT_EQ(lengthsOf(*rekey[0]), (std::vector<U32>{1568, 520}));  // the new key first
    EXPECT_EQ(ctrlKey.header.availableSizeInBytes, 1568u);
    auto apply = sendsOf(QK8_DCMD_PD_LOCK_KEYS_APPLY);
    EXPECT_EQ(lengthsOf(*apply[0]), (std::vector<U32>{20, 1040, 0, 12}));
    EXPECT_EQ(apply[0]->buffers[2].bytes[0] & 7, AK8_API_HEADER_TYPE_ARRAY);
    EXPECT_EQ(apply[0]->buffers[5].desc.flags, static_cast<U32>(AK8_DIR_READ));
    auto secretSends = sendsOf(QK8_DCMD_CTRL_SECRET_KEY_SET);
    EXPECT_EQ(secretSends[0]->frame().mbox.w[0], kFreshRef);
}

TEST_F(FeatureTest, KeyIdentifierOwnership)
{
    for (bool fails : {false, true}) {
        replies.passes.clear();
        replies.failOnPass.clear();
        if (fails) {
            replies.failOnPass[QK8_DCMD_PD_SEC_KEY_ID_GET] = 0;
            replies.failOnPass[QK8_DCMD_CTRL_SEC_KEY_ID_GET] = 0;
        }
        auto* keep = reinterpret_cast<QK8_SECURITY_STR*>(0x40);
        QK8_SECURITY_STR *drive = keep, *ctrl = keep;
        QK8_REF_ARRAY* sharing = nullptr;
        DCMD_MBOX m{};
        m.s[0] = 6;
        EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->getDriveKeyID(0, m, &drive, &sharing) != 0, fails);
        EXPECT_EQ(ArkLIBFacadeSecurity::getInstance()->getControllerKeyID(0, &ctrl) != 0, fails);
        ASSERT_NE(sharing, nullptr);  // the caller's whatever the outcome
        qk8FreeRecord(sharing);
        EXPECT_EQ(drive == keep, fails);
        EXPECT_EQ(ctrl == keep, fails);
        if (!fails) {
            qk8FreeRecord(drive);
            qk8FreeRecord(ctrl);
        }
    }
    EXPECT_EQ(sendsOf(QK8_DCMD_CTRL_SEC_KEY_ID_GET).size(), 2u);  // the variant byte 1 opcode
}

TEST_F(FeatureTest, PlatformSecuritySizes)
{
    for (U16 maxId : {0, 240}) {
        gSent.clear();
        QK8_CTRL_SID_CREDENTIAL_INFO *v = nullptr, *p = nullptr;
        QK8_BITMAP_BUFFER *fw = nullptr, *set = nullptr;
        ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->getCtrlSIDOwnershipInfo(0, &v, &p, &fw, &set, maxId),
                  0u);
        U32 bm = maxId ? 44 : 12;
        EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{16, 16, bm, bm}));
        for (void* x : {static_cast<void*>(v), static_cast<void*>(p), static_cast<void*>(fw), static_cast<void*>(set)})
            qk8FreeRecord(x);
    }
    replies.failOnPass[QK8_DCMD_SID_CREDENTIAL_INFO_GET] = 2;
    QK8_CTRL_SID_CREDENTIAL_INFO *v = nullptr, *p = nullptr;
    QK8_BITMAP_BUFFER *fw = nullptr, *set = nullptr;
    EXPECT_NE(ArkLIBFacadePlatformSecurity::getInstance()->getCtrlSIDOwnershipInfo(0, &v, &p, &fw, &set, 8), 0u);
    EXPECT_TRUE(!v && !p && !fw && !set);

    // The certificate import and the slot invalidation carry the reference in word 1.
    gSent.clear();
    std::vector<U8> csr(12 + 100);
    reinterpret_cast<QK8_GENERIC_DATA*>(csr.data())->header.availableSizeInBytes = 100;
    DCMD_MBOX m{};
    m.b[0] = 1;
    m.b[1] = 2;
    m.b[2] = QK8_PSEC_SLOT_MANAGEMENT_ACTION_FREE_SLOT;
    ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->importPsecCSR(
                  0, m, reinterpret_cast<QK8_GENERIC_DATA*>(csr.data())),
              0u);
    ASSERT_EQ(ArkLIBFacadePlatformSecurity::getInstance()->invalidateSlotPsecCSR(0, m), 0u);
    auto import = sendsOf(QK8_DCMD_SIGNED_CERT_IMPORT)[0];
    EXPECT_EQ(import->frame().mbox.w[1], kFreshRef);
    EXPECT_EQ(import->frame().mbox.b[0], 1);
    EXPECT_EQ(import->frame().mbox.b[1], 2);
    EXPECT_EQ(import->frame().mbox.b[2], 0);  // the action belongs to the invalidation
    EXPECT_EQ(lengthsOf(*import), (std::vector<U32>{112}));
    auto invalidate = sendsOf(QK8_DCMD_SEC_SLOT_INVALIDATE)[0];
    EXPECT_EQ(invalidate->frame().mbox.w[1], kFreshRef);
    EXPECT_EQ(invalidate->frame().mbox.b[2], 1);

    // 130 slot states need 1048 bytes.
    gSent.clear();
    replies.byOpcode[QK8_DCMD_PLATFORM_SEC_INFO_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) {
        putArray(bufferOf(b, 3), 130, 0, 8);
    };
    QK8_CTRL_PSEC_INFO info{};
    QK8_CTRL_PSEC_SLOT_STATUS_ARRAY* slots = nullptr;
    QK8_CTRL_PSEC_VERSION_ARRAY* versions = nullptr;
    QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY* certs = nullptr;
    QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY* hashes = nullptr;
    ASSERT_EQ(
        ArkLIBFacadePlatformSecurity::getInstance()->getSPDMPsecInfo(0, &info, &slots, &versions, &certs, &hashes), 0u);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(lengthsOf(gSent[1]), (std::vector<U32>{24, 1048, 8, 8, 8}));
    for (void* x : {static_cast<void*>(slots), static_cast<void*>(versions), static_cast<void*>(certs),
                    static_cast<void*>(hashes)})
        qk8FreeRecord(x);
}

// The function list is tested against its own 4096 bytes and holds at most 512
// functions, whatever the firmware announces.
TEST_F(FeatureTest, FunctionListCap)
{
    struct Row {
        const char* name;
        U16 available, placed, size;
        size_t sends;
        U32 second;
        U16 handedCount;
    } rows[] = {
        {"fits", 2, 2, 96, 1, 0, 2},
        {"600 read as 512", 600, 42, 96, 2, 8 + 512 * 96, 512},
        {"element size 0, none", 0, 0, 0, 1, 0, 0},
        {"placed fewer", 3, 2, 96, 2, 8 + 3 * 96, 3},
    };
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_CTRL_FUNC_INFO_GET] = [&](_AK8_LIB_CMD_PARAM_T* b, int pass) {
            U32 room = r.size ? (b->databuf[2].length - 8) / r.size : 0;
            U16 placed = pass == 0 ? r.placed : static_cast<U16>(std::min<U32>(room, r.available));
            putArray(bufferOf(b, 2), r.available, placed, r.size);
            putArray(bufferOf(b, 3), r.available, placed, r.size);
        };
        QK8_CTRL_FUNC_INFO_ARRAY *info = nullptr, *pop = nullptr;
        ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFunctionInfo(0, &info, &pop, nullptr, nullptr), 0u)
            << r.name;
        ASSERT_EQ(gSent.size(), r.sends) << r.name;
        EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{4096, 4096, 0, 0}));
        if (r.sends == 2) {
            EXPECT_EQ(gSent[1].buffers[2].desc.length, r.second) << r.name;
        }
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->arrayHeader.availableNumberOfElements, r.handedCount) << r.name;
        qk8FreeRecord(info);
        qk8FreeRecord(pop);
    }
}

TEST_F(FeatureTest, FunctionMapsAndProfiles)
{
    // A drive reference list of 2000 bytes is fetched again although 4096 held it.
    replies.byOpcode[QK8_DCMD_FUNC_TO_PD_MAP_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) {
        putArray(bufferOf(b, 2), 3, 3, 24);
        putArray(bufferOf(b, 3), 124, 124, 16);
    };
    QK8_CTRL_FUNC_PD_AU_MAP_ARRAY* map = nullptr;
    QK8_PD_AU_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncPDMapInfo(0, 2, &map, &refs), 0u);
    auto sends = sendsOf(QK8_DCMD_FUNC_TO_PD_MAP_GET);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0]->frame().mbox.s[0], 2);
    EXPECT_EQ(lengthsOf(*sends[0]), (std::vector<U32>{1024, 4096}));
    EXPECT_EQ(lengthsOf(*sends[1]), (std::vector<U32>{8 + 72, 8 + 124 * 16}));
    qk8FreeRecord(map);
    qk8FreeRecord(refs);

    // No map entries: the first pass stands.
    replies.byOpcode[QK8_DCMD_FUNC_TO_LD_MAP_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) {
        putArray(bufferOf(b, 3), 300, 0, 4);
    };
    QK8_CTRL_FUNC_LD_MAP_ARRAY* ldMap = nullptr;
    QK8_REF_ARRAY* ldRefs = nullptr;
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->getControllerFuncLDMapInfo(0, 1, &ldMap, &ldRefs), 0u);
    EXPECT_EQ(sendsOf(QK8_DCMD_FUNC_TO_LD_MAP_GET).size(), 1u);
    qk8FreeRecord(ldMap);
    qk8FreeRecord(ldRefs);

    std::vector<U8> three(8 + 3 * 16), lds(8 + 3 * 4);
    putArray(three.data(), 3, 3, 16);
    putArray(lds.data(), 3, 3, 4);
    DCMD_MBOX m{};
    m.w[0] = 0x00010002;
    m.w[1] = 1;
    gSent.clear();
    ASSERT_EQ(ArkLIBFacadeFunction::getInstance()->setControllerFuncPDMap(
                  0, m, reinterpret_cast<QK8_PD_AU_REF_ARRAY*>(three.data())),
              0u);
    ASSERT_EQ(
        ArkLIBFacadeFunction::getInstance()->setControllerFuncLDMap(0, m, reinterpret_cast<QK8_REF_ARRAY*>(lds.data())),
        0u);
    EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{56}));
    EXPECT_EQ(lengthsOf(gSent[1]), (std::vector<U32>{20}));
    EXPECT_EQ(gSent[1].frame().mbox.w[1], 1u);

    replies.refFails = true;
    gSent.clear();
    EXPECT_NE(ArkLIBFacadeFunction::getInstance()->setControllerFuncProfileInfo(0, 3, true), 0u);
    EXPECT_TRUE(sendsOf(QK8_DCMD_FUNC_PROFILE_SELECT).empty());
}

// A dump is read in pieces of 32768 bytes; each piece must count its header and at
// most what was asked, or a reading loop would stall or overrun.
TEST_F(FeatureTest, SnapdumpReadInPieces)
{
    const U32 dumpBytes = 70000;
    std::vector<U8> dump(dumpBytes);
    for (U32 i = 0; i < dumpBytes; ++i)
        dump[i] = static_cast<U8>(i * 7);
    replies.byOpcode[QK8_DCMD_SNAPDUMP_DATA_READ] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
        auto* req = bufferOf<QK8_SNAPDUMP_DATA_REQUEST>(b, 2);
        auto* data = bufferOf<QK8_GENERIC_DATA>(b, 3);
        U32 n = std::min(req->requestedByteCount, dumpBytes - req->requestedOffset);
        memcpy(data->data, dump.data() + req->requestedOffset, n);
        data->header.availableSizeInBytes = 8 + n;
    };
    std::vector<U8> buffer(8 + 32768), got;
    QK8_GENERIC_DATA* piece = reinterpret_cast<QK8_GENERIC_DATA*>(buffer.data());
    QK8_SNAPDUMP_DATA_REQUEST req{};
    req.snapDumpId = 3;
    std::vector<U32> offsets;
    while (req.requestedOffset < dumpBytes) {
        req.requestedByteCount = 0x8000;
        offsets.push_back(req.requestedOffset);
        ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpData(0, &req, &piece), 0u);
        U32 n = piece->header.availableSizeInBytes - 8;
        got.insert(got.end(), piece->data, piece->data + n);
        req.requestedOffset += n;
    }
    EXPECT_EQ(offsets, (std::vector<U32>{0, 32768, 65536}));
    EXPECT_EQ(got, dump);
    EXPECT_EQ(lengthsOf(gSent.back()), (std::vector<U32>{24, 32776}));
    EXPECT_EQ(req.header.availableSizeInBytes, 24u);

    for (U32 claim : {0u, 7u, 8u + 0x8000 + 1, 0xFFFFFFFFu}) {
        replies.byOpcode[QK8_DCMD_SNAPDUMP_DATA_READ] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            bufferOf<QK8_GENERIC_DATA>(b, 3)->header.availableSizeInBytes = claim;
        };
        req.requestedByteCount = 0x8000;
        EXPECT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpData(0, &req, &piece), kQk8ReplyTooLarge) << claim;
    }
}

TEST_F(FeatureTest, SnapdumpListAndOnDemandBuffers)
{
    struct Row {
        U16 dumps;
        size_t sends;
    } rows[] = {{0, 1}, {1, 1}, {5, 2}};
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_STORED_SNAPDUMP_LIST_GET] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            putArray(bufferOf(b, 2), r.dumps, 0, 24);
        };
        QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
        ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpInfo(0, &list), 0u);
        ASSERT_EQ(gSent.size(), r.sends);
        EXPECT_EQ(gSent[0].buffers[2].desc.length, 32u);
        if (r.sends == 2) {
            EXPECT_EQ(gSent[1].buffers[2].desc.length, 128u);
        }
        qk8FreeRecord(list);
    }
    replies.failOnPass[QK8_DCMD_STORED_SNAPDUMP_LIST_GET] = replies.passes[QK8_DCMD_STORED_SNAPDUMP_LIST_GET] + 1;
    auto* keep = reinterpret_cast<QK8_SNAPDUMP_INFO_ARRAY*>(0x20);
    QK8_SNAPDUMP_INFO_ARRAY* list = keep;
    EXPECT_NE(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpInfo(0, &list), 0u);
    EXPECT_EQ(list, keep);

    QK8_SNAPDUMP_INFO info{};
    QK8_SNAPDUMP_INFO* infoPtr = &info;
    std::vector<U8> file(8 + 100), req(8 + 2 * 4), res(8 + 2 * 4);
    reinterpret_cast<QK8_GENERIC_DATA*>(file.data())->header.availableSizeInBytes = 108;
    putArray(req.data(), 2, 2, 4);
    QK8_GENERIC_NUMBER_ARRAY* resPtr = reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(res.data());
    DCMD_MBOX m{};
    gSent.clear();
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getOndemandSnapdumpInfo(
                  0, m, &infoPtr, reinterpret_cast<QK8_GENERIC_DATA*>(file.data()), nullptr, nullptr),
              0u);
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->getOndemandSnapdumpInfo(
                  0, m, &infoPtr, nullptr, reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(req.data()), &resPtr),
              0u);
    auto sends = sendsOf(QK8_DCMD_ON_DEMAND_SNAPDUMP_TAKE);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(sends[0]->buffers.size(), 4u);
    EXPECT_EQ(sends[0]->frame().mbox.b[4], 1);
    EXPECT_EQ(lengthsOf(*sends[0]), (std::vector<U32>{24, 108}));
    EXPECT_EQ(sends[1]->buffers.size(), 6u);
    EXPECT_EQ(lengthsOf(*sends[1]), (std::vector<U32>{24, 0, 16, 16}));
    EXPECT_EQ(sends[1]->frame().mbox.w[0], kFreshRef);

    std::vector<U8> debug(80008);
    reinterpret_cast<QK8_GENERIC_DATA*>(debug.data())->header.availableSizeInBytes = 80008;
    gSent.clear();
    m.w[1] = 0x77;
    ASSERT_EQ(ArkLIBFacadeSnapdump::getInstance()->setEnhancedSnapdumpInfo(
                  0, m, reinterpret_cast<QK8_GENERIC_DATA*>(debug.data())),
              0u);
    auto enhanced = sendsOf(QK8_DCMD_ENHANCED_SNAPDUMP_SETTINGS_SET);
    EXPECT_EQ(lengthsOf(*enhanced[0]), (std::vector<U32>{80008}));
    EXPECT_EQ(enhanced[0]->frame().mbox.w[1], 0x77u);

    replies.refFails = true;
    for (auto call : std::vector<std::function<U32()>>{
             [&] { return ArkLIBFacadeSnapdump::getInstance()->clearSnapdump(0); },
             [&] { return ArkLIBFacadeSnapdump::getInstance()->issueSnapdumpPrepare(0); },
             [&] { return ArkLIBFacadeSnapdump::getInstance()->clearEnhancedDebugSnapdump(0, m); },
             [&] {
                 return ArkLIBFacadeSnapdump::getInstance()->getOndemandSnapdumpInfo(0, m, &infoPtr, nullptr, nullptr,
                                                                                     nullptr);
             },
             [&] {
                 return ArkLIBFacadeSnapdump::getInstance()->setEnhancedSnapdumpInfo(
                     0, m, reinterpret_cast<QK8_GENERIC_DATA*>(debug.data()));
             }}) {
        gSent.clear();
        EXPECT_NE(call(), 0u);
        EXPECT_EQ(gSent.size(), 1u);  // the refresh only
    }
}

TEST_F(FeatureTest, MonitoringStatusBitmaps)
{
    struct Row {
        U16 ongoing, completed;
        std::vector<U32> second;
    } rows[] = {
        {0, 0, {}},
        {8160, 3, {}},
        {9000, 40, {16, 1132, 12, 4, 4}},
    };
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_PD_PERF_MON_STATUS_GET] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            setBits(b, 3, r.ongoing);
            setBits(b, 4, r.completed);
            bufferOf<QK8_DPM_STATUS>(b, 2)->state = QK8_DPM_STATE_ACTIVE;
        };
        QK8_DPM_STATUS* status = nullptr;
        QK8_BITMAP *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
        ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDPMStatus(0, &status, &a, &b, &c, &d), 0);
        ASSERT_EQ(gSent.size(), r.second.empty() ? 1u : 2u);
        EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{16, 1024, 1024, 1024, 1024}));
        if (!r.second.empty()) {
            EXPECT_EQ(lengthsOf(gSent[1]), r.second);
        }
        EXPECT_EQ(status->state, QK8_DPM_STATE_ACTIVE);
        EXPECT_EQ(a->numberOfValidBits, r.ongoing);
        for (void* x : {static_cast<void*>(status), static_cast<void*>(a), static_cast<void*>(b), static_cast<void*>(c),
                        static_cast<void*>(d)})
            qk8FreeRecord(x);
    }
    // A failure keeps the status record with the caller and clears the maps.
    replies.failOnPass[QK8_DCMD_PD_PERF_MON_STATUS_GET] = replies.passes[QK8_DCMD_PD_PERF_MON_STATUS_GET];
    QK8_DPM_STATUS* status = nullptr;
    QK8_BITMAP *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
    EXPECT_NE(ArkLIBFacadePerfMonitor::getInstance()->getDPMStatus(0, &status, &a, &b, &c, &d), 0);
    ASSERT_NE(status, nullptr);
    EXPECT_TRUE(!a && !b && !c && !d);
    qk8FreeRecord(status);
}

TEST_F(FeatureTest, MonitoringPropertiesAndData)
{
    replies.byOpcode[QK8_DCMD_PD_PERF_MON_PROP_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) {
        putArray(bufferOf(b, 5), 68, 0, 16);  // 1096 bytes of bins
        bufferOf<QK8_DPM_PROPERTIES>(b, 2)->period = 60;
    };
    QK8_DPM_PROPERTIES *v = nullptr, *p = nullptr, *m = nullptr;
    QK8_DPM_HISTOGRAM_BIN_ARRAY* bins = nullptr;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDPMProperties(0, &v, &p, &m, &bins), 0u);
    auto sends = sendsOf(QK8_DCMD_PD_PERF_MON_PROP_GET);
    ASSERT_EQ(sends.size(), 2u);
    EXPECT_EQ(lengthsOf(*sends[1]), (std::vector<U32>{32, 32, 32, 8 + 68 * 16}));
    EXPECT_EQ(v->period, 60);
    for (void* x : {static_cast<void*>(v), static_cast<void*>(p), static_cast<void*>(m), static_cast<void*>(bins)})
        qk8FreeRecord(x);

    // 30 long-time commands of 40 bytes.
    replies.byOpcode[QK8_DCMD_PD_PERF_MON_DATA_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) {
        putArray(bufferOf(b, 2), 30, 0, 40);
        bufferOf<QK8_DPM_TOTALS>(b, 6)->numRead = 12;
    };
    DCMD_MBOX mb{};
    mb.w[0] = 9;
    QK8_DPM_DATA_ARRAY* data = nullptr;
    QK8_GENERIC_DATA_ARRAY* cdbs = nullptr;
    QK8_GENERIC_BIGNUMBER_ARRAY* hist = nullptr;
    QK8_DPM_RUNAVG* avg = nullptr;
    QK8_DPM_TOTALS* totals = nullptr;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->getDpmData(0, mb, &data, &cdbs, &hist, &avg, &totals), 0u);
    auto dataSends = sendsOf(QK8_DCMD_PD_PERF_MON_DATA_GET);
    ASSERT_EQ(dataSends.size(), 2u);
    EXPECT_EQ(dataSends[0]->frame().mbox.w[0], 9u);
    EXPECT_EQ(lengthsOf(*dataSends[1]), (std::vector<U32>{1208, 8, 8, 48, 64}));
    ASSERT_NE(totals, nullptr);
    EXPECT_EQ(totals->numRead, 12u);
    ASSERT_NE(avg, nullptr);
    for (void* x : {static_cast<void*>(data), static_cast<void*>(cdbs), static_cast<void*>(hist),
                    static_cast<void*>(avg), static_cast<void*>(totals)})
        qk8FreeRecord(x);

    std::vector<U8> drives(8 + 3 * 4);
    putArray(drives.data(), 3, 3, 4);
    gSent.clear();
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->startDPM(0, mb, reinterpret_cast<QK8_REF_ARRAY*>(drives.data())),
              0u);
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->startDPM(0, mb, nullptr), 0u);
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->stopDPM(0), 0u);
    EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{20}));
    EXPECT_EQ(lengthsOf(gSent[1]), (std::vector<U32>{0}));
    EXPECT_EQ(gSent[2].buffers.size(), 2u);
}
