// MPI 3 messages and configuration pages from the library to a controller: the page
// transport, the caller's page and message passthrough, the component-image
// transfer messages and the DCMD header-exception list.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8LocalBuffer.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/MpiDevice.h"
#include "wire/MpiWire.h"
#include "wire/Qk8Opcodes.h"

namespace {

constexpr U32 kSgeBytes = 16;
constexpr U32 kMaxReplyLength = 0xFFFB;  // reply length + 4 must fit in 16 bits
constexpr U32 kReplyHeader = 4;

AK8_EXCEPTION_ROW row(U32 opcode, std::initializer_list<int> flags)
{
    AK8_EXCEPTION_ROW r{};
    r.opcode = opcode;
    for (int k : flags)
        r.flags[k] = 1;
    return r;
}

// Bytes of a reply area of `length` bytes after its 4-byte header; at least a full
// reply header, so that the status fields can always be read.
U32 replyAreaBytes(U32 length)
{
    return (length < 16 ? 16 : length) + kReplyHeader;
}

// Reply areas and entry lists of the usual sizes stay on the stack.
using ReplyArea = Ak8LocalBuffer<128 + kReplyHeader>;
using EntryList = Ak8LocalBuffer<ak8BufEntryListSize(8)>;

U32 configPageTransfer(const char* name, bool write, U32 ctrlId, void* request, U32 requestSize, void* data,
                       U32 dataLength, void* reply, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl) {
        debugLog(AK8_LOG_ERROR, "%s: Error:getSystemCtrl() ctrlId=0x%x ", name, ctrlId);
        return AK8_STATUS_INVALID_CTRL_ID;
    }
    Ak8LocalBuffer<ak8MpiCommandParamSize(3)> paramBytes(ak8MpiCommandParamSize(3));
    auto* param = paramBytes.as<AK8_MPI_COMMAND_PARAM_T>();
    param->ctrlId = ctrlId;
    param->numDataBufElements = 3;
    param->timeout = ctrl->cmdTimeout.mpi3FunctionTimeout;
    param->context = context;
    param->cmdRsp = rsp;
    param->databuf[0] = {{reinterpret_cast<uintptr_t>(request)}, requestSize, write ? AK8_DIR_WRITE : AK8_DIR_READ, {}};
    param->databuf[1] = {{reinterpret_cast<uintptr_t>(data)}, dataLength, 0, {}};
    param->databuf[2] = {{reinterpret_cast<uintptr_t>(reply)}, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR), 0, {}};
    U32 status = issueMpiPassthruCmd(param);
    if (write || status == 0) {
        debugHexDump(AK8_LOG_HEXDUMP, "MPI request", request, requestSize);
        // Security pages carry debug tokens: their data is never dumped.
        const bool secret =
            requestSize > offsetof(MPI3_CONFIG_REQUEST, PageType) &&
            static_cast<const U8*>(request)[offsetof(MPI3_CONFIG_REQUEST, PageType)] == MPI3_CONFIG_PAGETYPE_SECURITY;
        if (data && secret)
            debugLog(AK8_LOG_INFO, "%s: security page data not dumped", name);
        else if (data)
            debugHexDump(AK8_LOG_HEXDUMP, "MPI data", data, dataLength);
        if (reply)
            debugHexDump(AK8_LOG_HEXDUMP, "MPI reply", reply, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR));
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
    return status;
}

void freeTree(AK8_EXCEPTION_NODE* node)
{
    if (!node)
        return;
    freeTree(node->left);
    freeTree(node->right);
    debugLog(AK8_LOG_INFO, "%s: deleting opcode 0x%x", "exceptionHdrTableCleanUp", node->row.opcode);
    free(node);
}

