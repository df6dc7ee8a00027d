// The MPI 3 configuration pages and IOC facts the library reads for its own use, and
// the IO unit control request.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"

namespace {

const char kBanner[] = "**********************************************************";
static_assert(sizeof kBanner == 59);

struct PageRead {
    const char* name;
    const char* title;
    U8 type;
    U8 number;
    U32 bytes;
    U32 address;
    U8 action;
    bool checked;  // a refused request becomes a failure record
};

U32 readPage(U32 ctrlId, const PageRead& p, void* page, U64 context, _AK8_RSP_STATUS_T* rsp,
             MPI3_STATUS_REPLY_DESCRIPTOR* callerReply, bool logAddress)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", p.name);
    auto* req = static_cast<MPI3_CONFIG_REQUEST*>(calloc(1, sizeof(MPI3_CONFIG_REQUEST)));
    if (!req) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpiConfigReq] memory allocation failed", p.name);
        if (p.checked && rsp)
            rsp->AKStatus = AK8_STATUS_NO_MEMORY;
        return AK8_STATUS_NO_MEMORY;
    }
    MPI3_STATUS_REPLY_DESCRIPTOR* reply = callerReply;
    if (!reply) {
        reply = static_cast<MPI3_STATUS_REPLY_DESCRIPTOR*>(calloc(1, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR)));
        if (!reply) {
            debugLog(AK8_LOG_ERROR, "%s: [pStatusReplyDescriptor] memory allocation failed", p.name);
            free(req);
            if (p.checked && rsp)
                rsp->AKStatus = AK8_STATUS_NO_MEMORY;
            return AK8_STATUS_NO_MEMORY;
        }
    }
    req->header.Function = MPI3_FUNCTION_CONFIG;
    req->PageNumber = p.number;
    req->PageType = p.type;
    req->Action = p.action;
    req->PageAddress = p.address;
    req->PageLength = static_cast<U16>(p.bytes / 4);
    if (logAddress)
        debugLog(AK8_LOG_INFO, "%s: PageAddress(Form:Handle) : 0x%x ", p.name, p.address);
    U32 status = getConfigurationPage(ctrlId, req, sizeof *req, page, p.bytes, reply, context, rsp);
    if (status == 0 && p.checked && (reply->IOCStatus & MPI3_IOCSTATUS_MASK)) {
        debugLog(AK8_LOG_ERROR, "%s: failed, pStatusReplyDescriptor->IOCStatus=0x%x retVal=0x%x", p.name,
                 reply->IOCStatus, AK8_STATUS_FW_IOC_CONFIG_PAGE);
        fillFailureRecord(rsp, *req, *reply);
        status = AK8_STATUS_FW_IOC_CONFIG_PAGE;
    } else if (status == 0) {
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        debugLog(AK8_LOG_INFO, p.title, ctrlId);
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        debugHexDump(AK8_LOG_HEXDUMP, p.name, page, p.bytes);
        debugLog(AK8_LOG_INFO, "IOC status = 0x%x", reply->IOCStatus);
    }
    free(req);
    if (!callerReply)
        free(reply);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", p.name, status);
    return status;
}

// Page addresses of the device-addressing readers: form 0 the next handle, the
// other listed form one device by its handle.
U32 formAddress(U8 form, U16 handle, U8 altForm, U32 altBase)
{
    if (form == 0)
        return handle;
    if (form == altForm)
        return altBase + handle;
    return 0;
}

}  // namespace

void fillFailureRecord(_AK8_RSP_STATUS_T* rsp, const MPI3_CONFIG_REQUEST& req,
                       const MPI3_STATUS_REPLY_DESCRIPTOR& reply)
{
    if (!rsp)
        return;
    rsp->AKStatus = AK8_STATUS_FW_IOC_CONFIG_PAGE;
    rsp->AKExtStat = AK8_STAT_EXT_CONFIG_PAGE_INFO;
    rsp->status.fwStatus.mpiFunction = MPI3_FUNCTION_CONFIG;
    rsp->status.fwStatus.IOCStatus = reply.IOCStatus;
    rsp->status.fwStatus.IOCLoginfo = reply.IOCLogInfo;
    _AK8_CONFIG_PAGE_INFO& info = rsp->status.fwStatus.extStatus.configPageInfo;
    memset(&info, 0, sizeof info);
    info.pageNumber = req.PageNumber;
    info.pageType = req.PageType;
    info.action = req.Action;
    info.pageAddress = req.PageAddress;
    info.pageLength = req.PageLength;
}

U32 getIOUnitPage0(U32 ctrlId, U32, void* page, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOUnitPage0", "*  IO Unit Page 0 Settings - MPI Adapter 0x%x", 0x00, 0, 24, 0, 2, false}, page,
                    0, rsp, nullptr, false);
}

