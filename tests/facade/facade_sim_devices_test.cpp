// Enclosure, energy-pack, drive and phy requests through the library to the simulated
// firmware of the sample hosts: what the model answers, changes checked as firmware
// checks them (references, transitions, limits), operations that move on with the
// clock, injected faults, and changes read back by a second process over the same
// state file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeDriveInfo.h"
#include "facade/ArkLIBFacadeDriveOps.h"
#include "facade/ArkLIBFacadeEnclosure.h"
#include "facade/ArkLIBFacadeEnergyPack.h"
#include "facade/ArkLIBFacadePhy.h"
#include "facade/SimFacade.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/FieldNames.h"
#include "wire/qk8/Properties.h"

namespace {

// Simulated wall clock in milliseconds. A test adds to it to let simulated time pass without
// waiting, and SetUp puts it back, so one test's advances do not reach the next.
U64 gNowMs = 1'750'000'000'000ull;
U64 fakeNow()
{
    return gNowMs;
}
// Seconds the library asked to sleep, in order, recorded instead of slept.
// MirroredIoRetriesTheDrivesThatAnswerUnitAttention compares the whole list, so an extra pause
// fails it as much as a missing one.
std::vector<U32> gFacadeSleeps;
void recordFacadeSleep(U32 s)
{
    gFacadeSleeps.push_back(s);
}

class DeviceSimTest : public SimFacadeTest {
 protected:
    // The sleep hook and the clock are in place before a test calls start(), so the library and
    // the model run from the first request on fake time.
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        gFacadeSleeps.clear();
        setFacadeSleepForTest(recordFacadeSleep);
        gNowMs = 1'750'000'000'000ull;
        simSetWallClockForTest(fakeNow);
    }
    // The hooks are dropped only after the base class has torn down, so whatever runs there still
    // sees the fake clock and the recorded sleeps.
    void TearDown() override
    {
        SimFacadeTest::TearDown();
        simSetWallClockForTest(nullptr);
        setFacadeSleepForTest(nullptr);
    }
    // A library started over the host and the state file, as a new process would.
    void start(const std::string& host)
    {
        // Kept for restart(), which passes host_ itself back in here. The assignment is then a
        // string assigned to itself, which leaves it unchanged.
        host_ = host;
        // Has to come before the lines below, because instance() dereferences the entry that the
        // started host provides for index 0.
        startHost(host);
        // Discovery would have read the PCI location; the host's storage view keys on it.
        ctrl(0)->bus = static_cast<U8>(instance().pciBus);
        ctrl(0)->device = instance().pciDevice;
        ctrl(0)->function = instance().pciFunction;
    }
    void restart() { start(host_); }
    // Runs `change` in a second process over the same state file; its exit status.
    int inOtherProcess(const std::function<int()>& change)
    {
        // Output still sitting in stdio buffers would be copied into the child by fork and could
        // then appear twice, so the buffers are emptied first.
        fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            // The child inherits the parent's memory, library included. Starting again makes it
            // work from the state file, as a separate program would.
            restart();
            // _exit ends the child without running destructors, exit handlers or the rest of the
            // test run. Only the low 8 bits of the result reach the parent, so `change` has to
            // return 0 for success and a small positive number for a failure.
            _exit(change());
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that died from a signal has no exit status. It becomes 255, so a crash is not
        // taken for the 0 that means success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    }
    // Looks the instance up on each call instead of keeping a pointer across restarts. Usable only
    // after start().
    SimInstance& instance()
    {
        SimInstance* i = SimHost::instance().find(0);
        return *i;
    }

    std::string host_;
};

// ---- Drive helpers ----

struct Drive {
    QK8_PD_STATIC_INFO st{};
    QK8_PD_DYNAMIC_INFO dyn{};
    int code = 0;
};

// The static and dynamic records are buffers inside the result, handed over by pointer to pointer,
// while the path array starts as null and is released here. The status is passed on in `code` and
// not checked, so a caller that relies on the records should look at it first.
Drive readDrive(U16 id)
{
    Drive d;
    QK8_PD_STATIC_INFO* pSt = &d.st;
    QK8_PD_DYNAMIC_INFO* pDyn = &d.dyn;
    QK8_PD_PATH_INFO_ARRAY* paths = nullptr;
    DCMD_MBOX m{};
    m.s[0] = id;
    d.code = ArkLIBFacadeDriveInfo::getInstance()->getDriveInfo(0, m, &pSt, nullptr, &pDyn, nullptr, &paths, nullptr,
                                                                nullptr, nullptr);
    qk8FreeRecord(paths);
    return d;
}

// A drive reference holds the persistent id and a sequence number. It is read from the controller
// on each call, so a command built with it straight away carries the current number.
U32 refOf(U16 id)
{
    return readDrive(id).st.ref.ref;
}

// `op` has to be a field name of the allowed operations table, since the lookup result is
// dereferenced. A failed read also gives false, so an EXPECT_FALSE on this cannot tell a forbidden
// operation from an unreadable drive.
bool allows(U16 id, const char* op)
{
    QK8_PD_ALLOWED_OPS ops{};
    QK8_PD_ALLOWED_OPS* p = &ops;
    DCMD_MBOX m{};
    m.s[0] = id;
    if (ArkLIBFacadeDriveInfo::getInstance()->getPDAllowedOps(0, m, &p) != 0)
        return false;
    return qk8GetField(&ops, *qk8FindField(kQk8PdAllowedOpsFieldTable, op)) != 0;
}

// With `ref` left at 0 the current reference is read just before the command. Passing one replaces
// it, which is how a test sends a stale reference.
int setState(U16 id, U16 state, U16 au, bool force = false, U32 ref = 0)
{
    DCMD_MBOX m{};
    m.w[0] = ref ? ref : refOf(id);
    m.s[2] = state;
    m.s[3] = au;
    m.b[8] = force;
    return ArkLIBFacadeDriveOps::getInstance()->setDriveState(0, m);
}

// For operations that address the drive by reference. Locate is issued directly further down
// because its mailbox takes the drive id instead.
int driveOp(U32 opcode, U16 id, U32 w1 = 0)
{
    DCMD_MBOX m{};
    m.w[0] = refOf(id);
    m.w[1] = w1;
    return ArkLIBFacadeDriveOps::getInstance()->issueDriveOperation(0, opcode, m, nullptr);
}

// These defaults are also what progressOf() returns when the read fails, so zeros here do not
// always come from the drive.
struct Progress {
    U8 op = 0;
    U16 progress = 0;
    bool suspended = false;
    U16 units = 0;
};

// Takes operation, progress and the suspended flag from the first element, and the number of
// elements from the header. All of it is copied out before the record is released.
Progress progressOf(U16 id)
{
    QK8_PD_AU_PROGRESS_ARRAY* a = nullptr;
    Progress p;
    if (ArkLIBFacadeDriveInfo::getInstance()->getDriveProgress(0, id, &a) != 0)
        return p;
    p.units = a->arrayHeader.numberOfArrayElements;
    p.op = a->_pdAuProgressArray[0].auOperation;
    p.progress = a->_pdAuProgressArray[0].auProgress.qkProgress.progress;
    p.suspended =
        qk8GetField(&a->_pdAuProgressArray[0].auProgress, *qk8FindField(kQk8ProgressFieldTable, "info.suspended"));
    qk8FreeRecord(a);
    return p;
}

U16 pdState(U16 id)
{
    return readDrive(id).dyn.pdState;
}

// ---- Enclosures ----

struct Slot {
    // Persistent id of the drive in the slot; 0xFFFF when the slot reports none, as after a power
    // off.
    U16 drive;
    U32 dfc;
};

// The five enclosure arrays of one read, released at the end.
struct EnclosureRecords {
    QK8_ENCL_INFO_ARRAY* info = nullptr;
    QK8_ENCL_SLOT_MAP_ARRAY* slots = nullptr;
    QK8_ENCL_PARTNER_LIST_ARRAY* partners = nullptr;
    QK8_ENCL_RECEPTACLE_MAP_ARRAY* receptacles = nullptr;
    QK8_ENCL_OEM_INFO_ARRAY* oem = nullptr;
    // Passing 0xFFFF selects all enclosures, an id such as 252 only that one. Use an object for
    // one read: the pointers go in as null, and the destructor releases only what they hold at the
    // end.
    int read(U16 selected)
    {
        DCMD_MBOX m{};
        m.s[0] = selected;
        return ArkLIBFacadeEnclosure::getInstance()->getEnclInfo(0, m, &info, &slots, &partners, &receptacles, &oem);
    }
    ~EnclosureRecords()
    {
        // The casts give the five different pointer types one common type, without which the
        // braced list could not be looped over.
        for (void* p : {static_cast<void*>(info), static_cast<void*>(slots), static_cast<void*>(partners),
                        static_cast<void*>(receptacles), static_cast<void*>(oem)})
            qk8FreeRecord(p);
    }
};

// Reads the slots of all enclosures and searches for the enclosure and slot pair, since slot
// numbers repeat from one enclosure to another.
Slot slotOf(U16 encl, U16 slot)
{
    EnclosureRecords r;
    // Marks a failed read or a slot that was not found. The values differ from 0xFFFF, which is a
    // found but empty slot, so a failed lookup does not pass for a powered-off one.
    Slot s{0xEEEE, 0xEE};
    if (r.read(0xFFFF) == 0)
        for (U16 i = 0; i < r.slots->arrayHeader.numberOfArrayElements; ++i) {
            const QK8_ENCL_SLOT_MAP& e = r.slots->_enclSlotMapArray[i];
            if (e.enclPersistentId == encl && e.slot == slot)
                s = {e.pdPersistentId, qk8GetField(&e, *qk8FindField(kQk8EnclSlotMapFieldTable, "info.dfcStatus"))};
        }
    return s;
}

// Fetches the enclosure's current reference unless the caller gives one. The -2 is this helper's
// own code for a failed lookup, in which case no power command is sent.
int slotPower(U16 encl, U16 slot, U8 op, U32 ref = 0)
{
    if (!ref && ArkLIBFacadeEnclosure::getInstance()->getUpdatedEnclRef(0, encl, &ref) != 0)
        return -2;
    DCMD_MBOX m{};
    m.w[0] = ref;
    m.s[2] = slot;
    m.b[6] = op;
    return ArkLIBFacadeEnclosure::getInstance()->setDriveDfcState(0, m);
}

TEST_F(DeviceSimTest, OneEnclosureAndItsReference)
{
    start(sampleHost("default.json"));
    EnclosureRecords r;
    // Selecting one enclosure narrows all the arrays: one info element, and a slot map with just
    // its 20 slots.
    ASSERT_EQ(r.read(252), 0);
    ASSERT_EQ(r.info->arrayHeader.numberOfArrayElements, 1);
    EXPECT_EQ(r.info->_enclInfoArray[0].slotCount, 20);
    EXPECT_EQ(r.slots->arrayHeader.numberOfArrayElements, 20);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(r.oem->_enclOemInfoArray[0].name)), "Front backplane");
    U32 ref = 0;
    ASSERT_EQ(ArkLIBFacadeEnclosure::getInstance()->getUpdatedEnclRef(0, 252, &ref), 0);
    // The lower 16 bits of the reference are the enclosure's persistent id and the upper 16 its
    // sequence number.
    EXPECT_EQ(ref & 0xFFFF, 252u);
    EXPECT_NE(ref >> 16, 0u);
    // A marker value, to show that a failed lookup leaves the caller's variable untouched.
    U32 kept = 0x1234;
    EXPECT_NE(ArkLIBFacadeEnclosure::getInstance()->getUpdatedEnclRef(0, 77, &kept), 0);  // no such enclosure
    EXPECT_EQ(kept, 0x1234u);
}

