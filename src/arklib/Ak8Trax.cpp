// The PCIe analyzer family: the dispatcher and its command table, the reservation
// check, initialisation and exit, the library queries, the device commands and the
// trace capture with its retrieval.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "arklib/Ak8Trax.h"
#include "wire/Bytes.h"
#include "wire/qk8/FieldNames.h"

namespace {

// Runs the commands of the PCIe analyzer behind a controller. sendTRAXPassthru copies a
// TRAX_COMMAND out of the caller's buffer 0, ak8TRAXProcessCommand finds its table row, tests the
// reservation and calls the handler, and the answer then goes back into the caller's buffers.
// Handlers reach the analyzer through PDI requests and register reads. Flags, owner ids and the
// last trace live in the controller record's traxFlags and traxTarget. The initialise command must
// run first, as other opcodes are refused until it has set m_traxInitalized, and the exit command
// clears all of that state again.
constexpr U32 kEntriesPerResponse =
    (PDI_RESPONSE_MAX_BYTES - PDI_RESPONSE_BODY_OFF - TRAX_TRACE_HEADER_BYTES) / TRAX_TRACE_ENTRY_BYTES;
// Pins the derived count. The trace capture cuts its request to this many entries, so a change to
// any of the sizes above must be weighed there before this number is changed.
static_assert(kEntriesPerResponse == 68);
// Sized for the largest trace plus one entry, whatever a capture really reads, so the allocation
// does not depend on the count the device reports.
constexpr U32 kTraceBufferBytes = (TRAX_TRACE_MAX_ENTRIES + 1) * TRAX_TRACE_ENTRY_BYTES;

U8* addressOf(U64 a)
{
    return reinterpret_cast<U8*>(static_cast<uintptr_t>(a));
}

// A record can exist without a usable id, so both the pointer and the id are tested. Code that
// looks up a controller goes through this before touching its flags or target.
bool validCtrl(const AK8_CONTROLLER_T* c)
{
    return c && c->m_id != AK8_INVALID_CTRL_ID;
}

// Runs `f` for every listed controller with a valid id, in list order.
template <typename F>
void forEachListedCtrl(F f)
{
    // The first position that yields no controller ends the walk, while a record with an invalid
    // id is merely skipped. The pointer is cleared on every round so that a result from the round
    // before cannot be taken for a new one.
    for (U32 pos = 0;; ++pos) {
        AK8_CONTROLLER_T* c = nullptr;
        getSystemCtrlByPosition(pos, &c);
        if (!c)
            return;
        if (validCtrl(c))
            f(c);
    }
}

// Initialisation sets the two flags at different moments, the passthrough flag before the hardware
// version is read and the other after the record was looked up again. Asking for both leaves out a
// controller that is only halfway through.
bool joined(const AK8_CONTROLLER_T* c)
{
    return (c->traxFlags & AK8_TRAX_FLAG_PEA_CAPABLE) && (c->traxFlags & AK8_TRAX_FLAG_PDI_PASSTHRU);
}

// Opcodes that need no controller of DID.
bool isLibraryQuery(U32 opcode)
{
    // These opcodes skip the DID lookup in ak8TRAXGetCommand, so a caller may leave DID unset. A
    // new command that addresses the library rather than one device must be added here as well as
    // to the table.
    return opcode == TRAX_OP_GET_VERSION || opcode == TRAX_OP_GET_DEVICE_COUNT || opcode == TRAX_OP_GET_DEVICE_LIST ||
           opcode == TRAX_LIBRARY_INIT || opcode == TRAX_LIBRARY_EXIT;
}

// A page copy read field by field; bytes past its end read as 0.
struct PageView {
    // Held by reference, so a view must not outlive the page copy it was made from.
    const AK8_PDI_COPY& page;
    U32 u8(U32 off) const { return off < page.length ? page.data[off] : 0; }
    // Assembles little-endian values byte by byte, which needs no alignment: bytes 0x34 0x12 read
    // as 0x1234. A field that straddles the end of the page keeps its held bytes and gets 0 for
    // the others.
    U32 u16(U32 off) const { return u8(off) | (u8(off + 1) << 8); }
    U32 u32(U32 off) const { return u16(off) | (u16(off + 2) << 16); }
    // The entry count at `countOff`, cut to the entries the page holds.
    U32 entries(U32 countOff, U32 first, U32 entryBytes) const
    {
        U32 n = u16(countOff);
        // With a page of 100 bytes, a first entry at 40 and entries of 16 bytes, 60 / 16 gives 3
        // whole entries, so a reported count of 8 becomes 3. A page that ends before the first
        // entry gives 0.
        U32 held = page.length > first ? (page.length - first) / entryBytes : 0;
        return n < held ? n : held;
    }
    // Text of up to `room` characters, ended by one blank (or two in a row).
    void text(U32 off, char* out, U32 room, bool twoBlanks) const
    {
        // No terminator is written, so `out` must be zeroed beforehand, as the capability record
        // is.
        for (U32 i = 0; i < room; ++i) {
            char ch = static_cast<char>(u8(off + i));
            // With `twoBlanks`, "AB CD  X" yields "AB CD": the single blank is kept and the pair
            // ends the text. A blank in the last position counts as an end too, because its
            // successor lies outside the field.
            bool end = twoBlanks ? ch == ' ' && (i + 1 >= room || u8(off + i + 1) == ' ') : ch == ' ';
            if (end || ch == 0)
                return;
            out[i] = ch;
        }
    }
};

// Clearing the pointer makes a second release harmless and tells the retrieval command that no
// trace is stored.
void releaseTrace(TRAX_TARGET* t)
{
    free(t->PtrTrace0Data);
    t->PtrTrace0Data = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// Shared pieces.

TRAX_TARGET* ak8TraxTargetOf(const TRAX_COMMAND* cmd, _AK8_RSP_STATUS_T* rsp, AK8_CONTROLLER_T** out)
{
    // The target returned is part of the controller record, not a copy, so it is valid only as
    // long as that record is. Handlers call this first and leave with AK8_STATUS_INVALID_CTRL_ID
    // when it gives null.
    AK8_CONTROLLER_T* c = nullptr;
    getSystemCtrl(cmd->DID, &c);
    if (!validCtrl(c)) {
        rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
        return nullptr;
    }
    // A controller that never joined still has a zeroed target; its requests must
    // reach this controller, not the one whose id happens to be 0.
    c->traxTarget.DID = c->m_id;
    // Optional: handlers that need the controller's flags ask for the record, others leave `out`
    // at its default.
    if (out)
        *out = c;
    return &c->traxTarget;
}

// An address without a length, or a length without an address, counts as no buffer.
bool ak8TraxHasReceiveBuffer(const TRAX_COMMAND* cmd)
{
    return cmd->ReceiveBuffAddr && cmd->ReceiveBuffLen;
}

// Hands `result` back unchanged so that a handler can fill the status and leave in one statement.
// The status words go to the application, the result becomes the library's own status.
U32 ak8TraxFail(TRAX_COMMAND_STATUS* status, U32 st, U32 ext, U32 result)
{
    status->Status = st;
    status->ExtStatus = ext;
    return result;
}

U32 ak8TraxOutput(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, const void* record, U32 length)
{
    if (!ak8TraxHasReceiveBuffer(cmd))
        return ak8TraxFail(status, TRAX_STATUS_INVALID_PARAMETER, TRAX_STATUS_INVALID_PARAMETER, AK8_STATUS_FW_TRAX);
    // A short buffer is not an error: a 200-byte record into 64 bytes copies 64 and reports 64,
    // while a 48-byte record reports 48. The caller sees truncation by comparing the length with
    // the size stored in the record.
    U32 n = length < cmd->ReceiveBuffLen ? length : cmd->ReceiveBuffLen;
    // The destination is caller memory that may overlap the source, hence memmove.
    memmove(addressOf(cmd->ReceiveBuffAddr), record, n);
    cmd->ReceiveBuffLen = n;
    return 0;
}

// Returns a pointer into the caller's own buffer, not a copy, and null once the status has been
// filled. The handler must then choose its own nonzero result, since the 0 passed below is
// dropped.
const U8* ak8TraxSendRecord(const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, U32 size)
{
    if (!cmd->SendBuffAddr || !cmd->SendBuffLen || cmd->SendBuffLen < size) {
        debugLog(AK8_LOG_ERROR, "%s: send record of %u bytes, %u needed", __func__, cmd->SendBuffLen, size);
        ak8TraxFail(status, TRAX_STATUS_INVALID_PARAMETER, TRAX_STATUS_INVALID_PARAMETER, 0);
        return nullptr;
    }
    return addressOf(cmd->SendBuffAddr);
}

// Unlike ak8TraxTargetOf this leaves the target's DID as it is and fills no response record. A
// null `target` turns it into a plain existence test, which is how the command lookup uses it.
U32 ak8TRAXgetTargetByDID(U32 did, TRAX_TARGET** target)
{
    AK8_CONTROLLER_T* c = nullptr;
    getSystemCtrl(did, &c);
    if (!validCtrl(c))
        return AK8_STATUS_INVALID_CTRL_ID;
    if (target)
        *target = &c->traxTarget;
    return 0;
}

U32 ak8GetSystemPDIDeviceCount(U32* count)
{
    // Adds to *count instead of setting it, so the caller must start from 0.
    forEachListedCtrl([&](AK8_CONTROLLER_T* c) {
        if (c->traxFlags & AK8_TRAX_FLAG_PDI_PASSTHRU)
            ++*count;
    });
    return 0;
}

// One station for every target. Initialisation derives the trace count from it, two per station.
U32 ak8PDIGetNumberOfStations(const TRAX_TARGET*)
{
    return 1;
}

// ---------------------------------------------------------------------------
// Dispatcher.

const AK8_TRAX_COMMAND_ROW ak8TRAXCommandList[AK8_TRAX_COMMAND_COUNT + 1] = {
    {TRAX_LIBRARY_INIT, 0, ak8TRAXCmdInitialize},
    {TRAX_LIBRARY_EXIT, 0, ak8TRAXCmdExit},
    {TRAX_OP_GET_VERSION, 0, ak8TRAXCmdGetVersion},
    {TRAX_OP_GET_DEVICE_COUNT, 0, ak8TRAXCmdGetDeviceCount},
    {TRAX_OP_GET_DEVICE_LIST, 0, ak8TRAXCmdGetDeviceList},
    {TRAX_OP_CONDITION_CAPABILITIES, 0, ak8TRAXCmdConditionCapabilities},
    {TRAX_OP_CONDITION_GET_SETTINGS, 0, ak8TRAXCmdConditionGetSettings},
    {TRAX_OP_CONDITION_SET_SETTINGS, 1, ak8TRAXCmdConditionSetSettings},
    {TRAX_OP_FILTER_CAPABILITIES, 0, ak8TRAXCmdFilterCapabilities},
    {TRAX_OP_FILTER_GET_SETTINGS, 0, ak8TRAXCmdFilterGetSettings},
    {TRAX_OP_FILTER_SET_SETTINGS, 1, ak8TRAXCmdFilterSetSettings},
    {TRAX_OP_TRIGGER_CAPABILITIES, 0, ak8TRAXCmdTriggerCapabilities},
    {TRAX_OP_TRIGGER_SET_SETTINGS, 1, ak8TRAXCmdTriggerSetSettings},
    {TRAX_OP_TRIGGER_GET_SETTINGS, 0, ak8TRAXCmdTriggerGetSettings},
    {TRAX_OP_DEVICE_GANG_START_STOP, 0, ak8TRAXCmdDeviceGangStartStop},
    {TRAX_OP_DEVICE_CAPABILITIES, 0, ak8TRAXCmdDeviceCapabilities},
    {TRAX_OP_DEVICE_CAPTURE_SUMMARY, 0, ak8TRAXCmdDeviceCaptureSummary},
    {TRAX_OP_CAPTURE_CAPABILITIES, 0, ak8TRAXCmdCaptureCapabilities},
    {TRAX_OP_CAPTURE_GET_SETTINGS, 0, ak8TRAXCmdCaptureGetSettings},
    {TRAX_OP_CAPTURE_SET_SETTINGS, 1, ak8TRAXCmdCaptureSetSettings},
    {TRAX_OP_CAPTURE_DATA_RETRIEVE, 0, ak8TRAXCmdCaptureDataRetrieve},
    {TRAX_OP_DEVICE_RESERVE_CHECK, 1, ak8TRAXCmdDeviceReserveRelease},
    {TRAX_OP_DEVICE_RESERVE, 1, ak8TRAXCmdDeviceReserveRelease},
    {TRAX_OP_DEVICE_RELEASE, 1, ak8TRAXCmdDeviceReserveRelease},
    {TRAX_OP_DEVICE_RELEASE_FORCE, 1, ak8TRAXCmdDeviceReserveRelease},
    {TRAX_OP_DEVICE_PING, 0, ak8TRAXCmdDevicePing},
    {0, 0, nullptr},
};

// Walks the table up to the row with opcode 0, so that closing row must stay last and no real
// command may use opcode 0. `row` is written only on success.
U32 ak8TRAXGetCommand(const TRAX_COMMAND* cmd, const AK8_TRAX_COMMAND_ROW** row)
{
    for (const AK8_TRAX_COMMAND_ROW* r = ak8TRAXCommandList; r->Opcode; ++r) {
        if (r->Opcode != cmd->Opcode)
            continue;
        // Tested after the opcode matched, so an unknown opcode is reported as unsupported even if
        // its DID is wrong too.
        if (!isLibraryQuery(cmd->Opcode) && ak8TRAXgetTargetByDID(cmd->DID, nullptr))
            return AK8_STATUS_TRAX_DEVICE_NOT_FOUND;
        *row = r;
        return 0;
    }
    return AK8_STATUS_TRAX_UNSUPPORTED_CMD;
}

U32 ak8TRAXCmdCheckReservationStatus(TRAX_COMMAND* cmd, const AK8_TRAX_COMMAND_ROW* row, TRAX_COMMAND_STATUS* status)
{
    // Result and Status are preset here for every command that was found, before its handler runs.
    // Handlers such as the ping write Result only when they have something to report and rely on
    // this 0.
    cmd->Result = 0;
    status->Status = TRAX_STATUS_SUCCESS;
    // The flag comes from the table's second column. Rows with 0 there, which include the
    // start/stop and the trace retrieval, run no matter who holds the device.
    if (!row->DevReservationCheckRequired)
        return 0;
    // One nonzero word is enough to make an id, so 0:5 is a named caller and only 0:0 is
    // anonymous.
    const bool named = cmd->ApplicationId[0] || cmd->ApplicationId[1];
    // Forced release stays the way to take a device back from an owner.
    if (!named && cmd->Opcode == TRAX_OP_DEVICE_RELEASE_FORCE)
        return 0;
    TRAX_TARGET* t = nullptr;
    if (ak8TRAXgetTargetByDID(cmd->DID, &t)) {
        status->Status = TRAX_STATUS_NO_DEVICE;
        return AK8_STATUS_INVALID_CTRL_ID;
    }
    // A caller without an id passes only while nobody holds the device; one with an
    // id must be the owner.
    const bool held = t->appIdHighInScratchpad || t->appIdLowInScratchpad;
    // With owner 1:2 stored, a caller 1:2 passes and both 0:0 and 1:3 are refused. On a free
    // device a named caller is refused as well, because the stored 0:0 cannot equal its id. A
    // first reservation therefore comes in with ApplicationId 0:0 and carries the new owner in
    // Parameter 0 and 1.
    if (!named ? !held
               : cmd->ApplicationId[0] == t->appIdHighInScratchpad && cmd->ApplicationId[1] == t->appIdLowInScratchpad)
        return 0;
    debugLog(AK8_LOG_ERROR, "%s: application id 0x%x:0x%x does not hold DID %x", __func__, cmd->ApplicationId[0],
             cmd->ApplicationId[1], cmd->DID);
    status->Status = TRAX_STATUS_APPLICATION_ID_MISMATCH;
    return AK8_STATUS_FW_TRAX;
}

// The order matters: the reservation check needs the row for its flag, and the handler must not
// run before the check has passed. A failed lookup puts its code into ExtStatus as well as into
// the result.
U32 ak8TRAXProcessCommand(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    const AK8_TRAX_COMMAND_ROW* row = nullptr;
    U32 found = ak8TRAXGetCommand(cmd, &row);
    if (found) {
        debugLog(AK8_LOG_ERROR, "%s: opcode 0x%x DID %x: 0x%x", __func__, cmd->Opcode, cmd->DID, found);
        return ak8TraxFail(status, TRAX_STATUS_FAILED, found, found);
    }
    U32 check = ak8TRAXCmdCheckReservationStatus(cmd, row, status);
    if (check)
        return check;
    return row->handler(cmd, status, rsp);
}

U32 sendTRAXPassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    // Every exit goes through this so that AKStatus and the return value always agree. The
    // function name is spelled out because __func__ inside a lambda names the lambda's call
    // operator.
    auto done = [&](U32 status) {
        rsp->AKStatus = status;
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit 0x%x", "sendTRAXPassthru", status);
        return status;
    };
    // Buffer 0 must hold its header and the whole command.
    if (!req->numDataBufElements || !req->databuf[0].address || req->databuf[0].length < TRAX_REQUEST_MIN_BYTES)
        return done(AK8_STATUS_NULL_ARGUMENT);
    U8* at = addressOf(req->databuf[0].address) + TRAX_COMMAND_OFFSET;
    // Worked on as a local copy, which avoids unaligned access to the caller's buffer. Changes the
    // handlers make stay invisible to the caller until the copy is written back.
    TRAX_COMMAND cmd;
    memcpy(&cmd, at, sizeof cmd);
    if (cmd.Opcode != TRAX_LIBRARY_INIT && !gAK8System.m_traxInitalized)
        return done(AK8_STATUS_TRAX_NOT_INITIALIZED);

    TRAX_COMMAND_STATUS status{};
    // Handlers get a record of their own. What they leave in it is not passed on: the caller's
    // record receives the result, the command status and the status of buffer 0.
    _AK8_RSP_STATUS_T work;
    memset(&work, 0, sizeof work);
    U32 result = ak8TRAXProcessCommand(&cmd, &status, &work);
    memcpy(at, &cmd, sizeof cmd);  // Result and ReceiveBuffLen go back to the caller
    // Set before the result is tested, so that a failed command still tells the caller its command
    // status.
    rsp->status.fwStatus.extStatus.traxStat.traxStatus = status.Status;
    if (result)
        return done(result);

    // A handler may return 0 with another status, as the device count does when there are no
    // devices. Nothing is copied then, yet the request as a whole still succeeds.
    if (status.Status == TRAX_STATUS_SUCCESS) {
        for (U32 i = 0; i < req->numDataBufElements; ++i) {
            _AK8_DATA_BUF_T& b = req->databuf[i];
            // Only buffers marked for reading receive the record, and each of them gets the same
            // data from its start. An unusable one is logged and skipped without failing the
            // request.
            if (b.flags != AK8_DIR_READ)
                continue;
            if (!b.address || b.length < sizeof(_AK8_API_HEADER) || !cmd.ReceiveBuffAddr) {
                debugLog(AK8_LOG_ERROR, "%s: databuf[%u] invalid, not filled", __func__, i);
                continue;
            }
            U8* p = addressOf(b.address);
            _AK8_API_HEADER h;
            memcpy(&h, p, sizeof h);
            // Replaces the low six bits, the type and buffer status, and keeps what the caller had
            // above them: 0xABFF is first reduced to 0xABC0.
            h.info = static_cast<U16>((h.info & ~0x3F) |
                                      ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS));
            h.availableSizeInBytes = b.length < cmd.ReceiveBuffLen ? b.length : cmd.ReceiveBuffLen;
            memcpy(p, &h, sizeof h);
            // Cannot wrap, because buffers shorter than the header were skipped above.
            U32 room = b.length - static_cast<U32>(sizeof h);
            memmove(p + sizeof h, addressOf(cmd.ReceiveBuffAddr),
                    room < cmd.ReceiveBuffLen ? room : cmd.ReceiveBuffLen);
        }
    }
    setBufferStatus(&rsp->dataBufStatus.dataBufStat.dataBuffer[0], AK8_API_BUFFER_STATUS_SUCCESS,
                    req->databuf[0].length);
    return done(0);
}

