// The controller list served to callers, and the commands that act on a controller
// as a PCI device or on its driver: PCI information, reset, change count, refresh.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8Transport.h"
#include "wire/Ak8Requests.h"
#include "wire/DriverBlocks.h"
#include "wire/MpiWire.h"
#include "wire/qk8/FieldNames.h"

namespace {

constexpr U32 kEntrySize = sizeof(_AK8_CTRL_INFO_T);
constexpr U32 kPciConfigBytes = 256;
constexpr U8 kPciCapPointer = 0x34;
constexpr U8 kPciInterruptLine = 0x3C;
constexpr U8 kPciExpressCapId = 0x10;
constexpr U32 kMaxCapabilities = 48;  // (256 - 64) / 4: more means the list loops

#pragma pack(push, 1)
struct AK8_PCI_INFORMATION {
    _AK8_API_HEADER header;
    U32 busNumber;
    U8 deviceNumber;
    U8 functionNumber;
    U8 interruptVector;
    U8 reserved;
    U8 pciHeaderInfo[64];
    U32 linkCapability;
    U16 linkStatusCapability;
    U8 reservedLink[2];
    U32 domainID;
    U8 reserved0[28];
};
#pragma pack(pop)
static_assert(sizeof(AK8_PCI_INFORMATION) == 120);
static_assert(offsetof(AK8_PCI_INFORMATION, busNumber) == 8);
static_assert(offsetof(AK8_PCI_INFORMATION, interruptVector) == 14);
static_assert(offsetof(AK8_PCI_INFORMATION, pciHeaderInfo) == 16);
static_assert(offsetof(AK8_PCI_INFORMATION, linkCapability) == 80);
static_assert(offsetof(AK8_PCI_INFORMATION, linkStatusCapability) == 84);
static_assert(offsetof(AK8_PCI_INFORMATION, domainID) == 88);

void setRemainingBuffers(_AK8_RSP_STATUS_T* rsp, U32 n)
{
    for (U32 i = 1; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
}

template <typename T>
T readAt(const U8* p, U32 off)
{
    T v;
    memcpy(&v, p + off, sizeof v);
    return v;
}

}  // namespace

bool ak8ApplyAdapterState(AK8_CONTROLLER_T* c, U8 adpState)
{
    switch (adpState) {
    case AK8_ADP_STATE_OPERATIONAL_0:
    case AK8_ADP_STATE_OPERATIONAL:
        c->adapterStat.state = AK8_ADAPTER_STATE_READY;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_GOOD;
        return true;
    case AK8_ADP_STATE_FAULTED:
        c->adapterStat.state = AK8_ADAPTER_STATE_FAULT;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_UNKNOWN;
        return true;
    case AK8_ADP_STATE_RESET_IN_PROGRESS:
        c->adapterStat.state = AK8_ADAPTER_STATE_RESET;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_UNKNOWN;
        return true;
    case AK8_ADP_STATE_UNRECOVERABLE:
        c->adapterStat.state = AK8_ADAPTER_STATE_FAULT;
        c->adapterStat.condition = AK8_ADAPTER_CONDITION_UNRECOVERABLE;
        return true;
    default:
        return false;
    }
}

void ak8RefineCondition(AK8_CONTROLLER_T* c, const MPI3_IOC_FACTS_DATA& facts, bool listFill)
{
    U16 cond = c->adapterStat.condition;
    switch (facts.IOCExceptions & 0x0700) {
    case 0x0000:
        if (listFill)
            cond = AK8_ADAPTER_CONDITION_GOOD;
        break;
    case 0x0100:
        cond = 1;
        break;
    case 0x0200:
        cond = 5;
        break;
    case 0x0300:
        cond = 6;
        break;
    case 0x0400:
        cond = 8;
        break;
    case 0x0500:
        cond = 9;
        break;
    case 0x0600:
        cond = 10;
        break;
    default:
        break;  // 0x0700: unchanged
    }
    cond = static_cast<U16>(cond | (facts.IOCExceptions & 0x2000));
    c->adapterStat.condition = cond;
}

U32 discoverCtrl(_AK8_LIB_CMD_PARAM_T* req)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    U32 status = discoverCtrlOnOS();
    for (U32 pos = 0; pos < gAK8System.m_ctrlEntryCount; ++pos) {
        AK8_CONTROLLER_T* c = nullptr;
        getSystemCtrlByPosition(pos, &c);
        if (!c)
            continue;
        const _AK8_ADAPTER_STAT& s = c->adapterStat;
        if (s.state == AK8_ADAPTER_STATE_UNKNOWN || s.state == AK8_ADAPTER_STATE_RESET ||
            (s.state == AK8_ADAPTER_STATE_FAULT && s.condition == AK8_ADAPTER_CONDITION_UNRECOVERABLE))
            debugLog(AK8_LOG_WARN, "%s: ctrl %u is dead, unknown or resetting (state %u condition 0x%x)", __func__,
                     c->m_id, s.state, s.condition);
        else
            debugLog(AK8_LOG_INFO, "%s: ctrl %u state %u condition 0x%x", __func__, c->m_id, s.state, s.condition);
        if (s.state == AK8_ADAPTER_STATE_READY && c->adapterMode == 0) {
            while (c->deviceNodeList) {
                AK8_DEVICE_NODE* next = c->deviceNodeList->next;
                free(c->deviceNodeList);
                c->deviceNodeList = next;
            }
            c->deviceNodeCount = 0;
        }
    }
    gAK8System.m_utilityType = req->cmdParam0.cmdParam_1b[0];
    req->cmdRsp.AKStatus = status;
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return status;
}

