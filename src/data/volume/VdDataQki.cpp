// A virtual drive's records: from the configuration read, or fetched by itself (and
// then freed by itself), the getters over them, the sizes, and the property
// write-back.
#include "data/volume/VdDataQki.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "data/Qk8Walk.h"
#include "data/config/Array.h"
#include "data/config/ConfigDataManager.h"
#include "data/config/DiskGroup.h"
#include "data/config/PhysicalDevice.h"
#include "data/config/RaidLevels.h"
#include "data/config/Span.h"
#include "data/config/VirtualDisk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeConfig.h"
#include "model/ControllerId.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Types.h"
#include "wire/BigEndian.h"

namespace {

// Keeps one virtual drive's firmware records in pointer slots and answers getters from them,
// fetching again where a getter needs it. A slot may hold a record of the configuration manager or
// one this object fetched; owned_ remembers the latter, and replaceOwned frees just those when a
// slot changes. Properties come as three records of one layout: the values, which fields are
// populated and which can be modified. A change runs from beginUpdate through the setters, which
// edit the values record in memory, to endUpdate, which writes it to the firmware and drops the
// copies so that the next use reads them anew.
U32 ctrlIdOf(ControllerId* id)
{
    auto* t = dynamic_cast<TriModeCtrlId*>(id);
    return t ? t->getCtrlId() : 0;
}

// Records made here go through qk8AllocRecord because they are released with qk8FreeRecord, just
// like those the facade hands over.
template <class T>
T* zeroed()
{
    return static_cast<T*>(qk8AllocRecord(sizeof(T)));
}

// Places in the properties' flags word: the bypass size takes bits 3 to 6 and the mode bits 7 to
// 10. Bits 0 and 1 belong to the two unmap settings.
constexpr U32 kCbSizeShift = 3, kCbModeShift = 7, kNibble = 0xF;

}  // namespace

VdDataQki::VdDataQki(Controller* controller, VdIdQki* id) : VdData(controller, id), vdIdQkiPtr_(id), owned_(4) {}

VdData* newVdData(Controller* controller, VdIdQki* id, QK8_LD_INFO* info, QK8_LD_PROPERTIES* props,
                  QK8_LD_PARAMETERS* params)
{
    auto* data = new VdDataQki(controller, id);
    // The three records are attached together or not at all; a partial set leaves the object
    // without any of them.
    if (info && props && params) {
        data->setQkLdInfo(info);
        data->setQkLdParameters(params);
        data->setQkLdProperties(props);
    }
    return data;
}

// Builds a drive from given values instead of a firmware read. The current cache policy goes into
// the parameters record and the default one into the properties, matching where the getters look.
// Both records are made here and so belong to this object. The last argument is unused.
VdDataQki::VdDataQki(Controller* controller, VdIdQki* id, U8 prl, U8 strpSz, U8 currCachePolicy, U8 defCachePolicy,
                     U8 encryptionType, U8)
    : VdDataQki(controller, id)
{
    auto* params = zeroed<QK8_LD_PARAMETERS>();
    params->PRL = prl;
    params->stripSize = strpSz;
    params->encryptionType = encryptionType;
    params->currentCachePolicy = currCachePolicy;
    replace(qkLdParametersPtr_, params);
    auto* props = zeroed<QK8_LD_PROPERTIES>();
    props->cachePolicy = defCachePolicy;
    replace(qkLdPropertiesPtr_, props);
}

// Frees the records listed in owned_ and leaves the configuration manager's alone. No record is
// listed twice, because replaceOwned checks before adding, so none is freed twice. The spans given
// to assignSpan are deleted here as well.
VdDataQki::~VdDataQki()
{
    for (U16 i = 0; i < owned_.getCount(); ++i) {
        qk8FreeRecord(owned_.get(i));
    }
    deleteWithElements(spanListPtr_);
}

bool VdDataQki::ownsRecord(const void* record) const
{
    for (U16 i = 0; i < owned_.getCount(); ++i) {
        if (owned_.get(i) == record) {
            return true;
        }
    }
    return false;
}

