// The drive and enclosure commands run end to end on the sample hosts: enclosure
// tables, slot maps and properties (partner groups, faulty enclosures counted from
// their SES pages, missing SES pages, OEM port names), the SES element status of every
// decoded type with the enclosures whose pages fail, the drive show, every form of
// the drive state command with its refusals and the firmware's answers, changes that
// a second run sees, and injected faults; text and JSON, whole output and exit status.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "e2e/CaseRun.h"
#include "e2e/E2eTexts.h"
#include "e2e/ExpectedFiles.h"
#include "e2e/RunProgram.h"

namespace {

// Cases whose answer is another case's, and the case whose file they read.
const e2e::SameAnswers kSameAnswers("drive_enclosure", {
                                                           {"LinkOneLeft", "ctrl_show/C0Show"},
                                                           {"LinkBackDrives", "DrivesEallSallJ"},
                                                       });

struct DriveEnclosureCase {
    const char* name;
    std::string host;
    std::vector<std::vector<std::string>> before;  // runs first, over the same state
    std::vector<std::string> args;
    int exitStatus;
};

void PrintTo(const DriveEnclosureCase& c, std::ostream* os)
{
    *os << c.name;
}

class DriveEnclosureE2eTest : public ::testing::TestWithParam<DriveEnclosureCase> {};

TEST_P(DriveEnclosureE2eTest, WholeOutputAndExitStatus)
{
    expectCaseRun("drive_enclosure", GetParam(), E2eTime::kSystemTime);
}

std::vector<DriveEnclosureCase> cases()
{
    // Every phy of the wide port to enclosure 252's expander set off, and on again.
    const std::vector<std::string> linkOff = {"/c0/p0-3", "set", "state=off", "phytype=sas"};
    const std::vector<std::string> linkOn = {"/c0/p0-3", "set", "state=on", "phytype=sas"};
    return {
        // What no phy reaches is not there: no SAS or SATA drives or spares, the array
        // rows missing and the virtual drives on them offline; the configuration stays.
        // The NVMe drives on their own lanes stay, and the enclosure listed for them.
        {"LinkOffController", sampleHost("default"), {linkOff}, {"/c0", "show"}, 0},
        {"LinkOffEnclosures", sampleHost("default"), {linkOff}, {"/c0/eall", "show"}, 0},
        {"LinkOffDrives", sampleHost("default"), {linkOff}, {"/c0/eall/sall", "show", "J"}, 0},
        {"LinkOffVirtualDrives", sampleHost("default"), {linkOff}, {"/c0/vall", "show"}, 0},
        {"LinkOffDriveGroup", sampleHost("default"), {linkOff}, {"/c0/d0", "show", "J"}, 0},
        {"LinkOffDriveOfIt", sampleHost("default"), {linkOff}, {"/c0/e252/s3", "show"}, 255},
        // Each VD the cut takes offline logs its state change, and again when it is back.
        {"LinkOffEvents", sampleHost("default"), {linkOff}, {"/c0", "show", "events", "type=latest=4"}, 0},
        // One phy of the port left on still reaches everything.
        {"LinkOneLeft", sampleHost("default"), {{"/c0/p0-2", "set", "state=off", "phytype=sas"}}, {"/c0", "show"}, 0},
        // A phy back on: all of it is there again, as before.
        {"LinkBackController", sampleHost("default"), {linkOff, linkOn}, {"/c0", "show"}, 0},
        {"LinkBackDrives", sampleHost("default"), {linkOff, linkOn}, {"/c0/eall/sall", "show", "J"}, 0},
        {"LinkBackEvents", sampleHost("default"), {linkOff, linkOn}, {"/c0", "show", "events", "type=latest=8"}, 0},
        // A drive described without an address is reached at the one its expander's phy
        // names (0x52E5A0F100000005, topology's 253 phy 4) in its own path too.
        // A drive's paths name the speed its link runs at, as the expander facing it does:
        // a SAS drive's 12G, a SATA drive's 6G.
        {"SasLinkSpeedAsItsExpanderNegotiates", sampleHost("create-edge"), {}, {"/c0/e60/s0", "show", "all"}, 0},
        {"SataLinkSpeedAsItsExpanderNegotiates", sampleHost("foreign"), {}, {"/c0/e252/s6", "show", "all"}, 0},
        {"SataLinkSpeedAsItsExpanderNegotiatesJ", sampleHost("foreign"), {}, {"/c0/e252/s6", "show", "all", "J"}, 0},
        {"AddressInPathAsItsExpanderNamesIt", sampleHost("topology"), {}, {"/c0/e253/s0", "show", "all"}, 0},
        {"AddressInPathAsItsExpanderNamesItJ", sampleHost("topology"), {}, {"/c0/e253/s0", "show", "all", "J"}, 0},
        {"EallShow", sampleHost("default"), {}, {"/c0/eall", "show"}, 0},
        {"EallShowJ", sampleHost("default"), {}, {"/c0/eall", "show", "J"}, 0},
        {"EnclosureShowAll", sampleHost("default"), {}, {"/c0/e252", "show", "all"}, 0},
        {"EnclosureShowAllJ", sampleHost("default"), {}, {"/c0/e252", "show", "all", "J"}, 0},
        {"NamedEnclosureMissing", sampleHost("default"), {}, {"/c0/e252,9", "show"}, 255},
        {"DrivesEallSall", sampleHost("default"), {}, {"/c0/eall/sall", "show"}, 0},
        {"DrivesEallSallJ", sampleHost("default"), {}, {"/c0/eall/sall", "show", "J"}, 0},
        {"DriveShowAll", sampleHost("default"), {}, {"/c0/e252/s3", "show", "all"}, 0},
        {"DriveShowAllJ", sampleHost("default"), {}, {"/c0/e252/s3", "show", "all", "J"}, 0},
        // A RAID 1 member answers its own passthrough: its serial, WWN and firmware.
        {"MirrorMemberShowAll", sampleHost("default"), {}, {"/c0/e252/s0", "show", "all"}, 0},
        {"MirrorMemberShowAllJ", sampleHost("default"), {}, {"/c0/e252/s0", "show", "all", "J"}, 0},
        {"DrivesOfNoEnclosure", sampleHost("default"), {}, {"/c0/e9/s1-3", "show"}, 255},
        {"EmptySlot", sampleHost("default"), {}, {"/c0/e252/s11", "show", "J"}, 255},
        {"SetOffline", sampleHost("default"), {}, {"/c0/e252/s3", "set", "offline"}, 0},
        {"SetOnlineForceAfterOffline",
         sampleHost("default"),
         {{"/c0/e252/s3", "set", "offline"}},
         {"/c0/e252/s3", "set", "online", "force"},
         0},
        {"SetOnlineNeedsForce",
         sampleHost("default"),
         {{"/c0/e252/s3", "set", "offline"}},
         {"/c0/e252/s3", "set", "online"},
         17},
        {"SetFailed", sampleHost("default"), {}, {"/c0/e252/s3", "set", "failed", "J"}, 0},
        {"SetMissing", sampleHost("default"), {}, {"/c0/e252/s3", "set", "missing"}, 11},
        // A failed member marked missing leaves its row missing, and itself unconfigured
        // bad, until a drive is put into the row: here the same drive once it is good.
        {"MissingMemberTopology",
         sampleHost("default"),
         {{"/c0/e252/s14", "set", "failed"}, {"/c0/e252/s14", "set", "missing"}},
         {"/c0/dall", "show"},
         0},
        {"MissingMemberItselfJ",
         sampleHost("default"),
         {{"/c0/e252/s14", "set", "failed"}, {"/c0/e252/s14", "set", "missing"}},
         {"/c0/e252/s14", "show", "J"},
         0},
        {"MissingMemberBack",
         sampleHost("default"),
         {{"/c0/e252/s14", "set", "failed"},
          {"/c0/e252/s14", "set", "missing"},
          {"/c0/e252/s14", "set", "good"},
          {"/c0/e252/s14", "insert", "dg=2", "span=0", "row=1"}},
         {"/c0/dall", "show"},
         0},
        {"SetBad", sampleHost("default"), {}, {"/c0/e252/s6", "set", "bad"}, 0},
        {"SetGoodAfterBad", sampleHost("default"), {{"/c0/e252/s6", "set", "bad"}}, {"/c0/e252/s6", "set", "good"}, 0},
        {"SetGoodOnGood", sampleHost("default"), {}, {"/c0/e252/s6", "set", "good"}, 11},
        {"SetUconf", sampleHost("default"), {}, {"/c0/e252/s7", "set", "uconf"}, 0},
        {"SetJbod", sampleHost("default"), {}, {"/c0/e252/s6", "set", "jbod", "J"}, 0},
        {"SetJbodSecondRun",
         sampleHost("default"),
         {{"/c0/e252/s6", "set", "jbod"}},
         {"/c0/e252/s6", "set", "jbod"},
         11},
        // One rule with a drive group's: without a key of the controller's nothing is
        // secured (0x82), nor made a JBOD; with one the key secures the drive.
        {"SetJbodSecurityOn", sampleHost("default"), {}, {"/c0/e252/s8", "set", "jbod", "security=on"}, 130},
        {"SetJbodSecurityOnJ", sampleHost("default"), {}, {"/c0/e252/s8", "set", "jbod", "security=on", "J"}, 130},
        {"SetJbodSecurityOnUnderTheKey",
         sampleHost("default"),
         {{"/c0", "set", "security", "securitykey=Key#Alpha9", "keyid=KID-JBOD"}},
         {"/c0/e252/s8", "set", "jbod", "security=on"},
         0},
        {"SetJbodSecurityOnUnderTheKeySeenLater",
         sampleHost("default"),
         {{"/c0", "set", "security", "securitykey=Key#Alpha9", "keyid=KID-JBOD"},
          {"/c0/e252/s8", "set", "jbod", "security=on"}},
         {"/c0/e252/s8", "show", "security", "keyid"},
         0},
        {"SetJbodSecurityOnSecondRun",
         sampleHost("default"),
         {{"/c0", "set", "security", "securitykey=Key#Alpha9", "keyid=KID-JBOD"},
          {"/c0/e252/s8", "set", "jbod", "security=on"}},
         {"/c0/e252/s8", "show", "all"},
         0},
        {"SetSecurityNotEnabled",
         sampleHostWith("default", "\"adapterOperations.supportVaultin\": 1",
                        "\"adapterOperations.supportVaultin\": 0"),
         {},
         {"/c0/e252/s7", "set", "security=on"},
         255},
        {"SetSmartOff", sampleHost("default"), {}, {"/c0/e252/s7", "set", "smartstate=off"}, 0},
        {"SetSmartOnNvme", sampleHost("default"), {}, {"/c0/e252/s8", "set", "smartstate=on"}, 255},
        {"SetOnSlotsAndAbsentEnclosure", sampleHost("default"), {}, {"/c0/e252,9/s6", "set", "bad"}, 255},
        {"SetForceOnlineUnsupported",
         sampleHostWith("default", "\"pdOperations.supportForceOnline\": 1", "\"pdOperations.supportForceOnline\": 0"),
         {},
         {"/c0/e252/s3", "set", "online", "force"},
         255},
        {"SetBadOnOsDrive",
         sampleHostWith("default", "\"serial\": \"HY22B0451\",", "\"serial\": \"HY22B0451\", \"label\": \"gpt\","),
         {},
         {"/c0/e252/s7", "set", "bad"},
         255},
        {"SetBadOnUnreadableBoot",
         sampleHostWith("default", "\"serial\": \"HY22B0451\",",
                        "\"serial\": \"HY22B0451\", \"label\": \"gptUnsigned\","),
         {},
         {"/c0/e252/s7", "set", "bad"},
         255},
        {"SetRefused",
         sampleHostWith("default", "\"instance\": 0,",
                        "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x02030100\", \"fwStatus\": 3}]},"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         6},
        {"EnclosureReadFails",
         sampleHostWith(
             "default", "\"instance\": 0,",
             "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x05010000\", \"fwStatus\": 3, \"times\": 9}]},"),
         {},
         {"/c0/eall", "show"},
         255},
        {"DriveSelectionEnclosureReadFails",
         sampleHostWith(
             "default", "\"instance\": 0,",
             "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x05010000\", \"fwStatus\": 3, \"times\": 9}]},"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         255},
        {"DriveReadFails",
         sampleHostWith("default", "\"instance\": 0,",
                        "\"instance\": 0, \"faults\": {\"dcmd\": [{\"opcode\": \"0x02010000\", \"fwStatus\": 3, "
                        "\"times\": 99}]},"),
         {},
         {"/c0/e252/s6", "set", "bad"},
         255},
        {"CapacityFromTheOlderCommand", sampleHost("drive-faults"), {}, {"/c0/e248/s2", "show"}, 0},
        {"CapacityFromTheOlderCommandJ", sampleHost("drive-faults"), {}, {"/c0/e248/s2", "show", "J"}, 0},
        {"TwoNamespaceDriveShowAll", sampleHost("default"), {}, {"/c0/e252/s9", "show", "all"}, 0},
        // Namespaces beyond the firmware's LUN limit: each with its own id and size.
        {"NamespacesBeyondTheLunLimit", sampleHost("drive-progress"), {}, {"/c0/e252/s6", "show"}, 0},
        {"EdgeEallShow", sampleHost("enclosure-edge"), {}, {"/c0/eall", "show"}, 0},
        {"EdgeEallShowJ", sampleHost("enclosure-edge"), {}, {"/c0/eall", "show", "J"}, 0},
        {"EdgeSecondaryShow", sampleHost("enclosure-edge"), {}, {"/c0/e2", "show"}, 0},
        {"EdgeNamedMissing", sampleHost("enclosure-edge"), {}, {"/c0/e2,99", "show"}, 255},
        {"EdgeGroupShowAllJ", sampleHost("enclosure-edge"), {}, {"/c0/e5", "show", "all", "J"}, 0},
        {"EdgeEallShowAll", sampleHost("enclosure-edge"), {}, {"/c0/eall", "show", "all"}, 0},
        {"EdgeAttentionShowAll", sampleHost("enclosure-edge"), {}, {"/c0/e16,17", "show", "all"}, 0},
        {"EdgeStatus", sampleHost("enclosure-edge"), {}, {"/c0/e17,13,20,5", "show", "status"}, 255},
        {"EdgePhyVirtual", sampleHost("enclosure-edge"), {}, {"/c0/e15", "show", "phyerrorcounters"}, 255},
        {"StatusOne", sampleHost("default"), {}, {"/c0/e252", "show", "status"}, 0},
        {"StatusOneJ", sampleHost("default"), {}, {"/c0/e252", "show", "status", "J"}, 0},
        {"StatusEall", sampleHost("default"), {}, {"/c0/eall", "show", "status"}, 0},
        {"StatusEallJ", sampleHost("default"), {}, {"/c0/eall", "show", "status", "J"}, 0},
        {"StatusNamedMissing", sampleHost("default"), {}, {"/c0/e252,9", "show", "status"}, 255},
        {"StatusNamedMissingJ", sampleHost("default"), {}, {"/c0/e252,9", "show", "status", "J"}, 255},
        {"SesElementsStatus", sampleHost("ses-elements"), {}, {"/c0/eall", "show", "status"}, 255},
        {"SesElementsStatusJ", sampleHost("ses-elements"), {}, {"/c0/eall", "show", "status", "J"}, 255},
        // The enclosure records count the elements of each SES device's primary subenclosure.
        {"SesElementsShow", sampleHost("ses-elements"), {}, {"/c0/eall", "show"}, 0},
        {"EdgeNoEnclosures", sampleHost("enclosure-edge"), {}, {"/c1/eall", "show"}, 0},
        {"EdgeNoDrives", sampleHost("enclosure-edge"), {}, {"/c1/eall/sall", "show"}, 0},
        {"EdgeIncompleteSlotMap", sampleHost("enclosure-edge"), {}, {"/c2/eall", "show"}, 0},
        {"EdgeDrivesEall", sampleHost("enclosure-edge"), {}, {"/c0/eall/sall", "set", "good"}, 11},
        {"Oem3PortNumbers", sampleHost("oem3-controller"), {}, {"/c0/e1,3", "show", "all"}, 0},
    };
}

INSTANTIATE_TEST_SUITE_P(Runs, DriveEnclosureE2eTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DriveEnclosureCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
