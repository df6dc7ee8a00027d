// Commands and services of the library that this build does not serve yet. Each
// answers as an unsupported command (or finds nothing) until its own source takes
// its place; the entry and initialisation already route to them.
#include <cstdio>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/host/Ak8Driver.h"

namespace {
U32 notServed(_AK8_LIB_CMD_PARAM_T* req, const char* name) {
    debugLog(AK8_LOG_WARN, "%s: not served in this build", name);
    return req->cmdRsp.AKStatus = AK8_STATUS_UNSUPPORTED_CMD;
}
}  // namespace

#define AK8_NOT_SERVED(fn) \
    U32 fn(_AK8_LIB_CMD_PARAM_T* req) { return notServed(req, #fn); }

AK8_NOT_SERVED(getCtrlList)
AK8_NOT_SERVED(getPCIInfo)
AK8_NOT_SERVED(resetAdapter)
AK8_NOT_SERVED(getIOCChangeCount)
AK8_NOT_SERVED(refreshCtrlCache)
AK8_NOT_SERVED(registerAENs)
AK8_NOT_SERVED(unRegisterAENs)
AK8_NOT_SERVED(downloadCI)
AK8_NOT_SERVED(getTopologyInfo)
AK8_NOT_SERVED(getOsDevicesName)
AK8_NOT_SERVED(getBootDeviceInfo)
AK8_NOT_SERVED(uploadCI)
AK8_NOT_SERVED(getComponentInfo)
AK8_NOT_SERVED(readComponentImageDetails)
AK8_NOT_SERVED(SendDiagBufferRegister)
AK8_NOT_SERVED(SendDiagBufferQuery)
AK8_NOT_SERVED(SendDiagBufferRefresh)
AK8_NOT_SERVED(SendDiagBufferUpload)
AK8_NOT_SERVED(SendDiagBufferManage)
AK8_NOT_SERVED(sendSCSIPassthru)
AK8_NOT_SERVED(sendSMPPassthru)
AK8_NOT_SERVED(sendDCMDPassthru)
AK8_NOT_SERVED(sendNVMEEncapPassthru)
AK8_NOT_SERVED(mpiCofigPagePassthru)
AK8_NOT_SERVED(mpiMessagePassthru)
AK8_NOT_SERVED(pelGetSequenceNumber)
AK8_NOT_SERVED(pelGetCount)
AK8_NOT_SERVED(pelGetLog)
AK8_NOT_SERVED(pelGetPrintStrings)
AK8_NOT_SERVED(pelClear)
AK8_NOT_SERVED(pelAcknowledge)
#undef AK8_NOT_SERVED

// Discovery: no controller is found until discovery is served.
U32 discoverCtrl(_AK8_LIB_CMD_PARAM_T* req) {
    gAK8System.m_utilityType = req->cmdParam0.cmdParam_1b[0];
    return req->cmdRsp.AKStatus = 0;
}

// The controller list: an array header with the records found.
U32 fillCtrlList(_AK8_LIB_CMD_PARAM_T* req, U8 /*fromRecords*/) {
    U32 idx = (req->cmdType == AK8_LIB_CMD_TYPE && req->cmd == AK8_INIT_LIB) ? 1 : 0;
    if (req->numDataBufElements <= idx) return 0;
    _AK8_DATA_BUF_T& b = req->databuf[idx];
    if (!b.address || b.length < sizeof(_AK8_ARRAY_HEADER_T)) return AK8_STATUS_BUFFER_TOO_SHORT;
    auto* h = reinterpret_cast<_AK8_ARRAY_HEADER_T*>(static_cast<uintptr_t>(b.address));
    h->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    h->availableNumberOfElements = 0;
    h->numberOfArrayElements = 0;
    h->sizeOfEachElementInBytes = sizeof(_AK8_CTRL_INFO_T);
    return 0;
}

AK8_EXCEPTION_NODE* buildExceptionListTree() { return nullptr; }
void exceptionHdrTableCleanUp(AK8_EXCEPTION_NODE*) {}

U32 buildEventPrintStringTable(AK8_CONTROLLER_T*) { return 0; }
void freeEventPrintStrings(AK8_CONTROLLER_T* ctrl) {
    ctrl->printStringListNode = nullptr;
    ctrl->pelPrintStringTable = nullptr;
}
void cleanUpAenRegistration() {}
void notifyEventsHost(void) { debugLog(AK8_LOG_INFO, "%s: events pending", __func__); }

U32 issueMpiCallToHostNVMeDriver(AK8_MPI_CMD_BLOCK*) { return AK8_STATUS_UNSUPPORTED_CMD; }