// The slot takes `fresh` (null drops it); what it held is freed only when this object
// fetched it, never a record of the configuration manager.
void VdDataQki::replaceOwned(void** slot, void* fresh)
{
    // Storing the record a slot already holds must not free it, or the slot would be left pointing
    // at released memory; hence the test against fresh.
    void* old = *slot;
    if (old != nullptr && old != fresh && ownsRecord(old)) {
        // The entry leaves owned_ before the record is freed; otherwise the destructor would free
        // it a second time.
        for (U16 i = 0; i < owned_.getCount(); ++i) {
            if (owned_.get(i) == old) {
                owned_.remove(i);
                break;
            }
        }
        qk8FreeRecord(old);
    }
    // Whatever is passed in becomes this object's to free, so a record that belongs to someone
    // else must not come through here.
    if (fresh != nullptr && !ownsRecord(fresh)) {
        owned_.add(fresh);
    }
    *slot = fresh;
}

// Empties the three slots together, so the next property getter finds them missing and reads a
// matching set from the firmware.
void VdDataQki::dropPropertyCopies()
{
    replace(qkLdPropertiesPtr_, static_cast<QK8_LD_PROPERTIES*>(nullptr));
    replace(qkLdPopulatedPropertiesPtr_, static_cast<QK8_LD_PROPERTIES*>(nullptr));
    replace(qkLdModifiablePropertiesPtr_, static_cast<QK8_LD_PROPERTIES*>(nullptr));
}

// Fetches the three property records into fresh memory. The outputs are written on success alone,
// and the caller then owns them; on failure the records are freed here and the outputs stay as
// they were.
int VdDataQki::issueGetLDProperties(QK8_LD_PROPERTIES** value, QK8_LD_PROPERTIES** populated,
                                    QK8_LD_PROPERTIES** modifiable)
{
    ArkLIBFacadeConfig* facade = ArkLIBFacadeConfig::getInstance();
    if (vdIdQkiPtr_ == nullptr) {
        return -1;
    }
    DCMD_MBOX mbox{};
    mbox.s[0] = vdIdQkiPtr_->getTargetId();
    auto* v = zeroed<QK8_LD_PROPERTIES>();
    auto* p = zeroed<QK8_LD_PROPERTIES>();
    auto* m = zeroed<QK8_LD_PROPERTIES>();
    int status = facade->getQkLdProperties(ctrlIdOf(controllerIdPtr_), mbox, v, p, m);
    if (status != 0) {
        qk8FreeRecord(v);
        qk8FreeRecord(p);
        qk8FreeRecord(m);
        return status;
    }
    *value = v;
    *populated = p;
    *modifiable = m;
    return 0;
}

// Makes sure the property records are loaded, reading them just when they are missing. A foreign
// drive is content with the values record; any other needs the set of three.
int VdDataQki::getQkLdProperties()
{
    if ((qkLdPropertiesPtr_ && vdForeign) ||
        (qkLdPropertiesPtr_ && qkLdPopulatedPropertiesPtr_ && qkLdModifiablePropertiesPtr_)) {
        return 0;
    }
    // Without an id there is nothing to ask for, yet this counts as success, so callers still have
    // to test the pointers.
    if (vdIdQkiPtr_ == nullptr) {
        return 0;
    }
    QK8_LD_PROPERTIES *v = nullptr, *p = nullptr, *m = nullptr;
    int status = issueGetLDProperties(&v, &p, &m);
    // Old copies are dropped after a failed read, so later getters cannot answer from a mix of old
    // and missing records.
    if (status != 0) {
        dropPropertyCopies();
        return status;
    }
    replace(qkLdPropertiesPtr_, v);
    replace(qkLdPopulatedPropertiesPtr_, p);
    replace(qkLdModifiablePropertiesPtr_, m);
    return 0;
}

// Reads nothing: the parameters arrive with the configuration or through getQkLdInfo, and the
// getters that call this test the pointer themselves.
int VdDataQki::getQkLdParameters()
{
    return 0;
}

