// The controller topology (0x101): devices, expanders and switches enumerated from
// MPI 3 configuration pages, then written as records that point to each other by
// 16-bit offsets, each device once, in depth-first, phy-number order.
#include <cstddef>
#include <cstring>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/Ak8TopologyRecords.h"

namespace {

constexpr U32 kMaxTopologyBytes = 0xFFFF;  // records are addressed by 16-bit offsets
constexpr U32 kMaxDevices = 0xFFFF;
constexpr U32 kSasHeaderRead = MPI3_SAS_IO_UNIT0_HEADER_READ;
constexpr U32 kPcieHeaderRead = MPI3_PCIE_IO_UNIT0_HEADER_READ;

template <typename Page>
struct Node {
    Page page;
    U16 topologyOffset = 0;
    bool visited = false;
};
using DeviceNode = Node<MPI3_DEVICE_PAGE0>;
using ExpanderNode = Node<MPI3_SAS_EXPANDER_PAGE0>;
using SwitchNode = Node<MPI3_PCIE_SWITCH_PAGE0>;

// The working record of one request.
struct AK8_CTRL_TOPOLOGY_T {
    U32 ctrlId = 0;
    U16 sataSasDeviceCount = 0, sasExpanderDeviceCount = 0, nvmeDeviceCount = 0, pcieSwitchDeviceCount = 0,
        virtualDeviceCount = 0;
    U32 totalSASExpPhyCount = 0, totalPCIeSwitchPortCount = 0;
    std::vector<U8> sasIOUnitPage0, pcieIOUnitPage0;
    U32 sasPhys = 0, pciePhys = 0;  // entries that lie inside the pages read
    std::vector<DeviceNode> devicePage0List;
    std::vector<ExpanderNode> sasExpPage0List;
    std::vector<SwitchNode> pcieSwitchPage0List;
};

// The output buffer and where the next device record goes.
struct Writer {
    U8* buf;
    U32 limit;  // bytes that may be written
    U32 next;
    template <typename T>
    bool put(U32 at, const T& v)
    {
        if (at > limit || limit - at < sizeof v)
            return false;
        memcpy(buf + at, &v, sizeof v);
        return true;
    }
    template <typename T>
    T get(U32 at) const
    {
        T v{};
        if (at <= limit && limit - at >= sizeof v)
            memcpy(&v, buf + at, sizeof v);
        return v;
    }
};

struct Walk {
    AK8_CTRL_TOPOLOGY_T& t;
    Writer& w;
    U64 context;
    _AK8_RSP_STATUS_T* rsp;
};

DeviceNode* findDevice(AK8_CTRL_TOPOLOGY_T& t, U16 handle)
{
    for (DeviceNode& n : t.devicePage0List)
        if (n.page.DevHandle == handle)
            return &n;
    return nullptr;
}

template <typename N>
N* findByHandle(std::vector<N>& list, U16 handle)
{
    for (N& n : list)
        if (n.page.DevHandle == handle)
            return &n;
    return nullptr;
}

U16 deviceInfoOf(const MPI3_DEVICE_PAGE0& p)
{
    return p.DeviceForm == MPI3_DEVICE_DEVFORM_PCIE ? p.DeviceSpecific.PcieFormat.DeviceInfo
                                                    : p.DeviceSpecific.SasSataFormat.DeviceInfo;
}

bool isValidHandle(U16 h)
{
    return h >= 1 && h <= 0xFFFE;
}

// The request the enumeration's failure record names: page 0 of the device type.
U32 pageFailure(_AK8_RSP_STATUS_T* rsp, const MPI3_STATUS_REPLY_DESCRIPTOR& reply)
{
    MPI3_CONFIG_REQUEST named{};
    named.PageType = MPI3_CONFIG_PAGETYPE_DEVICE;
    named.Action = MPI3_CONFIG_ACTION_READ_CURRENT;
    named.PageLength = sizeof(MPI3_DEVICE_PAGE0) / 4;
    ak8ConfigPageFailure(rsp, named, reply);
    return AK8_STATUS_FW_IOC_CONFIG_PAGE;
}

// Reads an IO unit page 0 in two steps (header, then the whole page) and says how
// many of its phy entries lie inside it.
U32 readIOUnitPage0(bool sas, U32 ctrlId, U64 context, _AK8_RSP_STATUS_T* local, std::vector<U8>& page, U32* phys)
{
    U32 headerRead = sas ? kSasHeaderRead : kPcieHeaderRead;
    U32 entry = sas ? sizeof(MPI3_SAS_IO_UNIT0_PHY_DATA) : sizeof(MPI3_PCIE_IO_UNIT0_PHY_DATA);
    std::vector<U8> head(headerRead, 0);
    auto read = sas ? getSASIOUnitPage0 : getPCIeIOUnitPage0;
    U32 r = read(ctrlId, head.data(), headerRead, MPI3_CONFIG_ACTION_PAGE_HEADER, context, local);
    if (r)
        return r;
    AK8_CONFIG_PAGE_HEADER h;
    memcpy(&h, head.data(), sizeof h);
    U32 bytes = static_cast<U32>(h.pageLength) * 4;
    page.assign(bytes > headerRead ? bytes : headerRead, 0);
    r = read(ctrlId, page.data(), bytes, MPI3_CONFIG_ACTION_READ_CURRENT, context, local);
    if (r)
        return r;
    U32 claimed = page[offsetof(MPI3_IO_UNIT_PAGE0_HEAD, NumPhys)];
    U32 fit = bytes > MPI3_IO_UNIT0_PHY_DATA_OFF ? (bytes - MPI3_IO_UNIT0_PHY_DATA_OFF) / entry : 0;
    if (claimed > fit)
        debugLog(AK8_LOG_ERROR, "%s: NumPhys %u, the page holds %u", sas ? "SAS IO unit page 0" : "PCIe IO unit page 0",
                 claimed, fit);
    *phys = claimed < fit ? claimed : fit;
    return 0;
}

U32 initializeCtrlTopology(AK8_CTRL_TOPOLOGY_T& t, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    const char* name = "initializeCtrlTopology";
    _AK8_RSP_STATUS_T local{};
    U16 handle = MPI3_PAGE_ADDRESS_NEXT_HANDLE_START;
    bool first = true;
    while (t.devicePage0List.size() < kMaxDevices) {
        MPI3_DEVICE_PAGE0 page{};
        MPI3_STATUS_REPLY_DESCRIPTOR reply{};
        U32 r = getDevicePage0(t.ctrlId, &page, handle, 0, &reply, context, &local);
        if (r) {
            *rsp = local;
            return r;
        }
        U16 ioc = reply.IOCStatus & MPI3_IOCSTATUS_MASK;
        if (ioc == MPI3_IOCSTATUS_CONFIG_INVALID_PAGE)
            break;
        if (ioc)
            return pageFailure(rsp, reply);
        // Get-next-handle answers a higher handle each time; anything else would
        // walk the same devices again.
        if (!first && page.DevHandle <= handle) {
            debugLog(AK8_LOG_ERROR, "%s: device handle 0x%x after 0x%x, enumeration ended", name, page.DevHandle,
                     handle);
            break;
        }
        first = false;
        U16 info = deviceInfoOf(page);
        U16 type = info & MPI3_DEVICE_INFO_TYPE_MASK;
        if (page.Flags & MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL) {
            t.virtualDeviceCount++;
        } else if (page.DeviceForm == MPI3_DEVICE_DEVFORM_SAS_SATA) {
            if (type == MPI3_DEVICE_INFO_TYPE_END_DEVICE && (info & MPI3_SAS_DEVICE_INFO_TARGETS)) {
                t.sataSasDeviceCount++;
            } else if (type == MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH) {
                t.sasExpanderDeviceCount++;
                ExpanderNode n{};
                r = getSASExpanderPage0(t.ctrlId, &n.page, page.DevHandle, 1, context, rsp);
                if (r)
                    return rsp->AKStatus = r;
                t.totalSASExpPhyCount += n.page.NumPhys;
                t.sasExpPage0List.push_back(n);
            }
        } else if (page.DeviceForm == MPI3_DEVICE_DEVFORM_PCIE) {
            if (type == MPI3_DEVICE_INFO_TYPE_END_DEVICE) {
                t.nvmeDeviceCount++;
            } else if (type == MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH) {
                t.pcieSwitchDeviceCount++;
                SwitchNode n{};
                r = getPCIeSwitchPage0(t.ctrlId, &n.page, page.DevHandle, 1, context, rsp);
                if (r)
                    return rsp->AKStatus = r;
                t.totalPCIeSwitchPortCount += n.page.NumPorts;
                t.pcieSwitchPage0List.push_back(n);
            } else if (type == MPI3_DEVICE_INFO_TYPE_PCIE_VIRTUAL) {
                // Written as a virtual-device record: counted as one.
                t.virtualDeviceCount++;
            }
        }
        DeviceNode n{};
        n.page = page;
        t.devicePage0List.push_back(n);
        handle = page.DevHandle;
    }
    U32 r = readIOUnitPage0(true, t.ctrlId, context, &local, t.sasIOUnitPage0, &t.sasPhys);
    if (r == 0)
        r = readIOUnitPage0(false, t.ctrlId, context, &local, t.pcieIOUnitPage0, &t.pciePhys);
    if (r) {
        *rsp = local;
        return r;
    }
    return 0;
}

U8 getAttachedDeviceType(U8 form, U16 flags, const MPI3_DEVICE0_DEVICE_SPECIFIC& specific)
{
    if (flags & MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL)
        return AK8_VIRTUAL_DEVICE;
    if (form == MPI3_DEVICE_DEVFORM_SAS_SATA) {
        U16 info = specific.SasSataFormat.DeviceInfo;
        switch (info & MPI3_DEVICE_INFO_TYPE_MASK) {
        case MPI3_DEVICE_INFO_TYPE_END_DEVICE:
            return info & MPI3_SAS_DEVICE_INFO_TARGETS ? AK8_SAS_SATA_DEVICE : AK8_NO_DEVICE;
        case MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH:
            return AK8_SAS_EXPANDER_DEVICE;
        default:
            return AK8_NO_DEVICE;
        }
    }
    if (form == MPI3_DEVICE_DEVFORM_PCIE) {
        switch (specific.PcieFormat.DeviceInfo & MPI3_DEVICE_INFO_TYPE_MASK) {
        case MPI3_DEVICE_INFO_TYPE_END_DEVICE:
            return AK8_PCIE_NVME_DEVICE;
        case MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH:
            return AK8_PCIE_SWITCH_DEVICE;
        case MPI3_DEVICE_INFO_TYPE_PCIE_VIRTUAL:
            return AK8_VIRTUAL_DEVICE;
        default:
            return AK8_NO_DEVICE;
        }
    }
    return AK8_NO_DEVICE;
}

U8 attachedType(const DeviceNode& d)
{
    return getAttachedDeviceType(d.page.DeviceForm, d.page.Flags, d.page.DeviceSpecific);
}

_AK8_API_HEADER recordHeader(U32 size)
{
    return {ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS), {}, size};
}

