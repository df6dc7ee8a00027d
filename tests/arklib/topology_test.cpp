// The topology command: its size and probes, wide ports and cascaded expanders,
// devices reached over two paths, PCIe switches and virtual devices, failing page
// reads, firmware handles that do not advance, and a topology too large for 16-bit
// offsets.
#include <map>
#include <vector>

#include "arklib/Ak8FakeDriver.h"
#include "wire/Ak8Requests.h"
#include "wire/Ak8TopologyRecords.h"

using namespace ak8test;

namespace {

// Handle of a phy with nothing attached. Handle 0 is expected to read the same way: in the
// wide-port test phy 6 carries 0, phy 7 carries 0xFFFF, and both come back as AK8_NO_DEVICE.
constexpr U16 kNone = 0xFFFF;

template <typename T>
std::vector<U8> bytesOf(const T& v)
{
    std::vector<U8> b(sizeof v);
    memcpy(b.data(), &v, sizeof v);
    return b;
}

// A topology played by the fake firmware's pages.
struct Topology {
    // Expander and switch pages go into this driver as soon as they are described, while device
    // and IO unit pages wait in the containers below until install() builds them. A test may
    // therefore still edit an entry of devices, provided install() comes afterwards.
    FakeDriver& drv;
    // Keyed by handle, so install() walks the devices in ascending handle order. Map nodes do not
    // move, which keeps the reference returned by device() valid while more devices are added.
    std::map<U16, MPI3_DEVICE_PAGE0> devices{};
    std::vector<std::pair<U8, U16>> sasPhys{};  // IO unit port, attached handle
    // The index is the phy number. A list shorter than sasPhys leaves the higher controller phys
    // without a PCIe phy to fall back to.
    std::vector<U16> pciePhys{};