TEST_F(DeviceSimTest, SlotPowerIsCheckedAgainstTheEnclosureAndChangesTheDrivesPresence)
{
    start(sampleHost("default.json"));
    U32 before = 0;
    ASSERT_EQ(ArkLIBFacadeEnclosure::getInstance()->getUpdatedEnclRef(0, 252, &before), 0);
    // Kept to show after the power cycle that the drive comes back under the same id but with
    // another sequence number.
    U16 seq = readDrive(6).st.ref.qkDevRef.seqNum;
    ASSERT_EQ(slotPower(252, 6, QK8_ENCL_SLOT_DFC_PD_POWER_OFF), 0);
    EXPECT_EQ(slotOf(252, 6).drive, 0xFFFF);
    EXPECT_EQ(slotOf(252, 6).dfc, 2u);  // off
    EXPECT_NE(readDrive(6).code, 0);    // the drive is gone
    QK8_BITMAP* list = nullptr;
    DCMD_MBOX q{};
    q.b[0] = QK8_QUERY_TYPE_PD_LIST;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getQueryList(0, q, &list), 0);
    EXPECT_FALSE(qk8BitmapTest(list, 6));
    // The neighbour is still listed, so the power off removed one drive and not the list's
    // contents as a whole.
    EXPECT_TRUE(qk8BitmapTest(list, 7));
    qk8FreeRecord(list);

    // The reference read before the change is stale now.
    EXPECT_NE(slotPower(252, 6, QK8_ENCL_SLOT_DFC_PD_POWER_ON, before), 0);
    // A slot holding a configured drive stays on; an unknown operation or slot is refused.
    EXPECT_NE(slotPower(252, 0, QK8_ENCL_SLOT_DFC_PD_POWER_OFF), 0);
    EXPECT_NE(slotPower(252, 5, QK8_ENCL_SLOT_DFC_PD_POWER_CYCLE), 0);
    EXPECT_NE(slotPower(252, 6, 3), 0);
    // The enclosure has 20 slots numbered from 0, so 19 is the last and 20 the first one that does
    // not exist.
    EXPECT_NE(slotPower(252, 20, QK8_ENCL_SLOT_DFC_PD_POWER_ON), 0);
    // Slot number and drive id are separate things: slot 0 holds drive 17, which is still present
    // after the refused power off.
    EXPECT_EQ(slotOf(252, 0).drive, 17);

    // The same request that failed with `before` now works, because slotPower() reads the current
    // reference itself.
    ASSERT_EQ(slotPower(252, 6, QK8_ENCL_SLOT_DFC_PD_POWER_ON), 0);
    Drive back = readDrive(6);
    ASSERT_EQ(back.code, 0);
    // A reference taken before the power off therefore no longer matches this drive, although its
    // id is 6 again.
    EXPECT_NE(back.st.ref.qkDevRef.seqNum, seq);  // a device that came up again
    EXPECT_EQ(slotOf(252, 6).dfc, 1u);            // on again
}

