#pragma once
// MPI 3 messages to the devices behind a controller (SCSI IO, SMP passthrough, NVMe
// encapsulated) with their replies, and what the library reads of the pages that
// describe a device (device page 0) and the board (manufacturing pages 0 and 1). Wire format,
// little-endian, packed. Reply offsets count from the start of the reply, after the
// 4-byte header of the reply area. Offsets the interface leaves to the MPI 3
// headers are our own, chosen once here.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8TopologyRecords.h"
#include "wire/MpiPages.h"
#include "wire/MpiWire.h"

#pragma pack(push, 1)

enum : U8 {
    MPI3_FUNCTION_SCSI_IO = 0x20,
    MPI3_FUNCTION_SMP_PASSTHROUGH = 0x22,
    MPI3_FUNCTION_NVME_ENCAPSULATED = 0x24,
};

// IOC statuses of device requests that the library tells apart.
enum : U16 {
    MPI3_IOCSTATUS_SCSI_DEVICE_NOT_THERE = 0x0043,
    MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN = 0x0045,
    MPI3_IOCSTATUS_SCSI_IO_DATA_ERROR = 0x0046,
    MPI3_IOCSTATUS_SCSI_PROTOCOL_ERROR = 0x0047,
    MPI3_IOCSTATUS_SCSI_TASK_TERMINATED = 0x0048,
    MPI3_IOCSTATUS_SCSI_RESIDUAL_MISMATCH = 0x0049,
    MPI3_IOCSTATUS_SCSI_IOC_TERMINATED = 0x004B,
    MPI3_IOCSTATUS_SCSI_EXT_TERMINATED = 0x004C,
    MPI3_IOCSTATUS_SMP_FUNCTION_REFUSED = 0x0090,
};

// SCSI IO request flags: data direction and a CDB longer than 16 bytes.
constexpr U32 MPI3_SCSIIO_FLAGS_DATADIRECTION_WRITE = 0x00040000;
constexpr U32 MPI3_SCSIIO_FLAGS_DATADIRECTION_READ = 0x00080000;
constexpr U32 MPI3_SCSIIO_FLAGS_CDB_GREATER_THAN_16 = 0x20000000;

// SCSI status and state of a SCSI IO reply.
enum : U8 {
    MPI3_SCSI_STATUS_GOOD = 0x00,
    MPI3_SCSI_STATUS_CHECK_CONDITION = 0x02,
    MPI3_SCSI_STATUS_BUSY = 0x08,
    MPI3_SCSI_STATE_SENSE_NOT_AVAILABLE = 0x01,
    MPI3_SCSI_STATE_SENSE_FAILED = 0x02,
};

struct MPI3_SCSI_IO_REQUEST {
    MPI3_REQUEST_HEADER header;  // Function 0x20
    U8 reserved04[4];
    U16 ChangeCount;  // 8
    U16 DevHandle;    // 10
    U32 Flags;        // 12
    U32 SkipCount;    // 16
    U32 DataLength;   // 20
    U8 LUN[8];        // 24
    U8 CDB[32];       // 32
    U8 SGL[64];       // 64, filled by the driver
};
static_assert(sizeof(MPI3_SCSI_IO_REQUEST) == 128);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, ChangeCount) == 8);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, DevHandle) == 10);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, Flags) == 12);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, DataLength) == 20);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, LUN) == 24);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, CDB) == 32);
static_assert(offsetof(MPI3_SCSI_IO_REQUEST, SGL) == 64);
constexpr U16 MPI3_SCSI_IO_REQUEST_WORDS = 16;  // the bytes before the SGL

struct MPI3_SCSI_IO_REPLY {
    MPI3_REQUEST_HEADER header;
    U8 reserved04[6];
    U16 IOCStatus;      // 10
    U32 IOCLogInfo;     // 12
    U8 SCSIStatus;      // 16
    U8 SCSIState;       // 17
    U16 DevHandle;      // 18
    U32 TransferCount;  // 20
    U32 SenseCount;     // 24
    U32 ResponseData;   // 28
    U8 reserved32[24];  // 32
};
static_assert(sizeof(MPI3_SCSI_IO_REPLY) == 56);
static_assert(offsetof(MPI3_SCSI_IO_REPLY, IOCStatus) == 10);
static_assert(offsetof(MPI3_SCSI_IO_REPLY, IOCLogInfo) == 12);
static_assert(offsetof(MPI3_SCSI_IO_REPLY, SCSIStatus) == 16);
static_assert(offsetof(MPI3_SCSI_IO_REPLY, SCSIState) == 17);
static_assert(offsetof(MPI3_SCSI_IO_REPLY, TransferCount) == 20);
static_assert(offsetof(MPI3_SCSI_IO_REPLY, SenseCount) == 24);