_AK8_ARRAY_HEADER_T listHeader(U16 count)
{
    return {ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS), count, count, 8};
}

// Writes an end device (SAS/SATA, NVMe, virtual) once; returns its record's offset.
U16 endDevice(Writer& w, DeviceNode& d, U8 type)
{
    if (d.visited)
        return d.topologyOffset;
    d.visited = true;
    d.topologyOffset = static_cast<U16>(w.next);
    const MPI3_DEVICE_PAGE0& p = d.page;
    if (type == AK8_SAS_SATA_DEVICE) {
        _AK8_TOPOLOGY_SAS_SATA_DEVICE_T r{};
        r.header = recordHeader(sizeof r);
        r.deviceType = type;
        r.persistentID = p.PersistentID;
        U16 in = p.DeviceSpecific.SasSataFormat.DeviceInfo;
        r.deviceInfo = static_cast<U16>(((in & MPI3_SAS_DEVICE_INFO_SMP_INITIATOR) ? AK8_TOPO_SMP_INITIATOR : 0) |
                                        ((in & MPI3_SAS_DEVICE_INFO_STP_INITIATOR) ? AK8_TOPO_STP_INITIATOR : 0) |
                                        ((in & MPI3_SAS_DEVICE_INFO_SSP_INITIATOR) ? AK8_TOPO_SSP_INITIATOR : 0) |
                                        ((in & MPI3_SAS_DEVICE_INFO_SMP_TARGET) ? AK8_TOPO_SMP_TARGET : 0) |
                                        ((in & MPI3_SAS_DEVICE_INFO_STP_SATA_TARGET) ? AK8_TOPO_STP_SATA_TARGET : 0) |
                                        ((in & MPI3_SAS_DEVICE_INFO_SSP_TARGET) ? AK8_TOPO_SSP_TARGET : 0));
        r.sasAddr = p.DeviceSpecific.SasSataFormat.SASAddress;
        w.put(w.next, r);
        w.next += sizeof r;
    } else if (type == AK8_PCIE_NVME_DEVICE) {
        _AK8_TOPOLOGY_PCIE_NVME_DEVICE_T r{};
        r.header = recordHeader(sizeof r);
        r.deviceType = type;
        r.pciePortNum = p.DeviceSpecific.PcieFormat.PortNum;
        r.persistentID = p.PersistentID;
        r.WWID = p.WWID;
        w.put(w.next, r);
        w.next += sizeof r;
    } else {
        _AK8_TOPOLOGY_VIRTUAL_DEVICE_T r{};
        r.header = recordHeader(sizeof r);
        r.deviceType = AK8_VIRTUAL_DEVICE;
        r.phyNum = p.DeviceSpecific.SasSataFormat.PhyNum;  // byte 12 whatever the form
        r.persistentID = p.PersistentID;
        r.WWID = p.WWID;
        w.put(w.next, r);
        w.next += sizeof r;
    }
    return d.topologyOffset;
}

