// SAS phys and PCIe lanes through the facade and the library to the simulated host: the
// phy and lane objects and their selection, the walks over odd tables, the error
// counters and their resets, and the speed and state settings, read back by another
// process. One small host: four SAS phys and a fifth no lane shares, four lanes in two
// links, the second link's first lane disabled and its second a host phy.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "data/ShowTestSupport.h"
#include "data/controller/CtrlPhyTables.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/messages/Resource.h"
#include "platform/sim/SimHost.h"
#include "wire/Qk8Opcodes.h"

namespace ctrltest {
namespace {

using showtest::keysOf;
using showtest::numberAt;
using showtest::textAt;

// Each member is a piece of JSON text or a bare value that host() pastes in as it stands, so a
// test changes one aspect of the host and keeps the rest. The two extras go in after a complete
// member. They must therefore start with a comma, or be empty to add nothing.
struct HostParts {
    std::string profile = "1";
    // On by default, so speeds may be set phy by phy. A test that assigns staticExtra replaces
    // this text and must repeat the key if it still wants mixing.
    std::string staticExtra = R"(, "adapterOperations.supportSASLinkSpeedMix": 1)";
    std::string sasPhysOverride;  // a whole "sasPhys" value instead of the fixture's
    std::string extra;            // instance keys after the controller ("faults", "overrides")
};

// Builds the whole host description as text. With default parts it is the same on each call, which
// lets a test hand one text to a child process and to itself.
std::string host(const HostParts& p = {})
{
    // The values are picked to be told apart later. Phy 0 has the drive's own SAS address, phy 1
    // names receptacle 3 while the receptacle table holds index 0 alone, and phy 4 has a counter
    // at 4294967295, the largest 32-bit unsigned value, which a signed read would turn into -1.
    const std::string phys = p.sasPhysOverride.empty() ? R"([
      {"number": 0, "supported": ["6G", "12G"], "speed": "12G", "port": 1, "receptacle": 0,
       "attached": {"sasAddress": "0x52E5A1B0000000A1", "deviceType": 1},
       "errorCounters": {"invalidDwords": 12, "disparityErrors": 7, "lossOfDwordSync": 1}},
      {"number": 1, "supported": ["6G", "12G", "24G"], "receptacle": 3, "attached": {"sata": true}},
      {"number": 2, "supported": ["6G"], "disabled": true},
      {"number": 3, "supported": ["6G", "12G"]},
      {"number": 4, "supported": ["12G"], "persistentlyDisabled": true,
       "errorCounters": {"phyResetProblems": 4294967295}}])"
                                                       : p.sasPhysOverride;
    // Lanes 0 to 3 share their numbers with phys 0 to 3, and this is where the SAS rows get their
    // link numbers; phy 4 has no such partner. The extra text lands after the controller's closing
    // brace, so its keys become siblings of "controller" within the instance.
    return R"({"format": "zylcli2-host", "version": 1, "instances": [{
  "instance": 0,
  "adapter": {"pciDeviceId": "0x7E51", "pciBus": "0x3b", "states": [1]},
  "driver": {"name": "zylmpi3", "version": "8.10.2.0.0.1"},
  "iocFacts": {"IOCNumber": 0, "Flags": 2},
  "controller": {
    "staticInfo": {"oem": 1, "adapterOperations.supportSASConfig": 1, "adapterOperations.supportPCIeConfig": 1,
                   "adapterOperations.supportSASLinkSpeedSet": 1, "adapterOperations.supportPCIeLinkSpeedSet": 1)" +
           p.staticExtra + R"(},
    "serialNumber": "SV34A1Q0051", "packageVersion": "8.10.0.0-00012", "clock": 1784110830500,
    "board": {"profileIdentifier": )" +
           p.profile + R"(},
    "receptacles": [{"index": 0, "name": "J1"}],
    "drives": [{"interface": "SAS", "sizeBlocks": 1000000, "state": "UGood", "sasAddress": "0x52E5A1B0000000A1"}],
    "sasPhys": )" +
           phys + R"(,
    "pcieLanes": [
      {"number": 0, "supported": ["8GT", "16GT"], "speed": "16GT", "link": 0, "clockMode": 1,
       "attached": {"wwid": "0x52E5A00000A000B1", "deviceType": "NVMe"}},
      {"number": 1, "supported": ["8GT", "16GT"], "speed": "16GT", "link": 0, "clockMode": 3},
      {"number": 2, "supported": ["8GT", "16GT"], "link": 1, "disabled": true},
      {"number": 3, "supported": ["8GT", "16GT"], "link": 1, "hostPhy": true}],
    "pcieLinks": [{"link": 0, "errorCounters": {"receiverErrors": 3, "recoveries": 2,
                                                 "correctableErrorMessages": 1, "badTlps": 9}}]
  })" + p.extra +
           R"(}]})";
}

using OptionList = std::vector<std::pair<int, std::string>>;

// A command's options: (token, value) pairs.
class Options {
 public:
    // Each pair becomes a KeyValue on the heap, and list_ takes its raw address. When values_
    // grows it moves the unique_ptrs but not the objects they own, so addresses already in list_
    // stay good.
    explicit Options(const OptionList& options)
    {
        for (const auto& [token, value] : options) {
            values_.push_back(std::make_unique<KeyValue>(static_cast<U16>(token), value));
            list_.push_back(values_.back().get());
        }
    }
    // The entries of the view are KeyValues owned by this object, so the Options must outlive
    // whatever uses the view. The tests therefore keep Options in a named local across the call.
    KeyValueAdapter view() { return KeyValueAdapter(list_); }

 private:
    // Owns the pairs; list_ merely points at them in the same order.
    std::vector<std::unique_ptr<KeyValue>> values_;
    UTILS::List<KeyValue*> list_;
};

