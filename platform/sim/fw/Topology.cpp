// The SAS and PCIe topology pages of the simulated controller, made from its model:
// each enclosure behind an expander on a wide port of four controller phys (or, for a
// controller whose drives sit on its own phys, each drive on a phy), the enclosure's
// SES device on the expander's last phy, and the NVMe drives on PCIe phys where no
// SAS phy is in use (or behind one PCIe switch).
#include "platform/sim/fw/Topology.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Pages.h"
#include "wire/Ak8TopologyRecords.h"
#include "wire/MpiPhyPages.h"

namespace {

constexpr U8 kWidePort = kSimExpanderWidePort;
constexpr U16 kExpanderHandle = 0x0010;
constexpr U16 kSwitchHandle = 0x0030;
constexpr U16 kDriveHandle = 0x0100;  // preferred handles of devices the driver does not list
constexpr U16 kSesHandle = 0x0200;
constexpr U8 kLinkRate12G = 0xB0;  // the logical rate in bits 4-7
constexpr U8 kLinkDisabled = 0x10;

struct Link {
    U16 handle = 0;
    U8 attachedPhy = 0;
    bool controller = false;  // cabled to the controller phy `attachedPhy`
    U8 rate = kLinkRate12G;   // a drive's: the rate its link runs at
};

struct Expander {
    U16 handle;
    U8 port;
    U64 sasAddress;
    std::vector<Link> phys;
};

struct Layout {
    std::map<U16, MPI3_DEVICE_PAGE0> devices;
    std::vector<U16> sasPhys, pciePhys;  // attached handle per controller phy (0 none)
    std::vector<U8> sasRates;            // negotiated rate per controller phy with a device
    std::vector<U8> sasPorts;            // IO unit port per controller phy
    std::vector<Expander> expanders;
    std::vector<U16> switchPorts;  // attached handle per port
    U8 switchPort = 0;
    U16 switchHandle = 0;
};

MPI3_DEVICE_PAGE0 sasDevice(U16 handle, U16 parent, U16 id, U64 sasAddress, U64 wwid, U16 info, U8 phy)
{
    MPI3_DEVICE_PAGE0 p{};
    p.DevHandle = handle;
    p.ParentDevHandle = parent;
    p.PersistentID = id;
    p.WWID = wwid;
    p.DeviceForm = MPI3_DEVICE_DEVFORM_SAS_SATA;
    p.DeviceSpecific.SasSataFormat.SASAddress = sasAddress;
    p.DeviceSpecific.SasSataFormat.DeviceInfo = info;
    p.DeviceSpecific.SasSataFormat.PhyNum = phy;
    return p;
}

MPI3_DEVICE_PAGE0 pageOf(const SimInstance& inst, const SimDeviceRef& dev)
{
    MPI3_DEVICE_PAGE0 p{};
    SimBytes b = simDevicePageOf(inst, dev);
    memcpy(&p, b.data(), std::min(b.size(), sizeof p));
    return p;
}

// The logical rate of a drive's link, in bits 4-7.
U8 linkRate(const SimDrive& d)
{
    return static_cast<U8>(simDriveLinkRate(d) << 4);
}

// A SAS or SATA device placed on a phy (of the controller when `parent` is 0).
void placeSas(Layout& l, U16 handle, U16 parent, U8 phy)
{
    MPI3_DEVICE_PAGE0& p = l.devices[handle];
    p.ParentDevHandle = parent;
    p.DeviceSpecific.SasSataFormat.PhyNum = phy;
}

Layout layoutOf(const SimInstance& inst)
{
    const SimController& c = inst.ctrl;
    Layout l;
    // The driver's devices keep its handles; the drives and SES devices it does not
    // list get handles of their own, then the expanders and the switch.
    std::set<U16> used;
    std::map<const SimDrive*, U16> driveHandles;
    std::map<const SimEnclosure*, U16> sesHandles;
    for (const SimDeviceRef& r : simDeviceList(inst)) {
        if (r.kind == SimDeviceRef::None)
            continue;
        l.devices[r.target.devHandle] = pageOf(inst, r);
        used.insert(r.target.devHandle);
        if (r.kind == SimDeviceRef::Drive)
            driveHandles[r.drive] = r.target.devHandle;
        else if (r.kind == SimDeviceRef::Ses)
            sesHandles[r.enclosure] = r.target.devHandle;
    }
    auto freeHandle = [&](U16 preferred) {
        while (used.count(preferred))
            ++preferred;
        used.insert(preferred);
        return preferred;
    };
    auto unlisted = [&](SimDeviceRef r, U16 preferred, U16 id) {
        r.target = {freeHandle(preferred), id, 0xFFFF, 0xFF};
        l.devices[r.target.devHandle] = pageOf(inst, r);
        return r.target.devHandle;
    };
    for (size_t i = 0; i < c.drives.size(); ++i)
        if (!driveHandles.count(&c.drives[i]) && c.reached(c.drives[i])) {
            SimDeviceRef r;
            r.kind = SimDeviceRef::Drive;
            r.drive = &c.drives[i];
            driveHandles[&c.drives[i]] = unlisted(r, static_cast<U16>(kDriveHandle + i), c.drives[i].id);
        }
    for (size_t k = 0; k < c.enclosures.size(); ++k)
        if (c.enclosures[k].sesId != 0xFFFF && !sesHandles.count(&c.enclosures[k]) && c.reached(c.enclosures[k])) {
            SimDeviceRef r;
            r.kind = SimDeviceRef::Ses;
            r.enclosure = &c.enclosures[k];
            sesHandles[&c.enclosures[k]] = unlisted(r, static_cast<U16>(kSesHandle + k), c.enclosures[k].sesId);
        }
    U8 phys = std::max(c.phys, kSimMinControllerPhys);
    l.sasPhys.assign(phys, 0);
    l.sasRates.assign(phys, kLinkRate12G);
    l.pciePhys.assign(phys, 0);
    std::vector<bool> placed(c.drives.size(), false);
    std::vector<bool> cabled(phys, false);  // controller phys cabled to an expander

    l.sasPorts.assign(phys, 0);
    U8 nextPort = 0;
    size_t groups = 0;                  // groups of four controller phys taken by expanders
    std::map<U16, size_t> byEnclosure;  // expander of an enclosure id
    // An enclosure's expander with its drives and SES device; `parent` the expander it
    // hangs on (none: the controller).
    auto addExpander = [&](size_t k, const Expander* parent) {
        const SimEnclosure& e = c.enclosures[k];
        Expander x{freeHandle(static_cast<U16>(kExpanderHandle + k)), parent ? parent->port : nextPort,
                   simExpanderAddress(c, e), std::vector<Link>(simExpanderPhys(e))};
        const U16 parentHandle = parent ? parent->handle : 0;
        l.devices[x.handle] = sasDevice(x.handle, parentHandle, 0xFFFF, x.sasAddress, x.sasAddress,
                                        MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH, 0);
        for (size_t i = 0; i < c.drives.size(); ++i) {
            const SimDrive& d = c.drives[i];
            if (placed[i] || d.enclosure != e.id || d.iface == SimInterface::NVMe || d.slot >= simExpanderSlotPhys(e))
                continue;
            U16 h = driveHandles[&d];
            U8 phy = static_cast<U8>(kWidePort + d.slot);
            x.phys[phy] = {h, 0, false, linkRate(d)};
            placeSas(l, h, x.handle, phy);
            placed[i] = true;
        }
        if (sesHandles.count(&e)) {
            U16 h = sesHandles[&e];
            U8 phy = static_cast<U8>(simExpanderSesPhy(e));
            x.phys[phy] = {h, 0};
            placeSas(l, h, x.handle, phy);
        }
        return x;
    };
    if (!c.directAttach) {
        // On the controller: four phys each, over as many IO unit ports as the
        // expander asks for.
        for (size_t k = 0; k < c.enclosures.size(); ++k) {
            const SimExpander& ex = c.enclosures[k].expander;
            const std::vector<U8> uplink = simUplinkPhys(c, c.enclosures[k]);
            if (uplink.empty())
                continue;
            // Its phys stay cabled to it; one set off links nothing, and with all of
            // them off the controller reaches nothing behind it.
            const bool reached = c.reached(c.enclosures[k]);
            Expander x = reached ? addExpander(k, nullptr) : Expander{};
            const U8 ports = std::max<U8>(ex.ports, 1);
            for (U8 n = 0; n < uplink.size(); ++n) {
                const size_t at = uplink[n];
                cabled[at] = true;
                l.sasPorts[at] = static_cast<U8>(nextPort + n * ports / kWidePort);
                if (reached && c.phyLinks(static_cast<U8>(at))) {
                    l.sasPhys[at] = x.handle;
                    x.phys[n] = {0, static_cast<U8>(at), true};
                }
            }
            nextPort = static_cast<U8>(nextPort + ports);
            ++groups;
            if (!reached)
                continue;
            byEnclosure[c.enclosures[k].id] = l.expanders.size();
            l.expanders.push_back(x);
        }
        // Behind another expander: its first phy on that one's phy.
        for (size_t k = 0; k < c.enclosures.size(); ++k) {
            const SimExpander& ex = c.enclosures[k].expander;
            if (ex.behind == kSimNoEnclosure)
                continue;
            auto parent = byEnclosure.find(ex.behind);
            if (parent == byEnclosure.end())
                continue;
            const size_t up = parent->second;
            Expander x = addExpander(k, &l.expanders[up]);
            x.phys[0] = {l.expanders[up].handle, ex.behindPhy};
            l.expanders[up].phys[ex.behindPhy] = {x.handle, 0};
            l.expanders.push_back(x);
        }
    }
    // The other phys: one port per four, after those of the expanders.
    for (size_t at = groups * kWidePort; at < phys; ++at)
        l.sasPorts[at] = static_cast<U8>(nextPort + at / kWidePort - groups);
    // The other SAS and SATA drives on the controller's free phys, in order.
    size_t phy = 0;
    for (size_t i = 0; i < c.drives.size(); ++i) {
        const SimDrive& d = c.drives[i];
        if (placed[i] || d.iface == SimInterface::NVMe || !c.reached(d))
            continue;
        while (phy < phys && (l.sasPhys[phy] || cabled[phy]))
            ++phy;
        if (phy == phys)
            break;
        U16 h = driveHandles[&d];
        l.sasPhys[phy] = h;
        l.sasRates[phy] = linkRate(d);
        placeSas(l, h, 0, static_cast<U8>(phy));
        placed[i] = true;
    }
    // NVMe drives on PCIe phys no SAS phy uses (the controller walks a phy's PCIe side
    // only when its SAS side has nothing), or behind a switch on the first of them.
    std::vector<size_t> freePhys;
    for (size_t p = 0; p < phys; ++p)
        if (!l.sasPhys[p] && !cabled[p])
            freePhys.push_back(p);
    size_t next = 0;
    bool behindSwitch = c.pcieSwitch && !freePhys.empty();
    if (behindSwitch) {
        l.switchPort = static_cast<U8>(freePhys[0]);
        l.switchHandle = freeHandle(kSwitchHandle);
        l.pciePhys[freePhys[0]] = l.switchHandle;
        MPI3_DEVICE_PAGE0& p = l.devices[l.switchHandle];
        p.DevHandle = l.switchHandle;
        p.PersistentID = 0xFFFF;
        p.WWID = c.sasAddress + 0x200;
        p.DeviceForm = MPI3_DEVICE_DEVFORM_PCIE;
        p.DeviceSpecific.PcieFormat.DeviceInfo = MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH;
        l.switchPorts.push_back(0);  // port 0 faces the controller
    }
    for (size_t i = 0; i < c.drives.size(); ++i) {
        const SimDrive& d = c.drives[i];
        if (placed[i] || d.iface != SimInterface::NVMe || !c.reached(d))
            continue;
        U16 h = driveHandles[&d];
        U8 port;
        if (behindSwitch) {
            port = static_cast<U8>(l.switchPorts.size());
            l.switchPorts.push_back(h);
        } else if (next < freePhys.size()) {
            port = static_cast<U8>(freePhys[next++]);
            l.pciePhys[port] = h;
        } else {
            continue;
        }
        l.devices[h].DeviceSpecific.PcieFormat.PortNum = port;
    }
    return l;
}

template <typename T>
SimBytes bytesOf(const T& v)
{
    SimBytes b(sizeof v);
    memcpy(b.data(), &v, sizeof v);
    return b;
}

const Expander* expanderOf(const Layout& l, U16 handle)
{
    for (const Expander& x : l.expanders)
        if (x.handle == handle)
            return &x;
    return nullptr;
}

}  // namespace

