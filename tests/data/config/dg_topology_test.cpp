// The topology of the default host's drive groups: the column order fixed by the
// group row, span rows repeating the group's background-task, cache and security
// cells, drive rows numbered within their span, the spare row last, and the section
// with its legend.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/PdOutputTexts.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"

namespace {

struct RaidController {
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

std::string cell(json::Object& row, const char* key)
{
    return json::TrivialType_T<std::string>(row[key]).Value();
}
long number(json::Object& row, const char* key)
{
    return json::TrivialType_T<long>(row[key]).Value();
}

class DgTopologyTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        startHost(sampleHost("default.json"));
        m = ConfigDataManager::getInstance(controller_.get());
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->updateConfig(controller_.get(), false, false, true, false, false), 0);
    }
    void TearDown() override
    {
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    RaidController controller_;
    ConfigDataManager* m = nullptr;
};

TEST_F(DgTopologyTest, RaidOneGroupRowsAndTheSection)
{
    DgList* groups = m->getDgList();
    ASSERT_NE(groups, nullptr);
    ASSERT_GE(groups->getCount(), 1);
    json::Array rows;
    groups->get(0)->getDgTopology(rows, 0, false);
    ASSERT_GE(rows.Size(), 4u);
    json::Object& group = rows[0];
    std::vector<std::string> columns;
    for (json::Object::iterator it = group.Begin(); it != group.End(); ++it)
        columns.push_back(it->name);
    EXPECT_EQ(columns, std::vector<std::string>(std::begin(kTopologyColumns), std::end(kTopologyColumns)));
    json::Object& span = rows[1];
    EXPECT_EQ(number(span, "Span"), 0);
    EXPECT_EQ(number(span, "DG"), number(group, "DG"));
    for (const char* k : {"BT", "PDC", "Secured"})
        EXPECT_EQ(cell(span, k), cell(group, k)) << k;
    json::Object& first = rows[2];
    json::Object& second = rows[3];
    EXPECT_EQ(number(first, "Row"), 0);
    EXPECT_EQ(number(second, "Row"), 1);
    EXPECT_EQ(cell(first, "Type"), "DRIVE");
    EXPECT_EQ(cell(first, "EID:Slot"), "252:0");

    json::Object section;
    ASSERT_EQ(m->getDGInfo(section), 0);
    std::vector<std::string> keys;
    for (json::Object::iterator it = section.Begin(); it != section.End(); ++it)
        keys.push_back(it->name);
    EXPECT_EQ(keys, (std::vector<std::string>{"Drive Groups", "TOPOLOGY", "Legacy Message"}));
}

// Both spans of the RAID 10 group, each with its drive rows numbered from 0; the
// dedicated spare of the RAID 1 group comes last with no place and no cells of its own.
TEST_F(DgTopologyTest, RaidTenSpansAndTheDedicatedSpareRow)
{
    DgList* groups = m->getDgList();
    ASSERT_NE(groups, nullptr);
    ASSERT_EQ(groups->getCount(), 3);

    json::Array raid10;
    groups->get(2)->getDgTopology(raid10, 2, false);
    struct Row {
        const char* type;
        long span, row;  // -1: "-"
        const char* drive;
    };
    const Row want[] = {{"RAID10", -1, -1, "-"},   {"RAID10", 0, -1, "-"}, {"DRIVE", 0, 0, "252:13"},
                        {"DRIVE", 0, 1, "252:14"}, {"RAID10", 1, -1, "-"}, {"DRIVE", 1, 0, "252:15"},
                        {"DRIVE", 1, 1, "252:16"}};
    ASSERT_EQ(raid10.Size(), std::size(want));
    for (size_t i = 0; i < raid10.Size(); ++i) {
        SCOPED_TRACE(i);
        json::Object& r = raid10[i];
        EXPECT_EQ(cell(r, "Type"), want[i].type);
        EXPECT_EQ(number(r, "DG"), 2);
        if (want[i].span < 0)
            EXPECT_EQ(cell(r, "Span"), "-");
        else
            EXPECT_EQ(number(r, "Span"), want[i].span);
        if (want[i].row < 0)
            EXPECT_EQ(cell(r, "Row"), "-");
        else
            EXPECT_EQ(number(r, "Row"), want[i].row);
        EXPECT_EQ(cell(r, "EID:Slot"), want[i].drive);
    }

    json::Array raid1;
    groups->get(0)->getDgTopology(raid1, 0, false);
    ASSERT_EQ(raid1.Size(), 5u);
    json::Object& spare = raid1[4];
    EXPECT_EQ(cell(spare, "EID:Slot"), "252:12");
    EXPECT_EQ(cell(spare, "State"), "DHS");
    for (const char* k : {"Span", "Row", "BT", "PDC", "Secured"})
        EXPECT_EQ(cell(spare, k), "-") << k;
}

