// The controller data manager: its registry, the controller information and
// properties caches, the deferred write-back of the properties and the copy-outs.
#include "data/controller/CtrlDataManager.h"

#include "facade/ArkLIBFacadeCtrl.h"
#include "model/Controller.h"
#include "output/DebugFileLogger.h"

namespace {

template <typename T>
T* newRecord()
{
    return static_cast<T*>(qk8AllocRecord(sizeof(T)));
}

template <typename T>
void release(T*& record)
{
    qk8FreeRecord(record);
    record = nullptr;
}

}  // namespace

ControllerRegistry<CtrlDataManager, CtrlDataManager::kMaxManagers> CtrlDataManager::registry_;

CtrlDataManager* CtrlDataManager::getInstance(Controller* controller)
{
    DEBUG_LOG(3, "CtrlDataManager getInstance Entering\n");
    U8 before = registry_.count();
    CtrlDataManager* m =
        registry_.findOrAdd(controller, "CtrlDataManager", [](Controller* c) { return new CtrlDataManager(c); });
    if (m == nullptr) {
        return nullptr;
    }
    if (registry_.count() != before)
        DEBUG_LOG(4, "CtrlDataManager::getInstance - Creating new instance and returning");
    else
        DEBUG_LOG(4, "CtrlDataManager::getInstance - Returning already configured instance");
    // The library's id of a controller is read afresh on every request.
    m->m_TriModeCtrlId = libraryIdOf(controller);
    return m;
}

void CtrlDataManager::resetForTest()
{
    registry_.releaseAll();
}

CtrlDataManager::~CtrlDataManager()
{
    releaseCtrlInfo();
    void* owned[] = {m_qkCtrlProperties_,
                     m_qkPopualtedCtrlProperties_,
                     m_qkModifiableCtrlProperties_,
                     m_qkFactoryDefaultProperties_,
                     m_prProperties,
                     m_populatedPrProperties,
                     m_modifiablePrProperties,
                     m_defaultPrProperties,
                     m_ccProperties,
                     m_populatedCCProperties,
                     m_modifiableCCProperties,
                     m_defaultCCProperties,
                     m_ccStatus,
                     m_excludedLdMap,
                     m_curPdMap,
                     m_lastPdMap,
                     m_snapdumpProperties,
                     m_snapdumpPopulatedProperties,
                     m_snapdumpModifyProperties,
                     m_personalityInfoArray,
                     pciInfo,
                     ePackStatus,
                     ePackDetailedStatus,
                     ePackPopulatedDetailedStatus,
                     ePackVpdInfo,
                     ePackPopulatedVpdInfo,
                     ePackProperties,
                     ePackPopulatedProperties,
                     ePackModifiableProperties,
                     m_sasPhyConnectionsArray,
                     m_pcieLaneConnectionsArray,
                     m_dpmStatus,
                     m_dpmProperties,
                     m_populatedDpmProperties,
                     m_modifiableDpmProperties,
                     m_histBinArray,
                     m_ctrlFuncArray,
                     m_ctrlFuncPopuArray,
                     compPackageManifestInfo,
                     driverVersion,
                     libVersion};
    for (void* record : owned) {
        qk8FreeRecord(record);
    }
}

void CtrlDataManager::releaseCtrlInfo()
{
    release(m_qkStaticCtrlInfo_);
    release(m_qkDynamicCtrlInfo_);
    release(m_qkCtrlReceptacleInfoArray_);
    release(m_qkOemCtrlInfo_);
    release(m_qkPopulatedStaticCtrlInfo_);
    release(m_qkPopulatedDynamicCtrlInfo_);
    release(m_qkPsocCtrlInfo_);
    release(m_qkPopulatedPsocCtrlInfo_);
}

int CtrlDataManager::getQkCtrlInfo(bool force)
{
    DEBUG_LOG(3, "CtrlDataManager getQkCtrlInfo - Entering\n");
    // These two decide: the others are loaded and released with them.
    if (m_qkStaticCtrlInfo_ != nullptr && m_qkDynamicCtrlInfo_ != nullptr && !force) {
        DEBUG_LOG(3, "CtrlDataManager getQkCtrlInfo - Returning persisted Static and Dynamic controller info\n");
        return 0;
    }
    // A forced reload starts empty; otherwise only a receptacle array that a copy-out
    // left behind is held.
    releaseCtrlInfo();
    m_qkStaticCtrlInfo_ = newRecord<QK8_CTRL_STATIC_INFO>();
    m_qkDynamicCtrlInfo_ = newRecord<QK8_CTRL_DYNAMIC_INFO>();
    m_qkOemCtrlInfo_ = newRecord<QK8_CTRL_OEM_INFO>();
    m_qkPopulatedStaticCtrlInfo_ = newRecord<QK8_CTRL_STATIC_INFO>();
    m_qkPopulatedDynamicCtrlInfo_ = newRecord<QK8_CTRL_DYNAMIC_INFO>();
    m_qkPsocCtrlInfo_ = newRecord<QK8_CTRL_PSOC_INFO>();
    m_qkPopulatedPsocCtrlInfo_ = newRecord<QK8_CTRL_PSOC_INFO>();
    int status = ArkLIBFacadeCtrl::getInstance()->getControllerInfo(
        static_cast<U32>(getTriModeCtrlId()), &m_qkStaticCtrlInfo_, &m_qkDynamicCtrlInfo_,
        &m_qkCtrlReceptacleInfoArray_, &m_qkOemCtrlInfo_, &m_qkPopulatedStaticCtrlInfo_, &m_qkPopulatedDynamicCtrlInfo_,
        &m_qkPsocCtrlInfo_, &m_qkPopulatedPsocCtrlInfo_);
    if (status != 0) {
        // Empty again, so that the next use asks once more.
        releaseCtrlInfo();
    }
    DEBUG_LOG(3, "CtrlDataManager getQkCtrlInfo - Exiting with retCode:%d\n", status);
    return status;
}