// ---------------------------------------------------------------------------
// Initialisation, exit and library queries.

U32 ak8TRAXCmdInitialize(TRAX_COMMAND*, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    // Set even if no controller joins, so that the library queries can then answer that there is
    // no device.
    gAK8System.m_traxInitalized = 1;
    forEachListedCtrl([](AK8_CONTROLLER_T* c) {
        // Makes a repeated initialisation cheap: controllers that already joined keep their
        // target, owner and trace, and only new ones are asked. A return in this lambda moves on
        // to the next controller.
        if ((c->traxFlags & AK8_TRAX_FLAG_PDI_PASSTHRU) && (c->traxFlags & AK8_TRAX_FLAG_ACTIVE_DEVICE))
            return;
        // Kept apart from the record because the record is looked up again by this id after the
        // firmware was asked.
        const U32 id = c->m_id;
        QK8_CTRL_STATIC_INFO info;
        // A controller that does not answer, or that answers without passthrough support, stays
        // out, and initialisation still succeeds for the others.
        if (getStaticControllerInfo(id, &info) ||
            !qk8Field<kQk8CtrlStaticInfoFieldTable>(&info, "adapterOperations.supportPDIPassthru"))
            return;
        c->traxTarget.DID = id;
        c->traxFlags |= AK8_TRAX_FLAG_PDI_PASSTHRU | AK8_TRAX_FLAG_ACTIVE_DEVICE;
        _AK8_RSP_STATUS_T scratch;
        memset(&scratch, 0, sizeof scratch);
        U32 version = 0;
        // The version is the top byte of the register, so 0x03000000 gives 3. A failed read does
        // not keep the controller out; it joins with version 1.
        U32 hw =
            ak8TRAXDeviceRegisterRead(&c->traxTarget, TRAX_HW_VERSION_REGISTER, &version, &scratch) ? 1 : version >> 24;
        // The record may have gone while the analyzer was asked.
        c = nullptr;
        getSystemCtrl(id, &c);
        if (!validCtrl(c))
            return;
        TRAX_TARGET& t = c->traxTarget;
        t.hwVersion = hw;
        c->traxFlags |= AK8_TRAX_FLAG_PEA_CAPABLE;
        t.peaCapable = 1;
        t.maxStations = ak8PDIGetNumberOfStations(&t);
        // One station gives 2 here.
        t.maxPtraceCounts = 2 * t.maxStations;
        debugLog(AK8_LOG_INFO, "%s: DID %x joins, hardware version %u", "ak8TRAXCmdInitialize", id, hw);
    });
    status->Status = TRAX_STATUS_SUCCESS;
    rsp->AKStatus = 0;
    return 0;
}

