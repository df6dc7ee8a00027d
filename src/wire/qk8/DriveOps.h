#pragma once
// Records of the drive requests beyond the drive information: the operations the
// firmware allows now, NVMe namespace reconfiguration, suspend and resume, and the
// per-drive result of a mirrored I/O.
#include <cstddef>

#include "wire/qk8/DriveAu.h"

#pragma pack(push, 1)

// A 64-bit bit field in two words (kQk8PdAllowedOpsFields).
struct QK8_PD_ALLOWED_OPS {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U32 ops0;               // 12: makeOnline ... patrolRead
    U32 ops1;               // 16: stopCurrent ... reprovisionWithPSID
    U32 reserved1;          // 20
};
static_assert(sizeof(QK8_PD_ALLOWED_OPS) == 24);
static_assert(offsetof(QK8_PD_ALLOWED_OPS, ref) == 8);
static_assert(offsetof(QK8_PD_ALLOWED_OPS, ops0) == 12);
static_assert(offsetof(QK8_PD_ALLOWED_OPS, ops1) == 16);
static_assert(offsetof(QK8_PD_ALLOWED_OPS, reserved1) == 20);

enum QK8_NVME_CONFIG_OPTION : U16 {
    QK8_NVME_CONFIG_OPTION_512_NO_PROT = 1,
    QK8_NVME_CONFIG_OPTION_512_PROT8 = 2,
    QK8_NVME_CONFIG_OPTION_4K_NO_PROT = 4,
    QK8_NVME_CONFIG_OPTION_4K_PROT8 = 8,
};

enum QK8_NVME_CONFIG_METADATA : U16 {
    QK8_NVME_CONFIG_PROT_INFO_TYPE_NONE = 1,
    QK8_NVME_CONFIG_PROT_INFO_TYPE_1 = 2,
    QK8_NVME_CONFIG_PROT_INFO_TYPE_2 = 4,
    QK8_NVME_CONFIG_PROT_INFO_TYPE_3 = 8,
};

// nsOptions: bit 0 supportMgmt, bits 1-7 maxCount, bit 8 uniformFormatReq. The same
// layout carries the populated mask.
struct QK8_PD_NVME_RECONFIGURE_INFO {
    QK8_API_HEADER header;           // 0
    U64 sizeIn512Blocks;             // 8
    U64 unallocatedSizeIn512Blocks;  // 16
    U32 nsOptions;                   // 24
    U8 reserved[4];                  // 28
};
static_assert(sizeof(QK8_PD_NVME_RECONFIGURE_INFO) == 32);
static_assert(offsetof(QK8_PD_NVME_RECONFIGURE_INFO, sizeIn512Blocks) == 8);
static_assert(offsetof(QK8_PD_NVME_RECONFIGURE_INFO, unallocatedSizeIn512Blocks) == 16);
static_assert(offsetof(QK8_PD_NVME_RECONFIGURE_INFO, nsOptions) == 24);

// The formats a namespace can be given.
struct QK8_PD_NVME_RECONFIGURE_FORMAT_INFO {
    U32 ns;                   // 0
    U16 reconfigureOptions;   // 4: QK8_NVME_CONFIG_OPTION bits
    U16 metadataTypeOptions;  // 6: QK8_NVME_CONFIG_METADATA bits
};
static_assert(sizeof(QK8_PD_NVME_RECONFIGURE_FORMAT_INFO) == 8);
static_assert(offsetof(QK8_PD_NVME_RECONFIGURE_FORMAT_INFO, reconfigureOptions) == 4);
static_assert(offsetof(QK8_PD_NVME_RECONFIGURE_FORMAT_INFO, metadataTypeOptions) == 6);

struct QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_NVME_RECONFIGURE_FORMAT_INFO _reconfigOptionsArray[1];
};
static_assert(sizeof(QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY) == 16);

// A namespace's format: the current one when read, the requested one when sent.
struct QK8_PD_NVME_FORMAT_INFO {
    U32 ns;               // 0
    U8 pad0[4];           // 4
    U64 sizeIn512Blocks;  // 8
    U8 configuration;     // 16: one QK8_NVME_CONFIG_OPTION
    U8 metadataType;      // 17: one QK8_NVME_CONFIG_METADATA
    U8 reserved[6];       // 18
};
static_assert(sizeof(QK8_PD_NVME_FORMAT_INFO) == 24);
static_assert(offsetof(QK8_PD_NVME_FORMAT_INFO, sizeIn512Blocks) == 8);
static_assert(offsetof(QK8_PD_NVME_FORMAT_INFO, configuration) == 16);
static_assert(offsetof(QK8_PD_NVME_FORMAT_INFO, metadataType) == 17);

