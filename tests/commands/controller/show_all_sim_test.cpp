// The show-all command in process over the simulated default site, for failures that no
// host fault gives: a step that fails after the library answered, so that no library
// text explains it and the step's own message, in the wording of the controller, does.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "commands/ProcessorRun.h"
#include "commands/controller/SwCtAlCp.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "output/OutputCapture.h"
#include "output/messages/Resource.h"

namespace {

class ShowAllSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        json::Writer::resetForTest();
        Resource::resetForTest();
        CtrlSimTest::TearDown();
    }
    // One run on controller 0 whose configuration reads answer `configStatus` without
    // asking the firmware, in the wording of `oem`; the printed result.
    std::string run(int configStatus, int oem, int* status)
    {
        startClean(simDefaultHostText());
        cptest::ProcessorRun run({});
        ConfigDataManager::getInstance(run.controller())->setUpdateStatusForTest(configStatus);
        Resource::getInstance()->setOemString(oem);
        gResStr = Resource::getInstance();
        ScreenCapture screen;
        json::Writer::setScreenForTest(screen.stream());
        std::unique_ptr<SwCtAlCp> processor(SwCtAlCp::create(17));
        *status = run.process(*processor);
        gResStr = nullptr;
        return screen.text();
    }
};

TEST_F(ShowAllSimTest, StepWithoutLibraryTextShowsItsOwnMessageInTheWording)
{
    struct Case {
        int oem;
        const char* row;
    };
    // The drive-progress step is the last that reads the configuration: its row alone.
    const Case cases[] = {
        {1, "Failed -        0x12 Failed to get Physical PD information. "},
        {3, "Failed -        0x12 Failed to get Physical Drive information. "},
    };
    for (const Case& c : cases) {
        int status = 0;
        std::string out = run(0x12, c.oem, &status);
        EXPECT_EQ(status, 1) << c.oem;
        EXPECT_NE(out.find("Status = Failure\n"), std::string::npos) << out;
        EXPECT_NE(out.find(std::string("\n") + c.row + "\n"), std::string::npos) << out;
        EXPECT_EQ(out.find("Failed to get Drive Group"), std::string::npos) << out;
        EXPECT_EQ(out.find("Failed to get Array"), std::string::npos) << out;
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
    }
}

}  // namespace
