#pragma once
// The controller's SAS phys and PCIe lanes: speeds, limits, connector, port or link,
// what is attached, and the link error counters of each phy and PCIe link.
#include <array>

#include "base/Types.h"

// SAS PHY page 1's counters, in page order: invalid dwords, running disparity
// errors, loss of dword sync, phy reset problems.
constexpr size_t kSimSasPhyCounters = 4;
// PCIe LINK page 0's counters, in page order: receiver errors, recoveries,
// correctable, non-fatal and fatal error messages, non-fatal and fatal errors, bad
// DLLPs, bad TLPs.
constexpr size_t kSimPcieLinkCounters = 9;

struct SimSasPhy {
    U8 number = 0;
    U8 speed = 0;  // QK8_SAS_SATA_SPEED negotiated; 0: nothing attached
    U8 minSpeed = 0, maxSpeed = 0;
    U16 supported = 0;  // QK8_SAS_SATA_SPEED bits
    U8 receptacle = 0;
    bool disabled = false;
    bool persistentlyDisabled = false;  // the persistent SAS IO unit page 1
    bool portValid = false;
    U8 port = 0;
    U64 sasAddress = 0;  // of the attached device
    U8 deviceType = 0;   // SAS device type of the attached device
    bool sata = false;
    U8 initiators = 0;  // bits: SMP, STP, SSP
    U8 targets = 0;     // bits: SMP, STP, SSP
    std::array<U32, kSimSasPhyCounters> errors{};
};

struct SimPcieLane {
    U8 number = 0;
    U8 speed = 0;  // QK8_PCIE_SPEED negotiated; 0: nothing attached
    U8 maxSpeed = 0;
    U16 supported = 0;  // QK8_PCIE_SPEED bits
    U8 receptacle = 0;
    bool disabled = false;
    bool hostPhy = false;  // PCIe IO unit page 0 flags it
    U8 clockMode = 0;
    U64 wwid = 0;       // of the attached device
    U8 deviceType = 0;  // QK8_PCIE_DEVICE_TYPE
    U8 link = 0;
    U8 clockMapId = 0;
};

// A PCIe link's counters; a link without an entry counts nothing.
struct SimPcieLink {
    U8 number = 0;
    std::array<U32, kSimPcieLinkCounters> errors{};
};
