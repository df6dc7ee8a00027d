#pragma once
// Firmware images: the component image header, the manifest and the PLDM package
// fields the library reads, the MPI 3 component-image download and upload messages,
// and the library's records of the download, upload and component-description
// commands. Wire format, little-endian, packed; offsets not fixed by the interface
// are our own, made once here.
#include <cstddef>

#include "base/Crc32.h"
#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/MpiPages.h"

#pragma pack(push, 1)

// ---- Component kinds ----

// Signature1 values: the four bytes in memory spell the kind.
enum : U32 {
    MPI3_CI_SIGNATURE0 = 0xEB00003E,
    MPI3_CI_SIG_APP = 0x20505041,   // "APP "
    MPI3_CI_SIG_FMC = 0x20434D46,   // "FMC "
    MPI3_CI_SIG_BSP = 0x20505342,   // "BSP "
    MPI3_CI_SIG_BIOS = 0x534F4942,  // "BIOS"
    MPI3_CI_SIG_HIIM = 0x4D494948,  // "HIIM"
    MPI3_CI_SIG_HIIA = 0x41494948,  // "HIIA"
    MPI3_CI_SIG_MANF = 0x464E414D,  // "MANF"
    MPI3_CI_SIG_OEM = 0x204D454F,   // "OEM "
    MPI3_CI_SIG_PBLP = 0x504C4250,  // "PBLP"
    MPI3_CI_SIG_SPD = 0x20445053,   // "SPD "
    MPI3_CI_SIG_GAS = 0x20534147,   // "GAS "
    MPI3_CI_SIG_CPLD = 0x444C5043,  // "CPLD"
};

// The kinds a controller keeps in its flash, and the others a package may carry.
inline bool mpi3IsFlashComponent(U32 signature1)
{
    switch (signature1) {
    case MPI3_CI_SIG_APP:
    case MPI3_CI_SIG_FMC:
    case MPI3_CI_SIG_BSP:
    case MPI3_CI_SIG_BIOS:
    case MPI3_CI_SIG_HIIM:
    case MPI3_CI_SIG_HIIA:
    case MPI3_CI_SIG_MANF:
    case MPI3_CI_SIG_OEM:
    case MPI3_CI_SIG_PBLP:
        return true;
    default:
        return false;
    }
}
inline bool mpi3IsKnownComponent(U32 signature1)
{
    return mpi3IsFlashComponent(signature1) || signature1 == MPI3_CI_SIG_SPD || signature1 == MPI3_CI_SIG_GAS ||
           signature1 == MPI3_CI_SIG_CPLD;
}

enum AK8_CI_TYPE : U8 {
    AK8_COMP_IMG_APP = 1,
    AK8_COMP_IMG_FMC = 2,
    AK8_COMP_IMG_BSP = 3,
    AK8_COMP_IMG_BIOS = 4,
    AK8_COMP_IMG_HIIM = 5,
    AK8_COMP_IMG_HIIA = 6,
    AK8_COMP_IMG_MANF = 7,
    AK8_COMP_IMG_OEM = 8,
};

// Signature1 of each component type (index 0 and 9 hold none).
inline constexpr U32 gComponentImage[10] = {
    0,
    MPI3_CI_SIG_APP,
    MPI3_CI_SIG_FMC,
    MPI3_CI_SIG_BSP,
    MPI3_CI_SIG_BIOS,
    MPI3_CI_SIG_HIIM,
    MPI3_CI_SIG_HIIA,
    MPI3_CI_SIG_MANF,
    MPI3_CI_SIG_OEM,
    0,
};

// Component header Flags.
enum : U32 {
    MPI3_CI_FLAGS_FLASH = 0x01,
    MPI3_CI_FLAGS_COMPRESSED = 0x02,
    MPI3_CI_FLAGS_REQUIRES_ACTIVATION = 0x04,
    MPI3_CI_FLAGS_SIGNED_NVDATA = 0x08,
    MPI3_CI_FLAGS_DEVICE_KEY_BASIS_MASK = 0x30,  // 0 CDI, 1 DI
};
constexpr U32 MPI3_CI_DEVICE_KEY_BASIS_SHIFT = 4;

