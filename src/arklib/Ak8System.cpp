// The library's records, their lookups, initialisation and shutdown, and the
// library-parameter commands.
#include "arklib/Ak8System.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Library.h"
#include "arklib/Ak8Status.h"
#include "arklib/events/Ak8Events.h"

// Holds the process-wide list of controller records, brings the library up and down around it, and
// serves the commands that read and set library parameters. Records are heap copies linked from
// m_firstCtrlNode; gIndex mirrors that list by id and by position, so a change to the list, its
// count or a stored id has to reach both. Adding, removing and most lookups run under the system
// mutex. initLib resets the state, creates the mutexes, opens the OS resources and runs discovery
// before it sets initDone; exitLib takes these down again. The debug settings live apart in
// gAK8Debug and can be set before initLib.
AK8_SYSTEM_T gAK8System;
// Its regMutex is created by initializeMutexes but not destroyed by systemCleanUp, so a path that
// ends there must destroy it separately.
AK8_AEN_T gAK8Aen;

namespace {

// Status 0 passes silently. A failure is logged and handed to handleMutexFailure, and the caller
// then carries on.
void logMutexFailure(const char* where, U32 status)
{
    if (status) {
        debugLog(AK8_LOG_WARN, "%s: mutex operation failed 0x%x", where, status);
        handleMutexFailure(status);
    }
}

// Holds the system mutex for a scope, so that early returns release it too. It must not be used
// where the mutex is destroyed inside the scope.
struct SystemLock {
    SystemLock() { logMutexFailure("m_systemMutex lock", acquireMutex(&gAK8System.m_systemMutex)); }
    ~SystemLock() { logMutexFailure("m_systemMutex unlock", releaseMutex(&gAK8System.m_systemMutex)); }
};

// The records by id and by position, kept with the list, so that a lookup costs the same
// for the thousandth controller as for the first. Ids at or above the handle table's size
// (a record without a valid id among them) are found by walking the list.
struct RecordIndex {
    // A null entry means that no record in the list has that id.
    AK8_CONTROLLER_T* byId[AK8_MAX_MGMT_HANDLES];
    // Same order as the list. Only the first m_ctrlEntryCount entries are valid; a slot beyond
    // them may hold an old pointer.
    AK8_CONTROLLER_T** byPosition;
    // Entries allocated in byPosition, not entries in use.
    U32 capacity;
};
RecordIndex gIndex;

// Returns the first match in list order, or null when the list is empty or has no such id.
AK8_CONTROLLER_T* walkForId(U32 id)
{
    for (AK8_CONTROLLER_T* c = gAK8System.m_firstCtrlNode; c; c = c->next)
        if (c->m_id == id)
            return c;
    return nullptr;
}

// For ids inside the table the index alone decides, so a stored record's id must be changed
// through setCtrlId and not by writing m_id.
AK8_CONTROLLER_T* byId(U32 id)
{
    return id < AK8_MAX_MGMT_HANDLES ? gIndex.byId[id] : walkForId(id);
}

AK8_CONTROLLER_T* byPosition(U32 position)
{
    return position < gAK8System.m_ctrlEntryCount ? gIndex.byPosition[position] : nullptr;
}

// Frees the pointer array, not the records. Zeroing the capacity makes the next append allocate
// afresh.
void clearIndex()
{
    free(gIndex.byPosition);
    memset(&gIndex, 0, sizeof gIndex);
}

// The first record with `id` answers for it, as a walk of the list would.
void indexId(U32 id)
{
    // Found again by a walk: if two records have id 5 and the first goes, the second takes the
    // entry; with none left it becomes null.
    if (id < AK8_MAX_MGMT_HANDLES)
        gIndex.byId[id] = walkForId(id);
}

// Must run before the record is linked and the count raised, since the current count is the new
// record's position.
bool indexAppend(AK8_CONTROLLER_T* record)
{
    U32 n = gAK8System.m_ctrlEntryCount;
    if (n == gIndex.capacity) {
        // Room goes 16, 32, 64, so the 17th record causes the second allocation.
        U32 room = gIndex.capacity ? 2 * gIndex.capacity : 16;
        // When realloc fails the old array stays valid, so the index is unchanged on a false
        // return.
        auto* grown = static_cast<AK8_CONTROLLER_T**>(realloc(gIndex.byPosition, room * sizeof(AK8_CONTROLLER_T*)));
        if (!grown)
            return false;
        gIndex.byPosition = grown;
        gIndex.capacity = room;
    }
    gIndex.byPosition[n] = record;
    // An entry already taken is kept, so that with duplicate ids the earlier record goes on
    // answering.
    if (record->m_id < AK8_MAX_MGMT_HANDLES && !gIndex.byId[record->m_id])
        gIndex.byId[record->m_id] = record;
    return true;
}

// Management commands get 520, the other listed kinds 180. The header marks the block as a regular
// record of its own size.
void fillDefaultTimeouts(AK8_CMD_TIMEOUT_T* t)
{
    memset(t, 0, sizeof *t);
    t->header.info = AK8_API_HEADER_TYPE_REGULAR;
    t->header.availableSizeInBytes = sizeof(AK8_CMD_TIMEOUT_T);
    t->mpi3FunctionTimeout = 180;
    t->mpi3TaskMgmtTimeout = 180;
    t->mpi3SCSIIOTimeout = 180;
    t->mpi3SMPTimeout = 180;
    t->mpi3MgmtTimeout = 520;
    t->mpi3NVMeTimeout = 180;
}

// The caller holds the system mutex and passes a `prev` and `position` that belong to `victim`.
// The victim is freed here and must not be used afterwards.
U32 unlinkRecord(AK8_CONTROLLER_T* prev, AK8_CONTROLLER_T* victim, U32 position)
{
    // No predecessor means that the victim is the head of the list.
    if (prev)
        prev->next = victim->next;
    else
        gAK8System.m_firstCtrlNode = victim->next;
    // Closes the gap using the count from before the removal: taking position 1 out of 4 moves 4 -
    // 1 - 1 = 2 pointers.
    memmove(gIndex.byPosition + position, gIndex.byPosition + position + 1,
            (gAK8System.m_ctrlEntryCount - position - 1) * sizeof(AK8_CONTROLLER_T*));
    // The entry is left alone if it belongs to an earlier record with the same id. The victim must
    // already be out of the list here, or the walk in indexId would find it again.
    if (victim->m_id < AK8_MAX_MGMT_HANDLES && gIndex.byId[victim->m_id] == victim) {
        gIndex.byId[victim->m_id] = nullptr;
        indexId(victim->m_id);
    }
    // Read now because the record is freed before the counts are adjusted.
    bool valid = victim->m_id != AK8_INVALID_CTRL_ID;
    ctrlCleanUp(victim);
    free(victim);
    gAK8System.m_ctrlEntryCount--;
    if (valid)
        gAK8System.m_ctrlCount--;
    return 0;
}

}  // namespace

