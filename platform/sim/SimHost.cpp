// The simulated host: loads the host description, registers one management
// interface per driver instance, hands the driver callbacks to their rows and keeps
// the controllers' models in the state file.
#include "platform/sim/SimHost.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>
#include <thread>

#include "platform/HvkKernelLog.h"
#include "platform/HvkRegistry.h"
#include "platform/HvkStorageRegistry.h"
#include "platform/sim/Driver.h"
#include "platform/sim/StateFile.h"
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Events.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "platform/sim/model/JsonIo.h"
#include "wire/DriverBlocks.h"

namespace {

void copyText(char* dst, size_t room, const std::string& s)
{
    memset(dst, 0, room);
    memcpy(dst, s.data(), std::min(room, s.size()));
}

HvkMgmtCallbackInfo row(U32 location, U32 parms, U32 size0, U32 size1, U32 type0, U32 type1, U32 id)
{
    HvkMgmtCallbackInfo r{};
    r.location = location;
    r.synchronous = location == HVK_MGMT_CALLBACK_KERNEL;
    r.numParms = parms;
    r.parmSizes[0] = size0;
    r.parmSizes[1] = size1;
    r.parmTypes[0] = type0;
    r.parmTypes[1] = type1;
    r.callbackId = id;
    return r;
}

// The controller driver's callback table: one block per callback; the one without a
// handler is the program's own.
std::vector<HvkMgmtCallbackInfo> driverTable()
{
    std::vector<HvkMgmtCallbackInfo> t;
    for (const SimDriverRow& r : simDriverRows()) {
        if (r.handler)
            t.push_back(row(HVK_MGMT_CALLBACK_KERNEL, 1, r.blockSize, 0, 2, 0, r.id));
        else
            t.push_back(row(HVK_MGMT_CALLBACK_USER, 0, 0, 0, 2, 0, r.id));
    }
    return t;
}

// The state file of the run, when one is named.
SimStateFile* stateFile(const std::string& path)
{
    static SimStateFile* file = nullptr;
    if (path.empty())
        return nullptr;
    if (!file || file->path() != path) {
        delete file;
        file = new SimStateFile(path);
    }
    return file;
}

// Counts the call; an injected failure of the invocation is its result.
int takeCall(SimInstance& inst, U32 id)
{
    inst.calls[id]++;
    auto it = inst.faults.find(id);
    if (it == inst.faults.end())
        return 0;
    SimCallbackFaults& f = it->second;
    if (f.invokeNext >= f.invokeResults.size())
        return static_cast<int>(f.invokeThen);
    return static_cast<int>(f.invokeResults[f.invokeNext++]);
}

}  // namespace

