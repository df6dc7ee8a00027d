// The devices of a simulated controller as its driver lists them: handles, host
// targets, logical units and identities, the pages that describe them and the board,
// and the host's storage view of them.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

#include "platform/HvkStorageRegistry.h"
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Pages.h"
#include "wire/MpiDevice.h"
#include "wire/qk8/ControllerRequests.h"

namespace {

// The three bases open separate handle ranges and eachDevice adds the device's index, so the sixth
// drive gets 0x0105. The ranges stay apart as long as there are at most 256 drives and 256
// enclosures.
constexpr U16 kDriveHandleBase = 0x0100;
constexpr U16 kSesHandleBase = 0x0200;
constexpr U16 kVdHandleBase = 0x0300;
// As a target id this means the host does not see the device. Drives and SES devices start with
// it, and only a JBOD drive is given a real one later.
constexpr U32 kHidden = 0xFFFF;
constexpr U8 kNoBus = 0xFF;
constexpr U8 kPersonalityRaid = 2;
// Addresses of drives the description gives none: NAA 5 with an invented company part.
constexpr U64 kDriveWwnBase = 0x52E5A0F000000000ull;
constexpr U64 kDriveSasBase = 0x52E5A0F100000000ull;
constexpr U32 kPageAddressFormShift = 28;
constexpr U16 kSasDeviceInfoSsp = MPI3_DEVICE_INFO_TYPE_END_DEVICE | MPI3_SAS_DEVICE_INFO_SSP_TARGET;

SimDeviceRef driveRef(const SimDrive& d, U16 handle)
{
    SimDeviceRef r;
    r.kind = SimDeviceRef::Drive;
    r.drive = &d;
    // A drive starts hidden and off the bus; eachDevice overwrites the target id and bus when the
    // drive is JBOD.
    r.target = {handle, d.id, kHidden, kNoBus};
    return r;
}

// A virtual drive: the host sees it at its target id.
SimDeviceRef vdRef(const SimVirtualDrive& vd, U16 handle)
{
    SimDeviceRef r;
    r.kind = SimDeviceRef::VirtualDrive;
    r.vd = &vd;
    // The persistent id and the target id are the same number here, which is why eachDevice can
    // look up a virtual drive's target id among the persistent ids of a given list.
    r.target = {handle, vd.targetId, vd.targetId, 0};
    return r;
}

// A description's own list: each entry names the device of its persistent id (ids
// are the model's own, no two devices share one), or none.
SimDeviceRef resolveGiven(const SimController& c, const SimTarget& t)
{
    // The given target is kept as it stands, even when its id matches nothing, so such an entry
    // still takes its place in the list. Drives are tried first, then virtual drives, then
    // enclosures.
    SimDeviceRef r;
    r.target = t;
    if (const SimDrive* d = c.drive(t.persistentId)) {
        r.kind = SimDeviceRef::Drive;
        r.drive = d;
    } else if (const SimVirtualDrive* vd = c.virtualDrive(t.persistentId)) {
        r.kind = SimDeviceRef::VirtualDrive;
        r.vd = vd;
    } else {
        for (const SimEnclosure& e : c.enclosures)
            if (e.sesId == t.persistentId) {
                r.kind = SimDeviceRef::Ses;
                r.enclosure = &e;
            }
    }
    return r;
}

}  // namespace

// A nonzero personality in the features decides alone. Otherwise the low four bits of the "Flags"
// fact do: 0x12 gives 2 and counts as RAID. Without that fact the answer is false.
bool simIsRaid(const SimInstance& inst)
{
    // A reset started the personality a set asked for.
    if (const U8 p = inst.ctrl.features.personality)
        return p == QK8_PERSONALITY_RAID;
    auto it = inst.iocFacts.find("Flags");
    return it != inst.iocFacts.end() && (it->second & 0xF) == kPersonalityRaid;
}

