// Capability checks and limits against records laid out at the byte offsets the
// firmware interface gives: the cache rule for a reported and an unreported field
// against the caller's preset, the checks that copy without that test, narrowed
// limits, the answer form, and the checks with rules of their own.
#include <functional>

#include "data/CtrlTestSupport.h"

namespace ctrltest {
namespace {

using CapabilityTest = CtrlTest;

enum class Rec { Static, Dynamic };
enum class Check { Populated, Always };

// One status-form check: it presets its output from `io` and hands the output back
// in `io`.
struct StatusRow {
    const char* name;
    Rec record;
    Place place;
    Check test;
    U32 outBits;  // 1: a bool output
    std::function<int(CtrlDataManager*, U64& io)> call;
};

template <typename T>
constexpr U32 bitsOf()
{
    return std::is_same_v<T, bool> ? 1 : 8 * sizeof(T);
}

#define STATUS(fn, T, rec, place, test)                                             \
    StatusRow                                                                       \
    {                                                                               \
#fn, Rec::rec, place, Check::test, bitsOf<T>(), [](CtrlDataManager* m, U64& io) { \
            T v = static_cast<T>(io);                                                      \
            int s = m->fn(&v);                                                             \
            io = static_cast<U64>(v);                                                      \
            return s;                                                                      \
        } \
    }

// The checks, their fields and their outputs as the interface lists them.
const StatusRow kStatusRows[] = {
    STATUS(isMemoryHardwarePresent, bool, Static, flagAt(88, 3), Populated),
    STATUS(isDiscardcacheSupported, bool, Static, flagAt(129, 1), Populated),
    STATUS(isEnclosureAffinitySupported, bool, Static, flagAt(124, 0), Populated),
    STATUS(isForeignImportSupported, bool, Static, flagAt(124, 1), Populated),
    STATUS(isForeignClearSupported, bool, Static, flagAt(124, 2), Populated),
    STATUS(isSelfDiagCheckSupported, bool, Static, flagAt(124, 3), Populated),
    STATUS(isPersistentIdReuseSupported, bool, Static, flagAt(125, 4), Populated),
    STATUS(isDriveReprovisionWithPSIDSupported, bool, Static, flagAt(125, 5), Populated),
    STATUS(isSecurityEnabled, bool, Static, flagAt(125, 0), Populated),
    STATUS(isLKMSupported, bool, Static, (Place{125, 6, 2}), Populated),
    STATUS(isEKMSupported, bool, Static, (Place{126, 0, 2}), Populated),
    STATUS(isLKMToEKMSupported, bool, Static, flagAt(126, 2), Populated),
    STATUS(isEKMToLKMSupported, bool, Static, flagAt(126, 3), Populated),
    STATUS(isShieldStateSupported, bool, Static, flagAt(126, 7), Populated),
    STATUS(isLDSSDDiskCacheChangeSupported, bool, Static, flagAt(127, 0), Populated),
    STATUS(isSuspendResumeBGOpsSupported, bool, Static, flagAt(127, 1), Populated),
    STATUS(isSupportEmergencySpares, bool, Static, flagAt(127, 2), Populated),
    STATUS(isSPDMSupported, U8, Static, flagAt(127, 4), Populated),
    STATUS(isCCScheduleSupported, bool, Static, flagAt(127, 5), Populated),
    STATUS(isPatrolReadSupported, bool, Static, flagAt(127, 6), Populated),
    STATUS(isArrayResizeSupported, bool, Static, flagAt(128, 0), Populated),
    STATUS(isLimitedDedicatedHSPSupported, bool, Static, flagAt(128, 2), Populated),
    STATUS(isFactoryDefaultsSetSupported, bool, Static, flagAt(128, 3), Populated),
    STATUS(isNVCacheInfoGetSupported, bool, Static, flagAt(128, 5), Populated),
    STATUS(isNVCacheEraseSupported, bool, Static, flagAt(128, 6), Populated),
    STATUS(isNVCacheRekeySupported, bool, Static, flagAt(128, 7), Populated),
    STATUS(isCbsupported, bool, Static, flagAt(129, 0), Populated),
    STATUS(isEnergyPackSupported, bool, Static, flagAt(130, 5), Populated),
    STATUS(isEnhancedSchedulingSupported, bool, Static, flagAt(131, 7), Populated),
    STATUS(isAutoCfgExecuteOnceSupported, bool, Static, flagAt(132, 0), Populated),
    STATUS(isNVMeRecoverySupported, bool, Static, flagAt(132, 1), Populated),
    STATUS(isUnmapVDSupported, U8, Static, flagAt(132, 4), Populated),
    STATUS(isWSUnmapVDSupported, U8, Static, flagAt(132, 5), Populated),
    STATUS(isDPMSupported, bool, Static, flagAt(133, 1), Populated),
    STATUS(isDebugStateInfoSupported, bool, Static, flagAt(133, 7), Populated),
    STATUS(isKekHmacInfoSupported, bool, Static, flagAt(134, 0), Populated),
    STATUS(isFactoryRepurposeSupported, bool, Static, flagAt(134, 6), Populated),
    STATUS(isAutoAssignPolicySupported, bool, Static, flagAt(134, 7), Populated),
    STATUS(isFactoryDefaultsRestProfileSupported, bool, Static, flagAt(135, 0), Populated),
    STATUS(isLdReadPolicyChangeSupported, bool, Static, flagAt(144, 0), Populated),
    STATUS(isLdWritePolicyChangeSupported, bool, Static, flagAt(144, 1), Populated),
    STATUS(isLdDiscCachePolicyChangeSupported, bool, Static, flagAt(144, 3), Populated),
    STATUS(isOCESupported, bool, Static, (Place{144, 4, 2}), Populated),
    STATUS(isBBMSupported, U8, Static, flagAt(144, 6), Populated),
    STATUS(isVDEraseSupported, bool, Static, flagAt(146, 0), Populated),
    STATUS(isForceOnlineSupported, bool, Static, flagAt(152, 0), Populated),
    STATUS(isMakeOfflineSupported, bool, Static, flagAt(152, 1), Populated),
    STATUS(isMakeFailedSupported, bool, Static, flagAt(152, 2), Populated),
    STATUS(isSpinDownUnconfiguredSupported, bool, Static, flagAt(152, 3), Populated),
    STATUS(isSpinDownHSSupported, bool, Static, flagAt(152, 4), Populated),
    STATUS(isT10PowerStateSupported, bool, Static, flagAt(152, 6), Populated),
    STATUS(isDriveTemperatureSupported, bool, Static, flagAt(152, 7), Populated),
    STATUS(isWCESupported, bool, Static, flagAt(153, 0), Populated),
    STATUS(isDriveEraseSupported, bool, Static, flagAt(153, 2), Populated),
    STATUS(isMarkMissingSupported, bool, Static, flagAt(153, 3), Populated),
    STATUS(isReplaceMissingSupported, bool, Static, flagAt(153, 4), Populated),
    STATUS(isPrepareForRemovalSupported, bool, Static, flagAt(153, 5), Populated),
    STATUS(isSSDWearGaugeSupported, bool, Static, flagAt(153, 6), Populated),
    STATUS(isManualPDPowerStateSupported, bool, Static, (Place{153, 7, 2}), Populated),
    STATUS(isNVMeReconfigureSupported, bool, Static, flagAt(154, 1), Populated),
    STATUS(allowSSDHDDMixInLD, bool, Static, flagAt(180, 5), Populated),
    STATUS(isNonPrintableKeyIdSupported, bool, Static, flagAt(83, 0), Populated),
    STATUS(isNonPrintableLockKeySupported, bool, Static, flagAt(83, 1), Populated),
    STATUS(isNonPrintableSecretKeySupported, bool, Static, flagAt(83, 2), Populated),
    STATUS(getSupportedSizeBaseUnits, U8, Static, flagAt(120, 1), Populated),
    STATUS(getMaxAllowedVd, U16, Static, bytesAt(218, 2), Populated),
    STATUS(getMaxAllowedPD, U16, Static, bytesAt(220, 2), Always),
    STATUS(getMaxLdPerArray, U8, Static, bytesAt(236, 2), Always),
    STATUS(getMaxHostPDs, U16, Static, bytesAt(240, 2), Populated),
    STATUS(getMaxAdvHostPDs, U16, Static, bytesAt(242, 2), Populated),
    STATUS(getMaxParallelFwDwlndDrives, U8, Static, bytesAt(254, 2), Populated),
    STATUS(getMaxReplicateIOPDs, U8, Static, bytesAt(256, 2), Populated),
    STATUS(getMaxReplicateIODataLength, U16, Static, bytesAt(258, 2), Populated),
    STATUS(getMaxPersistentId, U16, Static, bytesAt(72, 4), Populated),
    STATUS(getMaxKeyIdLength, U16, Static, bytesAt(76, 2), Populated),
    STATUS(getMaxLockKeyLength, U16, Static, bytesAt(78, 2), Populated),
    STATUS(getMaxSecretKeyLength, U16, Static, bytesAt(80, 2), Populated),
    STATUS(getMaxDataTransferSize, U32, Static, bytesAt(92, 4), Populated),
    STATUS(isPreservedCachePresent, bool, Dynamic, flagAt(172, 3), Always),
    STATUS(getVdCount, U16, Dynamic, bytesAt(22, 2), Always),
};

// An answer, or (loaded) the status of the load with the answer written after it.
struct AnswerRow {
    const char* name;
    Place place;
    bool (CtrlDataManager::*call)();
    int (CtrlDataManager::*loaded)(bool*) = nullptr;
};

const AnswerRow kAnswerRows[] = {
    {"isEmulatedDrivesSupported", flagAt(128, 1), &CtrlDataManager::isEmulatedDrivesSupported},
    {"isSesMultipathConfigSupported", flagAt(129, 5), nullptr, &CtrlDataManager::isSesMultipathConfigSupported},
    {"isDegradedMediaSupported", flagAt(153, 1), nullptr, &CtrlDataManager::isDegradedMediaSupported},
    {"isParallelPdFwDownloadSupported", flagAt(133, 3), &CtrlDataManager::isParallelPdFwDownloadSupported},
    {"isParallelScsiIoDcmdSupported", flagAt(133, 4), &CtrlDataManager::isParallelScsiIoDcmdSupported},
    {"isFIPSComplianceDescriptorSupported", flagAt(154, 2), &CtrlDataManager::isFIPSComplianceDescriptorSupported},
    {"isManagedPDSupported", flagAt(154, 3), &CtrlDataManager::isManagedPDSupported},
    {"isCtrlSupportsHDD", flagAt(181, 1), &CtrlDataManager::isCtrlSupportsHDD},
    {"isCtrlSupportsSSD", flagAt(181, 2), &CtrlDataManager::isCtrlSupportsSSD},
    {"isCtrlSupportsNVMe", flagAt(180, 2), &CtrlDataManager::isCtrlSupportsNVMe},
};

U64 outputOf(U64 fieldValue, U32 outBits)
{
    if (outBits == 1)
        return fieldValue != 0;
    return outBits >= 64 ? fieldValue : fieldValue & ((1ull << outBits) - 1);
}

class CapabilityRows : public CapabilityTest {
 protected:
    // The record pair of a row; every other bit of both is set, so that a check that
    // reads its neighbour shows.
    void describe(const StatusRow& row, U64 value, U64 populated)
    {
        CtrlDataManager::resetForTest();
        fw.staticInfo.fill(0xFF);
        fw.dynamicInfo.fill(0xFF);
        fw.populatedStatic.fill(0xFF);
        fw.populatedDynamic.fill(0xFF);
        bool dynamic = row.record == Rec::Dynamic;
        if (dynamic) {
            put(fw.dynamicInfo, row.place, value);
            put(fw.populatedDynamic, row.place, populated);
        } else {
            put(fw.staticInfo, row.place, value);
            put(fw.populatedStatic, row.place, populated);
        }
    }
    // A value of the field that is neither 0 nor all ones, wider than a byte where
    // the field is.
    static U64 sample(const StatusRow& row)
    {
        switch (row.place.width) {
        case 1:
            return 1;
        case 2:
            return 2;
        case 16:
            return 0x1234;
        default:
            return 0x00012345;
        }
    }
};

TEST_F(CapabilityRows, ReportedFieldOverwritesThePreset)
{
    for (const StatusRow& row : kStatusRows) {
        U64 value = sample(row);
        describe(row, value, allOnes(row.place));
        U64 io = 0;
        EXPECT_EQ(row.call(manager(), io), 0) << row.name;
        EXPECT_EQ(io, outputOf(value, row.outBits)) << row.name;
        // A clear field answers no (0), whatever the caller preset.
        describe(row, 0, allOnes(row.place));
        io = row.outBits == 1 ? 1 : 0x5A;
        EXPECT_EQ(row.call(manager(), io), 0) << row.name;
        EXPECT_EQ(io, 0u) << row.name;
    }
}

TEST_F(CapabilityRows, UnreportedFieldKeepsThePresetUnlessCopiedAlways)
{
    for (const StatusRow& row : kStatusRows) {
        U64 value = sample(row);
        for (U64 preset : {U64(0), U64(1)}) {
            describe(row, value, 0);
            U64 io = preset;
            EXPECT_EQ(row.call(manager(), io), 0) << row.name;
            U64 expected = row.test == Check::Always ? outputOf(value, row.outBits) : preset;
            EXPECT_EQ(io, expected) << row.name << " preset " << preset;
        }
    }
}

TEST_F(CapabilityRows, FailedLoadReturnsItsStatusAndLeavesThePreset)
{
    for (const StatusRow& row : kStatusRows) {
        describe(row, sample(row), allOnes(row.place));
        fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
        U64 io = 1;
        EXPECT_NE(row.call(manager(), io), 0) << row.name;
        EXPECT_EQ(io, 1u) << row.name;
    }
}

TEST_F(CapabilityRows, EveryTwoBitValueButZeroIsSupport)
{
    for (const StatusRow& row : kStatusRows) {
        if (row.place.width != 2)
            continue;
        for (U64 value : {1, 2, 3}) {
            // One bit of the two marks the field as reported.
            describe(row, value, 1);
            U64 io = 0;
            EXPECT_EQ(row.call(manager(), io), 0) << row.name;
            EXPECT_EQ(io, 1u) << row.name << " " << value;
        }
    }
}

TEST_F(CapabilityRows, LimitsKeepTheLowBitsOfWiderFields)
{
    struct Case {
        const char* name;
        U64 value, expected;
    } cases[] = {
        {"getMaxPersistentId", 70000, 4464},
        {"getMaxLdPerArray", 300, 44},
        {"getMaxParallelFwDwlndDrives", 0x1FF, 0xFF},
        {"getMaxReplicateIOPDs", 0x100, 0},
        {"getMaxDataTransferSize", 0x80000000, 0x80000000},
    };
    for (const Case& c : cases) {
        const StatusRow* row = nullptr;
        for (const StatusRow& r : kStatusRows)
            if (std::string(r.name) == c.name)
                row = &r;
        ASSERT_NE(row, nullptr) << c.name;
        describe(*row, c.value, allOnes(row->place));
        U64 io = 7;
        EXPECT_EQ(row->call(manager(), io), 0) << c.name;
        EXPECT_EQ(io, c.expected) << c.name;
    }
}

TEST_F(CapabilityTest, AnswersAreTrueOnlyForAReportedSetField)
{
    struct Case {
        U64 value, populated;
        bool fails, expected;
    } cases[] = {
        {1, 1, false, true},
        {1, 0, false, false},
        {0, 1, false, false},
        {1, 1, true, false},  // the information cannot be read
    };
    for (const AnswerRow& row : kAnswerRows) {
        for (const Case& c : cases) {
            CtrlDataManager::resetForTest();
            fw.staticInfo.fill(0xFF);
            fw.populatedStatic.fill(0xFF);
            put(fw.staticInfo, row.place, c.value);
            put(fw.populatedStatic, row.place, c.populated);
            fw.failures[QK8_DCMD_CTRL_INFO_GET] = c.fails ? 1 : 0;
            bool answer = !c.expected;
            if (row.loaded != nullptr) {
                // A failed load is the caller's to report.
                EXPECT_EQ((manager()->*row.loaded)(&answer) != 0, c.fails) << row.name;
            } else {
                answer = (manager()->*row.call)();
            }
            EXPECT_EQ(answer, c.expected)
                << row.name << " value " << c.value << " populated " << c.populated << " fails " << c.fails;
        }
    }
}

TEST_F(CapabilityTest, OnlineCapacityExpansionByItsTwoBitValue)
{
    constexpr Place kOce{144, 4, 2};
    struct Case {
        U64 value;
        bool reported;
        bool oce, vdExpansion, driveAddition;
    } cases[] = {
        {1, true, true, true, false},   {2, true, true, true, true},    {3, true, true, true, false},
        {0, true, false, false, false}, {2, false, true, false, false},  // unreported: the first keeps the caller's
                                                                         // true
    };
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        put(fw.staticInfo, kOce, c.value);
        put(fw.populatedStatic, kOce, c.reported ? 3 : 0);
        bool oce = true, vd = true, drives = true;
        CtrlDataManager* m = manager();
        EXPECT_EQ(m->isOCESupported(&oce), 0);
        EXPECT_EQ(m->isOCESupportedWithVDExpansion(&vd), 0);
        EXPECT_EQ(m->isOCESupportedWithDriveAdditionAndExpansion(&drives), 0);
        EXPECT_EQ(oce, c.oce) << c.value << " " << c.reported;
        EXPECT_EQ(vd, c.vdExpansion) << c.value << " " << c.reported;
        EXPECT_EQ(drives, c.driveAddition) << c.value << " " << c.reported;
    }
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    CtrlDataManager::resetForTest();
    bool vd = true;
    EXPECT_NE(manager()->isOCESupportedWithVDExpansion(&vd), 0);
    EXPECT_TRUE(vd);
}