struct MPI3_COMPONENT_IMAGE_VERSION {
    U16 BuildNum;
    U16 CustomerID;
    U8 PhaseMinor;
    U8 PhaseMajor;
    U8 GenMinor;
    U8 GenMajor;
};
static_assert(sizeof(MPI3_COMPONENT_IMAGE_VERSION) == 8);

struct MPI3_COMPONENT_IMAGE_HEADER {
    U32 Signature0;  // 0
    U8 reserved4[4];
    U32 DataSize;                   // 8
    U32 StartOffset;                // 12
    U32 Signature1;                 // 16
    U32 FlashOffset;                // 20
    U32 ImageSize;                  // 24, header included
    U32 VersionStringOffset;        // 28
    U32 BuildDateStringOffset;      // 32
    U32 BuildTimeStringOffset;      // 36
    U32 EnvironmentVariableOffset;  // 40
    U8 reserved44[12];
    U32 Crc;    // 56
    U32 Flags;  // 60
    U8 reserved64[20];
    MPI3_COMPONENT_IMAGE_VERSION ComponentImageVersion;  // 84
    U8 reserved92[32];
    U32 NextImageHeaderOffset;  // 124
    U32 SecurityVersion;        // 128
    U8 reserved132[124];
};
static_assert(sizeof(MPI3_COMPONENT_IMAGE_HEADER) == 256);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, Signature1) == 16);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, ImageSize) == 24);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, EnvironmentVariableOffset) == 40);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, Crc) == 56);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, Flags) == 60);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, ComponentImageVersion) == 84);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, NextImageHeaderOffset) == 124);
static_assert(offsetof(MPI3_COMPONENT_IMAGE_HEADER, SecurityVersion) == 128);

constexpr U32 MPI3_CI_HEADER_BYTES = sizeof(MPI3_COMPONENT_IMAGE_HEADER);
constexpr U32 MPI3_CI_CRC_OFFSET = 56;
constexpr U32 MPI3_CI_AFTER_CRC_OFFSET = 60;

// A component's checksum: header bytes 0-55 from seed 0, continued over bytes 60 to
// the end (the Crc field left out), no complement. imageSize must reach past 60.
inline U32 mpi3ComponentCrc(const U8* component, U32 imageSize)
{
    U32 c = crc32::update(0, component, MPI3_CI_CRC_OFFSET);
    return crc32::update(c, component + MPI3_CI_AFTER_CRC_OFFSET, imageSize - MPI3_CI_AFTER_CRC_OFFSET);
}

// ---- Manifest component ----

enum : U8 {
    MPI3_MANIFEST_TYPE_MPI = 0,
    MPI3_MANIFEST_TYPE_SECURE_BOOT = 1,
};

struct MPI3_CI_MANIFEST {
    U8 ManifestType;  // 0
    U8 reserved1[15];
    U8 NumImageReferences;  // 16
    U8 reserved17[15];
    U16 VendorID;           // 32
    U16 DeviceID;           // 34
    U16 SubsystemVendorID;  // 36
    U16 SubsystemID;        // 38
    U8 reserved40[8];
    U32 PackageSecurityVersion;  // 48
    U8 reserved52[4];
    MPI3_COMPONENT_IMAGE_VERSION PackageVersion;  // 56
    U32 PackageVersionStringOffset;               // 64, from the component start
    U8 reserved68[8];
    U32 SecureBootElementOffset;  // 76, from the component start
    U8 reserved80[64];
};
static_assert(sizeof(MPI3_CI_MANIFEST) == 144);
static_assert(offsetof(MPI3_CI_MANIFEST, NumImageReferences) == 16);
static_assert(offsetof(MPI3_CI_MANIFEST, VendorID) == 32);
static_assert(offsetof(MPI3_CI_MANIFEST, PackageSecurityVersion) == 48);
static_assert(offsetof(MPI3_CI_MANIFEST, PackageVersion) == 56);
static_assert(offsetof(MPI3_CI_MANIFEST, PackageVersionStringOffset) == 64);
static_assert(offsetof(MPI3_CI_MANIFEST, SecureBootElementOffset) == 76);

// A component reference of an MPI manifest (from manifest offset 144).
struct MPI3_CI_MANIFEST_REFERENCE {
    U32 Signature1;
    U8 reserved4[12];
    MPI3_COMPONENT_IMAGE_VERSION ComponentImageVersion;  // 16
    U32 VersionStringOffset;                             // 24, from the component start
    U8 reserved28[4];
};
static_assert(sizeof(MPI3_CI_MANIFEST_REFERENCE) == 32);

