// How requests travel: DCMD frames and their checks, the command timeouts, MPI
// message and configuration-page passthrough limits, the packing for controllers
// behind the host NVMe driver, and firmware answers whose counts do not fit.
#include <cstring>
#include <functional>

#include "arklib/Ak8TestSupport.h"
#include "arklib/Ak8Transport.h"
#include "platform/HvkMgmt.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// A controller that answers the library's command-timeout query.
const char kCtrlInfo[] = R"("controller": {"staticInfo": {"adapterOperations.supportCMDTimeoutInfo": 1}})";

// Common ground for the tests: a test loads a simulated host, calls init() and then sends
// requests. What reached the driver is read back from the simulated instance or from its call
// counters.
class TransportTest : public LibraryTest {
 protected:
    // Needs a host loaded beforehand, since initialization is what finds the controllers and reads
    // their timeouts. Buffer 1 receives the list; buffer 0 is left unset.
    U32 init()
    {
        U8 list[256] = {};
        Request req(0, AK8_INIT_LIB, 2);
        req->cmdParam0.cmdParam_1b[0] = 1;
        req->cmdParam0.cmdParam_1b[1] = 1;
        req.buf(1, list, sizeof list, AK8_DIR_READ);
        return req.run();
    }
    // A DCMD request: frame, then the given buffers.
    struct Dcmd {
        // The request keeps the address of this member, so a test can change the frame after
        // construction and the change is sent. For the same reason a Dcmd must stay where it was
        // built.
        _AK8_DCMD_PASSTHRU_T frame{};
        Request req;
        Dcmd(U32 opcode, U32 buffers, U32 ctrlId = 0) : req(2, AK8_DCMD_PASSTHRU, buffers, ctrlId)
        {
            frame.header.info = 1;
            // A header size equal to the buffer's length is the valid default; the frame tests
            // overwrite it to provoke refusals.
            frame.header.availableSizeInBytes = sizeof frame;
            frame.opCode = opcode;
            req.buf(0, &frame, sizeof frame, AK8_DIR_WRITE);
        }
        U32 run() { return req.run(); }
        const _AK8_RSP_STATUS_T& rsp() { return req->cmdRsp; }
    };
    // The timeout carried by the latest MPT command of the instance. Another command sent in
    // between would replace it, so read it directly after the request in question.
    U32 lastTimeout(U32 inst = 0)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return SimHost::instance().find(inst)->lastMptTimeout;
    }
    // Takes no lock itself: callers hold the host's lock for as long as they use the pointer.
    SimInstance* sim(U32 inst) { return SimHost::instance().find(inst); }
};

// ---- DCMD frames ----

struct FrameCase {
    const char* what;
    U32 length;
    U32 available;
    U16 headerInfo;
    U32 flags;
    U32 expected;
};

TEST_F(TransportTest, DcmdFrameChecks)
{
    loadHost(simHostOf(0, kCtrlInfo));
    ASSERT_EQ(init(), 0u);
    // A header that claims 113 of 112 bytes, or 0, is an invalid parameter. A frame ending before
    // the mailbox is an invalid frame buffer, whether the descriptor or the header says 40. With
    // 48 bytes the frame is long enough and is sent.
    const FrameCase cases[] = {
        {"40-byte frame", 40, 40, 1, AK8_DIR_WRITE, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"4-byte frame", 4, 4, 1, AK8_DIR_WRITE, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"header larger than the buffer", 112, 113, 1, AK8_DIR_WRITE, AK8_STATUS_INVALID_PARAMETER},
        {"header size 0", 112, 0, 1, AK8_DIR_WRITE, AK8_STATUS_INVALID_PARAMETER},
        {"array header", 112, 112, 2, AK8_DIR_WRITE, AK8_STATUS_INVALID_PARAMETER},
        {"frame read back", 112, 112, 1, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
        {"header 40 of 112", 112, 40, 1, AK8_DIR_WRITE, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"whole frame", 112, 112, 1, AK8_DIR_WRITE, 0},
        {"frame up to the mailbox", 48, 48, 1, AK8_DIR_WRITE, 0},
    };
    for (const FrameCase& c : cases) {
        Dcmd d(0x01020100, 1);
        d.frame.header.info = c.headerInfo;
        d.frame.header.availableSizeInBytes = c.available;
        // Replaces the descriptor set by the constructor, with the length and direction of the
        // case.
        d.req.buf(0, &d.frame, c.length, c.flags);
        EXPECT_EQ(d.run(), c.expected) << c.what;
        // The low three bits of info hold the buffer's status: 7 for success, 1 for an error.
        EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[0].info & 7, c.expected ? 1 : 7) << c.what;
    }
    Request none(2, AK8_DCMD_PASSTHRU, 0, 0);
    EXPECT_EQ(none.run(), AK8_STATUS_NO_BUFFERS);
}

