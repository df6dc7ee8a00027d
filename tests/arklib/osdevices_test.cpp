// The host's view of the controller's devices against the simulated host: the host
// name of each LUN (0x103), paired from the host's storage view and the drive's LUN
// list, and whether a device carries a disk label (0x104), read from its first blocks.
#include "arklib/Ak8DeviceTestSupport.h"
#include "platform/HvkStorageRegistry.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// Sends the two host-view queries to simulated controllers described in JSON and decodes the raw
// answer bytes. OsNames and Boot wrap one request each: the constructor describes buffers the
// object itself owns, run() sends the request, and the accessors read the answer afterwards. Tests
// call load() first, then hostView() or an answer patch where the simulated data must differ, then
// run(). Tables that need a new host per row rebuild the fixture between rows, and scsi() shows
// which commands reached the drives.
struct Name {
    U16 persistentId;
    U32 target;
    U64 lun;
    std::string name;
};

// One device-name query together with its answer buffer. The request is given the address of out
// in the constructor, so out must not be resized before run() has returned. An id of 0xFFFF walks
// the devices, another id asks for that device. The 0xEE fill makes bytes the handler did not
// write recognisable.
struct OsNames {
    std::vector<U8> out;
    Request req{AK8_CTRL_CMD_TYPE, AK8_OS_DEVICE_NAME, 1};
    explicit OsNames(U16 pid, U32 length = 4096) : out(length, 0xEE)
    {
        req->cmdParam0.cmdParam_2b[0] = pid;
        req.buf(0, out.data(), length, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
    // Copied out with memcpy because the answer is a plain byte vector; it is meaningful after
    // run().
    QK8_ARRAY_HEADER header() const
    {
        QK8_ARRAY_HEADER h;
        memcpy(&h, out.data(), sizeof h);
        return h;
    }
    // Walks the elements with the stride stated in the answer, since the element size depends on
    // the name length. With 56-byte elements, element 1 starts at 8 + 56 = 64. Inside an element
    // the id is at 0, the target at 8, the LUN at 16, the name length at 24 and the text at 26.
    std::vector<Name> names() const
    {
        std::vector<Name> v;
        QK8_ARRAY_HEADER h = header();
        for (U32 i = 0; i < h.numberOfArrayElements; ++i) {
            const U8* e = out.data() + 8 + i * h.sizeOfEachElementInBytes;
            Name n;
            memcpy(&n.persistentId, e, 2);
            memcpy(&n.target, e + 8, 4);
            memcpy(&n.lun, e + 16, 8);
            // The stated length leaves out the closing 0 byte, so the name is taken by length and
            // not as a C string.
            U16 length;
            memcpy(&length, e + 24, 2);
            n.name.assign(reinterpret_cast<const char*>(e + 26), length);
            v.push_back(n);
        }
        return v;
    }
};

// The host's storage view of controller 0, replacing the simulated host's own.
void hostView(const std::vector<std::pair<U32, std::vector<std::string>>>& byTarget)
{
    // Without the reset the adapters registered by load() would stay beside this one and their
    // names could be paired as well.
    hvkStorageReset();
    HvkStorageAdapter a;
    a.bus = 0x5e;
    a.identifier = "hvhba0";
    // The names of one target share an identical path, so their order in the vector is what pairs
    // them with the LUNs.
    for (const auto& [target, uids] : byTarget)
        for (const std::string& u : uids)
            a.devices.push_back({u, {{"hvhba0", 0, target, 0}}});
    hvkStorageAddAdapter(a);
}

class OsDeviceTest : public DeviceTest {};

// One drive with one LUN and one with two give three elements. The host's names are the drives'
// wwn in lower case behind "naa.".
TEST_F(OsDeviceTest, EveryLunGetsTheHostsName)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("wwn": "0x52E5A0A100000000")"),
                          driveJson(1, "SAS", "HDD", R"("wwn": "0x52E5A0A100000100", "luns": 2)")}));
    OsNames n(0xFFFF);
    ASSERT_EQ(n.run(), 0u);
    std::vector<Name> names = n.names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0].persistentId, 0);
    EXPECT_EQ(names[0].name, "naa.52e5a0a100000000");
    EXPECT_EQ(names[1].persistentId, 1);
    EXPECT_EQ(names[1].lun, 0u);
    // LUN 1 is stated as 0x100, its number shifted left by 8, and its name ends in 0101, the wwn
    // of the drive plus 1.
    EXPECT_EQ(names[2].lun, 0x100u);
    EXPECT_EQ(names[2].name, "naa.52e5a0a100000101");
    EXPECT_EQ(names[1].target, names[2].target);
    QK8_ARRAY_HEADER h = n.header();
    EXPECT_EQ(h.sizeOfEachElementInBytes, 56) << "33 and a name of 20, rounded up to 4";
    EXPECT_EQ(h.availableNumberOfElements, 3);
    EXPECT_EQ(ak8HeaderStatus(h.info), AK8_API_BUFFER_STATUS_SUCCESS);
    // The offset is the 8-byte array header, the 26 bytes before the text and the 20 characters of
    // the name. The buffer was filled with 0xEE, so a 0 here was written by the handler.
    EXPECT_EQ(n.out[8 + 26 + 20], 0) << "the name is followed by a 0 byte";
}

