// Drive information requests: a drive's records with their populated masks and
// paths, its allocation units in up to two passes, the progress of its operations,
// the operations the firmware allows on it and its NVMe reconfiguration options.
#include <cstring>

#include "facade/ArkLIBFacade.h"
#include "facade/RequestParts.h"
#include "facade/response/ResponseHandler.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kMaxResends = 2;
// The path array is read once, into its first-pass buffer.
constexpr U16 kMaxPaths = (kFirstPassBytes - sizeof(QK8_ARRAY_HEADER)) / sizeof(QK8_PD_PATH_INFO);
static_assert(kMaxPaths == 63);

// A generic data element is as long as its header says.
constexpr U32 kMaxGenericElementBytes = 0xFFFF;

// The extended status and reason of a DCMD answer; false when the answer carries no
// DCMD status at all.
bool dcmdExtStatus(const _AK8_RSP_STATUS_T& r, U16& ext, U8& reason)
{
    if (r.AKExtStat != AK8_STAT_EXT_DCMD)
        return false;
    QK8_DCMD_STAT_EXT_DATA e;
    memcpy(&e, r.status.fwStatus.extStatus.dcmdStat.fwExtStatus, sizeof e);
    ext = e.okWithInfo.cmdExtStatus;
    reason = e.okWithInfo.reasonCode;
    return true;
}

// A path array never claims more paths than its buffer holds.
void boundPaths(QK8_PD_PATH_INFO_ARRAY* paths)
{
    QK8_ARRAY_HEADER& h = paths->arrayHeader;
    U32 stride = h.sizeOfEachElementInBytes ? h.sizeOfEachElementInBytes : 1;
    U32 fit = (kFirstPassBytes - sizeof(QK8_ARRAY_HEADER)) / stride;
    U16 most = static_cast<U16>(fit < kMaxPaths ? fit : kMaxPaths);
    if (h.availableNumberOfElements > kMaxPaths)
        h.availableNumberOfElements = kMaxPaths;
    if (h.numberOfArrayElements > most)
        h.numberOfArrayElements = most;
}

// A record of its own for a first-pass array that fitted: its header and every element
// it announces, each as long as the larger of its stride and what a reader takes of it
// (at least one element).
void* keptCopy(const void* firstPass, U32 readBytes)
{
    QK8_ARRAY_HEADER h;
    memcpy(&h, firstPass, sizeof h);
    U32 elements = h.availableNumberOfElements ? h.availableNumberOfElements : 1;
    U32 element = h.sizeOfEachElementInBytes > readBytes ? h.sizeOfEachElementInBytes : readBytes;
    U64 wanted = sizeof(QK8_ARRAY_HEADER) + static_cast<U64>(elements) * element;
    U32 bytes = wanted < kFirstPassBytes ? static_cast<U32>(wanted) : kFirstPassBytes;
    void* copy = qk8AllocRecord(bytes);
    memcpy(copy, firstPass, bytes);
    return copy;
}

}  // namespace

int ArkLIBFacade::sendDriveInfoDcmd(const char* method, U32 ctrlId, U32 opcode, const DCMD_MBOX& mbox,
                                    const _AK8_DATA_BUF_T* records, U32 count, bool clearReasonText)
{
    _AK8_RSP_STATUS_T rsp;
    int code = sendDcmd(method, ctrlId, opcode, mbox, records, count, rsp);
    U16 ext = 0;
    U8 reason = 0;
    if (!dcmdExtStatus(rsp, ext, reason) || ext != QK8_DCMD_STAT_EXT_SCSI_CMD_FAILED)
        return code;
    // The firmware gave what it could gather: that is a success, the populated masks
    // telling what is valid. Asked to, it is asked again at once.
    for (U32 n = 0; n < kMaxResends && reason == QK8_INFO_RC_SCSI_CMD_FAILED_RETRY; ++n) {
        code = sendDcmd(method, ctrlId, opcode, mbox, records, count, rsp);
        if (!dcmdExtStatus(rsp, ext, reason) || ext != QK8_DCMD_STAT_EXT_SCSI_CMD_FAILED) {
            // The re-send stands on its own, success or failure; the first reply's
            // reason no longer applies.
            if (clearReasonText)
                ResponseHandler::clearScsiFailReasonCodeDesc();
            return code;
        }
    }
    return 0;
}