// Replaces the whole info field with the low three bits of `status`. Indexes past the table are
// ignored, which lets callers loop over a buffer count without checking it.
void ak8SetBufStatus(_AK8_RSP_STATUS_T* rsp, U32 index, U8 status, U32 length)
{
    if (!rsp || index >= AK8_MAX_BUFFER_STATUS)
        return;
    rsp->dataBufStatus.dataBufStat.dataBuffer[index].bufferLength = length;
    rsp->dataBufStatus.dataBufStat.dataBuffer[index].info = status & 0x7;
}

// Unlike ak8SetBufStatus this keeps the upper bits of info: 0x19 with status 2 becomes 0x1A.
void setBufferStatus(_AK8_DATA_BUFFER_STATUS* entry, U8 status, U32 length)
{
    if (!entry)
        return;
    entry->info = static_cast<U16>((entry->info & ~0x7) | (status & 0x7));
    entry->bufferLength = length;
}

// Drops the list and the exception tree without freeing them, so whatever they hold must be freed
// before. The system mutex is not touched, because systemCleanUp calls this while holding it.
void initializeSystem()
{
    gAK8System.initDone = 0;
    gAK8System.m_ctrlCount = 0;
    gAK8System.m_ctrlEntryCount = 0;
    gAK8System.m_firstCtrlNode = nullptr;
    clearIndex();
    gAK8System.mctpCtrlList.count = 0;
    gAK8System.mctpCtrlList.entryCount = 0;
    gAK8System.mctpCtrlList.head = nullptr;
    gAK8System.m_utilityType = 0;
    gAK8System.m_traxInitalized = 0;
    gAK8System.exceptionListTree = nullptr;
    gAK8System.cmdResponsePollIntervalInMilliSeconds = 10;
    gAK8System.cmdResponsePollRetryCount = 0;
}

// Meant for a record that owns nothing yet: the wipe drops its pointers without freeing them and
// creates its mutexes anew. The link survives, so a record in the list stays linked.
void initializeCtrl(AK8_CONTROLLER_T* record)
{
    if (!record)
        return;
    AK8_CONTROLLER_T* link = record->next;
    memset(record, 0, sizeof *record);
    record->next = link;
    // 0xFF keeps an unset address apart from the real address 0:0.0.
    record->bus = record->device = record->function = 0xFF;
    record->m_id = AK8_INVALID_CTRL_ID;
    fillDefaultTimeouts(&record->defaultCmdTimeout);
    // A copy, so a later change to cmdTimeout leaves the defaults as they were.
    record->cmdTimeout = record->defaultCmdTimeout;
    if (initMutex(&record->m_mutex))
        debugLog(AK8_LOG_ERROR, "initMutex : [ptrCtrl->m_mutex] failed");
    if (initMutex(&record->aenCtrlMutex))
        debugLog(AK8_LOG_ERROR, "initMutex : [ptrCtrl->aenCtrlMutex] failed");
    if (initMutex(&record->dcmdTimeoutArryMutex))
        debugLog(AK8_LOG_ERROR, "initMutex : [ptrCtrl->dcmdTimeoutArryMutex] failed");
}

// Stores a heap copy, so later changes to the caller's record do not reach the list. Pointers
// inside are taken over bytewise, and ctrlCleanUp of the copy frees what they point to; the caller
// must not free them as well.
U32 addSystemCtrl(const AK8_CONTROLLER_T* record)
{
    if (!record)
        return AK8_STATUS_NULL_ARGUMENT;
    SystemLock lock;
    auto* copy = static_cast<AK8_CONTROLLER_T*>(malloc(sizeof(AK8_CONTROLLER_T)));
    if (!copy)
        return AK8_STATUS_NO_MEMORY;
    memcpy(copy, record, sizeof *copy);
    copy->next = nullptr;
    // A mutex is not copied bytewise: the stored record gets mutexes of its own.
    initMutex(&copy->m_mutex);
    initMutex(&copy->aenCtrlMutex);
    initMutex(&copy->dcmdTimeoutArryMutex);
    // The flag came over with the copy, and ctrlCleanUp destroys this mutex whenever it is set, so
    // the mutex has to exist.
    if (copy->pelTableMutexCreated)
        initMutex(&copy->pelTableMutex);
    // Indexed before it is linked, so a failed allocation leaves the list and the counts as they
    // were.
    if (!indexAppend(copy)) {
        ctrlCleanUp(copy);
        free(copy);
        return AK8_STATUS_NO_MEMORY;
    }
    // Reaches the tail without a walk. The count is not raised yet, so with three records
    // byPosition[2] is still the old last one; an empty list links at the head.
    AK8_CONTROLLER_T** tail = gAK8System.m_ctrlEntryCount ? &gIndex.byPosition[gAK8System.m_ctrlEntryCount - 1]->next
                                                          : &gAK8System.m_firstCtrlNode;
    *tail = copy;
    gAK8System.m_ctrlCount++;
    gAK8System.m_ctrlEntryCount++;
    return 0;
}

