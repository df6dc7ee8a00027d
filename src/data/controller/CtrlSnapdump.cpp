// Snapdumps: the support check, the cached snapdump properties with an accessor per
// capability, the listing of the stored dumps, copying dumps into files piece by
// piece, on-demand and enhanced dumps with their debug file, and clearing.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/FileIO.h"
#include "base/TrustedFiles.h"
#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlFields.h"
#include "data/controller/CtrlShowText.h"
#include "facade/ArkLIBFacadeSnapdump.h"
#include "grammar/KeyValue.h"
#include "grammar/TokenNumbers.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/Snapdump.h"

namespace {

// Largest payload asked for in one read of a dump, 32768 bytes. The receiving buffer is allocated
// with kHeaderBytes on top, so a full piece and its header fit together.
constexpr U32 kPieceBytes = 0x8000;
constexpr U32 kHeaderBytes = sizeof(QK8_API_HEADER);
// Header status field (bits 3-5) of a record the controller is to take as filled.
constexpr U16 kFilledStatus = 7;
// The debug data's length travels in 16 bits, its header included.
constexpr U32 kMaxDebugFileBytes = 0xFFFF - kHeaderBytes;
// Goes into byte 4 of the mailbox when the user gave the TOKEN_EXT_TTY option; without the option
// that byte stays 0.
constexpr U8 kExtTtyRequest = 2;

constexpr QK8_FIELD kPrepareReady = dynamicInfoField("adapterStatus.snapdumpPrepareReady");

// Being consteval, the lookup by name runs while compiling, so the accessors below pass a ready
// field and search nothing at run time.
consteval QK8_FIELD capability(std::string_view name)
{
    return qk8FieldNamed(kQk8SnapdumpPropertiesFields, name);
}
constexpr QK8_FIELD kPrepareCapability = capability("capabilities.prepareSnapDump");

const char* const kReadFailed = "Reading File failed.";
// The two failures of a copy that read its data and could not keep it.
const std::string kCreateFailed = "Could not create snapdump file.";
// getSnapdumpById compares the message it gets back with this text and kCreateFailed to tell a
// lost file from a failed read, so a copy must hand both on unchanged.
const std::string kWriteFailed = "Error writing snapdump data to file";
const char* const kEmptyFile = "Empty File given.";
// The number is 0xFFFF (65535) less a header of 8 bytes. It is written out by hand, so it has to
// change together with kMaxDebugFileBytes.
const char* const kFileTooLarge = "Debug file is larger than 65527 bytes.";

U16 headerStatus(U16 info)
{
    // Example: an info of 0x38, which is kFilledStatus << 3, shifts down to 7; the mask drops
    // whatever the higher bits hold.
    return static_cast<U16>((info >> 3) & 7);
}

// A firmware time stamp by the snapdump rule: the time since boot as "0x%llx", or the
// local time (null when there is none).
struct Stamp {
    bool afterBoot;
    const tm* local;
};
// A time exactly at kFwBootTimeLimitMs still counts as time since boot. The local time is fetched
// in either case, so callers test afterBoot first and look at local only when it is false.
Stamp stampOf(U64 milliseconds)
{
    return {milliseconds <= CtrlDataManager::kFwBootTimeLimitMs,
            CtrlDataManager::getFwTimestampLocalTime(milliseconds)};
}

// Example: 500 gives "0x1f4". The longest result is "0x" with 16 digits and the NUL, 19
// characters, which the buffer holds.
std::string hexMilliseconds(U64 milliseconds)
{
    char text[24];
    snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(milliseconds));
    return text;
}

