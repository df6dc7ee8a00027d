#pragma once
// MPI 3 configuration pages of the controller's SAS phys and PCIe links: the error
// counters of one phy (SAS PHY page 1) and one link (PCIe LINK page 0), and the phy
// settings of SAS and PCIe IO unit page 1. Wire format, little-endian, packed;
// offsets count from the page's start, its 8-byte header included. Where the
// interface names a field but not its place, the offset is our own ("our offset").
#include <cstddef>

#include "base/Types.h"
#include "wire/MpiWire.h"

#pragma pack(push, 1)

// SAS PHY page 1 (28 bytes), addressed by the phy number.
struct MPI3_SAS_PHY_PAGE1 {
    AK8_CONFIG_PAGE_HEADER Header;
    U32 Reserved08;
    U32 InvalidDwordCount;           // 12
    U32 RunningDisparityErrorCount;  // 16
    U32 LossDwordSynchCount;         // 20
    U32 PhyResetProblemCount;        // 24
};
static_assert(sizeof(MPI3_SAS_PHY_PAGE1) == 28);
static_assert(offsetof(MPI3_SAS_PHY_PAGE1, InvalidDwordCount) == 12);
static_assert(offsetof(MPI3_SAS_PHY_PAGE1, PhyResetProblemCount) == 24);

// PCIe LINK page 0 (52 bytes), addressed by MPI3_PCIE_LINK_PAGE_ADDRESS | link.
struct MPI3_PCIE_LINK_PAGE0 {
    AK8_CONFIG_PAGE_HEADER Header;
    U8 Link;  // 8
    U8 Reserved09[3];
    U32 Reserved0C;
    U32 ReceiverErrorCount;     // 16
    U32 RecoveryCount;          // 20
    U32 CorrErrorMsgCount;      // 24
    U32 NonFatalErrorMsgCount;  // 28
    U32 FatalErrorMsgCount;     // 32
    U32 NonFatalErrorCount;     // 36
    U32 FatalErrorCount;        // 40
    U32 BadDLLPCount;           // 44
    U32 BadTLPCount;            // 48
};
static_assert(sizeof(MPI3_PCIE_LINK_PAGE0) == 52);
static_assert(offsetof(MPI3_PCIE_LINK_PAGE0, ReceiverErrorCount) == 16);
static_assert(offsetof(MPI3_PCIE_LINK_PAGE0, BadTLPCount) == 48);

// The link-number form of the PCIe LINK page address.
constexpr U32 MPI3_PCIE_LINK_PAGE_ADDRESS = 0x10000000;

// One phy of SAS or PCIe IO unit page 1 (12 bytes). Our offsets, but PhyFlags'.
struct MPI3_IO_UNIT1_PHY_DATA {
    U8 PortOrLink;  // 0: the SAS port, or the PCIe link
    U8 PortFlags;
    U8 PhyFlags;  // 2
    U8 MaxMinLinkRate;
    U32 ControllerPhyDeviceInfo;
    U32 Reserved08;
};
static_assert(sizeof(MPI3_IO_UNIT1_PHY_DATA) == 12);
static_assert(offsetof(MPI3_IO_UNIT1_PHY_DATA, PhyFlags) == 2);

// SAS and PCIe IO unit page 1: NumPhys, then one entry per phy number (our offsets
// but NumPhys' and the entries').
struct MPI3_IO_UNIT_PAGE1_HEAD {
    AK8_CONFIG_PAGE_HEADER Header;
    U16 ControlFlags;  // 8
    U16 Reserved0A;
    U32 Reserved0C;
    U8 NumPhys;  // 16
    U8 Reserved11[3];
};
static_assert(sizeof(MPI3_IO_UNIT_PAGE1_HEAD) == 20);
static_assert(offsetof(MPI3_IO_UNIT_PAGE1_HEAD, NumPhys) == 16);

constexpr U32 MPI3_IO_UNIT1_PHY_DATA_OFF = sizeof(MPI3_IO_UNIT_PAGE1_HEAD);
// The PhyFlags of phy i in IO unit page 1 and in PCIe IO unit page 0.
constexpr U32 mpi3IoUnit1PhyFlagsAt(U32 phy)
{
    return MPI3_IO_UNIT1_PHY_DATA_OFF + sizeof(MPI3_IO_UNIT1_PHY_DATA) * phy + 2;
}
static_assert(mpi3IoUnit1PhyFlagsAt(1) == 34);
constexpr U32 mpi3PcieIoUnit0PhyFlagsAt(U32 phy)
{
    return 16 + 16 * phy + 2;
}

constexpr U8 MPI3_IO_UNIT1_PHY_FLAGS_PHY_DISABLE = 0x08;
constexpr U8 MPI3_PCIE_IO_UNIT0_PHY_FLAGS_HOST_PHY = 0x01;

#pragma pack(pop)