    MPI3_DEVICE_PAGE0& device(U16 h, U8 form, U16 info, U16 pid = 0)
    {
        MPI3_DEVICE_PAGE0& p = devices[h];
        // Describing a handle a second time starts from a zeroed page, so fields such as Flags or
        // PortNum must be set after this call.
        p = {};
        p.DevHandle = h;
        p.PersistentID = pid;
        p.DeviceForm = form;
        // Identities are derived from the handle so that an answer shows whose record it is:
        // handle 0x40 gets WWID 0x5000000000000040, and SAS device 0x10 gets SAS address
        // 0x52E5A00000000010.
        p.WWID = 0x5000000000000000ull + h;
        if (form == MPI3_DEVICE_DEVFORM_PCIE) {
            p.DeviceSpecific.PcieFormat.DeviceInfo = info;
        } else {
            p.DeviceSpecific.SasSataFormat.DeviceInfo = info;
            p.DeviceSpecific.SasSataFormat.SASAddress = 0x52E5A00000000000ull + h;
        }
        return p;
    }
    MPI3_DEVICE_PAGE0& drive(U16 h, U16 pid, U8 attachedPhy = 0)
    {
        MPI3_DEVICE_PAGE0& p = device(h, MPI3_DEVICE_DEVFORM_SAS_SATA,
                                      MPI3_DEVICE_INFO_TYPE_END_DEVICE | MPI3_SAS_DEVICE_INFO_SSP_TARGET, pid);
        p.DeviceSpecific.SasSataFormat.AttachedPhyIdentifier = attachedPhy;
        return p;
    }
    // An expander: its pages 0 and, per phy, page 1 (attached handle and phy).
    void expander(U16 h, U8 numPhys, U8 ioPort, U8 facingPhy, const std::map<U8, std::pair<U16, U8>>& phys)
    {
        // facingPhy is the phy on the neighbour nearer the controller: expander 0x11 hangs from
        // phy 9 of 0x10 and is given 9. It belongs to the device page, not to the expander pages
        // below.
        device(h, MPI3_DEVICE_DEVFORM_SAS_SATA, MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH)
            .DeviceSpecific.SasSataFormat.AttachedPhyIdentifier = facingPhy;
        MPI3_SAS_EXPANDER_PAGE0 p0{};
        p0.IOUnitPort = ioPort;
        p0.DevHandle = h;
        p0.NumPhys = numPhys;
        drv.page(MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 0, MPI3_PAGE_ADDRESS_BY_HANDLE + h, bytesOf(p0));
        // Every phy gets a page 1, attached or not, because the walk reads them all. With the
        // largest count, 255, n stops at 255 and does not wrap.
        for (U8 n = 0; n < numPhys; ++n) {
            MPI3_SAS_EXPANDER_PAGE1 p1{};
            auto it = phys.find(n);
            p1.AttachedDevHandle = it == phys.end() ? 0 : it->second.first;
            p1.AttachedPhyIdentifier = it == phys.end() ? 0 : it->second.second;
            p1.NegotiatedLinkRate = it == phys.end() ? 0x10 : 0xB0;  // unattached phys are disabled
            // The address holds the phy from bit 16 upwards and the handle in the low 16 bits: phy
            // 9 of expander 0x10 is found at MPI3_PAGE_ADDRESS_BY_PHY + 0x90010.
            drv.page(MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 1, MPI3_PAGE_ADDRESS_BY_PHY + (n << 16) + h, bytesOf(p1));
        }
    }
    // Maps a port number to the attached handle; ports left out of the map attach handle 0. Handle
    // 1 stands for the controller itself, as in the expander maps.
    void pcieSwitch(U16 h, U8 ports, U8 ioPort, const std::map<U8, U16>& attached)
    {
        device(h, MPI3_DEVICE_DEVFORM_PCIE, MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH);
        MPI3_PCIE_SWITCH_PAGE0 p0{};
        p0.IOUnitPort = ioPort;
        p0.DevHandle = h;
        p0.NumPorts = ports;
        drv.page(MPI3_CONFIG_PAGETYPE_PCIE_SWITCH, 0, MPI3_PAGE_ADDRESS_BY_HANDLE + h, bytesOf(p0));
        for (U8 n = 0; n < ports; ++n) {
            MPI3_PCIE_SWITCH_PAGE1 p1{};
            auto it = attached.find(n);
            p1.AttachedDevHandle = it == attached.end() ? 0 : it->second;
            drv.page(MPI3_CONFIG_PAGETYPE_PCIE_SWITCH, 1, MPI3_PAGE_ADDRESS_BY_PHY + (n << 16) + h, bytesOf(p1));
        }
    }
    void nvme(U16 h, U16 pid, U8 port, U16 type = MPI3_DEVICE_INFO_TYPE_END_DEVICE)
    {
        device(h, MPI3_DEVICE_DEVFORM_PCIE, type, pid).DeviceSpecific.PcieFormat.PortNum = port;
    }
    // Call it after the last change to devices, sasPhys and pciePhys: it copies their present
    // content into the driver's pages, and later edits do not reach them.
    void install()
    {
        // Device pages form a chain in which each is read at the handle of the one before. With
        // 0x20 and 0x21, the start address yields 0x20, address 0x20 yields 0x21, and nothing is
        // registered at 0x21.
        U32 previous = MPI3_PAGE_ADDRESS_NEXT_HANDLE_START;
        for (auto& [h, p] : devices) {
            drv.page(MPI3_CONFIG_PAGETYPE_DEVICE, 0, previous, bytesOf(p));
            previous = h;
        }
        // A 16-byte head with the phy count in byte 12, then 20 bytes per phy: 8 phys make 176
        // bytes. The PCIe page below is built alike with 16 bytes per phy.
        std::vector<U8> sas(16 + 20 * sasPhys.size(), 0);
        sas[12] = static_cast<U8>(sasPhys.size());
        for (size_t i = 0; i < sasPhys.size(); ++i) {
            MPI3_SAS_IO_UNIT0_PHY_DATA d{};
            d.IOUnitPort = sasPhys[i].first;
            d.AttachedDevHandle = sasPhys[i].second;
            memcpy(&sas[16 + 20 * i], &d, sizeof d);
        }
        // Without phys the page still has the length of one entry, 16 + 20 = 36 bytes, while its
        // count stays 0.
        if (sas.size() < 36)
            sas.resize(36);
        drv.page(MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, 0, 0, sas);
        std::vector<U8> pcie(16 + 16 * pciePhys.size(), 0);
        pcie[12] = static_cast<U8>(pciePhys.size());
        for (size_t i = 0; i < pciePhys.size(); ++i) {
            MPI3_PCIE_IO_UNIT0_PHY_DATA d{};
            d.AttachedDevHandle = pciePhys[i];
            memcpy(&pcie[16 + 16 * i], &d, sizeof d);
        }
        if (pcie.size() < 32)
            pcie.resize(32);
        drv.page(MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT, 0, 0, pcie);
    }
};

// One finished request: the caller's buffer, the returned status and a copy of the response.
// Offsets in the records count from the start of the buffer, so offset 0 names no record of its
// own.
struct Answer {
    std::vector<U8> buf;
    U32 status = 0;
    _AK8_RSP_STATUS_T rsp{};
    // Copies a record out of the buffer, so its alignment does not matter. A record reaching past
    // the end fails the test but yields zeros instead of reading beyond the buffer, and the
    // remaining checks still run.
    template <typename T>
    T at(U32 offset) const
    {
        T v{};
        EXPECT_LE(offset + sizeof v, buf.size());
        if (offset + sizeof v <= buf.size())
            memcpy(&v, buf.data() + offset, sizeof v);
        return v;
    }
    U32 size() const { return at<_AK8_API_HEADER>(0).availableSizeInBytes; }
    // The phy list starts at 32: an 8-byte header, the controller record at 8 and the array header
    // at 24 come first. Phy 5 is therefore at 72.
    _AK8_TOPOLOGY_CONTROLLER_PHY_T ctrlPhy(U32 i) const { return at<_AK8_TOPOLOGY_CONTROLLER_PHY_T>(32 + 8 * i); }
    // An expander's phys follow its 24-byte record and an 8-byte array header. For a record at 96,
    // phy 8 is at 96 + 32 + 64 = 192; switch ports are laid out the same way.
    _AK8_TOPOLOGY_EXPANDER_PHY_T expPhy(U16 record, U32 i) const
    {
        return at<_AK8_TOPOLOGY_EXPANDER_PHY_T>(record + 24 + 8 + 8 * i);
    }
    _AK8_TOPOLOGY_SWITCH_PORT_T swPort(U16 record, U32 i) const
    {
        return at<_AK8_TOPOLOGY_SWITCH_PORT_T>(record + 24 + 8 + 8 * i);
    }
};

class TopologyTest : public FakeDriverTest {
 protected:
    Topology topo{drv};
    void SetUp() override
    {
        FakeDriverTest::SetUp();
        up();
    }
    Answer ask(U32 length)
    {
        Answer a;
        // The pattern makes bytes that the library left alone differ from zeros it wrote.
        a.buf.assign(length, 0xCC);
        Request req(AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, 1);
        req.buf(0, a.buf.data(), length, AK8_DIR_READ);
        a.status = req.run();
        a.rsp = req->cmdRsp;
        return a;
    }
    // The size from a header probe, then the whole answer.
    Answer full()
    {
        // The probe has to succeed even in tests that refuse a page 1, since the size comes from
        // the page 0s. Those failures show up in the second request, when the records are written.
        Answer probe = ask(8);
        EXPECT_EQ(probe.status, 0u);
        return ask(probe.size());
    }
};

TEST_F(TopologyTest, ControllerWithoutDevices)
{
    for (int i = 0; i < 8; ++i)
        topo.sasPhys.push_back({static_cast<U8>(i), kNone});
    topo.install();
    Answer a = full();
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.size(), 32u + 8 * 8);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_CONTROLLER_DEVICE_T>(8).deviceType, AK8_CONTROLLER);
    EXPECT_EQ(a.at<_AK8_ARRAY_HEADER_T>(24).numberOfArrayElements, 8);
    for (U32 i = 0; i < 8; ++i) {
        EXPECT_EQ(a.ctrlPhy(i).attachedDeviceType, AK8_NO_DEVICE);
        EXPECT_EQ(a.ctrlPhy(i).IOUnitPortNo, i);
        EXPECT_EQ(a.ctrlPhy(i).ctrlPhyId, i);
    }
    EXPECT_EQ(a.rsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 96u);
}

