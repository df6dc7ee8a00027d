// The drive state command in process over the simulated default site: every state
// option as the firmware receives it (opcode and mailbox: the drive's reference, the
// state, the allocation-unit status, force and no-auto-assign), and the refusals that
// end the command before any request.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/drive/SetDrvStateCp.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "platform/sim/SimHost.h"

namespace {

constexpr U32 kStateSet = 0x02030100, kMarkMissing = 0x02080100;

struct Expected {
    U32 opcode = 0;  // 0: no change request at all
    U16 state = 0, au = 0;
    U8 force = 0, noAutoAssign = 0;
};

struct StateCase {
    const char* name;
    std::vector<std::pair<int, std::string>> options;  // after the path /c0/e252/sN
    U16 slot;
    std::string host;  // empty: the default site
    Expected sent;
    int status;
};

class SetDriveStateSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        endRun();
        CtrlSimTest::TearDown();
    }
    // One run of the command on controller 0 in the RAID personality; `clean` starts
    // from a state file no earlier run wrote.
    int run(const StateCase& c, bool clean = true)
    {
        const std::string host = c.host.empty() ? simDefaultHostText() : c.host;
        if (clean)
            startClean(host);
        else
            start(host);
        cptest::Command command{ParsedObject::NO_TOKEN,
                                {{TOKEN_OBJ_ENCLOSURE, "252"}, {TOKEN_OBJ_SLOT, std::to_string(c.slot)}}};
        command.options.insert(command.options.end(), c.options.begin(), c.options.end());
        std::unique_ptr<SetDrvStateCp> processor(SetDrvStateCp::create(17));
        return cptest::runProcessor(*processor, command);
    }
    // What a run leaves behind, as the end of a process would; the state file stays.
    void endRun()
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
    }
    std::vector<std::array<U8, 32>> mailboxes(U32 opcode)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(0)->dcmdMailboxes[opcode];
    }
};

U16 word(const std::array<U8, 32>& m, int at)
{
    return static_cast<U16>(m[at] | (m[at + 1] << 8));
}

TEST_F(SetDriveStateSimTest, EveryOptionReachesTheFirmwareAsItsMailboxSays)
{
    const int F = TOKEN_FORCE;
    std::string noForceOnline = simDefaultHostText();
    const std::string bit = "\"pdOperations.supportForceOnline\": 1";
    noForceOnline.replace(noForceOnline.find(bit), bit.size(), "\"pdOperations.supportForceOnline\": 0");
    std::string noSecurity = simDefaultHostText();
    const std::string vaultin = "\"adapterOperations.supportVaultin\": 1";
    noSecurity.replace(noSecurity.find(vaultin), vaultin.size(), "\"adapterOperations.supportVaultin\": 0");
    const std::vector<StateCase> cases = {
        {"OfflineOnAConfiguredDrive", {{TOKEN_OFFLINE, ""}}, 3, "", {kStateSet, 2, 7, 0, 0}, 0},
        {"FailedOnAConfiguredDrive", {{TOKEN_FAILED, ""}}, 3, "", {kStateSet, 2, 8, 0, 0}, 0},
        // Online on a configured drive: state 2 with status online; the firmware wants force.
        {"OnlineOnAConfiguredDrive", {{TOKEN_ONLINE, ""}}, 3, "", {kStateSet, 2, 9, 0, 0}, 0x0B},
        {"OnlineForce", {{TOKEN_ONLINE, ""}, {F, ""}}, 3, "", {kStateSet, 2, 9, 1, 0}, 0x0B},
        {"OnlineOnAnUnconfiguredDrive", {{TOKEN_ONLINE, ""}}, 6, "", {kStateSet, 2, 0, 0, 0}, 0x0B},
        {"GoodKeepsTheState", {{TOKEN_GOOD, ""}}, 6, "", {kStateSet, 1, 3, 0, 0}, 0x0B},
        {"BadKeepsTheState", {{TOKEN_BAD, ""}}, 6, "", {kStateSet, 1, 4, 0, 0}, 0},
        {"UconfOfAHostDrive", {{TOKEN_UCONF, ""}}, 7, "", {kStateSet, 1, 0, 0, 0}, 0},
        {"JbodAsAdvancedHost", {{TOKEN_JBOD, ""}}, 6, "", {kStateSet, 5, 0, 0, 0}, 0},
        {"JbodForceNoAutoAssign",
         {{TOKEN_JBOD, ""}, {F, ""}, {TOKEN_NOAUTOASSIGN, ""}},
         6,
         "",
         {kStateSet, 5, 0, 1, 1},
         0},
        {"Missing", {{TOKEN_MISSING, ""}}, 3, "", {kMarkMissing}, 0x0B},
        // Refusals of the controller's capabilities: nothing is sent.
        {"SecurityNotEnabled", {{TOKEN_SECURITY, "on"}}, 7, noSecurity, {}, -1},
        {"ForceOnlineUnsupported", {{TOKEN_ONLINE, ""}, {F, ""}}, 3, noForceOnline, {}, -1},
        {"EmptySlot", {{TOKEN_BAD, ""}}, 11, "", {}, -1},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int status = run(c);
        EXPECT_EQ(status, c.status);
        const auto sets = mailboxes(kStateSet);
        const auto missing = mailboxes(kMarkMissing);
        if (c.sent.opcode == 0) {
            EXPECT_TRUE(sets.empty());
            EXPECT_TRUE(missing.empty());
        } else {
            const auto& sent = c.sent.opcode == kStateSet ? sets : missing;
            ASSERT_EQ(sent.size(), 1u);
            const std::array<U8, 32>& m = sent[0];
            // Word 0: the drive's reference, its persistent id in the low half (the
            // default host's drives of slots 3 and 10 have the ids 19 and 11).
            EXPECT_EQ(word(m, 0), c.slot == 3 ? 19 : c.slot == 10 ? 11 : c.slot);
            if (c.sent.opcode == kStateSet) {
                EXPECT_EQ(word(m, 4), c.sent.state);
                EXPECT_EQ(word(m, 6), c.sent.au);
                EXPECT_EQ(m[8], c.sent.force);
                EXPECT_EQ(m[9], c.sent.noAutoAssign);
            }
        }
        endRun();
    }
}

TEST_F(SetDriveStateSimTest, SmartStateOfASataDriveIsKeptForTheNextRun)
{
    auto smartOnInModel = [] {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        for (const SimDrive& d : SimHost::instance().find(0)->ctrl.drives)
            if (d.id == 7)
                return d.health.smartEnabled;
        return true;
    };
    const std::string on = std::to_string(TOKEN_ON), off = std::to_string(TOKEN_OFF);
    EXPECT_EQ(run({"Off", {{TOKEN_SMART_STATE, off}}, 7, "", {}, 0}), 0);
    // A new run over the same state file finds it off.
    endRun();
    EXPECT_EQ(run({"OffAgain", {{TOKEN_SMART_STATE, off}}, 7, "", {}, 0}, false), 0);
    EXPECT_FALSE(smartOnInModel());
    endRun();
    EXPECT_EQ(run({"On", {{TOKEN_SMART_STATE, on}}, 7, "", {}, 0}, false), 0);
    EXPECT_TRUE(smartOnInModel());
}

}  // namespace
