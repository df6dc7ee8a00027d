// Which spare the simulated firmware puts in a failed or lost row on its own: the rules
// of fit (interface, medium, block size, size, security), dedicated before global,
// enclosure affinity, and the arrays it leaves alone.
#include <optional>

#include "platform/SimFixture.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/model/Activity.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Properties.h"
#include "wire/qk8/Security.h"

namespace {

constexpr U64 kNow = 1'760'000'000'000ull;
constexpr U16 kNone = 0xFFFF;

// A RAID 5 of drives 0-2 (array 0) and a RAID 1 of drives 3-4 (array 1), SAS hard
// disks of 1000000 blocks in enclosure 2; drives 10 on are free candidates.
const char kHost[] = R"(
    "directAttach": true,
    "properties": {"values": {"OnOffProperties.flags.enableAutoRebuild": 1}},
    "enclosures": [{"id": 2, "slots": 8}, {"id": 3, "slots": 8}],
    "drives": [
      {"id": 0, "enclosure": 2, "slot": 0, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 1, "enclosure": 2, "slot": 1, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 2, "enclosure": 2, "slot": 2, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 3, "enclosure": 2, "slot": 3, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 4, "enclosure": 2, "slot": 4, "sizeBlocks": 1000000, "state": "Onln"},
      {"id": 10, "enclosure": 3, "slot": 0, "interface": "SATA", "sizeBlocks": 1000000},
      {"id": 11, "enclosure": 3, "slot": 1, "medium": "SSD", "sizeBlocks": 1000000},
      {"id": 12, "enclosure": 3, "slot": 2, "blockSize": 4096, "sizeBlocks": 1000000},
      {"id": 13, "enclosure": 3, "slot": 3, "sizeBlocks": 999999},
      {"id": 14, "enclosure": 3, "slot": 4, "sizeBlocks": 2000000},
      {"id": 15, "enclosure": 3, "slot": 5, "sizeBlocks": 1000000},
      {"id": 16, "enclosure": 2, "slot": 5, "sizeBlocks": 1000000},
      {"id": 17, "enclosure": 3, "slot": 6, "sizeBlocks": 1000000, "security": {"sedCapable": true}}],
    "arrays": [{"index": 0, "drives": [0, 1, 2]}, {"index": 1, "drives": [3, 4]}],
    "virtualDrives": [{"targetId": 40, "array": 0, "raid": 5}, {"targetId": 41, "array": 1, "raid": 1}])";

struct Spare {
    U16 drive;
    std::vector<U16> arrays = {};  // dedicated to these; none: global
    bool affinity = false;
};

struct FitCase {
    const char* name;
    std::vector<Spare> spares;
    U16 expected;  // the spare that takes drive 1's row; kNone: none does
};

class SpareTakeoverTest : public SimFixture {
 protected:
    SimController model() { return controllerModel(kHost); }
    static void addSpares(SimController& c, const std::vector<Spare>& spares)
    {
        for (const Spare& s : spares) {
            c.hotSpares.push_back({s.drive, !s.arrays.empty(), s.affinity, s.arrays});
            c.drive(s.drive)->state = s.arrays.empty() ? SimPdState::GHS : SimPdState::DHS;
        }
    }
};

