#pragma once
// Drive performance monitoring.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/PerfMonitor.h"

class ArkLIBFacadePerfMonitor : public ArkLIBFacade {
 public:
    static ArkLIBFacadePerfMonitor* getInstance();

    // Drive performance monitoring.
    U32 startDPM(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* qkArrRef);
    U32 stopDPM(U32 ctrlId);
    U32 deleteDPM(U32 ctrlId);
    int getDPMStatus(int ctrlId, QK8_DPM_STATUS** dpmStatus, QK8_BITMAP** ongoingDpmPdMap,
                     QK8_BITMAP** completedDpmPdMap, QK8_BITMAP** pendingDpmPdMap, QK8_BITMAP** failedDpmPdMap);
    U32 getDPMProperties(U32 ctrlId, QK8_DPM_PROPERTIES** dpmProp, QK8_DPM_PROPERTIES** populatedDpmProp,
                         QK8_DPM_PROPERTIES** modifiableDpmProp, QK8_DPM_HISTOGRAM_BIN_ARRAY** histBinArray);
    U32 setDPMProperties(U32 ctrlId, QK8_DPM_PROPERTIES* dpmProperties);
    U32 getDpmData(U32 ctrlId, DCMD_MBOX mbox, QK8_DPM_DATA_ARRAY** dpmDataArr, QK8_GENERIC_DATA_ARRAY** genDataArr,
                   QK8_GENERIC_BIGNUMBER_ARRAY** histGenArr, QK8_DPM_RUNAVG** runAvg, QK8_DPM_TOTALS** dpmTotal);

 private:
    ArkLIBFacadePerfMonitor() = default;
};
