// The persistent event log commands: their refusals, the PEL requests they send and
// how replies are read, the log command's merge of firmware and driver events, the
// conversion of log entries, the print-string table and the rendering of texts.
#include <string>
#include <vector>

#include "arklib/FakePel.h"
#include "arklib/events/Ak8Events.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// A log request with its five buffers.
struct LogRequest {
    // The request takes the address of `in` and of the four vectors, and results are read back
    // from those vectors after run(). So an object of this type must stay where it was built, and
    // the vectors must not be resized.
    _AK8_EVENT_IN in{};
    std::vector<U8> info, desc, args, fmt;
    Request req;
    // Sizes are in bytes and include the 8-byte header that opens each list. The default info list
    // of 2048 holds (2048 - 8) / 24 = 85 events, more than the tests that use it add, so a test
    // that cuts a list does so through the size it passes.
    explicit LogRequest(U32 start, U32 infoBytes = 2048, U32 descBytes = 4096, U32 argBytes = 4096, U32 fmtBytes = 4096)
        : info(infoBytes), desc(descBytes), args(argBytes), fmt(fmtBytes), req(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, 5)
    {
        in.header.info = AK8_API_HEADER_TYPE_REGULAR;
        in.header.availableSizeInBytes = sizeof in;
        in.startingSeqNumber = start;
        in.eventLocale = AK8_LOCALE_ALL;
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, info.data(), infoBytes, AK8_DIR_READ);
        // A size of 0 stands for an absent list. The null is given explicitly because data() of an
        // empty vector need not return null.
        req.buf(2, descBytes ? desc.data() : nullptr, descBytes, AK8_DIR_READ);
        req.buf(3, argBytes ? args.data() : nullptr, argBytes, AK8_DIR_READ);
        req.buf(4, fmtBytes ? fmt.data() : nullptr, fmtBytes, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
    const _AK8_RSP_STATUS_T& rsp() { return req->cmdRsp; }
    _AK8_ARRAY_HEADER_T infoHeader() const
    {
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, info.data(), sizeof h);
        return h;
    }
    // The count comes from numberOfArrayElements, the events really written. The header's
    // availableNumberOfElements is another figure and may be larger than what the list holds.
    std::vector<_AK8_EVENT_INFO> events() const
    {
        std::vector<_AK8_EVENT_INFO> out(infoHeader().numberOfArrayElements);
        if (!out.empty())
            memcpy(out.data(), info.data() + 8, out.size() * sizeof(_AK8_EVENT_INFO));
        return out;
    }
    // Bytes used in a list, its own 8-byte header included, so an empty list gives 8. The parsers
    // below stop at this value and not at the vector's size, because the rest of the buffer was
    // not filled.
    static U32 used(const std::vector<U8>& list)
    {
        _AK8_API_HEADER h;
        memcpy(&h, list.data(), sizeof h);
        return h.availableSizeInBytes;
    }
    // Each entry is a 2-byte length, 2 more bytes and then the text. The text is read up to its
    // NUL while the step uses the length, so padding counted in the length never shows in the
    // result. A length of 0 yields an empty string, which keeps the index in step with events().
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        for (U32 at = 8; at + 4 <= used(desc);) {
            U16 len;
            memcpy(&len, &desc[at], 2);
            out.push_back(len ? std::string(reinterpret_cast<const char*>(&desc[at + 4])) : std::string());
            at += 4 + len;
        }
        return out;
    }
    // The size at offset 4 of an entry covers the entry's own 8 bytes as well. An event with 4
    // argument bytes has size 12: the data runs from at + 8 to at + 12, and the next entry starts
    // at at + 12.
    std::vector<std::vector<U8>> argData() const
    {
        std::vector<std::vector<U8>> out;
        for (U32 at = 8; at + 8 <= used(args);) {
            U32 size;
            memcpy(&size, &args[at + 4], 4);
            out.emplace_back(args.begin() + at + 8, args.begin() + at + size);
            at += size;
        }
        return out;
    }
    // Here the size is one byte and leaves out the 4 bytes in front of the data, unlike in the
    // argument list. An event without fixed strings takes 4 bytes and gives an empty vector, so
    // the indexes still match events().
    std::vector<std::vector<U8>> fixed() const
    {
        std::vector<std::vector<U8>> out;
        for (U32 at = 8; at + 4 <= used(fmt);) {
            U8 size = fmt[at];
            out.emplace_back(fmt.begin() + at + 4, fmt.begin() + at + 4 + size);
            at += 4 + size;
        }
        return out;
    }
};

// Builds argument bytes in the order the tests expect on the wire, lowest byte first: le32(104) is
// 68 00 00 00 in hex.
std::vector<U8> le32(U32 v)
{
    return {static_cast<U8>(v), static_cast<U8>(v >> 8), static_cast<U8>(v >> 16), static_cast<U8>(v >> 24)};
}

class PelTest : public FakeDriverTest {
 protected:
    FakePel pel;
    void SetUp() override
    {
        // The base class sets up first, then the fake log is installed on the driver, and only
        // then does up() run, so that the fake is already in place for whatever up() sends.
        FakeDriverTest::SetUp();
        pel.install(drv);
        up();
    }
    // Call this after filling pel.strings: the table takes the strings as they are at that moment,
    // and later changes need refreshPrintStringsTable. The assertion sits in a helper, so on
    // failure it returns from the helper and the test itself goes on.
    void buildStrings() { ASSERT_EQ(buildEventPrintStringTable(ctrl(0)), 0u); }
    // Tells the controller how many driver entries there are. Adding events to the fake does not
    // do this, so tests call it after their last addDriverEvent.
    void driverEntries(U16 n) { ctrl(0)->logDataCount = n; }
};

// ---- Refusals ----

struct Refusal {
    const char* what;
    U16 cmd;
    U32 buffers;
    U32 len0;
    U32 flags0;
    U32 len1;
    U32 flags1;
    U32 expected;
};

