// The controller model in JSON: read strictly from a host description or a state
// file, written whole to the state file.
#include <set>

#include "platform/sim/model/DeviceJson.h"
#include "platform/sim/model/JsonIo.h"
#include "platform/sim/model/ModelLogJson.h"
#include "platform/sim/model/PageJson.h"
#include "wire/TraxRecords.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Properties.h"

namespace {

// Bounds on what a description may ask the firmware to hold.
constexpr size_t kMaxEnclosures = 64;
constexpr size_t kMaxDrives = 1024;
constexpr size_t kMaxArrays = 256;
constexpr size_t kMaxVirtualDrives = 256;
constexpr size_t kMaxList = 256;
constexpr U16 kMaxDeviceId = 2047;
constexpr U8 kStatusWithTime = 3;  // an operation's progress record with its elapsed time

const char* const kInterfaces[] = {"SAS", "SATA", "NVMe"};
const char* const kMedia[] = {"HDD", "SSD"};
const char* const kPdStates[] = {"Onln", "Offln", "Rbld", "Failed", "UGood", "UBad", "GHS", "DHS", "JBOD", "Unusable"};
const char* const kLdStates[] = {"OfLn", "Pdgd", "Dgrd", "Optl"};
constexpr U8 kStateNotGiven = 0xFF;  // a virtual drive's state left to its members
const char* const kAccess[] = {"RW", "RO", "Blocked"};
const char* const kDiskCache[] = {"Unchanged", "Enabled", "Disabled"};
const char* const kOperations[] = {"None", "CC", "BGI", "FGI", "OCE", "Erase"};
const char* const kEnclTypes[] = {"Unknown", "Virtual", "SAS", "PCIe"};
const char* const kProximity[] = {"Unknown", "Internal", "External", "Onboard"};
const char* const kEnclStates[] = {"Unknown", "Optimal", "Faulty", "NeedsAttention"};
const char* const kLabels[] = {"none", "mbr", "gpt", "gptUnsigned"};

struct Speed {
    const char* name;
    U8 code;
};
const Speed kSpeeds[] = {
    {"1.5G", QK8_PD_SPEED_1p5G},      {"3G", QK8_PD_SPEED_3G},        {"6G", QK8_PD_SPEED_6G},
    {"12G", QK8_PD_SPEED_12G},        {"24G", QK8_PD_SPEED_24G},      {"2.5GT", QK8_PD_SPEED_PCIE_2_5GT},
    {"5GT", QK8_PD_SPEED_PCIE_5GT},   {"8GT", QK8_PD_SPEED_PCIE_8GT}, {"16GT", QK8_PD_SPEED_PCIE_16GT},
    {"32GT", QK8_PD_SPEED_PCIE_32GT},
};

// Dynamic counts follow from the objects; a description cannot set them.
const char* const kDerivedDynamic[] = {"ldPresentCount",    "ldDegradedCount",      "ldOfflineCount",
                                       "pdPresentCount",    "pdDiskPresentCount",   "pdDiskPredFailureCount",
                                       "pdDiskFailedCount", "arrayConfiguredCount", "adapterStatus.isCachePreserved"};

template <size_t N>
std::span<const char* const> words(const char* const (&w)[N])
{
    return std::span<const char* const>(w, N);
}

bool fields(const SimJsonIn& in, const QK8_FIELD_TABLE& table, SimFieldValues& out, bool derivedRefused)
{
    out.reserve(out.size() + in.size());
    return in.members([&](std::string_view key, const SimJsonIn& value) {
        const QK8_FIELD* field = qk8FindField(table, key);
        if (field == nullptr)
            return in.fail("unknown field \"" + simQuote(key) + "\"");
        const QK8_FIELD& f = *field;
        if (derivedRefused)
            for (const char* d : kDerivedDynamic)
                if (key == d)
                    return value.fail("follows from the configuration");
        U64 max = f.width >= 32 ? 0xFFFFFFFFull : (1ull << f.width) - 1;
        U64 n;
        if (!value.self(n, max))
            return false;
        out.set(f, static_cast<U32>(n));
        return true;
    });
}

bool names(const SimJsonIn& in, const QK8_FIELD_TABLE& table, std::vector<std::string>& out)
{
    if (!in.isArray(kMaxList))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimJsonIn v = in.at(i);
        // "*" stands for every field: the populated copy is all zero.
        if (!v.isString() || (v.str() != "*" && !qk8FindField(table, v.str())))
            return v.fail("not a field of the record");
        out.emplace_back(v.str());
    }
    return true;
}

bool speed(const SimJsonIn& in, const char* key, U8& out)
{
    if (!in.has(key))
        return true;
    SimJsonIn v = in.at(key);
    for (const Speed& s : kSpeeds)
        if (v.isString() && v.str() == s.name) {
            out = s.code;
            return true;
        }
    return in.failAt(key, "not a link speed (1.5G, 3G, 6G, 12G, 24G, 2.5GT, 5GT, 8GT, 16GT, 32GT)");
}

const char* speedName(U8 code)
{
    for (const Speed& s : kSpeeds)
        if (s.code == code)
            return s.name;
    return nullptr;
}

bool sesTypesOf(const SimJsonIn& in, SimEnclosure& e)
{
    return in.list("sesElements", 255, e.sesTypes, [](const SimJsonIn& t, SimSesType& x, size_t) {
        if (!t.object({"type", "subenclosure", "overall", "elements"}))
            return false;
        if (!t.has("type"))
            return t.fail("an SES element type needs its type");
        return t.num("type", x.type) && t.num("subenclosure", x.subenclosure) && t.num("overall", x.overall) &&
               (!t.has("elements") || t.at("elements").numbers(x.elements, 0xFFFFFFFF, 255));
    });
}

// Bytes written as a list of pieces: "t:text" (the text and a NUL), "s:text" (the text
// alone), "w:1 2A" (32-bit little-endian words in hexadecimal), "f:N:XX" (N bytes of XX)
// or hexadecimal bytes "01 FF".
bool bytePieces(const SimJsonIn& in, std::vector<U8>& out, size_t max)
{
    if (!in.isArray(4096))
        return false;
    auto hex = [](std::string_view t, U64 max, U64& v) {
        return SimJsonIn::numberOfText("0x" + std::string(t), v) && v <= max;
    };
    for (size_t i = 0; i < in.size(); ++i) {
        const SimJsonIn piece = in.at(i);
        if (!piece.isString())
            return piece.fail("a byte piece is a text");
        const std::string_view t = piece.str();
        const std::string_view body = t.size() >= 2 && t[1] == ':' ? t.substr(2) : t;
        const char kind = t.size() >= 2 && t[1] == ':' ? t[0] : 'x';
        if (kind == 't' || kind == 's') {
            out.insert(out.end(), body.begin(), body.end());
            if (kind == 't')
                out.push_back(0);
        } else if (kind == 'f') {
            const size_t colon = body.find(':');
            U64 n = 0, v = 0;
            if (colon == std::string_view::npos || !SimJsonIn::numberOfText(body.substr(0, colon), n) || n > max ||
                !hex(body.substr(colon + 1), 0xFF, v))
                return piece.fail("a fill is f:count:byte");
            out.insert(out.end(), n, static_cast<U8>(v));
        } else if (kind == 'w' || kind == 'x') {
            size_t at = 0;
            while (at < body.size()) {
                const size_t end = std::min(body.find(' ', at), body.size());
                if (end > at) {
                    U64 v = 0;
                    if (!hex(body.substr(at, end - at), kind == 'w' ? 0xFFFFFFFF : 0xFF, v))
                        return piece.fail("not a hexadecimal " + std::string(kind == 'w' ? "word" : "byte"));
                    for (int b = 0; b < (kind == 'w' ? 4 : 1); ++b)
                        out.push_back(static_cast<U8>(v >> (8 * b)));
                }
                at = end + 1;
            }
        } else {
            return piece.fail("not a byte piece");
        }
        if (out.size() > max)
            return piece.fail("more bytes than " + std::to_string(max));
    }
    return true;
}