// Changes of the firmware: the model is brought up to date under the lock first and
// written back after; a change that cannot be kept is refused and undone.
class SimHostGuard : public SimChangeGuard {
 public:
    SimHostGuard(SimHost& host, std::set<U32>& changed, const std::string& path)
        : host_(host), changed_(changed), file_(stateFile(path))
    {
    }
    bool begin(SimInstance& inst) override
    {
        simDevicesChanged();
        if (!file_) {
            simWorkOnItsOwn(inst);  // no state file: changes live as long as the host
            return true;
        }
        std::string why;
        if (!file_->lock(why)) {
            refused(why);
            return false;
        }
        // A state that cannot be read is left as it is: replaced, every change it holds would be lost.
        if (!reload(inst, why)) {
            refused(unread(*file_, why));
            return false;
        }
        // A change takes the controller as its own work has left it by now.
        simWorkOnItsOwn(inst);
        before_ = inst.ctrl;
        return true;
    }
    bool heldElsewhere() const override { return file_ && !locked_ && file_->heldElsewhere(); }
    bool beginKeep(SimInstance& inst) override
    {
        std::string why;
        if (!file_ || locked_ || !file_->lock(why, false))
            return false;  // no state outlives the run, or another run is changing it now
        // The model is the file's as this run read it: only a later mark can be new.
        if (file_->unchangedSinceRead(inst.number, held_)) {
            const std::map<U32, SimMark> marks = file_->readMarks();
            if (auto m = marks.find(inst.number); m != marks.end())
                inst.ctrl.workMarkMs = std::max(inst.ctrl.workMarkMs, m->second.ms);
            locked_ = true;
            return true;
        }
        return reload(inst, why);  // a state that cannot be read is left as it is
    }
    void endKeep(SimInstance& inst) override
    {
        if (!locked_)
            return;
        // A controller the state does not hold keeps when its history began with the mark:
        // the rest follows from its description.
        std::string why;
        file_->keepMark(inst.number, inst.ctrl.workMarkMs, held_ ? 0 : inst.ctrl.describedMs, why);
        release();
    }
    bool end(SimInstance& inst, bool changed) override
    {
        simDevicesChanged();
        if (!file_) {
            if (changed)
                changed_.insert(inst.number);
            return true;
        }
        if (!locked_)
            return false;
        bool kept = true;
        if (changed) {
            std::string why;
            kept = saveChanged(inst, why);
            if (!kept) {
                if (before_)
                    inst.ctrl = std::move(*before_);
                refused(why);
            }
        }
        release();
        return kept;
    }
    // Writes the changed controllers, each keeping the events its memory holds, over what
    // the file holds of the others; false with why when the file cannot be read or
    // written (it is then left as it was).
    static bool save(SimHost& host, const std::set<U32>& changed, SimStateFile& file, std::string& why)
    {
        std::map<U32, SimController> all;
        if (!file.read(all, why)) {
            why = unread(file, why);
            return false;
        }
        for (U32 n : changed)
            if (SimInstance* inst = host.find(n)) {
                inst->ctrl.events.forgetOldest();
                all[n] = inst->ctrl;
            }
        return file.write(all, why);
    }

 private:
    // Under the lock just taken: the controller's model as the file holds it (`held_`), and
    // false, the lock given back, when the file cannot be read.
    bool reload(SimInstance& inst, std::string& why)
    {
        std::map<U32, SimController> all;
        if (!file_->read(all, why)) {
            file_->unlock();
            return false;
        }
        auto it = all.find(inst.number);
        held_ = it != all.end();
        if (held_)
            inst.ctrl = std::move(it->second);
        locked_ = true;
        return true;
    }
    // Writes the controller with the others this run changed; one not kept is no longer
    // counted as changed.
    bool saveChanged(SimInstance& inst, std::string& why)
    {
        const bool earlier = changed_.count(inst.number) != 0;
        changed_.insert(inst.number);
        const bool kept = save(host_, changed_, *file_, why);
        if (!kept && !earlier)
            changed_.erase(inst.number);
        return kept;
    }
    void release()
    {
        file_->unlock();
        locked_ = false;
    }
    static std::string unread(const SimStateFile& file, const std::string& why)
    {
        return (file.ofAnotherHost() ? why : "cannot be read (" + why + ")") + "; it is left as it is";
    }
    void refused(const std::string& why) const
    {
        const char* sep = why.rfind("lock file", 0) == 0 ? ": " : " ";
        fprintf(stderr, "host state file '%s'%s%s; the change is refused\n", simQuotePath(file_->path()).c_str(), sep,
                why.c_str());
    }

    SimHost& host_;
    std::set<U32>& changed_;
    SimStateFile* file_;
    // The model as a change began with it, to undo; a guard is made for every request, and
    // most change nothing.
    std::optional<SimController> before_;
    bool locked_ = false;
    bool held_ = false;  // the state held the controller a keep began on
};

SimHost& SimHost::instance()
{
    static SimHost* host = new SimHost;
    return *host;
}

void simHostEnsureLoaded()
{
    SimHost::instance().ensureLoaded();
}

bool simHostUsable()
{
    return SimHost::instance().usable();
}

