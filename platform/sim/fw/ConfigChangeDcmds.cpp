// Configuration changes of the simulated firmware, each checked as the firmware
// checks it and kept in the model: create (arrays, drives, logical drives and spans
// against drives, states, levels and sizes), delete, clear, hot spares; the logical
// drives' properties, span list, allowed operations and operations
// (consistency check, initialisation, suspend and resume, locate, security,
// capacity expansion, secure erase), array resize, pinned cache, bad-block logs;
// auto-configuration.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "platform/sim/fw/Events.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/AutoConfig.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/SecureErase.h"

namespace {

constexpr U32 kMaxNameLength = 15;

U16 targetOf(U32 ref)
{
    return static_cast<U16>(ref & 0xFFFF);
}

SimVirtualDrive* ldByTarget(SimDcmd& d, U16 target)
{
    SimVirtualDrive* vd = d.ctrl.virtualDrive(target);
    if (!vd)
        d.refuseNotFound(target);
    return vd;
}

U16 lowestFree(const std::vector<U16>& used)
{
    U16 n = 0;
    while (std::find(used.begin(), used.end(), n) != used.end())
        ++n;
    return n;
}

// The array indexes and target ids in use.
std::vector<U16> arrayIndexes(const SimController& c)
{
    std::vector<U16> used;
    for (const SimArray& a : c.arrays)
        used.push_back(a.index);
    return used;
}
std::vector<U16> targetIds(const SimController& c)
{
    std::vector<U16> used;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        used.push_back(vd.targetId);
    return used;
}
// A new virtual drive's target id: free among the targets, a persistent id no drive or
// SES device holds either, and one the logical drive list holds (below `limit`); none
// free gives `limit`.
U32 newTargetId(const SimController& c, const std::vector<U16>& used, U32 limit)
{
    U32 n = c.freeDeviceId();
    while (n < limit && std::find(used.begin(), used.end(), n) != used.end())
        n = c.freeDeviceId(static_cast<U16>(n + 1));
    return std::min(n, limit);
}

constexpr U8 kPdMixHddSsd = 1;  // QK8_PDMIX_TYPE_HDD_SSD

// Hard disks and flash drives in one logical drive, where the controller forbids
// it: the refusal names the first pair.
bool mediaMixRefused(SimDcmd& d, const SimController& c, const std::vector<U16>& arrays)
{
    if (c.staticInfo.get("pdSupport.allowSSDHDDMixInLD"))
        return false;
    const SimDrive* first = nullptr;
    for (U16 x : arrays)
        for (U16 id : c.array(x)->drives) {
            const SimDrive* drv = c.drive(id);
            if (!first) {
                first = drv;
            } else if ((drv->medium == SimMedium::HDD) != (first->medium == SimMedium::HDD)) {
                QK8_DCMD_STAT_EXT_DATA ext{};
                ext.pdMix.pdPersistentId1 = first->id;
                ext.pdMix.pdPersistentId2 = drv->id;
                ext.pdMix.pdMixType = kPdMixHddSsd;
                d.refuse(QK8_DCMD_STAT_CMD_PD_MIX_NOT_ALLOWED, ext.w[0], ext.w[1]);
                return true;
            }
        }
    return false;
}

// The strip sizes and power-save policies the controller offers: its strip bits for
// the medium of the array's drives, which may allow strips that differ from those of
// the drives already on the array; power saving where configured drives spin down.
const char* stripGroup(const SimController& c, const SimArray& a)
{
    const SimDrive* first = a.drives.empty() ? nullptr : c.drive(a.drives[0]);
    if (first && first->iface == SimInterface::NVMe)
        return "stripSizeNVMe";
    return first && first->medium == SimMedium::SSD ? "stripSizeSSD" : "stripSizeHDD";
}

bool stripOffered(const SimController& c, const SimArray& a, U32 stripKiB, const SimVirtualDrive* except)
{
    const std::string group = stripGroup(c, a);
    const char* const sizes[] = {"stripSize64K", "stripSize128K", "stripSize256K"};
    bool described = false, offered = false;
    for (size_t k = 0; k < std::size(sizes); ++k) {
        const bool bit = c.staticInfo.get(group + "." + sizes[k]) != 0;
        described = described || bit;
        offered = offered || (bit && stripKiB == 64u << k);
    }
    if (described && !offered)
        return false;
    if (c.staticInfo.get(group + ".supportMixedSizeWithinArray"))
        return true;
    return std::none_of(c.virtualDrives.begin(), c.virtualDrives.end(), [&](const SimVirtualDrive& o) {
        return &o != except && simOnArray(o, a.index) && o.stripKiB != stripKiB;
    });
}

bool powerSaveOffered(const SimController& c, U8 policy)
{
    switch (policy) {
    case QK8_LD_PS_POLICY_CTRL_DEFAULT:
        return true;
    case QK8_LD_PS_POLICY_NONE:
        return c.staticInfo.get("pdOperations.supportSpinDownConfigured") != 0;
    case QK8_LD_PS_POLICY_T10:
        return c.staticInfo.get("pdOperations.supportSpinDownConfigured") &&
               c.staticInfo.get("pdOperations.supportT10PowerState");
    default:
        return false;
    }
}

// Where the records of a configuration add lie: the DCMD data buffer of the logical
// drives' properties and of their parameters.
constexpr U8 kAddPropertiesBuffer = 4, kAddParametersBuffer = 5;

// Commits a changed copy of the model when it still holds together.
bool commit(SimDcmd& d, SimController& changed, U16 why = QK8_DCMD_STAT_EXT_RAID_LEVEL)
{
    std::string reason;
    if (!simValidateController(changed, reason)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, why);
        return false;
    }
    d.ctrl = std::move(changed);
    simChanged(d);
    return true;
}

bool running(const SimOperation& op)
{
    return simOperationProgress(op, simWorkNow()) < 0xFFFF;
}

SimOperation* operationOf(SimVirtualDrive& vd, U8 kind)
{
    for (SimOperation& op : vd.operations)
        if (op.kind == kind && running(op))
            return &op;
    return nullptr;
}

// ---------------------------------------------------------------------------

constexpr U16 kTargetIds = 240;
// The limits a refusal names (QK8_LIMIT_TYPE).
constexpr U8 kLimitLds = 1, kLimitLdsPerArray = 8;
constexpr size_t kMaxSpans = 8;
constexpr size_t kMaxDrivesPerSpan = 32;

// One array of a configuration add: made new (its index the place in the request,
// sequence number 0), or an existing one whose free space a logical drive takes.
struct AddArray {
    SimArray* existing = nullptr;
    U16 index = 0;  // in the model
};

