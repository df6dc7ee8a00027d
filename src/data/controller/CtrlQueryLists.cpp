// Query lists (bitmaps of the objects that match a query type and value), the drive
// power state of a set of drives and the DFC power state of an enclosure slot.
#include <cstring>

#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeDriveOps.h"
#include "facade/ArkLIBFacadeEnclosure.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/ControllerRequests.h"

namespace {

constexpr QK8_FIELD kSlotDfc = staticInfoField("pdOperations.supportEnclSlotDFC");

int queryList(int ctrlId, U32 queryType, U32 value, QK8_BITMAP** out)
{
    DCMD_MBOX mbox{};
    mbox.b[0] = static_cast<U8>(queryType);
    mbox.w[1] = value;
    return ArkLIBFacadeCtrl::getInstance()->getQueryList(static_cast<U32>(ctrlId), mbox, out);
}

}  // namespace

QK8_BITMAP* CtrlDataManager::bitmapOfSize(const QK8_BITMAP* map, U32 bytes)
{
    auto* out = static_cast<QK8_BITMAP*>(qk8AllocRecord(bytes));
    if (map == nullptr)
        return out;
    // The map's own words, as many as it has and the new one holds.
    U32 own = qk8BitmapBytes(map->numberOfValidBits);
    memcpy(out, map, own < bytes ? own : bytes);
    U32 room = (bytes - 4) * 8;
    if (out->numberOfValidBits > room)
        out->numberOfValidBits = static_cast<U16>(room);
    return out;
}

U32 CtrlDataManager::persistentIdBitmapBytes(U32 maxPersistentId)
{
    // Ids 0 to maxPersistentId, both included, after the 4-byte head.
    return (maxPersistentId / 32 + 2) * 4;
}

int CtrlDataManager::getQueryListByType(U32 queryType, QK8_BITMAP** out)
{
    DEBUG_LOG(3, "CtrlDataManager::getQueryListByType Entering queryType:%u", queryType);
    int status = queryList(getTriModeCtrlId(), queryType, 0, out);
    DEBUG_LOG(3, "CtrlDataManager::getQueryListByType Exiting retCode:%d", status);
    return status;
}

bool CtrlDataManager::isQueryTypeSupported(U32 queryType)
{
    DEBUG_LOG(3, "CtrlDataManager::isQueryTypeSupported Entering queryType:%u", queryType);
    QK8_BITMAP* types = nullptr;
    int status = getQueryListByType(QK8_QUERY_TYPE_QUERY_LIST, &types);
    bool supported =
        status == 0 && types != nullptr && queryType < types->numberOfValidBits && qk8BitmapTest(types, queryType);
    qk8FreeRecord(types);
    DEBUG_LOG(4, "CtrlDataManager::isQueryTypeSupported supported:%d", supported);
    return supported;
}

int CtrlDataManager::getManualPowerStatePdList(U32 value, QK8_BITMAP** out)
{
    DEBUG_LOG(3, "CtrlDataManager::getManualPowerStatePdList Entering value:%u", value);
    int status = queryList(getTriModeCtrlId(), QK8_QUERY_TYPE_PD_POWER_STATE, value, out);
    DEBUG_LOG(3, "CtrlDataManager::getManualPowerStatePdList Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getAutoConfigDriveList(U32 autoCfgType, QK8_BITMAP** bitMap)
{
    DEBUG_LOG(3, "CtrlDataManager::getAutoConfigDriveList Entering");
    int status = queryList(getTriModeCtrlId(), QK8_QUERY_TYPE_AUTOCFG_EXECUTE_ONCE, autoCfgType, bitMap);
    DEBUG_LOG(3, "CtrlDataManager::getAutoConfigDriveList Exiting with retCode:%d", status);
    return status;
}

int CtrlDataManager::setPdPowerState(U32 powerStateType, QK8_BITMAP** requested, QK8_BITMAP** succeeded)
{
    DEBUG_LOG(3, "CtrlDataManager::setPdPowerState Entering powerStateType:%u", powerStateType);
    U16 maxIds = 0;
    getMaxPersistentId(&maxIds);  // unreported or unread: the smallest map
    U32 size = persistentIdBitmapBytes(maxIds);
    *succeeded = static_cast<QK8_BITMAP*>(qk8AllocRecord(size));
    // Both maps travel with one size: the requested one goes as a copy of that size.
    QK8_BITMAP* sent = bitmapOfSize(*requested, size);
    int status = ArkLIBFacadeDriveOps::getInstance()->setDrivePowerState(
        static_cast<U32>(getTriModeCtrlId()), powerStateType, sent, succeeded, static_cast<int>(size));
    qk8FreeRecord(sent);
    DEBUG_LOG(3, "CtrlDataManager::setPdPowerState Exiting retCode:%d", status);
    return status;
}

bool CtrlDataManager::isEnclSlotDFCSupported()
{
    if (getQkCtrlInfo(false) != 0)
        return false;
    return qk8GetField(m_qkStaticCtrlInfo_, kSlotDfc) != 0 && qk8GetField(m_qkPopulatedStaticCtrlInfo_, kSlotDfc) != 0;
}

int CtrlDataManager::setPdDfcState(U16 enclosureId, U16 slotId, U8 powerState)
{
    DEBUG_LOG(3, "CtrlDataManager::setPdDfcState Entering");
    ArkLIBFacadeEnclosure* qk = ArkLIBFacadeEnclosure::getInstance();
    U32 reference = 0;
    int status = qk->getUpdatedEnclRef(getTriModeCtrlId(), enclosureId, &reference);
    if (status == 0) {
        DCMD_MBOX mbox{};
        mbox.w[0] = reference;
        mbox.s[2] = slotId;
        mbox.b[6] = powerState;
        status = qk->setDriveDfcState(static_cast<U32>(getTriModeCtrlId()), mbox);
    }
    DEBUG_LOG(3, "CtrlDataManager::setPdDfcState Exiting retCode:%d", status);
    return status;
}
