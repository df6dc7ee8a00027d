// The drive's records, loaded on first need and kept for the command, and the answers
// over them; the drive's identify and VPD queries.
#include "data/drive/PdDataQki.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "data/Qk8Fields.h"
#include "data/Qk8Walk.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/ArkLIBFacadeDriveInfo.h"
#include "facade/response/ResponseHandler.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "wire/BigEndian.h"

// Loads the drive's records from the controller on demand and answers questions from the held
// copies. getQkPdInfo is the loader: one group describes the drive, a second its logical units and
// a third holds inquiry data, and the getters name the groups they need. Many fields come in two
// records, the value and a "populated" twin, and a value counts only where the twin is non-zero. A
// few getters, such as getDriveLunCount and getSATAPDRevision, do not load and depend on an
// earlier call. The VPD queries at the end bypass the held data and ask the drive through
// scsiRead.
ArrayList<QK8_REF_ARRAY*>* PdDataQki::matchingKeyIdRefList_ = nullptr;
// Static like the list above it: shared by the objects of the class and left alone by the
// destructor.
ArrayList<std::string>* PdDataQki::matchingKeyIdList_ = nullptr;

namespace {

// Memory from here goes back through release() or qk8FreeRecord, not delete.
template <class T>
T* allocRecord()
{
    return static_cast<T*>(qk8AllocRecord(sizeof(T)));
}

// Nulls the pointer as well, because the *Held() checks take a non-null pointer to mean a loaded
// record.
template <class T>
void release(T*& record)
{
    qk8FreeRecord(record);
    record = nullptr;
}

}  // namespace

// The id is kept a second time under its own type, so the loader can reach the persistent id
// without a cast. It is not owned; the destructor does not delete it.
PdDataQki::PdDataQki(Controller* controller, PdIdQki* id) : PdData(controller, id), pdIdQkiPtr_(id) {}

// Hands out the object as its base type; the caller owns it.
PdData* newPdData(Controller* controller, PdIdQki* id)
{
    return new PdDataQki(controller, id);
}

// Returns the bytes after the element's header and how many can be read. The length is the smaller
// of what the element claims and what its stride holds: a claim of header + 300 in a stride of
// header + 256 gives 256. Without an array or element the result is null with length 0, so a check
// on the length is enough.
const U8* PdDataQki::genericPayload(const QK8_GENERIC_DATA_ARRAY* array, const QK8_GENERIC_DATA* data, U32* length)
{
    *length = 0;
    Qk8Walk<QK8_GENERIC_DATA> w(array, sizeof(QK8_API_HEADER));
    if (!data || !w.stride())
        return nullptr;
    const U32 header = sizeof(QK8_API_HEADER);
    // A claimed size below the header's would wrap around in the unsigned subtraction, so it
    // becomes 0.
    U32 sent = data->header.availableSizeInBytes > header ? data->header.availableSizeInBytes - header : 0;
    *length = std::min<U32>(sent, w.stride() - header);
    return data->data;
}

// The driveInquiryData_ family of pointers is not freed, as those point into the arrays released
// here. pdInfoSize_ comes from new and needs delete.
PdDataQki::~PdDataQki()
{
    dropDriveInfo();
    release(qkPdAURefArray_);
    release(qkPdAUInfoArray_);
    release(qkPdAUInfoPopulatedArray_);
    release(driveScsiInquiryDataArray_);
    release(driveInquiryDataArray_);
    release(drivePage83DataArray_);
    release(qkPdAUFuncInfoArray_);
    delete pdInfoSize_;
    release(qkPdAllowedOps_);
}

// All eight records must be there. A partly filled set counts as not held, and the next request
// loads it anew.
bool PdDataQki::driveInfoHeld() const
{
    return qkPdStaticInfoPtr_ && qkPdStaticInfoPopulatedPtr_ && qkPdDynamicInfoPtr_ && qkPdDynamicInfoPopulatedPtr_ &&
           qkPdDdfType_ && qkPdOemInfo_ && qkPdPathInfoArray_ && qkPdFipsComp_;
}

// The function-info array is left out of the test, so its absence does not cause another load.
bool PdDataQki::auInfoHeld() const
{
    return qkPdAURefArray_ && qkPdAUInfoArray_ && qkPdAUInfoPopulatedArray_ && pdInfoSize_;
}

bool PdDataQki::inquiryHeld() const
{
    return driveScsiInquiryDataArray_ && driveInquiryDataArray_ && drivePage83DataArray_;
}

