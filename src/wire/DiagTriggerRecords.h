#pragma once
// The trigger data of one host diagnostic buffer entry (16 bytes, little-endian, packed):
// a fault code, a global trigger value, or one driver trigger element. Defined here, below
// the request layer, because the diagnostic-buffer rows take it by value; the request
// layer's buffer-status entry carries this one definition.
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)

// Element kinds: the low four bits of the element's Type byte.
enum : U8 {
    MPI3_DRIVER2_TRIGGER_TYPE_EVENT = 0,
    MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE = 1,
    MPI3_DRIVER2_TRIGGER_TYPE_REPLY = 2,
};

struct MPI3_DRIVER2_TRIGGER_EVENT {
    U8 Type;
    U8 Flags;
    U8 Reserved02;
    U8 Event;
    U8 Reserved04[12];
};
static_assert(sizeof(MPI3_DRIVER2_TRIGGER_EVENT) == 16);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_EVENT, Event) == 3);

struct MPI3_DRIVER2_TRIGGER_SCSI_SENSE {
    U8 Type;
    U8 Flags;
    U16 Reserved02;
    U8 ASCQ;
    U8 ASC;
    U8 SenseKey;
    U8 Reserved07[9];
};
static_assert(sizeof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE) == 16);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, ASCQ) == 4);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, ASC) == 5);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, SenseKey) == 6);

struct MPI3_DRIVER2_TRIGGER_REPLY {
    U8 Type;
    U8 Flags;
    U16 IOCStatus;
    U32 IOCLogInfo;
    U32 IOCLogInfoMask;
    U32 Reserved0C;
};
static_assert(sizeof(MPI3_DRIVER2_TRIGGER_REPLY) == 16);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_REPLY, IOCStatus) == 2);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_REPLY, IOCLogInfo) == 4);
static_assert(offsetof(MPI3_DRIVER2_TRIGGER_REPLY, IOCLogInfoMask) == 8);

union MPI3_DRIVER2_TRIGGER_ELEMENT {
    MPI3_DRIVER2_TRIGGER_EVENT event;
    MPI3_DRIVER2_TRIGGER_SCSI_SENSE scsiSense;
    MPI3_DRIVER2_TRIGGER_REPLY reply;
};
static_assert(sizeof(MPI3_DRIVER2_TRIGGER_ELEMENT) == 16);

union AK8_HOST_DIAG_BUFFER_TRIGGER_DATA {
    U16 faultCode;
    U64 global;
    MPI3_DRIVER2_TRIGGER_ELEMENT element;
    U8 bytes[16];
};
static_assert(sizeof(AK8_HOST_DIAG_BUFFER_TRIGGER_DATA) == 16);

#pragma pack(pop)
