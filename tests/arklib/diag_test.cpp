// Host diagnostic buffer commands: their refusals, queries with small buffers,
// buffers of types the driver does not hold or has not allocated, uploads that would
// overrun their output, and the manage request.
#include <algorithm>
#include <vector>

#include "arklib/Ak8FakeDriver.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

class DiagTest : public FakeDriverTest {
 protected:
    std::vector<AK8_DRV_HDB_ENTRY> held;
    std::vector<U32> calls;  // callback ids the driver answered
    AK8_DRV_UPLOAD_HDB lastUpload{};
    int queryResult = 0;  // the query's invocation result

    void SetUp() override
    {
        FakeDriverTest::SetUp();
        held = {{MPI3_DIAG_BUFFER_TYPE_TRACE, AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED, 1, 0, 0x100000, {}},
                {MPI3_DIAG_BUFFER_TYPE_FW, AK8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED, 0, 0, 0x80000, {}}};
        drv.callbacks[DIRIRE_QUERY_HDB] = [this](void* block) {
            calls.push_back(DIRIRE_QUERY_HDB);
            if (queryResult)
                return queryResult;
            auto* b = static_cast<AK8_DRV_QUERY_HDB*>(block);
            size_t room = b->entryAreaSize / sizeof(AK8_DRV_HDB_ENTRY);
            size_t n = std::min(room, held.size());
            memcpy(at<U8>(b->buf_ptr), held.data(), n * sizeof(AK8_DRV_HDB_ENTRY));
            b->num_hdb_types = static_cast<U8>(held.size());
            b->element_trigger_format = 2;
            b->ret_val = 0;
            return 0;
        };
        drv.callbacks[DIRIRE_REPOST_HDB] = [this](void* block) {
            calls.push_back(DIRIRE_REPOST_HDB);
            static_cast<AK8_DRV_REPOST_HDB*>(block)->ret_val = 0;
            return 0;
        };
        drv.callbacks[DIRIRE_REFRESH_HDB] = [this](void* block) {
            calls.push_back(DIRIRE_REFRESH_HDB);
            static_cast<AK8_DRV_REFRESH_HDB*>(block)->ret_val = 0;
            return 0;
        };
        drv.callbacks[DIRIRE_UPLOAD_HDB] = [this](void* block) {
            calls.push_back(DIRIRE_UPLOAD_HDB);
            auto* b = static_cast<AK8_DRV_UPLOAD_HDB*>(block);
            lastUpload = *b;
            for (U32 i = 0; i < b->length; ++i)
                at<U8>(b->address)[i] = static_cast<U8>(b->startOffset + i);
            b->ret_val = 0;
            return 0;
        };
        up();
    }
    bool called(U32 id) const { return std::find(calls.begin(), calls.end(), id) != calls.end(); }
};

TEST_F(DiagTest, QueryWithRoomForOneAndForBoth)
{
    struct Case {
        U32 length;
        U32 status;
        U16 copied;
    } cases[] = {{39, AK8_STATUS_BUFFER_TOO_SHORT, 0}, {40, 0, 1}, {64, 0, 2}, {200, 0, 2}};
    for (const Case& c : cases) {
        std::vector<U8> out(c.length, 0xEE);
        Request req(AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, 1);
        req.buf(0, out.data(), c.length, AK8_DIR_READ);
        EXPECT_EQ(req.run(), c.status) << c.length;
        if (c.status)
            continue;
        _AK8_HOST_DIAG_BUFFER_STATUS s;
        memcpy(&s, out.data(), std::min<size_t>(sizeof s, out.size()));
        EXPECT_EQ(s.arrayHeader.availableNumberOfElements, 2) << c.length;
        EXPECT_EQ(s.arrayHeader.numberOfArrayElements, 2) << c.length;
        EXPECT_EQ(s.arrayHeader.sizeOfEachElementInBytes, 24) << c.length;
        EXPECT_EQ(s.elementTriggerFormat, 2) << c.length;
        EXPECT_EQ(s.buffers[0].bufferType, MPI3_DIAG_BUFFER_TYPE_TRACE);
        if (c.copied == 2) {
            EXPECT_EQ(s.buffers[1].bufferType, MPI3_DIAG_BUFFER_TYPE_FW) << c.length;
        }
        for (size_t i = 64; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE) << "at most two entries copied";
        EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.numberOfElements, 1u);
    }
}

