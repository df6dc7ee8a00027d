// The flash table reports of the Joxen and the Tivrel sample expanders: each whole file
// against its golden file, the Tivrel report's 10-second wait through the watched
// sleep, and the tables at their edges on hosts changed in one place.
#include <gtest/gtest.h>

#include "data/expander/ExpanderFlashTables.h"
#include "data/expander/ExpanderReportSupport.h"

namespace {

using namespace expandertest;

// Both helpers hand a facade call to report(), which gives back what the call wrote to its file
// and stores the return value in status. They use manager_, so start() has to put a host in place
// first.
class ExpanderFlashTest : public ExpanderSleepTest {
 protected:
    std::string joxen(U16 ses, int* status)
    {
        return report([&](FILE* f) { return manager_->processEnclShowFtblCommand(ses, f); }, status);
    }
    std::string tivrel(U16 ses, int* status)
    {
        return report([&](FILE* f) { return manager_->tivreliSGPrintFlashTable(ses, f, 1); }, status);
    }
};

TEST_F(ExpanderFlashTest, EachFamilysTableMatchesItsGoldenFile)
{
    start(sampleHost("expanders.json"));
    // 1 is a value neither report is expected to return, so a 0 below must have come from the
    // call.
    int status = 1;
    expectGolden(joxen(kSas3Ses, &status), "show_ftbl/sas3.txt");
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(system_.slept.empty());
    status = 1;
    expectGolden(tivrel(kTivrelSes, &status), "show_ftbl/tivrel.txt");
    EXPECT_EQ(status, 0);
    // The list is not cleared between the two reports, so the single 10 also shows that the Joxen
    // report added no wait.
    EXPECT_EQ(system_.slept, std::vector<U32>{10});
    EXPECT_EQ(gptrFirmware, nullptr);
}

TEST_F(ExpanderFlashTest, JoxenTablesAtTheirEdges)
{
    // The members are JSON laid over the host. In the flash lists, 4 fill bytes, 12 signature
    // bytes and 64 fill bytes put the table offset at 0x50. An offset of 0x54 therefore points at
    // the very next word, where 00000007 reads as version 7 in the low half and 0 entries in the
    // high half.
    struct Case {
        const char* what;
        const char* members;
        const char* text;
        int status;
    } cases[] = {
        {"no firmware on the flash", "", "There is no valid firmware on the flash.\n", -1},
        {"one signature wrong", R"("flash": ["f:4:00", "w:C0EABAA0 C0BAEAA0 C0BAA0EB"])",
         "There is no valid firmware on the flash.\n", -1},
        {"a table of no entries",
         R"("flash": ["f:4:00", "w:C0EABAA0 C0BAEAA0 C0BAA0EA", "f:64:00", "w:54", "w:00000007"])",
         "Flash Table Information: \nFlash Table Version : 0x0007\nTotal Flash Entries : 0\n\n"
         "Index   Region               Id    Offset      Size        Data   \n",
         0},
        {"a table beyond the address space",
         R"("flash": ["f:4:00", "w:C0EABAA0 C0BAEAA0 C0BAA0EA", "f:64:00", "w:FFFFFF00"])",
         "There is no valid firmware on the flash.\n", -1},
        {"the header cannot be read", R"("failAddresses": ["0x10000040"])",
         "Unable to read the flash firmware header.\n", -1},
        {"the table's first word cannot be read",
         R"("flash": ["f:4:00", "w:C0EABAA0 C0BAEAA0 C0BAA0EA", "f:64:00", "w:60"], "failAddresses": ["0x10000060"])",
         "Unable to read the flash table offset header.\n", -1},
        {"the whole table cannot be read",
         R"("flash": ["f:4:00", "w:C0EABAA0 C0BAEAA0 C0BAA0EA", "f:64:00", "w:54", "w:00010001"],
            "failAddresses": ["0x10000058"])",
         "Unable to read the complete flash table.\n", -1},
    };
    for (const Case& c : cases) {
        start(expandersWith(kSas3_5, c.members));
        int status = 1;
        EXPECT_EQ(joxen(kSas3_5Ses, &status), c.text) << c.what;
        EXPECT_EQ(status, c.status) << c.what;
    }
}

TEST_F(ExpanderFlashTest, TivrelTablesAtTheirEdges)
{
    // One text serves all the cases, because the report does not tell the causes apart.
    const std::string invalid = "Invalid or SBR/Bootloader regions are not available. Unable to get flash table\n";
    struct Case {
        const char* what;
        // In the third case the word at byte 80 is 0x60, and 12 fill bytes bring the table to byte
        // 96. Its first word announces 3 entries, with only 28 of the region's 128 bytes left
        // behind it.
        const char* members;
    } cases[] = {
        {"no boot region", ""},
        {"a table offset of 0xFFFFFFFF",
         R"("regions": [{"id": "0xE0", "size": 128, "bytes": ["f:80:00", "w:FFFFFFFF"]}])"},
        {"a table reaching past the region",
         R"("regions": [{"id": "0xE0", "size": 128, "bytes": ["f:80:00", "w:60", "f:12:00", "w:00030001"]}])"},
        {"a boot region shorter than its header", R"("regions": [{"id": "0xE0", "size": 16}])"},
        {"a failing chunk", R"("regions": [{"id": "0xE0", "size": 128, "failAt": 0}])"},
    };
    for (const Case& c : cases) {
        start(expandersWith(kUnknown, c.members));
        // Without this the waits of earlier cases would pile up and the check for a single 10
        // would fail.
        system_.slept.clear();
        int status = 1;
        EXPECT_EQ(tivrel(kUnknownSes, &status), invalid) << c.what;
        EXPECT_EQ(status, -1) << c.what;
        EXPECT_EQ(system_.slept, std::vector<U32>{10}) << c.what;
        // The global pointer has to be null after a failure as well, not just after a whole
        // report.
        EXPECT_EQ(gptrFirmware, nullptr) << c.what;
    }
    EXPECT_STREQ(joxiGetRegionTypeAsString(10), "Core Dump");
    EXPECT_STREQ(joxiGetRegionTypeAsString(11), "Unknown");
}

}  // namespace