TEST_F(TransportTest, WriteBufferHeadersAreCheckedUnlessTheOpcodeIsAnException)
{
    // Both opcodes are answered by the simulated firmware, so a refusal can come from nowhere but
    // the library's header check.
    loadHost(simHostOf(0, R"("overrides": {"dcmd": [{"opcode": "0x01040200"}, {"opcode": "0x01050000"}]})"));
    ASSERT_EQ(init(), 0u);
    // An array header with 4 available and 3 present elements.
    U8 data[64] = {};
    // The two counts differ, 4 against 3, and that makes the header invalid for data being
    // written. The same bytes pass where the opcode's exception row says the buffer carries no
    // header.
    _AK8_ARRAY_HEADER_T h{ak8HeaderInfo(2, 0), 4, 3, 8};
    memcpy(data, &h, sizeof h);
    for (U32 opcode : {0x01050000u, 0x01040200u}) {
        Dcmd d(opcode, 4);
        // Buffers 1 and 2 are present but empty, which puts the data in buffer 3.
        d.req.buf(1, nullptr, 0, AK8_DIR_WRITE);
        d.req.buf(2, nullptr, 0, AK8_DIR_WRITE);
        d.req.buf(3, data, sizeof data, AK8_DIR_WRITE);
        // Init has already sent commands, so the test compares counts instead of expecting zero.
        unsigned before = calls(0, DIRIRE_MPT_COMMAND);
        U32 r = d.run();
        if (opcode == 0x01050000u) {
            EXPECT_EQ(r, AK8_STATUS_INVALID_PARAMETER);
            EXPECT_EQ(calls(0, DIRIRE_MPT_COMMAND), before);  // nothing sent
        } else {
            EXPECT_EQ(r, 0u);  // flag byte 2 of 0x01040200: buffer 3 carries no header
            EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[3].info & 7, 7);
        }
    }
    // The lookup leaves the pointer alone when the opcode has no row, so it is set to null before
    // each call; an old value would look like a hit.
    AK8_EXCEPTION_NODE* node = nullptr;
    checkForHeader(0x01040200, &node);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->row.flags[1], 0);
    EXPECT_EQ(node->row.flags[2] && node->row.flags[3] && node->row.flags[4], true);
    node = nullptr;
    checkForHeader(0x01010000, &node);
    EXPECT_EQ(node, nullptr);
    // Every row of the list is found in the tree.
    for (const AK8_EXCEPTION_ROW& row : AK8ExceptionList) {
        node = nullptr;
        checkForHeader(row.opcode, &node);
        EXPECT_NE(node, nullptr) << std::hex << row.opcode;
    }
}

TEST_F(TransportTest, FirmwareStatusIsReportedBesideASuccessfulTransport)
{
    loadHost(simHostOf(
        0, R"("overrides": {"dcmd": [{"opcode": "0x01020100", "fwStatus": 3, "fwExtStatus0": "0x00050000"}]})"));
    ASSERT_EQ(init(), 0u);
    U8 props[152] = {};
    Dcmd d(0x01020100, 3);
    d.req.buf(1, nullptr, 0, AK8_DIR_WRITE);
    d.req.buf(2, props, sizeof props, AK8_DIR_READ);
    // The returned status speaks for the transport and stays 0. A caller has to look at AKExtStat
    // to learn that the firmware answered with status 3.
    EXPECT_EQ(d.run(), 0u);
    EXPECT_EQ(d.rsp().AKExtStat, AK8_STAT_EXT_DCMD);
    EXPECT_EQ(d.rsp().status.fwStatus.extStatus.dcmdStat.fwStatus, 3);
    EXPECT_EQ(d.rsp().status.fwStatus.extStatus.dcmdStat.fwExtStatus[0], 0x00050000u);
}

TEST_F(TransportTest, QueryListHidesTheTimeoutWarning)
{
    loadHost(simHostOf(0, R"("controller": {"compatibility": {"warnings": [1, 2]}})"));
    ASSERT_EQ(init(), 0u);
    U8 bitmap[8] = {};
    Dcmd d(0x00010000, 3);
    d.frame.mbox.b[0] = 2;
    d.req.buf(1, nullptr, 0, AK8_DIR_WRITE);
    d.req.buf(2, bitmap, sizeof bitmap, AK8_DIR_READ);
    ASSERT_EQ(d.run(), 0u);
    // The host announces two warnings, but the word at byte 4 of the bitmap keeps a single bit,
    // because the library takes the timeout warning out before the caller sees it.
    U32 w0;
    memcpy(&w0, bitmap + 4, 4);
    EXPECT_EQ(w0, 0x2u);
    // The bitmap carries no header (exception row): success by its transfer.
    EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[2].info & 7, 7);
    EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[2].bufferLength, 8u);
}

TEST_F(TransportTest, DriveInformationNeverReachesTheFirmwareAsItIs)
{
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    // The library answers 0x02010000 itself; a plain frame check failure shows it
    // was not sent through the generic path with a short frame.
    Dcmd d(0x02010000, 1);
    d.req.buf(0, &d.frame, 40, AK8_DIR_WRITE);
    d.frame.header.availableSizeInBytes = 40;
    EXPECT_NE(d.run(), 0u);
}

// ---- Command timeouts ----

// The timeout records byte for byte: values, validity and the per-opcode table.
std::string timeoutHost(const char* values, const char* validity, const char* table)
{
    // The arguments are spliced into the JSON text, so each must be empty or begin with a comma.
    // Buffer 2 holds the values and buffer 3 the validity marks, with a value and its mark at the
    // same offset.
    return simHostOf(0,
                     std::string(kCtrlInfo) +
                         R"(, "overrides": {"dcmd": [{"opcode": "0x0C010000", "buffers": {"2": {"size": 24, "u16@0": 1,
                            "u32@4": 24)" +
                         values + R"(}, "3": {"size": 24, "u16@0": 1, "u32@4": 24)" + validity + "}" + table + "}}]}");
}

// Offsets 8 to 18 are, in order, the function, task management, SCSI IO, SMP, management and NVMe
// timeouts. An offset left out is not marked valid.
const char kAllValid[] = R"(, "u16@8": 1, "u16@10": 1, "u16@12": 1, "u16@14": 1, "u16@16": 1, "u16@18": 1)";
// Six different values, so a timeout stored in the wrong field is noticed.
const char kValues[] = R"(, "u16@8": 90, "u16@10": 91, "u16@12": 92, "u16@14": 93, "u16@16": 520, "u16@18": 95)";
// An 8-byte array header and one 16-byte entry make 24 bytes. The opcode is at byte 8 of the entry
// and its timeout at byte 12, hence offsets 16 and 20.
const char kOneEntry[] = R"(, "4": {"kind": "array", "u16@6": 16, "u32@16": "0x01020100", "u16@20": 60, "size": 24})";