// The phy object's numbers (577 for all), then further options.
OptionList phys(std::initializer_list<int> numbers, OptionList more = {})
{
    // Each number gets a pair of its own under the same token, so order and repeats reach the
    // selection as given. For example, phys({3, 1}, {{TOKEN_STATE, "on"}}) yields phy 3, phy 1,
    // then the state.
    OptionList all;
    // TOKEN_OBJ_ALL travels the same way: its decimal text stands where a phy number would.
    for (int n : numbers)
        all.push_back({TOKEN_OBJ_PHY, std::to_string(n)});
    // The further options follow the phys, so the phy pairs always lead the list.
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

// An object as "key=value" texts in order (numbers bare, texts quoted).
std::string flat(const json::Object& o)
{
    // Since keys are joined in the object's own order, a test that compares these texts also fixes
    // the order of fields in a row. A moved, added or dropped field fails it just as a wrong value
    // does.
    std::string out;
    for (const std::string& k : keysOf(o)) {
        // Quoting keeps a text apart from a number that reads the same: a missing port shows as
        // PortNum='-', a real one as PortNum=1.
        showtest::Peek p = showtest::peek(o, k);
        out += (out.empty() ? "" : " ") + k + "=" + (p.isNumber ? std::to_string(p.number) : "'" + p.text + "'");
    }
    return out;
}

// One text per row, in row order. An empty array gives an empty vector, so a mismatch prints whole
// rows rather than a bare count.
std::vector<std::string> flat(const json::Array& a)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < a.Size(); ++i)
        out.push_back(flat(static_cast<const json::Object&>(a[i])));
    return out;
}

// Holds controller 0 for the test and swaps the global message resource for its duration. Reads
// run in the test's own process, while most changes that must outlive a run are made through
// inOtherProcess().
class PhySimTest : public CtrlSimTest {
 protected:
    void SetUp() override
    {
        // The base fixture is set up first, then the global is saved and replaced. TearDown undoes
        // these in the opposite order, so the base is torn down with the former resource back in
        // place.
        CtrlSimTest::SetUp();
        saved_ = gResStr;
        gResStr = Resource::getInstance();
    }
    void TearDown() override
    {
        // Puts back exactly what SetUp found, null included, so the tests after this one see no
        // trace of the swap.
        gResStr = saved_;
        CtrlSimTest::TearDown();
    }
    // Looked up at each use, so no test keeps a manager pointer across a start() or a
    // resetForTest().
    CtrlDataManager* m() { return managerOf(raid_); }
    // A change made by a run of its own; its exit status is what change returned.
    int inOtherProcess(const std::string& text, const std::function<int(CtrlDataManager*)>& change)
    {
        // Unwritten stdio output would otherwise be copied into the child along with its memory,
        // and could appear twice if the child flushed it.
        fflush(nullptr);
        // The child works on its own copy of memory. Whatever its manager caches or alters there
        // is lost at exit, so the parent can see a change only through what the simulated host
        // kept.
        pid_t pid = fork();
        if (pid == 0) {
            start(text);
            TestController c(0);
            // _exit leaves at once, without running the parent's inherited gtest teardown or
            // static destructors. An exit status has 8 bits, so change should return small codes:
            // 256 would come out as 0 and pass for success. The tests return 0 for success and a
            // different small number for each check that failed.
            _exit(change(CtrlDataManager::getInstance(c.get())) & 0xFF);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child that died from a signal has no exit status. It is reported as 255, so a crash
        // cannot be taken for the expected 0.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 255;
    }
    TestController raid_{0};
    Resource* saved_ = nullptr;
};

TEST_F(PhySimTest, EveryPhyAndLaneInTableOrder)
{
    start(host());
    // An empty option list names no phy, which the reads below take as a request for all of them.
    Options none({});
    json::Array sas, sasErr, lanes, laneErr;
    ASSERT_EQ(m()->readSASPhyInfo(none.view(), sas, sasErr), 0);
    ASSERT_EQ(m()->readPCIeLaneInfo(none.view(), lanes, laneErr), 0);
    // The minimum and maximum are the ends of the supported list, and 24G is shown as 22.5Gb/s.
    // LinkNum comes from the lane of the same number, so phys 2 and 3 show link 1. Phy 1's
    // receptacle 3 has no entry, hence ConnName '-', while phys that give no receptacle show J1.
    // Phy 4 is On even though it is persistently disabled.
    EXPECT_EQ(
        flat(sas),
        (std::vector<std::string>{
            "PhyNum=0 PortNum=1 LinkNum=0 State='On' NegSpeed='12.0Gb/s' MinSpeed='6.0Gb/s' MaxSpeed='12.0Gb/s' "
            "SupportedSpeeds='6.0Gb/s,12.0Gb/s' ConnName='J1' SASAddress='0x52e5a1b0000000a1' DevType='End Device'",
            "PhyNum=1 PortNum='-' LinkNum=0 State='On' NegSpeed='Unknown' MinSpeed='6.0Gb/s' MaxSpeed='22.5Gb/s' "
            "SupportedSpeeds='6.0Gb/s,12.0Gb/s,22.5Gb/s' ConnName='-' SASAddress='-' DevType='SATA Device'",
            "PhyNum=2 PortNum='-' LinkNum=1 State='Off' NegSpeed='Unknown' MinSpeed='6.0Gb/s' MaxSpeed='6.0Gb/s' "
            "SupportedSpeeds='6.0Gb/s' ConnName='J1' SASAddress='-' DevType='-'",
            "PhyNum=3 PortNum='-' LinkNum=1 State='On' NegSpeed='Unknown' MinSpeed='6.0Gb/s' MaxSpeed='12.0Gb/s' "
            "SupportedSpeeds='6.0Gb/s,12.0Gb/s' ConnName='J1' SASAddress='-' DevType='-'",
            // No lane carries number 4: no link number at all.
            "PhyNum=4 PortNum='-' State='On' NegSpeed='Unknown' MinSpeed='12.0Gb/s' MaxSpeed='12.0Gb/s' "
            "SupportedSpeeds='12.0Gb/s' ConnName='J1' SASAddress='-' DevType='-'"}));
    // Three clock cases are covered: mode 1 shows Common, mode 3 shows '-', and a lane with no
    // mode given shows Unknown. Lane 3, the host phy, is listed like the others.
    EXPECT_EQ(
        flat(lanes),
        (std::vector<std::string>{
            "PhyNum=0 LinkNum=0 State='On' NegSpeed='16.0GT/s' MaxSpeed='16.0GT/s' "
            "SupportedSpeeds='8.0GT/s,16.0GT/s' ConnName='J1' CurrClkMode='Common' WWID='0x52e5a00000a000b1' "
            "DevType='NVME'",
            "PhyNum=1 LinkNum=0 State='On' NegSpeed='16.0GT/s' MaxSpeed='16.0GT/s' "
            "SupportedSpeeds='8.0GT/s,16.0GT/s' ConnName='J1' CurrClkMode='-' WWID='-' DevType='Unknown'",
            "PhyNum=2 LinkNum=1 State='Off' NegSpeed='Unknown' MaxSpeed='16.0GT/s' "
            "SupportedSpeeds='8.0GT/s,16.0GT/s' ConnName='J1' CurrClkMode='Unknown' WWID='-' DevType='Unknown'",
            "PhyNum=3 LinkNum=1 State='On' NegSpeed='Unknown' MaxSpeed='16.0GT/s' "
            "SupportedSpeeds='8.0GT/s,16.0GT/s' ConnName='J1' CurrClkMode='Unknown' WWID='-' DevType='Unknown'"}));
    // A disabled phy or lane is an ordinary row with State 'Off' here. The counter reads differ,
    // as they refuse it with an error row.
    EXPECT_TRUE(sasErr.Empty());
    EXPECT_TRUE(laneErr.Empty());
    // Each table is read once for the run.
    json::Array again, againErr;
    // The same question again, to show that the answer comes from the table already held: the
    // command counts below must stay at one.
    ASSERT_EQ(m()->readSASPhyInfo(none.view(), again, againErr), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_SAS_PHY_CONNECTIONS_GET), 1u);
    // The lane table serves two readers, the lane rows and the link numbers in the SAS rows, and
    // still costs one command.
    EXPECT_EQ(dcmds(0, QK8_DCMD_PCIE_LANE_CONNECTIONS_GET), 1u);
}

