// The drive status command in process over the simulated default site: the power-on
// hours after a self-test whose wait goes through the replaceable clock, and the
// refusals that end the command before any drive is read (no device command, no
// progress request).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/drive/ShowDrvOpStatus.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdPassthruData.h"
#include "platform/sim/SimHost.h"

namespace {

constexpr U32 kProgressGet = 0x02060100;

unsigned gWaits = 0;
void countWait(U32 seconds)
{
    EXPECT_EQ(seconds, kPdDelaySeconds);
    ++gWaits;
}

class DriveStatusSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        setPdDelayHookForTest(nullptr);
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
        CtrlSimTest::TearDown();
    }
    // One run on controller 0 of `host` (empty: the default site) over the drives
    // `slots` of enclosure 252.
    int run(const std::string& slots, const std::vector<std::pair<int, std::string>>& options,
            const std::string& host = "")
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
        startClean(host.empty() ? simDefaultHostText() : host);
        cptest::Command command{ParsedObject::NO_TOKEN, {{TOKEN_OBJ_ENCLOSURE, "252"}}};
        for (size_t at = 0; at <= slots.size();) {
            size_t comma = slots.find(',', at);
            command.options.emplace_back(TOKEN_OBJ_SLOT,
                                         slots.substr(at, comma == std::string::npos ? std::string::npos : comma - at));
            at = comma == std::string::npos ? slots.size() + 1 : comma + 1;
        }
        command.options.insert(command.options.end(), options.begin(), options.end());
        std::unique_ptr<ShowDrvOpStatus> processor(ShowDrvOpStatus::create(17));
        return cptest::runProcessor(*processor, command);
    }
    size_t deviceCommands()
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(0)->deviceLog.size();
    }
};

TEST_F(DriveStatusSimTest, PowerOnHoursWaitForTheSelfTestThroughTheClock)
{
    setPdDelayHookForTest(countWait);
    gWaits = 0;
    EXPECT_EQ(run("10", {{TOKEN_POH, ""}}), 0);
    // The drive reports its short self-test running for two polls.
    EXPECT_EQ(gWaits, 2u);
    gWaits = 0;
    EXPECT_EQ(run("10", {{TOKEN_POH, ""}, {TOKEN_IGNORESELFTEST, ""}}), 0);
    EXPECT_EQ(gWaits, 0u);
}

TEST_F(DriveStatusSimTest, RefusalsComeBeforeAnyDriveIsRead)
{
    // The default site with one of its RAID controller's capability bits cleared.
    auto without = [](const std::string& capability) {
        std::string host = simDefaultHostText();
        const std::string bit = "\"" + capability + "\": 1";
        host.replace(host.find(bit), bit.size(), "\"" + capability + "\": 0");
        return host;
    };
    struct Case {
        const char* name;
        std::string slots;
        std::vector<std::pair<int, std::string>> options;
        std::string host;
    } cases[] = {
        {"TelemetryLogPage", "8", {{TOKEN_TELEMETRYLOGS, ""}, {TOKEN_LOGPAGE, "9"}, {TOKEN_FILEPATH, "t.bin"}}, ""},
        {"TelemetryEmptyFile", "8", {{TOKEN_TELEMETRYLOGS, ""}, {TOKEN_LOGPAGE, "7"}, {TOKEN_FILEPATH, ""}}, ""},
        {"TelemetryNoBlocks",
         "8",
         {{TOKEN_TELEMETRYLOGS, ""}, {TOKEN_LOGPAGE, "7"}, {TOKEN_NOOFBLOCKS, "0"}, {TOKEN_FILEPATH, "t.bin"}},
         ""},
        {"TelemetryTwoDrives", "8,9", {{TOKEN_TELEMETRYLOGS, ""}, {TOKEN_LOGPAGE, "8"}, {TOKEN_FILEPATH, "t.bin"}}, ""},
        {"KeyIdWithoutSecurity", "10", {{TOKEN_KEYID, ""}}, without("adapterOperations.supportVaultin")},
        {"ReconfigUnsupported", "8", {{TOKEN_RECONFIG, ""}}, without("pdOperations.supportNVMeReconfigure")},
        {"EraseUnsupported", "8", {{TOKEN_ERASE, ""}}, without("pdOperations.supportPDSecureErase")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.slots, c.options, c.host), -1);
        EXPECT_EQ(deviceCommands(), 0u);
        EXPECT_EQ(dcmds(0, kProgressGet), 0u);
    }
}

}  // namespace
