// Phys and links, the energy pack, personalities, factory defaults and the comparison,
// auto-configuration and auto-assignment, and the controller functions, end to end on
// the sample hosts: each case in text and JSON, whole output and exit status, and
// where it changes the controller, a later run in the same state that reads the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("ctrl_settings",
                                    {
                                        {"PersonalityPendingAddVdThen", "vd_commands/VdListNoneConfigured"},
                                        {"PersonalityHighestRefused", "PersonalityRefused"},
                                        {"PersonalityHighestRefusedJ", "PersonalityRefusedJ"},
                                        {"PersonalityCurrentRefusedThen", "PersonalityShow"},
                                        {"PersonalityHighestRefusedThen", "PersonalityShow"},
                                        {"PersonalityCurrentRefusedJThen", "PersonalityShowJ"},
                                        {"PersonalityHighestRefusedJThen", "PersonalityShowJ"},
                                        {"PersonalityResetAddVdJThen", "diag_buffers/TermlogDeleteWithoutLog"},
                                        {"PersonalityResetNoVdsJThen", "diag_buffers/TermlogDeleteWithoutLog"},
                                        {"PersonalityPendingAddSpareThen",
                                         "drive_ops/StoppedReplaceDriveFreesItsTarget"},
                                        {"PhyStateOffSasKeepsNvmeJThen", "drive_enclosure/LinkOffDrives"},
                                        {"EPackLearnSeenRunningJ", "EPackLearnJ"},
                                        {"EPackLearnSeenRunningBatteryJ", "EPackLearnJ"},
                                        {"EPackLearnDoneJThen", "EPackLearnJ"},
                                        {"PhyStateAllOffNoPhyConfigJ", "PhyStateOffNoPhyConfigJ"},
                                        {"PhyResetAllNoPhyConfig", "PhyResetNoPhyConfig"},
                                        {"PhyResetAllNoPhyConfigJ", "PhyResetNoPhyConfigJ"},
                                        {"EPackLearnSeenRunning", "EPackLearn"},
                                        {"EPackLearnSeenRunningBattery", "EPackLearn"},
                                        {"EPackLearnDoneThen", "EPackLearn"},
                                        {"FuncNameHighByteJ", "FuncNameDeleteJ"},
                                        {"PhyStateOffSasKeepsNvme", "PhyStateOffLinked"},
                                        {"PersonalitySetWithConfigurationForce", "PersonalitySetWithConfiguration"},
                                        {"PersonalityResetAddVdThen", "samplehosts/BatteryControllerIsServed"},
                                        {"PersonalityResetNoVdsThen", "samplehosts/BatteryControllerIsServed"},
                                        {"FuncAddMapVdOfAnotherFunctionThen", "FuncShowMap"},
                                        {"FuncAddMapDriveOfAnotherFunctionThen", "FuncShowMap"},
                                        {"FuncAddMapVdMemberThen", "FuncShowMap"},
                                        {"FuncAddMapListWithVdMemberThen", "FuncShowMap"},
                                        {"FuncAddMapVdMemberJThen", "FuncShowMapJ"},
                                        {"FuncAddMapListWithVdMemberJThen", "FuncShowMapJ"},
                                        {"FuncProfileDropsMaps", "ctrl_maintenance/Reset"},
                                        {"FuncProfileDropsMapsVd", "ctrl_maintenance/Reset"},
                                        {"FuncProfileDropsMapsJ", "ctrl_maintenance/ResetJ"},
                                        {"FuncProfileDropsMapsVdJ", "ctrl_maintenance/ResetJ"},
                                        {"PhyStateOffSasKeepsNvmeJ", "PhyStateOffLinkedJ"},
                                        {"PersonalityResetShow", "ctrl_maintenance/Reset"},
                                        {"PersonalityResetAddVd", "ctrl_maintenance/Reset"},
                                        {"PersonalityResetNoVds", "ctrl_maintenance/Reset"},
                                        {"PersonalitySetWithConfigurationThen", "PersonalityShow"},
                                        {"PersonalitySetWithConfigurationForceThen", "PersonalityShow"},
                                        {"PersonalityResetShowJ", "ctrl_maintenance/ResetJ"},
                                        {"PersonalityResetAddVdJ", "ctrl_maintenance/ResetJ"},
                                        {"PersonalityResetNoVdsJ", "ctrl_maintenance/ResetJ"},
                                        {"FactoryDefaultsRestoreName", "FactoryDefaults"},
                                        {"PersonalitySetWithConfigurationJThen", "PersonalityShowJ"},
                                        {"PersonalitySetWithConfigurationForceJThen", "PersonalityShowJ"},
                                        {"PhyStateAllOffNoPhyConfig", "PhyStateOffNoPhyConfig"},
                                        {"FuncNameHighByte", "FuncNameDelete"},
                                        {"FuncNameHighByteJThen", "FuncNameDeleteJThen"},
                                        {"FuncAddMapVdOfAnotherFunctionJThen", "FuncShowMapJ"},
                                        {"FuncAddMapDriveOfAnotherFunctionJThen", "FuncShowMapJ"},
                                        {"FactoryDefaultsRestoreNameJ", "FactoryDefaultsJ"},
                                        {"PersonalitySetWithConfigurationForceJ", "PersonalitySetWithConfigurationJ"},
                                        {"PersonalityPendingOverVdsJ", "PersonalityPendingAddVdJ"},
                                        {"FuncNameHighByteThen", "FuncNameDeleteThen"},
                                        {"PersonalityPendingOverVds", "PersonalityPendingAddVd"},

                                        {"FuncProfileReset", "ctrl_maintenance/Reset"},
                                        {"PersonalityReset", "ctrl_maintenance/Reset"},
                                        {"FuncProfileResetFunctionsJ", "ctrl_maintenance/ResetJ"},
                                        {"PersonalityResetJ", "ctrl_maintenance/ResetJ"},
                                        {"AutoCfgImmediateNoneFoundThen", "ctrl_show/C0Show"},
                                        {"FactoryDefaultsThen", "ctrl_show/RebuildRate"},
                                        {"FuncAddMapUnknownFunction", "FuncUnreportedAddMap"},
                                        {"FuncIoCapableAllThen", "FuncShowAll"},
                                        {"FuncIoCapableAllJThen", "FuncShowAllJ"},
                                        {"FuncAddMapUnknownFunctionJ", "FuncUnreportedAddMapJ"},
                                        {"PhyShowNumberBeyond16Bits", "drive_ops/SlotBeyond16BitsShow"},
                                        {"PhyStateNumberBeyond16Bits", "drive_ops/SlotBeyond16BitsShow"},
                                    });