TEST_F(PhySimTest, SelectionOfNamedPhysAndLanes)
{
    start(host());
    // Each case gives the numbers expected as rows and those expected as refusals, for phys and
    // for lanes apart. The two can differ for the same options, because phy 4 exists while lane 4
    // does not.
    struct Case {
        const char* what;
        OptionList options;
        std::vector<long> sas, sasInvalid, lanes, lanesInvalid;
    } cases[] = {
        {"no phy named", {}, {0, 1, 2, 3, 4}, {}, {0, 1, 2, 3}, {}},
        {"PALL", phys({TOKEN_OBJ_ALL}), {0, 1, 2, 3, 4}, {}, {0, 1, 2, 3}, {}},
        {"repeats kept, missing ones refused", phys({3, 1, 1, 9}), {3, 1, 1}, {9}, {3, 1, 1}, {9}},
        // Its row shows the number as typed, not cut to the 8 bits of a phy number.
        {"no number above 255 is cut to a phy", phys({257}), {}, {257}, {}, {257}},
    };
    for (const Case& c : cases) {
        Options o(c.options);
        json::Array sas, sasErr, lanes, laneErr;
        // A refused number does not fail the call. The status stays 0, and the refusal shows up
        // solely as a row in the error array.
        ASSERT_EQ(m()->readSASPhyInfo(o.view(), sas, sasErr), 0) << c.what;
        ASSERT_EQ(m()->readPCIeLaneInfo(o.view(), lanes, laneErr), 0) << c.what;
        // Rows are reduced to their PhyNum in order, so the comparison checks sequence and repeats
        // as well as membership.
        auto numbers = [](const json::Array& a) {
            std::vector<long> n;
            for (size_t i = 0; i < a.Size(); ++i)
                n.push_back(numberAt(static_cast<const json::Object&>(a[i]), "PhyNum"));
            return n;
        };
        EXPECT_EQ(numbers(sas), c.sas) << c.what;
        // For 257 the number must come back whole. Its low 8 bits are 1, a phy that exists, so
        // cutting it before the check would have produced a valid row for phy 1.
        EXPECT_EQ(numbers(sasErr), c.sasInvalid) << c.what;
        EXPECT_EQ(numbers(lanes), c.lanes) << c.what;
        EXPECT_EQ(numbers(laneErr), c.lanesInvalid) << c.what;
        for (size_t i = 0; i < sasErr.Size(); ++i)
            EXPECT_EQ(textAt(static_cast<const json::Object&>(sasErr[i]), "ErrMsg"), "SAS Phy number is invalid");
        for (size_t i = 0; i < laneErr.Size(); ++i)
            EXPECT_EQ(textAt(static_cast<const json::Object&>(laneErr[i]), "ErrMsg"), "PCIe Phy number is invalid");
    }
}

TEST_F(PhySimTest, ProfileThreeShowsNoLinkNumbersAndReadsNoLanes)
{
    HostParts p;
    // With this profile the phys are not tied to links, which the state test at the end relies on
    // too.
    p.profile = "3";
    startClean(host(p));
    Options none({});
    json::Array sas, sasErr;
    ASSERT_EQ(m()->readSASPhyInfo(none.view(), sas, sasErr), 0);
    ASSERT_EQ(sas.Size(), 5u);
    // The key must be absent, not merely shown as '-'. This is how phy 4 already looks under
    // profile 1, but here it holds for all five rows.
    for (size_t i = 0; i < sas.Size(); ++i)
        EXPECT_FALSE(showtest::has(static_cast<const json::Object&>(sas[i]), "LinkNum")) << i;
    // With no link number to fill in, reading SAS phys has no use for the lane table, and the
    // command must not be sent at all.
    EXPECT_EQ(dcmds(0, QK8_DCMD_PCIE_LANE_CONNECTIONS_GET), 0u);
}

TEST_F(PhySimTest, TablesAreWalkedByTheirOwnCountAndStride)
{
    // The buffers write the table byte by byte: an 8-byte head with the stride at offset 6, then
    // the records. With stride 40 the second record starts at 8 + 40 = 48. With stride 24 it
    // starts at 8 + 24 = 32, which is also where the first record's supported speeds, 24 bytes in,
    // would lie. Reading on would take the next phy's number 8 for speeds, so the row must show
    // '-'.
    struct Case {
        const char* what;
        std::string buffer;
        std::vector<std::string> shown;  // phy number, negotiated and supported speeds
    } cases[] = {
        {"stride above the record",
         R"("size": 88, "u16@0": 58, "u16@2": 2, "u16@4": 2, "u16@6": 40, "u8@8": 5, "u8@9": 2, "u16@32": 3,
            "u8@48": 6, "u8@49": 1, "u16@72": 1)",
         {"5 12.0Gb/s 6.0Gb/s,12.0Gb/s", "6 6.0Gb/s 6.0Gb/s"}},
        {"stride below the record: the missing bytes read as zero",
         R"("size": 56, "u16@0": 58, "u16@2": 2, "u16@4": 2, "u16@6": 24, "u8@8": 7, "u8@9": 2, "u8@32": 8)",
         {"7 12.0Gb/s -", "8 Unknown -"}},
        {"no element", R"("size": 8, "u16@0": 58, "u16@6": 32)", {}},
    };
    for (const Case& c : cases) {
        HostParts p;
        // Replaces the reply to the phy table command with the case's raw bytes. The closing text
        // ends, in turn, the buffer, the buffers, the entry, the list and the overrides object, so
        // the case text must leave its own object open.
        p.extra = R"(, "overrides": {"dcmd": [{"opcode": "0x08010000", "buffers": {"2": {"kind": "raw", )" + c.buffer +
                  "}}}]}";
        startClean(host(p));
        Options none({});
        json::Array sas, sasErr;
        ASSERT_EQ(m()->readSASPhyInfo(none.view(), sas, sasErr), 0) << c.what;
        std::vector<std::string> shown;
        for (size_t i = 0; i < sas.Size(); ++i) {
            const json::Object& o = static_cast<const json::Object&>(sas[i]);
            // A row is reduced to the fields the record's own bytes decide: its number from the
            // start of the record, and the two speeds that show how far into it the walk read.
            shown.push_back(std::to_string(numberAt(o, "PhyNum")) + " " + textAt(o, "NegSpeed") + " " +
                            textAt(o, "SupportedSpeeds"));
        }
        // For the table without elements both sides are empty, and the read still returns 0: an
        // empty table is not an error.
        EXPECT_EQ(shown, c.shown) << c.what;
        // A listed phy of an empty table is refused.
        Options one(phys({5}));
        json::Array listed, listedErr;
        ASSERT_EQ(m()->readSASPhyInfo(one.view(), listed, listedErr), 0) << c.what;
        // Phy 5 is in the first table and gives a row there; in the other two it is missing and
        // gives a refusal. Either way the one phy named must yield exactly one row, so the sum
        // serves all three cases.
        EXPECT_EQ(listed.Size() + listedErr.Size(), 1u) << c.what;
    }
}

