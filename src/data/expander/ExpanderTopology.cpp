/*
 * Walks the topology buffer from the controller's phys outward and maps expanders to the
 * enclosures they belong to. form seeds list_ with the expanders attached to the controller, lets
 * the domain collect the SES paths, then visits list_ in order while createExpanderNode may still
 * append to it. lookupExpander copies an expander into map_ once one of its attached devices
 * resolves to an enclosure. In list_, visits_ and map_ an expander is told apart by SAS address
 * and IO unit port together. The lookups by enclosure id read map_ alone, so they find nothing
 * before form has run.
 */
#include <cstring>

#include "data/expander/ExpanderMap.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8TopologyRecords.h"
#include "wire/BigEndian.h"

namespace {

constexpr U8 kReportGeneralPhys = 9;        // NUMBER OF PHYS
constexpr U8 kReportGeneralLogicalId = 12;  // ENCLOSURE LOGICAL IDENTIFIER, 8 bytes
constexpr U8 kReportGeneralZoning = 36;     // bit 0 ZONING ENABLED
// Bytes in front of the first phy element; the element count and the element size are read from
// them.
constexpr U32 kListHeader = 8;

// Copies the record out because an offset in the buffer need not suit the alignment of T. The
// range is not checked here; that is the caller's part.
template <class T>
T read(const U8* buffer, U32 offset)
{
    T v;
    std::memcpy(&v, buffer + offset, sizeof v);
    return v;
}

}  // namespace

// Returns how many phy elements can be read at the offset, cut to what the buffer holds. With 200
// bytes after the list header and a stride of 32, the room is 6, so a stated count of 10 becomes
// 6. Offset 0 means no list.
U32 ExpanderTopology::phyElements(U16 offset, U32* stride) const
{
    if (offset == 0 || !fits(offset, kListHeader)) {
        return 0;
    }
    const U16 count = read<U16>(buffer_, offset + 2);  // availableNumberOfElements
    *stride = read<U16>(buffer_, offset + 6);          // sizeOfEachElementInBytes
    // A smaller element could not hold the record that is read from it. The test also keeps a zero
    // stride out of the division below.
    if (*stride < sizeof(_AK8_TOPOLOGY_CONTROLLER_PHY_T)) {
        return 0;
    }
    const U32 room = (bytes_ - offset - kListHeader) / *stride;
    return count < room ? count : room;
}

// The buffer is borrowed, not copied, and the domain is called back during the walk, so both must
// stay alive until it ends.
int ExpanderTopology::form(const U8* buffer, U32 bytes, ExpanderDomain& domain)
{
    buffer_ = buffer;
    bytes_ = bytes;
    domain_ = &domain;
    formed_ = true;
    // The controller record follows directly after the API header.
    constexpr U32 kController = sizeof(_AK8_API_HEADER);
    if (fits(kController, sizeof(_AK8_TOPOLOGY_CONTROLLER_DEVICE_T))) {
        const auto ctrl = read<_AK8_TOPOLOGY_CONTROLLER_DEVICE_T>(buffer_, kController);
        U32 stride = 0;
        const U32 n = phyElements(ctrl.offsetToArrayHeader, &stride);
        for (U32 i = 0; i < n; ++i) {
            const auto phy =
                read<_AK8_TOPOLOGY_CONTROLLER_PHY_T>(buffer_, ctrl.offsetToArrayHeader + kListHeader + i * stride);
            if (phy.attachedDeviceType == AK8_SAS_EXPANDER_DEVICE) {
                createExpanderNode(phy.attachedDeviceOffset, phy.IOUnitPortNo);
            }
        }
    }
    // Must come before the walk: lookupExpander resolves device ids against the paths collected
    // here.
    domain.collectSesPaths();
    // Records appended while walking are walked too: breadth first.
    for (U16 i = 0; i < listCount_; ++i) {
        const SAS_ADDRESS_ENCLID_MAP expander = list_[i];
        if (!IsExpVisited(expander.sasAddr, expander.IOUnitPortNum)) {
            lookupExpander(expander);
        }
    }
    DEBUG_LOG(4, "ExpanderTopology::form - %u expanders listed, %u mapped", static_cast<unsigned>(listCount_),
              static_cast<unsigned>(mapCount_));
    return 0;
}

