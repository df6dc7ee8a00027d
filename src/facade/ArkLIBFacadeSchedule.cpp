// Patrol read and consistency check schedules, their status, the patrol-read
// operations and the controller's built-in diagnostics.
#include "facade/ArkLIBFacadeSchedule.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kScheduleRecordBytes = sizeof(QK8_PR_PROPERTIES);
static_assert(sizeof(QK8_CC_SCHEDULE_PROPERTIES) == kScheduleRecordBytes);
constexpr U32 kFirstBitmapBytes = sizeof(QK8_BITMAP);
constexpr U32 kDiagScratchBytes = 204800;
// The names come back twelve times the size their header reports.
constexpr U32 kDiagNameFactor = 12;

// Bytes of a bitmap sent with a schedule: its words, or the bare 8 bytes when it
// has no valid bit.
U32 sentBitmapBytes(const QK8_BITMAP* map)
{
    return map && map->numberOfValidBits ? qk8BitmapBytes(map->numberOfValidBits) : kFirstBitmapBytes;
}

}  // namespace

ArkLIBFacadeSchedule* ArkLIBFacadeSchedule::getInstance()
{
    static ArkLIBFacadeSchedule instance;
    return &instance;
}

int ArkLIBFacadeSchedule::getScheduleProperties(const char* method, int ctrlId, U32 opcode, void** values,
                                                QK8_BITMAP** maps[3], void** copies[3])
{
    Trace t(method);
    if (!values || !*values || !maps[0] || !maps[1] || !maps[2])
        return t.exit(-1);
    for (U32 i = 0; i < 3; ++i)
        if (!copies[i] || !*copies[i])
            return t.exit(-1);
    // The value, its three bitmaps and the three copies, in the order they travel. The
    // records are the caller's on a second pass; a first pass that stands hands over the
    // facade's.
    Qk8Out o[7] = {};
    o[0] = {values, kScheduleRecordBytes, 0};
    for (U32 i = 0; i < 3; ++i) {
        o[i + 1] = {reinterpret_cast<void**>(maps[i]), kFirstBitmapBytes, 0, Qk8Form::Bitmap};
        o[i + 4] = {copies[i], kScheduleRecordBytes, 0};
    }
    for (U32 i : {0, 4, 5, 6})
        o[i].callersOnSecond = true;
    const Qk8Entry e[] = {var(0), var(1), var(2), var(3), var(4), var(5), var(6)};
    U32 bits[3] = {};
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    rules.afterFirstPass = [&](std::span<void* const> outs) {
        for (U32 i = 0; i < 3; ++i)
            bits[i] = static_cast<const QK8_BITMAP*>(outs[i + 1])->numberOfValidBits;
        DEBUG_LOG(4, "%s - valid bits: excluded %u, current %u, last %u", t.name, bits[0], bits[1], bits[2]);
    };
    // Any bit at all is read again at the size its count asks for (16-bit counts: at most
    // 8196 bytes).
    rules.firstStands = [&](std::span<void* const>, bool) { return bits[0] == 0 && bits[1] == 0 && bits[2] == 0; };
    rules.beforeSecondPass = [&]() {
        DEBUG_LOG(4, "%s - bitmap words: %u, %u, %u", t.name, qk8BitmapBytes(bits[0]) / 4 - 1,
                  qk8BitmapBytes(bits[1]) / 4 - 1, qk8BitmapBytes(bits[2]) / 4 - 1);
        return 0;
    };
    return t.exit(sendArrayReads(t.name, static_cast<U32>(ctrlId), opcode, qk8req::zeroMbox(), e, o, rules));
}

int ArkLIBFacadeSchedule::getPrProperties(int ctrlId, QK8_PR_PROPERTIES** prProperties, QK8_BITMAP** excludedLdMap,
                                          QK8_BITMAP** curPdMap, QK8_BITMAP** lastPdMap,
                                          QK8_PR_PROPERTIES** populatedPrProperties,
                                          QK8_PR_PROPERTIES** modifiablePrProperties,
                                          QK8_PR_PROPERTIES** defaultPrProperties)
{
    QK8_BITMAP** maps[3] = {excludedLdMap, curPdMap, lastPdMap};
    void** copies[3] = {slot(populatedPrProperties), slot(modifiablePrProperties), slot(defaultPrProperties)};
    return getScheduleProperties("ArkLIBFacade::getPrProperties", ctrlId, QK8_DCMD_PR_PROP_GET, slot(prProperties),
                                 maps, copies);
}

int ArkLIBFacadeSchedule::getCcProperties(int ctrlId, QK8_CC_SCHEDULE_PROPERTIES** ccProperties,
                                          QK8_BITMAP** excludedLdMap, QK8_BITMAP** curPdMap, QK8_BITMAP** lastPdMap,
                                          QK8_CC_SCHEDULE_PROPERTIES** populatedCCProperties,
                                          QK8_CC_SCHEDULE_PROPERTIES** modifiableCCProperties,
                                          QK8_CC_SCHEDULE_PROPERTIES** defaultCCProperties)
{
    QK8_BITMAP** maps[3] = {excludedLdMap, curPdMap, lastPdMap};
    void** copies[3] = {slot(populatedCCProperties), slot(modifiableCCProperties), slot(defaultCCProperties)};
    return getScheduleProperties("ArkLIBFacadeQK::getCcProperties", ctrlId, QK8_DCMD_SCHED_CC_PROP_GET,
                                 slot(ccProperties), maps, copies);
}

