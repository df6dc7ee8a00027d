// Snapdump requests: properties, the list of stored dumps, one piece of a dump,
// clearing, on-demand dumps, enhanced settings and the prepare step.
#include "facade/ArkLIBFacadeSnapdump.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kPropBytes = sizeof(QK8_SNAPDUMP_PROPERTIES);
constexpr U32 kHeaderBytes = sizeof(QK8_API_HEADER);

U32 numberArrayBytes(const QK8_GENERIC_NUMBER_ARRAY* a)
{
    return static_cast<U32>(a->arrayHeader.sizeOfEachElementInBytes) * a->arrayHeader.availableNumberOfElements +
           sizeof(QK8_ARRAY_HEADER);
}

}  // namespace

ArkLIBFacadeSnapdump* ArkLIBFacadeSnapdump::getInstance()
{
    static ArkLIBFacadeSnapdump instance;
    return &instance;
}

U32 ArkLIBFacadeSnapdump::getSnapdumPropInfo(U32 ctrlId, QK8_SNAPDUMP_PROPERTIES** snapdumpProp,
                                             QK8_SNAPDUMP_PROPERTIES** snapdumpBitmap,
                                             QK8_SNAPDUMP_PROPERTIES** snapdumpModify)
{
    Trace t("ArkLIBFacade::getSnapdumPropInfo");
    const Qk8Entry e[] = {in(target(snapdumpProp), kPropBytes), in(target(snapdumpBitmap), kPropBytes),
                          in(target(snapdumpModify), kPropBytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_SNAPDUMP_PROP_GET, qk8req::zeroMbox(), e)));
}

U32 ArkLIBFacadeSnapdump::setSnapdumpProp(U32 ctrlId, QK8_SNAPDUMP_PROPERTIES* snapdumpProp)
{
    Trace t("ArkLIBFacade::setSnapdumpProp");
    if (!snapdumpProp)
        return t.exit(static_cast<U32>(-1));
    qk8SetRegularHeader(snapdumpProp->header, kPropBytes);
    const Qk8Entry e[] = {out(snapdumpProp, kPropBytes)};
    return t.exit(static_cast<U32>(sendEntries(t.name, ctrlId, QK8_DCMD_SNAPDUMP_PROP_SET, qk8req::zeroMbox(), e)));
}

U32 ArkLIBFacadeSnapdump::getSnapdumpInfo(U32 ctrlId, QK8_SNAPDUMP_INFO_ARRAY** snapdumpInfoArr)
{
    Trace t("ArkLIBFacade::getSnapdumpInfo");
    if (!snapdumpInfoArr)
        return t.exit(static_cast<U32>(-1));
    // The first read has room for one dump; a list of no dump or one stands.
    const Qk8Entry e[] = {var(0)};
    Qk8Out list{slot(snapdumpInfoArr), sizeof(QK8_SNAPDUMP_INFO_ARRAY), sizeof(QK8_SNAPDUMP_INFO)};
    list.standsUpTo = 1;
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    rules.byOutputs = true;
    return t.exit(static_cast<U32>(sendArrayReads(t.name, ctrlId, QK8_DCMD_STORED_SNAPDUMP_LIST_GET, zeroMbox(), e,
                                                  std::span<const Qk8Out>(&list, 1), rules)));
}

U32 ArkLIBFacadeSnapdump::getSnapdumpData(U32 ctrlId, QK8_SNAPDUMP_DATA_REQUEST* snapdumpDataRequest,
                                          QK8_GENERIC_DATA** data)
{
    Trace t("ArkLIBFacade::getSnapdumpData");
    if (!snapdumpDataRequest || !data || !*data || snapdumpDataRequest->requestedByteCount > ~0u - kHeaderBytes)
        return t.exit(static_cast<U32>(-1));
    // The caller's status bits stay; the facade names the record's type and size.
    markRegular(snapdumpDataRequest->header);
    snapdumpDataRequest->header.availableSizeInBytes = sizeof(QK8_SNAPDUMP_DATA_REQUEST);
    const U32 asked = snapdumpDataRequest->requestedByteCount;
    const Qk8Entry e[] = {out(snapdumpDataRequest, sizeof(QK8_SNAPDUMP_DATA_REQUEST)), in(*data, asked + kHeaderBytes)};
    int code = sendEntries(t.name, ctrlId, QK8_DCMD_SNAPDUMP_DATA_READ, qk8req::zeroMbox(), e);
    if (code != 0)
        return t.exit(static_cast<U32>(code));
    // A piece counts its header and what it delivers, never more than was asked: a
    // reply outside that would stall or overrun the caller's reading loop.
    U32 got = (*data)->header.availableSizeInBytes;
    if (got < kHeaderBytes || got - kHeaderBytes > asked)
        return t.exit(static_cast<U32>(refuseReply(t.name, kQk8ReplyTooLarge)));
    return t.exit(0u);
}

