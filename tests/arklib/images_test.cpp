// Firmware packages: checksums, the component walk and PLDM header checks, the
// download in segments with its signing, FMC and PSOC rules, activation steps,
// uploads of every size, and the component descriptions of 0x109 and 0x10b.
#include <initializer_list>
#include <string>
#include <vector>

#include "arklib/FakeFlash.h"
#include "arklib/images/Ak8Images.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// Builds one component of the given kind through the simulator. The version text comes from the
// low byte of the signature ("v-" plus its decimal value), so a test can work out the expected
// text from the signature alone. Flags passed here replace the default: the signed BSP further
// down carries only the signed-NVDATA flag, without the flash flag.
std::vector<U8> component(U32 sig, U32 size = SIM_CI_MIN_SIZE, U8 fill = 0, U32 flags = MPI3_CI_FLAGS_FLASH)
{
    SimComponent c;
    c.signature1 = sig;
    c.imageSize = size;
    c.fill = fill;
    c.flags = flags;
    c.versionText = "v-" + std::to_string(sig & 0xFF);
    return simBuildComponent(c);
}

// Joins parts in the order given with no padding between them, which is how a package of several
// components is laid out. An empty part adds nothing.
std::vector<U8> cat(std::initializer_list<std::vector<U8>> parts)
{
    std::vector<U8> out;
    for (const auto& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// A manifest component whose vendor, device and subsystem ids say which controller the package is
// for. With device 0x7E51 and the default subsystem, the ids are those in kOurIds, which the
// package walk accepts on the default fake controller.
std::vector<U8> manifest(U16 device, U16 subsystem = 0x7E54)
{
    SimManifest m;
    m.vendorId = 0x1000;
    m.deviceId = device;
    m.subsystemVendorId = 0x1000;
    m.subsystemId = subsystem;
    return simBuildManifestComponent(m);
}

// Overwrites four bytes in host byte order and leaves the vector's size alone, so at + 4 must not
// exceed b.size(). memcpy lets it write at offsets that are not aligned for a U32. The component's
// stored checksum is not renewed; a caller that needs a matching one has to seal the component
// again.
void put32(std::vector<U8>& b, size_t at, U32 v)
{
    memcpy(b.data() + at, &v, 4);
}

// Selects the checksum pldm() stores behind the header: Fresh uses genPldmCrc32, Old uses genCrc32
// with 1 as its last argument, and Bad is the Fresh value with its lowest bit flipped, so it
// matches neither.
enum class Crc { Fresh, Old, Bad };

// One id in a device record. pldm() writes it as six bytes, low byte first: the type, the length
// 2, then the value.
struct Descriptor {
    U16 type, value;
};

// A PLDM 1.1.0 package: one device record per descriptor list, one component
// record, then the payload.
std::vector<U8> pldm(const std::vector<std::vector<Descriptor>>& records, const std::vector<U8>& payload,
                     Crc crc = Crc::Fresh)
{
    // The 16-byte package identifier opens the header. The fixed part is 36 bytes long, so the
    // version text begins at offset 36, and the fields not set below stay zero.
    std::vector<U8> b(PLDM_PACKAGE_ID_1_1_0, PLDM_PACKAGE_ID_1_1_0 + 16);
    b.resize(36, 0);
    b[16] = 1;
    const std::string version = "pkg1";
    // Byte 35 holds the length of the version text that follows it. With "pkg1" the text fills
    // offsets 36 to 39, the record count lands at 40 and the first device record at 41.
    // PldmHeaderVariants relies on these offsets when it patches a record length.
    b[35] = static_cast<U8>(version.size());
    b.insert(b.end(), version.begin(), version.end());
    b.push_back(static_cast<U8>(records.size()));
    for (const auto& r : records) {
        // A record has 15 fixed bytes, the two-character text "s1" whose length is in byte 8, and
        // then its descriptors. Byte 2 holds the descriptor count.
        std::vector<U8> rec(15, 0);
        rec[2] = static_cast<U8>(r.size());
        rec[8] = 2;
        rec.push_back('s');
        rec.push_back('1');
        for (const Descriptor& d : r) {
            U16 two = 2;
            rec.insert(rec.end(), {static_cast<U8>(d.type), static_cast<U8>(d.type >> 8), static_cast<U8>(two), 0,
                                   static_cast<U8>(d.value), static_cast<U8>(d.value >> 8)});
        }
        // The record's length can only be stored once its descriptors are in place. With the four
        // ids of kOurIds it is 15 + 2 + 4 * 6 = 41 bytes.
        U16 len = static_cast<U16>(rec.size());
        memcpy(rec.data(), &len, 2);
        b.insert(b.end(), rec.begin(), rec.end());
    }
    b.push_back(0);               // no downstream records
    b.insert(b.end(), {1, 0});    // one component
    std::vector<U8> comp(22, 0);  // its record with a 3-character version
    comp[21] = 3;
    b.insert(b.end(), comp.begin(), comp.end());
    b.insert(b.end(), {'c', '1', '0'});
    // Everything up to here is covered by the checksum, which goes at this offset. For one record
    // with kOurIds and this version text, at is 36 + 4 + 1 + 41 + 1 + 2 + 22 + 3 = 110.
    U32 at = static_cast<U32>(b.size());
    // The header size counts the checksum itself, so it is 114 when at is 110. It has to be
    // written before the checksum is computed, because bytes 17 and 18 are among the covered
    // bytes.
    U16 headerSize = static_cast<U16>(at + 4);
    memcpy(b.data() + 17, &headerSize, 2);
    U32 sum = crc == Crc::Old ? genCrc32(b.data(), at, 1) : genPldmCrc32(b.data(), at, 0xFFFFFFFF);
    if (crc == Crc::Bad)
        sum ^= 1;
    // Makes room for the checksum before put32 writes it, since put32 does not grow the vector.
    // The payload comes after and is not covered by this checksum.
    b.resize(at + 4);
    put32(b, at, sum);
    b.insert(b.end(), payload.begin(), payload.end());
    return b;
}

// The four ids that the PLDM check accepts for the default fake controller. The tests pick single
// entries by index, so the order vendor, device, subsystem vendor, subsystem must be kept.
const std::vector<Descriptor> kOurIds = {
    {PLDM_DESCRIPTOR_PCI_VENDOR_ID, 0x1000},
    {PLDM_DESCRIPTOR_PCI_DEVICE_ID, 0x7E51},
    {PLDM_DESCRIPTOR_PCI_SUBSYSTEM_VENDOR_ID, 0x1000},
    {PLDM_DESCRIPTOR_PCI_SUBSYSTEM_ID, 0x7E54},
};

// A component-image download request together with the memory it works on: buffer 0 is the
// information block, buffer 1 the package. The request is given the addresses of info and pkg, so
// a Download must stay where it was constructed and must not be copied. Tests adjust info or
// replace a buffer between construction and run().
struct Download {
    _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T info{};
    std::vector<U8> pkg;
    Request req;
    explicit Download(std::vector<U8> package, U8 action = AK8_CI_DOWNLOAD)
        : pkg(std::move(package)), req(AK8_CTRL_CMD_TYPE, AK8_DOWNLOAD_COMPONENT_IMAGE, 2)
    {
        info.header.info = AK8_API_HEADER_TYPE_REGULAR;
        info.header.availableSizeInBytes = sizeof info;
        info.action = action;
        req.buf(0, &info, sizeof info, AK8_DIR_WRITE);
        // An empty package is passed as a null address with length 0, whatever data() would return
        // for an empty vector. The activation tests use this form, since those actions need no
        // image.
        req.buf(1, pkg.empty() ? nullptr : pkg.data(), static_cast<U32>(pkg.size()), AK8_DIR_WRITE);
    }
    U32 run() { return req.run(); }
    const _AK8_RSP_STATUS_T& rsp() { return req->cmdRsp; }
};

// Each test starts with a fake flash that already holds an FMC. This gives the FMC rules a running
// version to compare with and adds one component to what the version query finds.
class ImageTest : public FakeDriverTest {
 protected:
    FakeFlash flash;
    void SetUp() override
    {
        // The base SetUp goes first, then the fake flash is attached to the driver and filled, and
        // only then does up() run.
        FakeDriverTest::SetUp();
        flash.install(drv);
        flash.flash(component(MPI3_CI_SIG_FMC));
        up();
    }
    // Gives one signature for each component sent, in sending order, by picking the segments at
    // offset 0. A component of 0x9000 bytes goes out in three segments but appears here once.
    std::vector<U32> sentSignatures()
    {
        std::vector<U32> out;
        for (const FakeSegment& s : flash.segments)
            if (s.offset == 0)
                out.push_back(s.signature1);
        return out;
    }
};

// ---- Checksums ----

TEST(Crc, KnownValues)
{
    // An array of three characters without a terminating zero, so exactly the bytes a, b and c are
    // summed.
    const U8 abc[] = {'a', 'b', 'c'};
    // With 0 and 1 as last argument the same three bytes give different sums, so that argument
    // takes part in the result. With 1, genCrc32 and genCrc32Seed must agree.
    EXPECT_EQ(genCrc32(abc, 3, 0), 0xCA6598D0u);
    EXPECT_EQ(genCrc32(abc, 3, 1), 0xCBA7F2E7u);
    EXPECT_EQ(genCrc32Seed(abc, 3, 1), 0xCBA7F2E7u);
    // 0x352441C2 is the standard CRC-32 of "abc", the value zlib also gives, so starting from
    // 0xFFFFFFFF this function yields the ordinary checksum.
    EXPECT_EQ(genPldmCrc32(abc, 3, 0xFFFFFFFF), 0x352441C2u);
}

// ---- The component walk, seen through the download ----

// A component's description carries the header's flash, compressed and
// requires-activation flags at bits 31, 30 and 29; the header's other flags stay out.
TEST(ComponentFlags, HeaderFlagsAtTheirDeclaredBits)
{
    const struct {
        U32 header, described;
    } cases[] = {{0, 0}, {0x01, 0x80000000u}, {0x02, 0x40000000u}, {0x04, 0x20000000u}, {0x3F, 0xE0000000u}, {0x38, 0}};
    // For 0x3F all six low bits are set and just the three known ones come through: 0x80000000 +
    // 0x40000000 + 0x20000000 = 0xE0000000. For 0x38 nothing is left.
    for (const auto& c : cases)
        EXPECT_EQ(ak8FlashComponentFlags(c.header), c.described) << c.header;
}

// Every refusal here must come before the first segment is sent. The case with 16 stray bytes
// shows it best: two good components stand in front of them, and still nothing may reach the
// flash.
TEST_F(ImageTest, PackageWalkVerdicts)
{
    std::vector<U8> app = component(MPI3_CI_SIG_APP, 0x40000);
    std::vector<U8> covered = app, crcField = app, unknown = component(0x12345678);
    // Byte 100 lies in the data under the checksum and byte 57 in the stored checksum itself.
    // Either change makes the two disagree, so both give the same status.
    covered[100] ^= 1;
    crcField[57] ^= 1;
    std::vector<U8> shortSize = component(MPI3_CI_SIG_APP);
    put32(shortSize, 24, 58);  // ImageSize below the checksum field's end
    std::vector<U8> tooLong = component(MPI3_CI_SIG_APP);
    put32(tooLong, 24, 0x2000);
    simSealComponent(tooLong);  // checksum of bytes the file does not have is never reached
    // These two packages hold the same two faults in opposite order. The expected statuses differ,
    // which fixes that the walk reports the first fault in package order and does not rank
    // checksum errors above foreign manifests.
    std::vector<U8> badCrcFirst = cat({covered, manifest(0x00B5)});
    std::vector<U8> badManifestFirst = cat({manifest(0x00B5), covered});
    struct Case {
        const char* what;
        std::vector<U8> pkg;
        U32 expected;
    } cases[] = {
        {"one APP of 0x40000 bytes", app, 0},
        {"a covered byte changed", covered, AK8_STATUS_IMAGE_CRC},
        {"the stored checksum changed", crcField, AK8_STATUS_IMAGE_CRC},
        {"255 bytes", std::vector<U8>(app.begin(), app.begin() + 255), AK8_STATUS_IMAGE_INVALID},
        {"16 bytes left after two components",
         cat({component(MPI3_CI_SIG_APP), component(MPI3_CI_SIG_BSP), std::vector<U8>(16)}), AK8_STATUS_IMAGE_INVALID},
        {"a component longer than the file", tooLong, AK8_STATUS_IMAGE_INVALID},
        {"ImageSize 58", shortSize, AK8_STATUS_IMAGE_INVALID},
        {"an unknown kind", unknown, AK8_STATUS_IMAGE_UNKNOWN_COMPONENT},
        {"a manifest for this controller", cat({manifest(0x7E51), component(MPI3_CI_SIG_APP)}), 0},
        {"a manifest for another subsystem", cat({manifest(0x7E51, 0x5000)}), AK8_STATUS_IMAGE_PNP},
        {"bad checksum before a foreign manifest", badCrcFirst, AK8_STATUS_IMAGE_CRC},
        {"foreign manifest before a bad checksum", badManifestFirst, AK8_STATUS_IMAGE_PNP},
    };
    for (const Case& c : cases) {
        // The fake collects segments over all downloads, so without this a refused case would
        // still see the segments of an earlier accepted one.
        flash.segments.clear();
        Download d(c.pkg);
        EXPECT_EQ(d.run(), c.expected) << c.what;
        if (c.expected) {
            EXPECT_TRUE(flash.segments.empty()) << c.what;
        }
    }
}

// The manifest stays the same, naming device 0x00B3, and the controller changes. It is accepted on
// 0x00B3, 0x00B4 and 0x00F0 but not on 0x00B5, so the device check is not a plain comparison of
// ids.
TEST_F(ImageTest, ManifestDeviceB3FitsItsSiblings)
{
    struct Case {
        U16 controller;
        U32 expected;
    } cases[] = {{0x00B4, 0}, {0x00F0, 0}, {0x00B3, 0}, {0x00B5, AK8_STATUS_IMAGE_PNP}};
    for (const Case& c : cases) {
        // Installing the fake again gives the driver another device id for this case.
        flash.install(drv, c.controller);
        Download d(manifest(0x00B3, 0x4000));
        EXPECT_EQ(d.run(), c.expected) << std::hex << c.controller;
    }
}

// The ids are gathered over all device records: vendor and device from one record plus the
// subsystem ids from another are enough, while a lone record with just vendor and device is not.
// Either checksum is accepted. The 300 zero bytes are long enough to hold a component header, so
// they fail on their unknown kind and not on their length.
TEST_F(ImageTest, PldmHeaderVariants)
{
    std::vector<U8> app = component(MPI3_CI_SIG_APP);
    struct Case {
        const char* what;
        std::vector<U8> pkg;
        U32 expected;
    } cases[] = {
        {"standard CRC-32", pldm({kOurIds}, app), 0},
        {"old checksum", pldm({kOurIds}, app, Crc::Old), 0},
        {"neither checksum", pldm({kOurIds}, app, Crc::Bad), AK8_STATUS_PLDM_HEADER_CRC},
        {"vendor and device ids only", pldm({{kOurIds[0], kOurIds[1]}}, app), AK8_STATUS_PLDM_PNP},
        {"ids over two records",
         pldm({{kOurIds[0], kOurIds[1]}, {{PLDM_DESCRIPTOR_PCI_VENDOR_ID, 0x1000}, kOurIds[2], kOurIds[3]}}, app), 0},
        {"another device", pldm({{kOurIds[0], {PLDM_DESCRIPTOR_PCI_DEVICE_ID, 0x00B0}, kOurIds[2], kOurIds[3]}}, app),
         AK8_STATUS_PLDM_PNP},
        {"no device record", pldm({}, app), AK8_STATUS_PLDM_PNP},
        {"a bad component behind the header", pldm({kOurIds}, std::vector<U8>(300, 0)),
         AK8_STATUS_IMAGE_UNKNOWN_COMPONENT},
    };
    for (const Case& c : cases) {
        flash.segments.clear();
        Download d(c.pkg);
        EXPECT_EQ(d.run(), c.expected) << c.what;
        if (!c.expected) {
            // The component fits in one segment, so a single entry must hold exactly the payload.
            ASSERT_EQ(flash.segments.size(), 1u) << c.what;
            EXPECT_EQ(flash.segments[0].data, app) << c.what;  // the header is not sent
        }
    }
    // Record lengths that point past the package.
    std::vector<U8> past = pldm({kOurIds}, {});
    // Larger than the whole package, so a reader that trusted this length would leave the buffer.
    U16 huge = 0xFFF0;
    // Offset 36 + 4 + 1 = 41 is the length field of the first device record, behind the version
    // text and the record count. The stored checksum no longer matches after this change, yet the
    // id status is expected: an id mismatch is reported ahead of a checksum mismatch.
    memcpy(past.data() + 36 + 4 + 1, &huge, 2);
    Download d(past);
    EXPECT_EQ(d.run(), AK8_STATUS_PLDM_PNP);
    std::vector<U8> noChecksum = pldm({kOurIds}, {});
    // With no payload the checksum is the last four bytes. Dropping three leaves one, so the
    // package ends inside its own header, and this counts as a checksum failure.
    noChecksum.resize(noChecksum.size() - 3);
    Download e(noChecksum);
    EXPECT_EQ(e.run(), AK8_STATUS_PLDM_HEADER_CRC);
}

// ---- Download ----

TEST_F(ImageTest, ComponentsGoInSegmentsOf16KiB)
{
    struct Case {
        U32 size;
        std::vector<U32> offsets, sizes;
    } cases[] = {
        {0x9000, {0, 0x4000, 0x8000}, {0x4000, 0x4000, 0x1000}},
        {0x4000, {0}, {0x4000}},
    };
    for (const Case& c : cases) {
        flash.segments.clear();
        std::vector<U8> app = component(MPI3_CI_SIG_APP, c.size);
        Download d(app);
        ASSERT_EQ(d.run(), 0u) << c.size;
        ASSERT_EQ(flash.segments.size(), c.offsets.size()) << c.size;
        for (size_t i = 0; i < c.offsets.size(); ++i) {
            const FakeSegment& s = flash.segments[i];
            EXPECT_EQ(s.offset, c.offsets[i]);
            EXPECT_EQ(s.size, c.sizes[i]);
            // Each segment carries the size of the whole component, not the bytes still to go.
            EXPECT_EQ(s.total, c.size);
            EXPECT_EQ(s.action, AK8_CI_DOWNLOAD);
            // The last-segment flag belongs to the final segment alone.
            EXPECT_EQ(s.msgFlags, i + 1 == c.offsets.size() ? MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT : 0);
            EXPECT_TRUE(std::equal(s.data.begin(), s.data.end(), app.begin() + s.offset));
        }
        EXPECT_EQ(d.rsp().AKExtStat, AK8_STAT_EXT_CI_DOWNLOAD);
        EXPECT_EQ(d.rsp().dataBufStatus.dataBufStat.dataBuffer[1].info, AK8_API_BUFFER_STATUS_SUCCESS);
    }
}

// A BSP must be signed exactly when the controller's facts require it; a mismatch in either
// direction is refused. Unlike the faults in the package walk, this one is found while sending:
// the APP in front has already gone out, and the OEM behind is never sent.
TEST_F(ImageTest, SignedNvdataFollowsTheController)
{
    std::vector<U8> app = component(MPI3_CI_SIG_APP);
    // 0x5000 bytes make two segments, 0x4000 and 0x1000, so the signing flag can be checked on a
    // segment that is not the last as well as on the one that is.
    std::vector<U8> signedBsp = component(MPI3_CI_SIG_BSP, 0x5000, 0, MPI3_CI_FLAGS_SIGNED_NVDATA);
    std::vector<U8> plainBsp = component(MPI3_CI_SIG_BSP, 0x5000);
    std::vector<U8> oem = component(MPI3_CI_SIG_OEM);
    struct Case {
        const char* what;
        bool required;
        std::vector<U8> bsp;
        U32 expected;
        std::vector<U32> sent;
    } cases[] = {
        {"signed where required", true, signedBsp, 0, {MPI3_CI_SIG_APP, MPI3_CI_SIG_BSP, MPI3_CI_SIG_OEM}},
        {"signed where not required", false, signedBsp, AK8_STATUS_NVDATA_SIGNING, {MPI3_CI_SIG_APP}},
        {"plain where required", true, plainBsp, AK8_STATUS_NVDATA_SIGNING, {MPI3_CI_SIG_APP}},
        {"plain where not required", false, plainBsp, 0, {MPI3_CI_SIG_APP, MPI3_CI_SIG_BSP, MPI3_CI_SIG_OEM}},
    };
    for (const Case& c : cases) {
        flash.segments.clear();
        // The facts are replaced before each download, so the requirement is toggled without
        // setting up the controller again.
        drv.facts.Flags = c.required ? MPI3_IOC_FACTS_FLAGS_SIGNED_NVDATA_REQUIRED : 0;
        Download d(cat({app, c.bsp, oem}));
        EXPECT_EQ(d.run(), c.expected) << c.what;
        EXPECT_EQ(d.rsp().AKStatus, c.expected) << c.what;
        EXPECT_EQ(sentSignatures(), c.sent) << c.what;
        // Compares addresses, not text. It holds for the first case because c.what is the same
        // pointer there, so the flags are checked only where a signed BSP is accepted.
        if (c.what == cases[0].what) {
            std::vector<U8> flags;
            for (const FakeSegment& s : flash.segments)
                if (s.signature1 == MPI3_CI_SIG_BSP)
                    flags.push_back(s.msgFlags);
            // 0x20 marks signed NVDATA on both segments; the second adds the last-segment flag
            // 0x80, which makes 0xA0.
            EXPECT_EQ(flags, (std::vector<U8>{0x20, 0xA0}));
        }
    }
}

// Three outcomes are kept apart. A change of key basis stops the whole package with nothing sent.
// CDI on both sides with another version skips the FMC, still sends the APP and reports
// FMC_NOT_SENT at the end. DI on both sides lets the version change.
TEST_F(ImageTest, FmcKeyBasisDecidesWhetherTheFmcGoes)
{
    // Builds an FMC with a chosen key basis, shifted to its place in the flags (0 for the CDI
    // cases, 1 for DI), and a chosen build number. The other version fields stay fixed, so the
    // build alone decides whether two versions are equal.
    auto fmc = [](U32 basis, U16 build) {
        SimComponent c;
        c.signature1 = MPI3_CI_SIG_FMC;
        c.flags = MPI3_CI_FLAGS_FLASH | (basis << MPI3_CI_DEVICE_KEY_BASIS_SHIFT);
        c.version = {build, 0, 3, 2, 1, 8};
        return simBuildComponent(c);
    };
    struct Case {
        const char* what;
        U32 running, incoming;
        U16 runningBuild, incomingBuild;
        U32 expected;
        std::vector<U32> sent;
    } cases[] = {
        {"CDI, same version", 0, 0, 15, 15, 0, {MPI3_CI_SIG_FMC, MPI3_CI_SIG_APP}},
        {"CDI, another version", 0, 0, 15, 16, AK8_STATUS_FMC_NOT_SENT, {MPI3_CI_SIG_APP}},
        {"DI on both", 1, 1, 15, 16, 0, {MPI3_CI_SIG_FMC, MPI3_CI_SIG_APP}},
        {"CDI to DI", 0, 1, 15, 15, AK8_STATUS_FMC_KEY_BASIS, {}},
        {"DI to CDI", 1, 0, 15, 15, AK8_STATUS_FMC_KEY_BASIS, {}},
    };
    for (const Case& c : cases) {
        flash.segments.clear();
        // Puts the running FMC for this case in the flash. The download compares the incoming one
        // with it, so this has to come before run().
        flash.flash(fmc(c.running, c.runningBuild));
        Download d(cat({fmc(c.incoming, c.incomingBuild), component(MPI3_CI_SIG_APP)}));
        // The stored status is what the command returns.
        EXPECT_EQ(d.run(), c.expected) << c.what;
        EXPECT_EQ(d.rsp().AKStatus, c.expected) << c.what;
        EXPECT_EQ(sentSignatures(), c.sent) << c.what;
    }
}

// The fake board has part "7-12", which an image for part "7" fits. Images that do not fit are
// passed over, and the result is an error only if a PSOC is present and no image fitted. Once one
// has gone, a second fitting image is passed over too. An image without a part number stops the
// package at that point, so the APP behind it is not sent.
TEST_F(ImageTest, PsocImagesGoOnlyWhereTheirPartFits)
{
    auto pblp = [](const char* part, U8 fill) {
        SimComponent c;
        c.signature1 = MPI3_CI_SIG_PBLP;
        c.fill = fill;
        // The part number comes second in the environment, so a lookup that reads only the first
        // entry would miss it. A null part leaves the environment empty.
        if (part)
            c.env = {{"OTHER", "1"}, {"BASE_PART_NUMBER", part}};
        return simBuildComponent(c);
    };
    std::vector<U8> app = component(MPI3_CI_SIG_APP);
    struct Case {
        const char* what;
        bool psoc;
        std::vector<U8> pkg;
        U32 expected;
        std::vector<U32> sent;
    } cases[] = {
        {"the second fits", true, cat({pblp("5", 1), app, pblp("7", 2)}), 0, {MPI3_CI_SIG_APP, MPI3_CI_SIG_PBLP}},
        {"none fits", true, cat({pblp("5", 1), app, pblp("6", 2)}), AK8_STATUS_PSOC_NO_MATCH, {MPI3_CI_SIG_APP}},
        {"only the first fitting goes", true, cat({pblp("7", 1), pblp("7", 2)}), 0, {MPI3_CI_SIG_PBLP}},
        {"no PSOC on the board", false, cat({pblp("7", 1), app}), 0, {MPI3_CI_SIG_APP}},
        {"no part number", true, cat({pblp(nullptr, 1), app}), AK8_STATUS_PSOC_PART_MISSING, {}},
    };
    for (const Case& c : cases) {
        flash.segments.clear();
        flash.install(drv, 0x7E51, c.psoc, "7-12");
        Download d(c.pkg);
        EXPECT_EQ(d.run(), c.expected) << c.what;
        EXPECT_EQ(sentSignatures(), c.sent) << c.what;
    }
    flash.segments.clear();
    flash.install(drv, 0x7E51, true, "7-12");
    Download d(cat({pblp("5", 1), app, pblp("7", 2)}));
    ASSERT_EQ(d.run(), 0u);
    // The signature list looks the same whichever PBLP was sent, so a byte of the last segment is
    // compared with the image built for part "7".
    EXPECT_EQ(flash.segments.back().data[20], pblp("7", 2)[20]);
}

// Activation and status actions send one request without image data. The first half checks what
// they carry and bring back, the second how a refusal by the firmware or by the buffer checks ends
// a request.
TEST_F(ImageTest, ActivationStepsAndRefusals)
{
    flash.downloadReply.Flags = MPI3_CI_DOWNLOAD_FLAGS_OFFLINE_ACTIVATION_REQUIRED | 0x02;
    flash.downloadReply.CacheDirty = 1;
    flash.downloadReply.PendingCount = 3;
    Download offline({}, AK8_CI_OFFLINE_ACTIVATION);
    // Set after construction and before run(). It must turn up as message flags 0x02 in the
    // request, while the status query below, with a rate of 0, sends flags 0.
    offline.info.writeCacheFlushRate = 2;
    std::vector<U8> ignored = {1, 2, 3};
    // Gives the activation a package it has no use for. The request must still succeed, send no
    // data and mark this buffer as skipped.
    offline.req.buf(1, ignored.data(), 3, AK8_DIR_WRITE);
    ASSERT_EQ(offline.run(), 0u);
    ASSERT_EQ(flash.segments.size(), 1u);
    EXPECT_EQ(flash.segments[0].action, AK8_CI_OFFLINE_ACTIVATION);
    EXPECT_EQ(flash.segments[0].msgFlags, 0x02);
    EXPECT_TRUE(flash.segments[0].data.empty());
    // The three reply bytes are copied out in their order in memory: flags, dirty cache, pending
    // count.
    U8 stat[3];
    memcpy(stat, &offline.rsp().status.fwStatus.extStatus.cImageDownload, 3);
    EXPECT_EQ(stat[0], flash.downloadReply.Flags);
    EXPECT_EQ(stat[1], 1);
    EXPECT_EQ(stat[2], 3);
    EXPECT_EQ(offline.rsp().dataBufStatus.dataBufStat.dataBuffer[1].info, AK8_API_BUFFER_STATUS_SKIPPED);

    // Two bytes would be far too short for a download, where even 255 are refused.
    Download status({0xFF, 0xFF}, AK8_CI_GET_STATUS);  // the image is not looked at
    EXPECT_EQ(status.run(), 0u);
    EXPECT_EQ(flash.segments.back().msgFlags, 0);

    flash.downloadIocStatus = MPI3_IOCSTATUS_INVALID_FIELD;
    Download refused({}, AK8_CI_ONLINE_ACTIVATION);
    // A refusal by the firmware becomes a status of the library's own, and the firmware's status
    // value is kept beside it for the caller.
    EXPECT_EQ(refused.run(), AK8_STATUS_FW_CI_DOWNLOAD);
    EXPECT_EQ(refused.rsp().AKExtStat, AK8_STAT_EXT_NO_TASK_STATUS);
    EXPECT_EQ(refused.rsp().status.fwStatus.IOCStatus, MPI3_IOCSTATUS_INVALID_FIELD);
    // Cleared so that the segment test below fails only where it means to.
    flash.downloadIocStatus = 0;

    // A refused segment ends the component and the package.
    flash.segments.clear();
    // The index counts from zero, so the second segment is refused. The fake records it too, which
    // gives two entries: the third segment of the 0x9000-byte component and the whole OEM
    // component never go out.
    flash.refuseSegment = 1;
    Download partial(cat({component(MPI3_CI_SIG_APP, 0x9000), component(MPI3_CI_SIG_OEM)}));
    EXPECT_EQ(partial.run(), AK8_STATUS_FW_CI_DOWNLOAD);
    EXPECT_EQ(flash.segments.size(), 2u);

    // The information block's own size field has to be above 0 and no larger than its buffer: 17
    // in a 16-byte buffer is refused. The last case passes every check of buffer 0 and then lacks
    // buffer 1, because the count is cut to one.
    struct Case {
        const char* what;
        U32 buffers;
        U32 infoLength, available, flags;
        U32 expected;
    } cases[] = {
        {"no buffers", 0, 16, 16, AK8_DIR_WRITE, AK8_STATUS_NO_BUFFERS},
        {"info of 4 bytes", 1, 4, 16, AK8_DIR_WRITE, AK8_STATUS_FRAME_BUFFER_INVALID},
        {"info size 0", 1, 16, 0, AK8_DIR_WRITE, AK8_STATUS_INVALID_PARAMETER},
        {"info larger than its buffer", 1, 16, 17, AK8_DIR_WRITE, AK8_STATUS_INVALID_PARAMETER},
        {"info read back", 1, 16, 16, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
        {"no package", 1, 16, 16, AK8_DIR_WRITE, AK8_STATUS_BUFFER_MISSING},
    };
    for (const Case& c : cases) {
        Download d({});
        d.info.header.availableSizeInBytes = c.available;
        // Overrides the two buffers declared by the constructor. A buffer beyond this count is
        // treated as not given, even though its entry was filled in.
        d.req->numDataBufElements = c.buffers;
        d.req.buf(0, &d.info, c.infoLength, c.flags);
        EXPECT_EQ(d.run(), c.expected) << c.what;
    }
}

// ---- Upload ----

struct Upload {
    _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T info{};
    std::vector<U8> out;
    Request req;
    Upload(U8 type, U32 length, U8 format = 0, U8 location = 0)
        : out(length), req(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, 2)
    {
        info.header.info = AK8_API_HEADER_TYPE_REGULAR;
        info.header.availableSizeInBytes = sizeof info;
        // Format goes to bit 5 and location to bits 6 and 7. Format 1 at location 0 gives 0x20,
        // and location 1 with format 0 gives 0x40. Format must be 0 or 1, as 2 would run into the
        // location bits.
        info.formatLocation = static_cast<U8>((format << 5) | (location << 6));
        info.componentType = type;
        req.buf(0, &info, sizeof info, AK8_DIR_WRITE);
        req.buf(1, out.data(), length, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
};

// An upload begins with a probe of at most 256 bytes to read the component's header. After that
// the flash form is fetched from offset 0 again in pieces of 0x4000, and the executable form in a
// single transfer. A request for more bytes than the component has fails after the probe.
TEST_F(ImageTest, UploadSizes)
{
    SimComponent c;
    c.signature1 = MPI3_CI_SIG_APP;
    c.imageSize = 0x30000;
    // The executable form is smaller than the whole image, so the two formats have different sizes
    // to ask for.
    c.dataSize = 0x20000;
    std::vector<U8> app = simBuildComponent(c);
    flash.flash(app);
    struct Case {
        const char* what;
        U32 length;
        U8 format;
        U32 expected;
        std::vector<U32> segments;  // after the probe
    } cases[] = {
        {"the header alone", 256, 0, 0, {}},
        {"the whole flash form", 0x30000, 0, 0, {}},
        {"one byte more than the component", 0x30001, 0, AK8_STATUS_BUFFER_TOO_SHORT, {}},
        {"the executable form in one transfer", 0x20000, 1, 0, {0x20000}},
        {"16 bytes: the size is not in them", 16, 0, AK8_STATUS_BUFFER_TOO_SHORT, {}},
        {"16 bytes of the executable form", 16, 1, 0, {}},
    };
    for (const Case& k : cases) {
        flash.uploads.clear();
        Upload u(AK8_COMP_IMG_APP, k.length, k.format);
        EXPECT_EQ(u.run(), k.expected) << k.what;
        ASSERT_FALSE(flash.uploads.empty()) << k.what;
        // The U32 at offset 24 of the upload request is the transfer size, and the one at offset
        // 20 is the image offset.
        EXPECT_EQ(flash.uploads[0].field<U32>(24), k.length < 256 ? k.length : 256u) << k.what;
        if (k.expected) {
            EXPECT_EQ(u.req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[1].info, AK8_API_BUFFER_STATUS_ERROR);
            continue;
        }
        EXPECT_TRUE(std::equal(u.out.begin(), u.out.end(), app.begin())) << k.what;
        std::vector<U32> segs;
        // Starts at 1 to leave out the probe, which was checked above.
        for (size_t i = 1; i < flash.uploads.size(); ++i)
            segs.push_back(flash.uploads[i].field<U32>(24));
        // 0x30000 / 0x4000 = 12 full pieces, the last at offset 0x2C000.
        if (k.length == 0x30000) {
            ASSERT_EQ(segs.size(), 12u);
            for (size_t i = 0; i < segs.size(); ++i) {
                EXPECT_EQ(segs[i], 0x4000u);
                EXPECT_EQ(flash.uploads[i + 1].field<U32>(20), i * 0x4000);
            }
        } else {
            EXPECT_EQ(segs, k.segments) << k.what;
        }
    }
}

// Locations 0 and 1 name a copy directly, while BOOT and OTHER depend on which copy the controller
// booted from. The exception bit set here makes that copy 1, so BOOT resolves to 1 and OTHER to 0.
TEST_F(ImageTest, UploadLocationsResolveAgainstTheBootCopy)
{
    // The copies are filled differently, so the uploaded bytes reveal which one was read.
    std::vector<U8> copy0 = component(MPI3_CI_SIG_BSP, SIM_CI_MIN_SIZE, 1);
    std::vector<U8> copy1 = component(MPI3_CI_SIG_BSP, SIM_CI_MIN_SIZE, 2);
    flash.copies[{MPI3_CI_SIG_BSP, 0}] = copy0;
    flash.copies[{MPI3_CI_SIG_BSP, 1}] = copy1;
    drv.facts.IOCExceptions = MPI3_IOC_EXCEPTION_BOOT_COPY;
    struct Case {
        U8 location, resolved;
        const std::vector<U8>* expected;
    } cases[] = {{0, 0, &copy0}, {1, 1, &copy1}, {AK8_CI_LOCATION_BOOT, 1, &copy1}, {AK8_CI_LOCATION_OTHER, 0, &copy0}};
    for (const Case& c : cases) {
        Upload u(AK8_COMP_IMG_BSP, SIM_CI_MIN_SIZE, 0, c.location);
        ASSERT_EQ(u.run(), 0u);
        EXPECT_EQ(u.out, *c.expected) << int(c.location);
        // Checks the resolving function by itself. It gets just the packed byte and has to find
        // the boot copy from the controller's facts.
        EXPECT_EQ(ak8UploadLocation(u.info.formatLocation), c.resolved) << int(c.location);
    }
    // A type that is not known is refused as a parameter. A known type that the flash does not
    // hold gets as far as the firmware, and the status names the firmware function that failed.
    Upload bad(9, 256);
    EXPECT_EQ(bad.run(), AK8_STATUS_INVALID_PARAMETER);
    Upload missing(AK8_COMP_IMG_HIIA, 256);
    EXPECT_EQ(missing.run(), AK8_STATUS_FW_CI_UPLOAD);
    EXPECT_EQ(missing.req->cmdRsp.status.fwStatus.mpiFunction, MPI3_FUNCTION_CI_UPLOAD);
}

// ---- Descriptions ----

TEST_F(ImageTest, FlashVersionsWithSmallBuffers)
{
    for (U32 sig : {MPI3_CI_SIG_APP, MPI3_CI_SIG_BSP}) {
        SimComponent c;
        c.signature1 = sig;
        c.versionText = "8.10.0.0";
        c.buildDate = "Mar 02 2026";
        c.buildTime = "10:11:12";
        // The extra 0x100 has no counterpart in the description, so the flags expected below hold
        // only the flash and activation bits.
        c.flags = MPI3_CI_FLAGS_FLASH | MPI3_CI_FLAGS_REQUIRES_ACTIVATION | 0x100;
        c.securityVersion = 3;
        // With the FMC from SetUp, the flash holds three components besides the manifest.
        flash.flash(simBuildComponent(c));
    }
    SimManifest m;
    m.packageText = "8.10.2.0";
    m.packageVersion = {2, 0, 0, 2, 10, 8};
    flash.flash(simBuildManifestComponent(m));
    struct Case {
        const char* what;
        U32 length;
        U16 room;
        U8 status;
    } cases[] = {
        {"room for one", 396, 1, AK8_API_BUFFER_STATUS_SUCCESS},
        {"room for three", 148 + 3 * 248, 3, AK8_API_BUFFER_STATUS_SUCCESS},
        {"below one entry", 395, 0, AK8_API_BUFFER_STATUS_ERROR},
    };
    for (const Case& c : cases) {
        std::vector<U8> details(c.length, 0xEE);
        _AK8_DRIVER_VERSION_T drvVer{};
        _AK8_LIBRARY_VER_T libVer{};
        Request req(AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, 3);
        req.buf(0, details.data(), c.length, AK8_DIR_READ);
        req.buf(1, &drvVer, sizeof drvVer, AK8_DIR_READ);
        req.buf(2, &libVer, 8, AK8_DIR_READ);
        EXPECT_EQ(req.run(), 0u) << c.what;
        const auto& st = req->cmdRsp.dataBufStatus.dataBufStat;
        EXPECT_EQ(st.dataBuffer[0].info, c.status) << c.what;
        EXPECT_EQ(st.dataBuffer[2].bufferLength, 8u) << c.what;
        EXPECT_EQ(std::string(drvVer.driverVersion), "8.10.2.0.0.1") << c.what;
        // A refused buffer has no description to read, and its 395 bytes are short of the fixed
        // part plus one entry.
        if (c.status != AK8_API_BUFFER_STATUS_SUCCESS)
            continue;
        _AK8_CI_MANIFEST_DETAILS_T d;
        memcpy(&d, details.data(), sizeof d);
        // The available count is what the flash holds and stays 3 even where there is room for
        // one, so a caller can tell how large a buffer to bring. The other count follows the room.
        EXPECT_EQ(d.ak8FlashCompInfoList.arrayHeader.availableNumberOfElements, 3) << c.what;
        EXPECT_EQ(d.ak8FlashCompInfoList.arrayHeader.numberOfArrayElements, c.room) << c.what;
        EXPECT_EQ(std::string(d.packageVersionString), "8.10.2.0") << c.what;
        EXPECT_EQ(d.packageVersionPresent, 1u);
        const _AK8_FLASH_COMPONENT_INFO_T& e = d.ak8FlashCompInfoList._compInfoArray[0];
        EXPECT_EQ(std::string(e.name), "APP");
        EXPECT_EQ(std::string(e.buildDate), "Mar 02 2026");
        EXPECT_EQ(std::string(e.buildVersion), "8.10.0.0");
        EXPECT_EQ(e.flags, AK8_FLASH_COMPONENT_FLASH | AK8_FLASH_COMPONENT_REQUIRE_ACTIVATION);
        EXPECT_EQ(e.securityVersion, 3u);
        if (c.length == 396) {
            EXPECT_EQ(details.size(), 396u);  // nothing beyond the buffer
        }
    }
}

// The library's version does not depend on a controller. For controller number 7, which the fake
// does not know, the first two buffers are marked failed, the third is filled, and no upload is
// sent to anyone.
TEST_F(ImageTest, VersionsOfAnUnknownControllerServeOnlyTheLibrary)
{
    std::vector<U8> details(396);
    _AK8_DRIVER_VERSION_T drvVer{};
    _AK8_LIBRARY_VER_T libVer{};
    Request req(AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, 3, 7);
    req.buf(0, details.data(), 396, AK8_DIR_READ);
    req.buf(1, &drvVer, sizeof drvVer, AK8_DIR_READ);
    req.buf(2, &libVer, sizeof libVer, AK8_DIR_READ);
    EXPECT_EQ(req.run(), 0u);
    const auto& st = req->cmdRsp.dataBufStatus.dataBufStat;
    EXPECT_EQ(st.dataBuffer[0].info, AK8_API_BUFFER_STATUS_ERROR);
    EXPECT_EQ(st.dataBuffer[1].info, AK8_API_BUFFER_STATUS_ERROR);
    EXPECT_EQ(st.dataBuffer[2].info, AK8_API_BUFFER_STATUS_SUCCESS);
    // The length is given explicitly, so the text needs no terminating zero.
    EXPECT_EQ(std::string(libVer.major, 3), "08.");
    EXPECT_TRUE(drv.sentOf(MPI3_FUNCTION_CI_UPLOAD).empty());

    // A driver that does not report its version: skipped; one that fails: error.
    for (U32 answer : {AK8_STATUS_UNSUPPORTED_CMD, 0x0BAD0006u}) {
        // The callback holds the answer by value, as it outlives this turn of the loop inside the
        // driver fake.
        drv.callbacks[DIRIRE_IOCINFO] = [answer](void*) { return static_cast<int>(answer); };
        Request r(AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, 2);
        // No address and no length means the caller does not want this part, so it is skipped and
        // not reported as an error.
        r.buf(0, nullptr, 0, AK8_DIR_READ);
        r.buf(1, &drvVer, sizeof drvVer, AK8_DIR_READ);
        EXPECT_EQ(r.run(), 0u);
        EXPECT_EQ(r->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[1].info,
                  answer == AK8_STATUS_UNSUPPORTED_CMD ? AK8_API_BUFFER_STATUS_SKIPPED : AK8_API_BUFFER_STATUS_ERROR);
        EXPECT_EQ(r->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info, AK8_API_BUFFER_STATUS_SKIPPED);
    }
}

// A request for the description of a package held in memory: buffer 0 is the package, 1 the
// component list, 2 the package details. It names controller 55 because the command has to work
// without one. By default the list has room for eight entries (256 bytes hold the first) and the
// details for seven. The request is given the vectors' addresses, so they must not be resized
// before run().
struct Details {
    std::vector<U8> pkg, list, details;
    Request req;
    Details(std::vector<U8> package, U32 listBytes = 256 + 248 * 7, U32 detailBytes = 148 + 248 * 7)
        : pkg(std::move(package)),
          list(listBytes),
          details(detailBytes),
          req(AK8_CTRL_CMD_TYPE, AK8_READ_COMPONENT_IMAGE_DETAILS, 3, 55)
    {
        req.buf(0, pkg.data(), static_cast<U32>(pkg.size()), AK8_DIR_WRITE);
        req.buf(1, list.data(), listBytes, AK8_DIR_READ);
        req.buf(2, details.data(), detailBytes, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
    _AK8_ARRAY_HEADER_T listHeader() const
    {
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, list.data(), sizeof h);
        return h;
    }
    _AK8_FLASH_COMPONENT_INFO_T entry(size_t i) const
    {
        _AK8_FLASH_COMPONENT_INFO_T e;
        // Entries follow the 8-byte array header: entry 0 at offset 8, entry 1 at 8 + 248 = 256.
        // The copy avoids alignment trouble, but nothing checks i against the buffer, so the
        // caller must stay within it.
        memcpy(&e, list.data() + 8 + i * sizeof e, sizeof e);
        return e;
    }
    _AK8_CI_MANIFEST_DETAILS_T manifestDetails() const
    {
        _AK8_CI_MANIFEST_DETAILS_T d;
        memcpy(&d, details.data(), sizeof d);
        return d;
    }
};

// Adds the debug log to the image fixture, so that a test can check what a handler wrote as well
// as what it returned.
class ImageRefusalLogTest : public ImageTest {
 protected:
    DebugLogCapture log;
};

// The image requests' buffer checks come before their handlers read anything: each
// refusal carries its status and its handler's log lines, and leaves the output as
// it was; buffers a request does not have are not asked for.
TEST_F(ImageRefusalLogTest, BufferRefusalsComeFirstWithTheHandlersLines)
{
    log.start();
    const std::string fbi = DebugLogCapture::hex(AK8_STATUS_FRAME_BUFFER_INVALID);
    std::vector<U8> in(64, 0);
    // A recognizable fill: any byte a refused handler wrote to the output would show up in the
    // comparison after the run.
    std::vector<U8> out(512, 0xCC);
    // Each case passes all the checks that come before the one it is about. For example, the
    // package-details cases bring a list of 256 bytes, the 8-byte header plus one 248-byte entry,
    // so that the check of buffer 2 is reached; with 255 the list itself is refused.
    struct Case {
        const char* what;
        U16 cmd;
        std::vector<BufSpec> bufs;
        U32 expected;
        std::vector<std::string> lines;
    } cases[] = {
        {"download without buffers", AK8_DOWNLOAD_COMPONENT_IMAGE, {}, AK8_STATUS_NO_BUFFERS, {"downloadCI: Entry\n"}},
        {"download information shorter than a header",
         AK8_DOWNLOAD_COMPONENT_IMAGE,
         {{in.data(), 7, AK8_DIR_WRITE}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         {"downloadCI: Entry\n", "downloadCI: Buffer too short, plcp->databuf[0].length=0x7, status=" + fbi + "\n"}},
        {"upload with one buffer",
         AK8_UPLOAD_CTRL_FLASH_IMAGES,
         {{in.data(), 64, AK8_DIR_WRITE}},
         AK8_STATUS_WRONG_BUFFER_COUNT,
         {"uploadCI: Entry\n", "uploadCI: Invalid numDataBufElements 1, plcp->cmdRsp.AKStatus=" +
                                   DebugLogCapture::hex(AK8_STATUS_WRONG_BUFFER_COUNT) + "\n"}},
        {"upload information at no address",
         AK8_UPLOAD_CTRL_FLASH_IMAGES,
         {{nullptr, 64, AK8_DIR_WRITE}, {out.data(), 512, AK8_DIR_READ}},
         AK8_STATUS_FRAME_BUFFER_INVALID,
         {"uploadCI: Entry\n"}},
        {"versions without buffers",
         AK8_FLASH_DRIVER_LIBRARY_VERSION_GET,
         {},
         AK8_STATUS_INVALID_PARAMETER,
         {"getComponentInfo: Entry\n", "getComponentInfo: numDataBufElements is zero\n"}},
        {"details without buffers",
         AK8_READ_COMPONENT_IMAGE_DETAILS,
         {},
         AK8_STATUS_WRONG_BUFFER_COUNT,
         {"readComponentImageDetails: Entry\n"}},
        {"details of a package read back",
         AK8_READ_COMPONENT_IMAGE_DETAILS,
         {{in.data(), 64, AK8_DIR_READ}},
         AK8_STATUS_WRONG_DIRECTION,
         {"readComponentImageDetails: Entry\n"}},
        {"details list of no bytes",
         AK8_READ_COMPONENT_IMAGE_DETAILS,
         {{in.data(), 64, AK8_DIR_WRITE}, {out.data(), 0, AK8_DIR_READ}},
         AK8_STATUS_BUFFER_MISSING,
         {"readComponentImageDetails: Entry\n"}},
        {"details list short of its header and first entry",
         AK8_READ_COMPONENT_IMAGE_DETAILS,
         {{in.data(), 64, AK8_DIR_WRITE}, {out.data(), 255, AK8_DIR_READ}},
         AK8_STATUS_INVALID_PARAMETER,
         {"readComponentImageDetails: Entry\n",
          "readComponentImageDetails: Insufficent memory passed plcp->databuf[1].length=255\n"}},
        {"details' package details at no address",
         AK8_READ_COMPONENT_IMAGE_DETAILS,
         {{in.data(), 64, AK8_DIR_WRITE}, {out.data(), 256, AK8_DIR_READ}, {nullptr, 256, AK8_DIR_READ}},
         AK8_STATUS_BUFFER_MISSING,
         {"readComponentImageDetails: Entry\n"}},
        {"details' package details written",
         AK8_READ_COMPONENT_IMAGE_DETAILS,
         {{in.data(), 64, AK8_DIR_WRITE}, {out.data(), 256, AK8_DIR_READ}, {out.data() + 256, 256, AK8_DIR_WRITE}},
         AK8_STATUS_WRONG_DIRECTION,
         {"readComponentImageDetails: Entry\n"}},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that an empty list afterwards means this very request sent
        // nothing to the controller.
        drv.sent.clear();
        Request req = requestOf(AK8_CTRL_CMD_TYPE, c.cmd, c.bufs);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.expected) << c.what;
        EXPECT_TRUE(drv.sent.empty()) << c.what;
        EXPECT_EQ(out, std::vector<U8>(512, 0xCC)) << c.what;
        std::string text = log.fresh();
        EXPECT_TRUE(DebugLogCapture::holdsInOrder(text, c.lines)) << c.what << " in\n" << text;
        // These handlers wrote no exit line of a refusal.
        std::string name = c.lines[0].substr(0, c.lines[0].find(": Entry"));
        EXPECT_EQ(text.find(name + ": Exit"), std::string::npos) << c.what << " in\n" << text;
    }
    // Buffer 0 of a refused upload is already marked failed.
    Request upload(AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, 2);
    upload.buf(0, in.data(), 7, AK8_DIR_WRITE);
    upload.buf(1, out.data(), 512, AK8_DIR_READ);
    EXPECT_EQ(upload.run(), AK8_STATUS_FRAME_BUFFER_INVALID);
    EXPECT_EQ(upload->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info, AK8_API_BUFFER_STATUS_ERROR);
    // A package alone passes the checks of the lists it does not have: the handler reads it.
    Request alone(AK8_CTRL_CMD_TYPE, AK8_READ_COMPONENT_IMAGE_DETAILS, 1);
    alone.buf(0, in.data(), 64, AK8_DIR_WRITE);
    // 64 zero bytes are no image. This status comes from reading the package, which shows that the
    // request got past the buffer checks.
    EXPECT_EQ(alone.run(), AK8_STATUS_IMAGE_INVALID);
}

// The list is taken from the manifest's references if the package has a manifest, and otherwise
// from its first component alone. Either way the command must work from the package bytes only.
TEST_F(ImageTest, PackageDetailsWithoutTheController)
{
    SimManifest m;
    m.packageText = "pkg 8.10";
    m.packageSecurityVersion = 9;
    for (U32 sig : {MPI3_CI_SIG_APP, MPI3_CI_SIG_FMC, MPI3_CI_SIG_BSP, MPI3_CI_SIG_PBLP})
        m.refs.push_back({sig, {1, 0, 0, 0, 10, 8}, "ref-" + std::to_string(sig & 0xFF)});
    // The manifest stands behind a component, so it has to be searched for. The three loose bytes
    // at the end must not make the package invalid.
    std::vector<U8> withManifest = cat({component(MPI3_CI_SIG_APP), simBuildManifestComponent(m), std::vector<U8>(3)});
    // With a manifest: four entries, a list buffer for one.
    Details d(withManifest, 256);
    ASSERT_EQ(d.run(), 0u);
    EXPECT_EQ(d.listHeader().availableNumberOfElements, 4);
    EXPECT_EQ(d.listHeader().numberOfArrayElements, 1);
    EXPECT_EQ(std::string(d.entry(0).name), "APP");
    // The text is the one in the manifest's reference, not the "v-" text that the APP component
    // itself carries.
    EXPECT_EQ(std::string(d.entry(0).buildVersion), "ref-" + std::to_string(MPI3_CI_SIG_APP & 0xFF));
    EXPECT_EQ(d.entry(0).securityVersion, 9u);
    _AK8_CI_MANIFEST_DETAILS_T md = d.manifestDetails();
    EXPECT_EQ(md.packageVersionPresent, 1u);
    EXPECT_EQ(std::string(md.packageVersionString), "pkg 8.10");
    // Buffer 2 was sized for seven entries, and this count reports that room, although the
    // manifest has only four references.
    EXPECT_EQ(md.ak8FlashCompInfoList.arrayHeader.numberOfArrayElements, 7);
    EXPECT_EQ(d.req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[1].bufferLength, 256u);
    EXPECT_TRUE(drv.sent.empty());  // no controller was asked

    // Without one: the first component, the package details skipped.
    Details plain(cat({component(MPI3_CI_SIG_OEM), component(MPI3_CI_SIG_APP)}));
    ASSERT_EQ(plain.run(), 0u);
    // The package has two components, but without a manifest only the first is described.
    EXPECT_EQ(plain.listHeader().availableNumberOfElements, 1);
    EXPECT_EQ(std::string(plain.entry(0).name), "OEM");
    EXPECT_EQ(std::string(plain.entry(0).buildVersion), "v-" + std::to_string(MPI3_CI_SIG_OEM & 0xFF));
    EXPECT_EQ(plain.manifestDetails().packageVersionPresent, 0u);
    EXPECT_EQ(plain.req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[2].info, AK8_API_BUFFER_STATUS_SKIPPED);
    // The skip is reported twice: in the status of buffer 2 and in the array header inside the
    // buffer.
    EXPECT_EQ(ak8HeaderStatus(plain.manifestDetails().ak8FlashCompInfoList.arrayHeader.info),
              AK8_API_BUFFER_STATUS_SKIPPED);

    // The same four references in the secure-boot form of the manifest must give the same number
    // of entries in the same order, with PBLP still the fourth.
    SimManifest sb = m;
    sb.type = MPI3_MANIFEST_TYPE_SECURE_BOOT;
    Details secure(simBuildManifestComponent(sb));
    ASSERT_EQ(secure.run(), 0u);
    EXPECT_EQ(secure.listHeader().availableNumberOfElements, 4);
    EXPECT_EQ(std::string(secure.entry(3).name), "PBLP");
}

// The manifests are altered after they were built and are not sealed again, yet none of these
// cases expects a checksum status: for the manifest component it is the content that is judged. A
// damaged component in front of the manifest, by contrast, does end in IMAGE_CRC.
TEST_F(ImageTest, PackageDetailsRefuseWhatDoesNotFit)
{
    SimManifest m;
    m.refs = {{MPI3_CI_SIG_APP, {}, "a"}};
    std::vector<U8> typeTwo = simBuildManifestComponent(m);
    typeTwo[SIM_CI_MANIFEST_AT] = 2;
    std::vector<U8> tooMany = simBuildManifestComponent(m);
    tooMany[SIM_CI_MANIFEST_AT + 16] = 200;  // more references than the component holds
    SimManifest sb = m;
    sb.type = MPI3_MANIFEST_TYPE_SECURE_BOOT;
    std::vector<U8> wrongForm = simBuildManifestComponent(sb);
    wrongForm[SIM_CI_MANIFEST_AT + sizeof(MPI3_CI_MANIFEST)] = 2;
    std::vector<U8> elementOutside = simBuildManifestComponent(sb);
    put32(elementOutside, SIM_CI_MANIFEST_AT + 76, 0x7FFFFFFF);
    std::vector<U8> textOutside = simBuildManifestComponent(m);
    // The offset is 256 below the top of the 32-bit range, so adding a length to it in 32 bits
    // could wrap to a small number and seem to fit. A text out of range is not an error; it is
    // described as empty.
    put32(textOutside, SIM_CI_MANIFEST_AT + 144 + 24, 0xFFFFFF00);
    std::vector<U8> notAnImage = component(MPI3_CI_SIG_APP);
    put32(notAnImage, 0, 0x12345678);
    std::vector<U8> badCrc = component(MPI3_CI_SIG_APP);
    badCrc[300] ^= 1;
    struct Case {
        const char* what;
        std::vector<U8> pkg;
        U32 expected;
    } cases[] = {
        {"manifest type 2", typeTwo, AK8_STATUS_MANIFEST_UNSUPPORTED},
        {"reference count past the component", tooMany, AK8_STATUS_IMAGE_INVALID},
        {"secure-boot element of form 2", wrongForm, AK8_STATUS_SB_ELEMENT_FORM},
        {"secure-boot element outside the component", elementOutside, AK8_STATUS_IMAGE_INVALID},
        {"neither PLDM nor a component", notAnImage, AK8_STATUS_IMAGE_INVALID},
        {"a bad checksum before the manifest", cat({badCrc, simBuildManifestComponent(m)}), AK8_STATUS_IMAGE_CRC},
        {"PLDM with nothing after its header", pldm({kOurIds}, {}), AK8_STATUS_IMAGE_INVALID},
        {"PLDM with a bad checksum", pldm({kOurIds}, component(MPI3_CI_SIG_APP), Crc::Bad), AK8_STATUS_PLDM_HEADER_CRC},
        {"PLDM around a component", pldm({kOurIds}, component(MPI3_CI_SIG_APP)), 0},
        {"a version text outside the component: empty", textOutside, 0},
    };
    for (const Case& c : cases) {
        Details d(c.pkg);
        EXPECT_EQ(d.run(), c.expected) << c.what;
        if (c.expected) {
            // The list buffer starts out zeroed, so a header that still reads 0 was never filled
            // in.
            EXPECT_EQ(d.listHeader().info, 0) << c.what;  // nothing written
        }
    }
    Details outside(textOutside);
    ASSERT_EQ(outside.run(), 0u);
    EXPECT_EQ(std::string(outside.entry(0).buildVersion), "");
    // One byte short of the array header and first entry, 8 + 248 = 256, with a package that is
    // valid in itself.
    Details small(component(MPI3_CI_SIG_APP), 255);
    EXPECT_EQ(small.run(), AK8_STATUS_INVALID_PARAMETER);
}

}  // namespace
