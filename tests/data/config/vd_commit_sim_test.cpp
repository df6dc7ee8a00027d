// Configuration adds built from plans of every kind, sent through the facade and the
// library to the simulated firmware: the six records it received, what it made of
// them, and the drives made, read back, deleted and cleared across library starts
// over one state file.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "data/config/VdCreateRequest.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/SimFacade.h"
#include "platform/HostJson.h"
#include "wire/qk8/Status.h"

namespace {

using namespace vdplan;

// Plans virtual drives with the vdplan functions, sends the six resulting records through the
// facade and compares them with what the simulated firmware received. host() describes the
// controller to the simulator and driveOf() describes the same drives to the planner, so the two
// must agree. Each test starts the host first, then fills the records, sends them and reads the
// configuration back through ConfigRecords. Sizes come in two units: plan settings count 4096-byte
// blocks, drive and parameter records count the drives' own blocks.
constexpr U64 kBig = 8390656;    // 4097 MiB of 512-byte blocks
// This and kBig are whole numbers of 256 KiB strips (4196352 / 512 = 8196 and 8390656 / 512 =
// 16388), so a plan over whole drives loses nothing to rounding.
constexpr U64 kSmall = 4196352;  // 2049 MiB
constexpr U64 kNvme = 1048576;   // 4 GiB of 4096-byte blocks

// extra is raw JSON for further members of the drive, without a leading comma; the comma is added
// here only when there is something to add.
std::string driveJson(int id, U64 size, const std::string& extra = "")
{
    return "{\"id\": " + std::to_string(id) + ", \"enclosure\": 252, \"slot\": " + std::to_string(id) +
           ", \"sizeBlocks\": " + std::to_string(size) + (extra.empty() ? "" : ", " + extra) + "}";
}

// Strips of 64 and 256 KiB offered. Drives 0 to 7 unconfigured (0 the smallest), 8 and 9 of 4096-byte blocks; 10 and
// 11 hold RAID 1 drive 16 in the first 1048576 blocks of their array.
std::string host(const std::string& faults = "")
{
    std::string drives = driveJson(0, kSmall);
    for (int i = 1; i < 8; ++i)
        drives += ", " + driveJson(i, kBig);
    drives += ", " + driveJson(8, kNvme, "\"blockSize\": 4096") + ", " + driveJson(9, kNvme, "\"blockSize\": 4096");
    drives += ", " + driveJson(10, kBig, "\"state\": \"Onln\"") + ", " + driveJson(11, kBig, "\"state\": \"Onln\"");
    // faults is spliced in between two members of the object, so a non-empty value must be
    // complete members ending in a comma.
    return simHostOf(0, R"(
  "adapter": {"type": 1, "pciVendorId": "0x1000", "pciDeviceId": "0x7E51", "states": [1]},
  "iocFacts": {"IOCFactsDataLength": 28, "IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
  )" + faults + R"(
  "controller": {
    "reference": "0x00050000",
    "staticInfo": {"oem": 1, "maxPersistentId": 64, "supportedFWConfig.maxLDs": 64,
                   "stripSizeHDD.stripSize64K": 1, "stripSizeHDD.stripSize256K": 1},
    "functions": [{"id": 0, "current": true, "name": "fn0"}],
    "enclosures": [{"id": 252, "slots": 16}],
    "drives": [)" + drives + R"(],
    "arrays": [{"drives": [10, 11]}],
    "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, "stripKiB": 256, "name": "boot", "sizeBlocks": 1048576}]
  })");
}

// The planner's view of a drive in host(): block size, size and state have to follow the JSON
// there, or the firmware is sent records about drives it does not have. Drives 10 and 11, online
// in the JSON, get state 2 and the unconfigured ones 1.
VdCreateDrive driveOf(U16 id)
{
    VdCreateDrive d;
    d.deviceId = id;
    d.seqNum = 1;
    d.blockSize = id == 8 || id == 9 ? 4096 : 512;
    d.coercedSize = id == 0 ? kSmall : id == 8 || id == 9 ? kNvme : kBig;
    d.fwState = id >= 10 ? 2 : 1;
    return d;
}

// Builds the raw pointer lists the planner takes while keeping ownership in owned, so the object
// must outlive every use of lists. The pointers go to heap objects, which stay in place when the
// vector of owners grows.
struct SpanLists {
    std::vector<std::unique_ptr<VdCreateDriveList>> owned;
    ArrayList<VdCreateDriveList*> lists;
    explicit SpanLists(const std::vector<std::vector<U16>>& spans)
    {
        for (const auto& span : spans) {
            owned.push_back(std::make_unique<VdCreateDriveList>());
            for (U16 id : span)
                owned.back()->add(driveOf(id));
            lists.add(owned.back().get());
        }
    }
};

// The bytes of one counted record as built.
std::vector<U8> bytesOf(const void* record)
{
    const auto* h = static_cast<const QK8_ARRAY_HEADER*>(record);
    const U8* p = static_cast<const U8*>(record);
    // The length comes from the record's own header: 8 header bytes plus count times element size,
    // so 2 elements of 40 bytes give 88.
    return std::vector<U8>(p, p + 8 + static_cast<size_t>(h->availableNumberOfElements) * h->sizeOfEachElementInBytes);
}

class VdCommitSimTest : public SimFacadeTest {
 protected:
    // Dereferences the lookup at once, so a test must have called startHost() before this is used.
    SimInstance& sim() { return *SimHost::instance().find(0); }
    // Sends the records; the six records the firmware received must be those built.
    int send(VdCreateRecords& r, QK8_REF_ARRAY** refs)
    {
        size_t before = sim().configAdds.size();
        int code = ArkLIBFacadeConfig::getInstance()->createVirtualDisk(
            0, r.arrays, r.pdMaps, r.ldInfos, r.ldProperties, r.ldParameters, r.spans, refs, r.mbox);
        EXPECT_EQ(sim().configAdds.size(), before + 1);
        // The count is tested again because EXPECT does not stop, and back() needs the new entry.
        // ASSERT is not possible in a function that returns a value.
        if (sim().configAdds.size() == before + 1) {
            const auto& got = sim().configAdds.back();
            // Must list the records in the order in which the simulator stores them, since they
            // are compared by index.
            const void* built[] = {r.arrays, r.pdMaps, r.ldInfos, r.ldProperties, r.ldParameters, r.spans};
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(got[i], bytesOf(built[i])) << "record " << i;
        }
        return code;
    }
    int deleteLd(QK8_REF ref)
    {
        DCMD_MBOX m{};
        // The whole reference goes into the first mailbox word, sequence number included, which is
        // how a stale one can be told from the current one.
        m.w[0] = ref.ref;
        return ArkLIBFacadeConfig::getInstance()->deleteLD(0, m);
    }
    // The parameters of the logical drive with this target id in a fresh read.
    bool paramsOf(ConfigRecords& c, U16 target, QK8_LD_PARAMETERS* out)
    {
        // False stands for a failed read as well as for no match, and out is then left as it was.
        // After a match the caller can go on using the other records in c, which come from the
        // same read.
        if (c.read() != 0)
            return false;
        for (U16 i = 0; i < c.params->arrayHeader.availableNumberOfElements; ++i)
            if (c.params->_ldParametersArray[i].ref.qkDevRef.persistentId == target) {
                *out = c.params->_ldParametersArray[i];
                return true;
            }
        return false;
    }
};

TEST_F(VdCommitSimTest, FreshDrivesLevelsSpansAndSlicing)
{
    struct Case {
        const char* name;
        U8 level;
        std::vector<std::vector<U16>> spans;
        U8 strip;
        U64 size;  // 4096-byte blocks; 0: all that is available
        // A mirror is expected as 1 with two drives per span and as 0x11 with four, whether it has
        // one span or two.
        U8 prl, rlq, spanDepth;
        U16 perSpan;
        // numBlocks is the share of one drive, perAu the size its array takes on each drive. RAID
        // 6 sliced: 1024 * 8 = 8192 blocks over 2 data drives gives 4096. RAID 50 sliced: 8192
        // over 2 spans of 2 data drives gives 2048, while perAu stays at kSmall because drive 0 is
        // the smallest.
        U64 numBlocks, perAu;
    } cases[] = {
        {"RAID 1 over 2", VD_PLAN_RAID1, {{2, 3}}, 9, 0, 1, 0, 1, 2, kBig, kBig},
        {"RAID 1 over 4", VD_PLAN_RAID1, {{2, 3, 4, 5}}, 9, 0, 0x11, 0, 1, 4, kBig, kBig},
        {"RAID 10 of 2 x 2", VD_PLAN_RAID10, {{2, 3}, {4, 5}}, 9, 0, 1, 0, 2, 2, kBig, kBig},
        {"RAID 10 of 2 x 4", VD_PLAN_RAID10, {{0, 1, 2, 3}, {4, 5, 6, 7}}, 9, 0, 0x11, 0, 2, 4, kSmall, kSmall},
        {"RAID 5", VD_PLAN_RAID5, {{2, 3, 4}}, 7, 0, 5, 3, 1, 3, kBig, kBig},
        {"RAID 6 sliced", VD_PLAN_RAID6, {{2, 3, 4, 5}}, 9, 1024, 6, 3, 1, 4, 4096, kBig},
        {"RAID 00", VD_PLAN_RAID00, {{2, 3}, {4, 5}}, 9, 0, 0, 0, 2, 2, kBig, kBig},
        {"RAID 50 sliced", VD_PLAN_RAID50, {{0, 2, 3}, {1, 4, 5}}, 9, 1024, 5, 3, 2, 3, 2048, kSmall},
        {"RAID 50 whole", VD_PLAN_RAID50, {{0, 2, 3}, {1, 4, 5}}, 9, 0, 5, 3, 2, 3, kSmall, kSmall},
        {"RAID 0 of 4 KiB blocks", VD_PLAN_RAID0, {{8, 9}}, 9, 0, 0, 0, 1, 2, kNvme, kNvme},
    };
    startHost(host());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpanLists spans(c.spans);
        VdCreateSettings s;
        s.level = c.level;
        s.stripCode = c.strip;
        s.blockSize = spans.lists.get(0)->get(0).blockSize;
        strcpy(s.name, "new");
        U64 available = 0;
        ASSERT_EQ(availableOnFresh(c.level, c.strip, spans.lists, &available), 0);
        // available counts the drives' blocks and the size 4096-byte blocks, so 512-byte drives
        // need a division by 8: 8390656 becomes 1048832.
        s.size = c.size ? c.size : (s.blockSize == 4096 ? available : available >> 3);
        VdCreateRecords r;
        ASSERT_EQ(fillFresh(s, spans.lists, available, r), 0);
        const QK8_LD_PARAMETERS& p = r.ldParameters->_ldParametersArray[0];
        EXPECT_EQ(p.PRL, c.prl);
        EXPECT_EQ(p.RLQ, c.rlq);
        EXPECT_EQ(p.spanDepth, c.spanDepth);
        EXPECT_EQ(p.numDrivesPerSpan, c.perSpan);
        EXPECT_EQ(p.numBlocks, c.numBlocks);
        EXPECT_EQ(r.arrays->_qkArrayArray[0].sizeInBlocksPerAu, c.perAu);
        EXPECT_EQ(r.arrays->arrayHeader.availableNumberOfElements, c.spans.size());
        QK8_REF_ARRAY* refs = nullptr;
        ASSERT_EQ(send(r, &refs), 0);
        ASSERT_EQ(refs->arrayHeader.availableNumberOfElements, 1);
        // Copied out before the record that holds it is freed.
        QK8_REF made = refs->refArray[0];
        qk8FreeRecord(refs);
        ConfigRecords cfg;
        QK8_LD_PARAMETERS back{};
        ASSERT_TRUE(paramsOf(cfg, made.qkDevRef.persistentId, &back));
        EXPECT_EQ(back.PRL, c.prl);
        EXPECT_EQ(back.spanDepth, c.spanDepth);
        EXPECT_EQ(back.numDrivesPerSpan, c.perSpan);
        EXPECT_EQ(back.numBlocks, c.numBlocks);  // whole strips already
        // Entry 0 is the "boot" drive that host() defines, so the new one is entry 1.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg.props->_ldPropertiesArray[1].name)), "new");
        // Deleting the drive lets the next case plan on the same unconfigured drives; the two map
        // entries left are drives 10 and 11.
        ASSERT_EQ(deleteLd(made), 0);
        ASSERT_EQ(cfg.read(), 0);
        EXPECT_EQ(cfg.pdMaps->arrayHeader.availableNumberOfElements, 2);  // the drives free again
    }
}

TEST_F(VdCommitSimTest, MailboxAndPolicyBytes)
{
    startHost(host());
    SpanLists spans({{2, 3}});
    VdCreateSettings s;
    s.level = VD_PLAN_RAID1;
    s.blockSize = 512;
    s.size = 1024;
    s.cachePolicy = cachePolicyByte(0, 3, false);
    s.dcPolicy = 2;
    s.unmap = 1;
    s.cbSize = 3;
    s.cbMode = 1;
    s.initState = 1;
    s.reusePersistentId = 1;
    s.noAutoAssign = 1;
    VdCreateRecords r;
    ASSERT_EQ(fillFresh(s, spans.lists, kBig, r), 0);
    EXPECT_EQ(r.mbox.b[0], 1);
    EXPECT_EQ(r.mbox.b[2], 1);
    // The other 30 bytes have to stay zero, so an option written to the wrong byte shows up here.
    for (int i = 0; i < 32; ++i)
        if (i != 0 && i != 2) {
            EXPECT_EQ(r.mbox.b[i], 0) << i;
        }
    const QK8_LD_PROPERTIES& p = r.ldProperties->_ldPropertiesArray[0];
    EXPECT_EQ(p.cachePolicy, 7);
    EXPECT_EQ(p.diskCachePolicy, 2);
    // 1 + 24 + 128 = 153: cbSize 3 starts at bit 3, and unmap and cbMode take bits 0 and 7.
    EXPECT_EQ(p.flags, 1u | (3u << 3) | (1u << 7));
    EXPECT_EQ(p.header.availableSizeInBytes, 40u);
    // The user data block size is 4096 even though the drives and the settings say 512.
    EXPECT_EQ(r.ldInfos->_ldInfoArray[0].userDataBlockSize, 4096);
    // initState goes into the low two bits; the mask leaves the rest of the status out of the
    // comparison.
    EXPECT_EQ(r.ldParameters->_ldParametersArray[0].status & 3, 1u);
    QK8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(send(r, &refs), 0);
    qk8FreeRecord(refs);
    ConfigRecords cfg;
    ASSERT_EQ(cfg.read(), 0);
    EXPECT_EQ(cfg.props->_ldPropertiesArray[1].cachePolicy, 7);
    EXPECT_EQ(cfg.infos->_ldInfoArray[1].sizeInBlocks, 1024u * 8);  // in the drives' blocks
}

TEST_F(VdCommitSimTest, FreeSpaceAfterTheDriveThere)
{
    startHost(host());
    ConfigRecords cfg;
    ASSERT_EQ(cfg.read(), 0);
    VdCreateDriveList members;
    members.add(driveOf(10));
    members.add(driveOf(11));
    VdCreateArray a;
    // Index and sequence number are taken from a fresh read, so that the plan names the existing
    // array as the firmware knows it now.
    a.index = cfg.arrays->_qkArrayArray[0].ref.qkArrRef.index;
    a.seqNum = cfg.arrays->_qkArrayArray[0].ref.qkArrRef.seqNum;
    a.sizePerDrive = cfg.arrays->_qkArrayArray[0].sizeInBlocksPerAu;
    a.drives = &members;
    VdCreateSettings s;
    s.level = VD_PLAN_RAID1;
    s.blockSize = 512;
    s.size = 65536;
    VdCreateRecords r;
    // In extent units of 4096 bytes: the free extent starts where drive 0 ends.
    ASSERT_EQ(fillFreeSpace(s, &a, 1, 1048576 / 8, r), 0);
    const QK8_LD_PARAMETERS& p = r.ldParameters->_ldParametersArray[0];
    EXPECT_EQ(p.startBlock, 1048576u);
    // 65536 blocks of 4096 bytes are 524288 of 512, and a two-drive mirror puts all of them on
    // each drive. The start is converted the same way, from 131072 units to 1048576 blocks.
    EXPECT_EQ(p.numBlocks, 524288u);
    EXPECT_EQ(p.PRL, 1);
    EXPECT_EQ(r.pdMaps->_pdMapArray[0].pdState, 2);
    QK8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(send(r, &refs), 0);
    QK8_REF made = refs->refArray[0];
    qk8FreeRecord(refs);
    QK8_LD_PARAMETERS back{};
    ASSERT_TRUE(paramsOf(cfg, made.qkDevRef.persistentId, &back));
    EXPECT_EQ(back.startBlock, 1048576u);
    // Still one array: the new drive went into the existing one instead of adding its own.
    EXPECT_EQ(cfg.arrays->arrayHeader.availableNumberOfElements, 1);

    // Inside the drive already there: refused, nothing made.
    VdCreateRecords inside;
    // Planning succeeds even though the extent at 0 is occupied; the overlap is refused only when
    // the records are sent.
    ASSERT_EQ(fillFreeSpace(s, &a, 1, 0, inside), 0);
    // The earlier list has been freed, so the old pointer must not reach qk8FreeRecord() again if
    // this add sets no new one.
    refs = nullptr;
    EXPECT_NE(send(inside, &refs), 0);
    qk8FreeRecord(refs);
    ASSERT_EQ(cfg.read(), 0);
    EXPECT_EQ(cfg.infos->arrayHeader.availableNumberOfElements, 2);
}

TEST_F(VdCommitSimTest, OneRaid0PerDrive)
{
    startHost(host());
    R0EachDrive drives[3];
    const char* names[] = {"first", "second"};
    U16 ids[] = {2, 3, 8};
    for (int i = 0; i < 3; ++i) {
        drives[i].drive = driveOf(ids[i]);
        // The third drive gets no name, which has to read back as an empty string.
        drives[i].name = i < 2 ? names[i] : nullptr;
    }
    VdCreateSettings s;
    VdCreateRecords r;
    ASSERT_EQ(fillR0Each(s, drives, 3, r), 0);
    // Logical drive sizes count 4096-byte blocks, so the 512-byte drive's size is divided by 8
    // while drive 8 keeps its own count.
    EXPECT_EQ(r.ldInfos->_ldInfoArray[0].sizeInBlocks, kBig >> 3);
    EXPECT_EQ(r.ldInfos->_ldInfoArray[2].sizeInBlocks, kNvme);
    // Before the add, a span can refer to its logical drive only by position in the request, here
    // the third.
    EXPECT_EQ(r.spans->_spanArray[2].ldRef.qkCreateIndex.index, 2);
    QK8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(send(r, &refs), 0);
    EXPECT_EQ(refs->arrayHeader.availableNumberOfElements, 3);
    qk8FreeRecord(refs);
    ConfigRecords cfg;
    ASSERT_EQ(cfg.read(), 0);
    // The three new drives and "boot". ASSERT, because entries 2 and 3 are read next.
    ASSERT_EQ(cfg.infos->arrayHeader.availableNumberOfElements, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg.props->_ldPropertiesArray[2].name)), "second");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cfg.props->_ldPropertiesArray[3].name)), "");
}

