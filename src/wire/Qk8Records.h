#pragma once
// Firmware-interface records of the controller (the QK8_ wire format): framing
// pieces, controller information, controller properties and the small records of
// the controller requests. Header-only, shared by the request facade and the
// simulated firmware, so that the two read and write the very same layouts.
//
// Bit fields are not declared as C bit fields (their layout is the compiler's):
// each record has a table of named fields (offset, first bit, width), read and
// written with qk8GetField / qk8SetField.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "base/Types.h"
#include "wire/Ak8Types.h"

#pragma pack(push, 1)

enum QK8_API_HEADER_TYPE : U8 {
    QK8_API_HEADER_TYPE_UNKNOWN = 0,
    QK8_API_HEADER_TYPE_REGULAR = 1,
    QK8_API_HEADER_TYPE_ARRAY = 2,
};

enum QK8_API_BUFFER_STATUS : U8 {
    QK8_API_BUFFER_STATUS_UNDEFINED = 0,
    QK8_API_BUFFER_STATUS_ERROR = 1,
    QK8_API_BUFFER_STATUS_SKIPPED = 2,
    QK8_API_BUFFER_STATUS_SUCCESS = 7,
};

// The header of every regular record (type 1 and its whole size).
inline void qk8SetRegularHeader(QK8_API_HEADER& h, U32 size)
{
    h.info = ak8HeaderInfo(QK8_API_HEADER_TYPE_REGULAR, 0);
    h.reserved[0] = h.reserved[1] = 0;
    h.availableSizeInBytes = size;
}

// Bytes an array reply needs to hold every element the firmware has.
inline U32 qk8ArrayNeededBytes(const QK8_ARRAY_HEADER& h)
{
    return static_cast<U32>(h.availableNumberOfElements) * h.sizeOfEachElementInBytes + sizeof(QK8_ARRAY_HEADER);
}

struct QK8_BITMAP {
    U16 numberOfValidBits;
    U8 pad[2];
    U32 w[1];
};
static_assert(sizeof(QK8_BITMAP) == 8);
static_assert(offsetof(QK8_BITMAP, w) == 4);

// Bytes of a bitmap with n valid bits: the words that hold them plus the count word.
// The quotient is taken in single precision, as the firmware interface sizes it.
inline U32 qk8BitmapBytes(U32 validBits)
{
    U32 words = static_cast<U32>(std::ceil(static_cast<float>(validBits) / 32.0f));
    return (words + 1) * 4;
}
inline bool qk8BitmapTest(const QK8_BITMAP* b, U32 k)
{
    const U8* bytes = reinterpret_cast<const U8*>(b) + 4;
    return (bytes[k / 8] >> (k % 8)) & 1;
}
inline void qk8BitmapSet(QK8_BITMAP* b, U32 k)
{
    U8* bytes = reinterpret_cast<U8*>(b) + 4;
    bytes[k / 8] = static_cast<U8>(bytes[k / 8] | (1u << (k % 8)));
}

struct QK8_BITMAP_BUFFER {
    QK8_API_HEADER header;
    QK8_BITMAP bitmap;
};
static_assert(sizeof(QK8_BITMAP_BUFFER) == 16);

union QK8_REF {
    struct {
        U16 reserved;
        U16 seqNum;
    } qkCtrlRef;
    struct {
        U16 persistentId;
        U16 seqNum;
    } qkDevRef;
    struct {
        U16 index;
        U16 seqNum;
    } qkArrRef;
    struct {
        U16 index;
        U16 reserved;
    } qkCreateIndex;
    struct {
        U8 ctrlFuncId;
        U8 pad;
        U16 seqNum;
    } qkCtrlFuncRef;
    U32 ref;
};
static_assert(sizeof(QK8_REF) == 4);
static_assert(offsetof(QK8_REF, qkCtrlRef.seqNum) == 2);
static_assert(offsetof(QK8_REF, qkCtrlFuncRef.seqNum) == 2);

struct QK8_REF_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_REF refArray[1];
};
static_assert(sizeof(QK8_REF_ARRAY) == 12);

struct QK8_GENERIC_DATA {
    QK8_API_HEADER header;
    U8 data[4];
};
static_assert(sizeof(QK8_GENERIC_DATA) == 12);
static_assert(offsetof(QK8_GENERIC_DATA, data) == 8);

struct QK8_GENERIC_DATA_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_GENERIC_DATA genericData[1];
};
static_assert(sizeof(QK8_GENERIC_DATA_ARRAY) == 20);

struct QK8_GENERIC_NUMBER_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    U32 number[1];
};
static_assert(sizeof(QK8_GENERIC_NUMBER_ARRAY) == 12);

struct QK8_GENERIC_BIGNUMBER_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    U64 number[1];
};
static_assert(sizeof(QK8_GENERIC_BIGNUMBER_ARRAY) == 16);

// info: bits 0-1 status, bit 2 suspended.
union QK8_PROGRESS {
    struct {
        U16 info;
        U16 progress;
        U32 elapsedSecs;
    } qkProgress;
};
static_assert(sizeof(QK8_PROGRESS) == 8);
static_assert(offsetof(QK8_PROGRESS, qkProgress.progress) == 2);
static_assert(offsetof(QK8_PROGRESS, qkProgress.elapsedSecs) == 4);

enum QK8_PROT_INFO_TYPE : U8 {
    QK8_PROT_INFO_TYPE_NONE = 0,
    QK8_PROT_INFO_TYPE_1 = 1,
    QK8_PROT_INFO_TYPE_2 = 2,
    QK8_PROT_INFO_TYPE_3 = 3,
    QK8_PROT_INFO_TYPE_RES_4 = 4,
    QK8_PROT_INFO_TYPE_RES_5 = 5,
    QK8_PROT_INFO_TYPE_RES_6 = 6,
    QK8_PROT_INFO_TYPE_RES_7 = 7,
    QK8_PROT_INFO_TYPE_CONTROLLER = 8,
};

// DCMD status values that the facade itself acts on (the rest are translated by
// the response handlers).
enum QK8_DCMD_STAT_EXT : U16 {
    QK8_DCMD_STAT_EXT_HOST_REBOOT_REQUIRED = 2,
    QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED = 3,
    QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG = 4,
};
constexpr U16 QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER = 0x09;

// ---------------------------------------------------------------------------
// Controller information records.

