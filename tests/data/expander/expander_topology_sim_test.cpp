// The SAS topology walk over the simulated domain of topology.json: a cascade, a wide
// port, an expander on two IO unit ports, one reporting no phys, a zoned one, an SES
// device attached as a virtual device and one expander silent on SMP; the tables it
// makes and the REPORT GENERAL requests each expander got. Then the reports that
// stand on the tables: the phy error counters, the route table in pieces of 62.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "data/expander/ExpanderMap.h"
#include "facade/SimFacade.h"
#include "wire/MpiDevice.h"

namespace {

using ctrltest::TestController;

// The expanders' addresses: their enclosures' logical ids.
constexpr U64 kA = 0x52E5A1D0000000FAull, kB = 0x52E5A1D0000000FBull, kTwoPorts = 0x52E5A1D0000000FCull,
              kZoned = 0x52E5A1D0000000FDull, kNoPhys = 0x52E5A1D0000000FEull, kTivrel = 0x52E5A1D0000000F5ull,
              kSilent = 0x52E5A1D0000000F6ull;

class ExpanderTopologySimTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        startHost(sampleHost("topology.json"));
        manager_ = DriveDataManager::getInstance(controller_.get());
        SimHost::instance().find(0)->deviceLog.clear();
    }
    void TearDown() override
    {
        DriveDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    // SMP requests of one function by expander address.
    std::map<U64, int> requests(U8 function)
    {
        std::map<U64, int> out;
        for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog) {
            if (c.function == MPI3_FUNCTION_SMP_PASSTHROUGH && c.command.size() > 1 && c.command[1] == function) {
                ++out[c.lun];
            }
        }
        return out;
    }
    std::vector<SimBytes> frames(U64 sasAddr, U8 function)
    {
        std::vector<SimBytes> out;
        for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog) {
            if (c.function == MPI3_FUNCTION_SMP_PASSTHROUGH && c.lun == sasAddr && c.command.size() > 1 &&
                c.command[1] == function) {
                out.push_back(c.command);
            }
        }
        return out;
    }
    TestController controller_;
    DriveDataManager* manager_ = nullptr;
};

struct Record {
    U64 sasAddr;
    U16 port;
    U16 enclId;  // 0 in the discovered-expander list
    U16 numPhys;
    U8 zoning;
};

TEST_F(ExpanderTopologySimTest, TheWalkListsEachExpanderPortOnceAndMapsTheEnclosuresBehindThem)
{
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    const ExpanderTopology* t = manager_->expanderTopology();
    ASSERT_NE(t, nullptr);
    // In discovery order: the controller's phys first (A on its wide port, the
    // two-port expander once per port, the zoned one, the Tivrel one; the one with no
    // phys and the silent one not at all), then B, met while A's phys were walked. The
    // Joxen ones have three virtual phys after their SES device's, the Tivrel one none.
    const std::vector<Record> listed = {
        {kA, 0, 0, 4 + 8 + 1 + 3, 0},     {kTwoPorts, 1, 0, 4 + 4 + 1 + 3, 0}, {kTwoPorts, 2, 0, 4 + 4 + 1 + 3, 0},
        {kZoned, 3, 0, 4 + 2 + 1 + 3, 1}, {kTivrel, 5, 0, 4 + 2 + 1, 0},       {kB, 0, 0, 4 + 4 + 1 + 3, 0},
    };
    ASSERT_EQ(t->discoveredCount(), listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        SCOPED_TRACE(i);
        const SAS_ADDRESS_ENCLID_MAP& r = t->discovered(static_cast<U8>(i));
        EXPECT_EQ(+r.sasAddr, listed[i].sasAddr);
        EXPECT_EQ(+r.IOUnitPortNum, listed[i].port);
        EXPECT_EQ(+r.numPhys, listed[i].numPhys);
        EXPECT_EQ(+r.zoningEnabled, listed[i].zoning);
        EXPECT_EQ(+r.enclLogID, listed[i].sasAddr);
    }
    // One expander-map record per listed expander and port whose SES device names its
    // enclosure: the Tivrel one's SES device is a virtual device; zoning is carried.
    const std::vector<Record> mapped = {
        {kA, 0, 250, 16, 0},     {kTwoPorts, 1, 252, 12, 0}, {kTwoPorts, 2, 252, 12, 0},
        {kZoned, 3, 253, 10, 1}, {kTivrel, 5, 245, 7, 0},    {kB, 0, 251, 12, 0},
    };
    ASSERT_EQ(t->expanderCount(), mapped.size());
    for (size_t i = 0; i < mapped.size(); ++i) {
        SCOPED_TRACE(i);
        const SAS_ADDRESS_ENCLID_MAP& r = t->mapped(static_cast<U8>(i));
        EXPECT_EQ(+r.sasAddr, mapped[i].sasAddr);
        EXPECT_EQ(+r.IOUnitPortNum, mapped[i].port);
        EXPECT_EQ(+r.enclId, mapped[i].enclId);
        EXPECT_EQ(+r.numPhys, mapped[i].numPhys);
        EXPECT_EQ(+r.zoningEnabled, mapped[i].zoning);
    }
    // REPORT GENERAL: one per controller phy that reaches an expander; B once per walk
    // of A's phy list (16 phys), A again once per walk of B's (12 phys); the library
    // makes three attempts at each request the silent one leaves unanswered.
    const std::map<U64, int> expected = {{kA, 4 + 12}, {kB, 16},     {kTwoPorts, 4},  {kZoned, 4},
                                         {kNoPhys, 4}, {kTivrel, 4}, {kSilent, 3 * 4}};
    EXPECT_EQ(requests(0x00), expected);
}

