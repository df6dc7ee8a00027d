// The SMP answers of an enclosure's expander, in wire order, from the same layout as
// the topology pages: REPORT GENERAL, REPORT MANUFACTURER INFORMATION, DISCOVER, REPORT
// PHY ERROR LOG, REPORT EXPANDER ROUTE TABLE LIST and the vendor EDFB and secure-state
// reports.
#include <algorithm>

#include "platform/sim/dev/SimDevices.h"
#include "wire/BigEndian.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U8 kResultUnknownFunction = 0x01;
constexpr U8 kResultPhyVacant = 0x10;
constexpr U8 kReportManufacturer = 0x01, kReportPhyErrorLog = 0x11, kRouteTableList = 0x22, kEdfb = 0x43,
             kSecureState = 0x44;
constexpr U8 kRate1G5 = 0x08, kRate12G = 0x0B;
constexpr U64 kExtraRouteBase = 0x52E5A7F000000000ull;

struct Attached {
    U8 type = 0;  // 0 none, 1 end device, 2 expander
    U64 sasAddress = 0;
    U8 phy = 0;
    U8 rate = 0;
    bool sata = false, ssp = false, initiator = false, virtualPhy = false;
};

// What the phys of an expander face. A walk over all of them (the route table, the EDFB
// report) first indexes the drives by their slot, so that it costs the drives once and not
// once per phy; a single phy looks its drive up.
class Faces {
 public:
    Faces(const SimInstance& inst, const SimEnclosure& e, bool walk)
        : inst_(inst), c_(inst.ctrl), e_(e), sesPhy_(simExpanderSesPhy(e)), phys_(simExpanderPhys(e)), indexed_(walk)
    {
        if (!walk)
            return;
        bySlot_.assign(sesPhy_ - kSimExpanderWidePort, nullptr);
        // As for a single phy, the last drive listed in a slot is the one its phy faces.
        for (const SimDrive& d : c_.drives)
            if (d.slot < bySlot_.size() && facing(d))
                bySlot_[d.slot] = &d;
    }
    U16 phys() const { return phys_; }
    U16 sesPhy() const { return sesPhy_; }
    // What phy `p` faces.
    Attached at(U16 p) const
    {
        Attached a;
        // An expander behind another faces it on its first phy.
        if (e_.expander.behind != kSimNoEnclosure && p < kSimExpanderWidePort) {
            for (const SimEnclosure& up : c_.enclosures)
                if (up.id == e_.expander.behind && p == 0) {
                    a.type = 2;
                    a.sasAddress = simExpanderAddress(c_, up);
                    a.phy = e_.expander.behindPhy;
                    a.rate = kRate12G;
                }
            return a;
        }
        for (const SimEnclosure& down : c_.enclosures)
            if (down.expander.behind == e_.id && down.expander.behindPhy == p) {
                a.type = 2;
                a.sasAddress = simExpanderAddress(c_, down);
                a.rate = kRate12G;
                return a;
            }
        if (p < kSimExpanderWidePort) {
            // The wide port's phys face the controller phys they are cabled to.
            const std::vector<U8> uplink = simUplinkPhys(c_, e_);
            if (p < uplink.size() && c_.phyLinks(uplink[p])) {
                a.type = 1;
                a.sasAddress = c_.sasAddress;
                a.phy = uplink[p];
                a.rate = kRate12G;
                a.initiator = true;
            }
        } else if (p > sesPhy_) {
            a.virtualPhy = true;  // the virtual phys after the SES device's face nothing
        } else if (p == sesPhy_) {
            if (e_.sesId != 0xFFFF) {
                SimDeviceRef ref;
                ref.kind = SimDeviceRef::Ses;
                ref.enclosure = &e_;
                a.type = 1;
                a.sasAddress = simDeviceSasAddress(inst_, ref);
                a.rate = kRate12G;
                a.ssp = true;
                a.virtualPhy = true;
            }
        } else if (const SimDrive* d = driveIn(static_cast<U16>(p - kSimExpanderWidePort))) {
            SimDeviceRef ref;
            ref.kind = SimDeviceRef::Drive;
            ref.drive = d;
            ref.target.persistentId = d->id;
            a.type = 1;
            a.sasAddress = simDeviceSasAddress(inst_, ref);
            a.sata = d->iface == SimInterface::SATA;
            a.ssp = !a.sata;
            a.rate = simDriveLinkRate(*d);
        }
        return a;
    }

