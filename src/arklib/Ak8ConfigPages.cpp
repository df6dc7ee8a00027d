// The MPI 3 configuration pages and IOC facts the library reads for its own use, and
// the IO unit control request.
#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/Bytes.h"
#include "wire/MpiPages.h"

namespace {

// 58 asterisks and the terminating zero; the assertion below holds the frame of the log titles to
// that length.
const char kBanner[] = "**********************************************************";
static_assert(sizeof kBanner == 59);

// One page field of a log line: a little-endian number of `width` bytes, or, with
// width 0, a text of `length` bytes.
struct PageField {
    const char* name;
    U16 offset;
    U8 width;
    U8 length;
};

// The value is logged as a 64-bit number, so a member may be at most 8 bytes wide; an array has to
// be listed element by element, as EventMasks is.
constexpr PageField pageNumber(const char* name, size_t offset, size_t size)
{
    return {name, static_cast<U16>(offset), static_cast<U8>(size), 0};
}
// Width 0 marks the field as text. The length is narrowed to 8 bits, so a text member must stay
// below 256 bytes.
constexpr PageField pageText(const char* name, size_t offset, size_t size)
{
    return {name, static_cast<U16>(offset), 0, static_cast<U8>(size)};
}

// Stringizing the member makes the struct's spelling the logged name, nested path included:
// DeviceSpecific.PcieFormat.PortNum is logged just so. Renaming a member therefore changes the
// log. The null pointer is only an operand of sizeof and is never read through.
#define PAGE_NUMBER(T, member) pageNumber(#member, offsetof(T, member), sizeof(((T*)nullptr)->member))
#define PAGE_TEXT(T, member) pageText(#member, offsetof(T, member), sizeof(((T*)nullptr)->member))

// Logs each field as a name and value line; a field beyond the bytes read is left out.
void logFields(const void* page, U32 bytes, const PageField* fields, size_t count)
{
    // Leaves before any field is decoded when the level is not wanted.
    if (!debugLogWanted(AK8_LOG_INFO))
        return;
    const U8* p = static_cast<const U8*>(page);
    for (size_t i = 0; i < count; ++i) {
        const PageField& f = fields[i];
        U32 size = f.width != 0 ? f.width : f.length;
        // With 24 bytes read, a 4-byte field at offset 20 is logged and one at offset 22 is
        // skipped. The loop goes on, so the order of a table does not matter.
        if (static_cast<U32>(f.offset) + size > bytes)
            continue;
        if (f.width == 0) {
            // Firmware text: only printable characters reach the log.
            char text[64] = {};
            U32 n = 0;
            // Ends at a zero byte, at the field's length or at 63 characters, whichever comes
            // first; the last byte of `text` stays zero as its terminator.
            for (; n < f.length && n < sizeof text - 1 && p[f.offset + n] != 0; ++n) {
                U8 c = p[f.offset + n];
                text[n] = c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
            }
            debugLog(AK8_LOG_INFO, "%s = %s", f.name, text);
            continue;
        }
        const U64 value = wireLe(p + f.offset, f.width);
        debugLog(AK8_LOG_INFO, "%s = 0x%llx", f.name, static_cast<unsigned long long>(value));
    }
}

// Takes the count from the array's type, so a table can grow without a number to keep in step.
template <size_t N>
void logFields(const void* page, U32 bytes, const PageField (&fields)[N])
{
    logFields(page, bytes, fields, N);
}

// Logged for the pages that have no field table of their own: the phy count pages and
// manufacturing page 1.
const PageField kHeaderFields[] = {
    PAGE_NUMBER(AK8_CONFIG_PAGE_HEADER, pageVersion),
    PAGE_NUMBER(AK8_CONFIG_PAGE_HEADER, pageNumber),
    PAGE_NUMBER(AK8_CONFIG_PAGE_HEADER, pageLength),
    PAGE_NUMBER(AK8_CONFIG_PAGE_HEADER, pageType),
};

// What a reader logs of its page after the title; `action` is the request's.
typedef void (*PageLogger)(const void* page, U32 bytes, U8 action);

// A page logged by its field table alone.
template <const auto& Fields>
void logTable(const void* page, U32 bytes, U8)
{
    // The table is a template argument, so each instance is a plain function that fits PageLogger
    // without carrying data. The array type survives and picks the overload that counts the
    // entries.
    logFields(page, bytes, Fields);
}

const PageField kIOUnitPage0Fields[] = {
    PAGE_NUMBER(MPI3_IO_UNIT_PAGE0, UniqueValue),
    PAGE_NUMBER(MPI3_IO_UNIT_PAGE0, NvdataVersionDefault),
    PAGE_NUMBER(MPI3_IO_UNIT_PAGE0, NvdataVersionPersistent),
};

// IO unit page 10 is logged by its IOC status alone.
void logNothing(const void*, U32, U8) {}

// `format` must take exactly one integer, the phy count.
void logPhyCount(const char* format, const void* page, U32 bytes, U8 action)
{
    logFields(page, bytes, kHeaderFields);
    // A header read brings no page body, so NumPhys is left out then; the size test covers a
    // caller's length that stops short of it.
    if (action != MPI3_CONFIG_ACTION_PAGE_HEADER && bytes >= sizeof(MPI3_IO_UNIT_PAGE0_HEAD))
        debugLog(AK8_LOG_INFO, format, static_cast<const MPI3_IO_UNIT_PAGE0_HEAD*>(page)->NumPhys);
}

void logSASIOUnitPage0(const void* page, U32 bytes, U8 action)
{
    logPhyCount("SAS NumPhys=0x%x ", page, bytes, action);
}

void logPCIeIOUnitPage0(const void* page, U32 bytes, U8 action)
{
    logPhyCount("PCIe NumPhys=0x%x ", page, bytes, action);
}

const PageField kManPage0Fields[] = {
    PAGE_TEXT(MPI3_MAN_PAGE0, ChipName),          PAGE_TEXT(MPI3_MAN_PAGE0, ChipRevision),
    PAGE_TEXT(MPI3_MAN_PAGE0, BoardName),         PAGE_TEXT(MPI3_MAN_PAGE0, BoardAssembly),
    PAGE_TEXT(MPI3_MAN_PAGE0, BoardTracerNumber),
};

void logManPage1(const void* page, U32 bytes, U8)
{
    logFields(page, bytes, kHeaderFields);
    // The VPD bytes go out as a dump at their own log level, and only when `bytes` covers the
    // whole page.
    if (bytes >= sizeof(MPI3_MAN_PAGE1))
        debugHexDump(AK8_LOG_HEXDUMP, "VPD", static_cast<const MPI3_MAN_PAGE1*>(page)->VPD,
                     sizeof(MPI3_MAN_PAGE1::VPD));
}

const PageField kEnclosurePage0Fields[] = {
    PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, EnclosureLogicalID), PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, Flags),
    PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, EnclosureHandle),    PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, NumSlots),
    PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, StartSlot),          PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, IOUnitPort),
    PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, EnclosureLevel),     PAGE_NUMBER(MPI3_ENCLOSURE_PAGE0, SEPDevHandle),
};

