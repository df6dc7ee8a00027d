// Snapdumps through the data manager against a fake controller: the listing's rows by
// time stamp and trigger, copies read in pieces (boundaries, short pieces, pieces
// that would stall or overrun, failed reads and writes) with their file names, the
// copy of every dump and of one, the on-demand texts with the prepare step, the debug
// file checks, and the properties cache.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "facade/FakeSends.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "support/ScratchFolder.h"
#include "wire/qk8/Snapdump.h"

namespace ctrltest {
namespace {

constexpr U64 kSas = 0x500605B0ABCD1234ull;
constexpr U64 kBootLimit = 946079999999ull;

struct Dump {
    U8 id;
    U32 size;
    U64 time;
    U8 trigger = 1;
};

std::string text(const json::Array& rows)
{
    return showtest::compact(rows);
}

std::vector<U8> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<U8>(std::istreambuf_iterator<char>(in), {});
}

class SnapdumpTest : public CtrlTest {
 protected:
    std::vector<Dump> dumps;
    U16 stride = sizeof(QK8_SNAPDUMP_INFO);
    // Bytes each piece delivers (by request, counted from 0); absent: as asked.
    std::map<unsigned, U32> pieceBytes;
    std::map<unsigned, U16> pieceStatus;  // firmware statuses of piece requests
    std::vector<QK8_SNAPDUMP_DATA_REQUEST> requests;
    U16 capabilities = 0x3F;
    U16 onDemandStatus = 0;
    Dump taken{9, 100, 1784110500000ull, 2};
    U16 pfResInfo = 7 << 3;
    std::vector<U32> pfResIds;
    std::vector<DCMD_MBOX> onDemandMboxes;
    std::vector<std::vector<U8>> debugSent;
    ScratchFolder dir;
    showtest::UtcZone utc;

    void SetUp() override
    {
        CtrlTest::SetUp();
        memcpy(fw.staticInfo.data() + 64, &kSas, sizeof kSas);
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) { return answer(b, key); };
    }

