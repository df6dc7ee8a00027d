// Drive operation requests of the simulated firmware: state changes with the
// transitions the firmware allows, the operations it runs on a drive until they end
// or are stopped (rebuild, clear, copyback, secure erase, recovery, NVMe namespace
// reconfiguration), their progress, the operations allowed now, locate and removal
// marks, missing drives and their replacement, drive security, power states, and the
// drive firmware download with its mirrored I/O. Every change names its drive by a
// reference that is checked first.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/fw/DcmdRecords.h"
#include "platform/sim/fw/Events.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/DriveOps.h"
#include "wire/qk8/SecureErase.h"
#include "wire/qk8/Security.h"
#include "wire/qk8/Status.h"

namespace {

constexpr U16 kAllDrives = 0xFFFF;
constexpr U16 kNoDevice = 0xFFFF;
constexpr U32 kNvmeNamespace = 1;
constexpr U8 kPowerUp = QK8_PD_POWER_STATE_ACTIVE;
constexpr U8 kPowerDown = QK8_PD_POWER_STATE_STOP;

// MPI 3 IOC statuses of a mirrored I/O to one drive.
constexpr U16 kIocInvalidField = 0x0007;
constexpr U16 kIocDeviceNotThere = 0x0043;
constexpr U16 kIocUnderrun = 0x0045;  // the drive took the command with less data than sent
// SCSI answers of a mirrored I/O.
constexpr U8 kCheckCondition = 2;
constexpr U8 kWriteBuffer = 0x3B, kWriteBuffer16 = 0x96;
constexpr U8 kSenseIllegalRequest = 0x05, kAscSequenceError = 0x2C;
constexpr U32 kScsiIoCdbOffset = 32;  // in the MPI 3 SCSI I/O request
constexpr U32 kScsiIoBytes = 128;

// The first record after the frame and the empty write buffer.
constexpr U32 kRecords = 2;

U64 now()
{
    return simWorkMs();
}

// A fixed operation is suspended as its description says; another while it does not run on.
bool suspendedOp(const SimDriveOp& op)
{
    return op.fixed ? op.at.suspended : !op.runningMs;
}

// The blocking operation a refusal names, in the firmware's numbering of operations
// (not the drive progress record's).
U8 blockingOperation(U8 auOperation)
{
    constexpr U8 kByAuOperation[] = {0, 2, 1, 4, 3, 5, 6, 14, 19, 20};
    return auOperation < sizeof kByAuOperation ? kByAuOperation[auOperation] : 0;
}

void unsupported(SimDcmd& d, const SimDrive& drv)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.unsupportedCmd.ldPersistentId = kNoDevice;
    ext.unsupportedCmd.pdPersistentId = drv.id;
    ext.unsupportedCmd.ongoingOperation = blockingOperation(drv.activity.op.running() ? drv.activity.op.kind : 0);
    d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, ext.w[0], ext.w[1]);
}

void invalid(SimDcmd& d)
{
    d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
}

constexpr U16 kExtBlockSizeMismatch = 14;  // QK8_DCMD_STAT_EXT_PD_BLOCK_SIZE_MISMATCH

// A drive that cannot take an array member's place is refused with the reason, naming
// the drive: a block size of its own, or too little room.
bool standInRefused(SimDcmd& d, const SimDrive& drv, const SimDrive& member)
{
    U16 why = 0;
    if (drv.blockSize != member.blockSize)
        why = kExtBlockSizeMismatch;
    else if (drv.sizeBlocks < member.sizeBlocks)
        why = QK8_DCMD_STAT_EXT_PD_SIZE_SMALL;
    if (why)
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, why, kNoDevice, drv.id);
    return why != 0;
}

bool isSsd(const SimDrive& d)
{
    return d.medium == SimMedium::SSD || d.iface == SimInterface::NVMe;
}

// sanitizeErase of a listed method: bit 0 takes an overwrite count, bit 5 the invert
// option; of a request: the count in bits 0-4 and invert in bit 5.
constexpr U16 kEraseCountBits = 0x1F, kEraseInvertBit = 0x20;

// What a drive can erase by, by its medium and interface: overwrites with their
// pattern bytes on disks, sanitize on solid-state drives (an overwrite taking a pattern,
// a pass count and, but on SATA, inversion; a block erase), and a crypto erase on a
// self-encrypting drive.
std::vector<QK8_SECURE_ERASE_INFO> eraseMethods(const SimDrive& d)
{
    std::vector<QK8_SECURE_ERASE_INFO> out;
    auto method = [&](U8 type, bool a, bool b, bool uninterrupted, U16 passes = 0) {
        QK8_SECURE_ERASE_INFO m{};
        simRegularHeader(m.header, sizeof m);
        m.ref = simDevRef(d.id, d.seq);
        m.eraseType = type;
        m.first = a;
        m.second = b;
        m.uninterruptedErase = uninterrupted;
        m.sanitizeErase = passes;
        out.push_back(m);
    };
    if (!isSsd(d)) {
        method(QK8_ERASE_SIMPLE, false, false, false);
        method(QK8_ERASE_NORMAL, true, false, false);
        method(QK8_ERASE_THOROUGH, true, true, false);
    } else {
        const U16 invert = d.iface == SimInterface::SATA ? 0 : kEraseInvertBit;
        method(QK8_ERASE_SANITIZE_OVERWRITE, true, false, true, static_cast<U16>(1 | invert));
        method(QK8_ERASE_SANITIZE_BLOCK_ERASE, false, false, true);
    }
    if (d.security.sedCapable)
        method(QK8_ERASE_CRYPTOGRAPHIC_ERASE, false, false, false);
    return out;
}

// A request asks only for what its method takes.
bool eraseRequestFits(const QK8_SECURE_ERASE_INFO& method, const QK8_SECURE_ERASE_INFO& r)
{
    if ((r.first && !method.first) || (r.second && !method.second))
        return false;
    if ((r.sanitizeErase & kEraseCountBits) && (method.sanitizeErase & 1) == 0)
        return false;
    return !(r.sanitizeErase & kEraseInvertBit) || (method.sanitizeErase & kEraseInvertBit);
}

