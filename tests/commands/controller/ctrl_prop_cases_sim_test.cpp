// The property cases of the controller show command for interfaces, spares, polling,
// security, spin-down, device reporting and default policies, run in process through
// the real facade and library to the simulated firmware: the rows each case adds to
// the success and error arrays and the sections it places, on the default site and on
// small variants of it that show one rule each.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/ProcessorRun.h"
#include "commands/controller/CtrlPropWalk.h"
#include "commands/controller/CtrlRowTexts.h"
#include "commands/controller/SwCtPrCp.h"
#include "data/CtrlSimSupport.h"
#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/Resource.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Properties.h"

namespace {

using ctrlrowtext::Rows;

using ctrlrowtext::rowsOf;

// What a run of cases left: both arrays, the sections placed in the response, and
// whether a case ended the command.
struct Outcome {
    Rows ok, err;
    std::vector<std::string> sections;
    // A failed row sets failed and the walk goes on; ended is what stops the loop in runCases, and
    // result is then the status the command ends with.
    bool failed = false, ended = false;
    int result = 0;
    std::string description;
};

// The cases of `tokens` in order on a controller, as the walk runs them: a token
// without a case adds nothing, a case that ends the command ends the walk.
Outcome runCases(Controller* controller, const std::vector<U16>& tokens, int wording)
{
    // The wording is global state and has to be chosen before a case builds its rows, because keys
    // and messages depend on it: one token gives "PD Temperature Poll" under wording 0 and "Drive
    // Temperature Poll" under 3. The fixtures reset it in TearDown.
    Resource::getInstance()->setOemString(wording);
    gResStr = Resource::getInstance();
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controller);
    DriveDataManager* drives = DriveDataManager::getInstance(controller);
    VolumeDataManager* volumes = VolumeDataManager::getInstance(controller);
    ConfigDataManager* config = ConfigDataManager::getInstance(controller);
    UTILS::List<KeyValue*> list;
    // Owns the options while list holds bare pointers to them. Growth of the vector moves the
    // unique_ptrs and not the KeyValue objects, so pointers already in list stay valid; both
    // containers have to outlive options and the walk.
    std::vector<std::unique_ptr<KeyValue>> values;
    for (U16 t : tokens) {
        values.push_back(std::make_unique<KeyValue>(t, ""));
        list.push_back(values.back().get());
    }
    KeyValueAdapter options(list);
    SwCtPrCp cp;
    cp.objObj.Clear();
    CtrlPropWalk walk{cp, controller, *ctrl, *drives, *volumes, *config, options};
    for (U16 t : tokens) {
        // The lookup gives null for a token without a case, such as TOKEN_SHOW. The case found is
        // handed to its own run function as well, so one function can serve several cases.
        const CtrlPropCase* c = findCtrlPropCase(t);
        if (c != nullptr)
            c->run(walk, *c);
        // Tested after the case has run: with the ending case second of three, the first has left
        // its rows, the second has set result, and the third is not looked up.
        if (walk.ended)
            break;
    }
    // The initialisers follow the member order of Outcome; failed and ended are both bool, so
    // swapping them would still compile. Rows and keys are copied as text here, which has to
    // happen before the response is cleared.
    Outcome o{rowsOf(walk.ok), rowsOf(walk.err), showtest::keysOf(cp.objObj), walk.failed, walk.ended,
              walk.result,     walk.description};
    cp.objObj.Clear();
    return o;
}

std::string ok(const std::string& key, const std::string& value)
{
    return "Ctrl_Prop=" + key + "|Value=" + value;
}
// The "#" is the mark rowText sets before a JSON number, so num("OCE Rate(%)", 30) ends in
// "Value=#30" and a row holding the string "30" would not match.
std::string num(const std::string& key, long value)
{
    return "Ctrl_Prop=" + key + "|Value=#" + std::to_string(value);
}
// Gives the five members of a failure row in the order rowText meets them. A negative code has to
// be passed as 255, since rowText turns it into that before the comparison.
std::string failed(const std::string& key, const std::string& type, long code, const std::string& message)
{
    return "Ctrl_Prop=" + key + "|Status=Failed|ErrType=" + type + "|ErrCd=#" + std::to_string(code) +
           "|ErrMsg=" + message;
}
// The row for a property the firmware does not report, where a case gives one at all. A failed
// read differs from it: its row carries the status of the read in ErrCd.
std::string unavailable(const std::string& key)
{
    return failed(key, "CLI", 255, "Unavailable");
}

