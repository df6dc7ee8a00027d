#pragma once
// Foreign configurations.
#include "facade/ArkLIBFacade.h"

class ArkLIBFacadeForeign : public ArkLIBFacade {
 public:
    static ArkLIBFacadeForeign* getInstance();

    // Foreign configurations.
    int scanForeignConfig(U32 ctrlId, QK8_REF_ARRAY** unlockedPds, QK8_REF_ARRAY** lockedPds);
    int importForeignConfig(U32 ctrlId);
    int clearForeignConfig(U32 ctrlId);

 private:
    ArkLIBFacadeForeign() = default;
};
