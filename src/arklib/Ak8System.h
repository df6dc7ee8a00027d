#pragma once
// The library's records: the one system record, one controller record per controller
// found on the host, and their life from initialisation to shutdown.
#include "arklib/Ak8Os.h"
#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/TraxRecords.h"

struct AK8_DEVICE_NODE {
    AK8_DEVICE_NODE* next;
};

struct AK8_PRINT_STRING_NODE;  // arklib/events/Ak8Events.h

// The PCIe analyzer of a controller as the analyzer family knows it: reservation
// owner, core counts and the last captured trace. Owned by the controller record.
struct TRAX_TARGET {
    U32 DID;
    U32 appIdHighInScratchpad;  // reservation owner; (0, 0) = none
    U32 appIdLowInScratchpad;
    U32 maxStations;
    U32 maxPtraceCounts;
    U32 hwVersion;
    U32 reserved0;
    U32 peaCapable;
    U32 CapturedPID;
    U32 reserved1;
    U32 TotalCounts;      // trace entries captured
    U32 TotalReadCounts;  // trace entries read into the buffer
    U8 traceHeader[TRAX_TRACE_HEADER_BYTES];
    U8 reserved2[72];
    U8* PtrTrace0Data;
};

// Analyzer flags of a controller record.
enum : U8 {
    AK8_TRAX_FLAG_PEA_CAPABLE = 1u << 0,
    AK8_TRAX_FLAG_PDI_PASSTHRU = 1u << 1,
    AK8_TRAX_FLAG_ACTIVE_DEVICE = 1u << 2,
};

struct AK8_CONTROLLER_T {
    U32 ctrlHandle;
    AK8_MUTEX m_mutex;
    U32 m_id;
    U32 portNum;
    U32 adapterMode;
    U32 deviceNodeCount;
    U32 m_deviceID;
    U32 subsystemId;
    U32 subsystemVendorId;
    U16 replyFrameSize;
    U8 bus;
    U8 device;
    U8 function;
    U8 segment;
    U8 adapterType;
    U8 ssuTimeout;
    U32 diagDriverSize;
    U16 logDataCount;
    U8 changeCount;
    AK8_MUTEX pelTableMutex;
    U8 pelTableMutexCreated;
    U8 turRetries;
    U8 turInterval;
    U16 requestFrameSize;
    U8 funcType;
    U8 iocNumber;
    _AK8_ADAPTER_STAT adapterStat;
    U32 pciID;
    AK8_DEVICE_NODE* deviceNodeList;
    AK8_PRINT_STRING_NODE* printStringListNode;
    void* pelPrintStringTable;
    AK8_CMD_TIMEOUT_T defaultCmdTimeout;
    AK8_CMD_TIMEOUT_T cmdTimeout;
    U32 dcmdTimeoutArrySize;
    U8* pDcmdCmdTimeoutArry;
    AK8_MUTEX dcmdTimeoutArryMutex;
    AK8_MUTEX aenCtrlMutex;
    U8 traxFlags;  // AK8_TRAX_FLAG_*
    TRAX_TARGET traxTarget;
    AK8_CONTROLLER_T* next;
};

constexpr U32 AK8_INVALID_CTRL_ID = 0xFFFFFFFF;
constexpr U32 AK8_FUNC_TYPE_HOST_NVME = 2;

struct AK8_MCTP_CTRL_LIST_T {
    U8 count;
    AK8_MUTEX mutex;
    U8 mutexCreated;
    U32 entryCount;
    void* head;
};

struct AK8_EXCEPTION_NODE;

struct AK8_SYSTEM_T {
    AK8_MUTEX m_systemMutex;
    U32 m_ctrlCount;
    U32 m_ctrlEntryCount;
    U32 uniqueId;
    U8 initDone;
    U8 m_utilityType;
    U8 m_traxInitalized;
    U8 cmdResponsePollRetryCount;
    U32 cmdResponsePollIntervalInMilliSeconds;
    AK8_MCTP_CTRL_LIST_T mctpCtrlList;
    AK8_CONTROLLER_T* m_firstCtrlNode;
    AK8_EXCEPTION_NODE* exceptionListTree;
};

extern AK8_SYSTEM_T gAK8System;

// Event registrations (their mutex is created with the library's).
struct AK8_AEN_REGISTRATION;
struct AK8_AEN_T {
    AK8_MUTEX regMutex;
    AK8_AEN_REGISTRATION* head;
    U32 nextRegId;
    U16 regCount;
    U8 isInitialized;  // a registration was made
};
extern AK8_AEN_T gAK8Aen;

