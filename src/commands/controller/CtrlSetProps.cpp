// The one table of the controller property command's properties and the common
// pattern that most of its rows follow.
#include "commands/controller/CtrlSetProps.h"

#include <cctype>
#include <cstdio>
#include <iterator>
#include <string_view>
#include <utility>

#include "commands/controller/CtrlSetSpecial.h"
#include "commands/controller/StCtPrCp.h"
#include "data/controller/CtrlDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/CliStatus.h"
#include "output/rows/RowValues.h"

namespace {

using M = CtrlDataManager;

// Sorts the data manager's member functions by signature at compile time. The general template is
// declared but has no body, so a getter or setter of any other shape stops the build when it is
// put in the table.
template <typename F>
struct Accessor;
// The getter shape. Value gives the type behind its first pointer, so modifiable<> can declare a
// matching local without the table having to name that type.
template <typename T>
struct Accessor<int (M::*)(T*, bool*, bool*)> {
    using Value = T;
};
template <typename T>
struct Accessor<int (M::*)(T*)> {
    // Handles setters that take the value by address. The name and parameters match the by-value
    // form below, so store<> can call either without knowing which it has.
    static int store(M& m, int (M::*set)(T*), U32 value)
    {
        // A U32 cannot be passed where a T* is expected, so the value is first copied into a local
        // of the setter's own type. The local lasts only for the call.
        T v = static_cast<T>(value);
        return (m.*set)(&v);
    }
};
template <typename T>
struct Accessor<int (M::*)(T)> {
    // The cast drops high bits when T is narrower than 32 bits: 256 becomes 0 for an 8-bit T. A
    // range therefore has to be tested on the full value before the setter is reached.
    static int store(M& m, int (M::*set)(T), U32 value) { return (m.*set)(static_cast<T>(value)); }
};

// Turns a getter into a plain function of type CtrlSetGet. The member pointer is a template
// argument, so each getter yields a function of its own, and getters with different value types
// fit in one table column.
template <auto Get>
int modifiable(M& m, bool* isModifiable)
{
    // The value and the populated flag are received because the getter's signature demands them,
    // then dropped. Only isModifiable reaches the caller.
    typename Accessor<decltype(Get)>::Value value{};
    bool isPopulated = false;
    return (m.*Get)(&value, &isPopulated, isModifiable);
}

// The counterpart for setters: one CtrlSetSet function for each member, with the Accessor chosen
// by the setter's signature. The setter's status is handed back unchanged.
template <auto Set>
int store(M& m, U32 value)
{
    return Accessor<decltype(Set)>::store(m, Set, value);
}

using F = CtrlSetFollower;
using R = CtrlSetRow;
using V = CtrlSetValue;

// The value indexes these tables, so their order is part of their meaning. A coercion mode of 1
// picks the second text and is shown as "1 (128 MiB)".
constexpr const char* kCoercion[] = {"%d (32 MiB)", "%d (128 MiB)", "%d (1 GiB)"};
// Used with R::OneText, which takes entry 0 for every value: the row then holds the number as
// text, where R::Number would hold a number.
constexpr const char* kDecimal[] = {"%d"};
constexpr const char* kEnclLevel[] = {"Enclosure level enumeration start with Zero",
                                      "Enclosure level enumeration start with One"};
constexpr const char* kOffloadType[] = {"None", "256-bit"};
// The range of this property starts at 1, so slot 0 is a filler that keeps 1 on "Rebuild" and 2 on
// "Host I/O". A null entry would be shown as the bare number.
constexpr const char* kRebuildModes[] = {nullptr, "Rebuild", "Host I/O"};
constexpr const char* kRefClk[] = {"Default (No Override)", "Enable", "Disable", "Enabled upon Backplane Failure"};
constexpr const char* kPerst[] = {"Default (No Override)", "Deasserted", "Asserted",
                                  "Deasserted upon Backplane Failure."};
constexpr const char* kReportingOrder[] = {"Logical drives are reported after [STR_JBOD_OBJ] devices",
                                           "Logical drives are reported prior to [STR_JBOD_OBJ] devices."};
constexpr const char* kDetection[] = {"Disabled", "Enabled, High latency is OK", "Enabled, High latency is Not OK",
                                      "Enabled, Use NVDATA value"};
constexpr const char* kBootModes[] = {"COE", "SMOE"};

constexpr std::span<const char* const> kNoTexts{};

// A row of the common pattern.
constexpr CtrlSetProp common(U16 token, const char* label, U32 min, U32 max, int rangeMessage, CtrlSetGet get,
                             CtrlSetSet set, V value, R row, std::span<const char* const> texts = kNoTexts)
{
    // The initialisers go by position, in the member order of CtrlSetProp. Moving or adding a
    // member there means changing these helpers and the rows written out in braces below.
    return {token, nullptr, label, 0, min, max, rangeMessage, get, set, value, row, texts, F::None, nullptr};
}
// For switches. The range message is 0, so no range is tested: valueOf yields just 0 or 1. Rows
// whose wording comes from the catalogue pass a null label and a labelMessage.
constexpr CtrlSetProp onOff(U16 token, const char* label, CtrlSetGet get, CtrlSetSet set, int labelMessage = 0)
{
    return {token, nullptr, label, labelMessage, 0, 0, 0, get, set, V::OnOff, R::OnOff, kNoTexts, F::None, nullptr};
}
// A row of another row's token, chosen by `variant`.
constexpr CtrlSetProp variantOf(CtrlSetProp row, const char* variant)
{
    // The row is taken by value, so the change is made to a copy, and helpers can be nested inside
    // the table while it is still a constant expression.
    row.variant = variant;
    return row;
}
// For a property handled wholly by its own function. Getter and setter are null, and the value and
// row forms are mere fillers, so `run` must not pass this row to ctrlSetCommon or
// CtrlSetRun::modifiable, which would call through the null pointer. It may use the label and the
// token.
constexpr CtrlSetProp special(U16 token, const char* label, void (*run)(CtrlSetRun&, const CtrlSetProp&),
                              F follower = F::None)
{
    return {token, nullptr, label, 0, 0, 0, 0, nullptr, nullptr, V::Byte, R::Number, kNoTexts, follower, run};
}
// Marks a row that belongs to another property. findCtrlSetProp answers null for its token, so the
// row is not run on its own; ctrlSetFailureEvents reaches it by walking the table.
constexpr CtrlSetProp subOption(CtrlSetProp row)
{
    row.follower = F::SubOption;
    return row;
}

// Names a data manager member once and yields the address of its wrapper. Both macros are
// undefined right after the table.
#define GET(name) &modifiable<&M::name>
#define SET(name) &store<&M::name>

// Searched from the top by token, and by variant where a type option chooses the row. A new
// variant must stand directly behind the rows of its token, with its word in upper case, because
// it is compared with upper-cased text. A property without a `run` function needs a getter and a
// setter. A Byte or Word row whose numbers are typed by the user needs a range within that width.
constexpr CtrlSetProp kProps[] = {
    // Rates and limits.
    common(TOKEN_REBUILDRATE, "Rebuild Rate(%)", 1, 100, CLI_CTRL_SET_RBLD_RANGE, GET(getRebuildRate),
           SET(setRebuildRate), V::Byte, R::Number),
    common(TOKEN_PATROLREADRATE, "Patrol Read Rate(%)", 1, 100, CLI_CTRL_SETPR_RANGE, GET(getPatrolReadRate),
           SET(setPatrolReadRate), V::Byte, R::Number),
    common(TOKEN_BGIRATE, "BGI Rate(%)", 1, 100, CLI_CTRL_SET_BGI_RANGE, GET(getBGIRate), SET(setBGIRate), V::Byte,
           R::Number),
    common(TOKEN_CCRATE, "Consistency Check Rate(%)", 1, 100, CLI_CTRL_SET_CC_RANGE, GET(getCCRate), SET(setCCRate),
           V::Byte, R::Number),
    // The bound is the controller's drive limit (ctrlSetSpinupDriveCount).
    {TOKEN_SPINUPDRVCNT, nullptr, "Spinup Drive Count", 0, 0, 0, CLI_CTRL_SET_SNPDRV_RANGE, GET(getSpinupDriveCount),
     SET(setSpinupDriveCount), V::Byte, R::Number, kNoTexts, F::None, ctrlSetSpinupDriveCount},
    common(TOKEN_SPINUPDELAY, "Spinup Delay(second(s))", 0, 255, CLI_CTRL_SET_SNPDRV_DLY_RANGE, GET(getSpinupDelay),
           SET(setSpinupDelay), V::Byte, R::Number),
    common(TOKEN_COERCIONMODE, "Drive Coercion Mode", 0, 2, CLI_CTRL_SET_COER_RANGE, GET(getCoercionMode),
           SET(setCoercionMode), V::Byte, R::Texts, kCoercion),
    common(TOKEN_ECCBUCKETSIZE, "Ecc Bucket Size(Entries)", 0, 255, CLI_CTRL_SET_ECC_BKT_RANGE, GET(getECCBucketSize),
           SET(setECCBucketSize), V::Byte, R::Number),
    common(TOKEN_ECCBUCKETLEAKRATE, "Ecc Bucket Leak Rate(minute(s))", 0, 65535, CLI_CTRL_SET_ECC_LKRT_RANGE,
           GET(getECCBucketLeakRate), SET(setECCBucketLeakRate), V::Word, R::OneText, kDecimal),

    // Switches.
    onOff(TOKEN_ABORTCCONERROR, "Abort CC On Error", GET(getAbortCCOnError), SET(setAbortCCOnError)),
    onOff(TOKEN_ALLOWBOOTWITHPRESERVEDCACHE, "Boot With Preserved Cache", GET(getBootWithPreservedCacheState),
          SET(setBootWithPreservedCacheState)),
    onOff(TOKEN_SUPPORTSSDPATROLREAD, "Support SSD Patrol Read", GET(getSSDPatrolReadState),
          SET(setSSDPatrolReadState)),
    onOff(TOKEN_AUTOREBUILD, "Auto Rebuild", GET(getAutoRebuildState), SET(setAutoRebuildState)),
    onOff(TOKEN_EXPOSEENCLOSUREDEVICES, "Expose Enclosure Device", GET(getExposeEnclDevices),
          SET(setExposeEnclDevices)),
    onOff(TOKEN_PRCORRECTCONFGUREDAREAS, "Patrol Read Correct UnConfigured Areas", GET(getPrCorrectUncfgdAreas),
          SET(setPrCorrectUncfgdAreas)),
    onOff(TOKEN_MAINTAINPDFAILHISTORY, "Maintain Drive Fail History", GET(getMaintainPdFailHistory),
          SET(setMaintainPdFailHistory)),
    // Only with emergency spares (ctrlSetEmergencySmarter).
    {TOKEN_ENBL_SMARTER, nullptr, "Emergency SMARTer", 0, 0, 0, 0, GET(getUseEmergencySparesForSMARTer),
     SET(setUseEmergencySparesForSMARTer), V::OnOff, R::OnOff, kNoTexts, F::None, ctrlSetEmergencySmarter},

    // Time and name.
    special(TOKEN_TIME, "System Time(Local Time yyyy/mm/dd hh:mm:sec)", ctrlSetTime),
    special(TOKEN_NAME, "Name", ctrlSetName),

    // Properties with a type option: the row the option finds, then its variants.
    special(TOKEN_SMARTPOLLINTERVAL, "SmartPollInterval", ctrlSetByDriveType, F::Next),
    variantOf(
        common(TOKEN_SMARTPOLLINTERVAL, "SMART/Temperature Poll Interval-For Internal [STR_PD_OBJ]s only(second(s))", 5,
               1800, CLI_CTRL_SET_SMARTPOLL_INTERVAL_RANGE, GET(getSmartPollIntervalInternal),
               SET(setSmartPollIntervalInternal), V::Word, R::Number),
        "INTERNAL"),
    variantOf(
        common(TOKEN_SMARTPOLLINTERVAL, "SMART/Temperature Poll Interval-For External [STR_PD_OBJ]s only(second(s))", 5,
               1800, CLI_CTRL_SET_SMARTPOLL_INTERVAL_RANGE, GET(getSmartPollIntervalExternal),
               SET(setSmartPollIntervalExternal), V::Word, R::Number),
        "EXTERNAL"),
    // Disable bits: on stores 0 (ctrlSetOnlineCtrlReset).
    special(TOKEN_OCR, "Online Controller Reset", ctrlSetOnlineCtrlReset, F::Next),
    variantOf(onOff(TOKEN_OCR, "All Online Controller Reset", GET(getAllOnlineCtrlResetState),
                    SET(setAllOnlineCtrlResetState)),
              "ALL"),
    variantOf(onOff(TOKEN_OCR, "Auto Online Controller Reset", GET(getAutoOnlineCtrlResetState),
                    SET(setAutoOnlineCtrlResetState)),
              "AUTO"),

    // Drive failure, SMART and spares.
    special(TOKEN_SMARTERROR, "Fail On Smart Error", ctrlSetByDriveType, F::Next),
    variantOf(onOff(TOKEN_SMARTERROR, "Fail On Smart Error-RAID [STR_PD_OBJ]s", GET(getFailRAIDPdOnSmartError),
                    SET(setFailRAIDPdOnSmartError)),
              "RAID"),
    variantOf(onOff(TOKEN_SMARTERROR, nullptr, GET(getFailJBODPdOnSmartError), SET(setFailJBODPdOnSmartError),
                    CLI_CTRL_FAIL_ON_SMART_ERROR_JBOD),
              "JBOD"),
    variantOf(onOff(TOKEN_SMARTERROR, nullptr, GET(getFailJBODPdOnSmartError), SET(setFailJBODPdOnSmartError),
                    CLI_CTRL_FAIL_ON_SMART_ERROR_JBOD),
              "NONRAID"),
    special(TOKEN_SMART_POLL, "SmartPoll", ctrlSetByDriveType, F::Next),
    variantOf(onOff(TOKEN_SMART_POLL, "SmartPoll-RAID [STR_PD_OBJ]s", GET(getSmartPollOnRAIDDrive),
                    SET(setSmartPollOnRAIDDrive)),
              "RAID"),
    variantOf(onOff(TOKEN_SMART_POLL, nullptr, GET(getSmartPollOnJBODDrive), SET(setSmartPollOnJBODDrive),
                    CLI_CTRL_SMART_POLL_JBOD),
              "JBOD"),
    variantOf(onOff(TOKEN_SMART_POLL, nullptr, GET(getSmartPollOnJBODDrive), SET(setSmartPollOnJBODDrive),
                    CLI_CTRL_SMART_POLL_JBOD),
              "NONRAID"),
    // The three options are found by key (ctrlSetFailureEvents); each fails alone.
    special(TOKEN_PDFAILEVENT_OPT, "Drive Failure Event Options", ctrlSetFailureEvents),
    subOption(common(TOKEN_DETECTION_TYPE, "Drive Detection Type", 0, 3, CLI_CTRL_SET_PDFAIL_DET_TYPE_RANGE,
                     GET(getPDDgdDetectionType), SET(setPDDgdDetectionType), V::Byte, R::Texts, kDetection)),
    subOption(common(TOKEN_CORRECTIVE_ACTION, "Drive Corrective Action", 0, 1, CLI_CTRL_SET_PDFAIL_COER_RANGE,
                     GET(getPDDgdCorrectiveAction), SET(setPDDgdCorrectiveAction), V::Byte, R::OneText, kDecimal)),
    subOption(common(TOKEN_ERROR_THRESOLD, "Drive Error Threshold", 0, 3, CLI_CTRL_SET_PDFAIL_THRESLD_RANGE,
                     GET(getPDDgdErrorThreshold), SET(setPDDgdErrorThreshold), V::Byte, R::OneText, kDecimal)),
    // Three copyback flags, by the type option (ctrlSetReplaceDrive).
    special(TOKEN_REPLACE_DRIVE, "Replace Drive", ctrlSetReplaceDrive, F::Next),
    // The spare kind follows only when emergency spares are supported.
    special(TOKEN_EMERGENCY, "Emergency", ctrlSetEmergencySpares),
    variantOf(onOff(TOKEN_EMERGENCY, "Emergency GHS", GET(getUseGlobalSparesForEmergency),
                    SET(setUseGlobalSparesForEmergency)),
              "GHS"),
    variantOf(
        onOff(TOKEN_EMERGENCY, "Emergency UG", GET(getUseUnconfGoodForEmergency), SET(setUseUnconfGoodForEmergency)),
        "UG"),

    // Power saving: the data manager's request and rows.
    special(TOKEN_PS, nullptr, ctrlSetPowerSaving),

    // Boot mode, rates, enclosures and JBOD drives.
    onOff(TOKEN_EPACKWARNING, "Energy Pack Warning", GET(getEnergyPackWarningState), SET(setEnergyPackWarningState)),
    {TOKEN_BOOTMODE, nullptr, "Boot Mode", 0, 0, 0, 0, GET(getBootMode), SET(setBootMode), V::Byte, R::Texts,
     kBootModes, F::None, ctrlSetBootMode},
    // Boot-mode and import keys the grammar reads but this controller has no property
    // for: refused as an unknown boot mode is.
    special(TOKEN_STOPONERROR, "Boot Mode", ctrlSetNotSupported),
    special(TOKEN_HEADLESSCONTINUEONERROR, "Boot Mode", ctrlSetNotSupported),
    special(TOKEN_HEADLESSAFEMODE, "Boot Mode", ctrlSetNotSupported),
    special(TOKEN_MAUTOENHANCEDIMPORT, "Auto Enhanced Import", ctrlSetNotSupported),
    // The label takes the edition's words (ctrlSetExpansionRate).
    {TOKEN_OCERATE, nullptr, nullptr, 0, 1, 100, CLI_CTRL_SET_OCR_RANGE, GET(getOCERate), SET(setOCERate), V::Byte,
     R::Number, kNoTexts, F::None, ctrlSetExpansionRate},
    {TOKEN_SESVPDASSOCIATION, nullptr, "SES VPD Association", 0, 0, 0, 0, GET(getSesMultiPathConfig),
     SET(setSesMultiPathConfig), V::Byte, R::Word, kNoTexts, F::None, ctrlSetSesVpdAssociation},
    onOff(TOKEN_JBODLEDMGMT, nullptr, GET(getAdvHostPdSesMgmt), SET(setAdvHostPdSesMgmt), CLI_CTRL_JBOD_LED_MGMT),
    onOff(TOKEN_MAINTAINJBODDFAILHISTORY, nullptr, GET(getMaintainJbodFailHistory), SET(setMaintainJbodFailHistory),
          CLI_CTRL_MAINTAIN_DRIVE_FAIL_HISTORY),
    common(TOKEN_BASEENCLLEVEL, "Base Enclosure Level", 0, 1, CLI_CTRL_SET_BASE_ENCL_LEVEL, GET(getBaseEnclLevel),
           SET(setBaseEnclLevel), V::Byte, R::Texts, kEnclLevel),
    // The firmware's codes are 1 none and 2 AES-XTS 256 (ctrlSetCacheOffloadType).
    {TOKEN_CACHEOFFLOADENCTYPE, nullptr, "Cache Offload Encryption Type", 0, 0, 1,
     CLI_CTRL_SET_CAC_OFFLOAD_ENCTYPE_EXCEED, GET(getCacheOffloadEncryptionType), SET(setCacheOffloadEncryptionType),
     V::Byte, R::Texts, kOffloadType, F::None, ctrlSetCacheOffloadType},
    onOff(TOKEN_DRIVEWCEFOREBUILD, "Drive WCE For Rebuild", GET(getDriveWCEforRebuild), SET(setDriveWCEforRebuild)),
    onOff(TOKEN_PDTEMPPOLL, "[STR_PD_OBJ] Temperature Poll", GET(getPdTempPoll), SET(setPdTempPoll)),
    onOff(TOKEN_SECURITY_JBOD, nullptr, GET(getVaultinOnAdvHostPD), SET(setVaultinOnAdvHostPD), CLI_CTRL_FW_SEC_JBOD),
    onOff(TOKEN_HOST_SECURITY_JBOD, nullptr, GET(getHostSecurityOnAdvHostPD), SET(setHostSecurityOnAdvHostPD),
          CLI_CTRL_HOST_SEC_JBOD),

    // Spin-down at shutdown.
    special(TOKEN_PDSPINDOWN_AT_SHUTDOWN, "Spin Down PDs At Shutdown", ctrlSetSpinDownAtShutdown),
    {TOKEN_HDDSPINDOWN, nullptr, "HDD [STR_PD_OBJ] Spindown at shutdown", 0, 0, 0, 0, GET(getHddSpindown),
     SET(setHddSpindown), V::Byte, R::Word, kNoTexts, F::None, ctrlSetHddSpindown},

    // Switches, choices and intervals.
    onOff(TOKEN_DATA_LOSS_WARNING, "Data Loss Warning", GET(getDataLossWarningState), SET(setDataLossWarningState)),
    onOff(TOKEN_CAPTURESODPLLOGS, "Capture start of the day PL logs", GET(getcaptureSODPLLogsState),
          SET(setcaptureSODPLLogsState)),
    onOff(TOKEN_ATA_HOST_SECURITY_JBOD, nullptr, GET(getATAHostSecurityOnAdvHostPD), SET(setATAHostSecurityOnAdvHostPD),
          CLI_CTRL_HOST_ATA_SEC_JBOD),
    special(TOKEN_PDTEMPPOLLADV, nullptr, ctrlSetTempPollByType),
    variantOf(onOff(TOKEN_PDTEMPPOLLADV, "[STR_PD_OBJ] Temperature Poll - RAID", GET(getPdTempPollOnRAIDDrive),
                    SET(setPdTempPollOnRAIDDrive)),
              "RAID"),
    variantOf(onOff(TOKEN_PDTEMPPOLLADV, "[STR_PD_OBJ] Temperature Poll - [STR_JBOD_OBJ]",
                    GET(getPdTempPollOnJBODDrive), SET(setPdTempPollOnJBODDrive)),
              "JBOD"),
    common(TOKEN_REBUILDOPERATINGMODE, "Rebuild Operating Mode Priority", 1, 2, CLI_SET_RANGE_ONE_TWO,
           GET(getRebuildOperatingMode), SET(setRebuildOperatingMode), V::Byte, R::Texts, kRebuildModes),
    common(TOKEN_REFCLK, "PCIe Reference Clock", 0, 3, CLI_CTRL_SET_ZERO_TO_THREE_RANGE, GET(getPcieRefClkOverride),
           SET(setPcieRefClkOverride), V::Byte, R::Texts, kRefClk),
    common(TOKEN_PERST, "PERST", 0, 3, CLI_CTRL_SET_ZERO_TO_THREE_RANGE, GET(getPciePERSTOverride),
           SET(setPciePERSTOverride), V::Byte, R::Texts, kPerst),
    common(TOKEN_NVMETHERMALPOLLINTERVAL,
           "SMART/Temperature Poll Interval-For Internal/External NVMe [STR_PD_OBJ]s only(second(s))", 5, 1800,
           CLI_CTRL_SET_SMARTPOLL_INTERVAL_RANGE, GET(getSmartPollIntervalNVMe), SET(setSmartPollIntervalNVMe), V::Word,
           R::Number),
    common(TOKEN_SMARTPOLLCOMMANDTIMEOUT, "SMART Poll Command Timeout Interval in (second(s))", 30, 150,
           CLI_CTRL_SET_SMARTPOLL_COMMAND_TIMEOUT_RANGE, GET(getSmartPollCommandTimeout),
           SET(setSmartPollCommandTimeout), V::Word, R::Number),

    // Device reporting.
    common(TOKEN_DEVCEREPORTINGORDER, "Device Reporting Order", 0, 1, CLI_CTRL_VALID_VALUE,
           GET(getDeviceReportingOrder), SET(setDeviceReportingOrder), V::Byte, R::Texts, kReportingOrder),
    {TOKEN_FIRSTDEVICEID, nullptr, "First Reporting Device Persistent Id", 0, 0, 0, 0, GET(getFirstDevicePersistentId),
     SET(setFirstDevicePersistentId), V::Long, R::OneText, kDecimal, F::None, ctrlSetFirstDeviceId},

    // Out-of-band management.
    special(TOKEN_EIDRETENTION, "EID retention time(second(s))", ctrlSetEidRetention),
    special(TOKEN_DISCOVERY_MODE, "OOB Discovery Mode", ctrlSetOobDiscoveryMode),
    special(TOKEN_INSTANCEID, "OOB Instance ID", ctrlSetOobInstanceId),
};

#undef GET
#undef SET

// Every token once, its variants right behind it.
constexpr bool variantsFollowTheirRow()
{
    // Runs in the compiler through the static_assert below, so a misplaced row fails the build and
    // costs nothing at run time.
    for (size_t i = 0; i < std::size(kProps); ++i) {
        // A variant needs a predecessor with the same token. Applied row by row, this leads back
        // to a row without a variant, since the first row of the table may not be one. Testing i
        // == 0 first keeps kProps[i - 1] inside the array.
        if (kProps[i].variant != nullptr && (i == 0 || kProps[i - 1].token != kProps[i].token)) {
            return false;
        }
        // Compares each row with those before it. Two rows without a variant may not share a
        // token, because findCtrlSetProp would return the first and the second could not be
        // reached. Variants are left out, as sharing the token is their purpose.
        for (size_t j = 0; j < i; ++j) {
            if (kProps[j].variant == nullptr && kProps[i].variant == nullptr && kProps[j].token == kProps[i].token) {
                return false;
            }
        }
    }
    return true;
}
// A repeated variant word within one token is not caught here; findCtrlSetVariant would return the
// first of the two.
static_assert(variantsFollowTheirRow(), "one row per token, its variants behind it");

// The text of a row's value: placeholders filled, then the value for "%d".
std::string valueText(const char* text, U32 value)
{
    // No text means the number alone. This covers the null filler in a table as well as a value
    // past the end of one.
    if (text == nullptr) {
        return std::to_string(value);
    }
    // The edition's words go in before the number, so the filled text is the format string of the
    // next call. A literal percent sign in a value text must therefore be written as "%%".
    const std::string filled = rows::words()->getCliMessage(0, text);
    char buf[100] = {};
    // A text without "%d", such as "Enable", ignores the extra argument and comes out as it is.
    // Results longer than 99 characters are cut to fit the buffer.
    snprintf(buf, sizeof buf, filled.c_str(), static_cast<int>(value));
    return buf;
}

// Picks the form that suits the setter's width from those ctrlSetRunProperty has filled in. It
// does no range test; ctrlSetCommon does that on value32.
U32 valueOf(const CtrlSetRun& run, const CtrlSetProp& prop)
{
    switch (prop.value) {
    case V::OnOff:
        // Exact match on the upper-cased text: "on" and "On" both give 1, and every other word
        // gives 0 without an error.
        return run.value8 == "ON" ? 1 : 0;
    case V::Byte:
        return run.ivalue8;
    case V::Word:
        return run.value16;
    case V::Long:
        break;
    }
    // Outside the switch, so that every path returns a value. Long is the one case that gets here
    // by its own break.
    return run.value32;
}

}  // namespace

