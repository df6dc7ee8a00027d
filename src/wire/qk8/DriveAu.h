#pragma once
// Allocation-unit (LUN, namespace) records of a drive: the information of each unit,
// its controller-function assignment and the progress of the operation running on
// it, with their counted arrays and enumerations; and the firmware statuses and
// reason codes with which drive requests are answered.
#include <cstddef>

#include "wire/qk8/Drive.h"

#pragma pack(push, 1)

enum QK8_PD_AU_OPERATION : U8 {
    QK8_PD_AU_OPERATION_NONE = 0,
    QK8_PD_AU_OPERATION_REBUILD = 1,
    QK8_PD_AU_OPERATION_PR = 2,
    QK8_PD_AU_OPERATION_CLEAR = 3,
    QK8_PD_AU_OPERATION_COPYBACK = 4,
    QK8_PD_AU_OPERATION_ERASE = 5,
    QK8_PD_AU_OPERATION_SANITIZE = 6,
    QK8_PD_AU_OPERATION_NVME_RECONFIGURE = 7,
    QK8_PD_AU_OPERATION_DEPOPULATION = 8,
    QK8_PD_AU_OPERATION_RESTORATION = 9,
};

enum QK8_PD_AU_UNUSABLE_REASON : U8 {
    QK8_PD_AU_UNUSABLE_NONE = 0,
    QK8_PD_AU_UNUSABLE_INVALID_NUMBER = 1,
    QK8_PD_AU_UNUSABLE_LIMIT_EXCEEDED = 2,
    QK8_PD_AU_UNUSABLE_CFG_PRESENT = 3,
    QK8_PD_AU_UNUSABLE_SID_CREDENTIAL_CONFLICT = 4,
};

struct QK8_PD_AU_INFO {
    QK8_API_HEADER header;         // 0
    QK8_PD_AU_REF ref;             // 8
    U32 capabilities;              // 24: bit 0 wceChangeable
    U32 lastPredFailEventSeqNum;   // 28
    U32 mediaErrCount;             // 32
    U32 otherErrCount;             // 36
    U32 predFailCount;             // 40
    U16 userDataBlockSize;         // 44
    U8 emulatedBlockSizeRatio;     // 46
    U8 reducedInfoType;            // 47
    U16 copyBackPartnerId;         // 48
    U16 security;                  // 50: bits in kQk8PdAuInfoFields
    U32 properties;                // 52: bits in kQk8PdAuInfoFields
    U64 rawSize;                   // 56: blocks of userDataBlockSize
    U64 coercedSize;               // 64
    U16 auStatus;                  // 72: QK8_PD_AU_STATUS
    U8 auUnusableReason;           // 74: QK8_PD_AU_UNUSABLE_REASON
    U8 interfaceType;              // 75: QK8_PD_INTERFACE_TYPE
    U32 hostns;                    // 76
    U8 ctrlFuncId;                 // 80
    U8 auIndex;                    // 81
    U8 pad[2];                     // 82
    U32 uncorrectedMediaErrCount;  // 84
};
static_assert(sizeof(QK8_PD_AU_INFO) == 88);
static_assert(offsetof(QK8_PD_AU_INFO, ref) == 8);
static_assert(offsetof(QK8_PD_AU_INFO, capabilities) == 24);
static_assert(offsetof(QK8_PD_AU_INFO, lastPredFailEventSeqNum) == 28);
static_assert(offsetof(QK8_PD_AU_INFO, mediaErrCount) == 32);
static_assert(offsetof(QK8_PD_AU_INFO, otherErrCount) == 36);
static_assert(offsetof(QK8_PD_AU_INFO, predFailCount) == 40);
static_assert(offsetof(QK8_PD_AU_INFO, userDataBlockSize) == 44);
static_assert(offsetof(QK8_PD_AU_INFO, emulatedBlockSizeRatio) == 46);
static_assert(offsetof(QK8_PD_AU_INFO, reducedInfoType) == 47);
static_assert(offsetof(QK8_PD_AU_INFO, copyBackPartnerId) == 48);
static_assert(offsetof(QK8_PD_AU_INFO, security) == 50);
static_assert(offsetof(QK8_PD_AU_INFO, properties) == 52);
static_assert(offsetof(QK8_PD_AU_INFO, rawSize) == 56);
static_assert(offsetof(QK8_PD_AU_INFO, coercedSize) == 64);
static_assert(offsetof(QK8_PD_AU_INFO, auStatus) == 72);
static_assert(offsetof(QK8_PD_AU_INFO, auUnusableReason) == 74);
static_assert(offsetof(QK8_PD_AU_INFO, interfaceType) == 75);
static_assert(offsetof(QK8_PD_AU_INFO, hostns) == 76);
static_assert(offsetof(QK8_PD_AU_INFO, ctrlFuncId) == 80);
static_assert(offsetof(QK8_PD_AU_INFO, auIndex) == 81);
static_assert(offsetof(QK8_PD_AU_INFO, uncorrectedMediaErrCount) == 84);

