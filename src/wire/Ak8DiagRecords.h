#pragma once
// Host diagnostic buffers: the input records of the library's buffer commands, the
// buffer status and trigger values the driver reports, and the MPI 3 diagnostic
// buffer manage request. Wire format, little-endian, packed.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"

#pragma pack(push, 1)

enum _AK8_HOST_DIAG_BUFFER_STATUS_DETAILS : U8 {
    AK8_HOST_DIAG_BUFFER_STATUS_RESERVED = 0,
    AK8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED = 1,
    AK8_HOST_DIAG_BUFFER_STATUS_POSTED_UNPAUSED = 2,
    AK8_HOST_DIAG_BUFFER_STATUS_POSTED_PAUSED = 3,
    AK8_HOST_DIAG_BUFFER_STATUS_RELEASED = 4,
};

enum _AK8_HOST_DIAG_BUFFER_TRIGGER_TYPES : U8 {
    AK8_HDB_TRIGGER_TYPE_RESERVED = 0,
    AK8_HDB_TRIGGER_TYPE_FAULT = 1,
    AK8_HDB_TRIGGER_TYPE_ELEMENT = 2,
    AK8_HDB_TRIGGER_TYPE_GLOBALTRIGGER = 3,
    AK8_HDB_TRIGGER_TYPE_SOFTRESET = 4,
    AK8_HDB_TRIGGER_TYPE_FW = 5,
};

// MPI 3 diagnostic buffer types.
enum : U8 {
    MPI3_DIAG_BUFFER_TYPE_TRACE = 1,
    MPI3_DIAG_BUFFER_TYPE_FW = 2,
    MPI3_DIAG_BUFFER_TYPE_DRIVER = 0x10,
};

struct _AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T {  // input of 0x10f
    _AK8_API_HEADER header;
    U32 length;
    U8 msgFlags;
    U8 bufferType;  // 13
    U8 reserved[2];
};
static_assert(sizeof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T) == 16);
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, length) == 8);
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, msgFlags) == 12);
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, bufferType) == 13);

struct _AK8_DIAG_BUFFER_REFRESH_T {  // input of 0x111
    _AK8_API_HEADER header;
    U8 pageType;
    U8 reserved[7];
};
static_assert(sizeof(_AK8_DIAG_BUFFER_REFRESH_T) == 16);
static_assert(offsetof(_AK8_DIAG_BUFFER_REFRESH_T, pageType) == 8);

struct _AK8_HOST_DIAG_BUFFER_MANAGE_T {  // input of 0x113
    _AK8_API_HEADER header;
    U8 bufferType;
    U8 action;
    U8 reserved[6];
};
static_assert(sizeof(_AK8_HOST_DIAG_BUFFER_MANAGE_T) == 16);

struct MPI3_DIAG_BUFFER_MANAGE_REQUEST {
    U16 HostTag;
    U8 IOCUseOnly02;
    U8 Function;  // 3
    U8 reserved04[8];
    U8 Type;    // 12
    U8 Action;  // 13
    U8 reserved14[2];
};
static_assert(sizeof(MPI3_DIAG_BUFFER_MANAGE_REQUEST) == 16);
static_assert(offsetof(MPI3_DIAG_BUFFER_MANAGE_REQUEST, Type) == 12);

// Diagnostic buffer manage actions.
enum : U8 {
    MPI3_DIAG_BUFFER_ACTION_RELEASE = 1,
    MPI3_DIAG_BUFFER_ACTION_PAUSE = 2,
    MPI3_DIAG_BUFFER_ACTION_RESUME = 3,
};

// One host diagnostic buffer of the status list (0x110).
struct _AK8_HOST_DIAG_BUFFERS {
    U16 bufferSize;
    U8 bufferType;
    U8 bufferStatus;
    U8 triggerType;
    U8 reserved[3];
    U8 triggerSpecificData[16];
};
static_assert(sizeof(_AK8_HOST_DIAG_BUFFERS) == 24);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, bufferType) == 2);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, bufferStatus) == 3);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, triggerType) == 4);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, triggerSpecificData) == 8);

// The status list: arrayHeader counts the buffers from `buffers` on. The facade's
// first read has room for one entry (40 bytes); the library fills at most two.
struct _AK8_HOST_DIAG_BUFFER_STATUS {
    U8 elementTriggerFormat;
    U8 reserved[7];
    _AK8_ARRAY_HEADER_T arrayHeader;
    _AK8_HOST_DIAG_BUFFERS buffers[2];
};
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, arrayHeader) == 8);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, buffers) == 16);

