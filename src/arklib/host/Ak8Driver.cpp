// Wrappers over the controller driver's management callbacks 16 to 30, and the MPI
// request submission every firmware request of the library goes through.
#include "arklib/Ak8Driver.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8LocalBuffer.h"
#include "arklib/Ak8Os.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8System.h"

HvkMgmtHandle hvkMgmtUserHandle[AK8_MAX_MGMT_HANDLES];

#define AK8_KERNEL_ROW(id, size)                                                   \
    {                                                                              \
        HVK_MGMT_CALLBACK_KERNEL, nullptr, 1, 1, {size, 0, 0, 0}, {2, 0, 0, 0}, id \
    }

HvkMgmtCallbackInfo hvkMgmtCallBackInfo[AK8_DRIVER_CALLBACK_COUNT] = {
    AK8_KERNEL_ROW(DIRIRE_IOCINFO, 172),
    AK8_KERNEL_ROW(DIRIRE_PCICONFIG, 260),
    AK8_KERNEL_ROW(DIRIRE_RESERVED_18, 16),
    AK8_KERNEL_ROW(DIRIRE_MPT_COMMAND, 32),
    AK8_KERNEL_ROW(DIRIRE_RESET_COMMAND, 8),
    AK8_KERNEL_ROW(DIRIRE_ENABLE_LOG_DATA, 8),
    AK8_KERNEL_ROW(DIRIRE_GET_LOG_DATA, 16),
    AK8_KERNEL_ROW(DIRIRE_CHANGE_COUNT, 8),
    AK8_KERNEL_ROW(DIRIRE_GET_ALL_TGT_INFO, 20),
    AK8_KERNEL_ROW(DIRIRE_ENABLE_PEL, 8),
    {HVK_MGMT_CALLBACK_USER, notifyEventsHost, 0, 0, {0, 0, 0, 0}, {2, 0, 0, 0}, DIRIRE_EVENT_NOTIFY},
    AK8_KERNEL_ROW(DIRIRE_QUERY_HDB, 20),
    AK8_KERNEL_ROW(DIRIRE_REPOST_HDB, 8),
    AK8_KERNEL_ROW(DIRIRE_UPLOAD_HDB, 24),
    AK8_KERNEL_ROW(DIRIRE_REFRESH_HDB, 8),
};
#undef AK8_KERNEL_ROW

namespace {

constexpr U32 kMaxSends = 10;
constexpr U32 kRetryPauseMs = 1000;
constexpr U32 kTargetFetchMax = 2048;
constexpr U32 kTargetFirstAsk = 64;
// Entries of a request's buffer list that stay on the stack.
constexpr U32 kLocalEntries = 16;

int invokeDriver(U32 ctrlId, U32 callbackId, void* block)
{
    if (ctrlId >= AK8_MAX_MGMT_HANDLES)
        return HVK_ERR_BAD_HANDLE;
    return hvk_MgmtUserCallbackInvokeInt(hvkMgmtUserHandle[ctrlId], 0, callbackId, 1, block);
}

// The driver's target list into `room` entries. Every entry is preset to ones first:
// one the driver leaves unwritten, even within the count it reports, reads as no device.
int askTargets(U32 ctrlId, AK8_DRV_TGT_ENTRY* entries, U32 room, AK8_DRV_TGT_INFO* block)
{
    U32 bytes = room * static_cast<U32>(sizeof(AK8_DRV_TGT_ENTRY));
    memset(entries, 0xFF, bytes);
    memset(block, 0xFF, sizeof *block);
    block->bufferLength = bytes;
    block->address = reinterpret_cast<uintptr_t>(entries);
    return invokeDriver(ctrlId, DIRIRE_GET_ALL_TGT_INFO, block);
}

bool isAdapterTrouble(U32 retVal)
{
    return retVal == AK8_DRV_RET_ADAPTER_TROUBLE_1 || retVal == AK8_DRV_RET_ADAPTER_TROUBLE_2;
}

bool isRetriedBusy(U32 retVal)
{
    return retVal == AK8_DRV_RET_BUSY_1 || retVal == AK8_DRV_RET_ADAPTER_TROUBLE_1 || retVal == AK8_DRV_RET_BUSY_2;
}

void markUnrecoverable(U32 ctrlId)
{
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl)
        return;
    ctrl->adapterStat.state = AK8_ADAPTER_STATE_FAULT;
    ctrl->adapterStat.condition = AK8_ADAPTER_CONDITION_UNRECOVERABLE;
}