const PageField kSASExpanderPage0Fields[] = {
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, IOUnitPort), PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, EnclosureHandle),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, SASAddress), PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, DiscoveryStatus),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, DevHandle),  PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, ParentDevHandle),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, NumPhys),    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, SASLevel),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE0, Flags),
};

const PageField kSASExpanderPage1Fields[] = {
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, IOUnitPort),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, NumPhys),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, Phy),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, AttachedDevHandle),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, ExpanderDevHandle),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, NegotiatedLinkRate),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, PhyIdentifier),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, AttachedPhyIdentifier),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, PhyInfo),
    PAGE_NUMBER(MPI3_SAS_EXPANDER_PAGE1, AttachedDeviceInfo),
};

const PageField kPCIeSwitchPage0Fields[] = {
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, IOUnitPort),      PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, SwitchStatus),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, DevHandle),       PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, ParentDevHandle),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, NumPorts),        PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, PCIeLevel),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE0, EnclosureHandle),
};

const PageField kPCIeSwitchPage1Fields[] = {
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, IOUnitPort),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, Flags),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, NumPorts),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, PortNum),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, AttachedDevHandle),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, SwitchDevHandle),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, NegotiatedPortWidth),
    PAGE_NUMBER(MPI3_PCIE_SWITCH_PAGE1, NegotiatedLinkRate),
};

