// The simulated host: loads the host description, registers one management
// interface per driver instance and answers the driver callbacks 16 to 30.
#include "platform/sim/SimHost.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "platform/HvkRegistry.h"
#include "wire/DriverBlocks.h"

namespace {

constexpr U32 kDriverCallbackCount = 15;
// The driver's own status for a block it cannot work with.
constexpr U32 kRetInvalidParameter = 0x0BAD0016;

std::string hexOf(const SimBytes& b)
{
    std::string s;
    char t[3];
    for (U8 c : b) {
        snprintf(t, sizeof t, "%02x", c);
        s += t;
    }
    return s.empty() ? "-" : s;
}

bool bytesOf(const std::string& hex, SimBytes& out)
{
    out.clear();
    if (hex == "-")
        return true;
    if (hex.size() % 2)
        return false;
    for (size_t i = 0; i < hex.size(); i += 2) {
        char* end = nullptr;
        std::string two = hex.substr(i, 2);
        unsigned long v = strtoul(two.c_str(), &end, 16);
        if (*end || !isxdigit(static_cast<unsigned char>(two[0])))
            return false;
        out.push_back(static_cast<U8>(v));
    }
    return true;
}

void copyText(char* dst, size_t room, const std::string& s)
{
    memset(dst, 0, room);
    memcpy(dst, s.data(), std::min(room, s.size()));
}

}  // namespace

SimHost& SimHost::instance()
{
    static SimHost* host = new SimHost;
    return *host;
}

void simHostEnsureLoaded()
{
    SimHost::instance().ensureLoaded();
}

void SimHost::ensureLoaded()
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    if (loaded_)
        return;
    std::string text = simDefaultHostText();
    const char* hostPath = getenv("ZYLCLI2_HOST");
    if (hostPath && *hostPath) {
        std::ifstream f(hostPath);
        if (!f) {
            fprintf(stderr, "host description '%s' cannot be read\n", hostPath);
            text.clear();
        } else {
            std::stringstream ss;
            ss << f.rdbuf();
            text = ss.str();
        }
    }
    const char* statePath = getenv("ZYLCLI2_STATE");
    std::string error;
    if (!loadText(text, statePath ? statePath : "", &error))
        fprintf(stderr, "host description '%s': %s\n", hostPath ? hostPath : "(built-in)", error.c_str());
}

bool SimHost::loadText(const std::string& text, const std::string& statePath, std::string* error)
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    reset();
    loaded_ = true;
    statePath_ = statePath;
    std::string why;
    if (!simParseHost(text, model_, why)) {
        model_ = SimHostModel{};
        if (error)
            *error = why;
        return false;
    }
    applyState();
    registerInterfaces();
    return true;
}

void SimHost::reset()
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    hvkResetRegistry();
    model_ = SimHostModel{};
    statePath_.clear();
    loaded_ = false;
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
            desc.numCallbacks = 2;
            desc.handler = [this, number](U32 id, U32 n, void** parms) { return invokeNvme(number, id, n, parms); };
        } else {
            desc.name = "qtl_mpi3Ioctl" + std::to_string(inst.number);
            desc.vendor = "Quantrel";
            desc.version = 0xFB000000u | ((inst.number & 0xFFu) << 16);
            desc.numCallbacks = kDriverCallbackCount;
            desc.handler = [this, number](U32 id, U32 n, void** parms) { return invoke(number, id, n, parms); };
        }
        hvkRegisterInterface(desc);
    }
    // The host NVMe driver's listing interface.
    HvkInterfaceDesc nvme;
    nvme.name = "nvmeMgmt";
    nvme.vendor = "Hyvex";
    nvme.version = 0x01000000;
    nvme.numCallbacks = 1;
    nvme.handler = [this](U32 id, U32 n, void** parms) { return invokeNvmeListing(id, n, parms); };
    hvkRegisterInterface(nvme);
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
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> g(mutex_);
        SimInstance* inst = find(number);
        if (!inst)
            return HVK_ERR_BAD_HANDLE;
        inst->calls[id]++;
        SimCallbackFaults* faults = inst->faults.count(id) ? &inst->faults[id] : nullptr;
        if (faults && faults->invokeNext < faults->invokeResults.size()) {
            U32 r = faults->invokeResults[faults->invokeNext++];
            if (r)
                return static_cast<int>(r);
        }
        // Only the admin passthrough carries work; the adapter information is the
        // controller driver's, not this driver's.
        if (id != 17 || numParms != 2)
            return HVK_ERR_NO_CALLBACK;
        simNvmeAdminCommand(*inst, parms[1], changed);
    }
    if (changed)
        saveState();
    return HVK_OK;
}

