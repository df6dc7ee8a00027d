// Configuration requests: the whole configuration (current or foreign), its logical
// drives alone, one logical drive, its properties, spans, allowed operations,
// progress, capacity expansion, bad-block logs and erase methods; and the changes:
// create, delete and clear, hot spares, properties, operations, expansion, array
// resize, pinned cache, secure erase and bad-block tables.
#include <vector>

#include "facade/ArkLIBFacade.h"
#include "facade/RequestParts.h"
#include "wire/Address.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kConfigRecords = 11;
constexpr U32 kVpdRecord = 10;

// The eleven records of a configuration read, in buffer order: declared size (room
// for one element) and element size.
struct ConfigRecord {
    U32 declared, element;
};
constexpr ConfigRecord kConfig[kConfigRecords] = {
    {sizeof(QK8_QKARRAY_ARRAY), sizeof(QK8_QKARRAY)},
    {sizeof(QK8_QKARRAY_PD_MAP_ARRAY), sizeof(QK8_QKARRAY_PD_MAP)},
    {sizeof(QK8_LD_INFO_ARRAY), sizeof(QK8_LD_INFO)},
    {sizeof(QK8_LD_PROPERTIES_ARRAY), sizeof(QK8_LD_PROPERTIES)},
    {sizeof(QK8_LD_PARAMETERS_ARRAY), sizeof(QK8_LD_PARAMETERS)},
    {sizeof(QK8_SPAN_ARRAY), sizeof(QK8_SPAN)},
    {sizeof(QK8_SPARE_ARRAY), sizeof(QK8_SPARE)},
    {sizeof(QK8_SPARE_QKARRAY_MAP_ARRAY), sizeof(QK8_SPARE_QKARRAY_MAP)},
    {sizeof(QK8_QKARRAY_PD_AU_MAP_ARRAY), sizeof(QK8_QKARRAY_PD_AU_MAP)},
    {sizeof(QK8_SPARE_AU_QKARRAY_MAP_ARRAY), sizeof(QK8_SPARE_AU_QKARRAY_MAP)},
    {sizeof(QK8_GENERIC_DATA_ARRAY), sizeof(QK8_GENERIC_DATA)},
};
constexpr U32 kLdInfoRecord = 2;
constexpr U32 kSpareRecord = 6;

QK8_ARRAY_HEADER headerOf(const void* record)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, record, sizeof h);
    return h;
}

void releaseRecords(void** records, U32 n)
{
    for (U32 i = 0; i < n; ++i) {
        qk8FreeRecord(records[i]);
        records[i] = nullptr;
    }
}

}  // namespace

