// Controller requests over the fake library: the two-pass sizing at its
// boundaries, the reference refresh, and who owns what after success and failure
// (leaks and double releases show under AddressSanitizer).
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/FakeReplies.h"
#include "facade/InfoRecords.h"
#include "wire/Ak8Requests.h"

using namespace facadetest;

namespace {

void arrayHeader(void* at, U16 available, U16 placed, U16 elementSize)
{
    putArray(at, available, placed, elementSize);
}

}  // namespace

// Receptacle elements are 24 bytes; the element size in the header is what counts.
struct ArrayPassCase {
    U16 available, elementSize;
    size_t sends;
    U32 secondLength;
};

class ReceptacleTwoPassTest : public FacadeTest, public ::testing::WithParamInterface<ArrayPassCase> {};

TEST_P(ReceptacleTwoPassTest, SecondPassOnlyWhenTheArrayOutgrowsOneKilobyte)
{
    const ArrayPassCase c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        markAllFilled(b);
        bufferOf<QK8_CTRL_STATIC_INFO>(b, 2)->maxPersistentId = 100 + static_cast<U32>(n);
        if (n == 1) {
            // The second pass reads every fixed record into zeroed memory again.
            for (U32 i : {2u, 3u, 5u, 6u, 7u}) {
                const auto& bytes = gSent[1].buffers[i].bytes;
                EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<long>(bytes.size())) << i;
            }
        }
        arrayHeader(bufferOf(b, 4), c.available, 0, c.elementSize);
    };
    InfoRecords r;
    EXPECT_EQ(r.get(ArkLIBFacadeCtrl::getInstance(), true), 0);
    ASSERT_EQ(gSent.size(), c.sends);
    EXPECT_EQ(gSent[0].buffers[4].desc.length, 1024u);
    if (c.sends == 2) {
        EXPECT_EQ(gSent[1].buffers[4].desc.length, c.secondLength);
    }
    ASSERT_NE(r.receptacles, nullptr);
    EXPECT_EQ(r.st.maxPersistentId, 100 + c.sends - 1);
}

INSTANTIATE_TEST_SUITE_P(Boundary, ReceptacleTwoPassTest,
                         ::testing::Values(ArrayPassCase{0, 24, 1, 0}, ArrayPassCase{42, 24, 1, 0},  // 1008 + 8
                                           ArrayPassCase{127, 8, 1, 0},      // 1016 + 8 = 1024 exactly
                                           ArrayPassCase{1, 1017, 2, 1025},  // one byte more
                                           ArrayPassCase{43, 24, 2, 1040}, ArrayPassCase{500, 24, 2, 12008}));

TEST_F(FacadeTest, ControllerInfoWithoutPsocKeepsEmptyPositionsInBothPasses)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        arrayHeader(bufferOf(b, 4), 60, 0, 24);
    };
    InfoRecords r;
    ASSERT_EQ(r.get(ArkLIBFacadeCtrl::getInstance(), false), 0);
    ASSERT_EQ(gSent.size(), 2u);
    for (const Sent& s : gSent) {
        ASSERT_EQ(s.numDataBufElements, 10u);
        EXPECT_EQ(s.cmdType, AK8_PASSTHRU_CMD_TYPE);
        EXPECT_EQ(s.cmd, AK8_DCMD_PASSTHRU);
        EXPECT_EQ(s.frame().opCode, 0x01010000u);
        EXPECT_EQ(s.frame().header.availableSizeInBytes, 112u);
        EXPECT_EQ(s.buffers[0].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
        EXPECT_EQ(s.buffers[1].desc.address, 0u);
        EXPECT_EQ(s.buffers[1].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
        const U32 lengths[] = {112, 0, 336, 216, 0, 48, 336, 216, 0, 0};
        for (U32 i = 0; i < 10; ++i)
            if (i != 4) {
                EXPECT_EQ(s.buffers[i].desc.length, lengths[i]) << i;
            }
        for (U32 i : {8u, 9u}) {
            EXPECT_EQ(s.buffers[i].desc.address, 0u);
            EXPECT_EQ(s.buffers[i].desc.flags, static_cast<U32>(AK8_DIR_READ));
        }
    }
    EXPECT_EQ(r.psoc.siliconID, 0u);
}

TEST_F(FacadeTest, ControllerInfoFailureReleasesTheReceptacleArray)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            arrayHeader(bufferOf(b, 4), 100, 0, 24);
            if (n == failing)
                b->cmdRsp.AKStatus = 0x10000001;
        };
        InfoRecords r;
        EXPECT_NE(r.get(ArkLIBFacadeCtrl::getInstance(), true), 0);
        EXPECT_EQ(r.receptacles, nullptr) << "failing pass " << failing;
        EXPECT_EQ(gSent.size(), failing + 1);
    }
}

