// The persistent event log commands 0x300 to 0x305: one MPI PEL request per action,
// the common reading of a PEL reply, and the log command that merges the firmware's
// log with the host driver's recent events.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/events/Ak8Events.h"
#include "wire/Address.h"

namespace {

constexpr U32 kSgeBytes = 16;
constexpr U32 kReplyHeader = 4;
constexpr U32 kMaxReplyLength = 0xFFFB;
constexpr U32 kDriverListBytes = 8192;

constexpr U32 kInputMin = sizeof(_AK8_EVENT_IN);
constexpr U32 kCountMin = sizeof(_AK8_EVENT_COUNT);
constexpr U32 kInfoListMin = sizeof(_AK8_EVENT_INFO_LIST);
constexpr U32 kDescListMin = 16;
constexpr U32 kArgListMin = 20;
constexpr U32 kFmtListMin = 16;

U16 iocError(const MPI3_PEL_REPLY& r)
{
    return r.IOCStatus & MPI3_IOCSTATUS_MASK;
}

// One PEL action: the request of `length` bytes, a 28-byte reply, and the data in.
U32 sendAction(U32 ctrlId, MPI3_PEL_REQUEST& request, U32 length, MPI3_PEL_REPLY* reply, void* data, U32 dataLength,
               U32* comStatus, U64 context)
{
    request.Function = MPI3_FUNCTION_PERSISTENT_EVENT_LOG;
    U32 buffers = data ? 3 : reply ? 2 : 1;
    alignas(8) U8 raw[ak8MpiCommandParamSize(3)] = {};
    auto* p = reinterpret_cast<AK8_MPI_COMMAND_PARAM_T*>(raw);
    p->ctrlId = ctrlId;
    p->numDataBufElements = buffers;
    p->timeout = 0;
    p->context = context;
    p->databuf[0] = {{addr(&request)}, length, AK8_DIR_WRITE, {}};
    if (reply)
        p->databuf[1] = {{addr(reply)}, sizeof *reply, AK8_DIR_READ, {}};
    if (data)
        p->databuf[2] = {{addr(data)}, dataLength, AK8_DIR_READ, {}};
    return issuePELCmd(p, comStatus);
}

// The reading of a PEL reply every handler shares; returns the status stored.
U32 applyReply(_AK8_RSP_STATUS_T* rsp, U32 actionStatus, U32 com, const MPI3_PEL_REPLY& r)
{
    if (actionStatus) {
        rsp->AKStatus = actionStatus;
        rsp->comStatus = com;
    } else if (iocError(r)) {
        rsp->AKStatus = AK8_STATUS_FW_PEL;
        rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
    } else {
        rsp->AKStatus = 0;
    }
    if (r.IOCLogInfo)
        rsp->AKExtStat = AK8_STAT_EXT_NO_TASK_STATUS;
    if (r.PELogStatus)
        rsp->AKExtStat = AK8_STAT_EXT_PEL;
    rsp->status.fwStatus.IOCStatus = r.IOCStatus;
    rsp->status.fwStatus.IOCLoginfo = r.IOCLogInfo;
    rsp->status.fwStatus.extStatus.pelStat.PELogStatus = r.PELogStatus;
    rsp->comStatus = com;
    return rsp->AKStatus;
}

// An input record whose header is there: the header sound and no larger than the
// buffer, the buffer written.
U32 checkInputRecord(const _AK8_DATA_BUF_T& b, U32 minimum)
{
    const auto* h = ak8BufPtr<const _AK8_API_HEADER>(b);
    if (U32 v = validateAK8APIHeaderInfo(h))
        return v;
    if (h->availableSizeInBytes == 0 || b.length < minimum)
        return AK8_STATUS_BUFFER_TOO_SHORT;
    if (b.length < h->availableSizeInBytes)
        return AK8_STATUS_INVALID_PARAMETER;
    if (b.flags != AK8_DIR_WRITE)
        return AK8_STATUS_WRONG_DIRECTION;
    return 0;
}

// An input record: present, its header there and sound.
U32 checkInput(const _AK8_DATA_BUF_T& b, U32 minimum)
{
    if (!b.address || !b.length)
        return AK8_STATUS_BUFFER_MISSING;
    if (b.length < sizeof(_AK8_API_HEADER))
        return AK8_STATUS_BUFFER_TOO_SHORT;  // the header itself is not there
    return checkInputRecord(b, minimum);
}

U32 checkOutput(const _AK8_DATA_BUF_T& b, U32 minimum)
{
    if (!b.address || !b.length)
        return AK8_STATUS_BUFFER_MISSING;
    if (b.length < minimum)
        return AK8_STATUS_BUFFER_TOO_SHORT;
    if (b.flags != AK8_DIR_READ)
        return AK8_STATUS_WRONG_DIRECTION;
    return 0;
}

U32 finish(_AK8_RSP_STATUS_T* rsp, U32 status, const char* name)
{
    if (status)
        debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", name, status);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
    return rsp->AKStatus = status;
}

void markFilled(_AK8_API_HEADER* h, U32 size)
{
    h->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    h->availableSizeInBytes = size;
}

// ---- Walking the packed lists ----

struct Element {
    U32 offset;
    U32 size;
};

enum class ListKind { Info, Desc, Args, Fmt };

// The elements of a list as they lie, each inside the bytes the list says it uses.
std::vector<Element> elementsOf(ListKind kind, const U8* list, U32 size)
{
    std::vector<Element> out;
    if (!list || size < 8)
        return out;
    if (kind == ListKind::Info) {
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, list, sizeof h);
        U32 n = std::min<U32>(h.numberOfArrayElements, (size - 8) / sizeof(_AK8_EVENT_INFO));
        for (U32 i = 0; i < n; ++i)
            out.push_back({8 + i * static_cast<U32>(sizeof(_AK8_EVENT_INFO)), sizeof(_AK8_EVENT_INFO)});
        return out;
    }
    _AK8_API_HEADER h;
    memcpy(&h, list, sizeof h);
    U32 used = std::min(h.availableSizeInBytes, size);
    U32 at = 8;
    while (at + 4 <= used) {
        U32 elem = 0;
        if (kind == ListKind::Desc) {
            U16 len;
            memcpy(&len, list + at, 2);
            elem = 4u + len;
        } else if (kind == ListKind::Fmt) {
            elem = 4u + list[at];
        } else {
            if (at + 8 > used)
                break;
            memcpy(&elem, list + at + 4, 4);
            if (elem < 8)
                break;
        }
        if (elem > used - at)
            break;
        out.push_back({at, elem});
        at += elem;
    }
    return out;
}

