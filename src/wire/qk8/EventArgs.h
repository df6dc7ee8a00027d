#pragma once
// The firmware's event argument formats: what follows the 8-byte header of an event's
// argument entry, chosen by the event's argument type. Wire format, little-endian,
// packed; offsets count from the start of the argument data. Text fields hold at most
// their declared bytes and need not end in a NUL.
#include <cstddef>

#include "wire/qk8/Common.h"
#include "wire/qk8/Drive.h"

#pragma pack(push, 1)

enum QK8_EVT_ARG_TYPE : U16 {
    QK8_EVT_ARG_TYPE_NONE = 0,
    QK8_EVT_ARG_TYPE_GENERIC = 1,
    QK8_EVT_ARG_TYPE_BITMAP = 2,
    QK8_EVT_ARG_TYPE_STR = 3,
    QK8_EVT_ARG_TYPE_HEX_DUMP = 4,
    QK8_EVT_ARG_TYPE_CTRL_BOOT = 16,
    QK8_EVT_ARG_TYPE_LD = 18,
    QK8_EVT_ARG_TYPE_LD_STRIP = 19,
    QK8_EVT_ARG_TYPE_LD_CC_CORRECTION_COUNT = 20,
    QK8_EVT_ARG_TYPE_LD_LBA = 21,
    QK8_EVT_ARG_TYPE_LD_LBA_PD_AU_LBA = 22,
    QK8_EVT_ARG_TYPE_LD_PROG = 23,
    QK8_EVT_ARG_TYPE_LD_OPERATION_DELAYED = 24,
    QK8_EVT_ARG_TYPE_LD_PROP = 25,
    QK8_EVT_ARG_TYPE_LD_ACCESS_POLICY = 26,
    QK8_EVT_ARG_TYPE_LD_PROP_NAME = 27,
    QK8_EVT_ARG_TYPE_LD_STATE = 28,
    QK8_EVT_ARG_TYPE_PD = 29,
    QK8_EVT_ARG_TYPE_PD_AU = 30,
    QK8_EVT_ARG_TYPE_ENCL = 31,
    QK8_EVT_ARG_TYPE_PD_POWER_STATE = 32,
    QK8_EVT_ARG_TYPE_PD_ERR = 33,
    QK8_EVT_ARG_TYPE_PD_PATHINFO = 35,
    QK8_EVT_ARG_TYPE_PD_AU_LBA = 36,
    QK8_EVT_ARG_TYPE_PD_AU_PROG = 37,
    QK8_EVT_ARG_TYPE_PD_STATE = 38,
    QK8_EVT_ARG_TYPE_PD_AU_STATUS = 39,
    QK8_EVT_ARG_TYPE_PCI = 40,
    QK8_EVT_ARG_TYPE_RATE = 41,
    QK8_EVT_ARG_TYPE_PD_SPARE = 42,
    QK8_EVT_ARG_TYPE_ENCL_INDEX = 43,
    QK8_EVT_ARG_TYPE_PD_TEMP = 44,
    QK8_EVT_ARG_TYPE_PORT_PHY = 45,
    QK8_EVT_ARG_TYPE_PD_MISSING = 46,
    QK8_EVT_ARG_TYPE_PD_PD = 47,
    QK8_EVT_ARG_TYPE_PD_FRU = 48,
    QK8_EVT_ARG_TYPE_PD_LIFE = 49,
    QK8_EVT_ARG_TYPE_CDB_SENSE = 52,
    QK8_EVT_ARG_TYPE_DIAG_PASS = 53,
    QK8_EVT_ARG_TYPE_DIAG_FAIL = 54,
    QK8_EVT_ARG_TYPE_TIME = 57,
    QK8_EVT_ARG_TYPE_CTRL_REBUILD_OPERATING_MODE = 73,
    QK8_EVT_ARG_TYPE_ENCL_STATE_CHANGE = 77,
    QK8_EVT_ARG_TYPE_SVN_INFO = 81,
};