TEST_F(PelTest, HandlersRefuseBuffersTheyCannotUse)
{
    // Most limits appear as a pair, one byte short and exactly enough: 31 and 32 for sequence
    // numbers, 15 and 16 for the count output. The accepted rows show that a refusal comes from
    // the one value changed. An info list needs 32 bytes because that is its 8-byte header and one
    // event of 24.
    const Refusal cases[] = {
        {"sequence numbers without buffers", AK8_EVENT_GET_SEQNUM, 0, 0, 0, 0, 0, AK8_STATUS_NO_BUFFERS},
        {"sequence numbers in 31 bytes", AK8_EVENT_GET_SEQNUM, 1, 31, AK8_DIR_READ, 0, 0, AK8_STATUS_BUFFER_TOO_SHORT},
        {"sequence numbers as input", AK8_EVENT_GET_SEQNUM, 1, 32, AK8_DIR_WRITE, 0, 0, AK8_STATUS_WRONG_DIRECTION},
        {"sequence numbers in 32 bytes", AK8_EVENT_GET_SEQNUM, 1, 32, AK8_DIR_READ, 0, 0, 0},
        {"count with one buffer", AK8_EVENT_GET_COUNT, 1, 16, AK8_DIR_WRITE, 0, 0, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"count input read back", AK8_EVENT_GET_COUNT, 2, 16, AK8_DIR_READ, 16, AK8_DIR_READ,
         AK8_STATUS_WRONG_DIRECTION},
        {"count input of 8 bytes", AK8_EVENT_GET_COUNT, 2, 8, AK8_DIR_WRITE, 16, AK8_DIR_READ,
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"count output of 15 bytes", AK8_EVENT_GET_COUNT, 2, 16, AK8_DIR_WRITE, 15, AK8_DIR_READ,
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"count", AK8_EVENT_GET_COUNT, 2, 16, AK8_DIR_WRITE, 16, AK8_DIR_READ, 0},
        {"print strings with one buffer", AK8_EVENT_GET_PRINT_STRINGS, 1, 20, AK8_DIR_READ, 0, 0,
         AK8_STATUS_WRONG_BUFFER_COUNT},
        {"print strings in 19 bytes", AK8_EVENT_GET_PRINT_STRINGS, 2, 19, AK8_DIR_READ, 16, AK8_DIR_READ,
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"maps in 15 bytes", AK8_EVENT_GET_PRINT_STRINGS, 2, 20, AK8_DIR_READ, 15, AK8_DIR_READ,
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"acknowledge without buffers", AK8_BOOT_EVENT_ACKNOWLEDGE, 0, 0, 0, 0, 0, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"acknowledge input read back", AK8_BOOT_EVENT_ACKNOWLEDGE, 1, 16, AK8_DIR_READ, 0, 0,
         AK8_STATUS_WRONG_DIRECTION},
        {"acknowledge", AK8_BOOT_EVENT_ACKNOWLEDGE, 1, 16, AK8_DIR_WRITE, 0, 0, 0},
        {"log with one buffer", AK8_EVENT_GET_LOG, 1, 16, AK8_DIR_WRITE, 0, 0, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"log info list of 31 bytes", AK8_EVENT_GET_LOG, 2, 16, AK8_DIR_WRITE, 31, AK8_DIR_READ,
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"log info list as input", AK8_EVENT_GET_LOG, 2, 16, AK8_DIR_WRITE, 32, AK8_DIR_WRITE,
         AK8_STATUS_WRONG_DIRECTION},
        {"log", AK8_EVENT_GET_LOG, 2, 16, AK8_DIR_WRITE, 32, AK8_DIR_READ, 0},
    };
    for (const Refusal& c : cases) {
        // The memory is 64 bytes whatever length the case declares, so the accepted rows have real
        // room to write to.
        std::vector<U8> b0(64, 0), b1(64, 0);
        // A valid header of 16 bytes goes into the first buffer so that commands reading it find
        // nothing wrong there, and the outcome depends on the buffer's count, length and direction
        // alone.
        _AK8_API_HEADER h{AK8_API_HEADER_TYPE_REGULAR, {}, 16};
        memcpy(b0.data(), &h, sizeof h);
        Request req(AK8_EVENT_CMD_TYPE, c.cmd, c.buffers);
        if (c.buffers > 0)
            req.buf(0, b0.data(), c.len0, c.flags0);
        if (c.buffers > 1)
            req.buf(1, b1.data(), c.len1, c.flags1);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.expected) << c.what;
    }
}

class PelRefusalLogTest : public PelTest {
 protected:
    DebugLogCapture log;
};

