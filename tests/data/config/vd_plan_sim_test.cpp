// Plans filled as the creation command fills them, over the configuration graph of
// the simulated controller: sizes, drive-list checks, the commit and the new drive's
// id, free space, one RAID 0 per drive, target ids, the drive-group checks, the
// virtual-drive list alone and the clearing of the configuration.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/UnConfiguredVd.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"
#include "platform/HostJson.h"

namespace {

// Takes plans for new virtual drives from the choice of drives to the commit, on a host of eight
// simulated drives of which two already form array 0. Each test starts that host, gets the manager
// and its graph from config(), and builds its drive lists from pointers into that graph. A commit
// is checked on a graph read again by a further config() call, which is why the manager pointer is
// reassigned after it. The data managers keep state between tests, so the fixture clears them
// before and after each one.
constexpr U64 kBig = 8390656;  // 4097 MiB of 512-byte blocks

std::string host()
{
    std::string drives;
    // Drive 0 has 4196352 blocks (2049 MiB) and the other seven have kBig, so a plan that includes
    // drive 0 shows whether the smallest member sets the size. Drives 6 and 7 are "Onln" because
    // array 0 below is built from them.
    for (int i = 0; i < 8; ++i)
        drives += std::string(i ? ", " : "") + "{\"id\": " + std::to_string(i) +
                  ", \"enclosure\": 252, \"slot\": " + std::to_string(i) +
                  ", \"sizeBlocks\": " + std::to_string(i == 0 ? 4196352 : kBig) +
                  (i >= 6 ? ", \"state\": \"Onln\"" : "") + "}";
    return simHostOf(0, R"(
  "adapter": {"type": 1, "pciVendorId": "0x1000", "pciDeviceId": "0x7E51", "states": [1]},
  "iocFacts": {"IOCFactsDataLength": 28, "IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
  "controller": {
    "reference": "0x00050000",
    "staticInfo": {"oem": 1, "maxPersistentId": 64, "supportedFWConfig.maxLDs": 64,
                   "supportedFWConfig.maxSpans": 8,
                   "pdsForRaidLevels.minPdRaidLevel_1": 2, "pdsForRaidLevels.maxPdRaidLevel_1": 32,
                   "pdsForRaidLevels.minPdRaidLevel_5": 3, "pdsForRaidLevels.maxPdRaidLevel_5": 32},
    "functions": [{"id": 0, "current": true, "name": "fn0"}],
    "enclosures": [{"id": 252, "slots": 16}],
    "drives": [)" + drives + R"(],
    "arrays": [{"drives": [6, 7]}],
    "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, "stripKiB": 256, "name": "boot", "sizeBlocks": 1048576}]
  })");
}

// A controller in the RAID personality.
struct RaidController {
    // The controller is built on the raw id pointer, so the id is declared first; members are
    // destroyed in reverse order and the id outlives the controller.
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

class VdPlanSimTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        reset();
    }
    void TearDown() override
    {
        // The managers are cleared before the base class takes its own part down, the reverse of
        // the order in SetUp().
        reset();
        SimFacadeTest::TearDown();
    }
    void reset()
    {
        ConfigDataManager::freeList();
        ConfigDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        CtrlDataManager::resetForTest();
    }
    // A new command: the graph read afresh.
    ConfigDataManager* config()
    {
        ConfigDataManager::freeList();
        ConfigDataManager* m = ConfigDataManager::getInstance(ctrl.get());
        EXPECT_EQ(m->updateConfig(ctrl.get(), false, false, true, false, false), 0);
        return m;
    }
    // The lists hold bare pointers to drives of the graph in m, so a list has to be built from the
    // manager that the plan is committed to. The fixture keeps the list itself alive until the
    // test object is destroyed.
    ArrayList<PhysicalDevice*>* listOf(ConfigDataManager* m, std::initializer_list<U16> ids)
    {
        auto* l = new ArrayList<PhysicalDevice*>(4);
        for (U16 id : ids)
            l->add(m->getPd(id, 0xFFFF, 0xFFFF));
        owned.emplace_back(l);
        return l;
    }
    RaidController ctrl;
    std::vector<std::unique_ptr<ArrayList<PhysicalDevice*>>> owned;
};

TEST_F(VdPlanSimTest, FreshPlanSizedCheckedAndCommitted)
{
    startHost(host());
    ConfigDataManager* m = config();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(ctrl.get()));
    ASSERT_TRUE(plan);
    plan->setRaidLevel(VD_PLAN_RAID5);
    plan->setPdPerSpan(3);
    // The plan is given the address of this local list, not a list of its own, so spans has to
    // stay in scope until the commit is done.
    ArrayList<ArrayList<PhysicalDevice*>*> spans(1);
    spans.add(listOf(m, {0, 2, 3}));
    *plan->getPdListList() = &spans;
    bool valid = false;
    ASSERT_EQ(plan->validatePdLst(&valid), 0);
    EXPECT_TRUE(valid);
    U64 available = 0;
    ASSERT_EQ(plan->getAvailableVdSize(&available), 0);
    EXPECT_EQ(available, 2u * 4196352);  // the smallest drive, twice
    // 3000 is not a size the plan can take as it stands and comes back rounded up to 3072. The
    // plan is then given 3072 >> 3 = 384 before the commit.
    plan->setSize(3000);
    plan->setBlocKSize(512);
    U64 size = 0;
    ASSERT_EQ(plan->getValidVdSizeForUsrGvnSize(&size), 0);
    EXPECT_EQ(size, 3072u);
    plan->setSize(size >> 3);
    ASSERT_EQ(plan->setName("made"), 0);
    // The refused name has 16 characters. It is tried after "made" was accepted, and the commit
    // below still goes through.
    EXPECT_EQ(plan->setName("sixteen-letters!"), -1);
    ASSERT_EQ(m->commitConfig(*plan), 0);
    VdId* id = nullptr;
    plan->getVdId(&id);
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->getTargetId(), 8);  // the lowest id no drive holds
    // The caller owns the id that getVdId() hands out.
    std::unique_ptr<VdId> made(id);

    m = config();
    ASSERT_NE(m->getVdList(), nullptr);
    // "boot", which the host starts with, and the one just committed.
    ASSERT_EQ(m->getVdList()->getCount(), 2);
    U8 target = 0;
    ASSERT_EQ(m->getAvailableTargetId(&target), 0);
    EXPECT_EQ(target, 0);  // the lowest no virtual drive holds
    EXPECT_TRUE(m->isTargetIdAlreadyUsed(8));
    EXPECT_TRUE(m->searchVd(8));
    EXPECT_FALSE(m->searchVd(2));
    int count = 0;
    ASSERT_EQ(ConfigDataManager::getInstance(ctrl.get())->getVDCount(&count), 0);
    EXPECT_EQ(count, 2);
}

