#pragma once
// The library's own commands to a drive through the controller: each builds one
// SCSI, ATA or NVMe command for a drive (by persistent id and, for SCSI, a LUN),
// sends it as an internal passthrough and returns the status with the answer in
// the caller's buffer. `context` is the caller's request context, `rsp` the caller's
// response, which the passthrough fills.
#include "arklib/Ak8Transport.h"
#include "base/Types.h"
#include "wire/BigEndian.h"

U32 fireSCSIInquiry(U32 ctrlId, U16 persistentId, U16 allocLength, void* buffer, U8 pageCode, U64 lun, U64 context,
                    _AK8_RSP_STATUS_T* rsp);
// `pageControl` already in bits 7-6.
U32 fireSCSIModeSense(U32 ctrlId, U16 persistentId, U8 pageCode, U8 pageControl, U8 subpage, void* buffer,
                      U8 allocLength, U64 lun, U64 context, _AK8_RSP_STATUS_T* rsp);
U32 fireSCSILogSense(U32 ctrlId, U16 persistentId, _AK8_RSP_STATUS_T* rsp, void* buffer, U8 allocLength, U64 lun,
                     U64 context);
// The LUN count is read from the answer whatever the status, and capped at 255.
U32 reportLunsScsiCmd(U32 ctrlId, U16 persistentId, U32 allocLength, void* buffer, U16* lunCount, U64 context,
                      _AK8_RSP_STATUS_T* rsp);
// READ CAPACITY(16), then (10); `failureKind` (may be null): 1 the first failed with
// sense data, 2 the fallback failed.
U32 fireReadCapacity(U32 ctrlId, U16 persistentId, U64* capacity, U32* blockLength, U32* lbpbe, U8* protectionType,
                     U8* protectionFormatted, U64 lun, U64 context, U8* failureKind, _AK8_RSP_STATUS_T* rsp);
U32 isSedDrive(U32 ctrlId, U16 persistentId, void* buffer, U32 length, U64 context, _AK8_RSP_STATUS_T* rsp,
               U8* notSelfEncrypting);
U32 fireSATAPassthru(U32 ctrlId, U16 persistentId, U16 transferLength, void* buffer, U8 ataCommand, U64 lun,
                     U64 context, _AK8_RSP_STATUS_T* rsp);
U32 fireNVMEIdentify(U32 ctrlId, U16 persistentId, U16 length, void* buffer, U32 ns, U64 context,
                     _AK8_RSP_STATUS_T* rsp);
// From device page 0; `type` is left as the caller set it when the page does not tell.
U32 getDriveInterfaceType(U32 ctrlId, U16 persistentId, _AK8_RSP_STATUS_T* rsp, U64 context, U8* type);

// READ(10) of `blocks` blocks from `lba` into `data` (`length` bytes): 1 when the drive
// kept asking to be retried (busy), else the passthrough status.
U32 getDeviceLBAData(U32 ctrlId, U16 persistentId, U64 lun, void* data, U32 lba, U16 blocks, U32 length, U64 context,
                     _AK8_RSP_STATUS_T* rsp);

// The LUN list of a drive: REPORT LUNS for the count, again for the whole list when
// there is more than one LUN. `list` (malloc'd, 8-byte header then the LUNs) holds
// `count` LUNs; the count never exceeds what the list holds. The status is that of
// the last REPORT LUNS.
U32 ak8ReadLunList(U32 ctrlId, U16 persistentId, U64 context, _AK8_RSP_STATUS_T* rsp, U8** list, U16* count);
// LUN i of a REPORT LUNS answer.
U64 ak8LunAt(const U8* list, U32 i);
// An NVMe drive's namespace id from its LUN entry: the first four bytes read
// little-endian, plus 1.
U32 ak8NamespaceOfLun(U64 lun);
