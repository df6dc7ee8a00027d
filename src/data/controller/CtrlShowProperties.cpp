// The "Properties" section of the controller: one row per reported property, from
// one table of (key format, words, field, rule), then the default virtual-drive
// policies and the out-of-band discovery settings, which the OOB property rows share.
#include <cstdio>
#include <span>
#include <string>
#include <utility>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "output/DebugFileLogger.h"

using ctrlshow::keyWith;
using ctrlshow::word;

namespace {

using namespace ctrlshow;
// Held as an address rather than as text, so a constexpr table can name it; keyOf turns it into
// words through word() only when a row's key is built.
constexpr Word kGhs = &Resource::STR_OBJ_GHS;

// The rule of a row picks the case in addRows that turns the raw field value into JSON. That
// switch has no default, so a new rule also needs a case there, or its rows would be passed over
// without a key.
enum class Rule : U8 {
    Number,        // the value as a number
    Flag,          // "Yes" set, "No" clear
    Inverted,      // "No" set, "Yes" clear: a disable switch
    Choice,        // texts[0] when set, texts[1] when clear (filled with the JBOD word)
    Codes,         // texts[value], `other` beyond them
    CodeNumbered,  // as Codes, each text filled with the code itself
    // Bit is the one rule whose presence test looks at a single bit too; the others take a
    // non-zero populated field as reported.
    Bit,           // "On"/"Off" of one bit of the field (`bit`)
    Eid,           // EID retention seconds
    PersistentId,  // 0xFFFF "None", else the number
    Enabled,       // "Enabled" non-zero, "Disabled" zero
};

// One output row, held as plain data so that the tables below can be constexpr. The last four
// members have defaults because only some rules read them: texts and count serve Choice, Codes and
// CodeNumbered, other serves the last two of these, and bit serves Bit.
struct PropRow {
    // Either a format for the output key, with up to two %s filled from first and second, or one
    // of the marker constants that keyOf recognises by address.
    const char* key;
    // Fills the first %s of the key. Under Rule::Choice it also fills the chosen text, which is
    // why Device Reporting Order carries a word although its key has no place for one.
    Word first;
    Word second;
    QK8_FIELD field;
    Rule rule;
    const char* const* texts = nullptr;
    // Bounds the lookup in texts: Codes and CodeNumbered use the table only while the value is
    // below count. Choice ignores it and needs exactly the entries 0 and 1.
    U8 count = 0;
    const char* other = nullptr;
    // A mask, not a bit number: 0x0040 selects bit 6. It is applied to the populated field and to
    // the value alike.
    U16 bit = 0;
};

// Being consteval, the lookup from name to field has to finish during the build, so the tables
// hold ready field descriptors and no name is searched for when the section is shown.
consteval QK8_FIELD prop(std::string_view name)
{
    return propertyField(name);
}

// Indexed by the coercion code, and each text is itself a format that receives that code: code 1
// prints "1 (128 MiB)". A text added here must keep exactly one %d, because numbered passes a
// single int.
constexpr const char* kCoercion[] = {"%d (32 MiB)", "%d (128 MiB)", "%d (1 GiB)"};
// Used with Rule::Choice, so the order is set first, clear second: a set flag prints "LUN" and a
// clear one "TargetPort". This is the reverse of indexing by the flag's value, as the Codes tables
// do.
constexpr const char* kSesVpd[] = {"LUN", "TargetPort"};
constexpr const char* kBaseLevel[] = {"Enclosure level enumeration start with One",
                                      "Enclosure level enumeration start with Zero"};
// Indexed directly by the field's value, so the position of a text is its meaning: 2 prints
// "Enabled, High latency is Not OK". Inserting a text in the middle would shift the ones after it.
constexpr const char* kDetection[] = {"Disabled", "Enabled, High latency is OK", "Enabled, High latency is Not OK",
                                      "Enabled, Use NVDATA value"};
// Another set-first pair: a non-zero correctiveAction prints "Take Corrective Action" and zero
// prints "Only Log Events".
constexpr const char* kCorrective[] = {"Take Corrective Action", "Only Log Events"};
constexpr const char* kThreshold[] = {"Every 8 Hours", "Every 1 Hours", "Every 15 minutes", "Every 5 minutes"};
constexpr const char* kBootMode[] = {"COE", "SMOE"};
// The firmware's codes: 1 none, 2 AES-XTS 256.
constexpr const char* kOffloadType[] = {"None", "None", "256-bit"};
constexpr const char* kReportingOrder[] = {"Logical drives are reported prior to %s devices.",
                                           "Logical drives are reported after %s devices"};
// Code 0 has the same dash as the row's fallback, so 0 and anything from 3 upwards print "-",
// while 1 prints "Rebuild" and 2 prints "Host I/O".
constexpr const char* kRebuildMode[] = {"-", "Rebuild", "Host I/O"};
constexpr const char* kRefClock[] = {"Default (No Override)", "Enable", "Disable", "Enabled upon Backplane Failure"};
constexpr const char* kPerst[] = {"Default (No Override)", "Deasserted", "Asserted",
                                  "Deasserted upon Backplane Failure."};
constexpr const char* kHddSpindown[] = {"None", "ALL", "Filtered"};

// Expands to two initialisers, the table and its length, which land in texts and count and so keep
// the bound in step when a text is added. The argument must be a real array: with a pointer the
// sizeof division would not give the number of entries.
#define CODES(texts) texts, static_cast<U8>(sizeof(texts) / sizeof(texts[0]))

// Rows 1 to 79 in output order; the OCE rate (row 5) and the catalogue-worded row 32
// take their keys in code (kOceRate, kFailJbodOnSmart).
constexpr const char* kOceRate = "\x01";
// A marker that is never printed. keyOf compares key pointers, not characters, so a row has to use
// this constant itself; an equal literal written in the row need not have the same address.
constexpr const char* kFailJbodOnSmart = "\x02";
// Number of the catalogue message whose text becomes the whole key of the kFailJbodOnSmart row.
// The text is fetched at run time, which is why the constexpr table can only hold a marker for it.
constexpr U32 kFailOnSmartErrorJbod = 20550;
// Ten rows share this one field, each with its own mask, so its descriptor is named once here.
constexpr QK8_FIELD kSpinDownAtShutdown = prop("enableSpinDownConfiguredAtShutdown");

// Each key built from these rows indexes the same JSON object, so two rows with equal keys would
// leave only the later value. A row without texts can stop after its rule; one that needs only bit
// must still spell out the three members before it.
constexpr PropRow kProperties[] = {
    {"Rebuild Rate(%)", kNoWord, kNoWord, prop("rebuildRate"), Rule::Number},
    {"Patrol Read Rate(%)", kNoWord, kNoWord, prop("patrolReadRate"), Rule::Number},
    {"BGI Rate(%)", kNoWord, kNoWord, prop("bgiRate"), Rule::Number},
    {"Consistency Check Rate(%)", kNoWord, kNoWord, prop("ccRate"), Rule::Number},
    {kOceRate, kNoWord, kNoWord, prop("oceRate"), Rule::Number},
    {"Drive Coercion Mode", kNoWord, kNoWord, prop("coercionMode"), Rule::CodeNumbered, CODES(kCoercion),
     "%d (Unknown)"},
    {"Auto Rebuild", kNoWord, kNoWord, prop("OnOffProperties.flags.enableAutoRebuild"), Rule::Flag},
    {"Energy Pack Warning", kNoWord, kNoWord, prop("OnOffProperties.flags.enableEnergyPackWarning"), Rule::Flag},
    {"Data Loss Warning", kNoWord, kNoWord, prop("OnOffProperties.flags.enableDataLossWarning"), Rule::Flag},
    {"Headless Boot Mode", kNoWord, kNoWord, prop("OnOffProperties.flags.headlessBootMode"), Rule::Flag},
    {"Ecc Bucket Size(Entries)", kNoWord, kNoWord, prop("eccBucketSize"), Rule::Number},
    {"ECC Bucket Leak Rate(minute(s))", kNoWord, kNoWord, prop("eccBucketLeakRate"), Rule::Number},
    {"Expose Enclosure Devices", kNoWord, kNoWord, prop("OnOffProperties.flags.exposeEnclosureDevices"), Rule::Flag},
    {"Maintain Drive Fail History", kNoWord, kNoWord, prop("OnOffProperties.flags.maintainPdFailHistory"), Rule::Flag},
    {"Maintain Drive Fail History - %s", kJbod, kNoWord, prop("OnOffProperties.flags.maintainPdFailHistoryAdvHost"),
     Rule::Flag},
    {"All Online Controller Reset", kNoWord, kNoWord, prop("OnOffProperties.flags.disableAllOnlineCtrlReset"),
     Rule::Inverted},
    {"Auto Online Controller Reset", kNoWord, kNoWord, prop("OnOffProperties.flags.disableAutoOnlineCtrlReset"),
     Rule::Inverted},
    {"Drive WCE For Rebuild", kNoWord, kNoWord, prop("OnOffProperties.flags.enableDriveWCEforRebuild"), Rule::Flag},
    {"Abort CC on Error", kNoWord, kNoWord, prop("OnOffProperties.flags.abortCCOnError"), Rule::Flag},
    {"Replace Drive", kNoWord, kNoWord, prop("OnOffProperties.flags.enableCopyBack"), Rule::Flag},
    {"HDD SMARTer Enabled", kNoWord, kNoWord, prop("OnOffProperties.flags.enableCopyBackOnHDDSMARTer"), Rule::Flag},
    {"SSD SMARTer Enabled", kNoWord, kNoWord, prop("OnOffProperties.flags.enableCopyBackOnSSDSMARTer"), Rule::Flag},
    {"PR Correct UnConfigured Areas", kNoWord, kNoWord, prop("OnOffProperties.flags.prCorrectUnconfiguredAreas"),
     Rule::Flag},
    {"Support SSD Patrol Read", kNoWord, kNoWord, prop("OnOffProperties.flags.enableSSDPatrolRead"), Rule::Flag},
    {"SpinDown Unconfigured Drive", kNoWord, kNoWord, prop("OnOffProperties.flags.enableSpinDownUnconfigured"),
     Rule::Flag},
    {"Boot With Preserved Cache", kNoWord, kNoWord, prop("OnOffProperties.flags.allowBootWithPreservedCache"),
     Rule::Flag},
    {"SpinDown %s", kHotSpare, kNoWord, prop("OnOffProperties.flags.enableSpinDownHS"), Rule::Flag},
    {"Emergency %s", kGhs, kNoWord, prop("OnOffProperties.flags.useGlobalSparesForEmergency"), Rule::Flag},
    {"Emergency UG", kNoWord, kNoWord, prop("OnOffProperties.flags.useUnconfGoodForEmergency"), Rule::Flag},
    {"Emergency SMARTer", kNoWord, kNoWord, prop("OnOffProperties.flags.useEmergencySparesforSMARTer"), Rule::Flag},
    {"Fail On SMARTer", kNoWord, kNoWord, prop("OnOffProperties.flags.failRaidPdOnSMARTer"), Rule::Flag},
    {kFailJbodOnSmart, kNoWord, kNoWord, prop("OnOffProperties.flags.failAdvHostPdOnSMARTer"), Rule::Flag},
    {"LED management for %s", kJbod, kNoWord, prop("OnOffProperties.flags.enableAdvHostPdSesMgmt"), Rule::Flag},
    {"SES VPD Association", kNoWord, kNoWord, prop("OnOffProperties.flags.SESVPDAssociationTypeInMultiPathCfg"),
     Rule::Choice, CODES(kSesVpd)},
    {"Base Enclosure Level", kNoWord, kNoWord, prop("OnOffProperties.flags.baseEnclLevel"), Rule::Choice,
     CODES(kBaseLevel)},
    {"SMART/Temperature PollInterval-For External %ss only(second(s))", kPd, kNoWord, prop("smartPollIntervalExternal"),
     Rule::Number},
    {"SMART/Temperature PollInterval-For Internal %ss only(second(s))", kPd, kNoWord, prop("smartPollIntervalInternal"),
     Rule::Number},
    {"SpinDown Time(minute(s))", kNoWord, kNoWord, prop("spinDownTimeInMinutes"), Rule::Number},
    {"Spinup Drive Count", kNoWord, kNoWord, prop("spinupDriveCount"), Rule::Number},
    {"Spinup Delay(second(s))", kNoWord, kNoWord, prop("spinupDelay"), Rule::Number},
    {"Spinup Encl Drive Count", kNoWord, kNoWord, prop("spinupEnclDriveCount"), Rule::Number},
    {"Spinup Enclosure Delay(second(s))", kNoWord, kNoWord, prop("spinupEnclDelay"), Rule::Number},
    {"Drive Detection Type", kNoWord, kNoWord, prop("pdDegradedMedia.pdDegradedMediaOptions.detectionType"),
     Rule::Codes, CODES(kDetection)},
    {"Drive Corrective Action", kNoWord, kNoWord, prop("pdDegradedMedia.pdDegradedMediaOptions.correctiveAction"),
     Rule::Choice, CODES(kCorrective)},
    {"Drive Error Threshold", kNoWord, kNoWord, prop("pdDegradedMedia.pdDegradedMediaOptions.errorThreshold"),
     Rule::Codes, CODES(kThreshold)},
    {"Boot Mode", kNoWord, kNoWord, prop("bootMode"), Rule::Codes, CODES(kBootMode), "Unknown"},
};
// Row 47, the name, stands between these two parts.
constexpr PropRow kPropertiesAfterName[] = {
    {"Cache Offload Encryption Type", kNoWord, kNoWord, prop("cacheOffloadEncryptionType"), Rule::Codes,
     CODES(kOffloadType), "None"},
    {"SmartPoll - RAID %ss", kPd, kNoWord, prop("OnOffProperties.flags.enableSmartPollRaidPds"), Rule::Flag},
    {"SmartPoll - %s %ss", kJbod, kPd, prop("OnOffProperties.flags.enableSMartPollAdvHostPds"), Rule::Flag},
    {"%s Temperature Poll", kPd, kNoWord, prop("OnOffProperties.flags.enablePdTempPoll"), Rule::Flag},
    {"%s Temperature Poll - RAID", kPd, kNoWord, prop("OnOffProperties.flags.enableTempPollRaidPds"), Rule::Flag},
    {"%s Temperature Poll - %s", kPd, kJbod, prop("OnOffProperties.flags.enableTempPollAdvHostPds"), Rule::Flag},
    {"Security on %s", kJbod, kNoWord, prop("OnOffProperties.flags.enableVaultinOnAdvHostPD"), Rule::Flag},
    {"Host Managed Security on %s", kJbod, kNoWord, prop("OnOffProperties.flags.enableHostSecurityOnAdvHostPD"),
     Rule::Flag},
    {"ATA Security Commands on %s", kJbod, kNoWord, prop("OnOffProperties.flags.enableHostATASecurityOnAdvHostPD"),
     Rule::Flag},
    {"Dedicated Management Host Interface", kNoWord, kNoWord, prop("dmhi"), Rule::Enabled},
    {"Device Reporting Order", kJbod, kNoWord, prop("OnOffProperties.flags.deviceReportingOrder"), Rule::Choice,
     CODES(kReportingOrder)},
    {"First Reporting Device Persistent Id", kNoWord, kNoWord, prop("firstDevicePersistentId"), Rule::PersistentId},
    {"Rebuild Operating Mode Priority", kNoWord, kNoWord, prop("rebuildOperatingMode"), Rule::Codes,
     CODES(kRebuildMode), "-"},
    {"PCIe Reference Clock", kNoWord, kNoWord, prop("pcieRefClkOverride"), Rule::Codes, CODES(kRefClock), "-"},
    {"PERST", kNoWord, kNoWord, prop("pciePERSTOverride"), Rule::Codes, CODES(kPerst), "-"},
    {"HDD %s spindown at shutdown", kPd, kNoWord, prop("enableHddSpindownAtShutdown"), Rule::Codes, CODES(kHddSpindown),
     "-"},
    {"Spindown direct attached SAS HDD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0040},
    {"Spindown expander attached SAS HDD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0080},
    {"Spindown direct attached SAS SSD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0001},
    {"Spindown expander attached SAS SSD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0002},
    {"Spindown direct attached SATA HDD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0100},
    {"Spindown expander attached SATA HDD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0200},
    {"Spindown direct attached SATA SSD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0004},
    {"Spindown expander attached SATA SSD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0008},
    {"Spindown direct attached NVME SSD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0010},
    {"Spindown Switch attached NVME SSD at shutdown", kNoWord, kNoWord, kSpinDownAtShutdown, Rule::Bit, nullptr, 0,
     nullptr, 0x0020},
    {"EID retention with i2c transport", kNoWord, kNoWord, prop("EIDRetentionInSec.i2cTransport"), Rule::Eid},
    {"EID retention with pcie transport", kNoWord, kNoWord, prop("EIDRetentionInSec.pcieTransport"), Rule::Eid},
    {"Security on Unconfigured %s", kPd, kNoWord, prop("OnOffProperties.flags.enableVaultinOnUnconfiguredPD"),
     Rule::Flag},
    {"Capture start-of-day PL logs", kNoWord, kNoWord, prop("OnOffProperties.flags.captureSODPLLogs"), Rule::Flag},
    {"SMART/Temperature Poll Interval-For Internal/External NVMe %ss only(second(s))", kPd, kNoWord,
     prop("smartPollIntervalNVMe"), Rule::Number},
    {"SMART Poll Command Timeout Interval in (second(s))", kNoWord, kNoWord, prop("smartPollCommandTimeout"),
     Rule::Number},
};
#undef CODES

// These fields have no row in the tables because oobRows writes them, and it has to serve property
// rows as well as the JSON object. Each is read from the values and from the populated copy with
// the same descriptor.
constexpr QK8_FIELD kDiscoveryMode = prop("i3cProgram.discoveryModeSetting");
constexpr QK8_FIELD kRequestedMode = prop("i3cProgram.requestedDiscoveryMode");
constexpr QK8_FIELD kOobInterface = prop("i3cProgram.currentOOBInterface");
constexpr QK8_FIELD kInstanceId = prop("i3cProgram.instanceID");
// This one belongs to the static controller information, not to the properties, so it must be read
// from the static structures that loadInfoAndProperties loads.
constexpr QK8_FIELD kMaxLds = staticInfoField("supportedFWConfig.maxLDs");

// Fills a text that has one %d. The value is passed as int to match that conversion, and snprintf
// cuts the result at 95 characters; the longest text used here, the EID one, is about 50
// characters plus the digits.
std::string numbered(const char* format, U32 value)
{
    char text[96];
    snprintf(text, sizeof text, format, static_cast<int>(value));
    return text;
}

// Builds the output key of a row at run time, since the words and the catalogue text are not known
// to the constexpr table. The two markers must be tested first, because their one-character
// strings would otherwise be used as formats.
std::string keyOf(const PropRow& r)
{
    // An address comparison: the table row copied this very pointer, so it matches without looking
    // at the text.
    if (r.key == kOceRate)
        return keyWith("%s Rate(%%)", isOEMkl ? word(&Resource::STR_RECON_OBJ) : "OCE");
    if (r.key == kFailJbodOnSmart)
        return ctrlshow::words()->getCliMessage(kFailOnSmartErrorJbod);
    return keyWith(r.key, word(r.first), word(r.second));
}

// Walks one table and writes a key for each row the firmware reported. It takes the values and the
// populated copy as parallel structures, read through the same field descriptor, and leaves keys
// already in the object alone unless a row has the same key.
void addRows(std::span<const PropRow> rows, const QK8_CTRL_PROPERTIES* values, const QK8_CTRL_PROPERTIES* populated,
             json::Object& out)
{
    for (const PropRow& r : rows) {
        // The populated copy answers whether the field was reported, the other what it holds. A
        // zero value with a non-zero populated field is therefore a real zero and is shown, as 0
        // or "No" for instance, while an unreported field gives no key at all.
        U32 pop = qk8GetField(populated, r.field);
        U32 v = qk8GetField(values, r.field);
        // The spindown rows share a field, so each asks for its own bit: a populated value of
        // 0x00C0 shows just the two SAS HDD rows. Testing the whole field would show all ten as
        // soon as one bit was reported.
        if (r.rule == Rule::Bit ? !(pop & r.bit) : pop == 0)
            continue;
        // Built after the test above, so words and catalogue text are looked up only for rows that
        // are really shown.
        std::string key = keyOf(r);
        switch (r.rule) {
        case Rule::Number:
            out[key] = json::Number(static_cast<long>(v));
            break;
        case Rule::Flag:
            out[key] = json::String(v ? "Yes" : "No");
            break;
        case Rule::Inverted:
            out[key] = json::String(v ? "No" : "Yes");
            break;
        case Rule::Choice:
            // The chosen text goes through keyWith as well, so a %s in it takes the row's first
            // word. Texts without a %s, such as those for SES VPD Association, come out as they
            // are.
            out[key] = json::String(keyWith(r.texts[v ? 0 : 1], word(r.first)));
            break;
        case Rule::Codes:
            // For a row that names a fallback, the bound keeps unknown codes out of the table:
            // boot mode 1 prints "SMOE", and 2, which equals count, prints "Unknown".
            out[key] = json::String(v < r.count ? r.texts[v] : r.other);
            break;
        case Rule::CodeNumbered:
            // The code appears in the fallback too: coercion code 7 is beyond the three texts and
            // prints "7 (Unknown)".
            out[key] = json::String(numbered(v < r.count ? r.texts[v] : r.other, v));
            break;
        case Rule::Bit:
            // With a value of 0x0041 the rows for direct attached SAS HDD (0x0040) and SAS SSD
            // (0x0001) print "On", and the other reported spindown rows print "Off".
            out[key] = json::String(v & r.bit ? "On" : "Off");
            break;
        case Rule::Eid:
            // The two ends of the range are special: 0 keeps nothing and 255 keeps the EID for
            // good, while 30 prints "for 30 seconds". The fixed texts are wrapped in std::string
            // so that all branches have the type numbered returns.
            out[key] = json::String(v == 0     ? std::string("No EID Retention across MPI soft reset")
                                    : v == 255 ? std::string("Always retain EID across MPI soft reset")
                                               : numbered("EID retention upon a MPI soft reset for %d seconds", v));
            break;
        case Rule::PersistentId:
            // The value 0xFFFF stands for no device, so it is caught before the number is written;
            // otherwise the row would show 65535.
            if (v == 0xFFFF)
                out[key] = json::String("None");
            else
                out[key] = json::Number(static_cast<long>(v));
            break;
        case Rule::Enabled:
            out[key] = json::String(v ? "Enabled" : "Disabled");
            break;
        }
    }
}

}  // namespace

// Names a mode code for both the current and the requested mode in oobRows. The codes have a gap,
// 7 being "None", and any code not listed gives "Unknown", so the result is never null and, being
// a literal, needs no freeing.
const char* CtrlDataManager::getDiscoveryModeName(U8 modeVal)
{
    switch (modeVal) {
    case 0:
        return "I2C";
    case 1:
        return "I3C";
    case 2:
        return "Auto";
    case 7:
        return "None";
    default:
        return "Unknown";
    }
}

// The OOB rows into an object (the "Properties" section) or as property rows; the
// caller has checked that the discovery mode is reported.
void CtrlDataManager::oobRows(json::Object* objResp, json::Array* rows)
{
    // Both pointers are only read here, so the properties must already be loaded:
    // getShowProperties and processShowOOBMode do that and check the status before they call.
    const QK8_CTRL_PROPERTIES* v = m_qkCtrlProperties_;
    const QK8_CTRL_PROPERTIES* p = m_qkPopualtedCtrlProperties_;
    json::Object row;
    // Sends one key and text to whichever target the caller chose. The object wins when it is
    // given; without it rows must not be null, as it is used unchecked. Both callers pass exactly
    // one of the two.
    auto add = [&](const char* key, const std::string& text) {
        if (objResp != nullptr) {
            (*objResp)[key] = json::String(text);
            return;
        }
        // The row object is shared by all calls of this lambda and filled again by formOpStat
        // before each insert. Status 0 marks it as a success row.
        formOpStat(0, key, text, row, "-", "", 0xFFFF);
        rows->Insert(row);
    };
    // Written without a test of its own, because the callers enter only when this field is
    // reported. The three settings below are each tested and left out on their own.
    add("Discovery Mode", getDiscoveryModeName(static_cast<U8>(qk8GetField(v, kDiscoveryMode))));
    if (qk8GetField(p, kRequestedMode))
        add("Requested Discovery Mode", getDiscoveryModeName(static_cast<U8>(qk8GetField(v, kRequestedMode))));
    if (qk8GetField(p, kOobInterface)) {
        static const char* const kNames[] = {"I2C", "I3C", "PCIe"};
        // A set of bits, not a code: bit 0 is I2C, bit 1 I3C and bit 2 PCIe, so 5 prints "I2C,
        // PCIe". Higher bits are ignored, and a reported value with none of the three bits gives
        // an empty text.
        U32 bits = qk8GetField(v, kOobInterface);
        std::string text;
        for (U32 i = 0; i < 3; ++i)
            if (bits & (1u << i))
                text += (text.empty() ? "" : ", ") + std::string(kNames[i]);
        add("Current OOB Interface", text);
    }
    if (qk8GetField(p, kInstanceId)) {
        char text[16];
        // At most "0xFFFFFFFF", ten characters and the terminator, so the 16 bytes are enough for
        // any 32-bit value.
        snprintf(text, sizeof text, "0x%X", qk8GetField(v, kInstanceId));
        add("Instance ID", text);
    }
}

int CtrlDataManager::getShowProperties(json::Object& objResp)
{
    DEBUG_LOG(3, "CtrlDataManager::getShowProperties Entering\n");
    // Both the controller information and the properties are needed: the rows come from the
    // properties, the LD Defaults test from the static information. On failure the object is left
    // untouched and the status goes back to the caller.
    int status = loadInfoAndProperties();
    if (status != 0)
        return status;
    const QK8_CTRL_PROPERTIES* v = m_qkCtrlProperties_;
    const QK8_CTRL_PROPERTIES* p = m_qkPopualtedCtrlProperties_;
    addRows(kProperties, v, p, objResp);
    // Only the first byte of the populated name is tested, so a name counts as reported when that
    // byte is set.
    if (p->name[0] != 0) {
        // Zero-filled, so the buffer is a valid empty string before handleUT8CharArray writes to
        // it.
        char name[37] = {};
        handleUT8CharArray(reinterpret_cast<const char*>(v->name), sizeof v->name, name, 0);
        objResp["Name"] = json::String(name);
    }
    addRows(kPropertiesAfterName, v, p, objResp);
    // Two conditions: the limit must be reported and must not be zero, so a controller that
    // reports room for no virtual drives gets no table of default policies.
    if (qk8GetField(m_qkPopulatedStaticCtrlInfo_, kMaxLds) && qk8GetField(m_qkStaticCtrlInfo_, kMaxLds)) {
        json::Array defaults;
        ldDefaultsTable(defaults);
        objResp["LD Defaults"] = std::move(defaults);
    }
    // This test is the precondition of oobRows. Without the discovery mode the other OOB settings
    // are left out as well, even if they are reported.
    if (qk8GetField(p, kDiscoveryMode))
        oobRows(&objResp, nullptr);
    DEBUG_LOG(3, "CtrlDataManager::getShowProperties Exit\n");
    return 0;
}

// Shows the OOB settings alone, as success rows, or else puts a single row in the error list. It
// returns the load status, -1 when the discovery mode is not reported, or 0.
int CtrlDataManager::processShowOOBMode(json::Array& arrSuccess, json::Array& arrErr)
{
    DEBUG_LOG(3, "CtrlDataManager::processShowOOBMode Entering");
    json::Object row;
    // The properties are enough here, as the OOB rows read nothing from the controller
    // information, so loadInfoAndProperties is not needed.
    int status = getQkCtrlProp();
    if (status != 0) {
        std::string message;
        // Must come before formOpStat, which puts the resulting message and error type into the
        // row.
        getfwerrordescription(status, message, errTypeStr);
        formOpStat(status, "OOB Mode settings", message, row, errTypeStr, "", 0xFFFF);
        arrErr.Insert(row);
        return status;
    }
    // Not a firmware failure: the request worked but the mode was not reported. Hence the row has
    // the type "CLI" and status -1 in place of a firmware status and its description.
    if (qk8GetField(m_qkPopualtedCtrlProperties_, kDiscoveryMode) == 0) {
        formOpStat(-1, "OOB Mode settings", "Unavailable", row, "CLI", "", 0xFFFF);
        arrErr.Insert(std::move(row));
        return -1;
    }
    oobRows(nullptr, &arrSuccess);
    return 0;
}
