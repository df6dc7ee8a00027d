// The controller model and the firmware handlers that encode it: each answer is
// checked byte by byte at the offsets of its record layout, and the model survives
// its way from the description through the state file.
#include "platform/SimFixture.h"
#include "platform/sim/StateFile.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Status.h"

namespace {

// A small site: enclosure 252 with five slots (one empty), a RAID 1 and a RAID 5
// on two arrays, a dedicated spare, a JBOD NVMe drive and a foreign drive.
const std::string kSite = simHostOf(0, R"(
  "iocFacts": {"IOCRequestFrameSize": 32, "ReplyFrameSize": 32, "Flags": 2},
  "controller": {
    "reference": "0x00070001",
    "staticInfo": {"maxPersistentId": 64},
    "enclosures": [{"id": 252, "slots": 8, "sesId": 20, "logicalId": "0x52E5A1B000000252", "fans": 4,
                    "proximity": "External", "receptacle": 1, "name": "Front"}],
    "drives": [
      {"id": 3, "enclosure": 252, "slot": 0, "interface": "SAS", "medium": "HDD", "sizeBlocks": 1000000,
       "sasAddress": "0x52E5A00000000003", "linkSpeed": "12G", "width": 2, "temperature": 33, "state": "Onln"},
      {"id": 4, "enclosure": 252, "slot": 1, "interface": "SAS", "medium": "HDD", "sizeBlocks": 1200000,
       "state": "Onln"},
      {"id": 5, "enclosure": 252, "slot": 2, "interface": "SATA", "medium": "SSD", "sizeBlocks": 2000000,
       "state": "Onln", "health": {"powerOnHours": 1234, "percentUsed": 7}},
      {"id": 6, "enclosure": 252, "slot": 3, "interface": "SATA", "medium": "SSD", "sizeBlocks": 2000000,
       "state": "Onln"},
      {"id": 7, "enclosure": 252, "slot": 4, "interface": "SATA", "medium": "SSD", "sizeBlocks": 2000000,
       "state": "Rbld"},
      {"id": 8, "enclosure": 252, "slot": 5, "interface": "SATA", "medium": "SSD", "sizeBlocks": 2000000,
       "state": "DHS"},
      {"id": 9, "enclosure": 252, "slot": 6, "interface": "NVMe", "medium": "SSD", "sizeBlocks": 3000000,
       "wwn": "0x2E5A0E0000000009", "linkSpeed": "16GT", "width": 4, "state": "JBOD",
       "security": {"sedCapable": true}},
      {"id": 10, "sizeBlocks": 500000, "state": "UGood", "foreign": true}],
    "arrays": [{"index": 0, "drives": ["252:0", "252:1"]}, {"index": 1, "seq": 3, "drives": [5, 6, 7]}],
    "virtualDrives": [
      {"targetId": 0, "array": 0, "raid": 1, "stripKiB": 64, "name": "boot", "sizeBlocks": 409600},
      {"targetId": 2, "array": 0, "raid": 1, "stripKiB": 64, "name": "rest", "readPolicy": "RA",
       "writePolicy": "WB"},
      {"targetId": 12, "array": 1, "raid": 5, "stripKiB": 256, "name": "data", "state": "Dgrd",
       "operations": [{"kind": "BGI", "percent": 50}]}],
    "hotSpares": [{"drive": "252:5", "arrays": [1]}],
    "foreignConfigs": [{"drives": [10], "virtualDrives": 1}],
    "events": {"nextSeq": 7, "log": [{"seq": 5, "code": 113, "text": "inserted"}]}}
)");

class ModelTest : public SimFixture {
 protected:
    void SetUp() override
    {
        SimFixture::SetUp();
        load(kSite);
        h_ = open(0);
    }
    HvkMgmtHandle h_ = 0;
};

TEST_F(ModelTest, ADescriptionFillsWhatFollowsFromItsArrays)
{
    std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
    const SimController& c = SimHost::instance().find(0)->ctrl;
    // Arrays use the drives' coerced size, whole MiB: 1000000 blocks offer 999424.
    EXPECT_EQ(c.virtualDrive(2)->sizeBlocks, 999424u - 409600u);
    // RAID 5 on three drives of 2000000 blocks (1998848 coerced): two drives' worth.
    EXPECT_EQ(c.virtualDrive(12)->sizeBlocks, 2u * 1998848u);
    EXPECT_EQ(simVdStartBlock(c, *c.virtualDrive(2)), 409600u);
    EXPECT_TRUE(c.spareOf(8)->dedicated);
}

TEST_F(ModelTest, QueryListsAnswerFromTheObjects)
{
    struct Case {
        const char* what;
        U8 type;
        U32 value;
        U16 validBits;
        std::vector<U32> bits;
    } cases[] = {
        // A bit for every persistent id up to the highest, 64, included.
        {"devices with the SES device", QK8_QUERY_TYPE_PD_LIST, 0, 65, {3, 4, 5, 6, 7, 8, 9, 10, 20}},
        {"drive list", QK8_QUERY_TYPE_DRIVE_LIST, 0, 65, {3, 4, 5, 6, 7, 8, 9, 10, 20}},
        {"unconfigured drives", QK8_QUERY_TYPE_PD_STATE, 1, 65, {10}},
        {"array members", QK8_QUERY_TYPE_PD_STATE, 2, 65, {3, 4, 5, 6, 7}},
        {"exposed to the host", QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST, 0, 65, {9}},
        {"array candidates leave out the foreign drive", QK8_QUERY_TYPE_PD_ARRAY_CANDIDATE, 0, 65, {}},
        // A bit for every virtual drive the RAID controller can hold, 64 by its default.
        {"logical drives", QK8_QUERY_TYPE_LD_LIST, 0, 64, {0, 2, 12}},
        {"degraded logical drives", QK8_QUERY_TYPE_LD_STATE, 2, 64, {12}},
        {"compatibility errors", QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR, 0, 32, {}},
    };
    for (const Case& c : cases) {
        Dcmd d(QK8_DCMD_QUERY_LIST_GET, 2);
        d.req.mbox[0] = c.type;
        d.mbox32(1, c.value);
        d.read({1024});
        ASSERT_EQ(d.send(h_), 0);
        ASSERT_EQ(d.response()->fwStatus, 0) << c.what;
        const std::vector<U8>& b = d.reads[0];
        EXPECT_EQ(get<U16>(b, 0), c.validBits) << c.what;
        EXPECT_EQ(d.transfer(1), (c.validBits + 31u) / 32 * 4 + 4) << c.what;
        std::vector<U32> set;
        for (U32 k = 0; k < c.validBits; ++k)
            if (b[4 + k / 8] >> (k % 8) & 1)
                set.push_back(k);
        EXPECT_EQ(set, c.bits) << c.what;
    }
    {
        // The query of query types names the types the firmware answers.
        Dcmd d(QK8_DCMD_QUERY_LIST_GET, 2);
        d.read({1024});
        ASSERT_EQ(d.send(h_), 0);
        for (U32 t : {0u, 1u, 2u, 16u, 23u, 64u})
            EXPECT_TRUE(d.reads[0][4 + t / 8] >> (t % 8) & 1) << t;
        EXPECT_FALSE(d.reads[0][4 + 130 / 8] >> (130 % 8) & 1);
    }
    Dcmd d(QK8_DCMD_QUERY_LIST_GET, 2);
    d.req.mbox[0] = 99;
    d.read({1024});
    ASSERT_EQ(d.send(h_), 0);
    EXPECT_EQ(d.response()->fwStatus, QK8_DCMD_STAT_UNKNOWN_QUERY_TYPE);
    EXPECT_EQ(d.transfer(1), 0u);
}

// Drive information: buffers 2 static (56), 3 DDF type (16), 4 dynamic (64), 5 OEM
// (16), 6 paths, 7 and 8 the populated copies.
struct DriveDcmd : Dcmd {
    explicit DriveDcmd(U16 id) : Dcmd(QK8_DCMD_PD_INFO_GET, 9)
    {
        mbox16(0, id);
        read({56, 16, 64, 16, 1024, 56, 64, 544});
    }
};

TEST_F(ModelTest, DriveInformationAtItsOffsets)
{
    DriveDcmd d(3);
    ASSERT_EQ(d.send(h_), 0);
    ASSERT_EQ(d.response()->fwStatus, 0);
    const std::vector<U8>& st = d.reads[0];
    EXPECT_EQ(st[0] & 7, 1);
    EXPECT_EQ(get<U32>(st, 4), 56u);
    EXPECT_EQ(get<U16>(st, 8), 3);          // persistent id
    EXPECT_EQ(get<U16>(st, 10), 1);         // sequence number
    EXPECT_EQ(st[17], 0x00);                // direct access
    EXPECT_EQ(st[18], 1);                   // rotational
    EXPECT_EQ(get<U16>(st, 20), 0);         // slot
    EXPECT_EQ(st[22], 4);                   // 12G
    EXPECT_EQ(st[24], 1);                   // SAS
    EXPECT_EQ(get<U64>(st, 48), 1000000u);  // raw size
    const std::vector<U8>& ddf = d.reads[1];
    EXPECT_EQ(ddf[12], 1 << 1);  // in a logical drive
    const std::vector<U8>& dyn = d.reads[2];
    EXPECT_EQ(get<U16>(dyn, 24), 2);  // RAID configured
    EXPECT_EQ(dyn[12] & 1, 1);        // wide port
    EXPECT_EQ(dyn[16] & 1, 1);        // supported
    EXPECT_EQ(dyn[30], 2);
    EXPECT_EQ(dyn[33], 1);  // one allocation unit
    EXPECT_EQ(get<S16>(dyn, 36), 33);
    const std::vector<U8>& paths = d.reads[4];
    EXPECT_EQ(get<U16>(paths, 2), 1);   // available
    EXPECT_EQ(get<U16>(paths, 6), 16);  // element size
    EXPECT_EQ(get<U64>(paths, 8), 0x52E5A00000000003u);
    EXPECT_EQ(get<U16>(paths, 16), 3);
    EXPECT_EQ(paths[18], 0x03);  // valid, primary
    EXPECT_EQ(paths[19], 4);
    EXPECT_EQ(paths[20], 1);  // the enclosure's connector
    EXPECT_EQ(get<U16>(paths, 22), 252);
    EXPECT_EQ(d.transfer(5), 24u);
    // A hard drive reports no solid-state wear.
    EXPECT_EQ(d.reads[6][56], 0);
    EXPECT_EQ(d.reads[6][24], 0xFF);
    EXPECT_EQ(d.transfer(8), 0u);  // no FIPS descriptor
}

TEST_F(ModelTest, DriveStatesSparesAndSolidStateWear)
{
    struct Case {
        U16 id;
        U16 pdState;
        U8 ddf;
        U8 interface;
        U8 media;
    } cases[] = {{5, 2, 0x02, 2, 2}, {7, 2, 0x02, 2, 2}, {8, 3, 0x08, 2, 2}, {9, 4, 0, 3, 2}, {10, 1, 0x10, 1, 1}};
    for (const Case& c : cases) {
        DriveDcmd d(c.id);
        ASSERT_EQ(d.send(h_), 0);
        EXPECT_EQ(get<U16>(d.reads[2], 24), c.pdState) << c.id;
        EXPECT_EQ(d.reads[1][12], c.ddf) << c.id;
        EXPECT_EQ(d.reads[0][24], c.interface) << c.id;
        EXPECT_EQ(d.reads[0][18], c.media) << c.id;
    }
    DriveDcmd ssd(5);
    ASSERT_EQ(ssd.send(h_), 0);
    EXPECT_EQ(get<U32>(ssd.reads[2], 56), 1234u);
    EXPECT_EQ(ssd.reads[2][60], 7);
    DriveDcmd nvme(9);
    ASSERT_EQ(nvme.send(h_), 0);
    EXPECT_EQ(nvme.reads[0][12] & 3, 3);  // self-encrypting
    EXPECT_EQ(nvme.reads[0][19], 2);      // Opal
    EXPECT_EQ(nvme.reads[0][25], 2);      // PRP
    EXPECT_EQ(get<U64>(nvme.reads[4], 8), 0x2E5A0E0000000009u);
    EXPECT_EQ(nvme.reads[4][19], 0x83);  // 16 GT/s
    // The SES device answers as an enclosure-services device of its enclosure.
    DriveDcmd ses(20);
    ASSERT_EQ(ses.send(h_), 0);
    EXPECT_EQ(ses.reads[0][17], 0x0D);
    EXPECT_EQ(get<U16>(ses.reads[4], 22), 252);
    DriveDcmd none(44);
    ASSERT_EQ(none.send(h_), 0);
    EXPECT_EQ(none.response()->fwStatus, QK8_DCMD_STAT_DEVICE_NOT_FOUND);
    EXPECT_EQ(none.response()->fwExtStatus0 & 0xFFFF, 44u);
    EXPECT_EQ(none.transfer(1), 0u);
}

TEST_F(ModelTest, LogicalDriveInformationAtItsOffsets)
{
    Dcmd d(QK8_DCMD_LD_INFO_GET, 7);
    d.mbox16(0, 2);
    d.read({24, 40, 72, 16, 1024, 12});
    ASSERT_EQ(d.send(h_), 0);
    ASSERT_EQ(d.response()->fwStatus, 0);
    const std::vector<U8>& info = d.reads[0];
    EXPECT_EQ(get<U32>(info, 4), 24u);
    EXPECT_EQ(get<U16>(info, 8), 2);
    EXPECT_EQ(info[13], 1);  // second on its array
    EXPECT_EQ(get<U16>(info, 14), 512);
    EXPECT_EQ(get<U64>(info, 16), 999424u - 409600u);
    const std::vector<U8>& props = d.reads[1];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(props.data() + 12)), "rest");
    EXPECT_EQ(props[28], 0x05);  // read ahead, write back
    const std::vector<U8>& params = d.reads[2];
    EXPECT_EQ(get<U32>(params, 4), 72u);
    EXPECT_EQ(params[12], 1);  // RAID 1
    EXPECT_EQ(params[13], 0);
    EXPECT_EQ(params[15], 7);  // 64 KiB
    EXPECT_EQ(get<U64>(params, 16), 409600u);
    EXPECT_EQ(get<U64>(params, 24), 999424u - 409600u);
    EXPECT_EQ(get<U16>(params, 32), 2);
    EXPECT_EQ(params[34], 1);
    EXPECT_EQ(params[35], 3);      // optimal
    EXPECT_EQ(params[44] & 4, 4);  // consistent
    EXPECT_EQ(params[52], 1);      // units each drive gives it
    const std::vector<U8>& spans = d.reads[3];
    EXPECT_EQ(get<U16>(spans, 2), 1);
    EXPECT_EQ(get<U16>(spans, 6), 8);
    EXPECT_EQ(get<U16>(spans, 8), 0);   // array 0
    EXPECT_EQ(get<U16>(spans, 12), 2);  // the logical drive
    const std::vector<U8>& au = d.reads[4];
    EXPECT_EQ(get<U16>(au, 2), 2);
    EXPECT_EQ(get<U16>(au, 6), 24);
    EXPECT_EQ(get<U16>(au, 8), 3);       // first drive
    EXPECT_EQ(get<U16>(au, 8 + 20), 9);  // online
    // Vital product data: the NAA name (NAA 6) first; more than a first pass holds.
    EXPECT_EQ(get<U32>(d.reads[5], 4), 32u);
    EXPECT_EQ(d.reads[5][8] >> 4, 6);
    // RAID 5 with its running background initialisation.
    Dcmd r5(QK8_DCMD_LD_INFO_GET, 7);
    r5.mbox16(0, 12);
    r5.read({24, 40, 72, 16, 1024, 12});
    ASSERT_EQ(r5.send(h_), 0);
    EXPECT_EQ(r5.reads[2][12], 5);
    EXPECT_EQ(r5.reads[2][13], 3);
    EXPECT_EQ(r5.reads[2][15], 9);            // 256 KiB
    EXPECT_EQ(r5.reads[2][35], 2);            // degraded
    EXPECT_EQ(get<U16>(r5.reads[3], 10), 3);  // the array's sequence number
    Dcmd none(QK8_DCMD_LD_INFO_GET, 7);
    none.mbox16(0, 1);
    none.read({24, 40, 72, 16, 1024, 12});
    ASSERT_EQ(none.send(h_), 0);
    EXPECT_EQ(none.response()->fwStatus, QK8_DCMD_STAT_DEVICE_NOT_FOUND);
}

