// The controller's event log: its sequence numbers, clearing it, counting events,
// listing them (from a sequence number on, or the latest N) on screen or appended to
// a file, and acknowledging boot events. Listings fetch the log a page at a time;
// sequence numbers wrap past 0xFFFFFFFF, so windows are compared as distances from
// their first number.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/ArrayList.h"
#include "base/FileIO.h"
#include "base/System.h"
#include "base/TrustedFiles.h"
#include "data/controller/CtrlDataManager.h"
#include "data/controller/CtrlEventPages.h"
#include "facade/ArkLIBFacadeCtrl.h"
#include "facade/ArkLIBFacadeEvents.h"
#include "output/CtPrint.h"
#include "output/DebugFileLogger.h"
#include "output/messages/CliStatus.h"
#include "output/messages/CtMessage.h"
#include "output/rows/RowValues.h"

namespace {

constexpr U16 kLocaleAll = AK8_LOCALE_ALL;
constexpr U16 kBlockingBoot = AK8_LOCALE_BLOCKING_BOOT_EVENT;
constexpr U16 kNonBlockingBoot = AK8_LOCALE_NON_BLOCKING_BOOT_EVENT;
constexpr U8 kSafeModeExit = 2;
constexpr U8 kAdapterFault = 2;
constexpr U32 kAckPolls = 3;
constexpr U32 kAckPollSeconds = 3;
constexpr U32 kCtrlListBytes = 1024;  // the facade's controller list
const char* const kFileOpenFailed = "File open failed.";
const char* const kFileWriteFailed = "File write failed.";

// Option codes of the sequence numbers.
enum : U16 {
    kSinceReboot = 1,
    kSinceShutdown = 2,
    kGetEvents = 4,
    kNewest = 6,
    kLastAcknowledged = 9,
    kBlocking = 65,
    kNonBlocking = 66,
};

// The closing line feeds of a screen listing, through the paging printer.
void closeScreen(const char* text)
{
    CtPrint::getInstance()->print(text, false);
}

// A file listing's events, held in memory until the walk is over: the file's header,
// a line feed and the adapter's event count, counts the events the file holds, so it
// goes before them once their number is known.
class HeldListing {
 public:
    HeldListing() = default;
    HeldListing(const HeldListing&) = delete;
    HeldListing& operator=(const HeldListing&) = delete;
    ~HeldListing()
    {
        if (stream_.getFp() != nullptr)
            std::fclose(stream_.getFp());
        free(bytes_);
    }

    // False when no memory was had.
    bool open()
    {
        stream_.setFp(open_memstream(&bytes_, &size_));
        return stream_.getFp() != nullptr;
    }
    // Where the events are rendered (null before open()).
    FileHandle* events() { return stream_.getFp() != nullptr ? &stream_ : nullptr; }
    // One more event rendered into events().
    void add() { ++count_; }
    // The header, then the events, onto `file`.
    bool writeTo(FileHandle* file, int ctrlId)
    {
        FILE* stream = stream_.getFp();
        stream_.setFp(nullptr);
        if (stream == nullptr || std::ferror(stream) != 0 || std::fclose(stream) != 0)
            return false;
        return FPRINT_MESSAGE(file, MSGID_COMMON_NEWLINE) == 0 &&
               FPRINT_MESSAGE(file, MSGID_CP_EVT_COUNT, ctrlId, static_cast<unsigned long>(count_)) == 0 &&
               (size_ == 0 || FileIO::getInstance()->fwrite(bytes_, static_cast<U32>(size_), 1, file) == 1);
    }

 private:
    FileHandleLibStdC stream_;
    char* bytes_ = nullptr;
    size_t size_ = 0;
    U32 count_ = 0;
};

// Whether seq lies in the window first..last, across a wrap.
bool inWindow(U32 seq, U32 first, U32 last)
{
    return seq - first <= last - first;
}

}  // namespace

