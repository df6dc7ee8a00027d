// Arrays: their links, queries, resize to the smallest drive, the extent map and the
// free extents, and the drive-group sizes over them.
#include "data/config/Array.h"

#include <cinttypes>
#include <cstdio>

#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/RaidLevels.h"
#include "data/config/Spare.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"

// A field of the array's record; -1 for an array without one (a missing array).
template <class T, class Pick>
static int recordField(QK8_QKARRAY* record, T* out, Pick pick)
{
    // The test comes before pick runs, because pick reads through the record. On this path *out
    // keeps whatever the caller put there.
    if (record == nullptr) {
        return -1;
    }
    *out = static_cast<T>(pick(*record));
    return 0;
}

// The id is kept a second time under its own type because toString needs getArrayRef from it. The
// record pointer starts out null, so the object reports a missing array until setQkArray supplies
// a record.
ArrayDataQki::ArrayDataQki(Controller* controller, ArrayIdQki* id) : ArrayData(controller, id), arrayIdQkiPtr_(id) {}

int ArrayDataQki::getSize(U64* size)
{
    return recordField(qkArrayPtr_, size, [](const QK8_QKARRAY& r) { return r.sizeInBlocksPerAu; });
}

int ArrayDataQki::getArrRef(U16* ref)
{
    return recordField(qkArrayPtr_, ref, [](const QK8_QKARRAY& r) { return r.ref.qkArrRef.index; });
}

int ArrayDataQki::getArrSeqNum(U16* seq)
{
    return recordField(qkArrayPtr_, seq, [](const QK8_QKARRAY& r) { return r.ref.qkArrRef.seqNum; });
}

int ArrayDataQki::getArrBlockSize(U16* blockSize)
{
    return recordField(qkArrayPtr_, blockSize, [](const QK8_QKARRAY& r) { return r.userDataBlockSize; });
}

// The limit belongs to the controller and not to the record, so this also answers for an array
// without a record. The method of the same name in Array lets the query through only when the
// array is present.
int ArrayDataQki::getMaxVdAllowedOnArray(U8* max)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    return ctrl ? ctrl->getMaxLdPerArray(max) : -1;
}

// Missing means here that there is no record. Array::isArrMissing judges by the drives instead,
// and does not consult this method.
int ArrayDataQki::isArrMissing(bool* missing)
{
    *missing = qkArrayPtr_ == nullptr;
    return 0;
}

int ArrayDataQki::reSizeArray(U64* size)
{
    if (qkArrayPtr_ == nullptr) {
        return -1;
    }
    // The size goes into the record in place before the command is built, because that same record
    // is what the facade gets to send.
    qkArrayPtr_->sizeInBlocksPerAu = *size;
    DCMD_MBOX mbox{};
    mbox.w[0] = qkArrayPtr_->ref.ref;
    // The command needs the numeric controller id, which is read through TriModeCtrlId. For
    // another kind of id the cast gives null and nothing is sent.
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    ArkLIBFacadeConfig* facade = ArkLIBFacadeConfig::getInstance();
    if (id == nullptr) {
        return -1;
    }
    return facade->reSizeArray(id->getCtrlId(), mbox, qkArrayPtr_);
}

// The ref prints with at least two hex digits: 5 gives 0x05 and 0x1ab prints in full. A four-digit
// ref needs 24 bytes with the newline and the terminator, so it fits the buffer.
std::string ArrayDataQki::toString()
{
    if (arrayIdQkiPtr_ == nullptr) {
        return {};
    }
    char text[32];
    std::snprintf(text, sizeof text, "Span Reference: 0x%.2x\n", arrayIdQkiPtr_->getArrayRef());
    return text;
}

std::string ArraySpaceInfo::toString() const
{
    char text[160];
    std::snprintf(text, sizeof text, "Start: 0x%" PRIx64 "(%" PRId64 "MB)\t Size: 0x%" PRIx64 "(%" PRId64 "MB) \n",
                  startBlock_, static_cast<S64>(startBlock_ / 2048), noOfBlocks_, static_cast<S64>(noOfBlocks_ / 2048));
    return text;
}