TEST_F(ExpanderTopologySimTest, ReportsFindTheirExpanderThroughTheMap)
{
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    SimHost::instance().find(0)->deviceLog.clear();
    struct Case {
        U16 enclId;
        int status;
        size_t objects;
        const char* errMsg;
    };
    // B behind A: its 12 phys; the two-port expander's phy 5 answers phy vacant; the
    // zoned one through the port the SAS phy connections name; none for the one that
    // reports no phys and the silent one.
    const Case cases[] = {
        {251, 0, 12, ""},
        {252, 0, 11, ""},
        {253, 0, 10, ""},
        {254, -1, 0, "Expander not found in the topology"},
        {246, -1, 0, "Expander not found in the topology"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.enclId);
        json::Array objects;
        std::string errMsg;
        EXPECT_EQ(manager_->getExpanderPhyErrorCounters(objects, errMsg, c.enclId), c.status);
        EXPECT_EQ(objects.Size(), c.objects);
        EXPECT_EQ(errMsg, c.errMsg);
    }
    // One REPORT PHY ERROR LOG per phy of each expander found, phy 5 included.
    EXPECT_EQ(requests(0x11), (std::map<U64, int>{{kB, 12}, {kTwoPorts, 12}, {kZoned, 10}}));
}

// The Tivrel expander tells its family over SMP; the silent one through its register.
TEST_F(ExpanderTopologySimTest, TivrelFamilyOverSmpOrByTheRegisterOfASilentExpander)
{
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    const std::pair<U16, U16> enclosures[] = {{245, 205}, {246, 206}};
    for (const auto& [enclId, sesId] : enclosures) {
        SCOPED_TRACE(enclId);
        U8 gen4 = 7, gen3_5 = 7;
        EXPECT_EQ(manager_->isEnclSupported(enclId, 2, 1, sesId, &gen4, &gen3_5), 0);
        EXPECT_EQ(gen4, 1);
        EXPECT_EQ(gen3_5, 7);
    }
}

TEST_F(ExpanderTopologySimTest, RouteTableOf130EntriesIsReadFrom0And62And124WithOneHeader)
{
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    SimHost::instance().find(0)->deviceLog.clear();
    FILE* f = std::tmpfile();
    EXPECT_EQ(manager_->getExpanderRouteInformation(252, f), 0);
    std::string text;
    std::rewind(f);
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) {
        text.append(buf, n);
    }
    std::fclose(f);
    std::vector<int> starts;
    for (const SimBytes& frame : frames(kTwoPorts, 0x22)) {
        starts.push_back(frame[10] << 8 | frame[11]);
    }
    EXPECT_EQ(starts, (std::vector<int>{0, 62, 124}));
    EXPECT_EQ(text.find("\nIndex  WWID               PhyMap         \n"), 0u);
    EXPECT_EQ(text.find("Index", 10), std::string::npos);
    EXPECT_NE(text.find("\n0129   "), std::string::npos);
    EXPECT_EQ(text.find("\n0130   "), std::string::npos);
}

}  // namespace