// Releases the same eight records that driveInfoHeld tests; the two lists must change together.
// Unit and inquiry records are not touched.
void PdDataQki::dropDriveInfo()
{
    release(qkPdStaticInfoPtr_);
    release(qkPdStaticInfoPopulatedPtr_);
    release(qkPdDynamicInfoPtr_);
    release(qkPdDynamicInfoPopulatedPtr_);
    release(qkPdDdfType_);
    release(qkPdOemInfo_);
    release(qkPdPathInfoArray_);
    release(qkPdFipsComp_);
}

// A drive that reports no logical units has nothing more to load, so its drive records alone
// satisfy any request. True therefore does not promise that the unit arrays exist.
bool PdDataQki::heldFor(bool getAUInfo, bool getAUInquiryBuffers) const
{
    if (!driveInfoHeld())
        return false;
    if (qkPdDynamicInfoPopulatedPtr_->auCount == 0 || qkPdDynamicInfoPtr_->auCount == 0 ||
        (!getAUInfo && !getAUInquiryBuffers))
        return true;
    return (!getAUInfo || auInfoHeld()) && (!getAUInquiryBuffers || inquiryHeld());
}

// Works in two steps, drive records first and unit records after, since the unit count in the
// first decides whether the second is needed. forceDriveInfoGet renews the first group only.
// Status 0 can leave the unit pointers null when there are no units, so callers go through auCount
// or test the pointer.
int PdDataQki::getQkPdInfo(bool getAUInfo, bool getAUInquiryBuffers, bool forceDriveInfoGet)
{
    // Records are only ever held for a drive and controller that passed the checks
    // below, and neither identity changes: what is held answers at once.
    if (!forceDriveInfoGet && heldFor(getAUInfo, getAUInquiryBuffers)) {
        return 0;
    }
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    if (pdIdQkiPtr_ == nullptr || id == nullptr) {
        return -1;
    }
    U16 pid = pdIdQkiPtr_->getDeviceId();
    if (pid == kNoId16) {
        return -1;
    }
    ArkLIBFacadeDriveInfo* facade = ArkLIBFacadeDriveInfo::getInstance();
    DCMD_MBOX mbox{};
    mbox.s[0] = pid;
    int status = 0;
    // The old records are dropped before the read, so after a failed forced reload nothing is
    // held.
    if (!driveInfoHeld() || forceDriveInfoGet) {
        dropDriveInfo();
        qkPdStaticInfoPtr_ = allocRecord<QK8_PD_STATIC_INFO>();
        qkPdStaticInfoPopulatedPtr_ = allocRecord<QK8_PD_STATIC_INFO>();
        qkPdDynamicInfoPtr_ = allocRecord<QK8_PD_DYNAMIC_INFO>();
        qkPdDynamicInfoPopulatedPtr_ = allocRecord<QK8_PD_DYNAMIC_INFO>();
        qkPdDdfType_ = allocRecord<QK8_PD_DDF_TYPE>();
        qkPdOemInfo_ = allocRecord<QK8_PD_OEM_INFO>();
        qkPdFipsComp_ = allocRecord<QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS>();
        // qkPdPathInfoArray_ is the one slot not allocated beforehand; it goes in null for the
        // facade to fill. If it stays null, driveInfoHeld is false and the next request reads
        // again.
        status = facade->getDriveInfo(id->getCtrlId(), mbox, &qkPdStaticInfoPtr_, &qkPdDdfType_, &qkPdDynamicInfoPtr_,
                                      &qkPdOemInfo_, &qkPdPathInfoArray_, &qkPdStaticInfoPopulatedPtr_,
                                      &qkPdDynamicInfoPopulatedPtr_, &qkPdFipsComp_);
        if (status != 0) {
            DEBUG_LOG(3, "PdDataQki::getQkPdInfo - drive %u info read failed 0x%x", pid, status);
            // Clears the freshly allocated records, which would otherwise pass for loaded ones on
            // the next call.
            dropDriveInfo();
            return status;
        }
    }
    // Repeated from heldFor, because the counts may have been loaded just now.
    if (qkPdDynamicInfoPopulatedPtr_->auCount == 0 || qkPdDynamicInfoPtr_->auCount == 0 ||
        (!getAUInfo && !getAUInquiryBuffers)) {
        return 0;
    }
    bool auHeld = auInfoHeld(), inqHeld = inquiryHeld();
    if ((getAUInfo && auHeld && !getAUInquiryBuffers) || (getAUInquiryBuffers && inqHeld && !getAUInfo) ||
        (getAUInfo && getAUInquiryBuffers && auHeld && inqHeld)) {
        return 0;
    }
    // With both groups asked for, drop the one already held. If unit info is held and inquiry data
    // is not, getAUInfo becomes false here and true again below, so unit info is fetched along
    // with the inquiry data.
    if (getAUInfo && getAUInquiryBuffers) {
        getAUInfo = !auHeld;
        getAUInquiryBuffers = !inqHeld;
    }
    // Sizes asked for the standard inquiry data, the identify data and page 0x83.
    struct {
        QK8_ARRAY_HEADER header;
        U32 bytes[3];
    } sizes{};
    // The struct is passed as a number array: a header, then three U32 sizes in the order of the
    // scsi, identify and page83 results. Count and element size must match bytes[].
    if (getAUInquiryBuffers) {
        sizes.header.availableNumberOfElements = 3;
        sizes.header.numberOfArrayElements = 3;
        sizes.header.sizeOfEachElementInBytes = 4;
        sizes.bytes[0] = 256;
        sizes.bytes[1] = 1000;
        sizes.bytes[2] = 256;
        getAUInfo = true;
    }
    // Results arrive in local pointers, so a failed read leaves the held arrays as they were.
    QK8_PD_AU_REF_ARRAY* refs = nullptr;
    QK8_PD_AU_INFO_ARRAY *info = nullptr, *populated = nullptr;
    QK8_GENERIC_DATA_ARRAY *scsi = nullptr, *identify = nullptr, *page83 = nullptr;
    QK8_PD_AU_INFO_CTRL_FUNC_ARRAY* func = nullptr;
    status = facade->getDriveAUInfo(id->getCtrlId(), mbox, &refs, &info,
                                    getAUInquiryBuffers ? reinterpret_cast<QK8_GENERIC_NUMBER_ARRAY*>(&sizes) : nullptr,
                                    &scsi, &identify, &page83, &populated, &func, getAUInfo, getAUInquiryBuffers);
    if (status != 0) {
        return status;
    }
    // Fresh arrays replace what was held.
    auto take = [](auto*& slot, auto* fresh) {
        // A null result keeps the old array; otherwise the old one is freed first, so that
        // replacing does not leak.
        if (fresh != nullptr) {
            qk8FreeRecord(slot);
            slot = fresh;
        }
    };
    take(qkPdAURefArray_, refs);
    take(qkPdAUInfoArray_, info);
    take(qkPdAUInfoPopulatedArray_, populated);
    take(qkPdAUFuncInfoArray_, func);
    // Totals start from a new zeroed object: adding to the old one would count the raw sizes twice
    // after a reload.
    if (getAUInfo) {
        delete pdInfoSize_;
        pdInfoSize_ = new PD_INFO_SIZE{};
        Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
        U8 n = auCount();
        for (U16 i = 0; i < n; ++i) {
            const QK8_PD_AU_INFO* v = values.at(i);
            const QK8_PD_AU_INFO* p = twins.at(i);
            // Raw sizes are summed over the units. Block sizes are OR-ed, which relies on units
            // sharing one size: 4096 | 4096 stays 4096 where a sum would double it.
            if (p->rawSize != 0) {
                pdInfoSize_->rawSize += v->rawSize;
                pdInfoSize_->rawSizePopulated = true;
            }
            if (p->userDataBlockSize != 0) {
                pdInfoSize_->userDataBlockSize |= v->userDataBlockSize;
                pdInfoSize_->userDataBlockSizePopulated = true;
            }
            if (p->emulatedBlockSizeRatio != 0) {
                pdInfoSize_->emulatedBlockSize |= v->emulatedBlockSizeRatio;
                pdInfoSize_->emulatedBlockSizePopulated = true;
            }
        }
        // Must follow the creation of pdInfoSize_, since the method also sets its
        // coercedSizePopulated flag.
        computeCoercedSizeFromLun(&pdInfoSize_->coercedSize);
    }
    if (getAUInquiryBuffers) {
        take(driveScsiInquiryDataArray_, scsi);
        take(driveInquiryDataArray_, identify);
        take(drivePage83DataArray_, page83);
        auto first = [](QK8_GENERIC_DATA_ARRAY* a) {
            Qk8Walk<QK8_GENERIC_DATA> w(a, sizeof(QK8_API_HEADER));
            return w.count() > 0 ? w.at(0) : nullptr;
        };
        // These point into the arrays just taken over and have to be set again each time, as the
        // old arrays may have been freed.
        driveScsiInquiryData_ = first(driveScsiInquiryDataArray_);
        driveInquiryData_ = first(driveInquiryDataArray_);
        drivePage83Data_ = first(drivePage83DataArray_);
    } else {
        // Inquiry results that were not requested are not stored, so they are released here.
        qk8FreeRecord(scsi);
        qk8FreeRecord(identify);
        qk8FreeRecord(page83);
    }
    return 0;
}

