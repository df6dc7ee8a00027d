// Controller property accessors against a properties record laid out at the byte
// offsets of the firmware interface: getters copy the value and report the place's
// populated and modifiable marks, setters store the input cut to the place and
// leave its neighbours, and the properties with rules of their own.
#include <functional>

#include "data/CtrlTestSupport.h"

namespace ctrltest {
namespace {

using PropertyTest = CtrlTest;

// Flag n of the on/off flags (64 bits from byte 12).
constexpr Place flag(U32 n)
{
    // Eight flags fit in a byte, counted from bit 0. Flag 13 gives byte 12 + 13 / 8 = 13 and bit
    // 13 % 8 = 5, the position that ExamplesOfTheAccessors checks by hand.
    return {12 + n / 8, static_cast<U8>(n % 8), 1};
}

// One table entry: where a property sits in the record and how to call its accessors through a
// common U64 signature. Accessors with different parameter types can then run through the same
// loops. Either function may be empty, so a loop must test it before calling.
struct PropRow {
    const char* name;
    Place place;
    // The value argument goes in as well as out: its starting content is handed to the getter,
    // which lets a caller see whether a failed call left it alone.
    std::function<int(CtrlDataManager*, U64& value, bool& populated, bool& modifiable)> get;
    std::function<int(CtrlDataManager*, U64 input)> set;
    U32 inputBits;  // width of the setter's input
};

// The local v has the getter's own parameter type and is seeded from value, then copied back
// whatever the status. A getter that fails without writing therefore returns the caller's number
// unchanged, which FailedLoadLeavesOutputsAndTheChangeFlag relies on. Seeding with 0 would make
// that check fail for a correct getter.
#define GET_FN(getter, GT)                                                  \
    [](CtrlDataManager* m, U64& value, bool& populated, bool& modifiable) { \
        GT v = static_cast<GT>(value);                                      \
        int s = m->getter(&v, &populated, &modifiable);                     \
        value = v;                                                          \
        return s;                                                           \
    }
// The cast cuts the input to the setter's parameter type before the setter sees it: 0x12345
// reaches a U8 setter as 0x45. Expected values have to allow for this first cut, which is why the
// row also carries inputBits.
#define SET_FN(setter, ST)              \
    [](CtrlDataManager* m, U64 input) { \
        ST v = static_cast<ST>(input);  \
        return m->setter(&v);           \
    }
// Getter and setter types are given separately because they can differ for one property, such as a
// U32 getter beside a U8 setter. The width in bits comes from the setter's type, and the getter's
// name labels the row in failure messages.
#define PAIR(getter, GT, setter, ST, place)                                    \
    {                                                                          \
#getter, place, GET_FN(getter, GT), SET_FN(setter, ST), 8 * sizeof(ST) \
    }
// For a property whose setter does not fit the plain store-and-compare loop or is not exercised
// here. The nullptr becomes an empty std::function, which tests as false, and the width 0 is then
// never used.
#define GETTER(getter, GT, place)                      \
    {                                                  \
#getter, place, GET_FN(getter, GT), nullptr, 0 \
    }
// With no getter, the setter loop skips its read-back and checks only the record sent, while the
// failed-load loop calls the setter instead.
#define SETTER(setter, ST, place)                                   \
    {                                                               \
#setter, place, nullptr, SET_FN(setter, ST), 8 * sizeof(ST) \
    }

// A new plain property needs only a row here to run through the three loops below. Place literals
// with commas stand in parentheses, since the preprocessor would otherwise split them into several
// macro arguments. The vaultin and host security flags have getters only, because their setters
// also change other flags and are tested in SecurityFlagsExcludeEachOther. setHddSpindown takes
// its input by value, so its row is written out instead of using SET_FN. Widths other than 1, 2, 8
// or 16 bits need a new case in sample().
const PropRow kRows[] = {
    PAIR(getAutoRebuildState, U8, setAutoRebuildState, U8, flag(0)),
    PAIR(getEnergyPackWarningState, U8, setEnergyPackWarningState, U8, flag(1)),
    PAIR(getExposeEnclDevices, U8, setExposeEnclDevices, U8, flag(2)),
    PAIR(getMaintainPdFailHistory, U8, setMaintainPdFailHistory, U8, flag(3)),
    PAIR(getMaintainJbodFailHistory, U8, setMaintainJbodFailHistory, U8, flag(4)),
    PAIR(getAbortCCOnError, U8, setAbortCCOnError, U8, flag(5)),
    PAIR(getCopyBackState, U32, setCopyBackState, U32, flag(6)),
    PAIR(getSMARTCopyBackState, U32, setSMARTCopyBackState, U32, flag(7)),
    PAIR(getSSDSMARTCopyBackState, U32, setSSDSMARTCopyBackState, U32, flag(8)),
    PAIR(getPrCorrectUncfgdAreas, U32, setPrCorrectUncfgdAreas, U32, flag(9)),
    SETTER(setSSDPatrolReadState, U8, flag(10)),
    PAIR(getAutoOnlineCtrlResetState, U32, setAutoOnlineCtrlResetState, U32, flag(12)),
    PAIR(getAllOnlineCtrlResetState, U32, setAllOnlineCtrlResetState, U32, flag(13)),
    PAIR(getBootWithPreservedCacheState, U8, setBootWithPreservedCacheState, U8, flag(14)),
    PAIR(getDriveWCEforRebuild, U32, setDriveWCEforRebuild, U8, flag(16)),
    PAIR(getUseGlobalSparesForEmergency, U8, setUseGlobalSparesForEmergency, U8, flag(17)),
    PAIR(getUseUnconfGoodForEmergency, U8, setUseUnconfGoodForEmergency, U8, flag(18)),
    PAIR(getUseEmergencySparesForSMARTer, U8, setUseEmergencySparesForSMARTer, U8, flag(19)),
    PAIR(getFailRAIDPdOnSmartError, U8, setFailRAIDPdOnSmartError, U8, flag(20)),
    PAIR(getFailJBODPdOnSmartError, U8, setFailJBODPdOnSmartError, U8, flag(21)),
    PAIR(getAdvHostPdSesMgmt, U8, setAdvHostPdSesMgmt, U8, flag(22)),
    PAIR(getSesMultiPathConfig, U8, setSesMultiPathConfig, U8, flag(23)),
    PAIR(getBaseEnclLevel, U8, setBaseEnclLevel, U8, flag(24)),
    PAIR(getSmartPollOnRAIDDrive, U8, setSmartPollOnRAIDDrive, U8, flag(25)),
    PAIR(getSmartPollOnJBODDrive, U8, setSmartPollOnJBODDrive, U8, flag(26)),
    PAIR(getPdTempPoll, U32, setPdTempPoll, U8, flag(27)),
    GETTER(getVaultinOnAdvHostPD, U32, flag(28)),
    GETTER(getHostSecurityOnAdvHostPD, U32, flag(29)),
    PAIR(getDataLossWarningState, U8, setDataLossWarningState, U8, flag(30)),
    PAIR(getDeviceReportingOrder, U8, setDeviceReportingOrder, U8, flag(32)),
    GETTER(getATAHostSecurityOnAdvHostPD, U32, flag(33)),
    GETTER(getVaultinOnUnconfiguredPD, U32, flag(34)),
    PAIR(getPdTempPollOnRAIDDrive, U32, setPdTempPollOnRAIDDrive, U8, flag(35)),
    PAIR(getPdTempPollOnJBODDrive, U32, setPdTempPollOnJBODDrive, U8, flag(36)),
    PAIR(getcaptureSODPLLogsState, U8, setcaptureSODPLLogsState, U8, flag(37)),
    PAIR(getSmartPollIntervalExternal, U16, setSmartPollIntervalExternal, U16, bytesAt(24, 2)),
    PAIR(getSmartPollIntervalInternal, U16, setSmartPollIntervalInternal, U16, bytesAt(26, 2)),
    PAIR(getRebuildRate, U8, setRebuildRate, U8, bytesAt(28, 1)),
    PAIR(getPatrolReadRate, U8, setPatrolReadRate, U8, bytesAt(29, 1)),
    PAIR(getBGIRate, U8, setBGIRate, U8, bytesAt(30, 1)),
    PAIR(getCCRate, U8, setCCRate, U8, bytesAt(31, 1)),
    PAIR(getOCERate, U8, setOCERate, U8, bytesAt(32, 1)),
    PAIR(getCoercionMode, U8, setCoercionMode, U8, bytesAt(33, 1)),
    PAIR(getECCBucketLeakRate, U16, setECCBucketLeakRate, U16, bytesAt(34, 2)),
    PAIR(getECCBucketSize, U8, setECCBucketSize, U8, bytesAt(36, 1)),
    PAIR(getRebuildOperatingMode, U8, setRebuildOperatingMode, U8, bytesAt(37, 1)),
    PAIR(getSpinupDriveCount, U8, setSpinupDriveCount, U8, bytesAt(40, 1)),
    PAIR(getSpinupDelay, U8, setSpinupDelay, U8, bytesAt(41, 1)),
    PAIR(getPDDgdDetectionType, U8, setPDDgdDetectionType, U8, (Place{92, 0, 2})),
    PAIR(getPDDgdCorrectiveAction, U8, setPDDgdCorrectiveAction, U8, flagAt(92, 2)),
    PAIR(getPDDgdErrorThreshold, U8, setPDDgdErrorThreshold, U8, (Place{92, 4, 2})),
    PAIR(getBootMode, U8, setBootMode, U8, bytesAt(93, 1)),
    PAIR(getCacheOffloadEncryptionType, U8, setCacheOffloadEncryptionType, U8, bytesAt(126, 1)),
    GETTER(getCtrlDMHI, U16, bytesAt(127, 1)),
    PAIR(getFirstDevicePersistentId, U16, setFirstDevicePersistentId, U32, bytesAt(128, 2)),
    PAIR(getPcieRefClkOverride, U8, setPcieRefClkOverride, U8, bytesAt(130, 1)),
    PAIR(getPciePERSTOverride, U8, setPciePERSTOverride, U8, bytesAt(131, 1)),
    PAIR(getSmartPollIntervalNVMe, U16, setSmartPollIntervalNVMe, U16, bytesAt(144, 2)),
    PAIR(getSmartPollCommandTimeout, U16, setSmartPollCommandTimeout, U16, bytesAt(146, 2)),
    {"getHddSpindown", bytesAt(148, 1), GET_FN(getHddSpindown, U8),
     [](CtrlDataManager* m, U64 input) { return m->setHddSpindown(static_cast<U8>(input)); }, 8},
};

// Fixture for the loops over kRows. Each iteration prepares the record for one row with describe()
// and only then asks for the manager, so that the accessors work on that row's data.
class PropertyRows : public PropertyTest {
 protected:
    // Values all ones around the place, so that a neighbour that changes shows.
    void describe(const PropRow& row, U64 value, U64 populated, U64 modifiable)
    {
        // State held by the manager from the previous row would otherwise carry over, and the
        // accessors could answer from an older record.
        CtrlDataManager::resetForTest();
        // The fills come before the three puts, since a later fill would overwrite the place being
        // described.
        fw.values.fill(0xFF);
        fw.populated.fill(0xFF);
        fw.modifiable.fill(0xFF);
        put(fw.values, row.place, value);
        put(fw.populated, row.place, populated);
        put(fw.modifiable, row.place, modifiable);
    }
    static U64 sample(const PropRow& row)
    {
        // The sample must be nonzero and fit the place, or the comparison after the getter would
        // fail on a cut value. Two bits take 2, a byte takes 200, which needs its top bit, and the
        // remaining rows are 16 bits wide and take 0xBEEF, whose two bytes differ, so swapped
        // bytes would show.
        return row.place.width == 1 ? 1 : row.place.width == 2 ? 2 : row.place.width == 8 ? 200 : 0xBEEF;
    }
};

TEST_F(PropertyRows, GettersCopyTheValueAndReportTheMarks)
{
    // The mixed pairs catch a getter that swaps the two marks. In the last pair a 16-bit place has
    // just bit 0 set in each mark, and the getter still has to report true.
    struct Marks {
        U64 populated, modifiable;
    } marks[] = {{~0ull, ~0ull}, {0, ~0ull}, {~0ull, 0}, {0, 0}, {1, 1}};  // one bit of a field marks it
    for (const PropRow& row : kRows) {
        if (!row.get)
            continue;
        for (const Marks& k : marks) {
            describe(row, sample(row), k.populated, k.modifiable);
            U64 value = 0;
            // Both flags start as the opposite of the expected answer, so a getter that forgets to
            // write one of them fails the check.
            bool populated = k.populated == 0, modifiable = k.modifiable == 0;
            EXPECT_EQ(row.get(manager(), value, populated, modifiable), 0) << row.name;
            EXPECT_EQ(value, sample(row)) << row.name;
            EXPECT_EQ(populated, k.populated != 0) << row.name;
            EXPECT_EQ(modifiable, k.modifiable != 0) << row.name;
        }
    }
}

TEST_F(PropertyRows, SettersStoreTheInputCutToThePlaceAndSendOnEnd)
{
    for (const PropRow& row : kRows) {
        if (!row.set)
            continue;
        // Inputs with bits above the place: a flag takes bit 0 (2 stores 0, 3 stores 1).
        for (U64 input : {U64(2), U64(3), U64(0x12345)}) {
            // Mirrors the cast in SET_FN. The guard keeps the shift below 64, which would be
            // undefined for a U64.
            if (row.inputBits < 64)
                input &= (1ull << row.inputBits) - 1;
            // The second cut, to the place. For 0x12345, a U8 setter of a flag gets 0x45 and
            // stores 1, while the U32 setter of the 16-bit persistent id stores 0x2345.
            U64 cut = input & allOnes(row.place);
            describe(row, 0, 0, 0);  // not modifiable, not reported: the setter does not care
            // The expected record is built from this copy, taken before the setter runs, so it
            // does not depend on what a later request does to fw.values.
            PropertyRecord before = fw.values;
            // Dropping the requests of earlier rows and inputs makes the count of one below belong
            // to this call alone.
            fw.sets.clear();
            CtrlDataManager* m = manager();
            EXPECT_EQ(row.set(m, input), 0) << row.name;
            if (row.get) {
                U64 value = 0;
                bool populated = true, modifiable = true;
                // Reading back before endCtrlPropUpdate() shows that a setter changes the record
                // the manager holds, which later getters see at once.
                ASSERT_EQ(row.get(m, value, populated, modifiable), 0) << row.name;
                EXPECT_EQ(value, cut) << row.name << " before the write-back";
            }
            // Setters only collect changes; this call sends them. With input 2 a flag keeps its
            // old 0, yet one request is still expected, so calling the setter counts as a change
            // even when no bit differs.
            EXPECT_EQ(m->endCtrlPropUpdate(), 0) << row.name;
            // ASSERT rather than EXPECT, because the loop below indexes fw.sets[0], which must
            // exist.
            ASSERT_EQ(fw.sets.size(), 1u) << row.name;
            PropertyRecord expected = before;
            put(expected, row.place, cut);
            // The header is set by the request; the rest is the record as read, but the place.
            for (size_t i = 8; i < expected.size(); ++i)
                EXPECT_EQ(fw.sets[0][i], expected[i]) << row.name << " byte " << i << " input " << input;
        }
    }
}

// When the record cannot be read, the accessor must return an error, leave the caller's variables
// as they were, and leave nothing to write back. Otherwise endCtrlPropUpdate() could send a record
// that was never loaded.
TEST_F(PropertyRows, FailedLoadLeavesOutputsAndTheChangeFlag)
{
    for (const PropRow& row : kRows) {
        CtrlDataManager::resetForTest();
        // Set after the reset and before the first accessor call, so that the load triggered by
        // that call is the one that fails.
        fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;
        CtrlDataManager* m = manager();
        if (row.get) {
            // 77 fits the narrowest getter type, so it survives the casts in GET_FN. The two flags
            // start with different values, so writing the same value to both would show.
            U64 value = 77;
            bool populated = true, modifiable = false;
            EXPECT_NE(row.get(m, value, populated, modifiable), 0) << row.name;
            EXPECT_EQ(value, 77u) << row.name;
            EXPECT_TRUE(populated) << row.name;
            EXPECT_FALSE(modifiable) << row.name;
        } else {
            // Reached by the setter-only row, where a failed load has to stop the setter before it
            // marks a change.
            EXPECT_NE(row.set(m, 1), 0) << row.name;
        }
        // With nothing changed, ending the update is a success that sends no request, not an
        // error.
        EXPECT_EQ(m->endCtrlPropUpdate(), 0) << row.name;
        EXPECT_EQ(propertySets(), 0u) << row.name;
    }
}

TEST_F(PropertyTest, ExamplesOfTheAccessors)
{
    // The place is one byte but the getter's output is a U16, so 200 has to arrive without sign
    // extension.
    fw.values[127] = 200;  // dmhi
    // Three fields share byte 92: detection in bits 0 and 1, corrective action in bit 2, threshold
    // in bits 4 and 5. 0x04 sets just the middle one.
    fw.values[92] = 0x04;  // degraded media: corrective action only
    CtrlDataManager* m = manager();
    bool p = false, mod = false;
    U16 dmhi = 0;
    ASSERT_EQ(m->getCtrlDMHI(&dmhi, &p, &mod), 0);
    EXPECT_EQ(dmhi, 200);

    // Only two bits are stored, so 7 becomes 7 & 3 = 3 and byte 92 goes from 0x04 to 0x34. The
    // neighbours must still read 0 and 1.
    U8 threshold = 7;
    ASSERT_EQ(m->setPDDgdErrorThreshold(&threshold), 0);
    U8 detection = 9, corrective = 9;
    ASSERT_EQ(m->getPDDgdErrorThreshold(&threshold, &p, &mod), 0);
    ASSERT_EQ(m->getPDDgdDetectionType(&detection, &p, &mod), 0);
    ASSERT_EQ(m->getPDDgdCorrectiveAction(&corrective, &p, &mod), 0);
    EXPECT_EQ(threshold, 3);
    EXPECT_EQ(detection, 0);
    EXPECT_EQ(corrective, 1);

    // The input is 32 bits wide but the place holds 16, so the leading 1 is dropped and 0xABCD
    // remains.
    U32 id = 0x1ABCD;
    ASSERT_EQ(m->setFirstDevicePersistentId(&id), 0);
    U16 first = 0;
    ASSERT_EQ(m->getFirstDevicePersistentId(&first, &p, &mod), 0);
    EXPECT_EQ(first, 0xABCD);

    U8 rate = 250;
    ASSERT_EQ(m->setRebuildRate(&rate), 0);
    U32 disable = 1;
    ASSERT_EQ(m->setAllOnlineCtrlResetState(&disable), 0);
    ASSERT_EQ(m->endCtrlPropUpdate(), 0);
    // Four setters ran since the manager was obtained, and their changes travel together in one
    // request.
    ASSERT_EQ(fw.sets.size(), 1u);
    EXPECT_EQ(fw.sets[0][28], 250);
    EXPECT_EQ(fw.sets[0][13] >> 5 & 1, 1);  // flag 13: every online controller reset disabled
    U32 state = 0;
    // The manager still answers with the new state after the write-back.
    ASSERT_EQ(m->getAllOnlineCtrlResetState(&state, &p, &mod), 0);
    EXPECT_EQ(state, 1u);
}

// --- Properties with rules of their own -------------------------------------------

constexpr Place kSpinDownMask = bytesAt(142, 2);
constexpr Place kName = bytesAt(94, 32);

// The check gets the drive types named by the caller, the mask bit of each, and the modifiable
// mask, and answers true when the change must be refused. Only the bits of the named types have to
// be modifiable, but naming no type stands for both. With both bits needed, 0x0040 lacks 0x0080
// and is refused, while 0x00C0 passes.
TEST_F(PropertyTest, SpinDownAtShutdownModifiability)
{
    constexpr U16 kSasHddDirect = 0x0040, kSasHddExpander = 0x0080;
    struct Case {
        bool direct, nonDirect;
        U16 modifiable;
        bool refused;
    } cases[] = {
        {true, false, 0x0040, false},  // the expander bit may be locked
        {false, false, 0x0040, true},  // no type: both bits change
        {false, true, 0x0080, false},  // expander
        {false, true, 0x0040, true},   {true, false, 0x0080, true},
        {false, false, 0x00C0, false}, {true, true, 0x0040, true},  // both named: each must be modifiable
    };
    CtrlDataManager* m = manager();
    for (const Case& c : cases)
        EXPECT_EQ(
            m->isControllerPropertyNonModifiable(c.direct, kSasHddDirect, c.nonDirect, kSasHddExpander, c.modifiable),
            c.refused)
            << c.direct << c.nonDirect << " " << std::hex << c.modifiable;
    // The answer comes from the arguments alone, so no command may go out.
    EXPECT_EQ(gSent.size(), 0u);
}

// Unlike the table's properties, the spin-down getter returns its marks as whole 16-bit masks, one
// bit per setting, and the retention getter returns them as bytes. Reducing them to true or false
// would lose which bits may change.
TEST_F(PropertyTest, SpinDownMaskAndEidRetentionAreWholeFields)
{
    // The three masks differ from one another, so an output filled from the wrong record is
    // noticed.
    put(fw.values, kSpinDownMask, 0x0040);
    put(fw.populated, kSpinDownMask, 0x03FF);
    put(fw.modifiable, kSpinDownMask, 0x00C0);
    fw.values[134] = 0;
    fw.values[135] = 255;
    // Each mark is cleared for just one of the two bytes, so the order of the six outputs can be
    // told from their values.
    fw.modifiable[134] = 0;
    fw.populated[135] = 0;
    CtrlDataManager* m = manager();
    U16 value = 0, populated = 0, modifiable = 0;
    ASSERT_EQ(m->getEnableSpinDownConfiguredAtShutdown(&value, &populated, &modifiable), 0);
    EXPECT_EQ(value, 0x0040);
    EXPECT_EQ(populated, 0x03FF);
    EXPECT_EQ(modifiable, 0x00C0);
    U8 out[6] = {9, 9, 9, 9, 9, 9};
    ASSERT_EQ(m->getEIDRetentionInSec(&out[0], &out[1], &out[2], &out[3], &out[4], &out[5]), 0);
    // Values, then modifiable, then populated; I2C before PCIe.
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 255);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0xFF);
    EXPECT_EQ(out[4], 0xFF);
    EXPECT_EQ(out[5], 0);