U32 seqOf(const U8* infoList, U32 index)
{
    _AK8_EVENT_INFO e;
    memcpy(&e, infoList + 8 + index * sizeof e, sizeof e);
    return e.seqNumber;
}

struct Source {
    AK8_EVENT_LISTS lists;
    std::vector<U8> info, desc, args, fmt;
    U32 events = 0;

    void allocate(const AK8_EVENT_LISTS& like, U32 fixedSize)
    {
        auto make = [&](std::vector<U8>& v, U8* callerList, U32 callerSize, U8** list, U32* listSize) {
            if (!callerList || !callerSize)
                return;
            v.assign(fixedSize ? fixedSize : callerSize, 0);
            *list = v.data();
            *listSize = static_cast<U32>(v.size());
        };
        make(info, like.info, like.infoSize, &lists.info, &lists.infoSize);
        make(desc, like.desc, like.descSize, &lists.desc, &lists.descSize);
        make(args, like.args, like.argsSize, &lists.args, &lists.argsSize);
        make(fmt, like.fmt, like.fmtSize, &lists.fmt, &lists.fmtSize);
    }
    void count() { events = static_cast<U32>(elementsOf(ListKind::Info, lists.info, lists.infoSize).size()); }
};

// Copies one list of the two sources into the caller's list in sequence order (one
// event per sequence number, the log's) as far as whole elements fit; returns the
// sizes of the elements kept.
std::vector<U32> mergeList(ListKind kind, const Source& log, const U8* logList, U32 logSize, const Source& drv,
                           const U8* drvList, U32 drvSize, U8* out, U32 outSize)
{
    std::vector<Element> a = elementsOf(kind, logList, logSize);
    std::vector<Element> b = elementsOf(kind, drvList, drvSize);
    U32 na = std::min<U32>(static_cast<U32>(a.size()), log.events);
    U32 nb = std::min<U32>(static_cast<U32>(b.size()), drv.events);
    std::vector<U32> kept;
    U32 i = 0, j = 0, used = 8;
    while (i < na || j < nb) {
        // An event the driver holds that the log holds too is listed once, as the
        // log's persistent copy.
        if (i < na && j < nb && seqOf(log.lists.info, i) == seqOf(drv.lists.info, j)) {
            ++j;
            continue;
        }
        bool takeLog = i < na && (j >= nb || seqOf(log.lists.info, i) < seqOf(drv.lists.info, j));
        const Element& e = takeLog ? a[i] : b[j];
        const U8* from = takeLog ? logList : drvList;
        if (e.size > outSize - used)
            break;
        memcpy(out + used, from + e.offset, e.size);
        used += e.size;
        kept.push_back(e.size);
        if (takeLog)
            ++i;
        else
            ++j;
    }
    return kept;
}

}  // namespace

