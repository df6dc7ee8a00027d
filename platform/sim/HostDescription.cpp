// The host description: JSON naming the driver instances, their adapters and driver
// texts, per controller the model of its objects, injected faults and the byte-level
// overrides that tests need. Read strictly: an unknown key, a wrong type or an
// out-of-range value refuses the whole description with the key and the reason.
#include <algorithm>
#include <set>

#include "platform/sim/SimHost.h"
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/IocFacts.h"
#include "platform/sim/fw/Pages.h"
#include "platform/sim/model/JsonIo.h"
#include "wire/Bytes.h"

namespace {

constexpr U32 kMaxInstances = 1024;  // every instance number a driver can have
constexpr U32 kMaxKernelLogLines = 4096;
constexpr U32 kMaxInstanceNumber = 1023;
constexpr size_t kMaxList = 256;
constexpr size_t kMaxRecordBytes = 1u << 20;
// All records of one description together: a description of a few kilobytes must not
// be able to ask for gigabytes, a record at a time.
constexpr size_t kMaxAllRecordBytes = 64u << 20;
constexpr const char* kFormat = "zylcli2-host";
constexpr U32 kVersion = 1;

// An object whose keys are numbers ("19": ...), each read by `each`.
template <typename F>
bool numberedKeys(const SimJsonIn& in, U64 max, F each)
{
    return in.members([&](std::string_view key, const SimJsonIn& value) {
        U64 k;
        if (!SimJsonIn::numberOfText(key, k) || k > max)
            return in.fail("key \"" + simQuote(key) + "\" is not a number from 0 to " + std::to_string(max));
        return each(static_cast<U32>(k), value);
    });
}

bool adapter(const SimJsonIn& in, SimInstance& inst)
{
    if (!in.object({"type", "pciVendorId", "pciDeviceId", "pciRevision", "pciSubsystemId", "pciSubsystemVendorId",
                    "pciBus", "pciDevice", "pciFunction", "pciSegment", "pciLinkWidth", "interfaceVersion", "states"}))
        return false;
    if (!in.num("type", inst.adapterType) || !in.num("pciVendorId", inst.pciVendorId, 0xFFFF) ||
        !in.num("pciDeviceId", inst.pciDeviceId, 0xFFFF) || !in.num("pciRevision", inst.pciRevision, 0xFF) ||
        !in.num("pciSubsystemId", inst.pciSubsystemId, 0xFFFF) ||
        !in.num("pciSubsystemVendorId", inst.pciSubsystemVendorId, 0xFFFF) || !in.num("pciBus", inst.pciBus) ||
        !in.num("pciDevice", inst.pciDevice, 31) || !in.num("pciFunction", inst.pciFunction, 7) ||
        !in.num("pciSegment", inst.pciSegment) || !in.num("pciLinkWidth", inst.pciLinkWidth, 32) ||
        !in.num("interfaceVersion", inst.interfaceVersion))
        return false;
    if (in.has("states")) {
        if (!in.at("states").numbers(inst.adpStates, 0xFF))
            return false;
        if (inst.adpStates.empty())
            return in.failAt("states", "needs at least one state");
    }
    return true;
}

bool driver(const SimJsonIn& in, SimInstance& inst)
{
    if (!in.object({"signature", "osName", "osVersion", "name", "version", "releaseDate", "logDataCount", "changeCount",
                    "hdbTriggerFormat", "targets", "diagBuffers"}))
        return false;
    if (!in.text("signature", inst.driverSignature, 12) || !in.text("osName", inst.osName, 16) ||
        !in.text("osVersion", inst.osVersion, 12) || !in.text("name", inst.driverName, 20) ||
        !in.text("version", inst.driverVersion, 32) || !in.text("releaseDate", inst.driverReleaseDate, 20) ||
        !in.num("logDataCount", inst.logDataCount, 4096) || !in.num("changeCount", inst.changeCount) ||
        !in.num("hdbTriggerFormat", inst.hdbTriggerFormat))
        return false;
    inst.targetsGiven = in.has("targets");
    // The library finds a device's handle by its persistent id alone: no two entries
    // share either.
    return in.list("targets", 4096, inst.targets, [&inst](const SimJsonIn& t, SimTarget& target, size_t) {
        if (!(t.object({"devHandle", "persistentId", "targetId", "bus"}) && t.num("devHandle", target.devHandle) &&
              t.num("persistentId", target.persistentId) && t.num("targetId", target.targetId) &&
              t.num("bus", target.bus)))
            return false;
        for (const SimTarget& o : inst.targets) {
            if (o.persistentId == target.persistentId)
                return t.failAt("persistentId",
                                "persistent id " + std::to_string(target.persistentId) + " given twice");
            if (o.devHandle == target.devHandle)
                return t.failAt("devHandle", "device handle " + std::to_string(target.devHandle) + " given twice");
        }
        return true;
    }) && in.list("diagBuffers", 8, inst.hdbs, [](const SimJsonIn& h, SimHdbEntry& e, size_t) {
        return h.object({"type", "status", "trigger", "size"}) && h.num("type", e.type) && h.num("status", e.status) &&
               h.num("trigger", e.triggerType) && h.num("size", e.size);
    });
}

bool hostNvme(const SimJsonIn& in, SimInstance& inst)
{
    inst.hostNvme = true;
    if (!in.object({"name", "signature", "status", "vendorId"}) || !in.text("name", inst.nvmeName, 32) ||
        !in.text("signature", inst.nvmeSignature, 32) || !in.num("status", inst.nvmeStatus) ||
        !in.num("vendorId", inst.nvmeVendorId))
        return false;
    if (inst.nvmeSignature.empty())
        return in.fail("a controller behind the host NVMe driver needs its signature");
    return true;
}

bool iocFacts(const SimJsonIn& in, SimInstance& inst)
{
    return in.members([&](std::string_view key, const SimJsonIn& value) {
        const SimFactsField* f = simFindFactsField(key);
        if (!f)
            return in.fail("unknown IOC facts field \"" + simQuote(key) + "\"");
        U64 v;
        U64 max = f->width >= 8 ? ~0ull : (1ull << (8 * f->width)) - 1;
        if (!value.self(v, max))
            return false;
        inst.iocFacts[std::string(key)] = v;
        return true;
    });
}

bool event(const SimJsonIn& in, SimEventFault& f)
{
    return in.object({"afterCallback", "afterCalls", "code", "locale", "class", "text"}) &&
           in.num("afterCallback", f.callback, 30) && in.num("afterCalls", f.afterCalls, 1000) &&
           in.num("code", f.event.code) && in.num("locale", f.event.locale) && in.num("class", f.event.eventClass) &&
           in.text("text", f.event.text, 255);
}

// Sense answers by name: UNIT ATTENTION, ABORTED COMMAND, and the ABORTED COMMAND
// (ASC/ASCQ 0x0B/0x13) after which nobody tries again.
struct SenseName {
    const char* name;
    U8 key, asc, ascq;
};
constexpr SenseName kSenses[] = {{"UnitAttention", 0x06, 0x29, 0x00},
                                 {"AbortedCommand", 0x0B, 0x47, 0x00},
                                 {"AbortedCommandFinal", 0x0B, 0x0B, 0x13},
                                 {"HardwareError", 0x04, 0x44, 0x00}};

bool driveFaults(const SimJsonIn& in, SimInstance& inst)
{
    return in.list("mirrorIo", 64, inst.mirrorFaults, [](const SimJsonIn& f, SimMirrorFault& m, size_t) {
        if (!f.object({"drive", "sense", "iocStatus", "iocLogInfo", "times", "after"}) || !f.num("drive", m.drive) ||
            !f.num("times", m.times, 1000) || !f.num("after", m.after, 1000) || !f.num("iocStatus", m.iocStatus) ||
            !f.num("iocLogInfo", m.iocLogInfo))
            return false;
        if (f.has("iocStatus") != !f.has("sense"))
            return f.fail("a mirrored I/O fault answers either sense or an IOC status");
        if (f.has("iocStatus"))
            return m.iocStatus != 0 || f.failAt("iocStatus", "0 is no fault");
        SimJsonIn v = f.at("sense");
        for (const SenseName& s : kSenses)
            if (v.isString() && v.str() == s.name) {
                m.senseKey = s.key;
                m.asc = s.asc;
                m.ascq = s.ascq;
                return true;
            }
        return f.failAt("sense", "not UnitAttention, AbortedCommand, AbortedCommandFinal or HardwareError");
    });
}

bool faults(const SimJsonIn& in, SimInstance& inst)
{
    if (!in.object({"callbacks",
                    "iocStatus",
                    "iocLogInfo",
                    "nvmeBusy",
                    "nvmeBusyByOpcode",
                    "nvmeAnswerLength",
                    "nvmeAnswerCount",
                    "resetStates",
                    "events",
                    "devices",
                    "arrayCounts",
                    "snapdumpPieceBytes",
                    "dcmd",
                    "snapdumpPieceExtra",
                    "pel",
                    "pages",
                    "refuseDownloadSegment",
                    "mirrorIo",
                    "foreignBitmap",
                    "endlessSelfTests",
                    "refusedDiagTypes"}))
        return false;
    if (in.has("refusedDiagTypes") && !in.at("refusedDiagTypes").numbers(inst.refusedDiagTypes, 0xFF))
        return false;
    if (!in.word("foreignBitmap", inst.foreignBitmapFault, {"filled", "unfilled", "overclaims"}))
        return false;
    if (in.has("endlessSelfTests") && !in.at("endlessSelfTests").numbers(inst.endlessSelfTests, 0xFFFF))
        return false;
    if (!driveFaults(in, inst))
        return false;
    if (!in.list("devices", kMaxList, inst.deviceFaults,
                 [&](const SimJsonIn& d, SimDeviceFault& f, size_t) { return simDeviceFaultOf(d, inst.ctrl, f); }))
        return false;
    if (in.has("arrayCounts") && !numberedKeys(in.at("arrayCounts"), 0xFFFFFFFF, [&](U32 op, const SimJsonIn& v) {
            U64 n;
            if (!v.self(n, 0xFFFF))
                return false;
            inst.arrayCountByOpcode[op] = static_cast<U32>(n);
            return true;
        }))
        return false;
    if (!in.num("snapdumpPieceBytes", inst.snapdumpPieceBytes) ||
        !in.num("snapdumpPieceExtra", inst.snapdumpPieceExtra, 0x10000))
        return false;
    if (!in.list("dcmd", kMaxList, inst.dcmdFaults, [](const SimJsonIn& d, SimDcmdFault& f, size_t) {
            if (!d.object({"opcode", "fwStatus", "times", "after", "device", "fwExtStatus0", "fwExtStatus1"}) ||
                !d.num("opcode", f.opcode) || !d.num("fwStatus", f.fwStatus) || !d.num("times", f.times, 1000) ||
                !d.num("after", f.after, 1000) || !d.num("device", f.device, 0xFFFF) ||
                !d.num("fwExtStatus0", f.ext0) || !d.num("fwExtStatus1", f.ext1))
                return false;
            f.hasExt = d.has("fwExtStatus0") || d.has("fwExtStatus1");
            if (!d.has("opcode") || f.fwStatus == 0)
                return d.fail("a failing request needs its opcode and a firmware status");
            return true;
        }))
        return false;
    if (in.has("pel") && !numberedKeys(in.at("pel"), 8, [&](U32 action, const SimJsonIn& v) {
            SimPelFault& f = inst.pelFaults[static_cast<U8>(action)];
            return v.object({"iocStatus", "logInfo", "pelStatus"}) && v.num("iocStatus", f.iocStatus) &&
                   v.num("logInfo", f.logInfo) && v.num("pelStatus", f.pelStatus);
        }))
        return false;
    if (!in.list("pages", 16, inst.pageFaults, [](const SimJsonIn& p, SimPageFault& f, size_t) {
            f.anyAddress = !p.has("address");
            return p.object({"type", "number", "address", "iocStatus", "empty"}) && p.num("type", f.type) &&
                   p.num("number", f.number) && p.num("address", f.address) && p.num("iocStatus", f.iocStatus) &&
                   p.flag("empty", f.empty);
        }))
        return false;
    U32 refused = 0;
    if (!in.num("refuseDownloadSegment", refused, 100000))
        return false;
    if (in.has("refuseDownloadSegment"))
        inst.refuseDownloadSegment = static_cast<int>(refused);
    if (in.has("callbacks") && !numberedKeys(in.at("callbacks"), 30, [&](U32 id, const SimJsonIn& c) {
            SimCallbackFaults& f = inst.faults[id];
            if (!c.object({"invoke", "invokeThen", "retVal", "delayMs", "timeoutRetVal"}))
                return false;
            if (c.has("invoke") && !c.at("invoke").numbers(f.invokeResults, 0xFFFFFFFF))
                return false;
            if (c.has("retVal") && !c.at("retVal").numbers(f.retVals, 0xFFFFFFFF))
                return false;
            if (!c.num("invokeThen", f.invokeThen) || !c.num("delayMs", f.delayMs, 60000) ||
                !c.num("timeoutRetVal", f.timeoutRetVal))
                return false;
            if (f.timeoutRetVal && !f.delayMs)
                return c.fail("a reply past the timeout needs its delay");
            return true;
        }))
        return false;
    if (in.has("iocStatus") && !numberedKeys(in.at("iocStatus"), 0xFF, [&](U32 fn, const SimJsonIn& v) {
            U64 s;
            if (!v.self(s, 0xFFFF))
                return false;
            inst.iocStatusByFunction[static_cast<U8>(fn)] = static_cast<U16>(s);
            return true;
        }))
        return false;
    if (in.has("iocLogInfo") && !numberedKeys(in.at("iocLogInfo"), 0xFF, [&](U32 fn, const SimJsonIn& v) {
            U64 s;
            if (!v.self(s, 0xFFFFFFFF))
                return false;
            inst.iocLogInfoByFunction[static_cast<U8>(fn)] = static_cast<U32>(s);
            return true;
        }))
        return false;
    if (in.has("nvmeBusyByOpcode") && !numberedKeys(in.at("nvmeBusyByOpcode"), 0xFF, [&](U32 op, const SimJsonIn& v) {
            U64 n;
            if (!v.self(n, 100))
                return false;
            inst.nvmeBusyByOpcode[static_cast<U8>(op)] = static_cast<U32>(n);
            return true;
        }))
        return false;
    if (in.has("nvmeAnswerLength") && !numberedKeys(in.at("nvmeAnswerLength"), 0xFF, [&](U32 t, const SimJsonIn& v) {
            U64 n;
            if (!v.self(n, 0xFFFFFFFF))
                return false;
            inst.nvmeAnswerLength[static_cast<U8>(t)] = static_cast<U32>(n);
            return true;
        }))
        return false;
    U8 count = 0;
    if (!in.num("nvmeBusy", inst.nvmeBusy, 100) || !in.num("nvmeAnswerCount", count))
        return false;
    if (in.has("nvmeAnswerCount"))
        inst.nvmeAnswerCount = count;
    if (in.has("resetStates") && !in.at("resetStates").numbers(inst.resetStates, 0xFF))
        return false;
    return in.list("events", 16, inst.eventFaults, [](const SimJsonIn& e, SimEventFault& f, size_t) {
        if (!event(e, f))
            return false;
        return f.callback ? true : e.fail("an event needs the callback after which it is raised");
    });
}

// Record bytes by field: "u8@OFF", "u16@OFF", "u32@OFF", "u64@OFF" take a number,
// "str@OFF" a text, "hex@OFF" bytes ("01 02 ff"); "size" fixes the length first.
// Keys in `skipped` belong to the caller.
bool recordBytes(const SimJsonIn& in, SimBytes& bytes, std::string* kind, size_t& bytesLeft,
                 std::initializer_list<std::string_view> skipped = {})
{
    if (!in.isObject())
        return in.fail("not an object");
    auto isSkipped = [&](std::string_view key) {
        return std::find(skipped.begin(), skipped.end(), key) != skipped.end();
    };
    if (in.has("size") && !isSkipped("size")) {
        U32 n = 0;
        if (!in.num("size", n, kMaxRecordBytes))
            return false;
        bytes.assign(n, 0);
    }
    bool ok = in.members([&](std::string_view key, const SimJsonIn& value) {
        if (key == "size" || isSkipped(key))
            return true;
        if (key == "kind" && kind) {
            std::string k(value.str());
            if (k != "record" && k != "array" && k != "bitmap" && k != "raw")
                return value.fail("not one of record, array, bitmap, raw");
            *kind = k;
            return true;
        }
        size_t atSign = key.find('@');
        U64 off = 0;
        if (atSign == std::string::npos || !SimJsonIn::numberOfText(key.substr(atSign + 1), off) ||
            off > kMaxRecordBytes)
            return in.fail("unknown key \"" + simQuote(key) + "\"");
        std::string_view type = key.substr(0, atSign);
        auto put = [&](const U8* src, size_t n) {
            if (bytes.size() < off + n)
                bytes.resize(off + n, 0);
            memcpy(bytes.data() + off, src, n);
        };
        if (type == "str") {
            if (!value.isString() || value.str().size() > 4096)
                return value.fail("not a text of at most 4096 characters");
            std::string_view s = value.str();
            put(reinterpret_cast<const U8*>(s.data()), s.size());
            return true;
        }
        if (type == "hex") {
            if (!value.isString())
                return value.fail("not a text of hexadecimal bytes");
            SimBytes raw;
            std::string word;
            std::string s = std::string(value.str()) + " ";
            for (char ch : s) {
                if (ch != ' ') {
                    word += ch;
                    continue;
                }
                if (word.empty())
                    continue;
                U64 v;
                if (word.size() > 2 || !SimJsonIn::numberOfText("0x" + word, v) || v > 0xFF)
                    return value.fail("bad hexadecimal byte \"" + simQuote(word) + "\"");
                raw.push_back(static_cast<U8>(v));
                word.clear();
            }
            put(raw.data(), raw.size());
            return true;
        }
        size_t width = type == "u8" ? 1 : type == "u16" ? 2 : type == "u32" ? 4 : type == "u64" ? 8 : 0;
        if (!width)
            return in.fail("unknown key \"" + simQuote(key) + "\"");
        U64 v;
        if (!value.self(v, width == 8 ? ~0ull : (1ull << (8 * width)) - 1))
            return false;
        U8 le[8];
        for (size_t i = 0; i < 8; ++i)
            le[i] = static_cast<U8>(v >> (8 * i));
        put(le, width);
        return true;
    });
    if (!ok)
        return false;
    if (bytes.size() > bytesLeft)
        return in.fail("the records of the description hold more than " + std::to_string(kMaxAllRecordBytes) +
                       " bytes in all");
    bytesLeft -= bytes.size();
    return true;
}

bool mailboxMatch(const std::string& field, U32 value, std::pair<std::string, U32>& out)
{
    if (field.size() < 2)
        return false;
    char kind = field[0];
    size_t idx = 0;
    for (size_t i = 1; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9' || i > 3)
            return false;
        idx = idx * 10 + static_cast<size_t>(field[i] - '0');
    }
    if ((kind == 'b' && idx < 32 && value <= 0xFF) || (kind == 's' && idx < 16 && value <= 0xFFFF) ||
        (kind == 'w' && idx < 8)) {
        out = {field, value};
        return true;
    }
    return false;
}

bool dcmdOverride(const SimJsonIn& in, SimDcmdOverride& o, size_t& bytesLeft)
{
    if (!in.object({"opcode", "mailbox", "buffers", "transfer", "fwStatus", "fwExtStatus0", "fwExtStatus1"}))
        return false;
    if (!in.has("opcode"))
        return in.fail("an override needs its opcode");
    if (!in.num("opcode", o.opcode) || !in.num("fwStatus", o.fwStatus) || !in.num("fwExtStatus0", o.fwExt0) ||
        !in.num("fwExtStatus1", o.fwExt1))
        return false;
    if (in.has("mailbox")) {
        SimJsonIn m = in.at("mailbox");
        if (!m.members([&](std::string_view key, const SimJsonIn& value) {
                U64 v;
                std::pair<std::string, U32> match;
                if (!value.self(v, 0xFFFFFFFF))
                    return false;
                if (!mailboxMatch(std::string(key), static_cast<U32>(v), match))
                    return m.fail("\"" + simQuote(key) +
                                  "\" is not a mailbox field (b0-b31, s0-s15, w0-w7) of that value");
                o.matches.push_back(match);
                return true;
            }))
            return false;
    }
    if (in.has("buffers") && !numberedKeys(in.at("buffers"), 64, [&](U32 k, const SimJsonIn& b) {
            if (k < 1)
                return b.fail("request buffers are numbered from 1");
            std::string kind = "record";
            if (!recordBytes(b, o.buffers[k], &kind, bytesLeft))
                return false;
            o.kinds[k] = kind;
            const SimBytes& bytes = o.buffers[k];
            // Arrays and bitmaps must be able to tell the truth about their sizes.
            if (kind == "array") {
                U16 size = bytes.size() >= 8 ? wireLe16(bytes.data() + 6) : 0;
                if (!size || (bytes.size() - 8) % size)
                    return b.fail("array elements do not fill the record");
            } else if (kind == "bitmap") {
                U16 bits = bytes.size() >= 2 ? wireLe16(bytes.data()) : 0;
                if (bytes.size() < 4 || bits > 8 * (bytes.size() - 4))
                    return b.fail("more valid bits than the bitmap holds");
            }
            return true;
        }))
        return false;
    if (in.has("transfer") && !numberedKeys(in.at("transfer"), 64, [&](U32 k, const SimJsonIn& v) {
            U64 n;
            if (!v.self(n, 0xFFFFFFFF))
                return false;
            o.transfer[k] = static_cast<U32>(n);
            return true;
        }))
        return false;
    return true;
}

bool pageOverride(const SimJsonIn& in, SimPage& p, size_t& bytesLeft)
{
    if (!in.isObject() || !in.has("type") || !in.has("number"))
        return in.fail("a page needs its type and number");
    if (!in.num("type", p.type) || !in.num("number", p.number) || !in.num("address", p.address))
        return false;
    if (!recordBytes(in, p.data, nullptr, bytesLeft, {"type", "number", "address"}))
        return false;
    // The page header tells the truth about the page: type, number and length.
    simPageHeader(p.data, p.type, p.number);
    return true;
}

bool overrides(const SimJsonIn& in, SimInstance& inst, size_t& bytesLeft)
{
    return in.object({"dcmd", "pages"}) &&
           in.list("dcmd", kMaxList, inst.dcmdOverrides,
                   [&](const SimJsonIn& o, SimDcmdOverride& v, size_t) { return dcmdOverride(o, v, bytesLeft); }) &&
           in.list("pages", kMaxList, inst.pageOverrides,
                   [&](const SimJsonIn& p, SimPage& v, size_t) { return pageOverride(p, v, bytesLeft); });
}

bool instance(const SimJsonIn& in, SimInstance& inst, size_t& recordBytesLeft)
{
    if (!in.object(
            {"instance", "comment", "adapter", "driver", "hostNvme", "iocFacts", "controller", "faults", "overrides"}))
        return false;
    if (!in.has("instance"))
        return in.fail("a driver instance needs its number");
    if (!in.num("instance", inst.number, kMaxInstanceNumber))
        return false;
    if (in.has("adapter") && !adapter(in.at("adapter"), inst))
        return false;
    if (in.has("driver") && !driver(in.at("driver"), inst))
        return false;
    if (in.has("hostNvme") && !hostNvme(in.at("hostNvme"), inst))
        return false;
    if (in.has("iocFacts") && !iocFacts(in.at("iocFacts"), inst))
        return false;
    if (in.has("controller") && !simControllerFromJson(in.at("controller"), inst.ctrl))
        return false;
    // The driver's buffers start the model's (which the state file then keeps).
    if (inst.ctrl.diagBuffers.empty())
        for (const SimHdbEntry& h : inst.hdbs)
            inst.ctrl.diagBuffers.push_back({h.type, h.status, h.triggerType, h.size});
    if (in.has("faults") && !faults(in.at("faults"), inst))
        return false;
    return !in.has("overrides") || overrides(in.at("overrides"), inst, recordBytesLeft);
}

}  // namespace

