// The controller show sections through the facade and the library to the simulated
// host: each section of the default site's controllers, of a controller that reports
// none of its information fields, in the other wording, and with requests the
// firmware refuses.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "arklib/Ak8TestSupport.h"
#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "data/drive/DriveDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/FacadeSend.h"
#include "output/messages/Resource.h"
#include "platform/HostJson.h"
#include "platform/sim/SimHost.h"
#include "wire/Ak8Requests.h"

namespace ctrltest {
namespace {

using showtest::has;
using showtest::keysOf;
using showtest::numberAt;
using showtest::textAt;

// Reads a sample host description whole, as raw bytes in chunks of up to 4096. A file that does
// not open yields an empty text, and no failure is recorded here.
std::string sampleHost(const char* name)
{
    FILE* f = fopen((std::string(ZYL_SOURCE_DIR) + "/platform/hosts/" + name).c_str(), "rb");
    std::string text;
    char chunk[4096];
    // The handle is tested before the read, so a failed open never reaches fread. A read of zero
    // bytes ends the loop, which covers the end of the file and a read error alike.
    for (size_t n; f && (n = fread(chunk, 1, sizeof chunk, f)) > 0;)
        text.append(chunk, n);
    if (f)
        fclose(f);
    return text;
}

// The default host with keys added to an instance's description.
std::string withInstanceKeys(std::string host, unsigned instance, const std::string& keys)
{
    // The trailing comma is part of the search text, so instance 1 does not match instance 10.
    // With instance 0 and keys K, the text `"instance": 0,` becomes `"instance": 0, K,`.
    std::string at = "\"instance\": " + std::to_string(instance) + ",";
    // Only the first match is changed. An instance the host does not have makes find return npos,
    // and replace then throws std::out_of_range, so the test fails instead of running on an
    // unchanged host.
    host.replace(host.find(at), at.size(), at + " " + keys + ",");
    return host;
}

// Fixture for tests that run the real managers and library against a simulated host. A test
// prepares a host text, passes it to start, wraps a controller by its number and builds sections
// through manager and section. The managers and the resource words are process-wide, so both SetUp
// and TearDown reset them; otherwise one test's host or wording could show up in the next.
class ShowSimTest : public ak8test::LibraryTest {
 protected:
    void SetUp() override
    {
        LibraryTest::SetUp();
        setFacadeLibCommand(nullptr);
        CtrlDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        // The global resource pointer is swapped for the real instance, and the old one is kept so
        // that TearDown can put it back for other tests in the same process.
        savedWords_ = gResStr;
        gResStr = Resource::getInstance();
        // Wording 1 is what the expected keys rely on, such as "VD Count". A test that wants other
        // words sets them after this, as the ones with wording 3 do.
        gResStr->setOemString(1);
    }
    void TearDown() override
    {
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        VolumeDataManager::resetForTest();
        Resource::resetForTest();
        // The pointer is restored right after the resource reset, so nothing that follows reads
        // its words through the instance that was just reset.
        gResStr = savedWords_;
        CLIHelper::resetForTest();
        // The base goes last, the reverse of SetUp, so the library's own test state is still there
        // while the managers are reset.
        LibraryTest::TearDown();
    }
    // The host's controllers discovered by the library, as a run finds them.
    void start(const std::string& host)
    {
        // A test may start several hosts in turn, so the simulated host is emptied before each
        // load.
        SimHost::instance().reset();
        std::string error;
        // The state file lies in this test's scratch directory, so runs do not share it. A failing
        // ASSERT leaves only this function: the calling test goes on, and its later checks may
        // then fail as a consequence.
        ASSERT_TRUE(SimHost::instance().loadText(host, scratch_.path() + "/host.state", &error)) << error;
        ak8test::Request init(0, AK8_INIT_LIB, 2);
        init->cmdParam0.cmdParam_1b[0] = 1;
        init->cmdParam0.cmdParam_1b[1] = 1;
        // The library writes its answer to this buffer, as the read direction says. The tests
        // ignore the contents and look only at the request's result, since controllers are
        // addressed by number afterwards.
        U8 list[1024] = {};
        init.buf(1, list, sizeof list, AK8_DIR_READ);
        ASSERT_EQ(init.run(), 0u);
    }
    CtrlDataManager* manager(TestController& c) { return CtrlDataManager::getInstance(c.get()); }
    // Runs one section builder through a member pointer and hands back what it filled in. The
    // result is checked with EXPECT, so the object is returned even when the result is wrong and
    // the caller's key checks still run. Builders that should fail with some nonzero result are
    // called directly instead, because this compares with one exact value.
    json::Object section(CtrlDataManager* m, int (CtrlDataManager::*build)(json::Object&), int expected = 0)
    {
        json::Object o;
        EXPECT_EQ((m->*build)(o), expected);
        return o;
    }