U32 ak8TRAXCmdExit(TRAX_COMMAND*, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    forEachListedCtrl([](AK8_CONTROLLER_T* c) {
        c->traxFlags = 0;
        // The trace must be freed before the target is zeroed, or its only pointer would be lost.
        // The zeroing also forgets the owner ids kept by the library.
        releaseTrace(&c->traxTarget);
        memset(&c->traxTarget, 0, sizeof c->traxTarget);
    });
    // From here on sendTRAXPassthru refuses everything except a new initialisation.
    gAK8System.m_traxInitalized = 0;
    status->Status = TRAX_STATUS_SUCCESS;
    rsp->AKStatus = 0;
    return 0;
}

U32 ak8TRAXCmdGetVersion(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T*)
{
    TRAX_VERSION_INFO v{};
    v.Type = TRAX_RECORD_VERSION_INFO;
    v.Size = sizeof v;
    v.Version[0] = 0x00010002;
    v.Version[1] = 0x00010002;
    const U8 build[4] = {6, 0, 13, 4};
    memcpy(v.Build, build, sizeof build);
    cmd->Result = 0;
    return ak8TraxOutput(cmd, status, &v, sizeof v);
}

U32 ak8TRAXCmdGetDeviceCount(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T*)
{
    U32 count = 0;
    ak8GetSystemPDIDeviceCount(&count);
    // The count is reported in both Result and ExtStatus. Having no device is told through Status
    // alone, and the function still returns 0, unlike the device list, which fails in that case.
    cmd->Result = count;
    status->ExtStatus = count;
    status->Status = count ? TRAX_STATUS_SUCCESS : TRAX_STATUS_NO_DEVICE;
    return 0;
}

