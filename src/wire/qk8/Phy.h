#pragma once
// SAS phy and PCIe lane records: what is connected to each controller phy and lane
// with its link speeds, and the new speed limits of phys and PCIe links, each in a
// counted array.
#include <cstddef>

#include "wire/qk8/Common.h"

#pragma pack(push, 1)

// Single bits, so that supportedLinkSpeed can hold several.
enum QK8_SAS_SATA_SPEED : U8 {
    QK8_SAS_SATA_SPEED_UNKNOWN = 0,
    QK8_SAS_SATA_SPEED_6G = 1,
    QK8_SAS_SATA_SPEED_12G = 2,
    QK8_SAS_SATA_SPEED_22_5G = 4,
    QK8_SAS_SATA_SPEED_24G = 4,
};

enum QK8_PCIE_SPEED : U8 {
    QK8_PCIE_SPEED_UNKNOWN = 0,
    QK8_PCIE_SPEED_2_5GT = 1,
    QK8_PCIE_SPEED_5GT = 2,
    QK8_PCIE_SPEED_8GT = 4,
    QK8_PCIE_SPEED_16GT = 8,
    QK8_PCIE_SPEED_32GT = 0x10,
};

enum QK8_PCIE_DEVICE_TYPE : U8 {
    QK8_PCIE_DEVICE_TYPE_NONE = 0,
    QK8_PCIE_DEVICE_TYPE_NVME = 1,
    QK8_PCIE_DEVICE_TYPE_SWITCH = 2,
    QK8_PCIE_DEVICE_TYPE_SCSI = 3,
};

// info and the attached-device bits: kQk8SasPhyConnectionFields.
struct QK8_SAS_PHY_CONNECTION {
    U8 phyNumber;        // 0
    U8 currentSpeed;     // 1: QK8_SAS_SATA_SPEED
    U8 minLinkSpeed;     // 2
    U8 maxLinkSpeed;     // 3
    U8 receptacleIndex;  // 4
    U8 pad;              // 5
    U16 info;            // 6
    struct {
        U64 sasAddr;  // 8
        U16 bits;     // 16
    } attachedDevice;
    U8 reserved1[6];         // 18
    U16 supportedLinkSpeed;  // 24: QK8_SAS_SATA_SPEED bits
    U8 sasPortNumber;        // 26
    U8 reserved[5];          // 27
};
static_assert(sizeof(QK8_SAS_PHY_CONNECTION) == 32);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, currentSpeed) == 1);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, minLinkSpeed) == 2);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, maxLinkSpeed) == 3);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, receptacleIndex) == 4);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, info) == 6);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, attachedDevice.sasAddr) == 8);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, attachedDevice.bits) == 16);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, reserved1) == 18);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, supportedLinkSpeed) == 24);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, sasPortNumber) == 26);
static_assert(offsetof(QK8_SAS_PHY_CONNECTION, reserved) == 27);

// info and the attached-device bits: kQk8PcieLaneConnectionFields.
struct QK8_PCIE_LANE_CONNECTION {
    U8 phyNumber;        // 0: lane number
    U8 currentSpeed;     // 1: QK8_PCIE_SPEED
    U8 pad0;             // 2
    U8 maxLinkSpeed;     // 3
    U8 receptacleIndex;  // 4
    U8 pad;              // 5
    U16 info;            // 6
    struct {
        U64 wwid;  // 8
        U16 bits;  // 16: bits 0-3 deviceType (QK8_PCIE_DEVICE_TYPE)
    } attachedDevice;
    U8 reserved1[6];         // 18
    U16 supportedLinkSpeed;  // 24: QK8_PCIE_SPEED bits
    U8 pcieLinkNumber;       // 26
    U8 clockMapId;           // 27
    U8 reserved[4];          // 28
};
static_assert(sizeof(QK8_PCIE_LANE_CONNECTION) == 32);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, currentSpeed) == 1);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, maxLinkSpeed) == 3);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, receptacleIndex) == 4);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, info) == 6);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, attachedDevice.wwid) == 8);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, attachedDevice.bits) == 16);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, supportedLinkSpeed) == 24);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, pcieLinkNumber) == 26);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, clockMapId) == 27);
static_assert(offsetof(QK8_PCIE_LANE_CONNECTION, reserved) == 28);