struct QK8_CTRL_STATIC_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    struct {
        U16 vendorId;        // 12
        U16 devId;           // 14
        U16 subVendorId;     // 16
        U16 subDevId;        // 18
        U8 chipRevision[2];  // 20
        U8 bdf[2];           // 22: bus; device bits 0-4, function bits 5-7
        struct {
            U8 baseClassCode;
            U8 subClassCode;
            U8 programmingInterface;
        } classCode;      // 24
        U8 reserved[17];  // 27
    } pci;
    struct {
        U8 flags;
        U8 maxPciLinkSpeed;
        U8 maxPortWidth;
    } hostInterface;     // 44
    U8 chipRevision[8];  // 47
    U8 pad1;             // 55
    struct {
        U16 pciLinkSpeed;
        U16 sasSataSpeed;
        U8 pad[4];
    } deviceInterface;          // 56
    U64 sasAddr;                // 64
    U32 maxPersistentId;        // 72
    U16 maxKeyIdLength;         // 76
    U16 maxLockKeyLength;       // 78
    U16 maxSecretKeyLength;     // 80
    U8 maxEscrowKeys;           // 82
    U8 supportNonPrintableLKM;  // 83
    U8 qk8APIVersion[4];        // 84
    U8 hwPresent[4];            // 88
    U32 maxRequestSizeInBytes;  // 92
    U16 maxConcurrentCmds;      // 96
    U16 NVRAMSize;              // 98
    U32 DDRMemorySize;          // 100
    U16 DDRWidth;               // 104
    U16 NORFlashSize;           // 106
    U32 holdwellFlashSize;      // 108
    U8 OCMMemorySize;           // 112
    U8 partitionsInDDF;         // 113
    U16 ddfSize;                // 114
    U8 raidLevels[4];           // 116
    U8 adapterPresentation[4];  // 120
    U8 adapterOperations[20];   // 124 (reserved3 at 140)
    U8 ldOperations[8];         // 144
    U8 pdOperations[8];         // 152
    struct {
        U8 cachePolicy;
        U8 pad[3];
    } supportedLDPolicy;               // 160
    U8 stripSizeHDD[2];                // 164
    U8 stripSizeSSD[2];                // 166
    U8 stripSizeNVMe[2];               // 168
    U8 pad[6];                         // 170
    U8 ldUserDataBlockSize;            // 176
    U8 keyProvider;                    // 177
    U16 supportedLDCacheBypassIOSize;  // 178
    U8 pdSupport[4];                   // 180
    U16 pdsForRaidLevels[11];          // 184
    U16 pdsForRaidLevelsReserved[6];   // 206
    struct {
        U16 maxLDs;  // 218
        U16 maxPhysicalDrives;
        U16 maxSasSataDrives;
        U16 maxNVMeDrives;
        U16 maxArrays;
        U16 maxPDPerArray;
        U16 maxSpans;
        U16 maxDedHSPs;
        U16 maxGlobalHSPs;
        U16 maxLdsPerArray;
        U8 maxPhys;  // 238
        U8 maxArraysPerDedHSP;
        U16 maxHostPDs;  // 240
        U16 maxAdvHostPDs;
        U16 maxRaidConfigurablePDs;
        U16 maxNonSingleDriveR0LDs;
        U8 maxAuPerAdvHostPD;  // 248
        U8 maxAuPerRaidPD;
        U16 maxLUNs;       // 250
        U8 maxNamespaces;  // 252
        U8 maxHostPhys;
        U16 maxPdParallelFwDownloadPDs;  // 254
        U16 maxPdReplicateIOPDs;
        U16 maxPdReplicateIODataLength;  // 258
        U8 reserved[22];                 // 260
    } supportedFWConfig;
    U8 oem;                              // 282
    U8 subOem;                           // 283
    U8 unsupportedAdapterOperations[4];  // 284
    U8 unsupportedLdOperations[4];       // 288
    U8 unsupportedPdOperations[4];       // 292
    U8 cacheOffloadEncryptTypes;         // 296
    U8 reconfigureTypes;                 // 297
    U8 serialNumber[32];                 // 298
    U16 IRCMemorySize;                   // 330
    U8 reserved[4];                      // 332
};
static_assert(sizeof(QK8_CTRL_STATIC_INFO) == 336);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ref) == 8);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.devId) == 14);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.subDevId) == 18);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.bdf) == 22);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.classCode) == 24);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pci.reserved) == 27);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, hostInterface) == 44);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, hostInterface.maxPortWidth) == 46);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, chipRevision) == 47);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, deviceInterface.pciLinkSpeed) == 56);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, deviceInterface.sasSataSpeed) == 58);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, sasAddr) == 64);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxPersistentId) == 72);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxKeyIdLength) == 76);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxSecretKeyLength) == 80);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxEscrowKeys) == 82);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, qk8APIVersion) == 84);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, hwPresent) == 88);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxRequestSizeInBytes) == 92);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, maxConcurrentCmds) == 96);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, DDRMemorySize) == 100);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, holdwellFlashSize) == 108);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, OCMMemorySize) == 112);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ddfSize) == 114);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, raidLevels) == 116);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, adapterPresentation) == 120);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, adapterOperations) == 124);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ldOperations) == 144);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdOperations) == 152);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedLDPolicy) == 160);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, stripSizeHDD) == 164);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, stripSizeNVMe) == 168);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, ldUserDataBlockSize) == 176);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, keyProvider) == 177);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedLDCacheBypassIOSize) == 178);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdSupport) == 180);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdsForRaidLevels) == 184);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, pdsForRaidLevelsReserved) == 206);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxLDs) == 218);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxPhys) == 238);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxHostPDs) == 240);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxAuPerAdvHostPD) == 248);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxLUNs) == 250);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxNamespaces) == 252);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxPdParallelFwDownloadPDs) == 254);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.maxPdReplicateIODataLength) == 258);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, supportedFWConfig.reserved) == 260);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, oem) == 282);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, subOem) == 283);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, unsupportedAdapterOperations) == 284);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, unsupportedLdOperations) == 288);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, unsupportedPdOperations) == 292);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, cacheOffloadEncryptTypes) == 296);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, reconfigureTypes) == 297);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, serialNumber) == 298);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, IRCMemorySize) == 330);
static_assert(offsetof(QK8_CTRL_STATIC_INFO, reserved) == 332);

struct QK8_CTRL_DYNAMIC_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U16 cacheMemorySize;    // 12
    S16 temperatureChip;    // 14
    S16 temperatureBoard;   // 16
    U8 lockKeyBinding;      // 18
    U8 pad[3];              // 19
    U16 ldPresentCount;     // 22
    U16 ldDegradedCount;
    U16 ldOfflineCount;
    U16 pdPresentCount;  // 28
    U16 pdDiskPresentCount;
    U16 pdDiskPredFailureCount;
    U16 pdDiskFailedCount;
    U16 arrayConfiguredCount;  // 36
    U16 memCorrectableErrorCount;
    U16 memUnCorrectableErrorCount;
    U16 eccBucketCount;        // 42
    char packageVersion[128];  // 44
    U8 adapterStatus[4];       // 172
    struct {
        U8 currentPciLinkSpeed;
        U8 currentPortWidth;
        U8 reserved[30];
    } hostInterface;         // 176
    U8 escrowKeyCount;       // 208
    U8 i3cProvisionedID[6];  // 209
    U8 ctrlFuncs;            // 215
};
static_assert(sizeof(QK8_CTRL_DYNAMIC_INFO) == 216);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, cacheMemorySize) == 12);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, temperatureBoard) == 16);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, lockKeyBinding) == 18);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, ldPresentCount) == 22);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, pdPresentCount) == 28);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, arrayConfiguredCount) == 36);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, eccBucketCount) == 42);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, packageVersion) == 44);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, adapterStatus) == 172);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, hostInterface.currentPortWidth) == 177);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, escrowKeyCount) == 208);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, i3cProvisionedID) == 209);
static_assert(offsetof(QK8_CTRL_DYNAMIC_INFO, ctrlFuncs) == 215);

struct QK8_CTRL_OEM_INFO {
    QK8_API_HEADER header;
    U32 capabilities;  // bit 0: serialNumber is valid
    U8 serialNumber[32];
    U8 reserved[4];
};
static_assert(sizeof(QK8_CTRL_OEM_INFO) == 48);
static_assert(offsetof(QK8_CTRL_OEM_INFO, capabilities) == 8);
static_assert(offsetof(QK8_CTRL_OEM_INFO, serialNumber) == 12);
static_assert(offsetof(QK8_CTRL_OEM_INFO, reserved) == 44);

struct QK8_CTRL_PSOC_INFO {
    QK8_API_HEADER header;
    U32 siliconID;      // 8
    U8 fwVersionMajor;  // 12
    U8 fwVersionMinor;
    U8 hwVersionMajor;
    U8 hwVersionMinor;
    U8 flags;  // 16: bit 0 fwImageRegion
    U8 pad[3];
    U8 partNumber[32];  // 20
    U8 reserved[4];     // 52
};
static_assert(sizeof(QK8_CTRL_PSOC_INFO) == 56);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, siliconID) == 8);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, hwVersionMinor) == 15);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, flags) == 16);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, partNumber) == 20);
static_assert(offsetof(QK8_CTRL_PSOC_INFO, reserved) == 52);

struct QK8_CTRL_RECEPTACLE_INFO {
    U8 receptacleIndex;
    U8 name[16];
    U8 location;
    U8 connectorType;
    U8 connectorId;
    U8 portWidthMapId;
    U8 reserved[3];
};
static_assert(sizeof(QK8_CTRL_RECEPTACLE_INFO) == 24);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO, location) == 17);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO, portWidthMapId) == 20);

struct QK8_CTRL_RECEPTACLE_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_RECEPTACLE_INFO _ctrlReceptacleInfoArray[1];
};
static_assert(sizeof(QK8_CTRL_RECEPTACLE_INFO_ARRAY) == 32);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO_ARRAY, _ctrlReceptacleInfoArray) == 8);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO_ARRAY, _ctrlReceptacleInfoArray[0].location) == 25);
static_assert(offsetof(QK8_CTRL_RECEPTACLE_INFO_ARRAY, _ctrlReceptacleInfoArray[0].reserved) == 29);

