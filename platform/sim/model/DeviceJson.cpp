// The energy pack, phys, lanes and drive activity in JSON, read as strictly as the
// rest of the model.
#include "platform/sim/model/DeviceJson.h"

#include <algorithm>
#include <set>

#include "wire/qk8/DriveAu.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Phy.h"

namespace {

const char* const kPackTypes[] = {"None", "Supercap", "Battery"};
const char* const kOperations[] = {"None",  "Rebuild",  "PatrolRead",      "Clear",        "Copyback",
                                   "Erase", "Sanitize", "NvmeReconfigure", "Depopulation", "Restoration"};
const char* const kPcieDevices[] = {"None", "NVMe", "Switch", "SCSI"};

struct SpeedName {
    const char* name;
    U8 code;
};
const SpeedName kSasSpeeds[] = {
    {"6G", QK8_SAS_SATA_SPEED_6G}, {"12G", QK8_SAS_SATA_SPEED_12G}, {"24G", QK8_SAS_SATA_SPEED_24G}};
const SpeedName kPcieSpeeds[] = {{"2.5GT", QK8_PCIE_SPEED_2_5GT},
                                 {"5GT", QK8_PCIE_SPEED_5GT},
                                 {"8GT", QK8_PCIE_SPEED_8GT},
                                 {"16GT", QK8_PCIE_SPEED_16GT},
                                 {"32GT", QK8_PCIE_SPEED_32GT}};
const SpeedName kUnits[] = {{"None", QK8_EXEC_FREQ_UNIT_NONE},
                            {"Hour", QK8_EXEC_FREQ_UNIT_HOUR},
                            {"Day", QK8_EXEC_FREQ_UNIT_DAY},
                            {"Week", QK8_EXEC_FREQ_UNIT_WEEK}};

template <size_t N>
std::span<const char* const> words(const char* const (&w)[N])
{
    return std::span<const char* const>(w, N);
}

template <size_t N>
bool codeOf(const SimJsonIn& v, const SpeedName (&names)[N], U8& out)
{
    for (const SpeedName& s : names)
        if (v.isString() && v.str() == s.name) {
            out = s.code;
            return true;
        }
    return false;
}

template <size_t N>
std::string allOf(const SpeedName (&names)[N])
{
    std::string s;
    for (const SpeedName& n : names)
        s += std::string(s.empty() ? "" : ", ") + n.name;
    return s;
}

// One code (a speed, a unit) under `key`.
template <size_t N>
bool code(const SimJsonIn& in, const char* key, const SpeedName (&names)[N], U8& out)
{
    if (!in.has(key))
        return true;
    return codeOf(in.at(key), names, out) || in.failAt(key, "not one of " + allOf(names));
}

// A set of codes under `key`, as a list of names.
template <size_t N, typename T>
bool codes(const SimJsonIn& in, const char* key, const SpeedName (&names)[N], T& out)
{
    if (!in.has(key))
        return true;
    SimJsonIn list = in.at(key);
    if (!list.isArray(N))
        return false;
    out = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        U8 c;
        if (!codeOf(list.at(i), names, c))
            return list.at(i).fail("not one of " + allOf(names));
        out = static_cast<T>(out | c);
    }
    return true;
}

template <size_t N>
const char* nameOf(const SpeedName (&names)[N], U8 code)
{
    for (const SpeedName& s : names)
        if (s.code == code)
            return s.name;
    return nullptr;
}

template <size_t N>
SimJson namesOf(const SpeedName (&names)[N], U32 bits)
{
    SimJson j = SimJson::array();
    for (const SpeedName& s : names)
        if (bits & s.code)
            j.push_back(s.name);
    return j;
}

// Speeds a phy or lane may run at: single codes within what it supports.
bool speedsAgree(const SimJsonIn& in, U8 speed, U8 minSpeed, U8 maxSpeed, U16 supported)
{
    if (!supported)
        return in.fail("the speeds it supports are needed");
    for (U8 s : {speed, minSpeed, maxSpeed})
        if (s && !(supported & s))
            return in.fail("a speed it does not support");
    if (minSpeed > maxSpeed)
        return in.fail("the lowest speed above the highest");
    if (speed && (speed < minSpeed || speed > maxSpeed))
        return in.fail("the speed in use outside its limits");
    return true;
}

