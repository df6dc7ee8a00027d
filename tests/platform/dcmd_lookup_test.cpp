// The objects a request names, as a handler looks them up: found when the reference
// is current, refused as the firmware refuses it otherwise; and the one step by which
// a changed object's sequence number moves on.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sim/fw/Dcmd.h"
#include "wire/qk8/Status.h"

namespace {

QK8_REF arrayRef(U16 index, U16 seq)
{
    QK8_REF r{};
    r.qkArrRef.index = index;
    r.qkArrRef.seqNum = seq;
    return r;
}

class SimDcmdLookupTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        SimController& c = inst_.ctrl;
        SimEnclosure e;
        e.id = 252;
        e.slots = 8;
        e.seq = 4;
        e.slotsOff = {3};
        c.enclosures.push_back(e);
        SimDrive member;
        member.id = 7;
        member.enclosure = 252;
        member.slot = 1;
        member.seq = 5;
        SimDrive off = member;  // in a slot whose power is off
        off.id = 9;
        off.slot = 3;
        off.seq = 1;
        c.drives = {member, off};
        SimArray a;
        a.index = 2;
        a.seq = 3;
        a.drives = {7};
        c.arrays.push_back(a);
        SimVirtualDrive vd;
        vd.targetId = 21;
        vd.seq = 6;
        vd.array = 2;
        c.virtualDrives.push_back(vd);
    }

    SimInstance inst_;
    AK8_RAID_MGMT_REQUEST req_{};
};

struct LookupCase {
    const char* name;
    std::function<bool(SimDcmd&)> found;
    U16 status;  // 0: found, the request not refused
    U16 value;   // the extended status: the id not found, or the object's own sequence number
    U16 id;      // of a stale reference: the object, and its kind
    U8 kind;
};

TEST_F(SimDcmdLookupTest, CurrentReferencesFindTheirObjectsOthersAreRefused)
{
    const U16 notFound = QK8_DCMD_STAT_DEVICE_NOT_FOUND, stale = QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER;
    const LookupCase cases[] = {
        {"Drive", [](SimDcmd& d) { return d.drive(simDevRef(7, 5)) != nullptr; }, 0, 0, 0, 0},
        {"DriveRead", [](SimDcmd& d) { return d.drive(simDevRef(7, 4)) != nullptr; }, stale, 5, 7, 2},
        {"NoDrive", [](SimDcmd& d) { return d.drive(simDevRef(8, 1)) != nullptr; }, notFound, 8, 0, 0},
        {"DriveSwitchedOff", [](SimDcmd& d) { return d.drive(simDevRef(9, 1)) != nullptr; }, notFound, 9, 0, 0},
        {"DriveById", [](SimDcmd& d) { return d.driveById(7) != nullptr; }, 0, 0, 0, 0},
        {"DriveByIdSwitchedOff", [](SimDcmd& d) { return d.driveById(9) != nullptr; }, notFound, 9, 0, 0},
        {"Enclosure", [](SimDcmd& d) { return d.enclosure(simDevRef(252, 4)) != nullptr; }, 0, 0, 0, 0},
        {"EnclosureRead", [](SimDcmd& d) { return d.enclosure(simDevRef(252, 1)) != nullptr; }, stale, 4, 252, 2},
        {"NoEnclosure", [](SimDcmd& d) { return d.enclosure(simDevRef(251, 4)) != nullptr; }, notFound, 251, 0, 0},
        {"Array", [](SimDcmd& d) { return d.array(arrayRef(2, 3)) != nullptr; }, 0, 0, 0, 0},
        {"ArrayRead", [](SimDcmd& d) { return d.array(arrayRef(2, 2)) != nullptr; }, stale, 3, 2, 3},
        {"NoArray", [](SimDcmd& d) { return d.array(arrayRef(5, 3)) != nullptr; }, notFound, 5, 0, 0},
        {"VirtualDrive", [](SimDcmd& d) { return d.virtualDrive(simDevRef(21, 6)) != nullptr; }, 0, 0, 0, 0},
        {"VirtualDriveRead", [](SimDcmd& d) { return d.virtualDrive(simDevRef(21, 1)) != nullptr; }, stale, 6, 21, 1},
        {"NoVirtualDrive", [](SimDcmd& d) { return d.virtualDrive(simDevRef(7, 5)) != nullptr; }, notFound, 7, 0, 0},
    };
    for (const LookupCase& c : cases) {
        SCOPED_TRACE(c.name);
        SimDcmd d(inst_, req_, nullptr, 0);
        EXPECT_EQ(c.found(d), c.status == 0);
        EXPECT_EQ(d.refused(), c.status != 0);
        AK8_RAID_MGMT_RESPONSE r{};
        d.finish(reinterpret_cast<U8*>(&r), sizeof r);
        EXPECT_EQ(r.fwStatus, c.status);
        QK8_DCMD_STAT_EXT_DATA ext{};
        ext.w[0] = r.fwExtStatus0;
        ext.w[1] = r.fwExtStatus1;
        if (c.status == notFound) {
            EXPECT_EQ(ext.deviceNotFound.value, c.value);
        }
        if (c.status == stale) {
            EXPECT_EQ(ext.invalidSeqNum.value, c.value);
            EXPECT_EQ(ext.invalidSeqNum.id, c.id);
            EXPECT_EQ(static_cast<U8>(ext.invalidSeqNum.type), c.kind);
        }
    }
}

// A handler that changes a copy of the model finds the copy's objects, not the model's.
TEST_F(SimDcmdLookupTest, LookupsInACopyFindTheCopysObjects)
{
    SimDcmd d(inst_, req_, nullptr, 0);
    SimController copy = inst_.ctrl;
    EXPECT_EQ(d.drive(copy, simDevRef(7, 5)), copy.drive(7));
    EXPECT_EQ(d.array(copy, arrayRef(2, 3)), copy.array(2));
    EXPECT_EQ(d.virtualDrive(copy, simDevRef(21, 6)), copy.virtualDrive(21));
    copy.drive(7)->seq = 6;  // changed in the copy only
    EXPECT_EQ(d.drive(copy, simDevRef(7, 5)), nullptr);
    EXPECT_TRUE(d.refused());
}

TEST(SimSequenceTest, StepsOnAndNeverReachesZero)
{
    const struct {
        U16 from, to;
    } cases[] = {{1, 2}, {0xFFFE, 0xFFFF}, {0xFFFF, 1}};
    for (const auto& c : cases) {
        U16 seq = c.from;
        simStepSeq(seq);
        EXPECT_EQ(seq, c.to) << c.from;
    }
    // The controller's own reference keeps its low half.
    SimController ctrl;
    ctrl.ref = 0xFFFF0003u;
    ctrl.bumpRef();
    EXPECT_EQ(ctrl.ref, 0x00010003u);
}

}  // namespace
