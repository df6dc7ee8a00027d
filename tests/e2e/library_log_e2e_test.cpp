// The library's own answers reached from the command line: showing a controller
// sends the controller information through the library's answer, whose trace the
// library log keeps at level 2, and the output is the same with and without it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/E2eTexts.h"
#include "e2e/RunProgram.h"

namespace {

std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LogCase {
    const char* host;
    std::vector<const char*> lines;  // in the library log
};

TEST(LibraryLogE2eTest, ControllerShowGoesThroughTheLibrarysControllerInformation)
{
    const LogCase cases[] = {
        {"default", {"getControllerInfo: Entry", "getControllerInfo: Exit nRetValue=0x0"}},
        // An HBA whose firmware leaves its serial number to manufacturing page 1.
        {"drive-faults",
         {"getControllerInfo: Entry", "getControllerSerialNumber: vpdLength=0x210 pManPage1->VPD[0]=0x82",
          "getControllerInfo: Exit nRetValue=0x0"}},
    };
    for (const LogCase& c : cases) {
        ScratchFolder plain;
        RunResult without = runOnHost(plain, sampleHost(c.host), {"/c0", "download", "file=fw.rom", "fwtype=2"});
        ScratchFolder logged;
        logged.write("arklib8conf.ini", "DEBUGLEVEL=2\n");
        RunResult with = runOnHost(logged, sampleHost(c.host), {"/c0", "download", "file=fw.rom", "fwtype=2"});
        EXPECT_EQ(with.out, without.out) << c.host;
        EXPECT_EQ(with.status, without.status) << c.host;
        EXPECT_EQ(with.out, envelopeOpening() + statusBlock("0", "Failure", kUnsupported) + "\n" + kEnd) << c.host;
        std::string log = fileText(logged.path() + "/arklib8debug.txt");
        for (const char* line : c.lines)
            EXPECT_NE(log.find(line), std::string::npos) << c.host << ": " << line;
        EXPECT_EQ(fileText(plain.path() + "/arklib8debug.txt"), "") << c.host << ": no log without the level";
    }
}

}  // namespace
