#pragma once
// Parameter blocks of the controller driver's management callbacks (ids 16 to 30).
// A wire format shared with the driver: offsets, widths and presets are binding,
// all integers little-endian.
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

enum AK8_DRIVER_CALLBACK_ID : U32 {
    DIRIRE_IOCINFO = 16,
    DIRIRE_PCICONFIG = 17,
    DIRIRE_RESERVED_18 = 18,
    DIRIRE_MPT_COMMAND = 19,
    DIRIRE_RESET_COMMAND = 20,
    DIRIRE_ENABLE_LOG_DATA = 21,
    DIRIRE_GET_LOG_DATA = 22,
    DIRIRE_CHANGE_COUNT = 23,
    DIRIRE_GET_ALL_TGT_INFO = 24,
    DIRIRE_ENABLE_PEL = 25,
    DIRIRE_EVENT_NOTIFY = 26,
    DIRIRE_QUERY_HDB = 27,
    DIRIRE_REPOST_HDB = 28,
    DIRIRE_UPLOAD_HDB = 29,
    DIRIRE_REFRESH_HDB = 30,
};

// ret_val words that mean adapter trouble, and those the retry rules wait out.
constexpr U32 AK8_DRV_RET_ADAPTER_TROUBLE_1 = 0x0BAD011F;
constexpr U32 AK8_DRV_RET_ADAPTER_TROUBLE_2 = 0x0BAD000F;
constexpr U32 AK8_DRV_RET_BUSY_1 = 0x0BAD0004;
constexpr U32 AK8_DRV_RET_BUSY_2 = 0x0BAD0039;
constexpr U32 AK8_DRV_RET_PRESET = 0xFFFFFFFF;
// ret_val (and the host NVMe driver's status) of a block the driver refuses: a
// parameter it cannot take.
constexpr U32 AK8_DRV_RET_INVALID_PARAMETER = 0x0BAD0016;
// ret_val of a controller reset the driver could not carry out: the controller could
// not take it now (AK8_DRV_RET_BUSY_1), or it failed inside the controller.
constexpr U32 AK8_DRV_RET_RESET_FAILED = 0x0BAD0017;
// The host NVMe driver's status while it is busy: the library sends the block again.
constexpr U32 AK8_NVME_DRV_BUSY = 0x0BAD0021;

// adp_state of the adapter information.
enum : U8 {
    AK8_ADP_STATE_OPERATIONAL_0 = 0,
    AK8_ADP_STATE_OPERATIONAL = 1,
    AK8_ADP_STATE_FAULTED = 2,
    AK8_ADP_STATE_RESET_IN_PROGRESS = 3,
    AK8_ADP_STATE_UNRECOVERABLE = 4,
};

struct AK8_DRV_ADAPTER_INFO {  // callback 16
    U32 adapterType;
    U8 reserved0[4];
    U32 pciDeviceId;
    U32 pciDeviceHwRevision;
    U32 pciSubsystemId;
    U32 pciSubsystemVendorId;
    U8 pciDevFunc;  // device bits 0-4, function bits 5-7
    U8 pciBus;
    U8 reserved1[2];
    U32 pciSegment;
    U32 interfaceVersion;
    U8 adp_state;
    U8 reserved2[15];
    char driverSignature[12];
    char osName[16];
    char osVersion[12];
    char driverName[20];
    char driverVersion[32];
    char driverReleaseDate[20];
    U8 reserved3[4];
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_ADAPTER_INFO) == 172);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciDeviceId) == 8);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciDeviceHwRevision) == 12);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciSubsystemId) == 16);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciSubsystemVendorId) == 20);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciDevFunc) == 24);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciBus) == 25);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, pciSegment) == 28);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, interfaceVersion) == 32);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, adp_state) == 36);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, driverSignature) == 52);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, osName) == 64);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, osVersion) == 80);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, driverName) == 92);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, driverVersion) == 112);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, driverReleaseDate) == 144);
static_assert(offsetof(AK8_DRV_ADAPTER_INFO, ret_val) == 168);

// The caller's copy of the first 37 bytes of the adapter information.
struct AK8_ADAPTER_INFO_T {
    U8 bytes[37];
    U8 pad[3];
};
static_assert(sizeof(AK8_ADAPTER_INFO_T) == 40);

struct AK8_DRV_PCI_CONFIG {  // callback 17
    U8 config[256];
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_PCI_CONFIG) == 260);

struct AK8_DRV_MPT_COMMAND {  // callback 19
    U8 ctrlHandle;
    U8 reserved0;
    U16 timeout;
    U8 reserved1[2];
    U16 requestLengthWords;
    U64 mpi_msg_buf;
    U64 bufEntryList;
    U32 bufEntryListSize;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_MPT_COMMAND) == 32);
static_assert(offsetof(AK8_DRV_MPT_COMMAND, timeout) == 2);
static_assert(offsetof(AK8_DRV_MPT_COMMAND, requestLengthWords) == 6);
static_assert(offsetof(AK8_DRV_MPT_COMMAND, mpi_msg_buf) == 8);
static_assert(offsetof(AK8_DRV_MPT_COMMAND, bufEntryList) == 16);
static_assert(offsetof(AK8_DRV_MPT_COMMAND, bufEntryListSize) == 24);
static_assert(offsetof(AK8_DRV_MPT_COMMAND, ret_val) == 28);