// Data of another kind gives nullptr and no array. The methods of Array use arrayDataPtr_ without
// testing it, so an array must not be built around a failed cast.
RaidElement* ArrayHmg::create(RaidElementData* data, Controller* controller)
{
    auto* arrayData = dynamic_cast<ArrayData*>(data);
    return arrayData ? new ArrayHmg(arrayData, controller) : nullptr;
}

// Spares hold lists of the arrays they protect, so the array first takes itself out of the list of
// each of its spares; otherwise they would keep a pointer to freed memory. Then the three link
// lists are deleted. The drives, virtual drives and spares in them live on, and the drive group is
// only a link.
Array::~Array()
{
    if (hsListPtr_ != nullptr) {
        for (U16 i = 0; i < hsListPtr_->getCount(); ++i) {
            ReArrayList* arrays = nullptr;
            if (hsListPtr_->get(i) == nullptr || hsListPtr_->get(i)->getArrayList(&arrays) != 0) {
                continue;
            }
            for (U16 k = 0; k < arrays->getCount(); ++k) {
                if (arrays->get(k) == this) {
                    arrays->remove(k);
                    break;
                }
            }
        }
    }
    delete hsListPtr_;
    delete vdListPtr_;
    delete pdListPtr_;
}

int Array::assignDg(DiskGroup* dg)
{
    dgPtr_ = dg;
    return 0;
}

template <class L, class T>
static int appendTo(L*& list, T item)
{
    // The list is made on the first assignment, so a null list means that nothing was ever
    // assigned. getPdList and getVdList turn that into -1.
    if (list == nullptr) {
        list = new L(4);
    }
    list->add(item);
    return 0;
}

// A VD whose spans share an array, or a spare that several map entries dedicate to one
// array, is on that array once. Its entries come one after another (the spans of one VD,
// the map entries of one spare), so only the last element can repeat it; a firmware that
// repeats them would otherwise grow the list by the product of both counts.
template <class L, class T>
static int appendOnce(L*& list, T item)
{
    // Assigning A, A, B leaves A, B, while A, B, A would keep all three entries, since only the
    // last one is compared.
    if (list != nullptr && list->getCount() > 0 && list->get(list->getCount() - 1) == item) {
        return 0;
    }
    return appendTo(list, item);
}

int Array::assignVd(VirtualDisk* vd)
{
    return appendOnce(vdListPtr_, vd);
}

// Drives get no repeat test, so each call adds an entry. The capacity calculations take the count
// of this list as the number of drives in the row, so a drive must be assigned once.
int Array::assignPd(PhysicalDevice* pd)
{
    return appendTo(pdListPtr_, pd);
}

int Array::assignHs(Spare* spare)
{
    return appendOnce(hsListPtr_, spare);
}

// The caller gets the array's own list, not a copy. It must not delete it, and the pointer ends
// with the array.
int Array::getPdList(PdList** list)
{
    if (pdListPtr_ == nullptr) {
        return -1;
    }
    *list = pdListPtr_;
    return 0;
}

int Array::getVdList(VdList** list)
{
    if (vdListPtr_ == nullptr) {
        return -1;
    }
    *list = vdListPtr_;
    return 0;
}

// Unlike the drive and virtual drive getters, this one returns 0 even when no spare was assigned.
// The caller has to test the list pointer itself.
int Array::getSpareList(SpareList** list)
{
    *list = hsListPtr_;
    return 0;
}

int Array::getDiskGroup(DiskGroup** dg)
{
    if (dgPtr_ == nullptr) {
        return -1;
    }
    *dg = dgPtr_;
    return 0;
}

