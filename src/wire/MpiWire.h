#pragma once
// MPI 3 message frames the library sends through the driver's MPT command, and the
// management (DCMD) request and response that ride in its buffer-entry list.
// Wire format, little-endian, packed. Where only a field's name and width are fixed
// by the interface and its place is left to the MPI 3 headers, the offset below is our
// own choice, made once here; such fields are marked "our offset".
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

enum : U8 {
    MPI3_FUNCTION_IOC_FACTS = 0x01,
    MPI3_FUNCTION_CI_DOWNLOAD = 0x06,
    MPI3_FUNCTION_CI_UPLOAD = 0x07,
    MPI3_FUNCTION_IO_UNIT_CONTROL = 0x08,
    MPI3_FUNCTION_PERSISTENT_EVENT_LOG = 0x09,
    MPI3_FUNCTION_MGMT_PASSTHROUGH = 0x0A,
    MPI3_FUNCTION_CONFIG = 0x10,
    MPI3_FUNCTION_SCSI_TASK_MGMT = 0x21,
    MPI3_FUNCTION_TOOLBOX = 0x80,
    MPI3_FUNCTION_DIAG_BUFFER_MANAGE = 0x82,
    MPI3_FUNCTION_DIAG_BUFFER_UPLOAD = 0x83,
};

// IOC status values the simulated and real firmware answer with.
enum : U16 {
    MPI3_IOCSTATUS_SUCCESS = 0x0000,
    MPI3_IOCSTATUS_INVALID_FUNCTION = 0x0001,
    MPI3_IOCSTATUS_BUSY = 0x0002,
    MPI3_IOCSTATUS_INTERNAL_ERROR = 0x0004,
    MPI3_IOCSTATUS_INVALID_FIELD = 0x0007,
    MPI3_IOCSTATUS_INVALID_STATE = 0x0008,
    MPI3_IOCSTATUS_FAILURE = 0x001F,
    MPI3_IOCSTATUS_CONFIG_INVALID_ACTION = 0x0020,
    MPI3_IOCSTATUS_CONFIG_INVALID_PAGE = 0x0022,
    MPI3_IOCSTATUS_MASK = 0x7FFF,
    MPI3_IOCSTATUS_LOGINFO_AVAILABLE = 0x8000,
};

// Configuration page types.
enum : U8 {
    MPI3_CONFIG_PAGETYPE_IO_UNIT = 0x00,
    MPI3_CONFIG_PAGETYPE_MANUFACTURING = 0x01,
    MPI3_CONFIG_PAGETYPE_IOC = 0x02,
    MPI3_CONFIG_PAGETYPE_DRIVER = 0x03,
    MPI3_CONFIG_PAGETYPE_SECURITY = 0x04,
    MPI3_CONFIG_PAGETYPE_ENCLOSURE = 0x11,
    MPI3_CONFIG_PAGETYPE_DEVICE = 0x12,
    MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT = 0x20,
    MPI3_CONFIG_PAGETYPE_SAS_EXPANDER = 0x21,
    MPI3_CONFIG_PAGETYPE_SAS_PHY = 0x23,
    MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT = 0x30,
    MPI3_CONFIG_PAGETYPE_PCIE_SWITCH = 0x31,
    MPI3_CONFIG_PAGETYPE_PCIE_LINK = 0x33,
};

// Configuration actions (our values for the names).
enum : U8 {
    MPI3_CONFIG_ACTION_PAGE_HEADER = 0x00,
    MPI3_CONFIG_ACTION_READ_DEFAULT = 0x01,
    MPI3_CONFIG_ACTION_READ_CURRENT = 0x02,
    MPI3_CONFIG_ACTION_WRITE_CURRENT = 0x03,
    MPI3_CONFIG_ACTION_READ_PERSISTENT = 0x04,
    MPI3_CONFIG_ACTION_WRITE_PERSISTENT = 0x05,
};

// Leading bytes every MPI 3 request shares; the function is byte 3.
struct MPI3_REQUEST_HEADER {
    U16 HostTag;
    U8 IOCUseOnly02;
    U8 Function;
};
static_assert(sizeof(MPI3_REQUEST_HEADER) == 4);
static_assert(offsetof(MPI3_REQUEST_HEADER, Function) == 3);

// Frame of the management passthrough that carries a DCMD (64 bytes).
struct MPI3_MGMT_PASSTHROUGH_REQUEST {
    MPI3_REQUEST_HEADER header;
    U8 rest[60];
};
static_assert(sizeof(MPI3_MGMT_PASSTHROUGH_REQUEST) == 64);

struct MPI3_IOC_FACTS_REQUEST {
    MPI3_REQUEST_HEADER header;
    U8 rest[28];
};
static_assert(sizeof(MPI3_IOC_FACTS_REQUEST) == 32);

