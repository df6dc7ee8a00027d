// The library's one entry: checks a request block, serialises work per controller
// and hands the block to the handler of its command code.
#include <cstddef>
#include <cstring>
#include <span>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Ak8EventRecords.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/Ak8Passthru.h"
#include "wire/Ak8Requests.h"
#include "wire/MpiWire.h"
#include "wire/Qk8Opcodes.h"
#include "wire/ScsiCommands.h"

namespace {

// What the entry does around a command besides its buffer rules, as flags of its row.
enum EntryFlag : U8 {
    kBeforeInit = 1,          // served before the library is initialised
    kUnvalidated = 2,         // a controller command that checks no controller id and takes no mutex
    kFaultExempt = 4,         // passes the gate of a controller in an unrecoverable fault
    kAenRegistration = 8,     // the handler's internal failure answers as a failed registration
    kLibraryGone = 16,        // leaves no library behind: answers 0, its response status unwritten
    kRefusedAsNoCtrlId = 32,  // refused before it is logged, as if its controller id named none
};

struct EntryRow;
const EntryRow* rowOf(const _AK8_LIB_CMD_PARAM_T* req);
bool hasFlag(const EntryRow* row, U8 flag);

// Library commands name no controller; a controller command may say it needs none.
// `row` is the request's row (rowOf), null for a command of none.
bool runsUnvalidated(const _AK8_LIB_CMD_PARAM_T* r, const EntryRow* row)
{
    return r->cmdType == AK8_LIB_CMD_TYPE || hasFlag(row, kUnvalidated);
}

U32 validate(_AK8_LIB_CMD_PARAM_T* req, const EntryRow* row, AK8_CONTROLLER_T** ctrl, bool* rebased)
{
    if (rebased)
        *rebased = false;
    if (runsUnvalidated(req, row))
        return 0;
    AK8_CONTROLLER_T* found = nullptr;
    getSystemCtrl(req->ctrlId, &found);
    if (!found)
        return AK8_STATUS_INVALID_CTRL_ID;
    if (ctrl)
        *ctrl = found;
    if (req->baseAddr && rebased)
        *rebased = true;
    for (U32 i = 0; i < req->numDataBufElements; ++i) {
        _AK8_DATA_BUF_T& b = req->databuf[i];
        if (req->baseAddr) {
            b.address = b.length ? b.address + req->baseAddr : 0;
        } else if (b.address && b.length == 0) {
            return AK8_STATUS_BUFFER_MISSING;
        }
    }
    return 0;
}

void restoreAddresses(_AK8_LIB_CMD_PARAM_T* req)
{
    for (U32 i = 0; i < req->numDataBufElements; ++i) {
        _AK8_DATA_BUF_T& b = req->databuf[i];
        b.address = b.length ? b.address - req->baseAddr : 0;
    }
}

U32 exitLibrary(_AK8_LIB_CMD_PARAM_T*)
{
    exitLib();
    return 0;
}

// One thing a command needs of its request's buffers, or one step its handler took
// between those checks. The rules of a command are checked in their order before its
// handler runs; the first one a request misses refuses it with the rule's status.
struct BufferRule {
    enum Kind : U8 {
        kCount,      // at least `value` buffers
        kAddress,    // buffer `index` at a non-null address
        kPresent,    // buffer `index` at a non-null address and of a non-zero length
        kLength,     // buffer `index` at a non-null address and of at least `value` bytes
        kDirection,  // buffer `index` has the direction flags `value`
        kClear,      // no check: the response is cleared here, as its handler did at this step
        kMark,       // no check: buffer `index` is given the status `value`
        kMarkAll,    // no check: every buffer is given the status `value`
    };
    // The log line of a refusal, under the command's name.
    enum Log : U8 {
        kSilent,
        kTooShort,       // the rule's buffer's length
        kFirstTooShort,  // the same line, with the first buffer's length whatever the rule
        kBadFlag,
        kBufferCount,  // the request's number of buffers
        kNoBuffers,
        kShortList,  // the rule's buffer's length, in decimal
    };
    Kind kind;
    U8 index;
    U32 value;
    U32 status;
    Log log = kSilent;
    bool ifHeld = false;  // applies only to a request that has buffer `index`
};

struct BufferRules {
    // What a refusal writes after its own line, as the handler's own exit did.
    enum Exit : U8 {
        kNoExit,
        kExit,        // "Exit"
        kFailedExit,  // "failed <status>", then "Exit"
        kRetValExit,  // "Exit retVal=<status>"
    };
    const char* name;  // the handler's, in the log lines
    bool logsEntry;    // the command's entry line comes before its checks
    Exit exit;
    std::span<const BufferRule> rules;
};

// The diagnostic buffer commands: each buffer holds at least its header and the bytes
// the handler reads of it.
constexpr U32 kDiagHeader = sizeof(_AK8_API_HEADER);
constexpr U32 atLeastHeader(U32 reads)
{
    return reads > kDiagHeader ? reads : kDiagHeader;
}
constexpr BufferRule kDiagRegister[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kLength, 0, atLeastHeader(offsetof(_AK8_HOST_DIAGNOSTIC_BUFFER_REGISTER_T, bufferType) + 1),
     AK8_STATUS_FRAME_BUFFER_INVALID, BufferRule::kTooShort},
    {BufferRule::kDirection, 0, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kDiagQuery[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kLength, 0, kDiagHeader, AK8_STATUS_FRAME_BUFFER_INVALID},
    // Room for one buffer entry.
    {BufferRule::kLength, 0, offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, buffers) + sizeof(_AK8_HOST_DIAG_BUFFERS),
     AK8_STATUS_BUFFER_TOO_SHORT},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kDiagRefresh[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kLength, 0, atLeastHeader(offsetof(_AK8_DIAG_BUFFER_REFRESH_T, pageType) + 1),
     AK8_STATUS_FRAME_BUFFER_INVALID, BufferRule::kTooShort},
    {BufferRule::kDirection, 0, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kDiagUpload[] = {
    {BufferRule::kCount, 0, 2, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kLength, 0, atLeastHeader(sizeof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT)), AK8_STATUS_FRAME_BUFFER_INVALID,
     BufferRule::kTooShort},
    {BufferRule::kDirection, 0, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
    {BufferRule::kLength, 1, kDiagHeader, AK8_STATUS_FRAME_BUFFER_INVALID, BufferRule::kTooShort},
    {BufferRule::kDirection, 1, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kDiagManage[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kClear, 0, 0, 0},
    {BufferRule::kLength, 0, atLeastHeader(offsetof(_AK8_HOST_DIAG_BUFFER_MANAGE_T, action) + 1),
     AK8_STATUS_FRAME_BUFFER_INVALID, BufferRule::kTooShort},
    {BufferRule::kDirection, 0, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
};
// The topology's one output buffer.
constexpr BufferRule kTopology[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kAddress, 0, 0, AK8_STATUS_NULL_ARGUMENT},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_INVALID_PARAMETER, BufferRule::kTooShort},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION, BufferRule::kBadFlag},
};
// The event log: an output the size of its record; an input's header is present
// (its content is the handler's to check).
constexpr BufferRule kPelSequence[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kLength, 0, sizeof(_AK8_EVENT_SEQ_NUM), AK8_STATUS_BUFFER_TOO_SHORT},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kPelCount[] = {
    {BufferRule::kCount, 0, 2, AK8_STATUS_WRONG_BUFFER_COUNT},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_BUFFER_TOO_SHORT},
};
constexpr BufferRule kPelAcknowledge[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_WRONG_BUFFER_COUNT},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_BUFFER_TOO_SHORT},
};
// The print strings and their argument maps, each list at least its header and one
// element without text.
constexpr U32 kStringListMin = 20;
constexpr U32 kMapListMin = 16;
constexpr BufferRule kPelPrintStrings[] = {
    {BufferRule::kCount, 0, 2, AK8_STATUS_WRONG_BUFFER_COUNT},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kLength, 0, kStringListMin, AK8_STATUS_BUFFER_TOO_SHORT},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
    {BufferRule::kPresent, 1, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kLength, 1, kMapListMin, AK8_STATUS_BUFFER_TOO_SHORT},
    {BufferRule::kDirection, 1, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
// The images: the download's and the upload's information records begin with a
// header (their content is the handlers' to check); the component versions need a
// buffer; the image details read the package and fill the lists that follow it.
constexpr BufferRule kDownload[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_FRAME_BUFFER_INVALID, BufferRule::kTooShort},
};
constexpr BufferRule kUpload[] = {
    {BufferRule::kCount, 0, 2, AK8_STATUS_WRONG_BUFFER_COUNT, BufferRule::kBufferCount},
    {BufferRule::kMark, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_FRAME_BUFFER_INVALID},
};
constexpr BufferRule kComponentInfo[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_INVALID_PARAMETER, BufferRule::kNoBuffers},
};
constexpr BufferRule kImageDetails[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_WRONG_BUFFER_COUNT},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kDirection, 0, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
    {BufferRule::kPresent, 1, 0, AK8_STATUS_BUFFER_MISSING, BufferRule::kSilent, true},
    {BufferRule::kDirection, 1, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION, BufferRule::kSilent, true},
    {BufferRule::kLength, 1, sizeof(_AK8_FLASH_COMPONENT_INFO_LIST_T), AK8_STATUS_INVALID_PARAMETER,
     BufferRule::kShortList, true},
    {BufferRule::kPresent, 2, 0, AK8_STATUS_BUFFER_MISSING, BufferRule::kSilent, true},
    {BufferRule::kDirection, 2, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION, BufferRule::kSilent, true},
};
// The host's device names and boot devices: their buffers are marked failed until
// served; the controller is looked up before any buffer is read.
constexpr BufferRule kOsDevices[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kMark, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
};
constexpr BufferRule kBootDevices[] = {
    {BufferRule::kCount, 0, 2, AK8_STATUS_WRONG_BUFFER_COUNT},
    {BufferRule::kMarkAll, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
};
// A DCMD frame begins with its header; its content is the handler's to check.
constexpr BufferRule kDcmd[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kClear, 0, 0, 0},
    {BufferRule::kMark, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_FRAME_BUFFER_INVALID},
};
// A configuration page request: its information record and room for the page's header.
constexpr BufferRule kConfigPage[] = {
    {BufferRule::kClear, 0, 0, 0},
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS, BufferRule::kBufferCount},
    {BufferRule::kMark, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
    {BufferRule::kMark, 1, AK8_API_BUFFER_STATUS_ERROR, 0, BufferRule::kSilent, true},
    {BufferRule::kCount, 0, 2, AK8_STATUS_FRAME_BUFFER_INVALID, BufferRule::kFirstTooShort},
    {BufferRule::kLength, 1, sizeof(AK8_CONFIG_PAGE_HEADER), AK8_STATUS_FRAME_BUFFER_INVALID,
     BufferRule::kFirstTooShort},
    {BufferRule::kLength, 0, sizeof(_AK8_CONFIG_PAGE_INFO), AK8_STATUS_FRAME_BUFFER_INVALID,
     BufferRule::kFirstTooShort},
};
// The controller list, the PCI information and the IOC change count fill one output
// buffer; the library parameters are read into those of their three buffers given.
constexpr BufferRule kCtrlList[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kMark, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kLength, 0, sizeof(_AK8_CTRL_LIST_T), AK8_STATUS_BUFFER_TOO_SHORT},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kPciInfo[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_NO_BUFFERS},
    {BufferRule::kMark, 0, AK8_API_BUFFER_STATUS_ERROR, 0},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_FRAME_BUFFER_INVALID},
    {BufferRule::kLength, 0, sizeof(_AK8_API_HEADER), AK8_STATUS_BUFFER_TOO_SHORT},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kIocChangeCount[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_WRONG_BUFFER_COUNT},
    {BufferRule::kPresent, 0, 0, AK8_STATUS_BUFFER_MISSING},
    {BufferRule::kDirection, 0, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
};
constexpr BufferRule kLibParameters[] = {
    {BufferRule::kCount, 0, 1, AK8_STATUS_WRONG_BUFFER_COUNT},
};
constexpr BufferRules kTopologyRules{"getTopologyInfo", true, BufferRules::kNoExit, kTopology};
constexpr BufferRules kDiagRegisterRules{"SendDiagBufferRegister", false, BufferRules::kNoExit, kDiagRegister};
constexpr BufferRules kDiagQueryRules{"SendDiagBufferQuery", false, BufferRules::kNoExit, kDiagQuery};
constexpr BufferRules kDiagRefreshRules{"SendDiagBufferRefresh", false, BufferRules::kNoExit, kDiagRefresh};
constexpr BufferRules kDiagUploadRules{"SendDiagBufferUpload", false, BufferRules::kNoExit, kDiagUpload};
constexpr BufferRules kDiagManageRules{"SendDiagBufferManage", false, BufferRules::kNoExit, kDiagManage};
constexpr BufferRules kDownloadRules{"downloadCI", true, BufferRules::kNoExit, kDownload};
constexpr BufferRules kUploadRules{"uploadCI", true, BufferRules::kNoExit, kUpload};
constexpr BufferRules kComponentInfoRules{"getComponentInfo", true, BufferRules::kNoExit, kComponentInfo};
constexpr BufferRules kImageDetailsRules{"readComponentImageDetails", true, BufferRules::kNoExit, kImageDetails};
constexpr BufferRules kOsDevicesRules{"getOsDevicesName", true, BufferRules::kRetValExit, kOsDevices};
constexpr BufferRules kBootDevicesRules{"getBootDeviceInfo", true, BufferRules::kRetValExit, kBootDevices};
constexpr BufferRules kDcmdRules{"sendDCMDPassthru", true, BufferRules::kFailedExit, kDcmd};
constexpr BufferRules kConfigPageRules{"mpiCofigPagePassthru", true, BufferRules::kExit, kConfigPage};
constexpr BufferRules kCtrlListRules{"getCtrlList", false, BufferRules::kNoExit, kCtrlList};
constexpr BufferRules kPciInfoRules{"getPCIInfo", false, BufferRules::kNoExit, kPciInfo};
constexpr BufferRules kIocChangeCountRules{"getIOCChangeCount", false, BufferRules::kNoExit, kIocChangeCount};
constexpr BufferRules kLibParametersRules{"getLibParameters", false, BufferRules::kNoExit, kLibParameters};
constexpr BufferRules kPelSequenceRules{"pelGetSequenceNumber", true, BufferRules::kFailedExit, kPelSequence};
constexpr BufferRules kPelCountRules{"pelGetCount", true, BufferRules::kFailedExit, kPelCount};
constexpr BufferRules kPelAcknowledgeRules{"pelAcknowledge", true, BufferRules::kFailedExit, kPelAcknowledge};
constexpr BufferRules kPelPrintStringsRules{"pelGetPrintStrings", true, BufferRules::kFailedExit, kPelPrintStrings};