namespace {

// One entry with its keys while the list is ordered.
struct SortItem {
    _AK8_CTRL_INFO_T entry;
    U32 id;
    U32 position;
    U8 bus, device, function, segment;
};

// Orders the entries with valid ids by `key` (the position breaks ties, so equal keys keep
// their order) and leaves entries without a valid id where they are. The key arrays move
// with their entries. n log n; false when the working memory cannot be had.
template <typename Key>
bool orderValidEntries(_AK8_CTRL_INFO_T* list, U32 count, U32* ids, U8* bus, U8* device, U8* function, U8* segment,
                       Key key)
{
    auto* items = static_cast<SortItem*>(calloc(count ? count : 1, sizeof(SortItem)));
    auto* places = static_cast<U32*>(calloc(count ? count : 1, sizeof(U32)));
    if (!items || !places) {
        free(items);
        free(places);
        return false;
    }
    U32 n = 0;
    for (U32 i = 0; i < count; ++i) {
        if (!isCtrlIdValid(ids[i]))
            continue;
        items[n] = SortItem{list[i], ids[i], i, bus[i], device[i], function[i], segment[i]};
        places[n++] = i;
    }
    std::sort(items, items + n, [&](const SortItem& a, const SortItem& b) {
        auto ka = key(a), kb = key(b);
        return ka != kb ? ka < kb : a.position < b.position;
    });
    for (U32 k = 0; k < n; ++k) {
        U32 i = places[k];
        list[i] = items[k].entry;
        ids[i] = items[k].id;
        bus[i] = items[k].bus;
        device[i] = items[k].device;
        function[i] = items[k].function;
        segment[i] = items[k].segment;
    }
    free(items);
    free(places);
    return true;
}

}  // namespace

void SortCtrlListBasedOnSegmentNo(_AK8_CTRL_INFO_T* list, U32 count, U32* ids, U8* bus, U8* device, U8* function,
                                  U8* segment)
{
    if (!orderValidEntries(list, count, ids, bus, device, function, segment,
                           [](const SortItem& e) { return e.segment; }))
        debugLog(AK8_LOG_ERROR, "%s: memory allocation failed", __func__);
}