// The last three members have defaults, and a case that sets a later one has to write those before
// it: "{}, {}, 3" at the end means no error rows, no sections and wording 3, and "{}, 0, 1" means
// no sections, wording 0 and controller 1.
struct CaseRun {
    const char* name;
    std::string host;  // the default site, edited
    std::vector<U16> tokens;
    Rows ok, err;
    std::vector<std::string> sections = {};
    int wording = 0;
    U32 controller = 0;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CaseRun. Without it a failing case would be printed as the raw bytes of the struct instead of
// its name.
void PrintTo(const CaseRun& c, std::ostream* os)
{
    *os << c.name;
}

// Applies the edits in order, each to the text the ones before it left. The search is literal, so
// line breaks and indentation in from must match the host text; a text not found is reported as a
// failure and skipped.
std::string hostWith(std::vector<std::pair<std::string, std::string>> edits)
{
    std::string host = simDefaultHostText();
    for (const auto& [from, to] : edits) {
        // Takes the first match, so an entry that both controllers carry is edited in the place
        // that comes first in the text.
        size_t at = host.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            host.replace(at, from.size(), to);
    }
    return host;
}

// Controller 0 with these property values added in front of its own.
std::string withValues(const std::string& values)
{
    // The anchor is the opening of the values object with its first entry, and the new entries go
    // between the two. The comma after them is added here, so values must not end in one:
    // "bootMode": 2 becomes "bootMode": 2, followed by the rebuild rate.
    return hostWith({{"\"values\": {\n            \"rebuildRate\": 30,",
                      "\"values\": {" + values + ",\n            \"rebuildRate\": 30,"}});
}

// Controller 0 with these properties not reported.
std::string notReported(const std::string& names)
{
    // names goes between the brackets as it stands, so each name needs its own quotes and a comma
    // to the next. Like withValues this starts from the unedited site, so the two cannot be
    // combined; a case that needs several kinds of edit passes them together to hostWith.
    return hostWith({{"\"lunLimit\": 2,\n        \"properties\": {",
                      "\"lunLimit\": 2,\n        \"properties\": {\"notReported\": [" + names + "],"}});
}

class CtrlPropSimTest : public ctrltest::CtrlSimTest {
 protected:
    // The managers are obtained through getInstance and outlive the test, so what they read from
    // one site could otherwise meet the next. They are released before the base class takes down
    // its part.
    void TearDown() override
    {
        ConfigDataManager::freeList();
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        Resource::resetForTest();
        // ExpansionRateKeyByTheOemMode turns this global on; clearing it here also covers a run of
        // that test that fails.
        isOEMkl = false;
        CtrlSimTest::TearDown();
    }
};

class CtrlPropSimCases : public CtrlPropSimTest, public ::testing::WithParamInterface<CaseRun> {};

TEST_P(CtrlPropSimCases, RowsAndSections)
{
    const CaseRun& c = GetParam();
    startClean(c.host, {0, 1});
    ctrltest::TestController controller(c.controller);
    Outcome o = runCases(controller.get(), c.tokens, c.wording);
    EXPECT_EQ(o.ok, c.ok);
    EXPECT_EQ(o.err, c.err);
    EXPECT_EQ(o.sections, c.sections);
    // Any failed, unavailable or unsupported row makes the command partly failed.
    EXPECT_EQ(o.failed, !c.err.empty());
    EXPECT_FALSE(o.ended);
}

// These four are the rows that the HDD spin-down option adds under its mode row, and the shutdown
// option lists them together with the SSD attachments, so the texts are shared.
const std::string kSpinSasHdd = "Spindown direct attached SAS HDD at shutdown";
const std::string kSpinSasHddExp = "Spindown expander attached SAS HDD at shutdown";
const std::string kSpinSataHdd = "Spindown direct attached SATA HDD at shutdown";
const std::string kSpinSataHddExp = "Spindown expander attached SATA HDD at shutdown";

// Many expected rows rest on values of the default site that no edit here shows: ReplaceDriveOn
// passes def unchanged and expects copy-back On with both SMARTer rows Off. A change to the
// default host text has to be checked against the cases that use def and against the anchors of
// the edits.
std::vector<CaseRun> simCases()
{
    const std::string def = simDefaultHostText();
    const std::string replaceDrive = "Replace Drive";
    // Which key an unreported SMARTer flag fails under depends on copy-back. With it on, the SSD
    // flag gives a row under its own key; with it off, the SSD and HDD flags give two rows that
    // both say "Replace Drive". With copy-back off the HDD row is also expected without HDD
    // support, which hides it when copy-back is on.
    const std::string ssd = "SSD SMARTer Enabled", hdd = "HDD SMARTer Enabled";
    // Values outside the known codes have a fallback per property: boot mode 2 shows "Unknown",
    // offload encryption 3 shows "None" and HDD spin-down mode 3 shows "-". EID retention treats
    // the ends of its range apart: 0 means no retention, 255 means the EID is kept for good, and a
    // value between them such as 30 is shown in seconds. A reported 0 is a value, such as "Off",
    // and not the same as an unreported property, which gives an unavailable row or none.
    return {
        {"BootModeCodeTwoIsUnknown", withValues("\"bootMode\": 2"), {TOKEN_BOOTMODE}, {ok("Boot Mode", "Unknown")}, {}},
        {"BootModeSafeModeOnError", withValues("\"bootMode\": 1"), {TOKEN_BOOTMODE}, {ok("Boot Mode", "SMOE")}, {}},
        {"ExpansionRateUnavailable", notReported("\"oceRate\""), {TOKEN_OCERATE}, {}, {unavailable("OCE Rate(%)")}},
        {"SesVpdAssociationNotSupported",
         hostWith({{"\"adapterOperations.supportSESCtrlInMultipathCfg\": 1,",
                    "\"adapterOperations.supportSESCtrlInMultipathCfg\": 0,"}}),
         {TOKEN_SESVPDASSOCIATION},
         {},
         {failed("SES VPD Association", "CLI", 255, "SesMultipathConfig is not supported.")}},
        {"SesVpdAssociationByLun",
         hostWith({{"\"values\": {\n            \"rebuildRate\": 30,",
                    "\"values\": {\"OnOffProperties.flags.SESVPDAssociationTypeInMultiPathCfg\": 1,\n            "
                    "\"rebuildRate\": 30,"}}),
         {TOKEN_SESVPDASSOCIATION},
         {ok("SES VPD Association", "LUN")},
         {}},
        {"SesVpdAssociationByTargetPort",
         def,
         {TOKEN_SESVPDASSOCIATION},
         {ok("SES VPD Association", "TargetPort")},
         {}},
        // Copy-back on: the HDD variant only with HDD support.
        {"ReplaceDriveOn", def, {TOKEN_REPLACE_DRIVE}, {ok(replaceDrive, "On"), ok(ssd, "Off"), ok(hdd, "Off")}, {}},
        {"ReplaceDriveOnWithoutHddSupport",
         hostWith({{"\"pdSupport.ctrlSupportsHDD\": 1", "\"pdSupport.ctrlSupportsHDD\": 0"}}),
         {TOKEN_REPLACE_DRIVE},
         {ok(replaceDrive, "On"), ok(ssd, "Off")},
         {}},
        {"ReplaceDriveOffWithoutHddSupport",
         hostWith({{"\"pdSupport.ctrlSupportsHDD\": 1", "\"pdSupport.ctrlSupportsHDD\": 0"},
                   {"\"OnOffProperties.flags.enableCopyBack\": 1,", "\"OnOffProperties.flags.enableCopyBack\": 0,"}}),
         {TOKEN_REPLACE_DRIVE},
         {ok(replaceDrive, "Off"), ok(ssd, "Off"), ok(hdd, "Off")},
         {}},
        {"ReplaceDriveOnSsdUnreported",
         notReported("\"OnOffProperties.flags.enableCopyBackOnSSDSMARTer\""),
         {TOKEN_REPLACE_DRIVE},
         {ok(replaceDrive, "On"), ok(hdd, "Off")},
         {unavailable(ssd)}},
        {"ReplaceDriveOffSsdAndHddUnreported",
         hostWith({{"\"lunLimit\": 2,\n        \"properties\": {",
                    "\"lunLimit\": 2,\n        \"properties\": {\"notReported\": "
                    "[\"OnOffProperties.flags.enableCopyBackOnSSDSMARTer\", "
                    "\"OnOffProperties.flags.enableCopyBackOnHDDSMARTer\"],"},
                   {"\"OnOffProperties.flags.enableCopyBack\": 1,", "\"OnOffProperties.flags.enableCopyBack\": 0,"}}),
         {TOKEN_REPLACE_DRIVE},
         {ok(replaceDrive, "Off")},
         {unavailable(replaceDrive), unavailable(replaceDrive)}},
        {"ReplaceDriveUnreported",
         notReported("\"OnOffProperties.flags.enableCopyBack\""),
         {TOKEN_REPLACE_DRIVE},
         {},
         {unavailable(replaceDrive)}},
        {"EmergencySpares",
         withValues("\"OnOffProperties.flags.useUnconfGoodForEmergency\": 1"),
         {TOKEN_EMERGENCY},
         {ok("Emergency GHS", "Off"), ok("Emergency UG", "On")},
         {}},
        {"EmergencySparesNotSupported",
         hostWith(
             {{"\"adapterOperations.supportEmergencySpares\": 1", "\"adapterOperations.supportEmergencySpares\": 0"}}),
         {TOKEN_EMERGENCY},
         {},
         {failed("Emergency", "CLI", 255, "Controller does not support Emergency Spare.")}},
        // Each row of the case starts from an emptied row, also after a failed one.
        {"EmergencySparesOneUnreported",
         notReported("\"OnOffProperties.flags.useGlobalSparesForEmergency\""),
         {TOKEN_EMERGENCY},
         {ok("Emergency UG", "Off")},
         {unavailable("Emergency GHS")}},
        {"JbodWordsOfWordingTwo",
         def,
         {TOKEN_JBODLEDMGMT, TOKEN_MAINTAINJBODDFAILHISTORY, TOKEN_SECURITY_JBOD, TOKEN_HOST_SECURITY_JBOD},
         {ok("NonRAID SES Management", "Off"), ok("Maintain PD Fail History - NonRAID", "Off"),
          ok("FW Security on NonRAID", "Off"), ok("Host Managed Security on NonRAID", "Off")},
         {},
         {},
         2},
        {"BaseEnclosureLevelOne",
         withValues("\"OnOffProperties.flags.baseEnclLevel\": 1"),
         {TOKEN_BASEENCLLEVEL},
         {ok("Base Enclosure Level", "Enclosure level enumeration start with One")},
         {}},
        // The firmware's codes: 1 none, 2 AES-XTS 256.
        {"CacheOffloadEncryption256",
         hostWith({{"\"cacheOffloadEncryptionType\": 2,", "\"cacheOffloadEncryptionType\": 2,"}}),
         {TOKEN_CACHEOFFLOADENCTYPE},
         {ok("Cache Offload Encryption Type", "256-bit")},
         {}},
        {"CacheOffloadEncryptionNone",
         hostWith({{"\"cacheOffloadEncryptionType\": 2,", "\"cacheOffloadEncryptionType\": 1,"}}),
         {TOKEN_CACHEOFFLOADENCTYPE},
         {ok("Cache Offload Encryption Type", "None")},
         {}},
        {"CacheOffloadEncryptionOtherValue",
         hostWith({{"\"cacheOffloadEncryptionType\": 2,", "\"cacheOffloadEncryptionType\": 3,"}}),
         {TOKEN_CACHEOFFLOADENCTYPE},
         {ok("Cache Offload Encryption Type", "None")},
         {}},
        {"TemperaturePollAll",
         withValues("\"OnOffProperties.flags.enableTempPollAdvHostPds\": 1"),
         {TOKEN_PDTEMPPOLL},
         {ok("PD Temperature Poll", "On"), ok("PD Temperature Poll - RAID", "Off"),
          ok("PD Temperature Poll - JBOD", "On")},
         {}},
        // Unreported RAID and JBOD rows are left out without a trace.
        {"TemperaturePollOnlyTheGeneralFlag",
         notReported(
             "\"OnOffProperties.flags.enableTempPollRaidPds\", \"OnOffProperties.flags.enableTempPollAdvHostPds\""),
         {TOKEN_PDTEMPPOLL},
         {ok("PD Temperature Poll", "On")},
         {}},
        {"TemperaturePollNoneReported",
         notReported("\"OnOffProperties.flags.enablePdTempPoll\", \"OnOffProperties.flags.enableTempPollRaidPds\", "
                     "\"OnOffProperties.flags.enableTempPollAdvHostPds\""),
         {TOKEN_PDTEMPPOLL},
         {},
         {unavailable("PD Temperature Poll")}},
        {"TemperaturePollWordingThree",
         def,
         {TOKEN_PDTEMPPOLL},
         {ok("Drive Temperature Poll", "On"), ok("Drive Temperature Poll - RAID", "Off"),
          ok("Drive Temperature Poll - JBOD", "Off")},
         {},
         {},
         3},
        {"SmartPollNeitherReported",
         notReported(
             "\"OnOffProperties.flags.enableSmartPollRaidPds\", \"OnOffProperties.flags.enableSMartPollAdvHostPds\""),
         {TOKEN_SMART_POLL},
         {},
         {unavailable("SmartPoll-RAID PDs"), unavailable("SmartPoll-JBOD PDs")}},
        {"SmartPollWordingThree",
         def,
         {TOKEN_SMART_POLL},
         {ok("SmartPoll-RAID Drives", "On"), ok("SmartPoll-JBOD Drives", "Off")},
         {},
         {},
         3},
        {"VpdProgrammed", def, {TOKEN_VPD}, {}, {}, {"VPD Information"}},
        {"VpdNotProgrammed",
         def,
         {TOKEN_VPD},
         {},
         {failed("VPD Information", "-", 255, "VPD information is not programmed on this controller.")},
         {},
         0,
         1},
        // A second VPD option replaces the section.
        {"VpdTwice", def, {TOKEN_VPD, TOKEN_VPD}, {}, {}, {"VPD Information"}},
        {"DeviceReportingOrderAfter",
         def,
         {TOKEN_DEVCEREPORTINGORDER},
         {ok("Device Reporting Order", "Logical drives are reported after JBOD devices")},
         {}},
        {"DeviceReportingOrderPriorWordingTwo",
         withValues("\"OnOffProperties.flags.deviceReportingOrder\": 1"),
         {TOKEN_DEVCEREPORTINGORDER},
         {ok("Device Reporting Order", "Logical drives are reported prior to NonRAID devices.")},
         {},
         {},
         2},
        {"FirstDeviceIdNone", def, {TOKEN_FIRSTDEVICEID}, {ok("First Reporting Device Persistent Id", "None")}, {}},
        {"FirstDeviceIdZero",
         hostWith({{"\"firstDevicePersistentId\": \"0xFFFF\"", "\"firstDevicePersistentId\": 0"}}),
         {TOKEN_FIRSTDEVICEID},
         {num("First Reporting Device Persistent Id", 0)},
         {}},
        {"RebuildOperatingModeHostIo",
         hostWith({{"\"rebuildOperatingMode\": 1,", "\"rebuildOperatingMode\": 2,"}}),
         {TOKEN_REBUILDOPERATINGMODE},
         {ok("Rebuild Operating Mode Priority", "Host I/O")},
         {}},
        {"RebuildOperatingModeZeroIsUnknown",
         hostWith({{"\"rebuildOperatingMode\": 1,", "\"rebuildOperatingMode\": 0,"}}),
         {TOKEN_REBUILDOPERATINGMODE},
         {ok("Rebuild Operating Mode Priority", "Unknown")},
         {}},
        {"OverridesUponBackplaneFailure",
         withValues("\"pcieRefClkOverride\": 3, \"pciePERSTOverride\": 3"),
         {TOKEN_REFCLK, TOKEN_PERST},
         {ok("PCIe Reference Clock", "Enabled upon Backplane Failure"),
          ok("PERST", "Deasserted upon Backplane Failure.")},
         {}},
        {"OverridesBeyondTheCodes",
         withValues("\"pcieRefClkOverride\": 4, \"pciePERSTOverride\": 9"),
         {TOKEN_REFCLK, TOKEN_PERST},
         {ok("PCIe Reference Clock", "Unknown"), ok("PERST", "Unknown")},
         {}},
        {"OverridesSecondCodes",
         withValues("\"pcieRefClkOverride\": 2, \"pciePERSTOverride\": 2"),
         {TOKEN_REFCLK, TOKEN_PERST},
         {ok("PCIe Reference Clock", "Disable"), ok("PERST", "Asserted")},
         {}},
        {"SecurityWordsOfWordingThree",
         def,
         {TOKEN_SECURITY_UGOOD, TOKEN_ATA_HOST_SECURITY_JBOD},
         {ok("Security on Unconfigured Good Drive", "Off"), ok("Host ATA Managed Security on JBOD", "Off")},
         {},
         {},
         3},
        // The intervals stay numbers up to 65535.
        {"IntervalsAreNumbers",
         hostWith({{"\"smartPollIntervalNVMe\": 300,", "\"smartPollIntervalNVMe\": 65535,"},
                   {"\"smartPollCommandTimeout\": 30,", "\"smartPollCommandTimeout\": 65535,"}}),
         {TOKEN_NVMETHERMALPOLLINTERVAL, TOKEN_SMARTPOLLCOMMANDTIMEOUT},
         {num("SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s))", 65535),
          num("SMART Poll Command Timeout Interval in second(s)", 65535)},
         {}},
        {"NvmeIntervalWordingThree",
         def,
         {TOKEN_NVMETHERMALPOLLINTERVAL},
         {num("SMART/Temperature Poll Interval-For Internal/External NVMe Drives only(second(s))", 300)},
         {},
         {},
         3},
        {"EidRetentionBothTransports",
         def,
         {TOKEN_EIDRETENTION},
         {ok("I2c Transport", "0 (No EID Retention across MPI soft reset)"),
          ok("PCIe Transport", "255 (Always retain EID across MPI soft reset)")},
         {}},
        {"EidRetentionOnlyPcie",
         hostWith(
             {{"\"EIDRetentionInSec.pcieTransport\": 255,\n            "
               "\"OnOffProperties.flags.enableEnergyPackWarning\"",
               "\"EIDRetentionInSec.pcieTransport\": 30,\n            "
               "\"OnOffProperties.flags.enableEnergyPackWarning\""},
              {"\"lunLimit\": 2,\n        \"properties\": {",
               "\"lunLimit\": 2,\n        \"properties\": {\"notReported\": [\"EIDRetentionInSec.i2cTransport\"],"}}),
         {TOKEN_EIDRETENTION},
         {ok("PCIe Transport", "30 (EID retention upon a MPI soft reset for 30 seconds)")},
         {}},
        {"EidRetentionNeitherTransport",
         notReported("\"EIDRetentionInSec.i2cTransport\", \"EIDRetentionInSec.pcieTransport\""),
         {TOKEN_EIDRETENTION},
         {},
         {unavailable("EID retention time(second(s))")}},
        {"SpinDownAtShutdownUnreported",
         notReported("\"enableSpinDownConfiguredAtShutdown\""),
         {TOKEN_PDSPINDOWN_AT_SHUTDOWN},
         {},
         {unavailable("Spin Down PDs At Shutdown")}},
        {"HddSpindownAll",
         hostWith({{"\"enableHddSpindownAtShutdown\": 2,", "\"enableHddSpindownAtShutdown\": 1,"}}),
         {TOKEN_HDDSPINDOWN},
         {ok("HDD PD Spindown at shutdown", "All"), ok(kSpinSasHdd, "ON"), ok(kSpinSasHddExp, "OFF"),
          ok(kSpinSataHdd, "OFF"), ok(kSpinSataHddExp, "OFF")},
         {}},
        {"HddSpindownBeyondTheCodes",
         hostWith({{"\"enableHddSpindownAtShutdown\": 2,", "\"enableHddSpindownAtShutdown\": 3,"}}),
         {TOKEN_HDDSPINDOWN},
         {ok("HDD PD Spindown at shutdown", "-"), ok(kSpinSasHdd, "ON"), ok(kSpinSasHddExp, "OFF"),
          ok(kSpinSataHdd, "OFF"), ok(kSpinSataHddExp, "OFF")},
         {}},
        {"HddSpindownUnreported",
         notReported("\"enableHddSpindownAtShutdown\""),
         {TOKEN_HDDSPINDOWN},
         {},
         {unavailable("HDD PD Spindown at shutdown")}},
        {"HddSpindownWordingThree",
         notReported("\"enableSpinDownConfiguredAtShutdown\""),
         {TOKEN_HDDSPINDOWN},
         {ok("HDD Drive Spindown at shutdown", "Filtered")},
         {},
         {},
         3},
        {"DmhiSupervisorForManagement",
         withValues("\"dmhi\": 1"),
         {TOKEN_DMHI},
         {ok("Dedicated Management Host Interface", "Enabled(Supervisor function will be used only for Management)")},
         {}},
        {"CaptureOfStartOfDayLogs",
         withValues("\"OnOffProperties.flags.captureSODPLLogs\": 1"),
         {TOKEN_CAPTURESODPLLOGS},
         {ok("Capture start of the day PL logs", "On")},
         {}},
        {"DataLossWarningUnreported",
         notReported("\"OnOffProperties.flags.enableDataLossWarning\""),
         {TOKEN_DATA_LOSS_WARNING},
         {},
         {unavailable("Data Loss Warning")}},
        // Secure boot is a section of its own; the rows after it still come.
        {"SecureBootThenDataLossWarning",
         def,
         {TOKEN_SECUREINFO, TOKEN_DATA_LOSS_WARNING},
         {ok("Data Loss Warning", "Off")},
         {},
         {"Secure Boot Details"}},
        // A page 8 read that fails: its failure row, and the rows after it still come.
        {"SecureBootFailsThenDataLossWarning",
         hostWith({{"\"instance\": 0,",
                    R"("instance": 0, "faults": {"pages": [{"type": 0, "number": 8, "iocStatus": 34}]},)"}}),
         {TOKEN_SECUREINFO, TOKEN_DATA_LOSS_WARNING},
         {ok("Data Loss Warning", "Off")},
         {failed("Secure Boot Details", "IOC", 34, "IOC Status: The configuration page is not supported")},
         {}},
        {"EveryDefaultsSection",
         def,
         {TOKEN_HDD_DEFAULTS, TOKEN_SSD_DEFAULTS, TOKEN_NVME_DEFAULTS},
         {},
         {},
         {"LD HDD Defaults", "LD SSD Defaults", "LD NVMe Defaults"}},
        // The section is shown however little of it the controller reports.
        {"DefaultsUnreported",
         notReported("\"ldDefaultSSD.stripSize\", \"ldDefaultSSD.cachePolicy\", \"ldDefaultSSD.cacheBypassIOSize\""),
         {TOKEN_SSD_DEFAULTS},
         {},
         {},
         {"LD SSD Defaults"}},
        // A token without a case adds nothing.
        {"TokenWithoutACase", def, {TOKEN_SHOW}, {}, {}},
    };
}

// The names become part of the test names, so GoogleTest needs them to be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, CtrlPropSimCases, ::testing::ValuesIn(simCases()),
                         [](const ::testing::TestParamInfo<CaseRun>& i) { return std::string(i.param.name); });