void simHostInstall()
{
    hvkRegisterHostLoader({simHostEnsureLoaded, simHostUsable});
}

namespace {
// Every program that links the host (tests included) serves the interface from it.
[[maybe_unused]] const bool kInstalled = (simHostInstall(), true);
}  // namespace

void SimHost::ensureLoaded()
{
    // Asked before each of discovery's thousand probes: once loaded, without the lock.
    if (ready_.load(std::memory_order_acquire))
        return;
    std::lock_guard<std::recursive_mutex> g(mutex_);
    if (!loaded_)
        loadFromEnvironment();
    ready_.store(true, std::memory_order_release);
}

void SimHost::loadFromEnvironment()
{
    std::string text;
    const char* hostPath = getenv("ZYLCLI2_HOST");
    const char* statePath = getenv("ZYLCLI2_STATE");
    std::string name = hostPath && *hostPath ? simQuote(hostPath) : "(built-in)";
    if (hostPath && *hostPath) {
        std::string why;
        if (!simReadRegularFile(hostPath, kSimJsonFileLimit, text, why)) {
            // The host's management interface does not come up.
            reset();
            loaded_ = true;
            fprintf(stderr, "host description '%s' %s\n", name.c_str(), why.c_str());
            return;
        }
    } else {
        text = simDefaultHostText();
    }
    std::string error;
    if (!loadText(std::move(text), statePath ? statePath : "", &error))
        fprintf(stderr, "host description '%s': %s\n", name.c_str(), error.c_str());
}

bool SimHost::usable()
{
    ensureLoaded();
    std::lock_guard<std::recursive_mutex> g(mutex_);
    return usable_;
}

bool SimHost::loadText(std::string text, const std::string& statePath, std::string* error)
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    reset();
    loaded_ = true;
    statePath_ = statePath;
    if (SimStateFile* file = stateFile(statePath_))
        file->belongsTo(text);
    std::string why;
    if (!simParseHost(std::move(text), model_, why)) {
        model_ = SimHostModel{};
        if (error)
            *error = why;
        return false;
    }
    applyState();
    simDevicesChanged();
    registerInterfaces();
    usable_ = true;
    return true;
}

void SimHost::reset()
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    hvkResetRegistry();
    hvkStorageReset();
    hvkKernelLogInstall(nullptr);
    model_ = SimHostModel{};
    simDevicesChanged();
    statePath_.clear();
    changed_.clear();
    loaded_ = false;
    ready_.store(false, std::memory_order_release);
    usable_ = false;
}

SimInstance* SimHost::find(U32 number)
{
    for (SimInstance& i : model_.instances)
        if (i.number == number)
            return &i;
    return nullptr;
}

void SimHost::registerInterfaces()
{
    for (const SimInstance& inst : model_.instances) {
        U32 number = inst.number;
        HvkInterfaceDesc desc;
        if (inst.hostNvme) {
            // An adapter of the host NVMe driver answers under its signature.
            desc.name = inst.nvmeSignature;
            desc.vendor = "Hyvex";
            desc.version = 0x01000000;
            desc.table = {row(HVK_MGMT_CALLBACK_KERNEL, 0, 0, 0, 0, 0, 16),
                          row(HVK_MGMT_CALLBACK_KERNEL, 2, 4, 120, 0, 2, 17)};
            desc.handler = [this, number](U32 id, U32 n, void** parms) { return invokeNvme(number, id, n, parms); };
        } else {
            desc.name = simDriverInterfaceName(inst.number);
            desc.vendor = "Quantrel";
            desc.version = 0xFB000000u | ((inst.number & 0xFFu) << 16);
            desc.table = driverTable();
            desc.handler = [this, number](U32 id, U32 n, void** parms) { return invoke(number, id, n, parms); };
        }
        desc.numCallbacks = static_cast<U32>(desc.table.size());
        hvkRegisterInterface(desc);
    }
    // The host NVMe driver's listing interface.
    HvkInterfaceDesc nvme;
    nvme.name = "nvmeMgmt";
    nvme.vendor = "Hyvex";
    nvme.version = 0x01000000;
    nvme.table = {row(HVK_MGMT_CALLBACK_KERNEL, 2, 4, 5120, 1, 1, 16)};
    nvme.numCallbacks = 1;
    nvme.handler = [this](U32 id, U32 n, void** parms) { return invokeNvmeListing(id, n, parms); };
    hvkRegisterInterface(nvme);
    simRegisterHostStorage(model_);
    hvkKernelLogInstall([](std::vector<HvkKernelLogLine>& lines) {
        SimHost& host = SimHost::instance();
        std::lock_guard<std::recursive_mutex> g(host.lock());
        for (const SimKernelLogLine& l : host.model_.kernelLog)
            lines.push_back({l.wallSeconds, l.text});
        return 0;
    });
}