U32 SortCtrlListBasedOnBDF(_AK8_CTRL_INFO_T* list, U32 count)
{
    if (count < 2)
        return 0;
    auto* ids = static_cast<U32*>(calloc(count, sizeof(U32)));
    auto* keys = static_cast<U8*>(calloc(count, 4));
    if (!ids || !keys) {
        free(ids);
        free(keys);
        debugLog(AK8_LOG_ERROR, "%s: memory allocation failed", __func__);
        return AK8_STATUS_NO_MEMORY;
    }
    U8* bus = keys;
    U8* device = keys + count;
    U8* function = keys + 2 * count;
    U8* segment = keys + 3 * count;
    // The keys are those of the controller each entry names.
    for (U32 i = 0; i < count; ++i) {
        ids[i] = list[i].uID & 0xFFFFFF;
        AK8_CONTROLLER_T* c = nullptr;
        getSystemCtrl(ids[i], &c);
        if (!c) {
            ids[i] = AK8_INVALID_CTRL_ID;
            continue;
        }
        bus[i] = c->bus;
        device[i] = c->device;
        function[i] = c->function;
        segment[i] = c->segment;
    }
    // PCI order: segment, then bus, device and function, each compared only when the
    // ones before it are equal.
    bool sorted = orderValidEntries(list, count, ids, bus, device, function, segment, [](const SortItem& e) {
        return (static_cast<U32>(e.segment) << 24) | (static_cast<U32>(e.bus) << 16) |
               (static_cast<U32>(e.device) << 8) | e.function;
    });
    free(ids);
    free(keys);
    if (!sorted) {
        debugLog(AK8_LOG_ERROR, "%s: memory allocation failed", __func__);
        return AK8_STATUS_NO_MEMORY;
    }
    return 0;
}

U32 fillCtrlList(_AK8_LIB_CMD_PARAM_T* req, U8 fromRecords)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 idx = (req->cmdType == AK8_LIB_CMD_TYPE && req->cmd == AK8_INIT_LIB) ? 1 : 0;
    if (req->numDataBufElements <= idx)
        return 0;
    _AK8_DATA_BUF_T& b = req->databuf[idx];
    if (!b.address || b.length < sizeof(_AK8_ARRAY_HEADER_T))
        return 0;
    const U32 count = gAK8System.m_ctrlCount;
    auto* entries = static_cast<_AK8_CTRL_INFO_T*>(calloc(count ? count : 1, kEntrySize));
    if (!entries) {
        debugLog(AK8_LOG_ERROR, "%s: memory allocation failed", __func__);
        return AK8_STATUS_NO_MEMORY;
    }
    _AK8_ARRAY_HEADER_T head;
    head.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    head.availableNumberOfElements = static_cast<U16>(count);
    head.numberOfArrayElements = 0;
    head.sizeOfEachElementInBytes = kEntrySize;
    U32 capacity = (b.length - sizeof head) / kEntrySize;
    auto* out = ak8BufPtr(b);
    if (count == 0 || capacity == 0) {
        memcpy(out, &head, sizeof head);
        rsp->AKStatus = 0;
        rsp->dataBufStatus.dataBufStat.numberOfElements = req->numDataBufElements;
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, 0);
        free(entries);
        return 0;
    }
    MPI3_IOC_FACTS_DATA facts;
    U32 filled = 0;
    for (U32 pos = 0; pos < gAK8System.m_ctrlEntryCount && filled < count; ++pos) {
        AK8_CONTROLLER_T* c = nullptr;
        getSystemCtrlByPosition(pos, &c);
        if (!c || c->m_id == AK8_INVALID_CTRL_ID)
            continue;
        _AK8_CTRL_INFO_T& e = entries[filled++];
        e.uID = c->m_id & 0xFFFFFF;
        bool readFailed = false;
        U8 adp = 0;
        if (!fromRecords) {
            AK8_ADAPTER_INFO_T ai;
            memset(&ai, 0xFF, sizeof ai);  // a read whose status word failed leaves an unknown state
            if (getAK8AdapterInfo(c->m_id, &ai) != 0) {
                readFailed = true;
            } else {
                adp = ai.bytes[offsetof(AK8_DRV_ADAPTER_INFO, adp_state)];
                ak8ApplyAdapterState(c, adp);
            }
        }
        bool askFacts =
            fromRecords || readFailed || adp <= AK8_ADP_STATE_OPERATIONAL || adp > AK8_ADP_STATE_UNRECOVERABLE;
        if (c->adapterStat.state != AK8_ADAPTER_STATE_FAULT && askFacts) {
            _AK8_RSP_STATUS_T local;
            memset(&local, 0, sizeof local);
            memset(&facts, 0, sizeof facts);
            U32 r = getIOCFacts(c->m_id, 2, &facts, req->oemBufferAddress, &local);
            if (r == 0) {
                ak8RefineCondition(c, facts, true);
                e.personality = facts.Flags & 0xF;
                c->iocNumber = facts.IOCNumber;
            } else {
                debugLog(AK8_LOG_ERROR, "%s: IOC facts of ctrl %u failed 0x%x", __func__, c->m_id, r);
            }
        }
        e.adapterStat.state = c->adapterStat.state;
        e.adapterStat.condition = c->adapterStat.condition;
    }
    SortCtrlListBasedOnBDF(entries, filled);
    U32 copied = filled < capacity ? filled : capacity;
    head.numberOfArrayElements = static_cast<U16>(copied);
    memcpy(out, &head, sizeof head);
    memcpy(out + sizeof head, entries, copied * kEntrySize);
    rsp->dataBufStatus.dataBufStat.numberOfElements = req->numDataBufElements;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, sizeof head + copied * kEntrySize);
    free(entries);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return 0;
}