// Returns 0 for an unknown id too; *out is then null. The lock is gone on return, so the pointer
// is good only until the record is removed.
U32 getSystemCtrl(U32 id, AK8_CONTROLLER_T** out)
{
    SystemLock lock;
    return getSystemCtrlWithoutMutex(id, out);
}

// For callers that already hold the system mutex or otherwise know that the list is not changing.
U32 getSystemCtrlWithoutMutex(U32 id, AK8_CONTROLLER_T** out)
{
    if (out)
        *out = byId(id);
    return 0;
}

U32 getSystemCtrlByPosition(U32 position, AK8_CONTROLLER_T** out)
{
    SystemLock lock;
    return getSystemCtrlByPositionWithoutMutex(position, out);
}

// A position at or past the entry count gives null, again with a return value of 0.
U32 getSystemCtrlByPositionWithoutMutex(U32 position, AK8_CONTROLLER_T** out)
{
    if (out)
        *out = byPosition(position);
    return 0;
}

// Compares with the low byte of the key: 0x0103 finds the record whose port number is 3. The first
// match wins.
U32 getSystemCtrlByPortNum(U32 key, AK8_CONTROLLER_T** out)
{
    SystemLock lock;
    AK8_CONTROLLER_T* found = nullptr;
    for (AK8_CONTROLLER_T* c = gAK8System.m_firstCtrlNode; c && !found; c = c->next)
        if (c->portNum == (key & 0xFF))
            found = c;
    if (out)
        *out = found;
    return 0;
}

// Takes no lock, so a caller that can run beside adds and removes has to hold the system mutex.
// Records without a valid id are passed over and, unlike the lookups above, a miss returns 1.
U32 system_getCtrlByPciID(U32 pciID, AK8_CONTROLLER_T** out)
{
    AK8_CONTROLLER_T* found = nullptr;
    for (AK8_CONTROLLER_T* c = gAK8System.m_firstCtrlNode; c && !found; c = c->next)
        if (c->m_id != AK8_INVALID_CTRL_ID && c->pciID == pciID)
            found = c;
    if (out)
        *out = found;
    return found ? 0 : 1;
}

// Gives a status and not a position: 0 when a record has the id.
U32 getSystemCtrlIndex(U32 id)
{
    SystemLock lock;
    return byId(id) ? 0 : AK8_STATUS_INVALID_CTRL_ID;
}

// The opposite sense of getSystemCtrlIndex: 1 when a record has the id.
int isCtrlIdValid(U32 id)
{
    SystemLock lock;
    return byId(id) ? 1 : 0;
}

// Removes the first record with the id. The return value tells whether records are left (0) or the
// list is now empty (1), not whether the id was found.
U32 removeSystemCtrl(U32 id)
{
    SystemLock lock;
    AK8_CONTROLLER_T* prev = nullptr;
    U32 position = 0;
    for (AK8_CONTROLLER_T* c = gAK8System.m_firstCtrlNode; c; prev = c, c = c->next, ++position)
        if (c->m_id == id) {
            unlinkRecord(prev, c, position);
            // The record is freed by now, so the loop must not step on through its link.
            break;
        }
    return gAK8System.m_firstCtrlNode ? 0 : 1;
}

// Later records move down by one, so calling this with position 0 until it returns 1 empties the
// list. A position past the end removes nothing.
U32 removeSystemCtrlByPos(U32 position)
{
    SystemLock lock;
    AK8_CONTROLLER_T* prev = nullptr;
    AK8_CONTROLLER_T* c = gAK8System.m_firstCtrlNode;
    for (U32 i = 0; c && i < position; ++i) {
        prev = c;
        c = c->next;
    }
    if (c)
        unlinkRecord(prev, c, position);
    return gAK8System.m_firstCtrlNode ? 0 : 1;
}

// Lets a caller hold the lock across several of the WithoutMutex lookups.
AK8_MUTEX* getSystemMutex()
{
    return &gAK8System.m_systemMutex;
}
U32 getSystemCtrlCount()
{
    return gAK8System.m_ctrlCount;
}
// Changes the reported count alone; lookups by position are bounded by m_ctrlEntryCount.
void setSystemCtrlCount(U32 count)
{
    gAK8System.m_ctrlCount = count;
}
int isSystemInitDone()
{
    return gAK8System.initDone;
}
void setSystemInitDone(U8 flag)
{
    gAK8System.initDone = flag;
}
U32 getSystemCtrlUniqueID()
{
    return gAK8System.uniqueId;
}

