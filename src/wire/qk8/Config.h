#pragma once
// Configuration records: arrays and their drives, spans, hot spares with their array
// maps and the maps from arrays and spares to drive allocation units, with their
// counted arrays.
#include <cstddef>

#include "wire/qk8/Common.h"
#include "wire/qk8/Drive.h"

#pragma pack(push, 1)

// Why a drive of a foreign configuration cannot be imported (one u32 per
// persistent id in the reasons array of the foreign configuration read).
enum QK8_FOREIGN_IMPORT_ERROR_CODE : U32 {
    QK8_FOREIGN_IMPORT_ERROR_UNKNOWN = 0,
    QK8_FOREIGN_IMPORT_ERROR_INTERNAL = 1,
    QK8_FOREIGN_IMPORT_ERROR_NOT_SUPPORTED = 2,
    QK8_FOREIGN_IMPORT_ERROR_RAID_PARAM_INVALID = 3,
    QK8_FOREIGN_IMPORT_ERROR_RAID_PARAM_UNSUPPORTED = 4,
    QK8_FOREIGN_IMPORT_ERROR_CONFIG_LIMIT_EXCEEDED = 5,
    QK8_FOREIGN_IMPORT_ERROR_CONFIG_INCOMPLETE = 6,
    QK8_FOREIGN_IMPORT_ERROR_SID_CREDENTIAL_CONFLICT = 7,
    QK8_FOREIGN_IMPORT_ERROR_OCE_IN_PROGRESS = 8,
};

struct QK8_QKARRAY {
    QK8_API_HEADER header;     // 0
    QK8_REF ref;               // 8: qkArrRef
    U8 stripSize;              // 12: a strip of 2^n blocks of 512 bytes
    U8 state;                  // 13
    U16 userDataBlockSize;     // 14
    U64 sizeInBlocksPerAu;     // 16
    U64 maxSizeInBlocksPerAu;  // 24
};
static_assert(sizeof(QK8_QKARRAY) == 32);
static_assert(offsetof(QK8_QKARRAY, stripSize) == 12);
static_assert(offsetof(QK8_QKARRAY, state) == 13);
static_assert(offsetof(QK8_QKARRAY, userDataBlockSize) == 14);
static_assert(offsetof(QK8_QKARRAY, sizeInBlocksPerAu) == 16);
static_assert(offsetof(QK8_QKARRAY, maxSizeInBlocksPerAu) == 24);

struct QK8_QKARRAY_PD_MAP {
    QK8_REF arrayRef;      // 0
    QK8_REF pdRef;         // 4
    U16 enclPersistentId;  // 8
    U16 slot;              // 10
    U16 pdState;           // 12: QK8_PD_STATE
    U16 pad;               // 14
};
static_assert(sizeof(QK8_QKARRAY_PD_MAP) == 16);
static_assert(offsetof(QK8_QKARRAY_PD_MAP, pdRef) == 4);
static_assert(offsetof(QK8_QKARRAY_PD_MAP, enclPersistentId) == 8);
static_assert(offsetof(QK8_QKARRAY_PD_MAP, slot) == 10);
static_assert(offsetof(QK8_QKARRAY_PD_MAP, pdState) == 12);

struct QK8_QKARRAY_PD_AU_MAP {
    QK8_PD_AU_REF pdAuRef;  // 0
    QK8_REF arrayRef;       // 16
    U16 pdAuStatus;         // 20: QK8_PD_AU_STATUS
    U16 reserved;           // 22
};
static_assert(sizeof(QK8_QKARRAY_PD_AU_MAP) == 24);
static_assert(offsetof(QK8_QKARRAY_PD_AU_MAP, arrayRef) == 16);
static_assert(offsetof(QK8_QKARRAY_PD_AU_MAP, pdAuStatus) == 20);

struct QK8_SPAN {
    QK8_REF arrayRef;  // 0
    QK8_REF ldRef;     // 4
};
static_assert(sizeof(QK8_SPAN) == 8);
static_assert(offsetof(QK8_SPAN, ldRef) == 4);

struct QK8_CONFIG_SPAN {
    QK8_API_HEADER header;  // 0
    U16 pdPerSpan;          // 8
    U8 reserved[6];
};
static_assert(sizeof(QK8_CONFIG_SPAN) == 16);
static_assert(offsetof(QK8_CONFIG_SPAN, pdPerSpan) == 8);

// spareType: bit 0 isDedicated, bit 1 isEnclAffinity.
struct QK8_SPARE {
    QK8_API_HEADER header;  // 0
    QK8_REF pdRef;          // 8
    U16 spareType;          // 12
    U16 pad;                // 14
};
static_assert(sizeof(QK8_SPARE) == 16);
static_assert(offsetof(QK8_SPARE, pdRef) == 8);
static_assert(offsetof(QK8_SPARE, spareType) == 12);

struct QK8_SPARE_QKARRAY_MAP {
    QK8_REF pdRef;               // 0
    QK8_REF associatedArrayRef;  // 4
};
static_assert(sizeof(QK8_SPARE_QKARRAY_MAP) == 8);
static_assert(offsetof(QK8_SPARE_QKARRAY_MAP, associatedArrayRef) == 4);

struct QK8_SPARE_AU_QKARRAY_MAP {
    QK8_PD_AU_REF pdAuRef;       // 0
    QK8_REF associatedArrayRef;  // 16
    U16 pdAuStatus;              // 20
    U16 reserved;                // 22
};
static_assert(sizeof(QK8_SPARE_AU_QKARRAY_MAP) == 24);
static_assert(offsetof(QK8_SPARE_AU_QKARRAY_MAP, associatedArrayRef) == 16);
static_assert(offsetof(QK8_SPARE_AU_QKARRAY_MAP, pdAuStatus) == 20);

struct QK8_QKARRAY_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_QKARRAY _qkArrayArray[1];
};
static_assert(sizeof(QK8_QKARRAY_ARRAY) == 40);

struct QK8_QKARRAY_PD_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_QKARRAY_PD_MAP _pdMapArray[1];
};
static_assert(sizeof(QK8_QKARRAY_PD_MAP_ARRAY) == 24);

struct QK8_QKARRAY_PD_AU_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_QKARRAY_PD_AU_MAP _pdAuMapArray[1];
};
static_assert(sizeof(QK8_QKARRAY_PD_AU_MAP_ARRAY) == 32);

struct QK8_SPAN_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SPAN _spanArray[1];
};
static_assert(sizeof(QK8_SPAN_ARRAY) == 16);

struct QK8_SPARE_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SPARE _spareArray[1];
};
static_assert(sizeof(QK8_SPARE_ARRAY) == 24);

struct QK8_SPARE_QKARRAY_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SPARE_QKARRAY_MAP _spareMapArray[1];
};
static_assert(sizeof(QK8_SPARE_QKARRAY_MAP_ARRAY) == 16);

struct QK8_SPARE_AU_QKARRAY_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SPARE_AU_QKARRAY_MAP _spareAuMapArray[1];
};
static_assert(sizeof(QK8_SPARE_AU_QKARRAY_MAP_ARRAY) == 32);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8SpareFields[] = {
    {"spareType.isDedicated", 12, 0, 1},
    {"spareType.isEnclAffinity", 12, 1, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8SpareFieldTable = {
    kQk8SpareFields, sizeof(kQk8SpareFields) / sizeof(kQk8SpareFields[0]), sizeof(QK8_SPARE)};
