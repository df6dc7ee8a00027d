// The configuration model through the facade and the library to the simulated
// firmware: graph shapes of small hosts, the first-read rule, extent maps at 512 and
// 4096 bytes, one write-back per change seen by a later run over the state file,
// failing and lying firmware answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "arklib/Ak8TestSupport.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Span.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/volume/VdDataQki.h"
#include "facade/FacadeSend.h"
#include "facade/response/ResponseHandler.h"
#include "model/Controller.h"
#include "platform/HostJson.h"
#include "wire/Qk8Opcodes.h"

namespace {

// The personality Ctrl takes by default. raidHost gives its simulated controller the same value in
// its "Flags", so the library's view and the firmware's agree; a test that wants a controller
// outside the RAID personality passes 0 instead.
constexpr U8 kRaidMode = 2;

// A controller of the library as discovery would make it, in a chosen personality.
struct Ctrl {
    // Declared before the controller because members are built in declaration order and the
    // controller is built from id.get(). Destruction runs the other way, so the controller goes
    // before the id it was given.
    std::unique_ptr<TriModeCtrlId> id;
    std::unique_ptr<TriModeController> controller;
    // The library id is passed twice, in full as the first argument and cut to a U8 as the
    // twelfth, so ids above 255 would no longer match.
    explicit Ctrl(U32 libraryId = 0, U8 mode = kRaidMode)
        : id(new TriModeCtrlId(libraryId, 0, 0, 0, mode, 1, 0, "SN", 0, 0, 0, static_cast<U8>(libraryId), 0, "")),
          controller(new TriModeController(id.get()))
    {
    }
    Controller* get() { return controller.get(); }
};

// A drive of enclosure 252 for the small hosts.
std::string drive(int slot, const char* state = "Onln", unsigned long long blocks = 1000000, int blockSize = 512,
                  const std::string& more = "")
{
    // The text in more is pasted just before the closing brace, so it has to start with its own
    // comma, as in DrivePassthroughQueries. sizeBlocks counts blocks of blockSize: 1000000 blocks
    // are eight times as many bytes at 4096 as at 512.
    return R"({"enclosure": 252, "slot": )" + std::to_string(slot) +
           R"(, "interface": "SAS", "medium": "HDD", "state": ")" + state + R"(", "sizeBlocks": )" +
           std::to_string(blocks) + R"(, "blockSize": )" + std::to_string(blockSize) + more + "}";
}

// Joins drive texts for a JSON array; the brackets are left to the caller. The separator depends
// on out being empty, so the first entry gets none.
std::string drives(std::initializer_list<std::string> list)
{
    std::string out;
    for (const std::string& d : list)
        out += (out.empty() ? "" : ", ") + d;
    return out;
}

// A RAID controller with enclosure 252 and the objects given.
std::string raidHost(const std::string& objects, const std::string& more = "")
{
    // The objects follow the enclosures inside the controller and must start without a comma,
    // because one is already written. The text in more lands after the controller's closing brace,
    // beside it, and must bring its own comma; that is where overrides and faults belong.
    return simHostOf(0, R"("iocFacts": {"Flags": 2}, "controller": {"enclosures": [{"id": 252, "slots": 16}], )" +
                            objects + "}" + more);
}

// Each test gets a directory and a state file of its own. A test calls start() with a host, makes
// a Ctrl for a controller of that host and then read() to fill its manager. Calling start() again
// in the same test keeps the state file, which is how a test looks at its changes with the eyes of
// a later run.
class ConfigSimTest : public ak8test::LibraryTest {
 protected:
    // The base fixture is set up first. The managers are emptied here as well as in TearDown, so a
    // test doesn't depend on what ran earlier in the process.
    void SetUp() override
    {
        LibraryTest::SetUp();
        setFacadeLibCommand(nullptr);
        ResponseHandler::resetForTest();
        resetManagers();
        // mkdtemp writes the chosen name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/cfgsim.XXXXXX";
        dir_ = mkdtemp(tmpl);
        // Only the name is set here; the file is not created by the fixture.
        state_ = dir_ + "/host.state";
    }
    void TearDown() override
    {
        // The managers are dropped before the base fixture takes the library down.
        resetManagers();
        LibraryTest::TearDown();
        ResponseHandler::resetForTest();
        // The state file and its lock go before the directory, since a directory that still holds
        // files can't be removed.
        std::remove(state_.c_str());
        std::remove((state_ + ".lock").c_str());
        std::remove(dir_.c_str());
    }
    // Drops what the three managers have cached, so that the next getInstance starts with nothing
    // read. Pointers to virtual disks, arrays or drives taken from a manager must not be used
    // after this.
    static void resetManagers()
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CtrlDataManager::resetForTest();
    }
    // A library started over the host and the state file, as a new run would.
    void start(const std::string& host, std::vector<U32> instances = {0})
    {
        // The order matters: cached managers first, then the library, then the host, and only
        // after that the new host is loaded and the controllers brought up. state_ is left alone,
        // so changes stored by an earlier start in the same test are found again.
        resetManagers();
        ak8ResetForTest();
        SimHost::instance().reset();
        std::string error;
        // A fatal failure leaves only this function, before bringUp; the calling test goes on and
        // will report further failures.
        ASSERT_TRUE(SimHost::instance().loadText(host, state_, &error)) << error;
        bringUp(instances);
    }
    // How many requests with this opcode the simulated firmware of one controller received. Tests
    // use it to prove that an answer came from a cache or that a change was sent once. The
    // instance has to exist in the loaded host, because the result of find is used directly.
    unsigned dcmds(U32 opcode, U32 instance = 0)
    {
        // The host's own lock is held until the return value has been read, so the counter isn't
        // read in the middle of an update.
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(instance)->dcmdCalls[opcode];
    }
    // The usual full read. It has to be the first request to a new manager: after a drives-only
    // read the same call leaves the virtual drives out, as FirstReadDecidesWhatIsRead shows. A bad
    // status is recorded without stopping, so a test that expects the read to fail calls
    // updateConfig itself.
    ConfigDataManager* read(Ctrl& c)
    {
        ConfigDataManager* m = ConfigDataManager::getInstance(c.get());
        EXPECT_EQ(m->updateConfig(c.get(), false, false, true, false, false), 0);
        return m;
    }
    // Finds a virtual drive by target id, because the position in the list is not the target id.
    // The result is null when there is no list or no match, and callers that use it directly rely
    // on the host having that target.
    static VirtualDisk* vdOf(ConfigDataManager* m, U16 target)
    {
        VdList* vds = m->getVdList();
        // A null list ends the loop at once, so controllers without a configuration need no check
        // of their own.
        for (U16 i = 0; vds && i < vds->getCount(); ++i)
            if (static_cast<VdIdQki*>(vds->get(i)->getId())->getTargetId() == target)
                return vds->get(i);
        return nullptr;
    }
    static PdIdQki* idOf(PhysicalDevice* pd) { return pd->getPdIdQkiObject(); }
    // The drives, each as its id, enclosure and slot, in list order.
    static std::vector<std::vector<U16>> drivesSeen(ConfigDataManager* m)
    {
        std::vector<std::vector<U16>> seen;
        for (U16 i = 0; m->getPdList() && i < m->getPdList()->getCount(); ++i) {
            PdIdQki* id = idOf(m->getPdList()->get(i));
            seen.push_back({id->getDeviceId(), id->getEnclIndex(), id->getSlotNumber()});
        }
        return seen;
    }

