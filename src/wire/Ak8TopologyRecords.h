#pragma once
// The controller topology: the MPI 3 configuration pages it is built from and the
// self-describing answer of the topology command, whose records point to each other
// by 16-bit byte offsets. Wire format, little-endian, packed. The page fields the
// interface names sit where marked "our offset" when it does not fix their place.
#include <cstddef>

#include "base/Types.h"
#include "wire/Ak8Types.h"
#include "wire/MpiPages.h"

#pragma pack(push, 1)

// ---- MPI 3 pages (wire/MpiPages.h holds the pages; their phy entries here) ----

// Device page 0 Flags: the device is attached through the virtual attachment method.
constexpr U16 MPI3_DEVICE0_FLAGS_ATT_METHOD_VIRTUAL = 0x0004;
enum : U8 {
    MPI3_DEVICE_DEVFORM_SAS_SATA = 0,
    MPI3_DEVICE_DEVFORM_PCIE = 1,
};
// DeviceInfo (both forms): bits 0-2 the device type; the SAS form's protocol bits.
enum : U16 {
    MPI3_DEVICE_INFO_TYPE_MASK = 0x0007,
    MPI3_DEVICE_INFO_TYPE_END_DEVICE = 1,
    MPI3_DEVICE_INFO_TYPE_EXPANDER_OR_SWITCH = 2,
    MPI3_DEVICE_INFO_TYPE_PCIE_VIRTUAL = 3,
    MPI3_SAS_DEVICE_INFO_SMP_INITIATOR = 0x0008,
    MPI3_SAS_DEVICE_INFO_STP_INITIATOR = 0x0010,
    MPI3_SAS_DEVICE_INFO_SSP_INITIATOR = 0x0020,
    MPI3_SAS_DEVICE_INFO_SMP_TARGET = 0x0040,
    MPI3_SAS_DEVICE_INFO_STP_SATA_TARGET = 0x0080,
    MPI3_SAS_DEVICE_INFO_SSP_TARGET = 0x0100,
    MPI3_SAS_DEVICE_INFO_TARGETS = 0x0180,
};

// One phy of SAS IO unit page 0 (20 bytes, after the page's 16-byte head). Our offsets.
struct MPI3_SAS_IO_UNIT0_PHY_DATA {
    U8 IOUnitPort;
    U8 PortFlags;
    U8 PhyFlags;
    U8 NegotiatedLinkRate;
    U16 ControllerPhyDeviceInfo;
    U16 reserved6;
    U16 AttachedDevHandle;  // 8
    U16 ControllerDevHandle;
    U32 DiscoveryStatus;
    U32 reserved16;
};
static_assert(sizeof(MPI3_SAS_IO_UNIT0_PHY_DATA) == 20);

// One phy of PCIe IO unit page 0 (16 bytes). Our offsets.
struct MPI3_PCIE_IO_UNIT0_PHY_DATA {
    U8 Link;
    U8 LinkFlags;
    U8 PhyFlags;
    U8 NegotiatedLinkRate;
    U16 AttachedDevHandle;  // 4
    U16 ControllerDevHandle;
    U32 EnumerationStatus;
    U8 IOUnitPort;
    U8 reserved13[3];
};
static_assert(sizeof(MPI3_PCIE_IO_UNIT0_PHY_DATA) == 16);

constexpr U32 MPI3_IO_UNIT0_PHY_DATA_OFF = sizeof(MPI3_IO_UNIT_PAGE0_HEAD);
// The first read of each IO unit page 0: its head and one phy.
constexpr U32 MPI3_SAS_IO_UNIT0_HEADER_READ = MPI3_IO_UNIT0_PHY_DATA_OFF + sizeof(MPI3_SAS_IO_UNIT0_PHY_DATA);
constexpr U32 MPI3_PCIE_IO_UNIT0_HEADER_READ = MPI3_IO_UNIT0_PHY_DATA_OFF + sizeof(MPI3_PCIE_IO_UNIT0_PHY_DATA);
static_assert(MPI3_SAS_IO_UNIT0_HEADER_READ == 36 && MPI3_PCIE_IO_UNIT0_HEADER_READ == 32);

// Expander page 1 NegotiatedLinkRate: bits 4-7 the logical rate, 1 = phy disabled.
constexpr U8 MPI3_SAS_NEG_LINK_RATE_PHY_DISABLED = 1;

// Page addresses.
constexpr U32 MPI3_PAGE_ADDRESS_NEXT_HANDLE_START = 0xFFFF;
constexpr U32 MPI3_PAGE_ADDRESS_BY_PHY = 0x10000000;  // + (phy << 16) + handle
constexpr U32 MPI3_PAGE_ADDRESS_BY_HANDLE = 0x20000000;

// ---- The topology answer ----

