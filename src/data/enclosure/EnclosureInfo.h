#pragma once
// The enclosure summary record every enclosure command works with, the INQUIRY fields
// of an enclosure's SES device, and the decoded SES Configuration page.
#include <cstddef>

#include "base/Types.h"

// One per enclosure, made by DriveDataManager::getAllEnclosureList; the caller owns it.
// A count of 255 means not reported.
struct CLI_ENCL_INFO {
    U16 deviceId = 0;  // enclosure persistent id
    U16 enclSesDeviceId = 0xFFFF;
    U16 slotCount = 0;
    U8 index = 0;
    U8 psCount = 0;
    U8 fanCount = 0;
    U8 tempSensorCount = 0;
    U8 alarmCount = 0;
    U8 SIMCount = 0;
    U8 isFault = 0;
    U8 type = 0;
    U8 pdCountSpinup60 = 0;
    U8 enclLevel = 0;
    U8 enclConnectorIndex = 0;
    U8 subtype = 0;
    U16 slotOffset = 0;
    U16 pdCount = 0;  // slots of the slot map that hold a drive
    U8 elemMgmtType = 0;
    U8 enclState = 0;
    U16 pdId[256] = {};
};

// Texts of 8, 16, 4 and 20 characters; the caller zeroes the record first.
struct _ENCL_INQUIRY_DATA {
    char VendorID[20];
    char ProdID[20];
    char ProdRevLevel[20];
    char VendorSpecific[30];
};

constexpr U32 kEnclConfigPageBytes = 4080;

// The SES Configuration page as read, with the offsets of its type descriptor headers.
struct _ENCL_CONFIG_T {
    U32 size;
    U32 typeDsrptHdrOffset;  // bytes of all enclosure descriptors, counted from page byte 8
    U32 typeDsrptHdrLen;
    U32 typeDsrptTxtLen;
    U32 totalElemTypeCnt;
    U8 configPageBuffer[kEnclConfigPageBytes];
};

// SES element types: code, enumerator, count member, status member, entry type.
#define ENCL_ELEM_TYPES(X)                                                                                             \
    X(1, SES_ELMT_DEVICE, deviceCount, deviceStatus, _DEVICE_STATUS_T)                                                 \
    X(2, SES_ELMT_POWER_SUPPLY, powerSupplyCount, powerSupplyStatus, _POWER_SUPPLY_STATUS_T)                           \
    X(3, SES_ELMT_COOLING, coolingCount, coolingStatus, _COOLING_STATUS_T)                                             \
    X(4, SES_ELMT_TEMPERATURE_SENSOR, tempSensorCount, tempSensorStatus, _TEMP_SENSOR_STATUS_T)                        \
    X(5, SES_ELMT_DOOR_LOCK, doorLockCount, doorLockStatus, _DOOR_LOCK_STATUS_T)                                       \
    X(6, SES_ELMT_AUDIBLE_ALARM, alarmCount, alarmStatus, _ALARM_STATUS_T)                                             \
    X(7, SES_ELMT_SES_CONTROLLER_ELECTRONICS, sesCtrlElecCount, sesCtrlElecStatus, _SES_CTRL_ELEC_STATUS_T)            \
    X(8, SES_ELMT_SCC_CONTROLLER_ELECTRONICS, sccCtrlElecCount, sccCtrlElecStatus, _SCC_CTRL_ELEC_STATUS_T)            \
    X(9, SES_ELMT_NONVOLATILE_CACHE, nonVolatileCacheCount, nonVolatileCacheStatus, _NV_CACHE_STATUS_T)                \
    X(10, SES_ELMT_INVALID_OPERATION_REASON, invalidOpReasonCount, invalidOpReasonStatus, _INVALID_OP_REASON_STATUS_T) \
    X(11, SES_ELMT_UNINTERRUPTABLE_POWER_SUPPLY, upsCount, upsStatus, _UPS_STATUS_T)                                   \
    X(12, SES_ELMT_DISPLAY, displayCount, displayStatus, _DISPLAY_STATUS_T)                                            \
    X(13, SES_ELMT_KEY_PAD_ENTRY, keyPadEntryCount, keyPadEntryStatus, _KEY_PAD_ENTRY_STATUS_T)                        \
    X(14, SES_ELMT_ENCLOSURE, enclEntryCount, enclEntryStatus, _ENCL_ENTRY_STATUS_T)                                   \
    X(15, SES_ELMT_SCSI_TRANSCEIVER_PORT, scsiTransceiverPortCount, scsiTransceiverPortStatus,                         \
      _SCSI_TRANSCEIVER_PORT_STATUS_T)                                                                                 \
    X(16, SES_ELMT_LANGUAGE, languageCount, languageStatus, _LANGUAGE_STATUS_T)                                        \
    X(17, SES_ELMT_COMMUNICATION_PORT, comPortCount, comPortStatus, _COM_PORT_STATUS_T)                                \
    X(18, SES_ELMT_VOLTAGE_SENSOR, voltageSensorCount, voltageSensorStatus, _VOLTAGE_SENSOR_STATUS_T)                  \
    X(19, SES_ELMT_CURRENT_SENSOR, currentSensorCount, currentSensorStatus, _CURRENT_SENSOR_STATUS_T)                  \
    X(20, SES_ELMT_SCSI_TARGET_PORT, scsiTargetPortCount, scsiTargetPortStatus, _SCSI_TARGET_PORT_STATUS_T)            \
    X(21, SES_ELMT_SCSI_INITIATOR_PORT, scsiInitiatorPortCount, scsiInitiatorPortStatus,                               \
      _SCSI_INITIATOR_PORT_STATUS_T)                                                                                   \
    X(22, SES_ELMT_SIMPLE_SUB_ENCLOSURE, simpleSubEnclCount, simpleSubEnclStatus, _SIMPLE_SUB_ENCL_STATUS_T)           \
    X(23, SES_ELMT_ARRAY_DEVICE, arrayDeviceCount, arrayDeviceStatus, _ARRAY_DEVICE_STATUS_T)                          \
    X(24, SES_ELMT_SAS_EXPANDER, sasExpanderCount, sasExpanderStatus, _SAS_EXPANDER_STATUS_T)                          \
    X(25, SES_ELMT_SAS_CONNECTOR, sasConnectorCount, sasConnectorStatus, _SAS_CONNECTOR_STATUS_T)