    // The RAID 1 that lost its second member: degraded, of two drives per span.
    static void expectLostMember(ConfigDataManager* m)
    {
        VirtualDisk* vd = vdOf(m, 0);
        ASSERT_NE(vd, nullptr);
        U8 state = 0;
        EXPECT_EQ(vd->getState(&state), 0);
        EXPECT_EQ(state, QK8_LD_STATE_DEGRADED);
        U8 members = 0;
        EXPECT_EQ(vd->getNumDrivesPerSpan(&members), 0);
        EXPECT_EQ(members, 2);
    }
    // The array of one span, or null when the spans can't be had, the span index is past the end,
    // or the span has no array. The conditions must stay in this order, as spans is only set once
    // the first call has succeeded. vd itself must not be null.
    static Array* arrayOf(VirtualDisk* vd, U16 span = 0)
    {
        SpanList* spans = nullptr;
        Array* a = nullptr;
        if (vd->getSpanList(&spans) != 0 || spans->getCount() <= span || spans->get(span)->getArray(&a) != 0)
            return nullptr;
        return a;
    }

    std::string dir_, state_;
};

// Runs small hosts through one set of checks. Virtual drives are expected in ascending target
// order, whatever order the host lists them in, and drive groups are numbered in that same order
// and not by array index: with target 16 on array 7 and target 25 on array 2, array 7 is group 0.
TEST_F(ConfigSimTest, GraphShapes)
{
    struct Case {
        const char* what;
        std::string objects;
        std::vector<U16> targets;         // in display order
        std::vector<U8> groups;           // drive group of each, in that order
        std::vector<U16> arraysPerGroup;  // spans of each drive group
    } cases[] = {
        {"targets 19 and 17 on arrays of their own, 19 listed first",
         R"("drives": [)" + drives({drive(0), drive(1), drive(2), drive(3)}) +
             R"(], "arrays": [{"drives": [0, 1]}, {"drives": [2, 3]}],
             "virtualDrives": [{"targetId": 19, "array": 0, "raid": 1}, {"targetId": 17, "array": 1, "raid": 1}])",
         {17, 19},
         {0, 1},
         {1, 1}},
        {"RAID 10 over two spans: both arrays in one drive group",
         R"("drives": [)" + drives({drive(0), drive(1), drive(2), drive(3)}) +
             R"(], "arrays": [{"drives": [0, 1]}, {"drives": [2, 3]}],
             "virtualDrives": [{"targetId": 16, "array": 0, "spans": [1], "raid": 1}])",
         {16},
         {0},
         {2}},
        {"two RAID 5 on one array share its drive group",
         R"("drives": [)" + drives({drive(0), drive(1), drive(2)}) + R"(], "arrays": [{"drives": [0, 1, 2]}],
             "virtualDrives": [{"targetId": 20, "array": 0, "raid": 5, "stripKiB": 64, "sizeBlocks": 256},
                               {"targetId": 18, "array": 0, "raid": 5, "stripKiB": 64, "sizeBlocks": 512}])",
         {18, 20},
         {0, 0},
         {1}},
        {"the lowest target id on the highest array index",
         R"("drives": [)" + drives({drive(0), drive(1), drive(2), drive(3)}) +
             R"(], "arrays": [{"index": 2, "drives": [0, 1]}, {"index": 7, "drives": [2, 3]}],
             "virtualDrives": [{"targetId": 25, "array": 2, "raid": 0}, {"targetId": 16, "array": 7, "raid": 1}])",
         {16, 25},
         {0, 1},
         {1, 1}},
        {"no virtual drives: drives only",
         R"("drives": [)" + drives({drive(0, "UGood"), drive(1, "UGood")}) + "]",
         {},
         {},
         {}},
    };
    // Each case starts the library anew and makes its own Ctrl, so no manager is carried from one
    // host to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start(raidHost(c.objects));
        Ctrl ctrl;
        ConfigDataManager* m = read(ctrl);
        // Even the host without virtual drives must give a list here, an empty one. A null list
        // means that no configuration was read.
        ASSERT_NE(m->getVdList(), nullptr);
        VdList* vds = m->getVdList();
        // Fatal, because the loop below uses positions in the list as indexes into the expected
        // vectors.
        ASSERT_EQ(vds->getCount(), c.targets.size());
        for (U16 i = 0; i < vds->getCount(); ++i) {
            auto* data = static_cast<VdDataQki*>(vds->get(i)->getVdData());
            EXPECT_EQ(data->getVdIdQki()->getTargetId(), c.targets[i]);
            // A value no case expects, so a call that returns 0 without writing the group is
            // caught.
            U8 group = 0xEE;
            EXPECT_EQ(data->getDgIndex(c.targets[i], &group), 0);
            EXPECT_EQ(group, c.groups[i]);
            U8 state = 0;
            EXPECT_EQ(vds->get(i)->getState(&state), 0);
            EXPECT_EQ(state, QK8_LD_STATE_OPTIMAL);
        }
        ASSERT_NE(m->getDgList(), nullptr);
        // Also fatal, for the same reason: arraysPerGroup is indexed by group. RAID 10 over two
        // arrays gives one group of 2, while two RAID 5 on one array give one group of 1.
        ASSERT_EQ(m->getDgList()->getCount(), c.arraysPerGroup.size());
        for (U16 g = 0; g < m->getDgList()->getCount(); ++g)
            EXPECT_EQ(m->getDgList()->get(g)->getTotalArray(), c.arraysPerGroup[g]) << "group " << g;
    }
    // No firmware request is made for the virtual drives' parameters.
    EXPECT_EQ(dcmds(QK8_DCMD_LD_INFO_GET), 0u);
}

