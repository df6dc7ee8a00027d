#pragma once
// The controller's SAS phys and PCIe lanes: speeds, limits, connector, port or link,
// and what is attached.
#include "base/Types.h"

struct SimSasPhy {
    U8 number = 0;
    U8 speed = 0;  // QK8_SAS_SATA_SPEED negotiated; 0: nothing attached
    U8 minSpeed = 0, maxSpeed = 0;
    U16 supported = 0;  // QK8_SAS_SATA_SPEED bits
    U8 receptacle = 0;
    bool disabled = false;
    bool portValid = false;
    U8 port = 0;
    U64 sasAddress = 0;  // of the attached device
    U8 deviceType = 0;   // SAS device type of the attached device
    bool sata = false;
    U8 initiators = 0;  // bits: SMP, STP, SSP
    U8 targets = 0;     // bits: SMP, STP, SSP
};

struct SimPcieLane {
    U8 number = 0;
    U8 speed = 0;  // QK8_PCIE_SPEED negotiated; 0: nothing attached
    U8 maxSpeed = 0;
    U16 supported = 0;  // QK8_PCIE_SPEED bits
    U8 receptacle = 0;
    bool disabled = false;
    U8 clockMode = 0;
    U64 wwid = 0;       // of the attached device
    U8 deviceType = 0;  // QK8_PCIE_DEVICE_TYPE
    U8 link = 0;
    U8 clockMapId = 0;
};