// Event codes whose texts differ.
enum : U16 {
    QK8_EVT_LD_CC_INCONSISTENT_PARITY_LOGGING_DISABLED = 296,
    QK8_EVT_PD_POWER_STATE_CHANGE_FAILED = 591,
    QK8_EVT_FWUPDATE_EFUSE_SEC_VER_UPDATE_FAILED = 758,
};

// ---- Recurring parts ----

struct QK8_EVT_ARG_LD {
    QK8_REF ref;  // 0: its first U16 is the target id
    U8 reserved[12];
};
static_assert(sizeof(QK8_EVT_ARG_LD) == 16);

// capabilities: bit 0 boxNumber, 1 chassisId, 2 bayId, 3 backplaneId.
struct QK8_EVT_ARG_ENCL {
    U8 enclLogicalID[8];    // 0
    U16 enclPersistentId;   // 8
    U16 capabilities;       // 10
    U16 id;                 // 12
    U8 enclLevel;           // 14
    U8 reserved[8];         // 15
    U8 receptacleCount;     // 23
    U8 receptacleIndex[8];  // 24
};
static_assert(sizeof(QK8_EVT_ARG_ENCL) == 32);
static_assert(offsetof(QK8_EVT_ARG_ENCL, enclLevel) == 14);
static_assert(offsetof(QK8_EVT_ARG_ENCL, receptacleCount) == 23);

struct QK8_EVT_ARG_PD {
    QK8_REF ref;            // 0: its first U16 is the persistent id
    QK8_EVT_ARG_ENCL encl;  // 4
    U16 slotNumber;         // 36
    U8 pad[2];
    U64 sasAddr;  // 40
};
static_assert(sizeof(QK8_EVT_ARG_PD) == 48);
static_assert(offsetof(QK8_EVT_ARG_PD, slotNumber) == 36);
static_assert(offsetof(QK8_EVT_ARG_PD, sasAddr) == 40);

struct QK8_EVT_ARG_PD_AU {
    QK8_PD_AU_REF ref;      // 0
    QK8_EVT_ARG_ENCL encl;  // 16
    U16 slotNumber;         // 48
    U8 reserved[6];
};
static_assert(sizeof(QK8_EVT_ARG_PD_AU) == 56);
static_assert(offsetof(QK8_EVT_ARG_PD_AU, slotNumber) == 48);

struct QK8_EVT_PCI {
    U16 vendorId;
    U16 devId;
    U16 subVendorId;
    U16 subDevId;
    U8 chipRevision[8];
};
static_assert(sizeof(QK8_EVT_PCI) == 16);

// ---- One record per argument type ----

struct QK8_EVT_ARG_GENERIC {
    U64 number;
};

struct QK8_EVT_ARG_HEX_DUMP {
    U16 length;
    U8 data[1];  // 2: length bytes
};
static_assert(offsetof(QK8_EVT_ARG_HEX_DUMP, data) == 2);

struct QK8_EVT_ARG_CTRL_BOOT {
    QK8_EVT_PCI pci;
    U8 currentPersonality;  // 16
};
static_assert(offsetof(QK8_EVT_ARG_CTRL_BOOT, currentPersonality) == 16);

// An LD and a 64-bit value after it: strip, correction count, LBA.
struct QK8_EVT_ARG_LD_U64 {
    QK8_EVT_ARG_LD ld;
    U64 value;  // 16
};
static_assert(sizeof(QK8_EVT_ARG_LD_U64) == 24);

struct QK8_EVT_ARG_LD_LBA_PD_AU_LBA {
    QK8_EVT_ARG_LD ld;
    QK8_EVT_ARG_PD_AU pdAu;  // 16
    U64 ldLba;               // 72
    U64 pdLbaStart;          // 80
    U8 pdLbaCount;           // 88
};
static_assert(offsetof(QK8_EVT_ARG_LD_LBA_PD_AU_LBA, ldLba) == 72);
static_assert(offsetof(QK8_EVT_ARG_LD_LBA_PD_AU_LBA, pdLbaCount) == 88);