int CtrlDataManager::getQkCtrlProp()
{
    DEBUG_LOG(3, "CtrlDataManager getQkCtrlProp Entering\n");
    if (m_qkCtrlProperties_ != nullptr && m_qkPopualtedCtrlProperties_ != nullptr &&
        m_qkModifiableCtrlProperties_ != nullptr && m_qkFactoryDefaultProperties_ != nullptr) {
        DEBUG_LOG(4, "CtrlDataManager getQkCtrlProp - Returning persisted Controller properties\n");
        return 0;
    }
    m_qkCtrlProperties_ = newRecord<QK8_CTRL_PROPERTIES>();
    m_qkPopualtedCtrlProperties_ = newRecord<QK8_CTRL_PROPERTIES>();
    m_qkModifiableCtrlProperties_ = newRecord<QK8_CTRL_PROPERTIES>();
    m_qkFactoryDefaultProperties_ = newRecord<QK8_CTRL_PROPERTIES>();
    int status = ArkLIBFacadeCtrl::getInstance()->getCtrlProperties(
        static_cast<U32>(getTriModeCtrlId()), &m_qkCtrlProperties_, &m_qkPopualtedCtrlProperties_,
        &m_qkModifiableCtrlProperties_, &m_qkFactoryDefaultProperties_);
    if (status != 0) {
        release(m_qkCtrlProperties_);
        release(m_qkPopualtedCtrlProperties_);
        release(m_qkModifiableCtrlProperties_);
        release(m_qkFactoryDefaultProperties_);
    }
    DEBUG_LOG(3, "CtrlDataManager getQkCtrlProp Exiting with retCode:%d\n", status);
    return status;
}

int CtrlDataManager::beginCtrlPropUpdate()
{
    DEBUG_LOG(3, "CtrlDataManager::beginCtrlPropUpdate Entering");
    return getQkCtrlProp();
}

int CtrlDataManager::endCtrlPropUpdate()
{
    DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate Entering");
    if (!m_qkCtrlPropertiesChanged) {
        return 0;
    }
    // Cleared before the request: a failed write is not sent again by the next end.
    m_qkCtrlPropertiesChanged = false;
    if (m_qkCtrlProperties_ == nullptr) {
        return -1;
    }
    int status = ArkLIBFacadeCtrl::getInstance()->setControllerProperties(getTriModeCtrlId(), m_qkCtrlProperties_);
    DEBUG_LOG(3, "CtrlDataManager::endCtrlPropUpdate - Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getCtrlInfo(QK8_CTRL_STATIC_INFO* staticInfo, QK8_CTRL_DYNAMIC_INFO* dynamicInfo,
                                 QK8_CTRL_STATIC_INFO* populatedStaticInfo, QK8_CTRL_DYNAMIC_INFO* populatedDynamicInfo)
{
    DEBUG_LOG(3, "CtrlDataManager getCtrlInfo - Entering\n");
    auto* oem = newRecord<QK8_CTRL_OEM_INFO>();
    auto* psoc = newRecord<QK8_CTRL_PSOC_INFO>();
    auto* populatedPsoc = newRecord<QK8_CTRL_PSOC_INFO>();
    // The receptacles of this request replace the cached ones.
    release(m_qkCtrlReceptacleInfoArray_);
    int status = ArkLIBFacadeCtrl::getInstance()->getControllerInfo(
        static_cast<U32>(getTriModeCtrlId()), &staticInfo, &dynamicInfo, &m_qkCtrlReceptacleInfoArray_, &oem,
        &populatedStaticInfo, &populatedDynamicInfo, &psoc, &populatedPsoc);
    qk8FreeRecord(oem);
    qk8FreeRecord(psoc);
    qk8FreeRecord(populatedPsoc);
    DEBUG_LOG(3, "CtrlDataManager getCtrlInfo - Exiting with retCode:%d\n", status);
    return status;
}

int CtrlDataManager::getCtrlProp(QK8_CTRL_PROPERTIES* values, QK8_CTRL_PROPERTIES* populated,
                                 QK8_CTRL_PROPERTIES* modifiable)
{
    DEBUG_LOG(3, "CtrlDataManager getCtrlProp - Entering\n");
    auto* defaults = newRecord<QK8_CTRL_PROPERTIES>();
    int status = ArkLIBFacadeCtrl::getInstance()->getCtrlProperties(static_cast<U32>(getTriModeCtrlId()), &values,
                                                                    &populated, &modifiable, &defaults);
    qk8FreeRecord(defaults);
    DEBUG_LOG(3, "CtrlDataManager getCtrlProp - Exiting with retCode:%d\n", status);
    return status;
}

int CtrlDataManager::getCtrlRef(U32* ctrlRef)
{
    DEBUG_LOG(3, "CtrlDataManager getCtrlRef Entering\n");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    *ctrlRef = m_qkStaticCtrlInfo_->ref.ref;
    DEBUG_LOG(3, "CtrlDataManager getCtrlRef Exiting retCode:%d", status);
    return 0;
}

int CtrlDataManager::getCtrlSASAddress(U64* sasAddress)
{
    DEBUG_LOG(3, "CtrlDataManager::getCtrlSASAddress Entering");
    int status = getQkCtrlInfo(false);
    if (status != 0) {
        return status;
    }
    *sasAddress = m_qkStaticCtrlInfo_->sasAddr;
    DEBUG_LOG(3, "CtrlDataManager::getCtrlSASAddress Exiting retCode:%d", status);
    return 0;
}
