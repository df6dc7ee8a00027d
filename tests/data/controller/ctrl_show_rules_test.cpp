// The row rules of the controller show sections over records a test sets field by
// field: which rows a populated bit, a value or a combination of both brings, the
// texts of their codes, the words of the wording, and the health judgement's order
// of findings over drives, virtual drives and enclosures the test stands in for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/volume/VdDataQki.h"
#include "data/volume/VolumeDataManager.h"
#include "model/ControllerExplorer.h"
#include "output/messages/Resource.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/Ak8Requests.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Properties.h"

namespace ctrltest {
namespace {

using showtest::has;
using showtest::keysOf;
using showtest::numberAt;
using showtest::textAt;

// The fixture works in two steps: a test writes values and populated masks into the records in fw,
// then asks a section builder of the manager for its rows. CtrlDataManager::resetForTest between
// rounds drops what the manager holds but leaves fw alone, so fields set in an earlier round still
// count in a later one.
class ShowRulesTest : public CtrlTest {
 protected:
    // The base set-up runs first, so that the clearing of the populated copies below has the last
    // word over whatever it prepared.
    void SetUp() override
    {
        CtrlTest::SetUp();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        // Nothing reported unless a case says so.
        fw.populatedStatic.fill(0);
        fw.populatedDynamic.fill(0);
        fw.populated.fill(0);
        // gResStr and isOEMkl are globals that outlive a test. Their values are kept here and put
        // back in TearDown, because some tests change the wording or leave isOEMkl true.
        savedWords_ = gResStr;
        gResStr = Resource::getInstance();
        // Word set 1 is the baseline the expected texts assume. Tests that switch to 3 expect
        // other words, such as Volumes in place of Virtual Drives.
        gResStr->setOemString(1);
        savedKle_ = isOEMkl;
        isOEMkl = false;
    }
    void TearDown() override
    {
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        Resource::resetForTest();
        gResStr = savedWords_;
        isOEMkl = savedKle_;
        // This flag is not saved in SetUp but set to a fixed false, because a test that raises it
        // would otherwise add the MF column to the system row of later tests.
        isAnyMFCtrlPresent = false;
        CtrlTest::TearDown();
    }
    // A field of the static or dynamic information or the properties: its value and
    // whether the populated copy reports it.
    void info(const char* name, U32 value, bool reported = true)
    {
        // The static table is searched first, so a name found in both tables would set the static
        // field. The early return keeps the dynamic lookup, and its assertion, for names the
        // static table lacks.
        if (const QK8_FIELD* f = qk8FindField(kQk8CtrlStaticInfoFieldTable, name)) {
            qk8SetField(fw.staticInfo.data(), *f, value);
            // The mask is written as all ones, not as 1. Rules that want a populated copy of
            // exactly 1 therefore need the byte written directly, after this helper has run. With
            // reported false the value still lands in the value copy, which lets a test tell the
            // two copies apart.
            qk8SetField(fw.populatedStatic.data(), *f, reported ? 0xFFFFFFFF : 0);
            return;
        }
        const QK8_FIELD* f = qk8FindField(kQk8CtrlDynamicInfoFieldTable, name);
        // A fatal assertion in a helper leaves only the helper. A misspelt field name marks the
        // test as failed, but the test body goes on running.
        ASSERT_NE(f, nullptr) << name;
        qk8SetField(fw.dynamicInfo.data(), *f, value);
        qk8SetField(fw.populatedDynamic.data(), *f, reported ? 0xFFFFFFFF : 0);
    }
    // The controller properties have their own pair of buffers, values and populated, apart from
    // the static and dynamic information, so their names are looked up in a table of their own.
    void property(const char* name, U32 value, bool reported = true)
    {
        const QK8_FIELD* f = qk8FindField(kQk8CtrlPropertiesFieldTable, name);
        ASSERT_NE(f, nullptr) << name;
        qk8SetField(fw.values.data(), *f, value);
        qk8SetField(fw.populated.data(), *f, reported ? 0xFFFFFFFF : 0);
    }
    // Taking a member pointer lets one helper run any builder of this shape. The status check is
    // non-fatal, so the object comes back even after a mismatch and the row checks that follow
    // still report.
    json::Object section(int (CtrlDataManager::*build)(json::Object&), int expected = 0)
    {
        json::Object o;
        EXPECT_EQ((manager()->*build)(o), expected);
        return o;
    }