void create(SimDcmd& d)
{
    std::vector<QK8_QKARRAY> arrays;
    std::vector<QK8_QKARRAY_PD_MAP> pdMap;
    std::vector<QK8_LD_INFO> infos;
    std::vector<QK8_LD_PROPERTIES> props;
    std::vector<QK8_LD_PARAMETERS> params;
    std::vector<QK8_SPAN> spans;
    d.inst.configAdds.emplace_back();
    for (U32 k = 2; k <= 7; ++k) {
        U32 length = 0;
        const U8* b = d.sentBuffer(k, length);
        d.inst.configAdds.back().push_back(b ? std::vector<U8>(b, b + length) : std::vector<U8>{});
    }
    if (simRefusedForPersonality(d))
        return;
    if (!simSentArray(d, 2, arrays) || !simSentArray(d, 3, pdMap) || !simSentArray(d, 4, infos) ||
        !simSentArray(d, 5, props) || !simSentArray(d, 6, params) || !simSentArray(d, 7, spans))
        return;
    if (arrays.empty() || infos.empty() || infos.size() != props.size() || infos.size() != params.size() ||
        spans.size() < infos.size()) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    SimController c = d.ctrl;
    std::vector<U16> usedArrays = arrayIndexes(c), usedTargets = targetIds(c);
    std::vector<AddArray> added(arrays.size());
    for (size_t i = 0; i < arrays.size(); ++i) {
        const QK8_REF r = arrays[i].ref;
        if (r.qkArrRef.seqNum == 0 && r.qkArrRef.index == i) {
            SimArray a;
            a.index = added[i].index = lowestFree(usedArrays);
            usedArrays.push_back(a.index);
            c.arrays.push_back(a);
            continue;
        }
        SimArray* a = d.array(c, r);
        if (!a)
            return;
        added[i].index = a->index;
        added[i].existing = a;
    }
    auto place = [&](const QK8_REF& r) -> int {
        for (size_t i = 0; i < arrays.size(); ++i)
            if (arrays[i].ref.ref == r.ref)
                return static_cast<int>(i);
        return -1;
    };
    for (const QK8_QKARRAY_PD_MAP& m : pdMap) {
        int i = place(m.arrayRef);
        U16 id = m.pdRef.qkDevRef.persistentId;
        if (i < 0) {
            d.refuseNotFound(id);
            return;
        }
        SimDrive* drv = d.drive(c, m.pdRef);
        if (!drv)
            return;
        const SimArray* member = c.arrayOf(id);
        if (added[i].existing) {
            // Free space names the members of the arrays it lies on.
            if (member != c.array(added[i].index)) {
                simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_WRONG_STATE, 0xFFFF, id);
                return;
            }
            continue;
        }
        const auto& held = c.features.functions.pdMap;
        const bool functions = std::any_of(held.begin(), held.end(), [&](const auto& m) { return m.second == id; });
        if (drv->state != SimPdState::UGood || drv->foreign || drv->security.locked || member || functions ||
            !c.present(*drv)) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_WRONG_STATE, 0xFFFF, id);
            return;
        }
        drv->state = SimPdState::Onln;
        for (SimArray& a : c.arrays)
            if (a.index == added[i].index)
                a.drives.push_back(id);
    }
    const U32 maxLds = simStaticInfo(d.inst, "supportedFWConfig.maxLDs");
    const U32 maxPerArray = simStaticInfo(d.inst, "supportedFWConfig.maxLdsPerArray");
    std::vector<QK8_REF> created;
    for (size_t i = 0; i < infos.size(); ++i) {
        const QK8_LD_PARAMETERS& p = params[i];
        auto geometry = [&] { simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_RAID_LEVEL); };
        // The arrays of this logical drive: the spans that name its create index.
        std::vector<int> on;
        for (const QK8_SPAN& sp : spans)
            if (sp.ldRef.qkCreateIndex.index == i) {
                int k = place(sp.arrayRef);
                if (k < 0 || std::find(on.begin(), on.end(), k) != on.end())
                    return geometry();
                on.push_back(k);
            }
        if (on.empty() || on.size() > kMaxSpans || p.spanDepth != on.size())
            return geometry();
        bool fresh = !added[on[0]].existing;
        for (int k : on)
            if (!added[k].existing != fresh)
                return geometry();
        SimVirtualDrive vd;
        vd.array = added[on[0]].index;
        for (size_t k = 1; k < on.size(); ++k)
            vd.spans.push_back(added[on[k]].index);
        const SimArray* first = c.array(vd.array);
        size_t perSpan = first->drives.size();
        for (U16 x : vd.spans)
            if (c.array(x)->drives.size() != perSpan)
                return geometry();
        if (perSpan == 0 || perSpan > kMaxDrivesPerSpan || (p.numDrivesPerSpan && p.numDrivesPerSpan != perSpan))
            return geometry();
        if (p.PRL != QK8_PRL_RAID0 && p.PRL != QK8_PRL_RAID1 && p.PRL != QK8_PRL_RAID5 && p.PRL != QK8_PRL_RAID6 &&
            p.PRL != QK8_PRL_RAID1_SPANNED)
            return geometry();
        vd.raid = p.PRL == QK8_PRL_RAID1_SPANNED ? QK8_PRL_RAID1 : p.PRL;
        vd.stripKiB = p.stripSize >= 1 && p.stripSize <= 11 ? (1u << p.stripSize) / 2 : 0;
        SimGeometry g;
        std::string why;
        if (!vd.stripKiB || !simGeometry(c, *first, vd.raid, vd.stripKiB, g, why))
            return geometry();
        if (!stripOffered(c, *first, vd.stripKiB, nullptr)) {
            simRefuseField(d, kAddParametersBuffer, offsetof(QK8_LD_PARAMETERS, stripSize), 1);
            return;
        }
        vd.psPolicy = props[i].psPolicy ? props[i].psPolicy : static_cast<U8>(QK8_LD_PS_POLICY_CTRL_DEFAULT);
        if (vd.psPolicy != QK8_LD_PS_POLICY_NONE && vd.psPolicy != QK8_LD_PS_POLICY_CTRL_DEFAULT &&
            vd.psPolicy != QK8_LD_PS_POLICY_T10) {
            simRefuseField(d, kAddPropertiesBuffer, offsetof(QK8_LD_PROPERTIES, psPolicy), 1);
            return;
        }
        // Whole strips on every drive, within every member's coerced size and, in
        // free space, within one free extent of every array it lies on.
        U64 perDrive = p.numBlocks / g.stripBlocks * g.stripBlocks;
        if (!perDrive || !infos[i].sizeInBlocks) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL);
            return;
        }
        for (U16 x : simVdArrays(vd)) {
            const SimArray* a = c.array(x);
            for (U16 id : a->drives)
                if (simCoercedBlocks(*c.drive(id)) < perDrive) {
                    simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL, 0xFFFF, id);
                    return;
                }
            if (fresh)
                continue;
            // The space an expansion grows into is held by it (simFreeFrom leaves it out);
            // the other free extents of its array can be taken.
            SimGeometry gx;
            if (!simGeometry(c, *a, vd.raid, vd.stripKiB, gx, why) ||
                simFreeFrom(c, x, p.startBlock, gx.extentBlocks) < perDrive) {
                simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_ARRAY, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL);
                return;
            }
        }
        if (fresh && mediaMixRefused(d, c, simVdArrays(vd)))
            return;
        // The limits it reports, which the refusal names: logical drives in all and on
        // each array they lie on (those this request made before count too).
        auto exceeded = [&](U32 max, size_t held, U8 type) {
            QK8_DCMD_STAT_EXT_DATA ext{};
            ext.maxExceed.maxValue = static_cast<U16>(max);
            ext.maxExceed.tryValue = static_cast<U16>(held + 1);
            ext.maxExceed.maxLimitType = type;
            d.refuse(QK8_DCMD_STAT_CMD_MAX_LIMIT_EXCEEDED, ext.w[0], ext.w[1]);
        };
        if (usedTargets.size() >= kTargetIds || (maxLds && c.virtualDrives.size() >= maxLds))
            return exceeded(maxLds ? std::min<U32>(maxLds, kTargetIds) : kTargetIds, c.virtualDrives.size(), kLimitLds);
        // The ids the drives and SES devices hold are no targets: fewer than the limit may
        // be left.
        const U32 idLimit = simLdIdLimit(d.inst);
        const U32 target = newTargetId(c, usedTargets, idLimit);
        if (target >= idLimit)
            return exceeded(simVdCapacity(c, idLimit), c.virtualDrives.size(), kLimitLds);
        for (U16 x : simVdArrays(vd)) {
            const size_t onArray = std::count_if(c.virtualDrives.begin(), c.virtualDrives.end(),
                                                 [&](const SimVirtualDrive& o) { return simOnArray(o, x); });
            if (maxPerArray && onArray >= maxPerArray)
                return exceeded(maxPerArray, onArray, kLimitLdsPerArray);
        }
        vd.targetId = static_cast<U16>(target);
        usedTargets.push_back(vd.targetId);
        vd.seq = static_cast<U16>(c.ref >> 16);  // a reused target id never takes an old reference
        vd.identity = c.nextVdIdentity++;        // nor an old name
        vd.sizeBlocks = perDrive * g.dataDrives * on.size();
        // New arrays fill from their start; free space is taken where the request says.
        vd.startBlock = fresh ? simArrayUsedEnd(c, vd.array) : p.startBlock;
        size_t n = strnlen(reinterpret_cast<const char*>(props[i].name), kMaxNameLength + 1);
        vd.name.assign(reinterpret_cast<const char*>(props[i].name), std::min<size_t>(n, kMaxNameLength));
        vd.cachePolicy = props[i].cachePolicy &
                         (QK8_LD_CACHE_WRITE_BACK | QK8_LD_CACHE_WRITE_CACHE_ALWAYS | QK8_LD_CACHE_READ_AHEAD);
        vd.diskCache = props[i].diskCachePolicy <= QK8_PD_WRITE_CACHE_DISABLE ? props[i].diskCachePolicy : 0;
        vd.noBgi = props[i].noBGI != 0;
        vd.unmap = qk8GetField(&props[i], qk8TableField(kQk8LdPropertiesFieldTable, "unmapEnabled")) != 0;
        vd.wsUnmap = qk8GetField(&props[i], qk8TableField(kQk8LdPropertiesFieldTable, "wsUnmapEnabled")) != 0;
        vd.cacheBypassMode =
            static_cast<U8>(qk8GetField(&props[i], qk8TableField(kQk8LdPropertiesFieldTable, "cacheBypassMode")));
        vd.cacheBypassSize =
            static_cast<U8>(qk8GetField(&props[i], qk8TableField(kQk8LdPropertiesFieldTable, "cacheBypassIOSize")));
        vd.createdAt = simNow();
        // A redundant drive's parity or mirrors agree only once an initialisation or a
        // background initialisation has run through them.
        vd.consistent = vd.raid == 0;
        // An initialisation asked for runs first; otherwise a redundant drive makes its
        // parity or mirrors consistent in the background unless told not to.
        const U32 init = qk8GetField(&p, qk8TableField(kQk8LdParametersFieldTable, "status.initState"));
        if (init == 1 || init == 2 || (vd.raid != 0 && !vd.noBgi)) {
            SimOperation op;
            op.kind = init == 1 || init == 2 ? QK8_LD_OPERATION_FGI : QK8_LD_OPERATION_BGI;
            op.startedAt = simWorkNow();
            vd.operations.push_back(op);
        }
        // A secure drive is made on self-encrypting members only, secured under the
        // controller's key with it.
        if (p.encryptionType == QK8_LD_ENCRYPTION_TYPE_SED) {
            std::vector<U16> members;
            for (U16 x : simVdArrays(vd))
                members.insert(members.end(), c.array(x)->drives.begin(), c.array(x)->drives.end());
            if (!simSecureVdMembers(d, c, 0xFFFF, members))
                return;
        } else if (p.encryptionType != QK8_LD_ENCRYPTION_TYPE_NONE) {
            simRefuseField(d, kAddParametersBuffer, offsetof(QK8_LD_PARAMETERS, encryptionType), 1);
            return;
        }
        c.virtualDrives.push_back(vd);
        created.push_back(simDevRef(vd.targetId, vd.seq));
    }
    if (!commit(d, c))
        return;
    d.putArray(8, created);
}

