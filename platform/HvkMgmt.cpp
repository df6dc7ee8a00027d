// Host management interface: a registry of the interfaces the drivers registered and
// the handles user space opened on them. Thread-safe: the library calls it from its
// command thread and from event threads.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/HvkMgmt.h"
#include "platform/HvkRegistry.h"
#include "platform/sim/SimHost.h"

namespace {

struct OpenHandle {
    std::shared_ptr<HvkInterfaceDesc> iface;
    std::vector<HvkMgmtCallbackInfo> callbacks;  // the caller's table, copied
    bool begun = false;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<HvkInterfaceDesc>, std::less<>> interfaces;
    std::map<HvkMgmtHandle, OpenHandle> handles;
    HvkMgmtHandle nextHandle = 0x4856000000000001ULL;
};

Registry& registry()
{
    static Registry* r = new Registry;  // outlives every static that may close handles
    return *r;
}

std::string boundedText(const char* text)
{
    return std::string(text, strnlen(text, HVK_MGMT_NAME_LEN));
}

bool sameRow(const HvkMgmtCallbackInfo& got, const HvkMgmtCallbackInfo& want)
{
    if (got.location != want.location || got.synchronous != want.synchronous || got.numParms != want.numParms ||
        got.callbackId != want.callbackId || got.numParms > 4)
        return false;
    for (U32 i = 0; i < got.numParms; ++i)
        if (got.parmSizes[i] != want.parmSizes[i] || got.parmTypes[i] != want.parmTypes[i])
            return false;
    // A row served in user space needs the function to call.
    return got.location != HVK_MGMT_CALLBACK_USER || got.callback != nullptr;
}

}  // namespace

void hvkRegisterInterface(const HvkInterfaceDesc& desc)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.interfaces[desc.name] = std::make_shared<HvkInterfaceDesc>(desc);
}

void hvkResetRegistry()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.interfaces.clear();
    r.handles.clear();
}

unsigned hvkOpenHandleCount()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return static_cast<unsigned>(r.handles.size());
}

unsigned hvkDeliverUserCallback(const std::string& name, U32 callbackId, bool wait)
{
    std::vector<HvkMgmtUserCallback> targets;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        for (auto& [h, open] : r.handles) {
            if (!open.begun || open.iface->name != name)
                continue;
            for (const HvkMgmtCallbackInfo& row : open.callbacks)
                if (row.callbackId == callbackId && row.location == HVK_MGMT_CALLBACK_USER && row.callback)
                    targets.push_back(row.callback);
        }
    }
    std::vector<std::thread> threads;
    for (HvkMgmtUserCallback cb : targets)
        threads.emplace_back([cb] { cb(); });
    for (std::thread& t : threads) {
        if (wait)
            t.join();
        else
            t.detach();
    }
    return static_cast<unsigned>(targets.size());
}

