// Host diagnostic buffers and triggers through the data manager against a fake
// library: the buffer list (allocated or not, none present), reads bounded by the
// listed buffer and by the file, the terminal log's upload chunk by chunk, and Driver
// page 2's triggers read, deleted and added, full pages and bad values included.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "support/FileSizeLimit.h"
#include "support/ScratchFolder.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8Requests.h"
#include "wire/Bytes.h"
#include "wire/DiagTriggerRecords.h"
#include "wire/MpiWire.h"

namespace ctrltest {
namespace {

// Builds the option list the trigger calls take. The list holds bare pointers and the vector
// beside it owns the objects; each one is allocated on its own, so its address stays valid while
// the vector grows.
struct Options {
    UTILS::List<KeyValue*> list;
    std::vector<std::unique_ptr<KeyValue>> owned;
    // Takes tokens as int, so grammar constants can be written straight in a braced list, and
    // narrows each to U16. The order given is the order in the list.
    Options(std::initializer_list<std::pair<int, const char*>> given)
    {
        for (auto [token, value] : given) {
            owned.push_back(std::make_unique<KeyValue>(static_cast<U16>(token), value));
            list.add(owned.back().get());
        }
    }
    // The adapter is made from a list of pointers into this object, so the Options must outlive
    // every use of the view.
    KeyValueAdapter view() { return KeyValueAdapter(list); }
};

// Builds one 16-byte trigger slot. The type decides where a, b and c land: element(1, 2, 3, 0x29,
// 0xFF) puts sense key 3 at byte 6, ASC 0x29 at byte 5 and ASCQ 0xFF at byte 4. For a type above 2
// the values are dropped and only type and flags are set.
std::vector<U8> element(U8 type, U8 flags, U8 a = 0, U8 b = 0, U8 c = 0)
{
    std::vector<U8> e(16, 0);
    e[0] = type;
    e[1] = flags;
    if (type == 0)
        e[3] = a;
    else if (type == 1)
        e[6] = a, e[5] = b, e[4] = c;
    else if (type == 2)
        e[2] = a, e[4] = b;  // IOCStatus low byte, IOCLogInfo low byte
    return e;
}

// Scripts the fake library's replies. A test fills the fields, calls the manager, then checks the
// result, the file, or what the replies recorded; the fields may be changed between calls because
// each command is answered from their current state.
class DiagBufferTest : public CtrlTest {
 protected:
    // One entry of the buffer list. The expected text of the first test shows the codes at work:
    // type 1 prints as Trace and 2 as Firmware, status 1 as NotAllocated and 3 as Paused. The size
    // is in KiB, not bytes.
    struct Buffer {
        U8 type, status;
        U16 kib;
    };
    std::vector<Buffer> buffers;
    U16 claimed = 0xFFFF;  // the count the list claims (0xFFFF: as many as it holds)
    // Upload replies in turn: context, bytes returned.
    std::vector<std::pair<U64, U32>> chunks;
    // Contexts the manager sent, in order. Its length also picks the next entry of chunks, so a
    // test must clear it when it scripts a new upload, or the replies start partway through.
    std::vector<U64> askedContexts;
    // Driver page 2.
    std::vector<U8> page;
    // Every Driver page the manager wrote, oldest first. An empty vector proves that a refused
    // change never reached the controller.
    std::vector<std::vector<U8>> written;
    ScratchFolder dir{"diag"};

