// Questions about the configuration for the commands (room on a drive group, the
// drive-group filters of a command), the virtual-drive list alone, the clearing of
// the whole configuration and whether an LD id exists.
#include <cctype>
#include <cstring>
#include <string>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"

namespace {

// Returned by configAllowedOnDg for an array without room and also when the free space could not
// be read.
constexpr int kMsgNoFreeSpace = 8230;
// A status returned by configAllowed, not the limit itself; the limit comes from getMaxAllowedVd.
constexpr int kMaxVdsReached = 15;

// Looks at the first drive-group value only and ignores case, so "dall" matches.
bool isAllDgs(KeyValueAdapter& kv)
{
    KeyValue* first = kv(TOKEN_OBJ_DG, 0);
    if (!first)
        return false;
    std::string text = static_cast<std::string>(*first);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a plain char can hold.
    for (char& c : text)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return text == "DALL";
}

// 0xFFFF stands for a null drive or an id that is not a VdIdQki.
U16 targetOf(VirtualDisk* vd)
{
    auto* id = vd ? dynamic_cast<VdIdQki*>(vd->getId()) : nullptr;
    return id ? id->getTargetId() : 0xFFFF;
}

}  // namespace

// Allowed only if every array whose drive list can be read has a free extent; the first one
// without ends the search. Several failure paths return without writing *allowed, so the caller
// must check the status first or preset the flag.
int ConfigDataManager::configAllowedOnDg(DiskGroup* dgPtr, bool* allowed)
{
    if (!dgPtr) {
        *allowed = false;
        return -1;
    }
    ReArrayList* arrays = nullptr;
    int status = dgPtr->getArrayList(&arrays);
    if (status != 0)
        return status;
    if (!arrays)
        return -1;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        Array* a = arrays->get(i);
        PdList* pds = nullptr;
        if (!a || a->getPdList(&pds) != 0 || !pds)
            continue;
        // One drive in this state rules out the whole group. A drive whose state cannot be read
        // does not.
        for (U16 j = 0; j < pds->getCount(); ++j) {
            U16 state = 0;
            if (pds->get(j) && pds->get(j)->getFwState(&state) == 0 && state == kQk8PdStateBlockingGroup)
                return -1;
        }
        // The list's content is not used; an array that cannot give one ends the check.
        VdList* vds = nullptr;
        if (a->getVdList(&vds) != 0 || !vds) {
            *allowed = false;
            return -1;
        }
        ArrayList<ArraySpaceInfo*>* free = nullptr;
        int freeStatus = a->getFreeSpaceInfo(&free);
        if (freeStatus != 0) {
            // No extent is an answer (not allowed); any other failure leaves it open.
            if (freeStatus == kNoFreeSpace)
                *allowed = false;
            return kMsgNoFreeSpace;
        }
        // The count has to be taken before the extents are freed, since the list goes with them.
        U16 count = free ? free->getCount() : 0;
        deleteWithElements(free);
        if (!count) {
            *allowed = false;
            return kMsgNoFreeSpace;
        }
    }
    *allowed = true;
    return 0;
}

int ConfigDataManager::configAllowed(bool* allowed, bool* pdAllSecure)
{
    *pdAllSecure = false;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    int count = 0;
    U16 max = 0;
    // Must run before getUncfgPdList: getVDCount goes through updateConfig, while getUncfgPdList
    // only looks at the drive list already held and returns -1 when there is none.
    int status = getVDCount(&count);
    if (status == 0)
        status = cdm->getMaxAllowedVd(&max);
    if (status != 0)
        return status;
    if (count == max) {
        *allowed = false;
        return kMaxVdsReached;
    }
    ArrayList<PhysicalDevice*>* unconfigured = nullptr;
    status = getUncfgPdList(&unconfigured);
    if (status != 0)
        return status;
    // This is the result when no drive turns out configurable, an empty list included. The first
    // configurable drive changes it to 0, and a failed question replaces it with its own status.
    int result = -1;
    *allowed = false;
    for (U16 i = 0; unconfigured && i < unconfigured->getCount(); ++i) {
        bool configurable = false;
        status = unconfigured->get(i)->isConfigurable(&configurable, nullptr);
        if (status != 0) {
            result = status;
            break;
        }
        // Preset to 1 so that a drive that leaves it unset counts as eligible. A single drive
        // reporting 0 sets *pdAllSecure, and drives after the first configurable one are not
        // asked.
        U16 eligible = 1;
        unconfigured->get(i)->isPDPIEligibile(&eligible);
        if (!eligible)
            *pdAllSecure = true;
        if (configurable) {
            *allowed = true;
            result = 0;
            break;
        }
    }
    // Only the list is freed; the drives in it belong to the manager.
    delete unconfigured;
    return result;
}

// kv with a token alone gives the number of values, with an index the value itself. Only numbers
// are compared here; the word isAllDgs looks for has no case of its own.
bool ConfigDataManager::isDgInGivenDgList(U32 dgNum, KeyValueAdapter& kv)
{
    for (int i = 0; i < kv(TOKEN_OBJ_DG); ++i)
        if (KeyValue* v = kv(TOKEN_OBJ_DG, i); v && static_cast<unsigned int>(*v) == dgNum)
            return true;
    return false;
}