    Resource* savedWords_ = nullptr;
    bool savedKle_ = false;
};

// --- Supported controller operations: the rule kinds ----------------------------------

struct OpCase {
    // This becomes the suffix of the generated test name, so it has to be unique within the suite
    // and made of letters and digits.
    const char* name;
    const char* field;
    // The value goes into the value copy whatever the next member says, so a case can set a bit
    // that the firmware does not report.
    U32 value;
    bool reported;
    const char* key;
    // Null asks for the key to be missing, which differs from an empty string: that would ask for
    // a row whose text is empty.
    const char* text;  // null: no row
};

// Joining the fixture with the parameter interface gives each case its own SetUp, so a field set
// for one case cannot reach the next.
class AdapterOperationRules : public ShowRulesTest, public ::testing::WithParamInterface<OpCase> {};

TEST_P(AdapterOperationRules, RowFollowsItsRule)
{
    const OpCase& c = GetParam();
    info(c.field, c.value, c.reported);
    json::Object o = section(&CtrlDataManager::getShowSupportedAdpOperations);
    // The null check has to come first, as c.text is otherwise compared as a string.
    if (c.text == nullptr)
        EXPECT_FALSE(showtest::has(o, c.key));
    else
        EXPECT_EQ(textAt(o, c.key), c.text);
}

// Three kinds of row show here. A "Both" row is there regardless and says Yes only for a bit that
// is set and reported, so value 1 unreported gives No. A "Populated" row vanishes when unreported
// and says No for 0. A "SetOnly" row vanishes for 0 as well. The remaining cases cover codes: a
// value without a text, such as 3 for the SAS link speed, drops the row, and deviceMgmtFwOnly
// reads inverted, 1 giving No.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AdapterOperationRules,
    ::testing::Values(
        OpCase{"BothUnreported", "adapterOperations.supportEnclAffinity", 1, false, "Support Enclosure Affinity", "No"},
        OpCase{"BothClear", "adapterOperations.supportEnclAffinity", 0, true, "Support Enclosure Affinity", "No"},
        OpCase{"BothSet", "adapterOperations.supportEnclAffinity", 1, true, "Support Enclosure Affinity", "Yes"},
        OpCase{"PopulatedUnreported", "adapterOperations.supportMultiFunction", 1, false, "Support Controller Function",
               nullptr},
        OpCase{"PopulatedClear", "adapterOperations.supportMultiFunction", 0, true, "Support Controller Function",
               "No"},
        OpCase{"SetOnlyClear", "adapterOperations.supportDualFWUpdate", 0, true, "Support Dual FW Update", nullptr},
        OpCase{"SetOnlySet", "adapterOperations.supportDualFWUpdate", 1, true, "Support Dual FW Update", "Yes"},
        OpCase{"TwoBitThree", "adapterOperations.supportLKM", 3, true, "Support LKM",
               "Yes, Supported using both in-band and out-of-band command"},
        OpCase{"TwoBitUnreported", "adapterOperations.supportLKM", 3, false, "Support LKM", nullptr},
        OpCase{"SasSpeedThreeHasNoText", "adapterOperations.supportSASLinkSpeedSet", 3, true,
               "Support limiting of SAS Link speed", nullptr},
        OpCase{"LockKeyProtection", "adapterOperations.supportLockKeyApplyThrottle", 2, true, "Lock Key Protection",
               "Only Time delay after Failed attempt"},
        OpCase{"DeviceAssignmentInverted", "ctrlFuncs.deviceMgmtFwOnly", 1, true,
               "Support Controller Function Device assignment", "No"},
        OpCase{"DeviceAssignmentClear", "ctrlFuncs.deviceMgmtFwOnly", 0, true,
               "Support Controller Function Device assignment", "Yes"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ShowRulesTest, AllUnreportedGivesTheBothBitRowsOnly)
{
    json::Object o = section(&CtrlDataManager::getShowSupportedAdpOperations);
    // The ranges add up as 14 + 23 + 12 + 2 + 16 = 67. A new row that appears without being
    // reported changes this count, while one that needs its populated bit does not.
    EXPECT_EQ(o.Size(), 67u);  // keys 1-14, 17-39, 41-52, 55, 56, 58-73
    for (const std::string& key : keysOf(o))
        EXPECT_EQ(textAt(o, key), "No") << key;
    // Drive and virtual drive operations have no row that stands without a populated field, so
    // both objects stay empty here.
    EXPECT_TRUE(section(&CtrlDataManager::getShowSupportedPDOperations).Empty());
    EXPECT_TRUE(section(&CtrlDataManager::getShowSupportedVDOperations).Empty());
}

TEST_F(ShowRulesTest, LinkSpeedMixRowsHangOnTheirSettings)
{
    // Both mix bits are set and reported, yet the first round expects neither per-Phy nor per-Link
    // row, because the matching speed settings are 0.
    info("adapterOperations.supportSASLinkSpeedMix", 1);
    info("adapterOperations.supportPCIeLinkSpeedMix", 1);
    info("adapterOperations.supportSASLinkSpeedSet", 0);
    info("adapterOperations.supportPCIeLinkSpeedSet", 0);
    json::Object o = section(&CtrlDataManager::getShowSupportedAdpOperations);
    EXPECT_FALSE(showtest::has(o, "Support limiting of SAS Link speed per Phy"));
    EXPECT_FALSE(showtest::has(o, "Support limiting of PCIe Link Speed per Link"));
    // The mix bits are not set again after this reset. They remain in fw, and the second round
    // depends on them.
    CtrlDataManager::resetForTest();
    // Setting 3 has no text of its own, so its row is missing, but it is not 0 and so still lets
    // the per-Phy row appear.
    info("adapterOperations.supportSASLinkSpeedSet", 3);
    info("adapterOperations.supportPCIeLinkSpeedSet", 1);
    o = section(&CtrlDataManager::getShowSupportedAdpOperations);
    EXPECT_FALSE(showtest::has(o, "Support limiting of SAS Link speed"));
    EXPECT_EQ(textAt(o, "Support limiting of SAS Link speed per Phy"), "Yes");
    EXPECT_EQ(textAt(o, "Support limiting of PCIe Link Speed per Link"), "Yes");
}

TEST_F(ShowRulesTest, FailedPropertiesLoadLeavesTheOperationsEmpty)
{
    // Failures are keyed by command code. The rows under test come from the controller
    // information, yet a failed properties load alone makes the builder return kFail before it
    // adds a row.
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;
    json::Object o;
    EXPECT_EQ(manager()->getShowSupportedAdpOperations(o), static_cast<int>(kFail));
    EXPECT_TRUE(o.Empty());
}

TEST_F(ShowRulesTest, DriveAndVirtualDriveOperationRows)
{
    // Value 3 is reported here and still brings no row, while supportWCE with 0 brings a No. The
    // exact key list below checks both at once.
    info("pdOperations.supportManualPDPowerState", 3);
    info("pdOperations.supportWCE", 0);
    info("ldOperations.supportOCE", 1);
    info("ldOperations.supportUnmapForR0LDs", 1);
    json::Object pd = section(&CtrlDataManager::getShowSupportedPDOperations);
    EXPECT_EQ(keysOf(pd), (std::vector<std::string>{"Support WCE"}));
    EXPECT_EQ(textAt(pd, "Support WCE"), "No");
    json::Object vd = section(&CtrlDataManager::getShowSupportedVDOperations);
    EXPECT_EQ(textAt(vd, "Support Online Capacity expansion"), "Yes, with VD Expansion only");
    EXPECT_EQ(textAt(vd, "Support Unmap for RAID 0 VDs"), "Yes");

    // Each case resets the manager and overwrites supportOCE, so the cases do not depend on their
    // order. The last one also shows that isOEMkl changes the key itself, from Support Online
    // Capacity expansion to Support Expansion.
    struct {
        U32 oce;
        bool kle;
        const char* key;
        const char* text;
    } cases[] = {{2, false, "Support Online Capacity expansion", "Yes, with VD Expansion and addition of Drives only"},
                 {3, false, "Support Online Capacity expansion", ""},
                 {0, true, "Support Expansion", "No"}};
    for (const auto& c : cases) {
        CtrlDataManager::resetForTest();
        // The last case leaves this true, and TearDown restores the value saved at the start.
        isOEMkl = c.kle;
        info("ldOperations.supportOCE", c.oce);
        EXPECT_EQ(textAt(section(&CtrlDataManager::getShowSupportedVDOperations), c.key), c.text) << c.oce;
    }
}

// --- Maximum configuration --------------------------------------------------------------

TEST_F(ShowRulesTest, MaxConfigOfNothingReportedIsOneRow)
{
    json::Object o = section(&CtrlDataManager::getShowMaxConfig);
    // Comparing the whole key list proves that nothing else slipped in. This one row stands
    // without a populated field and shows 0.
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{"Max VD's per Array in configuration"}));
    EXPECT_EQ(numberAt(o, "Max VD's per Array in configuration"), 0);
}

TEST_F(ShowRulesTest, MaxConfigSpecialRows)
{
    // Two 16-bit counts are added and the sum wraps: 40000 + 30000 = 70000, which leaves 70000 -
    // 65536 = 4464 as the number of JBODs.
    info("supportedFWConfig.maxHostPDs", 40000);
    info("supportedFWConfig.maxAdvHostPDs", 30000, false);  // the sum takes both values
    // The top bit is set on purpose: the row has to show 2147483648, which a signed 32-bit
    // conversion would turn negative.
    info("maxRequestSizeInBytes", 0x80000000u);
    info("supportedFWConfig.maxArraysPerDedHSP", 1);
    // The write has to follow the info call above, which fills the populated copy with all ones
    // and would overwrite the 1.
    fw.populatedStatic[239] = 1;  // the populated copy of this field is exactly 1
    info("adapterOperations.supportLimitedDedHSP", 0);
    json::Object o = section(&CtrlDataManager::getShowMaxConfig);
    EXPECT_EQ(numberAt(o, "Max JBODs"), 70000 - 65536);
    EXPECT_EQ(numberAt(o, "Max Data Transfer Size(Bytes)"), 0x80000000l);
    EXPECT_EQ(numberAt(o, "Max Arrays Per DedicatedHSPs"), 1);
    // A controller that limits dedicated spares, or a populated copy other than 1.
    CtrlDataManager::resetForTest();
    // The populated byte is still 1 from the first round, so the limit bit alone takes the row
    // away.
    info("adapterOperations.supportLimitedDedHSP", 1);
    EXPECT_FALSE(showtest::has(section(&CtrlDataManager::getShowMaxConfig), "Max Arrays Per DedicatedHSPs"));
    CtrlDataManager::resetForTest();
    info("adapterOperations.supportLimitedDedHSP", 0);
    // Now the limit bit is 0 again and only the populated copy differs, so each of the two
    // conditions is checked by itself.
    fw.populatedStatic[239] = 2;
    EXPECT_FALSE(showtest::has(section(&CtrlDataManager::getShowMaxConfig), "Max Arrays Per DedicatedHSPs"));
}

// --- Capabilities ----------------------------------------------------------------------

TEST_F(ShowRulesTest, CapabilityLists)
{
    json::Object none = section(&CtrlDataManager::getShowCapabilities);
    EXPECT_EQ(textAt(none, "Supported Drive Interfaces"), "None");
    EXPECT_EQ(textAt(none, "Supported RAID Levels"), "None");

    CtrlDataManager::resetForTest();
    // One bit of the 1E family is enough to be named RAID10. It stays set in the next round, where
    // raidLevel_10 is set too, and the list there still names RAID10 once.
    info("raidLevels.raidLevel_1E_RLQ0", 1);
    EXPECT_EQ(textAt(section(&CtrlDataManager::getShowCapabilities), "Supported RAID Levels"), "RAID10");

    CtrlDataManager::resetForTest();
    info("raidLevels.raidLevel_0", 1);
    info("raidLevels.raidLevel_00", 1);
    info("raidLevels.raidLevel_1", 1);
    info("raidLevels.raidLevel_10", 1);
    info("raidLevels.raidLevel_1E0_RLQ0", 1);
    info("pdSupport.allowSSDHDDMixInLD", 0);
    // Value 5 is binary 101, bits 0 and 2, and the list it gives has three words.
    info("supportedLDPolicy.cachePolicy", 5);
    info("stripSizeSSD.stripSize256K", 1);
    // A reported 0 keeps the NVMe strip size row with an empty text. The HDD strip sizes, of which
    // no field is reported, have no row at all.
    info("stripSizeNVMe.stripSize64K", 0);
    // 0x0A is binary 1010, bits 1 and 3, which come out as the two sizes 128KiB and 512KiB in
    // rising order.
    info("supportedLDCacheBypassIOSize", 0x0A);
    // The value is set but not reported, so HDD must not be named among the media types.
    info("pdSupport.ctrlSupportsHDD", 1, false);
    json::Object o = section(&CtrlDataManager::getShowCapabilities);
    EXPECT_EQ(textAt(o, "Supported RAID Levels"), "RAID0, RAID00, RAID1, RAID10");
    EXPECT_EQ(textAt(o, "Mix of SSD/HDD in VD"), "Not Allowed");
    EXPECT_EQ(textAt(o, "Supported VD Cache Policy"), "WriteThrough, WriteBack, ReadAheadAlways");
    EXPECT_EQ(textAt(o, "Supported VD SSD Strip Size"), "256KiB");
    EXPECT_EQ(textAt(o, "Supported VD NVMe Strip Size"), "");
    EXPECT_FALSE(showtest::has(o, "Supported VD HDD Strip Size"));
    EXPECT_EQ(textAt(o, "Supported VD Cachebypass size"), "Cachebypass-128KiB, Cachebypass-512KiB");
    EXPECT_EQ(textAt(o, "Supported Drive Media Types"), "");
}

// --- Properties, LD defaults and OOB rows ---------------------------------------------

TEST_F(ShowRulesTest, PropertiesOfNothingReportedWithoutVirtualDrivesIsEmpty)
{
    // The LD Defaults table is missing here too, as it depends on the number of virtual drives the
    // controller supports, which is 0 in this test.
    EXPECT_TRUE(section(&CtrlDataManager::getShowProperties).Empty());
}

TEST_F(ShowRulesTest, PropertyValueTexts)
{
    // A code without a name is shown as its number followed by Unknown, so the row is not lost.
    property("coercionMode", 5);
    // These two flags say what is disabled while the rows say what is possible, so 0 gives Yes and
    // 1 gives No.
    property("OnOffProperties.flags.disableAllOnlineCtrlReset", 0);
    property("OnOffProperties.flags.disableAutoOnlineCtrlReset", 1);
    // A persistent id of 0 is a real id and appears as a number. 0xFFFF, used in the second round,
    // is the value shown as None.
    property("firstDevicePersistentId", 0);
    property("EIDRetentionInSec.i2cTransport", 30);
    // A rate of 0 is reported and has to appear as 0, not be taken for a missing one.
    property("rebuildRate", 0);
    property("oceRate", 10);
    property("OnOffProperties.flags.deviceReportingOrder", 1);
    json::Object o = section(&CtrlDataManager::getShowProperties);
    EXPECT_EQ(textAt(o, "Drive Coercion Mode"), "5 (Unknown)");
    EXPECT_EQ(textAt(o, "All Online Controller Reset"), "Yes");
    EXPECT_EQ(textAt(o, "Auto Online Controller Reset"), "No");
    EXPECT_EQ(numberAt(o, "First Reporting Device Persistent Id"), 0);
    EXPECT_EQ(textAt(o, "EID retention with i2c transport"), "EID retention upon a MPI soft reset for 30 seconds");
    EXPECT_EQ(numberAt(o, "Rebuild Rate(%)"), 0);
    EXPECT_EQ(numberAt(o, "OCE Rate(%)"), 10);
    EXPECT_EQ(textAt(o, "Device Reporting Order"), "Logical drives are reported prior to JBOD devices.");
    // maxLDs has not been set, so the defaults table is left out of the section.
    EXPECT_FALSE(showtest::has(o, "LD Defaults"));

    CtrlDataManager::resetForTest();
    // The second round runs with both wording switches changed. oceRate is still 10 from the first
    // round and now appears under Transformation Rate(%), and the spin-down and SMART rows use
    // Spare and JBOD Drives in their keys.
    isOEMkl = true;
    property("firstDevicePersistentId", 0xFFFF);
    property("OnOffProperties.flags.enableSpinDownHS", 1);
    property("OnOffProperties.flags.failAdvHostPdOnSMARTer", 0);
    gResStr->setOemString(3);
    o = section(&CtrlDataManager::getShowProperties);
    EXPECT_EQ(numberAt(o, "Transformation Rate(%)"), 10);
    EXPECT_EQ(textAt(o, "First Reporting Device Persistent Id"), "None");
    EXPECT_EQ(textAt(o, "SpinDown Spare"), "Yes");
    EXPECT_EQ(textAt(o, "Fail On Smart Error-JBOD Drives"), "No");
}

TEST_F(ShowRulesTest, LdDefaultsHoldSixRowsOfFourMembers)
{
    // A non-zero maxLDs brings the table into the section. The operator[] lookup further down
    // relies on the key being there.
    info("supportedFWConfig.maxLDs", 64);
    property("ldDefaultSSD.stripSize", 7);
    // One policy value feeds two rows: 4 gives WriteThrough for the write cache and Read Ahead for
    // the read cache.
    property("ldDefaultSSD.cachePolicy", 4);
    // This field is set to 5 and reported, but its row is expected to show a dash like the
    // unreported ones.
    property("ldDefaultSSD.cacheBypassIOSize", 5);
    json::Object o = section(&CtrlDataManager::getShowProperties);
    const json::Array& rows = o["LD Defaults"];
    ASSERT_EQ(rows.Size(), 6u);
    const char* properties[] = {"Strip Size",          "Write Cache Policy",
                                "Read Cache Policy",   "Drive Write Cache Policy",
                                "Cache Bypass IOSize", "Cache Bypass Mode"};
    // The entries run parallel to the property names above, one for each of the six rows. HDD
    // columns stay dashes because no ldDefaultHDD field is set.
    const char* ssd[] = {"64 KiB", "WriteThrough", "Read Ahead", "-", "-", "-"};
    for (unsigned i = 0; i < 6; ++i) {
        const json::Object& row = rows[i];
        EXPECT_EQ(keysOf(row), (std::vector<std::string>{"Property", "HDD_Default", "SSD_Default", "NVMe_Default"}));
        EXPECT_EQ(textAt(row, "Property"), properties[i]);
        EXPECT_EQ(textAt(row, "HDD_Default"), "-");
        EXPECT_EQ(textAt(row, "SSD_Default"), ssd[i]) << properties[i];
    }
}

TEST_F(ShowRulesTest, DiscoveryModeNames)
{
    // The index is the code: 0 to 2 have names, 3 to 6 fall back to Unknown, and 7 is the one that
    // reads None.
    const char* names[] = {"I2C", "I3C", "Auto", "Unknown", "Unknown", "Unknown", "Unknown", "None"};
    for (U8 code = 0; code < 8; ++code)
        EXPECT_STREQ(manager()->getDiscoveryModeName(code), names[code]);
}

TEST_F(ShowRulesTest, OobRowsFollowTheirPopulatedFields)
{
    property("i3cProgram.discoveryModeSetting", 2);
    property("i3cProgram.currentOOBInterface", 5);  // I2C and PCIe
    property("i3cProgram.instanceID", 10);
    json::Array ok, failed;
    EXPECT_EQ(manager()->processShowOOBMode(ok, failed), 0);
    EXPECT_TRUE(failed.Empty());
    // The size is checked fatally, because the lines below index into the array. Rows come in a
    // fixed order: discovery mode, current interface, instance id.
    ASSERT_EQ(ok.Size(), 3u);
    EXPECT_EQ(textAt(ok[0], "Prop"), "Discovery Mode");
    EXPECT_EQ(textAt(ok[0], "Description"), "Auto");
    EXPECT_EQ(textAt(ok[1], "Description"), "I2C, PCIe");
    // The instance id is written in hexadecimal without padding, so 10 becomes 0xA.
    EXPECT_EQ(textAt(ok[2], "Description"), "0xA");
    json::Object o = section(&CtrlDataManager::getShowProperties);
    EXPECT_FALSE(showtest::has(o, "Requested Discovery Mode"));
    EXPECT_EQ(textAt(o, "Instance ID"), "0xA");
}

TEST_F(ShowRulesTest, OobRowsUnavailableOrFailed)
{
    // An instance id alone is not enough: the call returns -1 with one Unavailable entry, and the
    // properties section leaves the id out as well.
    property("i3cProgram.instanceID", 3);
    json::Array ok, failed;
    EXPECT_EQ(manager()->processShowOOBMode(ok, failed), -1);
    ASSERT_EQ(failed.Size(), 1u);
    EXPECT_EQ(textAt(failed[0], "ErrMsg"), "Unavailable");
    EXPECT_EQ(textAt(failed[0], "ErrType"), "CLI");
    EXPECT_FALSE(showtest::has(section(&CtrlDataManager::getShowProperties), "Instance ID"));

    CtrlDataManager::resetForTest();
    fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;
    json::Array ok2, failed2;
    // A failed load is told apart from unavailable settings by its status, kFail here against -1
    // above, and by a single entry named after the settings as a whole.
    EXPECT_EQ(manager()->processShowOOBMode(ok2, failed2), static_cast<int>(kFail));
    EXPECT_TRUE(ok2.Empty());
    ASSERT_EQ(failed2.Size(), 1u);
    EXPECT_EQ(textAt(failed2[0], "Prop"), "OOB Mode settings");
    EXPECT_EQ(textAt(failed2[0], "Status"), "Failed");
}

// --- Status section --------------------------------------------------------------------

TEST_F(ShowRulesTest, StatusKeyTexts)
{
    // Value 3 sets bits 0 and 1 and names both providers, joined by a comma without a space. The 4
    // given to ekmKey sets a bit without a name, so that row is there with an empty text.
    info("keyProvider.secretKey", 3);
    info("keyProvider.ekmKey", 4);
    info("adapterOperations.supportCacheOffloadEncryption", 1);
    // With offload encryption supported, a type mask of 0 still gets a row, reading Unknown.
    info("cacheOffloadEncryptTypes", 0);
    // 5 sets bits 0 and 2, and the row joins the texts of both.
    info("reconfigureTypes", 5);
    info("lockKeyBinding", 2);
    json::Object o = section(&CtrlDataManager::getShowStatus);
    EXPECT_EQ(textAt(o, "Boot Time Secret Key Provider"), "OOB,In-band");
    EXPECT_EQ(textAt(o, "EKM Key Provider"), "");
    EXPECT_EQ(textAt(o, "CacheOffload Encrypt Types"), "Unknown");
    EXPECT_EQ(textAt(o, "Reconfigure types"),
              "Full list of NVMe configuration, All existing name-spaces will be deleted first., Add to existing NVMe "
              "configuration");
    EXPECT_EQ(textAt(o, "Security Type"), "LKM(Passphrase enabled)");
    // The personality list holds no current entry.
    EXPECT_EQ(textAt(o, "Controller Personality"), "Unknown");
    EXPECT_EQ(textAt(o, "Controller Status"), "Optimal");
    // The reason row appears only together with findings, so an Optimal status comes without it.
    EXPECT_FALSE(showtest::has(o, "Status Reason"));
}

TEST_F(ShowRulesTest, StatusAlwaysKeysWithNothingReported)
{
    // The bit is set and reported, yet the exact key list below has no row for a managed drive
    // count.
    info("pdOperations.supportManagedPD", 1);  // the drive count is the firmware's alone
    json::Object o = section(&CtrlDataManager::getShowStatus);
    // Vector comparison makes order count as well as presence, so moving a row in the section
    // breaks this test.
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{
                             "Controller Status", "Controller must be rebooted to complete security operation",
                             "Controller has booted into safe mode", "Personality Change Pending",
                             "Security Key Rekey Pending", "Reconfigure types", "Controller Personality"}));
    EXPECT_EQ(textAt(o, "Reconfigure types"), "NVMe reconfigure is not supported");
}