U32 getCtrlHandle(const AK8_CONTROLLER_T* c)
{
    return c->ctrlHandle;
}
void setCtrlHandle(AK8_CONTROLLER_T* c, U32 handle)
{
    c->ctrlHandle = handle;
}
// Accepts null, unlike the accessors around it, which dereference the record directly.
AK8_MUTEX* getCtrlMutex(AK8_CONTROLLER_T* c)
{
    return c ? &c->m_mutex : nullptr;
}
U32 getCtrlPortNum(const AK8_CONTROLLER_T* c)
{
    return c->portNum;
}
void setCtrlPortNum(AK8_CONTROLLER_T* c, U32 port)
{
    c->portNum = port;
}
U32 getCtrlId(const AK8_CONTROLLER_T* c)
{
    return c->m_id;
}
// The id is written first because both index updates walk the list. Going from 4 to 9, entry 4
// passes to another record with id 4 or becomes null, and entry 9 goes to the first record with id
// 9. A record outside the list is not found by the walk and so never enters the index.
void setCtrlId(AK8_CONTROLLER_T* c, U32 id)
{
    U32 old = c->m_id;
    c->m_id = id;
    // A stored record moves in the id index with its id.
    indexId(old);
    indexId(id);
}
// Reads pciID, the same field that system_getCtrlByPciID searches.
U32 getCtrlEid(const AK8_CONTROLLER_T* c)
{
    return c->pciID;
}
void setCtrlEid(AK8_CONTROLLER_T* c, U32 eid)
{
    c->pciID = eid;
}
U8 getCtrlAdapterType(const AK8_CONTROLLER_T* c)
{
    return c->adapterType;
}
void setCtrlAdapterType(AK8_CONTROLLER_T* c, U8 type)
{
    c->adapterType = type;
}
U8 getCtrlFuncType(const AK8_CONTROLLER_T* c)
{
    return c->funcType;
}
void setCtrlFuncType(AK8_CONTROLLER_T* c, U8 type)
{
    c->funcType = type;
}
U32 getCtrlAdapterMode(const AK8_CONTROLLER_T* c)
{
    return c->adapterMode;
}
void setCtrlAdapterMode(AK8_CONTROLLER_T* c, U32 mode)
{
    c->adapterMode = mode;
}
U32 getCtrlDiagDriverSize(const AK8_CONTROLLER_T* c)
{
    return c->diagDriverSize;
}
void setCtrlDiagDriverSize(AK8_CONTROLLER_T* c, U32 size)
{
    c->diagDriverSize = size;
}
U8 getCtrlSSUTimeout(const AK8_CONTROLLER_T* c)
{
    return c->ssuTimeout;
}
void SetCtrlSSUTimeout(AK8_CONTROLLER_T* c, U8 t)
{
    c->ssuTimeout = t;
}
U8 getCtrlTURInterval(const AK8_CONTROLLER_T* c)
{
    return c->turInterval;
}
void SetCtrlTURInterval(AK8_CONTROLLER_T* c, U8 t)
{
    c->turInterval = t;
}
U8 getCtrlTURRetries(const AK8_CONTROLLER_T* c)
{
    return c->turRetries;
}
void SetCtrlTURRetries(AK8_CONTROLLER_T* c, U8 t)
{
    c->turRetries = t;
}
U8 getCtrlChangeCount(const AK8_CONTROLLER_T* c)
{
    return c->changeCount;
}
void setCtrlChangeCount(AK8_CONTROLLER_T* c, U8 count)
{
    c->changeCount = count;
}
// Kept with the debug settings, so initializeSystem does not reset it.
U16 getVendorID()
{
    return gAK8Debug.vendorID;
}
void setVendorID(U16 id)
{
    gAK8Debug.vendorID = id;
}

// A null header and a wrong type give the same error. The size field is not looked at and stays
// the caller's business.
U32 validateAK8APIHeaderInfo(const _AK8_API_HEADER* header)
{
    return header && ak8HeaderType(header->info) == AK8_API_HEADER_TYPE_REGULAR ? 0 : AK8_STATUS_INVALID_PARAMETER;
}

U32 validateAK8ArrayHeaderInfo(const _AK8_ARRAY_HEADER_T* header)
{
    return header && ak8HeaderType(header->info) == AK8_API_HEADER_TYPE_ARRAY ? 0 : AK8_STATUS_INVALID_PARAMETER;
}

// The parts are copied without a terminator; the zeroed record supplies one where a field has room
// for it.
U32 getLibraryVersion(_AK8_LIBRARY_VER_T* record)
{
    if (!record)
        return AK8_STATUS_NULL_ARGUMENT;
    memset(record, 0, sizeof *record);
    memcpy(record->major, "08.", 3);
    memcpy(record->program, "18", 2);
    memcpy(record->minor, "12.", 3);
    memcpy(record->patch, "00", 2);
    memcpy(record->debug, "00", 2);
    return 0;
}

void printVersions()
{
    _AK8_LIBRARY_VER_T v;
    getLibraryVersion(&v);
    // The precision of 4 bounds each read even without a terminator. The parts join to
    // 08.1812.0000.
    debugLog(AK8_LOG_INFO, "Library version %.4s%.4s%.4s%.4s%.4s", v.major, v.program, v.minor, v.patch, v.debug);
}