// The folder text goes in front as it stands, so it must bring its own trailing separator; null
// means no folder. Example: id 3 at 500 ms since boot ends in "_id3_0x1f4.zip", while a local time
// of 5 March 2024, 07:08:09 ends in "_id3_20240305070809.zip".
std::string snapdumpFileName(const char* folder, const std::string& sasAddress, U16 id, U64 milliseconds)
{
    Stamp s = stampOf(milliseconds);
    std::string when;
    if (s.afterBoot) {
        when = hexMilliseconds(milliseconds);
    } else if (s.local == nullptr) {
        // Keeps the name complete when the time cannot be turned into a local one; two such dumps
        // are then told apart by their id alone.
        when = "unknown";
    } else {
        char text[40];
        snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d", s.local->tm_year + 1900, s.local->tm_mon + 1,
                 s.local->tm_mday, s.local->tm_hour, s.local->tm_min, s.local->tm_sec);
        when = text;
    }
    return std::string(folder != nullptr ? folder : "") + "snapdump_" + sasAddress + "_id" + std::to_string(id) + "_" +
           when + ".zip";
}

// A debug file read whole for the controller: its bytes behind a header marked filled.
// Empty when the file cannot be read whole.
std::vector<U8> debugData(const std::string& fileName, long length)
{
    FileIO* io = FileIO::getInstance();
    FileHandle* f = openRegularFileHandle(fileName.c_str());
    if (f == nullptr)
        return {};
    // Callers pass a length that debugFileRefusal let through, so it is above 0 and the total with
    // the header stays within 0xFFFF. The vector is never empty from here on, which lets an empty
    // result stand for failure alone.
    std::vector<U8> data(kHeaderBytes + static_cast<size_t>(length), 0);
    size_t got = io->fread(data.data() + kHeaderBytes, 1, static_cast<U32>(length), f);
    io->fclose(f);
    // A file that shrank since it was measured gives a short read and is refused, so no
    // zero-filled tail is sent as debug data.
    if (got != static_cast<size_t>(length))
        return {};
    auto* h = reinterpret_cast<QK8_API_HEADER*>(data.data());
    h->info = static_cast<U16>(kFilledStatus << 3);
    // The size counts the header too: a file of 100 bytes is announced as 100 + kHeaderBytes.
    h->availableSizeInBytes = static_cast<U32>(data.size());
    DEBUG_LOG_HEXDUMP(4, data.data(), static_cast<int>(data.size()));
    return data;
}

// The checks of a debug file before anything is sent: "" when it may go, else the text.
const char* debugFileRefusal(int status, int length)
{
    // The status is tested first because the length means nothing when measuring failed. The
    // result is never null, so callers only look at its first character.
    if (status != 0)
        return kReadFailed;
    if (length == 0)
        return kEmptyFile;
    // The negative test has to come before the cast, which would turn a negative length into a
    // huge unsigned one.
    if (length < 0 || static_cast<U32>(length) > kMaxDebugFileBytes)
        return kFileTooLarge;
    return "";
}

// The row is moved into the array, so callers must not use it afterwards. A null array means that
// the caller wants no rows, and an empty row is dropped.
void appendRow(json::Array* rows, json::Object& row)
{
    if (rows != nullptr && !row.Empty())
        rows->Insert(std::move(row));
}

}  // namespace

// Loads three records of the same layout once and keeps them: the current values, which of them
// are populated, and which may be modified. Later calls answer from the cache until
// releaseSnapdumpProp drops it. The other methods may use the three pointers only after this
// returned 0.
int CtrlDataManager::getSnapdumpProp()
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    // The three records count as loaded only together; if one is missing, all are released and
    // read again.
    if (m_snapdumpProperties && m_snapdumpPopulatedProperties && m_snapdumpModifyProperties)
        return 0;
    releaseSnapdumpProp();
    m_snapdumpProperties = static_cast<QK8_SNAPDUMP_PROPERTIES*>(qk8AllocRecord(sizeof(QK8_SNAPDUMP_PROPERTIES)));
    m_snapdumpPopulatedProperties =
        static_cast<QK8_SNAPDUMP_PROPERTIES*>(qk8AllocRecord(sizeof(QK8_SNAPDUMP_PROPERTIES)));
    m_snapdumpModifyProperties = static_cast<QK8_SNAPDUMP_PROPERTIES*>(qk8AllocRecord(sizeof(QK8_SNAPDUMP_PROPERTIES)));
    status = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->getSnapdumPropInfo(
        static_cast<U32>(getTriModeCtrlId()), &m_snapdumpProperties, &m_snapdumpPopulatedProperties,
        &m_snapdumpModifyProperties));
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getSnapdumpProp - properties not read retCode = %d", status);
        // Without this the zeroed or half-filled records would pass the cache test above, and the
        // next call would report success without having read anything.
        releaseSnapdumpProp();
    }
    return status;
}

