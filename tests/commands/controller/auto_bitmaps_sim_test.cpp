// Auto-configuration and auto-assignment in process over the simulated default site:
// the bitmaps the firmware got, byte for byte, and bitmaps the firmware answers that
// claim more than they hold or name ids the request has no room for; beside them the
// controller-function property writes, whose records show which functions were written.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/controller/AutoAssignCp.h"
#include "commands/controller/AutoCfgCp.h"
#include "commands/controller/CtrlFunc.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/TokenNumbers.h"
#include "output/OutputCapture.h"
#include "output/messages/Resource.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/ControllerRequests.h"

namespace {

using Options = std::vector<std::pair<int, std::string>>;

// The listed drives of enclosure 252 as the grammar hands "drives=" over.
Options drivesOf(const std::vector<int>& slots)
{
    Options o = {{TOKEN_DG, std::to_string(slots.size())}};
    for (int s : slots) {
        o.push_back({TOKEN_OBJ_ENCLOSURE, "252"});
        o.push_back({TOKEN_OBJ_PD, std::to_string(s)});
    }
    return o;
}

// The default site with a text replaced once.
std::string defaultWith(const std::vector<std::pair<std::string, std::string>>& edits)
{
    std::string host = simDefaultHostText();
    for (const auto& [from, to] : edits) {
        const size_t at = host.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            host.replace(at, from.size(), to);
    }
    return host;
}

class AutoBitmapsSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        endRun();
        Resource::resetForTest();
        json::Writer::resetForTest();
        gResStr = nullptr;
        CtrlSimTest::TearDown();
    }
    template <class T>
    int run(const Options& options, const std::string& host, U32 kept)
    {
        endRun();
        startClean(host);
        {
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            SimHost::instance().find(0)->keepSentRecordsOf.insert(kept);
            SimHost::instance().find(0)->dcmdAnswerHook = hook_;
        }
        gResStr = Resource::getInstance();
        json::Writer::setScreenForTest(screen_.stream());
        std::unique_ptr<T> processor(T::create(17));
        const int status = cptest::runProcessor(*processor, {TOKEN_SET, options});
        results_ = texts(processor->objObj);
        return status;
    }
    void endRun()
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        CLIHelper::resetForTest();
    }
    // The last record of the last request of the opcode: its bitmap or buffer.
    SimBytes sentMap(U32 opcode)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        const auto& calls = SimHost::instance().find(0)->dcmdSentRecords[opcode];
        return calls.empty() || calls.back().empty() ? SimBytes() : calls.back().back();
    }
    // "Operation=Value" of each result row.
    static std::vector<std::string> texts(const json::Object& response)
    {
        std::vector<std::string> out;
        for (auto section = response.Begin(); section != response.End(); ++section) {
            if (section->name != "Set Auto-configure behavior" && section->name != "Set Auto Assign info")
                continue;
            const json::Array& rows = section->element;
            for (auto r = rows.Begin(); r != rows.End(); ++r) {
                const json::Object& row = *r;
                const json::String& key = row["Operation"];
                const json::String& value = row.Find("Value") != row.End() ? row["Value"] : row["Result"];
                out.push_back(key.Value() + "=" + value.Value());
            }
        }
        return out;
    }
    // Bytes `length` long, zero but for the valid-bit count at `countAt` and the set bits.
    static SimBytes bitmap(U32 length, U32 countAt, U16 validBits, const std::vector<U32>& bits)
    {
        SimBytes b(length, 0);
        memcpy(b.data() + countAt, &validBits, 2);
        for (U32 bit : bits)
            b[countAt + 4 + bit / 8] |= static_cast<U8>(1u << (bit % 8));
        return b;
    }

    ScreenCapture screen_;
    std::function<void(U32, const U8*, U32, U8*, U32)> hook_;
    std::vector<std::string> results_;
};

Options immediateR0(const std::vector<int>& slots)
{
    Options o = {{TOKEN_IMMEDIATE, ""}, {TOKEN_RAID, ""}};
    for (const auto& d : drivesOf(slots))
        o.push_back(d);
    return o;
}

TEST_F(AutoBitmapsSimTest, ConfigurationBitmapHoldsIdsUpToTheHighestPersistentId)
{
    // The highest id (256) is one of the drives: it is asked for too.
    const std::string host = defaultWith({{"\"id\": 8,", "\"id\": 256,"}});
    EXPECT_EQ(run<AutoCfgCp>(immediateR0({6, 8}), host, QK8_DCMD_AUTO_CFG_SET_IMMEDIATE), 0);
    // Ids 0 to 256 in nine words after the count.
    EXPECT_EQ(sentMap(QK8_DCMD_AUTO_CFG_SET_IMMEDIATE), bitmap(40, 0, 257, {6, 256}));
    EXPECT_EQ(results_,
              (std::vector<std::string>{"Auto-configure behavior=Immediate-R0", "Configured PDs=252:6, 252:8"}));
}

