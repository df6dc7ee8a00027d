// The library's answer of the drive AU information request. An HBA's firmware skips
// the AU array and the library fills all of it from the drive; a RAID controller's
// firmware fills it and the library completes what lies outside the firmware's
// contract and the LUNs beyond the firmware's LUN limit. A function other than the
// supervisor gets the reduced answer built from the drive alone.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8LocalBuffer.h"
#include "arklib/Ak8Status.h"
#include "arklib/drive/Ak8DriveCommands.h"
#include "arklib/drive/Ak8DriveInfo.h"
#include "arklib/drive/Ak8GenericData.h"
#include "wire/ScsiCommands.h"

namespace {

// Each work array is an array header followed directly by packed elements, so element i starts at
// kHeader plus i times the element size; the accessors and the byte counts passed to copyArrayOut
// both rely on this.
constexpr U32 kHeader = sizeof(QK8_ARRAY_HEADER);
constexpr U32 kRef = sizeof(QK8_PD_AU_REF);
constexpr U32 kInfo = sizeof(QK8_PD_AU_INFO);
// Buffer indexes used below: 0 and 1 are passed through from the caller, 2 holds the references, 3
// the AU information, 4 the number array, 5 to 7 the raw drive data sized by it, 8 the bitmap of
// filled fields and 9 goes straight to the firmware.
constexpr U32 kAuBuffers = 10;
constexpr U8 kCachingPageBytes = 255;
constexpr U8 kUtilityTypeNonSupervisor = 2;
constexpr const QK8_FIELD_TABLE& kAu = kQk8PdAuInfoFieldTable;

// A zeroed array, on the stack for the usual few units; null data when it could not
// be allocated.
struct WorkArray {
    // Members are initialised in declaration order: room needs bytes, and data needs room. Moving
    // any of the three would make an initialiser read a member that is not set yet.
    U32 bytes;
    Ak8LocalBuffer<512> room;
    U8* data;
    WorkArray(U32 count, U32 element) : bytes(count * element + kHeader), room(bytes), data(room.as()) {}
    // data points into the object's own room, so a member-wise copy would keep pointing at the
    // storage of the array it came from.
    WorkArray(const WorkArray&) = delete;
    WorkArray& operator=(const WorkArray&) = delete;
    void reset() { memset(data, 0, bytes); }
    // The header is copied out and back with memcpy, so the raw bytes are not accessed through a
    // header pointer. Callers must have checked data for null first.
    QK8_ARRAY_HEADER header() const
    {
        QK8_ARRAY_HEADER h;
        memcpy(&h, data, sizeof h);
        return h;
    }
    void setHeader(U8 status, U16 count, U16 size)
    {
        // Starts from the present header, so whatever setArrayHeader does not touch is written
        // back as it was. The same count goes in for both of its count arguments.
        QK8_ARRAY_HEADER h = header();
        setArrayHeader(&h, status, count, count, size);
        memcpy(data, &h, sizeof h);
    }
    // No bounds check: i must be below the count given to the constructor. The information, bitmap
    // and contract arrays all use this accessor because their elements share one layout.
    QK8_PD_AU_INFO* info(U32 i) { return reinterpret_cast<QK8_PD_AU_INFO*>(data + kHeader + i * kInfo); }
    QK8_PD_AU_REF* ref(U32 i) { return reinterpret_cast<QK8_PD_AU_REF*>(data + kHeader + i * kRef); }
};

bool arraySkipped(const WorkArray& a)
{
    // A skipped status in the array header is how the firmware says it left the array to the
    // library; getPdAUInfo picks its path by this test.
    return ak8HeaderStatus(a.header().info) == AK8_API_BUFFER_STATUS_SKIPPED;
}

// What one AU answer works with.
struct AuContext {
    U32 ctrlId;
    U64 context;
    U8 interfaceType;
    // When set, the fill functions send no capacity or mode sense command, and the size,
    // protection and caching fields stay unmarked by them.
    bool ses;
    // Shared by all drive commands of one request; getPdAUInfo reports it once, in finish.
    AK8_SCSI_FAIL_NOTE* note;
};

// The caching mode page's WCE bit for the page control given.
U32 cachingWce(const AuContext& c, U16 pid, U64 lun, U8 pageControl, U8* wce)
{
    U8 buf[kCachingPageBytes] = {};
    _AK8_RSP_STATUS_T rsp{};
    U32 status = fireSCSIModeSense(c.ctrlId, pid, SCSI_MODE_PAGE_CACHING, pageControl, 0, buf, kCachingPageBytes, lun,
                                   c.context, &rsp);
    // On failure *wce is left alone, so callers must look at the status before using it.
    if (status) {
        ak8NoteDriveFailure(status, c.note);
        return status;
    }
    // The mode data begins with a 4-byte header whose last byte is the length of the block
    // descriptors, and the page follows them. With buf[3] = 8 the page starts at byte 12 and WCE
    // is bit 2 of byte 14.
    U32 page = 4 + buf[3];
    // The read below touches buf[page + 2], so page may be at most 252, which means at most 248
    // bytes of descriptors; a drive reporting more would send the read past the buffer.
    if (page + 3 > kCachingPageBytes) {
        debugLog(AK8_LOG_ERROR, "%s: block descriptors of %u bytes leave no page", "cachingWce", buf[3]);
        return AK8_STATUS_INVALID_PARAMETER;
    }
    *wce = (buf[page + 2] >> 2) & 1;
    return 0;
}

// The caching page's WCE bit for the page control into the named field.
U32 fillCachingBit(const AuContext& c, QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop, U8 pageControl, const QK8_FIELD& field)
{
    U8 wce = 0;
    // The drive and LUN come from v->ref, so the reference must be filled before any caching field
    // is asked for.
    U32 s = cachingWce(c, v->ref.ref.qkDevRef.persistentId, v->ref.lun, pageControl, &wce);
    // Value and mark are written together and only on success. A clear mark therefore tells a
    // reader that the bit is unknown, as opposed to a WCE of 0.
    if (s == 0) {
        ak8SetFieldValue(v, field, wce);
        ak8MarkField(pop, field);
    }
    return s;
}

U32 fillWCE(const AuContext& c, QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop)
{
    return fillCachingBit(c, v, pop, SCSI_MODE_PC_CURRENT, qk8TableField(kAu, "properties.WCE"));
}

U32 fillWCEUnchanged(const AuContext& c, QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop)
{
    // For SATA the field gets neither a value nor a mark, and the 0 returned counts as success.
    if (c.interfaceType == QK8_PD_INTERFACE_TYPE_SATA)
        return 0;
    // The field receives the WCE bit of the default page as it is; no comparison with the current
    // page takes place here.
    return fillCachingBit(c, v, pop, SCSI_MODE_PC_DEFAULT, qk8TableField(kAu, "properties.wceUnchanged"));
}

U32 fillWCEChangeable(const AuContext& c, QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop)
{
    // A mode page read with the changeable page control returns a mask instead of values, so a 1
    // in the WCE position means the setting can be changed.
    return fillCachingBit(c, v, pop, SCSI_MODE_PC_CHANGEABLE, qk8TableField(kAu, "capabilities.wceChangeable"));
}

struct Capacity {
    U64 blocks = 0;
    U32 blockLength = 0;
    U32 lbpbe = 0;
    U8 protection = 0;
    U8 formatted = 0;
    // Why the capacity read failed: 1 is reported as a bad AU, 2 as an unknown state, and 0 means
    // no kind was given.
    U8 failureKind = 0;
};

U32 readCapacity(const AuContext& c, const QK8_PD_AU_INFO* v, Capacity* cap, bool withKind)
{
    _AK8_RSP_STATUS_T rsp{};
    // v->ref must already name the drive and LUN. Without withKind the command gets a null pointer
    // and failureKind keeps its 0.
    U32 s = fireReadCapacity(c.ctrlId, v->ref.ref.qkDevRef.persistentId, &cap->blocks, &cap->blockLength, &cap->lbpbe,
                             &cap->protection, &cap->formatted, v->ref.lun, c.context,
                             withKind ? &cap->failureKind : nullptr, &rsp);
    ak8NoteDriveFailure(s, c.note);
    return s;
}

void setSizes(QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop, const Capacity& cap, bool protection)
{
    // The narrower target fields take the low bits only: a block length of 4096 fits the 16-bit
    // field, and 65535 is the largest that does.
    v->rawSize = cap.blocks;
    v->userDataBlockSize = static_cast<U16>(cap.blockLength);
    v->emulatedBlockSizeRatio = static_cast<U8>(cap.lbpbe);
    ak8MarkAll(pop->rawSize);
    ak8MarkAll(pop->userDataBlockSize);
    ak8MarkAll(pop->emulatedBlockSizeRatio);
    if (protection) {
        ak8SetFieldValue(v, qk8TableField(kAu, "properties.piType"), cap.protection);
        ak8SetFieldValue(v, qk8TableField(kAu, "properties.piFormatted"), cap.formatted);
        ak8MarkField(pop, qk8TableField(kAu, "properties.piType"));
        ak8MarkField(pop, qk8TableField(kAu, "properties.piFormatted"));
    }
}

void elementHeader(QK8_PD_AU_INFO* e, U8 status)
{
    // Information and bitmap elements are the same structure, so one size serves for both.
    setAPIHeader(&e->header, status, kInfo);
}

U32 fillAllPDAUInfo(const AuContext& c, U8 index, const QK8_PD_AU_REF& ref, QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop)
{
    // The reference goes in first because the capacity and caching reads below take their drive id
    // and LUN from it.
    v->ref = ref;
    v->auIndex = index;
    v->interfaceType = c.interfaceType;
    // A starting value only; the capacity read below can replace it. A unit with ses set sends no
    // such read and stays good.
    v->auStatus = QK8_PD_AU_STATUS_GOOD;
    ak8MarkAll(pop->ref);
    ak8MarkAll(pop->auIndex);
    ak8MarkAll(pop->interfaceType);
    // Marked here though not written here: getPdAUInfo stores the value in element 0 before this
    // function runs.
    ak8MarkAll(pop->reducedInfoType);
    ak8MarkAll(pop->auStatus);
    U32 result = 0;
    if (!c.ses) {
        Capacity cap;
        if (readCapacity(c, v, &cap, true) == 0)
            setSizes(v, pop, cap, true);
        // The failure kind is tested before the block count, because a failed read may leave
        // blocks at 0 too: kind 2 has to give unknown, not bad. Zero blocks without a kind counts
        // as bad.
        if (cap.failureKind == 1)
            v->auStatus = QK8_PD_AU_STATUS_BAD;
        else if (cap.failureKind == 2)
            v->auStatus = QK8_PD_AU_STATUS_UNKNOWN;
        else if (cap.blocks == 0)
            v->auStatus = QK8_PD_AU_STATUS_BAD;
        // The three caching reads are independent, so one failing does not stop the next. Only the
        // status of the last is returned; failures of the others reach the caller through the
        // shared note.
        fillWCE(c, v, pop);
        fillWCEUnchanged(c, v, pop);
        result = fillWCEChangeable(c, v, pop);
    }
    ak8SetFieldValue(v, qk8TableField(kAu, "security.fwManaged"), 0);
    ak8MarkField(pop, qk8TableField(kAu, "security.fwManaged"));
    v->auUnusableReason = QK8_PD_AU_UNUSABLE_NONE;
    ak8MarkAll(pop->auUnusableReason);
    elementHeader(v, AK8_API_BUFFER_STATUS_SUCCESS);
    elementHeader(pop, AK8_API_BUFFER_STATUS_SUCCESS);
    return result;
}

QK8_PD_AU_REF refForLun(U16 pid, U64 lun, U8 interfaceType)
{
    QK8_PD_AU_REF r{};
    r.ref.qkDevRef.persistentId = pid;
    // Only NVMe units have a namespace, derived from the LUN; for the other interfaces it is 0.
    r.ns = interfaceType == QK8_PD_INTERFACE_TYPE_NVME ? ak8NamespaceOfLun(lun) : 0;
    r.lun = lun;
    return r;
}

U32 fillAllPDAUInfoArray(const AuContext& c, U16 pid, U32 n, const U8* luns, WorkArray& refs, WorkArray& info,
                         WorkArray& pop)
{
    U32 result = 0;
    // Runs once even for n = 0, so element 0 is described from the first list entry while the
    // headers below say 0 elements. The arrays must therefore hold at least one element, and no
    // fewer than n.
    for (U32 i = 0; i < (n ? n : 1); ++i) {
        QK8_PD_AU_REF r = refForLun(pid, ak8LunAt(luns, i), c.interfaceType);
        *refs.ref(i) = r;
        // Each pass overwrites result, so the returned status is that of the last unit.
        result = fillAllPDAUInfo(c, static_cast<U8>(i), r, info.info(i), pop.info(i));
    }
    refs.setHeader(AK8_API_BUFFER_STATUS_SUCCESS, static_cast<U16>(n), kRef);
    info.setHeader(AK8_API_BUFFER_STATUS_SUCCESS, static_cast<U16>(n), kInfo);
    pop.setHeader(AK8_API_BUFFER_STATUS_SUCCESS, static_cast<U16>(n), kInfo);
    return result;
}

bool contractHasSizes(const QK8_PD_AU_INFO* k)
{
    // True only if the firmware's contract covers all five values that a capacity read could
    // supply; then that command is not sent at all.
    return k->auStatus && ak8FieldSet(k, qk8TableField(kAu, "properties.piType")) && k->rawSize &&
           k->userDataBlockSize && k->emulatedBlockSizeRatio;
}

void fillPDAUInfoUptoFWSupportedLuns(const AuContext& c, QK8_PD_AU_INFO* v, QK8_PD_AU_INFO* pop,
                                     const QK8_PD_AU_INFO* k)
{
    // k tells which fields the firmware fills. Every write below is guarded by it, so a value the
    // firmware vouches for is not replaced by one read from the drive.
    if (!contractHasSizes(k)) {
        Capacity cap;
        if (readCapacity(c, v, &cap, true) != 0) {
            // After a failed read only the status can still be derived, and only if a failure kind
            // came back. Otherwise the element keeps what it held, with no new marks.
            if (!k->auStatus && cap.failureKind) {
                v->auStatus = cap.failureKind == 1 ? QK8_PD_AU_STATUS_BAD : QK8_PD_AU_STATUS_UNKNOWN;
                ak8MarkAll(pop->auStatus);
            }
        } else {
            if (!k->auStatus) {
                // A successful read that reports zero blocks still means an AU that cannot be
                // used, hence bad.
                v->auStatus = cap.blocks ? QK8_PD_AU_STATUS_GOOD : QK8_PD_AU_STATUS_BAD;
                ak8MarkAll(pop->auStatus);
            }
            if (!ak8FieldSet(k, qk8TableField(kAu, "properties.piType"))) {
                ak8SetFieldValue(v, qk8TableField(kAu, "properties.piType"), cap.protection);
                ak8MarkField(pop, qk8TableField(kAu, "properties.piType"));
            }
            if (!k->rawSize) {
                v->rawSize = cap.blocks;
                ak8MarkAll(pop->rawSize);
            }
            if (!k->userDataBlockSize) {
                v->userDataBlockSize = static_cast<U16>(cap.blockLength);
                ak8MarkAll(pop->userDataBlockSize);
            }
            if (!k->emulatedBlockSizeRatio) {
                v->emulatedBlockSizeRatio = static_cast<U8>(cap.lbpbe);
                ak8MarkAll(pop->emulatedBlockSizeRatio);
            }
        }
    }
    // The statuses are dropped: a failed read leaves its field unmarked, and the failure itself is
    // kept in c.note.
    if (!ak8FieldSet(k, qk8TableField(kAu, "properties.WCE")))
        fillWCE(c, v, pop);
    if (!ak8FieldSet(k, qk8TableField(kAu, "properties.wceUnchanged")))
        fillWCEUnchanged(c, v, pop);
    if (!ak8FieldSet(k, qk8TableField(kAu, "capabilities.wceChangeable")))
        fillWCEChangeable(c, v, pop);
}

U32 fillPDAUInfoForUnusableLuns(const AuContext& c, U32 i, U64 lun, QK8_PD_AU_REF* ref, QK8_PD_AU_INFO* v,
                                QK8_PD_AU_INFO* pop, QK8_PD_AU_INFO* k)
{
    ref->ns = c.interfaceType == QK8_PD_INTERFACE_TYPE_NVME ? ak8NamespaceOfLun(lun) : 0;
    ref->lun = lun;
    v->ref.ref.qkDevRef.persistentId = ref->ref.qkDevRef.persistentId;
    v->ref.ns = ref->ns;
    v->ref.lun = lun;
    v->auIndex = static_cast<U8>(i);
    v->interfaceType = c.interfaceType;
    // Fixed for units beyond the firmware's limit. The capacity read below is made without a
    // failure kind, since its outcome does not change this status.
    v->auStatus = QK8_PD_AU_STATUS_UNUSABLE;
    ak8MarkAll(pop->ref.ref.qkDevRef.persistentId);
    ak8MarkAll(pop->ref.ns);
    ak8MarkAll(pop->ref.lun);
    ak8MarkAll(pop->auIndex);
    ak8MarkAll(pop->interfaceType);
    ak8MarkAll(pop->auStatus);
    U32 result = 0;
    if (!c.ses) {
        Capacity cap;
        if (readCapacity(c, v, &cap, false) == 0)
            setSizes(v, pop, cap, true);
        U32 s = fillWCE(c, v, pop);
        U32 t = fillWCEUnchanged(c, v, pop);
        result = fillWCEChangeable(c, v, pop);
        // Any of the three failures is logged, but only the changeable read's status is returned,
        // and that is what makes the caller stop filling further units.
        if (s || t || result)
            debugLog(AK8_LOG_ERROR, "%s: caching page of LUN %u failed 0x%x/0x%x/0x%x", "fillPDAUInfoForUnusableLuns",
                     i, s, t, result);
    }
    ak8MarkAll(pop->reducedInfoType);
    ak8SetFieldValue(v, qk8TableField(kAu, "security.fwManaged"), 0);
    ak8MarkField(pop, qk8TableField(kAu, "security.fwManaged"));
    v->auUnusableReason = QK8_PD_AU_UNUSABLE_LIMIT_EXCEEDED;
    ak8MarkAll(pop->auUnusableReason);
    elementHeader(v, AK8_API_BUFFER_STATUS_SUCCESS);
    // The contract element gets a header too, so that all three arrays show this unit as answered.
    elementHeader(k, AK8_API_BUFFER_STATUS_SUCCESS);
    elementHeader(pop, AK8_API_BUFFER_STATUS_SUCCESS);
    return result;
}

U32 fillPDAUInfoArray(const AuContext& c, U16 pid, U32 n, U32 capacity, WorkArray& refs, WorkArray& info,
                      WorkArray& pop, WorkArray& contract, U32* count)
{
    // The firmware's LUN limit; it cannot describe more AUs than the arrays hold.
    U32 f = info.header().availableNumberOfElements;
    if (f > capacity)
        f = capacity;
    // A limit of 0 is treated as 1: element 0 counts as described by the firmware. The second loop
    // below starts at f ? f : 1 for the same reason, so no unit is handled twice or left out.
    for (U32 i = 0; i < (f ? f : 1) && i < capacity; ++i)
        if (!c.ses)
            fillPDAUInfoUptoFWSupportedLuns(c, info.info(i), pop.info(i), contract.info(i));
    U32 last = 0;
    // Only a drive with more units than the firmware describes needs its LUN list. Example with n
    // and capacity 8 and f = 2: if 5 LUNs are reported, n becomes 5 and units 2, 3 and 4 are
    // filled here; if 12 are reported, n stays at 8.
    if (f < n) {
        WorkArray luns(n, 8);
        if (!luns.data)
            return AK8_STATUS_NO_MEMORY;
        // A separate response, so that REPORT LUNS does not overwrite the status of the firmware
        // command in the caller's response.
        _AK8_RSP_STATUS_T rsp{};
        U16 reported = 0;
        last = reportLunsScsiCmd(c.ctrlId, pid, luns.bytes, luns.data, &reported, c.context, &rsp);
        ak8NoteDriveFailure(last, c.note);
        // A failed REPORT LUNS counts nothing: the AUs stay as many as the drive
        // information said, those the firmware described kept and the rest marked
        // failed below.
        if (last == 0)
            n = reported < capacity ? reported : capacity;
        for (U32 i = f ? f : 1; i < n; ++i) {
            // last carries over between passes. If unit 3 fails, unit 4 and those after it get
            // error headers and no further commands are sent to the drive.
            if (last) {
                elementHeader(info.info(i), AK8_API_BUFFER_STATUS_ERROR);
                elementHeader(pop.info(i), AK8_API_BUFFER_STATUS_ERROR);
                elementHeader(contract.info(i), AK8_API_BUFFER_STATUS_ERROR);
                continue;
            }
            last = fillPDAUInfoForUnusableLuns(c, i, ak8LunAt(luns.data, i), refs.ref(i), info.info(i), pop.info(i),
                                               contract.info(i));
        }
    }
    // One failure puts the error status on all four array headers, while elements finished earlier
    // keep their own success headers.
    U8 st = last ? AK8_API_BUFFER_STATUS_ERROR : AK8_API_BUFFER_STATUS_SUCCESS;
    refs.setHeader(st, static_cast<U16>(n), kRef);
    info.setHeader(st, static_cast<U16>(n), kInfo);
    pop.setHeader(st, static_cast<U16>(n), kInfo);
    contract.setHeader(st, static_cast<U16>(n), kInfo);
    *count = n;
    return last;
}

void fillPDAUInfoBitmap(QK8_PD_AU_INFO* k, QK8_PD_AU_INFO* legacy)
{
    // Tests legacy, the firmware's contract, and marks k, the answer. The eight fields here are
    // the ones fillPDAUInfoUptoFWSupportedLuns completes, so a field added to one must be added to
    // the other.
    if (!legacy->auStatus)
        ak8MarkAll(k->auStatus);
    if (!ak8FieldSet(legacy, qk8TableField(kAu, "properties.piType")))
        ak8MarkField(k, qk8TableField(kAu, "properties.piType"));
    if (!legacy->rawSize)
        ak8MarkAll(k->rawSize);
    if (!legacy->userDataBlockSize)
        ak8MarkAll(k->userDataBlockSize);
    if (!legacy->emulatedBlockSizeRatio)
        ak8MarkAll(k->emulatedBlockSizeRatio);
    for (const QK8_FIELD* f : {&qk8TableField(kAu, "properties.WCE"), &qk8TableField(kAu, "properties.wceUnchanged"),
                               &qk8TableField(kAu, "capabilities.wceChangeable")})
        if (!ak8FieldSet(legacy, *f))
            ak8MarkField(k, *f);
    elementHeader(k, AK8_API_BUFFER_STATUS_SUCCESS);
    elementHeader(legacy, AK8_API_BUFFER_STATUS_SUCCESS);
}

void fillAllPDAUInfoBitmap(QK8_PD_AU_INFO* k, QK8_PD_AU_INFO* legacy, bool ses)
{
    // These marks mirror the ones fillAllPDAUInfo sets, including the split by ses; the two have
    // to change together, or the contract would promise fields that the answer lacks.
    ak8MarkAll(k->ref);
    ak8MarkAll(k->auIndex);
    ak8MarkAll(k->interfaceType);
    ak8MarkAll(k->auStatus);
    ak8MarkAll(k->reducedInfoType);
    ak8MarkField(k, qk8TableField(kAu, "security.fwManaged"));
    ak8MarkAll(k->auUnusableReason);
    if (!ses) {
        ak8MarkAll(k->rawSize);
        ak8MarkAll(k->userDataBlockSize);
        ak8MarkAll(k->emulatedBlockSizeRatio);
        ak8MarkField(k, qk8TableField(kAu, "capabilities.wceChangeable"));
        for (const QK8_FIELD* f :
             {&qk8TableField(kAu, "properties.piType"), &qk8TableField(kAu, "properties.piFormatted"),
              &qk8TableField(kAu, "properties.WCE"), &qk8TableField(kAu, "properties.wceUnchanged")})
            ak8MarkField(k, *f);
    }
    elementHeader(k, AK8_API_BUFFER_STATUS_SUCCESS);
    elementHeader(legacy, AK8_API_BUFFER_STATUS_SUCCESS);
}

void contractBitmaps(bool noContract, U32 n, WorkArray& contract, WorkArray& legacy, bool ses)
{
    if (noContract)
        debugLog(AK8_LOG_INFO, "%s: FW is not filling the Buffer1 and Buffer2 so AK8 is filling those Buffers",
                 "fillAllPDAUInfoArrayBitmap");
    // With a firmware contract and ses set, neither branch applies and the elements stay as the
    // firmware returned them.
    for (U32 i = 0; i < n; ++i) {
        if (noContract)
            fillAllPDAUInfoBitmap(contract.info(i), legacy.info(i), ses);
        else if (!ses)
            fillPDAUInfoBitmap(contract.info(i), legacy.info(i));
    }
    contract.setHeader(AK8_API_BUFFER_STATUS_SUCCESS, static_cast<U16>(n), kInfo);
}

AK8_ARRAY_BUF callerArray(_AK8_LIB_CMD_PARAM_T* req, U32 i)
{
    // An absent buffer becomes null data with length 0.
    if (!ak8BufPresent(req, i))
        return {};
    return {ak8BufPtr(req->databuf[i]), req->databuf[i].length};
}

void copyArrayOut(_AK8_LIB_CMD_PARAM_T* req, U32 i, const WorkArray& a, U32 bytes)
{
    _AK8_DATA_BUFFER_STATUS* e = ak8BufStatus(&req->cmdRsp, i);
    if (!ak8BufPresent(req, i)) {
        setBufferStatus(e, AK8_API_BUFFER_STATUS_SKIPPED, 0);
        return;
    }
    // Copies the smallest of the caller's length, the bytes wanted and the array's size. With 3
    // units and room for 2, the caller gets two elements under a header that still says 3, and the
    // status carries the bytes copied.
    U32 n = req->databuf[i].length < bytes ? req->databuf[i].length : bytes;
    if (n > a.bytes)
        n = a.bytes;
    memcpy(ak8BufPtr(req->databuf[i]), a.data, n);
    setBufferStatus(e, AK8_API_BUFFER_STATUS_SUCCESS, n);
}

bool supervisorOnly(const _AK8_RSP_STATUS_T* rsp)
{
    const _AK8_DCMD_STAT& d = rsp->status.fwStatus.extStatus.dcmdStat;
    // All conditions must hold: the firmware refused the command for this drive, the utility runs
    // as a non-supervisor function, and either extended status names the supervisor as required.
    return d.fwStatus == QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD &&
           gAK8System.m_utilityType == kUtilityTypeNonSupervisor &&
           (d.fwExtStatus[0] == QK8_DCMD_STAT_EXT_SUPERVISOR_ONLY ||
            d.fwExtStatus[1] == QK8_DCMD_STAT_EXT_SUPERVISOR_ONLY);
}

}  // namespace

