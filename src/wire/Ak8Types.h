#pragma once
// Records of the library's request interface: the request block that crosses from the
// program into the library, its response status, the data-buffer descriptors and the
// DCMD frame. These are a wire format (little-endian, packed); the request facade and
// the library share this one definition.
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

// Command types of the library entry (the codes of each are in wire/Ak8Requests.h).
enum AK8_CMD_TYPE : U8 {
    AK8_LIB_CMD_TYPE = 0,
    AK8_CTRL_CMD_TYPE = 1,
    AK8_PASSTHRU_CMD_TYPE = 2,
    AK8_EVENT_CMD_TYPE = 3,
};

// Direction of a data buffer, seen from the caller.
enum AK8_DIR : U32 {
    AK8_DIR_NONE = 0,
    AK8_DIR_WRITE = 1,
    AK8_DIR_READ = 2,
    AK8_DIR_RDWR = 3,
};

// Which view of the response's status union is valid.
enum AK8_STAT_EXT : U32 {
    AK8_STAT_EXT_IGNORE = 0,
    AK8_STAT_EXT_NO_TASK_STATUS = 1,
    AK8_STAT_EXT_CONFIG_PAGE_INFO = 2,
    AK8_STAT_EXT_DCMD = 3,
    AK8_STAT_EXT_SCSI = 4,
    AK8_STAT_EXT_NVME = 5,
    AK8_STAT_EXT_PEL = 6,
    AK8_STAT_EXT_CI_DOWNLOAD = 7,
    AK8_STAT_EXT_TRAX = 8,
};

enum _AK8_API_BUFFER_STATUS : U8 {
    AK8_API_BUFFER_STATUS_UNDEFINED = 0,
    AK8_API_BUFFER_STATUS_ERROR = 1,
    AK8_API_BUFFER_STATUS_SKIPPED = 2,
    AK8_API_BUFFER_STATUS_SUCCESS = 7,
};

// The record header types of the firmware interface and the library alike.
enum AK8_API_HEADER_TYPE : U8 {
    AK8_API_HEADER_TYPE_UNKNOWN = 0,
    AK8_API_HEADER_TYPE_REGULAR = 1,
    AK8_API_HEADER_TYPE_ARRAY = 2,
};

// info: type bits 0-2, status bits 3-5.
struct _AK8_API_HEADER {
    U16 info;
    U8 reserved[2];
    U32 availableSizeInBytes;
};
static_assert(sizeof(_AK8_API_HEADER) == 8);
static_assert(offsetof(_AK8_API_HEADER, availableSizeInBytes) == 4);
typedef _AK8_API_HEADER QK8_API_HEADER;

struct _AK8_ARRAY_HEADER_T {
    U16 info;
    U16 availableNumberOfElements;
    U16 numberOfArrayElements;
    U16 sizeOfEachElementInBytes;
};
static_assert(sizeof(_AK8_ARRAY_HEADER_T) == 8);
static_assert(offsetof(_AK8_ARRAY_HEADER_T, availableNumberOfElements) == 2);
static_assert(offsetof(_AK8_ARRAY_HEADER_T, numberOfArrayElements) == 4);
static_assert(offsetof(_AK8_ARRAY_HEADER_T, sizeOfEachElementInBytes) == 6);
typedef _AK8_ARRAY_HEADER_T QK8_ARRAY_HEADER;

inline U8 ak8HeaderType(U16 info)
{
    return static_cast<U8>(info & 0x7);
}
inline U8 ak8HeaderStatus(U16 info)
{
    return static_cast<U8>((info >> 3) & 0x7);
}
inline U16 ak8HeaderInfo(U8 type, U8 status)
{
    return static_cast<U16>((type & 0x7) | ((status & 0x7) << 3));
}

struct _AK8_GENERIC_DATA_T {
    _AK8_API_HEADER header;
    U8 data[4];
};
static_assert(sizeof(_AK8_GENERIC_DATA_T) == 12);
static_assert(offsetof(_AK8_GENERIC_DATA_T, data) == 8);

