// The configuration commit: plans turned into the six records of a configuration
// add, sent, and the new drive's id stored in the plan; the cache byte, stripe
// alignment, the drive lists against a drive group and free target ids.
#include <cstring>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/UnConfiguredVd.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "output/DebugFileLogger.h"

namespace {

// Statuses that the drive group check and the free slot comparison return besides -1 and the codes
// passed on from other calls.
constexpr int kNoSpans = 8223;
constexpr int kPdNotConsistent = 8226;
constexpr int kDgNotFound = 8227;
constexpr int kMsgNoFreeSpace = 8230;
// Sizes the local table of arrays in the free space fill, which refuses a drive group with more
// arrays before it writes to the table.
constexpr U16 kMaxArrays = 256;

// The firmware's configuration read: only its status matters to a fill.
int readFirmwareConfig(U32 ctrlId)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    // The slots start out null so that the loop after the call can tell which ones received a
    // record.
    void* r[11] = {};
    int status = f->getConfigInfo(
        ctrlId, reinterpret_cast<QK8_QKARRAY_ARRAY**>(&r[0]), reinterpret_cast<QK8_QKARRAY_PD_MAP_ARRAY**>(&r[1]),
        reinterpret_cast<QK8_LD_INFO_ARRAY**>(&r[2]), reinterpret_cast<QK8_LD_PROPERTIES_ARRAY**>(&r[3]),
        reinterpret_cast<QK8_LD_PARAMETERS_ARRAY**>(&r[4]), reinterpret_cast<QK8_SPAN_ARRAY**>(&r[5]),
        reinterpret_cast<QK8_SPARE_ARRAY**>(&r[6]), reinterpret_cast<QK8_SPARE_QKARRAY_MAP_ARRAY**>(&r[7]),
        reinterpret_cast<QK8_QKARRAY_PD_AU_MAP_ARRAY**>(&r[8]),
        reinterpret_cast<QK8_SPARE_AU_QKARRAY_MAP_ARRAY**>(&r[9]), reinterpret_cast<QK8_GENERIC_DATA_ARRAY**>(&r[10]),
        nullptr, nullptr, false);
    // The records are freed whatever the status, so a read that fails halfway leaves nothing
    // behind.
    for (void* p : r)
        if (p)
            qk8FreeRecord(p);
    return status;
}

void handOut(VdCreateRecords& r, QK8_QKARRAY_ARRAY** arrays, QK8_QKARRAY_PD_MAP_ARRAY** pdMaps,
             QK8_LD_INFO_ARRAY** infos, QK8_LD_PROPERTIES_ARRAY** props, QK8_LD_PARAMETERS_ARRAY** params,
             QK8_SPAN_ARRAY** spans, DCMD_MBOX* mbox)
{
    *arrays = r.arrays;
    *pdMaps = r.pdMaps;
    *infos = r.ldInfos;
    *props = r.ldProperties;
    *params = r.ldParameters;
    *spans = r.spans;
    *mbox = r.mbox;
    // This must come after the pointers are copied: from here on the records belong to the caller,
    // and r must no longer release them.
    r.detach();
}

// The destructor deletes the described drive lists, so every way out of the fill releases them,
// including a failure partway through.
struct Spans {
    ArrayList<VdCreateDriveList*> lists{4};
    ~Spans() { deleteElements(lists); }
};

// The drive type of the controller defaults: 0 rotating, 1 solid state, 2 NVMe.
U8 defaultsTypeOf(PhysicalDevice* pd)
{
    U8 media = 0, iface = 0;
    pd->getPhyDeviceType(&media);
    pd->getDeviceInterface(&iface);
    // The interface is tested first, so an NVMe drive is type 2 whatever medium it reports. Flash
    // counts as type 1 only behind SAS or SATA, and everything else falls to 0.
    if (iface == QK8_PD_INTERFACE_TYPE_NVME)
        return 2;
    return media == QK8_PD_MEDIA_TYPE_FLASH &&
                   (iface == QK8_PD_INTERFACE_TYPE_SAS || iface == QK8_PD_INTERFACE_TYPE_SATA)
               ? 1
               : 0;
}

}  // namespace

// The size is rounded up to whole stripes, never down: with a stripe of 128 blocks, 1000 becomes
// 1024 and 1024 stays as it is.
U64 ConfigDataManager::getStripeAlignedSize(U16 blockSize, U8 stripCode, U64 size)
{
    return vdplan::roundUp(size, vdplan::stripeBlocks(blockSize, stripCode));
}

