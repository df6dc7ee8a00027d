// The configuration graph of one controller: drives by drive list or slot map, the
// configuration records into drive groups, arrays, spans, virtual drives and spares,
// drive look-ups, and the release of everything at the end of the command.
#include "data/config/ConfigDataManager.h"

#include "data/Qk8Walk.h"
#include "data/config/Array.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/Span.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacade.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeDriveInfo.h"
#include "model/Controller.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/qk8/ControllerRequests.h"

ControllerRegistry<ConfigDataManager, ConfigDataManager::kMaxManagers> ConfigDataManager::registry_;

namespace {

bool gFactoryReady = false;

constexpr U8 kQueryDriveList = QK8_QUERY_TYPE_DRIVE_LIST;

int vdDisplayIdSort(VirtualDisk** a, VirtualDisk** b)
{
    auto* x = dynamic_cast<VdId*>((*a)->getId());
    auto* y = dynamic_cast<VdId*>((*b)->getId());
    if (x == nullptr || y == nullptr) {
        return 0;
    }
    return x->getDisplayId() < y->getDisplayId() ? -1 : (x->getDisplayId() > y->getDisplayId() ? 1 : 0);
}

PdIdQki* pdIdOf(PhysicalDevice* pd)
{
    return pd ? pd->getPdIdQkiObject() : nullptr;
}

// The factory's element of that type around `data`; a refused data object is freed.
template <class Element>
Element* fromFactory(U8 type, RaidElementData* data, Controller* controller)
{
    auto* element = static_cast<Element*>(RaidElementFactory::getInstance()->create(type, data, controller));
    if (element == nullptr) {
        delete data;
    }
    return element;
}

}  // namespace

ConfigDataManager::ConfigDataManager(Controller* controller)
    : controllerPtr_(controller),
      retiredPdLists_(4),
      retiredDgLists_(4),
      retiredArrayLists_(4),
      retiredVdLists_(4),
      retiredSpareLists_(4),
      spares_(4),
      records_(4)
{
    refreshIdentity();
}

void ConfigDataManager::refreshIdentity()
{
    auto* id = controllerPtr_ ? dynamic_cast<TriModeCtrlId*>(controllerPtr_->getControllerId()) : nullptr;
    m_TriModeCtrlId = id ? static_cast<int>(id->getCtrlId()) : 0;
    m_ctrlPersonality = id ? id->getCtrlMode() : 0;
}

ConfigDataManager* ConfigDataManager::getInstance(Controller* controller)
{
    if (!gFactoryReady) {
        initManager();
        gFactoryReady = true;
    }
    ConfigDataManager* manager =
        registry_.findOrAdd(controller, "ConfigDataManager", [](Controller* c) { return new ConfigDataManager(c); });
    if (manager != nullptr) {
        manager->refreshIdentity();
    }
    return manager;
}

void ConfigDataManager::freeList()
{
    DEBUG_LOG(3, "ConfigDataManager::freeList Entering");
    registry_.releaseAll();
}

void ConfigDataManager::resetForTest()
{
    registry_.releaseAll();
}

void ConfigDataManager::setPdListForTest(List<PhysicalDevice*>* list)
{
    retireLists(true, false);
    m_pdListPtr_ = static_cast<PdList*>(list);
    m_isDriveUpdated = list != nullptr;
}

void ConfigDataManager::setVdListForTest(VdList* list)
{
    retireLists(false, true);
    m_vdListPtr_ = list;
    m_isConfigUpdated = list != nullptr;
}

// Every list and element this manager made, and every record it read, ends here.
ConfigDataManager::~ConfigDataManager()
{
    retireLists(true, true);
    retireRecords();
    freeRetired();
}

void ConfigDataManager::retireLists(bool drives, bool config)
{
    if (drives && m_pdListPtr_) {
        retiredPdLists_.add(m_pdListPtr_);
        m_pdListPtr_ = nullptr;
    }
    if (!config) {
        return;
    }
    if (m_dgListPtr_) {
        retiredDgLists_.add(m_dgListPtr_);
    }
    if (m_arrayListPtr_) {
        retiredArrayLists_.add(m_arrayListPtr_);
    }
    if (m_vdListPtr_) {
        retiredVdLists_.add(m_vdListPtr_);
    }
    if (m_gHsListPtr_) {
        retiredSpareLists_.add(m_gHsListPtr_);
    }
    m_dgListPtr_ = nullptr;
    m_arrayListPtr_ = nullptr;
    m_vdListPtr_ = nullptr;
    m_gHsListPtr_ = nullptr;
}

