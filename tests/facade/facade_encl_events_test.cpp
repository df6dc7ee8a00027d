// Enclosure, event-log, energy-pack and diagnostic-buffer requests over the fake
// library: what each sends, the re-read of all five enclosure arrays at their exact
// sizes, lying headers refused, and who owns what after success and failure.
#include <cstring>
#include <memory>

#include "facade/ArkLIBFacadeDiag.h"
#include "facade/ArkLIBFacadeEnclosure.h"
#include "facade/ArkLIBFacadeEnergyPack.h"
#include "facade/ArkLIBFacadeEvents.h"
#include "facade/FakeSends.h"
#include "wire/Ak8Requests.h"

using namespace facadetest;

namespace {

struct Enclosures {
    QK8_ENCL_INFO_ARRAY* info = nullptr;
    QK8_ENCL_SLOT_MAP_ARRAY* slots = nullptr;
    QK8_ENCL_PARTNER_LIST_ARRAY* partners = nullptr;
    QK8_ENCL_RECEPTACLE_MAP_ARRAY* receptacles = nullptr;
    QK8_ENCL_OEM_INFO_ARRAY* oem = nullptr;
    int get(ArkLIBFacadeEnclosure* f, DCMD_MBOX m = {})
    {
        return f->getEnclInfo(0, m, &info, &slots, &partners, &receptacles, &oem);
    }
    bool allNull() const { return !info && !slots && !partners && !receptacles && !oem; }
    ~Enclosures()
    {
        for (void* p : {static_cast<void*>(info), static_cast<void*>(slots), static_cast<void*>(partners),
                        static_cast<void*>(receptacles), static_cast<void*>(oem)})
            qk8FreeRecord(p);
    }
};

// Buffer k (2 to 6) of the enclosure read: available elements and element size.
struct EnclosureArrays {
    U16 count[5];
    U16 size[5];
};

void answerEnclosures(_AK8_LIB_CMD_PARAM_T* b, const EnclosureArrays& a)
{
    markAllFilled(b);
    for (U32 k = 0; k < 5; ++k)
        putArray(bufferOf(b, 2 + k), a.count[k], 0, a.size[k]);
}

struct EnclosurePassCase {
    const char* name;
    EnclosureArrays first;
    std::vector<U32> secondLengths;  // empty: one pass
};

class EnclosurePassTest : public FacadeTest, public ::testing::WithParamInterface<EnclosurePassCase> {};

TEST_P(EnclosurePassTest, AllFiveArraysAreReadAgainAtTheirExactSizes)
{
    const EnclosurePassCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) { answerEnclosures(b, c.first); };
    Enclosures e;
    DCMD_MBOX m = fullMbox();
    ASSERT_EQ(e.get(ArkLIBFacadeEnclosure::getInstance(), m), 0);
    ASSERT_EQ(gSent.size(), c.secondLengths.empty() ? 1u : 2u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 1024, 1024, 1024, 1024, 1024}));
    EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, W, R, R, R, R, R}));
    for (const Sent& s : gSent) {
        EXPECT_EQ(s.frame().opCode, 0x05010000u);
        expectOnlyBytes(mboxOf(s), {0, 1});
    }
    if (!c.secondLengths.empty()) {
        std::vector<U32> expected{112, 0};
        expected.insert(expected.end(), c.secondLengths.begin(), c.secondLengths.end());
        EXPECT_EQ(allLengthsOf(gSent[1]), expected);
    }
    EXPECT_FALSE(e.allNull());
    EXPECT_EQ(e.info->arrayHeader.availableNumberOfElements, c.first.count[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Boundary, EnclosurePassTest,
    ::testing::Values(
        EnclosurePassCase{"TwentyFiveEnclosuresFit", {{25, 0, 0, 0, 0}, {40, 8, 8, 8, 80}}, {}},
        EnclosurePassCase{"TwentySixEnclosures", {{26, 2, 1, 1, 3}, {40, 8, 8, 8, 80}}, {1048, 24, 16, 16, 248}},
        EnclosurePassCase{"SlotMapAloneTooLarge", {{2, 128, 2, 2, 2}, {40, 8, 10, 9, 80}}, {88, 1032, 28, 26, 168}},
        EnclosurePassCase{"WidestPartnerList", {{1, 0, 4, 0, 0}, {40, 8, 516, 8, 80}}, {48, 8, 2072, 8, 8}}),
    [](const auto& info) { return std::string(info.param.name); });

// A header claiming more than its record can hold never sizes an allocation.
TEST_F(FacadeTest, EnclosureArrayLyingAboutItsSizeIsRefused)
{
    struct Case {
        U32 array;
        U16 count, size;
    };
    for (Case c : {Case{0, 65535, 41}, Case{2, 65535, 517}, Case{3, 65535, 263}, Case{1, 65535, 65535}}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            EnclosureArrays a{{1, 1, 1, 1, 1}, {40, 8, 8, 8, 80}};
            a.count[c.array] = c.count;
            a.size[c.array] = c.size;
            answerEnclosures(b, a);
        };
        Enclosures e;
        EXPECT_EQ(e.get(ArkLIBFacadeEnclosure::getInstance()), static_cast<int>(kQk8ReplyTooLarge)) << c.array;
        EXPECT_EQ(gSent.size(), 1u);
        EXPECT_TRUE(e.allNull());
    }
}

