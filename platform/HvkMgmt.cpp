// Host management interface: a registry of the interfaces the drivers registered and
// the handles user space opened on them. Thread-safe: the library calls it from its
// command thread and from event threads.
#include <atomic>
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

namespace {

struct OpenHandle {
    std::shared_ptr<HvkInterfaceDesc> iface;
    std::vector<HvkMgmtCallbackInfo> callbacks;  // the caller's table, copied
    U64 kernelIds = 0;                           // bit i: a kernel row of callback id i < 64
    bool begun = false;

    bool servedByKernel(U32 callbackId) const
    {
        if (callbackId < 64)
            return (kernelIds >> callbackId) & 1;
        for (const HvkMgmtCallbackInfo& row : callbacks)
            if (row.callbackId == callbackId && row.location == HVK_MGMT_CALLBACK_KERNEL)
                return true;
        return false;
    }
};

// The registered names in a table that readers take without the lock: discovery
// probes a thousand names a run, nearly all of them absent.
class NameSet {
 public:
    explicit NameSet(std::vector<std::string> names) : names_(std::move(names))
    {
        size_t size = 4;
        while (size < 2 * names_.size())
            size *= 2;
        slots_.assign(size, 0);
        for (size_t i = 0; i < names_.size(); ++i) {
            size_t s = hashOf(names_[i]) & (size - 1);
            while (slots_[s])
                s = (s + 1) & (size - 1);
            slots_[s] = static_cast<U32>(i + 1);
        }
    }
    bool contains(std::string_view name) const
    {
        size_t mask = slots_.size() - 1;
        for (size_t s = hashOf(name) & mask; slots_[s]; s = (s + 1) & mask)
            if (names_[slots_[s] - 1] == name)
                return true;
        return false;
    }

 private:
    // Instance names differ in their last bytes: the length and the last eight bytes.
    static size_t hashOf(std::string_view n)
    {
        U64 tail = 0;
        if (n.size() >= 8)
            std::memcpy(&tail, n.data() + n.size() - 8, 8);
        else
            std::memcpy(&tail, n.data(), n.size());
        U64 h = (tail ^ n.size()) * 0x9E3779B97F4A7C15ull;
        return static_cast<size_t>(h >> 32);
    }

    std::vector<std::string> names_;
    std::vector<U32> slots_;
};

struct Registry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<HvkInterfaceDesc>, std::less<>> interfaces;
    std::map<HvkMgmtHandle, OpenHandle> handles;
    HvkMgmtHandle nextHandle = 0x4856000000000001ULL;
    // The names of `interfaces`, made on the first look-up after a change (null until
    // then). Every list made is kept: a reader may still be looking at an older one.
    std::atomic<const NameSet*> names{nullptr};
    std::vector<std::unique_ptr<NameSet>> made;

    // With the lock held.
    void changed() { names.store(nullptr, std::memory_order_release); }
    const NameSet& currentNames()
    {
        if (const NameSet* n = names.load(std::memory_order_acquire))
            return *n;
        std::vector<std::string> all;
        for (const auto& [name, desc] : interfaces)
            all.push_back(name);
        auto set = std::make_unique<NameSet>(std::move(all));
        names.store(set.get(), std::memory_order_release);
        made.push_back(std::move(set));
        return *made.back();
    }
};

Registry& registry()
{
    static Registry* r = new Registry;  // outlives every static that may close handles
    return *r;
}

// Written once before main (the host registers itself), read on every open.
HvkHostLoader& hostLoader()
{
    static HvkHostLoader loader;
    return loader;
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

void hvkRegisterHostLoader(HvkHostLoader loader)
{
    hostLoader() = loader;
}

void hvkEnsureHostLoaded()
{
    if (HvkHostLoader host = hostLoader(); host.ensureLoaded)
        host.ensureLoaded();
}

void hvkRegisterInterface(const HvkInterfaceDesc& desc)
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.interfaces[desc.name] = std::make_shared<HvkInterfaceDesc>(desc);
    r.changed();
}

