#pragma once
// Host diagnostic buffer records of the library's buffer commands: register, refresh
// and upload inputs, and the status list of every buffer with its trigger; the
// real-time trace commands. The library fills the status list from the driver.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/DiagTriggerRecords.h"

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

enum AK8_RTT_COMMAND : U8 {
    AK8_RTT_READ_PARAMETERS = 1,
    AK8_RTT_SET_PARAMETERS = 2,
    AK8_RTT_READ_BUFFER = 3,
    AK8_RTT_READ_HEADER = 4,
};

struct _AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T {
    _AK8_API_HEADER header;  // 0
    U32 length;              // 8
    U8 msgFlags;             // 12
    U8 bufferType;           // 13
    U8 reserved[2];          // 14
};
static_assert(sizeof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T) == 16);
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, length) == 8);
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, msgFlags) == 12);
static_assert(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, bufferType) == 13);

struct AK8_HOST_DIAG_BUFFER_REFRESH_T {
    _AK8_API_HEADER header;  // 0
    U8 pageType;             // 8: the buffer type to re-post
    U8 reserved[7];          // 9
};
static_assert(sizeof(AK8_HOST_DIAG_BUFFER_REFRESH_T) == 16);
static_assert(offsetof(AK8_HOST_DIAG_BUFFER_REFRESH_T, pageType) == 8);

struct _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT {
    _AK8_API_HEADER header;  // 0
    U8 bufferType;           // 8
    U8 reserved[7];          // 9
    U32 startOffset;         // 16
    U32 length;              // 20: bytes to read
};
static_assert(sizeof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT) == 24);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT, bufferType) == 8);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT, startOffset) == 16);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT, length) == 20);

// One host diagnostic buffer.
struct _AK8_HOST_DIAG_BUFFERS {
    U16 bufferSize;                                         // 0
    U8 bufferType;                                          // 2
    U8 bufferStatus;                                        // 3: _AK8_HOST_DIAG_BUFFER_STATUS_DETAILS
    U8 triggerType;                                         // 4: _AK8_HOST_DIAG_BUFFER_TRIGGER_TYPES
    U8 reserved[3];                                         // 5
    AK8_HOST_DIAG_BUFFER_TRIGGER_DATA triggerSpecificData;  // 8
};
static_assert(sizeof(_AK8_HOST_DIAG_BUFFERS) == 24);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, bufferType) == 2);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, bufferStatus) == 3);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, triggerType) == 4);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFERS, triggerSpecificData) == 8);

// Declared with room for one buffer; arrayHeader counts the buffers that follow.
struct _AK8_HOST_DIAG_BUFFER_STATUS {
    U8 elementTriggerFormat;            // 0
    U8 reserved[7];                     // 1
    _AK8_ARRAY_HEADER_T arrayHeader;    // 8
    _AK8_HOST_DIAG_BUFFERS buffers[1];  // 16
};
static_assert(sizeof(_AK8_HOST_DIAG_BUFFER_STATUS) == 40);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, arrayHeader) == 8);
static_assert(offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, buffers) == 16);

#pragma pack(pop)