struct BitmapCase {
    U32 firstBits, secondBits;
    size_t sends;
    U32 secondLength;
    U16 returnedBits;
};

class QueryListTwoPassTest : public FacadeTest, public ::testing::WithParamInterface<BitmapCase> {};

TEST_P(QueryListTwoPassTest, BitmapIsSizedByItsValidBits)
{
    const BitmapCase c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        markAllFilled(b);
        auto* bm = bufferOf<QK8_BITMAP>(b, 2);
        bm->numberOfValidBits = static_cast<U16>(n == 0 ? c.firstBits : c.secondBits);
        U32 last = (b->databuf[2].length - 4) * 8 - 1;  // the highest bit this buffer holds
        qk8BitmapSet(bm, last);
    };
    DCMD_MBOX m{};
    m.b[0] = QK8_QUERY_TYPE_PD_LIST;
    m.b[1] = 0x55;  // not part of the query: never sent
    m.w[1] = 0x1234;
    QK8_BITMAP* bm = nullptr;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getQueryList(0, m, &bm), 0);
    ASSERT_NE(bm, nullptr);
    ASSERT_EQ(gSent.size(), c.sends);
    EXPECT_EQ(gSent[0].buffers[2].desc.length, 1024u);
    if (c.sends == 2) {
        EXPECT_EQ(gSent[1].buffers[2].desc.length, c.secondLength);
        EXPECT_TRUE(qk8BitmapTest(bm, (c.secondLength - 4) * 8 - 1));
    }
    EXPECT_EQ(bm->numberOfValidBits, c.returnedBits);
    for (const Sent& s : gSent) {
        DCMD_MBOX sent = s.frame().mbox;
        EXPECT_EQ(sent.b[0], QK8_QUERY_TYPE_PD_LIST);
        EXPECT_EQ(sent.b[1], 0);
        EXPECT_EQ(sent.w[1], 0x1234u);
        EXPECT_EQ(s.frame().opCode, 0x00010000u);
    }
    qk8FreeRecord(bm);
}

INSTANTIATE_TEST_SUITE_P(Boundary, QueryListTwoPassTest,
                         ::testing::Values(BitmapCase{0, 0, 1, 0, 0}, BitmapCase{32, 0, 1, 0, 32},
                                           BitmapCase{8160, 0, 1, 0, 8160}, BitmapCase{8161, 8161, 2, 1028, 8161},
                                           BitmapCase{8161, 8200, 2, 1028, 8161},  // never more than sized for
                                           BitmapCase{8161, 8000, 2, 1028, 8000},
                                           BitmapCase{65535, 65535, 2, 8196, 65535}));

TEST_F(FacadeTest, QueryListFailureInEitherPassLeavesNoBitmap)
{
    for (size_t failing : {0u, 1u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            markAllFilled(b);
            bufferOf<QK8_BITMAP>(b, 2)->numberOfValidBits = 9000;
            if (n == failing)
                dcmdStatus(b, 0x0A, 0);
        };
        QK8_BITMAP* bm = nullptr;
        EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->getQueryList(0, DCMD_MBOX{}, &bm), 0);
        EXPECT_EQ(bm, nullptr);
        EXPECT_EQ(gSent.size(), failing + 1);
    }
}

struct OsNamesCase {
    U16 available, elementSize;
    size_t sends;
    U32 secondLength;
};

class OsNamesTwoPassTest : public FacadeTest, public ::testing::WithParamInterface<OsNamesCase> {};

