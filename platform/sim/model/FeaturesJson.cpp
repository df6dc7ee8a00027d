// The controller-wide features of the model in JSON, under the controller's
// "features" key: read strictly from a description or a state file, written whole.
#include <algorithm>

#include "platform/sim/model/JsonIo.h"

namespace {

bool secret(const SimJsonIn& in, const char* key, SimSecret& s)
{
    if (!in.has(key))
        return true;
    SimJsonIn v = in.at(key);
    return v.object({"salt", "digest"}) && v.text("salt", s.salt, 64) && v.text("digest", s.digest, 64);
}

SimJson secretJson(const SimSecret& s)
{
    return {{"salt", s.salt}, {"digest", s.digest}};
}

bool scheduleLocks(const SimJsonIn& in, std::vector<std::string>& locked)
{
    static const char* const kFields[] = {"opMode", "options", "maxCount", "nextExec", "execFreq", "clearFreq"};
    if (!in.has("locked"))
        return true;
    SimJsonIn l = in.at("locked");
    if (!l.isArray(6))
        return false;
    for (size_t i = 0; i < l.size(); ++i) {
        SimJsonIn v = l.at(i);
        bool known = false;
        for (const char* k : kFields)
            known = known || (v.isString() && v.str() == k);
        if (!known)
            return v.fail("not a field of the schedule");
        locked.emplace_back(v.str());
    }
    return true;
}

bool schedule(const SimJsonIn& in, SimSchedule& s)
{
    return in.object({"enabled", "options", "maxCount", "nextExec", "unit", "interval", "clearUnit", "clearInterval",
                      "state", "iterations", "done", "excluded", "supportedUnits", "locked"}) &&
           in.flag("enabled", s.enabled) && in.num("options", s.options) && in.num("maxCount", s.maxCount) &&
           in.num("nextExec", s.nextExec) && in.num("unit", s.unit) && in.num("interval", s.interval) &&
           in.num("clearUnit", s.clearUnit) && in.num("clearInterval", s.clearInterval) && in.num("state", s.state) &&
           in.num("iterations", s.iterations) && in.num("done", s.done) &&
           (!in.has("excluded") || in.at("excluded").numbers(s.excluded, 0xFFFF)) &&
           in.num("supportedUnits", s.supportedUnits, 15) && scheduleLocks(in, s.locked);
}

SimJson scheduleJson(const SimSchedule& s)
{
    return {{"enabled", s.enabled},
            {"options", s.options},
            {"maxCount", s.maxCount},
            {"nextExec", s.nextExec},
            {"unit", s.unit},
            {"interval", s.interval},
            {"clearUnit", s.clearUnit},
            {"clearInterval", s.clearInterval},
            {"state", s.state},
            {"iterations", s.iterations},
            {"done", s.done},
            {"excluded", s.excluded},
            {"supportedUnits", s.supportedUnits},
            {"locked", s.locked}};
}

template <typename T>
bool pairs(const SimJsonIn& in, const char* key, std::vector<std::pair<T, U16>>& out)
{
    return in.list(key, 256, out, [](const SimJsonIn& e, std::pair<T, U16>& p, size_t) {
        return e.object({"function", "object"}) && e.num("function", p.first) && e.num("object", p.second);
    });
}

template <typename T>
SimJson pairsJson(const std::vector<std::pair<T, U16>>& v)
{
    SimJson j = SimJson::array();
    for (const auto& [f, o] : v)
        j.push_back({{"function", f}, {"object", o}});
    return j;
}

SimJson certSlotsJson(const std::vector<SimCertSlot>& slots)
{
    SimJson j = SimJson::array();
    for (const SimCertSlot& c : slots)
        j.push_back({{"group", c.group}, {"slot", c.slot}, {"writeOnce", c.writeOnce}, {"chain", c.chain}});
    return j;
}

}  // namespace