bool isSanitize(U8 type)
{
    return type == QK8_ERASE_SANITIZE_OVERWRITE || type == QK8_ERASE_SANITIZE_BLOCK_ERASE;
}

// The operations the firmware takes on a drive now, by the names of the allowed
// operations record.
std::vector<const char*> allowedOps(const SimController& c, const SimDrive& d)
{
    std::vector<const char*> ops{"locate"};
    const SimDriveActivity& a = d.activity;
    const SimDriveOp& op = a.op;
    // A patrol read gives way: a request on the drive ends its read there.
    const bool busy = op.running() && op.kind != QK8_PD_AU_OPERATION_PR;
    auto add = [&](bool when, const char* name) {
        if (when)
            ops.push_back(name);
    };
    const bool unconfigured = d.state == SimPdState::UGood || d.state == SimPdState::UBad;
    const bool spare = d.state == SimPdState::GHS || d.state == SimPdState::DHS;
    add(!busy && (unconfigured || spare || d.state == SimPdState::JBOD) && !a.readyForRemoval, "prepareForRemoval");
    add(!busy && (d.state == SimPdState::UGood || spare || d.state == SimPdState::JBOD),
        d.powerState == kPowerDown ? "startPDSpinUp" : "startPDSpinDown");
    add(!busy && d.state != SimPdState::UBad && d.state != SimPdState::Unusable, "fwDownload");
    // A foreign drive's configuration can be taken unless it is locked or refused.
    add(d.foreign && !d.security.locked && !simForeignImportRefused(c, d.id), "foreignImport");
    switch (d.state) {
    case SimPdState::UGood:
        add(!busy, "makeBad");
        add(!busy, "makeHost");
        add(!busy, "makeSpare");
        add(!busy, "startClear");
        add(!busy && !d.foreign, "eligibleForLd");
        add(!busy && d.iface == SimInterface::NVMe, "startNVMeReconfigure");
        break;
    case SimPdState::UBad:
        add(!busy, "makeGood");
        add(!busy, "startRecover");
        break;
    case SimPdState::JBOD:
        add(!busy, "makeUnconfigured");
        break;
    case SimPdState::Onln:
        add(!busy, "makeOffline");
        add(true, "makeFailed");
        add(!busy, "startCopyBack");
        add(!busy, "patrolRead");
        break;
    case SimPdState::Offln:
    case SimPdState::Failed:
        add(d.state == SimPdState::Offln, "makeForceOnline");
        add(d.state == SimPdState::Offln, "makeFailed");
        // An array that has lost its data has none to rebuild from.
        add(!busy && !(c.arrayOf(d.id) && simArrayLost(c, *c.arrayOf(d.id))), "startRebuild");
        add(true, "markMissing");
        break;
    case SimPdState::Rbld:
        add(true, "makeFailed");
        break;
    case SimPdState::Cpybck:
        // Held for the copy, which its source runs and stops.
        break;
    case SimPdState::GHS:
    case SimPdState::DHS:
        add(!busy, "removeSpare");
        break;
    case SimPdState::Unusable:
        // A drive that failed its initialisation can be recovered.
        add(!busy && d.errorCode != 0, "startRecover");
        break;
    }
    if ((d.state == SimPdState::UGood || d.state == SimPdState::JBOD) && !busy) {
        add(!eraseMethods(d).empty(), "startSecureErase");
        add(d.security.sedCapable && !d.security.secured, "enableSecurity");
        add(d.security.sedCapable && d.security.secured, "reprovision");
        add(d.security.sedCapable && d.security.secured, "reprovisionWithPSID");
    }
    if (busy) {
        add(true, "stopCurrent");
        const bool suspended = suspendedOp(op);
        switch (op.kind) {
        case QK8_PD_AU_OPERATION_REBUILD:
            add(true, "stopRebuild");
            add(!suspended, "suspendRebuild");
            add(suspended, "resumeRebuild");
            break;
        case QK8_PD_AU_OPERATION_COPYBACK:
            add(true, "stopCopyBack");
            add(!suspended, "suspendCopyback");
            add(suspended, "resumeCopyback");
            break;
        case QK8_PD_AU_OPERATION_CLEAR:
            add(true, "stopClear");
            break;
        case QK8_PD_AU_OPERATION_ERASE:
        case QK8_PD_AU_OPERATION_SANITIZE:
            add(!op.uninterrupted, "stopSecureErase");
            break;
        case QK8_PD_AU_OPERATION_RESTORATION:
            add(true, "stopRecover");
            break;
        case QK8_PD_AU_OPERATION_NVME_RECONFIGURE:
            add(true, "stopNVMeReconfigure");
            break;
        default:
            break;
        }
    }
    (void)c;
    return ops;
}

bool allows(const SimController& c, const SimDrive& d, const char* name)
{
    for (const char* op : allowedOps(c, d))
        if (!strcmp(op, name))
            return true;
    return false;
}

// The drive of a change that the firmware takes only when `op` is allowed on it.
SimDrive* allowed(SimDcmd& d, U32 ref, const char* op)
{
    SimDrive* drv = d.drive(simRef(ref));
    if (drv && !allows(d.ctrl, *drv, op)) {
        unsupported(d, *drv);
        return nullptr;
    }
    return drv;
}

void changed(SimDcmd& d, SimDrive& drv)
{
    simStepSeq(drv.seq);
    d.changed = true;
}

// ---- Reads ----

QK8_PD_AU_REF auRefOf(const SimDrive& drv)
{
    QK8_PD_AU_REF r{};
    r.ref = simDevRef(drv.id, drv.seq);
    r.ns = drv.iface == SimInterface::NVMe ? kNvmeNamespace : 0;
    return r;
}