void deleteLd(SimDcmd& d)
{
    SimVirtualDrive* vd = d.virtualDrive(simRef(d.w(0)));
    if (!vd)
        return;
    if (vd->pinnedCache && d.b(4) != 1) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_LD_WRONG_STATE, vd->targetId);
        return;
    }
    // A consistency check, initialisation or locate ends with the drive; an expansion
    // or an erase must finish first.
    for (const SimOperation& op : vd->operations)
        if ((op.kind == QK8_LD_OPERATION_OCE || op.kind == QK8_LD_OPERATION_ERASE) && running(op)) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS,
                         vd->targetId);
            return;
        }
    simRemoveLd(d.ctrl, vd->targetId);
    simChanged(d);
}

void clearConfig(SimDcmd& d)
{
    SimController& c = d.ctrl;
    bool busy = false;
    for (SimVirtualDrive& vd : c.virtualDrives)
        for (const SimOperation& op : vd.operations)
            busy = busy || (op.startedAt && running(op));
    if (busy && d.b(4) != 1) {
        d.refuse(QK8_DCMD_STAT_CMD_NEED_FORCE);
        return;
    }
    U32 deleted = static_cast<U32>(c.virtualDrives.size());
    c.virtualDrives.clear();
    c.features.functions.ldMap.clear();
    while (!c.arrays.empty())
        simDropArray(c, c.arrays.front().index);
    for (const SimHotSpare& s : c.hotSpares)
        simReleaseDrive(c, s.drive);
    c.hotSpares.clear();
    simChanged(d);
    simLogConfigCleared(d.inst, deleted);
}

