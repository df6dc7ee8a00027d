// The virtual-drive manager: registry, LD id bitmaps, target ids, deletion,
// preserved cache and the host's OS device names.
#include "data/volume/VolumeDataManager.h"

#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "model/Controller.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr U32 kOsNameBytes = 99;  // of the callers' 100-byte buffers, one stays the terminator
constexpr U32 kOsNameAt = offsetof(_AK8_OS_DEVICE_NAME_T, osName) + 2;

int libraryIdOf(Controller* controller)
{
    return static_cast<int>(static_cast<TriModeCtrlId*>(controller->getControllerId())->getCtrlId());
}

DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    return m;
}

// The records of one LD's read, released at the end.
struct LdRecords {
    QK8_LD_INFO* info = nullptr;
    QK8_LD_PROPERTIES* props = nullptr;
    QK8_LD_PARAMETERS* params = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* au = nullptr;
    QK8_GENERIC_DATA* vpd = nullptr;
    ~LdRecords()
    {
        for (void* p : {static_cast<void*>(info), static_cast<void*>(props), static_cast<void*>(params),
                        static_cast<void*>(spans), static_cast<void*>(au), static_cast<void*>(vpd)})
            if (p)
                qk8FreeRecord(p);
    }
};

}  // namespace

ControllerRegistry<VolumeDataManager, VolumeDataManager::kMaxManagers> VolumeDataManager::registry_;

VolumeDataManager::VolumeDataManager(Controller* controller)
    : controllerPtr_(controller), m_TriModeCtrlId(libraryIdOf(controller))
{
}

VolumeDataManager::~VolumeDataManager()
{
    if (osDeviceNameList_)
        qk8FreeRecord(osDeviceNameList_);
    delete ldExposedToHostDevices;
}

VolumeDataManager* VolumeDataManager::getInstance(Controller* controller)
{
    VolumeDataManager* m =
        registry_.findOrAdd(controller, "VolumeDataManager", [](Controller* c) { return new VolumeDataManager(c); });
    if (m)
        m->m_TriModeCtrlId = libraryIdOf(controller);
    return m;
}

void VolumeDataManager::resetForTest()
{
    registry_.releaseAll();
}

void bitmapIds(const QK8_BITMAP* bitmap, ArrayList<unsigned short>* ids)
{
    if (!bitmap || !ids)
        return;
    for (U32 k = 0; k < bitmap->numberOfValidBits; ++k)
        if (qk8BitmapTest(bitmap, k))
            ids->add(static_cast<unsigned short>(k));
}

int VolumeDataManager::queryLds(U8 type, U32 value, QK8_BITMAP** out)
{
    ArkLIBFacade* f = ArkLIBFacade::getInstance();
    if (!f || !out)
        return -1;
    DCMD_MBOX m = zeroMbox();
    m.b[0] = type;
    m.w[1] = value;
    return f->getQueryList(static_cast<U32>(m_TriModeCtrlId), m, out);
}

int VolumeDataManager::getLDIDBitmap(QK8_BITMAP** out)
{
    return queryLds(QK8_QUERY_TYPE_LD_LIST, 0, out);
}

int VolumeDataManager::getQkLdList(QK8_BITMAP** out)
{
    return queryLds(QK8_QUERY_TYPE_LD_LIST, 0, out);
}

int VolumeDataManager::getPreservedCacheVDBitmap(QK8_BITMAP** out, U8 queryValue)
{
    return queryLds(QK8_QUERY_TYPE_LD_PRESERVED_CACHE, queryValue, out);
}

int VolumeDataManager::getQkLdInfo(U32 targetId, QK8_LD_INFO** info, QK8_LD_PROPERTIES** properties,
                                   QK8_LD_PARAMETERS** parameters, QK8_SPAN_ARRAY** spans,
                                   QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap, QK8_GENERIC_DATA** vpd)
{
    ArkLIBFacadeQK* f = ArkLIBFacadeQK::getInstance();
    if (!f)
        return -1;
    return f->getVolumeInfo(static_cast<U32>(m_TriModeCtrlId), static_cast<U16>(targetId), info, properties, parameters,
                            spans, auMap, vpd);
}