void ConfigDataManager::retireRecords()
{
    void* records[] = {m_arrayInfoPtr,           m_arrayPdMapInfoPtr,    m_ldInfoPtr,
                       m_ldPropInfoPtr,          m_ldParamInfoPtr,       m_spanInfoPtr,
                       m_spareInfoPtr,           m_spareArrayMapInfoPtr, m_pdAUArrayMapInfoPtr,
                       m_spareAUArrayMapInfoPtr, m_ldVpdInfoArrayInfoPtr};
    for (void* r : records) {
        if (r == nullptr) {
            continue;
        }
        bool known = false;
        for (U16 i = 0; i < records_.getCount() && !known; ++i) {
            known = records_.get(i) == r;
        }
        if (!known) {
            records_.add(r);
        }
    }
}

void ConfigDataManager::freeRetired()
{
    // Virtual drives first (they own their spans), then arrays (they leave their
    // spares' lists), drive groups, spares and drives.
    for (U16 i = 0; i < retiredVdLists_.getCount(); ++i) {
        deleteWithElements(retiredVdLists_.get(i));
    }
    for (U16 i = 0; i < retiredArrayLists_.getCount(); ++i) {
        deleteWithElements(retiredArrayLists_.get(i));
    }
    for (U16 i = 0; i < retiredDgLists_.getCount(); ++i) {
        deleteWithElements(retiredDgLists_.get(i));
    }
    deleteElements(retiredSpareLists_);  // the lists only: their spares are in spares_
    deleteElements(spares_);
    for (U16 i = 0; i < retiredPdLists_.getCount(); ++i) {
        deleteWithElements(retiredPdLists_.get(i));
    }
    for (U16 i = 0; i < records_.getCount(); ++i) {
        qk8FreeRecord(records_.get(i));
    }
}

int ConfigDataManager::updateConfig(Controller* controller, bool updateConfig, bool updateDrives, bool updateAll,
                                    bool forceUpdateDrives, bool forceUpdateConfig)
{
    DEBUG_LOG(3, "ConfigDataManager::updateConfig Entering");
    ConfigDataManager* manager = getInstance(controller);
    if (manager == nullptr || CtrlDataManager::getInstance(controller) == nullptr) {
        return -1;
    }
    if (manager != this) {
        return manager->updateConfig(controller, updateConfig, updateDrives, updateAll, forceUpdateDrives,
                                     forceUpdateConfig);
    }
    if (testUpdateStatus_ != 0) {
        return testUpdateStatus_;
    }
    if ((m_isConfigUpdated || m_isDriveUpdated) && !forceUpdateDrives && !forceUpdateConfig) {
        return 0;
    }
    if (forceUpdateDrives || forceUpdateConfig) {
        initLists(forceUpdateDrives, forceUpdateConfig);
        if (forceUpdateDrives) {
            m_isDriveUpdated = false;
        }
        if (forceUpdateConfig) {
            m_isConfigUpdated = false;
        }
    }
    int status = 0;
    if (updateDrives || updateAll || forceUpdateDrives) {
        PdList* drives = nullptr;
        status = readDrives(&drives);
        if (status != 0) {
            DEBUG_LOG(3, "ConfigDataManager::updateConfig Exiting retCode:0x%x", status);
            return status;
        }
        if (drives != nullptr) {
            // A list read again replaces the one before, which stays with the others.
            if (m_pdListPtr_ != drives) {
                retireLists(true, false);
            }
            m_isDriveUpdated = true;
            m_pdListPtr_ = drives;
        }
    }
    if (m_ctrlPersonality == kRaidPersonality && (updateConfig || updateAll || forceUpdateConfig)) {
        status = readConfiguration();
    }
    DEBUG_LOG(3, "ConfigDataManager::updateConfig Exiting retCode:0x%x", status);
    return status;
}

