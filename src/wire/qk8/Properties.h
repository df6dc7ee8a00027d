#pragma once
// Controller properties and the default logical-drive policies, with their named
// fields.
#include <cmath>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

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

#pragma pack(pop)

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

inline constexpr QK8_FIELD_TABLE kQk8CtrlPropertiesFieldTable = {
    kQk8CtrlPropertiesFields, sizeof(kQk8CtrlPropertiesFields) / sizeof(kQk8CtrlPropertiesFields[0]),
    sizeof(QK8_CTRL_PROPERTIES)};
