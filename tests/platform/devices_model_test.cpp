// The energy pack, phys, lanes, slot power and drive activity of the controller
// model: read strictly from a description, kept whole through the state file, ended
// by time the same way each run, and encoded at the offsets of their records.
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/OwnWorkSteps.h"
#include "platform/SimFixture.h"
#include "platform/sim/StateFile.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "platform/sim/model/JsonIo.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Schedule.h"

namespace {

// Milliseconds, and the same moment that `kDevices` spells out as 1760000000000 for the
// reconfiguration and the learn cycle. The two must change together. It is a whole second, so
// `kNow / 1000` loses nothing where a schedule counts in seconds.
constexpr U64 kNow = 1'760'000'000'000ull;

// The inside of a controller object without its braces, so tests can append keys to it. Other
// tests replace pieces of this text literally, blanks and line breaks included, so a change of
// layout here can leave a replacement without its match. Drive 5 sits in the switched-off slot 5,
// which is allowed because it is unconfigured, and it is the device that phy 0 is attached to.
const char kDevices[] = R"(
    "directAttach": true,
    "enclosures": [{"id": 2, "slots": 6, "slotsOff": [5]}],
    "drives": [
      {"id": 0, "enclosure": 2, "slot": 0, "sizeBlocks": 1000000, "state": "Onln", "firmware": "0001"},
      {"id": 1, "enclosure": 2, "slot": 1, "sizeBlocks": 1000000, "state": "Offln",
       "activity": {"missing": true}},
      {"id": 2, "enclosure": 2, "slot": 2, "sizeBlocks": 2000000, "state": "UGood",
       "activity": {"readyForRemoval": true, "pendingFirmware": "0002", "downloadPrepared": true}},
      {"id": 3, "enclosure": 2, "slot": 3, "interface": "NVMe", "medium": "SSD", "sizeBlocks": 4000000,
       "state": "UGood", "activity": {"operation": {"kind": "NvmeReconfigure", "startedMs": 1760000000000,
       "runningMs": 1760000000000, "totalMs": 20000, "format": 4, "metadata": 1}}},
      {"id": 4, "enclosure": 2, "slot": 4, "sizeBlocks": 1000000, "state": "UBad",
       "activity": {"operation": {"kind": "Restoration", "doneMs": 5000, "totalMs": 30000}}},
      {"id": 5, "enclosure": 2, "slot": 5, "sizeBlocks": 1000000, "state": "UGood",
       "sasAddress": "0x52E5A00000000AAA"}],
    "arrays": [{"drives": [0, 1]}],
    "energyPack": {"type": "Battery", "voltage": 4000, "manualLearn": true, "scheduleLearn": true,
                   "status": ["chargeActive"], "charge": 80, "learnUnits": ["Day", "Week"], "learnUnit": "Day",
                   "learnEvery": 7, "locked": ["bbuMode"], "learnSeconds": 60, "learnStartedMs": 1760000000000,
                   "manufacturer": "QTL"},
    "sasPhys": [{"number": 0, "supported": ["6G", "12G"], "speed": "12G", "port": 3, "receptacle": 1,
                 "attached": {"sasAddress": "0x52E5A00000000AAA", "deviceType": 1, "sata": true,
                              "initiators": 1, "targets": 6}},
                {"number": 1, "supported": ["6G", "12G", "24G"], "minSpeed": "12G", "maxSpeed": "12G"}],
    "pcieLanes": [{"number": 4, "supported": ["8GT", "16GT"], "speed": "8GT", "link": 2, "clockMapId": 3,
                   "attached": {"wwid": "0x1234", "deviceType": "NVMe"}}])";

// `extra` goes directly after the last key, so it has to begin with a comma when it is not empty.
std::string host(const std::string& extra = "")
{
    return simHostOf(0, "\"controller\": {" + std::string(kDevices) + extra + "}");
}