// Lists an expander found at an offset in the buffer. It is dropped if the offset is zero or out
// of range, REPORT GENERAL fails or shows no phys, the address and port are listed already, or the
// list is full.
void ExpanderTopology::createExpanderNode(U16 attachedDeviceOffset, U16 port)
{
    if (attachedDeviceOffset == 0 || !fits(attachedDeviceOffset, sizeof(_AK8_TOPOLOGY_SAS_SATA_DEVICE_T))) {
        return;
    }
    // The expander record: its phy list at 14, its SAS address at 16.
    const U16 phyList = read<U16>(buffer_, attachedDeviceOffset + 14);
    const U64 sasAddr = read<U64>(buffer_, attachedDeviceOffset + 16);
    U8 response[80] = {};
    // Asked on every encounter, also for an expander listed already.
    if (domain_->reportGeneral(sasAddr, response) != 0 || response[kReportGeneralPhys] == 0 ||
        canAddExpander(sasAddr, port) || listCount_ >= kRecords) {
        return;
    }
    SAS_ADDRESS_ENCLID_MAP& r = list_[listCount_];
    r = {};
    r.sasAddr = sasAddr;
    r.numPhys = response[kReportGeneralPhys];
    // An offset into the same topology buffer; lookupExpander later walks the phys attached there.
    r.offsetToArrayHeader = phyList;
    r.zoningEnabled = response[kReportGeneralZoning] & 1;
    r.IOUnitPortNum = port;
    // Converted from big-endian because it comes from the wire response, while the address above
    // is read from the buffer as it stands.
    r.enclLogID = wireBe64(response + kReportGeneralLogicalId);
    ++listCount_;
}

// Goes through the expander's phy list, listing further expanders and looking for a device that
// ties this one to an enclosure. The list is walked for each unmarked phy; the repeats add no
// second record, since canAddExpander and isExpanderAdded recognise the pair.
void ExpanderTopology::lookupExpander(const SAS_ADDRESS_ENCLID_MAP& x)
{
    // Creates the visit record that the phy marks below are written to; without it
    // SetExpanderPhyVisited would find nothing to mark.
    SetExpanderVisited(x.sasAddr, x.IOUnitPortNum);
    // Phys above the marks' range are never marked, so never walked for.
    const U16 phys = x.numPhys < kPhyMarks ? x.numPhys : kPhyMarks;
    for (U16 p = 0; p < phys; ++p) {
        if (IsExpPhyVisited(x.sasAddr, static_cast<U8>(p), x.IOUnitPortNum)) {
            continue;
        }
        SetExpanderPhyVisited(static_cast<U8>(p), x.sasAddr, x.IOUnitPortNum);
        U32 stride = 0;
        const U32 n = phyElements(x.offsetToArrayHeader, &stride);
        for (U32 i = 0; i < n; ++i) {
            const auto phy =
                read<_AK8_TOPOLOGY_CONTROLLER_PHY_T>(buffer_, x.offsetToArrayHeader + kListHeader + i * stride);
            const U16 device = phy.attachedDeviceOffset;
            U16 sesId = 0;
            bool candidate = false;
            // SAS/SATA and virtual devices give an id to look up as an SES device, while an
            // attached expander is queued for its own visit. A device with offset 0 or a record
            // outside the buffer is ignored.
            if (phy.attachedDeviceType == AK8_SAS_SATA_DEVICE && device != 0 &&
                fits(device, sizeof(_AK8_TOPOLOGY_SAS_SATA_DEVICE_T))) {
                sesId = read<_AK8_TOPOLOGY_SAS_SATA_DEVICE_T>(buffer_, device).persistentID;
                candidate = true;
            } else if (phy.attachedDeviceType == AK8_SAS_EXPANDER_DEVICE) {
                createExpanderNode(device, phy.IOUnitPortNo);
            } else if (phy.attachedDeviceType == AK8_VIRTUAL_DEVICE && device != 0 &&
                       fits(device, sizeof(_AK8_TOPOLOGY_VIRTUAL_DEVICE_T))) {
                sesId = read<_AK8_TOPOLOGY_VIRTUAL_DEVICE_T>(buffer_, device).persistentID;
                candidate = true;
            }
            U16 enclId = 0;
            // The id check comes first because it fills enclId. The first device that resolves
            // maps the expander; later ones stop at isExpanderAdded.
            if (candidate && isValidEnclosureSESPersistentId(sesId, &enclId, x.enclLogID, x.IOUnitPortNum) &&
                !isExpanderAdded(x.sasAddr, x.IOUnitPortNum) && mapCount_ < kRecords) {
                SAS_ADDRESS_ENCLID_MAP& m = map_[mapCount_++];
                m = {};
                m.numPhys = x.numPhys;
                m.sasAddr = x.sasAddr;
                m.enclId = enclId;
                m.enclSesId = sesId;
                m.IOUnitPortNum = x.IOUnitPortNum;
                m.enclLogID = x.enclLogID;
                // Carried so that the reports take the zoned expander's own ports.
                m.zoningEnabled = x.zoningEnabled;
            }
        }
    }
}