TEST_P(OsNamesTwoPassTest, SecondPassOnlyPastSixtyFourKilobytes)
{
    const OsNamesCase c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) { arrayHeader(bufferOf(b, 0), c.available, 0, c.elementSize); };
    _AK8_OS_DEVICE_NAME_LIST_T* list = nullptr;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getOSDeviceNameList(0, 9, &list), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(gSent.size(), c.sends);
    EXPECT_EQ(gSent[0].cmdType, AK8_CTRL_CMD_TYPE);
    EXPECT_EQ(gSent[0].cmd, AK8_OS_DEVICE_NAME);
    EXPECT_EQ(gSent[0].param.cmdParam_2b[0], 9);
    EXPECT_EQ(gSent[0].buffers[0].desc.length, 65535u);
    if (c.sends == 2) {
        EXPECT_EQ(gSent[1].buffers[0].desc.length, c.secondLength);
    }
    qk8FreeRecord(list);
}

INSTANTIATE_TEST_SUITE_P(Boundary, OsNamesTwoPassTest,
                         ::testing::Values(OsNamesCase{65527, 1, 1, 0}, OsNamesCase{65528, 1, 2, 65536},
                                           OsNamesCase{2047, 32, 1, 0}, OsNamesCase{2048, 32, 2, 65544}));

struct BootCase {
    U16 available, elementSize;
    size_t sends;
    U32 secondLength;
};

class BootListTwoPassTest : public FacadeTest, public ::testing::WithParamInterface<BootCase> {};

TEST_P(BootListTwoPassTest, SecondPassWhenElementsExceedTheFirstBuffer)
{
    const BootCase c = GetParam();
    gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) { arrayHeader(bufferOf(b, 1), c.available, 0, c.elementSize); };
    _AK8_BOOT_DEVICE_INFO_INPUT in{};
    in.persistentId = 4;
    _AK8_BOOT_DEVICE_INFO_INPUT* pin = &in;
    _AK8_BOOT_DEVICE_INFO_LIST* list = nullptr;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getBootDeviceInfo(0, &pin, &list), 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(gSent.size(), c.sends);
    for (const Sent& s : gSent) {
        EXPECT_EQ(s.param.cmdParam_1b[0], 1);
        _AK8_BOOT_DEVICE_INFO_INPUT sent{};
        memcpy(&sent, s.buffers[0].bytes.data(), sizeof sent);
        EXPECT_EQ(ak8HeaderType(sent.header.info), AK8_API_HEADER_TYPE_REGULAR);
        EXPECT_EQ(sent.header.availableSizeInBytes, 24u);
        EXPECT_EQ(sent.persistentId, 4);
        EXPECT_EQ(s.buffers[0].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
    }
    EXPECT_EQ(gSent[0].buffers[1].desc.length, 1024u);
    if (c.sends == 2) {
        EXPECT_EQ(gSent[1].buffers[1].desc.length, c.secondLength);
    }
    qk8FreeRecord(list);
}

INSTANTIATE_TEST_SUITE_P(Boundary, BootListTwoPassTest,
                         ::testing::Values(BootCase{63, 16, 1, 0},      // 1008
                                           BootCase{1, 1016, 1, 0},     // exactly 1016
                                           BootCase{1, 1017, 2, 1025},  // one byte more
                                           BootCase{64, 16, 2, 1032}));

TEST_F(FacadeTest, VariableOutputsOfOnePassRequestsAreReleasedOnFailure)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) { b->cmdRsp.AKStatus = 0x10000001; };
    QK8_CTRL_PERSONALITY_INFO_ARRAY* pers = reinterpret_cast<QK8_CTRL_PERSONALITY_INFO_ARRAY*>(1);
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->getControllerPersonality(0, &pers), 0);
    EXPECT_EQ(pers, nullptr);
    QK8_HOST_INFO host{};
    QK8_HOST_INFO* pHost = &host;
    QK8_GENERIC_DATA* generic = nullptr;
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->getHostInformation(0, &pHost, &generic), 0);
    EXPECT_EQ(generic, nullptr);
    EXPECT_EQ(pHost, &host);  // the caller's record stays the caller's
    _AK8_OS_DEVICE_NAME_LIST_T* names = nullptr;
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->getOSDeviceNameList(0, 1, &names), 0);
    EXPECT_EQ(names, nullptr);
    _AK8_BOOT_DEVICE_INFO_INPUT in{};
    _AK8_BOOT_DEVICE_INFO_INPUT* pin = &in;
    _AK8_BOOT_DEVICE_INFO_LIST* boot = nullptr;
    EXPECT_NE(ArkLIBFacadeCtrl::getInstance()->getBootDeviceInfo(0, &pin, &boot), 0);
    EXPECT_EQ(boot, nullptr);
}

