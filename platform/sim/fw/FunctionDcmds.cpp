// Controller function settings of the simulated firmware: each function's
// properties, the maps of drives and logical drives to functions, the function
// profiles and the auto-assign policy.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Function.h"

namespace {

// A function the list does not report is not there for any other request either.
SimFunction* functionOf(SimDcmd& d, U8 id)
{
    for (SimFunction& f : d.ctrl.functions)
        if (f.id == id && f.reported)
            return &f;
    d.refuseNotFound(id);
    return nullptr;
}

U8 nvmeFunctions(const SimController& c)
{
    return static_cast<U8>(std::count_if(c.functions.begin(), c.functions.end(),
                                         [](const SimFunction& f) { return f.type == QK8_MF_TYPE_NVME; }));
}

// The NVMe functions a profile presents: none in the first profile; in each later one
// as many as its id, of those the controller has.
U8 presentedNvme(const SimController& c, U8 profile)
{
    const SimFunctionSettings& s = c.features.functions;
    if (s.profiles.empty() || profile == s.profiles.front())
        return 0;
    return static_cast<U8>(std::min<U32>(nvmeFunctions(c), profile));
}

void propertiesGet(SimDcmd& d)
{
    SimFunction* f = functionOf(d, static_cast<U8>(d.s(0)));
    if (!f)
        return;
    QK8_CTRL_FUNC_PROPERTIES v{};
    v.ref.qkCtrlFuncRef.ctrlFuncId = f->id;
    v.ref.qkCtrlFuncRef.seqNum = f->seq;
    v.ctrlFuncType = f->type;
    v.status.isEnabled = f->enabled;
    v.status.isIOCapable = f->ioCapable;
    simCopyText(reinterpret_cast<U8*>(v.name), sizeof v.name, f->name);
    v.firstDevicePersistentId = f->firstDevice;
    simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(v.header), sizeof v);
    d.putRaw(2, &v, sizeof v);
    QK8_CTRL_FUNC_PROPERTIES mask{};
    memset(reinterpret_cast<U8*>(&mask) + 8, 0xFF, sizeof mask - 8);
    simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(mask.header), sizeof mask);
    d.putRaw(3, &mask, sizeof mask);
    // What a set may change: the state (unless locked), the IO capability, the name
    // and the first reporting device.
    QK8_CTRL_FUNC_PROPERTIES mod{};
    mod.status.isEnabled = !f->stateLocked;
    mod.status.isIOCapable = 1;
    memset(mod.name, 0xFF, sizeof mod.name);
    mod.firstDevicePersistentId = 0xFFFF;
    simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(mod.header), sizeof mod);
    d.putRaw(4, &mod, sizeof mod);
}

void propertiesSet(SimDcmd& d)
{
    QK8_CTRL_FUNC_PROPERTIES p;
    if (!simSentRecord(d, 2, p))
        return;
    SimFunction* f = functionOf(d, p.ref.qkCtrlFuncRef.ctrlFuncId);
    if (!f)
        return;
    if (f->seq != p.ref.qkCtrlFuncRef.seqNum) {
        simRefuseSequence(d, 0, f->id, f->seq);
        return;
    }
    // A locked state stays as it is: a record that changes it is refused whole.
    if (f->stateLocked && p.status.isEnabled != f->enabled) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    f->enabled = p.status.isEnabled;
    f->ioCapable = p.status.isIOCapable;
    f->name.assign(p.name, strnlen(p.name, sizeof p.name));
    f->firstDevice = p.firstDevicePersistentId;
    simStepSeq(f->seq);
    simChanged(d);
}