SimJson bytePiecesJson(const std::vector<U8>& bytes)
{
    std::string hex;
    char b[4];
    for (U8 v : bytes) {
        snprintf(b, sizeof b, hex.empty() ? "%02X" : " %02X", v);
        hex += b;
    }
    return SimJson::array({hex});
}

bool expanderOf(const SimJsonIn& in, SimExpander& x)
{
    if (!in.object({"memory", "regions", "pages", "vacantPhys", "extraRoutes", "routeCountClaim", "smpSilent",
                    "componentId", "manufacturerResult", "disabledPhys", "zonedPhys", "failAddresses", "routeFailIndex",
                    "routeFailCount", "cli", "flash"}) ||
        (in.has("flash") && !bytePieces(in.at("flash"), x.flash, 1u << 20)) ||
        (in.has("disabledPhys") && !in.at("disabledPhys").numbers(x.disabledPhys, 0xFF)) ||
        (in.has("zonedPhys") && !in.at("zonedPhys").numbers(x.zonedPhys, 0xFF)) ||
        (in.has("failAddresses") && !in.at("failAddresses").numbers(x.failAddresses, 0xFFFFFFFF)) ||
        !in.num("routeFailIndex", x.routeFailIndex) || !in.num("routeFailCount", x.routeFailCount) ||
        (in.has("vacantPhys") && !in.at("vacantPhys").numbers(x.vacantPhys, 0xFF)) ||
        !in.num("extraRoutes", x.extraRoutes, 4096) || !in.num("routeCountClaim", x.routeCountClaim) ||
        !in.flag("smpSilent", x.smpSilent) || !in.num("componentId", x.componentId) ||
        !in.num("manufacturerResult", x.manufacturerResult))
        return false;
    std::vector<std::pair<U32, U32>> words;
    if (!in.list("memory", 1024, words, [](const SimJsonIn& w, std::pair<U32, U32>& v, size_t) {
            if (!w.object({"address", "value"}))
                return false;
            if (!w.has("address"))
                return w.fail("a memory word needs its address");
            return w.num("address", v.first) && w.num("value", v.second);
        }))
        return false;
    for (const auto& w : words)
        x.memory[w.first] = w.second;
    if (!in.list("cli", 16, x.cli, [](const SimJsonIn& a, SimCliAnswer& v, size_t) {
            if (!a.object({"command", "pieces", "emptyFirst", "complete"}))
                return false;
            if (!a.has("command"))
                return a.fail("a command interface answer needs its command");
            if (!a.text("command", v.command, 81) || !a.num("emptyFirst", v.emptyFirst) ||
                !a.flag("complete", v.complete))
                return false;
            if (!a.has("pieces"))
                return true;
            const SimJsonIn pieces = a.at("pieces");
            if (!pieces.isArray(64))
                return false;
            for (size_t i = 0; i < pieces.size(); ++i) {
                if (!pieces.at(i).isString() || pieces.at(i).str().size() > 1018)
                    return pieces.at(i).fail("a piece is a text of at most 1018 characters");
                v.pieces.emplace_back(pieces.at(i).str());
            }
            return true;
        }))
        return false;
    return in.list("regions", 64, x.regions, [](const SimJsonIn& r, SimExpanderRegion& v, size_t) {
        if (!r.object({"id", "size", "version", "bytes", "failAt"}))
            return false;
        if (!r.has("id") || !r.has("size"))
            return r.fail("a flash region needs its id and size");
        return r.num("id", v.id) && r.num("size", v.size, 0xFFFFFF) && r.num("version", v.version) &&
               r.num("failAt", v.failAt) && (!r.has("bytes") || bytePieces(r.at("bytes"), v.bytes, v.size));
    }) && in.list("pages", 64, x.pages, [](const SimJsonIn& p, SimExpanderPage& v, size_t) {
        if (!p.object({"page", "region", "data", "bytes"}))
            return false;
        if (!p.has("page"))
            return p.fail("a configuration page needs its page id");
        return p.num("page", v.page) && p.num("region", v.region) &&
               (!p.has("data") || p.at("data").numbers(v.data, 0xFF, 4096)) &&
               (!p.has("bytes") || bytePieces(p.at("bytes"), v.data, 4096));
    });
}

SimJson expanderJson(const SimExpander& x)
{
    SimJson memory = SimJson::array(), regions = SimJson::array(), pages = SimJson::array();
    for (const auto& w : x.memory)
        memory.push_back({{"address", w.first}, {"value", w.second}});
    for (const SimExpanderRegion& r : x.regions)
        regions.push_back({{"id", r.id},
                           {"size", r.size},
                           {"version", r.version},
                           {"bytes", bytePiecesJson(r.bytes)},
                           {"failAt", r.failAt}});
    for (const SimExpanderPage& p : x.pages)
        pages.push_back({{"page", p.page}, {"region", p.region}, {"data", p.data}});
    SimJson cli = SimJson::array();
    for (const SimCliAnswer& a : x.cli)
        cli.push_back(
            {{"command", a.command}, {"pieces", a.pieces}, {"emptyFirst", a.emptyFirst}, {"complete", a.complete}});
    return {{"cli", cli},
            {"flash", bytePiecesJson(x.flash)},
            {"memory", memory},
            {"regions", regions},
            {"pages", pages},
            {"vacantPhys", x.vacantPhys},
            {"extraRoutes", x.extraRoutes},
            {"routeCountClaim", x.routeCountClaim},
            {"smpSilent", x.smpSilent},
            {"componentId", x.componentId},
            {"manufacturerResult", x.manufacturerResult},
            {"disabledPhys", x.disabledPhys},
            {"zonedPhys", x.zonedPhys},
            {"failAddresses", x.failAddresses},
            {"routeFailIndex", x.routeFailIndex},
            {"routeFailCount", x.routeFailCount}};
}

SimJson sesTypesJson(const std::vector<SimSesType>& types)
{
    SimJson out = SimJson::array();
    for (const SimSesType& t : types)
        out.push_back(
            {{"type", t.type}, {"subenclosure", t.subenclosure}, {"overall", t.overall}, {"elements", t.elements}});
    return out;
}