TEST_F(TransportTest, PartialValidityFallsBackToTheFunctionTimeout)
{
    struct Case {
        const char* what;
        std::string validity;
        // A timeout not marked valid takes the function timeout: with the function alone valid,
        // even management becomes 90 and not its default 520. If the function's own value is not
        // valid either, its default 180 fills the gaps.
        U16 expected[6];
    } cases[] = {
        {"all valid", kAllValid, {90, 91, 92, 93, 520, 95}},
        {"function only", R"(, "u16@8": 1)", {90, 90, 90, 90, 90, 90}},
        {"all but function", R"(, "u16@10": 1, "u16@16": 1)", {180, 91, 180, 180, 520, 180}},
    };
    for (const Case& c : cases) {
        // Timeouts are read during init, so each case needs a library that has forgotten the
        // previous host. The reset therefore comes before the new host is loaded.
        ak8ResetForTest();
        setSleepHookForTest(recordSleep);
        loadHost(timeoutHost(kValues, c.validity.c_str(), ""));
        ASSERT_EQ(init(), 0u) << c.what;
        const AK8_CMD_TIMEOUT_T& t = ctrl(0)->cmdTimeout;
        const U16 got[6] = {t.mpi3FunctionTimeout, t.mpi3TaskMgmtTimeout, t.mpi3SCSIIOTimeout,
                            t.mpi3SMPTimeout,      t.mpi3MgmtTimeout,     t.mpi3NVMeTimeout};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], c.expected[i]) << c.what << " timeout " << i;
    }
}

TEST_F(TransportTest, PerOpcodeTimeoutAndFrameTimeout)
{
    loadHost(timeoutHost(kValues, kAllValid, kOneEntry));
    ASSERT_EQ(init(), 0u);
    ASSERT_NE(ctrl(0)->pDcmdCmdTimeoutArry, nullptr);
    struct Case {
        U32 opcode;
        U16 frameTimeout;
        U32 sent;
    } cases[] = {{0x01020100, 0, 60}, {0x01020100, 30, 30}, {0x01030000, 0, 520}};
    // Three sources in order of precedence: a timeout in the frame (30) beats the table's entry
    // for the opcode (60), and an opcode without an entry gets the management timeout (520).
    for (const Case& c : cases) {
        U8 buf[152] = {};
        Dcmd d(c.opcode, 3);
        d.frame.timeout = c.frameTimeout;
        d.req.buf(1, nullptr, 0, AK8_DIR_WRITE);
        d.req.buf(2, buf, sizeof buf, AK8_DIR_READ);
        // The result is not checked, since the timeout is recorded whatever the firmware answers.
        d.run();
        EXPECT_EQ(lastTimeout(), c.sent) << std::hex << c.opcode << " frame " << std::dec << c.frameTimeout;
    }
}

TEST_F(TransportTest, TimeoutTablesWhoseCountsDoNotFitAreNotKept)
{
    struct Case {
        const char* what;
        const char* table;
    } cases[] = {
        // 200 entries claimed in a table sized for 2.
        {"count beyond the table",
         R"(, "4": {"kind": "raw", "u16@0": "0x3A", "u16@2": 2, "u16@4": 200, "u16@6": 16, "size": 40})"},
        // Entries too short to hold an opcode and its timeout.
        {"4-byte entries",
         R"(, "4": {"kind": "raw", "u16@0": "0x3A", "u16@2": 2, "u16@4": 2, "u16@6": 4, "size": 40})"},
    };
    for (const Case& c : cases) {
        ak8ResetForTest();
        setSleepHookForTest(recordSleep);
        loadHost(timeoutHost(kValues, kAllValid, c.table));
        ASSERT_EQ(init(), 0u) << c.what;
        // A table that does not fit is dropped without failing init, and commands fall back to the
        // management timeout checked below.
        EXPECT_EQ(ctrl(0)->pDcmdCmdTimeoutArry, nullptr) << c.what;
        EXPECT_EQ(ctrl(0)->cmdTimeout.mpi3MgmtTimeout, 520) << c.what;
    }
}

TEST_F(TransportTest, WithoutTimeoutSupportTheDefaultsStay)
{
    // The firmware would answer, but the controller does not announce the query.
    loadHost(simHostOf(0, R"("controller": {"commandTimeouts": {"function": 5}})"));
    ASSERT_EQ(init(), 0u);
    EXPECT_EQ(ctrl(0)->cmdTimeout.mpi3FunctionTimeout, 180);
    EXPECT_EQ(ctrl(0)->cmdTimeout.mpi3MgmtTimeout, 520);
}

// ---- Firmware answers that claim more than the buffer ----

TEST_F(TransportTest, TransferLengthBeyondTheBufferIsAnError)
{
    loadHost(
        simHostOf(0, R"("overrides": {"dcmd": [{"opcode": "0x0F010000", "buffers": {"2": {"size": 152, "u16@0": 1}},
                           "transfer": {"2": 5000}}]})"));
    ASSERT_EQ(init(), 0u);
    U8 props[152] = {};
    Dcmd d(0x0F010000, 3);
    d.req.buf(1, nullptr, 0, AK8_DIR_WRITE);
    d.req.buf(2, props, sizeof props, AK8_DIR_READ);
    // The firmware claims 5000 bytes for a 152-byte buffer. The count is not cut down to 152: the
    // request fails and the buffer is reported with length 0.
    EXPECT_EQ(d.run(), AK8_STATUS_BUFFER_TOO_SHORT);
    EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[2].info & 7, 1);
    EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[2].bufferLength, 0u);
}