enum class Recheck { Undecided, Operational, Faulted, Resetting, Unrecoverable };

// Re-reads the adapter information after a trouble code; `readFailure` receives the
// invocation result when the read itself failed. An unrecoverable adapter marks the
// controller's record so that the entry refuses further commands.
Recheck recheckAdapter(U32 ctrlId, int* readFailure)
{
    AK8_DRV_ADAPTER_INFO info;
    memset(&info, 0, sizeof info);
    info.ret_val = AK8_DRV_RET_PRESET;
    int r = invokeDriver(ctrlId, DIRIRE_IOCINFO, &info);
    if (readFailure)
        *readFailure = r;
    if (r != 0 || info.ret_val != 0)
        return Recheck::Undecided;
    switch (info.adp_state) {
    case AK8_ADP_STATE_OPERATIONAL_0:
    case AK8_ADP_STATE_OPERATIONAL:
        return Recheck::Operational;
    case AK8_ADP_STATE_FAULTED:
        return Recheck::Faulted;
    case AK8_ADP_STATE_RESET_IN_PROGRESS:
        return Recheck::Resetting;
    case AK8_ADP_STATE_UNRECOVERABLE:
        markUnrecoverable(ctrlId);
        return Recheck::Unrecoverable;
    default:
        return Recheck::Undecided;
    }
}

// The rule of the wrappers whose result follows the adapter state.
U32 resultByRecheck(U32 ctrlId, int invokeResult, U32 retVal, U32* comStatus)
{
    if (!isAdapterTrouble(retVal))
        return static_cast<U32>(invokeResult);
    switch (recheckAdapter(ctrlId, nullptr)) {
    case Recheck::Operational:
        if (comStatus)
            *comStatus = retVal;
        return retVal;
    case Recheck::Faulted:
        return AK8_STATUS_CTRL_FAULTED;
    case Recheck::Resetting:
        return AK8_STATUS_CTRL_RESET_IN_PROGRESS;
    case Recheck::Unrecoverable:
        return AK8_STATUS_CTRL_NOT_OPERATIONAL;
    case Recheck::Undecided:
        break;
    }
    return static_cast<U32>(invokeResult);
}

// The rule of the wrappers that always return ret_val: marking and comStatus only.
void recheckForMarking(U32 ctrlId, U32 retVal, U32* comStatus)
{
    if (!isAdapterTrouble(retVal))
        return;
    recheckAdapter(ctrlId, nullptr);
    if (comStatus)
        *comStatus = retVal;
}

// Adapter information with the retry rule of the version and PCI readers.
int readAdapterInfoWithRetry(U32 ctrlId, AK8_DRV_ADAPTER_INFO* info)
{
    int r = 0;
    for (U32 attempt = 1;; ++attempt) {
        memset(info, 0, sizeof *info);
        info->ret_val = AK8_DRV_RET_PRESET;
        r = invokeDriver(ctrlId, DIRIRE_IOCINFO, info);
        if (!isRetriedBusy(info->ret_val) || attempt >= kMaxSends)
            break;
        sleepInMs(kRetryPauseMs);
    }
    return r;
}

}  // namespace

U32 getAK8AdapterInfo(U32 ctrlId, AK8_ADAPTER_INFO_T* out)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    AK8_DRV_ADAPTER_INFO info;
    memset(&info, 0, sizeof info);
    info.ret_val = AK8_DRV_RET_PRESET;
    int r = invokeDriver(ctrlId, DIRIRE_IOCINFO, &info);
    if (r == 0 && info.ret_val == 0 && out) {
        memset(out, 0, sizeof *out);
        memcpy(out->bytes, &info, sizeof out->bytes);
    } else if (r != 0) {
        debugLog(AK8_LOG_ERROR, "%s: adapter information of ctrl %u failed 0x%x", __func__, ctrlId, r);
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return static_cast<U32>(r);
}