// One drive that answers as present makes the whole array present. A null entry or a drive whose
// query fails counts as missing, so an array where no drive answers is missing. Without a drive
// list the question cannot be decided and the result is -1.
int Array::isArrMissing(bool* missing)
{
    if (pdListPtr_ == nullptr) {
        return -1;
    }
    for (U16 i = 0; i < pdListPtr_->getCount(); ++i) {
        PhysicalDevice* pd = pdListPtr_->get(i);
        bool pdMissing = true;
        if (pd != nullptr && pd->isPdMissing(&pdMissing) == 0 && !pdMissing) {
            *missing = false;
            return 0;
        }
    }
    *missing = true;
    return 0;
}

// The array-data query of a present array.
template <class T>
static int presentQuery(Array* array, ArrayData* data, int (ArrayData::*query)(T*), T* out)
{
    // The data object is asked only after the array has proved present; a failed test is returned
    // as it is and *out stays unwritten. The member pointer still dispatches virtually, so the
    // override of the actual data class runs.
    int status = array->presentStatus();
    return status != 0 ? status : (data->*query)(out);
}

int Array::presentStatus()
{
    bool missing = false;
    int status = isArrMissing(&missing);
    if (status != 0) {
        return status;
    }
    return missing ? -1 : 0;
}

int Array::getArrRef(U16* ref)
{
    return presentQuery(this, arrayDataPtr_, &ArrayData::getArrRef, ref);
}

int Array::getArrSeqNum(U16* seq)
{
    return presentQuery(this, arrayDataPtr_, &ArrayData::getArrSeqNum, seq);
}

int Array::getMaxVdAllowedOnArray(U8* max)
{
    return presentQuery(this, arrayDataPtr_, &ArrayData::getMaxVdAllowedOnArray, max);
}

// The block size is taken from the drives and not from the record: the first drive that answers
// decides for the row. If none answers, the status of the last attempt is returned. presentStatus
// has already shown that at least one entry is a real drive, so the loop asks at least once.
int Array::getArrBlockSize(U16* blockSize)
{
    int status = presentStatus();
    if (status != 0) {
        return status;
    }
    PdList* pds = nullptr;
    status = getPdList(&pds);
    if (status != 0) {
        return status;
    }
    for (U16 i = 0; i < pds->getCount(); ++i) {
        if (pds->get(i) == nullptr) {
            continue;
        }
        status = pds->get(i)->getBlockSize(blockSize);
        if (status == 0) {
            break;
        }
    }
    return status;
}

// Whether a drive that is present holds a foreign configuration.
static int presentDriveForeign(PhysicalDevice* pd, bool* foreign, bool* asked)
{
    // The flag asked separates a drive that was skipped from one that was queried. The returned
    // status and *foreign mean something only when it is set, since a skipped drive also returns
    // 0.
    bool missing = true;
    *asked = false;
    if (pd == nullptr || pd->isPdMissing(&missing) != 0 || missing) {
        return 0;
    }
    *asked = true;
    return pd->doesPdContainFrnCfg(foreign);
}

// One foreign drive is enough, and the search stops there. The array's own drives come first, then
// its dedicated spares. A failed query on a present array drive ends the call with that status,
// whereas a failing spare is passed over.
int Array::isArrForeign(bool* foreign)
{
    PdList* pds = nullptr;
    int status = getPdList(&pds);
    if (status != 0) {
        return status;
    }
    for (U16 i = 0; i < pds->getCount(); ++i) {
        bool pdForeign = false, asked = false;
        int s = presentDriveForeign(pds->get(i), &pdForeign, &asked);
        if (!asked) {
            continue;
        }
        status = s;
        if (status != 0) {
            return status;
        }
        if (pdForeign) {
            *foreign = true;
            return 0;
        }
    }
    if (hsListPtr_ != nullptr) {
        for (U16 i = 0; i < hsListPtr_->getCount(); ++i) {
            PhysicalDevice* pd = nullptr;
            if (hsListPtr_->get(i) == nullptr || hsListPtr_->get(i)->getPd(&pd) != 0) {
                continue;
            }
            bool pdForeign = false, asked = false;
            int s = presentDriveForeign(pd, &pdForeign, &asked);
            if (!asked || s != 0) {
                continue;
            }
            status = s;
            if (pdForeign) {
                *foreign = true;
                return 0;
            }
        }
    }
    *foreign = false;
    return status;
}

