// Event registrations: library commands 1 and 2, the driver's notification
// (callback 26) that starts one worker per registration with unread events, the
// workers that read the new events into the application's lists and call it back,
// and the removal of every registration at library exit.
#include <pthread.h>

#include <atomic>
#include <cstring>
#include <new>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/events/Ak8Events.h"
#include "wire/Address.h"
#include "wire/Ak8Requests.h"

struct AK8_AEN_REGISTRATION {
    U32 regId = 0;
    std::atomic<U32> currentSequenceNum{0};
    std::atomic<U8> workerThreadInProg{0};
    std::atomic<U8> unregisterFlag{0};
    U8 eventType = 0;
    std::atomic<U8> isDirty{0};  // nothing in this build sets it
    std::atomic<U8> haltAEN{0};  // nor this
    U64 oemBufferAddress = 0;
    _AK8_AEN_CB_PARAMS cbParams{};
    U64 ptrFunc = 0;
    U32 ctrlId = 0;
    U32 evtSeqNum = 0;
    U16 evtLocale = 0;
    U16 evtClass = 0;
    pthread_t eventThread{};
    AK8_AEN_REGISTRATION* next = nullptr;
};

namespace {

constexpr U16 kMaxRegistrations = 64;
constexpr U32 kPollMs = 10;
constexpr U32 kUnregisterWaitMs = 25000;
constexpr U32 kExitUnregisterTries = 15;
constexpr U32 kQuitPauseMs = 100;

std::atomic<U8> gQuitAEN{0};

struct RegLock {
    RegLock() : status(acquireMutex(&gAK8Aen.regMutex))
    {
        if (status)
            debugLog(AK8_LOG_WARN, "%s: regMutex lock failed 0x%x", "RegLock", status);
    }
    ~RegLock()
    {
        if (status == 0 && releaseMutex(&gAK8Aen.regMutex))
            debugLog(AK8_LOG_WARN, "%s: regMutex unlock failed", "RegLock");
    }
    U32 status;
};

void initializeAen(AK8_AEN_T* list)
{
    list->nextRegId = 0;
    list->regCount = 0;
    list->head = nullptr;
}

AK8_AEN_REGISTRATION* getAenRegistrationbyRegId(U32 regId)
{
    for (AK8_AEN_REGISTRATION* r = gAK8Aen.head; r; r = r->next)
        if (r->regId == regId)
            return r;
    return nullptr;
}

void addAenRegister(AK8_AEN_REGISTRATION* reg)
{
    AK8_AEN_REGISTRATION** tail = &gAK8Aen.head;
    while (*tail)
        tail = &(*tail)->next;
    *tail = reg;
    gAK8Aen.regCount++;
}

U32 removeAenRegistration(U32 regId)
{
    for (AK8_AEN_REGISTRATION** link = &gAK8Aen.head; *link; link = &(*link)->next)
        if ((*link)->regId == regId) {
            AK8_AEN_REGISTRATION* victim = *link;
            *link = victim->next;
            delete victim;
            gAK8Aen.regCount--;
            break;
        }
    return 0;
}

U32 lowestFreeId()
{
    for (U32 id = 0;; ++id)
        if (!getAenRegistrationbyRegId(id))
            return id;
}

U32 enableAEN(U32 ctrlId)
{
    U32 com = 0;
    return enableEventPEL(ctrlId, 0, AK8_LOCALE_ALL, &com);
}

U32 createAenHandler()
{
    return 0;
}

bool stopRequested(const AK8_AEN_REGISTRATION* r)
{
    return r->unregisterFlag.load(std::memory_order_relaxed) || gQuitAEN.load(std::memory_order_relaxed) ||
           r->isDirty.load(std::memory_order_relaxed) || r->haltAEN.load(std::memory_order_relaxed);
}

// The worker loop of one registration.
void retrieveAndPostFWEvents(AK8_AEN_REGISTRATION* r)
{
    const char* name = "retrieveAndPostFWEvents";
    AK8_CONTROLLER_T* ctrl = nullptr;
    getSystemCtrl(r->ctrlId, &ctrl);
    if (!ctrl) {
        debugLog(AK8_LOG_ERROR, "%s: Exit, Invalid Controller ctrlId=0x%x", name, r->ctrlId);
        return;
    }
    if (stopRequested(r)) {
        debugLog(AK8_LOG_INFO,
                 "%s: quiting, unregisterFlag=%d workerThreadInProg=%d, gQuitAEN=%d, pAenReg->isDirty=%d, "
                 "pAenReg->haltAEN=%d",
                 name, r->unregisterFlag.load(), r->workerThreadInProg.load(), gQuitAEN.load(), r->isDirty.load(),
                 r->haltAEN.load());
        return;
    }
    U32 delivered = 0;
    U32 lastDelivered = 0;
    for (;;) {
        U32 m = acquireMutex(&ctrl->aenCtrlMutex);
        if (m)
            debugLog(AK8_LOG_WARN, "%s: aenCtrlMutex lock failed 0x%x", name, m);
        struct Unlock {
            AK8_CONTROLLER_T* c;
            bool held;
            ~Unlock()
            {
                if (held)
                    releaseMutex(&c->aenCtrlMutex);
            }
        } unlock{ctrl, m == 0};
        if (r->isDirty.load() || r->haltAEN.load()) {
            debugLog(AK8_LOG_INFO, "%s: Registration Dirty", name);
            return;
        }
        MPI3_PEL_SEQ seq{};
        MPI3_PEL_REPLY reply{};
        U32 com = 0;
        if (pelGetSequenceNumberAction(r->ctrlId, &seq, &reply, &com, r->oemBufferAddress))
            return;
        if (reply.IOCStatus & MPI3_IOCSTATUS_MASK)
            debugLog(AK8_LOG_ERROR, "%s: sequence numbers IOCStatus 0x%x", name, reply.IOCStatus);
        if (delivered && seq.Newest < lastDelivered)
            return;  // the log was cleared meanwhile

        alignas(8) U8 raw[ak8LibCmdSize(5)] = {};
        auto* req = reinterpret_cast<_AK8_LIB_CMD_PARAM_T*>(raw);
        req->ctrlId = r->ctrlId;
        req->numDataBufElements = 5;
        req->cmdType = AK8_EVENT_CMD_TYPE;
        req->cmd = AK8_EVENT_GET_LOG;
        req->oemBufferAddress = r->oemBufferAddress;
        _AK8_EVENT_IN in{};
        in.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, 0);
        in.header.availableSizeInBytes = sizeof in;
        in.startingSeqNumber = r->currentSequenceNum.load();
        in.eventLocale = r->evtLocale;
        in.eventClass = static_cast<U8>(r->evtClass);
        req->databuf[0] = {{addr(&in)}, sizeof in, AK8_DIR_WRITE, {}};
        const _AK8_AEN_BUFFER* lists[4] = {&r->cbParams.evtInfoList, &r->cbParams.evtDescriptionList,
                                           &r->cbParams.evtArgDetailList, &r->cbParams.evtFormatList};
        for (U32 i = 0; i < 4; ++i)
            req->databuf[1 + i] = {{lists[i]->address}, lists[i]->length, AK8_DIR_READ, {}};
        if (stopRequested(r))
            return;
        if (pelGetLog(req))
            return;
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, at<U8>(r->cbParams.evtInfoList.address), sizeof h);
        U32 count = h.numberOfArrayElements;
        if (count == 0)
            return;
        _AK8_EVENT_INFO last;
        memcpy(&last, at<U8>(r->cbParams.evtInfoList.address) + 8 + (count - 1) * sizeof last, sizeof last);
        r->currentSequenceNum.store(last.seqNumber + 1);
        lastDelivered = last.seqNumber;
        delivered += count;
        if (stopRequested(r))
            return;
        if (r->ctrlId == AK8_INVALID_CTRL_ID)
            return;
        if (r->ptrFunc) {
            debugLog(AK8_LOG_INFO,
                     "%s: postEvents [retrievedEventCount:lastSequenceNumberRetrieved:currentSequenceNum] "
                     "[0x%x:0x%x:0x%x]",
                     name, count, last.seqNumber, r->currentSequenceNum.load());
            _AK8_AEN_CB_INFO info{sizeof(_AK8_AEN_CB_INFO), 0, r->regId, r->ctrlId, count, 0};
            int result = reinterpret_cast<AK8_AEN_CALLBACK>(static_cast<uintptr_t>(r->ptrFunc))(info);
            debugLog(AK8_LOG_INFO, "%s: App callback return:0x%x", name, static_cast<U32>(result));
        }
    }
}