void CtrlDataManager::releaseSnapdumpProp()
{
    qk8FreeRecord(m_snapdumpProperties);
    qk8FreeRecord(m_snapdumpPopulatedProperties);
    qk8FreeRecord(m_snapdumpModifyProperties);
    // Clearing the pointers is what makes the next getSnapdumpProp read again, and it keeps a
    // second release from freeing the same records twice.
    m_snapdumpProperties = m_snapdumpPopulatedProperties = m_snapdumpModifyProperties = nullptr;
}

// Common body of the capability accessors: loads the properties if needed and tests one field of
// the current values. On failure *supported is left as it was, so callers must check the status
// first. The name is used for the log alone.
int CtrlDataManager::snapdumpCapability(const char* name, const QK8_FIELD& f, bool* supported)
{
    int status = getSnapdumpProp();
    if (status == 0 && supported != nullptr)
        *supported = qk8GetField(m_snapdumpProperties, f) != 0;
    DEBUG_LOG(3, "CtrlDataManager::%s retCode:%d", name, status);
    return status;
}

int CtrlDataManager::isFWTriggeredSnapdumpSupported(bool* supported)
{
    return snapdumpCapability("isFWTriggeredSnapdumpSupported", capability("capabilities.fwTriggeredSnapDump"),
                              supported);
}

int CtrlDataManager::isOndemandSnapdumpSupported(bool* supported)
{
    return snapdumpCapability("isOndemandSnapdumpSupported", capability("capabilities.onDemandSnapDump"), supported);
}

int CtrlDataManager::isClearAllSnapdumpSupported(bool* supported)
{
    return snapdumpCapability("isClearAllSnapdumpSupported", capability("capabilities.clearAllSnapDump"), supported);
}

int CtrlDataManager::isEnhanceDebugSnapdumpSupported(bool* supported)
{
    return snapdumpCapability("isEnhanceDebugSnapdumpSupported", capability("capabilities.faultSpecificDebug"),
                              supported);
}

int CtrlDataManager::isFuncSpecificSnapdumpSupported(bool* supported)
{
    return snapdumpCapability("isFuncSpecificSnapdumpSupported", capability("capabilities.ctrlFuncSpecificDebug"),
                              supported);
}

int CtrlDataManager::isExtTTYSnapdumpSupported(bool* supported)
{
    return snapdumpCapability("isExtTTYSnapdumpSupported", capability("capabilities.debugPersistedInFlash"), supported);
}

// The row appears only when the populated record marks the count as present; the value itself
// comes from the current record. A controller without the property therefore adds no row and still
// returns 0.
int CtrlDataManager::readSnapdumpProp(json::Array* arrInfo)
{
    int status = getSnapdumpProp();
    if (status == 0 && arrInfo != nullptr && m_snapdumpPopulatedProperties->maxPowerCyclePersistent != 0) {
        json::Object row;
        row["Property"] = json::String("Save Count across power cycle");
        row["Value"] = json::Number(m_snapdumpProperties->maxPowerCyclePersistent);
        arrInfo->Insert(std::move(row));
    }
    return status;
}

// All three results must point somewhere, since they are written without a null test. They are set
// together on success and left alone on failure.
int CtrlDataManager::getSnapdumpPowerCycleCount(U8* powerCycleCount, bool* isPopulated, bool* isModifiable)
{
    int status = getSnapdumpProp();
    if (status != 0)
        return status;
    *powerCycleCount = m_snapdumpProperties->maxPowerCyclePersistent;
    *isPopulated = m_snapdumpPopulatedProperties->maxPowerCyclePersistent != 0;
    *isModifiable = m_snapdumpModifyProperties->maxPowerCyclePersistent != 0;
    return 0;
}

