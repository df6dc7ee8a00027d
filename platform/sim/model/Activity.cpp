// The controller's own work over time: the table of its behaviours (each in a file of
// its own beside this one, OwnPlaces.h), and the advance that takes them in the order of
// their acts' times; also what a description gives under way.
#include "platform/sim/model/Activity.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "platform/sim/model/Clock.h"
#include "platform/sim/model/OwnPlaces.h"

namespace {

using namespace own;

// One behaviour of the controller's own: when it next acts (at `cursor` at the earliest:
// the time the model holds; kNever: not until something else changes it), and the act,
// which is told the time the next other act comes at (or the advance's end). An act is
// not held to the places it works out itself, nor to those whose work neither reads nor
// changes what it does (`apart`, those places' `next`). A behaviour whose views move on between its acts (an
// operation's progress, a learn) says whether they do (`moving`: what a read keeps follows from it); one a description
// can give under way runs it on from the description's time (`takeOn`).
struct OwnPlace {
    U64 (*next)(const SimController&, U64 cursor);
    void (*act)(SimController&, U64 t, U64 until, const SimOwnWork&);
    bool (*moving)(const SimController&, U64 nowMs) = nullptr;
    void (*takeOn)(SimController&, U64 nowMs) = nullptr;
    std::array<U64 (*)(const SimController&, U64 cursor), 4> apart{};
};

// In the order they act at one time: what ends first, then what begins.
const OwnPlace kPlaces[] = {
    {.next = driveOpsNext, .act = driveOpsAct, .moving = driveOpsMoving, .takeOn = driveOpsTakeOn},
    {.next = vdOpsNext, .act = vdOpsAct, .moving = vdOpsMoving, .takeOn = vdOpsTakeOn},
    {.next = patrolNext, .act = patrolAct, .moving = patrolMoving, .takeOn = patrolTakeOn},
    {.next = scheduledCheckNext, .act = scheduledCheckAct},
    {.next = learnNext, .act = learnAct, .moving = learnMoving},
    {.next = dpmNext, .act = dpmAct},
    {.next = patrolClearNext, .act = patrolClearAct},
    {.next = checkClearNext, .act = checkClearAct},
    // A patrol read reads drives, a scheduled check virtual drives, each by lists of its own.
    {.next = patrolScheduleNext,
     .act = patrolScheduleAct,
     .apart = {patrolClearNext, scheduledCheckNext, checkClearNext, checkScheduleNext}},
    {.next = checkScheduleNext,
     .act = checkScheduleAct,
     .apart = {checkClearNext, patrolNext, patrolClearNext, patrolScheduleNext}},
};

// Whether what the controller shows moves on with time at `nowMs` by itself.
bool moving(const SimController& c, U64 nowMs)
{
    return std::any_of(std::begin(kPlaces), std::end(kPlaces),
                       [&](const OwnPlace& p) { return p.moving && p.moving(c, nowMs); });
}

}  // namespace

void simStartDescribedOperations(SimController& c, U64 originMs)
{
    const SimControllerClock clock(c);
    const U64 nowMs = originMs ? originMs : simWorkMs();
    c.describedMs = nowMs;
    for (const OwnPlace& p : kPlaces)
        if (p.takeOn)
            p.takeOn(c, nowMs);
    // A description's history begins now; a state's where it was worked out to.
    if (!c.settledMs)
        c.settledMs = c.workMarkMs ? c.workMarkMs : nowMs;
}

void simAdvance(SimController& c, U64 nowMs, SimOwnWork* work)
{
    static const SimOwnWork kNone;
    const SimOwnWork& w = work ? *work : kNone;
    const U64 mark = c.workMarkMs;
    U64 cursor = c.settledMs;
    std::array<U64, std::size(kPlaces)> next{};
    // The states an act may change, as they were before it: the drives' by their place,
    // the virtual drives' (which an act may delete) by id.
    std::vector<U8> drives;
    std::vector<std::pair<U16, U8>> vds;
    for (;;) {
        for (size_t i = 0; i < next.size(); ++i)
            next[i] = kPlaces[i].next(c, cursor);
        const U64 t = *std::min_element(next.begin(), next.end());
        if (t == kNever || t > nowMs)
            break;
        // Each place due at `t` acts in turn, the model as the acts before it left it.
        for (size_t i = 0; i < next.size(); ++i) {
            if (next[i] != t)
                continue;
            if (w.changed || w.rebuildFailed) {
                drives.clear();
                vds.clear();
                for (const SimDrive& d : c.drives)
                    drives.push_back(static_cast<U8>(d.state));
                for (const SimVirtualDrive& vd : c.virtualDrives)
                    vds.emplace_back(vd.targetId, vd.state);
            }
            U64 until = nowMs;
            for (size_t k = 0; k < next.size(); ++k)
                if (k != i && std::find(kPlaces[i].apart.begin(), kPlaces[i].apart.end(), kPlaces[k].next) ==
                                  kPlaces[i].apart.end())
                    until = std::min(until, next[k]);
            kPlaces[i].act(c, t, until, w);
            simFollowMembers(c);
            if (work && t > mark)
                work->seen = true;
            if (w.changed) {
                for (size_t k = 0; k < c.drives.size() && k < drives.size(); ++k)
                    if (static_cast<U8>(c.drives[k].state) != drives[k])
                        w.changed({false, c.drives[k].id, drives[k], static_cast<U8>(c.drives[k].state), t});
                for (const auto& [id, from] : vds)
                    if (const SimVirtualDrive* vd = c.virtualDrive(id); vd && vd->state != from)
                        w.changed({true, id, from, vd->state, t});
            }
            // A rebuilding drive goes offline only when its rebuild fails.
            if (w.rebuildFailed)
                for (size_t k = 0; k < c.drives.size() && k < drives.size(); ++k)
                    if (drives[k] == static_cast<U8>(SimPdState::Rbld) && c.drives[k].state == SimPdState::Offln)
                        w.rebuildFailed(c.drives[k].id, t);
        }
        cursor = std::max(cursor, t);
    }
    c.settledMs = std::max(cursor, nowMs);
    if (work && nowMs > mark && moving(c, nowMs))
        work->seen = true;
}