TEST_F(PhySimTest, SpeedTextsBothWays)
{
    // The longest text expected is 8 characters, such as "16.0GT/s", so 9 bytes with the
    // terminator.
    char text[16];
    // A code is one bit per speed, and the same bit means different speeds on the two buses: 4 is
    // 22.5Gb/s for SAS and 8.0GT/s for PCIe. Code 3 has two bits set and so names no single speed,
    // which gives '-'. Code 0 is kept apart as Unknown.
    for (auto [code, sas, pcie] : std::vector<std::tuple<U8, const char*, const char*>>{{0, "Unknown", "Unknown"},
                                                                                        {1, "6.0Gb/s", "2.5GT/s"},
                                                                                        {2, "12.0Gb/s", "5.0GT/s"},
                                                                                        {3, "-", "-"},
                                                                                        {4, "22.5Gb/s", "8.0GT/s"},
                                                                                        {8, "-", "16.0GT/s"},
                                                                                        {16, "-", "32.0GT/s"}}) {
        CtrlDataManager::getSASSpeedStr(code, text);
        EXPECT_STREQ(text, sas) << int(code);
        CtrlDataManager::getPCIeSpeedStr(code, text);
        EXPECT_STREQ(text, pcie) << int(code);
    }
    // The way back matches the text exactly, so "6.0" is known while "6" and "12.00" are not. 255
    // means no such speed. Both "22.5" and "24.0" lead to code 4, so that code does not tell which
    // was typed.
    for (auto [typed, sas, pcie] : std::vector<std::tuple<const char*, U8, U8>>{{"6.0", 1, 255},
                                                                                {"6", 255, 255},
                                                                                {"12.0", 2, 255},
                                                                                {"22.5", 4, 255},
                                                                                {"24.0", 4, 255},
                                                                                {"2.5", 255, 1},
                                                                                {"5.0", 255, 2},
                                                                                {"5", 255, 255},
                                                                                {"8.0", 255, 4},
                                                                                {"16.0", 255, 8},
                                                                                {"32.0", 255, 16},
                                                                                {"12.00", 255, 255}}) {
        U8 code = 0;
        CtrlDataManager::getSASPhyLinkspeedVal(typed, &code);
        EXPECT_EQ(code, sas) << typed;
        // The same variable is used again on purpose. After "6.0" it holds 1 from the SAS call, so
        // a PCIe lookup that left it alone on a miss would be caught by the expected 255.
        CtrlDataManager::getPCIePhyLanespeedVal(typed, &code);
        EXPECT_EQ(code, pcie) << typed;
    }
    // The typed value as the tables take it, and as rows show it.
    for (auto [typed, canonical, shown] : std::vector<std::tuple<std::string, std::string, std::string>>{
             {"12", "12.0", "12Gb/s"},
             {"12.0", "12.0", "12.0Gb/s"},
             {"22.50", "22.5", "22.50Gb/s"},
             {"22.55", "Invalid", "22.55Gb/s"},
             {"12.09", "Invalid", "12.09Gb/s"},
             {"12.", "Invalid", "12.Gb/s"},
             {std::string(49, '1'), std::string(49, '1') + ".0", std::string(49, '1') + "Gb/s"},
             {std::string(50, '1'), "Invalid", std::string(50, '1') + "Gb/s"}}) {
        Options o({{TOKEN_PHY_LINK_SPEED, typed}});
        // The canonical text is what the exact match above needs: a whole number gains ".0" and a
        // trailing second zero is dropped, so "22.50" becomes "22.5". Any other second decimal, or
        // a point with no digit after it, is Invalid. Of the whole numbers, 49 digits pass and 50
        // do not. The shown text keeps what was typed, even when it is Invalid.
        PhySpeedText t = phySpeedText(o.view(), TOKEN_PHY_LINK_SPEED, "Gb/s");
        EXPECT_EQ(t.canonical, canonical) << typed;
        EXPECT_EQ(t.shown, shown) << typed;
    }
}

TEST_F(PhySimTest, LinkListsAndLookups)
{
    start(host());
    ArrayList<unsigned char> links, lanes;
    ASSERT_EQ(m()->createPCIeLinknumberList(&links), 0);
    // Four lanes on two links must give each link once, in the order of the table.
    ASSERT_EQ(links.getCount(), 2u);
    EXPECT_EQ(links.get(0), 0);
    EXPECT_EQ(links.get(1), 1);
    // Lanes are gathered by link alone: the disabled lane 2 and the host phy 3 both count as
    // members of link 1.
    ASSERT_EQ(m()->getValidPhys(1, &lanes), 0);
    ASSERT_EQ(lanes.getCount(), 2u);
    EXPECT_EQ(lanes.get(0), 2);
    EXPECT_EQ(lanes.get(1), 3);
    QK8_PCIE_LANE_CONNECTION* lane = nullptr;
    // Cut to 8 bits, 256 would be link 0, which exists. It has to be compared at full width to be
    // refused.
    EXPECT_FALSE(m()->isPCIeLinkNumValid(256, &lane));
    EXPECT_TRUE(m()->isPCIeLinkNumValid(1, &lane));
    // The lookup hands back the first lane of the link, and for link 1 that is the disabled one.
    // The counter and speed tests below depend on this choice.
    EXPECT_EQ(lane->phyNumber, 2);
    // 255 stands for a phy that no lane carries; it is not a link number.
    EXPECT_EQ(m()->getPCIeLinkNumForPhy(4), 255);
}