// ---- The request path and the actions ----

U32 issuePELCmd(AK8_MPI_COMMAND_PARAM_T* p, U32* comStatus)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    if (!p || p->numDataBufElements < 1 || !p->databuf[0].address)
        return AK8_STATUS_NULL_ARGUMENT;
    bool hasReply = p->numDataBufElements >= 2;
    bool hasData = p->numDataBufElements >= 3;
    const _AK8_DATA_BUF_T& request = p->databuf[0];
    U32 replyLength = hasReply ? p->databuf[1].length : 0;
    if (hasReply) {
        if (replyLength < 1 || replyLength > kMaxReplyLength) {
            debugLog(AK8_LOG_ERROR, "%s: reply length 0x%x", __func__, replyLength);
            return AK8_STATUS_BUFFER_TOO_SHORT;
        }
        if (!p->databuf[1].address)
            return AK8_STATUS_INVALID_PARAMETER;
    }
    U32 entries = p->numDataBufElements - 1;
    auto* list = static_cast<AK8_BUF_ENTRY_LIST*>(calloc(1, ak8BufEntryListSize(entries ? entries : 1)));
    U8* area = hasReply ? static_cast<U8*>(calloc(1, replyLength + kReplyHeader)) : nullptr;
    if (!list || (hasReply && !area)) {
        free(list);
        free(area);
        debugLog(AK8_LOG_ERROR, "%s: memory allocation failed", __func__);
        return AK8_STATUS_NO_MEMORY;
    }
    list->numOfEntries = static_cast<U8>(entries);
    if (hasReply)
        list->bufEntry[0] = {AK8_BUF_TYPE_MPI_REPLY_OR_STATUS, {}, replyLength + kReplyHeader, addr(area)};
    if (hasData)
        list->bufEntry[1] = {AK8_BUF_TYPE_DATA_IN, {}, p->databuf[2].length, p->databuf[2].address};
    _AK8_RSP_STATUS_T local{};
    AK8_MPI_CMD_BLOCK block{};
    block.response = &local;
    block.ctrlId = p->ctrlId;
    // A request with data ends in an SGL the driver builds; it is not sent.
    block.requestLength = static_cast<U16>((hasData ? request.length - kSgeBytes : request.length) / 4);
    block.messageType = 2;
    block.listSize = ak8BufEntryListSize(entries);
    block.timeout = p->timeout;
    block.context = p->context;
    block.bufEntryList = list;
    block.request = ak8BufPtr(request);
    U32 status = issueMpiCallToDriver(&block);
    if (status) {
        if (comStatus)
            *comStatus = local.comStatus;
    } else if (hasReply) {
        memcpy(ak8BufPtr(p->databuf[1]), area + kReplyHeader, replyLength);
    }
    free(area);
    free(list);
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit status=0x%x", __func__, status);
    return status;
}

U32 pelGetSequenceNumberAction(U32 ctrlId, MPI3_PEL_SEQ* seq, MPI3_PEL_REPLY* reply, U32* comStatus, U64 context)
{
    MPI3_PEL_REQUEST r{};
    r.Action = MPI3_PEL_ACTION_GET_SEQNUM;
    return sendAction(ctrlId, r, MPI3_PEL_REQ_LEN_GET_SEQNUM, reply, seq, sizeof *seq, comStatus, context);
}

U32 pelGetCountAction(U32 ctrlId, const _AK8_EVENT_IN* in, U32* count, MPI3_PEL_REPLY* reply, U32* comStatus,
                      U64 context)
{
    MPI3_PEL_REQUEST r{};
    r.Action = MPI3_PEL_ACTION_GET_COUNT;
    r.SequenceNumber = in->startingSeqNumber;
    r.Locale = in->eventLocale;
    r.Class = in->eventClass;
    return sendAction(ctrlId, r, MPI3_PEL_REQ_LEN_GET_COUNT, reply, count, sizeof *count, comStatus, context);
}

