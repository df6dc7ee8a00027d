// The drives' operations: how far one has come, and what its end changes.
#include "platform/sim/model/OwnPlaces.h"

#include "wire/qk8/DriveOps.h"

namespace own {

namespace {

// The target of a copy takes its source's row in the array, and the source is free;
// a target that cannot take it is free again.
void finishCopyback(SimController& c, SimDrive& source)
{
    SimDrive* target = c.drive(source.activity.op.partner);
    if (!target || target->state != SimPdState::Cpybck)
        return;
    target->state = SimPdState::UGood;
    for (SimArray& a : c.arrays) {
        auto row = std::find(a.drives.begin(), a.drives.end(), source.id);
        if (row == a.drives.end() || !c.present(*target))
            continue;
        *row = target->id;
        simStepSeq(a.seq);
        target->state = SimPdState::Onln;
        source.state = SimPdState::UGood;
    }
    simStepSeq(target->seq);
}

void finishReconfigure(SimDrive& d)
{
    U64 bytes = d.sizeBlocks * d.blockSize;
    d.activity.nvmeFormat = d.activity.op.format;
    d.activity.nvmeMetadata = d.activity.op.metadata;
    bool big = d.activity.nvmeFormat & (QK8_NVME_CONFIG_OPTION_4K_NO_PROT | QK8_NVME_CONFIG_OPTION_4K_PROT8);
    d.blockSize = big ? 4096 : 512;
    d.sizeBlocks = bytes / d.blockSize;
}

void finish(SimController& c, SimDrive& d)
{
    switch (d.activity.op.kind) {
    case QK8_PD_AU_OPERATION_REBUILD:
        // One into an array that lost its data failed before it could end.
        if (d.state == SimPdState::Rbld)
            d.state = SimPdState::Onln;
        break;
    case QK8_PD_AU_OPERATION_COPYBACK:
        finishCopyback(c, d);
        break;
    case QK8_PD_AU_OPERATION_NVME_RECONFIGURE:
        finishReconfigure(d);
        break;
    case QK8_PD_AU_OPERATION_RESTORATION:
        if (d.state == SimPdState::UBad)
            d.state = SimPdState::UGood;
        break;
    default:
        break;
    }
    d.activity.op = SimDriveOp{};
    simStepSeq(d.seq);
}

// A rebuild into an array that has lost its data has nothing to rebuild from.
bool lostRebuild(const SimController& c, const SimDrive& d)
{
    if (d.state != SimPdState::Rbld)
        return false;
    const SimArray* a = c.arrayOf(d.id);
    return a && simArrayLost(c, *a);
}

}  // namespace

// ---- Drive operations ----

U64 driveOpsNext(const SimController& c, U64 cursor)
{
    U64 next = kNever;
    for (const SimDrive& d : c.drives) {
        // However the controller came to it (a description, a change, its own work), a
        // rebuild with no data left to rebuild from fails at once.
        if (lostRebuild(c, d))
            return cursor;
        if (!patrolRead(d))
            if (const U64 end = opEndMs(d.activity.op); end != kNever)
                next = std::min(next, std::max(end, cursor));
    }
    return next;
}

// The rebuilds into lost arrays fail (the advance logs each); then the operations whose
// time is up end, with what their end changes (a rebuilt drive online, a copy's target
// in its source's place, a new namespace format).
void driveOpsAct(SimController& c, U64 t, U64, const SimOwnWork&)
{
    simFailLostRebuilds(c);
    for (SimDrive& d : c.drives)
        if (!patrolRead(d) && opEndMs(d.activity.op) <= t)
            finish(c, d);
}

bool driveOpsMoving(const SimController& c, U64 nowMs)
{
    for (const SimDrive& d : c.drives)
        if (const U64 end = opEndMs(d.activity.op); !patrolRead(d) && end != kNever && end > nowMs)
            return true;
    return false;
}

// A patrol read's read stands with the cycle it belongs to.
void driveOpsTakeOn(SimController& c, U64 nowMs)
{
    for (SimDrive& d : c.drives)
        if (d.activity.op.running() && !patrolRead(d))
            simTakeOnFixed(d.activity.op, nowMs);
}

}  // namespace own

using namespace own;

U64 simOpElapsedMs(const SimDriveOp& op, U64 nowMs)
{
    U64 running = op.runningMs && nowMs > op.runningMs ? nowMs - op.runningMs : 0;
    return op.doneMs + running;
}

U16 simOpProgress(const SimDriveOp& op, U64 nowMs)
{
    if (!op.totalMs)
        return 0;
    U64 e = std::min(simOpElapsedMs(op, nowMs), op.totalMs);
    return static_cast<U16>(e * 65535 / op.totalMs);
}

U32 simOpSeconds(U8 kind)
{
    switch (kind) {
    case QK8_PD_AU_OPERATION_REBUILD:
    case QK8_PD_AU_OPERATION_COPYBACK:
        return 120;
    case QK8_PD_AU_OPERATION_CLEAR:
    case QK8_PD_AU_OPERATION_ERASE:
        return 60;
    case QK8_PD_AU_OPERATION_SANITIZE:
        return 90;
    case QK8_PD_AU_OPERATION_RESTORATION:
        return 30;
    case QK8_PD_AU_OPERATION_PR:
        return static_cast<U32>(kPatrolReadSeconds);
    default:
        return 20;  // an NVMe reconfiguration
    }
}

void simTakeOnFixed(SimDriveOp& op, U64 nowMs)
{
    // One described as completed stays so, as the firmware reports it.
    if (!op.fixed || op.still || !op.units.empty() || op.at.progress >= 0xFFFF)
        return;
    const U64 p = op.at.progress;
    const U64 elapsedMs = static_cast<U64>(op.at.elapsedSecs) * 1000;
    const bool told = p && p < 0xFFFF && elapsedMs;
    op.totalMs = told ? elapsedMs * 65535 / p : static_cast<U64>(simOpSeconds(op.kind)) * 1000;
    op.doneMs = told ? elapsedMs : op.totalMs * p / 65535;
    op.runningMs = op.at.suspended ? 0 : nowMs;
    op.startedMs = nowMs - std::min(nowMs, op.doneMs);
    op.status = op.at.status;
    op.fixed = false;
    op.at = SimFixedProgress{};
}

void simStartOp(SimDrive& d, U8 kind, U32 seconds, U64 nowMs)
{
    SimDriveOp op;
    op.kind = kind;
    op.startedMs = nowMs;
    op.runningMs = nowMs;
    op.totalMs = static_cast<U64>(seconds) * 1000;
    d.activity.op = op;
}

void simEndOp(SimController& c, SimDrive& d)
{
    SimDrive* target = d.activity.op.kind == QK8_PD_AU_OPERATION_COPYBACK ? c.drive(d.activity.op.partner) : nullptr;
    if (target && target->state == SimPdState::Cpybck) {
        target->state = SimPdState::UGood;
        simStepSeq(target->seq);
    }
    d.activity.op = SimDriveOp{};
}

const SimDrive* simCopySource(const SimController& c, const SimDrive& target)
{
    if (target.state != SimPdState::Cpybck)
        return nullptr;
    for (const SimDrive& d : c.drives)
        if (d.activity.op.kind == QK8_PD_AU_OPERATION_COPYBACK && d.activity.op.partner == target.id)
            return &d;
    return nullptr;
}
