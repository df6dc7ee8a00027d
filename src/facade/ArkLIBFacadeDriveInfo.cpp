// Drive information requests: a drive's records with their populated masks and
// paths, its allocation units in up to two passes, the progress of its operations,
// the operations the firmware allows on it and its NVMe reconfiguration options.
#include <cstring>

#include "facade/ArkLIBFacadeDriveInfo.h"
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

ArkLIBFacadeDriveInfo* ArkLIBFacadeDriveInfo::getInstance()
{
    static ArkLIBFacadeDriveInfo instance;
    return &instance;
}

int ArkLIBFacadeDriveInfo::getDriveInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_STATIC_INFO** pdStaticInfo,
                                        QK8_PD_DDF_TYPE** pdDdfType, QK8_PD_DYNAMIC_INFO** pdDynamicInfo,
                                        QK8_PD_OEM_INFO** pdOemInfo, QK8_PD_PATH_INFO_ARRAY** pdPathInfo,
                                        QK8_PD_STATIC_INFO** pdStaticPopulatedInfo,
                                        QK8_PD_DYNAMIC_INFO** pdDynamicPopulatedInfo,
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
    *pdPathInfo = static_cast<QK8_PD_PATH_INFO_ARRAY*>(qk8KeptCopy(paths, kFirstPassBytes, sizeof(QK8_PD_PATH_INFO)));
    return t.exit(0);
}

int ArkLIBFacadeDriveInfo::getDriveAUInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_AU_REF_ARRAY** pdAURefArray,
                                          QK8_PD_AU_INFO_ARRAY** pdAUInfoArray, QK8_GENERIC_NUMBER_ARRAY* genNumArray,
                                          QK8_GENERIC_DATA_ARRAY** pdAUSCSIBuffer,
                                          QK8_GENERIC_DATA_ARRAY** pdAUInquiryBuffer,
                                          QK8_GENERIC_DATA_ARRAY** pdAUVPDBuffer,
                                          QK8_PD_AU_INFO_ARRAY** pdAUInfoPopulatedArray,
                                          QK8_PD_AU_INFO_CTRL_FUNC_ARRAY** pdAuFuncInfo, bool getAUInfo,
                                          bool getAUInquiryBuffers)
{
    Trace t("ArkLIBFacade::getDriveAUInfo");
    if ((getAUInfo && (!pdAURefArray || !pdAUInfoArray || !pdAUInfoPopulatedArray || !pdAuFuncInfo)) ||
        (getAUInquiryBuffers && (!genNumArray || !pdAUSCSIBuffer || !pdAUInquiryBuffer || !pdAUVPDBuffer)))
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = mbox.s[0];

    // The outputs by buffer (2 to 9); buffer 4 is the caller's number array, sent at the
    // size its own header gives.
    enum : U32 { kRefs, kInfo, kNumbers, kScsi, kInquiry, kVpd, kPopulated, kFunc, kBuffers };
    struct Output {
        bool asked;
        void** slot;
        U32 maxElementBytes;
        U32 readBytes;  // the element as its readers take it
    };
    const Output outputs[kBuffers] = {
        {getAUInfo, slot(pdAURefArray), sizeof(QK8_PD_AU_REF), sizeof(QK8_PD_AU_REF)},
        {getAUInfo, slot(pdAUInfoArray), sizeof(QK8_PD_AU_INFO), sizeof(QK8_PD_AU_INFO)},
        {false, nullptr, 0, 0},
        {getAUInquiryBuffers, slot(pdAUSCSIBuffer), kMaxGenericElementBytes, sizeof(QK8_GENERIC_DATA)},
        {getAUInquiryBuffers, slot(pdAUInquiryBuffer), kMaxGenericElementBytes, sizeof(QK8_GENERIC_DATA)},
        {getAUInquiryBuffers, slot(pdAUVPDBuffer), kMaxGenericElementBytes, sizeof(QK8_GENERIC_DATA)},
        {getAUInfo, slot(pdAUInfoPopulatedArray), sizeof(QK8_PD_AU_INFO), sizeof(QK8_PD_AU_INFO)},
        {getAUInfo, slot(pdAuFuncInfo), sizeof(QK8_PD_AU_INFO_CTRL_FUNC), sizeof(QK8_PD_AU_INFO_CTRL_FUNC)},
    };
    Qk8Entry e[kBuffers];
    Qk8Out o[kBuffers];
    int outs = 0;
    for (U32 i = 0; i < kBuffers; ++i) {
        if (i == kNumbers) {
            e[i] = in(getAUInquiryBuffers ? genNumArray : nullptr,
                      getAUInquiryBuffers
                          ? sentArrayBytes(genNumArray->arrayHeader, genNumArray->arrayHeader.sizeOfEachElementInBytes)
                          : 0);
            continue;
        }
        if (!outputs[i].asked) {
            e[i] = in(nullptr, 0);
            continue;
        }
        Qk8Out& out = o[outs];
        out = {outputs[i].slot, kFirstPassBytes, outputs[i].maxElementBytes};
        // The unit information's elements are always of their own size.
        out.fixedElement = i == kInfo;
        out.maxBytes = kMaxSecondPassBytes;
        out.keptElementBytes = outputs[i].readBytes;
        e[i] = var(outs++);
    }
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    rules.driveInfoResends = true;
    return t.exit(
        sendArrayReads(t.name, ctrlId, QK8_DCMD_PD_AU_INFO_GET, m, e, std::span<const Qk8Out>(o, outs), rules));
}

int ArkLIBFacadeDriveInfo::getDriveProgress(U32 ctrlId, U16 drivePersistentId,
                                            QK8_PD_AU_PROGRESS_ARRAY** pdAUProgressArray)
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

int ArkLIBFacadeDriveInfo::getPDAllowedOps(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_ALLOWED_OPS** pdAllowedOps)
{
    Trace t("ArkLIBFacadeQK::getPDAllowedOps");
    DCMD_MBOX m = zeroMbox();
    m.s[0] = mbox.s[0];
    _AK8_DATA_BUF_T r = record(qk8req::target(pdAllowedOps), sizeof(QK8_PD_ALLOWED_OPS), AK8_DIR_READ);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_ALLOWED_OPERATIONS_GET, m, &r, 1));
}

int ArkLIBFacadeDriveInfo::getReconfigurInfo(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_RECONFIGURE_INFO* reconfInfo,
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