QK8_PROGRESS fixedProgress(const SimFixedProgress& f)
{
    QK8_PROGRESS g{};
    simSetField<kQk8ProgressFieldTable>(&g, "info.status", f.status);
    simSetField<kQk8ProgressFieldTable>(&g, "info.suspended", f.suspended);
    g.qkProgress.progress = f.progress;
    g.qkProgress.elapsedSecs = f.elapsedSecs;
    return g;
}

// An operation the description fixes: one record per unit it names (each with the
// drive's progress beside its own), else one for the drive.
void fixedProgressRecords(SimDcmd& d, const SimDrive& drv, const SimDriveOp& op)
{
    SimDeviceRef dev;
    dev.kind = SimDeviceRef::Drive;
    dev.drive = &drv;
    dev.target.persistentId = drv.id;
    std::vector<QK8_PD_AU_PROGRESS> records;
    auto record = [&](const QK8_PD_AU_REF& ref, U8 kind, const QK8_PROGRESS& unit) {
        QK8_PD_AU_PROGRESS p{};
        simRegularHeader(p.header, sizeof p);
        p.auRef = ref;
        p.auOperation = kind;
        p.auProgress = unit;
        p.pdProgress = fixedProgress(op.at);
        records.push_back(p);
    };
    if (op.units.empty())
        record(auRefOf(drv), op.kind, fixedProgress(op.at));
    for (size_t i = 0; i < op.units.size(); ++i)
        record(simAuRef(dev, drv.seq, static_cast<U32>(i)), op.units[i].kind ? op.units[i].kind : op.kind,
               fixedProgress(op.units[i]));
    d.putArray(kRecords, records);
}

void progress(SimDcmd& d)
{
    const SimDrive* drv = d.driveById(d.s(0));
    if (!drv)
        return;
    // A copy's target reports the copy its source runs.
    const SimDrive* source = simCopySource(d.ctrl, *drv);
    const SimDriveOp& op = source ? source->activity.op : drv->activity.op;
    if (op.running() && op.fixed) {
        fixedProgressRecords(d, *drv, op);
        return;
    }
    QK8_PD_AU_PROGRESS p{};
    simRegularHeader(p.header, sizeof p);
    p.auRef = auRefOf(*drv);
    p.auOperation = op.kind;
    if (op.running()) {
        QK8_PROGRESS g{};
        simSetField<kQk8ProgressFieldTable>(&g, "info.status", op.status);
        simSetField<kQk8ProgressFieldTable>(&g, "info.suspended", !op.runningMs);
        g.qkProgress.progress = simOpProgress(op, now());
        g.qkProgress.elapsedSecs = static_cast<U32>(simOpElapsedMs(op, now()) / 1000);
        p.auProgress = g;
        p.pdProgress = g;
    }
    d.putArray(kRecords, std::vector<QK8_PD_AU_PROGRESS>{p});
}

void allowedOperations(SimDcmd& d)
{
    const SimDrive* drv = d.driveById(d.s(0));
    if (!drv)
        return;
    QK8_PD_ALLOWED_OPS r{};
    r.ref = simDevRef(drv->id, drv->seq);
    for (const char* op : allowedOps(d.ctrl, *drv))
        simSetField(&r, kQk8PdAllowedOpsFieldTable, op, 1);
    d.put(kRecords, r);
}

void eraseInfo(SimDcmd& d)
{
    const SimDrive* drv = d.driveById(d.s(0));
    if (!drv)
        return;
    d.putArray(kRecords, eraseMethods(*drv));
}

void reconfigureInfo(SimDcmd& d)
{
    const SimDrive* drv = d.driveById(static_cast<U16>(d.w(0) & 0xFFFF));
    if (!drv)
        return;
    if (drv->iface != SimInterface::NVMe) {
        unsupported(d, *drv);
        return;
    }
    // Each namespace holds an equal share and takes every format.
    const U32 namespaces = drv->luns ? drv->luns : 1;
    U64 blocks512 = drv->sizeBlocks * drv->blockSize / 512;
    QK8_PD_NVME_RECONFIGURE_INFO info{};
    info.sizeIn512Blocks = blocks512;
    simSetField<kQk8PdNvmeReconfigureInfoFieldTable>(&info, "nsOptions.supportMgmt", 1);
    simSetField<kQk8PdNvmeReconfigureInfoFieldTable>(&info, "nsOptions.maxCount", namespaces);
    d.put(kRecords, info);
    std::vector<QK8_PD_NVME_RECONFIGURE_FORMAT_INFO> options(namespaces);
    std::vector<QK8_PD_NVME_FORMAT_INFO> formats(namespaces);
    for (U32 n = 0; n < namespaces; ++n) {
        QK8_PD_NVME_RECONFIGURE_FORMAT_INFO& o = options[n];
        o.ns = kNvmeNamespace + n;
        o.reconfigureOptions = QK8_NVME_CONFIG_OPTION_512_NO_PROT | QK8_NVME_CONFIG_OPTION_512_PROT8 |
                               QK8_NVME_CONFIG_OPTION_4K_NO_PROT | QK8_NVME_CONFIG_OPTION_4K_PROT8;
        o.metadataTypeOptions = QK8_NVME_CONFIG_PROT_INFO_TYPE_NONE | QK8_NVME_CONFIG_PROT_INFO_TYPE_1 |
                                QK8_NVME_CONFIG_PROT_INFO_TYPE_2 | QK8_NVME_CONFIG_PROT_INFO_TYPE_3;
        QK8_PD_NVME_FORMAT_INFO& f = formats[n];
        f.ns = kNvmeNamespace + n;
        f.sizeIn512Blocks = blocks512 / namespaces;
        f.configuration = drv->activity.nvmeFormat;
        f.metadataType = drv->activity.nvmeMetadata;
    }
    d.putArray(kRecords + 1, options);
    d.putArray(kRecords + 2, formats);
    QK8_PD_NVME_RECONFIGURE_INFO populated{};
    simMaskCopy(&populated, sizeof populated, kQk8PdNvmeReconfigureInfoFieldTable, {});
    d.put(kRecords + 3, populated);
}

