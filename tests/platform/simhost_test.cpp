// The simulated host: its description reader, the management interface registry,
// the driver callbacks and their faults, the driver's and firmware's refusals and
// the files it reads.
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <regex>
#include <thread>

#include "platform/SimFixture.h"
#include "platform/sim/model/JsonIo.h"
#include "support/ScratchFolder.h"
#include "wire/qk8/LogicalDrive.h"

namespace {

// Adds nothing to SimFixture; it only gives these tests a suite of their own. load(), open(),
// driverRows(), userCalls and dir_ all come from the fixture.
class SimHostTest : public SimFixture {};

// One description that must be refused. Since only the start of the message is compared, an entry
// may stop before the part that varies: the changeCount case ends at "not a number" and leaves out
// the range.
struct BadDescription {
    const char* what;
    std::string text;
    const char* error;  // the start of the message
};

// A RAID controller with one enclosure of four slots and the given objects.
std::string site(const std::string& objects)
{
    // `objects` is pasted after the drives inside the controller, so it has to begin with a comma
    // or be empty. Drives 0 and 1 are Onln, an array member's state, so the caller must put them
    // in an array; the case that passes an empty string is refused for just that. Drive 2 is free,
    // and device id 9 is taken by the enclosure's SES device.
    return simHostOf(0, R"("controller": {"enclosures": [{"id": 252, "slots": 4, "sesId": 9}],
      "drives": [
        {"id": 0, "enclosure": 252, "slot": 0, "sizeBlocks": 1000000, "state": "Onln"},
        {"id": 1, "enclosure": 252, "slot": 1, "sizeBlocks": 1000000, "state": "Onln"},
        {"id": 2, "enclosure": 252, "slot": 2, "sizeBlocks": 1000000, "state": "UGood"}])" +
                            objects + "}");
}

// Each text should carry a single fault, since the parser reports one message and the test
// compares its start. The message names the path of the key, with indexes counted from 0, and then
// the reason.
TEST_F(SimHostTest, BadDescriptionsAreRefusedWithTheKeyAndTheReason)
{
    // Syntax faults are placed one column past the offending character: in "[instance 0]" the "i"
    // stands in column 2 and column 3 is expected. In the cases that share an array, 999296 blocks
    // are accepted for the first virtual drive and 256 more are not, and a start at 999424 is
    // already beyond the end, so an array of drives of 1000000 blocks holds somewhat less than
    // they do. In the overlap case drive 3 covers blocks 0 to 1279 and drive 4 begins at 1152.
    const BadDescription cases[] = {
        {"not JSON", "[instance 0]\n", "line 1, column 3: "},
        {"syntax fault on line 3", "{\"format\": \"zylcli2-host\",\n \"version\": 1,\n \"instances\": [,]}",
         "line 3, column 17: "},
        {"no format", R"({"instances": []})", "(top): not a host description"},
        {"unknown top key", R"({"format": "zylcli2-host", "version": 1, "hosts": []})", "(top): unknown key \"hosts\""},
        {"unknown instance key", simHostOf(0, R"("bogus": 1)"), "instances[0]: unknown key \"bogus\""},
        {"wrong type", simHostOf(0, R"("adapter": {"pciDevice": "three"})"),
         "instances[0].adapter.pciDevice: not a number from 0 to 31"},
        {"out of range", simHostOf(0, R"("adapter": {"pciDevice": 40})"),
         "instances[0].adapter.pciDevice: not a number from 0 to 31"},
        {"negative", simHostOf(0, R"("driver": {"changeCount": -1})"), "instances[0].driver.changeCount: not a number"},
        {"instance twice", simHost(simInstance(0) + "," + simInstance(0)),
         "instances[1].instance: instance 0 given twice"},
        {"instance beyond the driver's", simHostOf(2000), "instances[0].instance: not a number from 0 to 1023"},
        {"unknown IOC facts field", simHostOf(0, R"("iocFacts": {"NoSuchField": 1})"),
         "instances[0].iocFacts: unknown IOC facts field \"NoSuchField\""},
        {"unknown controller field", simHostOf(0, R"("controller": {"staticInfo": {"noSuchField": 1}})"),
         "instances[0].controller.staticInfo: unknown field \"noSuchField\""},
        {"field name with a NUL in it",
         simHostOf(0, R"("controller": {"psocInfo": {"siliconID\u0000xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx": 1}})"),
         "instances[0].controller.psocInfo: unknown field \"siliconID\\x00xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\""},
        {"field wider than its bits", simHostOf(0, R"("controller": {"staticInfo": {"raidLevels.raidLevel_5": 2}})"),
         "instances[0].controller.staticInfo.raidLevels.raidLevel_5: not a number from 0 to 1"},
        {"count that follows from the configuration",
         simHostOf(0, R"("controller": {"dynamicInfo": {"ldPresentCount": 3}})"),
         "instances[0].controller.dynamicInfo.ldPresentCount: follows from the configuration"},
        {"drive in two arrays", site(R"(, "arrays": [{"drives": [0, 1]}, {"drives": ["252:1"]}])"),
         "instances[0].controller: arrays[1].drives: drive 1 is in two arrays"},
        {"slot beyond its enclosure", simHostOf(0, R"("controller": {"enclosures": [{"id": 252, "slots": 4}],
                         "drives": [{"enclosure": 252, "slot": 4, "sizeBlocks": 10}]})"),
         "instances[0].controller: drives[0].slot: slot 4 beyond enclosure 252 of 4 slots"},
        {"two drives in one slot", simHostOf(0, R"("controller": {"enclosures": [{"id": 252, "slots": 4}],
                         "drives": [{"enclosure": 252, "slot": 1, "sizeBlocks": 10},
                                    {"enclosure": 252, "slot": 1, "sizeBlocks": 10}]})"),
         "instances[0].controller: drives[1].slot: slot 1 of enclosure 252 holds two drives"},
        {"drive in no enclosure", simHostOf(0, R"("controller": {"drives": [{"enclosure": 7, "sizeBlocks": 10}]})"),
         "instances[0].controller: drives[0].enclosure: no enclosure 7"},
        {"virtual drive larger than its array", site(R"(, "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 3, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 1000064}])"),
         "instances[0].controller: virtualDrives[0].sizeBlocks: larger than its array"},
        {"virtual drives that do not fit together", site(R"(, "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 3, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 999296},
                                     {"targetId": 4, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 256}])"),
         "instances[0].controller: virtualDrives[1].sizeBlocks: larger than its array"},
        {"virtual drives on the same blocks", site(R"(, "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 3, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 1280,
                                      "startBlock": 0},
                                     {"targetId": 4, "array": 0, "raid": 1, "stripKiB": 64, "sizeBlocks": 128,
                                      "startBlock": 1152}])"),
         "instances[0].controller: virtualDrives[0].startBlock: overlaps virtual drive 4"},
        {"virtual drive starting beyond its array", site(R"(, "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 3, "array": 0, "raid": 1, "stripKiB": 64, "startBlock": 999424}])"),
         "instances[0].controller: virtualDrives[0].startBlock: beyond the end of array 0"},
        {"level the array cannot carry", site(R"(, "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 3, "array": 0, "raid": 5}])"),
         "instances[0].controller: virtualDrives[0].raid: RAID 5 cannot be built on 2 drives"},
        {"state its members contradict", site(R"(, "arrays": [{"drives": [0, 1]}],
                   "virtualDrives": [{"targetId": 3, "array": 0, "raid": 1, "state": "Dgrd"}])"),
         "instances[0].controller: virtualDrives[0].state: Dgrd, but its members make it Optl"},
        {"virtual drive on a drive's id",
         site(R"(, "arrays": [{"drives": [0, 1]}], "virtualDrives": [{"targetId": 2, "array": 0, "raid": 1}])"),
         "instances[0].controller: virtualDrives[0].targetId: device id 2 is held by drive 2"},
        {"virtual drive on an SES device's id",
         site(R"(, "arrays": [{"drives": [0, 1]}], "virtualDrives": [{"targetId": 9, "array": 0, "raid": 1}])"),
         "instances[0].controller: virtualDrives[0].targetId: device id 9 is held by the SES device of enclosure 252"},
        {"target list naming a device twice",
         simHostOf(
             0,
             R"("driver": {"targets": [{"devHandle": 16, "persistentId": 3}, {"devHandle": 17, "persistentId": 3}]})"),
         "instances[0].driver.targets[1].persistentId: persistent id 3 given twice"},
        {"target list giving a handle twice",
         simHostOf(
             0,
             R"("driver": {"targets": [{"devHandle": 16, "persistentId": 3}, {"devHandle": 16, "persistentId": 4}]})"),
         "instances[0].driver.targets[1].devHandle: device handle 16 given twice"},
        {"array member not in an array", site(""),
         "instances[0].controller: drives[0].state: an array member's state for a drive in no array"},
        {"spare of no spare state", site(R"(, "arrays": [{"drives": [0, 1]}], "hotSpares": [{"drive": 2}])"),
         "instances[0].controller: hotSpares[0].drive: drive 2 is not in the state GHS"},
        {"unknown drive state", simHostOf(0, R"("controller": {"drives": [{"sizeBlocks": 10, "state": "Online"}]})"),
         "instances[0].controller.drives[0].state: not one of Onln, Offln"},
        {"override without opcode", simHostOf(0, R"("overrides": {"dcmd": [{"fwStatus": 3}]})"),
         "instances[0].overrides.dcmd[0]: an override needs its opcode"},
        {"bad mailbox field", simHostOf(0, R"("overrides": {"dcmd": [{"opcode": 1, "mailbox": {"q9": 1}}]})"),
         "instances[0].overrides.dcmd[0].mailbox: \"q9\" is not a mailbox field"},
        {"byte too wide", simHostOf(0, R"("overrides": {"dcmd": [{"opcode": 1, "buffers": {"2": {"u8@0": 256}}}]})"),
         "instances[0].overrides.dcmd[0].buffers.2.u8@0: not a number from 0 to 255"},
        {"bad hex byte", simHostOf(0, R"("overrides": {"dcmd": [{"opcode": 1, "buffers": {"2": {"hex@0": "0g"}}}]})"),
         "instances[0].overrides.dcmd[0].buffers.2.hex@0: bad hexadecimal byte \"0g\""},
        {"record beyond the bound",
         simHostOf(0, R"("overrides": {"dcmd": [{"opcode": 1, "buffers": {"2": {"size": 2000000}}}]})"),
         "instances[0].overrides.dcmd[0].buffers.2.size: not a number from 0 to 1048576"},
        {"records together beyond the bound (a short description asking for gigabytes)",
         simHostOf(
             0, std::string(R"("overrides": {"dcmd": [)") +
                    [] {
                        // Builds the list in code because the fault needs many entries. Every
                        // record has the greatest size allowed for one, so the bound on a single
                        // record does not answer first.
                        std::string o;
                        // 64 records of 1048576 bytes make exactly 67108864, which is still
                        // allowed; the 65th goes over, so the message names index 64.
                        for (int i = 0; i < 65; ++i)
                            o += std::string(i ? "," : "") + R"({"opcode": 1, "buffers": {"2": {"size": 1048576}}})";
                        return o;
                    }() +
                    "]}"),
         "instances[0].overrides.dcmd[64].buffers.2: the records of the description hold more than 67108864 bytes in "
         "all"},
        {"page byte too wide", simHostOf(0, R"("overrides": {"pages": [{"type": 1, "number": 0, "u8@3": 256}]})"),
         "instances[0].overrides.pages[0].u8@3: not a number from 0 to 255"},
        {"page field unknown", simHostOf(0, R"("overrides": {"pages": [{"type": 1, "number": 0, "x8@3": 1}]})"),
         "instances[0].overrides.pages[0]: unknown key \"x8@3\""},
        {"signed number above 2^63",
         simHostOf(0, R"("controller": {"drives": [{"sizeBlocks": 10, "temperature": 18446744073709551615}]})"),
         "instances[0].controller.drives[0].temperature: not a number from -40 to 150"},
        {"too many drives",
         simHostOf(
             0, std::string(R"("controller": {"drives": [)") +
                    [] {
                        // The entries are empty objects, which is enough because the expected
                        // message is about their number and not about what a drive lacks.
                        std::string d;
                        // 1025 entries are one more than the bound of 1024.
                        for (int i = 0; i < 1025; ++i)
                            d += std::string(i ? "," : "") + "{}";
                        return d;
                    }() +
                    "]}"),
         "instances[0].controller.drives: more than 1024 entries"},
    };
    for (const BadDescription& c : cases) {
        // A new model for each case, so that the check for emptiness below speaks of this parse
        // and not of an earlier one.
        SimHostModel model;
        std::string error;
        EXPECT_FALSE(simParseHost(c.text, model, error)) << c.what;
        // Cuts the message to the length of the expected start. If the parser gave no message at
        // all, the empty string differs from the expected text and the case still fails.
        EXPECT_EQ(error.substr(0, strlen(c.error)), c.error) << c.what << ": " << error;
        EXPECT_TRUE(model.instances.empty()) << c.what;  // never half-loaded
    }
}