TEST_F(ModelTest, ConfigurationAtItsOffsetsWithHonestCounts)
{
    Dcmd d(QK8_DCMD_CFG_GET, 13);
    d.read({1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 1024, 0});
    ASSERT_EQ(d.send(h_), 0);
    ASSERT_EQ(d.response()->fwStatus, 0);
    const std::vector<U8>& arrays = d.reads[0];
    EXPECT_EQ(get<U16>(arrays, 2), 2);
    EXPECT_EQ(get<U16>(arrays, 6), 32);
    EXPECT_EQ(get<U16>(arrays, 8 + 32 + 8), 1);   // second array: index 1
    EXPECT_EQ(get<U16>(arrays, 8 + 32 + 10), 3);  // its sequence number
    EXPECT_EQ(arrays[8 + 12], 7);                 // strip code of array 0
    EXPECT_EQ(arrays[8 + 13], 3);
    EXPECT_EQ(get<U64>(arrays, 8 + 16), 999424u);
    const std::vector<U8>& map = d.reads[1];
    EXPECT_EQ(get<U16>(map, 2), 5);
    EXPECT_EQ(get<U16>(map, 6), 16);
    EXPECT_EQ(get<U16>(map, 8 + 16 * 4 + 4), 7);    // fifth member: drive 7
    EXPECT_EQ(get<U16>(map, 8 + 16 * 4 + 8), 252);  // in enclosure 252
    EXPECT_EQ(get<U16>(map, 8 + 16 * 4 + 10), 4);   // slot 4
    EXPECT_EQ(get<U16>(map, 8 + 16 * 4 + 12), 2);
    for (size_t k : {2u, 3u, 4u})
        EXPECT_EQ(get<U16>(d.reads[k], 2), 3) << k;  // three logical drives
    EXPECT_EQ(get<U16>(d.reads[2], 6), 24);
    EXPECT_EQ(get<U16>(d.reads[3], 6), 40);
    EXPECT_EQ(get<U16>(d.reads[4], 6), 72);
    EXPECT_EQ(get<U16>(d.reads[5], 2), 3);  // spans
    const std::vector<U8>& spares = d.reads[6];
    EXPECT_EQ(get<U16>(spares, 2), 1);
    EXPECT_EQ(get<U16>(spares, 8 + 8), 8);
    EXPECT_EQ(spares[8 + 12] & 1, 1);  // dedicated
    const std::vector<U8>& spareMap = d.reads[7];
    EXPECT_EQ(get<U16>(spareMap, 2), 1);
    EXPECT_EQ(get<U16>(spareMap, 8), 8);
    EXPECT_EQ(get<U16>(spareMap, 12), 1);                 // array 1
    EXPECT_EQ(get<U16>(d.reads[8], 2), 5);                // allocation units of the arrays
    EXPECT_EQ(get<U16>(d.reads[8], 8 + 24 * 4 + 20), 5);  // the rebuilding one
    EXPECT_EQ(get<U16>(d.reads[9], 2), 1);
    EXPECT_EQ(get<U16>(d.reads[10], 2), 3);  // vital product data of each logical drive
    // A first pass of one element each holds one and tells how many there are.
    Dcmd small(QK8_DCMD_CFG_GET, 13);
    small.read({40, 24, 32, 48, 80, 16, 24, 16, 32, 32, 20, 0});
    ASSERT_EQ(small.send(h_), 0);
    EXPECT_EQ(get<U16>(small.reads[1], 2), 5);
    EXPECT_EQ(get<U16>(small.reads[1], 4), 1);
    EXPECT_EQ(small.transfer(2), 24u);
}

