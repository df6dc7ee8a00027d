// The detailed drive output against the drives of the default host, one per
// interface, in both writers: the members and their names, the detailed keys in their
// fixed order, both ports of the dual-ported SAS drive, the wear of a solid-state
// drive, the FIPS descriptor of the self-encrypting NVMe drive and the raw bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "arklib/Ak8DeviceTestSupport.h"
#include "data/PdOutputTexts.h"
#include "data/config/ConfigDataManager.h"
#include "data/controller/CtrlDataManager.h"
#include "data/drive/DriveDataManager.h"
#include "data/drive/PdDataQki.h"
#include "facade/SimFacade.h"
#include "model/Controller.h"
#include "output/OutputCapture.h"
#include "output/json/Writer.h"
#include "wire/Qk8Opcodes.h"

namespace {

// The controller the drive data is read through. The oem value goes into the id and decides
// whether the output names ports: the tests use 3 for the controller that does and the default 1
// for the one that does not. The id must stay declared before the controller, whose initializer
// reads it.
struct RaidController {
    explicit RaidController(U8 oem = 1) : id(new TriModeCtrlId(0, 0, 0, 0, 2, oem, 0, "SN", 0, 0, 0, 0, 0, "")) {}
    std::unique_ptr<TriModeCtrlId> id;
    std::unique_ptr<TriModeController> controller{new TriModeController(id.get())};
    Controller* get() { return controller.get(); }
};

// Lists the member names in the order the object holds them, so comparing the result checks the
// order of the output as well as its content.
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
    // The result follows the order of `all`, so comparing it shows which keys are there and which
    // are not, but says nothing about their order. Keys C, A against A, B, C give A, C.
    std::vector<std::string> out;
    for (const char* k : all)
        if (std::find(keys.begin(), keys.end(), k) != keys.end())
            out.push_back(k);
    return out;
}

// Unlike inOrder(), this keeps the order of `keys`. Comparing the result with a literal list
// therefore checks the sequence in which the drive output wrote its first group.
std::vector<std::string> firstGroup(const std::vector<std::string>& keys)
{
    std::vector<std::string> out;
    for (const std::string& k : keys)
        if (std::find(std::begin(kPdDetailFirstGroupKeys), std::end(kPdDetailFirstGroupKeys), k) !=
            std::end(kPdDetailFirstGroupKeys))
            out.push_back(k);
    return out;
}

// Fixture that runs the default host and reads one drive's detailed output into a json::Object.
// The managers and the writer type are static state, so they are reset around each test. A test
// that reads through a second controller or changes the host resets the drive data itself.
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
        // The dual-ported drive's second port comes in through connector C1, over which
        // its enclosure is reached too: each path names a connector of its own.
        {
            // The simulated controller is shared state, so it is changed under the host's lock.
            // The inner block releases the lock before the rest of SetUp goes on.
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            inst.ctrl.enclosure(252)->sesPaths = {0, 1};
            inst.ctrl.drive(11)->altReceptacle = 1;
        }
        // Gives the facade's controller 0 the PCI bus, device and function of the simulated
        // instance, so that both sides carry the same address.
        ctrl(0)->bus = static_cast<U8>(inst.pciBus);
        ctrl(0)->device = inst.pciDevice;
        ctrl(0)->function = inst.pciFunction;
    }
    void TearDown() override
    {
        // The writer type outlives the test, so it goes back to the legacy writer here. The
        // managers are then reset in the reverse of the order used in SetUp, before the base class
        // takes down the host.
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
    json::Object detailOn(RaidController& on, U16 pid, U16 slot, json::WriterFactory::WriterType writer)
    {
        // The writer type has to be set before PdInfoDetail() runs, because the members are named
        // while the object is being built, not when it is printed.
        json::WriterFactory::setWriterType(writer);
        PdDataQki d(on.get(), new PdIdQki(252, slot, pid, 252));
        json::Object out;
        // This text becomes the controller part of the drive's path, as in /c0/e252/s10.
        char ctrlText[] = "c0";
        EXPECT_EQ(d.PdInfoDetail(out, ctrlText, false), 0);
        return out;
    }
    RaidController controller_;
};