void spareCreate(SimDcmd& d)
{
    if (simRefusedForPersonality(d))
        return;
    QK8_SPARE spare;
    if (!simSentRecord(d, 2, spare))
        return;
    std::vector<QK8_SPARE_QKARRAY_MAP> map;
    U32 length = 0;
    if (d.sentBuffer(3, length) && !simSentArray(d, 3, map))
        return;
    SimController c = d.ctrl;
    SimDrive* drv = d.drive(c, spare.pdRef);
    if (!drv)
        return;
    const U16 id = drv->id;
    // A drive a function holds is that function's host's, not the configuration's.
    if (drv->state != SimPdState::UGood || drv->foreign || simMappedFunction(c.features.functions.pdMap, id) != 0xFF) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_WRONG_STATE, 0xFFFF, id);
        return;
    }
    SimHotSpare s;
    s.drive = id;
    s.enclAffinity = (spare.spareType & 2) != 0;
    for (const QK8_SPARE_QKARRAY_MAP& m : map) {
        const SimArray* a = d.array(c, m.associatedArrayRef);
        if (!a)
            return;
        s.arrays.push_back(a->index);
    }
    // A spare must be able to stand in for the drives of the arrays it serves.
    for (U16 index : s.arrays)
        for (U16 member : c.array(index)->drives)
            if (c.drive(member)->sizeBlocks > drv->sizeBlocks) {
                simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL, 0xFFFF, id);
                return;
            }
    drv->state = s.arrays.empty() ? SimPdState::GHS : SimPdState::DHS;
    c.hotSpares.push_back(s);
    commit(d, c);
}

void spareRemove(SimDcmd& d)
{
    SimController& c = d.ctrl;
    const QK8_REF ref = simRef(d.w(0));
    const U16 id = ref.qkDevRef.persistentId;
    if (!d.drive(ref))
        return;
    // A drive that is there but no spare is in the wrong state for this, not missing.
    if (!c.spareOf(id)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_WRONG_STATE, 0xFFFF, id);
        return;
    }
    c.hotSpares.erase(
        std::remove_if(c.hotSpares.begin(), c.hotSpares.end(), [&](const SimHotSpare& s) { return s.drive == id; }),
        c.hotSpares.end());
    simReleaseDrive(c, id);
    simChanged(d);
}

// The value copy of a drive's properties and the mask of the fields a set may change:
// name, policies, background initialisation and cache bypass, and where the controller
// supports them the power-save policy, unmap and write-same unmap.
void ldPropertyRecords(const SimController& c, const SimVirtualDrive& vd, QK8_LD_PROPERTIES& v,
                       QK8_LD_PROPERTIES& modifiable)
{
    v = QK8_LD_PROPERTIES{};
    v.ref = simDevRef(vd.targetId, vd.seq);
    simCopyText(v.name, sizeof v.name, vd.name);
    v.cachePolicy = vd.cachePolicy;
    v.diskCachePolicy = vd.diskCache;
    v.psPolicy = vd.psPolicy;
    v.noBGI = vd.noBgi ? 1 : 0;
    qk8SetField(&v, qk8TableField(kQk8LdPropertiesFieldTable, "unmapEnabled"), vd.unmap);
    qk8SetField(&v, qk8TableField(kQk8LdPropertiesFieldTable, "wsUnmapEnabled"), vd.wsUnmap);
    qk8SetField(&v, qk8TableField(kQk8LdPropertiesFieldTable, "cacheBypassMode"), vd.cacheBypassMode);
    qk8SetField(&v, qk8TableField(kQk8LdPropertiesFieldTable, "cacheBypassIOSize"), vd.cacheBypassSize);
    modifiable = QK8_LD_PROPERTIES{};
    memset(modifiable.name, 0xFF, sizeof modifiable.name);
    modifiable.cachePolicy = modifiable.diskCachePolicy = modifiable.noBGI = 0xFF;
    if (powerSaveOffered(c, QK8_LD_PS_POLICY_NONE))
        modifiable.psPolicy = 0xFF;
    for (const char* field : {"cacheBypassMode", "cacheBypassIOSize"})
        qk8SetField(&modifiable, *qk8FindField(kQk8LdPropertiesFieldTable, field), 0xF);
    if (c.staticInfo.get("adapterOperations.supportLdUnmap"))
        qk8SetField(&modifiable, qk8TableField(kQk8LdPropertiesFieldTable, "unmapEnabled"), 1);
    if (c.staticInfo.get("adapterOperations.supportLdWSUnmap"))
        qk8SetField(&modifiable, qk8TableField(kQk8LdPropertiesFieldTable, "wsUnmapEnabled"), 1);
}

void ldPropertiesGet(SimDcmd& d)
{
    const SimVirtualDrive* vd = ldByTarget(d, d.s(0));
    if (!vd)
        return;
    QK8_LD_PROPERTIES v, modifiable;
    ldPropertyRecords(d.ctrl, *vd, v, modifiable);
    d.put(2, v);
    QK8_LD_PROPERTIES mask{};
    memset(mask.name, 0xFF, sizeof mask.name);
    mask.ref.ref = 0xFFFFFFFF;
    mask.cachePolicy = mask.diskCachePolicy = mask.psPolicy = 0xFF;
    mask.noBGI = 0xFF;
    for (const char* field : {"unmapEnabled", "wsUnmapEnabled", "cacheBypassMode", "cacheBypassIOSize"})
        qk8SetField(&mask, *qk8FindField(kQk8LdPropertiesFieldTable, field), 0xF);
    d.put(3, mask);
    d.put(4, modifiable);
}

void ldPropertiesSet(SimDcmd& d)
{
    QK8_LD_PROPERTIES p;
    if (!simSentRecord(d, 2, p))
        return;
    SimVirtualDrive* vd = d.virtualDrive(simRef(p.ref.ref));
    if (!vd)
        return;
    if (p.diskCachePolicy > QK8_PD_WRITE_CACHE_DISABLE ||
        (p.cachePolicy & ~(QK8_LD_CACHE_WRITE_BACK | QK8_LD_CACHE_WRITE_CACHE_ALWAYS | QK8_LD_CACHE_READ_AHEAD)) ||
        (p.psPolicy != vd->psPolicy && !powerSaveOffered(d.ctrl, p.psPolicy))) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    size_t n = strnlen(reinterpret_cast<const char*>(p.name), sizeof p.name);
    if (n > kMaxNameLength) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // Nothing outside the modifiable mask may change (the reference is checked above).
    QK8_LD_PROPERTIES now, modifiable;
    ldPropertyRecords(d.ctrl, *vd, now, modifiable);
    const auto* sent = reinterpret_cast<const U8*>(&p);
    const auto* held = reinterpret_cast<const U8*>(&now);
    const auto* open = reinterpret_cast<const U8*>(&modifiable);
    for (size_t i = offsetof(QK8_LD_PROPERTIES, ref) + sizeof p.ref; i < sizeof p; ++i)
        if ((sent[i] ^ held[i]) & ~open[i]) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
    vd->name.assign(reinterpret_cast<const char*>(p.name), n);
    // A drive that runs write through while its cache cannot be kept keeps doing so for
    // write back; only "always write back" writes back regardless.
    if (vd->currentCachePolicy != 0xFF)
        vd->currentCachePolicy = (p.cachePolicy & QK8_LD_CACHE_WRITE_CACHE_ALWAYS)
                                     ? p.cachePolicy
                                     : static_cast<U8>(p.cachePolicy & ~QK8_LD_CACHE_WRITE_BACK);
    vd->cachePolicy = p.cachePolicy;
    vd->diskCache = p.diskCachePolicy;
    vd->psPolicy = p.psPolicy;
    vd->noBgi = p.noBGI != 0;
    // Cache-bypass codes the model has no meaning for are not kept.
    const U32 mode = qk8GetField(&p, qk8TableField(kQk8LdPropertiesFieldTable, "cacheBypassMode"));
    const U32 size = qk8GetField(&p, qk8TableField(kQk8LdPropertiesFieldTable, "cacheBypassIOSize"));
    if (mode <= 2 && size <= 4) {
        vd->cacheBypassMode = static_cast<U8>(mode);
        vd->cacheBypassSize = static_cast<U8>(size);
    }
    vd->unmap = qk8GetField(&p, qk8TableField(kQk8LdPropertiesFieldTable, "unmapEnabled")) != 0;
    vd->wsUnmap = qk8GetField(&p, qk8TableField(kQk8LdPropertiesFieldTable, "wsUnmapEnabled")) != 0;
    simStepSeq(vd->seq);
    simChanged(d);
}