// The Kle OEM mode names the rate by the reconstruction word of the wording.
TEST_F(CtrlPropSimTest, ExpansionRateKeyByTheOemMode)
{
    startClean(simDefaultHostText(), {0, 1});
    ctrltest::TestController controller(0);
    EXPECT_EQ(runCases(controller.get(), {TOKEN_OCERATE}, 0).ok, Rows{num("OCE Rate(%)", 30)});
    // Set between runs on the same controller, so the value stays 30 and just the key changes.
    // With the mode on, wording 0 says "Expansion Rate(%)" and wording 3 "Transformation Rate(%)";
    // with it off, wording 0 says "OCE Rate(%)".
    isOEMkl = true;
    EXPECT_EQ(runCases(controller.get(), {TOKEN_OCERATE}, 0).ok, Rows{num("Expansion Rate(%)", 30)});
    EXPECT_EQ(runCases(controller.get(), {TOKEN_OCERATE}, 3).ok, Rows{num("Transformation Rate(%)", 30)});
}

// Defaults on a controller without virtual drives end the command at once: later
// options are not looked at, rows gathered before are not shown.
TEST_F(CtrlPropSimTest, DefaultsWithoutVirtualDrivesEndTheCommand)
{
    // Sets the virtual drive limit to 0 and leaves the media support alone, so it must be the
    // limit that ends the walk.
    startClean(hostWith({{"\"supportedFWConfig.maxLDs\": 64,", "\"supportedFWConfig.maxLDs\": 0,"}}), {0, 1});
    ctrltest::TestController controller(0);
    Outcome o =
        runCases(controller.get(), {TOKEN_DATA_LOSS_WARNING, TOKEN_HDD_DEFAULTS, TOKEN_REBUILDOPERATINGMODE}, 0);
    EXPECT_TRUE(o.ended);
    EXPECT_EQ(o.result, -1);
    EXPECT_EQ(o.ok, Rows{ok("Data Loss Warning", "Off")});  // gathered, never output
    EXPECT_TRUE(o.sections.empty());
}

