// Virtual drive creation in process over the simulated creation-edge host: how the
// drive items are cut into spans (the controller's span layout for RAID 10 and 00),
// the sizes that reach the firmware for drives of 512 and 4096 bytes and each strip,
// placements after a named virtual drive, and the policy defaults of each medium.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/configuration/AddVDCp.h"
#include "data/CtrlSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "frontend/CommandLine.h"
#include "grammar/CmdObject.h"
#include "grammar/KeyValue.h"
#include "grammar/LexerInterface.h"
#include "grammar/Parser.h"
#include "grammar/families/DriveLists.h"
#include "platform/sim/SimHost.h"
#include "wire/qk8/LogicalDrive.h"

namespace {

constexpr U32 kSpanList = 0x04060000;

std::string sampleHostText(const std::string& name)
{
    std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name + ".json");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The options the program's grammar makes of a command line.
std::vector<cptest::Option> parse(const std::string& typed)
{
    resetLexerStateForTest();
    drivelist::resetForTest();
    std::string line = cmdline::normalise(typed + " ", false);
    std::vector<char> buffer(line.begin(), line.end());
    buffer.push_back('\0');
    CmdObject cmd;
    char* error = nullptr;
    TokenList* tokens = tokenizeWith(&npparse, buffer.data(), &cmd, &error);
    EXPECT_NE(tokens, nullptr) << typed << ": " << (error != nullptr ? error : "");
    delete[] error;
    destroyTokenList(tokens);
    std::vector<cptest::Option> out;
    for (KeyValue* kv : *cmd.getAttributeList())
        out.emplace_back(kv->getKey(), kv->getValue());
    releaseRunOptions();
    return out;
}

// The LD parameters of every configuration add the firmware received.
std::vector<QK8_LD_PARAMETERS> sentParameters()
{
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    std::vector<QK8_LD_PARAMETERS> out;
    for (const auto& add : SimHost::instance().find(0)->configAdds) {
        const std::vector<U8>& b = add[4];
        if (b.size() < 8)
            continue;
        U16 count = static_cast<U16>(b[2] | (b[3] << 8));
        for (U16 i = 0; i < count && 8 + (i + 1) * sizeof(QK8_LD_PARAMETERS) <= b.size(); ++i) {
            QK8_LD_PARAMETERS p;
            std::memcpy(&p, b.data() + 8 + i * sizeof p, sizeof p);
            out.push_back(p);
        }
    }
    return out;
}

class AddVdSimTest : public ctrltest::CtrlSimTest {
 protected:
    void TearDown() override
    {
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
        CtrlSimTest::TearDown();
    }
    // One run of "/c0 <line>" on a host; the processor stays for its members.
    int run(const std::string& host, const std::string& line, bool clean = true)
    {
        if (clean)
            startClean(host);
        else
            start(host);
        ConfigDataManager::freeList();
        DriveDataManager::resetForTest();
        CLIHelper::resetForTest();
        const cptest::Command command{ParsedObject::NO_TOKEN, parse("/c0 " + line)};
        processor_.reset(AddVDCp::create(17));
        return cptest::runProcessor(*processor_, command);
    }
    std::vector<std::array<U8, 32>> mailboxes(U32 opcode)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(0)->dcmdMailboxes[opcode];
    }

    std::unique_ptr<AddVDCp> processor_;
};

struct SpanCase {
    const char* line;
    int status;
    U16 spans, perSpan;
    U8 layoutLevel;  // 0: no layout asked
    U16 layoutDrives;
};

TEST_F(AddVdSimTest, DriveItemsAreCutIntoSpans)
{
    const std::vector<SpanCase> cases = {
        {"add vd r10 drives=60:0-7", 0, 4, 2, 1, 8},
        {"add vd r00 drives=60:0-3", 0, 2, 2, 2, 4},
        {"add vd r50 drives=60:0-2 drives=60:3-5", 0, 2, 3, 0, 0},
        {"add vd r50 drives=60:0-5 pdperarray=3", 0, 2, 3, 0, 0},
        {"add vd r5 drives=60:0-3", 0, 1, 4, 0, 0},
        {"add vd r1 drives=60:0-1", 0, 1, 2, 0, 0},
        // The last array runs out of drives.
        {"add vd r50 drives=60:0-3 drives=60:4-6", 8235, 0, 0, 0, 0},
    };
    const std::string host = sampleHostText("create-edge");
    for (const SpanCase& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(run(host, c.line), c.status);
        auto* lists = processor_->driveLists();
        if (c.status == 0) {
            ASSERT_NE(lists, nullptr);
            ASSERT_EQ(lists->getCount(), c.spans);
            for (U16 i = 0; i < lists->getCount(); ++i)
                EXPECT_EQ(lists->get(i)->getCount(), c.perSpan);
        }
        const auto layouts = mailboxes(kSpanList);
        if (c.layoutLevel == 0) {
            EXPECT_TRUE(layouts.empty());
        } else {
            ASSERT_EQ(layouts.size(), 1u);
            EXPECT_EQ(layouts[0][0], c.layoutLevel);
            EXPECT_EQ(layouts[0][2] | (layouts[0][3] << 8), c.layoutDrives);
        }
    }
}