// The host lists array 1 before array 0 and the virtual drive starts on array 1, so an order by
// array index or by device id would both give 0, 1, 2, 3 and fail.
TEST_F(ConfigSimTest, DrivesOfAnLdArrayByArrayAndTheirPlaces)
{
    start(raidHost(R"("drives": [)" + drives({drive(0), drive(1), drive(2), drive(3), drive(6, "UGood")}) +
                   R"(], "arrays": [{"index": 1, "drives": [2, 3]}, {"index": 0, "drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 16, "array": 1, "spans": [0], "raid": 1}])"));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    PdList drivesOfLd(4);
    ASSERT_EQ(m->getPdListInLd(&drivesOfLd, 16), 0);
    std::vector<U16> ids;
    for (U16 i = 0; i < drivesOfLd.getCount(); ++i)
        ids.push_back(idOf(drivesOfLd.get(i))->getDeviceId());
    EXPECT_EQ(ids, (std::vector<U16>{2, 3, 0, 1}));  // the LD's spans in order
    U8 count = 0;
    // All spans are counted: two spans of two drives make 4.
    EXPECT_EQ(static_cast<VdDataQki*>(vdOf(m, 16)->getVdData())->getNumberOfDrives(&count), 0);
    EXPECT_EQ(count, 4);
    // Look-ups by place: the unconfigured drive in slot 6; a free slot finds none.
    EnclSlotId six(252, 6), seven(252, 7);
    ASSERT_NE(m->getPd(&six), nullptr);
    // Device ids here follow the position in the host's list and not the slot: the drive in slot 6
    // is the fifth one listed and has id 4.
    EXPECT_EQ(idOf(m->getPd(&six))->getDeviceId(), 4);
    EXPECT_EQ(m->getPd(&seven), nullptr);
    Array* array = nullptr;
    // A drive outside all arrays is not an error. The call succeeds and the array is null, so a
    // caller has to look at the pointer as well as the status.
    EXPECT_EQ(m->getPd(&six)->getArray(&array), 0);
    EXPECT_EQ(array, nullptr);
    bool configurable = false;
    EXPECT_EQ(m->getPd(&six)->isConfigurable(&configurable, nullptr), 0);
    EXPECT_TRUE(configurable);
    // Compares pointers: the list filled for the virtual drive and the search give the same drive
    // object, not two copies. The next line asks for the same device id under another enclosure,
    // which must not match.
    EXPECT_EQ(m->searchPd(2, 252), drivesOfLd.get(0));
    EXPECT_EQ(m->searchPd(2, 251), nullptr);
}

// Drive 4 is dedicated to both arrays and drive 5 is a global spare bound to its enclosure, so the
// two differ in type, affinity and array list at once.
TEST_F(ConfigSimTest, SparesDescribeThemselves)
{
    start(raidHost(R"("drives": [)" +
                   drives({drive(0), drive(1), drive(2), drive(3), drive(4, "DHS"), drive(5, "GHS")}) +
                   R"(], "arrays": [{"drives": [0, 1]}, {"drives": [2, 3]}],
                   "virtualDrives": [{"targetId": 16, "array": 0, "spans": [1], "raid": 1}],
                   "hotSpares": [{"drive": 4, "arrays": [0, 1]}, {"drive": 5, "enclAffinity": true}])"));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    struct Case {
        U16 slot;
        const char* type;
        const char* affinity;
        const char* arrays;  // null: no such member
    } cases[] = {
        {4, "Dedicated Hot Spare", "No", "0, 1"},
        {5, "Global Hot Spare", "Yes", nullptr},
    };
    for (const Case& c : cases) {
        // The cases find their drive by enclosure and slot; slots and positions happen to be the
        // same in this host.
        EnclSlotId place(252, c.slot);
        PhysicalDevice* pd = m->getPd(&place);
        ASSERT_NE(pd, nullptr);
        json::Object o;
        EXPECT_EQ(pd->getSpareInfo(o), 0);
        EXPECT_EQ(json::String(o["Type"]).Value(), c.type);
        EXPECT_EQ(json::String(o["Enclosure Affinity"]).Value(), c.affinity);
        if (c.arrays) {
            EXPECT_EQ(json::String(o["Dedicated Array(s)"]).Value(), c.arrays);
        }
    }
    ASSERT_NE(m->getGhsList(), nullptr);
    // Only drive 5 is counted, since the dedicated spare is no member of the global list.
    EXPECT_EQ(m->getGhsList()->getCount(), 1);
    // The spare of both spans is listed once for the virtual drive.
    SpareList* dedicated = nullptr;
    EXPECT_EQ(vdOf(m, 16)->getDedHspList(&dedicated), 0);
    ASSERT_NE(dedicated, nullptr);
    EXPECT_EQ(dedicated->getCount(), 1);
    // A drive that is no spare answers with nothing.
    EnclSlotId member(252, 0);
    json::Object none;
    // The status is 0 here too, so only the empty object tells a drive that is no spare from one
    // that is.
    EXPECT_EQ(m->getPd(&member)->getSpareInfo(none), 0);
    EXPECT_TRUE(none.Empty());
}

// A RAID 1 with drive 0 present and row 1 lost from slot 5. The lost member must stay at index 1
// of the array, so that rows keep their positions.
TEST_F(ConfigSimTest, LostMemberKeepsItsPlaceAsAMissingDrive)
{
    start(raidHost(R"("drives": [)" + drives({drive(0)}) + R"(],
        "arrays": [{"drives": [0], "lost": [{"row": 1, "enclosure": 252, "slot": 5}]}],
        "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, "state": "Dgrd"}])"));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    Array* a = arrayOf(vdOf(m, 16));
    ASSERT_NE(a, nullptr);
    PdList* members = nullptr;
    ASSERT_EQ(a->getPdList(&members), 0);
    // Fatal, because index 1 is used right below.
    ASSERT_EQ(members->getCount(), 2);
    PdIdQki* lost = idOf(members->get(1));
    // The placeholder has no device id of its own, 0xFFFF, for itself and for its enclosure's
    // device, but it still carries the enclosure and slot the member was in.
    EXPECT_EQ(lost->getDeviceId(), 0xFFFF);
    EXPECT_EQ(lost->getEnclIndex(), 252);
    EXPECT_EQ(lost->getSlotNumber(), 5);
    EXPECT_EQ(lost->getEnclDeviceId(), 0xFFFF);
    bool missing = false;
    EXPECT_EQ(members->get(1)->isPdMissing(&missing), 0);
    EXPECT_TRUE(missing);
    // There is no drive to ask, so loading the records of a placeholder fails, while isPdMissing
    // succeeds and answers true.
    EXPECT_EQ(members->get(1)->getQkPdInfo(false, false, false), -1);
    // Starts as true so that the false below must have been written by the call. One present
    // member is enough for the array not to be missing.
    bool arrayMissing = true;
    EXPECT_EQ(a->isArrMissing(&arrayMissing), 0);
    EXPECT_FALSE(arrayMissing);
    U8 state = 0;
    EXPECT_EQ(vdOf(m, 16)->getState(&state), 0);
    EXPECT_EQ(state, QK8_LD_STATE_DEGRADED);
    EXPECT_EQ(m->getPdList()->getCount(), 2);  // the drive and the placeholder
}

