// The registers of an enclosure's expander that its firmware computes: the device-id
// word, and on a Joxen expander each phy's link block, control, zone, counter, rate and
// frame buffering words and the route table's entry window. They come from the same
// model as the SMP answers (the link block is the DISCOVER answer's bytes 8 to 47,
// the counters those of REPORT PHY ERROR LOG, the route entries the route list's).
#include <algorithm>
#include <cstring>
#include <iterator>

#include "platform/sim/dev/SimDevices.h"
#include "wire/BigEndian.h"
#include "wire/ScsiCommands.h"

namespace {

constexpr U32 kJoxDeviceId = 0xC380002C, kTivrelDeviceId = 0x4340002C;
constexpr U32 kEdfbBitmaps = 0xC3800054;
constexpr U32 kFlashWindow = 0x10000000, kFlashWindowBytes = 16u << 20;
constexpr U32 kRouteIndex = 0xA0000008, kRouteControl = 0xA000000C, kRouteEntry = 0xA0000020;
constexpr U32 kRouteReadCommand = 0x24, kRouteEntryState = 1u << 16;
constexpr U8 kCswBlocks[52][2] = {
    {3, 4}, {3, 5}, {3, 6}, {3, 7}, {0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {0, 7}, {1, 0},
    {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7}, {2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5},
    {2, 6}, {2, 7}, {3, 0}, {3, 1}, {3, 2}, {3, 3}, {4, 0}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6},
    {4, 7}, {5, 0}, {5, 1}, {5, 2}, {5, 3}, {5, 4}, {5, 5}, {5, 6}, {5, 7}, {0, 0}, {0, 1}, {0, 2}, {0, 3}};

enum class Family { Sas3, Sas3_5, Tivrel, Other };

Family familyOf(const SimEnclosure& e)
{
    const U16 id = e.expander.componentId;
    if (id >= 0x240 && id <= 0x246 && id % 2 == 0)
        return Family::Tivrel;
    if (id >= 0x238 && id <= 0x23D)
        return Family::Sas3_5;
    if (id >= 0x230 && id <= 0x236)
        return Family::Sas3;
    return Family::Other;
}

bool listed(const std::vector<U8>& phys, U16 phy)
{
    return std::find(phys.begin(), phys.end(), phy) != phys.end();
}

SimBytes smp(const SimInstance& inst, const SimEnclosure& e, U8 function, U16 a, U16 b)
{
    const U8 request[28] = {SMP_FRAME_TYPE_REQUEST, function, 0, 0, 0, 0, 0, 0, U8(a >> 8), U8(a), U8(b >> 8), U8(b)};
    return simSmpAnswer(inst, e, request, sizeof request);
}

// The phy whose per-phy block holds `address`, and the offset in it.
struct PhyPlace {
    U16 phy = 0;
    U32 offset = 0;
};

bool linkPlace(U32 address, U16 phys, PhyPlace* at)
{
    const U32 offset = address & 0xFFFFF;
    if ((address >> 28) == 0xC) {
        const U16 phy = static_cast<U16>((address >> 20) & 0xFF);
        if (phys < 3 || phy >= phys - 3)
            return false;
        *at = {phy, offset};
        return true;
    }
    if ((address >> 28) == 0xB) {
        const U16 slot = static_cast<U16>((address >> 20) & 0xFF);
        if (phys < 3 || slot > 3)
            return false;
        // A virtual phy's link block: the last three, by their low two bits.
        for (U16 p = phys - 3; p < phys; ++p)
            if ((p & 3) == slot) {
                *at = {p, offset};
                return true;
            }
    }
    return false;
}

bool sas3Place(U32 address, U16 phys, PhyPlace* at)
{
    if ((address & 0xFFF00000) != 0x50000000 || (address & 0x8000) == 0)
        return false;
    const U16 phy = static_cast<U16>(((address >> 16) & 0xF) * 4 + ((address >> 10) & 3));
    if (phy >= phys)
        return false;
    *at = {phy, address & 0x3FF};
    return true;
}

bool cswPlace(U32 address, U16 phys, PhyPlace* at)
{
    for (U16 p = 0; p < phys && p < 52; ++p) {
        const U32 base = 0x50080000 + (static_cast<U32>(kCswBlocks[p][0]) << 20) + kCswBlocks[p][1] * 0x4000u;
        if (address >= base && address < base + 0x100) {
            *at = {p, address - base};
            return true;
        }
    }
    return false;
}

// The regions of the firmware's own flash table: type, offset, size and whether it
// holds data (the others read erased).
struct OwnFlashRegion {
    U8 type;
    U32 offset, size;
    bool data;
};
constexpr OwnFlashRegion kJoxFlash[] = {{0, 0x000000, 0x10000, true},  {1, 0x010000, 0x50000, true},
                                        {2, 0x060000, 0x50000, false}, {3, 0x0B0000, 0x10000, true},
                                        {6, 0x0C0000, 0x10000, true},  {10, 0x0D0000, 0x20000, false}};
// A Tivrel table lists its boot loader and both firmware copies, all on SPI chip 0.
constexpr OwnFlashRegion kTivrelFlash[] = {
    {0, 0x000000, 0x10000, true}, {1, 0x010000, 0x50000, true}, {2, 0x060000, 0x50000, false}};
constexpr U32 kOwnTableAt = 0x100;

void putWord(SimBytes& b, size_t at, U32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<U8>(v >> (8 * i));
}

// A byte of a Joxen expander's flash: as described, else the firmware's own (its header
// and table, a pattern where a region holds data, erased elsewhere).
U8 flashByte(const SimEnclosure& e, const SimBytes& own, U32 at)
{
    if (!e.expander.flash.empty() || !e.expander.regions.empty())
        return at < e.expander.flash.size() ? e.expander.flash[at] : 0xFF;
    if (at < own.size())
        return own[at];
    for (const OwnFlashRegion& r : kJoxFlash)
        if (r.data && at >= r.offset && at - r.offset < r.size)
            return static_cast<U8>((at * 7 + (at >> 8)) & 0x7F);
    return 0xFF;
}

bool joxRegister(const SimInstance& inst, const SimEnclosure& e, Family family, U32 address, U32* value)
{
    const U16 phys = simExpanderPhys(e);
    if (address >= kFlashWindow && address < kFlashWindow + kFlashWindowBytes) {
        const SimBytes own =
            e.expander.flash.empty() && e.expander.regions.empty() ? simExpanderFlashImage(e) : SimBytes{};
        *value = 0;
        for (U32 b = 0; b < 4; ++b)
            *value |= static_cast<U32>(flashByte(e, own, address - kFlashWindow + b)) << (8 * b);
        return true;
    }
    if (address == kJoxDeviceId) {
        *value = static_cast<U32>(e.expander.componentId) << 16 | static_cast<U32>(e.expander.componentRevision) << 8;
        return true;
    }
    if (address >= kEdfbBitmaps && address < kEdfbBitmaps + 16) {
        // Frame buffering on every phy with an end device, FCS on the SATA ones.
        const SimBytes edfb = smp(inst, e, 0x43, 0, 0);
        U32 maps[4] = {};
        for (U16 p = 0; p < phys && p < 64; ++p) {
            const SimBytes d = smp(inst, e, SMP_DISCOVER, p, 0);
            const bool end = ((d[12] >> 4) & 7) == 1 && p >= kSimExpanderWidePort;
            const bool buffered = p < 256 && ((edfb[39 - p / 8] >> (p % 8)) & 1);
            if (end && buffered)
                maps[p / 32] |= 1u << (p % 32);
            if (end && (d[15] & 1))
                maps[2 + p / 32] |= 1u << (p % 32);
        }
        *value = maps[(address - kEdfbBitmaps) / 4];
        return true;
    }
    if (address >= kRouteEntry && address < kRouteEntry + 24) {
        *value = 0;
        const auto& select = e.expander.routeSelect;
        auto control = select.find(kRouteControl);
        auto index = select.find(kRouteIndex);
        if (control == select.end() || control->second != kRouteReadCommand || index == select.end())
            return true;
        const SimBytes list = smp(inst, e, 0x22, 1, static_cast<U16>(index->second));
        if (list.size() < 48 || list[11] == 0)
            return true;
        const U8* d = &list[32];
        U32 words[6] = {wireBe32(d), wireBe32(d + 4), kRouteEntryState, 0, 0, 0};
        for (U16 p = 0; p < 64; ++p)
            if ((d[13 - p / 8] >> (p % 8)) & 1)
                words[4 + p / 32] |= 1u << (p % 32);
        *value = words[(address - kRouteEntry) / 4];
        return true;
    }
    // The SXP registers of the virtual phys share the B range with their link blocks,
    // which are never read.
    if ((address & 0xFF0FFFFF) == 0xB0000060 && phys >= 3 && ((address >> 20) & 0xF) < 3) {
        *value = 9u << 28 | 11u << 16;  // SXP link rates: minimum 3 Gbit/s, maximum 12 Gbit/s
        return true;
    }
    PhyPlace at;
    if (linkPlace(address, phys, &at)) {
        const SimBytes d = smp(inst, e, SMP_DISCOVER, at.phy, 0);
        if (at.offset >= 0x40 && at.offset < 0x40 + 40) {
            *value = d[2] == 0 ? wireBe32(&d[8 + (at.offset - 0x40)]) : 0;
        } else if (at.offset == 0x40 + 44) {
            // Affiliations and the SATA phy identifier of a SATA drive.
            *value = (d[15] & 1) ? (0x2u | static_cast<U32>(at.phy) << 16) : 0;
        } else if (at.offset == 0x154) {
            *value = listed(e.expander.zonedPhys, at.phy) ? (1u << 24 | (0x10u + at.phy)) : 0;
        } else if (at.offset == 0x1E0) {
            *value = 4u << 24 | 0x20u << 12 | 0x10u;  // max count, fast path and switch time-outs
        } else {
            *value = 0;
        }
        return true;
    }
    const bool csw = family == Family::Sas3_5;
    PhyPlace counters;
    if (sas3Place(address, phys, &at) && at.offset == 0x08) {
        *value = 0x3Fu << 16;  // RESOURCESTX: G4, G3 and G2 with and without SSC
        return true;
    }
    if (csw ? cswPlace(address, phys, &counters) : sas3Place(address, phys, &counters)) {
        const U32 control = csw ? 0x60 : 0x18;
        if (counters.offset == control) {
            *value = listed(e.expander.disabledPhys, counters.phy) ? 3 : 1;
            return true;
        }
        const SimBytes log = smp(inst, e, 0x11, counters.phy, 0);
        const U32 first = csw ? 0xC0 : 0x30, stride = csw ? 0x10 : 4;
        if (counters.offset >= first && (counters.offset - first) % stride == 0 &&
            (counters.offset - first) / stride < 4) {
            *value = log[2] == 0 ? wireBe32(&log[12 + 4 * ((counters.offset - first) / stride)]) : 0;
            return true;
        }
    }
    return false;
}

}  // namespace