extern "C" {

namespace {

// Formats discovery's "%s%d" (a text and an instance number, a thousand times a run)
// without the cost of a general formatter; false for any other format, which then
// goes through vsnprintf.
bool formatSimpleName(char* name, const char* format, va_list ap, int* length)
{
    // Discovery's own form, a text and an instance number, without the general loop.
    if (format[0] == '%' && format[1] == 's' && format[2] == '%' && format[3] == 'd' && format[4] == '\0') {
        const char* t = va_arg(ap, const char*);
        int v = va_arg(ap, int);
        size_t tl = t ? strnlen(t, HVK_MGMT_NAME_LEN) : 0;
        char digits[12];
        char* p = digits + sizeof digits;
        unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
        do {
            *--p = static_cast<char>('0' + u % 10);
            u /= 10;
        } while (u);
        if (v < 0)
            *--p = '-';
        size_t dl = static_cast<size_t>(digits + sizeof digits - p);
        if (tl + dl >= HVK_MGMT_NAME_LEN)
            return false;  // too long: the general formatter reports it
        std::memcpy(name, t, tl);
        std::memcpy(name + tl, p, dl);
        name[tl + dl] = '\0';
        *length = static_cast<int>(tl + dl);
        return true;
    }
    return false;
}

}  // namespace

int hvk_NameFormat(char* name, const char* format, ...)
{
    if (!name || !format)
        return HVK_ERR_BAD_PARAM;
    va_list ap;
    va_start(ap, format);
    va_list copy;
    va_copy(copy, ap);
    int n = 0;
    if (!formatSimpleName(name, format, copy, &n))
        n = vsnprintf(name, HVK_MGMT_NAME_LEN, format, ap);
    va_end(copy);
    va_end(ap);
    return n < 0 || n >= static_cast<int>(HVK_MGMT_NAME_LEN) ? HVK_ERR_BAD_PARAM : HVK_OK;
}

int hvk_NameInitialize(char* vendor, const char* text)
{
    if (!vendor || !text)
        return HVK_ERR_BAD_PARAM;
    if (strlen(text) >= HVK_MGMT_NAME_LEN)
        return HVK_ERR_BAD_PARAM;
    memset(vendor, 0, HVK_MGMT_NAME_LEN);
    memcpy(vendor, text, strlen(text));
    return HVK_OK;
}

int hvk_MgmtUserInit(HvkMgmtSignature* signature, U64 /*cookie*/, HvkMgmtHandle* handle)
{
    if (!signature || !handle)
        return HVK_ERR_BAD_PARAM;
    simHostEnsureLoaded();
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Discovery probes every possible instance name: look up without allocating.
    auto it = r.interfaces.find(std::string_view(signature->name, strnlen(signature->name, HVK_MGMT_NAME_LEN)));
    if (it == r.interfaces.end())
        return HVK_ERR_NOT_FOUND;
    const HvkInterfaceDesc& desc = *it->second;
    if (desc.vendor != boundedText(signature->vendor) || desc.version != signature->version ||
        desc.numCallbacks != signature->numCallbacks || (signature->numCallbacks && !signature->callbacks))
        return HVK_ERR_NOT_FOUND;
    for (U32 i = 0; i < signature->numCallbacks && i < desc.table.size(); ++i)
        if (!sameRow(signature->callbacks[i], desc.table[i]))
            return HVK_ERR_BAD_PARAM;
    OpenHandle open;
    open.iface = it->second;
    open.callbacks.assign(signature->callbacks, signature->callbacks + signature->numCallbacks);
    HvkMgmtHandle h = r.nextHandle++;
    r.handles[h] = std::move(open);
    *handle = h;
    return HVK_OK;
}

int hvk_MgmtUserOpen(void)
{
    return simHostUsable() ? HVK_OK : HVK_ERR_FAILED;
}

int hvk_MgmtUserBegin(HvkMgmtHandle handle)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.handles.find(handle);
    if (it == r.handles.end())
        return HVK_ERR_BAD_HANDLE;
    it->second.begun = true;
    return HVK_OK;
}

int hvk_MgmtUserCallbackInvokeInt(HvkMgmtHandle handle, U64 /*instanceId*/, U32 callbackId, U32 numParms, ...)
{
    if (numParms < 1 || numParms > 4)
        return HVK_ERR_BAD_PARAM;
    void* parms[4] = {};
    va_list ap;
    va_start(ap, numParms);
    for (U32 i = 0; i < numParms; ++i)
        parms[i] = va_arg(ap, void*);
    va_end(ap);
    for (U32 i = 0; i < numParms; ++i)
        if (!parms[i])
            return HVK_ERR_BAD_PARAM;

    std::shared_ptr<HvkInterfaceDesc> iface;
    bool known = false;
    {
        Registry& r = registry();
        std::lock_guard<std::mutex> lock(r.mutex);
        auto it = r.handles.find(handle);
        if (it == r.handles.end())
            return HVK_ERR_BAD_HANDLE;
        iface = it->second.iface;
        for (const HvkMgmtCallbackInfo& row : it->second.callbacks)
            if (row.callbackId == callbackId && row.location == HVK_MGMT_CALLBACK_KERNEL)
                known = true;
    }
    if (!known)
        return HVK_ERR_NO_CALLBACK;
    // The handler runs outside the registry lock: a slow driver must not block
    // other controllers or the user callbacks.
    return iface->handler(callbackId, numParms, parms);
}

int hvk_MgmtUserDestroy(HvkMgmtHandle handle)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    return r.handles.erase(handle) ? HVK_OK : HVK_ERR_BAD_HANDLE;
}
}
