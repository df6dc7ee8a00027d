// Foreign configurations of the simulated firmware: the drives that carry one
// (locked self-encrypting drives apart), their configuration as the controller would
// take it with the drives it cannot import and why, the import and the clear.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/LogicalDrive.h"

namespace {

// A drive that leaves its foreign configuration, imported or cleared, is still secured
// under the key it came with: the other controller's, never this one's own.
void leaveForeign(SimDrive& d)
{
    d.foreign = false;
    d.security.fwManaged = false;
}

bool blocked(const SimForeignConfig& f, U16 id)
{
    return std::any_of(f.nonImportable.begin(), f.nonImportable.end(),
                       [&](const std::pair<U16, U32>& n) { return n.first == id; });
}

// The drives of a foreign configuration the controller can take now.
std::vector<U16> importable(const SimController& c, const SimForeignConfig& f)
{
    std::vector<U16> out;
    for (U16 id : f.drives) {
        const SimDrive* d = c.drive(id);
        if (d && !d->security.locked && !blocked(f, id))
            out.push_back(id);
    }
    return out;
}

// The array a foreign configuration is imported into: its importable drives. None when
// its drives that cannot be imported leave its level unable to hold the data, so that
// it stays foreign whole (a locked drive, which its key may still open, is left out).
bool importedArray(const SimController& c, const SimForeignConfig& f, SimArray& a)
{
    std::vector<U16> drives = importable(c, f);
    if (drives.empty())
        return false;
    a.drives = drives;
    SimController probe = c;
    SimArray judged = a;
    judged.drives.clear();
    // Judged on an array of its own, whatever index the caller has chosen.
    while (probe.array(judged.index))
        ++judged.index;
    for (size_t row = 0; row < f.drives.size(); ++row) {
        const U16 id = f.drives[row];
        SimDrive* d = probe.drive(id);
        if (blocked(f, id) || !d) {
            judged.lost.push_back({static_cast<U16>(row), d ? d->enclosure : kSimNoEnclosure, d ? d->slot : U16(0)});
        } else {
            judged.drives.push_back(id);
            d->state = SimPdState::Onln;
        }
    }
    probe.arrays.push_back(judged);
    SimVirtualDrive vd;
    vd.array = judged.index;
    vd.raid = f.raid;
    return simVdState(probe, vd) != QK8_LD_STATE_OFFLINE;
}

// The controller as it would be with every foreign configuration that can be imported
// in arrays of their own, carrying their logical drives.
bool withImported(const SimController& base, SimController& c)
{
    c = base;
    std::vector<std::vector<U16>> taken(base.foreignConfigs.size());
    for (size_t k = 0; k < base.foreignConfigs.size(); ++k) {
        const SimForeignConfig& f = base.foreignConfigs[k];
        SimArray a;
        while (c.array(a.index))
            ++a.index;
        if (!importedArray(c, f, a))
            continue;
        taken[k] = a.drives;
        for (U16 id : a.drives) {
            SimDrive* d = c.drive(id);
            d->state = SimPdState::Onln;
            leaveForeign(*d);
        }
        c.arrays.push_back(a);
        U16 count = std::max<U16>(1, f.virtualDrives);
        SimGeometry g;
        std::string why;
        if (!simGeometry(c, a, f.raid, 256, g, why))
            return false;
        U64 rows = g.extentBlocks / g.stripBlocks / count;
        for (U16 i = 0; i < count; ++i) {
            SimVirtualDrive vd;
            vd.targetId = c.freeDeviceId();
            vd.array = a.index;
            vd.raid = f.raid;
            vd.stripKiB = 256;
            vd.sizeBlocks = rows * g.stripBlocks * g.dataDrives;
            vd.name = "imported";
            c.virtualDrives.push_back(vd);
        }
    }
    // What was not imported stays foreign.
    c.foreignConfigs.clear();
    for (size_t k = 0; k < base.foreignConfigs.size(); ++k) {
        SimForeignConfig rest = base.foreignConfigs[k];
        std::erase_if(rest.drives,
                      [&](U16 id) { return std::find(taken[k].begin(), taken[k].end(), id) != taken[k].end(); });
        if (!rest.drives.empty())
            c.foreignConfigs.push_back(rest);
    }
    simFollowMembers(c);
    std::string why;
    return simValidateController(c, why);
}

void scan(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    std::vector<QK8_REF> unlocked, locked;
    for (const SimForeignConfig& f : c.foreignConfigs)
        for (U16 id : f.drives)
            if (const SimDrive* drv = c.drive(id))
                (drv->security.locked ? locked : unlocked).push_back(simDevRef(id, drv->seq));
    d.putArray(2, unlocked);
    d.putArray(3, locked);
    // Locked foreign drives: a success that says so.
    if (!locked.empty())
        d.withInfo(QK8_DCMD_STAT_EXT_LOCKED_FOREIGN_CONFIG);
}

void foreignConfiguration(SimDcmd& d)
{
    SimController imported;
    if (d.ctrl.foreignConfigs.empty() || !withImported(d.ctrl, imported)) {
        simRefuseWhy(d, QK8_DCMD_STAT_FOREIGN_CONFIG_INCOMPLETE, QK8_DCMD_STAT_EXT_NO_FOREIGN_CONFIG);
        return;
    }
    // Only what the foreign configurations bring: a model of that alone.
    SimController only = imported;
    only.arrays.erase(std::remove_if(only.arrays.begin(), only.arrays.end(),
                                     [&](const SimArray& a) { return d.ctrl.array(a.index) != nullptr; }),
                      only.arrays.end());
    only.virtualDrives.erase(std::remove_if(only.virtualDrives.begin(), only.virtualDrives.end(),
                                            [&](const SimVirtualDrive& v) { return d.ctrl.virtualDrive(v.targetId); }),
                             only.virtualDrives.end());
    only.hotSpares.clear();
    simPutConfiguration(d, only);
    // The drives that cannot be imported: a bit each in buffer 13, their reasons by
    // persistent id in buffer 14.
    U32 room = 0;
    U8* bm = d.readBuffer(13, room);
    U32 reasonsRoom = 0;
    U8* reasons = d.readBuffer(14, reasonsRoom);
    std::vector<U32> bits;
    U32 highest = 0;
    std::vector<std::pair<U16, U32>> why;
    for (const SimForeignConfig& f : d.ctrl.foreignConfigs) {
        std::vector<std::pair<U16, U32>> refused = f.nonImportable;
        // A configuration that stays foreign whole is described by none of its drives:
        // each that could be read is refused as incomplete.
        SimArray probe;
        if (!importedArray(d.ctrl, f, probe))
            for (U16 id : importable(d.ctrl, f))
                refused.emplace_back(id, QK8_FOREIGN_IMPORT_ERROR_CONFIG_INCOMPLETE);
        for (const auto& n : refused) {
            bits.push_back(n.first);
            why.push_back(n);
            highest = std::max<U32>(highest, n.first + 1u);
        }
    }
    // Faults: a bitmap left as sent, or one whose count claims more bits than it holds.
    if (bm && room >= sizeof(QK8_BITMAP_BUFFER) && d.inst.foreignBitmapFault != SimForeignBitmapFault::Unfilled) {
        U32 valid = std::min<U32>((room - 12) * 8, std::max<U32>(highest, 1));
        if (d.inst.foreignBitmapFault == SimForeignBitmapFault::Overclaims)
            valid = 0xFFFF;
        QK8_API_HEADER h{};
        simRegularHeader(h, room);
        memcpy(bm, &h, sizeof h);
        auto* map = reinterpret_cast<QK8_BITMAP*>(bm + sizeof h);
        map->numberOfValidBits = static_cast<U16>(valid);
        for (U32 b : bits)
            if (b < valid)
                qk8BitmapSet(map, b);
    }
    if (reasons && reasonsRoom >= sizeof(QK8_ARRAY_HEADER)) {
        U32 slots = (reasonsRoom - sizeof(QK8_ARRAY_HEADER)) / 4;
        std::vector<U32> byId(slots, QK8_FOREIGN_IMPORT_ERROR_UNKNOWN);
        for (const auto& [id, reason] : why)
            if (id < slots)
                byId[id] = reason;
        d.putArray(14, byId);
    }
}

void import(SimDcmd& d)
{
    if (simRefusedForPersonality(d))
        return;
    // The controller reference the request carries was checked before it got here.
    SimController c;
    if (d.ctrl.foreignConfigs.empty()) {
        simRefuseWhy(d, QK8_DCMD_STAT_FOREIGN_CONFIG_INCOMPLETE, QK8_DCMD_STAT_EXT_NO_FOREIGN_CONFIG);
        return;
    }
    bool any = false;
    SimArray probe;
    for (const SimForeignConfig& f : d.ctrl.foreignConfigs)
        any = any || importedArray(d.ctrl, f, probe);
    if (!any || !withImported(d.ctrl, c)) {
        d.refuse(QK8_DCMD_STAT_FOREIGN_CONFIG_INCOMPLETE);
        return;
    }
    // An imported virtual drive takes a target id the logical drive list holds, as a
    // created one does; without one left the import is refused at the limit.
    const U32 idLimit = simLdIdLimit(d.inst);
    for (const SimVirtualDrive& vd : c.virtualDrives)
        if (vd.targetId >= idLimit) {
            QK8_DCMD_STAT_EXT_DATA ext{};
            ext.maxExceed.maxValue = static_cast<U16>(simVdCapacity(d.ctrl, idLimit));
            ext.maxExceed.tryValue = static_cast<U16>(c.virtualDrives.size());
            ext.maxExceed.maxLimitType = 1;  // virtual drives
            d.refuse(QK8_DCMD_STAT_CMD_MAX_LIMIT_EXCEEDED, ext.w[0], ext.w[1]);
            return;
        }
    d.ctrl = c;
    simChanged(d);
}

void clear(SimDcmd& d)
{
    SimController& c = d.ctrl;
    if (c.foreignConfigs.empty()) {
        simRefuseWhy(d, QK8_DCMD_STAT_FOREIGN_CONFIG_INCOMPLETE, QK8_DCMD_STAT_EXT_NO_FOREIGN_CONFIG);
        return;
    }
    // The configuration is erased from the drives it can read: a locked drive keeps
    // its own until its key opens it.
    std::vector<SimForeignConfig> kept;
    for (const SimForeignConfig& f : c.foreignConfigs) {
        SimForeignConfig rest = f;
        rest.drives.clear();
        for (U16 id : f.drives) {
            SimDrive* drv = c.drive(id);
            if (drv && drv->security.locked)
                rest.drives.push_back(id);
            else if (drv)
                leaveForeign(*drv);
        }
        std::erase_if(rest.nonImportable, [&](const std::pair<U16, U32>& n) {
            return std::find(rest.drives.begin(), rest.drives.end(), n.first) == rest.drives.end();
        });
        if (!rest.drives.empty())
            kept.push_back(rest);
    }
    c.foreignConfigs = kept;
    simChanged(d);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_FOREIGN_CFG_SCAN, scan, SIM_DCMD_READS},
    {QK8_DCMD_FOREIGN_CFG_GET, foreignConfiguration, SIM_DCMD_READS},
    {QK8_DCMD_FOREIGN_CFG_IMPORT, import, SIM_DCMD_CHANGES},
    {QK8_DCMD_FOREIGN_CFG_CLEAR, clear, SIM_DCMD_CHANGES},
};

}  // namespace

bool simForeignImportRefused(const SimController& c, U16 drive)
{
    for (const SimForeignConfig& f : c.foreignConfigs) {
        if (std::find(f.drives.begin(), f.drives.end(), drive) == f.drives.end())
            continue;
        SimArray probe;
        return blocked(f, drive) || !importedArray(c, f, probe);
    }
    return false;
}

std::span<const SimDcmdRow> simForeignDcmds()
{
    return kRows;
}