struct QK8_EVT_ARG_LD_PROG {
    QK8_EVT_ARG_LD ld;
    U8 operation;  // 16
    U8 pad[3];
    QK8_PROGRESS prog;  // 20
};
static_assert(offsetof(QK8_EVT_ARG_LD_PROG, prog) == 20);

struct QK8_EVT_ARG_LD_OPERATION_DELAYED {
    QK8_EVT_ARG_LD ld;
    U8 operation;             // 16
    char strDelayReason[47];  // 17
};
static_assert(offsetof(QK8_EVT_ARG_LD_OPERATION_DELAYED, strDelayReason) == 17);

struct QK8_EVT_LD_PROPERTIES {
    QK8_REF ref;
    U8 cachePolicy;      // 4
    U8 diskCachePolicy;  // 5
    U8 psPolicy;         // 6
    U8 noBGI;            // 7
    U8 reserved[8];
};
static_assert(sizeof(QK8_EVT_LD_PROPERTIES) == 16);

struct QK8_EVT_ARG_LD_PROP {
    QK8_EVT_ARG_LD ld;
    QK8_EVT_LD_PROPERTIES prevProp;     // 16
    QK8_EVT_LD_PROPERTIES currentProp;  // 32
};
static_assert(offsetof(QK8_EVT_ARG_LD_PROP, currentProp) == 32);

struct QK8_EVT_ARG_LD_ACCESS_POLICY {
    QK8_EVT_ARG_LD ld;
    U8 prevAccessPolicy;           // 16
    U8 prevAccessPolicyStatus;     // 17
    U8 currentAccessPolicy;        // 18
    U8 currentAccessPolicyStatus;  // 19
};

struct QK8_EVT_ARG_LD_PROP_NAME {
    QK8_EVT_ARG_LD ld;
    char prevName[16];     // 16
    char currentName[16];  // 32
};
static_assert(offsetof(QK8_EVT_ARG_LD_PROP_NAME, currentName) == 32);

struct QK8_EVT_ARG_LD_STATE {
    QK8_EVT_ARG_LD ld;
    U8 prevState;     // 16
    U8 currentState;  // 17
};

// A PD and two 16-bit states after it: power states, states.
struct QK8_EVT_ARG_PD_STATES {
    QK8_EVT_ARG_PD pd;
    U16 prevState;     // 48
    U16 currentState;  // 50
};
static_assert(offsetof(QK8_EVT_ARG_PD_STATES, currentState) == 50);

struct QK8_EVT_ARG_PD_ERR {
    QK8_EVT_ARG_PD pd;
    U64 sasAddr;  // 48
    U32 err;      // 56
};
static_assert(offsetof(QK8_EVT_ARG_PD_ERR, err) == 56);

struct QK8_EVT_ARG_PD_PATHINFO {
    QK8_EVT_ARG_PD pd;
    U64 sasAddr;  // 48
    U8 path;      // 56
};
static_assert(offsetof(QK8_EVT_ARG_PD_PATHINFO, path) == 56);

struct QK8_EVT_ARG_PD_AU_LBA {
    QK8_EVT_ARG_PD_AU pdAu;
    U64 lba;  // 56
};

struct QK8_EVT_ARG_PD_AU_PROG {
    QK8_EVT_ARG_PD_AU pdAu;
    U8 auOperation;  // 56
    U8 pad[3];
    QK8_PROGRESS pdProg;  // 60
    QK8_PROGRESS auProg;  // 68
};
static_assert(offsetof(QK8_EVT_ARG_PD_AU_PROG, auProg) == 68);