// Reads the drive's full set of records again on each call, even when they are already loaded, so
// callers get the present state. The exception is a foreign drive that already has its info,
// properties, parameters and allocation-unit map.
int VdDataQki::getQkLdInfo()
{
    if (vdForeign && qkLdInfoPtr_ && qkLdPropertiesPtr_ && qkLdParametersPtr_ && pdAUArrayMapPtr_) {
        return 0;
    }
    ArkLIBFacadeConfig* facade = ArkLIBFacadeConfig::getInstance();
    if (vdIdQkiPtr_ == nullptr) {
        return -1;
    }
    QK8_LD_INFO* info = nullptr;
    QK8_LD_PROPERTIES* props = nullptr;
    QK8_LD_PARAMETERS* params = nullptr;
    QK8_SPAN_ARRAY* spans = nullptr;
    QK8_QKARRAY_PD_AU_MAP_ARRAY* auMap = nullptr;
    QK8_GENERIC_DATA* vpd = nullptr;
    int status = facade->getVolumeInfo(ctrlIdOf(controllerIdPtr_), vdIdQkiPtr_->getTargetId(), &info, &props, &params,
                                       &spans, &auMap, &vpd);
    if (status != 0) {
        // A refused read still hands over its first allocation-unit map.
        qk8FreeRecord(auMap);
        // A foreign drive keeps the records it has, and the failed read is reported as success.
        if (vdForeign) {
            return 0;
        }
        // For other drives the old records go, so that getters return -1 rather than values from
        // before the failure.
        replace(qkLdInfoPtr_, static_cast<QK8_LD_INFO*>(nullptr));
        replace(qkLdParametersPtr_, static_cast<QK8_LD_PARAMETERS*>(nullptr));
        replace(qkLdPropertiesPtr_, static_cast<QK8_LD_PROPERTIES*>(nullptr));
        replace(qkSpanArray_, static_cast<QK8_SPAN_ARRAY*>(nullptr));
        return status;
    }
    takeLdRecords(info, props, params, spans, auMap, vpd);
    return 0;
}

// Hands six records to this object, freeing the fetched ones they replace. Pointers taken earlier
// from those records, such as the name from getName, are no longer valid afterwards.
void VdDataQki::takeLdRecords(QK8_LD_INFO* info, QK8_LD_PROPERTIES* props, QK8_LD_PARAMETERS* params,
                              QK8_SPAN_ARRAY* spans, QK8_QKARRAY_PD_AU_MAP_ARRAY* auMap, QK8_GENERIC_DATA* vpd)
{
    replace(qkLdInfoPtr_, info);
    replace(qkLdParametersPtr_, params);
    replace(qkLdPropertiesPtr_, props);
    replace(qkSpanArray_, spans);
    replace(qkLdVpdInfoPtr_, vpd);
    replace(pdAUArrayMapPtr_, auMap);
}

// Shared body of the property getters: it loads the three records if one is missing, then lets
// read copy from them. The caller's outputs are written by read alone, so on an error or a foreign
// skip they keep what the caller put there.
template <class Read>
int VdDataQki::propertyGetter(bool foreignSkips, Read read)
{
    if (!qkLdPropertiesPtr_ || !qkLdPopulatedPropertiesPtr_ || !qkLdModifiablePropertiesPtr_) {
        int status = getQkLdProperties();
        if (status != 0) {
            return status;
        }
    }
    // Success with nothing written: the caller must have set its outputs beforehand to tell this
    // from a real answer.
    if (foreignSkips && qkLdPropertiesPtr_ && vdForeign) {
        return 0;
    }
    // Still possible after a successful load, for a foreign drive with just the values record or
    // an object without an id.
    if (!qkLdPropertiesPtr_ || !qkLdPopulatedPropertiesPtr_ || !qkLdModifiablePropertiesPtr_) {
        return -1;
    }
    read(*qkLdPropertiesPtr_, *qkLdPopulatedPropertiesPtr_, *qkLdModifiablePropertiesPtr_);
    return 0;
}

// The name points into the properties record and is not a copy. It lasts until that record is
// replaced or dropped, as getQkLdInfo and a successful endUpdate do, so copy it before calling
// either.
int VdDataQki::getName(char** name, bool* populated, bool* modifiable)
{
    return propertyGetter(true, [&](QK8_LD_PROPERTIES& v, QK8_LD_PROPERTIES& p, QK8_LD_PROPERTIES& m) {
        *name = reinterpret_cast<char*>(v.name);
        *populated = p.name[0] != 0;
        *modifiable = m.name[0] != 0;
    });
}