void fillPDAUInfoActualBuffersForLUNZero(_AK8_LIB_CMD_PARAM_T* req)
{
    const AK8_ARRAY_BUF numbers = callerArray(req, 4);
    // Indexed by buffer number. The loop starts at buffer 2, so the first two entries are
    // placeholders that keep the positions aligned.
    U32 sizes[10] = {0,
                     0,
                     kRef,
                     kInfo,
                     4,
                     ak8GenericElementSize(numbers, 0),
                     ak8GenericElementSize(numbers, 1),
                     ak8GenericElementSize(numbers, 2),
                     kInfo,
                     sizeof(QK8_PD_AU_INFO_CTRL_FUNC)};
    const bool withNumbers = ak8BufPresent(req, 4);
    for (U32 i = 2; i < kAuBuffers && i < req->numDataBufElements; ++i) {
        _AK8_DATA_BUFFER_STATUS* e = ak8BufStatus(&req->cmdRsp, i);
        // Buffers 4 to 7 depend on the number array in buffer 4; without it their element sizes
        // are unknown and they are reported as skipped.
        bool generic = i >= 4 && i <= 7;
        if (!ak8BufPresent(req, i) || (generic && !withNumbers)) {
            setBufferStatus(e, AK8_API_BUFFER_STATUS_SKIPPED, 0);
            continue;
        }
        setBufferStatus(e, AK8_API_BUFFER_STATUS_SUCCESS, 0);
        // A buffer too short for the header keeps its success status with length 0 and is not
        // written to.
        if (req->databuf[i].length < kHeader)
            continue;
        QK8_ARRAY_HEADER h;
        memcpy(&h, ak8BufPtr(req->databuf[i]), sizeof h);
        // The header's size field has 16 bits, so a larger request is capped: 70000 becomes 65535
        // and does not wrap around to 4464.
        U32 size = sizes[i] > 0xFFFF ? 0xFFFF : sizes[i];
        setArrayHeader(&h, AK8_API_BUFFER_STATUS_SUCCESS, 0, 0, static_cast<U16>(size));
        memcpy(ak8BufPtr(req->databuf[i]), &h, sizeof h);
    }
}