// The smaller of both array counts, so an index below it is valid in values and twins alike: 3
// values with 2 twins give 2. The cap of 255 keeps the result in a U8; with no arrays the loops
// over it do nothing.
U8 PdDataQki::auCount() const
{
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    return static_cast<U8>(std::min<U16>({values.count(), twins.count(), 255}));
}

// The size of a drive with several units is the smallest unit times their number: 100 and 80 give
// 160. If one of several does not report a size, the total is 0 and marked not populated. With one
// unit its own size is taken; with none the output is not touched.
int PdDataQki::computeCoercedSizeFromLun(U64* coercedSize)
{
    U8 n = auCount();
    if (n == 0 || pdInfoSize_ == nullptr) {
        return 0;
    }
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    // The highest U64 value, so the first reported size replaces it.
    U64 smallest = ~0ull;
    bool any = false, all = true;
    for (U16 i = 0; i < n; ++i) {
        if (twins.at(i)->coercedSize != 0) {
            any = true;
            smallest = std::min(smallest, values.at(i)->coercedSize);
        } else {
            all = false;
        }
    }
    pdInfoSize_->coercedSizePopulated = any;
    if (n == 1) {
        if (any) {
            *coercedSize = smallest;
        }
    } else if (!all) {
        *coercedSize = 0;
        pdInfoSize_->coercedSizePopulated = false;
    } else {
        *coercedSize = smallest * n;
    }
    return 0;
}