// The secure-boot manifest element and its component digests.
struct MPI3_SB_MANIFEST_ELEMENT {
    U8 ManifestElementForm;  // must be 1
    U8 reserved1[3];
    U8 NumCIDigests;  // 4
    U8 reserved5[3];
};
static_assert(sizeof(MPI3_SB_MANIFEST_ELEMENT) == 8);
constexpr U8 MPI3_SB_MANIFEST_ELEMENT_FORM_REFS = 1;

struct MPI3_SB_CI_DIGEST {
    U32 Signature1;
    U8 reserved4[12];
    MPI3_COMPONENT_IMAGE_VERSION ComponentImageVersion;  // 16
    U32 VersionStringOffset;                             // 24
    U8 digest[64];
};
static_assert(sizeof(MPI3_SB_CI_DIGEST) == 92);

// ---- PLDM firmware update package (header format 1.1.0) ----

inline constexpr U8 PLDM_PACKAGE_ID_1_1_0[16] = {0x12, 0x44, 0xD2, 0x64, 0x8D, 0x7D, 0x47, 0x18,
                                                 0xA0, 0x30, 0xFC, 0x8A, 0x56, 0x58, 0x7D, 0x5A};
constexpr U32 PLDM_PACKAGE_HEADER_SIZE_OFF = 17;         // u16
constexpr U32 PLDM_PACKAGE_VERSION_STRING_LEN_OFF = 35;  // u8
constexpr U32 PLDM_DEVICE_ID_AREA_BASE = 36;             // + the version string length
constexpr U32 PLDM_DEVICE_RECORD_FIXED_BYTES = 15;       // then the version string
constexpr U32 PLDM_COMPONENT_INFO_FIXED_BYTES = 22;      // then the version string
constexpr U32 PLDM_DESCRIPTOR_BYTES = 6;                 // type, length, 2-byte value

// Offsets within a firmware device identification record.
constexpr U32 PLDM_RECORD_LENGTH_OFF = 0;  // u16
constexpr U32 PLDM_RECORD_DESCRIPTOR_COUNT_OFF = 2;
constexpr U32 PLDM_RECORD_UPDATE_FLAGS_OFF = 3;
constexpr U32 PLDM_RECORD_SET_VERSION_TYPE_OFF = 7;
constexpr U32 PLDM_RECORD_SET_VERSION_LEN_OFF = 8;
constexpr U32 PLDM_RECORD_PACKAGE_DATA_LEN_OFF = 9;  // u16
// Offset of the version string length within a component image information record.
constexpr U32 PLDM_COMPONENT_VERSION_LEN_OFF = 21;

enum : U16 {
    PLDM_DESCRIPTOR_PCI_VENDOR_ID = 0x0000,
    PLDM_DESCRIPTOR_PCI_DEVICE_ID = 0x0100,
    PLDM_DESCRIPTOR_PCI_SUBSYSTEM_VENDOR_ID = 0x0101,
    PLDM_DESCRIPTOR_PCI_SUBSYSTEM_ID = 0x0102,
};

// ---- MPI 3 component image download and upload ----

struct MPI3_CI_DOWNLOAD_REQUEST {
    U16 HostTag;
    U8 IOCUseOnly02;
    U8 Function;  // 3
    U8 reserved04[3];
    U8 MsgFlags;  // 7
    U8 reserved08[2];
    U8 Action;  // 10
    U8 reserved11;
    U32 Signature1;      // 12
    U32 TotalImageSize;  // 16
    U32 ImageOffset;     // 20
    U32 SegmentSize;     // 24
    U8 reserved28[4];
    U8 SGL[16];  // 32, built by the driver
};
static_assert(sizeof(MPI3_CI_DOWNLOAD_REQUEST) == 48);
static_assert(offsetof(MPI3_CI_DOWNLOAD_REQUEST, Action) == 10);
static_assert(offsetof(MPI3_CI_DOWNLOAD_REQUEST, SegmentSize) == 24);

enum : U8 {
    MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT = 0x80,
    MPI3_CI_DOWNLOAD_MSGFLAGS_SIGNED_NVDATA = 0x20,
    MPI3_CI_DOWNLOAD_MSGFLAGS_FLUSH_RATE_MASK = 0x03,
};