U32 pelClearAction(U32 ctrlId, MPI3_PEL_REPLY* reply, U32* comStatus, U64 context)
{
    MPI3_PEL_REQUEST r{};
    r.Action = MPI3_PEL_ACTION_MARK_CLEAR;  // ClearType (byte 12) 0
    return sendAction(ctrlId, r, MPI3_PEL_REQ_LEN_CLEAR, reply, nullptr, 0, comStatus, context);
}

U32 pelGetLogAction(U32 ctrlId, const _AK8_EVENT_IN* in, void* log, U32 logLength, MPI3_PEL_REPLY* reply,
                    U32* comStatus, U64 context)
{
    MPI3_PEL_REQUEST r{};
    r.Action = MPI3_PEL_ACTION_GET_LOG;
    r.SequenceNumber = in->startingSeqNumber;
    r.Locale = in->eventLocale;
    r.Class = in->eventClass;
    return sendAction(ctrlId, r, MPI3_PEL_REQ_LEN_GET_LOG, reply, log, logLength, comStatus, context);
}

U32 pelGetPrintStringsAction(U32 ctrlId, U16 startIndex, void* strings, MPI3_PEL_REPLY* reply, U32* comStatus,
                             U64 context)
{
    MPI3_PEL_REQUEST r{};
    r.Action = MPI3_PEL_ACTION_GET_PRINT_STRINGS;
    r.Locale = startIndex;  // StartIndex shares the locale's place
    return sendAction(ctrlId, r, MPI3_PEL_REQ_LEN_PRINT_STRINGS, reply, strings, MPI3_PEL_PRINT_STRING_PAGE_BYTES,
                      comStatus, context);
}

U32 pelAckAction(U32 ctrlId, U32 sequenceNumber, U8 safeModeExit, MPI3_PEL_REPLY* reply, U32* comStatus, U64 context)
{
    MPI3_PEL_REQUEST r{};
    r.Action = MPI3_PEL_ACTION_ACKNOWLEDGE;
    r.SequenceNumber = sequenceNumber;
    if (safeModeExit)
        r.MsgFlags = safeModeExit;
    return sendAction(ctrlId, r, MPI3_PEL_REQ_LEN_ACK, reply, nullptr, 0, comStatus, context);
}

bool isEvtMasksValid(U16 locale, U16 eventClass)
{
    debugLog(AK8_LOG_INFO, "%s: event locale 0x%X class 0x%X", __func__, locale, eventClass);
    return eventClass < AK8_EVENT_CLASS_COUNT;
}

bool filterEvent(const _AK8_EVENT_IN* in, const _AK8_EVENT_INFO* e)
{
    return e->seqNumber >= in->startingSeqNumber && e->eventClass >= in->eventClass &&
           (e->eventLocale & in->eventLocale) != 0;
}

// ---- Handlers ----

U32 pelGetSequenceNumber(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and checked the output buffer.
    const char* name = "pelGetSequenceNumber";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    memset(rsp, 0, sizeof *rsp);
    MPI3_PEL_SEQ seq{};
    MPI3_PEL_REPLY reply{};
    U32 com = 0;
    U32 s = pelGetSequenceNumberAction(req->ctrlId, &seq, &reply, &com, req->oemBufferAddress);
    U32 status = applyReply(rsp, s, com, reply);
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    if (s == 0 && !iocError(reply)) {
        auto* out = ak8BufPtr<_AK8_EVENT_SEQ_NUM>(req->databuf[0]);
        markFilled(&out->header, sizeof *out);
        out->newest = seq.Newest;
        out->oldest = seq.Oldest;
        out->clear = seq.Clear;
        out->shutdown = seq.Shutdown;
        out->boot = seq.Boot;
        out->lastAcknowledged = seq.LastAcknowledged;
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    }
    return finish(rsp, status, name);
}

