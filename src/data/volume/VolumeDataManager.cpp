// The virtual-drive manager: registry, LD id bitmaps, target ids, deletion,
// preserved cache and the host's OS device names.
#include "data/volume/VolumeDataManager.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>

#include "data/Qk8Walk.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/volume/VdDataQki.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "model/Controller.h"
#include "output/DebugFileLogger.h"
#include "output/json/Writer.h"
#include "output/rows/RowValues.h"

namespace {

// Answers virtual-drive questions for one controller, with one manager per controller kept in a
// shared registry. Lower-level requests go through the facades under m_TriModeCtrlId, and the
// records they return are freed here with qk8FreeRecord unless ownership is handed on. The OS name
// list and the list of exposed LDs are fetched at first use and then kept with the manager. The
// later methods go over the configuration manager's list of virtual drives; those that report on
// all drives refresh or sort it before building JSON rows.
constexpr U32 kOsNameBytes = 99;  // of the callers' 100-byte buffers, one stays the terminator
// Where the characters of a name start inside an element: after the fixed fields and the name's
// two-byte length.
constexpr U32 kOsNameAt = offsetof(_AK8_OS_DEVICE_NAME_T, osName) + 2;

// Starts each request from zeros, so parameters a caller doesn't set never carry stack contents.
DCMD_MBOX zeroMbox()
{
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    return m;
}

// The records of one LD's read, released at the end.
struct LdRecords {
    // These pointers own their records. Copying a filled LdRecords would give two owners and free
    // everything twice; assigning an empty one gives the records up without freeing them.
    QK8_LD_INFO* info = nullptr;
    QK8_LD_PROPERTIES* props = nullptr;
    QK8_LD_PARAMETERS* params = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* au = nullptr;
    QK8_GENERIC_DATA* vpd = nullptr;
    // Lets deleteVd and getVd return at any point, even after a read that filled just some of the
    // pointers.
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
    // The name list came from the facade and goes back through qk8FreeRecord; the exposed list was
    // made with new and is deleted. Either may still be null.
    if (osDeviceNameList_)
        qk8FreeRecord(osDeviceNameList_);
    delete ldExposedToHostDevices;
}

// Can return null, so callers must check.
VolumeDataManager* VolumeDataManager::getInstance(Controller* controller)
{
    VolumeDataManager* m =
        registry_.findOrAdd(controller, "VolumeDataManager", [](Controller* c) { return new VolumeDataManager(c); });
    // Set again on every call, so that an existing manager follows a library id that has changed
    // since it was made.
    if (m)
        m->m_TriModeCtrlId = libraryIdOf(controller);
    return m;
}

void VolumeDataManager::resetForTest()
{
    registry_.releaseAll();
}

// The position of a set bit is the id, so bits 0 and 2 add 0 and 2, in rising order. Ids are added
// to what the list already holds, and a null argument does nothing.
void bitmapIds(const QK8_BITMAP* bitmap, ArrayList<unsigned short>* ids)
{
    if (!bitmap || !ids)
        return;
    for (U32 k = 0; k < bitmap->numberOfValidBits; ++k)
        if (qk8BitmapTest(bitmap, k))
            ids->add(static_cast<unsigned short>(k));
}

// The common request behind the LD bitmap queries. On success the bitmap belongs to the caller,
// who frees it with qk8FreeRecord.
int VolumeDataManager::queryLds(U8 type, U32 value, QK8_BITMAP** out)
{
    ArkLIBFacadeCtrl* f = ArkLIBFacadeCtrl::getInstance();
    if (!out)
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

// Despite the name it returns a bitmap, from the same query as getLDIDBitmap.
int VolumeDataManager::getQkLdList(QK8_BITMAP** out)
{
    return queryLds(QK8_QUERY_TYPE_LD_LIST, 0, out);
}

int VolumeDataManager::getPreservedCacheVDBitmap(QK8_BITMAP** out, U8 queryValue)
{
    return queryLds(QK8_QUERY_TYPE_LD_PRESERVED_CACHE, queryValue, out);
}

// Passes the facade's records straight on, so the caller has to free them. The target id is cut to
// 16 bits.
int VolumeDataManager::getQkLdInfo(U32 targetId, QK8_LD_INFO** info, QK8_LD_PROPERTIES** properties,
                                   QK8_LD_PARAMETERS** parameters, QK8_SPAN_ARRAY** spans,
                                   QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap, QK8_GENERIC_DATA** vpd)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    return f->getVolumeInfo(static_cast<U32>(m_TriModeCtrlId), static_cast<U16>(targetId), info, properties, parameters,
                            spans, auMap, vpd);
}

int VolumeDataManager::clearPreservedCacheData(U16 targetId, U16 seqNumber)
{
    DEBUG_LOG(3, "VolumeDataManager::clearPreservedCacheData Entering");
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    // Stack storage for an array of exactly one reference; zeroing it clears the header fields not
    // set below.
    U8 bytes[sizeof(QK8_REF_ARRAY)] = {};
    auto* refs = reinterpret_cast<QK8_REF_ARRAY*>(bytes);
    // Both counts are set, because code reading such arrays may go by either one.
    refs->arrayHeader.availableNumberOfElements = refs->arrayHeader.numberOfArrayElements = 1;
    refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
    refs->refArray[0].qkDevRef.persistentId = targetId;
    refs->refArray[0].qkDevRef.seqNum = seqNumber;
    int status = f->clearPinnedCache(static_cast<U32>(m_TriModeCtrlId), refs);
    DEBUG_LOG(3, "VolumeDataManager::clearPreservedCacheData Exiting retCode:%d", status);
    return status;
}

// True means the id is taken by an LD, or that the configuration couldn't be read. It does not
// mean the id is free to use.
bool VolumeDataManager::isTargetIdValid(U16 targetId, bool update)
{
    return isTargetIdAlreadyUsed(targetId, update);
}

// The second argument has no effect: every call reads the configuration afresh.
bool VolumeDataManager::isTargetIdAlreadyUsed(U16 targetId, bool)
{
    std::vector<bool> used;
    // An unreadable configuration keeps the id taken: nothing is made over an LD.
    return !usedTargetIds(used) || used[targetId];
}

// Marks the target id of each LD in the configuration. False means the read failed and the marks
// say nothing, so the result must be tested before used is looked at.
bool VolumeDataManager::usedTargetIds(std::vector<bool>& used)
{
    // One flag for each 16-bit value, so a U16 id can index it without a range check.
    used.assign(0x10000, false);
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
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
    const bool read = status == 0 && infos && props;
    if (read) {
        U16 count = infos->arrayHeader.availableNumberOfElements;
        U16 stride = props->arrayHeader.sizeOfEachElementInBytes;
        // Only the properties that arrived are walked.
        if (count > props->arrayHeader.availableNumberOfElements)
            count = props->arrayHeader.availableNumberOfElements;
        // Steps by the element size given in the header instead of sizeof, so records longer than
        // the known structure are still walked properly. A size too small for the structure stops
        // the loop before any read.
        const U8* at = reinterpret_cast<const U8*>(props) + sizeof(QK8_ARRAY_HEADER);
        for (U16 i = 0; stride >= sizeof(QK8_LD_PROPERTIES) && i < count; ++i) {
            const auto* p = reinterpret_cast<const QK8_LD_PROPERTIES*>(at + static_cast<size_t>(i) * stride);
            used[p->ref.qkDevRef.persistentId] = true;
        }
    }
    // Runs after a failed read as well, since some of the arrays may have been filled by then.
    for (void* p : {static_cast<void*>(arrays), static_cast<void*>(pdMaps), static_cast<void*>(infos),
                    static_cast<void*>(props), static_cast<void*>(params), static_cast<void*>(spans),
                    static_cast<void*>(spares), static_cast<void*>(spareMaps), static_cast<void*>(auMaps),
                    static_cast<void*>(spareAuMaps), static_cast<void*>(vpd)})
        if (p)
            qk8FreeRecord(p);
    return read;
}

// Reads the LD first because the delete request takes its full reference and not just the target
// id. If that read fails, nothing is deleted and its status is returned.
int VolumeDataManager::deleteVd(U16 targetId, U8 discardCache)
{
    DEBUG_LOG(3, "VolumeDataManager::deleteVd Entering");
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    LdRecords r;
    int status = f->getVolumeInfo(static_cast<U32>(m_TriModeCtrlId), targetId, &r.info, &r.props, &r.params, &r.spans,
                                  &r.au, &r.vpd);
    if (status == 0) {
        DCMD_MBOX m = zeroMbox();
        m.w[0] = r.props->ref.ref;
        // Byte 4 lies just behind the four bytes of the reference in w[0].
        m.b[4] = discardCache;
        status = f->deleteLD(static_cast<U32>(m_TriModeCtrlId), m);
    }
    DEBUG_LOG(3, "VolumeDataManager::deleteVd Exiting retCode:%d", status);
    return status;
}

// Fetches the list once. A call that leaves the pointer null is repeated next time, but a list
// that arrived is kept until the manager is destroyed, so names changed later are not seen.
int VolumeDataManager::getOSDriveNameDetails()
{
    if (osDeviceNameList_)
        return 0;
    ArkLIBFacadeCtrl* f = ArkLIBFacadeCtrl::getInstance();
    return f->getOSDeviceNameList(static_cast<U32>(m_TriModeCtrlId), 0xFFFF, &osDeviceNameList_);
}

// Finding no match is not an error: it returns 0 and leaves name and ns as they were, so callers
// should preset both.
int VolumeDataManager::osName(int persistentId, bool byLun, U64 lun, char* name, U32& ns)
{
    int status = getOSDriveNameDetails();
    if (status != 0 || !osDeviceNameList_ || !name)
        return status;
    const QK8_ARRAY_HEADER& h = osDeviceNameList_->arrayHeader;
    const U8* at = reinterpret_cast<const U8*>(osDeviceNameList_) + sizeof(QK8_ARRAY_HEADER);
    U16 stride = h.sizeOfEachElementInBytes;
    // Guards the subtraction below, which would wrap to a huge length if an element were shorter
    // than its fixed part.
    if (stride < kOsNameAt)
        return 0;
    for (U16 i = 0; i < h.availableNumberOfElements; ++i) {
        const U8* e = at + static_cast<size_t>(i) * stride;
        _AK8_OS_DEVICE_NAME_T d;
        // Copies the fixed part and the name's length only; an element may be shorter than the
        // whole structure, so a full copy could read beyond it.
        memcpy(&d, e, offsetof(_AK8_OS_DEVICE_NAME_T, osName) + 2);
        // Without byLun the LUN is ignored and the first element with this id wins.
        if (d.persistentId != persistentId || (byLun && d.lun != lun))
            continue;
        // A name never reaches past its own element.
        U32 length = d.osName.length;
        if (length > kOsNameBytes)
            length = kOsNameBytes;
        if (length > stride - kOsNameAt)
            length = stride - kOsNameAt;
        // No terminator is written. The caller's buffer has to be zeroed beforehand; at most 99
        // bytes are filled, which leaves the last one as the end.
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

// Keeps the list after the first success. A failed query leaves it null, so the next call tries
// again; a missing bitmap counts as a success with no exposed LDs.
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

// After a failure exposed is false too, so the status has to be checked to tell "not exposed" from
// "not known".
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

// ---------------------------------------------------------------------------
// Over the configuration graph.

namespace {

// 0xFFFF stands for no usable id. The cast yields null for a null id as well as for one of another
// type, so both end there.
U16 displayIdOf(VirtualDisk* vd)
{
    auto* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getDisplayId() : 0xFFFF;
}

// Returns the list as it stands, without refreshing it. Null means there is no configuration
// manager or no list yet.
VdList* vdListOf(Controller* controller)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controller);
    return cdm ? cdm->getVdList() : nullptr;
}

std::string upper(std::string s)
{
    // The cast to unsigned char matters: toupper is undefined for negative values, which a plain
    // char above 127 can be.
    for (char& c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

// "Name" of a bad-block row: the VD's name, "N/A" for an empty one, "-" unread.
int nameCell(VirtualDisk* vd, json::Object& row)
{
    char* name = nullptr;
    bool populated = false, modifiable = false;
    int status = vd->getName(&name, &populated, &modifiable);
    // A name may fill all 16 bytes without a terminator, so its length is limited before the
    // string is made. The status is returned even though the cell gets a dash.
    if (status != 0 || !populated || !name)
        row["Name"] = json::String("-");
    else
        row["Name"] = json::String(name[0] ? std::string(name, strnlen(name, 16)) : std::string("N/A"));
    return status;
}

}  // namespace

VirtualDisk* VolumeDataManager::searchVd(VdId* id)
{
    VdList* vds = vdListOf(controllerPtr_);
    if (!vds || !id)
        return nullptr;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        auto* own = vds->get(i) ? dynamic_cast<VdId*>(vds->get(i)->getId()) : nullptr;
        if (!own)
            return nullptr;
        // Only the target id decides; sequence numbers are not compared.
        if (own->getTargetId() == id->getTargetId())
            return vds->get(i);
    }
    return nullptr;
}

// Looks in the configuration's list first and asks the controller only for a drive not found
// there. A drive built in this second way is not added to the list, so the two results differ in
// who holds the object.
int VolumeDataManager::getVd(VdId* id, VirtualDisk** vd)
{
    if (VirtualDisk* found = searchVd(id)) {
        *vd = found;
        return 0;
    }
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    // The rest needs the sequence number that a VdIdQki carries, and a display id of 0xFFFF counts
    // as not set.
    auto* qki = dynamic_cast<VdIdQki*>(id);
    if (!cdm || !qki || id->getDisplayId() == 0xFFFF)
        return -1;
    QK8_BITMAP* bitmap = nullptr;
    int status = getLDIDBitmap(&bitmap);
    if (status != 0)
        return status;
    if (!bitmap)
        return -1;
    ArrayList<unsigned short> ids(4);
    bitmapIds(bitmap, &ids);
    qk8FreeRecord(bitmap);
    // Checks that the controller lists the id before its records are read, so an absent LD gives
    // -1.
    bool listed = false;
    for (U16 i = 0; i < ids.getCount(); ++i)
        listed = listed || ids.get(i) == qki->getTargetId();
    if (!listed)
        return -1;
    LdRecords r;
    status = getQkLdInfo(qki->getTargetId(), &r.info, &r.props, &r.params, &r.spans, &r.au, &r.vpd);
    if (status != 0)
        return status;
    // 0xFFFF marks an unknown sequence number. It is filled in on the caller's own id object; a
    // number already set is left alone.
    if (qki->getSeqNumber() == 0xFFFF)
        qki->setSeqNumber(r.info->ref.qkDevRef.seqNum);
    // The new drive object answers from the records just read and owns them: the
    // configuration manager, whose records it would otherwise take, never saw these.
    auto* data = new VdDataQki(controllerPtr_, qki);
    data->takeLdRecords(r.info, r.props, r.params, r.spans, r.au, r.vpd);
    // Drops the pointers without freeing them. Otherwise the destructor of r would release records
    // the new data object now uses.
    r = LdRecords{};
    *vd = static_cast<VirtualDisk*>(VirtualDisk::create(data, controllerPtr_));
    return 0;
}

// A drive whose state can't be read is not counted. The result is always 0, and without a list the
// count is 0.
int VolumeDataManager::getNonOptVdCount(U16* count)
{
    *count = 0;
    VdList* vds = vdListOf(controllerPtr_);
    for (U16 i = 0; vds && i < vds->getCount(); ++i) {
        U8 state = 0;
        if (vds->get(i) && vds->get(i)->getState(&state) == 0 && state != QK8_LD_STATE_OPTIMAL)
            ++*count;
    }
    return 0;
}

bool VolumeDataManager::GivenVdsValid(KeyValueAdapter& options)
{
    VdList* vds = vdListOf(controllerPtr_);
    if (!vds)
        return false;
    int n = options(TOKEN_OBJ_VD);
    // Naming no drive is valid, but only if a list exists at all.
    if (n == 0)
        return true;
    // Only the first value is tested for "VALL", in upper or lower case; it accepts everything
    // that follows.
    if (KeyValue* first = options(TOKEN_OBJ_VD, 0); first && upper(static_cast<std::string>(*first)) == "VALL")
        return true;
    for (int i = 0; i < n; ++i) {
        KeyValue* v = options(TOKEN_OBJ_VD, i);
        // A missing value becomes 0xFFFFFFFF, which no 16-bit target id can equal, so it is
        // rejected.
        unsigned int want = v ? static_cast<unsigned int>(*v) : 0xFFFFFFFF;
        bool found = false;
        for (U16 k = 0; k < vds->getCount() && !found; ++k) {
            auto* id = vds->get(k) ? dynamic_cast<VdId*>(vds->get(k)->getId()) : nullptr;
            found = id && id->getTargetId() == want;
        }
        // One unknown drive is enough to reject the whole selection.
        if (!found)
            return false;
    }
    return true;
}

// Always returns 0. If the configuration can't be read or no drive gives a row, the summary is
// left as it was.
int VolumeDataManager::readBasicVolumeInfo(json::Object& summary)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    // The update comes before the list is fetched, so the rows reflect what was just read.
    if (!cdm || cdm->updateConfig(controllerPtr_, false, false, true, false, false) != 0 || !cdm->getVdList())
        return 0;
    VdList* vds = cdm->getVdList();
    ConfigDataManager::sortVdList(vds);
    json::Array rows;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        json::Object row;
        // The status is not used; a drive that could not be read shows itself by an empty row and
        // is dropped.
        vds->get(i)->getVdInfo(row);
        if (!row.Empty())
            rows.Insert(std::move(row));
    }
    if (rows.Empty())
        return 0;
    Resource* w = rows::words();
    // Counts the drives in the list, not the rows: with three drives of which one left its row
    // empty, this says 3 above two rows.
    summary[w->STR_VDS_DET_OBJ] = json::Number(static_cast<long>(vds->getCount()));
    char key[64];
    snprintf(key, sizeof key, "%s LIST", w->STR_VD_OBJ);
    summary[key] = std::move(rows);
    // The first drive's legend serves the whole table. Index 0 exists, because rows can only come
    // from listed drives.
    summary["Legacy Message"] = json::String(vds->get(0)->getLegends(0));
    return 0;
}