    void SetUp() override
    {
        // The base set-up runs first, and the handler is installed on top of it. It captures this,
        // so it sees later changes to the fixture's fields.
        CtrlTest::SetUp();
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) { return answer(b, key); };
    }
    // Lays out a Driver page 2: length in 4-byte units at byte 4, the global mask at 8, the
    // element count at 28 and 16-byte slots from 32. A 96-byte page therefore has length 24 and
    // (96 - 32) / 16 = 4 slots.
    void setPage(U16 bytes, U64 global, std::vector<std::vector<U8>> elements, int count = -1)
    {
        // Zeroing the whole page removes elements left by an earlier call in the same test.
        page.assign(bytes, 0);
        wirePut<U16>(page.data(), 4, static_cast<U16>(bytes / 4));
        page[7] = MPI3_CONFIG_PAGETYPE_DRIVER;
        page[2] = 2;
        wirePut<U64>(page.data(), 8, global);
        // A negative count means the number of elements given. Any other value is stored as it is,
        // which lets a test claim 200 elements on a page with two slots.
        page[28] = static_cast<U8>(count < 0 ? elements.size() : count);
        // Elements that do not fit whole are left out, though the default count still includes
        // them: five elements on a 96-byte page store four and claim five.
        for (size_t k = 0; k < elements.size() && 32 + 16 * (k + 1) <= bytes; ++k)
            memcpy(page.data() + 32 + 16 * k, elements[k].data(), 16);
    }
    // Answers one library command in place and returns true, or returns false for a command it has
    // no reply for. Buffer 0 holds the request and buffer 1 the reply, except for the list query,
    // whose reply goes into buffer 0.
    bool answer(_AK8_LIB_CMD_PARAM_T* b, U32 key)
    {
        switch (key) {
        case AK8_QUERY_HOST_DIAGNOSTIC_BUFFER: {
            U8* out = bufferOf(b, 0);
            U32 room = b->databuf[0].length;
            // Entries start at byte 16 and take 24 bytes each, so a 64-byte buffer has room for
            // (64 - 16) / 24 = 2. The subtraction is unsigned, so the caller's buffer must be at
            // least 16 bytes long.
            U16 fits = static_cast<U16>(std::min<size_t>(buffers.size(), (room - 16) / 24));
            _AK8_ARRAY_HEADER_T h{};
            // The available count can be more than the entries returned, because the caller's room
            // was short or because the test claims more. The returned count always matches what is
            // really copied below.
            h.availableNumberOfElements = claimed != 0xFFFF ? claimed : static_cast<U16>(buffers.size());
            h.numberOfArrayElements = fits;
            h.sizeOfEachElementInBytes = 24;
            out[0] = 1;
            memcpy(out + 8, &h, sizeof h);
            for (U16 k = 0; k < fits; ++k) {
                wirePut<U16>(out, 16 + 24u * k, buffers[k].kib);
                out[16 + 24 * k + 2] = buffers[k].type;
                out[16 + 24 * k + 3] = buffers[k].status;
                out[16 + 24 * k + 4] = 3;
            }
            return true;
        }
        case AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER: {
            _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT in;
            // Copied out rather than cast, so the request buffer's alignment does not matter.
            memcpy(&in, bufferOf(b, 0), sizeof in);
            U8* out = bufferOf(b, 1);
            // Each data byte is the low byte of its own offset in the diagnostic buffer, so a test
            // can tell from the content that the right range was read. The data follows an 8-byte
            // header.
            for (U32 i = 0; i < in.length; ++i)
                out[8 + i] = static_cast<U8>(in.startOffset + i);
            return true;
        }
        case AK8_MPI_MSG_PASSTHRU: {
            U8* request = bufferOf(b, 0);
            // Only the diagnostic buffer upload is scripted; other MPI functions are declined.
            if (request[3] != MPI3_FUNCTION_DIAG_BUFFER_UPLOAD)
                return false;
            askedContexts.push_back(wireGet<U64>(request, 16));
            size_t n = askedContexts.size() - 1;
            // Once the script runs out, the reply is context 0 with no bytes, which ends an upload
            // instead of leaving it to ask forever.
            auto [context, bytes] = n < chunks.size() ? chunks[n] : std::pair<U64, U32>{0, 0};
            U8* reply = bufferOf(b, 1);
            wirePut<U64>(reply, 16, context);
            wirePut<U32>(reply, 24, bytes);
            U8* data = bufferOf(b, 2);
            // The whole data buffer is filled, whatever byte count the reply claims, with 'a' for
            // the first request, 'b' for the second and so on. Bytes copied beyond the claimed
            // count would then show up in the file.
            for (U32 i = 0; i < b->databuf[2].length; ++i)
                data[i] = static_cast<U8>('a' + n);
            return true;
        }
        case AK8_MPI_CONFIG_PAGE_PASSTHRU: {
            _AK8_CONFIG_PAGE_INFO info;
            memcpy(&info, bufferOf(b, 0), sizeof info);
            U8* out = bufferOf(b, 1);
            // Action 3 is the write here, and every other action is answered as a read. The
            // written page becomes the current one, so a second change in the same test builds on
            // the first.
            if (info.action == 3) {
                written.emplace_back(out, out + b->databuf[1].length);
                page = written.back();
            } else {
                // Bounded by both sides, since a caller may ask for just the first part of the
                // page or for more than it holds.
                memcpy(out, page.data(), std::min<size_t>(page.size(), b->databuf[1].length));
            }
            return true;
        }
        default:
            return false;
        }
    }
};

TEST_F(DiagBufferTest, BufferListAllocatedAndNonePresent)
{
    buffers = {{1, 1, 64}, {2, 3, 128}};
    EXPECT_FALSE(manager()->isDiagBufferAllocated(1));  // its only entry is not allocated
    EXPECT_TRUE(manager()->isDiagBufferAllocated(2));
    EXPECT_FALSE(manager()->isDiagBufferAllocated(16));
    json::Object o;
    std::string msg;
    ASSERT_EQ(manager()->getDiagBufferQuery(o, msg), 0);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(showtest::compact(o),
              R"~({"Diagnostic Buffer Query Status" : [{"BufferType" : "Trace", "Status" : "NotAllocated", )~"
              R"~("TriggerType" : "Global", "BufferSize" : "64 KiB", "TriggerData" : "0x0"}, )~"
              R"~({"BufferType" : "Firmware", "Status" : "Paused", "TriggerType" : "Global", )~"
              R"~("BufferSize" : "128 KiB", "TriggerData" : "0x0"}]})~");
    // A list claiming more buffers than it holds shows those it holds.
    claimed = 5;
    json::Object more;
    // Only the status is checked: five buffers are claimed and two returned, and the query must
    // still succeed.
    ASSERT_EQ(manager()->getDiagBufferQuery(more, msg), 0);
    buffers.clear();
    claimed = 0xFFFF;
    json::Object none;
    // An empty list is a success with a message and an empty object, not an error.
    ASSERT_EQ(manager()->getDiagBufferQuery(none, msg), 0);
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(msg, "Diagnostic Buffers are not present.");
    fw.failures[AK8_QUERY_HOST_DIAGNOSTIC_BUFFER] = 1;
    EXPECT_FALSE(manager()->isDiagBufferAllocated(2));
}

TEST_F(DiagBufferTest, ReadsStayInsideTheBufferAndReachTheFile)
{
    buffers = {{1, 2, 1}};  // 1 KiB
    const std::string file = dir.path() + "/htb.bin";
    std::string msg;
    // 0x10 + 1000 = 1016, which lies inside the 1024 bytes of the buffer.
    ASSERT_EQ(manager()->getDiagBufferRead(1, 0x10, 1000, file, msg), 0);
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 1000u);
    EXPECT_EQ(static_cast<U8>(bytes[0]), 0x10);
    // 0x10 + 999 is 0x3F7, so the last byte is 0xF7; the pattern has wrapped several times by
    // then.
    EXPECT_EQ(static_cast<U8>(bytes[999]), static_cast<U8>(0x10 + 999));
    // The read's output holds the data, its header and the library's extra bytes.
    const Sent& read = gSent.back();
    // 1000 data bytes, the 8-byte header and 3 extra bytes make 1011. The reference into the sent
    // list is used at once, before later calls add to that list.
    EXPECT_EQ(read.buffers[1].desc.length, 1011u);
    // Past the buffer's end, or a buffer not listed: refused before any read.
    size_t sends = gSent.size();
    // 0x20 + 1010 = 1042, which is past 1024 although the length alone would fit.
    EXPECT_EQ(manager()->getDiagBufferRead(1, 0x20, 1010, file, msg), -1);
    EXPECT_EQ(manager()->getDiagBufferRead(2, 0, 4, file, msg), -1);
    EXPECT_EQ(gSent.size(), sends + 2);  // the two queries only
    // A file that cannot be made: the read was made, the text says why.
    msg.clear();
    EXPECT_EQ(manager()->getDiagBufferRead(1, 0, 4, dir.path() + "/no/such", msg), -1);
    EXPECT_EQ(msg, "Cannot open file to write Daignostic buffer.");
    // A file that takes nothing.
    msg.clear();
    // This device opens normally but fails each write for lack of space, so the error can only
    // come from writing or flushing, not from opening.
    EXPECT_EQ(manager()->getDiagBufferRead(1, 0, 1000, "/dev/full", msg), -1);
    EXPECT_FALSE(msg.empty());
    // A full disk: the copy fails and no part of it stays behind.
    const std::string partial = dir.path() + "/partial.bin";
    msg.clear();
    {
        // The limit lies far below the 1000 bytes to be written. The inner scope lifts it again
        // before the checks that follow.
        FileSizeLimit full(100);
        EXPECT_EQ(manager()->getDiagBufferRead(1, 0, 1000, partial, msg), -1);
    }
    EXPECT_EQ(msg, "Writing the Diagnostic buffer to the file failed.");
    EXPECT_FALSE(std::filesystem::exists(partial));
}