// Writes an expander's or a switch's record (both carry a 64-bit id at offset 16)
// and its phy or port list header at the next place.
template <typename Record, typename N>
U16 writeBranch(Writer& w, N& node, U8 type, U8 count, U64 id)
{
    node.visited = true;
    node.topologyOffset = static_cast<U16>(w.next);
    Record r{};
    r.header = recordHeader(sizeof r);
    r.deviceType = type;
    r.offsetToArrayHeader = static_cast<U16>(w.next + sizeof r);
    static_assert(sizeof r == 24 && offsetof(Record, offsetToArrayHeader) == 14);
    memcpy(reinterpret_cast<U8*>(&r) + 16, &id, sizeof id);
    w.put(w.next, r);
    w.put(r.offsetToArrayHeader, listHeader(count));
    w.next = r.offsetToArrayHeader + 8u + 8u * count;
    return node.topologyOffset;
}

U16 writeExpander(Writer& w, ExpanderNode& e, const DeviceNode& d)
{
    return writeBranch<_AK8_TOPOLOGY_EXPANDER_DEVICE_T>(w, e, AK8_SAS_EXPANDER_DEVICE, e.page.NumPhys,
                                                        d.page.DeviceSpecific.SasSataFormat.SASAddress);
}

U16 writeSwitch(Writer& w, SwitchNode& s, const DeviceNode& d)
{
    return writeBranch<_AK8_TOPOLOGY_SWITCH_DEVICE_T>(w, s, AK8_PCIE_SWITCH_DEVICE, s.page.NumPorts, d.page.WWID);
}

