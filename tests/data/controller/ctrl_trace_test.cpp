// The real-time trace dump through the data manager against a fake library that
// answers the trace sub-commands (the controller library itself answers the command
// as unsupported): the version check, the pieces read, the file named from the
// driver's texts kept safe, tracing stopped and started again on every way out, and
// the failure rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "support/ScratchFolder.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8Requests.h"

namespace ctrltest {
namespace {

// Plays the library's side of a trace dump. SetUp puts a handler into fw.custom that answers each
// trace sub-command from the fields below and logs what it was sent. A test sets the fields, calls
// dump(), then compares the logs, the files in dir and the status rows. The handler reads the
// fields at the time of each command, so a test may change them between two dumps, but the logs
// keep growing unless cleared.
class TraceTest : public CtrlTest {
 protected:
    std::string version = "2.2";
    std::string driverName = "zylmpi3", driverVersion = "8.10.2";
    // With ~0u for readFailAt no piece number matches, so every read is answered.
    U32 headerStatus = 0, readFailAt = ~0u;
    U32 traceBytes = 0x10000;
    std::map<unsigned, std::pair<U32, U32>> pieces;  // piece n: bytes, flags (absent: full)
    std::vector<U8> commands;                        // sub-commands in order
    std::vector<U8> tracing;                         // traceEnabled of each set
    std::vector<U32> readFlags;                      // flags of each piece asked for
    ScratchFolder dir{"rtt"};

