// The host diagnostic buffers, the diagnostic triggers and the terminal log end to end:
// each form with its refusals, the files written (the dump whole, the terminal log added
// at the end), the FDL buffer in place of a refused terminal log buffer and a controller
// without a terminal log; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("diag_buffers", {
                                                        {"TermlogBothRefused", "ctrl_maintenance/ComponentNotInFlash"},
                                                    });

struct DiagCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const DiagCase& c, std::ostream* os)
{
    *os << c.name;
}

class DiagBuffersE2eTest : public ::testing::TestWithParam<DiagCase> {};

TEST_P(DiagBuffersE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("diag_buffers", GetParam(), E2eTime::kSystemTime);
}

std::string refusing(const std::string& types)
{
    return defaultHostWith("\"instance\": 0,", "\"instance\": 0, \"faults\": {\"refusedDiagTypes\": [" + types + "]},");
}

std::string withoutTerminalLog()
{
    return defaultHostWith("\"DiagTtySize\": 9000", "\"DiagTtySize\": 0");
}

std::vector<DiagCase> cases()
{
    const std::vector<std::vector<std::string>> triggers = {
        {"/c0", "trigger", "set", "event", "eventvalue=0x22"},
        {"/c0", "trigger", "set", "mpi", "iocloginfo=0x31120000", "iocstatus=0x45"},
        {"/c0", "trigger", "set", "scsi", "sensekey=0x3", "asc=0x11", "ascq=0x0"}};
    return {
        {"Query", defaultHost(), {}, {"/c0", "db", "query"}, 0},
        // The host NVMe driver does not answer the query: a failure, not empty rows,
        // whose status is the driver's own answer.
        {"QueryBehindHostNvmeDriver", defaultHost(), {}, {"/c2", "db", "query"}, 5},
        {"QueryJ", defaultHost(), {}, {"/c0", "db", "query", "J"}, 0},
        {"GetUnalignedSize",
         defaultHost(),
         {},
         {"/c0", "db", "get", "type=trace", "offset=0", "size=6", "file=d"},
         255},
        {"GetLongOffset",
         defaultHost(),
         {},
         {"/c0", "db", "get", "type=trace", "offset=123456789", "size=8", "file=d"},
         255},
        // The query lists the trace buffer as 60 KiB: all of it can be read, no more.
        {"GetListedSize", defaultHost(), {}, {"/c0", "db", "get", "type=trace", "offset=0", "size=61440", "file=d"}, 0},
        {"GetBeyondListedSize",
         defaultHost(),
         {},
         {"/c0", "db", "get", "type=trace", "offset=0x4", "size=61440", "file=d"},
         255},
        {"RegisterNotAllocated",
         defaultHostWith("\"type\": 2,", "\"type\": 4,"),
         {},
         {"/c0", "db", "register", "type=fw"},
         255},
        {"ManagePause", defaultHost(), {}, {"/c0", "db", "manage", "type=trace", "action=pause"}, 0},
        {"QueryAfterPause",
         defaultHost(),
         {{"/c0", "db", "manage", "type=trace", "action=pause"}},
         {"/c0", "db", "query"},
         0},
        {"TriggersNoneSet", defaultHost(), {}, {"/c0", "trigger", "get", "type=event"}, 0},
        {"TriggerEventAndMpi", defaultHost(), triggers, {"/c0", "trigger", "get", "type=event,mpi", "J"}, 0},
        {"TriggerAll", defaultHost(), triggers, {"/c0", "trigger", "get", "type=all"}, 0},
        {"TriggerGlobalTooLong", defaultHost(), {}, {"/c0", "trigger", "set", "global=0x12345678901234567"}, 255},
        {"TriggerDeleteScsi", defaultHost(), triggers, {"/c0", "trigger", "delete", "type=scsi"}, 0},
        // The terminal log.
        {"TermlogShown", defaultHost(), {}, {"/c0", "show", "termlog", "file=term.log"}, 0},
        {"TermlogFromTheFdlBuffer", refusing("48"), {}, {"/c0", "show", "termlog", "file=term.log", "J"}, 0},
        {"TermlogBothRefused", refusing("48, 32"), {}, {"/c0", "show", "termlog", "file=term.log"}, 7},
        {"TermlogFileCannotBeMade", defaultHost(), {}, {"/c0", "show", "termlog", "file=no/such/term.log"}, 255},
        {"TermlogDeleted", defaultHost(), {}, {"/c0", "delete", "termlog"}, 0},
        {"TermlogShownAfterDelete",
         defaultHost(),
         {{"/c0", "delete", "termlog"}},
         {"/c0", "show", "termlog", "file=term.log"},
         0},
        {"TermlogDeleteWithoutLog", withoutTerminalLog(), {}, {"/c0", "delete", "termlog", "J"}, 255},
        {"TermlogShowWithoutLog", withoutTerminalLog(), {}, {"/c0", "show", "termlog", "file=term.log"}, 7},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, DiagBuffersE2eTest, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

std::string fileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The dump holds exactly the bytes asked for; the terminal log is added at the end of
// the file, so that two shows hold it twice.
TEST(DiagBufferFilesE2eTest, DumpWholeAndTerminalLogAppended)
{
    ScratchFolder dir;
    RunResult got =
        runOnHost(dir, defaultHost(), {"/c0", "db", "get", "type=trace", "offset=0x10", "size=64", "file=d"});
    EXPECT_EQ(got.status, 0) << got.out;
    EXPECT_EQ(fileText(dir.path() + "/d").size(), 64u);
    dir.write("term.log", "earlier\n");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runOnHost(dir, defaultHost(), {"/c0", "show", "termlog", "file=term.log"}).status, 0);
    }
    const std::string log = fileText(dir.path() + "/term.log");
    ASSERT_EQ(log.size(), 8u + 2 * 9000u);
    EXPECT_EQ(log.substr(0, 8), "earlier\n");
    EXPECT_EQ(log.substr(8, 9000), log.substr(8 + 9000));
    EXPECT_EQ(log.substr(8, 15), "tty line 000000");
}

// A deleted terminal log is empty for later runs: a show adds nothing to the file, and
// its pause and resume are still accepted.
TEST(DiagBufferFilesE2eTest, DeletedTerminalLogHoldsNothing)
{
    ScratchFolder dir;
    ASSERT_EQ(runOnHost(dir, defaultHost(), {"/c0", "delete", "termlog"}).status, 0);
    dir.write("term.log", "earlier\n");
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(runOnHost(dir, defaultHost(), {"/c0", "show", "termlog", "file=term.log"}).status, 0);
    }
    EXPECT_EQ(fileText(dir.path() + "/term.log"), "earlier\n");
    EXPECT_EQ(runOnHost(dir, defaultHost(), {"/c0", "delete", "termlog"}).status, 0);
}

// The whole trace buffer the query lists (60 KiB) lands in the file.
TEST(DiagBufferFilesE2eTest, WholeTraceBufferRead)
{
    ScratchFolder dir;
    RunResult got =
        runOnHost(dir, defaultHost(), {"/c0", "db", "get", "type=trace", "offset=0", "size=61440", "file=d"});
    EXPECT_EQ(got.status, 0) << got.out;
    const std::string d = fileText(dir.path() + "/d");
    ASSERT_EQ(d.size(), 61440u);
    EXPECT_EQ(static_cast<unsigned char>(d[61439]), static_cast<unsigned char>(61439 ^ 1));
}

}  // namespace
