// Platform security requests: the SPDM identity and certificate slots, certificate
// signing requests and certificates, the key-encryption-key HMAC key, the security
// version number, SID credential ownership and the hardware debug ports.
#include "facade/ArkLIBFacadePlatformSecurity.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kGenericDataBytes = sizeof(QK8_GENERIC_DATA);
constexpr U32 kReceiveWordBytes = 4;

// A certificate or signing request travels with its count of data bytes plus the
// record's declared size; a count that leaves no room for that is no record.
bool certificateBytes(const QK8_GENERIC_DATA* d, U32& bytes)
{
    if (!d || d->header.availableSizeInBytes > ~0u - kGenericDataBytes)
        return false;
    bytes = d->header.availableSizeInBytes + kGenericDataBytes;
    return true;
}

DCMD_MBOX slotMbox(const DCMD_MBOX& caller)
{
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[0] = caller.b[0];
    m.b[1] = caller.b[1];
    return m;
}

}  // namespace

ArkLIBFacadePlatformSecurity* ArkLIBFacadePlatformSecurity::getInstance()
{
    static ArkLIBFacadePlatformSecurity instance;
    return &instance;
}

U32 ArkLIBFacadePlatformSecurity::getSPDMPsecInfo(U32 ctrlId, QK8_CTRL_PSEC_INFO* psecInfo,
                                                  QK8_CTRL_PSEC_SLOT_STATUS_ARRAY** psecSlotArr,
                                                  QK8_CTRL_PSEC_VERSION_ARRAY** psecVerArr,
                                                  QK8_CTRL_PSEC_CERTIFICATE_ALGO_ARRAY** psecCertAlgoArr,
                                                  QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO_ARRAY** psecHashAlgoArr)
{
    Trace t("ArkLIBFacade::getSPDMPsecInfo");
    if (!psecSlotArr || !psecVerArr || !psecCertAlgoArr || !psecHashAlgoArr)
        return t.exit(static_cast<U32>(-1));
    const Qk8Entry e[] = {in(psecInfo, sizeof(QK8_CTRL_PSEC_INFO)), var(0), var(1), var(2), var(3)};
    const Qk8Out o[] = {{slot(psecSlotArr), kFirstPassBytes, sizeof(QK8_CTRL_PSEC_SLOT_STATUS)},
                        {slot(psecVerArr), kFirstPassBytes, sizeof(QK8_CTRL_PSEC_VERSION)},
                        {slot(psecCertAlgoArr), kFirstPassBytes, sizeof(QK8_CTRL_PSEC_CERTIFICATE_ALGO)},
                        {slot(psecHashAlgoArr), kFirstPassBytes, sizeof(QK8_CTRL_PSEC_MEASUREMENT_HASH_ALGO)}};
    return t.exit(static_cast<U32>(
        sendArrayReads(t.name, ctrlId, QK8_DCMD_PLATFORM_SEC_INFO_GET, qk8req::zeroMbox(), e, o, Qk8OnFailure::Null)));
}

U32 ArkLIBFacadePlatformSecurity::readSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA** csrData)
{
    Trace t("ArkLIBFacade::readSlotPsecCSR");
    U32 bytes = 0;
    if (!csrData || !certificateBytes(*csrData, bytes))
        return t.exit(static_cast<U32>(-1));
    const Qk8Entry e[] = {in(*csrData, bytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_CSR_READ, slotMbox(mbox), e)));
}

U32 ArkLIBFacadePlatformSecurity::exportPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* subData,
                                                QK8_GENERIC_DATA** csrData)
{
    Trace t("ArkLIBFacade::exportPsecCSR");
    U32 subBytes = 0, csrBytes = 0;
    if (!certificateBytes(subData, subBytes) || !csrData || !certificateBytes(*csrData, csrBytes))
        return t.exit(static_cast<U32>(-1));
    markRegular(subData->header);
    U32 word = 0;
    const Qk8Entry e[] = {in(&word, kReceiveWordBytes), out(subData, subBytes), in(*csrData, csrBytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_CSR_EXPORT, slotMbox(mbox), e)));
}

