// PDI transport of the PCIe analyzer: request builders, one PDI command wrapped in
// the PDI passthrough DCMD, page reads and sends, and single-word register access.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Os.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "arklib/Ak8Trax.h"
#include "wire/Bytes.h"

namespace {

// Builds PDI commands in fixed byte buffers, carries them to a controller inside a passthrough
// DCMD and hands back a heap copy of the answer. A builder fills the command and sendPDIDCMD wraps
// and sends it; the page and register functions then read the copy. Two results have to be checked
// in order: the returned status tells whether the transport worked, and pdiStatus() of the copy
// tells whether the PDI command itself did. No state is kept between calls, and the controller is
// looked up again by the target's DID on each send.
constexpr U32 kRegisterWritePauseMs = 100;
// Reported as the length of buffer status entry 0 once a request has been built.
constexpr U32 kFrameBytes = sizeof(_AK8_DCMD_PASSTHRU_T);

// Wipes the whole command before writing the header, so a builder must call this first and set its
// own fields afterwards. BodyLength leaves the header out; length() adds it back.
void header(AK8_PDI_COMMAND* cmd, U8 opcode, U32 bodyLength, U8 flags = 0, U32 appIdHigh = 0, U32 appIdLow = 0)
{
    memset(cmd->bytes, 0, sizeof cmd->bytes);
    PDI_COMMAND_HEADER h{};
    h.Opcode = opcode;
    h.Flags = flags;
    h.BodyLength = bodyLength;
    h.ApplicationIdLow = appIdLow;
    h.ApplicationIdHigh = appIdHigh;
    memcpy(cmd->bytes, &h, sizeof h);
}

// A page read: ask with `firstLength`, then again with the size the page names.
U32 getPage(const TRAX_TARGET* target, U8 page, U32 firstLength, AK8_PDI_COPY* out, _AK8_RSP_STATUS_T* rsp)
{
    // Emptied first, so that a failed read leaves no earlier page in the caller's hands.
    out->release();
    U32 want = firstLength;
    // The first pass learns the size and the second fetches it: with firstLength 16 and a page
    // that names 300 bytes, the second request asks for 300.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        AK8_PDI_COMMAND cmd;
        ak8PopulatePdiReceivePage(&cmd, page, want);
        AK8_PDI_COPY response;
        U32 status = sendPDIDCMD(target, &cmd, &response, rsp);
        if (status)
            return status;
        // A successful transport may still carry a PDI failure or a short answer. The + 2 makes
        // sure that the 16-bit size read next lies inside the response.
        if (!response.data || response.pdiStatus() != PDI_STATUS_SUCCESS ||
            response.length < PDI_RESPONSE_BODY_OFF + PDI_PAGE_SIZE_OFF + 2) {
            debugLog(AK8_LOG_ERROR, "%s: page %u: no page in the response (attempt %d)", __func__, page, attempt);
            return AK8_STATUS_FW_TRAX;
        }
        U32 size = wireGet<U16>(response.data, PDI_RESPONSE_BODY_OFF + PDI_PAGE_SIZE_OFF);
        // Going on with size 0 would ask for an empty transfer and end in malloc(0), whose result
        // may be null.
        if (size == 0) {
            debugLog(AK8_LOG_ERROR, "%s: page %u: PageSizeBytes 0 (attempt %d)", __func__, page, attempt);
            return AK8_STATUS_FW_TRAX;
        }
        // The status of the sizing pass is wiped, so the caller sees that of the second pass
        // alone.
        if (attempt == 1) {
            memset(rsp, 0, sizeof *rsp);
            want = size;
            continue;
        }
        // A page is never copied past the bytes that arrived.
        if (size > response.length - PDI_RESPONSE_BODY_OFF) {
            // The subtraction cannot wrap, because the length was checked above to reach past the
            // body offset. A page naming 300 bytes with 200 received is refused rather than cut.
            debugLog(AK8_LOG_ERROR, "%s: page %u: PageSizeBytes %u, %u bytes received", __func__, page, size,
                     response.length - PDI_RESPONSE_BODY_OFF);
            return AK8_STATUS_FW_TRAX;
        }
        // From here `out` owns the block, and release() frees it.
        out->data = static_cast<U8*>(malloc(size));
        if (!out->data)
            return AK8_STATUS_NO_MEMORY;
        memcpy(out->data, response.data + PDI_RESPONSE_BODY_OFF, size);
        out->length = size;
    }
    return 0;
}

}  // namespace

