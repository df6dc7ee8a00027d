#pragma once
// The workers of the device passthrough: a SCSI command, an SMP frame or an NVMe
// command to one device behind a controller, built as an MPI 3 request and sent
// through the driver. The library's own drive commands call them directly.
#include "arklib/Ak8Transport.h"
#include "base/Types.h"
#include "wire/Ak8Passthru.h"

// `internal` 1: a command of the library's own (sense classification, re-sends);
// `retry` gives back the worker's loop flag: still set when the drive asked for
// another attempt that was not granted. `mark` only names the caller in the log.
U32 issueSCSIPassthruCmd(AK8_MPI_COMMAND_PARAM_T* param, U8* retry, U8 internal, U8 mark);
U32 issueSMPPassthruCmd(AK8_MPI_COMMAND_PARAM_T* param);
U32 issueNVMEEncapPassthru(AK8_MPI_COMMAND_PARAM_T* param, U8 internal);

// The driver's device handle of a drive: 0 with the handle, the driver's status
// (also in AKStatus and comStatus of `rsp`) or 0x1000001a when the driver does not
// list the drive.
U32 ak8DeviceHandleOf(U32 ctrlId, U16 persistentId, _AK8_RSP_STATUS_T* rsp, U16* handle);

// Dumps a passthrough's command and data unless they carry credentials.
void ak8DumpPassthru(const char* title, const void* data, U32 length, bool secret);
