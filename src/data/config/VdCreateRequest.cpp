// Sizes of a planned virtual drive and the six records of its configuration add.
#include "data/config/VdCreateRequest.h"

#include <cstring>

#include "data/Qk8Fields.h"
#include "facade/ArkLIBFacade.h"
#include "output/DebugFileLogger.h"

namespace {

constexpr U8 kArrayOptimal = 3;
constexpr U8 kLdOptimal = 3;
// The highest code stripeKiB accepts: 1 << 12, or 4096 KiB.
constexpr U8 kMaxStripCode = 13;
// Ids run from 0 to 239, so 240 itself can stand for "none free" and still fits a U8.
constexpr U32 kTargetIds = 240;

// One block holds 8 bytes of header and the elements behind it: 3 elements of 16 bytes take 56. It
// goes back through qk8FreeRecord.
void* allocCounted(U16 count, U16 elementSize)
{
    auto* h = static_cast<QK8_ARRAY_HEADER*>(qk8AllocRecord(static_cast<U32>(count) * elementSize + 8));
    h->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 0);
    h->availableNumberOfElements = h->numberOfArrayElements = count;
    h->sizeOfEachElementInBytes = elementSize;
    return h;
}

// An empty list would give the largest U64; smallestOfAll rules that out by testing the count
// before it calls this.
U64 smallestOf(const VdCreateDriveList& list)
{
    U64 m = ~0ull;
    for (U16 i = 0; i < list.getCount(); ++i)
        if (list.get(i).coercedSize < m)
            m = list.get(i).coercedSize;
    return m;
}

// The smallest drive over all spans; false when a span is missing or empty.
bool smallestOfAll(const ArrayList<VdCreateDriveList*>& spans, U64* m)
{
    if (!spans.getCount())
        return false;
    U64 least = ~0ull;
    for (U16 i = 0; i < spans.getCount(); ++i) {
        const VdCreateDriveList* l = spans.get(i);
        if (!l || !l->getCount())
            return false;
        U64 x = smallestOf(*l);
        if (x < least)
            least = x;
    }
    *m = least;
    return true;
}

// The size is in blocks of kLdBlockSize, so callers convert drive blocks first. createIndex is
// what ties this record to the properties and parameters of the same virtual drive.
void fillLdInfo(QK8_LD_INFO& info, U16 createIndex, U64 size)
{
    qk8SetRegularHeader(info.header, sizeof info);
    info.ref.qkCreateIndex.index = createIndex;
    info.userDataBlockSize = vdplan::kLdBlockSize;
    info.sizeInBlocks = size;
}

void setBits(QK8_LD_PROPERTIES& p, Qk8FieldName<kQk8LdPropertiesFieldTable> name, U32 value)
{
    qk8SetField(&p, *name.field, value);
}

// Cache, disk cache and bypass settings and the name come as arguments because fillR0Each has its
// own for each drive; the remaining settings are shared through s.
void fillLdProperties(QK8_LD_PROPERTIES& p, U16 createIndex, const VdCreateSettings& s, U8 cachePolicy, U8 dcPolicy,
                      U8 cbSize, U8 cbMode, const char* name)
{
    qk8SetRegularHeader(p.header, sizeof p);
    p.ref.qkCreateIndex.index = createIndex;
    if (name) {
        // The last byte stays the terminator; the rest of the field is zeroed.
        const size_t n = strnlen(name, sizeof p.name - 1);
        memcpy(p.name, name, n);
        memset(p.name + n, 0, sizeof p.name - 1 - n);
    }
    p.cachePolicy = cachePolicy;
    p.diskCachePolicy = dcPolicy;
    p.psPolicy = s.psPolicy;
    p.noBGI = s.noBGI;
    setBits(p, "unmapEnabled", s.unmap & 1);
    setBits(p, "wsUnmapEnabled", s.wsUnmap & 1);
    // Both bypass values are cut to four bits, so 0x1F is stored as 0xF.
    setBits(p, "cacheBypassIOSize", cbSize & 0xF);
    setBits(p, "cacheBypassMode", cbMode & 0xF);
}