    void SetUp() override
    {
        CtrlTest::SetUp();
        manager()->arrStat.Clear();  // the command's rows, shared by the process
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) {
            // Returning false leaves other commands to the fixture's usual answers.
            if (key != AK8_RTTRACE_ALL)
                return false;
            U8 sub = b->cmdParam0.cmdParam_1b[0];
            commands.push_back(sub);
            U8* buf = bufferOf(b, 0);
            switch (sub) {
            case AK8_RTT_READ_HEADER: {
                _AK8_RTT_READ_HEADER_T h{};
                h.status = headerStatus;
                // The copies stop at the field's size, so a text of 16 or more characters arrives
                // without a terminating zero.
                memcpy(h.header.driverName, driverName.data(), std::min<size_t>(16, driverName.size()));
                memcpy(h.header.driverVersion, driverVersion.data(), std::min<size_t>(16, driverVersion.size()));
                memcpy(h.header.rttVersion, version.data(), std::min<size_t>(4, version.size()));
                // A value the dump must replace: the file is expected to hold 0 here, while the 7
                // milliseconds below must survive.
                h.header.firstRecordOffset = 99;
                h.header.logUploadTime.wMilliseconds = 7;
                memcpy(buf, &h, sizeof h);
                break;
            }
            case AK8_RTT_READ_PARAMETERS: {
                _AK8_RTT_PARAMS_T p{};
                p.param.traceBufferSize = traceBytes;
                p.param.traceEnabled = 1;
                memcpy(buf, &p, sizeof p);
                break;
            }
            case AK8_RTT_SET_PARAMETERS: {
                _AK8_RTT_PARAMS_T p;
                memcpy(&p, buf, sizeof p);
                tracing.push_back(p.param.traceEnabled);
                break;
            }
            case AK8_RTT_READ_BUFFER: {
                auto* r = reinterpret_cast<_AK8_RTT_READ_BUFFER_T*>(buf);
                // Taken before the push below, so the first piece is number 0. The count runs on
                // over a second dump in the same test.
                unsigned n = static_cast<unsigned>(readFlags.size());
                readFlags.push_back(r->flags);
                EXPECT_EQ(r->numberBytes, 0x8000u);
                // 12 bytes more than the 0x8000 of data asked for, for the fields that stand ahead
                // of the data.
                EXPECT_EQ(b->databuf[0].length, 0x800Cu);
                if (n == readFailAt) {
                    b->cmdRsp.AKStatus = kFail;
                    break;
                }
                auto [bytes, flags] = pieces.count(n) ? pieces[n] : std::pair<U32, U32>{0x8000, 0};
                r->numberBytes = bytes;
                r->flags = flags;
                // Each piece gets its own letter, so that the file shows their order. The fill is
                // capped because a case may claim 0x8001 bytes, one more than the buffer has room
                // for.
                memset(r->data, 'a' + static_cast<int>(n), std::min<U32>(bytes, 0x8000));
                break;
            }
            default:
                break;
            }
            return true;
        };
    }
    int dump()
    {
        std::string folder = dir.path() + "/";
        // The 3 comes back as CtrlID in the rows; the file name carries c0 instead.
        return manager()->getRTTDump(3, folder.data());
    }
    std::vector<std::string> files()
    {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            v.push_back(e.path().filename().string());
        return v;
    }
    std::string rows() { return showtest::compact(manager()->arrStat); }
};

TEST_F(TraceTest, TraceReadInPiecesBehindItsHeader)
{
    ASSERT_EQ(dump(), 0);
    // The last four are a set, two buffer reads and a set: tracing is off while the 0x10000 bytes
    // are read as two pieces of 0x8000.
    EXPECT_EQ(commands, (std::vector<U8>{4, 1, 2, 3, 3, 2}));
    EXPECT_EQ(tracing, (std::vector<U8>{0xFE, 1}));
    // The first piece is asked for with flag 1, later ones with 0.
    EXPECT_EQ(readFlags, (std::vector<U32>{1, 0}));
    std::vector<std::string> names = files();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(names[0].rfind("zylmpi3_8.10.2_c0_", 0), 0u) << names[0];
    EXPECT_EQ(names[0].substr(names[0].size() - 4), ".rtt");
    std::ifstream in(dir.path() + "/" + names[0], std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // The file is the 128-byte header followed directly by the trace, so piece 1 begins at 128 +
    // 0x8000.
    ASSERT_EQ(bytes.size(), 128u + 0x10000);
    _AK8_RTT_FILE_HEADER_T h;
    memcpy(&h, bytes.data(), sizeof h);
    EXPECT_EQ(h.firstRecordOffset, 0u);
    EXPECT_GE(h.logUploadTime.wYear, 2024);
    EXPECT_EQ(h.logUploadTime.wMilliseconds, 7);  // the driver's
    EXPECT_EQ(bytes[128], 'a');
    EXPECT_EQ(bytes[128 + 0x8000], 'b');
    EXPECT_EQ(rows(), "[]");
}

struct PieceCase {
    const char* name;
    std::map<unsigned, std::pair<U32, U32>> pieces;
    int status;
    // reads counts the pieces asked for, a refused one included; dataBytes is what the file holds
    // after its header.
    size_t reads, dataBytes;
};

class TracePieceTest : public TraceTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(TracePieceTest, PiecesEndTheReadingOrTheDump)
{
    const PieceCase& c = GetParam();
    pieces = c.pieces;
    EXPECT_EQ(dump(), c.status);
    EXPECT_EQ(readFlags.size(), c.reads);
    EXPECT_EQ(tracing, (std::vector<U8>{0xFE, 1}));  // started again either way
    // A dump that fails still leaves its file, with the header and the pieces accepted before the
    // bad one.
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "/" + files()[0]), 128 + c.dataBytes);
}