U32 ArkLIBFacadePlatformSecurity::importPsecCSR(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* csrData)
{
    Trace t("ArkLIBFacade::importPsecCSR");
    U32 bytes = 0;
    if (!certificateBytes(csrData, bytes))
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = slotMbox(mbox);
    int code = getUpdatedCtrlRef(static_cast<int>(ctrlId), &m.w[1]);
    if (code != 0)
        return t.exit(static_cast<U32>(code));
    markRegular(csrData->header);
    const Qk8Entry e[] = {out(csrData, bytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_SIGNED_CERT_IMPORT, m, e)));
}

U32 ArkLIBFacadePlatformSecurity::invalidateSlotPsecCSR(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacade::invalidateSlotPsecCSR");
    DCMD_MBOX m = slotMbox(mbox);
    m.b[2] = mbox.b[2];
    int code = getUpdatedCtrlRef(static_cast<int>(ctrlId), &m.w[1]);
    if (code != 0)
        return t.exit(static_cast<U32>(code));
    return t.exit(static_cast<U32>(sendDcmd(t.name, ctrlId, QK8_DCMD_SEC_SLOT_INVALIDATE, m, nullptr, 0)));
}

U32 ArkLIBFacadePlatformSecurity::getCtrlKekHmacKeyInformation(U32 ctrlId, QK8_KEK_HMAC_KEY_INFO** keyInfo)
{
    Trace t("ArkLIBFacade::getCtrlKekHmacKeyInformation");
    if (!keyInfo || !*keyInfo)
        return t.exit(static_cast<U32>(-1));
    const Qk8Entry e[] = {in(*keyInfo, sizeof(QK8_KEK_HMAC_KEY_INFO))};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_KEK_HMAC_KEY_INFO_GET, qk8req::zeroMbox(), e)));
}

U32 ArkLIBFacadePlatformSecurity::setKekHmacRekey(U32 ctrlId)
{
    Trace t("ArkLIBFacade::setKekHmacRekey");
    return t.exit(
        static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_KEK_HMAC_REKEY, qk8req::zeroMbox(), nullptr, 0)));
}

U32 ArkLIBFacadePlatformSecurity::getCtrlSvnMgmtInformation(U32 ctrlId, QK8_CTRL_SVN_INFO** svnInfo,
                                                            QK8_CTRL_SVN_INFO** populatedSvnInfo)
{
    Trace t("ArkLIBFacade::getCtrlSvnMgmtInformation");
    if (!svnInfo || !populatedSvnInfo)
        return t.exit(static_cast<U32>(-1));
    *svnInfo = alloc<QK8_CTRL_SVN_INFO>(sizeof(QK8_CTRL_SVN_INFO));
    *populatedSvnInfo = alloc<QK8_CTRL_SVN_INFO>(sizeof(QK8_CTRL_SVN_INFO));
    const Qk8Entry e[] = {in(*svnInfo, sizeof(QK8_CTRL_SVN_INFO)), in(*populatedSvnInfo, sizeof(QK8_CTRL_SVN_INFO))};
    int code = sendEntries(t.name, ctrlId, QK8_DCMD_SEC_VERSION_NUMBER_INFO_GET, qk8req::zeroMbox(), e);
    if (code != 0) {
        release(svnInfo);
        release(populatedSvnInfo);
    }
    return t.exit(static_cast<U32>(code));
}

U32 ArkLIBFacadePlatformSecurity::commitCtrlSvnMgmtInformation(U32 ctrlId)
{
    Trace t("ArkLIBFacade::commitCtrlSvnMgmtInformation");
    return t.exit(static_cast<U32>(
        sendRefDcmd(t.name, ctrlId, QK8_DCMD_SEC_VERSION_NUMBER_COMMIT, qk8req::zeroMbox(), nullptr, 0)));
}