bool ConfigDataManager::isVdInGivenDgList(VirtualDisk* vd, KeyValueAdapter& kv)
{
    if (isAllDgs(kv))
        return true;
    DgList* dgs = getDgList();
    if (!dgs)
        return false;
    for (int i = 0; i < kv(TOKEN_OBJ_DG); ++i) {
        KeyValue* v = kv(TOKEN_OBJ_DG, i);
        U32 n = v ? static_cast<unsigned int>(*v) : 0xFFFFFFFF;
        // The value is used as an index into the group list. The check must come before the cast
        // to U16: 65537 would be cut to 1 and pick the wrong group. A missing value became
        // 0xFFFFFFFF and is skipped here too.
        if (n >= dgs->getCount())
            continue;
        ReArrayList* arrays = nullptr;
        if (!dgs->get(static_cast<U16>(n)) || dgs->get(static_cast<U16>(n))->getArrayList(&arrays) != 0 || !arrays)
            return false;
        VdList* vds = nullptr;
        if (!arrays->getCount() || !arrays->get(0) || arrays->get(0)->getVdList(&vds) != 0 || !vds)
            continue;
        // Every drive of a drive group lies on all of its arrays: the first one tells.
        for (U16 k = 0; k < vds->getCount(); ++k)
            if (targetOf(vds->get(k)) == targetOf(vd))
                return true;
    }
    return false;
}

// Unlike isVdInGivenDgList, the request for all groups does not return true at once: the groups
// are still searched, so a drive that lies in none gives false.
bool ConfigDataManager::isPdInGivenDgList(PhysicalDevice* pd, KeyValueAdapter& kv)
{
    U16 own = 0xFFFF;
    if (!pd || pd->getDeviceId(&own) != 0)
        return false;
    DgList* dgs = getDgList();
    if (!dgs)
        return false;
    bool all = isAllDgs(kv);
    // For all groups i is itself the group number; otherwise it counts the given values, and the
    // number is read from each of them.
    int picks = all ? dgs->getCount() : kv(TOKEN_OBJ_DG);
    for (int i = 0; i < picks; ++i) {
        U32 n = static_cast<U32>(i);
        if (!all) {
            KeyValue* v = kv(TOKEN_OBJ_DG, i);
            n = v ? static_cast<unsigned int>(*v) : 0xFFFFFFFF;
        }
        if (n >= dgs->getCount())
            continue;
        ReArrayList* arrays = nullptr;
        if (!dgs->get(static_cast<U16>(n)) || dgs->get(static_cast<U16>(n))->getArrayList(&arrays) != 0 || !arrays)
            return false;
        // Every array has to be searched, because each one has its own drive list.
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            PdList* pds = nullptr;
            if (!arrays->get(a) || arrays->get(a)->getPdList(&pds) != 0 || !pds)
                continue;
            for (U16 k = 0; k < pds->getCount(); ++k) {
                U16 id = 0xFFFF;
                if (pds->get(k) && pds->get(k)->getDeviceId(&id) == 0 && id == own)
                    return true;
            }
        }
    }
    return false;
}

int ConfigDataManager::createVDList(bool force)
{
    DEBUG_LOG(3, "ConfigDataManager::createVDList Entering");
    // The work is done on the registered manager, so the new list ends up where others look for
    // it. The second call finds itself registered and goes on.
    ConfigDataManager* m = getInstance(controllerPtr_);
    if (!m)
        return -1;
    if (m != this)
        return m->createVDList(force);
    // A status of 0 does not promise a list: outside the RAID personality nothing is read. An
    // existing list is replaced only with force.
    if ((getVdList() && !force) || m_ctrlPersonality != kRaidPersonality)
        return 0;
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    QK8_LD_INFO_ARRAY* infos = nullptr;
    QK8_LD_PROPERTIES_ARRAY* props = nullptr;
    QK8_LD_PARAMETERS_ARRAY* params = nullptr;
    int status = f->getVDConfigInfo(static_cast<U32>(m_TriModeCtrlId), &infos, &props, &params, false);
    if (status != 0)
        return status;
    if (!infos || !props || !params) {
        // An incomplete answer is dropped whole, and the earlier list and records stay in place.
        for (void* p : {static_cast<void*>(infos), static_cast<void*>(props), static_cast<void*>(params)})
            if (p)
                qk8FreeRecord(p);
        return 0;
    }
    // Records and lists replaced here stay valid until the end of the command and are
    // freed with the graph then; so are the new ones.
    retireRecords();
    if (m_vdListPtr_)
        retiredVdLists_.add(m_vdListPtr_);
    // The setters overwrite the pointers without freeing, so the old records must have been
    // retired by now.
    setLdInfo(infos);
    setLdPropInfo(props);
    setLdParamInfo(params);
    retireRecords();
    U16 count = infos->arrayHeader.availableNumberOfElements;
    auto* list = new VdList(count);
    U16 propCount = props->arrayHeader.availableNumberOfElements;
    U16 paramCount = params->arrayHeader.availableNumberOfElements;
    for (U16 i = 0; i < count; ++i) {
        QK8_LD_INFO* info = &infos->_ldInfoArray[i];
        U16 pid = info->ref.qkDevRef.persistentId;
        if (pid == 0xFFFF)
            continue;
        QK8_LD_PROPERTIES* p = nullptr;
        QK8_LD_PARAMETERS* q = nullptr;
        // Properties and parameters are matched by persistent id and not by position. With info
        // ids 4, 0xFFFF and 9, the entries at 0 and 2 are looked up, and one that lacks either
        // record gets no virtual drive.
        for (U16 k = 0; k < count && k < propCount && !p; ++k)
            if (props->_ldPropertiesArray[k].ref.qkDevRef.persistentId == pid)
                p = &props->_ldPropertiesArray[k];
        for (U16 k = 0; k < count && k < paramCount && !q; ++k)
            if (params->_ldParametersArray[k].ref.qkDevRef.persistentId == pid)
                q = &params->_ldParametersArray[k];
        VirtualDisk* vd = nullptr;
        // The order of the conditions keeps the VdIdQki from being allocated unless both records
        // were found.
        if (p && q && createVd(new VdIdQki(i, pid, info->ref.qkDevRef.seqNum), &vd, info, p, q) == 0 && vd)
            list->add(vd);
    }
    sortVdList(list);
    setVdList(list);
    DEBUG_LOG(3, "ConfigDataManager::createVDList Exiting retCode:0");
    return 0;
}