int ArkLIBFacade::getDriveInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_STATIC_INFO** pdStaticInfo,
                               QK8_PD_DDF_TYPE** pdDdfType, QK8_PD_DYNAMIC_INFO** pdDynamicInfo,
                               QK8_PD_OEM_INFO** pdOemInfo, QK8_PD_PATH_INFO_ARRAY** pdPathInfo,
                               QK8_PD_STATIC_INFO** pdStaticPopulatedInfo, QK8_PD_DYNAMIC_INFO** pdDynamicPopulatedInfo,
                               QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS** qkPdFipsCompInfo)
{
    Trace t("ArkLIBFacade::getDriveInfo");
    if (!pdPathInfo)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = mbox.s[0];
    m.b[2] = mbox.b[2];
    // The paths are read into room of their own; the caller keeps what the reply holds.
    alignas(8) U8 pathRoom[kFirstPassBytes] = {};
    auto* paths = reinterpret_cast<QK8_PD_PATH_INFO_ARRAY*>(pathRoom);
    _AK8_DATA_BUF_T r[8] = {
        record(qk8req::target(pdStaticInfo), sizeof(QK8_PD_STATIC_INFO), AK8_DIR_READ),
        record(qk8req::target(pdDdfType), sizeof(QK8_PD_DDF_TYPE), AK8_DIR_READ),
        record(qk8req::target(pdDynamicInfo), sizeof(QK8_PD_DYNAMIC_INFO), AK8_DIR_READ),
        record(qk8req::target(pdOemInfo), sizeof(QK8_PD_OEM_INFO), AK8_DIR_READ),
        record(paths, kFirstPassBytes, AK8_DIR_READ),
        record(qk8req::target(pdStaticPopulatedInfo), sizeof(QK8_PD_STATIC_INFO), AK8_DIR_READ),
        record(qk8req::target(pdDynamicPopulatedInfo), sizeof(QK8_PD_DYNAMIC_INFO), AK8_DIR_READ),
        record(qk8req::target(qkPdFipsCompInfo), sizeof(QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS), AK8_DIR_READ)};
    int code = sendDriveInfoDcmd(t.name, ctrlId, QK8_DCMD_PD_INFO_GET, m, r, 8, true);
    if (code != 0) {
        *pdPathInfo = nullptr;
        return t.exit(code);
    }
    boundPaths(paths);
    *pdPathInfo = static_cast<QK8_PD_PATH_INFO_ARRAY*>(keptCopy(paths, sizeof(QK8_PD_PATH_INFO)));
    return t.exit(0);
}

