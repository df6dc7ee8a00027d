#pragma once
// The simulated controller's clocks: the host's real time, the controller's own clock
// run on from its last reading, and the work time its own behaviours run on.
#include "platform/sim/model/CtrlModel.h"

// Up to it a clock counts from boot; above it, it is a calendar time (ms since 1970).
constexpr U64 kSimLastBootClockMs = 946079999999;

// The host's real time in milliseconds since 1970 (UTC): the system's clock, or the
// fixed time a test gives in ZYLCLI2_SIM_NOW, or the test hook's (null: none).
U64 simHostMs();
void simSetWallClockForTest(U64 (*now)());

// The controller's own clock now: the reading it last took (its description's, or
// an update's) moved on by the host's time since. Setting it keeps the new reading
// with the host's time, so that it runs on from there in every later run.
U64 simControllerMs(const SimController& c);
void simSetControllerMs(SimController& c, U64 ms);

// Milliseconds since 1970 (UTC), the one "now" of the simulated firmware: what it
// stamps (simNow is its seconds) and how far its operations have come. While a
// request of a controller with a calendar clock is served, that clock; else the
// host's.
U64 simWallMs();
// The controller whose requests are served while it lives (its clock read as it
// stands, also after a refresh from the state file).
class SimControllerClock {
 public:
    explicit SimControllerClock(const SimController& c);
    ~SimControllerClock();
    SimControllerClock(const SimControllerClock&) = delete;
    SimControllerClock& operator=(const SimControllerClock&) = delete;

 private:
    const SimController* before_;
};

// The time the controller's operations, schedules and learn cycles run on: its clock
// (simWallMs), held at the latest time a kept change saw it, so that a clock set back
// undoes none of the work done; it moves on again once the clock passes that mark.
U64 simWorkMs();
U64 simWorkNow();  // in seconds
// Takes the work time now as the mark (on a change that is kept, and before a clock
// is set).
void simMarkWork(SimController& c);