    // Being a fixture member, the directory outlives TearDown, so it is still there while the
    // library and the managers are being reset.
    ak8test::ScratchDir scratch_;
    Resource* savedWords_ = nullptr;
};

TEST_F(ShowSimTest, DefaultRaidControllerInterfacesAndVersions)
{
    start(simDefaultHostText());
    TestController raid(0);
    CtrlDataManager* m = manager(raid);
    json::Object host, device;
    ASSERT_EQ(m->readCtrlBus(host, device), 0);
    // Comparing the whole list checks the order of the keys and that there are no others, which
    // single lookups would not notice.
    EXPECT_EQ(keysOf(host),
              (std::vector<std::string>{"Max PCIe Link Rate", "Max PCIe Port Width", "PCI Address", "PCIe Link Width",
                                        "Current Max PCI Link Speed", "Current PCIe Port Width"}));
    EXPECT_EQ(textAt(host, "Max PCIe Link Rate"), "0x08 (16GT/s)");
    EXPECT_EQ(numberAt(host, "Max PCIe Port Width"), 8);
    EXPECT_EQ(textAt(host, "PCI Address"), "00:3b:00:0");
    EXPECT_EQ(textAt(host, "PCIe Link Width"), "X8 Lane(s)");
    EXPECT_EQ(textAt(host, "Current Max PCI Link Speed"), "16GT/s");
    EXPECT_EQ(textAt(device, "SAS/SATA"), "SAS/SATA-6G, SAS-12G, SAS-22.5G");
    EXPECT_EQ(textAt(device, "PCIe"), "PCIE-8GT, PCIE-16GT");
    EXPECT_EQ(textAt(device, "PCI Device ID"), "0x7E51");
    EXPECT_EQ(textAt(device, "PCI Subsystem ID"), "0x7E54");

    json::Array rows;
    // This builder fills an array of rows, so it does not fit the signature section expects. Its
    // one row carries the same address that readCtrlBus put under "PCI Address".
    ASSERT_EQ(m->getPCIInformation(&rows), 0);
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(keysOf(rows[0]), (std::vector<std::string>{"Prop", "Description"}));
    EXPECT_EQ(textAt(rows[0], "Description"), "00:3b:00:0");

    json::Object v = section(m, &CtrlDataManager::getVersion);
    const std::vector<std::string> keys{"Package Version",
                                        "Firmware Version",
                                        "Firmware Security Version Number",
                                        "FMC Version",
                                        "FMC Security Version Number",
                                        "BIOS Version",
                                        "BIOS Security Version Number",
                                        "PSOC Hardware Version",
                                        "PSOC Firmware Version",
                                        "PSOC Part Number",
                                        "NVDATA Version",
                                        "Driver Name",
                                        "Driver Version",
                                        "AK8 Library Version"};
    // All fourteen keys are expected because this board reports every version, PSOC included. A
    // new version line must be added to the list at its place in the order.
    EXPECT_EQ(keysOf(v), keys);
    EXPECT_EQ(textAt(v, "Firmware Security Version Number"), "01.02.03.04");
    // The letters show that each of the four parts is two upper-case hexadecimal digits.
    EXPECT_EQ(textAt(v, "NVDATA Version"), "0A.0B.0C.0D");
    EXPECT_EQ(textAt(v, "Driver Name"), "zylmpi3");
}

// A firmware text with a control byte shows a blank there, in both writers' forms.
TEST_F(ShowSimTest, NonPrintableBytesOfVersionTextsAreBlanks)
{
    std::string host = simDefaultHostText();
    const std::string from = "\"packageVersion\": \"8.10.0.0-00012\"";
    size_t at = host.find(from);
    // Guards the replace below: if the sample's version text changes, the test stops here instead
    // of throwing.
    ASSERT_NE(at, std::string::npos);
    host.replace(at, from.size(), "\"packageVersion\": \"8.10\\u00070.0-00012\"");
    start(host);
    TestController raid(0);
    json::Object v = section(manager(raid), &CtrlDataManager::getVersion);
    EXPECT_EQ(textAt(v, "Package Version"), "8.10 0.0-00012");
}

// The board's PSOC in both places the version section reads it: the controller
// information when it reports PSOC support, else IO unit page 10 (its bit 7), each
// with the model's versions and part number; a page without bit 7 shows none.
TEST_F(ShowSimTest, PsocVersionsFromTheInformationOrFromPage10)
{
    const std::string host = simDefaultHostText();
    const std::string psoc = "\"psocInfo\": {";
    const std::string notReported = "\"notReported\": {\"staticInfo\": [\"adapterOperations.supportPSOC\"]}, ";
    std::string page10 = host;
    // The key goes in just ahead of psocInfo, in the same JSON object. The PSOC data itself stays
    // in the description; only the support flag counts as unreported, which sends the version
    // section to page 10.
    page10.insert(page10.find(psoc), notReported);
    // Byte 8 is set to 1, so bit 0 is on and bit 7 is off (1 & 0x80 is 0), while a part number is
    // still present at offset 20. That the keys are missing therefore shows that bit 7 decides,
    // not a blank page. This builds on page10, because with the support flag reported the page
    // would not be consulted.
    std::string bit0Only = withInstanceKeys(
        page10, 0, R"("overrides": {"pages": [{"type": 0, "number": 10, "u8@8": 1, "str@20": "PN-X", "size": 36}]})");
    struct Case {
        const char* what;
        std::string host;
        std::vector<std::string> psoc;  // hardware, firmware, part number; none: no key
    } cases[] = {
        {"information", host, {"2.00", "1.04", "PSOC-7309-A2"}},
        {"page 10", page10, {"2.00", "1.04", "PSOC-7309-A2"}},
        {"page 10 without bit 7", bit0Only, {}},
    };
    for (const Case& c : cases) {
        // A new run: a library and managers that know nothing of the last host.
        CtrlDataManager::resetForTest();
        // The library is reset along with the managers, since start initialises it again for the
        // case's host.
        ak8ResetForTest();
        start(c.host);
        TestController raid(0);
        json::Object v = section(manager(raid), &CtrlDataManager::getVersion);
        // An empty list stands for absent keys. The continue also keeps the indexing below away
        // from an empty vector.
        if (c.psoc.empty()) {
            EXPECT_FALSE(has(v, "PSOC Hardware Version")) << c.what;
            EXPECT_FALSE(has(v, "PSOC Part Number")) << c.what;
            continue;
        }
        EXPECT_EQ(textAt(v, "PSOC Hardware Version"), c.psoc[0]) << c.what;
        EXPECT_EQ(textAt(v, "PSOC Firmware Version"), c.psoc[1]) << c.what;
        EXPECT_EQ(textAt(v, "PSOC Part Number"), c.psoc[2]) << c.what;
    }
}

TEST_F(ShowSimTest, DefaultRaidControllerIdentity)
{
    start(simDefaultHostText());
    TestController raid(0);
    CtrlDataManager* m = manager(raid);
    json::Object b = section(m, &CtrlDataManager::getBasics);
    EXPECT_EQ(textAt(b, "Product Name"), "QTL ZR40-x16 RAID");
    EXPECT_EQ(textAt(b, "Board Mfg Date(yyyy/mm/dd)"), "2025/11/04");
    EXPECT_EQ(textAt(b, "Custom Serial Number"), "SVC-7309-0007");
    EXPECT_EQ(textAt(b, "SAS Address"), "0x52e5a1b000000010");
    EXPECT_EQ(textAt(b, "Serial Number"), "SV34A1Q0007");
    EXPECT_TRUE(has(b, "Controller Time(LocalTime yyyy/mm/dd hh:mm:sec)"));
    EXPECT_EQ(textAt(b, "OEM"), "Quantrel");
    EXPECT_EQ(numberAt(b, "SubOEMID"), 0);
    // The slot is a text or a number depending on the controller: "Embedded" here, the number 3
    // for controller 1 and "N/A" for controller 2. The lookup helper has to match the kind.
    EXPECT_EQ(textAt(b, "PCI Slot Number"), "Embedded");
    // The slot comes from the host information and closes the section, so when that information is
    // unreported or refused the key is simply missing from the end.
    EXPECT_EQ(keysOf(b).back(), "PCI Slot Number");

    json::Object basic = section(m, &CtrlDataManager::readBasicCtrlInfo);
    EXPECT_EQ(textAt(basic, "Firmware Version"), "8.10.0.0-00012");
    EXPECT_EQ(textAt(basic, "Controller Personality"), "RAID");
    EXPECT_EQ(textAt(basic, "PCI Address"), "00:3b:00:0");
    // The basic section has the firmware version but not the other component versions, which
    // belong to getVersion.
    EXPECT_FALSE(has(basic, "FMC Version"));
    EXPECT_EQ(keysOf(basic).back(), "PCI Slot Number");

    json::Object nv = section(m, &CtrlDataManager::getBadBlockCount);
    EXPECT_EQ(numberAt(nv, "NVCache Flash Capacity(MiB)"), 8192);  // 2048 units of 4 MiB
    EXPECT_EQ(numberAt(nv, "Bad Block Capacity(MiB)"), 16);
    EXPECT_EQ(numberAt(nv, "Allowable bad blocks consumed(%)"), 2);

    json::Object tasks = section(m, &CtrlDataManager::getShowNextSchdTask);
    EXPECT_FALSE(tasks.Empty());
}

TEST_F(ShowSimTest, DefaultRaidControllerStateAndLimits)
{
    start(simDefaultHostText());
    TestController raid(0);
    CtrlDataManager* m = manager(raid);
    json::Object s = section(m, &CtrlDataManager::getShowStatus);
    // The energy pack's warning bits alone decide the default controller's health.
    EXPECT_EQ(textAt(s, "Controller Status"), "Need Attention");
    // Both warnings of the pack are joined into a single reason, separated by a comma without a
    // blank.
    EXPECT_EQ(textAt(s, "Status Reason"),
              "The energy pack has one or more warnings, Charge Active,Learn Cycle Requested.");
    EXPECT_EQ(numberAt(s, "VD Count"), 4);
    EXPECT_EQ(textAt(s, "Controller Personality"), "RAID");
    EXPECT_EQ(textAt(s, "Reconfigure types"), "NVMe reconfigure is not supported");

    json::Object hw = section(m, &CtrlDataManager::getShowHwConfig);
    EXPECT_EQ(textAt(hw, "Energy Pack"), "Present");
    EXPECT_EQ(numberAt(hw, "Chip temperature(C)"), 52);
    EXPECT_EQ(textAt(hw, "DDR Width"), "72-bit");

    json::Object ops = section(m, &CtrlDataManager::getShowSupportedAdpOperations);
    EXPECT_EQ(textAt(ops, "Support Host Info"), "Yes");
    EXPECT_EQ(textAt(ops, "Support Platform Security"), "No");
    EXPECT_EQ(textAt(ops, "Support PSOC Part Information"), "Yes");  // the board has a PSOC
    json::Object vd = section(m, &CtrlDataManager::getShowSupportedVDOperations);
    EXPECT_EQ(textAt(vd, "Support Online Capacity expansion"), "Yes, with VD Expansion and addition of Drives only");
    json::Object max = section(m, &CtrlDataManager::getShowMaxConfig);
    EXPECT_EQ(numberAt(max, "Max Number of VDs"), 64);
    EXPECT_EQ(numberAt(max, "Max JBODs"), 480);
    json::Object cap = section(m, &CtrlDataManager::getShowCapabilities);
    EXPECT_EQ(textAt(cap, "Supported RAID Levels"), "RAID0, RAID00, RAID1, RAID5, RAID6, RAID10, RAID50, RAID60");
    json::Object props = section(m, &CtrlDataManager::getShowProperties);
    EXPECT_EQ(numberAt(props, "Rebuild Rate(%)"), 30);
    EXPECT_EQ(textAt(props, "HDD PD spindown at shutdown"), "Filtered");
    // This key depends on reported virtual-drive support; the host with unreported fields has the
    // properties without it.
    EXPECT_TRUE(has(props, "LD Defaults"));

    json::Object row = section(m, &CtrlDataManager::getCtrlSummary);
    EXPECT_EQ(keysOf(row), (std::vector<std::string>{"Ctrl", "Product Name", "SASAddress", "Personality", "Status",
                                                     "PD(s)", "VD(s)", "VNOpt", "EPack", "SerialNumber"}));
    // The summary writes the address in upper case, prefix included, whereas getBasics gives the
    // same address as 0x52e5a1b000000010.
    EXPECT_EQ(textAt(row, "SASAddress"), "0X52E5A1B000000010");
    EXPECT_EQ(textAt(row, "Status"), "Need Attention");
    // The same energy pack warnings that set the status to "Need Attention" appear here as the
    // pack's own state.
    EXPECT_EQ(textAt(row, "EPack"), "Warning");
}

TEST_F(ShowSimTest, OtherDefaultControllersSlotAndPersonality)
{
    start(simDefaultHostText());
    // Both controllers are open at once, and their sections are built in turn, so this also checks
    // that each manager answers for its own controller.
    TestController hba(1), function(2);
    json::Object b = section(manager(hba), &CtrlDataManager::getBasics);
    EXPECT_EQ(numberAt(b, "PCI Slot Number"), 3);
    EXPECT_EQ(textAt(section(manager(hba), &CtrlDataManager::getShowStatus), "Controller Personality"), "HBA");
    EXPECT_EQ(textAt(section(manager(function), &CtrlDataManager::getBasics), "PCI Slot Number"), "N/A");
}

TEST_F(ShowSimTest, UnreportedFieldsLeaveOnlyTheUnconditionalKeys)
{
    start(sampleHost("unreported-fields.json"));
    TestController c(0);
    CtrlDataManager* m = manager(c);
    json::Object host, device;
    EXPECT_EQ(m->readCtrlBus(host, device), 0);
    // Four of the six keys seen on the default host go away with the unreported fields. The call
    // still returns 0, because a missing field is not an error.
    EXPECT_EQ(keysOf(host), (std::vector<std::string>{"PCI Address", "PCIe Link Width"}));
    EXPECT_TRUE(device.Empty());
    EXPECT_TRUE(section(m, &CtrlDataManager::getShowSupportedPDOperations).Empty());
    EXPECT_TRUE(section(m, &CtrlDataManager::getShowSupportedVDOperations).Empty());
    // Unlike the drive and virtual-drive operations, which come out empty, the adapter operations
    // keep 67 keys whether or not they are reported. Adding or removing an unconditional key there
    // changes this number.
    EXPECT_EQ(section(m, &CtrlDataManager::getShowSupportedAdpOperations).Size(), 67u);
    EXPECT_EQ(keysOf(section(m, &CtrlDataManager::getShowMaxConfig)),
              (std::vector<std::string>{"Max VD's per Array in configuration"}));
    json::Object cap = section(m, &CtrlDataManager::getShowCapabilities);
    EXPECT_EQ(textAt(cap, "Supported Drive Interfaces"), "None");
    EXPECT_EQ(textAt(cap, "Supported Drive Media Types"), "");
    json::Object hw = section(m, &CtrlDataManager::getShowHwConfig);
    // Unreported fields are treated in two ways in one section: NVRAM keeps its key and reads
    // "Absent", while the memory size and the temperature lose their keys.
    EXPECT_EQ(textAt(hw, "NVRAM"), "Absent");
    EXPECT_FALSE(has(hw, "DDR Memory Size(MiB)"));
    EXPECT_FALSE(has(hw, "Chip temperature(C)"));
    json::Object s = section(m, &CtrlDataManager::getShowStatus);
    EXPECT_FALSE(has(s, "VD Count"));
    EXPECT_FALSE(has(s, "I3C Provisioned ID"));
    // The safe mode line is unconditional and falls back to "No", while the count and the ID above
    // are dropped.
    EXPECT_EQ(textAt(s, "Controller has booted into safe mode"), "No");
    // No virtual-drive support reported: the properties stand without their defaults.
    json::Object props = section(m, &CtrlDataManager::getShowProperties);
    EXPECT_TRUE(has(props, "Rebuild Rate(%)"));
    EXPECT_FALSE(has(props, "LD Defaults"));
    json::Object b = section(m, &CtrlDataManager::getBasics);
    EXPECT_FALSE(has(b, "SAS Address"));
    // The library completes an unreported serial number from manufacturing page 0.
    EXPECT_EQ(textAt(b, "Serial Number"), "SV34A1Q0007");
    EXPECT_FALSE(has(b, "PCI Slot Number"));  // host information not reported
    json::Object basic = section(m, &CtrlDataManager::readBasicCtrlInfo);
    EXPECT_EQ(textAt(basic, "Serial Number"), "SV34A1Q0007");
    json::Object row = section(m, &CtrlDataManager::getCtrlSummary);
    // A summary row keeps its columns and fills the gaps with placeholders, where getBasics leaves
    // the SAS address key out altogether.
    EXPECT_EQ(textAt(row, "SASAddress"), "-");
    EXPECT_EQ(textAt(row, "EPack"), "Unavailable");
}

TEST_F(ShowSimTest, OtherWordingRenamesTheKeys)
{
    std::string host = simDefaultHostText();
    // The 9 is the length of `"oem": 1,`. Only the first such entry in the host text is changed,
    // and if there is none the replace throws.
    host.replace(host.find("\"oem\": 1,"), 9, "\"oem\": 3,");
    start(host);
    // The description's number and the resource wording are separate settings. SetUp chose wording
    // 1 and start leaves it alone, so it is set here before any section is built.
    gResStr->setOemString(3);
    TestController c(0);
    CtrlDataManager* m = manager(c);
    EXPECT_TRUE(has(section(m, &CtrlDataManager::getShowStatus), "Volume Count"));
    EXPECT_TRUE(has(section(m, &CtrlDataManager::getShowSupportedAdpOperations), "Support Security Key Per Drive"));
    EXPECT_TRUE(has(section(m, &CtrlDataManager::getShowSupportedPDOperations), "Support SpinDown Spare"));
    EXPECT_TRUE(has(section(m, &CtrlDataManager::getShowSupportedVDOperations), "Support Unmap for RAID 0 Volumes"));
    json::Object max = section(m, &CtrlDataManager::getShowMaxConfig);
    // The value is the same 64 that wording 1 shows under "Max Number of VDs"; only the key is
    // renamed.
    EXPECT_EQ(numberAt(max, "Max Number of Volumes"), 64);
    EXPECT_EQ(numberAt(max, "Max Number of Drives"), 240);
    EXPECT_EQ(numberAt(max, "Max Dedicated Spares"), 16);
    EXPECT_TRUE(has(section(m, &CtrlDataManager::getShowCapabilities), "Mix of SSD/HDD in Volume"));
    json::Object props = section(m, &CtrlDataManager::getShowProperties);
    EXPECT_TRUE(has(props, "Emergency Global Spare"));
    EXPECT_TRUE(has(props, "SmartPoll - RAID Drives"));
    EXPECT_EQ(textAt(section(m, &CtrlDataManager::getBasics), "OEM"), "Kelvane");
}

TEST_F(ShowSimTest, RefusedRequestsShapeTheirKeysAndResults)
{
    // The faults apply to controller 0 alone. The two command refusals carry a count of 100, so
    // they still hold when later sections in this test ask for the same data again.
    std::string host = withInstanceKeys(simDefaultHostText(), 0, R"("faults": {
        "iocStatus": {"1": 4},
        "pages": [{"type": 0, "number": 0, "iocStatus": "0x22"}, {"type": 1, "number": 0, "iocStatus": "0x22"}],
        "dcmd": [{"opcode": "0x010a0100", "fwStatus": 3, "times": 100},
                 {"opcode": "0x010d0100", "fwStatus": 3, "times": 100}]})");
    start(host);
    TestController c(0);
    CtrlDataManager* m = manager(c);
    // Without IOC facts the judgement goes on.
    U8 level = 0xFF;
    ArrayList<std::string> reasons(4);
    EXPECT_EQ(m->getControllerStatus(&level, &reasons), 0);
    EXPECT_EQ(level, 1);  // the energy pack's warnings, as without the refusals
    json::Object v;
    // The builder is called directly because only failure matters, not the code. A failing section
    // still fills in what it could read: the firmware version is present and the NVDATA version is
    // not.
    EXPECT_NE(m->getVersion(v), 0);  // the section's result is IO unit page 0's
    EXPECT_FALSE(has(v, "NVDATA Version"));
    EXPECT_TRUE(has(v, "Firmware Version"));
    json::Object s;
    EXPECT_NE(m->getShowStatus(s), 0);  // the personality list's status
    // The personality keeps its key with a fallback word although the result is an error. In
    // getBasics below, the unreadable fields lose their keys instead.
    EXPECT_EQ(textAt(s, "Controller Personality"), "Unknown");
    json::Object b;
    EXPECT_NE(m->getBasics(b), 0);  // the host information's status
    EXPECT_FALSE(has(b, "PCI Slot Number"));
    EXPECT_FALSE(has(b, "Product Name"));
    // The summary must return 0 under the very refusals that make getBasics and getShowStatus
    // fail, as section's default expects. Its gaps are filled with "-" and "Unknown".
    json::Object row = section(m, &CtrlDataManager::getCtrlSummary);
    EXPECT_EQ(textAt(row, "Product Name"), "-");
    EXPECT_EQ(textAt(row, "Personality"), "Unknown");
}

// Every section of the sample controllers behind the driver builds without a failure
// of its own. (The function behind the host NVMe driver is left out: its short page
// header reads come back longer than their buffers on that path.)
TEST_F(ShowSimTest, EverySectionOfEveryHostBuilds)
{
    using Build = int (CtrlDataManager::*)(json::Object&);
    // The sections that share the one-object signature. A failure message gives the index in this
    // array, counted from 0, so "section 2" is getVersion. A new section is covered only once it
    // is added here.
    const Build all[] = {&CtrlDataManager::getBasics,
                         &CtrlDataManager::readBasicCtrlInfo,
                         &CtrlDataManager::getVersion,
                         &CtrlDataManager::getShowStatus,
                         &CtrlDataManager::getShowHwConfig,
                         &CtrlDataManager::getShowSupportedAdpOperations,
                         &CtrlDataManager::getShowSupportedPDOperations,
                         &CtrlDataManager::getShowSupportedVDOperations,
                         &CtrlDataManager::getShowMaxConfig,
                         &CtrlDataManager::getShowCapabilities,
                         &CtrlDataManager::getShowProperties,
                         &CtrlDataManager::getShowNextSchdTask,
                         &CtrlDataManager::getBadBlockCount,
                         &CtrlDataManager::getCtrlSummary};
    std::string other = simDefaultHostText();
    other.replace(other.find("\"oem\": 1,"), 9, "\"oem\": 3,");
    // The controllers field is how many are walked, starting at number 0. A count of 2 thus stops
    // before controller 2 of the default host.
    struct {
        std::string host;
        unsigned controllers;
        int wording;
    } hosts[] = {{simDefaultHostText(), 2, 1}, {sampleHost("unreported-fields.json"), 1, 1}, {other, 2, 3}};
    for (const auto& h : hosts) {
        // Controller numbers repeat from host to host, so the managers and the library must forget
        // the previous host before the next one starts.
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        ak8ResetForTest();
        start(h.host);
        // Set for each host, since start does not touch the wording and the previous entry's
        // choice would otherwise stay.
        gResStr->setOemString(h.wording);
        for (unsigned i = 0; i < h.controllers; ++i) {
            TestController c(i);
            for (size_t k = 0; k < std::size(all); ++k) {
                // A fresh object for each section keeps the keys of one builder from mixing with
                // those of the next.
                json::Object o;
                EXPECT_EQ((manager(c)->*all[k])(o), 0) << "controller " << i << " section " << k;
            }
        }
    }
}

}  // namespace
}  // namespace ctrltest

