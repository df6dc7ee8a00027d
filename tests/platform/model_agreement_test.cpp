// Every sample host is one model: what a controller's information claims agrees with
// the objects it holds, and the driver's list reaches every device by its own id.
#include "platform/SimFixture.h"
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Topology.h"
#include "wire/Ak8TopologyRecords.h"
#include "wire/MpiPages.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/Drive.h"

namespace {

class ModelAgreementTest : public SimFixture {};

std::vector<std::filesystem::path> sampleHosts()
{
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::directory_iterator(std::string(ZYL_SOURCE_DIR) + "/platform/hosts"))
        if (e.path().extension() == ".json")
            out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

bool given(const SimFieldValues& values, std::string_view name)
{
    for (const SimFieldValues::Value& v : values)
        if (v.name() == name)
            return true;
    return false;
}

U32 field(const std::vector<U8>& record, const char* name)
{
    const QK8_FIELD* f = qk8FindField(kQk8CtrlStaticInfoFieldTable, name);
    EXPECT_NE(f, nullptr) << name;
    return f ? qk8GetField(record.data(), *f) : 0;
}

// The driver's list holds each device once, under its own persistent id.
void expectEveryDeviceByItsId(const SimInstance& inst)
{
    const SimController& c = inst.ctrl;
    std::map<U16, SimDeviceRef> byId;
    for (const SimDeviceRef& r : simDeviceList(inst))
        EXPECT_TRUE(byId.emplace(r.target.persistentId, r).second) << "persistent id " << r.target.persistentId;
    if (inst.targetsGiven)
        return;  // a list as given may leave devices out
    for (const SimDrive& d : c.drives) {
        auto it = byId.find(d.id);
        ASSERT_NE(it, byId.end()) << "drive " << d.id;
        EXPECT_EQ(it->second.kind, SimDeviceRef::Drive) << "drive " << d.id;
        EXPECT_EQ(it->second.drive, &d) << "drive " << d.id;
    }
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        auto it = byId.find(vd.targetId);
        ASSERT_NE(it, byId.end()) << "virtual drive " << vd.targetId;
        EXPECT_EQ(it->second.kind, SimDeviceRef::VirtualDrive) << "virtual drive " << vd.targetId;
        EXPECT_TRUE(it->second.exposed()) << "virtual drive " << vd.targetId;
    }
}

// What the controller information claims, against the objects: presence and support
// of what it holds, and the policies and strip sizes its virtual drives use.
void expectClaimsFollowTheObjects(const SimInstance& inst, const std::vector<U8>& st)
{
    const SimController& c = inst.ctrl;
    struct Presence {
        const char* field;
        bool held;
    } presence[] = {
        {"adapterOperations.supportEnergyPack", c.energyPack.type != 0},
        {"adapterOperations.supportEnergyPackVPD", c.energyPack.type != 0},
        {"hwPresent.energyPack", c.energyPack.type != 0},
        {"adapterOperations.supportPSOC", c.psoc},
        {"adapterOperations.supportSASConfig", !c.sasPhys.empty()},
        {"adapterOperations.supportPCIeConfig", !c.pcieLanes.empty()},
    };
    for (const Presence& p : presence) {
        if (!given(c.staticInfo, p.field)) {
            EXPECT_EQ(field(st, p.field) != 0, p.held) << p.field;
        }
    }
    if (!given(c.staticInfo, "pci.vendorId")) {
        EXPECT_EQ(field(st, "pci.vendorId"), inst.pciVendorId);
    }
    if (!given(c.staticInfo, "pci.devId")) {
        EXPECT_EQ(field(st, "pci.devId"), inst.pciDeviceId);
    }
    EXPECT_NE(field(st, "pci.devId"), 0u) << "a PCI identity";
    // A RAID controller's limits hold what it holds.
    if (simIsRaid(inst)) {
        size_t dedicated = 0;
        for (const SimHotSpare& h : c.hotSpares)
            dedicated += h.dedicated;
        EXPECT_GE(field(st, "supportedFWConfig.maxLDs"), c.virtualDrives.size());
        EXPECT_GE(field(st, "supportedFWConfig.maxPhysicalDrives"), c.drives.size());
        EXPECT_GE(field(st, "supportedFWConfig.maxDedHSPs"), dedicated);
        EXPECT_GE(field(st, "supportedFWConfig.maxGlobalHSPs"), c.hotSpares.size() - dedicated);
    }
    const U32 policies = field(st, "supportedLDPolicy.cachePolicy");
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        EXPECT_EQ(vd.cachePolicy & ~policies, 0u) << "virtual drive " << vd.targetId;
        EXPECT_NE(field(st, "supportedLDCacheBypassIOSize") & 1, 0u) << "virtual drive " << vd.targetId;
        const SimArray* a = c.array(vd.array);
        const SimDrive* d = a && !a->drives.empty() ? c.drive(a->drives[0]) : nullptr;
        if (!d || vd.stripKiB < 64 || vd.stripKiB > 256)
            continue;
        const char* medium = d->iface == SimInterface::NVMe ? "NVMe" : d->medium == SimMedium::SSD ? "SSD" : "HDD";
        std::string name = std::string("stripSize") + medium + ".stripSize" + std::to_string(vd.stripKiB) + "K";
        EXPECT_NE(field(st, name.c_str()), 0u) << name << " of virtual drive " << vd.targetId;
    }
}