// An array without virtual drives counts as optimal. Otherwise the first virtual drive in another
// state settles the answer and ends the loop.
int Array::isArrOptimal(bool* optimal)
{
    *optimal = true;
    if (vdListPtr_ == nullptr) {
        return 0;
    }
    int status = 0;
    for (U16 i = 0; i < vdListPtr_->getCount(); ++i) {
        U8 state = 0;
        if (vdListPtr_->get(i) == nullptr) {
            continue;
        }
        status = vdListPtr_->get(i)->getState(&state);
        if (status == 0 && state != QK8_LD_STATE_OPTIMAL) {
            *optimal = false;
            break;
        }
    }
    return status;
}

// A present array answers from its own record. A missing one borrows the size of the first present
// array in its drive group. When there is no group or no present array in it, the status is 0 and
// *size stays as the caller set it, so the callers below start it at 0.
int Array::getSize(U64* size)
{
    U16 ownRef = 0xFFFF;
    bool haveRef = arrayDataPtr_->getArrRef(&ownRef) == 0;
    if (!haveRef) {
        // A missing array has no record: its id names it.
        if (auto* id = dynamic_cast<ArrayIdQki*>(getId())) {
            ownRef = id->getArrayRef();
        }
    }
    bool missing = false;
    if (isArrMissing(&missing) == 0 && !missing) {
        return arrayDataPtr_->getSize(size);
    }
    if (dgPtr_ == nullptr) {
        return 0;
    }
    ReArrayList* arrays = nullptr;
    int status = dgPtr_->getArrayList(&arrays);
    if (status != 0) {
        return status;
    }
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        Array* other = arrays->get(i);
        U16 ref = 0;
        // The ref is compared besides the pointer, so a second object that names this same array
        // is not taken for a neighbour. A missing neighbour fails getArrRef and is dropped by the
        // test that follows.
        if (other == nullptr || other == this || (other->getArrRef(&ref) == 0 && ref == ownRef)) {
            continue;
        }
        bool otherMissing = true;
        if (other->isArrMissing(&otherMissing) == 0 && !otherMissing) {
            return other->getArrayData()->getSize(size);
        }
    }
    return 0;
}

int Array::getMinPdSzInArr(U64* size)
{
    PdList* pds = nullptr;
    int status = getPdList(&pds);
    if (status != 0) {
        return status;
    }
    // Zero stands for "no drive taken yet", so the first usable drive replaces it. Missing drives
    // and those that fail a query are left out: coerced sizes 900, 800 and a missing drive give
    // 800. If no drive qualifies, *size becomes 0 with status 0.
    U64 smallest = 0;
    for (U16 i = 0; i < pds->getCount(); ++i) {
        PhysicalDevice* pd = pds->get(i);
        bool missing = true;
        U16 blockSize = 0;
        U64 coerced = 0;
        if (pd == nullptr || pd->isPdMissing(&missing) != 0 || missing || pd->getBlockSize(&blockSize) != 0 ||
            pd->getCoercedSize(&coerced) != 0) {
            continue;
        }
        if (smallest == 0 || coerced < smallest) {
            smallest = coerced;
        }
    }
    *size = smallest;
    return 0;
}

// Every drive of the row gives the same number of blocks, so the smallest present drive sets the
// size for all. The data object then stores it in the record and sends it.
int Array::reSizeArray()
{
    U64 size = 0;
    int status = getMinPdSzInArr(&size);
    if (status != 0) {
        return status;
    }
    return arrayDataPtr_->reSizeArray(&size);
}

