#pragma once
// One page of the controller's event log (at most 128 events, read through the
// facade's event log request) and the walk over its four lists. The walk checks every
// count, element size and length against the list that holds it: an entry that would
// run past its list ends the walk as an overrun.
//
// A page holds the log's events from its start on and, after them, the host driver's
// copies of the newest events, which may lie far past the page's last log event. The
// page ends at its last log event and the next page starts after it, so that the driver's
// events come in order on the page that reaches them and every event is listed once; a
// page without log events (the log holds nothing more) keeps all it holds.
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
    // Where the next page starts: after the page's last log event.
    U32 nextStart() const { return next_; }
    // Whether a walk from `start` that has taken `processed` of the `wanted` events ends
    // with this page: all taken, the page started at the newest event, or the log holds
    // nothing past the page (it held no log event).
    bool endsWalk(unsigned long long processed, unsigned long long wanted, U32 start, U32 newest) const
    {
        return processed >= wanted || start == newest || !logEvents_;
    }

 private:
    // Cuts the page after its last log event.
    void endAtLastLogEvent();

    std::vector<U8> info_, desc_, args_, fmt_;
    U32 count_ = 0, taken_ = 0, stride_ = 0, next_ = 0;
    size_t descAt_ = 0, argsAt_ = 0, fmtAt_ = 0;
    size_t descEnd_ = 0, argsEnd_ = 0, fmtEnd_ = 0;
    bool overrun_ = false;
    bool logEvents_ = false;
};