struct QK8_SAS_LINK_SPEED_CONTROL {
    U8 phyNumber;     // 0
    U8 minLinkSpeed;  // 1: QK8_SAS_SATA_SPEED
    U8 maxLinkSpeed;  // 2
    U8 reserved[5];   // 3
};
static_assert(sizeof(QK8_SAS_LINK_SPEED_CONTROL) == 8);
static_assert(offsetof(QK8_SAS_LINK_SPEED_CONTROL, maxLinkSpeed) == 2);

struct QK8_PCIE_LINK_SPEED_CONTROL {
    U8 pcieLinkNumber;  // 0
    U8 maxLinkSpeed;    // 1: QK8_PCIE_SPEED
    U8 reserved[6];     // 2
};
static_assert(sizeof(QK8_PCIE_LINK_SPEED_CONTROL) == 8);
static_assert(offsetof(QK8_PCIE_LINK_SPEED_CONTROL, maxLinkSpeed) == 1);

struct QK8_SAS_PHY_CONNECTION_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SAS_PHY_CONNECTION _sasPhyConnectionArray[1];
};
static_assert(sizeof(QK8_SAS_PHY_CONNECTION_ARRAY) == 40);

struct QK8_PCIE_LANE_CONNECTION_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PCIE_LANE_CONNECTION _pcieLaneConnectionArray[1];
};
static_assert(sizeof(QK8_PCIE_LANE_CONNECTION_ARRAY) == 40);

struct QK8_SAS_LINK_SPEED_CONTROL_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_SAS_LINK_SPEED_CONTROL _sasLinkSpeedControlArray[1];
};
static_assert(sizeof(QK8_SAS_LINK_SPEED_CONTROL_ARRAY) == 16);

struct QK8_PCIE_LINK_SPEED_CONTROL_ARRAY {
    QK8_ARRAY_HEADER arrayHeader;
    QK8_PCIE_LINK_SPEED_CONTROL _pcieLinkSpeedControlArray[1];
};
static_assert(sizeof(QK8_PCIE_LINK_SPEED_CONTROL_ARRAY) == 16);

#pragma pack(pop)

inline constexpr QK8_FIELD kQk8SasPhyConnectionFields[] = {
    {"info.disabled", 6, 0, 1},
    {"info.portNumberValid", 6, 1, 1},
    {"attachedDevice.deviceType", 16, 0, 4},
    {"attachedDevice.deviceIsSata", 16, 4, 1},
    {"attachedDevice.smpInitiator", 16, 5, 1},
    {"attachedDevice.stpInitiator", 16, 6, 1},
    {"attachedDevice.sspInitiator", 16, 7, 1},
    {"attachedDevice.smpTarget", 17, 0, 1},
    {"attachedDevice.stpTarget", 17, 1, 1},
    {"attachedDevice.sspTarget", 17, 2, 1},
};
inline constexpr QK8_FIELD_TABLE kQk8SasPhyConnectionFieldTable = {
    kQk8SasPhyConnectionFields, sizeof(kQk8SasPhyConnectionFields) / sizeof(kQk8SasPhyConnectionFields[0]),
    sizeof(QK8_SAS_PHY_CONNECTION)};

inline constexpr QK8_FIELD kQk8PcieLaneConnectionFields[] = {
    {"info.disabled", 6, 0, 1},
    {"info.currentClockMode", 6, 1, 3},
    {"attachedDevice.deviceType", 16, 0, 4},
};
inline constexpr QK8_FIELD_TABLE kQk8PcieLaneConnectionFieldTable = {
    kQk8PcieLaneConnectionFields, sizeof(kQk8PcieLaneConnectionFields) / sizeof(kQk8PcieLaneConnectionFields[0]),
    sizeof(QK8_PCIE_LANE_CONNECTION)};
