// Host diagnostic buffers and their triggers: registering, querying and refreshing
// the buffers, managing one (release, pause, resume), reading part of one into a
// file, uploading the terminal log chunk by chunk, the IOC facts, and the trigger
// elements of Driver page 2 read, added and deleted.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/FileIO.h"
#include "base/StringUtils.h"
#include "base/TrustedFiles.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadeDevicePassthru.h"
#include "facade/ArkLIBFacadeDiag.h"
#include "facade/ArkLIBFacadePassthru.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "wire/Ak8DiagRecords.h"
#include "wire/Bytes.h"
#include "wire/DiagTriggerRecords.h"
#include "wire/MpiWire.h"

namespace {

// The walk in buffersOf steps by this size from kEntriesAt, so both come from the record types
// themselves and follow any change to their layout.
constexpr U32 kEntryBytes = sizeof(_AK8_HOST_DIAG_BUFFERS);
constexpr U32 kEntriesAt = offsetof(_AK8_HOST_DIAG_BUFFER_STATUS, buffers);
// The size of one upload round. It is both the room offered to the controller and the most that a
// round may write to the file.
constexpr U32 kChunkBytes = 4096;
constexpr U32 kUploadRequestBytes = 48;
constexpr U32 kUploadReplyBytes = 32;
constexpr U32 kReplyDescriptorBytes = 16;
constexpr U32 kIocFactsRequestBytes = 32;
// The library is given the read's data and 11 bytes more; the header and room for them.
constexpr U32 kReadExtraBytes = 12;
constexpr const char* kTermLogWriteFailed = "Writing the termLog to the file failed.";

// Driver page 2: the global mask, the count in use, the elements.
constexpr U8 kDriverPage = 2;
constexpr U8 kDriverPageType = MPI3_CONFIG_PAGETYPE_DRIVER;
constexpr U8 kReadCurrent = 2;
constexpr U8 kWriteCurrent = 3;
// Byte offsets into the page as it is read: the global mask fills bytes 8 to 15, the count is the
// single byte at 28, and the elements start at 32. The header lies before the mask, and
// writeTriggerPage takes the page's length from it.
constexpr U32 kGlobalAt = 8;
constexpr U32 kCountAt = 28;
constexpr U32 kTriggersAt = 32;
constexpr U32 kTriggerBytes = sizeof(MPI3_DRIVER2_TRIGGER_ELEMENT);

const char* const kMemoryText = "Memory allocation failed.";

// The buffers a status list holds, as far as it arrived.
std::vector<const _AK8_HOST_DIAG_BUFFERS*> buffersOf(const _AK8_HOST_DIAG_BUFFER_STATUS* list)
{
    // The pointers returned lead into the list itself, so they must be used before the list is
    // freed. A null list gives an empty vector, which lets callers loop without a test of their
    // own.
    std::vector<const _AK8_HOST_DIAG_BUFFERS*> out;
    if (list == nullptr)
        return out;
    const _AK8_ARRAY_HEADER_T& h = list->arrayHeader;
    // The smaller of the two counts is walked: with 5 available and room for 3, only 3 entries are
    // read, since the others lie past the end of what was fetched.
    U16 count =
        h.availableNumberOfElements < h.numberOfArrayElements ? h.availableNumberOfElements : h.numberOfArrayElements;
    const U8* base = reinterpret_cast<const U8*>(list) + kEntriesAt;
    for (U16 k = 0; k < count; ++k)
        out.push_back(reinterpret_cast<const _AK8_HOST_DIAG_BUFFERS*>(base + static_cast<size_t>(k) * kEntryBytes));
    return out;
}

// The kinds of trigger an option set names.
struct TriggerKinds {
    bool global, event, scsi, mpi, all;
    explicit TriggerKinds(KeyValueAdapter& kv)
        : global(kv(TOKEN_MASTER) > 0),
          event(kv(TOKEN_EVENT) > 0),
          scsi(kv(TOKEN_SCSI) > 0),
          mpi(kv(TOKEN_TYPE_MPI) > 0),
          all(kv(TOKEN_ALL) > 0)
    {
    }
    // Tells whether an element of this type was asked for. An element type not listed here is
    // never named, not even by "all", so a delete keeps such elements. The global mask is not an
    // element and is tested separately by the callers.
    bool names(U8 type) const
    {
        switch (type) {
        case MPI3_DRIVER2_TRIGGER_TYPE_EVENT:
            return event || all;
        case MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE:
            return scsi || all;
        case MPI3_DRIVER2_TRIGGER_TYPE_REPLY:
            return mpi || all;
        default:
            return false;
        }
    }
};

std::string optionText(KeyValueAdapter& kv, int token)
{
    // An option that was not given becomes an empty string, so callers can hand the result's
    // c_str() to a converter without a null check.
    KeyValue* v = kv(token, 0);
    return v != nullptr ? static_cast<std::string>(*v) : std::string();
}

// The elements of a page: how many it holds and how many of those are in use.
// Owns the page it was read into, so every way out of a trigger operation frees it.
struct TriggerPage {
    // Filled through its address by readTriggerPage and freed by the destructor. Copying is
    // deleted because two owners would free the same page twice.
    U8* bytes = nullptr;
    U16 size = 0;
    TriggerPage() = default;
    TriggerPage(const TriggerPage&) = delete;
    TriggerPage& operator=(const TriggerPage&) = delete;
    ~TriggerPage() { qk8FreeRecord(bytes); }
    // The size is compared first because the subtraction is unsigned: a page of 20 bytes would
    // wrap to a huge number of slots instead of giving 0. A partial element at the end is not
    // counted.
    U32 slots() const { return size >= kTriggersAt ? (size - kTriggersAt) / kTriggerBytes : 0; }
    U32 used() const
    {
        // The count byte comes from the page and is limited to what the page can hold: a count of
        // 9 on a page with 6 slots gives 6. On a page too short to have the byte it is 0.
        U32 n = size > kCountAt ? bytes[kCountAt] : 0;
        return n < slots() ? n : slots();
    }
    MPI3_DRIVER2_TRIGGER_ELEMENT element(U32 k) const
    {
        // A copy, so changing it does not change the page; addDiagTriggerElement writes to the
        // page bytes instead. The index must be below used().
        MPI3_DRIVER2_TRIGGER_ELEMENT e;
        memcpy(&e, bytes + kTriggersAt + k * kTriggerBytes, sizeof e);
        return e;
    }
};

}  // namespace