// One CI download or upload message; `download` picks the entry type and the
// reply's reading.
U32 sendCIMessage(bool download, U32 ctrlId, const void* request, U32 requestSize, void* reply, U32 replyLength,
                  void* data, U64 context, U32* driverStatus)
{
    const char* name = download ? "sendMpiDownloadCI" : "sendMpiUploadCI";
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl) {
        debugLog(AK8_LOG_ERROR, "%s: Error:getSystemCtrl() nCtrlId=0x%x ", name, ctrlId);
        return AK8_STATUS_INVALID_CTRL_ID;
    }
    if (!request || requestSize < 28 || requestSize % 4 || !reply || replyLength > kMaxReplyLength)
        return AK8_STATUS_INVALID_PARAMETER;
    U32 entries = data ? 2 : 1;
    EntryList listBytes(ak8BufEntryListSize(entries));
    auto* list = listBytes.as<AK8_BUF_ENTRY_LIST>();
    if (!list) {
        debugLog(AK8_LOG_ERROR,
                 download ? "%s: [pBufEntryList] memory allocation failed"
                          : "%s: [pBufEntryList] memory allocation failed\n",
                 name);
        return AK8_STATUS_NO_MEMORY;
    }
    ReplyArea areaBytes(replyAreaBytes(replyLength));
    U8* area = areaBytes.as();
    if (!area) {
        debugLog(AK8_LOG_ERROR,
                 download ? "%s: [pAkMpiReplyBuf] memory allocation failed"
                          : "%s: [pAkMpiReplyBuf] memory allocation failed\n",
                 name);
        return AK8_STATUS_NO_MEMORY;
    }
    U32 segment;
    memcpy(&segment, static_cast<const U8*>(request) + 24, 4);
    list->numOfEntries = static_cast<U8>(entries);
    list->bufEntry[0] = {
        AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, replyLength + kReplyHeader, reinterpret_cast<uintptr_t>(area)};
    if (data)
        list->bufEntry[1] = {
            download ? AK8_BUF_TYPE_DATA_OUT : AK8_BUF_TYPE_DATA_IN, {}, segment, reinterpret_cast<uintptr_t>(data)};
    _AK8_RSP_STATUS_T local{};
    AK8_MPI_CMD_BLOCK block{};
    block.response = &local;
    block.ctrlId = ctrlId;
    block.requestLength = static_cast<U16>((requestSize - kSgeBytes) / 4);
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(entries);
    block.timeout = ctrl->cmdTimeout.mpi3FunctionTimeout;
    block.context = context;
    block.bufEntryList = list;
    block.request = const_cast<void*>(request);
    U32 status = issueMpiCallToDriver(&block);
    debugLog(AK8_LOG_INFO, "%s: MPI Reply Type = 0x%x", name, area[0]);
    if (download || status == 0)
        memcpy(reply, area + kReplyHeader, replyLength);
    if (status) {
        if (driverStatus)
            *driverStatus = local.comStatus;
    } else {
        U16 ioc;
        U32 off = download ? MPI3_REPLY_IOCSTATUS_OFF : 0;
        memcpy(&ioc, area + kReplyHeader + off, 2);
        if (ioc & MPI3_IOCSTATUS_MASK)
            status = download ? 0x40000005u : 0x4000000Au;
    }
    return status;
}

}  // namespace