TEST_F(TransportTest, ArraysTellHowManyElementsExistAndHowManyCame)
{
    loadHost(simHostOf(
        0,
        R"("overrides": {"dcmd": [{"opcode": "0x03010000", "buffers": {"2": {"kind": "array", "u16@6": 16, "size": 56}}}]})"));
    ASSERT_EQ(init(), 0u);
    // The firmware holds 8 + 3 x 16 = 56 bytes. The rooms leave space for 0, 1, 2 and 5 elements;
    // the last shows that no more than the existing 3 are reported.
    for (U32 room : {8u, 24u, 40u, 100u}) {
        std::vector<U8> buf(room, 0);
        Dcmd d(0x03010000, 3);
        d.req.buf(1, nullptr, 0, AK8_DIR_WRITE);
        d.req.buf(2, buf.data(), room, AK8_DIR_READ);
        ASSERT_EQ(d.run(), 0u) << room;
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, buf.data(), sizeof h);
        U16 fit = static_cast<U16>(std::min<U32>(3, (room - 8) / 16));
        // The available count stays 3 even when nothing but the header fits, so a caller can work
        // out the size for a second request.
        EXPECT_EQ(h.availableNumberOfElements, 3) << room;
        EXPECT_EQ(h.numberOfArrayElements, fit) << room;
        EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[2].bufferLength, 8u + 16 * fit) << room;
    }
}

// ---- MPI message passthrough ----

struct MessageCase {
    const char* what;
    U8 function;
    U32 frameBytes;
    U32 buffers;
    U32 replyLength;
    U32 expected;
    U32 words;  // request length sent, when it is
};

TEST_F(TransportTest, MessagePassthroughLimits)
{
    loadHost(simHostOf(0, R"("iocFacts": {"IOCNumber": 3})"));
    ASSERT_EQ(init(), 0u);
    // The 64-byte IO unit control frame goes out whole as 16 words, whereas the 32-byte IOC facts
    // frame goes out as 4 words. The length sent thus need not be the length of the caller's
    // frame.
    const MessageCase cases[] = {
        {"SCSI IO refused", 0x20, 64, 3, 16, AK8_STATUS_MPI_FUNCTION_NOT_ALLOWED, 0},
        {"configuration refused", 0x10, 48, 3, 16, AK8_STATUS_MPI_FUNCTION_NOT_ALLOWED, 0},
        {"only the frame", 0x01, 32, 1, 0, AK8_STATUS_BUFFER_TOO_SHORT, 0},
        {"reply 65532", 0x01, 32, 3, 65532, AK8_STATUS_BUFFER_TOO_SHORT, 0},
        // An address with no length is refused by the entry already.
        {"reply 0", 0x01, 32, 3, 0, AK8_STATUS_BUFFER_MISSING, 0},
        {"frame not in words", 0x01, 34, 3, 16, AK8_STATUS_INVALID_PARAMETER, 0},
        {"IO unit control", 0x08, 64, 2, 64, 0, 16},
        {"IOC facts", 0x01, 32, 3, 16, 0, 4},
    };
    for (const MessageCase& c : cases) {
        // The 8 extra bytes give the reply a real address even when its length is 0, which is the
        // combination the "reply 0" case is about.
        std::vector<U8> frame(c.frameBytes, 0), reply(c.replyLength + 8, 0), data(112, 0);
        // Byte 3 of a request holds the MPI function, which decides whether the message is
        // allowed.
        frame[3] = c.function;
        Request req(2, AK8_MPI_MSG_PASSTHRU, c.buffers, 0);
        req.buf(0, frame.data(), c.frameBytes, AK8_DIR_WRITE);
        if (c.buffers > 1)
            req.buf(1, reply.data(), c.replyLength, AK8_DIR_READ);
        if (c.buffers > 2)
            req.buf(2, data.data(), 112, AK8_DIR_READ);
        unsigned before = calls(0, DIRIRE_MPT_COMMAND);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        // A refused message must not have reached the driver at all, so the call count stays as it
        // was.
        if (c.expected) {
            EXPECT_EQ(calls(0, DIRIRE_MPT_COMMAND), before) << c.what;
            continue;
        }
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        EXPECT_EQ(sim(0)->lastMptWords, c.words) << c.what;
    }
}

TEST_F(TransportTest, MessagePassthroughRepliesAndIocStatuses)
{
    // An IOC status does not change the returned value. It appears in the extended status and in
    // the data buffer's own status, and status 0x0045, an underrun, still counts as a success.
    struct Case {
        const char* what;
        const char* fault;
        U32 extStat;
        U8 dataStatus;
    } cases[] = {
        {"success", "", 0, 7},
        {"underrun counts as success", R"("faults": {"iocStatus": {"1": "0x0045"}}, )", 0, 7},
        {"invalid field", R"("faults": {"iocStatus": {"1": "0x0007"}}, )", AK8_STAT_EXT_NO_TASK_STATUS, 1},
    };
    for (const Case& c : cases) {
        ak8ResetForTest();
        setSleepHookForTest(recordSleep);
        loadHost(simHostOf(0, std::string(c.fault) + R"("iocFacts": {"IOCNumber": 3})"));
        ASSERT_EQ(init(), 0u) << c.what;
        U8 frame[32] = {}, reply[16] = {}, facts[112] = {};
        frame[3] = 0x01;
        Request req(2, AK8_MPI_MSG_PASSTHRU, 3, 0);
        req.buf(0, frame, sizeof frame, AK8_DIR_WRITE);
        req.buf(1, reply, sizeof reply, AK8_DIR_READ);
        req.buf(2, facts, sizeof facts, AK8_DIR_READ);
        EXPECT_EQ(req.run(), 0u) << c.what;  // an IOC failure is told by the extension
        EXPECT_EQ(req->cmdRsp.AKExtStat, c.extStat) << c.what;
        EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[2].info & 7, c.dataStatus) << c.what;
        if (c.extStat) {
            EXPECT_EQ(req->cmdRsp.status.fwStatus.mpiFunction, 0x01) << c.what;
        }
    }
    // A full reply is copied to the caller.
    ak8ResetForTest();
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    U8 frame[64] = {}, reply[64] = {};
    frame[3] = 0x08;
    Request req(2, AK8_MPI_MSG_PASSTHRU, 2, 0);
    req.buf(0, frame, sizeof frame, AK8_DIR_WRITE);
    req.buf(1, reply, sizeof reply, AK8_DIR_READ);
    EXPECT_EQ(req.run(), 0u);
    // The reply repeats the request's function in byte 3, which shows that the firmware's bytes
    // arrived in the caller's buffer.
    EXPECT_EQ(reply[3], 0x08);
    EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[1].info & 7, 7);
}