struct _AK8_DATA_BUF_T {
    union {
        U64 address;
        struct {
            U32 addrLow;
            U32 addrHigh;
        };
    };
    U32 length;
    U32 flags;
    U8 reserved0[8];
};
static_assert(sizeof(_AK8_DATA_BUF_T) == 24);
static_assert(offsetof(_AK8_DATA_BUF_T, length) == 8);
static_assert(offsetof(_AK8_DATA_BUF_T, flags) == 12);

// info bits 0-2: buffer status (_AK8_API_BUFFER_STATUS).
struct _AK8_DATA_BUFFER_STATUS {
    U32 bufferLength;
    U16 info;
    U8 pad[2];
};
static_assert(sizeof(_AK8_DATA_BUFFER_STATUS) == 8);
static_assert(offsetof(_AK8_DATA_BUFFER_STATUS, info) == 4);

struct _AK8_CONFIG_PAGE_INFO {
    _AK8_API_HEADER header;
    U8 pageVersion;
    U8 pageNumber;
    U8 pageType;
    U8 action;
    U32 pageAddress;
    U16 pageLength;
    U8 pad[6];
};
static_assert(sizeof(_AK8_CONFIG_PAGE_INFO) == 24);
static_assert(offsetof(_AK8_CONFIG_PAGE_INFO, pageVersion) == 8);
static_assert(offsetof(_AK8_CONFIG_PAGE_INFO, action) == 11);
static_assert(offsetof(_AK8_CONFIG_PAGE_INFO, pageAddress) == 12);
static_assert(offsetof(_AK8_CONFIG_PAGE_INFO, pageLength) == 16);

// The 8-byte firmware extended status; every member starts at byte 0.
union QK8_DCMD_STAT_EXT_DATA {
    U16 cmdExtStatus;
    struct {
        U32 errorCode;
        U32 errorSubCode;
    } fwError;
    struct {
        U16 cmdExtStatus;
        U16 persistentId;
    } hwError;
    struct {
        U16 value;
        U8 reserved[6];
    } invalidId;
    struct {
        U16 value;
        U16 id;
        U8 type : 4;
        U8 pad : 4;
        U8 reserved[3];
    } invalidSeqNum;
    struct {
        U16 value;
        U8 reserved[6];
    } deviceNotFound;
    struct {
        U32 offset;
        U16 length;
        U8 unit : 1;
        U8 location : 7;
        U8 reserved;
    } invalidParameter;
    struct {
        U16 cmdExtStatus;
        U16 ldPersistentId;
        U16 pdPersistentId;
        U8 ongoingOperation;
        U8 ctrlFuncId;
    } unsupportedCmd;
    struct {
        U16 cmdExtStatus;
        U16 maxValue;
        U16 tryValue;
        U8 maxLimitType;
        U8 reserved;
    } maxExceed;
    struct {
        U16 cmdExtStatus;
        U8 maxTryCount;
        U8 tryCount;
        U8 reserved[4];
    } incorrectKey;
    struct {
        U16 cmdExtStatus;
        U16 delayInSeconds;
    } retryDelay;
    struct {
        U16 pdPersistentId1;
        U16 pdPersistentId2;
        U8 pdMixType;
        U8 reserved[3];
    } pdMix;
    struct {
        U32 first;
        U32 second;
    } numbers;
    struct {
        U16 cmdExtStatus;
        U8 reasonCode;
        U8 reserved;
    } okWithInfo;
    struct {
        U16 cmdExtStatus;
        U16 info;
    } okWithAlert;
    struct {
        U16 cmdExtStatus;
        U8 ctrlFuncId;
    } hostError;
    char hex[8];
    U32 w[2];
};
static_assert(sizeof(QK8_DCMD_STAT_EXT_DATA) == 8);

struct _AK8_DCMD_STAT {
    U32 fwExtStatus[2];
    U16 fwStatus;
    U8 pad[2];
};
static_assert(sizeof(_AK8_DCMD_STAT) == 12);
static_assert(offsetof(_AK8_DCMD_STAT, fwStatus) == 8);

