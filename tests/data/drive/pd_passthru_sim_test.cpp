// The drive passthrough queries against the simulated drives of the sample hosts:
// power-on hours through a background self-test (with the wait replaced), a self-test
// that never ends given up after a bounded wait, a drive in a low-power state, sense
// data in descriptor format, SMART reporting switched off and on, and the telemetry
// log read in 4096-byte pieces into a new private file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdPassthruData.h"
#include "facade/SimFacade.h"
#include "platform/sim/model/Clock.h"
#include "wire/MpiDevice.h"

namespace {

using ctrltest::TestController;

std::vector<U32> gWaits;
void recordWait(U32 s)
{
    gWaits.push_back(s);
}

class PdPassthruSimTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        gWaits.clear();
        setPdDelayHookForTest(recordWait);
    }
    void TearDown() override
    {
        setPdDelayHookForTest(nullptr);
        SimFacadeTest::TearDown();
    }
    void start(const std::string& host)
    {
        startHost(host);
        SimInstance& inst = *SimHost::instance().find(0);
        ctrl(0)->bus = static_cast<U8>(inst.pciBus);
        ctrl(0)->device = inst.pciDevice;
        ctrl(0)->function = inst.pciFunction;
    }
    PdDataQki* drive(U16 pid, U16 slot) { return new PdDataQki(controller_.get(), new PdIdQki(252, slot, pid, 252)); }
    // The NVMe commands drive `pid` received.
    std::vector<SimBytes> nvmeCommands(U16 pid)
    {
        std::vector<SimBytes> out;
        for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog)
            if (c.function == MPI3_FUNCTION_NVME_ENCAPSULATED && c.persistentId == pid)
                out.push_back(c.command);
        return out;
    }
    TestController controller_;
};

TEST_F(PdPassthruSimTest, PowerOnHoursComeFromTheSelfTestTheReadStarts)
{
    start(sampleHost("default.json"));
    PdDataQki* d = drive(11, 10);
    U64 hours = 0;
    std::string error;
    // The described log: 402 hours without a new test.
    ASSERT_EQ(d->getPDPowerOnHours(&hours, error, true), 0) << error;
    EXPECT_EQ(hours, 402u);
    // The background short test runs two polls, then logs the drive's 410 hours.
    ASSERT_EQ(d->getPDPowerOnHours(&hours, error, false), 0) << error;
    EXPECT_EQ(hours, 410u);
    EXPECT_EQ(gWaits, (std::vector<U32>{3, 3}));
    delete d;
}

TEST_F(PdPassthruSimTest, SelfTestThatNeverEndsIsGivenUpAfterABoundedWait)
{
    start(withFaults(sampleHost("default.json"), R"("endlessSelfTests": [11])"));
    PdDataQki* d = drive(11, 10);
    U64 hours = 77;
    std::string error;
    EXPECT_EQ(d->getPDPowerOnHours(&hours, error, false), -1);
    EXPECT_EQ(hours, 77u);
    EXPECT_EQ(error, "Self test failed on the PD");
    EXPECT_EQ(gWaits.size(), kPdSelfTestWaitLimitSeconds / kPdDelaySeconds);
    delete d;
}

TEST_F(PdPassthruSimTest, SenseAfterTheSelfTestDecidesTheMessage)
{
    struct Case {
        const char* sense;
        const char* error;
    } cases[] = {
        {R"({"key": 2, "asc": 4, "ascq": 11})",
         "Drive is in a low-power state. The operation requires the drive to be in an active power state to run. "
         "Spin up the drive and retry the command.(Key/ASC/ASCQ:0x2/0x4/0xb)"},
        {R"({"key": 2, "asc": 4, "ascq": 1, "format": "descriptor"})",
         "Drive is in a low-power state. The operation requires the drive to be in an active power state to run. "
         "Spin up the drive and retry the command.(Key/ASC/ASCQ:0x2/0x4/0x1)"},
        {R"({"key": 4, "asc": "0x44", "ascq": 0})", "Self test failed on the PD"},
    };
    for (const Case& c : cases) {
        start(withFaults(sampleHost("default.json"),
                         std::string(R"("devices": [{"device": 11, "opcode": 3, "sense": )") + c.sense + "}]"));
        PdDataQki* d = drive(11, 10);
        U64 hours = 0;
        std::string error;
        EXPECT_EQ(d->getPDPowerOnHours(&hours, error, false), -1) << c.sense;
        EXPECT_EQ(error, c.error) << c.sense;
        delete d;
        TearDown();
        SetUp();
    }
}

TEST_F(PdPassthruSimTest, SmartReportingIsSwitchedThroughTheControlPage)
{
    start(sampleHost("default.json"));
    PdDataQki* d = drive(11, 10);
    U8 page[64] = {};
    ASSERT_EQ(d->getSmartDataInfo(page, 0x1C), 0);
    // Header, block descriptor, then the page: DEXCPT clear while reporting is on.
    const U8* ie = page + 4 + page[3];
    ASSERT_EQ(ie[0] & 0x3F, 0x1C);
    EXPECT_EQ(ie[2] & 0x08, 0);
    U8 list[24] = {};
    memcpy(list + 4, ie, 12);
    list[4] &= 0x3F;
    list[6] |= 0x08;
    ASSERT_EQ(d->setSmartState(list, 0), 0);
    memset(page, 0, sizeof page);
    ASSERT_EQ(d->getSmartDataInfo(page, 0x1C), 0);
    EXPECT_EQ(page[4 + page[3] + 2] & 0x08, 0x08);
    delete d;
}

