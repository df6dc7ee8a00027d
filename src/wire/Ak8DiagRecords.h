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

#pragma pack(pop)