TEST_F(TopologyTest, WidePortsCascadedExpandersAndTwoPaths)
{
    // Controller phys 0-3: a wide port to expander 0x10; phy 4: drive 0x20 directly;
    // phys 5-7 have no SAS device and fall back to the PCIe phy: NVMe 0x30 on 5.
    for (int i = 0; i < 4; ++i)
        topo.sasPhys.push_back({0, 0x10});
    topo.sasPhys.push_back({1, 0x20});
    for (int i = 5; i < 8; ++i)
        topo.sasPhys.push_back({2, i == 6 ? U16(0) : kNone});
    topo.pciePhys = {kNone, kNone, kNone, kNone, kNone, 0x30};
    // Handle 1 on phys 0 and 1 is the controller. Phy 10 gives drive 0x20 its second path, the
    // first being controller phy 4. Phy 2 is left out and so becomes an unattached, disabled phy.
    topo.expander(0x10, 12, 0, 0, {{0, {1, 0}}, {1, {1, 1}}, {8, {0x21, 0}}, {9, {0x11, 0}}, {10, {0x20, 1}}});
    topo.expander(0x11, 4, 0, 9, {{0, {0x10, 9}}, {1, {0x22, 0}}});
    topo.drive(0x20, 5, 0);
    topo.drive(0x21, 6);
    topo.drive(0x22, 7);
    topo.nvme(0x30, 8, 3);
    topo.install();
    Answer a = full();
    ASSERT_EQ(a.status, 0u);
    // 32 + 8 x 8 phys + (16 expander phys + 4) x 8 x 2 expanders + 4 end devices x 24.
    EXPECT_EQ(a.size(), 512u);
    U16 exp = a.ctrlPhy(0).attachedDeviceOffset;
    for (U32 i = 0; i < 4; ++i) {
        EXPECT_EQ(a.ctrlPhy(i).attachedDeviceType, AK8_SAS_EXPANDER_DEVICE);
        EXPECT_EQ(a.ctrlPhy(i).attachedDeviceOffset, exp) << i;
    }
    EXPECT_EQ(exp, 32 + 8 * 8);  // the first record after the phy list
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_EXPANDER_DEVICE_T>(exp).sasAddr, 0x52E5A00000000010ull);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_EXPANDER_DEVICE_T>(exp).offsetToArrayHeader, exp + 24);
    // Only the phy facing the first controller phy is marked as the controller's.
    EXPECT_EQ(a.expPhy(exp, 0).attachedDeviceType, AK8_CONTROLLER);
    EXPECT_EQ(a.expPhy(exp, 0).attachedDeviceOffset, 0);
    EXPECT_EQ(a.expPhy(exp, 1).attachedDeviceType, AK8_NO_DEVICE);
    EXPECT_EQ(a.expPhy(exp, 2).flags & 1, 1);  // unattached: disabled
    // Depth first: the drive on phy 8, then the child expander with its drive.
    U16 d21 = a.expPhy(exp, 8).attachedDeviceOffset;
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(d21).persistentID, 6);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(d21).deviceInfo, AK8_TOPO_SSP_TARGET);
    U16 child = a.expPhy(exp, 9).attachedDeviceOffset;
    // The child expander's record starts right behind the drive's, which takes 24 bytes.
    EXPECT_EQ(child, d21 + 24);
    EXPECT_EQ(a.expPhy(child, 0).attachedDeviceType, AK8_SAS_EXPANDER_DEVICE);
    // The link upwards refers to the parent's existing record. Walking into it again would never
    // end, as parent and child name each other.
    EXPECT_EQ(a.expPhy(child, 0).attachedDeviceOffset, exp);
    EXPECT_EQ(a.expPhy(child, 0).expPhyId, 0);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(a.expPhy(child, 1).attachedDeviceOffset).persistentID, 7);
    // Drive 0x20 over two paths: one record.
    U16 d20 = a.expPhy(exp, 10).attachedDeviceOffset;
    EXPECT_EQ(a.ctrlPhy(4).attachedDeviceOffset, d20);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(d20).persistentID, 5);
    // The NVMe drive on the PCIe phy of the same number.
    EXPECT_EQ(a.ctrlPhy(5).attachedDeviceType, AK8_PCIE_NVME_DEVICE);
    EXPECT_EQ(a.ctrlPhy(5).attachedConnection, 3);
    auto n = a.at<_AK8_TOPOLOGY_PCIE_NVME_DEVICE_T>(a.ctrlPhy(5).attachedDeviceOffset);
    EXPECT_EQ(n.persistentID, 8);
    EXPECT_EQ(n.pciePortNum, 3);
    // Handle 0 means no device, and the PCIe list ends at phy 5, so the fallback finds nothing
    // either.
    EXPECT_EQ(a.ctrlPhy(6).attachedDeviceType, AK8_NO_DEVICE);
    EXPECT_EQ(a.ctrlPhy(7).attachedDeviceType, AK8_NO_DEVICE);  // beyond the PCIe phys
}