// Drives per span the firmware chooses for a spanned level, within the controller's
// span limits: mirrored pairs for RAID 10 (wider mirrors when the pairs would be too
// many spans), two spans for RAID 00 where the count allows.
void spanList(SimDcmd& d)
{
    const U16 total = d.s(1);
    // A limit the controller does not state bounds nothing.
    auto limit = [&](const char* field) {
        const U32 v = d.ctrl.staticInfo.get(field);
        return v ? v : 0xFFFFu;
    };
    const U32 maxSpans = limit("supportedFWConfig.maxSpans");
    const U32 maxPerSpan = limit("supportedFWConfig.maxPDPerArray");
    U16 perSpan = 0;
    auto fits = [&](U32 p) { return p && p <= maxPerSpan && total % p == 0 && total / p <= maxSpans; };
    if (d.b(0) == 1 && total >= 4 && total % 2 == 0) {
        for (U32 p = 2; p <= total && !perSpan; p += 2)
            if (fits(p) && total / p >= 2)
                perSpan = static_cast<U16>(p);
    } else if (d.b(0) == 2 && total >= 2) {
        for (U32 p : {total % 2 == 0 ? total / 2u : 0u, static_cast<U32>(total)})
            if (!perSpan && fits(p))
                perSpan = static_cast<U16>(p);
    }
    if (!perSpan) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    QK8_CONFIG_SPAN s{};
    s.pdPerSpan = perSpan;
    d.put(2, s);
}

void allowedOps(SimDcmd& d)
{
    SimVirtualDrive* vd = ldByTarget(d, d.s(0));
    if (!vd)
        return;
    QK8_LD_ALLOWED_OPS r{};
    r.ref = simDevRef(vd->targetId, vd->seq);
    auto set = [&](Qk8FieldName<kQk8LdAllowedOpsFieldTable> name, bool on) {
        simSetField<kQk8LdAllowedOpsFieldTable>(&r, name, on ? 1 : 0);
    };
    SimOperation* cc = operationOf(*vd, QK8_LD_OPERATION_CC);
    SimOperation* init = operationOf(*vd, QK8_LD_OPERATION_FGI);
    bool busy = std::any_of(vd->operations.begin(), vd->operations.end(), running);
    set("startFastInit", !busy);
    set("startFullInit", !busy);
    set("stopFullInit", init);
    set("suspendFullInit", init && !init->suspended);
    set("resumeFullInit", init && init->suspended);
    set("startCC", !busy && vd->raid != 0 && vd->state == QK8_LD_STATE_OPTIMAL);
    set("stopCC", cc);
    set("suspendCC", cc && !cc->suspended);
    set("resumeCC", cc && cc->suspended);
    set("deleteLD", true);
    set("locate", true);
    set("startSecureErase", !busy);
    set("stopSecureErase", operationOf(*vd, QK8_LD_OPERATION_ERASE));
    set("startOCEWithinArray", !busy);
    set("startOCEWithAddPD", !busy);
    d.put(2, r);
}

// The operations that run on a logical drive, by the opcode that starts or stops them.
void operation(SimDcmd& d)
{
    SimVirtualDrive* vd = ldByTarget(d, targetOf(d.w(0)));
    if (!vd)
        return;
    const U32 op = d.req.opCode;
    if (op == QK8_DCMD_LD_LOCATE_START || op == QK8_DCMD_LD_LOCATE_STOP)
        return;  // the drives' lights: nothing the model keeps
    if (!d.virtualDrive(simRef(d.w(0))))
        return;
    auto refuse = [&](U16 why) { simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, why, vd->targetId); };
    auto start = [&](U8 kind) {
        if (std::any_of(vd->operations.begin(), vd->operations.end(), running))
            return refuse(QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS);
        vd->operations.erase(std::remove_if(vd->operations.begin(), vd->operations.end(),
                                            [](const SimOperation& o) { return !running(o); }),
                             vd->operations.end());
        SimOperation o;
        o.kind = kind;
        o.startedAt = simWorkNow();
        vd->operations.push_back(o);
        simChanged(d);
    };
    auto stop = [&](U8 kind) {
        SimOperation* o = operationOf(*vd, kind);
        if (!o)
            return refuse(QK8_DCMD_STAT_EXT_NO_OPERATION_IN_PROGRESS);
        vd->operations.erase(vd->operations.begin() + (o - vd->operations.data()));
        simChanged(d);
    };
    auto kindOf = [&](U8 which) -> SimOperation* {
        if (which == QK8_LD_OP_SUSPEND_RESUME_CURRENT) {
            for (SimOperation& o : vd->operations)
                if (running(o))
                    return &o;
            return nullptr;
        }
        const U8 kinds[] = {0, QK8_LD_OPERATION_CC, QK8_LD_OPERATION_BGI, QK8_LD_OPERATION_FGI};
        return which < 4 ? operationOf(*vd, kinds[which]) : nullptr;
    };
    switch (op) {
    case QK8_DCMD_LD_CC_START:
        if (vd->raid == 0)
            return refuse(QK8_DCMD_STAT_EXT_RAID_LEVEL);
        // A check needs every member's data to compare.
        if (vd->state != QK8_LD_STATE_OPTIMAL)
            return refuse(QK8_DCMD_STAT_EXT_LD_WRONG_STATE);
        return start(QK8_LD_OPERATION_CC);
    case QK8_DCMD_LD_CC_STOP:
        return stop(QK8_LD_OPERATION_CC);
    case QK8_DCMD_LD_BGI_STOP:
        return stop(QK8_LD_OPERATION_BGI);
    case QK8_DCMD_LD_INIT_START:
        // Both blank the drive's first blocks; a fast one (byte 4 clear) is done at once.
        if (std::any_of(vd->operations.begin(), vd->operations.end(), running))
            return refuse(QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS);
        vd->label = SimLabel::None;
        if (d.b(4) == 0) {
            vd->consistent = true;
            simChanged(d);
            return;
        }
        return start(QK8_LD_OPERATION_FGI);
    case QK8_DCMD_LD_INIT_STOP:
        return stop(QK8_LD_OPERATION_FGI);
    case QK8_DCMD_LD_OPERATION_SUSPEND:
    case QK8_DCMD_LD_OPERATION_RESUME: {
        SimOperation* o = kindOf(d.b(4));
        if (!o)
            return refuse(QK8_DCMD_STAT_EXT_NO_OPERATION_IN_PROGRESS);
        bool suspend = op == QK8_DCMD_LD_OPERATION_SUSPEND;
        if (o->suspended == suspend)
            return refuse(suspend ? QK8_DCMD_STAT_EXT_ALREADY_SUSPENDED : QK8_DCMD_STAT_EXT_NOT_SUSPENDED);
        const U64 now = simWorkNow();
        // One described as suspended runs on at the rate it came to its progress with.
        if (!o->startedAt && !o->still)
            simTakeOnDescribed(*o, now);
        o->progress = simOperationProgress(*o, now);
        // Its elapsed time holds the time it ran, not the time it was held.
        if (!o->suspended && !o->still && now > o->startedAt)
            o->elapsedSecs += static_cast<U32>(std::min<U64>(now - o->startedAt, 0xFFFFFFFF - o->elapsedSecs));
        o->startedAt = now;
        o->suspended = suspend;
        simChanged(d);
        return;
    }
    case QK8_DCMD_LD_MAKE_SECURE: {
        std::vector<U16> members;
        for (U16 x : simVdArrays(*vd))
            members.insert(members.end(), d.ctrl.array(x)->drives.begin(), d.ctrl.array(x)->drives.end());
        if (simSecureVdMembers(d, d.ctrl, vd->targetId, members))
            simChanged(d);
        return;
    }
    default:
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, op);
    }
}

