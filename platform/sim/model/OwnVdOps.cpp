// The virtual drives' operations: one a description gives under way, and what one comes
// to as it ends or its drive goes offline.
#include "platform/sim/model/OwnPlaces.h"

#include "wire/qk8/LogicalDrive.h"

namespace own {

namespace {

// A check stops when its drive goes offline.
bool stops(const SimVirtualDrive& vd, const SimOperation& o, U64 nowSecs)
{
    return vd.state == QK8_LD_STATE_OFFLINE && o.kind == QK8_LD_OPERATION_CC &&
           simOperationProgress(o, nowSecs) < 0xFFFF;
}

// The operations whose end changes the configuration: an initialisation, an erase or an
// expansion that runs through (a check's end changes nothing by itself).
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
        for (const SimOperation& o : vd.operations) {
            if (stops(vd, o, cursor / 1000))
                return cursor;
            if (settles(vd, o))
                if (const U64 end = simOperationEndsAt(o); end != kNever)
                    next = std::min(next, std::max(end * 1000, cursor));
        }
    return next;
}

// What the operations have come to at `t`: a stopped check leaves its list; an
// initialisation, erase or expansion that ran through leaves it with its result (an erase
// asked to delete its drive deletes it), and a background initialisation that ran
// through leaves its drive consistent.
void vdOpsAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    const U64 now = t / 1000;
    bool changed = false;
    std::vector<U16> erased;
    for (SimVirtualDrive& vd : c.virtualDrives) {
        auto& ops = vd.operations;
        const size_t before = ops.size();
        std::erase_if(ops, [&](const SimOperation& o) { return stops(vd, o, now); });
        // What a request started and has run through leaves the list with its result.
        for (auto it = ops.begin(); it != ops.end();) {
            const bool done = it->startedAt && simOperationProgress(*it, now) >= 0xFFFF;
            // A background initialisation that ran through stays listed as done.
            if (done && it->kind == QK8_LD_OPERATION_BGI && !vd.consistent) {
                vd.consistent = true;
                simStepSeq(vd.seq);
                changed = true;
            }
            if (!done || (it->kind != QK8_LD_OPERATION_FGI && it->kind != QK8_LD_OPERATION_ERASE &&
                          it->kind != QK8_LD_OPERATION_OCE)) {
                ++it;
                continue;
            }
            if (it->kind == QK8_LD_OPERATION_OCE)
                vd.sizeBlocks = std::max(vd.sizeBlocks, it->grownBlocks);
            else
                vd.label = SimLabel::None;
            if (it->kind == QK8_LD_OPERATION_FGI)
                vd.consistent = true;
            if (it->kind == QK8_LD_OPERATION_ERASE && it->deleteVd)
                erased.push_back(vd.targetId);
            it = ops.erase(it);
        }
        if (ops.size() != before) {
            simStepSeq(vd.seq);
            changed = true;
        }
    }
    for (U16 target : erased)
        simRemoveLd(c, target);
    if (changed)
        c.bumpRef();
}

bool vdOpsMoving(const SimController& c, U64 nowMs)
{
    for (const SimVirtualDrive& vd : c.virtualDrives)
        for (const SimOperation& o : vd.operations)
            if (o.startedAt && !o.still && !o.suspended && simOperationProgress(o, nowMs / 1000) < 0xFFFF)
                return true;
    return false;
}

void vdOpsTakeOn(SimController& c, U64 nowMs)
{
    for (SimVirtualDrive& vd : c.virtualDrives)
        for (SimOperation& o : vd.operations)
            if (!o.startedAt && !o.still && !o.suspended)
                simTakeOnDescribed(o, nowMs / 1000);
}

}  // namespace own

using namespace own;

void simTakeOnDescribed(SimOperation& o, U64 now)
{
    o.startedAt = now;
    if (!o.totalSecs && o.status == 3 && o.progress && o.progress < 0xFFFF && o.elapsedSecs)
        o.totalSecs = static_cast<U32>(std::min<U64>(static_cast<U64>(o.elapsedSecs) * 65535 / o.progress, 0xFFFFFFFF));
}
