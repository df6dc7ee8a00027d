// Plans of virtual drives on fresh drives and in free space: their drive lists,
// sizes, checks and the settings their records carry.
#include "data/config/UnConfiguredVd.h"

#include <cstring>

#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "output/DebugFileLogger.h"

namespace {

// Fifteen characters and the terminator fill the 16 bytes of vdName_.
constexpr U32 kMaxNameLength = 15;
// Size of the count buffers on the stack; driveCounts gets it as its maximum and refuses a drive
// group with more arrays.
constexpr U16 kMaxArrays = 256;

// The drive-group level of a spanned level for the per-span limits.
bool evenOnly(U8 level)
{
    // Only the two mirrored levels need an even number of drives; setPdPerSpan rounds down by this
    // test and validatePdLst refuses by it.
    return level == VD_PLAN_RAID1 || level == VD_PLAN_RAID10;
}

}  // namespace

UnConfiguredVd::UnConfiguredVd(Controller* controller, U8 strpSz, U8 cachePolicy, U8 wrPolicy, U8 rdPolicy)
    : controllerPtr_(controller), strpSz_(strpSz), cachePolicy_(cachePolicy), rdPolicy_(rdPolicy), wrPolicy_(wrPolicy)
{
}

int UnConfiguredVd::setName(const char* name)
{
    // Tested before the buffer is touched, so a refused name leaves the earlier one in place.
    if (!name || strlen(name) > kMaxNameLength)
        return -1;
    // Clearing the whole field keeps the name terminated and removes the tail of a longer earlier
    // name: "data" set over "database" leaves no "base" behind.
    memset(vdName_, 0, sizeof vdName_);
    memcpy(vdName_, name, strlen(name));
    return 0;
}

// Hands out the plan's own buffer, not a copy: the pointer lives as long as the plan and its text
// changes with the next setName.
int UnConfiguredVd::getName(char** name)
{
    *name = vdName_;
    return 0;
}

// Keeps the pointer only; the plan does not release the id, so the id has to outlive its use here.
int UnConfiguredVd::setVdId(VdId* id)
{
    if (!id)
        return -1;
    vdIdPtr_ = id;
    return 0;
}

int UnConfiguredVd::getVdId(VdId** id)
{
    *id = vdIdPtr_;
    return 0;
}

// Sets the bits from strpSz_ upward: code 9 clears the low nine bits and leaves ~511. Codes of 64
// and more give 0, because shifting a 64-bit value that far is undefined.
int UnConfiguredVd::getPdBlkSzMask(U64* mask)
{
    *mask = strpSz_ < 64 ? ~0ull << strpSz_ : 0;
    return 0;
}

// Returns 0 even for a code outside the table; the caller has to recognise 0xFFFFFFFF in *kiB.
// Code 9 gives 256.
int UnConfiguredVd::getStripeSize(U32 code, U32* kiB)
{
    *kiB = vdplan::stripeKiB(code);
    return 0;
}

// Reads the opposite of its name: 0 means the size is large enough, 1 that it is too small.
int UnConfiguredVd::isGreaterThanMinVdSize(U64 sizeKiB, U16 numDrives, U8 level, U32 stripCode, U8 spanDepth)
{
    return vdplan::isGreaterThanMinVdSize(sizeKiB, numDrives, level, stripCode, spanDepth);
}

// cachePolicy_, rdPolicy_ and wrPolicy_ are not copied. The caller folds what it wants of them
// into cacheByte first, for which vdplan::cachePolicyByte combines a read and a write policy.
VdCreateSettings UnConfiguredVd::settings(U8 cacheByte) const
{
    VdCreateSettings s;
    s.level = raidLevel_;
    s.stripCode = strpSz_;
    s.blockSize = blockSize_;
    s.size = vdSizeToConfigure_;
    s.cachePolicy = cacheByte;
    s.dcPolicy = dcPolicy_;
    memcpy(s.name, vdName_, sizeof s.name);
    s.psPolicy = powerSavingPolicy_;
    s.noBGI = noAutoBGI_;
    s.unmap = unmap_;
    s.wsUnmap = wsUnmap_;
    s.cbSize = cbsizeType_;
    s.cbMode = cbmodeType_;
    s.initState = initState_;
    s.encryptionType = encryptionType_;
    s.reusePersistentId = reusePersistentId_;
    s.noAutoAssign = noAutoAssign_;
    return s;
}