TEST_F(DiagBufferTest, TerminalLogUploadedChunkByChunk)
{
    const std::string file = dir.path() + "/term.log";
    std::string msg;
    // One reply, done: 100 bytes.
    chunks = {{0, 100}};
    ASSERT_EQ(manager()->issueDiagBufferUpload(0x30, file, msg), 0);
    // Three replies: a full chunk, a claim beyond it, then none and done; appended.
    askedContexts.clear();
    chunks = {{7, 4096}, {9, 5000}, {0, 0}};
    ASSERT_EQ(manager()->issueDiagBufferUpload(0x30, file, msg), 0);
    // Each request carries the context of the reply before it, starting at 0. Context 0 in the
    // third reply ends the upload.
    EXPECT_EQ(askedContexts, (std::vector<U64>{0, 7, 9}));
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The first 100 bytes are from the earlier upload. The reply claiming 5000 bytes adds 4096,
    // the size of a chunk, so the file ends at 8292 bytes.
    EXPECT_EQ(bytes, std::string(100, 'a') + std::string(4096, 'a') + std::string(4096, 'b'));
    // A reply with nothing that points where it was asked: the upload ends as a failure.
    askedContexts.clear();
    chunks = {{5, 10}, {5, 0}, {6, 10}};
    EXPECT_EQ(manager()->issueDiagBufferUpload(0x30, file, msg), -1);
    // The second request asks with context 5 and gets 5 back with no bytes, so asking again could
    // not advance. The third scripted reply stays unused.
    EXPECT_EQ(askedContexts.size(), 2u);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(manager()->issueDiagBufferUpload(0x30, dir.path() + "/no/such", msg), -1);
    EXPECT_EQ(msg, "Cannot open file to write the termLog.");
}