TEST_F(PhySimTest, ErrorCountersPerPhyAndPerLink)
{
    start(host());
    Options none({});
    json::Array sas, sasErr, links, linkErr;
    // The disabled phy 2 lands in the error rows without spoiling the status.
    EXPECT_EQ(m()->readSASPhyerrorcounters(none.view(), sas, sasErr), 0);
    // Phys without counters in the fixture read as zeros, so silence is not taken for failure. Phy
    // 4's value must survive as an unsigned 32-bit number all the way to the row.
    EXPECT_EQ(flat(sas),
              (std::vector<std::string>{
                  "PhyNum=0 InvalDwdCnt=12 RungDispartyErrCnt=7 LosOfDwrdSynCnt=1 PhyResetPrbCnt=0",
                  "PhyNum=1 InvalDwdCnt=0 RungDispartyErrCnt=0 LosOfDwrdSynCnt=0 PhyResetPrbCnt=0",
                  "PhyNum=3 InvalDwdCnt=0 RungDispartyErrCnt=0 LosOfDwrdSynCnt=0 PhyResetPrbCnt=0",
                  "PhyNum=4 InvalDwdCnt=0 RungDispartyErrCnt=0 LosOfDwrdSynCnt=0 PhyResetPrbCnt=4294967295"}));
    EXPECT_EQ(flat(sasErr), (std::vector<std::string>{"PhyNum=2 Status='Failed' ErrType='CLI' ErrCd=-1 "
                                                      "ErrMsg='SAS Phy is disabled'"}));
    // Link 1's first lane is disabled: only its row, though lane 3 is on.
    EXPECT_EQ(m()->readPCIePhyerrorcounters(none.view(), links, linkErr), 0);
    // Counters belong to a link, not a lane, so the row has LinkNum and no PhyNum. With no lane
    // named there is one row per link that could be read.
    EXPECT_EQ(flat(links), (std::vector<std::string>{"LinkNum=0 RecErrCnt=3 RecovCnt=2 CorrErrMsgCnt=1 "
                                                     "NonFatalErrMsgCnt=0 FatalErrMsgCnt=0 NonFatalErrCnt=0 "
                                                     "FatalErrCnt=0 BadDLLPCnt=0 BadTLPCnt=9"}));
    EXPECT_EQ(flat(linkErr), (std::vector<std::string>{"PhyNum=2 Status='Failed' ErrType='CLI' ErrCd=-1 "
                                                       "ErrMsg='PCIe Phy is disabled'"}));
    // Two lanes of one link: the link twice; lane 3 stands for its own link.
    Options listed(phys({0, 1, 3, 7}));
    json::Array named, namedErr;
    EXPECT_EQ(m()->readPCIePhyerrorcounters(listed.view(), named, namedErr), 0);
    ASSERT_EQ(named.Size(), 3u);
    // The two rows come from the same link's counters, so they must agree in every field.
    EXPECT_EQ(flat(static_cast<const json::Object&>(named[0])), flat(static_cast<const json::Object&>(named[1])));
    EXPECT_EQ(numberAt(static_cast<const json::Object&>(named[2]), "LinkNum"), 1);
    EXPECT_EQ(flat(namedErr), (std::vector<std::string>{"PhyNum=7 Status='Failed' ErrType='CLI' ErrCd=-1 "
                                                        "ErrMsg='PCIe Phy number is invalid'"}));
}

TEST_F(PhySimTest, CounterPageFailuresAreRowsOfTheirPhy)
{
    // Phy 1's page is refused, phy 3's header reports no page at all, phy 4's refused
    // too; link 0's page is empty.
    HostParts p;
    // In the first three entries the address is the phy number, so each fault hits one phy's page
    // and leaves phy 0 readable.
    p.extra = R"(, "faults": {"pages": [{"type": 35, "number": 1, "address": 1, "iocStatus": 34},
                                         {"type": 35, "number": 1, "address": 3, "empty": true},
                                         {"type": 35, "number": 1, "address": 4, "iocStatus": 34},
                                         {"type": 51, "number": 0, "address": 268435456, "empty": true}]})";
    startClean(host(p));
    Options none({});
    json::Array sas, sasErr, links, linkErr;
    // The status is the last page read's (phy 4's).
    EXPECT_NE(m()->readSASPhyerrorcounters(none.view(), sas, sasErr), 0);
    ASSERT_EQ(sas.Size(), 1u);
    EXPECT_EQ(numberAt(static_cast<const json::Object&>(sas[0]), "PhyNum"), 0);
    // One row for each phy but 0, in table order: 1 refused, 2 disabled, 3 empty, 4 refused.
    ASSERT_EQ(sasErr.Size(), 4u);
    std::vector<std::string> rows;
    for (size_t i = 0; i < sasErr.Size(); ++i) {
        const json::Object& r = static_cast<const json::Object&>(sasErr[i]);
        EXPECT_EQ(numberAt(r, "ErrCd"), -1) << i;
        rows.push_back(std::to_string(numberAt(r, "PhyNum")) + " " + textAt(r, "ErrType"));
    }
    EXPECT_EQ(rows[1], "2 CLI");
    EXPECT_EQ(rows[2], "3 CLI");
    // A refused page keeps an error type other than CLI, which sets it apart from the disabled phy
    // and the empty page. The exact type is left open here.
    EXPECT_NE(rows[0], "1 CLI");
    EXPECT_EQ(rows[0].substr(0, 2), "1 ");
    EXPECT_EQ(textAt(static_cast<const json::Object&>(sasErr[2]), "ErrMsg"), "Error counter page is empty");
    // Neither an empty page nor a disabled lane makes the status nonzero, unlike the refused SAS
    // page above.
    EXPECT_EQ(m()->readPCIePhyerrorcounters(none.view(), links, linkErr), 0);
    EXPECT_TRUE(links.Empty());
    // The error row for a link names its first lane, phy 0, and not the link.
    EXPECT_EQ(flat(linkErr), (std::vector<std::string>{"PhyNum=0 Status='Failed' ErrType='CLI' ErrCd=-1 "
                                                       "ErrMsg='Error counter page is empty'",
                                                       "PhyNum=2 Status='Failed' ErrType='CLI' ErrCd=-1 "
                                                       "ErrMsg='PCIe Phy is disabled'"}));
}