bool ConfigDataManager::appendDrive(PdList* list, PdIdQki* id)
{
    PhysicalDevice* pd = createPd(id);
    if (pd == nullptr) {
        deleteWithElements(list);
        return false;
    }
    list->add(pd);
    return true;
}

int ConfigDataManager::readDrivesByList(PdList** out)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    DCMD_MBOX mbox{};
    mbox.b[0] = kQueryDriveList;
    QK8_BITMAP* bitmap = nullptr;
    int status = ArkLIBFacadeCtrl::getInstance()->getQueryList(static_cast<U32>(m_TriModeCtrlId), mbox, &bitmap);
    if (status != 0) {
        return status;
    }
    if (bitmap == nullptr) {
        return -1;
    }
    ArrayList<U16> ids(4);
    for (U32 j = 0; j < bitmap->numberOfValidBits; ++j) {
        if (qk8BitmapTest(bitmap, j)) {
            ids.add(static_cast<U16>(j));
        }
    }
    qk8FreeRecord(bitmap);
    if (ids.getCount() == 0) {
        return 0;
    }
    auto* list = new PdList(ids.getCount());
    bool managed = ctrl != nullptr && ctrl->isManagedPDSupported();
    for (U16 i = 0; i < ids.getCount(); ++i) {
        U16 id = ids.get(i);
        DCMD_MBOX m{};
        m.s[0] = id;
        QK8_PD_STATIC_INFO* info = static_cast<QK8_PD_STATIC_INFO*>(qk8AllocRecord(sizeof(QK8_PD_STATIC_INFO)));
        QK8_PD_PATH_INFO_ARRAY* paths = nullptr;
        int s = ArkLIBFacadeDriveInfo::getInstance()->getDriveInfo(static_cast<U32>(m_TriModeCtrlId), m, &info, nullptr,
                                                                   nullptr, nullptr, &paths, nullptr, nullptr, nullptr);
        if (s != 0 || paths == nullptr) {
            if (s == 0) {
                DEBUG_LOG(1, "ConfigDataManager::updateConfig - pdStaticInfo OR pdPathInfoArray is NULL");
            }
            qk8FreeRecord(info);
            qk8FreeRecord(paths);
            continue;
        }
        U8 type = info->scsiDevType;
        U16 slot = info->slotNumber;
        U16 encl = kNoId16;
        Qk8Walk<QK8_PD_PATH_INFO> walk(paths);
        for (U16 k = 0; k < walk.count(); ++k) {
            const QK8_PD_PATH_INFO* p = walk.at(k);
            if ((p->flags & 1) && p->enclPersistentId != kNoId16 && ((p->flags >> 1) & 3) == 1) {
                encl = p->enclPersistentId;
                break;
            }
        }
        qk8FreeRecord(info);
        qk8FreeRecord(paths);
        if (!managed && type != 0 && type != 1 && type != 20) {
            continue;
        }
        if (!appendDrive(list, new PdIdQki(encl, slot, id, encl))) {
            return -1;
        }
    }
    *out = list;
    return 0;
}

int ConfigDataManager::readDrivesBySlotMap(QK8_ENCL_SLOT_MAP_ARRAY* slotMap, ArrayList<U16>* displayable, PdList** out)
{
    Qk8Walk<QK8_ENCL_SLOT_MAP> slots(slotMap);
    if (slots.count() == 0) {
        return 0;
    }
    auto* list = new PdList(slots.count());
    for (U16 i = 0; i < slots.count(); ++i) {
        const QK8_ENCL_SLOT_MAP* s = slots.at(i);
        bool shown = false;
        for (U16 k = 0; k < displayable->getCount() && !shown; ++k) {
            shown = displayable->get(k) == s->enclPersistentId;
        }
        if (s->pdPersistentId == kNoId16 || !shown) {
            continue;
        }
        if (!appendDrive(list, new PdIdQki(s->enclPersistentId, s->slot, s->pdPersistentId, s->enclPersistentId))) {
            return -1;
        }
    }
    *out = list;
    return 0;
}

