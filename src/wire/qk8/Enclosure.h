#pragma once
// Enclosure records of the enclosure information request: enclosures, slot maps,
// partner lists, connector (receptacle) maps and OEM information, each a counted
// array, with their enumerations and named bit fields.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_ENCL_TYPE : U8 {
    QK8_ENCL_TYPE_UNKNOWN = 0,
    QK8_ENCL_TYPE_VIRTUAL = 1,
    QK8_ENCL_TYPE_SAS = 2,
    QK8_ENCL_MANAGED_PCIE_SWITCH = 3,
};

enum QK8_ENCL_PROXIMITY : U8 {
    QK8_ENCL_PROXIMITY_UNKNOWN = 0,
    QK8_ENCL_PROXIMITY_INTERNAL = 1,
    QK8_ENCL_PROXIMITY_EXTERNAL = 2,
    QK8_ENCL_PROXIMITY_ONBOARD = 3,
};

enum QK8_ENCL_STATE : U8 {
    QK8_ENCL_STATE_UNKNOWN = 0,
    QK8_ENCL_STATE_OPTIMAL = 1,
    QK8_ENCL_STATE_FAULTY = 2,
    QK8_ENCL_STATE_NEEDS_ATTENTION = 3,
};

enum QK8_ENCL_SUBTYPE : U8 {
    QK8_ENCL_SUBTYPE_UNKNOWN = 0,
    QK8_ENCL_SUBTYPE_GENERIC = 1,
    QK8_ENCL_SUBTYPE_SGPIO = 2,
    QK8_ENCL_SUBTYPE_UBM = 3,
    QK8_ENCL_SUBTYPE_PCIE4 = 4,
    QK8_ENCL_SUBTYPE_PCIE5 = 5,
    QK8_ENCL_SUBTYPE_IOM = 16,
};

// A slot's status (slot map info bits 0-1) and its power status (bits 2-3).
enum QK8_ENCL_SLOT_STATUS : U8 {
    QK8_ENCL_SLOT_STATUS_GOOD = 1,
    QK8_ENCL_SLOT_STATUS_BAD = 2,
    QK8_ENCL_SLOT_STATUS_NO_ACCESS = 3,
};
enum QK8_ENCL_SLOT_DFC_STATUS : U8 {
    QK8_ENCL_SLOT_DFC_STATUS_ON = 1,
    QK8_ENCL_SLOT_DFC_STATUS_OFF = 2,
};

// Slot power operations (mailbox byte 6 of the slot power request).
enum QK8_ENCL_SLOT_DFC_PD_POWER_OP : U8 {
    QK8_ENCL_SLOT_DFC_PD_POWER_ON = 0,
    QK8_ENCL_SLOT_DFC_PD_POWER_OFF = 1,
    QK8_ENCL_SLOT_DFC_PD_POWER_CYCLE = 2,
    QK8_ENCL_SLOT_DFC_PD_POWER_INVALID = 255,
};

struct QK8_ENCL_INFO {
    QK8_API_HEADER header;    // 0
    U8 enclLogicalID[8];      // 8
    U16 enclPersistentId;     // 16
    U16 enclSesPersistentId;  // 18
    U8 type;                  // 20
    U8 subtype;               // 21
    U8 proximity;             // 22
    U8 isFault;               // 23
    U16 slotCount;            // 24
    U8 psCount;               // 26
    U8 fanCount;              // 27
    U8 tempSensorCount;       // 28
    U8 alarmCount;            // 29
    U8 SIMCount;              // 30
    U8 enclLevel;             // 31
    U8 elemMgmtType;          // 32
    U8 enclState;             // 33
    U8 reserved[6];           // 34
};
static_assert(sizeof(QK8_ENCL_INFO) == 40);
static_assert(offsetof(QK8_ENCL_INFO, enclLogicalID) == 8);
static_assert(offsetof(QK8_ENCL_INFO, enclPersistentId) == 16);
static_assert(offsetof(QK8_ENCL_INFO, enclSesPersistentId) == 18);
static_assert(offsetof(QK8_ENCL_INFO, type) == 20);
static_assert(offsetof(QK8_ENCL_INFO, subtype) == 21);
static_assert(offsetof(QK8_ENCL_INFO, proximity) == 22);
static_assert(offsetof(QK8_ENCL_INFO, isFault) == 23);
static_assert(offsetof(QK8_ENCL_INFO, slotCount) == 24);
static_assert(offsetof(QK8_ENCL_INFO, psCount) == 26);
static_assert(offsetof(QK8_ENCL_INFO, fanCount) == 27);
static_assert(offsetof(QK8_ENCL_INFO, tempSensorCount) == 28);
static_assert(offsetof(QK8_ENCL_INFO, alarmCount) == 29);
static_assert(offsetof(QK8_ENCL_INFO, SIMCount) == 30);
static_assert(offsetof(QK8_ENCL_INFO, enclLevel) == 31);
static_assert(offsetof(QK8_ENCL_INFO, elemMgmtType) == 32);
static_assert(offsetof(QK8_ENCL_INFO, enclState) == 33);
static_assert(offsetof(QK8_ENCL_INFO, reserved) == 34);

