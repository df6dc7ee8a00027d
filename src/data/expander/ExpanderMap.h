#pragma once
// The SAS domain behind a controller as two tables: every expander met, per controller
// port (the discovered-expander list), and the expanders that carry an enclosure's SES
// device (the expander map), both made by one walk over the library's topology buffer.
#include <array>
#include <cstddef>

#include "base/Types.h"

#pragma pack(push, 1)
struct SAS_ADDRESS_ENCLID_MAP {
    U64 sasAddr;
    U64 enclLogID;  // enclosure logical identifier of REPORT GENERAL, as a host number
    U16 enclSesId;  // expander map: the SES device found behind the expander
    U16 enclId;     // expander map: that SES device's enclosure
    U16 numPhys;
    U16 IOUnitPortNum;
    U16 offsetToArrayHeader;  // discovered list: the expander's phy list in the buffer
    U8 zoningEnabled;
    U8 rsvd[7];
};
#pragma pack(pop)
static_assert(sizeof(SAS_ADDRESS_ENCLID_MAP) == 34);
static_assert(offsetof(SAS_ADDRESS_ENCLID_MAP, enclLogID) == 8);
static_assert(offsetof(SAS_ADDRESS_ENCLID_MAP, enclSesId) == 16);
static_assert(offsetof(SAS_ADDRESS_ENCLID_MAP, numPhys) == 20);
static_assert(offsetof(SAS_ADDRESS_ENCLID_MAP, IOUnitPortNum) == 22);
static_assert(offsetof(SAS_ADDRESS_ENCLID_MAP, offsetToArrayHeader) == 24);
static_assert(offsetof(SAS_ADDRESS_ENCLID_MAP, zoningEnabled) == 26);

// One visit record of the walk, keyed by SAS address and controller port.
struct EXPANDER_VISITED_T {
    U64 sasAddrVisited = 0;
    std::array<U8, 128> phyVisited{};
    U32 visitedFlag = 0;  // 1: looked up a second time
    U16 IOUnitPortNum = 0;
};

// A 32-bit word with its four bytes in reverse order (SMP frames in word-reversed form).
constexpr U32 SWAB4(U32 v)
{
    return (v >> 24) | ((v >> 8) & 0x0000FF00u) | ((v << 8) & 0x00FF0000u) | (v << 24);
}
static_assert(SWAB4(0x11223344u) == 0x44332211u);

// What the walk asks of the domain.
class ExpanderDomain {
 public:
    virtual ~ExpanderDomain() = default;
    // SMP REPORT GENERAL of the expander: the 80 response bytes (zeroed before), the
    // exchange's status.
    virtual int reportGeneral(U64 sasAddr, U8 (&response)[80]) = 0;
    // Reads the SES devices' path lists; the walk asks once, before its lookups.
    virtual void collectSesPaths() = 0;
    // The enclosure of an SES device by its path lists; false when none names it.
    virtual bool sesEnclosure(U16 sesId, U16* enclId) = 0;
};

class ExpanderTopology {
 public:
    static constexpr U16 kRecords = 128;
    static constexpr U16 kPhyMarks = 128;

    // Walks the topology buffer of `bytes` bytes. Offsets, counts and strides are
    // taken only as far as the buffer holds them; the tables never take more than
    // their 128 records. Always 0.
    int form(const U8* buffer, U32 bytes, ExpanderDomain& domain);
    bool formed() const { return formed_; }

    U8 discoveredCount() const { return listCount_; }
    const SAS_ADDRESS_ENCLID_MAP& discovered(U8 i) const { return list_[i]; }
    U8 expanderCount() const { return mapCount_; }
    const SAS_ADDRESS_ENCLID_MAP& mapped(U8 i) const { return map_[i]; }
    // The first expander-map record of an enclosure, or null.
    const SAS_ADDRESS_ENCLID_MAP* findEnclosure(U16 enclId) const;
    int getExpSasAddress(U16 enclId, U64* sasAddress) const;
    int getNumberOfPhysCount(U16 enclId, U32* numberOfPhys) const;

 private:
    void createExpanderNode(U16 attachedDeviceOffset, U16 port);
    void lookupExpander(const SAS_ADDRESS_ENCLID_MAP& expander);
    bool isValidEnclosureSESPersistentId(U16 sesId, U16* enclId, U64 logId, U16 port);
    bool canAddExpander(U64 sasAddr, U16 port) const;
    bool isExpanderAdded(U64 sasAddr, U16 port) const;
    EXPANDER_VISITED_T* visitOf(U64 sasAddr, U16 port);
    void SetExpanderVisited(U64 sasAddr, U16 port);
    bool IsExpVisited(U64 sasAddr, U16 port);
    void SetExpanderPhyVisited(U8 phy, U64 sasAddr, U16 port);
    bool IsExpPhyVisited(U64 sasAddr, U8 phy, U16 port);
    // A record of `size` bytes at `offset`, when the buffer holds it.
    bool fits(U32 offset, U32 size) const { return offset <= bytes_ && size <= bytes_ - offset; }
    // The elements of the phy list at `offset` that the buffer holds: count and stride.
    U32 phyElements(U16 offset, U32* stride) const;

    const U8* buffer_ = nullptr;
    U32 bytes_ = 0;
    ExpanderDomain* domain_ = nullptr;
    bool formed_ = false;
    std::array<SAS_ADDRESS_ENCLID_MAP, kRecords> list_{};
    std::array<SAS_ADDRESS_ENCLID_MAP, kRecords> map_{};
    U8 listCount_ = 0;
    U8 mapCount_ = 0;
    std::array<EXPANDER_VISITED_T, kRecords> visits_{};
    U8 visitCount_ = 0;
};