// Works from the BodyLength stored in the bytes and does not limit it to the buffer; sendPDIDCMD
// does that before copying.
U32 AK8_PDI_COMMAND::length() const
{
    return static_cast<U32>(sizeof(PDI_COMMAND_HEADER)) + wireGet<U32>(bytes, offsetof(PDI_COMMAND_HEADER, BodyLength));
}

// Can be called repeatedly: the pointer is nulled after the free, and free accepts null.
void AK8_PDI_COPY::release()
{
    free(data);
    data = nullptr;
    length = 0;
}

// A missing or too short answer reads as TRAX_STATUS_FAILED, so callers can test this value
// without checking `data` first.
U32 AK8_PDI_COPY::pdiStatus() const
{
    if (!data || length < sizeof(PDI_RESPONSE_HEADER))
        return TRAX_STATUS_FAILED;
    return wireGet<U32>(data, offsetof(PDI_RESPONSE_HEADER, Status));
}

void ak8PopulatePdiPing(AK8_PDI_COMMAND* cmd)
{
    header(cmd, PDI_OP_PING, PDI_BODY_BYTES);
}

// `transferLength` is the number of bytes asked for; getPage passes first a guess and then the
// page's own size.
void ak8PopulatePdiReceivePage(AK8_PDI_COMMAND* cmd, U8 page, U32 transferLength)
{
    header(cmd, PDI_OP_RECEIVE_PAGE, PDI_BODY_BYTES);
    wirePut<U32>(cmd->bytes, PDI_SESSION_ID_OFF, 0);
    wirePut<U8>(cmd->bytes, PDI_PAGE_NUMBER_OFF, page);
    wirePut<U32>(cmd->bytes, PDI_TRANSFER_LENGTH_OFF, transferLength);
}

// Data that does not fit behind the fixed part is cut. The cut comes before the header is built,
// so BodyLength, the transfer length and the copied bytes agree.
void ak8PopulatePdiSendPage(AK8_PDI_COMMAND* cmd, U8 page, const U8* data, U32 length)
{
    if (length > sizeof cmd->bytes - PDI_PAGE_DATA_OFF)
        length = sizeof cmd->bytes - PDI_PAGE_DATA_OFF;
    // BodyLength covers the fixed part and the page data: 100 data bytes give PDI_BODY_BYTES +
    // 100.
    header(cmd, PDI_OP_SEND_PAGE, PDI_BODY_BYTES + length);
    wirePut<U8>(cmd->bytes, PDI_PAGE_NUMBER_OFF, page);
    wirePut<U32>(cmd->bytes, PDI_TRANSFER_LENGTH_OFF, length);
    memcpy(cmd->bytes + PDI_PAGE_DATA_OFF, data, length);
}

// The application id travels in the command header, high word first in the argument list; the body
// stays zero.
void ak8PopulatePdiDeviceReserveCheck(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow)
{
    header(cmd, PDI_OP_DEVICE_RESERVE_CHECK, PDI_BODY_BYTES, 0, appIdHigh, appIdLow);
}

void ak8PopulatePdiDeviceReserve(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow)
{
    header(cmd, PDI_OP_DEVICE_RESERVE, PDI_BODY_BYTES, 0, appIdHigh, appIdLow);
}