int CtrlDataManager::issueDiagBufferRegister(unsigned char diagBuffType)
{
    return ArkLIBFacadeDiag::getInstance()->issueDiagBufferRegister(static_cast<U32>(getTriModeCtrlId()), diagBuffType);
}

int CtrlDataManager::issueDiagBufferRefresh(unsigned char region)
{
    return ArkLIBFacadeDiag::getInstance()->issueDiagBufferRefresh(static_cast<U32>(getTriModeCtrlId()), region);
}

// A failed query also answers false, so false means "not known to be allocated" and not strictly
// "absent".
bool CtrlDataManager::isDiagBufferAllocated(unsigned char diagBuffType)
{
    _AK8_HOST_DIAG_BUFFER_STATUS* list = nullptr;
    bool allocated = false;
    if (ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(static_cast<U32>(getTriModeCtrlId()), &list) == 0)
        for (const _AK8_HOST_DIAG_BUFFERS* b : buffersOf(list))
            allocated = allocated ||
                        (b->bufferType == diagBuffType && b->bufferStatus != AK8_HOST_DIAG_BUFFER_STATUS_NOT_ALLOCATED);
    // Freed only after the loop, whose entries point into the list, and on the failure path too.
    qk8FreeRecord(list);
    return allocated;
}

int CtrlDataManager::getDiagBufferQuery(json::Object& objResp, std::string& msg)
{
    _AK8_HOST_DIAG_BUFFER_STATUS* list = nullptr;
    int status = ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(static_cast<U32>(getTriModeCtrlId()), &list);
    if (status != 0) {
        qk8FreeRecord(list);
        return status;
    }
    json::Array rows;
    for (const _AK8_HOST_DIAG_BUFFERS* b : buffersOf(list)) {
        json::Object row;
        AK8_HOST_DIAG_BUFFER_TRIGGER_DATA data;
        // The trigger data is copied out of the entry into its own type. How it is laid out is
        // given once for the whole list, so elementTriggerFormat goes along with every row.
        memcpy(&data, b->triggerSpecificData, sizeof data);
        formDiagBufferQueryObj(row, b->bufferType, b->bufferStatus, b->triggerType, b->bufferSize,
                               list->elementTriggerFormat, data);
        rows.Insert(std::move(row));
    }
    // The choice rests on the number of entries the controller has available, not on the rows
    // built. Exactly one of the response or the message is filled, and both cases return 0.
    if (list->arrayHeader.availableNumberOfElements != 0)
        objResp["Diagnostic Buffer Query Status"] = std::move(rows);
    else
        msg = "Diagnostic Buffers are not present.";
    qk8FreeRecord(list);
    return 0;
}

