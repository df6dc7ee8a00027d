// Configuration and foreign-configuration requests over the fake library: the buffers
// and lengths each pass sends, the first-pass shortcut and its limits, headers that
// claim more than a record can hold, and who owns what after each failure (leaks and
// double releases show under AddressSanitizer).
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeForeign.h"
#include "facade/FakeReplies.h"
#include "facade/SimFacade.h"

using namespace facadetest;

namespace {

struct ConfigOut : ConfigRecords {
    // The defaults make a plain read the short call; the bitmap and the reasons are passed only by
    // the foreign case.
    int get(bool foreign, QK8_BITMAP_BUFFER* bm = nullptr, QK8_GENERIC_NUMBER_ARRAY* reasons = nullptr)
    {
        return read(foreign, bm, reasons);
    }
};

// Element sizes of the eleven records, in buffer order.
constexpr U16 kElement[11] = {32, 16, 24, 40, 72, 8, 16, 8, 24, 24, 12};
// First-pass lengths in the same order: an 8-byte array header plus room for one element, so 8 +
// 32 = 40 for the first record and 8 + 12 = 20 for the last.
constexpr U32 kDeclared[11] = {40, 24, 32, 48, 80, 16, 24, 16, 32, 32, 20};

// A configuration reply: the counts of the eleven records (placed as far as they fit).
std::function<void(_AK8_LIB_CMD_PARAM_T*, int)> configReply(std::array<U16, 11> counts)
{
    // The counts are captured by value because the answer is stored and runs after this function
    // has returned. The pass number is ignored: both passes announce the same counts and differ
    // only in how many elements fit.
    return [counts](_AK8_LIB_CMD_PARAM_T* b, int) {
        for (U32 i = 0; i < 10; ++i) {
            // Elements that fit behind the 8-byte header. With 5 arrays, the first buffer of 40
            // bytes has room for (40 - 8) / 32 = 1, so the header says 5 available and 1 placed;
            // the second, of 168 bytes, takes all 5. A buffer must be at least 8 bytes long, or
            // the unsigned subtraction wraps.
            U32 room = (b->databuf[2 + i].length - 8) / kElement[i];
            putArray(bufferOf(b, 2 + i), counts[i], static_cast<U16>(std::min<U32>(room, counts[i])), kElement[i]);
        }
        // The last record is sent with length 0 when it is not wanted, and then there is not even
        // room for a header to write. Its elements are announced but never placed.
        if (b->databuf[12].length)
            putArray(bufferOf(b, 12), counts[10], 0, kElement[10]);
    };
}

}  // namespace

class ConfigReadTest : public FacadeTest {
 protected:
    // Holds the answers by opcode, with a count of the passes answered and the pass that is to
    // fail. These last for the whole test, so a test that loops over rows clears the pass counts
    // before each row.
    Replies replies;
    void SetUp() override
    {
        FacadeTest::SetUp();
        replies.install();
    }
};

