#pragma once
// Platform security, credentials and version numbers.
#include "facade/ArkLIBFacade.h"
#include "wire/qk8/PlatformSecurity.h"

class ArkLIBFacadePlatformSecurity : public ArkLIBFacade {
 public:
    static ArkLIBFacadePlatformSecurity* getInstance();

    // Platform security, credentials and version numbers.
    U32 getSPDMPsecInfo(U32 ctrlId, QK8_CTRL_PSEC_INFO* psecInfo, QK8_CTRL_PSEC_SLOT_STATUS_ARRAY** psecSlotArr,
                        QK8_CTRL_PSEC_VERSION_ARRAY** psecVerArr,
                        QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY** psecCertAlgoArr,
                        QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY** psecHashAlgoArr);
    U32 readSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA** csrData);
    U32 exportPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* subData, QK8_GENERIC_DATA** csrData);
    U32 importPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* csrData);
    U32 invalidateSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox);
    U32 getCtrlKekHmacKeyInformation(U32 ctrlId, QK8_KEK_HMAC_KEY_INFO** keyInfo);
    U32 setKekHmacRekey(U32 ctrlId);
    U32 getCtrlSvnMgmtInformation(U32 ctrlId, QK8_CTRL_SVN_INFO** svnInfo, QK8_CTRL_SVN_INFO** populatedSvnInfo);
    U32 commitCtrlSvnMgmtInformation(U32 ctrlId);
    U32 getCtrlSIDOwnershipInfo(U32 ctrlId, QK8_CTRL_SID_CREDENTIAL_INFO** ctrlSIDOwnershipInfo,
                                QK8_CTRL_SID_CREDENTIAL_INFO** populatedCtrlSIDOwnershipInfo,
                                QK8_BITMAP_BUFFER** sidOwnershiptakenbyFW,
                                QK8_BITMAP_BUFFER** sidOwnershiptakenbyFWusingSidSet, U16 maxPersistentId);
    U32 setCtrlSIDOwnership(U32 ctrlId, U8 sidOwnership);
    U32 getCtrlDebugPortInformation(U32 ctrlId, QK8_DEBUG_STATE_INFO** debugState, QK8_HW_DEBUG_PORT_INFO** debugPort,
                                    QK8_DEBUG_STATE_INFO** debugStatePop, QK8_HW_DEBUG_PORT_INFO** debugPortPop);

 private:
    ArkLIBFacadePlatformSecurity() = default;
};