const AK8_EXCEPTION_ROW AK8ExceptionList[AK8_EXCEPTION_ROW_COUNT] = {
    row(QK8_DCMD_QUERY_LIST_GET, {1}),
    row(QK8_DCMD_PR_PROP_GET, {2, 3, 4}),
    row(QK8_DCMD_PR_PROP_SET, {2}),
    row(QK8_DCMD_CSR_EXPORT, {1}),
    row(QK8_DCMD_SCHED_CC_PROP_GET, {2, 3, 4}),
    row(QK8_DCMD_SCHED_CC_PROP_SET, {2}),
    row(QK8_DCMD_HEADERLESS_01090200, {1}),
    row(QK8_DCMD_CTRL_SEC_KEY_ID_GET, {1}),
    row(QK8_DCMD_HEADERLESS_01090302, {1}),
    row(QK8_DCMD_CTRL_RE_KEY, {2}),
    row(QK8_DCMD_CTRL_SECRET_KEY_SET, {1}),
    row(QK8_DCMD_CTRL_DIAG_RUN, {1}),
    row(QK8_DCMD_PD_SEC_KEY_ID_GET, {1}),
    row(QK8_DCMD_HEADERLESS_020D0200, {2}),
    row(QK8_DCMD_PD_REPROVISION_PSID, {1}),
    row(QK8_DCMD_PD_LOCK_KEYS_APPLY, {4}),
    row(QK8_DCMD_PD_MIRROR_IO, {3}),
    row(QK8_DCMD_PD_POWER_STATE_SET, {1, 2}),
    row(QK8_DCMD_AUTO_CFG_SET_IMMEDIATE, {2, 3}),
    row(QK8_DCMD_HEADERLESS_0A010000, {1}),
    row(QK8_DCMD_PD_PERF_MON_STATUS_GET, {2, 3, 4, 5}),
};

AK8_EXCEPTION_NODE* convertExceptionListArrayToBST(const AK8_EXCEPTION_ROW* rows, int low, int high)
{
    if (!rows || high < low)
        return nullptr;
    int mid = (low + high) / 2;
    auto* node = static_cast<AK8_EXCEPTION_NODE*>(calloc(1, sizeof(AK8_EXCEPTION_NODE)));
    if (!node) {
        debugLog(AK8_LOG_ERROR, "%s: [node] Memory allocation failed", __func__);
        return nullptr;
    }
    node->row = rows[mid];
    node->left = convertExceptionListArrayToBST(rows, low, mid - 1);
    node->right = convertExceptionListArrayToBST(rows, mid + 1, high);
    return node;
}

AK8_EXCEPTION_NODE* buildExceptionListTree()
{
    return convertExceptionListArrayToBST(AK8ExceptionList, 0, static_cast<int>(AK8_EXCEPTION_ROW_COUNT) - 1);
}

void exceptionHdrTableCleanUp(AK8_EXCEPTION_NODE* root)
{
    freeTree(root);
}

void preOrder(const AK8_EXCEPTION_NODE* root)
{
    if (!root)
        return;
    debugLog(AK8_LOG_INFO, "opcode 0x%x", root->row.opcode);
    preOrder(root->left);
    preOrder(root->right);
}

U32 checkForHeader(U32 opcode, AK8_EXCEPTION_NODE** node)
{
    AK8_EXCEPTION_NODE* n = gAK8System.exceptionListTree;
    while (n && n->row.opcode != opcode)
        n = n->row.opcode > opcode ? n->left : n->right;
    if (n && node) {
        *node = n;
    } else if (node && *node) {
        debugLog(AK8_LOG_INFO, "%s: hdrEntry opcode 0x%x", __func__, (*node)->row.opcode);
    } else {
        debugLog(AK8_LOG_INFO, "%s: hdrEntry is NULL", __func__);
    }
    return 0;
}