int ArkLIBFacadeQK::getConfigInfo(U32 ctrlId, QK8_QKARRAY_ARRAY** qkArrays, QK8_QKARRAY_PD_MAP_ARRAY** pdMaps,
                                  QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                                  QK8_LD_PARAMETERS_ARRAY** ldParameters, QK8_SPAN_ARRAY** spans,
                                  QK8_SPARE_ARRAY** spares, QK8_SPARE_QKARRAY_MAP_ARRAY** spareMaps,
                                  QK8_QKARRAY_PD_AU_MAP_ARRAY** pdAuMaps, QK8_SPARE_AU_QKARRAY_MAP_ARRAY** spareAuMaps,
                                  QK8_GENERIC_DATA_ARRAY** ldVpd, QK8_BITMAP_BUFFER* nonImportable,
                                  QK8_GENERIC_NUMBER_ARRAY* nonImportableReasons, bool foreign)
{
    Trace t("ArkLIBFacadeQK::getConfigInfo");
    void** slots[kConfigRecords] = {slot(qkArrays),     slot(pdMaps),      slot(ldInfos), slot(ldProperties),
                                    slot(ldParameters), slot(spans),       slot(spares),  slot(spareMaps),
                                    slot(pdAuMaps),     slot(spareAuMaps), slot(ldVpd)};
    for (void** s : slots)
        if (!s)
            return t.exit(-1);
    if (foreign && (!nonImportable || !nonImportableReasons))
        return t.exit(-1);
    const U32 opcode = foreign ? QK8_DCMD_FOREIGN_CFG_GET : QK8_DCMD_CFG_GET;

    void* first[kConfigRecords];
    U32 lengths[kConfigRecords];
    for (U32 i = 0; i < kConfigRecords; ++i) {
        lengths[i] = kConfig[i].declared;
        first[i] = qk8AllocRecord(lengths[i]);
    }
    auto records = [&](void* const* recs, bool withForeignBuffers, std::vector<_AK8_DATA_BUF_T>& r) {
        r.clear();
        for (U32 i = 0; i < kVpdRecord; ++i)
            r.push_back(fillAKDataBuf(addr(recs[i]), lengths[i], AK8_DIR_READ));
        if (!foreign) {
            r.push_back(fillAKDataBuf(addr(recs[kVpdRecord]), lengths[kVpdRecord], AK8_DIR_READ));
            r.push_back(fillAKDataBuf(0, 0, AK8_DIR_READ));
            return;
        }
        // The foreign configuration has no vital product data; its non-importable drives
        // and their reasons travel in the first pass only.
        r.push_back(fillAKDataBuf(0, 0, AK8_DIR_READ));
        if (!withForeignBuffers)
            return;
        U32 bitmapBytes = nonImportable->header.availableSizeInBytes;
        nonImportable->header.availableSizeInBytes = 0;
        r.push_back(fillAKDataBuf(addr(nonImportable), bitmapBytes, AK8_DIR_READ));
        r.push_back(fillAKDataBuf(addr(nonImportableReasons),
                                  static_cast<U32>(nonImportableReasons->arrayHeader.availableNumberOfElements) *
                                          nonImportableReasons->arrayHeader.sizeOfEachElementInBytes +
                                      sizeof(QK8_ARRAY_HEADER),
                                  AK8_DIR_READ));
    };
    std::vector<_AK8_DATA_BUF_T> r;
    auto send = [&]() {
        return sendDcmd(t.name, ctrlId, opcode, qk8req::zeroMbox(), r.data(), static_cast<U32>(r.size()));
    };
    // The records stand only when each array holds what its header says it placed.
    auto stand = [&]() {
        return checkArrayReplies(t.name, std::span<const _AK8_DATA_BUF_T>(r.data(), kConfigRecords));
    };
    records(first, true, r);
    int code = send();
    if (code != 0) {
        releaseRecords(first, kConfigRecords);
        return t.exit(code);
    }

    // No logical drives and no spares: the first pass is the answer, but only when every
    // record holds all that its header announces (another record may report more
    // elements than its one-element buffer took).
    bool allFit = true;
    for (U32 i = 0; i < kConfigRecords; ++i)
        allFit = allFit && qk8ArrayNeededBytes(headerOf(first[i])) <= lengths[i];
    if (allFit && headerOf(first[kLdInfoRecord]).availableNumberOfElements == 0 &&
        headerOf(first[kSpareRecord]).availableNumberOfElements == 0) {
        if ((code = stand()) != 0) {
            releaseRecords(first, kConfigRecords);
            return t.exit(code);
        }
        for (U32 i = 0; i < kConfigRecords; ++i)
            *slots[i] = first[i];
        return t.exit(0);
    }

    void* second[kConfigRecords];
    for (U32 i = 0; i < kConfigRecords; ++i) {
        U32 bytes = qk8ArrayReplyBytes(headerOf(first[i]), kConfig[i].element);
        if (bytes == 0) {
            releaseRecords(first, kConfigRecords);
            releaseRecords(second, i);
            return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
        }
        lengths[i] = bytes;
        second[i] = qk8AllocRecord(bytes);
    }
    releaseRecords(first, kConfigRecords);
    records(second, false, r);
    code = send();
    if (code == 0)
        code = stand();
    if (code != 0) {
        releaseRecords(second, kConfigRecords);
        return t.exit(code);
    }
    for (U32 i = 0; i < kConfigRecords; ++i)
        *slots[i] = second[i];
    return t.exit(0);
}