// The state of a virtual drive follows its members: each span by its rows (offline,
// failed, rebuilding and lost members hold no data) against its level's redundancy,
// the worst span the drive's; spanned drives may share their arrays.
TEST_F(SimHostTest, VirtualDriveStateFollowsItsMembers)
{
    // One set of drives with the arrays and virtual drives laid over them. The virtual drives give
    // no state of their own, so what the parser stores is what it worked out from the members.
    struct Case {
        const char* what;
        // The index serves as device id and as slot number. The enclosure below has four slots, so
        // a case can have at most four drives.
        std::vector<const char*> states;  // drive i in slot i
        std::string arrays, virtualDrives;
        // In the order in which the description lists the virtual drives, not in the order of
        // their target ids.
        std::vector<U8> expected;  // by virtual drive
    };
    // Single arrays for the cases with one span, named after their number of drives.
    const std::string two = R"([{"drives": [0, 1]}])", three = R"([{"drives": [0, 1, 2]}])",
                      four = R"([{"drives": [0, 1, 2, 3]}])";
    // Two mirrored pairs for RAID 10: "array": 0 names the first span and "spans": [1] adds array
    // 1 as the second.
    const std::string spans = R"([{"drives": [0, 1]}, {"drives": [2, 3]}])";
    // Target ids after the drives' ids.
    const std::string raid1 = R"([{"targetId": 8, "array": 0, "raid": 1}])",
                      raid0 = R"([{"targetId": 8, "array": 0, "raid": 0}])",
                      raid5 = R"([{"targetId": 8, "array": 0, "raid": 5}])",
                      raid6 = R"([{"targetId": 8, "array": 0, "raid": 6}])",
                      raid10 = R"([{"targetId": 8, "array": 0, "spans": [1], "raid": 1}])";
    // A "lost" entry stands for a row whose drive is gone altogether, so such a case lists fewer
    // drives than its array has rows. RAID 6 goes through three steps: one member missing is
    // partially degraded, two are degraded and three are offline, while RAID 5 is degraded at one
    // and offline at two. In the last case drive 3 is offline in span 1, which both virtual drives
    // use, so both are degraded.
    const Case cases[] = {
        {"RAID 1 whole", {"Onln", "Onln"}, two, raid1, {QK8_LD_STATE_OPTIMAL}},
        {"RAID 1 with an offline member", {"Onln", "Offln"}, two, raid1, {QK8_LD_STATE_DEGRADED}},
        {"RAID 1 with none left", {"Offln", "Failed"}, two, raid1, {QK8_LD_STATE_OFFLINE}},
        {"RAID 1 that lost a member",
         {"Onln"},
         R"([{"drives": [0], "lost": [{"row": 1}]}])",
         raid1,
         {QK8_LD_STATE_DEGRADED}},
        {"RAID 0 with a failed member", {"Onln", "Failed"}, two, raid0, {QK8_LD_STATE_OFFLINE}},
        {"RAID 5 rebuilding one", {"Onln", "Rbld", "Onln"}, three, raid5, {QK8_LD_STATE_DEGRADED}},
        {"RAID 5 without two", {"Offln", "Onln", "Failed"}, three, raid5, {QK8_LD_STATE_OFFLINE}},
        {"RAID 6 without one", {"Onln", "Onln", "Offln", "Onln"}, four, raid6, {QK8_LD_STATE_PARTIALLY_DEGRADED}},
        {"RAID 6 without two", {"Offln", "Onln", "Offln", "Onln"}, four, raid6, {QK8_LD_STATE_DEGRADED}},
        {"RAID 6 without three", {"Offln", "Failed", "Offln", "Onln"}, four, raid6, {QK8_LD_STATE_OFFLINE}},
        {"RAID 10 whose span 0 lost a member",
         {"Onln", "Onln", "Onln"},
         R"([{"drives": [0], "lost": [{"row": 1}]}, {"drives": [1, 2]}])",
         raid10,
         {QK8_LD_STATE_DEGRADED}},
        {"RAID 10 with a span gone", {"Offln", "Offln", "Onln", "Onln"}, spans, raid10, {QK8_LD_STATE_OFFLINE}},
        {"two RAID 10 drives on the same spans",
         {"Onln", "Onln", "Onln", "Offln"},
         spans,
         R"([{"targetId": 8, "array": 0, "spans": [1], "raid": 1, "sizeBlocks": 4096},
               {"targetId": 9, "array": 0, "spans": [1], "raid": 1}])",
         {QK8_LD_STATE_DEGRADED, QK8_LD_STATE_DEGRADED}},
    };
    for (const Case& c : cases) {
        // Writes the drive list as JSON by hand. For the states Onln and Offln it gives drive 0 in
        // slot 0 and drive 1 in slot 1, both of 1000000 blocks, separated by a comma from the
        // second entry on.
        std::string drives;
        for (size_t i = 0; i < c.states.size(); ++i)
            drives += std::string(i ? ", " : "") + R"({"id": )" + std::to_string(i) +
                      R"(, "enclosure": 252, "slot": )" + std::to_string(i) + R"(, "sizeBlocks": 1000000, "state": ")" +
                      c.states[i] + "\"}";
        SimHostModel model;
        std::string error;
        // An ASSERT and not an EXPECT, because a refused description leaves no instance and the
        // at(0) below would throw.
        ASSERT_TRUE(simParseHost(
            simHostOf(0, R"("controller": {"enclosures": [{"id": 252, "slots": 4}], "drives": [)" + drives +
                             R"(], "arrays": )" + c.arrays + R"(, "virtualDrives": )" + c.virtualDrives + "}"),
            model, error))
            << c.what << ": " << error;
        // Compares all states as one vector, so a missing or an additional virtual drive fails the
        // case as well as a wrong state.
        std::vector<U8> states;
        for (const SimVirtualDrive& vd : model.instances.at(0).ctrl.virtualDrives)
            states.push_back(vd.state);
        EXPECT_EQ(states, c.expected) << c.what;
    }
}