// ---- State changes ----

// Drive state set: w[0] the drive's reference, s[2] the new drive state and s[3] its
// allocation-unit status, as the drive information reports them, b[8] the force flag.
// Only the transitions below are made, each where the drive's allowed operations
// allow it; the change is logged as an event.
struct Transition {
    SimPdState from;
    U16 state, au;
    SimPdState to;
    const char* op;
};
const Transition kTransitions[] = {
    {SimPdState::UGood, QK8_PD_STATE_UNCONFIGURED, QK8_PD_AU_STATUS_BAD, SimPdState::UBad, "makeBad"},
    {SimPdState::UBad, QK8_PD_STATE_UNCONFIGURED, QK8_PD_AU_STATUS_GOOD, SimPdState::UGood, "makeGood"},
    {SimPdState::UGood, QK8_PD_STATE_HOST, QK8_PD_AU_STATUS_GOOD, SimPdState::JBOD, "makeHost"},
    {SimPdState::JBOD, QK8_PD_STATE_UNCONFIGURED, QK8_PD_AU_STATUS_GOOD, SimPdState::UGood, "makeUnconfigured"},
    // An unspecified allocation-unit status leaves it to the firmware; a host drive of
    // either kind is the one host state the model keeps.
    {SimPdState::UGood, QK8_PD_STATE_HOST, QK8_PD_AU_STATUS_UNKNOWN, SimPdState::JBOD, "makeHost"},
    {SimPdState::UGood, QK8_PD_STATE_ADV_HOST, QK8_PD_AU_STATUS_UNKNOWN, SimPdState::JBOD, "makeHost"},
    {SimPdState::JBOD, QK8_PD_STATE_UNCONFIGURED, QK8_PD_AU_STATUS_UNKNOWN, SimPdState::UGood, "makeUnconfigured"},
    {SimPdState::Onln, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_OFFLINE, SimPdState::Offln, "makeOffline"},
    {SimPdState::Offln, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_ONLINE, SimPdState::Onln,
     "makeForceOnline"},
    {SimPdState::Onln, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_FAILED, SimPdState::Failed, "makeFailed"},
    {SimPdState::Offln, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_FAILED, SimPdState::Failed, "makeFailed"},
    {SimPdState::Rbld, QK8_PD_STATE_RAID_CONFIGURED, QK8_PD_AU_STATUS_RAID_FAILED, SimPdState::Failed, "makeFailed"},
};

void stateSet(SimDcmd& d)
{
    SimDrive* drv = d.drive(simRef(d.w(0)));
    if (!drv)
        return;
    const U16 state = d.s(2), au = d.s(3);
    const bool force = d.b(8) != 0;
    for (const Transition& t : kTransitions) {
        if (t.from != drv->state || t.state != state || t.au != au)
            continue;
        if (!allows(d.ctrl, *drv, t.op))
            break;
        // Online again without a rebuild only when told so.
        if (t.to == SimPdState::Onln && !force) {
            d.refuse(QK8_DCMD_STAT_CMD_NEED_FORCE);
            return;
        }
        drv->state = t.to;
        simEndOp(d.ctrl, *drv);
        changed(d, *drv);
        return;
    }
    unsupported(d, *drv);
}

// ---- Operations ----

void startOn(SimDcmd& d, const char* op, U8 kind, U32 seconds, SimPdState state)
{
    SimDrive* drv = allowed(d, d.w(0), op);
    if (!drv)
        return;
    simStartOp(*drv, kind, seconds, now());
    drv->state = state;
    changed(d, *drv);
}

// Stops the operation of `kind` on the drive; a stopped rebuild leaves it offline.
void stopOn(SimDcmd& d, const char* op)
{
    SimDrive* drv = allowed(d, d.w(0), op);
    if (!drv)
        return;
    if (drv->activity.op.kind == QK8_PD_AU_OPERATION_REBUILD)
        drv->state = SimPdState::Offln;
    simEndOp(d.ctrl, *drv);
    changed(d, *drv);
}

void rebuildStart(SimDcmd& d)
{
    SimDrive* drv = allowed(d, d.w(0), "startRebuild");
    if (!drv)
        return;
    simStartOp(*drv, QK8_PD_AU_OPERATION_REBUILD, simOpSeconds(QK8_PD_AU_OPERATION_REBUILD), now());
    drv->state = SimPdState::Rbld;
    changed(d, *drv);
}
void rebuildStop(SimDcmd& d)
{
    stopOn(d, "stopRebuild");
}
void clearStart(SimDcmd& d)
{
    startOn(d, "startClear", QK8_PD_AU_OPERATION_CLEAR, simOpSeconds(QK8_PD_AU_OPERATION_CLEAR), SimPdState::UGood);
}
void clearStop(SimDcmd& d)
{
    stopOn(d, "stopClear");
}
// An unusable drive stays so while it is recovered.
void recoveryStart(SimDcmd& d)
{
    SimDrive* drv = allowed(d, d.w(0), "startRecover");
    if (!drv)
        return;
    simStartOp(*drv, QK8_PD_AU_OPERATION_RESTORATION, simOpSeconds(QK8_PD_AU_OPERATION_RESTORATION), now());
    if (drv->state != SimPdState::Unusable)
        drv->state = SimPdState::UBad;
    changed(d, *drv);
}
void recoveryStop(SimDcmd& d)
{
    stopOn(d, "stopRecover");
}
void reconfigureStop(SimDcmd& d)
{
    stopOn(d, "stopNVMeReconfigure");
}