U32 pelGetCount(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and found both buffers and the
    // input's header.
    const char* name = "pelGetCount";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    if (U32 v = checkInputRecord(req->databuf[0], kInputMin))
        return finish(rsp, v, name);
    if (U32 v = checkOutput(req->databuf[1], kCountMin))
        return finish(rsp, v, name);
    memset(rsp, 0, sizeof *rsp);
    _AK8_EVENT_IN in;
    memcpy(&in, ak8BufPtr(req->databuf[0]), sizeof in);
    U32 count = 0;
    MPI3_PEL_REPLY reply{};
    U32 com = 0;
    U32 s = pelGetCountAction(req->ctrlId, &in, &count, &reply, &com, req->oemBufferAddress);
    U32 status = applyReply(rsp, s, com, reply);
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    if (s == 0 && !iocError(reply)) {
        auto* out = ak8BufPtr<_AK8_EVENT_COUNT>(req->databuf[1]);
        markFilled(&out->header, sizeof *out);
        out->eventCount = count;
        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[1].length);
    }
    return finish(rsp, status, name);
}

U32 pelClear(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "pelClear";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    memset(rsp, 0, sizeof *rsp);
    MPI3_PEL_REPLY reply{};
    U32 com = 0;
    U32 s = pelClearAction(req->ctrlId, &reply, &com, req->oemBufferAddress);
    U32 status = applyReply(rsp, s, com, reply);
    rsp->dataBufStatus.dataBufStat.numberOfElements = req->numDataBufElements;
    return finish(rsp, status, name);
}

U32 pelAcknowledge(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and found the input's header.
    const char* name = "pelAcknowledge";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    if (U32 v = checkInputRecord(req->databuf[0], sizeof(_AK8_BOOT_EVENT_IN)))
        return finish(rsp, v, name);
    memset(rsp, 0, sizeof *rsp);
    _AK8_BOOT_EVENT_IN in;
    memcpy(&in, ak8BufPtr(req->databuf[0]), sizeof in);
    MPI3_PEL_REPLY reply{};
    U32 com = 0;
    U32 s = pelAckAction(req->ctrlId, in.sequenceNumber, in.safeModeExit, &reply, &com, req->oemBufferAddress);
    U32 status = applyReply(rsp, s, com, reply);
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    if (status == 0)
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    return finish(rsp, status, name);
}

U32 pelGetPrintStrings(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has written the entry line and checked both output lists.
    const char* name = "pelGetPrintStrings";
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    memset(rsp, 0, sizeof *rsp);
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_ERROR, 0);
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    U8* strings = ak8BufPtr(req->databuf[0]);
    U8* maps = ak8BufPtr(req->databuf[1]);
    U32 stringsRoom = req->databuf[0].length;
    U32 mapsRoom = req->databuf[1].length;
    auto* stringsHeader = reinterpret_cast<_AK8_API_HEADER*>(strings);
    auto* mapsHeader = reinterpret_cast<_AK8_API_HEADER*>(maps);
    for (_AK8_API_HEADER* h : {stringsHeader, mapsHeader}) {
        h->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_ERROR);
        h->availableSizeInBytes = 8;
    }
    std::vector<U8> page(MPI3_PEL_PRINT_STRING_PAGE_BYTES);
    MPI3_PEL_REPLY reply{};
    U32 com = 0;
    U32 start = req->cmdParam0.cmdParam_2b[0];
    bool full = false;
    U32 s = 0;
    while (!full && start <= 0xFFFF) {
        std::fill(page.begin(), page.end(), 0);
        reply = {};
        s = pelGetPrintStringsAction(req->ctrlId, static_cast<U16>(start), page.data(), &reply, &com,
                                     req->oemBufferAddress);
        if (s || iocError(reply)) {
            U32 status = applyReply(rsp, s, com, reply);
            ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_ERROR, 0);
            return finish(rsp, status, name);
        }
        for (_AK8_API_HEADER* h : {stringsHeader, mapsHeader})
            h->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
        MPI3_PEL_PRINT_STRING_LIST head;
        memcpy(&head, page.data(), sizeof head);
        U32 at = sizeof head;
        U32 next = start + 1;
        for (U32 k = 0; k < head.NumPrintStrings && !full; ++k) {
            MPI3_PEL_PRINT_STRING ps;
            if (at + sizeof ps > page.size())
                break;  // a count past the page
            memcpy(&ps, page.data() + at, sizeof ps);
            U32 mapBytes = 4u * ps.NumArgMap;
            if (at + sizeof ps + mapBytes + ps.StringLength > page.size()) {
                debugLog(AK8_LOG_ERROR, "%s: print string 0x%x reaches past its page", name, ps.LogCode);
                break;
            }
            U32 stringElem = 8u + ps.StringLength;
            U32 mapElem = 4u + mapBytes;
            U32 usedS = stringsHeader->availableSizeInBytes;
            U32 usedM = mapsHeader->availableSizeInBytes;
            bool fitsS = stringElem <= stringsRoom - usedS;
            bool fitsM = mapElem <= mapsRoom - usedM;
            if (!fitsS || !fitsM) {
                if (!fitsS)
                    stringsHeader->availableSizeInBytes = stringsRoom;
                if (!fitsM)
                    mapsHeader->availableSizeInBytes = mapsRoom;
                full = true;
                break;
            }
            U8* se = strings + usedS;
            memset(se, 0, 8);
            memcpy(se, &ps.LogCode, 2);
            memcpy(se + 4, &ps.StringLength, 2);
            memcpy(se + 8, page.data() + at + sizeof ps + mapBytes, ps.StringLength);
            U8* me = maps + usedM;
            memset(me, 0, 4);
            memcpy(me, &ps.LogCode, 2);
            me[2] = ps.NumArgMap;
            memcpy(me + 4, page.data() + at + sizeof ps, mapBytes);
            stringsHeader->availableSizeInBytes = usedS + stringElem;
            mapsHeader->availableSizeInBytes = usedM + mapElem;
            if (static_cast<U32>(ps.LogCode) + 1 > next)
                next = static_cast<U32>(ps.LogCode) + 1;
            at += sizeof ps + mapBytes + ps.StringLength;
        }
        if (head.ResidualBytesRemain == 0)
            break;
        start = next;
    }
    U32 status = applyReply(rsp, s, com, reply);
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, stringsHeader->availableSizeInBytes);
    ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, mapsHeader->availableSizeInBytes);
    return finish(rsp, status, name);
}

