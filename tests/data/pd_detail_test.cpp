// The detailed drive output against the drives of the default host, one per
// interface, in both writers: the members and their names, the detailed keys in their
// fixed order, both ports of the dual-ported SAS drive, the wear of a solid-state
// drive, the FIPS descriptor of the self-encrypting NVMe drive and the raw bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "data/drive/PdOutputTexts.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"
#include "output/OutputCapture.h"
#include "output/json/Writer.h"

namespace {

// Owns a controller identity and the controller built from it. id must stay declared before
// controller: members are initialised in declaration order, and the controller is constructed from
// id.get(). Destruction runs the other way round, so the identity outlives the controller. The oem
// value is what the tests vary, 1 by default and 3 for a Kle controller.
struct RaidController {
    explicit RaidController(U8 oem = 1) : id(new TriModeCtrlId(0, 0, 0, 0, 2, oem, 0, "SN", 0, 0, 0, 0, 0, "")) {}
    std::unique_ptr<TriModeCtrlId> id;
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

// Names come in the iteration order of the object, so the first, the last and the relative
// positions of keys can be checked on the result.
std::vector<std::string> keysOf(json::Object& o)
{
    std::vector<std::string> keys;
    for (json::Object::iterator it = o.Begin(); it != o.End(); ++it)
        keys.push_back(it->name);
    return keys;
}

// The keys of `all` that `keys` holds, in the order of `all`.
std::vector<std::string> inOrder(const std::vector<std::string>& keys, std::initializer_list<const char*> all)
{
    // Since the result follows `all`, comparing it shows which keys are present but says nothing
    // about their order in the output.
    std::vector<std::string> out;
    for (const char* k : all)
        if (std::find(keys.begin(), keys.end(), k) != keys.end())
            out.push_back(k);
    return out;
}

// The opposite of inOrder: the loop runs over the output's own keys, so comparing the result
// checks the order in which the first group was produced. Keys outside the group are dropped.
std::vector<std::string> firstGroup(const std::vector<std::string>& keys)
{
    std::vector<std::string> out;
    for (const std::string& k : keys)
        if (std::find(std::begin(kPdDetailFirstGroupKeys), std::end(kPdDetailFirstGroupKeys), k) !=
            std::end(kPdDetailFirstGroupKeys))
            out.push_back(k);
    return out;
}

// Builds the detailed output of one drive of the default host. SetUp and TearDown clear the three
// data managers, as their state is static and would otherwise carry over from one test to the
// next.
class PdDetailTest : public SimFacadeTest {
 protected:
    void SetUp() override
    {
        SimFacadeTest::SetUp();
        CtrlDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        DriveDataManager::resetForTest();
        startHost(sampleHost("default.json"));
        SimInstance& inst = *SimHost::instance().find(0);
        // The controller record gets the PCI position of simulated instance 0, so both describe
        // the same device.
        ctrl(0)->bus = static_cast<U8>(inst.pciBus);
        ctrl(0)->device = inst.pciDevice;
        ctrl(0)->function = inst.pciFunction;
    }
    void TearDown() override
    {
        // detailOn changes the writer type for the whole process, so it is put back here for the
        // tests that follow.
        json::WriterFactory::setWriterType(json::WriterFactory::LegacyWriter);
        DriveDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        SimFacadeTest::TearDown();
    }
    json::Object detail(U16 pid, U16 slot, json::WriterFactory::WriterType writer)
    {
        return detailOn(controller_, pid, slot, writer);
    }
    // The writer type has to be set before the output is built, because the member names depend on
    // it and not just the printing. 252 is the enclosure, seen again in the name /c0/e252/s10.
    json::Object detailOn(RaidController& on, U16 pid, U16 slot, json::WriterFactory::WriterType writer)
    {
        json::WriterFactory::setWriterType(writer);
        PdDataQki d(on.get(), new PdIdQki(252, slot, pid, 252));
        json::Object out;
        char ctrlText[] = "c0";
        // EXPECT and not ASSERT, because the fatal GoogleTest macros need a function that returns
        // void.
        EXPECT_EQ(d.PdInfoDetail(out, ctrlText, false), 0);
        return out;
    }
    RaidController controller_;
};

TEST_F(PdDetailTest, MembersAreNamedByTheWriter)
{
    // For the JSON writer the names are fixed texts; for the legacy writer below they carry the
    // path of the drive.
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    EXPECT_EQ(inOrder(keysOf(j), {"Drive Information", "Legacy Message", "Drive Detailed Information"}),
              (std::vector<std::string>{"Drive Information", "Legacy Message", "Drive Detailed Information"}));
    json::Object t = detail(11, 10, json::WriterFactory::LegacyWriter);
    std::vector<std::string> keys = keysOf(t);
    // The basic information comes first and the detailed part last in the legacy output.
    EXPECT_EQ(keys.front(), "Drive /c0/e252/s10");
    EXPECT_EQ(keys.back(), "Drive /c0/e252/s10 - Detailed Information");
}

TEST_F(PdDetailTest, DualPortedSasDriveShowsBothPathsAndItsWear)
{
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    // prop and the references taken from it point into j, which must stay alive while they are
    // used.
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    EXPECT_EQ(firstGroup(keys),
              (std::vector<std::string>{"Temperature(C)", "Serial Number", "Vendor", "Model", "WWN",
                                        "Firmware Revision Level", "Firmware Release Number", "Logical Sector Size",
                                        "Physical Sector Size", "Raw size", "Coerced size", "Capable Speed",
                                        "Capable Link Width", "Negotiated Link Width"}));
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Serial Number"]).Value(), "HY31C0077");
    // The value keeps its trailing blanks, unlike the serial number above.
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Firmware Release Number"]).Value(), "3.02    ");
    EXPECT_EQ(json::TrivialType_T<long>(prop["Estimated Life Remaining in Percent"]).Value(), 88);
    // (410 x 100 / 12 - 410) / 24 days
    EXPECT_EQ(json::TrivialType_T<long>(prop["Estimated Life Remaining in Days"]).Value(), 125);
    EXPECT_EQ(json::TrivialType_T<long>(prop["Device port count"]).Value(), 2);
    json::Array& paths = prop["Path Information"];
    ASSERT_EQ(paths.Size(), 2u);
    json::Object& primary = paths[0];
    json::Object& other = paths[1];
    EXPECT_EQ(json::TrivialType_T<std::string>(primary["SASAddress"]).Value(), "0x5000c500a1b2c3b1");
    // The primary path has a number as its DevicePID, the other path the text "-", so the two are
    // read as different types.
    EXPECT_EQ(json::TrivialType_T<long>(primary["DevicePID"]).Value(), 11);
    EXPECT_EQ(json::TrivialType_T<std::string>(primary["Path"]).Value(), "Primary");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["SASAddress"]).Value(), "0x5000c500a1b2c3b2");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["DevicePID"]).Value(), "-");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["Path"]).Value(), "Non-Primary");
    // The standard INQUIRY bytes of a SAS drive: a disk, SPC-4, response format 2.
    std::string inquiry = json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value();
    // A byte prints as two hex digits and a blank, so 12 characters are the first four bytes, and
    // the whole length must divide by 3.
    EXPECT_EQ(inquiry.substr(0, 12), "00 00 06 12 ");
    EXPECT_EQ(inquiry.size() % 3, 0u);
}