// ---- Energy pack ----

struct Pack {
    // All records live in this object and are lent to the library by address, so there is nothing
    // to release and a second read() overwrites the first.
    QK8_ENERGY_PACK_STATUS st{};
    QK8_ENERGY_PACK_DETAILED_STATUS d{}, pd{};
    QK8_ENERGY_PACK_VPD_INFO v{}, pv{};
    QK8_ENERGY_PACK_PROPERTIES p{}, pp{}, mp{};
    // Makes the three requests in turn and stops at the first that fails, returning its status.
    // Records of later requests then keep what they held before.
    int read()
    {
        QK8_ENERGY_PACK_STATUS* a = &st;
        QK8_ENERGY_PACK_DETAILED_STATUS *b = &d, *c = &pd;
        QK8_ENERGY_PACK_VPD_INFO *e = &v, *g = &pv;
        QK8_ENERGY_PACK_PROPERTIES *h = &p, *i = &pp, *j = &mp;
        int code = ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackStatus(0, &a, &b, &c);
        code = code ? code : ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackVPDInfo(0, &e, &g);
        return code ? code : ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackProperties(0, &h, &i, &j);
    }
    // Looks at the status of the last read(), not at the controller, so a test has to call read()
    // again after moving the clock.
    bool learning() const
    {
        return qk8GetField(&st.fwStatus, *qk8FindField(kQk8EnergyPackFwStatusFieldTable, "learnCycleActive"));
    }
};

TEST_F(DeviceSimTest, SupercapacitorOfTheDefaultControllerLearnsUntilItsTimeIsUp)
{
    start(sampleHost("default.json"));
    Pack p;
    ASSERT_EQ(p.read(), 0);
    EXPECT_EQ(p.st.energyPackType, QK8_ENERGY_PACK_TYPE_SUPERCAP);
    EXPECT_EQ(p.st.voltage, 9500);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(p.v.supercapVpd.deviceName)), "QCAP05");
    // `pv` works as a mask over the fields of `v`: all ones where the controller reports a value,
    // zero where it does not.
    EXPECT_EQ(p.pv.supercapVpd.serialNo, 0xFFFF);  // reported
    EXPECT_EQ(p.pv.supercapVpd.pcbVersionNo, 0);   // not reported
    EXPECT_EQ(p.mp.batteryProp.autoLearnMode, 0);  // nothing to change on a supercapacitor
    EXPECT_FALSE(p.learning());

    // Writing back exactly what was read is accepted even though nothing is modifiable. The
    // request is judged by what differs from the current values, so one changed field is enough to
    // have it refused.
    QK8_ENERGY_PACK_PROPERTIES same = p.p;
    EXPECT_EQ(ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(0, &same), 0);
    QK8_ENERGY_PACK_PROPERTIES other = p.p;
    other.batteryProp.autoLearnMode = 1;
    EXPECT_NE(ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(0, &other), 0);

    ASSERT_EQ(ArkLIBFacadeEnergyPack::getInstance()->startEPackLearn(0, DCMD_MBOX{}), 0);
    ASSERT_EQ(p.read(), 0);
    EXPECT_TRUE(p.learning());
    EXPECT_NE(ArkLIBFacadeEnergyPack::getInstance()->startEPackLearn(0, DCMD_MBOX{}), 0);  // one at a time
    // The learn cycle takes 900 seconds. At 899 seconds it is still active, and the next second
    // ends it.
    gNowMs += 899'000;
    ASSERT_EQ(p.read(), 0);
    EXPECT_TRUE(p.learning());
    gNowMs += 1'000;
    ASSERT_EQ(p.read(), 0);
    EXPECT_FALSE(p.learning());
}

TEST_F(DeviceSimTest, BatteryPropertiesChangeOnlyWhereModifiableAndLastAcrossProcesses)
{
    start(sampleHost("battery-controller.json"));
    Pack p;
    ASSERT_EQ(p.read(), 0);
    EXPECT_EQ(p.st.energyPackType, QK8_ENERGY_PACK_TYPE_BATTERY);
    EXPECT_EQ(p.d.batteryStatus.relativeStateOfCharge, 96);
    EXPECT_EQ(p.d.batteryStatus.cycleCount, 37);
    EXPECT_EQ(p.v.batteryVpd.designCapacity, 1600);
    EXPECT_EQ(p.p.batteryProp.execFreq.value, 28);
    // All ones in the modifiable mask opens this field to change, while the zero for bbuMode below
    // keeps that one fixed.
    EXPECT_EQ(p.mp.batteryProp.execFreq.value, 0xFFFF);
    EXPECT_EQ(p.mp.batteryProp.bbuMode, 0);  // locked
    QK8_ENERGY_PACK_PROPERTIES locked = p.p;
    locked.batteryProp.bbuMode = 2;
    EXPECT_NE(ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(0, &locked), 0);
    // The field itself may be changed here, so this refusal comes from the value of the unit and
    // not from the mask.
    QK8_ENERGY_PACK_PROPERTIES badUnit = p.p;
    badUnit.batteryProp.execFreq.unit = 0x10;
    EXPECT_NE(ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(0, &badUnit), 0);

    // A plain copy for the lambda to capture. The child edits its own copy, and the parent's `p`
    // still holds the old values until it reads again.
    const QK8_ENERGY_PACK_PROPERTIES read = p.p;
    EXPECT_EQ(inOtherProcess([read]() {
                  QK8_ENERGY_PACK_PROPERTIES change = read;
                  change.batteryProp.execFreq.value = 14;
                  change.batteryProp.execFreq.unit = QK8_EXEC_FREQ_UNIT_WEEK;
                  return ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(0, &change) == 0 ? 0 : 1;
              }),
              0);
    // Loads the state file the child has written. The values checked next then come from there and
    // not from what this process had in memory.
    restart();
    ASSERT_EQ(p.read(), 0);
    EXPECT_EQ(p.p.batteryProp.execFreq.value, 14);
    EXPECT_EQ(p.p.batteryProp.execFreq.unit, QK8_EXEC_FREQ_UNIT_WEEK);
}

TEST_F(DeviceSimTest, ControllerWithoutAPackSaysSo)
{
    start(sampleHost("oem3-controller.json"));
    Pack p;
    // The read as a whole fails, yet the status record is filled in, which is how a caller learns
    // that there is no pack and not just that something went wrong.
    EXPECT_NE(p.read(), 0);
    EXPECT_EQ(p.st.energyPackType, QK8_ENERGY_PACK_TYPE_NONE);
    EXPECT_TRUE(qk8GetField(&p.st.fwStatus, *qk8FindField(kQk8EnergyPackFwStatusFieldTable, "packMissing")));
    EXPECT_NE(ArkLIBFacadeEnergyPack::getInstance()->startEPackLearn(0, DCMD_MBOX{}), 0);
}

// ---- Drives ----