// Reads the drive's static and dynamic data for the unit count, lets the firmware answer into work
// arrays, then completes them by one of three paths: a contract query, a skipped array filled
// wholly from the drive, or a firmware answer with its gaps closed. Raw data follows, because it
// needs the finished references, and copying to the caller comes last, when the unit count is
// final.
U32 getPdAUInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    if (!req)
        return AK8_STATUS_INVALID_PARAMETER;
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    memset(rsp, 0, sizeof *rsp);
    AK8_SCSI_FAIL_NOTE note{};
    const U32 nbuf = req->numDataBufElements;
    // Every return after the null check goes through here, so the result, the noted drive failure
    // and the statuses of buffers 0 and 1 are set in one place. The checks on nbuf matter because
    // it is also called with no buffers at all.
    auto finish = [&](U32 result) {
        rsp->AKStatus = result;
        ak8ReportDriveFailure(rsp, note);
        rsp->dataBufStatus.dataBufStat.numberOfElements = nbuf;
        if (nbuf > 0)
            setBufferStatus(ak8BufStatus(rsp, 0), AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
        if (nbuf > 1)
            setBufferStatus(ak8BufStatus(rsp, 1), AK8_API_BUFFER_STATUS_SKIPPED, req->databuf[1].length);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", "getPdAUInfo", result);
        return result;
    };
    if (nbuf == 0)
        return finish(AK8_STATUS_INVALID_PARAMETER);
    setBufferStatus(ak8BufStatus(rsp, 0), AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    if (nbuf < 4)
        return finish(AK8_STATUS_WRONG_BUFFER_COUNT);
    if (!req->databuf[0].address || !req->databuf[0].length)
        return finish(AK8_STATUS_BUFFER_MISSING);
    _AK8_DCMD_PASSTHRU_T* frame = ak8DrivesFrame(req);
    if (!frame)
        return finish(AK8_STATUS_FRAME_BUFFER_INVALID);
    // Taken before the mailbox is touched: the contract command further down puts another id in
    // this slot and needs pid to restore it.
    const U16 pid = frame->mbox.s[0];
    const bool contractQuery = frame->mbox.b[2] != 0;
    const U64 context = req->oemBufferAddress;

    QK8_PD_STATIC_INFO st{}, contractStatic{};
    QK8_PD_DYNAMIC_INFO dyn{}, contractDynamic{};
    U8 ses = 0;
    // A contract query does not ask the drive for its units, so it keeps this count of 1 and works
    // with single-element arrays.
    U16 count = 1;
    U32 infoStatus = 0;
    auto reduced = [&] {
        // Response and note are cleared first, so the refused supervisor command leaves no failure
        // behind in the reduced answer.
        memset(rsp, 0, sizeof *rsp);
        memset(&note, 0, sizeof note);
        debugLog(AK8_LOG_INFO, "%s: not the supervisor function, answering from the drive", "getPdAUInfo");
        return finish(fillLimitedPDAUInfoForNSPF(req, req->ctrlId, pid));
    };
    if (!contractQuery) {
        count = 0;
        infoStatus = getPdStaticDynamicInfo(req->ctrlId, pid, &st, &dyn, &contractStatic, &contractDynamic, &ses,
                                            &count, context, rsp);
        // Has to come before the general status check: this refusal also sets fwStatus and would
        // otherwise end the request as a failure.
        if (supervisorOnly(rsp))
            return reduced();
        if (rsp->status.fwStatus.extStatus.dcmdStat.fwStatus)
            return finish(infoStatus);
    }
    if (count == 0) {
        fillPDAUInfoActualBuffersForLUNZero(req);
        return finish(infoStatus);
    }

    U32 n = count;
    // info and pop are the answer and its bitmap of filled fields; legacy and contract receive the
    // firmware's contract. All four have the same size, which the whole-array copies below depend
    // on.
    WorkArray refs(n, kRef), info(n, kInfo), legacy(n, kInfo), pop(n, kInfo), contract(n, kInfo);
    if (!refs.data || !info.data || !legacy.data || !pop.data || !contract.data)
        return finish(AK8_STATUS_NO_MEMORY);
    Ak8DcmdRequest r(req->ctrlId, QK8_DCMD_PD_AU_INFO_GET, kAuBuffers);
    if (!r.ok())
        return finish(AK8_STATUS_NO_MEMORY);
    r.get()->oemBufferAddress = context;
    r.buf(0, ak8BufPtr(req->databuf[0]), req->databuf[0].length, req->databuf[0].flags);
    r.buf(1, ak8BufPtr(req->databuf[1]), req->databuf[1].length, req->databuf[1].flags);
    // All slots are emptied first, so a buffer the caller did not supply goes out as null with
    // length 0.
    for (U32 i = 2; i < kAuBuffers; ++i)
        r.buf(i, nullptr, 0, AK8_DIR_READ);
    r.buf(2, refs.data, refs.bytes, AK8_DIR_READ);
    // A contract query returns the contract itself in buffers 3 and 8, so the firmware writes to
    // legacy and contract in place of info and pop.
    WorkArray& third = contractQuery ? legacy : info;
    WorkArray& eighth = contractQuery ? contract : pop;
    r.buf(3, third.data, third.bytes, AK8_DIR_READ);
    r.buf(8, eighth.data, eighth.bytes, AK8_DIR_READ);
    if (ak8BufPresent(req, 9))
        r.buf(9, ak8BufPtr(req->databuf[9]), req->databuf[9].length, AK8_DIR_READ);
    const bool withNumbers = ak8BufPresent(req, 4);
    const U32 numberBytes = withNumbers ? req->databuf[4].length : 0;
    Ak8LocalBuffer<64> numbersCopy(numberBytes);
    if (withNumbers) {
        if (!numbersCopy.ok())
            return finish(AK8_STATUS_NO_MEMORY);
        memcpy(numbersCopy.as(), ak8BufPtr(req->databuf[4]), numberBytes);
        r.buf(4, numbersCopy.as(), numberBytes, AK8_DIR_READ);
        for (U32 i = 5; i <= 7; ++i)
            if (ak8BufPresent(req, i))
                r.buf(i, ak8BufPtr(req->databuf[i]), req->databuf[i].length, AK8_DIR_READ);
    } else {
        for (U32 i = 4; i <= 7 && i < nbuf; ++i)
            setBufferStatus(ak8BufStatus(rsp, i), AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }
    U32 status = sendDCMD(r.get());
    // Replaces the whole response, so the checks below and supervisorOnly see this command's
    // status and not that of the earlier drive query.
    memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
    if (status || rsp->status.fwStatus.extStatus.dcmdStat.fwStatus) {
        if (supervisorOnly(rsp))
            return reduced();
        if (rsp->status.fwStatus.extStatus.dcmdStat.fwStatus)
            rsp->AKExtStat = AK8_STAT_EXT_DCMD;
        return finish(status);
    }
    const AuContext c{req->ctrlId, context, st.interfaceType, ses != 0, &note};
    U32 result = 0;
    if (contractQuery) {
        // When the firmware leaves buffer 8 alone, its contract is the one in buffer 3. The
        // skipped status copied along with it is replaced by contractBitmaps.
        if (arraySkipped(contract))
            memcpy(contract.data, legacy.data, contract.bytes);
        contractBitmaps(arraySkipped(legacy), 1, contract, legacy, ses != 0);
    } else {
        // Read once and kept, because the fill functions below rewrite this header with their own
        // status.
        const U8 mode = ak8HeaderStatus(info.header().info);
        if (mode == AK8_API_BUFFER_STATUS_SKIPPED) {
            debugLog(AK8_LOG_INFO, "%s: Card is in HBA mode, AK8 fills all data", __func__);
        } else if (mode == AK8_API_BUFFER_STATUS_SUCCESS) {
            debugLog(AK8_LOG_INFO, "%s: Card is in RAID/ADV Host mode, firmware fills most of the data", __func__);
            legacy.reset();
            contract.reset();
            // The same request is sent a second time. Detaching every data buffer first keeps the
            // contract answer from overwriting the references, the information and the caller's
            // raw data from the first one.
            for (U32 i = 2; i < kAuBuffers; ++i)
                r.buf(i, nullptr, 0, AK8_DIR_READ);
            r.buf(3, legacy.data, legacy.bytes, AK8_DIR_READ);
            r.buf(8, contract.data, contract.bytes, AK8_DIR_READ);
            // The contract is asked for by the reduced information type of unit 0, with a special
            // id in place of the drive's.
            frame->mbox.b[2] = info.info(0)->reducedInfoType;
            frame->mbox.s[0] = QK8_PD_CONTRACT_QUERY_ID;
            status = sendDCMD(r.get());
            // Restored before the status is looked at, so the failure return also leaves the
            // caller's mailbox as it came. b[2] was 0, or this path would not have been taken.
            frame->mbox.b[2] = 0;
            frame->mbox.s[0] = pid;
            if (status || r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus) {
                memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
                if (rsp->status.fwStatus.extStatus.dcmdStat.fwStatus)
                    rsp->AKExtStat = AK8_STAT_EXT_DCMD;
                return finish(status);
            }
            if (arraySkipped(contract))
                memcpy(contract.data, legacy.data, contract.bytes);
            // Element 0 of the contract is taken to hold for every unit and is copied to the
            // others, since the fill step looks up the contract by unit index.
            for (U32 i = 1; i < n; ++i)
                memcpy(contract.info(i), contract.info(0), kInfo);
            contract.setHeader(AK8_API_BUFFER_STATUS_SUCCESS, static_cast<U16>(n), kInfo);
            if (ak8BufPresent(req, 8)) {
                U32 bytes = n * kInfo + kHeader;
                setBufferStatus(ak8BufStatus(rsp, 8), AK8_API_BUFFER_STATUS_SUCCESS,
                                req->databuf[8].length < bytes ? req->databuf[8].length : bytes);
            }
            // Without a bitmap from the firmware, its contract serves as the starting one. This
            // must follow the spreading above so that all n elements are covered; the library then
            // adds its own marks.
            if (arraySkipped(pop))
                memcpy(pop.data, contract.data, pop.bytes);
        }
        if (!ak8DriveSkipped(dyn)) {
            U32 s = 0;
            if (mode == AK8_API_BUFFER_STATUS_SKIPPED) {
                WorkArray luns(n, 8);
                if (!luns.data)
                    return finish(AK8_STATUS_NO_MEMORY);
                _AK8_RSP_STATUS_T own{};
                U16 reported = 0;
                U32 lr = reportLunsScsiCmd(req->ctrlId, pid, luns.bytes, luns.data, &reported, context, &own);
                ak8NoteDriveFailure(lr, &note);
                // The arrays were allocated for n units, so the drive's report can only lower the
                // count: with n = 4, a report of 6 gives 4 and a report of 2 gives 2.
                n = reported < n ? reported : n;
                if (n)
                    info.info(0)->reducedInfoType = dyn.reducedInfoType;
                s = fillAllPDAUInfoArray(c, pid, n, luns.data, refs, info, pop);
            } else {
                U32 filled = n;
                s = fillPDAUInfoArray(c, pid, n, count, refs, info, pop, contract, &filled);
                // The count may have shrunk after REPORT LUNS, and the copies at the end must use
                // the new one.
                n = filled;
            }
            // A failing drive command does not fail the request: it is reported through the note,
            // and the arrays carry their own statuses. Only lack of memory becomes the result.
            if (s == AK8_STATUS_NO_MEMORY)
                result = s;
        } else {
            debugLog(AK8_LOG_INFO, "%s: unusable drive, arrays as the firmware returned them", __func__);
        }
    }

    AK8_INQUIRY_SCRATCH scratch;
    // Sized from the final reference header, so it has to stay after the fill steps that may
    // change the count.
    scratch.entries.resize(refs.header().numberOfArrayElements);
    const AK8_ARRAY_BUF refsBuf{refs.data, refs.bytes};
    if (!contractQuery && withNumbers) {
        const AK8_ARRAY_BUF numbers = callerArray(req, 4);
        // The caller's number array went out as a copy and comes back as it was: a
        // status other than success would have the caller wipe the sizes it needs
        // for a second, larger read.
        setBufferStatus(ak8BufStatus(rsp, 4), AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[4].length);
        // Starts as not good. If the caller gave no buffer 5, no INQUIRY is made here and buffer 6
        // is told not to count on one.
        U32 inquiry = 1;
        if (ak8BufPresent(req, 5)) {
            inquiry = fillSCSIInquiry(req->ctrlId, c.interfaceType, refsBuf, numbers, callerArray(req, 5), &scratch,
                                      ak8BufStatus(rsp, 5), context);
            // An error on one raw buffer is recorded in that buffer's status only; the next
            // buffers are still filled and result is unchanged.
            if (inquiry)
                setBufferStatus(ak8BufStatus(rsp, 5), AK8_API_BUFFER_STATUS_ERROR, 0);
        }
        if (ak8BufPresent(req, 6)) {
            U32 s = fillGenDataByInterfaceType(req->ctrlId, ses, c.interfaceType, inquiry == 0, refsBuf, numbers,
                                               callerArray(req, 6), &scratch, ak8BufStatus(rsp, 6), context);
            if (s)
                setBufferStatus(ak8BufStatus(rsp, 6), AK8_API_BUFFER_STATUS_ERROR, 0);
        }
        if (ak8BufPresent(req, 7)) {
            U32 s = fillVPDPage83(req->ctrlId, c.interfaceType, refsBuf, numbers, callerArray(req, 7),
                                  ak8BufStatus(rsp, 7), context);
            if (s)
                setBufferStatus(ak8BufStatus(rsp, 7), AK8_API_BUFFER_STATUS_ERROR, 0);
        }
    } else {
        for (U32 i = 5; i <= 7; ++i)
            if (ak8BufPresent(req, i))
                setBufferStatus(ak8BufStatus(rsp, i), AK8_API_BUFFER_STATUS_SKIPPED, 0);
        if (contractQuery && withNumbers)
            setBufferStatus(ak8BufStatus(rsp, 4), AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }

    // The byte counts use the final n, not the size of the work arrays, so units dropped along the
    // way are not handed out.
    copyArrayOut(req, 2, refs, n * kRef + kHeader);
    copyArrayOut(req, 3, contractQuery ? legacy : info, n * kInfo + kHeader);
    copyArrayOut(req, 8, contractQuery ? contract : pop, n * kInfo + kHeader);
    return finish(result);
}
