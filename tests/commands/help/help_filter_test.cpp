// The help's capability filter: every capability case against records that have only
// the fields it names, and the order of the rule that hides an entry (case, processor
// registration, edition) in both editions.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/Callback.h"
#include "commands/help/HelpCp.h"
#include "commands/help/HelpSnapshotFields.h"
#include "frontend/dispatch/CpFactory.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/Common.h"

namespace {

// Where a term's field must be set for the case to pass.
enum class Where {
    // Read from ctrlPropPop, the mask behind the show entries: a property counts here once it is
    // populated, whether or not it can be changed.
    PropPopulated,
    // Read from ctrlPropMod, the mask behind the set entries.
    PropModifiable,
    Supported,  // static information: populated mask and value
    ValueOnly,  // static information: the value alone
    AutoCfgModifiable,
    Snapdump,  // snapdump properties, the value
    Psec,      // platform security capabilities, a bit
};

// One term of a case's condition. The tests turn it into writes to the snapshot through
// setField(), so a term says where a value must stand and not how the help reads it.
struct Field {
    Where where;
    // Resolved by text when a test runs. A name the table lacks still compiles and then fails the
    // assertion in setNamed(), which ends that helper but not the test calling it.
    std::string name;  // a field of the record's table; for Psec the bit number
};

// The condition expected of one capability id. With a single field the and and the or mean the
// same, so `any` matters from two fields on.
struct CaseRow {
    unsigned id;
    bool any;  // or of the fields; else and
    std::vector<Field> fields;
};

Field pp(const std::string& n)
{
    return {Where::PropPopulated, n};
}
Field pm(const std::string& n)
{
    return {Where::PropModifiable, n};
}
// For a capability that counts when its bit stands both in the populated mask and in the value.
// Choosing this or val() for a row is a claim about the help, which CapabilitiesNeedTheRightCopies
// checks for single-term rows.
Field cap(const std::string& n)
{
    return {Where::Supported, n};
}
// For a capability read from the value without regard to the mask; supportLKM of id 107 is one.
Field val(const std::string& n)
{
    return {Where::ValueOnly, n};
}
// Adds the prefix here, so rows give the bare name: "onDemandSnapDump" is looked up as
// "capabilities.onDemandSnapDump".
Field snap(const std::string& n)
{
    return {Where::Snapdump, "capabilities." + n};
}
// The bit number travels as decimal text because Field has one string for all kinds; setField()
// turns it back into a number, so bit 3 goes through "3" to the mask 0x0008.
Field psec(int bit)
{
    return {Where::Psec, std::to_string(bit)};
}
// Prefixes of nested fields as the field tables spell them: F + "baseEnclLevel" is
// "OnOffProperties.flags.baseEnclLevel". They are std::string objects so that + with a literal
// joins text.
const std::string F = "OnOffProperties.flags.";
const std::string AO = "adapterOperations.";
const std::string PO = "pdOperations.";
const std::string LO = "ldOperations.";
const std::string FW = "supportedFWConfig.";

// The property pairs: id p tests the populated mask, p + 1 the modifiable one.
std::vector<CaseRow> pair(unsigned p, std::vector<std::string> names)
{
    // Several names make an or. pair(25, ...) has two poll intervals, so id 25 passes with either
    // one populated and id 26 with either one modifiable; pair(1, ...) has one name and leaves
    // `any` false.
    CaseRow show{p, names.size() > 1, {}}, set{p + 1, names.size() > 1, {}};
    for (const std::string& n : names) {
        // Both rows get the same names and differ in the mask alone. A property whose show and set
        // look at different fields can't be built here and needs rows of its own, as ids 39 and 40
        // do.
        show.fields.push_back(pp(n));
        set.fields.push_back(pm(n));
    }
    return {show, set};
}

// The whole expectation table, built anew on each call. It holds the ids 1 to 179 once each,
// except 118 and 119, which IdsWithoutACaseFail expects to fail. The order of the rows has no
// effect, since each test handles a row by its own id.
std::vector<CaseRow> cases()
{
    std::vector<CaseRow> rows;
    auto add = [&rows](std::vector<CaseRow> more) { rows.insert(rows.end(), more.begin(), more.end()); };
    // Each call takes two ids, here 1 and 2, so the id after the one given must stay free for the
    // set row.
    add(pair(1, {"rebuildRate"}));
    add(pair(3, {"patrolReadRate"}));
    add(pair(5, {"ccRate"}));
    add(pair(7, {"bgiRate"}));
    add(pair(9, {"oceRate"}));
    add(pair(11, {F + "exposeEnclosureDevices"}));
    add(pair(13, {F + "enableSSDPatrolRead"}));
    add(pair(15, {F + "useGlobalSparesForEmergency"}));
    add(pair(17, {F + "useEmergencySparesforSMARTer"}));
    add(pair(19, {"spinupDriveCount"}));
    add(pair(21, {"spinupDelay"}));
    add(pair(23, {"coercionMode"}));
    add(pair(25, {"smartPollIntervalExternal", "smartPollIntervalInternal"}));
    add(pair(27, {"eccBucketSize"}));
    add(pair(29, {"eccBucketLeakRate"}));
    add(pair(31, {F + "failRaidPdOnSMARTer", F + "failAdvHostPdOnSMARTer"}));
    add(pair(33, {F + "disableAllOnlineCtrlReset", F + "disableAutoOnlineCtrlReset"}));
    add(pair(35, {F + "SESVPDAssociationTypeInMultiPathCfg"}));
    add(pair(37, {F + "allowBootWithPreservedCache"}));
    // Written out because the two sides differ: showing needs the copy back flag populated, while
    // setting is offered when either that flag or the one for SMART errors is modifiable.
    rows.push_back({39, false, {pp(F + "enableCopyBack")}});
    rows.push_back({40, true, {pm(F + "enableCopyBack"), pm(F + "enableCopyBackOnHDDSMARTer")}});
    add(pair(41, {F + "enableAutoRebuild"}));
    add(pair(43, {F + "abortCCOnError"}));
    add(pair(45, {F + "prCorrectUnconfiguredAreas"}));
    add(pair(47, {F + "enableEnergyPackWarning"}));
    add(pair(49, {F + "enableDataLossWarning"}));
    add(pair(51, {F + "maintainPdFailHistory"}));
    add(pair(53, {F + "maintainPdFailHistoryAdvHost"}));
    add(pair(57, {"bootMode"}));
    add(pair(59, {F + "enableAdvHostPdSesMgmt"}));
    add(pair(61, {F + "baseEnclLevel"}));
    add(pair(63, {"cacheOffloadEncryptionType"}));
    add(pair(65, {"name"}));
    add(pair(67, {F + "enableDriveWCEforRebuild"}));
    add(pair(69, {F + "enablePdTempPoll"}));
    // A set condition with no show partner: id 72 already begins the next pair.
    rows.push_back({71, true, {pm(F + "enableTempPollAdvHostPds"), pm(F + "enableTempPollRaidPds")}});
    add(pair(72, {F + "enableVaultinOnAdvHostPD"}));
    add(pair(74, {F + "enableHostSecurityOnAdvHostPD"}));
    add(pair(76, {F + "enableHostATASecurityOnAdvHostPD"}));
    rows.push_back({78, false, {pp("dmhi")}});
    // Three ids with the same five fields under different prefixes; one populated field out of the
    // five is enough. The first element spells out its type so that the type of the list can be
    // deduced, which the bare braces after it could not give.
    for (auto [id, kind] :
         {std::pair<unsigned, std::string>{79, "ldDefaultHDD."}, {80, "ldDefaultSSD."}, {81, "ldDefaultNVMe."}}) {
        rows.push_back({id,
                        true,
                        {pp(kind + "stripSize"), pp(kind + "diskCachePolicy"), pp(kind + "cachePolicy"),
                         pp(kind + "cacheBypassIOSize"), pp(kind + "cacheBypassMode")}});
    }
    rows.push_back({82, false, {pp(F + "enableVaultinOnUnconfiguredPD")}});
    add(pair(83, {F + "enableSMartPollAdvHostPds", F + "enableSmartPollRaidPds"}));
    add(pair(85, {F + "deviceReportingOrder"}));
    add(pair(87, {"firstDevicePersistentId"}));
    add(pair(93, {"pdDegradedMedia.pdDegradedMediaOptions.detectionType"}));
    add(pair(101, {"rebuildOperatingMode"}));
    add(pair(103, {"pcieRefClkOverride"}));
    add(pair(105, {"pciePERSTOverride"}));
    add(pair(161, {"EIDRetentionInSec.i2cTransport", "EIDRetentionInSec.pcieTransport"}));
    add(pair(163, {"enableSpinDownConfiguredAtShutdown"}));
    add(pair(165, {F + "captureSODPLLogs"}));
    add(pair(167, {"smartPollIntervalNVMe"}));
    add(pair(171, {"i3cProgram.discoveryModeSetting"}));
    // Tests the modifiable mask alone; there is no show id for this field.
    rows.push_back({173, false, {pm("i3cProgram.instanceID")}});
    add(pair(174, {"smartPollCommandTimeout"}));
    add(pair(178, {"enableHddSpindownAtShutdown"}));

    // These two options live in a record of their own, autoCfgMod_, and not in the controller
    // properties, hence the separate kind.
    rows.push_back({96, false, {{Where::AutoCfgModifiable, "primaryAutoCfgOption"}}});
    rows.push_back({97, false, {{Where::AutoCfgModifiable, "secondaryAutoCfgOption"}}});

    rows.push_back({55, false, {cap(AO + "supportFactoryDefaultsSet")}});
    rows.push_back({56, false, {cap(AO + "supportFactoryRepurpose")}});
    rows.push_back({89, false, {cap(AO + "supportSnapDump")}});
    // Ids 90 to 92 each add one snapdump capability to the support bit of id 89. Either term alone
    // must leave the entry hidden.
    rows.push_back({90, false, {cap(AO + "supportSnapDump"), snap("faultSpecificDebug")}});
    rows.push_back({91, false, {cap(AO + "supportSnapDump"), snap("onDemandSnapDump")}});
    rows.push_back({92, false, {cap(AO + "supportSnapDump"), snap("clearAllSnapDump")}});
    rows.push_back({95, false, {cap(AO + "supportPersonality")}});
    rows.push_back({98, false, {cap(PO + "supportSpinDownUnconfigured")}});
    rows.push_back({99, false, {cap(AO + "supportCCSchedule")}});
    rows.push_back({100, false, {cap(AO + "supportEnhancedScheduling")}});
    // The value alone decides for this id, while the related id 108 below also needs its populated
    // bit.
    rows.push_back({107, false, {val(AO + "supportLKM")}});
    rows.push_back({108, false, {cap(AO + "supportEKM")}});
    rows.push_back({109, false, {cap(AO + "supportEKMToLKM")}});
    rows.push_back({110, false, {cap(AO + "supportLKMToEKM")}});
    rows.push_back({111, false, {cap(AO + "supportVaultin")}});
    rows.push_back({112, false, {cap(AO + "supportEscrowKeyClear")}});
    rows.push_back({113, false, {cap(AO + "supportNVCacheErase")}});
    rows.push_back({114, false, {cap(AO + "supportCacheOffloadEncryption")}});
    rows.push_back({115, false, {cap(AO + "supportSelfDiagCheck")}});
    rows.push_back({116, false, {cap(AO + "supportPatrolRead")}});
    rows.push_back({117, false, {cap(AO + "supportDPM")}});
    rows.push_back({120, false, {cap(AO + "supportPlatformSecurity")}});
    // The platform security capability bits: 0 exportCSR, 1 importCertificate,
    // 2 readCertificate, 3 slotManagement.
    rows.push_back({121, false, {cap(AO + "supportPlatformSecurity"), psec(0)}});
    rows.push_back({122, false, {cap(AO + "supportPlatformSecurity"), psec(1)}});
    // Bits 3 and 2 are crossed against the ids here: 123 takes slot management and 124 the reading
    // of certificates. Sorting them into id order would change what is tested.
    rows.push_back({123, false, {cap(AO + "supportPlatformSecurity"), psec(3)}});
    rows.push_back({124, false, {cap(AO + "supportPlatformSecurity"), psec(2)}});
    // A limit used as a yes or no: the tests write 1 to it, and that must be enough to pass.
    rows.push_back({125, false, {cap(FW + "maxLDs")}});
    // Mixes the two kinds: maxLDs must be in the mask and the value, the RAID level in the value
    // only.
    rows.push_back({126, false, {cap(FW + "maxLDs"), val("raidLevels.raidLevel_0")}});
    rows.push_back({127, false, {cap(FW + "maxLDs"), cap(AO + "supportSuspendResumeBGops")}});
    rows.push_back({128, false, {cap(FW + "maxLDs"), cap(LO + "supportOCE")}});
    rows.push_back({129, false, {cap(FW + "maxLDs"), cap(LO + "supportLDSecureErase")}});
    rows.push_back({130, false, {cap(LO + "supportLdbbm")}});
    rows.push_back({131, false, {cap(AO + "supportLdUnmap")}});
    rows.push_back({132, false, {cap(AO + "supportLdWSUnmap")}});
    rows.push_back({133, false, {cap(AO + "supportCacheBypassModes")}});
    rows.push_back({134, false, {cap(LO + "writePolicy")}});
    rows.push_back({135, false, {cap(LO + "readPolicy")}});
    rows.push_back({136, false, {cap(LO + "diskCachePolicy")}});
    rows.push_back({137, false, {cap(FW + "maxLDs"), cap(AO + "supportVaultin")}});
    rows.push_back({138, false, {cap(AO + "supportResizeArray")}});
    rows.push_back({139, false, {cap(AO + "supportForeignConfigImport")}});
    rows.push_back({140, false, {cap(AO + "supportForeignConfigClear")}});
    rows.push_back({141, false, {cap(PO + "supportPDSecureErase")}});
    rows.push_back({142, false, {cap(FW + "maxLDs"), cap(PO + "supportForceOnline")}});
    rows.push_back({143, false, {cap(FW + "maxLDs"), cap(PO + "supportMakeOffline")}});
    rows.push_back({144, false, {cap(FW + "maxLDs"), cap(PO + "supportMakeFailed")}});
    rows.push_back({145, false, {cap(FW + "maxLDs"), cap(PO + "supportMarkMissing")}});
    rows.push_back({146, false, {cap(FW + "maxLDs"), cap(PO + "supportReplaceMissing")}});
    // An or over three limits: a controller that allows any one of these kinds of drive passes,
    // even with no virtual drives.
    rows.push_back({147, true, {cap(FW + "maxLDs"), cap(FW + "maxHostPDs"), cap(FW + "maxAdvHostPDs")}});
    rows.push_back({148, true, {cap(FW + "maxDedHSPs"), cap(FW + "maxGlobalHSPs")}});
    rows.push_back({149, false, {cap(FW + "maxLDs"), cap(PO + "supportPrepareForRemoval")}});
    rows.push_back({150, false, {cap(AO + "supportNVMeRecover")}});
    rows.push_back({151, false, {cap(PO + "supportNVMeReconfigure")}});
    rows.push_back({152, false, {cap(AO + "supportEnergyPack")}});
    rows.push_back({153, true, {cap(AO + "supportSASConfig"), cap(AO + "supportPCIeConfig")}});
    rows.push_back({154, false, {val(AO + "supportSASLinkSpeedSet")}});
    rows.push_back({155, false, {cap(AO + "supportPCIeLinkSpeedSet")}});
    rows.push_back({156, false, {cap(PO + "supportManualPDPowerState")}});
    rows.push_back({157, false, {cap(AO + "supportMultiFunction")}});
    rows.push_back({158, false, {cap(AO + "supportFunctionProfileMgmt")}});
    rows.push_back({159, false, {cap(AO + "supportKekHmacKeyMgmt")}});
    rows.push_back({160, false, {cap(AO + "supportDebugStateInfo")}});
    rows.push_back({169, false, {cap(AO + "supportFunctionAutoAssignPolicy")}});
    rows.push_back({170, false, {cap(AO + "supportSIDCredentialMgmt")}});
    rows.push_back({176, false, {cap(AO + "supportSVN")}});
    rows.push_back({177, false, {cap(PO + "supportEnclSlotDFC")}});
    return rows;
}

// Sets one controller property in whichever copy the caller passes, the populated or the
// modifiable one.
void setProperty(QK8_CTRL_PROPERTIES* p, const std::string& name)
{
    // The name is text, so it is marked as present by a first character instead of the number 1
    // that setNamed() writes.
    if (name == "name") {
        p->name[0] = 'A';
        return;
    }
    setNamed(p, kQk8CtrlPropertiesFieldTable, name);
}

// Sets a term's field in the copies `where` names; with `onlyOneCopy` a supported
// field goes into the value alone, a value-only field into the populated mask alone.
void setField(HelpCp::Snapshot& s, const Field& f, bool onlyOneCopy = false)
{
    switch (f.where) {
    case Where::PropPopulated:
        setProperty(s.ctrlPropPop, f.name);
        break;
    case Where::PropModifiable:
        setProperty(s.ctrlPropMod, f.name);
        break;
    case Where::Supported:
        // The value is written in both modes; the mask follows only in the normal one. With
        // onlyOneCopy the mask stays zero and the case has to fail.
        setNamed(s.ctrlStat, kQk8CtrlStaticInfoFieldTable, f.name);
        if (!onlyOneCopy) {
            setNamed(s.populatedCtrlStat, kQk8CtrlStaticInfoFieldTable, f.name);
        }
        break;
    case Where::ValueOnly:
        // The two modes write opposite copies. Normally the value is set and the case passes; with
        // onlyOneCopy the bit goes to the mask, which this kind of term must ignore, so the case
        // has to fail.
        setNamed(onlyOneCopy ? s.populatedCtrlStat : s.ctrlStat, kQk8CtrlStaticInfoFieldTable, f.name);
        break;
    // Written directly and not through a field table. Any name other than primaryAutoCfgOption
    // lands in the secondary option, so a misspelt name is not reported here.
    case Where::AutoCfgModifiable:
        (f.name == "primaryAutoCfgOption" ? s.autoCfgMod_.primaryAutoCfgOption : s.autoCfgMod_.secondaryAutoCfgOption) =
            1;
        break;
    case Where::Snapdump:
        setNamed(s.snapdumpProperties, kQk8SnapdumpPropertiesFieldTable, f.name);
        break;
    case Where::Psec:
        // Or-ing keeps the bits that earlier terms set. A name that is not a number makes
        // std::stoi throw.
        s.psecInfo.capabilities = static_cast<U16>(s.psecInfo.capabilities | (1u << std::stoi(f.name)));
        break;
    }
}

// Each test gets a new HelpCp and with it a new snapshot, so the changes one test makes do not
// reach the next.
class HelpCasesTest : public ::testing::Test {
 protected:
    HelpCp help;
};

// The first loop runs on the snapshot as the constructor left it, so it also checks that a help
// nobody has filled in hides nothing. The second loop shows that no case passes by default.
TEST_F(HelpCasesTest, AllOnesPassesEveryCaseAndZerosNone)
{
    for (const CaseRow& c : cases()) {
        EXPECT_TRUE(help.verfiyCommandSupport(c.id)) << c.id;
    }
    zeroSnapshot(help.snapshot());
    for (const CaseRow& c : cases()) {
        EXPECT_FALSE(help.verfiyCommandSupport(c.id)) << c.id;
    }
}

TEST_F(HelpCasesTest, EachCasePassesOnItsOwnFieldsOnly)
{
    for (const CaseRow& c : cases()) {
        if (c.any) {
            for (const Field& f : c.fields) {
                // Cleared for every field, so that each one has to satisfy the or alone and not
                // through a field set in the round before.
                zeroSnapshot(help.snapshot());
                setField(help.snapshot(), f);
                EXPECT_TRUE(help.verfiyCommandSupport(c.id)) << c.id << " " << f.name;
            }
        } else {
            // Cleared once for the whole row: the fields add up, since an and needs them all at
            // the same time.
            zeroSnapshot(help.snapshot());
            for (const Field& f : c.fields) {
                setField(help.snapshot(), f);
            }
            EXPECT_TRUE(help.verfiyCommandSupport(c.id)) << c.id;
            // Each term is needed.
            for (size_t missing = 0; missing < c.fields.size() && c.fields.size() > 1; ++missing) {
                // For id 90, the first round leaves only faultSpecificDebug set and the second
                // only supportSnapDump; both must fail. Rows with one field skip this loop, as
                // leaving that field out gives the all-zero snapshot tested above.
                zeroSnapshot(help.snapshot());
                for (size_t i = 0; i < c.fields.size(); ++i) {
                    if (i != missing) {
                        setField(help.snapshot(), c.fields[i]);
                    }
                }
                EXPECT_FALSE(help.verfiyCommandSupport(c.id)) << c.id << " without " << c.fields[missing].name;
            }
        }
    }
}

// A capability in one copy only: a supported term needs both the populated mask and the
// value; a value-only term ignores the mask.
TEST_F(HelpCasesTest, CapabilitiesNeedTheRightCopies)
{
    for (const CaseRow& c : cases()) {
        // Rows with one static information term are used, since there a failure can only come from
        // the copy left out: id 89 is checked, id 126 with its two terms is not. The size is
        // tested first, before fields[0] is read.
        if (c.fields.size() != 1 || (c.fields[0].where != Where::Supported && c.fields[0].where != Where::ValueOnly)) {
            continue;
        }
        zeroSnapshot(help.snapshot());
        setField(help.snapshot(), c.fields[0], true);
        EXPECT_FALSE(help.verfiyCommandSupport(c.id)) << c.id;
    }
    // The patrol read entries of a controller that reports the bit in its value alone.
    zeroSnapshot(help.snapshot());
    setNamed(help.snapshot().ctrlStat, kQk8CtrlStaticInfoFieldTable, AO + "supportPatrolRead");
    EXPECT_FALSE(help.verfiyCommandSupport(116));
    // The local key in the value alone still passes.
    setNamed(help.snapshot().ctrlStat, kQk8CtrlStaticInfoFieldTable, AO + "supportLKM");
    // The snapshot is not cleared after the patrol read check; the bit left from it plays no part
    // in id 107.
    EXPECT_TRUE(help.verfiyCommandSupport(107));
    // A show property populated but not modifiable: the show passes, the set does not.
    zeroSnapshot(help.snapshot());
    setProperty(help.snapshot().ctrlPropPop, "rebuildRate");
    EXPECT_TRUE(help.verfiyCommandSupport(1));
    EXPECT_FALSE(help.verfiyCommandSupport(2));
}

TEST_F(HelpCasesTest, IdsWithoutACaseFail)
{
    // The snapshot still passes every known case here, so a failure comes from the id itself. 118
    // and 119 are gaps in the table and 180 follows its last id. 0 fails too when asked directly,
    // although an entry with case id 0 has no condition.
    for (unsigned id : {0u, 118u, 119u, 180u, 1000u}) {
        EXPECT_FALSE(help.verfiyCommandSupport(id)) << id;
    }
}

// ---- the entry rule ---------------------------------------------------------------

CommandProcessor* makesNothing(unsigned short)
{
    // Builds no processor. The entry rule is about an id being registered, and a creator that
    // returns null is enough for that.
    return nullptr;
}

// The counterpart of quorEdition(): for every code exactly one of the two is true. The predicate
// does not settle the rule alone: it returns true for 7, yet the table below expects an entry with
// code 7 hidden in both editions.
bool genericEdition(U8 oem)
{
    return oem != 2;
}

bool quorEdition(U8 oem)
{
    return oem == 2;
}

// Works on state shared by the whole process: the factory's registrations, HelpCp::oemHonoured and
// isOEMQuor. TearDown() puts these back, so that tests that follow do not run in the edition
// chosen here.
class HelpEntryRuleTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // Drops what earlier code registered; otherwise kUnregistered might have a creator and its
        // rows would test nothing.
        CpFactory::resetForTest();
        CpFactory::getInstance()->registerCreateMethod(
            kRegistered, makeFunctor(static_cast<CpCreateMethod*>(nullptr), &makesNothing));
    }
    void TearDown() override
    {
        CpFactory::resetForTest();
        HelpCp::oemHonoured = saved_;
        isOEMQuor = false;
    }
    // Switches the predicate and the flag together, so that code reading either one sees the same
    // edition.
    void edition(bool quor)
    {
        HelpCp::oemHonoured = quor ? &quorEdition : &genericEdition;
        isOEMQuor = quor;
    }

    static constexpr unsigned kRegistered = 14;
    // Must stay without a creator in SetUp(). The family test registers 26 itself, which does no
    // harm, as the factory is reset around each test.
    static constexpr unsigned kUnregistered = 26;
    HelpCp help;
    // Initialized when the fixture is constructed, before any call of edition(), so it holds the
    // predicate that was in place before the test.
    bool (*saved_)(U8) = HelpCp::oemHonoured;
};