struct QK8_ENCL_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_ENCL_INFO _enclInfoArray[1];
};
static_assert(sizeof(QK8_ENCL_INFO_ARRAY) == 48);

// info: bits 0-1 slot status, bits 2-3 DFC power status.
struct QK8_ENCL_SLOT_MAP {
    U16 enclPersistentId;  // 0
    U16 slot;              // 2
    U16 pdPersistentId;    // 4: 0xFFFF for an empty slot
    U8 info;               // 6
    U8 reserved;           // 7
};
static_assert(sizeof(QK8_ENCL_SLOT_MAP) == 8);
static_assert(offsetof(QK8_ENCL_SLOT_MAP, slot) == 2);
static_assert(offsetof(QK8_ENCL_SLOT_MAP, pdPersistentId) == 4);
static_assert(offsetof(QK8_ENCL_SLOT_MAP, info) == 6);

struct QK8_ENCL_SLOT_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_ENCL_SLOT_MAP _enclSlotMapArray[1];
};
static_assert(sizeof(QK8_ENCL_SLOT_MAP_ARRAY) == 16);

// Declared with room for one partner; the element is sizeOfEachElementInBytes long.
struct QK8_ENCL_PARTNER_LIST {
    U8 enclPartnerCount;              // 0
    U8 reserved[5];                   // 1
    U16 enclPartnerPersistentIds[1];  // 6
};
static_assert(sizeof(QK8_ENCL_PARTNER_LIST) == 8);
static_assert(offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) == 6);

struct QK8_ENCL_PARTNER_LIST_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_ENCL_PARTNER_LIST _enclPartnerListArray[1];
};
static_assert(sizeof(QK8_ENCL_PARTNER_LIST_ARRAY) == 16);

// Declared with room for one connector index.
struct QK8_ENCL_RECEPTACLE_MAP {
    U16 enclPersistentId;   // 0
    U8 reserved[4];         // 2
    U8 receptacleCount;     // 6
    U8 receptacleIndex[1];  // 7
};
static_assert(sizeof(QK8_ENCL_RECEPTACLE_MAP) == 8);
static_assert(offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleCount) == 6);
static_assert(offsetof(QK8_ENCL_RECEPTACLE_MAP, receptacleIndex) == 7);

struct QK8_ENCL_RECEPTACLE_MAP_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_ENCL_RECEPTACLE_MAP _enclReceptacleMapArray[1];
};
static_assert(sizeof(QK8_ENCL_RECEPTACLE_MAP_ARRAY) == 16);

struct QK8_ENCL_OEM_INFO {
    QK8_API_HEADER header;  // 0
    U32 capabilities;       // 8: bits in kQk8EnclOemInfoFields
    U16 enclPersistentId;   // 12
    U8 name[64];            // 14
    union {
        U16 boxNumber;
        U16 chassisId;
        U16 bayId;
        U16 backplaneId;
    } id;  // 78
};
static_assert(sizeof(QK8_ENCL_OEM_INFO) == 80);
static_assert(offsetof(QK8_ENCL_OEM_INFO, capabilities) == 8);
static_assert(offsetof(QK8_ENCL_OEM_INFO, enclPersistentId) == 12);
static_assert(offsetof(QK8_ENCL_OEM_INFO, name) == 14);
static_assert(offsetof(QK8_ENCL_OEM_INFO, id) == 78);

struct QK8_ENCL_OEM_INFO_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_ENCL_OEM_INFO _enclOemInfoArray[1];
};
static_assert(sizeof(QK8_ENCL_OEM_INFO_ARRAY) == 88);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8EnclSlotMapFields[] = {
    {"info.status", 6, 0, 2},
    {"info.dfcStatus", 6, 2, 2},
};
inline constexpr QK8_FIELD kQk8EnclOemInfoFields[] = {
    {"capabilities.name", 8, 0, 1},  {"capabilities.boxNumber", 8, 1, 1},   {"capabilities.chassisId", 8, 2, 1},
    {"capabilities.bayId", 8, 3, 1}, {"capabilities.backplaneId", 8, 4, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8EnclSlotMapFieldTable = {
    kQk8EnclSlotMapFields, sizeof(kQk8EnclSlotMapFields) / sizeof(kQk8EnclSlotMapFields[0]), sizeof(QK8_ENCL_SLOT_MAP)};
inline constexpr QK8_FIELD_TABLE kQk8EnclOemInfoFieldTable = {
    kQk8EnclOemInfoFields, sizeof(kQk8EnclOemInfoFields) / sizeof(kQk8EnclOemInfoFields[0]), sizeof(QK8_ENCL_OEM_INFO)};