// Unlike readBasicVolumeInfo it reports a failed update to the caller. The final status is that of
// the last drive asked, even when earlier ones gave rows.
int VolumeDataManager::readVolumeProgressInfo(json::Object& info)
{
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    int status = cdm->updateConfig(controllerPtr_, false, false, true, false, false);
    if (status != 0)
        return status;
    VdList* vds = cdm->getVdList();
    if (!vds)
        return 0;
    ConfigDataManager::sortVdList(vds);
    json::Array rows;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        json::Object row;
        status = vds->get(i)->getVdProgInfo(row);
        if (!row.Empty())
            rows.Insert(std::move(row));
    }
    // With no operation running the key is left out entirely, so there is no empty table.
    if (!rows.Empty()) {
        char key[96];
        snprintf(key, sizeof key, "%s Operations Progress Information", rows::words()->STR_VD_OBJ);
        info[key] = std::move(rows);
    }
    return status;
}

// Reads the counters first and then looks for the drive to name. If no listed drive has this
// display id, no row is added and the result is 0; otherwise the result is the status of reading
// the name.
int VolumeDataManager::getLdBBMLog(U16 targetId, json::Array* rows)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!rows)
        return -1;
    DCMD_MBOX m = zeroMbox();
    m.s[0] = targetId;
    QK8_LD_BBM_LOG log{};
    int status = f->getLdBBMLog(static_cast<U32>(m_TriModeCtrlId), m, &log);
    if (status != 0)
        return status;
    VdList* vds = vdListOf(controllerPtr_);
    if (!vds)
        return 0;
    ConfigDataManager::sortVdList(vds);
    for (U16 i = 0; i < vds->getCount(); ++i)
        if (displayIdOf(vds->get(i)) == targetId) {
            json::Object row;
            row["VD"] = json::Number(static_cast<long>(targetId));
            status = nameCell(vds->get(i), row);
            row["Corrected entries"] = json::RealNumber(log.numCorrected, json::RealNumber::NoDecimal);
            row["Uncorrected entries"] = json::RealNumber(log.numUnCorrected, json::RealNumber::NoDecimal);
            rows->Insert(row);
            return status;
        }
    return 0;
}

