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

// Configuration pages are built as byte vectors from the controller's model. simModelPage asks the
// topology first, then picks the builder by page type and number; a builder fills a zeroed
// structure and bytesOf turns it into bytes. The page header is stamped last, since its length
// field comes from the finished size. Only topology pages and IO unit page 17 take a nonzero
// address.
template <typename T>
SimBytes bytesOf(const T& page, size_t size = sizeof(T))
{
    // A size below the structure's cuts it, and a size above it leaves zeros after it, which makes
    // room for entries that follow.
    SimBytes b(size, 0);
    memcpy(b.data(), &page, std::min(size, sizeof(T)));
    return b;
}

// Without secure boot only the leading part, with the board's mode.
void secureBootPage(const SimController& c, SimBytes& page)
{
    const SimSecureBoot& b = c.features.secureBoot;
    MPI3_IO_UNIT_PAGE8 p{};
    p.SBMode = c.board.secureBootMode;
    if (!b.present) {
        page = bytesOf(p, 16);
        return;
    }
    p.SBMode = b.mode;
    p.SBState = b.state;
    p.Flags = b.flags;
    p.NumSlots = static_cast<U8>(b.slots.size());
    // A slot holding 0 counts as available: slots {1, 0, 0} give NumSlots 3 and SlotsAvailable 2.
    p.SlotsAvailable = static_cast<U8>(std::count(b.slots.begin(), b.slots.end(), 0));
    p.CurrentKeyEncryptionAlgo = b.keyAlgorithm;
    p.KeyDigestHashAlgo = b.digestAlgorithm;
    // The page holds the four bytes in the reverse of the model's order.
    p.CurrentSvn = {b.svn[3], b.svn[2], b.svn[1], b.svn[0]};
    p.PendingSvnTime = b.svnMinutes;
    if (!b.key.empty())
        memcpy(p.CurrentKey, b.key.data(), std::min(b.key.size(), sizeof p.CurrentKey));
    // One entry per slot is allocated here, before the loop below writes through raw pointers into
    // the page.
    page = bytesOf(p, MPI3_IOUNIT8_DIGEST_OFFSET + MPI3_IOUNIT8_DIGEST_BYTES * b.slots.size());
    const bool metadata = (b.flags & MPI3_IOUNIT8_FLAGS_DIGEST_FORM_MASK) == MPI3_IOUNIT8_FLAGS_DIGEST_FORM_METADATA;
    for (size_t k = 0; k < b.slots.size(); ++k) {
        U8* entry = page.data() + MPI3_IOUNIT8_DIGEST_OFFSET + MPI3_IOUNIT8_DIGEST_BYTES * k;
        if (metadata)
            entry[0] = b.slots[k];
        U8* digest = entry + (metadata ? MPI3_IOUNIT8_METADATA_DIGEST_DATA : 0);
        // An empty slot keeps its zeros. A used one gets 64 counting bytes that differ by slot:
        // slot 0 starts at 0x30, slot 1 at 0x40.
        for (U32 i = 0; b.slots[k] != 0 && i < 64; ++i)
            digest[i] = static_cast<U8>(0x30 + 0x10 * k + i);
    }
}

// The page address is the index of the key instance, so with two instances addresses 0 and 1 give
// a page and 2 gives false.
bool keyInstancePage(const SimSecureBoot& b, U32 address, SimBytes& page)
{
    if (address >= b.instances.size())
        return false;
    const SimKeyInstance& k = b.instances[address];
    MPI3_IO_UNIT_PAGE17 p{};
    p.NumInstances = static_cast<U8>(b.instances.size());
    p.Instance = static_cast<U8>(address);
    p.KeyLength = static_cast<U16>(k.key.size());
    p.EncryptionAlgorithm = k.algorithm;
    // The key follows the fixed part. KeyLength keeps its exact size, because the header step may
    // pad the page with zeros.
    page = bytesOf(p);
    page.insert(page.end(), k.key.begin(), k.key.end());
    simPageHeader(page, MPI3_CONFIG_PAGETYPE_IO_UNIT, 17);
    return true;
}

}  // namespace

void simPageHeader(SimBytes& page, U8 type, U8 number)
{
    // The length field counts 4-byte words, so the page is rounded up first: 18 bytes become 20
    // and the length 5. Call this after the last byte is appended, or the length will be short.
    page.resize((page.size() + 3) & ~size_t(3), 0);
    if (page.size() < sizeof(AK8_CONFIG_PAGE_HEADER))
        page.resize(sizeof(AK8_CONFIG_PAGE_HEADER), 0);
    AK8_CONFIG_PAGE_HEADER h{};
    // The header is read back before it is changed, so the fields not set here keep what the
    // builder put in them.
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
    // A device page the topology did not supply does not exist, whatever its address.
    if (type == MPI3_CONFIG_PAGETYPE_DEVICE)
        return false;
    // This must stay ahead of the address test, which would turn away every key instance but the
    // first.
    if (type == MPI3_CONFIG_PAGETYPE_IO_UNIT && number == 17)
        return keyInstancePage(inst.ctrl.features.secureBoot, address, page);
    if (address != 0)
        return false;
    if (type == MPI3_CONFIG_PAGETYPE_SECURITY)
        return simSecurityPage(inst, number, page);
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
        secureBootPage(inst.ctrl, page);
    } else if (type == MPI3_CONFIG_PAGETYPE_IO_UNIT && number == 10) {
        simIoUnitPage10(inst, page);
    } else if (type == MPI3_CONFIG_PAGETYPE_MANUFACTURING && number == 5 && inst.ctrl.sasAddress) {
        // Every phy of the controller carries the controller's own address.
        page.assign(offsetof(MPI3_MAN_PAGE5, Phy) + sizeof(MPI3_MAN5_PHY_ENTRY) * inst.ctrl.phys, 0);
        // The page is sized from the offset of Phy plus one entry per phy, so the count and the
        // entries agree.
        page[offsetof(MPI3_MAN_PAGE5, NumPhys)] = inst.ctrl.phys;
        for (U8 i = 0; i < inst.ctrl.phys; ++i) {
            MPI3_MAN5_PHY_ENTRY e{};
            e.IOCWWID = inst.ctrl.sasAddress;
            memcpy(page.data() + offsetof(MPI3_MAN_PAGE5, Phy) + sizeof e * i, &e, sizeof e);
        }
    } else {
        // Manufacturing page 5 also ends here when the controller has no SAS address.
        return false;
    }
    simPageHeader(page, type, number);
    return true;
}