// Messages stay short and printable whatever the description holds: long keys are cut, control
// characters are escaped, and deep nesting is refused.
TEST_F(SimHostTest, MessagesQuoteOnlyAShortPartOfTheDescription)
{
    // The key is far longer than the message may be, so a parser that quoted it whole would break
    // the bound of 120 characters.
    std::string longKey(5000, 'k');
    std::string error;
    SimHostModel model;
    EXPECT_FALSE(simParseHost(simHostOf(0, "\"" + longKey + "\": 1"), model, error));
    EXPECT_LT(error.size(), 120u) << error;
    // The dots after the last "k" show that the key was cut and that its beginning is still
    // quoted.
    EXPECT_NE(error.find("kkk..."), std::string::npos) << error;
    // A control character inside a key is shown escaped.
    EXPECT_FALSE(simParseHost(simHostOf(0, "\"a\\u0001b\": 1"), model, error));
    // The description holds the JSON escape for character 1, which the parser decodes. The message
    // must show it as the four characters \x01 and not as the raw byte.
    EXPECT_NE(error.find("a\\x01b"), std::string::npos) << error;
    // Nesting is bounded.
    EXPECT_FALSE(simParseHost(std::string(100, '[') + std::string(100, ']'), model, error));
    // The brackets are balanced, so the depth of 100 is what is wrong here and not the syntax.
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
}

// Guards the bundled hosts against changes of the parser: a key that becomes unknown or a tighter
// range shows here with the file's name and the parser's message.
TEST_F(SimHostTest, EverySampleHostParses)
{
    // Counts the files that were really parsed, because a loop over a folder without hosts would
    // pass with nothing tested.
    int hosts = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZYL_SOURCE_DIR) + "/platform/hosts")) {
        if (e.path().extension() != ".json")
            continue;
        SimHostModel model;
        std::string error;
        EXPECT_TRUE(simParseHost(slurp(e.path()), model, error)) << e.path() << ": " << error;
        EXPECT_FALSE(model.instances.empty()) << e.path();
        ++hosts;
    }
    // A lower bound, so that new sample hosts can be added without touching the test.
    EXPECT_GE(hosts, 7);
    // The built-in default is the bundled sample host.
    EXPECT_EQ(std::string(simDefaultHostText()), slurp(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/default.json"));
}

// What keeps the list "The sample hosts" of a hosts folder's README from being the folder:
// a host file without an item, an item for a file that is not there, an item out of name
// order. The list is the section between its heading and the next, an item a line
// "- `<file>`".
std::vector<std::string> hostListFaults(const std::string& folder)
{
    // Works in three steps: collect the host files, cut the list out of the README, then compare
    // both ways. An empty result means that list and folder agree. Faults come in a fixed order,
    // first the files without an item in name order, then the faults of the items in list order,
    // and the tests rely on that order.
    std::vector<std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (e.path().extension() == ".json")
            files.push_back(e.path().filename().string());
    }
    // A directory is read in no particular order. The sort makes the result repeatable, and the
    // binary search below depends on it.
    std::sort(files.begin(), files.end());
    const std::string readme = slurp(folder + "/README.md");
    // The newlines on both sides make the heading match as a whole line only, not as part of a
    // longer heading or of running text.
    const size_t from = readme.find("\n## The sample hosts\n");
    if (from == std::string::npos)
        return {"README.md has no section \"The sample hosts\""};
    // The search starts one character further on, because the heading found above itself begins
    // with "\n## " and would be found again at `from`, leaving an empty section.
    const size_t to = readme.find("\n## ", from + 1);
    // Without a following heading the section runs to the end of the README.
    const std::string list = readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
    std::vector<std::string> items;
    // An item counts only at the start of a line, so the continuation lines of a long item and
    // file names quoted in running text are passed over. The group takes the name between the
    // backquotes.
    const std::regex item(R"re(\n- `([^`]+)`)re");
    for (std::sregex_iterator at(list.begin(), list.end(), item), end; at != end; ++at)
        items.push_back((*at)[1]);
    std::vector<std::string> faults;
    for (const std::string& file : files) {
        // A linear search, because the items are in the order of the README, and whether that
        // order is sorted is still to be checked.
        if (std::find(items.begin(), items.end(), file) == items.end())
            faults.push_back("no item for " + file);
    }
    for (size_t i = 0; i < items.size(); ++i) {
        // Asked for each item, so a name that stands twice in the list without a file gives this
        // fault twice.
        if (!std::binary_search(files.begin(), files.end(), items[i]))
            faults.push_back("an item for " + items[i] + ", which the folder does not hold");
        // Each item is compared with the one before it only. After alpha and delta, beta is out of
        // order once; a repeated item that does not follow its twin directly shows up as a break
        // in the order.
        if (i > 0 && items[i] == items[i - 1])
            faults.push_back("two items for " + items[i]);
        else if (i > 0 && items[i] < items[i - 1])
            faults.push_back(items[i] + " comes after " + items[i - 1] + ": the list is in name order");
    }
    return faults;
}

// The real list is the folder.
TEST_F(SimHostTest, TheSampleHostListIsTheFolder)
{
    // Comparing with an empty vector instead of testing empty() makes a failure print the faults
    // themselves.
    EXPECT_EQ(hostListFaults(std::string(ZYL_SOURCE_DIR) + "/platform/hosts"), std::vector<std::string>{});
}

// On a planted folder the check finds a missing, an extra, a misordered and a repeated
// item, and reads only its own section.
TEST_F(SimHostTest, TheSampleHostListCheckFindsWhatDiffersFromTheFolder)
{
    // The planted folder lets the check be tried against known faults, so that a check which finds
    // nothing cannot pass for a list without faults.
    ScratchFolder dir("hosts");
    ASSERT_FALSE(dir.path().empty());
    for (const char* name : {"alpha.json", "beta.json", "delta.json", "gamma.json"})
        dir.write(name, "{}");
    // A file with another extension needs no item; if it were counted, a further fault would show
    // in the expected lists below.
    dir.write("notes.txt", "");
    // Puts an item in the section before the list and one in the section after it. If the check
    // read too far in either direction, "instance" or "zeta.json" would be reported as a file the
    // folder does not hold.
    auto readme = [](const std::string& items) {
        return "# Hosts\n\n## Instance\n\n- `instance`: not a host\n\n## The sample hosts\n\n" + items +
               "\n## The state file\n\n- `zeta.json`: not in the list\n";
    };
    dir.write("README.md",
              readme("- `alpha.json`: first\n- `delta.json`: a host whose item runs\n  over two lines\n"
                     "- `beta.json`: out of order\n- `omega.json`: no such file\n- `omega.json`: again\n"));
    // gamma.json comes first because missing items are gathered before the list is walked. The
    // second omega.json gives two faults, one for the absent file and one for the repetition.
    // delta.json gives none although its text runs over two lines.
    const std::vector<std::string> expected = {
        "no item for gamma.json",
        "beta.json comes after delta.json: the list is in name order",
        "an item for omega.json, which the folder does not hold",
        "an item for omega.json, which the folder does not hold",
        "two items for omega.json",
    };
    EXPECT_EQ(hostListFaults(dir.path()), expected);

    // Items with and without a description are both accepted, since only the name in backquotes is
    // read.
    dir.write("README.md", readme("- `alpha.json`: first\n- `beta.json`\n- `delta.json`\n- `gamma.json`\n"));
    EXPECT_EQ(hostListFaults(dir.path()), std::vector<std::string>{});
    dir.write("README.md", "# Hosts\n");
    // A README without the section gives this single fault; the files are not also reported one by
    // one.
    EXPECT_EQ(hostListFaults(dir.path()), std::vector<std::string>{"README.md has no section \"The sample hosts\""});
}