U32 populateAndExploreExpPhy(Walk& k, U16 expDevHandle, U32 listAt, U8 ioUnitPort)
{
    const char* name = "populateAndExploreExpPhy";
    U32 entry = k.w.next;
    U32 result = 0;
    U16 count = k.w.get<_AK8_ARRAY_HEADER_T>(listAt).availableNumberOfElements;
    for (U32 n = 0; n < count; ++n) {
        U32 at = listAt + 8 + 8 * n;
        auto e = k.w.get<_AK8_TOPOLOGY_EXPANDER_PHY_T>(at);
        e.IOUnitPortNo = ioUnitPort;
        MPI3_SAS_EXPANDER_PAGE1 p1{};
        U32 r = getSASExpanderPage1(k.t.ctrlId, expDevHandle, &p1, static_cast<U8>(n), k.context, k.rsp);
        if (r) {
            k.rsp->AKStatus = r;
            k.w.next = entry;
            return r;
        }
        result = 0;
        e.expPhyId = static_cast<U8>(n);
        DeviceNode* d = findDevice(k.t, p1.AttachedDevHandle);
        if (d) {
            e.attachedPhyId = d->page.DeviceSpecific.SasSataFormat.AttachedPhyIdentifier;
            if (e.attachedDeviceType != AK8_CONTROLLER)
                e.attachedDeviceType = attachedType(*d);
        }
        e.flags = (p1.NegotiatedLinkRate >> 4) == MPI3_SAS_NEG_LINK_RATE_PHY_DISABLED ? 1 : 0;
        switch (e.attachedDeviceType) {
        case AK8_SAS_SATA_DEVICE:
        case AK8_PCIE_NVME_DEVICE:
        case AK8_VIRTUAL_DEVICE:
            if (d)
                e.attachedDeviceOffset = endDevice(k.w, *d, e.attachedDeviceType);
            break;
        case AK8_PCIE_SWITCH_DEVICE:
            debugLog(AK8_LOG_INFO, "%s: ***** AK8_PCIE_SWITCH_DEVICE ***** Not SUpported *****", name);
            break;
        case AK8_SAS_EXPANDER_DEVICE: {
            ExpanderNode* child = d ? findByHandle(k.t.sasExpPage0List, d->page.DevHandle) : nullptr;
            if (!child) {
                debugLog(AK8_LOG_INFO, "%s: pExpPage0Node is NULL", name);
                break;
            }
            if (child->visited) {
                e.attachedDeviceOffset = child->topologyOffset;
                break;
            }
            e.attachedDeviceOffset = writeExpander(k.w, *child, *d);
            k.w.put(at, e);
            U32 childList = e.attachedDeviceOffset + sizeof(_AK8_TOPOLOGY_EXPANDER_DEVICE_T);
            MPI3_SAS_EXPANDER_PAGE1 c1{};
            _AK8_RSP_STATUS_T ignored{};
            getSASExpanderPage1(k.t.ctrlId, p1.AttachedDevHandle, &c1, p1.AttachedPhyIdentifier, k.context, &ignored);
            if (p1.AttachedPhyIdentifier < child->page.NumPhys) {
                U32 facing = childList + 8 + 8u * p1.AttachedPhyIdentifier;
                auto ce = k.w.get<_AK8_TOPOLOGY_EXPANDER_PHY_T>(facing);
                ce.expPhyId = static_cast<U8>(n);
                ce.attachedPhyId = c1.AttachedPhyIdentifier;
                ce.IOUnitPortNo = child->page.IOUnitPort;
                ce.attachedDeviceType = AK8_SAS_EXPANDER_DEVICE;
                k.w.put(facing, ce);
            }
            U32 c = populateAndExploreExpPhy(k, d->page.DevHandle, childList, child->page.IOUnitPort);
            if (c) {
                debugLog(AK8_LOG_ERROR,
                         "%s: populateAndExploreExpPhy failed, status=0x%x, Skipping this device, Before "
                         "pTopologyBuffer=%p",
                         name, c, static_cast<void*>(k.w.buf));
                result = c;
            }
            continue;  // the entry was written before the child walk
        }
        default:
            break;
        }
        k.w.put(at, e);
    }
    return result;
}