struct _AK8_SCSI_STAT {
    U8 cdb[32];
    U16 scsiState;
    U16 scsiStatus;
    U32 senseDataLength;
    U8 senseData[256];
};
static_assert(offsetof(_AK8_SCSI_STAT, scsiState) == 32);
static_assert(offsetof(_AK8_SCSI_STAT, senseDataLength) == 36);
static_assert(offsetof(_AK8_SCSI_STAT, senseData) == 40);

struct _AK8_NVME_STAT {
    U8 encapsulatedNVMeCmd[128];
    U16 errorResponseCount;
    U8 errorResponseData[32];
};
static_assert(sizeof(_AK8_NVME_STAT) == 162);

struct _AK8_PEL_STAT {
    U16 PELogStatus;
};

struct _AK8_CI_DOWNLOAD_STAT {
    U8 compatible : 1;
    U8 activationStatus : 3;
    U8 KeyUpdatePending : 1;
    U8 OfflineActivationRequired : 1;
    U8 activationFailure : 1;
    U8 downloadInProgress : 1;
    U8 cacheDirty;
    U8 pendingCount;
    U8 reserved[5];
};
static_assert(sizeof(_AK8_CI_DOWNLOAD_STAT) == 8);

struct _AK8_TRAX_STAT {
    _AK8_DCMD_STAT dcmdStat;
    U32 traxStatus;
    U32 traxExtStatus[2];
};
static_assert(sizeof(_AK8_TRAX_STAT) == 24);
static_assert(offsetof(_AK8_TRAX_STAT, traxStatus) == 12);

struct _AK8_FW_STATUS {
    U8 mpiFunction;
    U8 reserved;
    U16 IOCStatus;
    U32 IOCLoginfo;
    union {
        _AK8_CONFIG_PAGE_INFO configPageInfo;
        _AK8_DCMD_STAT dcmdStat;
        _AK8_SCSI_STAT scsiStat;
        _AK8_NVME_STAT nvmeStat;
        _AK8_PEL_STAT pelStat;
        _AK8_CI_DOWNLOAD_STAT cImageDownload;
        _AK8_TRAX_STAT traxStat;
        U8 raw[512];
    } extStatus;
};
static_assert(offsetof(_AK8_FW_STATUS, IOCStatus) == 2);
static_assert(offsetof(_AK8_FW_STATUS, IOCLoginfo) == 4);
static_assert(offsetof(_AK8_FW_STATUS, extStatus) == 8);
static_assert(sizeof(_AK8_FW_STATUS) == 520);

// The response has room for this many buffer statuses.
constexpr U32 AK8_MAX_BUFFER_STATUS = 31;

struct _AK8_RSP_STATUS_T {
    U32 AKStatus;
    U32 comStatus;
    U32 AKExtStat;
    U8 pad[4];
    union {
        _AK8_FW_STATUS fwStatus;
        struct {
            U8 pad;
            _AK8_NVME_STAT nvmeStat;
        } nvmeFwStatus;
        U8 raw[1024];
    } status;
    union {
        struct {
            U32 numberOfElements;
            _AK8_DATA_BUFFER_STATUS dataBuffer[AK8_MAX_BUFFER_STATUS];
            U8 pad[4];
        } dataBufStat;
        U8 reserved[256];
    } dataBufStatus;
    U8 reserved1[32];
};
static_assert(sizeof(_AK8_RSP_STATUS_T) == 1328);
static_assert(offsetof(_AK8_RSP_STATUS_T, comStatus) == 4);
static_assert(offsetof(_AK8_RSP_STATUS_T, AKExtStat) == 8);
static_assert(offsetof(_AK8_RSP_STATUS_T, status) == 16);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.mpiFunction) == 16);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.IOCStatus) == 18);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.IOCLoginfo) == 20);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus) == 24);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.dcmdStat.fwStatus) == 32);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.scsiStat.scsiState) == 56);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.scsiStat.scsiStatus) == 58);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.scsiStat.senseDataLength) == 60);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.scsiStat.senseData) == 64);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.nvmeStat.errorResponseCount) == 152);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.nvmeStat.errorResponseData) == 154);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.traxStat.traxStatus) == 36);
static_assert(offsetof(_AK8_RSP_STATUS_T, status.fwStatus.extStatus.traxStat.traxExtStatus) == 40);
static_assert(offsetof(_AK8_RSP_STATUS_T, dataBufStatus) == 1040);
static_assert(offsetof(_AK8_RSP_STATUS_T, dataBufStatus.dataBufStat.dataBuffer) == 1044);
static_assert(offsetof(_AK8_RSP_STATUS_T, reserved1) == 1296);
static_assert(1044 + 8 * AK8_MAX_BUFFER_STATUS <= 1296, "buffer statuses must end before the reserved tail");

