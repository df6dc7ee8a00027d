// The PDI transport: the requests as they reach the analyzer, the DCMD around
// them, and each way a request fails.
#include "arklib/TraxTestSupport.h"

using namespace ak8test;

namespace {

// These tests mostly call the transport below the dispatcher, so the reservation check and the
// receive buffer rules don't come into play. Where a test builds a Trax object, it goes through
// the dispatcher.
class TraxPdiTest : public TraxTest {
 protected:
    // The transport finds its controller through the DID in this target, so the target is all it
    // needs to be given.
    const TRAX_TARGET* raid() { return &ctrl(0)->traxTarget; }
    // Refers to the last request only. The next command replaces what it shows, so a request has
    // to be checked before another is sent.
    const std::vector<U8>& sent() { return probe().lastRequest; }
};

TEST_F(TraxPdiTest, RequestsAsTheAnalyzerReceivesThem)
{
    _AK8_RSP_STATUS_T rsp{};
    ASSERT_EQ(ak8TRAXDeviceRegisterWrite(raid(), 0x2904120, 0xCAFEF00D, &rsp), 0u);
    ASSERT_EQ(sent().size(), 56u);
    EXPECT_EQ(sent()[0], 10);
    // Each request begins with 16 bytes that the length word leaves out: 56 - 16 = 40 here, 32 -
    // 16 = 16 for the read below and 40 - 16 = 24 for the trace.
    EXPECT_EQ(rd32(sent(), 4), 40u);
    EXPECT_EQ(rd32(sent(), 20), 1u);
    EXPECT_EQ(rd64(sent(), 24), 0x2904120ull);
    EXPECT_EQ(rd32(sent(), 48), 0xCAFEF00Du);

    U32 v = 0;
    ASSERT_EQ(ak8TRAXDeviceRegisterRead(raid(), 0x2904120, &v, &rsp), 0u);
    // Reading back the value written before shows that both requests address the same register.
    EXPECT_EQ(v, 0xCAFEF00Du);
    ASSERT_EQ(sent().size(), 32u);
    EXPECT_EQ(sent()[0], 9);
    EXPECT_EQ(rd32(sent(), 4), 16u);
    EXPECT_EQ(rd32(sent(), 20), 1u);
    EXPECT_EQ(rd64(sent(), 24), 0x2904120ull);

    Trax reserve(TRAX_OP_DEVICE_RESERVE);
    reserve.params(0x11112222, 0x33334444);
    ASSERT_EQ(reserve.run(), 0u);
    ASSERT_EQ(sent().size(), 32u);
    EXPECT_EQ(sent()[0], 4);
    // The words travel in the opposite order to the parameters, low word first.
    EXPECT_EQ(rd32(sent(), 8), 0x33334444u) << "low word of the id";
    EXPECT_EQ(rd32(sent(), 12), 0x11112222u) << "high word of the id";

    Trax force(TRAX_OP_DEVICE_RELEASE_FORCE);
    ASSERT_EQ(force.run(), 0u);
    EXPECT_EQ(sent()[0], 5);
    EXPECT_EQ(sent()[1], 1) << "forced";

    AK8_PDI_COPY page;
    ASSERT_EQ(ak8PdiGetPage3(raid(), &page, &rsp), 0u);
    EXPECT_EQ(sent()[0], 1);
    EXPECT_EQ(rd32(sent(), 16), 0u);
    EXPECT_EQ(sent()[20], 3);
    EXPECT_EQ(rd32(sent(), 24), 32u);
    EXPECT_EQ(page.length, 32u);

    setReg(kOdd + 0, 1);
    Trax trace(TRAX_OP_CAPTURE_DATA_RETRIEVE, 0, 1);
    trace.receive(1000);
    ASSERT_EQ(trace.run(), 0u);
    ASSERT_EQ(sent().size(), 40u);
    EXPECT_EQ(sent()[0], 11);
    EXPECT_EQ(rd32(sent(), 4), 24u);
    EXPECT_EQ(rd32(sent(), 16), 0u);
    EXPECT_EQ(rd32(sent(), 20), 0u);
    // The request asks for 288 bytes, although the caller offered room for 1000.
    EXPECT_EQ(rd32(sent(), 24), 4u * 72);
    EXPECT_EQ(rd64(sent(), 32), 0x2905000ull);
}

// A first request learns the size the page names and a second fetches exactly that much, so one
// page costs two requests.
TEST_F(TraxPdiTest, PagesAreReadTwiceWithTheSizeTheyName)
{
    _AK8_RSP_STATUS_T rsp{};
    AK8_PDI_COPY page;
    ASSERT_EQ(ak8PdiGetPage0(raid(), &page, &rsp), 0u);
    EXPECT_EQ(pdiRequests(PDI_OP_RECEIVE_PAGE), 2u);
    EXPECT_EQ(rd32(sent(), 24), 176u) << "second request: the page's own size";
    EXPECT_EQ(page.length, 176u);
    // The same copy object is used again; its length has to follow the new page and drop from 176
    // to 72.
    ASSERT_EQ(ak8PdiGetPage2(raid(), &page, &rsp), 0u);
    EXPECT_EQ(page.length, 72u);
}

TEST_F(TraxPdiTest, PageFailures)
{
    struct Case {
        const char* what;
        // One entry is used for each receive, in order. {176, 0} lets the first request pass and
        // spoils the second.
        std::vector<U32> sizes;  // PageSizeBytes the next receives report
    };
    const Case cases[] = {
        {"size 0 on the first request", {0}},
        {"size 0 on the second request", {176, 0}},
        {"a page larger than the bytes received", {176, 6000}},
    };
    for (const Case& c : cases) {
        probe().faults.pageSizes[0] = c.sizes;
        _AK8_RSP_STATUS_T rsp{};
        AK8_PDI_COPY page;
        EXPECT_EQ(ak8PdiGetPage0(raid(), &page, &rsp), AK8_STATUS_FW_TRAX) << c.what;
        // A caller must not find a partly read page, so the copy stays empty however late the
        // failure comes.
        EXPECT_EQ(page.data, nullptr) << c.what;
        probe().faults.pageSizes.clear();
    }
    // The sizes are in order again; now the status alone has to be enough to reject the page.
    probe().faults.statusByOpcode[PDI_OP_RECEIVE_PAGE] = SIM_PDI_STATUS_DEVICE_ERROR;
    _AK8_RSP_STATUS_T rsp{};
    AK8_PDI_COPY page;
    EXPECT_EQ(ak8PdiGetPage2(raid(), &page, &rsp), AK8_STATUS_FW_TRAX) << "the analyzer refused the page";
}

TEST_F(TraxPdiTest, ResponseStatusOfASuccessfulRequest)
{
    AK8_PDI_COMMAND cmd;
    ak8PopulatePdiPing(&cmd);
    AK8_PDI_COPY response;
    _AK8_RSP_STATUS_T rsp{};
    ASSERT_EQ(sendPDIDCMD(raid(), &cmd, &response, &rsp), 0u);
    // The answer to a ping is the 16-byte header and nothing after it.
    EXPECT_EQ(response.length, 16u);
    EXPECT_EQ(rsp.AKStatus, 0u);
    EXPECT_EQ(rsp.dataBufStatus.dataBufStat.numberOfElements, 4u);
    EXPECT_EQ(rsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 112u);
    EXPECT_EQ(rsp.dataBufStatus.dataBufStat.dataBuffer[0].info & 7, 7);
    EXPECT_EQ(rsp.status.fwStatus.extStatus.traxStat.traxStatus, 0u);
}

// Both firmware statuses make the request fail, but after 1 the analyzer's answer is still copied
// and its status reported, while after 4 there is neither.
TEST_F(TraxPdiTest, FirmwareStatusesOfTheDcmd)
{
    struct Case {
        U16 fwStatus;
        bool copy;  // the response is still copied
    };
    for (const Case& c : {Case{1, true}, Case{4, false}}) {
        probe().faults.dcmdFwStatus = c.fwStatus;
        // A status other than 0 is needed to tell an answer that was copied from one that wasn't,
        // which reports 0.
        probe().faults.statusByOpcode[PDI_OP_PING] = 0x21;
        AK8_PDI_COMMAND cmd;
        ak8PopulatePdiPing(&cmd);
        AK8_PDI_COPY response;
        _AK8_RSP_STATUS_T rsp{};
        EXPECT_EQ(sendPDIDCMD(raid(), &cmd, &response, &rsp), AK8_STATUS_FW_TRAX) << c.fwStatus;
        EXPECT_EQ(rsp.AKStatus, AK8_STATUS_FW_TRAX);
        EXPECT_EQ(rsp.AKExtStat, 8u) << c.fwStatus;
        EXPECT_EQ(rsp.status.fwStatus.extStatus.traxStat.dcmdStat.fwStatus, c.fwStatus);
        EXPECT_EQ(response.data != nullptr, c.copy) << c.fwStatus;
        EXPECT_EQ(rsp.status.fwStatus.extStatus.traxStat.traxStatus, c.copy ? 0x21u : 0u) << c.fwStatus;
    }
}

TEST_F(TraxPdiTest, UnknownPdiOpcodeGetsAnAnalyzerStatus)
{
    AK8_PDI_COMMAND cmd;
    ak8PopulatePdiPing(&cmd);
    // The opcode is the first byte of the request; the rest remains a valid ping, so only the
    // opcode can be at fault.
    cmd.bytes[0] = 7;
    AK8_PDI_COPY response;
    _AK8_RSP_STATUS_T rsp{};
    EXPECT_EQ(sendPDIDCMD(raid(), &cmd, &response, &rsp), 0u) << "the DCMD itself succeeded";
    // Success of the call says only that the DCMD was delivered. A caller has to look at the PDI
    // status as well to know whether the analyzer did the work.
    EXPECT_EQ(response.pdiStatus(), SIM_PDI_STATUS_INVALID_OPCODE);
    EXPECT_EQ(rsp.status.fwStatus.extStatus.traxStat.traxStatus, SIM_PDI_STATUS_INVALID_OPCODE);
}

TEST_F(TraxPdiTest, MissingController)
{
    TRAX_TARGET ghost{};
    // Only controllers 0 and 1 are expected to exist, so the lookup fails before a request can be
    // sent.
    ghost.DID = 9;
    AK8_PDI_COMMAND cmd;
    ak8PopulatePdiPing(&cmd);
    AK8_PDI_COPY response;
    _AK8_RSP_STATUS_T rsp{};
    EXPECT_EQ(sendPDIDCMD(&ghost, &cmd, &response, &rsp), AK8_STATUS_INVALID_CTRL_ID);
    EXPECT_EQ(rsp.AKStatus, AK8_STATUS_INVALID_CTRL_ID);
}

TEST_F(TraxPdiTest, RegisterAccessFailures)
{
    struct Case {
        const char* what;
        // The lambdas below capture nothing, so they convert to this plain function pointer.
        void (*inject)(SimPdiProbe&);
    };
    const Case cases[] = {
        {"DCMD refused", [](SimPdiProbe& s) { s.faults.dcmdFwStatus = 4; }},
        {"read refused by the analyzer", [](SimPdiProbe& s) { s.faults.failingReads.insert(0x2904010); }},
        {"every read refused", [](SimPdiProbe& s) { s.faults.statusByOpcode[PDI_OP_REGISTER_READ] = 5; }},
    };
    for (const Case& c : cases) {
        // Faults last until they are taken away; without the reset each row would also run under
        // those of the rows before it.
        probe().faults = SimPdiFaults{};
        c.inject(probe());
        // A value no row can read, to show that a failed read leaves the caller's variable alone.
        U32 v = 0xDEAD;
        _AK8_RSP_STATUS_T rsp{};
        EXPECT_EQ(ak8TRAXDeviceRegisterRead(raid(), 0x2904010, &v, &rsp), 1u) << c.what;
        EXPECT_EQ(v, 0xDEADu) << c.what;
    }

    probe().faults = SimPdiFaults{};
    probe().faults.statusByOpcode[PDI_OP_REGISTER_WRITE] = 5;
    // Earlier register writes may have left pauses in this list.
    gSleeps.clear();
    _AK8_RSP_STATUS_T rsp{};
    EXPECT_EQ(ak8TRAXDeviceRegisterWrite(raid(), 0x2904010, 1, &rsp), TRAX_STATUS_FAILED);
    EXPECT_TRUE(gSleeps.empty()) << "no pause after a failed write";
    probe().faults = SimPdiFaults{};
    EXPECT_EQ(ak8TRAXDeviceRegisterWrite(raid(), 0x2904010, 1, &rsp), 0u);
    // Exactly one pause of 100 follows a write that succeeded.
    EXPECT_EQ(gSleeps, std::vector<unsigned>{100});
}

TEST_F(TraxPdiTest, ControllerWithoutAnalyzerRefusesTheDcmd)
{
    // Initialisation has already read registers and sent commands, so the checks below compare
    // with these counts and not with zero.
    const unsigned raidReads = pdiRequests(PDI_OP_REGISTER_READ, 0);
    const unsigned hbaCommands = calls(1, DIRIRE_MPT_COMMAND);
    Trax t(TRAX_OP_CAPTURE_GET_SETTINGS, 1);
    t.receive(200);
    EXPECT_EQ(t.run(), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(t.status(), TRAX_STATUS_FAILED);
    EXPECT_EQ(calls(1, DIRIRE_MPT_COMMAND), hbaCommands + 1) << "the DCMD went to the HBA";
    EXPECT_TRUE(probe(1).requests.empty()) << "whose firmware refused it";
    EXPECT_EQ(pdiRequests(PDI_OP_REGISTER_READ, 0), raidReads) << "nothing reached controller 0";
}

}  // namespace

namespace {

// The state file is given when the host is loaded, so the library is reset first and brought up
// again on the new host.
TEST_F(TraxPdiTest, AnalyzerStateIsKeptInTheStateFile)
{
    ScratchDir dir;
    const std::string state = dir.path() + "/state.json";
    ak8ResetForTest();
    std::string error;
    ASSERT_TRUE(SimHost::instance().loadText(simDefaultHostText(), state, &error)) << error;
    bringUp({0, 1});
    // The reservation below needs the family initialised again, because the reset took the
    // fixture's initialisation away.
    initFamily();
    Trax reserve(TRAX_OP_DEVICE_RESERVE);
    reserve.params(5, 6);
    ASSERT_EQ(reserve.run(), 0u);
    _AK8_RSP_STATUS_T rsp{};
    ASSERT_EQ(ak8TRAXDeviceRegisterWrite(raid(), 0x2904120, 0xCAFEF00D, &rsp), 0u);

    // A later run finds what this one left.
    ASSERT_TRUE(SimHost::instance().loadText(simDefaultHostText(), state, &error)) << error;
    // No controller has been brought up since the second load, so the value can come only from the
    // saved state.
    EXPECT_EQ(reg(0x2904120), 0xCAFEF00Du);
    EXPECT_EQ(analyzer().ownerHigh, 5u);
    EXPECT_EQ(analyzer().ownerLow, 6u);
    // The neighbouring register was not written and must read 0, so the restored value stays at
    // its own address.
    EXPECT_EQ(reg(0x2904124), 0u);
}

}  // namespace