// Locate names its drive by device id: s[0], and s[1] seconds (0: until stopped).
void locateStart(SimDcmd& d)
{
    SimDrive* drv = d.driveById(d.s(0));
    if (!drv)
        return;
    drv->activity.locateUntilMs = d.s(1) ? now() + d.s(1) * 1000ull : ~0ull;
    d.changed = true;
}
void locateStop(SimDcmd& d)
{
    SimDrive* drv = d.driveById(d.s(0));
    if (!drv)
        return;
    drv->activity.locateUntilMs = 0;
    d.changed = true;
}

void markMissing(SimDcmd& d)
{
    SimDrive* drv = allowed(d, d.w(0), "markMissing");
    if (!drv)
        return;
    simEndOp(d.ctrl, *drv);
    if (SimArray* a = simMarkMissing(d.ctrl, *drv))
        simStepSeq(a->seq);
    changed(d, *drv);
}

// w[0] the replacing drive, w[1] the array, byte 8 the row whose drive is missing.
void replaceMissing(SimDcmd& d)
{
    SimDrive* drv = allowed(d, d.w(0), "eligibleForLd");
    if (!drv)
        return;
    SimArray* a = d.array(simRef(d.w(1)));
    if (!a)
        return;
    // The row must be one whose drive is gone: lost from the array, or marked missing.
    constexpr U8 kRowByte = 8;
    const U8 row = d.b(kRowByte);
    const SimLostMember* gone = nullptr;
    if (row < a->rows())
        a->memberAt(row, &gone);
    const SimDrive* peer = a->drives.empty() ? nullptr : d.ctrl.drive(a->drives.front());
    // What is refused is the row, which holds a drive (or is none of the array's).
    if (!gone) {
        simRefuseMailbox(d, kRowByte, 1);
        return;
    }
    if (peer && standInRefused(d, *drv, *peer))
        return;
    simFillLostRow(*a, gone->row, drv->id);
    simStepSeq(a->seq);
    // The drive takes the row and is rebuilt into it at once.
    simStartOp(*drv, QK8_PD_AU_OPERATION_REBUILD, simOpSeconds(QK8_PD_AU_OPERATION_REBUILD), now());
    drv->state = SimPdState::Rbld;
    changed(d, *drv);
}

void prepareRemoval(SimDcmd& d)
{
    SimDrive* drv = allowed(d, d.w(0), "prepareForRemoval");
    if (!drv)
        return;
    drv->activity.readyForRemoval = true;
    drv->powerState = kPowerDown;
    changed(d, *drv);
}
void undoRemoval(SimDcmd& d)
{
    SimDrive* drv = d.drive(simRef(d.w(0)));
    if (!drv)
        return;
    if (!drv->activity.readyForRemoval) {
        unsupported(d, *drv);
        return;
    }
    drv->activity.readyForRemoval = false;
    drv->powerState = kPowerUp;
    changed(d, *drv);
}

// w[0] the drive that takes the copy, w[1] the array member it is made from.
void copybackStart(SimDcmd& d)
{
    SimDrive* target = allowed(d, d.w(0), "eligibleForLd");
    if (!target)
        return;
    SimDrive* source = allowed(d, d.w(1), "startCopyBack");
    if (!source)
        return;
    if (standInRefused(d, *target, *source))
        return;
    simStartOp(*source, QK8_PD_AU_OPERATION_COPYBACK, simOpSeconds(QK8_PD_AU_OPERATION_COPYBACK), now());
    source->activity.op.partner = target->id;
    target->state = SimPdState::Cpybck;
    simStepSeq(target->seq);
    changed(d, *source);
}
void copybackStop(SimDcmd& d)
{
    // A copy's target stops the copy its source runs, as it suspends and resumes it.
    SimDrive* drv = d.drive(simRef(d.w(0)));
    if (!drv)
        return;
    if (const SimDrive* source = simCopySource(d.ctrl, *drv)) {
        SimDrive* runner = d.ctrl.drive(source->id);
        simEndOp(d.ctrl, *runner);
        changed(d, *runner);
        return;
    }
    stopOn(d, "stopCopyBack");
}

void suspendResume(SimDcmd& d, bool suspend)
{
    SimDrive* drv = d.drive(simRef(d.w(0)));
    if (!drv)
        return;
    const U8 which = d.b(4);
    // A copy's target names the copy its source runs, as its progress does.
    SimDrive* runner = drv;
    if (const SimDrive* source = simCopySource(d.ctrl, *drv);
        source && which != QK8_PD_OP_SUSPEND_RESUME_REBUILD && !drv->activity.op.running())
        runner = d.ctrl.drive(source->id);
    SimDriveOp& op = runner->activity.op;
    bool kindMatches = which == QK8_PD_OP_SUSPEND_RESUME_CURRENT ||
                       (which == QK8_PD_OP_SUSPEND_RESUME_REBUILD && op.kind == QK8_PD_AU_OPERATION_REBUILD) ||
                       (which == QK8_PD_OP_SUSPEND_RESUME_COPYBACK && op.kind == QK8_PD_AU_OPERATION_COPYBACK);
    if (which > QK8_PD_OP_SUSPEND_RESUME_COPYBACK) {
        invalid(d);
        return;
    }
    auto refuse = [&](U16 why) { simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, why, kNoDevice, drv->id); };
    if (!op.running() || !kindMatches)
        return refuse(QK8_DCMD_STAT_EXT_NO_OPERATION_IN_PROGRESS);
    if (suspend == suspendedOp(op))
        return refuse(suspend ? QK8_DCMD_STAT_EXT_ALREADY_SUSPENDED : QK8_DCMD_STAT_EXT_NOT_SUSPENDED);
    U64 t = now();
    simTakeOnFixed(op, t);
    if (op.fixed) {
        // Still, or fixed unit by unit: it stands where it is, suspended or not.
        op.at.suspended = suspend;
        for (SimFixedProgress& u : op.units)
            u.suspended = suspend;
    } else if (suspend) {
        op.doneMs = simOpElapsedMs(op, t);
        op.runningMs = 0;
    } else {
        op.runningMs = t;
    }
    changed(d, *runner);
}
void suspendOp(SimDcmd& d)
{
    suspendResume(d, true);
}
void resumeOp(SimDcmd& d)
{
    suspendResume(d, false);
}