const PageField kIOUnitPage4Fields[] = {
    PAGE_NUMBER(MPI3_IO_UNIT_PAGE4, NumSensors),
    PAGE_NUMBER(MPI3_IO_UNIT_PAGE4, CurrentTemperature),
};

// The SAS/SATA fields for a SAS/SATA device, the PCIe fields for a PCIe one.
void logDevicePage0(const void* page, U32 bytes, U8)
{
    // These hold for every device form. The two tables after this one read the DeviceSpecific
    // part, which makes sense only under the matching form.
    static const PageField common[] = {
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DevHandle),  PAGE_NUMBER(MPI3_DEVICE_PAGE0, ParentDevHandle),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, Slot),       PAGE_NUMBER(MPI3_DEVICE_PAGE0, EnclosureHandle),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, WWID),       PAGE_NUMBER(MPI3_DEVICE_PAGE0, PersistentID),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, IOUnitPort), PAGE_NUMBER(MPI3_DEVICE_PAGE0, AccessStatus),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, Flags),      PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceForm),
    };
    static const PageField sasSata[] = {
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.SasSataFormat.SASAddress),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.SasSataFormat.Flags),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.SasSataFormat.DeviceInfo),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.SasSataFormat.PhyNum),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.SasSataFormat.AttachedPhyIdentifier),
    };
    static const PageField pcie[] = {
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.SupportedLinkRates),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.MaxPortWidth),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.NegotiatedPortWidth),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.NegotiatedLinkRate),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.PortNum),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.DeviceInfo),
        PAGE_NUMBER(MPI3_DEVICE_PAGE0, DeviceSpecific.PcieFormat.MaximumDataTransferSize),
    };
    logFields(page, bytes, common);
    // The whole page has to be there before DeviceForm may choose a table; a shorter read, like a
    // form other than 0 and 1, logs the common fields only.
    if (bytes < sizeof(MPI3_DEVICE_PAGE0))
        return;
    U8 form = static_cast<const MPI3_DEVICE_PAGE0*>(page)->DeviceForm;
    if (form == 0)
        logFields(page, bytes, sasSata);
    else if (form == 1)
        logFields(page, bytes, pcie);
}

const PageField kIOCPage0Fields[] = {
    PAGE_NUMBER(MPI3_IOC_PAGE0, VendorID),          PAGE_NUMBER(MPI3_IOC_PAGE0, DeviceID),
    PAGE_NUMBER(MPI3_IOC_PAGE0, RevisionID),        PAGE_NUMBER(MPI3_IOC_PAGE0, ClassCode),
    PAGE_NUMBER(MPI3_IOC_PAGE0, SubsystemVendorID), PAGE_NUMBER(MPI3_IOC_PAGE0, SubsystemID),
};

const PageField kIOCPage2Fields[] = {
    PAGE_NUMBER(MPI3_IOC_PAGE2, SASBroadcastPrimitiveMasks),
    PAGE_NUMBER(MPI3_IOC_PAGE2, SASNotifyPrimitiveMasks),
    PAGE_NUMBER(MPI3_IOC_PAGE2, EventMasks[0]),
    PAGE_NUMBER(MPI3_IOC_PAGE2, EventMasks[1]),
    PAGE_NUMBER(MPI3_IOC_PAGE2, EventMasks[2]),
    PAGE_NUMBER(MPI3_IOC_PAGE2, EventMasks[3]),
};