// Leaves numBlocks to the caller and sets startBlock to 0, so a caller with another start has to
// write it after this call.
void fillLdParameters(QK8_LD_PARAMETERS& p, U16 createIndex, const VdCreateSettings& s, U8 prl, U8 stripCode,
                      U8 spanDepth, U16 drivesPerSpan)
{
    qk8SetRegularHeader(p.header, sizeof p);
    p.ref.qkCreateIndex.index = createIndex;
    p.state = kLdOptimal;
    qk8SetField(&p, qk8TableField(kQk8LdParametersFieldTable, "status.initState"), s.initState & 3);
    p.numDrivesPerSpan = drivesPerSpan;
    p.PRL = prl;
    // Tests prl, not the level of the plan, so RAID 50 and 60, which arrive here as RAID 5 and 6,
    // get the parity qualifier too.
    p.RLQ = prl == VD_PLAN_RAID5 || prl == VD_PLAN_RAID6 ? vdplan::kRlqParity : 0;
    p.SRL = 0;
    p.spanDepth = spanDepth;
    p.encryptionType = s.encryptionType;
    p.stripSize = stripCode;
    p.startBlock = 0;
}

void fillMailbox(const VdCreateSettings& s, DCMD_MBOX& mbox)
{
    memset(&mbox, 0, sizeof mbox);
    // The flags are reduced to 0 or 1, and the bytes not set here stay zero from the memset.
    mbox.b[0] = s.reusePersistentId ? 1 : 0;
    mbox.b[2] = s.noAutoAssign ? 1 : 0;
}

}  // namespace

void VdCreateRecords::allocate(U16 arrayCount, U16 driveCount, U16 ldCount)
{
    // Frees the records of an earlier fill, so the same object can be filled again without a leak.
    release();
    arrays = static_cast<QK8_QKARRAY_ARRAY*>(allocCounted(arrayCount, sizeof(QK8_QKARRAY)));
    pdMaps = static_cast<QK8_QKARRAY_PD_MAP_ARRAY*>(allocCounted(driveCount, sizeof(QK8_QKARRAY_PD_MAP)));
    ldInfos = static_cast<QK8_LD_INFO_ARRAY*>(allocCounted(ldCount, sizeof(QK8_LD_INFO)));
    ldProperties = static_cast<QK8_LD_PROPERTIES_ARRAY*>(allocCounted(ldCount, sizeof(QK8_LD_PROPERTIES)));
    ldParameters = static_cast<QK8_LD_PARAMETERS_ARRAY*>(allocCounted(ldCount, sizeof(QK8_LD_PARAMETERS)));
    // One span for each array, with the same index; the drive map is sized by the drives of all
    // arrays together.
    spans = static_cast<QK8_SPAN_ARRAY*>(allocCounted(arrayCount, sizeof(QK8_SPAN)));
}

void VdCreateRecords::release()
{
    for (void* p : {static_cast<void*>(arrays), static_cast<void*>(pdMaps), static_cast<void*>(ldInfos),
                    static_cast<void*>(ldProperties), static_cast<void*>(ldParameters), static_cast<void*>(spans)})
        if (p)
            qk8FreeRecord(p);
    // Clearing the pointers makes a second release, or an allocate after it, harmless.
    detach();
}

// Forgets the records without freeing them. Use it only when something else now frees them,
// otherwise they leak.
void VdCreateRecords::detach()
{
    arrays = nullptr;
    pdMaps = nullptr;
    ldInfos = nullptr;
    ldProperties = nullptr;
    ldParameters = nullptr;
    spans = nullptr;
}

