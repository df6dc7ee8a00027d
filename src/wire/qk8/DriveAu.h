#pragma once
// Allocation-unit (LUN, namespace) records of the drive AU information request, and
// the firmware statuses and reason codes with which drive requests are answered.
#include <cstddef>

#include "wire/qk8/Drive.h"

#pragma pack(push, 1)

struct QK8_PD_AU_INFO {
    QK8_API_HEADER header;      // 0
    QK8_PD_AU_REF ref;          // 8
    U32 capabilities;           // 24: bit 0 wceChangeable
    U8 reserved28[16];          // 28
    U16 userDataBlockSize;      // 44
    U8 emulatedBlockSizeRatio;  // 46
    U8 reducedInfoType;         // 47
    U8 reserved48[2];           // 48
    U16 security;               // 50: bit 0 fwManaged
    U32 properties;             // 52: bits in kQk8PdAuInfoFields
    U64 rawSize;                // 56
    U8 reserved64[8];           // 64
    U16 auStatus;               // 72: QK8_PD_AU_STATUS
    U8 auUnusableReason;        // 74: QK8_PD_AU_UNUSABLE_REASON
    U8 interfaceType;           // 75: QK8_PD_INTERFACE_TYPE
    U8 reserved76[5];           // 76
    U8 auIndex;                 // 81
    U8 reserved82[6];           // 82
};
static_assert(sizeof(QK8_PD_AU_INFO) == 88);
static_assert(offsetof(QK8_PD_AU_INFO, ref) == 8);
static_assert(offsetof(QK8_PD_AU_INFO, capabilities) == 24);
static_assert(offsetof(QK8_PD_AU_INFO, userDataBlockSize) == 44);
static_assert(offsetof(QK8_PD_AU_INFO, emulatedBlockSizeRatio) == 46);
static_assert(offsetof(QK8_PD_AU_INFO, reducedInfoType) == 47);
static_assert(offsetof(QK8_PD_AU_INFO, security) == 50);
static_assert(offsetof(QK8_PD_AU_INFO, properties) == 52);
static_assert(offsetof(QK8_PD_AU_INFO, rawSize) == 56);
static_assert(offsetof(QK8_PD_AU_INFO, auStatus) == 72);
static_assert(offsetof(QK8_PD_AU_INFO, auUnusableReason) == 74);
static_assert(offsetof(QK8_PD_AU_INFO, interfaceType) == 75);
static_assert(offsetof(QK8_PD_AU_INFO, auIndex) == 81);

struct QK8_PD_AU_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_AU_INFO _pdAuInfoArray[1];
};
static_assert(sizeof(QK8_PD_AU_INFO_ARRAY) == 96);

// Which controller function an AU is assigned to; carried through unread.
struct QK8_PD_AU_INFO_CTRL_FUNC {
    U8 bytes[32];
};
static_assert(sizeof(QK8_PD_AU_INFO_CTRL_FUNC) == 32);

struct QK8_PD_AU_INFO_CTRL_FUNC_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PD_AU_INFO_CTRL_FUNC _ctrlFuncArray[1];
};
static_assert(sizeof(QK8_PD_AU_INFO_CTRL_FUNC_ARRAY) == 40);

enum QK8_PD_AU_UNUSABLE_REASON : U8 {
    QK8_PD_AU_UNUSABLE_NONE = 0,
    QK8_PD_AU_UNUSABLE_LIMIT_EXCEEDED = 2,
};

// Reason codes of an "OK with information" answer.
enum QK8_INFO_REASON_CODE : U8 {
    QK8_INFO_RC_INVALID = 0,
    QK8_INFO_RC_SCSI_CMD_FAILED_RETRY = 8,
    QK8_INFO_RC_SCSI_CMD_FAILED_RETRY_LATER = 9,
    QK8_INFO_RC_SCSI_CMD_FAILED_CHECK_POWER_STATE = 10,
    QK8_INFO_RC_SCSI_CMD_FAILED_NON_RECOVERABLE = 11,
};

// Firmware status and extended statuses of drive requests.
constexpr U16 QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD = 0x0B;
constexpr U16 QK8_DCMD_STAT_EXT_SUPERVISOR_ONLY = 52;
constexpr U16 QK8_DCMD_STAT_EXT_SCSI_CMD_FAILED = 53;

// The persistent id that asks the drive requests for the field contract.
constexpr U16 QK8_PD_CONTRACT_QUERY_ID = 0xFFFF;
// The slot number of an enclosure's SES device.
constexpr U16 QK8_PD_SLOT_SES = 0xFFFF;

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8PdAuInfoFields[] = {
    {"capabilities.wceChangeable", 24, 0, 1}, {"security.fwManaged", 50, 0, 1}, {"properties.piType", 52, 0, 3},
    {"properties.piFormatted", 52, 3, 1},     {"properties.WCE", 52, 4, 1},     {"properties.wceUnchanged", 52, 5, 1},
};

inline constexpr QK8_FIELD_TABLE kQk8PdAuInfoFieldTable = {
    kQk8PdAuInfoFields, sizeof(kQk8PdAuInfoFields) / sizeof(kQk8PdAuInfoFields[0]), sizeof(QK8_PD_AU_INFO)};