// In the populated and modifiable records a field works as a mark, not a value: nonzero in the
// same member means yes. A cachePolicy of 0 in the values record can therefore still be a
// populated setting.
#define VD_PROPERTY_BYTE(method, member, foreignSkips)                                                              \
    int VdDataQki::method(U8* value, bool* populated, bool* modifiable)                                             \
    {                                                                                                               \
        return propertyGetter(foreignSkips, [&](QK8_LD_PROPERTIES& v, QK8_LD_PROPERTIES& p, QK8_LD_PROPERTIES& m) { \
            *value = v.member;                                                                                      \
            *populated = p.member != 0;                                                                             \
            *modifiable = m.member != 0;                                                                            \
        });                                                                                                         \
    }
// The last argument decides what a foreign drive without the two marker records gives: true
// returns 0 with nothing written, false returns -1.
VD_PROPERTY_BYTE(getDefaultCachePolicy, cachePolicy, false)
VD_PROPERTY_BYTE(getDiskCachePolicy, diskCachePolicy, true)
VD_PROPERTY_BYTE(getNoBgi, noBGI, false)
VD_PROPERTY_BYTE(getPowerPolicy, psPolicy, false)
#undef VD_PROPERTY_BYTE

#define VD_PROPERTY_BITS(method, shift, mask)                                                                \
    int VdDataQki::method(U8* value, bool* populated, bool* modifiable)                                      \
    {                                                                                                        \
        return propertyGetter(false, [&](QK8_LD_PROPERTIES& v, QK8_LD_PROPERTIES& p, QK8_LD_PROPERTIES& m) { \
            *value = static_cast<U8>((v.flags >> (shift)) & (mask));                                         \
            *populated = ((p.flags >> (shift)) & (mask)) != 0;                                               \
            *modifiable = ((m.flags >> (shift)) & (mask)) != 0;                                              \
        });                                                                                                  \
    }
VD_PROPERTY_BITS(getScsiUnmap, 0, 1u)
VD_PROPERTY_BITS(getWSUnmap, 1, 1u)
VD_PROPERTY_BITS(getCachebypassSize, kCbSizeShift, kNibble)
VD_PROPERTY_BITS(getCachebypassMode, kCbModeShift, kNibble)
#undef VD_PROPERTY_BITS

#define VD_PARAMETER(method, type, expr)                  \
    int VdDataQki::method(type* out)                      \
    {                                                     \
        getQkLdParameters();                              \
        if (qkLdParametersPtr_ == nullptr) {              \
            return -1;                                    \
        }                                                 \
        const QK8_LD_PARAMETERS& r = *qkLdParametersPtr_; \
        *out = static_cast<type>(expr);                   \
        return 0;                                         \
    }
VD_PARAMETER(getCurrentCachePolicy, U8, r.currentCachePolicy)
VD_PARAMETER(getPrl, U8, r.PRL)
VD_PARAMETER(getRlq, U8, r.RLQ)
VD_PARAMETER(getSrl, U8, r.SRL)
VD_PARAMETER(getStripeSize, U8, r.stripSize)
VD_PARAMETER(getNumDrivesPerSpan, U8, r.numDrivesPerSpan & 0xFF)
VD_PARAMETER(getSpanDepth, U8, r.spanDepth)
VD_PARAMETER(getState, U8, r.state)
VD_PARAMETER(getConsistentState, U8, (r.status >> 2) & 1)
VD_PARAMETER(getBadBlockStatus, U8, (r.status >> 5) & 1)
VD_PARAMETER(getStartBlock, U64, r.startBlock)
VD_PARAMETER(getEncryptionType, U8, r.encryptionType)
VD_PARAMETER(getCurrentAccessPolicy, U8, r.currentAccessPolicy)
VD_PARAMETER(getAccessPolicyStatus, U8, r.accessPolicyStatus & 0xFF)
VD_PARAMETER(getPowerSavingsOptions, U8, r.powerSavingOptions)
#undef VD_PARAMETER

