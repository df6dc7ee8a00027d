// The simulated firmware's controller clock (IO unit control), its configuration
// page actions with the pages the controller holds, and DCMDs that fail a given
// number of times: what a run changes is what the next run over the same state file
// finds.
#include "platform/SimFixture.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"

namespace {

// Must equal the clock in kHost, which is raw text and cannot take the constant.
constexpr U64 kClock = 1784110830500ull;

// A controller holding driver page 2 (current and persistent copies differ) and a
// manufacturing page 5 encoded from its SAS address.
const std::string kHost = simHostOf(0, R"("controller": {
    "clock": 1784110830500, "sasAddress": "0x52E5A1B000000010", "phys": 1,
    "pages": [{"type": 3, "number": 2, "data": [1, 2, 3, 4, 5, 6, 7, 8],
               "persistent": [9, 9, 9, 9, 9, 9, 9, 9]}]},
  "faults": {"dcmd": [{"opcode": "0x01010000", "fwStatus": 3}, {"opcode": "0x01020100", "fwStatus": 4, "times": 2}]})");

class SimClockPagesTest : public SimFixture {
 protected:
    // One path for the whole test, so every restart() reads what the run before it wrote.
    std::string state() const { return dir_ + "/host.state"; }
    // A new run over the same description and state file.
    HvkMgmtHandle restart()
    {
        load(kHost, state());
        return open(0);
    }
};

struct ClockReply {
    U16 iocStatus;
    U64 value;
};

// One IO unit control request as the library sends it (64 bytes, no SGE).
ClockReply ioUnitControl(HvkMgmtHandle h, U8 operation, U64 param)
{
    Mpt m;
    m.frame.assign(64 + 16, 0);
    MPI3_IOUNIT_CONTROL_REQUEST req{};
    req.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
    req.Operation = operation;
    req.Param64[0] = param;
    memcpy(m.frame.data(), &req, sizeof req);
    // The reply area has four bytes ahead of the reply itself: the type is read from byte 0 and
    // the reply from byte 4.
    U8 area[4 + 64] = {};
    m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, area, sizeof area);
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and this function
    // returns one.
    EXPECT_EQ(m.send(h), 0);
    EXPECT_EQ(area[0], AK8_REPLY_TYPE_FULL_REPLY);
    MPI3_IOUNIT_CONTROL_REPLY reply;
    memcpy(&reply, area + 4, sizeof reply);
    EXPECT_EQ(reply.Function, MPI3_FUNCTION_IO_UNIT_CONTROL);
    return {reply.IOCStatus, reply.Value64[0]};
}

struct PageReply {
    U16 iocStatus;
    std::vector<U8> page;
};

// One configuration page request; a write sends `data` (header first).
PageReply pageRequest(HvkMgmtHandle h, U8 type, U8 number, U8 action, U16 words, std::vector<U8> data = {})
{
    // PageLength counts 32-bit words, header included: 4 words are 16 bytes, of which 8 are data.
    Mpt m;
    m.frame.assign(48, 0);
    auto* req = reinterpret_cast<MPI3_CONFIG_REQUEST*>(m.frame.data());
    req->header.Function = MPI3_FUNCTION_CONFIG;
    req->PageType = type;
    req->PageNumber = number;
    req->Action = action;
    req->PageLength = words;
    AK8_MPI_REPLY_AREA reply{};
    m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
    // Any action but the two writes counts as a read, the unknown one in the refusal test too, and
    // data passed with it is then overwritten with zeros.
    bool write = action == MPI3_CONFIG_ACTION_WRITE_CURRENT || action == MPI3_CONFIG_ACTION_WRITE_PERSISTENT;
    // A header request gives 0 words yet needs a buffer, so it gets the 8 bytes of the header; 3
    // words give 12 bytes.
    if (!write)
        data.assign(words ? words * 4u : 8u, 0);
    m.add(write ? AK8_BUF_TYPE_DATA_OUT : AK8_BUF_TYPE_DATA_IN, data.data(), static_cast<U32>(data.size()));
    EXPECT_EQ(m.send(h), 0);
    return {reply.status.IOCStatus, data};
}

std::vector<U8> pageData(const PageReply& r)
{
    // Drops the 8 header bytes; a page shorter than that would put the start past the end.
    return std::vector<U8>(r.page.begin() + 8, r.page.end());
}

// The host's time the test moves.
U64 gHostMs = 0;