bool enclosureOf(const SimJsonIn& in, SimEnclosure& e)
{
    if (!in.object({"id",
                    "seq",
                    "slots",
                    "sesId",
                    "logicalId",
                    "type",
                    "subtype",
                    "proximity",
                    "state",
                    "fault",
                    "powerSupplies",
                    "fans",
                    "tempSensors",
                    "alarms",
                    "sims",
                    "level",
                    "receptacle",
                    "name",
                    "slotsOff",
                    "partners",
                    "sesPaths",
                    "slotMapIncomplete",
                    "sesInvalidSlots",
                    "sesSerialPage",
                    "sesVendor",
                    "sesProduct",
                    "sesRevision",
                    "sesSerial",
                    "box",
                    "sesElements",
                    "sesSubenclosures",
                    "sesTimestamp",
                    "sesPendingRevision",
                    "expander"}))
        return false;
    if (!in.has("id") || !in.has("slots"))
        return in.fail("an enclosure needs an id and its number of slots");
    return in.num("id", e.id, 0xFFFE) && in.num("seq", e.seq) && in.num("slots", e.slots, 256) &&
           in.num("sesId", e.sesId, kMaxDeviceId) && in.num("logicalId", e.logicalId) &&
           in.word("type", e.type, words(kEnclTypes)) && in.num("subtype", e.subtype, 23) &&
           in.word("proximity", e.proximity, words(kProximity)) && in.word("state", e.state, words(kEnclStates)) &&
           in.flag("fault", e.fault) && in.num("powerSupplies", e.powerSupplies, 255) && in.num("fans", e.fans, 255) &&
           in.num("tempSensors", e.tempSensors, 255) && in.num("alarms", e.alarms, 255) &&
           in.num("sims", e.sims, 255) && in.num("level", e.level, 16) && in.num("receptacle", e.receptacle) &&
           in.text("name", e.name, 63) && (!in.has("slotsOff") || in.at("slotsOff").numbers(e.slotsOff, 0xFFFF)) &&
           (!in.has("partners") || in.at("partners").numbers(e.partners, 0xFFFE)) &&
           (!in.has("sesPaths") || in.at("sesPaths").numbers(e.sesPaths, 0xFF)) &&
           in.flag("slotMapIncomplete", e.slotMapIncomplete) && in.num("sesInvalidSlots", e.sesInvalidSlots) &&
           in.flag("sesSerialPage", e.sesSerialPage) && in.text("sesVendor", e.sesVendor, 8) &&
           in.text("sesProduct", e.sesProduct, 16) && in.text("sesRevision", e.sesRevision, 4) &&
           in.text("sesSerial", e.sesSerial, 32) && in.num("box", e.box) && sesTypesOf(in, e) &&
           in.num("sesSubenclosures", e.sesSubenclosures, 7) && in.num("sesTimestamp", e.sesTimestamp) &&
           in.text("sesPendingRevision", e.sesPendingRevision, 8) &&
           (!in.has("expander") || expanderOf(in.at("expander"), e.expander));
}

// Conditions the firmware adds to a drive's state.
const char* const kStateFlags[] = {"None", "Depop", "Shld", "Sntz", "Dgrd", "Format"};
const U16 kStateFlagBits[] = {0, 0x0100, 0x1000, 0x2000, 0x4000, 0x8000};

bool driveOf(const SimJsonIn& in, SimDrive& d, bool& hasId)
{
    if (!in.object({"id",         "seq",      "enclosure",   "slot",      "interface",  "medium",    "vendor",
                    "product",    "serial",   "firmware",    "wwn",       "sasAddress", "blockSize", "sizeBlocks",
                    "state",      "foreign",  "temperature", "linkSpeed", "maxSpeed",   "width",     "rpm",
                    "powerState", "health",   "security",    "luns",      "label",      "activity",  "alternatePath",
                    "fips",       "unusable", "stateFlag"}))
        return false;
    hasId = in.has("id");
    U8 flag = 0;
    if (!in.word("stateFlag", flag, words(kStateFlags)))
        return false;
    d.stateFlag = kStateFlagBits[flag];
    if (!in.num("id", d.id, kMaxDeviceId) || !in.num("seq", d.seq) || !in.num("enclosure", d.enclosure) ||
        !in.num("slot", d.slot, 255) || !in.word("interface", d.iface, words(kInterfaces)) ||
        !in.word("medium", d.medium, words(kMedia)) || !in.text("vendor", d.vendor, 8) ||
        !in.text("product", d.product, 40) || !in.text("serial", d.serial, 300) ||
        !in.text("firmware", d.firmware, 8) || !in.num("wwn", d.wwn) || !in.num("sasAddress", d.sasAddress) ||
        !in.num("sizeBlocks", d.sizeBlocks, 1ull << 48) || !in.word("state", d.state, words(kPdStates)) ||
        !in.flag("foreign", d.foreign) || !in.signedNum("temperature", d.temperature, -40, 150) ||
        !speed(in, "linkSpeed", d.linkSpeed) || !speed(in, "maxSpeed", d.maxSpeed) || !in.num("width", d.width, 16) ||
        !in.num("rpm", d.rpm, 20000) || !in.num("powerState", d.powerState) || !in.num("luns", d.luns, 255) ||
        !in.word("label", d.label, words(kLabels)))
        return false;
    if (d.luns == 0)
        return in.failAt("luns", "a drive has at least one logical unit");
    if (in.has("blockSize")) {
        if (!in.num("blockSize", d.blockSize, 4096) || (d.blockSize != 512 && d.blockSize != 4096))
            return in.failAt("blockSize", "not 512 or 4096");
    }
    if (!d.maxSpeed)
        d.maxSpeed = d.linkSpeed;
    if (in.has("health")) {
        SimJsonIn h = in.at("health");
        if (!h.object({"mediaErrors", "otherErrors", "predictiveFailures", "smartAlert", "powerOnHours", "percentUsed",
                       "smartEnabled", "phyCountersReset", "selfTests"}) ||
            !h.num("mediaErrors", d.health.mediaErrors) || !h.num("otherErrors", d.health.otherErrors) ||
            !h.num("predictiveFailures", d.health.predictiveFailures) || !h.flag("smartAlert", d.health.smartAlert) ||
            !h.num("powerOnHours", d.health.powerOnHours) || !h.num("percentUsed", d.health.percentUsed, 255) ||
            !h.flag("smartEnabled", d.health.smartEnabled) || !h.flag("phyCountersReset", d.health.phyCountersReset) ||
            !h.list("selfTests", 20, d.health.selfTests, [](const SimJsonIn& t, SimHealth::SelfTest& e, size_t) {
                return t.object({"code", "result", "hours"}) && t.num("code", e.code, 7) &&
                       t.num("result", e.result, 15) && t.num("hours", e.hours);
            }))
            return false;
    }
    if (in.has("alternatePath")) {
        SimJsonIn a = in.at("alternatePath");
        if (!a.object({"enclosure", "sasAddress", "receptacle"}) || !a.num("enclosure", d.altEnclosure, 0xFFFE) ||
            !a.num("sasAddress", d.altSasAddress) || !a.num("receptacle", d.altReceptacle))
            return false;
    }
    if (in.has("fips")) {
        SimJsonIn f = in.at("fips");
        std::string standard = "3", level = "2";
        if (!f.object({"standard", "level", "module", "hardware", "firmware"}) || !f.text("standard", standard, 1) ||
            !f.text("level", level, 1) || !f.text("module", d.fips.module, 255) ||
            !f.text("hardware", d.fips.hardware, 127) || !f.text("firmware", d.fips.firmware, 127))
            return false;
        if (standard.empty() || level.empty())
            return f.fail("a compliance descriptor names its standard and level");
        d.fips.standard = standard[0];
        d.fips.level = level[0];
    }
    if (in.has("unusable")) {
        SimJsonIn u = in.at("unusable");
        if (!u.object({"errorCode", "recoveryCode"}) || !u.num("errorCode", d.errorCode) ||
            !u.num("recoveryCode", d.recoveryCode))
            return false;
    }
    if (in.has("activity") && !simDriveActivityFromJson(in.at("activity"), d.activity))
        return false;
    if (in.has("security")) {
        SimJsonIn s = in.at("security");
        if (!s.object({"sedCapable", "secured", "locked", "databandUnlocked", "fwManaged", "psid"}) ||
            !s.flag("sedCapable", d.security.sedCapable) || !s.flag("secured", d.security.secured) ||
            !s.flag("locked", d.security.locked) || !s.flag("databandUnlocked", d.security.databandUnlocked) ||
            !s.flag("fwManaged", d.security.fwManaged))
            return false;
        // A description names the PSID as printed; the state keeps its digest only.
        if (s.has("psid") && s.at("psid").isString()) {
            std::string psid;
            if (!s.text("psid", psid, 32))
                return false;
            d.security.psid = simSealSecret(reinterpret_cast<const U8*>(psid.data()), psid.size());
        } else if (s.has("psid")) {
            SimJsonIn v = s.at("psid");
            if (!v.object({"salt", "digest"}) || !v.text("salt", d.security.psid.salt, 64) ||
                !v.text("digest", d.security.psid.digest, 64))
                return false;
        }
        if ((d.security.secured || d.security.locked) && !d.security.sedCapable)
            return s.fail("a drive that is not self-encrypting cannot be secured");
    }
    return true;
}

