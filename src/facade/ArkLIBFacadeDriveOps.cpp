// Drive operation requests: state changes and the firmware's drive operations,
// suspend and resume, replacement of a missing drive, secure erase with its
// information, power states, NVMe reconfiguration, the drive firmware download steps
// and the mirrored I/O with its retry cycles per drive.
#include <cstring>

#include "facade/ArkLIBFacadeDriveOps.h"
#include "facade/FacadeSend.h"
#include "facade/RequestParts.h"
#include "wire/Qk8Opcodes.h"

using namespace qk8req;

namespace {

constexpr U32 kMaxRetryCycles = 30;
constexpr U8 kSenseUnitAttention = 0x06;
constexpr U8 kSenseAbortedCommand = 0x0B;
// ABORTED COMMAND with this ASC/ASCQ is final.
constexpr U8 kAscNoRetry = 0x0B;
constexpr U8 kAscqNoRetry = 0x13;

constexpr U32 kFormatArrayBytes = sizeof(QK8_PD_NVME_FORMAT_INFO_ARRAY);

bool isLocate(U32 opCode)
{
    return opCode == QK8_DCMD_PD_LOCATE_START || opCode == QK8_DCMD_PD_LOCATE_STOP;
}

bool asksRetry(const QK8_PD_IO_STATUS& s)
{
    return s.senseKey == kSenseUnitAttention ||
           (s.senseKey == kSenseAbortedCommand && !(s.asc == kAscNoRetry && s.ascq == kAscqNoRetry));
}

U32 retriesAsked(const QK8_PD_IO_STATUS* entries, U32 n)
{
    U32 k = 0;
    for (U32 i = 0; i < n; ++i)
        k += asksRetry(entries[i]) ? 1 : 0;
    return k;
}

// A record header of the given type, its other bits kept; `status` too when given.
void markType(U16& info, U8 type)
{
    info = static_cast<U16>((info & ~0x7) | type);
}
void markFilledArray(U16& info)
{
    info = static_cast<U16>((info & ~0x3F) | ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS));
}

U32 refArrayBytes(U32 n)
{
    return sizeof(QK8_ARRAY_HEADER) + n * static_cast<U32>(sizeof(QK8_REF));
}
U32 ioStatusBytes(U32 n)
{
    return sizeof(QK8_ARRAY_HEADER) + n * static_cast<U32>(sizeof(QK8_PD_IO_STATUS));
}

}  // namespace

ArkLIBFacadeDriveOps* ArkLIBFacadeDriveOps::getInstance()
{
    static ArkLIBFacadeDriveOps instance;
    return &instance;
}

int ArkLIBFacadeDriveOps::setDriveState(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::setDriveState");
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_STATE_SET, mbox, nullptr, 0));
}

int ArkLIBFacadeDriveOps::issueDriveOperation(int ctrlId, U32 opCode, DCMD_MBOX mbox, QK8_SECURITY_STR* psidStr)
{
    Trace t("ArkLIBFacadeQK::issueDriveOperation");
    DCMD_MBOX m = zeroMbox();
    if (isLocate(opCode)) {
        m.s[0] = mbox.s[0];
        m.s[1] = mbox.s[1];
    } else {
        m.w[0] = mbox.w[0];
        m.w[1] = mbox.w[1];
    }
    if (psidStr && psidStr->length != 0) {
        // The PSID is a secret: its length only.
        DEBUG_LOG(3, "ArkLIBFacadeQK::issueDriveOperation - PSID length:%d", psidStr->length);
        _AK8_DATA_BUF_T r = record(psidStr, sizeof *psidStr, AK8_DIR_WRITE);
        return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), opCode, m, &r, 1));
    }
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), opCode, m, nullptr, 0));
}

int ArkLIBFacadeDriveOps::suspendResumePdOps(int ctrlId, U32 opCode, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::suspendResumePdOps");
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.b[4] = mbox.b[4];
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), opCode, m, nullptr, 0));
}

int ArkLIBFacadeDriveOps::issueReplaceMissingDrive(U32 ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::issueReplaceMissingDrive");
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.w[1] = mbox.w[1];
    m.b[8] = mbox.b[8];
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_REPLACE_MISSING, m, nullptr, 0));
}