U32 ArkLIBFacadePlatformSecurity::getCtrlSIDOwnershipInfo(U32 ctrlId,
                                                          QK8_CTRL_SID_CREDENTIAL_INFO** ctrlSIDOwnershipInfo,
                                                          QK8_CTRL_SID_CREDENTIAL_INFO** populatedCtrlSIDOwnershipInfo,
                                                          QK8_BITMAP_BUFFER** sidOwnershiptakenbyFW,
                                                          QK8_BITMAP_BUFFER** sidOwnershiptakenbyFWusingSidSet,
                                                          U16 maxPersistentId)
{
    Trace t("ArkLIBFacade::getCtrlSIDOwnershipInfo");
    DEBUG_LOG(3, "%s maxPersistentId:0x%x", t.name, maxPersistentId);
    if (!ctrlSIDOwnershipInfo || !populatedCtrlSIDOwnershipInfo || !sidOwnershiptakenbyFW ||
        !sidOwnershiptakenbyFWusingSidSet)
        return t.exit(static_cast<U32>(-1));
    // One bit per persistent id, the count word, and the record header.
    const U16 bitmapBytes = static_cast<U16>(qk8BitmapBytes(maxPersistentId) + sizeof(QK8_API_HEADER));
    constexpr U32 kInfo = sizeof(QK8_CTRL_SID_CREDENTIAL_INFO);
    *ctrlSIDOwnershipInfo = alloc<QK8_CTRL_SID_CREDENTIAL_INFO>(kInfo);
    *populatedCtrlSIDOwnershipInfo = alloc<QK8_CTRL_SID_CREDENTIAL_INFO>(kInfo);
    *sidOwnershiptakenbyFW = alloc<QK8_BITMAP_BUFFER>(bitmapBytes);
    *sidOwnershiptakenbyFWusingSidSet = alloc<QK8_BITMAP_BUFFER>(bitmapBytes);
    const Qk8Entry e[] = {in(*ctrlSIDOwnershipInfo, kInfo), in(*populatedCtrlSIDOwnershipInfo, kInfo),
                          in(*sidOwnershiptakenbyFW, bitmapBytes), in(*sidOwnershiptakenbyFWusingSidSet, bitmapBytes)};
    int code = sendEntries(t.name, ctrlId, QK8_DCMD_SID_CREDENTIAL_INFO_GET, qk8req::zeroMbox(), e);
    if (code != 0) {
        release(ctrlSIDOwnershipInfo);
        release(populatedCtrlSIDOwnershipInfo);
        release(sidOwnershiptakenbyFW);
        release(sidOwnershiptakenbyFWusingSidSet);
    }
    return t.exit(static_cast<U32>(code));
}

U32 ArkLIBFacadePlatformSecurity::setCtrlSIDOwnership(U32 ctrlId, U8 sidOwnership)
{
    Trace t("ArkLIBFacade::setCtrlSIDOwnership");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = sidOwnership;
    return t.exit(static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_SID_OWNERSHIP_SET, m, nullptr, 0)));
}

U32 ArkLIBFacadePlatformSecurity::getCtrlDebugPortInformation(U32 ctrlId, QK8_DEBUG_STATE_INFO** debugState,
                                                              QK8_HW_DEBUG_PORT_INFO** debugPort,
                                                              QK8_DEBUG_STATE_INFO** debugStatePop,
                                                              QK8_HW_DEBUG_PORT_INFO** debugPortPop)
{
    Trace t("ArkLIBFacade::getCtrlDebugPortInformation");
    constexpr U32 kRecord = sizeof(QK8_DEBUG_STATE_INFO);
    static_assert(sizeof(QK8_HW_DEBUG_PORT_INFO) == kRecord);
    const Qk8Entry e[] = {in(target(debugState), kRecord), in(target(debugPort), kRecord),
                          in(target(debugStatePop), kRecord), in(target(debugPortPop), kRecord)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_DEBUG_PORT_INFO_GET, qk8req::zeroMbox(), e)));
}