void hvkResetRegistry()
{
    Registry& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    r.interfaces.clear();
    r.handles.clear();
    r.changed();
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
// without the cost of a general formatter; false when the name does not fit, which
// the general formatter then reports.
bool formatSimpleName(char* name, const char* t, int v, int* length)
{
    size_t tl = t ? strnlen(t, HVK_MGMT_NAME_LEN) : 0;
    unsigned u = v < 0 ? 0u - static_cast<unsigned>(v) : static_cast<unsigned>(v);
    size_t dl = v < 0 ? 2 : 1;
    for (unsigned rest = u; rest >= 10; rest /= 10)
        ++dl;
    if (tl + dl >= HVK_MGMT_NAME_LEN)
        return false;
    std::memcpy(name, t, tl);
    char* p = name + tl + dl;
    *p = '\0';
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0)
        *--p = '-';
    *length = static_cast<int>(tl + dl);
    return true;
}

}  // namespace

int hvk_NameFormat(char* name, const char* format, ...)
{
    if (!name || !format)
        return HVK_ERR_BAD_PARAM;
    va_list ap;
    va_start(ap, format);
    int n = 0;
    // Discovery's own form, a text and an instance number, without the general loop.
    if (format[0] == '%' && format[1] == 's' && format[2] == '%' && format[3] == 'd' && format[4] == '\0') {
        const char* t = va_arg(ap, const char*);
        int v = va_arg(ap, int);
        if (!formatSimpleName(name, t, v, &n))
            n = snprintf(name, HVK_MGMT_NAME_LEN, "%s%d", t, v);
    } else {
        n = vsnprintf(name, HVK_MGMT_NAME_LEN, format, ap);
    }
    va_end(ap);
    return n < 0 || n >= static_cast<int>(HVK_MGMT_NAME_LEN) ? HVK_ERR_BAD_PARAM : HVK_OK;
}

int hvk_NameInitialize(char* vendor, const char* text)
{
    if (!vendor || !text)
        return HVK_ERR_BAD_PARAM;
    size_t n = strnlen(text, HVK_MGMT_NAME_LEN);
    if (n >= HVK_MGMT_NAME_LEN)
        return HVK_ERR_BAD_PARAM;
    memset(vendor, 0, HVK_MGMT_NAME_LEN);
    memcpy(vendor, text, n);
    return HVK_OK;
}

int hvk_MgmtUserInit(HvkMgmtSignature* signature, U64 /*cookie*/, HvkMgmtHandle* handle)
{
    if (!signature || !handle)
        return HVK_ERR_BAD_PARAM;
    hvkEnsureHostLoaded();
    Registry& r = registry();
    // Discovery probes every possible instance name: an absent one is answered without
    // the lock, from the list of names.
    std::string_view name(signature->name, strnlen(signature->name, HVK_MGMT_NAME_LEN));
    const NameSet* names = r.names.load(std::memory_order_acquire);
    if (names && !names->contains(name))
        return HVK_ERR_NOT_FOUND;
    std::lock_guard<std::mutex> lock(r.mutex);
    auto it = r.interfaces.find(name);
    if (it == r.interfaces.end()) {
        r.currentNames();
        return HVK_ERR_NOT_FOUND;
    }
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
    for (const HvkMgmtCallbackInfo& row : open.callbacks)
        if (row.location == HVK_MGMT_CALLBACK_KERNEL && row.callbackId < 64)
            open.kernelIds |= U64{1} << row.callbackId;
    HvkMgmtHandle h = r.nextHandle++;
    r.handles[h] = std::move(open);
    *handle = h;
    return HVK_OK;
}

int hvk_MgmtUserOpen(void)
{
    HvkHostLoader host = hostLoader();
    return host.usable && host.usable() ? HVK_OK : HVK_ERR_FAILED;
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
        known = it->second.servedByKernel(callbackId);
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