bool simTopologyPage(const SimInstance& inst, U8 type, U8 number, U32 address, SimBytes& page)
{
    bool topology = type == MPI3_CONFIG_PAGETYPE_DEVICE || type == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT ||
                    type == MPI3_CONFIG_PAGETYPE_SAS_EXPANDER || type == MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT ||
                    type == MPI3_CONFIG_PAGETYPE_PCIE_SWITCH;
    if (!topology)
        return false;
    Layout l = layoutOf(inst);
    U16 handle = static_cast<U16>(address);
    U32 form = address & 0xF0000000u;
    if (type == MPI3_CONFIG_PAGETYPE_DEVICE && number == 0) {
        if (form == 0) {  // the next device after the handle given
            auto it = handle == MPI3_PAGE_ADDRESS_NEXT_HANDLE_START ? l.devices.begin() : l.devices.upper_bound(handle);
            if (it == l.devices.end())
                return false;
            page = bytesOf(it->second);
        } else if (form == MPI3_PAGE_ADDRESS_BY_HANDLE && l.devices.count(handle)) {
            page = bytesOf(l.devices[handle]);
        } else {
            return false;
        }
    } else if ((type == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT || type == MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT) && number == 0 &&
               address == 0) {
        bool sas = type == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT;
        const std::vector<U16>& phys = sas ? l.sasPhys : l.pciePhys;
        U32 entry = sas ? sizeof(MPI3_SAS_IO_UNIT0_PHY_DATA) : sizeof(MPI3_PCIE_IO_UNIT0_PHY_DATA);
        page.assign(MPI3_IO_UNIT0_PHY_DATA_OFF + entry * phys.size(), 0);
        page[offsetof(MPI3_IO_UNIT_PAGE0_HEAD, NumPhys)] = static_cast<U8>(phys.size());
        for (size_t i = 0; i < phys.size(); ++i) {
            U8* at = page.data() + MPI3_IO_UNIT0_PHY_DATA_OFF + entry * i;
            if (sas) {
                MPI3_SAS_IO_UNIT0_PHY_DATA d{};
                d.IOUnitPort = l.sasPorts[i];
                d.AttachedDevHandle = phys[i];
                d.NegotiatedLinkRate = phys[i] ? l.sasRates[i] : kLinkDisabled;
                memcpy(at, &d, sizeof d);
            } else {
                MPI3_PCIE_IO_UNIT0_PHY_DATA d{};
                d.AttachedDevHandle = phys[i];
                d.IOUnitPort = static_cast<U8>(i);
                for (const SimPcieLane& lane : inst.ctrl.pcieLanes)
                    if (lane.number == i && lane.hostPhy)
                        d.PhyFlags |= MPI3_PCIE_IO_UNIT0_PHY_FLAGS_HOST_PHY;
                memcpy(at, &d, sizeof d);
            }
        }
    } else if (type == MPI3_CONFIG_PAGETYPE_SAS_EXPANDER && (number == 0 || number == 1)) {
        U32 expectedForm = number == 0 ? MPI3_PAGE_ADDRESS_BY_HANDLE : MPI3_PAGE_ADDRESS_BY_PHY;
        const Expander* x = form == expectedForm ? expanderOf(l, handle) : nullptr;
        // Page 0 also by the get-next form: the expander of the next higher handle.
        if (number == 0 && form == 0) {
            for (const Expander& e : l.expanders)
                if ((handle == MPI3_PAGE_ADDRESS_NEXT_HANDLE_START || e.handle > handle) &&
                    (!x || e.handle < x->handle))
                    x = &e;
        }
        if (!x)
            return false;
        if (number == 0) {
            MPI3_SAS_EXPANDER_PAGE0 p{};
            p.IOUnitPort = x->port;
            p.SASAddress = x->sasAddress;
            p.DevHandle = x->handle;
            p.NumPhys = static_cast<U8>(x->phys.size());
            page = bytesOf(p);
        } else {
            U8 phy = static_cast<U8>(address >> 16);
            if (phy >= x->phys.size())
                return false;
            MPI3_SAS_EXPANDER_PAGE1 p{};
            p.IOUnitPort = x->port;
            p.NumPhys = static_cast<U8>(x->phys.size());
            p.Phy = phy;
            p.ExpanderDevHandle = x->handle;
            p.PhyIdentifier = phy;
            p.AttachedDevHandle = x->phys[phy].handle;
            p.AttachedPhyIdentifier = x->phys[phy].attachedPhy;
            const bool linked = x->phys[phy].handle || x->phys[phy].controller;
            p.NegotiatedLinkRate = linked ? x->phys[phy].rate : kLinkDisabled;
            page = bytesOf(p);
        }
    } else if (type == MPI3_CONFIG_PAGETYPE_PCIE_SWITCH && (number == 0 || number == 1)) {
        U32 expectedForm = number == 0 ? MPI3_PAGE_ADDRESS_BY_HANDLE : MPI3_PAGE_ADDRESS_BY_PHY;
        // The one switch: page 0 also by the get-next form from the start or a lower handle.
        const bool next =
            number == 0 && form == 0 && (handle == MPI3_PAGE_ADDRESS_NEXT_HANDLE_START || handle < l.switchHandle);
        if (l.switchPorts.empty() || (!next && (handle != l.switchHandle || form != expectedForm)))
            return false;
        if (number == 0) {
            MPI3_PCIE_SWITCH_PAGE0 p{};
            p.IOUnitPort = l.switchPort;
            p.DevHandle = l.switchHandle;
            p.NumPorts = static_cast<U8>(l.switchPorts.size());
            page = bytesOf(p);
        } else {
            U8 port = static_cast<U8>(address >> 16);
            if (port >= l.switchPorts.size())
                return false;
            MPI3_PCIE_SWITCH_PAGE1 p{};
            p.IOUnitPort = l.switchPort;
            p.NumPorts = static_cast<U8>(l.switchPorts.size());
            p.PortNum = port;
            p.AttachedDevHandle = l.switchPorts[port];
            p.SwitchDevHandle = l.switchHandle;
            page = bytesOf(p);
        }
    } else {
        return false;
    }
    simPageHeader(page, type, number);
    return true;
}