// ---- Configuration pages ----

TEST_F(TransportTest, ConfigPagePassthrough)
{
    loadHost(simHostOf(0, R"("overrides": {"pages": [{"type": 2, "number": 0, "size": 28, "u16@12": "0x1000"},
                                                     {"type": 1, "number": 1, "size": 16}]})"));
    ASSERT_EQ(init(), 0u);
    struct Case {
        const char* what;
        // pageFlags is the direction of the page buffer, pageLength its size in bytes, and
        // reported the length expected back. A 200-byte buffer for the 28-byte page reports 28.
        U8 type, number;
        U32 pageFlags;
        U32 pageLength;
        U32 expected;
        U32 reported;
    } cases[] = {
        {"IOC page 0", 0x02, 0, AK8_DIR_READ, 28, 0, 28},
        {"buffer larger than the page", 0x02, 0, AK8_DIR_READ, 200, 0, 28},
        {"page not there", 0x02, 7, AK8_DIR_READ, 28, AK8_STATUS_FW_IOC_CONFIG_PAGE, 0},
        {"neither read nor write", 0x02, 0, AK8_DIR_RDWR, 28, AK8_STATUS_INVALID_DIRECTION_PAGE, 0},
        {"page buffer of 4 bytes", 0x02, 0, AK8_DIR_READ, 4, AK8_STATUS_FRAME_BUFFER_INVALID, 0},
        {"write", 0x01, 1, AK8_DIR_WRITE, 16, 0, 16},
    };
    for (const Case& c : cases) {
        _AK8_CONFIG_PAGE_INFO info{};
        info.header.info = 1;
        info.header.availableSizeInBytes = sizeof info;
        info.pageType = c.type;
        info.pageNumber = c.number;
        info.pageVersion = 3;
        // Action 3 writes and 2 reads. The case with both directions also carries 2, so its
        // refusal comes from the buffer's flags and not from the action.
        info.action = c.pageFlags == AK8_DIR_WRITE ? 3 : 2;
        // 16 bytes are 4 words and 28 bytes are 7. This describes the page and does not follow the
        // buffer, whose length varies from case to case.
        info.pageLength = c.type == 0x01 ? 4 : 7;  // the page's length in words
        std::vector<U8> page(c.pageLength, 0);
        Request req(2, AK8_MPI_CONFIG_PAGE_PASSTHRU, 2, 0);
        req.buf(0, &info, sizeof info, AK8_DIR_WRITE);
        req.buf(1, page.data(), c.pageLength, c.pageFlags);
        unsigned before = calls(0, DIRIRE_MPT_COMMAND);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        const auto& st = req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[1];
        if (c.expected == 0) {
            EXPECT_EQ(st.info & 7, 7) << c.what;
            EXPECT_EQ(st.bufferLength, c.reported) << c.what;
        } else {
            EXPECT_EQ(st.info & 7, 1) << c.what;
        }
        if (c.expected == AK8_STATUS_FW_IOC_CONFIG_PAGE) {
            EXPECT_EQ(req->cmdRsp.AKExtStat, AK8_STAT_EXT_CONFIG_PAGE_INFO);
            // After a failed read the response repeats the page that was asked for, so the caller
            // can tell which one failed. IOC status 0x0022 is the firmware's own reason.
            const _AK8_CONFIG_PAGE_INFO& echo = req->cmdRsp.status.fwStatus.extStatus.configPageInfo;
            EXPECT_EQ(echo.pageType, 0x02);
            EXPECT_EQ(echo.pageNumber, 7);
            EXPECT_EQ(echo.pageVersion, 3);
            EXPECT_EQ(echo.action, 2);
            EXPECT_EQ(echo.pageLength, 7);
            EXPECT_EQ(req->cmdRsp.status.fwStatus.IOCStatus, 0x0022);
        }
        // These two are found while checking the buffers, before any command is built. The missing
        // page is different: only the firmware can tell, so that case does reach the driver.
        if (c.expected == AK8_STATUS_INVALID_DIRECTION_PAGE || c.expected == AK8_STATUS_FRAME_BUFFER_INVALID) {
            EXPECT_EQ(calls(0, DIRIRE_MPT_COMMAND), before) << c.what;
        }
    }
}

class PassthroughRefusalLogTest : public TransportTest {
 protected:
    DebugLogCapture log;
};

