// The controller data manager's caches: one request per record per run, a failed
// load that leaves the cache empty for the next accessor, the forced reload, the
// write-back of the properties and the copy-outs that leave the caches alone.
#include <functional>

#include "data/CtrlTestSupport.h"

namespace ctrltest {
namespace {

using CacheTest = CtrlTest;

constexpr Place kSupportPatrolRead = flagAt(127, 6);
constexpr Place kRebuildRate = bytesAt(28, 1);
constexpr Place kPatrolReadRate = bytesAt(29, 1);

// A controller whose identity can change between requests, as the dispatch may
// number the library's controllers anew.
struct MovingController : TriModeController {
    explicit MovingController(ControllerId* id) : Controller(id), TriModeController(id), current(id) {}
    ControllerId* getControllerId() override { return current; }
    ControllerId* current;
};

TEST_F(CacheTest, ManagerFollowsItsControllersLibraryId)
{
    TriModeCtrlId first(3, 0, 0, 0, 0, 1, 0, "A", 0, 0, 0, 0, 0, ""),
        second(9, 0, 0, 0, 0, 1, 0, "A", 0, 0, 0, 0, 0, "");
    MovingController c(&first);
    CtrlDataManager* m = CtrlDataManager::getInstance(&c);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->getTriModeCtrlId(), 3);
    c.current = &second;
    EXPECT_EQ(CtrlDataManager::getInstance(&c), m);
    EXPECT_EQ(m->getTriModeCtrlId(), 9);
    U32 ref = 0;
    ASSERT_EQ(m->getCtrlRef(&ref), 0);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].ctrlId, 9u);
}

TEST_F(CacheTest, EachRecordIsReadOncePerRun)
{
    put(fw.staticInfo, kSupportPatrolRead, 1);
    put(fw.values, kRebuildRate, 30);
    CtrlDataManager* m = manager();
    bool patrolRead = false, emergency = false;
    EXPECT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_EQ(m->isSupportEmergencySpares(&emergency), 0);
    (void)m->isCtrlSupportsHDD();
    U8 rate = 0, rate2 = 0;
    bool populated = false, modifiable = false;
    EXPECT_EQ(m->getRebuildRate(&rate, &populated, &modifiable), 0);
    EXPECT_EQ(m->getPatrolReadRate(&rate2, &populated, &modifiable), 0);
    EXPECT_EQ(m->beginCtrlPropUpdate(), 0);
    EXPECT_TRUE(patrolRead);
    EXPECT_EQ(rate, 30);
    EXPECT_EQ(infoRequests(), 1u);
    EXPECT_EQ(propertyRequests(), 1u);
    EXPECT_EQ(gSent.size(), 2u);
}