// How a checking reader logs a refusal, and how every reader logs its exit.
enum class Trace : U8 {
    plain,         // one failure line; "%s: Exit"
    withStatus,    // one failure line; "%s: Exit retVal=0x%x" (expander page 1, switch readers)
    expanderPage0  // the IOC status and log info lines; "%s: Exit retVal=0x%x"
};

// One page read described as data: each getter fills this in place, by position, and readPage does
// the rest. The order of the members is therefore part of every getter's call, and moving or
// inserting one shifts the values after it.
struct PageRead {
    const char* name;
    // Used as a printf format with the controller id as its argument, so it needs exactly one
    // integer conversion.
    const char* title;
    U8 type;
    U8 number;
    // Bytes to read into the caller's buffer. The request states them in 32-bit words, so 448
    // becomes 112, and a size that is no multiple of 4 is rounded down there.
    U32 bytes;
    U32 address;
    U8 action;
    bool checked;  // a refused request becomes a failure record
    PageLogger log;
    Trace trace;
};

// Sends one config request and logs the outcome. `callerReply`, when given, receives the reply and
// stays the caller's; otherwise a temporary one is used and freed here. The result is the
// transport's status, or AK8_STATUS_FW_IOC_CONFIG_PAGE when a checked page came back with an IOC
// status.
U32 readPage(U32 ctrlId, const PageRead& p, void* page, U64 context, _AK8_RSP_STATUS_T* rsp,
             MPI3_STATUS_REPLY_DESCRIPTOR* callerReply, bool logAddress)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", p.name);
    // Zeroed memory, so request fields not set below go out as 0.
    auto* req = static_cast<MPI3_CONFIG_REQUEST*>(calloc(1, sizeof(MPI3_CONFIG_REQUEST)));
    if (!req) {
        debugLog(AK8_LOG_ERROR, "%s: [pMpiConfigReq] memory allocation failed", p.name);
        // When memory runs out, only checked readers also note it in `rsp`; for the others the
        // return value is the sole report.
        if (p.checked && rsp)
            rsp->AKStatus = AK8_STATUS_NO_MEMORY;
        return AK8_STATUS_NO_MEMORY;
    }
    MPI3_STATUS_REPLY_DESCRIPTOR* reply = callerReply;
    if (!reply) {
        reply = static_cast<MPI3_STATUS_REPLY_DESCRIPTOR*>(calloc(1, sizeof(MPI3_STATUS_REPLY_DESCRIPTOR)));
        if (!reply) {
            debugLog(AK8_LOG_ERROR, "%s: [pStatusReplyDescriptor] memory allocation failed", p.name);
            // The request is the only thing owned at this point.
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
    // The transport can succeed while the firmware refuses the page, so both are looked at. Bits
    // of IOCStatus outside the mask do not make a failure. An unchecked reader goes on to the next
    // branch: it logs the page and the IOC status and returns 0.
    if (status == 0 && p.checked && (reply->IOCStatus & MPI3_IOCSTATUS_MASK)) {
        if (p.trace == Trace::expanderPage0) {
            debugLog(AK8_LOG_ERROR, "%s: failed, pStatusReplyDescriptor->IOCStatus=0x%x ", p.name, reply->IOCStatus);
            debugLog(AK8_LOG_ERROR, "%s: failed, pStatusReplyDescriptor->IOCLogInfo=0x%x ", p.name, reply->IOCLogInfo);
        } else {
            debugLog(AK8_LOG_ERROR, "%s: failed, pStatusReplyDescriptor->IOCStatus=0x%x retVal=0x%x", p.name,
                     reply->IOCStatus, AK8_STATUS_FW_IOC_CONFIG_PAGE);
        }
        // Has to run before the request and the reply are freed below, as it copies from both.
        ak8ConfigPageFailure(rsp, *req, *reply);
        status = AK8_STATUS_FW_IOC_CONFIG_PAGE;
    } else if (status == 0) {
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        debugLog(AK8_LOG_INFO, p.title, ctrlId);
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        // Without a page buffer only the title and the IOC status are logged.
        if (page)
            p.log(page, p.bytes, p.action);
        debugLog(AK8_LOG_INFO, "IOC status = 0x%x", reply->IOCStatus);
    }
    free(req);
    // The same condition as for the allocation: a caller's reply must survive this call.
    if (!callerReply)
        free(reply);
    if (p.trace == Trace::plain)
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", p.name);
    else
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", p.name, status);
    return status;
}

// Page addresses of the device-addressing readers: form 0 the next handle, the
// other listed form one device by its handle.
U32 formAddress(U8 form, U16 handle, U8 altForm, U32 altBase)
{
    // With altForm 1 and altBase 0x20000000, handle 0x0012 gives 0x12 for form 0 and 0x20000012
    // for form 1. The bases used below have their low 16 bits clear, so adding the handle never
    // disturbs the form bits.
    if (form == 0)
        return handle;
    if (form == altForm)
        return altBase + handle;
    // An unlisted form yields address 0, the same as form 0 with handle 0.
    return 0;
}

}  // namespace