int ArkLIBFacadeDriveOps::abortDriveSecureErase(int ctrlId, DCMD_MBOX mbox)
{
    Trace t("ArkLIBFacadeQK::abortDriveSecureErase");
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PD_SECURE_ERASE_STOP, m, nullptr, 0));
}

int ArkLIBFacadeDriveOps::startDriveSecureErase(int ctrlId, QK8_SECURE_ERASE_INFO* secureEraseInfo)
{
    Trace t("ArkLIBFacadeQK::startDriveSecureErase");
    if (!secureEraseInfo)
        return t.exit(-1);
    qk8SetRegularHeader(secureEraseInfo->header, sizeof *secureEraseInfo);
    _AK8_DATA_BUF_T r = record(secureEraseInfo, sizeof *secureEraseInfo, AK8_DIR_WRITE);
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PD_SECURE_ERASE_START, zeroMbox(), &r, 1));
}

int ArkLIBFacadeDriveOps::getDriveSecureEraseInfo(int ctrlId, U16 PhysicalDevPersistentId,
                                                  QK8_SECURE_ERASE_INFO_ARRAY** ptrDriveSecureEraseInfo)
{
    Trace t("ArkLIBFacadeQK::getDriveSecureEraseInfo");
    if (!ptrDriveSecureEraseInfo)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.s[0] = PhysicalDevPersistentId;
    // The facade keeps its buffer until it knows the outcome.
    const Qk8Entry e[] = {var(0)};
    Qk8Out info{slot(ptrDriveSecureEraseInfo), kFirstPassBytes, sizeof(QK8_SECURE_ERASE_INFO)};
    info.maxBytes = kMaxSecondPassBytes;
    Qk8ArrayRules rules;
    rules.onFailure = Qk8OnFailure::Untouched;
    return t.exit(sendArrayReads(t.name, static_cast<U32>(ctrlId), QK8_DCMD_PD_SECURE_ERASE_INFO_GET, m, e,
                                 std::span<const Qk8Out>(&info, 1), rules));
}

int ArkLIBFacadeDriveOps::setDrivePowerState(U32 ctrlId, U32 powerStateType, QK8_BITMAP* requestedDrives,
                                             QK8_BITMAP** succDrives, int bitmapSize)
{
    Trace t("ArkLIBFacade::setDrivePowerState");
    if (!requestedDrives || !succDrives || !*succDrives || bitmapSize < 0)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.b[0] = static_cast<U8>(powerStateType);
    U32 bytes = static_cast<U32>(bitmapSize);
    _AK8_DATA_BUF_T r[2] = {record(requestedDrives, bytes, AK8_DIR_WRITE), record(*succDrives, bytes, AK8_DIR_READ)};
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_POWER_STATE_SET, m, r, 2));
}

int ArkLIBFacadeDriveOps::issueDriveReconfigure(U32 ctrlId, DCMD_MBOX mbox, QK8_PD_NVME_FORMAT_INFO_ARRAY* fmtInfo)
{
    Trace t("ArkLIBFacade::issueDriveReconfigure");
    if (!fmtInfo)
        return t.exit(-1);
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.w[1] = mbox.w[1];
    // The header and exactly one requested format, whatever the header counts.
    _AK8_DATA_BUF_T r = record(fmtInfo, kFormatArrayBytes, AK8_DIR_WRITE);
    return t.exit(sendDcmd(t.name, ctrlId, QK8_DCMD_PD_NVME_RECONFIGURE_START, m, &r, 1));
}

int ArkLIBFacadeDriveOps::sendDriveFWDownloadCommand(int ctrlId, U32 opcode, DCMD_MBOX mbox, QK8_REF_ARRAY* pdRefArr)
{
    Trace t("ArkLIBFacade::sendDriveFWDownloadCommand");
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.b[4] = mbox.b[4];
    if (!pdRefArr)
        return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), opcode, m, nullptr, 0));
    markType(pdRefArr->arrayHeader.info, AK8_API_HEADER_TYPE_ARRAY);
    _AK8_DATA_BUF_T r = record(pdRefArr, refArrayBytes(pdRefArr->arrayHeader.availableNumberOfElements), AK8_DIR_WRITE);
    return t.exit(sendDcmd(t.name, static_cast<U32>(ctrlId), opcode, m, &r, 1));
}