TEST_F(AutoBitmapsSimTest, DriveThatDoesNotFitTheBitmapIsNotAskedForAndFails)
{
    const std::string host = defaultWith({{"\"id\": 6,", "\"id\": 300,"}});
    EXPECT_EQ(run<AutoCfgCp>(immediateR0({6, 8}), host, QK8_DCMD_AUTO_CFG_SET_IMMEDIATE), -1);
    EXPECT_EQ(sentMap(QK8_DCMD_AUTO_CFG_SET_IMMEDIATE), bitmap(40, 0, 257, {8}));
    EXPECT_EQ(results_, (std::vector<std::string>{"Auto-configure behavior=Immediate-R0", "Configured PDs=252:8",
                                                  "Failed PDs=252:6"}));
}

TEST_F(AutoBitmapsSimTest, SuccessBitmapIsReadOnlyWithinItsWords)
{
    // The answer claims every id and sets every bit it has.
    hook_ = [](U32 opcode, const U8*, U32 buffer, U8* data, U32 length) {
        if (opcode != QK8_DCMD_AUTO_CFG_SET_IMMEDIATE || buffer != 4 || length < 4)
            return;
        memset(data, 0xFF, length);
    };
    // One drive given, sixteen reported: the counts differ, though none of the given failed.
    EXPECT_EQ(run<AutoCfgCp>(immediateR0({6}), simDefaultHostText(), QK8_DCMD_AUTO_CFG_SET_IMMEDIATE), -1);
    ASSERT_EQ(results_.size(), 3u);
    // Every drive of the site is below 288, the ids the words hold.
    EXPECT_EQ(results_[1],
              "Configured PDs=252:2, 252:4, 252:6, 252:7, 252:8, 252:9, 252:10, 252:12, 252:13, 252:14, 252:15, "
              "252:16, 252:0, 252:1, 252:3, 252:5");
    EXPECT_EQ(results_[2], "Failed PDs=-");
}

TEST_F(AutoBitmapsSimTest, AssignmentOfVirtualDrivesSetsTheirTargetIds)
{
    const Options o = {
        {TOKEN_IMMEDIATE, ""}, {TOKEN_SUPERVISOR, ""}, {TOKEN_VD, "3,5"}, {TOKEN_OBJ_VD, "3"}, {TOKEN_OBJ_VD, "5"}};
    run<AutoAssignCp>(o, simDefaultHostText(), QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE);
    // Target ids 0 to 64 (the controller's 64 virtual drives and one): three words.
    SimBytes expected = bitmap(24, 8, 65, {3, 5});
    expected[0] = 1;  // a regular record
    expected[4] = 24;
    EXPECT_EQ(sentMap(QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE), expected);
    // The firmware assigned both (target ids 3 and 5 lie at places 3 and 2).
    EXPECT_EQ(results_,
              (std::vector<std::string>{"Immediate Auto Assign Policy-Supervisor=Success", "Configured VDs=3, 5"}));
}

TEST_F(AutoBitmapsSimTest, UnassignedListClaimingMoreThanTheRequestHoldsIsCut)
{
    hook_ = [](U32 opcode, const U8* mbox, U32 buffer, U8* data, U32 length) {
        U32 type = 0;
        memcpy(&type, mbox, 4);
        if (opcode != QK8_DCMD_QUERY_LIST_GET || type != QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED || buffer != 2 ||
            length < 4)
            return;
        const U16 claimed = 0xFFFF;
        memcpy(data, &claimed, 2);
    };
    const Options o = {{TOKEN_IMMEDIATE, ""}, {TOKEN_SUPERVISOR, ""}, {TOKEN_DG, "0"}, {TOKEN_OBJ_PD, "577"}};
    run<AutoAssignCp>(o, simDefaultHostText(), QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE);
    const SimBytes sent = sentMap(QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE);
    ASSERT_EQ(sent.size(), 48u);  // ids 0 to 256 in nine words
    U16 valid = 0;
    memcpy(&valid, sent.data() + 8, 2);
    EXPECT_EQ(valid, 288);
}

TEST_F(AutoBitmapsSimTest, LockedStateIsNeitherChangedNorWritten)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/multi-function.json");
    std::stringstream host;
    host << in.rdbuf();
    // "off" as the grammar stores it: the number of its token.
    const Options off = {{TOKEN_OBJ_FUNC_ALL, ""}, {TOKEN_STATE, "517"}};
    EXPECT_EQ(run<CtrlFunc>(off, host.str(), QK8_DCMD_CTRL_FUNC_PROP_SET), -1);
    // Functions 0 and 1 written whole with the state cleared; nothing for function 2,
    // whose state is locked, nor for function 3, which the firmware does not report.
    std::vector<std::pair<U8, U32>> written;
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        for (const auto& call : SimHost::instance().find(0)->dcmdSentRecords[QK8_DCMD_CTRL_FUNC_PROP_SET]) {
            ASSERT_FALSE(call.empty());
            ASSERT_EQ(call.back().size(), 56u);
            U32 status = 0;
            memcpy(&status, call.back().data() + 16, sizeof status);
            written.push_back({call.back()[8], status});
        }
    }
    // Each keeps its IO capability (bit 1).
    EXPECT_EQ(written, (std::vector<std::pair<U8, U32>>{{0, 2}, {1, 2}}));
}

}  // namespace