U32 getCtrlList(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has checked the output buffer and marked it failed.
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    U32 r = fillCtrlList(req, 0);
    // A list that could not be built is not reported as delivered.
    if (r)
        return rsp->AKStatus = r;
    rsp->AKStatus = 0;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    setRemainingBuffers(rsp, n);
    return 0;
}

U32 getPCIInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has checked the output buffer and marked it failed.
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    const _AK8_DATA_BUF_T& b = req->databuf[0];
    auto* cfg = static_cast<U8*>(calloc(1, kPciConfigBytes));
    if (!cfg)
        return rsp->AKStatus = AK8_STATUS_NO_MEMORY;
    AK8_CONTROLLER_T* c = nullptr;
    getSystemCtrl(req->ctrlId, &c);
    if (!c) {
        free(cfg);
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    }
    AK8_PCI_INFORMATION info;
    memset(&info, 0, sizeof info);
    info.busNumber = c->bus;
    info.deviceNumber = c->device;
    info.functionNumber = c->function;
    info.domainID = c->segment;
    U32 r = getPCIInfoFunc(req->ctrlId, cfg, kPciConfigBytes);
    if (r) {
        free(cfg);
        rsp->AKStatus = r;
        rsp->dataBufStatus.dataBufStat.numberOfElements = n;
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
        return r;
    }
    memcpy(info.pciHeaderInfo, cfg, sizeof info.pciHeaderInfo);
    info.interruptVector = cfg[kPciInterruptLine];
    // The capability list comes from the device: every pointer is checked to stay in
    // the configuration space, and a list that loops ends after as many steps as fit.
    U8 ptr = cfg[kPciCapPointer];
    for (U32 steps = 0; ptr && steps < kMaxCapabilities; ++steps) {
        if (ptr < 0x40 || ptr > kPciConfigBytes - 2)
            break;
        if (cfg[ptr] == kPciExpressCapId) {
            if (ptr + 0x14u <= kPciConfigBytes) {
                info.linkCapability = readAt<U32>(cfg, ptr + 0x0C);
                info.linkStatusCapability = readAt<U16>(cfg, ptr + 0x12);
            }
            break;
        }
        ptr = cfg[ptr + 1];
    }
    info.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    info.header.availableSizeInBytes = sizeof info;
    U32 len = b.length < sizeof info ? b.length : static_cast<U32>(sizeof info);
    memcpy(ak8BufPtr(b), &info, len);
    free(cfg);
    rsp->AKStatus = 0;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, len);
    setRemainingBuffers(rsp, n);
    return 0;
}

bool isCtrlResetAllowed(AK8_CONTROLLER_T* c)
{
    if (!c)
        return false;
    QK8_CTRL_PROPERTIES props{};
    Ak8DcmdRequest r(c->m_id, QK8_DCMD_CTRL_PROPERTIES_GET, 3);
    if (!r.ok())
        return false;
    r.buf(1, nullptr, 0, AK8_DIR_WRITE);
    r.buf(2, &props, sizeof props, AK8_DIR_READ);
    U32 s = sendDCMD(r.get());
    if (s || r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus)
        return false;
    return !qk8Field<kQk8CtrlPropertiesFieldTable>(&props, "OnOffProperties.flags.disableAutoOnlineCtrlReset") &&
           !qk8Field<kQk8CtrlPropertiesFieldTable>(&props, "OnOffProperties.flags.disableAllOnlineCtrlReset");
}