void pdMapGet(SimDcmd& d)
{
    U8 id = static_cast<U8>(d.s(0));
    if (!functionOf(d, id))
        return;
    std::vector<QK8_CTRL_FUNC_PD_AU_MAP> map;
    std::vector<QK8_PD_AU_REF> refs;
    const auto& pdMap = d.ctrl.features.functions.pdMap;
    for (const auto& [fn, drive] : pdMap)
        if (fn == id)
            if (const SimDrive* drv = d.ctrl.drive(drive)) {
                QK8_CTRL_FUNC_PD_AU_MAP m{};
                m.ctrlFuncRef.qkCtrlFuncRef.ctrlFuncId = id;
                m.exposure = 1;
                m.pdRef = simDevRef(drv->id, drv->seq);
                map.push_back(m);
            }
    // The units still free: drives neither a function nor the configuration holds.
    for (const SimDrive& drv : d.ctrl.drives)
        if (simDriveFreeForFunction(d.ctrl, drv.id)) {
            QK8_PD_AU_REF r{};
            r.ref = simDevRef(drv.id, drv.seq);
            refs.push_back(r);
        }
    d.putArray(2, map);
    d.putArray(3, refs);
}

void ldMapGet(SimDcmd& d)
{
    U8 id = static_cast<U8>(d.s(0));
    if (!functionOf(d, id))
        return;
    std::vector<QK8_CTRL_FUNC_LD_MAP> map;
    std::vector<QK8_REF> refs;
    const auto& ldMap = d.ctrl.features.functions.ldMap;
    for (const auto& [fn, target] : ldMap)
        if (fn == id)
            if (const SimVirtualDrive* vd = d.ctrl.virtualDrive(target)) {
                QK8_CTRL_FUNC_LD_MAP m{};
                m.ctrlFuncRef.qkCtrlFuncRef.ctrlFuncId = id;
                m.exposure = 1;
                m.ldRef = simDevRef(vd->targetId, vd->seq);
                map.push_back(m);
            }
    // The virtual drives still free: those no function has.
    for (const SimVirtualDrive& vd : d.ctrl.virtualDrives)
        if (std::none_of(ldMap.begin(), ldMap.end(), [&](const auto& e) { return e.second == vd.targetId; }))
            refs.push_back(simDevRef(vd.targetId, vd.seq));
    d.putArray(2, map);
    d.putArray(3, refs);
}

// Adds (w1 0) or removes (w1 1) the listed objects of the function w0 names.
template <typename Ref>
void mapSet(SimDcmd& d, std::vector<std::pair<U8, U16>>& map, bool drives)
{
    std::vector<Ref> list;
    if (!simSentArray(d, 2, list))
        return;
    U8 fn = static_cast<U8>(d.w(0) & 0xFF);
    if (!functionOf(d, fn))
        return;
    // The whole list is judged before anything changes: an object has one owner, so
    // adding one that another function holds is refused, and so is a drive the
    // configuration holds (an array's member or a spare). The refusal names the object.
    std::vector<U16> ids;
    for (const Ref& r : list) {
        QK8_REF ref;
        memcpy(&ref, &r, sizeof ref);
        U16 id = ref.qkDevRef.persistentId;
        if (drives ? !d.ctrl.drive(id) : !d.ctrl.virtualDrive(id)) {
            d.refuseNotFound(id);
            return;
        }
        const U8 owner = simMappedFunction(map, id);
        const bool held = owner != 0xFF && owner != fn;
        if (d.w(1) == 0 && drives && (held || d.ctrl.arrayOf(id) || d.ctrl.spareOf(id))) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_WRONG_STATE, 0xFFFF, id);
            return;
        }
        if (d.w(1) == 0 && held) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_LD_WRONG_STATE, id);
            return;
        }
        ids.push_back(id);
    }
    for (U16 id : ids) {
        auto entry = std::make_pair(fn, id);
        auto it = std::find(map.begin(), map.end(), entry);
        if (d.w(1) == 1 && it != map.end())
            map.erase(it);
        else if (d.w(1) == 0 && it == map.end())
            map.push_back(entry);
    }
    simChanged(d);
}

void pdMapSet(SimDcmd& d)
{
    mapSet<QK8_PD_AU_REF>(d, d.ctrl.features.functions.pdMap, true);
}

void ldMapSet(SimDcmd& d)
{
    mapSet<QK8_REF>(d, d.ctrl.features.functions.ldMap, false);
}

