// The phy command in process over the simulated default site, for what a command line
// cannot show: the log collection's call of the show alone (no counters, nothing
// printed) and a controller without a data manager (nothing asked of the firmware).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/controller/CtPhyCp.h"
#include "data/CtrlSimSupport.h"
#include "grammar/TokenNumbers.h"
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
    static cptest::Command showAll() { return {TOKEN_SHOW, {{TOKEN_OBJ_PHY, "577"}, {TOKEN_ALL, ""}}}; }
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
    cptest::ProcessorRun run(showAll());
    std::unique_ptr<CtPhyCp> processor(CtPhyCp::create(17));
    EXPECT_EQ(processor->handleShowCommand(&run.cp(), run.parsed()), 0);
    EXPECT_EQ(sections(*processor),
              (std::vector<std::string>{"SAS Phy Information", "PCIe Lane Information", "Legacy Message"}));
    EXPECT_EQ(screen_.text(), "");
}

TEST_F(CtrlPhySimTest, ProcessOfTheSameCommandAddsTheCounters)
{
    cptest::ProcessorRun run(showAll());
    std::unique_ptr<CtPhyCp> processor(CtPhyCp::create(17));
    // Phy 7 is disabled: its counters are a failure row of their own section.
    EXPECT_EQ(run.process(*processor), -1);
    EXPECT_EQ(sections(*processor),
              (std::vector<std::string>{"SAS Phy Information", "SAS Phyerrorcounters Failure Information",
                                        "SAS Phyerrorcounters Information", "PCIe Lane Information",
                                        "PCIe Phyerrorcounters Information", "Legacy Message"}));
}

TEST_F(CtrlPhySimTest, NoDataManagerEndsBeforeAnyRequest)
{
    cptest::ProcessorRun run(showAll(), cptest::ProcessorRun::NoController{});
    std::unique_ptr<CtPhyCp> processor(CtPhyCp::create(17));
    EXPECT_EQ(processor->handleShowCommand(&run.cp(), run.parsed()), -1);
    EXPECT_EQ(screen_.text(), "");
    EXPECT_EQ(run.process(*processor), -1);
    EXPECT_NE(screen_.text().find("Status = Failure"), std::string::npos) << screen_.text();
    EXPECT_EQ(dcmds(0, QK8_DCMD_SAS_PHY_CONNECTIONS_GET), 0u);
    EXPECT_EQ(dcmds(0, QK8_DCMD_PCIE_LANE_CONNECTIONS_GET), 0u);
}

}  // namespace
