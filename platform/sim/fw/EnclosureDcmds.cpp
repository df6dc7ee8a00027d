// Enclosure requests of the simulated firmware: the enclosure records of all
// enclosures (mailbox s[0] 0xFFFF) or of one, with their slot maps, partner lists,
// connector maps, OEM information and references; and the power of a drive slot.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/sim/fw/Dcmd.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/Enclosure.h"
#include "wire/qk8/Status.h"

namespace {

constexpr U16 kAllEnclosures = 0xFFFF;
constexpr U32 kSlotOccupied = 1;
// Slot power in the slot map: 1 on, 2 off.
constexpr U32 kDfcOn = 1;
constexpr U32 kDfcOff = 2;
// SES element types the record counts.
constexpr U8 kSesPowerSupply = 2, kSesCooling = 3, kSesTemperature = 4, kSesAlarm = 6, kSesElectronics = 7;

enum : U32 {
    kInfo = 2,
    kSlots = 3,
    kPartners = 4,
    kReceptacles = 5,
    kOem = 6,
    kRefs = 8,
};

// An element count of the enclosure record: as described, or, for an SES device whose
// elements are described, the elements of that type in its primary subenclosure.
U8 elementCount(const SimEnclosure& e, U8 described, U8 sesType)
{
    if (e.sesTypes.empty())
        return described;
    size_t n = 0;
    for (const SimSesType& t : e.sesTypes)
        if (t.type == sesType && t.subenclosure == 0)
            n += t.elements.size();
    return static_cast<U8>(std::min<size_t>(n, 255));
}

// Enclosures reached over several paths: one partner group per physical enclosure,
// the enclosure that names its partners first; elements as long as the largest group.
void putPartnerGroups(SimDcmd& d, const std::vector<const SimEnclosure*>& chosen)
{
    std::vector<std::vector<U16>> groups;
    auto listed = [&](U16 id) {
        for (const std::vector<U16>& g : groups)
            if (std::find(g.begin(), g.end(), id) != g.end())
                return true;
        return false;
    };
    for (const SimEnclosure* e : chosen)
        if (!e->partners.empty() && !listed(e->id)) {
            std::vector<U16> g{e->id};
            g.insert(g.end(), e->partners.begin(), e->partners.end());
            groups.push_back(g);
        }
    for (const SimEnclosure* e : chosen)
        if (!listed(e->id))
            groups.push_back({e->id});
    size_t most = 1;
    for (const std::vector<U16>& g : groups)
        most = std::max(most, g.size());
    const U32 element = static_cast<U32>(offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2 * most);
    std::vector<U8> bytes(element * groups.size(), 0);
    for (size_t i = 0; i < groups.size(); ++i) {
        U8* at = bytes.data() + i * element;
        at[0] = static_cast<U8>(groups[i].size());
        for (size_t k = 0; k < groups[i].size(); ++k)
            memcpy(at + offsetof(QK8_ENCL_PARTNER_LIST, enclPartnerPersistentIds) + 2 * k, &groups[i][k], 2);
    }
    d.putArray(kPartners, element, static_cast<U32>(groups.size()), bytes.data());
}

void enclosureInfo(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    U16 selected = d.s(0);
    std::vector<const SimEnclosure*> chosen;
    for (const SimEnclosure& e : c.enclosures)
        if ((selected == kAllEnclosures || e.id == selected) && c.listed(e))
            chosen.push_back(&e);
    if (selected != kAllEnclosures && chosen.empty()) {
        d.refuseNotFound(selected);
        return;
    }
    std::vector<QK8_ENCL_INFO> infos;
    std::vector<QK8_ENCL_SLOT_MAP> slots;
    std::vector<QK8_ENCL_RECEPTACLE_MAP> receptacles;
    std::vector<QK8_ENCL_OEM_INFO> oems;
    std::vector<QK8_REF> refs;
    for (const SimEnclosure* e : chosen) {
        QK8_ENCL_INFO i{};
        simRegularHeader(i.header, sizeof i);
        for (int b = 0; b < 8; ++b)
            i.enclLogicalID[b] = static_cast<U8>(e->logicalId >> (8 * b));
        i.enclPersistentId = e->id;
        // Its SES device is behind its expander: gone while the expander is not reached.
        i.enclSesPersistentId = c.reached(*e) ? e->sesId : U16(0xFFFF);
        i.type = e->type;
        i.subtype = e->subtype;
        i.proximity = e->proximity;
        i.isFault = e->fault;
        i.slotCount = e->slots;
        i.psCount = elementCount(*e, e->powerSupplies, kSesPowerSupply);
        i.fanCount = elementCount(*e, e->fans, kSesCooling);
        i.tempSensorCount = elementCount(*e, e->tempSensors, kSesTemperature);
        i.alarmCount = elementCount(*e, e->alarms, kSesAlarm);
        i.SIMCount = elementCount(*e, e->sims, kSesElectronics);
        i.enclLevel = e->level;
        i.enclState = e->state;
        infos.push_back(i);
        for (U16 s = 0; s < e->slots; ++s) {
            QK8_ENCL_SLOT_MAP m{};
            m.enclPersistentId = e->id;
            m.slot = s;
            m.pdPersistentId = 0xFFFF;
            // Each id of an enclosure reached over several paths maps the drives it holds.
            for (const SimDrive& drv : c.drives)
                if (const SimEnclosure* in = c.enclosure(drv.enclosure);
                    in && c.sameEnclosure(*in, *e) && drv.slot == s && c.present(drv))
                    m.pdPersistentId = drv.id;
            if (m.pdPersistentId != 0xFFFF)
                qk8SetField(&m, qk8TableField(kQk8EnclSlotMapFieldTable, "info.status"), kSlotOccupied);
            bool off = std::find(e->slotsOff.begin(), e->slotsOff.end(), s) != e->slotsOff.end();
            qk8SetField(&m, qk8TableField(kQk8EnclSlotMapFieldTable, "info.dfcStatus"), off ? kDfcOff : kDfcOn);
            slots.push_back(m);
        }
        QK8_ENCL_RECEPTACLE_MAP r{};
        r.enclPersistentId = e->id;
        r.receptacleCount = 1;
        r.receptacleIndex[0] = e->receptacle;
        receptacles.push_back(r);
        QK8_ENCL_OEM_INFO o{};
        simRegularHeader(o.header, sizeof o);
        o.enclPersistentId = e->id;
        if (!e->name.empty()) {
            qk8SetField(&o, qk8TableField(kQk8EnclOemInfoFieldTable, "capabilities.name"), 1);
            simCopyText(o.name, sizeof o.name, e->name);
        }
        if (e->box != 0xFFFF) {
            qk8SetField(&o, qk8TableField(kQk8EnclOemInfoFieldTable, "capabilities.boxNumber"), 1);
            o.id.boxNumber = e->box;
        }
        oems.push_back(o);
        QK8_REF ref;
        ref.qkDevRef.persistentId = e->id;
        ref.qkDevRef.seqNum = e->seq;
        refs.push_back(ref);
    }
    d.putArray(kInfo, infos);
    d.putArray(kSlots, slots);
    // The map of every enclosure leaves out a drive that is in none.
    bool incomplete =
        std::any_of(chosen.begin(), chosen.end(), [](const SimEnclosure* e) { return e->slotMapIncomplete; }) ||
        (selected == kAllEnclosures && std::any_of(c.drives.begin(), c.drives.end(), [&](const SimDrive& drv) {
             return !c.enclosure(drv.enclosure) && c.present(drv);
         }));
    U32 room = 0;
    if (U8* out = d.readBuffer(kSlots, room); incomplete && out && room >= sizeof(QK8_ARRAY_HEADER)) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, out, sizeof h);
        h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SKIPPED);
        memcpy(out, &h, sizeof h);
    }
    // One element per group, an enclosure without partners a group of one.
    putPartnerGroups(d, chosen);
    d.putArray(kReceptacles, receptacles);
    d.putArray(kOem, oems);
    d.putArray(kRefs, refs);
}