int CtrlDataManager::getIOCFactsData(MPI3_IOC_FACTS_DATA* PtrIocFactsReply)
{
    U8 request[kIocFactsRequestBytes] = {};
    U8 reply[kReplyDescriptorBytes] = {};
    MPI3_IOC_FACTS_DATA data;
    memset(&data, 0, sizeof data);
    // The function code sits in byte 3 of the request, the same place issueDiagBufferUpload puts
    // its own.
    request[3] = MPI3_FUNCTION_IOC_FACTS;
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
        getTriModeCtrlId(), request, reply, MPI3_FUNCTION_IOC_FACTS, AK8_DIR_READ, reinterpret_cast<U8*>(&data),
        sizeof data);
    // The caller's record is written only on success; after a failure it still holds what it held
    // before. A null pointer makes the call a plain check that the request goes through.
    if (status == 0 && PtrIocFactsReply != nullptr)
        *PtrIocFactsReply = data;
    return status;
}

// Sends a request without a data phase, hence the null buffer and length 0. The reply's IOCStatus
// goes to the log only, the return value is that of the passthru, and the message parameter is not
// filled.
int CtrlDataManager::issueDiagBufferManage(unsigned char buffType, unsigned char buffAction, std::string&)
{
    MPI3_DIAG_BUFFER_MANAGE_REQUEST request;
    memset(&request, 0, sizeof request);
    request.Function = MPI3_FUNCTION_DIAG_BUFFER_MANAGE;
    request.Type = buffType;
    request.Action = buffAction;
    MPI3_STATUS_REPLY_DESCRIPTOR reply;
    memset(&reply, 0, sizeof reply);
    int status = ArkLIBFacadePassthru::getInstance()->issueMPIMessagePassthru(
        getTriModeCtrlId(), reinterpret_cast<U8*>(&request), reinterpret_cast<U8*>(&reply),
        MPI3_FUNCTION_DIAG_BUFFER_MANAGE, AK8_DIR_WRITE, nullptr, 0);
    DEBUG_LOG(3, "CtrlDataManager::issueDiagBufferManage - IOCStatus 0x%x retCode:0x%x", reply.IOCStatus, status);
    return status;
}

int CtrlDataManager::getDiagBufferRead(unsigned char diagType, unsigned bufOffset, unsigned diagBufSize,
                                       std::string fileName, std::string& errMsg)
{
    // The read stays inside the buffer the controller lists for that type.
    _AK8_HOST_DIAG_BUFFER_STATUS* list = nullptr;
    int status = ArkLIBFacadeDiag::getInstance()->getDiagBufferQuery(static_cast<U32>(getTriModeCtrlId()), &list);
    if (status != 0) {
        qk8FreeRecord(list);
        return status;
    }
    U64 bufferBytes = 0;
    // The listed size is in units of 1024 bytes, so 64 becomes 65536. A type that is not in the
    // list leaves the limit at 0, and the check below then refuses a read of even one byte.
    for (const _AK8_HOST_DIAG_BUFFERS* b : buffersOf(list))
        if (b->bufferType == diagType)
            bufferBytes = static_cast<U64>(b->bufferSize) * 1024;
    qk8FreeRecord(list);
    // The sum is formed in 64 bits, because 0xFFFFF000 + 0x2000 would wrap to 0x1000 in 32 and
    // pass. With a limit of 65536, offset 61440 and size 4096 just fit; one byte more is refused.
    if (static_cast<U64>(bufOffset) + diagBufSize > bufferBytes) {
        errMsg = "Requested offset and size lie outside the Diagnostic buffer.";
        return -1;
    }
    auto* input =
        static_cast<_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT*>(qk8AllocRecord(sizeof(_AK8_HOST_DIAG_BUFFER_UPLOAD_INPUT)));
    auto* output = static_cast<_AK8_GENERIC_DATA_T*>(qk8AllocRecord(diagBufSize + kReadExtraBytes));
    // Both pointers are released whichever allocation failed, so the one that succeeded is not
    // lost.
    if (input == nullptr || output == nullptr) {
        qk8FreeRecord(input);
        qk8FreeRecord(output);
        errMsg = kMemoryText;
        return -1;
    }
    input->bufferType = diagType;
    input->startOffset = bufOffset;
    input->length = diagBufSize;
    status = ArkLIBFacadeDiag::getInstance()->getDiagBufferRead(static_cast<U32>(getTriModeCtrlId()), &input, &output);
    if (status == 0) {
        // The dump is written by the log's rule: no link followed, only a file of ours
        // replaced; a copy that lost bytes on the way to the file is no copy and is removed.
        const int written =
            writeOwnOutputFile(fileName.c_str(), reinterpret_cast<U8*>(output) + 8, static_cast<size_t>(diagBufSize));
        // -1 means the file could not be opened, any other non-zero result that the data did not
        // get there whole. Each has its own text, but the caller gets -1 for both.
        if (written == -1) {
            errMsg = "Cannot open file to write Daignostic buffer.";
            status = -1;
        } else if (written != 0) {
            errMsg = kDiagWriteFailed;
            status = -1;
        }
    }
    qk8FreeRecord(input);
    qk8FreeRecord(output);
    return status;
}