int ArkLIBFacadeSchedule::setPrProperties(int ctrlId, QK8_PR_PROPERTIES* prProperties, QK8_BITMAP* excludedLdMap)
{
    Trace t("ArkLIBFacadeQK::setPrProperties");
    if (!prProperties || !excludedLdMap)
        return t.exit(-1);
    U32 bitmapBytes = sentBitmapBytes(excludedLdMap);
    DEBUG_LOG(4, "%s - opMode:%u validBits:%u w0:0x%x bitmapSize:%u", t.name, prProperties->opMode,
              excludedLdMap->numberOfValidBits, excludedLdMap->w[0], bitmapBytes);
    qk8SetRegularHeader(prProperties->header, kScheduleRecordBytes);
    const Qk8Entry e[] = {out(prProperties, kScheduleRecordBytes), out(excludedLdMap, bitmapBytes)};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PR_PROP_SET, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeSchedule::setCcProperties(int ctrlId, QK8_CC_SCHEDULE_PROPERTIES* ccProperties,
                                          QK8_BITMAP* excludedLdMap)
{
    Trace t("ArkLIBFacadeQK::setCcProperties");
    if (!ccProperties || !excludedLdMap)
        return t.exit(-1);
    DEBUG_LOG(4, "%s - opMode:%u validBits:%u", t.name, ccProperties->opMode, excludedLdMap->numberOfValidBits);
    if (excludedLdMap->numberOfValidBits)
        DEBUG_LOG(4, "%s - w0:0x%x", t.name, excludedLdMap->w[0]);
    qk8SetRegularHeader(ccProperties->header, kScheduleRecordBytes);
    const Qk8Entry e[] = {out(ccProperties, kScheduleRecordBytes), out(excludedLdMap, sentBitmapBytes(excludedLdMap))};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_SCHED_CC_PROP_SET, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeSchedule::getPrStatus(int ctrlId, QK8_PR_STATUS** prStatus)
{
    Trace t("ArkLIBFacadeQK::getPrStatus");
    if (!prStatus || !*prStatus)
        return t.exit(-1);
    const Qk8Entry e[] = {in(*prStatus, sizeof(QK8_PR_STATUS))};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PR_STATUS_GET, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeSchedule::getCcStatus(int ctrlId, QK8_CC_SCHEDULE_STATUS** ccStatus)
{
    Trace t("ArkLIBFacadeQK::getCcStatus");
    if (!ccStatus || !*ccStatus)
        return t.exit(-1);
    const Qk8Entry e[] = {in(*ccStatus, sizeof(QK8_CC_SCHEDULE_STATUS))};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_SCHED_CC_STATUS_GET, qk8req::zeroMbox(), e));
}

U32 ArkLIBFacadeSchedule::issuePROperation(int ctrlId, U32 opCode, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::issuePROperation");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = mbox.b[4];
    return t.exit(static_cast<U32>(sendRefDcmd(t.name, static_cast<U32>(ctrlId), opCode, m, nullptr, 0)));
}

U32 ArkLIBFacadeSchedule::startAdapterDiag(int ctrlId, DCMD_MBOX mbox, QK8_DIAG_INFO_ARRAY** diagInfoArrayPtr,
                                           QK8_GENERIC_DATA_ARRAY** diagNameArrayPtr)
{
    Trace t("ArkLIBFacadeQK::startAdapterDiag");
    if (!diagInfoArrayPtr || !diagNameArrayPtr)
        return t.exit(static_cast<U32>(-1));
    U8* scratch = alloc<U8>(kDiagScratchBytes);
    DCMD_MBOX m = zeroMbox();
    m.w[1] = mbox.w[1];
    int code = getUpdatedCtrlRef(ctrlId, &m.w[0]);
    if (code != 0) {
        qk8FreeRecord(scratch);
        return t.exit(static_cast<U32>(code));
    }
    const Qk8Entry e[] = {out(scratch, kDiagScratchBytes), var(0), var(1)};
    Qk8Out o[] = {{slot(diagInfoArrayPtr), kFirstPassBytes, sizeof(QK8_DIAG_INFO)},
                  {slot(diagNameArrayPtr), kFirstPassBytes, sizeof(QK8_GENERIC_DATA)}};
    // Names take twelve times their elements' bytes, within what a record may hold.
    o[1].sizeFactor = kDiagNameFactor;
    o[1].maxBytes = kQk8MaxRecordBytes;
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    // The second pass carries a fresh reference and a zeroed scratch buffer.
    rules.beforeSecondPass = [&]() {
        DEBUG_LOG(3, "ArkLIBFacadeQK::startAdapterDiag - Getting updated controller sequence number");
        int refreshed = getUpdatedCtrlRef(ctrlId, &m.w[0]);
        memset(scratch, 0, kDiagScratchBytes);
        return refreshed;
    };
    code = sendArrayReads(t.name, static_cast<U32>(ctrlId), QK8_DCMD_CTRL_DIAG_RUN, m, e, o, rules);
    qk8FreeRecord(scratch);
    return t.exit(static_cast<U32>(code));
}