std::string ctrlSetUpper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values
        // other than EOF, and a plain char above 127 may be negative.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

KeyValue* ctrlSetFirst(const KeyValueAdapter& options, int token)
{
    // Counts before reading, so an absent key gives null. When the key was given several times,
    // the first one is taken.
    return options.count(token) > 0 ? options.get(token, 0) : nullptr;
}

bool CtrlSetRun::modifiable(const CtrlSetProp& prop)
{
    // Starts as false and the getter's status is not looked at. A getter that fails without
    // setting the flag is therefore reported as a property that cannot be modified.
    bool isModifiable = false;
    prop.get(ctrl, &isModifiable);
    if (!isModifiable) {
        // Adds the failure row and sets partialErr, but leaves retCode as it was. A caller just
        // returns when it gets false.
        nonModifiable();
    }
    return isModifiable;
}

std::string CtrlSetRun::takeFollower()
{
    // Looks one option ahead of the current one. With no option there, index stays where it is and
    // the empty text tells the property that its follower is missing.
    KeyValue* next = options.get(index + 1);
    if (next == nullptr) {
        return "";
    }
    // Moving index marks the follower as used, so the loop over the options does not handle it
    // again as a property. Calling this twice for one property would swallow an unrelated option.
    ++index;
    return ctrlSetUpper(next->getValue());
}

