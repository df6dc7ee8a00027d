// SAS phy and PCIe lane requests: what is connected to each phy and lane, read in
// up to two passes, and new link-speed limits sent with the controller's current
// reference.
#include "facade/ArkLIBFacadePhy.h"
#include "facade/RequestParts.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kSpeedControlBytes = 8;

// A control array travels as an array, its announced elements and the header.
template <typename T>
_AK8_DATA_BUF_T controlArray(T* a)
{
    a->arrayHeader.info = static_cast<U16>((a->arrayHeader.info & ~0x7) | AK8_API_HEADER_TYPE_ARRAY);
    return record(a, sizeof(QK8_ARRAY_HEADER) + a->arrayHeader.availableNumberOfElements * kSpeedControlBytes,
                  AK8_DIR_WRITE);
}

}  // namespace

ArkLIBFacadePhy* ArkLIBFacadePhy::getInstance()
{
    static ArkLIBFacadePhy instance;
    return &instance;
}

int ArkLIBFacadePhy::getSASPhyConnectionsInfo(int ctrlId, QK8_SAS_PHY_CONNECTION_ARRAY** sasPhyConnectionsArray)
{
    Trace t("ArkLIBFacade::getSASPhyConnectionsInfo");
    if (!sasPhyConnectionsArray)
        return t.exit(-1);
    const Qk8Entry e[] = {qk8req::var(0)};
    const Qk8Out o[] = {{qk8req::slot(sasPhyConnectionsArray), kFirstPassBytes, sizeof(QK8_SAS_PHY_CONNECTION)}};
    return t.exit(sendArrayReads(t.name, static_cast<U32>(ctrlId), QK8_DCMD_SAS_PHY_CONNECTIONS_GET, zeroMbox(), e, o,
                                 Qk8OnFailure::Null));
}

int ArkLIBFacadePhy::getPCIeLaneConnectionsInfo(int ctrlId, QK8_PCIE_LANE_CONNECTION_ARRAY** pcieLaneConnectionsArray)
{
    Trace t("ArkLIBFacade::getPCIeLaneConnectionsInfo");
    if (!pcieLaneConnectionsArray)
        return t.exit(-1);
    const Qk8Entry e[] = {qk8req::var(0)};
    const Qk8Out o[] = {{qk8req::slot(pcieLaneConnectionsArray), kFirstPassBytes, sizeof(QK8_PCIE_LANE_CONNECTION)}};
    return t.exit(sendArrayReads(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PCIE_LANE_CONNECTIONS_GET, zeroMbox(), e, o,
                                 Qk8OnFailure::Null));
}

int ArkLIBFacadePhy::setSASPhyLinkspeedControl(int ctrlId, DCMD_MBOX,
                                               QK8_SAS_LINK_SPEED_CONTROL_ARRAY* sasLinkspeedControlArr)
{
    Trace t("ArkLIBFacade::setSASPhyLinkspeedControl");
    if (!sasLinkspeedControlArr)
        return t.exit(-1);
    // The caller's mailbox is not used: the reference read afresh is all it carries.
    _AK8_DATA_BUF_T r = controlArray(sasLinkspeedControlArr);
    return t.exit(sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_SAS_PHY_LINK_SPEED_SET, zeroMbox(), &r, 1));
}

int ArkLIBFacadePhy::setPCIeLanespeedControl(int ctrlId, DCMD_MBOX,
                                             QK8_PCIE_LINK_SPEED_CONTROL_ARRAY* pcieLinkspeedControlArr)
{
    Trace t("ArkLIBFacade::setPCIeLanespeedControl");
    if (!pcieLinkspeedControlArr)
        return t.exit(-1);
    _AK8_DATA_BUF_T r = controlArray(pcieLinkspeedControlArr);
    return t.exit(sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PCIE_LANE_SPEED_SET, zeroMbox(), &r, 1));
}