U32 getDriverVersion(U32 ctrlId, _AK8_DRIVER_VERSION_T* out)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    AK8_DRV_ADAPTER_INFO info;
    int r = readAdapterInfoWithRetry(ctrlId, &info);
    U32 result;
    if (r != 0) {
        result = static_cast<U32>(r);
    } else if (info.ret_val != 0) {
        result = AK8_STATUS_DRIVER_CALL_FAILED;
    } else {
        if (out) {
            memset(out, 0, sizeof *out);
            memcpy(out->driverName, info.driverName, sizeof out->driverName);
            memcpy(out->driverVersion, info.driverVersion, sizeof out->driverVersion);
            memcpy(out->releaseDate, info.driverReleaseDate, sizeof out->releaseDate);
        }
        result = 0;
    }
    if (result)
        debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", __func__, result);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return result;
}

U32 getPCIInfoFunc(U32 ctrlId, U8* buffer, U32 length)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    if (!buffer)
        return AK8_STATUS_NULL_ARGUMENT;
    if (length < 256)
        return AK8_STATUS_INVALID_PARAMETER;
    AK8_DRV_PCI_CONFIG block;
    int r = 0;
    for (U32 attempt = 1;; ++attempt) {
        memset(&block, 0, sizeof block);
        block.ret_val = AK8_DRV_RET_PRESET;
        r = invokeDriver(ctrlId, DIRIRE_PCICONFIG, &block);
        if (!isRetriedBusy(block.ret_val) || attempt >= kMaxSends)
            break;
        sleepInMs(kRetryPauseMs);
    }
    U32 result;
    if (r != 0) {
        result = static_cast<U32>(r);
    } else if (block.ret_val != 0) {
        result = AK8_STATUS_DRIVER_CALL_FAILED;
    } else {
        memcpy(buffer, block.config, sizeof block.config);
        result = 0;
    }
    if (result)
        debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", __func__, result);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return result;
}

U32 callDriverforDiagReset(U32 ctrlId, U32* comStatus)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    AK8_DRV_RESET block{};
    block.resetType = 1;
    block.ret_val = 0;
    int r = invokeDriver(ctrlId, DIRIRE_RESET_COMMAND, &block);
    U32 result = resultByRecheck(ctrlId, r, block.ret_val, comStatus);
    // A reset the driver did not carry out is no success, whatever the invocation says.
    if (result == 0 && block.ret_val != 0 && !isAdapterTrouble(block.ret_val)) {
        result = block.ret_val;
        if (comStatus)
            *comStatus = block.ret_val;
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, result);
    return result;
}

U32 enableLogData(U32 ctrlId, U32* comStatus)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    AK8_DRV_ENABLE_LOG_DATA block{};
    int r = invokeDriver(ctrlId, DIRIRE_ENABLE_LOG_DATA, &block);
    U32 result = resultByRecheck(ctrlId, r, block.ret_val, comStatus);
    if (result == 0) {
        AK8_CONTROLLER_T* ctrl = nullptr;
        getSystemCtrl(ctrlId, &ctrl);
        if (!ctrl)
            result = AK8_STATUS_INVALID_CTRL_ID;
        else
            ctrl->logDataCount = block.logDataEntries;
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", __func__, result);
    return result;
}

U32 getLogData(U32 ctrlId, U8* buffer, U32* comStatus)
{
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    AK8_DRV_GET_LOG_DATA block{};
    block.log_data_buf_size = static_cast<U32>(ctrl->logDataCount) * AK8_LOG_DATA_ENTRY_SIZE;
    block.ret_val = 0;
    block.address = reinterpret_cast<uintptr_t>(buffer);
    int r = invokeDriver(ctrlId, DIRIRE_GET_LOG_DATA, &block);
    if (r != 0 && comStatus)
        *comStatus = block.ret_val;
    recheckForMarking(ctrlId, block.ret_val, comStatus);
    return block.ret_val;
}