// --- Health judgement ----------------------------------------------------------------------

// What a drive or virtual drive answers in a test.
struct FakeDrive {
    // The defaults describe a drive without findings, so a test names just the answers that should
    // differ.
    std::string lun = "Good";
    bool unsupported = false, corrupt = false, locked = false, bandOpen = false, foreign = false, recover = false;
    // Any value other than 0 stands for units that could not be read. The text in lun is then
    // still written but comes with a failed status.
    int lunStatus = 0;
};
struct FakeVd {
    // State 3 is the one judged optimal. Other states, such as 2, bring a finding.
    unsigned char state = 3;
};

// Drive and virtual-drive data that answer the judgement's questions as a test says;
// everything else as the firmware's data objects would.
class FakeDriveData : public PdDataQki {
 public:
    FakeDriveData(Controller* c, U16 id, const FakeDrive& f) : PdDataQki(c, new PdIdQki(0, id, id, 0xFFFF)), f_(f) {}
    // The comma expression assigns the answer first and then returns 0, the success status of
    // these calls.
    int isDriveSupported(bool* out) override { return *out = !f_.unsupported, 0; }
    int getDriveFormatCorruptStatus(bool* out) override { return *out = f_.corrupt, 0; }
    // Unlike its neighbours this call returns a bool, so success is true here, not 0.
    bool isLocked(bool* out) override { return *out = f_.locked, true; }
    int isDatabandNotLocked(bool* out) override { return *out = f_.bandOpen, 0; }
    // The second output is left untouched, so a caller gets nothing from it. The status comes from
    // the test, which lets a drive fail this one question while answering the others.
    int getShortLUNStatus(std::string* text, U8*) override
    {
        *text = f_.lun;
        return f_.lunStatus;
    }
    int doesPdContainFrnCfg(bool* out) override { return *out = f_.foreign, 0; }
    int isDriveRecoverRequired(bool* out) override { return *out = f_.recover, 0; }