// Also carries the populated mask of the unit information.
struct QK8_PD_AU_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_AU_INFO _pdAuInfoArray[1];
};
static_assert(sizeof(QK8_PD_AU_INFO_ARRAY) == 96);

struct QK8_PD_AU_INFO_CTRL_FUNC {
    QK8_API_HEADER header;  // 0
    QK8_PD_AU_REF pdAuRef;  // 8
    U32 hostns;             // 24
    U8 ctrlFuncId;          // 28
    U8 reserved[3];         // 29
};
static_assert(sizeof(QK8_PD_AU_INFO_CTRL_FUNC) == 32);
static_assert(offsetof(QK8_PD_AU_INFO_CTRL_FUNC, pdAuRef) == 8);
static_assert(offsetof(QK8_PD_AU_INFO_CTRL_FUNC, hostns) == 24);
static_assert(offsetof(QK8_PD_AU_INFO_CTRL_FUNC, ctrlFuncId) == 28);

struct QK8_PD_AU_INFO_CTRL_FUNC_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_AU_INFO_CTRL_FUNC _pdAuCtrlFuncArray[1];
};
static_assert(sizeof(QK8_PD_AU_INFO_CTRL_FUNC_ARRAY) == 40);

struct QK8_PD_AU_PROGRESS {
    QK8_API_HEADER header;    // 0
    QK8_PD_AU_REF auRef;      // 8
    U8 auOperation;           // 24: QK8_PD_AU_OPERATION
    U8 pad[3];                // 25
    QK8_PROGRESS auProgress;  // 28: the operation on the unit
    QK8_PROGRESS pdProgress;  // 36: the operation on the whole drive
    U8 reserved[4];           // 44
};
static_assert(sizeof(QK8_PD_AU_PROGRESS) == 48);
static_assert(offsetof(QK8_PD_AU_PROGRESS, auRef) == 8);
static_assert(offsetof(QK8_PD_AU_PROGRESS, auOperation) == 24);
static_assert(offsetof(QK8_PD_AU_PROGRESS, auProgress) == 28);
static_assert(offsetof(QK8_PD_AU_PROGRESS, pdProgress) == 36);
static_assert(offsetof(QK8_PD_AU_PROGRESS, reserved) == 44);

struct QK8_PD_AU_PROGRESS_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_AU_PROGRESS _pdAuProgressArray[1];
};
static_assert(sizeof(QK8_PD_AU_PROGRESS_ARRAY) == 56);

// Reason codes of an "OK with information" answer (okWithInfo.reasonCode).
enum QK8_INFO_REASON_CODE : U8 {
    QK8_INFO_RC_INVALID = 0,
    QK8_INFO_RC_SCSI_CMD_FAILED_RETRY = 8,
    QK8_INFO_RC_SCSI_CMD_FAILED_RETRY_LATER = 9,
    QK8_INFO_RC_SCSI_CMD_FAILED_CHECK_POWER_STATE = 10,
    QK8_INFO_RC_SCSI_CMD_FAILED_NON_RECOVERABLE = 11,
};

// Firmware status and extended statuses of drive requests; 0x35: a SCSI command the
// firmware sent to the drive while gathering its data failed.
constexpr U16 QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD = 0x0B;
constexpr U16 QK8_DCMD_STAT_EXT_SUPERVISOR_ONLY = 52;
constexpr U16 QK8_DCMD_STAT_EXT_SCSI_CMD_FAILED = 53;

// The persistent id that asks the drive requests for the field contract.
constexpr U16 QK8_PD_CONTRACT_QUERY_ID = 0xFFFF;
// The slot number of an enclosure's SES device.
constexpr U16 QK8_PD_SLOT_SES = 0xFFFF;

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8PdAuInfoFields[] = {
    {"capabilities.wceChangeable", 24, 0, 1}, {"security.fwManaged", 50, 0, 1},
    {"security.securityEnabled", 50, 1, 1},   {"security.locked", 50, 2, 1},
    {"security.databandNotLocked", 50, 3, 1}, {"properties.piType", 52, 0, 3},
    {"properties.piFormatted", 52, 3, 1},     {"properties.WCE", 52, 4, 1},
    {"properties.wceUnchanged", 52, 5, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8PdAuInfoFieldTable = {
    kQk8PdAuInfoFields, sizeof(kQk8PdAuInfoFields) / sizeof(kQk8PdAuInfoFields[0]), sizeof(QK8_PD_AU_INFO)};

// info of QK8_PROGRESS: bits 0-1 status, bit 2 suspended.
inline constexpr QK8_FIELD kQk8ProgressFields[] = {
    {"info.status", 0, 0, 2},
    {"info.suspended", 0, 2, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8ProgressFieldTable = {
    kQk8ProgressFields, sizeof(kQk8ProgressFields) / sizeof(kQk8ProgressFields[0]), sizeof(QK8_PROGRESS)};