U32 getIOCChangeCountFunc(U32 ctrlId, U16* changeCount)
{
    AK8_DRV_CHANGE_COUNT block{};
    int r = invokeDriver(ctrlId, DIRIRE_CHANGE_COUNT, &block);
    if (r == 0 && changeCount)
        *changeCount = block.changeCount;
    return static_cast<U32>(r);
}

U32 getTargetDeviceCount(U32 ctrlId, U32* count)
{
    AK8_DRV_TGT_ENTRY entry;
    AK8_DRV_TGT_INFO block;
    int r = askTargets(ctrlId, &entry, 1, &block);
    if (r == 0 && block.ret_val == 0 && count)
        *count = block.numDevices;
    return static_cast<U32>(r);
}

U32 getTargetDeviceInfoList(U32 ctrlId, AK8_TARGET_DEVICE_LIST* list, U32 count)
{
    if (!list)
        return AK8_STATUS_NULL_ARGUMENT;
    // The buffer size is computed in 32 bits: a 16-bit size wraps above 5461 entries
    // and would leave the examined entries outside the buffer.
    U32 bytes = count * static_cast<U32>(sizeof(AK8_DRV_TGT_ENTRY));
    auto* entries = static_cast<AK8_DRV_TGT_ENTRY*>(malloc(bytes ? bytes : 1));
    if (!entries)
        return AK8_STATUS_NO_MEMORY;
    AK8_DRV_TGT_INFO block;
    int r = askTargets(ctrlId, entries, count, &block);
    if (r == 0 && block.ret_val == 0) {
        U32 n = block.numDevices < count ? block.numDevices : count;
        for (U32 i = 0; i < n && list->count < count; ++i) {
            if (entries[i].bus == 0xFF || entries[i].targetId == 0xFFFF)
                continue;
            memcpy(&list->entries[list->count++], &entries[i], sizeof entries[i]);
        }
    }
    free(entries);
    return static_cast<U32>(r);
}

U32 callDriverforTargetDeviceInfo(U32 ctrlId, AK8_DEV_HANDLE_PID_PAIR* pair, U32* comStatus)
{
    if (!pair)
        return AK8_STATUS_NULL_ARGUMENT;
    // Asked first with a small list: the driver reports its whole device count, and
    // only a count above that room costs a second ask with room for the full list.
    AK8_DRV_TGT_ENTRY first[kTargetFirstAsk];
    std::unique_ptr<AK8_DRV_TGT_ENTRY[]> all;
    AK8_DRV_TGT_ENTRY* entries = first;
    U32 room = kTargetFirstAsk;
    AK8_DRV_TGT_INFO block;
    int r = askTargets(ctrlId, entries, room, &block);
    if (r == 0 && block.ret_val == 0 && block.numDevices > room) {
        all.reset(new AK8_DRV_TGT_ENTRY[kTargetFetchMax]);
        entries = all.get();
        room = kTargetFetchMax;
        r = askTargets(ctrlId, entries, room, &block);
    }
    if (r == 0 && block.ret_val == 0) {
        U32 n = block.numDevices < room ? block.numDevices : room;
        for (U32 i = 0; i < n; ++i)
            if (entries[i].persistentId == pair->persistentId) {
                pair->devHandle = entries[i].devHandle;
                break;
            }
    }
    if (comStatus)
        *comStatus = block.ret_val;
    return block.ret_val;
}

U32 enableEventPEL(U32 ctrlId, U8 eventClass, U16 localeMask, U32* comStatus)
{
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    AK8_DRV_ENABLE_PEL block{};
    block.localeMask = localeMask;
    block.eventClass = eventClass;
    block.ret_val = 0;
    int r = invokeDriver(ctrlId, DIRIRE_ENABLE_PEL, &block);
    return resultByRecheck(ctrlId, r, block.ret_val, comStatus);
}