int ArkLIBFacadeQK::getVDConfigInfo(U32 ctrlId, QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                                    QK8_LD_PARAMETERS_ARRAY** ldParameters, bool foreign)
{
    Trace t("ArkLIBFacadeQK::getVDConfigInfo");
    if (!ldInfos || !ldProperties || !ldParameters)
        return t.exit(-1);
    const U32 opcode = foreign ? QK8_DCMD_FOREIGN_CFG_GET : QK8_DCMD_CFG_GET;
    // The three records stand at buffers 4, 5 and 6, as in the whole configuration.
    constexpr U32 kFirst = kLdInfoRecord;
    void* recs[3];
    U32 lengths[3];
    for (U32 i = 0; i < 3; ++i) {
        lengths[i] = kConfig[kFirst + i].declared;
        recs[i] = qk8AllocRecord(lengths[i]);
    }
    auto send = [&]() {
        _AK8_DATA_BUF_T r[5] = {fillAKDataBuf(0, 0, AK8_DIR_READ), fillAKDataBuf(0, 0, AK8_DIR_READ),
                                fillAKDataBuf(addr(recs[0]), lengths[0], AK8_DIR_READ),
                                fillAKDataBuf(addr(recs[1]), lengths[1], AK8_DIR_READ),
                                fillAKDataBuf(addr(recs[2]), lengths[2], AK8_DIR_READ)};
        int code = sendDcmd(t.name, ctrlId, opcode, qk8req::zeroMbox(), r, 5);
        // The arrays stand only when each holds what its header says it placed.
        return code != 0 ? code : checkArrayReplies(t.name, std::span<const _AK8_DATA_BUF_T>(&r[2], 3));
    };
    int code = send();
    if (code != 0) {
        releaseRecords(recs, 3);
        return t.exit(code);
    }
    if (headerOf(recs[0]).availableNumberOfElements == 0) {
        // No logical drives: the callers read the missing properties and parameters as such.
        *ldInfos = static_cast<QK8_LD_INFO_ARRAY*>(recs[0]);
        qk8FreeRecord(recs[1]);
        qk8FreeRecord(recs[2]);
        return t.exit(0);
    }
    void* first[3] = {recs[0], recs[1], recs[2]};
    for (U32 i = 0; i < 3; ++i) {
        lengths[i] = qk8ArrayReplyBytes(headerOf(first[i]), kConfig[kFirst + i].element);
        if (lengths[i] == 0) {
            releaseRecords(first, 3);
            releaseRecords(recs, i);
            return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
        }
        recs[i] = qk8AllocRecord(lengths[i]);
    }
    releaseRecords(first, 3);
    code = send();
    if (code != 0) {
        releaseRecords(recs, 3);
        return t.exit(code);
    }
    *ldInfos = static_cast<QK8_LD_INFO_ARRAY*>(recs[0]);
    *ldProperties = static_cast<QK8_LD_PROPERTIES_ARRAY*>(recs[1]);
    *ldParameters = static_cast<QK8_LD_PARAMETERS_ARRAY*>(recs[2]);
    return t.exit(0);
}