 private:
    FakeDrive f_;
};
class FakeVdData : public VdDataQki {
 public:
    FakeVdData(Controller* c, U16 id, const FakeVd& f) : VdDataQki(c, new VdIdQki(id, id, 0)), f_(f) {}
    int getState(U8* s) override { return *s = f_.state, 0; }

 private:
    FakeVd f_;
};

class HealthTest : public ShowRulesTest {
 protected:
    // The configuration manager takes the lists and frees the elements in them.
    void drives(const std::vector<FakeDrive>& list)
    {
        auto* l = new PdList(4);
        // The list count before the add serves as the id, so the drives get 0, 1, 2 and so on in
        // the order written, which is also the order in which findings are expected.
        for (const FakeDrive& d : list)
            l->add(new PhysicalDevice(new FakeDriveData(ctrl.get(), l->getCount(), d), ctrl.get()));
        ConfigDataManager::getInstance(ctrl.get())->setPdListForTest(l);
    }
    void vds(const std::vector<FakeVd>& list)
    {
        auto* l = new VdList(4);
        for (const FakeVd& v : list)
            l->add(new VirtualDisk(new FakeVdData(ctrl.get(), l->getCount(), v), ctrl.get()));
        ConfigDataManager::getInstance(ctrl.get())->setVdListForTest(l);
    }
    std::vector<std::string> judge(U8 expectedLevel)
    {
        // 0xFF is none of the expected levels, so a judgement that never writes the level fails
        // the check. Of the levels used, 2 goes with no reasons, and 1 and 0 go with findings, 0
        // being the graver.
        U8 level = 0xFF;
        ArrayList<std::string> reasons(4);
        EXPECT_EQ(manager()->getControllerStatus(&level, &reasons), 0);
        EXPECT_EQ(level, expectedLevel);
        std::vector<std::string> out;
        for (U16 i = 0; i < reasons.getCount(); ++i)
            out.push_back(reasons.get(i));
        return out;
    }
};