    bool answer(_AK8_LIB_CMD_PARAM_T* b, U32 key)
    {
        switch (key) {
        case QK8_DCMD_SNAPDUMP_PROP_GET: {
            QK8_SNAPDUMP_PROPERTIES v{}, pop{}, mod{};
            v.maxPowerCyclePersistent = 3;
            v.capabilities = capabilities;
            pop.maxPowerCyclePersistent = 0xFF;
            memcpy(bufferOf(b, 2), &v, sizeof v);
            memcpy(bufferOf(b, 3), &pop, sizeof pop);
            memcpy(bufferOf(b, 4), &mod, sizeof mod);
            return true;
        }
        case QK8_DCMD_STORED_SNAPDUMP_LIST_GET:
            answerList(b);
            return true;
        case QK8_DCMD_SNAPDUMP_DATA_READ:
            answerPiece(b);
            return true;
        case QK8_DCMD_ON_DEMAND_SNAPDUMP_TAKE: {
            onDemandMboxes.push_back(mboxOf(gSent.back()));
            if (onDemandStatus) {
                dcmdStatus(b, onDemandStatus, 0);
                return true;
            }
            QK8_SNAPDUMP_INFO i{};
            i.snapDumpId = taken.id;
            i.snapDumpSizeInBytes = taken.size;
            i.snapDumpTime = taken.time;
            memcpy(bufferOf(b, 2), &i, sizeof i);
            if (b->numDataBufElements > 3 && b->databuf[3].length)
                debugSent.emplace_back(bufferOf(b, 3), bufferOf(b, 3) + b->databuf[3].length);
            if (b->numDataBufElements > 5) {
                auto* res = bufferOf<QK8_GENERIC_NUMBER_ARRAY>(b, 5);
                res->arrayHeader.info = pfResInfo;
                res->arrayHeader.availableNumberOfElements = static_cast<U16>(pfResIds.size());
                res->arrayHeader.sizeOfEachElementInBytes = 4;
                for (size_t k = 0; k < pfResIds.size() && 8 + 4 * (k + 1) <= b->databuf[5].length; ++k)
                    res->number[k] = pfResIds[k];
            }
            return true;
        }
        case QK8_DCMD_ENHANCED_SNAPDUMP_SETTINGS_SET:
            debugSent.emplace_back(bufferOf(b, 2), bufferOf(b, 2) + b->databuf[2].length);
            return true;
        default:
            return false;
        }
    }
    void answerList(_AK8_LIB_CMD_PARAM_T* b)
    {
        U32 room = b->databuf[2].length;
        U8* out = bufferOf(b, 2);
        QK8_ARRAY_HEADER h{};
        h.availableNumberOfElements = static_cast<U16>(dumps.size());
        h.sizeOfEachElementInBytes = stride;
        const size_t element = std::min<size_t>(stride, sizeof(QK8_SNAPDUMP_INFO));
        U16 fits = static_cast<U16>(dumps.size());
        while (fits > 0 && 8 + static_cast<size_t>(fits - 1) * stride + element > room)
            --fits;
        h.numberOfArrayElements = fits;
        memcpy(out, &h, sizeof h);
        for (U16 i = 0; i < fits; ++i) {
            QK8_SNAPDUMP_INFO e{};
            e.snapDumpId = dumps[i].id;
            e.snapDumpSizeInBytes = dumps[i].size;
            e.snapDumpTime = dumps[i].time;
            e.snapDumpTrigger = dumps[i].trigger;
            memcpy(out + 8 + static_cast<size_t>(i) * stride, &e, element);
        }
    }
    void answerPiece(_AK8_LIB_CMD_PARAM_T* b)
    {
        QK8_SNAPDUMP_DATA_REQUEST r;
        memcpy(&r, bufferOf(b, 2), sizeof r);
        unsigned n = static_cast<unsigned>(requests.size());
        requests.push_back(r);
        if (pieceStatus.count(n)) {
            dcmdStatus(b, pieceStatus[n], 0);
            return;
        }
        const Dump* d = nullptr;
        for (const Dump& x : dumps)
            if (x.id == r.snapDumpId)
                d = &x;
        if (r.snapDumpId == taken.id)
            d = &taken;
        ASSERT_NE(d, nullptr);
        U32 bytes = std::min(r.requestedByteCount, d->size - r.requestedOffset);
        if (pieceBytes.count(n))
            bytes = pieceBytes[n];
        auto* piece = bufferOf<QK8_GENERIC_DATA>(b, 3);
        piece->header.availableSizeInBytes = 8 + bytes;
        for (U32 i = 0; i < bytes && 8 + i < b->databuf[3].length; ++i)
            piece->data[i] = static_cast<U8>((r.requestedOffset + i + d->id) % 251);
    }
    std::string fileOf(U8 id, const std::string& when)
    {
        return dir.path() + "/snapdump_0X500605B0ABCD1234_id" + std::to_string(id) + "_" + when + ".zip";
    }
    std::vector<U8> contentOf(U8 id, U32 size)
    {
        std::vector<U8> v(size);
        for (U32 i = 0; i < size; ++i)
            v[i] = static_cast<U8>((i + id) % 251);
        return v;
    }
    int copy(const Dump& d, std::string* msg, std::string* type)
    {
        std::string folder = dir.path() + "/";
        return manager()->getSnapdumpData(d.id, d.size, d.time, msg, type, folder.data());
    }
};