TEST_F(ConfigReadTest, EmptyConfigurationAnswersInOneRequest)
{
    replies.byOpcode[QK8_DCMD_CFG_GET] = configReply({});
    ConfigOut c;
    ASSERT_EQ(c.get(false), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    // The records start at buffer 2 and take eleven buffers; the fourteenth is the one checked
    // below, present with length 0.
    ASSERT_EQ(s.buffers.size(), 14u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(s.buffers[2 + i].desc.length, kDeclared[i]) << i;
        // An empty record is still handed over as an array with a count of 0, so a caller can read
        // its header without a null check after success.
        ASSERT_NE(c.all(i), nullptr);
        EXPECT_EQ(static_cast<QK8_ARRAY_HEADER*>(c.all(i))->availableNumberOfElements, 0);
    }
    EXPECT_EQ(s.buffers[13].desc.length, 0u);
    EXPECT_EQ(s.buffers[13].desc.flags, static_cast<U32>(AK8_DIR_READ));
}

// Each re-sized record is 8 + count x element size, a count of 0 giving 8 bytes.
TEST_F(ConfigReadTest, SecondPassSizesEveryRecordFromItsOwnHeader)
{
    // One logical drive is enough to force the second pass, so the records that already fitted are
    // sized and read again as well.
    replies.byOpcode[QK8_DCMD_CFG_GET] = configReply({2, 5, 1, 1, 1, 1, 0, 0, 5, 0, 0});
    ConfigOut c;
    ASSERT_EQ(c.get(false), 0);
    auto sends = sendsOf(QK8_DCMD_CFG_GET);
    ASSERT_EQ(sends.size(), 2u);
    // lengthsOf leaves out the two buffers before the records. Here 2 arrays need 8 + 2 x 32 = 72
    // bytes, 5 drive maps 8 + 5 x 16 = 88 and 5 unit maps 8 + 5 x 24 = 128.
    EXPECT_EQ(lengthsOf(*sends[1]),
              (std::vector<U32>{8 + 64, 8 + 80, 8 + 24, 8 + 40, 8 + 72, 8 + 8, 8, 8, 8 + 120, 8, 8, 0}));
    EXPECT_EQ(c.arrays->arrayHeader.numberOfArrayElements, 2);
    EXPECT_EQ(c.pdMaps->arrayHeader.numberOfArrayElements, 5);
}

// Without logical drives and spares the first pass stands only when every record
// took all it announced: five arrays do not fit a one-element buffer.
TEST_F(ConfigReadTest, ShortcutOnlyWhenEveryRecordFits)
{
    // The first row fills its one-element buffers exactly and passes with one request. In the
    // third, 3 drive maps are announced but only 1 fits into 24 bytes, so the record is read
    // again.
    struct Row {
        std::array<U16, 11> counts;
        size_t sends;
    } rows[] = {
        {{1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0}, 1},
        {{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        {{0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 2},
        {{0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0}, 2},  // a spare: always a second pass
    };
    for (const Row& r : rows) {
        // Both are emptied for each row, so the number of requests counted below belongs to that
        // row alone.
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_CFG_GET] = configReply(r.counts);
        ConfigOut c;
        ASSERT_EQ(c.get(false), 0);
        EXPECT_EQ(gSent.size(), r.sends) << r.counts[0] << "/" << r.counts[1];
        // The placed count must equal the announced one whichever way was taken: a shortcut taken
        // too early would show here as 1 instead of 5.
        EXPECT_EQ(c.arrays->arrayHeader.numberOfArrayElements, r.counts[0]);
        EXPECT_EQ(c.pdMaps->arrayHeader.numberOfArrayElements, r.counts[1]);
    }
}

TEST_F(ConfigReadTest, ForeignVariantSendsItsBitmapAndReasonsOnce)
{
    // The counts include a logical drive, so there is a second pass in which to see that the
    // bitmap and the reasons are not sent again.
    replies.byOpcode[QK8_DCMD_FOREIGN_CFG_GET] = configReply({1, 2, 1, 1, 1, 1, 0, 0, 2, 0, 0});
    // maxPersistentId 40: two words after the count word; 42 reasons of 4 bytes.
    const U32 bitmapBytes = 8 + (2 + 1) * 4;
    std::vector<U8> bm(bitmapBytes, 0), reasons(8 + 42 * 4, 0);
    auto* b = reinterpret_cast<QK8_BITMAP_BUFFER*>(bm.data());
    // The caller states the bitmap's size, 20 bytes, in its header before the call; the same
    // header must read 0 afterwards.
    b->header.availableSizeInBytes = bitmapBytes;
    // The buffer has room for 42 reasons but its header says 40, so the length expected below is 8
    // + 40 x 4 = 168 and not the 176 bytes allocated: the header decides.
    putArray(reasons.data(), 40, 40, 4);
    ConfigOut c;
    ASSERT_EQ(c.get(true, b, reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(reasons.data())), 0);
    auto sends = sendsOf(QK8_DCMD_FOREIGN_CFG_GET);
    ASSERT_EQ(sends.size(), 2u);
    ASSERT_EQ(sends[0]->buffers.size(), 15u);
    EXPECT_EQ(sends[0]->buffers[12].desc.length, 0u);  // no vital product data
    EXPECT_EQ(sends[0]->buffers[13].desc.length, bitmapBytes);
    EXPECT_EQ(sends[0]->buffers[14].desc.length, 8u + 40 * 4);
    EXPECT_EQ(b->header.availableSizeInBytes, 0u);
    // Two buffers fewer than in the first pass: the bitmap and the reasons are gone, while the
    // unused last record keeps its place with length 0.
    ASSERT_EQ(sends[1]->buffers.size(), 13u);
    EXPECT_EQ(sends[1]->buffers[12].desc.length, 0u);
    EXPECT_EQ(c.vpd->arrayHeader.availableNumberOfElements, 0);  // never sent: an empty array
}

TEST_F(ConfigReadTest, LyingHeaderIsRefusedUnsized)
{
    replies.byOpcode[QK8_DCMD_CFG_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int) {
        // The single logical drive makes a second pass necessary, so the false array header has to
        // be used for a size.
        putArray(bufferOf(b, 4), 1, 1, 24);
        putArray(bufferOf(b, 2), 0xFFFF, 0, 0xFFFF);  // 4 GiB worth of arrays
    };
    ConfigOut c;
    EXPECT_EQ(c.get(false), static_cast<int>(kQk8ReplyTooLarge));
    // The one request counted is the first pass: the refusal comes before anything is sent with
    // the claimed size. The result is the same code that a reply too large for its buffer gives.
    EXPECT_EQ(gSent.size(), 1u);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(c.all(i), nullptr);
}

TEST_F(ConfigReadTest, FailureOfEitherPassWritesNothing)
{
    for (int failing : {0, 1}) {
        gSent.clear();
        // The pass count starts again at 0, so a value of 1 for failing means the second request
        // of this round.
        replies.passes.clear();
        replies.failOnPass[QK8_DCMD_CFG_GET] = failing;
        // The counts call for a second pass, without which the round that fails there would
        // succeed. In that round the records of the first pass are already read and still must not
        // reach the caller.
        replies.byOpcode[QK8_DCMD_CFG_GET] = configReply({1, 2, 1, 1, 1, 1, 0, 0, 2, 0, 0});
        ConfigOut c;
        EXPECT_NE(c.get(false), 0);
        for (int i = 0; i < 11; ++i)
            EXPECT_EQ(c.all(i), nullptr) << failing << " " << i;
    }
}

TEST_F(ConfigReadTest, LdPartWithoutLdsHandsBackOnlyTheInformation)
{
    replies.byOpcode[QK8_DCMD_CFG_GET] = [](_AK8_LIB_CMD_PARAM_T* b, int pass) {
        U16 n = 0;
        // Only a later pass would announce two drives. The test expects a single request, so a
        // needless second read would show in the count of sends.
        if (b->databuf[4].length > 32 || pass == 0)
            n = pass == 0 ? 0 : 2;
        putArray(bufferOf(b, 4), n, n, 24);
    };
    // Marker addresses, never read through: they can be compared afterwards to show that the two
    // parameters were not written. They must not be released, so only the information array is.
    auto* keepProps = reinterpret_cast<QK8_LD_PROPERTIES_ARRAY*>(0x1);
    auto* keepParams = reinterpret_cast<QK8_LD_PARAMETERS_ARRAY*>(0x2);
    QK8_LD_INFO_ARRAY* infos = nullptr;
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getVDConfigInfo(0, &infos, &keepProps, &keepParams, false), 0);
    ASSERT_EQ(gSent.size(), 1u);
    // The array and drive-map buffers are sent with length 0 and not left out, which keeps the
    // logical-drive records at buffers 4 to 6 as in the full read.
    EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{0, 0, 32, 48, 80}));
    EXPECT_NE(infos, nullptr);
    EXPECT_EQ(keepProps, reinterpret_cast<QK8_LD_PROPERTIES_ARRAY*>(0x1));
    EXPECT_EQ(keepParams, reinterpret_cast<QK8_LD_PARAMETERS_ARRAY*>(0x2));
    qk8FreeRecord(infos);
}