// Whatever the accessor, a failed load hands back the firmware's status, leaves the
// output as the caller set it, and the next accessor asks again.
TEST_F(CacheTest, FailedLoadIsRetriedByTheNextAccessor)
{
    struct Case {
        const char* what;
        U32 opcode;
        std::function<int(CtrlDataManager*, U32* out)> call;
    } cases[] = {
        {"information, check", QK8_DCMD_CTRL_INFO_GET,
         [](CtrlDataManager* m, U32* out) {
             bool v = true;  // the firmware says false
             int s = m->isPatrolReadSupported(&v);
             if (!v)
                 *out = 0;
             return s;
         }},
        {"information, limit", QK8_DCMD_CTRL_INFO_GET,
         [](CtrlDataManager* m, U32* out) {
             U16 v = static_cast<U16>(*out);
             int s = m->getMaxAllowedVd(&v);
             *out = v;
             return s;
         }},
        {"information, RAID rule", QK8_DCMD_CTRL_INFO_GET,
         [](CtrlDataManager* m, U32* out) {
             U8 v = static_cast<U8>(*out);
             int s = m->getMinimumDrives(&v, 1);
             *out = v;
             return s;
         }},
        {"properties, getter", QK8_DCMD_CTRL_PROPERTIES_GET,
         [](CtrlDataManager* m, U32* out) {
             U8 v = static_cast<U8>(*out);
             bool p = true, mod = true;
             int s = m->getRebuildRate(&v, &p, &mod);
             *out = v;
             return s;
         }},
        {"properties, LD default", QK8_DCMD_CTRL_PROPERTIES_GET,
         [](CtrlDataManager* m, U32* out) {
             U8 v = static_cast<U8>(*out);
             int s = m->getDefaultWriteCachePol(0, v);
             *out = v;
             return s;
         }},
    };
    put(fw.staticInfo, kSupportPatrolRead, 0);
    put(fw.staticInfo, bytesAt(218, 2), 64);
    put(fw.staticInfo, bytesAt(186, 2), 2);  // RAID 1: at least 2 drives
    put(fw.values, kRebuildRate, 30);
    put(fw.values, bytesAt(46, 1), 0x05);  // HDD cache policy: write back, read ahead
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        fw.requests.clear();
        fw.failures[c.opcode] = 1;
        U32 out = 77;
        int failed = c.call(manager(), &out);
        EXPECT_NE(failed, 0) << c.what;
        EXPECT_EQ(out, 77u) << c.what;
        EXPECT_EQ(fw.requests[c.opcode], 1u) << c.what;
        EXPECT_EQ(c.call(manager(), &out), 0) << c.what;
        EXPECT_NE(out, 77u) << c.what;
        EXPECT_EQ(fw.requests[c.opcode], 2u) << c.what;
        EXPECT_EQ(c.call(manager(), &out), 0) << c.what;
        EXPECT_EQ(fw.requests[c.opcode], 2u) << c.what;  // loaded now
    }
}

TEST_F(CacheTest, FailedPropertiesLoadLeavesSettersWithoutEffect)
{
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;
    CtrlDataManager* m = manager();
    U8 rate = 90;
    EXPECT_NE(m->setRebuildRate(&rate), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);  // nothing was changed
    EXPECT_EQ(propertySets(), 0u);
}

TEST_F(CacheTest, ForcedReloadReadsAgainAndAFailedOneEmptiesTheCache)
{
    CtrlDataManager* m = manager();
    bool patrolRead = true;
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_FALSE(patrolRead);
    put(fw.staticInfo, kSupportPatrolRead, 1);
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_FALSE(patrolRead);  // the cache stands
    ASSERT_EQ(m->getQkCtrlInfo(true), 0);
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_TRUE(patrolRead);
    EXPECT_EQ(infoRequests(), 2u);

    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    EXPECT_NE(m->getQkCtrlInfo(true), 0);
    EXPECT_EQ(infoRequests(), 3u);
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_EQ(infoRequests(), 4u);  // empty after the failure: asked again
}