int SimHost::invokeNvmeListing(U32 id, U32 numParms, void** parms)
{
    if (id != 16 || numParms != 2)
        return HVK_ERR_NO_CALLBACK;
    std::lock_guard<std::recursive_mutex> g(mutex_);
    constexpr size_t kEntry = 80, kEntries = 64;
    U8* list = static_cast<U8*>(parms[1]);
    memset(list, 0, kEntry * kEntries);
    U32 count = 0;
    for (const SimInstance& inst : model_.instances) {
        if (!inst.hostNvme)
            continue;
        if (count < kEntries) {
            U8* e = list + kEntry * count;
            copyText(reinterpret_cast<char*>(e), 32, inst.nvmeName);
            copyText(reinterpret_cast<char*>(e + 32), 32, inst.nvmeSignature);
            memcpy(e + 64, &inst.nvmeStatus, 8);
        }
        ++count;  // the driver's count is the truth even when the list is full
    }
    memcpy(parms[0], &count, 4);
    return HVK_OK;
}

int SimHost::invokeNvme(U32 number, U32 id, U32 numParms, void** parms)
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    SimInstance* inst = find(number);
    if (!inst)
        return HVK_ERR_BAD_HANDLE;
    if (int r = takeCall(*inst, id))
        return r;
    SimHostGuard guard(*this, changed_, statePath_);
    // The driver owns the PCI function, so it reads the function's configuration space
    // as the controller driver does; the adapter information is the controller
    // driver's, not this driver's.
    if (id == DIRIRE_PCICONFIG && numParms == 1) {
        SimDriverCall call{*inst, parms[0], guard};
        simDriverRow(DIRIRE_PCICONFIG)->handler(call);  // its status is in the block
        return HVK_OK;
    }
    // Otherwise only the admin passthrough carries work.
    if (id != 17 || numParms != 2)
        return HVK_ERR_NO_CALLBACK;
    simNvmeAdminCommand(*inst, parms[1], guard);
    return HVK_OK;
}

void SimHost::applyState()
{
    SimStateFile* file = stateFile(statePath_);
    std::set<U32> held;
    // A controller the state does not hold runs as described from when its history
    // began, as its mark keeps it (else from now on), and holds what a read saw; the
    // marks are read only for such a controller (the state's read took its own).
    auto described = [&](const SimStateFile* marked) {
        std::map<U32, SimMark> marks;
        bool read = false;
        for (SimInstance& inst : model_.instances) {
            if (held.count(inst.number))
                continue;
            if (marked && !read) {
                marks = marked->readMarks();
                read = true;
            }
            const auto m = marks.find(inst.number);
            simStartDescribedOperations(inst.ctrl, m == marks.end() ? 0 : m->second.origin);
            if (m != marks.end())
                inst.ctrl.workMarkMs = std::max(inst.ctrl.workMarkMs, m->second.ms);
        }
    };
    struct stat st;
    // A run that finds no state changes nothing by reading it.
    if (!file || (lstat(statePath_.c_str(), &st) != 0 && errno == ENOENT))
        return described(file);
    // No lock: the file is replaced whole, never written in place.
    std::string why;
    std::map<U32, SimController> all;
    if (!file->read(all, why)) {
        const std::string what = file->ofAnotherHost() ? why : "is corrupt or unreadable (" + why + ")";
        fprintf(stderr, "host state file '%s' %s; the description is used and changes are refused while it stands\n",
                simQuotePath(statePath_).c_str(), what.c_str());
        return described(nullptr);
    }
    for (auto& [number, c] : all)
        if (SimInstance* inst = find(number)) {
            inst->ctrl = std::move(c);  // a controller of another host has nothing to apply to
            held.insert(number);
        }
    described(file);
}