bool fieldNames(const SimJsonIn& in, const QK8_FIELD_TABLE& table, std::vector<std::string>& out)
{
    if (!in.isArray(table.count))
        return false;
    for (size_t i = 0; i < in.size(); ++i) {
        SimJsonIn v = in.at(i);
        if (!v.isString() || !qk8FindField(table, v.str()))
            return v.fail("not a status bit");
        out.emplace_back(v.str());
    }
    return true;
}

const char* const kPackProperties[] = {"bbuMode", "autoLearnMode", "learnDelayInterval", "learnUnit", "learnEvery"};

}  // namespace

bool simEnergyPackFromJson(const SimJsonIn& in, SimEnergyPack& p)
{
    if (!in.object({"type",           "subType",
                    "voltage",        "temperature",
                    "manualLearn",    "scheduleLearn",
                    "status",         "errorMask",
                    "warningMask",    "charge",
                    "remaining",      "fullCharge",
                    "cycleCount",     "serial",
                    "designCapacity", "designVoltage",
                    "mfgDay",         "mfgMonth",
                    "mfgYear",        "manufacturer",
                    "deviceName",     "chemistry",
                    "moduleVersion",  "bbuMode",
                    "autoLearnMode",  "learnDelayInterval",
                    "learnUnits",     "learnUnit",
                    "learnEvery",     "nextLearnMs",
                    "lastLearnMs",    "locked",
                    "learnSeconds",   "learnStartedMs"}))
        return false;
    if (!in.word("type", p.type, words(kPackTypes)) || !in.num("subType", p.subType) || !in.num("voltage", p.voltage) ||
        !in.signedNum("temperature", p.temperature, -40, 150) || !in.flag("manualLearn", p.manualLearn) ||
        !in.flag("scheduleLearn", p.scheduleLearn) || !in.num("errorMask", p.errorMask) ||
        !in.num("warningMask", p.warningMask) || !in.num("charge", p.charge, 100) ||
        !in.num("remaining", p.remainingCapacity) || !in.num("fullCharge", p.fullChargeCapacity) ||
        !in.num("cycleCount", p.cycleCount) || !in.num("serial", p.serial) ||
        !in.num("designCapacity", p.designCapacity) || !in.num("designVoltage", p.designVoltage) ||
        !in.num("mfgDay", p.mfgDay, 31) || !in.num("mfgMonth", p.mfgMonth, 12) || !in.num("mfgYear", p.mfgYear, 127) ||
        !in.text("manufacturer", p.manufacturer, 10) || !in.text("deviceName", p.deviceName, 8) ||
        !in.text("chemistry", p.chemistry, 5) || !in.text("moduleVersion", p.moduleVersion, 8) ||
        !in.num("bbuMode", p.bbuMode) || !in.num("autoLearnMode", p.autoLearnMode) ||
        !in.num("learnDelayInterval", p.learnDelayInterval) || !codes(in, "learnUnits", kUnits, p.learnUnits) ||
        !code(in, "learnUnit", kUnits, p.learnUnit) || !in.num("learnEvery", p.learnEvery) ||
        !in.num("nextLearnMs", p.nextLearnMs) || !in.num("lastLearnMs", p.lastLearnMs) ||
        !in.num("learnSeconds", p.learnSeconds, 86400) || !in.num("learnStartedMs", p.learnStartedMs))
        return false;
    if (in.has("status") && !fieldNames(in.at("status"), kQk8EnergyPackFwStatusFieldTable, p.status))
        return false;
    if (in.has("locked")) {
        SimJsonIn l = in.at("locked");
        if (!l.isArray(5))
            return false;
        for (size_t i = 0; i < l.size(); ++i) {
            SimJsonIn v = l.at(i);
            bool known = false;
            for (const char* k : kPackProperties)
                known = known || (v.isString() && v.str() == k);
            if (!known)
                return v.fail("not a property of the energy pack");
            p.locked.emplace_back(v.str());
        }
    }
    if (p.learnUnit && !(p.learnUnits & p.learnUnit))
        return in.failAt("learnUnit", "not a unit the pack accepts");
    if (p.type != QK8_ENERGY_PACK_TYPE_BATTERY && (p.learnUnits || p.learnEvery || p.charge || p.cycleCount))
        return in.fail("only a battery has a charge and a learn schedule");
    return true;
}