// The level of the first virtual drive stands for the whole array, so an array without virtual
// drives cannot be judged and gives -1. RAID 0 is not accepted, as it has no redundancy to rebuild
// from.
int ArrayHmg::isArrayRebuildAble(bool* rebuildable)
{
    if (vdListPtr_ == nullptr || vdListPtr_->getCount() == 0 || vdListPtr_->get(0) == nullptr) {
        return -1;
    }
    U8 prl = 0;
    int status = vdListPtr_->get(0)->getPrl(&prl);
    if (status != 0) {
        return status;
    }
    *rebuildable = prl == QK8_PRL_RAID1 || prl == QK8_PRL_RAID5 || prl == QK8_PRL_RAID6;
    return 0;
}

// A comparison cannot report an error, so a null entry or a failed start block query counts as
// equal; getSpaceUsageInfo asks again afterwards and fails the map there. The starts are compared
// and not subtracted, because a 64-bit difference would not fit the int result.
int vdStartBlockSortFunc(VirtualDisk** a, VirtualDisk** b)
{
    U64 first = 0, second = 0;
    if (a == nullptr || b == nullptr || *a == nullptr || *b == nullptr || (*a)->getStartBlock(&first) != 0 ||
        (*b)->getStartBlock(&second) != 0) {
        return 0;
    }
    return first < second ? -1 : 1;
}

namespace {

void freeMap(ArrayList<ArraySpaceInfo*>* map)
{
    // The entries go with the list, but the virtual drives they point to are not theirs and stay.
    deleteWithElements(map);
}

}  // namespace

// Builds the map by walking the virtual drives in order of start block with a running position. A
// gap before a drive becomes a free extent, the drive itself a used one, and what remains up to
// the array's end a last free one. *out is written only on success, and every failure after the
// map exists frees it. An array that never had a virtual drive assigned gives -1.
int Array::getSpaceUsageInfo(ArrayList<ArraySpaceInfo*>** out)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    bool srl03 = false;
    int status = ctrl ? ctrl->isSRL03Supported(&srl03) : -1;
    if (status != 0) {
        return status;
    }
    status = presentStatus();
    if (status != 0) {
        return status;
    }
    if (vdListPtr_ == nullptr) {
        return -1;
    }
    // The sort works on a copy, because other methods take the level from the first entry of the
    // array's own list and must not see it reordered.
    VdList vds(4);
    for (U16 i = 0; i < vdListPtr_->getCount(); ++i) {
        vds.add(vdListPtr_->get(i));
    }
    if (vds.getCount() == 1) {
        VirtualDisk* vd = vds.get(0);
        U8 srl = 0;
        if (vd == nullptr || vd->getSrl(&srl) != 0) {
            return -1;
        }
        // A single virtual drive of this kind is reported as one extent with its own start and
        // size, unscaled. No free extent is added, so getFreeSpaceInfo then returns kNoFreeSpace.
        if (srl == QK8_SRL_SPANNED) {
            U64 start = 0, size = 0;
            if (vd->getStartBlock(&start) != 0) {
                return -1;
            }
            status = vd->getSize(&size);
            if (status != 0) {
                return status;
            }
            auto* map = new ArrayList<ArraySpaceInfo*>(4);
            map->add(new ArraySpaceInfo(start, size, vd));
            *out = map;
            return 0;
        }
    }
    vds.sort(vdStartBlockSortFunc);
    U16 blockSize = 0;
    getArrBlockSize(&blockSize);
    U64 end = 0;
    status = getSize(&end);
    if (status != 0) {
        return status;
    }
    const bool small = blockSize == 512;
    // Eight 512-byte blocks make one 4 KB extent unit, so an array of 80000 such blocks ends at
    // unit 10000. With other block sizes the value is used as it is.
    if (small) {
        end >>= 3;
    }
    auto* map = new ArrayList<ArraySpaceInfo*>(4);
    U64 position = 0;
    for (U16 i = 0; i < vds.getCount(); ++i) {
        VirtualDisk* vd = vds.get(i);
        U64 start = 0, size = 0;
        U8 prl = 0, depth = 0, perSpan = 0;
        // A span depth of 0 is refused here because the size is divided by it below.
        if (vd == nullptr || vd->getStartBlock(&start) != 0 || vd->getSize(&size) != 0 || vd->getPrl(&prl) != 0 ||
            vd->getSpanDepth(&depth) != 0 || depth == 0) {
            freeMap(map);
            return -1;
        }
        // The start is scaled like the end, so that both can be compared with position. The size
        // is not shifted.
        if (start != 0 && small) {
            start >>= 3;
        }
        // With position 0 and a start of 1000, a free extent of 1000 units is added at 0. A start
        // at or below position adds none, and the used extent then begins at position.
        if (position < start) {
            map->add(new ArraySpaceInfo(position, start - position, nullptr));
            position = start;
        }
        U64 length = 0;
        // Here a spanned virtual drive is given the array's whole length, so position reaches the
        // end or passes it and no free tail follows.
        if (depth > 1 && srl03) {
            length = end;
        } else {
            // The drive count comes from the firmware: a count too small for the level
            // (0 drives per span, a parity level without data drives) fails the map.
            U32 data = 0;
            if (vd->getNumDrivesPerSpan(&perSpan) != 0 || !raidDataDrives(prl, perSpan, &data)) {
                freeMap(map);
                return -1;
            }
            // This goes from the capacity of the virtual drive to the length on each drive. RAID 5
            // of size 8000 over 2 spans of 5 drives has 4000 per span and 4 data drives, so 1000
            // on each. A one-span mirror of size 6000 on 4 drives takes 6000 * 2 / 4 = 3000.
            length = size / depth;
            length = (prl == QK8_PRL_RAID1 || prl == QK8_PRL_RAID1_SPANNED) ? length * 2 / perSpan : length / data;
        }
        map->add(new ArraySpaceInfo(position, length, vd));
        position += length;
    }
    if (position < end) {
        map->add(new ArraySpaceInfo(position, end - position, nullptr));
    }
    *out = map;
    return 0;
}