// A refusal of the buffers comes before any PEL request and is logged as the
// handler's own: its entry, the failure and its exit.
TEST_F(PelRefusalLogTest, BufferRefusalsSendNothingAndLogTheHandlersLines)
{
    // Capture starts here, after SetUp has brought the controller up, and before the first case
    // runs.
    log.start();
    std::vector<U8> b0(64, 0), b1(64, 0);
    _AK8_API_HEADER h{AK8_API_HEADER_TYPE_REGULAR, {}, 16};
    memcpy(b0.data(), &h, sizeof h);
    struct Case {
        const char* what;
        U16 cmd;
        const char* name;
        U32 buffers;
        // Address and length are separate so that a null can be paired with a length that would
        // otherwise do. Null with 32 bytes for the sequence numbers must give
        // AK8_STATUS_BUFFER_MISSING, since 32 bytes at a real address are accepted.
        U8* address0;
        U32 len0;
        U32 flags0;
        U8* address1;
        U32 len1;
        U32 flags1;
        U32 expected;
    } cases[] = {
        {"sequence numbers without buffers", AK8_EVENT_GET_SEQNUM, "pelGetSequenceNumber", 0, nullptr, 0, 0, nullptr, 0,
         0, AK8_STATUS_NO_BUFFERS},
        {"sequence numbers at no address", AK8_EVENT_GET_SEQNUM, "pelGetSequenceNumber", 1, nullptr, 32, AK8_DIR_READ,
         nullptr, 0, 0, AK8_STATUS_BUFFER_MISSING},
        {"sequence numbers in 31 bytes", AK8_EVENT_GET_SEQNUM, "pelGetSequenceNumber", 1, b0.data(), 31, AK8_DIR_READ,
         nullptr, 0, 0, AK8_STATUS_BUFFER_TOO_SHORT},
        {"count input at no address", AK8_EVENT_GET_COUNT, "pelGetCount", 2, nullptr, 16, AK8_DIR_WRITE, b1.data(), 16,
         AK8_DIR_READ, AK8_STATUS_BUFFER_MISSING},
        {"count input shorter than a header", AK8_EVENT_GET_COUNT, "pelGetCount", 2, b0.data(), 7, AK8_DIR_WRITE,
         b1.data(), 16, AK8_DIR_READ, AK8_STATUS_BUFFER_TOO_SHORT},
        {"acknowledge input at no address", AK8_BOOT_EVENT_ACKNOWLEDGE, "pelAcknowledge", 1, nullptr, 16, AK8_DIR_WRITE,
         nullptr, 0, 0, AK8_STATUS_BUFFER_MISSING},
        {"print strings written", AK8_EVENT_GET_PRINT_STRINGS, "pelGetPrintStrings", 2, b0.data(), 20, AK8_DIR_WRITE,
         b1.data(), 16, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
        {"maps at no address", AK8_EVENT_GET_PRINT_STRINGS, "pelGetPrintStrings", 2, b0.data(), 20, AK8_DIR_READ,
         nullptr, 16, AK8_DIR_READ, AK8_STATUS_BUFFER_MISSING},
        {"maps written", AK8_EVENT_GET_PRINT_STRINGS, "pelGetPrintStrings", 2, b0.data(), 20, AK8_DIR_READ, b1.data(),
         16, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
    };
    for (const Case& c : cases) {
        // The requests are counted anew for each case and compared with the count after the run,
        // so the check does not depend on what was sent earlier.
        size_t before = drv.sentOf(MPI3_FUNCTION_PERSISTENT_EVENT_LOG).size();
        Request req(AK8_EVENT_CMD_TYPE, c.cmd, c.buffers);
        if (c.buffers > 0)
            req.buf(0, c.address0, c.len0, c.flags0);
        if (c.buffers > 1)
            req.buf(1, c.address1, c.len1, c.flags1);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.expected) << c.what;
        EXPECT_EQ(drv.sentOf(MPI3_FUNCTION_PERSISTENT_EVENT_LOG).size(), before) << c.what;
        // The longest line fits: 20 characters of name, 11 of ": failed 0x", up to 8 hex digits,
        // the newline and the NUL make 41.
        char failed[64];
        snprintf(failed, sizeof failed, "%s: failed 0x%x\n", c.name, c.expected);
        std::string name = c.name;
        std::string text = log.fresh();
        EXPECT_TRUE(DebugLogCapture::holdsInOrder(text, {name + ": Entry\n", failed, name + ": Exit\n"}))
            << c.what << " in\n"
            << text;
    }
}

TEST_F(PelTest, LogRefusesInputsBeforeAskingTheFirmware)
{
    struct Case {
        const char* what;
        U16 headerInfo;
        // The size the header claims, checked against the length of the buffer that carries it. In
        // the third row 17 is claimed in 16 bytes, which is an invalid parameter, while a claim of
        // 0 counts as too short.
        U32 available;
        U32 length;
        // 6 is the highest class accepted. That row differs from the one before it only in the
        // class, which shows that the class caused the refusal.
        U8 eventClass;
        U32 expected;
    } cases[] = {
        {"array header", AK8_API_HEADER_TYPE_ARRAY, 16, 16, 0, AK8_STATUS_INVALID_PARAMETER},
        {"size 0", AK8_API_HEADER_TYPE_REGULAR, 0, 16, 0, AK8_STATUS_BUFFER_TOO_SHORT},
        {"header larger than the buffer", AK8_API_HEADER_TYPE_REGULAR, 17, 16, 0, AK8_STATUS_INVALID_PARAMETER},
        {"class 7", AK8_API_HEADER_TYPE_REGULAR, 16, 16, 7, AK8_STATUS_INVALID_PARAMETER},
        {"class 6", AK8_API_HEADER_TYPE_REGULAR, 16, 16, 6, 0},
    };
    for (const Case& c : cases) {
        LogRequest q(0);
        q.in.header.info = c.headerInfo;
        q.in.header.availableSizeInBytes = c.available;
        q.in.eventClass = c.eventClass;
        q.req.buf(0, &q.in, c.length, AK8_DIR_WRITE);
        size_t before = drv.sentOf(MPI3_FUNCTION_PERSISTENT_EVENT_LOG).size();
        EXPECT_EQ(q.run(), c.expected) << c.what;
        // Only refused inputs are held to sending nothing. The accepted row does go on to the
        // firmware, so its count grows.
        if (c.expected) {
            EXPECT_EQ(drv.sentOf(MPI3_FUNCTION_PERSISTENT_EVENT_LOG).size(), before) << c.what;
        }
    }
    LogRequest q(0, 2048, 15);  // a description list below 16 bytes
    EXPECT_EQ(q.run(), AK8_STATUS_BUFFER_TOO_SHORT);
    LogRequest skipped(0, 2048, 0);  // absent: skipped, the rest served
    EXPECT_EQ(skipped.run(), 0u);
    // Entries of dataBuffer use the same index as the buffers of the request, so 2 is the
    // description list.
    EXPECT_EQ(skipped.rsp().dataBufStatus.dataBufStat.dataBuffer[2].info, AK8_API_BUFFER_STATUS_SKIPPED);
}

// ---- The requests sent ----

TEST_F(PelTest, EachActionSendsItsRequest)
{
    U8 out[64] = {};
    // The values differ from each other so that a swapped field would show: 0x1234 must arrive at
    // offset 12 of the frame, 0x42 at 16 and 3 at 18.
    _AK8_EVENT_IN in{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 0x1234, 0x0042, 3, 0};
    Request count(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, 2);
    count.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    count.buf(1, out, 16, AK8_DIR_READ);
    ASSERT_EQ(count.run(), 0u);
    _AK8_BOOT_EVENT_IN boot{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 0x55, 1, {}};
    Request ack(AK8_EVENT_CMD_TYPE, AK8_BOOT_EVENT_ACKNOWLEDGE, 1);
    ack.buf(0, &boot, sizeof boot, AK8_DIR_WRITE);
    ASSERT_EQ(ack.run(), 0u);
    Request clear(AK8_EVENT_CMD_TYPE, AK8_EVENT_CLEAR, 0);
    ASSERT_EQ(clear.run(), 0u);
    U8 strings[64] = {}, maps[64] = {};
    Request ps(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_PRINT_STRINGS, 2);
    ps.buf(0, strings, sizeof strings, AK8_DIR_READ);
    ps.buf(1, maps, sizeof maps, AK8_DIR_READ);
    // This parameter is the first code wanted. 0x77 has to reach offset 16 of the request.
    ps->cmdParam0.cmdParam_2b[0] = 0x77;
    ASSERT_EQ(ps.run(), 0u);

    std::vector<FakeMpi> sent = drv.sentOf(MPI3_FUNCTION_PERSISTENT_EVENT_LOG);
    // Exactly four, one for each command above, so SetUp must not send requests of this function
    // itself. With no strings in the fake, the print string command also stops after one page.
    ASSERT_EQ(sent.size(), 4u);
    // Requests with data leave their 16-byte SGL to the driver.
    EXPECT_EQ(sent[0].frame.size(), 32u);
    EXPECT_EQ(sent[0].field<U8>(10), MPI3_PEL_ACTION_GET_COUNT);
    EXPECT_EQ(sent[0].field<U32>(12), 0x1234u);
    EXPECT_EQ(sent[0].field<U16>(16), 0x42);
    EXPECT_EQ(sent[0].field<U8>(18), 3);
    EXPECT_EQ(sent[1].frame.size(), 20u);
    EXPECT_EQ(sent[1].field<U8>(10), MPI3_PEL_ACTION_ACKNOWLEDGE);
    EXPECT_EQ(sent[1].field<U32>(12), 0x55u);
    EXPECT_EQ(sent[1].field<U8>(7), 1);
    EXPECT_EQ(sent[2].frame.size(), 16u);
    EXPECT_EQ(sent[2].field<U8>(10), MPI3_PEL_ACTION_MARK_CLEAR);
    EXPECT_EQ(sent[3].field<U8>(10), MPI3_PEL_ACTION_GET_PRINT_STRINGS);
    EXPECT_EQ(sent[3].field<U16>(16), 0x77);
    // The firmware is asked for a full page whatever the caller provides, here 64 bytes per
    // buffer. The size of the caller's buffers must not leak into this length.
    EXPECT_EQ(sent[3].dataInLength(), MPI3_PEL_PRINT_STRING_PAGE_BYTES);
}

TEST_F(PelTest, RepliesAreReadTheSameWayByEveryHandler)
{
    struct Case {
        const char* what;
        U16 ioc;
        U32 logInfo;
        U16 pelStatus;
        U32 status;
        U32 ext;
    } cases[] = {
        {"clean", 0, 0, 0, 0, AK8_STAT_EXT_IGNORE},
        {"IOC refusal", 0x0004, 0, 0, AK8_STATUS_FW_PEL, AK8_STAT_EXT_NO_TASK_STATUS},
        {"log info flag alone", 0x8000, 0, 0, 0, AK8_STAT_EXT_IGNORE},
        {"log info", 0, 0x31120000, 0, 0, AK8_STAT_EXT_NO_TASK_STATUS},
        {"PEL status", 0, 0, 0x0003, 0, AK8_STAT_EXT_PEL},
    };
    for (const Case& c : cases) {
        // All three are assigned in each case, zeros included, because the fake keeps its settings
        // from one case to the next. The cases run through the sequence number command.
        pel.iocStatus[MPI3_PEL_ACTION_GET_SEQNUM] = c.ioc;
        pel.logInfo[MPI3_PEL_ACTION_GET_SEQNUM] = c.logInfo;
        pel.pelStatus[MPI3_PEL_ACTION_GET_SEQNUM] = c.pelStatus;
        // Six different values. The checks below read the first and the last of them, 9 and 6,
        // which would show fields shifted or left out.
        pel.seq = {9, 2, 1, 4, 5, 6};
        // Zeroed for each case, so a 0 after a refusal means that nothing was copied to the
        // caller.
        _AK8_EVENT_SEQ_NUM out{};
        Request req(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_SEQNUM, 1);
        req.buf(0, &out, sizeof out, AK8_DIR_READ);
        EXPECT_EQ(req.run(), c.status) << c.what;
        EXPECT_EQ(req->cmdRsp.AKExtStat, c.ext) << c.what;
        EXPECT_EQ(req->cmdRsp.status.fwStatus.IOCStatus, c.ioc) << c.what;
        EXPECT_EQ(req->cmdRsp.status.fwStatus.extStatus.pelStat.PELogStatus, c.pelStatus) << c.what;
        // The top bit of the IOC status only flags log info and is masked off: 0x8000 & 0x7FFF is
        // 0, so the reply counts as good and the output is filled, while 0x0004 stays non-zero and
        // leaves it untouched. The response still reports the status unmasked.
        bool filled = (c.ioc & 0x7FFF) == 0;
        EXPECT_EQ(out.newest, filled ? 9u : 0u) << c.what;
        EXPECT_EQ(out.lastAcknowledged, filled ? 6u : 0u) << c.what;
        EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info,
                  filled ? AK8_API_BUFFER_STATUS_SUCCESS : AK8_API_BUFFER_STATUS_UNDEFINED)
            << c.what;
    }
}