int ArkLIBFacade::getDriveAUInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY** pdAURefArray,
                                 QK8_PD_AU_INFO_ARRAY** pdAUInfoArray, QK8_GENERIC_NUMBER_ARRAY* genNumArray,
                                 QK8_GENERIC_DATA_ARRAY** pdAUSCSIBuffer, QK8_GENERIC_DATA_ARRAY** pdAUInquiryBuffer,
                                 QK8_GENERIC_DATA_ARRAY** pdAUVPDBuffer, QK8_PD_AU_INFO_ARRAY** pdAUInfoPopulatedArray,
                                 QK8_PD_AU_INFO_CTRL_FUNC_ARRAY** pdAuFuncInfo, bool getAUInfo,
                                 bool getAUInquiryBuffers)
{
    Trace t("ArkLIBFacade::getDriveAUInfo");
    if ((getAUInfo && (!pdAURefArray || !pdAUInfoArray || !pdAUInfoPopulatedArray || !pdAuFuncInfo)) ||
        (getAUInquiryBuffers && (!genNumArray || !pdAUSCSIBuffer || !pdAUInquiryBuffer || !pdAUVPDBuffer)))
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = mbox.s[0];

    // The facade's outputs by buffer (2 to 9); buffer 4 is the caller's number array.
    enum : U32 { kRefs, kInfo, kNumbers, kScsi, kInquiry, kVpd, kPopulated, kFunc, kBuffers };
    struct Out {
        bool asked;
        void** slot;
        U32 maxElementBytes;
        U32 readBytes;  // the element as its readers take it
    };
    const Out outs[kBuffers] = {
        {getAUInfo, reinterpret_cast<void**>(pdAURefArray), sizeof(QK8_PD_AU_REF), sizeof(QK8_PD_AU_REF)},
        {getAUInfo, reinterpret_cast<void**>(pdAUInfoArray), sizeof(QK8_PD_AU_INFO), sizeof(QK8_PD_AU_INFO)},
        {false, nullptr, 0, 0},
        {getAUInquiryBuffers, reinterpret_cast<void**>(pdAUSCSIBuffer), kMaxGenericElementBytes,
         sizeof(QK8_GENERIC_DATA)},
        {getAUInquiryBuffers, reinterpret_cast<void**>(pdAUInquiryBuffer), kMaxGenericElementBytes,
         sizeof(QK8_GENERIC_DATA)},
        {getAUInquiryBuffers, reinterpret_cast<void**>(pdAUVPDBuffer), kMaxGenericElementBytes,
         sizeof(QK8_GENERIC_DATA)},
        {getAUInfo, reinterpret_cast<void**>(pdAUInfoPopulatedArray), sizeof(QK8_PD_AU_INFO), sizeof(QK8_PD_AU_INFO)},
        {getAUInfo, reinterpret_cast<void**>(pdAuFuncInfo), sizeof(QK8_PD_AU_INFO_CTRL_FUNC),
         sizeof(QK8_PD_AU_INFO_CTRL_FUNC)},
    };
    // The first pass reads into this room; the caller keeps only what each reply holds,
    // so that a drive's records do not each hold a first-pass buffer for the whole run.
    alignas(8) U8 firstRoom[kBuffers][kFirstPassBytes];
    // Kept by the facade until the request has succeeded.
    void* held[kBuffers] = {};
    U32 bytes[kBuffers] = {};
    for (U32 i = 0; i < kBuffers; ++i)
        bytes[i] = kFirstPassBytes;
    bool firstPass = true;
    auto releaseHeld = [&]() {
        for (void*& p : held) {
            if (!firstPass)
                qk8FreeRecord(p);
            p = nullptr;
        }
    };
    auto pass = [&]() {
        _AK8_DATA_BUF_T r[kBuffers];
        for (U32 i = 0; i < kBuffers; ++i) {
            if (i == kNumbers) {
                U32 n = getAUInquiryBuffers ? sizeof(QK8_ARRAY_HEADER) +
                                                  static_cast<U32>(genNumArray->arrayHeader.availableNumberOfElements) *
                                                      genNumArray->arrayHeader.sizeOfEachElementInBytes
                                            : 0;
                r[i] = record(getAUInquiryBuffers ? genNumArray : nullptr, n, AK8_DIR_READ);
                continue;
            }
            if (outs[i].asked) {
                if (firstPass) {
                    memset(firstRoom[i], 0, kFirstPassBytes);
                    held[i] = firstRoom[i];
                } else {
                    held[i] = qk8AllocRecord(bytes[i]);
                }
            }
            r[i] = record(held[i], bytes[i], AK8_DIR_READ);
        }
        int code = sendDriveInfoDcmd(t.name, ctrlId, QK8_DCMD_PD_AU_INFO_GET, m, r, kBuffers, false);
        if (code != 0)
            releaseHeld();
        return code;
    };
    int code = pass();
    if (code != 0)
        return t.exit(code);

    // The facade's arrays stand only when each holds what its header says it placed (the
    // number array is the caller's).
    auto stand = [&]() {
        _AK8_DATA_BUF_T r[kBuffers];
        for (U32 i = 0; i < kBuffers; ++i)
            r[i] = record(held[i], bytes[i], AK8_DIR_READ);
        int code = checkArrayReplies(t.name, std::span<const _AK8_DATA_BUF_T>(r, kBuffers));
        if (code != 0)
            releaseHeld();
        return code;
    };
    _AK8_DATA_BUF_T first[kBuffers];
    for (U32 i = 0; i < kBuffers; ++i)
        first[i] = i == kNumbers ? record(getAUInquiryBuffers ? genNumArray : nullptr, kFirstPassBytes, AK8_DIR_READ)
                                 : record(held[i], kFirstPassBytes, AK8_DIR_READ);
    if (!recordsFit(std::span<const _AK8_DATA_BUF_T>(first, kBuffers))) {
        // Every output asked for is re-read at the size its header gives; the unit
        // information's elements are always of their own size.
        bool refused = false;
        for (U32 i = 0; i < kBuffers; ++i) {
            if (!held[i])
                continue;
            QK8_ARRAY_HEADER h = *static_cast<const QK8_ARRAY_HEADER*>(held[i]);
            if (i == kInfo)
                h.sizeOfEachElementInBytes = sizeof(QK8_PD_AU_INFO);
            bytes[i] = secondPassBytes(h, outs[i].maxElementBytes);
            refused = refused || bytes[i] == 0;
        }
        releaseHeld();
        if (refused)
            return t.exit(refuseReply(t.name, kQk8ReplyTooLarge));
        firstPass = false;
        code = pass();
        if (code == 0)
            code = stand();
        if (code != 0)
            return t.exit(code);
    } else {
        code = stand();
        if (code != 0)
            return t.exit(code);
        for (U32 i = 0; i < kBuffers; ++i)
            if (held[i])
                held[i] = keptCopy(held[i], outs[i].readBytes);
    }
    for (U32 i = 0; i < kBuffers; ++i)
        if (held[i])
            *outs[i].slot = held[i];
    return t.exit(0);
}