// One request brings the logs of all drives, and each is matched to a listed drive by display id.
// Logs without a match are left out, and the returned status is that of the last name read.
int VolumeDataManager::getLdBBMLogAll(json::Array* rows)
{
    VdList* vds = vdListOf(controllerPtr_);
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!vds || !rows)
        return 0;
    ConfigDataManager::sortVdList(vds);
    QK8_LD_BBM_LOG_ARRAY* logs = nullptr;
    int status = f->getLdBBMLogAll(static_cast<U32>(m_TriModeCtrlId), &logs);
    if (status != 0)
        return status;
    int last = 0;
    // Only the records that arrived, each a whole record.
    Qk8Walk<QK8_LD_BBM_LOG> walk(logs);
    for (U16 i = 0; i < walk.count(); ++i) {
        QK8_LD_BBM_LOG log;
        // A local copy is used because an element's place in the received array depends on the
        // header's stride, which need not suit the structure's alignment.
        memcpy(&log, walk.at(i), sizeof log);
        for (U16 k = 0; k < vds->getCount(); ++k)
            if (displayIdOf(vds->get(k)) == log.ref.qkDevRef.persistentId) {
                json::Object row;
                row["VD"] = json::Number(static_cast<long>(log.ref.qkDevRef.persistentId));
                last = nameCell(vds->get(k), row);
                row["Corrected entries"] = json::Number(static_cast<long>(log.numCorrected));
                row["Uncorrected entries"] = json::Number(static_cast<long>(log.numUnCorrected));
                rows->Insert(row);
                break;
            }
    }
    if (logs)
        qk8FreeRecord(logs);
    return last;
}