// A drive named by its id or by "enclosure:slot".
bool driveRef(const SimJsonIn& in, const SimController& c, U16& id)
{
    if (in.isString()) {
        const std::string s(in.str());
        size_t colon = s.find(':');
        if (colon != std::string::npos && colon > 0 && colon + 1 < s.size() && colon < 6 && s.size() - colon < 6) {
            U16 e = 0, slot = 0;
            bool digits = true;
            for (size_t i = 0; i < s.size(); ++i)
                digits = digits && (i == colon || (s[i] >= '0' && s[i] <= '9'));
            if (digits) {
                e = static_cast<U16>(std::stoul(s.substr(0, colon)));
                slot = static_cast<U16>(std::stoul(s.substr(colon + 1)));
                for (const SimDrive& d : c.drives)
                    if (d.enclosure == e && d.slot == slot) {
                        id = d.id;
                        return true;
                    }
                return in.fail("no drive in slot " + simQuote(s));
            }
        }
    }
    U64 n;
    if (!in.isNumber(n, kMaxDeviceId))
        return in.fail("not a drive id or \"enclosure:slot\"");
    id = static_cast<U16>(n);
    return true;
}

bool driveRefs(const SimJsonIn& in, const SimController& c, std::vector<U16>& out)
{
    if (!in.isArray(kMaxList))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        U16 id;
        if (!driveRef(in.at(i), c, id))
            return false;
        out.push_back(id);
    }
    return true;
}

bool virtualDriveOf(const SimJsonIn& in, SimVirtualDrive& vd)
{
    if (!in.object({"targetId",
                    "seq",
                    "array",
                    "spans",
                    "raid",
                    "stripKiB",
                    "sizeBlocks",
                    "name",
                    "readPolicy",
                    "writePolicy",
                    "diskCache",
                    "access",
                    "state",
                    "consistent",
                    "operations",
                    "label",
                    "pinnedCache",
                    "badBlocksCorrected",
                    "badBlocksUncorrected",
                    "createdAt",
                    "currentWritePolicy",
                    "noBgi",
                    "unmap",
                    "wsUnmap",
                    "cacheBypassMode",
                    "cacheBypassSize"}))
        return false;
    if (!in.has("array") || !in.has("raid"))
        return in.fail("a virtual drive needs its array and RAID level");
    U8 read = 0, write = 0, current = 0xFF;
    vd.state = kStateNotGiven;
    if (!in.word("currentWritePolicy", current, {"WT", "WB", "AWB"}))
        return false;
    if (!in.num("targetId", vd.targetId, 255) || !in.num("seq", vd.seq) || !in.num("array", vd.array) ||
        (in.has("spans") && !in.at("spans").numbers(vd.spans, 0xFFFF)) || !in.num("raid", vd.raid) ||
        !in.num("stripKiB", vd.stripKiB, 1024) || !in.num("sizeBlocks", vd.sizeBlocks, 1ull << 56) ||
        !in.text("name", vd.name, 15) || !in.word("readPolicy", read, {"NoRA", "RA"}) ||
        !in.word("writePolicy", write, {"WT", "WB", "AWB"}) || !in.word("diskCache", vd.diskCache, words(kDiskCache)) ||
        !in.word("access", vd.access, words(kAccess)) || !in.word("state", vd.state, words(kLdStates)) ||
        !in.flag("consistent", vd.consistent) || !in.word("label", vd.label, words(kLabels)) ||
        !in.flag("pinnedCache", vd.pinnedCache) || !in.num("badBlocksCorrected", vd.badBlocksCorrected) ||
        !in.num("badBlocksUncorrected", vd.badBlocksUncorrected) || !in.num("createdAt", vd.createdAt) ||
        !in.flag("noBgi", vd.noBgi) || !in.flag("unmap", vd.unmap) || !in.flag("wsUnmap", vd.wsUnmap) ||
        !in.num("cacheBypassMode", vd.cacheBypassMode, 2) || !in.num("cacheBypassSize", vd.cacheBypassSize, 4))
        return false;
    if (vd.raid != 0 && vd.raid != 1 && vd.raid != 5 && vd.raid != 6)
        return in.failAt("raid", "not a RAID level of one array (0, 1, 5, 6)");
    auto cache = [&](U8 w) {
        return static_cast<U8>((read ? QK8_LD_CACHE_READ_AHEAD : 0) | (w >= 1 ? QK8_LD_CACHE_WRITE_BACK : 0) |
                               (w == 2 ? QK8_LD_CACHE_WRITE_CACHE_ALWAYS : 0));
    };
    vd.cachePolicy = cache(write);
    if (current != 0xFF)
        vd.currentCachePolicy = cache(current);
    return in.list("operations", 8, vd.operations, [](const SimJsonIn& o, SimOperation& op, size_t) {
        U8 percent = 0;
        if (!o.object({"kind", "percent", "progress", "elapsedSecs", "suspended", "startedAt", "added", "status"}) ||
            !o.num("status", op.status, 3) || !o.num("startedAt", op.startedAt) ||
            !o.word("kind", op.kind, words(kOperations)) || !o.num("percent", percent, 100) ||
            !o.num("progress", op.progress) || !o.num("elapsedSecs", op.elapsedSecs) ||
            !o.flag("suspended", op.suspended) || (o.has("added") && !o.at("added").numbers(op.added, 0xFFFF)))
            return false;
        if (!o.has("kind") || op.kind == QK8_LD_OPERATION_NONE)
            return o.fail("an operation needs its kind");
        if (o.has("percent") && o.has("progress"))
            return o.fail("percent or progress, not both");
        if (o.has("percent"))
            // Rounded up, so that the per cent read back from the progress is the one given.
            op.progress = static_cast<U16>((percent * 65535u + 99u) / 100u);
        return true;
    });
}