void ak8PopulatePdiDeviceRelease(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow)
{
    header(cmd, PDI_OP_DEVICE_RELEASE, PDI_BODY_BYTES, 0, appIdHigh, appIdLow);
}

// Shares its opcode with the plain release; PDI_FLAG_FORCED in the header is the whole difference.
void ak8PopulatePdiDeviceReleaseForce(AK8_PDI_COMMAND* cmd, U32 appIdHigh, U32 appIdLow)
{
    header(cmd, PDI_OP_DEVICE_RELEASE, PDI_BODY_BYTES, PDI_FLAG_FORCED, appIdHigh, appIdLow);
}

// Asks for one register, which is why the reader expects a single 4-byte value at the start of the
// response body.
void ak8PopulatePdiRegisterRead(AK8_PDI_COMMAND* cmd, U64 address)
{
    header(cmd, PDI_OP_REGISTER_READ, PDI_BODY_BYTES);
    wirePut<U32>(cmd->bytes, PDI_REGISTER_COUNT_OFF, 1);
    wirePut<U64>(cmd->bytes, PDI_REGISTER_ADDRESS_OFF, address);
}

// Has a body length of its own, since the value travels along with the address.
void ak8PopulatePdiRegisterWrite(AK8_PDI_COMMAND* cmd, U64 address, U32 value)
{
    header(cmd, PDI_OP_REGISTER_WRITE, PDI_REGISTER_WRITE_BODY_BYTES);
    wirePut<U32>(cmd->bytes, PDI_REGISTER_COUNT_OFF, 1);
    wirePut<U64>(cmd->bytes, PDI_REGISTER_ADDRESS_OFF, address);
    wirePut<U32>(cmd->bytes, PDI_REGISTER_VALUE_OFF, value);
}

// `byteCount` is not limited here, but sendPDIDCMD keeps at most PDI_RESPONSE_MAX_BYTES of an
// answer, response header included.
void ak8PopulatePdiReadTraceBuffer(AK8_PDI_COMMAND* cmd, U64 base, U32 byteCount)
{
    header(cmd, PDI_OP_READ_TRACE_BUFFER, PDI_TRACE_BODY_BYTES);
    wirePut<U32>(cmd->bytes, PDI_SESSION_ID_OFF, 0);
    wirePut<U32>(cmd->bytes, PDI_TRACE_BYTE_COUNT_OFF, byteCount);
    wirePut<U64>(cmd->bytes, PDI_TRACE_ADDRESS_OFF, base);
}

