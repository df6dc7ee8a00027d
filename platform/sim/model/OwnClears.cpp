// The schedules' clears: at each, what was done since the last becomes what was done
// before it; and the lists of alike cycles a schedule counts at once, with their clears.
#include "platform/sim/model/OwnPlaces.h"

namespace own {

namespace {

U64 clearNext(const SimSchedule& s, U64 cursor)
{
    const U64 period = clearPeriodMs(s);
    return s.cycleKept && s.clearedAt && period ? std::max(s.clearedAt * 1000 + period, cursor) : kNever;
}

// At each clear what was done since the last one becomes what was done before it.
void clearAct(SimSchedule& s, U64 t)
{
    const U64 period = clearPeriodMs(s);
    if (!period || t < s.clearedAt * 1000 + period)
        return;
    s.beforeClear = std::move(s.sinceClear);
    s.sinceClear.clear();
    s.clearedAt += (t - s.clearedAt * 1000) / period * period / 1000;
}

}  // namespace

// Each clear's list before it holds what was done since the one before, in the order it
// was done.
void countListsWhole(SimSchedule& s, const std::vector<U16>& drives, U64 last)
{
    const U64 clears = clearPeriodMs(s);
    const U64 firstClear = s.clearedAt * 1000 + clears;
    if (!clears || firstClear > last) {
        for (U16 id : drives)
            noteDone(s, id);
        return;
    }
    const U64 count = (last - firstClear) / clears + 1;
    const U64 lastClear = firstClear + (count - 1) * clears;
    for (U16 id : drives)
        noteDone(s, id);
    s.beforeClear = std::move(s.sinceClear);
    s.sinceClear.clear();
    if (count > 1)
        s.beforeClear = drives;
    if (lastClear < last)
        s.sinceClear = drives;
    s.clearedAt = lastClear / 1000;
}

U64 patrolClearNext(const SimController& c, U64 cursor)
{
    return clearNext(c.features.patrolRead, cursor);
}

void patrolClearAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    clearAct(c.features.patrolRead, t);
}

U64 checkClearNext(const SimController& c, U64 cursor)
{
    return clearNext(c.features.consistencyCheck, cursor);
}

void checkClearAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    clearAct(c.features.consistencyCheck, t);
}

}  // namespace own