TEST_F(TopologyTest, ProbesAndBuffersBetween)
{
    topo.sasPhys = {{0, 0x20}};
    topo.drive(0x20, 1);
    topo.install();
    // 32 bytes up to the phy list, one 8-byte phy and one 24-byte drive record: 64 bytes. A length
    // of exactly 8 asks for the size alone; lengths from 9 to 63 are refused and report size 0.
    U32 size = 32 + 8 + 24;
    struct Case {
        U32 length;
        U32 status;
        U8 headerStatus;
        U32 headerSize;
    } cases[] = {
        {8, 0, AK8_API_BUFFER_STATUS_SUCCESS, size},
        {9, AK8_STATUS_INVALID_PARAMETER, AK8_API_BUFFER_STATUS_ERROR, 0},
        {size - 1, AK8_STATUS_INVALID_PARAMETER, AK8_API_BUFFER_STATUS_ERROR, 0},
        {size, 0, AK8_API_BUFFER_STATUS_SUCCESS, size},
        {size + 100, 0, AK8_API_BUFFER_STATUS_SUCCESS, size},
        {7, AK8_STATUS_INVALID_PARAMETER, 0, 0},
    };
    for (const Case& c : cases) {
        Answer a = ask(c.length);
        EXPECT_EQ(a.status, c.status) << c.length;
        if (c.length < 8)
            continue;
        EXPECT_EQ(ak8HeaderStatus(a.at<_AK8_API_HEADER>(0).info), c.headerStatus) << c.length;
        EXPECT_EQ(a.size(), c.headerSize) << c.length;
    }
}