// Tries the SES paths first, then falls back on the enclosure logical id. If an expander with the
// same logical id and port was mapped to enclosure 5, this one gets 5 as well, so the result
// depends on which was mapped earlier.
bool ExpanderTopology::isValidEnclosureSESPersistentId(U16 sesId, U16* enclId, U64 logId, U16 port)
{
    if (domain_->sesEnclosure(sesId, enclId)) {
        return true;
    }
    // A second expander of an enclosure mapped already, on the same port.
    for (U8 i = 0; i < mapCount_; ++i) {
        if (map_[i].enclLogID == logId && map_[i].IOUnitPortNum == port) {
            *enclId = map_[i].enclId;
            return true;
        }
    }
    return false;
}

// True means the pair is in the list already, and the caller then refuses to add it. The same
// address on another port counts as a separate expander.
bool ExpanderTopology::canAddExpander(U64 sasAddr, U16 port) const
{
    for (U8 i = 0; i < listCount_; ++i) {
        if (list_[i].sasAddr == sasAddr && list_[i].IOUnitPortNum == port) {
            return true;
        }
    }
    return false;
}

// The same test as canAddExpander, but against the finished map.
bool ExpanderTopology::isExpanderAdded(U64 sasAddr, U16 port) const
{
    for (U8 i = 0; i < mapCount_; ++i) {
        if (map_[i].sasAddr == sasAddr && map_[i].IOUnitPortNum == port) {
            return true;
        }
    }
    return false;
}

EXPANDER_VISITED_T* ExpanderTopology::visitOf(U64 sasAddr, U16 port)
{
    for (U8 i = 0; i < visitCount_; ++i) {
        if (visits_[i].sasAddrVisited == sasAddr && visits_[i].IOUnitPortNum == port) {
            return &visits_[i];
        }
    }
    return nullptr;
}

// When the table is full, a new pair is simply not recorded.
void ExpanderTopology::SetExpanderVisited(U64 sasAddr, U16 port)
{
    if (EXPANDER_VISITED_T* v = visitOf(sasAddr, port)) {
        v->visitedFlag = 1;
    } else if (visitCount_ < kRecords) {
        EXPANDER_VISITED_T& n = visits_[visitCount_++];
        n = {};
        n.sasAddrVisited = sasAddr;
        n.IOUnitPortNum = port;
    }
}

bool ExpanderTopology::IsExpVisited(U64 sasAddr, U16 port)
{
    const EXPANDER_VISITED_T* v = visitOf(sasAddr, port);
    return v != nullptr && v->visitedFlag == 1;
}

void ExpanderTopology::SetExpanderPhyVisited(U8 phy, U64 sasAddr, U16 port)
{
    EXPANDER_VISITED_T* v = visitOf(sasAddr, port);
    if (v != nullptr && phy < kPhyMarks) {
        v->phyVisited[phy] = 1;
    }
}

// Also false for a pair without a visit record and for a phy beyond the marks.
bool ExpanderTopology::IsExpPhyVisited(U64 sasAddr, U8 phy, U16 port)
{
    const EXPANDER_VISITED_T* v = visitOf(sasAddr, port);
    return v != nullptr && phy < kPhyMarks && v->phyVisited[phy] != 0;
}

// Expanders of one enclosure may share its id; the one mapped first is returned. The pointer leads
// into map_ and is valid as long as this object.
const SAS_ADDRESS_ENCLID_MAP* ExpanderTopology::findEnclosure(U16 enclId) const
{
    for (U8 i = 0; i < mapCount_; ++i) {
        DEBUG_LOG(4, "ExpanderTopology - record %u: enclosure %u, SAS address 0x%llx", static_cast<unsigned>(i),
                  static_cast<unsigned>(map_[i].enclId), static_cast<unsigned long long>(map_[i].sasAddr));
        if (map_[i].enclId == enclId) {
            return &map_[i];
        }
    }
    return nullptr;
}

// On -1 the output is left as the caller had it.
int ExpanderTopology::getExpSasAddress(U16 enclId, U64* sasAddress) const
{
    const SAS_ADDRESS_ENCLID_MAP* r = findEnclosure(enclId);
    if (r == nullptr) {
        return -1;
    }
    *sasAddress = r->sasAddr;
    return 0;
}

int ExpanderTopology::getNumberOfPhysCount(U16 enclId, U32* numberOfPhys) const
{
    const SAS_ADDRESS_ENCLID_MAP* r = findEnclosure(enclId);
    if (r == nullptr) {
        return -1;
    }
    *numberOfPhys = r->numPhys;
    return 0;
}