U32 queryDiagBuff(U32 ctrlId, _AK8_HOST_DIAG_BUFFER_STATUS* status, U32* comStatus, U32 elementCount)
{
    auto* block = static_cast<AK8_DRV_QUERY_HDB*>(calloc(1, sizeof(AK8_DRV_QUERY_HDB)));
    auto* area = static_cast<AK8_DRV_HDB_ENTRY*>(calloc(2, sizeof(AK8_DRV_HDB_ENTRY)));
    if (!block || !area) {
        free(block);
        free(area);
        return AK8_STATUS_NO_MEMORY;
    }
    block->num_hdb_types = 2;
    block->entryAreaSize = 2 * sizeof(AK8_DRV_HDB_ENTRY);
    block->buf_ptr = reinterpret_cast<uintptr_t>(area);
    int r = invokeDriver(ctrlId, DIRIRE_QUERY_HDB, block);
    bool problem = false;
    if (isAdapterTrouble(block->ret_val)) {
        Recheck c = recheckAdapter(ctrlId, nullptr);
        problem = c != Recheck::Operational;
    }
    if (status) {
        U8 n = block->num_hdb_types;
        status->arrayHeader.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
        status->arrayHeader.availableNumberOfElements = n;
        status->arrayHeader.numberOfArrayElements = n;
        status->arrayHeader.sizeOfEachElementInBytes = sizeof(_AK8_HOST_DIAG_BUFFERS);
        if (r == 0 && !problem && block->ret_val == 0) {
            status->elementTriggerFormat = block->element_trigger_format;
            U32 copy = elementCount < 2 ? elementCount : 2;
            if (copy > n)
                copy = n;
            for (U32 i = 0; i < copy; ++i) {
                status->buffers[i].bufferType = area[i].hdb_type;
                status->buffers[i].bufferStatus = area[i].hdb_status;
                status->buffers[i].triggerType = area[i].triggerType;
                // The record holds 16 bits: a larger buffer reads as the largest size, not as its low bits.
                status->buffers[i].bufferSize = static_cast<U16>(std::min<U32>(area[i].bufferSize, 0xFFFF));
                memcpy(status->buffers[i].triggerSpecificData, area[i].triggerSpecificData, 16);
            }
        }
    }
    U32 ret = block->ret_val;
    if (r != 0) {
        // The driver never answered (a controller it does not serve): its empty
        // block is no answer.
        ret = AK8_STATUS_DRIVER_CALL_FAILED;
        if (comStatus)
            *comStatus = static_cast<U32>(r);
    } else if (comStatus) {
        *comStatus = ret;
    }
    free(block);
    free(area);
    return ret;
}

U32 registerDiagBuff(U32 ctrlId, U8 bufferType, U32* comStatus)
{
    AK8_DRV_REPOST_HDB block{};
    block.bufferType = bufferType;
    invokeDriver(ctrlId, DIRIRE_REPOST_HDB, &block);
    recheckForMarking(ctrlId, block.ret_val, nullptr);
    if (comStatus)
        *comStatus = block.ret_val;
    return block.ret_val;
}

U32 refreshDiagBuff(U32 ctrlId, U8 pageType, U32* comStatus)
{
    auto* block = static_cast<AK8_DRV_REFRESH_HDB*>(calloc(1, sizeof(AK8_DRV_REFRESH_HDB)));
    if (!block)
        return AK8_STATUS_NO_MEMORY;
    block->pageType = pageType;
    invokeDriver(ctrlId, DIRIRE_REFRESH_HDB, block);
    recheckForMarking(ctrlId, block->ret_val, nullptr);
    U32 ret = block->ret_val;
    if (comStatus)
        *comStatus = ret;
    free(block);
    return ret;
}

U32 uploadDiagBuff(U32 ctrlId, const _AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT* input, U8* data, U32* comStatus)
{
    if (!input)
        return AK8_STATUS_NULL_ARGUMENT;
    auto* block = static_cast<AK8_DRV_UPLOAD_HDB*>(calloc(1, sizeof(AK8_DRV_UPLOAD_HDB)));
    if (!block)
        return AK8_STATUS_NO_MEMORY;
    block->bufferType = input->bufferType;
    block->startOffset = input->startOffset;
    block->length = input->length;
    block->address = reinterpret_cast<uintptr_t>(data);
    invokeDriver(ctrlId, DIRIRE_UPLOAD_HDB, block);
    recheckForMarking(ctrlId, block->ret_val, nullptr);
    U32 ret = block->ret_val;
    if (comStatus)
        *comStatus = ret;
    free(block);
    return ret;
}