// The slot map stands only when its header places no more than its buffer holds and
// than the firmware has; an untyped header (from which no pass is sized) also
// announces no more than its buffer holds.
TEST_F(FacadeTest, EnclosureArrayPlacingBeyondItsBufferIsRefused)
{
    const U16 array = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    const U16 untyped = 0xFFFF;
    struct Case {
        const char* name;
        QK8_ARRAY_HEADER first, second;  // the slot map's header in each pass
        bool refused;
    };
    const QK8_ARRAY_HEADER none{};
    for (const Case& c : {Case{"AllOnes", {untyped, 65535, 65535, 65535}, none, true},
                          Case{"UntypedAnnouncingMore", {untyped, 200, 0, 8}, none, true},
                          Case{"UntypedWithinItsBuffer", {untyped, 127, 127, 8}, none, false},
                          Case{"PlacedMoreThanAvailable", {array, 1, 2, 8}, none, true},
                          Case{"SecondPassPlacingBeyondItsBuffer", {array, 200, 127, 8}, {array, 300, 300, 8}, true},
                          Case{"SecondPassWithMoreAvailable", {array, 200, 127, 8}, {array, 300, 200, 8}, false}}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            answerEnclosures(b, {{1, 1, 1, 1, 1}, {40, 8, 8, 8, 80}});
            memcpy(bufferOf(b, 3), n == 0 ? &c.first : &c.second, sizeof(QK8_ARRAY_HEADER));
        };
        Enclosures e;
        int code = e.get(ArkLIBFacadeEnclosure::getInstance());
        EXPECT_EQ(code, c.refused ? static_cast<int>(kQk8ReplyTooLarge) : 0) << c.name;
        EXPECT_EQ(e.allNull(), c.refused) << c.name;
    }
}

TEST_F(FacadeTest, FailedEnclosureReadLeavesFiveNullPointers)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            answerEnclosures(b, {{30, 1, 1, 1, 1}, {40, 8, 8, 8, 80}});
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        Enclosures e;
        EXPECT_EQ(e.get(ArkLIBFacadeEnclosure::getInstance()), 0x10000001);
        EXPECT_EQ(gSent.size(), failing + 1);
        EXPECT_TRUE(e.allNull());
    }
}

TEST_F(FacadeTest, EnclosureReferenceComesFromTheNinthBuffer)
{
    struct Case {
        bool fail;
        U16 refs;
        U32 expected;
    };
    for (Case c : {Case{false, 1, 0x00070005}, Case{false, 0, 0}, Case{true, 1, 0xDEADBEEF}}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            putArray(bufferOf(b, 8), c.refs, c.refs, 4);
            if (c.refs)
                bufferOf<QK8_REF_ARRAY>(b, 8)->refArray[0].ref = 0x00070005;
            if (c.fail)
                dcmdStatus(b, 8, 0);
        };
        U32 ref = 0xDEADBEEF;
        EXPECT_EQ(ArkLIBFacadeEnclosure::getInstance()->getUpdatedEnclRef(0, 5, &ref) == 0, !c.fail);
        EXPECT_EQ(ref, c.expected);
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 1024, 0, 0, 0, 0, 0, 1024}));
        EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, W, R, R, R, R, R, R, R}));
        EXPECT_EQ(mboxOf(gSent[0]).s[0], 5);
    }
}

TEST_F(FacadeTest, SlotPowerCopiesReferenceSlotAndOperationOnly)
{
    ASSERT_EQ(ArkLIBFacadeEnclosure::getInstance()->setDriveDfcState(0, fullMbox()), 0);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x05020000u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0}));
    expectOnlyBytes(mboxOf(gSent[0]), {0, 1, 2, 3, 4, 5, 6});
}

// ---- Event log ----