// One host view against a drive 0 with the given number of LUNs. names holds the expected names in
// LUN order, and elementSize the element size stated in the answer.
struct PairCase {
    const char* what;
    std::vector<std::pair<U32, std::vector<std::string>>> view;
    U32 luns;  // of drive 0
    std::vector<std::string> names;
    U16 elementSize;
};

// Names and LUNs of a target are paired by position and a surplus on either side is dropped: three
// LUNs with two names give two elements, not a third with an empty name. In the last row "x" comes
// first but belongs to target 1, so LUN 0 gets "a" and LUN 1 gets no element.
TEST_F(OsDeviceTest, NamesPairWithLuns)
{
    // The lengths exercise the size rule of 33 plus the name, rounded up to 4: 1 gives 34 and so
    // 36, 40 gives 73 and so 76. The 230 characters are cut to 219, where 33 + 219 is exactly 252.
    const std::string n40(40, 'n'), n230(230, 'L');
    const PairCase cases[] = {
        {"two LUNs, three names", {{0, {"a", "b", "c"}}}, 2, {"a", "b"}, 36},
        {"three LUNs, two names", {{0, {"a", "b"}}}, 3, {"a", "b"}, 36},
        {"a name of 40 bytes", {{0, {n40}}}, 1, {n40}, 76},
        {"a name longer than an element can state is cut", {{0, {n230}}}, 1, {std::string(219, 'L')}, 252},
        {"a fifth name of a target finds the list full", {{0, {"1", "2", "3", "4", "5"}}}, 5, {"1", "2", "3", "4"}, 36},
        {"names of other targets are not taken", {{1, {"x"}}, {0, {"a"}}}, 2, {"a"}, 36},
    };
    for (const PairCase& c : cases) {
        load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("luns": )" + std::to_string(c.luns))}));
        hostView(c.view);
        OsNames n(0xFFFF);
        ASSERT_EQ(n.run(), 0u) << c.what;
        std::vector<Name> got = n.names();
        ASSERT_EQ(got.size(), c.names.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].name, c.names[i]) << c.what;
            // Index 0 is LUN 0, index 1 is 0x100, index 3 is 0x300.
            EXPECT_EQ(got[i].lun, static_cast<U64>(i) << 8) << c.what;
        }
        EXPECT_EQ(n.header().sizeOfEachElementInBytes, c.elementSize) << c.what;
        // GoogleTest sets a fixture up once per test, so the loop does it by hand to load a new
        // host for the next row. The closing SetUp() leaves a live fixture for the TearDown() that
        // GoogleTest runs at the end.
        TearDown();
        SetUp();
    }
}

