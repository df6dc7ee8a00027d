#pragma once
// The library's answers of the drive requests: drive information (QK8_DCMD_PD_INFO_GET)
// and drive AU information (QK8_DCMD_PD_AU_INFO_GET), completed from the drive where the
// firmware leaves fields out; the header and buffer-status setters and the
// drive-command failure note they share.
#include <cstring>

#include "arklib/Ak8Transport.h"
#include "base/Types.h"
#include "wire/Qk8Records.h"
#include "wire/qk8/FieldNames.h"

// The last library drive command of one answer that failed with a 0xF0000000-class
// status; reported as "OK with information" at the end of the answer.
struct AK8_SCSI_FAIL_NOTE {
    U32 status;
    U32 fwStatus;  // 1 once a failure is recorded
    QK8_DCMD_STAT_EXT_DATA ext;
};

void setAPIHeader(QK8_API_HEADER* header, U8 status, U32 size);
void setArrayHeader(QK8_ARRAY_HEADER* header, U8 status, U16 available, U16 number, U16 size);
U8 convertReasonCode(U32 status);
void setSCSICmdStat(U32 status, AK8_SCSI_FAIL_NOTE* note);
// Records `status` in the note when it is of the 0xF0000000 class.
void ak8NoteDriveFailure(U32 status, AK8_SCSI_FAIL_NOTE* note);
// Reports a recorded failure in the response; AKStatus is left as it is.
void ak8ReportDriveFailure(_AK8_RSP_STATUS_T* rsp, const AK8_SCSI_FAIL_NOTE& note);
// The status entry of buffer `index` of a response (null beyond its room).
_AK8_DATA_BUFFER_STATUS* ak8BufStatus(_AK8_RSP_STATUS_T* rsp, U32 index);

// Buffer i of a request is present when it is described and has address and length.
bool ak8BufPresent(const _AK8_LIB_CMD_PARAM_T* req, U32 i);
// The DCMD frame of buffer 0 when it holds at least the mailbox, else null.
_AK8_DCMD_PASSTHRU_T* ak8DrivesFrame(_AK8_LIB_CMD_PARAM_T* req);

// Static and dynamic information of a drive with the firmware's contract bitmaps
// (legacy contract standing in where the firmware has none), whether it is an
// enclosure's SES device, and its LUN count.
U32 getPdStaticDynamicInfo(U32 ctrlId, U16 persistentId, QK8_PD_STATIC_INFO* staticInfo,
                           QK8_PD_DYNAMIC_INFO* dynamicInfo, QK8_PD_STATIC_INFO* contractStatic,
                           QK8_PD_DYNAMIC_INFO* contractDynamic, U8* ses, U16* lunCount, U64 context,
                           _AK8_RSP_STATUS_T* rsp);

// A byte field of a bitmap, marked with all ones.
template <typename T>
void ak8MarkAll(T& field)
{
    memset(&field, 0xFF, sizeof field);
}

// Fields of the bitmaps, named when the program is built (`qk8TableField`): set when
// any of their bits is, marked with all ones.
bool ak8FieldSet(const void* bitmap, const QK8_FIELD& field);
void ak8MarkField(void* bitmap, const QK8_FIELD& field);
void ak8SetFieldValue(void* record, const QK8_FIELD& field, U32 value);

// Whether the library leaves an unusable drive alone: init failed and not unsupported.
bool ak8DriveSkipped(const QK8_PD_DYNAMIC_INFO& dynamicInfo);

// The reduced AU answer, built from the drive alone (function not allowed to read
// it from the firmware, boot-device lookup): buffers 2, 3, 5, 6 and 8 of `req`.
U32 fillLimitedPDAUInfoForNSPF(_AK8_LIB_CMD_PARAM_T* req, U32 ctrlId, U16 persistentId);
// An answer without AUs: every present output buffer with an empty array.
void fillPDAUInfoActualBuffersForLUNZero(_AK8_LIB_CMD_PARAM_T* req);