// Frees what the record owns but not the record, which the caller frees next. Its mutexes must
// exist and must not be held.
void ctrlCleanUp(AK8_CONTROLLER_T* record)
{
    if (!record)
        return;
    while (record->deviceNodeList) {
        AK8_DEVICE_NODE* next = record->deviceNodeList->next;
        free(record->deviceNodeList);
        record->deviceNodeList = next;
        // Keeps the count from wrapping below zero if the list is longer than the count says.
        if (record->deviceNodeCount)
            record->deviceNodeCount--;
    }
    freeEventPrintStrings(record);
    free(record->traxTarget.PtrTrace0Data);
    record->traxTarget.PtrTrace0Data = nullptr;
    free(record->pDcmdCmdTimeoutArry);
    record->pDcmdCmdTimeoutArry = nullptr;
    record->dcmdTimeoutArrySize = 0;
    // This mutex exists only when the flag is set; the three below are created for every record
    // that addSystemCtrl stores.
    if (record->pelTableMutexCreated && destroyMutex(&record->pelTableMutex))
        debugLog(AK8_LOG_WARN, "%s: destroy pelTableMutex failed", __func__);
    record->pelTableMutexCreated = 0;
    if (destroyMutex(&record->m_mutex))
        debugLog(AK8_LOG_WARN, "%s: destroy m_mutex failed", __func__);
    if (destroyMutex(&record->aenCtrlMutex))
        debugLog(AK8_LOG_WARN, "%s: destroy aenCtrlMutex failed", __func__);
    if (destroyMutex(&record->dcmdTimeoutArryMutex))
        debugLog(AK8_LOG_WARN, "%s: destroy dcmdTimeoutArryMutex failed", __func__);
}

U32 systemCleanUp()
{
    // Locked by hand and not with SystemLock, whose destructor would unlock the mutex after the
    // last line has destroyed it.
    logMutexFailure(__func__, acquireMutex(&gAK8System.m_systemMutex));
    AK8_CONTROLLER_T* c = gAK8System.m_firstCtrlNode;
    while (c) {
        // Read before the record that holds the link is freed.
        AK8_CONTROLLER_T* next = c->next;
        ctrlCleanUp(c);
        free(c);
        c = next;
    }
    gAK8System.m_firstCtrlNode = nullptr;
    // Has to come before initializeSystem, which nulls the tree pointer.
    exceptionHdrTableCleanUp(gAK8System.exceptionListTree);
    initializeSystem();
    // initializeSystem leaves mutexCreated alone, so it still tells here whether there is a mutex
    // to destroy.
    if (gAK8System.mctpCtrlList.mutexCreated)
        destroyMutex(&gAK8System.mctpCtrlList.mutex);
    gAK8System.mctpCtrlList.mutexCreated = 0;
    logMutexFailure(__func__, releaseMutex(&gAK8System.m_systemMutex));
    // From here on, functions that take the system mutex need initializeMutexes to run first.
    return destroyMutex(&gAK8System.m_systemMutex);
}

U32 initializeMutexes()
{
    // setLibParameters may have created the debug mutex before the library was initialised; the
    // flag prevents a second creation.
    if (!gAK8Debug.mutexCreated) {
        U32 r = initMutex(&gAK8Debug.m_mutex);
        if (r)
            return r;
        gAK8Debug.mutexCreated = 1;
    }
    U32 r = initMutex(&gAK8System.m_systemMutex);
    if (r)
        return r;
    return initMutex(&gAK8Aen.regMutex);
}

// For a failure before any record exists. It destroys the system mutex itself, so it must not be
// combined with systemCleanUp.
void destroyMutexes()
{
    if (gAK8Debug.mutexCreated) {
        if (destroyMutex(&gAK8Debug.m_mutex))
            debugLog(AK8_LOG_WARN, "%s: debug mutex", __func__);
        gAK8Debug.mutexCreated = 0;
    }
    if (destroyMutex(&gAK8System.m_systemMutex))
        debugLog(AK8_LOG_WARN, "%s: system mutex", __func__);
    if (destroyMutex(&gAK8Aen.regMutex))
        debugLog(AK8_LOG_WARN, "%s: registration mutex", __func__);
}

// The controllers the initialisation's list (buffer 1) reports.
static U16 listedControllers(const _AK8_LIB_CMD_PARAM_T* req)
{
    // An absent or too short list buffer counts as zero controllers, and initLib then builds no
    // print strings.
    if (req->numDataBufElements < 2 || !req->databuf[1].address || req->databuf[1].length < sizeof(_AK8_ARRAY_HEADER_T))
        return 0;
    _AK8_ARRAY_HEADER_T h;
    // Copied out, so the caller's address needs no particular alignment.
    memcpy(&h, reinterpret_cast<const void*>(static_cast<uintptr_t>(req->databuf[1].address)), sizeof h);
    return h.availableNumberOfElements;
}