// The drives of the second span are three times as large as those of the first. If the missing
// array reported a size of its own the two would differ, so the equality below can only hold when
// it takes the size of the present array.
TEST_F(ConfigSimTest, MissingArrayTakesTheSizeOfAnotherOfItsGroup)
{
    // The second span's drives answer no drive information: that array is missing.
    std::string override = R"(, "overrides": {"dcmd": [
        {"opcode": "0x02010000", "mailbox": {"s0": 2}, "fwStatus": 12},
        {"opcode": "0x02010000", "mailbox": {"s0": 3}, "fwStatus": 12}]})";
    start(raidHost(R"("drives": [)" +
                       drives({drive(0, "Onln", 100000), drive(1, "Onln", 100000), drive(2, "Onln", 300000),
                               drive(3, "Onln", 300000)}) +
                       R"(], "arrays": [{"drives": [0, 1]}, {"drives": [2, 3]}],
                       "virtualDrives": [{"targetId": 16, "array": 0, "spans": [1], "raid": 1, "stripKiB": 64}])",
                   override));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    Array* present = arrayOf(vdOf(m, 16), 0);
    Array* gone = arrayOf(vdOf(m, 16), 1);
    ASSERT_NE(gone, nullptr);
    bool missing = false;
    EXPECT_EQ(gone->isArrMissing(&missing), 0);
    EXPECT_TRUE(missing);
    U64 own = 0, other = 0;
    EXPECT_EQ(present->getSize(&own), 0);
    EXPECT_EQ(gone->getSize(&other), 0);
    EXPECT_EQ(other, own);
    // 100000 blocks of 512 bytes are 48.8 MiB; rounded down to 48 MiB they are 48 * 2048 = 98304
    // blocks, which is exactly 768 strips of 128.
    EXPECT_EQ(own, 98304u);  // whole strips of 128 blocks of the coerced size
    // Set beforehand to show that a failing getArrRef leaves the caller's variable as it was. The
    // size can be borrowed from another array, the reference and the extent map can't.
    U16 ref = 7;
    EXPECT_EQ(gone->getArrRef(&ref), -1);
    EXPECT_EQ(ref, 7);
    ArrayList<ArraySpaceInfo*>* map = nullptr;
    EXPECT_EQ(gone->getSpaceUsageInfo(&map), -1);
    // No array of the virtual drive is foreign.
    bool foreign = true;
    EXPECT_EQ(vdOf(m, 16)->isVdForeign(&foreign), 0);
    EXPECT_FALSE(foreign);
}

// The extent map of an array: its virtual drives' extents and the free ones.
std::vector<std::vector<U64>> extents(Array* a, int* status)
{
    ArrayList<ArraySpaceInfo*>* map = nullptr;
    *status = a->getSpaceUsageInfo(&map);
    std::vector<std::vector<U64>> out;
    if (*status != 0)
        return out;
    for (U16 i = 0; i < map->getCount(); ++i) {
        // The values are copied out before the entry is deleted. Both the entries and the list
        // belong to the caller of getSpaceUsageInfo, so they are freed here one by one and then
        // the list itself.
        out.push_back(
            {map->get(i)->getStartBlock(), map->get(i)->getNumberOfBlocks(), map->get(i)->getVd() != nullptr});
        delete map->get(i);
    }
    delete map;
    return out;
}