// ---------------------------------------------------------------------------
// Controller properties.

struct QK8_LD_DEFAULTS {
    U8 stripSize;
    U8 diskCachePolicy;
    U8 cachePolicy;
    U8 cacheBypassIOSize;
    U8 cacheBypassMode;
    U8 pad[11];
};
static_assert(sizeof(QK8_LD_DEFAULTS) == 16);

struct QK8_CTRL_PROPERTIES {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    union {
        struct {
            U32 Set1;
            U32 Set2;
            U32 Set3;
        } OnOffPropertiesSet;
        U8 flags[12];
    } OnOffProperties;              // 12
    U16 smartPollIntervalExternal;  // 24
    U16 smartPollIntervalInternal;  // 26
    U8 rebuildRate;                 // 28
    U8 patrolReadRate;
    U8 bgiRate;
    U8 ccRate;
    U8 oceRate;  // 32
    U8 coercionMode;
    U16 eccBucketLeakRate;  // 34
    U8 eccBucketSize;       // 36
    U8 rebuildOperatingMode;
    U16 spinDownTimeInMinutes;  // 38
    U8 spinupDriveCount;        // 40
    U8 spinupDelay;
    U8 spinupEnclDriveCount;
    U8 spinupEnclDelay;
    QK8_LD_DEFAULTS ldDefaultHDD;   // 44
    QK8_LD_DEFAULTS ldDefaultSSD;   // 60
    QK8_LD_DEFAULTS ldDefaultNVMe;  // 76
    union {
        U8 pdDegradedMediaOptions;  // bits: 0-1 detectionType, 2 correctiveAction, 4-5 errorThreshold
        U8 pdDegradedMediaProperties;
    } pdDegradedMedia;              // 92
    U8 bootMode;                    // 93
    U8 name[32];                    // 94
    U8 cacheOffloadEncryptionType;  // 126
    U8 dmhi;                        // 127
    U16 firstDevicePersistentId;    // 128
    U8 pcieRefClkOverride;          // 130
    U8 pciePERSTOverride;           // 131
    U8 i3cProgram[2];               // 132
    struct {
        U8 i2cTransport;
        U8 pcieTransport;
        U8 reserved[6];
    } EIDRetentionInSec;                     // 134
    U16 enableSpinDownConfiguredAtShutdown;  // 142
    U16 smartPollIntervalNVMe;               // 144
    U16 smartPollCommandTimeout;             // 146
    U8 enableHddSpindownAtShutdown;          // 148
    U8 reserved[3];                          // 149
};
static_assert(sizeof(QK8_CTRL_PROPERTIES) == 152);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ref) == 8);
static_assert(offsetof(QK8_CTRL_PROPERTIES, OnOffProperties) == 12);
static_assert(offsetof(QK8_CTRL_PROPERTIES, OnOffProperties.OnOffPropertiesSet.Set2) == 16);
static_assert(offsetof(QK8_CTRL_PROPERTIES, OnOffProperties.OnOffPropertiesSet.Set3) == 20);
static_assert(offsetof(QK8_CTRL_PROPERTIES, smartPollIntervalExternal) == 24);
static_assert(offsetof(QK8_CTRL_PROPERTIES, smartPollIntervalInternal) == 26);
static_assert(offsetof(QK8_CTRL_PROPERTIES, rebuildRate) == 28);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ccRate) == 31);
static_assert(offsetof(QK8_CTRL_PROPERTIES, oceRate) == 32);
static_assert(offsetof(QK8_CTRL_PROPERTIES, eccBucketLeakRate) == 34);
static_assert(offsetof(QK8_CTRL_PROPERTIES, eccBucketSize) == 36);
static_assert(offsetof(QK8_CTRL_PROPERTIES, spinDownTimeInMinutes) == 38);
static_assert(offsetof(QK8_CTRL_PROPERTIES, spinupDriveCount) == 40);
static_assert(offsetof(QK8_CTRL_PROPERTIES, spinupEnclDelay) == 43);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ldDefaultHDD) == 44);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ldDefaultHDD.cacheBypassMode) == 48);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ldDefaultSSD) == 60);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ldDefaultNVMe) == 76);
static_assert(offsetof(QK8_CTRL_PROPERTIES, ldDefaultNVMe.pad) == 81);
static_assert(offsetof(QK8_CTRL_PROPERTIES, pdDegradedMedia) == 92);
static_assert(offsetof(QK8_CTRL_PROPERTIES, bootMode) == 93);
static_assert(offsetof(QK8_CTRL_PROPERTIES, name) == 94);
static_assert(offsetof(QK8_CTRL_PROPERTIES, cacheOffloadEncryptionType) == 126);
static_assert(offsetof(QK8_CTRL_PROPERTIES, dmhi) == 127);
static_assert(offsetof(QK8_CTRL_PROPERTIES, firstDevicePersistentId) == 128);
static_assert(offsetof(QK8_CTRL_PROPERTIES, pcieRefClkOverride) == 130);
static_assert(offsetof(QK8_CTRL_PROPERTIES, pciePERSTOverride) == 131);
static_assert(offsetof(QK8_CTRL_PROPERTIES, i3cProgram) == 132);
static_assert(offsetof(QK8_CTRL_PROPERTIES, EIDRetentionInSec.i2cTransport) == 134);
static_assert(offsetof(QK8_CTRL_PROPERTIES, EIDRetentionInSec.reserved) == 136);
static_assert(offsetof(QK8_CTRL_PROPERTIES, enableSpinDownConfiguredAtShutdown) == 142);
static_assert(offsetof(QK8_CTRL_PROPERTIES, smartPollIntervalNVMe) == 144);
static_assert(offsetof(QK8_CTRL_PROPERTIES, smartPollCommandTimeout) == 146);
static_assert(offsetof(QK8_CTRL_PROPERTIES, enableHddSpindownAtShutdown) == 148);
static_assert(offsetof(QK8_CTRL_PROPERTIES, reserved) == 149);

// ---------------------------------------------------------------------------
// Small records of the controller requests.

struct QK8_NVCACHE_INFO {
    QK8_API_HEADER header;
    QK8_REF ref;
    U8 pad[4];
    U64 totalCapacity;     // 16
    U64 badBlockCapacity;  // 24
    U8 capacityUnits;      // 32
    U8 badBlockConsumptionPercentage;
    U8 reserved[6];
};
static_assert(sizeof(QK8_NVCACHE_INFO) == 40);
static_assert(offsetof(QK8_NVCACHE_INFO, totalCapacity) == 16);
static_assert(offsetof(QK8_NVCACHE_INFO, badBlockCapacity) == 24);
static_assert(offsetof(QK8_NVCACHE_INFO, capacityUnits) == 32);
static_assert(offsetof(QK8_NVCACHE_INFO, badBlockConsumptionPercentage) == 33);

struct QK8_HOST_INFO {
    QK8_API_HEADER header;
    QK8_REF ref;
    U16 pciSlotNumber;        // 12
    U8 EKMStatus;             // 14
    U8 supportDriverVersion;  // 15
    U8 driverVersion[32];     // 16
    U16 pciSegment;           // 48
    U8 supportpciSegment;     // 50
    U8 reserved[5];
};
static_assert(sizeof(QK8_HOST_INFO) == 56);
static_assert(offsetof(QK8_HOST_INFO, pciSlotNumber) == 12);
static_assert(offsetof(QK8_HOST_INFO, supportDriverVersion) == 15);
static_assert(offsetof(QK8_HOST_INFO, driverVersion) == 16);
static_assert(offsetof(QK8_HOST_INFO, pciSegment) == 48);
static_assert(offsetof(QK8_HOST_INFO, supportpciSegment) == 50);