// Lists the drives being added to a virtual drive. The result stays unchanged when the operation
// is of another kind or no drive gives a row.
int VolumeDataManager::displayOCEInformation(U16 targetId, json::Object& result)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    DCMD_MBOX m = zeroMbox();
    m.s[0] = targetId;
    QK8_OCE oce{};
    QK8_REF_ARRAY* refs = nullptr;
    int status = f->getOCEInformation(static_cast<U32>(m_TriModeCtrlId), m, &oce, &refs);
    if (status != 0) {
        // The reference array is ours whatever the outcome.
        qk8FreeRecord(refs);
        return status;
    }
    json::Array rows;
    int last = 0;
    ConfigDataManager* cdm = ConfigDataManager::getInstance(controllerPtr_);
    // A missing reference array gives a stride of 0, which keeps the loop below from running.
    U16 stride = refs ? refs->arrayHeader.sizeOfEachElementInBytes : 0;
    // The operation, the array and the stride are tested in the loop condition, so any other case
    // falls through to the common cleanup with no rows.
    for (U16 i = 0; oce.opMode == QK8_OCE_OP_ADD_PD && refs && stride >= sizeof(QK8_REF) &&
                    i < refs->arrayHeader.numberOfArrayElements;
         ++i) {
        QK8_REF ref;
        memcpy(&ref, reinterpret_cast<const U8*>(refs) + sizeof(QK8_ARRAY_HEADER) + static_cast<size_t>(i) * stride,
               sizeof ref);
        json::Object row;
        // 0xFFFF is a reference without a drive. It still gets a row, with "Msng" as its state and
        // dashes elsewhere, so the gap stays visible in the table.
        if (ref.qkDevRef.persistentId == 0xFFFF) {
            for (const char* key : {"EID:Slt", "PID", "State", "Status", "DG", "Size", "Intf", "Med", "SED_Type",
                                    "SeSz", "Model", "Sp", "Multipath", "Multiport"})
                row[key] = json::String(std::string(key) == "State" ? "Msng" : "-");
        } else if (PhysicalDevice* pd = cdm ? cdm->getPd(ref.qkDevRef.persistentId, 0xFFFF, 0xFFFF) : nullptr) {
            last = pd->PdInfo(row);
            // Clearing drops a half-filled row. The failure itself stays in last unless a later
            // drive is read successfully.
            if (last != 0)
                row.Clear();
        }
        if (!row.Empty())
            rows.Insert(std::move(row));
    }
    if (refs)
        qk8FreeRecord(refs);
    if (!rows.Empty()) {
        Resource* w = rows::words();
        char key[128];
        // The legacy title names the virtual drive and its number; the other writers get a fixed
        // key without it, which stays the same from drive to drive.
        if (json::WriterFactory::getWriterType() == json::WriterFactory::LegacyWriter)
            snprintf(key, sizeof key, "Ongoing %s Drives for %s %d", w->STR_OBJ_MIGRATE, w->STR_VD_OBJ, targetId);
        else
            snprintf(key, sizeof key, "Ongoing %s %ss", w->STR_OBJ_MIGRATE, w->STR_PD_OBJ);
        result[key] = std::move(rows);
    }
    return last;
}
