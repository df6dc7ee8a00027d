// The controller show command with one property word, end to end on the sample hosts:
// every word of interfaces, enclosures, spares, drive polling, security, spin-down,
// device reporting and default policies as the rows it shows and its status (the JSON
// form parsed, the text form beside it), and whole outputs of the cases that end the
// command, place sections, report unavailable values or follow the OEM wording.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/PropertyRows.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("ctrl_prop", {
                                                     {"OutHddDefaultsWithoutVirtualDrives", "dispatch/OneController"},
                                                 });

using proprows::failed;
using proprows::hostWith;
using proprows::Json;
using proprows::num;
using proprows::ok;
using proprows::prop;
using proprows::Rows;
using proprows::rowsAt;

// Builds the detailed status row of a property the controller has no value for: the tool itself
// reports it (CLI) with code 255. ExpansionRateUnavailable expects such a row in place of a
// property row, so its list of good rows is empty and its exit status is 255.
std::string unavailable(const std::string& key)
{
    return failed(key, "CLI", 255, "Unavailable");
}

// One property word on one controller: the rows under "Controller Properties", the
// rows of the detailed status, the sections of the response besides the rows, and
// the exit status.
struct WordCase {
    // Doubles as the last part of the gtest name, so it must be unique in the table and hold
    // letters, digits or underscores alone. The entries are string literals, which keeps the
    // pointer valid however often the case is copied.
    const char* name;
    // Holds the text of a host description, not the name of one: cases fill it with what
    // sampleHost or hostWith return.
    std::string host;  // empty: the bundled host
    // Given without the J word. The test adds J to a copy, so one entry serves both the JSON and
    // the text run.
    std::vector<std::string> args;
    // Both lists are compared by equality, so a missing or extra row fails. An empty list is an
    // expectation too: Vpd leaves both empty and so demands that no property row and no detailed
    // status row appear. Inside this struct the name ok means the list and hides the row maker
    // proprows::ok, which the table below still reaches.
    Rows ok, err;
    // Names in the order the parsed response gives them. An empty list asserts that nothing stands
    // beside the property rows.
    std::vector<std::string> sections;
    // The status of the process, 0 or 255 in this table. A refusal's own code stays in its row:
    // ReplaceDriveRefused expects 4 there and still 255 here.
    int exitStatus;
};

// gtest finds this overload by the parameter's type, so it has to stay in the namespace of
// WordCase. Without it a failing case would be printed as a dump of the struct's bytes instead of
// its name.
void PrintTo(const WordCase& c, std::ostream* os)
{
    *os << c.name;
}

// Carries no state of its own: whatever a case needs comes from its parameter, and gtest makes a
// fresh instance for every case.
class CtrlPropWordE2eTest : public ::testing::TestWithParam<WordCase> {};

// Runs the command twice, first with J and then without. The JSON answer is taken apart and
// compared piece by piece: status word, detailed status rows, property rows, then the names of the
// other sections. The text answer is checked for its status and row keys.
TEST_P(CtrlPropWordE2eTest, RowsAndStatus)
{
    const WordCase& c = GetParam();
    // Both runs share this folder. That suits this table because its commands are all shows; a
    // command that changes the controller would let the first run influence the second.
    ScratchFolder dir;
    std::vector<std::string> args = c.args;
    args.push_back("J");
    RunResult r = runOnHost(dir, c.host, args);
    // The checks are EXPECT, not ASSERT, so a wrong exit status does not hide what the rows below
    // have to say about it.
    EXPECT_EQ(r.status, c.exitStatus);
    Json parsed = Json::parse(documentText(r.out));
    // Index 0 is right for /c1 as well as /c0: a case addresses one controller, so the answer has
    // one entry whatever that controller's number. A missing key makes at() throw, which gtest
    // reports as a failure of this case.
    const Json& controller = parsed.at("Controllers").at(0);
    const Json& status = controller.at("Command Status");
    // The word follows from the exit status, so the two cannot disagree unnoticed: 0 needs
    // "Success", and 255 needs "Failure".
    EXPECT_EQ(status.at("Status"), c.exitStatus == 0 ? "Success" : "Failure");
    EXPECT_EQ(rowsAt(status, "Detailed Status"), c.err);
    // A response may come without this member, and at() on a missing key would throw. The empty
    // object in its place lets the checks below run unchanged and find neither rows nor sections,
    // which is what a case like VpdNotProgrammed expects.
    const Json data = controller.contains("Response Data") ? controller.at("Response Data") : Json::object();
    EXPECT_EQ(rowsAt(data, "Controller Properties"), c.ok);
    std::vector<std::string> sections;
    for (const auto& [key, value] : data.items()) {
        // The property rows were compared above, so just the remaining names are gathered. For
        // SecureBootInfo that leaves "Secure Boot Details", while for Pci nothing may be left.
        if (key != "Controller Properties") {
            sections.push_back(key);
        }
    }
    // Only the names are compared, not what the sections hold. The contents of some, such as the
    // VPD and secure boot pages, are covered by the whole outputs further down.
    EXPECT_EQ(sections, c.sections);
    // The text form: the same status, and every row's key in it.
    RunResult text = runOnHost(dir, c.host, c.args);
    // Section names are not passed on. For a case with two empty row lists, such as HddDefaults,
    // the text form is therefore checked for its status and no row keys.
    proprows::expectTextForm(text, c.exitStatus, {&c.ok, &c.err});
}

