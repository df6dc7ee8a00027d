#pragma once
// The RAID configuration and logical drives: reads, changes and operations.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/SecureErase.h"

class ArkLIBFacadeConfig : public ArkLIBFacade {
 public:
    static ArkLIBFacadeConfig* getInstance();

    // Configuration reads.
    int getConfigInfo(U32 ctrlId, QK8_QKARRAY_ARRAY** qkArrays, QK8_QKARRAY_PD_MAP_ARRAY** pdMaps,
                      QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                      QK8_LD_PARAMETERS_ARRAY** ldParameters, QK8_SPAN_ARRAY** spans, QK8_SPARE_ARRAY** spares,
                      QK8_SPARE_QKARRAY_MAP_ARRAY** spareMaps, QK8_QKARRAY_PD_AU_MAP_ARRAY** pdAuMaps,
                      QK8_SPARE_AU_QKARRAY_MAP_ARRAY** spareAuMaps, QK8_GENERIC_DATA_ARRAY** ldVpd,
                      QK8_BITMAP_BUFFER* nonImportable, QK8_GENERIC_NUMBER_ARRAY* nonImportableReasons, bool foreign);
    int getVDConfigInfo(U32 ctrlId, QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                        QK8_LD_PARAMETERS_ARRAY** ldParameters, bool foreign);
    int getVolumeInfo(U32 ctrlId, U16 targetId, QK8_LD_INFO** ldInfo, QK8_LD_PROPERTIES** ldProperties,
                      QK8_LD_PARAMETERS** ldParameters, QK8_SPAN_ARRAY** spans, QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap,
                      QK8_GENERIC_DATA** vpd);
    int getQkLdProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_PROPERTIES* values, QK8_LD_PROPERTIES* populated,
                          QK8_LD_PROPERTIES* modifiable);
    int getLDSpanList(U32 ctrlId, DCMD_MBOX mbox, QK8_CONFIG_SPAN* span);
    int getLDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_ALLOWED_OPS* allowedOps);
    int getQKLdProgress(U32 ctrlId, U32 targetId, QK8_LD_PROGRESS_ARRAY** progress);
    int getOCEInformation(U32 ctrlId, DCMD_MBOX mbox, QK8_OCE* oce, QK8_REF_ARRAY** pdRefs);
    int getLdBBMLog(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_BBM_LOG* log);
    int getLdBBMLogAll(U32 ctrlId, QK8_LD_BBM_LOG_ARRAY** logs);
    int getVDSecureEraseInfo(U32 ctrlId, U16 targetId, QK8_SECURE_ERASE_INFO_ARRAY** eraseInfo);

    // Configuration changes and logical-drive operations.
    int createVirtualDisk(U32 ctrlId, QK8_QKARRAY_ARRAY* qkArrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMaps,
                          QK8_LD_INFO_ARRAY* ldInfos, QK8_LD_PROPERTIES_ARRAY* ldProperties,
                          QK8_LD_PARAMETERS_ARRAY* ldParameters, QK8_SPAN_ARRAY* spans, QK8_REF_ARRAY** newLds,
                          DCMD_MBOX mbox);
    int deleteLD(U32 ctrlId, DCMD_MBOX mbox);
    int clearConfiguration(U32 ctrlId, DCMD_MBOX mbox);
    int createHotSpare(U32 ctrlId, QK8_SPARE* spare, QK8_SPARE_QKARRAY_MAP_ARRAY* arrayMap);
    int removeHotSpare(U32 ctrlId, U32 pdRef);
    int setLDProperties(U32 ctrlId, QK8_LD_PROPERTIES* ldProperties);
    int issueVirtualDiskOperation(U32 ctrlId, U32 opCode, DCMD_MBOX mbox);
    int issueStartOCE(U32 ctrlId, QK8_OCE* oce, QK8_REF_ARRAY* pdRefs);
    int reSizeArray(U32 ctrlId, DCMD_MBOX mbox, QK8_QKARRAY* qkArray);
    int clearPinnedCache(U32 ctrlId, QK8_REF_ARRAY* ldRefs);
    int startLDSecureErase(U32 ctrlId, QK8_SECURE_ERASE_INFO* eraseInfo);
    int abortLDSecureErase(U32 ctrlId, DCMD_MBOX mbox);
    int clearLdBBMT(U32 ctrlId, DCMD_MBOX mbox);

 private:
    ArkLIBFacadeConfig() = default;
};
