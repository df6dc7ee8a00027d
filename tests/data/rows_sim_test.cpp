// Drive and virtual-drive rows of the default host's RAID controller over the
// simulated firmware, compared whole, as the text and the JSON writers print them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/GraphSimSupport.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/volume/VolumeDataManager.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"
#include "output/OutputCapture.h"
#include "platform/HostJson.h"

namespace {

// Checks drives and virtual drives from the read of the host to the printed characters. Each test
// starts from the host that SetUp has read, looks an object up through m, vd or VolumeDataManager,
// lets it fill a JSON object or array, and hands that to printed with the writer wanted. A fill
// that returns non-zero fails the test. Expected strings are literal, so key order, blanks and
// line ends count as much as the values. VD 1 serves several tests, and its size, block count and
// running check have to agree between them.
class RowsSimTest : public GraphSimTest {
 protected:
    // The base fixture is set up first, and the host is read on top of it; the test bodies rely on
    // both having happened.
    void SetUp() override
    {
        GraphSimTest::SetUp();
        // A fatal failure in SetUp makes googletest skip the test body, so no row is compared on a
        // host that could not be read.
        ASSERT_NE(read(simDefaultHostText()), nullptr);
    }
};

TEST_F(RowsSimTest, VirtualDriveRowsWhole)
{
    // DG/VD pairs the drive group with the target, and the two need not match: targets 1 and 5
    // both lie in group 1. Target 0 is the row where CurrentCache and DefaultCache differ, so a
    // mix-up of the two shows there. Target 3 has no name and still prints its Name key with
    // nothing after it.
    struct Case {
        U16 target;
        const char* text;
    } cases[] = {
        {0,
         "DG/VD = 0/0\nTYPE = RAID1\nState = Optl\nAccess = RW\nCurrentCache = R,WT\nDefaultCache = R,WB\n"
         "Size = 1.091 TiB\nName = system\n"},
        {1,
         "DG/VD = 1/1\nTYPE = RAID5\nState = Optl\nAccess = RW\nCurrentCache = R,WB\nDefaultCache = R,WB\n"
         "Size = 976.562 GiB\nName = data\n"},
        {3,
         "DG/VD = 2/3\nTYPE = RAID10\nState = Optl\nAccess = RW\nCurrentCache = R,WB\nDefaultCache = R,WB\n"
         "Size = 1.746 TiB\nName = \n"},
        {5,
         "DG/VD = 1/5\nTYPE = RAID5\nState = Optl\nAccess = RW\nCurrentCache = NR,WT\nDefaultCache = NR,WT\n"
         "Size = 488.281 GiB\nName = scratch\n"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(vd(c.target), nullptr);
        json::Object row;
        ASSERT_EQ(vd(c.target)->getVdInfo(row), 0);
        EXPECT_EQ(printed(row, json::WriterFactory::LegacyWriter), c.text) << c.target;
    }
    json::Object row;
    ASSERT_EQ(vd(1)->getVdInfo(row), 0);
    // The search text runs from the opening brace to the closing one, so a key that is added,
    // dropped or moved inside VD 1's object breaks the match. Whatever the writer prints around
    // the object stays free.
    EXPECT_NE(printed(row, json::WriterFactory::JSONWriter)
                  .find("{\n\t&quot;DG/VD&quot; : &quot;1/1&quot;,\n\t&quot;TYPE&quot; : "
                        "&quot;RAID5&quot;,\n\t&quot;State&quot; : "
                        "&quot;Optl&quot;,\n\t&quot;Access&quot; : &quot;RW&quot;,\n\t&quot;CurrentCache&quot; : "
                        "&quot;R,WB&quot;,\n\t&quot;DefaultCache&quot; : &quot;R,WB&quot;,\n\t&quot;Size&quot; : "
                        "&quot;976.562 GiB&quot;,\n\t&quot;Name&quot; : &quot;data&quot;\n}"),
              std::string::npos);
}

TEST_F(RowsSimTest, ProgressRowsOfRunningChecks)
{
    // A virtual drive with nothing running is no error: the call returns 0 and leaves the object
    // empty, so callers have to test for emptiness and not for the status.
    json::Object none;
    ASSERT_EQ(vd(0)->getVdProgInfo(none), 0);
    EXPECT_TRUE(none.Empty());
    json::Object row;
    ASSERT_EQ(vd(1)->getVdProgInfo(row), 0);
    EXPECT_EQ(printed(row, json::WriterFactory::LegacyWriter),
              "DG/VD = 1/1\nOperation = Consistency Check\nProgress% = 42\nStatus = In progress\n"
              "Estimated Time Left = 1 Hours 25 Minutes\n");
    // The controller-wide table gathers the running operations under one heading. VD 5 is looked
    // for here because its row is not checked on its own above.
    json::Object info;
    EXPECT_EQ(VolumeDataManager::getInstance(ctrl.get())->readVolumeProgressInfo(info), 0);
    std::string text = printed(info, json::WriterFactory::LegacyWriter);
    EXPECT_NE(text.find("VD Operations Progress Information"), std::string::npos);
    EXPECT_NE(text.find("1/5"), std::string::npos);
}

TEST_F(RowsSimTest, ControllerSummaryOfVirtualDrives)
{
    json::Object summary;
    ASSERT_EQ(VolumeDataManager::getInstance(ctrl.get())->readBasicVolumeInfo(summary), 0);
    std::string json = printed(summary, json::WriterFactory::JSONWriter);
    EXPECT_NE(json.find("&quot;Virtual Drives&quot; : 4"), std::string::npos);
    // Rows follow the target number and not the drive group: 2/3 stands before 1/5 because 3 is
    // less than 5. A text that is not found gives npos, the largest size_t, so a missing 0/0 or
    // 1/1 fails the comparisons below.
    size_t v0 = json.find("0/0"), v1 = json.find("1/1"), v2 = json.find("2/3"), v3 = json.find("1/5");
    ASSERT_NE(v2, std::string::npos);
    EXPECT_LT(v0, v1);
    EXPECT_LT(v1, v2);
    EXPECT_LT(v2, v3);
    // The legend travels with the text writer only.
    EXPECT_NE(printed(summary, json::WriterFactory::LegacyWriter).find("Rec=Recovery|OfLn=OffLine"), std::string::npos);
}

TEST_F(RowsSimTest, DriveRowsWhole)
{
    // PID and slot are separate numbers: PID 20 sits in slot 5 and PID 11 in slot 10. The blanks
    // after a model are part of the expected text: the SAS models are filled up to 16 characters,
    // while the SATA model has no padding. The cases also cover five different State words and the
    // three interfaces.
    struct Case {
        U16 id;
        const char* text;
    } cases[] = {
        {17,
         "EID:Slt = 252:0\nPID = 17\nState = Conf\nStatus = Online\nDG = 0\nSize = 1.091 TiB\nIntf = SAS\n"
         "Med = HDD\nSED_Type = -\nSeSz = 512B\nModel = KS1200SAS10K    \nSp = U\nLU/NS Count = 1\nAlt-EID = -\n"},
        {20,
         "EID:Slt = 252:5\nPID = 20\nState = GHS\nStatus = Good\nDG = -\nSize = 1.637 TiB\nIntf = SAS\n"
         "Med = HDD\nSED_Type = -\nSeSz = 512B\nModel = KS1800SAS10K    \nSp = U\nLU/NS Count = 1\nAlt-EID = -\n"},
        {7,
         "EID:Slt = 252:7\nPID = 7\nState = JBOD\nStatus = Good\nDG = -\nSize = 894.253 GiB\nIntf = SATA\n"
         "Med = SSD\nSED_Type = -\nSeSz = 512B\nModel = HS960SATA\nSp = U\nLU/NS Count = 1\nAlt-EID = -\n"},
        {8,
         "EID:Slt = 252:8\nPID = 8\nState = UConf\nStatus = Good\nDG = -\nSize = 3.493 TiB\nIntf = NVMe\n"
         // Its model from the NVMe identify data, 40 characters.
         "Med = SSD\nSED_Type = Opal\nSeSz = 512B\nModel = HN3840U2                                \nSp = U\n"
         "LU/NS Count = 1\nAlt-EID = -\n"},
        {11,
         "EID:Slt = 252:10\nPID = 11\nState = UConfShld\nStatus = Good\nDG = -\nSize = 1.746 TiB\nIntf = SAS\n"
         // Dual-ported: its second port also into its own enclosure 252.
         "Med = SSD\nSED_Type = -\nSeSz = 512B\nModel = HS1920SAS       \nSp = D\nLU/NS Count = 1\n"
         "Alt-EID = 252\n"},
    };
    for (const Case& c : cases) {
        // The persistent ID alone picks the drive here; the other two arguments are the same for
        // each case.
        PhysicalDevice* pd = m->getPd(c.id, 0xFFFF, 0xFFFF);
        ASSERT_NE(pd, nullptr) << c.id;
        json::Object row;
        ASSERT_EQ(pd->PdInfo(row), 0);
        EXPECT_EQ(printed(row, json::WriterFactory::LegacyWriter), c.text) << c.id;
        std::string json = printed(row, json::WriterFactory::JSONWriter);
        // JSON carries the PID as a bare number. The comma in the search text closes it, so 17
        // cannot be satisfied by a longer number that begins with 17.
        EXPECT_NE(json.find("&quot;PID&quot; : " + std::to_string(c.id) + ",\n"), std::string::npos);
    }
    std::string legend = m->getPd(0, 0xFFFF, 0xFFFF)->getLegends();
    // The 41 characters end inside the word Number, far enough to tell the Slot wording of this
    // column from a legend that calls it a drive bay.
    EXPECT_EQ(legend.substr(0, 41), "EID-Enclosure Persistent ID|Slt-Slot Numb");
}

}  // namespace

namespace {

TEST_F(RowsSimTest, DetailSectionsInBothWriters)
{
    char c0[] = "c0";
    // The writer type is a static setting and is made before getVdDetldInfo fills the object. The
    // headings searched for differ by writer: /c0/v1 and VD1 Properties for text, VD Info and VD
    // Properties for JSON. Keep the setting ahead of the fill, and the same as the type given to
    // printed.
    json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
    json::Object text;
    // The last argument asks for the OS drive name: with true the key is printed, here as N/A, and
    // with false in the JSON half below it is absent.
    ASSERT_EQ(vd(1)->getVdDetldInfo(text, c0, true), 0);
    std::string printedText = printed(text, json::WriterFactory::LegacyWriter);
    const char* sections[] = {"/c0/v1 :", "Rec=Recovery|", "PDs for VD 1 :", "EID-Enclosure Persistent ID|",
                              "VD1 Properties :"};
    // Each search starts where the previous section was found, so the sections must come in the
    // listed order. After the loop, at marks the properties heading, from which the rest is
    // compared.
    size_t at = 0;
    for (const char* section : sections) {
        size_t next = printedText.find(section, at);
        ASSERT_NE(next, std::string::npos) << section;
        at = next;
    }
    // The comparison runs to the end of the output, so a new property has to be added here at its
    // exact place. The values tie in with the other rows of VD 1: 2048000000 blocks of 512 bytes
    // are 976.5625 GiB, shown there as 976.562, and the 42% is that of its progress row.
    EXPECT_EQ(
        printedText.substr(at),
        "VD1 Properties :\n==============\nStrip Size = 256 KiB\nBlock Size = 512\nNumber of Blocks = 2048000000\n"
        "Span Depth = 1\nNumber of Drives = 3\nDrive Write Cache Policy = Default\n"
        "Default Power Save Policy = Default\nCurrent Power Save Policy = Default\n"
        "Access Policy Status = VD has desired access\nAuto BGI = On\nSecured = No\nInit State = No Init\n"
        "Consistent = Yes\n"
        "Morphing = No\nCache Preserved = No\nBad Block Exists = No\nVD Ready for OS Requests = Yes\n"
        "Reached LD BBM failure threshold = No\nBackground Operations = Consistency Check (42%)\n"
        "Supported Erase Types = Simple, Normal, Thorough\nExposed to OS = Yes\n"
        "Creation Time(LocalTime yyyy/mm/dd hh:mm:sec) = 2026/02/01 00:00:00\n"
        "Default Cachebypass Mode = Cachebypass Not Performed For Any IOs\n"
        "Current Cachebypass Mode = Cachebypass Not Performed For Any IOs\n"
        "SCSI NAA Id = 65a1b000000010010000000000010001\nOS Drive Name = N/A\nDefault Unmap Policy = No\n"
        "Current Unmap Status = No\nDefault WriteSame Unmap Policy = No\nCurrent WriteSame Unmap Status = No\n"
        "LU/NS Count used per PD = 1\nData Format for I/O = None\n"
        "Serial Number = VD100000\n\n");

    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object js;
    ASSERT_EQ(vd(1)->getVdDetldInfo(js, c0, false), 0);
    std::string printedJson = printed(js, json::WriterFactory::JSONWriter);
    size_t info = printedJson.find("&quot;VD Info&quot; : {");
    size_t pds = printedJson.find("&quot;PDs&quot; : [");
    size_t props = printedJson.find("&quot;VD Properties&quot; : {");
    ASSERT_NE(info, std::string::npos);
    // Order is held by position: the basic row first, then the member drives, then the properties.
    EXPECT_LT(info, pds);
    EXPECT_LT(pds, props);
    EXPECT_EQ(printedJson.find("OS Drive Name"), std::string::npos);  // not asked for
    EXPECT_NE(printedJson.find("&quot;Number of Blocks&quot; : 2048000000,"), std::string::npos);
}

// Covers what VD 1 cannot show: more than one span, and a virtual drive whose creation time is
// printed as N/A. Two spans and four drives make two drives per span.
TEST_F(RowsSimTest, SpannedDriveDetail)
{
    char c0[] = "c0";
    json::WriterFactory::setWriterType(json::WriterFactory::JSONWriter);
    json::Object js;
    ASSERT_EQ(vd(3)->getVdDetldInfo(js, c0, false), 0);
    std::string out = printed(js, json::WriterFactory::JSONWriter);
    EXPECT_NE(out.find("&quot;TYPE&quot; : &quot;RAID10&quot;"), std::string::npos);
    EXPECT_NE(out.find("&quot;Span Depth&quot; : 2,"), std::string::npos);
    EXPECT_NE(out.find("&quot;Number of Drives&quot; : 4,"), std::string::npos);
    EXPECT_NE(out.find("&quot;Creation Time(LocalTime yyyy/mm/dd hh:mm:sec)&quot; : &quot;N/A&quot;"),
              std::string::npos);
    // The drives of both spans have to be listed; a walk that stopped after the first span would
    // miss two of them.
    for (const char* pd : {"252:13", "252:14", "252:15", "252:16"})
        EXPECT_NE(out.find(pd), std::string::npos) << pd;
}

}  // namespace
namespace {

// Both namespaces of the two-namespace NVMe drive are allocation units the firmware
// describes: the drive row and its LU/NS rows show each one's status and size.
TEST_F(RowsSimTest, NamespacesOfATwoNamespaceDrive)
{
    PhysicalDevice* pd = m->getPd(9, 0xFFFF, 0xFFFF);
    ASSERT_NE(pd, nullptr);
    json::Object row;
    ASSERT_EQ(pd->PdInfo(row), 0);
    // Differs from the row of PID 8, the same model and size, in PID, slot and an LU/NS count of 2
    // instead of 1.
    EXPECT_EQ(printed(row, json::WriterFactory::LegacyWriter),
              "EID:Slt = 252:9\nPID = 9\nState = UConf\nStatus = Good\nDG = -\nSize = 3.493 TiB\nIntf = NVMe\n"
              "Med = SSD\nSED_Type = Opal\nSeSz = 512B\nModel = HN3840U2                                \nSp = "
              "U\nLU/NS Count = 2\n"
              "Alt-EID = -\n");
    json::Array luns;
    ASSERT_EQ(pd->getAllLunInfo(luns), 0);
    json::Object table;
    // The key given to the array becomes the table's heading, and the line of equal signs below it
    // is as long as that key.
    table["LU/NS"] = luns;
    // Index counts from 0 while the namespace ID counts from 1, so the row of 0/2 has index 1.
    // Printed sizes need not add up: 1.746 and 1.746 make 3.492, while the drive row shows 3.493.
    EXPECT_EQ(printed(table, json::WriterFactory::LegacyWriter),
              "\nLU/NS :\n=====\n\n------------------------------------\nPID LUN/NSID Index Status      Size \n"
              "------------------------------------\n  9 0/1          0 Good   1.746 TiB \n"
              "  9 0/2          1 Good   1.746 TiB \n------------------------------------\n\n");
}

}  // namespace