TEST_F(VdPlanSimTest, DriveListRules)
{
    startHost(host());
    ConfigDataManager* m = config();
    std::unique_ptr<UnCfgdVdOnFreshPd> plan(UnCfgdVdOnFreshPd::create(ctrl.get()));
    plan->setRaidLevel(VD_PLAN_RAID1);
    // With a mirror level set first, 5 drives per span read back as 4, the next lower even count.
    plan->setPdPerSpan(5);
    U8 perSpan = 0;
    ASSERT_EQ(plan->getPdPerSpan(&perSpan), 0);
    EXPECT_EQ(perSpan, 4);
    ArrayList<ArrayList<PhysicalDevice*>*> spans(1);
    spans.add(listOf(m, {1, 2, 3}));
    *plan->getPdListList() = &spans;
    // Starts as true, so that the false below must have been written by the failing check.
    bool valid = true;
    EXPECT_EQ(plan->validatePdLst(&valid), -1);  // an odd count for a mirror
    EXPECT_FALSE(valid);
    ArrayList<PhysicalDevice*>* configurable = nullptr;
    ASSERT_EQ(plan->getConfigurablePdList(&configurable), 0);
    // Eight drives less 6 and 7 leaves six.
    EXPECT_EQ(configurable->getCount(), 6);  // not the members of array 0
}