U32 getIOUnitPage10(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOUnitPage10", "*  IO Unit Page 10 Settings - MPI Adapter 0x%x", 0x00, 10, 36, 0, 2, false},
                    page, context, rsp, nullptr, false);
}

U32 getSASIOUnitPage0(U32 ctrlId, void* page, U32 length, U8 action, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(
        ctrlId,
        {"getSASIOUnitPage0", "*  SAS IO Unit Page 0 Settings - MPI Adapter 0x%x", 0x20, 0, length, 0, action, true},
        page, context, rsp, nullptr, false);
}

U32 getPCIeIOUnitPage0(U32 ctrlId, void* page, U32 length, U8 action, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(
        ctrlId,
        {"getPCIeIOUnitPage0", "*  PCIe IO Unit Page 0 Settings - MPI Adapter 0x%x", 0x30, 0, length, 0, action, true},
        page, context, rsp, nullptr, false);
}

U32 getManPage0(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId, {"getManPage0", "*  Man Page 0 Settings - MPI Adapter 0x%x", 0x01, 0, 448, 0, 2, false},
                    page, context, rsp, nullptr, false);
}

U32 getManPage1(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId, {"getManPage1", "*  Man Page 1 Settings - MPI Adapter 0x%x", 0x01, 1, 528, 0, 2, false},
                    page, context, rsp, nullptr, false);
}

U32 getEnclosurePage0(U32 ctrlId, void* page, U16 handle, U8 form, MPI3_STATUS_REPLY_DESCRIPTOR* reply,
                      _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getEnclosurePage0", "*  Enclosure Page 0 Settings - MPI Adapter 0x%x", 0x11, 0, 40,
                     formAddress(form, handle, 1, 0x10000000), 2, false},
                    page, 0, rsp, reply, true);
}

U32 getSASExpanderPage0(U32 ctrlId, void* page, U16 handle, U8 form, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getSASExpanderPage0", "*  SAS Expander Page 0 Settings - MPI Adapter 0x%x", 0x21, 0, 64,
                     formAddress(form, handle, 1, 0x20000000), 2, true},
                    page, context, rsp, nullptr, true);
}

U32 getSASExpanderPage1(U32 ctrlId, U16 handle, void* page, U8 phy, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    U32 address = 0x10000000u + static_cast<U32>(phy) * 0x10000u + handle;
    return readPage(
        ctrlId,
        {"getSASExpanderPage1", "* SAS EXPANDER Page 1 Settings - MPI Adapter 0x%x", 0x21, 1, 48, address, 2, true},
        page, context, rsp, nullptr, true);
}

U32 getPCIeSwitchPage0(U32 ctrlId, void* page, U16 handle, U8 form, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getPCIeSwitchPage0", "*  PCIe Switch Page 0 Settings - MPI Adapter 0x%x", 0x31, 0, 32,
                     formAddress(form, handle, 1, 0x20000000), 2, true},
                    page, context, rsp, nullptr, true);
}

U32 getPCIeSwitchPage1(U32 ctrlId, U16 handle, void* page, U8 port, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    U32 address = 0x10000000u + static_cast<U32>(port) * 0x10000u + handle;
    return readPage(
        ctrlId,
        {"getPCIeSwitchPage1", "*  PCIe Switch Page 1 Settings - MPI Adapter 0x%x", 0x31, 1, 28, address, 2, true},
        page, context, rsp, nullptr, true);
}

U32 getIOUnitPage4(U32 ctrlId, U32, void* page, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOUnitPage4", "*  IO Unit Page 4 Settings - MPI Adapter 0x%x", 0x00, 4, 32, 0, 2, false}, page,
                    0, rsp, nullptr, false);
}

U32 getDevicePage0(U32 ctrlId, void* page, U16 handle, U8 form, MPI3_STATUS_REPLY_DESCRIPTOR* reply, U64 context,
                   _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getDevicePage0", "*  Device Page 0 Settings - MPI Adapter 0x%x", 0x12, 0, 64,
                     formAddress(form, handle, 2, 0x20000000), 2, false},
                    page, context, rsp, reply, true);
}

U32 getIOCPage0(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId, {"getIOCPage0", "*  IOC Page 0 Settings - MPI Adapter 0x%x", 0x02, 0, 28, 0, 2, true}, page,
                    context, rsp, nullptr, false);
}

U32 getIOCPage2(U32 ctrlId, void* page, _AK8_RSP_STATUS_T* rsp)
{
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    U32 status =
        readPage(ctrlId, {"getIOCPage2", "*  IOC Page 2 Settings - MPI Adapter 0x%x", 0x02, 2, 32, 0, 2, false}, page,
                 0, rsp, &reply, false);
    if (status == 0 && (reply.IOCStatus & MPI3_IOCSTATUS_MASK)) {
        debugLog(AK8_LOG_ERROR, " pStatusReplyDescriptor->IOCStatus - 0x%x pStatusReplyDescriptor->IOCLogInfo - 0x%x",
                 reply.IOCStatus, reply.IOCLogInfo);
        status = 0x40000000;
    }
    return status;
}

