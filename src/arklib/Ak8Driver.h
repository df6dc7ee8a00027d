#pragma once
// The calls of the host driver layer (host/, which defines them): the controller
// driver's callback table and the wrappers that fill a parameter block, invoke the
// callback on the controller's management handle and interpret the driver's answer.
// Declared in the core, which calls them; the layer stands on the core.
#include <cstddef>

#include "base/Types.h"
#include "platform/HvkMgmt.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8Types.h"
#include "wire/DriverBlocks.h"

constexpr U32 AK8_MAX_MGMT_HANDLES = 1024;
extern HvkMgmtHandle hvkMgmtUserHandle[AK8_MAX_MGMT_HANDLES];

constexpr U32 AK8_DRIVER_CALLBACK_COUNT = 15;
extern HvkMgmtCallbackInfo hvkMgmtCallBackInfo[AK8_DRIVER_CALLBACK_COUNT];

// The library's user-side callback 26: the driver has new events.
void notifyEventsHost(void);

// The MPI command block handed to issueMpiCallToDriver.
struct AK8_MPI_CMD_BLOCK {
    _AK8_RSP_STATUS_T* response;
    U32 ctrlId;
    U16 requestLength;  // 32-bit words
    U8 messageType;     // 1 RAID management, 2 every other request
    U32 listSize;       // bytes of bufEntryList: 4 + 16 x entries
    U16 timeout;        // seconds; 0 = the controller's MPI function timeout
    U64 context;
    AK8_BUF_ENTRY_LIST* bufEntryList;
    void* request;
};

U32 issueMpiCallToDriver(AK8_MPI_CMD_BLOCK* block);
// Controllers behind the host NVMe driver take their MPI requests there.
U32 issueMpiCallToHostNVMeDriver(AK8_MPI_CMD_BLOCK* block);

U32 getAK8AdapterInfo(U32 ctrlId, AK8_ADAPTER_INFO_T* out);
U32 getDriverVersion(U32 ctrlId, _AK8_DRIVER_VERSION_T* out);
U32 getPCIInfoFunc(U32 ctrlId, U8* buffer, U32 length);
U32 callDriverforDiagReset(U32 ctrlId, U32* comStatus);
U32 enableLogData(U32 ctrlId, U32* comStatus);
U32 getLogData(U32 ctrlId, U8* buffer, U32* comStatus);
U32 getIOCChangeCountFunc(U32 ctrlId, U16* changeCount);
U32 getTargetDeviceCount(U32 ctrlId, U32* count);

struct AK8_TARGET_DEVICE_LIST {
    U16 count;
    AK8_DRV_TGT_ENTRY entries[1];
};
U32 getTargetDeviceInfoList(U32 ctrlId, AK8_TARGET_DEVICE_LIST* list, U32 count);

struct AK8_DEV_HANDLE_PID_PAIR {
    U16 devHandle;
    U16 persistentId;
};
U32 callDriverforTargetDeviceInfo(U32 ctrlId, AK8_DEV_HANDLE_PID_PAIR* pair, U32* comStatus);
U32 enableEventPEL(U32 ctrlId, U8 eventClass, U16 localeMask, U32* comStatus);

U32 queryDiagBuff(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_STATUS* status, U32* comStatus, U32 elementCount);
U32 registerDiagBuff(U32 ctrlId, U8 bufferType, U32* comStatus);
U32 refreshDiagBuff(U32 ctrlId, U8 pageType, U32* comStatus);
U32 uploadDiagBuff(U32 ctrlId, const _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT* input, U8* data, U32* comStatus);
