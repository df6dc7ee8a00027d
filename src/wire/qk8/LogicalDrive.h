#pragma once
// Logical-drive records: information, settable properties (with their populated and
// modifiable masks), geometry and state, operation progress, with their counted
// arrays, enumerations and named bit fields.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_LD_STATE : U8 {
    QK8_LD_STATE_OFFLINE = 0,
    QK8_LD_STATE_PARTIALLY_DEGRADED = 1,
    QK8_LD_STATE_DEGRADED = 2,
    QK8_LD_STATE_OPTIMAL = 3,
};

enum QK8_LD_ACCESS : U8 {
    QK8_LD_ACCESS_READ_WRITE = 0,
    QK8_LD_ACCESS_READ_ONLY = 1,
    QK8_LD_ACCESS_BLOCKED = 2,
};

enum QK8_LD_ACCESS_STATUS : U16 {
    QK8_LD_ACCESS_STATUS_OK = 0,
    QK8_LD_ACCESS_STATUS_PRESERVED_CACHE = 1,
    QK8_LD_ACCESS_STATUS_LD_OFFLINE = 4,
    QK8_LD_ACCESS_STATUS_CTRL_SAFE_MODE = 8,
};

// Cache policy bits: write back, write back even without a working energy pack, read ahead.
enum QK8_LD_CACHE : U8 {
    QK8_LD_CACHE_WRITE_BACK = 1,
    QK8_LD_CACHE_WRITE_CACHE_ALWAYS = 2,
    QK8_LD_CACHE_READ_AHEAD = 4,
};

enum QK8_PD_WRITE_CACHE : U8 {
    QK8_PD_WRITE_CACHE_UNCHANGED = 0,
    QK8_PD_WRITE_CACHE_ENABLE = 1,
    QK8_PD_WRITE_CACHE_DISABLE = 2,
};

enum QK8_LD_PS_POLICY : U8 {
    QK8_LD_PS_POLICY_NONE = 1,
    QK8_LD_PS_POLICY_CTRL_DEFAULT = 2,
    QK8_LD_PS_POLICY_T10 = 4,
};

enum QK8_LD_OPERATION : U8 {
    QK8_LD_OPERATION_NONE = 0,
    QK8_LD_OPERATION_CC = 1,
    QK8_LD_OPERATION_BGI = 2,
    QK8_LD_OPERATION_FGI = 3,
    QK8_LD_OPERATION_OCE = 4,
    QK8_LD_OPERATION_ERASE = 5,
};

enum QK8_LD_ENCRYPTION_TYPE : U8 {
    QK8_LD_ENCRYPTION_TYPE_NONE = 0,
    QK8_LD_ENCRYPTION_TYPE_SED = 1,
};

enum QK8_LD_SGL_TYPE : U8 {
    QK8_LD_SGL_TYPE_NONE = 0,
    QK8_LD_SGL_TYPE_NVME_PRP = 1,
    QK8_LD_SGL_TYPE_NVME_SGL = 2,
};

enum QK8_CACHEBYPASS_IOSIZE : U8 {
    QK8_CACHEBYPASS_IOSIZE_64K = 0,
    QK8_CACHEBYPASS_IOSIZE_128K = 1,
    QK8_CACHEBYPASS_IOSIZE_256K = 2,
    QK8_CACHEBYPASS_IOSIZE_512K = 3,
    QK8_CACHEBYPASS_IOSIZE_1024K = 4,
};

enum QK8_CACHEBYPASS_MODE : U8 {
    QK8_CACHEBYPASS_MODE_NONE = 0,
    QK8_CACHEBYPASS_MODE_SIZE = 1,
    QK8_CACHEBYPASS_MODE_ALL = 2,
};

// Mailbox b[4] of the suspend and resume requests.
enum QK8_LD_OP_SUSPEND_RESUME : U8 {
    QK8_LD_OP_SUSPEND_RESUME_CURRENT = 0,
    QK8_LD_OP_SUSPEND_RESUME_CC = 1,
    QK8_LD_OP_SUSPEND_RESUME_BGI = 2,
    QK8_LD_OP_SUSPEND_RESUME_INIT = 3,
};