// The request's checks, in their order, refuse before any page is read or the buffer
// is cleared.
TEST_F(TopologyTest, RequestChecksComeBeforeAnyRead)
{
    topo.install();
    std::vector<U8> buf(64, 0xCC);
    struct Case {
        const char* what;
        U32 buffers;
        U8* address;
        U32 length;
        U32 flags;
        U32 status;
    } cases[] = {
        {"no buffer", 0, nullptr, 0, 0, AK8_STATUS_NO_BUFFERS},
        {"null address", 1, nullptr, 64, AK8_DIR_READ, AK8_STATUS_NULL_ARGUMENT},
        {"shorter than a header", 1, buf.data(), 7, AK8_DIR_READ, AK8_STATUS_INVALID_PARAMETER},
        {"written, not read", 1, buf.data(), 64, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that a single page read would make the check on drv.sent fail.
        drv.sent.clear();
        Request req(AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, c.buffers);
        if (c.buffers)
            req.buf(0, c.address, c.length, c.flags);
        EXPECT_EQ(req.run(), c.status) << c.what;
        EXPECT_EQ(req->cmdRsp.AKStatus, c.status) << c.what;
        EXPECT_TRUE(drv.sent.empty()) << c.what;
        EXPECT_EQ(buf[0], 0xCC) << c.what;
    }
}

TEST_F(TopologyTest, SwitchPortsAndVirtualDevices)
{
    topo.sasPhys = {{0, kNone}, {1, kNone}, {2, 0x50}};
    topo.pciePhys = {0x40, 0x41};
    // One neighbour of each kind: the controller, an NVMe drive, another switch and an expander.
    // Expander 0x10 is attached nowhere else, so no other path gives it a record.
    topo.pcieSwitch(0x40, 4, 5, {{0, 1}, {1, 0x31}, {2, 0x41}, {3, 0x10}});
    topo.pcieSwitch(0x41, 2, 6, {});
    topo.devices[0x40].DeviceSpecific.PcieFormat.PortNum = 0;
    topo.expander(0x10, 2, 0, 0, {});
    topo.nvme(0x31, 3, 1);
    // A virtual device through the attachment flag and one of PCIe device type 3.
    topo.drive(0x50, 4).DeviceSpecific.SasSataFormat.PhyNum = 7;
    topo.devices[0x50].Flags = MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL;
    // No phy or port leads to 0x60, so it has no record, yet the size below still counts it.
    topo.nvme(0x60, 9, 0, MPI3_DEVICE_INFO_TYPE_PCIE_VIRTUAL);
    topo.install();
    Answer a = full();
    ASSERT_EQ(a.status, 0u);
    U16 sw = a.ctrlPhy(0).attachedDeviceOffset;
    EXPECT_EQ(a.ctrlPhy(0).attachedDeviceType, AK8_PCIE_SWITCH_DEVICE);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_SWITCH_DEVICE_T>(sw).WWID, 0x5000000000000040ull);
    EXPECT_EQ(a.swPort(sw, 0).attachedDeviceType, AK8_CONTROLLER);
    EXPECT_EQ(a.swPort(sw, 0).attachedDeviceOffset, 0);
    EXPECT_EQ(a.swPort(sw, 1).attachedDeviceType, AK8_PCIE_NVME_DEVICE);
    // 255 is reported although the drive's own page says port 1.
    EXPECT_EQ(a.swPort(sw, 1).attachedPortNum, 255);
    EXPECT_EQ(a.swPort(sw, 1).IOUnitPortNo, 5);
    EXPECT_EQ(a.at<_AK8_TOPOLOGY_PCIE_NVME_DEVICE_T>(a.swPort(sw, 1).attachedDeviceOffset).persistentID, 3);
    // Another switch and an expander behind a switch stay typed, without a record.
    EXPECT_EQ(a.swPort(sw, 2).attachedDeviceType, AK8_PCIE_SWITCH_DEVICE);
    EXPECT_EQ(a.swPort(sw, 2).attachedDeviceOffset, 0);
    EXPECT_EQ(a.swPort(sw, 3).attachedDeviceType, AK8_SAS_EXPANDER_DEVICE);
    EXPECT_EQ(a.swPort(sw, 3).attachedDeviceOffset, 0);
    auto v = a.at<_AK8_TOPOLOGY_VIRTUAL_DEVICE_T>(a.ctrlPhy(2).attachedDeviceOffset);
    EXPECT_EQ(v.deviceType, AK8_VIRTUAL_DEVICE);
    EXPECT_EQ(v.phyNum, 7);
    EXPECT_EQ(v.persistentID, 4);
    // The size counts the PCIe type-3 device as a virtual one, written or not.
    U32 size = 8 * (4 + 3 + 4 * 2 + (2 + 4) * 1 + (6 + 4) * 2 + 3 * 1);
    EXPECT_EQ(a.size(), size);
}