// One entry of the library's buffer-entry list (16 bytes) ...
struct AK8_BUF_ENTRY {
    U8 type;
    U8 reserved[3];
    U32 length;
    U64 address;
};
static_assert(sizeof(AK8_BUF_ENTRY) == 16);
static_assert(offsetof(AK8_BUF_ENTRY, length) == 4);
static_assert(offsetof(AK8_BUF_ENTRY, address) == 8);

// ... and of the driver's list: the same 16 bytes and 4 zero bytes.
struct AK8_DRV_BUF_ENTRY {
    AK8_BUF_ENTRY entry;
    U8 reserved[4];
};
static_assert(sizeof(AK8_DRV_BUF_ENTRY) == 20);

struct AK8_DRV_BUF_ENTRY_LIST {
    U8 numOfEntries;
    U8 reserved[7];
    AK8_DRV_BUF_ENTRY entries[1];
};
static_assert(offsetof(AK8_DRV_BUF_ENTRY_LIST, entries) == 8);
constexpr U32 ak8DrvBufEntryListSize(U32 n)
{
    return 8 + 20 * n;
}

// The library's own list handed to issueMpiCallToDriver: count, then 16-byte entries.
struct AK8_BUF_ENTRY_LIST {
    U8 numOfEntries;
    U8 reserved[3];
    AK8_BUF_ENTRY bufEntry[1];
};
static_assert(offsetof(AK8_BUF_ENTRY_LIST, bufEntry) == 4);
constexpr U32 ak8BufEntryListSize(U32 n)
{
    return 4 + 16 * n;
}

enum AK8_BUF_TYPE : U8 {
    AK8_BUF_TYPE_RAID_MGMT_REQUEST = 1,
    AK8_BUF_TYPE_RAID_MGMT_RESPONSE = 2,
    AK8_BUF_TYPE_DATA_IN = 3,
    AK8_BUF_TYPE_DATA_OUT = 4,
    AK8_BUF_TYPE_MPI_REPLY_OR_STATUS = 5,
    AK8_BUF_TYPE_ERROR_RESPONSE = 6,
};

struct AK8_DRV_RESET {  // callback 20
    U32 resetType;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_RESET) == 8);

struct AK8_DRV_ENABLE_LOG_DATA {  // callback 21
    U16 reserved;
    U16 logDataEntries;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_ENABLE_LOG_DATA) == 8);

constexpr U32 AK8_LOG_DATA_ENTRY_SIZE = 108;

struct AK8_DRV_GET_LOG_DATA {  // callback 22
    U32 log_data_buf_size;
    U32 ret_val;
    U64 address;
};
static_assert(sizeof(AK8_DRV_GET_LOG_DATA) == 16);

struct AK8_DRV_CHANGE_COUNT {  // callback 23
    U16 changeCount;
    U8 reserved[2];
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_CHANGE_COUNT) == 8);

struct AK8_DRV_TGT_INFO {  // callback 24
    U16 numDevices;
    U16 reserved;
    U32 bufferLength;
    U64 address;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_TGT_INFO) == 20);
static_assert(offsetof(AK8_DRV_TGT_INFO, ret_val) == 16);

struct AK8_DRV_TGT_ENTRY {
    U16 devHandle;
    U16 persistentId;
    U32 targetId;  // 0xFFFF = none
    U8 bus;        // 0xFF = none
    U8 reserved[3];
};
static_assert(sizeof(AK8_DRV_TGT_ENTRY) == 12);

struct AK8_DRV_ENABLE_PEL {  // callback 25
    U16 localeMask;
    U8 eventClass;
    U8 reserved;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_ENABLE_PEL) == 8);

struct AK8_DRV_HDB_ENTRY {
    U8 hdb_type;
    U8 hdb_status;
    U8 triggerType;
    U8 reserved;
    U32 bufferSize;
    U8 triggerSpecificData[16];
};
static_assert(sizeof(AK8_DRV_HDB_ENTRY) == 24);

struct AK8_DRV_QUERY_HDB {  // callback 27
    U8 num_hdb_types;
    U8 element_trigger_format;
    U8 reserved[2];
    U32 entryAreaSize;
    U64 buf_ptr;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_QUERY_HDB) == 20);
static_assert(offsetof(AK8_DRV_QUERY_HDB, buf_ptr) == 8);

struct AK8_DRV_REPOST_HDB {  // callback 28
    U8 bufferType;
    U8 reserved[3];
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_REPOST_HDB) == 8);

struct AK8_DRV_UPLOAD_HDB {  // callback 29
    U8 bufferType;
    U8 reserved[3];
    U32 startOffset;
    U32 length;
    U64 address;
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_UPLOAD_HDB) == 24);
static_assert(offsetof(AK8_DRV_UPLOAD_HDB, address) == 12);
static_assert(offsetof(AK8_DRV_UPLOAD_HDB, ret_val) == 20);

struct AK8_DRV_REFRESH_HDB {  // callback 30
    U8 pageType;
    U8 reserved[3];
    U32 ret_val;
};
static_assert(sizeof(AK8_DRV_REFRESH_HDB) == 8);

#pragma pack(pop)
