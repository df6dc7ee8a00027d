#pragma once
// The controller information records a caller hands the facade: the values and
// populated copies it allocates, and the receptacle array the facade allocates.
#include "facade/ArkLIBFacadeCtrl.h"

struct InfoRecords {
    QK8_CTRL_STATIC_INFO st{}, pst{};
    QK8_CTRL_DYNAMIC_INFO dyn{}, pdyn{};
    QK8_CTRL_OEM_INFO oem{};
    QK8_CTRL_PSOC_INFO psoc{}, ppsoc{};
    QK8_CTRL_STATIC_INFO *pSt = &st, *pPst = &pst;
    QK8_CTRL_DYNAMIC_INFO *pDyn = &dyn, *pPdyn = &pdyn;
    QK8_CTRL_OEM_INFO* pOem = &oem;
    QK8_CTRL_PSOC_INFO *pPsoc = &psoc, *pPpsoc = &ppsoc;
    QK8_CTRL_RECEPTACLE_INFO_ARRAY* receptacles = nullptr;
    int get(ArkLIBFacadeCtrl* f, bool withPsoc, U32 ctrlId = 0)
    {
        return f->getControllerInfo(ctrlId, &pSt, &pDyn, &receptacles, &pOem, &pPst, &pPdyn,
                                    withPsoc ? &pPsoc : nullptr, withPsoc ? &pPpsoc : nullptr);
    }
    InfoRecords() = default;
    InfoRecords(const InfoRecords&) = delete;
    InfoRecords& operator=(const InfoRecords&) = delete;
    ~InfoRecords() { qk8FreeRecord(receptacles); }
};
