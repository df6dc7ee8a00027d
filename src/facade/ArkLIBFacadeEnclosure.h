#pragma once
// Enclosures: their information and references, and the drives' DFC state.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Enclosure.h"

class ArkLIBFacadeEnclosure : public ArkLIBFacade {
 public:
    static ArkLIBFacadeEnclosure* getInstance();

    // Enclosures.
    int getEnclInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_ENCL_INFO_ARRAY** enclInfo,
                    QK8_ENCL_SLOT_MAP_ARRAY** enclSlotMapInfo, QK8_ENCL_PARTNER_LIST_ARRAY** enclPartnerListInfo,
                    QK8_ENCL_RECEPTACLE_MAP_ARRAY** enclReceptacleMapInfo, QK8_ENCL_OEM_INFO_ARRAY** enclOEMInfoArray);
    int getUpdatedEnclRef(int ctrlId, U16 enclID, U32* EnclRef);
    int setDriveDfcState(U32 ctrlId, DCMD_MBOX mbox);

 private:
    ArkLIBFacadeEnclosure() = default;
};