// The addresses the sample hosts give are NAA 5 names whose company part has its
// local bit set: an invented company, never one registered to a maker.
TEST_F(SimHostTest, SampleHostAddressesNameNoRegisteredCompany)
{
    // Takes only the four keys that hold such an address, written as 0x and exactly 16 digits.
    // Group 1 is the key and group 2 the digits. It works on the raw text, so no parser can change
    // the value first.
    const std::regex address(R"re("(sasAddress|wwn|wwid|logicalId)"\s*:\s*"0x([0-9A-Fa-f]{16})")re");
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZYL_SOURCE_DIR) + "/platform/hosts")) {
        if (e.path().extension() != ".json")
            continue;
        const std::string text = slurp(e.path());
        for (std::sregex_iterator it(text.begin(), text.end(), address), end; it != end; ++it) {
            // 16 hexadecimal digits are exactly 64 bits, so the conversion cannot overflow.
            const U64 v = std::stoull((*it)[2].str(), nullptr, 16);
            // A name of this kind has 4 bits of type, 24 bits of company and 36 bits that the
            // company assigns. The shift drops the last part and the mask the type:
            // 0x5020000000000001 becomes 0x5020000 and then 0x020000.
            const U32 company = static_cast<U32>(v >> 36) & 0xFFFFFF;
            EXPECT_EQ(v >> 60, 5u) << e.path().filename() << ": " << (*it)[0];
            // Tests bit 1 of the company's first byte, the one that marks a locally administered
            // number. In the example 0x020000 the first byte is 0x02, so the bit is set.
            EXPECT_NE(company & 0x020000, 0u) << e.path().filename() << ": " << (*it)[0];
            ++seen;
        }
    }
    // If the keys were renamed or the addresses written in another form, the pattern would match
    // nothing and the loop would check nothing; this bound makes that a failure.
    EXPECT_GT(seen, 50);
}

// One attempt to open an interface. Name, vendor, version and number of callbacks must all fit a
// registered one.
struct SignatureCase {
    const char* what;
    const char* name;
    const char* vendor;
    U32 version;
    U32 callbacks;
    // HVK_OK or the error code expected; after HVK_OK the test also has a handle to give back.
    int opens;  // the result of the init
};

TEST_F(SimHostTest, RegistryOpensOnlyRegisteredInterfacesWithTheirTable)
{
    // Instances 0 and 5 leave a gap, so that an instance between two registered ones can be asked
    // for.
    load(simHost(simInstance(0) + "," + simInstance(5)));
    // The version carries the instance number in bits 16 to 23, so instance 5 is 0xFB050000. The
    // wrong version is therefore the one of instance 1 under the name of instance 0. A signature
    // that fits no interface is "not found", unlike the malformed tables further down, which are a
    // bad parameter.
    const SignatureCase cases[] = {
        {"instance 0", "qtl_mpi3Ioctl0", "Quantrel", 0xFB000000, 15, HVK_OK},
        {"instance 5", "qtl_mpi3Ioctl5", "Quantrel", 0xFB050000, 15, HVK_OK},
        {"gap", "qtl_mpi3Ioctl1", "Quantrel", 0xFB010000, 15, HVK_ERR_NOT_FOUND},
        {"wrong vendor", "qtl_mpi3Ioctl0", "Other", 0xFB000000, 15, HVK_ERR_NOT_FOUND},
        {"wrong version", "qtl_mpi3Ioctl0", "Quantrel", 0xFB010000, 15, HVK_ERR_NOT_FOUND},
        {"wrong table", "qtl_mpi3Ioctl0", "Quantrel", 0xFB000000, 14, HVK_ERR_NOT_FOUND},
    };
    // The rows stay unchanged through this loop, so one table serves all cases; the loop over the
    // faults below needs a new one each time.
    std::vector<HvkMgmtCallbackInfo> rows = driverRows(&SimFixture::userCallback);
    for (const SignatureCase& c : cases) {
        HvkMgmtSignature sig{};
        hvk_NameFormat(sig.name, "%s", c.name);
        hvk_NameInitialize(sig.vendor, c.vendor);
        sig.version = c.version;
        sig.numCallbacks = c.callbacks;
        sig.callbacks = rows.data();
        HvkMgmtHandle h = 0;
        EXPECT_EQ(hvk_MgmtUserInit(&sig, 0, &h), c.opens) << c.what;
        // Only a successful init leaves a handle to destroy. Without this the count of open
        // handles at the end would not be 0.
        if (c.opens == HVK_OK) {
            EXPECT_EQ(hvk_MgmtUserDestroy(h), 0) << c.what;
        }
    }
    // Rows of the wrong size or in the wrong place are refused.
    struct RowFault {
        const char* what;
        void (*spoil)(std::vector<HvkMgmtCallbackInfo>&);
    } faults[] = {
        {"MPT block of 28 bytes", [](std::vector<HvkMgmtCallbackInfo>& r) { r[3].parmSizes[0] = 28; }},
        {"rows 16 and 17 swapped", [](std::vector<HvkMgmtCallbackInfo>& r) { std::swap(r[0], r[1]); }},
        {"event callback without its function", [](std::vector<HvkMgmtCallbackInfo>& r) { r[10].callback = nullptr; }},
        {"kernel row of type 1", [](std::vector<HvkMgmtCallbackInfo>& r) { r[5].parmTypes[0] = 1; }},
    };
    for (const RowFault& f : faults) {
        // Built anew for each fault, because `spoil` changes the table in place and the faults
        // would otherwise add up.
        std::vector<HvkMgmtCallbackInfo> bad = driverRows(&SimFixture::userCallback);
        f.spoil(bad);
        HvkMgmtSignature sig{};
        hvk_NameFormat(sig.name, "%s", "qtl_mpi3Ioctl0");
        hvk_NameInitialize(sig.vendor, "Quantrel");
        sig.version = 0xFB000000;
        sig.numCallbacks = 15;
        sig.callbacks = bad.data();
        HvkMgmtHandle h = 0;
        // The name, vendor, version and count are those of instance 0, so the refusal can only
        // come from the rows.
        EXPECT_EQ(hvk_MgmtUserInit(&sig, 0, &h), HVK_ERR_BAD_PARAM) << f.what;
    }
    // Covers both loops: what was opened has been destroyed, and a refused init must leave no
    // handle behind.
    EXPECT_EQ(hvkOpenHandleCount(), 0u);
    EXPECT_NE(hvk_MgmtUserDestroy(12345), 0);
    EXPECT_NE(hvk_MgmtUserBegin(12345), 0);
    char name[32];
    // 40 characters do not fit the 32 bytes of the buffer, and the caller has to learn of it from
    // the result.
    EXPECT_NE(hvk_NameFormat(name, "%s", std::string(40, 'x').c_str()), 0);
}

// Absent names are answered from a list of the registered ones: the list follows
// every change of the registry, also after it was read.
TEST_F(SimHostTest, RegistryAnswersFollowEveryNewHost)
{
    std::vector<HvkMgmtCallbackInfo> rows = driverRows(&SimFixture::userCallback);
    // Hides the fixture's open() in this test, because here the result of the init matters and not
    // the handle.
    auto open = [&](U32 instance) {
        HvkMgmtSignature sig{};
        hvk_NameFormat(sig.name, "%s%d", "qtl_mpi3Ioctl", static_cast<int>(instance));
        hvk_NameInitialize(sig.vendor, "Quantrel");
        // Name and version must name the same instance: for 2 the version is 0xFB020000.
        sig.version = 0xFB000000 | (instance << 16);
        sig.numCallbacks = 15;
        sig.callbacks = rows.data();
        HvkMgmtHandle h = 0;
        int r = hvk_MgmtUserInit(&sig, 0, &h);
        // The handle is given back at once, so no open handle is left when the next host is
        // loaded.
        if (r == HVK_OK)
            hvk_MgmtUserDestroy(h);
        return r;
    };
    load(simHost(simInstance(0)));
    // Asks for the absent instance first, so that the list of names has been read before instance
    // 1 is registered. Without this step an outdated list would go unnoticed.
    EXPECT_EQ(open(1), HVK_ERR_NOT_FOUND);
    EXPECT_EQ(open(0), HVK_OK);
    // Loading replaces the host and does not add to it, so instance 0 must be gone afterwards.
    load(simHost(simInstance(1)));
    EXPECT_EQ(open(1), HVK_OK) << "registered after the last answer";
    EXPECT_EQ(open(0), HVK_ERR_NOT_FOUND) << "gone with the host before";
    EXPECT_EQ(open(2), HVK_ERR_NOT_FOUND);
}