// The policies are read from the plan, so they must be set there before the call;
// commitR0EachConfig does so anew for each drive. Whether the controller has cache memory also
// goes into the byte. On failure *cachePolicy stays unwritten.
int ConfigDataManager::getCachePolicy(UnConfiguredVd& plan, U8* cachePolicy)
{
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    bool memory = false;
    int status = cdm->isMemoryHardwarePresent(&memory);
    if (status != 0)
        return status;
    U8 rd = 0, wr = 0;
    plan.getRdPolicy(&rd);
    plan.getWrPolicy(&wr);
    *cachePolicy = vdplan::cachePolicyByte(rd, wr, memory);
    return 0;
}

// A chain in which each step runs only while status is 0, so the first failure skips the rest and
// becomes the result. The records are built in a local set and reach the out parameters through
// handOut alone. After a failure the caller's pointers are therefore unchanged.
int ConfigDataManager::fillConfigStructsForFreshPds(UnCfgdVdOnFreshPd& plan, QK8_QKARRAY_ARRAY** arrays,
                                                    QK8_QKARRAY_PD_MAP_ARRAY** pdMaps, QK8_LD_INFO_ARRAY** infos,
                                                    QK8_LD_PROPERTIES_ARRAY** props, QK8_LD_PARAMETERS_ARRAY** params,
                                                    QK8_SPAN_ARRAY** spans, DCMD_MBOX* mbox)
{
    DEBUG_LOG(3, "ConfigDataManager::fillConfigStructsForFreshPds Entering");
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    if (!cdm || !getInstance(controllerPtr_))
        return -1;
    bool srl03 = false;
    int status = cdm->isSRL03Supported(&srl03);
    // The configuration must be readable before anything is planned against it; the records it
    // returns are dropped at once.
    if (status == 0)
        status = readFirmwareConfig(static_cast<U32>(m_TriModeCtrlId));
    Spans described;
    if (status == 0)
        status = plan.describeSpans(&described.lists);
    U64 available = 0;
    if (status == 0)
        status = plan.getAvailableVdSize(&available);
    U8 cache = 0;
    if (status == 0)
        status = getCachePolicy(plan, &cache);
    VdCreateRecords r;
    if (status == 0)
        status = vdplan::fillFresh(plan.settings(cache), described.lists, available, r);
    if (status == 0)
        handOut(r, arrays, pdMaps, infos, props, params, spans, mbox);
    DEBUG_LOG(3, "ConfigDataManager::fillConfigStructsForFreshPds Exiting retCode:%d", status);
    return status;
}