// State file: one changed record per line, applied over the description.
//   dcmd <instance> <buffer> <hex> <record key>
//   page <instance> <type> <number> <address> <hex>
void SimHost::applyState()
{
    if (statePath_.empty())
        return;
    std::ifstream f(statePath_);
    if (!f)
        return;  // no state yet
    struct Change {
        bool isPage;
        U32 inst, a, b, c;
        std::string key;
        SimBytes data;
    };
    std::vector<Change> changes;
    std::string line;
    unsigned n = 0;
    bool ok = true;
    while (ok && std::getline(f, line)) {
        ++n;
        if (n == 1) {
            ok = line == "zylcli2-host-state 1";
            continue;
        }
        if (line.empty())
            continue;
        std::istringstream in(line);
        std::string kind, hex;
        Change c{};
        if (!(in >> kind >> c.inst)) {
            ok = false;
            break;
        }
        if (kind == "dcmd") {
            c.isPage = false;
            if (!(in >> c.a >> hex)) {
                ok = false;
                break;
            }
            std::getline(in, c.key);
            size_t b = c.key.find_first_not_of(' ');
            c.key = b == std::string::npos ? "" : c.key.substr(b);
        } else if (kind == "page") {
            c.isPage = true;
            if (!(in >> c.a >> c.b >> c.c >> hex)) {
                ok = false;
                break;
            }
        } else {
            ok = false;
            break;
        }
        ok = bytesOf(hex, c.data) && c.data.size() <= (1u << 20);
        changes.push_back(std::move(c));
    }
    if (!ok) {
        fprintf(stderr, "host state file '%s' is corrupt (line %u); ignored\n", statePath_.c_str(), n);
        return;
    }
    for (Change& c : changes) {
        SimInstance* inst = find(c.inst);
        if (!inst)
            continue;  // a record of another host: nothing to apply it to
        if (c.isPage) {
            for (SimPage& p : inst->fw.pages)
                if (p.type == c.a && p.number == c.b && p.address == c.c && c.data.size() == p.data.size())
                    p.data = c.data;
        } else {
            for (SimDcmdRecord& r : inst->fw.dcmds)
                if (r.key == c.key)
                    r.buffers[c.a] = c.data;
        }
    }
}

void SimHost::saveState()
{
    std::lock_guard<std::recursive_mutex> g(mutex_);
    if (statePath_.empty())
        return;
    // Everything the firmware may have changed is written whole; records that never
    // change cost a line each, which keeps the file simple and complete.
    std::string out = "zylcli2-host-state 1\n";
    for (const SimInstance& inst : model_.instances) {
        std::set<std::pair<std::string, U32>> targets;
        for (const SimDcmdRecord& r : inst.fw.dcmds)
            for (const auto& [from, t] : r.stores)
                targets.insert(t);
        for (const SimDcmdRecord& r : inst.fw.dcmds)
            for (const auto& [idx, bytes] : r.buffers)
                if (targets.count({r.key, idx}))
                    out += "dcmd " + std::to_string(inst.number) + " " + std::to_string(idx) + " " + hexOf(bytes) +
                           " " + r.key + "\n";
        for (const SimPage& p : inst.fw.pages)
            out += "page " + std::to_string(inst.number) + " " + std::to_string(p.type) + " " +
                   std::to_string(p.number) + " " + std::to_string(p.address) + " " + hexOf(p.data) + "\n";
    }
    std::string tmp = statePath_ + ".tmp." + std::to_string(getpid());
    FILE* f = fopen(tmp.c_str(), "w");
    if (!f) {
        fprintf(stderr, "host state file '%s' cannot be written\n", statePath_.c_str());
        return;
    }
    bool ok = fwrite(out.data(), 1, out.size(), f) == out.size();
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok || rename(tmp.c_str(), statePath_.c_str()) != 0) {
        unlink(tmp.c_str());
        fprintf(stderr, "host state file '%s' cannot be written\n", statePath_.c_str());
    }
}