U32 ak8TRAXCmdGetDeviceList(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    // The list's header needs room too; a smaller area is refused like a missing one.
    if (!ak8TraxHasReceiveBuffer(cmd) || cmd->ReceiveBuffLen < TRAX_DEVICE_LIST_HEADER_BYTES)
        return rsp->AKStatus = ak8TraxFail(status, TRAX_STATUS_INVALID_PARAMETER, TRAX_STATUS_INVALID_PARAMETER,
                                           AK8_STATUS_FW_TRAX);
    U8* out = addressOf(cmd->ReceiveBuffAddr);
    // Rounded down to whole entries. Joined controllers beyond this number are left out of the
    // list without an error.
    const U32 room = (cmd->ReceiveBuffLen - TRAX_DEVICE_LIST_HEADER_BYTES) / sizeof(TRAX_DEVICE_LIST_ENTRY);
    U32 entries = 0;
    forEachListedCtrl([&](AK8_CONTROLLER_T* c) {
        if (!joined(c) || entries >= room)
            return;
        U8* e = out + TRAX_DEVICE_LIST_HEADER_BYTES + entries * sizeof(TRAX_DEVICE_LIST_ENTRY);
        wirePut<U32>(e, offsetof(TRAX_DEVICE_LIST_ENTRY, DID), c->m_id);
        wirePut<U32>(e, offsetof(TRAX_DEVICE_LIST_ENTRY, one), 1);
        ++entries;
    });
    // The header is written after the entries because its size word depends on how many were
    // stored. ReceiveBuffLen stays as the caller passed it, so the size word is what tells how
    // much of the area is filled.
    wirePut<U32>(out, 0, TRAX_RECORD_DEVICE_LIST);
    wirePut<U32>(out, 4, TRAX_DEVICE_LIST_HEADER_BYTES + entries * static_cast<U32>(sizeof(TRAX_DEVICE_LIST_ENTRY)));
    cmd->Result = 0;
    status->ExtStatus = 0;
    status->Status = entries ? TRAX_STATUS_SUCCESS : TRAX_STATUS_NO_DEVICE;
    U32 result = entries ? 0 : AK8_STATUS_FW_TRAX;
    rsp->AKStatus = result;
    return result;
}