int EventPage::fetch(int ctrlId, U32 start, U16 locale, U8 eventClass)
{
    info_.assign(sizeof(_AK8_ARRAY_HEADER_T) + kEvents * sizeof(_AK8_EVENT_INFO), 0);
    desc_.assign(sizeof(_AK8_API_HEADER) + kDescBytes, 0);
    args_.assign(sizeof(_AK8_API_HEADER) + kArgBytes, 0);
    fmt_.assign(sizeof(_AK8_API_HEADER) + kFormatBytes, 0);
    _AK8_ARRAY_HEADER_T h{};
    h.availableNumberOfElements = kEvents;
    h.numberOfArrayElements = kEvents;
    h.sizeOfEachElementInBytes = sizeof(_AK8_EVENT_INFO);
    memcpy(info_.data(), &h, sizeof h);
    auto room = [](std::vector<U8>& list, U32 bytes) {
        _AK8_API_HEADER lh{};
        lh.availableSizeInBytes = bytes;
        memcpy(list.data(), &lh, sizeof lh);
    };
    room(desc_, kDescBytes);
    room(args_, kArgBytes);
    room(fmt_, kFormatBytes);
    _AK8_EVENT_IN in{};
    in.startingSeqNumber = start;
    in.eventLocale = locale;
    in.eventClass = eventClass;
    count_ = taken_ = 0;
    next_ = start;
    overrun_ = logEvents_ = false;
    int status = ArkLIBFacadeEvents::getInstance()->getEventLog(
        ctrlId, &in, reinterpret_cast<_AK8_EVENT_INFO_LIST*>(info_.data()),
        reinterpret_cast<_AK8_EVENT_DESCRIPTION_LIST*>(desc_.data()),
        reinterpret_cast<_AK8_EVENT_ARG_DETAIL_LIST*>(args_.data()),
        reinterpret_cast<_AK8_EVENT_FORMAT_STRING_LIST*>(fmt_.data()));
    if (status != 0)
        return status;
    memcpy(&h, info_.data(), sizeof h);
    count_ = h.numberOfArrayElements;
    stride_ = h.sizeOfEachElementInBytes;
    // A count or element size the info list cannot hold is an overrun at once.
    if (count_ != 0 && (stride_ < sizeof(_AK8_EVENT_INFO) ||
                        sizeof h + static_cast<size_t>(count_ - 1) * stride_ + sizeof(_AK8_EVENT_INFO) > info_.size()))
        overrun_ = true;
    if (!overrun_)
        endAtLastLogEvent();
    auto end = [](const std::vector<U8>& list) {
        _AK8_API_HEADER lh;
        memcpy(&lh, list.data(), sizeof lh);
        return std::min<size_t>(lh.availableSizeInBytes, list.size());
    };
    descEnd_ = end(desc_);
    argsEnd_ = end(args_);
    fmtEnd_ = end(fmt_);
    descAt_ = argsAt_ = fmtAt_ = sizeof(_AK8_API_HEADER);
    return 0;
}

void EventPage::endAtLastLogEvent()
{
    _AK8_EVENT_INFO e;
    for (U32 i = count_; i-- > 0;) {
        memcpy(&e, info_.data() + sizeof(_AK8_ARRAY_HEADER_T) + static_cast<size_t>(i) * stride_, sizeof e);
        if (i + 1 == count_)
            next_ = e.seqNumber + 1u;
        if ((e.bits & AK8_EVENT_NON_PERSISTENT) == 0) {
            count_ = i + 1;
            next_ = e.seqNumber + 1u;
            logEvents_ = true;
            return;
        }
    }
}

bool EventPage::next(EventOfPage& event)
{
    if (overrun_ || taken_ >= count_)
        return false;
    event.info = reinterpret_cast<_AK8_EVENT_INFO*>(info_.data() + sizeof(_AK8_ARRAY_HEADER_T) +
                                                    static_cast<size_t>(taken_) * stride_);
    // Each list's entry must lie whole inside what the list holds.
    U16 descLength = 0;
    _AK8_API_HEADER argHeader{};
    U8 fmtSize = 0;
    bool fits = descAt_ + 4 <= descEnd_ && argsAt_ + sizeof argHeader <= argsEnd_ && fmtAt_ + 4 <= fmtEnd_;
    if (fits) {
        memcpy(&descLength, desc_.data() + descAt_, sizeof descLength);
        memcpy(&argHeader, args_.data() + argsAt_, sizeof argHeader);
        fmtSize = fmt_[fmtAt_];
        fits = descAt_ + 4 + descLength <= descEnd_ && argHeader.availableSizeInBytes >= sizeof argHeader &&
               argsAt_ + argHeader.availableSizeInBytes <= argsEnd_ && fmtAt_ + 4 + fmtSize <= fmtEnd_;
    }
    if (!fits) {
        overrun_ = true;
        return false;
    }
    event.desc = reinterpret_cast<_AK8_EVENT_DESCRIPTION*>(desc_.data() + descAt_);
    event.args = reinterpret_cast<_AK8_EVT_ARG_DATA*>(args_.data() + argsAt_);
    event.fmt = reinterpret_cast<_AK8_EVENT_FORMAT_STRING*>(fmt_.data() + fmtAt_);
    descAt_ += 4 + descLength;
    argsAt_ += argHeader.availableSizeInBytes;
    fmtAt_ += 4 + fmtSize;
    ++taken_;
    return true;
}

