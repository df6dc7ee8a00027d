// The controller's lock key: creating, re-keying and destroying it, the boot-time pass
// phrase and the key id. The records carry security keys and pass phrases: they go to
// the firmware unchanged and nowhere else, the trace names only their lengths, and
// every record is wiped before it is released, on every way out.
#include <cstring>
#include <memory>
#include <string>

#include "base/StringUtils.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/Security.h"

namespace {

// The most bytes of a key text: the record's text field less its terminating NUL.
constexpr size_t kMaxKeyText = sizeof(QK8_SECURITY_STR::keyString) - 1;

// A record that holds secrets: zeroed when made, wiped when released.
template <class Record>
struct SecretRecord {
    std::unique_ptr<Record> r{new Record()};
    ~SecretRecord() { wipeBytes(r.get(), sizeof(Record)); }
    Record* operator->() { return r.get(); }
    Record* get() { return r.get(); }
};

bool fits(const std::string& text)
{
    return text.size() <= kMaxKeyText;
}

// The text rule: its length, and its bytes with a NUL when there are any.
void putText(QK8_SECURITY_STR& s, const std::string& text)
{
    s.length = static_cast<U16>(text.size());
    if (!text.empty())
        memcpy(s.keyString, text.c_str(), text.size() + 1);
}

// The new key set of a create or re-key: each present text with its valid bit.
void putKeySet(QK8_CTRL_LOCK_KEY& k, const std::string& securityKey, const std::string& passPhrase,
               const std::string& keyId)
{
    k.lockKey.isPortable = 0;
    if (!securityKey.empty()) {
        putText(k.lockKey.key, securityKey);
        k.validValues |= QK8_CTRL_LOCK_KEY_VALID_LOCK_KEY;
    }
    if (!passPhrase.empty()) {
        putText(k.secretKey.key, passPhrase);
        k.validValues |= QK8_CTRL_LOCK_KEY_VALID_SECRET_KEY;
    }
    if (!keyId.empty()) {
        putText(k.keyId, keyId);
        k.validValues |= QK8_CTRL_LOCK_KEY_VALID_KEY_ID;
    }
}

}  // namespace

int CtrlDataManager::unlockController(std::string& unlockKey)
{
    DEBUG_LOG(4, "CtrlDataManager::unlockController - unlock key length:%zu", unlockKey.size());
    if (!fits(unlockKey))
        return -1;
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    SecretRecord<QK8_SECURITY_STR> text;
    putText(*text.get(), unlockKey);
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_qkDynamicCtrlInfo_->ref.ref;
    status = ArkLIBFacadeSecurity::getInstance()->setControllerSecretKey(getTriModeCtrlId(), mbox, text.get());
    DEBUG_LOG(4, "CtrlDataManager::unlockController - retCode:%d", status);
    return status;
}

int CtrlDataManager::createLockKey(std::string& securityKey, std::string& passPhrase, std::string& keyID, bool useEkms)
{
    DEBUG_LOG(4, "CtrlDataManager::createLockKey - pass phrase length:%zu key id length:%zu security key length:%zu",
              passPhrase.size(), keyID.size(), securityKey.size());
    if (!fits(securityKey) || !fits(passPhrase) || !fits(keyID))
        return -1;
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    SecretRecord<QK8_CTRL_LOCK_KEY> k;
    k->ref = m_qkStaticCtrlInfo_->ref;
    putKeySet(*k.get(), securityKey, passPhrase, keyID);
    if (useEkms)
        k->lockKey.lockKeyBinding = QK8_CTRL_LOCK_KEY_BINDING_EKMS;
    else if (!securityKey.empty())
        k->lockKey.lockKeyBinding =
            passPhrase.empty() ? QK8_CTRL_LOCK_KEY_BINDING_CTRL : QK8_CTRL_LOCK_KEY_BINDING_USER;
    DEBUG_LOG(4, "CtrlDataManager::createLockKey - useEkms:%d security key:%d pass phrase:%d key id:%d", useEkms,
              !securityKey.empty(), !passPhrase.empty(), !keyID.empty());
    status = ArkLIBFacadeSecurity::getInstance()->createCtrlLockKey(getTriModeCtrlId(), k.get());
    DEBUG_LOG(4, "CtrlDataManager::createLockKey - retCode:%d", status);
    return status;
}

int CtrlDataManager::rekeyLock(std::string& existingSecurityKey, std::string& passPhrase, std::string& securityKey,
                               std::string& keyId, bool useEkms)
{
    DEBUG_LOG(3,
              "CtrlDataManager::rekeyLock - existing key length:%zu pass phrase length:%zu key id length:%zu "
              "security key length:%zu",
              existingSecurityKey.size(), passPhrase.size(), keyId.size(), securityKey.size());
    if (!fits(existingSecurityKey) || !fits(passPhrase) || !fits(securityKey) || !fits(keyId))
        return -1;
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    U8 binding = 0;
    getlockKeyBinding(&binding);
    SecretRecord<QK8_LOCK_KEY> existing;
    SecretRecord<QK8_CTRL_LOCK_KEY> k;
    if (existing.get() == nullptr || k.get() == nullptr)
        return -1;
    existing->lockKeyBinding = binding;
    existing->isPortable = 0;
    if (!existingSecurityKey.empty())
        putText(existing->key, existingSecurityKey);
    k->ref = m_qkStaticCtrlInfo_->ref;
    putKeySet(*k.get(), securityKey, passPhrase, keyId);
    k->lockKey.lockKeyBinding = useEkms               ? QK8_CTRL_LOCK_KEY_BINDING_EKMS
                                : !passPhrase.empty() ? QK8_CTRL_LOCK_KEY_BINDING_USER
                                                      : QK8_CTRL_LOCK_KEY_BINDING_CTRL;
    DEBUG_LOG(3, "CtrlDataManager::rekeyLock - binding:%u useEkms:%d security key:%d pass phrase:%d key id:%d", binding,
              useEkms, !securityKey.empty(), !passPhrase.empty(), !keyId.empty());
    status = ArkLIBFacadeSecurity::getInstance()->rekeyController(getTriModeCtrlId(), existing.get(), k.get());
    DEBUG_LOG(3, "CtrlDataManager::rekeyLock - retCode:%d", status);
    return status;
}

int CtrlDataManager::destroyLockKey()
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    status = ArkLIBFacadeSecurity::getInstance()->destroyCtrlLockKey(getTriModeCtrlId(), referenceMailbox());
    DEBUG_LOG(4, "CtrlDataManager::destroyLockKey - retCode:%d", status);
    return status;
}

int CtrlDataManager::getKeyID(std::string& keyID)
{
    QK8_SECURITY_STR* text = nullptr;
    int status = ArkLIBFacadeSecurity::getInstance()->getControllerKeyID(getTriModeCtrlId(), &text);
    DEBUG_LOG(4, "CtrlDataManager::getKeyID - retCode:%d", status);
    if (status == 0 && text != nullptr && text->length > 0) {
        char cleaned[1024] = "";
        handleUT8CharArray(reinterpret_cast<const char*>(text->keyString), sizeof text->keyString, cleaned, 1);
        keyID = cleaned;
    }
    qk8FreeRecord(text);
    return status;
}