int ConfigDataManager::clearConfiguration(bool force)
{
    DEBUG_LOG(3, "ConfigDataManager::clearConfiguration Entering");
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    if (!cdm)
        return -1;
    DCMD_MBOX m;
    memset(&m, 0, sizeof m);
    // Byte 4 carries the force flag and word 0 the controller reference; the rest stays zero from
    // the memset. The lists in this manager are not touched by the clearing.
    m.b[4] = force ? 1 : 0;
    U32 ref = 0;
    if (cdm->getCtrlRef(&ref) != 0)
        return -1;
    m.w[0] = ref;
    int status = f->clearConfiguration(static_cast<U32>(m_TriModeCtrlId), m);
    DEBUG_LOG(3, "ConfigDataManager::clearConfiguration Exiting retCode:%d", status);
    return status;
}

// Asks the firmware directly and not the graph, so it needs no configuration read before. A failed
// query also gives false, so false does not prove that the id is free.
bool ConfigDataManager::searchVd(U16 persistentId)
{
    ArkLIBFacadeCtrl* f = ArkLIBFacadeCtrl::getInstance();
    DCMD_MBOX m{};
    m.b[0] = QK8_QUERY_TYPE_LD_LIST;
    QK8_BITMAP* bitmap = nullptr;
    if (f->getQueryList(static_cast<U32>(m_TriModeCtrlId), m, &bitmap) != 0 || !bitmap)
        return false;
    // The range check comes first because bits past the valid count mean nothing: with 240 valid
    // bits, id 240 is answered false without a look at the bitmap.
    bool found = persistentId < bitmap->numberOfValidBits && qk8BitmapTest(bitmap, persistentId);
    qk8FreeRecord(bitmap);
    return found;
}

int ConfigDataManager::getVDCount(int* count)
{
    // Reads the configuration if this command has not done so yet. On failure *count is left
    // unwritten.
    int status = updateConfig(controllerPtr_, false, false, true, false, false);
    if (status != 0)
        return status;
    *count = m_vdListPtr_ ? m_vdListPtr_->getCount() : 0;
    return 0;
}

int ConfigDataManager::getUncfgPdList(ArrayList<PhysicalDevice*>** pdListPtrP)
{
    if (m_pdListPtr_ == nullptr) {
        *pdListPtrP = nullptr;
        return -1;
    }
    auto* list = new ArrayList<PhysicalDevice*>(m_pdListPtr_->getCount());
    for (U16 i = 0; i < m_pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = m_pdListPtr_->get(i);
        bool configurable = false, online = false;
        // A drive that fails to answer is left out in the same way as one that is not
        // configurable.
        if (pd != nullptr && pd->isConfigurable(&configurable, &online) == 0 && configurable) {
            list->add(pd);
        }
    }
    *pdListPtrP = list;
    return 0;
}

namespace {

// A missing id gives the largest U16, so such an entry sorts behind those with a smaller number.
U16 displayIdOf(VirtualDisk* vd)
{
    auto* id = vd ? dynamic_cast<VdId*>(vd->getId()) : nullptr;
    return id ? id->getDisplayId() : 0xFFFF;
}

int byDisplayId(VirtualDisk** a, VirtualDisk** b)
{
    return displayIdOf(*a) < displayIdOf(*b) ? -1 : 1;
}

}  // namespace

void ConfigDataManager::sortVdList(VdList* list)
{
    if (list)
        list->sort(byDisplayId);
}
