#pragma once
// Snapdumps: the debug images the controller keeps, the request for one piece of a
// dump, and the snapdump properties.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_SNAPDUMP_TRIGGER : U8 {
    QK8_SNAPDUMP_TRIGGER_UNKNOWN = 0,
    QK8_SNAPDUMP_TRIGGER_FW = 1,
    QK8_SNAPDUMP_TRIGGER_ONDEMAND = 2,
    QK8_SNAPDUMP_TRIGGER_HOSTDIAG = 3,
    QK8_SNAPDUMP_TRIGGER_VELMOR = 4,
};

// capabilities: bits in kQk8SnapdumpPropertiesFields.
struct QK8_SNAPDUMP_PROPERTIES {
    QK8_API_HEADER header;       // 0
    QK8_REF ref;                 // 8
    U8 pad;                      // 12
    U8 maxPowerCyclePersistent;  // 13
    U16 capabilities;            // 14
};
static_assert(sizeof(QK8_SNAPDUMP_PROPERTIES) == 16);
static_assert(offsetof(QK8_SNAPDUMP_PROPERTIES, maxPowerCyclePersistent) == 13);
static_assert(offsetof(QK8_SNAPDUMP_PROPERTIES, capabilities) == 14);

struct QK8_SNAPDUMP_INFO {
    QK8_API_HEADER header;    // 0
    U64 snapDumpTime;         // 8: QK8_TIME_STAMP
    U32 snapDumpSizeInBytes;  // 16
    U8 snapDumpId;            // 20
    U8 snapDumpTrigger;       // 21: QK8_SNAPDUMP_TRIGGER
    U16 snapDumpExtId;        // 22
};
static_assert(sizeof(QK8_SNAPDUMP_INFO) == 24);
static_assert(offsetof(QK8_SNAPDUMP_INFO, snapDumpTime) == 8);
static_assert(offsetof(QK8_SNAPDUMP_INFO, snapDumpSizeInBytes) == 16);
static_assert(offsetof(QK8_SNAPDUMP_INFO, snapDumpId) == 20);
static_assert(offsetof(QK8_SNAPDUMP_INFO, snapDumpTrigger) == 21);
static_assert(offsetof(QK8_SNAPDUMP_INFO, snapDumpExtId) == 22);

struct QK8_SNAPDUMP_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SNAPDUMP_INFO _snapDumpInfoArray[1];
};
static_assert(sizeof(QK8_SNAPDUMP_INFO_ARRAY) == 32);

struct QK8_SNAPDUMP_DATA_REQUEST {
    QK8_API_HEADER header;   // 0
    U32 requestedOffset;     // 8
    U32 requestedByteCount;  // 12
    U8 snapDumpId;           // 16
    U8 pad;                  // 17
    U16 snapDumpExtId;       // 18
    U8 reserved[4];          // 20
};
static_assert(sizeof(QK8_SNAPDUMP_DATA_REQUEST) == 24);
static_assert(offsetof(QK8_SNAPDUMP_DATA_REQUEST, requestedOffset) == 8);
static_assert(offsetof(QK8_SNAPDUMP_DATA_REQUEST, requestedByteCount) == 12);
static_assert(offsetof(QK8_SNAPDUMP_DATA_REQUEST, snapDumpId) == 16);
static_assert(offsetof(QK8_SNAPDUMP_DATA_REQUEST, snapDumpExtId) == 18);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8SnapdumpPropertiesFields[] = {
    {"capabilities.fwTriggeredSnapDump", 14, 0, 1},   {"capabilities.onDemandSnapDump", 14, 1, 1},
    {"capabilities.clearAllSnapDump", 14, 2, 1},      {"capabilities.faultSpecificDebug", 14, 3, 1},
    {"capabilities.ctrlFuncSpecificDebug", 14, 4, 1}, {"capabilities.debugPersistedInFlash", 14, 5, 1},
    {"capabilities.prepareSnapDump", 14, 6, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8SnapdumpPropertiesFieldTable = {
    kQk8SnapdumpPropertiesFields, sizeof(kQk8SnapdumpPropertiesFields) / sizeof(kQk8SnapdumpPropertiesFields[0]),
    sizeof(QK8_SNAPDUMP_PROPERTIES)};