// ---- The log: merge, cut and conversion ----

TEST_F(PelTest, LogEventsAndDriverEventsMergeBySequenceNumber)
{
    // One code for each source, so that the text of an event tells which copy was taken.
    pel.strings = {{10, {}, "from the log"}, {20, {}, "from the driver"}};
    buildStrings();
    for (U32 s : {3u, 5u, 7u})
        pel.addEvent({s, 10, AK8_LOCALE_PD, AK8_CLASS_WARNING, le32(s), {}});
    // Out of order on purpose, and with arguments raised by 100 to tell them from the log's. 1
    // lies below the start of 3 and must be dropped, 4 falls between two log events, 5 is a
    // duplicate and 8 is newer than anything in the log.
    for (U32 s : {4u, 5u, 8u, 1u})
        pel.addDriverEvent({s, 20, AK8_LOCALE_PD, AK8_CLASS_WARNING, le32(s + 100), {}});
    pel.addDriverEvent({6, 20}, 0);  // not valid
    // The count includes the entry that is not valid. The handler has to skip it by itself: taken
    // as valid, its number 6 would land between 5 and 7.
    driverEntries(static_cast<U16>(pel.driverLog.size()));
    LogRequest q(3);
    ASSERT_EQ(q.run(), 0u);
    std::vector<_AK8_EVENT_INFO> ev = q.events();
    // Event 5 is in both: listed once, as the log's copy.
    ASSERT_EQ(ev.size(), 5u);
    const U32 order[] = {3, 4, 5, 7, 8};
    const bool driver[] = {false, true, false, false, true};
    for (size_t i = 0; i < ev.size(); ++i) {
        EXPECT_EQ(ev[i].seqNumber, order[i]) << i;
        // This bit marks the events that came from the driver's entries. Event 5 must not carry
        // it, because the log's copy wins.
        EXPECT_EQ((ev[i].bits & AK8_EVENT_NON_PERSISTENT) != 0, driver[i]) << i;
    }
    // The other lists follow the same order.
    std::vector<std::string> texts = q.texts();
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[1], "from the driver");
    EXPECT_EQ(texts[2], "from the log");
    // 104 is driver event 4. The next line expects 5 and not 105, so the arguments of the
    // duplicate also come from the log.
    EXPECT_EQ(q.argData()[1], le32(104));
    EXPECT_EQ(q.argData()[2], le32(5));
    // This is the span from the start to the log's newest number, and driver events play no part
    // in it. That it equals the five events listed is a coincidence of this data.
    EXPECT_EQ(q.infoHeader().availableNumberOfElements, 7 - 3 + 1);  // the log's newest
    EXPECT_EQ(q.rsp().dataBufStatus.dataBufStat.dataBuffer[1].bufferLength, 8u + 5 * 24);
}