TEST_F(OsDeviceTest, AnswerAsLargeAsTheBuffer)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("luns": 3)")}));
    hostView({{0, {"a", "b", "c"}}});
    // One-letter names take 36 bytes each, so the full answer needs 8 + 3 * 36 = 116. The third
    // length is 115, one byte short, and yields two whole elements; a partial one is not copied.
    // The available count stays 3, which tells a caller how much room to ask for.
    const std::pair<U32, U16> cases[] = {{8, 0}, {8 + 36, 1}, {8 + 36 * 2 + 35, 2}, {4096, 3}};
    for (auto [length, copied] : cases) {
        OsNames n(0xFFFF, length);
        ASSERT_EQ(n.run(), 0u) << length;
        EXPECT_EQ(n.header().numberOfArrayElements, copied) << length;
        EXPECT_EQ(n.header().availableNumberOfElements, 3) << length;
    }
    // One byte less than the array header. A bare header is a valid answer buffer, but this is
    // refused.
    OsNames tooSmall(0xFFFF, 7);
    EXPECT_EQ(tooSmall.run(), AK8_STATUS_FRAME_BUFFER_INVALID);
}

TEST_F(OsDeviceTest, AnUnexposedEntryDoesNotEndTheWalk)
{
    // The driver lists a target the firmware does not expose before drive 0.
    std::string driver = R"("driver": {"targets": [{"devHandle": "0x10", "persistentId": 99, "targetId": 0, "bus": 0},
                                           {"devHandle": "0x11", "persistentId": 0, "targetId": 1, "bus": 0}]})";
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "", driver));
    // Drive 0 has target 1 in the driver's list, so it must get the name from target 1. Taking its
    // id or the first entry as the target would give "stale".
    hostView({{0, {"stale"}}, {1, {"drive0"}}});
    OsNames n(0xFFFF);
    ASSERT_EQ(n.run(), 0u);
    std::vector<Name> got = n.names();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].name, "drive0");
    EXPECT_EQ(got[0].persistentId, 0);
    EXPECT_EQ(got[0].target, 1u);
    // The walk passes over the unexposed target, but asking for it by its id is an error although
    // the driver lists it.
    OsNames unexposed(99);
    EXPECT_EQ(unexposed.run(), AK8_STATUS_DEVICE_NOT_FOUND);
}

// Asking for one id returns an element per LUN of that device, both with the same id, and nothing
// of drive 0. An unknown id is an error and not an empty list.
TEST_F(OsDeviceTest, OneDevice)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD"), driveJson(1, "SAS", "HDD", R"("luns": 2)")}));
    OsNames one(1);
    ASSERT_EQ(one.run(), 0u);
    std::vector<Name> got = one.names();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].persistentId, 1);
    EXPECT_EQ(got[1].persistentId, 1);
    OsNames missing(40);
    EXPECT_EQ(missing.run(), AK8_STATUS_DEVICE_NOT_FOUND);
}

TEST_F(OsDeviceTest, FailedLunListOfOneDevice)
{
    load(readFile(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/drive-faults.json"));
    OsNames one(1);  // REPORT LUNS not ready
    EXPECT_EQ(one.run(), AK8_SCSI_CMD_FAILED_CHECK_POWER);
    // The low four bits of sense byte 2 are the SCSI sense key. The drive's sense data reaches the
    // caller with the failed status, so the reason can be told.
    EXPECT_EQ(one.req->cmdRsp.status.fwStatus.extStatus.scsiStat.senseData[2] & 0x0F, SCSI_SENSE_NOT_READY);
    OsNames all(0xFFFF);
    ASSERT_EQ(all.run(), 0u) << "in the walk a failed LUN list only leaves that drive out";
    for (const Name& n : all.names())
        EXPECT_NE(n.persistentId, 1);
    EXPECT_EQ(all.names().size(), 3u);
}

TEST_F(OsDeviceTest, WithoutTheHostsViewNoNames)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    // Set after load(), which creates the controller.
    ctrl(0)->bus = 0;  // at 00:00.0 the host is not asked
    OsNames n(0xFFFF);
    ASSERT_EQ(n.run(), 0u);
    EXPECT_EQ(n.header().availableNumberOfElements, 0);
    // With no name to measure, the element size is the one that short names get.
    EXPECT_EQ(n.header().sizeOfEachElementInBytes, 36);
}

TEST_F(OsDeviceTest, FailedTargetList)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}, "",
                  R"("faults": {"callbacks": {"24": {"invoke": ["0xBAD0006"]}}})"));
    OsNames n(0xFFFF);
    // The injected failure comes back unchanged as the result of the command and is not turned
    // into an empty answer.
    EXPECT_EQ(n.run(), 0xBAD0006u);
}

// ---- 0x104 ----

