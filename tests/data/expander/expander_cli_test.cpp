// The command interface of the Tivrel sample expander: each command's answer file
// against its golden file, the command block and the pieces as the expander got and
// gave them, the 100-second waits through the watched sleep, and the mended failure
// text, which goes into the file and the trace log, never onto standard output.
#include <gtest/gtest.h>

#include "data/expander/ExpanderReportSupport.h"

namespace {

using namespace expandertest;

// The sample host with an empty piece before the answer to "phyinfo ubm": a wait the
// sample host itself spares the programs run on it.
std::string withEmptyFirstPiece()
{
    std::string host = sampleHost("expanders.json");
    const std::string command = R"({"command": "phyinfo ubm", )";
    host.insert(host.find(command) + command.size(), R"("emptyFirst": 1, )");
    return host;
}

class ExpanderCliTest : public ExpanderSleepTest {
 protected:
    std::string run(const char* command, U8 length, int* status, U16 ses = kTivrelSes)
    {
        return report([&](FILE* f) { return manager_->processCliCommand(ses, f, command, length); }, status);
    }
};

TEST_F(ExpanderCliTest, EachCommandsAnswerMatchesItsGoldenFile)
{
    struct Case {
        const char* command;
        const char* file;
        bool emptyFirst;
        std::vector<U32> slept;
    } cases[] = {{"ubminfo", "ubm_info", false, {}},
                 {"phyinfo ubm", "phy_ubm_info", false, {}},
                 {"phyinfo ubm", "phy_ubm_info", true, {100}}};
    for (const Case& c : cases) {
        start(c.emptyFirst ? withEmptyFirstPiece() : sampleHost("expanders.json"));
        system_.slept.clear();
        int status = 1;
        const std::string text = run(c.command, static_cast<U8>(strlen(c.command)), &status);
        EXPECT_EQ(status, 0) << c.command;
        expectGolden(text, std::string(c.file) + "/tivrel.txt");
        EXPECT_EQ(system_.slept, c.slept) << c.command;
    }
}

TEST_F(ExpanderCliTest, TheBlockCarriesAtMost81CharactersAndPiecesFollowEachOther)
{
    start(sampleHost("expanders.json"));
    const std::string longCommand(90, 'c');
    int status = 1;
    run(longCommand.c_str(), 90, &status);
    EXPECT_EQ(status, 0);
    const SimDeviceCommand& write = SimHost::instance().find(0)->deviceLog.front();
    EXPECT_EQ(SimBytes(write.command.begin(), write.command.begin() + 10),
              (SimBytes{0x3B, 1, 0xC4, 0, 0, 0, 0, 0, 85, 0}));
    // The expander took the first 81 characters as its command.
    for (const SimEnclosure& e : SimHost::instance().find(0)->ctrl.enclosures) {
        if (e.id == kTivrel) {
            EXPECT_EQ(e.expander.cliCommand, std::string(81, 'c'));
        }
    }

    // "phyinfo ubm": one empty piece (6 bytes on), then pieces each where the last ended.
    start(withEmptyFirstPiece());
    run("phyinfo ubm", 11, &status);
    std::vector<U32> offsets;
    for (const SimBytes& cdb : deviceCdbs()) {
        if (cdb[0] == 0x3C) {
            EXPECT_EQ(SimBytes(cdb.begin(), cdb.begin() + 3), (SimBytes{0x3C, 1, 0xC4}));
            EXPECT_EQ(SimBytes(cdb.begin() + 6, cdb.begin() + 9), (SimBytes{0, 0x04, 0}));
            offsets.push_back(static_cast<U32>(cdb[3]) << 16 | cdb[4] << 8 | cdb[5]);
        }
    }
    EXPECT_EQ(offsets, (std::vector<U32>{0, 6, 6 + 6 + 12}));
}

TEST_F(ExpanderCliTest, AnAnswerThatNeverCompletesEndsAfter32EmptyPieces)
{
    start(expandersWith(kUnknown, R"("cli": [{"command": "ubminfo", "pieces": ["one ", "two"], "complete": false}])"));
    int status = 1;
    EXPECT_EQ(run("ubminfo", 7, &status, kUnknownSes), "one two\n");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(system_.slept, std::vector<U32>(32, 100));
}

TEST_F(ExpanderCliTest, AFailingPieceWritesItsErrorIntoTheFile)
{
    struct Case {
        const char* what;
        const char* faults;
        const char* text;
    } cases[] = {
        {"the command cannot be sent",
         R"("devices": [{"device": 132, "opcode": "0x3B", "sense": {"key": 5, "asc": "0x24"}}])", ""},
        {"the second piece cannot be read",
         R"("devices": [{"device": 132, "opcode": "0x3C", "after": 1, "sense": {"key": 4, "asc": "0x44"}}])",
         "UBM controller 0: ready\nERROR ERROR "},
    };
    for (const Case& c : cases) {
        start(withFaults(sampleHost("expanders.json"), c.faults));
        int status = 0;
        testing::internal::CaptureStdout();
        EXPECT_EQ(run("ubminfo", 7, &status), c.text) << c.what;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.what;
        EXPECT_EQ(status, -1) << c.what;
    }
}

}  // namespace
