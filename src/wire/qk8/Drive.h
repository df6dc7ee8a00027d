#pragma once
// Drive (physical device) records of the drive information request: static and
// dynamic information, DDF type, OEM information, paths, FIPS descriptors and the
// allocation-unit reference, with their enumerations and named bit fields.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_PD_STATE : U16 {
    QK8_PD_STATE_UNKNOWN = 0,
    QK8_PD_STATE_UNCONFIGURED = 1,
    QK8_PD_STATE_RAID_CONFIGURED = 2,
    QK8_PD_STATE_RAID_HOT_SPARE = 3,
    QK8_PD_STATE_HOST = 4,
    QK8_PD_STATE_ADV_HOST = 5,
    QK8_PD_STATE_UNUSABLE = 6,
    QK8_PD_STATE_DEPOPULATION_MASK = 0x100,
    QK8_PD_STATE_SHIELD_MASK = 0x1000,
    QK8_PD_STATE_SANITIZE_MASK = 0x2000,
    QK8_PD_STATE_DEGRADED_MASK = 0x4000,
    QK8_PD_STATE_FORMAT_MASK = 0x8000,
};
// A drive state outside the enumeration, which no current firmware reports; a drive in
// it blocks new virtual drives on its drive group.
constexpr U16 kQk8PdStateBlockingGroup = 20;

enum QK8_PD_AU_STATUS : U16 {
    QK8_PD_AU_STATUS_UNKNOWN = 0,
    QK8_PD_AU_STATUS_UNUSABLE = 1,
    QK8_PD_AU_STATUS_MISSING = 2,
    QK8_PD_AU_STATUS_GOOD = 3,
    QK8_PD_AU_STATUS_BAD = 4,
    QK8_PD_AU_STATUS_RAID_REBUILD = 5,
    QK8_PD_AU_STATUS_RAID_COPYBACK = 6,
    QK8_PD_AU_STATUS_RAID_OFFLINE = 7,
    QK8_PD_AU_STATUS_RAID_FAILED = 8,
    QK8_PD_AU_STATUS_RAID_ONLINE = 9,
};

enum QK8_PD_INTERFACE_TYPE : U8 {
    QK8_PD_INTERFACE_TYPE_UNKNOWN = 0,
    QK8_PD_INTERFACE_TYPE_SAS = 1,
    QK8_PD_INTERFACE_TYPE_SATA = 2,
    QK8_PD_INTERFACE_TYPE_NVME = 3,
};

enum QK8_PD_MEDIA_TYPE : U8 {
    QK8_PD_MEDIA_TYPE_UNKNOWN = 0,
    QK8_PD_MEDIA_TYPE_ROTATIONAL = 1,
    QK8_PD_MEDIA_TYPE_FLASH = 2,
    QK8_PD_MEDIA_TYPE_SEQUENTIAL = 3,
};

enum QK8_PD_SED_TYPE : U8 {
    QK8_PD_SED_TYPE_NONE = 0,
    QK8_PD_SED_TYPE_ENTERPRISE = 1,
    QK8_PD_SED_TYPE_OPAL = 2,
    QK8_PD_SED_TYPE_RUBY = 3,
};

enum QK8_PD_SGL_TYPE : U8 {
    QK8_PD_SGL_TYPE_NONE = 1,
    QK8_PD_SGL_TYPE_NVME_PRP = 2,
    QK8_PD_SGL_TYPE_NVME_SGL = 4,
};

enum QK8_PD_SPEED : U8 {
    QK8_PD_SPEED_UNKNOWN = 0,
    QK8_PD_SPEED_1p5G = 1,
    QK8_PD_SPEED_3G = 2,
    QK8_PD_SPEED_6G = 3,
    QK8_PD_SPEED_12G = 4,
    QK8_PD_SPEED_22_5G = 5,
    QK8_PD_SPEED_24G = 5,
    QK8_PD_SPEED_PCIE_2_5GT = 0x80,
    QK8_PD_SPEED_PCIE_5GT = 0x81,
    QK8_PD_SPEED_PCIE_8GT = 0x82,
    QK8_PD_SPEED_PCIE_16GT = 0x83,
    QK8_PD_SPEED_PCIE_32GT = 0x84,
};

enum QK8_PD_POWER_STATE : U8 {
    QK8_PD_POWER_STATE_ACTIVE = 0,
    QK8_PD_POWER_STATE_STOP = 1,
    QK8_PD_POWER_STATE_TRANSITIONING = 0xFF,
};

