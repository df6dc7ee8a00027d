// Trace capture and retrieval: entry counts from the core's count register, the
// stored capture and when it is replaced, and partial retrieval ranges.
#include "arklib/TraxTestSupport.h"

using namespace ak8test;

namespace {

class TraxCaptureTest : public TraxTest {
 protected:
    void SetUp() override
    {
        TraxTest::SetUp();
        setReg(kEven + 0, 1);  // both cores enabled
        setReg(kOdd + 0, 1);
    }
    // A retrieval into `room` bytes; the record is what the handler wrote.
    U32 retrieve(Trax& t, U32 room)
    {
        t.receive(room);
        return t.run();
    }
    unsigned traceReads() { return pdiRequests(PDI_OP_READ_TRACE_BUFFER); }
    // The trace bytes the simulated core delivers: header byte k = 0xA0 + core + k;
    // entry j holds j at 0, the core at 4 and j + k at k from 5 on.
    static std::vector<U8> expectedRecord(U32 pid, U32 entries)
    {
        std::vector<U8> r(216 + 72 * entries, 0);
        wr32(r, 0, 0x1A150102);
        wr32(r, 4, static_cast<U32>(r.size()));
        wr32(r, 8, 0);
        wr32(r, 12, pid);
        const U32 core = pid & 1;
        for (U32 k = 0; k < 200; ++k)
            r[16 + k] = static_cast<U8>(0xA0 + core + k);
        for (U32 j = 0; j < entries; ++j) {
            size_t e = 216 + 72 * j;
            wr32(r, e, j);
            r[e + 4] = static_cast<U8>(core);
            for (U32 k = 5; k < 72; ++k)
                r[e + k] = static_cast<U8>(j + k);
        }
        return r;
    }
};

TEST_F(TraxCaptureTest, EntryCountFromTheCountRegister)
{
    struct Case {
        U32 b40;
        U32 asked;    // entries the capture asks for
        U32 entries;  // entries in the record
    };
    // One response holds the trace header and 68 entries: larger traces are read
    // with 68.
    const Case cases[] = {{0, 16, 16},     {1, 16, 16},          {2, 1, 1},
                          {5, 4, 4},       {0x45, 68, 68},       {0x46, 68, 68},
                          {0x7FF, 68, 68}, {0x80000000, 68, 68}, {0x80000005, 68, 68}};
    for (const Case& c : cases) {
        Trax exit(TRAX_LIBRARY_EXIT);  // forget the stored capture
        ASSERT_EQ(exit.run(), 0u);
        initFamily();
        setReg(kEven + 40, c.b40);
        Trax t(TRAX_OP_CAPTURE_DATA_RETRIEVE);
        ASSERT_EQ(retrieve(t, 6000), 0u) << std::hex << c.b40;
        EXPECT_EQ(rd32(probe().lastRequest, 24), 72 * c.asked) << std::hex << c.b40;
        EXPECT_EQ(rd64(probe().lastRequest, 32), kEven);
        EXPECT_EQ(t.record(), expectedRecord(0, c.entries)) << std::hex << c.b40;
        EXPECT_EQ(ctrl(0)->traxTarget.TotalCounts, c.entries);
    }
}

TEST_F(TraxCaptureTest, NothingBeyondTheEntriesThatArrived)
{
    setReg(kEven + 40, 17);  // 16 entries asked
    probe().faults.traceEntries = 3;
    Trax t(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    ASSERT_EQ(retrieve(t, 6000), 0u);
    EXPECT_EQ(t.record(), expectedRecord(0, 3));
}

TEST_F(TraxCaptureTest, StoredCaptureServesTheSameCore)
{
    Trax first(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    ASSERT_EQ(retrieve(first, 6000), 0u);
    EXPECT_EQ(traceReads(), 1u);
    Trax again(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    ASSERT_EQ(retrieve(again, 6000), 0u);
    EXPECT_EQ(traceReads(), 1u) << "served from the stored capture";
    EXPECT_EQ(again.record(), first.record());

    Trax other(TRAX_OP_CAPTURE_DATA_RETRIEVE, 0, 1);
    ASSERT_EQ(retrieve(other, 6000), 0u);
    EXPECT_EQ(traceReads(), 2u);
    EXPECT_EQ(ctrl(0)->traxTarget.CapturedPID, 1u);
    EXPECT_EQ(other.record(), expectedRecord(1, 4));
}

TEST_F(TraxCaptureTest, CoreSwitchedOff)
{
    setReg(kEven + 0, 0);
    Trax t(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    EXPECT_EQ(retrieve(t, 6000), AK8_STATUS_FW_TRAX);
    EXPECT_EQ(t.status(), TRAX_STATUS_FAILED);
    EXPECT_EQ(traceReads(), 0u);
    EXPECT_EQ(ctrl(0)->traxTarget.PtrTrace0Data, nullptr);
}

TEST_F(TraxCaptureTest, CaptureFailures)
{
    struct Case {
        const char* what;
        void (*inject)(SimPdiProbe&);
    };
    const Case cases[] = {
        {"count register unreadable", [](SimPdiProbe& s) { s.faults.failingReads.insert(kEven + 40); }},
        {"trace read refused", [](SimPdiProbe& s) { s.faults.statusByOpcode[PDI_OP_READ_TRACE_BUFFER] = 5; }},
        {"trace DCMD refused", [](SimPdiProbe& s) { s.faults.dcmdFwStatus = 4; }},
    };
    for (const Case& c : cases) {
        probe().faults = SimPdiFaults{};
        c.inject(probe());
        Trax t(TRAX_OP_CAPTURE_DATA_RETRIEVE);
        EXPECT_EQ(retrieve(t, 6000), AK8_STATUS_FW_TRAX) << c.what;
        EXPECT_EQ(t.status(), TRAX_STATUS_FAILED) << c.what;
        EXPECT_EQ(ctrl(0)->traxTarget.PtrTrace0Data, nullptr) << c.what;
    }
}

TEST_F(TraxCaptureTest, PartialRetrieval)
{
    // Core 0 with B+40 = 5: four entries, a record of 216 + 288 = 504 bytes.
    setReg(kEven + 40, 5);
    const std::vector<U8> whole = expectedRecord(0, 4);
    struct Case {
        U32 from, length, room;
        U32 expected;
        U32 copiedFrom = 0, copied = 0;  // the part of the record that arrives
    };
    const Case cases[] = {
        {216, 72, 72, 0, 216, 72},          // exactly the first entry
        {0, 16, 100, 0, 0, 16},             // the record header
        {216, 0, 288, 0, 216, 288},         // the rest of the record from the offset
        {432, 72, 72, 0, 432, 72},          // the last entry
        {216, 0, 100, AK8_STATUS_FW_TRAX},  // the rest does not fit the receive buffer
        {200, 72, 50, AK8_STATUS_FW_TRAX},  // Parameter[1] above ReceiveBuffLen
        {0, 600, 600, AK8_STATUS_FW_TRAX},  // past the record
        {500, 8, 8, AK8_STATUS_FW_TRAX},
        {505, 0, 100, AK8_STATUS_FW_TRAX},
    };
    for (const Case& c : cases) {
        Trax t(TRAX_OP_CAPTURE_DATA_RETRIEVE);
        t.params(c.from, c.length);
        EXPECT_EQ(retrieve(t, c.room), c.expected) << c.from << "+" << c.length;
        EXPECT_EQ(t.cmd.ReceiveBuffLen, c.room) << "left as it was";
        if (c.expected) {
            EXPECT_EQ(t.status(), TRAX_STATUS_INVALID_PARAMETER) << c.from << "+" << c.length;
            continue;
        }
        EXPECT_EQ(std::vector<U8>(t.out.begin(), t.out.begin() + c.copied),
                  std::vector<U8>(whole.begin() + c.copiedFrom, whole.begin() + c.copiedFrom + c.copied))
            << c.from << "+" << c.length;
        if (c.copied < c.room) {
            EXPECT_EQ(t.out[c.copied], 0xEE) << "nothing past the part";
        }
    }
}

TEST_F(TraxCaptureTest, PartialPastTheReadPartCapturesAgain)
{
    setReg(kEven + 40, 5);
    Trax first(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    ASSERT_EQ(retrieve(first, 6000), 0u);
    ASSERT_EQ(traceReads(), 1u);
    Trax inside(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    inside.params(216, 272);  // ends at 488: within the part read
    ASSERT_EQ(retrieve(inside, 300), 0u);
    EXPECT_EQ(traceReads(), 1u);
    Trax beyond(TRAX_OP_CAPTURE_DATA_RETRIEVE);
    beyond.params(216, 288);  // ends at 504
    ASSERT_EQ(retrieve(beyond, 300), 0u);
    EXPECT_EQ(traceReads(), 2u);
}

}  // namespace
