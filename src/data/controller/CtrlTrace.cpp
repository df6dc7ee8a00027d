// The driver's real-time trace copied into a ".rtt" file: its header read and its
// format version checked, tracing stopped, the trace read in pieces behind the
// header, tracing started again. Every request is one library command with a
// sub-command.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeDiag.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8DiagRecords.h"

namespace {

// Runs a fixed sequence of requests through rttRequest, each answering in the caller's own record.
// An error can come from the call itself or from the status inside the answer, and both end in
// buildDriverRTTCmdStatus, marked "CLI" or "DRIVER". The parameter record is read once and then
// reused to stop and restart tracing, so the driver gets its other settings back. Nothing is
// written to disk until the version, the file name and the stop request have all succeeded.
constexpr U32 kPieceBytes = 0x8000;
constexpr U32 kPieceHeaderBytes = offsetof(_AK8_RTT_READ_BUFFER_T, data);
constexpr U8 kTracingStopped = 0xFE;
constexpr U8 kTracingOn = 1;

// A text field of the driver as a part of a file name: at most its 16 bytes, only
// letters, digits, ".", "_" and "-".
std::string namePart(const char* field)
{
    std::string out;
    for (size_t i = 0; i < 16 && field[i] != '\0'; ++i) {
        // isalnum is undefined for negative values, which a plain char above 0x7F can be.
        unsigned char c = static_cast<unsigned char>(field[i]);
        if (isalnum(c) || c == '.' || c == '_' || c == '-')
            out += static_cast<char>(c);
    }
    return out;
}

}  // namespace

// The texts stand in the order of the codes and the index is the code less one. A code outside the
// range leaves errMsg as the caller set it.
void CtrlDataManager::getRTTStatus(U8 rttStatus, std::string& errMsg)
{
    static const char* const kTexts[] = {
        "RTT Status - Invalid command.",
        "RTT Status - Invalid Params REC Length.",
        "RTT Status - Invalid Read REC Length.",
        "RTT Status - Invalid IOCTL Signature.",
        "RTT Status - Invalid Read HDR REC Length.",
    };
    if (rttStatus >= AK8_RTT_ERR_INVALID_COMMAND && rttStatus <= AK8_RTT_ERR_INVALID_READ_HDR_REC_LENGTH)
        errMsg = kTexts[rttStatus - 1];
}

// The library gets the address of a local copy of the pointer, so the caller's pointer cannot
// change; callers read the answer from the record they passed in.
int CtrlDataManager::rttRequest(U8 command, void* record, U32 bytes)
{
    U8* buffer = static_cast<U8*>(record);
    return ArkLIBFacadeDiag::getInstance()->issueRTTDumpRequest(getTriModeCtrlId(), command, &buffer, bytes);
}

