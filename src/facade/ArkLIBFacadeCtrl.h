#pragma once
// Controller information and identity: information, properties, personalities, query lists,
// factory defaults, the NV cache, the host's view (PCI, OS device names, boot devices),
// restart and the controller list.
#include "facade/ArkLIBFacade.h"
#include "wire/Qk8Records.h"
#include "wire/qk8/Controller.h"

class ArkLIBFacadeCtrl : public ArkLIBFacade {
 public:
    static ArkLIBFacadeCtrl* getInstance();

    // Controller information and identity.
    int getControllerInfo(U32 ctrlId, QK8_CTRL_STATIC_INFO** staticCtrlInfo, QK8_CTRL_DYNAMIC_INFO** dynamicCtrlInfo,
                          QK8_CTRL_RECEPTACLE_INFO_ARRAY** receptacleInfoArray, QK8_CTRL_OEM_INFO** oemCtrlInfo,
                          QK8_CTRL_STATIC_INFO** populatedStaticCtrlInfo,
                          QK8_CTRL_DYNAMIC_INFO** populatedDynamicCtrlInfo, QK8_CTRL_PSOC_INFO** psocCtrlInfo,
                          QK8_CTRL_PSOC_INFO** populatedPsocCtrlInfo);
    int getCtrlProperties(U32 ctrlId, QK8_CTRL_PROPERTIES** ctrlProp, QK8_CTRL_PROPERTIES** populatedCtrlProp,
                          QK8_CTRL_PROPERTIES** modifiableCtrlProp, QK8_CTRL_PROPERTIES** factoryDefaultsCtrlProp);
    int setControllerProperties(int ctrlId, QK8_CTRL_PROPERTIES* qkCtrlProperties);
    int getQueryList(U32 ctrlId, DCMD_MBOX mbox, QK8_BITMAP** qkBitmap);
    int getControllerPersonality(U32 ctrlId, QK8_CTRL_PERSONALITY_INFO_ARRAY** personalityInfoArray);
    int setControllerPersonality(int ctrlId, DCMD_MBOX mbox);
    int setFactoryDefaultSettings(U32 ctrlId, bool resetProfile);
    int setFactoryRepurpose(U32 ctrlId);
    int getNVCacheInfo(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo);
    int issueFlashEraseOperation(U32 ctrlId, QK8_NVCACHE_INFO* ptrCacInfo);
    int getHostInformation(U32 ctrlId, QK8_HOST_INFO** hostInfo, QK8_GENERIC_DATA** genericData);
    int getPCIInfo(int ctrlId, _AK8_PCI_INFORMATION** pciInfo);
    int getOSDeviceNameList(U32 ctrlId, U16 persistentId, _AK8_OS_DEVICE_NAME_LIST_T** osDeviceNameList);
    int getBootDeviceInfo(U32 ctrlId, _AK8_BOOT_DEVICE_INFO_INPUT** bootInfo, _AK8_BOOT_DEVICE_INFO_LIST** bootDevList);
    int issueCtrlRestart(int ctrlId);
    int getControllerList(_AK8_CTRL_LIST_T** akCtrlList);

 private:
    ArkLIBFacadeCtrl() = default;
};