struct QK8_CTRL_PERSONALITY_INFO {
    QK8_API_HEADER header;
    U32 flags;       // bit 0 isMutable, 1 isMutableWithForce, 2 currentPersonality, 3 requestedPersonality
    U8 personality;  // 12
    U8 name[32];     // 13
    U8 reserved[3];  // 45
};
static_assert(sizeof(QK8_CTRL_PERSONALITY_INFO) == 48);
static_assert(offsetof(QK8_CTRL_PERSONALITY_INFO, flags) == 8);
static_assert(offsetof(QK8_CTRL_PERSONALITY_INFO, personality) == 12);
static_assert(offsetof(QK8_CTRL_PERSONALITY_INFO, name) == 13);

struct QK8_CTRL_PERSONALITY_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_CTRL_PERSONALITY_INFO personalityInfo[1];
};
static_assert(sizeof(QK8_CTRL_PERSONALITY_INFO_ARRAY) == 56);

struct _AK8_PCI_INFORMATION {
    _AK8_API_HEADER header;
    U32 busNumber;    // 8
    U8 deviceNumber;  // 12
    U8 functionNumber;
    U8 interruptVector;
    U8 reserved;
    struct {
        U16 vendorID;  // 16
        U16 deviceID;
        U16 command;
        U16 status;
        U8 revisionID;  // 24
        U8 progIf;
        U8 subClass;
        U8 baseClass;
        U8 cacheLineSize;
        U8 latencyTimer;
        U8 headerType;
        U8 bist;
        union {
            struct {
                U32 baseAddresses[6];  // 32
                U32 cis;               // 56
                U16 subVendorID;       // 60
                U16 subSystemID;       // 62
                U32 romBaseAddress;    // 64
                U8 capabilitiesPtr;    // 68
                U8 reserved1[7];
                U8 interruptLine;  // 76
                U8 interruptPin;
                U8 minimumGrant;
                U8 maximumLatency;  // 79
            } type0;
            U8 type1[48];
            U8 type2[48];
        } u;
    } pciHeaderInfo;
    struct {
        U32 linkCapability;        // 80: bits 0-3 linkSpeed, 4-9 linkWidth, 24-31 portNumber
        U16 linkStatusCapability;  // 84: bits 0-3 linkSpeed, 4-9 negotiatedLinkWidth
    } capability;
    U16 reserved2;     // 86
    U32 domainID;      // 88
    U8 reserved0[28];  // 92
};
static_assert(sizeof(_AK8_PCI_INFORMATION) == 120);
static_assert(offsetof(_AK8_PCI_INFORMATION, busNumber) == 8);
static_assert(offsetof(_AK8_PCI_INFORMATION, deviceNumber) == 12);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo) == 16);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.revisionID) == 24);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u) == 32);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.cis) == 56);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.subVendorID) == 60);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.subSystemID) == 62);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.romBaseAddress) == 64);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.capabilitiesPtr) == 68);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.interruptLine) == 76);
static_assert(offsetof(_AK8_PCI_INFORMATION, pciHeaderInfo.u.type0.maximumLatency) == 79);
static_assert(offsetof(_AK8_PCI_INFORMATION, capability.linkCapability) == 80);
static_assert(offsetof(_AK8_PCI_INFORMATION, capability.linkStatusCapability) == 84);
static_assert(offsetof(_AK8_PCI_INFORMATION, domainID) == 88);
static_assert(offsetof(_AK8_PCI_INFORMATION, reserved0) == 92);

struct _AK8_OS_DEVICE_NAME_T {
    U16 persistentId;
    U8 reserved[2];
    U32 bus;     // 4
    U32 target;  // 8
    U32 ns;      // 12
    U64 lun;     // 16
    struct {
        U16 length;
        U8 name[6];
    } osName;  // 24
};
static_assert(sizeof(_AK8_OS_DEVICE_NAME_T) == 32);
static_assert(offsetof(_AK8_OS_DEVICE_NAME_T, lun) == 16);
static_assert(offsetof(_AK8_OS_DEVICE_NAME_T, osName) == 24);

struct _AK8_OS_DEVICE_NAME_LIST_T {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_OS_DEVICE_NAME_T osDeviceName[1];
};
static_assert(sizeof(_AK8_OS_DEVICE_NAME_LIST_T) == 40);

struct _AK8_BOOT_DEVICE_INFO_INPUT {
    _AK8_API_HEADER header;
    U16 persistentId;  // 8
    U16 pad;
    U32 ns;   // 12
    U64 lun;  // 16
};
static_assert(sizeof(_AK8_BOOT_DEVICE_INFO_INPUT) == 24);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO_INPUT, persistentId) == 8);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO_INPUT, ns) == 12);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO_INPUT, lun) == 16);

struct _AK8_BOOT_DEVICE_INFO {
    U16 persistentId;
    U8 bootIndicator;  // 2
    U8 reserved;
    U32 ns;   // 4
    U64 lun;  // 8
};
static_assert(sizeof(_AK8_BOOT_DEVICE_INFO) == 16);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO, bootIndicator) == 2);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO, ns) == 4);
static_assert(offsetof(_AK8_BOOT_DEVICE_INFO, lun) == 8);

struct _AK8_BOOT_DEVICE_INFO_LIST {
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_BOOT_DEVICE_INFO bootDeviceInfo[1];
};
static_assert(sizeof(_AK8_BOOT_DEVICE_INFO_LIST) == 24);

enum QK8_QUERY_TYPE : U8 {
    QK8_QUERY_TYPE_QUERY_LIST = 0,
    QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_ERROR = 1,
    QK8_QUERY_TYPE_FEATURE_COMPATIBILITY_WARNING = 2,
    QK8_QUERY_TYPE_DRIVE_LIST = 16,
    QK8_QUERY_TYPE_PD_STATE = 17,
    QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST = 18,
    QK8_QUERY_TYPE_PD_SECURITY_KEY_TYPE = 19,
    QK8_QUERY_TYPE_PD_SPARE_PROTECTION = 20,
    QK8_QUERY_TYPE_PD_EMERGENCY_PROTECTION = 21,
    QK8_QUERY_TYPE_PD_ARRAY_CANDIDATE = 22,
    QK8_QUERY_TYPE_PD_LIST = 23,
    QK8_QUERY_TYPE_PD_AU_STATUS = 24,
    QK8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE = 25,
    QK8_QUERY_TYPE_PD_AU_CTRL_FUNC_CANDIDATE = 26,
    QK8_QUERY_TYPE_PD_POWER_STATE = 27,
    QK8_QUERY_TYPE_PD_EXPOSED_TO_HOST_EXT = 28,
    QK8_QUERY_TYPE_PD_FW_DOWNLOAD_PREPARE = 29,
    QK8_QUERY_TYPE_PD_CTRL_FUNC_UNASSIGNED = 30,
    QK8_QUERY_TYPE_PD_CTRL_FUNC_EXPOSED_TO_HOST = 31,
    QK8_QUERY_TYPE_LD_LIST = 64,
    QK8_QUERY_TYPE_LD_STATE = 65,
    QK8_QUERY_TYPE_LD_EXPOSED_TO_HOST = 66,
    QK8_QUERY_TYPE_LD_PRESERVED_CACHE = 67,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_CANDIDATE = 68,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_UNASSIGNED = 69,
    QK8_QUERY_TYPE_LD_CTRL_FUNC_EXPOSED_TO_HOST = 70,
    QK8_QUERY_TYPE_ARRAY_PROTECTION = 128,
    QK8_QUERY_TYPE_PACKED_RECORD_TYPES = 129,
    QK8_QUERY_TYPE_CTRL_FUNC_ID = 130,
};
// Bit of word 0 of the feature-compatibility-warning bitmap that the library hides.
constexpr U32 QK8_COMPATIBILITY_WARNING_TIMEOUT_520 = 2;

#pragma pack(pop)

// ---------------------------------------------------------------------------
// Named fields: offset within the record, first bit, width in bits (at most 32,
// read little-endian from the offset on).

struct QK8_FIELD {
    const char* name;
    U16 offset;
    U8 bit;
    U8 width;
};

inline U32 qk8GetField(const void* record, const QK8_FIELD& f)
{
    U8 raw[5] = {};
    memcpy(raw, static_cast<const U8*>(record) + f.offset, (f.bit + f.width + 7) / 8);
    U64 v = 0;
    for (int i = 4; i >= 0; --i)
        v = (v << 8) | raw[i];
    v >>= f.bit;
    return static_cast<U32>(f.width >= 32 ? v : v & ((U64(1) << f.width) - 1));
}