// ---- Security ----

// The PSID is checked for its form and, when the drive's own is known, against it; the
// copy received is cleared at once.
void reprovision(SimDcmd& d)
{
    U32 length = 0;
    const U8* sent = d.sentBuffer(kRecords, length);
    // Without a PSID the drive's own key is erased.
    SimDrive* drv = allowed(d, d.w(0), sent ? "reprovisionWithPSID" : "reprovision");
    if (!drv)
        return;
    QK8_SECURITY_STR psid{};
    if (!sent) {
        drv->security.secured = false;
        drv->security.locked = false;
        if (drv->state == SimPdState::JBOD)
            drv->state = SimPdState::UGood;
        changed(d, *drv);
        return;
    }
    if (length != sizeof psid) {
        invalid(d);
        return;
    }
    memcpy(&psid, sent, sizeof psid);
    bool wellFormed = psid.length >= 1 && psid.length <= 32;
    for (U16 i = 0; wellFormed && i < psid.length; ++i)
        wellFormed = isalnum(psid.keyString[i]) != 0;
    bool matching =
        wellFormed && (drv->security.psid.empty() || simSecretMatches(drv->security.psid, psid.keyString, psid.length));
    memset(&psid, 0, sizeof psid);
    if (!wellFormed) {
        invalid(d);
        return;
    }
    if (!matching) {
        d.refuse(QK8_DCMD_STAT_INCORRECT_SECRET_KEY);
        return;
    }
    drv->security.secured = false;
    drv->security.locked = false;
    drv->foreign = false;
    if (drv->state == SimPdState::JBOD)
        drv->state = SimPdState::UGood;
    changed(d, *drv);
}

void secure(SimDcmd& d, SimPdState state)
{
    SimDrive* drv = allowed(d, d.w(0), "enableSecurity");
    if (!drv)
        return;
    if (drv->state != state) {
        unsupported(d, *drv);
        return;
    }
    const U16 id = drv->id;
    if (simSecureUnderControllerKey(d, d.ctrl, std::span(&id, 1)))
        changed(d, *drv);
}
void secureJbod(SimDcmd& d)
{
    secure(d, SimPdState::JBOD);
}
void secureUnconfigured(SimDcmd& d)
{
    // Only a self-encrypting drive can be secured; the refusal says so.
    if (SimDrive* target = d.ctrl.drive(static_cast<U16>(d.w(0) & 0xFFFF)); target && !target->security.sedCapable) {
        QK8_DCMD_STAT_EXT_DATA ext{};
        ext.unsupportedCmd.cmdExtStatus = QK8_DCMD_STAT_EXT_PD_NOT_SECURITY_CAPABLE;
        ext.unsupportedCmd.ldPersistentId = kNoDevice;
        ext.unsupportedCmd.pdPersistentId = target->id;
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, ext.w[0], ext.w[1]);
        return;
    }
    secure(d, SimPdState::UGood);
}

// ---- Secure erase ----

void eraseStart(SimDcmd& d)
{
    U32 length = 0;
    const U8* sent = d.sentBuffer(kRecords, length);
    QK8_SECURE_ERASE_INFO r{};
    if (!sent || length != sizeof r) {
        invalid(d);
        return;
    }
    memcpy(&r, sent, sizeof r);
    SimDrive* drv = allowed(d, r.ref.ref, "startSecureErase");
    if (!drv)
        return;
    const QK8_SECURE_ERASE_INFO* method = nullptr;
    std::vector<QK8_SECURE_ERASE_INFO> methods = eraseMethods(*drv);
    for (const QK8_SECURE_ERASE_INFO& m : methods)
        if (m.eraseType == r.eraseType)
            method = &m;
    if (!method || !eraseRequestFits(*method, r)) {
        invalid(d);
        return;
    }
    bool sanitize = isSanitize(r.eraseType);
    simStartOp(*drv, sanitize ? QK8_PD_AU_OPERATION_SANITIZE : QK8_PD_AU_OPERATION_ERASE,
               simOpSeconds(sanitize ? QK8_PD_AU_OPERATION_SANITIZE : QK8_PD_AU_OPERATION_ERASE), now());
    drv->activity.op.eraseType = r.eraseType;
    drv->activity.op.uninterrupted = method->uninterruptedErase || r.uninterruptedErase;
    changed(d, *drv);
}
void eraseStop(SimDcmd& d)
{
    stopOn(d, "stopSecureErase");
}

// ---- Power states ----

void powerState(SimDcmd& d)
{
    const U8 to = d.b(0);
    if (to != kPowerUp && to != kPowerDown) {
        invalid(d);
        return;
    }
    U32 length = 0;
    const U8* sent = d.sentBuffer(kRecords, length);
    if (!sent || length < sizeof(QK8_BITMAP)) {
        invalid(d);
        return;
    }
    std::vector<U8> copy(sent, sent + length);
    const auto* asked = reinterpret_cast<const QK8_BITMAP*>(copy.data());
    U32 bits = asked->numberOfValidBits;
    if (qk8BitmapBytes(bits) > length) {
        invalid(d);
        return;
    }
    std::vector<U32> done;
    for (SimDrive& drv : d.ctrl.drives) {
        if (drv.id >= bits || !qk8BitmapTest(asked, drv.id) || !d.ctrl.present(drv))
            continue;
        // A drive already in that state is done, as a start or stop unit on it is.
        if (drv.powerState == to) {
            done.push_back(drv.id);
        } else if (simPowerStateChangeable(d.ctrl, drv, to)) {
            drv.powerState = to;
            simStepSeq(drv.seq);
            done.push_back(drv.id);
            d.changed = true;
        }
    }
    d.putBitmap(kRecords + 1, bits, done);
}

