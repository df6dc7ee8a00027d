// The energy pack's learn cycles: one running to its end, and the next its schedule names.
#include "platform/sim/model/OwnPlaces.h"

#include "wire/qk8/EnergyPack.h"

namespace own {

namespace {

U64 learnEndMs(const SimEnergyPack& p)
{
    return p.learnStartedMs + static_cast<U64>(p.learnSeconds) * 1000;
}

// Whether the pack starts learns on its own: it has a schedule, and its automatic learn
// is not disabled.
bool learnsOnItsOwn(const SimEnergyPack& p)
{
    return p.type && p.scheduleLearn && p.autoLearnMode != QK8_AUTO_LEARN_MODE_DISABLED;
}

bool learnScheduled(const SimEnergyPack& p)
{
    return learnsOnItsOwn(p) && calendar(p.nextLearnMs);
}

}  // namespace

U64 learnNext(const SimController& c, U64 cursor)
{
    const SimEnergyPack& p = c.energyPack;
    if (p.learnStartedMs)
        return std::max(learnEndMs(p), cursor);
    return learnScheduled(p) ? std::max(p.nextLearnMs, cursor) : kNever;
}

// A learn whose time is up is over, and the next one due a period after it; a learn the
// schedule names begins at its time.
void learnAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    SimEnergyPack& p = c.energyPack;
    const U64 period = periodMs(p.learnUnit, p.learnEvery);
    if (p.learnStartedMs) {
        if (t < learnEndMs(p))
            return;
        p.lastLearnMs = learnEndMs(p);
        p.learnStartedMs = 0;
        // The learn the firmware asked for has been made.
        p.status.erase(std::remove(p.status.begin(), p.status.end(), "learnCycleRequested"), p.status.end());
        if (learnsOnItsOwn(p) && period)
            p.nextLearnMs = p.lastLearnMs + period;
        return;
    }
    U64 start = 0;
    if (learnScheduled(p) && passedStart(p.nextLearnMs, period, t, start))
        p.learnStartedMs = start;
}

bool learnMoving(const SimController& c, U64 nowMs)
{
    return simLearnActive(c.energyPack, nowMs);
}

}  // namespace own

using namespace own;

bool simLearnActive(const SimEnergyPack& p, U64 nowMs)
{
    return p.learnStartedMs && nowMs < p.learnStartedMs + static_cast<U64>(p.learnSeconds) * 1000;
}

void simScheduleNextLearn(SimEnergyPack& p, U64 nowMs)
{
    const U64 period = periodMs(p.learnUnit, p.learnEvery);
    if (!period)
        return;
    const bool lastHolds = calendar(p.lastLearnMs) && p.lastLearnMs + period > nowMs;
    p.nextLearnMs = (lastHolds ? p.lastLearnMs : nowMs) + period;
}
