// The SAS topology walk over topology buffers laid out by hand: wide ports, two
// controller ports, cascades, expanders that report no phys, SES devices attached as
// SAS or virtual devices, a second expander of one enclosure, and buffers whose offsets,
// counts and strides lie; the REPORT GENERAL requests counted per expander.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "data/expander/ExpanderMap.h"
#include "wire/Ak8TopologyRecords.h"

namespace {

// One expander as the domain answers REPORT GENERAL for it.
struct FakeExpander {
    // The cases fill these fields by position, as in {3, 1, false, 0x1000001A}, so their order
    // must stay as it is.
    U8 phys = 0;
    U64 logicalId = 0;
    bool zoned = false;
    int status = 0;
};

// Stands in for the controller's domain: answers REPORT GENERAL and the SES lookups from maps the
// test fills, and counts how often it was asked.
class FakeDomain : public ExpanderDomain {
 public:
    std::map<U64, FakeExpander> expanders;
    std::map<U16, U16> sesEnclosures;  // the path lists: SES id -> enclosure
    std::map<U64, int> asked;
    int collected = 0;

    int reportGeneral(U64 sasAddr, U8 (&r)[80]) override
    {
        // Counted before the lookup, so requests to an address the domain does not know are seen
        // too.
        ++asked[sasAddr];
        auto it = expanders.find(sasAddr);
        if (it == expanders.end()) {
            return 0x1000001A;
        }
        // Only the fields the tests need are written: the phy count at byte 9, the logical id in
        // bytes 12 to 19, most significant first, and the zoning bit in byte 36.
        r[9] = it->second.phys;
        for (int i = 0; i < 8; ++i) {
            r[12 + i] = static_cast<U8>(it->second.logicalId >> (56 - 8 * i));
        }
        r[36] = it->second.zoned ? 1 : 0;
        // The answer is filled in even when the status is a failure, so a walk that ignored the
        // status would list the expander and fail the test.
        return it->second.status;
    }
    void collectSesPaths() override { ++collected; }
    // For an unknown SES id the result is false and the output is left untouched.
    bool sesEnclosure(U16 sesId, U16* enclId) override
    {
        auto it = sesEnclosures.find(sesId);
        if (it == sesEnclosures.end()) {
            return false;
        }
        *enclId = it->second;
        return true;
    }
};

// Lays out a topology buffer: header, controller record at 8, then whatever is added;
// offsets are handed back so that phy lists can point at records.
class Layout {
 public:
    // The controller's record follows the 8-byte header, which is why phy entries that lead back
    // to the controller carry offset 8.
    Layout() : b_(8 + sizeof(_AK8_TOPOLOGY_CONTROLLER_DEVICE_T), 0) {}
    struct Phy {
        U8 port;
        U8 type;
        U16 offset;
    };
    // The record has its type at 8, the offset of its phy list at 14 and the SAS address at 16.
    // The list offset stays zero until expanderPhys() sets it, so an expander can be laid out
    // before the list that names it.
    U16 expander(U64 sasAddr)
    {
        const U16 at = grow(24);
        b_[at + 8] = AK8_SAS_EXPANDER_DEVICE;
        std::memcpy(&b_[at + 16], &sasAddr, 8);
        return at;
    }
    U16 sasDevice(U16 persistentId)
    {
        const U16 at = grow(24);
        b_[at + 8] = AK8_SAS_SATA_DEVICE;
        std::memcpy(&b_[at + 12], &persistentId, 2);
        return at;
    }
    // A virtual device keeps its persistent id at 10, a SAS device at 12, so the walk has to read
    // the type before the id.
    U16 virtualDevice(U16 persistentId)
    {
        const U16 at = grow(32);
        b_[at + 8] = AK8_VIRTUAL_DEVICE;
        std::memcpy(&b_[at + 10], &persistentId, 2);
        return at;
    }
    // A phy list; `stride` and `claimed` may lie about it.
    U16 phyList(const std::vector<Phy>& phys, U16 stride = 8, int claimed = -1)
    {
        // An 8-byte list header, then one element per phy: three phys at a stride of 8 take 32
        // bytes. In an element the port is at 0, the phy number at 1, the attached type at 4 and
        // the record's offset at 6.
        const U16 at = grow(static_cast<U32>(8 + phys.size() * stride));
        const U16 count = static_cast<U16>(claimed < 0 ? phys.size() : claimed);
        // The count goes into both count fields, so a claimed number is the same whichever one is
        // read.
        std::memcpy(&b_[at + 2], &count, 2);
        std::memcpy(&b_[at + 4], &count, 2);
        std::memcpy(&b_[at + 6], &stride, 2);
        for (size_t i = 0; i < phys.size(); ++i) {
            U8* e = &b_[at + 8 + i * stride];
            e[0] = phys[i].port;
            e[1] = static_cast<U8>(i);
            e[4] = phys[i].type;
            std::memcpy(e + 6, &phys[i].offset, 2);
        }
        return at;
    }
    void controllerPhys(U16 list) { std::memcpy(&b_[8 + 14], &list, 2); }
    void expanderPhys(U16 expanderAt, U16 list) { std::memcpy(&b_[expanderAt + 14], &list, 2); }
    std::vector<U8>& bytes() { return b_; }

