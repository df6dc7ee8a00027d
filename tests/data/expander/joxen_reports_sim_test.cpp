// The Joxen phy and route reports through the facade and library to the simulated
// expanders of the sample host: each report's whole file per expander against its
// golden file, the register map's addresses as the expander got them, and the edges
// of the phy record and of the reports on hosts changed in one place.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "data/expander/ExpanderReportSupport.h"
#include "data/expander/JoxenPhy.h"
#include "wire/MpiDevice.h"

namespace {

using namespace expandertest;

// One simulated expander as the reports address it. enclosure is the first handle a report gets,
// the one its phy count depends on; ses is the SES device that takes the register reads; gen3_5
// picks the register map, 0 for SAS3 and 1 for SAS3.5. name doubles as the stem of the golden
// file, as in route/sas3.txt.
struct Expander {
    const char* name;
    U16 enclosure, ses;
    U8 gen3_5;
};
// Later tests take these entries by position, [0] as SAS3 and [1] as SAS3.5, so the order matters.
constexpr Expander kJoxens[] = {{"sas3", kSas3, kSas3Ses, 0}, {"sas3_5", kSas3_5, kSas3_5Ses, 1}};

using Report = int (DriveDataManager::*)(U16, U16, FILE*, U8);
// file is both the golden directory of the report and its label in failure messages.
struct ReportRow {
    const char* file;
    Report run;
};
// The golden test and the missing-expander test both walk this table. A report added here
// therefore needs one golden file per expander and must print the same phy count error as the
// others.
constexpr ReportRow kReports[] = {
    {"phy_speed", &DriveDataManager::processJoxPhySpeedInfo},
    {"phy_da", &DriveDataManager::processJoxPhyDirectAttachedInfo},
    {"phy_edfb", &DriveDataManager::processJoxPhyEdfbInfo},
    {"phy_error_counters", &DriveDataManager::processJoxPhyErrorCounters},
    {"route", &DriveDataManager::processJoxRouteInfo},
};

class JoxenReportTest : public ExpanderReportTest {
 protected:
    // Calls a report through its member pointer on the fixture's manager. The text written to the
    // FILE comes back as the result, and the report's own return value goes to status.
    std::string run(Report r, const Expander& x, int* status)
    {
        return report([&](FILE* f) { return (manager_->*r)(x.enclosure, x.ses, f, x.gen3_5); }, status);
    }
    // The memory addresses the SES device was asked to read, in order.
    std::vector<U32> readAddresses(U16 ses)
    {
        std::vector<U32> out;
        for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog) {
            // 0x3C is the SCSI READ BUFFER opcode, and byte 2, the buffer ID, is 0xC2 for register
            // memory. Register writes go out as 0x3B and are left out here, as are commands to
            // another device.
            if (c.function == MPI3_FUNCTION_SCSI_IO && c.persistentId == ses && c.command[0] == 0x3C &&
                c.command[2] == 0xC2) {
                // Bytes 3 to 6 hold the address, high byte first: C0 50 00 40 becomes 0xC0500040.
                // The cast matters for the top byte, because a U8 promotes to int and 0xC0 shifted
                // by 24 does not fit in one.
                out.push_back(static_cast<U32>(c.command[3]) << 24 | c.command[4] << 16 | c.command[5] << 8 |
                              c.command[6]);
            }
        }
        return out;
    }
};

TEST_F(JoxenReportTest, EachReportMatchesItsGoldenFilePerExpander)
{
    start(sampleHost("expanders.json"));
    for (const Expander& x : kJoxens) {
        for (const ReportRow& r : kReports) {
            // Starts at a value that is not the expected one, so the check passes only if the
            // report's result was really stored.
            int status = 1;
            const std::string text = run(r.run, x, &status);
            EXPECT_EQ(status, 0) << x.name << " " << r.file;
            expectGolden(text, std::string(r.file) + "/" + x.name + ".txt");
        }
    }
}

}  // namespace