TEST_F(CtrlPropSimTest, DefaultsWithoutTheMediaTypeEndTheCommand)
{
    startClean(hostWith({{"\"pdSupport.ctrlSupportsNVMe\": 1,", "\"pdSupport.ctrlSupportsNVMe\": 0,"}}), {0, 1});
    ctrltest::TestController controller(0);
    Outcome o = runCases(controller.get(), {TOKEN_HDD_DEFAULTS, TOKEN_NVME_DEFAULTS, TOKEN_SSD_DEFAULTS}, 0);
    EXPECT_TRUE(o.ended);
    // The section placed before stays.
    EXPECT_EQ(o.sections, std::vector<std::string>{"LD HDD Defaults"});
}

// OOB before PCI: the OOB rows first, then the address row of the data manager.
TEST_F(CtrlPropSimTest, OobRowsBeforeThePciRow)
{
    // Two of these values go through a conversion: interface 5 is made of the bits 1 and 4 and is
    // shown as two names, and instance ID 10 is shown in hexadecimal as 0xA.
    startClean(hostWith({{"\"i3cProgram.instanceID\": 3",
                          "\"i3cProgram.currentOOBInterface\": 5, \"i3cProgram.instanceID\": 10, "
                          "\"i3cProgram.discoveryModeSetting\": 2"}}),
               {0, 1});
    ctrltest::TestController controller(0);
    Outcome o = runCases(controller.get(), {TOKEN_OOB, TOKEN_PCI}, 0);
    // ASSERT and not EXPECT, because the lines after it take the first four rows by iterator and
    // index the fifth.
    ASSERT_EQ(o.ok.size(), 5u);
    EXPECT_EQ(Rows(o.ok.begin(), o.ok.begin() + 4),
              (Rows{"Prop=Discovery Mode|Description=Auto", "Prop=Requested Discovery Mode|Description=I2C",
                    "Prop=Current OOB Interface|Description=I2C, PCIe", "Prop=Instance ID|Description=0xA"}));
    // rfind from position 0 can match at the start alone, so this is a prefix test; the address
    // after the prefix is left open.
    EXPECT_EQ(o.ok[4].rfind("Prop=PCI Address|Description=", 0), 0u) << o.ok[4];
    EXPECT_TRUE(o.err.empty());
    EXPECT_TRUE(o.description.empty());
}