enum QK8_OCE_OP : U8 {
    QK8_OCE_OP_NONE = 0,
    QK8_OCE_OP_ADD_PD = 1,
};

struct QK8_LD_INFO {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U8 pad;                 // 12
    U8 positionInArray;     // 13
    U16 userDataBlockSize;  // 14
    U64 sizeInBlocks;       // 16
};
static_assert(sizeof(QK8_LD_INFO) == 24);
static_assert(offsetof(QK8_LD_INFO, positionInArray) == 13);
static_assert(offsetof(QK8_LD_INFO, userDataBlockSize) == 14);
static_assert(offsetof(QK8_LD_INFO, sizeInBlocks) == 16);

struct QK8_LD_PROPERTIES {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U8 name[16];            // 12
    U8 cachePolicy;         // 28
    U8 diskCachePolicy;     // 29
    U8 psPolicy;            // 30
    U8 noBGI;               // 31
    U8 pad[4];              // 32
    U32 flags;              // 36: bits in kQk8LdPropertiesFields
};
static_assert(sizeof(QK8_LD_PROPERTIES) == 40);
static_assert(offsetof(QK8_LD_PROPERTIES, name) == 12);
static_assert(offsetof(QK8_LD_PROPERTIES, cachePolicy) == 28);
static_assert(offsetof(QK8_LD_PROPERTIES, diskCachePolicy) == 29);
static_assert(offsetof(QK8_LD_PROPERTIES, psPolicy) == 30);
static_assert(offsetof(QK8_LD_PROPERTIES, noBGI) == 31);
static_assert(offsetof(QK8_LD_PROPERTIES, flags) == 36);

// Primary RAID levels of a virtual drive (`PRL`); 0x11 is a mirror across more than
// two drives.
constexpr U8 QK8_PRL_RAID0 = 0x00;
constexpr U8 QK8_PRL_RAID1 = 0x01;
constexpr U8 QK8_PRL_RAID5 = 0x05;
constexpr U8 QK8_PRL_RAID6 = 0x06;
constexpr U8 QK8_PRL_RAID1_SPANNED = 0x11;
// The secondary level (`SRL`) of a virtual drive spanned over several arrays.
constexpr U8 QK8_SRL_SPANNED = 0x03;