void SimHost::saveState()
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    SimStateFile* file = stateFile(statePath_);
    if (!file)
        return;
    std::string why;
    if (!file->lock(why)) {
        fprintf(stderr, "host state file '%s' %s\n", simQuotePath(statePath_).c_str(), why.c_str());
        return;
    }
    if (!SimHostGuard::save(*this, changed_, *file, why))
        fprintf(stderr, "host state file '%s' %s\n", simQuotePath(statePath_).c_str(), why.c_str());
    file->unlock();
}

// A firmware event that a callback brings about: it enters the controller's event
// log and the driver tells the program through its callback 26.
void SimHost::raiseEvents(SimInstance& inst, U32 callbackId)
{
    bool raised = false;
    for (SimEventFault& f : inst.eventFaults) {
        if (f.raised || f.callback != callbackId || inst.calls[callbackId] < f.afterCalls)
            continue;
        f.raised = true;
        SimEventLog& log = inst.ctrl.events;
        SimEvent e = f.event;
        e.seq = log.nextSeq++;
        const SimControllerClock clock(inst.ctrl);
        e.time = static_cast<U32>(simNow());
        log.events.push_back(e);
        raised = true;
    }
    if (!raised)
        return;
    changed_.insert(inst.number);
    saveState();
    if (!inst.hostNvme)
        hvkDeliverUserCallback(simDriverInterfaceName(inst.number), DIRIRE_EVENT_NOTIFY, false);
}

int SimHost::invoke(U32 number, U32 id, U32 numParms, void** parms)
{
    U32 delay = 0;
    bool timedOut = false;
    int result = HVK_OK;
    const SimDriverRow* row = simDriverRow(id);
    {
        std::lock_guard<std::recursive_mutex> g(mutex_);
        SimInstance* inst = find(number);
        if (!inst)
            return HVK_ERR_BAD_HANDLE;
        if (int r = takeCall(*inst, id))
            return r;
        SimCallbackFaults* faults = inst->faults.count(id) ? &inst->faults[id] : nullptr;
        if (faults)
            delay = faults->delayMs;
        if (numParms != 1 || !row || !row->handler)
            return HVK_ERR_NO_CALLBACK;
        // A reply that runs past the request's timeout: the driver gives up waiting
        // and the firmware's answer never reaches the program.
        if (faults && faults->timeoutRetVal && row->timedOut) {
            row->timedOut(*inst, parms[0], faults->timeoutRetVal);
            timedOut = true;
        }
    }
    if (timedOut) {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        return HVK_OK;
    }
    {
        std::lock_guard<std::recursive_mutex> g(mutex_);
        SimInstance* inst = find(number);
        if (!inst)
            return HVK_ERR_BAD_HANDLE;
        SimCallbackFaults* faults = inst->faults.count(id) ? &inst->faults[id] : nullptr;
        SimHostGuard guard(*this, changed_, statePath_);
        SimDriverCall call{*inst, parms[0], guard};
        U32* retVal = row->handler(call);
        if (faults && faults->retNext < faults->retVals.size() && retVal)
            *retVal = faults->retVals[faults->retNext++];
        raiseEvents(*inst, id);
    }
    if (delay)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    return result;
}
