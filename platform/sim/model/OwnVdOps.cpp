// The virtual drives' operations: one a description gives under way, and the end of one
// the firmware settles.
#include "platform/sim/model/OwnPlaces.h"

#include "wire/qk8/LogicalDrive.h"

namespace own {

namespace {

// The virtual drives' operations the firmware settles as they end: an initialisation,
// an erase or an expansion that runs through (a check's end changes nothing by itself).
bool settles(const SimVirtualDrive& vd, const SimOperation& o)
{
    if (!o.startedAt || o.suspended || o.still)
        return false;
    return o.kind == QK8_LD_OPERATION_FGI || o.kind == QK8_LD_OPERATION_ERASE || o.kind == QK8_LD_OPERATION_OCE ||
           (o.kind == QK8_LD_OPERATION_BGI && !vd.consistent);
}

}  // namespace

U64 vdOpsNext(const SimController& c, U64 cursor)
{
    U64 next = kNever;
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (const SimOperation& o : vd.operations)
            if (settles(vd, o))
                if (const U64 end = simOperationEndsAt(o); end != kNever)
                    next = std::min(next, std::max(end * 1000, cursor));
    return next;
}

void vdOpsAct(SimController& c, U64 t, U64, const SimOwnWork& work)
{
    work.settle(c, t / 1000);
}

}  // namespace own

using namespace own;

void simTakeOnDescribed(SimOperation& o, U64 now)
{
    o.startedAt = now;
    if (!o.totalSecs && o.status == 3 && o.progress && o.progress < 0xFFFF && o.elapsedSecs)
        o.totalSecs = static_cast<U32>(std::min<U64>(static_cast<U64>(o.elapsedSecs) * 65535 / o.progress, 0xFFFFFFFF));
}
