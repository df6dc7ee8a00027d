#pragma once
// Records of the embedded PCIe analyzer (TRAX): the application's command and its
// status, the output records, and the PDI requests that carry the analyzer's own
// protocol inside a DCMD. Little-endian and packed; the library and the simulated
// analyzer share this one definition.
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

// ---------------------------------------------------------------------------
// Application commands: group << 24 | number.

enum : U32 {
    TRAX_OP_GET_VERSION = 0x0000001,
    TRAX_OP_GET_DEVICE_COUNT = 0x0000002,
    TRAX_OP_GET_DEVICE_LIST = 0x0000003,
    TRAX_OP_DEVICE_CAPABILITIES = 0x1000001,
    TRAX_OP_DEVICE_RESERVE_CHECK = 0x1000005,
    TRAX_OP_DEVICE_RESERVE = 0x1000006,
    TRAX_OP_DEVICE_RELEASE = 0x1000007,
    TRAX_OP_DEVICE_RELEASE_FORCE = 0x1000008,
    TRAX_OP_DEVICE_GANG_START_STOP = 0x1000009,
    TRAX_OP_DEVICE_CAPTURE_SUMMARY = 0x1000011,
    TRAX_OP_DEVICE_PING = 0x1000012,
    TRAX_OP_CAPTURE_CAPABILITIES = 0x2000001,
    TRAX_OP_CAPTURE_GET_SETTINGS = 0x2000002,
    TRAX_OP_CAPTURE_SET_SETTINGS = 0x2000003,
    TRAX_OP_CAPTURE_DATA_RETRIEVE = 0x2000004,
    TRAX_OP_FILTER_CAPABILITIES = 0x3000001,
    TRAX_OP_FILTER_GET_SETTINGS = 0x3000002,
    TRAX_OP_FILTER_SET_SETTINGS = 0x3000003,
    TRAX_OP_CONDITION_CAPABILITIES = 0x4000001,
    TRAX_OP_CONDITION_GET_SETTINGS = 0x4000002,
    TRAX_OP_CONDITION_SET_SETTINGS = 0x4000003,
    TRAX_OP_TRIGGER_CAPABILITIES = 0x5000001,
    TRAX_OP_TRIGGER_GET_SETTINGS = 0x5000002,
    TRAX_OP_TRIGGER_SET_SETTINGS = 0x5000003,
    TRAX_LIBRARY_INIT = 0x6000001,
    TRAX_LIBRARY_EXIT = 0x6000002,
};

// TRAX_COMMAND_STATUS.Status values.
enum : U32 {
    TRAX_STATUS_SUCCESS = 0,
    TRAX_STATUS_INVALID_OPCODE = 1,
    TRAX_STATUS_INVALID_PARAMETER = 2,
    TRAX_STATUS_APPLICATION_ID_MISMATCH = 3,
    TRAX_STATUS_INVALID_CID = 4,
    TRAX_STATUS_NO_DEVICE = 7,
    TRAX_STATUS_FAILED = 0x10000000,
};

// The command an application places at byte 8 of data buffer 0 (after an 8-byte
// header the library does not read). The buffer addresses are unaligned.
struct TRAX_COMMAND {
    U32 Opcode;
    U32 DID;               // library controller id
    U32 PID;               // PTrace core; bit 0 selects the register block
    U32 CID;               // condition index
    U32 ApplicationId[2];  // high, low
    U32 Result;
    U64 SendBuffAddr;
    U32 SendBuffLen;
    U32 reserved;
    U64 ReceiveBuffAddr;
    U32 ReceiveBuffLen;  // in: room; out: bytes written
    U32 Parameter[2];
};
static_assert(sizeof(TRAX_COMMAND) == 64);
static_assert(offsetof(TRAX_COMMAND, ApplicationId) == 16);
static_assert(offsetof(TRAX_COMMAND, Result) == 24);
static_assert(offsetof(TRAX_COMMAND, SendBuffAddr) == 28);
static_assert(offsetof(TRAX_COMMAND, SendBuffLen) == 36);
static_assert(offsetof(TRAX_COMMAND, ReceiveBuffAddr) == 44);
static_assert(offsetof(TRAX_COMMAND, ReceiveBuffLen) == 52);
static_assert(offsetof(TRAX_COMMAND, Parameter) == 56);