U32 populateAndExploreSwitchPorts(Walk& k, U16 switchDevHandle, U32 listAt, U8 ioUnitPort)
{
    const char* name = "populateAndExploreSwitchPorts";
    U32 entry = k.w.next;
    U16 count = k.w.get<_AK8_ARRAY_HEADER_T>(listAt).availableNumberOfElements;
    for (U32 p = 0; p < count; ++p) {
        U32 at = listAt + 8 + 8 * p;
        auto e = k.w.get<_AK8_TOPOLOGY_SWITCH_PORT_T>(at);
        e.IOUnitPortNo = ioUnitPort;
        MPI3_PCIE_SWITCH_PAGE1 p1{};
        U32 r = getPCIeSwitchPage1(k.t.ctrlId, switchDevHandle, &p1, static_cast<U8>(p), k.context, k.rsp);
        if (r) {
            k.rsp->AKStatus = r;
            k.w.next = entry;
            return r;
        }
        e.switchPortNum = static_cast<U8>(p);
        e.attachedPortNum = 255;
        DeviceNode* d = findDevice(k.t, p1.AttachedDevHandle);
        if (d && e.attachedDeviceType != AK8_CONTROLLER) {
            e.attachedDeviceType = attachedType(*d);
            switch (e.attachedDeviceType) {
            case AK8_SAS_SATA_DEVICE:
            case AK8_PCIE_NVME_DEVICE:
            case AK8_VIRTUAL_DEVICE:
                e.attachedDeviceOffset = endDevice(k.w, *d, e.attachedDeviceType);
                break;
            case AK8_SAS_EXPANDER_DEVICE:
                debugLog(AK8_LOG_INFO, "%s: ***** AK8_SAS_EXPANDER_DEVICE ***** Not SUpported *****", name);
                break;
            case AK8_PCIE_SWITCH_DEVICE:
                debugLog(AK8_LOG_INFO, "%s: ***** AK8_PCIE_SWITCH_DEVICE ***** Not SUpported *****", name);
                break;
            default:
                break;
            }
        }
        k.w.put(at, e);
    }
    return 0;
}