void PdDataQki::setFrnFwState(U16 state)
{
    frnFwState_ = state;
}

void PdDataQki::markStale()
{
    isStale_ = true;
}

// Returns what setFrnFwState stored last, without loading the drive's records.
int PdDataQki::getFrnFwState(U16* state)
{
    *state = frnFwState_;
    return 0;
}

// The answer is the load status cut to a byte: 0 when the records are held or could be loaded.
U8 PdDataQki::isPDdisabledForRemoval()
{
    return static_cast<U8>(getQkPdInfo(false, false, false));
}

// A drive whose records cannot be loaded counts as missing, whatever the cause. The method itself
// returns 0, and for status 8 it also sets the PAX error to 0, so asking about an absent drive
// does not count as a failed command.
int PdDataQki::isPdMissing(bool* missing)
{
    int status = getQkPdInfo(false, false, false);
    *missing = status != 0;
    if (status == 8) {
        SET_PAXERROR(0);
    }
    return 0;
}

int PdDataQki::isPdEpd(U32* epd)
{
    *epd = 0;
    return 0;
}

// Returns success without writing its argument, so the caller's preset value stands.
int PdDataQki::isPDPIEligibile(U16*)
{
    return 0;
}

// Status 0 can come with kNoId16 when the record carries no id, so callers that address the drive
// should compare it, as scsiRead does. On failure the output is not written.
int PdDataQki::getDeviceId(U16* deviceId)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0) {
        return status;
    }
    *deviceId = qkPdStaticInfoPopulatedPtr_->ref.qkDevRef.persistentId ? qkPdStaticInfoPtr_->ref.qkDevRef.persistentId
                                                                       : kNoId16;
    return 0;
}

// An unreported number leaves *seq unchanged with status 0, unlike the slot number below, which is
// preset to kNoId16.
int PdDataQki::getSeqNum(U16* seq)
{
    int status = getQkPdInfo(false, false, false);
    if (status == 0 && qkPdStaticInfoPopulatedPtr_->ref.qkDevRef.seqNum) {
        *seq = qkPdStaticInfoPtr_->ref.qkDevRef.seqNum;
    }
    return status;
}

int PdDataQki::getSlotNumber(U16* slot)
{
    *slot = kNoId16;
    int status = getQkPdInfo(false, false, false);
    if (status == 0 && qkPdStaticInfoPopulatedPtr_->slotNumber) {
        *slot = qkPdStaticInfoPtr_->slotNumber;
    }
    return status;
}

// Three outcomes: kNoId16 when the records cannot be loaded, 0 when no path qualifies, otherwise
// the enclosure id of the first path that is valid, primary and has an enclosure.
int PdDataQki::getEnclDeviceId(U16* enclId)
{
    *enclId = kNoId16;
    int status = getQkPdInfo(false, false, false);
    if (status != 0) {
        return status;
    }
    *enclId = 0;
    Qk8Walk<QK8_PD_PATH_INFO> paths(qkPdPathInfoArray_);
    for (U16 i = 0; i < paths.count(); ++i) {
        const QK8_PD_PATH_INFO* p = paths.at(i);
        if (qk8Field<kQk8PdPathInfoFieldTable>(p, "isPathInfoValid") && p->enclPersistentId != kNoId16 &&
            qk8Field<kQk8PdPathInfoFieldTable>(p, "isPrimaryPath") == 1) {
            *enclId = p->enclPersistentId;
            break;
        }
    }
    return 0;
}