TEST_F(ConfigReadTest, OneLdOfTwoSpansAlwaysReadsTwice)
{
    struct Row {
        U16 spans;
        U32 vpdBytes;
        size_t sends;
        // Lengths expected of the second pass, empty when the first one is enough.
        std::vector<U32> second;
    } rows[] = {
        {1, 0, 1, {}},
        {1, 1, 1, {}},
        {2, 0, 2, {24, 40, 72, 8 + 16, 8 + 2 * 24, 8}},
        {1, 300, 2, {24, 40, 72, 16, 8 + 2 * 24, 308}},
    };
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        // The row is captured by reference; the answer is replaced at the start of each round,
        // while its own row is still alive.
        replies.byOpcode[QK8_DCMD_LD_INFO_GET] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            // One span is placed however many are announced. With 2 announced the first buffer of
            // 16 bytes is too small and the second pass asks for 8 + 2 x 8 = 24.
            putArray(bufferOf(b, 5), r.spans, 1, 8);
            putArray(bufferOf(b, 6), 2, 2, 24);
            // The product data counts bytes and not elements: 1 byte fits the 12-byte buffer
            // behind its 8-byte header, 300 bytes do not and need 308.
            bufferOf<QK8_GENERIC_DATA>(b, 7)->header.availableSizeInBytes = r.vpdBytes;
        };
        VolumeRecords v;
        ASSERT_EQ(v.read(3), 0);
        auto sends = sendsOf(QK8_DCMD_LD_INFO_GET);
        ASSERT_EQ(sends.size(), r.sends) << r.spans << " " << r.vpdBytes;
        EXPECT_EQ(sends[0]->frame().mbox.s[0], 3);
        // The unit map starts at 1024 bytes, so its 2 units never cause a second pass by
        // themselves; when one happens, the map is cut to 8 + 2 x 24 = 56 bytes.
        EXPECT_EQ(lengthsOf(*sends[0]), (std::vector<U32>{24, 40, 72, 16, 1024, 12}));
        if (r.sends == 2) {
            EXPECT_EQ(lengthsOf(*sends[1]), r.second);
        }
        EXPECT_TRUE(v.all());
    }
}