// Over records laid out byte by byte: populated masks of single bits and failed reads.
class CtrlPropRecordTest : public ctrltest::CtrlTest {
 protected:
    void TearDown() override
    {
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        Resource::resetForTest();
        CLIHelper::resetForTest();
        CtrlTest::TearDown();
    }
    // Looks a property up by name in the field table and gives its offset, bit and width, so the
    // tests state names and not positions. An unknown name is recorded with ADD_FAILURE, since the
    // fatal ASSERT macros cannot be used in a function that returns a value, and the empty place
    // lets the test run on.
    static ctrltest::Place field(const char* name)
    {
        for (size_t i = 0; i < kQk8CtrlPropertiesFieldTable.count; ++i) {
            const QK8_FIELD& f = kQk8CtrlPropertiesFieldTable.fields[i];
            if (std::string(f.name) == name)
                return {f.offset, f.bit, f.width};
        }
        ADD_FAILURE() << name;
        return {0, 0, 0};
    }
    // value and populated are written at the same place of two records. populated is a mask over
    // the bits of the property, not a yes or no: value 0x0040 with populated 0x0041 reports bits 0
    // and 6, with bit 6 set and bit 0 clear.
    void property(const char* name, U64 value, U64 populated)
    {
        ctrltest::put(fw.values, field(name), value);
        ctrltest::put(fw.populated, field(name), populated);
    }
    // Dropping the manager first makes the next walk read the records again, so a test can change
    // fw between runs; otherwise getInstance could hand back a manager that still holds the values
    // of the run before.
    Outcome run(std::vector<U16> tokens, int wording = 0)
    {
        CtrlDataManager::resetForTest();
        return runCases(ctrl.get(), tokens, wording);
    }
};