using OrderedJson = nlohmann::ordered_json;
using Edit = std::function<void(OrderedJson& instance)>;

std::string hostEdited(const std::string& name, const Edit& edit, size_t instance = 0)
{
    OrderedJson host = OrderedJson::parse(sampleHost(name));
    edit(host["instances"][instance]);
    return host.dump(1);
}

// The default site's RAID controller with static-information fields set.
std::string defaultWithStatic(const OrderedJson& fields)
{
    return hostEdited("default", [&](OrderedJson& i) {
        for (const auto& [field, value] : fields.items())
            i["controller"]["staticInfo"][field] = value;
    });
}

// Controller 0 of a sample host with requests of an opcode refused (firmware status).
std::string refusing(const std::string& name, const char* opcode, int fwStatus, size_t instance = 0)
{
    return hostEdited(
        name,
        [&](OrderedJson& i) {
            i["faults"]["dcmd"].push_back({{"opcode", opcode}, {"fwStatus", fwStatus}});
        },
        instance);
}

// Controller 0 of a sample host with an opcode answered "done, with information".
std::string doneWithInfo(const std::string& name, const char* opcode, int extStatus, size_t instance = 0)
{
    return hostEdited(
        name,
        [&](OrderedJson& i) {
            i["overrides"]["dcmd"].push_back({{"opcode", opcode}, {"fwStatus", 1}, {"fwExtStatus0", extStatus}});
        },
        instance);
}