TEST_F(SimHostTest, InvocationsReachOnlyKernelCallbacksOfTheTable)
{
    // Uses numbers both as hexadecimal strings and as plain ones; the description takes either.
    load(simHostOf(0, R"("adapter": {"pciDeviceId": "0x7E51", "pciBus": "0x3b", "pciDevice": 3, "pciFunction": 1,
                                    "states": [1]}, "driver": {"name": "zylmpi3"})"));
    HvkMgmtHandle h = open(0);
    AK8_DRV_ADAPTER_INFO info;
    // Filled with a pattern so that a field the driver leaves alone does not look like a proper
    // zero, above all ret_val.
    memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, &info), 0);
    EXPECT_EQ(info.ret_val, 0u);
    EXPECT_EQ(info.pciDeviceId, 0x7E51u);
    EXPECT_EQ(info.pciBus, 0x3b);
    // The device number sits in the low five bits and the function above them: device 3 and
    // function 1 give 3 + 32 = 35.
    EXPECT_EQ(info.pciDevFunc, 3 | 1 << 5);
    EXPECT_EQ(info.adp_state, 1);
    EXPECT_STREQ(info.driverName, "zylmpi3");
    // 26 is the program's own callback, 15 and 31 are not in the table.
    U8 block[32] = {};
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_EVENT_NOTIFY, 1, block), HVK_ERR_NO_CALLBACK);
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, 15, 1, block), HVK_ERR_NO_CALLBACK);
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, 31, 1, block), HVK_ERR_NO_CALLBACK);
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, nullptr), HVK_ERR_BAD_PARAM);
    // The handle is checked as well: 999 was not given out by the registry, so the call must not
    // reach any instance.
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(999, 0, DIRIRE_IOCINFO, 1, block), HVK_ERR_BAD_HANDLE);
}

// Each callback id reaches its own handler: a zeroed block of the callback's size
// comes back with the handler's answer in the place its block keeps it; the ids the
// driver does not serve are refused and leave the block alone.
TEST_F(SimHostTest, EveryCallbackIdReachesItsOwnHandler)
{
    // kUnserved is a mark for the table and not an answer of the driver. kUntouched is a pattern
    // that none of the expected answers equals, so a slot that was not written can be told from
    // one that was.
    constexpr U32 kUnserved = ~0u, kInvalid = 0x0BAD0016, kUntouched = 0xA5A5A5A5;
    struct IdCase {
        U32 id;
        size_t size;
        // The offset differs from block to block, which is why the table keeps it. A handler that
        // took the block for another type would write its answer elsewhere and leave the pattern
        // here.
        size_t retAt;  // where the block keeps the driver's answer
        U32 ret;       // the answer to a zeroed block; kUnserved: refused
    } cases[] = {
        {15, 32, 0, kUnserved},
        {DIRIRE_IOCINFO, sizeof(AK8_DRV_ADAPTER_INFO), offsetof(AK8_DRV_ADAPTER_INFO, ret_val), 0},
        {DIRIRE_PCICONFIG, sizeof(AK8_DRV_PCI_CONFIG), offsetof(AK8_DRV_PCI_CONFIG, ret_val), 0},
        {DIRIRE_RESERVED_18, 16, 12, 0},
        // No message and no entry list: the driver refuses it before the firmware sees it.
        {DIRIRE_MPT_COMMAND, sizeof(AK8_DRV_MPT_COMMAND), offsetof(AK8_DRV_MPT_COMMAND, ret_val), kInvalid},
        {DIRIRE_RESET_COMMAND, sizeof(AK8_DRV_RESET), offsetof(AK8_DRV_RESET, ret_val), kInvalid},  // type 0
        {DIRIRE_ENABLE_LOG_DATA, sizeof(AK8_DRV_ENABLE_LOG_DATA), offsetof(AK8_DRV_ENABLE_LOG_DATA, ret_val), 0},
        {DIRIRE_GET_LOG_DATA, sizeof(AK8_DRV_GET_LOG_DATA), offsetof(AK8_DRV_GET_LOG_DATA, ret_val), kInvalid},
        {DIRIRE_CHANGE_COUNT, sizeof(AK8_DRV_CHANGE_COUNT), offsetof(AK8_DRV_CHANGE_COUNT, ret_val), 0},
        {DIRIRE_GET_ALL_TGT_INFO, sizeof(AK8_DRV_TGT_INFO), offsetof(AK8_DRV_TGT_INFO, ret_val), 0},
        {DIRIRE_ENABLE_PEL, sizeof(AK8_DRV_ENABLE_PEL), offsetof(AK8_DRV_ENABLE_PEL, ret_val), 0},
        {DIRIRE_EVENT_NOTIFY, 32, 0, kUnserved},  // the program's own
        {DIRIRE_QUERY_HDB, sizeof(AK8_DRV_QUERY_HDB), offsetof(AK8_DRV_QUERY_HDB, ret_val), 0},
        {DIRIRE_REPOST_HDB, sizeof(AK8_DRV_REPOST_HDB), offsetof(AK8_DRV_REPOST_HDB, ret_val), kInvalid},
        {DIRIRE_UPLOAD_HDB, sizeof(AK8_DRV_UPLOAD_HDB), offsetof(AK8_DRV_UPLOAD_HDB, ret_val), kInvalid},
        {DIRIRE_REFRESH_HDB, sizeof(AK8_DRV_REFRESH_HDB), offsetof(AK8_DRV_REFRESH_HDB, ret_val), 0},
        {31, 32, 0, kUnserved},
    };
    load(simHostOf(0));
    HvkMgmtHandle h = open(0);
    for (const IdCase& c : cases) {
        std::vector<U8> block(c.size, 0);
        // Only the answer's slot gets the pattern; the rest stays zero, since the expected answers
        // are those to a zeroed block.
        memcpy(&block[c.retAt], &kUntouched, 4);
        // Two results are kept apart: the call's own, which tells whether the driver was reached,
        // and the one in the block, which is the driver's answer. A refused command still returns
        // HVK_OK here.
        int r = hvk_MgmtUserCallbackInvokeInt(h, 0, c.id, 1, block.data());
        U32 ret = 0;
        memcpy(&ret, &block[c.retAt], 4);
        if (c.ret == kUnserved) {
            EXPECT_EQ(r, HVK_ERR_NO_CALLBACK) << c.id;
            EXPECT_EQ(ret, kUntouched) << c.id;
        } else {
            EXPECT_EQ(r, HVK_OK) << c.id;
            EXPECT_EQ(ret, c.ret) << std::hex << c.id;
        }
        // The registry refuses what the table does not serve before the driver sees it.
        EXPECT_EQ(SimHost::instance().find(0)->calls[c.id], c.ret == kUnserved ? 0u : 1u) << c.id;
    }
}

TEST_F(SimHostTest, UserCallbackIsDeliveredToBegunHandlesOnly)
{
    // userCalls is cleared before anything can be delivered, so that it counts this test's calls
    // only.
    load(simHostOf(0));
    userCalls = 0;
    HvkMgmtHandle h = open(0);
    // The handle is open but not begun. The return value is the number of handles reached, so it
    // is 0 here and 1 after the begin.
    EXPECT_EQ(hvkDeliverUserCallback("qtl_mpi3Ioctl0", DIRIRE_EVENT_NOTIFY, true), 0u);
    ASSERT_EQ(hvk_MgmtUserBegin(h), 0);
    EXPECT_EQ(hvkDeliverUserCallback("qtl_mpi3Ioctl0", DIRIRE_EVENT_NOTIFY, true), 1u);
    EXPECT_EQ(userCalls.load(), 1);
    hvk_MgmtUserDestroy(h);
    // Destroying the handle is enough to end delivery; the test makes no separate call to end it
    // first.
    EXPECT_EQ(hvkDeliverUserCallback("qtl_mpi3Ioctl0", DIRIRE_EVENT_NOTIFY, true), 0u);
}