// The one place where error rows are made. The row is labelled with tokenAttr as it stands now, so
// a property has to set its label before anything can be refused.
void CtrlSetRun::failure(int code, const std::string& errType, const std::string& message)
{
    json::Object row;
    cp.formOpStat(code, tokenAttr, message, row, errType);
    arrErr.Insert(std::move(row));
    partialErr = true;
}

void CtrlSetRun::nonModifiable()
{
    failure(-1, "CLI", rows::words()->getCliMessage(CLI_STAT_NON_MOD_PROP));
}

// Sets partialErr but not retCode. Callers that want the command's code to be -1 as well assign it
// themselves before the call.
void CtrlSetRun::rejected(const std::string& message)
{
    failure(-1, "CLI", message);
}

void CtrlSetRun::rejectedMessage(int messageId)
{
    rejected(rows::words()->getCliMessage(messageId));
}

void CtrlSetRun::firmwareError(int status)
{
    std::string message;
    // Has to come before the row is built, since it supplies the message and the error type that
    // failure() then reads from cp.errTypeStr.
    cp.getfwerrordescription(status, message, cp.errTypeStr);
    failure(status, cp.errTypeStr, message);
}

void CtrlSetRun::firmwareErrorCli(int status)
{
    std::string message;
    cp.getfwerrordescription(status, message, cp.errTypeStr);
    // The description call is still given cp.errTypeStr, but the row shows "CLI" in place of it.
    failure(status, "CLI", message);
}

