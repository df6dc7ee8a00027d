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
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, bufferType) == 13);

struct _AK8_DIAG_BUFFER_REFRESH_T {  // input of 0x111
    _AK8_API_HEADER header;
    U8 pageType;
    U8 reserved[7];
};
static_assert(sizeof(_AK8_DIAG_BUFFER_REFRESH_T) == 16);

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

#pragma pack(pop)