int CtrlDataManager::readEventSeqNumbers(_AK8_EVENT_SEQ_NUM* seq)
{
    memset(seq, 0, sizeof *seq);
    return ArkLIBFacadeEvents::getInstance()->getEventSeqInfo(getTriModeCtrlId(), seq);
}

int CtrlDataManager::loadedEventSeqNumbers(_AK8_EVENT_SEQ_NUM* seq)
{
    int status = getQkCtrlInfo(false);
    return status != 0 ? status : readEventSeqNumbers(seq);
}

int CtrlDataManager::renderEvent(const EventOfPage& e, FileHandle* file)
{
    if (file != nullptr)
        return logEventDetailToFile(e.info, e.desc, e.args, e.fmt, file);
    return logEventDetail(e.info, e.desc, e.args, e.fmt);
}

int CtrlDataManager::getEventSeqInfo(json::Object& objEventInfo)
{
    DEBUG_LOG(3, "CtrlDataManager::getEventSeqInfo Entering");
    _AK8_EVENT_SEQ_NUM seq;
    int status = loadedEventSeqNumbers(&seq);
    if (status == 0) {
        const std::pair<const char*, U32> rows[] = {
            {"Newest Sequence Number", seq.newest}, {"Oldest Sequence Number", seq.oldest},
            {"Clear Sequence Number", seq.clear},   {"Shutdown Sequence Number", seq.shutdown},
            {"Reboot Sequence Number", seq.boot},   {"Last Acknowledged Sequence Number", seq.lastAcknowledged},
        };
        for (const auto& [key, value] : rows) {
            char text[16];
            snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
            objEventInfo[key] = json::String(text);
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::getEventSeqInfo Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::clearEventLog()
{
    DEBUG_LOG(3, "CtrlDataManager::clearEventLog Entering");
    int status = ArkLIBFacadeEvents::getInstance()->clearEventLog(getTriModeCtrlId());
    DEBUG_LOG(3, "CtrlDataManager::clearEventLog Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getSpecificEventSeqInfo(unsigned short eventOption, unsigned long long* seqNumber)
{
    DEBUG_LOG(3, "CtrlDataManager::getSpecificEventSeqInfo Entering");
    _AK8_EVENT_SEQ_NUM seq;
    int status = loadedEventSeqNumbers(&seq);
    if (status == 0) {
        switch (eventOption) {
        case kSinceReboot:
        case kBlocking:
        case kNonBlocking:
            *seqNumber = seq.boot;
            break;
        case kSinceShutdown:
            *seqNumber = seq.shutdown;
            break;
        case kGetEvents:
            *seqNumber = seq.clear;
            break;
        case kNewest:
            *seqNumber = seq.newest;
            break;
        case kLastAcknowledged:
            *seqNumber = seq.lastAcknowledged;
            break;
        default:
            *seqNumber = seq.oldest;
            break;
        }
    }
    DEBUG_LOG(3, "CtrlDataManager::getSpecificEventSeqInfo Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getEventCount(unsigned int seqNum, unsigned short locale, unsigned char eventClass,
                                   unsigned long long* count)
{
    DEBUG_LOG(3, "CtrlDataManager::getEventCount Entering");
    _AK8_EVENT_IN in{};
    in.startingSeqNumber = seqNum;
    in.eventLocale = locale;
    in.eventClass = eventClass;
    _AK8_EVENT_COUNT answer{};
    int status = ArkLIBFacadeEvents::getInstance()->getEventCount(getTriModeCtrlId(), &in, &answer);
    if (status == 0)
        *count = answer.eventCount;
    DEBUG_LOG(3, "CtrlDataManager::getEventCount Exiting retCode:%d", status);
    return status;
}

int CtrlDataManager::getEventDetail(unsigned long long seqNum, unsigned long long eventLocale,
                                    unsigned long long eventClass, std::string fileName, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::getEventDetail Entering");
    _AK8_EVENT_SEQ_NUM seq;
    int status = readEventSeqNumbers(&seq);
    unsigned long long eventCount = 0;
    if (status == 0)
        status = getEventCount(static_cast<U32>(seqNum), static_cast<U16>(eventLocale), static_cast<U8>(eventClass),
                               &eventCount);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getEventDetail Exiting retCode:%d", status);
        return status;
    }
    // A listing cut short takes back a file it created; one appended to is cut back to what it held.
    RequestedOutput out;
    HeldListing held;
    auto fail = [&](const char* text) {
        *errMsg = text;
        errTypeStr = "CLI";
        DEBUG_LOG(3, "CtrlDataManager::getEventDetail Exiting retCode:%d", -1);
        return -1;
    };
    const bool toFile = !fileName.empty();
    if (toFile) {
        if (!out.open(fileName.c_str(), true))
            return fail(kFileOpenFailed);
        if (!held.open())
            return fail(kFileWriteFailed);
    }
    if (eventCount != 0) {
        const U8 wanted = static_cast<U8>(eventClass);
        unsigned long long processed = 0;
        U32 start = static_cast<U32>(seqNum);
        for (;;) {
            EventPage page;
            status = page.fetch(getTriModeCtrlId(), start, static_cast<U16>(eventLocale), wanted);
            if (status != 0) {
                DEBUG_LOG(3, "CtrlDataManager::getEventDetail Exiting retCode:%d", status);
                return status;
            }
            EventOfPage e;
            while (page.next(e)) {
                ++processed;
                if (wanted != 0 && wanted != e.info->eventClass)
                    continue;
                if (renderEvent(e, held.events()) != 0)
                    return fail(kFileWriteFailed);
                held.add();
            }
            if (page.overrun()) {
                DEBUG_LOG(3, "CtrlDataManager::getEventDetail Exiting retCode:%d", -1);
                return -1;
            }
            if (page.endsWalk(processed, eventCount, start, seq.newest))
                break;
            start = page.nextStart();
        }
    }
    // A listing is complete only when the file took all of it.
    if (!toFile)
        closeScreen("\n\n");
    else if (!held.writeTo(out.handle(), getTriModeCtrlId()) || !out.finish(true))
        return fail(kFileWriteFailed);
    DEBUG_LOG(3, "CtrlDataManager::getEventDetail Exiting retCode:%d", 0);
    return 0;
}

int CtrlDataManager::getLatestEvents(int userEventClass, int userEvents, std::string fileName)
{
    DEBUG_LOG(3, "CtrlDataManager::getLatestEvents Entering");
    unsigned long long oldest64 = 0, newest64 = 0, eventCount = 0;
    int status = getSpecificEventSeqInfo(5, &oldest64);
    if (status == 0)
        status = getSpecificEventSeqInfo(kNewest, &newest64);
    const U8 wanted = static_cast<U8>(userEventClass);
    if (status == 0)
        status = getEventCount(static_cast<U32>(oldest64), kLocaleAll, wanted, &eventCount);
    if (status != 0) {
        DEBUG_LOG(3, "CtrlDataManager::getLatestEvents Exiting retCode:%d", status);
        return status;
    }
    RequestedOutput out;
    HeldListing held;
    const bool toFile = !fileName.empty();
    auto finish = [&](int code) {
        // A listing is complete only when the file took all of it; one cut short takes
        // back a file it created.
        if (toFile && code == 0 && !held.writeTo(out.handle(), getTriModeCtrlId()))
            code = -1;
        if (toFile && !out.finish(code == 0))
            code = code == 0 ? -1 : code;
        DEBUG_LOG(3, "CtrlDataManager::getLatestEvents Exiting retCode:%d", code);
        return code;
    };
    if (toFile && (!out.open(fileName.c_str(), true) || !held.open()))
        return finish(-1);
    const U32 oldest = static_cast<U32>(oldest64), newest = static_cast<U32>(newest64);
    const U32 n = static_cast<U32>(userEvents);
    const U32 count = static_cast<U32>(eventCount);
    U32 start = oldest;
    if (n < count) {
        start = newest - n + 1u;
        if (!inWindow(start, oldest, newest))
            start = oldest;
    }
    U32 printed = 0, processed = 0;
    while (printed < n && printed < count) {
        if (!inWindow(start, oldest, newest))
            break;
        EventPage page;
        status = page.fetch(getTriModeCtrlId(), start, kLocaleAll, wanted);
        if (status != 0)
            return finish(status);
        EventOfPage e;
        while (printed < n && page.next(e)) {
            ++processed;
            if (wanted == 0 || wanted == e.info->eventClass) {
                if (renderEvent(e, held.events()) != 0)
                    return finish(-1);
                held.add();
                ++printed;
            }
        }
        if (page.overrun())
            return finish(-1);
        if (processed == n || page.endsWalk(processed, count, start, newest))
            break;
        start = page.nextStart();
    }
    if (!toFile)
        closeScreen("\n \n");
    return finish(0);
}

int CtrlDataManager::ackEvent(unsigned int userSeqNum, std::string* errMsg)
{
    DEBUG_LOG(3, "CtrlDataManager::ackEvent Entering");
    auto finish = [&](int code) {
        DEBUG_LOG(3, "CtrlDataManager::ackEvent Exiting retCode:%d", code);
        return code;
    };
    _AK8_EVENT_SEQ_NUM seq;
    int status = readEventSeqNumbers(&seq);
    if (status != 0) {
        *errMsg = "Failed to get event sequence information";
        return finish(status);
    }
    if (seq.lastAcknowledged >= userSeqNum) {
        *errMsg = rows::words()->getCliMessage(CLI_CTRL_EVT_ALREADY_ACKED);
        return finish(-1);
    }
    unsigned long long eventCount = 0;
    status = getEventCount(seq.boot, kLocaleAll, 0, &eventCount);
    if (status != 0) {
        *errMsg = "Failed to get event count";
        return finish(status);
    }
    if (eventCount == 0) {
        *errMsg = "No blocking/non blocking boot events found";
        return finish(-1);
    }
    // The boot events from the last boot on, and whether the number is one of them.
    ArrayList<_AK8_EVENT_INFO*> bootEvents(4);
    auto release = [&]() {
        for (U32 i = 0; i < bootEvents.getCount(); ++i)
            delete bootEvents.get(i);
    };
    bool found = false;
    unsigned long long processed = 0;
    U32 start = seq.boot;
    while (inWindow(start, seq.boot, seq.newest)) {
        EventPage page;
        status = page.fetch(getTriModeCtrlId(), start, kLocaleAll, 0);
        if (status != 0) {
            release();
            return finish(status);
        }
        EventOfPage e;
        while (page.next(e)) {
            ++processed;
            // A boot event is known by its boot bit, as the blocking listing finds it;
            // its locale may carry other bits beside it.
            if ((e.info->eventLocale & (kBlockingBoot | kNonBlockingBoot)) == 0)
                continue;
            found = found || e.info->seqNumber == userSeqNum;
            bootEvents.add(new _AK8_EVENT_INFO(*e.info));
        }
        if (page.overrun()) {
            release();
            return finish(-1);
        }
        if (page.endsWalk(processed, eventCount, start, seq.newest))
            break;
        start = page.nextStart();
    }
    U8 safeModeExit = 1;
    for (U32 i = 0; i < bootEvents.getCount(); ++i) {
        const _AK8_EVENT_INFO* b = bootEvents.get(i);
        if (b->eventFlags == kSafeModeExit && b->seqNumber <= userSeqNum)
            safeModeExit = kSafeModeExit;
    }
    release();
    if (!found) {
        *errMsg = rows::words()->getCliMessage(CLI_CTRL_EVT_BOOT_SEQ_NUM_NOT_FOUND);
        return finish(-1);
    }
    _AK8_BOOT_EVENT_IN in{};
    in.sequenceNumber = userSeqNum;
    in.safeModeExit = safeModeExit;
    status = ArkLIBFacadeEvents::getInstance()->ackEventSeqNum(getTriModeCtrlId(), &in);
    if (status != 0 || safeModeExit != kSafeModeExit)
        return finish(status);
    // Leaving safe mode faults the controller until the host restarts.
    for (U32 poll = 0; poll < kAckPolls; ++poll) {
        System::getInstance()->sysSleep(kAckPollSeconds);
        _AK8_CTRL_LIST_T* list = nullptr;
        status = ArkLIBFacadeCtrl::getInstance()->getControllerList(&list);
        if (status != 0)
            return finish(status);
        bool faulted = false;
        // The list's first pass holds what fits in its buffer.
        const U32 fit = (kCtrlListBytes - sizeof(_AK8_ARRAY_HEADER_T)) / sizeof(_AK8_CTRL_INFO_T);
        const U32 entries = std::min<U32>(list->header.availableNumberOfElements, fit);
        const auto* entry =
            reinterpret_cast<const _AK8_CTRL_INFO_T*>(reinterpret_cast<const U8*>(list) + sizeof(_AK8_ARRAY_HEADER_T));
        for (U32 i = 0; i < entries; ++i)
            if (entry[i].uID == static_cast<U32>(getTriModeCtrlId()) && entry[i].adapterStat.state == kAdapterFault)
                faulted = true;
        qk8FreeRecord(list);
        if (faulted) {
            *errMsg = "Reboot the system to complete the requested operation.";
            break;
        }
    }
    return finish(0);
}