int CtrlDataManager::setSnapdumpProperties(U8 powerCycleCount)
{
    int status = getSnapdumpProp();
    if (status != 0)
        return status;
    // Changes just this value in the cached record and sends the whole record, so the other
    // properties go back to the controller as they were read.
    m_snapdumpProperties->maxPowerCyclePersistent = powerCycleCount;
    return static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->setSnapdumpProp(static_cast<U32>(getTriModeCtrlId()),
                                                                                 m_snapdumpProperties));
}

// On success the list belongs to the caller, who frees it with qk8FreeRecord once nothing points
// into it any more.
int CtrlDataManager::listSnapdumps(QK8_SNAPDUMP_INFO_ARRAY** list)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    *list = nullptr;
    status = static_cast<int>(
        ArkLIBFacadeSnapdump::getInstance()->getSnapdumpInfo(static_cast<U32>(getTriModeCtrlId()), list));
    if (status != 0)
        DEBUG_LOG(3, "CtrlDataManager - snapdump list not read retCode = %d", status);
    return status;
}

// With a null arrInfo the loop is skipped, and the call serves only to fetch the number of dumps.
int CtrlDataManager::getSnapdumpInfo(json::Array* arrInfo, U32* snapdumpCountInt)
{
    QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
    int status = listSnapdumps(&list);
    if (status != 0)
        return status;
    if (snapdumpCountInt != nullptr)
        *snapdumpCountInt = list->arrayHeader.availableNumberOfElements;
    Qk8Walk<QK8_SNAPDUMP_INFO> dumps(list);
    for (U16 i = 0; arrInfo != nullptr && i < dumps.count(); ++i) {
        const QK8_SNAPDUMP_INFO* d = dumps.at(i);
        Stamp s = stampOf(d->snapDumpTime);
        json::Object row;
        // The text is hexadecimal milliseconds for a time since boot, else a date or "Unknown";
        // the last argument tells the row builder which kind it got.
        formSnapdumpInfoOpStat(s.afterBoot ? hexMilliseconds(d->snapDumpTime) : ctrlshow::localTimeText(s.local),
                               d->snapDumpSizeInBytes, d->snapDumpId, d->snapDumpTrigger, row, s.afterBoot);
        arrInfo->Insert(std::move(row));
    }
    qk8FreeRecord(list);
    return 0;
}