TEST_F(ModelTest, EnclosureInformationAtItsOffsets)
{
    auto ask = [&](U16 selected) {
        auto d = std::make_unique<Dcmd>(QK8_DCMD_ENCL_INFO_GET, 8);
        d->mbox16(0, selected);
        d->read({1024, 1024, 1024, 1024, 1024, 0, 1024});
        EXPECT_EQ(d->send(h_), 0);
        return d;
    };
    auto d = ask(0xFFFF);
    ASSERT_EQ(d->response()->fwStatus, 0);
    const std::vector<U8>& info = d->reads[0];
    EXPECT_EQ(get<U16>(info, 2), 1);
    EXPECT_EQ(get<U16>(info, 6), 40);
    EXPECT_EQ(get<U64>(info, 8 + 8), 0x52E5A1B000000252u);
    EXPECT_EQ(get<U16>(info, 8 + 16), 252);
    EXPECT_EQ(get<U16>(info, 8 + 18), 20);
    EXPECT_EQ(info[8 + 20], 2);  // SAS
    EXPECT_EQ(info[8 + 22], 2);  // external
    EXPECT_EQ(get<U16>(info, 8 + 24), 8);
    EXPECT_EQ(info[8 + 27], 4);
    EXPECT_EQ(info[8 + 33], 1);  // optimal
    const std::vector<U8>& slots = d->reads[1];
    EXPECT_EQ(get<U16>(slots, 2), 8);
    EXPECT_EQ(get<U16>(slots, 6), 8);
    EXPECT_EQ(get<U16>(slots, 8 + 8 * 2 + 4), 5);       // slot 2 holds drive 5
    EXPECT_EQ(get<U16>(slots, 8 + 8 * 7 + 2), 7);       // slot 7
    EXPECT_EQ(get<U16>(slots, 8 + 8 * 7 + 4), 0xFFFF);  // is empty
    EXPECT_EQ(slots[8 + 8 * 2 + 6], 1 | 1 << 2);        // occupied, its power on
    EXPECT_EQ(slots[8 + 8 * 7 + 6], 1 << 2);            // empty, its power on
    EXPECT_EQ(d->reads[3][8 + 6], 1);                   // one connector
    EXPECT_EQ(d->reads[3][8 + 7], 1);                   // connector 1
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->reads[4].data() + 8 + 14)), "Front");
    EXPECT_EQ(d->reads[4][8 + 8] & 1, 1);
    EXPECT_EQ(get<U16>(d->reads[6], 2), 1);  // the references (buffer 8)
    EXPECT_EQ(get<U16>(d->reads[6], 8), 252);
    EXPECT_EQ(get<U16>(d->reads[6], 10), 1);
    auto one = ask(252);
    EXPECT_EQ(get<U16>(one->reads[0], 2), 1);
    auto none = ask(7);
    EXPECT_EQ(none->response()->fwStatus, QK8_DCMD_STAT_DEVICE_NOT_FOUND);
}