// Blocks per drive free on an array right after the virtual drive, up to the next one
// or the array's end.
U64 freeAfter(const SimController& c, const SimVirtualDrive& vd, U16 array, const SimGeometry& g)
{
    return simFreeFrom(c, array, simVdStartBlock(c, vd) + simVdHeldBlocksPerDrive(c, vd), g.extentBlocks);
}

// Growth into the free extents after the drive on each of its arrays, by the share of
// the smallest asked for (0: all of it), in whole strips.
bool growIntoFreeSpace(SimDcmd& d, SimController& c, SimVirtualDrive& vd, U8 percent)
{
    U64 room = ~0ull;
    SimGeometry g;
    std::string why;
    for (U16 index : simVdArrays(vd)) {
        const SimArray* a = c.array(index);
        if (!a || !simGeometry(c, *a, vd.raid, vd.stripKiB, g, why)) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_RAID_LEVEL, vd.targetId);
            return false;
        }
        room = std::min(room, freeAfter(c, vd, index, g));
    }
    // Not a whole strip free after it on every array: there is nothing to grow into.
    if (room / g.stripBlocks == 0) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_ARRAY_IS_FULL, vd.targetId);
        return false;
    }
    const U64 share = percent == 0 || percent > 100 ? 100 : percent;
    const U64 perDrive = room * share / 100 / g.stripBlocks * g.stripBlocks;
    if (perDrive == 0) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL, vd.targetId);
        return false;
    }
    vd.sizeBlocks += perDrive * g.dataDrives * simVdArrays(vd).size();
    return true;
}

// Added unconfigured good drives, each at least as large as the array's extent, become
// rows of the array; the drive, alone on it and unspanned, takes their share.
bool growByDrives(SimDcmd& d, SimController& c, SimVirtualDrive& vd, const std::vector<QK8_REF>& add)
{
    SimArray* a = c.array(vd.array);
    SimGeometry before;
    std::string why;
    const bool shared = std::any_of(c.virtualDrives.begin(), c.virtualDrives.end(),
                                    [&](const SimVirtualDrive& o) { return &o != &vd && simOnArray(o, vd.array); });
    if (!vd.spans.empty() || shared || add.empty() || !a || !simGeometry(c, *a, vd.raid, vd.stripKiB, before, why)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_RAID_LEVEL, vd.targetId);
        return false;
    }
    for (const QK8_REF& r : add) {
        SimDrive* drv = c.drive(r.qkDevRef.persistentId);
        if (!drv || drv->state != SimPdState::UGood) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_WRONG_STATE, vd.targetId,
                         r.qkDevRef.persistentId);
            return false;
        }
        if (drv->blockSize != before.blockSize || simCoercedBlocks(*drv) < before.extentBlocks) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL, vd.targetId,
                         r.qkDevRef.persistentId);
            return false;
        }
        drv->state = SimPdState::Onln;
        a->drives.push_back(drv->id);
    }
    if (a->extentBlocks == 0)
        a->extentBlocks = before.extentBlocks;  // the new members keep the old extent
    SimGeometry after;
    if (!simGeometry(c, *a, vd.raid, vd.stripKiB, after, why)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_RAID_LEVEL, vd.targetId);
        return false;
    }
    vd.sizeBlocks = vd.sizeBlocks / before.dataDrives * after.dataDrives;
    return true;
}

void oceStart(SimDcmd& d)
{
    QK8_OCE oce;
    if (!simSentRecord(d, 2, oce))
        return;
    std::vector<QK8_REF> add;
    U32 length = 0;
    if (d.sentBuffer(3, length) && !simSentArray(d, 3, add))
        return;
    SimController c = d.ctrl;
    SimVirtualDrive* vd = d.virtualDrive(c, oce.ref);
    if (!vd)
        return;
    if (std::any_of(vd->operations.begin(), vd->operations.end(), running)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS, vd->targetId);
        return;
    }
    const U64 before = vd->sizeBlocks;
    const bool grown = oce.opMode == QK8_OCE_OP_ADD_PD ? growByDrives(d, c, *vd, add)
                                                       : growIntoFreeSpace(d, c, *vd, oce.percentExpansion);
    if (!grown)
        return;
    // The drive keeps its size until the expansion is done; the space is taken now.
    const U64 after = vd->sizeBlocks;
    vd->sizeBlocks = before;
    vd->operations.erase(
        std::remove_if(vd->operations.begin(), vd->operations.end(), [](const SimOperation& o) { return !running(o); }),
        vd->operations.end());
    SimOperation o;
    o.kind = QK8_LD_OPERATION_OCE;
    o.startedAt = simWorkNow();
    o.grownBlocks = after;
    if (oce.opMode == QK8_OCE_OP_ADD_PD)
        for (const QK8_REF& r : add)
            o.added.push_back(r.qkDevRef.persistentId);
    vd->operations.push_back(o);
    commit(d, c, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL);
}

void oceInfo(SimDcmd& d)
{
    SimVirtualDrive* vd = ldByTarget(d, d.s(0));
    if (!vd)
        return;
    QK8_OCE r{};
    r.ref = simDevRef(vd->targetId, vd->seq);
    // While an expansion adds drives: those drives, a missing one as 0xFFFF.
    std::vector<QK8_REF> adding;
    for (const SimOperation& op : vd->operations)
        if (op.kind == QK8_LD_OPERATION_OCE && !op.added.empty()) {
            r.opMode = QK8_OCE_OP_ADD_PD;
            for (U16 id : op.added) {
                const SimDrive* drv = id == 0xFFFF ? nullptr : d.ctrl.drive(id);
                adding.push_back(simDevRef(drv ? id : 0xFFFF, drv ? drv->seq : 0xFFFF));
            }
        }
    d.put(2, r);
    d.putArray(3, adding);
}