TEST_F(PelTest, EveryListIsCutToTheEventsTheSmallestHolds)
{
    // Each event takes 24 bytes in the info list, 12 in the argument list (8 and 4 of data) and 4
    // in the format list, as it has no fixed strings. The sizes below are built from these
    // numbers.
    for (U32 s = 1; s <= 4; ++s)
        pel.addEvent({s, 10, AK8_LOCALE_PD, AK8_CLASS_WARNING, le32(s), {}});
    struct Case {
        const char* what;
        // The argument and format sizes are one byte more than the events need: 8 + 2 * 12 + 1 =
        // 33 holds two argument entries, and the spare byte must not let a third begin.
        U32 info, desc, args, fmt;
        size_t events;
    } cases[] = {
        {"an info list of 32 bytes", 32, 4096, 4096, 4096, 1},
        {"argument list for two", 2048, 4096, 8 + 2 * 12 + 1, 4096, 2},
        {"format list for three", 2048, 4096, 4096, 8 + 3 * 4 + 1, 3},
        {"all lists roomy", 2048, 4096, 4096, 4096, 4},
    };
    for (const Case& c : cases) {
        LogRequest q(1, c.info, c.desc, c.args, c.fmt);
        ASSERT_EQ(q.run(), 0u) << c.what;
        EXPECT_EQ(q.events().size(), c.events) << c.what;
        EXPECT_EQ(q.texts().size(), c.events) << c.what;
        EXPECT_EQ(q.argData().size(), c.events) << c.what;
        EXPECT_EQ(q.fixed().size(), c.events) << c.what;
        // The argument list has room for all four events in most rows, yet its used length must
        // follow the smallest list: with one event it is 8 + 12 = 20.
        EXPECT_EQ(q.rsp().dataBufStatus.dataBufStat.dataBuffer[3].bufferLength, 8 + 12 * c.events) << c.what;
    }
}

TEST_F(PelTest, DescriptionListTooSmallForOneTextReturnsNoEvent)
{
    pel.strings = {{10, {}, "a text that does not fit in sixteen bytes"}};
    buildStrings();
    pel.addEvent({1, 10});
    // With the same long text as the log's event, this one cannot fit either. It must not be
    // listed in place of the event that was left out.
    pel.addDriverEvent({2, 10});
    driverEntries(1);
    // 16 bytes is the smallest description list accepted. After the list header and the entry's 4
    // bytes only 4 remain for the text, so the command succeeds with the header alone.
    LogRequest q(1, 2048, 16);
    ASSERT_EQ(q.run(), 0u);
    EXPECT_TRUE(q.events().empty());
    EXPECT_EQ(LogRequest::used(q.desc), 8u);
}