bool simIsTivrelExpander(const SimEnclosure& e)
{
    return familyOf(e) == Family::Tivrel;
}

bool simIsJoxenExpander(const SimEnclosure& e)
{
    const Family f = familyOf(e);
    return f == Family::Sas3 || f == Family::Sas3_5;
}

SimBytes simExpanderFlashImage(const SimEnclosure& e)
{
    const bool tivrel = simIsTivrelExpander(e);
    const OwnFlashRegion* regions = tivrel ? kTivrelFlash : kJoxFlash;
    const size_t n = tivrel ? std::size(kTivrelFlash) : std::size(kJoxFlash);
    SimBytes b(kOwnTableAt + 4 + 12 * n, 0);
    // The image header: its three signatures, version and the table's offset.
    putWord(b, 4, 0xC0EABAA0);
    putWord(b, 8, 0xC0BAEAA0);
    putWord(b, 12, 0xC0BAA0EA);
    putWord(b, 36, 0x04010000);
    putWord(b, 80, kOwnTableAt);
    b[kOwnTableAt] = 1;  // table version 1
    b[kOwnTableAt + 2] = static_cast<U8>(n);
    for (size_t i = 0; i < n; ++i) {
        const size_t at = kOwnTableAt + 4 + 12 * i;
        b[at] = regions[i].type;
        putWord(b, at + 4, regions[i].size);
        putWord(b, at + 8, regions[i].offset);
    }
    return b;
}