U32 getIOCFacts(U32 ctrlId, U32, MPI3_IOC_FACTS_DATA* facts, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    const char* name = "getIOCFacts";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    auto* reply = static_cast<MPI3_STATUS_REPLY_DESCRIPTOR*>(calloc(1, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR)));
    if (!reply) {
        debugLog(AK8_LOG_ERROR, "%s: [pStatusReplyDescriptor] memory allocation failed", name);
        return AK8_STATUS_NO_MEMORY;
    }
    auto* req = static_cast<MPI3_IOC_FACTS_REQUEST*>(calloc(1, sizeof(MPI3_IOC_FACTS_REQUEST)));
    if (!req) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpi3IOCFactsRequest] memory allocation failed", name);
        free(reply);
        return AK8_STATUS_NO_MEMORY;
    }
    req->header.Function = MPI3_FUNCTION_IOC_FACTS;
    U32 status =
        getConfigurationPage(ctrlId, req, sizeof *req, facts, sizeof(MPI3_IOC_FACTS_DATA), reply, context, rsp);
    if (status == 0 && facts) {
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        debugLog(AK8_LOG_INFO, "IOC Facts data - MPI Adapter 0x%x", ctrlId);
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        debugLog(AK8_LOG_INFO, "IOCFactsDataLength = 0x%x", facts->IOCFactsDataLength);
        debugLog(AK8_LOG_INFO, "FW version = %u.%u.%u.%u.%u", facts->FWVersionMajor, facts->FWVersionMinor,
                 facts->FWVersionUnit, facts->FWVersionDev, facts->FWVersionCustomer);
        debugLog(AK8_LOG_INFO, "IOCCapabilities = 0x%x IOCNumber = %u WhoInit = %u", facts->IOCCapabilities,
                 facts->IOCNumber, facts->WhoInit);
        debugLog(AK8_LOG_INFO, "IOCRequestFrameSize = %u ReplyFrameSize = %u IOCExceptions = 0x%x",
                 facts->IOCRequestFrameSize, facts->ReplyFrameSize, facts->IOCExceptions);
        debugLog(AK8_LOG_INFO, "Personality = %u Flags = 0x%x", facts->Flags & 0xF, facts->Flags);
    }
    free(req);
    free(reply);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
    return status;
}

U32 sendIOUnitControlReq(U32 ctrlId, MPI3_IOUNIT_CONTROL_REPLY* reply, U32 replySize, U64 context, U32* driverStatus,
                         MPI3_IOUNIT_CONTROL_REQUEST request)
{
    const char* name = "sendIOUnitControlReq";
    if (!reply) {
        debugLog(AK8_LOG_ERROR, "%s: pMpi3IOUnitControlReply is NULL\n", name);
        return AK8_STATUS_NULL_ARGUMENT;
    }
    if (replySize > sizeof(MPI3_IOUNIT_CONTROL_REPLY)) {
        debugLog(AK8_LOG_ERROR, "%s: iOUnitControlReplySize %u exceeds sizeof(MPI3_IOUNIT_CONTROL_REPLY) %u\n", name,
                 replySize, static_cast<U32>(sizeof(MPI3_IOUNIT_CONTROL_REPLY)));
        return AK8_STATUS_INVALID_PARAMETER;
    }
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    request.header.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
    // Room for a whole reply, so that its status fields can be read whatever size was asked for.
    U8 area[4 + sizeof(MPI3_IOUNIT_CONTROL_REPLY)] = {};
    AK8_BUF_ENTRY_LIST list{};
    list.numOfEntries = 1;
    list.bufEntry[0] = {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, replySize + 4, reinterpret_cast<uintptr_t>(area)};
    _AK8_RSP_STATUS_T local{};
    AK8_MPI_CMD_BLOCK block{};
    block.response = &local;
    block.ctrlId = ctrlId;
    block.requestLength = 16;
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(1);
    block.timeout = ctrl->cmdTimeout.mpi3FunctionTimeout;
    block.context = context;
    block.bufEntryList = &list;
    block.request = &request;
    U32 status = issueMpiCallToDriver(&block);
    debugLog(AK8_LOG_INFO, "MPI Reply Type = 0x%x", area[0]);
    memcpy(reply, area + 4, replySize);
    if (status && driverStatus)
        *driverStatus = local.comStatus;
    U16 ioc;
    memcpy(&ioc, area + 4 + MPI3_REPLY_IOCSTATUS_OFF, 2);
    if (ioc & MPI3_IOCSTATUS_MASK) {
        debugLog(AK8_LOG_ERROR, "%s: pMpiReply->IOCStatus 0x%x", name, ioc);
        status = 0x40000008;
    }
    return status;
}
