#pragma once
// Bookkeeping every command handler of the library shares.
#include "arklib/Ak8Debug.h"
#include "wire/Ak8Types.h"

// A handler's result: stored as AKStatus and logged as its exit.
inline U32 ak8HandlerExit(_AK8_RSP_STATUS_T* rsp, const char* name, U32 status)
{
    rsp->AKStatus = status;
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
    return status;
}