int VdDataQki::getNumOfBlocks(U64* blocks, U16)
{
    // The record has a single block count, so the span index goes unused and both getSize methods
    // add the same count for each span.
    if (qkLdParametersPtr_ == nullptr) {
        return -1;
    }
    *blocks = qkLdParametersPtr_->numBlocks;
    return 0;
}

// Cannot fail: without an info record it answers 4096.
int VdDataQki::getBlockSizeOfVd(U16* blockSize)
{
    *blockSize = qkLdInfoPtr_ ? qkLdInfoPtr_->userDataBlockSize : 4096;
    return 0;
}

// Reads the drive again first, so the policy is the one in force now and not the one from the last
// configuration read.
int VdDataQki::getUpdatedCachePolicy(U8* policy)
{
    int status = getQkLdInfo();
    if (status != 0) {
        return status;
    }
    return getCurrentCachePolicy(policy);
}

// Gives -1 until assignSpan has added the first span. The list stays this object's, so the caller
// must not delete it.
int VdDataQki::getSpanList(SpanList** spans)
{
    if (spanListPtr_ == nullptr) {
        return -1;
    }
    *spans = spanListPtr_;
    return 0;
}

// Creates the list on first use and takes over the span, which the destructor deletes; the same
// span must not be added to two drives.
int VdDataQki::assignSpan(Span* span)
{
    if (spanListPtr_ == nullptr) {
        spanListPtr_ = new SpanList(4);
    }
    spanListPtr_->add(span);
    return 0;
}

// From here on a failed read in getQkLdInfo counts as success, and getQkLdProperties settles for
// the values record alone.
int VdDataQki::markVdForeign()
{
    vdForeign = true;
    return 0;
}

// Adds up data and parity blocks over the spans, n drives of b blocks each. For RAID 5 with n = 4,
// b = 1000 and two spans, each span gives 3 * 1000 data and 1000 parity, so the result is 6000 and
// 2000. RAID 6 with n = 6 gives 4000 and 2000 per span. The counts stay in the blocks of the
// record, with no conversion, and a depth of 0 succeeds with both at 0.
int VdDataQki::getSize(U64& data, U64& parity)
{
    U8 n = 0, depth = 0, prl = 0;
    data = 0;
    parity = 0;
    if (getNumDrivesPerSpan(&n) != 0 || getSpanDepth(&depth) != 0 || getPrl(&prl) != 0) {
        return -1;
    }
    // Filled by the check below but not used in the sums. The check has to come before the loop,
    // because a negative n - 1 or n - 2 multiplied by a 64-bit unsigned count would wrap to a huge
    // size.
    U32 dataDrives = 0;
    // A drive count too small for the level (from the firmware) has no capacity.
    if (depth > 0 && !raidDataDrives(prl, n, &dataDrives)) {
        return -1;
    }
    for (U16 i = 0; i < depth; ++i) {
        U64 b = 0;
        if (getNumOfBlocks(&b, i) != 0) {
            return -1;
        }
        switch (prl) {
        case QK8_PRL_RAID0:
            data += n * b;
            break;
        case QK8_PRL_RAID1:
            data += n * b / 2;
            parity += n * b / 2;
            break;
        case QK8_PRL_RAID1_SPANNED:
            data += n * b / 2;
            break;
        case QK8_PRL_RAID5:
            data += (n - 1) * b;
            parity += b;
            break;
        case QK8_PRL_RAID6:
            data += (n - 2) * b;
            parity += 2 * b;
            break;
        default:
            // A level outside the cases clears both totals, so the caller is not left with part of
            // a sum.
            data = parity = 0;
            return -1;
        }
    }
    return 0;
}