void profilesGet(SimDcmd& d)
{
    const SimFunctionSettings& s = d.ctrl.features.functions;
    std::vector<QK8_CTRL_FUNC_PROFILE_INFO> out;
    for (U8 p : s.profiles) {
        QK8_CTRL_FUNC_PROFILE_INFO i{};
        simRegularHeader(i.header, sizeof i);
        i.profile = p;
        const bool force = std::find(s.forceProfiles.begin(), s.forceProfiles.end(), p) != s.forceProfiles.end();
        i.flags = (force ? 2u : 1u) | (p == s.profile ? 4u : 0u) | (p == s.requestedProfile ? 8u : 0u) |
                  (p == s.profiles.front() ? 16u : 0u);
        i.params[0] = {QK8_MF_TYPE_MPI, 1, 1, 0, 64, 64, 0, 0, {}};
        if (const U8 nvme = presentedNvme(d.ctrl, p))
            i.params[1] = {QK8_MF_TYPE_NVME, 1, nvme, 0, 32, 32, 1, 1, {}};
        out.push_back(i);
    }
    d.putArray(2, out);
}

void profileSelect(SimDcmd& d)
{
    SimFunctionSettings& s = d.ctrl.features.functions;
    if (std::find(s.profiles.begin(), s.profiles.end(), d.b(4)) == s.profiles.end()) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // Byte 5: force, which some profiles need.
    if (d.b(5) == 0 && std::find(s.forceProfiles.begin(), s.forceProfiles.end(), d.b(4)) != s.forceProfiles.end()) {
        d.refuse(QK8_DCMD_STAT_CMD_NEED_FORCE);
        return;
    }
    // Taken at the next start: requested until a reset; asking for the current one
    // withdraws a request.
    s.requestedProfile = d.b(4) == s.profile ? 0 : d.b(4);
    simChanged(d);
    if (s.requestedProfile)
        d.withInfo(QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED);
}

QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES policyRecord(const SimController& c, U8 policy)
{
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES r{};
    r.ref.ref = c.ref;
    r.policy = policy;
    return r;
}

void policyGet(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    auto v = policyRecord(c, c.features.functions.policy);
    d.put(2, v);
    auto pop = policyRecord(c, 0xFF);
    d.put(3, pop);
    auto mod = policyRecord(c, c.features.functions.modifiablePolicies);
    d.put(4, mod);
    std::vector<QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES> supported;
    for (U8 p : {QK8_AUTO_ASSIGN_POLICY_UNASSIGNED, QK8_AUTO_ASSIGN_POLICY_SUPERVISOR, QK8_AUTO_ASSIGN_POLICY_WRR}) {
        auto r = policyRecord(c, p);
        simRegularHeader(r.header, sizeof r);
        supported.push_back(r);
    }
    d.putArray(5, supported);
    d.putArray(6, supported);
    auto def = policyRecord(c, QK8_AUTO_ASSIGN_POLICY_UNASSIGNED);
    d.put(7, def);
}