bool simExpanderRegister(const SimInstance& inst, const SimEnclosure& e, U32 address, U32* value)
{
    const Family family = familyOf(e);
    if (family == Family::Tivrel) {
        if (address != kTivrelDeviceId)
            return false;
        *value = static_cast<U32>(e.expander.componentId) << 16 | static_cast<U32>(e.expander.componentRevision) << 8;
        return true;
    }
    if (family == Family::Other)
        return false;
    return joxRegister(inst, e, family, address, value);
}

bool simExpanderReadFails(const SimEnclosure& e, U32 address, U32 length)
{
    for (U32 a : e.expander.failAddresses)
        if (a >= address && a - address < length)
            return true;
    if (e.expander.routeFailCount == 0 || address > kRouteEntry || kRouteEntry - address >= length)
        return false;
    auto index = e.expander.routeSelect.find(kRouteIndex);
    if (index == e.expander.routeSelect.end() || index->second != e.expander.routeFailIndex)
        return false;
    if (e.expander.routeFailCount == 0xFF || e.expander.routeFailsSeen < e.expander.routeFailCount) {
        ++e.expander.routeFailsSeen;
        return true;
    }
    return false;
}

bool simIsExpanderSelect(U32 address, U32 length)
{
    return length == 4 && (address == kRouteIndex || address == kRouteControl);
}