TEST_F(PelTest, EmptyLogWithPelStatusReportsEmptyListsAsErrors)
{
    pel.pelStatus[MPI3_PEL_ACTION_GET_LOG] = 0x0002;
    // The fake holds an event, but with a PEL status on the log reply it is not listed.
    pel.addEvent({1, 10});
    LogRequest q(1);
    EXPECT_EQ(q.run(), 0u);
    EXPECT_EQ(q.rsp().AKExtStat, AK8_STAT_EXT_PEL);
    EXPECT_EQ(q.rsp().status.fwStatus.extStatus.pelStat.PELogStatus, 0x0002);
    for (U32 i = 1; i <= 4; ++i) {
        EXPECT_EQ(q.rsp().dataBufStatus.dataBufStat.dataBuffer[i].info, AK8_API_BUFFER_STATUS_ERROR) << i;
        EXPECT_EQ(q.rsp().dataBufStatus.dataBufStat.dataBuffer[i].bufferLength, 8u) << i;
    }
    // The error is given twice, in the response for each buffer and in the header of the list
    // itself.
    EXPECT_EQ(ak8HeaderStatus(q.infoHeader().info), AK8_API_BUFFER_STATUS_ERROR);
    // A driver event makes the list non-empty and drops the PEL status.
    pel.addDriverEvent({2, 10});
    driverEntries(1);
    LogRequest d(1);
    EXPECT_EQ(d.run(), 0u);
    // One event and not two: the driver's event is listed, while the log's event 1 stays out
    // because the PEL status is still set in the fake.
    EXPECT_EQ(d.events().size(), 1u);
    EXPECT_EQ(d.rsp().status.fwStatus.extStatus.pelStat.PELogStatus, 0);
}

TEST_F(PelTest, RefusedSequenceOrLogReadEndsTheCommand)
{
    struct Case {
        const char* what;
        // The sequence numbers are read before the log, and a failure in either read ends the
        // command. Log info or a PEL status alone is enough for the first read, although the
        // sequence number command itself returns 0 for both. A PEL status on the log read is
        // missing here because it does not fail the command.
        U8 action;
        U16 ioc;
        U32 logInfo;
        U16 pelStatus;
        U32 status;
    } cases[] = {
        {"sequence numbers refused", MPI3_PEL_ACTION_GET_SEQNUM, 0x0004, 0, 0, AK8_STATUS_FW_PEL},
        {"sequence numbers with log info", MPI3_PEL_ACTION_GET_SEQNUM, 0, 7, 0, AK8_STATUS_FW_PEL},
        {"sequence numbers with PEL status", MPI3_PEL_ACTION_GET_SEQNUM, 0, 0, 1, AK8_STATUS_FW_PEL},
        {"log refused", MPI3_PEL_ACTION_GET_LOG, 0x0004, 0, 0, AK8_STATUS_FW_PEL},
        {"log with log info", MPI3_PEL_ACTION_GET_LOG, 0, 7, 0, AK8_STATUS_FW_PEL},
    };
    for (const Case& c : cases) {
        // Without clearing, a setting for the sequence number read would stay on and end the later
        // cases before they reach the log read they are about.
        pel.iocStatus.clear();
        pel.logInfo.clear();
        pel.pelStatus.clear();
        pel.iocStatus[c.action] = c.ioc;
        pel.logInfo[c.action] = c.logInfo;
        pel.pelStatus[c.action] = c.pelStatus;
        LogRequest q(1);
        EXPECT_EQ(q.run(), c.status) << c.what;
        EXPECT_EQ(q.rsp().AKExtStat, AK8_STAT_EXT_PEL) << c.what;
        EXPECT_EQ(q.rsp().status.fwStatus.IOCLoginfo, c.logInfo) << c.what;
        EXPECT_EQ(q.rsp().dataBufStatus.dataBufStat.dataBuffer[1].info, AK8_API_BUFFER_STATUS_ERROR) << c.what;
    }
}

TEST_F(PelTest, LongEventsNeedTheirContinuations)
{
    // Long enough, together with the string, to need a second entry. Each byte equals its index,
    // so a gap, an overlap or a swap at the joint would change the result.
    std::vector<U8> args(120);
    for (size_t i = 0; i < args.size(); ++i)
        args[i] = static_cast<U8>(i);
    FakeEvent longEvent{2, 10, AK8_LOCALE_PD, 2, args, {"tail text"}};
    std::vector<MPI3_PEL_ENTRY> parts = entriesOf(longEvent);
    ASSERT_EQ(parts.size(), 2u);
    struct Case {
        const char* what;
        std::vector<MPI3_PEL_ENTRY> entries;
        // Events of the log keep the order in which the firmware returned them. The whole event is
        // numbered 2 and still comes out between 5 and 6.
        std::vector<U32> seqs;
    };
    MPI3_PEL_ENTRY single = entriesOf({5, 10, AK8_LOCALE_PD, 2, le32(5), {}})[0];
    MPI3_PEL_ENTRY last = entriesOf({6, 10, AK8_LOCALE_PD, 2, le32(6), {}})[0];
    // `single` and `last` surround the damaged event to show that only the incomplete one is
    // dropped and that reading goes on after it.
    Case cases[] = {
        {"whole", {single, parts[0], parts[1], last}, {5, 2, 6}},
        {"continuation without its first entry", {single, parts[1], last}, {5, 6}},
        {"first entry without its continuation", {single, parts[0], last}, {5, 6}},
        {"unfinished at the end", {single, parts[0]}, {5}},
    };
    for (const Case& c : cases) {
        pel.log = c.entries;
        // The entries are put into the log directly, so the newest number is set by hand, to the
        // highest one used in these cases.
        pel.seq.Newest = 6;
        LogRequest q(0);
        ASSERT_EQ(q.run(), 0u) << c.what;
        std::vector<U32> seqs;
        for (const _AK8_EVENT_INFO& e : q.events())
            seqs.push_back(e.seqNumber);
        EXPECT_EQ(seqs, c.seqs) << c.what;
        // Only the whole case lists three events, and index 1 is then the joined one. Its
        // arguments must be exactly the 120 bytes, and its fixed string must survive the join too.
        if (c.seqs.size() == 3) {
            EXPECT_EQ(q.argData()[1], args) << c.what;
            EXPECT_EQ(q.fixed()[1], fixedStrings({"tail text"})) << c.what;
        }
    }
}

TEST_F(PelTest, LogCountPastTheListIsBounded)
{
    for (U32 s = 1; s <= 60; ++s)
        pel.addEvent({s, 10});
    pel.logCountOverride = 5000;
    // The info list has room for 70 events, so it is not what stops the list at 60. The stop has
    // to come from the entries themselves, as the count of 5000 is wrong.
    LogRequest q(1, 8 + 70 * 24);
    ASSERT_EQ(q.run(), 0u);
    EXPECT_EQ(q.events().size(), 60u);
}

