#include <gtest/gtest.h>

#include "frontend/dispatch_fixture.h"
#include "wire/ControllerFunctionRecords.h"

namespace dispatchtest {
namespace {

using ExplorerTest = DispatchTest;

ControllerIdList* exploreOnce()
{
    return VurEzezIrodererirEdezaror::getInstance()->explore();
}

void release(ControllerIdList* ids)
{
    if (ids == nullptr) {
        return;
    }
    for (U16 i = 0; i < ids->getCount(); ++i) {
        delete ids->get(i);
    }
    delete ids;
}

TriModeCtrlId* at(ControllerIdList* ids, U16 i)
{
    return static_cast<TriModeCtrlId*>(ids->get(i));
}

TEST(AdapterStateTest, LibraryRecordToAdapterState)
{
    struct Row {
        U8 state, bootMode;
        U16 condition;
        U32 expected;
    } rows[] = {
        {AK8_ADAPTER_STATE_READY, 0, 0, 0},
        {AK8_ADAPTER_STATE_READY, 1, 7, 0},
        {AK8_ADAPTER_STATE_FAULT, 0, 0, 1},
        {AK8_ADAPTER_STATE_FAULT, 1, 7, 2},  // boot mode before condition
        {AK8_ADAPTER_STATE_FAULT, 2, 0, 4},
        {AK8_ADAPTER_STATE_FAULT, 0, 7, 6},
        {AK8_ADAPTER_STATE_RESET, 1, 7, 3},
        {AK8_ADAPTER_STATE_UNKNOWN, 0, 0, 5},
        {4, 0, 0, 255},
        {200, 0, 0, 255},
    };
    for (const Row& r : rows) {
        _AK8_ADAPTER_STAT s{};
        s.state = r.state;
        s.bootMode = r.bootMode;
        s.condition = r.condition;
        EXPECT_EQ(VurEzezIrodererirEdezaror::getCtrlWorkingState(&s), r.expected)
            << int(r.state) << "/" << int(r.bootMode) << "/" << r.condition;
    }
}

TEST(CompatibilityBitmapTest, BitsCountFromTheirNumber)
{
    struct Row {
        U16 validBits;
        U32 w0, w1;
        U32 firstBit;
        bool expected;
    } rows[] = {
        {32, 0, 0, 0, false},   {32, 1, 0, 0, true},         {0, 0xFFFFFFFF, 0, 0, false},  // no valid bits
        {32, 0x2, 0, 2, false}, {32, 0x4, 0, 2, true},       {40, 0, 0x1, 2, true},         // second word
        {32, 0, 0x1, 2, false}, {3, 0x80000000, 0, 0, true},  // bits past n in the last word count
    };
    for (const Row& r : rows) {
        alignas(4) U8 raw[12] = {};
        std::memcpy(raw, &r.validBits, 2);
        std::memcpy(raw + 4, &r.w0, 4);
        std::memcpy(raw + 8, &r.w1, 4);
        EXPECT_EQ(VurEzezIrodererirEdezaror::bitmapHasBitFrom(reinterpret_cast<QK8_BITMAP*>(raw), r.firstBit),
                  r.expected)
            << r.validBits << " " << std::hex << r.w0 << " " << r.w1 << " from " << r.firstBit;
    }
}

TEST_F(ExplorerTest, ListBeyondTheFirstBufferIsAskedForOnceMore)
{
    struct Row {
        size_t controllers;
        std::vector<U32> lengths;
    } rows[] = {{31, {1024}}, {32, {1024, 1032}}, {300, {1024, 9608}}};
    for (const Row& r : rows) {
        TearDown();
        SetUp();
        gCtrls.assign(r.controllers, FakeCtrl());
        for (FakeCtrl& c : gCtrls) {
            c.state = AK8_ADAPTER_STATE_RESET;  // no queries: only the list is exercised
        }
        ControllerIdList* ids = exploreOnce();
        EXPECT_EQ(gInitLengths, r.lengths) << r.controllers;
        ASSERT_NE(ids, nullptr);
        ASSERT_EQ(ids->getCount(), r.controllers);
        // Full-width positions: the last of 300 identities is the library's last id.
        EXPECT_EQ(at(ids, static_cast<U16>(r.controllers - 1))->getCtrlId(), r.controllers - 1);
        EXPECT_TRUE(gDcmdCtrls.empty());
        release(ids);
    }
}

TEST_F(ExplorerTest, IdentityCarriesModeTypeAndQueryResults)
{
    struct Row {
        const char* name;
        FakeCtrl ctrl;
        U8 mode, type;
        bool failed;
    };
    FakeCtrl hba;
    hba.personality = 1;
    hba.maxLDs = 0;
    FakeCtrl raid = hba;
    raid.maxLDs = 8;
    FakeCtrl unread = hba;
    unread.infoFails = true;
    FakeCtrl raidPersonality = hba;
    raidPersonality.personality = 2;
    FakeCtrl faulted = raid;
    faulted.state = AK8_ADAPTER_STATE_FAULT;
    Row rows[] = {
        {"maxLDs 0", hba, 0, 18, false},
        {"maxLDs 8", raid, 2, 17, false},
        {"unread info", unread, 1, 0, true},
        {"personality 2", raidPersonality, 2, 17, false},
        {"not operational", faulted, 1, 18, false},
    };
    gCtrls.clear();
    for (const Row& r : rows) {
        gCtrls.push_back(r.ctrl);
    }
    ControllerIdList* ids = exploreOnce();
    ASSERT_NE(ids, nullptr);
    for (U16 i = 0; i < ids->getCount(); ++i) {
        SCOPED_TRACE(rows[i].name);
        TriModeCtrlId* id = at(ids, i);
        EXPECT_EQ(id->getCtrlMode(), rows[i].mode);
        EXPECT_EQ(id->getControllerType(), rows[i].type);
        EXPECT_EQ(id->getInitRetCode() != 0, rows[i].failed);
        EXPECT_EQ(id->getInitErrMsg().empty(), !rows[i].failed);
        EXPECT_EQ(id->getMFSupp(), rows[i].failed);  // a failed query marks it multi-function
        EXPECT_EQ(id->getDisplayId(), 255);
    }
    // The faulted controller was never questioned, and a failure before it does not
    // leak into its identity.
    for (U32 c : gDcmdCtrls) {
        EXPECT_NE(c, 4U);
    }
    release(ids);
}

TEST_F(ExplorerTest, FirmwareFlagsComeFromEachControllersOwnQueries)
{
    FakeCtrl warn;
    warn.compatibilityWarning = true;
    warn.safeMode = true;
    FakeCtrl error;
    error.compatibilityError = true;
    gCtrls = {warn, error, FakeCtrl()};
    ControllerIdList* ids = exploreOnce();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(at(ids, 0)->getCompatibilityWarningCondition(), 1);
    EXPECT_EQ(at(ids, 0)->getCompatibilityErrorCondition(), 0);
    EXPECT_EQ(at(ids, 0)->getSafeModeStatus(), 1);
    EXPECT_EQ(at(ids, 1)->getCompatibilityErrorCondition(), 1);
    EXPECT_EQ(at(ids, 1)->getCompatibilityWarningCondition(), 0);
    EXPECT_EQ(at(ids, 2)->getCompatibilityErrorCondition(), 0);
    EXPECT_EQ(at(ids, 2)->getSafeModeStatus(), 0);
    EXPECT_EQ(at(ids, 0)->getCtrlSrNumber(), "SN-A");
    release(ids);
}

TEST_F(ExplorerTest, MultiFunctionIdentityLendsItsOemToItsTwins)
{
    FakeCtrl a;
    a.multiFunction = true;
    a.oem = 3;
    a.serial = "SHARED";
    FakeCtrl b;
    b.serial = "SHARED";
    FakeCtrl other;
    other.serial = "OTHER";
    gCtrls = {a, b, other};
    ControllerIdList* ids = exploreOnce();
    ASSERT_NE(ids, nullptr);
    EXPECT_TRUE(isAnyMFCtrlPresent);
    EXPECT_EQ(at(ids, 1)->getCtrlOEM(), 3);
    EXPECT_EQ(at(ids, 2)->getCtrlOEM(), 1);
    release(ids);
}

// A controller whose information cannot be read identifies itself through its
// function list: serial number of the current function, OEM of the limited info.
TEST_F(ExplorerTest, UnreadControllerTakesItsIdentityFromTheFunctionList)
{
    FakeCtrl unread;
    unread.infoFails = true;
    unread.functionSerial = "FN-SERIAL";
    unread.functionOem = 3;
    FakeCtrl silent;
    silent.infoFails = true;
    FakeCtrl twin;
    twin.serial = "FN-SERIAL";
    twin.multiFunction = true;
    gCtrls = {unread, silent, twin};
    ControllerIdList* ids = exploreOnce();
    ASSERT_NE(ids, nullptr);
    EXPECT_EQ(at(ids, 0)->getCtrlSrNumber(), "FN-SERIAL");
    EXPECT_EQ(at(ids, 0)->getCtrlOEM(), 3);
    EXPECT_TRUE(at(ids, 0)->getMFSupp());
    EXPECT_EQ(at(ids, 1)->getCtrlSrNumber(), "");  // nothing reported, nothing taken
    EXPECT_EQ(at(ids, 1)->getCtrlOEM(), 0);
    EXPECT_EQ(at(ids, 2)->getCtrlOEM(), 3);  // the same controller seen through another function
    release(ids);
}

TEST(OemPropagationTest, EmptySerialNumbersNeverMatch)
{
    ControllerIdList ids(4);
    auto* a = new TriModeCtrlId(0, 0, 0, 0, 2, 3, 0, "", 0, 0, 0, 255, 5, "failed");
    a->setMFSupp(true);
    auto* b = new TriModeCtrlId(1, 0, 0, 0, 2, 1, 0, "", 0, 0, 0, 255, 0, "");
    ids.add(a);
    ids.add(b);
    VurEzezIrodererirEdezaror::updateCtrlOEMInfo(&ids);
    EXPECT_EQ(b->getCtrlOEM(), 1);
    delete a;
    delete b;
}

TEST(FunctionIdentityTest, CurrentFunctionGivesSerialAndLimitedInfoGivesOem)
{
    alignas(4) U8 array[8 + 2 * 100] = {};
    QK8_ARRAY_HEADER h{};
    h.availableNumberOfElements = 2;
    h.sizeOfEachElementInBytes = 100;
    std::memcpy(array, &h, sizeof h);
    auto element = [&](int i, bool current, const char* serial) {
        QK8_CTRL_FUNC_INFO f{};
        f.status.isCurrentCtrlFunc = current ? 1 : 0;
        std::strncpy(reinterpret_cast<char*>(f.serialNumber), serial, 32);
        std::memcpy(array + 8 + i * 100, &f, sizeof f);
    };
    element(0, false, "NOT-ME");
    element(1, true, "FN\x01SERIAL");
    U8 limited[16] = {};
    U8 populated[16] = {};
    U16 info = ak8HeaderInfo(1, 7);
    std::memcpy(limited, &info, 2);
    limited[12] = 3;  // the OEM byte follows the header and the controller reference
    populated[12] = 0xFF;
    limited[8] = 9;  // the reference is no OEM
    populated[8] = 0xFF;
    CtrlFunctionIdentity id = VurEzezIrodererirEdezaror::readFunctionIdentity(array, limited, populated);
    EXPECT_TRUE(id.haveSerial);
    EXPECT_EQ(id.serial, "FN SERIAL");  // non-printable characters become blanks
    EXPECT_TRUE(id.haveOem);
    EXPECT_EQ(id.oem, 3);

    info = ak8HeaderInfo(1, 3);  // status not all set: no OEM
    std::memcpy(limited, &info, 2);
    EXPECT_FALSE(VurEzezIrodererirEdezaror::readFunctionIdentity(array, limited, populated).haveOem);
    h.sizeOfEachElementInBytes = 90;  // shorter than one element: nothing is read
    std::memcpy(array, &h, sizeof h);
    EXPECT_FALSE(VurEzezIrodererirEdezaror::readFunctionIdentity(array, limited, populated).haveSerial);
}

TEST_F(ExplorerTest, LibraryStartsOnceAndEndsOnEveryCleanUp)
{
    VurEzezIrodererirEdezaror* e = VurEzezIrodererirEdezaror::getInstance();
    EXPECT_EQ(e->processLibCommand(nullptr), 1U);  // no entry before the first start
    EXPECT_EQ(e->cleanUp(), 0);
    EXPECT_EQ(gExitCalls, 0);
    gCtrls = {FakeCtrl()};
    release(exploreOnce());
    EXPECT_EQ(exploreOnce(), nullptr);  // already started: nothing new
    EXPECT_EQ(gInitLengths.size(), 1U);
    EXPECT_EQ(e->cleanUp(), 0);
    EXPECT_EQ(e->cleanUp(), 0);
    EXPECT_EQ(gExitCalls, 2);
}

TEST_F(ExplorerTest, FailedStartAndEmptyListGiveNoIdentities)
{
    gInitStatus = 0x10000001;
    gCtrls = {FakeCtrl()};
    EXPECT_EQ(exploreOnce(), nullptr);
    EXPECT_EQ(VurEzezIrodererirEdezaror::getInstance()->getInitFailureStatus(), 0x10000001U);
    EXPECT_FALSE(VurEzezIrodererirEdezaror::getInstance()->getInitFailureText().empty());
    gInitStatus = 0;
    gCtrls.clear();
    EXPECT_EQ(exploreOnce(), nullptr);
}

}  // namespace
}  // namespace dispatchtest