// Gives the data capacity alone, in 4096-byte units where the array's blocks are 512 bytes, unlike
// the overload above. A size of 0 with success means that the array's block size could not be
// found.
int VdDataQki::getSize(U64* size)
{
    U8 n = 0, depth = 0, prl = 0;
    // These results can be ignored: without a parameters record the three values stay 0, the loop
    // does not run and the size is 0.
    getNumDrivesPerSpan(&n);
    getSpanDepth(&depth);
    getPrl(&prl);
    U16 blockSize = 0;
    if (getArrayBlockSize(&blockSize) != 0) {
        *size = 0;
        return 0;
    }
    *size = 0;
    U32 data = 0;
    if (depth > 0 && !raidDataDrives(prl, n, &data)) {
        return -1;
    }
    for (U16 i = 0; i < depth; ++i) {
        U64 b = 0;
        getNumOfBlocks(&b, i);
        // Eight 512-byte blocks make one of 4096, so 8000 of them become 1000; with three data
        // drives that adds 3000 for the span. Other block sizes are added unscaled.
        if (blockSize == 512) {
            b >>= 3;
        }
        *size += (prl == QK8_PRL_RAID1 || prl == QK8_PRL_RAID1_SPANNED) ? n * b / 2 : data * b;
    }
    return 0;
}

// Finds the array behind the drive in two steps: the first span that refers to this drive gives an
// array index, and the first array present with that reference gives the block size. Later spans
// of the same drive are not looked at.
int VdDataQki::getArrayBlockSize(U16* blockSize)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (config == nullptr || vdIdQkiPtr_ == nullptr || config->getArrayList() == nullptr ||
        config->getArrayList()->getCount() == 0 || config->getSpanInfo() == nullptr) {
        return -1;
    }
    Qk8Walk<QK8_SPAN> spans(config->getSpanInfo());
    // A reference is an unsigned 16-bit number, so -1 can match none of them when the drive has no
    // span.
    int wanted = -1;
    for (U16 i = 0; i < spans.count(); ++i) {
        if (spans.at(i)->ldRef.qkDevRef.persistentId == vdIdQkiPtr_->getTargetId()) {
            wanted = spans.at(i)->arrayRef.qkArrRef.index;
            break;
        }
    }
    int status = 0;
    ReArrayList* arrays = config->getArrayList();
    for (U16 i = 0; i < arrays->getCount(); ++i) {
        Array* array = arrays->get(i);
        U16 ref = 0;
        bool missing = true;
        if (array == nullptr) {
            continue;
        }
        bool haveRef = array->getArrRef(&ref) == 0;
        // This status is also what the method returns, so 0 does not prove that a size was
        // written. The caller presets its output, as getSize does with 0.
        status = array->isArrMissing(&missing);
        if (status == 0 && !missing && haveRef && ref == wanted) {
            U16 size = 0;
            if (array->getArrBlockSize(&size) == 0) {
                *blockSize = size;
            }
            break;
        }
    }
    return status;
}

// Searches groups, their arrays and the arrays' virtual drives for the target id. The number given
// is the group's position in the list. When nothing matches, the result is still 0 and dgNum is
// left as it was, so the caller has to preset it; 0xFF means there was no configuration to search.
U8 VdDataQki::getDgIndex(U16 targetId, U8* dgNum)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (config == nullptr || config->getDgList() == nullptr) {
        return 0xFF;
    }
    DgList* groups = config->getDgList();
    for (U16 g = 0; g < groups->getCount(); ++g) {
        ReArrayList* arrays = nullptr;
        if (groups->get(g) == nullptr || groups->get(g)->getArrayList(&arrays) != 0) {
            continue;
        }
        for (U16 a = 0; a < arrays->getCount(); ++a) {
            VdList* vds = nullptr;
            if (arrays->get(a) == nullptr || arrays->get(a)->getVdList(&vds) != 0) {
                continue;
            }
            for (U16 v = 0; v < vds->getCount(); ++v) {
                // The cast gives null for an id of another kind, and such a drive is passed over
                // like a missing one.
                auto* id = vds->get(v) ? dynamic_cast<VdIdQki*>(vds->get(v)->getId()) : nullptr;
                if (id != nullptr && id->getTargetId() == targetId) {
                    *dgNum = static_cast<U8>(g);
                    return 0;
                }
            }
        }
    }
    return 0;
}

