// Building component images with valid checksums.
#include "platform/sim/fw/SimImages.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "base/Crc32.h"

namespace {

void putText(std::vector<U8>& b, U32 at, const std::string& s, U32 room)
{
    size_t n = std::min<size_t>(s.size(), room - 1);
    memcpy(b.data() + at, s.data(), n);
    b[at + n] = 0;
}

// The body byte at i is i * 7 + fill, which repeats every 256 bytes.
constexpr U32 kPeriod = 256;

struct Period {
    U8 bytes[kPeriod];
    explicit Period(U8 fill)
    {
        for (U32 k = 0; k < kPeriod; ++k)
            bytes[k] = static_cast<U8>(k * 7 + fill);
    }
};

// Body bytes [from, from + n) into `out`.
void putBody(U8* out, U32 from, U32 n, U8 fill)
{
    Period period(fill);
    for (U32 i = from, end = from + n; i < end;) {
        U32 k = i % kPeriod, step = std::min(kPeriod - k, end - i);
        memcpy(out + (i - from), period.bytes + k, step);
        i += step;
    }
}

U32 roundToPeriod(U32 n)
{
    return (n + kPeriod - 1) / kPeriod * kPeriod;
}

// Where a manifest component keeps its manifest, references and texts.
struct ManifestPlan {
    U32 stride, element, refsAt, textsAt, end;
};

ManifestPlan manifestPlan(const SimManifest& m)
{
    ManifestPlan p;
    bool secure = m.type == MPI3_MANIFEST_TYPE_SECURE_BOOT;
    p.stride = secure ? sizeof(MPI3_SB_CI_DIGEST) : sizeof(MPI3_CI_MANIFEST_REFERENCE);
    p.element = SIM_CI_MANIFEST_AT + sizeof(MPI3_CI_MANIFEST);
    p.refsAt = secure ? p.element + sizeof(MPI3_SB_MANIFEST_ELEMENT) : p.element;
    p.textsAt = p.refsAt + p.stride * static_cast<U32>(m.refs.size());
    p.end = p.textsAt + 128 * static_cast<U32>(m.refs.size() + 1);
    return p;
}

// A manifest component's base: its kind, and room for what the manifest holds.
SimComponent manifestBase(SimComponent base, const ManifestPlan& p)
{
    base.signature1 = MPI3_CI_SIG_MANF;
    base.imageSize = std::max(base.imageSize, roundToPeriod(p.end));
    return base;
}

U32 imageSize(const SimComponent& c)
{
    return std::max(c.imageSize, SIM_CI_MIN_SIZE);
}

// The first `kept` bytes of the component (at least SIM_CI_MANIFEST_AT, or past the
// manifest's texts): the body, with the header, texts, environment and manifest laid
// over it; the checksum left for the caller.
std::vector<U8> layOut(const SimComponent& c, const SimManifest* m, U32 kept)
{
    U32 size = imageSize(c);
    std::vector<U8> b(kept);
    putBody(b.data() + MPI3_CI_HEADER_BYTES, MPI3_CI_HEADER_BYTES, kept - MPI3_CI_HEADER_BYTES, c.fill);
    MPI3_COMPONENT_IMAGE_HEADER h{};
    h.Signature0 = MPI3_CI_SIGNATURE0;
    h.DataSize = c.dataSize ? c.dataSize : size;
    h.Signature1 = c.signature1;
    h.ImageSize = size;
    h.VersionStringOffset = SIM_CI_VERSION_TEXT_AT;
    h.BuildDateStringOffset = SIM_CI_DATE_TEXT_AT;
    h.BuildTimeStringOffset = SIM_CI_TIME_TEXT_AT;
    h.EnvironmentVariableOffset = SIM_CI_ENV_AT;
    h.Flags = c.flags;
    h.ComponentImageVersion = c.version;
    h.SecurityVersion = c.securityVersion;
    if (m)
        h.StartOffset = SIM_CI_MANIFEST_AT;
    memcpy(b.data(), &h, sizeof h);
    putText(b, SIM_CI_VERSION_TEXT_AT, c.versionText, SIM_CI_DATE_TEXT_AT - SIM_CI_VERSION_TEXT_AT);
    putText(b, SIM_CI_DATE_TEXT_AT, c.buildDate, SIM_CI_TIME_TEXT_AT - SIM_CI_DATE_TEXT_AT);
    putText(b, SIM_CI_TIME_TEXT_AT, c.buildTime, SIM_CI_ENV_AT - SIM_CI_TIME_TEXT_AT);
    // Environment: 4 bytes not read, then "key=value" entries, then an empty one.
    std::fill(b.begin() + SIM_CI_ENV_AT, b.begin() + SIM_CI_MANIFEST_AT, 0);
    U32 at = SIM_CI_ENV_AT + 4;
    for (const auto& [key, value] : c.env) {
        std::string entry = key + "=" + value;
        if (at + entry.size() + 2 > SIM_CI_MANIFEST_AT)
            break;
        memcpy(b.data() + at, entry.data(), entry.size());
        at += static_cast<U32>(entry.size()) + 1;
    }
    if (!m)
        return b;
    ManifestPlan p = manifestPlan(*m);
    MPI3_CI_MANIFEST man{};
    man.ManifestType = m->type;
    man.NumImageReferences = static_cast<U8>(m->refs.size());
    man.VendorID = m->vendorId;
    man.DeviceID = m->deviceId;
    man.SubsystemVendorID = m->subsystemVendorId;
    man.SubsystemID = m->subsystemId;
    man.PackageSecurityVersion = m->packageSecurityVersion;
    man.PackageVersion = m->packageVersion;
    man.PackageVersionStringOffset = p.textsAt;
    man.SecureBootElementOffset = m->type == MPI3_MANIFEST_TYPE_SECURE_BOOT ? p.element : 0;
    memcpy(b.data() + SIM_CI_MANIFEST_AT, &man, sizeof man);
    putText(b, p.textsAt, m->packageText, 128);
    if (m->type == MPI3_MANIFEST_TYPE_SECURE_BOOT) {
        MPI3_SB_MANIFEST_ELEMENT e{};
        e.ManifestElementForm = MPI3_SB_MANIFEST_ELEMENT_FORM_REFS;
        e.NumCIDigests = static_cast<U8>(m->refs.size());
        memcpy(b.data() + p.element, &e, sizeof e);
    }
    for (size_t i = 0; i < m->refs.size(); ++i) {
        U32 textAt = p.textsAt + 128 * static_cast<U32>(i + 1);
        MPI3_CI_MANIFEST_REFERENCE r{};
        r.Signature1 = m->refs[i].signature1;
        r.ComponentImageVersion = m->refs[i].version;
        r.VersionStringOffset = textAt;
        memset(b.data() + p.refsAt + p.stride * i, 0, p.stride);
        memcpy(b.data() + p.refsAt + p.stride * i, &r, 28);  // references and digests share 28 bytes
        putText(b, textAt, m->refs[i].text, 128);
    }
    return b;
}

// ---- The checksum of a body that repeats, without its bytes ----
// The running value is linear in the bytes: the value of A then B is the value of A
// carried over |B| zero bytes, added to the value of B alone. Carrying over n zero
// bytes multiplies by x^(8n) modulo the polynomial.

// a * b modulo the polynomial, both reflected (bit 31 is x^0).
constexpr U32 mulModPoly(U32 a, U32 b)
{
    U32 p = 0;
    for (U32 m = 1u << 31; m; m >>= 1) {
        if (a & m)
            p ^= b;
        b = (b & 1) ? 0xEDB88320u ^ (b >> 1) : b >> 1;
    }
    return p;
}

// Entry k: x^(2^k).
constexpr std::array<U32, 64> makePowers()
{
    std::array<U32, 64> t{};
    t[0] = 1u << 30;
    for (size_t k = 1; k < t.size(); ++k)
        t[k] = mulModPoly(t[k - 1], t[k - 1]);
    return t;
}
constexpr std::array<U32, 64> kPowers = makePowers();

// The running value `c` carried over `n` zero bytes.
U32 crcOverZeros(U32 c, U64 n)
{
    for (size_t k = 3; n; n >>= 1, ++k)
        if (n & 1)
            c = mulModPoly(kPowers[k], c);
    return c;
}

// The running value `c` carried on over `times` copies of a block of `length` bytes
// whose own value is `block`, the copies taken in doublings.
U32 crcOverCopies(U32 c, U32 block, U64 length, U64 times)
{
    for (; times; times >>= 1, length *= 2) {
        if (times & 1)
            c = crcOverZeros(c, length) ^ block;
        if (times > 1)
            block = crcOverZeros(block, length) ^ block;
    }
    return c;
}

// The component's checksum from its first bytes (a whole number of body periods, or
// all of it) and the body after them.
U32 componentCrc(const std::vector<U8>& head, U32 size, U8 fill)
{
    U32 rest = size - static_cast<U32>(head.size());
    Period period(fill);
    U32 c = mpi3ComponentCrc(head.data(), static_cast<U32>(head.size()));
    c = crcOverCopies(c, crc32::update(0, period.bytes, kPeriod), kPeriod, rest / kPeriod);
    return crcOverZeros(c, rest % kPeriod) ^ crc32::update(0, period.bytes, rest % kPeriod);
}

// The checksum of a component from the bytes it is made of, summed once for each such
// component: every controller's flash copies hold the same components, and a run reads
// each of their headers. The key is all that the checksum depends on, so a change to a
// flash copy makes a new key, never a wrong answer.
U32 componentCrcOnce(const std::vector<U8>& head, U32 size, U8 fill)
{
    struct Summed {
        std::vector<U8> head;
        U32 size;
        U8 fill;
        U32 crc;
    };
    constexpr size_t kKept = 32;
    static thread_local std::vector<Summed> summed;
    for (const Summed& s : summed)
        if (s.size == size && s.fill == fill && s.head == head)
            return s.crc;
    U32 crc = componentCrc(head, size, fill);
    if (summed.size() == kKept)
        summed.erase(summed.begin());
    summed.push_back({head, size, fill, crc});
    return crc;
}

}  // namespace