// IOC facts data, 112 bytes. Our offsets throughout.
struct MPI3_IOC_FACTS_DATA {
    U16 IOCFactsDataLength;  // 0, in 32-bit words
    U8 reserved02[2];
    U8 FWVersionMajor;  // 4 .. 9: the six firmware version numbers
    U8 FWVersionMinor;
    U8 FWVersionUnit;
    U8 FWVersionDev;
    U16 FWVersionCustomer;
    U32 IOCCapabilities;         // 10
    U8 IOCNumber;                // 14
    U8 WhoInit;                  // 15
    U16 MaxMSIxVectors;          // 16
    U16 MaxOutstandingRequests;  // 18
    U16 IOCRequestFrameSize;     // 20, 32-bit words
    U16 ReplyFrameSize;          // 22, 32-bit words
    U16 IOCExceptions;           // 24
    U16 MaxPersistentID;         // 26
    U8 SGEModifierMask;          // 28
    U8 SGEModifierValue;
    U8 SGEModifierShift;
    U8 ProtocolFlags;                 // 31
    U16 MaxSASInitiators;             // 32
    U16 MaxDataLength;                // 34
    U16 MaxSASExpanders;              // 36
    U16 MaxEnclosures;                // 38
    U16 MinDevHandle;                 // 40
    U16 MaxDevHandle;                 // 42
    U16 MaxPCIeSwitches;              // 44
    U16 MaxNVMe;                      // 46
    U16 MaxHostDrives;                // 48
    U16 MaxOperationalRequestQueues;  // 50
    U16 MaxOperationalReplyQueues;    // 52
    U16 ShutdownTimeout;              // 54
    U32 Flags;                        // 56: bits 0-3 personality, bit 16 signed NVDATA
    U32 DiagFDLSize;                  // 60
    U32 DiagTraceSize;                // 64
    U32 MaxHostPCIeSwitches;          // 68
    U8 reserved72[36];
    U32 DiagTtySize;  // 108: the firmware terminal log's buffer
};
static_assert(sizeof(MPI3_IOC_FACTS_DATA) == 112);
static_assert(offsetof(MPI3_IOC_FACTS_DATA, DiagTtySize) == 108);

// Personality of the IOC facts' Flags (bits 0-3), which the controller list hands on.
enum : U8 {
    MPI3_IOCFACTS_PERSONALITY_EHBA = 0,
    MPI3_IOCFACTS_PERSONALITY_RAID = 2,
};
static_assert(offsetof(MPI3_IOC_FACTS_DATA, IOCNumber) == 14);
static_assert(offsetof(MPI3_IOC_FACTS_DATA, IOCRequestFrameSize) == 20);
static_assert(offsetof(MPI3_IOC_FACTS_DATA, ReplyFrameSize) == 22);
static_assert(offsetof(MPI3_IOC_FACTS_DATA, IOCExceptions) == 24);
static_assert(offsetof(MPI3_IOC_FACTS_DATA, Flags) == 56);

// Configuration request (48 bytes, the last 16 the SGE the driver builds).
struct MPI3_CONFIG_REQUEST {
    MPI3_REQUEST_HEADER header;
    U8 reserved04[8];  // our offsets for 4..11 (MsgFlags, ChangeCount, ...)
    U8 PageVersion;    // 12, our offset
    U8 PageNumber;     // 13
    U8 PageType;       // 14
    U8 Action;         // 15
    U32 PageAddress;   // 16
    U16 PageLength;    // 20
    U8 reserved22[10];
    U8 SGL[16];  // 32
};
static_assert(sizeof(MPI3_CONFIG_REQUEST) == 48);
static_assert(offsetof(MPI3_CONFIG_REQUEST, PageNumber) == 13);
static_assert(offsetof(MPI3_CONFIG_REQUEST, PageType) == 14);
static_assert(offsetof(MPI3_CONFIG_REQUEST, Action) == 15);
static_assert(offsetof(MPI3_CONFIG_REQUEST, PageAddress) == 16);
static_assert(offsetof(MPI3_CONFIG_REQUEST, PageLength) == 20);

struct AK8_CONFIG_PAGE_HEADER {
    U8 pageVersion;
    U8 reserved0;
    U8 pageNumber;
    U8 pageAttribute;
    U16 pageLength;  // 32-bit words
    U8 pageType;
    U8 reserved1;
};
static_assert(sizeof(AK8_CONFIG_PAGE_HEADER) == 8);
static_assert(offsetof(AK8_CONFIG_PAGE_HEADER, pageLength) == 4);
static_assert(offsetof(AK8_CONFIG_PAGE_HEADER, pageType) == 6);

// MPI 3 status reply descriptor (16 bytes).
struct MPI3_STATUS_REPLY_DESCRIPTOR {
    U16 IOCStatus;
    U8 reserved02[2];
    U32 IOCLogInfo;
    U8 reserved08[8];
};
static_assert(sizeof(MPI3_STATUS_REPLY_DESCRIPTOR) == 16);
static_assert(offsetof(MPI3_STATUS_REPLY_DESCRIPTOR, IOCLogInfo) == 4);

// Reply area in a buffer-entry list: a 4-byte header, then the reply.
enum : U8 {
    AK8_REPLY_TYPE_STATUS_DESCRIPTOR = 1,
    AK8_REPLY_TYPE_FULL_REPLY = 2,
};