// An expander's answer to DISCOVER of one of its phys.
SimBytes discover(const SimInstance& inst, const SimEnclosure& e, U16 phy)
{
    U8 request[16] = {0x40, 0x10};
    request[9] = static_cast<U8>(phy);
    return simSmpAnswer(inst, e, request, sizeof request);
}

U64 bigEndian64(const SimBytes& b, size_t at)
{
    U64 v = 0;
    for (size_t i = 0; i < 8; ++i)
        v = v << 8 | b[at + i];
    return v;
}

constexpr U8 kSmpPhyVacant = 0x10;

// The first path the drive information names for a drive (all zero when none).
QK8_PD_PATH_INFO firstPath(HvkMgmtHandle h, U8 instance, U16 id)
{
    QK8_PD_PATH_INFO path{};
    Dcmd d(QK8_DCMD_PD_INFO_GET, 9, instance);
    d.mbox16(0, id);
    d.read({56, 16, 64, 16, 1024, 56, 64, 544});
    if (d.send(h) == 0 && d.response()->fwStatus == 0)
        memcpy(&path, d.reads[4].data() + 8, sizeof path);
    return path;
}

// The address the drive information's first path names for a drive.
U64 pathAddress(HvkMgmtHandle h, U8 instance, U16 id)
{
    return firstPath(h, instance, id).uid;
}

// The SAS rate code of a drive's path speed (1.5G 0x08 ... 22.5G 0x0C; 0 none).
U8 rateOfPathSpeed(U8 speed)
{
    return speed >= QK8_PD_SPEED_1p5G && speed <= QK8_PD_SPEED_22_5G ? static_cast<U8>(0x07 + speed) : 0;
}

// A SAS or SATA drive's path names the speed its link runs at, which the phy facing
// it reports: its expander's DISCOVER answer, or the controller's SAS IO unit page 0.
void expectLinkRatesAgree(const SimInstance& inst, HvkMgmtHandle h)
{
    const SimController& c = inst.ctrl;
    constexpr U8 kSasEnclosure = 2;
    std::map<U16, U8> onController;  // drive id -> rate of the controller phy facing it
    SimBytes unit;
    if (simTopologyPage(inst, MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, 0, 0, unit)) {
        const U8 phys = unit[offsetof(MPI3_IO_UNIT_PAGE0_HEAD, NumPhys)];
        for (U8 i = 0; i < phys; ++i) {
            MPI3_SAS_IO_UNIT0_PHY_DATA phy{};
            memcpy(&phy, unit.data() + MPI3_IO_UNIT0_PHY_DATA_OFF + sizeof phy * i, sizeof phy);
            SimBytes device;
            if (!phy.AttachedDevHandle || !simTopologyPage(inst, MPI3_CONFIG_PAGETYPE_DEVICE, 0,
                                                           MPI3_PAGE_ADDRESS_BY_HANDLE | phy.AttachedDevHandle, device))
                continue;
            MPI3_DEVICE_PAGE0 page{};
            memcpy(&page, device.data(), std::min(device.size(), sizeof page));
            if (c.drive(page.PersistentID))
                onController[page.PersistentID] = static_cast<U8>(phy.NegotiatedLinkRate >> 4);
        }
    }
    for (const SimDrive& d : c.drives) {
        if (d.iface == SimInterface::NVMe || !c.present(d) || !c.reached(d))
            continue;
        SCOPED_TRACE("drive " + std::to_string(d.id));
        const U8 rate = rateOfPathSpeed(firstPath(h, static_cast<U8>(inst.number), d.id).deviceLinkSpeed);
        EXPECT_NE(rate, 0) << "its path names no SAS link speed";
        const SimEnclosure* e = c.enclosure(d.enclosure);
        if (e && e->type == kSasEnclosure && !c.directAttach && c.reached(*e) && d.slot < simExpanderSlotPhys(*e)) {
            const SimBytes a = discover(inst, *e, static_cast<U16>(kSimWidePort + d.slot));
            if (a[2] == kSmpPhyVacant)
                continue;
            EXPECT_EQ(a[13] & 0xF, rate) << "expander phy's negotiated logical rate";
            EXPECT_EQ(a[94] & 0xF, rate) << "expander phy's negotiated physical rate";
        } else if (onController.count(d.id)) {
            EXPECT_EQ(onController[d.id], rate) << "controller phy's negotiated rate";
        }
    }
}