TEST_F(PhySimTest, ResetsClearTheCountersForTheNextRun)
{
    const std::string text = host();
    start(text);
    // The change runs in the child, so zeros seen afterwards must come from the host and not from
    // a manager that merely remembers its own reset.
    EXPECT_EQ(inOtherProcess(text,
                             [](CtrlDataManager* c) {
                                 Options all(phys({TOKEN_OBJ_ALL}));
                                 json::Array done, failed;
                                 // Every lane resets its link: four rows, by lane.
                                 int s = c->resetPCIeLinkErrors(all.view(), done, failed);
                                 // Four rows with no failure means the disabled lane 2 is reset as
                                 // well, although reading its counters is refused.
                                 if (s != 0 || done.Size() != 4 || !failed.Empty())
                                     return 1;
                                 Options some(phys({0, 9}));
                                 json::Array sasDone, sasFailed;
                                 // Status 1 reports that part of the list failed. Phy 0 is reset
                                 // all the same, and the refusal of phy 9 does not hold it back.
                                 if (c->resetSASPhyErrors(some.view(), sasDone, sasFailed) != 1)
                                     return 2;
                                 if (flat(sasDone) != std::vector<std::string>{"PhyNum=0 Status='Success' "
                                                                               "ErrType='-' ErrCd='-' ErrMsg='-'"})
                                     return 3;
                                 return flat(sasFailed) ==
                                                std::vector<std::string>{
                                                    "PhyNum=9 Status='Failed' "
                                                    "ErrType='CLI' ErrCd=-1 ErrMsg='SAS "
                                                    "Phy number is invalid'"}
                                            ? 0
                                            : 4;
                             }),
              0);
    // This process has read no counters before this point, so there is no earlier answer of its
    // own in play.
    start(text);
    Options listed(phys({0}));
    json::Array sas, sasErr, links, linkErr;
    EXPECT_EQ(m()->readSASPhyerrorcounters(listed.view(), sas, sasErr), 0);
    // Phy 0 started with 12 invalid dwords in the host text.
    EXPECT_EQ(numberAt(static_cast<const json::Object&>(sas[0]), "InvalDwdCnt"), 0);
    EXPECT_EQ(m()->readPCIePhyerrorcounters(listed.view(), links, linkErr), 0);
    // Link 0 started with 9 bad TLPs in the host text.
    EXPECT_EQ(numberAt(static_cast<const json::Object&>(links[0]), "BadTLPCnt"), 0);
}

TEST_F(PhySimTest, SasSpeedsPerPhyOrForAll)
{
    // Speeds may be mixed: one request per phy, none for a disabled one.
    const std::string text = host();
    start(text);
    EXPECT_EQ(inOtherProcess(text,
                             [](CtrlDataManager* c) {
                                 Options all(phys({TOKEN_OBJ_ALL}, {{TOKEN_PHY_LINK_SPEED, "12"}}));
                                 json::Array rows, errs;
                                 int s = c->setSASPhyLinkSpeed(all.view(), rows, errs);
                                 // Five phys less the disabled phy 2 make four rows. The
                                 // persistently disabled phy 4 gets its request like the rest.
                                 if (s != 0 || rows.Size() != 4)
                                     return 1;
                                 // The speed is shown as typed, "12", although the tables know it
                                 // as "12.0".
                                 if (flat(static_cast<const json::Object&>(rows[1])) !=
                                     "PhyNum=1 Status='Succeeded' Speed='12Gb/s' ErrType='-' ErrCd='-' ErrMsg='-'")
                                     return 2;
                                 return flat(errs) ==
                                                std::vector<std::string>{
                                                    "PhyNum=2 Status='Failed' ErrType='CLI' "
                                                    "ErrCd=-1 ErrMsg='SAS Phy is disabled'"}
                                            ? 0
                                            : 3;
                             }),
              0);
    start(text);
    Options listed(phys({1}));
    json::Array sas, sasErr;
    ASSERT_EQ(m()->readSASPhyInfo(listed.view(), sas, sasErr), 0);
    // Phy 1 is the one to look at, as it alone went above 12 Gb/s: its maximum falls from 22.5 to
    // 12.0, while the others would read the same with or without the change.
    EXPECT_EQ(textAt(static_cast<const json::Object&>(sas[0]), "MaxSpeed"), "12.0Gb/s");

    struct Case {
        const char* what;
        std::string staticExtra, extra;  // extra: faults or overrides of the host
        OptionList options;
        // What the call returns, which is not the firmware's status as such: fwStatus 2 comes back
        // as 2, 3 as 6 and 4 as -1. An invalid speed gives 0 together with an error row, so the
        // status alone does not tell whether a speed was set.
        int status;
        // For rows just the Status texts are listed, while errs holds whole rows.
        std::vector<std::string> rows, errs;
    } cases[] = {
        {"no mixing: one phy named is refused",
         "",
         "",
         phys({1}, {{TOKEN_PHY_LINK_SPEED, "6"}}),
         -1,
         {},
         {"Prop='Set Linkspeed' Status='Failed' ErrType='CLI' ErrCd=-1 ErrMsg='Limiting of SAS Phy Linkspeed on "
          "individual phy basis is not supported'"}},
        {"a speed outside the table",
         R"(, "adapterOperations.supportSASLinkSpeedMix": 1)",
         "",
         phys({1}, {{TOKEN_PHY_LINK_SPEED, "22.55"}}),
         0,
         {},
         {"Prop='Set Linkspeed' Status='Failed' ErrType='CLI' ErrCd=-1 ErrMsg='SAS Phy linkspeed is invalid'"}},
        // Done only in part, or a hardware error: the speed was not taken.
        {"status 2 is a refusal",
         R"(, "adapterOperations.supportSASLinkSpeedMix": 1)",
         R"(, "faults": {"dcmd": [{"opcode": "0x08020000", "fwStatus": 2}]})",
         phys({0}, {{TOKEN_PHY_LINK_SPEED, "6.0"}}),
         2,
         {"Failed"},
         {}},
        // A hardware error: its number is the reason the firmware gives, a PCI error.
        {"status 3 is a refusal",
         R"(, "adapterOperations.supportSASLinkSpeedMix": 1)",
         R"(, "faults": {"dcmd": [{"opcode": "0x08020000", "fwStatus": 3}]})",
         phys({0}, {{TOKEN_PHY_LINK_SPEED, "6.0"}}),
         6,
         {"Failed"},
         {}},
        // Done, the controller to be reset: the facade reports it taken.
        {"done with a reset to come is taken",
         R"(, "adapterOperations.supportSASLinkSpeedMix": 1)",
         R"(, "overrides": {"dcmd": [{"opcode": "0x08020000", "fwStatus": 1, "fwExtStatus0": 3}]})",
         phys({0}, {{TOKEN_PHY_LINK_SPEED, "6.0"}}),
         0,
         {"Succeeded"},
         {}},
        {"a failed request before a taken one",
         R"(, "adapterOperations.supportSASLinkSpeedMix": 1)",
         R"(, "faults": {"dcmd": [{"opcode": "0x08020000", "fwStatus": 4}]})",
         phys({0, 1}, {{TOKEN_PHY_LINK_SPEED, "6.0"}}),
         -1,
         {"Failed", "Succeeded"},
         {}},
    };
    for (const Case& c : cases) {
        HostParts p;
        p.staticExtra = c.staticExtra;
        p.extra = c.extra;
        startClean(host(p));
        Options o(c.options);
        json::Array rows, errs;
        // In the last case phy 0's request fails and phy 1's succeeds, yet -1 is expected: a later
        // success must not wipe out an earlier failure.
        EXPECT_EQ(m()->setSASPhyLinkSpeed(o.view(), rows, errs), c.status) << c.what;
        std::vector<std::string> statuses;
        for (size_t i = 0; i < rows.Size(); ++i)
            statuses.push_back(textAt(static_cast<const json::Object&>(rows[i]), "Status"));
        EXPECT_EQ(statuses, c.rows) << c.what;
        EXPECT_EQ(flat(errs), c.errs) << c.what;
    }
    // Without mixing, all phys named: one request for all, disabled ones included; this
    // firmware refuses it, as phy 4 cannot go down to 6 Gb/s.
    HostParts noMix;
    // An empty text removes the default mixing key, so the controller accepts one common speed for
    // all phys and no other form.
    noMix.staticExtra = "";
    startClean(host(noMix));
    Options all(phys({TOKEN_OBJ_ALL}, {{TOKEN_PHY_LINK_SPEED, "6"}}));
    json::Array rows, errs;
    EXPECT_NE(m()->setSASPhyLinkSpeed(all.view(), rows, errs), 0);
    // One request gives one row, labelled PALL in place of a phy number, whether it is taken or
    // refused.
    ASSERT_EQ(rows.Size(), 1u);
    EXPECT_EQ(textAt(static_cast<const json::Object&>(rows[0]), "PhyNum"), "PALL");
    EXPECT_EQ(textAt(static_cast<const json::Object&>(rows[0]), "Status"), "Failed");
}