bool simFeaturesFromJson(const SimJsonIn& in, SimFeatures& f)
{
    if (!in.object({"patrolRead", "consistencyCheck", "diagnostics", "autoConfig", "lockKey", "driveKeys",
                    "platformSecurity", "secureBoot", "debugToken", "functions", "snapdumps", "dpm", "vpd", "nvCache",
                    "requestedPersonality"}) ||
        !in.num("requestedPersonality", f.requestedPersonality))
        return false;
    if (in.has("vpd")) {
        SimJsonIn v = in.at("vpd");
        f.vpd.given = true;
        if (!v.object({"programmed", "productName", "partNumber", "engineeringChange"}) ||
            !v.flag("programmed", f.vpd.programmed) || !v.text("productName", f.vpd.productName, 200) ||
            !v.text("partNumber", f.vpd.partNumber, 32) || !v.text("engineeringChange", f.vpd.engineeringChange, 32))
            return false;
    }
    if (in.has("nvCache")) {
        SimJsonIn v = in.at("nvCache");
        if (!v.object({"capacity", "badBlocks", "units", "consumed"}) || !v.num("capacity", f.nvCache.capacity) ||
            !v.num("badBlocks", f.nvCache.badBlocks) || !v.num("units", f.nvCache.units) ||
            !v.num("consumed", f.nvCache.consumed, 100))
            return false;
    }
    if ((in.has("patrolRead") && !schedule(in.at("patrolRead"), f.patrolRead)) ||
        (in.has("consistencyCheck") && !schedule(in.at("consistencyCheck"), f.consistencyCheck)))
        return false;
    if (in.has("diagnostics")) {
        f.diagnostics.clear();
        if (!in.list("diagnostics", 32, f.diagnostics, [](const SimJsonIn& e, SimDiag& d, size_t) {
                return e.object({"type", "status", "name"}) && e.num("type", d.type) && e.num("status", d.status) &&
                       e.text("name", d.name, 64);
            }))
            return false;
    }
    if (in.has("autoConfig")) {
        SimJsonIn a = in.at("autoConfig");
        SimAutoConfig& c = f.autoConfig;
        if (!a.object({"primary", "secondary", "defaultPrimary", "defaultSecondary", "supported", "supportedSecondary",
                       "immediate"}) ||
            !a.num("primary", c.primary) || !a.num("secondary", c.secondary) ||
            !a.num("defaultPrimary", c.defaultPrimary) || !a.num("defaultSecondary", c.defaultSecondary) ||
            (a.has("supported") && !a.at("supported").numbers(c.supported, 0xFFFFFFFF, 600)) ||
            (a.has("supportedSecondary") && !a.at("supportedSecondary").numbers(c.supportedSecondary, 0xFFFFFFFF)) ||
            (a.has("immediate") && !a.at("immediate").numbers(c.immediate, 0xFFFFFFFF, 600)))
            return false;
    }
    if (in.has("lockKey")) {
        SimJsonIn k = in.at("lockKey");
        SimLockKey& l = f.lockKey;
        if (!k.object({"key", "passPhrase", "keyId", "binding", "escrowKeys", "locked"}) || !secret(k, "key", l.key) ||
            !secret(k, "passPhrase", l.passPhrase) || !k.text("keyId", l.keyId, 255) ||
            !k.num("binding", l.binding, 3) || !k.num("escrowKeys", l.escrowKeys) || !k.flag("locked", l.locked))
            return false;
    }
    if (!in.list("driveKeys", 1024, f.driveKeys, [](const SimJsonIn& e, SimDriveKey& d, size_t) {
            return e.object({"drive", "keyId", "key"}) && e.num("drive", d.drive) && e.text("keyId", d.keyId, 255) &&
                   secret(e, "key", d.key);
        }))
        return false;
    if (in.has("platformSecurity")) {
        SimJsonIn p = in.at("platformSecurity");
        SimPlatformSecurity& s = f.platformSecurity;
        s.present = true;
        if (!p.object({"slotGroups", "slots", "maxCertChain", "usedSlots", "certSlots", "kekSlots", "kekUsed", "svn",
                       "pendingSvn", "svnMinutes", "maxSvnMinutes", "sidCredential", "sidRequested", "debugPorts",
                       "debugPortsReported", "debugState", "debugMethod", "protocol", "ekmStatus"}) ||
            !p.num("svnMinutes", s.svnMinutes) || !p.num("maxSvnMinutes", s.maxSvnMinutes) ||
            !p.num("debugPortsReported", s.debugPortsReported) || !p.num("debugMethod", s.debugMethod) ||
            !p.num("protocol", s.protocol) || !p.num("ekmStatus", s.ekmStatus) || !p.num("slotGroups", s.slotGroups) ||
            !p.num("slots", s.slots) || !p.num("maxCertChain", s.maxCertChain) ||
            (p.has("usedSlots") && !p.at("usedSlots").numbers(s.usedSlots, 0xFF)) || !p.num("kekSlots", s.kekSlots) ||
            !p.num("kekUsed", s.kekUsed) || !p.num("svn", s.svn) || !p.num("pendingSvn", s.pendingSvn) ||
            !p.num("sidCredential", s.sidCredential, 2) || !p.num("sidRequested", s.sidRequested, 2) ||
            !p.num("debugPorts", s.debugPorts) || !p.num("debugState", s.debugState) ||
            !p.list("certSlots", 4096, s.certSlots, [&s](const SimJsonIn& e, SimCertSlot& c, size_t) {
                return e.object({"group", "slot", "writeOnce", "chain"}) && e.num("group", c.group) &&
                       e.num("slot", c.slot) && e.flag("writeOnce", c.writeOnce) &&
                       (!e.has("chain") || e.at("chain").numbers(c.chain, 0xFF, s.maxCertChain));
            }))
            return false;
        // Slots given in use in every group join the list, once each.
        for (U8 slot : s.usedSlots)
            for (U8 g = 0; g < s.slotGroups; ++g)
                if (std::none_of(s.certSlots.begin(), s.certSlots.end(),
                                 [&](const SimCertSlot& c) { return c.group == g && c.slot == slot; }))
                    s.certSlots.push_back({g, slot, false, {}});
        s.usedSlots.clear();
    }
    if (in.has("debugToken")) {
        SimJsonIn t = in.at("debugToken");
        SimDebugToken& d = f.debugToken;
        d.present = true;
        if (!t.object(
                {"currentNonce", "previousNonce", "authId", "tokenArea", "claims", "flags", "tokenLength", "token"}) ||
            !t.num("flags", d.flags) || !t.num("tokenLength", d.tokenLength) || !secret(t, "token", d.token) ||
            (t.has("currentNonce") && !t.at("currentNonce").numbers(d.currentNonce, 0xFF, 8)) ||
            (t.has("previousNonce") && !t.at("previousNonce").numbers(d.previousNonce, 0xFF, 8)) ||
            (t.has("authId") && !t.at("authId").numbers(d.authId, 0xFF, 64)) ||
            !t.num("tokenArea", d.tokenArea, 16384) ||
            !t.list("claims", 200, d.claims, [](const SimJsonIn& e, SimDebugClaim& c, size_t) {
                return e.object({"id", "type", "size", "section", "data", "text"}) &&
                       e.signedNum("id", c.id, -2147483647 - 1, 2147483647) && e.num("type", c.type) &&
                       e.num("size", c.size) && e.num("section", c.section) &&
                       (!e.has("data") || e.at("data").numbers(c.data, 0xFF, 64)) && e.text("text", c.text, 64);
            }))
            return false;
        if (d.tokenArea % 4 != 0)
            return t.failAt("tokenArea", "the token area is whole words");
    }
    if (in.has("secureBoot")) {
        SimJsonIn b = in.at("secureBoot");
        SimSecureBoot& s = f.secureBoot;
        s.present = true;
        if (!b.object({"state", "mode", "flags", "slots", "keyAlgorithm", "digestAlgorithm", "svn", "svnMinutes", "key",
                       "instances"}) ||
            !b.num("state", s.state) || !b.num("mode", s.mode) || !b.num("flags", s.flags) ||
            (b.has("slots") && !b.at("slots").numbers(s.slots, 0xFF, 8)) || !b.num("keyAlgorithm", s.keyAlgorithm) ||
            !b.num("digestAlgorithm", s.digestAlgorithm) || (b.has("svn") && !b.at("svn").numbers(s.svn, 0xFF, 4)) ||
            !b.num("svnMinutes", s.svnMinutes) || (b.has("key") && !b.at("key").numbers(s.key, 0xFF, 512)) ||
            !b.list("instances", 8, s.instances, [](const SimJsonIn& e, SimKeyInstance& k, size_t) {
                return e.object({"algorithm", "key"}) && e.num("algorithm", k.algorithm) &&
                       (!e.has("key") || e.at("key").numbers(k.key, 0xFF, 512));
            }))
            return false;
        if (s.svn.size() != 4)
            return b.failAt("svn", "a security version number is major, minor, unit and dev");
    }
    if (in.has("functions")) {
        SimJsonIn fn = in.at("functions");
        SimFunctionSettings& s = f.functions;
        if (!fn.object({"policy", "modifiablePolicies", "profile", "profiles", "forceProfiles", "ldMap", "pdMap"}) ||
            !fn.num("policy", s.policy, 2) || !fn.num("modifiablePolicies", s.modifiablePolicies, 3) ||
            !fn.num("profile", s.profile) || (fn.has("profiles") && !fn.at("profiles").numbers(s.profiles, 0xFF)) ||
            (fn.has("forceProfiles") && !fn.at("forceProfiles").numbers(s.forceProfiles, 0xFF)) ||
            !pairs(fn, "ldMap", s.ldMap) || !pairs(fn, "pdMap", s.pdMap))
            return false;
    }
    if (in.has("snapdumps")) {
        SimJsonIn sd = in.at("snapdumps");
        SimSnapdumps& s = f.snapdumps;
        if (!sd.object({"supported", "maxPowerCycles", "capabilities", "nextId", "prepared", "stored"}) ||
            !sd.flag("supported", s.supported) || !sd.num("maxPowerCycles", s.maxPowerCycles) ||
            !sd.flag("prepared", s.prepared) || !sd.num("capabilities", s.capabilities) ||
            !sd.num("nextId", s.nextId) ||
            !sd.list("stored", 64, s.stored, [](const SimJsonIn& e, SimSnapdump& d, size_t) {
                return e.object({"id", "extId", "trigger", "time", "size"}) && e.num("id", d.id) &&
                       e.num("extId", d.extId) && e.num("trigger", d.trigger, 4) && e.num("time", d.time) &&
                       e.num("size", d.size, 64u << 20);
            }))
            return false;
    }
    if (in.has("dpm")) {
        SimJsonIn d = in.at("dpm");
        SimDpm& s = f.dpm;
        if (!d.object({"supported", "state", "period", "raFactor", "maxPd", "maxConcurrent", "bins", "drives"}) ||
            !d.flag("supported", s.supported) || !d.num("state", s.state, 2) || !d.num("period", s.period) ||
            !d.num("raFactor", s.raFactor) || !d.num("maxPd", s.maxPd) || !d.num("maxConcurrent", s.maxConcurrent) ||
            (d.has("bins") && !d.at("bins").numbers(s.bins, 0xFFFFFFFF, 128)) ||
            !d.list("drives", 1024, s.drives, [](const SimJsonIn& e, SimDpmDrive& x, size_t) {
                return e.object({"drive", "phase", "longCommands", "reads", "writes", "countsKept"}) &&
                       e.num("drive", x.drive) && e.num("phase", x.phase, 3) &&
                       e.num("longCommands", x.longCommands, 4096) && e.num("reads", x.reads) &&
                       e.num("writes", x.writes) && e.flag("countsKept", x.countsKept);
            }))
            return false;
    }
    return true;
}