 private:
    // A SAS or SATA drive of this enclosure the controller sees (NVMe drives sit on no phy).
    bool facing(const SimDrive& d) const
    {
        return d.enclosure == e_.id && d.iface != SimInterface::NVMe && c_.present(d);
    }
    const SimDrive* driveIn(U16 slot) const
    {
        if (indexed_)
            return bySlot_[slot];
        const SimDrive* found = nullptr;
        for (const SimDrive& d : c_.drives)
            if (d.slot == slot && facing(d))
                found = &d;
        return found;
    }

    const SimInstance& inst_;
    const SimController& c_;
    const SimEnclosure& e_;
    const U16 sesPhy_, phys_;
    const bool indexed_;
    std::vector<const SimDrive*> bySlot_;  // a walk's drive of each slot phy
};

// The route entries: every end device behind the expander's own phys, then the extra
// ones of the description.
struct Route {
    U64 sasAddress;
    U16 phy;
};
std::vector<Route> routesOf(const SimInstance& inst, const SimEnclosure& e)
{
    std::vector<Route> out;
    const Faces faces(inst, e, true);
    for (U16 p = kSimExpanderWidePort; p < faces.phys(); ++p) {
        const Attached a = faces.at(p);
        if (a.type != 0)
            out.push_back({a.sasAddress, p});
    }
    const U16 slotPhys = simExpanderSlotPhys(e);
    for (U16 i = 0; i < e.expander.extraRoutes; ++i)
        out.push_back({kExtraRouteBase + i, static_cast<U16>(kSimExpanderWidePort + i % slotPhys)});
    return out;
}

bool vacant(const SimEnclosure& e, U16 phy)
{
    const auto& v = e.expander.vacantPhys;
    return phy >= simExpanderPhys(e) || std::find(v.begin(), v.end(), phy) != v.end();
}

}  // namespace

U8 simDriveLinkRate(const SimDrive& d)
{
    // The drive speed codes 1 (1.5G) to 5 (22.5G) run in the rate codes' order.
    return d.linkSpeed >= QK8_PD_SPEED_1p5G && d.linkSpeed <= QK8_PD_SPEED_22_5G
               ? static_cast<U8>(kRate1G5 + d.linkSpeed - QK8_PD_SPEED_1p5G)
               : 0;
}

U16 simExpanderSlotPhys(const SimEnclosure& e)
{
    constexpr U16 kMostPhys = 255;
    const U16 room = kMostPhys - kSimExpanderWidePort - 1 - (simIsJoxenExpander(e) ? kSimJoxenVirtualPhys : 0);
    return std::min<U16>(e.slots, room);
}

U16 simExpanderSesPhy(const SimEnclosure& e)
{
    return static_cast<U16>(kSimExpanderWidePort + simExpanderSlotPhys(e));
}

U16 simExpanderPhys(const SimEnclosure& e)
{
    return static_cast<U16>(simExpanderSesPhy(e) + 1 + (simIsJoxenExpander(e) ? kSimJoxenVirtualPhys : 0));
}