struct Case {
    std::string name;
    std::string host;  // empty: the bundled host
    std::vector<std::string> args;
    int exitStatus;
    // A later run in the same state, its output under <name>Then.
    std::vector<std::string> then{};
    int thenExit = 0;
    std::vector<std::vector<std::string>> before{};  // runs first, over the same state
    bool aged = false;                               // what they started has had its time
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Each case in the text form and, as <name>J, in the JSON form.
std::vector<Case> bothForms(const std::vector<Case>& cases)
{
    std::vector<Case> out;
    for (const Case& c : cases) {
        out.push_back(c);
        Case j = c;
        j.name += "J";
        j.args.push_back("J");
        if (!j.then.empty())
            j.then.push_back("J");
        out.push_back(j);
    }
    return out;
}

class CtrlSettingsE2eTest : public ::testing::TestWithParam<Case> {};

TEST_P(CtrlSettingsE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("ctrl_settings", GetParam(), E2eTime::kSystemTime);
}

// ---- phys and links ------------------------------------------------------------------

std::vector<Case> phyCases()
{
    const std::string noPcieConfig = defaultWithStatic({{"adapterOperations.supportPCIeConfig", 0}});
    const std::string noSasSpeed = defaultWithStatic({{"adapterOperations.supportSASLinkSpeedSet", 0}});
    const std::string noPhysOrLanes = hostEdited("default", [](OrderedJson& i) {
        i["controller"]["sasPhys"] = OrderedJson::array();
        i["controller"]["pcieLanes"] = OrderedJson::array();
        i["controller"]["pcieLinks"] = OrderedJson::array();
        i["controller"]["staticInfo"]["adapterOperations.supportSASConfig"] = 1;
        i["controller"]["staticInfo"]["adapterOperations.supportPCIeConfig"] = 1;
    });
    std::vector<Case> cases = bothForms({
        // Both types with their counters: each type's phys, then its counters, then the
        // legend; the disabled phy 7 has no counters to read.
        {"PhyShowAllBoth", "", {"/c0/pall", "show", "all"}, 255},
        // The type's word in any case; a word that names no type reads nothing.
        {"PhyShowPcieOnly", "", {"/c0/p4", "show", "phytype=Pcie"}, 0},
        {"PhyShowInvalidType", "", {"/c0/p0", "show", "phytype=sata"}, 255},
        // A controller without PCIe configuration: the SAS side alone, unless PCIe is
        // asked for by name.
        {"PhyShowNoPcieConfig", noPcieConfig, {"/c0/pall", "show"}, 0},
        {"PhyShowPcieNotSupported", noPcieConfig, {"/c0/pall", "show", "phytype=pcie"}, 255},
        // A valid and an invalid phy number.
        {"PhyShowValidAndInvalid", "", {"/c0/p0,9", "show", "phytype=sas"}, 255},
        // A number no phy can have shows as typed, not cut to 8 bits.
        {"PhyShowNumberAbove255", "", {"/c0/p0,300", "show", "phytype=sas"}, 255},
        // No phys and no lanes: no section, no legend.
        {"PhyShowNothingToShow", noPhysOrLanes, {"/c0/pall", "show"}, 0},
        // The phy table cannot be read: one row of the read's failure.
        {"PhyShowReadFails", refusing("default", "0x08010000", 4), {"/c0/pall", "show", "phytype=sas"}, 255},
        {"PhySasSpeedNotSupported", noSasSpeed, {"/c0/p0", "set", "saslinkspeed=12"}, 255, {"/c0/p0", "show"}},
        {"PhySasSpeedSet", "", {"/c0/p0", "set", "saslinkspeed=6"}, 0, {"/c0/p0", "show", "phytype=sas"}},
        {"PhySasSpeedInvalid", "", {"/c0/p0", "set", "saslinkspeed=7"}, 255},
        {"PhyPcieSpeedSet", "", {"/c0/pall", "set", "pcielinkspeed=8"}, 0, {"/c0/p4", "show", "phytype=pcie"}},
        // A speed done only in part (2) or not at all (3) is a failure, and the later
        // show still has the old speed.
        {"PhySasSpeedDoneInPart",
         refusing("default", "0x08020000", 2),
         {"/c0/p0", "set", "saslinkspeed=6"},
         2,
         {"/c0/p0", "show", "phytype=sas"}},
        // A hardware error says what failed, whichever request the firmware refused.
        {"PhySasSpeedHardwareError",
         refusing("default", "0x08020000", 3),
         {"/c0/p0", "set", "saslinkspeed=6"},
         6,
         {"/c0/p0", "show", "phytype=sas"}},
        {"PhyPcieSpeedHardwareError",
         refusing("default", "0x09020000", 3),
         {"/c0/pall", "set", "pcielinkspeed=8"},
         6,
         {"/c0/p4", "show", "phytype=pcie"}},
        // Done, the controller to be reset: taken, with the notice of the reset.
        {"PhySasSpeedResetToCome", doneWithInfo("default", "0x08020000", 3), {"/c0/p0", "set", "saslinkspeed=6"}, 0},
        // SAS, then PCIe: the SAS step's failure rows stay after the PCIe step.
        {"PhyStateOffBothTypes", "", {"/c0/p0-3,9", "set", "state=off"}, 255, {"/c0/p0-3", "show"}},
        {"PhyStateOffSas", "", {"/c0/p4-5", "set", "state=off", "phytype=sas"}, 0, {"/c0/p4", "show"}},
        // The wide port to the expander set off: its phys link nothing and reach no device.
        {"PhyStateOffLinked", "", {"/c0/p0-3", "set", "state=off", "phytype=sas"}, 0, {"/c0/p0", "show"}},
        // The NVMe drives go with their own lanes, not with the SAS expander: the SAS
        // drives go with the wide port, 252:8 with lanes 4-5, 252:9 stays on 6-7.
        {"PhyStateOffSasKeepsNvme", "", {"/c0/p0-3", "set", "state=off", "phytype=sas"}, 0, {"/c0/eall/sall", "show"}},
        {"PhyStateOffLanesTakeTheirNvme",
         "",
         {"/c0/p4-5", "set", "state=off", "phytype=pcie"},
         0,
         {"/c0/eall/sall", "show"}},
        {"PhyResetCounters", "", {"/c0/pall", "reset", "phyerrorcounters"}, 0, {"/c0/p0", "show", "all"}},
        {"PhyResetPcieNotSupported", "", {"/c1/p0", "reset", "phyerrorcounters", "phytype=pcie"}, 255},
        // A controller with neither SAS nor PCIe configuration: a state change or a
        // counter reset has no type to act on, and says so for each, as for a type named.
        {"PhyStateOffNoPhyConfig", sampleHost("create-edge"), {"/c0/p0", "set", "state=off"}, 255},
        {"PhyStateAllOffNoPhyConfig", sampleHost("create-edge"), {"/c0/pall", "set", "state=off"}, 255},
        {"PhyStateOffNoPhyConfigSas", sampleHost("create-edge"), {"/c0/p0", "set", "state=off", "phytype=sas"}, 255},
        {"PhyResetNoPhyConfig", sampleHost("create-edge"), {"/c0/p0", "reset", "phyerrorcounters"}, 255},
        {"PhyResetAllNoPhyConfig", sampleHost("create-edge"), {"/c0/pall", "reset", "phyerrorcounters"}, 255},
        // A number no phy can have is named as typed in the reset's rows too.
        {"PhyResetNumberAbove255", "", {"/c0/p1,263", "reset", "phyerrorcounters"}, 255, {"/c0/p1", "show", "all"}},
    });
    // A later number past 16 bits is refused by the parse (whose answer has no JSON
    // form), not read as phy 0 or phy 7; the later show finds the disabled phy 7 off.
    cases.push_back({"PhyShowNumberBeyond16Bits", "", {"/c0/p1,65536", "show"}, 1});
    cases.push_back({"PhyStateNumberBeyond16Bits", "", {"/c0/p0,65543", "set", "state=on"}, 1, {"/c0/p7", "show"}});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Phys, CtrlSettingsE2eTest, ::testing::ValuesIn(phyCases()),
                         [](const auto& info) { return info.param.name; });

// ---- the energy pack ------------------------------------------------------------------

// The battery host's pack with a field changed.
std::string batteryWith(const std::string& key, const OrderedJson& value)
{
    return hostEdited("battery-controller", [&](OrderedJson& i) { i["controller"]["energyPack"][key] = value; });
}

std::vector<Case> energyPackCases()
{
    const std::string supportedNoPack = hostEdited(
        "default", [](OrderedJson& i) { i["controller"]["staticInfo"]["adapterOperations.supportEnergyPack"] = 1; }, 1);
    const std::string noManualLearn =
        hostEdited("default", [](OrderedJson& i) { i["controller"]["energyPack"]["manualLearn"] = false; });
    const std::string battery = sampleHost("battery-controller");
    const std::vector<std::string> learn{"/c0/ep", "start", "learn"};
    return bothForms({
        {"EPackShow", "", {"/c0/ep", "show"}, 0},
        {"EPackShowAll", "", {"/c0/ep", "show", "all"}, 0},
        {"EPackShowAllBattery", battery, {"/c0/ep", "show", "all"}, 0},
        {"EPackNotSupported", "", {"/c2/ep", "show"}, 255},
        // No pack: a show succeeds saying so, a learn fails saying so.
        {"EPackNotPresent", supportedNoPack, {"/c1/ep", "show"}, 0},
        {"EPackLearnNotPresent", supportedNoPack, {"/c1/ep", "start", "learn"}, 255},
        // The VPD cannot be read: its row, the other sections still there.
        {"EPackShowAllVpdFails", refusing("default", "0x07020000", 4), {"/c0/ep", "show", "all"}, 255},
        // A second learn while the first runs is refused.
        {"EPackLearn", "", {"/c0/ep", "start", "learn"}, 0, {"/c0/ep", "start", "learn"}, 1},
        // A learn cycle started is seen running in the pack's views, and done once its time is up.
        {"EPackLearnSeenRunning", "", {"/c0/ep", "start", "learn"}, 0, {"/c0/ep", "show", "all"}},
        {"EPackLearnSeenRunningBattery", battery, {"/c0/ep", "start", "learn"}, 0, {"/c0/ep", "show", "all"}},
        {"EPackLearnDone", "", {"/c0/ep", "show", "all"}, 0, {"/c0/ep", "start", "learn"}, 0, {learn}, true},
        {"EPackLearnDoneBattery", battery, {"/c0/ep", "show", "all"}, 0, {}, 0, {learn}, true},
        {"EPackLearnNotSupported", noManualLearn, {"/c0/ep", "start", "learn"}, 255},
        {"EPackAutoLearnNotSupported", noManualLearn, {"/c0/ep", "set", "autolearnmode=0"}, 255},
        {"EPackAutoLearnWarning", battery, {"/c0/ep", "set", "autolearnmode=2"}, 0, {"/c0/ep", "show", "all"}},
        {"EPackAutoLearnOutOfRange", battery, {"/c0/ep", "set", "autolearnmode=3"}, 1, {"/c0/ep", "show", "all"}},
        {"EPackAutoLearnSupercap", "", {"/c0/ep", "set", "autolearnmode=1"}, 1},
        {"EPackAutoLearnLocked",
         batteryWith("locked", {"bbuMode", "autoLearnMode"}),
         {"/c0/ep", "set", "autolearnmode=0"},
         1},
        // The write-back refused: no row claims the change.
        {"EPackAutoLearnWriteBackFails",
         refusing("battery-controller", "0x07040200", 4),
         {"/c0/ep", "set", "autolearnmode=0"},
         1,
         {"/c0/ep", "show", "all"}},
    });
}

INSTANTIATE_TEST_SUITE_P(EnergyPack, CtrlSettingsE2eTest, ::testing::ValuesIn(energyPackCases()),
                         [](const auto& info) { return info.param.name; });

// ---- factory defaults, repurpose and the comparison ------------------------------------

// The default RAID controller with a rebuild rate of 60 against its default of 30.
std::string rebuildRateChanged(const Edit& more = nullptr)
{
    return hostEdited("default", [&](OrderedJson& i) {
        OrderedJson& p = i["controller"]["properties"];
        p["defaults"] = p["values"];
        p["values"]["rebuildRate"] = 60;
        if (more)
            more(i);
    });
}

std::vector<Case> factoryCases()
{
    const std::string changed = rebuildRateChanged();
    // No drive groups, virtual drives or spares: every drive of the controller unconfigured.
    const auto clear = [](OrderedJson& i) {
        OrderedJson& c = i["controller"];
        for (const char* k : {"arrays", "virtualDrives", "hotSpares"})
            c[k] = OrderedJson::array();
        for (OrderedJson& d : c["drives"])
            if (d["state"] != "JBOD")
                d["state"] = "UGood";
    };
    const std::string unconfigured = rebuildRateChanged(clear);
    const std::string keyed = rebuildRateChanged([&](OrderedJson& i) {
        clear(i);
        i["controller"]["features"]["lockKey"] = {{"binding", 1}, {"keyId", "SITE-KEY-1"}};
    });
    const std::vector<std::string> rate = {"/c0", "show", "rebuildrate"};
    const std::vector<std::string> nameSet = {"/c0", "set", "name=NewName1"};
    const std::string profileReset = hostEdited("multi-function", [](OrderedJson& i) {
        i["controller"]["staticInfo"]["adapterOperations.supportFactoryDefaultsSet"] = 1;
        i["controller"]["staticInfo"]["adapterOperations.supportFactoryDefaultsProfileReset"] = 1;
    });
    return bothForms({
        {"FactoryDefaults", changed, {"/c0", "set", "factory", "defaults"}, 0, rate},
        {"FactoryDefaultsNotSupported", "", {"/c1", "set", "factory", "defaults"}, 255},
        // The profile reset asks for the first profile, as a select does: current after a
        // controller reset.
        {"FactoryDefaultsProfileReset",
         profileReset,
         {"/c0", "set", "factory", "defaults", "reset", "profile"},
         0,
         {"/c0", "show", "functionprofile"}},
        // The profile reset is asked for but not offered: no request at all.
        {"FactoryDefaultsNoProfileReset",
         changed,
         {"/c0", "set", "factory", "defaults", "reset", "profile"},
         255,
         rate},
        // Done, with a power cycle to come: success, and the firmware's note.
        {"FactoryDefaultsPowerCycle",
         doneWithInfo("default", "0x01050000", 64),
         {"/c0", "set", "factory", "defaults"},
         0},
        {"FactoryDefaultsHalted", doneWithInfo("default", "0x01050000", 34), {"/c0", "set", "factory", "defaults"}, 0},
        {"FactoryDefaultsRefused", refusing("default", "0x01050000", 4), {"/c0", "set", "factory", "defaults"}, 4},
        // Status 3 given as a refusal is a hardware error, not the reset note.
        {"FactoryDefaultsHardwareError",
         refusing("default", "0x01050000", 3),
         {"/c0", "set", "factory", "defaults"},
         6},
        {"FactoryRepurposeHardwareError",
         refusing("default", "0x01050100", 3),
         {"/c0", "set", "factory", "repurpose"},
         6},
        // A repurpose removes all data: refused while a configuration or a lock key is
        // there, else done, the settings at their defaults.
        {"FactoryRepurpose", unconfigured, {"/c0", "set", "factory", "repurpose"}, 0, rate},
        {"FactoryRepurposeConfigured", changed, {"/c0", "set", "factory", "repurpose"}, 18, {"/c0", "show"}},
        {"FactoryRepurposeLockKey", keyed, {"/c0", "set", "factory", "repurpose"}, 129, rate},
        {"FactoryRepurposeNotSupported", "", {"/c1", "set", "factory", "repurpose"}, 255},
        // A power cycle is no success for a repurpose.
        {"FactoryRepurposePowerCycle",
         doneWithInfo("default", "0x01050100", 64),
         {"/c0", "set", "factory", "repurpose"},
         64},
        {"FactoryRepurposeReset", doneWithInfo("default", "0x01050100", 3), {"/c0", "set", "factory", "repurpose"}, 0},
        {"CompareChanged", changed, {"/c0", "compare", "factory", "defaults"}, 0},
        // A name set is no factory default: the comparison shows it, the defaults restore
        // the name first described.
        {"CompareNameSet", "", {"/c0", "compare", "factory", "defaults"}, 0, {}, 0, {nameSet}},
        {"FactoryDefaultsRestoreName",
         "",
         {"/c0", "set", "factory", "defaults"},
         0,
         {"/c0", "show", "name"},
         0,
         {nameSet}},
        {"CompareDefaultSite", "", {"/c0", "compare", "factory", "defaults"}, 0},
        {"CompareReadFails", refusing("default", "0x01020100", 4), {"/c0", "compare", "factory", "defaults"}, 4},
    });
}

INSTANTIATE_TEST_SUITE_P(Factory, CtrlSettingsE2eTest, ::testing::ValuesIn(factoryCases()),
                         [](const auto& info) { return info.param.name; });

// ---- auto-configuration ------------------------------------------------------------------

std::vector<Case> autoConfigCases()
{
    const std::vector<std::string> show = {"/c0", "show", "autoconfig"};
    const std::vector<std::string> drives = {"/c0", "show"};
    const std::string hostDrivesOnly = defaultWithStatic({{"supportedFWConfig.maxAdvHostPDs", 0}});
    const std::string noHostDrives =
        defaultWithStatic({{"supportedFWConfig.maxAdvHostPDs", 0}, {"supportedFWConfig.maxHostPDs", 0}});
    const std::string noImmediate = defaultWithStatic({{"adapterOperations.supportAutoCfgExecuteOnce", 0}});
    const std::string neither = defaultWithStatic(
        {{"adapterOperations.supportAutoCfgExecuteOnce", 0}, {"adapterOperations.supportFunctionAutoAssignPolicy", 0}});
    return bothForms({
        {"AutoCfgShow", "", show, 0},
        {"AutoCfgShowFails", refusing("default", "0x04080100", 4), show, 4},
        {"AutoCfgFactory", "", {"/c0", "set", "autoconfig", "factory"}, 0, show},
        {"AutoCfgPrimaryJbod", "", {"/c0", "set", "autoconfig", "primary", "option=JBOD"}, 0, show},
        // "JBOD" is code 2 only with host drives and no advanced host drives: this
        // firmware offers code 3 alone, so only that case is refused.
        {"AutoCfgJbodHostDrivesOnly", hostDrivesOnly, {"/c0", "set", "autoconfig", "primary", "option=JBOD"}, 10, show},
        {"AutoCfgJbodNoHostDrives", noHostDrives, {"/c0", "set", "autoconfig", "primary", "option=JBOD"}, 0, show},
        {"AutoCfgSecondary", "", {"/c0", "set", "autoconfig", "secondary", "option=R0WB"}, 0, show},
        // Options the primary list does not hold are refused for it, as for the secondary.
        {"AutoCfgPrimaryR0Wb", "", {"/c0", "set", "autoconfig", "primary", "option=R0WB"}, 10, show},
        {"AutoCfgPrimarySecureR0Wb", "", {"/c0", "set", "autoconfig", "primary", "option=SecureR0WB"}, 10},
        {"AutoCfgSecondaryUGood", "", {"/c0", "set", "autoconfig", "secondary", "option=UGood"}, 10},
        {"AutoCfgPrimaryNoWord", "", {"/c0", "set", "autoconfig", "primary", "option="}, 255},
        {"AutoCfgImmediateList",
         "",
         {"/c0", "set", "autoconfig", "immediate", "option=R0", "drives=252:6,252:8,252:19"},
         255,
         drives},
        // No listed drive exists: the request still goes, with nothing in it.
        {"AutoCfgImmediateNoneFound",
         "",
         {"/c0", "set", "autoconfig", "immediate", "option=R0", "drives=252:30-31"},
         255,
         drives},
        {"AutoCfgImmediateAll", "", {"/c0", "set", "autoconfig", "immediate", "option=JBOD", "drives=all"}, 0, drives},
        {"AutoCfgImmediateRefused",
         refusing("default", "0x04080300", 4),
         {"/c0", "set", "autoconfig", "immediate", "option=R0", "drives=252:6"},
         255},
        {"AutoCfgImmediateNotSupported",
         noImmediate,
         {"/c0", "set", "autoconfig", "immediate", "option=R0", "drives=252:6"},
         255},
        // "noautoassign" is refused before the immediate run is.
        {"AutoCfgNoAutoAssignNotSupported",
         neither,
         {"/c0", "set", "autoconfig", "immediate", "option=R0", "drives=252:6", "noautoassign"},
         255},
    });
}

INSTANTIATE_TEST_SUITE_P(AutoConfig, CtrlSettingsE2eTest, ::testing::ValuesIn(autoConfigCases()),
                         [](const auto& info) { return info.param.name; });

// ---- auto-assignment ---------------------------------------------------------------------

std::vector<Case> autoAssignCases()
{
    const std::vector<std::string> show = {"/c0", "show", "autoassign"};
    return bothForms({
        {"AutoAssignShow", "", show, 0},
        {"AutoAssignNotSupported", "", {"/c1", "show", "autoassign"}, 255},
        {"AutoAssignSetNotSupported", "", {"/c1", "set", "autoassign", "factory"}, 255},
        {"AutoAssignShowFails", refusing("default", "0x06050100", 4), show, 4},
        {"AutoAssignWrr", "", {"/c0", "set", "autoassign", "option=wrr"}, 0, show},
        {"AutoAssignFactory",
         doneWithInfo("default", "0x06050100", 0),
         {"/c0", "set", "autoassign", "factory"},
         0,
         show},
        {"AutoAssignRefused",
         refusing("default", "0x06050200", 4),
         {"/c0", "set", "autoassign", "option=supervisor"},
         4},
        {"AutoAssignDrives",
         "",
         {"/c0", "set", "autoassign", "immediate", "option=supervisor", "drives=252:6,252:30"},
         255,
         show},
        {"AutoAssignAllDrives",
         "",
         {"/c0", "set", "autoassign", "immediate", "option=supervisor", "drives=all"},
         0,
         show},
        {"AutoAssignVdNotConfigured", "", {"/c0", "set", "autoassign", "immediate", "option=supervisor", "vd=9"}, 255},
    });
}

INSTANTIATE_TEST_SUITE_P(AutoAssign, CtrlSettingsE2eTest, ::testing::ValuesIn(autoAssignCases()),
                         [](const auto& info) { return info.param.name; });

// ---- controller functions, profiles, key-encryption key and debug state -----------------

// The multi-function host with function 1's keys replaced.
std::string functionEdited(const OrderedJson& keys)
{
    return hostEdited("multi-function", [&](OrderedJson& i) {
        for (const auto& [key, value] : keys.items())
            i["controller"]["functions"][1][key] = value;
    });
}

std::vector<Case> functionCases()
{
    const std::string mf = sampleHost("multi-function");
    const std::string profileRequested = hostEdited(
        "multi-function", [](OrderedJson& i) { i["controller"]["features"]["functions"]["requestedProfile"] = 3; });
    const std::string firstProfileRequested = hostEdited(
        "multi-function", [](OrderedJson& i) { i["controller"]["features"]["functions"]["requestedProfile"] = 1; });
    const std::vector<std::string> showAll = {"/c0/pfall", "show", "all"};
    const std::vector<std::string> map = {"/c0/pfall", "show", "map"};
    return bothForms({
        {"FuncShow", mf, {"/c0/pfall", "show"}, 0},
        {"FuncShowAll", mf, showAll, 0},
        // A function the controller does not have, beside one it has.
        {"FuncShowUnknown", mf, {"/c0/pf1,9", "show"}, 255},
        {"FuncNotMultiFunction", "", {"/c0/pfall", "show"}, 255},
        {"FuncMapNotMultiFunction", "", {"/c0/pf0", "show", "map"}, 255},
        {"FuncShowMap", mf, map, 0},
        // No map for the function asked for: none present. Beside one that has a map,
        // it is a failure of its own.
        {"FuncShowMapNone", mf, {"/c0/pf2", "show", "map"}, 0},
        {"FuncShowMapOneWithout", mf, {"/c0/pf1,2", "show", "map"}, 255},
        {"FuncName", mf, {"/c0/pf1", "set", "name=fast1"}, 0, {"/c0/pf1", "show"}},
        {"FuncName31", mf, {"/c0/pf1", "set", "name=abcdefghijklmnopqrstuvwxyz01234"}, 0, {"/c0/pf1", "show"}},
        {"FuncName32", mf, {"/c0/pf1", "set", "name=abcdefghijklmnopqrstuvwxyz012345"}, 255, {"/c0/pf1", "show"}},
        // Printable characters without blanks only, as for the controller's name: a byte
        // past 126 is refused before any request, and the name stays.
        {"FuncNameHighByte", mf, {"/c0/pf1", "set", "name=ab\xe9"}, 255, {"/c0/pf1", "show"}},
        {"FuncNameDelete", mf, {"/c0/pf1", "set", "name=ab\x7f"}, 255, {"/c0/pf1", "show"}},
        // Function 2's state is locked: the others still change.
        {"FuncStateAll", mf, {"/c0/pfall", "set", "state=off"}, 255, showAll},
        {"FuncStateLocked", mf, {"/c0/pf2", "set", "state=off"}, 255, {"/c0/pf2", "show"}},
        {"FuncStateOff", mf, {"/c0/pf1", "set", "state=off"}, 0, map},
        {"FuncStateOn", functionEdited({{"enabled", false}}), {"/c0/pf1", "set", "state=on"}, 0, {"/c0/pf1", "show"}},
        {"FuncIoCapable", mf, {"/c0/pf1", "set", "iocapable=off"}, 0, showAll},
        // Every function the controller reports, and only those: function 1, not IO
        // capable before, is after.
        {"FuncIoCapableAll", functionEdited({{"ioCapable", false}}), {"/c0/pfall", "set", "iocapable=on"}, 0, showAll},
        // The virtual drives name their function, the one no function has none.
        {"FuncMappedVds", mf, {"/c0/vall", "show", "all"}, 0},
        {"FuncIoCapableOn",
         functionEdited({{"ioCapable", false}}),
         {"/c0/pf1", "set", "iocapable=on"},
         0,
         {"/c0/pf1", "show", "all"}},
        // A function that is not IO capable takes no whole set of devices.
        {"FuncAddMapNotIoCapable", functionEdited({{"ioCapable", false}}), {"/c0/pf1", "add", "map", "vd=all"}, 255},
        {"FuncFirstDeviceNone", mf, {"/c0/pf0", "set", "firstDeviceId=65535"}, 0, showAll},
        {"FuncFirstDeviceZero", mf, {"/c0/pf0", "set", "firstDeviceId=0"}, 255},
        {"FuncFirstDeviceTooLarge", mf, {"/c0/pf0", "set", "firstDeviceId=70000"}, 255},
        {"FuncFirstDeviceUnknown", mf, {"/c0/pf0", "set", "firstDeviceId=40"}, 255},
        {"FuncFirstDeviceDrive", mf, {"/c0/pf0", "set", "firstDeviceId=12"}, 0, showAll},
        {"FuncFirstDeviceVd", mf, {"/c0/pf1", "set", "firstDeviceId=5"}, 0, {"/c0/pf1", "show", "all"}},
        {"FuncPropertiesUnread", refusing("multi-function", "0x06020100", 4), {"/c0/pf1", "set", "state=off"}, 255},
        {"FuncPropertiesRefused", refusing("multi-function", "0x06020200", 4), {"/c0/pf1", "set", "state=off"}, 4},
        // Done with information: a reboot or a reset to come is a success, a halted
        // firmware or a power cycle to come is not.
        {"FuncPropertiesReboot", doneWithInfo("multi-function", "0x06020200", 2), {"/c0/pf1", "set", "state=off"}, 0},
        {"FuncPropertiesReset", doneWithInfo("multi-function", "0x06020200", 3), {"/c0/pf1", "set", "name=x"}, 0},
        {"FuncPropertiesHalted",
         doneWithInfo("multi-function", "0x06020200", 34),
         {"/c0/pf1", "set", "iocapable=off"},
         34},
        {"FuncPropertiesPowerCycle",
         doneWithInfo("multi-function", "0x06020200", 64),
         {"/c0/pf0", "set", "firstDeviceId=12"},
         64},
        {"FuncAddMapDrives", mf, {"/c0/pf2", "add", "map", "drives=all"}, 0, map},
        {"FuncAddMapVds", mf, {"/c0/pf1", "add", "map", "vd=all"}, 0, map},
        // VD 5, which no function had, names the function it is mapped to.
        {"FuncAddMapVdsMapped", mf, {"/c0/pf1", "add", "map", "vd=all"}, 0, {"/c0/v5", "show", "all"}},
        {"FuncRemoveMapDrives", mf, {"/c0/pf1", "remove", "map", "drives=all"}, 0, map},
        {"FuncRemoveMapVd", mf, {"/c0/pf0", "remove", "map", "vd=all"}, 0, map},
        {"FuncAddMapReset",
         doneWithInfo("multi-function", "0x06030200", 3),
         {"/c0/pf2", "add", "map", "drives=all"},
         0},
        {"FuncRemoveMapPowerCycle",
         doneWithInfo("multi-function", "0x06030400", 64),
         {"/c0/pf0", "remove", "map", "vd=all"},
         64},
        {"FuncAddMapUnknownFunction", mf, {"/c0/pf9", "add", "map", "vd=all"}, 255},
        // An object has one owner: a map of what another function holds is refused, the
        // refusal naming the object, and every view still names the one; nor is a mapped
        // drive configured or made a spare, nor a drive the configuration holds (a
        // virtual drive's member, a spare) mapped. A list with one such drive is refused
        // whole.
        {"FuncAddMapVdOfAnotherFunction", mf, {"/c0/pf1", "add", "map", "vd=0"}, 20, map},
        {"FuncAddMapDriveOfAnotherFunction", mf, {"/c0/pf0", "add", "map", "drives=40:2"}, 9, map},
        {"FuncAddMapVdMember", mf, {"/c0/pf1", "add", "map", "drives=40:0"}, 9, map},
        {"FuncAddMapListWithVdMember", mf, {"/c0/pf2", "add", "map", "drives=40:3,40:1"}, 9, map},
        {"FuncAddMapSpare",
         hostEdited("multi-function",
                    [](OrderedJson& i) {
                        i["controller"]["drives"][3]["state"] = "GHS";
                        i["controller"]["hotSpares"] = OrderedJson::array({{{"drive", "40:3"}}});
                    }),
         {"/c0/pf1", "add", "map", "drives=40:3"},
         9,
         map},
        {"FuncMappedDriveNotConfigured", mf, {"/c0", "add", "vd", "r1", "drives=40:2,3"}, 9, {"/c0", "show"}},
        {"FuncMappedDriveNotSpare", mf, {"/c0/e40/s2", "add", "hotspare"}, 9, {"/c0/e40/s2", "show", "all"}},
        {"FuncProfiles", mf, {"/c0", "show", "functionprofile"}, 0},
        {"FuncProfilesNotSupported", "", {"/c0", "show", "functionprofile"}, 255},
        // A profile asked for is requested until a reset, which makes it current and
        // brings the functions it presents.
        {"FuncProfileSet", mf, {"/c0", "set", "functionprofile", "profileid=1"}, 0, {"/c0", "show", "functionprofile"}},
        {"FuncProfileSetCurrent",
         profileRequested,
         {"/c0", "set", "functionprofile", "profileid=2"},
         0,
         {"/c0", "show", "functionprofile"}},
        {"FuncProfileReset", profileRequested, {"/c0", "reset"}, 0, {"/c0", "show", "functionprofile"}},
        {"FuncProfileResetFunctions", profileRequested, {"/c0", "reset"}, 0, {"/c0/pfall", "show"}},
        // A function the profile drops drops its maps: function 1's drive 40:2 is free in
        // the map list, as the drive's own view has it, and for a new virtual drive.
        {"FuncProfileDropsMaps", firstProfileRequested, {"/c0", "reset"}, 0, map},
        {"FuncProfileDropsMapsVd",
         firstProfileRequested,
         {"/c0", "reset"},
         0,
         {"/c0", "add", "vd", "r1", "drives=40:2,3"}},
        // A function the list does not report is neither read nor changed, nor found for
        // a map change.
        {"FuncUnreportedSet", mf, {"/c0/pf3", "set", "state=off"}, 255, {"/c0/pf3", "show"}, 255},
        {"FuncUnreportedAddMap", mf, {"/c0/pf3", "add", "map", "vd=all"}, 255},
        {"FuncProfileNotListed", mf, {"/c0", "set", "functionprofile", "profileid=7"}, 196},
        {"FuncProfilePowerCycle",
         doneWithInfo("multi-function", "0x06040200", 64),
         {"/c0", "set", "functionprofile", "profileid=1"},
         0},
        // Status 3 given as a refusal: the profile stays.
        {"FuncProfileHardwareError",
         refusing("multi-function", "0x06040200", 3),
         {"/c0", "set", "functionprofile", "profileid=1"},
         6,
         {"/c0", "show", "functionprofile"}},
        {"KekInfo", "", {"/c0", "show", "kekinfo"}, 0},
        {"KekInfoNotSupported", mf, {"/c0", "show", "kekinfo"}, 255},
        {"KekInfoFails", refusing("default", "0x01100100", 4), {"/c0", "show", "kekinfo"}, 4},
        {"DebugInfo", "", {"/c0", "show", "debuginfo"}, 0},
        {"DebugInfoNotSupported", mf, {"/c0", "show", "debuginfo"}, 255},
        {"KekRekey", "", {"/c0", "set", "kekrekey"}, 0},
        {"KekRekeyReboot", doneWithInfo("default", "0x01100200", 2), {"/c0", "set", "kekrekey"}, 0},
        {"KekRekeyRefused", refusing("default", "0x01100200", 4), {"/c0", "set", "kekrekey"}, 4},
        {"KekRekeyHardwareError", refusing("default", "0x01100200", 3), {"/c0", "set", "kekrekey"}, 6},
        {"KekRekeyNotSupported", mf, {"/c0", "set", "kekrekey"}, 255},
    });
}

INSTANTIATE_TEST_SUITE_P(Functions, CtrlSettingsE2eTest, ::testing::ValuesIn(functionCases()),
                         [](const auto& info) { return info.param.name; });

// ---- personalities -------------------------------------------------------------------

std::vector<Case> personalityCases()
{
    const std::vector<std::string> show = {"/c0", "show", "personality"};
    const std::string bare = unconfiguredDefault();
    const std::string requested =
        unconfiguredDefault([](OrderedJson& i) { i["controller"]["features"]["requestedPersonality"] = 1; });
    // Asked for while the controller holds a configuration after all.
    const std::string requestedOverVds =
        hostEdited("default", [](OrderedJson& i) { i["controller"]["features"]["requestedPersonality"] = 1; });
    return bothForms({
        // A reset starts the personality asked for: the controller runs as an HBA, which
        // builds no virtual drive.
        {"PersonalityReset", requested, {"/c0", "reset"}, 0, show},
        {"PersonalityResetShow", requested, {"/c0", "reset"}, 0, {"/c0", "show"}},
        {"PersonalityResetNoVds", requested, {"/c0", "reset"}, 0, {"/c0/vall", "show"}, 255},
        {"PersonalityResetAddVd", requested, {"/c0", "reset"}, 0, {"/c0", "add", "vd", "r0", "drives=252:6"}, 255},
        // While an HBA is asked for, nothing is configured that it could not keep.
        {"PersonalityPendingAddVd", requested, {"/c0", "add", "vd", "r0", "drives=252:6"}, 13, {"/c0/vall", "show"}},
        {"PersonalityPendingAddSpare", requested, {"/c0/e252/s6", "add", "hotspare"}, 13, {"/c0/e252/s6", "show"}},
        {"PersonalityPendingOverVds", requestedOverVds, {"/c0", "add", "vd", "r0", "drives=252:6"}, 13},
        {"PersonalityShow", "", show, 0},
        {"PersonalityShowUnconfigured", bare, show, 0},
        {"PersonalityNotSupported", "", {"/c1", "show", "personality"}, 255},
        {"PersonalitySetNotSupported", "", {"/c1", "set", "personality", "id=1"}, 255},
        {"PersonalityShowFails", refusing("default", "0x010a0100", 4), show, 4},
        // Accepted with a controller reset to come: requested until then.
        {"PersonalitySet", bare, {"/c0", "set", "personality", "id=1"}, 0, show},
        {"PersonalitySetForce", bare, {"/c0", "set", "personality", "id=1", "force"}, 0, show},
        // A controller holding virtual drives or spares keeps its personality, force or not.
        {"PersonalitySetWithConfiguration", "", {"/c0", "set", "personality", "id=1"}, 18, show},
        {"PersonalitySetWithConfigurationForce", "", {"/c0", "set", "personality", "id=1", "force"}, 18, show},
        {"PersonalityRefused", "", {"/c0", "set", "personality", "id=9"}, 10, show},
        // A personality the controller does not offer is named by the refusal: the one it
        // runs, and the highest id.
        {"PersonalityCurrentRefused", "", {"/c0", "set", "personality", "id=2"}, 10, show},
        {"PersonalityHighestRefused", "", {"/c0", "set", "personality", "id=65535"}, 10, show},
        // Status 3 given as a refusal: the personality stays.
        {"PersonalitySetHardwareError",
         refusing("default", "0x010a0200", 3),
         {"/c0", "set", "personality", "id=1"},
         6,
         show},
        {"PersonalityOutOfRange", "", {"/c0", "set", "personality", "id=70000"}, 255},
        // Accepted, but not in the list: its name is not known.
        {"PersonalityNotListed",
         doneWithInfo("default", "0x010a0200", 2),
         {"/c0", "set", "personality", "id=65535"},
         0},
        // The list cannot be read after the change: the change still stands.
        {"PersonalityNameUnknown",
         unconfiguredDefault([](OrderedJson& i) {
             i["faults"]["dcmd"].push_back({{"opcode", "0x010a0100"}, {"fwStatus", 4}});
         }),
         {"/c0", "set", "personality", "id=1"},
         0},
    });
}

INSTANTIATE_TEST_SUITE_P(Personality, CtrlSettingsE2eTest, ::testing::ValuesIn(personalityCases()),
                         [](const auto& info) { return info.param.name; });

// ---- changes that wait for a controller reset --------------------------------------------

struct PendingCase {
    const char* name;
    std::string host;  // empty: the bundled host
    std::vector<std::string> request;
    const char* pending;  // the show all row the request sets
};

OrderedJson statusSection(const ScratchFolder& dir, const std::string& host)
{
    RunResult r = runOnHost(dir, host, {"/c0", "show", "all", "J"});
    return OrderedJson::parse(documentText(r.out)).at("Controllers").at(0).at("Response Data").at("Status");
}

// A personality, function profile or SID credential asked for is shown pending, and a
// reset asked for, until a reset takes it; the show all of each later run says so.
TEST(CtrlPendingE2eTest, ARequestIsPendingUntilAResetTakesIt)
{
    const PendingCase cases[] = {
        {"Personality", unconfiguredDefault(), {"/c0", "set", "personality", "id=1"}, "Personality Change Pending"},
        {"Profile",
         sampleHost("multi-function"),
         {"/c0", "set", "functionprofile", "profileid=1"},
         "Profile Change Pending"},
        {"SidCredential", "", {"/c0", "set", "sidownership=FW"}, "SID Credential Change Pending"},
    };
    const char* const rows[] = {"Personality Change Pending", "Profile Change Pending",
                                "SID Credential Change Pending"};
    for (const PendingCase& c : cases) {
        ScratchFolder dir;
        const OrderedJson before = statusSection(dir, c.host);
        ASSERT_TRUE(before.contains(c.pending)) << c.name;
        EXPECT_EQ(before.at(c.pending), "No") << c.name;
        EXPECT_EQ(before.at("Controller Reset Required"), "No") << c.name;
        RunResult asked = runOnHost(dir, c.host, c.request);
        ASSERT_EQ(asked.status, 0) << c.name << asked.out;
        EXPECT_NE(asked.out.find("Please reset the Controller"), std::string::npos) << c.name << asked.out;
        const OrderedJson held = statusSection(dir, c.host);
        for (const char* row : rows) {
            if (held.contains(row)) {
                EXPECT_EQ(held.at(row), std::string(row) == c.pending ? "Yes" : "No") << c.name << " " << row;
            }
        }
        EXPECT_EQ(held.at("Controller Reset Required"), "Yes") << c.name;
        ASSERT_EQ(runOnHost(dir, c.host, {"/c0", "reset"}).status, 0) << c.name;
        const OrderedJson taken = statusSection(dir, c.host);
        for (const char* row : rows) {
            if (taken.contains(row)) {
                EXPECT_EQ(taken.at(row), "No") << c.name << " " << row;
            }
        }
        EXPECT_EQ(taken.at("Controller Reset Required"), "No") << c.name;
    }
}

// ---- the multi-function controller's auto-assignment and profiles ------------------------

std::vector<Case> multiFunctionCases()
{
    const std::string mf = sampleHost("multi-function");
    const std::vector<std::string> show = {"/c0", "show", "autoassign"};
    return bothForms({
        {"MfAutoAssignShow", mf, show, 0},
        // Only the supervisor policy may be set.
        {"MfAutoAssignWrrRefused", mf, {"/c0", "set", "autoassign", "option=wrr"}, 255, show},
        {"MfAutoAssignSupervisor", mf, {"/c0", "set", "autoassign", "option=supervisor"}, 0, show},
        {"MfAutoAssignFactory", mf, {"/c0", "set", "autoassign", "factory"}, 0, show},
        {"MfAutoAssignAllDrives",
         mf,
         {"/c0", "set", "autoassign", "immediate", "option=supervisor", "drives=all"},
         0,
         {"/c0/pfall", "show", "map"}},
        // Virtual drive 5 (at place 1) is the one no function has.
        {"MfAutoAssignVd",
         mf,
         {"/c0", "set", "autoassign", "immediate", "option=supervisor", "vd=5"},
         0,
         {"/c0/pfall", "show", "map"}},
        // 0 has a function already, 7 is none.
        {"MfAutoAssignVdsSomeFail",
         mf,
         {"/c0", "set", "autoassign", "immediate", "option=supervisor", "vd=0,5,7"},
         255,
         show},
        {"MfAutoAssignAllVds", mf, {"/c0", "set", "autoassign", "immediate", "option=supervisor", "vd=all"}, 0, show},
        // None is free: an empty request, nothing assigned, nothing failed.
        {"MfAutoAssignAllVdsNoneFree",
         hostEdited("multi-function",
                    [](OrderedJson& i) {
                        i["controller"]["features"]["functions"]["ldMap"].push_back({{"function", 1}, {"object", 5}});
                    }),
         {"/c0", "set", "autoassign", "immediate", "option=supervisor", "vd=all"},
         0},
        // The third profile is taken only with force.
        {"MfProfileNeedsForce",
         mf,
         {"/c0", "set", "functionprofile", "profileid=3"},
         17,
         {"/c0", "show", "functionprofile"}},
        {"MfProfileForced",
         mf,
         {"/c0", "set", "functionprofile", "profileid=3", "force"},
         0,
         {"/c0", "show", "functionprofile"}},
    });
}

INSTANTIATE_TEST_SUITE_P(MultiFunction, CtrlSettingsE2eTest, ::testing::ValuesIn(multiFunctionCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