struct QK8_PD_STATIC_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U32 capabilities;       // 12: bits in kQk8PdStaticInfoFields
    U8 reducedInfoType;     // 16
    U8 scsiDevType;         // 17
    U8 mediaType;           // 18
    U8 sedType;             // 19
    U16 slotNumber;         // 20
    U8 deviceMaxSpeed;      // 22
    U8 maxDataTransferSize;
    U8 interfaceType;     // 24
    U8 SGLSupportedType;  // 25
    U16 deviceRPM;        // 26
    U16 minFWDownloadChunkSizeInKB;
    U8 reserved[2];  // 30
    union {
        struct {
            U8 reserved[16];
        } sata;
        struct {
            U8 reserved[16];
        } sas;
        struct {
            struct {
                U16 vendorId;  // 32
                U16 devId;
                U16 subVendorId;
                U16 subDevId;
                U8 revisionId;  // 40
                U8 reserved;
            } pci;
            U8 reserved[6];  // 42
        } nvme;
    } extendedInfo;  // 32
    U64 rawSize;     // 48
};
static_assert(sizeof(QK8_PD_STATIC_INFO) == 56);
static_assert(offsetof(QK8_PD_STATIC_INFO, ref) == 8);
static_assert(offsetof(QK8_PD_STATIC_INFO, capabilities) == 12);
static_assert(offsetof(QK8_PD_STATIC_INFO, reducedInfoType) == 16);
static_assert(offsetof(QK8_PD_STATIC_INFO, scsiDevType) == 17);
static_assert(offsetof(QK8_PD_STATIC_INFO, mediaType) == 18);
static_assert(offsetof(QK8_PD_STATIC_INFO, sedType) == 19);
static_assert(offsetof(QK8_PD_STATIC_INFO, slotNumber) == 20);
static_assert(offsetof(QK8_PD_STATIC_INFO, deviceMaxSpeed) == 22);
static_assert(offsetof(QK8_PD_STATIC_INFO, maxDataTransferSize) == 23);
static_assert(offsetof(QK8_PD_STATIC_INFO, interfaceType) == 24);
static_assert(offsetof(QK8_PD_STATIC_INFO, SGLSupportedType) == 25);
static_assert(offsetof(QK8_PD_STATIC_INFO, deviceRPM) == 26);
static_assert(offsetof(QK8_PD_STATIC_INFO, minFWDownloadChunkSizeInKB) == 28);
static_assert(offsetof(QK8_PD_STATIC_INFO, reserved) == 30);
static_assert(offsetof(QK8_PD_STATIC_INFO, extendedInfo) == 32);
static_assert(offsetof(QK8_PD_STATIC_INFO, extendedInfo.nvme.pci.devId) == 34);
static_assert(offsetof(QK8_PD_STATIC_INFO, extendedInfo.nvme.pci.subVendorId) == 36);
static_assert(offsetof(QK8_PD_STATIC_INFO, extendedInfo.nvme.pci.subDevId) == 38);
static_assert(offsetof(QK8_PD_STATIC_INFO, extendedInfo.nvme.pci.revisionId) == 40);
static_assert(offsetof(QK8_PD_STATIC_INFO, extendedInfo.nvme.reserved) == 42);
static_assert(offsetof(QK8_PD_STATIC_INFO, rawSize) == 48);

struct QK8_PD_DYNAMIC_INFO {
    QK8_API_HEADER header;         // 0
    QK8_REF ref;                   // 8
    U32 capabilities;              // 12: bit 0 widePort
    U32 status;                    // 16: bits in kQk8PdDynamicInfoFields
    U32 properties;                // 20
    U16 pdState;                   // 24: QK8_PD_STATE
    U8 powerState;                 // 26
    U8 ATASecurity;                // 27
    U16 security;                  // 28
    U8 maxWidth;                   // 30
    U8 negotiatedWidth;            // 31
    U8 reducedInfoType;            // 32
    U8 auCount;                    // 33
    U16 unusableReason;            // 34
    S16 temperature;               // 36
    U8 pad;                        // 38
    U8 shieldCounter;              // 39
    U64 shieldDiagCompletionTime;  // 40
    struct {
        U16 flags;  // 48: bit 0 isPossible, bit 1 isInProg
        U8 errorCode;
        U8 recoveryCode;
        U8 pad[4];
    } recover;
    U32 ssdPowerOnHours;  // 56
    U8 ssdPercentUsed;    // 60
    U8 reserved[3];       // 61
};
static_assert(sizeof(QK8_PD_DYNAMIC_INFO) == 64);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, capabilities) == 12);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, status) == 16);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, properties) == 20);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, pdState) == 24);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, powerState) == 26);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, ATASecurity) == 27);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, security) == 28);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, maxWidth) == 30);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, negotiatedWidth) == 31);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, reducedInfoType) == 32);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, auCount) == 33);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, unusableReason) == 34);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, temperature) == 36);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, pad) == 38);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, shieldCounter) == 39);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, shieldDiagCompletionTime) == 40);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, recover.errorCode) == 50);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, recover.recoveryCode) == 51);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, recover.pad) == 52);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, ssdPowerOnHours) == 56);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, ssdPercentUsed) == 60);
static_assert(offsetof(QK8_PD_DYNAMIC_INFO, reserved) == 61);