// ---- Print strings and rendering ----

AK8_EVENT_ARG_MAP map(U8 type, U8 length, U16 start)
{
    // For types 1 and 2 the start is a byte offset into the event's arguments. For type 0 it is an
    // index into the event's fixed strings, and the length is not used: map(0, 0, 1) picks
    // "second".
    return {type, length, start};
}

TEST_F(PelTest, DescriptionsRenderEveryMapType)
{
    // Offsets used by the maps: 0 holds -2 in 4 bytes, or 254 if one byte is read; 4 holds 0x1234;
    // 6 holds "abc"; 14 holds 0x8000000000000001 in 8 bytes; 22 holds "xy".
    std::vector<U8> args = {0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 'a',  'b',  'c', 0,   0x78, 0x56, 0x34, 0x12,
                            0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 'x', 'y', 0,    0,    0,    0};
    std::vector<std::string> fixed = {"first", "second"};
    // One character more than the largest length a map can state. The 256th 'q' must be missing
    // from the text, which shows that the map's length and not the NUL ended it.
    std::vector<U8> longText(256, 'q');
    longText.push_back(0);
    // Arguments are padded to a multiple of 4, here from 257 bytes to 260.
    while (longText.size() % 4)
        longText.push_back(0);
    struct Case {
        const char* what;
        std::string format;
        // Conversions take maps of their own kind, in order within that kind. In "%s is %u" the
        // number is mapped first, yet %s gets the string and %u gets 0x1234, giving "xy is 4660".
        // Maps left over do no harm: twelve for a single %u still print 254, while a thirteenth is
        // refused.
        std::vector<AK8_EVENT_ARG_MAP> maps;
        // A format that is refused is shown as raw text behind a prefix and is never passed on for
        // printing. A format without maps is copied as it stands, so there even %n and %% appear
        // unchanged.
        std::string expected;
        std::vector<U8> data{};
    } cases[] = {
        {"no maps: verbatim", "100%% done %n", {}, "100%% done %n"},
        {"integer of 1 byte", "v=%u", {map(1, 1, 0)}, "v=254"},
        {"integer of 2 bytes", "v=0x%04x", {map(1, 2, 4)}, "v=0x1234"},
        {"integer of 3 bytes passes 0", "v=%u", {map(1, 3, 4)}, "v=0"},
        {"integer of 4 bytes as int", "v=%d", {map(1, 4, 0)}, "v=-2"},
        {"integer of 8 bytes", "v=%llx", {map(1, 8, 14)}, "v=8000000000000001"},
        {"string map", "name %s!", {map(2, 8, 6)}, "name abc!"},
        {"string map stops at its length", "%s", {map(2, 2, 6)}, "ab"},
        {"append strings", "%s then %s", {map(0, 0, 1), map(0, 0, 0)}, "second then first"},
        {"append string beyond those sent", "[%s]", {map(0, 0, 5)}, "[]"},
        {"bit field passes 0", "bits %u", {map(3, 4, 0)}, "bits 0"},
        {"unknown map type passes 0", "x %u", {map(9, 4, 0)}, "x 0"},
        {"offset past the event's data reads 0", "%u", {map(1, 4, 500)}, "0"},
        {"maps by kind", "%s is %u", {map(1, 2, 4), map(2, 4, 22)}, "xy is 4660"},
        {"percent sign kept", "%u%%", {map(1, 1, 0)}, "254%"},
        {"width and flags", "[%-6s|%5u]", {map(2, 4, 22), map(1, 1, 0)}, "[xy    |  254]"},
        {"%n refused", "%u%n", {map(1, 1, 0)}, "Invalid event format: %u%n"},
        {"%lln refused", "%lln", {map(1, 1, 0)}, "Invalid event format: %lln"},
        {"%p refused", "at %p", {map(1, 8, 14)}, "Invalid event format: at %p"},
        {"a conversion without a map of its kind", "%u %u", {map(1, 1, 0)}, "Invalid event format: %u %u"},
        {"a text wanted, a number mapped", "%s", {map(1, 1, 0)}, "Invalid event format: %s"},
        {"a star width", "%*u", {map(1, 1, 0), map(1, 1, 0)}, "Invalid event format: %*u"},
        {"a float", "%f", {map(1, 8, 14)}, "Invalid event format: %f"},
        {"13 maps", "%u", std::vector<AK8_EVENT_ARG_MAP>(13, map(1, 1, 0)),
         "Cannot format event, Upgrade Application."},
        {"12 maps", "%u", std::vector<AK8_EVENT_ARG_MAP>(12, map(1, 1, 0)), "254"},
        {"string map of 255 takes 255", "%s", {map(2, 255, 0)}, std::string(255, 'q'), longText},
    };
    U16 code = 100;
    for (Case& c : cases) {
        // Empty data means the shared arguments. They are written back into the case because the
        // loop that adds the events reads them again.
        c.data = c.data.empty() ? args : c.data;
        pel.strings.push_back({code++, c.maps, c.format});
    }
    buildStrings();
    // Codes start again at 100 and follow the same order, which pairs each event with the format
    // of its case.
    code = 100;
    U32 seq = 1;
    for (const Case& c : cases)
        pel.addEvent({seq++, code++, AK8_LOCALE_PD, 2, c.data, c.data == args ? fixed : std::vector<std::string>{}});
    pel.addEvent({seq++, 999});  // a code without a print string
    LogRequest q(1, 2048, 16384);
    ASSERT_EQ(q.run(), 0u);
    std::vector<std::string> texts = q.texts();
    // A list cut short would end here, before the loop below indexes the texts.
    ASSERT_EQ(texts.size(), std::size(cases) + 1);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(texts[i], cases[i].expected) << cases[i].what;
    EXPECT_EQ(texts.back(), "");
}