struct Boot {
    // The request is given the address of this record, so a test may still change it between
    // construction and run(). For the same reason a Boot must stay where it was built.
    _AK8_BOOT_DEVICE_INFO_INPUT in{};
    std::vector<U8> out;
    Request req{AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, 2};
    Boot(U16 pid, bool allLuns, U64 lun = 0, U32 ns = 0, U32 length = 256) : out(length, 0)
    {
        // A regular header that states its own size is what the handler accepts; BootRequestChecks
        // breaks these two fields one at a time.
        in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        in.header.availableSizeInBytes = sizeof in;
        in.persistentId = pid;
        in.lun = lun;
        in.ns = ns;
        // 1 asks for the LUNs or namespaces of the device together; 0 picks the one named by lun
        // or ns.
        req->cmdParam0.cmdParam_1b[0] = allLuns ? 1 : 0;
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, out.data(), length, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
    QK8_ARRAY_HEADER header() const
    {
        QK8_ARRAY_HEADER h;
        memcpy(&h, out.data(), sizeof h);
        return h;
    }
    _AK8_BOOT_DEVICE_INFO element(U32 i) const
    {
        _AK8_BOOT_DEVICE_INFO e;
        // Unlike the name elements these have a fixed size of 16, so element 1 starts at 24.
        memcpy(&e, out.data() + 8 + 16 * i, sizeof e);
        return e;
    }
};

// A field of the GPT header (block 1) as the drive answers it.
template <typename T>
void gptHeaderField(SimInstance& inst, U32 offset, T value)
{
    // Bytes 2 to 5 of a READ(10) command hold the block address, high byte first, so byte 5 is 1
    // for block 1. The patch runs later, when the drive answers, which is why offset and value are
    // captured by copy. The value is copied in host byte order, which on a little-endian machine
    // is the order GPT uses.
    patchAnswer(inst, SCSI_READ_10, [offset, value](const U8* cdb, U8* data, U32) {
        if (cdb[5] == 1)
            memcpy(data + offset, &value, sizeof value);
    });
}

// One drive and the label answer expected for it. faults is the body of a fault entry for device
// 0, empty for none. indicator is 0 for no label, 1 for a label and 15 where it could not be
// determined; reads is the exact number of READ(10) commands.
struct LabelCase {
    const char* what;
    std::string drive;
    std::string faults;
    U32 status;
    U8 indicator;
    size_t reads;
};

TEST_F(OsDeviceTest, DiskLabels)
{
    // The read counts show where the search stops. Block 0 settles a blank or MBR disk; a GPT disk
    // also needs the header in block 1 and then the entry array, making 3. A header without its
    // signature ends it after 2. The busy drive is sent the read twice, the unreadable block once.
    const LabelCase cases[] = {
        {"blank", driveJson(0, "SAS", "HDD"), "", 0, 0, 1},
        {"MBR", driveJson(0, "SAS", "HDD", R"("label": "mbr")"), "", 0, 1, 1},
        {"GPT", driveJson(0, "SAS", "HDD", R"("label": "gpt")"), "", 0, 1, 3},
        {"GPT of 4096-byte blocks", driveJson(0, "SAS", "HDD", R"("label": "gpt", "blockSize": 4096)"), "", 0, 1, 3},
        {"GPT header without its signature", driveJson(0, "SAS", "HDD", R"("label": "gptUnsigned")"), "", 0, 15, 2},
        {"busy drive", driveJson(0, "SAS", "HDD", R"("label": "mbr")"), R"("opcode": "0x28", "busy": true)", 1, 15, 2},
        {"block 0 unreadable", driveJson(0, "SAS", "HDD"), R"("opcode": "0x28", "sense": {"key": 3, "asc": "0x11"})",
         AK8_SCSI_CMD_FAILED_NON_RECOVERABLE, 15, 1},
    };
    for (const LabelCase& c : cases) {
        load(hostJson(false, {c.drive}, "",
                      c.faults.empty() ? "" : R"("faults": {"devices": [{"device": 0, )" + c.faults + "}]}"));
        Boot b(0, true);
        EXPECT_EQ(b.run(), c.status) << c.what;
        // This holds for the failing rows too: the command returns an error status, yet the answer
        // carries the device's element with 15.
        ASSERT_EQ(b.header().availableNumberOfElements, 1) << c.what;
        EXPECT_EQ(b.header().sizeOfEachElementInBytes, 16) << c.what;
        EXPECT_EQ(b.element(0).persistentId, 0) << c.what;
        EXPECT_EQ(b.element(0).bootIndicator, c.indicator) << c.what;
        EXPECT_EQ(scsi(SCSI_READ_10).size(), c.reads) << c.what;
        // The read count is compared exactly, so commands recorded for one row must not be counted
        // in the next.
        TearDown();
        SetUp();
    }
}

// The entry array is moved to a block number above 0xFF, so a read that carried just the low
// address byte would show up in the command.
TEST_F(OsDeviceTest, BlockReadsAddressTheWholeLba)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("label": "gpt")")}));
    // The GPT header places its entry array at block 0x1234.
    gptHeaderField(sim(), 72, U64(0x1234));
    Boot b(0, true);
    ASSERT_EQ(b.run(), 0u);
    EXPECT_EQ(b.element(0).bootIndicator, 1);
    std::vector<SimDeviceCommand> reads = scsi(SCSI_READ_10);
    ASSERT_EQ(reads.size(), 3u);
    // The block address is in bytes 2 to 5 and the block count in bytes 7 and 8, high byte first,
    // so 0x1234 appears as 0x12, 0x34 in bytes 4 and 5. A READ(10) command is 10 bytes long; the
    // last two compared must be 0.
    const std::vector<std::vector<U8>> cdbs = {
        {0x28, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0},
        {0x28, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0},
        {0x28, 0, 0, 0, 0x12, 0x34, 0, 0, 32, 0, 0, 0},  // 128 entries of 128 bytes in 512-byte blocks
    };
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<U8>(reads[i].command.begin(), reads[i].command.begin() + 12), cdbs[i]) << i;
}