constexpr U32 TRAX_COMMAND_OFFSET = 8;  // within data buffer 0
constexpr U32 TRAX_REQUEST_MIN_BYTES = TRAX_COMMAND_OFFSET + sizeof(TRAX_COMMAND);

struct TRAX_COMMAND_STATUS {
    U32 Status;
    U32 ExtStatus;
};
static_assert(sizeof(TRAX_COMMAND_STATUS) == 8);

// ---------------------------------------------------------------------------
// Output records: u32 type 0x1A15GGKK, u32 size, then mostly DID and PID.

enum : U32 {
    TRAX_RECORD_DEVICE_LIST = 0x1A150000,
    TRAX_RECORD_DEVICE_CAPABILITIES = 0x1A150001,
    TRAX_RECORD_CAPTURE_SUMMARY = 0x1A150003,
    TRAX_RECORD_VERSION_INFO = 0x1A150005,
    TRAX_RECORD_CAPTURE_CAPABILITIES = 0x1A150100,
    TRAX_RECORD_CAPTURE_SETTINGS = 0x1A150101,
    TRAX_RECORD_CAP_BUFFER = 0x1A150102,
    TRAX_RECORD_FILTER_CAPABILITIES = 0x1A150200,
    TRAX_RECORD_FILTER_SETTINGS = 0x1A150201,
    TRAX_RECORD_CONDITION_CAPABILITIES = 0x1A150300,
    TRAX_RECORD_CONDITION_SETTINGS = 0x1A150301,
    TRAX_RECORD_TRIGGER_CAPABILITIES = 0x1A150400,
    TRAX_RECORD_TRIGGER_SETTINGS = 0x1A150401,
};

struct TRAX_RECORD_HEADER {
    U32 Type;
    U32 Size;
    U32 DID;
    U32 PID;
};
static_assert(sizeof(TRAX_RECORD_HEADER) == 16);

struct TRAX_VERSION_INFO {
    U32 Type;
    U32 Size;
    U32 Version[2];
    U8 Build[4];
};
static_assert(sizeof(TRAX_VERSION_INFO) == 20);

struct TRAX_DEVICE_LIST_ENTRY {
    U32 DID;
    U32 one;
    U8 reserved[8];
};
static_assert(sizeof(TRAX_DEVICE_LIST_ENTRY) == 16);
constexpr U32 TRAX_DEVICE_LIST_HEADER_BYTES = 8;

struct TRAX_DEVICE_CORE {
    U32 Index;
    U32 Block;    // index & 1
    U32 Station;  // index / 2
    char Name[17];
    U8 HwRev;
    U8 Sixteen;
    U8 Port;
    U32 PortBitmap;
};
static_assert(sizeof(TRAX_DEVICE_CORE) == 36);
static_assert(offsetof(TRAX_DEVICE_CORE, HwRev) == 29);
static_assert(offsetof(TRAX_DEVICE_CORE, PortBitmap) == 32);

struct TRAX_DEVICE_CAPABILITIES {
    U32 Type;
    U32 Size;
    U32 DID;
    U32 Page0Word16;
    U32 Page0Word20;
    char Model[16];
    char SerialNumber[16];
    char Name[16];
    U32 Constant68;
    U32 Constant72;
    U32 Constant76;
    U32 Page0Bit34;
    U32 Features;
    U32 CoreCount;
    TRAX_DEVICE_CORE Cores[1];
};
static_assert(offsetof(TRAX_DEVICE_CAPABILITIES, Model) == 20);
static_assert(offsetof(TRAX_DEVICE_CAPABILITIES, SerialNumber) == 36);
static_assert(offsetof(TRAX_DEVICE_CAPABILITIES, Name) == 52);
static_assert(offsetof(TRAX_DEVICE_CAPABILITIES, Features) == 84);
static_assert(offsetof(TRAX_DEVICE_CAPABILITIES, Cores) == 92);
// The record's size field counts the cores; the library copies 72 zero bytes more.
constexpr U32 TRAX_DEVICE_CAPABILITIES_FIXED = 92;
constexpr U32 TRAX_DEVICE_CAPABILITIES_TAIL = 72;

constexpr U32 TRAX_CAPTURE_SUMMARY_HEADER_BYTES = 16;
constexpr U32 TRAX_CAPTURE_SUMMARY_ENTRY_BYTES = 32;