SimJson simEnergyPackToJson(const SimEnergyPack& p)
{
    SimJson j = {{"type", kPackTypes[p.type]},
                 {"subType", p.subType},
                 {"voltage", p.voltage},
                 {"temperature", p.temperature},
                 {"manualLearn", p.manualLearn},
                 {"scheduleLearn", p.scheduleLearn},
                 {"status", p.status},
                 {"errorMask", p.errorMask},
                 {"warningMask", p.warningMask},
                 {"charge", p.charge},
                 {"remaining", p.remainingCapacity},
                 {"fullCharge", p.fullChargeCapacity},
                 {"cycleCount", p.cycleCount},
                 {"serial", p.serial},
                 {"designCapacity", p.designCapacity},
                 {"designVoltage", p.designVoltage},
                 {"mfgDay", p.mfgDay},
                 {"mfgMonth", p.mfgMonth},
                 {"mfgYear", p.mfgYear},
                 {"manufacturer", p.manufacturer},
                 {"deviceName", p.deviceName},
                 {"chemistry", p.chemistry},
                 {"moduleVersion", p.moduleVersion},
                 {"bbuMode", p.bbuMode},
                 {"autoLearnMode", p.autoLearnMode},
                 {"learnDelayInterval", p.learnDelayInterval},
                 {"learnUnits", namesOf(kUnits, p.learnUnits)},
                 {"learnEvery", p.learnEvery},
                 {"nextLearnMs", p.nextLearnMs},
                 {"lastLearnMs", p.lastLearnMs},
                 {"locked", p.locked},
                 {"learnSeconds", p.learnSeconds},
                 {"learnStartedMs", p.learnStartedMs}};
    if (const char* u = nameOf(kUnits, p.learnUnit))
        j["learnUnit"] = u;
    return j;
}

namespace {

// Counter names in page order.
const std::initializer_list<std::string_view> kSasCounterNames = {"invalidDwords", "disparityErrors", "lossOfDwordSync",
                                                                  "phyResetProblems"};
const std::initializer_list<std::string_view> kPcieCounterNames = {
    "receiverErrors",        "recoveries",         "correctableErrorMessages",
    "nonFatalErrorMessages", "fatalErrorMessages", "nonFatalErrors",
    "fatalErrors",           "badDllps",           "badTlps"};

// An object of counters by name (absent ones 0), when `key` is given.
template <size_t N>
bool countersFromJson(const SimJsonIn& in, std::string_view key, std::initializer_list<std::string_view> names,
                      std::array<U32, N>& out)
{
    if (!in.has(key))
        return true;
    SimJsonIn c = in.at(key);
    if (names.size() != N || !c.object(names))
        return false;
    for (size_t i = 0; i < N; ++i)
        if (!c.num(names.begin()[i], out[i]))
            return false;
    return true;
}

template <size_t N>
SimJson countersToJson(std::initializer_list<std::string_view> names, const std::array<U32, N>& counters)
{
    SimJson j = SimJson::object();
    for (size_t i = 0; i < N && i < names.size(); ++i)
        j[std::string(names.begin()[i])] = counters[i];
    return j;
}

}  // namespace