int ArkLIBFacadeQK::getVolumeInfo(U32 ctrlId, U16 targetId, QK8_LD_INFO** ldInfo, QK8_LD_PROPERTIES** ldProperties,
                                  QK8_LD_PARAMETERS** ldParameters, QK8_SPAN_ARRAY** spans,
                                  QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap, QK8_GENERIC_DATA** vpd)
{
    Trace t("ArkLIBFacadeQK::getVolumeInfo");
    if (!ldInfo || !ldProperties || !ldParameters || !spans || !auMap || !vpd)
        return t.exit(-1);
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = targetId;
    auto* info = alloc<QK8_LD_INFO>(sizeof(QK8_LD_INFO));
    auto* props = alloc<QK8_LD_PROPERTIES>(sizeof(QK8_LD_PROPERTIES));
    auto* params = alloc<QK8_LD_PARAMETERS>(sizeof(QK8_LD_PARAMETERS));
    U32 spanBytes = sizeof(QK8_SPAN_ARRAY), auBytes = kFirstPassBytes, vpdBytes = sizeof(QK8_GENERIC_DATA);
    auto* spanArray = alloc<QK8_SPAN_ARRAY>(spanBytes);
    auto* vpdRec = alloc<QK8_GENERIC_DATA>(vpdBytes);
    // The allocation-unit map is the caller's from here on, whatever the outcome.
    *auMap = alloc<QK8_QKARRAY_PD_AU_MAP_ARRAY>(auBytes);
    auto releaseSingles = [&]() {
        qk8FreeRecord(info);
        qk8FreeRecord(props);
        qk8FreeRecord(params);
        qk8FreeRecord(spanArray);
        qk8FreeRecord(vpdRec);
    };
    std::vector<_AK8_DATA_BUF_T> sent;
    auto send = [&](QK8_QKARRAY_PD_AU_MAP_ARRAY* au) {
        sent = {
            fillAKDataBuf(addr(info), sizeof *info, AK8_DIR_READ),
            fillAKDataBuf(addr(props), sizeof *props, AK8_DIR_READ),
            fillAKDataBuf(addr(params), sizeof *params, AK8_DIR_READ),
            fillAKDataBuf(addr(spanArray), spanBytes, AK8_DIR_READ),
            fillAKDataBuf(addr(au), auBytes, AK8_DIR_READ),
            fillAKDataBuf(addr(vpdRec), vpdBytes, AK8_DIR_READ),
        };
        int code = sendDcmd(t.name, ctrlId, QK8_DCMD_LD_INFO_GET, m, sent.data(), static_cast<U32>(sent.size()));
        return code != 0 ? code : checkArrayReplies(t.name, std::span<const _AK8_DATA_BUF_T>(&sent[3], 2));
    };
    int code = send(*auMap);
    if (code != 0) {
        releaseSingles();
        return t.exit(code);
    }
    U16 spanCount = spanArray->arrayHeader.availableNumberOfElements;
    U32 vpdSize = vpdRec->header.availableSizeInBytes;
    if (spanCount <= 1 && vpdSize <= 1 && recordsFit(sent)) {
        *ldInfo = info;
        *ldProperties = props;
        *ldParameters = params;
        *spans = spanArray;
        *vpd = vpdRec;
        return t.exit(0);
    }
    // A second pass at the sizes the first reply reports; the vital product data is
    // bounded as any record the facade sizes from a reply.
    U32 newSpanBytes = qk8ArrayReplyBytes(spanArray->arrayHeader, sizeof(QK8_SPAN));
    U32 newAuBytes = qk8ArrayReplyBytes((*auMap)->arrayHeader, sizeof(QK8_QKARRAY_PD_AU_MAP));
    if (newSpanBytes == 0 || newAuBytes == 0 || vpdSize > kQk8MaxRecordBytes) {
        releaseSingles();
        return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
    }
    releaseSingles();
    info = alloc<QK8_LD_INFO>(sizeof(QK8_LD_INFO));
    props = alloc<QK8_LD_PROPERTIES>(sizeof(QK8_LD_PROPERTIES));
    params = alloc<QK8_LD_PARAMETERS>(sizeof(QK8_LD_PARAMETERS));
    spanBytes = newSpanBytes;
    spanArray = alloc<QK8_SPAN_ARRAY>(spanBytes);
    auBytes = newAuBytes;
    auto* newAu = alloc<QK8_QKARRAY_PD_AU_MAP_ARRAY>(auBytes);
    vpdBytes = vpdSize + sizeof(QK8_API_HEADER);
    vpdRec = alloc<QK8_GENERIC_DATA>(vpdBytes);
    code = send(newAu);
    if (code != 0) {
        releaseSingles();
        qk8FreeRecord(newAu);
        return t.exit(code);
    }
    qk8FreeRecord(*auMap);
    *auMap = newAu;
    *ldInfo = info;
    *ldProperties = props;
    *ldParameters = params;
    *spans = spanArray;
    *vpd = vpdRec;
    return t.exit(0);
}

