#pragma once
// The energy pack: status, vital product data, properties and the learn cycle.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/EnergyPack.h"

class ArkLIBFacadeEnergyPack : public ArkLIBFacade {
 public:
    static ArkLIBFacadeEnergyPack* getInstance();

    // Energy pack.
    int getEnergyPackStatus(U32 ctrlId, QK8_ENERGY_PACK_STATUS** ePackStatus,
                            QK8_ENERGY_PACK_DETAILED_STATUS** ePackDetailedStatus,
                            QK8_ENERGY_PACK_DETAILED_STATUS** ePackPopulatedDetailedStatus);
    int getEnergyPackVPDInfo(U32 ctrlId, QK8_ENERGY_PACK_VPD_INFO** ePackVpdInfo,
                             QK8_ENERGY_PACK_VPD_INFO** ePackPopulatedVpdInfo);
    int getEnergyPackProperties(U32 ctrlId, QK8_ENERGY_PACK_PROPERTIES** ePackProps,
                                QK8_ENERGY_PACK_PROPERTIES** ePackPopulatedProps,
                                QK8_ENERGY_PACK_PROPERTIES** ePackModifiableProps);
    int setEnergyPackProperties(int ctrlId, QK8_ENERGY_PACK_PROPERTIES* ePackProperties);
    int startEPackLearn(U32 ctrlId, DCMD_MBOX mbox);

 private:
    ArkLIBFacadeEnergyPack() = default;
};
