// Energy pack requests: status, vital product data and properties (with their
// populated and modifiable copies), the properties set and the learn cycle start.
// Every record is the caller's; one pass each.
#include <cstring>

#include "facade/ArkLIBFacadeEnergyPack.h"
#include "facade/RequestParts.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

ArkLIBFacadeEnergyPack* ArkLIBFacadeEnergyPack::getInstance()
{
    static ArkLIBFacadeEnergyPack instance;
    return &instance;
}

int ArkLIBFacadeEnergyPack::getEnergyPackStatus(U32 ctrlId, QK8_ENERGY_PACK_STATUS** ePackStatus,
                                                QK8_ENERGY_PACK_DETAILED_STATUS** ePackDetailedStatus,
                                                QK8_ENERGY_PACK_DETAILED_STATUS** ePackPopulatedDetailedStatus)
{
    Trace t("ArkLIBFacade::getEnergyPackStatus");
    _AK8_DATA_BUF_T r[3] = {
        record(qk8req::target(ePackStatus), sizeof(QK8_ENERGY_PACK_STATUS), AK8_DIR_READ),
        record(qk8req::target(ePackDetailedStatus), sizeof(QK8_ENERGY_PACK_DETAILED_STATUS), AK8_DIR_READ),
        record(qk8req::target(ePackPopulatedDetailedStatus), sizeof(QK8_ENERGY_PACK_DETAILED_STATUS), AK8_DIR_READ)};
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_EPACK_STATUS_GET, zeroMbox(), r, 3));
}

int ArkLIBFacadeEnergyPack::getEnergyPackVPDInfo(U32 ctrlId, QK8_ENERGY_PACK_VPD_INFO** ePackVpdInfo,
                                                 QK8_ENERGY_PACK_VPD_INFO** ePackPopulatedVpdInfo)
{
    Trace t("ArkLIBFacade::getEnergyPackVPDInfo");
    _AK8_DATA_BUF_T r[2] = {
        record(qk8req::target(ePackVpdInfo), sizeof(QK8_ENERGY_PACK_VPD_INFO), AK8_DIR_READ),
        record(qk8req::target(ePackPopulatedVpdInfo), sizeof(QK8_ENERGY_PACK_VPD_INFO), AK8_DIR_READ)};
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_EPACK_VPD_GET, zeroMbox(), r, 2));
}

int ArkLIBFacadeEnergyPack::getEnergyPackProperties(U32 ctrlId, QK8_ENERGY_PACK_PROPERTIES** ePackProps,
                                                    QK8_ENERGY_PACK_PROPERTIES** ePackPopulatedProps,
                                                    QK8_ENERGY_PACK_PROPERTIES** ePackModifiableProps)
{
    Trace t("ArkLIBFacade::getEnergyPackProperties");
    _AK8_DATA_BUF_T r[3] = {
        record(qk8req::target(ePackProps), sizeof(QK8_ENERGY_PACK_PROPERTIES), AK8_DIR_READ),
        record(qk8req::target(ePackPopulatedProps), sizeof(QK8_ENERGY_PACK_PROPERTIES), AK8_DIR_READ),
        record(qk8req::target(ePackModifiableProps), sizeof(QK8_ENERGY_PACK_PROPERTIES), AK8_DIR_READ)};
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_EPACK_PROP_GET, zeroMbox(), r, 3));
}

int ArkLIBFacadeEnergyPack::setEnergyPackProperties(int ctrlId, QK8_ENERGY_PACK_PROPERTIES* ePackProperties)
{
    Trace t("ArkLIBFacade::setEnergyPackProperties");
    if (!ePackProperties)
        return t.exit(-1);
    qk8SetRegularHeader(ePackProperties->batteryProp.header, sizeof *ePackProperties);
    _AK8_DATA_BUF_T r = record(ePackProperties, sizeof *ePackProperties, AK8_DIR_WRITE);
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_EPACK_PROP_SET, zeroMbox(), &r, 1));
}

int ArkLIBFacadeEnergyPack::startEPackLearn(U32 ctrlId, DCMD_MBOX)
{
    Trace t("ArkLIBFacade::startEPackLearn");
    // The caller's mailbox is not used: the reference read afresh is all it carries.
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_EPACK_LEARN_CYCLE_START, zeroMbox(), nullptr, 0));
}
