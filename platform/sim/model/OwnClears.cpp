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

// The lists of cycles over `done` (in the order each cycle does them) that each do them
// all, up to a cycle beginning at `last`, with the clears between (those due by now made):
// each clear's list before it holds what was done since the one before, in the order it
// was done.
void countListsWhole(SimSchedule& s, const std::vector<U16>& done, U64 last)
{
    const U64 clears = clearPeriodMs(s);
    const U64 firstClear = s.clearedAt * 1000 + clears;
    for (U16 id : done)
        noteDone(s, id);
    if (!clears || firstClear > last)
        return;
    const U64 count = (last - firstClear) / clears + 1;
    const U64 lastClear = firstClear + (count - 1) * clears;
    s.beforeClear = std::move(s.sinceClear);
    s.sinceClear.clear();
    if (count > 1)
        s.beforeClear = done;
    if (lastClear < last)
        s.sinceClear = done;
    s.clearedAt = lastClear / 1000;
}

}  // namespace

U64 takeAlikeCycles(SimSchedule& s, U64& start, U64 length, U64 period, U64 bound, const std::vector<U16>& done)
{
    // A start passed while a cycle runs is taken by it: the next begins at the first start
    // at or after its end.
    const U64 every = std::max<U64>((length + period - 1) / period, 1) * period;
    // Clears that fall on cycle starts, after each cycle has done all, are counted with
    // them; others bound the cycles taken at once.
    const U64 clears = clearPeriodMs(s);
    const U64 clearedMs = s.clearedAt * 1000;
    if (clears && (clears % every || start < clearedMs || (start - clearedMs) % every))
        bound = std::min(bound, clearedMs + clears);
    const U64 cycles = start + length < bound ? (bound - 1 - start - length) / every + 1 : 0;
    if (cycles < 2)
        return 0;
    const U64 last = start + (cycles - 1) * every;
    s.iterations = static_cast<U32>(s.iterations + cycles - 1);
    countListsWhole(s, done, last);
    start = last;
    s.nextExec = start + period;
    return cycles - 1;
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