TEST_F(VdCommitSimTest, MadeReadDeletedAndClearedAcrossStarts)
{
    startHost(host());
    SpanLists spans({{2, 3, 4}});
    VdCreateSettings s;
    s.level = VD_PLAN_RAID5;
    s.blockSize = 512;
    s.size = 4096;
    VdCreateRecords r;
    U64 available = 0;
    ASSERT_EQ(availableOnFresh(s.level, s.stripCode, spans.lists, &available), 0);
    ASSERT_EQ(fillFresh(s, spans.lists, available, r), 0);
    QK8_REF_ARRAY* refs = nullptr;
    ASSERT_EQ(send(r, &refs), 0);
    QK8_REF made = refs->refArray[0];
    qk8FreeRecord(refs);
    // The lowest id no drive or virtual drive holds.
    EXPECT_EQ(made.qkDevRef.persistentId, 12);

    // The description is the same as before and lists only drive 16, so finding id 12 shows that
    // the new drive was kept from the previous start.
    startHost(host());
    ConfigRecords cfg;
    QK8_LD_PARAMETERS back{};
    ASSERT_TRUE(paramsOf(cfg, 12, &back));
    EXPECT_EQ(back.PRL, 5);
    // A stale reference deletes nothing.
    QK8_REF stale = made;
    // The sum is an int and is cast back to 16 bits; even when it wraps from 65535 to 0 it differs
    // from the real number.
    stale.qkDevRef.seqNum = static_cast<U16>(made.qkDevRef.seqNum + 1);
    EXPECT_NE(deleteLd(stale), 0);
    ASSERT_EQ(deleteLd(made), 0);

    // Another start, to show that the deletion lasts too and not just the creation.
    startHost(host());
    ASSERT_FALSE(paramsOf(cfg, 12, &back));
    EXPECT_EQ(cfg.pdMaps->arrayHeader.availableNumberOfElements, 2);
    // A second drive on the same ids takes a new reference: the old one stays stale.
    VdCreateRecords again;
    ASSERT_EQ(fillFresh(s, spans.lists, available, again), 0);
    refs = nullptr;
    ASSERT_EQ(send(again, &refs), 0);
    EXPECT_EQ(refs->refArray[0].qkDevRef.persistentId, 12);
    // Id 12 is handed out again, so only the sequence number separates the new drive from the
    // deleted one.
    EXPECT_NE(refs->refArray[0].qkDevRef.seqNum, made.qkDevRef.seqNum);
    qk8FreeRecord(refs);

    DCMD_MBOX clear{};
    clear.b[4] = 1;  // forced: the redundant drive made above initialises in the background
    ASSERT_EQ(ArkLIBFacadeConfig::getInstance()->clearConfiguration(0, clear), 0);
    startHost(host());
    ASSERT_EQ(cfg.read(), 0);
    // Clearing removes "boot" as well, although the description passed to startHost() still lists
    // it.
    EXPECT_EQ(cfg.infos->arrayHeader.availableNumberOfElements, 0);
    EXPECT_EQ(cfg.pdMaps->arrayHeader.availableNumberOfElements, 0);
}