TEST_F(SnapdumpTest, ListingRowsFollowTheTimeStampAndTrigger)
{
    dumps = {{1, 100, kBootLimit, 1}, {2, 200, kBootLimit + 1, 2}, {3, 300, 0, 3}, {4, 400, 1784110500000ull, 4}};
    stride = 32;  // honoured: each element is read at that distance
    json::Array rows;
    U32 count = 99;
    ASSERT_EQ(manager()->getSnapdumpInfo(&rows, &count), 0);
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(text(rows),
              R"~([{"ID" : 1, "Size(Bytes)" : 100, "Timestamp(Milliseconds after boot)" : "0xdc46c327ff", )~"
              R"~("Trigger Type" : "Firmware"}, )~"
              R"~({"ID" : 2, "Size(Bytes)" : 200, "Timestamp(Localtime yyyy/mm/dd hh:mm:sec)" : )~"
              R"~("1999/12/25 00:00:00", "Trigger Type" : "OnDemand"}, )~"
              R"~({"ID" : 3, "Size(Bytes)" : 300, "Timestamp(Milliseconds after boot)" : "0x0", )~"
              R"~("Trigger Type" : "HostDiag"}, )~"
              R"~({"ID" : 4, "Size(Bytes)" : 400, "Timestamp(Localtime yyyy/mm/dd hh:mm:sec)" : )~"
              R"~("2026/07/15 10:15:00"}])~");
}

TEST_F(SnapdumpTest, NoDumpsAndAFailedListing)
{
    json::Array rows;
    U32 count = 99;
    ASSERT_EQ(manager()->getSnapdumpInfo(&rows, &count), 0);
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(rows.Empty());
    fw.failures[QK8_DCMD_STORED_SNAPDUMP_LIST_GET] = 1;
    count = 99;
    EXPECT_EQ(manager()->getSnapdumpInfo(&rows, &count), static_cast<int>(kFail));
    EXPECT_EQ(count, 99u);  // not written on failure
    // Nothing to copy: no row, no file.
    ASSERT_EQ(manager()->getAllSnapdumps(&rows, nullptr), 0);
    EXPECT_TRUE(rows.Empty());
}

TEST_F(SnapdumpTest, ListingElementsBeyondTheReplyAreNotRead)
{
    // Three dumps reported, the elements of a stride too small to hold one: no row.
    dumps = {{1, 1, 5}, {2, 1, 5}, {3, 1, 5}};
    stride = 8;
    json::Array rows;
    U32 count = 0;
    ASSERT_EQ(manager()->getSnapdumpInfo(&rows, &count), 0);
    EXPECT_TRUE(rows.Empty());
}

struct PieceCase {
    const char* name;
    U32 size;
    std::map<unsigned, U32> delivered;
    std::vector<U32> offsets;  // of the requests sent
};