int CtrlDataManager::issueDiagBufferUpload(unsigned char buffType, std::string fileName, std::string& errMsg)
{
    std::vector<U8> chunk(kChunkBytes);
    // These live outside the loop because the reply carries the position from one round to the
    // next. The reply starts zeroed, so the first round asks for position 0.
    U8 request[kUploadRequestBytes] = {}, reply[kUploadReplyBytes] = {}, descriptor[kReplyDescriptorBytes] = {};
    request[3] = MPI3_FUNCTION_DIAG_BUFFER_UPLOAD;
    request[12] = buffType;
    request[13] = 0;
    // Appended by the log's rule: only to a file of ours, a new one made 0600. An upload
    // cut short takes back a file it created; one appended to is cut back to what it held.
    RequestedOutput out;
    if (!out.open(fileName.c_str(), true)) {
        errMsg = "Cannot open file to write the termLog.";
        return -1;
    }
    FileIO* io = FileIO::getInstance();
    int status = 0;
    for (;;) {
        // Cleared before each round so that nothing from the previous chunk can remain behind a
        // shorter one.
        std::fill(chunk.begin(), chunk.end(), 0);
        // The eight bytes at 16 of the last reply go back unchanged at 16 of the next request; the
        // controller decides where the upload continues.
        const U64 asked = wireGet<U64>(reply, 16);
        wirePut<U64>(request, 16, asked);
        status = ArkLIBFacadeDevicePassthru::getInstance()->issueMPIMessagePassthruDiagBufferUpload(
            getTriModeCtrlId(), request, reply, descriptor, chunk.data(), kChunkBytes);
        if (status != 0)
            break;
        const U32 returned = wireGet<U32>(reply, 24);
        const U64 next = wireGet<U64>(reply, 16);
        // The length in the reply is limited to the chunk's size: a reply claiming 5000 bytes
        // still writes 4096, as no more than that was received.
        const size_t bytes = returned < kChunkBytes ? returned : kChunkBytes;
        if (returned != 0 && io->fwrite(chunk.data(), 1, static_cast<U32>(bytes), out.handle()) != bytes) {
            errMsg = kTermLogWriteFailed;
            status = -1;
            break;
        }
        // Tested after the write, because the reply that ends the upload can carry data too.
        // Replies of 4096, 4096 and 100 bytes with next positions 4096, 8192 and 0 give a file
        // part of 8292 bytes.
        if (next == 0)
            break;
        // A reply that brings nothing and points where it was asked would be asked again forever.
        if (returned == 0 && next == asked) {
            errMsg = "The termLog upload made no progress.";
            status = -1;
            break;
        }
    }
    // What the file service still holds reaches the file only at its close.
    if (!out.finish(status == 0) && status == 0) {
        // Reached only when the upload itself went well, so the text of an earlier error is not
        // replaced. The call to finish stands first in the condition because it must run in either
        // case.
        errMsg = kTermLogWriteFailed;
        status = -1;
    }
    return status;
}

int CtrlDataManager::readTriggerPage(U8** page, U16* size)
{
    U16 bytes = 0;
    int status = GetConfigPageByPagenum(kDriverPage, kReadCurrent, kDriverPageType, page, bytes, 0);
    *size = bytes;
    // Success without a page is turned into a failure, so after a 0 callers may use the page
    // without a null check. Freeing it is left to the caller, who does so through TriggerPage.
    if (status == 0 && *page == nullptr)
        return -1;
    return status;
}

