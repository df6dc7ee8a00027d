// The controller properties that differ from their factory defaults, from the
// properties cache alone: one table of rows, each naming its label, the place it
// compares and how its values read.
#include <cstdio>
#include <cstring>
#include <utility>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlLdTexts.h"
#include "output/DebugFileLogger.h"
#include "output/rows/RowValues.h"

namespace {

using Word = const char* Resource::*;

// Picks how rendered() turns a raw field value into text. Number is the exception: the compare
// lambda tests for it and hands the two raw numbers on without calling rendered(). A new kind
// needs its own case there, or it falls through to plain decimal.
enum class Show : U8 {
    Number,
    YesNo,
    // For flags that store the negative: disableAllOnlineCtrlReset set to 1 reads "No" under the
    // label "All Online Controller Reset".
    NoYes,
    OnOff,
    Pair,          // texts[0] when clear, texts[1] when set (defaultTexts likewise for the default)
    List,          // texts by value, `otherwise` for the rest (defaultTexts for the default when given)
    FirstDevice,   // 65535 "None", else the number
    EidRetention,  // 0, 255 or a number of seconds
    StripSize,     // a power of two in KiB
    BypassSize,
    DiskCache,  // texts[0] (defaultTexts[0] for the default) for 0, then Enabled, Disabled
    BypassMode,
};

// One line of the comparison. The members from texts on have default initialisers, so a row may
// stop after show, and a row that needs a later member must spell out those before it, which is
// why some rows carry a bare "" or {}.
struct CompareRow {
    // Used as a printf format only when words[0] is set and show is not Pair. Otherwise it is
    // taken literally, so "Rebuild Rate(%)" keeps its single percent sign. Null marks the row
    // whose label is built at run time.
    const char* label;
    // Pointers to members rather than strings, so the table can be constant while the wording is
    // looked up in the Resource object at run time. An empty {} gives null member pointers,
    // meaning no word.
    Word words[2];
    QK8_FIELD field;
    Show show;
    // Indexed by the raw value for List and by clear or set for Pair. Slots left out stay null,
    // which listText() treats as unknown.
    const char* texts[4] = {};
    const char* otherwise = "";
    // Replaces texts as a whole for the default column once its first entry is non-null; single
    // entries are not merged, so every value that needs wording has to be repeated here.
    const char* defaultTexts[4] = {};
    // The place whose difference lists the row, when it is not the shown one.
    QK8_FIELD tested = {nullptr, 0, 0, 0};
};

constexpr Word kPd = &Resource::STR_PD_OBJ;
constexpr Word kJbod = &Resource::STR_JBOD_OBJ;
constexpr Word kHotSpare = &Resource::STR_OBJ_HOTSPARE;
constexpr Word kGhs = &Resource::STR_OBJ_GHS;

// A bit of the spin-down-at-shutdown mask.
constexpr QK8_FIELD spinDownBit(U8 bit)
{
    // Eight bits go to a byte, starting at byte 142 of the properties: bit 6 gives byte 142, bit
    // 6, while bit 9 gives byte 142 + 9 / 8 = 143, bit 9 % 8 = 1. The width is a single bit. Both
    // offsets are fixed numbers, so they must follow any change in the structure's layout.
    return {"enableSpinDownConfiguredAtShutdown", static_cast<U16>(142 + bit / 8), static_cast<U8>(bit % 8), 1};
}

// Joins adjacent string literals at compile time, so the argument has to be a literal and not a
// variable.
#define CTRL_FLAG(name) propertyField("OnOffProperties.flags." name)

// The order here is the order of the output. Two rows are special to the compare lambda: the one
// with a null label, and "Name", which has an empty field and is recognised by its label text
// alone. Renaming that label would send the empty field to qk8GetField().
const CompareRow kControllerRows[] = {
    {"SmartPollInterval-For External %ss only(second(s))",
     {kPd},
     propertyField("smartPollIntervalExternal"),
     Show::Number},
    {"SmartPollInterval-For Internal %ss only(second(s))",
     {kPd},
     propertyField("smartPollIntervalInternal"),
     Show::Number},
    {"SMART/Temperature Poll Interval-For Internal/External NVMe %ss only(second(s))",
     {kPd},
     propertyField("smartPollIntervalNVMe"),
     Show::Number},
    {"SMART Poll Command Timeout Interval in (second(s))", {}, propertyField("smartPollCommandTimeout"), Show::Number},
    {"Rebuild Rate(%)", {}, propertyField("rebuildRate"), Show::Number},
    {"Patrol Read Rate(%)", {}, propertyField("patrolReadRate"), Show::Number},
    {"BGI Rate(%)", {}, propertyField("bgiRate"), Show::Number},
    {"Consistency Check Rate(%)", {}, propertyField("ccRate"), Show::Number},
    {nullptr, {}, propertyField("oceRate"), Show::Number},  // the reconstruction word or OCE
    {"Drive Coercion Mode", {}, propertyField("coercionMode"), Show::List, {"32 MiB", "128 MiB", "1 GiB"}},
    {"ECC Bucket Size(Entries)", {}, propertyField("eccBucketSize"), Show::Number},
    {"ECC Bucket Leak Rate (minute(s))", {}, propertyField("eccBucketLeakRate"), Show::Number},
    {"SpinDown Time (minute(s))", {}, propertyField("spinDownTimeInMinutes"), Show::Number},
    {"Spinup Drive Count", {}, propertyField("spinupDriveCount"), Show::Number},
    {"Spinup Delay", {}, propertyField("spinupDelay"), Show::Number},
    {"Spinup Encl Drive Count", {}, propertyField("spinupEnclDriveCount"), Show::Number},
    {"Spinup Encl Delay", {}, propertyField("spinupEnclDelay"), Show::Number},
    {"Auto Rebuild", {}, CTRL_FLAG("enableAutoRebuild"), Show::YesNo},
    {"Energy Pack Warning", {}, CTRL_FLAG("enableEnergyPackWarning"), Show::YesNo},
    {"Data Loss Warning", {}, CTRL_FLAG("enableDataLossWarning"), Show::YesNo},
    {"Expose Enclosure Devices", {}, CTRL_FLAG("exposeEnclosureDevices"), Show::YesNo},
    {"Maintain Drive Fail History", {}, CTRL_FLAG("maintainPdFailHistory"), Show::YesNo},
    {"Maintain Drive Fail History-%s", {kJbod}, CTRL_FLAG("maintainPdFailHistoryAdvHost"), Show::YesNo},
    {"Abort CC On Error", {}, CTRL_FLAG("abortCCOnError"), Show::YesNo},
    {"All Online Controller Reset", {}, CTRL_FLAG("disableAllOnlineCtrlReset"), Show::NoYes},
    {"Auto Online Controller Reset", {}, CTRL_FLAG("disableAutoOnlineCtrlReset"), Show::NoYes},
    {"Replace Drive", {}, CTRL_FLAG("enableCopyBack"), Show::YesNo},
    {"HDD SMARTer Enabled", {}, CTRL_FLAG("enableCopyBackOnHDDSMARTer"), Show::YesNo},
    {"SSD SMARTer Enabled", {}, CTRL_FLAG("enableCopyBackOnSSDSMARTer"), Show::YesNo},
    {"Patrol Read Correct UnConfigured Areas", {}, CTRL_FLAG("prCorrectUnconfiguredAreas"), Show::YesNo},
    {"Support SSD Patrol Read", {}, CTRL_FLAG("enableSSDPatrolRead"), Show::YesNo},
    {"SpinDown Unconfigured Drive", {}, CTRL_FLAG("enableSpinDownUnconfigured"), Show::YesNo},
    {"SpinDown %s", {kHotSpare}, CTRL_FLAG("enableSpinDownHS"), Show::YesNo},
    {"Boot With Preserved Cache", {}, CTRL_FLAG("allowBootWithPreservedCache"), Show::YesNo},
    {"Emergency UG", {}, CTRL_FLAG("useUnconfGoodForEmergency"), Show::YesNo},
    {"Emergency %s", {kGhs}, CTRL_FLAG("useGlobalSparesForEmergency"), Show::YesNo},
    {"Emergency SMARTer", {}, CTRL_FLAG("useEmergencySparesforSMARTer"), Show::YesNo},
    {"Fail On Smart Error-RAID %ss", {kPd}, CTRL_FLAG("failRaidPdOnSMARTer"), Show::YesNo},
    {"Fail On Smart Error-%s %ss", {kJbod, kPd}, CTRL_FLAG("failAdvHostPdOnSMARTer"), Show::YesNo},
    {"%s SES Management", {kJbod}, CTRL_FLAG("enableAdvHostPdSesMgmt"), Show::YesNo},
    {"SES VPD Association", {}, CTRL_FLAG("SESVPDAssociationTypeInMultiPathCfg"), Show::Pair, {"TargetPort", "LUN"}},
    {"SmartPoll-RAID %ss", {kPd}, CTRL_FLAG("enableSmartPollRaidPds"), Show::YesNo},
    {"SmartPoll-%s %ss", {kJbod, kPd}, CTRL_FLAG("enableSMartPollAdvHostPds"), Show::YesNo},
    {"%s Temperature Poll", {kPd}, CTRL_FLAG("enablePdTempPoll"), Show::YesNo},
    {"%s Temperature Poll - RAID", {kPd}, CTRL_FLAG("enableTempPollRaidPds"), Show::YesNo},
    {"%s Temperature Poll - %s", {kPd, kJbod}, CTRL_FLAG("enableTempPollAdvHostPds"), Show::YesNo},
    {"FW Security on %s", {kJbod}, CTRL_FLAG("enableVaultinOnAdvHostPD"), Show::YesNo},
    {"Vaultine On Unconfigured %s", {kJbod}, CTRL_FLAG("enableVaultinOnUnconfiguredPD"), Show::YesNo},
    {"Host Managed Security on %s", {kJbod}, CTRL_FLAG("enableHostSecurityOnAdvHostPD"), Show::YesNo},
    {"Base Enclosure Level",
     {},
     CTRL_FLAG("baseEnclLevel"),
     Show::Pair,
     {"Enclosure level enumeration start with Zero", "Enclosure level enumeration start with One"},
     "",
     {"Enclosure level enumeration starts with Zero", "Enclosure level enumeration starts with One"}},
    {"Drive WCE For Rebuild", {}, CTRL_FLAG("enableDriveWCEforRebuild"), Show::YesNo},
    {"Capture start-of-day PL logs", {}, CTRL_FLAG("captureSODPLLogs"), Show::YesNo},
    {"Name", {}, {}, Show::Number},  // compared as text
    {"Boot Mode", {}, propertyField("bootMode"), Show::List, {"COE", "SMOE"}, "Unknown"},
    {"Cache Offload Encryption Type",
     {},
     propertyField("cacheOffloadEncryptionType"),
     Show::List,
     {"None", "None", "256-bit"},  // the firmware's codes: 1 none, 2 AES-XTS 256
     "None"},
    {"Device Reporting Order",
     {kJbod},
     CTRL_FLAG("deviceReportingOrder"),
     Show::Pair,
     {"Logical drives are reported after %s devices", "Logical drives are reported prior to %s devices."}},
    {"First Reporting Device Persistent Id", {}, propertyField("firstDevicePersistentId"), Show::FirstDevice},
    {"Rebuild Operating Mode Priority",
     {},
     propertyField("rebuildOperatingMode"),
     Show::List,
     {"-", "Rebuild", "Host I/O"},
     "-"},
    {"PCIe Reference Clock",
     {},
     propertyField("pcieRefClkOverride"),
     Show::List,
     {"Default (No Override)", "Enable", "Disable", "Enabled upon Backplane Failure"},
     "-",
     {"Default", "Enable", "Disable", "Enabled upon Backplane Failure"}},
    {"PERST",
     {},
     propertyField("pciePERSTOverride"),
     Show::List,
     {"Default (No Override)", "Deasserted", "Asserted", "Deasserted upon Backplane Failure."},
     "-"},
    {"EID retention with i2c transport", {}, propertyField("EIDRetentionInSec.i2cTransport"), Show::EidRetention},
    {"EID retention with pcie transport", {}, propertyField("EIDRetentionInSec.pcieTransport"), Show::EidRetention},
    {"HDD %s spindown at shutdown",
     {kPd},
     propertyField("enableHddSpindownAtShutdown"),
     Show::List,
     {"None", "All", "Filtered"},
     "-"},
    {"Spindown direct attached SAS HDD at shutdown", {}, spinDownBit(6), Show::OnOff},
    {"Spindown expander attached SAS HDD at shutdown", {}, spinDownBit(7), Show::OnOff},
    {"Spindown direct attached SAS SSD at shutdown", {}, spinDownBit(0), Show::OnOff},
    {"Spindown expander attached SAS SSD at shutdown", {}, spinDownBit(1), Show::OnOff},
    {"Spindown direct attached SATA HDD at shutdown", {}, spinDownBit(8), Show::OnOff},
    {"Spindown direct attached SATA SSD at shutdown", {}, spinDownBit(2), Show::OnOff},
    {"Spindown expander attached SATA SSD at shutdown", {}, spinDownBit(3), Show::OnOff},
    {"Spindown direct attached NVME SSD at shutdown", {}, spinDownBit(4), Show::OnOff},
    {"Spindown Switch attached NVME SSD at shutdown", {}, spinDownBit(5), Show::OnOff},
    {"Spindown Expander attached SATA HDD at shutdown", {}, spinDownBit(9), Show::OnOff},
};

// Kept apart from the controller rows because its differences go under their own key. The two List
// rows fill all four slots and give no `otherwise`, so a value of 4 or more would read as empty
// text.
const CompareRow kDriveFailureRows[] = {
    {"Drive Detection Type",
     {},
     propertyField("pdDegradedMedia.pdDegradedMediaOptions.detectionType"),
     Show::List,
     {"Disabled", "Enabled, High latency is OK", "Enabled, High latency is Not OK", "Enabled, Use NVDATA value"}},
    {"Drive Corrective Action",
     {},
     propertyField("pdDegradedMedia.pdDegradedMediaOptions.correctiveAction"),
     Show::Pair,
     {"Only Log Events", "Take Corrective Action"}},
    {"Drive Error Threshold",
     {},
     propertyField("pdDegradedMedia.pdDegradedMediaOptions.errorThreshold"),
     Show::List,
     {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes", "Every 5 minutes"}},
};

// The six rows of one media's defaults; both cache-policy rows test the whole byte.
#define CTRL_MEDIA_ROWS(media, diskDefault)                                                       \
    {"Strip Size", {}, propertyField(media ".stripSize"), Show::StripSize},                       \
        {"Drive Write Cache Policy",                                                              \
         {},                                                                                      \
         propertyField(media ".diskCachePolicy"),                                                 \
         Show::DiskCache,                                                                         \
         {diskDefault},                                                                           \
         "",                                                                                      \
         {"Default"}},                                                                            \
        {"Write Cache Policy",                                                                    \
         {},                                                                                      \
         {media ".cachePolicy", propertyField(media ".cachePolicy").offset, 0, 1},                \
         Show::Pair,                                                                              \
         {"WriteThrough", "WriteBack"},                                                           \
         "",                                                                                      \
         {},                                                                                      \
         propertyField(media ".cachePolicy")},                                                    \
        {"Read Cache Policy",                                                                     \
         {},                                                                                      \
         {media ".cachePolicy", propertyField(media ".cachePolicy").offset, 2, 1},                \
         Show::Pair,                                                                              \
         {"No Read Ahead", "Read Ahead"},                                                         \
         "",                                                                                      \
         {},                                                                                      \
         propertyField(media ".cachePolicy")},                                                    \
        {"Cache Bypass IOSize", {}, propertyField(media ".cacheBypassIOSize"), Show::BypassSize}, \
    {                                                                                             \
        "Cache Bypass Mode", {}, propertyField(media ".cacheBypassMode"), Show::BypassMode        \
    }

// The macro argument must be a string literal, since it is joined with names such as ".stripSize".
// This array's length also serves as the loop bound for the SSD and NVMe tables.
const CompareRow kHddRows[] = {CTRL_MEDIA_ROWS("ldDefaultHDD", "Default")};
// Only the wording for a current disk cache value of 0 differs from the other media; the default
// column still reads "Default", from defaultTexts.
const CompareRow kSsdRows[] = {CTRL_MEDIA_ROWS("ldDefaultSSD", "Disk's Default")};
// Has to keep the same number of rows as kHddRows, which building all three from one macro
// ensures.
const CompareRow kNvmeRows[] = {CTRL_MEDIA_ROWS("ldDefaultNVMe", "Default")};

// Takes a format with at most two %s. A format using fewer simply ignores the surplus arguments,
// so callers pass "" for a word they lack. A literal percent sign in the format must be doubled.
std::string formatted(const char* format, const char* a, const char* b)
{
    // Room for 199 characters and the terminator; snprintf cuts longer text instead of
    // overrunning.
    char out[200];
    snprintf(out, sizeof out, format, a, b);
    return out;
}

std::string listText(const char* const (&texts)[4], const char* otherwise, U32 value)
{
    // The range test must come before the index. For Boot Mode, 1 gives "SMOE", while 2 is in
    // range but finds a null slot and gives "Unknown"; 4 or more never touches the array.
    return value < 4 && texts[value] != nullptr ? texts[value] : otherwise;
}

// Gives the text of one side of a comparison; isDefault says whether the value is the factory
// default, which may have wording of its own.
std::string rendered(const CompareRow& row, U32 value, bool isDefault)
{
    Resource* words = rows::words();
    // Only the first word can appear inside a value text. Without one the empty string is passed,
    // so the formatting below never receives a null pointer from this choice.
    const char* word = row.words[0] ? words->*row.words[0] : "";
    // A reference to one of the two arrays, not a copy. For PCIe Reference Clock, 0 reads "Default
    // (No Override)" as the current value and "Default" as the factory one; a row without
    // defaultTexts uses texts for both.
    const auto& pair = isDefault && row.defaultTexts[0] != nullptr ? row.defaultTexts : row.texts;
    switch (row.show) {
    case Show::YesNo:
        return value ? "Yes" : "No";
    case Show::NoYes:
        return value ? "No" : "Yes";
    case Show::OnOff:
        return value ? "On" : "Off";
    case Show::Pair:
        // Anything non-zero counts as set. The text is itself a format: "Logical drives are
        // reported after %s devices" takes the row's word here, which is why the label of a Pair
        // row is left unformatted.
        return formatted(pair[value ? 1 : 0], word, "");
    case Show::List:
        return listText(pair, row.otherwise, value);
    case Show::FirstDevice:
        // 65535 is tested first because it means no device; 12 would read "12".
        return value == 0xFFFF ? std::string("None") : std::to_string(value);
    case Show::EidRetention: {
        // 0 and 255 are special codes and must be caught before the seconds text. A value of 30
        // reads "EID retention upon a MPI soft reset for 30 seconds".
        if (value == 0)
            return "No EID Retention across MPI soft reset";
        if (value == 255)
            return "Always retain EID across MPI soft reset";
        char out[80];
        snprintf(out, sizeof out, "EID retention upon a MPI soft reset for %u seconds", value);
        return out;
    }
    case Show::StripSize:
        return ldtext::stripSize(value);
    case Show::BypassSize:
        // The helper is given only the low eight bits of the value.
        return CLIHelper::getCacheBypassIOSize(static_cast<U8>(value));
    case Show::DiskCache:
        // The row supplies the wording for 0, so an SSD's current value can read "Disk's Default"
        // beside a factory value reading "Default".
        return ldtext::diskCache(value, pair[0]);
    case Show::BypassMode:
        return ldtext::bypassMode(value);
    // Leaves the switch for the decimal conversion below. The switch has no default label, so a
    // compiler that checks enum coverage can point out a kind added without a case.
    case Show::Number:
        break;
    }
    return std::to_string(value);
}

std::string nameText(const U8* name)
{
    // The buffer is zeroed and larger than the 32 passed as the length, so a name copied byte for
    // byte at full length still ends in a zero.
    char out[40] = {};
    handleUT8CharArray(reinterpret_cast<const char*>(name), 32, out, 0);
    return out;
}

}  // namespace

// Adds to ctrlProp one array for each group that has differences: controller, drive failure and
// the three media. A group that matches its defaults gets no key, so a caller must not expect all
// five to be present.
int CtrlDataManager::compDefaultCtrlProps(json::Object& ctrlProp)
{
    DEBUG_LOG(3, "CtrlDataManager::compDefaultCtrlProps Entering");
    // Must succeed before the three member pointers are read. On failure its status is returned
    // and ctrlProp stays untouched.
    int status = getQkCtrlProp();
    if (status != 0)
        return status;
    // The three blocks share one layout, so a single field descriptor reads the same place in each
    // of them.
    const QK8_CTRL_PROPERTIES* current = m_qkCtrlProperties_;
    // Serves as a mask rather than as data: a field that is zero here is left out of the
    // comparison.
    const QK8_CTRL_PROPERTIES* populated = m_qkPopualtedCtrlProperties_;
    const QK8_CTRL_PROPERTIES* defaults = m_qkFactoryDefaultProperties_;
    Resource* words = rows::words();
    json::Object objStat;
    // Adds at most one object to the given array, and nothing when the field is unpopulated or
    // equal to its default.
    auto compare = [&](const CompareRow& row, json::Array& out) {
        // The null test must stay first, because building a string_view from a null pointer is
        // undefined. The name has its own branch since it is a character array that the numeric
        // field reader cannot compare.
        if (row.label != nullptr && std::string_view(row.label) == "Name") {
            const char* a = reinterpret_cast<const char*>(current->name);
            const char* b = reinterpret_cast<const char*>(defaults->name);
            // The first byte of the mask decides for the whole name. strncmp stops at the
            // terminator or at the end of the field, so bytes after a terminator do not count and
            // a name that fills the field needs none.
            if (populated->name[0] == 0 || strncmp(a, b, sizeof current->name) == 0)
                return;
            formCompareOpStat(false, objStat, row.label, 0, 0, nameText(current->name), nameText(defaults->name),
                              false);
            out.Insert(objStat);
            return;
        }
        // The cache policy rows show one bit but test the whole byte. With a current value of 5
        // and a default of 1, the read row shows "Read Ahead" against "No Read Ahead", and the
        // write row is listed too, with "WriteBack" on both sides.
        const QK8_FIELD& tested = row.tested.name ? row.tested : row.field;
        // An unpopulated field is skipped even if current and default differ.
        if (qk8GetField(populated, tested) == 0 || qk8GetField(current, tested) == qk8GetField(defaults, tested))
            return;
        std::string label;
        // The null label belongs to the oceRate row, whose name depends on isOEMkl. Here %% is
        // needed because the string goes through formatted(); the "OCE Rate(%)" beside it does
        // not.
        if (row.label == nullptr)
            label = isOEMkl ? formatted("%s Rate(%%)", words->STR_RECON_OBJ, "") : "OCE Rate(%)";
        else if (row.show == Show::Pair || row.words[0] == nullptr)
            label = row.label;  // a Pair's word goes into its texts
        else
            label = formatted(row.label, row.words[0] ? words->*row.words[0] : "",
                              row.words[1] ? words->*row.words[1] : "");
        // Read from the shown field, not the tested one, so the two values may be equal although
        // the row is listed.
        U32 now = qk8GetField(current, row.field);
        U32 then = qk8GetField(defaults, row.field);
        // Numbers go in the two numeric arguments with empty texts, other kinds the reverse; the
        // first argument tells formCompareOpStat() which pair is in use.
        if (row.show == Show::Number)
            formCompareOpStat(true, objStat, label, now, then, "", "", false);
        else
            formCompareOpStat(false, objStat, label, 0, 0, rendered(row, now, false), rendered(row, then, true), false);
        out.Insert(std::move(objStat));
    };
    json::Array controller, driveFailure;
    for (const CompareRow& row : kControllerRows)
        compare(row, controller);
    // An empty array is dropped so that no heading appears without rows.
    if (!controller.Empty())
        ctrlProp["Controller properties"] = std::move(controller);
    for (const CompareRow& row : kDriveFailureRows)
        compare(row, driveFailure);
    if (!driveFailure.Empty())
        ctrlProp["Drive Failure event options"] = std::move(driveFailure);
    // Ties each output key to its rows. The member pointer serves only the debug line below, as
    // the rows already hold the fields they compare.
    const struct {
        const char* name;
        const CompareRow* rows;
        const QK8_LD_DEFAULTS QK8_CTRL_PROPERTIES::*media;
    } medias[] = {{"HDD Policies", kHddRows, &QK8_CTRL_PROPERTIES::ldDefaultHDD},
                  {"SSD Policies", kSsdRows, &QK8_CTRL_PROPERTIES::ldDefaultSSD},
                  {"NVMe Policies", kNvmeRows, &QK8_CTRL_PROPERTIES::ldDefaultNVMe}};
    for (const auto& media : medias) {
        const QK8_LD_DEFAULTS& d = defaults->*media.media;
        DEBUG_LOG(3, "CtrlDataManager::compDefaultCtrlProps %s default stripSize:%u diskCachePolicy:%u cachePolicy:%u",
                  media.name, d.stripSize, d.diskCachePolicy, d.cachePolicy);
        // Declared inside the loop, so each medium starts with an empty array and no rows carry
        // over.
        json::Array out;
        // The row count comes from kHddRows because media.rows is a plain pointer and has lost its
        // array size.
        for (U32 i = 0; i < sizeof kHddRows / sizeof kHddRows[0]; ++i)
            compare(media.rows[i], out);
        if (!out.Empty())
            ctrlProp[media.name] = std::move(out);
    }
    DEBUG_LOG(3, "CtrlDataManager::compDefaultCtrlProps Exiting retCode:0");
    // Success also covers the case of no differences, which shows only in ctrlProp gaining no
    // keys.
    return 0;
}