union CMD_PARAM_0 {
    U8 cmdParam_1b[8];
    U16 cmdParam_2b[4];
    U32 cmdParam_4b[2];
    U64 cmdParam_8b;
};
static_assert(sizeof(CMD_PARAM_0) == 8);

struct _AK8_LIB_CMD_PARAM_T {
    U32 ctrlId;
    U32 numDataBufElements;
    U16 cmd;
    U8 cmdType;
    U8 pad[5];
    U64 baseAddr;
    CMD_PARAM_0 cmdParam0;
    U64 oemBufferAddress;
    U8 reserved0[120];
    _AK8_RSP_STATUS_T cmdRsp;
    _AK8_DATA_BUF_T databuf[1];
};
static_assert(sizeof(_AK8_LIB_CMD_PARAM_T) == 1512);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, numDataBufElements) == 4);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, cmd) == 8);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, cmdType) == 10);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, baseAddr) == 16);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, cmdParam0) == 24);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, oemBufferAddress) == 32);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, reserved0) == 40);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, cmdRsp) == 160);
static_assert(offsetof(_AK8_LIB_CMD_PARAM_T, databuf) == 1488);

// Bytes of a request block with n data-buffer descriptors.
constexpr std::size_t ak8LibCmdSize(U32 n)
{
    return offsetof(_AK8_LIB_CMD_PARAM_T, databuf) + sizeof(_AK8_DATA_BUF_T) * n;
}
static_assert(ak8LibCmdSize(0) == 1488 && ak8LibCmdSize(1) == 1512);

union DCMD_MBOX {
    U8 b[32];
    U16 s[16];
    U32 w[8];
};
static_assert(sizeof(DCMD_MBOX) == 32);

struct _AK8_DCMD_PASSTHRU_T {
    _AK8_API_HEADER header;
    U32 opCode;
    U16 timeout;
    U8 pad[2];
    DCMD_MBOX mbox;
    U8 reserved[64];
};
static_assert(sizeof(_AK8_DCMD_PASSTHRU_T) == 112);
static_assert(offsetof(_AK8_DCMD_PASSTHRU_T, opCode) == 8);
static_assert(offsetof(_AK8_DCMD_PASSTHRU_T, timeout) == 12);
static_assert(offsetof(_AK8_DCMD_PASSTHRU_T, mbox) == 16);
static_assert(offsetof(_AK8_DCMD_PASSTHRU_T, reserved) == 48);

// DCMD firmware status values the library itself produces or tests.
enum : U16 {
    QK8_DCMD_STAT_OK = 0x00,
    QK8_DCMD_STAT_OK_WITH_INFO = 0x01,
    QK8_DCMD_STAT_OK_WITH_ALERT = 0x02,  // done for some of the objects only
    QK8_DCMD_STAT_UNKNOWN_CMD = 0x06,
    QK8_DCMD_STAT_INVALID_PARAMETER = 0x0A,
};

