// The help's text substitution: each placeholder of a text replaced by the words that
// fit the chosen controller, or by nothing.
#include <cstring>

#include "commands/help/HelpCp.h"
#include "data/controller/CtrlFields.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr size_t kBuffer = 5000;

// When a replacement takes a separating bar in front: never, unless the character
// before the placeholder is "[", or unless it is "=".
enum class Bar : U8 { None, UnlessBracket, UnlessEquals };

using Rule = const char* (*)(const HelpCp::Snapshot& s);

struct Placeholder {
    const char* name;
    Bar bar;
    Rule rule;  // null: no rule, the placeholder becomes empty
};

bool supports(const HelpCp::Snapshot& s, const QK8_FIELD& f)
{
    return qk8GetField(s.populatedCtrlStat, f) != 0 && qk8GetField(s.ctrlStat, f) != 0;
}

constexpr QK8_FIELD kRaid0 = staticInfoField("raidLevels.raidLevel_0");
constexpr QK8_FIELD kRaid1 = staticInfoField("raidLevels.raidLevel_1");
constexpr QK8_FIELD kRaid5 = staticInfoField("raidLevels.raidLevel_5");
constexpr QK8_FIELD kRaid6 = staticInfoField("raidLevels.raidLevel_6");
constexpr QK8_FIELD kRaid10 = staticInfoField("raidLevels.raidLevel_10");
constexpr QK8_FIELD kRaid1E0Rlq0 = staticInfoField("raidLevels.raidLevel_1E0_RLQ0");
constexpr QK8_FIELD kRaid1ERlq0 = staticInfoField("raidLevels.raidLevel_1E_RLQ0");
constexpr QK8_FIELD kRaid50 = staticInfoField("raidLevels.raidLevel_50");
constexpr QK8_FIELD kRaid60 = staticInfoField("raidLevels.raidLevel_60");
constexpr QK8_FIELD kVaultin = staticInfoField("adapterOperations.supportVaultin");
constexpr QK8_FIELD kWritePolicy = staticInfoField("ldOperations.writePolicy");
constexpr QK8_FIELD kReadPolicy = staticInfoField("ldOperations.readPolicy");
constexpr QK8_FIELD kDiskCachePolicy = staticInfoField("ldOperations.diskCachePolicy");
constexpr QK8_FIELD kUnmap = staticInfoField("adapterOperations.supportLdUnmap");
constexpr QK8_FIELD kWsUnmap = staticInfoField("adapterOperations.supportLdWSUnmap");
constexpr QK8_FIELD kCacheBypass = staticInfoField("adapterOperations.supportCacheBypassModes");
constexpr QK8_FIELD kIdReuse = staticInfoField("adapterOperations.supportPersistentIdReuse");
constexpr QK8_FIELD kMaxLds = staticInfoField("supportedFWConfig.maxLDs");
constexpr QK8_FIELD kMaxHostPds = staticInfoField("supportedFWConfig.maxHostPDs");
constexpr QK8_FIELD kMaxAdvHostPds = staticInfoField("supportedFWConfig.maxAdvHostPDs");
constexpr QK8_FIELD kSnapDump = staticInfoField("adapterOperations.supportSnapDump");
constexpr QK8_FIELD kProfileReset = staticInfoField("adapterOperations.supportFactoryDefaultsProfileReset");
constexpr QK8_FIELD kSizeBase10 = staticInfoField("adapterPresentation.sizeInBase10units");
constexpr QK8_FIELD kAutoAssign = staticInfoField("adapterOperations.supportFunctionAutoAssignPolicy");
constexpr QK8_FIELD kExtTty = qk8FieldNamed(kQk8SnapdumpPropertiesFields, "capabilities.debugPersistedInFlash");
constexpr QK8_FIELD kPfDebug = qk8FieldNamed(kQk8SnapdumpPropertiesFields, "capabilities.ctrlFuncSpecificDebug");
constexpr QK8_FIELD kVaultinUnconfigured = propertyField("OnOffProperties.flags.enableVaultinOnUnconfiguredPD");

const char* when(bool condition, const char* text)
{
    return condition ? text : "";
}

const char* byEdition(const char* generic, const char* quor)
{
    return isOEMQuor ? quor : generic;
}

bool jbodCounts(const HelpCp::Snapshot& s)
{
    return supports(s, kMaxHostPds) || supports(s, kMaxAdvHostPds);
}