int ConfigDataManager::readConfiguration(QK8_BITMAP_BUFFER* nonImportable, QK8_GENERIC_NUMBER_ARRAY* reasons,
                                         bool isForeign)
{
    ArkLIBFacadeConfig* facade = ArkLIBFacadeConfig::getInstance();
    QK8_QKARRAY_ARRAY* arrays = nullptr;
    QK8_QKARRAY_PD_MAP_ARRAY* pdMap = nullptr;
    QK8_LD_INFO_ARRAY* ldInfo = nullptr;
    QK8_LD_PROPERTIES_ARRAY* ldProps = nullptr;
    QK8_LD_PARAMETERS_ARRAY* ldParams = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_SPARE_ARRAY* spares = nullptr;
    QK8_SPARE_QKARRAY_MAP_ARRAY* spareMap = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* pdAuMap = nullptr;
    QK8_SPARE_AU_QKARRAY_MAP_ARRAY* spareAuMap = nullptr;
    QK8_GENERIC_DATA_ARRAY* vpd = nullptr;
    int status =
        facade->getConfigInfo(static_cast<U32>(m_TriModeCtrlId), &arrays, &pdMap, &ldInfo, &ldProps, &ldParams, &spans,
                              &spares, &spareMap, &pdAuMap, &spareAuMap, &vpd, nonImportable, reasons, isForeign);
    if (status != 0) {
        return status;
    }
    return static_cast<int>(saveConfig(controllerPtr_, arrays, pdMap, ldInfo, ldProps, ldParams, spans, spares,
                                       spareMap, pdAuMap, spareAuMap, vpd, nonImportable, reasons, isForeign));
}