TEST_F(CapabilityTest, UnmapAndWriteSameUnmapEachByItsOwnField)
{
    struct Case {
        U64 unmap, unmapReported, ws, wsReported;
        bool expectUnmap, expectWs;  // presets: true, true
    } cases[] = {
        {1, 1, 0, 1, true, false},
        {0, 1, 1, 1, false, true},
        {0, 0, 0, 1, true, false},
        {0, 1, 0, 0, false, true},
    };
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        put(fw.staticInfo, flagAt(132, 4), c.unmap);
        put(fw.populatedStatic, flagAt(132, 4), c.unmapReported);
        put(fw.staticInfo, flagAt(132, 5), c.ws);
        put(fw.populatedStatic, flagAt(132, 5), c.wsReported);
        bool unmap = true, ws = true;
        EXPECT_EQ(manager()->doesCtrlSupportUnmap(&unmap, &ws), 0);
        EXPECT_EQ(unmap, c.expectUnmap);
        EXPECT_EQ(ws, c.expectWs);
    }
}

TEST_F(CapabilityTest, RaidOneEFromTheValueRecordAlone)
{
    struct Case {
        U64 rlq0, rlq00;
        bool expected;
    } cases[] = {{0, 1, true}, {1, 0, true}, {0, 0, false}};
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        fw.populatedStatic.fill(0);
        put(fw.staticInfo, flagAt(117, 2), c.rlq0);
        put(fw.staticInfo, flagAt(117, 3), c.rlq00);
        bool supported = !c.expected;
        EXPECT_EQ(manager()->isPRL11Supported(&supported), 0);
        EXPECT_EQ(supported, c.expected);
    }
}