// Returns 0 only if the send succeeded and the firmware status is plain OK. With OK_WITH_INFO the
// response is still filled, but the return value is AK8_STATUS_FW_TRAX. A return of 0 can come
// with an empty response when the answer announces no bytes.
U32 sendPDIDCMD(const TRAX_TARGET* target, const AK8_PDI_COMMAND* cmd, AK8_PDI_COPY* response, _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    response->release();
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(target->DID, &ctrl);
    // The lookup returns 0 for an unknown id as well, so the pointer is what has to be tested.
    if (!ctrl) {
        rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
        return AK8_STATUS_INVALID_CTRL_ID;
    }
    // BodyLength could name more than the array holds; the limit keeps the copy below inside
    // cmd->bytes.
    const U32 cmdBytes = cmd->length() < sizeof cmd->bytes ? cmd->length() : static_cast<U32>(sizeof cmd->bytes);
    // PDI_WRAP_EXTRA_BYTES must cover at least the API header, because the command is copied in
    // behind it.
    const U32 wrapBytes = cmdBytes + PDI_WRAP_EXTRA_BYTES;
    auto* wrapped = static_cast<U8*>(calloc(1, wrapBytes));
    // Zeroed, so that an answer nobody wrote to announces 0 available bytes.
    auto* answer = static_cast<U8*>(calloc(1, PDI_RESPONSE_BUFFER_BYTES));
    Ak8DcmdRequest request(target->DID, QK8_DCMD_PDI_PASSTHRU, 4);
    // The way out once the request is built. It frees both work buffers, so the response must have
    // been copied out of `answer` before, and it must run once.
    auto finish = [&](U32 status) {
        rsp->dataBufStatus.dataBufStat.numberOfElements = 4;
        setBufferStatus(&rsp->dataBufStatus.dataBufStat.dataBuffer[0], AK8_API_BUFFER_STATUS_SUCCESS, kFrameBytes);
        rsp->AKStatus = status;
        if (response->data && response->length >= sizeof(PDI_RESPONSE_HEADER)) {
            rsp->status.fwStatus.extStatus.traxStat.traxStatus = response->pdiStatus();
            rsp->status.fwStatus.extStatus.traxStat.traxExtStatus[0] =
                wireGet<U32>(response->data, offsetof(PDI_RESPONSE_HEADER, ExtStatus));
        }
        free(wrapped);
        free(answer);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", "sendPDIDCMD");
        return status;
    };
    // Does not go through finish, which would report a buffer status for a request that was never
    // sent.
    if (!wrapped || !answer || !request.ok()) {
        free(wrapped);
        free(answer);
        rsp->AKStatus = AK8_STATUS_NO_MEMORY;
        return AK8_STATUS_NO_MEMORY;
    }
    _AK8_API_HEADER wrapHeader{};
    wrapHeader.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    wrapHeader.availableSizeInBytes = wrapBytes;
    memcpy(wrapped, &wrapHeader, sizeof wrapHeader);
    memcpy(wrapped + sizeof wrapHeader, cmd->bytes, cmdBytes);
    // Entry 1 stays empty; entry 2 carries the wrapped command out and entry 3 brings the answer
    // back.
    request.buf(1, nullptr, 0, AK8_DIR_WRITE);
    request.buf(2, wrapped, wrapBytes, AK8_DIR_WRITE);
    request.buf(3, answer, PDI_RESPONSE_BUFFER_BYTES, AK8_DIR_READ);
    debugHexDump(AK8_LOG_HEXDUMP, "PDI request", wrapped, wrapBytes);

    U32 sent = sendDCMD(request.get());
    const _AK8_RSP_STATUS_T& got = request.get()->cmdRsp;
    const U16 fwStatus = got.status.fwStatus.extStatus.dcmdStat.fwStatus;
    U32 available = wireGet<U32>(answer, offsetof(_AK8_API_HEADER, availableSizeInBytes));
    if (sent == 0 && (fwStatus == QK8_DCMD_STAT_OK || fwStatus == QK8_DCMD_STAT_OK_WITH_INFO) && available) {
        // The announced size is taken as the bytes behind the API header. PDI_RESPONSE_MAX_BYTES
        // plus that header must fit into PDI_RESPONSE_BUFFER_BYTES, or the copy would read past
        // `answer`.
        U32 n = available < PDI_RESPONSE_MAX_BYTES ? available : PDI_RESPONSE_MAX_BYTES;
        response->data = static_cast<U8*>(malloc(n));
        if (!response->data)
            return finish(AK8_STATUS_NO_MEMORY);
        memcpy(response->data, answer + sizeof(_AK8_API_HEADER), n);
        response->length = n;
    }
    if (sent == 0 && fwStatus == QK8_DCMD_STAT_OK)
        return finish(0);
    // Replaces the whole record, so it has to come before the extended status below and before
    // finish writes the final AKStatus.
    memcpy(rsp, &got, sizeof *rsp);
    if (fwStatus) {
        rsp->AKExtStat = AK8_STAT_EXT_TRAX;
        rsp->status.fwStatus.extStatus.traxStat.dcmdStat = got.status.fwStatus.extStatus.dcmdStat;
    }
    debugLog(AK8_LOG_ERROR, "%s: PDI opcode %u failed: status 0x%x, firmware status 0x%x", __func__, cmd->bytes[0],
             sent, fwStatus);
    return finish(AK8_STATUS_FW_TRAX);
}