void CtrlSetRun::text(const std::string& value)
{
    cp.insertTokenAndValueToArrayObj(arrSuccess, tokenAttr, value);
}

void CtrlSetRun::sentAtOnce()
{
    if (!arrSuccess.Empty()) {
        // Takes the last row of arrSuccess, so it must be called straight after the row it refers
        // to was added. With no rows it does nothing.
        arrSent.Insert(arrSuccess[arrSuccess.Size() - 1]);
    }
}

void CtrlSetRun::number(long value)
{
    json::Object row;
    // The row builder takes an int. The rows of the table shown this way are of byte or word
    // width, so the cast loses nothing for them.
    cp.formOpValueStat(tokenAttr, static_cast<int>(value), row);
    arrSuccess.Insert(std::move(row));
}

std::string ctrlSetLabel(const CtrlSetProp& prop)
{
    Resource* words = rows::words();
    // The catalogue message wins when both are given. A label of the row itself goes through
    // getCliMessage with id 0, which puts the edition's words in place of its placeholders.
    if (prop.labelMessage != 0) {
        return words->getCliMessage(prop.labelMessage);
    }
    // A row with neither gives an empty label. ctrlSetCommon leaves tokenAttr alone for such a
    // row.
    return prop.label != nullptr ? words->getCliMessage(0, prop.label) : std::string();
}