U32 ConfigDataManager::saveConfig(Controller* controller, QK8_QKARRAY_ARRAY* arrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMap,
                                  QK8_LD_INFO_ARRAY* ldInfo, QK8_LD_PROPERTIES_ARRAY* ldProps,
                                  QK8_LD_PARAMETERS_ARRAY* ldParams, QK8_SPAN_ARRAY* spans, QK8_SPARE_ARRAY* spares,
                                  QK8_SPARE_QKARRAY_MAP_ARRAY* spareMap, QK8_QKARRAY_PD_AU_MAP_ARRAY* pdAuMap,
                                  QK8_SPARE_AU_QKARRAY_MAP_ARRAY* spareAuMap, QK8_GENERIC_DATA_ARRAY* ldVpd,
                                  QK8_BITMAP_BUFFER* nonImportable, QK8_GENERIC_NUMBER_ARRAY* nonImportableReasons,
                                  bool isForeign)
{
    ConfigDataManager* m = getInstance(controller);
    if (m == nullptr) {
        return static_cast<U32>(-1);
    }
    if (m != this) {
        return m->saveConfig(controller, arrays, pdMap, ldInfo, ldProps, ldParams, spans, spares, spareMap, pdAuMap,
                             spareAuMap, ldVpd, nonImportable, nonImportableReasons, isForeign);
    }
    // The records of the earlier read stay until freeList: elements may point into them.
    retireRecords();
    m_arrayInfoPtr = arrays;
    m_arrayPdMapInfoPtr = pdMap;
    m_ldInfoPtr = ldInfo;
    m_ldPropInfoPtr = ldProps;
    m_ldParamInfoPtr = ldParams;
    m_spanInfoPtr = spans;
    m_spareInfoPtr = spares;
    m_spareArrayMapInfoPtr = spareMap;
    m_pdAUArrayMapInfoPtr = pdAuMap;
    m_spareAUArrayMapInfoPtr = spareAuMap;
    m_ldVpdInfoArrayInfoPtr = ldVpd;
    retireRecords();
    if (isForeign) {
        m_nonImportableDriveBitmapBuffer = nonImportable;
        m_nonImportableDriveReasons = nonImportableReasons;
    }
    Qk8Walk<QK8_LD_INFO> infos(ldInfo);
    Qk8Walk<QK8_LD_PROPERTIES> props(ldProps);
    Qk8Walk<QK8_LD_PARAMETERS> params(ldParams);
    Qk8Walk<QK8_QKARRAY> arrayRecords(arrays);
    Qk8Walk<QK8_SPAN> spanRecords(spans);
    Qk8Walk<QK8_SPARE> spareRecords(spares);
    Qk8Walk<QK8_SPARE_QKARRAY_MAP> spareMaps(spareMap);

    auto* dgList = new DgList(4);
    auto* arrayList = new ReArrayList(arrayRecords.count());
    auto* vdList = new VdList(infos.count());
    SpareList* ghsList = spareRecords.count() > 0 ? new SpareList(4) : nullptr;
    // A failure keeps what was made so far for freeList; the lists are retired.
    auto fail = [&]() {
        retiredDgLists_.add(dgList);
        retiredArrayLists_.add(arrayList);
        retiredVdLists_.add(vdList);
        if (ghsList) {
            retiredSpareLists_.add(ghsList);
        }
        return static_cast<U32>(-1);
    };

    for (U16 i = 0; i < infos.count(); ++i) {
        QK8_LD_INFO* info = infos.at(i);
        U16 p = info->ref.qkDevRef.persistentId;
        if (p == kNoId16) {
            continue;
        }
        QK8_LD_PROPERTIES* prop = nullptr;
        QK8_LD_PARAMETERS* param = nullptr;
        for (U16 k = 0; k < infos.count() && k < props.count() && prop == nullptr; ++k) {
            if (props.at(k)->ref.qkDevRef.persistentId == p) {
                prop = props.at(k);
            }
        }
        for (U16 k = 0; k < infos.count() && k < params.count() && param == nullptr; ++k) {
            if (params.at(k)->ref.qkDevRef.persistentId == p) {
                param = params.at(k);
            }
        }
        if (prop == nullptr || param == nullptr) {
            continue;
        }
        VirtualDisk* vd = nullptr;
        createVd(new VdIdQki(i, p, info->ref.qkDevRef.seqNum), &vd, info, prop, param);
        if (vd != nullptr) {
            vdList->add(vd);
        }
    }
    vdList->sort(vdDisplayIdSort);

    U8 dgCounter = 0;
    for (U16 v = 0; v < vdList->getCount(); ++v) {
        VirtualDisk* vd = vdList->get(v);
        DiskGroup* current = nullptr;
        U16 displayId = static_cast<VdId*>(vd->getId())->getDisplayId();
        for (U16 s = 0; s < spanRecords.count(); ++s) {
            QK8_SPAN* span = spanRecords.at(s);
            if (span->ldRef.qkDevRef.persistentId != displayId) {
                continue;
            }
            U16 index = span->arrayRef.qkArrRef.index;
            Array* array = searchArrayList(arrayList, index);
            if (array == nullptr) {
                QK8_QKARRAY* record = nullptr;
                for (U16 a = 0; a < arrayRecords.count() && record == nullptr; ++a) {
                    if (arrayRecords.at(a)->ref.qkArrRef.index == index) {
                        record = arrayRecords.at(a);
                    }
                }
                array = createArray(new ArrayIdQki(index), record);
                if (array == nullptr) {
                    return fail();
                }
                arrayList->add(array);
                assignPdToArray(arrays, pdMap, index, array, isForeign);
                if (current == nullptr) {
                    current = createDiskGroup(new DiskGroupId(dgCounter++));
                    if (current == nullptr) {
                        return fail();
                    }
                    dgList->add(current);
                }
                current->assignArray(array);
                array->assignDg(current);
            }
            array->assignVd(vd);
            Span* element = createSpan(span);
            if (element == nullptr) {
                return fail();
            }
            element->assignArray(array);
            int status = vd->assignSpan(element);
            if (status != 0) {
                return fail();
            }
        }
    }

    for (U16 s = 0; s < spareRecords.count(); ++s) {
        QK8_SPARE* record = spareRecords.at(s);
        Spare* spare = createSpare(record);
        if (spare == nullptr) {
            return fail();
        }
        spares_.add(spare);
        U16 d = record->pdRef.qkDevRef.persistentId;
        PhysicalDevice* pd = getPd(d, kNoId16, kNoId16);
        if (pd == nullptr) {
            return fail();
        }
        pd->assignSpare(spare);
        spare->assignPd(pd);
        if (qk8GetField(record, kQk8SpareFields[0])) {
            for (U16 k = 0; k < spareMaps.count(); ++k) {
                if (spareMaps.at(k)->pdRef.qkDevRef.persistentId != d) {
                    continue;
                }
                Array* array = searchArrayList(arrayList, spareMaps.at(k)->associatedArrayRef.qkArrRef.index);
                if (array == nullptr) {
                    return fail();
                }
                array->assignHs(spare);
                spare->assignArray(array);
            }
        } else {
            ghsList->add(spare);
        }
    }

    for (U16 v = 0; v < vdList->getCount(); ++v) {
        bool foreign = false;
        if (vdList->get(v)->isVdForeign(&foreign) == 0 && foreign) {
            vdList->get(v)->markVdForeign();
        }
    }
    retireLists(false, true);
    m_isConfigUpdated = true;
    m_dgListPtr_ = dgList;
    m_arrayListPtr_ = arrayList;
    m_vdListPtr_ = vdList;
    if (ghsList != nullptr) {
        m_gHsListPtr_ = ghsList;
    }
    return 0;
}

