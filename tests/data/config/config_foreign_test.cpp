// Foreign configurations against the foreign sample host: the scan tells locked
// drives apart with status 4, the read decodes the firmware's bitmap of drives that
// cannot be imported (and falls back to the records when the bitmap is not filled,
// or reads no more bits than its buffer holds when its count claims more), import
// and clear change the controller, and a new library session reads the new graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/PdDataQki.h"
#include "facade/SimFacade.h"

namespace {

// A controller in the RAID personality (mode 2) of library id 0.
struct RaidController {
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

std::string foreignHost(const std::string& faults = "")
{
    std::string host = sampleHost("foreign.json");
    return faults.empty() ? host : withFaults(host, faults);
}

std::vector<U16> idsOf(ArrayList<PhysicalDevice*>& list)
{
    std::vector<U16> ids;
    for (U16 i = 0; i < list.getCount(); ++i) {
        U16 id = 0;
        if (list.get(i) && list.get(i)->getDeviceId(&id) == 0)
            ids.push_back(id);
    }
    return ids;
}

std::vector<U16> refIds(QK8_REF_ARRAY* refs)
{
    std::vector<U16> ids;
    for (U16 i = 0; refs && i < refs->arrayHeader.availableNumberOfElements; ++i)
        ids.push_back(refs->refArray[i].qkDevRef.persistentId);
    return ids;
}

class ForeignConfigTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
    }
    void TearDown() override
    {
        release();
        PdDataQki::resetKeyIdCacheForTest();
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    // A library session over the host and the state file, its manager read afresh.
    ConfigDataManager* session(const std::string& host)
    {
        release();
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        startHost(host);
        ConfigDataManager* m = ConfigDataManager::getInstance(controller_.get());
        EXPECT_NE(m, nullptr);
        EXPECT_EQ(m->updateConfig(controller_.get(), false, false, true, false, false), 0);
        return m;
    }
    void release()
    {
        qk8FreeRecord(unlocked_);
        qk8FreeRecord(locked_);
        unlocked_ = locked_ = nullptr;
    }
    int scan(ConfigDataManager* m) { return m->scanForeignCfg(&unlocked_, &locked_); }
    RaidController controller_;
    QK8_REF_ARRAY* unlocked_ = nullptr;
    QK8_REF_ARRAY* locked_ = nullptr;
};

TEST_F(ForeignConfigTest, ScanReadAndTheDriveListsOfEachWay)
{
    struct Case {
        const char* faults;
        std::vector<U16> nonImportable;  // unlocked ones, then the locked drive
    } cases[] = {
        // The bitmap names drive 4; the locked drive 5 follows.
        {"", {4, 5}},
        // Without a filled bitmap: the drives whose import the firmware does not
        // allow (no offline LD or span without an LD here), and the locked drive.
        {R"("foreignBitmap": "unfilled")", {4, 5}},
        // A count beyond the buffer: only the bits the buffer holds are read.
        {R"("foreignBitmap": "overclaims")", {4, 5}},
    };
    for (const Case& c : cases) {
        ConfigDataManager* m = session(foreignHost(c.faults));
        ASSERT_EQ(scan(m), 4) << c.faults << ": locked foreign drives are reported with status 4";
        EXPECT_EQ(refIds(unlocked_), (std::vector<U16>{2, 3, 4})) << c.faults;
        EXPECT_EQ(refIds(locked_), (std::vector<U16>{5})) << c.faults;
        ASSERT_EQ(m->getForeignConfig(), 0) << c.faults;
        ArrayList<PhysicalDevice*> blocked(4);
        json::Array rows;
        m->getNonImportableDrives(unlocked_, locked_, &blocked, &rows);
        EXPECT_EQ(idsOf(blocked), c.nonImportable) << c.faults;
    }
}

TEST_F(ForeignConfigTest, ImportThenClearAndTheGraphReadByANewSession)
{
    std::string host = foreignHost();
    ConfigDataManager* m = session(host);
    ASSERT_EQ(scan(m), 4);
    DgList* before = m->getDgList();
    U16 groupsBefore = before ? before->getCount() : 0;
    ASSERT_EQ(m->importForeignConfig(), 0);

    // A new session: the RAID 1 of drives 2 and 3 is a drive group of the controller.
    m = session(host);
    ASSERT_NE(m->getDgList(), nullptr);
    EXPECT_EQ(m->getDgList()->getCount(), groupsBefore + 1);
    ASSERT_EQ(scan(m), 4) << "the locked drive's configuration is still there";
    EXPECT_EQ(refIds(unlocked_), (std::vector<U16>{4}));

    ASSERT_EQ(m->clearForeignConfig(), 0);
    m = session(host);
    EXPECT_EQ(scan(m), 0);
    EXPECT_EQ(refIds(unlocked_), std::vector<U16>{});
    EXPECT_EQ(refIds(locked_), std::vector<U16>{});
    EXPECT_EQ(m->getDgList()->getCount(), groupsBefore + 1);
}

TEST_F(ForeignConfigTest, NonImportableRowsCarryLockStateKeyIdAndReason)
{
    ConfigDataManager* m = session(foreignHost());
    ASSERT_EQ(scan(m), 4);
    ASSERT_EQ(m->getForeignConfig(), 0);
    ArrayList<PhysicalDevice*> blocked(4);
    json::Array rows;
    m->getNonImportableDrives(unlocked_, locked_, &blocked, &rows);
    ASSERT_EQ(rows.Size(), 2u);
    json::Object& refused = rows[0];
    EXPECT_EQ(json::TrivialType_T<std::string>(refused["Locked"]).Value(), "No");
    EXPECT_EQ(json::TrivialType_T<std::string>(refused["KeyId"]).Value(), "-");
    EXPECT_EQ(json::TrivialType_T<std::string>(refused["Reason"]).Value(), "Configuration is incomplete");
    json::Object& locked = rows[1];
    EXPECT_EQ(json::TrivialType_T<std::string>(locked["Locked"]).Value(), "Yes");
    EXPECT_EQ(json::TrivialType_T<std::string>(locked["Reason"]).Value(), "Locked");

    // The foreign drive group's topology: group, span and drive rows marked foreign.
    DgList* groups = m->getDgList();
    ASSERT_NE(groups, nullptr);
    ASSERT_GE(groups->getCount(), 1);
    json::Array topology;
    groups->get(0)->getDgTopology(topology, 0, true);
    ASSERT_GE(topology.Size(), 2u);
    json::Object& group = topology[0];
    json::Object& span = topology[1];
    EXPECT_EQ(json::TrivialType_T<std::string>(group["State"]).Value(), "Frgn");
    EXPECT_EQ(json::TrivialType_T<std::string>(group["PDC"]).Value(), "-");
    EXPECT_EQ(json::TrivialType_T<std::string>(span["State"]).Value(), "Frgn");
}

TEST_F(ForeignConfigTest, ReasonTextsAndTheLegend)
{
    ConfigDataManager* m = session(foreignHost());
    EXPECT_EQ(m->getNonImportableReasonMessage(6), "Configuration is incomplete");
    EXPECT_EQ(m->getNonImportableReasonMessage(9), "-");
}

// The importable foreign RAID 1 as a topology: foreign in every row, no drive cache
// policy anywhere.
TEST_F(ForeignConfigTest, ForeignGroupTopology)
{
    ConfigDataManager* m = session(foreignHost());
    ASSERT_EQ(scan(m), 4);
    ASSERT_EQ(m->getForeignConfig(), 0);
    DgList* groups = m->getDgList();
    ASSERT_NE(groups, nullptr);
    ASSERT_GE(groups->getCount(), 1);
    json::Array rows;
    groups->get(0)->getDgTopology(rows, 0, true);
    ASSERT_EQ(rows.Size(), 4u);
    std::vector<std::string> drives;
    for (size_t i = 0; i < rows.Size(); ++i) {
        SCOPED_TRACE(i);
        json::Object& r = rows[i];
        EXPECT_EQ(json::TrivialType_T<std::string>(r["State"]).Value(), "Frgn");
        EXPECT_EQ(json::TrivialType_T<std::string>(r["PDC"]).Value(), "-");
        if (i >= 2)
            drives.push_back(json::TrivialType_T<std::string>(r["EID:Slot"]).Value());
    }
    EXPECT_EQ(json::TrivialType_T<std::string>(static_cast<json::Object&>(rows[0])["Type"]).Value(), "RAID1");
    EXPECT_EQ(drives.size(), 2u);
}

// The foreign RAID 1's row: the records of the foreign read, no default cache and no
// name, and the access texts of the foreign row.
TEST_F(ForeignConfigTest, ForeignVirtualDriveRow)
{
    ConfigDataManager* m = session(foreignHost());
    ASSERT_EQ(scan(m), 4);
    ASSERT_EQ(m->getForeignConfig(), 0);
    ASSERT_NE(m->getVdList(), nullptr);
    ASSERT_GE(m->getVdList()->getCount(), 1);
    VirtualDisk* vd = m->getVdList()->get(0);
    json::Object row;
    ASSERT_EQ(vd->getForeignVdInfo(row), 0);
    std::vector<std::string> keys;
    for (json::Object::iterator it = row.Begin(); it != row.End(); ++it)
        keys.push_back(it->name);
    EXPECT_EQ(keys, (std::vector<std::string>{"DG/VD", "TYPE", "State", "Access", "CurrentCache", "Size"}));
    // The imported drive takes the lowest persistent id no drive or SES device holds.
    EXPECT_EQ(json::TrivialType_T<std::string>(row["DG/VD"]).Value(), "0/10");
    EXPECT_EQ(json::TrivialType_T<std::string>(row["TYPE"]).Value(), "RAID1");
    EXPECT_EQ(json::TrivialType_T<std::string>(row["Access"]).Value(), "RW");
    EXPECT_NE(json::TrivialType_T<std::string>(row["Size"]).Value(), "-");
    EXPECT_NE(json::TrivialType_T<std::string>(row["CurrentCache"]).Value(), "-");
}

}  // namespace