// Most passthrough queries begin here, and through it the records are loaded. The helper gets the
// value record, its twin and the member to read.
int PdDataQki::getDeviceInterface(U8* iface)
{
    return driveInfo(iface, qkPdStaticInfoPtr_, qkPdStaticInfoPopulatedPtr_, &QK8_PD_STATIC_INFO::interfaceType, true);
}

int PdDataQki::getPhyDeviceType(U8* medium)
{
    return driveInfo(medium, qkPdStaticInfoPtr_, qkPdStaticInfoPopulatedPtr_, &QK8_PD_STATIC_INFO::mediaType, true);
}

// Bit fields have no member pointer, so they are looked up by name in the record's field table.
int PdDataQki::isPDISECapable(U8* capable)
{
    return driveInfoBit<kQk8PdStaticInfoFieldTable>(capable, qkPdStaticInfoPtr_, qkPdStaticInfoPopulatedPtr_,
                                                    "capabilities.ISE");
}

int PdDataQki::getFwState(U16* state)
{
    return driveInfo(state, qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, &QK8_PD_DYNAMIC_INFO::pdState, true);
}

int PdDataQki::isDriveSupported(bool* supported)
{
    return driveInfoBit<kQk8PdDynamicInfoFieldTable>(supported, qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_,
                                                     "status.isSupported");
}

int PdDataQki::getMaxWidth(U8* width)
{
    return driveInfo(width, qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, &QK8_PD_DYNAMIC_INFO::maxWidth, false);
}

int PdDataQki::getNegotiatedWidth(U8* width)
{
    return driveInfo(width, qkPdDynamicInfoPtr_, qkPdDynamicInfoPopulatedPtr_, &QK8_PD_DYNAMIC_INFO::negotiatedWidth,
                     false);
}

// The return value says whether the load failed (true is failure); the answer is in *locked. That
// stays unchanged if the drive does not report the bit, so the caller presets it.
bool PdDataQki::isLockedByForeignKey(bool* locked)
{
    if (getQkPdInfo(false, false, false) != 0) {
        return true;
    }
    if (qk8Field<kQk8PdDynamicInfoFieldTable>(qkPdDynamicInfoPopulatedPtr_, "security.foreign")) {
        *locked = qk8Field<kQk8PdDynamicInfoFieldTable>(qkPdDynamicInfoPtr_, "security.foreign") != 0;
    }
    return false;
}

// The DDF record has no populated twin, so the bit is taken as it stands.
int PdDataQki::doesPdContainFrnCfg(bool* foreign)
{
    int status = getQkPdInfo(false, false, false);
    if (status == 0) {
        *foreign = qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, "ddf.disk.info.isForeign") != 0;
    }
    return status;
}

int PdDataQki::isDriveMultiLUN(bool* multiLun)
{
    int status = getQkPdInfo(false, false, false);
    if (status == 0) {
        *multiLun = qkPdDynamicInfoPopulatedPtr_->auCount != 0 && qkPdDynamicInfoPtr_->auCount > 1;
    }
    return status;
}

int PdDataQki::getCoercedSize(U64* size)
{
    return auSize(size, &PD_INFO_SIZE::coercedSizePopulated, &PD_INFO_SIZE::coercedSize);
}

int PdDataQki::getBlockSize(U16* blockSize)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0) {
        return status;
    }
    // The load can succeed without creating the totals, as for a drive with no units. The caller
    // then gets 512 together with -1; a size that is unreported or 0 also gives 512, but with
    // status 0.
    if (pdInfoSize_ == nullptr) {
        *blockSize = 512;
        return -1;
    }
    *blockSize = pdInfoSize_->userDataBlockSizePopulated && pdInfoSize_->userDataBlockSize
                     ? pdInfoSize_->userDataBlockSize
                     : 512;
    return 0;
}

int PdDataQki::getEmulatedBlockSize(U16* blockSize)
{
    return auSize(blockSize, &PD_INFO_SIZE::emulatedBlockSizePopulated, &PD_INFO_SIZE::emulatedBlockSize);
}