TEST_F(HelpEntryRuleTest, CaseFirstThenRegistrationThenEdition)
{
    // One entry and its expected fate. `supported` is the processor id, with 0 for none;
    // `casePasses` decides how the snapshot is prepared; the last two fields give the result in
    // each edition.
    struct Row {
        const char* what;
        unsigned supported, oem, caseId;
        bool casePasses;
        bool hiddenGeneric, hiddenQuor;
    };
    // The rows are ordered by the step that decides. A failing case hides an entry whatever its
    // processor; then no processor id shows it without a look at the edition, even for OEM 2; then
    // a missing registration hides it; the edition counts last, where 0 means every edition.
    const Row rows[] = {
        {"no condition", 0, 0, 0, true, false, false},
        {"failing case without a processor id", 0, 0, 1, false, true, true},
        {"failing case with a registered processor", kRegistered, 0, 1, false, true, true},
        {"passing case", kRegistered, 0, 1, true, false, false},
        {"no processor id: the edition is not looked at", 0, 2, 0, true, false, false},
        {"unregistered processor", kUnregistered, 0, 0, true, true, true},
        {"unregistered processor of the generic edition", kUnregistered, 255, 0, true, true, true},
        {"registered, every edition", kRegistered, 0, 0, true, false, false},
        {"registered, generic edition only", kRegistered, 255, 0, true, false, true},
        {"registered, the edition of OEM 2 only", kRegistered, 2, 0, true, true, false},
        {"registered, an edition nobody honours", kRegistered, 7, 0, true, true, true},
    };
    for (bool quor : {false, true}) {
        edition(quor);
        for (const Row& r : rows) {
            // Filled again for each row, because a row with a failing case leaves the populated
            // mask cleared.
            help.snapshot().fillAllOnes();
            if (!r.casePasses) {
                // Case 1 needs rebuildRate populated, so an empty mask makes it fail. That is why
                // the rows meant to fail all use case 1.
                std::memset(help.snapshot().ctrlPropPop, 0, sizeof *help.snapshot().ctrlPropPop);
            }
            // Tags and text are the same for all rows; the result has to follow from the last
            // three arguments.
            HelpCp::HelpNode n(HelpCp::htags(1, 617u), "text", r.supported, r.oem, r.caseId);
            // True means hidden, the same sense as the two expectation columns.
            EXPECT_EQ(help.isNotSupported(n), quor ? r.hiddenQuor : r.hiddenGeneric)
                << r.what << (quor ? " (Quor edition)" : " (generic edition)");
        }
    }
}