void pinnedCache(SimDcmd& d)
{
    std::vector<QK8_REF> lds;
    if (!simSentArray(d, 2, lds))
        return;
    std::vector<U16>& missing = d.ctrl.missingPreservedCache;
    auto isMissing = [&](U16 id) { return std::find(missing.begin(), missing.end(), id) != missing.end(); };
    for (const QK8_REF& r : lds) {
        if (isMissing(r.qkDevRef.persistentId))
            continue;
        SimVirtualDrive* vd = ldByTarget(d, r.qkDevRef.persistentId);
        if (!vd)
            return;
        if (!vd->pinnedCache) {
            simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_LD_WRONG_STATE, vd->targetId);
            return;
        }
    }
    for (const QK8_REF& r : lds) {
        if (isMissing(r.qkDevRef.persistentId))
            missing.erase(std::find(missing.begin(), missing.end(), r.qkDevRef.persistentId));
        else
            d.ctrl.virtualDrive(r.qkDevRef.persistentId)->pinnedCache = false;
    }
    simChanged(d);
}

QK8_LD_BBM_LOG bbmLog(const SimVirtualDrive& vd)
{
    QK8_LD_BBM_LOG l{};
    simRegularHeader(l.header, sizeof l);
    l.ref = simDevRef(vd.targetId, vd.seq);
    l.numCorrected = vd.badBlocksCorrected;
    l.numUnCorrected = vd.badBlocksUncorrected;
    return l;
}

void bbmGet(SimDcmd& d)
{
    if (SimVirtualDrive* vd = ldByTarget(d, d.s(0))) {
        QK8_LD_BBM_LOG l = bbmLog(*vd);
        d.putRaw(2, &l, sizeof l);
    }
}

void bbmAll(SimDcmd& d)
{
    std::vector<QK8_LD_BBM_LOG> all;
    // Only the drives whose table holds entries.
    for (const SimVirtualDrive& vd : d.ctrl.virtualDrives)
        if (vd.badBlocksCorrected != 0 || vd.badBlocksUncorrected != 0)
            all.push_back(bbmLog(vd));
    d.putArray(2, all);
}

void bbmClear(SimDcmd& d)
{
    SimVirtualDrive* vd = d.virtualDrive(simRef(d.w(0)));
    if (!vd)
        return;
    vd->badBlocksCorrected = vd->badBlocksUncorrected = 0;
    simChanged(d);
}

void eraseInfo(SimDcmd& d)
{
    SimVirtualDrive* vd = ldByTarget(d, d.s(0));
    if (!vd)
        return;
    std::vector<QK8_SECURE_ERASE_INFO> out;
    for (U8 type : {QK8_ERASE_SIMPLE, QK8_ERASE_NORMAL, QK8_ERASE_THOROUGH}) {
        QK8_SECURE_ERASE_INFO e{};
        simRegularHeader(e.header, sizeof e);
        e.ref = simDevRef(vd->targetId, vd->seq);
        e.eraseType = type;
        e.first = type != QK8_ERASE_SIMPLE;
        e.second = type == QK8_ERASE_THOROUGH;
        e.ldErase = 1;
        out.push_back(e);
    }
    d.putArray(2, out);
}

void eraseStart(SimDcmd& d)
{
    QK8_SECURE_ERASE_INFO e;
    if (!simSentRecord(d, 2, e))
        return;
    SimVirtualDrive* vd = d.virtualDrive(simRef(e.ref.ref));
    if (!vd)
        return;
    if (e.eraseType > QK8_ERASE_THOROUGH) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    if (std::any_of(vd->operations.begin(), vd->operations.end(), running)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS, vd->targetId);
        return;
    }
    SimOperation o;
    o.kind = QK8_LD_OPERATION_ERASE;
    o.startedAt = simWorkNow();
    o.deleteVd = e.ldErase != 0;
    vd->operations.push_back(o);
    simChanged(d);
}

void eraseStop(SimDcmd& d)
{
    SimVirtualDrive* vd = d.virtualDrive(simRef(d.w(0)));
    if (!vd)
        return;
    SimOperation* o = operationOf(*vd, QK8_LD_OPERATION_ERASE);
    if (!o) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_LD, QK8_DCMD_STAT_EXT_NO_OPERATION_IN_PROGRESS, vd->targetId);
        return;
    }
    vd->operations.erase(vd->operations.begin() + (o - vd->operations.data()));
    simChanged(d);
}

// A new extent per drive for an array: within what its drives hold, not below what
// its logical drives use.
void resize(SimDcmd& d)
{
    QK8_QKARRAY rec;
    if (!simSentRecord(d, 2, rec))
        return;
    SimController c = d.ctrl;
    SimArray* a = d.array(c, simRef(d.w(0)));
    if (!a)
        return;
    a->extentBlocks = rec.sizeInBlocksPerAu;
    simStepSeq(a->seq);
    // The consistency rules refuse an extent below what the logical drives use.
    SimArray whole = *a;
    whole.extentBlocks = 0;
    SimGeometry g;
    std::string why;
    const SimVirtualDrive* first = nullptr;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        if (simOnArray(vd, a->index) && !first)
            first = &vd;
    if (!rec.sizeInBlocksPerAu ||
        !simGeometry(c, whole, first ? first->raid : 0, first ? first->stripKiB : 256, g, why) ||
        rec.sizeInBlocksPerAu > g.extentBlocks) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_ARRAY, QK8_DCMD_STAT_EXT_PD_SIZE_SMALL);
        return;
    }
    std::string reason;
    if (!simValidateController(c, reason)) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_ARRAY, QK8_DCMD_STAT_EXT_LD_WRONG_STATE);
        return;
    }
    d.ctrl = std::move(c);
    simChanged(d);
}

// ---------------------------------------------------------------------------
// Auto-configuration.

QK8_AUTOCFG_PROPERTIES autoCfgRecord(const SimController& c, U32 primary, U32 secondary)
{
    QK8_AUTOCFG_PROPERTIES r{};
    r.ref.ref = c.ref;
    r.primaryAutoCfgOption = primary;
    r.secondaryAutoCfgOption = secondary;
    return r;
}

std::vector<QK8_AUTOCFG_SUPPORT> supportOf(const std::vector<U32>& options, const std::vector<U32>& secondary)
{
    std::vector<QK8_AUTOCFG_SUPPORT> out;
    for (U32 o : options)
        out.push_back({std::find(secondary.begin(), secondary.end(), o) != secondary.end() ? 1u : 0u, o});
    return out;
}

void autoCfgGet(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    const SimAutoConfig& a = c.features.autoConfig;
    QK8_AUTOCFG_PROPERTIES v = autoCfgRecord(c, a.primary, a.secondary);
    d.put(2, v);
    QK8_AUTOCFG_PROPERTIES all = autoCfgRecord(c, 0xFFFFFFFF, 0xFFFFFFFF);
    all.ref.ref = 0xFFFFFFFF;
    d.put(3, all);
    all.ref.ref = 0;
    d.put(4, all);
    d.putArray(5, supportOf(a.supported, a.supportedSecondary));
    d.putArray(6, supportOf(a.immediate, {}));
    QK8_AUTOCFG_PROPERTIES def = autoCfgRecord(c, a.defaultPrimary, a.defaultSecondary);
    def.ref.ref = 0;
    d.put(7, def);
}

