// Drive performance monitoring requests: start, stop and delete, the state with the
// drives of each phase, the properties and the data collected on one drive.
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {
constexpr U32 kPropBytes = sizeof(QK8_DPM_PROPERTIES);
}  // namespace

ArkLIBFacadePerfMonitor* ArkLIBFacadePerfMonitor::getInstance()
{
    static ArkLIBFacadePerfMonitor instance;
    return &instance;
}

U32 ArkLIBFacadePerfMonitor::startDPM(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* qkArrRef)
{
    Trace t("ArkLIBFacade::startDPM");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    m.s[1] = mbox.s[1];
    if (qkArrRef)
        markArray(qkArrRef->arrayHeader);
    const Qk8Entry e[] = {out(qkArrRef, qkArrRef ? sentArrayBytes(qkArrRef->arrayHeader, sizeof(QK8_REF)) : 0)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_PD_PERF_MON_START, m, e)));
}

U32 ArkLIBFacadePerfMonitor::stopDPM(U32 ctrlId)
{
    Trace t("ArkLIBFacade::stopDPM");
    return t.exit(
        static_cast<U32>(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_PERF_MON_STOP, qk8req::zeroMbox(), nullptr, 0)));
}

U32 ArkLIBFacadePerfMonitor::deleteDPM(U32 ctrlId)
{
    Trace t("ArkLIBFacade::deleteDPM");
    return t.exit(
        static_cast<U32>(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_PERF_MON_DATA_DELETE, qk8req::zeroMbox(), nullptr, 0)));
}

int ArkLIBFacadePerfMonitor::getDPMStatus(int ctrlId, QK8_DPM_STATUS** dpmStatus, QK8_BITMAP** ongoingDpmPdMap,
                                          QK8_BITMAP** completedDpmPdMap, QK8_BITMAP** pendingDpmPdMap,
                                          QK8_BITMAP** failedDpmPdMap)
{
    Trace t("ArkLIBFacade::getDPMStatus");
    QK8_BITMAP** maps[4] = {ongoingDpmPdMap, completedDpmPdMap, pendingDpmPdMap, failedDpmPdMap};
    if (!dpmStatus)
        return t.exit(-1);
    for (QK8_BITMAP** m : maps)
        if (!m)
            return t.exit(-1);
    // The status record stays with the caller whatever the outcome; the bitmap form of
    // the two passes sizes each map from its bit count.
    *dpmStatus = alloc<QK8_DPM_STATUS>(sizeof(QK8_DPM_STATUS));
    const Qk8Entry e[] = {in(*dpmStatus, sizeof(QK8_DPM_STATUS)), var(0), var(1), var(2), var(3)};
    Qk8Out o[4];
    for (U32 i = 0; i < 4; ++i)
        o[i] = {slot(maps[i]), kFirstPassBytes, 0, Qk8Form::Bitmap};
    Qk8ArrayRules rules = placedFirst();
    rules.zeroFixed = true;
    rules.byOutputs = true;
    return t.exit(sendArrayReads(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PD_PERF_MON_STATUS_GET, qk8req::zeroMbox(),
                                 e, o, rules));
}

U32 ArkLIBFacadePerfMonitor::getDPMProperties(U32 ctrlId, QK8_DPM_PROPERTIES** dpmProp,
                                              QK8_DPM_PROPERTIES** populatedDpmProp,
                                              QK8_DPM_PROPERTIES** modifiableDpmProp,
                                              QK8_DPM_HISTOGRAM_BIN_ARRAY** histBinArray)
{
    Trace t("ArkLIBFacade::getDPMProperties");
    if (!dpmProp || !populatedDpmProp || !modifiableDpmProp || !histBinArray)
        return t.exit(static_cast<U32>(-1));
    const Qk8Entry e[] = {var(0), var(1), var(2), var(3)};
    const Qk8Out o[] = {{slot(dpmProp), kPropBytes, 0},
                        {slot(populatedDpmProp), kPropBytes, 0},
                        {slot(modifiableDpmProp), kPropBytes, 0},
                        {slot(histBinArray), kFirstPassBytes, sizeof(QK8_DPM_HISTOGRAM_BIN)}};
    return t.exit(static_cast<U32>(sendArrayReads(t.name, ctrlId, QK8_DCMD_PD_PERF_MON_PROP_GET, qk8req::zeroMbox(), e,
                                                  o, Qk8OnFailure::HandOverSecond)));
}

U32 ArkLIBFacadePerfMonitor::setDPMProperties(U32 ctrlId, QK8_DPM_PROPERTIES* dpmProperties)
{
    Trace t("ArkLIBFacade::setDPMProperties");
    if (!dpmProperties)
        return t.exit(static_cast<U32>(-1));
    qk8SetRegularHeader(dpmProperties->header, kPropBytes);
    const Qk8Entry e[] = {out(dpmProperties, kPropBytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_PD_PERF_MON_PROP_SET, qk8req::zeroMbox(), e)));
}

U32 ArkLIBFacadePerfMonitor::getDpmData(U32 ctrlId, DCMD_MBOX mbox, QK8_DPM_DATA_ARRAY** dpmDataArr,
                                        QK8_GENERIC_DATA_ARRAY** genDataArr, QK8_GENERIC_BIGNUMBER_ARRAY** histGenArr,
                                        QK8_DPM_RUNAVG** runAvg, QK8_DPM_TOTALS** dpmTotal)
{
    Trace t("ArkLIBFacade::getDpmData");
    if (!dpmDataArr || !genDataArr || !histGenArr || !runAvg || !dpmTotal)
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    const Qk8Entry e[] = {var(0), var(1), var(2), var(3), var(4)};
    // The command bytes of a long-time command: a generic record with 16 or more bytes.
    const Qk8Out o[] = {{slot(dpmDataArr), kFirstPassBytes, sizeof(QK8_DPM_DATA)},
                        {slot(genDataArr), kFirstPassBytes, sizeof(QK8_GENERIC_DATA) + 16},
                        {slot(histGenArr), kFirstPassBytes, sizeof(U64)},
                        {slot(runAvg), sizeof(QK8_DPM_RUNAVG), 0},
                        {slot(dpmTotal), sizeof(QK8_DPM_TOTALS), 0}};
    return t.exit(static_cast<U32>(
        sendArrayReads(t.name, ctrlId, QK8_DCMD_PD_PERF_MON_DATA_GET, m, e, o, Qk8OnFailure::Untouched)));
}
