// Commands and services of the library that this build does not serve yet. Each
// answers as an unsupported command (or finds nothing) until its own source takes
// its place; the entry and initialisation already route to them.
#include <cstdio>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "arklib/host/Ak8Driver.h"

namespace {
U32 notServed(_AK8_LIB_CMD_PARAM_T* req, const char* name)
{
    debugLog(AK8_LOG_WARN, "%s: not served in this build", name);
    return req->cmdRsp.AKStatus = AK8_STATUS_UNSUPPORTED_CMD;
}
}  // namespace

#define AK8_NOT_SERVED(fn)            \
    U32 fn(_AK8_LIB_CMD_PARAM_T* req) \
    {                                 \
        return notServed(req, #fn);   \
    }

AK8_NOT_SERVED(registerAENs)
AK8_NOT_SERVED(unRegisterAENs)
AK8_NOT_SERVED(downloadCI)
AK8_NOT_SERVED(getTopologyInfo)
AK8_NOT_SERVED(uploadCI)
AK8_NOT_SERVED(getComponentInfo)
AK8_NOT_SERVED(readComponentImageDetails)
AK8_NOT_SERVED(SendDiagBufferRegister)
AK8_NOT_SERVED(SendDiagBufferQuery)
AK8_NOT_SERVED(SendDiagBufferRefresh)
AK8_NOT_SERVED(SendDiagBufferUpload)
AK8_NOT_SERVED(SendDiagBufferManage)
AK8_NOT_SERVED(pelGetSequenceNumber)
AK8_NOT_SERVED(pelGetCount)
AK8_NOT_SERVED(pelGetLog)
AK8_NOT_SERVED(pelGetPrintStrings)
AK8_NOT_SERVED(pelClear)
AK8_NOT_SERVED(pelAcknowledge)
#undef AK8_NOT_SERVED

U32 refreshPrintStringsTable(AK8_CONTROLLER_T*)
{
    return 0;
}

U32 buildEventPrintStringTable(AK8_CONTROLLER_T*)
{
    return 0;
}
void freeEventPrintStrings(AK8_CONTROLLER_T* ctrl)
{
    ctrl->printStringListNode = nullptr;
    ctrl->pelPrintStringTable = nullptr;
}
void cleanUpAenRegistration() {}
void notifyEventsHost(void)
{
    debugLog(AK8_LOG_INFO, "%s: events pending", __func__);
}