// Returns true on failure, with the answer in *locked. One unit that reports itself unlocked makes
// the drive unlocked; units that do not report the bit are skipped, so a drive where none reports
// it, or with no units, is answered as locked.
bool PdDataQki::isLocked(bool* locked)
{
    if (getQkPdInfo(true, false, false) != 0) {
        return true;
    }
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    U8 n = auCount();
    for (U16 i = 0; i < n; ++i) {
        if (qk8Field<kQk8PdAuInfoFieldTable>(twins.at(i), "security.locked") &&
            !qk8Field<kQk8PdAuInfoFieldTable>(values.at(i), "security.locked")) {
            *locked = false;
            return false;
        }
    }
    *locked = true;
    return false;
}

// Needs one unit with both bits reported and set. *unlocked is written only when such a unit is
// found, so the caller must set it to false beforehand.
int PdDataQki::isDatabandNotLocked(bool* unlocked)
{
    int status = getQkPdInfo(true, false, false);
    if (status != 0) {
        return status;
    }
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    U8 n = auCount();
    for (U16 i = 0; i < n; ++i) {
        const Qk8FieldName<kQk8PdAuInfoFieldTable> bits[] = {"security.locked", "security.databandNotLocked"};
        bool all = true;
        for (const auto& b : bits) {
            all = all && qk8Field<kQk8PdAuInfoFieldTable>(twins.at(i), b) &&
                  qk8Field<kQk8PdAuInfoFieldTable>(values.at(i), b);
        }
        if (all) {
            *unlocked = true;
            break;
        }
    }
    return 0;
}

// The pointer leads into the held array: the caller must not free it, and it dies with this object
// or when the array is replaced. Null with status 0 means there was no inquiry data.
int PdDataQki::getInquiryData(U8** data)
{
    int status = getQkPdInfo(false, true, false);
    if (status != 0) {
        return status;
    }
    *data = nullptr;
    U32 length = 0;
    if (genericPayload(driveScsiInquiryDataArray_, driveScsiInquiryData_, &length) && length != 0) {
        *data = driveScsiInquiryData_->data;
    }
    return 0;
}

// Needs room for 9 bytes and keeps padding blanks, as nothing is trimmed. If fewer than 16 bytes
// are held, `vendor` is not written although the status is 0.
int PdDataQki::getPDVendorName(char* vendor)
{
    int status = getQkPdInfo(false, true, false);
    if (status != 0 || driveInquiryData_ == nullptr) {
        return status;
    }
    U32 length = 0;
    const U8* bytes = genericPayload(driveInquiryDataArray_, driveInquiryData_, &length);
    if (length < 16) {
        return 0;
    }
    memcpy(vendor, bytes + 8, 8);
    vendor[8] = '\0';
    return 0;
}

// Does not load: before the drive records are held the answer is 0. The value record is used after
// testing its twin alone, as both are loaded and dropped together.
int PdDataQki::getDriveLunCount(U16* count)
{
    *count = qkPdDynamicInfoPopulatedPtr_ && qkPdDynamicInfoPopulatedPtr_->auCount ? qkPdDynamicInfoPtr_->auCount : 0;
    return 0;
}

// Reads the unit arrays as they are, so a call that asks for unit info must come first. Units
// without a reported size are skipped, and the list can be shorter than the unit count.
int PdDataQki::getDriveLunCoercedSizeList(ArrayList<unsigned long long>* sizes)
{
    Qk8Walk<QK8_PD_AU_INFO> values(qkPdAUInfoArray_), twins(qkPdAUInfoPopulatedArray_);
    U8 n = auCount();
    for (U16 i = 0; i < n; ++i) {
        if (twins.at(i)->coercedSize != 0) {
            sizes->add(values.at(i)->coercedSize);
        }
    }
    return 0;
}

// A drive is configurable in the unconfigured state if it belongs to no LD, is no spare, is not
// foreign, has no non-zero SCSI device type and is not ready for removal. `online` may be null and
// is only ever set to true, so the caller presets it.
int PdDataQki::isConfigurable(bool* configurable, bool* online)
{
    int status = getQkPdInfo(false, false, false);
    if (status != 0) {
        return status;
    }
    auto ddf = [&](Qk8FieldName<kQk8PdDdfTypeFieldTable> name) {
        return qk8Field<kQk8PdDdfTypeFieldTable>(qkPdDdfType_, name) != 0;
    };
    if (online != nullptr && ddf("ddf.disk.info.inLD")) {
        *online = true;
    }
    U16 state = 0;
    // The status can be ignored because the records were loaded above.
    getFwState(&state);
    bool ready = qk8Field<kQk8PdDynamicInfoFieldTable>(qkPdDynamicInfoPopulatedPtr_, "status.isReadyForRemoval") &&
                 qk8Field<kQk8PdDynamicInfoFieldTable>(qkPdDynamicInfoPtr_, "status.isReadyForRemoval");
    bool devType = qkPdStaticInfoPopulatedPtr_->scsiDevType && qkPdStaticInfoPtr_->scsiDevType;
    *configurable = state == QK8_PD_STATE_UNCONFIGURED && !ddf("ddf.disk.info.inLD") &&
                    !ddf("ddf.disk.info.isGlobalSpare") && !ddf("ddf.disk.info.isSpare") &&
                    !ddf("ddf.disk.info.isForeign") && !devType && !ready;
    return 0;
}