int CtrlDataManager::getDiagTriggerElementInfo(KeyValueAdapter keyValues, std::string& errMsg)
{
    TriggerPage p;
    int status = readTriggerPage(&p.bytes, &p.size);
    if (status != 0)
        return status;
    TriggerKinds kinds(keyValues);
    if (kinds.global || kinds.all) {
        char text[24];
        // 24 characters are enough: "0x", at most 16 digits and the terminator make 19.
        snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(wireGet<U64>(p.bytes, kGlobalAt)));
        objObj["Diagnostic Global Trigger Info"] = json::String(text);
    }
    json::Array events, scsi, mpi;
    // Each kind is numbered on its own from 0, counting only the elements shown. The number is
    // therefore not the element's slot in the page.
    int eventIndex = 0, scsiIndex = 0, mpiIndex = 0;
    for (U32 k = 0; k < p.used(); ++k) {
        MPI3_DRIVER2_TRIGGER_ELEMENT e = p.element(k);
        json::Object row;
        // The type is read through the event member whatever the element is, since it comes first
        // in each of the three kinds.
        if (e.event.Type == MPI3_DRIVER2_TRIGGER_TYPE_EVENT && kinds.names(e.event.Type)) {
            formDiagEventObj(row, eventIndex++, e.event.Flags, e.event.Event);
            events.Insert(std::move(row));
        } else if (e.event.Type == MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE && kinds.names(e.event.Type)) {
            formDiagScsiObj(row, scsiIndex++, e.scsiSense.Flags, e.scsiSense.SenseKey, e.scsiSense.ASC,
                            e.scsiSense.ASCQ);
            scsi.Insert(std::move(row));
        } else if (e.event.Type == MPI3_DRIVER2_TRIGGER_TYPE_REPLY && kinds.names(e.event.Type)) {
            formDiagMpiObj(row, mpiIndex++, e.reply.Flags, e.reply.IOCLogInfo, e.reply.IOCStatus);
            mpi.Insert(std::move(row));
        }
    }
    const bool any = !events.Empty() || !scsi.Empty() || !mpi.Empty();
    if (!events.Empty())
        objObj["Diagnostic Event Trigger Info"] = std::move(events);
    if (!scsi.Empty())
        objObj["Diagnostic SCSI Trigger Info"] = std::move(scsi);
    if (!mpi.Empty())
        objObj["Diagnostic MPI Trigger Info"] = std::move(mpi);
    // The message is for a request by kind that matched nothing. With the global mask or "all" the
    // mask has been shown, so there is something to report; the status is 0 either way.
    if (!kinds.all && !kinds.global && !any)
        errMsg = "No Triggers are set";
    return 0;
}

int CtrlDataManager::writeTriggerPage(U8* page)
{
    // The length is taken from the page's own header, so a page built anew must have its header
    // copied before it comes here.
    U16 words = wireGet<U16>(page, 4);
    return writeMfgConfigPageData(kDriverPage, kWriteCurrent, kDriverPageType, words, page);
}

int CtrlDataManager::deleteDiagTriggerElements(KeyValueAdapter keyValues, std::string&)
{
    TriggerPage p;
    int status = readTriggerPage(&p.bytes, &p.size);
    if (status != 0)
        return status;
    TriggerKinds kinds(keyValues);
    // The new page starts as zeros and receives only what is kept, so the slots that fall free at
    // its end are cleared as well.
    std::vector<U8> kept(p.size, 0);
    memcpy(kept.data(), p.bytes, p.size < 8 ? p.size : 8);
    // The mask is cleared when it was named and carried over otherwise; without this copy,
    // deleting one event would also clear the global mask.
    if (p.size >= kGlobalAt + 8)
        wirePut<U64>(kept.data(), kGlobalAt, kinds.global || kinds.all ? 0 : wireGet<U64>(p.bytes, kGlobalAt));
    U32 n = 0;
    for (U32 k = 0; k < p.used(); ++k) {
        // Elements kept move up to close the gaps: deleting events from event, SCSI, event leaves
        // the SCSI element in slot 0 and a count of 1. New elements go to the slot after the
        // count, so no gap may remain.
        if (kinds.names(p.bytes[kTriggersAt + k * kTriggerBytes]))
            continue;
        memcpy(kept.data() + kTriggersAt + n * kTriggerBytes, p.bytes + kTriggersAt + k * kTriggerBytes, kTriggerBytes);
        ++n;
    }
    if (p.size > kCountAt)
        kept[kCountAt] = static_cast<U8>(n);
    status = writeTriggerPage(kept.data());
    return status;
}

