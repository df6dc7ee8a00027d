// The drive data manager's selection and drive checks over the simulated default
// site: object paths to sorted drive lists with rows for what does not exist, the
// drive orders with unreadable drives first, the drives= check, the drive group of
// given drives, and the missing-drive table of an array that lost a member.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/drive/DriveDataManager.h"
#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/CliStatus.h"

namespace ctrltest {
namespace {

// Controller 0 in the RAID personality, so that its configuration is read.
struct RaidController {
    // The controller's initializer reads id, and members are initialized in declaration order, so
    // id has to stay declared first. Destruction runs the other way round: the controller goes
    // before the id it was built from.
    std::unique_ptr<TriModeCtrlId> id{new TriModeCtrlId(0, 0, 0, 0, 2, 1, 0, "SN", 0, 0, 0, 0, 0, "")};
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

// Fixture for the manager calls. A test calls start() with a host text before anything else,
// because manager_ and config_ are null until then. command() builds the option list, while
// places() and rowTexts() turn the results into plain strings that a table of cases can hold.
class DriveSelectionSimTest : public CtrlSimTest {
 protected:
    void TearDown() override
    {
        // The managers were obtained for raid_, which is a member of the fixture and therefore
        // still exists here. They are dropped before the base class takes down the simulated host.
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CtrlSimTest::TearDown();
    }
    // The host has to run before the managers are asked for, and updateConfig() has to succeed
    // before a test reads the drive list through config_.
    void start(const std::string& host)
    {
        CtrlSimTest::start(host);
        manager_ = DriveDataManager::getInstance(raid_.get());
        ASSERT_NE(manager_, nullptr);
        config_ = ConfigDataManager::getInstance(raid_.get());
        ASSERT_EQ(config_->updateConfig(raid_.get(), true, true, false, false, false), 0);
    }
    // A command whose options are (token, text) pairs in order.
    CmdObject& command(const std::vector<std::pair<int, std::string>>& options)
    {
        // The attribute list holds raw pointers to the KeyValue objects in values_. The old
        // command is therefore replaced first and its values are freed after it. The returned
        // reference is good until the next call of command().
        cmd_ = std::make_unique<CmdObject>();
        values_.clear();
        for (const auto& o : options) {
            // values_ owns the pair, and the list gets its bare address. Growing the vector moves
            // the unique_ptr but not the KeyValue, so addresses added earlier stay good.
            values_.push_back(std::make_unique<KeyValue>(static_cast<U16>(o.first), o.second));
            cmd_->getAttributeList()->add(values_.back().get());
        }
        return *cmd_;
    }
    // "enclosure:slot" of each drive of a list.
    static std::vector<std::string> places(ArrayList<PhysicalDevice*>& list)
    {
        std::vector<std::string> out;
        for (U16 i = 0; i < list.getCount(); ++i) {
            U16 e = 0, s = 0;
            list.get(i)->getEnclDeviceId(&e);
            list.get(i)->getSlotNumber(&s);
            out.push_back(std::to_string(e) + ":" + std::to_string(s));
        }
        return out;
    }
    // Joins place, status and message with single blanks, so one expected string covers a whole
    // row. The casts need all three cells to be strings, also where the slot is a dash, as in
    // "9:-".
    static std::vector<std::string> rowTexts(json::Array& rows)
    {
        std::vector<std::string> out;
        for (json::Array::iterator it = rows.Begin(); it != rows.End(); ++it) {
            json::Object& row = *it;
            out.push_back(static_cast<json::String&>(row["EID:Slt"]).Value() + " " +
                          static_cast<json::String&>(row["Status"]).Value() + " " +
                          static_cast<json::String&>(row["ErrMsg"]).Value());
        }
        return out;
    }