PdIdQki* PdDataQki::getPdIdQkiObject()
{
    return pdIdQkiPtr_;
}

// Not cached: each call asks the controller, as progress changes. The caller frees the array with
// qk8FreeRecord, as PdProgInfo does.
int PdDataQki::getProgress(QK8_PD_AU_PROGRESS_ARRAY** progress)
{
    U16 pid = kNoId16;
    int status = getDeviceId(&pid);
    if (status != 0) {
        return status;
    }
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    ArkLIBFacadeDriveInfo* facade = ArkLIBFacadeDriveInfo::getInstance();
    if (id == nullptr) {
        return -1;
    }
    return facade->getDriveProgress(id->getCtrlId(), pid, progress);
}

// The read-only counterpart of scsiCommand, used by the inquiry queries below. `buffer` must hold
// `length` bytes, and the CDB's own allocation length should not exceed it.
int PdDataQki::scsiRead(const U8* cdb, U8 cdbLength, U8* buffer, U32 length)
{
    // A drive whose records cannot load is not addressed: its id is not known.
    U16 pid = kNoId16;
    int status = getDeviceId(&pid);
    if (status != 0) {
        return status;
    }
    auto* id = dynamic_cast<TriModeCtrlId*>(controllerIdPtr_);
    ArkLIBFacadeDevicePassthru* facade = ArkLIBFacadeDevicePassthru::getInstance();
    if (id == nullptr || pid == kNoId16) {
        return -1;
    }
    _AK8_SCSI_PASSTHRU_T request{};
    request.lun = 0;
    request.persistentId = pid;
    request.cdbLength = cdbLength;
    memcpy(request.cdb, cdb, cdbLength);
    _CLI_PT_DATA_BUF_T data{};
    data.address = reinterpret_cast<U64>(buffer);
    data.length = length;
    data.flags = AK8_DIR_READ;
    return facade->issueSCSIPassthru(static_cast<int>(id->getCtrlId()), &request, &data);
}

// Reads the list of supported VPD pages. A failed command also gives false.
bool PdDataQki::isDrivePageSupported(U8 pageCode)
{
    U8 reply[32] = {};
    const U8 cdb[6] = {0x12, 0x01, 0x00, 0x00, 0x20, 0x00};
    if (scsiRead(cdb, 6, reply, sizeof reply) != 0) {
        return false;
    }
    // Byte 3 counts the codes that start at byte 4, so `last` is inclusive: a count of 5 checks
    // bytes 4 to 8. The cap at 31 holds the loop inside the reply.
    U32 last = std::min<U32>(3u + reply[3], sizeof reply - 1);
    for (U32 i = 4; i <= last; ++i) {
        if (reply[i] == pageCode) {
            return true;
        }
    }
    return false;
}

int PdDataQki::getFirmwareReleaseNumber(char* releaseNum)
{
    U8 reply[64] = {};
    const U8 cdb[6] = {0x12, 0x01, 0xC0, 0x00, 0x20, 0x00};
    // releaseNum must hold 32 bytes. Clearing comes before the command, so a failure leaves an
    // empty string, and it supplies the terminator for the at most 8 characters added below.
    memset(releaseNum, 0, 32);
    int status = scsiRead(cdb, 6, reply, sizeof reply);
    if (status != 0) {
        return status;
    }
    size_t n = strlen(releaseNum);
    for (int i = 4; i <= 11; ++i) {
        // Zero bytes are left out and the rest closes up, so a gap in the reply does not cut the
        // text short.
        if (reply[i] != 0) {
            releaseNum[n++] = static_cast<char>(reply[i]);
        }
    }
    return 0;
}

