// The library's answer of the drive information request: the firmware's answer,
// its field contract for drives of the kind, and the fields the contract leaves out
// read from the drive itself (SED, T10 power mode, device type, media type, LUN
// count, temperature), marked in the populated bitmaps.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/drive/Ak8DriveCommands.h"
#include "arklib/drive/Ak8DriveInfo.h"
#include "wire/BigEndian.h"
#include "wire/ScsiCommands.h"

namespace {

// Sends the firmware command twice: first for the drive's values and the bitmaps of populated
// fields, then under a special query id for the contract, which tells the fields the firmware
// fills for that kind of drive. Bitmaps the firmware skipped are replaced by the legacy records
// before the contract decides what to ask of the drive. A field absent from the contract is then
// read with a drive command and marked in the populated bitmap. In getPDInfo a failing drive
// command does not fail the request; the last such failure is kept in a note and merged into the
// response on exit.
constexpr U32 kSedBufferBytes = 512;
constexpr U32 kLevel0HeaderBytes = 48;
// Counts on a first descriptor of 16 bytes: 48 for the header, 16 for that descriptor and 4 into
// the next one make 68.
constexpr U32 kLockingSupportedByte = 68;
constexpr U8 kModeSenseBytes = 255;
constexpr U16 kInquiryBytes = 64;
constexpr U8 kLogSenseBytes = 12;
constexpr U32 kTemperatureByte = 9;
constexpr U32 kPdInfoBuffers = 10;

constexpr const QK8_FIELD_TABLE& kStatic = kQk8PdStaticInfoFieldTable;
constexpr const QK8_FIELD_TABLE& kDynamic = kQk8PdDynamicInfoFieldTable;

U16 persistentIdOf(const QK8_REF& ref)
{
    return ref.qkDevRef.persistentId;
}

// Works on a private response block, so a failed security command reaches the caller only through
// the note. When nothing conclusive is learned, both SED fields stay as the firmware left them and
// are not marked.
void fillSed(U32 ctrlId, QK8_PD_STATIC_INFO* v, QK8_PD_STATIC_INFO* pop, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    U8* buf = static_cast<U8*>(calloc(1, kSedBufferBytes));
    if (!buf) {
        debugLog(AK8_LOG_ERROR, "%s: [pSedBuffer] memory allocation failed", __func__);
        return;
    }
    _AK8_RSP_STATUS_T rsp{};
    U8 notSed = 0;
    U32 status = isSedDrive(ctrlId, persistentIdOf(v->ref), buf, kSedBufferBytes, context, &rsp, &notSed);
    // Tested before the status, because "not self-encrypting" is an answer in itself whatever
    // status came with it. Both fields are then marked as known.
    if (notSed) {
        ak8SetFieldValue(v, qk8TableField(kStatic, "capabilities.sed"), 0);
        v->sedType = QK8_PD_SED_TYPE_NONE;
        ak8MarkField(pop, qk8TableField(kStatic, "capabilities.sed"));
        ak8MarkAll(pop->sedType);
    } else if (status) {
        ak8NoteDriveFailure(status, note);
    } else if (buf[kLockingSupportedByte] & 1) {
        ak8SetFieldValue(v, qk8TableField(kStatic, "capabilities.sed"), 1);
        ak8MarkField(pop, qk8TableField(kStatic, "capabilities.sed"));
        // The length field does not count its own four bytes, hence the 4. The first descriptor is
        // stepped over by its own length byte: with 12 there, the walk starts at 48 + 4 + 12 = 64.
        U32 end = 4 + wireBe32(buf);
        U32 d = kLevel0HeaderBytes + 4 + buf[kLevel0HeaderBytes + 3];
        // The lengths come from the drive, so the walk is also held to the buffer: at d = 508 the
        // four header bytes still fit, at 509 they do not. A zero feature code ends it as well,
        // which is what the zeroed tail of the buffer reads as.
        while (d < end && d + 4 <= kSedBufferBytes) {
            U16 feature = wireBe16(buf + d);
            if (feature == 0)
                break;
            // The order of the descriptors does not matter: Ruby replaces whatever was found, Opal
            // gives way only to Ruby, and Enterprise is taken only when neither is set. A drive
            // listing Enterprise and then Opal ends as Opal.
            if (feature == TCG_FEATURE_OPAL_SSC_V2 && v->sedType != QK8_PD_SED_TYPE_RUBY) {
                v->sedType = QK8_PD_SED_TYPE_OPAL;
                ak8MarkAll(pop->sedType);
            } else if (feature == TCG_FEATURE_RUBY_SSC) {
                v->sedType = QK8_PD_SED_TYPE_RUBY;
                ak8MarkAll(pop->sedType);
            } else if (feature == TCG_FEATURE_ENTERPRISE_SSC && v->sedType != QK8_PD_SED_TYPE_OPAL &&
                       v->sedType != QK8_PD_SED_TYPE_RUBY) {
                v->sedType = QK8_PD_SED_TYPE_ENTERPRISE;
                ak8MarkAll(pop->sedType);
            }
            // Covers the 4-byte descriptor header and its data, so d grows by at least 4 even for
            // an empty descriptor and the loop must end.
            d += 4 + buf[d + 3];
        }
    }
    free(buf);
}

// Asks for the changeable values of the power condition page, a mask of the bits a host may alter,
// and not for the current settings. On failure the capability is neither written nor marked.
void fillT10PowerMode(U32 ctrlId, QK8_PD_STATIC_INFO* v, QK8_PD_STATIC_INFO* pop, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    U8 buf[kModeSenseBytes] = {};
    _AK8_RSP_STATUS_T rsp{};
    U32 status = fireSCSIModeSense(ctrlId, persistentIdOf(v->ref), SCSI_MODE_PAGE_POWER_CONDITION,
                                   SCSI_MODE_PC_CHANGEABLE, 0, buf, kModeSenseBytes, 0, context, &rsp);
    if (status) {
        ak8NoteDriveFailure(status, note);
        return;
    }
    // The page follows the 4-byte header and the block descriptors it announces.
    U32 page = 4 + buf[3];
    // The descriptor length comes from the drive, and byte page + 3 is read below. With 8 bytes of
    // descriptors the page starts at 12; with 247 it starts at 251 and byte 254, the last of the
    // buffer, is read; 248 is refused.
    if (page + 4 > kModeSenseBytes) {
        debugLog(AK8_LOG_ERROR, "%s: block descriptors of %u bytes leave no page", __func__, buf[3]);
        return;
    }
    const U8 idleChangeable = 0x0E;
    // The mask 0x0E selects bits 1 to 3, the idle conditions; one changeable bit among them is
    // enough to report the capability.
    ak8SetFieldValue(v, qk8TableField(kStatic, "capabilities.T10PowerMode"), (buf[page + 3] & idleChangeable) ? 1 : 0);
    ak8MarkField(pop, qk8TableField(kStatic, "capabilities.T10PowerMode"));
}

// An answer gives the low five bits of byte 0. A SCSI failure gives 0x1F, the standard's code for
// an unknown type, and is marked as known. Another kind of failure gives 0 without a mark, so that
// it can be told from a real type 0.
void fillScsiDevType(U32 ctrlId, QK8_PD_STATIC_INFO* v, QK8_PD_STATIC_INFO* pop, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    U8 buf[kInquiryBytes] = {};
    _AK8_RSP_STATUS_T rsp{};
    U32 status = fireSCSIInquiry(ctrlId, persistentIdOf(v->ref), kInquiryBytes, buf, 0, 0, context, &rsp);
    if (status == 0) {
        v->scsiDevType = buf[0] & 0x1F;
        ak8MarkAll(pop->scsiDevType);
    } else if (ak8IsScsiCmdFailure(status)) {
        ak8NoteDriveFailure(status, note);
        v->scsiDevType = 0x1F;
        ak8MarkAll(pop->scsiDevType);
    } else {
        v->scsiDevType = 0;
    }
}

// Bytes 4 and 5 of this page hold the rotation rate, where 1 stands for a non-rotating medium;
// 7200, for instance, yields rotational. A SCSI failure is marked as unknown media, while another
// kind of failure touches neither record.
void fillMediaType(U32 ctrlId, QK8_PD_STATIC_INFO* v, QK8_PD_STATIC_INFO* pop, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    U8 buf[kInquiryBytes] = {};
    _AK8_RSP_STATUS_T rsp{};
    U32 status = fireSCSIInquiry(ctrlId, persistentIdOf(v->ref), kInquiryBytes, buf,
                                 SCSI_VPD_BLOCK_DEVICE_CHARACTERISTICS, 0, context, &rsp);
    if (status == 0) {
        const U16 nonRotating = 0x0001;
        v->mediaType = wireBe16(buf + 4) == nonRotating ? QK8_PD_MEDIA_TYPE_FLASH : QK8_PD_MEDIA_TYPE_ROTATIONAL;
        ak8MarkAll(pop->mediaType);
    } else if (ak8IsScsiCmdFailure(status)) {
        ak8NoteDriveFailure(status, note);
        v->mediaType = QK8_PD_MEDIA_TYPE_UNKNOWN;
        ak8MarkAll(pop->mediaType);
    }
}

// Returns the command status, unlike the other fillers, so that the caller can stop asking a drive
// that failed to list its LUNs. The count is written and marked only on success.
U32 fillAuCount(U32 ctrlId, QK8_PD_DYNAMIC_INFO* v, QK8_PD_DYNAMIC_INFO* pop, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    U8 buf[16] = {};
    U16 count = 0;
    _AK8_RSP_STATUS_T rsp{};
    U32 status = reportLunsScsiCmd(ctrlId, persistentIdOf(v->ref), sizeof buf, buf, &count, context, &rsp);
    if (status == 0) {
        v->auCount = static_cast<U8>(count);
        ak8MarkAll(pop->auCount);
    } else {
        ak8NoteDriveFailure(status, note);
    }
    return status;
}

void fillTemperature(U32 ctrlId, QK8_PD_DYNAMIC_INFO* v, QK8_PD_DYNAMIC_INFO* pop, AK8_SCSI_FAIL_NOTE* note,
                     U64 context)
{
    U8 buf[kLogSenseBytes] = {};
    _AK8_RSP_STATUS_T rsp{};
    U32 status = fireSCSILogSense(ctrlId, persistentIdOf(v->ref), &rsp, buf, kLogSenseBytes, 0, context);
    if (status) {
        ak8NoteDriveFailure(status, note);
        return;
    }
    U16 t;
    memcpy(&t, &v->temperature, 2);
    // Only the low byte is replaced; the high byte keeps what the firmware put there. A field of
    // 0x0100 and a reading of 35 give 0x0123.
    t = static_cast<U16>((t & 0xFF00) | buf[kTemperatureByte]);
    memcpy(&v->temperature, &t, 2);
    ak8MarkAll(pop->temperature);
}

// A clear contract field means the firmware does not fill it for this drive, so a filler runs only
// for such a gap and firmware values are otherwise kept. The fillers share one note, in which a
// later failure replaces an earlier one.
void fillPDStaticInfoBufferValues(U32 ctrlId, U16 pdState, QK8_PD_STATIC_INFO* v, QK8_PD_STATIC_INFO* pop,
                                  const QK8_PD_STATIC_INFO* contract, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    // The capability bit and the SED type come out of one discovery, so a contract lacking either
    // causes both to be read from the drive.
    if (!ak8FieldSet(contract, qk8TableField(kStatic, "capabilities.sed")) || !contract->sedType) {
        if (pdState & QK8_PD_STATE_SANITIZE_MASK) {
            // A drive being sanitized cannot answer; it is reported as not encrypting.
            ak8SetFieldValue(v, qk8TableField(kStatic, "capabilities.sed"), 0);
            v->sedType = QK8_PD_SED_TYPE_NONE;
            ak8MarkField(pop, qk8TableField(kStatic, "capabilities.sed"));
            ak8MarkAll(pop->sedType);
        } else {
            fillSed(ctrlId, v, pop, note, context);
        }
    }
    if (!ak8FieldSet(contract, qk8TableField(kStatic, "capabilities.T10PowerMode")))
        fillT10PowerMode(ctrlId, v, pop, note, context);
    if (!contract->scsiDevType)
        fillScsiDevType(ctrlId, v, pop, note, context);
    if (!contract->mediaType)
        fillMediaType(ctrlId, v, pop, note, context);
}

void fillPDDynamicInfoBufferValues(U32 ctrlId, QK8_PD_DYNAMIC_INFO* v, QK8_PD_DYNAMIC_INFO* pop,
                                   const QK8_PD_DYNAMIC_INFO* contract, AK8_SCSI_FAIL_NOTE* note, U64 context)
{
    // Relies on short-circuit evaluation: the LUN count is asked for only when the contract lacks
    // it, and only a failure there ends the function, sparing the drive the temperature command.
    if (!contract->auCount && fillAuCount(ctrlId, v, pop, note, context) != 0)
        return;
    if (!contract->temperature)
        fillTemperature(ctrlId, v, pop, note, context);
}

// Serves a contract query by announcing the fields the library reads from the drive as supported
// too. Gaps are judged from the legacy record but marked in the contract, with the same tests that
// choose the fillers, so the two functions must change together.
U32 fillPDStaticInfoContractBitmap(QK8_PD_STATIC_INFO* contract, const QK8_PD_STATIC_INFO* legacy)
{
    if (!ak8FieldSet(legacy, qk8TableField(kStatic, "capabilities.sed")) || !legacy->sedType) {
        ak8MarkField(contract, qk8TableField(kStatic, "capabilities.sed"));
        ak8MarkAll(contract->sedType);
    }
    if (!ak8FieldSet(legacy, qk8TableField(kStatic, "capabilities.T10PowerMode")))
        ak8MarkField(contract, qk8TableField(kStatic, "capabilities.T10PowerMode"));
    if (!legacy->scsiDevType)
        ak8MarkAll(contract->scsiDevType);
    if (!legacy->mediaType)
        ak8MarkAll(contract->mediaType);
    return 0;
}

U32 fillPDDynamicInfoContractBitmap(QK8_PD_DYNAMIC_INFO* contract, const QK8_PD_DYNAMIC_INFO* legacy)
{
    if (!legacy->auCount)
        ak8MarkAll(contract->auCount);
    if (!legacy->temperature)
        ak8MarkAll(contract->temperature);
    return 0;
}

bool skippedByFirmware(const QK8_API_HEADER& h)
{
    return ak8HeaderStatus(h.info) == AK8_API_BUFFER_STATUS_SKIPPED;
}

// A bitmap the firmware skipped is replaced whole by the legacy record of the same type, header
// included, so later field tests see the legacy bits. A bitmap that was not skipped is left alone.
template <typename T>
void standIn(T* bitmap, const T& legacy)
{
    if (skippedByFirmware(bitmap->header))
        memcpy(bitmap, &legacy, sizeof *bitmap);
}

// Copies a work record into the caller's buffer i when present.
void copyOut(_AK8_LIB_CMD_PARAM_T* req, U32 i, const void* record, U32 size)
{
    if (!ak8BufPresent(req, i))
        return;
    // A short caller buffer gets the leading part of the record, and the length reported is what
    // was copied, not the record's size.
    U32 n = req->databuf[i].length < size ? req->databuf[i].length : size;
    memcpy(ak8BufPtr(req->databuf[i]), record, n);
    setBufferStatus(ak8BufStatus(&req->cmdRsp, i), AK8_API_BUFFER_STATUS_SUCCESS, n);
}

U16 fwStatusOf(_AK8_LIB_CMD_PARAM_T* r)
{
    return r->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
}

}  // namespace