TEST_F(DeviceSimTest, StateChangesFollowTheTransitionsTheFirmwareAllows)
{
    start(sampleHost("default.json"));
    EXPECT_TRUE(allows(6, "makeHost"));
    EXPECT_FALSE(allows(6, "makeOffline"));
    ASSERT_EQ(setState(6, QK8_PD_STATE_HOST, QK8_PD_AU_STATUS_GOOD), 0);
    EXPECT_EQ(pdState(6), QK8_PD_STATE_HOST);
    EXPECT_TRUE(allows(6, "makeUnconfigured"));

    // Taken before the drive goes offline. That change moves the sequence number on, so the next
    // request made with this value is refused although the drive still exists.
    U32 stale = refOf(17);
    ASSERT_EQ(setState(17, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_OFFLINE), 0);
    EXPECT_NE(setState(17, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_FAILED, false, stale), 0);
    EXPECT_TRUE(allows(17, "startRebuild"));
    // Online again only with force; a spare cannot be taken offline.
    EXPECT_EQ(setState(17, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_ONLINE), QK8_DCMD_STAT_CMD_NEED_FORCE);
    // Drive 20 is the spare. The reference is current here, so it is the transition that is
    // refused.
    EXPECT_NE(setState(20, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_OFFLINE), 0);
    EXPECT_EQ(setState(17, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_ONLINE, true), 0);
    EXPECT_TRUE(allows(17, "makeOffline"));
}

TEST_F(DeviceSimTest, RebuildRunsOnWithTheClockUntilTheDriveIsOnline)
{
    start(sampleHost("default.json"));
    // An online member has nothing to rebuild. Taking it offline first is what makes the rebuild
    // start possible.
    ASSERT_EQ(setState(18, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_OFFLINE), 0);
    ASSERT_EQ(driveOp(QK8_DCMD_PD_REBUILD_START, 18), 0);
    Progress p = progressOf(18);
    EXPECT_EQ(p.op, QK8_PD_AU_OPERATION_REBUILD);
    EXPECT_EQ(p.progress, 0);
    // The whole rebuild takes 120 seconds and progress runs up to 65535, so after 60 seconds it is
    // 65535 * 60 / 120 = 32767.5, cut to 32767.
    gNowMs += 60'000;
    EXPECT_EQ(progressOf(18).progress, 32767);

    // Suspended, it stands still.
    DCMD_MBOX m{};
    m.w[0] = refOf(18);
    m.b[4] = QK8_PD_OP_SUSPEND_RESUME_REBUILD;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->suspendResumePdOps(0, QK8_DCMD_PD_OPERATION_SUSPEND, m), 0);
    // Ten minutes would finish the rebuild several times over, so unchanged progress shows that
    // suspended time is not counted.
    gNowMs += 600'000;
    p = progressOf(18);
    EXPECT_TRUE(p.suspended);
    EXPECT_EQ(p.progress, 32767);
    EXPECT_TRUE(allows(18, "resumeRebuild"));
    // Read again, so that the refusal below is about the operation named and not about a reference
    // from before the suspend.
    m.w[0] = refOf(18);
    m.b[4] = QK8_PD_OP_SUSPEND_RESUME_COPYBACK;  // not what runs
    EXPECT_NE(ArkLIBFacadeDriveOps::getInstance()->suspendResumePdOps(0, QK8_DCMD_PD_OPERATION_RESUME, m), 0);
    // Names no particular operation but whichever one is suspended, here the rebuild.
    m.b[4] = QK8_PD_OP_SUSPEND_RESUME_CURRENT;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->suspendResumePdOps(0, QK8_DCMD_PD_OPERATION_RESUME, m), 0);

    // The first half was done before the suspend, which leaves 60 seconds. One millisecond short
    // of that it is still running, and the last millisecond completes it.
    gNowMs += 59'999;
    EXPECT_EQ(progressOf(18).op, QK8_PD_AU_OPERATION_REBUILD);
    gNowMs += 1;
    EXPECT_EQ(progressOf(18).op, QK8_PD_AU_OPERATION_NONE);
    EXPECT_TRUE(allows(18, "makeOffline"));  // online again
}

TEST_F(DeviceSimTest, OperationsStopAndEraseMethodsFollowTheDrive)
{
    start(sampleHost("default.json"));
    ASSERT_EQ(driveOp(QK8_DCMD_PD_CLEAR_START, 6), 0);
    EXPECT_EQ(progressOf(6).op, QK8_PD_AU_OPERATION_CLEAR);
    EXPECT_NE(driveOp(QK8_DCMD_PD_CLEAR_START, 6), 0);  // one operation at a time
    ASSERT_EQ(driveOp(QK8_DCMD_PD_CLEAR_STOP, 6), 0);
    EXPECT_EQ(progressOf(6).op, QK8_PD_AU_OPERATION_NONE);
    EXPECT_NE(driveOp(QK8_DCMD_PD_CLEAR_STOP, 6), 0);  // nothing to stop

    // A drive and the erase types it should offer. The vectors are compared as they are, so the
    // order in which the types are reported counts too.
    struct Methods {
        U16 drive;
        std::vector<U8> types;
    };
    for (const Methods& c :
         {Methods{6, {QK8_ERASE_SIMPLE, QK8_ERASE_NORMAL, QK8_ERASE_THOROUGH}},
          Methods{8, {QK8_ERASE_SANITIZE_OVERWRITE, QK8_ERASE_SANITIZE_BLOCK_ERASE, QK8_ERASE_CRYPTOGRAPHIC_ERASE}}}) {
        QK8_SECURE_ERASE_INFO_ARRAY* a = nullptr;
        ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->getDriveSecureEraseInfo(0, c.drive, &a), 0);
        std::vector<U8> types;
        for (U16 i = 0; i < a->arrayHeader.numberOfArrayElements; ++i)
            types.push_back(a->_secureEraseInfoArray[i].eraseType);
        EXPECT_EQ(types, c.types) << c.drive;
        qk8FreeRecord(a);
    }
    // A sanitize cannot be interrupted; a cryptographic erase can.
    for (auto [drive, type, stops] :
         {std::tuple{8, QK8_ERASE_SANITIZE_BLOCK_ERASE, false}, std::tuple{9, QK8_ERASE_CRYPTOGRAPHIC_ERASE, true}}) {
        // A fresh request for each drive. Its reference is read now and read again for the abort,
        // so that starting the erase cannot make the abort fail as stale.
        QK8_SECURE_ERASE_INFO e{};
        e.ref.ref = refOf(static_cast<U16>(drive));
        e.eraseType = type;
        ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->startDriveSecureErase(0, &e), 0);
        DCMD_MBOX m{};
        m.w[0] = refOf(static_cast<U16>(drive));
        // Turns the status into success or failure and compares it with `stops`: the abort has to
        // fail for drive 8 and succeed for drive 9.
        EXPECT_EQ(ArkLIBFacadeDriveOps::getInstance()->abortDriveSecureErase(0, m) == 0, stops) << drive;
    }
    QK8_SECURE_ERASE_INFO unsupported{};
    unsupported.ref.ref = refOf(6);
    unsupported.eraseType = QK8_ERASE_CRYPTOGRAPHIC_ERASE;  // drive 6 is no self-encrypting drive
    EXPECT_NE(ArkLIBFacadeDriveOps::getInstance()->startDriveSecureErase(0, &unsupported), 0);
}