// An upload the file could not take whole fails; a file it made is taken back, one it
// appended to keeps what it held. A failed upload takes back its new file as well.
TEST_F(DiagBufferTest, TerminalLogNotWrittenWholeIsTakenBack)
{
    // The first path does not exist yet and the second is filled below, so the same failure is run
    // against a file the upload creates and one it appends to.
    const std::string fresh = dir.path() + "/fresh.log", earlier = dir.path() + "/earlier.log";
    {
        std::ofstream(earlier) << "earlier run\n";
    }
    for (const std::string& file : {fresh, earlier}) {
        SCOPED_TRACE(file);
        askedContexts.clear();
        // Two full chunks, 8192 bytes, so the 1000-byte limit is hit whichever file is used.
        chunks = {{7, 4096}, {0, 4096}};
        std::string msg;
        {
            FileSizeLimit full(1000);
            EXPECT_EQ(manager()->issueDiagBufferUpload(0x30, file, msg), -1);
        }
        EXPECT_EQ(msg, "Writing the termLog to the file failed.");
    }
    EXPECT_FALSE(std::filesystem::exists(fresh));
    std::ifstream in(earlier, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept.substr(0, 12), "earlier run\n");
    // Under the limit of 1000 bytes the file keeps no more than the limit.
    EXPECT_LE(kept.size(), 1000u);
    std::string msg;
    askedContexts.clear();
    // Here the disk is fine and the replies fail: 10 bytes arrive, then the context stops moving.
    // The file made for those 10 bytes must go as well.
    chunks = {{5, 10}, {5, 0}};
    EXPECT_EQ(manager()->issueDiagBufferUpload(0x30, fresh, msg), -1);
    EXPECT_FALSE(std::filesystem::exists(fresh));
}