// Splits the full map: free extents move to a new list and used ones are deleted at once. Each
// entry thus has exactly one owner, and the caller must delete the entries as well as the list.
int Array::getFreeSpaceInfo(ArrayList<ArraySpaceInfo*>** out)
{
    int status = presentStatus();
    if (status != 0) {
        return status;
    }
    ArrayList<ArraySpaceInfo*>* map = nullptr;
    status = getSpaceUsageInfo(&map);
    if (status != 0) {
        return status;
    }
    auto* free = new ArrayList<ArraySpaceInfo*>(4);
    for (U16 i = 0; i < map->getCount(); ++i) {
        if (map->get(i)->getVd() == nullptr) {
            free->add(map->get(i));
        } else {
            delete map->get(i);
        }
    }
    // Only the container goes here; the free extents now belong to the new list.
    delete map;
    if (free->getCount() == 0) {
        delete free;
        return kNoFreeSpace;
    }
    *out = free;
    return 0;
}

// The reverse of the length calculation in the extent map. A free extent of 1000 units gives 4000
// on a RAID 5 row of 5 drives and 2000 on a mirror of 4. The level comes from the first virtual
// drive, so an array without one gives -1.
int ArrayHmg::getFullSpaceInElement(ArraySpaceInfo* extent, U64* total)
{
    int status = presentStatus();
    if (status != 0) {
        return status;
    }
    if (vdListPtr_ == nullptr || vdListPtr_->getCount() == 0 || vdListPtr_->get(0) == nullptr ||
        pdListPtr_ == nullptr || extent == nullptr) {
        return -1;
    }
    U8 prl = 0;
    status = vdListPtr_->get(0)->getPrl(&prl);
    if (status != 0) {
        return status;
    }
    U32 n = pdListPtr_->getCount();
    U32 data = 0;
    if (!raidDataDrives(prl, n, &data)) {
        return -1;
    }
    U64 b = extent->getNumberOfBlocks();
    *total = (prl == QK8_PRL_RAID1 || prl == QK8_PRL_RAID1_SPANNED) ? b * n / 2 : b * data;
    return 0;
}