TEST_F(SimHostTest, InvocationsFromManyThreads)
{
    // The two instances have different change counts, so an answer that comes from the wrong
    // instance shows as a wrong number.
    load(simHost(simInstance(0, R"("driver": {"changeCount": 3})") + "," +
                 simInstance(1, R"("driver": {"changeCount": 4})")));
    HvkMgmtHandle h0 = open(0), h1 = open(1);
    // Counted by eight threads at once, hence atomic. The threads only count, and the check is
    // made after they have ended.
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) {
                AK8_DRV_CHANGE_COUNT b{};
                // Odd threads use instance 1 and even ones instance 0. `t` is captured by value,
                // because the loop variable changes while the threads run.
                HvkMgmtHandle h = t % 2 ? h1 : h0;
                if (hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &b) != 0 ||
                    b.changeCount != (t % 2 ? 4 : 3))
                    wrong++;
            }
        });
    // All threads must have ended before `wrong` and the call counters are read, and before the
    // locals they refer to go out of scope.
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(wrong.load(), 0);
    // The call counters belong to the host, so they are read under its lock.
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    // 8 threads with 200 calls each make 1600. A lower sum would mean that calls were lost when
    // two threads counted at the same time.
    EXPECT_EQ(SimHost::instance().find(0)->calls[DIRIRE_CHANGE_COUNT] +
                  SimHost::instance().find(1)->calls[DIRIRE_CHANGE_COUNT],
              1600u);
}

TEST_F(SimHostTest, InjectedFaultSequences)
{
    // The keys under "callbacks" are callback ids: 23 is the change count and 21 the enabling of
    // log data. The lists are used up one entry per call, "invoke" as the result of the call
    // itself and "retVal" as the answer in the block.
    load(simHostOf(0, R"("adapter": {"states": [1, 3, 4]},
                        "faults": {"callbacks": {"23": {"invoke": [0, "0x0BAD0006"], "retVal": ["0x0BAD011F"]},
                                                 "21": {"delayMs": 120}}})"));
    HvkMgmtHandle h = open(0);
    // One read more than there are states, to see what follows the end of the list.
    U8 states[4];
    for (U8& s : states) {
        AK8_DRV_ADAPTER_INFO info{};
        hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, &info);
        s = info.adp_state;
    }
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[1], 3);
    EXPECT_EQ(states[2], 4);
    EXPECT_EQ(states[3], 4);  // the last state stays
    AK8_DRV_CHANGE_COUNT c{};
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &c), 0);
    // First call: "invoke" gives 0, so the driver is reached, and the answer is the first
    // "retVal".
    EXPECT_EQ(c.ret_val, 0x0BAD011Fu);
    // A value of the test's own, which the failing call must leave and the next good one must
    // overwrite.
    c.ret_val = 0x55;
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &c), 0x0BAD0006);
    EXPECT_EQ(c.ret_val, 0x55u);  // the block is untouched when the call fails
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_CHANGE_COUNT, 1, &c), 0);
    // Both lists are used up by now, so the call works normally again. This differs from the
    // adapter states above, whose last entry stays in force.
    EXPECT_EQ(c.ret_val, 0u);
    auto start = std::chrono::steady_clock::now();
    AK8_DRV_ENABLE_LOG_DATA l{};
    EXPECT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_ENABLE_LOG_DATA, 1, &l), 0);
    // Only a lower bound, since a busy machine may take longer. The steady clock is used because
    // it does not jump when the system time is set.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(120));
}

TEST_F(SimHostTest, ResetMovesTheAdapterThroughItsStates)
{
    // "states" holds before the reset, and "resetStates" is what the reads after it go through.
    load(simHostOf(0, R"("adapter": {"states": [1]}, "faults": {"resetStates": [3, 3, 1]})"));
    HvkMgmtHandle h = open(0);
    // Each call moves on by one state, so the number and order of the calls below are part of the
    // test; an additional read would shift all later ones.
    auto state = [&] {
        AK8_DRV_ADAPTER_INFO info{};
        hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_IOCINFO, 1, &info);
        return info.adp_state;
    };
    EXPECT_EQ(state(), 1);
    AK8_DRV_RESET reset{1, 0xFF};
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_RESET_COMMAND, 1, &reset), 0);
    EXPECT_EQ(reset.ret_val, 0u);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(state(), 1);
    EXPECT_EQ(state(), 1);
    // The call itself succeeds and the refusal stands in ret_val. The other id test shows the same
    // for type 0.
    AK8_DRV_RESET wrongType{2, 0};
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_RESET_COMMAND, 1, &wrongType), 0);
    EXPECT_NE(wrongType.ret_val, 0u);
}

TEST_F(SimHostTest, ReplyPastTheTimeoutNeverReachesTheCaller)
{
    // Callback 19 is the MPT command. The host's IOCNumber is 4 so that an answer that did arrive
    // could be told from the zeroed buffer.
    load(simHostOf(0, R"("iocFacts": {"IOCNumber": 4},
                        "faults": {"callbacks": {"19": {"delayMs": 50, "timeoutRetVal": "0x0BAD0021"}}})"));
    HvkMgmtHandle h = open(0);
    Mpt m;
    m.frame.assign(32, 0);
    // Byte 3 of the message frame holds the function code; the rest of the request may stay zero.
    m.frame[3] = MPI3_FUNCTION_IOC_FACTS;
    MPI3_IOC_FACTS_DATA facts{};
    AK8_MPI_REPLY_AREA reply{};
    m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
    m.add(AK8_BUF_TYPE_DATA_IN, &facts, sizeof facts);
    m.block.timeout = 30;
    auto start = std::chrono::steady_clock::now();
    // A timeout is not a failure of the call: it returns 0, and the driver's timeout answer stands
    // in ret_val.
    ASSERT_EQ(m.send(h), 0);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_EQ(m.block.ret_val, 0x0BAD0021u);
    EXPECT_EQ(facts.IOCNumber, 0);  // no answer came
    // A reply that arrives sets replyType, to 1 for a management command, so 0 means that the
    // reply area was left alone too.
    EXPECT_EQ(reply.replyType, 0);
}

TEST_F(SimHostTest, DriverRaisesAnEventThroughTheProgramsCallback)
{
    // The second argument of load() names the file in which the host keeps its state; the test
    // reads it again at the end.
    std::string state = dir_ + "/host.state";
    // Callback 25 enables the event log, so the first such call sets the event off. The log starts
    // at number 40 to show that new events are numbered from "nextSeq".
    load(simHostOf(0, R"("faults": {"events": [{"afterCallback": 25, "afterCalls": 1, "code": 113,
                                                 "text": "Drive inserted"}]},
                        "controller": {"events": {"nextSeq": 40}})"),
         state);
    userCalls = 0;
    HvkMgmtHandle h = open(0);
    // Must come before the call that sets off the event, since only a begun handle gets the
    // callback.
    ASSERT_EQ(hvk_MgmtUserBegin(h), 0);
    AK8_DRV_ENABLE_PEL pel{0xFFFF, 0, 0, 0};
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_ENABLE_PEL, 1, &pel), 0);
    // The callback may come after the call has returned. This waits up to 200 times 5 ms, one
    // second in all, and stops as soon as it has come.
    for (int i = 0; i < 200 && userCalls.load() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(userCalls.load(), 1);
    {
        // The block gives the lock back before the next call into the driver. The log is read
        // under it because the driver may write to it from elsewhere.
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        const SimEventLog& log = SimHost::instance().find(0)->ctrl.events;
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0].seq, 40u);
        EXPECT_EQ(log.events[0].code, 113u);
        // The event took number 40, so the next one will be 41.
        EXPECT_EQ(log.nextSeq, 41u);
    }
    // Raised once, and kept for the next run.
    ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_ENABLE_PEL, 1, &pel), 0);
    EXPECT_NE(slurp(state).find("Drive inserted"), std::string::npos);
    hvk_MgmtUserDestroy(h);
}

// Shared by three tests. The override for opcode 0x00010000 holds only when mailbox byte 0 is 64,
// the one for 0x03090000 turns the command into a failure, and the page of type 2 has 16 bytes,
// which are 4 words.
const std::string kFirmwareHost = simHostOf(0, R"(
  "iocFacts": {"IOCNumber": 4, "Flags": 2},
  "controller": {"serialNumber": "SERIAL01", "staticInfo": {"oem": 1},
                 "properties": {"values": {"rebuildRate": 17}}},
  "overrides": {
    "dcmd": [{"opcode": "0x00010000", "mailbox": {"b0": 64}, "buffers": {"2": {"kind": "bitmap", "u16@0": 32,
              "u32@4": "0x1", "size": 8}}},
             {"opcode": "0x03090000", "fwStatus": "0x0C", "fwExtStatus0": 5}],
    "pages": [{"type": 2, "number": 0, "size": 16, "u16@12": "0x1000"}]})");