// Describes every array of the plan's drive group, with its drives in order, and has the records
// built from that table and the start of the chosen free extent. As in the fill for fresh drives,
// the out parameters are written only on success.
int ConfigDataManager::fillConfigStructsForFreeSpaceOnDrives(UnCfgdVdOnFreeSpOnPd& plan, QK8_QKARRAY_ARRAY** arrays,
                                                             QK8_QKARRAY_PD_MAP_ARRAY** pdMaps,
                                                             QK8_LD_INFO_ARRAY** infos, QK8_LD_PROPERTIES_ARRAY** props,
                                                             QK8_LD_PARAMETERS_ARRAY** params, QK8_SPAN_ARRAY** spans,
                                                             DCMD_MBOX* mbox)
{
    DEBUG_LOG(3, "ConfigDataManager::fillConfigStructsForFreeSpaceOnDrives Entering");
    DiskGroup* dg = nullptr;
    plan.getDgPtr(&dg);
    ReArrayList* list = nullptr;
    int status = dg ? dg->getArrayList(&list) : -1;
    if (status != 0)
        return status;
    // An empty group has nothing to build on, and one with more than kMaxArrays arrays would run
    // past the table below.
    if (!list || !list->getCount() || list->getCount() > kMaxArrays || !getInstance(controllerPtr_) ||
        !CtrlDataManager::getInstance(controllerPtr_))
        return -1;
    status = readFirmwareConfig(static_cast<U32>(m_TriModeCtrlId));
    if (status != 0)
        return status;
    // Every array with its drives as the records name them.
    VdCreateArray described[kMaxArrays];
    ArrayList<VdCreateDriveList*> owned(4);
    // Called once near the end. The early returns all lie above the first allocation, so they have
    // nothing to release.
    auto release = [&] { deleteElements(owned); };
    for (U16 i = 0; i < list->getCount() && status == 0; ++i) {
        Array* a = list->get(i);
        PdList* pds = nullptr;
        VdList* vds = nullptr;
        status = a ? a->getPdList(&pds) : -1;
        if (status == 0)
            status = a->getArrRef(&described[i].index);
        if (status == 0)
            status = a->getArrSeqNum(&described[i].seqNum);
        if (status == 0)
            status = a->getSize(&described[i].sizePerDrive);
        // The new virtual drive goes beside existing ones, so an array without a list of virtual
        // drives is refused.
        if (status == 0 && (!pds || a->getVdList(&vds) != 0 || !vds))
            status = -1;
        if (status != 0)
            break;
        auto* drives = new VdCreateDriveList(pds->getCount());
        // The list is put under ownership before it is filled, so a drive that fails in the loop
        // below does not leak it.
        owned.add(drives);
        described[i].drives = drives;
        for (U16 j = 0; j < pds->getCount() && status == 0; ++j) {
            VdCreateDrive d;
            PhysicalDevice* pd = pds->get(j);
            status = pd ? pd->getDeviceId(&d.deviceId) : -1;
            if (status == 0)
                status = pd->getSeqNum(&d.seqNum);
            if (status == 0)
                status = pd->getFwState(&d.fwState);
            if (status == 0)
                pd->getBlockSize(&d.blockSize);
            drives->add(d);
        }
    }
    if (status == 0 && !getVdList())
        status = -1;
    U8 cache = 0;
    if (status == 0)
        status = getCachePolicy(plan, &cache);
    // One extent serves the whole group: its start block is passed once, together with the table
    // of all arrays. This relies on the arrays having the same free slots, which
    // compArraysForMatchingFreeSlots tests.
    ArraySpaceInfo* extent = nullptr;
    plan.getArrSpaceInfo(&extent);
    if (status == 0 && !extent)
        status = -1;
    VdCreateRecords r;
    if (status == 0)
        status = vdplan::fillFreeSpace(plan.settings(cache), described, list->getCount(), extent->getStartBlock(), r);
    if (status == 0)
        handOut(r, arrays, pdMaps, infos, props, params, spans, mbox);
    // The table points into these lists, so they may go only after the fill has used them.
    release();
    DEBUG_LOG(3, "ConfigDataManager::fillConfigStructsForFreeSpaceOnDrives Exiting retCode:%d", status);
    return status;
}

namespace {

// Sends the records (released whatever the outcome) and stores the new drive's id.
template <class Plan>
int sendPlan(ConfigDataManager& m, Plan& plan, VdCreateRecords& r)
{
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    QK8_REF_ARRAY* reply = nullptr;
    int status = f->createVirtualDisk(static_cast<U32>(m.getTriModeCtrlId()), r.arrays, r.pdMaps, r.ldInfos,
                                      r.ldProperties, r.ldParameters, r.spans, &reply, r.mbox);
    // The call has returned and the records are no longer needed, whether it succeeded or not.
    // They are released before the reply is looked at.
    r.release();
    if (status == 0) {
        int count = 0;
        m.getVDCount(&count);
        // Success alone does not promise a reference: the reply can be absent or empty, and then
        // the plan keeps the id it had. One plan creates one virtual drive, so the first element
        // is the one wanted.
        if (reply && reply->arrayHeader.availableNumberOfElements) {
            const QK8_REF& ref = reply->refArray[0];
            plan.setVdId(new VdIdQki(static_cast<U16>(count), ref.qkDevRef.persistentId, ref.qkDevRef.seqNum));
        }
    }
    // The reply goes last, because ref above points into it.
    if (reply)
        qk8FreeRecord(reply);
    return status;
}

}  // namespace

// The fill hands its records to the fields of r, and sendPlan sends and releases them. If the fill
// fails, r has received nothing and nothing is sent.
int ConfigDataManager::commitConfig(UnCfgdVdOnFreshPd& plan)
{
    DEBUG_LOG(3, "ConfigDataManager::commitConfig Entering");
    VdCreateRecords r;
    int status = fillConfigStructsForFreshPds(plan, &r.arrays, &r.pdMaps, &r.ldInfos, &r.ldProperties, &r.ldParameters,
                                              &r.spans, &r.mbox);
    if (status == 0)
        status = sendPlan(*this, plan, r);
    DEBUG_LOG(3, "ConfigDataManager::commitConfig Exiting retCode:%d", status);
    return status;
}