namespace {

TEST(JoxenPhyMapTest, AddressesOfBothGenerationsAndTheVirtualPhys)
{
    struct Case {
        const char* what;
        // Address functions used without a result are wrapped to return 0, so one loop can check
        // status and address for both kinds.
        std::function<int(U32*)> address;
        int result;
        U32 expected;
    } cases[] = {
        {"SAS3 phy 5",
         [](U32* a) {
             joxiGetBaseAddress(5, a);
             return 0;
         },
         0, 0x50018400},
        {"SAS3 phy 27",
         [](U32* a) {
             joxiGetBaseAddress(27, a);
             return 0;
         },
         0, 0x50068C00},
        {"SAS3.5 phy 5: block 0, phy 1", [](U32* a) { return joxiGetCubBaseAddress(5, a); }, 0, 0x50084000},
        {"SAS3.5 phy 0: block 3, phy 4", [](U32* a) { return joxiGetCubBaseAddress(0, a); }, 0, 0x50390000},
        {"SAS3.5 phy 51: block 0, phy 3", [](U32* a) { return joxiGetCubBaseAddress(51, a); }, 0, 0x5008C000},
        {"SAS3.5 phy 52: beyond the map", [](U32* a) { return joxiGetCubBaseAddress(52, a); }, -1, 0},
        {"link of phy 24 of 28",
         [](U32* a) {
             // Physical link blocks lie 0x100000 apart from 0xC0000000, and 24 * 0x100000 is
             // 0x1800000. The last argument is the phy count, needed to tell where the virtual
             // phys begin.
             joxiGetPhyLinkBaseAddress(24, a, 28);
             return 0;
         },
         0, 0xC1800000},
        {"link of virtual phy 25",
         [](U32* a) {
             // Of 28 phys, 25 to 27 are virtual and leave the 0xC0000000 range. Their link block
             // sits 0x100000 above the SXP block of the same phy: for phy 25, 0xB0100000 against
             // 0xB0000000.
             joxiGetPhyLinkBaseAddress(25, a, 28);
             return 0;
         },
         0, 0xB0100000},
        {"link of virtual phy 26",
         [](U32* a) {
             joxiGetPhyLinkBaseAddress(26, a, 28);
             return 0;
         },
         0, 0xB0200000},
        {"link of virtual phy 27",
         [](U32* a) {
             joxiGetPhyLinkBaseAddress(27, a, 28);
             return 0;
         },
         0, 0xB0300000},
        {"SXP of phy 25 of 28", [](U32* a) { return joxiGetSxpGenRegsAddrFromPhy(25, a, 28); }, 0, 0xB0000000},
        {"SXP of phy 27 of 28", [](U32* a) { return joxiGetSxpGenRegsAddrFromPhy(27, a, 28); }, 0, 0xB0200000},
        {"SXP of physical phy 24", [](U32* a) { return joxiGetSxpGenRegsAddrFromPhy(24, a, 28); }, -1, 0},
    };
    for (const Case& c : cases) {
        // Cleared for each case, because a refused phy is expected to leave 0 behind along with
        // its -1.
        U32 address = 0;
        EXPECT_EQ(c.address(&address), c.result) << c.what;
        EXPECT_EQ(address, c.expected) << c.what;
    }
    // The two sides of the boundary: 28 - 3 = 25 is the first virtual phy.
    EXPECT_FALSE(joxiIsVirtualPhy(24, 28));
    EXPECT_TRUE(joxiIsVirtualPhy(25, 28));
    // Entry 0 belongs to code 7, so the known codes 8 to 12 are tested with one unknown code on
    // either side.
    const char* const rates[] = {"Unknown", "1.5 Gpbs", "3.0 Gpbs", "6.0 Gpbs", "12.0 Gpbs", "22.5 Gpbs", "Unknown"};
    for (U32 code = 7; code <= 13; ++code) {
        EXPECT_STREQ(joxGetHardwareLinkRate(code), rates[code - 7]) << code;
    }
}

TEST(JoxenPhyMapTest, LinkBlockWordsFillTheirFields)
{
    U32 block[kJoxLinkBlockWords] = {};
    block[0] = 0x00070000;                         // phy 7
    // Read by nibble and byte from the top: 1 is the device type, A the reason, 0B the rate, 0E
    // the three initiator bits. The last byte, 0x89, is binary 10001001: port selector in bit 7,
    // SSP target in bit 3, SATA target in bit 0, with the STP and SMP target bits clear.
    block[1] = 0x1A0B0E89;                         // end device, reason 10, rate 11, SSP/STP/SMP I, ...
    // An address takes two words, high half first.
    block[2] = 0x52E5A1C0, block[3] = 0x00000030;  // its own address
    block[4] = 0x52E5A0F1, block[5] = 0x00000004;  // attached
    block[6] = 0x05000000;                         // attached phy 5
    // 8B holds the programmed minimum 8 and hardware minimum B, 9B the maxima 9 and B in the same
    // order. 02 is the change count, and 83 splits into the internal bit 7 and a PPTOV of 3.
    block[8] = 0x8B9B0283;                         // rates, change count 2, internal, PPTOV 3
    block[9] = 0x02000000;                         // table routing
    block[11] = 0x002A0007;                        // SATA phy 42, the three affiliation bits
    __JOXEN_PHY_INFO p{};
    joxFillPhyDetails(&p, block);
    EXPECT_EQ(p.PhyId, 7);
    EXPECT_EQ(p.AttachedDeviceType, 1);
    EXPECT_EQ(p.AttachedReason, 0xA);
    EXPECT_EQ(p.NegLinkRate, 0xB);
    EXPECT_EQ(p.AttachedSSPInitiator + p.AttachedSTPInitiator + p.AttachedSMPInitiator, 3);
    EXPECT_EQ(p.AttachedSATAPortSelector, 1);
    EXPECT_EQ(p.AttachedSATATarget, 1);
    EXPECT_EQ(p.AttachedSSPTarget, 1);
    EXPECT_EQ(p.AttachedSMPTarget + p.AttachedSTPTarget, 0);
    EXPECT_EQ(p.SASAddress.High, 0x52E5A1C0u);
    EXPECT_EQ(p.SASAddress.Low, 0x30u);
    EXPECT_EQ(p.AttachedSASAddress.Low, 4u);
    EXPECT_EQ(p.AttachedPhyId, 5);
    EXPECT_EQ(p.ProgrammedMinPhyLinkRate, 8);
    EXPECT_EQ(p.HardwareMinPhyLinkRate, 0xB);
    EXPECT_EQ(p.ProgrammedMaxPhyLinkRate, 9);
    EXPECT_EQ(p.HardwareMaxPhyLinkRate, 0xB);
    EXPECT_EQ(p.PhyChangeCount, 2);
    EXPECT_EQ(p.InternalPhyBit, 1);
    EXPECT_EQ(p.PPTOV, 3);
    EXPECT_EQ(p.RoutingAttribute, 2);
    EXPECT_EQ(p.PhySataId, 42);
    EXPECT_EQ(p.AffiliationValid + p.AffiliationSupported + p.SataTNexusLoss, 3);
}

// Bits 16 to 23 of the word hold two bits per generation, G4 lowest and G1 highest, and the range
// runs from the slowest to the fastest one set. Codes 9, 10 and 11 stand for G2, G3 and G4.
// 0x00080000 is bit 19, G3 alone, so both ends are 10. With G1 alone or no bit at all the full
// range 9 to 11 is reported.
TEST_F(JoxenReportTest, ProgrammedRatesFromTheResourcesWord)
{
    struct Case {
        const char* what;
        const char* word;
        U32 min, max;
    } cases[] = {
        {"all three generations", "0x003F0000", 9, 11}, {"only G3 without SSC", "0x00080000", 10, 10},
        {"only G4 with SSC", "0x00010000", 11, 11},     {"only G1: never counts", "0x00C00000", 9, 11},
        {"no rate bit", "0x00000000", 9, 11},
    };
    for (const Case& c : cases) {
        // 0x50008008 is the base of phy 0, 0x50008000, plus 8.
        start(
            expandersWith(kSas3, std::string(R"("memory": [{"address": "0x50008008", "value": ")") + c.word + "\"}]"));
        U32 min = 0, max = 0;
        ASSERT_EQ(manager_->joxGetProgrammedMaxMinLinkRates(kSas3Ses, 0, &min, &max, 0, 28), 0) << c.what;
        EXPECT_EQ(min, c.min) << c.what;
        EXPECT_EQ(max, c.max) << c.what;
    }
    // A virtual phy's rates come from its SXP word; a failing read fails.
    start(expandersWith(kSas3, R"("memory": [{"address": "0xB0100060", "value": "0xA00B0000"}],
                                  "failAddresses": ["0x50008408"])"));
    U32 min = 0, max = 0;
    // The SXP block of phy 26 is at 0xB0100000 and the rate word 0x60 into it. In 0xA00B0000 the
    // top nibble A gives the minimum 10, and the B in bits 16 to 19 the maximum 11.
    ASSERT_EQ(manager_->joxGetProgrammedMaxMinLinkRates(kSas3Ses, 26, &min, &max, 0, 28), 0);
    EXPECT_EQ(min, 10u);
    EXPECT_EQ(max, 11u);
    // One read in the log shows that the resources word at offset 8 of the phy's own block was not
    // consulted.
    EXPECT_EQ(readAddresses(kSas3Ses), (std::vector<U32>{0xB0100060}));
    // Phy 1 has its resources word at 0x50008400 + 8, the address set to fail.
    EXPECT_EQ(manager_->joxGetProgrammedMaxMinLinkRates(kSas3Ses, 1, &min, &max, 0, 28), -1);
}

TEST_F(JoxenReportTest, ThePhyRecordReadsOnlyWhatItsPhyHas)
{
    start(sampleHost("expanders.json"));
    // A virtual phy: no link block and no zone word.
    __JOXEN_PHY_INFO p{};
    ASSERT_EQ(manager_->joxGetPhy(&p, 26, 28, false, kSas3Ses, 0), 0);
    EXPECT_TRUE(p.IsVirtual);
    EXPECT_FALSE(p.IsZoned);
    // The base of phy 26 is 0x50068800: control is at offset 0x18, the counters at 0x30.
    EXPECT_EQ(readAddresses(kSas3Ses), (std::vector<U32>{0x50068818, 0x50068830}));
    // A physical zoned phy: link block, control, zone, counters; the EDFB step adds the
    // bitmaps and the timer word (the page comes through its own buffer).
    SimHost::instance().find(0)->deviceLog.clear();
    // The record is emptied as the log was, so values and addresses checked below come from the
    // next call alone.
    p = {};
    ASSERT_EQ(manager_->joxGetPhy(&p, 5, 28, true, kSas3Ses, 0), 0);
    // The comparison fixes the order as well as the set. Offsets 0x40, 0x154 and 0x1E0 belong to
    // phy 5's link block at 0xC0500000, 0x18 and 0x30 to its base 0x50018400; the bitmaps at
    // 0xC3800054 lie outside both.
    EXPECT_EQ(readAddresses(kSas3Ses),
              (std::vector<U32>{0xC0500040, 0x50018418, 0xC0500154, 0x50018430, 0xC3800054, 0xC05001E0}));
    EXPECT_TRUE(p.IsZoned);
    EXPECT_EQ(p.Zone, 0x15);
    EXPECT_EQ(p.InvalidWordCount, 5u);
    EXPECT_EQ(p.DisplayErrorCount, 10u);
    EXPECT_EQ(p.EDFBDETAILS.MaxCount, 4u);
    EXPECT_EQ(p.EDFBDETAILS.FastPathTimeout, 0x20u);
    EXPECT_EQ(p.EDFBDETAILS.SwitchTimeout, 0x10u);
    EXPECT_TRUE(p.EDFBDETAILS.FCSEnabled);  // a SATA drive
    // SAS3.5 keeps control and counters in the crossbar block, one word each.
    SimHost::instance().find(0)->deviceLog.clear();
    p = {};
    ASSERT_EQ(manager_->joxGetPhy(&p, 5, 45, false, kSas3_5Ses, 1), 0);
    // Where SAS3 reads the counters as one block, four separate reads go to offsets 0xC0 to 0xF0
    // here, so a single counter can fail by itself.
    EXPECT_EQ(readAddresses(kSas3_5Ses),
              (std::vector<U32>{0xC0500040, 0x50084060, 0xC0500154, 0x500840C0, 0x500840D0, 0x500840E0, 0x500840F0}));
    // Beyond the 52-row map a SAS3.5 phy cannot be read.
    p = {};
    // The map covers phys 0 to 51, so 52 is the first number without a row.
    EXPECT_EQ(manager_->joxGetPhy(&p, 52, 56, false, kSas3_5Ses, 1), -1);
    // Here the missing row shows up as a phy that is not enabled, not as -1.
    EXPECT_EQ(manager_->joxiIsPhyEnabled(52, 1, kSas3_5Ses), 0);
}

TEST_F(JoxenReportTest, FrameBufferingBitsStopAtPhy40)
{
    start(expandersWith(kSas3_5, R"("memory": [{"address": "0xC3800058", "value": "0xFFFFFFFF"},
                                               {"address": "0xC3800060", "value": "0xFFFFFFFF"}])"));
    // Both bitmap words are all ones, so a difference between phy 40 and 41 can come only from the
    // limit in the code, not from the data.
    for (U8 phy : {40, 41, 45}) {
        __JOXEN_PHY_INFO p{};
        ASSERT_EQ(manager_->joxFillEDFBDetails(&p, phy, 52, kSas3_5Ses, 1), 0) << +phy;
        EXPECT_EQ(p.EDFBDETAILS.EDFBEnabled, phy == 40) << +phy;
        EXPECT_TRUE(p.EDFBDETAILS.FCSEnabled) << +phy;
    }
}

TEST_F(JoxenReportTest, ReportsWithoutPhysOrWithoutTheExpander)
{
    start(sampleHost("expanders.json"));
    // (An expander that reports no phys is the topology host's.)
    const Expander missing{"missing", 99, kSas3Ses, 0};
    for (const ReportRow& r : kReports) {
        int status = 0;
        // The SES handle is a good one; the unknown enclosure handle 99 alone stops the report,
        // before any heading is printed.
        EXPECT_EQ(run(r.run, missing, &status), "\nERROR: Unable to get the Phy Count\n") << r.file;
        EXPECT_EQ(status, -1) << r.file;
    }
}

TEST_F(JoxenReportTest, AReadFailureEndsTheReportAtItsPhy)
{
    // Phy 3's link block cannot be read.
    start(expandersWith(kSas3, R"("failAddresses": ["0xC0300040"])"));
    // These three reports need the link block of a phy for its line, so the unreadable one ends
    // them with -1 and a message of their own.
    struct Case {
        Report run;
        const char* file;
        const char* line;
    } cases[] = {
        {&DriveDataManager::processJoxPhySpeedInfo, "phy_speed", "03 - ERROR: Unable to get phy speed information.\n"},
        {&DriveDataManager::processJoxPhyDirectAttachedInfo, "phy_da",
         "03 - ERROR: Unable to get phy direct attached information.\n"},
        {&DriveDataManager::processJoxPhyEdfbInfo, "phy_edfb", "03 - ERROR: Unable to get phy EDFB information.\n"},
    };
    for (const Case& c : cases) {
        int status = 0;
        const std::string text = run(c.run, kJoxens[0], &status);
        EXPECT_EQ(status, -1) << c.file;
        // The lines before phy 3 as the whole report has them, then the error line.
        const std::string whole = golden(std::string(c.file) + "/sas3.txt");
        // The newline in the search ties "03" to the start of a line. Taking phy3 + 1 characters
        // keeps that newline and drops the line itself.
        const size_t phy3 = whole.find("\n03");
        ASSERT_NE(phy3, std::string::npos);
        EXPECT_EQ(text, whole.substr(0, phy3 + 1) + c.line) << c.file;
    }
}

TEST_F(JoxenReportTest, ErrorCountersGoOnPastAFailingPhy)
{
    // SAS3.5: phy 7's disparity counter (block 0, phy 3); SAS3: phy 2's counter block.
    start(expandersWith(kSas3_5, R"("failAddresses": ["0x5008C0D0"])"));
    int status = 1;
    std::string text = run(&DriveDataManager::processJoxPhyErrorCounters, kJoxens[1], &status);
    // A failed counter costs its phy one line, while the report still returns 0 and goes on with
    // the next phy.
    EXPECT_EQ(status, 0);
    std::string whole = golden("phy_error_counters/sas3_5.txt");
    size_t from = whole.find("\n07"), to = whole.find("\n08");
    // The expected text is the golden file with the line of phy 07 cut out and the error line in
    // its place.
    EXPECT_EQ(text, whole.substr(0, from + 1) + "07 - Failed to get disparity error count\n" + whole.substr(to + 1));

    start(expandersWith(kSas3, R"("failAddresses": ["0x5000883C"])"));
    // SAS3 reads the counters of phy 2 as one block from 0x50008830. The failing 0x5000883C lies
    // inside it, so the message names the counters as a whole.
    text = run(&DriveDataManager::processJoxPhyErrorCounters, kJoxens[0], &status);
    EXPECT_EQ(status, 0);
    whole = golden("phy_error_counters/sas3.txt");
    from = whole.find("\n02"), to = whole.find("\n03");
    EXPECT_EQ(text, whole.substr(0, from + 1) + "02 - Failed to get phy error counters.\n" + whole.substr(to + 1));
}

TEST_F(JoxenReportTest, DirectAttachedFieldsAtTheirEdges)
{
    // Phy 4: routing attribute 3 (no route field) and a negotiated rate code 12 (a number).
    start(expandersWith(kSas3, R"("memory": [{"address": "0xC0400044", "value": "0x100C0008"},
                                             {"address": "0xC0400064", "value": "0x03000000"}])"));
    int status = 1;
    const std::string text = run(&DriveDataManager::processJoxPhyDirectAttachedInfo, kJoxens[0], &status);
    EXPECT_EQ(status, 0);
    const size_t at = text.find("\n04");
    ASSERT_NE(at, std::string::npos);
    // The length runs up to and including the newline. Word 1, 0x100C0008, gives the type 1 shown
    // as End, the rate 12 printed as a bare number, and the SSP target bit as the single 1 among
    // the flags.
    EXPECT_EQ(text.substr(at + 1, text.find('\n', at + 1) - at),
              "04  12    UZ  Y  52e5a0f100000000  00  End   0 0 0 0 0 1 0 0 \n");
}

TEST_F(JoxenReportTest, RouteEntriesRetryTenTimesAndThenEndTheReport)
{
    // The two cases sit on either side of the limit of ten tries: after nine failures the tenth
    // read succeeds and the report equals the golden file, after ten it stops.
    struct Case {
        const char* what;
        const char* members;
        int status;
        const char* tail;  // after the lines before entry 3
    } cases[] = {
        {"nine failures are retried", R"("routeFailIndex": 3, "routeFailCount": 9)", 0, nullptr},
        {"ten failures end the report", R"("routeFailIndex": 3, "routeFailCount": 10)", -1,
         "\nUnable to get the route table entry."},
    };
    const std::string whole = golden("route/sas3.txt");
    for (const Case& c : cases) {
        start(expandersWith(kSas3, c.members));
        int status = 1;
        const std::string text = run(&DriveDataManager::processJoxRouteInfo, kJoxens[0], &status);
        EXPECT_EQ(status, c.status) << c.what;
        // The text before entry 3 must still be printed when the report gives up, followed by the
        // error.
        EXPECT_EQ(text, c.tail ? whole.substr(0, whole.find("\n3 ") + 1) + c.tail : whole) << c.what;
    }
    // The entry read selects its entry with the index and the read command first.
    start(sampleHost("expanders.json"));
    // The two addresses are the index register and the command register; the last argument is the
    // entry to fetch.
    ASSERT_EQ(manager_->joxGetRouteTableEntry(kSas3Ses, 0, 0xA0000008, 0xA000000C, 2), 0);
    // Two 4-byte writes (0x3B) come before the 24-byte read (0x3C). The read address 0xA0000020
    // does not contain the index, so without the writes it would not say which entry is wanted.
    EXPECT_EQ(deviceCdbs(), (std::vector<SimBytes>{{0x3B, 1, 0xC2, 0xA0, 0, 0, 0x08, 0, 4, 0},
                                                   {0x3B, 1, 0xC2, 0xA0, 0, 0, 0x0C, 0, 4, 0},
                                                   {0x3C, 1, 0xC2, 0xA0, 0, 0, 0x20, 0, 24, 0}}));
    // The result lands in the shared table at the position of its index, not in a value handed
    // back.
    EXPECT_EQ(sRRouteTableEntry[2].Index, 2u);
    EXPECT_EQ(sRRouteTableEntry[2].SasAddress.High, 0x52E5A0F1u);
    EXPECT_EQ(sRRouteTableEntry[2].SasAddress.Low, 0x2u);
    EXPECT_EQ(sRRouteTableEntry[2].PhyBitMap.Low, 1u << 6);
    EXPECT_EQ(sRRouteTableEntry[2].StatusRegister, 1u << 16);
}

TEST_F(JoxenReportTest, OnlyAWhollyZeroAddressIsAnEmptyEntry)
{
    struct Case {
        const char* what;
        const char* word0;
        const char* start;  // of the report
        bool whole;         // the report is that text alone
    } cases[] = {
        {"both halves zero: an empty table", "0", "There are no route table entries.", true},
        // Word 0 is the high half: an address whose low half is zero is an entry.
        {"the low half zero", "0x52E5A0F1",
         "\nIndex  WWID               EntryState   PhyMap         \n0      52E5A0F100000000   ", false},
    };
    for (const Case& c : cases) {
        // 0xA0000020 and 0xA0000024 are the first two words of the entry window, the high and low
        // half of the address. The low half is zero in both cases, so word 0 alone decides.
        start(expandersWith(kSas3, std::string(R"("memory": [{"address": "0xA0000020", "value": ")") + c.word0 +
                                       R"("}, {"address": "0xA0000024", "value": 0}])"));
        int status = 1;
        const std::string text = run(&DriveDataManager::processJoxRouteInfo, kJoxens[0], &status);
        // An empty table is compared as a whole, so nothing may follow its message; otherwise the
        // heading and the start of entry 0 are enough.
        EXPECT_EQ(c.whole ? text : text.substr(0, std::string(c.start).size()), c.start) << c.what;
        EXPECT_EQ(status, 0) << c.what;
    }
}

}  // namespace