// One SAS domain: each expander the controller reaches hangs on controller phys of its
// own, which its wide port's DISCOVER answers name and which the controller's phys,
// where it lists them, name as attached to it; each drive behind it is named at one
// address by its own path and by the expander phy that faces it.
void expectOneDomain(const SimInstance& inst, HvkMgmtHandle h)
{
    const SimController& c = inst.ctrl;
    constexpr U8 kSasEnclosure = 2;
    for (const SimEnclosure& e : c.enclosures) {
        if (e.type != kSasEnclosure || c.directAttach || !c.reached(e))
            continue;
        SCOPED_TRACE("enclosure " + std::to_string(e.id));
        const U64 address = simExpanderAddress(c, e);
        const std::vector<U8> uplink = simUplinkPhys(c, e);
        if (e.expander.behind == kSimNoEnclosure) {
            EXPECT_FALSE(uplink.empty()) << "its expander hangs on no controller phy";
        }
        for (size_t n = 0; n < uplink.size(); ++n) {
            const SimBytes a = discover(inst, e, static_cast<U16>(n));
            if (a[2] == kSmpPhyVacant)
                continue;
            EXPECT_EQ(bigEndian64(a, 24), c.sasAddress) << "expander phy " << n;
            EXPECT_EQ(a[32], uplink[n]) << "expander phy " << n;
            for (const SimSasPhy& p : c.sasPhys)
                if (p.number == uplink[n]) {
                    EXPECT_EQ(p.sasAddress, address) << "controller phy " << int(p.number);
                }
        }
        for (const SimSasPhy& p : c.sasPhys)
            if (p.sasAddress == address) {
                EXPECT_NE(std::find(uplink.begin(), uplink.end(), p.number), uplink.end())
                    << "controller phy " << int(p.number) << " is attached to it";
            }
        for (const SimDrive& d : c.drives) {
            if (d.enclosure != e.id || d.iface == SimInterface::NVMe || !c.present(d))
                continue;
            const SimBytes a = discover(inst, e, static_cast<U16>(kSimWidePort + d.slot));
            if (a[2] == kSmpPhyVacant)
                continue;
            EXPECT_EQ(bigEndian64(a, 24), pathAddress(h, static_cast<U8>(inst.number), d.id)) << "drive " << d.id;
        }
    }
}

TEST_F(ModelAgreementTest, EverySampleHostAgreesWithItself)
{
    for (const std::filesystem::path& file : sampleHosts()) {
        SCOPED_TRACE(file.filename().string());
        const std::string text = slurp(file);
        SimHost::instance().reset();
        load(text);
        SimHostModel parsed;
        std::string error;
        ASSERT_TRUE(simParseHost(text, parsed, error)) << error;
        for (const SimInstance& described : parsed.instances) {
            SCOPED_TRACE("instance " + std::to_string(described.number));
            std::lock_guard<std::recursive_mutex> g(SimHost::instance().lock());
            const SimInstance& inst = *SimHost::instance().find(described.number);
            expectEveryDeviceByItsId(inst);
            // Hosts that make the firmware refuse or lie on purpose answer as they say.
            if (inst.hostNvme || !inst.dcmdOverrides.empty() || !inst.dcmdFaults.empty() || !inst.faults.empty())
                continue;
            HvkMgmtHandle h = open(described.number);
            expectOneDomain(inst, h);
            expectLinkRatesAgree(inst, h);
            Dcmd d(QK8_DCMD_CTRL_INFO_GET, 2, static_cast<U8>(described.number));
            d.read({sizeof(QK8_CTRL_STATIC_INFO)});
            if (d.send(h) != 0 || d.response()->fwStatus != 0)
                continue;  // a busy or refusing adapter claims nothing
            expectClaimsFollowTheObjects(inst, d.reads[0]);
        }
    }
}

}  // namespace
