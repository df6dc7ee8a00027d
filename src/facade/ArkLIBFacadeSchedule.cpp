// Patrol read and consistency check schedules, their status, the patrol-read
// operations and the controller's built-in diagnostics.
#include "facade/ArkLIBFacade.h"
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

int ArkLIBFacade::getScheduleProperties(const char* method, int ctrlId, U32 opcode, void** values, QK8_BITMAP** maps[3],
                                        void** copies[3])
{
    Trace t(method);
    if (!values || !*values || !maps[0] || !maps[1] || !maps[2])
        return t.exit(-1);
    for (U32 i = 0; i < 3; ++i)
        if (!copies[i] || !*copies[i])
            return t.exit(-1);
    void* firstRecords[4];
    for (void*& r : firstRecords)
        r = qk8AllocRecord(kScheduleRecordBytes);
    QK8_BITMAP* firstMaps[3];
    for (QK8_BITMAP*& m : firstMaps)
        m = alloc<QK8_BITMAP>(kFirstBitmapBytes);
    auto releaseFirst = [&]() {
        for (void* r : firstRecords)
            qk8FreeRecord(r);
        for (QK8_BITMAP* m : firstMaps)
            qk8FreeRecord(m);
    };
    const Qk8Entry first[] = {in(firstRecords[0], kScheduleRecordBytes), in(firstMaps[0], kFirstBitmapBytes),
                              in(firstMaps[1], kFirstBitmapBytes),       in(firstMaps[2], kFirstBitmapBytes),
                              in(firstRecords[1], kScheduleRecordBytes), in(firstRecords[2], kScheduleRecordBytes),
                              in(firstRecords[3], kScheduleRecordBytes)};
    int code = sendEntries(t.name, static_cast<U32>(ctrlId), opcode, qk8req::zeroMbox(), first);
    if (code != 0) {
        releaseFirst();
        return t.exit(code);
    }
    U32 bits[3] = {firstMaps[0]->numberOfValidBits, firstMaps[1]->numberOfValidBits, firstMaps[2]->numberOfValidBits};
    DEBUG_LOG(4, "%s - valid bits: excluded %u, current %u, last %u", t.name, bits[0], bits[1], bits[2]);
    if (bits[0] == 0 && bits[1] == 0 && bits[2] == 0) {
        *values = firstRecords[0];
        for (U32 i = 0; i < 3; ++i) {
            *copies[i] = firstRecords[i + 1];
            *maps[i] = firstMaps[i];
        }
        return t.exit(0);
    }
    // Bitmaps of the size the counts ask for (16-bit counts: at most 8196 bytes).
    QK8_BITMAP* second[3];
    U32 bytes[3];
    for (U32 i = 0; i < 3; ++i) {
        bytes[i] = qk8BitmapBytes(bits[i]);
        second[i] = alloc<QK8_BITMAP>(bytes[i]);
    }
    DEBUG_LOG(4, "%s - bitmap words: %u, %u, %u", t.name, bytes[0] / 4 - 1, bytes[1] / 4 - 1, bytes[2] / 4 - 1);
    const Qk8Entry again[] = {in(*values, kScheduleRecordBytes),
                              in(second[0], bytes[0]),
                              in(second[1], bytes[1]),
                              in(second[2], bytes[2]),
                              in(*copies[0], kScheduleRecordBytes),
                              in(*copies[1], kScheduleRecordBytes),
                              in(*copies[2], kScheduleRecordBytes)};
    code = sendEntries(t.name, static_cast<U32>(ctrlId), opcode, qk8req::zeroMbox(), again);
    releaseFirst();
    if (code != 0) {
        for (QK8_BITMAP* m : second)
            qk8FreeRecord(m);
        return t.exit(code);
    }
    for (U32 i = 0; i < 3; ++i)
        *maps[i] = second[i];
    return t.exit(0);
}

int ArkLIBFacade::getPrProperties(int ctrlId, QK8_PR_PROPERTIES** prProperties, QK8_BITMAP** excludedLdMap,
                                  QK8_BITMAP** curPdMap, QK8_BITMAP** lastPdMap,
                                  QK8_PR_PROPERTIES** populatedPrProperties, QK8_PR_PROPERTIES** modifiablePrProperties,
                                  QK8_PR_PROPERTIES** defaultPrProperties)
{
    QK8_BITMAP** maps[3] = {excludedLdMap, curPdMap, lastPdMap};
    void** copies[3] = {slot(populatedPrProperties), slot(modifiablePrProperties), slot(defaultPrProperties)};
    return getScheduleProperties("ArkLIBFacade::getPrProperties", ctrlId, QK8_DCMD_PR_PROP_GET, slot(prProperties),
                                 maps, copies);
}

int ArkLIBFacadeQK::getCcProperties(int ctrlId, QK8_CC_SCHEDULE_PROPERTIES** ccProperties, QK8_BITMAP** excludedLdMap,
                                    QK8_BITMAP** curPdMap, QK8_BITMAP** lastPdMap,
                                    QK8_CC_SCHEDULE_PROPERTIES** populatedCCProperties,
                                    QK8_CC_SCHEDULE_PROPERTIES** modifiableCCProperties,
                                    QK8_CC_SCHEDULE_PROPERTIES** defaultCCProperties)
{
    QK8_BITMAP** maps[3] = {excludedLdMap, curPdMap, lastPdMap};
    void** copies[3] = {slot(populatedCCProperties), slot(modifiableCCProperties), slot(defaultCCProperties)};
    return getScheduleProperties("ArkLIBFacadeQK::getCcProperties", ctrlId, QK8_DCMD_SCHED_CC_PROP_GET,
                                 slot(ccProperties), maps, copies);
}

int ArkLIBFacadeQK::setPrProperties(int ctrlId, QK8_PR_PROPERTIES* prProperties, QK8_BITMAP* excludedLdMap)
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

int ArkLIBFacadeQK::setCcProperties(int ctrlId, QK8_CC_SCHEDULE_PROPERTIES* ccProperties, QK8_BITMAP* excludedLdMap)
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

int ArkLIBFacadeQK::getPrStatus(int ctrlId, QK8_PR_STATUS** prStatus)
{
    Trace t("ArkLIBFacadeQK::getPrStatus");
    if (!prStatus || !*prStatus)
        return t.exit(-1);
    const Qk8Entry e[] = {in(*prStatus, sizeof(QK8_PR_STATUS))};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PR_STATUS_GET, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeQK::getCcStatus(int ctrlId, QK8_CC_SCHEDULE_STATUS** ccStatus)
{
    Trace t("ArkLIBFacadeQK::getCcStatus");
    if (!ccStatus || !*ccStatus)
        return t.exit(-1);
    const Qk8Entry e[] = {in(*ccStatus, sizeof(QK8_CC_SCHEDULE_STATUS))};
    return t.exit(sendEntries(t.name, static_cast<U32>(ctrlId), QK8_DCMD_SCHED_CC_STATUS_GET, qk8req::zeroMbox(), e));
}

U32 ArkLIBFacadeQK::issuePROperation(int ctrlId, U32 opCode, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::issuePROperation");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = mbox.b[4];
    return t.exit(static_cast<U32>(sendRefDcmd(t.name, static_cast<U32>(ctrlId), opCode, m, nullptr, 0)));
}

U32 ArkLIBFacadeQK::startAdapterDiag(int ctrlId, DCMD_MBOX mbox, QK8_DIAG_INFO_ARRAY** diagInfoArrayPtr,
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
