// Components served piece by piece against the same components built whole: the
// checksum worked out from the body's period equals the plain checksum, and every
// piece equals the same bytes of the whole image.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sim/fw/SimImages.h"

namespace {

SimComponent plain(U32 size, U8 fill, U32 dataSize = 0)
{
    SimComponent c;
    c.signature1 = MPI3_CI_SIG_APP;
    c.imageSize = size;
    c.dataSize = dataSize;
    c.fill = fill;
    c.version = {12, 0, 0, 0, 10, 8};
    c.versionText = "8.10.0.0-00012";
    c.buildDate = "Mar 02 2026";
    c.buildTime = "10:00:00";
    c.env = {{"BASE_PART_NUMBER", "4620"}};
    return c;
}

SimManifest manifest(U8 type, size_t refs)
{
    SimManifest m;
    m.type = type;
    m.vendorId = 0x1000;
    m.deviceId = 0x7E51;
    m.packageText = "8.10.0.0-00012";
    for (size_t i = 0; i < refs; ++i)
        m.refs.push_back({MPI3_CI_SIG_APP + static_cast<U32>(i), {1, 2, 3, 4, 5, 6}, "ref " + std::to_string(i)});
    return m;
}

// Every piece of a table of offsets and lengths, clipped to the image, equals the
// whole image's bytes there; so does the image read in one piece.
void expectSameBytes(const SimComponentBytes& lazy, const std::vector<U8>& whole, const std::string& what)
{
    ASSERT_EQ(lazy.size(), whole.size()) << what;
    U32 size = lazy.size();
    std::vector<U8> all(size);
    lazy.read(0, size, all.data());
    ASSERT_EQ(all, whole) << what;
    const U32 offsets[] = {0,   1,   55,  56,   59,   60,   255,      256,        257,        447,      448,
                           511, 512, 513, 1023, 1024, 1536, size / 2, size - 257, size - 256, size - 1, size};
    const U32 lengths[] = {0, 1, 4, 7, 200, 255, 256, 257, 1024, 4099, size};
    for (U32 offset : offsets)
        for (U32 length : lengths) {
            if (offset > size)
                continue;
            U32 n = std::min(length, size - offset);
            std::vector<U8> piece(n + 1, 0xEE);
            lazy.read(offset, n, piece.data());
            EXPECT_TRUE(std::equal(piece.begin(), piece.begin() + n, whole.begin() + offset))
                << what << " offset " << offset << " length " << n;
            EXPECT_EQ(piece[n], 0xEE) << what << " offset " << offset << " length " << n;
        }
}

TEST(SimComponentBytesTest, PlainComponentsOfEverySize)
{
    // Sizes below the minimum, around it, whole and broken periods, and large ones.
    const U32 sizes[] = {0,
                         100,
                         1024,
                         1025,
                         1279,
                         1280,
                         1536 + 7,
                         4096,
                         32 * 1024,
                         256 * 1024,
                         256 * 1024 + 255,
                         1024 * 1024 + 3,
                         0x9000,
                         5 * 1024 * 1024 + 129};
    const U8 fills[] = {0, 1, 0x5A, 0xFF};
    for (U32 size : sizes)
        for (U8 fill : fills) {
            SimComponent c = plain(size, fill, size / 2);
            std::vector<U8> whole = simBuildComponent(c);
            MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(whole.data());
            ASSERT_EQ(mpi3ComponentCrc(whole.data(), h.ImageSize), h.Crc);
            expectSameBytes(SimComponentBytes(c), whole,
                            "size " + std::to_string(size) + " fill " + std::to_string(fill));
        }
}

TEST(SimComponentBytesTest, ManifestComponents)
{
    struct Case {
        U8 type;
        size_t refs;
        U32 baseSize;
        U8 fill;
    } cases[] = {
        {MPI3_MANIFEST_TYPE_MPI, 0, 0, 0},
        {MPI3_MANIFEST_TYPE_MPI, 1, 0, 3},
        {MPI3_MANIFEST_TYPE_MPI, 8, 4096, 0x4D},
        {MPI3_MANIFEST_TYPE_MPI, 20, 0, 0xFF},           // the texts reach past the base size
        {MPI3_MANIFEST_TYPE_MPI, 8, 64 * 1024 + 17, 9},  // a body after the texts
        {MPI3_MANIFEST_TYPE_SECURE_BOOT, 0, 0, 0},
        {MPI3_MANIFEST_TYPE_SECURE_BOOT, 5, 4096, 0x80},
        {MPI3_MANIFEST_TYPE_SECURE_BOOT, 30, 0, 1},
    };
    for (const Case& k : cases) {
        SimManifest m = manifest(k.type, k.refs);
        SimComponent base = plain(k.baseSize, k.fill);
        std::vector<U8> whole = simBuildManifestComponent(m, base);
        MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(whole.data());
        ASSERT_EQ(h.Signature1, MPI3_CI_SIG_MANF);
        ASSERT_EQ(mpi3ComponentCrc(whole.data(), h.ImageSize), h.Crc);
        expectSameBytes(SimComponentBytes(m, base), whole,
                        "type " + std::to_string(k.type) + " refs " + std::to_string(k.refs) + " base " +
                            std::to_string(k.baseSize));
    }
}

// Components summed before are not summed again: each variant below differs from the
// first in one thing the checksum depends on, and each is read again after more others
// than the run keeps, the checksum each time that of the whole image.
TEST(SimComponentBytesTest, ChecksumOfComponentsReadAgain)
{
    std::vector<SimComponent> variants;
    for (U32 i = 0; i < 40; ++i) {
        SimComponent c = plain(4096 + 256 * (i % 2), static_cast<U8>(i / 4));
        switch (i % 4) {
        case 1:
            c.versionText += std::to_string(i);
            break;
        case 2:
            c.env = {{"BASE_PART_NUMBER", std::to_string(i)}};
            break;
        case 3:
            c.flags ^= i;
            break;
        }
        variants.push_back(c);
    }
    variants.push_back(plain(4096, 0, 100));  // the first but for its data size
    for (int round = 0; round < 3; ++round)
        for (size_t i = 0; i < variants.size(); i += 1 + round) {
            std::vector<U8> whole = simBuildComponent(variants[i]);
            SimComponentBytes lazy(variants[i]);
            std::vector<U8> head(MPI3_CI_HEADER_BYTES);
            lazy.read(0, MPI3_CI_HEADER_BYTES, head.data());
            EXPECT_TRUE(std::equal(head.begin(), head.end(), whole.begin())) << "variant " << i << " round " << round;
        }
}

}  // namespace
