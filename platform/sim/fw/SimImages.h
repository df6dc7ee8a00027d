#pragma once
// Component images as the simulated firmware keeps them in its flash copies, built
// with valid headers, texts and checksums (tests build packages with them too).
#include <string>
#include <utility>
#include <vector>

#include "base/Types.h"
#include "wire/Ak8ImageRecords.h"

// Where a built component keeps its texts, environment block and manifest.
constexpr U32 SIM_CI_VERSION_TEXT_AT = 256;
constexpr U32 SIM_CI_DATE_TEXT_AT = 384;
constexpr U32 SIM_CI_TIME_TEXT_AT = 416;
constexpr U32 SIM_CI_ENV_AT = 448;
constexpr U32 SIM_CI_MANIFEST_AT = 512;
constexpr U32 SIM_CI_MIN_SIZE = 1024;

struct SimComponent {
    U32 signature1 = 0;
    U32 imageSize = SIM_CI_MIN_SIZE;  // bytes, header included
    U32 dataSize = 0;                 // the executable form's size (0: imageSize)
    MPI3_COMPONENT_IMAGE_VERSION version{};
    std::string versionText, buildDate, buildTime;
    U32 flags = MPI3_CI_FLAGS_FLASH;
    U32 securityVersion = 0;
    std::vector<std::pair<std::string, std::string>> env;
    U8 fill = 0;  // varies the body bytes
};

struct SimManifestRef {
    U32 signature1 = 0;
    MPI3_COMPONENT_IMAGE_VERSION version{};
    std::string text;
};

struct SimManifest {
    U8 type = MPI3_MANIFEST_TYPE_MPI;
    U16 vendorId = 0, deviceId = 0, subsystemVendorId = 0, subsystemId = 0;
    U32 packageSecurityVersion = 0;
    MPI3_COMPONENT_IMAGE_VERSION packageVersion{};
    std::string packageText;
    std::vector<SimManifestRef> refs;
};

std::vector<U8> simBuildComponent(const SimComponent& c);
// A MANF component whose manifest describes `m`; `base` gives its header fields.
std::vector<U8> simBuildManifestComponent(const SimManifest& m, SimComponent base = {});
// Recomputes the checksum of the component starting at `at`.
void simSealComponent(std::vector<U8>& bytes, size_t at = 0);
MPI3_COMPONENT_IMAGE_HEADER simComponentHeader(const U8* component);

// The same component as simBuildComponent / simBuildManifestComponent make, served
// piece by piece: only the first bytes (header, texts, manifest) are kept, the body's
// bytes are made when read and its checksum is worked out from its period.
class SimComponentBytes {
 public:
    explicit SimComponentBytes(const SimComponent& c);
    SimComponentBytes(const SimManifest& m, SimComponent base);
    U32 size() const { return size_; }
    // Bytes [offset, offset + length) of the component, which must lie within size().
    void read(U32 offset, U32 length, U8* out) const;

 private:
    void seal();
    std::vector<U8> head_;
    U32 size_ = 0;
    U8 fill_ = 0;
};