// Four virtual drives in three drive groups: targets 0 and 3 fill their arrays, so target 5 must
// be the second RAID 5 beside target 1.
TEST_F(ConfigSimTest, ExtentMapsOfTheDefaultRaidController)
{
    start(simDefaultHostText());
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    ASSERT_NE(m->getVdList(), nullptr);
    std::vector<U16> targets;
    for (U16 i = 0; i < m->getVdList()->getCount(); ++i)
        targets.push_back(static_cast<VdIdQki*>(m->getVdList()->get(i)->getId())->getTargetId());
    EXPECT_EQ(targets, (std::vector<U16>{0, 1, 3, 5}));
    EXPECT_EQ(m->getDgList()->getCount(), 3);
    EXPECT_EQ(m->getPdList()->getCount(), 16);

    // Extents are measured per drive and the free capacity over the group. The free extent of
    // 247540992 units on three RAID 5 drives therefore counts twice, as one drive's worth goes to
    // parity.
    struct Case {
        const char* what;
        U16 target;
        U16 blockSize;
        std::vector<std::vector<U64>> map;  // start, length (extent units), owned by a VD
        U64 freeCapacity;                   // of the drive group's first span
    } cases[] = {
        // 512-byte drives: extent units of 8 blocks; two RAID 5 drives and the free rest.
        {"RAID 5 pair with free space after",
         1,
         512,
         {{0, 128000000, 1}, {128000000, 64000000, 1}, {192000000, 247540992, 0}},
         2 * 247540992ull},
        {"RAID 1 filling its array", 0, 512, {{0, 293028096, 1}}, 0},
        // 4096-byte drives: the extent unit is one block.
        {"RAID 10 filling both spans", 3, 4096, {{0, 234423296, 1}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Array* a = arrayOf(vdOf(m, c.target));
        ASSERT_NE(a, nullptr);
        U16 blockSize = 0;
        EXPECT_EQ(a->getArrBlockSize(&blockSize), 0);
        EXPECT_EQ(blockSize, c.blockSize);
        int status = -2;
        EXPECT_EQ(extents(a, &status), c.map);
        EXPECT_EQ(status, 0);
        ArrayList<ArraySpaceInfo*>* free = nullptr;
        int freeStatus = a->getFreeSpaceInfo(&free);
        // A full array is reported by a status of its own and not by an empty list, and there is
        // nothing to free in that case.
        if (c.freeCapacity == 0) {
            EXPECT_EQ(freeStatus, kNoFreeSpace);
        } else {
            ASSERT_EQ(freeStatus, 0);
            // As with the extent map, the caller deletes the entries and then the list.
            for (U16 i = 0; i < free->getCount(); ++i)
                delete free->get(i);
            delete free;
        }
        DiskGroup* dg = nullptr;
        ASSERT_EQ(a->getDiskGroup(&dg), 0);
        EXPECT_EQ(dg->getArrayFreeSpace(0), c.freeCapacity);
    }
    // Capacity in extent units: RAID 5 over three drives has two drives' worth.
    U64 size = 0;
    EXPECT_EQ(vdOf(m, 1)->getSize(&size), 0);
    // The extent of target 1 is 128000000 units on each drive, and two data drives make 256000000.
    // The RAID 10 below has two mirrored spans with one drive's worth each: 2 * 234423296 =
    // 468846592.
    EXPECT_EQ(size, 256000000u);
    EXPECT_EQ(vdOf(m, 3)->getSize(&size), 0);
    EXPECT_EQ(size, 468846592u);
    DiskGroup* raid10 = nullptr;
    ASSERT_EQ(arrayOf(vdOf(m, 3))->getDiskGroup(&raid10), 0);
    EXPECT_EQ(raid10->getTotalArray(), 2);
    EXPECT_EQ(raid10->getArraySize(0), 234423296u);
    EXPECT_EQ(raid10->getTotalSize(), 2 * 234423296ull);
}

// The manager is driven without read(), because the point is the order of requests: drives only,
// then a configuration request that is not honoured, then one whose last flag forces the read.
TEST_F(ConfigSimTest, FirstReadDecidesWhatIsRead)
{
    start(simDefaultHostText(), {0, 1});
    Ctrl raid;
    ConfigDataManager* m = ConfigDataManager::getInstance(raid.get());
    EXPECT_EQ(m->updateConfig(raid.get(), false, true, false, false, false), 0);
    ASSERT_NE(m->getPdList(), nullptr);
    // Succeeds although the configuration is not read. The drives are already there from the first
    // request, and that request settled what this manager holds, so the virtual drives stay null
    // and no configuration request is sent.
    EXPECT_EQ(m->updateConfig(raid.get(), false, false, true, false, false), 0);
    EXPECT_EQ(m->getVdList(), nullptr);
    EXPECT_EQ(dcmds(QK8_DCMD_CFG_GET), 0u);
    EXPECT_EQ(m->updateConfig(raid.get(), false, false, false, false, true), 0);
    ASSERT_NE(m->getVdList(), nullptr);
    EXPECT_EQ(m->getVdList()->getCount(), 4);
    EXPECT_GT(dcmds(QK8_DCMD_CFG_GET), 0u);
    // A controller outside the RAID personality: drives, and no configuration read.
    Ctrl hba(1, 0);
    ConfigDataManager* h = ConfigDataManager::getInstance(hba.get());
    // Even with the forcing flag set, a controller in mode 0 gets its drives and nothing more. The
    // status is still 0, so callers have to expect a null virtual drive list.
    EXPECT_EQ(h->updateConfig(hba.get(), false, false, true, false, true), 0);
    ASSERT_NE(h->getPdList(), nullptr);
    EXPECT_EQ(h->getPdList()->getCount(), 4);
    EXPECT_EQ(h->getVdList(), nullptr);
    EXPECT_EQ(dcmds(QK8_DCMD_CFG_GET, 1), 0u);
    // After the end of the command every manager is new, with nothing read.
    ConfigDataManager::freeList();
    // The Ctrl is still the same object; only the manager behind it is new, which shows that
    // nothing of the earlier reads is kept with the controller.
    EXPECT_EQ(ConfigDataManager::getInstance(raid.get())->getPdList(), nullptr);
    EXPECT_FALSE(ConfigDataManager::getInstance(raid.get())->getisDriveAlreadyUpdated());
}

// Changes are collected between beginUpdate and endUpdate and go to the firmware as one property
// write. The second half of the test starts the library again over the same state file to see what
// was really stored.
TEST_F(ConfigSimTest, OneWriteBackPerChangeSeenByTheNextRun)
{
    start(simDefaultHostText());
    {
        // The controller lives only in this block, so nothing of the first run is in use when
        // start() drops the managers.
        Ctrl ctrl;
        ConfigDataManager* m = read(ctrl);
        VirtualDisk* vd = vdOf(m, 5);
        ASSERT_NE(vd, nullptr);
        EXPECT_EQ(vd->endUpdate(), 0);  // nothing changed, nothing sent
        EXPECT_EQ(dcmds(QK8_DCMD_LD_PROP_SET), 0u);
        ASSERT_EQ(vd->beginUpdate(), 0);
        // Twenty characters go in and the next run reads back the first fifteen, "a name of
        // twent".
        EXPECT_EQ(vd->setName("a name of twenty chr"), 0);
        EXPECT_EQ(vd->setNoBgi(1), 0);
        // Cache-bypass codes keep to their four bits and leave the unmap bits alone.
        U8 unmap = 9, size = 0, mode = 0;
        bool p = false, mod = false;
        ASSERT_EQ(vd->getScsiUnmap(&unmap, &p, &mod), 0);
        // Both codes have a bit above the four allowed: 0x1F is kept as 0xF and 0x12 as 0x2. If
        // the extra bits were not cut off they would spill into neighbouring properties, which the
        // unmap value read before and after would show.
        EXPECT_EQ(vd->setCbbypass(0x1F, 0x12), 0);
        EXPECT_EQ(vd->getCachebypassSize(&size, &p, &mod), 0);
        EXPECT_EQ(vd->getCachebypassMode(&mode, &p, &mod), 0);
        EXPECT_EQ(size, 0xF);
        EXPECT_EQ(mode, 0x2);
        U8 unmapAfter = 9;
        EXPECT_EQ(vd->getScsiUnmap(&unmapAfter, &p, &mod), 0);
        EXPECT_EQ(unmapAfter, unmap);
        EXPECT_EQ(vd->endUpdate(), 0);
        // The first endUpdate has used up the change, so this one must send nothing and the count
        // stays at 1.
        EXPECT_EQ(vd->endUpdate(), 0);
        EXPECT_EQ(dcmds(QK8_DCMD_LD_PROP_SET), 1u);
    }
    start(simDefaultHostText());
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    char* name = nullptr;
    bool populated = false, modifiable = false;
    ASSERT_EQ(vdOf(m, 5)->getName(&name, &populated, &modifiable), 0);
    EXPECT_STREQ(name, "a name of twent");
    EXPECT_TRUE(populated);
    // The scheduled consistency check counts when its mode is reported and set.
    bool scheduled = false;
    U8 mode = 0, modePopulated = 0, modeModifiable = 0;
    ASSERT_EQ(CtrlDataManager::getInstance(ctrl.get())->getCcSchedMode(&mode, &modePopulated, &modeModifiable), 0);
    EXPECT_EQ(static_cast<VdDataQki*>(vdOf(m, 5)->getVdData())->getsCCmode(&scheduled), 0);
    // Both conditions are needed: a mode that is set but not reported as populated doesn't count
    // as scheduled.
    EXPECT_EQ(scheduled, modePopulated != 0 && mode != 0);
    // The property read happens once for all getters.
    U8 policy = 0;
    EXPECT_EQ(vdOf(m, 5)->getDefaultCachePolicy(&policy, &populated, &modifiable), 0);
    // Name, default cache policy and their flags come from one property record that is kept after
    // the first getter, so further getters cost no request.
    EXPECT_EQ(dcmds(QK8_DCMD_LD_PROP_GET), 1u);
}

TEST_F(ConfigSimTest, CreationTimeFromTheVitalProductData)
{
    // Virtual drive 17's data is too short to hold a time.
    std::string shortVpd = R"(, "overrides": {"dcmd": [{"opcode": "0x03020000", "mailbox": {"s0": 17},
        "buffers": {"7": {"kind": "raw", "size": 20, "u16@0": 1, "u32@4": 12, "u8@24": 255}}}]})";
    start(raidHost(R"("drives": [)" + drives({drive(0), drive(1), drive(2), drive(3), drive(4), drive(5)}) +
                       R"(], "arrays": [{"drives": [0, 1]}, {"drives": [2, 3]}, {"drives": [4, 5]}],
                       "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, "createdAt": 1766700000},
                                         {"targetId": 17, "array": 1, "raid": 1, "createdAt": 1766700000},
                                         {"targetId": 18, "array": 2, "raid": 1}])",
                   shortVpd));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    // Targets 16 and 17 have the same creation time, so the short data alone explains why 17 has
    // none; 18 was never given one. 1766700000 seconds are 22:00:00 on 25 December 2025 in UTC.
    struct Case {
        U16 target;
        const char* text;
    } cases[] = {{16, "2025/12/25 22:00:00"}, {17, "N/A"}, {18, "N/A"}};
    for (const Case& c : cases) {
        // The text is preset so that "N/A" must have been written by the call. The status is 0 in
        // all three cases, so a missing time shows in the text only.
        char text[64] = "unchanged";
        EXPECT_EQ(vdOf(m, c.target)->getVdCreatedDateTime(text), 0) << c.target;
        EXPECT_STREQ(text, c.text) << c.target;
    }
}