TEST_F(CacheTest, EndOfUpdateSendsOnceAndOnlyAfterASetter)
{
    put(fw.values, kRebuildRate, 30);
    put(fw.values, bytesAt(8, 4), 0x00070000);  // the controller reference
    CtrlDataManager* m = manager();
    ASSERT_EQ(m->beginCtrlPropUpdate(), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(propertySets(), 0u);

    U8 rate = 250;  // no range is checked here
    ASSERT_EQ(m->setRebuildRate(&rate), 0);
    U8 prRate = 10;
    ASSERT_EQ(m->setPatrolReadRate(&prRate), 0);
    EXPECT_EQ(propertySets(), 0u);  // setters send nothing
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    ASSERT_EQ(fw.sets.size(), 1u);
    EXPECT_EQ(get(fw.sets[0], kRebuildRate), 250u);
    EXPECT_EQ(get(fw.sets[0], kPatrolReadRate), 10u);
    EXPECT_EQ(get(fw.sets[0], bytesAt(8, 4)), 0x00070000u);  // the whole record, as read
    EXPECT_EQ(fw.sets[0][0] & 7, AK8_API_HEADER_TYPE_REGULAR);
    EXPECT_EQ(get(fw.sets[0], bytesAt(4, 4)), 152u);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(propertySets(), 1u);

    // The same value again is still a change, and a failed write is not sent twice.
    ASSERT_EQ(m->setRebuildRate(&rate), 0);
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_SET] = 1;
    EXPECT_NE(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(propertySets(), 2u);
    // The cache keeps what was set, written or not, and is not read again.
    U8 now = 0;
    bool populated = false, modifiable = false;
    ASSERT_EQ(m->getRebuildRate(&now, &populated, &modifiable), 0);
    EXPECT_EQ(now, 250);
    EXPECT_EQ(propertyRequests(), 1u);
}

TEST_F(CacheTest, SmallAccessorsTakeTheirFieldsWithoutThePopulatedTest)
{
    put(fw.staticInfo, bytesAt(8, 4), 0x00120034);
    put(fw.staticInfo, bytesAt(64, 8), 0x500605B000000010ull);
    put(fw.dynamicInfo, bytesAt(22, 2), 5);
    fw.populatedStatic.fill(0);
    fw.populatedDynamic.fill(0);
    CtrlDataManager* m = manager();
    U32 ref = 0;
    U64 sas = 0;
    U16 vds = 0;
    EXPECT_EQ(m->getCtrlRef(&ref), 0);
    EXPECT_EQ(m->getCtrlSASAddress(&sas), 0);
    EXPECT_EQ(m->getVdCount(&vds), 0);
    EXPECT_EQ(ref, 0x00120034u);
    EXPECT_EQ(sas, 0x500605B000000010ull);
    EXPECT_EQ(vds, 5);
}

TEST_F(CacheTest, CopyOutsLeaveTheCachesAlone)
{
    put(fw.staticInfo, kSupportPatrolRead, 0);
    put(fw.values, kRebuildRate, 30);
    CtrlDataManager* m = manager();
    bool patrolRead = true;
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    U8 rate = 90;
    ASSERT_EQ(m->setRebuildRate(&rate), 0);

    // The firmware changes; the copies see it, the caches do not.
    put(fw.staticInfo, kSupportPatrolRead, 1);
    put(fw.values, kRebuildRate, 45);
    fw.receptacles = 3;
    QK8_CTRL_STATIC_INFO st{}, pst{};
    QK8_CTRL_DYNAMIC_INFO dyn{}, pdyn{};
    ASSERT_EQ(m->getCtrlInfo(&st, &dyn, &pst, &pdyn), 0);
    EXPECT_EQ(reinterpret_cast<U8*>(&st)[127] >> 6 & 1, 1);
    EXPECT_EQ(reinterpret_cast<U8*>(&pst)[127], 0xFF);
    QK8_CTRL_PROPERTIES pv{}, pp{}, pm{};
    ASSERT_EQ(m->getCtrlProp(&pv, &pp, &pm), 0);
    EXPECT_EQ(pv.rebuildRate, 45);

    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_FALSE(patrolRead);
    bool populated = false, modifiable = false;
    ASSERT_EQ(m->getRebuildRate(&rate, &populated, &modifiable), 0);
    EXPECT_EQ(rate, 90);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);  // the setter's change is still pending
    ASSERT_EQ(fw.sets.size(), 1u);
    EXPECT_EQ(get(fw.sets[0], kRebuildRate), 90u);
    EXPECT_EQ(infoRequests(), 2u);
    EXPECT_EQ(propertyRequests(), 2u);
}

TEST_F(CacheTest, ConnectorsAboveTheFirstReplyComeInASecondPass)
{
    for (U16 count : {U16(3), U16(50)}) {
        CtrlDataManager::resetForTest();
        fw.requests.clear();
        fw.receptacles = count;
        CtrlDataManager* m = manager();
        ASSERT_EQ(m->getQkCtrlInfo(false), 0);
        // 50 connectors need 1208 bytes: more than the 1024 of the first pass.
        EXPECT_EQ(infoRequests(), count > 42 ? 2u : 1u) << count;
    }
}

}  // namespace
}  // namespace ctrltest