SimBytes simSmpAnswer(const SimInstance& inst, const SimEnclosure& e, const U8* request, U32 length)
{
    const U8 function = length > 1 ? request[1] : 0xFF;
    const U8 phy = length > 9 ? request[9] : 0;
    // Each answer is made at its own size at once: the release build's flow checks
    // misread a frame grown from its four-byte header.
    SimBytes b;
    auto frame = [&b, function](size_t size) {
        b.assign(size, 0);
        b[0] = SMP_FRAME_TYPE_RESPONSE;
        b[1] = function;
    };
    switch (function) {
    case SMP_REPORT_GENERAL: {
        frame(72);
        if (e.expander.reportGeneralResult) {
            b[2] = e.expander.reportGeneralResult;
            break;
        }
        const U16 phys = e.expander.reportsNoPhys ? 0 : simExpanderPhys(e);
        b[9] = static_cast<U8>(std::min<U16>(phys, 255));
        wirePutBe(&b[12], e.logicalId, 8);
        b[36] = e.expander.zoned ? 0x01 : 0;
        wirePutBe(&b[38], routesOf(inst, e).size(), 2);
        break;
    }
    case kReportManufacturer:
        frame(60);
        b[2] = e.expander.manufacturerResult;
        std::copy_n("JOXEN   ", 8, &b[12]);
        std::copy_n("JX EXPANDER     ", 16, &b[20]);
        std::copy_n("0417", 4, &b[36]);
        wirePutBe(&b[48], e.expander.componentId, 2);
        b[50] = e.expander.componentRevision;
        break;
    case SMP_DISCOVER: {
        frame(120);
        b[9] = phy;
        if (vacant(e, phy)) {
            b[2] = kResultPhyVacant;
            break;
        }
        const Attached a = Faces(inst, e, false).at(phy);
        b[12] = static_cast<U8>(a.type << 4);
        b[13] = a.type ? a.rate : 0;
        b[14] = a.initiator ? 0x0E : 0;  // SMP, STP and SSP initiator
        b[15] = static_cast<U8>((a.sata ? 0x01 : 0) | (a.ssp ? 0x08 : 0));
        wirePutBe(&b[16], simExpanderAddress(inst.ctrl, e), 8);
        wirePutBe(&b[24], a.sasAddress, 8);
        b[32] = a.phy;
        b[40] = static_cast<U8>(kRate1G5 << 4 | kRate1G5);
        b[41] = static_cast<U8>(kRate12G << 4 | kRate12G);
        b[42] = static_cast<U8>(phy % 4);  // phy change count
        b[43] = a.virtualPhy ? 0x80 : 0;
        b[44] = phy < kSimExpanderWidePort ? 1 : 0;  // subtractive towards the controller
        b[94] = a.type ? a.rate : 0;
        break;
    }
    case kReportPhyErrorLog: {
        frame(28);
        b[9] = phy;
        if (vacant(e, phy)) {
            b[2] = kResultPhyVacant;
            break;
        }
        // Counters that differ per phy; the loss of sync count fills all four bytes.
        wirePutBe(&b[12], phy, 4);
        wirePutBe(&b[16], 2u * phy, 4);
        wirePutBe(&b[20], 0x01000000u + phy, 4);
        wirePutBe(&b[24], phy % 2, 4);
        break;
    }
    case kRouteTableList: {
        const U16 asked = length > 9 ? wireBe16(request + 8) : 0;
        const U16 start = length > 11 ? wireBe16(request + 10) : 0;
        const std::vector<Route> routes = routesOf(inst, e);
        const size_t n = start < routes.size() ? std::min<size_t>(asked, routes.size() - start) : 0;
        frame(32 + 16 * n);
        b[11] = e.expander.routeCountClaim ? e.expander.routeCountClaim : static_cast<U8>(n);
        for (size_t k = 0; k < n; ++k) {
            const Route& r = routes[start + k];
            U8* d = &b[32 + 16 * k];
            wirePutBe(d, r.sasAddress, 8);
            d[13 - r.phy / 8] = static_cast<U8>(1u << (r.phy % 8));
        }
        break;
    }
    case kEdfb: {
        frame(104);
        b[5] = 0x20;  // SSP frames
        b[6] = 0x10;  // STP frames
        b[7] = 0x01;  // enabled
        const Faces faces(inst, e, true);
        for (U16 p = kSimExpanderWidePort; p < faces.sesPhy() && p < 256; ++p)
            if (faces.at(p).type != 0)
                b[39 - p / 8] = static_cast<U8>(b[39 - p / 8] | 1u << (p % 8));
        break;
    }
    case kSecureState:
        frame(8);
        wirePutBe(&b[4], e.expander.secureState, 4);
        break;
    default:
        frame(4);
        b[2] = kResultUnknownFunction;
        break;
    }
    b[3] = static_cast<U8>((b.size() - 4) / 4);
    return b;
}