TEST_F(FacadeTest, HostInformationHandsOverItsGenericData)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        markAllFilled(b);
        bufferOf<QK8_HOST_INFO>(b, 2)->pciSlotNumber = 6;
        bufferOf<QK8_GENERIC_DATA>(b, 3)->data[0] = 0x42;
    };
    QK8_HOST_INFO host{};
    QK8_HOST_INFO* pHost = &host;
    QK8_GENERIC_DATA* generic = nullptr;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getHostInformation(0, &pHost, &generic), 0);
    ASSERT_NE(generic, nullptr);
    EXPECT_EQ(host.pciSlotNumber, 6);
    EXPECT_EQ(generic->data[0], 0x42);
    EXPECT_EQ(gSent[0].buffers[3].desc.length, 1024u);
    qk8FreeRecord(generic);
}

// Requests that change controller-wide state read the reference first and send it.
struct RefCase {
    const char* name;
    U32 opcode;
    std::function<int(ArkLIBFacadeCtrl*)> call;
    std::function<void(const DCMD_MBOX&)> checkMbox;
    U32 records;  // buffers after the frame and the empty buffer
};

void PrintTo(const RefCase& c, std::ostream* os)
{
    *os << c.name;
}

class RefRefreshTest : public FacadeTest, public ::testing::WithParamInterface<RefCase> {};

TEST_P(RefRefreshTest, SendsTheFreshReference)
{
    const RefCase& c = GetParam();
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
        markAllFilled(b);
        if (n == 0)
            bufferOf<QK8_CTRL_STATIC_INFO>(b, 2)->ref.ref = 0x00070000;
    };
    ASSERT_EQ(c.call(ArkLIBFacadeCtrl::getInstance()), 0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(gSent[0].frame().opCode, 0x01010000u);
    ASSERT_EQ(gSent[0].numDataBufElements, 3u);
    EXPECT_EQ(gSent[0].buffers[2].desc.length, 336u);
    EXPECT_EQ(gSent[1].frame().opCode, c.opcode);
    EXPECT_EQ(gSent[1].numDataBufElements, 2 + c.records);
    DCMD_MBOX m = gSent[1].frame().mbox;
    EXPECT_EQ(m.w[0], 0x00070000u);
    c.checkMbox(m);
}

TEST_P(RefRefreshTest, FailedRefreshSendsNothingElse)
{
    const RefCase& c = GetParam();
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) { dcmdStatus(b, 0x0A, 0); };
    EXPECT_NE(c.call(ArkLIBFacadeCtrl::getInstance()), 0);
    EXPECT_EQ(gSent.size(), 1u);
}

namespace {
void onlyW0(const DCMD_MBOX& m)
{
    for (int i = 4; i < 32; ++i)
        EXPECT_EQ(m.b[i], 0) << i;
}
}  // namespace

INSTANTIATE_TEST_SUITE_P(
    Requests, RefRefreshTest,
    ::testing::Values(RefCase{"Personality", 0x010a0200,
                              [](ArkLIBFacadeCtrl* f) {
                                  DCMD_MBOX m;
                                  memset(&m, 0xFF, sizeof m);
                                  m.s[2] = 3;
                                  m.b[6] = 1;
                                  return f->setControllerPersonality(0, m);
                              },
                              [](const DCMD_MBOX& m) {
                                  EXPECT_EQ(m.s[2], 3);
                                  EXPECT_EQ(m.b[4], 3);  // s[2] is bytes 4 and 5
                                  EXPECT_EQ(m.b[6], 1);
                                  for (int i = 7; i < 32; ++i)
                                      EXPECT_EQ(m.b[i], 0) << i;
                              },
                              0},
                      RefCase{"FactoryDefaultsWithProfile", 0x01050000,
                              [](ArkLIBFacadeCtrl* f) { return f->setFactoryDefaultSettings(0, true); },
                              [](const DCMD_MBOX& m) {
                                  EXPECT_EQ(m.b[4], 1);
                                  for (int i = 5; i < 32; ++i)
                                      EXPECT_EQ(m.b[i], 0) << i;
                              },
                              0},
                      RefCase{"FactoryDefaults", 0x01050000,
                              [](ArkLIBFacadeCtrl* f) { return f->setFactoryDefaultSettings(0, false); }, onlyW0, 0},
                      RefCase{"Repurpose", 0x01050100, [](ArkLIBFacadeCtrl* f) { return f->setFactoryRepurpose(0); },
                              onlyW0, 0},
                      RefCase{"FlashErase", 0x01070100,
                              [](ArkLIBFacadeCtrl* f) {
                                  static QK8_NVCACHE_INFO info;
                                  return f->issueFlashEraseOperation(0, &info);
                              },
                              onlyW0, 1}),
    [](const ::testing::TestParamInfo<RefCase>& i) { return std::string(i.param.name); });