namespace {

// The devices in the order the driver lists them, each handed to `visit` until it
// returns true (found); true when one was found.
template <typename Visit>
bool eachDevice(const SimInstance& inst, Visit found)
{
    // Two sources feed the walk: the description's own target list when one was given, otherwise
    // handles and target ids made up from the model. Both go through the same visit filter.
    const SimController& c = inst.ctrl;
    // A drive or SES device behind an expander the controller does not reach is not there.
    auto visit = [&](const SimDeviceRef& r) {
        // Returning false here means "go on", so an unreachable device is skipped without ending
        // the walk.
        if ((r.kind == SimDeviceRef::Drive && !c.reached(*r.drive)) ||
            (r.kind == SimDeviceRef::Ses && !c.reached(*r.enclosure)))
            return false;
        return found(r);
    };
    if (inst.targetsGiven) {
        std::set<U16> named, handles;
        for (const SimTarget& t : inst.targets) {
            named.insert(t.persistentId);
            handles.insert(t.devHandle);
            if (visit(resolveGiven(c, t)))
                return true;
        }
        // A virtual drive made after the list was given is listed after it, under a
        // handle of its own.
        U32 handle = kVdHandleBase;
        for (const SimVirtualDrive& vd : c.virtualDrives) {
            if (named.count(vd.targetId))
                continue;
            // Handles of the given list are stepped over, including those of entries that were
            // filtered out. With 0x0300 and 0x0301 taken, the first added virtual drive gets
            // 0x0302 and the next search starts at 0x0303.
            while (handles.count(static_cast<U16>(handle)))
                ++handle;
            if (visit(vdRef(vd, static_cast<U16>(handle++))))
                return true;
        }
        return false;
    }
    // JBOD drives share the target id space with virtual drives and are numbered from one past the
    // highest virtual drive. With virtual drives at targets 0 and 3, the first JBOD drive becomes
    // target 4; with none, it becomes target 0.
    U32 nextTarget = 0;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        nextTarget = std::max<U32>(nextTarget, vd.targetId + 1u);
    for (size_t i = 0; i < c.drives.size(); ++i) {
        SimDeviceRef r = driveRef(c.drives[i], static_cast<U16>(kDriveHandleBase + i));
        if (c.drives[i].state == SimPdState::JBOD) {
            // The id is used up before visit checks whether the drive is reached, so losing an
            // expander does not renumber the JBOD drives after it.
            r.target.targetId = nextTarget++;
            r.target.bus = 0;
        }
        if (visit(r))
            return true;
    }
    for (size_t i = 0; i < c.enclosures.size(); ++i) {
        const SimEnclosure& e = c.enclosures[i];
        // An enclosure with id 0xFFFF has no SES device to list. Its index still counts, so the
        // handles of later enclosures do not move.
        if (e.sesId == 0xFFFF)
            continue;
        SimDeviceRef r;
        r.kind = SimDeviceRef::Ses;
        r.enclosure = &e;
        r.target = {static_cast<U16>(kSesHandleBase + i), e.sesId, kHidden, kNoBus};
        if (visit(r))
            return true;
    }
    for (size_t i = 0; i < c.virtualDrives.size(); ++i) {
        if (visit(vdRef(c.virtualDrives[i], static_cast<U16>(kVdHandleBase + i))))
            return true;
    }
    return false;
}

}  // namespace

namespace {

// Moves on whenever the model may have changed; a list made before is made again.
U64 gModelGeneration = 0;
// Counts rebuilds only, not lookups, so a caller can tell whether a request was answered from the
// cached list.
U64 gListsMade = 0;

// The driver's list of one instance as last made (in the driver's order and by handle),
// and what it was made from: every device request looks devices up, and making the
// list walks every drive for each virtual drive.
struct DeviceCache {
    // Holds the model generation plus one, so the 0 of a fresh entry does not match and the first
    // lookup builds the list.
    U64 generation = 0;
    // These four addresses are only compared, never followed. A changed one shows that a vector
    // was replaced or reallocated, which leaves the pointers inside the cached refs stale.
    const void* drives = nullptr;
    const void* enclosures = nullptr;
    const void* virtualDrives = nullptr;
    const void* targets = nullptr;
    // In the order drives, enclosures, virtual drives, targets. Sizes catch an element added or
    // removed while the vector kept its storage.
    size_t sizes[4] = {};
    std::vector<SimDeviceRef> list;
    // The same refs as in list, sorted for the binary searches of simDeviceByHandle and
    // simDevicePage.
    std::vector<SimDeviceRef> byHandle;
};

// Gives the cached lists of one instance and rebuilds them when the generation, a vector's address
// or its size differs. The reference stays valid, but a later rebuild changes its contents, and
// the refs point into the instance's own vectors.
const DeviceCache& devices(const SimInstance& inst)
{
    static std::map<const SimInstance*, DeviceCache> caches;
    const SimController& c = inst.ctrl;
    DeviceCache& d = caches[&inst];
    const size_t sizes[4] = {c.drives.size(), c.enclosures.size(), c.virtualDrives.size(), inst.targets.size()};
    if (d.generation == gModelGeneration + 1 && d.drives == c.drives.data() && d.enclosures == c.enclosures.data() &&
        d.virtualDrives == c.virtualDrives.data() && d.targets == inst.targets.data() &&
        std::equal(sizes, sizes + 4, d.sizes))
        return d;
    d.generation = gModelGeneration + 1;
    d.drives = c.drives.data();
    d.enclosures = c.enclosures.data();
    d.virtualDrives = c.virtualDrives.data();
    d.targets = inst.targets.data();
    std::copy(sizes, sizes + 4, d.sizes);
    ++gListsMade;
    d.list.clear();
    d.list.reserve(inst.targetsGiven ? inst.targets.size()
                                     : c.drives.size() + c.enclosures.size() + c.virtualDrives.size());
    // The callback returns false each time so that the walk does not stop at the first device.
    eachDevice(inst, [&d](const SimDeviceRef& r) {
        d.list.push_back(r);
        return false;
    });
    d.byHandle = d.list;
    // The sort is stable, so if a given list repeats a handle, the entry the driver lists first is
    // the one a lookup by handle finds.
    std::stable_sort(d.byHandle.begin(), d.byHandle.end(), [](const SimDeviceRef& a, const SimDeviceRef& b) {
        return a.target.devHandle < b.target.devHandle;
    });
    return d;
}

bool handleBelow(const SimDeviceRef& r, U16 handle)
{
    return r.target.devHandle < handle;
}

}  // namespace

