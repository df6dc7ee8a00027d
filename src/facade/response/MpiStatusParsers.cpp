// MPI-level results: IOC status and log information, SCSI status with sense data, and
// the NVMe, event-log and download results.
#include "facade/response/StatusParsers.h"
#include "facade/response/StatusText.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Requests.h"
#include "wire/Ak8Types.h"

using status_text::format;

namespace {

// The top bit of the IOC status is a flag and not part of the code: 0x8004 means code 4 with log
// information present.
constexpr U16 IOC_STATUS_MASK = 0x7FFF;
constexpr U16 IOC_STATUS_LOG_INFO_AVAILABLE = 0x8000;
constexpr U32 LOG_INFO_TYPE_FIRMWARE = 3;
constexpr U16 SCSI_STATUS_CHECK_CONDITION = 2;
constexpr U8 SENSE_KEY_NOT_READY = 2;
constexpr U8 ASC_LOGICAL_UNIT_NOT_READY = 0x04;

// Dereferences without a check. CreateInstance returns no parser when the record or its request is
// null, so a parser obtained there can rely on both.
const _AK8_LIB_CMD_PARAM_T& request(ResponseRecord* p)
{
    return *p->ptr_ak8_lib_cmd_params;
}

const _AK8_FW_STATUS& fwStatus(ResponseRecord* p)
{
    return request(p).cmdRsp.status.fwStatus;
}

// A DCMD that the library completed has nothing at the MPI level to tell.
bool isQuietDcmd(ResponseRecord* p)
{
    return request(p).cmd == AK8_DCMD_PASSTHRU && request(p).cmdRsp.AKStatus == 0;
}

// Every row with exactly `code`, in table order.
void addAllRows(const __ERROR_CODE_TO_DESCRIPTION_MAPS* table, U32 code, StatusTextList& texts)
{
    // The loop ends only when the value is 0 and the text is empty. Testing the value alone would
    // stop at a genuine row for code 0 and hide the rows after it.
    for (const __ERROR_CODE_TO_DESCRIPTION_MAPS* row = table; !(row->enumValue == 0 && row->description[0] == '\0');
         ++row) {
        if (row->enumValue == code) {
            texts.push_back(row->description);
        }
    }
}

}  // namespace

// Adds exactly one text, even for code 0, and sets the record's error number to the masked code.
// NoTaskStatusParser relies on both.
int FirmwareFailuresParser::HandleIOCStatus(ResponseRecord* params, StatusTextList& texts)
{
    const U32 code = fwStatus(params).IOCStatus & IOC_STATUS_MASK;
    if (const char* text = findStatusText(mpi3_iocstatus_maps, code)) {
        // The table text goes in as an argument, so a "%s" inside it is kept as it is;
        // placeholders are filled later, when the result is read.
        texts.push_back(format("%s", text));
    } else {
        texts.push_back(format("The error returned is %d ", code));
    }
    params->errorToReturn = code;
    return 0;
}

// Returns 1 and adds nothing when the flag bit is clear; otherwise adds one text and returns 0.
// The text begins with ". " or a space because it is appended directly to the IOC status text.
int FirmwareFailuresParser::HandleIOCInfo(ResponseRecord* params, StatusTextList& texts)
{
    const _AK8_FW_STATUS& fw = fwStatus(params);
    if ((fw.IOCStatus & IOC_STATUS_LOG_INFO_AVAILABLE) == 0) {
        return 1;
    }
    const U32 logInfo = fw.IOCLoginfo;
    const char* text = nullptr;
    // The top four bits are the type and the other 28 the code. 0x30000012 has type 3 and is
    // looked up as 0x12; a value of another type, or one without a row, is shown as the full
    // hexadecimal word.
    if ((logInfo >> 28) == LOG_INFO_TYPE_FIRMWARE) {
        text = findStatusText(mpi3_iocloginfo_status_maps, logInfo & 0x0FFFFFFF);
    }
    if (text != nullptr) {
        texts.push_back(format(". %s", text));
    } else {
        texts.push_back(format(" IOCLogInfo:0x%x", logInfo));
    }
    return 0;
}

