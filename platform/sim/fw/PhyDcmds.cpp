// SAS phy and PCIe lane requests of the simulated firmware: what is connected to each
// phy and lane with its speeds and limits, and new limits within the speeds each one
// supports (the controller reference has been checked by then).
#include "platform/sim/fw/Dcmd.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Phy.h"
#include "wire/qk8/Status.h"

namespace {

// Two requests report the model's phys and lanes as arrays of records, and two set new speed
// limits on them; buffer 2 carries the records either way. A setter gets its elements from
// controls, checks each against the model, and applies them only when all have passed, so a
// refused request changes nothing. A speed is a single bit: it is tested against the supported
// mask with & and ordered against other speeds as a number.
constexpr U32 kRecords = 2;

// Clearing the lowest set bit must leave nothing: 4 & 3 is 0 and passes, 6 & 5 is 4 and fails.
// Zero is refused separately.
bool singleBit(U32 v)
{
    return v && !(v & (v - 1));
}

void sasPhys(SimDcmd& d)
{
    std::vector<QK8_SAS_PHY_CONNECTION> out;
    for (const SimSasPhy& phy : d.ctrl.sasPhys) {
        // A phy set off negotiates nothing and reaches no device, whatever is cabled to it.
        SimSasPhy p = phy;
        // Only the copy is cleared, so the model keeps the attached device and speed for when the
        // phy is on again. The limits, receptacle and port number are still reported.
        if (p.disabled) {
            p.speed = 0;
            p.portValid = false;
            p.sasAddress = 0;
            p.deviceType = 0;
            p.sata = false;
            p.initiators = p.targets = 0;
        }
        QK8_SAS_PHY_CONNECTION c{};
        c.phyNumber = p.number;
        c.currentSpeed = p.speed;
        c.minLinkSpeed = p.minSpeed;
        c.maxLinkSpeed = p.maxSpeed;
        c.receptacleIndex = p.receptacle;
        simSetField<kQk8SasPhyConnectionFieldTable>(&c, "info.disabled", p.disabled);
        simSetField<kQk8SasPhyConnectionFieldTable>(&c, "info.portNumberValid", p.portValid);
        c.attachedDevice.sasAddr = p.sasAddress;
        simSetField<kQk8SasPhyConnectionFieldTable>(&c, "attachedDevice.deviceType", p.deviceType);
        simSetField<kQk8SasPhyConnectionFieldTable>(&c, "attachedDevice.deviceIsSata", p.sata);
        constexpr const QK8_FIELD_TABLE& t = kQk8SasPhyConnectionFieldTable;
        // The order of the names is the order of the mask bits: bit 0 is SMP, bit 1 STP and bit 2
        // SSP. An initiators value of 5 sets the SMP and SSP fields. The targets below must keep
        // the same order.
        static constexpr const QK8_FIELD* initiators[] = {&qk8TableField(t, "attachedDevice.smpInitiator"),
                                                          &qk8TableField(t, "attachedDevice.stpInitiator"),
                                                          &qk8TableField(t, "attachedDevice.sspInitiator")};
        static constexpr const QK8_FIELD* targets[] = {&qk8TableField(t, "attachedDevice.smpTarget"),
                                                       &qk8TableField(t, "attachedDevice.stpTarget"),
                                                       &qk8TableField(t, "attachedDevice.sspTarget")};
        for (U32 i = 0; i < 3; ++i) {
            qk8SetField(&c, *initiators[i], (p.initiators >> i) & 1);
            qk8SetField(&c, *targets[i], (p.targets >> i) & 1);
        }
        c.supportedLinkSpeed = p.supported;
        c.sasPortNumber = p.port;
        out.push_back(c);
    }
    d.putArray(kRecords, out);
}

void pcieLanes(SimDcmd& d)
{
    std::vector<QK8_PCIE_LANE_CONNECTION> out;
    for (const SimPcieLane& l : d.ctrl.pcieLanes) {
        // No cleared copy is made here as for phys, so each field that depends on the link tests
        // disabled itself; a new field of that kind needs the same test.
        QK8_PCIE_LANE_CONNECTION c{};
        c.phyNumber = l.number;
        c.currentSpeed = l.disabled ? 0 : l.speed;  // a lane set off, as a phy, links nothing
        c.maxLinkSpeed = l.maxSpeed;
        c.receptacleIndex = l.receptacle;
        simSetField<kQk8PcieLaneConnectionFieldTable>(&c, "info.disabled", l.disabled);
        simSetField<kQk8PcieLaneConnectionFieldTable>(&c, "info.currentClockMode", l.clockMode);
        c.attachedDevice.wwid = l.disabled ? 0 : l.wwid;
        simSetField<kQk8PcieLaneConnectionFieldTable>(&c, "attachedDevice.deviceType", l.disabled ? 0 : l.deviceType);
        c.supportedLinkSpeed = l.supported;
        c.pcieLinkNumber = l.link;
        c.clockMapId = l.clockMapId;
        out.push_back(c);
    }
    d.putArray(kRecords, out);
}

// The control array a setter sent, its elements of `size` bytes; null (refused) when it
// does not describe itself.
const U8* controls(SimDcmd& d, U32 size, U16& count)
{
    U32 length = 0;
    const U8* data = d.sentBuffer(kRecords, length);
    QK8_ARRAY_HEADER h{};
    // With no buffer or one shorter than the header, the count stays 0 and the test below refuses
    // the request.
    if (data && length >= sizeof h)
        memcpy(&h, data, sizeof h);
    // An empty array is refused too. Bytes beyond the announced elements are allowed; only too few
    // are an error.
    if (!data || !h.availableNumberOfElements ||
        length < sizeof h + static_cast<U32>(h.availableNumberOfElements) * size) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return nullptr;
    }
    count = h.availableNumberOfElements;
    return data + sizeof h;
}