int ConfigDataManager::commitConfig(UnCfgdVdOnFreeSpOnPd& plan)
{
    DEBUG_LOG(3, "ConfigDataManager::commitConfig Entering");
    bool valid = false;
    // Unlike the overload for fresh drives, this one first asks the plan whether it can be
    // committed. A plan that answers no ends with -1 before any record is built.
    int status = plan.configValidtoCommit(&valid);
    if (status == 0 && !valid)
        status = -1;
    VdCreateRecords r;
    if (status == 0)
        status = fillConfigStructsForFreeSpaceOnDrives(plan, &r.arrays, &r.pdMaps, &r.ldInfos, &r.ldProperties,
                                                       &r.ldParameters, &r.spans, &r.mbox);
    if (status == 0)
        status = sendPlan(*this, plan, r);
    DEBUG_LOG(3, "ConfigDataManager::commitConfig Exiting retCode:%d", status);
    return status;
}

// Makes one RAID 0 virtual drive from each drive of the first list, all in a single command.
// Settings the caller did not give are looked up by drive type, so an SSD and a rotating drive in
// the same list may get different ones. The reply goes to the caller through ldRefArray and is not
// freed here.
int ConfigDataManager::commitR0EachConfig(UnCfgdVdOnFreshPd& plan, _ADD_VD_EACH_PROPS& props,
                                          QK8_REF_ARRAY** ldRefArray)
{
    DEBUG_LOG(3, "ConfigDataManager::commitR0EachConfig Entering");
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    ArkLIBFacadeConfig* f = ArkLIBFacadeConfig::getInstance();
    ArrayList<ArrayList<PhysicalDevice*>*>* lists = *plan.getPdListList();
    if (!cdm || !getInstance(controllerPtr_) || !lists || !lists->getCount() || !lists->get(0) || !ldRefArray)
        return -1;
    ArrayList<PhysicalDevice*>* pds = lists->get(0);
    const U16 n = pds->getCount();
    if (!n)
        return -1;
    const ArrayList<char*>* names = plan.getR0EachNameList();
    auto* each = new vdplan::R0EachDrive[n];
    int status = 0;
    for (U16 i = 0; i < n && status == 0; ++i) {
        PhysicalDevice* pd = pds->get(i);
        vdplan::R0EachDrive& d = each[i];
        status = pd ? pd->getDeviceId(&d.drive.deviceId) : -1;
        if (status == 0)
            status = pd->getSeqNum(&d.drive.seqNum);
        if (status == 0)
            status = pd->getCoercedSize(&d.drive.coercedSize);
        if (status == 0)
            status = pd->getBlockSize(&d.drive.blockSize);
        if (status != 0)
            break;
        U8 type = defaultsTypeOf(pd);
        // The defaults for both cache policies are written into props, while the given flags stay
        // false, so each drive looks them up again. Afterwards props holds the values of the last
        // drive handled.
        if (!props.isWrPolicyGiven)
            cdm->getDefaultWriteCachePol(type, props.wrPolicy);
        if (!props.isRdPolicyGiven)
            cdm->getDefaultReadCachePol(type, props.rdPolicy);
        // getCachePolicy reads the plan, so the policies of this drive must be stored there first.
        // The plan keeps those of the last drive.
        plan.setWrPolicy(props.wrPolicy);
        plan.setRdPolicy(props.rdPolicy);
        status = getCachePolicy(plan, &d.cachePolicy);
        // From here on the values go straight into the entry of this drive, and a missing one is
        // replaced there, leaving props as it is.
        d.stripCode = props.strpSz;
        if (!props.isStrpSzGiven)
            cdm->getDefaultStripSize(type, d.stripCode);
        d.dcPolicy = props.pdCache;
        if (!props.isPdCacheGiven)
            cdm->getDefaultPDCache(type, d.dcPolicy);
        d.cbSize = props.cbsizevalue;
        d.cbMode = props.cbmodevalue;
        if (!props.isCbGiven) {
            cdm->getDefaultCacheBypassSize(type, d.cbSize);
            cdm->getDefaultCacheBypassMode(type, d.cbMode);
        }
        // Names are optional and matched by position: with two names for three drives, the third
        // gets nullptr.
        d.name = names && names->getCount() > i ? names->get(i) : nullptr;
    }
    VdCreateRecords r;
    // The cache argument is 0 because each entry already carries its own cache policy byte.
    if (status == 0)
        status = vdplan::fillR0Each(plan.settings(0), each, n, r);
    // The entries are needed only while the records are built, so they go here on success and
    // failure alike.
    delete[] each;
    if (status == 0) {
        status = f->createVirtualDisk(static_cast<U32>(m_TriModeCtrlId), r.arrays, r.pdMaps, r.ldInfos, r.ldProperties,
                                      r.ldParameters, r.spans, ldRefArray, r.mbox);
        r.release();
    }
    DEBUG_LOG(3, "ConfigDataManager::commitR0EachConfig Exiting retCode:%d", status);
    return status;
}

