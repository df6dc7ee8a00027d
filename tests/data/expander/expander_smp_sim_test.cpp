// The SAS topology walk and the SMP exchanges through the facade and library to the
// simulated expander of enclosure 252: the requests as the expander got them and how
// each answer is taken, the phy error counter objects, and the EDFB, direct-attached,
// speed and route reports as whole texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "data/expander/ExpanderMap.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/SimFacade.h"
#include "wire/MpiDevice.h"

namespace {

using ctrltest::TestController;

constexpr U64 kExpander = 0x52E5A1B000000052ull;  // enclosure 252's, its logical id

// Puts an expander object beside the serial number of enclosure 252 in the default host. The
// serial text is the anchor: if the sample no longer holds it, replace() throws instead of leaving
// the host unchanged.
std::string hostWith(const std::string& expander)
{
    std::string host = sampleHost("default.json");
    const std::string at = "\"sesSerial\": \"ZB20S0252\"";
    host.replace(host.find(at), at.size(), at + ", \"expander\": {" + expander + "}");
    return host;
}

// Reads a report back from its start and closes the file, so the caller must not use the handle
// afterwards.
std::string textOf(FILE* f)
{
    std::string out;
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        out.append(buf, n);
    }
    std::fclose(f);
    return out;
}

// Fixture that ties a simulated host to the data manager and reads back, from the host's device
// log, the SMP frames that a test caused.
class ExpanderSmpSimTest : public SimFacadeTest {
 protected:
    void start(const std::string& host)
    {
        startHost(host);
        manager_ = DriveDataManager::getInstance(controller_.get());
        // Cleared last, so commands sent while the host and manager came up are not counted as the
        // test's own.
        SimHost::instance().find(0)->deviceLog.clear();
    }
    void TearDown() override
    {
        // The manager keeps the tables of its first walk, so it is dropped here, before the base
        // class tears down, and the next test starts with none.
        DriveDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    // The SMP request frames the expanders got, in order.
    std::vector<SimBytes> frames(int function = -1)
    {
        std::vector<SimBytes> out;
        for (const SimDeviceCommand& c : SimHost::instance().find(0)->deviceLog) {
            // For an SMP command the log's lun field carries the expander's SAS address, and byte
            // 1 of the frame is the SMP function. A negative function takes all frames; the size
            // test comes first so that byte 1 exists when it is read.
            if (c.function == MPI3_FUNCTION_SMP_PASSTHROUGH && c.lun == kExpander &&
                (function < 0 || (c.command.size() > 1 && c.command[1] == function))) {
                out.push_back(c.command);
            }
        }
        return out;
    }
    std::string report(bool edfb, bool da, bool speed, int* status)
    {
        // The file lives only for this call: the manager writes into it and textOf() closes it.
        FILE* f = std::tmpfile();
        *status = manager_->getExpanderPhyInformation(252, edfb, da, speed, f);
        return textOf(f);
    }
    TestController controller_;
    DriveDataManager* manager_ = nullptr;
};

TEST_F(ExpanderSmpSimTest, TheWalkMapsTheEnclosureAndAsksOncePerWidePortPhy)
{
    start(sampleHost("default.json"));
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    const ExpanderTopology* t = manager_->expanderTopology();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->expanderCount(), 1);
    EXPECT_EQ(+t->mapped(0).sasAddr, kExpander);
    EXPECT_EQ(+t->mapped(0).enclId, 252);
    EXPECT_EQ(+t->mapped(0).enclSesId, 10);
    EXPECT_EQ(+t->mapped(0).numPhys, 4 + 20 + 1 + 3);  // the wide port, slots, SES and virtual phys
    EXPECT_EQ(+t->mapped(0).enclLogID, 0x52E5A1B000000052ull);
    // One REPORT GENERAL (function 0x00) for each of the four phys of the wide port, although they
    // all lead to the same expander and make one record.
    EXPECT_EQ(frames(0x00).size(), 4u);
    // The first result stands: no second request of any kind.
    SimHost::instance().find(0)->deviceLog.clear();
    // A second call reports success from the tables already made; the log cleared just above shows
    // that it sends nothing.
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    EXPECT_TRUE(frames().empty());
}