TEST_F(PhySimTest, PcieSpeedsPerLink)
{
    const std::string text = host();
    start(text);
    // No mixing of PCIe speeds: all lanes in one request, one entry per link.
    EXPECT_EQ(inOtherProcess(text,
                             [](CtrlDataManager* c) {
                                 // The PCIe speed has a token of its own. "8" is looked up as
                                 // "8.0" but shown as "8GT/s" in the row.
                                 Options all(phys({TOKEN_OBJ_ALL}, {{TOKEN_PCI_LANE_SPEED, "8"}}));
                                 json::Array rows, errs;
                                 // No error rows at all: with all lanes named, link 1 is included
                                 // even though its first lane is disabled.
                                 if (c->setPCIePhyLaneSpeed(all.view(), rows, errs) != 0 || !errs.Empty())
                                     return 1;
                                 return flat(rows) ==
                                                std::vector<std::string>{
                                                    "LinkNum='PALL' Status='Succeeded' "
                                                    "Speed='8GT/s' ErrType='-' ErrCd='-' "
                                                    "ErrMsg='-'"}
                                            ? 0
                                            : 2;
                             }),
              0);
    start(text);
    Options none({});
    json::Array lanes, laneErr;
    ASSERT_EQ(m()->readPCIeLaneInfo(none.view(), lanes, laneErr), 0);
    // Each lane started with a maximum of 16.0GT/s. All four must now show 8.0, the disabled lane
    // 2 and the host phy 3 included.
    for (size_t i = 0; i < lanes.Size(); ++i)
        EXPECT_EQ(textAt(static_cast<const json::Object&>(lanes[i]), "MaxSpeed"), "8.0GT/s") << i;
    Options named(phys({0, 1}, {{TOKEN_PCI_LANE_SPEED, "8"}}));
    json::Array rows, errs;
    // Lanes 0 and 1 make up the whole of link 0, and still the request is refused: without mixing,
    // naming lanes is the fault, not leaving one out.
    EXPECT_EQ(m()->setPCIePhyLaneSpeed(named.view(), rows, errs), -1);
    EXPECT_EQ(flat(errs), (std::vector<std::string>{"Prop='Set PCIe Linkspeed' Status='Failed' ErrType='CLI' "
                                                    "ErrCd=-1 ErrMsg='Limiting of PCIe Linkspeed on individual phy "
                                                    "basis is not supported'"}));
    // With mixing: only whole links; link 1's first lane is disabled.
    HostParts mix;
    // This replaces the default text, so the host now mixes PCIe speeds and no longer SAS speeds.
    mix.staticExtra = R"(, "adapterOperations.supportPCIeLinkSpeedMix": 1)";
    startClean(host(mix));
    // Lanes 0 and 1 complete link 0, which is taken. Lanes 2 and 3 complete link 1, but its first
    // lane is off, so the link fails with one row for lane 2. Number 5 belongs to no link.
    Options some(phys({0, 1, 2, 3, 5}, {{TOKEN_PCI_LANE_SPEED, "8"}}));
    json::Array mixRows, mixErrs;
    // The refusals leave the status at 0, since the one request that was sent succeeded.
    EXPECT_EQ(m()->setPCIePhyLaneSpeed(some.view(), mixRows, mixErrs), 0);
    EXPECT_EQ(flat(mixRows), (std::vector<std::string>{"LinkNum=0 Status='Succeeded' Speed='8GT/s' ErrType='-' "
                                                       "ErrCd='-' ErrMsg='-'"}));
    // The order of the rows matters: the number without a complete link is reported ahead of the
    // disabled lane, although 5 was named last.
    EXPECT_EQ(flat(mixErrs),
              (std::vector<std::string>{"PhyNum=5 Status='Failed' ErrType='CLI' ErrCd=-1 ErrMsg='PCIe Phy number is "
                                        "either invalid or not all phys in a link are provided'",
                                        "PhyNum=2 Status='Failed' ErrType='CLI' ErrCd=-1 ErrMsg='PCIe Phy is "
                                        "disabled'"}));
}