void* eventWorkerThread(void* arg)
{
    auto* r = static_cast<AK8_AEN_REGISTRATION*>(arg);
    r->eventThread = pthread_self();
    retrieveAndPostFWEvents(r);
    pthread_detach(pthread_self());
    r->workerThreadInProg.store(0);
    return nullptr;
}

U32 createEventThread(AK8_AEN_REGISTRATION* r)
{
    pthread_t t;
    return pthread_create(&t, nullptr, eventWorkerThread, r) == 0 ? 0 : AK8_STATUS_THREAD_CREATE_FAILED;
}

U32 outputCheck(const _AK8_DATA_BUF_T& b, U32 minimum)
{
    if (!b.address || !b.length)
        return AK8_STATUS_BUFFER_MISSING;
    if (b.length < minimum)
        return AK8_STATUS_BUFFER_TOO_SHORT;
    return b.flags == AK8_DIR_READ ? 0 : AK8_STATUS_WRONG_DIRECTION;
}

}  // namespace

U32 registerAENFunc(const _AK8_AEN_REG_INPUT* input, _AK8_AEN_REG_OUTPUT* output, U8 eventType,
                    const _AK8_AEN_CB_PARAMS* buffers, U64 context)
{
    RegLock lock;
    if (lock.status)
        return lock.status;
    if (eventType == AK8_AEN_CONTROLLER_EVENTS)
        if (U32 e = enableAEN(input->ctrlId))
            return e;
    bool first = !gAK8Aen.isInitialized;
    if (first)
        initializeAen(&gAK8Aen);
    auto* r = new (std::nothrow) AK8_AEN_REGISTRATION;
    if (!r)
        return AK8_STATUS_NO_MEMORY;
    if (eventType == AK8_AEN_CONTROLLER_EVENTS) {
        r->ctrlId = input->ctrlId;
        r->evtLocale = input->evtLocale;
        r->evtClass = input->evtClass;
        r->evtSeqNum = input->evtSeqNum;
        r->currentSequenceNum = input->evtSeqNum;
    }
    r->eventType = eventType;
    r->ptrFunc = input->ptrFunc;
    r->oemBufferAddress = context;
    r->cbParams = *buffers;
    // The id kept from the last registration may have been freed since; the lowest
    // free id is taken now.
    gAK8Aen.nextRegId = lowestFreeId();
    r->regId = gAK8Aen.nextRegId;
    memset(output, 0, sizeof *output);
    output->header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
    output->header.availableSizeInBytes = sizeof *output;
    output->regId = r->regId;
    addAenRegister(r);
    if (first) {
        if (U32 h = createAenHandler()) {
            removeAenRegistration(r->regId);
            return h;
        }
    }
    gAK8Aen.nextRegId = lowestFreeId();
    gAK8Aen.isInitialized = 1;
    return 0;
}