 private:
    // Appends zeroed bytes and returns where they start. Offsets are used because growing the
    // vector may move it and leave pointers dangling; they have 16 bits, so a layout must stay
    // below 65536 bytes.
    U16 grow(U32 n)
    {
        const U16 at = static_cast<U16>(b_.size());
        b_.resize(b_.size() + n, 0);
        return at;
    }
    std::vector<U8> b_;
};

constexpr U64 kA = 0x52E5A77000000001ull, kB = 0x52E5A77000000002ull;
constexpr U8 kExp = AK8_SAS_EXPANDER_DEVICE, kSas = AK8_SAS_SATA_DEVICE, kCtrl = AK8_CONTROLLER;

// Runs the walk over the finished buffer. Success is expected for the layouts with false offsets
// and counts as well: bad records are passed over, not reported as an error.
ExpanderTopology walk(Layout& l, FakeDomain& d)
{
    ExpanderTopology t;
    EXPECT_EQ(t.form(l.bytes().data(), static_cast<U32>(l.bytes().size()), d), 0);
    return t;
}

TEST(ExpanderTopologyTest, NoExpanderLeavesBothTablesEmpty)
{
    Layout l;
    const U16 drive = l.sasDevice(4);
    l.controllerPhys(l.phyList({{0, kSas, drive}, {0, AK8_NO_DEVICE, 0}}));
    FakeDomain d;
    ExpanderTopology t = walk(l, d);
    EXPECT_EQ(t.discoveredCount(), 0);
    EXPECT_EQ(t.expanderCount(), 0);
    EXPECT_TRUE(d.asked.empty());
    // The SES path lists are collected once even when there is no expander to map.
    EXPECT_EQ(d.collected, 1);
}

TEST(ExpanderTopologyTest, WidePortIsOneRecordWithItsFirstPortAndAsksOncePerPhy)
{
    Layout l;
    const U16 a = l.expander(kA), ses = l.sasDevice(10);
    l.expanderPhys(a, l.phyList({{2, kCtrl, 8}, {2, kCtrl, 8}, {2, kSas, ses}}));
    // The same expander on port 2 once and on port 3 three times: four requests but two records,
    // since a record is keyed by address and port together.
    l.controllerPhys(l.phyList({{2, kExp, a}, {3, kExp, a}, {3, kExp, a}, {3, kExp, a}}));
    FakeDomain d;
    d.expanders[kA] = {3, 0x52E5A1B000000099ull};
    d.sesEnclosures[10] = 252;
    ExpanderTopology t = walk(l, d);
    ASSERT_EQ(t.discoveredCount(), 2);  // ports 2 and 3 are two keys
    EXPECT_EQ(+t.discovered(0).IOUnitPortNum, 2);
    EXPECT_EQ(+t.discovered(0).numPhys, 3);
    EXPECT_EQ(+t.discovered(0).enclLogID, 0x52E5A1B000000099ull);
    EXPECT_EQ(d.asked[kA], 4);
    ASSERT_EQ(t.expanderCount(), 2);
    EXPECT_EQ(+t.mapped(0).enclId, 252);
    EXPECT_EQ(+t.mapped(0).enclSesId, 10);
    EXPECT_EQ(+t.mapped(0).IOUnitPortNum, 2);
    EXPECT_EQ(+t.mapped(1).IOUnitPortNum, 3);
    U64 sas = 0;
    U32 phys = 0;
    // Both records name enclosure 252; the lookup by enclosure gives one address and one phy
    // count, not a sum over the ports.
    EXPECT_EQ(t.getExpSasAddress(252, &sas), 0);
    EXPECT_EQ(sas, kA);
    EXPECT_EQ(t.getNumberOfPhysCount(252, &phys), 0);
    EXPECT_EQ(phys, 3u);
    EXPECT_EQ(t.getExpSasAddress(7, &sas), -1);
}

TEST(ExpanderTopologyTest, CascadeIsWalkedBreadthFirstAndTheUpstreamExpanderListedOnce)
{
    Layout l;
    const U16 a = l.expander(kA), b = l.expander(kB), sesA = l.sasDevice(10), sesB = l.virtualDevice(20);
    // A and B point at each other. The walk ends because an expander already listed on that port
    // is not added again.
    l.expanderPhys(a, l.phyList({{0, kCtrl, 8}, {0, kExp, b}, {0, kSas, sesA}}));
    l.expanderPhys(b, l.phyList({{0, kExp, a}, {0, AK8_VIRTUAL_DEVICE, sesB}}));
    l.controllerPhys(l.phyList({{0, kExp, a}}));
    FakeDomain d;
    d.expanders[kA] = {3, 1};
    d.expanders[kB] = {2, 2};
    d.sesEnclosures = {{10, 5}, {20, 6}};
    ExpanderTopology t = walk(l, d);
    ASSERT_EQ(t.discoveredCount(), 2);
    EXPECT_EQ(+t.discovered(0).sasAddr, kA);
    EXPECT_EQ(+t.discovered(1).sasAddr, kB);
    // A: once from the controller, then once per phy of B's walk; B once per phy of A's.
    EXPECT_EQ(d.asked[kA], 1 + 2);
    // The whole list of an expander is gone through once for each phy it reports: A reports 3 and
    // its list names B once, so B is asked 3 times.
    EXPECT_EQ(d.asked[kB], 3);
    ASSERT_EQ(t.expanderCount(), 2);
    EXPECT_EQ(+t.findEnclosure(5)->sasAddr, kA);
    EXPECT_EQ(+t.findEnclosure(6)->sasAddr, kB);  // its SES device is a virtual one
}

TEST(ExpanderTopologyTest, ExpandersThatAreNotListed)
{
    struct Case {
        const char* name;
        FakeExpander answer;
    } cases[] = {
        {"no phys", {0, 1}},
        {"REPORT GENERAL fails", {3, 1, false, 0x1000001A}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l;
        const U16 a = l.expander(kA), ses = l.sasDevice(10);
        l.expanderPhys(a, l.phyList({{0, kSas, ses}}));
        l.controllerPhys(l.phyList({{0, kExp, a}}));
        FakeDomain d;
        d.expanders[kA] = c.answer;
        // The SES device does have an enclosure, so only the answer to REPORT GENERAL can keep the
        // expander out of the tables.
        d.sesEnclosures[10] = 1;
        ExpanderTopology t = walk(l, d);
        EXPECT_EQ(t.discoveredCount(), 0);
        EXPECT_EQ(t.expanderCount(), 0);
    }
}

TEST(ExpanderTopologyTest, SecondExpanderOfAnEnclosureTakesTheFirstOnesEnclosure)
{
    Layout l;
    const U16 a = l.expander(kA), b = l.expander(kB), sesA = l.sasDevice(10), sesB = l.sasDevice(11);
    l.expanderPhys(a, l.phyList({{1, kSas, sesA}}));
    l.expanderPhys(b, l.phyList({{1, kSas, sesB}}));
    l.controllerPhys(l.phyList({{1, kExp, a}, {1, kExp, b}}));
    FakeDomain d;
    // The shared logical id 0x5000 is what ties the two together. SES id 11 has no path, so B
    // takes enclosure 30 from A's record but keeps its own SES id.
    d.expanders[kA] = {1, 0x5000};
    d.expanders[kB] = {1, 0x5000};
    d.sesEnclosures[10] = 30;  // 11 is unknown to the path lists
    ExpanderTopology t = walk(l, d);
    ASSERT_EQ(t.expanderCount(), 2);
    EXPECT_EQ(+t.mapped(1).sasAddr, kB);
    EXPECT_EQ(+t.mapped(1).enclId, 30);
    EXPECT_EQ(+t.mapped(1).enclSesId, 11);
}

TEST(ExpanderTopologyTest, ZoningIsCarriedIntoTheMap)
{
    Layout l;
    const U16 a = l.expander(kA), ses = l.sasDevice(10);
    l.expanderPhys(a, l.phyList({{0, kSas, ses}}));
    l.controllerPhys(l.phyList({{0, kExp, a}}));
    FakeDomain d;
    d.expanders[kA] = {1, 7, true};
    d.sesEnclosures[10] = 3;
    ExpanderTopology t = walk(l, d);
    ASSERT_EQ(t.expanderCount(), 1);
    EXPECT_EQ(+t.discovered(0).zoningEnabled, 1);
    EXPECT_EQ(+t.mapped(0).zoningEnabled, 1);
}

// Buffers whose records lie: nothing is read past the buffer's end.
TEST(ExpanderTopologyTest, OffsetsCountsAndStridesAreCheckedAgainstTheBuffer)
{
    struct Case {
        const char* name;
        int listedExpanders;
        void (*lay)(Layout&);
    } cases[] = {
        {"controller list beyond the end", 0, [](Layout& l) { l.controllerPhys(0xFFF0); }},
        {"device offset beyond the end", 0,
         [](Layout& l) {
             l.controllerPhys(l.phyList({{0, kExp, 0xFFF0}}));
         }},
        {"stride smaller than an element", 0,
         [](Layout& l) {
             const U16 a = l.expander(kA);
             l.controllerPhys(l.phyList({{0, kExp, a}}, 4));
         }},
        {"count larger than the buffer holds", 1,
         [](Layout& l) {
             // One real element and a claim of 5000: the real one is still listed, and the walk
             // stops where the buffer ends.
             const U16 a = l.expander(kA);
             l.controllerPhys(l.phyList({{0, kExp, a}}, 8, 5000));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout l;
        c.lay(l);
        FakeDomain d;
        // The domain knows the expander in each case, so a count of 0 comes from the buffer's
        // checks and not from a refused request.
        d.expanders[kA] = {2, 1};
        ExpanderTopology t = walk(l, d);
        EXPECT_EQ(t.discoveredCount(), c.listedExpanders);
    }
}

TEST(ExpanderTopologyTest, TablesStopAt128RecordsAndPhyMarksAt127)
{
    Layout l;
    std::vector<Layout::Phy> phys;
    FakeDomain d;
    for (U16 i = 0; i < 200; ++i) {
        const U64 sas = kA + i;
        phys.push_back({0, kExp, l.expander(sas)});
        d.expanders[sas] = {255, 1};
    }
    // Laid out after the 200 expanders, because its elements need their offsets.
    l.controllerPhys(l.phyList(phys));
    ExpanderTopology t = walk(l, d);
    EXPECT_EQ(t.discoveredCount(), 128);
    // Each expander's list is empty: nothing more was asked than the controller's phys.
    EXPECT_EQ(d.asked[kA + 199], 1);
}

TEST(ExpanderTopologyTest, PhysAboveTheMarksAreNotWalkedFor)
{
    Layout l;
    const U16 a = l.expander(kA), b = l.expander(kB);
    l.expanderPhys(a, l.phyList({{0, kExp, b}}));
    l.controllerPhys(l.phyList({{0, kExp, a}}));
    FakeDomain d;
    // A reports 200 phys, but its list is gone through only kPhyMarks times; B is named there
    // once, so it is asked that many times. B's own list is empty and adds nothing.
    d.expanders[kA] = {200, 1};
    d.expanders[kB] = {1, 2};
    walk(l, d);
    EXPECT_EQ(d.asked[kB], ExpanderTopology::kPhyMarks);
}

TEST(Swab4Test, ReversesTheFourBytes)
{
    EXPECT_EQ(SWAB4(0x40005000u), 0x00500040u);
    // Swapping twice gives the value back, so the same macro serves both directions.
    EXPECT_EQ(SWAB4(SWAB4(0xA1B2C3D4u)), 0xA1B2C3D4u);
}

}  // namespace