TEST_F(TopologyTest, PciVirtualDeviceRecordFitsTheSize)
{
    topo.sasPhys = {{0, kNone}};
    topo.pciePhys = {0x60};
    topo.nvme(0x60, 9, 0, MPI3_DEVICE_INFO_TYPE_PCIE_VIRTUAL);
    topo.install();
    Answer a = full();
    ASSERT_EQ(a.status, 0u);
    // Here phy 0 falls back to the virtual device, so its 32-byte record is written and the 72
    // bytes announced equal the 72 bytes reported as transferred.
    EXPECT_EQ(a.size(), 32u + 8 + 32);
    EXPECT_EQ(a.ctrlPhy(0).attachedDeviceType, AK8_VIRTUAL_DEVICE);
    auto v = a.at<_AK8_TOPOLOGY_VIRTUAL_DEVICE_T>(a.ctrlPhy(0).attachedDeviceOffset);
    EXPECT_EQ(v.persistentID, 9);
    EXPECT_EQ(v.WWID, 0x5000000000000060ull);
    EXPECT_EQ(a.rsp.dataBufStatus.dataBufStat.dataBuffer[0].bufferLength, 72u);
}

TEST_F(TopologyTest, FailingPageReads)
{
    topo.sasPhys = {{0, 0x10}, {1, 0x11}};
    topo.expander(0x10, 3, 0, 0, {{1, {0x12, 0}}});
    topo.expander(0x12, 2, 0, 1, {{0, {0x10, 1}}});
    topo.expander(0x11, 2, 1, 0, {});
    topo.install();
    auto refuse = [&](U8 type, U8 number, U32 address) { drv.pageStatus[{type, number, address}] = 0x0022; };

    // A page 1 of the deep expander fails: its records stay out, the walk goes on,
    // and the status is the failure only when it came from the last walk begun.
    refuse(MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 1, MPI3_PAGE_ADDRESS_BY_PHY + (1 << 16) + 0x12);
    Answer deep = full();
    EXPECT_EQ(deep.status, 0u);
    EXPECT_EQ(deep.ctrlPhy(1).attachedDeviceType, AK8_SAS_EXPANDER_DEVICE);
    drv.pageStatus.clear();
    refuse(MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 1, MPI3_PAGE_ADDRESS_BY_PHY + (1 << 16) + 0x11);
    Answer last = full();
    EXPECT_EQ(last.status, AK8_STATUS_FW_IOC_CONFIG_PAGE);
    drv.pageStatus.clear();

    // The page 1 of a first-level expander's facing phy ends the request.
    refuse(MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 1, MPI3_PAGE_ADDRESS_BY_PHY + 0x10);
    Answer first = full();
    EXPECT_EQ(first.status, AK8_STATUS_FW_IOC_CONFIG_PAGE);
    drv.pageStatus.clear();

    // Refusing the very first device page already fails the 8-byte probe, so ask(8) is enough here
    // and for the page 0 refusals below.
    drv.pageStatus[{MPI3_CONFIG_PAGETYPE_DEVICE, 0, MPI3_PAGE_ADDRESS_NEXT_HANDLE_START}] = 0x0004;
    Answer dev = ask(8);
    EXPECT_EQ(dev.status, AK8_STATUS_FW_IOC_CONFIG_PAGE);
    EXPECT_EQ(dev.rsp.AKExtStat, AK8_STAT_EXT_CONFIG_PAGE_INFO);
    EXPECT_EQ(dev.rsp.status.fwStatus.mpiFunction, MPI3_FUNCTION_CONFIG);
    EXPECT_EQ(dev.rsp.status.fwStatus.extStatus.configPageInfo.pageType, MPI3_CONFIG_PAGETYPE_DEVICE);
    EXPECT_EQ(dev.rsp.status.fwStatus.extStatus.configPageInfo.pageLength, 16);
    drv.pageStatus.clear();

    refuse(MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, 0, 0);
    EXPECT_EQ(ask(8).status, AK8_STATUS_FW_IOC_CONFIG_PAGE);
    drv.pageStatus.clear();
    refuse(MPI3_CONFIG_PAGETYPE_SAS_EXPANDER, 0, MPI3_PAGE_ADDRESS_BY_HANDLE + 0x11);
    EXPECT_EQ(ask(8).status, AK8_STATUS_FW_IOC_CONFIG_PAGE);
}