// Zero is kept, so a new limit never gives a speed to a phy or lane without a link. Otherwise 8
// within 2 to 4 becomes 4, and 1 becomes 2.
U8 clamp(U8 speed, U8 low, U8 high)
{
    if (!speed)
        return 0;  // nothing attached
    return speed < low ? low : speed > high ? high : speed;
}

// Every element is checked before any phy changes.
void sasSpeeds(SimDcmd& d)
{
    U16 n = 0;
    const U8* e = controls(d, sizeof(QK8_SAS_LINK_SPEED_CONTROL), n);
    if (!e)
        return;
    // The pointers lead into the controller's own phys, so that list must not grow or shrink
    // before the changes are applied.
    std::vector<std::pair<SimSasPhy*, QK8_SAS_LINK_SPEED_CONTROL>> changes;
    for (U16 i = 0; i < n; ++i) {
        QK8_SAS_LINK_SPEED_CONTROL c;
        // The element is copied out because the sent bytes need not be aligned for the structure.
        memcpy(&c, e + i * sizeof c, sizeof c);
        SimSasPhy* phy = nullptr;
        for (SimSasPhy& p : d.ctrl.sasPhys)
            if (p.number == c.phyNumber)
                phy = &p;
        // The null test comes first, as the later ones read the phy. Equal limits are accepted and
        // pin the phy to one speed.
        if (!phy || !singleBit(c.minLinkSpeed) || !singleBit(c.maxLinkSpeed) || c.minLinkSpeed > c.maxLinkSpeed ||
            !(phy->supported & c.minLinkSpeed) || !(phy->supported & c.maxLinkSpeed)) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
        changes.push_back({phy, c});
    }
    for (auto& [phy, c] : changes) {
        phy->minSpeed = c.minLinkSpeed;
        phy->maxSpeed = c.maxLinkSpeed;
        // The speed moves only when it lies outside the new limits: a phy at 8 limited to 4 drops
        // to 4, and raising the limit to 8 later leaves it at 4.
        phy->speed = clamp(phy->speed, phy->minSpeed, phy->maxSpeed);
    }
    d.ctrl.bumpRef();
    d.changed = true;
}

void pcieSpeeds(SimDcmd& d)
{
    U16 n = 0;
    const U8* e = controls(d, sizeof(QK8_PCIE_LINK_SPEED_CONTROL), n);
    if (!e)
        return;
    std::vector<QK8_PCIE_LINK_SPEED_CONTROL> changes;
    for (U16 i = 0; i < n; ++i) {
        QK8_PCIE_LINK_SPEED_CONTROL c;
        memcpy(&c, e + i * sizeof c, sizeof c);
        // A control names a link, not a lane, so every lane of that link must support the speed.
        // One lane without it refuses the whole request.
        bool any = false, fits = singleBit(c.maxLinkSpeed);
        for (const SimPcieLane& l : d.ctrl.pcieLanes)
            if (l.link == c.pcieLinkNumber) {
                any = true;
                fits = fits && (l.supported & c.maxLinkSpeed);
            }
        // An unknown link has to be caught by any, because with no lane to test, fits would stay
        // true for a single-bit speed.
        if (!any || !fits) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
        changes.push_back(c);
    }
    for (const QK8_PCIE_LINK_SPEED_CONTROL& c : changes)
        for (SimPcieLane& l : d.ctrl.pcieLanes)
            if (l.link == c.pcieLinkNumber) {
                l.maxSpeed = c.maxLinkSpeed;
                // There is no lower limit for lanes, so 0 is passed as the low bound and the speed
                // can only fall.
                l.speed = clamp(l.speed, 0, l.maxSpeed);
            }
    // This is reached only after all changes are applied, once per request, however many elements
    // it had.
    d.ctrl.bumpRef();
    d.changed = true;
}

// The two setters are the handlers that write the model, and their rows are marked as changes; the
// getters only read it.
const SimDcmdRow kRows[] = {
    {QK8_DCMD_SAS_PHY_CONNECTIONS_GET, sasPhys, SIM_DCMD_READS},
    {QK8_DCMD_SAS_PHY_LINK_SPEED_SET, sasSpeeds, SIM_DCMD_CHANGES},
    {QK8_DCMD_PCIE_LANE_CONNECTIONS_GET, pcieLanes, SIM_DCMD_READS},
    {QK8_DCMD_PCIE_LANE_SPEED_SET, pcieSpeeds, SIM_DCMD_CHANGES},
};

}  // namespace

std::span<const SimDcmdRow> simPhyDcmds()
{
    return kRows;
}