TEST_F(CtrlPropRecordTest, SpinDownRowsInTheirOrderForTheReportedBits)
{
    // Reported are bits 6 and 0. Bit 6 is set and belongs to the direct SAS HDD row, bit 0 is
    // clear and belongs to the direct SAS SSD row; the higher bit comes first in the output.
    property("enableSpinDownConfiguredAtShutdown", 0x0040, 0x0041);
    Outcome o = run({TOKEN_PDSPINDOWN_AT_SHUTDOWN});
    EXPECT_EQ(o.ok, (Rows{ok(kSpinSasHdd, "ON"), ok("Spindown direct attached SAS SSD at shutdown", "OFF")}));
    EXPECT_TRUE(o.err.empty());
    // A bit outside the ten: no row and no error.
    property("enableSpinDownConfiguredAtShutdown", 0x0400, 0x0400);
    // 0x0400 is bit 10, one above the ten bits of 0x03FF. The property counts as reported because
    // its mask is not 0; with no bit reported the case adds an unavailable row instead, as
    // SpinDownAtShutdownUnreported expects.
    o = run({TOKEN_PDSPINDOWN_AT_SHUTDOWN});
    EXPECT_TRUE(o.ok.empty());
    EXPECT_TRUE(o.err.empty());
    EXPECT_FALSE(o.failed);
    // Every attachment, in the order of the table, not of the bits.
    property("enableSpinDownConfiguredAtShutdown", 0x0201, 0x03FF);
    o = run({TOKEN_PDSPINDOWN_AT_SHUTDOWN});
    // 0x0201 sets bits 0 and 9, so the direct SAS SSD and the expander attached SATA HDD rows are
    // ON and the other eight OFF.
    EXPECT_EQ(o.ok, (Rows{ok(kSpinSasHdd, "OFF"), ok(kSpinSasHddExp, "OFF"),
                          ok("Spindown direct attached SAS SSD at shutdown", "ON"),
                          ok("Spindown expander attached SAS SSD at shutdown", "OFF"), ok(kSpinSataHdd, "OFF"),
                          ok(kSpinSataHddExp, "ON"), ok("Spindown direct attached SATA SSD at shutdown", "OFF"),
                          ok("Spindown expander attached SATA SSD at shutdown", "OFF"),
                          ok("Spindown direct attached NVME SSD at shutdown", "OFF"),
                          ok("Spindown switch attached NVME SSD at shutdown", "OFF")}));
}

TEST_F(CtrlPropRecordTest, HddSpindownShowsOnlyTheHddAttachments)
{
    // 0x0243 has bits 0, 1, 6 and 9 set, and 0x03C3 reports these and bits 7 and 8. Bits 6 and 9
    // give the two ON rows, 7 and 8 the two OFF rows; bits 0 and 1 are SSD attachments and must
    // not appear although they are set.
    const Rows attachments = {ok(kSpinSasHdd, "ON"), ok(kSpinSasHddExp, "OFF"), ok(kSpinSataHdd, "OFF"),
                              ok(kSpinSataHddExp, "ON")};
    // Mode 0 has to stay the last pair: the check after the loop changes just the attachments and
    // expects the mode row to say "None".
    for (auto [mode, text] : {std::pair<U64, const char*>{2, "Filtered"}, {0, "None"}}) {
        property("enableHddSpindownAtShutdown", mode, 0xFF);
        property("enableSpinDownConfiguredAtShutdown", 0x0243, 0x03C3);
        Outcome o = run({TOKEN_HDDSPINDOWN});
        Rows expected = {ok("HDD PD Spindown at shutdown", text)};
        expected.insert(expected.end(), attachments.begin(), attachments.end());
        EXPECT_EQ(o.ok, expected) << text;
        EXPECT_TRUE(o.err.empty());
    }
    // No attachment reported: the mode row alone.
    property("enableSpinDownConfiguredAtShutdown", 0x0243, 0);
    // Unreported attachments leave the mode row standing here, while for the shutdown option the
    // same gap means there is nothing to show and gives an unavailable row.
    EXPECT_EQ(run({TOKEN_HDDSPINDOWN}).ok, Rows{ok("HDD PD Spindown at shutdown", "None")});
}