// On success `page` owns exactly as many bytes as the page names; on failure it is empty.
U32 ak8PdiGetPage0(const TRAX_TARGET* target, AK8_PDI_COPY* page, _AK8_RSP_STATUS_T* rsp)
{
    return getPage(target, PDI_PAGE_DEVICE, PDI_PAGE0_FIRST_REQUEST, page, rsp);
}

U32 ak8PdiGetPage2(const TRAX_TARGET* target, AK8_PDI_COPY* page, _AK8_RSP_STATUS_T* rsp)
{
    return getPage(target, PDI_PAGE_CAPTURE_SUMMARY, PDI_PAGE2_FIRST_REQUEST, page, rsp);
}

U32 ak8PdiGetPage3(const TRAX_TARGET* target, AK8_PDI_COPY* page, _AK8_RSP_STATUS_T* rsp)
{
    return getPage(target, PDI_PAGE_START_STOP, PDI_PAGE3_FIRST_REQUEST, page, rsp);
}

// Does not look at the opcode, so it suits a built command whose answer matters only for its
// status. The response bytes are dropped.
U32 ak8PdiSendAnyPage(const TRAX_TARGET* target, const AK8_PDI_COMMAND* cmd, _AK8_RSP_STATUS_T* rsp)
{
    AK8_PDI_COPY response;
    U32 status = sendPDIDCMD(target, cmd, &response, rsp);
    if (status)
        return status;
    if (response.pdiStatus() != PDI_STATUS_SUCCESS)
        return AK8_STATUS_FW_TRAX;
    return 0;
}

// Any failure returns 1 and leaves *value untouched; the details are in `rsp`.
U32 ak8TRAXDeviceRegisterRead(const TRAX_TARGET* target, U64 address, U32* value, _AK8_RSP_STATUS_T* rsp)
{
    AK8_PDI_COMMAND cmd;
    ak8PopulatePdiRegisterRead(&cmd, address);
    AK8_PDI_COPY response;
    U32 status = sendPDIDCMD(target, &cmd, &response, rsp);
    // An answer without the value, or with a failure status, is no value.
    if (status || response.pdiStatus() != PDI_STATUS_SUCCESS || response.length < PDI_RESPONSE_BODY_OFF + 4) {
        debugLog(AK8_LOG_ERROR, "%s: register 0x%llx not read (0x%x)", __func__,
                 static_cast<unsigned long long>(address), status);
        return 1;
    }
    *value = wireGet<U32>(response.data, PDI_RESPONSE_BODY_OFF);
    return 0;
}

// Any failure returns TRAX_STATUS_FAILED. A success blocks for the pause before returning, so ten
// writes in a row take at least a second.
U32 ak8TRAXDeviceRegisterWrite(const TRAX_TARGET* target, U64 address, U32 value, _AK8_RSP_STATUS_T* rsp)
{
    AK8_PDI_COMMAND cmd;
    ak8PopulatePdiRegisterWrite(&cmd, address, value);
    AK8_PDI_COPY response;
    U32 status = sendPDIDCMD(target, &cmd, &response, rsp);
    if (status || response.pdiStatus() != PDI_STATUS_SUCCESS) {
        debugLog(AK8_LOG_ERROR, "%s: register 0x%llx not written (0x%x)", __func__,
                 static_cast<unsigned long long>(address), status);
        return TRAX_STATUS_FAILED;
    }
    sleepInMs(kRegisterWritePauseMs);
    return 0;
}

// Bit 0 of the PID picks the base: PID 4 gets the even one, PID 5 the odd one. The target plays no
// part.
U32 ak8PdiGetPtraceBaseAddress(const TRAX_TARGET*, const TRAX_COMMAND* cmd, U32* base)
{
    *base = (cmd->PID & 1) ? TRAX_PTRACE_BASE_ODD : TRAX_PTRACE_BASE_EVEN;
    return 0;
}