// Clears the low six bits of info and rebuilds them, with the status in bits 3 to 5, while the
// upper bits survive. A status of 5 contributes 5 << 3 = 0x28.
void setAPIHeader(QK8_API_HEADER* header, U8 status, U32 size)
{
    header->info = static_cast<U16>((header->info & ~0x3Fu) | AK8_API_HEADER_TYPE_REGULAR | ((status & 7u) << 3));
    header->availableSizeInBytes = size;
}

void setArrayHeader(QK8_ARRAY_HEADER* header, U8 status, U16 available, U16 number, U16 size)
{
    header->info = static_cast<U16>((header->info & ~0x3Fu) | AK8_API_HEADER_TYPE_ARRAY | ((status & 7u) << 3));
    header->availableNumberOfElements = available;
    header->numberOfArrayElements = number;
    header->sizeOfEachElementInBytes = size;
}

// Gives null for an index beyond the status array, even when the request carries that many
// buffers.
_AK8_DATA_BUFFER_STATUS* ak8BufStatus(_AK8_RSP_STATUS_T* rsp, U32 index)
{
    return index < AK8_MAX_BUFFER_STATUS ? &rsp->dataBufStatus.dataBufStat.dataBuffer[index] : nullptr;
}

U8 convertReasonCode(U32 status)
{
    switch (status) {
    case AK8_SCSI_CMD_FAILED_RETRY:
        return QK8_INFO_RC_SCSI_CMD_FAILED_RETRY;
    case AK8_SCSI_CMD_FAILED_RETRY_LATER:
        return QK8_INFO_RC_SCSI_CMD_FAILED_RETRY_LATER;
    case AK8_SCSI_CMD_FAILED_CHECK_POWER:
        return QK8_INFO_RC_SCSI_CMD_FAILED_CHECK_POWER_STATE;
    case AK8_SCSI_CMD_FAILED_NON_RECOVERABLE:
        return QK8_INFO_RC_SCSI_CMD_FAILED_NON_RECOVERABLE;
    default:
        return QK8_INFO_RC_INVALID;
    }
}