// Must follow any edit made in place that changes the list, such as a drive becoming JBOD: neither
// the vector addresses nor the sizes show it, and devices would go on serving the old list.
void simDevicesChanged()
{
    ++gModelGeneration;
}

U64 simDeviceListsMade()
{
    return gListsMade;
}

const std::vector<SimDeviceRef>& simDeviceList(const SimInstance& inst)
{
    return devices(inst).list;
}

SimDeviceRef simDeviceByHandle(const SimInstance& inst, U16 handle)
{
    const std::vector<SimDeviceRef>& all = devices(inst).byHandle;
    auto it = std::lower_bound(all.begin(), all.end(), handle, handleBelow);
    // lower_bound stops at the first handle not below the wanted one, so the equality test is
    // needed to turn a near miss into an empty ref.
    return it != all.end() && it->target.devHandle == handle ? *it : SimDeviceRef{};
}

// A drive has as many units as its model says, a virtual drive or SES device has one, and an entry
// that resolved to nothing has none, which makes loops over its units do nothing.
U32 simLunCount(const SimDeviceRef& dev)
{
    return dev.kind == SimDeviceRef::Drive ? dev.drive->luns : dev.kind == SimDeviceRef::None ? 0 : 1;
}

// NVMe namespaces are named by the first four bytes, little-endian; SCSI units by
// the single-level peripheral form.
U64 simLunField(const SimDeviceRef& dev, U32 index)
{
    U8 b[8] = {};
    if (dev.kind == SimDeviceRef::Drive && dev.drive->iface == SimInterface::NVMe) {
        memcpy(b, &index, 4);
    } else {
        // Unit 0x123 becomes the bytes 01 23 and six zeros. The mask keeps the top two bits, the
        // addressing method, at 00, which leaves 14 bits for the index.
        b[0] = static_cast<U8>((index >> 8) & 0x3F);
        b[1] = static_cast<U8>(index);
    }
    U64 v;
    // The bytes are copied rather than shifted together, so the value has the same memory layout
    // as the LUN field of a request and the two can be compared directly.
    memcpy(&v, b, 8);
    return v;
}

QK8_PD_AU_REF simAuRef(const SimDeviceRef& dev, U16 seq, U32 index)
{
    QK8_PD_AU_REF r{};
    r.ref.qkDevRef.persistentId = dev.target.persistentId;
    r.ref.qkDevRef.seqNum = seq;
    // Namespace ids start at 1 while the index starts at 0, so the first NVMe unit has ns 1 but an
    // all-zero lun field. For other devices ns stays 0.
    r.ns = dev.kind == SimDeviceRef::Drive && dev.drive->iface == SimInterface::NVMe ? index + 1 : 0;
    r.lun = simLunField(dev, index);
    return r;
}