TEST_F(CtrlPropRecordTest, FailedPropertiesReadGivesOneRowPerCaseUnderItsKey)
{
    const std::vector<std::pair<U16, const char*>> cases = {
        {TOKEN_REPLACE_DRIVE, "Replace Drive"},
        {TOKEN_PDSPINDOWN_AT_SHUTDOWN, "Spin Down PDs At Shutdown"},
        {TOKEN_EIDRETENTION, "EID retention time(second(s))"},
        {TOKEN_HDDSPINDOWN, "HDD PD Spindown at shutdown"},
        {TOKEN_BOOTMODE, "Boot Mode"},
        {TOKEN_FIRSTDEVICEID, "First Reporting Device Persistent Id"},
        {TOKEN_SECURITY_JBOD, "FW Security on JBOD"},
    };
    for (const auto& [token, key] : cases) {
        // An entry makes one read fail and is used up by it, so it is set again for each token.
        fw.failures[QK8_DCMD_CTRL_PROPERTIES_GET] = 1;
        Outcome o = run({token});
        EXPECT_TRUE(o.ok.empty()) << key;
        ASSERT_EQ(o.err.size(), 1u) << key;
        // The low byte of the library's status.
        EXPECT_EQ(o.err[0].rfind(std::string("Ctrl_Prop=") + key + "|Status=Failed|ErrType=", 0), 0u) << o.err[0];
        // The bars on both sides keep #1 from matching a longer number such as #16.
        EXPECT_NE(o.err[0].find("|ErrCd=#1|"), std::string::npos) << o.err[0];
        EXPECT_TRUE(o.failed);
    }
}

// The temperature-poll and SMART-poll rows are each attempted, whatever the one before.
TEST_F(CtrlPropRecordTest, PollRowsEachWhateverTheOneBefore)
{
    // The general flag and the JBOD flag are unreported, the RAID flag is reported as on. The
    // first gives an error row even though the RAID row follows, while the JBOD row drops out
    // silently; a case that returned at the first unreported flag would lose the RAID row.
    property("OnOffProperties.flags.enablePdTempPoll", 0, 0);
    property("OnOffProperties.flags.enableTempPollRaidPds", 1, 1);
    property("OnOffProperties.flags.enableTempPollAdvHostPds", 0, 0);
    Outcome o = run({TOKEN_PDTEMPPOLL});
    EXPECT_EQ(o.ok, Rows{ok("PD Temperature Poll - RAID", "On")});
    EXPECT_EQ(o.err, Rows{unavailable("PD Temperature Poll")});
}

// A failed read of the controller information is that failure, not a missing capability.
TEST_F(CtrlPropRecordTest, SesAssociationReportsAFailedInformationRead)
{
    // The capability is set in the record, so the error can come from the failed read alone.
    ctrltest::put(fw.staticInfo, ctrltest::flagAt(129, 5), 1);
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    Outcome o = run({TOKEN_SESVPDASSOCIATION});
    ASSERT_EQ(o.err.size(), 1u);
    // The message that the feature is not supported would also be one error row, so the count
    // above does not tell the two apart.
    EXPECT_EQ(o.err[0].find("SesMultipathConfig"), std::string::npos) << o.err[0];
    EXPECT_NE(o.err[0].find("|ErrCd=#1|"), std::string::npos) << o.err[0];
    // Read again: supported, and the association by LUN.
    property("OnOffProperties.flags.SESVPDAssociationTypeInMultiPathCfg", 1, 1);
    o = run({TOKEN_SESVPDASSOCIATION});
    EXPECT_EQ(o.ok, Rows{ok("SES VPD Association", "LUN")});
    EXPECT_TRUE(o.err.empty());
}

// The emergency-spare check counts a failed read as no support.
TEST_F(CtrlPropRecordTest, EmergencySparesWithoutTheInformation)
{
    // The capability is set here too, yet the expected row says not supported: the status of the
    // read does not reach the row, so its type is CLI and its code 255 instead of the 1 seen for
    // other failed reads.
    ctrltest::put(fw.staticInfo, ctrltest::flagAt(127, 2), 1);
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    EXPECT_EQ(run({TOKEN_EMERGENCY}).err,
              Rows{failed("Emergency", "CLI", 255, "Controller does not support Emergency Spare.")});
    // The first run used the failure up. Wording 3 changes "Controller" to "Adapter" in the
    // message and leaves the key alone.
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    EXPECT_EQ(run({TOKEN_EMERGENCY}, 3).err,
              Rows{failed("Emergency", "CLI", 255, "Adapter does not support Emergency Spare.")});
}

// The degraded-media check reports a failed read of the controller information as that
// failure under the option's key; the emergency-spare check of SMARTer counts it as no
// support.
TEST_F(CtrlPropRecordTest, CapabilityChecksOfDriveFailureOptionsWithoutTheInformation)
{
    ctrltest::put(fw.staticInfo, ctrltest::flagAt(153, 1), 1);
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    Outcome o = run({TOKEN_PDFAILEVENT_OPT});
    EXPECT_TRUE(o.ok.empty());
    ASSERT_EQ(o.err.size(), 1u);
    EXPECT_EQ(o.err[0].rfind("Ctrl_Prop=Drive Failure Event Options|Status=Failed|", 0), 0u) << o.err[0];
    EXPECT_EQ(o.err[0].find("Degraded Media not supported."), std::string::npos) << o.err[0];
    EXPECT_NE(o.err[0].find("|ErrCd=#1|"), std::string::npos) << o.err[0];
    EXPECT_TRUE(o.failed);
    // Read again: supported, so the three rows of their own keys.
    o = run({TOKEN_PDFAILEVENT_OPT});
    // The sum is checked and not how the three split into shown and failed rows, so the loop below
    // goes through both arrays.
    EXPECT_EQ(o.ok.size() + o.err.size(), 3u);
    for (const Rows* rows : {&o.ok, &o.err}) {
        for (const std::string& row : *rows)
            EXPECT_EQ(row.find("Drive Failure Event Options"), std::string::npos) << row;
    }

    ctrltest::put(fw.staticInfo, ctrltest::flagAt(127, 2), 1);
    fw.failures[QK8_DCMD_CTRL_INFO_GET] = 1;
    EXPECT_EQ(run({TOKEN_ENBL_SMARTER}).err,
              Rows{failed("Emergency SMARTer", "CLI", 255, "Controller does not support Emergency Spare.")});
}