bool offered(const std::vector<U32>& options, U32 option)
{
    return option == QK8_AUTOCFG_NONE ||
           std::find(options.begin(), options.end(), option & ~QK8_AUTOCFG_AUTOSECURE_SED_MASK) != options.end() ||
           std::find(options.begin(), options.end(), option) != options.end();
}

void autoCfgSet(SimDcmd& d)
{
    QK8_AUTOCFG_PROPERTIES p;
    if (!simSentRecord(d, 2, p))
        return;
    SimAutoConfig& a = d.ctrl.features.autoConfig;
    bool immediate = d.req.opCode == QK8_DCMD_AUTO_CFG_SET_IMMEDIATE;
    if (!immediate && d.b(0) == 1) {
        p.primaryAutoCfgOption = a.defaultPrimary;
        p.secondaryAutoCfgOption = a.defaultSecondary;
    }
    // The primary behaviour is one of the supported entries not marked secondary.
    std::vector<U32> primaries;
    for (U32 o : a.supported)
        if (std::find(a.supportedSecondary.begin(), a.supportedSecondary.end(), o) == a.supportedSecondary.end())
            primaries.push_back(o);
    const std::vector<U32>& options = immediate ? a.immediate : primaries;
    if (!offered(options, p.primaryAutoCfgOption) ||
        (!immediate && p.secondaryAutoCfgOption && !offered(a.supportedSecondary, p.secondaryAutoCfgOption))) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    if (!immediate) {
        a.primary = p.primaryAutoCfgOption;
        a.secondary = p.secondaryAutoCfgOption;
        simChanged(d);
        return;
    }
    // Applied now to the drives named: unconfigured drives take the option.
    U32 length = 0;
    const U8* map = d.sentBuffer(3, length);
    if (!map || length < 4) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    U16 bits;
    memcpy(&bits, map, 2);
    U32 valid = std::min<U32>(bits, (length - 4) * 8);
    // Each listed unconfigured drive becomes what the option says: a host drive, or a
    // single-drive RAID 0 volume (with write back for R0WB); an unconfigured good
    // drive stays as it is.
    const U32 option = p.primaryAutoCfgOption & ~QK8_AUTOCFG_AUTOSECURE_SED_MASK;
    SimController c = d.ctrl;
    std::vector<U16> usedArrays = arrayIndexes(c), usedTargets = targetIds(c);
    std::vector<U32> done;
    for (SimDrive& drv : c.drives) {
        if (drv.id >= valid || !qk8BitmapTest(reinterpret_cast<const QK8_BITMAP*>(map), drv.id) ||
            drv.state != SimPdState::UGood || drv.foreign)
            continue;
        if (option == QK8_AUTOCFG_HOSTPD || option == QK8_AUTOCFG_ADV_HOSTPD) {
            drv.state = SimPdState::JBOD;
        } else if (option == QK8_AUTOCFG_SINGLE_PD_R0 || option == QK8_AUTOCFG_SINGLE_PD_R0_WB) {
            // Without a target id left the drive stays as it is, not reported done.
            const U32 target = newTargetId(c, usedTargets, simLdIdLimit(d.inst));
            if (target >= simLdIdLimit(d.inst))
                continue;
            SimArray a;
            a.index = lowestFree(usedArrays);
            usedArrays.push_back(a.index);
            a.drives.push_back(drv.id);
            c.arrays.push_back(a);
            SimVirtualDrive vd;
            vd.targetId = static_cast<U16>(target);
            usedTargets.push_back(vd.targetId);
            vd.array = a.index;
            vd.raid = 0;
            vd.cachePolicy = QK8_LD_CACHE_READ_AHEAD;
            if (option == QK8_AUTOCFG_SINGLE_PD_R0_WB)
                vd.cachePolicy |= QK8_LD_CACHE_WRITE_BACK;
            c.virtualDrives.push_back(vd);
            drv.state = SimPdState::Onln;
        }
        done.push_back(drv.id);
    }
    if (!commit(d, c))
        return;
    d.putBitmap(4, valid, done);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_CFG_ADD, create, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_DELETE, deleteLd, SIM_DCMD_CHANGES},
    {QK8_DCMD_CFG_CLEAR, clearConfig, SIM_DCMD_CHANGES},
    {QK8_DCMD_HOT_SPARE_CREATE, spareCreate, SIM_DCMD_CHANGES},
    {QK8_DCMD_HOT_SPARE_REMOVE, spareRemove, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_PROP_GET, ldPropertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_LD_PROP_SET, ldPropertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_SPAN_LIST_GET, spanList, SIM_DCMD_READS},
    {QK8_DCMD_LD_ALLOWED_OPERATIONS_GET, allowedOps, SIM_DCMD_READS},
    {QK8_DCMD_LD_CC_START, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_CC_STOP, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_BGI_STOP, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_INIT_START, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_INIT_STOP, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_OPERATION_SUSPEND, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_OPERATION_RESUME, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_LOCATE_START, operation, SIM_DCMD_READS},
    {QK8_DCMD_LD_LOCATE_STOP, operation, SIM_DCMD_READS},
    {QK8_DCMD_LD_MAKE_SECURE, operation, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_OCE_START, oceStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_OCE_INFO_GET, oceInfo, SIM_DCMD_READS},
    {QK8_DCMD_PINNED_CACHE_DISCARD, pinnedCache, SIM_DCMD_CHANGES},
    {QK8_DCMD_BAD_BLOCK_LOG_GET, bbmGet, SIM_DCMD_READS},
    {QK8_DCMD_BAD_BLOCK_LOGS_OF_ALL_LDS_GET, bbmAll, SIM_DCMD_READS},
    {QK8_DCMD_BAD_BLOCK_TABLE_CLEAR, bbmClear, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_SECURE_ERASE_INFO_GET, eraseInfo, SIM_DCMD_READS},
    {QK8_DCMD_LD_SECURE_ERASE_START, eraseStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_LD_SECURE_ERASE_STOP, eraseStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_ARRAY_RESIZE, resize, SIM_DCMD_CHANGES},
    {QK8_DCMD_AUTO_CFG_GET, autoCfgGet, SIM_DCMD_READS},
    {QK8_DCMD_AUTO_CFG_SET, autoCfgSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_AUTO_CFG_SET_IMMEDIATE, autoCfgSet, SIM_DCMD_CHANGES},
};

}  // namespace

U32 simVdCapacity(const SimController& c, U32 limit)
{
    U32 n = 0;
    for (U32 id = c.freeDeviceId(); id < limit; id = c.freeDeviceId(static_cast<U16>(id + 1)))
        ++n;
    return n + static_cast<U32>(c.virtualDrives.size());
}

std::span<const SimDcmdRow> simConfigChangeDcmds()
{
    return kRows;
}