TEST_F(ConfigReadTest, VolumeInfoLeavesOnlyTheMapAfterAFailure)
{
    // Failing the very first request shows that the map is handed over before any reply has come,
    // so a caller has to release it after an error too.
    replies.failOnPass[QK8_DCMD_LD_INFO_GET] = 0;
    VolumeRecords v;
    EXPECT_NE(v.read(3), 0);
    EXPECT_EQ(v.info, nullptr);
    EXPECT_EQ(v.vpd, nullptr);
    EXPECT_NE(v.au, nullptr);  // the caller's
}

// The generic two-pass lists: a progress entry is 24 bytes, so 42 fit and 43 do not.
TEST_F(ConfigReadTest, ProgressListBoundary)
{
    // The first read is 1024 bytes long: 42 entries take 8 + 42 x 24 = 1016, while 43 take 1040.
    struct Row {
        U16 count;
        size_t sends;
        U32 second;
    } rows[] = {{0, 1, 0}, {42, 1, 0}, {43, 2, 8 + 43 * 24}, {300, 2, 8 + 300 * 24}};
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_LD_OPERATION_PROGRESS_GET] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            // Nothing is ever placed; the announced count alone decides on the second pass. A list
            // that relied on the placed count would see 0 in each row.
            putArray(bufferOf(b, 2), r.count, 0, 24);
        };
        QK8_LD_PROGRESS_ARRAY* p = nullptr;
        ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->getQKLdProgress(0, 0x10005, &p), 0);
        ASSERT_EQ(gSent.size(), r.sends) << r.count;
        EXPECT_EQ(gSent[0].frame().mbox.s[0], 5);  // the low 16 bits of the target id
        if (r.sends == 2) {
            EXPECT_EQ(gSent[1].buffers[2].desc.length, r.second);
        }
        // An empty list is still an array of the caller's, to be released like a full one.
        ASSERT_NE(p, nullptr);
        qk8FreeRecord(p);
    }
}

