#pragma once
// Drive information: the drive's records, its AUs, progress, reconfiguration and allowed
// operations.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/DriveOps.h"

class ArkLIBFacadeDriveInfo : public ArkLIBFacade {
 public:
    static ArkLIBFacadeDriveInfo* getInstance();

    // Drive information.
    int getDriveInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_STATIC_INFO** pdStaticInfo, QK8_PD_DDF_TYPE** pdDdfType,
                     QK8_PD_DYNAMIC_INFO** pdDynamicInfo, QK8_PD_OEM_INFO** pdOemInfo,
                     QK8_PD_PATH_INFO_ARRAY** pdPathInfo, QK8_PD_STATIC_INFO** pdStaticPopulatedInfo,
                     QK8_PD_DYNAMIC_INFO** pdDynamicPopulatedInfo,
                     QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS** qkPdFipsCompInfo);
    int getDriveAUInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY** pdAURefArray,
                       QK8_PD_AU_INFO_ARRAY** pdAUInfoArray, QK8_GENERIC_NUMBER_ARRAY* genNumArray,
                       QK8_GENERIC_DATA_ARRAY** pdAUSCSIBuffer, QK8_GENERIC_DATA_ARRAY** pdAUInquiryBuffer,
                       QK8_GENERIC_DATA_ARRAY** pdAUVPDBuffer, QK8_PD_AU_INFO_ARRAY** pdAUInfoPopulatedArray,
                       QK8_PD_AU_INFO_CTRL_FUNC_ARRAY** pdAuFuncInfo, bool getAUInfo, bool getAUInquiryBuffers);
    int getDriveProgress(U32 ctrlId, U16 drivePersistentId, QK8_PD_AU_PROGRESS_ARRAY** pdAUProgressArray);
    int getReconfigurInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_RECONFIGURE_INFO* reconfInfo,
                          QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY** reconfFmtInfoArr,
                          QK8_PD_NVME_FORMAT_INFO_ARRAY** fmtInfoArr, QK8_PD_NVME_RECONFIGURE_INFO* reconfPopInfo);
    int getPDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_ALLOWED_OPS** pdAllowedOps);

 private:
    ArkLIBFacadeDriveInfo() = default;
};