// Replaces whatever `texts` held with a single joined text, so a caller must run it before adding
// its own. That text is empty when the IOC status is a success and no log information is flagged.
int FirmwareFailuresParser::NoTaskStatusParser(ResponseRecord* params, StatusTextList& texts)
{
    if (isQuietDcmd(params)) {
        return 0;
    }
    HandleIOCStatus(params, texts);
    // A successful IOC status contributes no text.
    std::string first;
    if (params->errorToReturn != 0 && texts.getCount() != 0) {
        first = texts.pop_front();
    }
    // HandleIOCInfo appends at the end, so the list must be empty here for the next pop_front to
    // return its text and not an older one.
    texts.clear();
    std::string second;
    if (HandleIOCInfo(params, texts) == 0 && texts.getCount() != 0) {
        second = texts.pop_front();
    }
    texts.clear();
    texts.push_back(first + second);
    return 0;
}

// The page details go to the debug log only; the text and the error number are those of
// NoTaskStatusParser.
int FirmwareFailuresParser::ConfigPageInfoParser(ResponseRecord* params, StatusTextList& texts)
{
    NoTaskStatusParser(params, texts);
    const _AK8_CONFIG_PAGE_INFO& page = fwStatus(params).extStatus.configPageInfo;
    DEBUG_LOG(INFO, "%s: page number %u, page type %u, action %u", __func__, page.pageNumber, page.pageType,
              page.action);
    return 0;
}

// Zero is skipped for both values, so a normal status or state adds no text. Status texts come
// before state texts, an order that ScsiStatusParser sees when it takes texts from the front.
int FirmwareFailuresParser::setSCSIStatusErrorMsg(U16 scsiStatus, U16 scsiState, StatusTextList& texts)
{
    if (scsiStatus >= 1 && scsiStatus <= 64) {
        addAllRows(mpi3_scsiStatus_maps, scsiStatus, texts);
    }
    if (scsiState >= 1 && scsiState <= 16) {
        addAllRows(mpi3_scsiState_maps, scsiState, texts);
    }
    return 0;
}

// The IOC part runs first because NoTaskStatusParser empties the list; SCSI texts and sense codes
// are then added behind it.
int FirmwareFailuresParser::ScsiStatusParser(ResponseRecord* params, StatusTextList& texts)
{
    if (isQuietDcmd(params)) {
        return 0;
    }
    const _AK8_FW_STATUS& fw = fwStatus(params);
    const _AK8_SCSI_STAT& scsi = fw.extStatus.scsiStat;
    if (fw.IOCStatus != 0) {
        params->errorToReturn = fw.IOCStatus;
        NoTaskStatusParser(params, texts);
    } else {
        // With no IOC failure the SCSI status itself becomes the error number, so a check
        // condition is reported as 2.
        params->errorToReturn = scsi.scsiStatus;
    }
    if (scsi.scsiStatus != 0 || scsi.scsiState != 0) {
        setSCSIStatusErrorMsg(scsi.scsiStatus, scsi.scsiState, texts);
    }
    if (scsi.scsiStatus != SCSI_STATUS_CHECK_CONDITION || scsi.senseDataLength == 0) {
        return 0;
    }
    // These values stay in force when the response code belongs to neither of the two known sense
    // formats.
    U8 key = 5;
    U8 asc = 0x20;
    U8 ascq = 0;
    // The top bit is not part of the response code, so 0xF0 is handled as 0x70. Codes 0x70 and
    // 0x71 are the fixed format, with ASC and ASCQ at bytes 12 and 13; 0x72 and 0x73 are the
    // descriptor format, which holds them at bytes 2 and 3.
    const U8 responseCode = scsi.senseData[0] & 0x7F;
    if (responseCode == 0x70 || responseCode == 0x71) {
        key = scsi.senseData[2] & 0x0F;
        asc = scsi.senseData[12];
        ascq = scsi.senseData[13];
    } else if (responseCode == 0x72 || responseCode == 0x73) {
        key = scsi.senseData[1] & 0x0F;
        asc = scsi.senseData[2];
        ascq = scsi.senseData[3];
    }
    // Becoming ready, needs an initialising command, or in standby: the drive sleeps.
    if (key == SENSE_KEY_NOT_READY && asc == ASC_LOGICAL_UNIT_NOT_READY &&
        (ascq == 0x01 || ascq == 0x02 || ascq == 0x0B)) {
        // Up to two texts leave the front of the list. With one text, that one is folded into the
        // new message; with two or more, the first is dropped and the second folded in, as when an
        // IOC text precedes the SCSI status text.
        std::string taken;
        if (texts.getCount() != 0) {
            taken = texts.pop_front();
        }
        if (texts.getCount() != 0) {
            taken = texts.pop_front();
        }
        texts.push_back(
            format("Drive is in a low-power state. The operation requires the drive to be in an active "
                   "power state to run. Spin up the drive and retry the command. "
                   "%s(Key/ASC/ASCQ:0x%x/0x%x/0x%x)",
                   taken.c_str(), key, asc, ascq));
    } else {
        texts.push_back(format("(Key/ASC/ASCQ:0x%x/0x%x/0x%x)", key, asc, ascq));
    }
    return 0;
}