// The order of the steps matters: the label first, since every later row carries it; then the
// modifiable flag and the range, which can refuse without sending anything; then the setter; and
// the success row last. `stored` goes to the setter and `shown` to the row, so a property can
// translate its value, as the cache offload type does.
void ctrlSetCommon(CtrlSetRun& run, const CtrlSetProp& prop, U32 stored, U32 shown)
{
    // A row without wording keeps the label its caller has set. The expansion rate depends on
    // this.
    if (prop.label != nullptr || prop.labelMessage != 0) {
        run.tokenAttr = ctrlSetLabel(prop);
    }
    if (!run.modifiable(prop)) {
        return;
    }
    // Tests the full value32 and not `stored`. For a rate of 1 to 100, a typed 257 cut to 8 bits
    // would be 1 and pass; here it is refused. A property that calls this directly must have
    // value32 set to the number being judged.
    if (prop.rangeMessage != 0 && (run.value32 < prop.min || run.value32 > prop.max)) {
        run.retCode = -1;
        run.rejectedMessage(prop.rangeMessage);
        return;
    }
    run.retCode = prop.set(run.ctrl, stored);
    // On failure the status stays in retCode and no success row is added.
    if (run.retCode != 0) {
        run.firmwareError(run.retCode);
        return;
    }
    switch (prop.row) {
    case R::Number:
        run.number(shown);
        break;
    case R::OnOff:
        run.onOff(shown == 1);
        break;
    case R::Texts:
        // The index is checked against the table, so a value without a text is shown as its
        // number. A reference clock of 3 takes the fourth text.
        run.text(valueText(shown < prop.texts.size() ? prop.texts[shown] : nullptr, shown));
        break;
    case R::OneText:
        run.text(valueText(prop.texts.empty() ? nullptr : prop.texts[0], shown));
        break;
    case R::Word:
        // Shows the word the user typed, upper-cased, and ignores `shown`. This suits properties
        // whose words stand for codes, such as NONE and FILTERED.
        run.text(run.value8);
        break;
    }
}