TEST_F(ExpanderSmpSimTest, EachExchangeSendsItsFrameAndTakesItsAnswer)
{
    start(hostWith(R"("vacantPhys": [5])"));
    // The buffers are shared by all cases, each sized for its exchange. An answer stays until a
    // later case writes the same buffer, which is what the checks after the loop rely on.
    U8 general80[80], general72[72], discover[120], errors[32], routes[1024], edfb[104];
    struct Case {
        const char* name;
        // One signature for all exchanges lets the table hold plain function pointers. Each lambda
        // names only the arguments it uses and casts its pointer back to an array reference, since
        // the manager's methods take arrays of a fixed size.
        int (*send)(DriveDataManager*, U8 phy, U8* g80, U8* g72, U8* d, U8* e, U8* r, U8* f);
        U8 phy;
        SimBytes frame;
        int status;
    } cases[] = {
        {"report general, walk form",
         [](DriveDataManager* m, U8, U8* g, U8*, U8*, U8*, U8*, U8*) {
             return m->getExpanderReportGeneralInfo(kExpander, *reinterpret_cast<U8(*)[80]>(g));
         },
         0,
         {0x40, 0x00, 0x50, 0x00},
         0},
        {"report general, route form",
         [](DriveDataManager* m, U8, U8*, U8* g, U8*, U8*, U8*, U8*) {
             // The same function as the walk's request, but with a 72-byte answer; the frames
             // differ only in byte 2, 0x48 here against 0x50.
             return m->expGetReportGeneralResponse(kExpander, *reinterpret_cast<U8(*)[72]>(g));
         },
         0,
         {0x40, 0x00, 0x48, 0x00},
         0},
        {"discover",
         [](DriveDataManager* m, U8 p, U8*, U8*, U8* d, U8*, U8*, U8*) {
             // The phy number ends up in byte 9 of the frame. Byte 2 gives the room for the answer
             // in words of four bytes: 0x1E is 30, so 120 bytes, the size of the buffer.
             return m->getEnclSmpDiscoverResponse(p, kExpander, 0, *reinterpret_cast<U8(*)[120]>(d));
         },
         6,
         {0x40, 0x10, 0x1E, 0x00, 0, 0, 0, 0, 0, 6, 0, 0},
         0},
        {"discover of a vacant phy",
         [](DriveDataManager* m, U8 p, U8*, U8*, U8* d, U8*, U8*, U8*) {
             // Discover checks the function result itself, so a vacant phy comes back as -1 even
             // though the exchange completed.
             return m->getEnclSmpDiscoverResponse(p, kExpander, 0, *reinterpret_cast<U8(*)[120]>(d));
         },
         5,
         {0x40, 0x10, 0x1E, 0x00, 0, 0, 0, 0, 0, 5, 0, 0},
         -1},
        {"phy error log",
         [](DriveDataManager* m, U8 p, U8*, U8*, U8*, U8* e, U8*, U8*) {
             return m->getExpanderPhyErrorCounters(p, kExpander, *reinterpret_cast<U8(*)[32]>(e), 0);
         },
         7,
         {0x40, 0x11, 0x00, 0x00, 0, 0, 0, 0, 0, 7, 0, 0},
         0},
        {"phy error log of a vacant phy: the caller tests the result",
         [](DriveDataManager* m, U8 p, U8*, U8*, U8*, U8* e, U8*, U8*) {
             // Unlike discover, this returns 0 for a vacant phy: it only says that the exchange
             // completed, and the caller has to look at byte 2 of the answer before using the
             // counters.
             return m->getExpanderPhyErrorCounters(p, kExpander, *reinterpret_cast<U8(*)[32]>(e), 0);
         },
         5,
         {0x40, 0x11, 0x00, 0x00, 0, 0, 0, 0, 0, 5, 0, 0},
         0},
        {"route table list from index 300",
         [](DriveDataManager* m, U8, U8*, U8*, U8*, U8*, U8* r, U8*) {
             // The start index goes into bytes 10 and 11, most significant first: 300 is 0x012C.
             // Byte 9 asks for at most 62 descriptors, the number that the 1024-byte answer holds.
             return m->expGetTotalRouteTable(*reinterpret_cast<U8(*)[1024]>(r), 300, kExpander);
         },
         0,
         {0x40, 0x22, 0xFF, 0x06, 0, 0, 0, 0, 0, 62, 0x01, 0x2C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         0},
        {"edfb",
         [](DriveDataManager* m, U8, U8*, U8*, U8*, U8*, U8*, U8* f) {
             return m->getEnclSmpEDFBResponse(kExpander, *reinterpret_cast<U8(*)[104]>(f));
         },
         0,
         {0x40, 0x43, 0x1A, 0x00},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared per case, so that the single frame expected below is this case's own and a
        // repeated request would show.
        SimHost::instance().find(0)->deviceLog.clear();
        EXPECT_EQ(c.send(manager_, c.phy, general80, general72, discover, errors, routes, edfb), c.status);
        const std::vector<SimBytes> sent = frames();
        // Stops here when nothing was sent, because the next line reads the first frame.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0], c.frame);
    }
    // Byte 9 holds the number of phys: 4 in the wide port, 20 slots, 1 for SES and 3 virtual ones.
    // Only the first case writes this buffer.
    EXPECT_EQ(general80[9], 28);
    EXPECT_EQ(errors[2], 0x10);  // the vacant phy's answer, handed over
    EXPECT_EQ(edfb[7] & 1, 1);
}

TEST_F(ExpanderSmpSimTest, FunctionResultFailsTheExchangesThatTestIt)
{
    start(sampleHost("default.json"));
    U8 discover[120];
    // Phy 200 is past the expander's 28 phys. The call fails, yet the answer is still handed over,
    // with function result 0x10 in byte 2.
    EXPECT_EQ(manager_->getEnclSmpDiscoverResponse(200, kExpander, 0, discover), -1);
    EXPECT_EQ(discover[2], 0x10);
    U8 general[72];
    EXPECT_EQ(manager_->expGetReportGeneralResponse(kExpander + 1, general), -1);  // no such expander
}

TEST_F(ExpanderSmpSimTest, ReportGeneralThatFailsKeepsTheExpanderOutOfTheTables)
{
    start(hostWith(R"("reportGeneralResult": 2)"));
    // The walk itself succeeds when an expander refuses REPORT GENERAL; the expander is just left
    // out of both tables, and the lookups by enclosure fail later.
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    const ExpanderTopology* t = manager_->expanderTopology();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->discoveredCount(), 0);
    EXPECT_EQ(t->expanderCount(), 0);
    EXPECT_EQ(frames(0x00).size(), 4u);  // asked once per phy of the wide port all the same
    U8 general[72];
    EXPECT_EQ(manager_->expGetReportGeneralResponse(kExpander, general), -1);
    json::Array rows;
    std::string text;
    // On failure the reason is handed back in the text argument, and the status is -1.
    EXPECT_EQ(manager_->getExpanderPhyErrorCounters(rows, text, 252), -1);
    EXPECT_EQ(text, "Expander not found in the topology");
}

// The vendor secure-state function: the state in bytes 4-7, most significant first.
TEST_F(ExpanderSmpSimTest, SecureStateIsAnsweredInWireOrder)
{
    for (U32 state : {0u, 1u, 2u}) {
        SCOPED_TRACE(state);
        start(hostWith(R"("secureState": )" + std::to_string(state)));
        _AK8_SMP_PASSTHRU_T smp{};
        smp.SASAddress = kExpander;
        smp.physicalPort = 0xFF;
        U8 request[] = {0x40, 0x44, 0x08, 0x00};
        U8 response[8] = {};
        // Goes straight to the library's passthrough, not through the manager, so the bytes
        // compared are the expander's answer as it arrived.
        ASSERT_EQ(ArkLIBFacadeDevicePassthru::getInstance()->issueSMPPassthru(0, &smp, request, sizeof request,
                                                                              response, sizeof response),
                  0);
        // The answer starts with frame type 0x41, the function repeated, result 0 and a length of
        // one word; then the state follows, so state 2 ends in 0, 0, 0, 2.
        EXPECT_EQ(std::vector<U8>(response, response + 8), (std::vector<U8>{0x41, 0x44, 0, 1, 0, 0, 0, U8(state)}));
    }
}

TEST_F(ExpanderSmpSimTest, PhyErrorCounterObjectsOnePerAnsweredPhy)
{
    // The first and the last of the 28 phys are vacant, so both ends of the loop over the phys are
    // tested.
    start(hostWith(R"("vacantPhys": [0, 27])"));
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    json::Array rows;
    std::string text;
    // The last phy is vacant: the status is that of the last request, which completed.
    EXPECT_EQ(manager_->getExpanderPhyErrorCounters(rows, text, 252), 0);
    EXPECT_TRUE(text.empty());
    // All 28 phys are asked but only 26 give an object. With phy 0 missing, the object at index i
    // belongs to phy i + 1, so index 25 is phy 26.
    ASSERT_EQ(rows.Size(), 26u);
    EXPECT_EQ(frames(0x11).size(), 28u);
    json::Object& first = rows[0];
    EXPECT_EQ(static_cast<long>(json::Number(first["EID"])), 252);
    EXPECT_EQ(static_cast<long>(json::Number(first["PNO"])), 1);
    json::Object& last = rows[25];
    EXPECT_EQ(static_cast<long>(json::Number(last["PNO"])), 26);
    EXPECT_EQ(static_cast<long>(json::Number(last["InDwdCnt"])), 26);
    EXPECT_EQ(static_cast<long>(json::Number(last["RnDiErCnt"])), 52);
    // A value with its top byte set shows that all four bytes are taken in the right order:
    // reversed, 0x0100001A would read 0x1A000001.
    EXPECT_EQ(static_cast<long>(json::Number(last["LsDwSyCnt"])), 0x01000000 + 26);
    EXPECT_EQ(static_cast<long>(json::Number(last["PRstPrbCnt"])), 0);

    // An enclosure that no expander was mapped to fails with the same message as one left out by
    // the walk.
    json::Array none;
    EXPECT_EQ(manager_->getExpanderPhyErrorCounters(none, text, 9), -1);
    EXPECT_EQ(text, "Expander not found in the topology");
}

TEST_F(ExpanderSmpSimTest, WithoutTheWalkNoExpanderIsFound)
{
    // formExpanderTopology() is left out on purpose here: the reports look their expander up in
    // its tables and do not run the walk themselves.
    start(sampleHost("default.json"));
    int status = 0;
    EXPECT_EQ(report(true, false, false, &status), "Expander not found in the topology. It is not SAS type.\n");
    EXPECT_EQ(status, -1);
    FILE* f = std::tmpfile();
    EXPECT_EQ(manager_->getExpanderRouteInformation(252, f), -1);
    EXPECT_EQ(textOf(f), "\nERROR: Unable to get the Expander SAS Address\n");
}

TEST_F(ExpanderSmpSimTest, PhyReportsWriteTheirHeadersAndOneLinePerPhy)
{
    start(hostWith(R"("vacantPhys": [5])"));
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    int status = 0;
    const std::string edfb = report(true, false, false, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(edfb.substr(0, 35), "\n=================================\n");
    EXPECT_NE(edfb.find("ID  E B Rate     N Count    Count\n=================================\n"), std::string::npos);
    // The rows go by phy number: phys 0 to 3 are the wide port to the controller and the slots
    // start at phy 4, so slot n is phy n + 4.
    EXPECT_NE(edfb.find("00  Y N 12.0     Y 10      20      \n"), std::string::npos);  // facing the controller
    EXPECT_NE(edfb.find("04  Y Y 12.0     Y 10      20      \n"), std::string::npos);  // slot 0's drive
    // A phy that cannot be read takes one line with its function result, and the report goes on
    // with phy 6.
    EXPECT_NE(edfb.find("05 ------------ Unavailable - SMP Function Result 0x10\n06  "), std::string::npos);
    EXPECT_NE(edfb.find("24* Y - 12.0     - -        -        \n"), std::string::npos);  // the SES device

    const std::string da = report(false, true, false, &status);
    EXPECT_NE(da.find("    G    E  D         E                                          T L \n"
                      "=====================================================================\n"),
              std::string::npos);
    EXPECT_NE(da.find("00  00   S  12.0  UZ  Y  52e5a1b000000010  00  End   1 1 1 0 0 0 0 0 \n"), std::string::npos);
    EXPECT_NE(da.find("04  00   D  12.0  UZ  Y  52e5a0a1b2c30001  00  End   0 0 0 0 0 1 0 0 \n"), std::string::npos);
    // Phy 23 is the last slot, 19, and empty: its rate is a dash and its attached address all
    // zeros, but it still gets a row.
    EXPECT_NE(da.find("23  03   D  -     UZ  Y  0000000000000000  00  None  0 0 0 0 0 0 0 0 \n"), std::string::npos);

    const std::string speed = report(false, false, true, &status);
    EXPECT_EQ(speed.substr(0, 51), "\n                   SAS Link Rates (In Gbps)      \n");
    EXPECT_NE(speed.find("10  6.0      1.5      12.0     1.5      12.0     \n"), std::string::npos);  // SATA, slot 6
    EXPECT_NE(speed.find("23  -        1.5      12.0     1.5      12.0     \n"), std::string::npos);  // empty slot
}

TEST_F(ExpanderSmpSimTest, AZonedExpanderReportsAPhyItCannotReadAfterItsLastPort)
{
    // Zoned, with the one port the SAS phy connections name: its failure is the last.
    start(hostWith(R"("zoned": true, "vacantPhys": [5])"));
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    int status = 0;
    const std::string edfb = report(true, false, false, &status);
    // The text searched for spans three rows, so it also proves that the failure line stands once,
    // between the rows of phys 4 and 6.
    EXPECT_NE(edfb.find("04  Y Y 12.0     Y 10      20      \n"
                        "05 ------------ Unavailable - SMP Function Result 0x10\n"
                        "06  "),
              std::string::npos);
}

TEST_F(ExpanderSmpSimTest, RouteReportReadsInPiecesOf62)
{
    // 15 devices behind the expander and 115 more routes: 130 entries.
    start(hostWith(R"("extraRoutes": 115)"));
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    SimHost::instance().find(0)->deviceLog.clear();
    FILE* f = std::tmpfile();
    EXPECT_EQ(manager_->getExpanderRouteInformation(252, f), 0);
    const std::string text = textOf(f);
    std::vector<int> starts;
    for (const SimBytes& frame : frames(0x22)) {
        // Puts the start index back together from its two bytes, most significant first: 0x00 and
        // 0x7C give 124.
        starts.push_back(frame[10] << 8 | frame[11]);
    }
    // 130 entries in pieces of 62 are 62, 62 and 6, so three requests are enough and a fourth
    // would be one too many.
    EXPECT_EQ(starts, (std::vector<int>{0, 62, 124}));
    EXPECT_EQ(text.find("\nIndex  WWID               PhyMap         \n"), 0u);
    // The first header's word stands at position 1, so a search from 10 finds only a repeated one.
    EXPECT_EQ(text.find("Index", 10), std::string::npos);  // the header once
    EXPECT_NE(text.find("0000   52E5A0A1B2C30001   4 \n"), std::string::npos);
    // Index 14 is the last of the 15 devices and 15 the first extra route. The extra routes count
    // up from zero, so index 129 is number 114, or 0x72.
    EXPECT_NE(text.find("0014   52E5A1B000000052   24 \n0015   52E5A7F000000000   4 \n"), std::string::npos);
    EXPECT_NE(text.find("0129   52E5A7F000000072   "), std::string::npos);
    EXPECT_EQ(text.find("0130"), std::string::npos);
}

TEST_F(ExpanderSmpSimTest, RouteCountAboveWhatWasAskedIsTakenAs62)
{
    // 15 entries, every answer claiming 200 descriptors: the 1024-byte answer holds 62.
    start(hostWith(R"("routeCountClaim": 200)"));
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    SimHost::instance().find(0)->deviceLog.clear();
    FILE* f = std::tmpfile();
    EXPECT_EQ(manager_->getExpanderRouteInformation(252, f), 0);
    const std::string text = textOf(f);
    // One request only: the claimed 200 must neither bring a second one nor let the report read
    // past the 62 descriptors that fit.
    EXPECT_EQ(frames(0x22).size(), 1u);
    // The claim is taken as 62 rows, so the rows after the 15 real entries show empty descriptors,
    // up to index 61.
    EXPECT_NE(text.find("0061   0000000000000000   None\n"), std::string::npos);
    EXPECT_EQ(text.find("0062"), std::string::npos);
}

TEST_F(ExpanderSmpSimTest, RouteReportStopsWithTheMessageOfTheStepThatFailed)
{
    start(hostWith(R"("smpSilent": true)"));
    FILE* f = std::tmpfile();
    // A silent expander is never listed by the walk.
    ASSERT_EQ(manager_->formExpanderTopology(), 0);
    EXPECT_EQ(manager_->expanderTopology()->expanderCount(), 0);
    EXPECT_EQ(manager_->getExpanderRouteInformation(252, f), -1);
    EXPECT_EQ(textOf(f), "\nERROR: Unable to get the Expander SAS Address\n");
}

}  // namespace

namespace {

// The family decision: SMP first, then the Tivrel and the Joxen register.
TEST_F(ExpanderSmpSimTest, FamilyDecisionInItsOrder)
{
    // The component id comes over SMP or, failing that, from the upper half of a register: 570 is
    // 0x23A, a SAS3.5 id, 580 is 0x244, a Tivrel one, and 0x02380100 gives 0x238. The silent
    // expander gets no SMP frame, as the walk did not list it.
    struct Case {
        const char* name;
        std::string expander;
        U8 type, subtype;
        int result;
        U8 gen4, gen3_5;  // 7: untouched
        size_t smpFrames;
    } cases[] = {
        {"Joxen SAS3 over SMP", "", 2, 1, 0, 7, 7, 1},
        {"Joxen SAS3.5 over SMP", R"("componentId": 570)", 2, 1, 0, 7, 1, 1},
        {"Tivrel over SMP", R"("componentId": 580)", 3, 1, 0, 1, 7, 1},
        {"silent on SMP, Tivrel by its register",
         R"("smpSilent": true, "memory": [{"address": "0x4340002C", "value": "0x02420000"}])", 2, 1, 0, 1, 7, 0},
        {"function failed, Joxen SAS3.5 by its register",
         R"("manufacturerResult": 2, "memory": [{"address": "0xC380002C", "value": "0x02380100"}])", 2, 1, 0, 0, 1, 1},
        {"unknown component everywhere",
         R"("componentId": 153, "memory": [{"address": "0xC380002C", "value": "0x02990000"}])", 2, 1, -1, 7, 2, 1},
        {"virtual enclosure of another subtype", "", 1, 1, -1, 7, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.expander.empty() ? sampleHost("default.json") : hostWith(c.expander));
        ASSERT_EQ(manager_->formExpanderTopology(), 0);
        // The walk has to come first, as SMP needs the expander's address from its tables; its own
        // requests are then cleared away, or the test for an empty log below would fail.
        SimHost::instance().find(0)->deviceLog.clear();
        // Preset to 7, a value that none of the cases expects to be written, so an output that the
        // decision leaves alone can be told from one set to 0, 1 or 2.
        U8 gen4 = 7, gen3_5 = 7;
        EXPECT_EQ(manager_->isEnclSupported(252, c.type, c.subtype, 10, &gen4, &gen3_5), c.result);
        EXPECT_EQ(gen4, c.gen4);
        EXPECT_EQ(gen3_5, c.gen3_5);
        EXPECT_EQ(frames(0x01).size(), c.smpFrames);
        if (c.type == 1) {
            // The subtype is refused before any command is sent, register reads included.
            EXPECT_TRUE(SimHost::instance().find(0)->deviceLog.empty());
        }
        // Without this the next case would get the tables of this case's walk, since the first
        // result stands.
        DriveDataManager::resetForTest();
    }
}

TEST(ExpanderFamilyListsTest, ComponentIdsByFamily)
{
    // These lookups return 0 for an id in the list and -1 for one that is not, so the result must
    // not be used as a boolean.
    for (U32 id : {0x240u, 0x242u, 0x244u, 0x246u}) {
        EXPECT_EQ(DriveDataManager::isTivrelDeviceIdSupported(id), 0) << id;
        EXPECT_EQ(DriveDataManager::isJoxDeviceIdSupported(id), -1) << id;
    }
    for (U32 id : {0x230u, 0x231u, 0x232u, 0x233u, 0x235u, 0x236u}) {
        EXPECT_EQ(DriveDataManager::isJoxDeviceIdSupported(id), 0) << id;
        EXPECT_EQ(DriveDataManager::isJoxDeviceIdisGen3_5(id), -1) << id;
    }
    // The SAS3.5 ids are in the Joxen list as well: the second lookup narrows the first and does
    // not replace it.
    for (U32 id : {0x238u, 0x239u, 0x23Au, 0x23Bu, 0x23Cu, 0x23Du}) {
        EXPECT_EQ(DriveDataManager::isJoxDeviceIdSupported(id), 0) << id;
        EXPECT_EQ(DriveDataManager::isJoxDeviceIdisGen3_5(id), 0) << id;
    }
    // 0x234 and 0x237 lie between listed ids, so the lists cannot be turned into range checks.
    for (U32 id : {0x234u, 0x237u, 0x241u, 0u}) {
        EXPECT_EQ(DriveDataManager::isTivrelDeviceIdSupported(id), -1) << id;
        EXPECT_EQ(DriveDataManager::isJoxDeviceIdSupported(id), -1) << id;
    }
}

}  // namespace