// Copies one dump into a zip file named after the controller, the dump id and its time. errMsg and
// errType may be null and are written only when the copy itself fails: a success leaves them as
// they were, as does a failure to read the controller information. This is why some callers preset
// the message to "-".
int CtrlDataManager::getSnapdumpData(U16 snapDumpId, U32 snapDumpSizeInBytes, U64 snapdumpTime, std::string* errMsg,
                                     std::string* errType, char* folderName)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    std::string sasText;
    U64 sas = 0;
    // A missing address does not stop the copy; the name just has nothing between its two
    // underscores, as in "snapdump__id3_...".
    if (getCtrlSASAddress(&sas) == 0) {
        char text[24];
        snprintf(text, sizeof text, "0X%llX", static_cast<unsigned long long>(sas));
        sasText = text;
    }
    const std::string fileName = snapdumpFileName(folderName, sasText, snapDumpId, snapdumpTime);
    auto fail = [&](int code, const std::string& msg, const std::string& type) {
        if (errMsg != nullptr)
            *errMsg = msg;
        if (errType != nullptr)
            *errType = type;
        return code;
    };

    // Replaced only by a whole copy: a copy cut short leaves what was there before.
    RequestedOutput out;
    bool opened = false, fileLost = false;
    auto* request = static_cast<QK8_SNAPDUMP_DATA_REQUEST*>(qk8AllocRecord(sizeof(QK8_SNAPDUMP_DATA_REQUEST)));
    auto* piece = static_cast<QK8_GENERIC_DATA*>(qk8AllocRecord(kPieceBytes + kHeaderBytes));
    U32 offset = 0;
    status = 0;
    // Example: a dump of 70000 bytes takes three rounds at offsets 0, 32768 and 65536. The last
    // one still asks for a full piece, but only the remaining 4464 bytes are written, so offset
    // ends exactly at the size and never passes it.
    while (offset < snapDumpSizeInBytes) {
        memset(request, 0, sizeof *request);
        // The buffer is reused, so the last round's header must go: a call that fills in nothing
        // then leaves a size of 0, which the check below refuses, instead of an old piece being
        // written twice.
        memset(piece, 0, kPieceBytes + kHeaderBytes);
        request->header.info = static_cast<U16>(kFilledStatus << 3);
        request->header.availableSizeInBytes = sizeof *request;
        request->snapDumpId = static_cast<U8>(snapDumpId);
        request->requestedByteCount = kPieceBytes;
        request->requestedOffset = offset;
        status = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->getSnapdumpData(
            static_cast<U32>(getTriModeCtrlId()), request, &piece));
        if (status != 0) {
            std::string msg, type;
            getfwerrordescription(status, msg, type);
            fail(status, msg, type);
            break;
        }
        // A piece without data, or with more than its buffer holds, would stall or
        // overrun the copy: the copy ends as a failed read.
        U32 got = piece->header.availableSizeInBytes;
        if (got <= kHeaderBytes || got > kPieceBytes + kHeaderBytes) {
            status = fail(-1, "Invalid snapdump data piece received", "CLI");
            break;
        }
        // The file is opened only once the first good piece has arrived, so a dump that cannot be
        // read at all never touches the target.
        if (!opened) {
            opened = out.open(fileName.c_str(), false);
            if (!opened) {
                // Marks failures on the file side, as opposed to a refused or invalid read; only
                // these reach snapdumpFileLost below.
                fileLost = true;
                status = fail(-1, kCreateFailed, "CLI");
                break;
            }
        }
        // A piece that claims more than is left of the dump is cut to the dump's size.
        U32 bytes = std::min(got - kHeaderBytes, snapDumpSizeInBytes - offset);
        if (!out.write(piece->data, bytes)) {
            fileLost = true;
            status = fail(-1, kWriteFailed, "CLI");
            break;
        }
        offset += bytes;
    }
    // A copy is whole only when the file took all of it.
    if (opened && !out.finish(status == 0) && status == 0) {
        // Reached only when every piece was written but finishing failed. After an earlier failure
        // finish still runs, with false, and the first error's code and message are kept.
        fileLost = true;
        status = fail(-1, kWriteFailed, "CLI");
    }
    // Remembers the first file lost; later losses do not replace it.
    if (fileLost && snapdumpFileLost.empty())
        snapdumpFileLost = fileName;
    qk8FreeRecord(piece);
    qk8FreeRecord(request);
    DEBUG_LOG(3, "CtrlDataManager::getSnapdumpData id %u retCode:%d", snapDumpId, status);
    return status;
}

// One copy that fails does not stop the others: each dump gets its own attempt and its own row.
// The result is the code of the last copy that failed, and a later success does not reset it to 0.
int CtrlDataManager::getAllSnapdumps(json::Array* arrInfo, char* folderName)
{
    QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
    int status = listSnapdumps(&list);
    if (status != 0)
        return status;
    std::string type;
    Qk8Walk<QK8_SNAPDUMP_INFO> dumps(list);
    for (U16 i = 0; i < dumps.count(); ++i) {
        const QK8_SNAPDUMP_INFO* d = dumps.at(i);
        std::string msg = "-";
        int copy = getSnapdumpData(d->snapDumpId, d->snapDumpSizeInBytes, d->snapDumpTime, &msg, &type, folderName);
        if (copy != 0)
            status = copy;
        json::Object row;
        formSnapdumpOpStat(d->snapDumpId, static_cast<U32>(copy), msg, row, type);
        appendRow(arrInfo, row);
    }
    // The walk and its elements read from this list, so it is freed only after the last row is
    // built.
    qk8FreeRecord(list);
    return status;
}