// Every value the controller's own behaviours read, by name: what the state has to keep
// for a later run to go on where this one stopped. `describedMs` is none of them: a state
// holds the described operations started.
std::map<std::string, std::string> behaviourValues(const SimController& c)
{
    // Numbers, flags and lists are all held as text under a name, so two controllers can be
    // compared value by value and a difference names its field. A field that a behaviour starts to
    // read has to be added here, or the test of the state file will not look for it.
    std::map<std::string, std::string> v;
    auto put = [&v](const std::string& name, U64 value) { v[name] = std::to_string(value); };
    // Each id is followed by a comma, so an empty list gives an empty text and differs from a list
    // that holds drive 0, which gives "0,". The order of the ids counts.
    auto list = [&v](const std::string& name, const std::vector<U16>& ids) {
        std::string s;
        for (U16 id : ids)
            s += std::to_string(id) + ",";
        v[name] = s;
    };
    // A unit names its kind; the drive's own progress is of the operation's.
    auto progress = [&put](const std::string& at, const SimFixedProgress& p) {
        // A kind of 0 gets no name at all, so the set of names depends on the values. The
        // comparison of sizes at the end of the state file test relies on this to notice a kind
        // that appears only after reading.
        if (p.kind)
            put(at + ".kind", p.kind);
        put(at + ".status", p.status);
        put(at + ".suspended", p.suspended);
        put(at + ".progress", p.progress);
        put(at + ".elapsedSecs", p.elapsedSecs);
    };
    for (const SimDrive& d : c.drives) {
        // The names begin with "drive" and the id, as in "drive3.op.kind". The state file test
        // picks out one drive by this prefix, and the names of the power management entries begin
        // with "dpm." so that they are not caught by it.
        const std::string at = "drive" + std::to_string(d.id) + ".op.";
        const SimDriveOp& op = d.activity.op;
        put(at + "kind", op.kind);
        put(at + "startedMs", op.startedMs);
        put(at + "runningMs", op.runningMs);
        put(at + "doneMs", op.doneMs);
        put(at + "totalMs", op.totalMs);
        put(at + "partner", op.partner);
        put(at + "eraseType", op.eraseType);
        put(at + "uninterrupted", op.uninterrupted);
        put(at + "format", op.format);
        put(at + "metadata", op.metadata);
        put(at + "fixed", op.fixed);
        put(at + "still", op.still);
        put(at + "status", op.status);
        progress(at + "at", op.at);
        // The count has a name of its own, so a list that comes back shorter or longer is seen as
        // such and not just by the names it lacks.
        put(at + "units", op.units.size());
        for (size_t i = 0; i < op.units.size(); ++i)
            progress(at + "units" + std::to_string(i), op.units[i]);
    }
    // One function serves patrol read and consistency check, which share the type. The prefix
    // keeps them apart, so values that are swapped between the two do not pass as kept.
    auto schedule = [&](const std::string& at, const SimSchedule& s) {
        put(at + ".enabled", s.enabled);
        put(at + ".options", s.options);
        put(at + ".maxCount", s.maxCount);
        put(at + ".nextExec", s.nextExec);
        put(at + ".unit", s.unit);
        put(at + ".interval", s.interval);
        put(at + ".clearUnit", s.clearUnit);
        put(at + ".clearInterval", s.clearInterval);
        put(at + ".state", s.state);
        put(at + ".iterations", s.iterations);
        put(at + ".done", s.done);
        put(at + ".startedAt", s.startedAt);
        list(at + ".cycle", s.cycle);
        put(at + ".cycleKept", s.cycleKept);
        list(at + ".sinceClear", s.sinceClear);
        list(at + ".beforeClear", s.beforeClear);
        put(at + ".clearedAt", s.clearedAt);
        list(at + ".waiting", s.waiting);
        list(at + ".excluded", s.excluded);
    };
    schedule("patrolRead", c.features.patrolRead);
    schedule("consistencyCheck", c.features.consistencyCheck);
    const SimEnergyPack& p = c.energyPack;
    put("pack.scheduleLearn", p.scheduleLearn);
    std::string status;
    for (const std::string& bit : p.status)
        status += bit + ",";
    v["pack.status"] = status;
    put("pack.autoLearnMode", p.autoLearnMode);
    put("pack.learnUnit", p.learnUnit);
    put("pack.learnEvery", p.learnEvery);
    put("pack.nextLearnMs", p.nextLearnMs);
    put("pack.lastLearnMs", p.lastLearnMs);
    put("pack.learnSeconds", p.learnSeconds);
    put("pack.learnStartedMs", p.learnStartedMs);
    const SimDpm& dpm = c.features.dpm;
    put("dpm.state", dpm.state);
    put("dpm.endsMs", dpm.endsMs);
    put("dpm.drives", dpm.drives.size());
    for (size_t i = 0; i < dpm.drives.size(); ++i) {
        const std::string at = "dpm.drive" + std::to_string(i);
        put(at + ".drive", dpm.drives[i].drive);
        put(at + ".phase", dpm.drives[i].phase);
        put(at + ".longCommands", dpm.drives[i].longCommands);
        put(at + ".reads", dpm.drives[i].reads);
        put(at + ".writes", dpm.drives[i].writes);
        put(at + ".countsKept", dpm.drives[i].countsKept);
    }
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (size_t i = 0; i < vd.operations.size(); ++i) {
            // An operation is named by its place in the virtual drive's list, so a change of order
            // shows as changed values.
            const SimOperation& op = vd.operations[i];
            const std::string at = "vd" + std::to_string(vd.targetId) + ".op" + std::to_string(i) + ".";
            put(at + "kind", op.kind);
            put(at + "progress", op.progress);
            put(at + "elapsedSecs", op.elapsedSecs);
            put(at + "suspended", op.suspended);
            put(at + "status", op.status);
            put(at + "startedAt", op.startedAt);
            put(at + "totalSecs", op.totalSecs);
            put(at + "still", op.still);
            list(at + "added", op.added);
            put(at + "grownBlocks", op.grownBlocks);
            put(at + "deleteVd", op.deleteVd);
        }
    put("settledMs", c.settledMs);
    put("workMarkMs", c.workMarkMs);
    put("clockMs", c.clockMs);
    put("clockAtMs", c.clockAtMs);
    return v;
}

// The same controller with every value above as a fresh model holds it.
SimController freshBehaviours(SimController c)
{
    // The drives stay and only their operations are reset, so that the names built from their ids
    // are still there to be compared. The virtual drives' operations are likewise reset in place
    // and not removed.
    for (SimDrive& d : c.drives)
        d.activity.op = {};
    c.features.patrolRead = {};
    c.features.consistencyCheck = {};
    c.energyPack = {};
    // This empties the list of drives as well, so names such as "dpm.drive0.reads" do not occur in
    // the fresh map. The caller takes a missing name as different from the default.
    c.features.dpm = {};
    for (SimVirtualDrive& vd : c.virtualDrives)
        for (SimOperation& op : vd.operations)
            op = {};
    c.settledMs = c.workMarkMs = c.clockMs = c.clockAtMs = 0;
    return c;
}

// The tests work on copies of the loaded controller and move them through time themselves with
// `simAdvance`, so several outcomes can be tried from one starting point without changing the
// host.
class DevicesModelTest : public SimFixture {
 protected:
    // Its history from the beginning, so that what the tests start at their time runs on.
    SimController model()
    {
        // The host's lock is held while the controller is copied out. What is returned belongs to
        // the caller, and changes to it do not reach the host.
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        SimController c = SimHost::instance().find(0)->ctrl;
        c.settledMs = 0;
        return c;
    }

    // The described host with three online members, 0, 2 and 5, listed out of order, that
    // patrol read reads two at a time.
    SimController patrolOfThree()
    {
        load(host());
        SimController c = model();
        // Drive 5 sits in slot 5, which the description switches off. A configured drive may not
        // be in such a slot, so the slot is switched on before the drive becomes a member.
        c.enclosures[0].slotsOff.clear();
        // The order 5, 0, 2 differs from the order of the ids, so a cycle that followed the
        // array's rows instead of the ids would show.
        c.arrays[0].drives = {5, 0, 2};
        c.drive(2)->state = SimPdState::Onln;
        c.drive(5)->state = SimPdState::Onln;
        // Two at a time over three drives makes two rounds: drives 0 and 2 in the first minute and
        // drive 5 in the second.
        c.features.patrolRead.maxCount = 2;
        return c;
    }
};