bool secureJbod(const HelpCp::Snapshot& s)
{
    return supports(s, kVaultin) && jbodCounts(s);
}

bool secureR0(const HelpCp::Snapshot& s)
{
    return supports(s, kVaultin) && supports(s, kRaid0);
}

// 0 none, 1 external terminal only, 2 functions only, 3 both.
int onDemandOptions(const HelpCp::Snapshot& s)
{
    if (!supports(s, kSnapDump)) {
        return 0;
    }
    return (qk8GetField(s.snapdumpProperties, kExtTty) != 0 ? 1 : 0) |
           (qk8GetField(s.snapdumpProperties, kPfDebug) != 0 ? 2 : 0);
}

bool secureUnconfigured(const HelpCp::Snapshot& s)
{
    return qk8GetField(s.ctrlPropMod, kVaultinUnconfigured) == 0 && qk8GetField(s.ctrlProp, kVaultinUnconfigured) != 0;
}

using S = const HelpCp::Snapshot&;

// The placeholders in the order they are worked through.
const Placeholder kPlaceholders[] = {
    {"[STR_RAID0]", Bar::None, [](S s) { return when(supports(s, kRaid0), "0"); }},
    {"[STR_RAID1]", Bar::UnlessBracket, [](S s) { return when(supports(s, kRaid1), "1"); }},
    {"[STR_RAID5]", Bar::UnlessBracket, [](S s) { return when(supports(s, kRaid5), "5"); }},
    {"[STR_RAID6]", Bar::UnlessBracket, [](S s) { return when(supports(s, kRaid6), "6"); }},
    {"[STR_RAID00]", Bar::None, nullptr},
    {"[STR_RAID10]", Bar::UnlessBracket,
     [](S s) { return when(supports(s, kRaid10) || supports(s, kRaid1E0Rlq0) || supports(s, kRaid1ERlq0), "10"); }},
    {"[STR_RAID50]", Bar::UnlessBracket, [](S s) { return when(supports(s, kRaid50), "50"); }},
    {"[STR_RAID60]", Bar::UnlessBracket, [](S s) { return when(supports(s, kRaid60), "60"); }},
    {"[STR_SED]", Bar::None, [](S s) { return when(supports(s, kVaultin), "[secure [cryptoerase]]"); }},
    {"[STR_WRCACHE]", Bar::None, [](S s) { return when(supports(s, kWritePolicy), "[WT|WB|AWB]"); }},
    {"[STR_RDCACHE]", Bar::None, [](S s) { return when(supports(s, kReadPolicy), "[nora|ra]"); }},
    {"[STR_PDCACHE]", Bar::None, [](S s) { return when(supports(s, kDiskCachePolicy), "[pdcache=on|off|default]"); }},
    {"[STR_UNMAP]", Bar::None, [](S s) { return when(supports(s, kUnmap), "[unmap]"); }},
    {"[STR_WSUNMAP]", Bar::None, [](S s) { return when(supports(s, kWsUnmap), "[wsunmap]"); }},
    {"[STR_CBSIZE]", Bar::None,
     [](S s) { return when(supports(s, kCacheBypass), "[cachebypass=None|All|64|128|256|512|1024]"); }},
    {"[STR_SED_DET]", Bar::None,
     [](S s) {
         return when(
             supports(s, kVaultin),
             "secure - Creates security enabled VD.\ncryptoerase - perform the cryptographic erase operation\n");
     }},
    {"[STR_WRCACHE_DET]", Bar::None,
     [](S s) {
         return when(supports(s, kWritePolicy),
                     "WT|WB|AWB - Enables write through.\n    wt: Write through, wb: Write back, Awb: Always write "
                     "back\n");
     }},
    {"[STR_RDCACHE_DET]", Bar::None,
     [](S s) {
         return when(supports(s, kReadPolicy),
                     "nora|ra - Disables or Enables read ahead policy. \n          ra: Read ahead, nora: No read "
                     "ahead\n");
     }},
    {"[STR_PDCACHE_DET]", Bar::None,
     [](S s) {
         return when(supports(s, kDiskCachePolicy), "pdcache - Enables or disables PD cache. (on|off|default)\n");
     }},
    {"[STR_UNMAP_DET]", Bar::None,
     [](S s) { return when(supports(s, kUnmap), "unmap - Creates a unmap capable VD\n"); }},
    {"[STR_WSUNMAP_DET]", Bar::None,
     [](S s) { return when(supports(s, kWsUnmap), "wsunmap - Creates a writesame unmap capable VD\n"); }},
    {"[STR_CBSIZE_DET]", Bar::None,
     [](S s) {
         return when(supports(s, kCacheBypass),
                     "cachebypass : \n  None - Cache bypass not performed for any IOs \n  All - Cache bypass all write "
                     "IOs \n  64 - 64k cachebypass \n 128 - 128k cachebypass \n 256 - 256k cachebypass  \n  512 - 512k "
                     "cachebypass  \n  1024 - 1024k cachebypass  \n");
     }},
    {"[STR_REUSEPERSITENTID]", Bar::None, [](S s) { return when(supports(s, kIdReuse), "[ReusePersistentid]"); }},
    {"[STR_REUSEPERSITENTID_DET]", Bar::None,
     [](S s) {
         return when(supports(s, kIdReuse),
                     "ReusePersistentId - Disables the cool-off period of two minutes to reuse a persistent id \n");
     }},
    {"[STR_DRV_RAID]", Bar::None, [](S s) { return when(supports(s, kMaxLds), "RAID"); }},
    {"[STR_DRV_JBOD]", Bar::None, [](S) { return byEdition("JBOD", "NonRAID"); }},
    {"[STR_ACFG_JBOD]", Bar::UnlessEquals, [](S s) { return when(jbodCounts(s), byEdition("JBOD", "NonRAID")); }},
    {"[STR_ACFG_SECJBOD]", Bar::UnlessEquals,
     [](S s) { return when(secureJbod(s), byEdition("SecureJBOD", "SecureNonRAID")); }},
    {"[STR_ACFG_R0]", Bar::UnlessEquals, [](S s) { return when(supports(s, kRaid0), "R0"); }},
    {"[STR_ACFG_SECR0]", Bar::UnlessEquals, [](S s) { return when(secureR0(s), "SecureR0"); }},
    {"[STR_ACFG_R0WB]", Bar::UnlessEquals, [](S s) { return when(supports(s, kRaid0), "R0WB"); }},
    {"[STR_ACFG_SECR0WB]", Bar::UnlessEquals, [](S s) { return when(secureR0(s), "SecureR0WB"); }},
    {"[STR_ACFG_JBOD_DET]", Bar::None,
     [](S s) {
         return when(jbodCounts(s), byEdition("      JBOD      - Autoconfig for single PD as JBOD\n",
                                              "      NonRAID   - Autoconfig for single PD as NonRAID\n"));
     }},
    {"[STR_ACFG_SECJBOD_DET]", Bar::None,
     [](S s) {
         return when(secureJbod(s), byEdition("      SecureJBOD- Autoconfig for single PD as Secure JBOD\n",
                                              "      SecureNonRAID- Autoconfig for single PD as Secure NonRAID\n"));
     }},
    {"[STR_ACFG_R0_DET]", Bar::None,
     [](S s) { return when(supports(s, kRaid0), "      R0        - Autoconfig for single PD as R0\n"); }},
    {"[STR_ACFG_SECR0_DET]", Bar::None,
     [](S s) { return when(secureR0(s), "      SecureR0  - Autoconfig for single PD as Secure R0\n"); }},
    {"[STR_ACFG_R0WB_DET]", Bar::None,
     [](S s) { return when(supports(s, kRaid0), "      R0WB      - Autoconfig each PD as R0 Writeback\n"); }},
    {"[STR_ACFG_SECR0WB_DET]", Bar::None,
     [](S s) { return when(secureR0(s), "      SecureR0WB- Autoconfig each PD as Secure R0 Writeback\n"); }},
    {"[SNAP_POWERCYCLE_CNT]", Bar::None, nullptr},
    {"[SNAP_POWERCYCLE_CNT_DET]", Bar::None, nullptr},
    {"[STR_ONDEMAND_OPTS]", Bar::None,
     [](S s) {
         static const char* const texts[] = {"", "[ExtTty]", "[pf=x-y,z]", "[ExtTty | pf=x-y,z]"};
         return texts[onDemandOptions(s)];
     }},
    {"[STR_ONDEMAND_OPTS_DET]", Bar::None,
     [](S s) {
         static const char* const texts[] = {
             "", "ExtTty - Ondemand snapdump with extended TTY logs.\n",
             "pf - Includes the pfs for ondemand snapdump.\n",
             "ExtTty - Ondemand snapdump with extended TTY logs.\npf - Includes the pfs for ondemand snapdump.\n"};
         return texts[onDemandOptions(s)];
     }},
    {"[STR_PD_SECURE_UNCONF]", Bar::None,
     [](S s) { return when(secureUnconfigured(s), "security=on [cryptoerase] | "); }},
    {"[STR_PD_SECURE_UNCONF_DET]", Bar::None,
     [](S s) {
         return when(secureUnconfigured(s),
                     "    security - Enables security on the drive. \n    cryptoerase - Performs the cryptographic "
                     "erase operation.\n");
     }},
    {"[STR_RESET_PROFILE]", Bar::None, [](S s) { return when(supports(s, kProfileReset), " [reset profile]"); }},
    {"[STR_RESET_PROFILE_DET]", Bar::None,
     [](S s) {
         return when(supports(s, kProfileReset),
                     "OPTIONS:\n     reset profile - Resets controller-function profile to factory defaults.\n");
     }},
    {"[STR_SIZE_UNIT]", Bar::None,
     [](S s) {
         if (qk8GetField(s.populatedCtrlStat, kSizeBase10) == 0) {
             return "";
         }
         return qk8GetField(s.ctrlStat, kSizeBase10) != 0 ? "Size in KB/MB/GB/TB\n" : "Size in KiB/MiB/GiB/TiB\n";
     }},
    {"[STR_ACFG_SECR0WB]", Bar::UnlessEquals, [](S s) { return when(secureR0(s), "SecureR0WB"); }},
    {"[STR_ACFG_SECR0WBDET]", Bar::None, nullptr},
    {"[STR_NO_AUTO_ASSIGN]", Bar::None, [](S s) { return when(supports(s, kAutoAssign), "[noautoassign]"); }},
    {"[STR_NO_AUTO_ASSIGN_DET]", Bar::None,
     [](S s) { return when(supports(s, kAutoAssign), "noautoassign - Ignore function auto assign policy \n"); }},
};
static_assert(sizeof kPlaceholders / sizeof kPlaceholders[0] == 51);