// The controller phys and everything behind them; returns the pending result, or
// the failure that ends the request (`fatal`).
U32 walkController(Walk& k, bool* fatal)
{
    AK8_CTRL_TOPOLOGY_T& t = k.t;
    U32 n = t.sasPhys;
    _AK8_TOPOLOGY_CONTROLLER_DEVICE_T ctrl{};
    ctrl.header = recordHeader(sizeof ctrl);
    ctrl.deviceType = AK8_CONTROLLER;
    ctrl.offsetToArrayHeader = AK8_TOPOLOGY_PHY_LIST_OFFSET;
    k.w.put(8, ctrl);
    k.w.put(AK8_TOPOLOGY_PHY_LIST_OFFSET, listHeader(static_cast<U16>(n)));
    k.w.next = AK8_TOPOLOGY_FIRST_PHY_OFFSET + 8 * n;
    U32 pending = 0;
    for (U32 i = 0; i < n; ++i) {
        MPI3_SAS_IO_UNIT0_PHY_DATA sas;
        memcpy(&sas, t.sasIOUnitPage0.data() + MPI3_IO_UNIT0_PHY_DATA_OFF + i * sizeof sas, sizeof sas);
        _AK8_TOPOLOGY_CONTROLLER_PHY_T phy{};
        phy.IOUnitPortNo = sas.IOUnitPort;
        phy.ctrlPhyId = static_cast<U8>(i);
        U16 handle = sas.AttachedDevHandle;
        if (!isValidHandle(handle) && i < t.pciePhys) {
            MPI3_PCIE_IO_UNIT0_PHY_DATA pcie;
            memcpy(&pcie, t.pcieIOUnitPage0.data() + MPI3_IO_UNIT0_PHY_DATA_OFF + i * sizeof pcie, sizeof pcie);
            handle = pcie.AttachedDevHandle;
        }
        DeviceNode* d = isValidHandle(handle) ? findDevice(t, handle) : nullptr;
        if (d) {
            if (d->page.DeviceForm == MPI3_DEVICE_DEVFORM_SAS_SATA)
                phy.attachedConnection = d->page.DeviceSpecific.SasSataFormat.AttachedPhyIdentifier;
            else if (d->page.DeviceForm == MPI3_DEVICE_DEVFORM_PCIE)
                phy.attachedConnection = d->page.DeviceSpecific.PcieFormat.PortNum;
            phy.attachedDeviceType = attachedType(*d);
        }
        U32 phyAt = AK8_TOPOLOGY_FIRST_PHY_OFFSET + 8 * i;
        switch (phy.attachedDeviceType) {
        case AK8_SAS_SATA_DEVICE:
        case AK8_PCIE_NVME_DEVICE:
        case AK8_VIRTUAL_DEVICE:
            phy.attachedDeviceOffset = endDevice(k.w, *d, phy.attachedDeviceType);
            break;
        case AK8_SAS_EXPANDER_DEVICE: {
            ExpanderNode* e = findByHandle(t.sasExpPage0List, d->page.DevHandle);
            if (!e) {
                debugLog(AK8_LOG_INFO, "%s: pExpPage0Node is NULL", "getTopologyInfo");
                break;
            }
            if (e->visited) {
                phy.attachedDeviceOffset = e->topologyOffset;
                break;
            }
            phy.attachedDeviceOffset = writeExpander(k.w, *e, *d);
            U32 list = phy.attachedDeviceOffset + sizeof(_AK8_TOPOLOGY_EXPANDER_DEVICE_T);
            MPI3_SAS_EXPANDER_PAGE1 p1{};
            U32 r = getSASExpanderPage1(t.ctrlId, e->page.DevHandle, &p1, phy.attachedConnection, k.context, k.rsp);
            if (r) {
                debugLog(AK8_LOG_ERROR, "%s: SAS expander page 1 of handle 0x%x phy %u failed 0x%x", "getTopologyInfo",
                         e->page.DevHandle, phy.attachedConnection, r);
                *fatal = true;
                return k.rsp->AKStatus = r;
            }
            if (phy.attachedConnection < e->page.NumPhys) {
                _AK8_TOPOLOGY_EXPANDER_PHY_T facing{};
                facing.expPhyId = phy.attachedConnection;
                facing.attachedPhyId = p1.AttachedPhyIdentifier;
                facing.IOUnitPortNo = e->page.IOUnitPort;
                facing.attachedDeviceType = AK8_CONTROLLER;
                k.w.put(list + 8 + 8u * phy.attachedConnection, facing);
            }
            k.w.put(phyAt, phy);
            pending = populateAndExploreExpPhy(k, e->page.DevHandle, list, e->page.IOUnitPort);
            continue;
        }
        case AK8_PCIE_SWITCH_DEVICE: {
            SwitchNode* s = findByHandle(t.pcieSwitchPage0List, d->page.DevHandle);
            if (!s)
                break;
            if (s->visited) {
                phy.attachedDeviceOffset = s->topologyOffset;
                break;
            }
            phy.attachedDeviceOffset = writeSwitch(k.w, *s, *d);
            U32 list = phy.attachedDeviceOffset + sizeof(_AK8_TOPOLOGY_SWITCH_DEVICE_T);
            if (phy.attachedConnection < s->page.NumPorts) {
                _AK8_TOPOLOGY_SWITCH_PORT_T facing{};
                facing.switchPortNum = phy.attachedConnection;
                facing.IOUnitPortNo = phy.IOUnitPortNo;
                facing.attachedPortNum = phy.IOUnitPortNo;
                facing.attachedDeviceType = AK8_CONTROLLER;
                k.w.put(list + 8 + 8u * phy.attachedConnection, facing);
            }
            k.w.put(phyAt, phy);
            pending = populateAndExploreSwitchPorts(k, s->page.DevHandle, list, s->page.IOUnitPort);
            continue;
        }
        default:
            break;
        }
        k.w.put(phyAt, phy);
    }
    return pending;
}

}  // namespace