U32 registerAENs(_AK8_LIB_CMD_PARAM_T* req)
{
    const char* name = "registerAENs";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    auto done = [&](U32 status) {
        if (status)
            debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", name, status);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
        return rsp->AKStatus = status;
    };
    U32 n = req->numDataBufElements;
    if (n)
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    {
        RegLock lock;
        if (gAK8Aen.regCount >= kMaxRegistrations) {
            debugLog(AK8_LOG_ERROR, "%s: Max supported number of AEN Registrations reached=%d ", name,
                     gAK8Aen.regCount);
            return done(AK8_STATUS_AEN_LIMIT);
        }
    }
    if (!isSystemInitDone())
        return done(AK8_STATUS_LIB_NOT_INITIALIZED);
    if (n < 3)
        return done(AK8_STATUS_WRONG_BUFFER_COUNT);
    const _AK8_DATA_BUF_T& out = req->databuf[0];
    if (U32 v = outputCheck(out, sizeof(_AK8_AEN_REG_OUTPUT)))
        return done(v);
    const _AK8_DATA_BUF_T& inBuf = req->databuf[1];
    if (!inBuf.address || !inBuf.length)
        return done(AK8_STATUS_BUFFER_MISSING);
    if (inBuf.length < sizeof(_AK8_API_HEADER))
        return done(AK8_STATUS_BUFFER_TOO_SHORT);
    const auto* header = ak8BufPtr<const _AK8_API_HEADER>(inBuf);
    if (U32 v = validateAK8APIHeaderInfo(header))
        return done(v);
    if (header->availableSizeInBytes == 0 || inBuf.length < sizeof(_AK8_AEN_REG_INPUT))
        return done(AK8_STATUS_BUFFER_TOO_SHORT);
    if (inBuf.length < header->availableSizeInBytes)
        return done(AK8_STATUS_INVALID_PARAMETER);
    if (inBuf.flags != AK8_DIR_WRITE)
        return done(AK8_STATUS_WRONG_DIRECTION);
    _AK8_AEN_REG_INPUT input;
    memcpy(&input, ak8BufPtr(inBuf), sizeof input);
    U8 type = req->cmdParam0.cmdParam_1b[0];
    if (type != AK8_AEN_LIBRARY_EVENTS && type != AK8_AEN_CONTROLLER_EVENTS)
        return done(AK8_STATUS_INVALID_PARAMETER);
    if (type == AK8_AEN_CONTROLLER_EVENTS) {
        if (!isCtrlIdValid(input.ctrlId))
            return done(AK8_STATUS_INVALID_CTRL_ID);
        if (!isEvtMasksValid(input.evtLocale, input.evtClass))
            return done(AK8_STATUS_INVALID_PARAMETER);
    }
    if (!input.ptrFunc)
        return done(AK8_STATUS_AEN_NO_CALLBACK);
    const _AK8_DATA_BUF_T& cbBuf = req->databuf[2];
    if (!cbBuf.address || !cbBuf.length)
        return done(AK8_STATUS_BUFFER_MISSING);
    if (cbBuf.length < sizeof(_AK8_AEN_CB_PARAMS))
        return done(AK8_STATUS_BUFFER_TOO_SHORT);
    _AK8_AEN_CB_PARAMS buffers;
    memcpy(&buffers, ak8BufPtr(cbBuf), sizeof buffers);
    if (!buffers.evtInfoList.address || !buffers.evtInfoList.length)
        return done(AK8_STATUS_BUFFER_MISSING);
    if (buffers.evtInfoList.length < sizeof(_AK8_EVENT_INFO_LIST))
        return done(AK8_STATUS_BUFFER_TOO_SHORT);
    if (cbBuf.flags != AK8_DIR_READ)
        return done(AK8_STATUS_WRONG_DIRECTION);

    input.evtSeqNum = 0;
    if (type == AK8_AEN_CONTROLLER_EVENTS) {
        MPI3_PEL_SEQ seq{};
        MPI3_PEL_REPLY reply{};
        U32 com = 0;
        U32 s = pelGetSequenceNumberAction(input.ctrlId, &seq, &reply, &com, req->oemBufferAddress);
        if (s) {
            rsp->comStatus = com;
            return done(s);
        }
        if (reply.IOCStatus & MPI3_IOCSTATUS_MASK)
            return done(AK8_STATUS_AEN_SEQ_REJECTED);
        input.evtSeqNum = seq.Newest;
    }
    U32 status = registerAENFunc(&input, ak8BufPtr<_AK8_AEN_REG_OUTPUT>(out), type, &buffers, req->oemBufferAddress);
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, inBuf.length);
    ak8SetBufStatus(rsp, 2, AK8_API_BUFFER_STATUS_SUCCESS, cbBuf.length);
    if (status == 0)
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, out.length);
    else
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    for (U32 i = 3; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    return done(status);
}