enum AK8_TOPOLOGY_DEVICE_TYPE : U8 {
    AK8_NO_DEVICE = 0,
    AK8_CONTROLLER = 1,
    AK8_SAS_SATA_DEVICE = 2,
    AK8_SAS_EXPANDER_DEVICE = 3,
    AK8_PCIE_NVME_DEVICE = 4,
    AK8_PCIE_SWITCH_DEVICE = 5,
    AK8_VIRTUAL_DEVICE = 6,
};

struct _AK8_TOPOLOGY_CONTROLLER_DEVICE_T {
    _AK8_API_HEADER header;
    U8 deviceType;
    U8 pad[5];
    U16 offsetToArrayHeader;  // 14
};
static_assert(sizeof(_AK8_TOPOLOGY_CONTROLLER_DEVICE_T) == 16);

struct _AK8_TOPOLOGY_CONTROLLER_PHY_T {
    U8 IOUnitPortNo;
    U8 ctrlPhyId;
    U8 attachedConnection;  // attached expander phy or switch port
    U8 flags;
    U8 attachedDeviceType;
    U8 pad;
    U16 attachedDeviceOffset;  // 6
};
static_assert(sizeof(_AK8_TOPOLOGY_CONTROLLER_PHY_T) == 8);

struct _AK8_TOPOLOGY_SAS_SATA_DEVICE_T {
    _AK8_API_HEADER header;
    U8 deviceType;
    U8 pad[3];
    U16 persistentID;  // 12
    U16 deviceInfo;    // 14
    U64 sasAddr;       // 16
};
static_assert(sizeof(_AK8_TOPOLOGY_SAS_SATA_DEVICE_T) == 24);

// deviceInfo bits.
enum : U16 {
    AK8_TOPO_SMP_INITIATOR = 0x01,
    AK8_TOPO_STP_INITIATOR = 0x02,
    AK8_TOPO_SSP_INITIATOR = 0x04,
    AK8_TOPO_SMP_TARGET = 0x08,
    AK8_TOPO_STP_SATA_TARGET = 0x10,
    AK8_TOPO_SSP_TARGET = 0x20,
};

struct _AK8_TOPOLOGY_PCIE_NVME_DEVICE_T {
    _AK8_API_HEADER header;
    U8 deviceType;
    U8 pciePortNum;    // 9
    U16 persistentID;  // 10
    U8 pad[4];
    U64 WWID;  // 16
};
static_assert(sizeof(_AK8_TOPOLOGY_PCIE_NVME_DEVICE_T) == 24);

struct _AK8_TOPOLOGY_VIRTUAL_DEVICE_T {
    _AK8_API_HEADER header;
    U8 deviceType;
    U8 phyNum;         // 9
    U16 persistentID;  // 10
    U16 pad[4];
    U8 pad2[4];
    U64 WWID;  // 24
};
static_assert(sizeof(_AK8_TOPOLOGY_VIRTUAL_DEVICE_T) == 32);
static_assert(offsetof(_AK8_TOPOLOGY_VIRTUAL_DEVICE_T, WWID) == 24);

struct _AK8_TOPOLOGY_EXPANDER_DEVICE_T {
    _AK8_API_HEADER header;
    U8 deviceType;
    U8 pad[5];
    U16 offsetToArrayHeader;  // 14
    U64 sasAddr;              // 16
};
static_assert(sizeof(_AK8_TOPOLOGY_EXPANDER_DEVICE_T) == 24);

struct _AK8_TOPOLOGY_EXPANDER_PHY_T {
    U8 IOUnitPortNo;
    U8 expPhyId;
    U8 attachedPhyId;
    U8 flags;  // bit 0 phy disabled, bit 1 virtual phy
    U8 attachedDeviceType;
    U8 pad;
    U16 attachedDeviceOffset;
};
static_assert(sizeof(_AK8_TOPOLOGY_EXPANDER_PHY_T) == 8);

struct _AK8_TOPOLOGY_SWITCH_DEVICE_T {
    _AK8_API_HEADER header;
    U8 deviceType;
    U8 pad[5];
    U16 offsetToArrayHeader;
    U64 WWID;
};
static_assert(sizeof(_AK8_TOPOLOGY_SWITCH_DEVICE_T) == 24);

struct _AK8_TOPOLOGY_SWITCH_PORT_T {
    U8 IOUnitPortNo;
    U8 switchPortNum;
    U8 attachedPortNum;
    U8 attachedDeviceType;
    U16 attachedDeviceOffset;  // 4
    U8 pad[2];
};
static_assert(sizeof(_AK8_TOPOLOGY_SWITCH_PORT_T) == 8);
static_assert(offsetof(_AK8_TOPOLOGY_SWITCH_PORT_T, attachedDeviceOffset) == 4);

constexpr U32 AK8_TOPOLOGY_PHY_LIST_OFFSET = 24;
constexpr U32 AK8_TOPOLOGY_FIRST_PHY_OFFSET = 32;

#pragma pack(pop)