// The fault fails exactly one drive information request. It has to be unspent when the first
// isPdMissing is called, so the test also depends on read() not loading the drive records itself.
TEST_F(ConfigSimTest, DriveRecordsLoadOnceAndAgainAfterAFailure)
{
    start(raidHost(R"("drives": [)" + drives({drive(0, "UGood", 1000000, 4096), drive(1, "UGood")}) + "]",
                   R"(, "faults": {"dcmd": [{"opcode": "0x02010000", "fwStatus": 12, "times": 1}]})"));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    PhysicalDevice* pd = m->getPdList()->get(0);
    bool missing = false;
    EXPECT_EQ(pd->isPdMissing(&missing), 0);
    EXPECT_TRUE(missing);  // the first read failed
    EXPECT_EQ(pd->isPdMissing(&missing), 0);
    EXPECT_FALSE(missing);  // read again, and kept
    U16 blockSize = 0, slot = 0;
    U64 coerced = 0;
    EXPECT_EQ(pd->getBlockSize(&blockSize), 0);
    EXPECT_EQ(blockSize, 4096);
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    // A MiB holds 256 blocks of 4096 bytes, and 1000000 blocks are 3906.25 of them, so 3906 * 256
    // = 999936 remain.
    EXPECT_EQ(coerced, 999936u);  // whole MiB of 4096-byte blocks
    EXPECT_EQ(pd->getSlotNumber(&slot), 0);
    EXPECT_EQ(slot, 0);
    // Every later question is answered from the records read.
    unsigned info = dcmds(QK8_DCMD_PD_INFO_GET), au = dcmds(QK8_DCMD_PD_AU_INFO_GET);
    EXPECT_EQ(pd->getBlockSize(&blockSize), 0);
    EXPECT_EQ(pd->getSlotNumber(&slot), 0);
    EXPECT_EQ(pd->getCoercedSize(&coerced), 0);
    EXPECT_EQ(dcmds(QK8_DCMD_PD_INFO_GET), info);
    EXPECT_EQ(dcmds(QK8_DCMD_PD_AU_INFO_GET), au);
}

TEST_F(ConfigSimTest, DrivePassthroughQueries)
{
    std::string serial(300, 'S');
    // Index 254 is the 255th character, the most that the page's one-byte length can describe.
    // Marking it shows that the text was cut there and not earlier.
    serial[254] = 'E';  // the last character kept
    // Applies to device id 1 alone and to each request, unlike a fault with a number of times, so
    // this drive's records never load.
    std::string noInfo = R"(, "overrides": {"dcmd": [{"opcode": "0x02010000", "mailbox": {"s0": 1}, "fwStatus": 12}]})";
    start(
        raidHost(R"("drives": [)" +
                     drives({drive(0, "UGood", 1000000, 512, R"(, "serial": ")" + serial + R"(", "firmware": "C304")"),
                             drive(1, "UGood")}) +
                     "]",
                 noInfo));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    auto* pd = static_cast<PdDataQki*>(m->getPdList()->get(0)->getPdData());
    // A page longer than the first read is read again whole: all 255 characters arrive.
    char text[300] = "";
    EXPECT_EQ(pd->getVPDPage80(text), 0);
    EXPECT_EQ(strlen(text), 255u);
    EXPECT_EQ(text[254], 'E');
    char release[40];
    EXPECT_EQ(pd->getFirmwareReleaseNumber(release), 0);
    // Four characters padded with blanks to the eight of the inquiry field; the blanks are kept.
    EXPECT_STREQ(release, "C304    ");
    EXPECT_TRUE(pd->isDrivePageSupported(0x80));
    EXPECT_TRUE(pd->isDrivePageSupported(0xC0));
    EXPECT_FALSE(pd->isDrivePageSupported(0x99));
    // A drive whose records cannot load is never addressed: the load's status.
    auto* unreadable = static_cast<PdDataQki*>(m->getPdList()->get(1)->getPdData());
    char other[300] = "";
    int status = unreadable->getVPDPage80(other);
    EXPECT_NE(status, 0);
    // The query hands on the status of the load, so it is compared with a direct load and not with
    // a fixed number. The text buffer stays untouched.
    EXPECT_EQ(status, unreadable->getQkPdInfo(false, false, false));
    EXPECT_STREQ(other, "");
    U8 inquiry[8] = {};
    EXPECT_EQ(unreadable->sendDriveScsiInquiry(0, inquiry), status);
}

// updateConfig is called directly because read() expects success. The fault has no limit on its
// number of times, so a retry would fail as well.
TEST_F(ConfigSimTest, FailedConfigurationReadIsReported)
{
    start(
        raidHost(R"("drives": [)" + drives({drive(0), drive(1)}) +
                     R"(], "arrays": [{"drives": [0, 1]}], "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1}])",
                 R"(, "faults": {"dcmd": [{"opcode": "0x04010000", "fwStatus": 3}]})"));
    Ctrl ctrl;
    ConfigDataManager* m = ConfigDataManager::getInstance(ctrl.get());
    EXPECT_NE(m->updateConfig(ctrl.get(), false, false, true, false, false), 0);
    EXPECT_EQ(m->getVdList(), nullptr);
    EXPECT_NE(m->getPdList(), nullptr);  // the drives were read before
}

