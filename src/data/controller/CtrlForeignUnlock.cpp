// The unlock of locked foreign drives: the drives' existing key applied to them, no
// new key set. The key and its id are secrets: only their lengths reach the log.
#include <cstring>
#include <string>

#include "base/Wipe.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/Security.h"

namespace {

constexpr U8 kBindingController = QK8_CTRL_LOCK_KEY_BINDING_CTRL;

// False when the text does not fit the record's key string.
bool putKeyText(QK8_SECURITY_STR& to, const std::string& text)
{
    if (text.size() > sizeof to.keyString) {
        return false;
    }
    to.length = static_cast<U16>(text.size());
    memcpy(to.keyString, text.data(), text.size());
    return true;
}

}  // namespace

int CtrlDataManager::unlockForeignDrives(std::string& passPhrase, std::string& keyId,
                                         ArrayList<unsigned int>* pdRefList, QK8_BITMAP** unlockedDriveBitmap)
{
    DEBUG_LOG(3, "CtrlDataManager::unlockForeignDrives Entering key id %zu bytes, key %zu bytes", keyId.size(),
              passPhrase.size());
    if (pdRefList == nullptr || unlockedDriveBitmap == nullptr) {
        return -1;
    }
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::unlockForeignDrives - Failed to get controller information retCode = %d",
                  status);
        return status;
    }
    ArkLIBFacadeSecurity* qk = ArkLIBFacadeSecurity::getInstance();
    U16 maxId = 0;
    getMaxPersistentId(&maxId);
    const U32 words = (static_cast<U32>(maxId) + 31) / 32 + 1;
    const U32 bitmapBytes = words * 4;

    QK8_PD_LOCK_KEY key{};
    if (!putKeyText(key.keyId, keyId) || !putKeyText(key.lockKey.key, passPhrase)) {
        wipeBytes(&key, sizeof key);
        return -1;
    }
    key.lockKey.lockKeyBinding = kBindingController;
    key.lockKey.isPortable = 0;

    const U32 count = pdRefList->getCount();
    const U32 refBytes = static_cast<U32>(sizeof(QK8_ARRAY_HEADER)) + (count != 0 ? count : 1) * sizeof(QK8_REF);
    auto* refs = static_cast<QK8_REF_ARRAY*>(qk8AllocRecord(refBytes));
    refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
    refs->arrayHeader.availableNumberOfElements = static_cast<U16>(count);
    refs->arrayHeader.numberOfArrayElements = static_cast<U16>(count);
    for (U32 i = 0; i < count; ++i) {
        const U32 ref = pdRefList->get(static_cast<U16>(i));
        memcpy(&refs->refArray[i], &ref, sizeof ref);
    }

    auto* bitmap = static_cast<QK8_BITMAP*>(qk8AllocRecord(bitmapBytes));
    status = qk->setDriveLockKey(getTriModeCtrlId(), refs, &key, nullptr, &bitmap, bitmapBytes);
    wipeBytes(&key, sizeof key);
    qk8FreeRecord(refs);
    if (status == 0) {
        // The bits the caller walks stay within the words the bitmap has.
        const U32 capacity = (words - 1) * 32;
        if (bitmap->numberOfValidBits > capacity) {
            bitmap->numberOfValidBits = static_cast<U16>(capacity);
        }
    }
    *unlockedDriveBitmap = bitmap;
    DEBUG_LOG(3, "CtrlDataManager::unlockForeignDrives Exiting retCode:%d", status);
    return status;
}