TEST_F(OsDeviceTest, GptEntryArrayBeyondASaneSizeIsNotRead)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD", R"("label": "gpt")")}));
    gptHeaderField(sim(), 80, U32(0x00100000));  // 128 MiB of entries
    Boot b(0, true);
    EXPECT_EQ(b.run(), 0u);
    EXPECT_EQ(b.element(0).bootIndicator, 15);
    // Block 0 and the header were read, but not the entries. The request itself still succeeds and
    // leaves the label undetermined (15).
    EXPECT_EQ(scsi(SCSI_READ_10).size(), 2u);
}

// A virtual drive is read like a disk unless an operation that initialises it is running. The
// second row has a GPT label and still gives 15, because the label is not looked at; under CC the
// disk is read and gives 0.
TEST_F(OsDeviceTest, VirtualDrives)
{
    // The two drives form the mirror, with ids 0 and 1; the virtual drive has id 16, so the answer
    // cannot be mistaken for one about a member drive.
    const std::string drives =
        driveJson(0, "SAS", "HDD", R"("state": "Onln")") + ", " + driveJson(1, "SAS", "HDD", R"("state": "Onln")");
    const std::pair<const char*, U8> cases[] = {
        {R"("label": "gpt")", 1},
        {R"("label": "gpt", "operations": [{"kind": "FGI", "percent": 10}])", 15},
        {R"("operations": [{"kind": "Erase", "percent": 10}])", 15},
        {R"("operations": [{"kind": "CC", "percent": 10}])", 0},
    };
    for (auto [vd, indicator] : cases) {
        load(hostJson(true, {drives},
                      R"("arrays": [{"drives": [0, 1]}], "virtualDrives": [{"targetId": 16, "array": 0, "raid": 1, )" +
                          std::string(vd) + "}]"));
        Boot b(16, true);
        ASSERT_EQ(b.run(), 0u) << vd;
        ASSERT_EQ(b.header().numberOfArrayElements, 1) << vd;
        EXPECT_EQ(b.element(0).persistentId, 16) << vd;
        EXPECT_EQ(b.element(0).bootIndicator, indicator) << vd;
        EXPECT_EQ(b.element(0).lun, 0u) << vd;
        EXPECT_EQ(scsi(SCSI_READ_10).empty(), indicator == 15) << vd << ": the disk is not read while initialising";
        TearDown();
        SetUp();
    }
}