TEST_F(PhySimTest, PhyStatesWrittenToIoUnitPageOne)
{
    const std::string text = host();
    start(text);
    // All off: the host phy (3) and the persistently disabled phy (4) keep theirs.
    EXPECT_EQ(inOtherProcess(text,
                             [](CtrlDataManager* c) {
                                 // The state may be typed in any of the cases used in this test,
                                 // "off", "on" or "Off"; rows show it in capitals.
                                 Options all(phys({TOKEN_OBJ_ALL}, {{TOKEN_STATE, "off"}}));
                                 json::Array rows, errs;
                                 if (c->setSASPhyState(all.view(), rows, errs) != 0)
                                     return 1;
                                 // All phys together give a single row with PALL as the port, and
                                 // the phys that keep their state are not mentioned in it.
                                 return flat(rows) ==
                                                std::vector<std::string>{
                                                    "PortNum='PALL' Status='Success' "
                                                    "State='OFF' ErrType='-' ErrCd='-' "
                                                    "ErrMsg='-'"}
                                            ? 0
                                            : 2;
                             }),
              0);
    start(text);
    // Joins the State of each phy in table order, so one comparison covers all five.
    auto states = [this]() {
        Options none({});
        json::Array sas, sasErr;
        // EXPECT and not ASSERT, because a fatal gtest assertion returns without a value and
        // cannot be used in a lambda that returns a string.
        EXPECT_EQ(m()->readSASPhyInfo(none.view(), sas, sasErr), 0);
        std::string out;
        for (size_t i = 0; i < sas.Size(); ++i)
            out += textAt(static_cast<const json::Object&>(sas[i]), "State") + " ";
        return out;
    };
    // Phys 0 and 1 went off, and phy 2 was off from the start. Phys 3 and 4 stay on, which the
    // child's single success row did not reveal.
    EXPECT_EQ(states(), "Off Off Off On On ");

    // Named phys by link group (profile 1): phys 0 and 1 are link 0; 3 alone is no group.
    EXPECT_EQ(inOtherProcess(text,
                             [](CtrlDataManager* c) {
                                 // Phy 3 shares link 1 with phy 2, which is not named, so its
                                 // group is incomplete and it is refused. Phys 0 and 1 are a full
                                 // group and go ahead.
                                 Options named(phys({0, 1, 3}, {{TOKEN_STATE, "on"}}));
                                 json::Array rows, errs;
                                 // The refused phy 3 does not change the status; it has to be
                                 // looked for in the error rows.
                                 if (c->setSASPhyState(named.view(), rows, errs) != 0)
                                     return 1;
                                 if (flat(errs) != std::vector<std::string>{"PhyNum=3 PortNum='-' Status='Failed' "
                                                                            "State='-' ErrType='CLI' ErrCd=-1 "
                                                                            "ErrMsg='SAS Phy number is either "
                                                                            "invalid or not all phys in a link are "
                                                                            "provided'"})
                                     return 2;
                                 return flat(rows) ==
                                                std::vector<std::string>{
                                                    // Off when the tables were read: no port.
                                                    "PhyNum=0 PortNum='-' Status='Success' State='ON' ErrType='-' "
                                                    "ErrCd='-' ErrMsg='-'",
                                                    "PhyNum=1 PortNum='-' Status='Success' State='ON' ErrType='-' "
                                                    "ErrCd='-' ErrMsg='-'"}
                                            ? 0
                                            : 3;
                             }),
              0);
    // This process has already read the phy table through states(), and a table is read once per
    // run. Without dropping the manager's data, the next states() could repeat the old answer.
    CtrlDataManager::resetForTest();
    start(text);
    // Phys 0 and 1 are back on. Phy 2 stays off, as nothing was asked of it.
    EXPECT_EQ(states(), "On On Off On On ");

    // PCIe lanes: whole links only, one page write per link.
    EXPECT_EQ(inOtherProcess(text,
                             [](CtrlDataManager* c) {
                                 // Both links are named in full. Lane 2, already off, and lane 3,
                                 // a host phy, are accepted here, whereas the SAS request for all
                                 // phys left the host phy alone.
                                 Options named(phys({0, 1, 2, 3}, {{TOKEN_STATE, "Off"}}));
                                 json::Array rows, errs;
                                 if (c->setPCIePhyState(named.view(), rows, errs) != 0 || !errs.Empty())
                                     return 1;
                                 std::vector<std::string> r = flat(rows);
                                 // Rows are given per lane, four of them, though the writes go by
                                 // link. The count is tested first, so r[2] is not touched when
                                 // there are fewer rows, and the conditional applies to the whole
                                 // condition.
                                 return r.size() == 4 && r[2] ==
                                                             "PhyNum=2 LinkNum=1 Status='Success' State='OFF' "
                                                             "ErrType='-' ErrCd='-' ErrMsg='-'"
                                            ? 0
                                            : 2;
                             }),
              0);
    CtrlDataManager::resetForTest();
    start(text);
    Options none({});
    json::Array lanes, laneErr;
    ASSERT_EQ(m()->readPCIeLaneInfo(none.view(), lanes, laneErr), 0);
    // Lane 3 is the telling one: it was on, and it is the host phy.
    for (size_t i = 0; i < lanes.Size(); ++i)
        EXPECT_EQ(textAt(static_cast<const json::Object&>(lanes[i]), "State"), "Off") << i;

    // Without groups (profile 3) each valid phy is changed; an unknown one is refused.
    HostParts p;
    p.profile = "3";
    CtrlDataManager::resetForTest();
    startClean(host(p));
    // Phy 1 is named without phy 0. Under profile 1 that would be an incomplete group, but here
    // there are no groups, so it is changed alone.
    Options named(phys({1, 9}, {{TOKEN_STATE, "off"}}));
    json::Array rows, errs;
    // As with the groups, an unknown number costs an error row and not the status.
    EXPECT_EQ(m()->setSASPhyState(named.view(), rows, errs), 0);
    EXPECT_EQ(rows.Size(), 1u);
    // The message is the plain "number is invalid", without the words about missing phys of a link
    // that the grouped request uses.
    EXPECT_EQ(flat(errs), (std::vector<std::string>{"PhyNum=9 PortNum='-' Status='Failed' State='-' ErrType='CLI' "
                                                    "ErrCd=-1 ErrMsg='SAS Phy number is invalid'"}));
}

}  // namespace
}  // namespace ctrltest