// Dresses a drive failure as a firmware result of success with extra information. The extension is
// cleared first because the note may still hold an earlier failure, which this one overwrites.
void setSCSICmdStat(U32 status, AK8_SCSI_FAIL_NOTE* note)
{
    note->status = status;
    note->fwStatus = QK8_DCMD_STAT_OK_WITH_INFO;
    memset(&note->ext, 0, sizeof note->ext);
    note->ext.okWithInfo.cmdExtStatus = QK8_DCMD_STAT_EXT_SCSI_CMD_FAILED;
    note->ext.okWithInfo.reasonCode = convertReasonCode(status);
    debugLog(AK8_LOG_ERROR, "%s: [scsiStatus:cmdExtStatus:reasonCode] [0x%x:0x%x:0x%x]", __func__, status,
             note->ext.okWithInfo.cmdExtStatus, note->ext.okWithInfo.reasonCode);
}

// A null note is allowed and leaves the failure unrecorded. Statuses outside the SCSI failure
// group do not reach the note either.
void ak8NoteDriveFailure(U32 status, AK8_SCSI_FAIL_NOTE* note)
{
    if (note && ak8IsScsiCmdFailure(status))
        setSCSICmdStat(status, note);
}

// A zero fwStatus means nothing was noted, so a note has to start zeroed. AKStatus is not touched:
// a request can succeed and still carry the drive's failure.
void ak8ReportDriveFailure(_AK8_RSP_STATUS_T* rsp, const AK8_SCSI_FAIL_NOTE& note)
{
    if (!note.fwStatus)
        return;
    rsp->AKExtStat = AK8_STAT_EXT_DCMD;
    _AK8_DCMD_STAT& d = rsp->status.fwStatus.extStatus.dcmdStat;
    d.fwStatus = static_cast<U16>(note.fwStatus);
    memcpy(d.fwExtStatus, &note.ext, sizeof d.fwExtStatus);
}

