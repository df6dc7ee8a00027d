// The virtual-drive and drive-group commands run end to end: the list, detail and
// progress shows of virtual drives, the drive-group show, with lists, ranges, repeats,
// "vall" and "dall", the refusals and injected faults, the other wording, and what
// later runs see over one state file; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

struct VdCommandCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
    const char* status;  // the "Status" the document reports
};

void PrintTo(const VdCommandCase& c, std::ostream* os)
{
    *os << c.name;
}

class VdCommandsE2eTest : public ::testing::TestWithParam<VdCommandCase> {};

TEST_P(VdCommandsE2eTest, WholeOutputAndExitStatus)
{
    const VdCommandCase& c = GetParam();
    ScratchFolder dir;
    for (const auto& args : c.before) {
        runOnHost(dir, c.host, args);
    }
    RunResult r = runOnHost(dir, c.host, c.args);
    EXPECT_EQ(r.status, c.exitStatus);
    expectWholeOutput("vd_commands", c.name, c.args, r.out);
    if (std::find(c.args.begin(), c.args.end(), "J") != c.args.end()) {
        nlohmann::json parsed = nlohmann::json::parse(documentText(r.out));
        EXPECT_EQ(parsed.at("Controllers").at(0).at("Command Status").at("Status"), c.status);
    }
}

std::string replaced(std::string host, const std::string& from, const std::string& to)
{
    size_t at = host.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? host : host.replace(at, from.size(), to);
}

std::string ops()
{
    return sampleHost("vd-ops");
}

std::string opsWithFaults(const std::string& faults)
{
    return sampleHostWith("vd-ops", "\"instance\": 0,", "\"instance\": 0, \"faults\": " + faults + ",");
}

std::string defaultWithFaults(const std::string& faults)
{
    return defaultHostWith("\"instance\": 0,", "\"instance\": 0, \"faults\": " + faults + ",");
}

std::string oem3(const std::string& host)
{
    return replaced(host, "\"oem\": 1", "\"oem\": 3");
}

// The creation host (no virtual drives, no drive groups) with its first drive a global
// spare: a configuration of spares alone.
std::string sparesOnly()
{
    std::string host = replaced(sampleHost("create-edge"), "\"state\": \"UGood\"", "\"state\": \"GHS\"");
    return replaced(host, "\"enclosures\": [", "\"hotSpares\": [{\"drive\": \"60:0\"}],\n        \"enclosures\": [");
}

const char* const S = "Success";
const char* const F = "Failure";
const std::string kConfigReadFails = R"({"dcmd": [{"opcode": "0x04010000", "fwStatus": 3, "times": 9}]})";

std::vector<VdCommandCase> vdShows()
{
    return {
        // The list: the firmware reports 0, 1, 5, 3; "vall" shows them by number.
        {"VdListAll", defaultHost(), {}, {"/c0/vall", "show"}, 0, S},
        {"VdListAllJ", defaultHost(), {}, {"/c0/vall", "show", "J"}, 0, S},
        {"VdListOneMissing", defaultHost(), {}, {"/c0/v0,7", "show"}, 1, F},
        {"VdListRangeAndRepeats", defaultHost(), {}, {"/c0/v3-5,1,1", "show", "J"}, 1, F},
        {"VdListNoneConfigured", sampleHost("create-edge"), {}, {"/c0/vall", "show"}, 0, S},
        {"VdListNumberOnEmpty", sampleHost("create-edge"), {}, {"/c0/v0", "show", "J"}, 1, F},
        {"VdListConfigReadFails", defaultWithFaults(kConfigReadFails), {}, {"/c0/vall", "show"}, 3, F},
        {"VdListOnHba", defaultHost(), {}, {"/c1/vall", "show"}, 255, F},
        // The detail.
        {"VdDetailText", defaultHost(), {}, {"/c0/v1", "show", "all"}, 0, S},
        {"VdDetailJ", defaultHost(), {}, {"/c0/v0,1", "show", "all", "J"}, 0, S},
        {"VdDetailNoOsName", defaultHost(), {}, {"/c0/v1", "show", "all", "noosdrivename"}, 0, S},
        {"VdDetailOneMissingJ", defaultHost(), {}, {"/c0/v9,1", "show", "all", "J"}, 1, F},
        // Progress, each record standing still at its own point.
        {"ProgressCcAll", ops(), {}, {"/c0/vall", "show", "cc"}, 0, S},
        {"ProgressCcAllJ", ops(), {}, {"/c0/vall", "show", "consistencycheck", "J"}, 0, S},
        {"ProgressInit", ops(), {}, {"/c0/v0,10", "show", "init"}, 0, S},
        {"ProgressBgiCompleted", ops(), {}, {"/c0/v4,1", "show", "bgi"}, 0, S},
        {"ProgressOceWithoutTime", ops(), {}, {"/c0/v5,0", "show", "oce", "J"}, 0, S},
        {"ProgressEraseWithoutPercent", ops(), {}, {"/c0/v6", "show", "erase"}, 0, S},
        {"ProgressOneMissing", ops(), {}, {"/c0/v1,11", "show", "cc"}, 1, F},
        {"ProgressReadFails",
         opsWithFaults(R"({"dcmd": [{"opcode": "0x03080100", "fwStatus": 3, "after": 1}]})"),
         {},
         {"/c0/v0-2", "show", "init"},
         1,
         F},
        {"ProgressOceUnsupported", sampleHost("unreported-fields"), {}, {"/c0/vall", "show", "oce"}, 255, F},
        {"ProgressOtherWording", oem3(ops()), {}, {"/c0/v5,1", "show", "oce"}, 0, S},
    };
}

std::vector<VdCommandCase> dgShows()
{
    return {
        {"DgAll", defaultHost(), {}, {"/c0/dall", "show"}, 0, S},
        {"DgAllJ", defaultHost(), {}, {"/c0/dall", "show", "J"}, 0, S},
        // One group still lists every global spare; repeats and order do not matter.
        {"DgOneWithSpares", defaultHost(), {}, {"/c0/d0", "show"}, 0, S},
        {"DgRepeatsOutOfOrder", defaultHost(), {}, {"/c0/d2,0,0", "show"}, 0, S},
        {"DgOneNotFound", defaultHost(), {}, {"/c0/d0,5", "show"}, 255, F},
        {"DgOnlyNotFoundJ", defaultHost(), {}, {"/c0/d7", "show", "J"}, 255, F},
        {"DgAllNothing", sampleHost("create-edge"), {}, {"/c0/dall", "show"}, 0, S},
        {"DgNumberNothing", sampleHost("create-edge"), {}, {"/c0/d3", "show"}, 255, F},
        {"DgSparesOnly", sparesOnly(), {}, {"/c0/dall", "show"}, 0, S},
        {"DgShowAll", defaultHost(), {}, {"/c0/d1", "show", "all"}, 0, S},
        {"DgShowAllJ", defaultHost(), {}, {"/c0/dall", "show", "all", "J"}, 0, S},
        {"DgShowAllSelfEncryptingGroup", ops(), {}, {"/c0/d1,2", "show", "all"}, 0, S},
        {"DgConfigReadFails", defaultWithFaults(kConfigReadFails), {}, {"/c0/dall", "show"}, 3, F},
        {"DgOtherWording", oem3(ops()), {}, {"/c0/d1", "show", "all"}, 0, S},
    };
}

std::vector<VdCommandCase> cases()
{
    std::vector<VdCommandCase> all;
    for (auto part : {vdShows(), dgShows()}) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Runs, VdCommandsE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<VdCommandCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
