// The enclosure clock set through the facade and library on the simulated SES device
// of enclosure 252: SET TIMESTAMP is kept in the state file, REPORT TIMESTAMP answers
// the last value set, and parameter data of another length is refused.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/SimFacade.h"

namespace {

using ctrltest::TestController;

constexpr U16 kSes = 10;

class SesClockSimTest : public SimFacadeTest {
 protected:
    void start()
    {
        startHost(sampleHost("default.json"));
        manager_ = DriveDataManager::getInstance(controller_.get());
    }
    void TearDown() override
    {
        DriveDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    int passthru(const U8* cdb, U8 cdbLength, U8* data, U32 length, U32 flags)
    {
        _AK8_SCSI_PASSTHRU_T request{};
        request.persistentId = kSes;
        request.cdbLength = cdbLength;
        memcpy(request.cdb, cdb, cdbLength);
        _CLI_PT_DATA_BUF_T buffer{};
        buffer.address = reinterpret_cast<U64>(data);
        buffer.length = length;
        buffer.flags = flags;
        return ArkLIBFacadeDevicePassthru::getInstance()->issueSCSIPassthru(0, &request, &buffer);
    }
    U64 reported()
    {
        const U8 cdb[12] = {0xA3, 0x0F, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0};
        U8 data[12] = {};
        EXPECT_EQ(passthru(cdb, sizeof cdb, data, sizeof data, AK8_DIR_READ), 0);
        U64 ms = 0;
        for (int i = 4; i < 10; ++i)
            ms = ms << 8 | data[i];
        return ms;
    }
    TestController controller_;
    DriveDataManager* manager_ = nullptr;
};

TEST_F(SesClockSimTest, TimestampSetIsKeptAndReported)
{
    start();
    EXPECT_EQ(reported(), 0u);  // never set
    const U64 before = static_cast<U64>(std::time(nullptr)) * 1000;
    ASSERT_EQ(manager_->setEnclosureTime(kSes), 0);
    const U64 after = static_cast<U64>(std::time(nullptr)) * 1000;
    start();  // a new run over the same state
    const U64 ms = reported();
    EXPECT_GE(ms, before);
    EXPECT_LE(ms, after);
    EXPECT_EQ(SimHost::instance().find(0)->ctrl.enclosures[0].sesTimestamp, ms);
}

TEST_F(SesClockSimTest, TimestampOfAnotherLengthIsRefused)
{
    start();
    const U8 cdb[12] = {0xA4, 0x0F, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0};
    U8 data[8] = {0, 0, 0, 0, 1, 2, 3, 4};
    EXPECT_NE(passthru(cdb, sizeof cdb, data, sizeof data, AK8_DIR_WRITE), 0);
    EXPECT_EQ(reported(), 0u);
    // A drive has no enclosure clock.
    EXPECT_NE(manager_->setEnclosureTime(11), 0);
}

}  // namespace