U32 simDescribedAus(const SimController& c, const SimDeviceRef& dev)
{
    // Caps the units described at the controller's limit; simLunIndex still finds the units above
    // it.
    return std::min<U32>(simLunCount(dev), c.lunLimit);
}

bool simLunIndex(const SimDeviceRef& dev, U64 lun, U32* index)
{
    // Encodes each index and compares, so it accepts exactly what simLunField produces for this
    // kind of device. When nothing matches, index is left untouched.
    for (U32 i = 0; i < simLunCount(dev); ++i)
        if (simLunField(dev, i) == lun) {
            *index = i;
            return true;
        }
    return false;
}

U64 simUnitBlocks(const SimInstance&, const SimDeviceRef& dev)
{
    switch (dev.kind) {
    case SimDeviceRef::Drive:
        // The drive's blocks are split evenly over its units and a remainder is dropped: 1001
        // blocks over 4 units give 250 each. The unit count must be at least 1.
        return dev.drive->sizeBlocks / dev.drive->luns;
    case SimDeviceRef::VirtualDrive:
        return dev.vd->sizeBlocks;
    default:
        return 0;
    }
}

U32 simUnitBlockSize(const SimInstance& inst, const SimDeviceRef& dev)
{
    if (dev.kind == SimDeviceRef::Drive)
        return dev.drive->blockSize;
    if (dev.kind == SimDeviceRef::VirtualDrive) {
        // A virtual drive takes its block size from the first drive of its array. A missing array,
        // an empty one or a first drive id that names no drive falls back to 512.
        const SimArray* a = inst.ctrl.array(dev.vd->array);
        const SimDrive* first = a && !a->drives.empty() ? inst.ctrl.drive(a->drives[0]) : nullptr;
        return first ? first->blockSize : 512;
    }
    return 512;
}

U64 simDeviceWwn(const SimInstance& inst, const SimDeviceRef& dev)
{
    switch (dev.kind) {
    case SimDeviceRef::Drive:
        // A wwn of 0 means the description gave none. The made-up one is the base plus the
        // instance number shifted by 12 bits plus the drive id: instance 1, drive 5 gives
        // 0x52E5A0F000001005.
        return dev.drive->wwn ? dev.drive->wwn : kDriveWwnBase + (static_cast<U64>(inst.number) << 12) + dev.drive->id;
    case SimDeviceRef::Ses:
        return dev.enclosure->logicalId;
    case SimDeviceRef::VirtualDrive:
        return simVdNaa(inst.ctrl, *dev.vd);
    default:
        return 0;
    }
}

U64 simDeviceSasAddress(const SimInstance& inst, const SimDeviceRef& dev)
{
    if (dev.kind == SimDeviceRef::Drive)
        return dev.drive->sasAddress ? dev.drive->sasAddress
                                     : kDriveSasBase + (static_cast<U64>(inst.number) << 12) + dev.drive->id;
    // An SES device answers with the address derived from its enclosure's expander. Virtual drives
    // have no SAS address and get 0.
    if (dev.kind == SimDeviceRef::Ses)
        return simExpanderAddress(inst.ctrl, *dev.enclosure);
    return 0;
}

SimBytes simDevicePageOf(const SimInstance& inst, const SimDeviceRef& dev)
{
    // Starts all zero, so fields that do not apply to the device's kind read as 0.
    MPI3_DEVICE_PAGE0 p{};
    p.DevHandle = dev.target.devHandle;
    p.PersistentID = dev.target.persistentId;
    p.WWID = simDeviceWwn(inst, dev);
    if (dev.kind == SimDeviceRef::Drive) {
        p.Slot = dev.drive->slot;
        if (dev.drive->iface == SimInterface::NVMe) {
            p.DeviceForm = MPI3_DEVICE_DEVFORM_PCIE;
            p.DeviceSpecific.PcieFormat.DeviceInfo = MPI3_DEVICE_INFO_TYPE_END_DEVICE;
            p.DeviceSpecific.PcieFormat.PortNum = static_cast<U8>(dev.drive->slot);
        } else {
            p.DeviceForm = MPI3_DEVICE_DEVFORM_SAS_SATA;
            p.DeviceSpecific.SasSataFormat.SASAddress = simDeviceSasAddress(inst, dev);
            p.DeviceSpecific.SasSataFormat.DeviceInfo =
                dev.drive->iface == SimInterface::SATA ? MPI3_SAS_DEVICE_INFO_SATA_MASK : kSasDeviceInfoSsp;
            p.DeviceSpecific.SasSataFormat.PhyNum = static_cast<U8>(dev.drive->slot);
        }
    } else if (dev.kind == SimDeviceRef::Ses) {
        p.DeviceForm = MPI3_DEVICE_DEVFORM_SAS_SATA;
        p.DeviceSpecific.SasSataFormat.SASAddress = simDeviceSasAddress(inst, dev);
        p.DeviceSpecific.SasSataFormat.DeviceInfo = kSasDeviceInfoSsp;
        if (dev.enclosure->expander.sesVirtual)
            p.Flags = MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL;
    } else {
        // Virtual drives come here, as would an entry without a device; their DeviceForm stays 0.
        p.Flags = MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL;
    }
    SimBytes out(reinterpret_cast<const U8*>(&p), reinterpret_cast<const U8*>(&p) + sizeof p);
    simPageHeader(out, MPI3_CONFIG_PAGETYPE_DEVICE, 0);
    return out;
}