namespace ctrltest {
namespace {

// An enclosure in a fault or needs-attention state, or one whose state is unknown but
// that reports a fault, is one finding of the health judgement; an optimal one is none,
// whatever its fault flag.
TEST_F(ShowSimTest, EnclosureStatesInTheHealthJudgement)
{
    // Compared as a whole string with each reason, so a change to the message's wording must be
    // repeated here.
    const char* const kFinding = "One or more enclosures are in a fault or needs attention state";
    // The two "Unknown" cases differ only in the fault flag, so they show that it decides for that
    // state. "Faulty" and "NeedsAttention" are found with the flag off, and "Optimal" is not found
    // with it on.
    struct {
        const char* state;
        bool fault, found;
    } cases[] = {{"Optimal", true, false},
                 {"Unknown", true, true},
                 {"Faulty", false, true},
                 {"NeedsAttention", false, true},
                 {"Unknown", false, false}};
    for (const auto& c : cases) {
        // Each case asks about controller 0 again, so an enclosure state remembered from the
        // previous case would hide the new one.
        CtrlDataManager::resetForTest();
        DriveDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        ak8ResetForTest();
        // Enclosure 252 of the default RAID controller in the case's state.
        std::string host = simDefaultHostText();
        const std::string optimal = R"("state": "Optimal",)";
        // The search for the state begins at the enclosure's id, so an optimal state earlier in
        // the text is left alone. If the id is missing, the inner npos makes the outer search
        // return npos as well, and the ASSERT catches both.
        size_t at = host.find(optimal, host.find(R"("id": 252)"));
        ASSERT_NE(at, std::string::npos);
        // The fault flag is written right behind the state, and the closing comma keeps the JSON
        // valid. The second case gives `"state": "Unknown", "fault": true,`.
        host.replace(at, optimal.size(),
                     std::string(R"("state": ")") + c.state + R"(", "fault": )" + (c.fault ? "true" : "false") + ",");
        start(host);
        TestController ctrl(0);
        U8 level = 0xFF;
        ArrayList<std::string> reasons(4);
        ASSERT_EQ(manager(ctrl)->getControllerStatus(&level, &reasons), 0);
        // The list is searched rather than counted, because the default controller's energy pack
        // warnings already put a reason there in every case. The level is not compared for the
        // same reason: those warnings raise it even without an enclosure finding.
        bool found = false;
        for (U16 i = 0; i < reasons.getCount(); ++i)
            found = found || reasons.get(i) == kFinding;
        EXPECT_EQ(found, c.found) << c.state << "/" << c.fault;
    }
}

}  // namespace
}  // namespace ctrltest