int CtrlDataManager::getSnapdumpById(U16 userSnapdumpId, json::Array* arrInfo)
{
    QK8_SNAPDUMP_INFO_ARRAY* list = nullptr;
    int status = listSnapdumps(&list);
    if (status != 0)
        return status;
    // Points into the list, so the list must live until the copy below is done. The first dump
    // with the wanted id ends the search.
    const QK8_SNAPDUMP_INFO* found = nullptr;
    Qk8Walk<QK8_SNAPDUMP_INFO> dumps(list);
    for (U16 i = 0; found == nullptr && i < dumps.count(); ++i)
        if (dumps.at(i)->snapDumpId == userSnapdumpId)
            found = dumps.at(i);
    json::Object row;
    if (found == nullptr) {
        formSnapdumpOpStat(userSnapdumpId, 255, "Could not find requested snapdump", row, "CLI");
        status = -1;
    } else {
        std::string msg = "-";
        const int copy = getSnapdumpData(found->snapDumpId, found->snapDumpSizeInBytes, found->snapDumpTime, &msg,
                                         &errTypeStr, nullptr);
        // The code alone cannot tell the failures apart, since a lost file and an invalid piece
        // both give -1; the message decides. Either way the caller gets -1 and the row shows 255,
        // not the firmware's own code.
        if (copy == 0) {
            formSnapdumpOpStat(userSnapdumpId, 0, msg, row, "-");
        } else if (msg == kCreateFailed || msg == kWriteFailed) {
            // The data was read: the row says that its file could not be written.
            formSnapdumpOpStat(userSnapdumpId, 255, msg, row, "CLI");
            status = -1;
        } else {
            formSnapdumpOpStat(userSnapdumpId, 255, "Could not retrieve requested snapdump data", row, "CLI");
            status = -1;
        }
    }
    appendRow(arrInfo, row);
    qk8FreeRecord(list);
    return status;
}

int CtrlDataManager::getFileLength(std::string fileName, int* fLength)
{
    // Only a regular file is opened: a FIFO or device named in its place would hold the run.
    FileIO* io = FileIO::getInstance();
    FileHandle* f = openRegularFileHandle(fileName.c_str());
    if (f == nullptr)
        return -1;
    // The 2 is SEEK_END, so the position afterwards is the file's length. A failed seek gives -1
    // just like a failed ftell, and both are judged only after the handle is closed.
    long length = io->fseek(f, 0, 2) == 0 ? io->ftell(f) : -1;
    io->fclose(f);
    if (length < 0)
        return -1;
    if (length > 0x7FFFFFFF)
        return kFileTooLarge;
    // Written only on success; a null pointer is accepted when the caller just wants to know
    // whether the file can be measured.
    if (fLength != nullptr)
        *fLength = static_cast<int>(length);
    return 0;
}

// Asks the controller to prepare for a dump where it has that capability and is not ready yet.
// m_snapdumpProperties must be loaded already, since only the controller information is read here;
// both callers run getSnapdumpProp first. *prepareSet reports the capability, not whether a
// request was sent, so it is also true when the controller was ready beforehand.
int CtrlDataManager::snapdumpPrepare(bool* prepareSet)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    *prepareSet = qk8GetField(m_snapdumpProperties, kPrepareCapability) != 0;
    if (!*prepareSet || qk8GetField(m_qkDynamicCtrlInfo_, kPrepareReady) != 0)
        return 0;
    status = static_cast<int>(
        ArkLIBFacadeSnapdump::getInstance()->issueSnapdumpPrepare(static_cast<U32>(getTriModeCtrlId())));
    if (status != 0)
        DEBUG_LOG(3, "CtrlDataManager - snapdump prepare refused retCode = %d", status);
    return status;
}