bool simDevicePage(const SimInstance& inst, U8 number, U32 address, SimBytes& out)
{
    if (number != 0)
        return false;
    // The top four bits of the address choose the form and the low 16 carry the handle. Form 0
    // asks for the device after the handle, and handle 0xFFFF starts at the first one. With
    // handles 0x0100 and 0x0300, address 0x0100 returns 0x0300, and 0x0300 then returns false,
    // which ends the walk.
    U32 form = address >> kPageAddressFormShift;
    U16 handle = static_cast<U16>(address & 0xFFFF);
    const std::vector<SimDeviceRef>& list = devices(inst).byHandle;
    auto it = list.begin();
    if (form == 0 && handle != 0xFFFF)
        it = std::upper_bound(list.begin(), list.end(), handle,
                              [](U16 h, const SimDeviceRef& r) { return h < r.target.devHandle; });
    else if (form == MPI3_DEVICE_PAGE0_FORM_HANDLE)
        it = std::lower_bound(list.begin(), list.end(), handle, handleBelow);
    else if (form != 0)
        return false;
    for (; it != list.end(); ++it) {
        // The search by handle lands on the next higher handle when the wanted one is absent; this
        // check rejects it.
        if (form != 0 && it->target.devHandle != handle)
            return false;
        // Given entries that resolved to no device are passed over, so walking the pages shows
        // only real devices.
        if (it->kind != SimDeviceRef::None) {
            out = simDevicePageOf(inst, *it);
            return true;
        }
    }
    return false;
}