bool simSasPhysFromJson(const SimJsonIn& controller, std::vector<SimSasPhy>& phys)
{
    return controller.list("sasPhys", 64, phys, [](const SimJsonIn& in, SimSasPhy& p, size_t i) {
        p.number = static_cast<U8>(i);
        if (!in.object({"number", "speed", "minSpeed", "maxSpeed", "supported", "receptacle", "disabled",
                        "persistentlyDisabled", "port", "attached", "errorCounters"}) ||
            !in.num("number", p.number) || !code(in, "speed", kSasSpeeds, p.speed) ||
            !code(in, "minSpeed", kSasSpeeds, p.minSpeed) || !code(in, "maxSpeed", kSasSpeeds, p.maxSpeed) ||
            !codes(in, "supported", kSasSpeeds, p.supported) || !in.num("receptacle", p.receptacle) ||
            !in.flag("disabled", p.disabled) || !in.flag("persistentlyDisabled", p.persistentlyDisabled) ||
            !in.num("port", p.port) || !countersFromJson(in, "errorCounters", kSasCounterNames, p.errors))
            return false;
        p.portValid = in.has("port");
        if (!p.minSpeed || !p.maxSpeed) {
            // Without limits a phy may use every speed it supports.
            for (const SpeedName& s : kSasSpeeds)
                if (p.supported & s.code) {
                    p.minSpeed = p.minSpeed ? p.minSpeed : s.code;
                    p.maxSpeed = s.code;
                }
        }
        if (in.has("attached")) {
            SimJsonIn a = in.at("attached");
            if (!a.object({"sasAddress", "deviceType", "sata", "initiators", "targets"}) ||
                !a.num("sasAddress", p.sasAddress) || !a.num("deviceType", p.deviceType, 15) ||
                !a.flag("sata", p.sata) || !a.num("initiators", p.initiators, 7) || !a.num("targets", p.targets, 7))
                return false;
        }
        return speedsAgree(in, p.speed, p.minSpeed, p.maxSpeed, p.supported);
    });
}

SimJson simSasPhysToJson(const std::vector<SimSasPhy>& phys)
{
    SimJson j = SimJson::array();
    for (const SimSasPhy& p : phys) {
        SimJson x = {{"number", p.number},
                     {"supported", namesOf(kSasSpeeds, p.supported)},
                     {"receptacle", p.receptacle},
                     {"disabled", p.disabled},
                     {"persistentlyDisabled", p.persistentlyDisabled},
                     {"errorCounters", countersToJson(kSasCounterNames, p.errors)},
                     {"attached",
                      {{"sasAddress", p.sasAddress},
                       {"deviceType", p.deviceType},
                       {"sata", p.sata},
                       {"initiators", p.initiators},
                       {"targets", p.targets}}}};
        if (p.portValid)
            x["port"] = p.port;
        for (auto [key, c] : {std::pair{"speed", p.speed}, {"minSpeed", p.minSpeed}, {"maxSpeed", p.maxSpeed}})
            if (const char* n = nameOf(kSasSpeeds, c))
                x[key] = n;
        j.push_back(x);
    }
    return j;
}

bool simPcieLanesFromJson(const SimJsonIn& controller, std::vector<SimPcieLane>& lanes)
{
    return controller.list("pcieLanes", 64, lanes, [](const SimJsonIn& in, SimPcieLane& l, size_t i) {
        l.number = static_cast<U8>(i);
        if (!in.object({"number", "speed", "maxSpeed", "supported", "receptacle", "disabled", "hostPhy", "clockMode",
                        "link", "clockMapId", "attached"}) ||
            !in.num("number", l.number) || !code(in, "speed", kPcieSpeeds, l.speed) ||
            !code(in, "maxSpeed", kPcieSpeeds, l.maxSpeed) || !codes(in, "supported", kPcieSpeeds, l.supported) ||
            !in.num("receptacle", l.receptacle) || !in.flag("disabled", l.disabled) || !in.flag("hostPhy", l.hostPhy) ||
            !in.num("clockMode", l.clockMode, 7) || !in.num("link", l.link) || !in.num("clockMapId", l.clockMapId))
            return false;
        if (!l.maxSpeed)
            for (const SpeedName& s : kPcieSpeeds)
                if (l.supported & s.code)
                    l.maxSpeed = s.code;
        if (in.has("attached")) {
            SimJsonIn a = in.at("attached");
            if (!a.object({"wwid", "deviceType"}) || !a.num("wwid", l.wwid) ||
                !a.word("deviceType", l.deviceType, words(kPcieDevices)))
                return false;
        }
        U8 lowest = 0;
        for (const SpeedName& s : kPcieSpeeds)
            if (!lowest && (l.supported & s.code))
                lowest = s.code;
        return speedsAgree(in, l.speed, lowest, l.maxSpeed, l.supported);
    });
}