U32 pelGetLog(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "pelGetLog";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(req->ctrlId, &ctrl);
    if (!ctrl)
        return finish(rsp, AK8_STATUS_INVALID_CTRL_ID, name);
    memset(rsp, 0, sizeof *rsp);
    U32 n = req->numDataBufElements;
    for (U32 i = 0; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_ERROR, 0);
    if (n < 2)
        return finish(rsp, AK8_STATUS_WRONG_BUFFER_COUNT, name);
    if (U32 v = checkInput(req->databuf[0], kInputMin))
        return finish(rsp, v, name);
    _AK8_EVENT_IN in;
    memcpy(&in, ak8BufPtr(req->databuf[0]), sizeof in);
    if (!isEvtMasksValid(in.eventLocale, in.eventClass))
        return finish(rsp, AK8_STATUS_INVALID_PARAMETER, name);
    if (U32 v = checkOutput(req->databuf[1], kInfoListMin))
        return finish(rsp, v, name);

    AK8_EVENT_LISTS caller;
    caller.info = ak8BufPtr(req->databuf[1]);
    caller.infoSize = req->databuf[1].length;
    struct Optional {
        U32 index;
        U32 minimum;
        U8** list;
        U32* size;
    } optional[] = {{2, kDescListMin, &caller.desc, &caller.descSize},
                    {3, kArgListMin, &caller.args, &caller.argsSize},
                    {4, kFmtListMin, &caller.fmt, &caller.fmtSize}};
    for (const Optional& o : optional) {
        if (n <= o.index)
            continue;
        const _AK8_DATA_BUF_T& b = req->databuf[o.index];
        if (!b.address || !b.length) {
            ak8SetBufStatus(rsp, o.index, AK8_API_BUFFER_STATUS_SKIPPED, 0);
            continue;
        }
        if (b.length < o.minimum)
            return finish(rsp, AK8_STATUS_BUFFER_TOO_SHORT, name);
        if (b.flags != AK8_DIR_READ)
            return finish(rsp, AK8_STATUS_WRONG_DIRECTION, name);
        *o.list = ak8BufPtr(b);
        *o.size = b.length;
    }

    U64 context = req->oemBufferAddress;
    MPI3_PEL_SEQ seq{};
    MPI3_PEL_REPLY reply{};
    U32 com = 0;
    U32 s = pelGetSequenceNumberAction(req->ctrlId, &seq, &reply, &com, context);
    auto pelFailure = [&](const MPI3_PEL_REPLY& r) {
        rsp->AKExtStat = AK8_STAT_EXT_PEL;
        rsp->status.fwStatus.IOCStatus = r.IOCStatus;
        rsp->status.fwStatus.IOCLoginfo = r.IOCLogInfo;
        rsp->status.fwStatus.extStatus.pelStat.PELogStatus = r.PELogStatus;
        return finish(rsp, AK8_STATUS_FW_PEL, name);
    };
    if (s) {
        rsp->comStatus = com;
        return finish(rsp, s, name);
    }
    if (iocError(reply) || reply.IOCLogInfo || reply.PELogStatus)
        return pelFailure(reply);
    if (in.startingSeqNumber < seq.Oldest || in.startingSeqNumber > seq.Newest)
        debugLog(AK8_LOG_INFO, "%s: 0x%x sequence number is out of old and new range", name, in.startingSeqNumber);

    std::vector<U8> log(MPI3_PEL_LOG_BUFFER_BYTES);
    MPI3_PEL_REPLY logReply{};
    s = pelGetLogAction(req->ctrlId, &in, log.data(), static_cast<U32>(log.size()), &logReply, &com, context);
    if (s) {
        rsp->comStatus = com;
        return finish(rsp, s, name);
    }
    if (iocError(logReply) || logReply.IOCLogInfo)
        return pelFailure(logReply);

    Source fromLog, fromDriver;
    U32 converted = 0;
    U32 logCount;
    memcpy(&logCount, log.data(), 4);
    fromLog.allocate(caller, 0);
    if (logReply.PELogStatus == 0 && logCount) {
        converted = getData(ctrl, fromLog.lists, log.data(), static_cast<U32>(log.size()), false);
        if (converted && converted != AK8_STATUS_FRAME_BUFFER_INVALID)
            debugLog(AK8_LOG_ERROR, "%s: log conversion failed 0x%x", name, converted);
    } else if (logReply.PELogStatus) {
        debugLog(AK8_LOG_ERROR, "%s: PEL events failed with 0x%x", name, logReply.PELogStatus);
    }
    fromLog.count();
    if (converted != AK8_STATUS_FRAME_BUFFER_INVALID) {
        fromDriver.allocate(caller, kDriverListBytes);
        U32 drvCom = 0;
        U32 d = getEventList(req->ctrlId, fromDriver.lists, &in, &drvCom);
        if (d) {
            debugLog(AK8_LOG_ERROR, "%s: getEventList failed 0x%x", name, d);
            fromDriver = Source{};
        }
        fromDriver.count();
    }

    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    rsp->status.fwStatus.IOCStatus = logReply.IOCStatus;
    rsp->status.fwStatus.IOCLoginfo = logReply.IOCLogInfo;
    rsp->comStatus = com;
    U16 available = static_cast<U16>(seq.Newest - in.startingSeqNumber + 1);
    auto* infoHeader = reinterpret_cast<_AK8_ARRAY_HEADER_T*>(caller.info);
    struct Present {
        ListKind kind;
        U32 index;
        U8* list;
        U32 size;
        U8* logList;
        U32 logSize;
        U8* drvList;
        U32 drvSize;
    };
    std::vector<Present> present = {{ListKind::Info, 1, caller.info, caller.infoSize, fromLog.lists.info,
                                     fromLog.lists.infoSize, fromDriver.lists.info, fromDriver.lists.infoSize}};
    if (caller.desc)
        present.push_back({ListKind::Desc, 2, caller.desc, caller.descSize, fromLog.lists.desc, fromLog.lists.descSize,
                           fromDriver.lists.desc, fromDriver.lists.descSize});
    if (caller.args)
        present.push_back({ListKind::Args, 3, caller.args, caller.argsSize, fromLog.lists.args, fromLog.lists.argsSize,
                           fromDriver.lists.args, fromDriver.lists.argsSize});
    if (caller.fmt)
        present.push_back({ListKind::Fmt, 4, caller.fmt, caller.fmtSize, fromLog.lists.fmt, fromLog.lists.fmtSize,
                           fromDriver.lists.fmt, fromDriver.lists.fmtSize});

    if (fromLog.events == 0 && fromDriver.events == 0) {
        U8 st = logReply.PELogStatus ? AK8_API_BUFFER_STATUS_ERROR : AK8_API_BUFFER_STATUS_SUCCESS;
        rsp->status.fwStatus.extStatus.pelStat.PELogStatus = logReply.PELogStatus;
        if (logReply.PELogStatus)
            rsp->AKExtStat = AK8_STAT_EXT_PEL;
        for (const Present& p : present) {
            if (p.kind == ListKind::Info) {
                _AK8_ARRAY_HEADER_T h{ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, st), 0, 0, sizeof(_AK8_EVENT_INFO)};
                memcpy(p.list, &h, sizeof h);
            } else {
                _AK8_API_HEADER h{ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, st), {}, 8};
                memcpy(p.list, &h, sizeof h);
            }
            ak8SetBufStatus(rsp, p.index, st, 8);
        }
        return finish(rsp, 0, name);
    }

    std::vector<std::vector<U32>> kept;
    U32 count = 0xFFFFFFFF;
    for (const Present& p : present) {
        kept.push_back(
            mergeList(p.kind, fromLog, p.logList, p.logSize, fromDriver, p.drvList, p.drvSize, p.list, p.size));
        count = std::min<U32>(count, static_cast<U32>(kept.back().size()));
    }
    for (size_t k = 0; k < present.size(); ++k) {
        const Present& p = present[k];
        U32 bytes = 8;
        for (U32 e = 0; e < count; ++e)
            bytes += kept[k][e];
        if (p.kind == ListKind::Info) {
            infoHeader->info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
            infoHeader->numberOfArrayElements = static_cast<U16>(count);
            infoHeader->availableNumberOfElements = available;
            infoHeader->sizeOfEachElementInBytes = sizeof(_AK8_EVENT_INFO);
        } else {
            markFilled(reinterpret_cast<_AK8_API_HEADER*>(p.list), bytes);
        }
        ak8SetBufStatus(rsp, p.index, AK8_API_BUFFER_STATUS_SUCCESS, bytes);
    }
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    rsp->status.fwStatus.extStatus.pelStat.PELogStatus = 0;
    return finish(rsp, 0, name);
}