// A first pass through the file checks the values in the model, and a second checks that the text
// has settled.
TEST_F(DevicesModelTest, DevicesAndActivityKeepThroughTheStateFile)
{
    load(host());
    SimController described = model();
    SimStateFile file(dir_ + "/devices.state");
    std::string why;
    ASSERT_TRUE(file.write({{0, described}}, why)) << why;
    std::map<U32, SimController> back;
    ASSERT_TRUE(file.read(back, why)) << why;
    const SimController& c = back.at(0);
    EXPECT_EQ(c.enclosures[0].slotsOff, std::vector<U16>{5});
    // A member described as marked missing has left its array: its row is lost at the
    // drive's place and the drive is unconfigured bad.
    EXPECT_FALSE(c.drives[1].activity.missing);
    EXPECT_EQ(c.drives[1].state, SimPdState::UBad);
    EXPECT_EQ(c.arrays[0].drives, std::vector<U16>{0});
    ASSERT_EQ(c.arrays[0].lost.size(), 1u);
    // The array was described with drives 0 and 1, so drive 1 held row 1. The enclosure and slot
    // checked next tell where the lost member sat.
    EXPECT_EQ(c.arrays[0].lost[0].row, 1);
    EXPECT_EQ(c.arrays[0].lost[0].enclosure, 2);
    EXPECT_EQ(c.arrays[0].lost[0].slot, 1);
    EXPECT_TRUE(c.drives[2].activity.readyForRemoval);
    EXPECT_EQ(c.drives[2].activity.pendingFirmware, "0002");
    const SimDriveOp& op = c.drives[3].activity.op;
    EXPECT_EQ(op.kind, QK8_PD_AU_OPERATION_NVME_RECONFIGURE);
    EXPECT_EQ(op.totalMs, 20000u);
    EXPECT_EQ(op.format, 4);
    EXPECT_EQ(c.drives[4].activity.op.doneMs, 5000u);
    // The description gives 5000 ms done and no time of running. An operation without `runningMs`
    // stands still at `doneMs`, however far the clock moves.
    EXPECT_EQ(c.drives[4].activity.op.runningMs, 0u);  // suspended
    EXPECT_EQ(c.energyPack.type, QK8_ENERGY_PACK_TYPE_BATTERY);
    // The units a pack accepts are a set of bits, while the unit in use is one of them.
    EXPECT_EQ(c.energyPack.learnUnits, QK8_EXEC_FREQ_UNIT_DAY | QK8_EXEC_FREQ_UNIT_WEEK);
    EXPECT_EQ(c.energyPack.status, std::vector<std::string>{"chargeActive"});
    EXPECT_EQ(c.energyPack.locked, std::vector<std::string>{"bbuMode"});
    EXPECT_EQ(c.energyPack.learnStartedMs, kNow);
    ASSERT_EQ(c.sasPhys.size(), 2u);
    // Speed codes here are 1 for 6G and 2 for 12G. Phy 0 gives no limits and gets the lowest and
    // highest of its supported speeds; phy 1 supports 24G too but keeps the 12G it was given for
    // both.
    EXPECT_EQ(c.sasPhys[0].minSpeed, 1);  // no limits given: all it supports
    EXPECT_EQ(c.sasPhys[0].maxSpeed, 2);
    // Phy 0 was given a port and phy 1 was not, and the flag keeps that difference apart from the
    // port's number.
    EXPECT_TRUE(c.sasPhys[0].portValid);
    EXPECT_FALSE(c.sasPhys[1].portValid);
    EXPECT_EQ(c.sasPhys[1].minSpeed, 2);
    EXPECT_EQ(c.pcieLanes.at(0).maxSpeed, 8);  // 16GT
    EXPECT_EQ(c.pcieLanes.at(0).wwid, 0x1234u);
    // The file is now written from what was read, read again and written again, and the bytes must
    // be the same. A value that changed a little on each pass would show here even if the checks
    // above accept it.
    ASSERT_TRUE(file.write(back, why));
    std::string once = slurp(dir_ + "/devices.state");
    ASSERT_TRUE(file.read(back, why));
    ASSERT_TRUE(file.write(back, why));
    EXPECT_EQ(slurp(dir_ + "/devices.state"), once);
}