int ArkLIBFacade::getDriveProgress(U32 ctrlId, U16 drivePersistentId, QK8_PD_AU_PROGRESS_ARRAY** pdAUProgressArray)
{
    Trace t("ArkLIBFacade::getDriveProgress");
    if (!pdAUProgressArray)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = drivePersistentId;
    const Qk8Entry e[] = {qk8req::var(0)};
    const Qk8Out o[] = {{qk8req::slot(pdAUProgressArray), kFirstPassBytes, sizeof(QK8_PD_AU_PROGRESS)}};
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_PD_OPERATION_PROGRESS_GET, m, e, o, Qk8OnFailure::Null));
}

int ArkLIBFacadeQK::getPDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_ALLOWED_OPS** pdAllowedOps)
{
    Trace t("ArkLIBFacadeQK::getPDAllowedOps");
    DCMD_MBOX m = zeroMbox();
    m.s[0] = mbox.s[0];
    _AK8_DATA_BUF_T r = record(qk8req::target(pdAllowedOps), sizeof(QK8_PD_ALLOWED_OPS), AK8_DIR_READ);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_ALLOWED_OPERATIONS_GET, m, &r, 1));
}

int ArkLIBFacade::getReconfigurInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_RECONFIGURE_INFO* reconfInfo,
                                    QK8_PD_NVME_RECONFIGURE_FORMAT_INFO_ARRAY** reconfFmtInfoArr,
                                    QK8_PD_NVME_FORMAT_INFO_ARRAY** fmtInfoArr,
                                    QK8_PD_NVME_RECONFIGURE_INFO* reconfPopInfo)
{
    Trace t("ArkLIBFacade::getReconfigurInfo");
    if (!reconfFmtInfoArr || !fmtInfoArr)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    if (reconfInfo)
        memset(reconfInfo, 0, sizeof *reconfInfo);
    const Qk8Entry e[] = {in(reconfInfo, sizeof(QK8_PD_NVME_RECONFIGURE_INFO)), var(0), var(1),
                          in(reconfPopInfo, sizeof(QK8_PD_NVME_RECONFIGURE_INFO))};
    Qk8Out o[] = {{slot(reconfFmtInfoArr), kFirstPassBytes, sizeof(QK8_PD_NVME_RECONFIGURE_FORMAT_INFO)},
                  {slot(fmtInfoArr), kFirstPassBytes, sizeof(QK8_PD_NVME_FORMAT_INFO)}};
    for (Qk8Out& out : o)
        out.maxBytes = kMaxSecondPassBytes;
    Qk8ArrayRules rules = placedFirst();
    rules.zeroFixed = true;
    return t.exit(sendArrayReads(t.name, ctrlId, QK8_DCMD_PD_NVME_RECONFIGURE_INFO_GET, m, e, o, rules));
}