TEST_F(VdCommitSimTest, RefusedAddsLeaveNothing)
{
    startHost(host(R"("faults": {"dcmd": [{"opcode": "0x04020000", "fwStatus": 3}]},)"));
    SpanLists spans({{2, 3}});
    VdCreateSettings s;
    s.level = VD_PLAN_RAID1;
    s.blockSize = 512;
    s.size = 1024;
    VdCreateRecords r;
    ASSERT_EQ(fillFresh(s, spans.lists, kBig, r), 0);
    QK8_REF_ARRAY* refs = nullptr;
    // Called directly instead of through send(), which would also demand that the simulator
    // recorded the add.
    int code = ArkLIBFacadeConfig::getInstance()->createVirtualDisk(0, r.arrays, r.pdMaps, r.ldInfos, r.ldProperties,
                                                                    r.ldParameters, r.spans, &refs, r.mbox);
    EXPECT_NE(code, 0);
    qk8FreeRecord(refs);
    // Larger than the drives hold, a spanned drive over spans of different counts.
    struct Case {
        const char* name;
        std::vector<std::vector<U16>> spans;
        U64 numBlocks;
    } cases[] = {
        {"past the drives", {{2, 3}}, kBig + 2048},
        {"uneven spans", {{2, 3}, {4, 5, 6, 7}}, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpanLists l(c.spans);
        // A copy, so that changing the level for one case does not carry over to the next.
        VdCreateSettings x = s;
        x.level = c.spans.size() > 1 ? VD_PLAN_RAID10 : VD_PLAN_RAID1;
        VdCreateRecords bad;
        ASSERT_EQ(fillFresh(x, l.lists, kBig, bad), 0);
        // Changed after planning, so that it is the firmware's own check that has to refuse the
        // record. The first case asks for 2048 blocks more than each drive holds; in the second
        // the size fits and the spans of 2 and 4 drives are at fault.
        bad.ldParameters->_ldParametersArray[0].numBlocks = c.numBlocks;
        refs = nullptr;
        EXPECT_NE(send(bad, &refs), 0);
        qk8FreeRecord(refs);
    }
    ConfigRecords cfg;
    ASSERT_EQ(cfg.read(), 0);
    // Only "boot" is left, so none of the refused adds made a drive.
    EXPECT_EQ(cfg.infos->arrayHeader.availableNumberOfElements, 1);
}

}  // namespace