// A failing progress query of the last drive of span 0 ends the table after that drive's
// row; a failing one of an earlier drive shortens nothing.
TEST_F(DgTopologyTest, FailingProgressQueryOfTheLastDriveOfASpanShortensTheTable)
{
    struct Case {
        int refused;  // the first drive progress queries refused
        size_t rows;
    };
    for (const Case& c : {Case{1, 7}, Case{2, 4}}) {
        SCOPED_TRACE(c.refused);
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        startHost(withFaults(sampleHost("default.json"),
                             "\"dcmd\": [{\"opcode\": \"0x02060100\", \"fwStatus\": 3, "
                             "\"times\": " +
                                 std::to_string(c.refused) + "}]"));
        m = ConfigDataManager::getInstance(controller_.get());
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->updateConfig(controller_.get(), false, false, true, false, false), 0);
        json::Array rows;
        m->getDgList()->get(2)->getDgTopology(rows, 2, false);
        ASSERT_EQ(rows.Size(), c.rows);
        json::Object& last = rows[c.rows - 1];
        if (c.refused == 2) {
            EXPECT_EQ(cell(last, "EID:Slot"), "252:14");
            EXPECT_EQ(cell(last, "BT"), "N");
        }
    }
}

// A drive shows a background task only while an operation runs on it: the firmware
// answers an idle element for every drive.
TEST_F(DgTopologyTest, BackgroundTaskOnlyWhileAnOperationRuns)
{
    struct Case {
        const char* activity;  // of drive 252:1, empty for none
        const char* first;
        const char* second;
    } cases[] = {
        {"", "N", "N"},
        {"\"activity\": {\"operation\": {\"kind\": \"PatrolRead\", \"totalMs\": 3600000}},", "N", "Y"},
    };
    // Before the host's patrol read schedule starts a cycle of its own.
    setenv("ZYLCLI2_SIM_NOW", "1784110830500", 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.activity);
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        std::string host = sampleHost("default.json");
        const std::string drive = "\"id\": 18,\n            \"enclosure\": 252,";
        size_t at = host.find(drive);
        ASSERT_NE(at, std::string::npos);
        host.insert(at + drive.size(), c.activity);
        startHost(host);
        m = ConfigDataManager::getInstance(controller_.get());
        ASSERT_NE(m, nullptr);
        ASSERT_EQ(m->updateConfig(controller_.get(), false, false, true, false, false), 0);
        json::Array rows;
        m->getDgList()->get(0)->getDgTopology(rows, 0, false);
        ASSERT_GE(rows.Size(), 4u);
        EXPECT_EQ(cell(rows[2], "EID:Slot"), "252:0");
        EXPECT_EQ(cell(rows[2], "BT"), c.first);
        EXPECT_EQ(cell(rows[3], "EID:Slot"), "252:1");
        EXPECT_EQ(cell(rows[3], "BT"), c.second);
    }
    unsetenv("ZYLCLI2_SIM_NOW");
}

}  // namespace