struct QK8_PD_DDF_TYPE {
    QK8_API_HEADER header;  // 0
    U8 pad[4];              // 8
    union {
        U32 type;
        struct {
            U16 info;  // 12: pdType bits in kQk8PdDdfTypeFields
            U16 reserved;
        } disk;
        struct {
            U32 reserved;
        } nonDisk;
    } ddf;  // 12
};
static_assert(sizeof(QK8_PD_DDF_TYPE) == 16);
static_assert(offsetof(QK8_PD_DDF_TYPE, ddf) == 12);
static_assert(offsetof(QK8_PD_DDF_TYPE, ddf.disk.reserved) == 14);

struct QK8_PD_OEM_INFO {
    QK8_API_HEADER header;
    QK8_REF ref;      // 8
    U8 notCertified;  // 12
    U8 pad[3];
};
static_assert(sizeof(QK8_PD_OEM_INFO) == 16);
static_assert(offsetof(QK8_PD_OEM_INFO, notCertified) == 12);

struct QK8_PD_PATH_INFO {
    U64 uid;               // 0
    U16 persistentId;      // 8
    U8 flags;              // 10: bit 0 isPathInfoValid, bits 1-2 isPrimaryPath
    U8 deviceLinkSpeed;    // 11
    U8 receptacleIndex;    // 12
    U8 negotiatedWidth;    // 13
    U16 enclPersistentId;  // 14
};
static_assert(sizeof(QK8_PD_PATH_INFO) == 16);
static_assert(offsetof(QK8_PD_PATH_INFO, persistentId) == 8);
static_assert(offsetof(QK8_PD_PATH_INFO, flags) == 10);
static_assert(offsetof(QK8_PD_PATH_INFO, deviceLinkSpeed) == 11);
static_assert(offsetof(QK8_PD_PATH_INFO, receptacleIndex) == 12);
static_assert(offsetof(QK8_PD_PATH_INFO, negotiatedWidth) == 13);
static_assert(offsetof(QK8_PD_PATH_INFO, enclPersistentId) == 14);

struct QK8_PD_PATH_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_PATH_INFO _pathInfoArray[1];
};
static_assert(sizeof(QK8_PD_PATH_INFO_ARRAY) == 24);

struct QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS {
    QK8_API_HEADER header;                   // 0
    QK8_REF ref;                             // 8
    U16 complianceDescriptorType;            // 12
    U16 reserved1;                           // 14
    U32 complianceDescriptorLengthInBytes;   // 16
    U8 relatedStandard;                      // 20
    U8 overallSecurityLevel;                 // 21
    U8 reserved2[6];                         // 22
    U8 complianceDescriptorHWVersion[128];   // 28
    U8 complianceDescriptorVersion[128];     // 156
    U8 complianceDescriptorModuleName[256];  // 284
    U8 pad[4];                               // 540
};
static_assert(sizeof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS) == 544);
static_assert(offsetof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorLengthInBytes) == 16);
static_assert(offsetof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS, relatedStandard) == 20);
static_assert(offsetof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorHWVersion) == 28);
static_assert(offsetof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorVersion) == 156);
static_assert(offsetof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS, complianceDescriptorModuleName) == 284);
static_assert(offsetof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS, pad) == 540);

// One allocation unit of a drive: a LUN of a SCSI or SATA drive, a namespace of an
// NVMe drive.
struct QK8_PD_AU_REF {
    QK8_REF ref;  // 0
    U32 ns;       // 4
    U64 lun;      // 8
};
static_assert(sizeof(QK8_PD_AU_REF) == 16);
static_assert(offsetof(QK8_PD_AU_REF, ns) == 4);
static_assert(offsetof(QK8_PD_AU_REF, lun) == 8);

