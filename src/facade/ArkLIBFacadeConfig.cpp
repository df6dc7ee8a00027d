// Configuration requests: the whole configuration (current or foreign), its logical
// drives alone, one logical drive, its properties, spans, allowed operations,
// progress, capacity expansion, bad-block logs and erase methods; and the changes:
// create, delete and clear, hot spares, properties, operations, expansion, array
// resize, pinned cache, secure erase and bad-block tables.
#include <vector>

#include "facade/ArkLIBFacadeConfig.h"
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

}  // namespace

ArkLIBFacadeConfig* ArkLIBFacadeConfig::getInstance()
{
    static ArkLIBFacadeConfig instance;
    return &instance;
}

int ArkLIBFacadeConfig::getConfigInfo(U32 ctrlId, QK8_QKARRAY_ARRAY** qkArrays, QK8_QKARRAY_PD_MAP_ARRAY** pdMaps,
                                      QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                                      QK8_LD_PARAMETERS_ARRAY** ldParameters, QK8_SPAN_ARRAY** spans,
                                      QK8_SPARE_ARRAY** spares, QK8_SPARE_QKARRAY_MAP_ARRAY** spareMaps,
                                      QK8_QKARRAY_PD_AU_MAP_ARRAY** pdAuMaps,
                                      QK8_SPARE_AU_QKARRAY_MAP_ARRAY** spareAuMaps, QK8_GENERIC_DATA_ARRAY** ldVpd,
                                      QK8_BITMAP_BUFFER* nonImportable, QK8_GENERIC_NUMBER_ARRAY* nonImportableReasons,
                                      bool foreign)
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

    Qk8Out o[kConfigRecords];
    for (U32 i = 0; i < kConfigRecords; ++i)
        o[i] = {slots[i], kConfig[i].declared, kConfig[i].element};
    std::vector<Qk8Entry> e;
    for (U32 i = 0; i < kVpdRecord; ++i)
        e.push_back(var(static_cast<int>(i)));
    if (!foreign) {
        e.push_back(var(kVpdRecord));
        e.push_back(in(nullptr, 0));
    } else {
        // The foreign configuration has no vital product data (its record comes out as
        // an empty array); its non-importable drives and their reasons travel in the
        // first pass only.
        e.push_back(in(nullptr, 0));
        U32 bitmapBytes = nonImportable->header.availableSizeInBytes;
        nonImportable->header.availableSizeInBytes = 0;
        e.push_back(in(nonImportable, bitmapBytes));
        e.push_back(
            in(nonImportableReasons, static_cast<U32>(nonImportableReasons->arrayHeader.availableNumberOfElements) *
                                             nonImportableReasons->arrayHeader.sizeOfEachElementInBytes +
                                         sizeof(QK8_ARRAY_HEADER)));
        e[e.size() - 2].firstPassOnly = e[e.size() - 1].firstPassOnly = true;
    }
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    // No logical drives and no spares: the first pass is the answer, but only when every
    // record holds all that its header announces (another record may report more
    // elements than its one-element buffer took).
    rules.firstStands = [](std::span<void* const> records, bool) {
        for (U32 i = 0; i < kConfigRecords; ++i)
            if (qk8ArrayNeededBytes(headerOf(records[i])) > kConfig[i].declared)
                return false;
        return headerOf(records[kLdInfoRecord]).availableNumberOfElements == 0 &&
               headerOf(records[kSpareRecord]).availableNumberOfElements == 0;
    };
    return t.exit(sendArrayReads(t.name, ctrlId, opcode, zeroMbox(), e, o, rules));
}

int ArkLIBFacadeConfig::getVDConfigInfo(U32 ctrlId, QK8_LD_INFO_ARRAY** ldInfos, QK8_LD_PROPERTIES_ARRAY** ldProperties,
                                        QK8_LD_PARAMETERS_ARRAY** ldParameters, bool foreign)
{
    Trace t("ArkLIBFacadeQK::getVDConfigInfo");
    if (!ldInfos || !ldProperties || !ldParameters)
        return t.exit(-1);
    const U32 opcode = foreign ? QK8_DCMD_FOREIGN_CFG_GET : QK8_DCMD_CFG_GET;
    // The three records stand at buffers 4, 5 and 6, as in the whole configuration.
    const Qk8Entry e[] = {in(nullptr, 0), in(nullptr, 0), var(0), var(1), var(2)};
    constexpr U32 kFirst = kLdInfoRecord;
    Qk8Out o[3] = {{slot(ldInfos), kConfig[kFirst].declared, kConfig[kFirst].element},
                   {slot(ldProperties), kConfig[kFirst + 1].declared, kConfig[kFirst + 1].element},
                   {slot(ldParameters), kConfig[kFirst + 2].declared, kConfig[kFirst + 2].element}};
    // Without logical drives only their list is handed over: the callers take missing
    // properties and parameters to mean that there are none.
    o[1].secondPassOnly = o[2].secondPassOnly = true;
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    rules.firstStands = [](std::span<void* const> records, bool) {
        return headerOf(records[0]).availableNumberOfElements == 0;
    };
    return t.exit(sendArrayReads(t.name, ctrlId, opcode, zeroMbox(), e, o, rules));
}