U32 resetAdapter(_AK8_LIB_CMD_PARAM_T* req)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    AK8_CONTROLLER_T* c = nullptr;
    getSystemCtrl(req->ctrlId, &c);
    if (!c)
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    if (!isCtrlResetAllowed(c)) {
        debugLog(AK8_LOG_ERROR, "%s: reset of ctrl %u not allowed", __func__, req->ctrlId);
        return rsp->AKStatus = 0x1000002D;
    }
    U32 com = 0;
    U32 status = callDriverforDiagReset(req->ctrlId, &com);
    rsp->comStatus = com;
    rsp->AKExtStat = 0;
    // A reset the controller did not take is answered as the IOC's failure, so that it
    // is told as any other request the controller could not take or keep.
    if (status == AK8_DRV_RET_BUSY_1 || status == AK8_DRV_RET_RESET_FAILED) {
        rsp->status.fwStatus.IOCStatus =
            status == AK8_DRV_RET_BUSY_1 ? MPI3_IOCSTATUS_BUSY : MPI3_IOCSTATUS_INTERNAL_ERROR;
        rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
        status = AK8_STATUS_FW_IOC_ERROR;
    }
    return rsp->AKStatus = status;
}

U32 getIOCChangeCount(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has checked the output buffer.
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    const _AK8_DATA_BUF_T& b = req->databuf[0];
    AK8_CONTROLLER_T* c = nullptr;
    getSystemCtrl(req->ctrlId, &c);
    if (!c)
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    U16 count = 0;
    U32 status = 0;
    if (getIOCChangeCountFunc(req->ctrlId, &count) != 0) {
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
        status = 0x1000002C;
    } else {
        U32 len = b.length < 2 ? b.length : 2;
        memcpy(ak8BufPtr(b), &count, len);
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, len);
    }
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    setRemainingBuffers(rsp, n);
    return rsp->AKStatus = status;
}

U32 refreshCtrlCache(_AK8_LIB_CMD_PARAM_T* req)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    auto* facts = static_cast<MPI3_IOC_FACTS_DATA*>(calloc(1, sizeof(MPI3_IOC_FACTS_DATA)));
    if (!facts)
        return rsp->AKStatus = AK8_STATUS_NO_MEMORY;
    AK8_CONTROLLER_T* c = nullptr;
    getSystemCtrl(req->ctrlId, &c);
    if (!c) {
        free(facts);
        return rsp->AKStatus = AK8_STATUS_INVALID_CTRL_ID;
    }
    U32 status = 0;
    if (getIOCFacts(req->ctrlId, 2, facts, req->oemBufferAddress, rsp) == 0) {
        c->replyFrameSize = facts->ReplyFrameSize;
        c->requestFrameSize = facts->IOCRequestFrameSize;
        c->adapterMode = facts->Flags & 0xF;
    } else {
        status = 0x10000034;
    }
    if (updateCommandResponseTimeouts(c) != 0 && !status)
        status = 0x10000032;
    if (gAK8Debug.eventPrintStrings && refreshPrintStringsTable(c) != 0 && !status)
        status = 0x10000033;
    free(facts);
    memset(rsp, 0, sizeof *rsp);
    return rsp->AKStatus = status;
}