U32 issueMpiPassthruCmd(AK8_MPI_COMMAND_PARAM_T* param)
{
    const char* name = "issueMpiPassthruCmd";
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(param->ctrlId, &ctrl);
    if (!ctrl) {
        debugLog(AK8_LOG_ERROR, "%s: Error:getSystemCtrl() pMpiCommandParam->ctrlId=0x%x ", name, param->ctrlId);
        return AK8_STATUS_INVALID_CTRL_ID;
    }
    EntryList listBytes(ak8BufEntryListSize(2));
    auto* list = listBytes.as<AK8_BUF_ENTRY_LIST>();
    if (!list) {
        debugLog(AK8_LOG_ERROR, "%s: [pBufEntryList] Memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    const _AK8_DATA_BUF_T& req = param->databuf[0];
    const _AK8_DATA_BUF_T& data = param->databuf[1];
    const _AK8_DATA_BUF_T& rep = param->databuf[2];
    if (rep.length < 1 || rep.length > kMaxReplyLength) {
        debugLog(AK8_LOG_ERROR,
                 "%s: Invalid databuf[2].length 0x%x (must be > 0 and fit in U16 MPI reply buffer header)", name,
                 rep.length);
        return AK8_STATUS_BUFFER_TOO_SHORT;
    }
    if (!rep.address) {
        debugLog(AK8_LOG_ERROR, "%s: databuf[2].u.address is NULL", name);
        return AK8_STATUS_INVALID_PARAMETER;
    }
    if (!req.address || req.length < kSgeBytes + 4 || req.length % 4)
        return AK8_STATUS_INVALID_PARAMETER;
    ReplyArea areaBytes(replyAreaBytes(rep.length));
    U8* area = areaBytes.as();
    if (!area) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpiReply] Memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    list->numOfEntries = 2;
    list->bufEntry[0] = {
        AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, rep.length + kReplyHeader, reinterpret_cast<uintptr_t>(area)};
    list->bufEntry[1] = {
        req.flags == AK8_DIR_WRITE ? AK8_BUF_TYPE_DATA_OUT : AK8_BUF_TYPE_DATA_IN, {}, data.length, data.address};
    AK8_MPI_CMD_BLOCK block{};
    block.response = param->cmdRsp;
    block.ctrlId = param->ctrlId;
    block.requestLength = static_cast<U16>((req.length - kSgeBytes) / 4);
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(2);
    block.timeout = param->timeout ? param->timeout : ctrl->cmdTimeout.mpi3FunctionTimeout;
    block.context = param->context;
    block.bufEntryList = list;
    block.request = ak8BufPtr(req);
    U32 status = issueMpiCallToDriver(&block);
    if (status == 0) {
        if (area[0] == AK8_REPLY_TYPE_STATUS_DESCRIPTOR)
            memcpy(ak8BufPtr(rep), area + kReplyHeader, rep.length);
        else
            status = AK8_STATUS_REPLY_TYPE_INVALID;
    }
    return status;
}

U32 getConfigurationPage(U32 ctrlId, void* request, U32 requestSize, void* data, U32 dataLength, void* reply,
                         U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return configPageTransfer("getConfigurationPage", false, ctrlId, request, requestSize, data, dataLength, reply,
                              context, rsp);
}

U32 setConfigurationPage(U32 ctrlId, void* request, U32 requestSize, void* data, U32 dataLength, void* reply,
                         U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return configPageTransfer("setConfigurationPage", true, ctrlId, request, requestSize, data, dataLength, reply,
                              context, rsp);
}

U32 mpiCofigPagePassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line, cleared the response and found
    // the information record and room for the page's header.
    const char* name = "mpiCofigPagePassthru";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    auto done = [&](U32 status) {
        rsp->AKStatus = status;
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
        return status;
    };
    U32 n = req->numDataBufElements;
    const _AK8_DATA_BUF_T& infoBuf = req->databuf[0];
    const _AK8_DATA_BUF_T& pageBuf = req->databuf[1];
    _AK8_CONFIG_PAGE_INFO info;
    memcpy(&info, ak8BufPtr(infoBuf), sizeof info);
    U32 v = validateAK8APIHeaderInfo(&info.header);
    if (v) {
        debugLog(AK8_LOG_ERROR, "%s: validateAK8APIHeaderInfo failed retVal=0x%x", name, v);
        return done(v);
    }
    if (info.header.availableSizeInBytes == 0 || info.header.availableSizeInBytes > infoBuf.length) {
        debugLog(AK8_LOG_ERROR, "%s: Incorrect length [availableSizeInBytes] [0x%x]", name,
                 info.header.availableSizeInBytes);
        return done(AK8_STATUS_INVALID_PARAMETER);
    }
    if (infoBuf.flags != AK8_DIR_WRITE) {
        debugLog(AK8_LOG_ERROR, "%s: buffer[0] data flag is invalid", name);
        return done(AK8_STATUS_WRONG_DIRECTION);
    }
    auto* mpiReq = static_cast<MPI3_CONFIG_REQUEST*>(calloc(1, sizeof(MPI3_CONFIG_REQUEST)));
    auto* reply = static_cast<MPI3_STATUS_REPLY_DESCRIPTOR*>(calloc(1, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR)));
    auto* page = static_cast<U8*>(calloc(1, pageBuf.length));
    auto release = [&] {
        free(mpiReq);
        free(reply);
        free(page);
    };
    if (!mpiReq || !reply || !page) {
        debugLog(AK8_LOG_ERROR,
                 !mpiReq  ? "%s: [pMpiConfigReq] memory allocation failed"
                 : !reply ? "%s: [pStatusReplyDescriptor] memory allocation failed"
                          : "%s: [pConfigPage] memory allocation failed",
                 name);
        release();
        return done(AK8_STATUS_NO_MEMORY);
    }
    mpiReq->header.Function = MPI3_FUNCTION_CONFIG;
    mpiReq->PageVersion = info.pageVersion;
    mpiReq->PageNumber = info.pageNumber;
    mpiReq->PageType = info.pageType;
    mpiReq->Action = info.action;
    mpiReq->PageAddress = info.pageAddress;
    mpiReq->PageLength = info.pageLength;
    U32 status;
    if (pageBuf.flags == AK8_DIR_READ) {
        status = getConfigurationPage(req->ctrlId, mpiReq, sizeof *mpiReq, page, pageBuf.length, reply,
                                      req->oemBufferAddress, rsp);
        if (status == 0 && !(reply->IOCStatus & MPI3_IOCSTATUS_MASK)) {
            memcpy(ak8BufPtr(pageBuf), page, pageBuf.length);
            AK8_CONFIG_PAGE_HEADER h;
            memcpy(&h, page, sizeof h);
            U32 pageBytes = static_cast<U32>(h.pageLength) * 4;
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS,
                            pageBytes < pageBuf.length ? pageBytes : pageBuf.length);
        }
    } else if (pageBuf.flags == AK8_DIR_WRITE) {
        memcpy(page, ak8BufPtr(pageBuf), pageBuf.length);
        status = setConfigurationPage(req->ctrlId, mpiReq, sizeof *mpiReq, page, pageBuf.length, reply,
                                      req->oemBufferAddress, rsp);
        if (status == 0 && !(reply->IOCStatus & MPI3_IOCSTATUS_MASK))
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, pageBuf.length);
    } else {
        release();
        return done(AK8_STATUS_INVALID_DIRECTION_PAGE);
    }
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, infoBuf.length);
    rsp->status.fwStatus.IOCStatus = reply->IOCStatus;
    rsp->status.fwStatus.IOCLoginfo = reply->IOCLogInfo;
    if (reply->IOCLogInfo || (reply->IOCStatus & MPI3_IOCSTATUS_MASK)) {
        rsp->AKExtStat = AK8_STAT_EXT_CONFIG_PAGE_INFO;
        _AK8_CONFIG_PAGE_INFO& echo = rsp->status.fwStatus.extStatus.configPageInfo;
        memset(&echo, 0, sizeof echo);
        echo.pageVersion = info.pageVersion;
        echo.pageNumber = info.pageNumber;
        echo.pageLength = info.pageLength;
        echo.pageType = info.pageType;
        echo.action = info.action;
        if (reply->IOCStatus & MPI3_IOCSTATUS_MASK)
            status = AK8_STATUS_FW_IOC_CONFIG_PAGE;
    }
    release();
    return done(status);
}