// A named file is written by the log's rule: a link planted in its place is not
// followed, and what it points to stays as it was.
TEST_F(DiagBufferTest, DumpAndTerminalLogFollowNoLink)
{
    // The buffer is listed and 16 bytes fit in it, and the log script is a valid single reply, so
    // the link is the only reason either call has to fail.
    buffers = {{1, 2, 1}};
    chunks = {{0, 100}};
    const std::string target = dir.path() + "/other";
    {
        std::ofstream(target) << "kept";
    }
    for (const char* name : {"/dump-link", "/log-link"}) {
        const std::string link = dir.path() + name;
        ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
        std::string msg;
        // The letter after the slash picks the call: "/dump-link" goes to the buffer read and
        // "/log-link" to the terminal log upload.
        const int status = name[1] == 'd' ? manager()->getDiagBufferRead(1, 0, 16, link, msg)
                                          : manager()->issueDiagBufferUpload(0x30, link, msg);
        EXPECT_EQ(status, -1) << name;
        EXPECT_FALSE(msg.empty()) << name;
    }
    std::ifstream in(target);
    std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "kept");
}

TEST_F(DiagBufferTest, TriggersRead)
{
    // Four slots are stored and the count says five. The indexes in the expected text run per
    // type: the second event sits in slot 3 but is shown as index 1. Numbers print in decimal, so
    // 0x22 becomes 34, while an ASCQ of 0xFF prints as "All".
    setPage(96, 0x1234,
            {element(0, 1, 0x22), element(1, 2, 3, 0x29, 0xFF), element(2, 0, 0x45, 0x11), element(0, 0, 0x23),
             element(9, 0)});
    std::string msg;
    Options all{{TOKEN_ALL, ""}};
    ASSERT_EQ(manager()->getDiagTriggerElementInfo(all.view(), msg), 0);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(showtest::compact(manager()->objObj),
              R"~({"Diagnostic Global Trigger Info" : "0x1234", "Diagnostic Event Trigger Info" : [)~"
              R"~({"Index" : 0, "Flags" : "FWReleased", "Event" : 34}, )~"
              R"~({"Index" : 1, "Flags" : "NotReleased", "Event" : 35}], )~"
              R"~("Diagnostic SCSI Trigger Info" : [{"Index" : 0, "Flags" : "TraceReleased", "SenseKey" : 3, )~"
              R"~("ASC" : 41, "ASCQ" : "All"}], )~"
              R"~("Diagnostic MPI Trigger Info" : [{"Index" : 0, "Flags" : "NotReleased", "IOCLogInfo" : 17, )~"
              R"~("IOCStatus" : 69}]})~");
    // A count above the page's slots: only the slots are read.
    manager()->objObj.Clear();
    setPage(64, 0, {element(0, 0, 1), element(0, 0, 2)}, 200);
    Options events{{TOKEN_EVENT, ""}};
    ASSERT_EQ(manager()->getDiagTriggerElementInfo(events.view(), msg), 0);
    EXPECT_EQ(showtest::compact(manager()->objObj),
              R"~({"Diagnostic Event Trigger Info" : [{"Index" : 0, "Flags" : )~"
              R"~("NotReleased", "Event" : 1}, {"Index" : 1, "Flags" : "NotReleased", )~"
              R"~("Event" : 2}]})~");
    // Only events asked for on a page without them; "all" on an empty page.
    manager()->objObj.Clear();
    // The page holds a SCSI trigger only, so a request for events finds nothing and succeeds with
    // a message.
    setPage(64, 0, {element(1, 0)});
    ASSERT_EQ(manager()->getDiagTriggerElementInfo(events.view(), msg), 0);
    EXPECT_EQ(msg, "No Triggers are set");
    msg.clear();
    setPage(64, 0, {});
    // Asking for everything always has the global mask to show, even when it is 0, so no message
    // is given.
    ASSERT_EQ(manager()->getDiagTriggerElementInfo(all.view(), msg), 0);
    EXPECT_TRUE(msg.empty());
    EXPECT_EQ(showtest::compact(manager()->objObj), R"~({"Diagnostic Global Trigger Info" : "0x0"})~");
}

