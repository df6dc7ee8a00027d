#pragma once
// Drive operations: states, power, reconfiguration, firmware download, mirrored IO,
// secure erase.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/SecureErase.h"
#include "wire/qk8/Security.h"

class ArkLIBFacadeDriveOps : public ArkLIBFacade {
 public:
    static ArkLIBFacadeDriveOps* getInstance();

    // Drive operations.
    int setDrivePowerState(U32 ctrlId, U32 powerStateType, QK8_BITMAP* requestedDrives, QK8_BITMAP** succDrives,
                           int bitmapSize);
    int issueDriveReconfigure(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo);
    int sendDriveFWDownloadCommand(int ctrlId, U32 opcode, DCMD_MBOX mbox, QK8_REF_ARRAY* pdRefArr);
    int sendDriveMirrorIO(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* pdRefArr, QK8_GENERIC_DATA* scsiIOReq,
                          QK8_PD_IO_STATUS_ARRAY** drvIOStat, U8* imageData, U32 totalImageSize);
    int setDriveState(U32 ctrlId, DCMD_MBOX mbox);
    int issueDriveOperation(int ctrlId, U32 opCode, DCMD_MBOX mbox, QK8_SECURITY_STR* psidStr);
    int suspendResumePdOps(int ctrlId, U32 opCode, DCMD_MBOX mbox);
    int issueReplaceMissingDrive(U32 ctrlId, DCMD_MBOX mbox);
    int abortDriveSecureErase(int ctrlId, DCMD_MBOX mbox);
    int startDriveSecureErase(int ctrlId, QK8_SECURE_ERASE_INFO* secureEraseInfo);
    int getDriveSecureEraseInfo(int ctrlId, U16 PhysicalDevPersistentId,
                                QK8_SECURE_ERASE_INFO_ARRAY** ptrDriveSecureEraseInfo);

 private:
    ArkLIBFacadeDriveOps() = default;
};