void ConfigDataManager::initLists(bool drives, bool config)
{
    retireLists(drives, config);
}

PhysicalDevice* ConfigDataManager::createPd(PdIdQki* id)
{
    return fromFactory<PhysicalDevice>(RE_TYPE_PD, newPdData(controllerPtr_, id), controllerPtr_);
}

int ConfigDataManager::createVd(VdIdQki* id, VirtualDisk** out, QK8_LD_INFO* info, QK8_LD_PROPERTIES* props,
                                QK8_LD_PARAMETERS* params)
{
    *out = fromFactory<VirtualDisk>(RE_TYPE_VD, newVdData(controllerPtr_, id, info, props, params), controllerPtr_);
    return 0;
}

Array* ConfigDataManager::createArray(ArrayIdQki* id, QK8_QKARRAY* record)
{
    auto* data = new ArrayDataQki(controllerPtr_, id);
    data->setQkArray(record);
    auto* array = fromFactory<Array>(RE_TYPE_ARRAY, data, controllerPtr_);
    return array;
}

DiskGroup* ConfigDataManager::createDiskGroup(DiskGroupId* id)
{
    auto* data = new DgData(controllerPtr_, id);
    auto* dg = fromFactory<DiskGroup>(RE_TYPE_DG, data, controllerPtr_);
    return dg;
}

Spare* ConfigDataManager::createSpare(QK8_SPARE* record)
{
    auto* data = new SpareDataQki(controllerPtr_, nullptr);
    data->setQkSpare(record);
    auto* spare = fromFactory<Spare>(RE_TYPE_SPARE, data, controllerPtr_);
    return spare;
}

Span* ConfigDataManager::createSpan(QK8_SPAN* record)
{
    auto* data = new SpanDataQki(controllerPtr_, nullptr);
    data->setQkSpan(record);
    auto* span = fromFactory<Span>(RE_TYPE_SPAN, data, controllerPtr_);
    return span;
}

PhysicalDevice* ConfigDataManager::searchPd(U16 deviceId, U16 enclId)
{
    if (m_pdListPtr_ == nullptr) {
        return nullptr;
    }
    for (U16 i = 0; i < m_pdListPtr_->getCount(); ++i) {
        PdIdQki* id = pdIdOf(m_pdListPtr_->get(i));
        if (id && id->getDeviceId() == deviceId && (enclId == kNoId16 || id->getEnclIndex() == enclId)) {
            return m_pdListPtr_->get(i);
        }
    }
    return nullptr;
}

PhysicalDevice* ConfigDataManager::getPd(U16 deviceId, U16 enclId, U16 slotNumber)
{
    if (deviceId != kNoId16) {
        if (PhysicalDevice* pd = searchPd(deviceId, enclId)) {
            return pd;
        }
    }
    PhysicalDevice* pd = createPd(new PdIdQki(enclId, slotNumber, deviceId, kNoId16));
    if (pd == nullptr) {
        return nullptr;
    }
    if (m_pdListPtr_ == nullptr) {
        m_pdListPtr_ = new PdList(4);
    }
    m_pdListPtr_->add(pd);
    return pd;
}

