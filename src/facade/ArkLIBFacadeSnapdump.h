#pragma once
// Snapdumps.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Snapdump.h"

class ArkLIBFacadeSnapdump : public ArkLIBFacade {
 public:
    static ArkLIBFacadeSnapdump* getInstance();

    // Snapdumps.
    U32 getSnapdumPropInfo(U32 ctrlId, QK8_SNAPDUMP_PROPERTIES** snapdumpProp, QK8_SNAPDUMP_PROPERTIES** snapdumpBitmap,
                           QK8_SNAPDUMP_PROPERTIES** snapdumpModify);
    U32 setSnapdumpProp(U32 ctrlId, QK8_SNAPDUMP_PROPERTIES* snapdumpProp);
    U32 getSnapdumpInfo(U32 ctrlId, QK8_SNAPDUMP_INFO_ARRAY** snapdumpInfoArr);
    U32 getSnapdumpData(U32 ctrlId, QK8_SNAPDUMP_DATA_REQUEST* snapdumpDataRequest, QK8_GENERIC_DATA** data);
    U32 clearSnapdump(U32 ctrlId);
    U32 getOndemandSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_SNAPDUMP_INFO** snapdumpInfo, QK8_GENERIC_DATA* data,
                                QK8_GENERIC_NUMBER_ARRAY* pfReq, QK8_GENERIC_NUMBER_ARRAY** pfRes);
    U32 setEnhancedSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* data);
    U32 clearEnhancedDebugSnapdump(U32 ctrlId, DCMD_MBOX mbox);
    U32 issueSnapdumpPrepare(U32 ctrlId);

 private:
    ArkLIBFacadeSnapdump() = default;
};