// The name depends on the edition, and the argument chooses between the lower-case spelling and
// the capitalised one.
TEST_F(HelpEntryRuleTest, ProgramNameFollowsTheEdition)
{
    edition(false);
    EXPECT_STREQ(HelpCp::binaryname(false), "zylcli2");
    EXPECT_STREQ(HelpCp::binaryname(true), "ZylCli2");
    edition(true);
    EXPECT_STREQ(HelpCp::binaryname(false), "tevcli2");
    EXPECT_STREQ(HelpCp::binaryname(true), "TevCli2");
}

// The table's edition families: each edition shows one member of each pair.
TEST_F(HelpEntryRuleTest, EachEditionShowsOneMemberOfEachFamilyPair)
{
    // Without creators for these processor ids the entries would be hidden as unregistered in both
    // editions, and the edition would never be reached.
    for (unsigned id : {14u, 26u, 28u, 41u}) {
        CpFactory::getInstance()->registerCreateMethod(
            static_cast<unsigned short>(id), makeFunctor(static_cast<CpCreateMethod*>(nullptr), &makesNothing));
    }
    HelpCp::HelpNode* db = help.CreateHelpDB();
    // Positions in the table that CreateHelpDB() returns, not tags or case ids: an entry added or
    // removed before one of them shifts it, and the pair must be updated. The generic edition's
    // entry comes first in each pair.
    const unsigned pairs[][2] = {{66, 68}, {142, 143}, {144, 145}, {146, 147}, {506, 509}, {683, 684}};
    for (bool quor : {false, true}) {
        edition(quor);
        for (const auto& p : pairs) {
            // For the pair 66 and 68, the generic edition (quor false) must show 66 and hide 68;
            // with quor true both turn round.
            EXPECT_EQ(help.isNotSupported(db[p[0]]), quor) << p[0];
            EXPECT_EQ(help.isNotSupported(db[p[1]]), !quor) << p[1];
        }
    }
}

}  // namespace
