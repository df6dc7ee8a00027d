#pragma once
// Energy pack (cache backup power) records: status, detailed status, vital product
// data and properties, each a union of the views of a supercapacitor and a battery,
// with the named bit fields of the status and the manufacturing date.
#include <cstddef>

#include "wire/qk8/Common.h"
#include "wire/qk8/Schedule.h"  // QK8_EXEC_FREQ

#pragma pack(push, 1)

enum QK8_ENERGY_PACK_TYPE : U8 {
    QK8_ENERGY_PACK_TYPE_NONE = 0,
    QK8_ENERGY_PACK_TYPE_SUPERCAP = 1,
    QK8_ENERGY_PACK_TYPE_BATTERY = 2,
};

// A battery's automatic learn modes (`autoLearnMode`).
enum QK8_AUTO_LEARN_MODE : U8 {
    QK8_AUTO_LEARN_MODE_AUTO = 0,
    QK8_AUTO_LEARN_MODE_DISABLED = 1,
    QK8_AUTO_LEARN_MODE_WARNING = 2,
};

// The firmware's status bits; kQk8EnergyPackFwStatusFields names them.
union QK8_ENERGY_PACK_FW_STATUS {
    U32 w;
};
static_assert(sizeof(QK8_ENERGY_PACK_FW_STATUS) == 4);

struct QK8_ENERGY_PACK_STATUS {
    QK8_API_HEADER header;               // 0
    U8 energyPackType;                   // 8: QK8_ENERGY_PACK_TYPE
    U8 energyPackSubType;                // 9
    U8 reserved[2];                      // 10
    U32 capabilities;                    // 12: bit 0 manualLearn, bit 1 scheduleLearn
    U16 voltage;                         // 16: millivolts
    S16 temperature;                     // 18: degrees Celsius
    QK8_ENERGY_PACK_FW_STATUS fwStatus;  // 20
    U32 fwStatusErrorMask;               // 24
    U32 fwStatusWarningMask;             // 28
};
static_assert(sizeof(QK8_ENERGY_PACK_STATUS) == 32);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, energyPackType) == 8);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, energyPackSubType) == 9);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, capabilities) == 12);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, voltage) == 16);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, temperature) == 18);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, fwStatus) == 20);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, fwStatusErrorMask) == 24);
static_assert(offsetof(QK8_ENERGY_PACK_STATUS, fwStatusWarningMask) == 28);

union QK8_ENERGY_PACK_DETAILED_STATUS {
    struct {
        QK8_API_HEADER header;  // 0
        U8 energyPackType;      // 8
        U8 energyPackSubType;   // 9
        U8 pad[22];             // 10
    } supercapStatus;
    struct {
        QK8_API_HEADER header;            // 0
        U8 energyPackType;                // 8
        U8 energyPackSubType;             // 9
        U16 gasGaugeStatus;               // 10
        U16 chargerStatus;                // 12
        U8 relativeStateOfCharge;         // 14
        U8 absoluteStateOfCharge;         // 15
        U16 remainingCapacity;            // 16
        U16 fullChargeCapacity;           // 18
        U16 runTimeToEmptyInMinutes;      // 20
        U16 averageTimeToEmptyInMinutes;  // 22
        U16 averageTimeToFullInMinutes;   // 24
        U16 cycleCount;                   // 26
        U16 maxError;                     // 28
        U16 remainingCapacityAlarm;       // 30
        U16 reminingTimeAlarmInMinutes;   // 32
        S16 current;                      // 34
        U8 reserved[4];                   // 36
    } batteryStatus;
    struct {
        QK8_API_HEADER header;         // 0
        U8 energyPackType;             // 8
        U8 energyPackSubType;          // 9
        U8 backupPowerStatus;          // 10
        U8 pad;                        // 11
        U32 loadInMilliWatts;          // 12
        U32 backupTimeInMilliSeconds;  // 16
        U32 backupPowerChargeTime;     // 20
    } mcBatteryStatus;
};
static_assert(sizeof(QK8_ENERGY_PACK_DETAILED_STATUS) == 40);
static_assert(sizeof(QK8_ENERGY_PACK_DETAILED_STATUS::supercapStatus) == 32);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, supercapStatus.pad) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.gasGaugeStatus) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.chargerStatus) == 12);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.relativeStateOfCharge) == 14);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.absoluteStateOfCharge) == 15);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.remainingCapacity) == 16);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.fullChargeCapacity) == 18);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.runTimeToEmptyInMinutes) == 20);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.averageTimeToEmptyInMinutes) == 22);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.averageTimeToFullInMinutes) == 24);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.cycleCount) == 26);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.maxError) == 28);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.remainingCapacityAlarm) == 30);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.reminingTimeAlarmInMinutes) == 32);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.current) == 34);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, batteryStatus.reserved) == 36);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, mcBatteryStatus.backupPowerStatus) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, mcBatteryStatus.loadInMilliWatts) == 12);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, mcBatteryStatus.backupTimeInMilliSeconds) == 16);
static_assert(offsetof(QK8_ENERGY_PACK_DETAILED_STATUS, mcBatteryStatus.backupPowerChargeTime) == 20);