// Turns a refused config request into the failure record: the reply gives the firmware's status
// and log info, the request tells which page was asked for. readPage calls it for checked readers.
// A null `rsp` means the caller wants no record.
void ak8ConfigPageFailure(_AK8_RSP_STATUS_T* rsp, const MPI3_CONFIG_REQUEST& req,
                          const MPI3_STATUS_REPLY_DESCRIPTOR& reply)
{
    if (!rsp)
        return;
    rsp->AKStatus = AK8_STATUS_FW_IOC_CONFIG_PAGE;
    rsp->AKExtStat = AK8_STAT_EXT_CONFIG_PAGE_INFO;
    rsp->status.fwStatus.mpiFunction = MPI3_FUNCTION_CONFIG;
    // Stored whole, while readPage tests only the masked bits.
    rsp->status.fwStatus.IOCStatus = reply.IOCStatus;
    rsp->status.fwStatus.IOCLoginfo = reply.IOCLogInfo;
    _AK8_CONFIG_PAGE_INFO& info = rsp->status.fwStatus.extStatus.configPageInfo;
    // Cleared first, so that members not assigned below do not keep what an earlier use of the
    // record left.
    memset(&info, 0, sizeof info);
    info.pageNumber = req.PageNumber;
    info.pageType = req.PageType;
    info.action = req.Action;
    info.pageAddress = req.PageAddress;
    // In 32-bit words, as the request has it, not in bytes.
    info.pageLength = req.PageLength;
}

// The size is fixed at 24 bytes, whatever the unnamed second parameter says, so `page` must have
// room for that.
U32 getIOUnitPage0(U32 ctrlId, U32, void* page, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOUnitPage0", "*  IO Unit Page 0 Settings - MPI Adapter 0x%x", 0x00, 0, 24, 0, 2, false,
                     logTable<kIOUnitPage0Fields>, Trace::plain},
                    page, 0, rsp, nullptr, false);
}

// `page` must hold 36 bytes; logNothing keeps its contents out of the log.
U32 getIOUnitPage10(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOUnitPage10", "*  IO Unit Page 10 Settings - MPI Adapter 0x%x", 0x00, 10, 36, 0, 2, false,
                     logNothing, Trace::plain},
                    page, context, rsp, nullptr, false);
}

// Length and action are the caller's, so one function serves both a header read and a read of the
// page. `length` should be a multiple of 4 and has to reach past NumPhys if that is to be logged.
U32 getSASIOUnitPage0(U32 ctrlId, void* page, U32 length, U8 action, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getSASIOUnitPage0", "*  SAS IO Unit Page 0 Settings - MPI Adapter 0x%x", 0x20, 0, length, 0,
                     action, true, logSASIOUnitPage0, Trace::plain},
                    page, context, rsp, nullptr, false);
}

// Works as getSASIOUnitPage0 does, with page type 0x30 in place of 0x20.
U32 getPCIeIOUnitPage0(U32 ctrlId, void* page, U32 length, U8 action, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getPCIeIOUnitPage0", "*  PCIe IO Unit Page 0 Settings - MPI Adapter 0x%x", 0x30, 0, length, 0,
                     action, true, logPCIeIOUnitPage0, Trace::plain},
                    page, context, rsp, nullptr, false);
}