// The NVMe details are only logged. With an IOC status of 0 neither text nor number is set, and
// checkAk8Response then falls back to the library status.
int FirmwareFailuresParser::NvmeStatusParser(ResponseRecord* params, StatusTextList& texts)
{
    if (isQuietDcmd(params)) {
        return 0;
    }
    const _AK8_FW_STATUS& fw = fwStatus(params);
    if (fw.IOCStatus != 0) {
        NoTaskStatusParser(params, texts);
    }
    const std::string text =
        format("NVMe opcode %d, errorResponseCount %d", fw.extStatus.nvmeStat.encapsulatedNVMeCmd[0],
               fw.extStatus.nvmeStat.errorResponseCount);
    DEBUG_LOG(INFO, "%s: %s", __func__, text.c_str());
    return 0;
}

// Adds no text; the log status becomes the error number, and its meaning appears only in the debug
// log.
int FirmwareFailuresParser::PelStatusParser(ResponseRecord* params, StatusTextList&)
{
    const U16 status = fwStatus(params).extStatus.pelStat.PELogStatus;
    const std::string text = status == 1 ? std::string("Event not found") : format("PELogStatus %d", status);
    DEBUG_LOG(INFO, "%s: %s", __func__, text.c_str());
    params->errorToReturn = status;
    return 0;
}

// After a failed library call the full IOC translation runs. After a successful one only flagged
// log information is added, and the error number stays as it was.
int FirmwareFailuresParser::DownloadCIStatusParser(ResponseRecord* params, StatusTextList& texts)
{
    if (request(params).cmdRsp.AKStatus != 0) {
        NoTaskStatusParser(params, texts);
    } else {
        HandleIOCInfo(params, texts);
    }
    const _AK8_CI_DOWNLOAD_STAT& ci = fwStatus(params).extStatus.cImageDownload;
    const std::string text =
        format("compatible %d, activationStatus %d, downloadInProgress %d, cacheDirty %d, pendingCount %d",
               ci.compatible, ci.activationStatus, ci.downloadInProgress, ci.cacheDirty, ci.pendingCount);
    DEBUG_LOG(INFO, "%s: %s", __func__, text.c_str());
    return 0;
}

// The zero set here holds only for a successful library call: checkAk8Response puts a non-zero
// library status back as the number and keeps this text.
int FirmwareFailuresParser::IgnoreStatusParser(ResponseRecord* params, StatusTextList& texts)
{
    texts.push_back("Ignore extended status");
    params->errorToReturn = 0;
    return 0;
}