// Writes a refusal's lines and stores its status, as the handler did.
U32 refuse(const BufferRules& rules, const BufferRule& rule, _AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = rules.name;
    const U32 status = rule.status;
    switch (rule.log) {
    case BufferRule::kSilent:
        break;
    case BufferRule::kTooShort:
    case BufferRule::kFirstTooShort: {
        U32 shown = rule.log == BufferRule::kTooShort ? rule.index : 0;
        debugLog(AK8_LOG_ERROR, "%s: Buffer too short, plcp->databuf[0].length=0x%x, status=0x%x", name,
                 req->databuf[shown].length, status);
        break;
    }
    case BufferRule::kBadFlag:
        debugLog(AK8_LOG_ERROR, "%s: Invalid databuf[0] flag , plcp->cmdRsp.AKStatus=0x%x", name, status);
        break;
    case BufferRule::kBufferCount:
        debugLog(AK8_LOG_ERROR, "%s: Invalid numDataBufElements %d, plcp->cmdRsp.AKStatus=0x%x", name,
                 static_cast<int>(req->numDataBufElements), status);
        break;
    case BufferRule::kNoBuffers:
        debugLog(AK8_LOG_ERROR, "%s: numDataBufElements is zero", name);
        break;
    case BufferRule::kShortList:
        debugLog(AK8_LOG_ERROR, "%s: Insufficent memory passed plcp->databuf[%u].length=%d", name, rule.index,
                 static_cast<int>(req->databuf[rule.index].length));
        break;
    }
    switch (rules.exit) {
    case BufferRules::kNoExit:
        break;
    case BufferRules::kFailedExit:
        debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", name, status);
        [[fallthrough]];
    case BufferRules::kExit:
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
        break;
    case BufferRules::kRetValExit:
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
        break;
    }
    return req->cmdRsp.AKStatus = status;
}