PhysicalDevice* ConfigDataManager::searchPd(EnclSlotId* place)
{
    if (place == nullptr || updateConfig(controllerPtr_, false, true, false, false, false) != 0 ||
        m_pdListPtr_ == nullptr) {
        return nullptr;
    }
    for (U16 i = 0; i < m_pdListPtr_->getCount(); ++i) {
        PdIdQki* id = pdIdOf(m_pdListPtr_->get(i));
        if (id && id->getEnclIndex() == place->getEnclId() && id->getSlotNumber() == place->getSlotNumber()) {
            return m_pdListPtr_->get(i);
        }
    }
    return nullptr;
}

PhysicalDevice* ConfigDataManager::getPd(EnclSlotId* place)
{
    return searchPd(place);
}

Array* ConfigDataManager::searchArrayList(ReArrayList* list, U16 arrayRef)
{
    if (list == nullptr) {
        return nullptr;
    }
    for (U16 i = 0; i < list->getCount(); ++i) {
        auto* id = list->get(i) ? dynamic_cast<ArrayIdQki*>(list->get(i)->getId()) : nullptr;
        if (id && id->getArrayRef() == arrayRef) {
            return list->get(i);
        }
    }
    return nullptr;
}

int ConfigDataManager::assignPdToArray(QK8_QKARRAY_ARRAY* arrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMap, U16 arrayRef,
                                       Array* array, bool isForeign)
{
    Qk8Walk<QK8_QKARRAY> records(arrays);
    bool found = false;
    for (U16 i = 0; i < records.count() && !found; ++i) {
        found = records.at(i)->ref.qkArrRef.index == arrayRef;
    }
    if (!found) {
        return 0;
    }
    Qk8Walk<QK8_QKARRAY_PD_MAP> members(pdMap);
    for (U16 i = 0; i < members.count(); ++i) {
        const QK8_QKARRAY_PD_MAP* m = members.at(i);
        if (m->arrayRef.qkArrRef.index != arrayRef) {
            continue;
        }
        U16 d = m->pdRef.qkDevRef.persistentId, e = m->enclPersistentId, s = m->slot;
        PhysicalDevice* pd = nullptr;
        if (d == kNoId16 && e != kNoId16) {
            pd = getPd(kNoId16, e, s);
        } else if (d != kNoId16 && e != kNoId16) {
            pd = getPd(d, e, kNoId16);
        } else {
            pd = getPd(d, kNoId16, kNoId16);
        }
        if (pd == nullptr) {
            continue;
        }
        if (isForeign) {
            pd->setFrnFwState(m->pdState);
            if (m->pdRef.qkDevRef.seqNum == 0) {
                pd->markStale();
            }
        }
        array->assignPd(pd);
        pd->assignArray(array);
    }
    return 0;
}

int ConfigDataManager::numberOfDrivesPerArray(int arrayRef, QK8_QKARRAY_PD_MAP_ARRAY* pdMap)
{
    Qk8Walk<QK8_QKARRAY_PD_MAP> members(pdMap);
    int n = 0;
    for (U16 i = 0; i < members.count(); ++i) {
        n += members.at(i)->arrayRef.qkArrRef.index == arrayRef;
    }
    return n;
}

