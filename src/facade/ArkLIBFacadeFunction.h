#pragma once
// Controller functions: information, properties, drive and logical-drive maps, profiles
// and auto-assign.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Function.h"

class ArkLIBFacadeFunction : public ArkLIBFacade {
 public:
    static ArkLIBFacadeFunction* getInstance();

    // Controller functions.
    U32 getControllerFunctionInfo(U32 ctrlId, QK8_CTRL_FUNC_INFO_ARRAY** functionInfoArray,
                                  QK8_CTRL_FUNC_INFO_ARRAY** functionPopInfoArray, QK8_CTRL_LIMITED_INFO** funcLtdInfo,
                                  QK8_CTRL_LIMITED_INFO** funcpopLtdInfo);
    U32 getControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_CTRL_FUNC_PROPERTIES** funcProp,
                                    QK8_CTRL_FUNC_PROPERTIES** populatedFuncProp,
                                    QK8_CTRL_FUNC_PROPERTIES** modifiableFuncProp);
    U32 setControllerFuncProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_CTRL_FUNC_PROPERTIES* qkCtrlFuncProperties);
    U32 getControllerFuncPDMapInfo(U32 ctrlId, U8 ctrlFuncID, QK8_CTRL_FUNC_PD_AU_MAP_ARRAY** pdFuncMapArray,
                                   QK8_PD_AU_REF_ARRAY** auRefArray);
    U32 setControllerFuncPDMap(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY* qkPdFuncRefArr);
    U32 getControllerFuncLDMapInfo(U32 ctrlId, U8 ctrlFuncID, QK8_CTRL_FUNC_LD_MAP_ARRAY** ldFuncMapArray,
                                   QK8_REF_ARRAY** auRefArray);
    U32 setControllerFuncLDMap(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* qkLdRefArr);
    U32 getControllerFuncProfileInfo(U32 ctrlId, QK8_CTRL_FUNC_PROFILE_INFO_ARRAY** qkProfileArr);
    U32 setControllerFuncProfileInfo(U32 ctrlId, U8 profileID, bool optForce);
    U32 getFunctionAutoAssignInfo(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPol_,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolPop_,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolMod_,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY** suppAutoAssPol,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES_ARRAY** suppAutoAssPolImm,
                                  QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* autoAssPolDefault_);
    U32 setAutoAssignPolicy(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams);
    U32 setImmedAutoAssignPolicy(U32 ctrlId, QK8_CTRL_FUNC_AUTO_ASSIGN_POLICY_PROPERTIES* cfgParams,
                                 QK8_BITMAP_BUFFER* m_immDrives, QK8_BITMAP_BUFFER** m_succDrives);

 private:
    ArkLIBFacadeFunction() = default;
};