inline void qk8SetField(void* record, const QK8_FIELD& f, U32 value)
{
    U8* p = static_cast<U8*>(record) + f.offset;
    size_t n = (f.bit + f.width + 7) / 8;
    U8 raw[5] = {};
    memcpy(raw, p, n);
    U64 v = 0;
    for (int i = 4; i >= 0; --i)
        v = (v << 8) | raw[i];
    U64 mask = (f.width >= 32 ? U64(0xFFFFFFFF) : ((U64(1) << f.width) - 1)) << f.bit;
    v = (v & ~mask) | ((static_cast<U64>(value) << f.bit) & mask);
    for (size_t i = 0; i < n; ++i)
        raw[i] = static_cast<U8>(v >> (8 * i));
    memcpy(p, raw, n);
}

struct QK8_FIELD_TABLE {
    const QK8_FIELD* fields;
    size_t count;
    U32 recordSize;
};

// The field of that name, or null.
inline const QK8_FIELD* qk8FindField(const QK8_FIELD_TABLE& t, std::string_view name)
{
    for (size_t i = 0; i < t.count; ++i)
        if (name == t.fields[i].name)
            return &t.fields[i];
    return nullptr;
}

inline constexpr QK8_FIELD kQk8CtrlStaticInfoFields[] = {
    {"pci.vendorId", 12, 0, 16},
    {"pci.devId", 14, 0, 16},
    {"pci.subVendorId", 16, 0, 16},
    {"pci.subDevId", 18, 0, 16},
    {"pci.bdf.bus", 22, 0, 8},
    {"pci.bdf.device", 23, 0, 5},
    {"pci.bdf.function", 23, 5, 3},
    {"pci.classCode.baseClassCode", 24, 0, 8},
    {"pci.classCode.subClassCode", 25, 0, 8},
    {"pci.classCode.programmingInterface", 26, 0, 8},
    {"hostInterface.PCIE", 44, 0, 1},
    {"hostInterface.maxPciLinkSpeed", 45, 0, 8},
    {"hostInterface.maxPortWidth", 46, 0, 8},
    {"pad1", 55, 0, 8},
    {"deviceInterface.pciLinkSpeed", 56, 0, 16},
    {"deviceInterface.sasSataSpeed", 58, 0, 16},
    {"maxPersistentId", 72, 0, 32},
    {"maxKeyIdLength", 76, 0, 16},
    {"maxLockKeyLength", 78, 0, 16},
    {"maxSecretKeyLength", 80, 0, 16},
    {"maxEscrowKeys", 82, 0, 8},
    {"supportNonPrintableLKM.keyId", 83, 0, 1},
    {"supportNonPrintableLKM.lockKey", 83, 1, 1},
    {"supportNonPrintableLKM.secretKey", 83, 2, 1},
    {"qk8APIVersion.major", 84, 0, 8},
    {"qk8APIVersion.minor", 85, 0, 8},
    {"qk8APIVersion.unit", 86, 0, 4},
    {"qk8APIVersion.development", 86, 4, 12},
    {"hwPresent.energyPack", 88, 0, 1},
    {"hwPresent.nvram", 88, 1, 1},
    {"hwPresent.uart", 88, 2, 1},
    {"hwPresent.memory", 88, 3, 1},
    {"hwPresent.flash", 88, 4, 1},
    {"hwPresent.expander", 88, 5, 1},
    {"hwPresent.tempSensorChip", 89, 0, 1},
    {"hwPresent.tempSensorBoard", 89, 1, 1},
    {"hwPresent.upgradableBoardLogic", 89, 2, 1},
    {"hwPresent.pciSwitch", 89, 3, 1},
    {"hwPresent.ctrlFan", 89, 4, 1},
    {"hwPresent.IRCMemory", 89, 5, 1},
    {"maxRequestSizeInBytes", 92, 0, 32},
    {"maxConcurrentCmds", 96, 0, 16},
    {"NVRAMSize", 98, 0, 16},
    {"DDRMemorySize", 100, 0, 32},
    {"DDRWidth", 104, 0, 16},
    {"NORFlashSize", 106, 0, 16},
    {"holdwellFlashSize", 108, 0, 32},
    {"OCMMemorySize", 112, 0, 8},
    {"partitionsInDDF", 113, 0, 8},
    {"ddfSize", 114, 0, 16},
    {"raidLevels.raidLevel_0", 116, 0, 1},
    {"raidLevels.raidLevel_1", 116, 1, 1},
    {"raidLevels.raidLevel_5", 116, 2, 1},
    {"raidLevels.raidLevel_1E", 116, 3, 1},
    {"raidLevels.raidLevel_6", 116, 4, 1},
    {"raidLevels.raidLevel_10", 116, 5, 1},
    {"raidLevels.raidLevel_50", 116, 6, 1},
    {"raidLevels.raidLevel_60", 116, 7, 1},
    {"raidLevels.SRL_03", 117, 0, 1},
    {"raidLevels.raidLevel_00", 117, 1, 1},
    {"raidLevels.raidLevel_1E_RLQ0", 117, 2, 1},
    {"raidLevels.raidLevel_1E0_RLQ0", 117, 3, 1},
    {"adapterPresentation.fwAndEventTimeInGMT", 120, 0, 1},
    {"adapterPresentation.sizeInBase10units", 120, 1, 1},
    {"adapterPresentation.hideMemorySizeDisplay", 120, 2, 1},
    {"adapterOperations.supportEnclAffinity", 124, 0, 1},
    {"adapterOperations.supportForeignConfigImport", 124, 1, 1},
    {"adapterOperations.supportForeignConfigClear", 124, 2, 1},
    {"adapterOperations.supportSelfDiagCheck", 124, 3, 1},
    {"adapterOperations.supportDiagRetentionTest", 124, 4, 1},
    {"adapterOperations.supportDiagColInfo", 124, 5, 1},
    {"adapterOperations.supportAbortCCOnError", 124, 6, 1},
    {"adapterOperations.supportMultipath", 124, 7, 1},
    {"adapterOperations.supportVaultin", 125, 0, 1},
    {"adapterOperations.supportVaultinSuggest", 125, 1, 1},
    {"adapterOperations.supportLockKeyPerPD", 125, 2, 1},
    {"adapterOperations.supportPortableLockKey", 125, 3, 1},
    {"adapterOperations.supportPersistentIdReuse", 125, 4, 1},
    {"adapterOperations.supportReprovisionWithPSID", 125, 5, 1},
    {"adapterOperations.supportLKM", 125, 6, 2},
    {"adapterOperations.supportEKM", 126, 0, 2},
    {"adapterOperations.supportLKMToEKM", 126, 2, 1},
    {"adapterOperations.supportEKMToLKM", 126, 3, 1},
    {"adapterOperations.supportLdbbm", 126, 6, 1},
    {"adapterOperations.supportShieldState", 126, 7, 1},
    {"adapterOperations.supportSSDLdDiskCacheChange", 127, 0, 1},
    {"adapterOperations.supportSuspendResumeBGops", 127, 1, 1},
    {"adapterOperations.supportEmergencySpares", 127, 2, 1},
    {"adapterOperations.supportDeviceMgmtPEL", 127, 3, 1},
    {"adapterOperations.supportPlatformSecurity", 127, 4, 1},
    {"adapterOperations.supportCCSchedule", 127, 5, 1},
    {"adapterOperations.supportPatrolRead", 127, 6, 1},
    {"adapterOperations.supportSSDPatrolRead", 127, 7, 1},
    {"adapterOperations.supportResizeArray", 128, 0, 1},
    {"adapterOperations.supportEmulatedDrives", 128, 1, 1},
    {"adapterOperations.supportLimitedDedHSP", 128, 2, 1},
    {"adapterOperations.supportFactoryDefaultsSet", 128, 3, 1},
    {"adapterOperations.supportPersonality", 128, 4, 1},
    {"adapterOperations.supportNVCacheInfoGet", 128, 5, 1},
    {"adapterOperations.supportNVCacheErase", 128, 6, 1},
    {"adapterOperations.supportCacheOffloadEncryption", 128, 7, 1},
    {"adapterOperations.supportCacheBypassModes", 129, 0, 1},
    {"adapterOperations.supportPurgeCacheDuringLDDelete", 129, 1, 1},
    {"adapterOperations.supportBoardLogicUpdate", 129, 2, 1},
    {"adapterOperations.supportR6IndividualPDSuspendResume", 129, 4, 1},
    {"adapterOperations.supportSESCtrlInMultipathCfg", 129, 5, 1},
    {"adapterOperations.supportDualFWUpdate", 129, 6, 1},
    {"adapterOperations.supportHostInfo", 129, 7, 1},
    {"adapterOperations.supportHoldwellHealthInfo", 130, 0, 1},
    {"adapterOperations.supportPCIe", 130, 1, 1},
    {"adapterOperations.supportExtMfgVPD", 130, 2, 1},
    {"adapterOperations.supportSnapDump", 130, 3, 1},
    {"adapterOperations.deprecated_supportMultiFunction", 130, 4, 1},
    {"adapterOperations.supportEnergyPack", 130, 5, 1},
    {"adapterOperations.supportEnergyPackVPD", 130, 6, 1},
    {"adapterOperations.supportSASConfig", 130, 7, 1},
    {"adapterOperations.supportSASLinkSpeedSet", 131, 0, 2},
    {"adapterOperations.supportPCIeConfig", 131, 2, 1},
    {"adapterOperations.supportPCIeLinkSpeedSet", 131, 3, 1},
    {"adapterOperations.supportPCIeConfigLaneMapping", 131, 4, 1},
    {"adapterOperations.supportSASLinkSpeedMix", 131, 5, 1},
    {"adapterOperations.supportPCIeLinkSpeedMix", 131, 6, 1},
    {"adapterOperations.supportEnhancedScheduling", 131, 7, 1},
    {"adapterOperations.supportAutoCfgExecuteOnce", 132, 0, 1},
    {"adapterOperations.supportNVMeRecover", 132, 1, 1},
    {"adapterOperations.deprecated_supportNVMeReconfigure", 132, 2, 1},
    {"adapterOperations.supportPCIeClockMode", 132, 3, 1},
    {"adapterOperations.supportLdUnmap", 132, 4, 1},
    {"adapterOperations.supportLdWSUnmap", 132, 5, 1},
    {"adapterOperations.supportLdSizeAssist", 132, 6, 1},
    {"adapterOperations.supportPackedInfoGet", 132, 7, 1},
    {"adapterOperations.supportDebugAuthorization", 133, 0, 1},
    {"adapterOperations.supportDPM", 133, 1, 1},
    {"adapterOperations.supportCMDTimeoutInfo", 133, 2, 1},
    {"adapterOperations.supportPdParallelFwDownload", 133, 3, 1},
    {"adapterOperations.supportPdReplicateIO", 133, 4, 1},
    {"adapterOperations.supportMakersAuthority", 133, 5, 1},
    {"adapterOperations.supportSedPdFwDownloadMgmt", 133, 6, 1},
    {"adapterOperations.supportDebugStateInfo", 133, 7, 1},
    {"adapterOperations.supportKekHmacKeyMgmt", 134, 0, 1},
    {"adapterOperations.supportMultiFunction", 134, 1, 1},
    {"adapterOperations.supportFunctionProfileMgmt", 134, 2, 1},
    {"adapterOperations.supportEscrowKeyClear", 134, 3, 1},
    {"adapterOperations.supportSIDOwnership", 134, 4, 1},
    {"adapterOperations.supportPDIPassthru", 134, 5, 1},
    {"adapterOperations.supportFactoryRepurpose", 134, 6, 1},
    {"adapterOperations.supportFunctionAutoAssignPolicy", 134, 7, 1},
    {"adapterOperations.supportFactoryDefaultsProfileReset", 135, 0, 1},
    {"adapterOperations.supportPhyStateControl", 135, 1, 1},
    {"adapterOperations.supportLaneStateControl", 135, 2, 1},
    {"adapterOperations.supportSnapDumpExtId", 135, 3, 1},
    {"adapterOperations.supportSIDCredentialMgmt", 135, 4, 1},
    {"adapterOperations.supportMultiFunctionNSIDMapInfo", 135, 5, 1},
    {"adapterOperations.supportLockKeyApplyThrottle", 135, 6, 2},
    {"adapterOperations.supportPSOC", 136, 0, 1},
    {"adapterOperations.supportPSOCUpdate", 136, 1, 1},
    {"adapterOperations.supportSVN", 136, 2, 1},
    {"adapterOperations.supportLockKeyGetPerPD", 136, 3, 1},
    {"ldOperations.readPolicy", 144, 0, 1},
    {"ldOperations.writePolicy", 144, 1, 1},
    {"ldOperations.diskCachePolicy", 144, 3, 1},
    {"ldOperations.supportOCE", 144, 4, 2},
    {"ldOperations.supportLdbbm", 144, 6, 1},
    {"ldOperations.supportUnmapForSingleDriveR0LDs", 144, 7, 1},
    {"ldOperations.supportUnmapForR0LDs", 145, 0, 1},
    {"ldOperations.supportUnmapForR1LDs", 145, 1, 1},
    {"ldOperations.supportUnmapForR5R6LDs", 145, 2, 1},
    {"ldOperations.supportWSUnmapForSingleDriveR0LDs", 145, 3, 1},
    {"ldOperations.supportWSUnmapForR0LDs", 145, 4, 1},
    {"ldOperations.supportWSUnmapForR1LDs", 145, 5, 1},
    {"ldOperations.supportWSUnmapForR5R6LDs", 145, 6, 1},
    {"ldOperations.supportT10Atomicity", 145, 7, 1},
    {"ldOperations.supportLDSecureErase", 146, 0, 1},
    {"ldOperations.supportLDMetrics", 146, 1, 1},
    {"pdOperations.supportForceOnline", 152, 0, 1},
    {"pdOperations.supportMakeOffline", 152, 1, 1},
    {"pdOperations.supportMakeFailed", 152, 2, 1},
    {"pdOperations.supportSpinDownUnconfigured", 152, 3, 1},
    {"pdOperations.supportSpinDownHS", 152, 4, 1},
    {"pdOperations.supportSpinDownConfigured", 152, 5, 1},
    {"pdOperations.supportT10PowerState", 152, 6, 1},
    {"pdOperations.supportTemperature", 152, 7, 1},
    {"pdOperations.supportWCE", 153, 0, 1},
    {"pdOperations.supportDegradedMedia", 153, 1, 1},
    {"pdOperations.supportPDSecureErase", 153, 2, 1},
    {"pdOperations.supportMarkMissing", 153, 3, 1},
    {"pdOperations.supportReplaceMissing", 153, 4, 1},
    {"pdOperations.supportPrepareForRemoval", 153, 5, 1},
    {"pdOperations.supportSSDWearGauge", 153, 6, 1},
    {"pdOperations.supportManualPDPowerState", 153, 7, 2},
    {"pdOperations.supportNVMeReconfigure", 154, 1, 1},
    {"pdOperations.supportPdFIPSComplianceDescriptor", 154, 2, 1},
    {"pdOperations.supportManagedPD", 154, 3, 1},
    {"pdOperations.supportPdAuCtrlFuncAssociation", 154, 4, 1},
    {"pdOperations.supportEnclSlotDFC", 154, 5, 1},
    {"supportedLDPolicy.cachePolicy", 160, 0, 8},
    {"stripSizeHDD.supportMixedSizeWithinArray", 164, 0, 1},
    {"stripSizeHDD.stripSize64K", 164, 1, 1},
    {"stripSizeHDD.stripSize128K", 164, 2, 1},
    {"stripSizeHDD.stripSize256K", 164, 3, 1},
    {"stripSizeSSD.supportMixedSizeWithinArray", 166, 0, 1},
    {"stripSizeSSD.stripSize64K", 166, 1, 1},
    {"stripSizeSSD.stripSize128K", 166, 2, 1},
    {"stripSizeSSD.stripSize256K", 166, 3, 1},
    {"stripSizeNVMe.supportMixedSizeWithinArray", 168, 0, 1},
    {"stripSizeNVMe.stripSize64K", 168, 1, 1},
    {"stripSizeNVMe.stripSize128K", 168, 2, 1},
    {"stripSizeNVMe.stripSize256K", 168, 3, 1},
    {"ldUserDataBlockSize.size4K", 176, 0, 1},
    {"keyProvider.ekmKey", 177, 0, 3},
    {"keyProvider.secretKey", 177, 3, 3},
    {"supportedLDCacheBypassIOSize", 178, 0, 16},
    {"pdSupport.ctrlSupportsSAS", 180, 0, 1},
    {"pdSupport.ctrlSupportsSATA", 180, 1, 1},
    {"pdSupport.ctrlSupportsNVMe", 180, 2, 1},
    {"pdSupport.allowHDDMixInLD", 180, 3, 1},
    {"pdSupport.allowSSDMixInLD", 180, 4, 1},
    {"pdSupport.allowSSDHDDMixInLD", 180, 5, 1},
    {"pdSupport.allowSEDTypeMixInLD", 180, 6, 1},
    {"pdSupport.allowAuCountMixInLD", 180, 7, 1},
    {"pdSupport.allowPRPSGLMixingInLD", 181, 0, 1},
    {"pdSupport.ctrlSupportsHDD", 181, 1, 1},
    {"pdSupport.ctrlSupportsSSD", 181, 2, 1},
    {"pdsForRaidLevels.minPdRaidLevel_0", 184, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_0", 184, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1", 186, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1", 186, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_5", 188, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_5", 188, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1E", 190, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1E", 190, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_6", 192, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_6", 192, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_10", 194, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_10", 194, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_50", 196, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_50", 196, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_60", 198, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_60", 198, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1E_RLQ0", 200, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1E_RLQ0", 200, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_1E0_RLQ0", 202, 0, 4},
    {"pdsForRaidLevels.maxPdRaidLevel_1E0_RLQ0", 202, 4, 12},
    {"pdsForRaidLevels.minPdRaidLevel_00", 204, 0, 6},
    {"pdsForRaidLevels.maxPdRaidLevel_00", 204, 6, 10},
    {"supportedFWConfig.maxLDs", 218, 0, 16},
    {"supportedFWConfig.maxPhysicalDrives", 220, 0, 16},
    {"supportedFWConfig.maxSasSataDrives", 222, 0, 16},
    {"supportedFWConfig.maxNVMeDrives", 224, 0, 16},
    {"supportedFWConfig.maxArrays", 226, 0, 16},
    {"supportedFWConfig.maxPDPerArray", 228, 0, 16},
    {"supportedFWConfig.maxSpans", 230, 0, 16},
    {"supportedFWConfig.maxDedHSPs", 232, 0, 16},
    {"supportedFWConfig.maxGlobalHSPs", 234, 0, 16},
    {"supportedFWConfig.maxLdsPerArray", 236, 0, 16},
    {"supportedFWConfig.maxPhys", 238, 0, 8},
    {"supportedFWConfig.maxArraysPerDedHSP", 239, 0, 8},
    {"supportedFWConfig.maxHostPDs", 240, 0, 16},
    {"supportedFWConfig.maxAdvHostPDs", 242, 0, 16},
    {"supportedFWConfig.maxRaidConfigurablePDs", 244, 0, 16},
    {"supportedFWConfig.maxNonSingleDriveR0LDs", 246, 0, 16},
    {"supportedFWConfig.maxAuPerAdvHostPD", 248, 0, 8},
    {"supportedFWConfig.maxAuPerRaidPD", 249, 0, 8},
    {"supportedFWConfig.maxLUNs", 250, 0, 16},
    {"supportedFWConfig.maxNamespaces", 252, 0, 8},
    {"supportedFWConfig.maxHostPhys", 253, 0, 8},
    {"supportedFWConfig.maxPdParallelFwDownloadPDs", 254, 0, 16},
    {"supportedFWConfig.maxPdReplicateIOPDs", 256, 0, 16},
    {"supportedFWConfig.maxPdReplicateIODataLength", 258, 0, 16},
    {"oem", 282, 0, 8},
    {"subOem", 283, 0, 8},
    {"unsupportedLdOperations.nonParityWTWithRA", 288, 0, 1},
    {"unsupportedLdOperations.singleDriveR0unmapWithRA", 288, 1, 1},
    {"unsupportedLdOperations.singleDriveR0wsunmapWithRA", 288, 2, 1},
    {"cacheOffloadEncryptTypes", 296, 0, 8},
    {"reconfigureTypes", 297, 0, 8},
    {"IRCMemorySize", 330, 0, 16},
};