TEST_F(DeviceSimTest, MissingDriveIsReplacedByAnUnconfiguredOne)
{
    start(sampleHost("default.json"));
    // With automatic rebuild on, the global spare would take the missing row itself.
    instance().ctrl.properties.set(
        qk8TableField(kQk8CtrlPropertiesFieldTable, "OnOffProperties.flags.enableAutoRebuild"), 0);
    // Two steps in this order: the member is taken offline first, and only then marked missing.
    ASSERT_EQ(setState(18, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_OFFLINE), 0);
    ASSERT_EQ(driveOp(QK8_DCMD_PD_MARK_MISSING, 18), 0);
    // Offline alone would allow a rebuild, as drive 17 shows in the transitions test. Once marked
    // missing, the drive is no longer part of the row and cannot be rebuilt.
    EXPECT_FALSE(allows(18, "startRebuild"));
    const SimArray* a = instance().ctrl.array(4);  // the system drive's array
    QK8_REF arrayRef;
    // There is no helper for array references, so this one is put together from the array's index
    // and its present sequence number.
    arrayRef.qkArrRef.index = 4;
    arrayRef.qkArrRef.seqNum = a->seq;
    DCMD_MBOX m{};
    m.w[0] = refOf(6);
    m.w[1] = arrayRef.ref;
    m.b[8] = 1;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->issueReplaceMissingDrive(0, m), 0);
    EXPECT_EQ(pdState(6), QK8_PD_STATE_RAID_CONFIGURED);
    // The drive is rebuilt into the row at once.
    EXPECT_TRUE(allows(6, "stopRebuild"));
    // The rebuild is already running, so it can be stopped but not started a second time.
    EXPECT_FALSE(allows(6, "startRebuild"));
    EXPECT_EQ(pdState(18), QK8_PD_STATE_UNCONFIGURED);
    // The array moved on: the reference it was replaced under is stale.
    m.w[0] = refOf(11);
    // Only the drive reference in the mailbox was renewed. The array reference is still the one
    // from before the first replacement, whose success changed the array's sequence number.
    EXPECT_NE(ArkLIBFacadeDriveOps::getInstance()->issueReplaceMissingDrive(0, m), 0);
}

TEST_F(DeviceSimTest, NvmeNamespaceTakesItsNewFormatWhenTheReconfigurationEnds)
{
    start(sampleHost("default.json"));
    // `info` and `pop` are the caller's own buffers. The two arrays below are allocated by the
    // library, so they are released after each successful read before the same pointers are used
    // again.
    QK8_PD_NVME_RECONFIGURE_INFO info{}, pop{};
    QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY* options = nullptr;
    QK8_PD_NVME_FORMAT_INFO_ARRAY* formats = nullptr;
    DCMD_MBOX m{};
    // This request takes the plain drive id, while the reconfiguration further down takes a
    // reference.
    m.w[0] = 8;
    ASSERT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getReconfigurInfo(0, m, &info, &options, &formats, &pop), 0);
    EXPECT_EQ(info.sizeIn512Blocks, 7501476528ull);
    EXPECT_EQ(formats->_formatInfoArray[0].configuration, QK8_NVME_CONFIG_OPTION_512_NO_PROT);
    EXPECT_EQ(options->_reconfigOptionsArray[0].reconfigureOptions, 0xF);
    qk8FreeRecord(options);
    qk8FreeRecord(formats);

    // Raw bytes with room for the array header and one format element, filled through a cast to
    // the array type.
    U8 request[32] = {};
    QK8_ARRAY_HEADER h{};
    h.availableNumberOfElements = h.numberOfArrayElements = 1;
    h.sizeOfEachElementInBytes = sizeof(QK8_PD_NVME_FORMAT_INFO);
    h.info = AK8_API_HEADER_TYPE_ARRAY;
    memcpy(request, &h, sizeof h);
    auto* fmt = reinterpret_cast<QK8_PD_NVME_FORMAT_INFO_ARRAY*>(request);
    fmt->_formatInfoArray[0].ns = 1;
    fmt->_formatInfoArray[0].configuration = QK8_NVME_CONFIG_OPTION_4K_NO_PROT;
    fmt->_formatInfoArray[0].metadataType = QK8_NVME_CONFIG_PROT_INFO_TYPE_1;  // no protection, no type
    DCMD_MBOX go{};
    // One reference serves both attempts. The refused one changes nothing on the drive, so it is
    // still current for the second.
    go.w[0] = refOf(8);
    EXPECT_NE(ArkLIBFacadeDriveOps::getInstance()->issueDriveReconfigure(0, go, fmt), 0);
    fmt->_formatInfoArray[0].metadataType = QK8_NVME_CONFIG_PROT_INFO_TYPE_NONE;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->issueDriveReconfigure(0, go, fmt), 0);
    EXPECT_EQ(progressOf(8).op, QK8_PD_AU_OPERATION_NVME_RECONFIGURE);
    // The new format shows only after the operation's time has run out, and 20 seconds is enough
    // for that.
    gNowMs += 20'000;
    ASSERT_EQ(ArkLIBFacadeDriveInfo::getInstance()->getReconfigurInfo(0, m, &info, &options, &formats, &pop), 0);
    EXPECT_EQ(formats->_formatInfoArray[0].configuration, QK8_NVME_CONFIG_OPTION_4K_NO_PROT);
    // The size is given in 512-byte units whatever the format: 937684566 blocks of 4096 bytes are
    // 8 times as many of 512, which is 7501476528 again.
    EXPECT_EQ(info.sizeIn512Blocks, 7501476528ull);  // the same capacity in other blocks
    qk8FreeRecord(options);
    qk8FreeRecord(formats);
    // An empty mailbox asks for drive 0, which has no NVMe namespaces to describe.
    EXPECT_NE(ArkLIBFacadeDriveInfo::getInstance()->getReconfigurInfo(0, DCMD_MBOX{}, &info, &options, &formats, &pop),
              0);  // drive 0 is SAS
}

TEST_F(DeviceSimTest, PowerStatesChangeOnlyWhereAllowed)
{
    start(sampleHost("default.json"));
    // Eight bytes of header and eight 32-bit words of bits, which is room for the 256 valid bits
    // set below.
    U8 requested[8 + 4 * 8] = {}, succeeded[sizeof requested] = {};
    auto* ask = reinterpret_cast<QK8_BITMAP*>(requested);
    ask->numberOfValidBits = 256;
    for (U32 id : {0u, 6u, 7u})
        qk8BitmapSet(ask, id);
    auto* done = reinterpret_cast<QK8_BITMAP*>(succeeded);
    // The request succeeds as a whole even if some drives refuse. Which ones changed state is told
    // only by the second bitmap.
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->setDrivePowerState(0, QK8_PD_POWER_STATE_STOP, ask, &done,
                                                                      sizeof requested),
              0);
    EXPECT_FALSE(qk8BitmapTest(done, 0));  // an online array member keeps spinning
    EXPECT_TRUE(qk8BitmapTest(done, 6));
    EXPECT_TRUE(qk8BitmapTest(done, 7));
    EXPECT_EQ(readDrive(6).dyn.powerState, QK8_PD_POWER_STATE_STOP);
    EXPECT_TRUE(allows(6, "startPDSpinUp"));
}

// ---- Drive firmware download ----