// Adapter state and condition of a controller record.
enum AK8_ADAPTER_STATE : U8 {
    AK8_ADAPTER_STATE_UNKNOWN = 0,
    AK8_ADAPTER_STATE_RESET = 1,
    AK8_ADAPTER_STATE_FAULT = 2,
    AK8_ADAPTER_STATE_READY = 3,
};

enum AK8_ADAPTER_BOOT_MODE : U8 {
    AK8_ADAPTER_BOOT_MODE_TAMPERED = 1,
    AK8_ADAPTER_BOOT_MODE_INVALID = 2,
};

enum AK8_ADAPTER_CONDITION : U16 {
    AK8_ADAPTER_CONDITION_UNKNOWN = 0,
    AK8_ADAPTER_CONDITION_GOOD = 4,
    AK8_ADAPTER_CONDITION_UNRECOVERABLE = 7,
};

struct _AK8_ADAPTER_STAT {
    U8 state;
    U8 bootMode;
    U16 condition;
    U8 reserved[4];
    U32 reasonCode[4];
};
static_assert(sizeof(_AK8_ADAPTER_STAT) == 24);
static_assert(offsetof(_AK8_ADAPTER_STAT, condition) == 2);
static_assert(offsetof(_AK8_ADAPTER_STAT, reasonCode) == 8);

// Controller-list entry and list of the init and controller-list commands.
struct _AK8_CTRL_INFO_T {
    U32 personality;
    U32 uID;  // bits 0-23 ctrlId, bits 24-31 libType
    _AK8_ADAPTER_STAT adapterStat;
};
static_assert(sizeof(_AK8_CTRL_INFO_T) == 32);

struct _AK8_CTRL_LIST_T {
    _AK8_ARRAY_HEADER_T header;
    _AK8_CTRL_INFO_T ctrlInfo[1];
};
static_assert(sizeof(_AK8_CTRL_LIST_T) == 40);

// Payload of buffer 0 of the library-parameter commands.
struct AK8_LIB_PARAM_T {
    _AK8_API_HEADER header;
    U32 debugLevelMask;
    U8 debugLevel;
    U8 overwrite;
    U8 eventPrintStrings;
    U8 debugFileCount;
    U32 debugLogSize;
    U8 reserved[4];
};
static_assert(sizeof(AK8_LIB_PARAM_T) == 24);
static_assert(offsetof(AK8_LIB_PARAM_T, debugLevelMask) == 8);
static_assert(offsetof(AK8_LIB_PARAM_T, debugLevel) == 12);
static_assert(offsetof(AK8_LIB_PARAM_T, overwrite) == 13);
static_assert(offsetof(AK8_LIB_PARAM_T, eventPrintStrings) == 14);
static_assert(offsetof(AK8_LIB_PARAM_T, debugFileCount) == 15);
static_assert(offsetof(AK8_LIB_PARAM_T, debugLogSize) == 16);

// Command timeouts of a controller, in seconds.
struct AK8_CMD_TIMEOUT_T {
    _AK8_API_HEADER header;
    U16 mpi3FunctionTimeout;
    U16 mpi3TaskMgmtTimeout;
    U16 mpi3SCSIIOTimeout;
    U16 mpi3SMPTimeout;
    U16 mpi3MgmtTimeout;
    U16 mpi3NVMeTimeout;
    U8 reserved[4];
};
static_assert(sizeof(AK8_CMD_TIMEOUT_T) == 24);
static_assert(offsetof(AK8_CMD_TIMEOUT_T, mpi3FunctionTimeout) == 8);
static_assert(offsetof(AK8_CMD_TIMEOUT_T, mpi3MgmtTimeout) == 16);

struct _AK8_LIBRARY_VER_T {
    char major[4];
    char program[4];
    char minor[4];
    char patch[4];
    char debug[4];
};
static_assert(sizeof(_AK8_LIBRARY_VER_T) == 20);

struct _AK8_DRIVER_VERSION_T {
    char driverName[20];
    char driverVersion[32];
    char releaseDate[20];
};
static_assert(sizeof(_AK8_DRIVER_VERSION_T) == 72);

#pragma pack(pop)