enum AK8_CI_DOWNLOAD_ACTION : U8 {
    AK8_CI_DOWNLOAD = 1,
    AK8_CI_ONLINE_ACTIVATION = 2,
    AK8_CI_OFFLINE_ACTIVATION = 3,
    AK8_CI_GET_STATUS = 4,
    AK8_CI_CANCEL_OFFLINE_ACTIVATION = 5,
};

struct MPI3_CI_DOWNLOAD_REPLY {
    U8 reserved0[10];
    U16 IOCStatus;    // 10
    U32 IOCLogInfo;   // 12
    U8 Flags;         // 16: the bits of _AK8_CI_DOWNLOAD_STAT's first byte
    U8 CacheDirty;    // 17
    U8 PendingCount;  // 18
    U8 reserved19;
};
static_assert(sizeof(MPI3_CI_DOWNLOAD_REPLY) == 20);

// Reply flag bits (the layout of _AK8_CI_DOWNLOAD_STAT's first byte).
enum : U8 {
    MPI3_CI_DOWNLOAD_FLAGS_COMPATIBLE = 0x01,
    MPI3_CI_DOWNLOAD_FLAGS_ACTIVATION_STATUS_MASK = 0x0E,
    MPI3_CI_DOWNLOAD_FLAGS_KEY_UPDATE_PENDING = 0x10,
    MPI3_CI_DOWNLOAD_FLAGS_OFFLINE_ACTIVATION_REQUIRED = 0x20,
    MPI3_CI_DOWNLOAD_FLAGS_ACTIVATION_FAILURE = 0x40,
    MPI3_CI_DOWNLOAD_FLAGS_DOWNLOAD_IN_PROGRESS = 0x80,
};
constexpr U32 MPI3_CI_DOWNLOAD_FLAGS_ACTIVATION_STATUS_SHIFT = 1;

struct MPI3_CI_UPLOAD_REQUEST {
    U16 HostTag;
    U8 IOCUseOnly02;
    U8 Function;  // 3
    U8 reserved04[3];
    U8 MsgFlags;  // 7: bit 0 flash copy, bit 1 executable format
    U8 reserved08[4];
    U32 Signature1;  // 12
    U8 reserved16[4];
    U32 ImageOffset;  // 20
    U32 SegmentSize;  // 24
    U8 reserved28[4];
    U8 SGL[16];
};
static_assert(sizeof(MPI3_CI_UPLOAD_REQUEST) == 48);
static_assert(offsetof(MPI3_CI_UPLOAD_REQUEST, Signature1) == 12);
static_assert(offsetof(MPI3_CI_UPLOAD_REQUEST, ImageOffset) == 20);

enum : U8 {
    MPI3_CI_UPLOAD_MSGFLAGS_LOCATION_SECONDARY = 0x01,
    MPI3_CI_UPLOAD_MSGFLAGS_FORMAT_EXECUTABLE = 0x02,
};

// Segments move at most this many bytes.
constexpr U32 MPI3_CI_SEGMENT_MAX = 0x4000;

// ---- Library records ----

struct _AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T {
    _AK8_API_HEADER header;
    U8 writeCacheFlushRate;  // bits 0-1
    U8 action;               // AK8_CI_DOWNLOAD_ACTION
    U8 reserved1[6];
};
static_assert(sizeof(_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T) == 16);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, writeCacheFlushRate) == 8);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_DOWNLOAD_INFO_T, action) == 9);

struct _AK8_COMPONENT_IMAGE_UPLOAD_INFO_T {
    _AK8_API_HEADER header;
    U8 formatLocation;  // bits 0-4 reserved, bit 5 format, bits 6-7 location
    U8 componentType;   // AK8_CI_TYPE
    U8 reserved1[6];
};
static_assert(sizeof(_AK8_COMPONENT_IMAGE_UPLOAD_INFO_T) == 16);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_UPLOAD_INFO_T, formatLocation) == 8);
static_assert(offsetof(_AK8_COMPONENT_IMAGE_UPLOAD_INFO_T, componentType) == 9);
inline U8 ak8UploadFormat(U8 v)
{
    return static_cast<U8>((v >> 5) & 1);
}
inline U8 ak8UploadLocation(U8 v)
{
    return static_cast<U8>((v >> 6) & 3);
}
inline U8 ak8UploadWithLocation(U8 v, U8 location)
{
    return static_cast<U8>((v & 0x3F) | ((location & 3) << 6));
}

