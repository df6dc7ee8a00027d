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

AK8_NOT_SERVED(getOsDevicesName)
AK8_NOT_SERVED(getBootDeviceInfo)
AK8_NOT_SERVED(sendSCSIPassthru)
AK8_NOT_SERVED(sendSMPPassthru)
AK8_NOT_SERVED(sendNVMEEncapPassthru)
#undef AK8_NOT_SERVED

// The three DCMDs the library answers itself go to the firmware as they are
// until the library-side answers are served.
U32 getPDInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    return sendDCMD(req);
}
U32 getPdAUInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    return sendDCMD(req);
}
U32 getControllerInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    return sendDCMD(req);
}
