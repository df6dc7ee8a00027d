#pragma once
// Drive performance monitoring: its state, properties and histogram bins, and the
// collected data of one drive (long-time commands, running averages, totals).
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

enum QK8_DPM_STATE : U8 {
    QK8_DPM_STATE_READY = 0,
    QK8_DPM_STATE_ACTIVE = 1,
    QK8_DPM_STATE_STOPPED = 2,
};

enum QK8_DPM_COMMAND_TYPE : U32 {
    QK8_DPM_COMMAND_TYPE_READ = 1,
    QK8_DPM_COMMAND_TYPE_WRITE = 2,
};

struct QK8_DPM_STATUS {
    QK8_API_HEADER header;  // 0
    U8 state;               // 8: QK8_DPM_STATE
    U8 reserved[7];         // 9
};
static_assert(sizeof(QK8_DPM_STATUS) == 16);
static_assert(offsetof(QK8_DPM_STATUS, state) == 8);

struct QK8_DPM_PROPERTIES {
    QK8_API_HEADER header;  // 0
    U32 tUnits;             // 8: ticks per second of tStart / tEnd
    U32 commandType;        // 12: QK8_DPM_COMMAND_TYPE bits
    U16 maxPD;              // 16
    U16 maxConcurrentPD;    // 18
    U16 cmdCount;           // 20
    U16 longCmds;           // 22
    U16 raFactor;           // 24
    U16 period;             // 26
    U8 reserved[4];         // 28
};
static_assert(sizeof(QK8_DPM_PROPERTIES) == 32);
static_assert(offsetof(QK8_DPM_PROPERTIES, tUnits) == 8);
static_assert(offsetof(QK8_DPM_PROPERTIES, commandType) == 12);
static_assert(offsetof(QK8_DPM_PROPERTIES, maxPD) == 16);
static_assert(offsetof(QK8_DPM_PROPERTIES, maxConcurrentPD) == 18);
static_assert(offsetof(QK8_DPM_PROPERTIES, cmdCount) == 20);
static_assert(offsetof(QK8_DPM_PROPERTIES, longCmds) == 22);
static_assert(offsetof(QK8_DPM_PROPERTIES, raFactor) == 24);
static_assert(offsetof(QK8_DPM_PROPERTIES, period) == 26);

struct QK8_DPM_HISTOGRAM_BIN {
    QK8_API_HEADER header;  // 0
    U8 unit;                // 8: 1 ns, 2 us, 3 ms, 4 s
    U8 reserved[3];         // 9
    U32 value;              // 12
};
static_assert(sizeof(QK8_DPM_HISTOGRAM_BIN) == 16);
static_assert(offsetof(QK8_DPM_HISTOGRAM_BIN, unit) == 8);
static_assert(offsetof(QK8_DPM_HISTOGRAM_BIN, value) == 12);

struct QK8_DPM_HISTOGRAM_BIN_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_DPM_HISTOGRAM_BIN _dpmHistBinArray[1];
};
static_assert(sizeof(QK8_DPM_HISTOGRAM_BIN_ARRAY) == 24);

struct QK8_DPM_DATA {
    QK8_API_HEADER header;  // 0
    U16 opcode;             // 8
    U16 posted;             // 10
    U32 dataLen;            // 12
    U64 timeStamp;          // 16: QK8_TIME_STAMP
    U64 tStart;             // 24
    U64 tEnd;               // 32
};
static_assert(sizeof(QK8_DPM_DATA) == 40);
static_assert(offsetof(QK8_DPM_DATA, opcode) == 8);
static_assert(offsetof(QK8_DPM_DATA, posted) == 10);
static_assert(offsetof(QK8_DPM_DATA, dataLen) == 12);
static_assert(offsetof(QK8_DPM_DATA, timeStamp) == 16);
static_assert(offsetof(QK8_DPM_DATA, tStart) == 24);
static_assert(offsetof(QK8_DPM_DATA, tEnd) == 32);

struct QK8_DPM_DATA_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_DPM_DATA _dpmDataArray[1];
};
static_assert(sizeof(QK8_DPM_DATA_ARRAY) == 48);

struct QK8_DPM_RUNAVG {
    QK8_API_HEADER header;  // 0
    U32 iops;               // 8
    U32 kiBps;              // 12
    U32 tResp;              // 16
    U32 posted;             // 20
    U32 iopsRead;           // 24
    U32 iopsWrite;          // 28
    U32 kiBpsRead;          // 32
    U32 kiBpsWrite;         // 36
    U32 tRespRead;          // 40
    U32 tRespWrite;         // 44
};
static_assert(sizeof(QK8_DPM_RUNAVG) == 48);
static_assert(offsetof(QK8_DPM_RUNAVG, posted) == 20);
static_assert(offsetof(QK8_DPM_RUNAVG, tRespWrite) == 44);

struct QK8_DPM_TOTALS {
    QK8_API_HEADER header;  // 0
    U64 sectorsRead;        // 8
    U64 sectorsWritten;     // 16
    U64 sectorsWrittenFua;  // 24
    U64 numRead;            // 32
    U64 numWrite;           // 40
    U64 numWriteFua;        // 48
    U64 numFlush;           // 56
};
static_assert(sizeof(QK8_DPM_TOTALS) == 64);
static_assert(offsetof(QK8_DPM_TOTALS, sectorsWrittenFua) == 24);
static_assert(offsetof(QK8_DPM_TOTALS, numFlush) == 56);

#pragma pack(pop)