// The index is tested first, which keeps entries past the caller's count from being read.
bool ak8BufPresent(const _AK8_LIB_CMD_PARAM_T* req, U32 i)
{
    return i < req->numDataBufElements && req->databuf[i].address && req->databuf[i].length;
}

// The size test stops at the reserved member, so a caller may pass a frame without that tail. A
// missing or shorter frame yields null.
_AK8_DCMD_PASSTHRU_T* ak8DrivesFrame(_AK8_LIB_CMD_PARAM_T* req)
{
    if (req->numDataBufElements == 0 || !req->databuf[0].address ||
        req->databuf[0].length < offsetof(_AK8_DCMD_PASSTHRU_T, reserved))
        return nullptr;
    return ak8BufPtr<_AK8_DCMD_PASSTHRU_T>(req->databuf[0]);
}

bool ak8FieldSet(const void* bitmap, const QK8_FIELD& field)
{
    return qk8GetField(bitmap, field) != 0;
}

// A bitmap has the layout of the record it describes, so one field descriptor serves both. The
// bits are set whatever the value is, which lets a known zero differ from an unknown field.
void ak8MarkField(void* bitmap, const QK8_FIELD& field)
{
    qk8SetField(bitmap, field, 0xFFFFFFFF);
}

void ak8SetFieldValue(void* record, const QK8_FIELD& field, U32 value)
{
    qk8SetField(record, field, value);
}

