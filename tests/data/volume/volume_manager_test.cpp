// The virtual-drive manager over the simulated firmware (registry, LD bitmaps,
// target ids, deletion, preserved cache, drives exposed to the host) and over a
// stand-in library whose OS device names lie about their length.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/CtrlTestSupport.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/FakeLibrary.h"
#include "facade/SimFacade.h"
#include "platform/HostJson.h"
#include "wire/Ak8Requests.h"

namespace {

std::string host(const std::string& faults = "")
{
    return simHostOf(0, R"(
  "adapter": {"type": 1, "pciVendorId": "0x1000", "pciDeviceId": "0x7E51", "states": [1]},
  "iocFacts": {"IOCFactsDataLength": 28, "IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
  )" + faults + R"(
  "controller": {
    "reference": "0x00050000",
    "staticInfo": {"oem": 1, "maxPersistentId": 64, "supportedFWConfig.maxLDs": 64},
    "functions": [{"id": 0, "current": true, "name": "fn0"}],
    "enclosures": [{"id": 252, "slots": 8}],
    "drives": [{"id": 10, "enclosure": 252, "slot": 0, "sizeBlocks": 8390656, "state": "Onln"},
               {"id": 11, "enclosure": 252, "slot": 1, "sizeBlocks": 8390656, "state": "Onln"},
               {"id": 12, "enclosure": 252, "slot": 2, "sizeBlocks": 8390656, "state": "Onln"},
               {"id": 13, "enclosure": 252, "slot": 3, "sizeBlocks": 8390656, "state": "Onln"}],
    "arrays": [{"drives": [10, 11]}, {"drives": [12, 13]}],
    "virtualDrives": [{"array": 0, "raid": 1, "stripKiB": 256, "name": "kept", "pinnedCache": true},
                      {"targetId": 3, "array": 1, "raid": 1, "stripKiB": 256, "name": "three"}]
  })");
}

std::vector<unsigned short> idsOf(QK8_BITMAP* b)
{
    ArrayList<unsigned short> ids(4);
    bitmapIds(b, &ids);
    std::vector<unsigned short> out;
    for (U16 i = 0; i < ids.getCount(); ++i)
        out.push_back(ids.get(i));
    if (b)
        qk8FreeRecord(b);
    return out;
}

class VolumeManagerSimTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        VolumeDataManager::resetForTest();
    }
    void TearDown() override
    {
        VolumeDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    ctrltest::TestController ctrl{0};
    VolumeDataManager* vm() { return VolumeDataManager::getInstance(ctrl.get()); }
};

TEST_F(VolumeManagerSimTest, OneManagerPerController)
{
    startHost(host());
    EXPECT_EQ(vm(), vm());
    EXPECT_EQ(VolumeDataManager::getInstance(nullptr), nullptr);
    ctrltest::TestController other(7);
    VolumeDataManager* m = VolumeDataManager::getInstance(other.get());
    ASSERT_NE(m, nullptr);
    EXPECT_NE(m, vm());
    EXPECT_EQ(m->getTriModeCtrlId(), 7);
}

TEST_F(VolumeManagerSimTest, BitmapsTargetIdsAndDeletion)
{
    startHost(host());
    QK8_BITMAP* b = nullptr;
    ASSERT_EQ(vm()->getLDIDBitmap(&b), 0);
    EXPECT_EQ(idsOf(b), (std::vector<unsigned short>{0, 3}));
    EXPECT_TRUE(vm()->isTargetIdAlreadyUsed(3, false));
    EXPECT_TRUE(vm()->isTargetIdValid(0, true));
    EXPECT_FALSE(vm()->isTargetIdAlreadyUsed(2, false));

    b = nullptr;
    ASSERT_EQ(vm()->getPreservedCacheVDBitmap(&b, 1), 0);
    EXPECT_EQ(idsOf(b), (std::vector<unsigned short>{0}));
    b = nullptr;
    ASSERT_EQ(vm()->getPreservedCacheVDBitmap(&b, 0), 0);  // no drive is missing
    EXPECT_EQ(idsOf(b), (std::vector<unsigned short>{}));
    // Drive 0 keeps cache: deleted only with it.
    EXPECT_NE(vm()->deleteVd(0, 0), 0);
    ASSERT_EQ(vm()->clearPreservedCacheData(0, 1), 0);
    b = nullptr;
    ASSERT_EQ(vm()->getPreservedCacheVDBitmap(&b, 1), 0);
    EXPECT_EQ(idsOf(b), (std::vector<unsigned short>{}));

    bool exposed = false;
    ASSERT_EQ(vm()->isLDExposedToHost(3, exposed), 0);
    EXPECT_TRUE(exposed);
    ASSERT_EQ(vm()->deleteVd(3, 1), 0);
    b = nullptr;
    ASSERT_EQ(vm()->getLDIDBitmap(&b), 0);
    EXPECT_EQ(idsOf(b), (std::vector<unsigned short>{0}));
    // The exposed list is read once per manager.
    ASSERT_EQ(vm()->isLDExposedToHost(3, exposed), 0);
    EXPECT_TRUE(exposed);
    EXPECT_NE(vm()->deleteVd(3, 0), 0);  // gone: its records cannot be read
}

TEST_F(VolumeManagerSimTest, UnreadableConfigurationKeepsATargetIdTaken)
{
    startHost(host(R"("faults": {"dcmd": [{"opcode": "0x04010000", "fwStatus": 3, "times": 5}]},)"));
    EXPECT_TRUE(vm()->isTargetIdAlreadyUsed(9, false));
}

// OS device names of a stand-in library: the first name claims 120 bytes in an
// element of 40 (14 of them after the length).
class VolumeManagerFakeTest : public facadetest::FacadeTest {
 protected:
    void SetUp() override
    {
        FacadeTest::SetUp();
        VolumeDataManager::resetForTest();
        facadetest::gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            if (b->cmd != AK8_OS_DEVICE_NAME)
                return;
            U8* out = facadetest::bufferOf(b, 0);
            QK8_ARRAY_HEADER h{};
            h.availableNumberOfElements = h.numberOfArrayElements = 2;
            h.sizeOfEachElementInBytes = 40;
            memcpy(out, &h, sizeof h);
            U8* e = out + 8;
            U16 pid = 3, length = 120;
            U32 ns = 1;
            memcpy(e, &pid, 2);
            memcpy(e + 12, &ns, 4);
            memcpy(e + 24, &length, 2);
            memset(e + 26, 'n', 14);
            e += 40;
            pid = 4;
            length = 5;
            U64 lun = 0x100;
            memcpy(e, &pid, 2);
            memcpy(e + 16, &lun, 8);
            memcpy(e + 24, &length, 2);
            memcpy(e + 26, "hvhba", 5);
            facadetest::markAllFilled(b);
        };
    }
    void TearDown() override
    {
        VolumeDataManager::resetForTest();
        FacadeTest::TearDown();
    }
    ctrltest::TestController ctrl{0};
};

TEST_F(VolumeManagerFakeTest, OsNamesNeverReachPastTheirElement)
{
    VolumeDataManager* m = VolumeDataManager::getInstance(ctrl.get());
    char name[100] = {};
    U32 ns = 0;
    ASSERT_EQ(m->getOSDriveName(3, name, ns), 0);
    EXPECT_EQ(std::string(name), std::string(14, 'n'));
    EXPECT_EQ(ns, 1u);
    char lun[100] = {};
    ASSERT_EQ(m->getLunOSDriveName(4, lun, ns, 0x100), 0);
    EXPECT_STREQ(lun, "hvhba");
    char none[100] = "kept";
    ASSERT_EQ(m->getLunOSDriveName(4, none, ns, 0), 0);
    ASSERT_EQ(m->getOSDriveName(9, none, ns), 0);
    EXPECT_STREQ(none, "kept");
    EXPECT_EQ(facadetest::gSent.size(), 1u);  // read once
}

}  // namespace