// The DCMD and configuration-page passthroughs check their buffers before anything
// reaches the driver, in their handlers' order: a configuration-page request's
// response is cleared before its count is checked, a DCMD's after; the lines are the
// handlers' own, a too-short configuration page naming the first buffer's length.
TEST_F(PassthroughRefusalLogTest, BufferRefusalsReachNoDriverAndLogAsTheHandlers)
{
    loadHost(simHostOf(0, kCtrlInfo));
    ASSERT_EQ(init(), 0u);
    // Started after init, so the log holds the requests' lines and none from the initialization.
    log.start();
    const std::string fbi = DebugLogCapture::hex(AK8_STATUS_FRAME_BUFFER_INVALID);
    _AK8_DCMD_PASSTHRU_T frame{};
    frame.header.info = 1;
    frame.header.availableSizeInBytes = sizeof frame;
    _AK8_CONFIG_PAGE_INFO info{};
    info.header.info = 1;
    info.header.availableSizeInBytes = sizeof info;
    std::vector<U8> page(64, 0);
    const U32 infoLength = sizeof info;
    // Whichever buffer misses, the line gives the information record's length.
    const std::vector<std::string> pageTooShort = {"mpiCofigPagePassthru: Entry\n",
                                                   "mpiCofigPagePassthru: Buffer too short, plcp->databuf[0].length=" +
                                                       DebugLogCapture::hex(infoLength) + ", status=" + fbi + "\n",
                                                   "mpiCofigPagePassthru: Exit\n"};
    // bufs gives the descriptors in order, and their number is the request's buffer count. An
    // empty list therefore tests the count check.
    struct Case {
        const char* what;
        U16 cmd;
        std::vector<BufSpec> bufs;
        U32 expected;
        bool cleared;  // a stale response word is gone
        std::vector<std::string> lines;
    } cases[] = {
        {"DCMD without buffers",
         AK8_DCMD_PASSTHRU,
         {},
         AK8_STATUS_NO_BUFFERS,
         false,
         {"sendDCMDPassthru: Entry\n", "sendDCMDPassthru: failed " + DebugLogCapture::hex(AK8_STATUS_NO_BUFFERS) + "\n",
          "sendDCMDPassthru: Exit\n"}},
        {"DCMD frame shorter than a header",
         AK8_DCMD_PASSTHRU,
         {{&frame, 4, AK8_DIR_WRITE}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         true,
         {"sendDCMDPassthru: Entry\n", "sendDCMDPassthru: failed " + fbi + "\n", "sendDCMDPassthru: Exit\n"}},
        {"page without buffers",
         AK8_MPI_CONFIG_PAGE_PASSTHRU,
         {},
         AK8_STATUS_NO_BUFFERS,
         true,
         {"mpiCofigPagePassthru: Entry\n",
          "mpiCofigPagePassthru: Invalid numDataBufElements 0, plcp->cmdRsp.AKStatus=" +
              DebugLogCapture::hex(AK8_STATUS_NO_BUFFERS) + "\n",
          "mpiCofigPagePassthru: Exit\n"}},
        {"page information alone",
         AK8_MPI_CONFIG_PAGE_PASSTHRU,
         {{&info, infoLength, AK8_DIR_WRITE}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         true,
         pageTooShort},
        {"page of 4 bytes",
         AK8_MPI_CONFIG_PAGE_PASSTHRU,
         {{&info, infoLength, AK8_DIR_WRITE}, {page.data(), 4, AK8_DIR_READ}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         true,
         pageTooShort},
        {"page information at no address",
         AK8_MPI_CONFIG_PAGE_PASSTHRU,
         {{nullptr, infoLength, AK8_DIR_WRITE}, {page.data(), 64, AK8_DIR_READ}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         true,
         {"mpiCofigPagePassthru: Entry\n", "mpiCofigPagePassthru: Exit\n"}},
    };
    for (const Case& c : cases) {
        Request req = requestOf(AK8_PASSTHRU_CMD_TYPE, c.cmd, c.bufs);
        // A planted value that shows whether the response was cleared: it is expected to survive
        // in the DCMD without buffers and to be 0 in the other cases.
        req->cmdRsp.AKExtStat = 0x55;
        unsigned before = calls(0, DIRIRE_MPT_COMMAND);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.expected) << c.what;
        EXPECT_EQ(req->cmdRsp.AKExtStat, c.cleared ? 0u : 0x55u) << c.what;
        EXPECT_EQ(calls(0, DIRIRE_MPT_COMMAND), before) << c.what;
        // Every buffer the handler would have served is already marked failed.
        for (size_t i = 0; i < c.bufs.size(); ++i)
            EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].info & 7, AK8_API_BUFFER_STATUS_ERROR)
                << c.what << " buffer " << i;
        std::string text = log.fresh();
        EXPECT_TRUE(DebugLogCapture::holdsInOrder(text, c.lines)) << c.what << " in\n" << text;
    }
}

TEST_F(TransportTest, PageReadersAddressPagesAndRecordRefusals)
{
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    // The simulated controller has no expanders, so those reads are refused, and the refusal's
    // record reveals the address that was built. Form 1 with handle 0x11 gives 0x20000011, phy
    // 0x1C of handle 9 gives 0x101C0009, and the unsupported form 2 gives 0.
    struct Case {
        const char* what;
        std::function<U32(_AK8_RSP_STATUS_T*)> read;
        U32 expected;
        U32 address;
        U8 type;
    } cases[] = {
        {"expander 0 form 0",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[64];
             return getSASExpanderPage0(0, p, 0xFFFF, 0, 0, r);
         },
         AK8_STATUS_FW_IOC_CONFIG_PAGE, 0x0000FFFF, 0x21},
        {"expander 0 form 1",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[64];
             return getSASExpanderPage0(0, p, 0x11, 1, 0, r);
         },
         AK8_STATUS_FW_IOC_CONFIG_PAGE, 0x20000011, 0x21},
        {"expander 0 form 2",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[64];
             return getSASExpanderPage0(0, p, 0x11, 2, 0, r);
         },
         AK8_STATUS_FW_IOC_CONFIG_PAGE, 0, 0x21},
        {"expander 1 phy",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[48];
             return getSASExpanderPage1(0, 0x9, p, 0x1C, 0, r);
         },
         AK8_STATUS_FW_IOC_CONFIG_PAGE, 0x101C0009, 0x21},
        {"IOC page 0 is the controller's own",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[28];
             return getIOCPage0(0, 0, p, 0, r);
         },
         0, 0, 0},
        {"man page 1 is not checked",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[528];
             return getManPage1(0, 0, p, 0, r);
         },
         0, 0, 0},
        {"unknown controller",
         [](_AK8_RSP_STATUS_T* r) {
             U8 p[28];
             return getIOCPage0(9, 0, p, 0, r);
         },
         AK8_STATUS_INVALID_CTRL_ID, 0, 0},
    };
    for (const Case& c : cases) {
        _AK8_RSP_STATUS_T rsp{};
        EXPECT_EQ(c.read(&rsp), c.expected) << c.what;
        // The page information is filled in by a refused page read. Successful reads and an
        // unknown controller id have nothing to compare.
        if (c.expected != AK8_STATUS_FW_IOC_CONFIG_PAGE)
            continue;
        EXPECT_EQ(rsp.AKStatus, AK8_STATUS_FW_IOC_CONFIG_PAGE) << c.what;
        EXPECT_EQ(rsp.AKExtStat, AK8_STAT_EXT_CONFIG_PAGE_INFO) << c.what;
        EXPECT_EQ(rsp.status.fwStatus.mpiFunction, 0x10) << c.what;
        EXPECT_EQ(rsp.status.fwStatus.extStatus.configPageInfo.pageAddress, c.address) << c.what;
        EXPECT_EQ(rsp.status.fwStatus.extStatus.configPageInfo.pageType, c.type) << c.what;
        EXPECT_EQ(rsp.status.fwStatus.extStatus.configPageInfo.action, 2) << c.what;
    }
}