// The PCI failure is also the command's description.
TEST_F(CtrlPropRecordTest, FailedPciReadIsAlsoTheDescription)
{
    fw.failures[0xFFFFFFFF] = 1;
    Outcome o = run({TOKEN_PCI});
    EXPECT_TRUE(o.ok.empty());
    ASSERT_EQ(o.err.size(), 1u);
    EXPECT_EQ(o.err[0].rfind("Ctrl_Prop=PCI Information|Status=Failed|", 0), 0u) << o.err[0];
    // Needed before the next check: with an empty description the search would be for "|ErrMsg="
    // alone, which a failure row contains whatever its message.
    EXPECT_FALSE(o.description.empty());
    EXPECT_NE(o.err[0].find("|ErrMsg=" + o.description), std::string::npos) << o.err[0];
}

// A failed read of the VPD page shows its whole status.
TEST_F(CtrlPropRecordTest, FailedVpdReadShowsTheWholeStatus)
{
    fw.failures[0xFFFFFFFF] = 1;  // the page request is a library command of its own
    Outcome o = run({TOKEN_VPD});
    ASSERT_EQ(o.err.size(), 1u) << o.ok.size();
    EXPECT_EQ(o.err[0].rfind("Ctrl_Prop=VPD Information|Status=Failed|", 0), 0u) << o.err[0];
    // The failed DCMD reads above show the low byte of the status as #1; here the code must be the
    // full kFail.
    EXPECT_NE(o.err[0].find("|ErrCd=#" + std::to_string(ctrltest::kFail) + "|"), std::string::npos) << o.err[0];
    EXPECT_TRUE(o.sections.empty());
}

// The processor over several property options in one command (the command line takes
// one; the walk is made for more): what it leaves in the response and the detailed status.
class CtrlPropProcessTest : public CtrlPropSimTest {
 protected:
    // Copies of what the processor left, taken before its objects are cleared. An empty properties
    // can also mean that the section is missing, so a test that cares looks for the key in
    // response.
    struct Result {
        int status;
        std::vector<std::string> response;  // the keys of the response data
        Rows properties, detailed;
    };
    Result process(U32 id, const std::vector<U16>& tokens)
    {
        // The command carries no verb: its token is NO_TOKEN, and the controller option comes
        // first with the property options behind it in the given order, which is also the order of
        // the failed rows.
        cptest::Command command{ParsedObject::NO_TOKEN, {{TOKEN_OBJ_CONTROLLER, std::to_string(id)}}};
        for (U16 t : tokens)
            command.options.emplace_back(t, "");
        cptest::ProcessorRun run(command, id, 0);
        std::unique_ptr<SwCtPrCp> processor(SwCtPrCp::create(17));
        const int status = run.process(*processor);
        Result r{status, showtest::keysOf(processor->objObj), {}, rowsOf(processor->arrStat)};
        if (showtest::has(processor->objObj, "Controller Properties"))
            r.properties = rowsOf(processor->objObj["Controller Properties"]);
        processor->objObj.Clear();
        processor->arrStat.Clear();
        return r;
    }
};

TEST_F(CtrlPropProcessTest, SectionsStandBeforeTheRows)
{
    startClean(simDefaultHostText(), {0, 1});
    // The row option stands between two section options. The sections are placed while the walk
    // runs and the rows after it, so "Controller Properties" still comes last.
    Result r = process(0, {TOKEN_HDD_DEFAULTS, TOKEN_DATA_LOSS_WARNING, TOKEN_SSD_DEFAULTS});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.response, (std::vector<std::string>{"LD HDD Defaults", "LD SSD Defaults", "Controller Properties"}));
    EXPECT_EQ(r.properties, Rows{ok("Data Loss Warning", "Off")});
    // A section alone: no rows, no "Controller Properties".
    r = process(0, {TOKEN_HDD_DEFAULTS});
    EXPECT_EQ(r.response, std::vector<std::string>{"LD HDD Defaults"});
}

// A controller without virtual drives: the defaults option ends the command with -1;
// rows gathered before are dropped, options after it are never read.
TEST_F(CtrlPropProcessTest, DefaultsOnAControllerWithoutVirtualDrivesEndTheCommand)
{
    startClean(simDefaultHostText(), {0, 1});
    Result r = process(1, {TOKEN_DATA_LOSS_WARNING, TOKEN_HDD_DEFAULTS});
    EXPECT_EQ(r.status, -1);
    EXPECT_TRUE(r.response.empty());
    EXPECT_TRUE(r.detailed.empty());
    // The first command may read the properties for its data loss row; a fresh start keeps that
    // out of the request count below.
    startClean(simDefaultHostText(), {0, 1});
    r = process(1, {TOKEN_HDD_DEFAULTS, TOKEN_DATA_LOSS_WARNING});
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(dcmds(1, QK8_DCMD_CTRL_PROPERTIES_GET), 0u);
}

// Every failed or unavailable property is its own row, in option order; the rows that
// could be shown still are.
TEST_F(CtrlPropProcessTest, FailedRowsInOptionOrderBesideTheShownOnes)
{
    startClean(simDefaultHostText(), {0, 1});
    Result r = process(1, {TOKEN_OCERATE, TOKEN_OOB, TOKEN_VPD, TOKEN_BOOTMODE, TOKEN_SESVPDASSOCIATION});
    // A walk that went on past failed rows gives 255, in contrast to the -1 of one that was ended.
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.detailed,
              (Rows{unavailable("OCE Rate(%)"),
                    failed("VPD Information", "-", 255, "VPD information is not programmed on this controller."),
                    failed("SES VPD Association", "CLI", 255, "SesMultipathConfig is not supported.")}));
    // Four rows come from the OOB option and one from the boot mode; the three other options add
    // error rows instead. ASSERT, because back() on an empty vector is undefined.
    ASSERT_EQ(r.properties.size(), 5u);
    EXPECT_EQ(r.properties.back(), ok("Boot Mode", "COE"));
}

}  // namespace