// ---------------------------------------------------------------------------
// Device commands.

U32 ak8TRAXCmdDeviceCapabilities(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    AK8_CONTROLLER_T* c = nullptr;
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp, &c);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (!(c->traxFlags & AK8_TRAX_FLAG_PDI_PASSTHRU))
        return AK8_STATUS_TRAX_DEVICE_NOT_FOUND;
    AK8_PDI_COPY page;
    U32 s = ak8PdiGetPage0(t, &page, rsp);
    if (s)
        return s;
    PageView p{page};
    // Only cores whose entries the page holds are described.
    const U32 n = p.entries(PDI_PAGE0_CORE_COUNT_OFF, PDI_PAGE0_CORES_OFF, PDI_PAGE0_CORE_BYTES);
    const U32 size = TRAX_DEVICE_CAPABILITIES_FIXED + static_cast<U32>(sizeof(TRAX_DEVICE_CORE)) * n;
    // The zeroed tail lies behind the record: it is part of what is copied out, but rec.Size does
    // not count it.
    auto* area = static_cast<U8*>(calloc(1, size + TRAX_DEVICE_CAPABILITIES_TAIL));
    if (!area)
        return AK8_STATUS_NO_MEMORY;
    TRAX_DEVICE_CAPABILITIES rec{};
    rec.Type = TRAX_RECORD_DEVICE_CAPABILITIES;
    rec.Size = size;
    rec.DID = t->DID;
    rec.Page0Word16 = p.u32(PDI_PAGE0_WORD16_OFF);
    rec.Page0Word20 = p.u32(PDI_PAGE0_WORD20_OFF);
    p.text(PDI_PAGE0_MODEL_OFF, rec.Model, sizeof rec.Model, false);
    p.text(PDI_PAGE0_SERIAL_OFF, rec.SerialNumber, sizeof rec.SerialNumber, false);
    p.text(PDI_PAGE0_NAME_OFF, rec.Name, sizeof rec.Name, true);
    rec.Constant68 = 0x10000000;
    rec.Constant72 = 0;
    rec.Constant76 = 1;
    rec.Page0Bit34 = (p.u8(PDI_PAGE0_BYTE34_OFF) >> 7) & 1;
    // Two bits are always set and each nonzero flag word adds one: the word at FLAGS8 alone gives
    // 0x52, both words together give 0x72.
    rec.Features = 0x42 | (p.u16(PDI_PAGE0_FLAGS8_OFF) ? 0x10 : 0) | (p.u16(PDI_PAGE0_FLAGS6_OFF) ? 0x20 : 0);
    rec.CoreCount = n;
    memcpy(area, &rec, TRAX_DEVICE_CAPABILITIES_FIXED);
    for (U32 i = 0; i < n; ++i) {
        const U32 e = PDI_PAGE0_CORES_OFF + PDI_PAGE0_CORE_BYTES * i;
        TRAX_DEVICE_CORE core{};
        core.Index = i;
        // Cores come in pairs, one pair per station. Core 2 becomes block 0, station 1, port 1,
        // and core 3 becomes block 1, station 1, port 1 + 9 = 10.
        core.Block = i & 1;
        core.Station = i / 2;
        // Copied as it stands, blanks included, unlike the texts above. Bytes the page does not
        // hold read as 0.
        for (U32 k = 0; k < 15; ++k)
            core.Name[k] = static_cast<char>(p.u8(e + PDI_PAGE0_CORE_NAME_OFF + k));
        core.HwRev = static_cast<U8>(p.u8(e));
        core.Sixteen = 16;
        core.Port = static_cast<U8>((i & 1) ? i / 2 + 9 : i / 2);
        core.PortBitmap = p.u32(e + PDI_PAGE0_CORE_PORTS_OFF);
        memcpy(area + TRAX_DEVICE_CAPABILITIES_FIXED + sizeof core * i, &core, sizeof core);
    }
    U32 result = ak8TraxOutput(cmd, status, area, size + TRAX_DEVICE_CAPABILITIES_TAIL);
    free(area);
    return result;
}