// 0 when the request holds what the rules need, else the status of the first it misses.
U32 checkBuffers(const BufferRules& rules, _AK8_LIB_CMD_PARAM_T* req)
{
    if (rules.logsEntry)
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", rules.name);
    const U32 n = req->numDataBufElements;
    for (const BufferRule& rule : rules.rules) {
        if (rule.ifHeld && rule.index >= n)
            continue;
        switch (rule.kind) {
        case BufferRule::kCount:
            if (n < rule.value)
                return refuse(rules, rule, req);
            continue;
        case BufferRule::kClear:
            memset(&req->cmdRsp, 0, sizeof req->cmdRsp);
            continue;
        case BufferRule::kMark:
            ak8SetBufStatus(&req->cmdRsp, rule.index, static_cast<U8>(rule.value), 0);
            continue;
        case BufferRule::kMarkAll:
            for (U32 i = 0; i < n; ++i)
                ak8SetBufStatus(&req->cmdRsp, i, static_cast<U8>(rule.value), 0);
            continue;
        default:
            break;
        }
        const _AK8_DATA_BUF_T& b = req->databuf[rule.index];
        const bool met = rule.kind == BufferRule::kAddress   ? b.address != 0
                         : rule.kind == BufferRule::kPresent ? b.address != 0 && b.length != 0
                         : rule.kind == BufferRule::kLength  ? b.address != 0 && b.length >= rule.value
                                                             : b.flags == rule.value;
        if (!met)
            return refuse(rules, rule, req);
    }
    return 0;
}