int ArkLIBFacadeQK::getQkLdProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_PROPERTIES* values,
                                      QK8_LD_PROPERTIES* populated, QK8_LD_PROPERTIES* modifiable)
{
    Trace t("ArkLIBFacadeQK::getQkLdProperties");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(values, sizeof(QK8_LD_PROPERTIES)), in(populated, sizeof(QK8_LD_PROPERTIES)),
                          in(modifiable, sizeof(QK8_LD_PROPERTIES))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_PROP_GET, m, e));
}

int ArkLIBFacadeQK::getLDSpanList(U32 ctrlId, DCMD_MBOX mbox, QK8_CONFIG_SPAN* span)
{
    Trace t("ArkLIBFacadeQK::getLDSpanList");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[0] = mbox.b[0];
    m.b[1] = mbox.b[1];
    m.s[1] = mbox.s[1];
    const Qk8Entry e[] = {in(span, sizeof(QK8_CONFIG_SPAN))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_SPAN_LIST_GET, m, e));
}

int ArkLIBFacadeQK::getLDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_ALLOWED_OPS* allowedOps)
{
    Trace t("ArkLIBFacadeQK::getLDAllowedOps");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(allowedOps, sizeof(QK8_LD_ALLOWED_OPS))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_ALLOWED_OPERATIONS_GET, m, e));
}

int ArkLIBFacadeQK::getQKLdProgress(U32 ctrlId, U32 targetId, QK8_LD_PROGRESS_ARRAY** progress)
{
    Trace t("ArkLIBFacadeQK::getQKLdProgress");
    if (!progress)
        return t.exit(-1);
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = static_cast<U16>(targetId);
    const Qk8Entry e[] = {var(0)};
    const Qk8Out o[] = {{slot(progress), kFirstPassBytes, sizeof(QK8_LD_PROGRESS)}};
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_LD_OPERATION_PROGRESS_GET, m, e, o, Qk8OnFailure::Null));
}

int ArkLIBFacadeQK::getOCEInformation(U32 ctrlId, DCMD_MBOX mbox, QK8_OCE* oce, QK8_REF_ARRAY** pdRefs)
{
    Trace t("ArkLIBFacadeQK::getOCEInformation");
    if (!pdRefs)
        return t.exit(-1);
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    // The caller owns the reference array whatever the outcome.
    *pdRefs = alloc<QK8_REF_ARRAY>(kFirstPassBytes);
    const Qk8Entry e[] = {in(oce, sizeof(QK8_OCE)), in(*pdRefs, kFirstPassBytes)};
    int code = sendEntries(t.name, ctrlId, QK8_DCMD_LD_OCE_INFO_GET, m, e);
    return t.exit(code != 0 ? code : checkArrayReplies(t.name, std::span<const Qk8Entry>(&e[1], 1)));
}

int ArkLIBFacadeQK::getLdBBMLog(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_BBM_LOG* log)
{
    Trace t("ArkLIBFacadeQK::getLdBBMLog");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(log, sizeof(QK8_LD_BBM_LOG))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_BAD_BLOCK_LOG_GET, m, e));
}

int ArkLIBFacadeQK::getLdBBMLogAll(U32 ctrlId, QK8_LD_BBM_LOG_ARRAY** logs)
{
    Trace t("ArkLIBFacadeQK::getLdBBMLogAll");
    if (!logs)
        return t.exit(-1);
    const Qk8Entry e[] = {var(0)};
    const Qk8Out o[] = {{slot(logs), kFirstPassBytes, sizeof(QK8_LD_BBM_LOG)}};
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_BAD_BLOCK_LOGS_OF_ALL_LDS_GET, qk8req::zeroMbox(), e, o,
                                 Qk8OnFailure::Untouched));
}