U32 ak8TRAXCmdDeviceCaptureSummary(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    AK8_PDI_COPY page;
    // Every failure to get the page is reported as the one general analyzer error; details remain
    // in `rsp`.
    if (ak8PdiGetPage2(t, &page, rsp)) {
        debugLog(AK8_LOG_ERROR, "%s: Unable to get the Page2 from the target manager. DID = %x", __func__, cmd->DID);
        return AK8_STATUS_FW_TRAX;
    }
    PageView p{page};
    const U32 n = p.entries(PDI_PAGE2_CORE_COUNT_OFF, PDI_PAGE2_ENTRIES_OFF, PDI_PAGE2_ENTRY_BYTES);
    const U32 size = TRAX_CAPTURE_SUMMARY_HEADER_BYTES + TRAX_CAPTURE_SUMMARY_ENTRY_BYTES * n;
    auto* rec = static_cast<U8*>(calloc(1, size));
    if (!rec)
        return AK8_STATUS_NO_MEMORY;
    wirePut<U32>(rec, 0, TRAX_RECORD_CAPTURE_SUMMARY);
    wirePut<U32>(rec, 4, size);
    wirePut<U32>(rec, 8, cmd->DID);
    wirePut<U32>(rec, 12, 0);
    // The entries are taken over byte for byte, so the page's entry size and the record's must
    // stay equal: the count was cut with the former and the copy uses the latter. With 8 bytes of
    // room or less the entries stay zero.
    if (cmd->ReceiveBuffLen > 8 && n)
        memcpy(rec + TRAX_CAPTURE_SUMMARY_HEADER_BYTES, page.data + PDI_PAGE2_ENTRIES_OFF,
               TRAX_CAPTURE_SUMMARY_ENTRY_BYTES * n);
    U32 result = ak8TraxOutput(cmd, status, rec, size);
    free(rec);
    return result;
}

U32 ak8TRAXCmdDeviceReserveRelease(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    // The id to reserve or release for comes from the parameters. ApplicationId, which the
    // reservation check used, tells who is asking and is not sent.
    const U32 high = cmd->Parameter[0], low = cmd->Parameter[1];
    AK8_PDI_COMMAND pdi;
    switch (cmd->Opcode) {
    case TRAX_OP_DEVICE_RESERVE_CHECK:
        ak8PopulatePdiDeviceReserveCheck(&pdi, high, low);
        break;
    case TRAX_OP_DEVICE_RESERVE:
        ak8PopulatePdiDeviceReserve(&pdi, high, low);
        break;
    case TRAX_OP_DEVICE_RELEASE:
        ak8PopulatePdiDeviceRelease(&pdi, high, low);
        break;
    case TRAX_OP_DEVICE_RELEASE_FORCE:
        ak8PopulatePdiDeviceReleaseForce(&pdi, high, low);
        break;
    default:
        cmd->Result = TRAX_STATUS_INVALID_OPCODE;
        status->Status = TRAX_STATUS_INVALID_OPCODE;
        return AK8_STATUS_FW_TRAX;
    }
    AK8_PDI_COPY response;
    // When the request fails, the analyzer's own status is still reported if a response arrived,
    // and 0 if none did.
    if (sendPDIDCMD(t, &pdi, &response, rsp))
        return ak8TraxFail(status, response.data ? response.pdiStatus() : 0, 0, AK8_STATUS_FW_TRAX);
    const U32 answer = response.data ? response.pdiStatus() : 0;
    // The library's owner follows the analyzer's: a refused request changes nothing.
    if (answer == PDI_STATUS_SUCCESS) {
        // A reservation records the new owner, both kinds of release clear it, and the mere check
        // changes nothing. The reservation check of later commands compares against these two
        // words.
        if (cmd->Opcode == TRAX_OP_DEVICE_RESERVE) {
            t->appIdHighInScratchpad = high;
            t->appIdLowInScratchpad = low;
        } else if (cmd->Opcode != TRAX_OP_DEVICE_RESERVE_CHECK) {
            t->appIdHighInScratchpad = 0;
            t->appIdLowInScratchpad = 0;
        }
    }
    // A refusal by the analyzer is not a failed request: it shows in Status and Result while the
    // function returns 0.
    status->Status = answer;
    cmd->Result = answer;
    return 0;
}

U32 ak8TRAXCmdDevicePing(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    AK8_PDI_COMMAND pdi;
    ak8PopulatePdiPing(&pdi);
    AK8_PDI_COPY response;
    U32 s = sendPDIDCMD(t, &pdi, &response, rsp);
    if (s)
        return ak8TraxFail(status, TRAX_STATUS_FAILED, 0, s);
    // A nonzero answer goes into Result only. Status keeps the success preset by the reservation
    // check, so a caller has to look at Result to see it.
    U32 answer = response.data ? response.pdiStatus() : 0;
    if (answer)
        cmd->Result = answer;
    return 0;
}

