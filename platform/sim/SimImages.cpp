// Building component images with valid checksums.
#include "platform/sim/SimImages.h"

#include <algorithm>
#include <cstring>

namespace {

void putText(std::vector<U8>& b, U32 at, const std::string& s, U32 room)
{
    size_t n = std::min<size_t>(s.size(), room - 1);
    memcpy(b.data() + at, s.data(), n);
    b[at + n] = 0;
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
    U32 size = std::max(c.imageSize, SIM_CI_MIN_SIZE);
    std::vector<U8> b(size);
    // The body byte at i is i * 7 + fill, which repeats every 256 bytes.
    U8 period[256];
    for (U32 k = 0; k < 256; ++k)
        period[k] = static_cast<U8>(k * 7 + c.fill);
    for (U32 i = MPI3_CI_HEADER_BYTES; i < size;) {
        U32 k = i & 0xFF, n = std::min(256 - k, size - i);
        memcpy(b.data() + i, period + k, n);
        i += n;
    }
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
    simSealComponent(b);
    return b;
}

std::vector<U8> simBuildManifestComponent(const SimManifest& m, SimComponent base)
{
    base.signature1 = MPI3_CI_SIG_MANF;
    U32 stride =
        m.type == MPI3_MANIFEST_TYPE_SECURE_BOOT ? sizeof(MPI3_SB_CI_DIGEST) : sizeof(MPI3_CI_MANIFEST_REFERENCE);
    U32 element = SIM_CI_MANIFEST_AT + sizeof(MPI3_CI_MANIFEST);
    U32 refsAt = m.type == MPI3_MANIFEST_TYPE_SECURE_BOOT ? element + sizeof(MPI3_SB_MANIFEST_ELEMENT) : element;
    U32 textsAt = refsAt + stride * static_cast<U32>(m.refs.size());
    U32 texts = 128 * static_cast<U32>(m.refs.size() + 1);
    base.imageSize = std::max(base.imageSize, (textsAt + texts + 255) / 256 * 256);
    std::vector<U8> b = simBuildComponent(base);
    MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(b.data());
    h.StartOffset = SIM_CI_MANIFEST_AT;
    memcpy(b.data(), &h, sizeof h);
    MPI3_CI_MANIFEST man{};
    man.ManifestType = m.type;
    man.NumImageReferences = static_cast<U8>(m.refs.size());
    man.VendorID = m.vendorId;
    man.DeviceID = m.deviceId;
    man.SubsystemVendorID = m.subsystemVendorId;
    man.SubsystemID = m.subsystemId;
    man.PackageSecurityVersion = m.packageSecurityVersion;
    man.PackageVersion = m.packageVersion;
    man.PackageVersionStringOffset = textsAt;
    man.SecureBootElementOffset = m.type == MPI3_MANIFEST_TYPE_SECURE_BOOT ? element : 0;
    memcpy(b.data() + SIM_CI_MANIFEST_AT, &man, sizeof man);
    putText(b, textsAt, m.packageText, 128);
    if (m.type == MPI3_MANIFEST_TYPE_SECURE_BOOT) {
        MPI3_SB_MANIFEST_ELEMENT e{};
        e.ManifestElementForm = MPI3_SB_MANIFEST_ELEMENT_FORM_REFS;
        e.NumCIDigests = static_cast<U8>(m.refs.size());
        memcpy(b.data() + element, &e, sizeof e);
    }
    for (size_t i = 0; i < m.refs.size(); ++i) {
        U32 textAt = textsAt + 128 * static_cast<U32>(i + 1);
        MPI3_CI_MANIFEST_REFERENCE r{};
        r.Signature1 = m.refs[i].signature1;
        r.ComponentImageVersion = m.refs[i].version;
        r.VersionStringOffset = textAt;
        memset(b.data() + refsAt + stride * i, 0, stride);
        memcpy(b.data() + refsAt + stride * i, &r, 28);  // references and digests share 28 bytes
        putText(b, textAt, m.refs[i].text, 128);
    }
    simSealComponent(b);
    return b;
}