int ArkLIBFacadeQK::getVDSecureEraseInfo(U32 ctrlId, U16 targetId, QK8_SECURE_ERASE_INFO_ARRAY** eraseInfo)
{
    Trace t("ArkLIBFacadeQK::getVDSecureEraseInfo");
    if (!eraseInfo)
        return t.exit(-1);
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = targetId;
    const Qk8Entry e[] = {var(0)};
    const Qk8Out o[] = {{slot(eraseInfo), kFirstPassBytes, sizeof(QK8_SECURE_ERASE_INFO)}};
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_LD_SECURE_ERASE_INFO_GET, m, e, o, Qk8OnFailure::Untouched));
}

// ---------------------------------------------------------------------------
// Changes.

int ArkLIBFacadeQK::createVirtualDisk(U32 ctrlId, QK8_QKARRAY_ARRAY* qkArrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMaps,
                                      QK8_LD_INFO_ARRAY* ldInfos, QK8_LD_PROPERTIES_ARRAY* ldProperties,
                                      QK8_LD_PARAMETERS_ARRAY* ldParameters, QK8_SPAN_ARRAY* spans,
                                      QK8_REF_ARRAY** newLds, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::createVirtualDisk");
    if (!newLds || !qkArrays || !pdMaps || !ldInfos || !ldProperties || !ldParameters || !spans)
        return t.exit(-1);
    // The caller owns the reference array from here on, whatever the outcome.
    *newLds = alloc<QK8_REF_ARRAY>(kFirstPassBytes);
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[0] = mbox.b[0];
    m.b[2] = mbox.b[2];
    QK8_ARRAY_HEADER* headers[6] = {&qkArrays->arrayHeader,     &pdMaps->arrayHeader,       &ldInfos->arrayHeader,
                                    &ldProperties->arrayHeader, &ldParameters->arrayHeader, &spans->arrayHeader};
    // Sized by the element size of each kind, never by the caller's header.
    constexpr U32 kElement[6] = {sizeof(QK8_QKARRAY),       sizeof(QK8_QKARRAY_PD_MAP), sizeof(QK8_LD_INFO),
                                 sizeof(QK8_LD_PROPERTIES), sizeof(QK8_LD_PARAMETERS),  sizeof(QK8_SPAN)};
    Qk8Entry e[7];
    for (U32 i = 0; i < 6; ++i) {
        markArray(*headers[i]);
        e[i] = out(headers[i], sentArrayBytes(*headers[i], kElement[i]));
    }
    e[6] = in(*newLds, kFirstPassBytes);
    int code = sendEntries(t.name, ctrlId, QK8_DCMD_CFG_ADD, m, e);
    return t.exit(code != 0 ? code : checkArrayReplies(t.name, std::span<const Qk8Entry>(&e[6], 1)));
}

int ArkLIBFacadeQK::deleteLD(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::deleteLD");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    m.b[4] = mbox.b[4];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_LD_DELETE, m, nullptr, 0));
}

int ArkLIBFacadeQK::clearConfiguration(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::clearConfiguration");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = mbox.b[4];
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CFG_CLEAR, m, nullptr, 0));
}

int ArkLIBFacadeQK::createHotSpare(U32 ctrlId, QK8_SPARE* spare, QK8_SPARE_QKARRAY_MAP_ARRAY* arrayMap)
{
    Trace t("ArkLIBFacadeQK::createHotSpare");
    if (!spare)
        return t.exit(-1);
    qk8SetRegularHeader(spare->header, sizeof(QK8_SPARE));
    Qk8Entry e[2] = {out(spare, sizeof(QK8_SPARE))};
    U32 n = 1;
    // A dedicated spare names the arrays it serves; a global one sends no map.
    if (arrayMap && arrayMap->arrayHeader.availableNumberOfElements > 0) {
        markArray(arrayMap->arrayHeader);
        e[n++] = out(arrayMap, sentArrayBytes(arrayMap->arrayHeader, sizeof(QK8_SPARE_QKARRAY_MAP)));
    }
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_HOT_SPARE_CREATE, qk8req::zeroMbox(), std::span(e, n)));
}