struct AK8_MPI_REPLY_AREA {
    U8 replyType;
    U8 reserved[3];
    MPI3_STATUS_REPLY_DESCRIPTOR status;
};
static_assert(sizeof(AK8_MPI_REPLY_AREA) == 20);
static_assert(offsetof(AK8_MPI_REPLY_AREA, status.IOCStatus) == 4);
static_assert(offsetof(AK8_MPI_REPLY_AREA, status.IOCLogInfo) == 8);

// RAID management request (80 bytes).
struct AK8_RAID_MGMT_REQUEST {
    U8 fixed0;  // 1
    U8 size;    // 80
    U8 reserved2[4];
    U16 timeout;  // 6, seconds
    U8 fixed8;    // 5
    U8 reserved9[23];
    U32 opCode;   // 32
    U8 mbox[32];  // 36
    U8 reserved68[12];
};
static_assert(sizeof(AK8_RAID_MGMT_REQUEST) == 80);
static_assert(offsetof(AK8_RAID_MGMT_REQUEST, timeout) == 6);
static_assert(offsetof(AK8_RAID_MGMT_REQUEST, fixed8) == 8);
static_assert(offsetof(AK8_RAID_MGMT_REQUEST, opCode) == 32);
static_assert(offsetof(AK8_RAID_MGMT_REQUEST, mbox) == 36);

// RAID management response: 28 fixed bytes (the first transfer length shares the
// 24 + 4 x buffers sizing), then one transfer length per DCMD data buffer.
struct AK8_RAID_MGMT_RESPONSE {
    U8 reserved0[8];
    U16 fwStatus;  // 8
    U8 reserved10[2];
    U32 fwExtStatus0;  // 12
    U32 fwExtStatus1;  // 16
    U8 reserved20[7];
    U8 numTransferLengths;  // 27
    U32 transferLength[1];  // 28
};
static_assert(offsetof(AK8_RAID_MGMT_RESPONSE, fwStatus) == 8);
static_assert(offsetof(AK8_RAID_MGMT_RESPONSE, fwExtStatus0) == 12);
static_assert(offsetof(AK8_RAID_MGMT_RESPONSE, fwExtStatus1) == 16);
static_assert(offsetof(AK8_RAID_MGMT_RESPONSE, numTransferLengths) == 27);
static_assert(offsetof(AK8_RAID_MGMT_RESPONSE, transferLength) == 28);
constexpr U32 ak8RaidMgmtResponseSize(U32 buffers)
{
    return 24 + 4 * buffers;
}

// IO unit control (64-byte request and reply). The timestamp is milliseconds; the
// update carries it in Param64[0], the get answers it in Value64[0].
// The phy and link controls name the phy or link in Param8[1] and their action in
// Param8[0].
enum : U8 {
    MPI3_CTRL_OP_UPDATE_TIMESTAMP = 0x04,
    MPI3_CTRL_OP_GET_TIMESTAMP = 0x05,
    MPI3_CTRL_OP_SAS_PHY_CONTROL = 0x21,
    MPI3_CTRL_OP_PCIE_LINK_CONTROL = 0x30,
};
constexpr U8 MPI3_CTRL_ACTION_CLEAR_ERROR_COUNTERS = 5;
constexpr U32 MPI3_CTRL_ACTION_PARAM8 = 0;
constexpr U32 MPI3_CTRL_PHY_OR_LINK_PARAM8 = 1;

struct MPI3_IOUNIT_CONTROL_REQUEST {
    U16 HostTag;
    U8 IOCUseOnly02;
    U8 Function;
    U16 IOCUseOnly04;
    U8 IOCUseOnly06;
    U8 MsgFlags;
    U16 ChangeCount;
    U8 Reserved0A;
    U8 Operation;  // 11
    U32 Reserved0C;
    U64 Param64[2];  // 16
    U32 Param32[4];
    U16 Param16[4];
    U8 Param8[8];
};
static_assert(sizeof(MPI3_IOUNIT_CONTROL_REQUEST) == 64);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REQUEST, Function) == 3);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REQUEST, ChangeCount) == 8);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REQUEST, Operation) == 11);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REQUEST, Param64) == 16);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REQUEST, Param32) == 32);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REQUEST, Param8) == 56);

struct MPI3_IOUNIT_CONTROL_REPLY {
    U16 HostTag;
    U8 IOCUseOnly02;
    U8 Function;
    U16 IOCUseOnly04;
    U8 IOCUseOnly06;
    U8 MsgFlags;
    U16 IOCUseOnly08;
    U16 IOCStatus;   // 10
    U32 IOCLogInfo;  // 12
    U64 Value64[2];  // 16
    U32 Value32[4];
    U16 Value16[4];
    U8 Value8[8];
};
static_assert(sizeof(MPI3_IOUNIT_CONTROL_REPLY) == 64);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REPLY, IOCStatus) == 10);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REPLY, IOCLogInfo) == 12);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REPLY, Value64) == 16);
static_assert(offsetof(MPI3_IOUNIT_CONTROL_REPLY, Value8) == 56);

#pragma pack(pop)