TEST_F(ModelTest, DescriptionModelAndStateFileRoundTrip)
{
    SimController described;
    {
        std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
        described = SimHost::instance().find(0)->ctrl;
    }
    SimStateFile file(dir_ + "/round.state");
    std::string why;
    ASSERT_TRUE(file.write({{0, described}}, why)) << why;
    std::map<U32, SimController> back;
    ASSERT_TRUE(file.read(back, why)) << why;
    ASSERT_EQ(back.count(0), 1u);
    const SimController& c = back[0];
    // What went in comes out, object by object.
    EXPECT_EQ(c.ref, 0x00070001u);
    ASSERT_EQ(c.drives.size(), described.drives.size());
    for (size_t i = 0; i < c.drives.size(); ++i) {
        EXPECT_EQ(c.drives[i].id, described.drives[i].id);
        EXPECT_EQ(c.drives[i].state, described.drives[i].state);
        EXPECT_EQ(c.drives[i].linkSpeed, described.drives[i].linkSpeed);
        EXPECT_EQ(c.drives[i].sizeBlocks, described.drives[i].sizeBlocks);
        EXPECT_EQ(c.drives[i].foreign, described.drives[i].foreign);
        EXPECT_EQ(c.drives[i].security.sedCapable, described.drives[i].security.sedCapable);
    }
    ASSERT_EQ(c.virtualDrives.size(), 3u);
    EXPECT_EQ(c.virtualDrives[1].sizeBlocks, described.virtualDrives[1].sizeBlocks);
    EXPECT_EQ(c.virtualDrives[1].cachePolicy, described.virtualDrives[1].cachePolicy);
    EXPECT_EQ(c.virtualDrives[2].operations.at(0).progress, 32768);  // 50 per cent, read back as 50
    EXPECT_EQ(c.arrays[1].seq, 3);
    EXPECT_EQ(c.hotSpares[0].arrays, std::vector<U16>{1});
    EXPECT_EQ(c.enclosures[0].name, "Front");
    EXPECT_EQ(c.events.events.at(0).text, "inserted");
    EXPECT_EQ(c.events.nextSeq, 7u);
    EXPECT_EQ(c.foreignConfigs.at(0).drives, std::vector<U16>{10});
    EXPECT_EQ(c.staticInfo, described.staticInfo);
    // And a second trip changes nothing.
    ASSERT_TRUE(file.write(back, why));
    std::string once = slurp(dir_ + "/round.state");
    ASSERT_TRUE(file.read(back, why));
    ASSERT_TRUE(file.write(back, why));
    EXPECT_EQ(slurp(dir_ + "/round.state"), once);
}

}  // namespace
