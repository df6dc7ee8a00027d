#pragma once
// What the phy and lane sources of the controller data manager share: the walk over a
// connection table, the phys a command names, and the values that stand for none.
#include <string>
#include <vector>

#include "base/Types.h"
#include "grammar/KeyValue.h"
#include "wire/qk8/Phy.h"

// No link number (a SAS phy no lane shares), or all phys in a row.
constexpr U8 kNoLink = 255;
// The speed code of a text that names no speed.
constexpr U8 kPhySpeedInvalid = 255;
// The board profile under which SAS phys carry no link numbers.
constexpr U8 kProfileWithoutLinks = 3;

// The phys or lanes of a command: all (no phy named, or "all"), or the numbers named
// in the order given, repeats kept.
struct PhySelection {
    bool all = false;
    std::vector<U16> numbers;
};
PhySelection selectPhys(KeyValueAdapter keyValues);

// A speed option as typed: the text the speed tables convert ("12" becomes "12.0",
// "22.50" "22.5"; "Invalid" for a form they cannot take, empty without the option)
// and the text rows show (as typed, with the unit).
struct PhySpeedText {
    std::string canonical;
    std::string shown;
};
PhySpeedText phySpeedText(KeyValueAdapter keyValues, int token, const char* unit);

template <typename Table>
U32 phyCount(const Table* table)
{
    return table != nullptr ? table->arrayHeader.availableNumberOfElements : 0;
}

template <typename Element, typename Table>
Element* phyElementAt(Table* table, U32 i)
{
    return reinterpret_cast<Element*>(reinterpret_cast<U8*>(table) + sizeof(QK8_ARRAY_HEADER) +
                                      static_cast<size_t>(i) * table->arrayHeader.sizeOfEachElementInBytes);
}

inline QK8_SAS_PHY_CONNECTION* sasPhyAt(QK8_SAS_PHY_CONNECTION_ARRAY* table, U32 i)
{
    return phyElementAt<QK8_SAS_PHY_CONNECTION>(table, i);
}

inline QK8_PCIE_LANE_CONNECTION* laneAt(QK8_PCIE_LANE_CONNECTION_ARRAY* table, U32 i)
{
    return phyElementAt<QK8_PCIE_LANE_CONNECTION>(table, i);
}

bool sasPhyDisabled(const QK8_SAS_PHY_CONNECTION* phy);
bool pcieLaneDisabled(const QK8_PCIE_LANE_CONNECTION* lane);