// ---------------------------------------------------------------------------
// On fresh drives.

UnCfgdVdOnFreshPd::~UnCfgdVdOnFreshPd()
{
    // Releases the filtered list only; the span lists behind pdListListPtr_ stay with whoever set
    // them through getPdListList.
    delete configurablePdListPtr_;
}

UnCfgdVdOnFreshPd* UnCfgdVdOnFreshPd::create(Controller* controller)
{
    if (!CtrlDataManager::getInstance(controller))
        return nullptr;
    // Starts with stripe code 9, which is 256 KiB, and zero policies. The level is still not set,
    // and the valid-size methods return -1 until setRaidLevel has run.
    return new UnCfgdVdOnFreshPd(controller, 9, 0, 0, 0);
}

int UnCfgdVdOnFreshPd::setPdPerSpan(U8 n)
{
    // Clears the lowest bit for mirrored levels: 5 becomes 4, and 1 becomes 0, which getPdPerSpan
    // reports as not set. A level set afterwards does not correct a count stored earlier.
    pdPerSpan_ = evenOnly(raidLevel_) ? static_cast<U8>(n & ~1u) : n;
    return 0;
}

int UnCfgdVdOnFreshPd::getPdPerSpan(U8* n)
{
    if (!pdPerSpan_)
        return -1;
    *n = pdPerSpan_;
    return 0;
}

// Rebuilds the list of drives that can take a new configuration. The plan keeps ownership: the
// next call or the destructor frees the list, so a pointer from an earlier call must not be used
// after that.
int UnCfgdVdOnFreshPd::getConfigurablePdList(ArrayList<PhysicalDevice*>** out)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (!config)
        return -1;
    ArrayList<PhysicalDevice*>* unconfigured = nullptr;
    int status = config->getUncfgPdList(&unconfigured);
    if (status != 0)
        return status;
    if (!unconfigured)
        return -1;
    // The former list is dropped only after the query has succeeded, so a failed query leaves the
    // earlier result usable.
    delete configurablePdListPtr_;
    configurablePdListPtr_ = new ArrayList<PhysicalDevice*>(4);
    bool broken = false;
    // A null entry spoils the whole result, while a drive that is not configurable, or whose check
    // fails, is merely left out.
    for (U16 i = 0; i < unconfigured->getCount() && !broken; ++i) {
        PhysicalDevice* pd = unconfigured->get(i);
        bool ok = false;
        if (!pd)
            broken = true;
        else if (pd->isConfigurable(&ok, nullptr) == 0 && ok)
            configurablePdListPtr_->add(pd);
    }
    delete unconfigured;
    // An empty result counts as a failure. Resetting the pointer makes isPdValid and interfaceList
    // see that there is no list, and keeps the destructor from freeing it twice.
    if (broken || !configurablePdListPtr_->getCount()) {
        delete configurablePdListPtr_;
        configurablePdListPtr_ = nullptr;
        return -1;
    }
    *out = configurablePdListPtr_;
    return 0;
}