TEST_F(SimHostTest, FirmwareAnswersFromTheModelUnlessAnOverrideSaysOtherwise)
{
    load(kFirmwareHost);
    HvkMgmtHandle h = open(0);
    {
        // A command with a single read buffer. That buffer is reads[0] but transfer(1), because
        // transfer(0) belongs to another entry that carries no data here.
        Dcmd d(0x01010000, 2);
        d.read({336});
        ASSERT_EQ(d.send(h), 0);
        EXPECT_EQ(d.block.ret_val, 0u);
        EXPECT_EQ(d.response()->fwStatus, 0);
        EXPECT_EQ(d.response()->numTransferLengths, 2);
        EXPECT_EQ(d.transfer(0), 0u);
        EXPECT_EQ(d.transfer(1), 336u);
        // The serial number of the description must appear at byte 298 of the record, so a field
        // that moves within the record shows here.
        EXPECT_STREQ(reinterpret_cast<const char*>(d.reads[0].data() + 298), "SERIAL01");
        // 1 + 7 * 8 = 57: the low three bits hold 1 and the bits above them 7.
        EXPECT_EQ(d.reads[0][0], 1 | 7 << 3);  // the filled record's header says so
        EXPECT_EQ(d.reply.replyType, 1);
    }
    {
        // The override chooses by mailbox.
        Dcmd d(0x00010000, 2);
        // Without this byte the override's condition on the mailbox is not met and its record is
        // not used.
        d.req.mbox[0] = 64;
        d.read({8});
        ASSERT_EQ(d.send(h), 0);
        // The override's "u32@4" is 1, and its lowest byte comes first, so it is found in byte 4.
        EXPECT_EQ(d.reads[0][4], 1);
    }
    struct StatusCase {
        U32 opcode;
        U16 fwStatus;
        U32 ext0;
    } statuses[] = {{0x03090000, 0x0C, 5},
                    {0x7F7F0000, QK8_DCMD_STAT_UNKNOWN_CMD, 0x7F7F0000}};  // an unknown opcode is named back
    for (const StatusCase& c : statuses) {
        Dcmd d(c.opcode, 1);
        // A status of the firmware does not make the call fail: send() gives 0 and the reason is
        // in the response.
        ASSERT_EQ(d.send(h), 0);
        EXPECT_EQ(d.response()->fwStatus, c.fwStatus) << std::hex << c.opcode;
        EXPECT_EQ(d.response()->fwExtStatus0, c.ext0) << std::hex << c.opcode;
    }
}

