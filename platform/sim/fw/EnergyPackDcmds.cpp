// Energy pack requests of the simulated firmware: status and detailed status, vital
// product data and properties, each with its populated (and for the properties its
// modifiable) copy in the view of the pack's kind; the properties set, checked field
// by field; and the learn cycle, which runs until its time is up.
#include <cstring>
#include <string>

#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/EnergyPack.h"
#include "wire/qk8/Status.h"

namespace {

// Buffer number of the first record in an answer or a set. The copies that go with it follow in
// the next numbers, so the properties take 2 for the values, 3 for the populated copy and 4 for
// the modifiable one.
constexpr U32 kRecords = 2;
constexpr U16 kNoPack = 0xFFFF;
constexpr U16 kCmdUnsupportedForCtrl = 0x0D;
constexpr U8 kLearnAlreadyInProgress = 1;  // the reason code of a success with information

// Picks the view of the records here. A pack that is present and no battery takes the supercap
// side, so a further kind of pack would need its own branch wherever this is asked.
bool isBattery(const SimEnergyPack& p)
{
    return p.type == QK8_ENERGY_PACK_TYPE_BATTERY;
}

// VPD, properties and a learn cycle need a pack.
bool present(SimDcmd& d)
{
    if (d.ctrl.energyPack.type != QK8_ENERGY_PACK_TYPE_NONE)
        return true;
    // The refusal is set here, so a caller only has to return when the answer is false.
    d.refuseNotFound(kNoPack);
    return false;
}

// Marks a field as populated. The parameter is a reference so that sizeof gives the whole field;
// an array passed by value would decay to a pointer and only the pointer would be overwritten.
template <typename T>
void allOnes(T& field)
{
    memset(&field, 0xFF, sizeof field);
}

// Answers without a pack too, unlike the other handlers here: present() is not asked, and the
// missing pack shows as a status bit.
void status(SimDcmd& d)
{
    const SimEnergyPack& p = d.ctrl.energyPack;
    QK8_ENERGY_PACK_STATUS st{};
    st.energyPackType = p.type;
    st.energyPackSubType = p.subType;
    simSetField<kQk8EnergyPackStatusFieldTable>(&st, "capabilities.manualLearn", p.manualLearn);
    simSetField<kQk8EnergyPackStatusFieldTable>(&st, "capabilities.scheduleLearn", p.scheduleLearn);
    st.voltage = p.voltage;
    st.temperature = p.temperature;
    // The bits the description lists go in first. The learn bit is worked out from the clock and
    // set after them, so it replaces whatever the list said about it.
    for (const std::string& bit : p.status)
        simSetField(&st.fwStatus, kQk8EnergyPackFwStatusFieldTable, bit.c_str(), 1);
    if (p.type == QK8_ENERGY_PACK_TYPE_NONE)
        simSetField<kQk8EnergyPackFwStatusFieldTable>(&st.fwStatus, "packMissing", 1);
    simSetField<kQk8EnergyPackFwStatusFieldTable>(&st.fwStatus, "learnCycleActive", simLearnActive(p, simWorkMs()));
    st.fwStatusErrorMask = p.errorMask;
    st.fwStatusWarningMask = p.warningMask;
    // A learn cycle under way is one to see: a warning, unless the description counts it an error.
    QK8_ENERGY_PACK_FW_STATUS learning{};
    // A scratch status word with just this bit set yields its mask, so the bit's position stays in
    // the field table alone. The warning mask gains the bit whether or not a learn runs now;
    // whether one runs is told by fwStatus.
    simSetField<kQk8EnergyPackFwStatusFieldTable>(&learning, "learnCycleActive", 1);
    if (!(st.fwStatusErrorMask & learning.w))
        st.fwStatusWarningMask |= learning.w;
    d.put(kRecords, st);

    QK8_ENERGY_PACK_DETAILED_STATUS detail{}, populated{};
    detail.batteryStatus.energyPackType = p.type;
    detail.batteryStatus.energyPackSubType = p.subType;
    allOnes(populated.batteryStatus.energyPackType);
    allOnes(populated.batteryStatus.energyPackSubType);
    // For another kind of pack the figures stay zero and unmarked, so only the type and subtype
    // count as populated.
    if (isBattery(p)) {
        auto& b = detail.batteryStatus;
        b.relativeStateOfCharge = p.charge;
        // The model keeps a single charge figure, which serves as both the relative and the
        // absolute state of charge.
        b.absoluteStateOfCharge = p.charge;
        b.remainingCapacity = p.remainingCapacity;
        b.fullChargeCapacity = p.fullChargeCapacity;
        b.cycleCount = p.cycleCount;
        auto& m = populated.batteryStatus;
        allOnes(m.relativeStateOfCharge);
        allOnes(m.absoluteStateOfCharge);
        allOnes(m.remainingCapacity);
        allOnes(m.fullChargeCapacity);
        allOnes(m.cycleCount);
    }
    d.put(kRecords + 1, &detail, sizeof detail);
    d.put(kRecords + 2, &populated, sizeof populated);
}

// The fields both views of the vital product data share, and their populated marks.
template <typename View>
void vpdView(const SimEnergyPack& p, View& v, View& m, U16 View::*serial)
{
    // The two views share these field names except for the serial number, which is why the caller
    // passes that one as a pointer to member. Both v and m must come in zeroed, since only the
    // fields named here are written.
    v.energyPackType = p.type;
    v.energyPackSubType = p.subType;
    v.designCapacity = p.designCapacity;
    v.designVoltage = p.designVoltage;
    v.*serial = p.serial;
    simCopyText(v.mfgName, sizeof v.mfgName, p.manufacturer);
    simCopyText(v.deviceName, sizeof v.deviceName, p.deviceName);
    simCopyText(v.deviceChemistry, sizeof v.deviceChemistry, p.chemistry);
    simCopyText(v.moduleVersion, sizeof v.moduleVersion, p.moduleVersion);
    m.energyPackType = m.energyPackSubType = 0xFF;
    // The date is marked here, but its value is written by vpd(), as its parts are set through a
    // field table that differs between the views.
    allOnes(m.dateOfMfg);
    allOnes(m.designCapacity);
    allOnes(m.designVoltage);
    allOnes(m.*serial);
    allOnes(m.mfgName);
    allOnes(m.deviceName);
    allOnes(m.deviceChemistry);
    allOnes(m.moduleVersion);
}

void vpd(SimDcmd& d)
{
    if (!present(d))
        return;
    const SimEnergyPack& p = d.ctrl.energyPack;
    QK8_ENERGY_PACK_VPD_INFO v{}, m{};
    if (isBattery(p))
        vpdView(p, v.batteryVpd, m.batteryVpd, &decltype(v.batteryVpd)::serialNumber);
    else
        vpdView(p, v.supercapVpd, m.supercapVpd, &decltype(v.supercapVpd)::serialNo);
    // The table must belong to the view filled just above. Both tables know the parts by the same
    // names, so a wrong choice would not show in the names used below.
    const QK8_FIELD_TABLE& date = isBattery(p) ? kQk8BatteryVpdDateFieldTable : kQk8SupercapVpdDateFieldTable;
    simSetField(&v, date, "dateOfMfg.day", p.mfgDay);
    simSetField(&v, date, "dateOfMfg.month", p.mfgMonth);
    simSetField(&v, date, "dateOfMfg.year", p.mfgYear);
    d.put(kRecords, &v, sizeof v);
    d.put(kRecords + 1, &m, sizeof m);
}

// Compares exact field names. propertiesGet and propertiesSet must ask with the same names, or a
// field would be offered as modifiable and then refused, or the other way round.
bool locked(const SimEnergyPack& p, const char* name)
{
    for (const std::string& l : p.locked)
        if (l == name)
            return true;
    return false;
}

// The record as a read returns it. propertiesSet compares what was sent against this same record,
// so one that was read and sent back unchanged matches it. For a pack that is no battery the
// fields after the types stay zero.
QK8_ENERGY_PACK_PROPERTIES values(const SimEnergyPack& p)
{
    QK8_ENERGY_PACK_PROPERTIES v{};
    simRegularHeader(v.batteryProp.header, sizeof v);
    auto& b = v.batteryProp;
    b.energyPackType = p.type;
    b.energyPackSubType = p.subType;
    if (isBattery(p)) {
        b.bbuMode = p.bbuMode;
        b.autoLearnMode = p.autoLearnMode;
        b.learnDelayInterval = p.learnDelayInterval;
        // Filled by position: the mask of units the pack takes, the unit in use, then how many of
        // that unit lie between learns.
        b.execFreq = {p.learnUnits, p.learnUnit, p.learnEvery};
        b.nextExec = p.nextLearnMs;
        b.lastExec = p.lastLearnMs;
    }
    return v;
}

void propertiesGet(SimDcmd& d)
{
    if (!present(d))
        return;
    const SimEnergyPack& p = d.ctrl.energyPack;
    QK8_ENERGY_PACK_PROPERTIES v = values(p), populated{}, modifiable{};
    auto& pb = populated.batteryProp;
    pb.energyPackType = pb.energyPackSubType = 0xFF;
    if (isBattery(p)) {
        // Marks everything after the header in one go, then takes the padding out again, as it
        // holds no value.
        memset(reinterpret_cast<U8*>(&populated) + sizeof(QK8_API_HEADER), 0xFF,
               sizeof populated - sizeof(QK8_API_HEADER));
        memset(pb.pad, 0, sizeof pb.pad);
        auto& mb = modifiable.batteryProp;
        // Only these five fields can be offered. The types, supported units and learn times stay
        // zero here, and propertiesSet refuses a record in which they differ.
        mb.bbuMode = locked(p, "bbuMode") ? 0 : 0xFF;
        mb.autoLearnMode = locked(p, "autoLearnMode") ? 0 : 0xFF;
        mb.learnDelayInterval = locked(p, "learnDelayInterval") ? 0 : 0xFF;
        mb.execFreq.unit = locked(p, "learnUnit") ? 0 : 0xFF;
        mb.execFreq.value = locked(p, "learnEvery") ? 0 : 0xFFFF;
    }
    d.putRaw(kRecords, &v, sizeof v);
    d.put(kRecords + 1, &populated, sizeof populated);
    d.put(kRecords + 2, &modifiable, sizeof modifiable);
}

// A set changes only what the modifiable copy offers, within the units the pack takes.
void propertiesSet(SimDcmd& d)
{
    if (!present(d))
        return;
    SimEnergyPack& p = d.ctrl.energyPack;
    U32 length = 0;
    const U8* data = d.sentBuffer(kRecords, length);
    QK8_ENERGY_PACK_PROPERTIES sent{};
    // A set carries the whole record; a missing buffer or one of another length is refused before
    // anything is read from it.
    if (!data || length != sizeof sent) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    memcpy(&sent, data, sizeof sent);
    QK8_ENERGY_PACK_PROPERTIES now = values(p);
    auto& s = sent.batteryProp;
    auto& n = now.batteryProp;
    // A field passes if it is unchanged, or if the pack is a battery and the field is not locked.
    // With autoLearnMode locked at 0, a sent 0 passes and a sent 1 is refused.
    auto kept = [&](bool same, const char* name) { return same || (isBattery(p) && !locked(p, name)); };
    // Fields no set may alter, padding included: they must come back just as they were read.
    bool fixedSame = s.energyPackType == n.energyPackType && s.energyPackSubType == n.energyPackSubType &&
                     s.execFreq.supportedUnits == n.execFreq.supportedUnits && s.nextExec == n.nextExec &&
                     s.lastExec == n.lastExec && !memcmp(s.pad, n.pad, sizeof s.pad);
    // The checks are complete before the first store below, so a refused set leaves the pack as it
    // was. A learn unit of 0 passes the last check; another must share a bit with learnUnits: with
    // 0x6, unit 0x2 passes and 0x1 does not.
    bool ok = ak8HeaderType(s.header.info) == AK8_API_HEADER_TYPE_REGULAR &&
              s.header.availableSizeInBytes == sizeof sent && fixedSame && kept(s.bbuMode == n.bbuMode, "bbuMode") &&
              kept(s.autoLearnMode == n.autoLearnMode, "autoLearnMode") &&
              kept(s.learnDelayInterval == n.learnDelayInterval, "learnDelayInterval") &&
              kept(s.execFreq.unit == n.execFreq.unit, "learnUnit") &&
              kept(s.execFreq.value == n.execFreq.value, "learnEvery") &&
              (!s.execFreq.unit || (s.execFreq.unit & p.learnUnits));
    if (!ok) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // Reached only with an unchanged record, which succeeds without marking a change, so there is
    // nothing to save.
    if (!isBattery(p))
        return;
    p.bbuMode = s.bbuMode;
    // Automatic learn disabled: the learn that was due is not run, nor promised.
    const bool wasDisabled = p.autoLearnMode == QK8_AUTO_LEARN_MODE_DISABLED;
    // Only the step from enabled to disabled drops the promised time; a set that finds the mode
    // already disabled leaves it alone.
    if (s.autoLearnMode == QK8_AUTO_LEARN_MODE_DISABLED && !wasDisabled)
        p.nextLearnMs = 0;
    p.autoLearnMode = s.autoLearnMode;
    p.learnDelayInterval = s.learnDelayInterval;
    // Unit and count are stored before the schedule is taken up again below, because
    // simScheduleNextLearn works from the pack itself.
    p.learnUnit = s.execFreq.unit;
    p.learnEvery = s.execFreq.value;
    // Taken up again, the schedule promises its next learn, as the end of a learn does.
    if (wasDisabled && s.autoLearnMode != QK8_AUTO_LEARN_MODE_DISABLED && p.scheduleLearn && !p.learnStartedMs)
        simScheduleNextLearn(p, simWorkMs());
    d.changed = true;
}

// Starts a learn cycle by hand; the reference check has been made by then.
void learnStart(SimDcmd& d)
{
    if (!present(d))
        return;
    SimEnergyPack& p = d.ctrl.energyPack;
    // Read once, so that the check for a running learn and the start stamp use the same moment.
    U64 t = simWorkMs();
    if (!p.manualLearn) {
        d.refuse(kCmdUnsupportedForCtrl);
        return;
    }
    // One learn at a time: the answer says that one is under way.
    if (simLearnActive(p, t)) {
        // The reason is filled in through the named view and handed on as the two raw words that
        // lie over it.
        QK8_DCMD_STAT_EXT_DATA ext{};
        ext.okWithInfo.cmdExtStatus = QK8_DCMD_STAT_EXT_OPERATION_IN_PROGRESS;
        ext.okWithInfo.reasonCode = kLearnAlreadyInProgress;
        d.refuse(QK8_DCMD_STAT_OK_WITH_INFO, ext.w[0], ext.w[1]);
        return;
    }
    // The start time is the whole record of a running learn here; whether it still runs is worked
    // out from it and the work time.
    p.learnStartedMs = t;
    // From now on a request that carries the old reference is refused with an invalid sequence
    // number, so the program has to read again first.
    d.ctrl.bumpRef();
    d.changed = true;
}

// The flag decides whether managementRequest takes the change guard before the handler runs and
// saves after it. A handler that sets d.changed therefore needs SIM_DCMD_CHANGES.
const SimDcmdRow kRows[] = {
    {QK8_DCMD_EPACK_STATUS_GET, status, SIM_DCMD_READS},
    {QK8_DCMD_EPACK_VPD_GET, vpd, SIM_DCMD_READS},
    {QK8_DCMD_EPACK_LEARN_CYCLE_START, learnStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_EPACK_PROP_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_EPACK_PROP_SET, propertiesSet, SIM_DCMD_CHANGES},
};

}  // namespace

std::span<const SimDcmdRow> simEnergyPackDcmds()
{
    return kRows;
}