bool controllerInfo(const SimJsonIn& in, SimController& c)
{
    if (in.has("staticInfo") && !fields(in.at("staticInfo"), kQk8CtrlStaticInfoFieldTable, c.staticInfo, false))
        return false;
    if (in.has("dynamicInfo") && !fields(in.at("dynamicInfo"), kQk8CtrlDynamicInfoFieldTable, c.dynamicInfo, true))
        return false;
    if (in.has("oemInfo") && !fields(in.at("oemInfo"), kQk8CtrlOemInfoFieldTable, c.oemInfo, false))
        return false;
    if (in.has("psocInfo")) {
        c.psoc = true;
        if (!fields(in.at("psocInfo"), kQk8CtrlPsocInfoFieldTable, c.psocInfo, false))
            return false;
    }
    if (in.has("notReported")) {
        SimJsonIn n = in.at("notReported");
        if (!n.object({"staticInfo", "dynamicInfo", "psocInfo"}))
            return false;
        if (n.has("staticInfo") && !names(n.at("staticInfo"), kQk8CtrlStaticInfoFieldTable, c.staticNotReported))
            return false;
        if (n.has("dynamicInfo") && !names(n.at("dynamicInfo"), kQk8CtrlDynamicInfoFieldTable, c.dynamicNotReported))
            return false;
        if (n.has("psocInfo") && !names(n.at("psocInfo"), kQk8CtrlPsocInfoFieldTable, c.psocNotReported))
            return false;
    }
    if (!in.text("serialNumber", c.serialNumber, 32) || !in.text("packageVersion", c.packageVersion, 127) ||
        !in.text("oemSerialNumber", c.oemSerialNumber, 32) || !in.text("psocPartNumber", c.psocPartNumber, 32) ||
        !in.num("sasAddress", c.sasAddress) || !in.num("phys", c.phys, 64) || !in.num("reference", c.ref) ||
        !in.num("lunLimit", c.lunLimit, 255))
        return false;
    return in.list("receptacles", kMaxList, c.receptacles, [](const SimJsonIn& e, SimReceptacle& rec, size_t) {
        return e.object({"index", "name", "location", "connectorType", "connectorId", "portWidthMapId"}) &&
               e.num("index", rec.index) && e.text("name", rec.name, 16) && e.num("location", rec.location) &&
               e.num("connectorType", rec.connectorType) && e.num("connectorId", rec.connectorId) &&
               e.num("portWidthMapId", rec.portWidthMapId);
    });
}

bool properties(const SimJsonIn& in, SimController& c)
{
    if (!in.object({"values", "defaults", "notReported", "locked", "modifiable", "name"}))
        return false;
    if (in.has("values") && !fields(in.at("values"), kQk8CtrlPropertiesFieldTable, c.properties, false))
        return false;
    if (in.has("defaults")) {
        c.defaultsGiven = true;
        if (!fields(in.at("defaults"), kQk8CtrlPropertiesFieldTable, c.propertyDefaults, false))
            return false;
    }
    if (in.has("notReported") && !names(in.at("notReported"), kQk8CtrlPropertiesFieldTable, c.propertiesNotReported))
        return false;
    if (in.has("locked") && !names(in.at("locked"), kQk8CtrlPropertiesFieldTable, c.propertiesLocked))
        return false;
    if (in.has("modifiable") &&
        !fields(in.at("modifiable"), kQk8CtrlPropertiesFieldTable, c.propertiesModifiable, false))
        return false;
    return in.text("name", c.propertiesName, 32);
}

bool objects(const SimJsonIn& in, SimController& c)
{
    if (!in.list("enclosures", kMaxEnclosures, c.enclosures,
                 [](const SimJsonIn& e, SimEnclosure& v, size_t) { return enclosureOf(e, v); }))
        return false;
    if (in.has("drives")) {
        SimJsonIn list = in.at("drives");
        if (!list.isArray(kMaxDrives))
            return false;
        std::vector<bool> given;
        std::set<U16> taken;
        for (const SimEnclosure& e : c.enclosures)
            taken.insert(e.sesId);
        for (size_t i = 0; i < list.size(); ++i) {
            SimDrive d;
            bool hasId = false;
            if (!driveOf(list.at(i), d, hasId))
                return false;
            if (hasId)
                taken.insert(d.id);
            given.push_back(hasId);
            c.drives.push_back(std::move(d));
        }
        // Drives without an id take the lowest free ones, in order.
        U16 next = 0;
        for (size_t i = 0; i < c.drives.size(); ++i) {
            if (given[i])
                continue;
            while (taken.count(next))
                ++next;
            if (next > kMaxDeviceId)
                return list.at(i).fail("no device id left");
            c.drives[i].id = next;
            taken.insert(next);
        }
    }
    if (!in.list("arrays", kMaxArrays, c.arrays,
                 [&](const SimJsonIn& a, SimArray& arr, size_t i) {
                     arr.index = static_cast<U16>(i);
                     return a.object({"index", "seq", "drives", "extentBlocks", "lost"}) && a.num("index", arr.index) &&
                            a.num("seq", arr.seq) && a.num("extentBlocks", arr.extentBlocks) &&
                            driveRefs(a.at("drives"), c, arr.drives) &&
                            a.list("lost", kMaxList, arr.lost, [](const SimJsonIn& l, SimLostMember& m, size_t) {
                                return l.object({"row", "enclosure", "slot"}) && l.num("row", m.row) &&
                                       l.num("enclosure", m.enclosure) && l.num("slot", m.slot);
                            });
                 }) ||
        !in.list("virtualDrives", kMaxVirtualDrives, c.virtualDrives,
                 [](const SimJsonIn& v, SimVirtualDrive& vd, size_t i) {
                     vd.targetId = static_cast<U16>(i);
                     return virtualDriveOf(v, vd);
                 }) ||
        !in.list("hotSpares", kMaxList, c.hotSpares,
                 [&](const SimJsonIn& s, SimHotSpare& hs, size_t) {
                     if (!s.object({"drive", "arrays", "enclAffinity"}))
                         return false;
                     if (!s.has("drive"))
                         return s.fail("a hot spare needs its drive");
                     return driveRef(s.at("drive"), c, hs.drive) && s.flag("enclAffinity", hs.enclAffinity) &&
                            (!s.has("arrays") || s.at("arrays").numbers(hs.arrays, 0xFFFF));
                 }) ||
        !in.list("foreignConfigs", kMaxList, c.foreignConfigs, [&](const SimJsonIn& f, SimForeignConfig& fc, size_t) {
            return f.object({"drives", "virtualDrives", "raid", "nonImportable"}) &&
                   driveRefs(f.at("drives"), c, fc.drives) && f.num("virtualDrives", fc.virtualDrives, 255) &&
                   f.num("raid", fc.raid) &&
                   f.list("nonImportable", kMaxList, fc.nonImportable,
                          [&](const SimJsonIn& n, std::pair<U16, U32>& p, size_t) {
                              return n.object({"drive", "reason"}) && n.has("drive") &&
                                     driveRef(n.at("drive"), c, p.first) && n.num("reason", p.second, 8);
                          });
        }))
        return false;
    if (in.has("events") && !simEventsFromJson(in.at("events"), c.events))
        return false;
    return true;
}

SimJson fieldsToJson(const SimFieldValues& f)
{
    SimJson j = SimJson::object();
    for (const SimFieldValues::Value& v : f)
        j[v.field->name] = v.value;
    return j;
}

constexpr size_t kMaxAnalyzerRegisters = 2048;  // two cores of 1024 words