TEST_F(PdDetailTest, NvmeDriveShowsItsComplianceDescriptorAndIdentifyBytes)
{
    json::Object j = detail(8, 8, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    // Collected before any lookup by name, so the list shows the members as the output made them.
    std::vector<std::string> keys = keysOf(prop);
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Serial Number"]).Value(), "HYN0K1180           ");
    json::Object& fips = prop["Security Compliance Information"];
    std::vector<std::string> fipsKeys(std::begin(kPdComplianceKeys), std::end(kPdComplianceKeys));
    // The full key table is expected here, in its order, with nothing left out or added.
    EXPECT_EQ(keysOf(fips), fipsKeys);
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Related Standard"]).Value(), "FIPS 140-3");
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Overall Security level"]).Value(), "2");
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Descriptor Module Name"]).Value(),
              "Halcyon HN3840 Cryptographic Module");
    // 128 identify bytes, three characters each.
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value().size(), 384u);
    // The third group follows the second.
    auto at = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    // at gives the position of a key, or keys.size() if it is absent, so a missing key on the left
    // fails the comparison.
    EXPECT_LT(at("Device port count"), at("Path Information"));
    EXPECT_LT(at("Path Information"), at("Security Compliance Information"));
    EXPECT_LT(at("Security Compliance Information"), at("Inquiry Data"));
}