// The described clock is the reading when the description is read, and runs with the
// host's; an update takes a new reading that a later run finds running on from it.
TEST_F(SimClockPagesTest, ClockRunsWithTheHostAndAnUpdateIsKept)
{
    // The time has to be set before restart(), because the described clock is tied to the host's
    // time as the description is read.
    gHostMs = 1800000000000ull;
    simSetWallClockForTest([] { return gHostMs; });
    // The replaced clock is process-wide, and the destructor puts it back also when an assertion
    // leaves the test early.
    struct Restore {
        ~Restore() { simSetWallClockForTest(nullptr); }
    } restore;
    HvkMgmtHandle h = restart();
    EXPECT_EQ(ioUnitControl(h, MPI3_CTRL_OP_GET_TIMESTAMP, 0).value, kClock);
    gHostMs += 1500;
    EXPECT_EQ(ioUnitControl(h, MPI3_CTRL_OP_GET_TIMESTAMP, 0).value, kClock + 1500);

    ClockReply set = ioUnitControl(h, MPI3_CTRL_OP_UPDATE_TIMESTAMP, 1700000000123ull);
    EXPECT_EQ(set.iocStatus, MPI3_IOCSTATUS_SUCCESS);
    EXPECT_EQ(ioUnitControl(h, MPI3_CTRL_OP_GET_TIMESTAMP, 0).value, 1700000000123ull);

    // The 2000 ms pass before the new run begins and still count: 1700000000123 + 2000 =
    // 1700000002123.
    gHostMs += 2000;
    h = restart();
    EXPECT_EQ(ioUnitControl(h, MPI3_CTRL_OP_GET_TIMESTAMP, 0).value, 1700000002123ull);
    // A host clock set back takes the controller's back with it.
    gHostMs -= 10000;
    // 1700000002123 - 10000, which is earlier than the time the update set: the reading is not
    // held at its latest value.
    EXPECT_EQ(ioUnitControl(h, MPI3_CTRL_OP_GET_TIMESTAMP, 0).value, 1699999992123ull);
}

TEST_F(SimClockPagesTest, HeldPageKeepsItsCurrentAndPersistentCopiesApart)
{
    HvkMgmtHandle h = restart();
    PageReply header = pageRequest(h, MPI3_CONFIG_PAGETYPE_DRIVER, 2, MPI3_CONFIG_ACTION_PAGE_HEADER, 0);
    ASSERT_EQ(header.iocStatus, 0);
    EXPECT_EQ(header.page[4], 4);  // 8 header bytes and 8 data bytes, in words
    EXPECT_EQ(header.page[2], 2);
    EXPECT_EQ(header.page[6], MPI3_CONFIG_PAGETYPE_DRIVER);

    EXPECT_EQ(pageData(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_READ_CURRENT, 4)),
              (std::vector<U8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pageData(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_READ_PERSISTENT, 4)), std::vector<U8>(8, 9));

    // The writer's header is not the firmware's: only the data is taken.
    std::vector<U8> write = {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 10, 20, 30, 40, 50, 60, 70, 80};
    EXPECT_EQ(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_WRITE_CURRENT, 4, write).iocStatus, 0);
    // Byte 8 is the first after the header. One differing data byte is enough to show a write that
    // landed in the wrong copy.
    write[8] = 99;
    EXPECT_EQ(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_WRITE_PERSISTENT, 4, write).iocStatus, 0);

    // From here on the copies come from the state file, not from the memory of the run that wrote
    // them.
    h = restart();
    PageReply current = pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_READ_CURRENT, 4);
    EXPECT_EQ(pageData(current), (std::vector<U8>{10, 20, 30, 40, 50, 60, 70, 80}));
    EXPECT_EQ(current.page[0], 0);  // the firmware's header
    EXPECT_EQ(current.page[2], 2);
    EXPECT_EQ(pageData(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_READ_PERSISTENT, 4)),
              (std::vector<U8>{99, 20, 30, 40, 50, 60, 70, 80}));
}

TEST_F(SimClockPagesTest, EncodedPageIsHeldOnceWritten)
{
    HvkMgmtHandle h = restart();
    PageReply before = pageRequest(h, MPI3_CONFIG_PAGETYPE_MANUFACTURING, 5, MPI3_CONFIG_ACTION_PAGE_HEADER, 0);
    // This page is not among kHost's pages, so its length is not known here; it is taken from
    // bytes 4 and 5, low byte first, since a read at another length is refused.
    U16 words = static_cast<U16>(before.page[4] | before.page[5] << 8);
    before = pageRequest(h, MPI3_CONFIG_PAGETYPE_MANUFACTURING, 5, MPI3_CONFIG_ACTION_READ_CURRENT, words);
    ASSERT_EQ(before.iocStatus, 0);
    // Starting from the firmware's own header lets the whole page be compared after the restart,
    // where a made-up header would come back replaced.
    std::vector<U8> write = before.page;
    write.back() = 0x5A;
    EXPECT_EQ(pageRequest(h, 1, 5, MPI3_CONFIG_ACTION_WRITE_CURRENT, words, write).iocStatus, 0);

    h = restart();
    EXPECT_EQ(pageRequest(h, 1, 5, MPI3_CONFIG_ACTION_READ_CURRENT, words).page, write);
    // The persistent copy was not written.
    EXPECT_EQ(pageRequest(h, 1, 5, MPI3_CONFIG_ACTION_READ_PERSISTENT, words).page, before.page);
}