// An unusable drive whose initialisation failed is left alone, unless it is also flagged
// unsupported; getPDInfo still queries that one for its missing fields.
bool ak8DriveSkipped(const QK8_PD_DYNAMIC_INFO& d)
{
    return d.pdState == QK8_PD_STATE_UNUSABLE && ak8FieldSet(&d, qk8TableField(kDynamic, "unusableReason.initFail")) &&
           !ak8FieldSet(&d, qk8TableField(kDynamic, "unusableReason.unsupported"));
}

// The caller must initialise ses and lunCount: ses is only ever raised to 1, and lunCount is not
// written when initialisation failed and the contract lacks the count. rsp is written only when
// the firmware reports an error status.
U32 getPdStaticDynamicInfo(U32 ctrlId, U16 persistentId, QK8_PD_STATIC_INFO* st, QK8_PD_DYNAMIC_INFO* dyn,
                           QK8_PD_STATIC_INFO* contractStatic, QK8_PD_DYNAMIC_INFO* contractDynamic, U8* ses,
                           U16* lunCount, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    // The name is spelled out because __func__ inside a lambda would name its call operator.
    auto done = [](U32 status) {
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", "getPdStaticDynamicInfo", status);
        return status;
    };
    Ak8DcmdRequest r(ctrlId, QK8_DCMD_PD_INFO_GET, kPdInfoBuffers);
    if (!r.ok())
        return done(AK8_STATUS_NO_MEMORY);
    r.get()->oemBufferAddress = context;
    r.frame().mbox.s[0] = persistentId;
    r.buf(1, nullptr, 0, AK8_DIR_WRITE);
    for (U32 i = 2; i < kPdInfoBuffers; ++i)
        r.buf(i, nullptr, 0, AK8_DIR_READ);
    r.buf(2, st, sizeof *st, AK8_DIR_READ);
    r.buf(4, dyn, sizeof *dyn, AK8_DIR_READ);
    r.buf(7, contractStatic, sizeof *contractStatic, AK8_DIR_READ);
    r.buf(8, contractDynamic, sizeof *contractDynamic, AK8_DIR_READ);
    U32 status = sendDCMD(r.get());
    if (fwStatusOf(r.get())) {
        memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
        return done(status);
    }
    QK8_PD_STATIC_INFO legacyStatic{};
    QK8_PD_DYNAMIC_INFO legacyDynamic{};
    // The kind learned from the first answer selects the contract, and the query id takes the
    // place of the drive's id because this send asks about a kind, not a drive. Byte 2 lies just
    // past the 16-bit id, so neither write disturbs the other.
    r.frame().mbox.b[2] = dyn->reducedInfoType;
    r.frame().mbox.s[0] = QK8_PD_CONTRACT_QUERY_ID;
    r.buf(2, &legacyStatic, sizeof legacyStatic, AK8_DIR_READ);
    r.buf(4, &legacyDynamic, sizeof legacyDynamic, AK8_DIR_READ);
    // The first send received the populated bitmaps in these two records; they are cleared so that
    // none of those bits passes for contract.
    memset(contractStatic, 0, sizeof *contractStatic);
    memset(contractDynamic, 0, sizeof *contractDynamic);
    status = sendDCMD(r.get());
    r.frame().mbox.b[2] = 0;
    r.frame().mbox.s[0] = persistentId;
    if (fwStatusOf(r.get())) {
        memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
        return done(status);
    }
    standIn(contractStatic, legacyStatic);
    standIn(contractDynamic, legacyDynamic);
    if (st->slotNumber == QK8_PD_SLOT_SES)
        *ses = 1;
    // A drive that failed to initialise is sent no command; its count is taken only when the
    // contract says the firmware fills it.
    if (dyn->pdState == QK8_PD_STATE_UNUSABLE && ak8FieldSet(dyn, qk8TableField(kDynamic, "unusableReason.initFail"))) {
        if (contractDynamic->auCount)
            *lunCount = dyn->auCount;
    } else if (contractDynamic->auCount) {
        *lunCount = dyn->auCount;
    } else {
        U8 buf[16] = {};
        _AK8_RSP_STATUS_T own{};
        U16 count = 0;
        // The separate response block keeps a failure here out of rsp and out of the returned
        // status; dyn then keeps the count the firmware gave.
        U32 s = reportLunsScsiCmd(ctrlId, persistentId, sizeof buf, buf, &count, context, &own);
        *lunCount = count;
        if (s == 0)
            dyn->auCount = static_cast<U8>(count);
        else
            debugLog(AK8_LOG_ERROR, "%s: reportLunsScsiCmd failed status=0x%x", __func__, s);
    }
    return done(status);
}