// The power of a drive slot: w[0] the enclosure's reference, s[2] the slot, byte 6 on,
// off or a power cycle. A drive in a slot switched off is absent; one that holds a
// configured drive stays on.
void slotPower(SimDcmd& d)
{
    SimEnclosure* e = d.enclosure(simRef(d.w(0)));
    if (!e)
        return;
    const U16 slot = d.s(2);
    const U8 op = d.b(6);
    if (slot >= e->slots || op > QK8_ENCL_SLOT_DFC_PD_POWER_CYCLE) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    SimDrive* drv = nullptr;
    for (SimDrive& x : d.ctrl.drives)
        if (x.enclosure == e->id && x.slot == slot)
            drv = &x;
    bool configured =
        drv && (d.ctrl.arrayOf(drv->id) || drv->state == SimPdState::GHS || drv->state == SimPdState::DHS);
    if (configured && op != QK8_ENCL_SLOT_DFC_PD_POWER_ON) {
        QK8_DCMD_STAT_EXT_DATA u{};
        u.unsupportedCmd.ldPersistentId = 0xFFFF;
        u.unsupportedCmd.pdPersistentId = drv->id;
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, u.w[0], u.w[1]);
        return;
    }
    auto off = std::find(e->slotsOff.begin(), e->slotsOff.end(), slot);
    if (op == QK8_ENCL_SLOT_DFC_PD_POWER_OFF) {
        if (off == e->slotsOff.end())
            e->slotsOff.push_back(slot);
    } else if (off != e->slotsOff.end()) {
        e->slotsOff.erase(off);
    }
    // A drive that comes up again is a changed device.
    if (drv && op != QK8_ENCL_SLOT_DFC_PD_POWER_OFF)
        simStepSeq(drv->seq);
    simStepSeq(e->seq);
    d.changed = true;
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_ENCL_INFO_GET, enclosureInfo, SIM_DCMD_READS},
    {QK8_DCMD_PD_DFC_POWER_STATE_SET, slotPower, SIM_DCMD_CHANGES},
};

}  // namespace

std::span<const SimDcmdRow> simEnclosureDcmds()
{
    return kRows;
}