SimJson simPcieLanesToJson(const std::vector<SimPcieLane>& lanes)
{
    SimJson j = SimJson::array();
    for (const SimPcieLane& l : lanes) {
        SimJson x = {{"number", l.number},
                     {"supported", namesOf(kPcieSpeeds, l.supported)},
                     {"receptacle", l.receptacle},
                     {"disabled", l.disabled},
                     {"hostPhy", l.hostPhy},
                     {"clockMode", l.clockMode},
                     {"link", l.link},
                     {"clockMapId", l.clockMapId},
                     {"attached", {{"wwid", l.wwid}, {"deviceType", kPcieDevices[l.deviceType & 3]}}}};
        if (const char* n = nameOf(kPcieSpeeds, l.speed))
            x["speed"] = n;
        if (const char* n = nameOf(kPcieSpeeds, l.maxSpeed))
            x["maxSpeed"] = n;
        j.push_back(x);
    }
    return j;
}

bool simPcieLinksFromJson(const SimJsonIn& controller, std::vector<SimPcieLink>& links)
{
    return controller.list("pcieLinks", 64, links, [](const SimJsonIn& in, SimPcieLink& l, size_t) {
        return in.object({"link", "errorCounters"}) && in.num("link", l.number) &&
               countersFromJson(in, "errorCounters", kPcieCounterNames, l.errors);
    });
}

SimJson simPcieLinksToJson(const std::vector<SimPcieLink>& links)
{
    SimJson j = SimJson::array();
    for (const SimPcieLink& l : links)
        j.push_back({{"link", l.number}, {"errorCounters", countersToJson(kPcieCounterNames, l.errors)}});
    return j;
}

namespace {

bool fixedProgressFromJson(const SimJsonIn& in, SimFixedProgress& p, bool unit)
{
    if (!in.object({"kind", "status", "suspended", "progress", "elapsedSecs"}) ||
        (unit && !in.word("kind", p.kind, words(kOperations))) ||
        (!unit && in.has("kind") && !in.failAt("kind", "the drive's kind is the operation's")) ||
        !in.num("status", p.status, 3) || !in.flag("suspended", p.suspended) || !in.num("progress", p.progress) ||
        !in.num("elapsedSecs", p.elapsedSecs))
        return false;
    return true;
}

SimJson fixedProgressToJson(const SimFixedProgress& p)
{
    SimJson j = {
        {"status", p.status}, {"suspended", p.suspended}, {"progress", p.progress}, {"elapsedSecs", p.elapsedSecs}};
    if (p.kind)
        j["kind"] = kOperations[p.kind];
    return j;
}

}  // namespace

