// Virtual drive deletion, the configuration clear and the drive-group expansion run end
// to end: the object paths that name drives and groups (lists, "vall", "dall", numbers
// that name none), the boot-device guard and "force", "discardcache", the capability
// refusals, the firmware's refusals and what later runs see over one state file; text
// and JSON, whole output and exit status.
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

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("config_change", {
                                                         {"DeleteAllOfNone", "vd_commands/VdListNoneConfigured"},
                                                         {"DeleteNoneOfNone", "vd_commands/VdListNumberOnEmpty"},
                                                     });

struct ChangeCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const ChangeCase& c, std::ostream* os)
{
    *os << c.name;
}

class ConfigChangeE2eTest : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(ConfigChangeE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("config_change", GetParam(), E2eTime::kSystemTime);
}

std::string defaultFailing(const std::string& opcode, int fwStatus)
{
    return defaultHostWith("\"instance\": 0,", "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"" + opcode +
                                                   "\", \"fwStatus\": " + std::to_string(fwStatus) +
                                                   ", \"times\": 99}]},");
}

std::string defaultWithout(const char* capability)
{
    return defaultHostWith(std::string("\"") + capability + "\": 1", std::string("\"") + capability + "\": 0");
}

std::vector<ChangeCase> cases()
{
    const std::vector<std::string> clear = {"/c0", "delete", "config", "force"};
    return {
        // VD 0 holds the operating system and stays, VD 5 goes, VD 9 is none.
        {"DeleteGuarded", defaultHost(), {}, {"/c0/v0,5,9", "del"}, 255},
        {"DeleteGuardedJ", defaultHost(), {}, {"/c0/v0,5,9", "del", "J"}, 255},
        // "force" asks no boot question; the success rows are not shown.
        {"DeleteForced", defaultHost(), {}, {"/c0/v0,5", "delete", "force"}, 0},
        {"DeleteForcedJ", defaultHost(), {}, {"/c0/v0,5", "delete", "force", "J"}, 0},
        {"ShowAfterDelete", defaultHost(), {{"/c0/v3", "del", "force"}}, {"/c0", "show"}, 0},
        {"DeleteAllOfNone", defaultHost(), {clear}, {"/c0/vall", "del"}, 0},
        {"DeleteNoneOfNone", defaultHost(), {clear}, {"/c0/v0", "del", "J"}, 255},
        {"DeleteAllDiscardingCache", defaultHost(), {}, {"/c0/vall", "del", "discardcache", "force", "J"}, 0},
        // Without the capability the first drive asked about ends the command; an
        // invalid number before it keeps its row.
        {"DiscardCacheUnsupported",
         defaultWithout("adapterOperations.supportPurgeCacheDuringLDDelete"),
         {},
         {"/c0/v9,3", "del", "discardcache", "J"},
         255},
        {"DeleteRefused", defaultFailing("0x03090000", 4), {}, {"/c0/v3", "del", "force", "J"}, 255},
        // The firmware refuses a drive under expansion or erase; a running check ends
        // with its drive (VD 5 runs one).
        {"DeleteDuringExpansion",
         defaultHostWith("\"kind\": \"CC\"", "\"kind\": \"OCE\""),
         {},
         {"/c0/v1,5", "del", "force", "J"},
         255},
        {"DeleteDuringErase",
         defaultHostWith("\"kind\": \"CC\"", "\"kind\": \"Erase\""),
         {},
         {"/c0/v1", "del", "force"},
         255},
        {"DeleteBitmapRefused", defaultFailing("0x00010000", 4), {}, {"/c0/v3", "del"}, 255},
        // The configuration clear.
        {"ClearGuarded", defaultHost(), {}, {"/c0", "delete", "config"}, 255},
        {"ClearForced", defaultHost(), {}, clear, 0},
        {"ClearForcedJ", defaultHost(), {}, {"/c0", "delete", "config", "force", "J"}, 0},
        {"ShowAfterClear", defaultHost(), {clear}, {"/c0", "show"}, 0},
        {"ClearRefused", defaultFailing("0x04030000", 4), {}, clear, 4},
        // Drive-group expansion: a group whose arrays fit their drives is refused by
        // the firmware, a number beyond the groups is none.
        {"ExpandGroups", defaultHost(), {}, {"/c0/d0,5", "expand"}, 255},
        {"ExpandGroupsJ", defaultHost(), {}, {"/c0/d0,5", "expand", "J"}, 255},
        {"ExpandAllGroups", defaultHost(), {}, {"/c0/dall", "expand", "J"}, 0},
        {"ExpandWithoutGroups", defaultHost(), {clear}, {"/c0/dall", "expand"}, 255},
        {"ExpandResizeUnsupported",
         defaultWithout("adapterOperations.supportResizeArray"),
         {},
         {"/c0/d0", "expand"},
         255},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, ConfigChangeE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