// ---- Controllers behind the host NVMe driver ----

const char kNvmeHost[] =
    R"("hostNvme": {"name": "hvhba9", "signature": "sig9"}, "iocFacts": {"IOCNumber": 9, "Flags": 2})";

// Requests to these controllers are packed into one buffer for the host NVMe driver, and the
// answer is unpacked into the caller's entries. The simulated instance has number 3, while the
// library knows it as controller 0.
class NvmeTest : public TransportTest {
 protected:
    void SetUp() override
    {
        TransportTest::SetUp();
        loadHost(simHostOf(3, std::string(kNvmeHost) + extra()));
        ASSERT_EQ(init(), 0u);
        ASSERT_EQ(getSystemCtrlCount(), 1u);
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        // Init sends requests of its own; dropping them makes sent(0) the first request of the
        // test.
        sim(3)->nvmeSentRequests.clear();
    }
    // Further host settings, appended to kNvmeHost, so a text that is not empty must begin with a
    // comma. An override takes effect because the call is made from SetUp() and not from the
    // constructor.
    virtual std::string extra() { return ""; }
    // An IOC facts request of 12 words with the given entries.
    U32 send(std::vector<AK8_BUF_ENTRY> entries)
    {
        // The entries follow the list's head, so the memory is sized for their number and then
        // viewed as a list.
        std::vector<U8> list(ak8BufEntryListSize(static_cast<U32>(entries.size())), 0);
        auto* l = reinterpret_cast<AK8_BUF_ENTRY_LIST*>(list.data());
        l->numOfEntries = static_cast<U8>(entries.size());
        for (size_t i = 0; i < entries.size(); ++i)
            l->bufEntry[i] = entries[i];
        U8 request[48] = {};
        request[3] = 0x01;
        AK8_MPI_CMD_BLOCK b{};
        b.response = &rsp_;
        b.ctrlId = 0;
        // Counted in 4-byte words: 12 words are the 48 bytes of the request array.
        b.requestLength = 12;
        b.listSize = static_cast<U32>(list.size());
        b.bufEntryList = l;
        b.request = request;
        U32 r = issueMpiCallToDriver(&b);
        // The call may shorten an entry's length to what arrived, so the entries are copied out
        // before the list goes away. They are appended, so a test that inspects them clears
        // entries_ before each send.
        for (size_t i = 0; i < entries.size(); ++i)
            entries_.push_back(l->bufEntry[i]);
        return r;
    }
    // Returns a copy taken under the lock, or an empty vector when no such request exists. Tests
    // therefore check the size before they index into it.
    std::vector<U8> sent(size_t i = 0)
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        return i < sim(3)->nvmeSentRequests.size() ? sim(3)->nvmeSentRequests[i] : std::vector<U8>{};
    }
    static AK8_BUF_ENTRY entry(U8 type, void* p, U32 len) { return {type, {}, len, reinterpret_cast<uintptr_t>(p)}; }
    _AK8_RSP_STATUS_T rsp_{};
    std::vector<AK8_BUF_ENTRY> entries_;
};