struct QK8_PD_NVME_FORMAT_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_NVME_FORMAT_INFO _formatInfoArray[1];
};
static_assert(sizeof(QK8_PD_NVME_FORMAT_INFO_ARRAY) == 32);

// Mailbox b[4] of suspend and resume.
enum QK8_PD_OP_SUSPEND_RESUME : U8 {
    QK8_PD_OP_SUSPEND_RESUME_CURRENT = 0,
    QK8_PD_OP_SUSPEND_RESUME_REBUILD = 1,
    QK8_PD_OP_SUSPEND_RESUME_COPYBACK = 2,
};

// The mirrored I/O on one drive.
struct QK8_PD_IO_STATUS {
    QK8_REF ref;     // 0: its persistentId names the drive
    U32 IOCLogInfo;  // 4
    U16 IOCStatus;   // 8
    U16 Reserved;    // 10
    U8 SCSIStatus;   // 12
    U8 senseKey;     // 13: 0 without sense data
    U8 asc;          // 14
    U8 ascq;         // 15
};
static_assert(sizeof(QK8_PD_IO_STATUS) == 16);
static_assert(offsetof(QK8_PD_IO_STATUS, IOCLogInfo) == 4);
static_assert(offsetof(QK8_PD_IO_STATUS, IOCStatus) == 8);
static_assert(offsetof(QK8_PD_IO_STATUS, SCSIStatus) == 12);
static_assert(offsetof(QK8_PD_IO_STATUS, senseKey) == 13);
static_assert(offsetof(QK8_PD_IO_STATUS, asc) == 14);
static_assert(offsetof(QK8_PD_IO_STATUS, ascq) == 15);

struct QK8_PD_IO_STATUS_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_IO_STATUS _pdIoStatusArray[1];
};
static_assert(sizeof(QK8_PD_IO_STATUS_ARRAY) == 24);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8PdAllowedOpsFields[] = {
    {"makeOnline", 12, 0, 1},
    {"makeForceOnline", 12, 1, 1},
    {"makeOffline", 12, 2, 1},
    {"makeFailed", 12, 3, 1},
    {"makeBad", 12, 4, 1},
    {"makeGood", 12, 5, 1},
    {"makeHost", 12, 6, 1},
    {"makeAdvHost", 12, 7, 1},
    {"makeUnconfigured", 13, 0, 1},
    {"makeSpare", 13, 1, 1},
    {"removeSpare", 13, 2, 1},
    {"markMissing", 13, 3, 1},
    {"startRebuild", 13, 4, 1},
    {"stopRebuild", 13, 5, 1},
    {"suspendRebuild", 13, 6, 1},
    {"resumeRebuild", 13, 7, 1},
    {"startCopyBack", 14, 0, 1},
    {"stopCopyBack", 14, 1, 1},
    {"suspendCopyback", 14, 2, 1},
    {"resumeCopyback", 14, 3, 1},
    {"startClear", 14, 4, 1},
    {"stopClear", 14, 5, 1},
    {"startSecureErase", 14, 6, 1},
    {"stopSecureErase", 14, 7, 1},
    {"locate", 15, 0, 1},
    {"prepareForRemoval", 15, 1, 1},
    {"foreignImport", 15, 2, 1},
    {"fwDownload", 15, 3, 1},
    {"enableSecurity", 15, 4, 1},
    {"reprovision", 15, 5, 1},
    {"eligibleForLd", 15, 6, 1},
    {"patrolRead", 15, 7, 1},
    {"stopCurrent", 16, 0, 1},
    {"startRecover", 16, 1, 1},
    {"stopRecover", 16, 2, 1},
    {"startNVMeReconfigure", 16, 3, 1},
    {"stopNVMeReconfigure", 16, 4, 1},
    {"startDPM", 16, 5, 1},
    {"startPDSpinUp", 16, 6, 1},
    {"startPDSpinDown", 16, 7, 1},
    {"reprovisionWithPSID", 17, 0, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8PdAllowedOpsFieldTable = {
    kQk8PdAllowedOpsFields, sizeof(kQk8PdAllowedOpsFields) / sizeof(kQk8PdAllowedOpsFields[0]),
    sizeof(QK8_PD_ALLOWED_OPS)};

inline constexpr QK8_FIELD kQk8PdNvmeReconfigureInfoFields[] = {
    {"nsOptions.supportMgmt", 24, 0, 1},
    {"nsOptions.maxCount", 24, 1, 7},
    {"nsOptions.uniformFormatReq", 25, 0, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8PdNvmeReconfigureInfoFieldTable = {
    kQk8PdNvmeReconfigureInfoFields,
    sizeof(kQk8PdNvmeReconfigureInfoFields) / sizeof(kQk8PdNvmeReconfigureInfoFields[0]),
    sizeof(QK8_PD_NVME_RECONFIGURE_INFO)};