// The drive takes its emulated block size from the first physical drive that is present and
// reports a nonzero one; 0 means none does. Without a configuration it returns 0 and leaves the
// output unwritten.
int VdDataQki::isVdEmulated(U16* emulated)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (config == nullptr) {
        return 0;
    }
    if (vdIdQkiPtr_ == nullptr) {
        return -1;
    }
    PdList drives(32);
    config->getPdListInLd(&drives, vdIdQkiPtr_->getTargetId());
    *emulated = 0;
    for (U16 i = 0; i < drives.getCount(); ++i) {
        bool missing = true;
        U16 size = 0;
        if (drives.get(i)->isPdMissing(&missing) == 0 && !missing && drives.get(i)->getEmulatedBlockSize(&size) == 0 &&
            size != 0) {
            *emulated = size;
            break;
        }
    }
    return 0;
}

// Counts the drives anew from the configuration on each call; count is written on success alone.
int VdDataQki::getNumberOfDrives(U8* count)
{
    ConfigDataManager* config = ConfigDataManager::getInstance(controllerPtr_);
    if (config == nullptr || vdIdQkiPtr_ == nullptr) {
        return -1;
    }
    PdList drives(32);
    int status = config->getPdListInLd(&drives, vdIdQkiPtr_->getTargetId());
    if (status != 0) {
        return status;
    }
    *count = static_cast<U8>(drives.getCount());
    return 0;
}

// Writes the creation time as text. The full form, such as 2020/01/31 08:05:09, takes 19
// characters and the terminator, so the buffer needs at least 20 bytes.
int VdDataQki::getVdCreatedDateTime(char* text)
{
    int status = getQkLdInfo();
    if (status != 0) {
        return status;
    }
    U8 vpd[256] = {};
    U32 length = 0;
    if (qkLdVpdInfoPtr_ != nullptr) {
        // The length comes from the firmware, so the copy is held to the local 256 bytes.
        length = std::min<U32>(qkLdVpdInfoPtr_->header.availableSizeInBytes, sizeof vpd);
        memcpy(vpd, qkLdVpdInfoPtr_->data, length);
    }
    // A payload too short to hold the time has none.
    if (length < 20) {
        strcpy(text, "N/A");
        return 0;
    }
    // The four bytes are big-endian: 5F 00 00 00 reads as 0x5F000000, or 1593835520 seconds. Zero,
    // or a first byte of FF, counts as no time recorded.
    U32 t = wireBe32(vpd + 16);
    if ((t >> 24) == 0xFF || t == 0) {
        strcpy(text, "N/A");
        return 0;
    }
    // The cast to a signed number makes values from 0x80000000 up negative.
    time_t seconds = static_cast<S32>(t);
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    tm* local = ctrl ? ctrl->getDstAdjustedLocalTime(&seconds) : nullptr;
    if (local == nullptr) {
        strcpy(text, "Unknown");
        return 0;
    }
    // A tm counts years from 1900 and months from 0, so tm_year 120 with tm_mon 0 prints as
    // 2020/01.
    std::sprintf(text, "%04d/%02d/%02d %02d:%02d:%02d", local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                 local->tm_hour, local->tm_min, local->tm_sec);
    return 0;
}

// Returns the controller's status as a byte, with 0xFF when there is no controller data. The flag
// is written on status 0 alone, and is true when the mode is both populated and nonzero.
U8 VdDataQki::getsCCmode(bool* supported)
{
    CtrlDataManager* ctrl = CtrlDataManager::getInstance(controllerPtr_);
    if (ctrl == nullptr) {
        return 0xFF;
    }
    U8 mode = 0, populated = 0, modifiable = 0;
    int status = ctrl->getCcSchedMode(&mode, &populated, &modifiable);
    if (status == 0) {
        *supported = populated != 0 && mode != 0;
    }
    return static_cast<U8>(status);
}

// Has to come before the setters, which edit the loaded values record and fail with -1 when there
// is none. Records already loaded are used as they are.
int VdDataQki::beginUpdate()
{
    return getQkLdProperties();
}