// Checks the arguments before anything is created, so those failures need no undoing. Later
// failures take down what was set up so far.
U32 initLib(_AK8_LIB_CMD_PARAM_T* req)
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    auto finish = [&](U32 status) {
        rsp->AKStatus = status;
        if (status)
            debugLog(AK8_LOG_ERROR, "%s: failed 0x%x", "initLib", status);
        debugLog(AK8_LOG_ENTRY_EXIT, "%s: Exit", "initLib");
        return status;
    };
    // A repeated call answers with the controller list alone and neither checks the buffers nor
    // runs discovery again.
    if (gAK8System.initDone) {
        fillCtrlList(req, 0);
        return finish(0);
    }
    U32 n = req->numDataBufElements;
    // Stands as an error until the end of a successful run replaces it.
    if (n)
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    if (n > 2)
        return finish(AK8_STATUS_WRONG_BUFFER_COUNT);
    U8 kind = req->cmdParam0.cmdParam_1b[0];
    if (kind == 0)
        return finish(AK8_STATUS_INVALID_PARAMETER);
    // Kind 2 alone requires the first buffer: at least 8 bytes, passed in by the caller.
    if (kind == 2) {
        if (n == 0 || !req->databuf[0].address || !req->databuf[0].length)
            return finish(AK8_STATUS_BUFFER_MISSING);
        if (req->databuf[0].length < 8)
            return finish(AK8_STATUS_BUFFER_TOO_SHORT);
        if (req->databuf[0].flags != AK8_DIR_WRITE)
            return finish(AK8_STATUS_WRONG_DIRECTION);
    }
    // The list buffer is optional: a null address or zero length skips the checks instead of
    // failing.
    if (n == 2 && req->databuf[1].address && req->databuf[1].length) {
        if (req->databuf[1].length < sizeof(_AK8_CTRL_LIST_T))
            return finish(AK8_STATUS_BUFFER_TOO_SHORT);
        if (req->databuf[1].flags != AK8_DIR_READ)
            return finish(AK8_STATUS_WRONG_DIRECTION);
    }
    // Settings made earlier through setLibParameters leave the state nonzero, and then neither the
    // defaults nor the configuration file are loaded.
    if (gAK8Debug.configState == 0) {
        U32 r = initializeDebug();
        if (r)
            return finish(r);
        readIniFile();
    }
    // The reset comes before the mutexes, and the mutexes before discovery, because addSystemCtrl
    // and the locked lookups need the system mutex.
    initializeSystem();
    U32 r = initializeMutexes();
    if (r)
        return finish(r);
    r = initializeOSResources();
    if (r) {
        destroyMutexes();
        return finish(r);
    }
    printVersions();
    debugLog(AK8_LOG_INFO, "%s: cmdResponsePollIntervalInMilliSeconds %u cmdResponsePollRetryCount %u", __func__,
             gAK8System.cmdResponsePollIntervalInMilliSeconds, gAK8System.cmdResponsePollRetryCount);
    // Set after initializeSystem, which clears it.
    gAK8System.m_utilityType = kind;
    r = discoverCtrl(req);
    if (r) {
        uninitializeOSResources();
        systemCleanUp();  // frees what discovery added and destroys the system mutex
        // systemCleanUp does not touch the debug and registration mutexes, so both are destroyed
        // here.
        if (gAK8Debug.mutexCreated)
            destroyMutex(&gAK8Debug.m_mutex);
        gAK8Debug.mutexCreated = 0;
        destroyMutex(&gAK8Aen.regMutex);
        return finish(r);
    }
    // Must come before listedControllers, which reads the count back from the caller's list
    // buffer.
    fillCtrlList(req, 1);
    // A nonzero second byte switches the event print strings off.
    U8 printStringsOff = req->cmdParam0.cmdParam_1b[1];
    gAK8Debug.eventPrintStrings = printStringsOff ? 0 : 1;
    if (!printStringsOff && listedControllers(req) == 0) {
        debugLog(AK8_LOG_INFO, "%s: Zero controller count", "buildEventPrintStringTable");
    } else if (!printStringsOff) {
        for (U32 pos = 0; pos < gAK8System.m_ctrlEntryCount; ++pos) {
            AK8_CONTROLLER_T* c = nullptr;
            getSystemCtrlByPosition(pos, &c);
            // A controller without print strings is logged and does not fail the initialisation.
            if (c && c->m_id != AK8_INVALID_CTRL_ID && buildEventPrintStringTable(c))
                debugLog(AK8_LOG_ERROR, "%s: print strings of ctrl %u not built", __func__, c->m_id);
        }
    }
    for (U32 pos = 0; pos < gAK8System.m_ctrlEntryCount; ++pos) {
        AK8_CONTROLLER_T* c = nullptr;
        getSystemCtrlByPosition(pos, &c);
        if (!c || c->m_id == AK8_INVALID_CTRL_ID)
            continue;
        // Log data is switched on only for adapters that are ready or whose state is unknown; the
        // others are passed over.
        if (c->adapterStat.state != AK8_ADAPTER_STATE_UNKNOWN && c->adapterStat.state != AK8_ADAPTER_STATE_READY)
            continue;
        U32 com = 0;
        U32 e = enableLogData(c->m_id, &com);
        if (e)
            debugLog(AK8_LOG_ERROR, "%s: enableLogData of ctrl %u failed 0x%x", __func__, c->m_id, e);
    }
    gAK8System.exceptionListTree = buildExceptionListTree();
    // Set once everything above has succeeded, so that a call after a failure runs the full
    // initialisation again.
    gAK8System.initDone = 1;
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    if (n >= 1) {
        // The first buffer is used for kind 2 only, so for the other kinds it is reported as
        // skipped.
        if (kind == 2)
            ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
        else
            ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SKIPPED, 0);
    }
    if (n >= 2)
        ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[1].length);
    return finish(0);
}

// The debug log goes last, because the steps before it still write to it.
void exitLib()
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry", __func__);
    cleanUpAenRegistration();
    uninitializeOSResources();
    systemCleanUp();
    // The registration mutex goes with the system's; the debug log cleans up its own.
    if (destroyMutex(&gAK8Aen.regMutex))
        debugLog(AK8_LOG_ERROR, "%s: destroyMutex failed", "cleanUpAenRegistration");
    debugCleanUp();
}

