#pragma once
// The library's own debug log "arklib8debug.txt" and its configuration file
// "arklib8conf.ini".
#include <cstddef>
#include <cstdio>

#include "arklib/Ak8Os.h"
#include "base/Types.h"

// Message types; each log call names one.
enum : U32 {
    AK8_LOG_ENTRY_EXIT = 1,
    AK8_LOG_INFO = 2,
    AK8_LOG_WARN = 4,
    AK8_LOG_ERROR = 8,
    AK8_LOG_HEXDUMP = 16,
};

// configState bits.
enum : U8 {
    AK8_DEBUG_CONFIGURED = 1,
    AK8_DEBUG_DIR_SET = 2,
    AK8_DEBUG_PATH_COMPLETE = 4,
};

constexpr const char* AK8_DEBUG_CONF_FILE = "arklib8conf.ini";
constexpr const char* AK8_DEBUG_DEFAULT_LOG = "arklib8debug.txt";
constexpr size_t AK8_DEBUG_DIR_MAX = 256;
constexpr size_t AK8_DEBUG_PATH_MAX = 1024;

struct AK8_PCIE_DEVICE_ID_T {
    U8 id[16];
};

struct AK8_PCIE_DEVICE_ID_NODE {
    AK8_PCIE_DEVICE_ID_T entry;
    AK8_PCIE_DEVICE_ID_NODE* next;
};

struct AK8_DEBUG_T {
    U8 configState;
    U8 debugLevel;
    U8 append;
    U8 eventPrintStrings;
    U8 mutexCreated;
    U8 debugFileCount;
    U32 debugLevelMask;
    U32 debugLogSize;  // KB; 0 = 100 MiB
    FILE* debugFile;
    char debugDirPath[AK8_DEBUG_DIR_MAX];
    char debugFileName[AK8_DEBUG_PATH_MAX];
    char timeStamp[128];
    U16 maxVDMBufSize;
    U16 vendorID;
    U16 deviceIDCount;
    AK8_PCIE_DEVICE_ID_NODE* pcieDeviceIDList;
    AK8_MUTEX m_mutex;
};

extern AK8_DEBUG_T gAK8Debug;

U32 initializeDebug();
U32 readIniFile();
void debugLog(U32 type, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Whether debugLog of that type gets past the current level (callers that would
// build many lines for nothing ask first).
bool debugLogWanted(U32 type);
U32 debugWrite(U32 type, const char* text);
void debugHexDump(U32 type, const char* title, const void* buffer, U32 length);
// Whether debugHexDump of that type writes anything at the current level.
bool debugHexDumpWanted(U32 type);

U8 getDebugLevel();
U32 setDebugLevel(U8 level);
U32 getDebugLevelMask();
U32 setDebugLevelMask(U32 mask);
U32 getDebugLogSize();
U32 setDebugLogSize(U32 kb);
U8 getAppend();
U32 setAppend(U8 overwrite);
U8 getDebugFileCount();
U32 setDebugFileCount(U8 count);
const char* getDebugDirPath();
U32 setDebugDirPath(const char* path, size_t length);
U32 setDebugFileName(const char* name, size_t length);
FILE* getDebugFile();
U32 setDebugFile(FILE* file);
U32 debugFileOpen();
void debugFileClose();
void debugFileFlushOrClose();
U32 rotateLog(const char* path, U32 count);
void debugFormatCurrentTime();
void debugCleanUp();
U32 setMaxVDMBufSize(U16 size);
U16 getDeviceIDCount();
void setDeviceIDCount(U16 count);
U32 addPcieDeviceID(AK8_PCIE_DEVICE_ID_T entry);
U32 getPcieDeviceID(U8 index, AK8_PCIE_DEVICE_ID_T** out);

// Whether a configured log file name is a plain file name.
bool isPlainFileName(const char* name);

// Tests: back to the all-zero state of program start (frees what the log holds).
void debugResetForTest();