U32 ak8TRAXCmdDeviceGangStartStop(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    // The send record is read whole, so it must hold the whole record.
    if (!cmd->SendBuffAddr || cmd->SendBuffLen < sizeof(TRAX_START_STOP)) {
        debugLog(AK8_LOG_ERROR, "%s:Unable to get the PID Map from the target manager. DID = %x", __func__, cmd->DID);
        return ak8TraxFail(status, TRAX_STATUS_INVALID_PARAMETER, 0, AK8_STATUS_INVALID_PARAMETER);
    }
    TRAX_START_STOP request;
    memcpy(&request, addressOf(cmd->SendBuffAddr), sizeof request);
    // Starts out zeroed, so fields not written below are sent as 0.
    U8 page[PDI_PAGE3_BYTES] = {};
    page[0] = PDI_PAGE_START_STOP;
    page[1] = 0;
    wirePut<U16>(page, PDI_PAGE_SIZE_OFF, PDI_PAGE3_BYTES);
    page[PDI_PAGE3_FLAGS_OFF] = 1u << 4;
    wirePut<U32>(page, PDI_PAGE3_BITMAP_OFF, request.PIDBitmap);
    // The start parameter is passed on for a start only; with any other action the field is sent
    // as 0, whatever the caller put there.
    wirePut<U64>(page, PDI_PAGE3_START_OFF, request.Action == TRAX_ACTION_START ? request.StartParameter : 0);
    wirePut<U32>(page, PDI_PAGE3_BITMAP2_OFF, request.PIDBitmap);
    wirePut<U32>(page, PDI_PAGE3_ACTION_OFF, request.Action);
    AK8_PDI_COMMAND pdi;
    ak8PopulatePdiSendPage(&pdi, PDI_PAGE_START_STOP, page, sizeof page);
    U32 s = ak8PdiSendAnyPage(t, &pdi, rsp);
    if (s)
        return ak8TraxFail(status, TRAX_STATUS_FAILED, 0, s);
    return 0;
}

// ---------------------------------------------------------------------------
// Trace capture and retrieval.

U32 ak8TRAXPerformTraceCapture(TRAX_TARGET* t, const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status)
{
    // The old trace goes first, so a capture that fails leaves none behind and the next retrieval
    // captures again instead of returning stale data.
    releaseTrace(t);
    t->TotalCounts = t->TotalReadCounts = 0;
    memset(t->traceHeader, 0, sizeof t->traceHeader);
    memset(t->reserved2, 0, sizeof t->reserved2);
    t->PtrTrace0Data = static_cast<U8*>(malloc(kTraceBufferBytes));
    if (!t->PtrTrace0Data)
        return AK8_STATUS_NO_MEMORY;
    U32 base = 0;
    ak8PdiGetPtraceBaseAddress(t, cmd, &base);
    _AK8_RSP_STATUS_T scratch;
    memset(&scratch, 0, sizeof scratch);
    // Frees the new buffer on every failure after the allocation. A buffer left in place would
    // look like a stored trace to the retrieval command.
    auto fail = [&]() {
        releaseTrace(t);
        return ak8TraxFail(status, TRAX_STATUS_FAILED, 0, AK8_STATUS_FW_TRAX);
    };
    U32 count = 0;
    if (ak8TRAXDeviceRegisterRead(t, base + TRAX_REG_ENTRY_COUNT, &count, &scratch))
        return fail();
    U32 n;
    // A full buffer counts as the maximum. Otherwise the register value less one is used, so 40
    // gives 39, and values of 0 and 1 fall back to 16 entries.
    if (count & TRAX_ENTRY_COUNT_FULL) {
        n = TRAX_TRACE_MAX_ENTRIES;
    } else {
        U32 c = count & TRAX_ENTRY_COUNT_MASK;
        n = c >= 2 ? c - 1 : 16;
    }
    // One response holds the trace header and 68 entries; a larger trace is read
    // with as many entries as that holds.
    if (n > kEntriesPerResponse) {
        debugLog(AK8_LOG_WARN, "%s: %u entries captured, %u read", __func__, n, kEntriesPerResponse);
        n = kEntriesPerResponse;
    }
    AK8_PDI_COMMAND pdi;
    ak8PopulatePdiReadTraceBuffer(&pdi, base, n * TRAX_TRACE_ENTRY_BYTES);
    AK8_PDI_COPY response;
    // The order of the tests matters: the status is looked at only after the request succeeded,
    // and the length test keeps the subtraction below from wrapping.
    if (sendPDIDCMD(t, &pdi, &response, &scratch) || response.pdiStatus() != PDI_STATUS_SUCCESS ||
        response.length < TRAX_CAP_BUFFER_HEADER_BYTES)
        return fail();
    // Nothing beyond the entries that arrived is kept.
    U32 arrived = (response.length - TRAX_CAP_BUFFER_HEADER_BYTES) / TRAX_TRACE_ENTRY_BYTES;
    if (arrived < n)
        n = arrived;
    memcpy(t->traceHeader, response.data + PDI_RESPONSE_BODY_OFF, TRAX_TRACE_HEADER_BYTES);
    // The same constant gives the offset of the entries in the response and in the record built
    // for the caller, so a change to either layout must keep both in step.
    memcpy(t->PtrTrace0Data, response.data + TRAX_CAP_BUFFER_HEADER_BYTES, n * TRAX_TRACE_ENTRY_BYTES);
    t->TotalCounts = t->TotalReadCounts = n;
    // Written last, on success only. It ties the stored trace to its PID, and the retrieval
    // command compares it before reusing the trace.
    t->CapturedPID = cmd->PID;
    return 0;
}