inline constexpr QK8_FIELD kQk8CtrlDynamicInfoFields[] = {
    {"cacheMemorySize", 12, 0, 16},
    {"temperatureChip", 14, 0, 16},
    {"temperatureBoard", 16, 0, 16},
    {"lockKeyBinding", 18, 0, 8},
    {"ldPresentCount", 22, 0, 16},
    {"ldDegradedCount", 24, 0, 16},
    {"ldOfflineCount", 26, 0, 16},
    {"pdPresentCount", 28, 0, 16},
    {"pdDiskPresentCount", 30, 0, 16},
    {"pdDiskPredFailureCount", 32, 0, 16},
    {"pdDiskFailedCount", 34, 0, 16},
    {"arrayConfiguredCount", 36, 0, 16},
    {"memCorrectableErrorCount", 38, 0, 16},
    {"memUnCorrectableErrorCount", 40, 0, 16},
    {"eccBucketCount", 42, 0, 16},
    {"adapterStatus.lockKeyAssigned", 172, 0, 1},
    {"adapterStatus.lockKeyFailed", 172, 1, 1},
    {"adapterStatus.biosNotDetected", 172, 2, 1},
    {"adapterStatus.isCachePreserved", 172, 3, 1},
    {"adapterStatus.lockKeyRebootRequired", 172, 4, 1},
    {"adapterStatus.safeModeBoot", 172, 5, 1},
    {"adapterStatus.systemRebootRequired", 173, 0, 1},
    {"adapterStatus.systemShutdownRequired", 173, 1, 1},
    {"adapterStatus.personalityChangePending", 173, 3, 1},
    {"adapterStatus.lockKeyRekeyPending", 173, 4, 1},
    {"adapterStatus.ctrlResetRequired", 173, 5, 1},
    {"adapterStatus.firstDeviceIdChangePending", 173, 6, 1},
    {"adapterStatus.functionProfileChangePending", 173, 7, 1},
    {"adapterStatus.unstablePDDetected", 174, 0, 1},
    {"adapterStatus.snapdumpPrepareReady", 174, 1, 1},
    {"adapterStatus.SIDCredentialChangePending", 174, 2, 1},
    {"hostInterface.currentPciLinkSpeed", 176, 0, 8},
    {"hostInterface.currentPortWidth", 177, 0, 8},
    {"escrowKeyCount", 208, 0, 8},
    {"ctrlFuncs.deviceMgmtFwOnly", 215, 0, 1},
};