// Input of 0x112: which buffer, from where and how many bytes.
struct _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT {
    _AK8_API_HEADER header;
    U8 bufferType;
    U8 reserved[7];
    U32 startOffset;
    U32 length;
};
static_assert(sizeof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT) == 24);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT, bufferType) == 8);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT, startOffset) == 16);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT, length) == 20);

// Commands of the real-time trace request (0x10a).
enum AK8_RTT_COMMAND : U8 {
    AK8_RTT_READ_PARAMETERS = 1,
    AK8_RTT_SET_PARAMETERS = 2,
    AK8_RTT_READ_BUFFER = 3,
    AK8_RTT_READ_HEADER = 4,
};

// The driver's answers to the real-time trace request.
enum _AK8_RTT_STATUS : U32 {
    AK8_RTT_ERR_SUCCESS = 0,
    AK8_RTT_ERR_INVALID_COMMAND = 1,
    AK8_RTT_ERR_INVALID_PARAMS_REC_LENGTH = 2,
    AK8_RTT_ERR_INVALID_READ_BUF_REC_LENGTH = 3,
    AK8_RTT_ERR_INVALID_IOCTL_SIGNATURE = 4,
    AK8_RTT_ERR_INVALID_READ_HDR_REC_LENGTH = 5,
};

// A time as the driver keeps it.
struct DriverTime {
    U16 wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
};
static_assert(sizeof(DriverTime) == 16);

// The trace's header, also the first 128 bytes of a dump file.
struct _AK8_RTT_FILE_HEADER_T {
    char driverName[16];       // 0
    U16 portNumber;            // 16
    U16 reservedA;             // 18
    U8 reservedB[12];          // 20
    char driverVersion[16];    // 32
    char fwVersion[16];        // 48
    char rttVersion[4];        // 64: the trace format version as text
    U32 traceBufferSize;       // 68
    U32 numberEvents;          // 72
    U32 traceLogMask;          // 76
    DriverTime logUploadTime;  // 80
    U32 driverBuildTime;       // 96
    U32 firstRecordOffset;     // 100
    U8 traceEnabled;           // 104
    U8 reserved1;              // 105
    U16 reserved2;             // 106
    U32 lastRecordOffset;      // 108
    U8 reserved3[16];          // 112
};
static_assert(sizeof(_AK8_RTT_FILE_HEADER_T) == 128);
static_assert(offsetof(_AK8_RTT_FILE_HEADER_T, rttVersion) == 64);
static_assert(offsetof(_AK8_RTT_FILE_HEADER_T, logUploadTime) == 80);
static_assert(offsetof(_AK8_RTT_FILE_HEADER_T, firstRecordOffset) == 100);
static_assert(offsetof(_AK8_RTT_FILE_HEADER_T, lastRecordOffset) == 108);

struct _AK8_RTT_READ_HEADER_T {  // sub-command 4
    U32 flags;
    U32 status;
    _AK8_RTT_FILE_HEADER_T header;
};
static_assert(sizeof(_AK8_RTT_READ_HEADER_T) == 136);

struct _AK8_RTT_PARAM_T {
    U32 traceBufferSize;     // 12 of the parameters
    U32 numberEvents;        // 16
    U32 traceLogMask;        // 20
    U8 traceEnabled;         // 24
    char driverVersion[16];  // 25
    char fwVersion[16];      // 41
    U8 pad[3];               // 57
    U32 driverBuildTime;     // 60
};

struct _AK8_RTT_PARAMS_T {  // sub-commands 1 and 2
    U32 flags;
    U32 status;
    U32 paramMask;
    _AK8_RTT_PARAM_T param;
};
static_assert(sizeof(_AK8_RTT_PARAMS_T) == 64);
static_assert(offsetof(_AK8_RTT_PARAMS_T, param.traceEnabled) == 24);
static_assert(offsetof(_AK8_RTT_PARAMS_T, param.driverBuildTime) == 60);

// Sub-command 3: numberBytes asked for, then returned; flags 1 on the first piece
// asked, AK8_RTT_FLAG_LAST_EVENT on the last one returned.
struct _AK8_RTT_READ_BUFFER_T {
    U32 flags;
    U32 status;
    U32 numberBytes;
    U8 data[1];
};
enum : U32 {
    AK8_RTT_FLAG_FIRST_READ = 1,
    AK8_RTT_FLAG_LAST_EVENT = 2,
};

#pragma pack(pop)