class SnapdumpPieceTest : public SnapdumpTest, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(SnapdumpPieceTest, OffsetsAdvanceByWhatEachPieceDelivers)
{
    const PieceCase& c = GetParam();
    Dump d{5, c.size, 0x1234};
    dumps = {d};
    pieceBytes = c.delivered;
    std::string msg = "-", type;
    ASSERT_EQ(copy(d, &msg, &type), 0) << msg;
    std::vector<U32> offsets;
    for (const QK8_SNAPDUMP_DATA_REQUEST& r : requests) {
        offsets.push_back(r.requestedOffset);
        EXPECT_EQ(r.requestedByteCount, 0x8000u);
        EXPECT_EQ(r.snapDumpId, 5);
        EXPECT_EQ((r.header.info >> 3) & 7, 7);
        EXPECT_EQ(r.header.availableSizeInBytes, 24u);
    }
    EXPECT_EQ(offsets, c.offsets);
    EXPECT_EQ(readFile(fileOf(5, "0x1234")), contentOf(5, c.size));
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, SnapdumpPieceTest,
    ::testing::Values(PieceCase{"OnePiece", 0x8000, {}, {0}}, PieceCase{"OneByteMore", 0x8001, {}, {0, 0x8000}},
                      PieceCase{"ShortPieces", 0x10000, {{0, 100}}, {0, 100, 0x8064}}, PieceCase{"Small", 10, {}, {0}},
                      // A piece claiming more than is left is cut to the dump's size.
                      PieceCase{"PieceLongerThanTheDump", 10, {{0, 100}}, {0}},
                      PieceCase{"LastPieceLongerThanWhatIsLeft", 0x8001, {{1, 0x100}}, {0, 0x8000}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapdumpTest, FileNamesFollowTheTimeStamp)
{
    struct Case {
        U64 time;
        const char* when;
    } cases[] = {{0x2F, "0x2f"}, {kBootLimit, "0xdc46c327ff"}, {1784110500000ull, "20260715101500"}};
    for (const Case& c : cases) {
        Dump d{7, 16, c.time};
        dumps = {d};
        std::string msg, type;
        ASSERT_EQ(copy(d, &msg, &type), 0);
        EXPECT_TRUE(std::filesystem::exists(fileOf(7, c.when))) << c.when;
    }
    // A dump of no bytes reads nothing and makes no file.
    requests.clear();
    Dump empty{8, 0, 0x10};
    std::string msg, type;
    EXPECT_EQ(copy(empty, &msg, &type), 0);
    EXPECT_TRUE(requests.empty());
    EXPECT_FALSE(std::filesystem::exists(fileOf(8, "0x10")));
}

TEST_F(SnapdumpTest, PiecesThatWouldStallOrOverrunEndTheCopy)
{
    Dump d{5, 0x10000, 0x10};
    dumps = {d};
    for (U32 bad : {0u, 0x8001u}) {
        requests.clear();
        pieceBytes = {{0, 0x8000}, {1, bad}};
        std::string msg = "-", type;
        EXPECT_NE(copy(d, &msg, &type), 0) << bad;
        EXPECT_EQ(requests.size(), 2u) << bad;  // no third request
        EXPECT_FALSE(msg.empty());
        // A dump cut short leaves no file.
        EXPECT_FALSE(std::filesystem::exists(fileOf(5, "0x10"))) << bad;
    }
    // A first piece without data makes no file.
    requests.clear();
    pieceBytes = {{0, 0}};
    std::string msg, type;
    EXPECT_EQ(copy(d, &msg, &type), -1);
    EXPECT_EQ(type, "CLI");
    EXPECT_FALSE(std::filesystem::exists(fileOf(5, "0x10")));
}

TEST_F(SnapdumpTest, FailedReadsAndFiles)
{
    Dump d{5, 0x9000, 0x10};
    dumps = {d};
    // The first piece refused: the firmware's text, no file.
    pieceStatus = {{0, 139}};
    std::string msg, type;
    EXPECT_EQ(copy(d, &msg, &type), 139);
    EXPECT_EQ(msg, "The requested operation cannot be completed because snapdump is not present");
    EXPECT_FALSE(std::filesystem::exists(fileOf(5, "0x10")));
    // A later piece refused: what was read is not left as a dump.
    requests.clear();
    pieceStatus = {{1, 139}};
    EXPECT_EQ(copy(d, &msg, &type), 139);
    EXPECT_FALSE(std::filesystem::exists(fileOf(5, "0x10")));
    // A folder that does not exist.
    requests.clear();
    pieceStatus.clear();
    std::string folder = dir.path() + "/missing/";
    EXPECT_EQ(manager()->getSnapdumpData(5, 10, 0x10, &msg, &type, folder.data()), -1);
    EXPECT_EQ(msg, "Could not create snapdump file.");
    EXPECT_EQ(type, "CLI");
}

TEST_F(SnapdumpTest, AllDumpsCopiedOneRowEach)
{
    dumps = {{1, 10, 0x10}, {2, 0x9000, 0x20}, {3, 20, 0x30}};
    pieceStatus = {{1, 139}};  // the second dump's first piece
    std::string folder = dir.path() + "/";
    json::Array rows;
    EXPECT_EQ(manager()->getAllSnapdumps(&rows, folder.data()), 139);
    EXPECT_EQ(text(rows),
              R"~([{"ID" : 1, "Status" : "Success", "ErrType" : "-", "ErrCd" : "-", "Msg" : "-"}, )~"
              R"~({"ID" : 2, "Status" : "Failed", "ErrType" : "DCMD", "ErrCd" : 139, )~"
              R"~("Msg" : "The requested operation cannot be completed because snapdump is not present"}, )~"
              R"~({"ID" : 3, "Status" : "Success", "ErrType" : "-", "ErrCd" : "-", "Msg" : "-"}])~");
    EXPECT_TRUE(std::filesystem::exists(fileOf(1, "0x10")));
    EXPECT_FALSE(std::filesystem::exists(fileOf(2, "0x20")));
    EXPECT_EQ(readFile(fileOf(3, "0x30")), contentOf(3, 20));
}

TEST_F(SnapdumpTest, OneDumpById)
{
    dumps = {{1, 10, 0x10}, {4, 10, 0x40}};
    json::Array rows;
    EXPECT_EQ(manager()->getSnapdumpById(9, &rows), -1);
    EXPECT_EQ(manager()->getSnapdumpById(300, &rows), -1);  // above 255: never a match
    pieceStatus = {{0, 139}};
    EXPECT_EQ(manager()->getSnapdumpById(4, &rows), -1);
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(manager()->getSnapdumpById(4, &rows), 0);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(text(rows), R"~([{"ID" : 9, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : 255, )~"
                          R"~("Msg" : "Could not find requested snapdump"}, )~"
                          R"~({"ID" : 300, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : 255, )~"
                          R"~("Msg" : "Could not find requested snapdump"}, )~"
                          R"~({"ID" : 4, "Status" : "Failed", "ErrType" : "CLI", "ErrCd" : 255, )~"
                          R"~("Msg" : "Could not retrieve requested snapdump data"}, )~"
                          R"~({"ID" : 4, "Status" : "Success", "ErrType" : "-", "ErrCd" : "-", "Msg" : "-"}])~");
    EXPECT_TRUE(std::filesystem::exists(fileOf(4, "0x40")));
}

// The options of "/cx get snapdump ondemand".
struct Options {
    UTILS::List<KeyValue*> list;
    std::vector<std::unique_ptr<KeyValue>> owned;
    void add(int token, const char* value)
    {
        owned.push_back(std::make_unique<KeyValue>(static_cast<U16>(token), value));
        list.add(owned.back().get());
    }
    KeyValueAdapter view() { return KeyValueAdapter(list); }
};

struct OnDemandCase {
    const char* name;
    std::vector<const char*> functions;
    bool extTty;
    U16 pfResInfo;
    std::vector<U32> pfResIds;
    const char* msg;
    U8 mboxByte4;
};

class SnapdumpOnDemandTest : public SnapdumpTest, public ::testing::WithParamInterface<OnDemandCase> {};

TEST_P(SnapdumpOnDemandTest, RowTextsFollowTheFunctionAnswer)
{
    const OnDemandCase& c = GetParam();
    pfResInfo = c.pfResInfo;
    pfResIds = c.pfResIds;
    Options o;
    for (const char* f : c.functions)
        o.add(TOKEN_OBJ_FUNC, f);
    if (c.extTty)
        o.add(TOKEN_EXT_TTY, "");
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    json::Array rows;
    int status = manager()->getDefaultOndemandSnapdump(&rows, o.view());
    std::filesystem::current_path(cwd);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(onDemandMboxes.size(), 1u);
    EXPECT_EQ(onDemandMboxes[0].b[4], c.mboxByte4);
    EXPECT_EQ(onDemandMboxes[0].b[5], 0);  // no prepare capability
    EXPECT_EQ(text(rows),
              std::string(R"~([{"ID" : 9, "Status" : "Success", "ErrType" : "-", "ErrCd" : "-", "Msg" : ")~") + c.msg +
                  "\"}]");
    EXPECT_TRUE(std::filesystem::exists(fileOf(9, "20260715101500")));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SnapdumpOnDemandTest,
    ::testing::Values(OnDemandCase{"Plain", {}, false, 0, {}, "-", 0}, OnDemandCase{"ExtTty", {}, true, 0, {}, "-", 2},
                      OnDemandCase{"Functions", {"0", "2"}, false, 7 << 3, {0, 2}, "Success on PFs - 0, 2", 0},
                      OnDemandCase{"FunctionsNotTaken",
                                   {"0", "2"},
                                   false,
                                   1 << 3,
                                   {0, 2},
                                   "Ondemand snapdump generation is successful but sub options PF is not taken",
                                   0},
                      // More ids claimed than the answer holds: only those it holds.
                      OnDemandCase{"MoreIdsClaimed", {"1"}, false, 7 << 3, {1, 5, 6}, "Success on PFs - 1", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SnapdumpTest, OnDemandPrepareStepAndRefusals)
{
    capabilities = 0x7F;  // prepare included
    Options o;
    json::Array rows;
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    // Not prepare-ready: the prepare goes first, then the dump with byte 5 set.
    ASSERT_EQ(manager()->getDefaultOndemandSnapdump(&rows, o.view()), 0);
    EXPECT_EQ(fw.requests[QK8_DCMD_SNAPDUMP_PREPARE], 1u);
    EXPECT_EQ(onDemandMboxes.back().b[5], 1);
    // A refused prepare ends it: no dump, no row.
    fw.failures[QK8_DCMD_SNAPDUMP_PREPARE] = 1;
    rows.Clear();
    EXPECT_EQ(manager()->getDefaultOndemandSnapdump(&rows, o.view()), static_cast<int>(kFail));
    EXPECT_EQ(onDemandMboxes.size(), 1u);
    EXPECT_TRUE(rows.Empty());
    // A refused dump: its status, no row.
    for (U16 refusal : {140, 141, 151}) {
        onDemandStatus = refusal;
        EXPECT_EQ(manager()->getDefaultOndemandSnapdump(&rows, o.view()), refusal);
        EXPECT_TRUE(rows.Empty());
    }
    // Taken but not copied: the row says so with the copy's text.
    onDemandStatus = 0;
    pieceStatus = {{static_cast<unsigned>(requests.size()), 139}};
    EXPECT_EQ(manager()->getDefaultOndemandSnapdump(&rows, o.view()), 139);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(text(rows), R"~([{"ID" : 9, "Status" : "Failed", "ErrType" : "DCMD", "ErrCd" : 139, )~"
                          R"~("Msg" : "Ondemand snapdump generation is successful but The requested operation cannot )~"
                          R"~(be completed because snapdump is not present"}])~");
}

TEST_F(SnapdumpTest, OnDemandOfAPrepareReadyControllerSendsNoPrepare)
{
    capabilities = 0x7F;
    fw.dynamicInfo[174] |= 0x02;  // snapdumpPrepareReady
    Options o;
    json::Array rows;
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(manager()->getDefaultOndemandSnapdump(&rows, o.view()), 0);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(fw.requests[QK8_DCMD_SNAPDUMP_PREPARE], 0u);
}

TEST_F(SnapdumpTest, DebugFilesAreCheckedBeforeAnyRequest)
{
    const std::string empty = dir.path() + "/empty.bin", big = dir.path() + "/big.bin", good = dir.path() + "/d.bin";
    std::ofstream(empty).close();
    std::ofstream(big, std::ios::binary) << std::string(65528, 'x');
    std::ofstream(good, std::ios::binary) << std::string(65527, 'y');
    struct Case {
        std::string file;
        const char* msg;
    } cases[] = {{dir.path() + "/none.bin", "Reading File failed."},
                 {empty, "Empty File given."},
                 {big, "Debug file is larger than 65527 bytes."}};
    for (const Case& c : cases) {
        json::Array rows;
        EXPECT_EQ(manager()->getEnhancedOndemandSnapdump(c.file, &rows), -1);
        EXPECT_EQ(text(rows), std::string(R"~([{"ID" : 0, "Status" : "Failed", "ErrType" : "CLI", )~"
                                          R"~("ErrCd" : 4294967295, "Msg" : ")~") +
                                  c.msg + "\"}]");
        json::Array set;
        EXPECT_EQ(manager()->setEnhancedSnapdump(0x12, c.file, &set), -1);
        EXPECT_EQ(text(set), std::string(R"~([{"Prop" : "Enhanced Snapdump", "Status" : "Failed", "ErrType" : "CLI", )~"
                                         R"~("ErrCd" : -1, "ErrMsg" : ")~") +
                                 c.msg + "\"}]");
    }
    EXPECT_TRUE(onDemandMboxes.empty());
    EXPECT_TRUE(debugSent.empty());
    EXPECT_EQ(fw.requests[QK8_DCMD_SNAPDUMP_PROP_GET], 0u);
    // The largest file goes whole behind its header, marked filled.
    json::Array rows;
    EXPECT_EQ(manager()->setEnhancedSnapdump(0x12, good, &rows), 0);
    EXPECT_TRUE(rows.Empty());
    ASSERT_EQ(debugSent.size(), 1u);
    ASSERT_EQ(debugSent[0].size(), 65535u);
    EXPECT_EQ(debugSent[0][0] & 0x38, 0x38);
    EXPECT_EQ(debugSent[0][65534], 'y');
    std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    EXPECT_EQ(manager()->getEnhancedOndemandSnapdump(good, &rows), 0);
    std::filesystem::current_path(cwd);
    EXPECT_EQ(onDemandMboxes.at(0).b[4], 1);  // the facade marks the debug data
    EXPECT_EQ(text(rows), R"~([{"ID" : 9, "Status" : "Success", "ErrType" : "-", "ErrCd" : "-", "Msg" : "-"}])~");
}

TEST_F(SnapdumpTest, PropertiesReadOnceAndCapabilitiesPerBit)
{
    capabilities = 0x25;  // firmware triggered, clear all, ExtTty
    bool answers[6] = {};
    ASSERT_EQ(manager()->isFWTriggeredSnapdumpSupported(&answers[0]), 0);
    ASSERT_EQ(manager()->isOndemandSnapdumpSupported(&answers[1]), 0);
    ASSERT_EQ(manager()->isClearAllSnapdumpSupported(&answers[2]), 0);
    ASSERT_EQ(manager()->isEnhanceDebugSnapdumpSupported(&answers[3]), 0);
    ASSERT_EQ(manager()->isFuncSpecificSnapdumpSupported(&answers[4]), 0);
    ASSERT_EQ(manager()->isExtTTYSnapdumpSupported(&answers[5]), 0);
    EXPECT_EQ(std::vector<bool>(answers, answers + 6), (std::vector<bool>{true, false, true, false, false, true}));
    EXPECT_EQ(fw.requests[QK8_DCMD_SNAPDUMP_PROP_GET], 1u);
    json::Array rows;
    ASSERT_EQ(manager()->readSnapdumpProp(&rows), 0);
    EXPECT_EQ(text(rows), R"~([{"Property" : "Save Count across power cycle", "Value" : 3}])~");
    U8 count = 0;
    bool populated = false, modifiable = true;
    ASSERT_EQ(manager()->getSnapdumpPowerCycleCount(&count, &populated, &modifiable), 0);
    EXPECT_EQ(count, 3);
    EXPECT_TRUE(populated);
    EXPECT_FALSE(modifiable);
    // A failed write keeps the new count in the cache.
    fw.failures[QK8_DCMD_SNAPDUMP_PROP_SET] = 1;
    EXPECT_EQ(manager()->setSnapdumpProperties(5), static_cast<int>(kFail));
    ASSERT_EQ(manager()->getSnapdumpPowerCycleCount(&count, &populated, &modifiable), 0);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(fw.requests[QK8_DCMD_SNAPDUMP_PROP_GET], 1u);
}

TEST_F(SnapdumpTest, FailedPropertiesReadAskedAgainAndLeavesTheAnswer)
{
    fw.failures[QK8_DCMD_SNAPDUMP_PROP_GET] = 1;
    bool answer = true;
    EXPECT_EQ(manager()->isOndemandSnapdumpSupported(&answer), static_cast<int>(kFail));
    EXPECT_TRUE(answer);
    ASSERT_EQ(manager()->isOndemandSnapdumpSupported(&answer), 0);
    EXPECT_TRUE(answer);
    EXPECT_EQ(fw.requests[QK8_DCMD_SNAPDUMP_PROP_GET], 2u);
}

}  // namespace
}  // namespace ctrltest