// The trailing blank here and the leading one in kAtShutdown belong to the keys: kSpin + "direct
// attached SAS HDD" + kAtShutdown gives "Spindown direct attached SAS HDD at shutdown".
const std::string kSpin = "Spindown ";
const std::string kAtShutdown = " at shutdown";

// Builds the table by value. The host strings made here are copied into the cases, so nothing
// refers to a local once the function returns.
std::vector<WordCase> wordCases()
{
    const std::string replaceDrive = "Replace Drive";
    // Controller 0 in OEM wording 2 (the JBOD word NonRAID).
    const std::string wording2 =
        hostWith({{"\"staticInfo\": {\n          \"oem\": 1,", "\"staticInfo\": {\n          \"oem\": 2,"}});
    // A complete sample host, not the bundled one with its wording changed, so values differ along
    // with the words: the rate is 30 under "Expansion Rate(%)" on the bundled host and 0 under
    // "Transformation Rate(%)" here.
    const std::string wording3 = sampleHost("oem3-controller");
    // Controller 0's properties read refused with a firmware status: 1 with a reason and
    // no extended status gives a library status whose low byte is 0, which still fails.
    auto refused = [](int fwStatus) {
        // Added for status 1 alone. refused(4) writes just the firmware status, and its rows carry
        // code 4; refused(1) adds this field, and its row is expected with code 0 and a text of
        // its own.
        const std::string ext = fwStatus == 1 ? ", \"fwExtStatus0\": \"0x01020100\"" : "";
        // The searched text is written back first and the fault is put in after it with a closing
        // comma, so the description stays valid JSON. The fault names one opcode, which limits the
        // refusal to that request of controller 0.
        return hostWith({{"\"instance\": 0,",
                          "\"instance\": 0,\n      \"faults\": {\"dcmd\": [{\"opcode\": "
                          "\"0x01020100\", \"fwStatus\": " +
                              std::to_string(fwStatus) + ext + "}]},"}});
    };
    // Shared by the refused(4) cases. The zeros are part of the expected text even though the
    // firmware status is 4; that number shows up as the row's code instead.
    const std::string firmwareError =
        "The requested operation cannot be completed because of a firmware error 0 and sub error code 0";
    // Fields run in the order name, host, words, good rows, failed rows, sections, exit status. A
    // case that succeeds has no failed rows and ends with 0; one that fails has no good rows and
    // ends with 255. In a failed row the second value is DCMD where an injected fault refused the
    // request, and CLI or a dash otherwise.
    return {
        // Interfaces, enclosures, spares and drive polling.
        {"Pci", "", {"/c0", "show", "pci"}, {prop("PCI Address", "00:3b:00:0")}, {}, {}, 0},
        {"PciOfTheSecondController", "", {"/c1", "show", "pci"}, {prop("PCI Address", "00:5e:00:0")}, {}, {}, 0},
        {"Vpd", "", {"/c0", "show", "vpd"}, {}, {}, {"VPD Information"}, 0},
        {"VpdNotProgrammed",
         "",
         {"/c1", "show", "vpd"},
         {},
         {failed("VPD Information", "-", 255, "VPD information is not programmed on this controller.")},
         {},
         255},
        {"BootMode", "", {"/c0", "show", "bootmode"}, {ok("Boot Mode", "COE")}, {}, {}, 0},
        {"ExpansionRate", "", {"/c0", "show", "ocerate"}, {num("Expansion Rate(%)", 30)}, {}, {}, 0},
        {"ExpansionRateUnavailable", "", {"/c1", "show", "ocerate"}, {}, {unavailable("Expansion Rate(%)")}, {}, 255},
        // The HBA lacks the capability.
        {"SesVpdAssociationNotSupported",
         "",
         {"/c1", "show", "sesvpdassociation"},
         {},
         {failed("SES VPD Association", "CLI", 255, "SesMultipathConfig is not supported.")},
         {},
         255},
        {"ReplaceDrive",
         "",
         {"/c0", "show", "replacedrive"},
         {ok(replaceDrive, "On"), ok("SSD SMARTer Enabled", "Off"), ok("HDD SMARTer Enabled", "Off")},
         {},
         {},
         0},
        {"EmergencySpares",
         "",
         {"/c0", "show", "es"},
         {ok("Emergency GHS", "Off"), ok("Emergency UG", "Off")},
         {},
         {},
         0},
        {"JbodSesManagement", "", {"/c0", "show", "jbodsesmgmt"}, {ok("JBOD SES Management", "Off")}, {}, {}, 0},
        {"JbodFailHistory",
         "",
         {"/c0", "show", "maintainjbodfailhistory"},
         {ok("Maintain PD Fail History - JBOD", "Off")},
         {},
         {},
         0},
        {"BaseEnclosureLevel",
         "",
         {"/c0", "show", "baseenclLevel"},
         {ok("Base Enclosure Level", "Enclosure level enumeration start with Zero")},
         {},
         {},
         0},
        {"Oob",
         "",
         {"/c0", "show", "oob"},
         {prop("Discovery Mode", "I2C"), prop("Requested Discovery Mode", "I2C"), prop("Current OOB Interface", ""),
          prop("Instance ID", "0x3")},
         {},
         {},
         0},
        {"CacheOffloadEncryption",
         "",
         {"/c0", "show", "cacheoffloadenctype"},
         {ok("Cache Offload Encryption Type", "256-bit")},
         {},
         {},
         0},
        {"DriveWceForRebuild",
         "",
         {"/c0", "show", "drivewceforrebuild"},
         {ok("Drive WCE For Rebuild", "Off")},
         {},
         {},
         0},
        {"TemperaturePoll",
         "",
         {"/c0", "show", "pdtemppoll"},
         {ok("PD Temperature Poll", "On"), ok("PD Temperature Poll - RAID", "Off"),
          ok("PD Temperature Poll - JBOD", "Off")},
         {},
         {},
         0},
        {"FwJbodSecurity", "", {"/c0", "show", "fwjbodsecurity"}, {ok("FW Security on JBOD", "Off")}, {}, {}, 0},
        {"HostJbodSecurity",
         "",
         {"/c0", "show", "hostjbodsecurity"},
         {ok("Host Managed Security on JBOD", "Off")},
         {},
         {},
         0},
        {"SmartPoll",
         "",
         {"/c0", "show", "smartpoll"},
         {ok("SmartPoll-RAID PDs", "On"), ok("SmartPoll-JBOD PDs", "Off")},
         {},
         {},
         0},
        {"SmartPollOfTheSecondController",
         "",
         {"/c1", "show", "smartpoll"},
         {ok("SmartPoll-RAID PDs", "Off"), ok("SmartPoll-JBOD PDs", "On")},
         {},
         {},
         0},
        // Security, spin-down, device reporting and default policies.
        {"DataLossWarning", "", {"/c0", "show", "datalosswarning"}, {ok("Data Loss Warning", "Off")}, {}, {}, 0},
        {"DeviceReportingOrder",
         "",
         {"/c0", "show", "devicereportingorder"},
         {ok("Device Reporting Order", "Logical drives are reported after JBOD devices")},
         {},
         {},
         0},
        {"FirstDeviceId",
         "",
         {"/c0", "show", "firstdeviceid"},
         {ok("First Reporting Device Persistent Id", "None")},
         {},
         {},
         0},
        {"RebuildOperatingMode",
         "",
         {"/c0", "show", "rebuildoperatingmode"},
         {ok("Rebuild Operating Mode Priority", "Rebuild")},
         {},
         {},
         0},
        // The secure boot state is a section of its own, with no property rows.
        {"SecureBootInfo", "", {"/c0", "show", "securebootinfo"}, {}, {}, {"Secure Boot Details"}, 0},
        // Without secure boot the HBA's page reports it disabled.
        {"SecureBootInfoOfTheHba", "", {"/c1", "show", "securebootinfo"}, {}, {}, {"Secure Boot Details"}, 0},
        {"RefClk", "", {"/c0", "show", "refclk"}, {ok("PCIe Reference Clock", "Default (No Override)")}, {}, {}, 0},
        {"Perst", "", {"/c0", "show", "perst"}, {ok("PERST", "Default (No Override)")}, {}, {}, 0},
        {"UgoodSecurity",
         "",
         {"/c0", "show", "ugoodsecurity"},
         {ok("Security on Unconfigured Good PD", "Off")},
         {},
         {},
         0},
        {"NvmeThermalPollInterval",
         "",
         {"/c0", "show", "nvmethermalpollinterval"},
         {num("SMART/Temperature Poll Interval-For Internal/External NVMe PDs only(second(s))", 300)},
         {},
         {},
         0},
        {"PdSpinDownAtShutdown",
         "",
         {"/c0", "show", "pdspindownatshutdown"},
         {ok(kSpin + "direct attached SAS HDD" + kAtShutdown, "ON"),
          ok(kSpin + "expander attached SAS HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "direct attached SAS SSD" + kAtShutdown, "OFF"),
          ok(kSpin + "expander attached SAS SSD" + kAtShutdown, "OFF"),
          ok(kSpin + "direct attached SATA HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "expander attached SATA HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "direct attached SATA SSD" + kAtShutdown, "OFF"),
          ok(kSpin + "expander attached SATA SSD" + kAtShutdown, "OFF"),
          ok(kSpin + "direct attached NVME SSD" + kAtShutdown, "OFF"),
          ok(kSpin + "switch attached NVME SSD" + kAtShutdown, "OFF")},
         {},
         {},
         0},
        {"EidRetentionTime",
         "",
         {"/c0", "show", "eidretentiontime"},
         {ok("I2c Transport", "0 (No EID Retention across MPI soft reset)"),
          ok("PCIe Transport", "255 (Always retain EID across MPI soft reset)")},
         {},
         {},
         0},
        {"CaptureSodPlLogs",
         "",
         {"/c0", "show", "capturesodpllogs"},
         {ok("Capture start of the day PL logs", "Off")},
         {},
         {},
         0},
        {"AtaHostJbodSecurity",
         "",
         {"/c0", "show", "atahostjbodsecurity"},
         {ok("Host ATA Managed Security on JBOD", "Off")},
         {},
         {},
         0},
        {"HddDefaults", "", {"/c0", "show", "hdddefaults"}, {}, {}, {"LD HDD Defaults"}, 0},
        {"SsdDefaults", "", {"/c0", "show", "ssddefaults"}, {}, {}, {"LD SSD Defaults"}, 0},
        {"NvmeDefaults", "", {"/c0", "show", "nvmedefaults"}, {}, {}, {"LD NVMe Defaults"}, 0},
        {"Dmhi", "", {"/c0", "show", "dmhi"}, {ok("Dedicated Management Host Interface", "Disabled")}, {}, {}, 0},
        {"SmartPollCommandTimeout",
         "",
         {"/c0", "show", "smartpollcommandtimeout"},
         {num("SMART Poll Command Timeout Interval in second(s)", 30)},
         {},
         {},
         0},
        {"HddSpinDown",
         "",
         {"/c0", "show", "hddspindown"},
         {ok("HDD PD Spindown at shutdown", "Filtered"), ok(kSpin + "direct attached SAS HDD" + kAtShutdown, "ON"),
          ok(kSpin + "expander attached SAS HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "direct attached SATA HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "expander attached SATA HDD" + kAtShutdown, "OFF")},
         {},
         {},
         0},
        // Only the PCIe transport reported.
        {"EidRetentionOnlyPcie",
         hostWith(
             {{"\"EIDRetentionInSec.pcieTransport\": 255,\n            "
               "\"OnOffProperties.flags.enableEnergyPackWarning\"",
               "\"EIDRetentionInSec.pcieTransport\": 30,\n            "
               "\"OnOffProperties.flags.enableEnergyPackWarning\""},
              {"\"lunLimit\": 2,\n        \"properties\": {",
               "\"lunLimit\": 2,\n        \"properties\": {\"notReported\": [\"EIDRetentionInSec.i2cTransport\"],"}}),
         {"/c0", "show", "eidretentiontime"},
         {ok("PCIe Transport", "30 (EID retention upon a MPI soft reset for 30 seconds)")},
         {},
         {},
         0},
        // A failed properties read: one row under the case's key, the low byte as the code.
        {"ReplaceDriveRefused",
         refused(4),
         {"/c0", "show", "replacedrive"},
         {},
         {failed("Replace Drive", "DCMD", 4, firmwareError)},
         {},
         255},
        {"EidRetentionRefusedWithLowByteZero",
         refused(1),
         {"/c0", "show", "eidretentiontime"},
         {},
         {failed("EID retention time(second(s))", "DCMD", 0, "because a security key activation is pending.")},
         {},
         255},
        {"SpinDownRefused",
         refused(4),
         {"/c0", "show", "pdspindownatshutdown"},
         {},
         {failed("Spin Down PDs At Shutdown", "DCMD", 4, firmwareError)},
         {},
         255},
        {"HddDefaultsRefused",
         refused(4),
         {"/c0", "show", "hdddefaults"},
         {},
         {failed("LD HDD Defaults", "DCMD", 4, firmwareError)},
         {},
         255},
        // The words of wording 3 in keys and texts.
        {"SmartPollWordingThree",
         wording3,
         {"/c0", "show", "smartpoll"},
         {ok("SmartPoll-RAID Drives", "Off"), ok("SmartPoll-JBOD Drives", "Off")},
         {},
         {},
         0},
        {"ExpansionRateWordingThree",
         wording3,
         {"/c0", "show", "ocerate"},
         {num("Transformation Rate(%)", 0)},
         {},
         {},
         0},
        {"HddSpinDownWordingThree",
         wording3,
         {"/c0", "show", "hddspindown"},
         {ok("HDD Drive Spindown at shutdown", "None"), ok(kSpin + "direct attached SAS HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "expander attached SAS HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "direct attached SATA HDD" + kAtShutdown, "OFF"),
          ok(kSpin + "expander attached SATA HDD" + kAtShutdown, "OFF")},
         {},
         {},
         0},
        {"EmergencySparesWordingThreeNotSupported",
         wording3,
         {"/c0", "show", "es"},
         {},
         {failed("Emergency", "CLI", 255, "Adapter does not support Emergency Spare.")},
         {},
         255},
    };
}

// Names the tests after their cases instead of their positions, so adding a row in the middle does
// not rename those after it, and one case can be picked with a filter such as
// Words/CtrlPropWordE2eTest.RowsAndStatus/Pci.
INSTANTIATE_TEST_SUITE_P(Words, CtrlPropWordE2eTest, ::testing::ValuesIn(wordCases()),
                         [](const ::testing::TestParamInfo<WordCase>& i) { return std::string(i.param.name); });

// Whole outputs: a case that ends the command, sections in the response data, failed
// and unavailable rows, the rows of the data manager beside the property rows.
struct WholeCase {
    // Also the name by which kSameAnswers lists a case whose answer is kept under another one.
    // Renaming OutHddDefaultsWithoutVirtualDrives here means renaming it there too.
    const char* name;
    std::string host;
    // The complete command line, J included, unlike in WordCase. Text and JSON are therefore
    // separate entries, and those with J carry it at the end of their name, as OutVpd and OutVpdJ
    // do.
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const WholeCase& c, std::ostream* os)
{
    *os << c.name;
}

// A fixture of its own because the parameter type differs from that of the word cases; one fixture
// takes one type.
class CtrlPropWholeE2eTest : public ::testing::TestWithParam<WholeCase> {};

TEST_P(CtrlPropWholeE2eTest, WholeOutputAndExitStatus)
{
    // The word ctrl_prop is the same one kSameAnswers is built with, so the two have to change
    // together.
    expectCaseRun("ctrl_prop", GetParam());
}

// Picks words whose layout matters beyond their rows: pages of their own, failures, long keys.
// Several were already checked row by row above and appear here to pin the complete output.
std::vector<WholeCase> wholeCases()
{
    const std::string wording3 = sampleHost("oem3-controller");
    const std::string platformSecurity = sampleHost("platform-security");
    const std::string multiFunction = sampleHost("multi-function");
    return {
        {"OutPci", "", {"/c0", "show", "pci"}, 0},
        {"OutVpd", "", {"/c0", "show", "vpd"}, 0},
        {"OutVpdJ", "", {"/c0", "show", "vpd", "J"}, 0},
        {"OutVpdNotProgrammed", "", {"/c1", "show", "vpd"}, 255},
        {"OutHddDefaults", "", {"/c0", "show", "hdddefaults"}, 0},
        {"OutHddDefaultsWithoutVirtualDrives", "", {"/c1", "show", "hdddefaults"}, 255},
        {"OutHddDefaultsWithoutVirtualDrivesJ", "", {"/c1", "show", "hdddefaults", "J"}, 255},
        // Metadata digests with their slot status; the current key as a hex dump.
        {"OutSecureBootInfo", "", {"/c0", "show", "securebootinfo"}, 0},
        {"OutSecureBootInfoJ", "", {"/c0", "show", "securebootinfo", "J"}, 0},
        // The key held in IO unit page 17 (two instances); an unknown digest size shows
        // no slot table.
        {"OutSecureBootInfoKeyInstances", platformSecurity, {"/c0", "show", "securebootinfo"}, 0},
        {"OutSecureBootInfoKeyInstancesJ", platformSecurity, {"/c0", "show", "securebootinfo", "J"}, 0},
        // Raw SHA3-256 digests, and a current key whose algorithm names no size.
        {"OutSecureBootInfoRawDigests", multiFunction, {"/c0", "show", "securebootinfo"}, 0},
        {"OutSecureBootInfoRawDigestsJ", multiFunction, {"/c0", "show", "securebootinfo", "J"}, 0},
        {"OutExpansionRateUnavailable", "", {"/c1", "show", "ocerate"}, 255},
        {"OutExpansionRateUnavailableJ", "", {"/c1", "show", "ocerate", "J"}, 255},
        {"OutOob", "", {"/c0", "show", "oob"}, 0},
        {"OutPdSpinDownAtShutdown", "", {"/c0", "show", "pdspindownatshutdown"}, 0},
        {"OutEidRetentionTimeJ", "", {"/c0", "show", "eidretentiontime", "J"}, 0},
        {"OutNvmeThermalPollIntervalJ", "", {"/c0", "show", "nvmethermalpollinterval", "J"}, 0},
        {"OutSmartPollWordingThree", wording3, {"/c0", "show", "smartpoll"}, 0},
        {"OutSesVpdAssociationNotSupported", "", {"/c1", "show", "sesvpdassociation"}, 255},
    };
}

INSTANTIATE_TEST_SUITE_P(Outputs, CtrlPropWholeE2eTest, ::testing::ValuesIn(wholeCases()),
                         [](const ::testing::TestParamInfo<WholeCase>& i) { return std::string(i.param.name); });

}  // namespace
