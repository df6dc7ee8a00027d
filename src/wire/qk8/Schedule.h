#pragma once
// Patrol read and scheduled consistency check: their schedules and status, and the
// results of the controller's built-in diagnostics.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_PR_SCHEDULE_OPMODE : U8 {
    QK8_PR_SCHEDULE_MODE_DISABLE = 0,
    QK8_PR_SCHEDULE_MODE_ENABLE = 1,
};
enum QK8_CC_SCHEDULE_OPMODE : U8 {
    QK8_CC_SCHEDULE_MODE_DISABLE = 0,
    QK8_CC_SCHEDULE_MODE_ENABLE = 1,
};
enum QK8_PR_OPTIONS : U8 {
    QK8_PR_OPTIONS_INCLUDE_SSD = 1,
};
enum QK8_PR_STATE : U8 {
    QK8_PR_STATE_STOPPED = 0,
    QK8_PR_STATE_READY = 1,
    QK8_PR_STATE_ACTIVE = 2,
    QK8_PR_STATE_SUSPENDED = 3,
    QK8_PR_STATE_ABORTED = 255,
};
// The scheduled check's states part from the patrol read's from 3 on.
enum QK8_CC_SCHEDULE_STATE : U8 {
    QK8_CC_SCHEDULE_STATE_STOPPED = 0,
    QK8_CC_SCHEDULE_STATE_READY = 1,
    QK8_CC_SCHEDULE_STATE_ACTIVE = 2,
    QK8_CC_SCHEDULE_STATE_ABORTED = 3,
};
// Single bits, so that supportedUnits is their union.
enum QK8_EXEC_FREQ_UNIT : U8 {
    QK8_EXEC_FREQ_UNIT_NONE = 1,
    QK8_EXEC_FREQ_UNIT_HOUR = 2,
    QK8_EXEC_FREQ_UNIT_DAY = 4,
    QK8_EXEC_FREQ_UNIT_WEEK = 8,
};
enum QK8_DIAG_TYPE : U16 {
    QK8_DIAG_TYPE_UNKNOWN = 0,
    QK8_DIAG_TYPE_DMA = 1,
    QK8_DIAG_TYPE_XOR = 2,
    QK8_DIAG_TYPE_DISK = 3,
    QK8_DIAG_TYPE_MEMORY = 4,
    QK8_DIAG_TYPE_NVRAM = 5,
    QK8_DIAG_TYPE_LINK = 6,
};
enum QK8_DIAG_STATUS : U8 {
    QK8_DIAG_STATUS_SUCCESS = 0,
    QK8_DIAG_STATUS_FAILED = 1,
    QK8_DIAG_STATUS_TIMEDOUT = 2,
    QK8_DIAG_STATUS_UNSUPPORTED = 3,
    QK8_DIAG_STATUS_RESOURCE_UNAVAILABLE = 4,
};
// Mailbox b[4] of a patrol-read pause or resume.
enum QK8_CTRL_OP_SUSPEND_RESUME : U8 {
    QK8_CTRL_OP_SUSPEND_RESUME_PR = 1,
};

// An interval: the units the controller accepts (supportedUnits, a union of
// QK8_EXEC_FREQ_UNIT bits, or reserved in maxFreq), the unit in use and the count.
struct QK8_EXEC_FREQ {
    U8 supportedUnits;  // 0
    U8 unit;            // 1
    U16 value;          // 2
};
static_assert(sizeof(QK8_EXEC_FREQ) == 4);

