// The event log, flash copies and diagnostic buffers of a controller model in JSON.
// Event arguments are read as a list of 32-bit words, texts ({"text": ...}, each
// with its NUL, padded to a word) and bytes ({"hex": "01 02"}, padded to a word) and
// written back as words, so that a state file reads back byte for byte. Sequence
// numbers rise, wrapping past 0xFFFFFFFF.
#include "platform/sim/model/ModelLogJson.h"

#include <cstring>

#include "wire/Ak8ImageRecords.h"

namespace {

constexpr size_t kMaxEvents = 10000;
constexpr size_t kMaxArgBytes = 4 * 255;  // the entry's 8-bit size in words
constexpr size_t kMaxFixedBytes = 4 * 255;
constexpr size_t kMaxPrintStrings = 1025;
constexpr size_t kMaxMaps = 32;
constexpr size_t kMaxComponents = 16;

const char* const kMapTypes[] = {"fixed", "int", "text", "bits"};

struct Kind {
    const char* name;
    U32 signature;
};
const Kind kKinds[] = {
    {"APP", MPI3_CI_SIG_APP},   {"FMC", MPI3_CI_SIG_FMC},   {"BSP", MPI3_CI_SIG_BSP},   {"BIOS", MPI3_CI_SIG_BIOS},
    {"HIIM", MPI3_CI_SIG_HIIM}, {"HIIA", MPI3_CI_SIG_HIIA}, {"MANF", MPI3_CI_SIG_MANF}, {"OEM", MPI3_CI_SIG_OEM},
    {"PBLP", MPI3_CI_SIG_PBLP}, {"SPD", MPI3_CI_SIG_SPD},   {"GAS", MPI3_CI_SIG_GAS},   {"CPLD", MPI3_CI_SIG_CPLD},
};

bool argsOf(const SimJsonIn& in, std::vector<U8>& out)
{
    if (!in.isArray(kMaxArgBytes))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimJsonIn item = in.at(i);
        if (item.isObject() && item.has("hex")) {
            std::string t;
            if (!item.object({"hex"}) || !item.text("hex", t, 3 * kMaxArgBytes))
                return false;
            for (size_t at = 0; at < t.size(); at += 3) {
                U64 b = 0;
                if (!SimJsonIn::numberOfText("0x" + t.substr(at, 2), b) || b > 0xFF ||
                    (at + 2 < t.size() && t[at + 2] != ' '))
                    return item.failAt("hex", "not bytes in hexadecimal, one blank between them");
                out.push_back(static_cast<U8>(b));
            }
            while (out.size() % 4)
                out.push_back(0);
        } else if (item.isObject()) {
            std::string t;
            if (!item.object({"text"}) || !item.text("text", t, 255))
                return false;
            out.insert(out.end(), t.begin(), t.end());
            out.push_back(0);
            while (out.size() % 4)
                out.push_back(0);
        } else {
            U64 w;
            if (!item.self(w, 0xFFFFFFFF))
                return false;
            for (int b = 0; b < 4; ++b)
                out.push_back(static_cast<U8>(w >> (8 * b)));
        }
        if (out.size() > kMaxArgBytes)
            return in.fail("more argument bytes than an event holds");
    }
    return true;
}

bool eventOf(const SimJsonIn& e, SimEvent& event)
{
    if (!e.object({"seq", "code", "locale", "class", "argType", "flags", "time", "text", "args", "fixed"}) ||
        !e.num("seq", event.seq) || !e.num("code", event.code, 0xFFFF) || !e.num("locale", event.locale) ||
        !e.num("class", event.eventClass) || !e.num("argType", event.argType) || !e.num("flags", event.flags) ||
        !e.num("time", event.time) || !e.text("text", event.text, 255))
        return false;
    if (e.has("args") && !argsOf(e.at("args"), event.args))
        return false;
    if (e.has("fixed")) {
        SimJsonIn f = e.at("fixed");
        if (!f.isArray(64))
            return false;
        size_t bytes = 0;
        for (size_t i = 0; i < f.size(); ++i) {
            SimJsonIn v = f.at(i);
            if (!v.isString())
                return v.fail("not a text");
            event.fixed.emplace_back(v.str());
            bytes += event.fixed.back().size() + 1;
        }
        if (bytes > kMaxFixedBytes)
            return f.fail("more fixed-format text than an event holds");
    }
    return true;
}