U32 unRegisterAENFunc(U32 regId)
{
    const char* name = "unRegisterAENFunc";
    RegLock lock;
    AK8_AEN_REGISTRATION* r = getAenRegistrationbyRegId(regId);
    if (!r) {
        debugLog(AK8_LOG_ERROR, "%s: pAenRegistration not found", name);
        return AK8_STATUS_AEN_UNKNOWN_REG;
    }
    r->unregisterFlag.store(1);
    for (U32 waited = 0; r->workerThreadInProg.load() && waited < kUnregisterWaitMs; waited += kPollMs)
        sleepInMs(kPollMs);
    if (r->workerThreadInProg.load()) {
        debugLog(AK8_LOG_ERROR, "%s: Worker thread in progress..Aborting unregister command", name);
        r->unregisterFlag.store(0);
        return AK8_STATUS_AEN_UNREGISTER_FAILED;
    }
    return removeAenRegistration(regId);
}

U32 unRegisterAENs(_AK8_LIB_CMD_PARAM_T* req)
{
    U32 status = unRegisterAENFunc(req->cmdParam0.cmdParam_4b[0]);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    for (U32 i = 0; i < req->numDataBufElements; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    return rsp->AKStatus = status;
}

void notifyEventsHost(void)
{
    const char* name = "notifyEventsHost";
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", name);
    RegLock lock;
    for (AK8_AEN_REGISTRATION* r = gAK8Aen.head; r; r = r->next) {
        if (r->eventType == AK8_AEN_LIBRARY_EVENTS)
            continue;
        MPI3_PEL_SEQ seq{};
        MPI3_PEL_REPLY reply{};
        U32 com = 0;
        U32 s = pelGetSequenceNumberAction(r->ctrlId, &seq, &reply, &com, r->oemBufferAddress);
        if (s) {
            debugLog(AK8_LOG_ERROR, "%s: pelGetSequenceNumberAction failed with nReturn 0x%x", name, s);
            continue;
        }
        if (reply.IOCStatus & MPI3_IOCSTATUS_MASK)
            debugLog(AK8_LOG_ERROR, "%s: sequence numbers IOCStatus 0x%x", name, reply.IOCStatus);
        U32 logCount = seq.Newest - r->currentSequenceNum.load() + 1;
        if (logCount == 0 || r->workerThreadInProg.load() || r->unregisterFlag.load())
            continue;
        r->workerThreadInProg.store(1);
        U32 c = createEventThread(r);
        if (c) {
            r->workerThreadInProg.store(0);
            debugLog(AK8_LOG_ERROR, "%s: createEventThread failed 0x%x ", name, c);
        }
    }
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", name);
}

void cleanUpAenHandler()
{
    gQuitAEN.store(1);
    // Without any registration no worker can run: nothing to wait for.
    if (gAK8Aen.isInitialized)
        sleepInMs(kQuitPauseMs);
}

void cleanUpAenRegistration()
{
    const char* name = "cleanUpAenRegistration";
    if (gAK8Aen.isInitialized) {
        RegLock lock;
        for (AK8_AEN_REGISTRATION* r = gAK8Aen.head; r;) {
            AK8_AEN_REGISTRATION* next = r->next;
            U32 id = r->regId;
            for (U32 attempt = 1; attempt <= kExitUnregisterTries; ++attempt) {
                U32 rv = unRegisterAENFunc(id);
                if (rv == 0)
                    break;
                debugLog(AK8_LOG_ERROR,
                         "%s:unRegisterAENFunc failed rval = 0x%x for regId = 0x%x. Sleeping for 0x%x sec(s) and "
                         "retrying...",
                         name, rv, id, 1u);
                sleepInMs(1000);
            }
            r = next;
        }
        while (AK8_AEN_REGISTRATION* r = gAK8Aen.head) {
            debugLog(AK8_LOG_INFO, "%s: Joining eventThread %u", name, static_cast<unsigned>(r->eventThread));
            r->unregisterFlag.store(1);
            while (r->workerThreadInProg.load())
                sleepInMs(kPollMs);
            removeAenRegistration(r->regId);
        }
    }
    if (gAK8Aen.regCount == 0)
        cleanUpAenHandler();
}

void aenResetForTest()
{
    while (AK8_AEN_REGISTRATION* r = gAK8Aen.head) {
        gAK8Aen.head = r->next;
        delete r;
    }
    gAK8Aen.regCount = 0;
    gAK8Aen.nextRegId = 0;
    gAK8Aen.isInitialized = 0;
    gQuitAEN.store(0);
}

U32 aenRegistrationCount()
{
    RegLock lock;
    return gAK8Aen.regCount;
}

bool aenWorkerRunning(U32 regId)
{
    RegLock lock;
    AK8_AEN_REGISTRATION* r = getAenRegistrationbyRegId(regId);
    return r && r->workerThreadInProg.load();
}