    RaidController raid_;
    DriveDataManager* manager_ = nullptr;
    ConfigDataManager* config_ = nullptr;
    std::unique_ptr<CmdObject> cmd_;
    std::vector<std::unique_ptr<KeyValue>> values_;
};

// One object path and what extractDriveList() makes of it: the return code, the drives as
// "enclosure:slot" in list order, and the error rows as rowTexts() writes them.
struct SelectionCase {
    const char* name;
    std::vector<std::pair<int, std::string>> path;
    int result;
    std::vector<std::string> drives;
    std::vector<std::string> rows;
};

TEST_F(DriveSelectionSimTest, ObjectPathsGiveSortedDrivesAndRowsForWhatDoesNotExist)
{
    start(simDefaultHostText());
    const int E = TOKEN_OBJ_ENCLOSURE, S = TOKEN_OBJ_SLOT;
    // Option values are text, so "all" is passed as the token's number in decimal. The
    // MixedCaseEall case passes the word itself instead.
    const std::string all = std::to_string(TOKEN_OBJ_ALL);
    // Slots 3, 1, 2 come back as 1, 2, 3, and a slot named twice stays in the list twice. An
    // unknown enclosure gives one row for each named slot, but a single row with a dash when all
    // slots were asked for. The enclosure id 65535 fails without a row.
    const std::vector<SelectionCase> cases = {
        {"SlotOrder", {{E, "252"}, {S, "3"}, {S, "1"}, {S, "2"}}, 0, {"252:1", "252:2", "252:3"}, {}},
        {"EmptySlot", {{E, "252"}, {S, "11"}}, -1, {}, {"252:11 Failure Drive not found"}},
        {"NoEnclosureAllSlots", {{E, "9"}, {S, all}}, -1, {}, {"9:- Failure Enclosure 9 not found"}},
        {"NoEnclosureSlots",
         {{E, "9"}, {S, "1"}, {S, "2"}, {S, "3"}},
         -1,
         {},
         {"9:1 Failure Enclosure 9 not found", "9:2 Failure Enclosure 9 not found",
          "9:3 Failure Enclosure 9 not found"}},
        {"MixedCaseEall", {{E, "Eall"}, {S, "0"}}, 0, {"252:0"}, {}},
        {"SallAsNumber", {{E, "252"}, {S, all}}, 0, {}, {}},
        {"IdNone", {{E, "65535"}, {S, "0"}}, -1, {}, {}},
        {"NamedTwice", {{E, "252"}, {S, "5"}, {S, "5"}}, 0, {"252:5", "252:5"}, {}},
    };
    for (const SelectionCase& c : cases) {
        ArrayList<PhysicalDevice*> list(4);
        json::Array rows;
        EXPECT_EQ(manager_->extractDriveList(raid_.get(), &command(c.path), &list, rows, false), c.result) << c.name;
        // This case checks the count instead of sixteen places, so its drives entry in the table
        // stays empty. The name is made a std::string because == on two char pointers would
        // compare addresses.
        if (std::string(c.name) != "SallAsNumber") {
            EXPECT_EQ(places(list), c.drives) << c.name;
        } else {
            EXPECT_EQ(list.getCount(), 16) << c.name;  // every drive of enclosure 252
        }
        EXPECT_EQ(rowTexts(rows), c.rows) << c.name;
    }
}

TEST_F(DriveSelectionSimTest, SortsPutUnreadableDrivesFirstAndBreakTiesByPersistentId)
{
    start(simDefaultHostText());
    PdList* drives = config_->getPdList();
    ASSERT_NE(drives, nullptr);
    // Two drives the firmware does not know: their place cannot be read.
    PhysicalDevice* ghostB = config_->getPd(201, 7, 7);
    // getPd() adds a drive for a place that has none, so both must exist before the list is copied
    // below. The higher id is created first, so the expected order, 200 before 201, is not the
    // order of creation.
    PhysicalDevice* ghostA = config_->getPd(200, 7, 7);
    ArrayList<PhysicalDevice*> list(4);
    // Copies the drives from last to first, so the sorts get the configuration's order reversed.
    // The test comes before the decrement, which lets the unsigned index end at 0 without
    // wrapping: a count of 3 visits 2, 1, 0.
    for (U16 i = drives->getCount(); i-- > 0;) {
        list.add(drives->get(i));
    }
    for (int (*order)(PhysicalDevice**, PhysicalDevice**) : {sortDrives, sortPhysicalDrives}) {
        ArrayList<PhysicalDevice*> sorted(4);
        for (U16 i = 0; i < list.getCount(); ++i) {
            sorted.add(list.get(i));
        }
        sorted.sort(order);
        ASSERT_EQ(sorted.getCount(), list.getCount());
        EXPECT_EQ(sorted.get(0), ghostA);
        EXPECT_EQ(sorted.get(1), ghostB);
        // Places 0 and 1 hold the two unreadable drives, so the first pair with readable slots is
        // 2 and 3. Strictly less also means that no two of these drives share a slot.
        for (U16 i = 3; i < sorted.getCount(); ++i) {
            U16 s1 = 0, s2 = 0;
            sorted.get(i - 1)->getSlotNumber(&s1);
            sorted.get(i)->getSlotNumber(&s2);
            EXPECT_LT(s1, s2);
        }
        // The order functions take pointers to list elements, which are pointers themselves, as
        // qsort does. The two drives tie on their unreadable place, so ids 200 and 201 decide.
        EXPECT_EQ(order(&ghostA, &ghostB), -1);
        EXPECT_EQ(order(&ghostB, &ghostA), 1);
        EXPECT_EQ(order(&ghostA, &ghostA), 0);
    }
}

TEST_F(DriveSelectionSimTest, GivenDrivesAreValidOnlyWhenEveryCountedDriveIsNamedAndKnown)
{
    start(simDefaultHostText());
    const int E = TOKEN_OBJ_ENCLOSURE, P = TOKEN_OBJ_PD, G = TOKEN_DG;
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> options;
        bool valid;
    };
    // Each drive is an enclosure and drive pair, and the drive group option carries a count.
    // TwoKnown names slots 6 and 10 and counts 2. Raising the count to 3 with the same two drives
    // makes the set invalid, as does naming the empty slot 11.
    const std::vector<Case> cases = {
        {"All", {{P, std::to_string(TOKEN_OBJ_ALL)}}, true},
        {"TwoKnown", {{E, "252"}, {P, "6"}, {E, "252"}, {P, "10"}, {G, "2"}}, true},
        {"EmptySlot", {{E, "252"}, {P, "6"}, {E, "252"}, {P, "11"}, {G, "2"}}, false},
        // The groups count three drives but two are named.
        {"CountBeyondList", {{E, "252"}, {P, "6"}, {E, "252"}, {P, "10"}, {G, "3"}}, false},
    };
    for (const Case& c : cases) {
        KeyValueAdapter adapter(*command(c.options).getAttributeList());
        EXPECT_EQ(manager_->GivenPdsValid(adapter), c.valid) << c.name;
    }
}

TEST_F(DriveSelectionSimTest, DriveGroupOfGivenDrives)
{
    start(simDefaultHostText());
    auto pd = [&](U16 slot) {
        EnclSlotId place(252, slot);
        return config_->getPd(&place);
    };
    // Builds one inner list per span. own keeps the inner lists alive while lists holds their bare
    // addresses for the call. The message text is returned with the code so that a failed check
    // can print it.
    auto spans = [&](std::vector<std::vector<U16>> slots, DiskGroup** dg, U8 raid) {
        ArrayList<ArrayList<PhysicalDevice*>*> lists(4);
        std::vector<std::unique_ptr<ArrayList<PhysicalDevice*>>> own;
        for (const auto& span : slots) {
            own.push_back(std::make_unique<ArrayList<PhysicalDevice*>>(4));
            for (U16 s : span) {
                own.back()->add(pd(s));
            }
            lists.add(own.back().get());
        }
        std::string text;
        int result = manager_->getDgFromPds(&lists, dg, raid, &text);
        return std::make_pair(result, text);
    };
    // A non-null start value that is not dereferenced here. Finding null afterwards proves that
    // the call itself wrote it.
    DiskGroup* dg = reinterpret_cast<DiskGroup*>(1);
    // Unconfigured drives only: a new group.
    EXPECT_EQ(spans({{8, 9}}, &dg, 1).first, 0);
    EXPECT_EQ(dg, nullptr);
    // A configured drive among new ones cannot be used.
    EXPECT_EQ(spans({{6, 2}}, &dg, 1).first, CLI_PD_NOT_USE_IN_CR);
    // The members of an existing array name its group.
    dg = nullptr;
    auto named = spans({{2, 3, 4}}, &dg, 5);
    EXPECT_EQ(named.first, 0) << "[" << named.second << "]";
    EXPECT_NE(dg, nullptr);
    // Part of an array is not the array.
    EXPECT_EQ(spans({{2, 3}}, &dg, 5).first, -1);
    // Spans of different widths only for RAID 1.
    EXPECT_EQ(spans({{8, 9}, {6}}, &dg, 0).first, -1);
    // One span without drives, no span at all and a null list are three different inputs, and each
    // gives -1.
    EXPECT_EQ(spans({{}}, &dg, 0).first, -1);
    ArrayList<ArrayList<PhysicalDevice*>*> none(4);
    std::string text;
    EXPECT_EQ(manager_->getDgFromPds(&none, &dg, 0, &text), -1);
    EXPECT_EQ(manager_->getDgFromPds(nullptr, &dg, 0, &text), -1);
}

TEST_F(DriveSelectionSimTest, MissingDrivesOfAnArrayThatLostAMember)
{
    std::string host = simDefaultHostText();
    // The RAID 5 array's last member is gone; its drive is no longer there either.
    const std::string member = "\"252:3\",\n              \"252:4\"\n            ]";
    size_t at = host.find(member);
    ASSERT_NE(at, std::string::npos);
    // The array's members are slots 2, 3 and 4, in rows 0, 1 and 2. Taking out 252:4 therefore
    // leaves row 2 missing, which is the row the table must show.
    host.replace(at, member.size(), "\"252:3\"], \"lost\": [{\"row\": 2, \"enclosure\": 252, \"slot\": 4}]");
    const std::string drive4 = "\"id\": 4,";
    at = host.find(drive4);
    ASSERT_NE(at, std::string::npos);
    const std::string online = "\"state\": \"Onln\"";
    // Searching on from the drive's id finds the first online state after it, not that of an
    // earlier drive. The drive stays in the host text, but no longer as a member in use.
    at = host.find(online, at);
    ASSERT_NE(at, std::string::npos);
    host.replace(at, online.size(), "\"state\": \"UGood\"");
    start(host);
    json::Object out;
    EXPECT_EQ(manager_->getMissingDrvTable(out), 0);
    ASSERT_FALSE(out.Empty());
    EXPECT_EQ(static_cast<json::Number&>(out["Missing Drives Count"]).Value(), 1);
    json::Array& rows = out["Missing Drives"];
    ASSERT_EQ(rows.Size(), 1u);
    json::Object& row = *rows.Begin();
    EXPECT_EQ(static_cast<json::Number&>(row["Row"]).Value(), 2);
    EXPECT_EQ(static_cast<json::Number&>(row["Span"]).Value(), 0);
}

TEST_F(DriveSelectionSimTest, EnclosureTableAddsNoDriveForItsEnclosure)
{
    start(simDefaultHostText());
    // getPd() can add a drive for a place that has none, as the sort test relies on. The count
    // before and after shows whether building the table did so.
    const U16 before = config_->getPdList()->getCount();
    json::Object section;
    EXPECT_EQ(manager_->readBasicEnclInfo(section), 0);
    EXPECT_FALSE(section.Empty());
    // A later walk over the drives meets no drive made for enclosure 252.
    EXPECT_EQ(config_->getPdList()->getCount(), before);
    EXPECT_EQ(config_->searchPd(252, 0xFFFF), nullptr);
}

}  // namespace
}  // namespace ctrltest