struct QK8_PD_AU_REF_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_AU_REF _pdAuRefArray[1];
};
static_assert(sizeof(QK8_PD_AU_REF_ARRAY) == 24);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8PdStaticInfoFields[] = {
    {"capabilities.sed", 12, 0, 1},
    {"capabilities.sedSupported", 12, 1, 1},
    {"capabilities.unmapCapableForSingleDriveR0LDs", 12, 2, 1},
    {"capabilities.unmapCapableForR0LDs", 12, 3, 1},
    {"capabilities.unmapCapableForR1LDs", 12, 4, 1},
    {"capabilities.unmapCapableForR5R6LDs", 12, 5, 1},
    {"capabilities.wsUnmapCapableForSingleDriveR0LDs", 12, 6, 1},
    {"capabilities.wsUnmapCapableForR0LDs", 12, 7, 1},
    {"capabilities.wsUnmapCapableForR1LDs", 13, 0, 1},
    {"capabilities.wsUnmapCapableForR5R6LDs", 13, 1, 1},
    {"capabilities.T10RebuildAssist", 13, 2, 1},
    {"capabilities.ISE", 13, 3, 1},
    {"capabilities.T10PowerMode", 13, 4, 1},
    {"capabilities.pdAuCtrlFuncAssociation", 13, 5, 1},
    {"capabilities.unmapCapable", 13, 6, 1},
    {"capabilities.wsUnmapCapable", 13, 7, 1},
};

inline constexpr QK8_FIELD kQk8PdDynamicInfoFields[] = {
    {"capabilities.widePort", 12, 0, 1},
    {"status.isSupported", 16, 0, 1},
    {"status.isReadyForRemoval", 16, 1, 1},
    {"status.foreignImportErr", 16, 2, 8},
    {"status.isReadyForFWUpdate", 17, 2, 1},
    {"status.isFormatCorrupt", 17, 3, 1},
    {"properties.commissionedSpare", 20, 0, 1},
    {"properties.emergencySpare", 20, 1, 1},
    {"ATASecurity.securityEnabled", 27, 0, 1},
    {"security.foreign", 28, 0, 1},
    {"security.needsEKM", 28, 1, 1},
    {"security.securedByEKM", 28, 2, 1},
    {"security.authLockedOut", 28, 3, 1},
    {"security.makersAuthority", 28, 4, 1},
    {"security.fwDownloadLocked", 28, 5, 1},
    {"unusableReason.initFail", 34, 0, 1},
    {"unusableReason.unsupported", 34, 1, 1},
    {"recover.isPossible", 48, 0, 1},
    {"recover.isInProg", 48, 1, 1},
};

inline constexpr QK8_FIELD kQk8PdDdfTypeFields[] = {
    {"ddf.disk.info.inLD", 12, 1, 1},
    {"ddf.disk.info.isGlobalSpare", 12, 2, 1},
    {"ddf.disk.info.isSpare", 12, 3, 1},
    {"ddf.disk.info.isForeign", 12, 4, 1},
};

inline constexpr QK8_FIELD kQk8PdPathInfoFields[] = {
    {"isPathInfoValid", 10, 0, 1},
    {"isPrimaryPath", 10, 1, 2},
};

inline constexpr QK8_FIELD_TABLE kQk8PdStaticInfoFieldTable = {
    kQk8PdStaticInfoFields, sizeof(kQk8PdStaticInfoFields) / sizeof(kQk8PdStaticInfoFields[0]),
    sizeof(QK8_PD_STATIC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8PdDynamicInfoFieldTable = {
    kQk8PdDynamicInfoFields, sizeof(kQk8PdDynamicInfoFields) / sizeof(kQk8PdDynamicInfoFields[0]),
    sizeof(QK8_PD_DYNAMIC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8PdDdfTypeFieldTable = {
    kQk8PdDdfTypeFields, sizeof(kQk8PdDdfTypeFields) / sizeof(kQk8PdDdfTypeFields[0]), sizeof(QK8_PD_DDF_TYPE)};
inline constexpr QK8_FIELD_TABLE kQk8PdPathInfoFieldTable = {
    kQk8PdPathInfoFields, sizeof(kQk8PdPathInfoFields) / sizeof(kQk8PdPathInfoFields[0]), sizeof(QK8_PD_PATH_INFO)};