// Capacity is worked out from drive counts that the firmware supplies. Taking one parity drive
// from one leaves none, and taking two would go below zero, so such counts must end in an error
// and not in a huge unsigned size.
TEST_F(ConfigSimTest, FirmwareCountsTooSmallForTheLevelFail)
{
    // One RAID 0 drive of a single-drive array, with free space after it.
    start(raidHost(R"("drives": [)" + drives({drive(0)}) + R"(], "arrays": [{"drives": [0]}],
                   "virtualDrives": [{"targetId": 16, "array": 0, "raid": 0, "stripKiB": 64, "sizeBlocks": 1280}])"));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    VirtualDisk* vd = vdOf(m, 16);
    auto* a = static_cast<ArrayHmg*>(arrayOf(vd));
    // Points into the manager's cached records. The sizes are computed from these at each call, so
    // writing to them is enough to imitate a bad firmware answer without another read.
    QK8_LD_PARAMETERS* params = &m->getLdParamInfo()->_ldParametersArray[0];
    struct Case {
        const char* what;
        U8 prl;
        U16 perSpan;
    } cases[] = {
        {"no drives per span", 0, 0},
        {"RAID 5 of one drive", 5, 1},
        {"RAID 6 of one drive", 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        params->PRL = c.prl;
        params->numDrivesPerSpan = c.perSpan;
        // None of the expected results is 99, so it shows which calls write on failure: getSize
        // sets its output to 0, while getFullSpaceInElement further down leaves its output alone.
        U64 size = 99, data = 99, parity = 99;
        EXPECT_EQ(vd->getSize(&size), -1);
        EXPECT_EQ(size, 0u);
        EXPECT_EQ(vd->getSize(data, parity), -1);
        EXPECT_EQ(data, 0u);
        int status = 0;
        // Only the status matters; on failure the helper returns no rows and has no list to free.
        extents(a, &status);
        EXPECT_EQ(status, -1);
        // The direct call is made for the two levels with parity only; the case of no drives per
        // span ends with the checks above.
        if (c.perSpan != 0) {
            ArraySpaceInfo extent(0, 1000, nullptr);
            U64 total = 99;
            EXPECT_EQ(a->getFullSpaceInElement(&extent, &total), -1);
            EXPECT_EQ(total, 99u);
            DiskGroup* dg = nullptr;
            ASSERT_EQ(a->getDiskGroup(&dg), 0);
            // This call returns the size itself and has no status, so 0 is how it reports the
            // failure.
            EXPECT_EQ(dg->getArraySize(0), 0u);
        }
    }
}

TEST_F(ConfigSimTest, CountsThatLieAboutTheirRepliesAreNotWalked)
{
    // Records as a lying firmware sends them (header info 58: an array, filled): the LD
    // info claims 3 elements and holds 1, the span array claims 200 and holds 1, the
    // spare array's element size is smaller than a spare. One LD (target 0, RAID 1 of
    // two drives, one span) is really there.
    std::string lying = R"(, "overrides": {"dcmd": [{"opcode": "0x04010000", "buffers": {
        "4": {"kind": "raw", "size": 32, "u16@0": 58, "u16@2": 3, "u16@4": 1, "u16@6": 24},
        "5": {"kind": "raw", "size": 48, "u16@0": 58, "u16@2": 1, "u16@4": 1, "u16@6": 40},
        "6": {"kind": "raw", "size": 80, "u16@0": 58, "u16@2": 1, "u16@4": 1, "u16@6": 72,
              "u8@20": 1, "u16@40": 2, "u8@42": 1, "u8@43": 3},
        "7": {"kind": "raw", "size": 16, "u16@0": 58, "u16@2": 200, "u16@4": 1, "u16@6": 8},
        "8": {"kind": "raw", "size": 24, "u16@0": 58, "u16@2": 1, "u16@4": 1, "u16@6": 4}}}]})";
    start(raidHost(R"("drives": [)" + drives({drive(0), drive(1), drive(2, "GHS")}) +
                       R"(], "arrays": [{"drives": [0, 1]}], "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1}],
                       "hotSpares": [{"drive": 2}])",
                   lying));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    // The configuration as a whole is still accepted: one virtual drive comes out where three were
    // claimed, and one span where 200 were. Each walk stops at what the reply really holds.
    ASSERT_NE(m->getVdList(), nullptr);
    ASSERT_EQ(m->getVdList()->getCount(), 1);
    SpanList* spans = nullptr;
    ASSERT_EQ(m->getVdList()->get(0)->getSpanList(&spans), 0);
    EXPECT_EQ(spans->getCount(), 1);
    // The host does have a global spare, but the elements in the reply are too small to be spare
    // records, so none is read and the list stays null.
    EXPECT_EQ(m->getGhsList(), nullptr);
}

}  // namespace

namespace {

// Reads a sample host as it is, byte for byte. A file that can't be opened gives an empty text and
// no message here, so the trouble shows up only later in the test.
std::string hostFile(const std::string& name)
{
    std::string path = std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name;
    FILE* f = std::fopen(path.c_str(), "rb");
    std::string text;
    if (f) {
        char chunk[4096];
        size_t n;
        // fread may return fewer bytes than asked for, so exactly n are appended; 0 ends the loop.
        while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
            text.append(chunk, n);
        std::fclose(f);
    }
    return text;
}

// Counterpart of RaidEdgeHost: the drives must come out the same and in the same order whichever
// way they were found, and only the drive list counter tells the two ways apart.
TEST_F(ConfigSimTest, BrokenSlotMapIsReadByDriveList)
{
    start(hostFile("broken-slot-map.json"));
    // Slot map not reported filled: the drives come by drive list, with their places
    // from their paths; the lost member is a placeholder at its old place.
    Ctrl raid(0);
    ConfigDataManager* m = read(raid);
    EXPECT_GT(dcmds(QK8_DCMD_QUERY_LIST_GET), 0u);
    EXPECT_EQ(drivesSeen(m), (std::vector<std::vector<U16>>{{1, 252, 0}, {2, 252, 2}, {0xFFFF, 252, 1}}));
    expectLostMember(m);
}

// Three controllers of one host, each with its own manager: a degraded RAID 1, one outside the
// RAID personality, and one in it without drives.
TEST_F(ConfigSimTest, RaidEdgeHost)
{
    start(hostFile("raid-edge.json"), {0, 1, 2});
    // The slot map is whole: the drives come by it, without a drive list.
    Ctrl raid(0);
    ConfigDataManager* m = read(raid);
    EXPECT_EQ(dcmds(QK8_DCMD_QUERY_LIST_GET), 0u);
    EXPECT_EQ(drivesSeen(m), (std::vector<std::vector<U16>>{{1, 252, 0}, {2, 252, 2}, {0xFFFF, 252, 1}}));
    expectLostMember(m);
    // Outside the RAID personality: drives and no configuration.
    Ctrl hba(1, 0);
    ConfigDataManager* h = read(hba);
    ASSERT_NE(h->getPdList(), nullptr);
    EXPECT_EQ(h->getPdList()->getCount(), 2);
    EXPECT_EQ(h->getVdList(), nullptr);
    // Without drives: no list, and the next request reads again.
    Ctrl empty(2);
    ConfigDataManager* e = ConfigDataManager::getInstance(empty.get());
    // Finding no drives is a success. The list is null and the manager isn't marked as updated, so
    // the empty result is not kept.
    EXPECT_EQ(e->updateConfig(empty.get(), false, true, false, false, false), 0);
    EXPECT_EQ(e->getPdList(), nullptr);
    EXPECT_FALSE(e->getisDriveAlreadyUpdated());
    // Taken after the first request, so the growth checked below can only come from the second
    // one.
    unsigned reads = dcmds(QK8_DCMD_ENCL_INFO_GET, 2);
    EXPECT_EQ(e->updateConfig(empty.get(), false, true, false, false, false), 0);
    EXPECT_GT(dcmds(QK8_DCMD_ENCL_INFO_GET, 2), reads);
}

}  // namespace