TEST_F(TopologyTest, FirmwareCountsAndHandlesAreBounded)
{
    topo.sasPhys = {{0, 0x20}};
    topo.drive(0x20, 1);
    topo.drive(0x21, 2);
    topo.install();
    // The device after 0x21 names 0x20 again: the enumeration ends there.
    drv.page(MPI3_CONFIG_PAGETYPE_DEVICE, 0, 0x21, bytesOf(topo.devices[0x20]));
    Answer a = full();
    ASSERT_EQ(a.status, 0u);
    EXPECT_EQ(a.size(), 32u + 8 + 2 * 24);
    // A page claiming more phys than it holds: only those it holds are read.
    std::vector<U8> sas(36, 0);
    // The page claims 200 phys, but its 36 bytes hold the 16-byte head and one 20-byte entry, so
    // one phy is listed.
    sas[12] = 200;
    drv.page(MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT, 0, 0, sas);
    Answer b = full();
    ASSERT_EQ(b.status, 0u);
    EXPECT_EQ(b.at<_AK8_ARRAY_HEADER_T>(24).numberOfArrayElements, 1);
}

TEST_F(TopologyTest, TopologyPast65535BytesIsRefused)
{
    // 30 expanders of 255 phys: the upper bound far past 16-bit offsets.
    topo.sasPhys = {{0, 0x100}};
    for (U16 e = 0; e < 30; ++e)
        topo.expander(static_cast<U16>(0x100 + e), 255, 0, 0, {});
    topo.install();
    Answer a = ask(8);
    EXPECT_EQ(a.status, AK8_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(ak8HeaderStatus(a.at<_AK8_API_HEADER>(0).info), AK8_API_BUFFER_STATUS_ERROR);
    EXPECT_EQ(a.size(), 0u);
}

}  // namespace