struct EventCase {
    const char* name;
    U16 cmd;
    std::function<int(ArkLIBFacadeEvents*)> call;
    std::vector<U32> lengths, directions;
};

_AK8_EVENT_IN gIn;
_AK8_EVENT_SEQ_NUM gSeq;
_AK8_EVENT_COUNT gCount;
_AK8_BOOT_EVENT_IN gBoot;
// Room for 5 events and 100, 200 and 300 bytes of texts.
struct EventLists {
    U8 info[8 + 5 * 24] = {};
    U8 desc[8 + 100] = {}, args[8 + 200] = {}, formats[8 + 300] = {};
    EventLists()
    {
        putArray(info, 5, 0, 0);
        U32 sizes[3] = {100, 200, 300};
        U8* lists[3] = {desc, args, formats};
        for (int i = 0; i < 3; ++i)
            memcpy(lists[i] + 4, &sizes[i], 4);
    }
} gLists;

class EventRequestTest : public FacadeTest, public ::testing::WithParamInterface<EventCase> {};

TEST_P(EventRequestTest, SendsItsRecordsAsLibraryEventCommands)
{
    const EventCase& c = GetParam();
    memset(&gIn, 0xEE, sizeof gIn);
    gIn.startingSeqNumber = 77;
    EXPECT_EQ(c.call(ArkLIBFacadeEvents::getInstance()), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.cmdType, AK8_EVENT_CMD_TYPE);
    EXPECT_EQ(s.cmd, c.cmd);
    EXPECT_EQ(U64{s.param.cmdParam_8b}, 0u);
    EXPECT_EQ(allLengthsOf(s), c.lengths);
    EXPECT_EQ(directionsOf(s), c.directions);
    if (c.cmd == AK8_EVENT_GET_COUNT || c.cmd == AK8_EVENT_GET_LOG) {
        // The filter's header is the facade's; the rest is sent as the caller set it.
        _AK8_EVENT_IN sent;
        memcpy(&sent, s.buffers[0].bytes.data(), sizeof sent);
        EXPECT_EQ(sent.header.info, 1);
        EXPECT_EQ(sent.header.availableSizeInBytes, 16u);
        EXPECT_EQ(sent.startingSeqNumber, 77u);
        EXPECT_EQ(sent.eventLocale, 0xEEEE);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Commands, EventRequestTest,
    ::testing::Values(EventCase{"SeqNumbers",
                                AK8_EVENT_GET_SEQNUM,
                                [](ArkLIBFacadeEvents* f) { return f->getEventSeqInfo(0, &gSeq); },
                                {32},
                                {R}},
                      EventCase{"Count",
                                AK8_EVENT_GET_COUNT,
                                [](ArkLIBFacadeEvents* f) { return f->getEventCount(0, &gIn, &gCount); },
                                {16, 16},
                                {W, R}},
                      EventCase{"Log",
                                AK8_EVENT_GET_LOG,
                                [](ArkLIBFacadeEvents* f) {
                                    return f->getEventLog(0, &gIn, reinterpret_cast<_AK8_EVENT_INFO_LIST*>(gLists.info),
                                                          reinterpret_cast<_AK8_EVENT_PACKED_LIST*>(gLists.desc),
                                                          reinterpret_cast<_AK8_EVENT_PACKED_LIST*>(gLists.args),
                                                          reinterpret_cast<_AK8_EVENT_PACKED_LIST*>(gLists.formats));
                                },
                                {16, 128, 108, 208, 308},
                                {W, R, R, R, R}},
                      EventCase{
                          "Clear", AK8_EVENT_CLEAR, [](ArkLIBFacadeEvents* f) { return f->clearEventLog(0); }, {}, {}},
                      EventCase{"AcknowledgeBoot",
                                AK8_BOOT_EVENT_ACKNOWLEDGE,
                                [](ArkLIBFacadeEvents* f) { return f->ackEventSeqNum(0, &gBoot); },
                                {16},
                                {W}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FacadeTest, EventListWithoutRoomIsSentAsItsHeader)
{
    _AK8_EVENT_IN in{};
    _AK8_EVENT_INFO_LIST info{};
    _AK8_EVENT_PACKED_LIST d{}, a{}, fmt{};
    ASSERT_EQ(ArkLIBFacadeEvents::getInstance()->getEventLog(0, &in, &info, &d, &a, &fmt), 0);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{16, 8, 8, 8, 8}));
}

// ---- Energy pack ----

TEST_F(FacadeTest, EnergyPackReadsSendTheCopiesTheCallerHas)
{
    QK8_ENERGY_PACK_STATUS st{};
    QK8_ENERGY_PACK_DETAILED_STATUS d{}, pd{};
    QK8_ENERGY_PACK_VPD_INFO v{}, pv{};
    QK8_ENERGY_PACK_PROPERTIES p{}, pp{}, mp{};
    QK8_ENERGY_PACK_STATUS* pSt = &st;
    QK8_ENERGY_PACK_DETAILED_STATUS *pD = &d, *pPd = &pd;
    QK8_ENERGY_PACK_VPD_INFO *pV = &v, *pPv = &pv;
    QK8_ENERGY_PACK_PROPERTIES *pP = &p, *pPp = &pp, *pMp = &mp;
    ASSERT_EQ(ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackStatus(0, &pSt, &pD, &pPd), 0);
    ASSERT_EQ(ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackStatus(0, &pSt, nullptr, nullptr), 0);
    ASSERT_EQ(ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackVPDInfo(0, &pV, &pPv), 0);
    ASSERT_EQ(ArkLIBFacadeEnergyPack::getInstance()->getEnergyPackProperties(0, &pP, &pPp, &pMp), 0);
    ASSERT_EQ(gSent.size(), 4u);
    const U32 opcodes[] = {0x07010000, 0x07010000, 0x07020000, 0x07040100};
    const std::vector<U32> lengths[] = {
        {112, 0, 32, 40, 40}, {112, 0, 32, 0, 0}, {112, 0, 120, 120}, {112, 0, 40, 40, 40}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gSent[i].frame().opCode, opcodes[i]);
        EXPECT_EQ(allLengthsOf(gSent[i]), lengths[i]);
        expectOnlyBytes(mboxOf(gSent[i]), {});
    }
}