template <typename T>
const T* firstRecord(const _AK8_LIB_CMD_PARAM_T* req, size_t need)
{
    if (req->numDataBufElements < 1 || !req->databuf[0].address || req->databuf[0].length < need)
        return nullptr;
    return reinterpret_cast<const T*>(static_cast<uintptr_t>(req->databuf[0].address));
}

// Whether a request's buffers carry secrets (their contents are then kept out of the
// log); a request whose first record cannot be read is taken to carry them.
bool dcmdCarriesSecrets(const _AK8_LIB_CMD_PARAM_T* req)
{
    const auto* frame = firstRecord<U8>(req, 12);
    if (!frame)
        return true;
    U32 opcode;
    memcpy(&opcode, frame + 8, 4);
    switch (opcode) {
    case QK8_DCMD_CTRL_LOCK_KEY_CREATE:  // controller lock key create (key, pass phrase)
    case QK8_DCMD_CTRL_RE_KEY:           // controller re-key
    case QK8_DCMD_CTRL_SECRET_KEY_SET:   // controller secret key set (unlock)
    case QK8_DCMD_PD_REPROVISION_PSID:   // drive reprovision with PSID
    case QK8_DCMD_PD_LOCK_KEYS_APPLY:    // drive lock keys apply (foreign-drive unlock)
        return true;
    default:
        return false;
    }
}