// A value a behaviour reads that the state file does not keep is lost between runs:
// each one, set apart from its default, reads back as it was written.
TEST_F(DevicesModelTest, WhatTheBehavioursReadKeepsThroughTheStateFile)
{
    // The virtual drive gives the test a place for a planted operation, and an object for the
    // planted consistency check to cover.
    load(host(R"(, "virtualDrives": [{"targetId": 40, "array": 0, "raid": 1}])"));
    SimController c = model();
    // Drive 3 already has a described operation, so its kind stays set while the other fields are
    // overwritten. The values differ from one another where the type allows it, so that two fields
    // exchanged in the file do not pass unseen.
    SimDriveOp& op = c.drive(3)->activity.op;
    op.startedMs = kNow - 4000;
    op.runningMs = kNow - 3000;
    op.doneMs = 1500;
    op.totalMs = 25000;
    op.partner = 4;
    op.eraseType = 2;
    op.uninterrupted = true;
    op.format = 5;
    op.metadata = 2;
    op.still = true;
    op.status = 2;
    op.fixed = true;
    // The drive's own progress is planted with kind 0, which gets no name in the map, while the
    // unit below carries a kind and does.
    op.at = {0, 3, true, 1234, 56};
    op.units = {{QK8_PD_AU_OPERATION_RESTORATION, 2, true, 4321, 65}};

    // A schedule's cycle under way over `objects`, the first one done, from `seconds` on.
    auto plant = [](SimSchedule& s, U64 seconds, std::vector<U16> objects, U16 excluded) {
        // The check further down refuses a planted value that equals its default, so every flag
        // here is set against it; `enabled` has to be false because a fresh schedule holds true.
        s.enabled = false;
        s.options = 3;
        s.maxCount = 2;
        s.nextExec = seconds + 100'000;
        s.unit = 4;
        s.interval = 3;
        s.clearUnit = 2;
        s.clearInterval = 5;
        s.state = 2;
        s.iterations = 17;
        s.done = 1;
        s.startedAt = seconds - 1000;
        s.cycle = objects;
        s.cycleKept = true;
        s.sinceClear = {objects[0]};
        // The braces hold two iterators, which cannot be ids, so this makes a list from the range
        // in reverse. For patrol read the objects 0, 2 become 2, 0, which shows whether the file
        // keeps the order.
        s.beforeClear = {objects.rbegin(), objects.rend()};
        s.clearedAt = seconds - 10'000;
        s.waiting = {objects.back()};
        s.excluded = {excluded};
    };
    // The two schedules start 1000 seconds apart and cover different objects, so one read back in
    // place of the other is noticed.
    plant(c.features.patrolRead, 1'760'000'000, {0, 2}, 5);
    plant(c.features.consistencyCheck, 1'760'001'000, {40}, 41);

    SimEnergyPack& pack = c.energyPack;
    pack.scheduleLearn = true;
    pack.status = {"chargeActive", "learnCycleActive"};
    pack.autoLearnMode = 1;
    pack.learnUnit = QK8_EXEC_FREQ_UNIT_WEEK;
    pack.learnEvery = 3;
    pack.nextLearnMs = kNow + 86'400'000;
    pack.lastLearnMs = kNow - 86'400'000;
    pack.learnSeconds = 90;
    pack.learnStartedMs = kNow - 1000;

    SimDpm& dpm = c.features.dpm;
    dpm.supported = true;
    dpm.state = 1;
    dpm.endsMs = kNow + 60'000;
    // Two entries with different numbers show that the list is kept in order and that no entry
    // takes the values of its neighbour.
    dpm.drives = {{0, kSimDpmCompleted, 3, 1000, 2000, false}, {2, kSimDpmFailed, 1, 7, 9, false}};

    SimOperation vdOp;
    vdOp.kind = 1;
    vdOp.progress = 3000;
    vdOp.elapsedSecs = 70;
    vdOp.suspended = true;
    vdOp.status = 1;
    vdOp.startedAt = 1'759'999'500;
    vdOp.totalSecs = 900;
    vdOp.still = true;
    vdOp.added = {2};
    vdOp.grownBlocks = 1'500'000;
    vdOp.deleteVd = true;
    ASSERT_EQ(c.virtualDrives.size(), 1u);
    c.virtualDrives[0].operations = {vdOp};

    // Four different moments, so that none of these clocks can stand in for another after reading.
    c.settledMs = kNow - 500;
    c.workMarkMs = kNow - 200;
    c.clockMs = kNow - 7000;
    c.clockAtMs = kNow - 6000;

    // The planting is checked before the file is. A value left at its default would read back
    // correctly even if the file dropped it, so the test would prove nothing about that field.
    const std::map<std::string, std::string> planted = behaviourValues(c);
    const std::map<std::string, std::string> fresh = behaviourValues(freshBehaviours(c));
    for (const auto& [name, value] : planted) {
        if (name.starts_with("drive") && !name.starts_with("drive3.op."))
            continue;  // the other drives' operations stand as described
        // A name that the fresh model lacks, such as one of a unit or of a power management drive,
        // counts as planted.
        auto f = fresh.find(name);
        EXPECT_TRUE(f == fresh.end() || f->second != value) << name << " is planted at its default " << value;
    }

    SimStateFile file(dir_ + "/behaviours.state");
    std::string why;
    ASSERT_TRUE(file.write({{0, c}}, why)) << why;
    std::map<U32, SimController> back;
    ASSERT_TRUE(file.read(back, why)) << why;
    const std::map<std::string, std::string> kept = behaviourValues(back.at(0));
    // This walks the planted names, so it finds values that are lost or changed. Names that turn
    // up only after reading are left to the comparison of sizes below.
    for (const auto& [name, value] : planted) {
        auto k = kept.find(name);
        EXPECT_TRUE(k != kept.end() && k->second == value)
            << name << ": planted " << value << ", read back " << (k == kept.end() ? "nothing" : k->second);
    }
    EXPECT_EQ(kept.size(), planted.size());
    // The whole written form is compared too, which takes in fields that the map of behaviour
    // values does not name.
    EXPECT_EQ(simControllerToJson(back.at(0)), simControllerToJson(c));
}

// Each case changes one thing in a description that otherwise loads, and looks for a telling part
// of the message, so the wording around that part may change.
TEST_F(DevicesModelTest, DescriptionsThatDoNotAgreeAreRefused)
{
    struct Case {
        const char* name;
        std::string text;
        const char* reason;
    };
    // Replaces the first match only, so a search text has to be long enough to hit the right
    // object: the opening brace before `sasAddress` picks the phy's attached device and not drive
    // 5. Without a match the description becomes "not found", whose refusal does not contain the
    // expected reason, so a stale search text fails its case.
    auto replaced = [](const char* from, const char* to) {
        std::string s = kDevices;
        size_t p = s.find(from);
        return p == std::string::npos ? std::string("not found") : s.replace(p, strlen(from), to);
    };
    auto with = [](const std::string& devices) { return simHostOf(0, "\"controller\": {" + devices + "}"); };
    const Case cases[] = {
        {"SlotBeyondTheEnclosure", with(replaced("\"slotsOff\": [5]", "\"slotsOff\": [6]")), "beyond its slots"},
        {"ConfiguredDriveSwitchedOff", with(replaced("\"slotsOff\": [5]", "\"slotsOff\": [0]")),
         "holds a configured drive"},
        {"MissingButNoMember", with(replaced("\"readyForRemoval\": true", "\"missing\": true")), "marked missing"},
        {"PhyTwice", with(replaced("{\"number\": 1,", "{\"number\": 0,")), "given twice"},
        {"PhyAttachedToNoDevice",
         with(replaced("{\"sasAddress\": \"0x52E5A00000000AAA", "{\"sasAddress\": \"0x52E5A00000000BBB")),
         "phy 0: attached address names no expander or drive"},
        {"SpeedNotSupported", with(replaced("\"speed\": \"12G\", \"port\"", "\"speed\": \"24G\", \"port\"")),
         "does not support"},
        // A drive's link runs at a rate its interface has, which the phy facing it negotiates.
        {"SataDriveAt12G",
         with(replaced("\"sasAddress\": \"0x52E5A00000000AAA\"}",
                       "\"sasAddress\": \"0x52E5A00000000AAA\", \"interface\": \"SATA\", \"linkSpeed\": \"12G\"}")),
         "drives[5].linkSpeed: faster than a SATA link (6G)"},
        {"SasDriveAtAPcieRate",
         with(replaced("\"sasAddress\": \"0x52E5A00000000AAA\"}",
                       "\"sasAddress\": \"0x52E5A00000000AAA\", \"linkSpeed\": \"8GT\"}")),
         "not a SAS link rate"},
        {"PhyFasterThanTheDriveItFaces",
         with(replaced("\"sasAddress\": \"0x52E5A00000000AAA\"}",
                       "\"sasAddress\": \"0x52E5A00000000AAA\", \"linkSpeed\": \"6G\"}")),
         "phy 0: its speed is not the link speed of drive 5"},
        {"LimitsTheWrongWayRound",
         with(replaced("\"minSpeed\": \"12G\", \"maxSpeed\": \"12G\"", "\"minSpeed\": \"24G\", \"maxSpeed\": \"12G\"")),
         "above the highest"},
        {"UnitTheBatteryDoesNotTake", with(replaced("\"learnUnit\": \"Day\"", "\"learnUnit\": \"Hour\"")),
         "not a unit"},
        {"SupercapWithACharge", with(replaced("\"type\": \"Battery\"", "\"type\": \"Supercap\"")), "only a battery"},
        {"UnknownStatusBit", with(replaced("[\"chargeActive\"]", "[\"overheated\"]")), "not a status bit"},
        {"OperationWithoutTime", with(replaced("\"doneMs\": 5000, \"totalMs\": 30000", "\"doneMs\": 5000")),
         "runs for some time"},
        // A copy runs from an online member onto a drive held for it, and a held drive has one.
        {"CopyOntoAFreeDrive",
         with(replaced("\"firmware\": \"0001\"}",
                       "\"firmware\": \"0001\", \"activity\": {\"operation\": {\"kind\": \"Copyback\", "
                       "\"totalMs\": 1000, \"partner\": 2}}}")),
         "drive 0: its copyback's partner is no drive in Cpybck"},
        {"CopyFromAnOfflineMember",
         with(replaced("{\"missing\": true}",
                       "{\"missing\": true, \"operation\": {\"kind\": \"Copyback\", "
                       "\"totalMs\": 1000, \"partner\": 2}}")),
         "drive 1: a copyback runs from an online array member"},
        {"HeldForNoCopy",
         with(replaced("\"state\": \"UGood\",\n       \"sasAddress\"", "\"state\": \"Cpybck\", \"sasAddress\"")),
         "drive 5: in Cpybck but no copyback runs onto it"},
        {"UnknownSense", simHostOf(0, R"("faults": {"mirrorIo": [{"drive": 1, "sense": "Busy"}]})"),
         "not UnitAttention"},
        // A key given twice is refused where it is given again, before its value is taken.
        {"SlotTwice", with(replaced("\"slot\": 0,", "\"slot\": 0, \"slot\": 17,")), "key \"slot\" given twice"},
        {"InstancesTwice",
         R"({"format": "zylcli2-host", "version": 1, "instances": [], "instances": [)" + simInstance(0) + "]}",
         "line 1, column 60: key \"instances\" given twice"},
    };
    for (const Case& c : cases) {
        // The host is one shared object, so it is emptied before each description and no case
        // depends on the one before it.
        SimHost::instance().reset();
        std::string error;
        EXPECT_FALSE(SimHost::instance().loadText(c.text, "", &error)) << c.name;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
    }
}

// The SAS domain a description gives: expanders on the controller take its phys four by
// four in enclosure order (1 on 0-3, 2 on 4-7), a phy listed as attached to an expander
// is one of its uplink, and a drive's second port leads into its enclosure or a partner
// through a connector that reaches it.
TEST_F(DevicesModelTest, DomainsThatDoNotHangTogetherAreRefused)
{
    // Phys come in groups of four: n / 4 puts phys 0 to 3 on port 0 and phys 4 to 7 on port 1,
    // which is also how the expanders claim them.
    auto phy = [](int n, const char* address) {
        return "{\"number\": " + std::to_string(n) +
               ", \"supported\": [\"12G\"], \"speed\": \"12G\", \"port\": " + std::to_string(n / 4) +
               ", \"attached\": {\"sasAddress\": \"" + address + "\", \"deviceType\": 2, \"targets\": 1}}";
    };
    // These are the logical ids that `pair` and `partners` give enclosures 1 and 2. The attached
    // address of a phy is matched with the expander that should hold it, so they have to stay
    // equal.
    const std::string one = "0x52E5A1B000000001", two = "0x52E5A1B000000002";
    // The position in the list is the phy's number, and the length of the list is the number of
    // phys listed. Four entries leave phys 4 to 7 out, which is what the case of the unlisted
    // uplink needs.
    auto phys = [&](const std::vector<std::string>& of) {
        std::string out;
        for (size_t n = 0; n < of.size(); ++n)
            out += (n ? ", " : "") + phy(static_cast<int>(n), of[n].c_str());
        return out;
    };
    const std::string wellCabled = phys({one, one, one, one, two, two, two, two});
    // Hides the file's own `host` within this test. `alternate` is spliced into the object of
    // drive 0 and `more` follows that object in the list of drives, so each begins with a comma
    // when it is given.
    auto host = [](const std::string& enclosures, const std::string& sasPhys, const std::string& alternate = "",
                   const std::string& more = "") {
        return simHostOf(0, "\"controller\": {\"enclosures\": [" + enclosures +
                                "], \"drives\": [{\"id\": 0, \"enclosure\": 1, \"slot\": 0, \"interface\": \"SAS\", "
                                "\"sizeBlocks\": 1000000, \"state\": \"UGood\"" +
                                alternate + "}" + more + "], \"sasPhys\": [" + sasPhys + "]}");
    };
    const std::string pair = R"({"id": 1, "slots": 4, "type": "SAS", "logicalId": "0x52E5A1B000000001"},
                                {"id": 2, "slots": 4, "type": "SAS", "logicalId": "0x52E5A1B000000002"})";
    // Enclosure 1 names 2 as its partner, and the two have different receptacles. A second port of
    // drive 0 into enclosure 2 is therefore taken through receptacle 1, while `pair`, which names
    // no partners, makes the same enclosure a stranger.
    const std::string partners = R"({"id": 1, "slots": 4, "type": "SAS", "logicalId": "0x52E5A1B000000001",
                                     "partners": [2], "receptacle": 0},
                                    {"id": 2, "slots": 4, "type": "SAS", "logicalId": "0x52E5A1B000000002",
                                     "receptacle": 1})";
    // By the rule of four phys each, a third expander would take phys 8 to 11, which a controller
    // with eight phys does not have.
    const std::string third = R"(, {"id": 3, "slots": 4, "type": "SAS", "logicalId": "0x52E5A1B000000003"})";
    auto alternate = [](int enclosure, int receptacle) {
        return ", \"alternatePath\": {\"enclosure\": " + std::to_string(enclosure) +
               ", \"sasAddress\": \"0x52E5A00000000ABC\", \"receptacle\": " + std::to_string(receptacle) + "}";
    };
    struct Case {
        const char* name;
        std::string text;
        const char* reason;  // null: taken
    } cases[] = {
        {"EachExpanderOnItsOwnPhys", host(pair, wellCabled), nullptr},
        {"SecondPortThroughThePartner", host(partners, wellCabled, alternate(2, 1)), nullptr},
        {"ExpandersSwapped", host(pair, phys({two, two, two, two, one, one, one, one})),
         "enclosure 1: expander on phy 0, which names another attached device"},
        {"UplinkPhyNotListed", host(pair, phys({one, one, one, one})),
         "enclosure 2: expander on phy 4, which the controller's phys do not list"},
        {"NoPhysLeftForTheThird", host(pair + third, wellCabled),
         "enclosure 3: expander on no phy of the controller's 8"},
        {"SecondPortIntoAStranger", host(pair, wellCabled, alternate(2, 0)),
         "drive 0: alternate path into enclosure 2, which is not its enclosure or a partner of it"},
        {"PartnersHoldingDrivesApart",
         host(partners, wellCabled, "",
              R"(, {"id": 1, "enclosure": 2, "slot": 1, "interface": "SAS", "sizeBlocks": 1000000,
                    "state": "UGood"})"),
         "a partner group's drives lie under one of its ids"},
        {"SecondPortThroughAnEmptyConnector", host(partners, wellCabled, alternate(2, 3)),
         "drive 0: alternate path through receptacle 3, which does not reach enclosure 2"},
    };
    for (const Case& c : cases) {
        SimHost::instance().reset();
        std::string error;
        // The two cases without a reason have to load. They show that the cabling the other cases
        // start from is accepted, so the refusals come from what each case changes.
        EXPECT_EQ(SimHost::instance().loadText(c.text, "", &error), c.reason == nullptr) << c.name << ": " << error;
        if (c.reason) {
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << ": " << error;
        }
    }
}