// Copies at most `room` bytes of `text` to `to`; the number copied.
size_t copyBounded(char* to, const char* text, size_t room)
{
    size_t n = std::strlen(text);
    n = n < room ? n : room;
    std::memcpy(to, text, n);
    return n;
}

}  // namespace

char* HelpCp::getHelpMessage(const char* ptrInputString)
{
    std::memset(hlpMsgStr, 0, sizeof hlpMsgStr);
    copyBounded(hlpMsgStr, ptrInputString, kBuffer - 1);
    char replacement[kBuffer];
    char rest[kBuffer];
    for (const Placeholder& p : kPlaceholders) {
        const size_t nameLength = std::strlen(p.name);
        // Each round removes one occurrence and no replacement holds a name, so the
        // rounds end; the bound keeps that true whatever a text holds.
        for (size_t round = 0; round < kBuffer; ++round) {
            char* at = std::strstr(hlpMsgStr, p.name);
            if (at == nullptr) {
                break;
            }
            const char* words = p.rule != nullptr ? p.rule(snap_) : "";
            bool printStr = words[0] != '\0';
            bool printORSyb = false;
            if (printStr && at > hlpMsgStr) {
                printORSyb =
                    (p.bar == Bar::UnlessBracket && at[-1] != '[') || (p.bar == Bar::UnlessEquals && at[-1] != '=');
            }
            size_t n = 0;
            if (printORSyb) {
                replacement[n++] = '|';
            }
            n += copyBounded(replacement + n, words, kBuffer - 1 - n);
            replacement[n] = '\0';
            size_t restLength = copyBounded(rest, at + nameLength, kBuffer - 1);
            rest[restLength] = '\0';
            // The splice: the replacement, then the rest, within 4999 characters.
            size_t room = kBuffer - 1 - static_cast<size_t>(at - hlpMsgStr);
            size_t put = copyBounded(at, replacement, room);
            put += copyBounded(at + put, rest, room - put);
            at[put] = '\0';
        }
    }
    return hlpMsgStr;
}
