// Security key requests: the controller's lock key (create, re-key, destroy, its
// identifier), the pass phrase that unlocks a waiting controller, the escrow keys,
// and the drives' key identifiers and lock keys. The records carry secrets: no trace
// line of these requests names a key, pass phrase, identifier or their lengths.
#include "facade/ArkLIBFacadeSecurity.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {
constexpr U32 kCtrlLockKeyBytes = sizeof(QK8_CTRL_LOCK_KEY);
constexpr U32 kPdLockKeyBytes = sizeof(QK8_PD_LOCK_KEY);
constexpr U32 kSecurityStrBytes = sizeof(QK8_SECURITY_STR);
}  // namespace

ArkLIBFacadeSecurity* ArkLIBFacadeSecurity::getInstance()
{
    static ArkLIBFacadeSecurity instance;
    return &instance;
}

int ArkLIBFacadeSecurity::createCtrlLockKey(int ctrlId, QK8_CTRL_LOCK_KEY* ctrlLockKey)
{
    Trace t("ArkLIBFacadeQK::createCtrlLockKey");
    if (!ctrlLockKey)
        return t.exit(-1);
    U16 v = ctrlLockKey->validValues;
    DEBUG_LOG(3, "%s secretKey:%d keyId:%d lockKey:%d", t.name, (v & QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY) ? 1 : 0,
              (v & QK8_CTRL_LOCK_KEY_VALID_KEY_ID) ? 1 : 0, (v & QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY) ? 1 : 0);
    qk8SetRegularHeader(ctrlLockKey->header, kCtrlLockKeyBytes);
    const Qk8Entry e[] = {out(ctrlLockKey, kCtrlLockKeyBytes)};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_LOCK_KEY_CREATE, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeSecurity::rekeyController(int ctrlId, QK8_LOCK_KEY* existingLockKey, QK8_CTRL_LOCK_KEY* ctrlLockKey)
{
    Trace t("ArkLIBFacadeQK::rekeyController");
    if (!existingLockKey || !ctrlLockKey)
        return t.exit(-1);
    qk8SetRegularHeader(ctrlLockKey->header, kCtrlLockKeyBytes);
    // The new key first, then the one in force.
    const Qk8Entry e[] = {out(ctrlLockKey, kCtrlLockKeyBytes), out(existingLockKey, sizeof(QK8_LOCK_KEY))};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_RE_KEY, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeSecurity::setControllerSecretKey(int ctrlId, DCMD_MBOX, QK8_SECURITY_STR* unlockKey)
{
    Trace t("ArkLIBFacadeQK::setControllerSecretKey");
    if (!unlockKey)
        return t.exit(-1);
    const _AK8_DATA_BUF_T r = fillAKDataBuf(addr(unlockKey), kSecurityStrBytes, AK8_DIR_WRITE);
    return t.exit(
        sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_SECRET_KEY_SET, qk8req::zeroMbox(), &r, 1));
}

int ArkLIBFacadeSecurity::getControllerKeyID(int ctrlId, QK8_SECURITY_STR** securityStr)
{
    Trace t("ArkLIBFacadeQK::getControllerKeyID");
    if (!securityStr)
        return t.exit(-1);
    auto* id = alloc<QK8_SECURITY_STR>(kSecurityStrBytes);
    const Qk8Entry e[] = {in(id, kSecurityStrBytes)};
    int code = sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_SEC_KEY_ID_GET, qk8req::zeroMbox(), e);
    if (code != 0) {
        qk8FreeRecord(id);
        return t.exit(code);
    }
    *securityStr = id;
    return t.exit(0);
}

int ArkLIBFacadeSecurity::destroyCtrlLockKey(int ctrlId, DCMD_MBOX)
{
    Trace t("ArkLIBFacadeQK::destroyCtrlLockKey");
    return t.exit(
        sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_LOCK_KEY_DESTROY, qk8req::zeroMbox(), nullptr, 0));
}

int ArkLIBFacadeSecurity::clearCtrlEscrowKey(int ctrlId, DCMD_MBOX)
{
    Trace t("ArkLIBFacadeQK::clearCtrlEscrowKey");
    return t.exit(
        sendRefDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_ESCROW_KEY_CLEAR, qk8req::zeroMbox(), nullptr, 0));
}

int ArkLIBFacadeSecurity::getDriveKeyID(int ctrlId, DCMD_MBOX mbox, QK8_SECURITY_STR** securityStr,
                                        QK8_REF_ARRAY** pdRef)
{
    Trace t("ArkLIBFacadeQK::getDriveKeyID");
    if (!securityStr || !pdRef)
        return t.exit(-1);
    auto* id = alloc<QK8_SECURITY_STR>(kSecurityStrBytes);
    // The drives that share the key: the caller's array whatever the outcome.
    *pdRef = alloc<QK8_REF_ARRAY>(kFirstPassBytes);
    const Qk8Entry e[] = {in(id, kSecurityStrBytes), in(*pdRef, kFirstPassBytes)};
    int code = sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PD_SEC_KEY_ID_GET, mbox, e);
    if (code == 0)
        code = checkArrayReplies(t.name, std::span<const Qk8Entry>(&e[1], 1));
    if (code != 0) {
        qk8FreeRecord(id);
        return t.exit(code);
    }
    *securityStr = id;
    return t.exit(0);
}

int ArkLIBFacadeSecurity::setDriveLockKey(int ctrlId, QK8_REF_ARRAY* pdRefArray, QK8_PD_LOCK_KEY* existingLockKey,
                                          QK8_PD_LOCK_KEY* rekeyLockKey, QK8_BITMAP** qkBitmap, U32 bitmapSize)
{
    Trace t("ArkLIBFacadeQK::setDriveLockKey");
    if (!pdRefArray || !existingLockKey || !qkBitmap || !*qkBitmap)
        return t.exit(-1);
    markArray(pdRefArray->arrayHeader);
    qk8SetRegularHeader(existingLockKey->header, kPdLockKeyBytes);
    if (rekeyLockKey)
        qk8SetRegularHeader(rekeyLockKey->header, kPdLockKeyBytes);
    const Qk8Entry e[] = {out(pdRefArray, sentArrayBytes(pdRefArray->arrayHeader, sizeof(QK8_REF))),
                          out(existingLockKey, kPdLockKeyBytes), out(rekeyLockKey, kPdLockKeyBytes),
                          in(*qkBitmap, bitmapSize)};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PD_LOCK_KEYS_APPLY, qk8req::zeroMbox(), e));
}