TEST_F(FacadeTest, EnergyPackPropertiesSetTakesItsOwnHeader)
{
    QK8_ENERGY_PACK_PROPERTIES p;
    memset(&p, 0x5A, sizeof p);
    ASSERT_EQ(ArkLIBFacadeEnergyPack::getInstance()->setEnergyPackProperties(0, &p), 0);
    ASSERT_EQ(gSent.size(), 1u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x07040200u);
    EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{112, 0, 40}));
    QK8_ENERGY_PACK_PROPERTIES sent;
    memcpy(&sent, gSent[0].buffers[2].bytes.data(), sizeof sent);
    EXPECT_EQ(ak8HeaderType(sent.batteryProp.header.info), AK8_API_HEADER_TYPE_REGULAR);
    EXPECT_EQ(sent.batteryProp.header.availableSizeInBytes, 40u);
    EXPECT_EQ(sent.batteryProp.autoLearnMode, 0x5A);
    EXPECT_EQ(sent.batteryProp.lastExec, 0x5A5A5A5A5A5A5A5Aull);
}

TEST_F(FacadeTest, LearnCycleCarriesTheControllersCurrentReference)
{
    for (bool refreshFails : {false, true}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            if (n == 0) {
                bufferOf<QK8_CTRL_STATIC_INFO>(b, 2)->ref.ref = 0x00120000;
                if (refreshFails)
                    b->cmdRsp.AKStatus = 0x10000003;
            }
        };
        int code = ArkLIBFacadeEnergyPack::getInstance()->startEPackLearn(0, fullMbox());
        if (refreshFails) {
            EXPECT_EQ(code, 0x10000003);
            EXPECT_EQ(gSent.size(), 1u);
            continue;
        }
        EXPECT_EQ(code, 0);
        ASSERT_EQ(gSent.size(), 2u);
        EXPECT_EQ(gSent[0].frame().opCode, 0x01010000u);
        EXPECT_EQ(gSent[1].frame().opCode, 0x07030000u);
        EXPECT_EQ(allLengthsOf(gSent[1]), (std::vector<U32>{112, 0}));
        EXPECT_EQ(mboxOf(gSent[1]).w[0], 0x00120000u);
        for (U32 i = 4; i < 32; ++i)
            EXPECT_EQ(mboxOf(gSent[1]).b[i], 0) << i;
    }
}

// ---- Host diagnostic buffers ----

