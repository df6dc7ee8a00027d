// The controller's own configuration pages: its PCI identity, the IO unit and the
// SAS address of manufacturing page 5, from the adapter and the controller model.
#include "platform/sim/fw/Pages.h"

#include <algorithm>
#include <cstring>

#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Flash.h"
#include "platform/sim/fw/Topology.h"
#include "wire/MpiPages.h"

namespace {

template <typename T>
SimBytes bytesOf(const T& page, size_t size = sizeof(T))
{
    SimBytes b(size, 0);
    memcpy(b.data(), &page, std::min(size, sizeof(T)));
    return b;
}

}  // namespace

void simPageHeader(SimBytes& page, U8 type, U8 number)
{
    page.resize((page.size() + 3) & ~size_t(3), 0);
    if (page.size() < sizeof(AK8_CONFIG_PAGE_HEADER))
        page.resize(sizeof(AK8_CONFIG_PAGE_HEADER), 0);
    AK8_CONFIG_PAGE_HEADER h{};
    memcpy(&h, page.data(), sizeof h);
    h.pageNumber = number;
    h.pageType = type;
    h.pageLength = static_cast<U16>(page.size() / 4);
    memcpy(page.data(), &h, sizeof h);
}

bool simModelPage(const SimInstance& inst, U8 type, U8 number, U32 address, SimBytes& page)
{
    // Device pages come with the topology: the driver's devices, placed, and the
    // expanders and switches between them.
    if (simTopologyPage(inst, type, number, address, page))
        return true;
    if (type == MPI3_CONFIG_PAGETYPE_DEVICE)
        return false;
    if (address != 0)
        return false;
    if (type == MPI3_CONFIG_PAGETYPE_MANUFACTURING && number <= 2)
        return simManufacturingPage(inst, number, page);
    if (type == MPI3_CONFIG_PAGETYPE_IOC && number == 0) {
        MPI3_IOC_PAGE0 p{};
        p.VendorID = static_cast<U16>(inst.pciVendorId);
        p.DeviceID = static_cast<U16>(inst.pciDeviceId);
        p.SubsystemVendorID = static_cast<U16>(inst.pciSubsystemVendorId);
        p.SubsystemID = static_cast<U16>(inst.pciSubsystemId);
        page = bytesOf(p);
    } else if (type == MPI3_CONFIG_PAGETYPE_IO_UNIT && number == 0) {
        MPI3_IO_UNIT_PAGE0 p{};
        p.NvdataVersionPersistent = inst.ctrl.board.nvdataVersion;
        p.NvdataVersionDefault = inst.ctrl.board.nvdataVersion;
        page = bytesOf(p);
    } else if (type == MPI3_CONFIG_PAGETYPE_IO_UNIT && number == 8) {
        MPI3_IO_UNIT_PAGE8 p{};
        p.SBMode = inst.ctrl.board.secureBootMode;
        page = bytesOf(p);
    } else if (type == MPI3_CONFIG_PAGETYPE_IO_UNIT && number == 10) {
        simIoUnitPage10(inst, page);
    } else if (type == MPI3_CONFIG_PAGETYPE_MANUFACTURING && number == 5 && inst.ctrl.sasAddress) {
        // Every phy of the controller carries the controller's own address.
        page.assign(offsetof(MPI3_MAN_PAGE5, Phy) + sizeof(MPI3_MAN5_PHY_ENTRY) * inst.ctrl.phys, 0);
        page[offsetof(MPI3_MAN_PAGE5, NumPhys)] = inst.ctrl.phys;
        for (U8 i = 0; i < inst.ctrl.phys; ++i) {
            MPI3_MAN5_PHY_ENTRY e{};
            e.IOCWWID = inst.ctrl.sasAddress;
            memcpy(page.data() + offsetof(MPI3_MAN_PAGE5, Phy) + sizeof e * i, &e, sizeof e);
        }
    } else {
        return false;
    }
    simPageHeader(page, type, number);
    return true;
}
