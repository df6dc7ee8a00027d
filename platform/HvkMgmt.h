#pragma once
// The host's kernel management interface: user-space handles to the management
// interfaces kernel drivers register, and invocation of their numbered callbacks.
#include "base/Types.h"

extern "C" {

typedef U64 HvkMgmtHandle;
typedef void (*HvkMgmtUserCallback)(void);

enum : U32 {
    HVK_MGMT_CALLBACK_KERNEL = 1,
    HVK_MGMT_CALLBACK_USER = 2,
};

struct HvkMgmtCallbackInfo {
    U32 location;                  // 1 kernel driver, 2 this program
    HvkMgmtUserCallback callback;  // location 2 only
    U32 synchronous;
    U32 numParms;
    U32 parmSizes[4];
    U32 parmTypes[4];
    U32 callbackId;
};

constexpr unsigned HVK_MGMT_NAME_LEN = 32;

struct HvkMgmtSignature {
    U32 version;
    char name[HVK_MGMT_NAME_LEN];
    char vendor[HVK_MGMT_NAME_LEN];
    U32 numCallbacks;
    HvkMgmtCallbackInfo* callbacks;
};

// Results: 0 success; non-zero codes below.
enum : int {
    HVK_OK = 0,
    HVK_ERR_NOT_FOUND = 0xBAD0001,
    HVK_ERR_BAD_PARAM = 0xBAD0002,
    HVK_ERR_BAD_HANDLE = 0xBAD0003,
    HVK_ERR_NO_CALLBACK = 0xBAD0005,
    HVK_ERR_FAILED = 0xBAD0006,
};

int hvk_NameFormat(char* name, const char* format, ...);
int hvk_NameInitialize(char* vendor, const char* text);
// Opens the host's management interface for this process; non-zero when the host
// cannot offer it (its driver stack did not come up).
int hvk_MgmtUserOpen(void);
int hvk_MgmtUserInit(HvkMgmtSignature* signature, U64 cookie, HvkMgmtHandle* handle);
int hvk_MgmtUserBegin(HvkMgmtHandle handle);
// Each parameter block is passed as a void* after the count.
int hvk_MgmtUserCallbackInvokeInt(HvkMgmtHandle handle, U64 instanceId, U32 callbackId, U32 numParms, ...);
int hvk_MgmtUserDestroy(HvkMgmtHandle handle);
}