// These sentences are compared word for word, as they also reach the user in the Status Reason
// row.
const char* const kMemory = "One or more uncorrectable errors are detected in the DDR memory";
const char* const kOffline = "One or more drives are in an offline state";
const char* const kCorrupt = "Drive media format is corrupted for one or more drives";
const char* const kReboot = "A system reboot is required";

TEST_F(HealthTest, HealthyControllerIsOptimalWithoutReasons)
{
    drives({FakeDrive{}});
    vds({FakeVd{}});
    EXPECT_TRUE(judge(2).empty());
}

TEST_F(HealthTest, FirstPassFindingEndsTheJudgement)
{
    // Memory errors are found in the first pass. The reboot bit and the failed drive would each
    // bring a finding of their own, and their absence from the result shows that the judgement
    // stopped.
    info("memUnCorrectableErrorCount", 3);
    info("adapterStatus.systemRebootRequired", 1);
    FakeDrive failed;
    failed.lun = "Failed";
    drives({failed});
    EXPECT_EQ(judge(0), (std::vector<std::string>{kMemory}));
}

TEST_F(HealthTest, FindingsInTheOrderTheyAreMadeEachOnce)
{
    FakeDrive corrupt, both, offline;
    corrupt.corrupt = true;
    both.corrupt = true;
    both.lun = "Offline";
    offline.lun = "Offline";
    // The first drive brings the corrupt sentence, the second repeats it and adds offline, the
    // third repeats offline. Each sentence is kept at its first place, and the reboot finding
    // follows the drives although its bit is no drive's.
    drives({corrupt, both, offline});
    info("adapterStatus.systemRebootRequired", 1);
    EXPECT_EQ(judge(0), (std::vector<std::string>{kCorrupt, kOffline, kReboot}));
}