void policySet(SimDcmd& d)
{
    QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES p;
    if (!simSentRecord(d, 2, p))
        return;
    if (p.policy > QK8_AUTO_ASSIGN_POLICY_WRR) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // An immediate run applies the policy once; the standing policy stays.
    if (d.req.opCode != QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE) {
        d.ctrl.features.functions.policy = p.policy;
    } else {
        // Every listed drive and virtual drive that exists is assigned at once: drives
        // by their ids, virtual drives by their target ids, one number space.
        U32 length = 0;
        const U8* imm = d.sentBuffer(3, length);
        if (!imm || length < sizeof(QK8_BITMAP_BUFFER)) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
        const auto* map = reinterpret_cast<const QK8_BITMAP*>(imm + sizeof(QK8_API_HEADER));
        U32 valid = std::min<U32>(map->numberOfValidBits, (length - 12) * 8);
        // The listed objects that no function owns go to the supervisor, or in turn to
        // every function; the policy "unassigned" assigns none.
        SimFunctionSettings& s = d.ctrl.features.functions;
        std::vector<U8> targets;
        for (const SimFunction& fn : d.ctrl.functions)
            if (p.policy == QK8_AUTO_ASSIGN_POLICY_WRR || fn.supervisor)
                targets.push_back(fn.id);
        if (targets.empty() && p.policy != QK8_AUTO_ASSIGN_POLICY_UNASSIGNED)
            targets.push_back(0);  // a controller without functions serves as its own
        std::vector<U32> done;
        size_t next = 0;
        auto assign = [&](std::vector<std::pair<U8, U16>>& owners, U16 id, bool free) {
            if (id < valid && qk8BitmapTest(map, id) && free && !targets.empty()) {
                owners.emplace_back(targets[next++ % targets.size()], id);
                done.push_back(id);
            }
        };
        for (const SimDrive& drv : d.ctrl.drives)
            assign(s.pdMap, drv.id, simDriveFreeForFunction(d.ctrl, drv.id));
        for (const SimVirtualDrive& vd : d.ctrl.virtualDrives)
            assign(s.ldMap, vd.targetId, simMappedFunction(s.ldMap, vd.targetId) == 0xFF);
        U32 room = 0;
        U8* out = d.readBuffer(4, room);
        if (out && room >= sizeof(QK8_BITMAP_BUFFER)) {
            std::vector<U8> rec(room, 0);
            simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(rec.data()), room);
            auto* res = reinterpret_cast<QK8_BITMAP*>(rec.data() + 8);
            res->numberOfValidBits = static_cast<U16>(valid);
            for (U32 b : done)
                qk8BitmapSet(res, b);
            d.putRaw(4, rec.data(), room);
        }
    }
    simChanged(d);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_CTRL_FUNC_PROP_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_FUNC_PROP_SET, propertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_FUNC_TO_PD_MAP_GET, pdMapGet, SIM_DCMD_READS},
    {QK8_DCMD_FUNC_TO_PD_MAP_SET, pdMapSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_FUNC_TO_LD_MAP_GET, ldMapGet, SIM_DCMD_READS},
    {QK8_DCMD_FUNC_TO_LD_MAP_SET, ldMapSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_FUNC_PROFILE_INFO_GET, profilesGet, SIM_DCMD_READS},
    {QK8_DCMD_FUNC_PROFILE_SELECT, profileSelect, SIM_DCMD_CHANGES},
    {QK8_DCMD_FUNC_AUTO_ASSIGN_GET, policyGet, SIM_DCMD_READS},
    {QK8_DCMD_FUNC_AUTO_ASSIGN_SET, policySet, SIM_DCMD_CHANGES},
    {QK8_DCMD_FUNC_AUTO_ASSIGN_SET_IMMEDIATE, policySet, SIM_DCMD_CHANGES},
};

}  // namespace

bool simStartRequestedProfile(SimController& c)
{
    SimFunctionSettings& s = c.features.functions;
    if (!s.requestedProfile)
        return false;
    s.profile = s.requestedProfile;
    s.requestedProfile = 0;
    // The MPI functions stay; the NVMe functions the profile presents are reported, in
    // list order, the others not. A function the profile drops drops its maps: what it
    // held is free again, for another function or the configuration.
    U8 nvme = presentedNvme(c, s.profile);
    for (SimFunction& f : c.functions)
        if (f.type == QK8_MF_TYPE_NVME) {
            f.reported = nvme > 0 ? (--nvme, true) : false;
            if (!f.reported) {
                std::erase_if(s.pdMap, [&](const auto& m) { return m.first == f.id; });
                std::erase_if(s.ldMap, [&](const auto& m) { return m.first == f.id; });
            }
        }
    return true;
}

U8 simMappedFunction(const std::vector<std::pair<U8, U16>>& map, U16 id)
{
    for (const auto& [function, object] : map)
        if (object == id)
            return function;
    return 0xFF;
}

bool simDriveFreeForFunction(const SimController& c, U16 id)
{
    return simMappedFunction(c.features.functions.pdMap, id) == 0xFF && !c.arrayOf(id) && !c.spareOf(id);
}

std::span<const SimDcmdRow> simFunctionDcmds()
{
    return kRows;
}