MPI3_COMPONENT_IMAGE_HEADER simComponentHeader(const U8* component)
{
    MPI3_COMPONENT_IMAGE_HEADER h;
    memcpy(&h, component, sizeof h);
    return h;
}

void simSealComponent(std::vector<U8>& bytes, size_t at)
{
    MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(bytes.data() + at);
    if (h.ImageSize < MPI3_CI_AFTER_CRC_OFFSET || at + h.ImageSize > bytes.size())
        return;
    U32 crc = mpi3ComponentCrc(bytes.data() + at, h.ImageSize);
    memcpy(bytes.data() + at + MPI3_CI_CRC_OFFSET, &crc, 4);
}

std::vector<U8> simBuildComponent(const SimComponent& c)
{
    std::vector<U8> b = layOut(c, nullptr, imageSize(c));
    simSealComponent(b);
    return b;
}

std::vector<U8> simBuildManifestComponent(const SimManifest& m, SimComponent base)
{
    base = manifestBase(base, manifestPlan(m));
    std::vector<U8> b = layOut(base, &m, imageSize(base));
    simSealComponent(b);
    return b;
}

// The kept bytes end on a period of the body, which the checksum relies on.
static_assert(SIM_CI_MANIFEST_AT % kPeriod == 0 && SIM_CI_MANIFEST_AT < SIM_CI_MIN_SIZE);

SimComponentBytes::SimComponentBytes(const SimComponent& c) : size_(imageSize(c)), fill_(c.fill)
{
    head_ = layOut(c, nullptr, SIM_CI_MANIFEST_AT);
    seal();
}

SimComponentBytes::SimComponentBytes(const SimManifest& m, SimComponent base)
{
    ManifestPlan p = manifestPlan(m);
    base = manifestBase(base, p);
    size_ = imageSize(base);
    fill_ = base.fill;
    head_ = layOut(base, &m, std::min(size_, roundToPeriod(p.end)));
    seal();
}

void SimComponentBytes::seal()
{
    U32 crc = componentCrcOnce(head_, size_, fill_);
    memcpy(head_.data() + MPI3_CI_CRC_OFFSET, &crc, 4);
}

void SimComponentBytes::read(U32 offset, U32 length, U8* out) const
{
    U32 kept = static_cast<U32>(head_.size());
    U32 n = offset < kept ? std::min(length, kept - offset) : 0;
    if (n)
        memcpy(out, head_.data() + offset, n);
    putBody(out + n, offset + n, length - n, fill_);
}