struct MPI3_SMP_PASSTHROUGH_REQUEST {
    MPI3_REQUEST_HEADER header;  // Function 0x22
    U8 reserved04[4];
    U16 ChangeCount;  // 8
    U8 reserved10;
    U8 IOUnitPort;  // 11
    U8 reserved12[4];
    U64 SASAddress;     // 16
    U8 reserved24[8];   // 24
    U8 RequestSGL[16];  // 32, filled by the driver
    U8 ResponseSGL[16];
};
static_assert(sizeof(MPI3_SMP_PASSTHROUGH_REQUEST) == 64);
static_assert(offsetof(MPI3_SMP_PASSTHROUGH_REQUEST, ChangeCount) == 8);
static_assert(offsetof(MPI3_SMP_PASSTHROUGH_REQUEST, IOUnitPort) == 11);
static_assert(offsetof(MPI3_SMP_PASSTHROUGH_REQUEST, SASAddress) == 16);
constexpr U16 MPI3_SMP_PASSTHROUGH_REQUEST_WORDS = 8;

struct MPI3_SMP_PASSTHROUGH_REPLY {
    MPI3_REQUEST_HEADER header;
    U8 reserved04[6];
    U16 IOCStatus;           // 10
    U32 IOCLogInfo;          // 12
    U16 ResponseDataLength;  // 16
    U8 reserved18[2];
};
static_assert(sizeof(MPI3_SMP_PASSTHROUGH_REPLY) == 20);
static_assert(offsetof(MPI3_SMP_PASSTHROUGH_REPLY, ResponseDataLength) == 16);

// The NVMe command follows the 32-byte header.
struct MPI3_NVME_ENCAPSULATED_REQUEST {
    MPI3_REQUEST_HEADER header;  // Function 0x24
    U8 reserved04[4];
    U16 ChangeCount;                // 8
    U16 DevHandle;                  // 10
    U16 EncapsulatedCommandLength;  // 12
    U16 Flags;                      // 14
    U32 DataLength;                 // 16
    U8 reserved20[12];
};
static_assert(sizeof(MPI3_NVME_ENCAPSULATED_REQUEST) == 32);
static_assert(offsetof(MPI3_NVME_ENCAPSULATED_REQUEST, DevHandle) == 10);
static_assert(offsetof(MPI3_NVME_ENCAPSULATED_REQUEST, EncapsulatedCommandLength) == 12);
static_assert(offsetof(MPI3_NVME_ENCAPSULATED_REQUEST, Flags) == 14);
static_assert(offsetof(MPI3_NVME_ENCAPSULATED_REQUEST, DataLength) == 16);

struct MPI3_NVME_ENCAPSULATED_ERROR_REPLY {
    MPI3_REQUEST_HEADER header;
    U8 reserved04[6];
    U16 IOCStatus;          // 10
    U32 IOCLogInfo;         // 12
    U8 NVMeCompletion[16];  // 16: the NVMe completion queue entry
};
static_assert(sizeof(MPI3_NVME_ENCAPSULATED_ERROR_REPLY) == 32);
static_assert(offsetof(MPI3_NVME_ENCAPSULATED_ERROR_REPLY, NVMeCompletion) == 16);

// Reply areas: the 4-byte area header, then the reply.
constexpr U32 AK8_SCSI_IO_REPLY_AREA = 60;
constexpr U32 AK8_SMP_REPLY_AREA = 24;
constexpr U32 AK8_NVME_REPLY_AREA = 36;
constexpr U32 AK8_SENSE_AREA = 256;

// Device page 0 by handle (the page itself is wire/MpiPages.h's).
constexpr U32 MPI3_DEVICE_PAGE0_FORM_HANDLE = 2;  // the reader's form "by handle"
constexpr U32 MPI3_DEVICE_PAGE_ADDRESS_HANDLE = MPI3_PAGE_ADDRESS_BY_HANDLE;
// SAS/SATA DeviceInfo of a SATA end device.
constexpr U16 MPI3_SAS_DEVICE_INFO_SATA_MASK = MPI3_DEVICE_INFO_TYPE_END_DEVICE | MPI3_SAS_DEVICE_INFO_STP_SATA_TARGET;
static_assert(MPI3_SAS_DEVICE_INFO_SATA_MASK == 0x0081);

constexpr U32 MPI3_MAN1_VPD_SIZE = sizeof(MPI3_MAN_PAGE1::VPD);

// PCI vital product data tags.
enum : U8 {
    AK8_VPD_IDENTIFIER_STRING_TAG = 0x82,
    AK8_VPD_DATA_RESOURCE_TAG = 0x80,  // tags above are large resources
};

#pragma pack(pop)
