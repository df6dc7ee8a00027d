// A drive-monitoring run: its list done once its time is up.
#include "platform/sim/model/OwnPlaces.h"

#include "wire/qk8/PerfMonitor.h"

namespace own {

U64 dpmNext(const SimController& c, U64 cursor)
{
    const SimDpm& dpm = c.features.dpm;
    return dpm.state == QK8_DPM_STATE_ACTIVE && dpm.endsMs ? std::max(dpm.endsMs, cursor) : kNever;
}

// The whole list has had its time: every drive not failed is done.
void dpmAct(SimController& c, U64, U64, const SimOwnWork&)
{
    SimDpm& dpm = c.features.dpm;
    for (SimDpmDrive& x : dpm.drives)
        if (x.phase == kSimDpmOngoing || x.phase == kSimDpmPending)
            x.phase = kSimDpmCompleted;
    dpm.state = QK8_DPM_STATE_STOPPED;
    dpm.endsMs = 0;
}

}  // namespace own