TEST_F(FacadeTest, PropertiesSetCarriesItsOwnHeader)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) { markAllFilled(b); };
    QK8_CTRL_PROPERTIES p{};
    p.header.info = 0x3F;
    p.rebuildRate = 30;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->setControllerProperties(0, &p), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.frame().opCode, 0x01020200u);
    ASSERT_EQ(s.numDataBufElements, 3u);
    EXPECT_EQ(s.buffers[2].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
    QK8_CTRL_PROPERTIES sent{};
    memcpy(&sent, s.buffers[2].bytes.data(), sizeof sent);
    EXPECT_EQ(sent.header.info, 1);
    EXPECT_EQ(sent.header.availableSizeInBytes, 152u);
    EXPECT_EQ(sent.rebuildRate, 30);
}

TEST_F(FacadeTest, LibraryCommandsWithoutFrame)
{
    gAnswer = [](_AK8_LIB_CMD_PARAM_T* b, size_t) {
        if (b->numDataBufElements)
            bufferOf<_AK8_PCI_INFORMATION>(b, 0)->busNumber = 0x3b;
    };
    _AK8_PCI_INFORMATION pci{};
    _AK8_PCI_INFORMATION* pPci = &pci;
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->getPCIInfo(2, &pPci), 0);
    ASSERT_EQ(ArkLIBFacadeCtrl::getInstance()->issueCtrlRestart(2), 0);
    ASSERT_EQ(gSent.size(), 2u);
    EXPECT_EQ(pci.busNumber, 0x3bu);
    EXPECT_EQ(gSent[0].cmd, AK8_GET_PCI_INFO);
    EXPECT_EQ(gSent[0].buffers[0].desc.length, 120u);
    EXPECT_EQ(gSent[0].buffers[0].desc.flags, static_cast<U32>(AK8_DIR_READ));
    EXPECT_EQ(gSent[1].cmdType, AK8_CTRL_CMD_TYPE);
    EXPECT_EQ(gSent[1].cmd, AK8_RESET_ADAPTER);
    EXPECT_EQ(gSent[1].numDataBufElements, 0u);
    EXPECT_EQ(gSent[1].ctrlId, 2u);
}

TEST_F(FacadeTest, ControllerListIsHandedOverOnlyOnSuccess)
{
    for (U32 status : {0u, 0x10000001u}) {
        gSent.clear();
        gAnswer = [&](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            arrayHeader(bufferOf(b, 0), 2, 2, 32);
            b->cmdRsp.AKStatus = status;
        };
        _AK8_CTRL_LIST_T* sentinel = reinterpret_cast<_AK8_CTRL_LIST_T*>(0x10);
        _AK8_CTRL_LIST_T* list = status ? sentinel : nullptr;
        EXPECT_EQ(static_cast<U32>(ArkLIBFacadeCtrl::getInstance()->getControllerList(&list)), status);
        ASSERT_EQ(gSent.size(), 1u);
        const Sent& s = gSent[0];
        EXPECT_EQ(s.cmdType, AK8_LIB_CMD_TYPE);
        EXPECT_EQ(s.cmd, AK8_GET_CTRL_LIST);
        EXPECT_EQ(s.numDataBufElements, 2u);
        EXPECT_EQ(s.buffers[0].desc.length, 1024u);
        EXPECT_EQ(s.buffers[0].desc.flags, static_cast<U32>(AK8_DIR_READ));
        EXPECT_EQ(s.buffers[1].desc.address, 0u);
        EXPECT_EQ(s.buffers[1].desc.length, 0u);
        if (status) {
            EXPECT_EQ(list, sentinel);  // untouched
        } else {
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->header.availableNumberOfElements, 2);
            qk8FreeRecord(list);
        }
    }
}

