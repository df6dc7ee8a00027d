#pragma once
// Input records of the library's device passthrough commands: a SCSI command to a
// drive (0x200), an SMP frame to an expander (0x201) and an NVMe command carried in
// an MPI 3 request (0x203). Buffer 0 of each request. Wire format, packed.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"

#pragma pack(push, 1)

struct _AK8_SCSI_PASSTHRU_T {
    _AK8_API_HEADER header;
    U64 lun;           // 8: the SCSI IO request's LUN field, unchanged
    U16 timeout;       // 16: seconds; 0 = the controller's SCSI IO timeout
    U16 changeCount;   // 18
    U16 persistentId;  // 20
    U8 dir;            // 22: AK8_DIR; 0 = no data buffer
    U8 cdbLength;      // 23: 1..32
    U8 cdb[32];        // 24
};
static_assert(sizeof(_AK8_SCSI_PASSTHRU_T) == 56);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, lun) == 8);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, timeout) == 16);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, changeCount) == 18);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, persistentId) == 20);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, dir) == 22);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, cdbLength) == 23);
static_assert(offsetof(_AK8_SCSI_PASSTHRU_T, cdb) == 24);

struct _AK8_SMP_PASSTHRU_T {
    _AK8_API_HEADER header;
    U16 changeCount;  // 8
    U16 timeout;      // 10: seconds; 0 = the controller's SMP timeout
    U8 physicalPort;  // 12: the IO unit port the expander is reached through
    U8 pad[3];
    U64 SASAddress;  // 16
};
static_assert(sizeof(_AK8_SMP_PASSTHRU_T) == 24);
static_assert(offsetof(_AK8_SMP_PASSTHRU_T, timeout) == 10);
static_assert(offsetof(_AK8_SMP_PASSTHRU_T, physicalPort) == 12);
static_assert(offsetof(_AK8_SMP_PASSTHRU_T, SASAddress) == 16);

constexpr U32 AK8_NVME_ENCAP_CMD_MAX = 128;

struct _AK8_NVME_ENCAPSULATION_T {
    _AK8_API_HEADER header;
    U16 changeCount;                    // 8
    U16 persistentId;                   // 10
    U16 timeout;                        // 12: seconds; 0 = the controller's NVMe timeout
    U8 dir;                             // 14: AK8_DIR; 0 = no data buffer
    U8 pad;                             // 15
    U16 encapsulatedNVMeFlags;          // 16
    U16 errorResponseAllocationLength;  // 18
    U16 encapsulatedCmdLength;          // 20: 1..128
    U8 pad1[2];
    U8 encapsulatedNVMeCmd[AK8_NVME_ENCAP_CMD_MAX];  // 24
    U32 dataLength;                                  // 152: 0 is sent as 4096
    U8 pad2[4];
};
static_assert(sizeof(_AK8_NVME_ENCAPSULATION_T) == 160);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, persistentId) == 10);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, timeout) == 12);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, dir) == 14);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, encapsulatedNVMeFlags) == 16);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, encapsulatedCmdLength) == 20);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, encapsulatedNVMeCmd) == 24);
static_assert(offsetof(_AK8_NVME_ENCAPSULATION_T, dataLength) == 152);

#pragma pack(pop)