bool simParseHost(std::string text, SimHostModel& model, std::string& error)
{
    model = SimHostModel{};
    // The document and its text go when the model is made: nothing reads them later.
    SimDoc doc;
    if (!simParseJson(std::move(text), doc, error))
        return false;
    SimJsonIn in(doc.root(), "", error);
    if (!in.object({"format", "version", "comment", "instances", "kernelLog"}))
        return false;
    std::string format;
    U32 version = 0;
    if (!in.text("format", format, 32) || !in.num("version", version))
        return false;
    if (format != kFormat || version != kVersion)
        return in.fail(std::string("not a host description (\"format\": \"") + kFormat +
                       "\", \"version\": " + std::to_string(kVersion) + ")");
    SimHostModel parsed;
    std::set<U32> numbers;
    size_t recordBytesLeft = kMaxAllRecordBytes;
    if (!in.list("instances", kMaxInstances, parsed.instances, [&](const SimJsonIn& e, SimInstance& inst, size_t) {
            if (!instance(e, inst, recordBytesLeft))
                return false;
            return numbers.insert(inst.number).second ||
                   e.failAt("instance", "instance " + std::to_string(inst.number) + " given twice");
        }))
        return false;
    if (!in.list(
            "kernelLog", kMaxKernelLogLines, parsed.kernelLog, [](const SimJsonIn& l, SimKernelLogLine& line, size_t) {
                return l.object({"time", "text"}) && l.num("time", line.wallSeconds) && l.text("text", line.text, 1024);
            }))
        return false;
    model = std::move(parsed);
    return true;
}
