// The enclosure phy error counters run end to end: the SAS topology walk and one SMP
// REPORT PHY ERROR LOG per expander phy, for one enclosure and all of them, with phys
// the expander answers vacant, an expander silent on SMP and enclosures named but not
// there; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

struct ExpanderCase {
    const char* name;
    std::string host;
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const ExpanderCase& c, std::ostream* os)
{
    *os << c.name;
}

class ExpanderE2eTest : public ::testing::TestWithParam<ExpanderCase> {};

TEST_P(ExpanderE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("expander", GetParam());
}

// The default site with keys added to the expander of enclosure 252.
std::string expander252(const std::string& keys)
{
    const std::string at = "\"sesSerial\": \"ZB20S0252\"";
    return sampleHostWith("default", at, at + ", \"expander\": {" + keys + "}");
}

std::vector<ExpanderCase> cases()
{
    const std::string host = sampleHost("default");
    const std::string topology = sampleHost("topology");
    return {
        {"PhyCountersOne", host, {"/c0/e252", "show", "phyerrorcounters"}, 0},
        {"PhyCountersOneJ", host, {"/c0/e252", "show", "phyerrorcounters", "J"}, 0},
        {"PhyCountersEall", host, {"/c0/eall", "show", "phyerrorcounters"}, 0},
        {"PhyCountersEallJ", host, {"/c0/eall", "show", "phyerrorcounters", "J"}, 0},
        // The HBA's drives on its own phys: no expander.
        {"PhyCountersDirectAttach",
         sampleHostWith("default", "        ],\n        \"features\": {\"vpd\": {\"programmed\": false}, \"nvCache\"",
                        "        ],\n        \"directAttach\": true,\n        \"features\": {\"vpd\": {\"programmed\": "
                        "false}, \"nvCache\""),
         {"/c1/e248", "show", "phyerrorcounters"},
         255},
        // Behind its expander, every phy has its counters.
        {"PhyCountersHbaShelf", host, {"/c1/e248", "show", "phyerrorcounters"}, 0},
        {"PhyCountersVacantPhys", expander252(R"("vacantPhys": [5, 6])"), {"/c0/e252", "show", "phyerrorcounters"}, 0},
        {"PhyCountersSilentExpander",
         expander252(R"("smpSilent": true)"),
         {"/c0/e252", "show", "phyerrorcounters"},
         255},
        {"PhyCountersSilentExpanderJ",
         expander252(R"("smpSilent": true)"),
         {"/c0/e252", "show", "phyerrorcounters", "J"},
         255},
        {"PhyCountersNamedMissing", host, {"/c0/e252,9", "show", "phyerrorcounters"}, 255},
        {"PhyCountersTopologyReadFails",
         sampleHostWith("default", "\"instance\": 0,",
                        R"("instance": 0, "faults": {"pages": [{"type": 32, "number": 0, "iocStatus": "0x0022"}]},)"),
         {"/c0/eall", "show", "phyerrorcounters"},
         34},
        // A domain of several expanders: behind another one, on two IO unit ports with a
        // phy that answers phy vacant, zoned, reporting no phys, silent on SMP. For all
        // of them the two that fail have error rows of their own, although rows of the
        // enclosures before them were added, and the command fails.
        {"TopologyCascade", topology, {"/c0/e251", "show", "phyerrorcounters"}, 0},
        {"TopologyTwoPortsJ", topology, {"/c0/e252", "show", "phyerrorcounters", "J"}, 0},
        {"TopologyZoned", topology, {"/c0/e253", "show", "phyerrorcounters"}, 0},
        {"TopologyNoPhys", topology, {"/c0/e254", "show", "phyerrorcounters"}, 255},
        {"TopologySilentJ", topology, {"/c0/e246", "show", "phyerrorcounters", "J"}, 255},
        {"TopologyEall", topology, {"/c0/eall", "show", "phyerrorcounters"}, 255},
        {"TopologyEallJ", topology, {"/c0/eall", "show", "phyerrorcounters", "J"}, 255},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, ExpanderE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<ExpanderCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