int CtrlDataManager::getDefaultOndemandSnapdump(json::Array* arrInfo, KeyValueAdapter KeyValues)
{
    int status = getSnapdumpProp();
    if (status != 0)
        return status;
    bool prepare = false;
    status = snapdumpPrepare(&prepare);
    if (status != 0)
        return status;

    const int n = KeyValues(TOKEN_OBJ_FUNC);
    // Two extra 4-byte words leave room for the array header in front of the n numbers: three
    // functions take 20 bytes. The request and the answer use the same size.
    const U32 arrayBytes = static_cast<U32>(n + 2) * 4;
    QK8_GENERIC_NUMBER_ARRAY* pfReq = nullptr;
    QK8_GENERIC_NUMBER_ARRAY* pfRes = nullptr;
    if (n > 0) {
        pfReq = static_cast<QK8_GENERIC_NUMBER_ARRAY*>(qk8AllocRecord(arrayBytes));
        pfRes = static_cast<QK8_GENERIC_NUMBER_ARRAY*>(qk8AllocRecord(arrayBytes));
        pfReq->arrayHeader.availableNumberOfElements = static_cast<U16>(n);
        pfReq->arrayHeader.numberOfArrayElements = static_cast<U16>(n);
        pfReq->arrayHeader.sizeOfEachElementInBytes = 4;
        for (int i = 0; i < n; ++i)
            pfReq->number[i] = static_cast<U32>(*KeyValues(TOKEN_OBJ_FUNC, i));
    }
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_qkDynamicCtrlInfo_->ref.ref;
    if (KeyValues(TOKEN_EXT_TTY) > 0)
        mbox.b[4] = kExtTtyRequest;
    // Set whenever the controller has the prepare capability, even if it was ready and
    // snapdumpPrepare had nothing to send.
    if (prepare)
        mbox.b[5] = 1;
    auto* info = static_cast<QK8_SNAPDUMP_INFO*>(qk8AllocRecord(sizeof(QK8_SNAPDUMP_INFO)));
    // The fourth argument is the debug data, which this plain form does not have. The answer array
    // is offered only along with a request array.
    status = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->getOndemandSnapdumpInfo(
        static_cast<U32>(getTriModeCtrlId()), mbox, &info, nullptr, pfReq, pfReq ? &pfRes : nullptr));
    if (n > 0) {
        DEBUG_LOG_HEXDUMP(3, pfReq, static_cast<int>(arrayBytes));
        DEBUG_LOG_HEXDUMP(3, pfRes, static_cast<int>(arrayBytes));
    }
    // A dump the controller refuses adds no row; the caller learns of it from the status alone.
    if (status == 0) {
        std::string msg, type;
        status = getSnapdumpData(info->snapDumpId, info->snapDumpSizeInBytes, info->snapDumpTime, &msg, &type, nullptr);
        json::Object row;
        // The dump exists on the controller by now, so a failed copy is worded as a success of the
        // generation followed by the copy's own message, while the copy's code is still returned.
        if (status != 0) {
            formSnapdumpOpStat(info->snapDumpId, static_cast<U32>(status),
                               "Ondemand snapdump generation is successful but " + msg, row, type);
        } else if (pfRes != nullptr && headerStatus(pfRes->arrayHeader.info) != kFilledStatus) {
            formSnapdumpOpStat(info->snapDumpId, 0,
                               "Ondemand snapdump generation is successful but sub options PF is not taken", row, type);
        } else if (n > 0) {
            // Only the ids the answer's room holds.
            U16 ids = pfRes->arrayHeader.availableNumberOfElements;
            std::string text;
            // Bounded by the answer's own count and by n, the room allocated for it. Example:
            // answered ids 0 and 2 give "Success on PFs - 0, 2".
            for (U16 i = 0; i < ids && i < n; ++i)
                text += (i == 0 ? "Success on PFs - " : ", ") + std::to_string(pfRes->number[i]);
            formSnapdumpOpStat(info->snapDumpId, 0, text, row, type);
        } else {
            formSnapdumpOpStat(info->snapDumpId, 0, "-", row, type);
        }
        appendRow(arrInfo, row);
    }
    qk8FreeRecord(info);
    qk8FreeRecord(pfReq);
    qk8FreeRecord(pfRes);
    return status;
}

