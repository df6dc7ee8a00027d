#pragma once
// Auto-configuration.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/AutoConfig.h"

class ArkLIBFacadeAutoConfig : public ArkLIBFacade {
 public:
    static ArkLIBFacadeAutoConfig* getInstance();

    // Auto-configuration.
    U32 getAutoConfigurationInfo(U32 ctrlId, QK8_AUTOCFG_PROPERTIES* autoCfg_, QK8_AUTOCFG_PROPERTIES* autoCfgPop_,
                                 QK8_AUTOCFG_PROPERTIES* autoCfgMod_, QK8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfg,
                                 QK8_AUTOCFG_SUPPORT_ARRAY** suppAutoCfgImm, QK8_AUTOCFG_PROPERTIES* autoCfgDefault_);
    U32 setAutoConfigurationInfo(U32 ctrlId, bool isDefaults, bool isImmediate, QK8_AUTOCFG_PROPERTIES* cfgParams,
                                 QK8_BITMAP* m_immDrives, QK8_BITMAP** m_succDrives, int bitmapSize,
                                 bool optNoAutoAssign);

 private:
    ArkLIBFacadeAutoConfig() = default;
};