U32 ak8PartialCaptureBufferIfRequired(TRAX_TARGET* t, const TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status)
{
    // Offset 0 and length 0 ask for the whole record, which the stored trace can serve without a
    // new capture.
    if (!cmd->Parameter[0] && !cmd->Parameter[1])
        return 0;
    // Added in 64 bits: 0xFFFFFFFF + 1 would wrap to 0 in 32 bits and pass the range test.
    const U64 end = static_cast<U64>(cmd->Parameter[0]) + cmd->Parameter[1];
    if (end > static_cast<U64>(t->TotalCounts) * TRAX_TRACE_ENTRY_BYTES + TRAX_CAP_BUFFER_HEADER_BYTES)
        return ak8TraxFail(status, TRAX_STATUS_INVALID_PARAMETER, TRAX_STATUS_INVALID_PARAMETER, AK8_STATUS_FW_TRAX);
    // A range that reaches past what was read triggers a new capture, which replaces the stored
    // trace and may change its entry count. The caller therefore works out the record size
    // afterwards.
    if (end > static_cast<U64>(t->TotalReadCounts) * TRAX_TRACE_ENTRY_BYTES + TRAX_TRACE_HEADER_BYTES)
        return ak8TRAXPerformTraceCapture(t, cmd, status) ? AK8_STATUS_FW_TRAX : 0;
    return 0;
}

U32 ak8TRAXCmdCaptureDataRetrieve(TRAX_COMMAND* cmd, TRAX_COMMAND_STATUS* status, _AK8_RSP_STATUS_T* rsp)
{
    TRAX_TARGET* t = ak8TraxTargetOf(cmd, rsp);
    if (!t)
        return AK8_STATUS_INVALID_CTRL_ID;
    U32 base = 0;
    ak8PdiGetPtraceBaseAddress(t, cmd, &base);
    U32 enable = 0;
    // The core is checked even when a trace is already stored, so a retrieval with the core off is
    // refused in either case.
    if (ak8TRAXDeviceRegisterRead(t, base + TRAX_REG_CORE_ENABLE, &enable, rsp))
        return ak8TraxFail(status, TRAX_STATUS_FAILED, 0, AK8_STATUS_FW_TRAX);
    if (!(enable & TRAX_CORE_ENABLE_BIT)) {
        debugLog(AK8_LOG_ERROR,
                 "%s: PTrace core is powered off. Please retry the operation after enabling the PTrace core.",
                 __func__);
        return ak8TraxFail(status, TRAX_STATUS_FAILED, TRAX_STATUS_FAILED, AK8_STATUS_FW_TRAX);
    }
    // A target keeps one trace. Asking for the same PID again serves pieces of that one trace, so
    // a large record can be fetched in several calls; another PID replaces it.
    if (t->PtrTrace0Data && t->CapturedPID == cmd->PID) {
        if (ak8PartialCaptureBufferIfRequired(t, cmd, status))
            return AK8_STATUS_FW_TRAX;
    } else if (ak8TRAXPerformTraceCapture(t, cmd, status)) {
        return AK8_STATUS_FW_TRAX;
    }

    // Computed only now because either branch above may have captured anew and changed
    // TotalCounts.
    const U32 size = t->TotalCounts * TRAX_TRACE_ENTRY_BYTES + TRAX_CAP_BUFFER_HEADER_BYTES;
    auto* rec = static_cast<U8*>(calloc(1, size));
    if (!rec)
        return AK8_STATUS_NO_MEMORY;
    TRAX_RECORD_HEADER h{TRAX_RECORD_CAP_BUFFER, size, cmd->DID, cmd->PID};
    memcpy(rec, &h, sizeof h);
    memcpy(rec + sizeof h, t->traceHeader, TRAX_TRACE_HEADER_BYTES);
    memcpy(rec + TRAX_CAP_BUFFER_HEADER_BYTES, t->PtrTrace0Data, t->TotalCounts * TRAX_TRACE_ENTRY_BYTES);

    U32 result = 0;
    const U32 from = cmd->Parameter[0], want = cmd->Parameter[1];
    if (from || want) {
        // A length of 0 means everything from the offset on: with a 100-byte record, offset 16
        // gives 84 bytes. An offset past the end gives 0 here instead of wrapping, and the range
        // test below then refuses it.
        const U32 n = want ? want : (from <= size ? size - from : 0);
        auto refuse = [&]() {
            return ak8TraxFail(status, TRAX_STATUS_INVALID_PARAMETER, TRAX_STATUS_INVALID_PARAMETER,
                               AK8_STATUS_FW_TRAX);
        };
        if (!ak8TraxHasReceiveBuffer(cmd)) {
            result = refuse();
        } else if (cmd->ReceiveBuffLen < want) {
            debugLog(AK8_LOG_ERROR, "%s: Receive Buffer length (%d) is lesser then the Parameter 1 (%d)", __func__,
                     cmd->ReceiveBuffLen, want);
            result = refuse();
        } else if (cmd->ReceiveBuffLen < n) {
            // The rest of the record after the offset must fit as well.
            debugLog(AK8_LOG_ERROR, "%s: Receive Buffer length (%d) is lesser then the %d bytes from Parameter 0 (%d)",
                     __func__, cmd->ReceiveBuffLen, n, from);
            // Ranges are never shortened: a piece that does not fit is refused, whereas a request
            // for the whole record is cut to the receive buffer by ak8TraxOutput.
            result = refuse();
        } else if (from > size || static_cast<U64>(from) + n > size) {
            debugLog(AK8_LOG_ERROR, "%s: Invalid Buffer length (%d) Parameter 0 = %d, Parameter 1 = %d", __func__, size,
                     from, want);
            result = refuse();
        } else {
            memmove(addressOf(cmd->ReceiveBuffAddr), rec + from, n);
            debugLog(AK8_LOG_ERROR, "%s: Valid Partial Copy: Buffer length %d, Parameter 0 = %d, Parameter 1 = %d\n",
                     __func__, size, from, want);
            // Used here merely to set both status words, success and 0; its return value is not
            // needed because `result` is already 0.
            ak8TraxFail(status, TRAX_STATUS_SUCCESS, 0, 0);
        }
    } else {
        result = ak8TraxOutput(cmd, status, rec, size);
    }
    // Reached by every branch above, refusals included, which is why they set `result` instead of
    // returning.
    free(rec);
    if (result == 0)
        rsp->AKStatus = 0;
    return result;
}