namespace vdplan {

bool isSpanned(U8 level)
{
    return level == VD_PLAN_RAID10 || level == VD_PLAN_RAID50 || level == VD_PLAN_RAID60 || level == VD_PLAN_RAID00;
}

// The code counts in 512-byte blocks and the result in drive blocks: code 9 is 512 blocks of 512
// bytes, or 64 blocks of 4096. A result of 0, as for code 2 on 4096-byte blocks, makes the
// rounding functions leave a size alone.
U32 stripeBlocks(U16 blockSize, U8 code)
{
    U32 s = code < 32 ? 1u << code : 0;
    if (blockSize == 512 || blockSize == 0)
        return s;
    U32 ratio = blockSize / 512u;
    // A block size below 512 gives a ratio of 0, which must not be divided by.
    return ratio ? s / ratio : 0;
}

U64 roundUp(U64 x, U32 stripe)
{
    // Whole multiples stay as they are; with a stripe of 64, 960 stays 960 and 1000 becomes 1024.
    if (!stripe || x % stripe == 0)
        return x;
    return (x / stripe) * stripe + stripe;
}

U64 roundDown(U64 x, U32 stripe)
{
    return stripe ? x / stripe * stripe : x;
}

// A per-drive size rounded up to whole strips. Only the round-up of a size that fits
// `limit` is held to it: a larger size stays larger, so that the caller finds it above
// the available size and refuses it instead of making a smaller drive than asked.
U64 roundUpWithin(U64 p, U32 stripe, U64 limit)
{
    const U64 up = roundUp(p, stripe);
    // With a stripe of 64 and a limit of 1010, 1000 would round to 1024 and is held to 1010, while
    // 1020 is already over the limit and returns 1024.
    return p <= limit && up > limit ? limit : up;
}

// The data share of a span of n drives at a level: its capacity is the per-drive size
// times num / den. False for another level, or too few drives to hold its data.
bool dataShare(U8 level, U64 n, U64* num, U64* den)
{
    *den = 1;
    // Each minimum keeps num at 1 or more, which perDriveOf relies on when it divides by it. With
    // too few drives the unsigned subtraction may wrap, so num must not be used after a false
    // return.
    switch (level) {
    case VD_PLAN_RAID0:
    case VD_PLAN_RAID00:
        *num = n;
        return n >= 1;
    case VD_PLAN_RAID1:
    case VD_PLAN_RAID10:
        *num = n;
        *den = 2;
        return n >= 2;
    case VD_PLAN_RAID5:
    case VD_PLAN_RAID50:
        *num = n - 1;
        return n >= 2;
    case VD_PLAN_RAID6:
    case VD_PLAN_RAID60:
        *num = n - 2;
        return n >= 3;
    default:
        return false;
    }
}

// Multiplies before dividing, so an odd mirror keeps its half: three drives of 1000 at RAID 1 give
// 1500. Six drives of 1000 at RAID 6 give 4000.
bool spanCapacity(U8 level, U64 n, U64 p, U64* out)
{
    U64 num = 0, den = 1;
    if (!dataShare(level, n, &num, &den))
        return false;
    *out = p * num / den;
    return true;
}

// The reverse of spanCapacity, rounded down: 1000 over four drives at RAID 5 gives 333 each, which
// hold only 999. The size methods make up for this by rounding the share up to a stripe.
bool perDriveOf(U8 level, U64 n, U64 q, U64* out)
{
    U64 num = 0, den = 1;
    if (!dataShare(level, n, &num, &den))
        return false;
    *out = q * den / num;
    return true;
}

U8 cachePolicyByte(U8 readPolicy, U8 writePolicy, bool cacheMemory)
{
    U8 b = 0;
    if (readPolicy == 0)
        b |= QK8_LD_CACHE_READ_AHEAD;
    // Write policy 0 gets write-back only when there is cache memory. Policy 3 gets it regardless,
    // along with the flag for always caching writes; other values set neither bit.
    if (writePolicy == 0 && cacheMemory)
        b |= QK8_LD_CACHE_WRITE_BACK;
    else if (writePolicy == 3)
        b |= QK8_LD_CACHE_WRITE_BACK | QK8_LD_CACHE_WRITE_CACHE_ALWAYS;
    return b;
}

U32 stripeKiB(U32 code)
{
    if (code == 0)
        return 0;
    // Code 1 is 1 KiB, 9 is 256 and 13 is 4096. A higher code gives all ones, which
    // isGreaterThanMinVdSize tests for.
    return code <= kMaxStripCode ? 1u << (code - 1) : 0xFFFFFFFF;
}

// Asks for one strip on each data drive and returns 0 when the size reaches that. Four drives at
// RAID 5 in one span with code 9 need 3 * 256 = 768 KiB, so 767 returns 1.
int isGreaterThanMinVdSize(U64 sizeKiB, U16 numDrives, U8 level, U32 stripCode, U8 spanDepth)
{
    U32 stripe = stripeKiB(stripCode);
    if (stripe == 0xFFFFFFFF)
        return 1;
    // Code 0 is a strip of half a KiB; counting the size in halves as well keeps the comparison in
    // whole numbers.
    if (stripCode == 0) {
        sizeKiB *= 2;  // half-KiB units
        stripe = 1;
    }
    int n = numDrives;
    int d = n;
    switch (level) {
    case VD_PLAN_RAID1:
    case VD_PLAN_RAID10:
        d = n / 2;
        break;
    case VD_PLAN_RAID5:
    case VD_PLAN_RAID50:
        d = n - spanDepth;
        break;
    case VD_PLAN_RAID6:
    case VD_PLAN_RAID60:
        d = n - 2 * spanDepth;
        break;
    default:
        break;
    }
    // More parity than drives makes d negative, and the unsigned cast below would turn that into a
    // huge count.
    if (d < 0)
        return 1;
    return sizeKiB >= static_cast<U64>(static_cast<U32>(stripe * static_cast<U32>(d))) ? 0 : 1;
}

// Takes the lowest unused id. When all are taken it still writes 240 to *targetId, so the return
// value decides whether the id can be used.
bool firstFreeTargetId(const bool used[240], U8* targetId)
{
    for (U32 t = 0; t < kTargetIds; ++t)
        if (!used[t]) {
            *targetId = static_cast<U8>(t);
            return true;
        }
    *targetId = static_cast<U8>(kTargetIds);
    return false;
}

int availableOnFresh(U8 level, U8 stripCode, const ArrayList<VdCreateDriveList*>& spans, U64* available)
{
    U64 m = 0;
    if (!smallestOfAll(spans, &m))
        return -1;
    U64 sum = 0;
    for (U16 i = 0; i < spans.getCount(); ++i) {
        const VdCreateDriveList& l = *spans.get(i);
        // Every span is sized by the smallest drive of the whole plan, cut to whole strips. Three
        // drives at RAID 5 with 1000100 blocks of 512 and code 9 keep 999936 each, which makes
        // 1999872 available.
        U64 p = roundDown(m, stripeBlocks(l.get(0).blockSize, stripCode));
        U64 a = 0;
        if (!spanCapacity(level, l.getCount(), p, &a))
            return -1;
        sum += a;
    }
    *available = sum;
    return 0;
}

int validOnFresh(U8 level, U8 stripCode, const ArrayList<VdCreateDriveList*>& spans, U64 given, U64* valid)
{
    U64 m = 0;
    if (!smallestOfAll(spans, &m))
        return -1;
    const VdCreateDriveList& first = *spans.get(0);
    // Unlike the plan's available size, which passes the block size on as read, a zero is replaced
    // by 512 here.
    U16 b = first.get(0).blockSize ? first.get(0).blockSize : 512;
    U8 k = static_cast<U8>(spans.getCount());
    if (!k)
        return -1;
    U32 s = stripeBlocks(b, stripCode);
    U64 n = first.getCount();
    U64 p = 0, a = 0;
    // The drive count of the first span stands for all, so the spans must be alike; validatePdLst
    // checks that for spanned levels.
    if (!perDriveOf(level, n, given / k, &p))
        return -1;
    // RAID 50 with two spans of three drives, code 7 and 10000 blocks: 5000 a span, 2500 a drive,
    // rounded up to 2560, which makes 10240 in all. The limit is cut to the stripe too, so a share
    // held to it still ends on a strip.
    p = roundUpWithin(p, s, roundDown(m, s));
    if (!spanCapacity(level, n, p, &a))
        return -1;
    *valid = k * a;
    return 0;
}

int availableInFreeSpace(U8 level, U64 extentBlocks, const U16* driveCounts, U16 arrays, U64* available)
{
    U64 sum = 0;
    for (U16 i = 0; i < arrays; ++i) {
        U64 a = 0;
        // The extent is the space on each drive, not on the array: arrays of three and four drives
        // at RAID 5 with 1000 blocks give 2000 + 3000 = 5000.
        if (!spanCapacity(level, driveCounts[i], extentBlocks, &a))
            return -1;
        sum += a;
    }
    *available = sum;
    return 0;
}

int validInFreeSpace(U8 level, U8 stripCode, U16 blockSize, U64 extentBlocks, const U16* driveCounts, U16 arrays,
                     U64 given, U64* valid)
{
    U8 k = static_cast<U8>(arrays);
    if (!k)
        return -1;
    U32 s = stripeBlocks(blockSize ? blockSize : 512, stripCode);
    U64 q = given / k, sum = 0;
    // Arrays may differ in width, so the share of a drive is worked out for each. At RAID 5 with
    // three and five drives, code 7 and 8000 blocks, the shares 2000 and 1000 round to 2048 and
    // 1024, and the sum is 8192.
    for (U16 i = 0; i < arrays; ++i) {
        U64 p = 0, a = 0;
        if (!perDriveOf(level, driveCounts[i], q, &p))
            return -1;
        p = roundUpWithin(p, s, extentBlocks);
        if (!spanCapacity(level, driveCounts[i], p, &a))
            return -1;
        sum += a;
    }
    *valid = sum;
    return 0;
}

// Describes one virtual drive on new arrays, one array for each span. The size in s is in
// 4096-byte blocks, available in drive blocks.
int fillFresh(const VdCreateSettings& s, const ArrayList<VdCreateDriveList*>& spans, U64 available,
              VdCreateRecords& out)
{
    U64 m = 0;
    if (!smallestOfAll(spans, &m))
        return -1;
    U16 arrays = spans.getCount();
    U32 total = 0;
    for (U16 i = 0; i < arrays; ++i)
        total += spans.get(i)->getCount();
    // The records count drives in 16 bits, so a larger total is refused before it is cast.
    if (total > 0xFFFF)
        return -1;
    const U16 b = s.blockSize;
    const U64 n = spans.get(0)->getCount();
    U8 prl = 0;
    switch (s.level) {
    case VD_PLAN_RAID0:
    case VD_PLAN_RAID00:
        prl = 0;
        break;
    case VD_PLAN_RAID1:
        prl = total > 2 ? kPrlMirrorOverMore : static_cast<U8>(VD_PLAN_RAID1);
        break;
    case VD_PLAN_RAID10:
        // RAID 10 looks at the drives of one span where RAID 1 looks at the total: four drives as
        // two pairs stay plain RAID 1, but four in one mirror get kPrlMirrorOverMore.
        prl = n > 2 ? kPrlMirrorOverMore : static_cast<U8>(VD_PLAN_RAID1);
        break;
    case VD_PLAN_RAID5:
    case VD_PLAN_RAID50:
        prl = VD_PLAN_RAID5;
        break;
    case VD_PLAN_RAID6:
    case VD_PLAN_RAID60:
        prl = VD_PLAN_RAID6;
        break;
    default:
        return -1;
    }
    // Eight 512-byte blocks make one 4096-byte block; after the shift the figure can be compared
    // with s.size.
    U64 available4k = b == kLdBlockSize ? available : available >> 3;
    bool slicing = s.size < available4k;
    m = roundDown(m, stripeBlocks(b, s.stripCode));
    U64 v = b == 512 ? s.size * 8 : s.size;
    U64 numBlocks = 0;
    // A spanned drive that takes everything uses the whole rounded drive size, free of division
    // losses. Otherwise the share is computed: 1000 blocks at RAID 10 on two pairs of 512-byte
    // drives are 8000 drive blocks, 4000 a span and 4000 a drive.
    if (isSpanned(s.level) && !slicing)
        numBlocks = m;
    else if (!perDriveOf(s.level, n, isSpanned(s.level) ? v / arrays : v, &numBlocks))
        return -1;

    // Whatever can be refused has been by now, so a failed call leaves the records in out as they
    // were.
    out.allocate(arrays, static_cast<U16>(total), 1);
    // The drive map is one flat list and entry runs on across the arrays: two arrays of three
    // drives use 0 to 2 and 3 to 5.
    U16 entry = 0;
    for (U16 i = 0; i < arrays; ++i) {
        QK8_QKARRAY& a = out.arrays->_qkArrayArray[i];
        // New arrays have no index yet and are named by their position; the map entries and spans
        // below refer to them by the same number.
        a.ref.qkArrRef.index = i;
        a.ref.qkArrRef.seqNum = 0;
        a.state = kArrayOptimal;
        a.userDataBlockSize = b;
        a.sizeInBlocksPerAu = m;
        const VdCreateDriveList& l = *spans.get(i);
        for (U16 j = 0; j < l.getCount(); ++j, ++entry) {
            QK8_QKARRAY_PD_MAP& e = out.pdMaps->_pdMapArray[entry];
            e.arrayRef.qkArrRef.index = i;
            e.pdRef.qkDevRef.persistentId = l.get(j).deviceId;
            e.pdRef.qkDevRef.seqNum = l.get(j).seqNum;
        }
        out.spans->_spanArray[i].arrayRef.qkArrRef.index = i;
    }
    fillLdInfo(out.ldInfos->_ldInfoArray[0], 0, s.size);
    fillLdProperties(out.ldProperties->_ldPropertiesArray[0], 0, s, s.cachePolicy, s.dcPolicy, s.cbSize, s.cbMode,
                     s.name);
    QK8_LD_PARAMETERS& p = out.ldParameters->_ldParametersArray[0];
    fillLdParameters(p, 0, s, prl, s.stripCode, static_cast<U8>(arrays), static_cast<U16>(n));
    // Counted in drive blocks for each drive, unlike the size in the info record, which covers the
    // whole virtual drive in 4096-byte blocks.
    p.numBlocks = numBlocks;
    fillMailbox(s, out.mbox);
    return 0;
}

// Places one virtual drive in the same extent of arrays that already exist, using the index,
// sequence number and drive states they have now.
int fillFreeSpace(const VdCreateSettings& s, const VdCreateArray* arrays, U16 arrayCount, U64 extentStart,
                  VdCreateRecords& out)
{
    if (!arrays || !arrayCount)
        return -1;
    U32 total = 0;
    for (U16 i = 0; i < arrayCount; ++i) {
        if (!arrays[i].drives || !arrays[i].drives->getCount())
            return -1;
        total += arrays[i].drives->getCount();
    }
    if (total > 0xFFFF)
        return -1;
    const U64 n = arrays[0].drives->getCount();
    // Only the first two arrays are compared.
    bool uneven = arrayCount >= 2 && arrays[1].drives->getCount() != n;
    U16 perSpan = static_cast<U16>(n);
    U8 prl = 0;
    switch (s.level) {
    case VD_PLAN_RAID0:
    case VD_PLAN_RAID00:
        prl = 0;
        break;
    case VD_PLAN_RAID1:
    case VD_PLAN_RAID10:
        // Here both mirrored levels go by the total over all arrays, where fillFresh looks at a
        // single span for RAID 10.
        if (total > 2) {
            prl = kPrlMirrorOverMore;
            // Arrays of different widths have no common count, so 0 is sent instead.
            if (uneven)
                perSpan = 0;
        } else {
            prl = VD_PLAN_RAID1;
        }
        break;
    case VD_PLAN_RAID5:
    case VD_PLAN_RAID50:
        prl = VD_PLAN_RAID5;
        break;
    case VD_PLAN_RAID6:
    case VD_PLAN_RAID60:
        prl = VD_PLAN_RAID6;
        break;
    default:
        return -1;
    }
    bool smallBlocks = arrays[0].drives->get(0).blockSize == 512;
    // Start and size arrive in 4096-byte blocks and are turned into drive blocks when the first
    // drive has 512-byte blocks: start 100 becomes 800.
    U64 start = smallBlocks ? extentStart * 8 : extentStart;
    U64 v = smallBlocks ? s.size * 8 : s.size;
    U64 q = v / arrayCount;
    U64 numBlocks = 0;
    bool mirror = s.level == VD_PLAN_RAID1 || s.level == VD_PLAN_RAID10;
    if (mirror && arrayCount >= 2) {
        // Mirrored pairs over several arrays: the whole size over every drive, on a
        // stripe boundary that stays inside the extent.
        numBlocks = roundDown(2 * v / total, stripeBlocks(512, s.stripCode));
        // This branch does not go through perDriveOf, so the minimum of two drives is checked
        // here, for the first array.
        if (n < 2)
            return -1;
    } else if (!perDriveOf(s.level, n, q, &numBlocks)) {
        return -1;
    }

    out.allocate(arrayCount, static_cast<U16>(total), 1);
    U16 entry = 0;
    for (U16 i = 0; i < arrayCount; ++i) {
        const VdCreateArray& src = arrays[i];
        QK8_QKARRAY& a = out.arrays->_qkArrayArray[i];
        a.ref.qkArrRef.index = src.index;
        a.ref.qkArrRef.seqNum = src.seqNum;
        a.state = kArrayOptimal;
        a.sizeInBlocksPerAu = src.sizePerDrive;
        a.userDataBlockSize = s.blockSize;
        for (U16 j = 0; j < src.drives->getCount(); ++j, ++entry) {
            QK8_QKARRAY_PD_MAP& e = out.pdMaps->_pdMapArray[entry];
            // Copies the whole reference with its sequence number, so the map and the span name
            // the same state of the array as the array record.
            e.arrayRef = a.ref;
            e.pdRef.qkDevRef.persistentId = src.drives->get(j).deviceId;
            e.pdRef.qkDevRef.seqNum = src.drives->get(j).seqNum;
            e.pdState = src.drives->get(j).fwState;
        }
        out.spans->_spanArray[i].arrayRef = a.ref;
    }
    fillLdInfo(out.ldInfos->_ldInfoArray[0], 0, s.size);
    fillLdProperties(out.ldProperties->_ldPropertiesArray[0], 0, s, s.cachePolicy, s.dcPolicy, s.cbSize, s.cbMode,
                     s.name);
    QK8_LD_PARAMETERS& p = out.ldParameters->_ldParametersArray[0];
    fillLdParameters(p, 0, s, prl, s.stripCode, static_cast<U8>(arrayCount), perSpan);
    // Has to follow fillLdParameters, which sets the start to 0.
    p.startBlock = start;
    p.numBlocks = numBlocks;
    fillMailbox(s, out.mbox);
    return 0;
}

// Builds one single-drive RAID 0 for each drive in one request. Array, map entry, span and virtual
// drive all share the index i.
int fillR0Each(const VdCreateSettings& s, const R0EachDrive* drives, U16 count, VdCreateRecords& out)
{
    if (!drives || !count)
        return -1;
    out.allocate(count, count, count);
    for (U16 i = 0; i < count; ++i) {
        const R0EachDrive& d = drives[i];
        const U16 b = d.drive.blockSize;
        // Each drive is sized by itself, not by the smallest of the list, and loses only the part
        // beyond its last whole strip.
        U64 p = roundDown(d.drive.coercedSize, stripeBlocks(b, d.stripCode));
        QK8_QKARRAY& a = out.arrays->_qkArrayArray[i];
        a.ref.qkArrRef.index = i;
        a.state = kArrayOptimal;
        a.userDataBlockSize = b;
        a.sizeInBlocksPerAu = p;
        QK8_QKARRAY_PD_MAP& e = out.pdMaps->_pdMapArray[i];
        e.arrayRef.qkArrRef.index = i;
        e.pdRef.qkDevRef.persistentId = d.drive.deviceId;
        e.pdRef.qkDevRef.seqNum = d.drive.seqNum;
        // The info record counts 4096-byte blocks: 999936 blocks of 512 are entered as 124992,
        // while numBlocks below keeps 999936.
        fillLdInfo(out.ldInfos->_ldInfoArray[i], i, b == kLdBlockSize ? p : p >> 3);
        fillLdProperties(out.ldProperties->_ldPropertiesArray[i], i, s, d.cachePolicy, d.dcPolicy, d.cbSize, d.cbMode,
                         d.name);
        QK8_LD_PARAMETERS& prm = out.ldParameters->_ldParametersArray[i];
        fillLdParameters(prm, i, s, 0, d.stripCode, 1, 1);
        prm.numBlocks = p;
        QK8_SPAN& sp = out.spans->_spanArray[i];
        sp.arrayRef.qkArrRef.index = i;
        // With several virtual drives in the request each span has to name its own, or the arrays
        // could not be told apart by drive.
        sp.ldRef.qkCreateIndex.index = i;
    }
    // There is one mailbox for the request, so its two flags apply to all the virtual drives in
    // it.
    fillMailbox(s, out.mbox);
    return 0;
}

}  // namespace vdplan