bool printStringOf(const SimJsonIn& p, SimPrintString& s)
{
    if (!p.object({"code", "format", "maps"}) || !p.num("code", s.code) || !p.text("format", s.format, 1024))
        return false;
    return p.list("maps", kMaxMaps, s.maps, [](const SimJsonIn& m, SimEventArgMap& map, size_t) {
        return m.object({"type", "length", "at"}) && m.word("type", map.type, kMapTypes) &&
               m.num("length", map.length) && m.num("at", map.at);
    });
}

bool versionOf(const SimJsonIn& in, SimFlashComponent& c)
{
    std::vector<U32> v;
    if (!in.numbers(v, 0xFFFF, 6))
        return false;
    if (v.size() != 6)
        return in.fail("a version is six numbers: generation, phase and customer, build");
    if (v[0] > 0xFF || v[1] > 0xFF || v[2] > 0xFF || v[3] > 0xFF)
        return in.fail("the first four numbers of a version are below 256");
    c.genMajor = static_cast<U8>(v[0]);
    c.genMinor = static_cast<U8>(v[1]);
    c.phaseMajor = static_cast<U8>(v[2]);
    c.phaseMinor = static_cast<U8>(v[3]);
    c.customer = static_cast<U16>(v[4]);
    c.build = static_cast<U16>(v[5]);
    return true;
}

bool componentOf(const SimJsonIn& in, SimFlashComponent& c)
{
    if (!in.object({"kind", "imageSize", "dataSize", "version", "versionText", "buildDate", "buildTime", "flags",
                    "securityVersion", "basePartNumber"}))
        return false;
    std::string kind;
    if (!in.text("kind", kind, 8))
        return false;
    c.signature = simComponentSignature(kind);
    if (!c.signature)
        return in.failAt("kind", "not a component kind");
    if (!in.num("imageSize", c.imageSize, 64u << 20) || !in.num("dataSize", c.dataSize) ||
        !in.text("versionText", c.version, 127) || !in.text("buildDate", c.buildDate, 31) ||
        !in.text("buildTime", c.buildTime, 31) || !in.num("flags", c.flags) ||
        !in.num("securityVersion", c.securityVersion) || !in.text("basePartNumber", c.basePartNumber, 30))
        return false;
    return !in.has("version") || versionOf(in.at("version"), c);
}

SimJson componentToJson(const SimFlashComponent& c)
{
    SimJson j = {{"kind", simComponentKind(c.signature)},
                 {"imageSize", c.imageSize},
                 {"dataSize", c.dataSize},
                 {"version", {c.genMajor, c.genMinor, c.phaseMajor, c.phaseMinor, c.customer, c.build}},
                 {"versionText", c.version},
                 {"buildDate", c.buildDate},
                 {"buildTime", c.buildTime},
                 {"flags", c.flags},
                 {"securityVersion", c.securityVersion}};
    if (!c.basePartNumber.empty())
        j["basePartNumber"] = c.basePartNumber;
    return j;
}

bool componentsOf(const SimJsonIn& in, std::vector<SimFlashComponent>& out)
{
    if (!in.isArray(kMaxComponents))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimFlashComponent c;
        if (!componentOf(in.at(i), c))
            return false;
        out.push_back(c);
    }
    return true;
}

SimJson componentsToJson(const std::vector<SimFlashComponent>& list)
{
    SimJson a = SimJson::array();
    for (const SimFlashComponent& c : list)
        a.push_back(componentToJson(c));
    return a;
}

}  // namespace

U32 simComponentSignature(const std::string& name)
{
    for (const Kind& k : kKinds)
        if (name == k.name)
            return k.signature;
    return 0;
}

std::string simComponentKind(U32 signature)
{
    for (const Kind& k : kKinds)
        if (signature == k.signature)
            return k.name;
    return "";
}