SimJson simFeaturesToJson(const SimFeatures& f)
{
    SimJson diags = SimJson::array();
    for (const SimDiag& d : f.diagnostics)
        diags.push_back({{"type", d.type}, {"status", d.status}, {"name", d.name}});
    SimJson driveKeys = SimJson::array();
    for (const SimDriveKey& k : f.driveKeys)
        driveKeys.push_back({{"drive", k.drive}, {"keyId", k.keyId}, {"key", secretJson(k.key)}});
    SimJson stored = SimJson::array();
    for (const SimSnapdump& d : f.snapdumps.stored)
        stored.push_back(
            {{"id", d.id}, {"extId", d.extId}, {"trigger", d.trigger}, {"time", d.time}, {"size", d.size}});
    SimJson dpmDrives = SimJson::array();
    for (const SimDpmDrive& d : f.dpm.drives)
        dpmDrives.push_back({{"drive", d.drive},
                             {"phase", d.phase},
                             {"longCommands", d.longCommands},
                             {"reads", d.reads},
                             {"writes", d.writes},
                             {"countsKept", d.countsKept}});
    const SimAutoConfig& a = f.autoConfig;
    const SimLockKey& l = f.lockKey;
    const SimFunctionSettings& fn = f.functions;
    const SimSnapdumps& sd = f.snapdumps;
    const SimDpm& dpm = f.dpm;
    SimJson j = {
        {"patrolRead", scheduleJson(f.patrolRead)},
        {"consistencyCheck", scheduleJson(f.consistencyCheck)},
        {"diagnostics", diags},
        {"autoConfig",
         {{"primary", a.primary},
          {"secondary", a.secondary},
          {"defaultPrimary", a.defaultPrimary},
          {"defaultSecondary", a.defaultSecondary},
          {"supported", a.supported},
          {"supportedSecondary", a.supportedSecondary},
          {"immediate", a.immediate}}},
        {"lockKey",
         {{"key", secretJson(l.key)},
          {"passPhrase", secretJson(l.passPhrase)},
          {"keyId", l.keyId},
          {"binding", l.binding},
          {"escrowKeys", l.escrowKeys},
          {"locked", l.locked}}},
        {"driveKeys", driveKeys},
        {"functions",
         {{"policy", fn.policy},
          {"modifiablePolicies", fn.modifiablePolicies},
          {"profile", fn.profile},
          {"profiles", fn.profiles},
          {"forceProfiles", fn.forceProfiles},
          {"ldMap", pairsJson(fn.ldMap)},
          {"pdMap", pairsJson(fn.pdMap)}}},
        {"snapdumps",
         {{"supported", sd.supported},
          {"maxPowerCycles", sd.maxPowerCycles},
          {"capabilities", sd.capabilities},
          {"nextId", sd.nextId},
          {"prepared", sd.prepared},
          {"stored", stored}}},
        {"dpm",
         {{"supported", dpm.supported},
          {"state", dpm.state},
          {"period", dpm.period},
          {"raFactor", dpm.raFactor},
          {"maxPd", dpm.maxPd},
          {"maxConcurrent", dpm.maxConcurrent},
          {"bins", dpm.bins},
          {"drives", dpmDrives}}},
    };
    if (f.vpd.given)
        j["vpd"] = {{"programmed", f.vpd.programmed},
                    {"productName", f.vpd.productName},
                    {"partNumber", f.vpd.partNumber},
                    {"engineeringChange", f.vpd.engineeringChange}};
    j["requestedPersonality"] = f.requestedPersonality;
    j["nvCache"] = {{"capacity", f.nvCache.capacity},
                    {"badBlocks", f.nvCache.badBlocks},
                    {"units", f.nvCache.units},
                    {"consumed", f.nvCache.consumed}};
    if (f.platformSecurity.present) {
        const SimPlatformSecurity& p = f.platformSecurity;
        j["platformSecurity"] = {{"slotGroups", p.slotGroups},
                                 {"slots", p.slots},
                                 {"maxCertChain", p.maxCertChain},
                                 {"usedSlots", p.usedSlots},
                                 {"certSlots", certSlotsJson(p.certSlots)},
                                 {"kekSlots", p.kekSlots},
                                 {"kekUsed", p.kekUsed},
                                 {"svn", p.svn},
                                 {"pendingSvn", p.pendingSvn},
                                 {"sidCredential", p.sidCredential},
                                 {"sidRequested", p.sidRequested},
                                 {"svnMinutes", p.svnMinutes},
                                 {"maxSvnMinutes", p.maxSvnMinutes},
                                 {"debugPorts", p.debugPorts},
                                 {"debugPortsReported", p.debugPortsReported},
                                 {"debugState", p.debugState},
                                 {"debugMethod", p.debugMethod},
                                 {"protocol", p.protocol},
                                 {"ekmStatus", p.ekmStatus}};
    }
    if (f.debugToken.present) {
        const SimDebugToken& d = f.debugToken;
        SimJson claims = SimJson::array();
        for (const SimDebugClaim& c : d.claims)
            claims.push_back({{"id", c.id},
                              {"type", c.type},
                              {"size", c.size},
                              {"section", c.section},
                              {"data", c.data},
                              {"text", c.text}});
        j["debugToken"] = {{"currentNonce", d.currentNonce},
                           {"previousNonce", d.previousNonce},
                           {"authId", d.authId},
                           {"tokenArea", d.tokenArea},
                           {"claims", claims},
                           {"flags", d.flags},
                           {"tokenLength", d.tokenLength},
                           {"token", secretJson(d.token)}};
    }
    if (f.secureBoot.present) {
        const SimSecureBoot& b = f.secureBoot;
        SimJson instances = SimJson::array();
        for (const SimKeyInstance& k : b.instances)
            instances.push_back({{"algorithm", k.algorithm}, {"key", k.key}});
        j["secureBoot"] = {{"state", b.state},
                           {"mode", b.mode},
                           {"flags", b.flags},
                           {"slots", b.slots},
                           {"keyAlgorithm", b.keyAlgorithm},
                           {"digestAlgorithm", b.digestAlgorithm},
                           {"svn", b.svn},
                           {"svnMinutes", b.svnMinutes},
                           {"key", b.key},
                           {"instances", instances}};
    }
    return j;
}