TEST_F(VdPlanSimTest, FreeSpaceAndOneRaid0PerDrive)
{
    startHost(host());
    ConfigDataManager* m = config();
    ASSERT_NE(m->getDgList(), nullptr);
    ASSERT_EQ(m->getDgList()->getCount(), 1);
    DiskGroup* dg = m->getDgList()->get(0);
    bool allowed = false;
    ASSERT_EQ(m->configAllowedOnDg(dg, &allowed), 0);
    EXPECT_TRUE(allowed);
    std::unique_ptr<UnCfgdVdOnFreeSpOnPd> plan(UnCfgdVdOnFreeSpOnPd::create(ctrl.get(), dg));
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    ASSERT_EQ(plan->getConfigurableFreeSpaceList(&free), 0);
    ASSERT_EQ(free->getCount(), 1);
    plan->setArrSpaceInfo(free->get(0));
    plan->setRaidLevel(VD_PLAN_RAID1);
    plan->setBlocKSize(512);
    U64 available = 0;
    ASSERT_EQ(plan->getAvailableVdSize(&available), 0);
    // Array 0 is a two-drive mirror, and the whole block count of its free space is available to a
    // further RAID 1 there.
    EXPECT_EQ(available, free->get(0)->getNumberOfBlocks());
    // A plan of size 0 is refused before commit; the real size follows and passes through the same
    // rounding call as in the fresh-drive test.
    plan->setSize(0);
    bool valid = true;
    EXPECT_EQ(plan->configValidtoCommit(&valid), -1);
    plan->setSize(65536);
    U64 size = 0;
    ASSERT_EQ(plan->getValidVdSizeForUsrGvnSize(&size), 0);
    plan->setSize(size);
    ASSERT_EQ(m->commitConfig(*plan), 0);
    VdId* id = nullptr;
    plan->getVdId(&id);
    ASSERT_NE(id, nullptr);
    std::unique_ptr<VdId> made(id);
    // The caller frees both the entries and the list. This waits until after the commit, because
    // the plan was given a pointer to entry 0.
    for (U16 i = 0; i < free->getCount(); ++i)
        delete free->get(i);
    delete free;

    m = config();
    std::unique_ptr<UnCfgdVdOnFreshPd> each(UnCfgdVdOnFreshPd::create(ctrl.get()));
    ArrayList<ArrayList<PhysicalDevice*>*> spans(1);
    // One list of two drives makes two virtual drives here, one on each, rather than a single one
    // across both.
    spans.add(listOf(m, {2, 3}));
    *each->getPdListList() = &spans;
    char first[] = "r0-a";
    // One name for two drives: the name list may be shorter than the drive list.
    ArrayList<char*> names(1);
    names.add(first);
    each->setR0EachNameList(&names);
    // The braces zero every member, so the policies flagged as given below carry the value zero.
    _ADD_VD_EACH_PROPS props{};
    props.strpSz = 9;
    props.isStrpSzGiven = 1;
    props.isWrPolicyGiven = props.isRdPolicyGiven = props.isPdCacheGiven = props.isCbGiven = 1;
    QK8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(m->commitR0EachConfig(*each, props, &refs), 0);
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(refs->arrayHeader.availableNumberOfElements, 2);
    // The array of references is allocated by the commit and released by the caller, after its
    // element count has been read.
    qk8FreeRecord(refs);

    m = config();
    // "boot", the mirror in the free space and the two RAID 0 drives make four.
    EXPECT_EQ(m->getVdList()->getCount(), 4);
    // The virtual-drive list alone, read again when forced.
    EXPECT_EQ(m->createVDList(false), 0);
    EXPECT_EQ(m->createVDList(true), 0);
    // Reading the list again replaces its entries and does not add to them, so the count is still
    // four.
    EXPECT_EQ(m->getVdList()->getCount(), 4);
    // Forced: the redundant drives made above initialise in the background.
    ASSERT_EQ(m->clearConfiguration(true), 0);
    m = config();
    // A cleared configuration may show as no list at all or as an empty one; both are accepted.
    EXPECT_TRUE(!m->getVdList() || m->getVdList()->getCount() == 0);
}

TEST_F(VdPlanSimTest, DriveListsAgainstADriveGroup)
{
    startHost(host());
    ConfigDataManager* m = config();
    DiskGroup* dg = m->getDgList()->get(0);
    ArrayList<ArrayList<PhysicalDevice*>*> two(2);
    two.add(listOf(m, {6, 7}));
    two.add(listOf(m, {2}));
    // Drive 2 is outside the group here too, yet the status differs from the 8223 that the next
    // case gets for two outside drives in a single list.
    EXPECT_EQ(m->verfyDgAndPdsForCfgCreation(&two, dg), 8226);
    ArrayList<ArrayList<PhysicalDevice*>*> outside(1);
    outside.add(listOf(m, {2, 3}));
    EXPECT_EQ(m->verfyDgAndPdsForCfgCreation(&outside, dg), 8223);
    ArrayList<ArrayList<PhysicalDevice*>*> members(1);
    members.add(listOf(m, {6, 7}));
    // The same two drives that make up the group pass, so the 8223 above comes from which drives
    // were named and not from how many.
    EXPECT_EQ(m->verfyDgAndPdsForCfgCreation(&members, dg), 0);
    EXPECT_EQ(m->verfyDgAndPdsForCfgCreation(nullptr, dg), -1);
}

}  // namespace