TEST_F(PdDetailTest, SataDriveTakesItsModelFromTheIdentifyData)
{
    json::Object j = detail(6, 6, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    // Rotation speed is shown and the wear estimate is not, as this drive is a hard disk.
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Model"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Hard Disk Drive RPM"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Estimated Life Remaining in Percent"), keys.end());
}

// Both ports of the dual-ported drive come in through their own connectors C0 and C1.
TEST_F(PdDetailTest, PortsNameTheirConnectorsOnlyOnAKleController)
{
    // The 3 is the oem value that makes this a Kle controller; the fixture's own controller_ has
    // 1.
    RaidController kle(3);
    json::Object k = detailOn(kle, 11, 10, json::WriterFactory::JSONWriter);
    json::Object& kprop = k["Drive Detailed Information"];
    // The two connector names are joined into one text, which ends in a blank.
    EXPECT_EQ(json::TrivialType_T<std::string>(kprop["Port Number"]).Value(), "C0 & C1 ");
    std::vector<std::string> keys = keysOf(kprop);
    // "Box" is asked for as well and is missing from the expected list, so the check also shows
    // that it is not printed.
    EXPECT_EQ(inOrder(keys, {"Box", "Port Number", "Path Information", "Connector Information"}),
              (std::vector<std::string>{"Port Number", "Path Information", "Connector Information"}));

    // Clears the drive manager between the controllers, so the second output does not start from
    // state left by the first.
    DriveDataManager::resetForTest();
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    keys = keysOf(prop);
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Port Number"), keys.end());
    json::Array& paths = prop["Path Information"];
    ASSERT_EQ(paths.Size(), 2u);
    // Without a port number the connectors are still told apart: a path gives an index, and the
    // list below gives the matching ConnId and name. The cast turns the generic array element into
    // an object that can be looked up by key.
    EXPECT_EQ(json::TrivialType_T<long>(static_cast<json::Object&>(paths[0])["ConnectorIndex"]).Value(), 0);
    EXPECT_EQ(json::TrivialType_T<long>(static_cast<json::Object&>(paths[1])["ConnectorIndex"]).Value(), 1);
    json::Array& conns = prop["Connector Information"];
    ASSERT_EQ(conns.Size(), 2u);
    for (long i = 0; i < 2; ++i) {
        json::Object& c = conns[static_cast<size_t>(i)];
        EXPECT_EQ(keysOf(c), (std::vector<std::string>{"ConnId", "Name", "Location", "Type"}));
        EXPECT_EQ(json::TrivialType_T<long>(c["ConnId"]).Value(), i);
        EXPECT_EQ(json::TrivialType_T<std::string>(c["Name"]).Value(), i ? "C1" : "C0");
        EXPECT_EQ(json::TrivialType_T<std::string>(c["Location"]).Value(), "Unknown");
        EXPECT_EQ(json::TrivialType_T<std::string>(c["Type"]).Value(), "SFF-8470 4X");
    }
    // A single-ported drive through C0: one connector, listed once.
    json::Object one = detail(6, 6, json::WriterFactory::JSONWriter);
    json::Array& oneConns = static_cast<json::Object&>(one["Drive Detailed Information"])["Connector Information"];
    // A connector is listed by its use, not once per possible port.
    EXPECT_EQ(oneConns.Size(), 1u);
}

// The whole detailed output of one drive per interface, as each writer prints it.
class PdDetailWholeTest : public PdDetailTest {
 protected:
    // Builds the output with detail() and renders it as text. The JSON form is taken from the
    // writer's static cache, the legacy form from a captured screen. Writer state is reset before
    // and after, so a document cannot run into the one before it.
    std::string printed(U16 pid, U16 slot, json::WriterFactory::WriterType writer)
    {
        json::Object out = detail(pid, slot, writer);
        json::Writer::resetForTest();
        json::WriterFactory::setWriterType(writer);
        std::string text;
        if (writer == json::WriterFactory::JSONWriter) {
            // The document as the JSON writer caches it, its XML escaping undone.
            json::WriterFactory::getWriter()->Write_i(out);
            const std::string escaped = json::Writer::outstr;
            // Undoes the escaping in a single pass over the source, so decoded text is not decoded
            // again: "&amp;lt;" becomes "&lt;" and not "<".
            for (size_t i = 0; i < escaped.size(); ++i) {
                static const std::pair<const char*, char> kEntities[] = {
                    {"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
                bool replaced = false;
                for (const auto& [entity, c] : kEntities)
                    if (escaped.compare(i, strlen(entity), entity) == 0) {
                        text += c;
                        // Moves to the last character of the entity, and the loop's own step goes
                        // past it: for "&quot;" that is 5 + 1 characters.
                        i += strlen(entity) - 1;
                        replaced = true;
                        break;
                    }
                // A character that starts none of the five entities is copied as it is, a lone '&'
                // included.
                if (!replaced)
                    text += escaped[i];
            }
        } else {
            ScreenCapture screen;
            json::Writer::setScreenForTest(screen.stream());
            json::Writer::Write(out);
            // Read inside the block, because the capture ends with it.
            text = screen.text();
        }
        json::Writer::resetForTest();
        return text;
    }
};

TEST_F(PdDetailWholeTest, EachInterfaceInBothWriters)
{
    struct Case {
        const char* file;
        U16 pid, slot;
        json::WriterFactory::WriterType writer;
    };
    const Case cases[] = {
        {"sas.txt", 11, 10, json::WriterFactory::LegacyWriter}, {"sas.json", 11, 10, json::WriterFactory::JSONWriter},
        {"sata.txt", 6, 6, json::WriterFactory::LegacyWriter},  {"sata.json", 6, 6, json::WriterFactory::JSONWriter},
        {"nvme.txt", 8, 8, json::WriterFactory::LegacyWriter},  {"nvme.json", 8, 8, json::WriterFactory::JSONWriter},
    };
    for (const Case& c : cases) {
        // Adds the file name to failure messages, which would otherwise not tell the six cases
        // apart.
        SCOPED_TRACE(c.file);
        // A file that cannot be opened leaves want empty, so the comparison fails and the case is
        // not passed over.
        std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/tests/data/expected/pd_detail/" + c.file);
        std::stringstream want;
        want << in.rdbuf();
        std::string got = printed(c.pid, c.slot, c.writer);
        EXPECT_EQ(got, want.str());
        // On a mismatch the actual text is saved in the test's temporary directory, for example as
        // pd_detail_sas.txt, where it can be compared with the expected file.
        if (got != want.str())
            std::ofstream(::testing::TempDir() + "pd_detail_" + c.file) << got;
    }
}

}  // namespace