// The search starts at the largest value so that the first size read replaces it. A missing array
// answers with the size of a present one in the group and therefore does not pull the minimum
// down.
U64 DiskGroup::getMinPDSize()
{
    if (arrayListPtr_ == nullptr) {
        return 0;
    }
    U64 smallest = ~0ull;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        U64 size = 0;
        if (arrayListPtr_->get(i) && arrayListPtr_->get(i)->getSize(&size) == 0 && size < smallest) {
            smallest = size;
        }
    }
    return smallest;
}

// Capacity of one span in raw blocks, counted with the smallest per-drive size in the group and
// not with the span's own. If the arrays have 1000 and 900 blocks per drive, a RAID 5 span of 4
// drives has 3 * 900 = 2700. The level is read from the first array and used for every span.
U64 DiskGroup::getArraySize(int i)
{
    if (arrayListPtr_ == nullptr || i < 0 || i >= arrayListPtr_->getCount() || arrayListPtr_->get(0) == nullptr ||
        arrayListPtr_->get(static_cast<U16>(i)) == nullptr) {
        return 0;
    }
    VdList* vds = nullptr;
    U8 prl = 0;
    if (arrayListPtr_->get(0)->getVdList(&vds) != 0 || vds->getCount() == 0 || vds->get(0) == nullptr ||
        vds->get(0)->getPrl(&prl) != 0) {
        return 0;
    }
    Array* span = arrayListPtr_->get(static_cast<U16>(i));
    U64 size = 0;
    PdList* pds = nullptr;
    if (span->getSize(&size) != 0 || span->getPdList(&pds) != 0) {
        return 0;
    }
    U64 s = getMinPDSize();
    U32 n = pds->getCount();
    U32 data = 0;
    if (!raidDataDrives(prl, n, &data)) {
        return 0;
    }
    // A mirror's drive count is halved first.
    return (prl == QK8_PRL_RAID1 || prl == QK8_PRL_RAID1_SPANNED) ? (n / 2) * s : data * s;
}

// One span's capacity is multiplied by the number of arrays, missing ones included: three arrays
// of 2700 give 8100 even if one is missing. The last present array supplies the figure, and with
// none present the total is 0.
U64 DiskGroup::getTotalSize()
{
    if (arrayListPtr_ == nullptr) {
        return 0;
    }
    U64 size = 0;
    bool found = false;
    for (U16 i = 0; i < arrayListPtr_->getCount(); ++i) {
        Array* array = arrayListPtr_->get(i);
        bool missing = true;
        if (array != nullptr && array->isArrMissing(&missing) == 0 && !missing) {
            size = getArraySize(i);
            found = true;
        }
    }
    return found ? size * arrayListPtr_->getCount() : 0;
}

U64 DiskGroup::getArrayFreeSpace(int i)
{
    if (arrayListPtr_ == nullptr || i < 0 || i >= arrayListPtr_->getCount()) {
        return 0;
    }
    // getFullSpaceInElement belongs to ArrayHmg, hence the cast; an array of another kind counts
    // as having no free space.
    auto* span = dynamic_cast<ArrayHmg*>(arrayListPtr_->get(static_cast<U16>(i)));
    if (span == nullptr) {
        return 0;
    }
    ArrayList<ArraySpaceInfo*>* free = nullptr;
    if (span->getFreeSpaceInfo(&free) != 0) {
        return 0;
    }
    U64 total = 0;
    for (U16 k = 0; k < free->getCount(); ++k) {
        U64 capacity = 0;
        // An extent whose capacity cannot be worked out adds nothing, but it is still deleted, as
        // the list and its entries are owned here.
        if (span->getFullSpaceInElement(free->get(k), &capacity) == 0) {
            total += capacity;
        }
        delete free->get(k);
    }
    delete free;
    return total;
}

// The sum is in extent units, unlike getTotalSize, which counts raw blocks. An array that fails or
// is full adds 0.
U64 DiskGroup::getTotalFreeSpace()
{
    U64 total = 0;
    for (U16 i = 0; i < getTotalArray(); ++i) {
        total += getArrayFreeSpace(i);
    }
    return total;
}