// ---- NVMe reconfiguration ----

bool singleBit(U32 v)
{
    return v && !(v & (v - 1));
}

void reconfigureStart(SimDcmd& d)
{
    SimDrive* drv = allowed(d, d.w(0), "startNVMeReconfigure");
    if (!drv)
        return;
    U32 length = 0;
    const U8* sent = d.sentBuffer(kRecords, length);
    QK8_PD_NVME_FORMAT_INFO_ARRAY a{};
    if (!sent || length < sizeof a) {
        invalid(d);
        return;
    }
    memcpy(&a, sent, sizeof a);
    const QK8_PD_NVME_FORMAT_INFO& f = a._formatInfoArray[0];
    const bool prot = f.configuration & (QK8_NVME_CONFIG_OPTION_512_PROT8 | QK8_NVME_CONFIG_OPTION_4K_PROT8);
    if (a.arrayHeader.numberOfArrayElements != 1 || f.ns < kNvmeNamespace ||
        f.ns >= kNvmeNamespace + (drv->luns ? drv->luns : 1) || !singleBit(f.configuration) ||
        f.configuration > QK8_NVME_CONFIG_OPTION_4K_PROT8 || !singleBit(f.metadataType) ||
        f.metadataType > QK8_NVME_CONFIG_PROT_INFO_TYPE_3 ||
        prot == (f.metadataType == QK8_NVME_CONFIG_PROT_INFO_TYPE_NONE)) {
        invalid(d);
        return;
    }
    simStartOp(*drv, QK8_PD_AU_OPERATION_NVME_RECONFIGURE, simOpSeconds(QK8_PD_AU_OPERATION_NVME_RECONFIGURE), now());
    drv->activity.op.format = f.configuration;
    drv->activity.op.metadata = f.metadataType;
    changed(d, *drv);
}

// ---- Drive firmware download ----

// The drives a download step names by device id: one, or all.
std::vector<SimDrive*> downloadDrives(SimDcmd& d)
{
    std::vector<SimDrive*> out;
    U16 id = static_cast<U16>(d.w(0) & 0xFFFF);
    if (id != kAllDrives) {
        if (SimDrive* drv = d.driveById(id))
            out.push_back(drv);
        return out;
    }
    for (SimDrive& drv : d.ctrl.drives)
        if (d.ctrl.present(drv))
            out.push_back(&drv);
    return out;
}

// The SES device a prepare or complete of one device names, or null when it names a
// drive or nothing.
SimEnclosure* sesDevice(SimDcmd& d)
{
    const U16 id = static_cast<U16>(d.w(0) & 0xFFFF);
    for (SimEnclosure& e : d.ctrl.enclosures)
        if (e.sesId == id && id != kNoDevice)
            return &e;
    return nullptr;
}

void downloadPrepare(SimDcmd& d)
{
    if (const SimEnclosure* e = sesDevice(d)) {
        d.inst.sesDownloadPrepared.insert(e->sesId);
        d.inst.finalChunkNext.insert(e->sesId);
        return;
    }
    bool one = (d.w(0) & 0xFFFF) != kAllDrives;
    std::vector<SimDrive*> drives = downloadDrives(d);
    U32 length = 0;
    if (!one && d.sentBuffer(kRecords, length)) {
        // A prepare for several drives readies those its reference array names, no
        // others; a named drive that cannot take a download stays unready and fails
        // the transfer that follows.
        std::vector<QK8_REF> named;
        if (!simSentArray(d, kRecords, named))
            return;
        drives.clear();
        for (const QK8_REF& r : named)
            if (SimDrive* drv = d.ctrl.drive(r.qkDevRef.persistentId); drv && d.ctrl.present(*drv))
                drives.push_back(drv);
    }
    for (SimDrive* drv : drives) {
        if (!allows(d.ctrl, *drv, "fwDownload")) {
            if (one)
                unsupported(d, *drv);
            continue;
        }
        // One drive or several, the chunk after a prepare is the last.
        drv->activity.downloadPrepared = true;
        d.inst.finalChunkNext.insert(drv->id);
        d.changed = true;
    }
}

void activate(SimDrive& drv, const std::string& firmware)
{
    drv.firmware = firmware;
    drv.activity.pendingFirmware.clear();
    drv.activity.downloadPrepared = false;
    simStepSeq(drv.seq);
}

// A complete of one device needs the prepare before it; one for all drives ends every
// download in progress.
void downloadComplete(SimDcmd& d)
{
    if (const SimEnclosure* e = sesDevice(d)) {
        if (d.inst.sesDownloadPrepared.erase(e->sesId) == 0)
            d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD);
        return;
    }
    const bool one = (d.w(0) & 0xFFFF) != kAllDrives;
    for (SimDrive* drv : downloadDrives(d)) {
        if (one && !drv->activity.downloadPrepared) {
            unsupported(d, *drv);
            return;
        }
        if (!drv->activity.pendingFirmware.empty())
            activate(*drv, drv->activity.pendingFirmware);
        drv->activity.downloadPrepared = false;
        d.changed = true;
    }
}

void sense(QK8_PD_IO_STATUS& s, U8 key, U8 asc, U8 ascq)
{
    s.SCSIStatus = kCheckCondition;
    s.senseKey = key;
    s.asc = asc;
    s.ascq = ascq;
}