TEST_F(DiagBufferTest, TriggersDeletedKeepTheRestInOrder)
{
    // The two SCSI elements sit in slots 1 and 3, one between others and one last, so deletion has
    // to close a gap as well as shorten the list.
    setPage(96, 0x77, {element(0, 0, 1), element(1, 0, 2), element(2, 0, 3), element(1, 0, 4)});
    std::string msg;
    Options scsi{{TOKEN_SCSI, ""}};
    ASSERT_EQ(manager()->deleteDiagTriggerElements(scsi.view(), msg), 0);
    ASSERT_EQ(written.size(), 1u);
    const std::vector<U8>& p = written[0];
    ASSERT_EQ(p.size(), 96u);
    EXPECT_EQ(p[28], 2);
    EXPECT_EQ(wireGet<U64>(p.data(), 8), 0x77u);
    std::vector<U8> kept = element(0, 0, 1), mpi = element(2, 0, 3);
    kept.insert(kept.end(), mpi.begin(), mpi.end());
    EXPECT_EQ(std::vector<U8>(p.begin() + 32, p.begin() + 64), kept);
    // The two freed slots are zeroed, so no deleted trigger lingers behind the new count of 2.
    EXPECT_EQ(std::vector<U8>(p.begin() + 64, p.end()), std::vector<U8>(32, 0));
    Options global{{TOKEN_MASTER, ""}};
    ASSERT_EQ(manager()->deleteDiagTriggerElements(global.view(), msg), 0);
    // Deleting the global trigger clears the mask only. It starts from the page the first deletion
    // wrote, so the count is still 2.
    EXPECT_EQ(wireGet<U64>(written[1].data(), 8), 0u);
    EXPECT_EQ(written[1][28], 2);
}

// One add request and the message it must give. The message also decides the expected status and
// whether a page is written.
struct AddCase {
    const char* name;
    std::vector<std::pair<int, const char*>> options;
    const char* msg;  // "" for success
};

class TriggerAddTest : public DiagBufferTest, public ::testing::WithParamInterface<AddCase> {};

TEST_P(TriggerAddTest, ValuesCheckedBeforeThePageIsWritten)
{
    const AddCase& c = GetParam();
    // Three of the four slots are free, so a refusal can only come from the value itself.
    setPage(96, 0, {element(0, 0, 1)});
    Options o{};
    for (auto [token, value] : c.options) {
        o.owned.push_back(std::make_unique<KeyValue>(static_cast<U16>(token), value));
        o.list.add(o.owned.back().get());
    }
    std::string msg;
    int status = manager()->addDiagTriggerElement(o.view(), msg);
    EXPECT_EQ(msg, c.msg);
    EXPECT_EQ(status, *c.msg ? -1 : 0);
    // A bad value must be caught before any write; a good one writes the page exactly once.
    EXPECT_EQ(written.size(), *c.msg ? 0u : 1u);
}

