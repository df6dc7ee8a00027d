/*
 * Runs the translation of a response from start to end. checkAk8Response empties the shared
 * record, lets CreateInstance choose a parser by status range, joins the parser's texts into one
 * message and makes sure a failed call keeps a non-zero number. The getters then copy from that
 * record and fill placeholders in the copy, so they must run before the next check wipes it. The
 * SCSI failure reason is the exception: it survives later checks until it is cleared by its own
 * method. A small adapter object offers the same getters to the output core.
 */
#include "facade/response/ResponseHandler.h"

#include <cstdint>
#include <cstring>

#include "facade/response/StatusParsers.h"
#include "facade/response/StatusText.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8Requests.h"
#include "wire/Ak8Types.h"

// Null until the first check and again after resetForTest, so the methods that read it test for
// null first.
ResponseRecord* ResponseHandler::PtrRespData = nullptr;
U32 PaxError::errorNumber_ = 0;

namespace {

// The output core reads the last failure through this seam.
class LastResponseSource : public ResponseDataSource {
 public:
    void getAk8ResponseData(__RESP_PARAMS* params) override { ResponseHandler::getAk8ResponseData(params); }
    void getScsiFailReasonCodeDesc(__RESP_PARAMS* params) override
    {
        ResponseHandler::getScsiFailReasonCodeDesc(params);
    }
    void clearScsiFailReasonCodeDesc() override { ResponseHandler::clearScsiFailReasonCodeDesc(); }
};

// Static, so the address handed to ResponseDataSource::install stays valid while the program runs.
LastResponseSource lastResponseSource;

CommFailureStatusParser commFailureParser;
Ak8InternalStatusParser ak8InternalParser;
FirmwareFailuresParser firmwareFailuresParser;

// Leaves a source installed by someone else (a test's stand-in) alone.
void installSource()
{
    if (ResponseDataSource::installed() == nullptr) {
        ResponseDataSource::install(&lastResponseSource);
    }
}

// Registers the adapter during static initialisation, before any check has run. A read at that
// point finds no record and leaves its output untouched.
struct SourceRegistration {
    SourceRegistration() { installSource(); }
} sourceRegistration;

}  // namespace

ResponseHandler::ResponseHandler(ResponseRecord* params) : ptrResponseObj(ResponseParser::CreateInstance(params)) {}

ResponseHandler::~ResponseHandler()
{
    // Only forgets the pointer. The parser is one of the static objects above and must not be
    // deleted.
    ptrResponseObj = nullptr;
}

// Status 0 goes to the firmware parser because a completed call can still carry a firmware status.
// For example, 0x1005 gives "IOCTL", 0x10000001 "AK8 Library" and 0x40000000 "Firmware". Values in
// the gaps, such as 0x20000, give null and leave the error type unchanged.
ResponseParser* ResponseParser::CreateInstance(ResponseRecord* params)
{
    if (params == nullptr || params->ptr_ak8_lib_cmd_params == nullptr) {
        return nullptr;
    }
    const U32 s = params->ptr_ak8_lib_cmd_params->cmdRsp.AKStatus;
    if (s >= 0x1000 && s <= 0x1FFFF) {
        params->errorType = "IOCTL";
        return &commFailureParser;
    }
    if (s >= 0x10000000 && s <= 0x1FFFFFFF) {
        params->errorType = "AK8 Library";
        return &ak8InternalParser;
    }
    if (s == 0 || s > 0x3FFFFFFF) {
        params->errorType = "Firmware";
        return &firmwareFailuresParser;
    }
    return nullptr;
}

void ResponseHandler::clearAk8ResponseData()
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    if (PtrRespData != nullptr) {
        PtrRespData->messageToReturn.clear();
        PtrRespData->errorType.clear();
        PtrRespData->errorToReturn = 0;
        // The request block belongs to the caller and may already be freed, so the old pointer is
        // dropped and not followed.
        PtrRespData->ptr_ak8_lib_cmd_params = nullptr;
        PtrRespData->dcmd_stat_ext_error = 0;
    }
    DEBUG_LOG(INFO, "%s: Exit", __func__);
}

U32 ResponseHandler::checkAk8Response(_AK8_LIB_CMD_PARAM_T* request)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    // Repeated here so that an adapter is in place even if the installed source was removed after
    // start-up.
    installSource();
    if (PtrRespData == nullptr) {
        PtrRespData = new ResponseRecord();
    }
    // Comes before the null test, so a null request also wipes the previous failure. The record's
    // number is then 0 although 0xFFFFFFFF is returned, and getAk8ResponseData reports nothing.
    clearAk8ResponseData();
    if (request == nullptr) {
        DEBUG_LOG(INFO, "%s: Exit, no request", __func__);
        return 0xFFFFFFFF;
    }
    ResponseRecord* record = PtrRespData;
    record->ptr_ak8_lib_cmd_params = request;
    // Default type, which stays when no parser covers the status. Status 0x20000 ends as type
    // "CLI", number 0x20000 and text "Unknown error."
    record->errorType = "CLI";
    const U32 akStatus = request->cmdRsp.AKStatus;

    {
        ResponseHandler handler(record);
        StatusTextList texts;
        if (ResponseParser* parser = handler.GetResponseObject()) {
            parser->GetErrorStrings(record, texts);
        }
        for (const std::string& text : texts) {
            // Testing the message and not a counter means that empty leading texts, which
            // NoTaskStatusParser can produce, cause no leading space.
            if (record->messageToReturn.empty()) {
                record->messageToReturn = text;
            } else {
                record->messageToReturn += " ";
                record->messageToReturn += text;
            }
        }
        // A failed library call never reads as success.
        if (akStatus != 0 && record->errorToReturn == 0) {
            record->errorToReturn = akStatus;
            // A text the parser did supply is kept even though the number was replaced, as happens
            // with IgnoreStatusParser.
            if (record->messageToReturn.empty()) {
                record->messageToReturn = "Unknown error.";
            }
        }
    }
    DEBUG_LOG(INFO, "%s: Exit, status 0x%x type %s", __func__, record->errorToReturn, record->errorType.c_str());
    return record->errorToReturn;
}