TEST_F(PelTest, PrintStringTableEndsAtCode1024AndRefreshReplacesIt)
{
    pel.strings = {{1, {}, "one"}, {1024, {}, "last code"}, {1025, {}, "beyond"}};
    buildStrings();
    pel.addEvent({1, 1});
    pel.addEvent({2, 1024});
    pel.addEvent({3, 1025});
    LogRequest q(1);
    ASSERT_EQ(q.run(), 0u);
    EXPECT_EQ(q.texts(), (std::vector<std::string>{"one", "last code", ""}));

    pel.strings = {{1, {}, "one again"}};
    // The refresh replaces the whole table: code 1024 was known before and now gives an empty
    // text. The events stay in the fake's log, so each request reads the same three.
    ASSERT_EQ(refreshPrintStringsTable(ctrl(0)), 0u);
    LogRequest r(1);
    ASSERT_EQ(r.run(), 0u);
    EXPECT_EQ(r.texts(), (std::vector<std::string>{"one again", "", ""}));

    // A failed refresh does not keep the old strings. The table is left empty, so even code 1
    // loses its text.
    pel.iocStatus[MPI3_PEL_ACTION_GET_PRINT_STRINGS] = 0x0004;
    EXPECT_EQ(refreshPrintStringsTable(ctrl(0)), AK8_STATUS_FW_PEL);
    LogRequest f(1);
    ASSERT_EQ(f.run(), 0u);
    EXPECT_EQ(f.texts(), (std::vector<std::string>{"", "", ""}));
}

TEST_F(PelTest, PrintStringsPastTheirPageAreNotTaken)
{
    // Two strings; the second claims more bytes than its page holds.
    std::vector<U8> page(MPI3_PEL_PRINT_STRING_PAGE_BYTES, 0);
    MPI3_PEL_PRINT_STRING_LIST head{500, 0, {}};  // a count past the page
    memcpy(page.data(), &head, sizeof head);
    // Code 7 with a text of 4 bytes, NUL included, and no maps. The 8-byte record lies at 16 and
    // its text at 24, which puts the next record at 28.
    MPI3_PEL_PRINT_STRING a{7, 4, 0, {}};
    memcpy(&page[16], &a, sizeof a);
    memcpy(&page[24], "abc", 4);
    // The length of 5000 reaches past the end of the page, so this string has to be dropped and
    // the walk must end here, whatever the count of 500 says.
    MPI3_PEL_PRINT_STRING b{8, 5000, 0, {}};
    memcpy(&page[28], &b, sizeof b);
    pel.rawPrintPage = page;
    buildStrings();
    pel.addEvent({1, 7});
    pel.addEvent({2, 8});
    LogRequest q(1);
    ASSERT_EQ(q.run(), 0u);
    EXPECT_EQ(q.texts(), (std::vector<std::string>{"abc", ""}));

    U8 strings[256] = {}, maps[256] = {};
    Request ps(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_PRINT_STRINGS, 2);
    ps.buf(0, strings, sizeof strings, AK8_DIR_READ);
    ps.buf(1, maps, sizeof maps, AK8_DIR_READ);
    ASSERT_EQ(ps.run(), 0u);
    // The command applies the same bounds as the table: list header 8, record 8 and text 4 make
    // 20, so only code 7 was copied.
    EXPECT_EQ(ps->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 8u + 8 + 4);
}

TEST_F(PelTest, PrintStringsCommandPagesAndStopsAtAFullList)
{
    // Each string takes 37 bytes in the string list, 8 and the 28 characters with their NUL, and 8
    // bytes in the map list for its single map. The sizes below are worked out from these.
    for (U16 c = 0; c < 300; ++c)
        pel.strings.push_back({c, {map(1, 4, 0)}, "event number %u of the table"});
    struct Case {
        const char* what;
        U32 strings, maps;
        // First code to return. Starting at 290 leaves codes 290 to 299, which is 10 strings.
        U16 start;
        U32 expectStrings;
        // Set when the list ran out of room before the strings did. The map list for 2 has 7 spare
        // bytes, one short of a third entry, and the string list must then stop at two strings as
        // well although it has plenty of room.
        bool stringsFull, mapsFull;
    } cases[] = {
        {"all, over several pages", 300 * 40 + 8, 300 * 8 + 16, 0, 300, false, false},
        {"from code 290", 4096, 4096, 290, 10, false, false},
        {"string list for 3", 8 + 3 * 37 + 10, 4096, 0, 3, true, false},
        {"map list for 2", 4096, 8 + 2 * 8 + 7, 0, 2, false, true},
    };
    for (const Case& c : cases) {
        std::vector<U8> strings(c.strings), maps(c.maps);
        Request ps(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_PRINT_STRINGS, 2);
        ps.buf(0, strings.data(), c.strings, AK8_DIR_READ);
        ps.buf(1, maps.data(), c.maps, AK8_DIR_READ);
        ps->cmdParam0.cmdParam_2b[0] = c.start;
        ASSERT_EQ(ps.run(), 0u) << c.what;
        U32 usedS = LogRequest::used(strings), usedM = LogRequest::used(maps);
        // A full list reports its whole buffer as used, so the used size no longer marks the end
        // of the last entry and the entries cannot be walked by it.
        if (!c.stringsFull) {
            U32 n = 0;
            for (U32 at = 8; at + 8 <= usedS; ++n) {
                U16 len, codeAt;
                memcpy(&codeAt, &strings[at], 2);
                memcpy(&len, &strings[at + 4], 2);
                // Codes must run on without a gap or a repeat, also where one page ends and the
                // next begins.
                EXPECT_EQ(codeAt, c.start + n) << c.what;
                at += 8 + len;
            }
            EXPECT_EQ(n, c.expectStrings) << c.what;
        }
        // The used size equals the buffer's size only for a full list. The first row leaves spare
        // room in both buffers so that a list that is merely complete is not taken for full.
        EXPECT_EQ(usedS == c.strings, c.stringsFull) << c.what;
        EXPECT_EQ(usedM == c.maps, c.mapsFull) << c.what;
        EXPECT_EQ(ps->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, usedS) << c.what;
    }
}

}  // namespace