// What each list request leaves in its out-parameter when a pass fails.
TEST_F(ConfigReadTest, ListOwnershipAfterFailure)
{
    struct Row {
        const char* name;
        U32 opcode;
        // Takes the address of an untyped pointer so that the three requests, whose record types
        // differ, can share one table.
        std::function<int(void**)> call;
        bool nulled;  // null after a failure, else the caller's value stays
    } rows[] = {
        {"progress", QK8_DCMD_LD_OPERATION_PROGRESS_GET,
         [](void** p) {
             return ArkLIBFacadeConfig::getInstance()->getQKLdProgress(0, 1,
                                                                       reinterpret_cast<QK8_LD_PROGRESS_ARRAY**>(p));
         },
         true},
        {"bad blocks", QK8_DCMD_BAD_BLOCK_LOGS_OF_ALL_LDS_GET,
         [](void** p) {
             return ArkLIBFacadeConfig::getInstance()->getLdBBMLogAll(0, reinterpret_cast<QK8_LD_BBM_LOG_ARRAY**>(p));
         },
         false},
        {"erase", QK8_DCMD_LD_SECURE_ERASE_INFO_GET,
         [](void** p) {
             return ArkLIBFacadeConfig::getInstance()->getVDSecureEraseInfo(
                 0, 1, reinterpret_cast<QK8_SECURE_ERASE_INFO_ARRAY**>(p));
         },
         false},
    };
    for (const Row& r : rows)
        for (int failing : {0, 1}) {
            replies.passes.clear();
            // Assigning the whole map drops the entry of the row before, so just this row's
            // request fails.
            replies.failOnPass = {{r.opcode, failing}};
            // Sixty entries of 24 bytes need 1448 bytes, so there is a second pass for the second
            // round to fail.
            replies.byOpcode[r.opcode] = [](_AK8_LIB_CMD_PARAM_T* b, int) { putArray(bufferOf(b, 2), 60, 0, 24); };
            // A marker that is neither null nor a real record: starting from null, a parameter set
            // to null could not be told from one left alone. It is only compared, never released.
            void* before = reinterpret_cast<void*>(0x10);
            void* p = before;
            EXPECT_NE(r.call(&p), 0);
            EXPECT_EQ(p, r.nulled ? nullptr : before) << r.name << " pass " << failing;
        }
}

TEST_F(ConfigReadTest, OceInformationArrayIsTheCallersWhateverTheOutcome)
{
    // The array must come back although the only request fails, so the caller releases it on both
    // paths.
    replies.failOnPass[QK8_DCMD_LD_OCE_INFO_GET] = 0;
    QK8_OCE oce{};
    QK8_REF_ARRAY* refs = nullptr;
    DCMD_MBOX m{};
    m.s[0] = 4;
    // Stands outside the field the request uses; a mailbox copied whole would carry it into the
    // frame.
    m.w[3] = 0xDEAD;  // not sent
    EXPECT_NE(ArkLIBFacadeConfig::getInstance()->getOCEInformation(0, m, &oce, &refs), 0);
    ASSERT_NE(refs, nullptr);
    EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{16, 1024}));
    EXPECT_EQ(gSent[0].frame().mbox.w[3], 0u);
    qk8FreeRecord(refs);
}

// ---------------------------------------------------------------------------

class ConfigChangeTest : public ConfigReadTest {};