struct SizeCase {
    const char* name;
    std::string host;
    const char* line;
    U64 numBlocks;  // per drive, in the drives' blocks
    U8 stripCode;
};

TEST_F(AddVdSimTest, SizesReachTheFirmwareInWholeStripsOfTheDrivesBlocks)
{
    // "1gb" is 2000000 blocks of 512 bytes (the grammar's conversion); on one drive
    // of 512 bytes that is 7812.5 strips of 128 KiB (the HDD default, 256 blocks),
    // rounded up to 7813; strip 256 KiB (512 blocks) gives 3907 strips; on two
    // mirrored 4096-byte drives the same size is 250000 blocks, strips of 32 blocks.
    const std::string edge = sampleHostText("create-edge");
    const std::vector<SizeCase> cases = {
        {"Strip128On512", edge, "add vd r0 size=1gb drives=60:0", 7813ull * 256, 8},
        {"Strip256On512", edge, "add vd r0 size=1gb drives=60:0 strip=256", 3907ull * 512, 9},
        {"Strip64On512", edge, "add vd r0 size=1gb drives=60:0 strip=64", 15625ull * 128, 7},
        {"Strip128On4K", edge, "add vd r1 size=1gb drives=60:8-9", 7813ull * 32, 8},
        // RAID 5 on four drives: three data drives share the size.
        {"Raid5Shares", edge, "add vd r5 size=3gb drives=60:0-3", 7813ull * 256, 8},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.host, c.line), 0);
        const auto sent = sentParameters();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].numBlocks, c.numBlocks);
        EXPECT_EQ(sent[0].stripSize, c.stripCode);
    }
}

TEST_F(AddVdSimTest, ThreeSizesAfterAVirtualDriveFollowEachOther)
{
    // Drive group 1 of the default site: VD 1 (1024000000 blocks per drive) and VD 5
    // (512000000) on three drives of 3516328368 blocks, strips of 256 KiB; the new
    // drives start where the one before ends, and "remaining" takes the rest.
    EXPECT_EQ(run(simDefaultHostText(), "add vd r5 size=10gib,20gib,remaining drives=252:2-4 strip=256 aftervd=5"), 0);
    const auto sent = sentParameters();
    ASSERT_EQ(sent.size(), 3u);
    const U64 tenGiBPerDrive = 10485760ull, twentyGiBPerDrive = 20971520ull;  // 512-byte blocks on two data drives
    EXPECT_EQ(sent[0].startBlock, 1536000000ull);
    EXPECT_EQ(sent[0].numBlocks, tenGiBPerDrive);
    EXPECT_EQ(sent[1].startBlock, 1536000000ull + tenGiBPerDrive);
    EXPECT_EQ(sent[1].numBlocks, twentyGiBPerDrive);
    EXPECT_EQ(sent[2].startBlock, 1536000000ull + tenGiBPerDrive + twentyGiBPerDrive);
    EXPECT_EQ(sent[2].startBlock + sent[2].numBlocks <= 3516328368ull, true);
}

struct DefaultsCase {
    const char* name;
    std::string host;
    const char* line;
    int status;
    U8 strip, driveCache, write, read;
};

TEST_F(AddVdSimTest, PoliciesNotGivenTakeTheDefaultsOfTheMedium)
{
    const std::string edge = sampleHostText("create-edge");
    const std::vector<DefaultsCase> cases = {
        // HDD: strip 8, drive cache 2, cache byte 5 = write back and read ahead.
        {"HardDisks", edge, "add vd r1 drives=60:0-1", 0, 8, 2, 0, 0},
        // SSD: cache byte 1 = write back, no read ahead; drive cache 1.
        {"Ssds", edge, "add vd r1 drives=60:10-11 strip=64", 0, 7, 1, 0, 2},
        // Given policies stand.
        {"Given", edge, "add vd r1 drives=60:0-1 pdcache=off wt ra strip=64", 0, 7, 2, 1, 0},
        // NVMe on the default site: strip 9.
        {"Nvme", simDefaultHostText(), "add vd r0 drives=252:8", 0, 9, 0, 0, 2},
        // No SSD strip default on the edge host.
        {"SsdWithoutStrip", edge, "add vd r1 drives=60:10-11", -1, 255, 0, 0, 0},
    };
    for (const DefaultsCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.host, c.line), c.status);
        if (c.status != 0)
            continue;
        EXPECT_EQ(processor_->stripCode(), c.strip);
        EXPECT_EQ(processor_->driveCache(), c.driveCache);
        EXPECT_EQ(processor_->writePolicy(), c.write);
        EXPECT_EQ(processor_->readPolicy(), c.read);
    }
}

}  // namespace