// SECURITY PROTOCOL OUT (credentials, PINs) and the ATA security commands.
bool scsiCarriesSecrets(const _AK8_LIB_CMD_PARAM_T* req)
{
    const auto* rec = firstRecord<U8>(req, sizeof(_AK8_SCSI_PASSTHRU_T));
    return !rec || scsiCdbCarriesSecrets(rec + offsetof(_AK8_SCSI_PASSTHRU_T, cdb));
}

bool nvmeCarriesSecrets(const _AK8_LIB_CMD_PARAM_T* req)
{
    const auto* rec = firstRecord<U8>(req, offsetof(_AK8_NVME_ENCAPSULATION_T, encapsulatedNVMeCmd) + 1);
    return !rec || rec[offsetof(_AK8_NVME_ENCAPSULATION_T, encapsulatedNVMeCmd)] == NVME_ADMIN_SECURITY_SEND;
}

// The security pages hold the debug tokens.
bool configPageCarriesSecrets(const _AK8_LIB_CMD_PARAM_T* req)
{
    const auto* info = firstRecord<_AK8_CONFIG_PAGE_INFO>(req, sizeof(_AK8_CONFIG_PAGE_INFO));
    return !info || info->pageType == MPI3_CONFIG_PAGETYPE_SECURITY;
}