bool analyzer(const SimJsonIn& in, SimAnalyzer& a)
{
    if (!in.object({"owner", "runningCores", "startStopPage", "registers"}))
        return false;
    if (in.has("owner")) {
        SimJsonIn o = in.at("owner");
        if (!o.object({"high", "low"}) || !o.num("high", a.ownerHigh) || !o.num("low", a.ownerLow))
            return false;
    }
    if (!in.num("runningCores", a.runningCores, 3))
        return false;
    if (in.has("startStopPage")) {
        SimJsonIn page = in.at("startStopPage");
        if (!page.numbers(a.startStopPage, 255, PDI_PAGE3_BYTES))
            return false;
        if (!a.startStopPage.empty() && a.startStopPage.size() != PDI_PAGE3_BYTES)
            return page.fail("a start/stop page has 32 bytes");
    }
    std::vector<std::pair<U32, U32>> regs;
    if (!in.list("registers", kMaxAnalyzerRegisters, regs, [](const SimJsonIn& r, std::pair<U32, U32>& v, size_t) {
            if (!r.object({"address", "value"}) || !r.num("address", v.first) || !r.num("value", v.second))
                return false;
            return simAnalyzerCoreOf(v.first) >= 0 ? true : r.failAt("address", "not in a PTrace core's registers");
        }))
        return false;
    for (const auto& [address, value] : regs)
        a.registers[address] = value;
    return true;
}

SimJson refsToJson(const std::vector<U16>& ids)
{
    SimJson j = SimJson::array();
    for (U16 id : ids)
        j.push_back(id);
    return j;
}

bool date(const SimJsonIn& in, const char* key, U16& year, U8& month, U8& day)
{
    if (!in.has(key))
        return true;
    std::vector<U32> ymd;
    if (!in.at(key).numbers(ymd, 0xFFFF, 3))
        return false;
    if (ymd.size() != 3 || ymd[1] > 12 || ymd[2] > 31)
        return in.failAt(key, "a date is year, month and day");
    year = static_cast<U16>(ymd[0]);
    month = static_cast<U8>(ymd[1]);
    day = static_cast<U8>(ymd[2]);
    return true;
}

bool board(const SimJsonIn& in, SimBoard& b)
{
    if (!in.object({"productName", "boardName", "boardAssembly", "boardRevision", "chipName", "chipRevision", "mfgDate",
                    "reworkDate", "customSerial", "nvdataVersion", "secureBootMode", "pciSlot", "profileIdentifier"}))
        return false;
    b.customSerialGiven = in.has("customSerial");
    if (!in.text("productName", b.productName, 256) || !in.text("boardName", b.boardName, 32) ||
        !in.text("boardAssembly", b.boardAssembly, 32) || !in.text("boardRevision", b.boardRevision, 8) ||
        !in.text("chipName", b.chipName, 32) || !in.text("chipRevision", b.chipRevision, 8) ||
        !date(in, "mfgDate", b.mfgYear, b.mfgMonth, b.mfgDay) ||
        !date(in, "reworkDate", b.reworkYear, b.reworkMonth, b.reworkDay) ||
        !in.text("customSerial", b.customSerial, 32) || !in.num("nvdataVersion", b.nvdataVersion) ||
        !in.num("secureBootMode", b.secureBootMode) || !in.num("pciSlot", b.pciSlot) ||
        !in.num("profileIdentifier", b.profileIdentifier))
        return false;
    return true;
}

SimJson boardToJson(const SimBoard& b)
{
    SimJson j = {{"productName", b.productName},
                 {"boardName", b.boardName},
                 {"boardAssembly", b.boardAssembly},
                 {"boardRevision", b.boardRevision},
                 {"chipName", b.chipName},
                 {"chipRevision", b.chipRevision},
                 {"mfgDate", {b.mfgYear, b.mfgMonth, b.mfgDay}},
                 {"reworkDate", {b.reworkYear, b.reworkMonth, b.reworkDay}},
                 {"nvdataVersion", b.nvdataVersion},
                 {"secureBootMode", b.secureBootMode},
                 {"pciSlot", b.pciSlot},
                 {"profileIdentifier", b.profileIdentifier}};
    if (b.customSerialGiven)
        j["customSerial"] = b.customSerial;
    return j;
}

}  // namespace

bool simControllerFromJson(const SimJsonIn& in, SimController& c)
{
    c = SimController{};
    if (!in.object({"reference",       "staticInfo",     "dynamicInfo",
                    "oemInfo",         "psocInfo",       "notReported",
                    "serialNumber",    "packageVersion", "oemSerialNumber",
                    "psocPartNumber",  "sasAddress",     "phys",
                    "receptacles",     "properties",     "compatibility",
                    "commandTimeouts", "functions",      "enclosures",
                    "drives",          "arrays",         "virtualDrives",
                    "hotSpares",       "foreignConfigs", "events",
                    "analyzer",        "lunLimit",       "features",
                    "clock",           "pages",          "flash",
                    "diagBuffers",     "directAttach",   "pcieSwitch",
                    "energyPack",      "sasPhys",        "pcieLanes",
                    "pcieLinks",       "board",          "preservedCacheMissing"}))
        return false;
    if ((in.has("energyPack") && !simEnergyPackFromJson(in.at("energyPack"), c.energyPack)) ||
        !simSasPhysFromJson(in, c.sasPhys) || !simPcieLanesFromJson(in, c.pcieLanes) ||
        !simPcieLinksFromJson(in, c.pcieLinks))
        return false;
    if (in.has("features") && !simFeaturesFromJson(in.at("features"), c.features))
        return false;
    if ((in.has("flash") && !simFlashFromJson(in.at("flash"), c.flash)) ||
        (in.has("diagBuffers") && !simDiagBuffersFromJson(in.at("diagBuffers"), c.diagBuffers)) ||
        !in.flag("directAttach", c.directAttach) || !in.flag("pcieSwitch", c.pcieSwitch))
        return false;
    if (in.has("analyzer") && !analyzer(in.at("analyzer"), c.analyzer))
        return false;
    if (in.has("board") && !board(in.at("board"), c.board))
        return false;
    if (in.has("preservedCacheMissing") && !in.at("preservedCacheMissing").numbers(c.missingPreservedCache, 0xFFFF))
        return false;
    if (!controllerInfo(in, c) || !in.num("clock", c.clockMs) || !simPagesFromJson(in, c))
        return false;
    if (in.has("properties") && !properties(in.at("properties"), c))
        return false;
    if (!c.defaultsGiven)
        c.propertyDefaults = c.properties;
    if (in.has("compatibility")) {
        SimJsonIn comp = in.at("compatibility");
        if (!comp.object({"errors", "warnings"}))
            return false;
        if (comp.has("errors") && !comp.at("errors").numbers(c.compatibilityErrors, 31))
            return false;
        if (comp.has("warnings") && !comp.at("warnings").numbers(c.compatibilityWarnings, 31))
            return false;
    }
    if (in.has("commandTimeouts")) {
        SimJsonIn t = in.at("commandTimeouts");
        c.timeoutsGiven = true;
        if (!t.object({"function", "taskMgmt", "scsiIo", "smp", "mgmt", "nvme"}) ||
            !t.num("function", c.timeouts.function) || !t.num("taskMgmt", c.timeouts.taskMgmt) ||
            !t.num("scsiIo", c.timeouts.scsiIo) || !t.num("smp", c.timeouts.smp) || !t.num("mgmt", c.timeouts.mgmt) ||
            !t.num("nvme", c.timeouts.nvme))
            return false;
    }
    if (!in.list("functions", 16, c.functions, [](const SimJsonIn& f, SimFunction& fn, size_t i) {
            fn.id = static_cast<U8>(i);
            return f.object({"id", "seq", "segment", "bus", "device", "function", "type", "current", "supervisor",
                             "enabled", "reported", "name"}) &&
                   f.flag("enabled", fn.enabled) && f.flag("reported", fn.reported) && f.num("id", fn.id) &&
                   f.num("seq", fn.seq) && f.num("segment", fn.segment) && f.num("bus", fn.bus) &&
                   f.num("device", fn.device, 31) && f.num("function", fn.function, 7) && f.num("type", fn.type, 2) &&
                   f.flag("current", fn.current) && f.flag("supervisor", fn.supervisor) && f.text("name", fn.name, 32);
        }))
        return false;
    if (!objects(in, c))
        return false;
    std::string why;
    if (!simValidateController(c, why) || !simValidateDevices(c, why))
        return in.fail(why);
    // A state given has to be the one the members give.
    for (size_t i = 0; i < c.virtualDrives.size(); ++i) {
        SimVirtualDrive& vd = c.virtualDrives[i];
        U8 follows = simVdState(c, vd);
        if (vd.state != kStateNotGiven && vd.state != follows)
            return in.fail("virtualDrives[" + std::to_string(i) + "].state: " + kLdStates[vd.state] +
                           ", but its members make it " + kLdStates[follows]);
        vd.state = follows;
    }
    return true;
}