// Takes the same path as getDefaultOndemandSnapdump, but sends a debug file along and names no
// functions. The file is measured and judged before the controller is asked for anything, so a bad
// name or size costs no prepare request.
int CtrlDataManager::getEnhancedOndemandSnapdump(std::string debugFilename, json::Array* arrInfo)
{
    // Reports a problem with the debug file as a row with id 0, as no dump exists yet, and gives
    // -1 to return.
    auto refuse = [&](const char* msg) {
        json::Object row;
        formSnapdumpOpStat(0, static_cast<U32>(-1), msg, row, "CLI");
        appendRow(arrInfo, row);
        return -1;
    };
    int length = 0;
    const int measured = getFileLength(debugFilename, &length);
    const char* refusal = debugFileRefusal(measured, length);
    if (*refusal != '\0')
        return refuse(refusal);
    int status = getSnapdumpProp();
    if (status != 0)
        return status;
    bool prepare = false;
    status = snapdumpPrepare(&prepare);
    if (status != 0)
        return status;
    // The bytes must outlive the call below, which gets a pointer into this vector and not a copy.
    std::vector<U8> data = debugData(debugFilename, length);
    if (data.empty())
        return refuse(kReadFailed);
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    mbox.w[0] = m_qkDynamicCtrlInfo_->ref.ref;
    if (prepare)
        mbox.b[5] = 1;
    auto* info = static_cast<QK8_SNAPDUMP_INFO*>(qk8AllocRecord(sizeof(QK8_SNAPDUMP_INFO)));
    status = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->getOndemandSnapdumpInfo(
        static_cast<U32>(getTriModeCtrlId()), mbox, &info, reinterpret_cast<QK8_GENERIC_DATA*>(data.data()), nullptr,
        nullptr));
    if (status == 0) {
        std::string msg = "-", type;
        status = getSnapdumpData(info->snapDumpId, info->snapDumpSizeInBytes, info->snapDumpTime, &msg, &type, nullptr);
        json::Object row;
        if (status != 0)
            formSnapdumpOpStat(info->snapDumpId, static_cast<U32>(status),
                               "Enhanced ondemand snapdump generation is successful but " + msg, row, type);
        else
            formSnapdumpOpStat(info->snapDumpId, 0, "-", row, type);
        appendRow(arrInfo, row);
    }
    qk8FreeRecord(info);
    return status;
}

// Hands the controller a debug file tied to a fault code; no dump is created or copied here.
// Failures concerning the file or the request add a row, whereas success adds none and just
// returns 0.
int CtrlDataManager::setEnhancedSnapdump(U32 faultCode, std::string debugFilename, json::Array* arrInfo)
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    auto failRow = [&](int code, const std::string& msg, const std::string& type) {
        json::Object row;
        formOpStat(code, "Enhanced Snapdump", msg, row, type, "", 0xFFFF);
        appendRow(arrInfo, row);
        return code;
    };
    int length = 0;
    const int measured = getFileLength(debugFilename, &length);
    const char* refusal = debugFileRefusal(measured, length);
    if (*refusal != '\0')
        return failRow(-1, refusal, "CLI");
    std::vector<U8> data = debugData(debugFilename, length);
    if (data.empty())
        return failRow(-1, kReadFailed, "CLI");
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_qkStaticCtrlInfo_->ref.ref;
    // The fault code travels in the mailbox next to the controller reference; the data buffer
    // carries only the file behind its header.
    mbox.w[1] = faultCode;
    status = static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->setEnhancedSnapdumpInfo(
        static_cast<U32>(getTriModeCtrlId()), mbox, reinterpret_cast<QK8_GENERIC_DATA*>(data.data())));
    if (status != 0) {
        std::string msg, type;
        // Turns the firmware's code into the message and type for the row; the code itself is
        // still what the caller gets back.
        getfwerrordescription(status, msg, type);
        return failRow(status, msg, type);
    }
    return 0;
}

// Clears the dumps on the controller only: files already copied and the cached properties are not
// touched.
int CtrlDataManager::clearAllSnapdump()
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    return static_cast<int>(ArkLIBFacadeSnapdump::getInstance()->clearSnapdump(static_cast<U32>(getTriModeCtrlId())));
}

// Counterpart of setEnhancedSnapdump: the mailbox carries the same controller reference but no
// fault code, so the request is not limited to one fault.
int CtrlDataManager::clearEnhancedSnapdump()
{
    int status = getQkCtrlInfo(false);
    if (status != 0)
        return status;
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = m_qkStaticCtrlInfo_->ref.ref;
    return static_cast<int>(
        ArkLIBFacadeSnapdump::getInstance()->clearEnhancedDebugSnapdump(static_cast<U32>(getTriModeCtrlId()), mbox));
}