TEST_F(HealthTest, UnusableDriveAndRecoveryAreTwoSentences)
{
    info("adapterOperations.supportNVMeRecover", 1);
    FakeDrive unusable, recover;
    unusable.lun = "Unusable";
    recover.recover = true;
    recover.lun = "Various";
    drives({unusable, recover});
    // The two sentences differ in a single article, so the check for duplicates keeps both. The
    // first comes from the unusable drive, the second from the one that needs recovery.
    EXPECT_EQ(judge(1), (std::vector<std::string>{"One or more drives are in a unusable state",
                                                  "One or more drives are in an unusable state"}));
}

TEST_F(HealthTest, DriveWhoseUnitsCannotBeReadAddsNothingButItsForeignState)
{
    FakeDrive unread;
    // Corrupt is set as well but must not be reported: once the unit status fails, the foreign
    // state is what remains of this drive.
    unread.lunStatus = -1;
    unread.corrupt = true;
    unread.foreign = true;
    drives({unread});
    EXPECT_EQ(judge(1), (std::vector<std::string>{"One or more drives are in a foreign state"}));
}

TEST_F(HealthTest, VirtualDriveNotOptimalUsesThePluralWord)
{
    FakeVd degraded;
    degraded.state = 2;
    // Two drives in state 2 still give one sentence.
    vds({FakeVd{}, degraded, degraded});
    EXPECT_EQ(judge(0), (std::vector<std::string>{"One or more Virtual Drives are not in an optimal state"}));
    gResStr->setOemString(3);
    // The reset makes the manager judge afresh with the new wording. The virtual drives are still
    // in place, as they belong to the configuration manager.
    CtrlDataManager::resetForTest();
    EXPECT_EQ(judge(0), (std::vector<std::string>{"One or more Volumes are not in an optimal state"}));
}

TEST_F(HealthTest, FailedConfigurationReadSkipsDrivesAndVirtualDrives)
{
    FakeDrive offline;
    offline.lun = "Offline";
    drives({offline});
    FakeVd degraded;
    degraded.state = 1;
    vds({degraded});
    // Both lists hold entries that would bring findings, so an Optimal result proves they were not
    // looked at. The judgement itself still returns 0, as judge() checks.
    ConfigDataManager::getInstance(ctrl.get())->setUpdateStatusForTest(kFail);
    EXPECT_TRUE(judge(2).empty());
}

TEST_F(HealthTest, IocFactsExceptions)
{
    info("pdSupport.ctrlSupportsNVMe", 1, false);  // the value copy alone decides
    // 0x0081 sets bits 0 and 7 and brings two findings of level 1.
    fw.iocExceptions = 0x0081;
    EXPECT_EQ(judge(1),
              (std::vector<std::string>{"The controller supports NVMe drives but the PCIe interface is disabled",
                                        "The controller is running a secondary firmware image"}));
    CtrlDataManager::resetForTest();
    // Bit 0 is still set beside bit 1, but the self-test failure ends the judgement with level 0,
    // so the finding bit 0 had a part in before is not repeated.
    fw.iocExceptions = 0x0003;
    EXPECT_EQ(judge(0), (std::vector<std::string>{"An SPDM self-test failure was detected."}));
    // Without the IOC facts these findings are not made.
    CtrlDataManager::resetForTest();
    // The exception bits remain 0x0003, so the missing finding is due to the failed request alone.
    fw.failures[MPI3_FUNCTION_IOC_FACTS] = 1;
    EXPECT_TRUE(judge(2).empty());
}