// dateOfMfg: bits 0-4 day, 5-8 month, 9-15 year (kQk8*VpdFields).
union QK8_ENERGY_PACK_VPD_INFO {
    struct {
        QK8_API_HEADER header;    // 0
        U8 energyPackType;        // 8
        U8 energyPackSubType;     // 9
        U16 pcbVersionNo;         // 10
        U16 packVersionNo;        // 12
        U16 serialNo;             // 14
        U16 dateOfMfg;            // 16
        U16 designCapacity;       // 18
        U8 mfgName[11];           // 20
        U8 pad1;                  // 31
        U16 capAssemblerNo;       // 32
        U8 deviceChemistry[5];    // 34
        U8 pcbAssmNo[11];         // 39
        U8 packAssmNo[11];        // 50
        U8 pad2;                  // 61
        S16 criticalTemperature;  // 62
        S16 maxTemperature;       // 64
        U16 designVoltage;        // 66
        U8 deviceName[8];         // 68
        U8 moduleVersion[8];      // 76
        U8 pad[4];                // 84
        U8 vendorInfo[32];        // 88
    } supercapVpd;
    struct {
        QK8_API_HEADER header;      // 0
        U8 energyPackType;          // 8
        U8 energyPackSubType;       // 9
        U16 dateOfMfg;              // 10
        U16 designCapacity;         // 12
        U16 designVoltage;          // 14
        U16 specificationInfo;      // 16
        U16 serialNumber;           // 18
        U16 packStatConfiguration;  // 20
        U8 mfgName[10];             // 22
        U8 deviceName[8];           // 32
        U8 deviceChemistry[5];      // 40
        U8 mfgData[8];              // 45
        U8 transparentLearns;       // 53
        U8 moduleVersion[8];        // 54
        U8 appData;                 // 62
        U8 pad[1];                  // 63
        U8 vendorInfo[32];          // 64
    } batteryVpd;
};
static_assert(sizeof(QK8_ENERGY_PACK_VPD_INFO) == 120);
static_assert(sizeof(QK8_ENERGY_PACK_VPD_INFO::supercapVpd) == 120);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.pcbVersionNo) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.packVersionNo) == 12);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.serialNo) == 14);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.dateOfMfg) == 16);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.designCapacity) == 18);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.mfgName) == 20);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.pad1) == 31);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.capAssemblerNo) == 32);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.deviceChemistry) == 34);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.pcbAssmNo) == 39);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.packAssmNo) == 50);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.pad2) == 61);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.criticalTemperature) == 62);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.maxTemperature) == 64);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.designVoltage) == 66);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.deviceName) == 68);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.moduleVersion) == 76);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.pad) == 84);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, supercapVpd.vendorInfo) == 88);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.dateOfMfg) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.designCapacity) == 12);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.designVoltage) == 14);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.specificationInfo) == 16);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.serialNumber) == 18);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.packStatConfiguration) == 20);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.mfgName) == 22);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.deviceName) == 32);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.deviceChemistry) == 40);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.mfgData) == 45);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.transparentLearns) == 53);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.moduleVersion) == 54);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.appData) == 62);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.pad) == 63);
static_assert(offsetof(QK8_ENERGY_PACK_VPD_INFO, batteryVpd.vendorInfo) == 64);