// Checks that the drive lists fit the drive group before a plan uses its free space. There must be
// as many lists as arrays, the drives must lead back to this group, and all arrays must have the
// same free slots. The first check that fails gives the status.
int ConfigDataManager::verfyDgAndPdsForCfgCreation(ArrayList<ArrayList<PhysicalDevice*>*>* lists, DiskGroup* dg)
{
    if (!lists || !dg)
        return -1;
    ReArrayList* arrays = nullptr;
    if (dg->getArrayList(&arrays) != 0 || !arrays)
        return kNoSpans;
    if (static_cast<U8>(arrays->getCount()) != static_cast<U8>(lists->getCount()))
        return kPdNotConsistent;
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        if (!arrays->get(i))
            return kDgNotFound;
        bool found = false;
        for (U16 j = 0; j < lists->getCount() && !found; ++j) {
            ArrayList<PhysicalDevice*>* l = lists->get(j);
            // The first drive speaks for its whole list. An empty list, or one that starts with
            // null, is passed over and not treated as an error.
            if (!l || !l->getCount() || !l->get(0))
                continue;
            Array* a = nullptr;
            if (l->get(0)->getArray(&a) != 0 || !a)
                return kNoSpans;
            DiskGroup* owner = nullptr;
            if (a->getDiskGroup(&owner) != 0 || !owner)
                return kDgNotFound;
            found = owner == dg;
        }
        if (!found)
            return kNoSpans;
    }
    // Comparing each array with the first is enough, since arrays that all match the first also
    // match each other. A group of one array passes without a comparison.
    for (U16 i = 1; i < arrays->getCount(); ++i) {
        int status = compArraysForMatchingFreeSlots(arrays->get(0), arrays->get(i));
        if (status != 0)
            return status;
    }
    return 0;
}

// Two arrays match when they have the same number of free extents and each extent of the first has
// an equal one in the second, in whatever order. Equal means same start and same length: (0, 100)
// and (500, 50) against (0, 100) and (500, 60) gives kMsgNoFreeSpace. An array without free space
// never matches.
int ConfigDataManager::compArraysForMatchingFreeSlots(Array* first, Array* second)
{
    ArrayList<ArraySpaceInfo*>* a = nullptr;
    ArrayList<ArraySpaceInfo*>* b = nullptr;
    int status = kMsgNoFreeSpace;
    if (first && second && first->getFreeSpaceInfo(&a) == 0 && second->getFreeSpaceInfo(&b) == 0 && a && b &&
        a->getCount() && a->getCount() == b->getCount()) {
        status = 0;
        for (U16 i = 0; i < a->getCount() && status == 0; ++i) {
            bool match = false;
            for (U16 j = 0; j < b->getCount() && !match; ++j)
                match = *a->get(i) == *b->get(j);
            if (!match)
                status = kMsgNoFreeSpace;
        }
    }
    // getFreeSpaceInfo gave both lists away with their entries, so they are deleted here whatever
    // the comparison found.
    deleteWithElements(a);
    deleteWithElements(b);
    return status;
}

// Without a list of virtual drives no id counts as taken. Null entries and virtual drives without
// an id are passed over.
bool ConfigDataManager::isTargetIdAlreadyUsed(U8 targetId)
{
    VdList* vds = getVdList();
    if (!vds)
        return false;
    for (U16 i = 0; i < vds->getCount(); ++i) {
        auto* id = vds->get(i) ? static_cast<VdId*>(vds->get(i)->getId()) : nullptr;
        if (id && id->getTargetId() == targetId)
            return true;
    }
    return false;
}

// Each of the 240 ids is looked up among the virtual drives, and the first unused one is handed
// out: with 0, 1 and 3 taken it is 2. If all are taken the result is -1.
int ConfigDataManager::getAvailableTargetId(U8* targetId)
{
    bool used[240] = {};
    for (U16 t = 0; t < 240; ++t)
        used[t] = isTargetIdAlreadyUsed(static_cast<U8>(t));
    return vdplan::firstFreeTargetId(used, targetId) ? 0 : -1;
}

int ConfigDataManager::readConfig(json::Object&)
{
    // The update runs only when the firmware's configuration can be read. The return value is 0 in
    // both cases, so it does not tell the caller whether the update ran.
    if (readFirmwareConfig(static_cast<U32>(m_TriModeCtrlId)) == 0)
        updateConfig(controllerPtr_, false, false, true, false, false);
    return 0;
}
