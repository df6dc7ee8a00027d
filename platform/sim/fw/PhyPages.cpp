// Phy and link pages of the simulated firmware. PhyData entry i of IO unit page 1
// describes the phy (or lane) numbered i; its disable flag is the phy's state, and the
// persistent SAS copy holds the persistent one. The counters stand still until an IO
// unit control clears them.
#include "platform/sim/fw/PhyPages.h"

#include <cstring>

#include "platform/sim/fw/Events.h"
#include "platform/sim/fw/Pages.h"
#include "wire/MpiPhyPages.h"

namespace {

// Copies the object's raw bytes, so T has to be a plain wire struct. The result is exactly
// sizeof(T) long, with the page header still as the caller's struct left it; simPhyPage fills that
// in.
template <typename T>
SimBytes bytesOf(const T& page)
{
    SimBytes b(sizeof(T), 0);
    memcpy(b.data(), &page, sizeof(T));
    return b;
}

// Entries up to the highest phy or lane number.
template <typename Phy>
U32 entriesFor(const std::vector<Phy>& phys)
{
    // The highest number plus one, not the size of the list, because entries are indexed by phy
    // number: phys 0, 1 and 5 give 6, and entries 2 to 4 stay zero. An empty list gives 0.
    U32 n = 0;
    for (const Phy& p : phys)
        n = std::max<U32>(n, p.number + 1u);
    return n;
}

template <typename Phy>
void settingsPage(const std::vector<Phy>& phys, bool persistent, SimBytes& page)
{
    const U32 n = entriesFor(phys);
    // Sized by entriesFor so that the flag byte of each p.number below lies inside the page.
    // Everything starts at zero, which reads as enabled, so only disabled phys need a write.
    page.assign(MPI3_IO_UNIT1_PHY_DATA_OFF + sizeof(MPI3_IO_UNIT1_PHY_DATA) * n, 0);
    page[offsetof(MPI3_IO_UNIT_PAGE1_HEAD, NumPhys)] = static_cast<U8>(n);
    for (const Phy& p : phys) {
        bool off = p.disabled;
        // Decided at compile time: a type without a persistentlyDisabled member has one state
        // only, and both copies of its page show it.
        if constexpr (requires { p.persistentlyDisabled; })
            off = persistent ? p.persistentlyDisabled : p.disabled;
        if (off)
            page[mpi3IoUnit1PhyFlagsAt(p.number)] |= MPI3_IO_UNIT1_PHY_FLAGS_PHY_DISABLE;
    }
}

template <typename Phy>
void settingsWritten(std::vector<Phy>& phys, const SimBytes& page)
{
    // A clear flag switches a phy on just as a set one switches it off. The page must reach the
    // highest phy number, as one laid out by settingsPage does. Only the current state is taken,
    // not a persistent one.
    for (Phy& p : phys)
        p.disabled = (page[mpi3IoUnit1PhyFlagsAt(p.number)] & MPI3_IO_UNIT1_PHY_FLAGS_PHY_DISABLE) != 0;
}

bool sasPhyPage1(const SimController& c, U32 address, SimBytes& page)
{
    // The whole address is compared, so one with any form bits set above the phy number matches no
    // phy.
    for (const SimSasPhy& p : c.sasPhys)
        if (address == p.number) {
            MPI3_SAS_PHY_PAGE1 out{};
            out.InvalidDwordCount = p.errors[0];
            out.RunningDisparityErrorCount = p.errors[1];
            out.LossDwordSynchCount = p.errors[2];
            out.PhyResetProblemCount = p.errors[3];
            page = bytesOf(out);
            return true;
        }
    return false;
}

bool pcieLinkPage0(const SimController& c, U32 address, SimBytes& page)
{
    // The upper four bits carry the address form and the rest the link number. Without the range
    // test the cast below would turn link 0x100 into link 0.
    if ((address & 0xF0000000u) != MPI3_PCIE_LINK_PAGE_ADDRESS || (address & 0x0FFFFFFFu) > 0xFF)
        return false;
    const U8 link = static_cast<U8>(address);
    // A link exists when at least one lane belongs to it. An entry in pcieLinks only supplies
    // counters, so a link with lanes but no such entry answers with zeros.
    bool any = false;
    for (const SimPcieLane& l : c.pcieLanes)
        any = any || l.link == link;
    if (!any)
        return false;
    MPI3_PCIE_LINK_PAGE0 out{};
    out.Link = link;
    // One copy fills ReceiverErrorCount and the counters behind it, so the order of the model's
    // errors has to be the order of the page's fields.
    for (const SimPcieLink& l : c.pcieLinks)
        if (l.number == link)
            memcpy(&out.ReceiverErrorCount, l.errors.data(), sizeof(U32) * l.errors.size());
    page = bytesOf(out);
    return true;
}

}  // namespace

bool simPhySettingsPage(U8 type, U8 number, U32 address)
{
    return address == 0 && number == 1 &&
           (type == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT || type == MPI3_CONFIG_PAGETYPE_PCIE_IO_UNIT);
}

bool simPhyPage(const SimInstance& inst, U8 type, U8 number, U32 address, bool persistent, SimBytes& page)
{
    const SimController& c = inst.ctrl;
    bool made = false;
    if (type == MPI3_CONFIG_PAGETYPE_SAS_PHY && number == 1)
        made = sasPhyPage1(c, address, page);
    else if (type == MPI3_CONFIG_PAGETYPE_PCIE_LINK && number == 0)
        made = pcieLinkPage0(c, address, page);
    else if (simPhySettingsPage(type, number, address) && type == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT &&
             !c.sasPhys.empty())
        settingsPage(c.sasPhys, persistent, page), made = true;
    else if (simPhySettingsPage(type, number, address) && !c.pcieLanes.empty())
        settingsPage(c.pcieLanes, persistent, page), made = true;
    // The header goes in last because the builders replace the whole page, which would wipe one
    // written earlier.
    if (made)
        simPageHeader(page, type, number);
    return made;
}

void simPhySettingsWritten(SimInstance& inst, U8 type, const SimBytes& page)
{
    if (type == MPI3_CONFIG_PAGETYPE_SAS_IO_UNIT) {
        // Taken before the flags land: simLogVdStateChanges needs the states as they were before
        // the members followed their phys.
        const std::vector<std::pair<U16, U8>> before = simVdStates(inst.ctrl);
        settingsWritten(inst.ctrl.sasPhys, page);
        // What the phys no longer reach leaves the virtual drives on it without members.
        simFollowMembers(inst.ctrl);
        simLogVdStateChanges(inst, before);
    } else
        settingsWritten(inst.ctrl.pcieLanes, page);
}