// Fills up to three optional buffers: the settings, the log directory and the log file name. They
// are checked before the first one is written, so a refused call leaves the caller's buffers as
// they were.
U32 getLibParameters(_AK8_LIB_CMD_PARAM_T* req)
{
    // The library entry has found a buffer; which of the three are given is checked here.
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    U32 n = req->numDataBufElements;
    for (U32 i = 0; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_SKIPPED, 0);
    rsp->dataBufStatus.dataBufStat.numberOfElements = n;
    auto present = [&](U32 i) { return i < n && req->databuf[i].address && req->databuf[i].length; };
    // Runs from the last buffer to the first, so with several bad ones the highest index decides
    // the status.
    for (int i = static_cast<int>(n < 3 ? n : 3) - 1; i >= 0; --i) {
        if (!present(static_cast<U32>(i)))
            continue;
        if (req->databuf[i].flags != AK8_DIR_READ)
            return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
        if (req->databuf[i].length < 8)
            return rsp->AKStatus = AK8_STATUS_BUFFER_TOO_SHORT;
    }
    if (present(0)) {
        AK8_LIB_PARAM_T p;
        memset(&p, 0, sizeof p);
        p.header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
        p.header.availableSizeInBytes = sizeof p;
        p.debugLevel = gAK8Debug.debugLevel;
        // The record states the opposite of what is stored: append 0 is reported as overwrite 1.
        p.overwrite = gAK8Debug.append ? 0 : 1;
        p.debugLogSize = gAK8Debug.debugLogSize;
        p.debugFileCount = gAK8Debug.debugFileCount;
        p.eventPrintStrings = gAK8Debug.eventPrintStrings;
        p.debugLevelMask = gAK8Debug.debugLevelMask;
        // A short buffer gets the front part of the record, while the status entry still reports
        // the full size.
        U32 len = req->databuf[0].length < sizeof p ? req->databuf[0].length : sizeof p;
        memcpy(reinterpret_cast<void*>(static_cast<uintptr_t>(req->databuf[0].address)), &p, len);
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, sizeof p);
    }
    auto putText = [&](U32 i, const char* text) {
        auto* out = reinterpret_cast<_AK8_GENERIC_DATA_T*>(static_cast<uintptr_t>(req->databuf[i].address));
        size_t len = strlen(text);
        out->header.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
        // The 8 is the header in front of the text, and the terminator is not counted: "/var" is
        // announced as 12.
        out->header.availableSizeInBytes = static_cast<U32>(len + 8);
        size_t room = req->databuf[i].length - 8;
        // The terminator is copied only if it fits. With an 11-byte buffer there is room for 3, so
        // "/var" arrives as "/va" without one.
        memcpy(out->data, text, len + 1 <= room ? len + 1 : room);
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_SUCCESS, out->header.availableSizeInBytes);
    };
    if (present(1))
        putText(1, gAK8Debug.debugDirPath);
    if (present(2)) {
        const char* name = gAK8Debug.debugFileName;
        // Cuts the directory off a stored full path: "/var/log" and "/var/log/ak.txt" give
        // "ak.txt". A name that does not start with the directory is returned whole.
        size_t dirLen = strlen(gAK8Debug.debugDirPath);
        // A root directory is itself the separator, so dropping its one character is enough.
        if (strcmp(gAK8Debug.debugDirPath, "/") == 0 || strcmp(gAK8Debug.debugDirPath, "\\") == 0) {
            if (strlen(name) >= dirLen)
                name += dirLen;
        } else if (dirLen && strncmp(name, gAK8Debug.debugDirPath, dirLen) == 0) {
            name += dirLen;
            if (*name == '/')
                ++name;
        }
        putText(2, name);
    }
    // Buffers past the third have no meaning here; this replaces the skipped status given above.
    for (U32 i = 3; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    return rsp->AKStatus = 0;
}