U32 getNVMeBDFForNSPF(U32 ctrlId, AK8_ADAPTER_INFO_T* location)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    if (!isCtrlIdValid(ctrlId))
        return AK8_STATUS_INVALID_CTRL_ID;
    if (!location)
        return AK8_STATUS_NULL_ARGUMENT;
    constexpr U32 kFirst = sizeof(_AK8_ARRAY_HEADER_T) + AK8_CTRL_FUNC_INFO_SIZE;  // 104
    U8 info1[kFirst] = {}, pop1[kFirst] = {};
    auto send = [&](U8* info, U8* pop, U32 bytes) -> U32 {
        Ak8DcmdRequest r(ctrlId, QK8_DCMD_CTRL_FUNC_INFO_GET, 4);
        if (!r.ok())
            return AK8_STATUS_NO_MEMORY;
        r.buf(1, nullptr, 0, AK8_DIR_WRITE);
        r.buf(2, info, bytes, AK8_DIR_READ);
        r.buf(3, pop, bytes, AK8_DIR_READ);
        U32 s = ak8RunCommand(r.get());
        U16 fw = r.get()->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
        return fw ? fw : s;
    };
    U32 s = send(info1, pop1, kFirst);
    if (s)
        return s;
    _AK8_ARRAY_HEADER_T h;
    memcpy(&h, info1, sizeof h);
    const U8* info = info1;
    const U8* pop = pop1;
    U8* bigInfo = nullptr;
    U8* bigPop = nullptr;
    U32 bytes = kFirst;
    U32 elements = h.availableNumberOfElements ? 1 : 0;
    U32 stride = AK8_CTRL_FUNC_INFO_SIZE;
    if (h.availableNumberOfElements > 1) {
        stride = h.sizeOfEachElementInBytes;
        if (stride < AK8_CTRL_FUNC_STATUS_OFF + 4) {
            debugLog(AK8_LOG_ERROR, "%s: function element of %u bytes", __func__, stride);
            return AK8_STATUS_INVALID_PARAMETER;
        }
        bytes = h.availableNumberOfElements * stride + sizeof h;
        bigInfo = static_cast<U8*>(calloc(1, bytes));
        bigPop = static_cast<U8*>(calloc(1, bytes));
        if (!bigInfo || !bigPop) {
            free(bigInfo);
            free(bigPop);
            return AK8_STATUS_NO_MEMORY;
        }
        s = send(bigInfo, bigPop, bytes);
        if (s) {
            free(bigInfo);
            free(bigPop);
            return s;
        }
        memcpy(&h, bigInfo, sizeof h);
        info = bigInfo;
        pop = bigPop;
        elements = h.numberOfArrayElements;
        if (h.sizeOfEachElementInBytes >= AK8_CTRL_FUNC_STATUS_OFF + 4)
            stride = h.sizeOfEachElementInBytes;
    }
    for (U32 i = 0; i < elements; ++i) {
        U64 at = sizeof h + static_cast<U64>(i) * stride;
        if (at + AK8_CTRL_FUNC_STATUS_OFF + 4 > bytes)
            break;  // the firmware's count exceeds what arrived
        const U8* e = info + at;
        const U8* p = pop + at;
        if (!(readAt<U32>(e, AK8_CTRL_FUNC_STATUS_OFF) & 1) || !(readAt<U32>(p, AK8_CTRL_FUNC_STATUS_OFF) & 1))
            continue;
        U16 bdf = readAt<U16>(e, AK8_CTRL_FUNC_BDF_OFF);
        U16 bdfPop = readAt<U16>(p, AK8_CTRL_FUNC_BDF_OFF);
        U8* loc = location->bytes;
        if (bdfPop & 0x00FF)
            loc[offsetof(AK8_DRV_ADAPTER_INFO, pciBus)] = static_cast<U8>(bdf);
        U8& devFn = loc[offsetof(AK8_DRV_ADAPTER_INFO, pciDevFunc)];
        if (bdfPop & 0x1F00)
            devFn = static_cast<U8>((devFn & 0xE0) | ((bdf >> 8) & 0x1F));
        if (bdfPop & 0xE000)
            devFn = static_cast<U8>((devFn & 0x1F) | (((bdf >> 13) & 0x7) << 5));
        if (readAt<U16>(p, AK8_CTRL_FUNC_SEGMENT_OFF)) {
            U32 seg = readAt<U16>(e, AK8_CTRL_FUNC_SEGMENT_OFF);
            memcpy(loc + offsetof(AK8_DRV_ADAPTER_INFO, pciSegment), &seg, 4);
        }
        break;
    }
    free(bigInfo);
    free(bigPop);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", __func__);
    return 0;
}
