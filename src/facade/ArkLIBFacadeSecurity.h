#pragma once
// Security keys of the controller and the drives.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/Security.h"

class ArkLIBFacadeSecurity : public ArkLIBFacade {
 public:
    static ArkLIBFacadeSecurity* getInstance();

    // Security keys.
    int createCtrlLockKey(int ctrlId, QK8_CTRL_LOCK_KEY* ctrlLockKey);
    int rekeyController(int ctrlId, QK8_LOCK_KEY* existingLockKey, QK8_CTRL_LOCK_KEY* ctrlLockKey);
    int setControllerSecretKey(int ctrlId, DCMD_MBOX mbox, QK8_SECURITY_STR* unlockKey);
    int getControllerKeyID(int ctrlId, QK8_SECURITY_STR** securityStr);
    int destroyCtrlLockKey(int ctrlId, DCMD_MBOX mbox);
    int clearCtrlEscrowKey(int ctrlId, DCMD_MBOX mbox);
    int getDriveKeyID(int ctrlId, DCMD_MBOX mbox, QK8_SECURITY_STR** securityStr, QK8_REF_ARRAY** pdRef);
    int setDriveLockKey(int ctrlId, QK8_REF_ARRAY* pdRefArray, QK8_PD_LOCK_KEY* existingLockKey,
                        QK8_PD_LOCK_KEY* rekeyLockKey, QK8_BITMAP** qkBitmap, U32 bitmapSize);

 private:
    ArkLIBFacadeSecurity() = default;
};