// Flag 2 marks the last piece; without it reading goes on until 0x10000 bytes are in.
// ShortPiecesGoOn reaches that with 100 + 0x8000 + 0x7F9C. An empty piece is accepted only with
// the flag, since without it the reading would make no progress. In LargerThanTheRest 0xFFFF bytes
// are in and 1 is left, so a piece of 2 is refused and nothing of it is written.
INSTANTIATE_TEST_SUITE_P(
    Pieces, TracePieceTest,
    ::testing::Values(PieceCase{"LastFlagEndsEarly", {{0, {100, 2}}}, 0, 1, 100},
                      PieceCase{"ShortPiecesGoOn", {{0, {100, 0}}, {2, {0x7F9C, 0}}}, 0, 3, 0x10000},
                      PieceCase{"EmptyLastPiece", {{1, {0, 2}}}, 0, 2, 0x8000},
                      PieceCase{"EmptyPieceNotLast", {{1, {0, 0}}}, -1, 2, 0x8000},
                      PieceCase{"LargerThanItsBuffer", {{0, {0x8001, 0}}}, -1, 1, 0},
                      PieceCase{"LargerThanTheRest", {{1, {0x7FFF, 0}}, {2, {2, 0}}}, -1, 3, 0xFFFF}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TraceTest, RefusalsBeforeTracingStops)
{
    version = "2.1";
    EXPECT_EQ(dump(), -1);
    headerStatus = 4;
    version = "2.2";
    EXPECT_EQ(dump(), 4);
    headerStatus = 0;
    // Slashes in a name are otherwise just dropped, but this one is refused outright.
    driverName = "../../etc";
    EXPECT_EQ(dump(), -1);
    EXPECT_TRUE(tracing.empty());
    EXPECT_TRUE(files().empty());
    // The rows are not cleared between the three dumps, so they stand here in the order of the
    // refusals.
    EXPECT_EQ(rows(), R"~([{"CtrlID" : 3, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : -1, )~"
                      R"~("ErrMsg" : "RTT Version is less than 2.2"}, )~"
                      R"~({"CtrlID" : 3, "Status" : "Failed", "ErrType" : "DRIVER", "ErrCd" : 4, )~"
                      R"~("ErrMsg" : "RTT Status - Invalid IOCTL Signature."}, )~"
                      R"~({"CtrlID" : 3, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : -1, )~"
                      R"~("ErrMsg" : "RTT Dump file name is not valid."}])~");
}

TEST_F(TraceTest, NamesKeepOnlySafeCharacters)
{
    driverName = "drv/x y*z";
    // The header field holds 16 of these 20 digits, and so does the file name.
    driverVersion = std::string(20, '9');
    ASSERT_EQ(dump(), 0);
    ASSERT_EQ(files().size(), 1u);
    EXPECT_EQ(files()[0].rfind("drvxyz_9999999999999999_c0_", 0), 0u) << files()[0];
}

TEST_F(TraceTest, FailuresAfterTheStopStartTracingAgain)
{
    readFailAt = 1;
    EXPECT_EQ(dump(), static_cast<int>(kFail));
    EXPECT_EQ(tracing, (std::vector<U8>{0xFE, 1}));
    // Piece 0 was written before piece 1 failed, and it stays in the file.
    EXPECT_EQ(std::filesystem::file_size(dir.path() + "/" + files().at(0)), 128u + 0x8000);
    tracing.clear();
    readFailAt = ~0u;
    // The folder does not exist, so opening the file fails. The set of 0xFE has already gone out
    // by then, which is why a second set must follow here too.
    std::string missing = dir.path() + "/no/such/";
    EXPECT_EQ(manager()->getRTTDump(3, missing.data()), -1);
    EXPECT_EQ(tracing, (std::vector<U8>{0xFE, 1}));
    json::Array& r = manager()->arrStat;
    ASSERT_EQ(r.Size(), 2u);
    EXPECT_EQ(showtest::compact(r), R"~([{"CtrlID" : 3, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : 268435457, )~"
                                    R"~("ErrMsg" : "Failed to read the RTT Dump buffer data."}, )~"
                                    R"~({"CtrlID" : 3, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : -1, )~"
                                    R"~("ErrMsg" : "Cannot open file to write RTT Dump data."}])~");
}

TEST(RttStatusTest, TextsOfTheDriverStatuses)
{
    ctrltest::TestController c;
    CtrlDataManager* m = CtrlDataManager::getInstance(c.get());
    const char* texts[] = {"was",
                           "RTT Status - Invalid command.",
                           "RTT Status - Invalid Params REC Length.",
                           "RTT Status - Invalid Read REC Length.",
                           "RTT Status - Invalid IOCTL Signature.",
                           "RTT Status - Invalid Read HDR REC Length.",
                           "was"};
    // Codes 1 to 5 have a text; 0 and 6, on either side, must leave the caller's string as it was.
    for (U8 code = 0; code <= 6; ++code) {
        std::string text = "was";
        m->getRTTStatus(code, text);
        EXPECT_EQ(text, texts[code]) << int(code);
    }
    // The manager is shared by the process, so it is dropped while the controller it was made with
    // still exists.
    CtrlDataManager::resetForTest();
}

}  // namespace
}  // namespace ctrltest