TEST_F(OsDeviceTest, NamespacesAndLuns)
{
    load(hostJson(false, {driveJson(0, "NVMe", "SSD", R"("luns": 2, "label": "mbr")"),
                          driveJson(1, "SAS", "HDD", R"("luns": 2)")}));
    // 24 bytes hold the header and a single 16-byte element, so one of the two namespaces is
    // copied while both are counted as available.
    Boot both(0, true, 0, 0, 24);
    ASSERT_EQ(both.run(), 0u);
    EXPECT_EQ(both.header().availableNumberOfElements, 2);
    EXPECT_EQ(both.header().numberOfArrayElements, 1);
    EXPECT_EQ(both.element(0).ns, 1u);
    // A namespace is identified by ns and has its lun field set to all ones; a LUN of the SAS
    // drive below has ns 0 instead.
    EXPECT_EQ(both.element(0).lun, ~0ull);
    EXPECT_EQ(both.element(0).bootIndicator, 1);

    Boot ns2(0, false, 0, 2);
    ASSERT_EQ(ns2.run(), 0u);
    ASSERT_EQ(ns2.header().numberOfArrayElements, 1);
    EXPECT_EQ(ns2.element(0).ns, 2u);
    EXPECT_EQ(scsi(SCSI_READ_10).back().lun, 1u) << "namespace 2 is read through its own LUN";

    Boot lun1(1, false, 0x100);
    ASSERT_EQ(lun1.run(), 0u);
    EXPECT_EQ(lun1.element(0).lun, 0x100u);
    EXPECT_EQ(lun1.element(0).ns, 0u);
    // The drive has two LUNs, so LUN 9 (0x900) does not exist and the request fails instead of
    // returning an empty list.
    Boot lun9(1, false, 0x900);
    EXPECT_EQ(lun9.run(), AK8_STATUS_BOOT_DEVICE_INFO_FAILED);
}

// Each row damages one aspect of a request that is otherwise good for drive 0. The id 0xFFFF,
// which walks the devices in the name query, is refused here like an unknown id.
TEST_F(OsDeviceTest, BootRequestChecks)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    struct Case {
        const char* what;
        std::function<void(Boot&)> change;
        U32 expected;
    };
    const Case cases[] = {
        {"one buffer", [](Boot& b) { b.req->numDataBufElements = 1; }, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"array header", [](Boot& b) { b.in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 0); },
         AK8_STATUS_INVALID_PARAMETER},
        {"size past the buffer", [](Boot& b) { b.in.header.availableSizeInBytes = 25; }, AK8_STATUS_INVALID_PARAMETER},
        {"input read back", [](Boot& b) { b.req.buf(0, &b.in, sizeof b.in, AK8_DIR_READ); },
         AK8_STATUS_WRONG_DIRECTION},
        {"input shorter than its record",
         [](Boot& b) {
             // The header size and the buffer length are lowered together so that they agree;
             // otherwise the row could be refused for a size past the buffer, as the row with 25
             // is.
             b.in.header.availableSizeInBytes = 16;
             b.req.buf(0, &b.in, 16, AK8_DIR_WRITE);
         },
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"answer without room for its header", [](Boot& b) { b.req.buf(1, b.out.data(), 7, AK8_DIR_READ); },
         AK8_STATUS_FRAME_BUFFER_INVALID},
        {"answer sent", [](Boot& b) { b.req.buf(1, b.out.data(), 64, AK8_DIR_WRITE); }, AK8_STATUS_WRONG_DIRECTION},
        {"every device", [](Boot& b) { b.in.persistentId = 0xFFFF; }, AK8_STATUS_BOOT_DEVICE_INFO_FAILED},
        {"no such device", [](Boot& b) { b.in.persistentId = 40; }, AK8_STATUS_BOOT_DEVICE_INFO_FAILED},
    };
    for (const Case& c : cases) {
        Boot b(0, true);
        c.change(b);
        EXPECT_EQ(b.run(), c.expected) << c.what;
    }
}

class OsDeviceRefusalLogTest : public OsDeviceTest {
 protected:
    DebugLogCapture log;
};

