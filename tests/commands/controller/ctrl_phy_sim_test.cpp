// The phy command in process over the simulated default site, for what a command line
// cannot show: the log collection's call of the show alone (no counters, nothing
// printed) and a controller without a data manager (nothing asked of the firmware).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/controller/CtPhyCp.h"
#include "data/CtrlSimSupport.h"
#include "frontend/dispatch/CpController.h"
#include "grammar/CmdObject.h"
#include "grammar/TokenNumbers.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/OutputCapture.h"
#include "output/messages/Resource.h"
#include "wire/Qk8Opcodes.h"

namespace {

class CtrlPhySimTest : public ctrltest::CtrlSimTest {
 protected:
    void SetUp() override
    {
        CtrlSimTest::SetUp();
        startClean(simDefaultHostText());
        gResStr = Resource::getInstance();
        json::Writer::setScreenForTest(screen_.stream());
    }
    void TearDown() override
    {
        json::Writer::resetForTest();
        Resource::resetForTest();
        gResStr = nullptr;
        CtrlSimTest::TearDown();
    }
    // A "/c0/pall show all" as the grammar leaves it.
    static CmdObject* showAll()
    {
        auto* cmd = new CmdObject();
        cmd->setTokenId(TOKEN_SHOW);
        cmd->getAttributeList()->push_back(newRunOption(TOKEN_OBJ_PHY, "577"));
        cmd->getAttributeList()->push_back(newRunOption(TOKEN_ALL, ""));
        return cmd;
    }
    static std::vector<std::string> sections(const CLIHelper& out)
    {
        std::vector<std::string> names;
        for (auto it = out.objObj.Begin(); it != out.objObj.End(); ++it)
            names.push_back(it->name);
        return names;
    }

    ScreenCapture screen_;
};

TEST_F(CtrlPhySimTest, ShowAloneReadsNoCountersAndPrintsNothing)
{
    ctrltest::TestController controller(0, 2);
    CpController cp(controller.get(), showAll());
    std::unique_ptr<CtPhyCp> processor(CtPhyCp::create(17));
    EXPECT_EQ(processor->handleShowCommand(&cp, cp.getParsedObject()), 0);
    EXPECT_EQ(sections(*processor),
              (std::vector<std::string>{"SAS Phy Information", "PCIe Lane Information", "Legacy Message"}));
    EXPECT_EQ(screen_.text(), "");
    delete cp.releaseParsedObject();
}

TEST_F(CtrlPhySimTest, ProcessOfTheSameCommandAddsTheCounters)
{
    ctrltest::TestController controller(0, 2);
    CpController cp(controller.get(), showAll());
    std::unique_ptr<CtPhyCp> processor(CtPhyCp::create(17));
    // Phy 7 is disabled: its counters are a failure row of their own section.
    EXPECT_EQ(processor->process(&cp, cp.getParsedObject()), -1);
    EXPECT_EQ(sections(*processor),
              (std::vector<std::string>{"SAS Phy Information", "SAS Phyerrorcounters Failure Information",
                                        "SAS Phyerrorcounters Information", "PCIe Lane Information",
                                        "PCIe Phyerrorcounters Information", "Legacy Message"}));
    delete cp.releaseParsedObject();
}

TEST_F(CtrlPhySimTest, NoDataManagerEndsBeforeAnyRequest)
{
    CpController cp(nullptr, showAll());
    std::unique_ptr<CtPhyCp> processor(CtPhyCp::create(17));
    EXPECT_EQ(processor->handleShowCommand(&cp, cp.getParsedObject()), -1);
    EXPECT_EQ(screen_.text(), "");
    EXPECT_EQ(processor->process(&cp, cp.getParsedObject()), -1);
    EXPECT_NE(screen_.text().find("Status = Failure"), std::string::npos) << screen_.text();
    EXPECT_EQ(dcmds(0, QK8_DCMD_SAS_PHY_CONNECTIONS_GET), 0u);
    EXPECT_EQ(dcmds(0, QK8_DCMD_PCIE_LANE_CONNECTIONS_GET), 0u);
    delete cp.releaseParsedObject();
}

}  // namespace