// One SCSI command with one data image, repeated on every listed drive.
void mirrorIo(SimDcmd& d)
{
    U32 refBytes = 0, ioBytes = 0, imageBytes = 0;
    const U8* refs = d.sentBuffer(kRecords, refBytes);
    const U8* io = d.sentBuffer(kRecords + 1, ioBytes);
    const U8* image = d.sentBuffer(kRecords + 2, imageBytes);
    QK8_ARRAY_HEADER h{};
    if (refs && refBytes >= sizeof h)
        memcpy(&h, refs, sizeof h);
    if (!refs || !io || ioBytes < sizeof(QK8_API_HEADER) + kScsiIoBytes ||
        refBytes < sizeof h + h.availableNumberOfElements * sizeof(QK8_REF)) {
        invalid(d);
        return;
    }
    const U8* cdb = io + sizeof(QK8_API_HEADER) + kScsiIoCdbOffset;
    const bool writeBuffer = cdb[0] == kWriteBuffer || cdb[0] == kWriteBuffer16;
    const bool replicatesIo = d.ctrl.staticInfo.get("adapterOperations.supportPdReplicateIO") != 0;
    std::vector<QK8_PD_IO_STATUS> statuses;
    bool failed = false;
    for (U16 i = 0; i < h.availableNumberOfElements; ++i) {
        QK8_PD_IO_STATUS s{};
        memcpy(&s.ref, refs + sizeof h + i * sizeof(QK8_REF), sizeof s.ref);
        SimDrive* drv = d.ctrl.drive(s.ref.qkDevRef.persistentId);
        SimMirrorFault* fault = nullptr;
        for (SimMirrorFault& f : d.inst.mirrorFaults)
            if (drv && f.drive == drv->id && f.done < f.times && !fault) {
                if (f.after > 0)
                    --f.after;
                else
                    fault = &f;
            }
        if (!drv || !d.ctrl.present(*drv)) {
            s.IOCStatus = kIocDeviceNotThere;
        } else if (s.ref.qkDevRef.seqNum != drv->seq) {
            s.IOCStatus = kIocInvalidField;
        } else if (fault && fault->iocStatus != kIocUnderrun) {
            ++fault->done;
            if (fault->iocStatus != 0) {
                s.IOCStatus = fault->iocStatus;
                s.IOCLogInfo = fault->iocLogInfo;
            } else {
                sense(s, fault->senseKey, fault->asc, fault->ascq);
            }
        } else if (writeBuffer) {
            // Asked to prepare, the firmware readies only a drive that can take a
            // download. A controller that replicates plain SCSI I/O passes an unprepared
            // command on as it is; its firmware-managed download takes it only for a
            // drive readied for it.
            const bool prepare = d.b(4) != 0;
            if (prepare && allows(d.ctrl, *drv, "fwDownload"))
                drv->activity.downloadPrepared = true;
            if (!drv->activity.downloadPrepared && (prepare || !replicatesIo)) {
                sense(s, kSenseIllegalRequest, kAscSequenceError, 0);
            } else {
                // The chunk as the drive takes it; an image it completes and saves
                // (or activates) moves the drive's reference on.
                bool changed = false;
                const SimScsiResult r =
                    simDriveDownloadChunk(d.inst, *drv, cdb, image, image ? imageBytes : 0, &changed);
                if (r.status != 0 && r.sense.size() >= 14)
                    sense(s, r.sense[2], r.sense[12], r.sense[13]);
                else if (changed && drv->activity.pendingFirmware.empty())
                    activate(*drv, drv->firmware);
            }
            d.changed = true;
        }
        if (fault && fault->iocStatus == kIocUnderrun && s.IOCStatus == 0 && s.SCSIStatus == 0) {
            ++fault->done;
            s.IOCStatus = kIocUnderrun;
            s.IOCLogInfo = fault->iocLogInfo;
        }
        statuses.push_back(s);
        failed |= s.IOCStatus != 0 || s.SCSIStatus != 0;
    }
    d.putArray(kRecords + 3, statuses);
    if (failed)
        d.withAlert();
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_PD_STATE_SET, stateSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_REBUILD_START, rebuildStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_REBUILD_STOP, rebuildStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_CLEAR_START, clearStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_CLEAR_STOP, clearStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_OPERATION_PROGRESS_GET, progress, SIM_DCMD_READS},
    {QK8_DCMD_PD_LOCATE_START, locateStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_LOCATE_STOP, locateStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_MARK_MISSING, markMissing, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_REPLACE_MISSING, replaceMissing, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_PREPARE_REMOVAL, prepareRemoval, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_UNDO_PREPARE_REMOVAL, undoRemoval, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_ALLOWED_OPERATIONS_GET, allowedOperations, SIM_DCMD_READS},
    {QK8_DCMD_PD_COPYBACK_START, copybackStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_COPYBACK_STOP, copybackStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_OPERATION_SUSPEND, suspendOp, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_OPERATION_RESUME, resumeOp, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_REPROVISION_PSID, reprovision, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_JBOD_SECURE, secureJbod, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_UNCONFIGURED_GOOD_SECURE, secureUnconfigured, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_SECURE_ERASE_INFO_GET, eraseInfo, SIM_DCMD_READS},
    {QK8_DCMD_PD_SECURE_ERASE_START, eraseStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_SECURE_ERASE_STOP, eraseStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_FIRMWARE_DOWNLOAD_PREPARE, downloadPrepare, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_FIRMWARE_DOWNLOAD_COMPLETE, downloadComplete, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_MIRROR_IO, mirrorIo, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_RECOVERY_START, recoveryStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_RECOVERY_STOP, recoveryStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_NVME_RECONFIGURE_INFO_GET, reconfigureInfo, SIM_DCMD_READS},
    {QK8_DCMD_PD_NVME_RECONFIGURE_START, reconfigureStart, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_NVME_RECONFIGURE_STOP, reconfigureStop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_POWER_STATE_SET, powerState, SIM_DCMD_CHANGES},
};

}  // namespace

bool simPowerStateChangeable(const SimController& c, const SimDrive& d, U8 to)
{
    if (to != kPowerUp && to != kPowerDown)
        return false;
    return c.present(d) && allows(c, d, to == kPowerDown ? "startPDSpinDown" : "startPDSpinUp");
}

std::span<const SimDcmdRow> simDriveOpDcmds()
{
    return kRows;
}