U32 getTopologyInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and checked the one output buffer.
    const char* name = "getTopologyInfo";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    const _AK8_DATA_BUF_T& b = req->databuf[0];
    U8* out = ak8BufPtr(b);
    memset(out, 0, b.length);
    AK8_CTRL_TOPOLOGY_T t;
    t.ctrlId = req->ctrlId;
    U32 s = initializeCtrlTopology(t, req->oemBufferAddress, rsp);
    if (s) {
        debugLog(AK8_LOG_ERROR, "%s: initializeCtrlTopology failed, status=0x%x", name, s);
        return rsp->AKStatus = s;
    }
    U64 size = 8ull * (4 + t.sasPhys + 4ull * t.virtualDeviceCount +
                       (t.totalSASExpPhyCount + 4ull) * t.sasExpanderDeviceCount +
                       (t.totalPCIeSwitchPortCount + 4ull) * t.pcieSwitchDeviceCount +
                       3ull * (t.sataSasDeviceCount + t.nvmeDeviceCount));
    _AK8_API_HEADER h{};
    if (size > kMaxTopologyBytes) {
        // Its records could not be addressed by 16-bit offsets.
        debugLog(AK8_LOG_ERROR, "%s: topology of %llu bytes cannot be represented", name,
                 static_cast<unsigned long long>(size));
        h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_ERROR);
        memcpy(out, &h, sizeof h);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    U32 size32 = static_cast<U32>(size);
    if (b.length < size32 && b.length > sizeof h) {
        h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_ERROR);
        memcpy(out, &h, sizeof h);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    h = recordHeader(size32);
    memcpy(out, &h, sizeof h);
    if (b.length == sizeof h) {
        debugLog(AK8_LOG_INFO, "%s: Header requested", name);
        return rsp->AKStatus = 0;
    }
    Writer w{out, size32, 0};
    Walk k{t, w, req->oemBufferAddress, rsp};
    bool fatal = false;
    U32 pending = walkController(k, &fatal);
    if (fatal)
        return rsp->AKStatus = pending;
    rsp->AKStatus = 0;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, size32 < b.length ? size32 : b.length);
    for (U32 i = 1; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
    return pending;
}