union QK8_ENERGY_PACK_PROPERTIES {
    struct {
        QK8_API_HEADER header;  // 0
        U8 energyPackType;      // 8
        U8 energyPackSubType;   // 9
        U8 pad[22];             // 10
    } supercapProp;
    struct {
        QK8_API_HEADER header;   // 0
        U8 energyPackType;       // 8
        U8 energyPackSubType;    // 9
        U8 bbuMode;              // 10
        U8 autoLearnMode;        // 11
        U8 learnDelayInterval;   // 12
        U8 pad[7];               // 13
        QK8_EXEC_FREQ execFreq;  // 20
        U64 nextExec;            // 24: QK8_TIME_STAMP
        U64 lastExec;            // 32: QK8_TIME_STAMP
    } batteryProp;
};
static_assert(sizeof(QK8_ENERGY_PACK_PROPERTIES) == 40);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, supercapProp.pad) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.bbuMode) == 10);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.autoLearnMode) == 11);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.learnDelayInterval) == 12);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.pad) == 13);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.execFreq.supportedUnits) == 20);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.execFreq.unit) == 21);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.execFreq.value) == 22);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.nextExec) == 24);
static_assert(offsetof(QK8_ENERGY_PACK_PROPERTIES, batteryProp.lastExec) == 32);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8EnergyPackStatusFields[] = {
    {"capabilities.manualLearn", 12, 0, 1},
    {"capabilities.scheduleLearn", 12, 1, 1},
};

// The bits of QK8_ENERGY_PACK_FW_STATUS, read at offset 0 of the word.
inline constexpr QK8_FIELD kQk8EnergyPackFwStatusFields[] = {
    {"cacheOffloadNotReady", 0, 0, 1}, {"packMissing", 0, 1, 1},
    {"voltageLow", 0, 2, 1},           {"temperatureHigh", 0, 3, 1},
    {"chargeActive", 0, 4, 1},         {"dischargeActive", 0, 5, 1},
    {"learnCycleRequested", 0, 6, 1},  {"learnCycleActive", 0, 7, 1},
    {"learnCycleFailed", 1, 0, 1},     {"learnCycleTimeout", 1, 1, 1},
    {"i2cErrorsDetected", 1, 2, 1},    {"replacePack", 1, 3, 1},
    {"remainingCapacityLow", 1, 4, 1}, {"periodicLearnRequired", 1, 5, 1},
    {"nonTransparentLearn", 1, 6, 1},  {"noSpace", 1, 7, 1},
    {"predictiveFailure", 2, 0, 1},    {"microcodeUpdateReqd", 2, 1, 1},
    {"cableFailure", 2, 2, 1},
};

inline constexpr QK8_FIELD kQk8SupercapVpdDateFields[] = {
    {"dateOfMfg.day", 16, 0, 5},
    {"dateOfMfg.month", 16, 5, 4},
    {"dateOfMfg.year", 17, 1, 7},
};
inline constexpr QK8_FIELD kQk8BatteryVpdDateFields[] = {
    {"dateOfMfg.day", 10, 0, 5},
    {"dateOfMfg.month", 10, 5, 4},
    {"dateOfMfg.year", 11, 1, 7},
};

inline constexpr QK8_FIELD_TABLE kQk8EnergyPackStatusFieldTable = {
    kQk8EnergyPackStatusFields, sizeof(kQk8EnergyPackStatusFields) / sizeof(kQk8EnergyPackStatusFields[0]),
    sizeof(QK8_ENERGY_PACK_STATUS)};
inline constexpr QK8_FIELD_TABLE kQk8EnergyPackFwStatusFieldTable = {
    kQk8EnergyPackFwStatusFields, sizeof(kQk8EnergyPackFwStatusFields) / sizeof(kQk8EnergyPackFwStatusFields[0]),
    sizeof(QK8_ENERGY_PACK_FW_STATUS)};
inline constexpr QK8_FIELD_TABLE kQk8SupercapVpdDateFieldTable = {
    kQk8SupercapVpdDateFields, sizeof(kQk8SupercapVpdDateFields) / sizeof(kQk8SupercapVpdDateFields[0]),
    sizeof(QK8_ENERGY_PACK_VPD_INFO)};
inline constexpr QK8_FIELD_TABLE kQk8BatteryVpdDateFieldTable = {
    kQk8BatteryVpdDateFields, sizeof(kQk8BatteryVpdDateFields) / sizeof(kQk8BatteryVpdDateFields[0]),
    sizeof(QK8_ENERGY_PACK_VPD_INFO)};