// Filters the list that getConfigurablePdList has built, so that method has to run first. The new
// list belongs to the caller.
int UnCfgdVdOnFreshPd::interfaceList(U8 iface, ArrayList<PhysicalDevice*>** out)
{
    if (!configurablePdListPtr_)
        return -1;
    auto* list = new ArrayList<PhysicalDevice*>(4);
    for (U16 i = 0; i < configurablePdListPtr_->getCount(); ++i) {
        U8 got = 0;
        PhysicalDevice* pd = configurablePdListPtr_->get(i);
        if (pd->getDeviceInterface(&got) == 0 && got == iface)
            list->add(pd);
    }
    // No match is still a success, but *out is not written: the caller sets its pointer to null
    // beforehand to tell the two apart.
    if (!list->getCount()) {
        delete list;
        return 0;
    }
    *out = list;
    return 0;
}

int UnCfgdVdOnFreshPd::getSasPdList(ArrayList<PhysicalDevice*>** out)
{
    return interfaceList(1, out);
}

int UnCfgdVdOnFreshPd::getSataPdList(ArrayList<PhysicalDevice*>** out)
{
    return interfaceList(2, out);
}

int UnCfgdVdOnFreshPd::getMinPdSzIntheLst(ArrayList<PhysicalDevice*>* list, U64* min)
{
    if (!list)
        return -1;
    // Tells a list without a usable drive, which fails, from one whose smallest size is really 0.
    // Null entries are skipped, but a size that cannot be read ends the scan with its status.
    bool any = false;
    U64 least = 0;
    for (U16 i = 0; i < list->getCount(); ++i) {
        PhysicalDevice* pd = list->get(i);
        if (!pd)
            continue;
        U64 size = 0;
        int status = pd->getCoercedSize(&size);
        if (status != 0)
            return status;
        if (!any || size < least)
            least = size;
        any = true;
    }
    if (!any)
        return -1;
    *min = least;
    return 0;
}

// The smallest of the lists' own minima: lists of 100 and 90, and of 80 and 120, give 80. One
// missing or empty list fails the whole call and leaves *min unwritten.
int UnCfgdVdOnFreshPd::getMinPdSzInAllLsts(ArrayList<ArrayList<PhysicalDevice*>*>* lists, U64* min)
{
    if (!lists || !lists->getCount())
        return -1;
    U64 least = ~0ull;
    for (U16 i = 0; i < lists->getCount(); ++i) {
        U64 m = 0;
        int status = lists->get(i) ? getMinPdSzIntheLst(lists->get(i), &m) : -1;
        if (status != 0)
            return status;
        if (m < least)
            least = m;
    }
    *min = least;
    return 0;
}

int UnCfgdVdOnFreshPd::describeSpans(ArrayList<VdCreateDriveList*>* spans)
{
    if (!pdListListPtr_ || !pdListListPtr_->getCount())
        return -1;
    for (U16 i = 0; i < pdListListPtr_->getCount(); ++i) {
        ArrayList<PhysicalDevice*>* list = pdListListPtr_->get(i);
        if (!list || !list->getCount())
            return -1;
        auto* drives = new VdCreateDriveList(list->getCount());
        // Handed to the caller's container before it is filled, so a return from the middle of the
        // loop does not lose it.
        spans->add(drives);
        for (U16 j = 0; j < list->getCount(); ++j) {
            PhysicalDevice* pd = list->get(j);
            if (!pd)
                return -1;
            VdCreateDrive d;
            int status = pd->getDeviceId(&d.deviceId);
            // Each read runs only if the one before it succeeded, so the first failure is the
            // status returned.
            if (status == 0)
                status = pd->getSeqNum(&d.seqNum);
            if (status == 0)
                status = pd->getCoercedSize(&d.coercedSize);
            if (status == 0)
                status = pd->getBlockSize(&d.blockSize);
            if (status != 0)
                return status;
            // The state is optional and its status is not checked: fillFresh does not use fwState,
            // only fillFreeSpace writes it to its records.
            pd->getFwState(&d.fwState);
            drives->add(d);
        }
    }
    return 0;
}

namespace {

// Span descriptions, released with the object.
struct Spans {
    // Deleting the drive lists at the end of the scope covers each early return after
    // describeSpans, including its own partial results.
    ArrayList<VdCreateDriveList*> lists{4};
    ~Spans() { deleteElements(lists); }
};

}  // namespace