U32 ArkLIBFacadeSnapdump::clearSnapdump(U32 ctrlId)
{
    Trace t("ArkLIBFacade::clearSnapdump");
    return t.exit(
        static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_STORED_SNAPDUMPS_CLEAR, qk8req::zeroMbox(), nullptr, 0)));
}

U32 ArkLIBFacadeSnapdump::getOndemandSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_SNAPDUMP_INFO** snapdumpInfo,
                                                  QK8_GENERIC_DATA* data, QK8_GENERIC_NUMBER_ARRAY* pfReq,
                                                  QK8_GENERIC_NUMBER_ARRAY** pfRes)
{
    Trace t("ArkLIBFacade::getOndemandSnapdumpInfo");
    if (!snapdumpInfo || !*snapdumpInfo || (pfReq && (!pfRes || !*pfRes)))
        return t.exit(static_cast<U32>(-1));
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = mbox.b[4];
    m.b[5] = mbox.b[5];
    if (data)
        m.b[4] = 1;
    _AK8_DATA_BUF_T r[4];
    U32 n = 0;
    r[n++] = fillAKDataBuf(addr(*snapdumpInfo), sizeof(QK8_SNAPDUMP_INFO), AK8_DIR_READ);
    if (data) {
        markRegular(data->header);
        r[n++] = fillAKDataBuf(addr(data), data->header.availableSizeInBytes, AK8_DIR_WRITE);
    } else if (pfReq) {
        r[n++] = fillAKDataBuf(0, 0, AK8_DIR_READ);
    }
    if (pfReq) {
        markArray(pfReq->arrayHeader);
        markArray((*pfRes)->arrayHeader);
        U32 bytes = numberArrayBytes(pfReq);
        r[n++] = fillAKDataBuf(addr(pfReq), bytes, AK8_DIR_WRITE);
        r[n++] = fillAKDataBuf(addr(*pfRes), bytes, AK8_DIR_READ);
    }
    return t.exit(static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_ON_DEMAND_SNAPDUMP_TAKE, m, r, n)));
}

U32 ArkLIBFacadeSnapdump::setEnhancedSnapdumpInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_GENERIC_DATA* data)
{
    Trace t("ArkLIBFacade::setEnhancedSnapdumpInfo");
    if (!data)
        return t.exit(static_cast<U32>(-1));
    markRegular(data->header);
    const _AK8_DATA_BUF_T r = fillAKDataBuf(addr(data), data->header.availableSizeInBytes, AK8_DIR_WRITE);
    return t.exit(static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_ENHANCED_SNAPDUMP_SETTINGS_SET, mbox, &r, 1)));
}

U32 ArkLIBFacadeSnapdump::clearEnhancedDebugSnapdump(U32 ctrlId, DCMD_MBOX)
{
    Trace t("ArkLIBFacade::clearEnhancedDebugSnapdump");
    return t.exit(static_cast<U32>(
        sendRefDcmd(t.name, ctrlId, QK8_DCMD_ENHANCED_DEBUG_SNAPDUMP_CLEAR, qk8req::zeroMbox(), nullptr, 0)));
}

U32 ArkLIBFacadeSnapdump::issueSnapdumpPrepare(U32 ctrlId)
{
    Trace t("ArkLIBFacade::issueSnapdumpPrepare");
    return t.exit(
        static_cast<U32>(sendRefDcmd(t.name, ctrlId, QK8_DCMD_SNAPDUMP_PREPARE, qk8req::zeroMbox(), nullptr, 0)));
}