TEST_F(FacadeTest, DiagnosticBufferRegisterAndRefreshSendZeroHeaderedRecords)
{
    ASSERT_EQ(ArkLIBFacadeDiag::getInstance()->issueDiagBufferRegister(0, 2), 0);
    ASSERT_EQ(ArkLIBFacadeDiag::getInstance()->issueDiagBufferRefresh(0, 3), 0);
    ASSERT_EQ(gSent.size(), 2u);
    const U16 cmds[] = {AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER};
    const U32 typeAt[] = {13, 8};
    const U8 type[] = {2, 3};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gSent[i].cmdType, AK8_CTRL_CMD_TYPE);
        EXPECT_EQ(gSent[i].cmd, cmds[i]);
        ASSERT_EQ(allLengthsOf(gSent[i]), (std::vector<U32>{16}));
        EXPECT_EQ(directionsOf(gSent[i]), (std::vector<U32>{W}));
        std::vector<U8> expected(16, 0);
        expected[typeAt[i]] = type[i];
        EXPECT_EQ(gSent[i].buffers[0].bytes, expected);
    }
}

struct DiagQueryCase {
    U16 buffers, entrySize;
    std::vector<U32> lengths;  // per send
    int code;
};

class DiagQueryTest : public FacadeTest, public ::testing::WithParamInterface<DiagQueryCase> {};

TEST_P(DiagQueryTest, SecondPassOnlyForMoreThanOneBuffer)
{
    const DiagQueryCase& c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) { putArray(bufferOf(b, 0) + 8, c.buffers, c.buffers, c.entrySize); };
    _AK8_HOST_DIAG_BUFFER_STATUS* st = nullptr;
    EXPECT_EQ(ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(0, &st), c.code);
    ASSERT_EQ(gSent.size(), c.lengths.size());
    for (size_t i = 0; i < gSent.size(); ++i) {
        EXPECT_EQ(gSent[i].cmd, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER);
        EXPECT_EQ(allLengthsOf(gSent[i]), (std::vector<U32>{c.lengths[i]}));
    }
    EXPECT_EQ(st != nullptr, c.code == 0);
    qk8FreeRecord(st);
}

INSTANTIATE_TEST_SUITE_P(Counts, DiagQueryTest,
                         ::testing::Values(DiagQueryCase{0, 24, {40}, 0}, DiagQueryCase{1, 24, {40}, 0},
                                           DiagQueryCase{2, 24, {40, 64}, 0}, DiagQueryCase{9, 24, {40, 232}, 0},
                                           DiagQueryCase{2, 25, {40}, static_cast<int>(kQk8ReplyTooLarge)}));

TEST_F(FacadeTest, FailedDiagnosticQueryLeavesThePointerAlone)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            putArray(bufferOf(b, 0) + 8, 3, 3, 24);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        auto* mine = reinterpret_cast<_AK8_HOST_DIAG_BUFFER_STATUS*>(0x1234);
        EXPECT_EQ(ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(0, &mine), 0x10000001);
        EXPECT_EQ(mine, reinterpret_cast<_AK8_HOST_DIAG_BUFFER_STATUS*>(0x1234));
        EXPECT_EQ(gSent.size(), failing + 1);
    }
}

// A caller sizes the output as the record plus the data it asks for; the library may
// write the whole described length into it.
TEST_F(FacadeTest, DiagnosticUploadDescribesItsOutputAsElevenBytesMoreThanAsked)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) { memset(bufferOf(b, 1), 0xA5, b->databuf[1].length); };
    for (U32 length : {0u, 100u}) {
        gSent.clear();
        _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT in{};
        in.length = length;
        auto out = std::make_unique<U8[]>(sizeof(_AK8_GENERIC_DATA_T) + length);
        _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT* pIn = &in;
        auto* pOut = reinterpret_cast<_AK8_GENERIC_DATA_T*>(out.get());
        ASSERT_EQ(ArkLIBFacadeDiag::getInstance()->getDiagBufferRead(0, &pIn, &pOut), 0);
        EXPECT_EQ(gSent[0].cmd, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER);
        EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{24, length + 11}));
        EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{W, R}));
    }
}

TEST_F(FacadeTest, TraceRequestWritesOnlyToSetParameters)
{
    U8 area[64] = {};
    U8* p = area;
    for (U8 type : {1, 2, 3, 4}) {
        gSent.clear();
        ArkLIBFacadeDiag::getInstance()->issueRTTDumpRequest(0, type, &p, sizeof area);
        ASSERT_EQ(gSent.size(), 1u);
        EXPECT_EQ(gSent[0].cmd, AK8_RTTRACE_ALL);
        EXPECT_EQ(gSent[0].param.cmdParam_1b[0], type);
        EXPECT_EQ(directionsOf(gSent[0]), (std::vector<U32>{type == 2 ? W : R}));
        EXPECT_EQ(allLengthsOf(gSent[0]), (std::vector<U32>{64}));
    }
}

}  // namespace