inline constexpr QK8_FIELD kQk8CtrlOemInfoFields[] = {
    {"capabilities.serialNumber", 8, 0, 1},
};

inline constexpr QK8_FIELD kQk8CtrlPsocInfoFields[] = {
    {"siliconID", 8, 0, 32},      {"fwVersionMajor", 12, 0, 8}, {"fwVersionMinor", 13, 0, 8},
    {"hwVersionMajor", 14, 0, 8}, {"hwVersionMinor", 15, 0, 8}, {"flags.fwImageRegion", 16, 0, 1},
};

inline constexpr QK8_FIELD kQk8CtrlPropertiesFields[] = {
    {"OnOffProperties.OnOffPropertiesSet.Set1", 12, 0, 32},
    {"OnOffProperties.flags.enableAutoRebuild", 12, 0, 1},
    {"OnOffProperties.flags.enableEnergyPackWarning", 12, 1, 1},
    {"OnOffProperties.flags.exposeEnclosureDevices", 12, 2, 1},
    {"OnOffProperties.flags.maintainPdFailHistory", 12, 3, 1},
    {"OnOffProperties.flags.maintainPdFailHistoryAdvHost", 12, 4, 1},
    {"OnOffProperties.flags.abortCCOnError", 12, 5, 1},
    {"OnOffProperties.flags.enableCopyBack", 12, 6, 1},
    {"OnOffProperties.flags.enableCopyBackOnHDDSMARTer", 12, 7, 1},
    {"OnOffProperties.flags.enableCopyBackOnSSDSMARTer", 13, 0, 1},
    {"OnOffProperties.flags.prCorrectUnconfiguredAreas", 13, 1, 1},
    {"OnOffProperties.flags.enableSSDPatrolRead", 13, 2, 1},
    {"OnOffProperties.flags.enableSpinDownUnconfigured", 13, 3, 1},
    {"OnOffProperties.flags.disableAutoOnlineCtrlReset", 13, 4, 1},
    {"OnOffProperties.flags.disableAllOnlineCtrlReset", 13, 5, 1},
    {"OnOffProperties.flags.allowBootWithPreservedCache", 13, 6, 1},
    {"OnOffProperties.flags.enableSpinDownHS", 13, 7, 1},
    {"OnOffProperties.flags.enableDriveWCEforRebuild", 14, 0, 1},
    {"OnOffProperties.flags.useGlobalSparesForEmergency", 14, 1, 1},
    {"OnOffProperties.flags.useUnconfGoodForEmergency", 14, 2, 1},
    {"OnOffProperties.flags.useEmergencySparesforSMARTer", 14, 3, 1},
    {"OnOffProperties.flags.failRaidPdOnSMARTer", 14, 4, 1},
    {"OnOffProperties.flags.failAdvHostPdOnSMARTer", 14, 5, 1},
    {"OnOffProperties.flags.enableAdvHostPdSesMgmt", 14, 6, 1},
    {"OnOffProperties.flags.SESVPDAssociationTypeInMultiPathCfg", 14, 7, 1},
    {"OnOffProperties.flags.baseEnclLevel", 15, 0, 1},
    {"OnOffProperties.flags.enableSmartPollRaidPds", 15, 1, 1},
    {"OnOffProperties.flags.enableSMartPollAdvHostPds", 15, 2, 1},
    {"OnOffProperties.flags.enablePdTempPoll", 15, 3, 1},
    {"OnOffProperties.flags.enableVaultinOnAdvHostPD", 15, 4, 1},
    {"OnOffProperties.flags.enableHostSecurityOnAdvHostPD", 15, 5, 1},
    {"OnOffProperties.flags.enableDataLossWarning", 15, 6, 1},
    {"OnOffProperties.flags.headlessBootMode", 15, 7, 1},
    {"OnOffProperties.OnOffPropertiesSet.Set2", 16, 0, 32},
    {"OnOffProperties.flags.deviceReportingOrder", 16, 0, 1},
    {"OnOffProperties.flags.enableHostATASecurityOnAdvHostPD", 16, 1, 1},
    {"OnOffProperties.flags.enableVaultinOnUnconfiguredPD", 16, 2, 1},
    {"OnOffProperties.flags.enableTempPollRaidPds", 16, 3, 1},
    {"OnOffProperties.flags.enableTempPollAdvHostPds", 16, 4, 1},
    {"OnOffProperties.flags.captureSODPLLogs", 16, 5, 1},
    {"OnOffProperties.OnOffPropertiesSet.Set3", 20, 0, 32},
    {"smartPollIntervalExternal", 24, 0, 16},
    {"smartPollIntervalInternal", 26, 0, 16},
    {"rebuildRate", 28, 0, 8},
    {"patrolReadRate", 29, 0, 8},
    {"bgiRate", 30, 0, 8},
    {"ccRate", 31, 0, 8},
    {"oceRate", 32, 0, 8},
    {"coercionMode", 33, 0, 8},
    {"eccBucketLeakRate", 34, 0, 16},
    {"eccBucketSize", 36, 0, 8},
    {"rebuildOperatingMode", 37, 0, 8},
    {"spinDownTimeInMinutes", 38, 0, 16},
    {"spinupDriveCount", 40, 0, 8},
    {"spinupDelay", 41, 0, 8},
    {"spinupEnclDriveCount", 42, 0, 8},
    {"spinupEnclDelay", 43, 0, 8},
    {"ldDefaultHDD.stripSize", 44, 0, 8},
    {"ldDefaultHDD.diskCachePolicy", 45, 0, 8},
    {"ldDefaultHDD.cachePolicy", 46, 0, 8},
    {"ldDefaultHDD.cacheBypassIOSize", 47, 0, 8},
    {"ldDefaultHDD.cacheBypassMode", 48, 0, 8},
    {"ldDefaultSSD.stripSize", 60, 0, 8},
    {"ldDefaultSSD.diskCachePolicy", 61, 0, 8},
    {"ldDefaultSSD.cachePolicy", 62, 0, 8},
    {"ldDefaultSSD.cacheBypassIOSize", 63, 0, 8},
    {"ldDefaultSSD.cacheBypassMode", 64, 0, 8},
    {"ldDefaultNVMe.stripSize", 76, 0, 8},
    {"ldDefaultNVMe.diskCachePolicy", 77, 0, 8},
    {"ldDefaultNVMe.cachePolicy", 78, 0, 8},
    {"ldDefaultNVMe.cacheBypassIOSize", 79, 0, 8},
    {"ldDefaultNVMe.cacheBypassMode", 80, 0, 8},
    {"pdDegradedMedia.pdDegradedMediaProperties", 92, 0, 8},
    {"pdDegradedMedia.pdDegradedMediaOptions.detectionType", 92, 0, 2},
    {"pdDegradedMedia.pdDegradedMediaOptions.correctiveAction", 92, 2, 1},
    {"pdDegradedMedia.pdDegradedMediaOptions.errorThreshold", 92, 4, 2},
    {"bootMode", 93, 0, 8},
    {"cacheOffloadEncryptionType", 126, 0, 8},
    {"dmhi", 127, 0, 8},
    {"firstDevicePersistentId", 128, 0, 16},
    {"pcieRefClkOverride", 130, 0, 8},
    {"pciePERSTOverride", 131, 0, 8},
    {"i3cProgram.discoveryModeSetting", 132, 0, 3},
    {"i3cProgram.requestedDiscoveryMode", 132, 3, 3},
    {"i3cProgram.currentOOBInterface", 132, 6, 3},
    {"i3cProgram.instanceID", 133, 1, 4},
    {"EIDRetentionInSec.i2cTransport", 134, 0, 8},
    {"EIDRetentionInSec.pcieTransport", 135, 0, 8},
    {"enableSpinDownConfiguredAtShutdown", 142, 0, 16},
    {"smartPollIntervalNVMe", 144, 0, 16},
    {"smartPollCommandTimeout", 146, 0, 16},
    {"enableHddSpindownAtShutdown", 148, 0, 8},
};