U32 mpiMessagePassthru(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "mpiMessagePassthru";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    memset(rsp, 0, sizeof *rsp);
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl) {
        debugLog(AK8_LOG_ERROR, "%s: Error:getSystemCtrl() ctrlID=0x%x ", name, req->ctrlId);
        return AK8_STATUS_INVALID_CTRL_ID;
    }
    U32 n = req->numDataBufElements;
    if (n == 0) {
        debugLog(AK8_LOG_ERROR, "%s: Invalid numDataBufElements %d, plcp->cmdRsp.AKStatus=0x%x", name, 0,
                 AK8_STATUS_NO_BUFFERS);
        return rsp->AKStatus = AK8_STATUS_NO_BUFFERS;
    }
    for (U32 i = 0; i < 4 && i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_ERROR, 0);
    const _AK8_DATA_BUF_T& frameBuf = req->databuf[0];
    if (!frameBuf.address || !frameBuf.length) {
        debugLog(AK8_LOG_ERROR, "%s: databuf[0] length 0x%x", name, frameBuf.length);
        return rsp->AKStatus = AK8_STATUS_BUFFER_MISSING;
    }
    if (frameBuf.flags != AK8_DIR_WRITE) {
        debugLog(AK8_LOG_ERROR, "%s: buffer[0] data flag is invalid", name);
        return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
    }
    U32 entries = n > 1 ? n - 1 : 1;
    EntryList listBytes(ak8BufEntryListSize(entries));
    auto* list = listBytes.as<AK8_BUF_ENTRY_LIST>();
    if (!list) {
        debugLog(AK8_LOG_ERROR, "%s: Exit [pBufEntryList] Memory allocation failed", name);
        return rsp->AKStatus = AK8_STATUS_NO_MEMORY;
    }
    // A request with only the frame has no reply buffer: its length counts as 0.
    U32 replyLength = n > 1 ? req->databuf[1].length : 0;
    auto finish = [&](U32 status) { return rsp->AKStatus = status; };
    if (replyLength < 1 || replyLength > kMaxReplyLength) {
        debugLog(AK8_LOG_ERROR,
                 "%s: Invalid plcp->databuf[1].length 0x%x (must be > 0 and fit in U16 MPI reply buffer header)", name,
                 replyLength);
        return finish(AK8_STATUS_BUFFER_TOO_SHORT);
    }
    const _AK8_DATA_BUF_T& replyBuf = req->databuf[1];
    if (!replyBuf.address) {
        debugLog(AK8_LOG_ERROR, "%s: plcp->databuf[1].u.address is NULL", name);
        return finish(AK8_STATUS_INVALID_PARAMETER);
    }
    ReplyArea areaBytes(replyAreaBytes(replyLength));
    U8* area = areaBytes.as();
    if (!area) {
        debugLog(AK8_LOG_ERROR, "%s: Exit [pAkMpiReplyBuf] memory allocation failed\n", name);
        return finish(AK8_STATUS_NO_MEMORY);
    }
    if (n < 2) {
        debugLog(AK8_LOG_ERROR, "%s: Exit Invalid data buffer count", name);
        return finish(AK8_STATUS_INVALID_PARAMETER);
    }
    U8 function = frameBuf.length >= 4 ? ak8BufPtr(frameBuf)[3] : 0;
    switch (function) {
    case MPI3_FUNCTION_IOC_FACTS:
    case MPI3_FUNCTION_IO_UNIT_CONTROL:
    case MPI3_FUNCTION_SCSI_TASK_MGMT:
    case MPI3_FUNCTION_TOOLBOX:
    case MPI3_FUNCTION_DIAG_BUFFER_MANAGE:
    case MPI3_FUNCTION_DIAG_BUFFER_UPLOAD:
        break;
    default:
        debugLog(AK8_LOG_ERROR, "%s: 1 Exit unsupported MPI3 Function:0x%x", name, function);
        return finish(AK8_STATUS_MPI_FUNCTION_NOT_ALLOWED);
    }
    bool noSge = function == MPI3_FUNCTION_IO_UNIT_CONTROL || function == MPI3_FUNCTION_DIAG_BUFFER_MANAGE;
    // The length in words must describe the frame exactly.
    if (frameBuf.length % 4 || (!noSge && frameBuf.length <= kSgeBytes)) {
        debugLog(AK8_LOG_ERROR, "%s: request frame of 0x%x bytes cannot be sent", name, frameBuf.length);
        return finish(AK8_STATUS_INVALID_PARAMETER);
    }
    U32 words = noSge ? frameBuf.length / 4 : (frameBuf.length - kSgeBytes) / 4;
    if (words > 0xFFFF)
        return finish(AK8_STATUS_INVALID_PARAMETER);

    list->numOfEntries = static_cast<U8>(entries);
    list->bufEntry[0] = {
        AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, replyLength + kReplyHeader, reinterpret_cast<uintptr_t>(area)};
    for (U32 i = 2; i < n; ++i) {
        const _AK8_DATA_BUF_T& b = req->databuf[i];
        U8 type = b.flags == AK8_DIR_READ ? AK8_BUF_TYPE_DATA_IN : b.flags == AK8_DIR_WRITE ? AK8_BUF_TYPE_DATA_OUT : 0;
        list->bufEntry[i - 1] = {type, {}, b.length, b.address};
    }
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    AK8_MPI_CMD_BLOCK block{};
    block.response = rsp;
    block.ctrlId = req->ctrlId;
    block.requestLength = static_cast<U16>(words);
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(entries);
    block.timeout = ctrl->cmdTimeout.mpi3FunctionTimeout;
    block.context = req->oemBufferAddress;
    block.bufEntryList = list;
    block.request = ak8BufPtr(frameBuf);
    U32 status = issueMpiCallToDriver(&block);
    if (status == 0 && (area[0] == AK8_REPLY_TYPE_STATUS_DESCRIPTOR || area[0] == AK8_REPLY_TYPE_FULL_REPLY)) {
        U16 ioc;
        U32 logInfo;
        const U8* r = area + kReplyHeader;
        if (area[0] == AK8_REPLY_TYPE_STATUS_DESCRIPTOR) {
            memcpy(&ioc, r, 2);
            memcpy(&logInfo, r + 4, 4);
        } else {
            memcpy(ak8BufPtr(replyBuf), r, replyLength);
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, replyLength);
            memcpy(&ioc, r + MPI3_REPLY_IOCSTATUS_OFF, 2);
            memcpy(&logInfo, r + MPI3_REPLY_IOCLOGINFO_OFF, 4);
        }
        U16 low = ioc & MPI3_IOCSTATUS_MASK;
        if (low != MPI3_IOCSTATUS_SUCCESS && low != MPI3_IOCSTATUS_SCSI_DATA_UNDERRUN) {
            rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
            rsp->status.fwStatus.mpiFunction = function;
            rsp->status.fwStatus.IOCStatus = ioc;
            rsp->status.fwStatus.IOCLoginfo = logInfo;
        } else {
            for (U32 i = 2; i < n; ++i) {
                // The driver may have shortened a buffer; it cannot lengthen it.
                U32 len = list->bufEntry[i - 1].length;
                if (len > req->databuf[i].length)
                    len = req->databuf[i].length;
                ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_SUCCESS, len);
            }
        }
    }
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, frameBuf.length);
    return finish(status);
}

U32 sendMpiDownloadCI(U32 ctrlId, const void* request, U32 requestSize, void* reply, U32 replyLength, void* data,
                      U64 context, U32* driverStatus)
{
    return sendCIMessage(true, ctrlId, request, requestSize, reply, replyLength, data, context, driverStatus);
}

U32 sendMpiUploadCI(U32 ctrlId, const void* request, U32 requestSize, void* reply, U32 replyLength, void* data,
                    U64 context, U32* driverStatus)
{
    return sendCIMessage(false, ctrlId, request, requestSize, reply, replyLength, data, context, driverStatus);
}
