#pragma once
// One page of the controller's event log (at most 128 events, read through the
// facade's event log request) and the walk over its four lists. The walk checks every
// count, element size and length against the list that holds it: an entry that would
// run past its list ends the walk as an overrun.
#include <vector>

#include "base/Types.h"
#include "wire/Ak8EventRecords.h"

struct EventOfPage {
    _AK8_EVENT_INFO* info = nullptr;
    _AK8_EVENT_DESCRIPTION* desc = nullptr;
    _AK8_EVT_ARG_DATA* args = nullptr;
    _AK8_EVENT_FORMAT_STRING* fmt = nullptr;
};

class EventPage {
 public:
    static constexpr U32 kEvents = 128;
    static constexpr U32 kDescBytes = 131072;
    static constexpr U32 kArgBytes = 45056;
    static constexpr U32 kFormatBytes = 65536;

    // Reads the events from `start` on that match the locale and class (at least it).
    int fetch(int ctrlId, U32 start, U16 locale, U8 eventClass);
    // Events the page holds (0 before a fetch).
    U32 count() const { return count_; }
    // The next event; false after the last one, or when an entry overruns its list
    // (then overrun() is true).
    bool next(EventOfPage& event);
    bool overrun() const { return overrun_; }
    // The sequence number of the last event taken.
    U32 lastSeqNumber() const { return last_; }

 private:
    std::vector<U8> info_, desc_, args_, fmt_;
    U32 count_ = 0, taken_ = 0, stride_ = 0, last_ = 0;
    size_t descAt_ = 0, argsAt_ = 0, fmtAt_ = 0;
    size_t descEnd_ = 0, argsEnd_ = 0, fmtEnd_ = 0;
    bool overrun_ = false;
};