TEST_F(DiagTest, BuffersOfTypesNotHeldAreRefusedBeforeTheDriverIsAsked)
{
    struct Case {
        const char* what;
        U8 type;
        U32 expected;
    } cases[] = {
        {"held and posted", MPI3_DIAG_BUFFER_TYPE_TRACE, 0},
        {"held, not allocated", MPI3_DIAG_BUFFER_TYPE_FW, AK8_STATUS_DIAG_TYPE_UNSUPPORTED},
        {"not held", MPI3_DIAG_BUFFER_TYPE_DRIVER, AK8_STATUS_DIAG_TYPE_UNSUPPORTED},
    };
    for (const Case& c : cases) {
        calls.clear();
        _AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T reg{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 0, 0, c.type, {}};
        Request r(AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1);
        r.buf(0, &reg, sizeof reg, AK8_DIR_WRITE);
        EXPECT_EQ(r.run(), c.expected) << c.what;
        EXPECT_EQ(called(DIRIRE_REPOST_HDB), c.expected == 0) << c.what;
        if (!c.expected) {
            EXPECT_EQ(ak8HeaderStatus(reg.header.info), AK8_API_BUFFER_STATUS_SUCCESS) << c.what;
        }

        calls.clear();
        _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT in{{AK8_API_HEADER_TYPE_REGULAR, {}, 24}, c.type, {}, 16, 32};
        std::vector<U8> out(8 + 32);
        Request u(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
        u.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        u.buf(1, out.data(), static_cast<U32>(out.size()), AK8_DIR_READ);
        EXPECT_EQ(u.run(), c.expected) << c.what;
        EXPECT_EQ(called(DIRIRE_UPLOAD_HDB), c.expected == 0) << c.what;
    }
    // The third type sits behind the two the driver's area holds: not found.
    held.push_back({MPI3_DIAG_BUFFER_TYPE_DRIVER, AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED, 0, 0, 0x1000, {}});
    _AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T reg{
        {AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 0, 0, MPI3_DIAG_BUFFER_TYPE_DRIVER, {}};
    Request r(AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1);
    r.buf(0, &reg, sizeof reg, AK8_DIR_WRITE);
    EXPECT_EQ(r.run(), AK8_STATUS_DIAG_TYPE_UNSUPPORTED);
    // A failing query: not held.
    queryResult = 0x0BAD0006;
    Request q(AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1);
    reg.bufferType = MPI3_DIAG_BUFFER_TYPE_TRACE;
    q.buf(0, &reg, sizeof reg, AK8_DIR_WRITE);
    EXPECT_EQ(q.run(), AK8_STATUS_DIAG_TYPE_UNSUPPORTED);
}

TEST_F(DiagTest, UploadStaysInsideItsOutput)
{
    struct Case {
        U32 length;
        U32 outBytes;
        U32 expected;
    } cases[] = {
        {32, 40, 0}, {33, 40, AK8_STATUS_BUFFER_TOO_SHORT}, {0, 8, 0}, {0x10000, 40, AK8_STATUS_BUFFER_TOO_SHORT}};
    for (const Case& c : cases) {
        calls.clear();
        _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT in{
            {AK8_API_HEADER_TYPE_REGULAR, {}, 24}, MPI3_DIAG_BUFFER_TYPE_TRACE, {}, 0x100, c.length};
        std::vector<U8> out(c.outBytes + 16, 0xEE);  // a guard after the buffer
        Request u(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2);
        u.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        u.buf(1, out.data(), c.outBytes, AK8_DIR_READ);
        EXPECT_EQ(u.run(), c.expected) << c.length;
        EXPECT_EQ(called(DIRIRE_UPLOAD_HDB), c.expected == 0) << c.length;
        for (U32 i = c.outBytes; i < out.size(); ++i)
            EXPECT_EQ(out[i], 0xEE) << c.length;
        if (c.expected == 0 && c.length) {
            EXPECT_EQ(out[8], 0x00);
            EXPECT_EQ(out[9], 0x01);
            EXPECT_EQ(lastUpload.startOffset, 0x100u);
            EXPECT_EQ(ak8HeaderStatus(reinterpret_cast<_AK8_API_HEADER*>(out.data())->info),
                      AK8_API_BUFFER_STATUS_SUCCESS);
        }
    }
}

TEST_F(DiagTest, InputsMustHoldTheBytesRead)
{
    U8 in[32] = {};
    _AK8_API_HEADER h{AK8_API_HEADER_TYPE_REGULAR, {}, 8};
    memcpy(in, &h, sizeof h);
    U8 out[64] = {};
    struct Case {
        const char* what;
        U16 cmd;
        U32 buffers;
        U32 length;
        U32 flags;
        U32 expected;
    } cases[] = {
        {"register of 8 bytes", AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1, 8, AK8_DIR_WRITE,
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"register of 13 bytes", AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1, 13, AK8_DIR_WRITE,
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"register read back", AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 1, 16, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
        {"register without buffers", AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, 0, 0, 0, AK8_STATUS_NO_BUFFERS},
        {"refresh of 8 bytes", AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER, 1, 8, AK8_DIR_WRITE,
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"refresh of 9 bytes", AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER, 1, 9, AK8_DIR_WRITE, 0},
        {"manage of 9 bytes", AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1, 9, AK8_DIR_WRITE, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"upload with one buffer", AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 1, 24, AK8_DIR_WRITE, AK8_STATUS_NO_BUFFERS},
        {"upload input of 16 bytes", AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, 2, 16, AK8_DIR_WRITE,
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"query of 4 bytes", AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, 1, 4, AK8_DIR_READ, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"query as input", AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, 1, 40, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
    };
    for (const Case& c : cases) {
        Request r(AK8_CTRL_CMD_TYPE, c.cmd, c.buffers);
        if (c.buffers)
            r.buf(0, c.cmd == AK8_QUERY_HOST_DIAGNOSTIC_BUFFER ? out : in, c.length, c.flags);
        if (c.buffers > 1)
            r.buf(1, out, sizeof out, AK8_DIR_READ);
        EXPECT_EQ(r.run(), c.expected) << c.what;
    }
    Request unknown(AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, 1, 9);
    unknown.buf(0, out, sizeof out, AK8_DIR_READ);
    EXPECT_EQ(unknown.run(), AK8_STATUS_INVALID_CTRL_ID);
}

// The entry refuses a request whose buffers miss its command's rules before the
// handler runs: the driver is not asked and the response stays as the caller left it,
// but for the manage command, which clears it once it has a buffer to check.
TEST_F(DiagTest, BufferRefusalsComeBeforeTheHandler)
{
    U8 in[32] = {};
    U8 out[64] = {};
    struct Buf {
        U8* address;
        U32 length;
        U32 flags;
    };
    struct Case {
        const char* what;
        U16 cmd;
        std::vector<Buf> buffers;
        U32 expected;
        bool cleared;
    } cases[] = {
        {"register, null input",
         AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER,
         {{nullptr, 16, AK8_DIR_WRITE}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         false},
        {"query, no buffer", AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, {}, AK8_STATUS_NO_BUFFERS, false},
        {"query, room for no entry",
         AK8_QUERY_HOST_DIAGNOSTIC_BUFFER,
         {{out, 39, AK8_DIR_READ}},
         AK8_STATUS_BUFFER_TOO_SHORT,
         false},
        {"refresh, read back",
         AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER,
         {{in, 16, AK8_DIR_READ}},
         AK8_STATUS_WRONG_DIRECTION,
         false},
        {"upload, input read back",
         AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER,
         {{in, 24, AK8_DIR_READ}, {out, 40, AK8_DIR_READ}},
         AK8_STATUS_WRONG_DIRECTION,
         false},
        {"upload, null output",
         AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER,
         {{in, 24, AK8_DIR_WRITE}, {nullptr, 40, AK8_DIR_READ}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         false},
        {"upload, output of 7 bytes",
         AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER,
         {{in, 24, AK8_DIR_WRITE}, {out, 7, AK8_DIR_READ}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         false},
        {"upload, output written",
         AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER,
         {{in, 24, AK8_DIR_WRITE}, {out, 40, AK8_DIR_WRITE}},
         AK8_STATUS_WRONG_DIRECTION,
         false},
        {"manage, no buffer", AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, {}, AK8_STATUS_NO_BUFFERS, false},
        {"manage, read back",
         AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER,
         {{in, 16, AK8_DIR_READ}},
         AK8_STATUS_WRONG_DIRECTION,
         true},
    };
    for (const Case& c : cases) {
        calls.clear();
        Request r(AK8_CTRL_CMD_TYPE, c.cmd, static_cast<U32>(c.buffers.size()));
        for (U32 i = 0; i < c.buffers.size(); ++i)
            r.buf(i, c.buffers[i].address, c.buffers[i].length, c.buffers[i].flags);
        r->cmdRsp.comStatus = 0xC0FFEE;
        EXPECT_EQ(r.run(), c.expected) << c.what;
        EXPECT_EQ(r->cmdRsp.AKStatus, c.expected) << c.what;
        EXPECT_EQ(r->cmdRsp.comStatus, c.cleared ? 0u : 0xC0FFEEu) << c.what;
        EXPECT_TRUE(calls.empty()) << c.what;
        EXPECT_TRUE(drv.sent.empty()) << c.what;
    }
}

TEST_F(DiagTest, ManageSendsFunction0x82AndShowsARefusal)
{
    U16 answer = 0;
    drv.mpi[MPI3_FUNCTION_DIAG_BUFFER_MANAGE] = [&](FakeMpi& m) { m.statusReply(answer, answer ? 0x1234 : 0); };
    _AK8_HOST_DIAG_BUFFER_MANAGE_T in{
        {AK8_API_HEADER_TYPE_REGULAR, {}, 16}, MPI3_DIAG_BUFFER_TYPE_TRACE, MPI3_DIAG_BUFFER_ACTION_RELEASE, {}};
    Request r(AK8_CTRL_CMD_TYPE, AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1);
    r.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    ASSERT_EQ(r.run(), 0u);
    std::vector<FakeMpi> sent = drv.sentOf(MPI3_FUNCTION_DIAG_BUFFER_MANAGE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].frame.size(), 16u);
    EXPECT_EQ(sent[0].field<U8>(12), MPI3_DIAG_BUFFER_TYPE_TRACE);
    EXPECT_EQ(sent[0].field<U8>(13), MPI3_DIAG_BUFFER_ACTION_RELEASE);
    EXPECT_EQ(ak8HeaderStatus(in.header.info), AK8_API_BUFFER_STATUS_SUCCESS);
    EXPECT_EQ(r->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info, AK8_API_BUFFER_STATUS_SUCCESS);

    answer = MPI3_IOCSTATUS_INVALID_FIELD;
    Request refused(AK8_CTRL_CMD_TYPE, AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, 1);
    refused.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    refused.run();
    EXPECT_EQ(refused->cmdRsp.AKExtStat, AK8_STAT_EXT_NO_TASK_STATUS);
    EXPECT_EQ(refused->cmdRsp.status.fwStatus.IOCStatus & 0x7FFF, MPI3_IOCSTATUS_INVALID_FIELD);
    EXPECT_EQ(refused->cmdRsp.status.fwStatus.mpiFunction, MPI3_FUNCTION_DIAG_BUFFER_MANAGE);
}

}  // namespace
