// Controller-wide operations, one facade request each: factory defaults and
// repurpose, restart, the cache flash erase and re-key, the escrow key clear, the
// boot-device question and the connector look-up in the cached information.
#include <utility>

#include "base/StringUtils.h"
#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeSecurity.h"
#include "output/DebugFileLogger.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/ControllerRequests.h"

namespace {

// Boot indicators of the library's boot-device list.
constexpr U8 kBootHasOs = 1;
constexpr U8 kBootUnreadable = 15;

constexpr U8 kExposedNothing = 0;
constexpr U8 kExposedOs = 1;
constexpr U8 kExposedUnknown = 2;

constexpr U32 kReceptacleNameBytes = 16;

}  // namespace

template <typename Request>
int CtrlDataManager::afterCtrlInfo(const char* name, Request request)
{
    DEBUG_LOG(3, "CtrlDataManager::%s Entering", name);
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::%s - Failed to get controller information retCode = %d", name, status);
        return status;
    }
    status = request();
    DEBUG_LOG(3, "CtrlDataManager::%s Exiting retCode:%d", name, status);
    return status;
}

int CtrlDataManager::setFactoryDefaults(bool resetProfile)
{
    return afterCtrlInfo("setFactoryDefaults", [&] {
        return ArkLIBFacadeCtrl::getInstance()->setFactoryDefaultSettings(static_cast<U32>(getTriModeCtrlId()),
                                                                          resetProfile);
    });
}

int CtrlDataManager::setFactoryRepurpose()
{
    return afterCtrlInfo("setFactoryRepurpose", [&] {
        return ArkLIBFacadeCtrl::getInstance()->setFactoryRepurpose(static_cast<U32>(getTriModeCtrlId()));
    });
}

int CtrlDataManager::clearEscrowKey()
{
    return afterCtrlInfo("clearEscrowKey", [&] {
        ArkLIBFacadeSecurity* qk = ArkLIBFacadeSecurity::getInstance();
        DCMD_MBOX mbox{};
        mbox.w[0] = m_qkStaticCtrlInfo_->ref.ref;
        return qk->clearCtrlEscrowKey(getTriModeCtrlId(), mbox);
    });
}

int CtrlDataManager::issueCtrlRestart()
{
    DEBUG_LOG(3, "CtrlDataManager::issueCtrlRestart Entering");
    int status = ArkLIBFacadeCtrl::getInstance()->issueCtrlRestart(getTriModeCtrlId());
    DEBUG_LOG(3, "CtrlDataManager::issueCtrlRestart Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::startFlashErase(json::Array& rows)
{
    DEBUG_LOG(3, "CtrlDataManager::startFlashErase Entering");
    QK8_NVCACHE_INFO info{};
    int status = ArkLIBFacadeCtrl::getInstance()->issueFlashEraseOperation(static_cast<U32>(getTriModeCtrlId()), &info);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::startFlashErase Exiting retCode:%d", status);
        return status;
    }
    U64 total = info.totalCapacity;
    U64 bad = info.badBlockCapacity;
    // Capacities count in units of 2^(capacityUnits - 1) MiB; 0 and 1 are plain MiB.
    if (info.capacityUnits != 0) {
        U32 shift = static_cast<U32>(info.capacityUnits - 1) & 63;
        total <<= shift;
        bad <<= shift;
    }
    const struct {
        const char* property;
        U64 value;
    } values[] = {{"NVCache Flash Capacity(MiB)", total},
                  {"Bad Block Capacity(MiB)", bad},
                  {"Allowable bad blocks consumed(%)", info.badBlockConsumptionPercentage}};
    for (const auto& v : values) {
        json::Object row;
        row["Property"] = json::String(v.property);
        row["Value"] = json::Number(static_cast<long>(v.value));
        rows.Insert(std::move(row));
    }
    DEBUG_LOG(3, "CtrlDataManager::startFlashErase Exiting retCode:0");
    return 0;
}

int CtrlDataManager::setFlashRekey()
{
    DEBUG_LOG(3, "CtrlDataManager::setFlashRekey Entering");
    return issuePatrolReadOperation("setFlashRekey", QK8_DCMD_CTRL_NVCACHE_REKEY);
}

bool CtrlDataManager::isOSDriveOrLD(U16 persistentId, U8* exposedType, U8 objectType)
{
    DEBUG_LOG(3, "CtrlDataManager::isOSDriveOrLD Entering persistentId:%u objectType:%u", persistentId, objectType);
    *exposedType = kExposedNothing;
    auto* input = static_cast<_AK8_BOOT_DEVICE_INFO_INPUT*>(qk8AllocRecord(sizeof(_AK8_BOOT_DEVICE_INFO_INPUT)));
    input->persistentId = persistentId;
    _AK8_BOOT_DEVICE_INFO_LIST* list = nullptr;
    int status =
        ArkLIBFacadeCtrl::getInstance()->getBootDeviceInfo(static_cast<U32>(getTriModeCtrlId()), &input, &list);
    qk8FreeRecord(input);
    if (status != 0) {
        // Unanswered: deleting or changing the object must be forced.
        *exposedType = kExposedUnknown;
        qk8FreeRecord(list);
        DEBUG_LOG(3, "CtrlDataManager::isOSDriveOrLD Exiting retCode:%d", status);
        return true;
    }
    bool found = false;
    Qk8Walk<const _AK8_BOOT_DEVICE_INFO> devices(list);
    if (list != nullptr && devices.count() == 0 && list->arrayHeader.numberOfArrayElements != 0) {
        // Elements announced that cannot be read whole: as unanswered.
        *exposedType = kExposedUnknown;
        found = true;
    }
    for (U16 i = 0; i < devices.count(); ++i) {
        _AK8_BOOT_DEVICE_INFO e;
        memcpy(&e, devices.at(i), sizeof e);
        if (e.bootIndicator == kBootHasOs) {
            *exposedType = kExposedOs;
            found = true;
            break;
        }
        if (e.bootIndicator == kBootUnreadable) {
            *exposedType = kExposedUnknown;
            found = true;
        }
    }
    qk8FreeRecord(list);
    DEBUG_LOG(3, "CtrlDataManager::isOSDriveOrLD Exiting exposedType:%u", *exposedType);
    return found;
}

int CtrlDataManager::getReceptacleInfo(U8 receptacleIndex, bool* found, char* name, U8* location, U8* connectorType,
                                       U8* connectorId)
{
    DEBUG_LOG(3, "CtrlDataManager::getReceptacleInfo Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    const QK8_CTRL_RECEPTACLE_INFO_ARRAY* array = m_qkCtrlReceptacleInfoArray_;
    if (array == nullptr) {
        return 0;
    }
    // Only the elements the array holds, whatever it says exist, and none when its
    // elements are smaller than a receptacle record.
    Qk8Walk<const QK8_CTRL_RECEPTACLE_INFO> elements(array);
    for (U16 i = 0; i < elements.count(); ++i) {
        QK8_CTRL_RECEPTACLE_INFO e;
        memcpy(&e, elements.at(i), sizeof e);
        if (e.receptacleIndex != receptacleIndex)
            continue;
        // The last element of the index wins.
        *found = true;
        name[0] = '\0';
        handleUT8CharArray(reinterpret_cast<const char*>(e.name), kReceptacleNameBytes, name, 0);
        *location = e.location;
        *connectorType = e.connectorType;
        *connectorId = e.connectorId;
    }
    DEBUG_LOG(3, "CtrlDataManager::getReceptacleInfo Exiting retCode:0");
    return 0;
}