// One row per command the library knows: its type and code, the handler that gets the
// block (none: answered as unsupported), the rules its buffers must meet first (none:
// the handler checks what it needs), what the entry does around it (EntryFlag) and
// whether a request's buffers carry secrets. A command without a row is answered as
// unsupported (clear flash, adapter statistics, TRAX and NVMe passthrough, refreshed
// print strings).
struct EntryRow {
    U8 cmdType;
    U16 cmd;
    U32 (*handler)(_AK8_LIB_CMD_PARAM_T*);
    const BufferRules* buffers = nullptr;
    U8 flags = 0;
    bool (*secrets)(const _AK8_LIB_CMD_PARAM_T*) = nullptr;
};

constexpr EntryRow kRows[] = {
    {AK8_LIB_CMD_TYPE, AK8_INIT_LIB, initLib, nullptr, kBeforeInit},
    {AK8_LIB_CMD_TYPE, AK8_REGISTER_AEN, registerAENs, nullptr, kAenRegistration},
    {AK8_LIB_CMD_TYPE, AK8_UNREGISTER_AEN, unRegisterAENs},
    {AK8_LIB_CMD_TYPE, AK8_GET_CTRL_LIST, getCtrlList, &kCtrlListRules},
    {AK8_LIB_CMD_TYPE, AK8_GET_LIB_PARAMETERS, getLibParameters, &kLibParametersRules, kBeforeInit},
    {AK8_LIB_CMD_TYPE, AK8_SET_LIB_PARAMETERS, setLibParameters, nullptr, kBeforeInit},
    {AK8_LIB_CMD_TYPE, AK8_EXIT_LIB, exitLibrary, nullptr, kLibraryGone},
    {AK8_LIB_CMD_TYPE, AK8_OOB_PARAMS_GET, getOobParameters, nullptr, kBeforeInit},
    {AK8_LIB_CMD_TYPE, AK8_OOB_PARAMS_SET, setOobParameters, nullptr, kBeforeInit},
    {AK8_LIB_CMD_TYPE, AK8_SET_DEBUG_LOG_MODE, setDebugMode, nullptr, kBeforeInit},
    {AK8_LIB_CMD_TYPE, AK8_SET_UEFI_QSD_DRIVER_INFO, setUefiQSDDriverInfo, nullptr, kBeforeInit},
    {AK8_CTRL_CMD_TYPE, AK8_DOWNLOAD_COMPONENT_IMAGE, downloadCI, &kDownloadRules},
    {AK8_CTRL_CMD_TYPE, AK8_GET_TOPOLOGY_INFO, getTopologyInfo, &kTopologyRules},
    {AK8_CTRL_CMD_TYPE, AK8_GET_PCI_INFO, getPCIInfo, &kPciInfoRules, kFaultExempt},
    {AK8_CTRL_CMD_TYPE, AK8_OS_DEVICE_NAME, getOsDevicesName, &kOsDevicesRules},
    {AK8_CTRL_CMD_TYPE, AK8_GET_BOOT_DEVICE_INFO, getBootDeviceInfo, &kBootDevicesRules},
    {AK8_CTRL_CMD_TYPE, AK8_UPLOAD_CTRL_FLASH_IMAGES, uploadCI, &kUploadRules},
    {AK8_CTRL_CMD_TYPE, AK8_RESET_ADAPTER, resetAdapter},
    {AK8_CTRL_CMD_TYPE, AK8_FLASH_DRIVER_LIBRARY_VERSION_GET, getComponentInfo, &kComponentInfoRules, kUnvalidated},
    // The RT trace is not served, but passes the fault gate to say so.
    {AK8_CTRL_CMD_TYPE, AK8_RTTRACE_ALL, nullptr, nullptr, kFaultExempt},
    {AK8_CTRL_CMD_TYPE, AK8_READ_COMPONENT_IMAGE_DETAILS, readComponentImageDetails, &kImageDetailsRules, kUnvalidated},
    {AK8_CTRL_CMD_TYPE, AK8_LOG_MSG_TO_DIAG_BUFFER, nullptr, nullptr, kRefusedAsNoCtrlId},
    {AK8_CTRL_CMD_TYPE, AK8_GET_IOC_CHANGE_COUNT, getIOCChangeCount, &kIocChangeCountRules},
    {AK8_CTRL_CMD_TYPE, AK8_REFRESH_CTRL_CACHE, refreshCtrlCache},
    {AK8_CTRL_CMD_TYPE, AK8_REGISTER_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferRegister, &kDiagRegisterRules},
    {AK8_CTRL_CMD_TYPE, AK8_QUERY_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferQuery, &kDiagQueryRules},
    {AK8_CTRL_CMD_TYPE, AK8_REFRESH_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferRefresh, &kDiagRefreshRules},
    {AK8_CTRL_CMD_TYPE, AK8_UPLOAD_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferUpload, &kDiagUploadRules},
    {AK8_CTRL_CMD_TYPE, AK8_MANAGE_HOST_DIAGNOSTIC_BUFFER, SendDiagBufferManage, &kDiagManageRules},
    {AK8_PASSTHRU_CMD_TYPE, AK8_SCSI_PASSTHRU, sendSCSIPassthru, nullptr, 0, scsiCarriesSecrets},
    {AK8_PASSTHRU_CMD_TYPE, AK8_SMP_PASSTHRU, sendSMPPassthru},
    {AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, sendDCMDPassthru, &kDcmdRules, 0, dcmdCarriesSecrets},
    {AK8_PASSTHRU_CMD_TYPE, AK8_NVME_ENCAP_PASSTHRU, sendNVMEEncapPassthru, nullptr, 0, nvmeCarriesSecrets},
    {AK8_PASSTHRU_CMD_TYPE, AK8_MPI_CONFIG_PAGE_PASSTHRU, mpiCofigPagePassthru, &kConfigPageRules, 0,
     configPageCarriesSecrets},
    {AK8_PASSTHRU_CMD_TYPE, AK8_MPI_MSG_PASSTHRU, mpiMessagePassthru},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_SEQNUM, pelGetSequenceNumber, &kPelSequenceRules},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, pelGetCount, &kPelCountRules},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, pelGetLog},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_PRINT_STRINGS, pelGetPrintStrings, &kPelPrintStringsRules},
    {AK8_EVENT_CMD_TYPE, AK8_EVENT_CLEAR, pelClear},
    {AK8_EVENT_CMD_TYPE, AK8_BOOT_EVENT_ACKNOWLEDGE, pelAcknowledge, &kPelAcknowledgeRules},
};