enum ENCL_ELEM_TYPE : U8 {
#define ENCL_ELEM_ENUM(code, name, count, status, entry) name = code,
    ENCL_ELEM_TYPES(ENCL_ELEM_ENUM)
#undef ENCL_ELEM_ENUM
};
constexpr U8 kEnclElemTypes = 25;

enum ENCL_ELEM_STATUS : U8 {
    ENCL_ELEM_STATUS_UNSUPPORTED = 0,
    ENCL_ELEM_STATUS_OK = 1,
    ENCL_ELEM_STATUS_CRITICAL = 2,
    ENCL_ELEM_STATUS_NON_CRITICAL = 3,
    ENCL_ELEM_STATUS_UNRECOVERABLE = 4,
    ENCL_ELEM_STATUS_NOT_INSTALLED = 5,
    ENCL_ELEM_STATUS_UNKNOWN = 6,
    ENCL_ELEM_STATUS_NOT_AVAILABLE = 7,
    ENCL_ELEM_STATUS_NO_ACCESS_ALLOWED = 8,
};

enum _SES_DIAGNOSTIC_PG_OPCODE : U8 {
    SES_DPO_SUPPORTED_DPS = 0,
    SES_DPO_CONFIG_DP = 1,
    SES_DPO_STS_DP = 2,
};

// One element's status: its four bytes as read from the Enclosure Status page and
// its status code (the low 4 bits of the first).
struct _ENCL_ELEM_STATUS_T {
    U32 statusPage;
    U32 statusVal;
};
#define ENCL_ELEM_ENTRY(code, name, count, status, entry) using entry = _ENCL_ELEM_STATUS_T;
ENCL_ELEM_TYPES(ENCL_ELEM_ENTRY)
#undef ENCL_ELEM_ENTRY

// The decoded SES status of an enclosure. The status entries are one run from
// `deviceStatus` on, grouped by type in type order (each group as long as its count),
// continuing past the declared end into the caller's allocation of
// kEnclStatusRecordBytes; the declared status members are not group heads.
struct _ENCL_STATUS_EX_T {
    U32 size;
    U8 reserved1[2];
#define ENCL_ELEM_COUNT(code, name, count, status, entry) U8 count;
    ENCL_ELEM_TYPES(ENCL_ELEM_COUNT)
#undef ENCL_ELEM_COUNT
    U8 reserved2[101];
#define ENCL_ELEM_STATUS_MEMBER(code, name, count, status, entry) entry status;
    ENCL_ELEM_TYPES(ENCL_ELEM_STATUS_MEMBER)
#undef ENCL_ELEM_STATUS_MEMBER
};
static_assert(offsetof(_ENCL_STATUS_EX_T, deviceCount) == 6);
static_assert(offsetof(_ENCL_STATUS_EX_T, sasConnectorCount) == 30);
static_assert(offsetof(_ENCL_STATUS_EX_T, deviceStatus) == 132);

// What the enclosure show gives getEnclStatus, and the status entries it holds.
constexpr U32 kEnclStatusRecordBytes = 8192;
constexpr U32 kEnclStatusEntries =
    (kEnclStatusRecordBytes - offsetof(_ENCL_STATUS_EX_T, deviceStatus)) / sizeof(_ENCL_ELEM_STATUS_T);
static_assert(kEnclStatusEntries == 1007);