struct QK8_LD_PARAMETERS {
    QK8_API_HEADER header;   // 0
    QK8_REF ref;             // 8
    U8 PRL;                  // 12
    U8 RLQ;                  // 13
    U8 SRL;                  // 14
    U8 stripSize;            // 15
    U64 startBlock;          // 16
    U64 numBlocks;           // 24
    U16 numDrivesPerSpan;    // 32
    U8 spanDepth;            // 34
    U8 state;                // 35
    U8 encryptionType;       // 36
    U8 powerSavingOptions;   // 37
    U8 piType;               // 38
    U8 currentCachePolicy;   // 39
    U8 currentPSPolicy;      // 40
    U8 currentAccessPolicy;  // 41
    U16 accessPolicyStatus;  // 42
    U32 status;              // 44: bits in kQk8LdParametersFields
    U32 characteristics;     // 48
    U8 numAUs;               // 52
    U8 ctrlFuncId;           // 53
    U8 pad[2];               // 54
    U32 hostns;              // 56
    struct {
        U16 rebuildErrorCounter;  // 60
        U16 ccCounter;            // 62
        U16 ccErrorCounter;       // 64
        U8 cleared;               // 66
        U8 overflow;              // 67
    } ldMetrics;
    U8 reserved[4];  // 68
};
static_assert(sizeof(QK8_LD_PARAMETERS) == 72);
static_assert(offsetof(QK8_LD_PARAMETERS, PRL) == 12);
static_assert(offsetof(QK8_LD_PARAMETERS, RLQ) == 13);
static_assert(offsetof(QK8_LD_PARAMETERS, SRL) == 14);
static_assert(offsetof(QK8_LD_PARAMETERS, stripSize) == 15);
static_assert(offsetof(QK8_LD_PARAMETERS, startBlock) == 16);
static_assert(offsetof(QK8_LD_PARAMETERS, numBlocks) == 24);
static_assert(offsetof(QK8_LD_PARAMETERS, numDrivesPerSpan) == 32);
static_assert(offsetof(QK8_LD_PARAMETERS, spanDepth) == 34);
static_assert(offsetof(QK8_LD_PARAMETERS, state) == 35);
static_assert(offsetof(QK8_LD_PARAMETERS, encryptionType) == 36);
static_assert(offsetof(QK8_LD_PARAMETERS, powerSavingOptions) == 37);
static_assert(offsetof(QK8_LD_PARAMETERS, piType) == 38);
static_assert(offsetof(QK8_LD_PARAMETERS, currentCachePolicy) == 39);
static_assert(offsetof(QK8_LD_PARAMETERS, currentPSPolicy) == 40);
static_assert(offsetof(QK8_LD_PARAMETERS, currentAccessPolicy) == 41);
static_assert(offsetof(QK8_LD_PARAMETERS, accessPolicyStatus) == 42);
static_assert(offsetof(QK8_LD_PARAMETERS, status) == 44);
static_assert(offsetof(QK8_LD_PARAMETERS, characteristics) == 48);
static_assert(offsetof(QK8_LD_PARAMETERS, numAUs) == 52);
static_assert(offsetof(QK8_LD_PARAMETERS, ctrlFuncId) == 53);
static_assert(offsetof(QK8_LD_PARAMETERS, hostns) == 56);
static_assert(offsetof(QK8_LD_PARAMETERS, ldMetrics.rebuildErrorCounter) == 60);
static_assert(offsetof(QK8_LD_PARAMETERS, ldMetrics.ccCounter) == 62);
static_assert(offsetof(QK8_LD_PARAMETERS, ldMetrics.ccErrorCounter) == 64);
static_assert(offsetof(QK8_LD_PARAMETERS, ldMetrics.cleared) == 66);
static_assert(offsetof(QK8_LD_PARAMETERS, ldMetrics.overflow) == 67);
static_assert(offsetof(QK8_LD_PARAMETERS, reserved) == 68);

struct QK8_LD_PROGRESS {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U8 operation;           // 12: QK8_LD_OPERATION
    U8 pad[3];
    QK8_PROGRESS progress;  // 16
};
static_assert(sizeof(QK8_LD_PROGRESS) == 24);
static_assert(offsetof(QK8_LD_PROGRESS, operation) == 12);
static_assert(offsetof(QK8_LD_PROGRESS, progress) == 16);

struct QK8_LD_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_LD_INFO _ldInfoArray[1];
};
static_assert(sizeof(QK8_LD_INFO_ARRAY) == 32);

struct QK8_LD_PROPERTIES_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_LD_PROPERTIES _ldPropertiesArray[1];
};
static_assert(sizeof(QK8_LD_PROPERTIES_ARRAY) == 48);

struct QK8_LD_PARAMETERS_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_LD_PARAMETERS _ldParametersArray[1];
};
static_assert(sizeof(QK8_LD_PARAMETERS_ARRAY) == 80);

struct QK8_LD_PROGRESS_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_LD_PROGRESS _ldProgressArray[1];
};
static_assert(sizeof(QK8_LD_PROGRESS_ARRAY) == 32);

// The operations the firmware allows on a logical drive now: bits in
// kQk8LdAllowedOpsFields.
struct QK8_LD_ALLOWED_OPS {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U32 allowed;            // 12
};
static_assert(sizeof(QK8_LD_ALLOWED_OPS) == 16);
static_assert(offsetof(QK8_LD_ALLOWED_OPS, ref) == 8);
static_assert(offsetof(QK8_LD_ALLOWED_OPS, allowed) == 12);

struct QK8_OCE {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8: the logical drive
    U8 opMode;              // 12: QK8_OCE_OP
    U8 percentExpansion;    // 13: with QK8_OCE_OP_NONE
    U8 pad[2];              // 14
};
static_assert(sizeof(QK8_OCE) == 16);
static_assert(offsetof(QK8_OCE, ref) == 8);
static_assert(offsetof(QK8_OCE, opMode) == 12);
static_assert(offsetof(QK8_OCE, percentExpansion) == 13);