// Asks for 448 bytes, so `page` must have room for all of them.
U32 getManPage0(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getManPage0", "*  Man Page 0 Settings - MPI Adapter 0x%x", 0x01, 0, 448, 0, 2, false,
                     logTable<kManPage0Fields>, Trace::plain},
                    page, context, rsp, nullptr, false);
}

// Asks for 528 bytes, 132 words in the request; `page` must have room for them.
U32 getManPage1(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getManPage1", "*  Man Page 1 Settings - MPI Adapter 0x%x", 0x01, 1, 528, 0, 2, false, logManPage1,
                     Trace::plain},
                    page, context, rsp, nullptr, false);
}

// An IOC refusal does not change the return value here, so a caller that steps through handles
// with form 0 has to look at `reply` to see it. `reply` may be null; readPage then uses one of its
// own.
U32 getEnclosurePage0(U32 ctrlId, void* page, U16 handle, U8 form, MPI3_STATUS_REPLY_DESCRIPTOR* reply,
                      _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getEnclosurePage0", "*  Enclosure Page 0 Settings - MPI Adapter 0x%x", 0x11, 0, 40,
                     formAddress(form, handle, 1, 0x10000000), 2, false, logTable<kEnclosurePage0Fields>, Trace::plain},
                    page, 0, rsp, reply, true);
}

// Handle 0x0009 is sent as 0x20000009 with form 1 and as 9 with form 0. The read is checked: a
// refusal returns AK8_STATUS_FW_IOC_CONFIG_PAGE, with the details in `rsp`.
U32 getSASExpanderPage0(U32 ctrlId, void* page, U16 handle, U8 form, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(
        ctrlId,
        {"getSASExpanderPage0", "*  SAS Expander Page 0 Settings - MPI Adapter 0x%x", 0x21, 0, 64,
         formAddress(form, handle, 1, 0x20000000), 2, true, logTable<kSASExpanderPage0Fields>, Trace::expanderPage0},
        page, context, rsp, nullptr, true);
}

U32 getSASExpanderPage1(U32 ctrlId, U16 handle, void* page, U8 phy, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    // The phy goes into bits 16 to 23 and the handle into the low 16: phy 3 of handle 0x0021 gives
    // 0x10030021. Neither part can carry into the other.
    U32 address = 0x10000000u + static_cast<U32>(phy) * 0x10000u + handle;
    return readPage(ctrlId,
                    {"getSASExpanderPage1", "* SAS EXPANDER Page 1 Settings - MPI Adapter 0x%x", 0x21, 1, 48, address,
                     2, true, logTable<kSASExpanderPage1Fields>, Trace::withStatus},
                    page, context, rsp, nullptr, true);
}

// Addressed and checked like getSASExpanderPage0, but a refusal is logged in one line instead of
// two.
U32 getPCIeSwitchPage0(U32 ctrlId, void* page, U16 handle, U8 form, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(
        ctrlId,
        {"getPCIeSwitchPage0", "*  PCIe Switch Page 0 Settings - MPI Adapter 0x%x", 0x31, 0, 32,
         formAddress(form, handle, 1, 0x20000000), 2, true, logTable<kPCIeSwitchPage0Fields>, Trace::withStatus},
        page, context, rsp, nullptr, true);
}

U32 getPCIeSwitchPage1(U32 ctrlId, U16 handle, void* page, U8 port, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    // The same layout as for expander page 1, with the port in place of the phy: port 2 of handle
    // 0x000A gives 0x1002000A.
    U32 address = 0x10000000u + static_cast<U32>(port) * 0x10000u + handle;
    return readPage(ctrlId,
                    {"getPCIeSwitchPage1", "*  PCIe Switch Page 1 Settings - MPI Adapter 0x%x", 0x31, 1, 28, address, 2,
                     true, logTable<kPCIeSwitchPage1Fields>, Trace::withStatus},
                    page, context, rsp, nullptr, true);
}