    // 0x0300 lies outside the modifiable mask 0x00C0, and byte 134 is marked not modifiable, yet
    // both setters store their input. The mask also replaces the old 0x0040 instead of being
    // merged with it. Checking modifiability is left to the caller, for instance with
    // isControllerPropertyNonModifiable().
    ASSERT_EQ(m->setEnableSpinDownConfiguredAtShutdown(0x0300), 0);
    ASSERT_EQ(m->setEIDRetentionInSec(30, 255), 0);
    ASSERT_EQ(m->endCtrlPropUpdate(), 0);
    ASSERT_EQ(fw.sets.size(), 1u);
    EXPECT_EQ(get(fw.sets[0], kSpinDownMask), 0x0300u);
    EXPECT_EQ(fw.sets[0][134], 30);
    EXPECT_EQ(fw.sets[0][135], 255);
}

// One switch drives three neighbouring flags, 6 to 8, which lie across bytes 12 and 13. Flags
// marked not modifiable keep their old value and the call still succeeds, so a caller has to look
// at the three outputs to learn which flags were set.
TEST_F(PropertyTest, AllCopybackSetsOnlyTheModifiableFlags)
{
    struct Case {
        U32 enable;
        U64 modifiable[3];  // copyback, HDD SMART, SSD SMART
        U64 before[3];
        U64 after[3];
        // Tells whether the flag was set by the call, not its new state: switching everything off
        // stores 0 three times and reports 1 three times.
        U8 reported[3];
    } cases[] = {
        {5, {0, 0, 1}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}},
        {0, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {1, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 0, 0}},  // nothing modifiable: still written back
    };
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        fw.sets.clear();
        for (int i = 0; i < 3; ++i) {
            put(fw.modifiable, flag(6 + i), c.modifiable[i]);
            put(fw.values, flag(6 + i), c.before[i]);
        }
        // The first case passes 5, which must end up as 1 in the single modifiable flag, the SSD
        // one, while the HDD flag keeps its earlier 1 and is reported as 0.
        U32 enable = c.enable;
        U8 out[3] = {0, 0, 0};
        CtrlDataManager* m = manager();
        ASSERT_EQ(m->setAllCopyback(&enable, &out[0], &out[1], &out[2]), 0);
        ASSERT_EQ(m->endCtrlPropUpdate(), 0);
        ASSERT_EQ(fw.sets.size(), 1u);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(get(fw.sets[0], flag(6 + i)), c.after[i]) << c.enable << " flag " << i;
            EXPECT_EQ(out[i], c.reported[i]) << c.enable << " flag " << i;
        }
    }
}