int ArkLIBFacadeConfig::getVolumeInfo(U32 ctrlId, U16 targetId, QK8_LD_INFO** ldInfo, QK8_LD_PROPERTIES** ldProperties,
                                      QK8_LD_PARAMETERS** ldParameters, QK8_SPAN_ARRAY** spans,
                                      QK8_QKARRAY_PD_AU_MAP_ARRAY** auMap, QK8_GENERIC_DATA** vpd)
{
    Trace t("ArkLIBFacadeQK::getVolumeInfo");
    if (!ldInfo || !ldProperties || !ldParameters || !spans || !auMap || !vpd)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = targetId;
    const Qk8Entry e[] = {var(0), var(1), var(2), var(3), var(4), var(5)};
    enum : U32 { kSpans = 3, kAuMap = 4, kVpd = 5 };
    Qk8Out o[] = {{slot(ldInfo), sizeof(QK8_LD_INFO), 0},
                  {slot(ldProperties), sizeof(QK8_LD_PROPERTIES), 0},
                  {slot(ldParameters), sizeof(QK8_LD_PARAMETERS), 0},
                  {slot(spans), sizeof(QK8_SPAN_ARRAY), sizeof(QK8_SPAN)},
                  {slot(auMap), kFirstPassBytes, sizeof(QK8_QKARRAY_PD_AU_MAP)},
                  {slot(vpd), sizeof(QK8_GENERIC_DATA), 1, Qk8Form::Bytes}};
    // The allocation-unit map is the caller's from the start, whatever the outcome.
    o[kAuMap].placedFirst = true;
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    // Beyond the first-pass test, a second span or vital product data of more than a
    // byte take a second pass.
    rules.firstStands = [](std::span<void* const> records, bool fits) {
        const auto* spanArray = static_cast<const QK8_SPAN_ARRAY*>(records[kSpans]);
        const auto* vpdRec = static_cast<const QK8_GENERIC_DATA*>(records[kVpd]);
        return spanArray->arrayHeader.availableNumberOfElements <= 1 && vpdRec->header.availableSizeInBytes <= 1 &&
               fits;
    };
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_LD_INFO_GET, m, e, o, rules));
}

int ArkLIBFacadeConfig::getQkLdProperties(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_PROPERTIES* values,
                                          QK8_LD_PROPERTIES* populated, QK8_LD_PROPERTIES* modifiable)
{
    Trace t("ArkLIBFacadeQK::getQkLdProperties");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(values, sizeof(QK8_LD_PROPERTIES)), in(populated, sizeof(QK8_LD_PROPERTIES)),
                          in(modifiable, sizeof(QK8_LD_PROPERTIES))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_PROP_GET, m, e));
}

int ArkLIBFacadeConfig::getLDSpanList(U32 ctrlId, DCMD_MBOX mbox, QK8_CONFIG_SPAN* span)
{
    Trace t("ArkLIBFacadeQK::getLDSpanList");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[0] = mbox.b[0];
    m.b[1] = mbox.b[1];
    m.s[1] = mbox.s[1];
    const Qk8Entry e[] = {in(span, sizeof(QK8_CONFIG_SPAN))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_SPAN_LIST_GET, m, e));
}

int ArkLIBFacadeConfig::getLDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_ALLOWED_OPS* allowedOps)
{
    Trace t("ArkLIBFacadeQK::getLDAllowedOps");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(allowedOps, sizeof(QK8_LD_ALLOWED_OPS))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_ALLOWED_OPERATIONS_GET, m, e));
}

int ArkLIBFacadeConfig::getQKLdProgress(U32 ctrlId, U32 targetId, QK8_LD_PROGRESS_ARRAY** progress)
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

int ArkLIBFacadeConfig::getOCEInformation(U32 ctrlId, DCMD_MBOX mbox, QK8_OCE* oce, QK8_REF_ARRAY** pdRefs)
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

int ArkLIBFacadeConfig::getLdBBMLog(U32 ctrlId, DCMD_MBOX mbox, QK8_LD_BBM_LOG* log)
{
    Trace t("ArkLIBFacadeQK::getLdBBMLog");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.s[0] = mbox.s[0];
    const Qk8Entry e[] = {in(log, sizeof(QK8_LD_BBM_LOG))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_BAD_BLOCK_LOG_GET, m, e));
}