int ArkLIBFacadeQK::removeHotSpare(U32 ctrlId, U32 pdRef)
{
    Trace t("ArkLIBFacadeQK::removeHotSpare");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = pdRef;
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_HOT_SPARE_REMOVE, m, nullptr, 0));
}

int ArkLIBFacadeQK::setLDProperties(U32 ctrlId, QK8_LD_PROPERTIES* ldProperties)
{
    Trace t("ArkLIBFacadeQK::setLDProperties");
    if (!ldProperties)
        return t.exit(-1);
    qk8SetRegularHeader(ldProperties->header, sizeof(QK8_LD_PROPERTIES));
    const Qk8Entry e[] = {out(ldProperties, sizeof(QK8_LD_PROPERTIES))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_PROP_SET, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeQK::issueVirtualDiskOperation(U32 ctrlId, U32 opCode, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::issueVirtualDiskOperation");
    return t.exit(sendDcmd(t.name, ctrlId, opCode, mbox, nullptr, 0));
}

int ArkLIBFacadeQK::issueStartOCE(U32 ctrlId, QK8_OCE* oce, QK8_REF_ARRAY* pdRefs)
{
    Trace t("ArkLIBFacadeQK::issueStartOCE");
    if (!oce)
        return t.exit(-1);
    qk8SetRegularHeader(oce->header, sizeof(QK8_OCE));
    Qk8Entry e[2] = {out(oce, sizeof(QK8_OCE))};
    U32 n = 1;
    if (pdRefs) {
        markArray(pdRefs->arrayHeader);
        e[n++] = out(pdRefs, sentArrayBytes(pdRefs->arrayHeader, sizeof(QK8_REF)));
    }
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_OCE_START, qk8req::zeroMbox(), std::span(e, n)));
}

int ArkLIBFacadeQK::reSizeArray(U32 ctrlId, DCMD_MBOX mbox, QK8_QKARRAY* qkArray)
{
    Trace t("ArkLIBFacadeQK::reSizeArray");
    if (!qkArray)
        return t.exit(-1);
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    qk8SetRegularHeader(qkArray->header, sizeof(QK8_QKARRAY));
    const Qk8Entry e[] = {out(qkArray, sizeof(QK8_QKARRAY))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_ARRAY_RESIZE, m, e));
}

int ArkLIBFacadeQK::clearPinnedCache(U32 ctrlId, QK8_REF_ARRAY* ldRefs)
{
    Trace t("ArkLIBFacadeQK::clearPinnedCache");
    if (!ldRefs)
        return t.exit(-1);
    markArray(ldRefs->arrayHeader);
    const Qk8Entry e[] = {out(ldRefs, sentArrayBytes(ldRefs->arrayHeader, sizeof(QK8_REF)))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_PINNED_CACHE_DISCARD, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeQK::startLDSecureErase(U32 ctrlId, QK8_SECURE_ERASE_INFO* eraseInfo)
{
    Trace t("ArkLIBFacadeQK::startLDSecureErase");
    if (!eraseInfo)
        return t.exit(-1);
    qk8SetRegularHeader(eraseInfo->header, sizeof(QK8_SECURE_ERASE_INFO));
    const Qk8Entry e[] = {out(eraseInfo, sizeof(QK8_SECURE_ERASE_INFO))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_SECURE_ERASE_START, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeQK::abortLDSecureErase(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::abortLDSecureErase");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_LD_SECURE_ERASE_STOP, m, nullptr, 0));
}

int ArkLIBFacadeQK::clearLdBBMT(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::clearLdBBMT");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_BAD_BLOCK_TABLE_CLEAR, m, nullptr, 0));
}