enum : U8 {
    AK8_CI_LOCATION_BOOT = 2,   // the copy the controller booted from
    AK8_CI_LOCATION_OTHER = 3,  // the other copy
};

typedef MPI3_COMPONENT_IMAGE_VERSION _AK8_FLASH_COMPONENT_VERSION_T;

// The flag word of a component's description (byte 240), set from the component
// header's flags of the same meaning.
enum AK8_FLASH_COMPONENT_FLAGS : U32 {
    AK8_FLASH_COMPONENT_REQUIRE_ACTIVATION = 1u << 29,
    AK8_FLASH_COMPONENT_COMPRESSED = 1u << 30,
    AK8_FLASH_COMPONENT_FLASH = 1u << 31,
};

inline U32 ak8FlashComponentFlags(U32 headerFlags)
{
    return ((headerFlags & MPI3_CI_FLAGS_FLASH) ? AK8_FLASH_COMPONENT_FLASH : 0u) |
           ((headerFlags & MPI3_CI_FLAGS_COMPRESSED) ? AK8_FLASH_COMPONENT_COMPRESSED : 0u) |
           ((headerFlags & MPI3_CI_FLAGS_REQUIRES_ACTIVATION) ? AK8_FLASH_COMPONENT_REQUIRE_ACTIVATION : 0u);
}

struct _AK8_FLASH_COMPONENT_INFO_T {
    U32 signature;
    U32 imageSize;
    char name[32];
    _AK8_FLASH_COMPONENT_VERSION_T version;  // 40
    char buildDate[32];                      // 48
    char buildTime[32];                      // 80
    char buildVersion[128];                  // 112
    U32 flags;                               // 240: AK8_FLASH_COMPONENT_FLAGS
    U32 securityVersion;                     // 244
};
static_assert(sizeof(_AK8_FLASH_COMPONENT_INFO_T) == 248);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, imageSize) == 4);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, name) == 8);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, version) == 40);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, buildDate) == 48);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, buildTime) == 80);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, buildVersion) == 112);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, flags) == 240);
static_assert(offsetof(_AK8_FLASH_COMPONENT_INFO_T, securityVersion) == 244);

struct _AK8_FLASH_COMPONENT_INFO_LIST_T {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_FLASH_COMPONENT_INFO_T _compInfoArray[1];
};
static_assert(sizeof(_AK8_FLASH_COMPONENT_INFO_LIST_T) == 256);

struct _AK8_CI_MANIFEST_DETAILS_T {
    U32 packageVersionPresent;
    char packageVersionString[128];                         // 4
    _AK8_FLASH_COMPONENT_VERSION_T packageVersion;          // 132
    _AK8_FLASH_COMPONENT_INFO_LIST_T ak8FlashCompInfoList;  // 140
};
static_assert(sizeof(_AK8_CI_MANIFEST_DETAILS_T) == 396);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, packageVersionString) == 4);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, packageVersion) == 132);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList) == 140);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList.arrayHeader.availableNumberOfElements) == 142);
static_assert(offsetof(_AK8_CI_MANIFEST_DETAILS_T, ak8FlashCompInfoList._compInfoArray) == 148);

constexpr U32 AK8_FLASH_COMPONENT_LIST_HEAD = 8;
constexpr U32 AK8_MANIFEST_DETAILS_HEAD = 148;

// IO unit page 10 Flags (wire/MpiPages.h): a PSOC microcontroller is present; the
// controller's version section tests bit 7, the image checks bit 0.
constexpr U8 MPI3_IO_UNIT10_FLAGS_PSOC_PRESENT = 0x01;
constexpr U8 MPI3_IO_UNIT10_FLAGS_PSOC_INFO_VALID = 0x80;

// IOC facts bits the image commands read.
constexpr U16 MPI3_IOC_EXCEPTION_BOOT_COPY = 0x0001;  // IOCExceptions: booted from copy 1
constexpr U32 MPI3_IOC_FACTS_FLAGS_SIGNED_NVDATA_REQUIRED = 0x00010000;

#pragma pack(pop)