int VolumeDataManager::clearPreservedCacheData(U16 targetId, U16 seqNumber)
{
    DEBUG_LOG(3, "VolumeDataManager::clearPreservedCacheData Entering");
    ArkLIBFacadeQK* f = ArkLIBFacadeQK::getInstance();
    if (!f)
        return -1;
    U8 bytes[sizeof(QK8_REF_ARRAY)] = {};
    auto* refs = reinterpret_cast<QK8_REF_ARRAY*>(bytes);
    refs->arrayHeader.availableNumberOfElements = refs->arrayHeader.numberOfArrayElements = 1;
    refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
    refs->refArray[0].qkDevRef.persistentId = targetId;
    refs->refArray[0].qkDevRef.seqNum = seqNumber;
    int status = f->clearPinnedCache(static_cast<U32>(m_TriModeCtrlId), refs);
    DEBUG_LOG(3, "VolumeDataManager::clearPreservedCacheData Exiting retCode:%d", status);
    return status;
}

bool VolumeDataManager::isTargetIdValid(U16 targetId, bool update)
{
    return isTargetIdAlreadyUsed(targetId, update);
}

bool VolumeDataManager::isTargetIdAlreadyUsed(U16 targetId, bool)
{
    ArkLIBFacadeQK* f = ArkLIBFacadeQK::getInstance();
    if (!f)
        return true;
    QK8_QKARRAY_ARRAY* arrays = nullptr;
    QK8_QKARRAY_PD_MAP_ARRAY* pdMaps = nullptr;
    QK8_LD_INFO_ARRAY* infos = nullptr;
    QK8_LD_PROPERTIES_ARRAY* props = nullptr;
    QK8_LD_PARAMETERS_ARRAY* params = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_SPARE_ARRAY* spares = nullptr;
    QK8_SPARE_QKARRAY_MAP_ARRAY* spareMaps = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* auMaps = nullptr;
    QK8_SPARE_AU_QKARRAY_MAP_ARRAY* spareAuMaps = nullptr;
    QK8_GENERIC_DATA_ARRAY* vpd = nullptr;
    int status = f->getConfigInfo(static_cast<U32>(m_TriModeCtrlId), &arrays, &pdMaps, &infos, &props, &params, &spans,
                                  &spares, &spareMaps, &auMaps, &spareAuMaps, &vpd, nullptr, nullptr, false);
    // An unreadable configuration keeps the id taken: nothing is made over an LD.
    bool used = true;
    if (status == 0 && infos && props) {
        used = false;
        U16 count = infos->arrayHeader.availableNumberOfElements;
        U16 stride = props->arrayHeader.sizeOfEachElementInBytes;
        // Only the properties that arrived are walked.
        if (count > props->arrayHeader.availableNumberOfElements)
            count = props->arrayHeader.availableNumberOfElements;
        const U8* at = reinterpret_cast<const U8*>(props) + sizeof(QK8_ARRAY_HEADER);
        for (U16 i = 0; stride >= sizeof(QK8_LD_PROPERTIES) && i < count && !used; ++i) {
            const auto* p = reinterpret_cast<const QK8_LD_PROPERTIES*>(at + static_cast<size_t>(i) * stride);
            used = p->ref.qkDevRef.persistentId == targetId;
        }
    }
    for (void* p : {static_cast<void*>(arrays), static_cast<void*>(pdMaps), static_cast<void*>(infos),
                    static_cast<void*>(props), static_cast<void*>(params), static_cast<void*>(spans),
                    static_cast<void*>(spares), static_cast<void*>(spareMaps), static_cast<void*>(auMaps),
                    static_cast<void*>(spareAuMaps), static_cast<void*>(vpd)})
        if (p)
            qk8FreeRecord(p);
    return used;
}