// The same drive is read twice. The JSON writer gets fixed member names, while the legacy writer
// gets names that carry the drive's path. Only the legacy half checks positions, through the first
// and the last key.
TEST_F(PdDetailTest, MembersAreNamedByTheWriter)
{
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    EXPECT_EQ(inOrder(keysOf(j), {"Drive Information", "Legacy Message", "Drive Detailed Information"}),
              (std::vector<std::string>{"Drive Information", "Legacy Message", "Drive Detailed Information"}));
    json::Object t = detail(11, 10, json::WriterFactory::LegacyWriter);
    std::vector<std::string> keys = keysOf(t);
    EXPECT_EQ(keys.front(), "Drive /c0/e252/s10");
    EXPECT_EQ(keys.back(), "Drive /c0/e252/s10 - Detailed Information");
}

TEST_F(PdDetailTest, DualPortedSasDriveShowsBothPathsAndItsWear)
{
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    // This list is compared in order and in full: a first-group key that is added, missing or
    // moved fails here.
    EXPECT_EQ(firstGroup(keys),
              (std::vector<std::string>{"Temperature(C)", "Serial Number", "Vendor", "Model", "WWN",
                                        "Firmware Revision Level", "Firmware Release Number", "Logical Sector Size",
                                        "Physical Sector Size", "Raw size", "Coerced size", "Capable Speed",
                                        "Capable Link Width", "Negotiated Link Width"}));
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Serial Number"]).Value(), "HY31C0077");
    // The revision keeps the blanks that fill it up to eight characters. The output does not trim
    // them.
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Firmware Release Number"]).Value(), "3.02    ");
    // 88 percent left means 12 percent used, the divisor in the sum below. In whole numbers, 410 x
    // 100 / 12 is 3416, less the 410 hours already run is 3006, and 3006 / 24 gives 125 days.
    EXPECT_EQ(json::TrivialType_T<long>(prop["Estimated Life Remaining in Percent"]).Value(), 88);
    // (410 x 100 / 12 - 410) / 24 days
    EXPECT_EQ(json::TrivialType_T<long>(prop["Estimated Life Remaining in Days"]).Value(), 125);
    EXPECT_EQ(json::TrivialType_T<long>(prop["Device port count"]).Value(), 2);
    json::Array& paths = prop["Path Information"];
    // An ASSERT, because the lines below index both entries and must not run on a shorter array.
    ASSERT_EQ(paths.Size(), 2u);
    json::Object& primary = paths[0];
    json::Object& other = paths[1];
    EXPECT_EQ(json::TrivialType_T<std::string>(primary["SASAddress"]).Value(), "0x52e5a000a1b2c3b1");
    EXPECT_EQ(json::TrivialType_T<long>(primary["DevicePID"]).Value(), 11);
    EXPECT_EQ(json::TrivialType_T<std::string>(primary["Path"]).Value(), "Primary");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["SASAddress"]).Value(), "0x52e5a000a1b2c3b2");
    // The cell changes its type with the path: the primary path holds the drive's number, the
    // other one holds the string "-". That is why the two checks read it through different types.
    EXPECT_EQ(json::TrivialType_T<std::string>(other["DevicePID"]).Value(), "-");
    EXPECT_EQ(json::TrivialType_T<std::string>(other["Path"]).Value(), "Non-Primary");
    // The standard INQUIRY bytes of a SAS drive: a disk, SPC-4, response format 2.
    std::string inquiry = json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value();
    // Four bytes, each two hex digits and a blank, make the 12 characters compared. In the last
    // byte, 12, the low four bits are the response format 2.
    EXPECT_EQ(inquiry.substr(0, 12), "00 00 06 12 ");
    // The blank after the last byte stays too, so the length divides by three without a remainder.
    EXPECT_EQ(inquiry.size() % 3, 0u);
}