struct Mirror {
    // Room for the header and four references of 4 bytes, so a Mirror can address at most four
    // drives.
    U8 refs[8 + 4 * 4] = {};
    U8 request[12 + 128] = {};
    QK8_PD_IO_STATUS_ARRAY* status = nullptr;
    // Drive references are read while the object is built. A Mirror made before something changes
    // its drives would therefore send stale ones.
    Mirror(std::initializer_list<U16> drives, U8 mode)
    {
        QK8_ARRAY_HEADER h{};
        h.availableNumberOfElements = h.numberOfArrayElements = static_cast<U16>(drives.size());
        h.sizeOfEachElementInBytes = 4;
        memcpy(refs, &h, sizeof h);
        U16 i = 0;
        for (U16 id : drives)
            reinterpret_cast<QK8_REF_ARRAY*>(refs)->refArray[i++].ref = refOf(id);
        auto* r = reinterpret_cast<QK8_GENERIC_DATA*>(request);
        r->header.availableSizeInBytes = 128;
        U8* cdb = request + 8 + 32;
        cdb[0] = 0x3B;  // WRITE BUFFER
        // In SCSI, mode 0x07 saves the microcode and activates it at once, while 0x0E saves it and
        // leaves the activation for later. The two download tests differ in exactly this.
        cdb[1] = mode;
        // Low byte of the transfer length, which has to match the 16 bytes of the image in send().
        cdb[8] = 16;
    }
    // With `prepare` set to 1 the call makes the drives ready for a download itself. With 0 they
    // must have been prepared by a separate command, or they reject the image. After a download
    // the model reports the revision without its padding, as "FW9X".
    int send(U8 prepare)
    {
        // A whole image in the drives' format: its length, then its revision.
        static U8 image[16] = {'Z', 'F', 'W', '1', 16, 0, 0, 0, 'F', 'W', '9', 'X', ' ', ' ', ' ', ' '};
        DCMD_MBOX m{};
        m.w[0] = 0xFFFFFFFF;
        m.b[4] = prepare;
        return ArkLIBFacadeDriveOps::getInstance()->sendDriveMirrorIO(0, m, reinterpret_cast<QK8_REF_ARRAY*>(refs),
                                                                      reinterpret_cast<QK8_GENERIC_DATA*>(request),
                                                                      &status, image, sizeof image);
    }
    ~Mirror() { qk8FreeRecord(status); }
};

TEST_F(DeviceSimTest, DownloadedImageChangesTheFirmwareRevisionOnceCompleted)
{
    start(sampleHost("default.json"));
    {
        Mirror unprepared({6}, 0x0E);
        // The command itself went through, so the call answers with an alert and not with an
        // error. The refusal is in the drive's own status, where sense key 5 is ILLEGAL REQUEST.
        ASSERT_EQ(unprepared.send(0), QK8_DCMD_STAT_OK_WITH_ALERT);
        EXPECT_EQ(unprepared.status->_pdIoStatusArray[0].senseKey, 0x05);  // not prepared for a download
    }
    DCMD_MBOX prep{};
    // Addresses all drives at once, so 6 and 7 are both ready for the image that follows.
    prep.w[0] = 0xFFFF;
    prep.b[4] = 30;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->sendDriveFWDownloadCommand(0, QK8_DCMD_PD_FIRMWARE_DOWNLOAD_PREPARE,
                                                                              prep, nullptr),
              0);
    Drive ready = readDrive(6);
    EXPECT_TRUE(qk8GetField(&ready.dyn, *qk8FindField(kQk8PdDynamicInfoFieldTable, "status.isReadyForFWUpdate")));
    // Built only after the preparation, so its references are read from the drives in their
    // prepared state.
    Mirror deferred({6, 7}, 0x0E);
    ASSERT_EQ(deferred.send(0), 0);
    for (U32 i = 0; i < 2; ++i)
        EXPECT_EQ(deferred.status->_pdIoStatusArray[i].SCSIStatus, 0) << i;
    // The image is on the drive but not active: with the deferred mode the old revision stays
    // until the complete command.
    EXPECT_NE(instance().ctrl.drive(6)->firmware, "FW9X");
    DCMD_MBOX done{};
    done.w[0] = 0xFFFF;
    ASSERT_EQ(ArkLIBFacadeDriveOps::getInstance()->sendDriveFWDownloadCommand(0, QK8_DCMD_PD_FIRMWARE_DOWNLOAD_COMPLETE,
                                                                              done, nullptr),
              0);
    restart();  // kept in the state file
    EXPECT_EQ(instance().ctrl.drive(6)->firmware, "FW9X");
    EXPECT_EQ(instance().ctrl.drive(7)->firmware, "FW9X");
    // The complete command went to all drives, but only those that had received an image changed.
    EXPECT_NE(instance().ctrl.drive(8)->firmware, "FW9X");
}

TEST_F(DeviceSimTest, MirroredIoRetriesTheDrivesThatAnswerUnitAttention)
{
    start(withFaults(sampleHost("default.json"),
                     R"("mirrorIo": [{"drive": 7, "sense": "UnitAttention", "times": 2},
                                     {"drive": 6, "sense": "AbortedCommandFinal", "times": 5}])"));
    Mirror m({6, 7, 8}, 0x07);
    ASSERT_EQ(m.send(1), 0);
    // Drive 7 fails the first send and the first retry, and answers the second. The pause falls
    // between those two retries, so there is one sleep of one second and none before the first.
    EXPECT_EQ(gFacadeSleeps, (std::vector<U32>{1}));  // between the two retry cycles
    const QK8_PD_IO_STATUS* s = m.status->_pdIoStatusArray;
    // Sense key 0x0B is ABORTED COMMAND. The status array keeps the order in which the drives were
    // given, so entry 0 is drive 6.
    EXPECT_EQ(s[0].senseKey, 0x0B);  // never retried
    EXPECT_EQ(s[0].ascq, 0x13);
    EXPECT_EQ(s[1].senseKey, 0);
    EXPECT_EQ(s[2].senseKey, 0);
    // The counters show how often each fault was delivered: both times for drive 7, but only once
    // of five for drive 6, which was therefore sent the command a single time.
    EXPECT_EQ(instance().mirrorFaults[0].done, 2u);
    EXPECT_EQ(instance().mirrorFaults[1].done, 1u);
    EXPECT_EQ(instance().ctrl.drive(7)->firmware, "FW9X");  // saved at once
    EXPECT_NE(instance().ctrl.drive(6)->firmware, "FW9X");
}

// A drive that keeps answering UNIT ATTENTION while the library gathers its data: the
// answer says "try again" (0x35, reason 8) and the request is sent again at once, at
// most twice; one that recovers on the re-send ends the re-sends.
// An HBA with one JBOD drive: its firmware leaves the drive's identity to the library,
// which asks the drive with INQUIRY.
std::string hbaWithOneDrive(const std::string& faults)
{
    // `faults` goes in as it stands between the braces, so it has to be empty or complete JSON
    // members. GenericDataOfEveryAuWhateverItsSize searches this text for exact pieces such as the
    // flags, the state and the start of the drive list, so a change of spelling or spacing here
    // has to be made there too.
    return R"({"format": "zylcli2-host", "version": 1, "instances": [{"instance": 0,
        "adapter": {"pciBus": "0x5e"}, "iocFacts": {"Flags": 0},
        "controller": {"serialNumber": "SV00TEST1", "sasAddress": "0x52E5A1B000000020",
          "enclosures": [{"id": 248, "slots": 8, "sesId": 8, "logicalId": "0x52E5A1B000000248", "type": "SAS"}],
          "drives": [{"id": 0, "enclosure": 248, "slot": 0, "interface": "SAS", "medium": "HDD",
                      "sizeBlocks": 1000000, "state": "JBOD", "temperature": 33}]},
        "faults": {)" +
           faults + "}}]}";
}