TEST_F(SpareTakeoverTest, TheFittingSpareTakesTheFailedRow)
{
    const FitCase cases[] = {
        {"OtherInterface", {{10}}, kNone},
        {"OtherMedium", {{11}}, kNone},
        {"OtherBlockSize", {{12}}, kNone},
        {"Smaller", {{13}}, kNone},
        {"Larger", {{14}}, 14},
        {"SmallestThatFits", {{14}, {15}}, 15},
        {"LowestIdOfEqualSize", {{16}, {15}}, 15},
        {"DedicatedBeforeGlobal", {{15}, {14, {0}}}, 14},
        {"DedicatedToAnotherArray", {{15, {1}}}, kNone},
        {"AffinityToAnotherEnclosureLast", {{15, {}, true}, {14}}, 14},
        {"AffinityToItsEnclosureFirst", {{16, {}, true}, {15}}, 16},
        {"AffinityOnlyOne", {{15, {}, true}}, 15},
    };
    const SimController described = model();
    for (const FitCase& k : cases) {
        SCOPED_TRACE(k.name);
        SimController c = described;
        addSpares(c, k.spares);
        c.drive(1)->state = SimPdState::Failed;
        const std::vector<SimSpareTakeover> took = simTakeOverSpares(c, kNow);
        if (k.expected == kNone) {
            EXPECT_TRUE(took.empty());
            EXPECT_EQ(c.drive(1)->state, SimPdState::Failed);
            EXPECT_EQ(c.hotSpares.size(), k.spares.size());
            continue;
        }
        ASSERT_EQ(took.size(), 1u);
        EXPECT_EQ(took[0].spare, k.expected);
        EXPECT_EQ(took[0].replaced, 1);
        EXPECT_EQ(c.arrays[0].drives, (std::vector<U16>{0, k.expected, 2}));
        EXPECT_EQ(c.drive(1)->state, SimPdState::UBad);
        EXPECT_EQ(c.drive(k.expected)->state, SimPdState::Rbld);
        EXPECT_EQ(c.drive(k.expected)->activity.op.kind, QK8_PD_AU_OPERATION_REBUILD);
        EXPECT_EQ(c.hotSpares.size(), k.spares.size() - 1);
        EXPECT_EQ(c.spareOf(k.expected), nullptr);
    }
}

// A lost row is taken as a failed one, measured by the members still there; the rebuild
// ends with the spare online in the row.
TEST_F(SpareTakeoverTest, TheSpareTakesALostRowAndIsRebuilt)
{
    SimController c = model();
    addSpares(c, {{15}});
    ASSERT_NE(simMarkMissing(c, *c.drive(1)), nullptr);
    const std::vector<SimSpareTakeover> took = simTakeOverSpares(c, kNow);
    ASSERT_EQ(took.size(), 1u);
    EXPECT_EQ(took[0].replaced, kNone);
    EXPECT_EQ(took[0].spareWas, SimPdState::GHS);
    EXPECT_EQ(c.arrays[0].drives, (std::vector<U16>{0, 15, 2}));
    EXPECT_TRUE(c.arrays[0].lost.empty());
    EXPECT_EQ(simVdState(c, c.virtualDrives[0]), QK8_LD_STATE_DEGRADED);
    simAdvance(c, kNow + simOpSeconds(QK8_PD_AU_OPERATION_REBUILD) * 1000ull);
    EXPECT_EQ(c.drive(15)->state, SimPdState::Onln);
    EXPECT_EQ(c.virtualDrives[0].state, QK8_LD_STATE_OPTIMAL);
}

// Nothing is taken: with automatic rebuild off, for an offline member (the
// administrator's), for an array that has lost its data, and for a RAID 0.
TEST_F(SpareTakeoverTest, NoSpareWhereNoneIsCalledFor)
{
    const SimController described = model();
    {
        SimController c = described;
        addSpares(c, {{15}});
        c.properties.set(qk8TableField(kQk8CtrlPropertiesFieldTable, "OnOffProperties.flags.enableAutoRebuild"), 0);
        c.drive(1)->state = SimPdState::Failed;
        EXPECT_TRUE(simTakeOverSpares(c, kNow).empty());
    }
    {
        SimController c = described;
        addSpares(c, {{15}});
        c.drive(1)->state = SimPdState::Offln;
        EXPECT_TRUE(simTakeOverSpares(c, kNow).empty());
    }
    {
        SimController c = described;
        addSpares(c, {{15}, {16}});
        c.drive(0)->state = SimPdState::Failed;
        c.drive(1)->state = SimPdState::Failed;
        EXPECT_TRUE(simTakeOverSpares(c, kNow).empty());
    }
    {
        SimController c = described;
        addSpares(c, {{15}});
        c.virtualDrives[0].raid = 0;
        c.drive(1)->state = SimPdState::Failed;
        EXPECT_TRUE(simTakeOverSpares(c, kNow).empty());
    }
}