TEST_F(HealthTest, PreservedCacheAndEnergyPack)
{
    // The cache bit stays set for both rounds. What changes is the boot permission, which moves
    // the finding from level 1 to level 0 and alters its sentence.
    info("adapterStatus.isCachePreserved", 1);
    property("OnOffProperties.flags.allowBootWithPreservedCache", 1);
    EXPECT_EQ(judge(1), (std::vector<std::string>{"The preserved cache is present, and the controller allows booting "
                                                  "with the preserved cache"}));
    CtrlDataManager::resetForTest();
    property("OnOffProperties.flags.allowBootWithPreservedCache", 0);
    info("adapterOperations.supportEnergyPack", 1);
    QK8_ENERGY_PACK_STATUS pack{};
    // The status is 0x12. Against the error mask 0x02 it leaves bit 1, named Missing; against the
    // warning mask 0x10 it leaves bit 4, which the sentence does not mention once there is an
    // error.
    pack.fwStatus.w = (1u << 1) | (1u << 4);
    pack.fwStatusErrorMask = 1u << 1;
    pack.fwStatusWarningMask = 1u << 4;
    memcpy(fw.energyPackStatus.data(), &pack, sizeof pack);
    EXPECT_EQ(judge(0), (std::vector<std::string>{
                            "The preserved cache is present, and the controller does not allow booting with the "
                            "preserved cache",
                            "The energy pack has one or more errors, Missing."}));
}

TEST_F(HealthTest, StatusSectionJoinsTheReasons)
{
    info("adapterStatus.systemRebootRequired", 1);
    info("adapterStatus.systemShutdownRequired", 1);
    json::Object o = section(&CtrlDataManager::getShowStatus);
    EXPECT_EQ(textAt(o, "Controller Status"), "Need Attention");
    // The reasons are joined with a comma and a space, in the order the judgement found them.
    EXPECT_EQ(textAt(o, "Status Reason"), "A system reboot is required, A system shutdown is required");
}

// --- The system overview row -----------------------------------------------------------

TEST_F(HealthTest, SystemRowFallbackCells)
{
    // Nothing reported, no page, no personality, no configuration.
    ConfigDataManager::getInstance(ctrl.get())->setUpdateStatusForTest(kFail);
    json::Object row;
    // The status is kFail, yet the row is complete: each cell takes its fallback, so the overview
    // can still list this controller.
    EXPECT_EQ(manager()->getCtrlSummary(row), static_cast<int>(kFail));
    EXPECT_EQ(keysOf(row), (std::vector<std::string>{"Ctrl", "Product Name", "SASAddress", "Personality", "Status",
                                                     "PD(s)", "VD(s)", "VNOpt", "EPack", "SerialNumber"}));
    EXPECT_EQ(textAt(row, "Product Name"), "-");
    EXPECT_EQ(textAt(row, "SASAddress"), "-");
    EXPECT_EQ(textAt(row, "Personality"), "Unknown");
    EXPECT_EQ(textAt(row, "Status"), "Optimal");
    EXPECT_EQ(numberAt(row, "PD(s)"), 0);
    EXPECT_EQ(textAt(row, "VD(s)"), "-");
    EXPECT_EQ(textAt(row, "VNOpt"), "-");
    EXPECT_EQ(textAt(row, "EPack"), "Unavailable");
    EXPECT_EQ(textAt(row, "SerialNumber"), "-");
}

TEST_F(HealthTest, SystemRowOfAControllerWithoutVirtualDrives)
{
    // The byte is written directly because info() would fill the populated copy with all ones, and
    // this case wants exactly 1.
    fw.populatedStatic[218] = 1;  // maxLDs: populated copy exactly 1, value 0
    info("hwPresent.energyPack", 1);
    QK8_ENERGY_PACK_STATUS pack{};
    // Status 3 meets both masks, 3 & 1 = 1 as error and 3 & 2 = 2 as warning, and the error
    // decides, giving Critical.
    pack.fwStatus.w = 3;
    pack.fwStatusErrorMask = 1;
    pack.fwStatusWarningMask = 2;
    memcpy(fw.energyPackStatus.data(), &pack, sizeof pack);
    // The literal is split because a hex escape takes as many hex digits as follow, and C and D
    // are hex digits. Five bytes are copied without a terminator, and the control byte is expected
    // as a space.
    memcpy(fw.staticInfo.data() + 298,
           "AB\x01"
           "CD",
           5);
    // With this flag up the row gains the MF column, which the fallback row above does not have.
    isAnyMFCtrlPresent = true;
    json::Object row;
    EXPECT_EQ(manager()->getCtrlSummary(row), 0);
    EXPECT_EQ(textAt(row, "VD(s)"), "-");
    EXPECT_EQ(textAt(row, "EPack"), "Critical");
    EXPECT_EQ(textAt(row, "MF"), "N");
    EXPECT_EQ(textAt(row, "SerialNumber"), "AB CD");
    // With virtual drives the counts stand.
    CtrlDataManager::resetForTest();
    // Both bytes of the 16-bit populated copy are now full, so it no longer equals 1.
    fw.populatedStatic[218] = 0xFF;
    fw.populatedStatic[219] = 0xFF;
    info("supportedFWConfig.maxLDs", 64);
    FakeVd degraded;
    degraded.state = 0;
    vds({FakeVd{}, degraded});
    // Clearing first keeps cells of the first summary from passing for results of the second.
    row.Clear();
    EXPECT_EQ(manager()->getCtrlSummary(row), 0);
    // One of the two virtual drives is in state 0, so one counts as not optimal.
    EXPECT_EQ(numberAt(row, "VNOpt"), 1);
}

TEST_F(ShowRulesTest, SerialNumberOfTheValueCopyAlone)
{
    // The serial number is placed in the value copy and not reported. getBasics goes by the report
    // and says Unavailable, while readBasicCtrlInfo shows the bytes with the tab turned into a
    // space.
    memcpy(fw.staticInfo.data() + 298, "SN\tX1", 5);
    info("oem", 11);
    json::Object basics = section(&CtrlDataManager::getBasics);
    EXPECT_EQ(textAt(basics, "Serial Number"), "Unavailable");
    EXPECT_EQ(textAt(basics, "OEM"), "Unknown");
    EXPECT_EQ(numberAt(basics, "SubOEMID"), 0);
    EXPECT_FALSE(has(basics, "PCI Slot Number"));
    json::Object block = section(&CtrlDataManager::readBasicCtrlInfo);
    EXPECT_EQ(textAt(block, "Serial Number"), "SN X1");
    EXPECT_EQ(textAt(block, "Board Mfg Date(yyyy/mm/dd)"), "");  // no manufacturing page
    EXPECT_EQ(textAt(block, "Controller Personality"), "Unknown");
}

// --- Interfaces, hardware, the version walk ---------------------------------------------