TEST_F(CapabilityTest, SpannedLevelsAreTheFourCodes)
{
    for (U32 code = 0; code < 256; ++code) {
        bool spanned = code == 0x20 || code == 0x21 || code == 0x22 || code == 0x24;
        EXPECT_EQ(CtrlDataManager::isMultiSpanRaidLevel(static_cast<U8>(code)), spanned) << code;
    }
    EXPECT_EQ(gSent.size(), 0u);
}

TEST_F(CapabilityTest, SafeModeIsReadAfreshEveryTime)
{
    constexpr Place kSafeMode = flagAt(172, 5);
    fw.populatedDynamic.fill(0);  // copied without the populated test
    CtrlDataManager* m = manager();
    bool patrolRead = false, safe = true;
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    ASSERT_EQ(m->getUpdatedSafeModeStatus(&safe), 0);
    EXPECT_FALSE(safe);
    put(fw.dynamicInfo, kSafeMode, 1);
    put(fw.staticInfo, flagAt(127, 6), 1);
    ASSERT_EQ(m->getUpdatedSafeModeStatus(&safe), 0);
    EXPECT_TRUE(safe);
    EXPECT_EQ(infoRequests(), 3u);
    // The later checks read the reloaded records without a request.
    ASSERT_EQ(m->isPatrolReadSupported(&patrolRead), 0);
    EXPECT_TRUE(patrolRead);
    EXPECT_EQ(infoRequests(), 3u);

    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    safe = false;
    EXPECT_NE(m->getUpdatedSafeModeStatus(&safe), 0);
    EXPECT_FALSE(safe);
    // The output core's hook goes through the controller's manager.
    EXPECT_EQ(CtrlDataManager::readUpdatedSafeModeStatus(ctrl.get(), &safe), 0);
    EXPECT_TRUE(safe);
    EXPECT_EQ(CtrlDataManager::readUpdatedSafeModeStatus(nullptr, &safe), -1);
}