SimJson simControllerToJson(const SimController& c)
{
    SimJson j = SimJson::object();
    j["reference"] = c.ref;
    j["staticInfo"] = fieldsToJson(c.staticInfo);
    j["dynamicInfo"] = fieldsToJson(c.dynamicInfo);
    j["oemInfo"] = fieldsToJson(c.oemInfo);
    if (c.psoc)
        j["psocInfo"] = fieldsToJson(c.psocInfo);
    j["notReported"] = {
        {"staticInfo", c.staticNotReported}, {"dynamicInfo", c.dynamicNotReported}, {"psocInfo", c.psocNotReported}};
    j["serialNumber"] = c.serialNumber;
    j["packageVersion"] = c.packageVersion;
    j["oemSerialNumber"] = c.oemSerialNumber;
    j["psocPartNumber"] = c.psocPartNumber;
    j["sasAddress"] = c.sasAddress;
    j["phys"] = c.phys;
    j["lunLimit"] = c.lunLimit;
    SimJson rec = SimJson::array();
    for (const SimReceptacle& r : c.receptacles)
        rec.push_back({{"index", r.index},
                       {"name", r.name},
                       {"location", r.location},
                       {"connectorType", r.connectorType},
                       {"connectorId", r.connectorId},
                       {"portWidthMapId", r.portWidthMapId}});
    j["receptacles"] = rec;
    j["board"] = boardToJson(c.board);
    j["clock"] = c.clockMs;
    j["pages"] = simPagesToJson(c);
    j["properties"] = {{"values", fieldsToJson(c.properties)},
                       {"defaults", fieldsToJson(c.propertyDefaults)},
                       {"notReported", c.propertiesNotReported},
                       {"locked", c.propertiesLocked},
                       {"modifiable", fieldsToJson(c.propertiesModifiable)},
                       {"name", c.propertiesName}};
    j["compatibility"] = {{"errors", c.compatibilityErrors}, {"warnings", c.compatibilityWarnings}};
    if (c.timeoutsGiven)
        j["commandTimeouts"] = {{"function", c.timeouts.function}, {"taskMgmt", c.timeouts.taskMgmt},
                                {"scsiIo", c.timeouts.scsiIo},     {"smp", c.timeouts.smp},
                                {"mgmt", c.timeouts.mgmt},         {"nvme", c.timeouts.nvme}};
    SimJson fns = SimJson::array();
    for (const SimFunction& f : c.functions)
        fns.push_back({{"id", f.id},
                       {"seq", f.seq},
                       {"segment", f.segment},
                       {"bus", f.bus},
                       {"device", f.device},
                       {"function", f.function},
                       {"type", f.type},
                       {"current", f.current},
                       {"supervisor", f.supervisor},
                       {"enabled", f.enabled},
                       {"reported", f.reported},
                       {"name", f.name}});
    j["functions"] = fns;
    SimJson encls = SimJson::array();
    for (const SimEnclosure& e : c.enclosures) {
        SimJson x = {{"id", e.id},
                     {"seq", e.seq},
                     {"slots", e.slots},
                     {"logicalId", e.logicalId},
                     {"type", kEnclTypes[e.type]},
                     {"subtype", e.subtype},
                     {"proximity", kProximity[e.proximity]},
                     {"state", kEnclStates[e.state]},
                     {"fault", e.fault},
                     {"powerSupplies", e.powerSupplies},
                     {"fans", e.fans},
                     {"tempSensors", e.tempSensors},
                     {"alarms", e.alarms},
                     {"sims", e.sims},
                     {"level", e.level},
                     {"receptacle", e.receptacle},
                     {"name", e.name},
                     {"slotsOff", e.slotsOff},
                     {"partners", e.partners},
                     {"sesPaths", e.sesPaths},
                     {"slotMapIncomplete", e.slotMapIncomplete},
                     {"sesInvalidSlots", e.sesInvalidSlots},
                     {"sesSerialPage", e.sesSerialPage},
                     {"sesVendor", e.sesVendor},
                     {"sesProduct", e.sesProduct},
                     {"sesRevision", e.sesRevision},
                     {"sesSerial", e.sesSerial},
                     {"box", e.box},
                     {"sesElements", sesTypesJson(e.sesTypes)},
                     {"sesSubenclosures", e.sesSubenclosures},
                     {"sesTimestamp", e.sesTimestamp},
                     {"sesPendingRevision", e.sesPendingRevision},
                     {"expander", expanderJson(e.expander)}};
        // An enclosure without an SES device has none to name.
        if (e.sesId != 0xFFFF)
            x["sesId"] = e.sesId;
        encls.push_back(x);
    }
    j["enclosures"] = encls;
    SimJson drives = SimJson::array();
    for (const SimDrive& d : c.drives) {
        SimJson x = {{"id", d.id},
                     {"seq", d.seq},
                     {"enclosure", d.enclosure},
                     {"slot", d.slot},
                     {"interface", kInterfaces[static_cast<int>(d.iface)]},
                     {"medium", kMedia[static_cast<int>(d.medium)]},
                     {"vendor", d.vendor},
                     {"product", d.product},
                     {"serial", d.serial},
                     {"firmware", d.firmware},
                     {"wwn", d.wwn},
                     {"sasAddress", d.sasAddress},
                     {"blockSize", d.blockSize},
                     {"sizeBlocks", d.sizeBlocks},
                     {"state", kPdStates[static_cast<int>(d.state)]},
                     {"foreign", d.foreign},
                     {"temperature", d.temperature},
                     {"width", d.width},
                     {"rpm", d.rpm},
                     {"powerState", d.powerState},
                     {"health",
                      {{"mediaErrors", d.health.mediaErrors},
                       {"otherErrors", d.health.otherErrors},
                       {"predictiveFailures", d.health.predictiveFailures},
                       {"smartAlert", d.health.smartAlert},
                       {"powerOnHours", d.health.powerOnHours},
                       {"percentUsed", d.health.percentUsed},
                       {"smartEnabled", d.health.smartEnabled},
                       {"phyCountersReset", d.health.phyCountersReset}}},
                     {"security",
                      {{"sedCapable", d.security.sedCapable},
                       {"secured", d.security.secured},
                       {"locked", d.security.locked},
                       {"databandUnlocked", d.security.databandUnlocked},
                       {"fwManaged", d.security.fwManaged}}},
                     {"luns", d.luns},
                     {"label", kLabels[static_cast<int>(d.label)]},
                     {"activity", simDriveActivityToJson(d.activity)}};
        if (!d.health.selfTests.empty()) {
            SimJson tests = SimJson::array();
            for (const SimHealth::SelfTest& t : d.health.selfTests)
                tests.push_back({{"code", t.code}, {"result", t.result}, {"hours", t.hours}});
            x["health"]["selfTests"] = tests;
        }
        if (!d.security.psid.empty())
            x["security"]["psid"] = {{"salt", d.security.psid.salt}, {"digest", d.security.psid.digest}};
        if (d.altEnclosure != 0xFFFF) {
            x["alternatePath"] = {{"enclosure", d.altEnclosure}, {"sasAddress", d.altSasAddress}};
            if (d.altReceptacle != kSimNoReceptacle)
                x["alternatePath"]["receptacle"] = d.altReceptacle;
        }
        if (d.fips.standard)
            x["fips"] = {{"standard", std::string(1, d.fips.standard)},
                         {"level", std::string(1, d.fips.level)},
                         {"module", d.fips.module},
                         {"hardware", d.fips.hardware},
                         {"firmware", d.fips.firmware}};
        if (d.errorCode || d.recoveryCode)
            x["unusable"] = {{"errorCode", d.errorCode}, {"recoveryCode", d.recoveryCode}};
        for (size_t f = 1; f < std::size(kStateFlagBits); ++f)
            if (d.stateFlag == kStateFlagBits[f])
                x["stateFlag"] = kStateFlags[f];
        if (const char* s = speedName(d.linkSpeed))
            x["linkSpeed"] = s;
        if (const char* s = speedName(d.maxSpeed))
            x["maxSpeed"] = s;
        drives.push_back(x);
    }
    j["drives"] = drives;
    SimJson arrays = SimJson::array();
    for (const SimArray& a : c.arrays) {
        SimJson lost = SimJson::array();
        for (const SimLostMember& l : a.lost)
            lost.push_back({{"row", l.row}, {"enclosure", l.enclosure}, {"slot", l.slot}});
        arrays.push_back({{"index", a.index},
                          {"seq", a.seq},
                          {"drives", refsToJson(a.drives)},
                          {"extentBlocks", a.extentBlocks},
                          {"lost", lost}});
    }
    j["arrays"] = arrays;
    SimJson vds = SimJson::array();
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        SimJson ops = SimJson::array();
        for (const SimOperation& op : vd.operations) {
            ops.push_back({{"kind", kOperations[op.kind]},
                           {"progress", op.progress},
                           {"elapsedSecs", op.elapsedSecs},
                           {"suspended", op.suspended},
                           {"startedAt", op.startedAt},
                           {"added", op.added}});
            if (op.status != kStatusWithTime)
                ops.back()["status"] = op.status;
        }
        const char* write = (vd.cachePolicy & QK8_LD_CACHE_WRITE_CACHE_ALWAYS) ? "AWB"
                            : (vd.cachePolicy & QK8_LD_CACHE_WRITE_BACK)       ? "WB"
                                                                               : "WT";
        vds.push_back({{"targetId", vd.targetId},
                       {"seq", vd.seq},
                       {"array", vd.array},
                       {"spans", vd.spans},
                       {"raid", vd.raid},
                       {"stripKiB", vd.stripKiB},
                       {"sizeBlocks", vd.sizeBlocks},
                       {"name", vd.name},
                       {"readPolicy", (vd.cachePolicy & QK8_LD_CACHE_READ_AHEAD) ? "RA" : "NoRA"},
                       {"writePolicy", write},
                       {"diskCache", kDiskCache[vd.diskCache]},
                       {"access", kAccess[vd.access]},
                       {"state", kLdStates[vd.state]},
                       {"consistent", vd.consistent},
                       {"operations", ops},
                       {"label", kLabels[static_cast<int>(vd.label)]},
                       {"pinnedCache", vd.pinnedCache},
                       {"badBlocksCorrected", vd.badBlocksCorrected},
                       {"badBlocksUncorrected", vd.badBlocksUncorrected},
                       {"createdAt", vd.createdAt}});
        // Creation settings are written only where they differ from a drive described
        // without them.
        if (vd.noBgi)
            vds.back()["noBgi"] = true;
        if (vd.unmap)
            vds.back()["unmap"] = true;
        if (vd.wsUnmap)
            vds.back()["wsUnmap"] = true;
        if (vd.cacheBypassMode || vd.cacheBypassSize) {
            vds.back()["cacheBypassMode"] = vd.cacheBypassMode;
            vds.back()["cacheBypassSize"] = vd.cacheBypassSize;
        }
        if (vd.currentCachePolicy != 0xFF) {
            U8 cur = vd.currentCachePolicy;
            vds.back()["currentWritePolicy"] = (cur & QK8_LD_CACHE_WRITE_CACHE_ALWAYS) ? "AWB"
                                               : (cur & QK8_LD_CACHE_WRITE_BACK)       ? "WB"
                                                                                       : "WT";
        }
    }
    j["virtualDrives"] = vds;
    SimJson spares = SimJson::array();
    for (const SimHotSpare& s : c.hotSpares)
        spares.push_back({{"drive", s.drive}, {"arrays", s.arrays}, {"enclAffinity", s.enclAffinity}});
    j["hotSpares"] = spares;
    if (!c.missingPreservedCache.empty())
        j["preservedCacheMissing"] = c.missingPreservedCache;
    SimJson foreign = SimJson::array();
    for (const SimForeignConfig& f : c.foreignConfigs) {
        SimJson non = SimJson::array();
        for (const auto& [drive, reason] : f.nonImportable)
            non.push_back({{"drive", drive}, {"reason", reason}});
        foreign.push_back({{"drives", refsToJson(f.drives)},
                           {"virtualDrives", f.virtualDrives},
                           {"raid", f.raid},
                           {"nonImportable", non}});
    }
    j["foreignConfigs"] = foreign;
    j["features"] = simFeaturesToJson(c.features);
    j["events"] = simEventsToJson(c.events);
    if (!c.flash.empty())
        j["flash"] = simFlashToJson(c.flash);
    if (!c.diagBuffers.empty())
        j["diagBuffers"] = simDiagBuffersToJson(c.diagBuffers);
    if (c.directAttach)
        j["directAttach"] = true;
    if (c.pcieSwitch)
        j["pcieSwitch"] = true;
    if (!c.analyzer.empty()) {
        SimJson regs = SimJson::array();
        for (const auto& [address, value] : c.analyzer.registers)
            regs.push_back({{"address", address}, {"value", value}});
        j["analyzer"] = {{"owner", {{"high", c.analyzer.ownerHigh}, {"low", c.analyzer.ownerLow}}},
                         {"runningCores", c.analyzer.runningCores},
                         {"startStopPage", c.analyzer.startStopPage},
                         {"registers", regs}};
    }
    j["energyPack"] = simEnergyPackToJson(c.energyPack);
    j["sasPhys"] = simSasPhysToJson(c.sasPhys);
    j["pcieLanes"] = simPcieLanesToJson(c.pcieLanes);
    j["pcieLinks"] = simPcieLinksToJson(c.pcieLinks);
    return j;
}