// The folder name is joined to the file name without a separator, so it must end with one; null
// means the current directory. Success is 0, and then tracing is running again.
int CtrlDataManager::getRTTDump(U8 ctrlDispId, char* folderName)
{
    auto fail = [&](int code, const std::string& text, const char* type) {
        return buildDriverRTTCmdStatus(ctrlDispId, code, text, type);
    };
    auto driverFail = [&](U32 rtt) {
        std::string text;
        getRTTStatus(static_cast<U8>(rtt), text);
        return fail(static_cast<int>(rtt), text, "DRIVER");
    };
    time_t now = time(nullptr);
    tm local{};
    // Without a local time the structure stays zero, and the file name gets year 1900, month 01,
    // day 00.
    if (const tm* lt = localtime(&now))
        local = *lt;

    _AK8_RTT_READ_HEADER_T head;
    memset(&head, 0, sizeof head);
    int status = rttRequest(AK8_RTT_READ_HEADER, &head, sizeof head);
    if (status != 0)
        return fail(status, "Failed to read RTT Dump Header.", "CLI");
    if (head.status != 0)
        return driverFail(head.status);
    _AK8_RTT_FILE_HEADER_T& h = head.header;
    // The comparison is of text and stops at the field's size: "2.1" is refused, "2.2" and "3.0"
    // go on.
    if (strncmp(h.rttVersion, "2.2", sizeof h.rttVersion) < 0)
        return fail(-1, "RTT Version is less than 2.2", "CLI");

    // The driver's texts name the file: kept to what a file name may safely hold.
    const std::string driver = namePart(h.driverName), version = namePart(h.driverVersion);
    // namePart drops slashes but keeps dots, so a pair of dots has to be caught separately.
    if (driver.find("..") != std::string::npos || version.find("..") != std::string::npos)
        return fail(-1, "RTT Dump file name is not valid.", "CLI");
    char stamp[64];
    snprintf(stamp, sizeof stamp, "_c%d_%04d_%02d_%02d_%02d_%02d_%02d.rtt", getTriModeCtrlId(), local.tm_year + 1900,
             local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    const std::string fileName = std::string(folderName != nullptr ? folderName : "") + driver + "_" + version + stamp;
    h.logUploadTime.wYear = static_cast<U16>(local.tm_year + 1900);
    h.logUploadTime.wMonth = static_cast<U16>(local.tm_mon + 1);
    h.logUploadTime.wDay = static_cast<U16>(local.tm_mday);
    h.logUploadTime.wHour = static_cast<U16>(local.tm_hour);
    h.logUploadTime.wMinute = static_cast<U16>(local.tm_min);
    h.logUploadTime.wSecond = static_cast<U16>(local.tm_sec);

    _AK8_RTT_PARAMS_T params;
    memset(&params, 0, sizeof params);
    status = rttRequest(AK8_RTT_READ_PARAMETERS, &params, sizeof params);
    if (status != 0)
        return fail(status, "Failed to read RTT Dump parameters.", "CLI");
    if (params.status != 0)
        return driverFail(params.status);
    // Changes one member of the parameters read above and sends the whole record back; the answer
    // lands in the same record, where its status is checked.
    auto setTracing = [&](U8 enabled) {
        params.param.traceEnabled = enabled;
        int code = rttRequest(AK8_RTT_SET_PARAMETERS, &params, sizeof params);
        if (code != 0)
            return fail(code, "Failed to set RTT Dump parameters.", "CLI");
        return params.status != 0 ? driverFail(params.status) : 0;
    };
    status = setTracing(kTracingStopped);
    if (status != 0)
        return status;

    // From here on every way out starts tracing again.
    FileIO* io = FileIO::getInstance();
    FileHandle* file = io->fopen(fileName.c_str(), "wb");
    if (file == nullptr) {
        // The open error is kept before tracing restarts, so the caller gets that code and not the
        // result of the restart.
        status = fail(-1, "Cannot open file to write RTT Dump data.", "CLI");
        setTracing(kTracingOn);
        return status;
    }
    h.firstRecordOffset = 0;
    io->fwrite(&h, 1, sizeof h, file);

    std::vector<U8> buffer(kPieceHeaderBytes + kPieceBytes, 0);
    auto* piece = reinterpret_cast<_AK8_RTT_READ_BUFFER_T*>(buffer.data());
    // Counts down what is left of the trace. A trace of 0x14000 bytes comes as 0x8000, 0x8000 and
    // 0x4000.
    U32 remaining = params.param.traceBufferSize;
    piece->flags = AK8_RTT_FLAG_FIRST_READ;
    while (remaining > 0) {
        // Works both ways: the room offered going in, the bytes delivered coming out. It is set on
        // each pass because the buffer is zeroed after each piece.
        piece->numberBytes = kPieceBytes;
        status = rttRequest(AK8_RTT_READ_BUFFER, buffer.data(), static_cast<U32>(buffer.size()));
        const U32 n = piece->numberBytes;
        const bool last = piece->flags == AK8_RTT_FLAG_LAST_EVENT;
        // A piece larger than its buffer or the trace, or one that brings nothing and
        // is not the last, would overrun or never end.
        if (status == 0 && (n > kPieceBytes || n > remaining || (n == 0 && !last)))
            status = -1;
        if (status != 0) {
            io->fclose(file);
            status = fail(status, "Failed to read the RTT Dump buffer data.", "CLI");
            setTracing(kTracingOn);
            return status;
        }
        io->fwrite(piece->data, 1, n, file);
        remaining -= n;
        // The driver may mark the last piece before the whole trace size has been delivered; the
        // file then ends there.
        if (last)
            break;
        // Also clears the first-read flag, so that only the first request carries it.
        std::fill(buffer.begin(), buffer.end(), 0);
    }
    io->fclose(file);
    // A failed restart is returned as the error even though the file is complete.
    return setTracing(kTracingOn);
}