TEST_F(DeviceSimTest, DriveInformationIsAskedAgainWhileTheAnswerSaysTryAgain)
{
    struct Case {
        // JSON members added to the device fault below. Without a "count" the fault answers every
        // INQUIRY, with one it stops after that many.
        const char* fault;
        size_t inquiries;  // the library tries each send's INQUIRY three times
    };
    // Three sends, the first and two more, with three tries each make 9. With four faulty answers,
    // three use up the first send's tries, the fourth goes to the page INQUIRY, and the second
    // send succeeds at its first try: 3 + 1 = 4. A single send makes 3.
    for (const Case& c : {Case{R"("sense": {"key": 6, "asc": "0x29"})", 9},
                          // the fourth answer goes to the first send's page INQUIRY; the re-send is answered
                          Case{R"("count": 4, "sense": {"key": 6, "asc": "0x29"})", 4},
                          Case{R"("sense": {"key": 11, "asc": "0x47"})", 3}}) {  // retry later: once
        start(hbaWithOneDrive(std::string(R"("devices": [{"device": 0, "opcode": "0x12", )") + c.fault + "}]"));
        Drive d = readDrive(0);
        // The call still succeeds when the drive never answers properly. The caller gets the
        // records, only without the identity the drive would have supplied.
        EXPECT_EQ(d.code, 0) << c.fault;
        EXPECT_EQ(d.st.ref.qkDevRef.persistentId, 0) << c.fault;  // the records came back
        size_t inquiries = 0;
        // Counts standard INQUIRY commands only. Bit 0 of the second byte asks for a vital product
        // data page, and those requests are left out of the expected numbers.
        for (const SimDeviceCommand& cmd : instance().deviceLog)
            inquiries +=
                cmd.persistentId == 0 && !cmd.command.empty() && cmd.command[0] == 0x12 && (cmd.command[1] & 1) == 0;
        EXPECT_EQ(inquiries, c.inquiries) << c.fault;
    }
}

TEST_F(DeviceSimTest, ProgressUnitsBeyondTheFirstPassAreReadWhole)
{
    // The injected count makes the progress answer 30 elements long, and progressOf() passes on
    // the number it finds in the header.
    start(withFaults(sampleHost("default.json"), R"("arrayCounts": {"0x02060100": 30})"));
    EXPECT_EQ(progressOf(6).units, 30);
}

// The three generic data arrays of a drive's AU answer, released at the end.
struct AuGenericData {
    // Null going in and allocated by the library. As with EnclosureRecords, one object serves one
    // read.
    QK8_GENERIC_DATA_ARRAY *inquiry = nullptr, *identify = nullptr, *vpd = nullptr;
    // Laid out like a number array, a header followed by its values, so that it can be passed as
    // one through a cast.
    struct {
        QK8_ARRAY_HEADER header;
        U32 size[3];
    } numbers{};
    // Asks for elements of `elementSize` bytes throughout. The array stays a member so that the
    // test can check afterwards that the library has not written to it.
    int read(U16 id, U32 elementSize)
    {
        numbers.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 0);
        numbers.header.availableNumberOfElements = numbers.header.numberOfArrayElements = 3;
        numbers.header.sizeOfEachElementInBytes = 4;
        for (U32& s : numbers.size)
            s = elementSize;
        DCMD_MBOX m{};
        m.s[0] = id;
        return ArkLIBFacadeDriveInfo::getInstance()->getDriveAUInfo(
            0, m, nullptr, nullptr, reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(&numbers), &inquiry, &identify, &vpd,
            nullptr, nullptr, false, true);
    }
    ~AuGenericData()
    {
        for (void* p : {static_cast<void*>(inquiry), static_cast<void*>(identify), static_cast<void*>(vpd)})
            qk8FreeRecord(p);
    }
};

// Three LUNs of 64-byte elements fit the first 1024 bytes; of 512-byte elements they
// do not, and the second, full read must give every array its header and every AU
// its element just the same.
TEST_F(DeviceSimTest, GenericDataOfEveryAuWhateverItsSize)
{
    // Three elements take 192 bytes at size 64 and 1536 at size 512, which puts the two sizes on
    // either side of the 1024-byte limit. Both are tried with each kind of controller.
    for (bool raid : {false, true})
        for (U32 size : {64u, 512u}) {
            SCOPED_TRACE(std::string(raid ? "RAID" : "HBA") + ", elements of " + std::to_string(size));
            std::string host = hbaWithOneDrive("");
            // The number is the length of the text being replaced and has to follow any change to
            // it. If the text is not found, replace() throws and the test fails instead of running
            // on an unchanged host.
            host.replace(host.find("\"temperature\": 33"), 17, R"("temperature": 33, "luns": 3, "vendor": "KELDRAN")");
            if (raid) {
                host.replace(host.find(R"("Flags": 0)"), 10, R"("Flags": 2)");
                host.replace(host.find(R"("state": "JBOD")"), 15, R"("state": "UGood")");
                // Length 0 replaces nothing, so the limit is inserted in front of the drive list.
                host.replace(host.find(R"("drives": [)"), 0, R"("lunLimit": 3, )");
            }
            start(host);
            // Declared inside the loop, so each pass starts with null pointers and releases its
            // arrays before the next.
            AuGenericData g;
            ASSERT_EQ(g.read(0, size), 0);
            for (U32 asked : g.numbers.size)
                EXPECT_EQ(asked, size) << "the caller's number array is its own";
            for (const QK8_GENERIC_DATA_ARRAY* a : {g.inquiry, g.identify, g.vpd}) {
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(ak8HeaderType(a->arrayHeader.info), AK8_API_HEADER_TYPE_ARRAY);
                EXPECT_EQ(ak8HeaderStatus(a->arrayHeader.info), AK8_API_BUFFER_STATUS_SUCCESS);
                EXPECT_EQ(a->arrayHeader.availableNumberOfElements, 3);
                EXPECT_EQ(a->arrayHeader.numberOfArrayElements, 3);
                EXPECT_EQ(a->arrayHeader.sizeOfEachElementInBytes, size);
                // Elements follow the header without gaps, each as long as the caller asked for,
                // so element k starts at size * k.
                const U8* base = reinterpret_cast<const U8*>(a) + sizeof(QK8_ARRAY_HEADER);
                for (U32 k = 0; k < 3; ++k) {
                    QK8_API_HEADER h;
                    memcpy(&h, base + size * k, sizeof h);
                    EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS) << "AU " << k;
                }
            }
            // Skips two elements and the third one's own 8-byte header to reach its INQUIRY data,
            // where the vendor name starts at byte 8. At size 512 the element lies past the first
            // 1024 bytes, so its contents can only come from the full read.
            const U8* third = reinterpret_cast<const U8*>(g.inquiry) + sizeof(QK8_ARRAY_HEADER) + size * 2 + 8;
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(third) + 8, 7), "KELDRAN");
        }
}

// ---- Phys and lanes ----