const EntryRow* rowOf(const _AK8_LIB_CMD_PARAM_T* req)
{
    for (const EntryRow& row : kRows) {
        if (row.cmdType == req->cmdType && row.cmd == req->cmd)
            return &row;
    }
    return nullptr;
}

bool hasFlag(const EntryRow* row, U8 flag)
{
    return row != nullptr && (row->flags & flag) != 0;
}

U32 runRow(_AK8_LIB_CMD_PARAM_T* req, const EntryRow* row)
{
    if (!row || !row->handler)
        return AK8_STATUS_UNSUPPORTED_CMD;
    if (row->buffers)
        if (U32 refused = checkBuffers(*row->buffers, req))
            return refused;
    return row->handler(req);
}

bool carriesSecrets(const _AK8_LIB_CMD_PARAM_T* req, const EntryRow* row)
{
    return row != nullptr && row->secrets != nullptr && row->secrets(req);
}

void logSuccessfulBuffers(const _AK8_LIB_CMD_PARAM_T* req, const EntryRow* row)
{
    if (!debugLogWanted(AK8_LOG_INFO) && !debugHexDumpWanted(AK8_LOG_HEXDUMP))
        return;  // none of its lines would be written
    bool secret = carriesSecrets(req, row);
    for (U32 i = 0; i < req->numDataBufElements; ++i) {
        const _AK8_DATA_BUF_T& b = req->databuf[i];
        debugLog(AK8_LOG_INFO, "%s: databuf[%u] address 0x%llx length %u", "ProcessLibCommand8", i,
                 static_cast<unsigned long long>(b.address), b.length);
        if (!b.address)
            continue;
        if (secret) {
            debugLog(AK8_LOG_INFO, "%s: databuf[%u] carries secrets, not dumped", "ProcessLibCommand8", i);
            continue;
        }
        if (!debugHexDumpWanted(AK8_LOG_HEXDUMP))
            continue;  // nothing is dumped: its title is not made either
        char title[32];
        snprintf(title, sizeof title, "databuf[%u]", i);
        debugHexDump(AK8_LOG_HEXDUMP, title, reinterpret_cast<const void*>(static_cast<uintptr_t>(b.address)),
                     b.length);
    }
}

}  // namespace