TEST_F(PdDetailTest, NvmeDriveShowsItsComplianceDescriptorAndIdentifyBytes)
{
    json::Object j = detail(8, 8, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    // The blanks that pad the NVMe serial number are part of the expected value, while the SAS
    // drive's serial number above has none.
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Serial Number"]).Value(), "HYN0K1180           ");
    json::Object& fips = prop["Security Compliance Information"];
    std::vector<std::string> fipsKeys(std::begin(kPdComplianceKeys), std::end(kPdComplianceKeys));
    // Compares the whole key list, so the descriptor must hold exactly these keys in this order.
    EXPECT_EQ(keysOf(fips), fipsKeys);
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Related Standard"]).Value(), "FIPS 140-3");
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Overall Security level"]).Value(), "2");
    EXPECT_EQ(json::TrivialType_T<std::string>(fips["Compliance Descriptor Module Name"]).Value(),
              "Holvarn HN3840 Cryptographic Module");
    // 128 identify bytes, three characters each.
    EXPECT_EQ(json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value().size(), 384u);
    // The third group follows the second.
    auto at = [&](const char* k) { return std::find(keys.begin(), keys.end(), k) - keys.begin(); };
    // at() gives a key's index, or keys.size() for a key that is not there. A missing left-hand
    // key therefore fails the comparison too, because no index is greater than that.
    EXPECT_LT(at("Device port count"), at("Path Information"));
    EXPECT_LT(at("Path Information"), at("Security Compliance Information"));
    EXPECT_LT(at("Security Compliance Information"), at("Inquiry Data"));
}

// The drive is a spinning disk: it must show its RPM and must not show the remaining life that the
// solid-state SAS drive has.
TEST_F(PdDetailTest, SataDriveTakesItsModelFromTheIdentifyData)
{
    json::Object j = detail(6, 6, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Model"), keys.end());
    EXPECT_NE(std::find(keys.begin(), keys.end(), "Hard Disk Drive RPM"), keys.end());
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Estimated Life Remaining in Percent"), keys.end());
}

// On a controller with several functions, the firmware's assignment list of a host
// drive's units decides the function keys: a unit the complete list does not name
// has neither key, whatever the unit's own record holds.
TEST_F(PdDetailTest, AssignmentListDecidesTheFunctionOfAHostDrivesUnit)
{
    std::string host = sampleHost("default.json");
    const std::string at = "\"staticInfo\": {";
    ASSERT_NE(host.find(at), std::string::npos);
    // Inserts the flag right after the opening brace, as the first member of the object. The
    // trailing comma joins it to the member that follows, so the text stays valid JSON.
    host.insert(host.find(at) + at.size(), " \"adapterOperations.supportMultiFunction\": 1,");
    startHost(host);
    json::Object j = detail(7, 7, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    std::vector<std::string> keys = keysOf(prop);
    // Stops the test if the unit has no section, before the section is read below.
    ASSERT_NE(std::find(keys.begin(), keys.end(), "LU/NS 0/- Properties"), keys.end());
    json::Object& unit = prop["LU/NS 0/- Properties"];
    std::vector<std::string> unitKeys = keysOf(unit);
    // This key shows that the unit's section was filled in. Without it, the two absences below
    // would hold for an empty section as well.
    EXPECT_NE(std::find(unitKeys.begin(), unitKeys.end(), "Logical Sector Size"), unitKeys.end());
    EXPECT_EQ(std::find(unitKeys.begin(), unitKeys.end(), "Mapped Function ID"), unitKeys.end());
    EXPECT_EQ(std::find(unitKeys.begin(), unitKeys.end(), "Host Namespace"), unitKeys.end());
}

// Both ports of the dual-ported drive come in through their own connectors C0 and C1.
TEST_F(PdDetailTest, PortsNameTheirConnectorsOnlyOnAKleController)
{
    // The value 3 is what makes the output name the ports. The same drive is read again further
    // down through controller_, which has the default value 1.
    RaidController kle(3);
    json::Object k = detailOn(kle, 11, 10, json::WriterFactory::JSONWriter);
    json::Object& kprop = k["Drive Detailed Information"];
    // The blank after the last connector belongs to the value, and the expected texts of the other
    // port tests have it too.
    EXPECT_EQ(json::TrivialType_T<std::string>(kprop["Port Number"]).Value(), "C0 & C1 ");
    std::vector<std::string> keys = keysOf(kprop);
    // "Box" is asked for but not expected, so this line also checks that the key is absent.
    EXPECT_EQ(inOrder(keys, {"Box", "Port Number", "Path Information", "Connector Information"}),
              (std::vector<std::string>{"Port Number", "Path Information", "Connector Information"}));

    // Drops the drive data read through the first controller, so that the second half starts
    // afresh with controller_.
    DriveDataManager::resetForTest();
    json::Object j = detail(11, 10, json::WriterFactory::JSONWriter);
    json::Object& prop = j["Drive Detailed Information"];
    keys = keysOf(prop);
    EXPECT_EQ(std::find(keys.begin(), keys.end(), "Port Number"), keys.end());
    // Without the port number the connectors are still there: each path carries its index, and the
    // connector list below names the same two.
    json::Array& paths = prop["Path Information"];
    ASSERT_EQ(paths.Size(), 2u);
    EXPECT_EQ(json::TrivialType_T<long>(static_cast<json::Object&>(paths[0])["ConnectorIndex"]).Value(), 0);
    EXPECT_EQ(json::TrivialType_T<long>(static_cast<json::Object&>(paths[1])["ConnectorIndex"]).Value(), 1);
    json::Array& conns = prop["Connector Information"];
    ASSERT_EQ(conns.Size(), 2u);
    for (long i = 0; i < 2; ++i) {
        json::Object& c = conns[static_cast<size_t>(i)];
        // The whole key list is compared, so a connector entry with an extra, missing or moved
        // member fails.
        EXPECT_EQ(keysOf(c), (std::vector<std::string>{"ConnId", "Name", "Location", "Type"}));
        EXPECT_EQ(json::TrivialType_T<long>(c["ConnId"]).Value(), i);
        EXPECT_EQ(json::TrivialType_T<std::string>(c["Name"]).Value(), i ? "C1" : "C0");
        EXPECT_EQ(json::TrivialType_T<std::string>(c["Location"]).Value(), "Unknown");
        EXPECT_EQ(json::TrivialType_T<std::string>(c["Type"]).Value(), "SFF-8470 4X");
    }
    // A single-ported drive through C0: one connector, listed once.
    json::Object one = detail(6, 6, json::WriterFactory::JSONWriter);
    json::Array& oneConns = static_cast<json::Object&>(one["Drive Detailed Information"])["Connector Information"];
    EXPECT_EQ(oneConns.Size(), 1u);
}

// The whole detailed output of one drive per interface, as each writer prints it.
class PdDetailWholeTest : public PdDetailTest {
 protected:
    // Gives the printed text of one drive. The JSON document is taken from the writer's static
    // buffer, the legacy text from a captured screen. The writer is reset before and after, so no
    // output of one case reaches the next.
    std::string printed(U16 pid, U16 slot, json::WriterFactory::WriterType writer)
    {
        json::Object out = detail(pid, slot, writer);
        json::Writer::resetForTest();
        // Sets the type once more after the reset, so that printing uses the same writer the
        // object was built for.
        json::WriterFactory::setWriterType(writer);
        std::string text;
        if (writer == json::WriterFactory::JSONWriter) {
            // The document as the JSON writer caches it, its XML escaping undone.
            json::WriterFactory::getWriter()->Write_i(out);
            const std::string escaped = json::Writer::outstr;
            // One pass over the escaped text: where an entity starts, its character is added,
            // otherwise the character at i itself. Replaced text is not looked at again, so
            // "&amp;lt;" becomes "&lt;" and not "<".
            for (size_t i = 0; i < escaped.size(); ++i) {
                static const std::pair<const char*, char> kEntities[] = {
                    {"&quot;", '"'}, {"&amp;", '&'}, {"&apos;", '\''}, {"&lt;", '<'}, {"&gt;", '>'}};
                bool replaced = false;
                for (const auto& [entity, c] : kEntities)
                    if (escaped.compare(i, strlen(entity), entity) == 0) {
                        text += c;
                        // The loop's own ++i takes the last step. For "&quot;" at index 10, i
                        // becomes 15 here and 16 at the next turn, just past the six characters.
                        i += strlen(entity) - 1;
                        replaced = true;
                        break;
                    }
                if (!replaced)
                    text += escaped[i];
            }
        } else {
            ScreenCapture screen;
            // The stream must be set before Write(), which prints to it. screen.text() then
            // returns what was written.
            json::Writer::setScreenForTest(screen.stream());
            json::Writer::Write(out);
            text = screen.text();
        }
        json::Writer::resetForTest();
        return text;
    }
};

// Compares the complete text with a stored file for each interface and writer, so any change in
// wording, order or spacing of the detailed output needs the matching files under
// expected/pd_detail changed as well.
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
        SCOPED_TRACE(c.file);
        std::ifstream in(std::string(ZYL_SOURCE_DIR) + "/tests/data/drive/expected/pd_detail/" + c.file);
        std::stringstream want;
        // A file that cannot be opened leaves `want` empty, so the comparison below fails for any
        // drive that prints something.
        want << in.rdbuf();
        std::string got = printed(c.pid, c.slot, c.writer);
        EXPECT_EQ(got, want.str());
        // On a mismatch the text that was printed is left in the test's temporary directory, for
        // example as pd_detail_sas.txt, where it can be compared with the expected file.
        if (got != want.str())
            std::ofstream(::testing::TempDir() + "pd_detail_" + c.file) << got;
    }
}

}  // namespace