TEST_F(DeviceSimTest, PhyLimitsStayWithinTheSupportedSpeeds)
{
    start(sampleHost("default.json"));
    QK8_SAS_PHY_CONNECTION_ARRAY* phys = nullptr;
    ASSERT_EQ(ArkLIBFacadePhy::getInstance()->getSASPhyConnectionsInfo(0, &phys), 0);
    ASSERT_EQ(phys->arrayHeader.numberOfArrayElements, 8);
    EXPECT_EQ(phys->_sasPhyConnectionArray[0].currentSpeed, QK8_SAS_SATA_SPEED_12G);
    EXPECT_EQ(phys->_sasPhyConnectionArray[0].attachedDevice.sasAddr, 0x52E5A1B000000052ull);
    EXPECT_EQ(phys->_sasPhyConnectionArray[5].currentSpeed, 0);  // nothing attached
    qk8FreeRecord(phys);

    U8 control[8 + 2 * 8] = {};
    QK8_ARRAY_HEADER h{};
    h.availableNumberOfElements = h.numberOfArrayElements = 2;
    h.sizeOfEachElementInBytes = 8;
    memcpy(control, &h, sizeof h);
    auto* c = reinterpret_cast<QK8_SAS_LINK_SPEED_CONTROL_ARRAY*>(control);
    // The fields are phy, minimum and maximum speed. This entry stays valid throughout, so each
    // refusal below is caused by the second one.
    c->_sasLinkSpeedControlArray[0] = {0, QK8_SAS_SATA_SPEED_6G, QK8_SAS_SATA_SPEED_6G, {}};
    c->_sasLinkSpeedControlArray[1] = {9, QK8_SAS_SATA_SPEED_6G, QK8_SAS_SATA_SPEED_6G, {}};  // no phy 9
    EXPECT_NE(ArkLIBFacadePhy::getInstance()->setSASPhyLinkspeedControl(0, DCMD_MBOX{}, c), 0);
    c->_sasLinkSpeedControlArray[1] = {1, QK8_SAS_SATA_SPEED_12G, QK8_SAS_SATA_SPEED_6G, {}};  // min above max
    EXPECT_NE(ArkLIBFacadePhy::getInstance()->setSASPhyLinkspeedControl(0, DCMD_MBOX{}, c), 0);
    c->_sasLinkSpeedControlArray[1] = {1, QK8_SAS_SATA_SPEED_6G, QK8_SAS_SATA_SPEED_6G, {}};
    // The array is captured by value, and `mutable` is needed because the captured copy would
    // otherwise be const and could not be cast to the plain array pointer the call takes.
    EXPECT_EQ(inOtherProcess([control]() mutable {
                  return ArkLIBFacadePhy::getInstance()->setSASPhyLinkspeedControl(
                             0, DCMD_MBOX{}, reinterpret_cast<QK8_SAS_LINK_SPEED_CONTROL_ARRAY*>(control)) == 0
                             ? 0
                             : 1;
              }),
              0);
    restart();
    ASSERT_EQ(ArkLIBFacadePhy::getInstance()->getSASPhyConnectionsInfo(0, &phys), 0);
    for (U32 i : {0u, 1u}) {
        // The new limit also takes effect on the running link: phy 0 was connected at 12G before
        // and now runs at 6G.
        EXPECT_EQ(phys->_sasPhyConnectionArray[i].maxLinkSpeed, QK8_SAS_SATA_SPEED_6G) << i;
        EXPECT_EQ(phys->_sasPhyConnectionArray[i].currentSpeed, QK8_SAS_SATA_SPEED_6G) << i;
    }
    // This phy was not in the request and keeps its limit.
    EXPECT_EQ(phys->_sasPhyConnectionArray[2].maxLinkSpeed, QK8_SAS_SATA_SPEED_24G);
    qk8FreeRecord(phys);

    // The type itself has room for one element, so no raw buffer is needed for a single link.
    QK8_PCIE_LINK_SPEED_CONTROL_ARRAY lanes{};
    lanes.arrayHeader.availableNumberOfElements = lanes.arrayHeader.numberOfArrayElements = 1;
    lanes.arrayHeader.sizeOfEachElementInBytes = 8;
    lanes._pcieLinkSpeedControlArray[0] = {1, QK8_PCIE_SPEED_32GT, {}};  // beyond what the lanes support
    EXPECT_NE(ArkLIBFacadePhy::getInstance()->setPCIeLanespeedControl(0, DCMD_MBOX{}, &lanes), 0);
    lanes._pcieLinkSpeedControlArray[0] = {1, QK8_PCIE_SPEED_8GT, {}};
    ASSERT_EQ(ArkLIBFacadePhy::getInstance()->setPCIeLanespeedControl(0, DCMD_MBOX{}, &lanes), 0);
    QK8_PCIE_LANE_CONNECTION_ARRAY* got = nullptr;
    ASSERT_EQ(ArkLIBFacadePhy::getInstance()->getPCIeLaneConnectionsInfo(0, &got), 0);
    ASSERT_EQ(got->arrayHeader.numberOfArrayElements, 8);
    // Speed is set for a link but reported for each lane: entries 0, 4 and 6 belong to links 0, 1
    // and 2. Only link 1 changed, and 16GT on the others is why 32GT was refused.
    EXPECT_EQ(got->_pcieLaneConnectionArray[0].maxLinkSpeed, QK8_PCIE_SPEED_16GT);  // link 0
    EXPECT_EQ(got->_pcieLaneConnectionArray[4].maxLinkSpeed, QK8_PCIE_SPEED_8GT);   // link 1
    EXPECT_EQ(got->_pcieLaneConnectionArray[4].currentSpeed, QK8_PCIE_SPEED_8GT);
    EXPECT_EQ(got->_pcieLaneConnectionArray[6].maxLinkSpeed, QK8_PCIE_SPEED_16GT);  // link 2
    qk8FreeRecord(got);
}

// A change made by one process is what the next one reads: drive states, operations
// and slots alike.
TEST_F(DeviceSimTest, DriveChangesOfAnotherProcessAreReadBack)
{
    start(sampleHost("default.json"));
    EXPECT_EQ(
        inOtherProcess([]() {
            // Each step returns its own number, so a failed comparison tells which one went wrong
            // in the child.
            if (setState(6, QK8_PD_STATE_HOST, QK8_PD_AU_STATUS_GOOD) != 0)
                return 1;
            if (driveOp(QK8_DCMD_PD_CLEAR_START, 11) != 0)
                return 2;
            DCMD_MBOX m{};
            // Locate takes the drive id here, which is why the command does not go through
            // driveOp().
            m.s[0] = 9;
            m.s[1] = 0;
            if (ArkLIBFacadeDriveOps::getInstance()->issueDriveOperation(0, QK8_DCMD_PD_LOCATE_START, m, nullptr) != 0)
                return 3;
            return slotPower(252, 7, QK8_ENCL_SLOT_DFC_PD_POWER_OFF) == 0 ? 0 : 4;
        }),
        0);
    restart();
    EXPECT_EQ(pdState(6), QK8_PD_STATE_HOST);
    EXPECT_EQ(progressOf(11).op, QK8_PD_AU_OPERATION_CLEAR);
    // The largest 64-bit value, a time the clock does not reach: the locate goes on until it is
    // stopped.
    EXPECT_EQ(instance().ctrl.drive(9)->activity.locateUntilMs, ~0ull);
    EXPECT_EQ(slotOf(252, 7).dfc, 2u);  // off
    EXPECT_NE(readDrive(7).code, 0);
}

}  // namespace