U32 issueMpiCallToDriver(AK8_MPI_CMD_BLOCK* block)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    if (!block)
        return AK8_STATUS_NULL_ARGUMENT;
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(block->ctrlId, &ctrl);
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (ctrl->funcType == AK8_FUNC_TYPE_HOST_NVME)
        return issueMpiCallToHostNVMeDriver(block);

    U32 n = block->bufEntryList ? block->bufEntryList->numOfEntries : 0;
    U32 listBytes = ak8DrvBufEntryListSize(n);
    Ak8LocalBuffer<ak8DrvBufEntryListSize(kLocalEntries)> listArea(listBytes);
    auto* list = listArea.as<AK8_DRV_BUF_ENTRY_LIST>();
    if (!list)
        return AK8_STATUS_NO_MEMORY;
    list->numOfEntries = static_cast<U8>(n);
    for (U32 i = 0; i < n; ++i)
        list->entries[i].entry = block->bufEntryList->bufEntry[i];

    AK8_DRV_MPT_COMMAND mpt{};
    mpt.ctrlHandle = static_cast<U8>(ctrl->ctrlHandle);
    mpt.timeout = block->timeout ? block->timeout : ctrl->cmdTimeout.mpi3FunctionTimeout;
    mpt.requestLengthWords = block->requestLength;
    mpt.mpi_msg_buf = reinterpret_cast<uintptr_t>(block->request);
    mpt.bufEntryList = reinterpret_cast<uintptr_t>(list);
    mpt.bufEntryListSize = listBytes;

    auto setComStatus = [&](U32 v) {
        if (block->response)
            block->response->comStatus = v;
    };
    U32 result = 0;
    for (U32 send = 1;; ++send) {
        mpt.ret_val = AK8_DRV_RET_PRESET;
        int r = invokeDriver(block->ctrlId, DIRIRE_MPT_COMMAND, &mpt);
        if (r != 0 && mpt.ret_val == AK8_DRV_RET_PRESET) {
            setComStatus(static_cast<U32>(r));
            result = AK8_STATUS_DRIVER_CALL_FAILED;
            break;
        }
        if (r == 0 && mpt.ret_val == 0) {
            setComStatus(0);
            for (U32 i = 0; i < n; ++i)
                block->bufEntryList->bufEntry[i] = list->entries[i].entry;
            result = 0;
            break;
        }
        if (!isAdapterTrouble(mpt.ret_val)) {
            setComStatus(mpt.ret_val);
            result = AK8_STATUS_DRIVER_CALL_FAILED;
            break;
        }
        int readFailure = 0;
        Recheck c = recheckAdapter(block->ctrlId, &readFailure);
        if (c == Recheck::Resetting) {
            result = AK8_STATUS_CTRL_RESET_IN_PROGRESS;
            break;
        }
        if (c == Recheck::Faulted) {
            result = AK8_STATUS_CTRL_FAULTED;
            break;
        }
        if (c == Recheck::Unrecoverable) {
            result = AK8_STATUS_CTRL_NOT_OPERATIONAL;
            break;
        }
        if (c == Recheck::Operational) {
            setComStatus(mpt.ret_val);
            result = AK8_STATUS_DRIVER_CALL_FAILED;
            break;
        }
        if (send >= kMaxSends) {
            result = readFailure ? static_cast<U32>(readFailure) : mpt.ret_val;
            break;
        }
        debugLog(AK8_LOG_WARN, "%s: adapter state unknown after 0x%x, sending again", __func__, mpt.ret_val);
        sleepInMs(kRetryPauseMs);
    }
    if (result)
        debugLog(AK8_LOG_ERROR, "%s: ctrl %u failed 0x%x", __func__, block->ctrlId, result);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return result;
}
