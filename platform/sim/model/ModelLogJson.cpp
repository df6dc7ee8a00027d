// The event log, flash copies and diagnostic buffers of a controller model in JSON.
// Event arguments are read as a list of 32-bit words, texts ({"text": ...}, each
// with its NUL, padded to a word) and bytes ({"hex": "01 02"}, padded to a word) and
// written back as words, so that a state file reads back byte for byte. Sequence
// numbers rise, wrapping past 0xFFFFFFFF.
#include "platform/sim/model/ModelLogJson.h"

#include <algorithm>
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

const SimKeyTable<SimEvent>& eventKeys()
{
    using E = SimEvent;
    static const SimKeyTable<E> t({
        simNum<&E::seq>("seq"),
        simNum<&E::code>("code", 0xFFFF),
        simNum<&E::locale>("locale"),
        simNum<&E::eventClass>("class"),
        simNum<&E::argType>("argType"),
        simNum<&E::flags>("flags"),
        simNum<&E::time>("time"),
        simText<&E::text>("text", 255),
        simCustom<E>(
            "args",
            [](const SimKeyDef& s, const SimJsonIn& in, E& e) {
                return !in.has(s.name) || argsOf(in.at(s.name), e.args);
            },
            [](const SimKeyDef& s, const E& e, SimJson& out) {
                if (e.args.empty())
                    return;
                SimJson words = SimJson::array();
                // A last part word is padded, as the log's entries pad it.
                for (size_t i = 0; i < e.args.size(); i += 4) {
                    U32 w = 0;
                    memcpy(&w, e.args.data() + i, std::min<size_t>(4, e.args.size() - i));
                    words.push_back(w);
                }
                out[std::string(s.name)] = words;
            },
            kMaxArgBytes),
        simCustom<E>(
            "fixed",
            [](const SimKeyDef& s, const SimJsonIn& in, E& e) {
                if (!in.has(s.name))
                    return true;
                SimJsonIn f = in.at(s.name);
                if (!f.isArray(64))
                    return false;
                size_t bytes = 0;
                for (size_t i = 0; i < f.size(); ++i) {
                    SimJsonIn v = f.at(i);
                    if (!v.isString())
                        return v.fail("not a text");
                    e.fixed.emplace_back(v.str());
                    bytes += e.fixed.back().size() + 1;
                }
                return bytes <= s.max || f.fail("more fixed-format text than an event holds");
            },
            [](const SimKeyDef& s, const E& e, SimJson& out) {
                if (!e.fixed.empty())
                    out[std::string(s.name)] = e.fixed;
            },
            kMaxFixedBytes),
    });
    return t;
}

const SimKeyTable<SimEventArgMap>& argMapKeys()
{
    static const SimKeyTable<SimEventArgMap> t({
        simWord<&SimEventArgMap::type>("type", kMapTypes),
        simNum<&SimEventArgMap::length>("length"),
        simNum<&SimEventArgMap::at>("at"),
    });
    return t;
}