// Entry point for one option. The run object is passed from option to option, so every form of the
// value is refreshed before the property sees it. The property may then rely on value8, ivalue8,
// value16 and value32 all describing the same text.
void ctrlSetRunProperty(CtrlSetRun& run, const CtrlSetProp& prop, const KeyValue& option)
{
    run.value32 = option.getIntValue();
    run.value16 = static_cast<U16>(option);
    run.ivalue8 = static_cast<U8>(option);
    run.typed = option.getValue();
    run.value8 = ctrlSetUpper(run.typed);
    // Without this, a property that takes no follower would still see the one left by an earlier
    // option.
    run.follower.clear();
    // Taken before the property runs, so the follower is consumed even if the property is then
    // refused, and is not mistaken for a property of its own.
    if (prop.follower == F::Next) {
        run.follower = run.takeFollower();
    }
    // The row's own function replaces the common pattern entirely. It can still come back to it
    // through ctrlSetPattern or ctrlSetCommon.
    if (prop.run != nullptr) {
        prop.run(run, prop);
    } else {
        ctrlSetPattern(run, prop);
    }
}

void ctrlSetPattern(CtrlSetRun& run, const CtrlSetProp& prop)
{
    // Stored and shown are the same number here. Properties that need them to differ call
    // ctrlSetCommon themselves.
    const U32 value = valueOf(run, prop);
    ctrlSetCommon(run, prop, value, value);
}

std::span<const CtrlSetProp> ctrlSetProps()
{
    // The table is a constant with static lifetime, so the span and the row pointers handed out
    // below stay valid for the whole run.
    return kProps;
}

// Finds the row that stands for the option itself. The build check allows one such row per token,
// so the first hit is the right one.
const CtrlSetProp* findCtrlSetProp(U16 token)
{
    for (const CtrlSetProp& prop : kProps) {
        if (prop.token == token && prop.variant == nullptr) {
            // A sub-option's token is known but must not run by itself, so it gets the same null
            // as an unknown token. Its owner reads it by key.
            return prop.follower == F::SubOption ? nullptr : &prop;
        }
    }
    return nullptr;
}

// Finds the row for a token and a type word. The comparison is exact, so callers pass upper-cased
// text: "jbod" would not find "JBOD". Null means the word does not belong to this property.
const CtrlSetProp* findCtrlSetVariant(U16 token, const char* variant)
{
    for (const CtrlSetProp& prop : kProps) {
        // The null test has to come first, since a string_view cannot be built from a null
        // pointer. The `variant` argument must not be null for the same reason.
        if (prop.token == token && prop.variant != nullptr && std::string_view(prop.variant) == variant) {
            return &prop;
        }
    }
    return nullptr;
}