// Callers have to look at *valid as well as the status, since a spanned level without a drive
// count per span returns 0 with *valid false.
int UnCfgdVdOnFreshPd::validatePdLst(bool* valid)
{
    *valid = false;
    if (!pdListListPtr_ || raidLevel_ == VD_PLAN_LEVEL_NOT_SET)
        return -1;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    if (!cdm)
        return -1;
    bool spanned = CtrlDataManager::isMultiSpanRaidLevel(raidLevel_);
    if (spanned && !pdPerSpan_)
        return 0;
    U16 lists = pdListListPtr_->getCount();
    // A single list at RAID 10 is one mirror, so its drive count is not compared with pdPerSpan_.
    // The test above has already run, though, so that count may still have to be set.
    if (lists == 1 && raidLevel_ == VD_PLAN_RAID10)
        spanned = false;
    U8 minPd = 0, maxPd = 0, maxSpans = 0, minSpans = 0;
    int status = cdm->getMinPdPerSpan(&minPd, raidLevel_);
    if (status == 0)
        status = cdm->getMaxPdPerSpan(&maxPd, raidLevel_);
    if (status == 0)
        status = cdm->getMaxSpanCount(&maxSpans, raidLevel_);
    if (status == 0)
        status = cdm->getMinSpanCount(&minSpans, raidLevel_);
    if (status != 0)
        return status;
    // Lets that single-list RAID 10 through the span range below, whatever minimum the controller
    // reports.
    if (raidLevel_ == VD_PLAN_RAID10)
        minSpans = 1;
    if (lists < minSpans || lists > maxSpans)
        return -1;
    for (U16 i = 0; i < lists; ++i) {
        ArrayList<PhysicalDevice*>* l = pdListListPtr_->get(i);
        // A missing list counts as zero drives and is left to the limits below.
        U16 n = l ? l->getCount() : 0;
        if (evenOnly(raidLevel_) && n % 2)
            return -1;
        if (spanned && n != pdPerSpan_)
            return -1;
        // RAID 00 is exempt from the controller's limits per span; the span count and, when
        // spanned, the equal drive counts still apply to it.
        if (raidLevel_ != VD_PLAN_RAID00 && (n < minPd || n > maxPd))
            return -1;
    }
    *valid = true;
    return 0;
}

// Adds up the spans in drive blocks, not in the 4096-byte blocks of the commit; fillFresh converts
// the figure before comparing it.
int UnCfgdVdOnFreshPd::getAvailableVdSize(U64* available)
{
    if (!ConfigDataManager::getInstance(controllerPtr_))
        return -1;
    CtrlDataManager* cdm = CtrlDataManager::getInstance(controllerPtr_);
    bool srl03 = false;
    int status = cdm ? cdm->isSRL03Supported(&srl03) : -1;
    if (status != 0)
        return status;
    Spans spans;
    status = describeSpans(&spans.lists);
    if (status != 0)
        return status;
    return vdplan::availableOnFresh(raidLevel_, strpSz_, spans.lists, available);
}

int UnCfgdVdOnFreshPd::getValidVdSizeForUsrGvnSize(U64* valid)
{
    if (raidLevel_ == VD_PLAN_LEVEL_NOT_SET)
        return -1;
    U64 available = 0;
    int status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    // A request for everything is returned as it stands, without rounding and without
    // validatePdLst.
    if (vdSizeToConfigure_ == available) {
        *valid = vdSizeToConfigure_;
        return 0;
    }
    return getValidVdSizeForGvnSize(valid, vdSizeToConfigure_);
}

