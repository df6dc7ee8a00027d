#pragma once
// What the model tests of the controller's own work share: a schedule set to run every
// few hours, and a span worked out in one step that must end where many short steps end.
#include <gtest/gtest.h>

#include "platform/sim/model/Activity.h"
#include "platform/sim/model/JsonIo.h"
#include "wire/qk8/Schedule.h"

// A schedule that starts at `firstMs` and every `everyHours` after, its lists cleared
// every `clearHours` (0: never).
inline void runEveryFewHours(SimSchedule& s, U16 everyHours, U16 clearHours, U64 firstMs)
{
    s.unit = QK8_EXEC_FREQ_UNIT_HOUR;
    s.interval = everyHours;
    s.nextExec = firstMs;
    s.clearUnit = clearHours ? QK8_EXEC_FREQ_UNIT_HOUR : QK8_EXEC_FREQ_UNIT_NONE;
    s.clearInterval = clearHours;
}

// The controller worked out from `fromMs` to `endMs` in one step; steps of `stepMs`
// between must leave the whole model the same.
inline SimController advancedAsItsStepsAre(const SimController& c, U64 fromMs, U64 endMs, U64 stepMs)
{
    SimController once = c;
    simAdvance(once, endMs);
    SimController stepped = c;
    for (U64 t = fromMs; t < endMs; t += stepMs)
        simAdvance(stepped, t);
    simAdvance(stepped, endMs);
    EXPECT_EQ(simControllerToJson(once), simControllerToJson(stepped));
    return once;
}