TEST_F(NvmeTest, PackingLengths)
{
    U8 reply[16] = {}, data[4096] = {};
    ASSERT_EQ(send({entry(5, reply, sizeof reply), entry(3, data, sizeof data)}), 0u);
    std::vector<U8> s = sent();
    // The 32 bytes at the front are an 8-byte head and three 8-byte descriptors, each with its
    // type first and its length at byte 4. They come in the order request, data, reply, although
    // the reply entry was given first.
    ASSERT_EQ(s.size(), 4192u);  // H 32 + request 48 + 16 + 4096
    EXPECT_EQ(s[0], 3);
    U32 len;
    EXPECT_EQ(s[8], 0x20);
    memcpy(&len, &s[12], 4);
    EXPECT_EQ(len, 48u);
    EXPECT_EQ(s[16], 3);
    memcpy(&len, &s[20], 4);
    EXPECT_EQ(len, 4096u);
    EXPECT_EQ(s[24], 5);
    memcpy(&len, &s[28], 4);
    EXPECT_EQ(len, 16u);
    EXPECT_EQ(s[32 + 3], 0x01);  // the request at H
    // The facts and the reply came back through the answer.
    EXPECT_EQ(data[14], 9);
    EXPECT_EQ(reply[0], 1);

    // A 6-byte data-out entry grows the buffer by 8 and says 8.
    U8 out[6] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(send({entry(5, reply, sizeof reply), entry(4, out, sizeof out)}), 0u);
    s = sent(1);
    // 6 bytes are rounded up to 8, making 104 in all. The data-out bytes start behind the head and
    // the request, at 32 + 48 = 80, so the sixth is at 85.
    ASSERT_EQ(s.size(), 32u + 48 + 16 + 8);
    EXPECT_EQ(s[16], 4);
    memcpy(&len, &s[20], 4);
    EXPECT_EQ(len, 8u);
    EXPECT_EQ(s[80], 1);
    EXPECT_EQ(s[85], 6);
}

TEST_F(NvmeTest, AnswersShorterLongerOrWiderThanSent)
{
    U8 reply[16] = {}, data[4096] = {};
    // A count of -1 and a dataLength of 0 leave the simulated answer as it is. A shorter answer
    // shrinks the entry to 512; one longer than the entry is refused and the length stays 4096. A
    // count of 9 for 3 sent elements is no error and changes no length.
    struct Case {
        const char* what;
        int count;
        U32 dataLength;
        U32 expected;
        U32 entryLengthAfter;
    } cases[] = {
        {"512 bytes of 4096", -1, 512, 0, 512},
        {"longer than the entry", -1, 8192, AK8_STATUS_BUFFER_TOO_SHORT, 4096},
        {"more elements than sent", 9, 0, 0, 4096},
    };
    for (const Case& c : cases) {
        {
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            sim(3)->nvmeAnswerCount = c.count;
            // Removes the length set by the previous case, which would otherwise still apply to
            // the case that changes the count.
            sim(3)->nvmeAnswerLength.clear();
            if (c.dataLength)
                sim(3)->nvmeAnswerLength[3] = c.dataLength;
        }
        entries_.clear();
        EXPECT_EQ(send({entry(5, reply, sizeof reply), entry(3, data, sizeof data)}), c.expected) << c.what;
        ASSERT_EQ(entries_.size(), 2u);
        EXPECT_EQ(entries_[1].length, c.entryLengthAfter) << c.what;
    }
}

TEST_F(NvmeTest, BusyDriverIsAskedAgainASecondLater)
{
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        // The driver reports busy twice and then accepts. A normal exchange is two invocations,
        // one to send and one to receive, which gives the four counted below.
        sim(3)->nvmeBusy = 2;
    }
    unsigned before = calls(3, 17);
    gSleeps.clear();
    U8 reply[16] = {}, data[112] = {};
    EXPECT_EQ(send({entry(5, reply, sizeof reply), entry(3, data, sizeof data)}), 0u);
    EXPECT_EQ(calls(3, 17) - before, 4u);  // busy, busy, send, receive
    // One wait of 1000 ms follows each busy answer. The waits are recorded by the hook and not
    // slept.
    EXPECT_EQ(gSleeps, (std::vector<unsigned>{1000, 1000}));
    // Always busy: ten invocations, then the busy status.
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        sim(3)->nvmeBusy = 100;
    }
    before = calls(3, 17);
    EXPECT_EQ(send({entry(5, reply, sizeof reply)}), AK8_NVME_DRV_BUSY);
    // The limit is ten invocations, after which the busy status itself goes back to the caller.
    EXPECT_EQ(calls(3, 17) - before, 10u);
}

TEST_F(NvmeTest, FailedInvocationIsACommunicationFailure)
{
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        // Whatever value the invocation fails with, the caller gets AK8_STATUS_DRIVER_CALL_FAILED
        // and not the raw 0x0BAD0006.
        sim(3)->faults[17].invokeResults = {0x0BAD0006};
        sim(3)->faults[17].invokeNext = 0;
    }
    U8 reply[16] = {};
    EXPECT_EQ(send({entry(5, reply, sizeof reply)}), AK8_STATUS_DRIVER_CALL_FAILED);
}

TEST_F(NvmeTest, PciInformationIsReadThroughTheNvmeDriver)
{
    // The configuration-space read goes as the controller driver's callback 17, a lone
    // block, to the driver that owns the function: one call, no admin command, and the
    // record holds the function's identity and its PCI Express link.
    unsigned before = calls(3, 17);
    // Filled with a pattern, so the identity and link values checked below must have been written
    // by the request.
    std::vector<U8> pci(120, 0xEE);
    Request req(1, AK8_GET_PCI_INFO, 1, 0);
    req.buf(0, pci.data(), static_cast<U32>(pci.size()), AK8_DIR_READ);
    ASSERT_EQ(req.run(), 0u);
    // A single invocation, unlike the send and receive pair of an MPI request.
    EXPECT_EQ(calls(3, 17) - before, 1u);
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(req->cmdRsp.AKStatus, 0u);
    EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 120u);
    _AK8_PCI_INFORMATION info{};
    memcpy(&info, pci.data(), sizeof info);
    EXPECT_EQ(info.pciHeaderInfo.vendorID, 0x1000);
    EXPECT_NE(info.capability.linkCapability, 0u);
}

}  // namespace