TEST_F(ShowRulesTest, InterfaceKeysFollowTheirPopulatedFields)
{
    info("hostInterface.PCIE", 1);
    // A speed code without a name keeps its row and shows the code in two hex digits.
    info("hostInterface.maxPciLinkSpeed", 3);
    // 7 sets three bits, and each brings one speed.
    info("deviceInterface.sasSataSpeed", 7);
    info("pdSupport.ctrlSupportsSATA", 0);
    // 0x24 sets bits 2 and 5, of which one has a name here.
    info("deviceInterface.pciLinkSpeed", 0x24);
    // The same value in both ids shows the difference in padding: four digits for the device, two
    // for the vendor.
    info("pci.devId", 0xA5);
    info("pci.vendorId", 0xA5);
    json::Object host, device;
    manager()->readCtrlBus(host, device);
    EXPECT_EQ(textAt(host, "Max PCIe Link Rate"), "0x03 (Unrecognized Link Rate)");
    EXPECT_EQ(textAt(device, "SAS/SATA"), "SAS-6G, SAS-12G, SAS-22.5G");
    EXPECT_EQ(textAt(device, "PCIe"), "PCIE-8GT");
    EXPECT_EQ(textAt(device, "PCI Device ID"), "0x00A5");
    EXPECT_EQ(textAt(device, "PCI Vendor ID"), "0xA5");
    CtrlDataManager::resetForTest();
    // The speed of 3 is still reported from the first round, so the missing link rate row is due
    // to this bit being 0.
    info("hostInterface.PCIE", 0);
    // 8 sets bit 3 alone, which has no speed name, so the row stays with an empty text.
    info("deviceInterface.sasSataSpeed", 8);
    host.Clear();
    device.Clear();
    manager()->readCtrlBus(host, device);
    EXPECT_FALSE(showtest::has(host, "Max PCIe Link Rate"));
    EXPECT_EQ(textAt(device, "SAS/SATA"), "");
}

TEST_F(ShowRulesTest, HardwareSizesAndTemperatures)
{
    info("adapterPresentation.hideMemorySizeDisplay", 1);
    info("DDRMemorySize", 4096);
    info("DDRWidth", 0);
    info("hwPresent.tempSensorChip", 1);
    // 0x30 is 48 in decimal, shown as the temperature because the chip sensor is reported present.
    info("temperatureChip", 0x30);
    // The sensor bit is set but not reported, so the sensor counts as absent and the temperature
    // given below reads Unavailable.
    info("hwPresent.tempSensorBoard", 1, false);
    info("temperatureBoard", 0xFF);
    info("hwPresent.memory", 1, false);
    json::Object o = section(&CtrlDataManager::getShowHwConfig);
    EXPECT_FALSE(showtest::has(o, "DDR Memory Size(MiB)"));
    EXPECT_EQ(textAt(o, "DDR Width"), "40-bit");
    EXPECT_EQ(numberAt(o, "Chip temperature(C)"), 48);
    EXPECT_EQ(textAt(o, "Board temperature(C)"), "Unavailable");
    EXPECT_EQ(textAt(o, "Temperature Sensor for Board"), "Absent");
    EXPECT_EQ(textAt(o, "OCM Memory"), "Absent");
}

// The flash manifest as a firmware may report it: three components, 600 bytes apart.
void answerWideManifest(_AK8_LIB_CMD_PARAM_T* b, size_t size)
{
    // Other commands go to the ordinary answer, as the facade sends more than the version request.
    if (b->cmd != AK8_FLASH_DRIVER_LIBRARY_VERSION_GET) {
        answer(b, size);
        return;
    }
    U8* manifest = bufferOf(b, 0);
    // The caller states the size of its buffer here, and the writes below are held to it while the
    // header still claims three components.
    const U32 room = b->databuf[0].length;
    _AK8_ARRAY_HEADER_T h{};
    h.availableNumberOfElements = 3;
    h.numberOfArrayElements = 3;
    h.sizeOfEachElementInBytes = 600;
    memcpy(manifest + offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList), &h, sizeof h);
    const char* names[] = {"APP", "FMC", "BIOS"};
    for (U32 i = 0; i < 3; ++i) {
        // Component i starts at the head plus 600 * i, so the third lies 1200 bytes behind the
        // head. A reader has to step by the reported element size to find the second.
        U32 at = AK8_MANIFEST_DETAILS_HEAD + 600 * i;
        if (at + sizeof(_AK8_FLASH_COMPONENT_INFO_T) > room)
            break;  // what the firmware writes stays in the buffer
        // Zeroing the record first gives the fields not named below a known content.
        _AK8_FLASH_COMPONENT_INFO_T c{};
        strcpy(c.name, names[i]);
        strcpy(c.buildVersion, "1.0");
        memcpy(manifest + at, &c, sizeof c);
    }
    markAllFilled(b);
}

// The walk stops at the first component that would lie past the buffer the facade
// allocated, whatever count and stride the firmware reports.
TEST_F(ShowRulesTest, VersionWalkStaysInTheManifestBuffer)
{
    gAnswer = answerWideManifest;
    json::Object o = section(&CtrlDataManager::getVersion);
    EXPECT_EQ(textAt(o, "Firmware Version"), "1.0");
    EXPECT_EQ(textAt(o, "FMC Version"), "1.0");
    // The third component would lie past the buffer, so its key is missing although the header
    // counts three.
    EXPECT_FALSE(showtest::has(o, "BIOS Version"));
}

void answerNoVersions(_AK8_LIB_CMD_PARAM_T* b, size_t size)
{
    if (b->cmd == AK8_FLASH_DRIVER_LIBRARY_VERSION_GET) {
        // Only the status is set and the buffers stay as they were, so the manager has nothing but
        // this status to go by.
        b->cmdRsp.AKStatus = kFail;
        return;
    }
    answer(b, size);
}

TEST_F(ShowRulesTest, FailedVersionLoadDropsComponentDriverAndLibraryKeys)
{
    gAnswer = answerNoVersions;
    json::Object o = section(&CtrlDataManager::getVersion);
    // The package version is the one key that does not depend on the failed request, and the
    // section still returns 0.
    EXPECT_EQ(keysOf(o), (std::vector<std::string>{"Package Version"}));
    EXPECT_FALSE(has(section(&CtrlDataManager::readBasicCtrlInfo), "Driver Name"));
}

}  // namespace
}  // namespace ctrltest