struct QK8_EVT_ARG_PD_AU_STATUS {
    QK8_EVT_ARG_PD_AU pdAu;
    U16 currentState;   // 56
    U16 prevStatus;     // 58
    U16 currentStatus;  // 60
};
static_assert(offsetof(QK8_EVT_ARG_PD_AU_STATUS, currentStatus) == 60);

struct QK8_EVT_ARG_RATE {
    U8 prev;
    U8 current;
};

// spareType: bit 0 isDedicated, bit 1 isEnclAffinity.
struct QK8_EVT_ARG_PD_SPARE {
    QK8_EVT_ARG_PD pd;
    U8 spareType[3];          // 48: QK8_SPARE_TYPE
    U8 arrayCount;            // 51
    U16 associatedArrays[1];  // 52: arrayCount entries
};
static_assert(offsetof(QK8_EVT_ARG_PD_SPARE, arrayCount) == 51);
static_assert(offsetof(QK8_EVT_ARG_PD_SPARE, associatedArrays) == 52);

struct QK8_EVT_ARG_ENCL_INDEX {
    QK8_EVT_ARG_ENCL encl;
    U32 index;  // 32
};

struct QK8_EVT_ARG_PD_TEMP {
    QK8_EVT_ARG_PD pd;
    S16 temperature;  // 48
};

struct QK8_EVT_ARG_PORT_PHY {
    U16 port;
    U16 phy;
};

struct QK8_EVT_ARG_PD_MISSING {
    QK8_EVT_ARG_PD pd;
    QK8_REF arrayRef;  // 48: its first U16 is the array index
    U16 row;           // 52
};
static_assert(offsetof(QK8_EVT_ARG_PD_MISSING, row) == 52);

struct QK8_EVT_ARG_PD_PD {
    QK8_EVT_ARG_PD destPd;
    QK8_EVT_ARG_PD srcPd;  // 48
};

struct QK8_EVT_ARG_PD_FRU {
    QK8_EVT_ARG_PD pd;
    char FRU[16];  // 48
};

struct QK8_EVT_ARG_PD_LIFE {
    QK8_EVT_ARG_PD pd;
    U8 life;           // 48
    U8 warningLevel;   // 49
    U8 criticalLevel;  // 50
};

struct QK8_EVT_ARG_CDB_SENSE {
    QK8_EVT_ARG_PD pd;
    U64 sasAddr;   // 48
    U8 sense[16];  // 56: key at 58, ASC at 59, ASCQ at 62
    U8 cdbLength;  // 72
    U8 cdb[32];    // 73
};
static_assert(offsetof(QK8_EVT_ARG_CDB_SENSE, cdbLength) == 72);
static_assert(offsetof(QK8_EVT_ARG_CDB_SENSE, cdb) == 73);
constexpr U32 kQk8EvtSenseKeyAt = 2, kQk8EvtSenseAscAt = 3, kQk8EvtSenseAscqAt = 6;

struct QK8_EVT_ARG_DIAG_PASS {
    U32 passCount;
    char testName[64];  // 4
};

struct QK8_EVT_ARG_DIAG_FAIL {
    U32 passCount;
    U32 offset;   // 4
    U8 goodData;  // 8
    U8 badData;   // 9
    U8 pad[2];
    char testName[64];  // 12
};
static_assert(offsetof(QK8_EVT_ARG_DIAG_FAIL, testName) == 12);

struct QK8_EVT_ARG_TIME {
    U64 time;  // milliseconds
};

struct QK8_EVT_ARG_CTRL_REBUILD_OPERATING_MODE {
    U8 updatedRebuildOperatingMode;
};

struct QK8_EVT_ARG_ENCL_STATE_CHANGE {
    QK8_EVT_ARG_ENCL encl;
    U16 prevState;     // 32
    U16 currentState;  // 34
};

struct QK8_EVT_ARG_SVN_INFO {
    U16 prevSVN;
    U16 currentSVN;
};

#pragma pack(pop)