// A reply header that claims more than its record can hold (65535 elements of the
// record's own size) is refused after the first pass: nothing is sized from it.
enum class ArrayRequest { Receptacles, OsNames, BootDevices };

struct LyingHeaderCase {
    const char* name;
    ArrayRequest request;
    U16 available, elementSize;
    bool refused;
    U32 secondLength;  // when taken
};

void PrintTo(const LyingHeaderCase& c, std::ostream* os)
{
    *os << c.name;
}

class LyingArrayHeaderTest : public FacadeTest, public ::testing::WithParamInterface<LyingHeaderCase> {
 protected:
    // Runs the case's request with its header in the array buffer; returns that buffer's index.
    U32 run(int* code, void** array)
    {
        const LyingHeaderCase c = GetParam();
        U32 index = c.request == ArrayRequest::Receptacles ? 4 : c.request == ArrayRequest::OsNames ? 0 : 1;
        gAnswer = [c, index](_AK8_LIB_CMD_PARAM_T* b, size_t) {
            markAllFilled(b);
            arrayHeader(bufferOf(b, index), c.available, 0, c.elementSize);
        };
        if (c.request == ArrayRequest::Receptacles) {
            *code = r_.get(ArkLIBFacadeCtrl::getInstance(), false);
            *array = r_.receptacles;
            r_.receptacles = nullptr;
        } else if (c.request == ArrayRequest::OsNames) {
            _AK8_OS_DEVICE_NAME_LIST_T* list = nullptr;
            *code = ArkLIBFacadeCtrl::getInstance()->getOSDeviceNameList(0, 1, &list);
            *array = list;
        } else {
            _AK8_BOOT_DEVICE_INFO_INPUT in{};
            _AK8_BOOT_DEVICE_INFO_INPUT* pin = &in;
            _AK8_BOOT_DEVICE_INFO_LIST* list = nullptr;
            *code = ArkLIBFacadeCtrl::getInstance()->getBootDeviceInfo(0, &pin, &list);
            *array = list;
        }
        return index;
    }
    InfoRecords r_;
};

TEST_P(LyingArrayHeaderTest, ClaimBeyondTheRecordIsRefusedWithInvalidData)
{
    const LyingHeaderCase c = GetParam();
    int code = -1;
    void* array = nullptr;
    U32 index = run(&code, &array);
    if (c.refused) {
        EXPECT_EQ(code, static_cast<int>(kQk8ReplyTooLarge));
        EXPECT_EQ(array, nullptr);
        EXPECT_EQ(gSent.size(), 1u);
        __RESP_PARAMS response;
        ResponseHandler::getAk8ResponseData(&response);
        EXPECT_EQ(response.messageToReturn, "Invalid data buffer elements");
    } else {
        EXPECT_EQ(code, 0);
        EXPECT_NE(array, nullptr);
        ASSERT_EQ(gSent.size(), 2u);
        EXPECT_EQ(gSent[1].buffers[index].desc.length, c.secondLength);
    }
    qk8FreeRecord(array);
}

// Receptacles are 24 bytes, operating-system names 32 and boot devices 16.
INSTANTIATE_TEST_SUITE_P(
    Headers, LyingArrayHeaderTest,
    ::testing::Values(LyingHeaderCase{"ReceptaclesOf64KiB", ArrayRequest::Receptacles, 65535, 65535, true, 0},
                      LyingHeaderCase{"ReceptaclesOneByteTooLarge", ArrayRequest::Receptacles, 65535, 25, true, 0},
                      LyingHeaderCase{"ReceptaclesAtTheMost", ArrayRequest::Receptacles, 65535, 24, false, 1572848},
                      LyingHeaderCase{"OsNamesOf64KiB", ArrayRequest::OsNames, 65535, 65535, true, 0},
                      LyingHeaderCase{"OsNamesAtTheMost", ArrayRequest::OsNames, 65535, 32, false, 2097128},
                      LyingHeaderCase{"BootDevicesOf64KiB", ArrayRequest::BootDevices, 65535, 65535, true, 0},
                      LyingHeaderCase{"BootDevicesOneByteTooLarge", ArrayRequest::BootDevices, 65535, 17, true, 0}),
    [](const ::testing::TestParamInfo<LyingHeaderCase>& info) { return std::string(info.param.name); });