// Turning host security on clears vaultin for JBOD, and turning on any of the other three clears
// host security. Those three do not clear one another, and host security leaves ATA and vaultin
// for unconfigured drives set. Turning a flag off clears that flag alone.
TEST_F(PropertyTest, SecurityFlagsExcludeEachOther)
{
    constexpr Place kVaultinJbod = flag(28), kHostSecurity = flag(29), kAta = flag(33), kVaultinUnconf = flag(34);
    using Setter = int (CtrlDataManager::*)(U8*);
    struct Case {
        const char* name;
        Setter set;
        // Input 2 separates two rules: any nonzero value triggers the clearing of the other flag,
        // but only bit 0 is stored. Host security therefore ends at 0 with vaultin JBOD cleared as
        // well.
        U8 input;
        // vaultin JBOD, host security, ATA, vaultin unconfigured after the call (all set before)
        U64 after[4];
    } cases[] = {
        {"host security on", &CtrlDataManager::setHostSecurityOnAdvHostPD, 1, {0, 1, 1, 1}},
        {"vaultin JBOD off", &CtrlDataManager::setVaultinOnAdvHostPD, 0, {0, 1, 1, 1}},
        {"vaultin JBOD on", &CtrlDataManager::setVaultinOnAdvHostPD, 1, {1, 0, 1, 1}},
        {"ATA on", &CtrlDataManager::setATAHostSecurityOnAdvHostPD, 1, {1, 0, 1, 1}},
        {"vaultin unconfigured on", &CtrlDataManager::setVaultinOnUnconfiguredPD, 1, {1, 0, 1, 1}},
        {"host security given 2", &CtrlDataManager::setHostSecurityOnAdvHostPD, 2, {0, 0, 1, 1}},
        {"ATA off", &CtrlDataManager::setATAHostSecurityOnAdvHostPD, 0, {1, 1, 0, 1}},
    };
    const Place places[4] = {kVaultinJbod, kHostSecurity, kAta, kVaultinUnconf};
    for (const Case& c : cases) {
        CtrlDataManager::resetForTest();
        fw.sets.clear();
        // All four flags start at 1, so each one the setter clears is visible.
        for (const Place& p : places)
            put(fw.values, p, 1);
        U8 input = c.input;
        CtrlDataManager* m = manager();
        // The inner parentheses are required, since a call binds tighter than ->* and would
        // otherwise be applied to c.set itself.
        ASSERT_EQ((m->*c.set)(&input), 0) << c.name;
        ASSERT_EQ(m->endCtrlPropUpdate(), 0) << c.name;
        ASSERT_EQ(fw.sets.size(), 1u) << c.name;
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(get(fw.sets[0], places[i]), c.after[i]) << c.name << " flag " << i;
    }
}