namespace {

// The two ids name each other as partners, and exactly one of them is displayed. In this host it
// is 5, on receptacle 0, although 2 is the lower id.
TEST_F(ConfigSimTest, EnclosureReachedOverTwoPathsIsShownOnce)
{
    // Enclosures 5 (receptacle 0) and 2 (receptacle 1) are one enclosure; 7 has one path.
    start(simHostOf(0, R"("iocFacts": {"Flags": 2}, "controller": {"phys": 16,
        "enclosures": [{"id": 2, "slots": 4, "receptacle": 1}, {"id": 5, "slots": 4, "receptacle": 0, "partners": [2]},
                       {"id": 7, "slots": 4, "receptacle": 2}],
        "drives": [{"enclosure": 5, "slot": 0, "interface": "SAS", "medium": "HDD", "state": "UGood", "sizeBlocks": 100000},
                   {"enclosure": 5, "slot": 1, "interface": "SAS", "medium": "HDD", "state": "UGood", "sizeBlocks": 100000},
                   {"enclosure": 7, "slot": 3, "interface": "SAS", "medium": "HDD", "state": "UGood", "sizeBlocks": 100000}]})"));
    Ctrl ctrl;
    DriveDataManager* drives = DriveDataManager::getInstance(ctrl.get());
    struct Case {
        U16 enclosure;
        const char* partners;
        bool displayable;
    } cases[] = {{2, "5", false}, {5, "2", true}, {7, "-", true}};
    for (const Case& c : cases) {
        // The preset values are those of an enclosure with a single path, so the cases that prove
        // a write are 2 and 5.
        bool displayable = true;
        std::string text = "-";
        EXPECT_EQ(drives->checkEnclPartnerPersistentIdTable(c.enclosure, &displayable, text), 0) << c.enclosure;
        EXPECT_EQ(text, c.partners) << c.enclosure;
        EXPECT_EQ(displayable, c.displayable) << c.enclosure;
    }
    std::string text;
    // The displayable flag is a required output; without a place for it the call fails.
    EXPECT_EQ(drives->checkEnclPartnerPersistentIdTable(2, nullptr, text), -1);
    U16 primary = 2;
    EXPECT_EQ(drives->getEnclPrimDevID(2, &primary), 0);
    EXPECT_EQ(primary, 5);
    // The slot map read shows the drives of displayed enclosures only: the two of 5 once,
    // though the map of 2 names them too.
    ConfigDataManager* m = read(ctrl);
    ASSERT_NE(m->getPdList(), nullptr);
    std::vector<U16> places;
    for (U16 i = 0; i < m->getPdList()->getCount(); ++i)
        places.push_back(idOf(m->getPdList()->get(i))->getEnclIndex());
    // By enclosure: both drives of 5 and the one of 7. Without the partner check, the drives of 5
    // would appear a second time under 2.
    EXPECT_EQ(places, (std::vector<U16>{5, 5, 7}));
    EXPECT_EQ(dcmds(QK8_DCMD_ENCL_INFO_GET), 2u);  // the manager's cache and the drive read
}

}  // namespace

namespace {

// A resize names the array by its reference, and that includes a sequence number which the
// firmware raises with each change. The cached record is not refreshed by the resize, so the
// result is checked in a second run.
TEST_F(ConfigSimTest, ArrayResizedToItsSmallestDriveUnderItsReference)
{
    // Drive 1 is the smaller: the array takes its coerced size (whole MiB).
    start(raidHost(R"("drives": [)" + drives({drive(0, "Onln", 500000), drive(1, "Onln", 400000)}) +
                   R"(], "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 256}])"));
    // Kept outside the block so that the second run can compare its own number with it.
    U16 seq = 0;
    {
        Ctrl ctrl;
        ConfigDataManager* m = read(ctrl);
        Array* a = arrayOf(vdOf(m, 16));
        U64 smallest = 0;
        EXPECT_EQ(a->getMinPdSzInArr(&smallest), 0);
        // 400000 blocks are 195.3 MiB, so the smaller drive offers 195 * 2048 = 399360 blocks; the
        // larger one would offer 499712.
        EXPECT_EQ(smallest, 399360u);
        ASSERT_EQ(a->getArrSeqNum(&seq), 0);
        EXPECT_EQ(a->reSizeArray(), 0);
        // The cached record still names the old sequence number: the firmware refuses it.
        EXPECT_NE(a->reSizeArray(), 0);
        // Both resizes reached the firmware, so the refusal came from there and not from a check
        // in the library.
        EXPECT_EQ(dcmds(QK8_DCMD_ARRAY_RESIZE), 2u);
    }
    start(raidHost(R"("drives": [)" + drives({drive(0, "Onln", 500000), drive(1, "Onln", 400000)}) +
                   R"(], "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 256}])"));
    Ctrl ctrl;
    ConfigDataManager* m = read(ctrl);
    Array* a = arrayOf(vdOf(m, 16));
    U64 size = 0;
    U16 now = 0;
    EXPECT_EQ(a->getSize(&size), 0);
    EXPECT_EQ(size, 399360u);
    EXPECT_EQ(a->getArrSeqNum(&now), 0);
    // One higher and not two: the refused resize changed nothing.
    EXPECT_EQ(now, seq + 1);
}

}  // namespace