// The results depend on the times stored in the model and the time given, not on when the call is
// made. Ends are dated at the moment they were due, even if the step goes further.
TEST_F(DevicesModelTest, TimeEndsOperationsAndLearnCyclesTheSameWayEveryRun)
{
    load(host(R"(, "virtualDrives": [{"targetId": 40, "array": 0, "raid": 1}])"));
    SimController c = model();
    // A copy onto drive 2, held for it, from the array member 0, half done.
    SimDrive& source = *c.drive(0);
    // The 100 is in seconds: at 50 seconds the progress checked below is 32767, half of the full
    // scale of 65535. The partner and the state of drive 2 are set by hand, because a copy needs a
    // target that is held for it.
    simStartOp(source, QK8_PD_AU_OPERATION_COPYBACK, 100, kNow);
    source.activity.op.partner = 2;
    c.drive(2)->state = SimPdState::Cpybck;
    c.drive(2)->activity.readyForRemoval = false;
    // The described recovery has 5000 of 30000 ms done and stands still. Giving it a time of
    // running sets it going, so the remaining 25 seconds end well before the 100 seconds tested.
    c.drive(4)->activity.op.runningMs = kNow;  // the recovery runs on from 5 of 30 seconds

    SimController early = c;
    // One millisecond short of the reconfiguration's 20000 ms, so the operation must still be
    // there.
    simAdvance(early, kNow + 19'999);
    EXPECT_EQ(early.drive(3)->activity.op.kind, QK8_PD_AU_OPERATION_NVME_RECONFIGURE);
    // Progress is worked out from the operation's own times and the moment asked about, so 50
    // seconds can be asked of a model that was moved on by less than 20. Half of 65535 is 32767.5,
    // and the fraction is dropped.
    EXPECT_EQ(simOpProgress(early.drive(0)->activity.op, kNow + 50'000), 32767);

    SimController a = c, b = c;
    // Exactly the length of the copy, which shows that an operation is over at its last
    // millisecond and not one later.
    simAdvance(a, kNow + 100'000);
    simAdvance(b, kNow + 100'000);
    for (const SimController* x : {&a, &b}) {
        // The copy took the row; the other row, drive 1's marked missing, is lost.
        EXPECT_EQ(x->arrays[0].drives, (std::vector<U16>{2}));
        EXPECT_EQ(x->drive(2)->state, SimPdState::Onln);
        EXPECT_EQ(x->drive(0)->state, SimPdState::UGood);
        EXPECT_EQ(x->drive(3)->blockSize, 4096u);  // the new namespace format
        // The size in bytes stays the same: 4000000 blocks of 512 bytes are 2048000000 bytes,
        // which make 500000 blocks of 4096.
        EXPECT_EQ(x->drive(3)->sizeBlocks, 500000u);
        EXPECT_EQ(x->drive(4)->state, SimPdState::UGood);  // recovered
        EXPECT_EQ(x->energyPack.learnStartedMs, 0u);
        // The learn cycle ran 60 seconds from `kNow`, and its end is recorded as that moment, not
        // as the 100 seconds the model was moved to. The next cycle is counted from that end, 7
        // days on as described.
        EXPECT_EQ(x->energyPack.lastLearnMs, kNow + 60'000);
        EXPECT_EQ(x->energyPack.nextLearnMs, kNow + 60'000 + 7ull * 24 * 3600 * 1000);
    }
    std::string why;
    EXPECT_TRUE(simValidateController(a, why)) << why;
}

// A started patrol read cycle reads the online members by id, `maxCount` at a time for
// a minute each, counts the drives it has read, and once all are read it is counted
// and done; suspended, it holds its reads where they are.
TEST_F(DevicesModelTest, APatrolReadCycleReadsItsDrivesAndEnds)
{
    // The cycle is put under way by setting the state and start directly. The copies below are
    // taken from this one starting point, each moved on by a different time.
    SimController c = patrolOfThree();
    SimSchedule& s = c.features.patrolRead;
    s.state = QK8_PR_STATE_ACTIVE;
    s.startedAt = kNow / 1000;
    const U32 iterations = s.iterations;
    // The ids come out in rising order although the array lists 5, 0, 2.
    ASSERT_EQ(simPatrolDrives(c), (std::vector<U16>{0, 2, 5}));
    auto read = [](const SimController& x) {
        std::vector<U16> out;
        for (const SimDrive& d : x.drives)
            if (d.activity.op.kind == QK8_PD_AU_OPERATION_PR)
                out.push_back(d.id);
        return out;
    };

    SimController first = c;
    // Half a minute in, the first two reads are half done and nothing is counted yet, since a
    // drive counts once its read is complete.
    simAdvance(first, kNow + 30'000);
    EXPECT_EQ(read(first), (std::vector<U16>{0, 2}));
    EXPECT_EQ(first.features.patrolRead.done, 0u);
    EXPECT_EQ(simOpProgress(first.drive(0)->activity.op, kNow + 30'000), 32767);

    SimController second = c;
    // One second past the first round: drives 0 and 2 are counted and drive 5 has taken a place.
    simAdvance(second, kNow + 61'000);
    EXPECT_EQ(read(second), (std::vector<U16>{5}));
    EXPECT_EQ(second.features.patrolRead.done, 2u);
    EXPECT_EQ(second.features.patrolRead.state, QK8_PR_STATE_ACTIVE);

    SimController over = c;
    // The second round ends exactly here. The schedule returns to ready, counts the cycle once and
    // clears its start, which marks that no cycle is under way.
    simAdvance(over, kNow + 120'000);
    EXPECT_TRUE(read(over).empty());
    EXPECT_EQ(over.features.patrolRead.state, QK8_PR_STATE_READY);
    EXPECT_EQ(over.features.patrolRead.iterations, iterations + 1);
    EXPECT_EQ(over.features.patrolRead.startedAt, 0u);

    SimController held = c;
    // The model is first moved to the moment of the hold, because the reads have to exist before
    // they can be held. Holding puts the time run so far into the operation and sets `runningMs`
    // to 0; the schedule's own state is changed separately.
    simAdvance(held, kNow + 30'000);
    simHoldPatrolReads(held, true, kNow + 30'000);
    held.features.patrolRead.state = QK8_PR_STATE_SUSPENDED;
    // More than 16 minutes pass while the reads are held. No read may move or end, drive 5 may not
    // be started, and the cycle may not be counted.
    simAdvance(held, kNow + 1'000'000);
    EXPECT_EQ(read(held), (std::vector<U16>{0, 2}));
    EXPECT_EQ(held.drive(2)->activity.op.runningMs, 0u);
    EXPECT_EQ(simOpProgress(held.drive(2)->activity.op, kNow + 1'000'000), 32767);
    EXPECT_EQ(held.features.patrolRead.iterations, iterations);
    std::string why;
    EXPECT_TRUE(simValidateController(over, why)) << why;
}

// A continuous patrol read begins each cycle as the one before ends: one long step
// counts the cycles a wait holds and leaves the one under way where many short steps do.
TEST_F(DevicesModelTest, AContinuousPatrolReadCountsAWaitAsItsStepsDo)
{
    SimController c = patrolOfThree();  // two minutes a cycle
    SimSchedule& s = c.features.patrolRead;
    // No unit and an interval of 0 make the patrol read continuous, and a next start of `kNow`
    // lets the first cycle begin at once.
    s.unit = QK8_EXEC_FREQ_UNIT_NONE;
    s.interval = 0;
    s.nextExec = kNow;
    // Ten hours hold 300 cycles of two minutes. The 75 seconds left over are inside cycle 301:
    // drives 0 and 2 took its first minute, and drive 5 has been read for 15 seconds.
    const U64 end = kNow + 10 * 3'600'000 + 75'000;
    SimController once = c;
    simAdvance(once, end);
    SimController stepped = c;
    // Steps of 37 seconds do not divide a minute, so reads and cycles end between steps and not on
    // them. The loop stops short of `end`, and the call after it brings the model to the same
    // moment as the single step.
    for (U64 t = kNow; t < end; t += 37'000)
        simAdvance(stepped, t);
    simAdvance(stepped, end);
    for (const SimController* x : {&once, &stepped}) {
        const SimSchedule& p = x->features.patrolRead;
        EXPECT_EQ(p.iterations, 300u);
        EXPECT_EQ(p.state, QK8_PR_STATE_ACTIVE);
        EXPECT_EQ(p.done, 2u);
        EXPECT_EQ(p.startedAt, (end - 75'000) / 1000);
        // A continuous schedule sets no time for its next start, because the end of the running
        // cycle decides it.
        EXPECT_EQ(p.nextExec, 0u);
        EXPECT_EQ(x->drive(5)->activity.op.kind, QK8_PD_AU_OPERATION_PR);
    }
}

// A scheduled patrol read whose cycles begin and end between the other acts counts a long
// wait whole: one step ends where a step at each read does, with the lists' clears on
// cycle starts or between them, and the cycle under way at the end.
TEST_F(DevicesModelTest, AScheduledPatrolReadCountsAWaitAsItsStepsDo)
{
    // The pairs cover clears that come with a multiple of the interval, as 4 hours to 1, and
    // clears that do not, as 4 hours to 3, as well as a clear once in 168 hours and an interval of
    // 0.
    const struct {
        U16 everyHours, clearHours;
    } cases[] = {{1, 4}, {3, 4}, {1, 168}, {2, 0}};
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << "every " << k.everyHours << " h, cleared every " << k.clearHours << " h");
        SimController c = patrolOfThree();
        SimSchedule& s = c.features.patrolRead;
        s.maxCount = 1;  // three minutes a cycle
        runEveryFewHours(s, k.everyHours, k.clearHours, kNow);
        // The span is 840 hours, which 1, 2 and 3 all divide: 840, 420 and 280 cycles. A new
        // interval in the table has to divide it too, or the expected start at the end of the span
        // would be wrong.
        const U64 span = 5 * 168 * 3'600'000ull;  // a whole number of cycles in each case
        // The extra 90 seconds lie in a new cycle. Read one at a time, the first drive was done
        // after 60 seconds and the second is halfway, hence one drive done.
        const U64 end = kNow + span + 90'000;
        const SimController once = advancedAsItsStepsAre(c, kNow, end, 47'000);
        const SimSchedule& p = once.features.patrolRead;
        EXPECT_EQ(p.iterations, s.iterations + 5 * 168u / k.everyHours);
        EXPECT_EQ(p.state, QK8_PR_STATE_ACTIVE);
        EXPECT_EQ(p.done, 1u);
        EXPECT_EQ(p.startedAt, (end - 90'000) / 1000);
        // The next start is set when a cycle begins and counts from that beginning, in
        // milliseconds, while `startedAt` is in seconds.
        EXPECT_EQ(p.nextExec, end - 90'000 + k.everyHours * 3'600'000ull);
    }
}

// A copy ended before its time, however it ends, leaves its target free and its source
// in its row.
TEST_F(DevicesModelTest, ACopyEndedEarlyFreesItsTarget)
{
    load(host());
    SimController c = model();
    // A reference into the copy `c`, whose list of drives must not grow while it is in use. The
    // lookup of a copy's source is compared with this very address.
    SimDrive& source = *c.drive(0);
    simStartOp(source, QK8_PD_AU_OPERATION_COPYBACK, 100, kNow);
    source.activity.op.partner = 2;
    c.drive(2)->state = SimPdState::Cpybck;
    // The source is found from the target's side through the partner that the source names. Asked
    // about the source itself, the lookup finds nothing, because no copy runs onto it.
    ASSERT_EQ(simCopySource(c, *c.drive(2)), &source);
    EXPECT_EQ(simCopySource(c, source), nullptr);
    // Freeing the target changes its state, so its sequence number has to move on; a caller that
    // holds the old number then no longer refers to the current drive.
    const U16 seq = c.drive(2)->seq;

    // Takes the controller as well as the drive, since ending a copy also changes the target,
    // which is another drive of the same controller.
    simEndOp(c, source);
    EXPECT_FALSE(source.activity.op.running());
    EXPECT_EQ(c.drive(2)->state, SimPdState::UGood);
    EXPECT_NE(c.drive(2)->seq, seq);
    EXPECT_EQ(simCopySource(c, *c.drive(2)), nullptr);
    EXPECT_EQ(c.arrays[0].drives, (std::vector<U16>{0}));  // row 1 lost: drive 1 marked missing
    EXPECT_EQ(source.state, SimPdState::Onln);
}

// Reads the records as raw bytes, so an offset that shifts in the encoding fails here even if the
// types still agree with each other.
TEST_F(DevicesModelTest, PhysLanesAndPackAtTheirOffsets)
{
    load(host());
    HvkMgmtHandle h = open(0);
    // The clock stands still at 30 seconds after `kNow`, halfway through the 60 seconds of the
    // learn cycle, so the status read below shows the cycle as active.
    simSetWallClockForTest([] { return kNow + 30'000; });
    Dcmd phys(QK8_DCMD_SAS_PHY_CONNECTIONS_GET, 2);
    phys.read({1024});
    ASSERT_EQ(phys.send(h), 0);
    const std::vector<U8>& p = phys.reads[0];
    // The header takes 8 bytes and holds the number of records at 2 and the size of one at 6. The
    // first phy therefore starts at 8 and the second at 8 + 32.
    EXPECT_EQ(get<U16>(p, 2), 2);
    EXPECT_EQ(get<U16>(p, 6), 32);
    EXPECT_EQ(p[8 + 1], 2);            // 12G
    EXPECT_EQ(p[8 + 2], 1);            // min 6G
    EXPECT_EQ(p[8 + 3], 2);            // max 12G
    EXPECT_EQ(p[8 + 4], 1);            // connector
    EXPECT_EQ(get<U16>(p, 8 + 6), 2);  // port number valid
    EXPECT_EQ(get<U64>(p, 8 + 8), 0x52E5A00000000AAAull);
    EXPECT_EQ(get<U16>(p, 8 + 16),
              1 | 1 << 4 | 1 << 5 | 6 << 8);  // end device, SATA, SMP initiator, STP and SSP target
    // The supported speeds are a set of bits, 1 for 6G and 2 for 12G, which together make 3. The
    // current speed and the limits above use the same values one at a time.
    EXPECT_EQ(get<U16>(p, 8 + 24), 3);        // 6G and 12G
    EXPECT_EQ(p[8 + 26], 3);
    EXPECT_EQ(p[8 + 32], 1);  // the second phy's number

    Dcmd lanes(QK8_DCMD_PCIE_LANE_CONNECTIONS_GET, 2);
    lanes.read({1024});
    ASSERT_EQ(lanes.send(h), 0);
    const std::vector<U8>& l = lanes.reads[0];
    EXPECT_EQ(l[8], 4);
    // Lane speeds follow the same pattern with 4 for 8GT and 8 for 16GT. No limit was given for
    // the lane, so its highest supported speed is reported.
    EXPECT_EQ(l[8 + 1], 4);  // 8GT
    EXPECT_EQ(l[8 + 3], 8);  // 16GT
    EXPECT_EQ(get<U64>(l, 8 + 8), 0x1234u);
    EXPECT_EQ(get<U16>(l, 8 + 16), 1);  // NVMe
    EXPECT_EQ(l[8 + 26], 2);
    EXPECT_EQ(l[8 + 27], 3);

    Dcmd pack(QK8_DCMD_EPACK_STATUS_GET, 4);
    // The reply is spread over three buffers, each read back on its own below.
    pack.read({32, 40, 40});
    ASSERT_EQ(pack.send(h), 0);
    const std::vector<U8>& s = pack.reads[0];
    EXPECT_EQ(s[8], QK8_ENERGY_PACK_TYPE_BATTERY);
    EXPECT_EQ(get<U32>(s, 12), 3u);  // manual and scheduled learn cycles
    EXPECT_EQ(get<U16>(s, 16), 4000);
    // Two bits in one word from two sources: charging is stated in the description, while learning
    // follows from the start and length of the cycle at the time of the request.
    EXPECT_EQ(get<U32>(s, 20), 0x90u);   // charging, and learning for 60 s since kNow
    EXPECT_EQ(pack.reads[1][14], 80);    // relative state of charge
    EXPECT_EQ(pack.reads[2][14], 0xFF);  // reported

    // The recovery of drive 4 stands suspended at 5 of its 30 seconds.
    Dcmd progress(QK8_DCMD_PD_OPERATION_PROGRESS_GET, 2);
    progress.mbox16(0, 4);
    progress.read({1024});
    ASSERT_EQ(progress.send(h), 0);
    const std::vector<U8>& g = progress.reads[0];
    EXPECT_EQ(get<U16>(g, 6), 48);
    EXPECT_EQ(get<U16>(g, 8 + 8), 4);  // the unit's drive
    EXPECT_EQ(g[8 + 24], QK8_PD_AU_OPERATION_RESTORATION);
    EXPECT_EQ(get<U16>(g, 8 + 28), 5);  // running, suspended
    // 5 of 30 seconds on the scale of 65535 is 10922.5, and the fraction is dropped. The clock is
    // 30 seconds past `kNow`, yet the value stays where the suspended operation stopped.
    EXPECT_EQ(get<U16>(g, 8 + 30), 10922);
    EXPECT_EQ(get<U32>(g, 8 + 32), 5u);
    EXPECT_EQ(get<U16>(g, 8 + 38), 10922);  // the whole drive's
    // Takes the fixed clock away again, because it is not part of this test's own objects and
    // would otherwise still be set for the tests that follow.
    simSetWallClockForTest(nullptr);
}

}  // namespace

// An expander behind another hangs on a slot phy of one on the controller that holds
// no drive.
TEST(ExpanderPlacementTest, ExpandersBehindOthersAreCheckedAgainstTheirPlace)
{
    // Starts from a complete host file in the source tree. The replacements below search for its
    // exact text, so an edit of that file can require one here.
    std::ifstream in(ZYL_SOURCE_DIR "/platform/hosts/topology.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string host = text.str();
    // As in the test of the descriptions, a text that is not found yields a description whose
    // refusal does not match, so the case fails instead of passing for another reason.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = host;
        size_t p = s.find(from);
        return p == std::string::npos ? std::string("not found") : s.replace(p, from.size(), to);
    };
    // Phys 3 and 12 are both refused as no slot phy, one on each side of the phys 4 and 11, which
    // do belong to slots. Phy 4 is a slot phy but its slot is taken. The enclosure behind itself
    // and the one behind an unknown id fail for the same reason: neither names an expander that
    // sits on the controller.
    const std::pair<std::string, const char*> cases[] = {
        {replaced("\"behindPhy\": 11", "\"behindPhy\": 3"), "enclosure 251: expander behind 250: phy 3 is no slot phy"},
        {replaced("\"behindPhy\": 11", "\"behindPhy\": 12"),
         "enclosure 251: expander behind 250: phy 12 is no slot phy"},
        {replaced("\"behindPhy\": 11", "\"behindPhy\": 4"), "enclosure 251: expander behind 250: phy 4 holds a drive"},
        {replaced("\"behind\": 250", "\"behind\": 251"),
         "enclosure 251: expander behind 251: no enclosure of an expander on the controller"},
        {replaced("\"behind\": 250", "\"behind\": 7"),
         "enclosure 251: expander behind 7: no enclosure of an expander on the controller"},
        {replaced("\"ports\": 2", "\"ports\": 3"), "enclosures[2].expander.ports: not 1, 2 or 4"},
    };
    for (const auto& [description, reason] : cases) {
        SimHost::instance().reset();
        std::string error;
        EXPECT_FALSE(SimHost::instance().loadText(description, "", &error)) << reason;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
    // The unchanged file has to load, which shows that the refusals above come from the replaced
    // pieces. The last reset leaves no instances of this host behind for other tests.
    SimHost::instance().reset();
    std::string error;
    EXPECT_TRUE(SimHost::instance().loadText(host, "", &error)) << error;
    SimHost::instance().reset();
}