bool simDriveActivityFromJson(const SimJsonIn& in, SimDriveActivity& a)
{
    if (!in.object({"operation", "missing", "readyForRemoval", "locateUntilMs", "downloadPrepared", "pendingFirmware",
                    "nvmeFormat", "nvmeMetadata"}) ||
        !in.flag("missing", a.missing) || !in.flag("readyForRemoval", a.readyForRemoval) ||
        !in.num("locateUntilMs", a.locateUntilMs) || !in.flag("downloadPrepared", a.downloadPrepared) ||
        !in.text("pendingFirmware", a.pendingFirmware, 8) || !in.num("nvmeFormat", a.nvmeFormat, 8) ||
        !in.num("nvmeMetadata", a.nvmeMetadata, 8))
        return false;
    if (!in.has("operation"))
        return true;
    SimJsonIn o = in.at("operation");
    SimDriveOp& op = a.op;
    if (!o.object({"kind", "startedMs", "runningMs", "doneMs", "totalMs", "partner", "eraseType", "uninterrupted",
                   "format", "metadata", "fixed", "units"}) ||
        !o.word("kind", op.kind, words(kOperations)) || !o.num("startedMs", op.startedMs) ||
        !o.num("runningMs", op.runningMs) || !o.num("doneMs", op.doneMs) || !o.num("totalMs", op.totalMs) ||
        !o.num("partner", op.partner) || !o.num("eraseType", op.eraseType) ||
        !o.flag("uninterrupted", op.uninterrupted) || !o.num("format", op.format, 8) ||
        !o.num("metadata", op.metadata, 8))
        return false;
    op.fixed = o.has("fixed");
    if (op.fixed && (!fixedProgressFromJson(o.at("fixed"), op.at, false) ||
                     !o.list("units", 64, op.units, [](const SimJsonIn& u, SimFixedProgress& p, size_t) {
                         return fixedProgressFromJson(u, p, true);
                     })))
        return false;
    if (!op.fixed && o.has("units"))
        return o.failAt("units", "units stand at their own progress only in a fixed operation");
    if (op.kind && !op.totalMs && !op.fixed)
        return o.failAt("totalMs", "an operation runs for some time");
    return true;
}

SimJson simDriveActivityToJson(const SimDriveActivity& a)
{
    const SimDriveOp& op = a.op;
    SimJson j = {{"missing", a.missing},
                 {"readyForRemoval", a.readyForRemoval},
                 {"locateUntilMs", a.locateUntilMs},
                 {"downloadPrepared", a.downloadPrepared},
                 {"pendingFirmware", a.pendingFirmware},
                 {"nvmeFormat", a.nvmeFormat},
                 {"nvmeMetadata", a.nvmeMetadata}};
    if (op.running())
        j["operation"] = {{"kind", kOperations[op.kind]}, {"startedMs", op.startedMs},
                          {"runningMs", op.runningMs},    {"doneMs", op.doneMs},
                          {"totalMs", op.totalMs},        {"partner", op.partner},
                          {"eraseType", op.eraseType},    {"uninterrupted", op.uninterrupted},
                          {"format", op.format},          {"metadata", op.metadata}};
    if (op.running() && op.fixed) {
        j["operation"]["fixed"] = fixedProgressToJson(op.at);
        SimJson units = SimJson::array();
        for (const SimFixedProgress& u : op.units)
            units.push_back(fixedProgressToJson(u));
        j["operation"]["units"] = units;
    }
    return j;
}

bool simValidateDevices(const SimController& c, std::string& why)
{
    auto fail = [&](const std::string& reason) {
        why = reason;
        return false;
    };
    for (const SimEnclosure& e : c.enclosures)
        for (U16 slot : e.slotsOff) {
            if (slot >= e.slots)
                return fail("enclosure " + std::to_string(e.id) + ": slot " + std::to_string(slot) +
                            " switched off beyond its slots");
            for (const SimDrive& d : c.drives)
                if (d.enclosure == e.id && d.slot == slot &&
                    (c.arrayOf(d.id) || d.state == SimPdState::GHS || d.state == SimPdState::DHS))
                    return fail("enclosure " + std::to_string(e.id) + ": slot " + std::to_string(slot) +
                                " switched off holds a configured drive");
        }
    for (const SimDrive& d : c.drives)
        if (d.activity.missing && (!c.arrayOf(d.id) || (d.state != SimPdState::Offln && d.state != SimPdState::Failed)))
            return fail("drive " + std::to_string(d.id) + ": marked missing but no offline or failed array member");
    std::set<U8> phys, lanes;
    for (const SimSasPhy& p : c.sasPhys)
        if (!phys.insert(p.number).second)
            return fail("phy " + std::to_string(p.number) + " given twice");
    for (const SimPcieLane& l : c.pcieLanes)
        if (!lanes.insert(l.number).second)
            return fail("lane " + std::to_string(l.number) + " given twice");
    std::set<U8> links;
    for (const SimPcieLink& l : c.pcieLinks)
        if (!links.insert(l.number).second)
            return fail("PCIe link " + std::to_string(l.number) + " given twice");
    return true;
}