// Must run while the request and its buffers are still alive. An address that passes the tests
// below has to point to at least `length` writable bytes in this process.
void ResponseHandler::handleQK8BufferStatus(_AK8_LIB_CMD_PARAM_T* request)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    if (request == nullptr || request->cmdType != AK8_PASSTHRU_CMD_TYPE || request->cmd != AK8_DCMD_PASSTHRU) {
        return;
    }
    // Buffer 0 is the DCMD frame and buffer 1 the data sent; the rest are answers.
    // The response holds at most AK8_MAX_BUFFER_STATUS statuses.
    U32 count = request->numDataBufElements;
    // Without this limit a request with more buffers would read past the end of the status array.
    // Buffers beyond the limit have no status and are left as they are.
    if (count > AK8_MAX_BUFFER_STATUS) {
        count = AK8_MAX_BUFFER_STATUS;
    }
    // With 5 buffers the loop visits 2, 3 and 4; with 2 or fewer it does nothing.
    for (U32 i = 2; i < count; ++i) {
        const U16 info = request->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[i].info;
        const _AK8_DATA_BUF_T& buf = request->databuf[i];
        // The status is in the low three bits of `info`. The direction must equal the read flag
        // exactly, so data the caller is sending is not wiped, and a zero address is skipped.
        if ((info & 0x7) != AK8_API_BUFFER_STATUS_SUCCESS && buf.flags == AK8_DIR_READ && buf.address != 0) {
            std::memset(reinterpret_cast<void*>(static_cast<std::uintptr_t>(buf.address)), 0, buf.length);
        }
    }
    DEBUG_LOG(INFO, "%s: Exit", __func__);
}

void ResponseHandler::getAk8ResponseData(__RESP_PARAMS* out)
{
    DEBUG_LOG(INFO, "%s: Entry", __func__);
    if (out == nullptr || PtrRespData == nullptr || PtrRespData->errorToReturn == 0) {
        return;
    }
    // Placeholders are filled in the copy only; the record keeps the raw text, so it can be read
    // again.
    out->messageToReturn = status_text::fillPlaceholders(PtrRespData->messageToReturn);
    out->errorType = PtrRespData->errorType;
    out->errorToReturn = PtrRespData->errorToReturn;
    DEBUG_LOG(INFO, "%s: Exit", __func__);
}

// Does not look at the error number, so a reason left from an earlier request is still returned
// until clearScsiFailReasonCodeDesc is called.
void ResponseHandler::getScsiFailReasonCodeDesc(__RESP_PARAMS* out)
{
    if (out == nullptr || PtrRespData == nullptr || PtrRespData->reasonCodeDesc.empty()) {
        return;
    }
    out->reasonCodeDesc = status_text::fillPlaceholders(PtrRespData->reasonCodeDesc);
}

void ResponseHandler::clearScsiFailReasonCodeDesc()
{
    if (PtrRespData != nullptr) {
        PtrRespData->reasonCodeDesc.clear();
    }
}

// Works from the table alone and does not touch the record; a code without a row is shown as its
// number.
std::string ResponseHandler::getSCSIStatusMsg(U16 scsiStatus)
{
    if (const char* text = findStatusText(mpi3_scsiStatus_maps, scsiStatus)) {
        return status_text::format("%s", text);
    }
    return status_text::format("SCSIStatus:%d ", scsiStatus);
}

std::string ResponseHandler::getIOCLogStatusText(U32 status)
{
    // Drops the same flag bit as IOC_STATUS_MASK in the status parsers, so 0x8004 and 4 give the
    // same text. The two masks must stay equal.
    const U32 code = status & 0x7FFF;
    if (const char* text = findStatusText(mpi3_iocstatus_maps, code)) {
        return status_text::format("%s", text);
    }
    return status_text::format("The error returned is %d ", code);
}

void ResponseHandler::resetForTest()
{
    // Deleting a null record is harmless, so this may run before any check. The installed source
    // is not removed.
    delete PtrRespData;
    PtrRespData = nullptr;
    PaxError::errorNumber_ = 0;
    FirmwareFailuresParser::enclSlotLookup = nullptr;
}