// Values are hex with or without a 0x prefix, and the digit limit does not count the prefix:
// "0x1f" passes as two digits while "123" fails. A value that is not hex, such as "x", gets the
// same message as one that is too long.
INSTANTIATE_TEST_SUITE_P(
    Values, TriggerAddTest,
    ::testing::Values(
        AddCase{"Event", {{TOKEN_EVENT, ""}, {TOKEN_EVENTVALUE, "0x1f"}}, ""},
        AddCase{"EventThreeDigits",
                {{TOKEN_EVENT, ""}, {TOKEN_EVENTVALUE, "123"}},
                "User specified Event value is invalid. Should be maximum 2 digit hex value."},
        AddCase{"Global", {{TOKEN_MASTER, "0xFFFFFFFFFFFFFFFF"}}, ""},
        AddCase{"GlobalTooLong",
                {{TOKEN_MASTER, "1FFFFFFFFFFFFFFFF"}},
                "User specified Global trigger value is invalid. Should be maximum 16 digit hex value."},
        AddCase{"Scsi", {{TOKEN_SCSI, ""}, {TOKEN_SENSEKEY, "FF"}, {TOKEN_ASC, "29"}, {TOKEN_ASCQ, "0"}}, ""},
        AddCase{"ScsiAsc",
                {{TOKEN_SCSI, ""}, {TOKEN_SENSEKEY, "3"}, {TOKEN_ASC, "x"}, {TOKEN_ASCQ, "0"}},
                "User specified ASC value is invalid. Should be maximum 2 digit hex value."},
        AddCase{"Mpi", {{TOKEN_TYPE_MPI, ""}, {TOKEN_IOCLOGINFO, "31120000"}, {TOKEN_IOCSTATUS, "4a"}}, ""},
        AddCase{"MpiStatus",
                {{TOKEN_TYPE_MPI, ""}, {TOKEN_IOCLOGINFO, "1"}, {TOKEN_IOCSTATUS, "12345"}},
                "User specified IOCStatus value is invalid. Should be maximum 4 digit hex value."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiagBufferTest, TriggerAddedIntoTheNextSlotUntilThePageIsFull)
{
    // A 64-byte page holds two elements.
    setPage(64, 0, {element(0, 0, 1)});
    // Byte 49 is the flags byte of the second, still unused slot. The add must fill in the type
    // and values and leave this byte alone.
    page[32 + 16 + 1] = 0x5A;  // a slot's other bytes stay as the page held them
    std::string msg;
    Options scsi{{TOKEN_SCSI, ""}, {TOKEN_SENSEKEY, "FF"}, {TOKEN_ASC, "29"}, {TOKEN_ASCQ, "7"}};
    ASSERT_EQ(manager()->addDiagTriggerElement(scsi.view(), msg), 0);
    ASSERT_EQ(written.size(), 1u);
    std::vector<U8> slot(written[0].begin() + 48, written[0].begin() + 64);
    std::vector<U8> expected = element(1, 0x5A, 0xFF, 0x29, 0x07);
    EXPECT_EQ(slot, expected);
    EXPECT_EQ(written[0][28], 2);
    Options event{{TOKEN_EVENT, ""}, {TOKEN_EVENTVALUE, "2"}};
    // The fake kept the page written above, so both slots are now taken.
    EXPECT_EQ(manager()->addDiagTriggerElement(event.view(), msg), -1);
    EXPECT_EQ(msg, "Max trigger elements reached");
    // A page claiming more than it holds is full too.
    page[28] = 9;
    msg.clear();
    EXPECT_EQ(manager()->addDiagTriggerElement(event.view(), msg), -1);
    EXPECT_EQ(msg, "Max trigger elements reached");
    EXPECT_EQ(written.size(), 1u);
    // The global mask can always be set.
    Options global{{TOKEN_MASTER, "0xAB"}};
    // The mask has its own place in the page header and needs no slot, so a full page does not
    // stop it.
    ASSERT_EQ(manager()->addDiagTriggerElement(global.view(), msg), 0);
    EXPECT_EQ(wireGet<U64>(written.back().data(), 8), 0xABu);
}

}  // namespace
}  // namespace ctrltest