// Capture data: the record header, the analyzer's 200-byte trace header, then the
// trace entries (TRAX_TRACE0) in the order the analyzer delivered them.
constexpr U32 TRAX_TRACE_HEADER_BYTES = 200;
constexpr U32 TRAX_TRACE_ENTRY_BYTES = 72;
constexpr U32 TRAX_CAP_BUFFER_HEADER_BYTES = sizeof(TRAX_RECORD_HEADER) + TRAX_TRACE_HEADER_BYTES;
static_assert(TRAX_CAP_BUFFER_HEADER_BYTES == 216);
constexpr U32 TRAX_TRACE_MAX_ENTRIES = 2048;

// The send record of the gang start/stop command.
struct TRAX_START_STOP {
    U32 Type;
    U32 Size;
    U32 DID;
    U32 PIDBitmap;
    U64 StartParameter;
    U32 Action;  // 1 start
};
static_assert(sizeof(TRAX_START_STOP) == 28);
static_assert(offsetof(TRAX_START_STOP, PIDBitmap) == 12);
static_assert(offsetof(TRAX_START_STOP, Action) == 24);
constexpr U32 TRAX_ACTION_START = 1;

// Sizes of the capabilities and settings records.
constexpr U32 TRAX_CAPTURE_CAPABILITIES_BYTES = 90;
constexpr U32 TRAX_FILTER_CAPABILITIES_BYTES = 28;
constexpr U32 TRAX_CONDITION_CAPABILITIES_BYTES = 36;
constexpr U32 TRAX_TRIGGER_CAPABILITIES_BYTES = 68;
constexpr U32 TRAX_CAPTURE_SETTINGS_BYTES = 116;
constexpr U32 TRAX_FILTER_SETTINGS_BYTES = 88;
constexpr U32 TRAX_CONDITION_SETTINGS_BYTES = 124;
constexpr U32 TRAX_TRIGGER_SETTINGS_BYTES = 72;

// ---------------------------------------------------------------------------
// PTrace core registers. Each core's block starts at its base; the version register
// is an absolute address.

constexpr U32 TRAX_PTRACE_BASE_EVEN = 0x2904000;
constexpr U32 TRAX_PTRACE_BASE_ODD = 0x2905000;
constexpr U32 TRAX_PTRACE_BLOCK_BYTES = 0x1000;
constexpr U32 TRAX_HW_VERSION_REGISTER = 0x2905158;

enum : U32 {
    TRAX_REG_CORE_ENABLE = 0,   // bit 0: the core is enabled
    TRAX_REG_CORE_STATUS = 4,   // bit 31: RAM initialisation done
    TRAX_REG_ENTRY_COUNT = 40,  // bits 0-10 count, bit 31 buffer full
};
constexpr U32 TRAX_CORE_ENABLE_BIT = 1u << 0;
constexpr U32 TRAX_CORE_RAM_INIT_DONE = 1u << 31;
constexpr U32 TRAX_ENTRY_COUNT_MASK = 0x7FF;
constexpr U32 TRAX_ENTRY_COUNT_FULL = 1u << 31;

// ---------------------------------------------------------------------------
// PDI: the analyzer's request protocol, carried in DCMD QK8_DCMD_PDI_PASSTHRU.

enum PDI_OPCODE : U8 {
    PDI_OP_PING = 0,
    PDI_OP_RECEIVE_PAGE = 1,
    PDI_OP_SEND_PAGE = 2,
    PDI_OP_DEVICE_RESERVE_CHECK = 3,
    PDI_OP_DEVICE_RESERVE = 4,
    PDI_OP_DEVICE_RELEASE = 5,
    PDI_OP_REGISTER_READ = 9,
    PDI_OP_REGISTER_WRITE = 10,
    PDI_OP_READ_TRACE_BUFFER = 11,
};
constexpr U8 PDI_FLAG_FORCED = 1;

struct PDI_COMMAND_HEADER {
    U8 Opcode;
    U8 Flags;
    U16 reserved;
    U32 BodyLength;
    U32 ApplicationIdLow;   // reservation requests only
    U32 ApplicationIdHigh;  // reservation requests only
};
static_assert(sizeof(PDI_COMMAND_HEADER) == 16);