int ConfigDataManager::getPdListInLd(ArrayList<PhysicalDevice*>* list, U16 targetId)
{
    if (list == nullptr || m_arrayInfoPtr == nullptr || m_pdListPtr_ == nullptr) {
        return -1;
    }
    Qk8Walk<QK8_LD_INFO> infos(m_ldInfoPtr);
    Qk8Walk<QK8_LD_PARAMETERS> params(m_ldParamInfoPtr);
    Qk8Walk<QK8_SPAN> spans(m_spanInfoPtr);
    Qk8Walk<QK8_QKARRAY> arrays(m_arrayInfoPtr);
    Qk8Walk<QK8_QKARRAY_PD_MAP> members(m_arrayPdMapInfoPtr);
    U32 cursor = 0;
    for (U16 i = 0; i < infos.count() && i < params.count(); ++i) {
        const QK8_LD_PARAMETERS* p = params.at(i);
        if (p->ref.qkDevRef.persistentId != targetId) {
            cursor += p->spanDepth;
            continue;
        }
        for (U32 s = cursor; s < cursor + p->spanDepth && s < spans.count(); ++s) {
            U16 index = spans.at(static_cast<U16>(s))->arrayRef.qkArrRef.index;
            for (U16 a = 0; a < arrays.count(); ++a) {
                if (arrays.at(a)->ref.qkArrRef.index != index) {
                    continue;
                }
                int c = numberOfDrivesPerArray(index, m_arrayPdMapInfoPtr);
                U16 first = 0;
                while (first < members.count() && members.at(first)->arrayRef.qkArrRef.index != index) {
                    ++first;
                }
                for (U32 k = first; k < first + static_cast<U32>(c) && k < members.count(); ++k) {
                    U16 pid = members.at(static_cast<U16>(k))->pdRef.qkDevRef.persistentId;
                    for (U16 d = 0; d < m_pdListPtr_->getCount(); ++d) {
                        U16 id = kNoId16;
                        PhysicalDevice* pd = m_pdListPtr_->get(d);
                        if (pd && pd->getDeviceId(&id) == 0 && id == pid) {
                            list->add(pd);
                            break;
                        }
                    }
                }
            }
        }
        break;
    }
    return 0;
}

#define CDM_SETTER(name, type, member)  \
    int ConfigDataManager::name(type p) \
    {                                   \
        member = p;                     \
        return 0;                       \
    }
CDM_SETTER(setPdList, PdList*, m_pdListPtr_)
CDM_SETTER(setDgList, DgList*, m_dgListPtr_)
CDM_SETTER(setArrayList, ReArrayList*, m_arrayListPtr_)
CDM_SETTER(setVdList, VdList*, m_vdListPtr_)
CDM_SETTER(setGhsList, SpareList*, m_gHsListPtr_)
CDM_SETTER(setArrayInfo, QK8_QKARRAY_ARRAY*, m_arrayInfoPtr)
CDM_SETTER(setArrayPdMapInfo, QK8_QKARRAY_PD_MAP_ARRAY*, m_arrayPdMapInfoPtr)
CDM_SETTER(setLdInfo, QK8_LD_INFO_ARRAY*, m_ldInfoPtr)
CDM_SETTER(setLdPropInfo, QK8_LD_PROPERTIES_ARRAY*, m_ldPropInfoPtr)
CDM_SETTER(setLdParamInfo, QK8_LD_PARAMETERS_ARRAY*, m_ldParamInfoPtr)
CDM_SETTER(setSpanInfo, QK8_SPAN_ARRAY*, m_spanInfoPtr)
CDM_SETTER(setSpareInfo, QK8_SPARE_ARRAY*, m_spareInfoPtr)
CDM_SETTER(setSpareArrayInfo, QK8_SPARE_QKARRAY_MAP_ARRAY*, m_spareArrayMapInfoPtr)
CDM_SETTER(setPDAUArrayMapInfo, QK8_QKARRAY_PD_AU_MAP_ARRAY*, m_pdAUArrayMapInfoPtr)
CDM_SETTER(setSpareAUArrayMapInfo, QK8_SPARE_AU_QKARRAY_MAP_ARRAY*, m_spareAUArrayMapInfoPtr)
CDM_SETTER(setLdVpdArrayInfo, QK8_GENERIC_DATA_ARRAY*, m_ldVpdInfoArrayInfoPtr)
CDM_SETTER(setNonImportableDriveBufferBitmap, QK8_BITMAP_BUFFER*, m_nonImportableDriveBitmapBuffer)
CDM_SETTER(setNonImportableDriveReasons, QK8_GENERIC_NUMBER_ARRAY*, m_nonImportableDriveReasons)
#undef CDM_SETTER

int ConfigDataManager::addToVdList(VirtualDisk* vd)
{
    if (m_vdListPtr_ == nullptr) {
        m_vdListPtr_ = new VdList(4);
    }
    m_vdListPtr_->add(vd);
    return 0;
}

int ConfigDataManager::addToArrayList(Array* array)
{
    if (m_arrayListPtr_ == nullptr) {
        m_arrayListPtr_ = new ReArrayList(4);
    }
    m_arrayListPtr_->add(array);
    return 0;
}