// The argument checks build on each other: buffer 0 is not looked at until the count is nonzero,
// and buffer 1 is handed on without a presence test because at least two entries exist by then.
U32 getPDInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    memset(rsp, 0, sizeof *rsp);
    AK8_SCSI_FAIL_NOTE note{};
    U32 n = req->numDataBufElements;
    // Each return goes through here once rsp holds the command's response, since a later copy into
    // rsp would erase the status and the merged drive failure.
    auto finish = [&](U32 result) {
        rsp->dataBufStatus.dataBufStat.numberOfElements = n;
        if (n)
            setBufferStatus(ak8BufStatus(rsp, 0), AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
        rsp->AKStatus = result;
        ak8ReportDriveFailure(rsp, note);
        for (U32 i = 0; i < n && i < AK8_MAX_BUFFER_STATUS; ++i)
            debugLog(AK8_LOG_INFO, "%s: buffer %u status %u length %u", "getPDInfo", i,
                     rsp->dataBufStatus.dataBufStat.dataBuffer[i].info & 7,
                     rsp->dataBufStatus.dataBufStat.dataBuffer[i].bufferLength);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", "getPDInfo", result);
        return result;
    };
    if (n == 0)
        return finish(AK8_STATUS_INVALID_PARAMETER);
    if (!req->databuf[0].address || !req->databuf[0].length)
        return finish(AK8_STATUS_BUFFER_MISSING);
    if (n < 2)
        return finish(AK8_STATUS_WRONG_BUFFER_COUNT);
    _AK8_DCMD_PASSTHRU_T* frame = ak8DrivesFrame(req);
    if (!frame)
        return finish(AK8_STATUS_FRAME_BUFFER_INVALID);
    const U16 persistentId = frame->mbox.s[0];
    const U8 reducedType = frame->mbox.b[2];
    const bool contractQuery = reducedType != 0;

    // Contract query: 2, 4 legacy contract, 7, 8 contract; else values and populated.
    QK8_PD_STATIC_INFO st{}, popStatic{};
    QK8_PD_DYNAMIC_INFO dyn{}, popDynamic{};
    Ak8DcmdRequest r(req->ctrlId, QK8_DCMD_PD_INFO_GET, kPdInfoBuffers);
    if (!r.ok())
        return finish(AK8_STATUS_NO_MEMORY);
    r.get()->oemBufferAddress = req->oemBufferAddress;
    // Buffer 0 is the caller's own frame, so the mailbox edits further down shape the second
    // command and have to be undone afterwards.
    r.buf(0, ak8BufPtr(req->databuf[0]), req->databuf[0].length, req->databuf[0].flags);
    r.buf(1, ak8BufPtr(req->databuf[1]), req->databuf[1].length, req->databuf[1].flags);
    // These buffers have no work copy: the firmware's answer goes straight to the caller's memory,
    // and an absent one is passed as null with length 0.
    auto callerBuffers = [&] {
        for (U32 i : {3u, 5u, 6u, 9u}) {
            bool present = ak8BufPresent(req, i);
            r.buf(i, present ? ak8BufPtr(req->databuf[i]) : nullptr, present ? req->databuf[i].length : 0,
                  AK8_DIR_READ);
        }
    };
    callerBuffers();
    r.buf(2, &st, sizeof st, AK8_DIR_READ);
    r.buf(4, &dyn, sizeof dyn, AK8_DIR_READ);
    r.buf(7, &popStatic, sizeof popStatic, AK8_DIR_READ);
    r.buf(8, &popDynamic, sizeof popDynamic, AK8_DIR_READ);
    U32 status = sendDCMD(r.get());
    frame->mbox.s[0] = persistentId;
    memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
    if (status || fwStatusOf(r.get())) {
        if (fwStatusOf(r.get()))
            rsp->AKExtStat = AK8_STAT_EXT_DCMD;
        return finish(status);
    }
    auto copyAll = [&] {
        copyOut(req, 2, &st, sizeof st);
        copyOut(req, 4, &dyn, sizeof dyn);
        copyOut(req, 7, &popStatic, sizeof popStatic);
        copyOut(req, 8, &popDynamic, sizeof popDynamic);
    };
    if (contractQuery) {
        standIn(&popStatic, st);
        standIn(&popDynamic, dyn);
        fillPDStaticInfoContractBitmap(&popStatic, &st);
        fillPDDynamicInfoContractBitmap(&popDynamic, &dyn);
        copyAll();
        return finish(0);
    }

    frame->mbox.b[2] = dyn.reducedInfoType;
    const U16 pdState = dyn.pdState;
    debugLog(AK8_LOG_INFO, "%s: persistentId 0x%x pdState 0x%x powerState %u reducedInfoType %u", __func__,
             persistentId, pdState, dyn.powerState, dyn.reducedInfoType);
    const bool skipped = ak8DriveSkipped(dyn);

    QK8_PD_STATIC_INFO legacyStatic{}, contractStatic{};
    QK8_PD_DYNAMIC_INFO legacyDynamic{}, contractDynamic{};
    frame->mbox.s[0] = QK8_PD_CONTRACT_QUERY_ID;
    r.buf(2, &legacyStatic, sizeof legacyStatic, AK8_DIR_READ);
    r.buf(4, &legacyDynamic, sizeof legacyDynamic, AK8_DIR_READ);
    r.buf(7, &contractStatic, sizeof contractStatic, AK8_DIR_READ);
    r.buf(8, &contractDynamic, sizeof contractDynamic, AK8_DIR_READ);
    // Detaches the caller's buffers, which already hold the drive's values, so that the contract
    // answer cannot overwrite them.
    for (U32 i : {3u, 5u, 6u, 9u})
        r.buf(i, nullptr, 0, AK8_DIR_READ);
    status = sendDCMD(r.get());
    // Restores the caller's frame on success and failure alike. Byte 2 was 0 on arrival, or the
    // contract branch would have returned.
    frame->mbox.b[2] = 0;
    frame->mbox.s[0] = persistentId;
    // On success the first send's response stays in rsp, with its statuses for the directly filled
    // buffers; the second response replaces it only on failure.
    if (status || fwStatusOf(r.get())) {
        memcpy(rsp, &r.get()->cmdRsp, sizeof *rsp);
        if (fwStatusOf(r.get()))
            rsp->AKExtStat = AK8_STAT_EXT_DCMD;
        return finish(status);
    }
    standIn(&popStatic, legacyStatic);
    standIn(&popDynamic, legacyDynamic);
    standIn(&contractStatic, legacyStatic);
    standIn(&contractDynamic, legacyDynamic);
    const bool ses = st.slotNumber == QK8_PD_SLOT_SES;
    if (!skipped && !ses) {
        // The drive is queried only for a record the caller has room for, which avoids commands
        // whose results would be dropped.
        if (ak8BufPresent(req, 2))
            fillPDStaticInfoBufferValues(req->ctrlId, pdState, &st, &popStatic, &contractStatic, &note,
                                         req->oemBufferAddress);
        if (ak8BufPresent(req, 4))
            fillPDDynamicInfoBufferValues(req->ctrlId, &dyn, &popDynamic, &contractDynamic, &note,
                                          req->oemBufferAddress);
    } else {
        debugLog(AK8_LOG_INFO, "%s: %s, not completed from the drive", __func__,
                 ses ? "enclosure SES device" : "unusable drive");
    }
    // Comes after the fillers so that the caller gets the completed values and marks. The result
    // is 0 even if a drive command failed; finish adds the note.
    copyAll();
    return finish(0);
}