namespace ctrltest {
namespace {

// The default site's RAID controller: its terminal log uploaded whole in chunks, and
// the triggers of its Driver page 2 read, changed and found changed by a later run.
TEST_F(CtrlSimTest, TerminalLogAndTriggersOfTheDefaultSite)
{
    start(simDefaultHostText(), {0});
    TestController raid(0);
    CtrlDataManager* m = managerOf(raid);
    MPI3_IOC_FACTS_DATA facts{};
    ASSERT_EQ(m->getIOCFactsData(&facts), 0);
    // At 4096 bytes a chunk, 9000 bytes take two full chunks and a last one of 808, so the upload
    // below has to join three replies.
    EXPECT_EQ(facts.DiagTtySize, 9000u);
    const std::string log = dir_ + "/term.log";
    std::string msg;
    ASSERT_EQ(m->issueDiagBufferUpload(0x30, log, msg), 0) << msg;
    std::ifstream in(log, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(bytes.size(), 9000u);
    EXPECT_EQ(bytes.substr(0, 32), "tty line 000000 ...............\n");
    EXPECT_EQ(bytes.substr(8192, 16), "tty line 000256 ");
    std::remove(log.c_str());

    Options all{{TOKEN_ALL, ""}};
    ASSERT_EQ(m->getDiagTriggerElementInfo(all.view(), msg), 0);
    EXPECT_EQ(showtest::compact(m->objObj),
              R"~({"Diagnostic Global Trigger Info" : "0xf1", "Diagnostic Event Trigger Info" : [{"Index" : 0, )~"
              R"~("Flags" : "NotReleased", "Event" : 34}], "Diagnostic SCSI Trigger Info" : [{"Index" : 0, )~"
              R"~("Flags" : "FWReleased", "SenseKey" : 6, "ASC" : 41, "ASCQ" : 0}], "Diagnostic MPI Trigger Info" : )~"
              R"~([{"Index" : 0, "Flags" : "NotReleased", "IOCLogInfo" : 823263232, "IOCStatus" : 74}]})~");
    m->objObj.Clear();
    Options event{{TOKEN_EVENT, ""}, {TOKEN_EVENTVALUE, "0x4"}};
    // Goes into the slot after the three elements already there, behind the SCSI trigger that is
    // deleted next.
    ASSERT_EQ(m->addDiagTriggerElement(event.view(), msg), 0) << msg;
    Options scsi{{TOKEN_SCSI, ""}};
    ASSERT_EQ(m->deleteDiagTriggerElements(scsi.view(), msg), 0);

    // Starting again with the same host text and a new controller makes the manager read the page
    // afresh, so the check sees what the simulator kept.
    start(simDefaultHostText(), {0});
    TestController again(0);
    Options events{{TOKEN_EVENT, ""}};
    CtrlDataManager* later = managerOf(again);
    ASSERT_EQ(later->getDiagTriggerElementInfo(events.view(), msg), 0);
    // Event 4 now follows event 34 as index 1: the added trigger survived both the SCSI deletion
    // and the restart.
    EXPECT_EQ(showtest::compact(later->objObj),
              R"~({"Diagnostic Event Trigger Info" : [{"Index" : 0, "Flags" : "NotReleased", "Event" : 34}, )~"
              R"~({"Index" : 1, "Flags" : "NotReleased", "Event" : 4}]})~");
    later->objObj.Clear();
}

}  // namespace
}  // namespace ctrltest