U32 getIOUnitPage4(U32 ctrlId, U32, void* page, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOUnitPage4", "*  IO Unit Page 4 Settings - MPI Adapter 0x%x", 0x00, 4, 32, 0, 2, false,
                     logTable<kIOUnitPage4Fields>, Trace::plain},
                    page, 0, rsp, nullptr, false);
}

// The by-handle form is 2 here, not 1 as for enclosures, expanders and switches; form 1 would be
// sent as address 0. As with the enclosure page, an IOC refusal has to be read from `reply`.
U32 getDevicePage0(U32 ctrlId, void* page, U16 handle, U8 form, MPI3_STATUS_REPLY_DESCRIPTOR* reply, U64 context,
                   _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getDevicePage0", "*  Device Page 0 Settings - MPI Adapter 0x%x", 0x12, 0, 64,
                     formAddress(form, handle, 2, 0x20000000), 2, false, logDevicePage0, Trace::plain},
                    page, context, rsp, reply, true);
}

// Checked, unlike IOC page 2: a refusal fills `rsp` and returns AK8_STATUS_FW_IOC_CONFIG_PAGE.
U32 getIOCPage0(U32 ctrlId, U32, void* page, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    return readPage(ctrlId,
                    {"getIOCPage0", "*  IOC Page 0 Settings - MPI Adapter 0x%x", 0x02, 0, 28, 0, 2, true,
                     logTable<kIOCPage0Fields>, Trace::plain},
                    page, context, rsp, nullptr, false);
}

U32 getIOCPage2(U32 ctrlId, void* page, _AK8_RSP_STATUS_T* rsp)
{
    // Passed in so that the IOC status outlives readPage; the page is read unchecked and the
    // status is judged here instead.
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    U32 status = readPage(ctrlId,
                          {"getIOCPage2", "*  IOC Page 2 Settings - MPI Adapter 0x%x", 0x02, 2, 32, 0, 2, false,
                           logTable<kIOCPage2Fields>, Trace::plain},
                          page, 0, rsp, &reply, false);
    // A refusal gets a code of its own, and the page details are not put into `rsp` as they are
    // for checked readers.
    if (status == 0 && (reply.IOCStatus & MPI3_IOCSTATUS_MASK)) {
        debugLog(AK8_LOG_ERROR, " pStatusReplyDescriptor->IOCStatus - 0x%x pStatusReplyDescriptor->IOCLogInfo - 0x%x",
                 reply.IOCStatus, reply.IOCLogInfo);
        status = 0x40000000;
    }
    return status;
}

namespace {

const PageField kIOCFactsFields[] = {
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, IOCFactsDataLength),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, FWVersionMajor),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, FWVersionMinor),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, FWVersionUnit),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, FWVersionDev),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, FWVersionCustomer),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, IOCCapabilities),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, IOCNumber),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, WhoInit),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxMSIxVectors),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxOutstandingRequests),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, IOCRequestFrameSize),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, ReplyFrameSize),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, IOCExceptions),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxPersistentID),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, SGEModifierMask),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, SGEModifierValue),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, SGEModifierShift),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, ProtocolFlags),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxSASInitiators),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxDataLength),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxSASExpanders),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxEnclosures),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MinDevHandle),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxDevHandle),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxPCIeSwitches),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxNVMe),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxHostDrives),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxOperationalRequestQueues),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxOperationalReplyQueues),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, ShutdownTimeout),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, DiagFDLSize),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, DiagTraceSize),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, MaxHostPCIeSwitches),
    PAGE_NUMBER(MPI3_IOC_FACTS_DATA, Flags),
};

}  // namespace