TEST_F(PdPassthruSimTest, TelemetryOfTenBlocksIsReadInTwoPiecesIntoAPrivateFile)
{
    start(sampleHost("default.json"));
    PdDataQki* d = drive(8, 8);
    U32 blocks = 0;
    ASSERT_EQ(d->getDriveTelemetryLogs(0x07, &blocks, "", true), 0);
    EXPECT_EQ(blocks, 9u) << "the last block of data area 3";
    blocks = 10;
    SimHost::instance().find(0)->deviceLog.clear();
    ASSERT_EQ(d->getDriveTelemetryLogs(0x07, &blocks, "telemetry.bin", false), 0);
    std::vector<SimBytes> cmds = nvmeCommands(8);
    ASSERT_EQ(cmds.size(), 2u);
    U32 cdw10[2], cdw12[2];
    for (int i = 0; i < 2; ++i) {
        memcpy(&cdw10[i], cmds[i].data() + 40, 4);
        memcpy(&cdw12[i], cmds[i].data() + 48, 4);
    }
    EXPECT_EQ(cdw10[0], 0x03FF8007u);  // 1024 dwords, RAE
    EXPECT_EQ(cdw12[0], 0u);
    EXPECT_EQ(cdw10[1], 0x00FF8007u);  // 256 dwords
    EXPECT_EQ(cdw12[1], 4096u);
    struct stat st;
    ASSERT_EQ(stat("telemetry.bin", &st), 0);
    EXPECT_EQ(st.st_size, 5120);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A link in the file's place is refused before anything is read.
    ASSERT_EQ(symlink("elsewhere.bin", "link.bin"), 0);
    EXPECT_EQ(d->getDriveTelemetryLogs(0x07, &blocks, "link.bin", false), 2310);
    EXPECT_NE(stat("elsewhere.bin", &st), 0);
    unlink("link.bin");
    unlink("telemetry.bin");
    delete d;
}

U64 gClockMs = 0;
U64 testClock()
{
    return gClockMs;
}

// A started self-test is kept over later runs of the library until its time is up; the
// run after that finds it logged as completed, newest first.
TEST_F(PdPassthruSimTest, SelfTestRunsOnInLaterRunsUntilItsTimeIsUp)
{
    simSetWallClockForTest(testClock);
    gClockMs = 1'750'000'000'000ull;
    start(sampleHost("default.json"));
    char text[128] = "unset";
    {
        std::unique_ptr<PdDataQki> nvme(drive(8, 8));
        ASSERT_EQ(nvme->startstopSmartSelftest(0x40), 0);
    }
    auto progressAfterRestart = [&](U64 seconds) {
        gClockMs += seconds * 1000;
        start(sampleHost("default.json"));
        std::unique_ptr<PdDataQki> nvme(drive(8, 8));
        EXPECT_EQ(nvme->getnvmeSmartTestProg(text), 0);
        return std::string(text);
    };
    // The drive's extended test takes 30 minutes.
    EXPECT_EQ(progressAfterRestart(900), "Extended self-test in progress (49% completed)");
    EXPECT_EQ(progressAfterRestart(899), "Extended self-test in progress (99% completed)");
    EXPECT_EQ(progressAfterRestart(1), "No self-test in progress");
    std::string state;
    {
        std::ifstream in(state_);
        std::stringstream b;
        b << in.rdbuf();
        state = b.str();
    }
    EXPECT_NE(state.find("\"runningTest\": 2"), std::string::npos) << "the state keeps it until a request changes it";
    simSetWallClockForTest(nullptr);
}

TEST_F(PdPassthruSimTest, NvmeSelfTestProgressAndSataSmartData)
{
    start(sampleHost("default.json"));
    PdDataQki* nvme = drive(8, 8);
    char text[128] = "unset";
    ASSERT_EQ(nvme->startstopSmartSelftest(0x20), 0);
    ASSERT_EQ(nvme->getnvmeSmartTestProg(text), 0);
    EXPECT_STREQ(text, "Short self-test in progress (0% completed)");
    PdDataQki* sata = drive(6, 6);
    U8 data[512] = {};
    ASSERT_EQ(sata->getDriveSmartInfo(data), 0);
    U8 sum = 0;
    for (U8 b : data)
        sum = static_cast<U8>(sum + b);
    EXPECT_EQ(sum, 0) << "a whole SMART data block";
    U8* counters = nullptr;
    ASSERT_EQ(sata->getDrvErrCounters(&counters), 0);
    delete[] counters;
    delete nvme;
    delete sata;
}

}  // namespace