// Records and lists.
void initializeSystem();
void initializeCtrl(AK8_CONTROLLER_T* record);
U32 addSystemCtrl(const AK8_CONTROLLER_T* record);
U32 getSystemCtrl(U32 id, AK8_CONTROLLER_T** out);
U32 getSystemCtrlWithoutMutex(U32 id, AK8_CONTROLLER_T** out);
U32 getSystemCtrlByPosition(U32 position, AK8_CONTROLLER_T** out);
U32 getSystemCtrlByPositionWithoutMutex(U32 position, AK8_CONTROLLER_T** out);
U32 getSystemCtrlByPortNum(U32 key, AK8_CONTROLLER_T** out);
U32 system_getCtrlByPciID(U32 pciID, AK8_CONTROLLER_T** out);
U32 getSystemCtrlIndex(U32 id);
int isCtrlIdValid(U32 id);
U32 removeSystemCtrl(U32 id);
U32 removeSystemCtrlByPos(U32 position);
AK8_MUTEX* getSystemMutex();
U32 getSystemCtrlCount();
void setSystemCtrlCount(U32 count);
int isSystemInitDone();
void setSystemInitDone(U8 flag);
U32 getSystemCtrlUniqueID();
void ctrlCleanUp(AK8_CONTROLLER_T* record);
U32 systemCleanUp();

// Controller record accessors.
U32 getCtrlHandle(const AK8_CONTROLLER_T* c);
void setCtrlHandle(AK8_CONTROLLER_T* c, U32 handle);
AK8_MUTEX* getCtrlMutex(AK8_CONTROLLER_T* c);
U32 getCtrlPortNum(const AK8_CONTROLLER_T* c);
void setCtrlPortNum(AK8_CONTROLLER_T* c, U32 port);
U32 getCtrlId(const AK8_CONTROLLER_T* c);
void setCtrlId(AK8_CONTROLLER_T* c, U32 id);
U32 getCtrlEid(const AK8_CONTROLLER_T* c);
void setCtrlEid(AK8_CONTROLLER_T* c, U32 eid);
U8 getCtrlAdapterType(const AK8_CONTROLLER_T* c);
void setCtrlAdapterType(AK8_CONTROLLER_T* c, U8 type);
U8 getCtrlFuncType(const AK8_CONTROLLER_T* c);
void setCtrlFuncType(AK8_CONTROLLER_T* c, U8 type);
U32 getCtrlAdapterMode(const AK8_CONTROLLER_T* c);
void setCtrlAdapterMode(AK8_CONTROLLER_T* c, U32 mode);
U32 getCtrlDiagDriverSize(const AK8_CONTROLLER_T* c);
void setCtrlDiagDriverSize(AK8_CONTROLLER_T* c, U32 size);
U8 getCtrlSSUTimeout(const AK8_CONTROLLER_T* c);
void SetCtrlSSUTimeout(AK8_CONTROLLER_T* c, U8 t);
U8 getCtrlTURInterval(const AK8_CONTROLLER_T* c);
void SetCtrlTURInterval(AK8_CONTROLLER_T* c, U8 t);
U8 getCtrlTURRetries(const AK8_CONTROLLER_T* c);
void SetCtrlTURRetries(AK8_CONTROLLER_T* c, U8 t);
U8 getCtrlChangeCount(const AK8_CONTROLLER_T* c);
void setCtrlChangeCount(AK8_CONTROLLER_T* c, U8 count);
U16 getVendorID();
void setVendorID(U16 id);

U32 validateAK8APIHeaderInfo(const _AK8_API_HEADER* header);
U32 validateAK8ArrayHeaderInfo(const _AK8_ARRAY_HEADER_T* header);
U32 getLibraryVersion(_AK8_LIBRARY_VER_T* record);
void printVersions();

U32 initializeMutexes();
void destroyMutexes();

// Library commands.
U32 initLib(_AK8_LIB_CMD_PARAM_T* request);
void exitLib();
U32 getLibParameters(_AK8_LIB_CMD_PARAM_T* request);
U32 setLibParameters(_AK8_LIB_CMD_PARAM_T* request);
U32 getOobParameters(_AK8_LIB_CMD_PARAM_T* request);
U32 setOobParameters(_AK8_LIB_CMD_PARAM_T* request);
U32 setDebugMode(_AK8_LIB_CMD_PARAM_T* request);
U32 setUefiQSDDriverInfo(_AK8_LIB_CMD_PARAM_T* request);

// Sets the status of request buffer `index` in the response; an index beyond the
// response's room is ignored.
void ak8SetBufStatus(_AK8_RSP_STATUS_T* rsp, U32 index, U8 status, U32 length);
// One buffer status entry: status & 7 into bits 0-2 of `info` (its other bits kept).
void setBufferStatus(_AK8_DATA_BUFFER_STATUS* entry, U8 status, U32 length);

// Tests: frees every record and returns the system, events and log to program start.
void ak8ResetForTest();