TEST_F(SimClockPagesTest, RefusedPageRequestsChangeNothing)
{
    HvkMgmtHandle h = restart();
    // Page 2 is 4 words, or 16 bytes. A length of 3 words is refused even when 12 bytes match it,
    // and 4 words with only 12 bytes sent is refused too.
    struct Case {
        const char* what;
        U8 type, number, action;
        U16 words;
        size_t bytes;
        U16 iocStatus;
    } cases[] = {
        {"read at another length", 3, 2, MPI3_CONFIG_ACTION_READ_CURRENT, 3, 0, MPI3_IOCSTATUS_INVALID_FIELD},
        {"write at another length", 3, 2, MPI3_CONFIG_ACTION_WRITE_CURRENT, 3, 12, MPI3_IOCSTATUS_INVALID_FIELD},
        {"write shorter than the page", 3, 2, MPI3_CONFIG_ACTION_WRITE_PERSISTENT, 4, 12, MPI3_IOCSTATUS_INVALID_FIELD},
        {"write of a page that does not exist", 3, 7, MPI3_CONFIG_ACTION_WRITE_CURRENT, 4, 16,
         MPI3_IOCSTATUS_CONFIG_INVALID_PAGE},
        {"unknown action", 3, 2, 0x7E, 4, 16, MPI3_IOCSTATUS_CONFIG_INVALID_ACTION},
    };
    for (const Case& c : cases) {
        bool write = c.action != MPI3_CONFIG_ACTION_READ_CURRENT;
        std::vector<U8> data(write ? c.bytes : 0, 0x77);
        EXPECT_EQ(pageRequest(h, c.type, c.number, c.action, c.words, data).iocStatus, c.iocStatus) << c.what;
    }
    // A new run shows that no refused write reached the state file, and the header request at the
    // end that writing page 7 did not create it.
    h = restart();
    EXPECT_EQ(pageData(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_READ_CURRENT, 4)),
              (std::vector<U8>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pageData(pageRequest(h, 3, 2, MPI3_CONFIG_ACTION_READ_PERSISTENT, 4)), std::vector<U8>(8, 9));
    EXPECT_EQ(pageRequest(h, 3, 7, MPI3_CONFIG_ACTION_PAGE_HEADER, 0).iocStatus, MPI3_IOCSTATUS_CONFIG_INVALID_PAGE);
}

TEST_F(SimClockPagesTest, InjectedDcmdFailuresEndAfterTheirCount)
{
    HvkMgmtHandle h = restart();
    // The rows follow the faults in kHost: the first entry gives no times and fails once, the
    // second gives 2 and fails twice. The calls after that answer 0.
    struct Case {
        U32 opcode;
        U16 fwStatus[4];
    } cases[] = {
        {QK8_DCMD_CTRL_INFO_GET, {3, 0, 0, 0}},
        {QK8_DCMD_CTRL_PROPERTIES_GET, {4, 4, 0, 0}},
    };
    for (const Case& c : cases) {
        for (U16 expected : c.fwStatus) {
            Dcmd d(c.opcode, 2);
            d.read({336});
            ASSERT_EQ(d.send(h), 0);
            EXPECT_EQ(d.response()->fwStatus, expected) << std::hex << c.opcode;
        }
        // The host's lock is held while its counters are read. Failed requests count as well: 4 is
        // one failure and three successes for the first opcode, two and two for the second.
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        EXPECT_EQ(SimHost::instance().find(0)->dcmdCalls[c.opcode], 4u) << std::hex << c.opcode;
    }
}

// Each text goes straight to loadText, so that a refusal and its message can be looked at. An
// empty persistent copy is refused, not taken as absent.
TEST_F(SimClockPagesTest, DescriptionsOfPagesClockAndFailuresAreChecked)
{
    struct Bad {
        std::string text;
        const char* error;
    } bad[] = {
        {simHostOf(0, R"("controller": {"pages": [{"number": 2}]})"), "a page needs its type and number"},
        {simHostOf(0, R"("controller": {"pages": [{"type": 3, "number": 2, "data": [1, 2, 3]}]})"),
         "not a whole number of 32-bit words"},
        {simHostOf(0, R"("controller": {"pages": [{"type": 3, "number": 2, "data": [1, 2, 3, 4], "persistent": []}]})"),
         "not as long as the current page"},
        {simHostOf(0, R"("controller": {"pages": [{"type": 3, "number": 2}, {"type": 3, "number": 2}]})"),
         "the page is given twice"},
        {simHostOf(0, R"("controller": {"clock": -1})"), "not a number"},
        {simHostOf(0, R"("faults": {"dcmd": [{"opcode": "0x01010000"}]})"),
         "a failing request needs its opcode and a firmware status"},
    };
    for (const Bad& b : bad) {
        std::string error;
        EXPECT_FALSE(SimHost::instance().loadText(b.text, "", &error)) << b.text;
        EXPECT_NE(error.find(b.error), std::string::npos) << error;
    }
}

}  // namespace