// A hardware error's text is made from its extended status alone: one injected without
// a reason says the controller's bus failed and names no drive; a reason given is kept,
// and a drive given without a reason keeps its drive. An override stays as written.
TEST_F(SimHostTest, AHardwareErrorAlwaysSaysWhatFailed)
{
    // Commands under "faults" are injected errors, which the firmware completes; the one under
    // "overrides" is an answer taken literally.
    load(simHostOf(0, R"(
  "faults": {"dcmd": [{"opcode": "0x03090000", "fwStatus": 3},
                      {"opcode": "0x08020000", "fwStatus": 3, "fwExtStatus0": "0x00050000"},
                      {"opcode": "0x09020000", "fwStatus": 3, "fwExtStatus0": "0xFFFF0007"},
                      {"opcode": "0x030D0000", "fwStatus": 4}]},
  "overrides": {"dcmd": [{"opcode": "0x01060100", "fwStatus": 3}]})"));
    HvkMgmtHandle h = open(0);
    // The high half of the extended status names the drive, with 0xFFFF for none, and the low half
    // the reason. 0x00050000 has drive 5 and no reason, so it becomes 0x00050006; 0xFFFF0007 has a
    // reason and stays. Status 4 is no hardware error and gets nothing added, and the override
    // keeps its 0.
    const struct {
        U32 opcode;
        U16 fwStatus;
        U32 ext0;
    } cases[] = {
        {0x03090000, 3, 0xFFFF0006}, {0x08020000, 3, 0x00050006}, {0x09020000, 3, 0xFFFF0007},
        {0x030D0000, 4, 0},          {0x01060100, 3, 0},
    };
    for (const auto& c : cases) {
        Dcmd d(c.opcode, 1);
        ASSERT_EQ(d.send(h), 0);
        EXPECT_EQ(d.response()->fwStatus, c.fwStatus) << std::hex << c.opcode;
        EXPECT_EQ(d.response()->fwExtStatus0, c.ext0) << std::hex << c.opcode;
    }
}

TEST_F(SimHostTest, DriverAndFirmwareRefuseMalformedRequests)
{
    load(kFirmwareHost);
    HvkMgmtHandle h = open(0);
    {
        // The controller handle byte names another driver instance.
        Dcmd d(0x01010000, 2);
        // The handle was opened for instance 0, so a 1 in the command contradicts it. The driver
        // refuses this itself, and no data is transferred.
        d.handle = 1;
        d.read({336});
        ASSERT_EQ(d.send(h), 0);
        EXPECT_NE(d.block.ret_val, 0u);
        EXPECT_EQ(d.transfer(1), 0u);
    }
    // One field spoiled in an otherwise valid command. Unlike the wrong controller handle above,
    // these pass the driver and are refused by the firmware.
    struct MgmtFault {
        const char* what;
        void (*spoil)(Dcmd&);
    } faults[] = {
        {"first fixed byte", [](Dcmd& d) { d.req.fixed0 = 2; }},
        {"request size", [](Dcmd& d) { d.req.size = 64; }},
        {"fixed byte 8", [](Dcmd& d) { d.req.fixed8 = 4; }},
        {"request entry length", [](Dcmd& d) { d.entries[0].entry.length = 64; }},
    };
    for (const MgmtFault& f : faults) {
        // Built anew each time, so that a single field is wrong in each round.
        Dcmd d(0x01010000, 2);
        d.read({336});
        f.spoil(d);
        ASSERT_EQ(d.send(h), 0) << f.what;
        // The driver has nothing against the request; the refusal comes as an IOCStatus in the
        // reply.
        EXPECT_EQ(d.block.ret_val, 0u) << f.what;
        EXPECT_EQ(d.reply.status.IOCStatus, MPI3_IOCSTATUS_INVALID_FIELD) << f.what;
        // An answer would have put 57 in this byte, as the header of this record does in the test
        // above.
        EXPECT_EQ(d.reads[0][0], 0) << f.what;  // nothing answered
    }
    // A page read at another length than its header gave.
    for (U16 words : {3, 5}) {
        Mpt m;
        m.frame.assign(48, 0);
        auto* req = reinterpret_cast<MPI3_CONFIG_REQUEST*>(m.frame.data());
        req->header.Function = MPI3_FUNCTION_CONFIG;
        req->PageType = 0x02;
        req->Action = MPI3_CONFIG_ACTION_READ_CURRENT;
        // Counted in words of 4 bytes: 3 and 5 stand on either side of the page's real length of
        // 4.
        req->PageLength = words;
        U8 page[16] = {};
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        m.add(AK8_BUF_TYPE_DATA_IN, page, sizeof page);
        ASSERT_EQ(m.send(h), 0);
        // A length of 4 could be added to the list of lengths: it is expected to be accepted, the
        // others to be refused.
        EXPECT_EQ(reply.status.IOCStatus, words == 4 ? 0 : MPI3_IOCSTATUS_INVALID_FIELD) << words;
    }
}

TEST_F(SimHostTest, FirmwareAnswersFactsPagesAndUnknownFunctions)
{
    load(kFirmwareHost);
    HvkMgmtHandle h = open(0);
    {
        Mpt m;
        m.frame.assign(32, 0);
        m.frame[3] = MPI3_FUNCTION_IOC_FACTS;
        // Zeroed, so that the 4 and the 2 below can only have come from the description.
        MPI3_IOC_FACTS_DATA facts{};
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        m.add(AK8_BUF_TYPE_DATA_IN, &facts, sizeof facts);
        ASSERT_EQ(m.send(h), 0);
        EXPECT_EQ(facts.IOCNumber, 4);
        EXPECT_EQ(facts.Flags, 2u);
        EXPECT_EQ(reply.status.IOCStatus, 0);
    }
    // One page request and the status expected. The cases differ in one thing at a time from the
    // first, which succeeds: the second in its number, the third in its action.
    struct PageCase {
        U8 type, number, action;
        U16 length;
        U16 iocStatus;
    } pages[] = {
        {0x02, 0, MPI3_CONFIG_ACTION_READ_CURRENT, 4, 0},
        {0x02, 1, MPI3_CONFIG_ACTION_READ_CURRENT, 4, MPI3_IOCSTATUS_CONFIG_INVALID_PAGE},
        {0x02, 0, 0x7E, 4, MPI3_IOCSTATUS_CONFIG_INVALID_ACTION},
        {0x00, 0, MPI3_CONFIG_ACTION_PAGE_HEADER, 0, 0},  // the IO unit page of the model
    };
    for (const PageCase& c : pages) {
        Mpt m;
        m.frame.assign(48, 0);
        auto* req = reinterpret_cast<MPI3_CONFIG_REQUEST*>(m.frame.data());
        req->header.Function = MPI3_FUNCTION_CONFIG;
        req->PageType = c.type;
        req->PageNumber = c.number;
        req->Action = c.action;
        req->PageLength = c.length;
        U8 page[16] = {};
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        m.add(AK8_BUF_TYPE_DATA_IN, page, sizeof page);
        ASSERT_EQ(m.send(h), 0);
        EXPECT_EQ(reply.status.IOCStatus, c.iocStatus) << int(c.number) << " " << int(c.action);
        if (c.iocStatus == 0 && c.type == 0x02) {
            // Byte 4 of a page is its length in words, and the 16 bytes of the override make 4.
            // The caller must ask for exactly this length.
            EXPECT_EQ(page[4], 4);  // length in words
            // Puts "u16@12" together again from its low byte in 12 and its high byte in 13.
            EXPECT_EQ(page[12] | page[13] << 8, 0x1000);
        }
        if (c.iocStatus == 0 && c.type == 0x00) {
            // A header request gives the page's length, here 6 words, before the caller knows it;
            // that is why its own length field may be 0.
            EXPECT_EQ(page[4], 6);
            EXPECT_EQ(page[6], 0x00);
        }
    }
    {
        Mpt m;
        m.frame.assign(32, 0);
        // A function code the firmware does not serve. The reply area is still filled, with the
        // status for an invalid function.
        m.frame[3] = 0x55;
        AK8_MPI_REPLY_AREA reply{};
        m.add(AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, &reply, sizeof reply);
        ASSERT_EQ(m.send(h), 0);
        EXPECT_EQ(reply.status.IOCStatus, MPI3_IOCSTATUS_INVALID_FUNCTION);
    }
    {
        // A list that claims more entries than it holds is refused by the driver.
        Mpt m;
        m.frame.assign(32, 0);
        m.frame[3] = MPI3_FUNCTION_IOC_FACTS;
        // The list is made by hand, because the helper's own would have a count that fits. 28
        // bytes are there, and the first byte claims 200 entries.
        m.list.assign(28, 0);
        m.list[0] = 200;
        // The block carries plain addresses, so the frame and the list must stay in place until
        // the call has returned; both belong to `m`, which outlives it.
        m.block.mpi_msg_buf = reinterpret_cast<uintptr_t>(m.frame.data());
        m.block.requestLengthWords = 4;
        m.block.bufEntryList = reinterpret_cast<uintptr_t>(m.list.data());
        m.block.bufEntryListSize = 28;
        ASSERT_EQ(hvk_MgmtUserCallbackInvokeInt(h, 0, DIRIRE_MPT_COMMAND, 1, &m.block), 0);
        // Refused in ret_val and not by an IOCStatus, which shows that the message did not get as
        // far as the firmware.
        EXPECT_NE(m.block.ret_val, 0u);
    }
}

// The host as a run finds it in the environment.
class SimHostEnvTest : public SimFixture {
 protected:
    // The variables belong to the whole process, so one left behind would choose the host of later
    // tests.
    void TearDown() override
    {
        unsetenv("ZYLCLI2_HOST");
        unsetenv("ZYLCLI2_STATE");
        SimFixture::TearDown();
    }
    // Loads the host named by `path` and returns what it printed.
    std::string loadFrom(const std::string& path)
    {
        // Drops the host loaded before, so that ensureLoaded() looks at the environment again
        // instead of keeping what it has.
        SimHost::instance().reset();
        setenv("ZYLCLI2_HOST", path.c_str(), 1);
        // The capture covers only the loading. It must be ended by GetCapturedStderr(), or the
        // test program's later output would be swallowed.
        testing::internal::CaptureStderr();
        SimHost::instance().ensureLoaded();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(SimHostEnvTest, EnvironmentNamesTheHostAndUnsetMeansTheDefault)
{
    // Both may be set in the shell that runs the tests, so they are cleared before the default is
    // asked for.
    unsetenv("ZYLCLI2_HOST");
    unsetenv("ZYLCLI2_STATE");
    SimHost::instance().ensureLoaded();
    EXPECT_EQ(hvk_MgmtUserOpen(), 0);
    {
        // The block ends the lock before the next host is loaded. The default host is known by its
        // instances 0 and 1.
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        ASSERT_NE(SimHost::instance().find(0), nullptr);
        ASSERT_NE(SimHost::instance().find(1), nullptr);
    }
    std::string path = dir_ + "/one.json";
    // The unnamed stream is closed at the end of the statement, so the file is complete when the
    // host is read.
    std::ofstream(path) << simHostOf(7);
    // Loading a good description prints nothing.
    EXPECT_EQ(loadFrom(path), "");
    EXPECT_EQ(hvk_MgmtUserOpen(), 0);
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    // Instance 0 came from the default host; its absence shows that the named host replaces the
    // default and is not added to it.
    EXPECT_EQ(SimHost::instance().find(0), nullptr);
    EXPECT_NE(SimHost::instance().find(7), nullptr);
}

TEST_F(SimHostEnvTest, RegularFilesAreReadWholeUpToTheLimit)
{
    const size_t limit = 200000;
    // Sizes around 65536 catch a reader that loses or repeats bytes at the edge of a block, 0 is
    // the empty file, and `limit` itself must still be accepted.
    for (size_t size : {size_t{0}, size_t{1}, size_t{65535}, size_t{65536}, size_t{65537}, limit - 1, limit}) {
        std::string want(size, ' ');
        // The pattern repeats every 26 bytes, and 65536 is no multiple of 26 but leaves 16. A
        // block of that size read twice or left out therefore shifts the letters and is noticed.
        for (size_t i = 0; i < size; ++i)
            want[i] = static_cast<char>('a' + i % 26);
        std::string path = dir_ + "/read" + std::to_string(size);
        std::ofstream(path, std::ios::binary) << want;
        // Starts with old text, which must be replaced and not added to. This matters most for the
        // empty file, where a reader that writes nothing would leave it.
        std::string text = "left from before", why;
        EXPECT_TRUE(simReadRegularFile(path, limit, text, why)) << size << ": " << why;
        EXPECT_EQ(text, want) << size;
    }
    std::string over = dir_ + "/over";
    // One byte more than allowed is enough for a refusal; the file is not cut to the limit and
    // accepted.
    std::ofstream(over, std::ios::binary) << std::string(limit + 1, 'x');
    std::string text, why;
    EXPECT_FALSE(simReadRegularFile(over, limit, text, why));
    // The reason names no path, so the caller has to add the file's name to it.
    EXPECT_EQ(why, "is larger than 200000 bytes");
}

TEST_F(SimHostEnvTest, AHostThatCannotBeReadLeavesNoManagementInterface)
{
    std::string fifo = dir_ + "/fifo.json";
    // Nothing ever writes to this FIFO, so a reader that waited for a writer would hang the test
    // here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string big = dir_ + "/big.json";
    // 5242880 bytes against a limit of 4194304. Being all blanks, it would be bad JSON too, but
    // the size must be named as the reason.
    std::ofstream(big) << std::string(5u << 20, ' ');
    std::string bad = dir_ + "/bad.json";
    // This file can be read, but the parser refuses it; the printed message must carry the
    // parser's own reason.
    std::ofstream(bad) << simHostOf(0, R"("bogus": 1)");
    struct Case {
        const char* what;
        std::string path;
        const char* said;
    } cases[] = {
        {"missing", dir_ + "/none.json", "cannot be opened"},
        {"directory", dir_, "is not a regular file"},
        {"FIFO", fifo, "is not a regular file"},  // opened without blocking on a writer
        {"device", "/dev/zero", "is not a regular file"},
        {"too large", big, "is larger than 4194304 bytes"},
        {"refused description", bad, "instances[0]: unknown key \"bogus\""},
    };
    for (const Case& c : cases) {
        std::string err = loadFrom(c.path);
        // Looks for the reason anywhere in the output, which leaves the wording around it free.
        EXPECT_NE(err.find(c.said), std::string::npos) << c.what << ": " << err;
        // The interface library itself must not open, as on a machine without one, so a program
        // cannot go on with an empty host.
        EXPECT_NE(hvk_MgmtUserOpen(), 0) << c.what;
        // Also tries a signature that is not the driver's, since the whole registry must be gone
        // and not just the driver's own entries.
        HvkMgmtSignature sig{};
        hvk_NameFormat(sig.name, "%s", "nvmeMgmt");
        hvk_NameInitialize(sig.vendor, "Hyvex");
        sig.version = 0x01000000;
        HvkMgmtHandle h = 0;
        EXPECT_NE(hvk_MgmtUserInit(&sig, 0, &h), 0) << c.what;
    }
}

}  // namespace