// A secured member is replaced only by a self-encrypting spare, which is secured with
// it under the controller's key.
TEST_F(SpareTakeoverTest, ASecuredMemberTakesASelfEncryptingSpare)
{
    SimController c = model();
    c.features.lockKey.binding = QK8_CTRL_LOCK_KEY_BINDING_EKMS;
    for (U16 id : {0, 1, 2}) {
        c.drive(id)->security.sedCapable = true;
        c.drive(id)->security.secured = true;
    }
    addSpares(c, {{15}, {17}});
    c.drive(1)->state = SimPdState::Failed;
    const std::vector<SimSpareTakeover> took = simTakeOverSpares(c, kNow);
    ASSERT_EQ(took.size(), 1u);
    EXPECT_EQ(took[0].spare, 17);
    EXPECT_TRUE(c.drive(17)->security.secured);
    EXPECT_FALSE(c.drive(17)->security.fwManaged);
}

}  // namespace

// A rebuild into an array that then loses its data has no source left: it fails, the
// spare stays in its row offline and holding no data, the virtual drive stays offline
// when the rebuild's time is up, and a rebuild elsewhere runs on. Where no change let it
// fail, its end still brings no drive online.
TEST_F(SpareTakeoverTest, ARebuildWithNoSourceLeftFails)
{
    const struct {
        const char* name;
        U16 failed, second, other;  // the member failed first, the one after, a member elsewhere
        size_t vd;
    } cases[] = {{"Raid5", 1, 0, 3, 0}, {"Raid1", 3, 4, 1, 1}};
    const U64 rebuilt = kNow + simOpSeconds(QK8_PD_AU_OPERATION_REBUILD) * 1000ull;
    for (const auto& k : cases) {
        for (const bool settled : {true, false}) {
            SCOPED_TRACE(std::string(k.name) + (settled ? " settled" : " at its end"));
            SimController c = model();
            addSpares(c, {{15}, {16}});
            c.drive(k.failed)->state = SimPdState::Failed;
            // The lowest id of two that fit alike takes the first row, the other the next.
            const U16 spare = 15, otherSpare = 16;
            ASSERT_EQ(simTakeOverSpares(c, kNow).size(), 1u);
            // A rebuild in the other array that keeps its data.
            c.drive(k.other)->state = SimPdState::Failed;
            ASSERT_EQ(simTakeOverSpares(c, kNow).size(), 1u);
            ASSERT_EQ(c.arrayOf(spare), c.arrayOf(k.second));
            ASSERT_EQ(c.arrayOf(otherSpare), c.arrayOf(k.other == 3 ? 4 : 0));
            EXPECT_TRUE(simFailLostRebuilds(c).empty());
            c.drive(k.second)->state = SimPdState::Failed;
            simFollowMembers(c);
            EXPECT_TRUE(simArrayLost(c, *c.arrayOf(spare)));
            EXPECT_FALSE(simArrayLost(c, *c.arrayOf(otherSpare)));
            if (settled) {
                EXPECT_EQ(simFailLostRebuilds(c), std::vector<U16>{spare});
                EXPECT_EQ(c.drive(spare)->state, SimPdState::Offln);
                EXPECT_FALSE(c.drive(spare)->activity.op.running());
                EXPECT_TRUE(simFailLostRebuilds(c).empty());
            }
            simAdvance(c, rebuilt);
            EXPECT_EQ(c.drive(spare)->state, SimPdState::Offln);
            EXPECT_EQ(c.virtualDrives[k.vd].state, QK8_LD_STATE_OFFLINE);
            EXPECT_EQ(c.drive(otherSpare)->state, SimPdState::Onln);
            EXPECT_EQ(c.virtualDrives[1 - k.vd].state, QK8_LD_STATE_OPTIMAL);
        }
    }
}