// Both requests refuse too few buffers with their handlers' entry and exit lines and
// ask no device; a request that gets past that has its buffers marked failed first,
// so a later refusal reports them so.
TEST_F(OsDeviceRefusalLogTest, TooFewBuffersAreRefusedAndTheRestMarkedFailed)
{
    load(hostJson(false, {driveJson(0, "SAS", "HDD")}));
    log.start();
    OsNames none(0xFFFF);
    // The buffer is still described; the handler goes by the announced count.
    none.req->numDataBufElements = 0;
    EXPECT_EQ(none.run(), AK8_STATUS_NO_BUFFERS);
    std::string text = log.fresh();
    EXPECT_TRUE(DebugLogCapture::holdsInOrder(
        text, {"getOsDevicesName: Entry\n",
               "getOsDevicesName: Exit retVal=" + DebugLogCapture::hex(AK8_STATUS_NO_BUFFERS) + "\n"}))
        << text;

    Boot one(0, true);
    one.req->numDataBufElements = 1;
    EXPECT_EQ(one.run(), AK8_STATUS_WRONG_BUFFER_COUNT);
    text = log.fresh();
    EXPECT_TRUE(DebugLogCapture::holdsInOrder(
        text, {"getBootDeviceInfo: Entry\n",
               "getBootDeviceInfo: Exit retVal=" + DebugLogCapture::hex(AK8_STATUS_WRONG_BUFFER_COUNT) + "\n"}))
        << text;
    // Checked before the later requests, so it covers the two refusals above.
    EXPECT_TRUE(scsi().empty());

    OsNames small(0xFFFF, 7);
    EXPECT_EQ(small.run(), AK8_STATUS_FRAME_BUFFER_INVALID);
    // One buffer passes the count check, so it has been marked failed by the time its 7 bytes
    // prove too short for the header.
    EXPECT_EQ(small.req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info, AK8_API_BUFFER_STATUS_ERROR);
    U8 spare[16] = {};
    // Built by hand because Boot announces two buffers; b lends its input record and answer
    // buffer, and its own request is not run. Three buffers pass the count check, and the array
    // header then causes the refusal. The surplus third buffer must be marked failed as well.
    Request boot(AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, 3);
    Boot b(0, true);
    b.in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 0);
    boot.buf(0, &b.in, sizeof b.in, AK8_DIR_WRITE);
    boot.buf(1, b.out.data(), static_cast<U32>(b.out.size()), AK8_DIR_READ);
    boot.buf(2, spare, sizeof spare, AK8_DIR_READ);
    EXPECT_EQ(boot.run(), AK8_STATUS_INVALID_PARAMETER);
    for (U32 i = 0; i < 3; ++i)
        EXPECT_EQ(boot->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].info, AK8_API_BUFFER_STATUS_ERROR) << i;
}

}  // namespace

namespace {

// The bundled host: its RAID controller exposes its four virtual drives and a JBOD
// drive; the system virtual drive carries a GPT label.
TEST_F(OsDeviceTest, BundledHostsRaidController)
{
    load(readFile(std::string(ZYL_SOURCE_DIR) + "/platform/hosts/default.json"));
    // The name query depends on the controller's bus, as the test without the host's view shows,
    // so it is set before the names are asked for.
    ctrl(0)->bus = 0x3b;
    Boot system(0, true);
    ASSERT_EQ(system.run(), 0u);
    EXPECT_EQ(system.element(0).bootIndicator, 1);
    Boot data(1, true);
    ASSERT_EQ(data.run(), 0u);
    EXPECT_EQ(data.element(0).bootIndicator, 0);
    OsNames names(0xFFFF);
    ASSERT_EQ(names.run(), 0u);
    std::vector<Name> got = names.names();
    // In the driver's order: the virtual drives 0 and 1, the JBOD drive, then 3 and 5.
    ASSERT_EQ(got.size(), 5u);
    // The driver's order is not sorted by id: 7 stands before 3.
    const U16 ids[] = {0, 1, 7, 3, 5};
    // Targets and ids differ for the JBOD drive (id 7, target 2), and target 4 is absent, so
    // neither can be derived from the other or from the index.
    const U32 targets[] = {0, 1, 2, 3, 5};
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].persistentId, ids[i]) << i;
        EXPECT_EQ(got[i].target, targets[i]) << i;
    }
}

}  // namespace