// Body fields, offsets from the start of the command.
constexpr U32 PDI_SESSION_ID_OFF = 16;
constexpr U32 PDI_PAGE_NUMBER_OFF = 20;
constexpr U32 PDI_TRANSFER_LENGTH_OFF = 24;
constexpr U32 PDI_PAGE_DATA_OFF = 32;
constexpr U32 PDI_REGISTER_COUNT_OFF = 20;
constexpr U32 PDI_REGISTER_ADDRESS_OFF = 24;  // u64
constexpr U32 PDI_REGISTER_VALUE_OFF = 48;
constexpr U32 PDI_TRACE_BYTE_COUNT_OFF = 24;
constexpr U32 PDI_TRACE_ADDRESS_OFF = 32;  // u64

// Body lengths by request.
constexpr U32 PDI_BODY_BYTES = 16;  // ping, receive page, reservations, register read
constexpr U32 PDI_REGISTER_WRITE_BODY_BYTES = 40;
constexpr U32 PDI_TRACE_BODY_BYTES = 24;
constexpr U32 PDI_PAGE3_BYTES = 32;
constexpr U32 PDI_COMMAND_MAX_BYTES = sizeof(PDI_COMMAND_HEADER) + PDI_BODY_BYTES + PDI_PAGE3_BYTES;

struct PDI_RESPONSE_HEADER {
    U32 Status;
    U32 ExtStatus;
    U32 BodyLength;
    U32 reserved;
};
static_assert(sizeof(PDI_RESPONSE_HEADER) == 16);
constexpr U32 PDI_RESPONSE_BODY_OFF = 16;
constexpr U32 PDI_STATUS_SUCCESS = 0;

// The response buffer of the DCMD: a generic-data header, then at most this many
// bytes of the PDI response. The wrapped request's header names 11 bytes more than
// the PDI command.
constexpr U32 PDI_RESPONSE_MAX_BYTES = 5120;
constexpr U32 PDI_RESPONSE_BUFFER_BYTES = 8 + PDI_RESPONSE_MAX_BYTES + 3;
constexpr U32 PDI_WRAP_EXTRA_BYTES = 11;

// Pages: byte 0 page number, u16 PageSizeBytes at 2.
constexpr U32 PDI_PAGE_SIZE_OFF = 2;
enum : U8 { PDI_PAGE_DEVICE = 0, PDI_PAGE_CAPTURE_SUMMARY = 2, PDI_PAGE_START_STOP = 3 };
constexpr U32 PDI_PAGE0_FIRST_REQUEST = 152;
constexpr U32 PDI_PAGE2_FIRST_REQUEST = 12;
constexpr U32 PDI_PAGE3_FIRST_REQUEST = 32;

// Page 0: the device.
constexpr U32 PDI_PAGE0_CORE_COUNT_OFF = 4;  // u16
constexpr U32 PDI_PAGE0_FLAGS6_OFF = 6;      // u16
constexpr U32 PDI_PAGE0_FLAGS8_OFF = 8;      // u16
constexpr U32 PDI_PAGE0_WORD16_OFF = 16;
constexpr U32 PDI_PAGE0_WORD20_OFF = 20;
constexpr U32 PDI_PAGE0_BYTE34_OFF = 34;
constexpr U32 PDI_PAGE0_MODEL_OFF = 80;
constexpr U32 PDI_PAGE0_NAME_OFF = 96;
constexpr U32 PDI_PAGE0_SERIAL_OFF = 112;
constexpr U32 PDI_PAGE0_TEXT_BYTES = 16;
constexpr U32 PDI_PAGE0_CORES_OFF = 128;
constexpr U32 PDI_PAGE0_CORE_BYTES = 24;
constexpr U32 PDI_PAGE0_CORE_PORTS_OFF = 4;  // u32 within an entry
constexpr U32 PDI_PAGE0_CORE_NAME_OFF = 8;

// Page 2: the capture summary.
constexpr U32 PDI_PAGE2_CORE_COUNT_OFF = 4;  // u16
constexpr U32 PDI_PAGE2_ENTRIES_OFF = 8;
constexpr U32 PDI_PAGE2_ENTRY_BYTES = 32;

// Page 3: gang start and stop.
constexpr U32 PDI_PAGE3_FLAGS_OFF = 4;  // bit 4 set
constexpr U32 PDI_PAGE3_BITMAP_OFF = 8;
constexpr U32 PDI_PAGE3_START_OFF = 16;  // u64
constexpr U32 PDI_PAGE3_BITMAP2_OFF = 24;
constexpr U32 PDI_PAGE3_ACTION_OFF = 28;

#pragma pack(pop)