int UnCfgdVdOnFreshPd::getValidVdSizeForGvnSize(U64* valid, U64 given)
{
    if (!pdListListPtr_ || raidLevel_ == VD_PLAN_LEVEL_NOT_SET || !pdListListPtr_->getCount() ||
        !pdListListPtr_->get(0) || !pdListListPtr_->get(0)->getCount() || !pdListListPtr_->get(0)->get(0))
        return -1;
    bool ok = false;
    int status = validatePdLst(&ok);
    // The lists can be refused with status 0, which must not look like success here, so it becomes
    // -1.
    if (!ok)
        return status ? status : -1;
    Spans spans;
    status = describeSpans(&spans.lists);
    if (status != 0)
        return status;
    return vdplan::validOnFresh(raidLevel_, strpSz_, spans.lists, given, valid);
}

// ---------------------------------------------------------------------------
// In free space.

UnCfgdVdOnFreeSpOnPd* UnCfgdVdOnFreeSpOnPd::create(Controller* controller, DiskGroup* dg)
{
    if (!controller || !dg)
        return nullptr;
    return new UnCfgdVdOnFreeSpOnPd(controller, 9, 0, 0, 0, dg);
}

int UnCfgdVdOnFreeSpOnPd::setArrSpaceInfo(ArraySpaceInfo* extent)
{
    // The extent is borrowed and has to outlive the plan. Until one is set, getAvailableVdSize
    // returns -1.
    if (!extent)
        return -1;
    arrSpaceInfoPtr_ = extent;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getArrSpaceInfo(ArraySpaceInfo** extent)
{
    if (!extent)
        return -1;
    *extent = arrSpaceInfoPtr_;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::driveCounts(U16* counts, U16 max, U16* arrays)
{
    ReArrayList* list = nullptr;
    int status = dskGrpPtr_ ? dskGrpPtr_->getArrayList(&list) : -1;
    if (status != 0)
        return status;
    // Checked before the loop, since counts has room for max entries only.
    if (!list || list->getCount() > max)
        return -1;
    for (U16 i = 0; i < list->getCount(); ++i) {
        Array* a = list->get(i);
        if (!a)
            return -1;
        PdList* pds = nullptr;
        status = a->getPdList(&pds);
        if (status != 0)
            return status;
        // Counts of earlier arrays may be written by now; the zero in *arrays tells the caller to
        // ignore them.
        if (!pds) {
            *arrays = 0;
            return 0;
        }
        counts[i] = pds->getCount();
    }
    *arrays = list->getCount();
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getAvailableVdSize(U64* available)
{
    if (!arrSpaceInfoPtr_ || !dskGrpPtr_ || raidLevel_ == VD_PLAN_LEVEL_NOT_SET)
        return -1;
    U16 counts[kMaxArrays] = {}, arrays = 0;
    int status = driveCounts(counts, kMaxArrays, &arrays);
    // Without counts this returns 0 and leaves *available alone. configValidtoCommit starts from 0
    // and therefore refuses any size in that case.
    if (status != 0 || !arrays)
        return status;
    return vdplan::availableInFreeSpace(raidLevel_, arrSpaceInfoPtr_->getNumberOfBlocks(), counts, arrays, available);
}

int UnCfgdVdOnFreeSpOnPd::getValidVdSizeForUsrGvnSize(U64* valid)
{
    if (raidLevel_ == VD_PLAN_LEVEL_NOT_SET)
        return -1;
    U64 available = 0;
    // Run for its checks: it fails without an extent or a drive group. The limit itself is applied
    // to the drive share in validInFreeSpace.
    int status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    return getValidVdSizeForGvnSize(valid, vdSizeToConfigure_);
}

int UnCfgdVdOnFreeSpOnPd::getValidVdSizeForGvnSize(U64* valid, U64 given)
{
    if (raidLevel_ == VD_PLAN_LEVEL_NOT_SET || !dskGrpPtr_)
        return -1;
    ReArrayList* list = nullptr;
    int status = dskGrpPtr_->getArrayList(&list);
    if (status != 0)
        return status;
    VdList* vds = nullptr;
    // The block size comes from the first virtual drive of the first array, so a drive group
    // without one cannot be sized here.
    if (!list || !list->getCount() || !list->get(0) || list->get(0)->getVdList(&vds) != 0 || !vds || !vds->getCount() ||
        !vds->get(0))
        return -1;
    U16 blockSize = 0;
    vds->get(0)->getBlockSizeOfVd(&blockSize);
    U16 counts[kMaxArrays] = {}, arrays = 0;
    status = driveCounts(counts, kMaxArrays, &arrays);
    if (status != 0 || !arrays)
        return status;
    // With no extent set the limit is the largest U64, and rounding up is not held back. Only a
    // direct call gets this far without one.
    U64 extent = arrSpaceInfoPtr_ ? arrSpaceInfoPtr_->getNumberOfBlocks() : ~0ull;
    return vdplan::validInFreeSpace(raidLevel_, strpSz_, blockSize, extent, counts, arrays, given, valid);
}

int UnCfgdVdOnFreeSpOnPd::configValidtoCommit(bool* valid)
{
    *valid = false;
    U64 available = 0;
    int status = getAvailableVdSize(&available);
    if (status != 0)
        return status;
    if (!vdSizeToConfigure_ || vdSizeToConfigure_ > available)
        return -1;
    U64 size = 0;
    status = getValidVdSizeForUsrGvnSize(&size);
    if (status != 0)
        return status;
    // Only a size that rounding leaves unchanged may be committed. A request of 1000 that rounds
    // to 1024 is refused, so the caller stores the valid size with setSize first.
    if (size != vdSizeToConfigure_)
        return -1;
    *valid = true;
    return 0;
}

int UnCfgdVdOnFreeSpOnPd::getConfigurableFreeSpaceList(ArrayList<ArraySpaceInfo*>** out)
{
    if (!out || !dskGrpPtr_)
        return -1;
    ReArrayList* list = nullptr;
    int status = dskGrpPtr_->getArrayList(&list);
    if (status != 0)
        return status;
    if (!list || !list->getCount() || !list->get(0))
        return -1;
    // The first array stands for the whole drive group; the extents of the others are not read.
    Array* first = list->get(0);
    status = first->getFreeSpaceInfo(out);
    if (status != 0 || !*out)
        return status ? status : -1;
    auto* hmg = dynamic_cast<ArrayHmg*>(first);
    for (U16 i = 0; i < (*out)->getCount(); ++i) {
        ArraySpaceInfo* e = (*out)->get(i);
        if (!e)
            return -1;
        U64 total = 0;
        // Only the status counts, the total is dropped: an ArrayHmg must be able to give the full
        // space of each extent. For other arrays the loop just looks for null entries.
        status = hmg ? hmg->getFullSpaceInElement(e, &total) : 0;
        if (status != 0)
            return status;
    }
    return 0;
}

namespace {

// Gives null as soon as one link from drive group to array to virtual drive is missing, so both
// callers below need a single test.
VirtualDisk* firstVdOf(DiskGroup* dg)
{
    ReArrayList* list = nullptr;
    VdList* vds = nullptr;
    if (!dg || dg->getArrayList(&list) != 0 || !list || !list->getCount() || !list->get(0) ||
        list->get(0)->getVdList(&vds) != 0 || !vds || !vds->getCount())
        return nullptr;
    return vds->get(0);
}

}  // namespace

// Takes the type of the first virtual drive as that of the group; a group without one gives -1 and
// leaves *type unwritten.
int UnCfgdVdOnFreeSpOnPd::getDGEncryptionType(U8* type)
{
    VirtualDisk* vd = firstVdOf(dskGrpPtr_);
    return vd ? vd->getEncryptionType(type) : -1;
}

// Tells only whether there is a first virtual drive, 0 for yes and -1 for no; the drive itself is
// not returned.
int UnCfgdVdOnFreeSpOnPd::getDGFirstVD()
{
    return firstVdOf(dskGrpPtr_) ? 0 : -1;
}