int ArkLIBFacadeDriveOps::sendDriveMirrorIO(U32 ctrlId, DCMD_MBOX mbox, QK8_REF_ARRAY* pdRefArr,
                                            QK8_GENERIC_DATA* scsiIOReq, QK8_PD_IO_STATUS_ARRAY** drvIOStat,
                                            U8* imageData, U32 totalImageSize)
{
    Trace t("ArkLIBFacade::sendDriveMirrorIO");
    if (!pdRefArr || !drvIOStat)
        return t.exit(-1);
    const U32 n = pdRefArr->arrayHeader.availableNumberOfElements;
    // The caller's from here on, whatever the outcome.
    *drvIOStat = qk8req::alloc<QK8_PD_IO_STATUS_ARRAY>(ioStatusBytes(n));
    DCMD_MBOX m = zeroMbox();
    m.w[0] = mbox.w[0];
    m.b[4] = mbox.b[4];
    markFilledArray(pdRefArr->arrayHeader.info);
    if (scsiIOReq)
        markType(scsiIOReq->header.info, AK8_API_HEADER_TYPE_REGULAR);
    // The SCSI I/O request counts its data bytes only.
    const _AK8_DATA_BUF_T request = scsiIOReq
                                        ? record(scsiIOReq, scsiIOReq->header.availableSizeInBytes + 12, AK8_DIR_WRITE)
                                        : fillAKDataBuf(0, 0, AK8_DIR_WRITE);
    const _AK8_DATA_BUF_T image = record(imageData, totalImageSize, AK8_DIR_WRITE);
    auto send = [&](const QK8_REF_ARRAY* refs, U32 count, QK8_PD_IO_STATUS_ARRAY* status) {
        _AK8_DATA_BUF_T r[4] = {record(refs, refArrayBytes(count), AK8_DIR_WRITE), request, image,
                                record(status, ioStatusBytes(count), AK8_DIR_READ)};
        return sendDcmd(t.name, ctrlId, QK8_DCMD_PD_MIRROR_IO, m, r, 4);
    };
    int code = send(pdRefArr, n, *drvIOStat);

    QK8_PD_IO_STATUS* all = (*drvIOStat)->_pdIoStatusArray;
    U32 k = retriesAsked(all, n);
    for (U32 cycle = 0; k != 0 && cycle < kMaxRetryCycles; ++cycle) {
        auto* refs = qk8req::alloc<QK8_REF_ARRAY>(refArrayBytes(k));
        refs->arrayHeader.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
        refs->arrayHeader.availableNumberOfElements = static_cast<U16>(k);
        refs->arrayHeader.numberOfArrayElements = static_cast<U16>(k);
        refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
        for (U32 i = 0, j = 0; i < n && j < k; ++i)
            if (asksRetry(all[i]))
                refs->refArray[j++] = all[i].ref;
        auto* retry = qk8req::alloc<QK8_PD_IO_STATUS_ARRAY>(ioStatusBytes(k));
        code = send(refs, k, retry);

        // Only the drives the firmware answered for take their new status; a drive
        // it left out keeps the status that asks for another try.
        U32 placed = retry->arrayHeader.numberOfArrayElements < k ? retry->arrayHeader.numberOfArrayElements : k;
        for (U32 j = 0; j < placed; ++j) {
            const QK8_PD_IO_STATUS& r = retry->_pdIoStatusArray[j];
            for (U32 i = 0; i < n; ++i) {
                if (all[i].ref.qkDevRef.persistentId != r.ref.qkDevRef.persistentId)
                    continue;
                all[i].IOCLogInfo = r.IOCLogInfo;
                all[i].IOCStatus = r.IOCStatus;
                all[i].SCSIStatus = r.SCSIStatus;
                all[i].senseKey = r.senseKey;
                all[i].asc = r.asc;
                all[i].ascq = r.ascq;
                break;
            }
        }
        k = retriesAsked(all, n);
        qk8FreeRecord(refs);
        qk8FreeRecord(retry);
        if (k != 0)
            facadeSleep()(1);
    }
    return t.exit(code);
}