int ArkLIBFacadeConfig::getLdBBMLogAll(U32 ctrlId, QK8_LD_BBM_LOG_ARRAY** logs)
{
    Trace t("ArkLIBFacadeQK::getLdBBMLogAll");
    if (!logs)
        return t.exit(-1);
    const Qk8Entry e[] = {var(0)};
    const Qk8Out o[] = {{slot(logs), kFirstPassBytes, sizeof(QK8_LD_BBM_LOG)}};
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_BAD_BLOCK_LOGS_OF_ALL_LDS_GET, qk8req::zeroMbox(), e, o,
                                 Qk8OnFailure::Untouched));
}

int ArkLIBFacadeConfig::getVDSecureEraseInfo(U32 ctrlId, U16 targetId, QK8_SECURE_ERASE_INFO_ARRAY** eraseInfo)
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

int ArkLIBFacadeConfig::createVirtualDisk(U32 ctrlId, QK8_QKARRAY_ARRAY* qkArrays, QK8_QKARRAY_PD_MAP_ARRAY* pdMaps,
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

int ArkLIBFacadeConfig::deleteLD(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::deleteLD");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    m.b[4] = mbox.b[4];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_LD_DELETE, m, nullptr, 0));
}

int ArkLIBFacadeConfig::clearConfiguration(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::clearConfiguration");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.b[4] = mbox.b[4];
    return t.exit(sendRefDcmd(t.name, ctrlId, QK8_DCMD_CFG_CLEAR, m, nullptr, 0));
}

int ArkLIBFacadeConfig::createHotSpare(U32 ctrlId, QK8_SPARE* spare, QK8_SPARE_QKARRAY_MAP_ARRAY* arrayMap)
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

int ArkLIBFacadeConfig::removeHotSpare(U32 ctrlId, U32 pdRef)
{
    Trace t("ArkLIBFacadeQK::removeHotSpare");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = pdRef;
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_HOT_SPARE_REMOVE, m, nullptr, 0));
}

int ArkLIBFacadeConfig::setLDProperties(U32 ctrlId, QK8_LD_PROPERTIES* ldProperties)
{
    Trace t("ArkLIBFacadeQK::setLDProperties");
    if (!ldProperties)
        return t.exit(-1);
    qk8SetRegularHeader(ldProperties->header, sizeof(QK8_LD_PROPERTIES));
    const Qk8Entry e[] = {out(ldProperties, sizeof(QK8_LD_PROPERTIES))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_PROP_SET, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeConfig::issueVirtualDiskOperation(U32 ctrlId, U32 opCode, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::issueVirtualDiskOperation");
    return t.exit(sendDcmd(t.name, ctrlId, opCode, mbox, nullptr, 0));
}

int ArkLIBFacadeConfig::issueStartOCE(U32 ctrlId, QK8_OCE* oce, QK8_REF_ARRAY* pdRefs)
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

int ArkLIBFacadeConfig::reSizeArray(U32 ctrlId, DCMD_MBOX mbox, QK8_QKARRAY* qkArray)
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

int ArkLIBFacadeConfig::clearPinnedCache(U32 ctrlId, QK8_REF_ARRAY* ldRefs)
{
    Trace t("ArkLIBFacadeQK::clearPinnedCache");
    if (!ldRefs)
        return t.exit(-1);
    markArray(ldRefs->arrayHeader);
    const Qk8Entry e[] = {out(ldRefs, sentArrayBytes(ldRefs->arrayHeader, sizeof(QK8_REF)))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_PINNED_CACHE_DISCARD, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeConfig::startLDSecureErase(U32 ctrlId, QK8_SECURE_ERASE_INFO* eraseInfo)
{
    Trace t("ArkLIBFacadeQK::startLDSecureErase");
    if (!eraseInfo)
        return t.exit(-1);
    qk8SetRegularHeader(eraseInfo->header, sizeof(QK8_SECURE_ERASE_INFO));
    const Qk8Entry e[] = {out(eraseInfo, sizeof(QK8_SECURE_ERASE_INFO))};
    return t.exit(sendEntries(t.name, ctrlId, QK8_DCMD_LD_SECURE_ERASE_START, qk8req::zeroMbox(), e));
}

int ArkLIBFacadeConfig::abortLDSecureErase(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::abortLDSecureErase");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_LD_SECURE_ERASE_STOP, m, nullptr, 0));
}

int ArkLIBFacadeConfig::clearLdBBMT(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::clearLdBBMT");
    DCMD_MBOX m = qk8req::zeroMbox();
    m.w[0] = mbox.w[0];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_BAD_BLOCK_TABLE_CLEAR, m, nullptr, 0));
}