struct QK8_PR_PROPERTIES {
    QK8_API_HEADER header;    // 0
    QK8_REF ref;              // 8
    U8 opMode;                // 12: QK8_PR_SCHEDULE_OPMODE
    U8 options;               // 13: QK8_PR_OPTIONS bits
    U16 maxPD;                // 14
    U64 nextExec;             // 16: QK8_TIME_STAMP
    QK8_EXEC_FREQ execFreq;   // 24
    QK8_EXEC_FREQ clearFreq;  // 28
    QK8_EXEC_FREQ maxFreq;    // 32
    U8 reserved[4];           // 36
};
static_assert(sizeof(QK8_PR_PROPERTIES) == 40);
static_assert(offsetof(QK8_PR_PROPERTIES, opMode) == 12);
static_assert(offsetof(QK8_PR_PROPERTIES, options) == 13);
static_assert(offsetof(QK8_PR_PROPERTIES, maxPD) == 14);
static_assert(offsetof(QK8_PR_PROPERTIES, nextExec) == 16);
static_assert(offsetof(QK8_PR_PROPERTIES, execFreq) == 24);
static_assert(offsetof(QK8_PR_PROPERTIES, clearFreq) == 28);
static_assert(offsetof(QK8_PR_PROPERTIES, maxFreq) == 32);
static_assert(offsetof(QK8_PR_PROPERTIES, reserved) == 36);

struct QK8_CC_SCHEDULE_PROPERTIES {
    QK8_API_HEADER header;    // 0
    QK8_REF ref;              // 8
    U8 opMode;                // 12: QK8_CC_SCHEDULE_OPMODE
    U8 pad;                   // 13
    U16 maxLD;                // 14
    U64 nextExec;             // 16
    QK8_EXEC_FREQ execFreq;   // 24
    QK8_EXEC_FREQ clearFreq;  // 28
    QK8_EXEC_FREQ maxFreq;    // 32
    U8 reserved[4];           // 36
};
static_assert(sizeof(QK8_CC_SCHEDULE_PROPERTIES) == 40);
static_assert(offsetof(QK8_CC_SCHEDULE_PROPERTIES, maxLD) == 14);
static_assert(offsetof(QK8_CC_SCHEDULE_PROPERTIES, nextExec) == 16);
static_assert(offsetof(QK8_CC_SCHEDULE_PROPERTIES, execFreq) == 24);
static_assert(offsetof(QK8_CC_SCHEDULE_PROPERTIES, maxFreq) == 32);

struct QK8_PR_STATUS {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U32 numIteration;       // 12
    U16 numPdDone;          // 16
    U8 state;               // 18: QK8_PR_STATE
    U8 reserved[5];         // 19
};
static_assert(sizeof(QK8_PR_STATUS) == 24);
static_assert(offsetof(QK8_PR_STATUS, numIteration) == 12);
static_assert(offsetof(QK8_PR_STATUS, numPdDone) == 16);
static_assert(offsetof(QK8_PR_STATUS, state) == 18);

struct QK8_CC_SCHEDULE_STATUS {
    QK8_API_HEADER header;  // 0
    QK8_REF ref;            // 8
    U32 numIteration;       // 12
    U16 numLdDone;          // 16
    U8 state;               // 18: QK8_CC_SCHEDULE_STATE
    U8 reserved[5];         // 19
};
static_assert(sizeof(QK8_CC_SCHEDULE_STATUS) == 24);
static_assert(offsetof(QK8_CC_SCHEDULE_STATUS, numLdDone) == 16);
static_assert(offsetof(QK8_CC_SCHEDULE_STATUS, state) == 18);

struct QK8_DIAG_INFO {
    U16 diagType;            // 0: QK8_DIAG_TYPE
    U8 status;               // 2: QK8_DIAG_STATUS
    U8 pad;                  // 3
    U32 passCount;           // 4
    U64 diagStartTime;       // 8: QK8_TIME_STAMP
    U64 diagCompletionTime;  // 16: QK8_TIME_STAMP
};
static_assert(sizeof(QK8_DIAG_INFO) == 24);
static_assert(offsetof(QK8_DIAG_INFO, status) == 2);
static_assert(offsetof(QK8_DIAG_INFO, passCount) == 4);
static_assert(offsetof(QK8_DIAG_INFO, diagStartTime) == 8);
static_assert(offsetof(QK8_DIAG_INFO, diagCompletionTime) == 16);

struct QK8_DIAG_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_DIAG_INFO _diagInfoArray[1];
};
static_assert(sizeof(QK8_DIAG_INFO_ARRAY) == 32);

#pragma pack(pop)
