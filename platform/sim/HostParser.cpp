// Host description reader. The format is line based:
//   # comment            (also ';')
//   [instance N]         a driver instance "qtl_mpi3IoctlN" and its adapter
//   [ioc_facts N]        the IOC facts of instance N, by field name
//   [dcmd N OPCODE m=v]  a firmware record served for DCMD OPCODE on instance N,
//                        optionally only when mailbox fields match (b0=23, s0=5, w1=7)
//   [page N TYPE NUMBER ADDRESS]  a configuration page
//   key = value
// Record bytes are given by field: "u8@OFF", "u16@OFF", "u32@OFF", "u64@OFF" take a
// number, "str@OFF" text, "hex@OFF" bytes ("01 02 ff"); "size" fixes the length.
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/sim/Qk8Firmware.h"
#include "platform/sim/SimHost.h"
#include "wire/MpiWire.h"

namespace {

std::string trim(const std::string& s)
{
    size_t b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    size_t e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

std::vector<std::string> words(const std::string& s)
{
    std::istringstream in(s);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

bool parseNumber(const std::string& text, U64& out)
{
    std::string t = trim(text);
    if (t.empty() || t[0] == '-' || t[0] == '+')
        return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = strtoull(t.c_str(), &end, 0);
    if (errno || !end || *end)
        return false;
    out = v;
    return true;
}

template <typename T>
bool parseInto(const std::string& text, T& out)
{
    U64 v;
    if (!parseNumber(text, v) || v > static_cast<U64>(static_cast<T>(~T(0))))
        return false;
    out = static_cast<T>(v);
    return true;
}

template <typename T>
bool parseList(const std::string& text, std::vector<T>& out)
{
    out.clear();
    for (const std::string& w : words(text)) {
        T v;
        if (!parseInto(w, v))
            return false;
        out.push_back(v);
    }
    return !out.empty();
}

// Applies "size" or a typed field to a byte record.
bool applyField(const std::string& key, const std::string& value, SimBytes& bytes, std::string& why)
{
    if (key == "size") {
        U32 n;
        if (!parseInto(value, n) || n > 1u << 20) {
            why = "bad size";
            return false;
        }
        bytes.resize(n, 0);
        return true;
    }
    size_t at = key.find('@');
    if (at == std::string::npos) {
        why = "unknown key";
        return false;
    }
    std::string kind = key.substr(0, at);
    U32 off;
    if (!parseInto(key.substr(at + 1), off) || off > 1u << 20) {
        why = "bad offset";
        return false;
    }
    auto put = [&](const U8* src, size_t n) {
        if (bytes.size() < off + n)
            bytes.resize(off + n, 0);
        memcpy(bytes.data() + off, src, n);
    };
    if (kind == "str") {
        put(reinterpret_cast<const U8*>(value.data()), value.size());
        return true;
    }
    if (kind == "hex") {
        SimBytes raw;
        for (const std::string& w : words(value)) {
            U64 v;
            if (!parseNumber("0x" + w, v) || v > 0xFF || w.size() > 2) {
                why = "bad hex byte";
                return false;
            }
            raw.push_back(static_cast<U8>(v));
        }
        put(raw.data(), raw.size());
        return true;
    }
    size_t width = kind == "u8" ? 1 : kind == "u16" ? 2 : kind == "u32" ? 4 : kind == "u64" ? 8 : 0;
    if (!width) {
        why = "unknown field kind";
        return false;
    }
    U64 v;
    if (!parseNumber(value, v) || (width < 8 && v >> (8 * width))) {
        why = "bad number";
        return false;
    }
    U8 le[8];
    for (size_t i = 0; i < 8; ++i)
        le[i] = static_cast<U8>(v >> (8 * i));
    put(le, width);
    return true;
}

// IOC facts fields by name: the one table the description encoder uses.
struct FactsField {
    const char* name;
    size_t offset;
    size_t width;
};
#define FACT(f)                                                              \
    {                                                                        \
#f, offsetof(MPI3_IOC_FACTS_DATA, f), sizeof(MPI3_IOC_FACTS_DATA::f) \
    }
const FactsField kFactsFields[] = {
    FACT(IOCFactsDataLength),
    FACT(FWVersionMajor),
    FACT(FWVersionMinor),
    FACT(FWVersionUnit),
    FACT(FWVersionDev),
    FACT(FWVersionCustomer),
    FACT(IOCCapabilities),
    FACT(IOCNumber),
    FACT(WhoInit),
    FACT(MaxMSIxVectors),
    FACT(MaxOutstandingRequests),
    FACT(IOCRequestFrameSize),
    FACT(ReplyFrameSize),
    FACT(IOCExceptions),
    FACT(MaxPersistentID),
    FACT(SGEModifierMask),
    FACT(SGEModifierValue),
    FACT(SGEModifierShift),
    FACT(ProtocolFlags),
    FACT(MaxSASInitiators),
    FACT(MaxDataLength),
    FACT(MaxSASExpanders),
    FACT(MaxEnclosures),
    FACT(MinDevHandle),
    FACT(MaxDevHandle),
    FACT(MaxPCIeSwitches),
    FACT(MaxNVMe),
    FACT(MaxHostDrives),
    FACT(MaxOperationalRequestQueues),
    FACT(MaxOperationalReplyQueues),
    FACT(ShutdownTimeout),
    FACT(Flags),
    FACT(DiagFDLSize),
    FACT(DiagTraceSize),
    FACT(MaxHostPCIeSwitches),
};
#undef FACT

SimInstance* findInstance(SimHostModel& m, U32 n)
{
    for (SimInstance& i : m.instances)
        if (i.number == n)
            return &i;
    return nullptr;
}

bool setText(const std::string& v, std::string& out, size_t max)
{
    if (v.size() > max)
        return false;
    out = v;
    return true;
}

bool applyInstanceKey(SimInstance& in, const std::string& key, const std::string& v, std::string& why)
{
    bool ok = true;
    if (key == "adapter_type")
        ok = parseInto(v, in.adapterType);
    else if (key == "pci_vendor_id")
        ok = parseInto(v, in.pciVendorId);
    else if (key == "pci_device_id")
        ok = parseInto(v, in.pciDeviceId);
    else if (key == "pci_revision")
        ok = parseInto(v, in.pciRevision);
    else if (key == "pci_subsystem_id")
        ok = parseInto(v, in.pciSubsystemId);
    else if (key == "pci_subsystem_vendor_id")
        ok = parseInto(v, in.pciSubsystemVendorId);
    else if (key == "pci_bus")
        ok = parseInto(v, in.pciBus);
    else if (key == "pci_device")
        ok = parseInto(v, in.pciDevice) && in.pciDevice < 32;
    else if (key == "pci_function")
        ok = parseInto(v, in.pciFunction) && in.pciFunction < 8;
    else if (key == "pci_segment")
        ok = parseInto(v, in.pciSegment);
    else if (key == "interface_version")
        ok = parseInto(v, in.interfaceVersion);
    else if (key == "adp_state")
        ok = parseList(v, in.adpStates);
    else if (key == "driver_signature")
        ok = setText(v, in.driverSignature, 12);
    else if (key == "os_name")
        ok = setText(v, in.osName, 16);
    else if (key == "os_version")
        ok = setText(v, in.osVersion, 12);
    else if (key == "driver_name")
        ok = setText(v, in.driverName, 20);
    else if (key == "driver_version")
        ok = setText(v, in.driverVersion, 32);
    else if (key == "driver_release_date")
        ok = setText(v, in.driverReleaseDate, 20);
    else if (key == "log_data_count")
        ok = parseInto(v, in.logDataCount);
    else if (key == "change_count")
        ok = parseInto(v, in.changeCount);
    else if (key == "hdb_trigger_format")
        ok = parseInto(v, in.hdbTriggerFormat);
    else if (key == "host_nvme") {
        U8 flag;
        ok = parseInto(v, flag) && flag <= 1;
        if (ok)
            in.hostNvme = flag == 1;
    } else if (key == "nvme_name")
        ok = setText(v, in.nvmeName, 32);
    else if (key == "nvme_signature")
        ok = setText(v, in.nvmeSignature, 32) && !v.empty();
    else if (key == "nvme_status")
        ok = parseInto(v, in.nvmeStatus);
    else if (key == "nvme_vendor_id")
        ok = parseInto(v, in.nvmeVendorId);
    else if (key == "nvme_busy")
        ok = parseInto(v, in.nvmeBusy);
    else if (key == "nvme_answer_count") {
        U8 n;
        ok = parseInto(v, n);
        if (ok)
            in.nvmeAnswerCount = n;
    } else if (key.rfind("nvme_answer_length.", 0) == 0) {
        U8 type;
        ok = parseInto(key.substr(19), type) && parseInto(v, in.nvmeAnswerLength[type]);
    } else if (key == "target") {
        std::vector<U32> f;
        ok = parseList(v, f) && f.size() == 4 && f[0] <= 0xFFFF && f[1] <= 0xFFFF && f[3] <= 0xFF;
        if (ok)
            in.targets.push_back({static_cast<U16>(f[0]), static_cast<U16>(f[1]), f[2], static_cast<U8>(f[3])});
    } else if (key == "hdb") {
        std::vector<U32> f;
        ok = parseList(v, f) && f.size() == 4 && f[0] <= 0xFF && f[1] <= 0xFF && f[2] <= 0xFF;
        if (ok)
            in.hdbs.push_back({static_cast<U8>(f[0]), static_cast<U8>(f[1]), static_cast<U8>(f[2]), f[3]});
    } else if (key.rfind("fault.", 0) == 0) {
        // fault.invoke.<id>, fault.ret_val.<id>, fault.delay_ms.<id>,
        // fault.ioc_status.<function>, fault.ioc_loginfo.<function>
        size_t dot = key.rfind('.');
        std::string kind = key.substr(6, dot - 6);
        U32 id;
        if (dot <= 6 || !parseInto(key.substr(dot + 1), id)) {
            why = "bad fault key";
            return false;
        }
        if (kind == "invoke")
            ok = parseList(v, in.faults[id].invokeResults);
        else if (kind == "ret_val")
            ok = parseList(v, in.faults[id].retVals);
        else if (kind == "delay_ms")
            ok = parseInto(v, in.faults[id].delayMs);
        else if (kind == "ioc_status" && id <= 0xFF)
            ok = parseInto(v, in.fw.iocStatusByFunction[static_cast<U8>(id)]);
        else if (kind == "ioc_loginfo" && id <= 0xFF)
            ok = parseInto(v, in.fw.iocLogInfoByFunction[static_cast<U8>(id)]);
        else {
            why = "unknown fault";
            return false;
        }
    } else {
        why = "unknown key";
        return false;
    }
    if (!ok)
        why = "bad value";
    return ok;
}

bool parseMatch(const std::string& w, std::pair<std::string, U32>& out)
{
    size_t eq = w.find('=');
    if (eq == std::string::npos || eq < 2)
        return false;
    std::string field = w.substr(0, eq);
    char kind = field[0];
    U32 idx;
    if ((kind != 'b' && kind != 's' && kind != 'w') || !parseInto(field.substr(1), idx))
        return false;
    if ((kind == 'b' && idx >= 32) || (kind == 's' && idx >= 16) || (kind == 'w' && idx >= 8))
        return false;
    U32 v;
    if (!parseInto(w.substr(eq + 1), v))
        return false;
    out = {field, v};
    return true;
}

}  // namespace

bool simParseHost(const std::string& text, SimHostModel& model, std::string& error)
{
    model = SimHostModel{};
    std::istringstream in(text);
    std::string raw;
    unsigned lineNo = 0;
    enum { NONE, INSTANCE, FACTS, DCMD, PAGE } section = NONE;
    SimInstance* inst = nullptr;
    SimDcmdRecord* dcmd = nullptr;
    SimPage* page = nullptr;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNo) + ": " + why;
        return false;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#' || line[0] == ';')
            continue;
        if (line[0] == '[') {
            if (line.back() != ']')
                return fail("unterminated section");
            std::vector<std::string> w = words(line.substr(1, line.size() - 2));
            U32 n;
            if (w.size() < 2 || !parseInto(w[1], n) || n > 1023)
                return fail("bad section");
            inst = findInstance(model, n);
            if (w[0] == "instance") {
                if (w.size() != 2)
                    return fail("bad section");
                if (inst)
                    return fail("instance given twice");
                model.instances.emplace_back();
                inst = &model.instances.back();
                inst->number = n;
                inst->fw.iocFacts.assign(sizeof(MPI3_IOC_FACTS_DATA), 0);
                section = INSTANCE;
                continue;
            }
            if (!inst)
                return fail("section before its instance");
            if (w[0] == "ioc_facts" && w.size() == 2) {
                section = FACTS;
            } else if (w[0] == "dcmd" && w.size() >= 3) {
                SimDcmdRecord r;
                if (!parseInto(w[2], r.opcode))
                    return fail("bad opcode");
                for (size_t i = 3; i < w.size(); ++i) {
                    std::pair<std::string, U32> m;
                    if (!parseMatch(w[i], m))
                        return fail("bad mailbox match");
                    r.matches.push_back(m);
                }
                char key[16];
                snprintf(key, sizeof key, "0x%08X", r.opcode);
                r.key = key;
                for (size_t i = 3; i < w.size(); ++i)
                    r.key += " " + w[i];
                for (const SimDcmdRecord& o : inst->fw.dcmds)
                    if (o.key == r.key)
                        return fail("record given twice");
                inst->fw.dcmds.push_back(r);
                dcmd = &inst->fw.dcmds.back();
                section = DCMD;
            } else if (w[0] == "page" && w.size() == 5) {
                SimPage p;
                if (!parseInto(w[2], p.type) || !parseInto(w[3], p.number) || !parseInto(w[4], p.address))
                    return fail("bad page section");
                inst->fw.pages.push_back(p);
                page = &inst->fw.pages.back();
                section = PAGE;
            } else {
                return fail("unknown section");
            }
            continue;
        }
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            return fail("expected key = value");
        std::string key = trim(line.substr(0, eq));
        std::string value = trim(line.substr(eq + 1));
        std::string why;
        switch (section) {
        case NONE:
            return fail("key outside a section");
        case INSTANCE:
            if (!applyInstanceKey(*inst, key, value, why))
                return fail(why + " '" + key + "'");
            break;
        case FACTS: {
            const FactsField* f = nullptr;
            for (const FactsField& c : kFactsFields)
                if (key == c.name)
                    f = &c;
            if (!f)
                return fail("unknown IOC facts field '" + key + "'");
            static const char* kinds[] = {"", "u8", "u16", "", "u32"};
            if (!applyField(std::string(kinds[f->width]) + "@" + std::to_string(f->offset), value, inst->fw.iocFacts,
                            why))
                return fail(why + " '" + key + "'");
            break;
        }
        case DCMD:
            if (key == "fw_status") {
                if (!parseInto(value, dcmd->fwStatus))
                    return fail("bad fw_status");
            } else if (key == "fw_ext_status0") {
                if (!parseInto(value, dcmd->fwExt0))
                    return fail("bad fw_ext_status0");
            } else if (key == "fw_ext_status1") {
                if (!parseInto(value, dcmd->fwExt1))
                    return fail("bad fw_ext_status1");
            } else if (key.rfind("store.", 0) == 0) {
                // store.<request buffer> = <target buffer> @ <target record key>
                U32 from, to;
                size_t at = value.find('@');
                if (!parseInto(key.substr(6), from) || at == std::string::npos ||
                    !parseInto(trim(value.substr(0, at)), to))
                    return fail("bad store");
                dcmd->stores[from] = {trim(value.substr(at + 1)), to};
            } else if (key.rfind("transfer.", 0) == 0) {
                U32 idx, len;
                if (!parseInto(key.substr(9), idx) || !parseInto(value, len))
                    return fail("bad transfer");
                dcmd->transferOverride[idx] = len;
            } else if (key.rfind("buffer.", 0) == 0) {
                size_t dot = key.find('.', 7);
                U32 idx;
                if (dot == std::string::npos || !parseInto(key.substr(7, dot - 7), idx) || idx < 1 || idx > 64)
                    return fail("bad buffer key");
                if (key.substr(dot + 1) == "kind") {
                    if (value != "record" && value != "array" && value != "bitmap" && value != "raw")
                        return fail("bad kind '" + value + "'");
                    dcmd->kinds[idx] = value;
                } else if (!applyField(key.substr(dot + 1), value, dcmd->buffers[idx], why))
                    return fail(why + " '" + key + "'");
            } else if (key.rfind("field.", 0) == 0) {
                if (!simQk8ApplyField(*dcmd, key.substr(6), value, why))
                    return fail(why + " '" + key + "'");
            } else {
                return fail("unknown key '" + key + "'");
            }
            break;
        case PAGE:
            if (!applyField(key, value, page->data, why))
                return fail(why + " '" + key + "'");
            break;
        }
    }
    // Page headers tell the truth about the page: type, number and length in words.
    for (SimInstance& i : model.instances) {
        for (SimPage& p : i.fw.pages) {
            if (p.data.size() < sizeof(AK8_CONFIG_PAGE_HEADER))
                p.data.resize(sizeof(AK8_CONFIG_PAGE_HEADER), 0);
            p.data.resize((p.data.size() + 3) & ~size_t(3), 0);
            auto* h = reinterpret_cast<AK8_CONFIG_PAGE_HEADER*>(p.data.data());
            h->pageNumber = p.number;
            h->pageType = p.type;
            h->pageLength = static_cast<U16>(p.data.size() / 4);
        }
        if (i.hostNvme && i.nvmeSignature.empty()) {
            error = "instance " + std::to_string(i.number) + ": host_nvme needs nvme_signature";
            return false;
        }
        // Arrays and bitmaps must be able to tell the truth about their sizes.
        for (const SimDcmdRecord& r : i.fw.dcmds)
            for (const auto& [idx, kind] : r.kinds) {
                auto b = r.buffers.find(idx);
                const SimBytes empty;
                const SimBytes& bytes = b == r.buffers.end() ? empty : b->second;
                std::string where =
                    "instance " + std::to_string(i.number) + ": " + r.key + " buffer " + std::to_string(idx);
                if (kind == "array") {
                    U16 size = bytes.size() >= 8 ? static_cast<U16>(bytes[6] | bytes[7] << 8) : 0;
                    if (!size || (bytes.size() - 8) % size) {
                        error = where + ": array elements do not fill the record";
                        return false;
                    }
                } else if (kind == "bitmap") {
                    U16 bits = bytes.size() >= 2 ? static_cast<U16>(bytes[0] | bytes[1] << 8) : 0;
                    if (bytes.size() < 4 || bits > 8 * (bytes.size() - 4)) {
                        error = where + ": more valid bits than the bitmap holds";
                        return false;
                    }
                }
            }
        // Store targets must name records that exist.
        for (const SimDcmdRecord& r : i.fw.dcmds)
            for (const auto& [from, target] : r.stores) {
                bool found = false;
                for (const SimDcmdRecord& o : i.fw.dcmds)
                    found = found || o.key == target.first;
                if (!found) {
                    error = "instance " + std::to_string(i.number) + ": store of " + r.key + " names unknown record '" +
                            target.first + "'";
                    return false;
                }
            }
    }
    return true;
}