// Works before initLib, hence the mutex creation here. The first configuration takes settings,
// directory and file name together; later calls change only the debug level and its mask.
U32 setLibParameters(_AK8_LIB_CMD_PARAM_T* req)
{
    _AK8_RSP_STATUS_T* rsp = &req->cmdRsp;
    if (!gAK8Debug.mutexCreated) {
        U32 r = initMutex(&gAK8Debug.m_mutex);
        if (r)
            return rsp->AKStatus = r;
        gAK8Debug.mutexCreated = 1;
    }
    U32 n = req->numDataBufElements;
    if (n == 0)
        return rsp->AKStatus = AK8_STATUS_BUFFER_MISSING;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_ERROR, 0);
    // Taken before configState is changed below.
    bool onlyLevel = gAK8Debug.configState != 0;
    // Fewer than three buffers are accepted only when all three state flags are already set.
    if (gAK8Debug.configState != (AK8_DEBUG_CONFIGURED | AK8_DEBUG_DIR_SET | AK8_DEBUG_PATH_COMPLETE) && n < 3)
        return rsp->AKStatus = AK8_STATUS_BUFFER_MISSING;
    U32 used = n < 3 ? n : 3;
    for (int i = static_cast<int>(used) - 1; i >= 0; --i) {
        const _AK8_DATA_BUF_T& b = req->databuf[i];
        if (!b.address || !b.length)
            return rsp->AKStatus = AK8_STATUS_BUFFER_MISSING;
        if (b.flags != AK8_DIR_WRITE)
            return rsp->AKStatus = AK8_STATUS_WRONG_DIRECTION;
        const auto* h = reinterpret_cast<const _AK8_API_HEADER*>(static_cast<uintptr_t>(b.address));
        if (b.length < sizeof *h)
            return rsp->AKStatus = AK8_STATUS_BUFFER_TOO_SHORT;
        if (validateAK8APIHeaderInfo(h))
            return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
        if (h->availableSizeInBytes == 0)
            return rsp->AKStatus = AK8_STATUS_BUFFER_TOO_SHORT;
        // The minimum of 8 keeps the later subtractions of the header size from wrapping around.
        if (h->availableSizeInBytes <= 7 || b.length <= 7)
            return rsp->AKStatus = AK8_STATUS_BUFFER_TOO_SHORT;
    }
    const auto* p = reinterpret_cast<const AK8_LIB_PARAM_T*>(static_cast<uintptr_t>(req->databuf[0].address));
    AK8_LIB_PARAM_T param;
    memset(&param, 0, sizeof param);
    // Fields past the end of a shorter record stay zero.
    memcpy(&param, p, req->databuf[0].length < sizeof param ? req->databuf[0].length : sizeof param);
    // Settings are applied one by one, so a refusal further down leaves those before it in force.
    if (param.debugLevel > 3 || setDebugLevel(param.debugLevel))
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    if (setDebugLevelMask(param.debugLevelMask & 0xFF))
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    // On an already configured library the directory and file name are reported as skipped, even
    // if they were given.
    if (onlyLevel) {
        ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
        for (U32 i = 1; i < n; ++i)
            ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_SKIPPED, 0);
        return rsp->AKStatus = 0;
    }
    if (param.overwrite > 1 || setAppend(param.overwrite))
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    if (setDebugFileCount(param.debugFileCount))
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    if (setDebugLogSize(param.debugLogSize))
        return rsp->AKStatus = AK8_STATUS_INVALID_PARAMETER;
    ak8SetBufStatus(rsp, 0, AK8_API_BUFFER_STATUS_SUCCESS, req->databuf[0].length);
    gAK8Debug.eventPrintStrings = param.eventPrintStrings;
    gAK8Debug.configState = AK8_DEBUG_CONFIGURED;
    // Yields the bytes behind the 8-byte header with their length, since they need not be
    // terminated. An announced 20 in a 16-byte buffer gives 16 - 8 = 8 and not 12.
    auto text = [&](U32 i, size_t& len) {
        const auto* g = reinterpret_cast<const _AK8_GENERIC_DATA_T*>(static_cast<uintptr_t>(req->databuf[i].address));
        len = g->header.availableSizeInBytes - 8;
        // The text cannot reach past the caller's buffer.
        if (len > req->databuf[i].length - 8)
            len = req->databuf[i].length - 8;
        return reinterpret_cast<const char*>(g->data);
    };
    if (n >= 2) {
        size_t len;
        const char* dir = text(1, len);
        // A refused directory does not fail the call; it turns logging off by setting level 0. The
        // file name below is treated the same way.
        if (setDebugDirPath(dir, len))
            gAK8Debug.debugLevel = 0;
        else
            ak8SetBufStatus(rsp, 1, AK8_API_BUFFER_STATUS_SUCCESS,
                            reinterpret_cast<const _AK8_API_HEADER*>(dir - 8)->availableSizeInBytes);
        // Set whether or not the directory was accepted, so the configuration counts as done
        // either way.
        gAK8Debug.configState |= AK8_DEBUG_DIR_SET;
    }
    if (n >= 3) {
        size_t len;
        const char* name = text(2, len);
        if (setDebugFileName(name, len))
            gAK8Debug.debugLevel = 0;
        else
            ak8SetBufStatus(rsp, 2, AK8_API_BUFFER_STATUS_SUCCESS,
                            reinterpret_cast<const _AK8_API_HEADER*>(name - 8)->availableSizeInBytes);
        gAK8Debug.configState |= AK8_DEBUG_PATH_COMPLETE;
    }
    for (U32 i = 3; i < n; ++i)
        ak8SetBufStatus(rsp, i, AK8_API_BUFFER_STATUS_UNDEFINED, 0);
    // Without append the previous log file is removed, so that logging starts with a new one.
    // Level 0, also after a refused path, leaves the file alone.
    if (gAK8Debug.debugLevel != 0 && gAK8Debug.append == 0)
        unlink(gAK8Debug.debugFileName);
    return rsp->AKStatus = 0;
}

namespace {
// Shared answer of the commands below; it sets the status and leaves the buffers and the rest of
// the response alone.
U32 unsupportedLibCommand(_AK8_LIB_CMD_PARAM_T* req)
{
    return req->cmdRsp.AKStatus = AK8_STATUS_UNSUPPORTED_CMD;
}
}  // namespace

U32 getOobParameters(_AK8_LIB_CMD_PARAM_T* req)
{
    return unsupportedLibCommand(req);
}
U32 setOobParameters(_AK8_LIB_CMD_PARAM_T* req)
{
    return unsupportedLibCommand(req);
}
U32 setDebugMode(_AK8_LIB_CMD_PARAM_T* req)
{
    return unsupportedLibCommand(req);
}
U32 setUefiQSDDriverInfo(_AK8_LIB_CMD_PARAM_T* req)
{
    return unsupportedLibCommand(req);
}

// Returns the global state to zero between tests, whether or not the library was initialised.
void ak8ResetForTest()
{
    // Without a finished initialisation there is no system mutex to lock, so the teardown is left
    // out.
    if (gAK8System.initDone) {
        uninitializeOSResources();
        systemCleanUp();
        destroyMutex(&gAK8Aen.regMutex);
    }
    aenResetForTest();
    // Comes after systemCleanUp, which needs the list head to free the records.
    memset(&gAK8System, 0, sizeof gAK8System);
    // The index is a separate global that the memset above does not reach; its array is freed here
    // if it is still there.
    clearIndex();
    memset(&gAK8Aen, 0, sizeof gAK8Aen);
    memset(hvkMgmtUserHandle, 0, sizeof hvkMgmtUserHandle);
    debugResetForTest();
    setSleepHookForTest(nullptr);
}