TEST_F(PropertyTest, NameIsPrintableTextAndNeverLongerThanItsField)
{
    // Tab, 0x7F and 0xC8 each turn into one space, hence the two spaces before Z. The Z also ends
    // the hex escape; a letter from A to F there would be read as part of it.
    const char raw[] = "Ctrl\tA\x7F\xC8Z";
    memcpy(fw.values.data() + 94, raw, sizeof raw);
    CtrlDataManager* m = manager();
    char buffer[40] = {};
    bool populated = false, modifiable = false;
    ASSERT_EQ(m->getName(buffer, &populated, &modifiable), 0);
    EXPECT_STREQ(buffer, "Ctrl A  Z");
    EXPECT_TRUE(populated);
    EXPECT_TRUE(modifiable);

    // 31 characters and the terminator fill the 32 bytes exactly, so this is the longest name
    // accepted. One character more is refused as a whole, not cut, and the name stored before it
    // stays in place.
    std::string longest(31, 'n');
    ASSERT_EQ(m->setName(longest.c_str()), 0);
    std::string tooLong(32, 'x');
    EXPECT_EQ(m->setName(tooLong.c_str()), -1);
    ASSERT_EQ(m->endCtrlPropUpdate(), 0);
    ASSERT_EQ(fw.sets.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fw.sets[0].data() + 94), 31), longest);
    EXPECT_EQ(fw.sets[0][125], 0);  // the terminator in the field's last byte
    // Byte 126 belongs to the next property and must not be touched by a name of full length.
    EXPECT_EQ(fw.sets[0][126], fw.values[126]);

    // A refused name alone changes nothing: no write-back.
    EXPECT_EQ(m->setName(tooLong.c_str()), -1);
    EXPECT_EQ(m->endCtrlPropUpdate(), 0);
    EXPECT_EQ(fw.sets.size(), 1u);

    // Not reported: the caller's buffer stays as it was.
    CtrlDataManager::resetForTest();
    // Clearing the marks of the field's first byte is enough for the whole name to count as not
    // reported and not modifiable.
    fw.populated[94] = 0;
    fw.modifiable[94] = 0;
    char mine[40] = "as it was";
    populated = modifiable = true;
    // The manager is fetched again after the reset instead of going on with m. The call returns 0
    // even though there is no name, so callers must look at populated before using the buffer.
    ASSERT_EQ(manager()->getName(mine, &populated, &modifiable), 0);
    EXPECT_STREQ(mine, "as it was");
    EXPECT_FALSE(populated);
    EXPECT_FALSE(modifiable);
}