int SimHost::invoke(U32 number, U32 id, U32 numParms, void** parms)
{
    U32 delay = 0;
    bool changed = false;
    {
        std::lock_guard<std::recursive_mutex> g(mutex_);
        SimInstance* inst = find(number);
        if (!inst)
            return HVK_ERR_BAD_HANDLE;
        inst->calls[id]++;
        SimCallbackFaults* faults = inst->faults.count(id) ? &inst->faults[id] : nullptr;
        if (faults && faults->invokeNext < faults->invokeResults.size()) {
            U32 r = faults->invokeResults[faults->invokeNext++];
            if (r)
                return static_cast<int>(r);
        }
        if (faults)
            delay = faults->delayMs;
        if (numParms != 1 || id < 16 || id > 30 || id == 26)
            return HVK_ERR_NO_CALLBACK;
        void* block = parms[0];
        U32* retVal = nullptr;
        switch (id) {
        case DIRIRE_IOCINFO: {
            auto* b = static_cast<AK8_DRV_ADAPTER_INFO*>(block);
            memset(b, 0, sizeof *b);
            b->adapterType = inst->adapterType;
            b->pciDeviceId = inst->pciDeviceId;
            b->pciDeviceHwRevision = inst->pciRevision;
            b->pciSubsystemId = inst->pciSubsystemId;
            b->pciSubsystemVendorId = inst->pciSubsystemVendorId;
            b->pciDevFunc = static_cast<U8>((inst->pciDevice & 0x1F) | (inst->pciFunction << 5));
            b->pciBus = inst->pciBus;
            b->pciSegment = inst->pciSegment;
            b->interfaceVersion = inst->interfaceVersion;
            size_t k = std::min(inst->adpNext, inst->adpStates.size() - 1);
            b->adp_state = inst->adpStates[k];
            if (inst->adpNext < inst->adpStates.size())
                inst->adpNext++;
            copyText(b->driverSignature, sizeof b->driverSignature, inst->driverSignature);
            copyText(b->osName, sizeof b->osName, inst->osName);
            copyText(b->osVersion, sizeof b->osVersion, inst->osVersion);
            copyText(b->driverName, sizeof b->driverName, inst->driverName);
            copyText(b->driverVersion, sizeof b->driverVersion, inst->driverVersion);
            copyText(b->driverReleaseDate, sizeof b->driverReleaseDate, inst->driverReleaseDate);
            retVal = &b->ret_val;
            *retVal = 0;
            break;
        }
        case DIRIRE_PCICONFIG: {
            auto* b = static_cast<AK8_DRV_PCI_CONFIG*>(block);
            memset(b->config, 0, sizeof b->config);
            auto put16 = [&](size_t off, U32 v) {
                b->config[off] = static_cast<U8>(v);
                b->config[off + 1] = static_cast<U8>(v >> 8);
            };
            put16(0, inst->pciVendorId);
            put16(2, inst->pciDeviceId);
            b->config[8] = static_cast<U8>(inst->pciRevision);
            b->config[0x0B] = 0x01;  // mass storage controller
            b->config[0x0A] = 0x04;  // RAID bus controller
            put16(0x2C, inst->pciSubsystemVendorId);
            put16(0x2E, inst->pciSubsystemId);
            retVal = &b->ret_val;
            *retVal = 0;
            break;
        }
        case DIRIRE_RESERVED_18:
            retVal = reinterpret_cast<U32*>(static_cast<U8*>(block) + 12);
            *retVal = 0;
            break;
        case DIRIRE_MPT_COMMAND: {
            auto* b = static_cast<AK8_DRV_MPT_COMMAND*>(block);
            inst->lastMptTimeout = b->timeout;
            inst->lastMptWords = b->requestLengthWords;
            simFirmwareMptCommand(*inst, b, changed);
            retVal = &b->ret_val;
            break;
        }
        case DIRIRE_RESET_COMMAND: {
            auto* b = static_cast<AK8_DRV_RESET*>(block);
            retVal = &b->ret_val;
            *retVal = b->resetType == 1 ? 0 : kRetInvalidParameter;
            break;
        }
        case DIRIRE_ENABLE_LOG_DATA: {
            auto* b = static_cast<AK8_DRV_ENABLE_LOG_DATA*>(block);
            b->logDataEntries = inst->logDataCount;
            retVal = &b->ret_val;
            *retVal = 0;
            break;
        }
        case DIRIRE_GET_LOG_DATA: {
            auto* b = static_cast<AK8_DRV_GET_LOG_DATA*>(block);
            retVal = &b->ret_val;
            U64 want = static_cast<U64>(inst->logDataCount) * AK8_LOG_DATA_ENTRY_SIZE;
            if (!b->address || b->log_data_buf_size < want) {
                *retVal = kRetInvalidParameter;
                break;
            }
            U8* out = reinterpret_cast<U8*>(static_cast<uintptr_t>(b->address));
            for (U64 i = 0; i < want; ++i)
                out[i] = static_cast<U8>(i / AK8_LOG_DATA_ENTRY_SIZE);
            *retVal = 0;
            break;
        }
        case DIRIRE_CHANGE_COUNT: {
            auto* b = static_cast<AK8_DRV_CHANGE_COUNT*>(block);
            b->changeCount = inst->changeCount;
            retVal = &b->ret_val;
            *retVal = 0;
            break;
        }
        case DIRIRE_GET_ALL_TGT_INFO: {
            auto* b = static_cast<AK8_DRV_TGT_INFO*>(block);
            retVal = &b->ret_val;
            b->numDevices = static_cast<U16>(inst->targets.size());
            size_t room = b->address ? b->bufferLength / sizeof(AK8_DRV_TGT_ENTRY) : 0;
            auto* out = reinterpret_cast<AK8_DRV_TGT_ENTRY*>(static_cast<uintptr_t>(b->address));
            for (size_t i = 0; i < inst->targets.size() && i < room; ++i) {
                AK8_DRV_TGT_ENTRY e{};
                e.devHandle = inst->targets[i].devHandle;
                e.persistentId = inst->targets[i].persistentId;
                e.targetId = inst->targets[i].targetId;
                e.bus = inst->targets[i].bus;
                memcpy(&out[i], &e, sizeof e);
            }
            *retVal = 0;
            break;
        }
        case DIRIRE_ENABLE_PEL: {
            auto* b = static_cast<AK8_DRV_ENABLE_PEL*>(block);
            inst->pelEnabled = true;
            retVal = &b->ret_val;
            *retVal = 0;
            break;
        }
        case DIRIRE_QUERY_HDB: {
            auto* b = static_cast<AK8_DRV_QUERY_HDB*>(block);
            retVal = &b->ret_val;
            size_t room = b->buf_ptr ? b->entryAreaSize / sizeof(AK8_DRV_HDB_ENTRY) : 0;
            size_t n = std::min<size_t>({room, b->num_hdb_types, inst->hdbs.size()});
            auto* out = reinterpret_cast<AK8_DRV_HDB_ENTRY*>(static_cast<uintptr_t>(b->buf_ptr));
            for (size_t i = 0; i < n; ++i) {
                AK8_DRV_HDB_ENTRY e{};
                e.hdb_type = inst->hdbs[i].type;
                e.hdb_status = inst->hdbs[i].status;
                e.triggerType = inst->hdbs[i].triggerType;
                e.bufferSize = inst->hdbs[i].size;
                memcpy(&out[i], &e, sizeof e);
            }
            b->num_hdb_types = static_cast<U8>(n);
            b->element_trigger_format = inst->hdbTriggerFormat;
            *retVal = 0;
            break;
        }
        case DIRIRE_REPOST_HDB:
            retVal = &static_cast<AK8_DRV_REPOST_HDB*>(block)->ret_val;
            *retVal = 0;
            break;
        case DIRIRE_UPLOAD_HDB: {
            auto* b = static_cast<AK8_DRV_UPLOAD_HDB*>(block);
            retVal = &b->ret_val;
            if (!b->address) {
                *retVal = kRetInvalidParameter;
                break;
            }
            U8* out = reinterpret_cast<U8*>(static_cast<uintptr_t>(b->address));
            for (U32 i = 0; i < b->length; ++i)
                out[i] = static_cast<U8>(b->startOffset + i);
            *retVal = 0;
            break;
        }
        case DIRIRE_REFRESH_HDB:
            retVal = &static_cast<AK8_DRV_REFRESH_HDB*>(block)->ret_val;
            *retVal = 0;
            break;
        default:
            return HVK_ERR_NO_CALLBACK;
        }
        if (faults && faults->retNext < faults->retVals.size() && retVal)
            *retVal = faults->retVals[faults->retNext++];
    }
    if (delay)
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    if (changed)
        saveState();
    return HVK_OK;
}