inline constexpr QK8_FIELD_TABLE kQk8CtrlStaticInfoFieldTable = {
    kQk8CtrlStaticInfoFields, sizeof(kQk8CtrlStaticInfoFields) / sizeof(kQk8CtrlStaticInfoFields[0]),
    sizeof(QK8_CTRL_STATIC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8CtrlDynamicInfoFieldTable = {
    kQk8CtrlDynamicInfoFields, sizeof(kQk8CtrlDynamicInfoFields) / sizeof(kQk8CtrlDynamicInfoFields[0]),
    sizeof(QK8_CTRL_DYNAMIC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8CtrlOemInfoFieldTable = {
    kQk8CtrlOemInfoFields, sizeof(kQk8CtrlOemInfoFields) / sizeof(kQk8CtrlOemInfoFields[0]), sizeof(QK8_CTRL_OEM_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8CtrlPsocInfoFieldTable = {
    kQk8CtrlPsocInfoFields, sizeof(kQk8CtrlPsocInfoFields) / sizeof(kQk8CtrlPsocInfoFields[0]),
    sizeof(QK8_CTRL_PSOC_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8CtrlPropertiesFieldTable = {
    kQk8CtrlPropertiesFields, sizeof(kQk8CtrlPropertiesFields) / sizeof(kQk8CtrlPropertiesFields[0]),
    sizeof(QK8_CTRL_PROPERTIES)};