// Four fields are packed into the bits from byte 132 on. The mode has two of them, one for the
// mode in force, which the getter reads, and one for the mode requested, which the setter writes.
TEST_F(PropertyTest, OutOfBandModeAndInstance)
{
    // Bit positions count on past the first byte: the interface takes bits 6 to 8 and so crosses
    // into byte 133, where the instance follows from bit 9. A store confined to single bytes would
    // damage one of them.
    constexpr Place kMode{132, 0, 3}, kRequested{132, 3, 3}, kInterface{132, 6, 3}, kInstance{132, 9, 4};
    put(fw.values, kMode, 2);
    put(fw.values, kInterface, 5);
    put(fw.values, kInstance, 6);
    put(fw.modifiable, kMode, 0);     // mode in force not modifiable ...
    put(fw.populated, kInstance, 0);  // ... instance not reported
    CtrlDataManager* m = manager();
    U8 mode = 0, id = 0;
    bool modifiable = true, populated = false;
    // These getters take modifiable before populated, the reverse of the table's getters. As both
    // are bool pointers, the compiler would not notice a swap; the test gives the two marks
    // different values so that one shows.
    ASSERT_EQ(m->getOOBDiscoveryMode(&mode, &modifiable, &populated), 0);
    EXPECT_EQ(mode, 2);
    EXPECT_FALSE(modifiable);
    EXPECT_TRUE(populated);
    modifiable = false, populated = true;
    ASSERT_EQ(m->getOOBInstanceID(&id, &modifiable, &populated), 0);
    EXPECT_EQ(id, 6);
    EXPECT_TRUE(modifiable);
    EXPECT_FALSE(populated);

    ASSERT_EQ(m->setOOBDiscoveryMode(1), 0);
    ASSERT_EQ(m->getOOBDiscoveryMode(&mode, &modifiable, &populated), 0);
    EXPECT_EQ(mode, 2);  // the mode in force, not the one asked for
    // 0x1F has five bits and the field four, so 15 is stored and the extra bit must not spill into
    // what follows.
    ASSERT_EQ(m->setOOBInstanceID(0x1F), 0);
    ASSERT_EQ(m->endCtrlPropUpdate(), 0);
    ASSERT_EQ(fw.sets.size(), 1u);
    // A request for mode 1 leaves the mode in force at 2 in the record sent, and the interface
    // between the two written fields keeps its 5.
    EXPECT_EQ(get(fw.sets[0], kMode), 2u);
    EXPECT_EQ(get(fw.sets[0], kRequested), 1u);
    EXPECT_EQ(get(fw.sets[0], kInterface), 5u);
    EXPECT_EQ(get(fw.sets[0], kInstance), 15u);
}

}  // namespace
}  // namespace ctrltest
