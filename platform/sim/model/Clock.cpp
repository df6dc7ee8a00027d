// The simulated controller's clocks, and the work mark that holds its own work at the
// latest time a kept change saw.
#include "platform/sim/model/Clock.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/sim/model/JsonIo.h"

namespace {

U64 (*gNow)() = nullptr;
// The controller whose request is being served, while it is.
thread_local const SimController* tController = nullptr;

U64 systemMs()
{
    using namespace std::chrono;
    return static_cast<U64>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The fixed host time a test gives; false when none is given. A value that is no
// number is said once and the system's clock used.
bool testHostMs(U64& out)
{
    const char* given = getenv("ZYLCLI2_SIM_NOW");
    if (!given || !*given)
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = strtoull(given, &end, 10);
    if (*given >= '0' && *given <= '9' && *end == 0 && errno == 0) {
        out = v;
        return true;
    }
    static bool said = false;
    if (!said) {
        said = true;
        fprintf(stderr, "ZYLCLI2_SIM_NOW '%s' is no number of milliseconds; the host's clock is used\n",
                simQuote(given).c_str());
    }
    return false;
}

}  // namespace

U64 simHostMs()
{
    if (gNow)
        return gNow();
    U64 fixed = 0;
    return testHostMs(fixed) ? fixed : systemMs();
}

void simSetWallClockForTest(U64 (*now)())
{
    gNow = now;
}

U64 simControllerMs(const SimController& c)
{
    const U64 host = simHostMs();
    if (host >= c.clockAtMs)
        return c.clockMs + (host - c.clockAtMs);
    const U64 back = c.clockAtMs - host;  // a host clock set back: the controller's goes back with it
    return c.clockMs > back ? c.clockMs - back : 0;
}

void simSetControllerMs(SimController& c, U64 ms)
{
    c.clockMs = ms;
    c.clockAtMs = simHostMs();
}

U64 simWallMs()
{
    // A controller that keeps calendar time stamps with its own clock; one that counts
    // from boot has no date to give, and the host's serves.
    if (tController) {
        const U64 own = simControllerMs(*tController);
        if (own > kSimLastBootClockMs)
            return own;
    }
    return simHostMs();
}

U64 simWorkMs()
{
    const U64 now = simWallMs();
    return tController ? std::max(now, tController->workMarkMs) : now;
}

U64 simWorkNow()
{
    return simWorkMs() / 1000;
}

void simMarkWork(SimController& c)
{
    const SimControllerClock clock(c);
    c.workMarkMs = std::min(simWorkMs(), kSimLatestMs);
}

SimControllerClock::SimControllerClock(const SimController& c) : before_(tController)
{
    tController = &c;
}

SimControllerClock::~SimControllerClock()
{
    tController = before_;
}