namespace {

// One path of the dual-ported drive 11 as the firmware may report it.
struct PathEdit {
    // The index of the connector the path comes in through. The tests use 0 and 1 for C0 and C1, 9
    // for one the controller does not list, and 255 for none.
    int receptacle = -1;  // -1: as the firmware gave it
    // When false, the path's valid bit is cleared in the answer, while its address and its
    // connector stay as they are.
    bool valid = true;
    bool sameAddress = false;  // the SAS address of the other path
};

// The dual-ported drive's two paths (primary through C0, alternate through C1 into
// its own enclosure 252) rewritten in the firmware's answer.
class PdPathsTest : public PdDetailTest {
 protected:
    // Installs a hook that rewrites the firmware's answer before the library reads it. The edits
    // are captured by value, since the hook runs after this function has returned. Calling it
    // again replaces the hook and with it the earlier edits.
    void editPaths(PathEdit first, PathEdit second)
    {
        SimHost::instance().find(0)->dcmdAnswerHook = [=](U32 opcode, const U8* mbox, U32 buffer, U8* data,
                                                          U32 length) {
            // The drive's number stands in the first two bytes of the mailbox. It is copied out
            // with memcpy because the bytes need not be aligned for a U16.
            U16 pid;
            memcpy(&pid, mbox, 2);
            // Answers to other commands, about other drives or from other buffers pass unchanged.
            // The two path entries end at byte 8 + 2 x 16 = 40, so a shorter answer is left alone
            // instead of being written past its end.
            if (opcode != QK8_DCMD_PD_INFO_GET || pid != 11 || buffer != 6 || length < 8 + 2 * 16)
                return;
            const PathEdit edits[] = {first, second};
            for (int i = 0; i < 2; ++i) {
                // The entries are 16 bytes each and start at byte 8, so the first path is at 8 and
                // the second at 24. Within an entry, the address is in bytes 0 to 7, the valid
                // flag is bit 0 of byte 10, and the connector is byte 12.
                U8* p = data + 8 + 16 * i;
                if (edits[i].receptacle >= 0)
                    p[12] = static_cast<U8>(edits[i].receptacle);
                if (!edits[i].valid)
                    p[10] &= ~1u;
                // 1 - i is the other path: for the second one, the eight bytes at 8 are copied to
                // 24. The firmware then reports two paths to one port.
                if (edits[i].sameAddress)
                    memcpy(p, data + 8 + 16 * (1 - i), 8);
            }
        };
    }
    static std::vector<std::string> connectorNames(json::Object& prop)
    {
        std::vector<std::string> names;
        // Looks the key up before using it, so a drive without any connector gives an empty list.
        // The case with no connector on either path depends on this.
        if (prop.Find("Connector Information") == prop.End())
            return names;
        json::Array& conns = prop["Connector Information"];
        for (size_t i = 0; i < conns.Size(); ++i)
            names.push_back(json::TrivialType_T<std::string>(static_cast<json::Object&>(conns[i])["Name"]).Value());
        return names;
    }
};

// Shows that three outputs follow different rules. An invalid path gets no path entry and no part
// in the port number, yet its connector is still listed. A connector the controller does not list
// keeps its index in the path entry but appears in neither of the other two. Two paths through C0
// list it twice, but the port number names it once.
TEST_F(PdPathsTest, ConnectorsOfEachPath)
{
    struct Case {
        const char* what;
        PathEdit first, second;
        std::vector<std::string> connectorIndex;  // per path object
        std::vector<std::string> connectors;      // "Connector Information" names, in path order
        const char* portNumber;                   // null: no "Port Number"
    };
    // Shorthand for an edit that changes the connector and leaves the path valid with its own
    // address.
    auto at = [](int r) { return PathEdit{r}; };
    const Case cases[] = {
        {"as reported", {}, {}, {"0", "1"}, {"C0", "C1"}, "C0 & C1 "},
        {"no connector on the primary", at(255), {}, {"-", "1"}, {"C1"}, "C1 "},
        {"no connector on either", at(255), at(255), {"-", "-"}, {}, nullptr},
        {"an invalid path still names its connector", {}, PathEdit{-1, false}, {"0"}, {"C0", "C1"}, "C0 "},
        {"an invalid path without connector", {}, PathEdit{255, false}, {"0"}, {"C0"}, "C0 "},
        {"a connector the controller does not list", {}, at(9), {"0", "9"}, {"C0"}, "C0 "},
        {"one connector not listed before a known one", at(9), {}, {"9", "1"}, {"C1"}, "C1 "},
        {"both through C0", {}, at(0), {"0", "0"}, {"C0", "C0"}, "C0 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hook must be in place before the drive is read below, as the paths come from the
        // answer it rewrites.
        editPaths(c.first, c.second);
        RaidController kle(3);
        json::Object j = detailOn(kle, 11, 10, json::WriterFactory::JSONWriter);
        json::Object& prop = j["Drive Detailed Information"];
        json::Array& paths = prop["Path Information"];
        std::vector<std::string> indexes;
        for (size_t i = 0; i < paths.Size(); ++i) {
            json::Object& p = paths[i];
            // The cell is a number for a known index and the string "-" for connector 255. The
            // visitor turns either into text, so one expected list serves both.
            json::UnknownElement::const_toStringVisitor cell;
            static_cast<const json::UnknownElement&>(p["ConnectorIndex"]).Accept(cell);
            indexes.push_back(cell.str);
        }
        EXPECT_EQ(indexes, c.connectorIndex);
        EXPECT_EQ(connectorNames(prop), c.connectors);
        if (c.portNumber)
            EXPECT_EQ(json::TrivialType_T<std::string>(prop["Port Number"]).Value(), c.portNumber);
        else
            EXPECT_EQ(prop.Find("Port Number"), prop.End());
        // Drops the drive data while this round's controller still exists, and makes the next case
        // read its own edited answer.
        DriveDataManager::resetForTest();
    }
}

// The alternate places of a drive: other ports (other SAS addresses) or other paths
// to the same port (one SAS address), each from the valid alternate paths alone.
TEST_F(PdPathsTest, AlternatePortsAndPaths)
{
    struct Case {
        const char* what;
        PathEdit first, second;
        // The three texts the drive gives back: the enclosures of its alternate paths, then its
        // place as "enclosure:slot" under other ports or under other paths. A dash stands for
        // nothing to show.
        const char *altEnclosures, *multiport, *multipath;
        U16 ports;
    };
    // With two addresses the alternate place counts as another port; with one address it counts as
    // another path, and the number of ports given back is 2 both times. Once either path is
    // invalid that number is 1. With an invalid primary, the valid alternate is reported as
    // another path, not as another port.
    const Case cases[] = {
        {"two ports", {}, {}, "252", "252:10", "-", 2},
        {"two paths to one port", {}, PathEdit{-1, true, true}, "252", "-", "252:10", 2},
        {"the alternate path invalid", {}, PathEdit{-1, false}, "-", "-", "-", 1},
        {"an invalid primary: one address left", PathEdit{-1, false}, {}, "252", "-", "252:10", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        editPaths(c.first, c.second);
        // Asks the drive object directly, without building the detailed output. It is made after
        // editPaths(), so it reads the rewritten answer.
        PdDataQki d(controller_.get(), new PdIdQki(252, 10, 11, 252));
        char alt[64] = {}, multiport[64] = {}, multipath[64] = {};
        U16 ports = 0;
        ASSERT_EQ(d.getAtlpathDriveId(alt, ports), 0);
        ASSERT_EQ(d.getMultiportDriveId(multiport), 0);
        ASSERT_EQ(d.getMultipathDriveId(multipath), 0);
        EXPECT_STREQ(alt, c.altEnclosures);
        EXPECT_STREQ(multiport, c.multiport);
        EXPECT_STREQ(multipath, c.multipath);
        EXPECT_EQ(ports, c.ports);
    }
    // A single-ported drive has neither.
    SimHost::instance().find(0)->dcmdAnswerHook = nullptr;
    // Drive 6 has a single port and thus no alternate path, so both texts must be the dash.
    PdDataQki single(controller_.get(), new PdIdQki(252, 6, 6, 252));
    char multiport[64] = {}, multipath[64] = {};
    ASSERT_EQ(single.getMultiportDriveId(multiport), 0);
    ASSERT_EQ(single.getMultipathDriveId(multipath), 0);
    EXPECT_STREQ(multiport, "-");
    EXPECT_STREQ(multipath, "-");
}

}  // namespace

namespace {

// A designation descriptor of page 0x83: code set and protocol byte, type byte, designator.
std::vector<U8> designator(U8 byte0, U8 byte1, const std::vector<U8>& id)
{
    std::vector<U8> d = {byte0, byte1, 0, static_cast<U8>(id.size())};
    d.insert(d.end(), id.begin(), id.end());
    return d;
}

// The bytes of the string without a terminating zero, so the descriptor's length counts its
// characters and nothing more.
std::vector<U8> text(const std::string& s)
{
    return std::vector<U8>(s.begin(), s.end());
}

// The world-wide name each interface takes from page 0x83, as the drive answers it.
TEST_F(PdDetailTest, WorldWideNameFromTheIdentificationPage)
{
    // The low four bits of the first byte are the code set, 1 for binary and 3 for UTF-8, and the
    // high four bits are the protocol. The second byte holds the type: 3 is an NAA id, 8 a SCSI
    // name string. So 0x61 is a binary designator of protocol 6.
    const std::vector<U8> naa = designator(0x01, 0x03, {0x52, 0xE5, 0xA0, 0x00, 0xA1, 0xB2, 0xC3, 0xD4});
    const std::vector<U8> name = designator(0x03, 0x08, text("naa.52E5A000FFEE0011"));
    const std::vector<U8> later = designator(0x03, 0x08, text("naa.52E5A000FFEE0022"));
    const std::vector<U8> nvme = designator(0x61, 0x03, {0x2E, 0x5A, 0x0E, 0xB1, 0x21, 0x40, 0x00, 0x02});
    // With its header this descriptor takes 124 bytes, and the page header adds 4. The descriptor
    // that follows it starts at byte 128, the first one outside the 128 bytes read.
    const std::vector<U8> filler = designator(0x01, 0x02, std::vector<U8>(120, 0x11));
    struct Case {
        const char* what;
        U16 pid, slot;
        std::vector<std::vector<U8>> descriptors;
        int pageLength;  // -1: the descriptors' length
        const char* wwn;
    };
    // The same NAA descriptor gives a name on the SATA drive and "NA" on the other two, as each
    // interface looks for its own kind. The page length of 12 covers the NAA descriptor alone, so
    // the name string behind it is ignored although its bytes are there. The prefix "naa." is cut
    // off, and a string of three bytes is too short to hold it.
    const Case cases[] = {
        {"SAS: no SCSI name string", 11, 10, {naa}, -1, "NA"},
        {"SAS: the name string without its prefix", 11, 10, {naa, name}, -1, "52E5A000FFEE0011"},
        {"SAS: a later name string wins", 11, 10, {name, later}, -1, "52E5A000FFEE0022"},
        {"SAS: past the page length", 11, 10, {naa, name}, 12, "NA"},
        {"SAS: a name string of three bytes", 11, 10, {designator(0x03, 0x08, text("naa"))}, -1, "NA"},
        {"SAS: beyond the 128 bytes read", 11, 10, {filler, name}, -1, "NA"},
        {"NVMe: the designator of protocol 6", 8, 8, {naa, nvme}, -1, "2E5A0EB121400002"},
        {"NVMe: no descriptor of protocol 6", 8, 8, {naa}, -1, "NA"},
        {"SATA: the first designator", 6, 6, {naa}, -1, "52E5A000A1B2C3D4"},
        {"SATA: too short for a designator", 6, 6, {designator(0x01, 0x03, {0x52, 0xE5})}, -1, "NA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<U8> page = {0x00, 0x83, 0, 0};
        for (const std::vector<U8>& d : c.descriptors)
            page.insert(page.end(), d.begin(), d.end());
        // The length field does not count the page's own four header bytes. A page with only the
        // NAA descriptor is 16 bytes long and gives 12, stored with the high byte first.
        U32 length = c.pageLength >= 0 ? static_cast<U32>(c.pageLength) : static_cast<U32>(page.size() - 4);
        page[2] = static_cast<U8>(length >> 8);
        page[3] = static_cast<U8>(length);
        // 0x12 is the INQUIRY command. The lowest bit of cdb[1] asks for a vital product data page
        // and cdb[2] names it, so the standard INQUIRY data and other pages stay as the drive
        // gives them. The copy is cut to the room the caller offers, and the page is captured by
        // value.
        ak8test::patchAnswer(*SimHost::instance().find(0), 0x12, [page](const U8* cdb, U8* data, U32 room) {
            if ((cdb[1] & 1) && cdb[2] == 0x83)
                memcpy(data, page.data(), std::min<size_t>(room, page.size()));
        });
        json::Object j = detail(c.pid, c.slot, json::WriterFactory::JSONWriter);
        json::Object& prop = j["Drive Detailed Information"];
        EXPECT_EQ(json::TrivialType_T<std::string>(prop["WWN"]).Value(), c.wwn);
        // Without this the next case could get the data read for this one, since several cases use
        // the same drive.
        DriveDataManager::resetForTest();
    }
}

// A SATA drive of two LUNs: its identify data (1000 bytes a LUN) does not fit the first
// read, and the second, full read still brings the identify and page 0x83 data.
TEST_F(PdDetailTest, IdentifyDataOfEveryLunBeyondTheFirstRead)
{
    // One LUN is the plain case to compare with; two LUNs need the second read. The same values
    // are expected for both, apart from the LUN count.
    for (int luns : {1, 2}) {
        SCOPED_TRACE(luns);
        std::string host = sampleHost("default.json");
        const std::string at = R"("wwn": "0x52E5A0A1B2C30060",)";
        // Puts the entry back unchanged and adds the LUN count behind it, so the other values of
        // the drive stay as they are in the host file.
        host.replace(host.find(at), at.size(), at + R"( "luns": )" + std::to_string(luns) + ",");
        // SetUp has already started a host, so the managers are emptied before the changed one
        // starts. Each round does the same for the next.
        DriveDataManager::resetForTest();
        ConfigDataManager::resetForTest();
        CtrlDataManager::resetForTest();
        startHost(host);
        json::Object j = detail(6, 6, json::WriterFactory::JSONWriter);
        json::Object& row = j["Drive Information"];
        EXPECT_EQ(json::TrivialType_T<long>(row["LU/NS Count"]).Value(), luns);
        // The model and the name below come from different data, the identify data and page 0x83.
        // Checking both shows that the full read brought each of them for either number of LUNs.
        EXPECT_EQ(json::TrivialType_T<std::string>(row["Model"]).Value(), "OR4000SA7K2");
        json::Object& prop = j["Drive Detailed Information"];
        EXPECT_EQ(json::TrivialType_T<std::string>(prop["WWN"]).Value(), "52E5A0A1B2C30060");
        // 128 identify bytes, three characters each.
        EXPECT_EQ(json::TrivialType_T<std::string>(prop["Inquiry Data"]).Value().size(), 384u);
    }
}

}  // namespace