int CtrlDataManager::addDiagTriggerElement(KeyValueAdapter keyValues, std::string& errMsg)
{
    TriggerPage p;
    int status = readTriggerPage(&p.bytes, &p.size);
    if (status != 0)
        return status;
    TriggerKinds kinds(keyValues);
    // Sets the message and yields the -1 to return. Any refusal leaves before writeTriggerPage, so
    // values already placed in the local page never reach the controller.
    auto refuse = [&](const char* text) {
        errMsg = text;
        return -1;
    };
    // A page is full when as many elements are in use as it has slots (or more are claimed).
    const U32 count = p.size > kCountAt ? p.bytes[kCountAt] : 0;
    if (count >= p.slots() && !kinds.global)
        return refuse("Max trigger elements reached");
    U8* slot = p.bytes + kTriggersAt + count * kTriggerBytes;
    if (kinds.global) {
        unsigned long long value = 0;
        if (convStr2U64(optionText(keyValues, TOKEN_MASTER).c_str(), &value) != 0)
            return refuse("User specified Global trigger value is invalid. Should be maximum 16 digit hex value.");
        wirePut<U64>(p.bytes, kGlobalAt, value);
    }
    if (kinds.event) {
        U8 event = 0;
        if (convStrU8(optionText(keyValues, TOKEN_EVENTVALUE).c_str(), &event) != 0)
            return refuse("User specified Event value is invalid. Should be maximum 2 digit hex value.");
        slot[0] = MPI3_DRIVER2_TRIGGER_TYPE_EVENT;
        slot[offsetof(MPI3_DRIVER2_TRIGGER_EVENT, Event)] = event;
        // Computed from the count read at the start, not increased step by step, so one call
        // raises the count by one at most.
        p.bytes[kCountAt] = static_cast<U8>(count + 1);
    }
    if (kinds.scsi) {
        // All three values are converted before the slot is touched, so the element is written
        // complete or not at all.
        U8 key = 0, asc = 0, ascq = 0;
        if (convStrU8(optionText(keyValues, TOKEN_SENSEKEY).c_str(), &key) != 0)
            return refuse("User specified Sensekey value is invalid. Should be maximum 2 digit hex value.");
        if (convStrU8(optionText(keyValues, TOKEN_ASC).c_str(), &asc) != 0)
            return refuse("User specified ASC value is invalid. Should be maximum 2 digit hex value.");
        if (convStrU8(optionText(keyValues, TOKEN_ASCQ).c_str(), &ascq) != 0)
            return refuse("User specified ASCQ value is invalid. Should be maximum 2 digit hex value.");
        slot[0] = MPI3_DRIVER2_TRIGGER_TYPE_SCSI_SENSE;
        slot[offsetof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, SenseKey)] = key;
        slot[offsetof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, ASC)] = asc;
        slot[offsetof(MPI3_DRIVER2_TRIGGER_SCSI_SENSE, ASCQ)] = ascq;
        p.bytes[kCountAt] = static_cast<U8>(count + 1);
    }
    if (kinds.mpi) {
        U32 logInfo = 0;
        U16 iocStatus = 0;
        if (convStrU32(optionText(keyValues, TOKEN_IOCLOGINFO).c_str(), &logInfo) != 0)
            return refuse("User specified IOC Loginfo value is invalid. Should be maximum 8 digit hex value.");
        if (convStrU16(optionText(keyValues, TOKEN_IOCSTATUS).c_str(), &iocStatus) != 0)
            return refuse("User specified IOCStatus value is invalid. Should be maximum 4 digit hex value.");
        slot[0] = MPI3_DRIVER2_TRIGGER_TYPE_REPLY;
        // These fields are wider than a byte and go through wirePut at their offsets; the
        // single-byte fields of the other kinds are stored directly.
        wirePut<U32>(slot, offsetof(MPI3_DRIVER2_TRIGGER_REPLY, IOCLogInfo), logInfo);
        wirePut<U16>(slot, offsetof(MPI3_DRIVER2_TRIGGER_REPLY, IOCStatus), iocStatus);
        p.bytes[kCountAt] = static_cast<U8>(count + 1);
    }
    status = writeTriggerPage(p.bytes);
    return status;
}