U32 getEventList(U32 ctrlId, const AK8_EVENT_LISTS& lists, const _AK8_EVENT_IN* in, U32* comStatus)
{
    const char* name = "getEventList";
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(ctrlId, &ctrl);
    if (!ctrl)
        return AK8_STATUS_INVALID_CTRL_ID;
    U32 count = ctrl->logDataCount;
    std::vector<U8> raw(static_cast<size_t>(count) * AK8_LOG_DATA_ENTRY_SIZE);
    if (count) {
        U32 r = getLogData(ctrlId, raw.data(), comStatus);
        if (r) {
            debugLog(AK8_LOG_ERROR, "%s: getLogData failed 0x%x", name, r);
            return r;
        }
    }
    struct Valid {
        U32 seq;
        const U8* event;
    };
    std::vector<Valid> valid;
    for (U32 i = 0; i < count; ++i) {
        const U8* e = raw.data() + static_cast<size_t>(i) * AK8_LOG_DATA_ENTRY_SIZE;
        if (e[0] != 1)
            continue;
        MPI3_PEL_ENTRY head;
        memcpy(&head, e + 4, MPI3_PEL_ENTRY_HEADER_BYTES);
        valid.push_back({head.SequenceNumber, e + 4});
    }
    std::stable_sort(valid.begin(), valid.end(), [](const Valid& a, const Valid& b) { return a.seq < b.seq; });
    std::vector<U8> image(8 + static_cast<size_t>(count) * sizeof(MPI3_PEL_ENTRY), 0);
    U32 written = 0;
    for (const Valid& v : valid) {
        MPI3_PEL_ENTRY entry{};
        memcpy(&entry, v.event, MPI3_PEL_ENTRY_HEADER_BYTES);
        _AK8_EVENT_INFO info{};
        info.seqNumber = entry.SequenceNumber;
        info.eventLocale = entry.Locale;
        info.eventClass = entry.Class;
        if (!filterEvent(in, &info))
            continue;
        U32 data = (static_cast<U32>(entry.ArgDataSize) + entry.FixedFormatStringsSize) * 4;
        memcpy(entry.PELInfo, v.event + MPI3_PEL_ENTRY_HEADER_BYTES, std::min(data, AK8_LOG_DATA_DATA_BYTES));
        memcpy(image.data() + 8 + static_cast<size_t>(written) * sizeof entry, &entry, sizeof entry);
        ++written;
    }
    memcpy(image.data(), &written, 4);
    U32 r = getData(ctrl, lists, image.data(), static_cast<U32>(image.size()), true);
    return r == AK8_STATUS_FRAME_BUFFER_INVALID ? 0 : r;
}
