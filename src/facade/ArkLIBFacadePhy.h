#pragma once
// SAS phys and PCIe lanes: connections and link speeds.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Phy.h"

class ArkLIBFacadePhy : public ArkLIBFacade {
 public:
    static ArkLIBFacadePhy* getInstance();

    // SAS phys and PCIe lanes.
    int getSASPhyConnectionsInfo(int ctrlId, QK8_SAS_PHY_CONNECTION_ARRAY** sasPhyConnectionsArray);
    int getPCIeLaneConnectionsInfo(int ctrlId, QK8_PCIE_LANE_CONNECTION_ARRAY** pcieLaneConnectionsArray);
    int setSASPhyLinkspeedControl(int ctrlId, DCMD_MBOX mbox, QK8_SAS_LINK_SPEED_CONTROL_ARRAY* sasLinkspeedControlArr);
    int setPCIeLanespeedControl(int ctrlId, DCMD_MBOX mbox, QK8_PCIE_LINK_SPEED_CONTROL_ARRAY* pcieLinkspeedControlArr);

 private:
    ArkLIBFacadePhy() = default;
};