int VolumeDataManager::deleteVd(U16 targetId, U8 discardCache)
{
    DEBUG_LOG(3, "VolumeDataManager::deleteVd Entering");
    ArkLIBFacadeQK* f = ArkLIBFacadeQK::getInstance();
    if (!f)
        return -1;
    LdRecords r;
    int status = f->getVolumeInfo(static_cast<U32>(m_TriModeCtrlId), targetId, &r.info, &r.props, &r.params, &r.spans,
                                  &r.au, &r.vpd);
    if (status == 0) {
        DCMD_MBOX m = zeroMbox();
        m.w[0] = r.props->ref.ref;
        m.b[4] = discardCache;
        status = f->deleteLD(static_cast<U32>(m_TriModeCtrlId), m);
    }
    DEBUG_LOG(3, "VolumeDataManager::deleteVd Exiting retCode:%d", status);
    return status;
}

int VolumeDataManager::getOSDriveNameDetails()
{
    if (osDeviceNameList_)
        return 0;
    ArkLIBFacade* f = ArkLIBFacade::getInstance();
    if (!f)
        return -1;
    return f->getOSDeviceNameList(static_cast<U32>(m_TriModeCtrlId), 0xFFFF, &osDeviceNameList_);
}

int VolumeDataManager::osName(int persistentId, bool byLun, U64 lun, char* name, U32& ns)
{
    int status = getOSDriveNameDetails();
    if (status != 0 || !osDeviceNameList_ || !name)
        return status;
    const QK8_ARRAY_HEADER& h = osDeviceNameList_->arrayHeader;
    const U8* at = reinterpret_cast<const U8*>(osDeviceNameList_) + sizeof(QK8_ARRAY_HEADER);
    U16 stride = h.sizeOfEachElementInBytes;
    if (stride < kOsNameAt)
        return 0;
    for (U16 i = 0; i < h.availableNumberOfElements; ++i) {
        const U8* e = at + static_cast<size_t>(i) * stride;
        _AK8_OS_DEVICE_NAME_T d;
        memcpy(&d, e, offsetof(_AK8_OS_DEVICE_NAME_T, osName) + 2);
        if (d.persistentId != persistentId || (byLun && d.lun != lun))
            continue;
        // A name never reaches past its own element.
        U32 length = d.osName.length;
        if (length > kOsNameBytes)
            length = kOsNameBytes;
        if (length > stride - kOsNameAt)
            length = stride - kOsNameAt;
        memcpy(name, e + kOsNameAt, length);
        ns = d.ns;
        break;
    }
    return 0;
}

int VolumeDataManager::getOSDriveName(int persistentId, char* name, U32& ns)
{
    return osName(persistentId, false, 0, name, ns);
}

int VolumeDataManager::getLunOSDriveName(int persistentId, char* name, U32& ns, U64 lun)
{
    return osName(persistentId, true, lun, name, ns);
}

int VolumeDataManager::getLDExposedToHostList()
{
    if (ldExposedToHostDevices)
        return 0;
    QK8_BITMAP* bitmap = nullptr;
    int status = queryLds(QK8_QUERY_TYPE_LD_EXPOSED_TO_HOST, 0, &bitmap);
    if (status != 0)
        return status;
    ldExposedToHostDevices = new ArrayList<unsigned short>(4);
    bitmapIds(bitmap, ldExposedToHostDevices);
    if (bitmap)
        qk8FreeRecord(bitmap);
    return 0;
}

int VolumeDataManager::isLDExposedToHost(U16 persistentId, bool& exposed)
{
    exposed = false;
    int status = getLDExposedToHostList();
    if (status == 0 && ldExposedToHostDevices)
        for (U16 i = 0; i < ldExposedToHostDevices->getCount(); ++i)
            if (ldExposedToHostDevices->get(i) == persistentId)
                exposed = true;
    return status;
}