TEST_F(ConfigChangeTest, CreateSendsEachRecordAtTheSizeOfItsKind)
{
    // One LD on one array of four drives; the caller's span header states a wrong
    // element size, which is not consulted.
    std::vector<U8> arrays(40), maps(8 + 4 * 16), infos(32), props(48), params(80), spans(8 + 3 * 8);
    putArray(arrays.data(), 1, 1, 32);
    putArray(maps.data(), 4, 4, 16);
    putArray(infos.data(), 1, 1, 24);
    putArray(props.data(), 1, 1, 40);
    putArray(params.data(), 1, 1, 72);
    putArray(spans.data(), 1, 1, 99);
    // Comes after the headers are filled in, as clearing the first byte earlier could be undone by
    // putArray.
    for (std::vector<U8>* v : {&arrays, &maps, &infos, &props, &params, &spans})
        (*v)[0] = 0;  // type unknown: the facade marks them
    QK8_REF_ARRAY* refs = nullptr;
    DCMD_MBOX m{};
    m.b[0] = 1;
    m.b[2] = 1;
    m.b[1] = 7;  // not sent
    // Captures by reference, so the second call sees refs as it was reset and runs with the same
    // records as the first.
    auto create = [&]() {
        return ArkLIBFacadeConfig::getInstance()->createVirtualDisk(
            0, reinterpret_cast<QK8_QKARRAY_ARRAY*>(arrays.data()),
            reinterpret_cast<QK8_QKARRAY_PD_MAP_ARRAY*>(maps.data()),
            reinterpret_cast<QK8_LD_INFO_ARRAY*>(infos.data()),
            reinterpret_cast<QK8_LD_PROPERTIES_ARRAY*>(props.data()),
            reinterpret_cast<QK8_LD_PARAMETERS_ARRAY*>(params.data()), reinterpret_cast<QK8_SPAN_ARRAY*>(spans.data()),
            &refs, m);
    };
    ASSERT_EQ(create(), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.frame().opCode, static_cast<U32>(QK8_DCMD_CFG_ADD));
    EXPECT_EQ(lengthsOf(s), (std::vector<U32>{40, 72, 32, 48, 80, 16, 1024}));
    for (int i = 2; i < 8; ++i) {
        EXPECT_EQ(s.buffers[i].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
        // The low three bits of a header's first byte hold its type. They are read from the bytes
        // as sent, which shows that the marking was done before the request went out.
        EXPECT_EQ(s.buffers[i].bytes[0] & 7, AK8_API_HEADER_TYPE_ARRAY) << i;
    }
    EXPECT_EQ(s.buffers[8].desc.flags, static_cast<U32>(AK8_DIR_READ));
    EXPECT_EQ(s.frame().mbox.b[0], 1);
    EXPECT_EQ(s.frame().mbox.b[1], 0);
    EXPECT_EQ(s.frame().mbox.b[2], 1);
    qk8FreeRecord(refs);

    // A failure leaves the reference array with the caller too.
    replies.failOnPass[QK8_DCMD_CFG_ADD] = 1;
    // Reset because the first array has been released: a pointer found here after the failing call
    // is then that call's own. The pass set to fail is 1, as the successful create was pass 0.
    refs = nullptr;
    EXPECT_NE(create(), 0);
    ASSERT_NE(refs, nullptr);
    qk8FreeRecord(refs);
}

TEST_F(ConfigChangeTest, OptionalSecondRecords)
{
    // Exact sizes for two map entries of 8 bytes, three drive references of 4 and a list of none,
    // which is only its 8-byte header.
    std::vector<U8> map(8 + 2 * 8), drives(8 + 3 * 4), empty(8);
    putArray(map.data(), 2, 2, 8);
    putArray(drives.data(), 3, 3, 4);
    putArray(empty.data(), 0, 0, 4);
    QK8_SPARE spare{};
    QK8_OCE oce{};
    struct Row {
        const char* name;
        std::function<int()> call;
        // Lengths behind the two leading buffers. A null second record adds no buffer at all,
        // whereas a list of none is still sent as a header of 8 bytes.
        std::vector<U32> lengths;
    } rows[] = {
        {"global spare", [&] { return ArkLIBFacadeConfig::getInstance()->createHotSpare(0, &spare, nullptr); }, {16}},
        {"dedicated to two",
         [&] {
             return ArkLIBFacadeConfig::getInstance()->createHotSpare(
                 0, &spare, reinterpret_cast<QK8_SPARE_QKARRAY_MAP_ARRAY*>(map.data()));
         },
         {16, 24}},
        {"grow in place", [&] { return ArkLIBFacadeConfig::getInstance()->issueStartOCE(0, &oce, nullptr); }, {16}},
        {"add three drives",
         [&] {
             return ArkLIBFacadeConfig::getInstance()->issueStartOCE(0, &oce,
                                                                     reinterpret_cast<QK8_REF_ARRAY*>(drives.data()));
         },
         {16, 20}},
        {"pinned cache of none",
         [&] {
             return ArkLIBFacadeConfig::getInstance()->clearPinnedCache(0,
                                                                        reinterpret_cast<QK8_REF_ARRAY*>(empty.data()));
         },
         {8}},
    };
    for (const Row& r : rows) {
        gSent.clear();
        EXPECT_EQ(r.call(), 0) << r.name;
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(lengthsOf(gSent[0]), r.lengths) << r.name;
    }
    // Both structures started zeroed, so the size and the type found here were written by the
    // facade into the caller's own records.
    EXPECT_EQ(spare.header.availableSizeInBytes, 16u);
    EXPECT_EQ(oce.header.info & 7, AK8_API_HEADER_TYPE_REGULAR);
}

TEST_F(ConfigChangeTest, MailboxesCarryOnlyTheirFields)
{
    DCMD_MBOX m;
    // Fills the mailbox with a value that is not zero, so a byte passed on without being one of
    // the request's fields is seen in the frame.
    memset(&m, 0xAB, sizeof m);
    m.w[0] = 0x00020005;
    m.b[4] = 1;
    struct Row {
        const char* name;
        std::function<int()> call;
        // The expected first word is the caller's for some requests and the fresh controller
        // reference for others. A caller's 0x00020005 in the mailbox of a clear is thus replaced
        // and not sent.
        U32 opcode, w0;
        U8 b4;
        bool restZero;
    } rows[] = {
        {"delete", [&] { return ArkLIBFacadeConfig::getInstance()->deleteLD(0, m); }, QK8_DCMD_LD_DELETE, 0x00020005, 1,
         true},
        {"clear", [&] { return ArkLIBFacadeConfig::getInstance()->clearConfiguration(0, m); }, QK8_DCMD_CFG_CLEAR,
         kFreshRef, 1, true},
        {"spare remove", [&] { return ArkLIBFacadeConfig::getInstance()->removeHotSpare(0, 0x00030009); },
         QK8_DCMD_HOT_SPARE_REMOVE, 0x00030009, 0, true},
        {"erase stop", [&] { return ArkLIBFacadeConfig::getInstance()->abortLDSecureErase(0, m); },
         QK8_DCMD_LD_SECURE_ERASE_STOP, 0x00020005, 0, true},
        {"bad blocks", [&] { return ArkLIBFacadeConfig::getInstance()->clearLdBBMT(0, m); },
         QK8_DCMD_BAD_BLOCK_TABLE_CLEAR, 0x00020005, 0, true},
        {"operation",
         [&] { return ArkLIBFacadeConfig::getInstance()->issueVirtualDiskOperation(0, QK8_DCMD_LD_CC_START, m); },
         QK8_DCMD_LD_CC_START, 0x00020005, 1, false},
        {"import", [&] { return ArkLIBFacadeForeign::getInstance()->importForeignConfig(0); },
         QK8_DCMD_FOREIGN_CFG_IMPORT, kFreshRef, 0, true},
        {"foreign clear", [&] { return ArkLIBFacadeForeign::getInstance()->clearForeignConfig(0); },
         QK8_DCMD_FOREIGN_CFG_CLEAR, kFreshRef, 0, true},
    };
    for (const Row& r : rows) {
        gSent.clear();
        EXPECT_EQ(r.call(), 0) << r.name;
        // Picked by opcode because the requests with a controller reference send a refresh first,
        // which would upset a plain count.
        auto sends = sendsOf(r.opcode);
        ASSERT_EQ(sends.size(), 1u) << r.name;
        DCMD_MBOX sent = sends[0]->frame().mbox;
        EXPECT_EQ(sent.w[0], r.w0) << r.name;
        EXPECT_EQ(sent.b[4], r.b4) << r.name;
        // Byte 5 stands for the rest of the mailbox: it lies just behind the last field that a row
        // sets.
        EXPECT_EQ(sent.b[5], r.restZero ? 0 : 0xAB) << r.name;  // the operation passes all 32 bytes
        // The two leading buffers alone: these requests pass their arguments in the mailbox and
        // carry no record.
        EXPECT_EQ(sends[0]->buffers.size(), 2u) << r.name;
    }
}

// Requests that carry the controller reference send nothing when its refresh fails.
TEST_F(ConfigChangeTest, FailedRefreshSendsNothing)
{
    // The refresh is what supplies the reference for the mailbox, so without it there is nothing
    // valid to put there.
    replies.refFails = true;
    DCMD_MBOX m{};
    for (auto call :
         std::vector<std::function<int()>>{[&] { return ArkLIBFacadeConfig::getInstance()->clearConfiguration(0, m); },
                                           [&] { return ArkLIBFacadeForeign::getInstance()->importForeignConfig(0); },
                                           [&] { return ArkLIBFacadeForeign::getInstance()->clearForeignConfig(0); }}) {
        gSent.clear();
        EXPECT_NE(call(), 0);
        // The single request is the refresh itself; the clear or the import behind it must not
        // follow.
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(gSent[0].frame().opCode, static_cast<U32>(QK8_DCMD_CTRL_INFO_GET));
    }
}

// ---------------------------------------------------------------------------

TEST_F(ConfigReadTest, ForeignScan)
{
    // In the second row 300 references need 8 + 300 x 4 = 1208 bytes, more than the 1024 of the
    // first read. Both lists are then sized again, and the empty one shrinks to its 8-byte header.
    struct Row {
        const char* name;
        U16 unlocked, locked;
        U16 fwStatus, ext;  // 1 and 4: locked foreign drives found
        int expected;
        std::vector<U32> second;
    } rows[] = {
        {"nothing foreign", 0, 0, 0, 0, 0, {}},
        {"300 unlocked", 300, 0, 0, 0, 0, {1208, 8}},
        {"locked found", 2, 1, 1, 4, 4, {}},
    };
    for (const Row& r : rows) {
        gSent.clear();
        replies.passes.clear();
        replies.byOpcode[QK8_DCMD_FOREIGN_CFG_SCAN] = [&](_AK8_LIB_CMD_PARAM_T* b, int) {
            putArray(bufferOf(b, 2), r.unlocked, 0, 4);
            putArray(bufferOf(b, 3), r.locked, 0, 4);
            // The status is set after the lists are filled, so the reply carries both an error and
            // its data.
            if (r.fwStatus)
                dcmdStatus(b, r.fwStatus, r.ext);
        };
        QK8_REF_ARRAY *unlocked = nullptr, *locked = nullptr;
        EXPECT_EQ(ArkLIBFacadeForeign::getInstance()->scanForeignConfig(0, &unlocked, &locked), r.expected) << r.name;
        ASSERT_EQ(gSent.size(), r.second.empty() ? 1u : 2u) << r.name;
        EXPECT_EQ(lengthsOf(gSent[0]), (std::vector<U32>{1024, 1024}));
        if (!r.second.empty()) {
            EXPECT_EQ(lengthsOf(gSent[1]), r.second);
        }
        // Asserted for the row with a non-zero result as well: finding locked drives is reported
        // through the code, yet both lists are the caller's to release.
        ASSERT_NE(unlocked, nullptr) << r.name;
        ASSERT_NE(locked, nullptr) << r.name;
        EXPECT_EQ(unlocked->arrayHeader.availableNumberOfElements, r.unlocked);
        qk8FreeRecord(unlocked);
        qk8FreeRecord(locked);
    }
    // Any other failure leaves nothing.
    replies.failOnPass[QK8_DCMD_FOREIGN_CFG_SCAN] = replies.passes[QK8_DCMD_FOREIGN_CFG_SCAN];
    QK8_REF_ARRAY *unlocked = nullptr, *locked = nullptr;
    EXPECT_NE(ArkLIBFacadeForeign::getInstance()->scanForeignConfig(0, &unlocked, &locked), 0);
    EXPECT_EQ(unlocked, nullptr);
    EXPECT_EQ(locked, nullptr);
}