TEST_F(CapabilityTest, HostSecurityFlagAndItsReportBothAlwaysWritten)
{
    constexpr Place kHostSecurity = flagAt(15, 5);  // flag 29 of the properties
    struct Case {
        U64 value, reported;
    } cases[] = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        fw.values.fill(0xFF);
        put(fw.values, kHostSecurity, c.value);
        put(fw.populated, kHostSecurity, c.reported);
        bool enabled = !c.value;
        U8 populated = 7;
        EXPECT_EQ(manager()->isHostSecurityOnAdvHostPDEnabled(&enabled, &populated), 0);
        EXPECT_EQ(enabled, c.value != 0);
        EXPECT_EQ(populated, c.reported);
    }
}

// A drive list of n entries for the configuration model seam.
List<PhysicalDevice*>* driveList(U16 n)
{
    auto* list = new ArrayList<PhysicalDevice*>();
    for (U16 i = 0; i < n; ++i)
        list->add(nullptr);
    return list;
}

TEST_F(CapabilityTest, DriveCountFromTheFirmwareOrTheConfigurationModel)
{
    constexpr Place kPdDiskPresent = bytesAt(30, 2);
    constexpr Place kManagedPd = flagAt(154, 3);
    struct Case {
        const char* what;
        U16 firmwareCount;
        bool countReported, managed;
        int modelDrives;  // -1: the model has no list
        U16 expected;
    } cases[] = {
        {"reported count stands, even 0", 0, true, false, 5, 0},
        {"managed drives: the firmware count", 3, false, true, 5, 3},
        {"unreported: the model's drives", 3, false, false, 5, 5},
        {"unreported, no list: the firmware count", 3, false, false, -1, 3},
    };
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        put(fw.dynamicInfo, kPdDiskPresent, c.firmwareCount);
        put(fw.populatedDynamic, kPdDiskPresent, c.countReported ? 0xFFFF : 0);
        put(fw.staticInfo, kManagedPd, c.managed);
        if (c.modelDrives >= 0)
            ConfigDataManager::getInstance(ctrl.get())->setPdListForTest(driveList(static_cast<U16>(c.modelDrives)));
        U16 count = 999;
        EXPECT_EQ(manager()->getPdCount(&count), 0) << c.what;
        EXPECT_EQ(count, c.expected) << c.what;
    }
}

TEST_F(CapabilityTest, DriveCountWithoutAConfigurationModelFails)
{
    std::vector<std::unique_ptr<TestController>> others;
    for (int i = 0; i < ConfigDataManager::kMaxManagers; ++i) {
        others.emplace_back(new TestController(static_cast<U32>(i + 1)));
        ASSERT_NE(ConfigDataManager::getInstance(others.back()->get()), nullptr);
    }
    put(fw.dynamicInfo, bytesAt(30, 2), 4);
    put(fw.populatedDynamic, bytesAt(30, 2), 0);
    U16 count = 0;
    EXPECT_EQ(manager()->getPdCount(&count), -1);
    EXPECT_EQ(count, 4);  // the firmware's count was written first
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    CtrlDataManager::resetForTest();
    count = 9;
    EXPECT_NE(manager()->getPdCount(&count), 0);
    EXPECT_EQ(count, 9);
}

}  // namespace
}  // namespace ctrltest