U32 ak8RunCommand(_AK8_LIB_CMD_PARAM_T* req)
{
    return runRow(req, rowOf(req));
}

bool ak8RequestCarriesSecrets(const _AK8_LIB_CMD_PARAM_T* req)
{
    return carriesSecrets(req, rowOf(req));
}

U32 validateInput(_AK8_LIB_CMD_PARAM_T* req, AK8_CONTROLLER_T** ctrl)
{
    if (!req)
        return AK8_STATUS_NULL_REQUEST;
    return validate(req, rowOf(req), ctrl, nullptr);
}

U32 ProcessLibCommand8(_AK8_LIB_CMD_PARAM_T* req)
{
    if (!req)
        return AK8_STATUS_NULL_REQUEST;
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    const EntryRow* row = rowOf(req);  // found once: every step below reads it
    if (!isSystemInitDone() && !hasFlag(row, kBeforeInit))
        return rsp->AKStatus = AK8_STATUS_LIB_NOT_INITIALIZED;
    if (hasFlag(row, kRefusedAsNoCtrlId))
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;

    debugLog(AK8_LOG_INFO, "%s: Entry cmdType 0x%x cmd 0x%x", __func__, req->cmdType, req->cmd);
    // The response holds a status for at most this many buffers; a request with more
    // would have its statuses written past the response.
    if (req->numDataBufElements > AK8_MAX_BUFFER_STATUS) {
        debugLog(AK8_LOG_ERROR, "%s: %u data buffers, at most %u supported", __func__, req->numDataBufElements,
                 AK8_MAX_BUFFER_STATUS);
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    }
    AK8_CONTROLLER_T* ctrl = nullptr;
    bool rebased = false;
    U32 status = validate(req, row, &ctrl, &rebased);
    if (status) {
        if (rebased)
            restoreAddresses(req);
        debugLog(AK8_LOG_ERROR, "%s: validation failed 0x%x", __func__, status);
        return rsp->AKStatus = status;
    }

    if (runsUnvalidated(req, row)) {
        status = runRow(req, row);
        if (hasFlag(row, kLibraryGone))
            return 0;
        if (hasFlag(row, kAenRegistration) && status == AK8_AEN_INTERNAL_FAILURE)
            status = AK8_STATUS_AEN_REGISTRATION_FAILED;
    } else if (!ctrl) {
        status = AK8_STATUS_INVALID_CTRL_ID;
    } else {
        if (!hasFlag(row, kFaultExempt) && ctrl->adapterStat.state == AK8_ADAPTER_STATE_FAULT &&
            ctrl->adapterStat.condition == AK8_ADAPTER_CONDITION_UNRECOVERABLE) {
            status = AK8_STATUS_CTRL_NOT_OPERATIONAL;
        } else {
            U32 m = acquireMutex(getCtrlMutex(ctrl));
            if (m) {
                debugLog(AK8_LOG_WARN, "%s: controller mutex lock failed 0x%x", __func__, m);
                handleMutexFailure(m);
            }
            status = runRow(req, row);
            m = releaseMutex(getCtrlMutex(ctrl));
            if (m) {
                debugLog(AK8_LOG_WARN, "%s: controller mutex unlock failed 0x%x", __func__, m);
                handleMutexFailure(m);
            }
        }
    }

    if (status == 0 && req->numDataBufElements)
        logSuccessfulBuffers(req, row);
    if (rebased)
        restoreAddresses(req);
    debugLog(AK8_LOG_INFO, "%s: Exit cmdType 0x%x cmd 0x%x status 0x%x", __func__, req->cmdType, req->cmd, status);
    return rsp->AKStatus = status;
}