struct QK8_LD_BBM_LOG {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U8 pad[4];              // 12
    U64 numCorrected;       // 16
    U64 numUnCorrected;     // 24
};
static_assert(sizeof(QK8_LD_BBM_LOG) == 32);
static_assert(offsetof(QK8_LD_BBM_LOG, ref) == 8);
static_assert(offsetof(QK8_LD_BBM_LOG, numCorrected) == 16);
static_assert(offsetof(QK8_LD_BBM_LOG, numUnCorrected) == 24);

struct QK8_LD_BBM_LOG_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_LD_BBM_LOG _ldbbmLog[1];
};
static_assert(sizeof(QK8_LD_BBM_LOG_ARRAY) == 40);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8LdPropertiesFields[] = {
    {"unmapEnabled", 36, 0, 1},      {"wsUnmapEnabled", 36, 1, 1},  {"atomicWriteT10Enabled", 36, 2, 1},
    {"cacheBypassIOSize", 36, 3, 4}, {"cacheBypassMode", 36, 7, 4},
};

inline constexpr QK8_FIELD kQk8LdParametersFields[] = {
    {"status.initState", 44, 0, 2},
    {"status.isConsistent", 44, 2, 1},
    {"status.isMorphing", 44, 3, 1},
    {"status.isCachePreserved", 44, 4, 1},
    {"status.badBlocksExist", 44, 5, 1},
    {"status.notReady", 44, 6, 1},
    {"status.ldbbmThresholdExceed", 44, 7, 1},
    {"status.encryptionError", 45, 0, 1},
    {"characteristics.ldSmartEnabled", 48, 0, 1},
    {"characteristics.atomicWriteEnabled", 48, 1, 1},
    {"characteristics.unmapEnabled", 48, 2, 1},
    {"characteristics.wsUnmapEnabled", 48, 3, 1},
    {"characteristics.cacheBypassIOSize", 48, 4, 4},
    {"characteristics.cacheBypassMode", 49, 0, 4},
    {"characteristics.pdSGLType", 49, 4, 2},
};

inline constexpr QK8_FIELD_TABLE kQk8LdPropertiesFieldTable = {
    kQk8LdPropertiesFields, sizeof(kQk8LdPropertiesFields) / sizeof(kQk8LdPropertiesFields[0]),
    sizeof(QK8_LD_PROPERTIES)};
inline constexpr QK8_FIELD_TABLE kQk8LdParametersFieldTable = {
    kQk8LdParametersFields, sizeof(kQk8LdParametersFields) / sizeof(kQk8LdParametersFields[0]),
    sizeof(QK8_LD_PARAMETERS)};

inline constexpr QK8_FIELD kQk8LdAllowedOpsFields[] = {
    {"startFastInit", 12, 0, 1},
    {"startFullInit", 12, 1, 1},
    {"stopFullInit", 12, 2, 1},
    {"suspendFullInit", 12, 3, 1},
    {"resumeFullInit", 12, 4, 1},
    {"startCC", 12, 5, 1},
    {"stopCC", 12, 6, 1},
    {"suspendCC", 12, 7, 1},
    {"resumeCC", 13, 0, 1},
    {"deleteLD", 13, 1, 1},
    {"enableSecurity", 13, 2, 1},
    {"startSecureErase", 13, 3, 1},
    {"stopSecureErase", 13, 4, 1},
    {"unmap", 13, 5, 1},
    {"wsUnmap", 13, 6, 1},
    {"locate", 13, 7, 1},
    {"startOCEWithinArray", 14, 0, 1},
    {"startOCEWithAddPD", 14, 1, 1},
    {"stopBGI", 14, 2, 1},
    {"suspendBGI", 14, 3, 1},
    {"resumeBGI", 14, 4, 1},
    {"clearRebuildErrorCounter", 14, 5, 1},
    {"clearCCCounter", 14, 6, 1},
    {"clearCCErrorCounter", 14, 7, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8LdAllowedOpsFieldTable = {
    kQk8LdAllowedOpsFields, sizeof(kQk8LdAllowedOpsFields) / sizeof(kQk8LdAllowedOpsFields[0]),
    sizeof(QK8_LD_ALLOWED_OPS)};