int VdDataQki::setName(const char* name)
{
    if (qkLdPropertiesPtr_ == nullptr) {
        return -1;
    }
    // Clearing the whole field and copying at most one byte less than its size keeps the name
    // terminated; a longer one is cut. No tail of the old name is sent either.
    memset(qkLdPropertiesPtr_->name, 0, sizeof qkLdPropertiesPtr_->name);
    strncpy(reinterpret_cast<char*>(qkLdPropertiesPtr_->name), name, sizeof qkLdPropertiesPtr_->name - 1);
    qkLdPropertiesChanged_ = true;
    return 0;
}

// The changed mark is set before the record is tested, so after a setter that failed for lack of a
// record endUpdate returns -1 too, instead of 0 for "nothing to do".
#define VD_SETTER(method, member)            \
    int VdDataQki::method(U8 value)          \
    {                                        \
        qkLdPropertiesChanged_ = true;       \
        if (qkLdPropertiesPtr_ == nullptr) { \
            return -1;                       \
        }                                    \
        qkLdPropertiesPtr_->member = value;  \
        return 0;                            \
    }
// Both cache policy setters write the same member, so the later call wins. The current policy that
// getCurrentCachePolicy reads is in the parameters record and does not change here.
VD_SETTER(setdefaultCachePolicy, cachePolicy)
VD_SETTER(setCurrentCachePolicy, cachePolicy)
VD_SETTER(setDiskCachePolicy, diskCachePolicy)
VD_SETTER(setNoBgi, noBGI)
VD_SETTER(setPowerPolicy, psPolicy)
#undef VD_SETTER

int VdDataQki::setScsiUnmap(U8 value)
{
    qkLdPropertiesChanged_ = true;
    if (qkLdPropertiesPtr_ == nullptr) {
        return -1;
    }
    // Bit 0 alone changes, and just the lowest bit of value counts, so a larger value cannot spill
    // into its neighbours.
    qkLdPropertiesPtr_->flags = (qkLdPropertiesPtr_->flags & ~1u) | (value & 1u);
    return 0;
}

int VdDataQki::setWSUnmap(U8 value)
{
    qkLdPropertiesChanged_ = true;
    if (qkLdPropertiesPtr_ == nullptr) {
        return -1;
    }
    // The same for bit 1: flags 0b101 with value 1 become 0b111, and with value 0 they stay 0b101.
    qkLdPropertiesPtr_->flags = (qkLdPropertiesPtr_->flags & ~2u) | ((value & 1u) << 1);
    return 0;
}

int VdDataQki::setCbbypass(U8 size, U8 mode)
{
    qkLdPropertiesChanged_ = true;
    if (qkLdPropertiesPtr_ == nullptr) {
        return -1;
    }
    // Both fields are cleared before the new values go in, since OR alone could not turn old bits
    // off. Size 2 and mode 1 add 2 << 3 = 16 and 1 << 7 = 128, so 144. Each value is cut to its
    // low four bits, which keeps the size out of the mode's place.
    U32 flags = qkLdPropertiesPtr_->flags & ~((kNibble << kCbSizeShift) | (kNibble << kCbModeShift));
    flags |= (size & kNibble) << kCbSizeShift;
    flags |= (mode & kNibble) << kCbModeShift;
    qkLdPropertiesPtr_->flags = flags;
    return 0;
}

// Sends the whole values record in one write, with the fields no setter touched as they were last
// read. Without a change it returns 0 and does not call the firmware.
int VdDataQki::endUpdate()
{
    if (!qkLdPropertiesChanged_) {
        return 0;
    }
    // Cleared before the write, so calling this again after a failure sends nothing. The edits
    // stay in the record, though, and go out with the next change unless it is read again first.
    qkLdPropertiesChanged_ = false;
    ArkLIBFacadeConfig* facade = ArkLIBFacadeConfig::getInstance();
    if (qkLdPropertiesPtr_ == nullptr) {
        return -1;
    }
    const int status = facade->setLDProperties(ctrlIdOf(controllerIdPtr_), qkLdPropertiesPtr_);
    // A written record moves the drive's reference on: the next change reads it again.
    if (status == 0 || status == QK8_DCMD_STAT_OK_WITH_ALERT) {
        dropPropertyCopies();
    }
    // A write accepted with an alert drops the copies like a plain success, but its own code is
    // returned, so callers see the alert.
    return status;
}