const SimKeyTable<SimPrintString>& printStringKeys()
{
    static const SimKeyTable<SimPrintString> t({
        simNum<&SimPrintString::code>("code"),
        simText<&SimPrintString::format>("format", 1024),
        simList<&SimPrintString::maps, argMapKeys>("maps", kMaxMaps),
    });
    return t;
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

const SimKeyTable<SimFlashComponent>& componentKeys()
{
    using F = SimFlashComponent;
    static const SimKeyTable<F> t({
        // Named by its kind; a component without one is refused as one of no kind.
        simCustom<F>(
            "kind",
            [](const SimKeyDef& s, const SimJsonIn& in, F& c) {
                std::string kind;
                if (!in.text(s.name, kind, s.max))
                    return false;
                c.signature = simComponentSignature(kind);
                return c.signature || in.failAt(s.name, "not a component kind");
            },
            [](const SimKeyDef& s, const F& c, SimJson& out) {
                out[std::string(s.name)] = simComponentKind(c.signature);
            },
            8),
        simNum<&F::imageSize>("imageSize", 64u << 20),
        simNum<&F::dataSize>("dataSize"),
        simText<&F::version>("versionText", 127),
        simText<&F::buildDate>("buildDate", 31),
        simText<&F::buildTime>("buildTime", 31),
        simNum<&F::flags>("flags"),
        simNum<&F::securityVersion>("securityVersion"),
        simText<&F::basePartNumber>("basePartNumber", 30, true),
        simCustom<F>(
            "version",
            [](const SimKeyDef& s, const SimJsonIn& in, F& c) {
                return !in.has(s.name) || versionOf(in.at(s.name), c);
            },
            [](const SimKeyDef& s, const F& c, SimJson& out) {
                out[std::string(s.name)] = {c.genMajor, c.genMinor, c.phaseMajor, c.phaseMinor, c.customer, c.build};
            }),
    });
    return t;
}

// A flash copy: its list of components.
bool componentsOf(const SimJsonIn& in, std::vector<SimFlashComponent>& out)
{
    if (!in.isArray(kMaxComponents))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimFlashComponent c;
        if (!componentKeys().read(in.at(i), c))
            return false;
        out.push_back(c);
    }
    return true;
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

const SimKeyTable<SimEventLog>& simEventLogKeys()
{
    using L = SimEventLog;
    static const SimKeyTable<L> t(
        {
            simNum<&L::nextSeq>("nextSeq"),
            simNum<&L::bootSeq>("bootSeq"),
            simNum<&L::clearedSeq>("clearedSeq"),
            simNum<&L::shutdownSeq>("shutdownSeq"),
            simNum<&L::acknowledgedSeq>("acknowledgedSeq"),
            simCustom<L>(
                "log",
                [](const SimKeyDef& s, const SimJsonIn& in, L& log) {
                    return in.list(s.name, s.max, log.events, [&](const SimJsonIn& e, SimEvent& event, size_t) {
                        if (!eventKeys().read(e, event))
                            return false;
                        return log.events.empty() || simSeqAfter(event.seq, log.events.back().seq) ||
                               e.fail("sequence numbers must rise");
                    });
                },
                [](const SimKeyDef& s, const L& log, SimJson& out) {
                    out[std::string(s.name)] = eventKeys().write(log.events);
                },
                kMaxEvents),
            simCustom<L>(
                "printStrings",
                [](const SimKeyDef& s, const SimJsonIn& in, L& log) {
                    return in.list(s.name, s.max, log.printStrings,
                                   [&](const SimJsonIn& p, SimPrintString& ps, size_t) {
                                       if (!printStringKeys().read(p, ps))
                                           return false;
                                       return log.printStrings.empty() || ps.code > log.printStrings.back().code ||
                                              p.fail("print-string codes must rise");
                                   });
                },
                [](const SimKeyDef& s, const L& log, SimJson& out) {
                    out[std::string(s.name)] = printStringKeys().write(log.printStrings);
                },
                kMaxPrintStrings),
        },
        {{}, nullptr, [](const SimJsonIn&, L& log) {
             // The next number follows the log's last.
             if (!log.events.empty() && !simSeqAfter(log.nextSeq, log.events.back().seq))
                 log.nextSeq = log.events.back().seq + 1;
             return true;
         }});
    return t;
}

const SimKeyTable<SimFlash>& simFlashKeys()
{
    using F = SimFlash;
    static const SimKeyTable<F> t({
        simNum<&F::bootCopy>("bootCopy", 1),
        simNum<&F::activation>("activation", 3),
        simFlag<&F::offlineOnly>("offlineOnly"),
        simFlag<&F::keyUpdatePending>("keyUpdatePending"),
        simFlag<&F::activationFailure>("activationFailure"),
        // Both copies, each a list of components.
        simCustom<F>(
            "copies",
            [](const SimKeyDef& s, const SimJsonIn& in, F& f) {
                if (!in.has(s.name))
                    return true;
                SimJsonIn copies = in.at(s.name);
                if (!copies.isArray(2))
                    return false;
                for (size_t i = 0; i < copies.size(); ++i)
                    if (!componentsOf(copies.at(i), f.copies[i]))
                        return false;
                return true;
            },
            [](const SimKeyDef& s, const F& f, SimJson& out) {
                out[std::string(s.name)] = {componentKeys().write(f.copies[0]), componentKeys().write(f.copies[1])};
            },
            kMaxComponents),
        simList<&F::staged, componentKeys>("staged", kMaxComponents),
    });
    return t;
}

const SimKeyTable<SimDiagBuffer>& simDiagBufferKeys()
{
    static const SimKeyTable<SimDiagBuffer> t({
        simNum<&SimDiagBuffer::type>("type"),
        simNum<&SimDiagBuffer::status>("status"),
        simNum<&SimDiagBuffer::trigger>("trigger"),
        simNum<&SimDiagBuffer::size>("size"),
    });
    return t;
}

void simLogKeyTables(std::vector<SimKeyTableView>& out)
{
    out.insert(out.end(), {
                              simKeyView<SimEvent, eventKeys>("event"),
                              simKeyView<SimEventArgMap, argMapKeys>("print-string argument"),
                              simKeyView<SimPrintString, printStringKeys>("print string"),
                              simKeyView<SimEventLog, simEventLogKeys>("event log"),
                              simKeyView<SimFlashComponent, componentKeys>("flash component"),
                              simKeyView<SimFlash, simFlashKeys>("flash"),
                              simKeyView<SimDiagBuffer, simDiagBufferKeys>("diagnostic buffer"),
                          });
}
