// The help's text substitution: each placeholder for controllers with and without what
// it offers, the separating bars, both editions, and texts that would not fit the
// buffers; and the printing of a text with the program's name.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "commands/help/HelpCp.h"
#include "commands/help/HelpSnapshotFields.h"
#include "output/DebugFileLogger.h"
#include "output/OutputCapture.h"
#include "wire/qk8/Common.h"

namespace {

using Setup = std::function<void(HelpCp::Snapshot&)>;

// A capability the controller supports: in its value and its populated mask.
Setup has(std::initializer_list<const char*> names)
{
    // The names are copied into owned strings because the returned function runs later, when the
    // array behind the initializer list is gone.
    std::vector<std::string> copy(names.begin(), names.end());
    return [copy](HelpCp::Snapshot& s) {
        for (const std::string& n : copy) {
            // Both bits are needed: the row that sets raidLevel_5 in ctrlStat but not in
            // populatedCtrlStat expects "r[]", as if the controller had no such level.
            setNamed(s.ctrlStat, kQk8CtrlStaticInfoFieldTable, n.c_str());
            setNamed(s.populatedCtrlStat, kQk8CtrlStaticInfoFieldTable, n.c_str());
        }
    };
}

// Marks snapdump as supported and then sets the given bits of snapdumpProperties, for which no
// populated mask is set. With an empty list it stands for a controller that supports snapdump but
// offers neither option.
Setup snapdump(std::initializer_list<const char*> bits)
{
    std::vector<std::string> copy(bits.begin(), bits.end());
    return [copy](HelpCp::Snapshot& s) {
        has({"adapterOperations.supportSnapDump"})(s);
        for (const std::string& n : copy) {
            // Callers give the short name: "debugPersistedInFlash" is looked up as
            // "capabilities.debugPersistedInFlash". The joined string is a temporary that lives
            // until the call returns, so its c_str() stays valid for the lookup.
            setNamed(s.snapdumpProperties, kQk8SnapdumpPropertiesFieldTable, ("capabilities." + n).c_str());
        }
    };
}

// The outer brackets are plain text and stay when nothing is supported, giving "r[]". With levels
// 1 and 5 the first word follows "[" and takes no bar, the second does: "r[1|5]".
const char kLevels[] = "r[[STR_RAID0][STR_RAID1][STR_RAID5][STR_RAID6][STR_RAID10][STR_RAID50][STR_RAID60]]";
// The first word offered follows "=" and takes no bar, whichever it is: with RAID 0 alone the JBOD
// words vanish and "option=R0|R0WB drives" remains.
const char kImmediate[] =
    "option=[STR_ACFG_JBOD][STR_ACFG_SECJBOD][STR_ACFG_R0][STR_ACFG_SECR0][STR_ACFG_R0WB][STR_ACFG_SECR0WB] drives";
// Here the fixed word UGood stands before the placeholders, so even the first word offered needs a
// bar.
const char kPrimary[] =
    "option=UGood[STR_ACFG_JBOD][STR_ACFG_SECJBOD][STR_ACFG_R0][STR_ACFG_SECR0][STR_ACFG_R0WB][STR_ACFG_SECR0WB] ";

// One substitution case: a controller state, an edition, a text and the whole text expected back.
// The comparison is exact, so the blanks left behind by vanished placeholders count.
struct Row {
    const char* what;
    bool allOnes;  // the all-ones snapshot (no controller chosen); else zeros plus setup
    Setup setup;
    // Goes into the global isOEMQuor before the text is substituted; it selects words such as
    // NonRAID in place of JBOD.
    bool quor;
    std::string input;
    std::string expected;
};

// In a row that starts from zeros this means a controller that offers nothing; in an all-ones row
// the setup is not called at all.
Setup nothing = [](HelpCp::Snapshot&) {};

std::vector<Row> rows()
{
    // The line break between the two placeholders is plain text, so it survives when both become
    // empty: "x [force]\n". With both bits set, the ExtTty line comes before the pf line.
    const std::string ondemand = "x [STR_ONDEMAND_OPTS][force]\n[STR_ONDEMAND_OPTS_DET]";
    const char* ext = "ExtTty - Ondemand snapdump with extended TTY logs.\n";
    const char* pf = "pf - Includes the pfs for ondemand snapdump.\n";
    return {
        // RAID levels: bars between supported levels, none after "[" or before RAID 0.
        {"every level", true, nothing, false, kLevels, "r[0|1|5|6|10|50|60]"},
        {"levels 1 and 5", false, has({"raidLevels.raidLevel_1", "raidLevels.raidLevel_5"}), false, kLevels, "r[1|5]"},
        {"no level", false, nothing, false, kLevels, "r[]"},
        {"0 and 60", false, has({"raidLevels.raidLevel_0", "raidLevels.raidLevel_60"}), false, kLevels, "r[0|60]"},
        {"10 through 1E0 RLQ0", false, has({"raidLevels.raidLevel_1E0_RLQ0"}), false, kLevels, "r[10]"},
        {"10 through 1E RLQ0", false, has({"raidLevels.raidLevel_1E_RLQ0"}), false, kLevels, "r[10]"},
        {"a level in the value only", false,
         [](HelpCp::Snapshot& s) { setNamed(s.ctrlStat, kQk8CtrlStaticInfoFieldTable, "raidLevels.raidLevel_5"); },
         false, kLevels, "r[]"},
        {"a bar placeholder opening the text", true, nothing, false, "[STR_RAID1]x", "1x"},
        // Auto-configuration words: a bar unless after "=".
        {"immediate, RAID 0 only", false, has({"raidLevels.raidLevel_0"}), false, kImmediate, "option=R0|R0WB drives"},
        {"immediate, everything", true, nothing, false, kImmediate,
         "option=JBOD|SecureJBOD|R0|SecureR0|R0WB|SecureR0WB drives"},
        {"primary, JBOD counts and secure drives", false,
         has({"supportedFWConfig.maxAdvHostPDs", "adapterOperations.supportVaultin"}), false, kPrimary,
         "option=UGood|JBOD|SecureJBOD "},
        {"primary, Quor edition", false,
         has({"supportedFWConfig.maxHostPDs", "adapterOperations.supportVaultin", "raidLevels.raidLevel_0"}), true,
         kPrimary, "option=UGood|NonRAID|SecureNonRAID|R0|SecureR0|R0WB|SecureR0WB "},
        {"primary, nothing", false, nothing, false, kPrimary, "option=UGood "},
        {"details, generic", true, nothing, false, "[STR_ACFG_JBOD_DET][STR_ACFG_SECJBOD_DET]",
         "      JBOD      - Autoconfig for single PD as JBOD\n      SecureJBOD- Autoconfig for single PD as Secure "
         "JBOD\n"},
        {"details, Quor", true, nothing, true, "[STR_ACFG_JBOD_DET][STR_ACFG_SECJBOD_DET]",
         "      NonRAID   - Autoconfig for single PD as NonRAID\n      SecureNonRAID- Autoconfig for single PD as "
         "Secure NonRAID\n"},
        {"R0 details", false, has({"raidLevels.raidLevel_0"}), false,
         "[STR_ACFG_R0_DET][STR_ACFG_SECR0_DET][STR_ACFG_R0WB_DET][STR_ACFG_SECR0WB_DET]",
         "      R0        - Autoconfig for single PD as R0\n      R0WB      - Autoconfig each PD as R0 Writeback\n"},
        // The drive word of each edition, with no condition.
        {"JBOD word", false, nothing, false, "pdtype=RAID|[STR_DRV_JBOD]\n", "pdtype=RAID|JBOD\n"},
        {"NonRAID word", false, nothing, true, "pdtype=RAID|[STR_DRV_JBOD]\n", "pdtype=RAID|NonRAID\n"},
        {"RAID word needs virtual drives", false, has({"supportedFWConfig.maxLDs"}), false, "[STR_DRV_RAID]", "RAID"},
        {"no RAID word without them", false, nothing, false, "[STR_DRV_RAID]", ""},
        // Virtual drive options.
        {"every option", true, nothing, false,
         "[STR_SED] [STR_PDCACHE] [STR_WRCACHE] [STR_RDCACHE] [STR_UNMAP] [STR_WSUNMAP] [STR_CBSIZE] "
         "[STR_REUSEPERSITENTID] [STR_NO_AUTO_ASSIGN]",
         "[secure [cryptoerase]] [pdcache=on|off|default] [WT|WB|AWB] [nora|ra] [unmap] [wsunmap] "
         "[cachebypass=None|All|64|128|256|512|1024] [ReusePersistentid] [noautoassign]"},
        {"no option", false, nothing, false,
         "[STR_SED] [STR_PDCACHE] [STR_WRCACHE] [STR_RDCACHE] [STR_UNMAP] [STR_WSUNMAP] [STR_CBSIZE] "
         "[STR_REUSEPERSITENTID] [STR_NO_AUTO_ASSIGN]",
         "        "},
        {"write and read policies", false, has({"ldOperations.writePolicy", "ldOperations.readPolicy"}), false,
         "[STR_WRCACHE_DET][STR_RDCACHE_DET][STR_PDCACHE_DET]",
         "WT|WB|AWB - Enables write through.\n    wt: Write through, wb: Write back, Awb: Always write back\nnora|ra - "
         "Disables or Enables read ahead policy. \n          ra: Read ahead, nora: No read ahead\n"},
        {"secure and unmap details", false,
         has({"adapterOperations.supportVaultin", "adapterOperations.supportLdUnmap"}), false,
         "[STR_SED_DET][STR_UNMAP_DET][STR_WSUNMAP_DET]",
         "secure - Creates security enabled VD.\ncryptoerase - perform the cryptographic erase operation\nunmap - "
         "Creates a unmap capable VD\n"},
        {"auto assign detail", false, has({"adapterOperations.supportFunctionAutoAssignPolicy"}), false,
         "[STR_NO_AUTO_ASSIGN_DET]", "noautoassign - Ignore function auto assign policy \n"},
        {"id reuse detail", false, has({"adapterOperations.supportPersistentIdReuse"}), false,
         "[STR_REUSEPERSITENTID_DET]",
         "ReusePersistentId - Disables the cool-off period of two minutes to reuse a persistent id \n"},
        // On-demand snapdump options by the two capability bits.
        {"on-demand, both bits", false, snapdump({"debugPersistedInFlash", "ctrlFuncSpecificDebug"}), false, ondemand,
         std::string("x [ExtTty | pf=x-y,z][force]\n") + ext + pf},
        {"on-demand, external terminal", false, snapdump({"debugPersistedInFlash"}), false, ondemand,
         std::string("x [ExtTty][force]\n") + ext},
        {"on-demand, functions", false, snapdump({"ctrlFuncSpecificDebug"}), false, ondemand,
         std::string("x [pf=x-y,z][force]\n") + pf},
        {"on-demand, neither bit", false, snapdump({}), false, ondemand, "x [force]\n"},
        {"on-demand, no snapdump", false,
         [](HelpCp::Snapshot& s) {
             // The bit is set but supportSnapDump is not, so the result equals that of the row
             // with neither bit.
             setNamed(s.snapdumpProperties, kQk8SnapdumpPropertiesFieldTable, "capabilities.debugPersistedInFlash");
         },
         false, ondemand, "x [force]\n"},
        // Security on unconfigured drives: offered when set and not modifiable.
        {"secure unconfigured, all ones", true, nothing, false,
         "[[STR_PD_SECURE_UNCONF] force][STR_PD_SECURE_UNCONF_DET]", "[ force]"},
        {"secure unconfigured, set and fixed", false,
         [](HelpCp::Snapshot& s) {
             // In the all-ones row above, the property is modifiable too, so the option drops out;
             // here it is set alone and the option appears. The double blank before "force" is the
             // replacement's own last blank plus the one in the text.
             setNamed(s.ctrlProp, kQk8CtrlPropertiesFieldTable, "OnOffProperties.flags.enableVaultinOnUnconfiguredPD");
         },
         false, "[[STR_PD_SECURE_UNCONF] force][STR_PD_SECURE_UNCONF_DET]",
         "[security=on [cryptoerase] |  force]    security - Enables security on the drive. \n    cryptoerase - "
         "Performs the cryptographic erase operation.\n"},
        // Profile reset and size units.
        {"profile reset", false, has({"adapterOperations.supportFactoryDefaultsProfileReset"}), false,
         "factory defaults[STR_RESET_PROFILE]\n[STR_RESET_PROFILE_DET]",
         "factory defaults [reset profile]\nOPTIONS:\n     reset profile - Resets controller-function profile to "
         "factory defaults.\n"},
        {"base 10 sizes", true, nothing, false, "Size - [STR_SIZE_UNIT]", "Size - Size in KB/MB/GB/TB\n"},
        {"base 2 sizes", false,
         [](HelpCp::Snapshot& s) {
             // Only the mask is set: the controller reports the property with the value zero,
             // which selects the KiB units.
             setNamed(s.populatedCtrlStat, kQk8CtrlStaticInfoFieldTable, "adapterPresentation.sizeInBase10units");
         },
         false, "Size - [STR_SIZE_UNIT]", "Size - Size in KiB/MiB/GiB/TiB\n"},
        {"unit not reported", false,
         [](HelpCp::Snapshot& s) {
             // The reverse case: the value is set but not reported, so neither kind of unit is
             // printed.
             setNamed(s.ctrlStat, kQk8CtrlStaticInfoFieldTable, "adapterPresentation.sizeInBase10units");
         },
         false, "Size - [STR_SIZE_UNIT]", "Size - "},
        // Names without a rule, repeats, and texts without placeholders.
        {"names without a rule", true, nothing, false,
         "a[STR_RAID00]b[SNAP_POWERCYCLE_CNT]c[SNAP_POWERCYCLE_CNT_DET]d[STR_ACFG_SECR0WBDET]e", "abcde"},
        {"an unknown name stays", true, nothing, false, "[STR_NOT_A_NAME] 100% [x]", "[STR_NOT_A_NAME] 100% [x]"},
        {"every occurrence", false, has({"raidLevels.raidLevel_0"}), false, "[STR_ACFG_R0] [STR_ACFG_R0]:[STR_ACFG_R0]",
         "R0 |R0:|R0"},
    };
}

// GoogleTest builds a new fixture for each test, so changes to the snapshot in help end with the
// test. The edition flag is global and does not.
class HelpSubstitutionTest : public ::testing::Test {
 protected:
    // Back to the generic edition, so that the value of the last row run cannot leak into a later
    // test.
    void TearDown() override { isOEMQuor = false; }
    HelpCp help;
};

TEST_F(HelpSubstitutionTest, PlaceholdersBecomeTheControllersWords)
{
    for (const Row& r : rows()) {
        // All rows share one help object, so each must start by overwriting the whole snapshot;
        // otherwise it would inherit the capabilities of the row before.
        help.snapshot().fillAllOnes();
        if (!r.allOnes) {
            // Zeroing has to come before the setup, which only adds bits.
            zeroSnapshot(help.snapshot());
            r.setup(help.snapshot());
        }
        isOEMQuor = r.quor;
        EXPECT_EQ(std::string(help.getHelpMessage(r.input.c_str())), r.expected) << r.what;
    }
}

// The bar rule reads the text as earlier names left it.
TEST_F(HelpSubstitutionTest, BarsFollowEarlierReplacements)
{
    zeroSnapshot(help.snapshot());
    has({"raidLevels.raidLevel_1"})(help.snapshot());
    // The name for RAID 0 is replaced first and leaves nothing, so the name for RAID 1 now follows
    // "[" directly and gets no bar.
    EXPECT_STREQ(help.getHelpMessage("r[[STR_RAID0][STR_RAID1]"), "r[1");
    // The snapshot is not zeroed in between, so level 1 is still set. This time "0" stands before
    // the second name, which brings the bar.
    has({"raidLevels.raidLevel_0"})(help.snapshot());
    EXPECT_STREQ(help.getHelpMessage("r[[STR_RAID0][STR_RAID1]"), "r[0|1");
}

TEST_F(HelpSubstitutionTest, FlaggedEntriesWithoutPlaceholdersComeBackUnchanged)
{
    HelpCp::HelpNode* db = help.CreateHelpDB();
    // These entries ask for substitution although their texts hold no placeholder, so a pass over
    // them must change nothing.
    for (unsigned pos : {105u, 287u, 288u, 289u, 469u, 653u, 654u, 655u}) {
        ASSERT_TRUE(db[pos].isStrModNeeded) << pos;
        // With nothing supported, a placeholder such as [STR_RAID0] would vanish, so one that
        // slipped into these texts would show as a difference.
        zeroSnapshot(help.snapshot());
        EXPECT_STREQ(help.getHelpMessage(db[pos].str), db[pos].str) << pos;
    }
}

// Whatever a text holds, the result stays within the 5000-byte buffer.
TEST_F(HelpSubstitutionTest, LongTextsAreCutToTheBuffer)
{
    std::string grows;
    // The name has 12 characters, so the loop stops at 416 copies, 4992 characters. That input
    // still fits; only the replacements, 42 characters each and 17472 together, overrun the
    // buffer.
    while (grows.size() < 4990) {
        grows += "[STR_CBSIZE]";
    }
    const char* out = help.getHelpMessage(grows.c_str());
    // 4999 characters and the terminating zero fill the 5000 bytes exactly.
    EXPECT_EQ(std::strlen(out), 4999u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test:
    // the cut must not spoil the beginning.
    EXPECT_EQ(std::string(out).rfind("[cachebypass=None|All|64|128|256|512|1024]", 0), 0u);

    // Here the input alone is too long, with no replacement involved.
    std::string tooLong(7000, 'a');
    EXPECT_EQ(std::strlen(help.getHelpMessage(tooLong.c_str())), 4999u);

    // A placeholder cut by the buffer's end is no placeholder.
    std::string edge(4999 - 5, 'b');
    // The 4994 letters leave room for five more characters, "[STR_". The rest of the name is cut
    // off before substitution, so the stump stays as text instead of turning into "0" or
    // vanishing.
    edge += "[STR_RAID0]";
    EXPECT_EQ(std::string(help.getHelpMessage(edge.c_str())), std::string(4999 - 5, 'b') + "[STR_");

    // A text of the largest replacements, each repeated, stops at the limit.
    std::string big;
    // One round adds 38 characters, so 106 rounds give 4028. The input fits, and any excess must
    // come from the replacements.
    while (big.size() < 4000) {
        big += "[STR_CBSIZE_DET][STR_ACFG_SECJBOD_DET]";
    }
    EXPECT_LE(std::strlen(help.getHelpMessage(big.c_str())), 4999u);
}

// The edition check is a static function pointer shared by the whole process; the tests put in
// their own and the fixture puts the old one back.
class HelpPrintTest : public OutputTest {
 protected:
    void TearDown() override
    {
        HelpCp::oemHonoured = saved_;
        OutputTest::TearDown();
    }
    HelpCp help;
    // Read when the fixture is constructed, before a test body can replace the pointer.
    bool (*saved_)(U8) = HelpCp::oemHonoured;
};

// Each "%s" becomes the program name; any other "%" is printed as it stands.
TEST_F(HelpPrintTest, ProgramNameInPlaceOfEveryMarkerAndPercentKept)
{
    // Accepts every edition but 2, which gives the name zylcli2. The lambda captures nothing, as
    // it must to convert to a plain function pointer.
    HelpCp::oemHonoured = [](U8 oem) { return oem != 2; };
    help.print_translate_oem_names("%s show 100% %d %s\n%s", false);
    // With true the text also goes through the substitution, so [STR_RAID0] becomes "0"; the call
    // above passes false.
    help.print_translate_oem_names("[STR_RAID0] %s", true);
    // The printed text is held in the writer's buffer, so it must be flushed before out() is read.
    json::Writer::flush_string_buff();
    // No line break separates the two calls: "zylcli20" is the name that ends the first text
    // followed by the "0" that opens the second.
    EXPECT_EQ(out(), "zylcli2 show 100% %d zylcli2\nzylcli20 zylcli2");
}

TEST_F(HelpPrintTest, QuorEditionName)
{
    // Accepts edition 2 alone, the opposite of the case above, and the name becomes tevcli2.
    HelpCp::oemHonoured = [](U8 oem) { return oem == 2; };
    help.print_translate_oem_names("%s help", false);
    json::Writer::flush_string_buff();
    EXPECT_EQ(out(), "tevcli2 help");
}

}  // namespace