bool simManufacturingPage(const SimInstance& inst, U8 number, SimBytes& out)
{
    const SimController& c = inst.ctrl;
    if (number == 0) {
        MPI3_MAN_PAGE0 p{};
        const SimBoard& b = c.board;
        auto text = [](char* field, size_t width, const std::string& t) {
            // Longer text is cut at the field width and then has no terminating zero; shorter text
            // is padded by the zeroed page.
            memcpy(field, t.data(), std::min(t.size(), width));
        };
        text(p.ChipName, sizeof p.ChipName, b.chipName);
        text(p.ChipRevision, sizeof p.ChipRevision, b.chipRevision);
        text(p.BoardName, sizeof p.BoardName, b.boardName);
        text(p.BoardAssembly, sizeof p.BoardAssembly, b.boardAssembly);
        // The board tracer number is the board's serial number.
        text(p.BoardTracerNumber, sizeof p.BoardTracerNumber, c.serialNumber);
        text(p.BoardRevision, sizeof p.BoardRevision, b.boardRevision);
        text(p.ProductName, sizeof p.ProductName, b.productName);
        p.BoardMfgYear = b.mfgYear;
        p.BoardMfgMonth = b.mfgMonth;
        p.BoardMfgDay = b.mfgDay;
        p.BoardReworkYear = b.reworkYear;
        p.BoardReworkMonth = b.reworkMonth;
        p.BoardReworkDay = b.reworkDay;
        p.ProfileIdentifier = b.profileIdentifier;
        out.assign(reinterpret_cast<const U8*>(&p), reinterpret_cast<const U8*>(&p) + sizeof p);
    } else if (number == 1) {
        // Vital product data: the identifier string, a read-only resource with the part
        // number, the engineering change level, the serial number and the checksum, the
        // end tag; none at all when the model says it was never programmed.
        MPI3_MAN_PAGE1 p{};
        const SimVpd& model = c.features.vpd;
        U8* v = p.VPD;
        size_t at = 0;
        // Writes a tag, a length with its low byte first, and the data, then moves at past them. A
        // 27-byte string stores the length as 1B 00 and takes 30 bytes.
        auto resource = [&](U8 tag, const std::string& data) {
            v[at] = tag;
            v[at + 1] = static_cast<U8>(data.size());
            v[at + 2] = static_cast<U8>(data.size() >> 8);
            memcpy(v + at + 3, data.data(), data.size());
            at += 3 + data.size();
        };
        // Keywords are collected here first, because the resource's length goes in front of them.
        std::string ro;
        auto keyword = [&](const char* k, const std::string& value) {
            ro += k;
            ro += static_cast<char>(value.size());
            ro += value;
        };
        // The read-only resource ends with the checksum, which makes the bytes up to
        // and including it sum to zero; then the end tag.
        auto closeReadOnly = [&] {
            // The RV keyword must come last: its single zero byte holds the place of the checksum,
            // which closeReadOnly then finds at v[at - 1].
            keyword("RV", std::string(1, '\0'));
            resource(0x90, ro);
            U8 sum = 0;
            for (size_t i = 0; i + 1 < at; ++i)
                sum = static_cast<U8>(sum + v[i]);
            // If the bytes before it sum to 0xF0, the checksum is 0x10 and the total wraps to 0.
            // The end tag written next lies outside the sum.
            v[at - 1] = static_cast<U8>(-sum);
            v[at] = 0x78;
        };
        if (!model.given) {
            resource(AK8_VPD_IDENTIFIER_STRING_TAG, "Quantrel storage controller");
            char part[16];
            // The part number is built from the low 16 bits of the PCI device id as four hex
            // digits, so 0xA5 ends in 00A5.
            snprintf(part, sizeof part, "QTL-%04X", inst.pciDeviceId & 0xFFFF);
            keyword("PN", part);
            if (!c.serialNumber.empty())
                keyword("SN", c.serialNumber);
            closeReadOnly();
        } else if (model.programmed) {
            resource(AK8_VPD_IDENTIFIER_STRING_TAG, model.productName);
            if (!model.partNumber.empty())
                keyword("PN", model.partNumber);
            if (!model.engineeringChange.empty())
                keyword("EC", model.engineeringChange);
            if (!c.serialNumber.empty())
                keyword("SN", c.serialNumber);
            closeReadOnly();
        }
        out.assign(reinterpret_cast<const U8*>(&p), reinterpret_cast<const U8*>(&p) + sizeof p);
    } else if (number == 2) {
        MPI3_MAN_PAGE2 p{};
        if (c.board.customSerialGiven) {
            p.Flags = MPI3_MAN2_FLAGS_TRACER_VALID;
            memcpy(p.OEMBoardTracerNumber, c.board.customSerial.data(),
                   std::min(c.board.customSerial.size(), sizeof p.OEMBoardTracerNumber));
        }
        out.assign(reinterpret_cast<const U8*>(&p), reinterpret_cast<const U8*>(&p) + sizeof p);
    } else {
        // Returns before the header is written, so out is unchanged for a page number not served
        // here.
        return false;
    }
    simPageHeader(out, MPI3_CONFIG_PAGETYPE_MANUFACTURING, number);
    return true;
}

void simRegisterHostStorage(const SimHostModel& model)
{
    hvkStorageReset();
    for (const SimInstance& inst : model.instances) {
        // Instances marked hostNvme get no adapter at all, whereas one without exposed devices is
        // still added with an empty device list.
        if (inst.hostNvme)
            continue;
        HvkStorageAdapter a;
        a.bus = inst.pciBus;
        a.slot = inst.pciDevice;
        a.function = inst.pciFunction;
        a.identifier = "hvhba" + std::to_string(inst.number);
        for (const SimDeviceRef& dev : simDeviceList(inst)) {
            if (dev.kind == SimDeviceRef::None || !dev.exposed())
                continue;
            for (U32 j = 0; j < simLunCount(dev); ++j) {
                char uid[40];
                // Each unit needs its own name, so its index is added to the device's WWN: a drive
                // ending in 1005 with two units yields names ending in 1005 and 1006.
                snprintf(uid, sizeof uid, "naa.%016llx", static_cast<unsigned long long>(simDeviceWwn(inst, dev) + j));
                a.devices.push_back({uid, {{a.identifier, 0, dev.target.targetId, j}}});
            }
        }
        hvkStorageAddAdapter(a);
    }
}