bool simEventsFromJson(const SimJsonIn& ev, SimEventLog& log)
{
    if (!ev.object({"nextSeq", "bootSeq", "clearedSeq", "shutdownSeq", "acknowledgedSeq", "log", "printStrings"}) ||
        !ev.num("nextSeq", log.nextSeq) || !ev.num("bootSeq", log.bootSeq) || !ev.num("clearedSeq", log.clearedSeq) ||
        !ev.num("shutdownSeq", log.shutdownSeq) || !ev.num("acknowledgedSeq", log.acknowledgedSeq))
        return false;
    if (!ev.list("log", kMaxEvents, log.events, [&](const SimJsonIn& e, SimEvent& event, size_t) {
            if (!eventOf(e, event))
                return false;
            return log.events.empty() || simSeqAfter(event.seq, log.events.back().seq) ||
                   e.fail("sequence numbers must rise");
        }))
        return false;
    if (!log.events.empty() && !simSeqAfter(log.nextSeq, log.events.back().seq))
        log.nextSeq = log.events.back().seq + 1;
    return ev.list("printStrings", kMaxPrintStrings, log.printStrings,
                   [&](const SimJsonIn& p, SimPrintString& s, size_t) {
                       if (!printStringOf(p, s))
                           return false;
                       return log.printStrings.empty() || s.code > log.printStrings.back().code ||
                              p.fail("print-string codes must rise");
                   });
}

SimJson simEventsToJson(const SimEventLog& log)
{
    SimJson events = SimJson::array();
    for (const SimEvent& e : log.events) {
        SimJson j = {{"seq", e.seq},         {"code", e.code},   {"locale", e.locale}, {"class", e.eventClass},
                     {"argType", e.argType}, {"flags", e.flags}, {"time", e.time},     {"text", e.text}};
        if (!e.args.empty()) {
            SimJson words = SimJson::array();
            for (size_t i = 0; i + 4 <= e.args.size(); i += 4) {
                U32 w;
                memcpy(&w, e.args.data() + i, 4);
                words.push_back(w);
            }
            j["args"] = words;
        }
        if (!e.fixed.empty())
            j["fixed"] = e.fixed;
        events.push_back(j);
    }
    SimJson strings = SimJson::array();
    for (const SimPrintString& s : log.printStrings) {
        SimJson maps = SimJson::array();
        for (const SimEventArgMap& m : s.maps)
            maps.push_back({{"type", kMapTypes[m.type & 3]}, {"length", m.length}, {"at", m.at}});
        strings.push_back({{"code", s.code}, {"format", s.format}, {"maps", maps}});
    }
    return {{"nextSeq", log.nextSeq},
            {"bootSeq", log.bootSeq},
            {"clearedSeq", log.clearedSeq},
            {"shutdownSeq", log.shutdownSeq},
            {"acknowledgedSeq", log.acknowledgedSeq},
            {"log", events},
            {"printStrings", strings}};
}

bool simFlashFromJson(const SimJsonIn& in, SimFlash& f)
{
    if (!in.object(
            {"bootCopy", "copies", "staged", "activation", "offlineOnly", "keyUpdatePending", "activationFailure"}) ||
        !in.num("bootCopy", f.bootCopy, 1) || !in.num("activation", f.activation, 3) ||
        !in.flag("offlineOnly", f.offlineOnly) || !in.flag("keyUpdatePending", f.keyUpdatePending) ||
        !in.flag("activationFailure", f.activationFailure))
        return false;
    if (in.has("copies")) {
        SimJsonIn copies = in.at("copies");
        if (!copies.isArray(2))
            return false;
        for (size_t i = 0; i < copies.size(); ++i)
            if (!componentsOf(copies.at(i), f.copies[i]))
                return false;
    }
    return !in.has("staged") || componentsOf(in.at("staged"), f.staged);
}

SimJson simFlashToJson(const SimFlash& f)
{
    return {{"bootCopy", f.bootCopy},
            {"copies", {componentsToJson(f.copies[0]), componentsToJson(f.copies[1])}},
            {"staged", componentsToJson(f.staged)},
            {"activation", f.activation},
            {"offlineOnly", f.offlineOnly},
            {"keyUpdatePending", f.keyUpdatePending},
            {"activationFailure", f.activationFailure}};
}

bool simDiagBuffersFromJson(const SimJsonIn& in, std::vector<SimDiagBuffer>& buffers)
{
    if (!in.isArray(8))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimJsonIn h = in.at(i);
        SimDiagBuffer b;
        if (!h.object({"type", "status", "trigger", "size"}) || !h.num("type", b.type) || !h.num("status", b.status) ||
            !h.num("trigger", b.trigger) || !h.num("size", b.size))
            return false;
        buffers.push_back(b);
    }
    return true;
}

SimJson simDiagBuffersToJson(const std::vector<SimDiagBuffer>& buffers)
{
    SimJson a = SimJson::array();
    for (const SimDiagBuffer& b : buffers)
        a.push_back({{"type", b.type}, {"status", b.status}, {"trigger", b.trigger}, {"size", b.size}});
    return a;
}