// The facts are no configuration page, so this bypasses readPage and its PageRead, yet it sends
// its own request type through the same getConfigurationPage.
U32 getIOCFacts(U32 ctrlId, U32, MPI3_IOC_FACTS_DATA* facts, U64 context, _AK8_RSP_STATUS_T* rsp)
{
    const char* name = "getIOCFacts";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    MPI3_STATUS_REPLY_DESCRIPTOR reply{};
    MPI3_IOC_FACTS_REQUEST req{};
    req.header.Function = MPI3_FUNCTION_IOC_FACTS;
    U32 status =
        getConfigurationPage(ctrlId, &req, sizeof req, facts, sizeof(MPI3_IOC_FACTS_DATA), &reply, context, rsp);
    if (status == 0 && facts) {
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        debugLog(AK8_LOG_INFO, "IOC Facts data - MPI Adapter 0x%x", ctrlId);
        debugLog(AK8_LOG_INFO, "%s", kBanner);
        logFields(facts, sizeof *facts, kIOCFactsFields);
        // Only the low four bits count: Flags of 0x13 logs 0x3.
        debugLog(AK8_LOG_INFO, "Personality = 0x%x", facts->Flags & 0xF);
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit retVal=0x%x", name, status);
    return status;
}

// Sends an IO unit control request straight to the driver and copies `replySize` bytes of the
// reply out. The request comes by value, so setting Function below does not touch the caller's
// copy. An IOC failure in the reply replaces the driver's status as the result.
U32 sendIOUnitControlReq(U32 ctrlId, MPI3_IOUNIT_CONTROL_REPLY* reply, U32 replySize, U64 context, U32* driverStatus,
                         MPI3_IOUNIT_CONTROL_REQUEST request)
{
    const char* name = "sendIOUnitControlReq";
    if (!reply) {
        debugLog(AK8_LOG_ERROR, "%s: pMpi3IOUnitControlReply is NULL\n", name);
        return AK8_STATUS_NULL_ARGUMENT;
    }
    // Bounds the copy out of `area`, which has room for one whole reply behind its 4-byte prefix.
    if (replySize > sizeof(MPI3_IOUNIT_CONTROL_REPLY)) {
        debugLog(AK8_LOG_ERROR, "%s: iOUnitControlReplySize %u exceeds sizeof(MPI3_IOUNIT_CONTROL_REPLY) %u\n", name,
                 replySize, static_cast<U32>(sizeof(MPI3_IOUNIT_CONTROL_REPLY)));
        return AK8_STATUS_INVALID_PARAMETER;
    }
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    // The pointer started out null, so a null here means that no controller was found for the id.
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    request.Function = MPI3_FUNCTION_IO_UNIT_CONTROL;
    // Room for a whole reply, so that its status fields can be read whatever size was asked for.
    U8 area[4 + sizeof(MPI3_IOUNIT_CONTROL_REPLY)] = {};
    AK8_BUF_ENTRY_LIST list{};
    list.numOfEntries = 1;
    // The 4 extra bytes are the prefix in front of the reply, whose first byte is the reply type
    // logged below; a `replySize` of 20 asks for 24.
    list.bufEntry[0] = {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, replySize + 4, reinterpret_cast<uintptr_t>(area)};
    _AK8_RSP_STATUS_T local{};
    AK8_MPI_CMD_BLOCK block{};
    // This call takes no response record from its caller, so the driver's goes into a local one,
    // of which only comStatus is passed on.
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
    // Copied even when the call failed. `area` started out zeroed, so bytes that were not written
    // reach the caller as 0.
    memcpy(reply, area + 4, replySize);
    // Written only on a failed call; otherwise the caller's variable keeps its old value.
    if (status && driverStatus)
        *driverStatus = local.comStatus;
    U16 ioc;
    // Copied out because a U16 inside a byte array need not be aligned. If nothing was written
    // there, it is still 0 and counts as no failure.
    memcpy(&ioc, area + 4 + MPI3_REPLY_IOCSTATUS_OFF, 2);
    if (ioc & MPI3_IOCSTATUS_MASK) {
        debugLog(AK8_LOG_ERROR, "%s: pMpiReply->IOCStatus 0x%x", name, ioc);
        status = 0x40000008;
    }
    return status;
}