// Appends to serialNum, which must be a terminated string on entry with room for 256 bytes. A
// reply for another page adds nothing and returns 0.
int PdDataQki::getVPDPage80(char* serialNum)
{
    constexpr size_t kMaxText = 255;
    U8 reply[64] = {};
    const U8 cdb[6] = {0x12, 0x01, 0x80, 0x00, 0x40, 0x00};
    int status = scsiRead(cdb, 6, reply, sizeof reply);
    if (status != 0) {
        return status;
    }
    if (reply[1] != 0x80) {
        return 0;
    }
    U32 length = wireBe16(reply + 2);
    size_t n = strlen(serialNum);
    auto append = [&](const U8* bytes, U32 from, U32 to) {
        // Both bounds are inclusive. Unprintable bytes are dropped, and the text stops at 255
        // characters to leave space for the terminator.
        for (U32 i = from; i <= to && n < kMaxText; ++i) {
            if (isprint(bytes[i])) {
                serialNum[n++] = static_cast<char>(bytes[i]);
            }
        }
        serialNum[n] = '\0';
    };
    if (length <= 64) {
        // The text starts after the 4-byte header: a length of 20 takes bytes 4 to 23.
        append(reply, 4, std::min<U32>(3 + length, 63));
        return 0;
    }
    // A long page is read again at its whole length: the allocation length is 16 bits
    // (CDB bytes 3-4), so nothing past what arrived is read.
    U32 total = length + 4;
    auto* longReply = new U8[total]();
    // A page length of 300 makes total 304, 0x0130, sent as 0x01 and 0x30.
    const U8 again[6] = {0x12, 0x01, 0x80, static_cast<U8>(total >> 8), static_cast<U8>(total), 0x00};
    status = scsiRead(again, 6, longReply, total);
    if (status == 0) {
        append(longReply, 4, length + 3);
    }
    // Reached after success and failure alike, so the second buffer is freed in both cases.
    delete[] longReply;
    return status;
}

int PdDataQki::getSATAIdentifyData(U8* pSataIdDataBuff)
{
    const U8 cdb[12] = {0xA1, 0x08, 0x0B, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xEC, 0x00, 0x00};
    return scsiRead(cdb, 12, pSataIdDataBuff, 512);
}

// The first argument is unused. Eight bytes are asked for and stdInquiryData must hold them.
int PdDataQki::sendDriveScsiInquiry(int, U8* stdInquiryData)
{
    const U8 cdb[6] = {0x12, 0x00, 0x00, 0x00, 0x08, 0x00};
    return scsiRead(cdb, 6, stdInquiryData, 8);
}

// Writes 68 bytes without a terminator: serial at 0, model at 20, firmware revision at 60. It does
// not load, so the identify data must be held already. Too short data gives -1, and the pieces
// copied up to then remain in the output.
int PdDataQki::getSATAPDRevision(U8* pSataPDRev)
{
    if (driveInquiryData_ == nullptr) {
        return -1;
    }
    U32 length = 0;
    const U8* id = genericPayload(driveInquiryDataArray_, driveInquiryData_, &length);
    // Words 10-19 serial, 27-46 model, 23-26 firmware revision.
    struct Piece {
        U32 word, words, at;
    } pieces[] = {{10, 10, 0}, {27, 20, 20}, {23, 4, 60}};
    for (const Piece& p : pieces) {
        for (U32 k = 0; k < p.words; ++k) {
            U32 from = 2 * (p.word + k);
            // The last word used is 46, bytes 92 and 93, so 94 bytes suffice. Null data comes with
            // length 0 and fails on the first word.
            if (from + 1 >= length) {
                return -1;
            }
            // ATA text holds the first character in the high byte of each word, so the pair is
            // swapped: bytes 20 and 21 go to positions 1 and 0.
            pSataPDRev[p.at + 2 * k] = id[from + 1];
            pSataPDRev[p.at + 2 * k + 1] = id[from];
        }
    }
    return 0;
}

char* PdDataQki::rtrim(char* text)
{
    if (text == nullptr || *text == '\0') {
        return text;
    }
    // Stopping at i > 0 keeps the unsigned index from wrapping, but also keeps the first
    // character: a text of three blanks becomes one blank.
    for (size_t i = strlen(text) - 1; i > 0 && isspace(static_cast<unsigned char>(text[i])); --i) {
        text[i] = '\0';
    }
    return text;
}

char* PdDataQki::ltrim(char* text)
{
    if (text == nullptr || *text == '\0') {
        return text;
    }
    size_t skip = 0;
    while (text[skip] != '\0' && isspace(static_cast<unsigned char>(text[skip]))) {
        ++skip;
    }
    // The ranges overlap, which memmove allows; the + 1 moves the terminator too. Shifting the
    // text, rather than returning a later address, lets the caller go on using its own pointer.
    memmove(text, text + skip, strlen(text + skip) + 1);
    return text;
}

char* PdDataQki::trim(char* text)
{
    // The order matters for blank text: rtrim leaves one blank, which ltrim then removes.
    return ltrim(rtrim(text));
}
