// Requests of the simulated firmware about what the host sees of a device: the
// allocation units (LUNs, namespaces) of a drive and the operations running on a
// logical drive.
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/model/Activity.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/ScsiCommands.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Status.h"

namespace {

enum : U32 {
    kRefs = 2,
    kInfo = 3,
    kNumbers = 4,
    kInquiry = 5,
    kIdentify = 6,
    kVpd83 = 7,
    kPopulated = 8,
    kFunctions = 9,
};

constexpr U8 kInquiryBytes = 255;
constexpr U16 kNoPartner = 0xFFFF;  // a drive in no copy

// An array the firmware leaves to the library: header status 2, no elements.
void skipped(SimDcmd& d, U32 k, U32 elementSize)
{
    QK8_ARRAY_HEADER h{};
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SKIPPED);
    h.sizeOfEachElementInBytes = static_cast<U16>(elementSize);
    d.putRaw(k, &h, sizeof h);
}

U32 numberAt(SimDcmd& d, U32 index)
{
    U32 room = 0;
    const U8* n = d.readBuffer(kNumbers, room);
    U32 at = sizeof(QK8_ARRAY_HEADER) + 4 * index;
    if (!n || room < at + 4)
        return 0;
    U32 v;
    memcpy(&v, n + at, 4);
    return v;
}

bool refusedForFunction(SimDcmd& d)
{
    for (const SimFunction& f : d.ctrl.functions)
        if (f.current && !f.supervisor) {
            d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_PD, QK8_DCMD_STAT_EXT_SUPERVISOR_ONLY);
            return true;
        }
    return false;
}

QK8_PD_AU_INFO allOnes()
{
    QK8_PD_AU_INFO k{};
    simMaskCopy(&k, sizeof k, kQk8PdAuInfoFieldTable, {});
    simRegularHeader(k.header, sizeof k);
    return k;
}

void contractQuery(SimDcmd& d)
{
    if (!simIsRaid(d.inst)) {
        // An HBA's firmware fills no AU field: it has no contract to give.
        skipped(d, kInfo, sizeof(QK8_PD_AU_INFO));
        skipped(d, kPopulated, sizeof(QK8_PD_AU_INFO));
        return;
    }
    std::vector<QK8_PD_AU_INFO> k{allOnes()};
    d.putArray(kRefs, std::vector<QK8_PD_AU_REF>{QK8_PD_AU_REF{}});
    d.putArray(kInfo, k);
    d.putArray(kPopulated, k);
}

void auInfo(SimDcmd& d)
{
    if (refusedForFunction(d))
        return;
    if (d.s(0) == QK8_PD_CONTRACT_QUERY_ID) {
        contractQuery(d);
        return;
    }
    SimDeviceRef dev;
    for (const SimDeviceRef& r : simDeviceList(d.inst))
        if (r.target.persistentId == d.s(0) && (r.kind == SimDeviceRef::Drive || r.kind == SimDeviceRef::Ses))
            dev = r;
    if (dev.kind == SimDeviceRef::None) {
        if (const SimDrive* drv = d.ctrl.drive(d.s(0))) {
            dev.kind = SimDeviceRef::Drive;
            dev.drive = drv;
            dev.target.persistentId = drv->id;
        }
    }
    if (dev.kind == SimDeviceRef::None) {
        d.refuseNotFound(d.s(0));
        return;
    }
    d.putArray(kFunctions, sizeof(QK8_PD_AU_INFO_CTRL_FUNC), 0, nullptr);
    if (!simIsRaid(d.inst)) {
        for (U32 k : {kRefs, kPopulated})
            skipped(d, k, k == kRefs ? sizeof(QK8_PD_AU_REF) : sizeof(QK8_PD_AU_INFO));
        skipped(d, kInfo, sizeof(QK8_PD_AU_INFO));
        skipped(d, kInquiry, numberAt(d, 0));
        skipped(d, kIdentify, numberAt(d, 1));
        skipped(d, kVpd83, numberAt(d, 2));
        return;
    }
    // The RAID firmware describes the AUs up to its LUN limit and leaves the rest,
    // with the identify data and the identification page, to the library; it names
    // every unit of the drive, so that the library reaches those beyond the limit.
    const U32 described = simDescribedAus(d.ctrl, dev);
    const bool nvme = dev.kind == SimDeviceRef::Drive && dev.drive->iface == SimInterface::NVMe;
    const U16 seq = dev.kind == SimDeviceRef::Drive ? dev.drive->seq : dev.enclosure->seq;
    std::vector<QK8_PD_AU_REF> refs;
    std::vector<QK8_PD_AU_INFO> infos, populated;
    const U32 inquirySize = numberAt(d, 0);
    std::vector<U8> inquiries;
    for (U32 i = 0; i < described; ++i) {
        QK8_PD_AU_REF r = simAuRef(dev, seq, i);
        refs.push_back(r);
        QK8_PD_AU_INFO v{};
        simRegularHeader(v.header, sizeof v);
        v.ref = r;
        v.auIndex = static_cast<U8>(i);
        v.interfaceType = !nvme && dev.kind == SimDeviceRef::Drive && dev.drive->iface == SimInterface::SATA
                              ? QK8_PD_INTERFACE_TYPE_SATA
                          : nvme ? QK8_PD_INTERFACE_TYPE_NVME
                                 : QK8_PD_INTERFACE_TYPE_SAS;
        v.auStatus = dev.kind == SimDeviceRef::Drive ? simAuStatus(dev.drive->state) : U16(QK8_PD_AU_STATUS_GOOD);
        v.copyBackPartnerId = kNoPartner;
        if (dev.kind == SimDeviceRef::Drive) {
            // Each drive of a copy names the other.
            if (dev.drive->activity.op.kind == QK8_PD_AU_OPERATION_COPYBACK)
                v.copyBackPartnerId = dev.drive->activity.op.partner;
            else if (const SimDrive* source = simCopySource(d.ctrl, *dev.drive))
                v.copyBackPartnerId = source->id;
            v.rawSize = simUnitBlocks(d.inst, dev);
            v.userDataBlockSize = static_cast<U16>(dev.drive->blockSize);
            // The firmware coerces a drive's size down to whole MiB.
            v.coercedSize = simCoercedBlocks(v.rawSize, dev.drive->blockSize);
            simSetField<kQk8PdAuInfoFieldTable>(&v, "capabilities.wceChangeable", 1);
            simSetField<kQk8PdAuInfoFieldTable>(&v, "properties.WCE", dev.drive->medium == SimMedium::SSD);
            simSetField<kQk8PdAuInfoFieldTable>(&v, "properties.wceUnchanged", 1);
            simSetField<kQk8PdAuInfoFieldTable>(&v, "security.securityEnabled", dev.drive->security.secured);
            simSetField<kQk8PdAuInfoFieldTable>(&v, "security.locked", dev.drive->security.locked);
            simSetField<kQk8PdAuInfoFieldTable>(&v, "security.fwManaged", dev.drive->security.fwManaged);
        }
        infos.push_back(v);
        populated.push_back(allOnes());
        if (inquirySize >= sizeof(QK8_API_HEADER)) {
            const U8 cdb[6] = {SCSI_INQUIRY, 0, 0, 0, kInquiryBytes, 0};
            SimScsiResult answer = simScsiCommand(d.inst, dev, cdb, sizeof cdb, r.lun, kInquiryBytes);
            std::vector<U8> element(inquirySize, 0);
            QK8_API_HEADER h{};
            simRegularHeader(h, static_cast<U32>(answer.data.size() + sizeof h));
            memcpy(element.data(), &h, sizeof h);
            memcpy(element.data() + sizeof h, answer.data.data(),
                   std::min<size_t>(answer.data.size(), inquirySize - sizeof h));
            inquiries.insert(inquiries.end(), element.begin(), element.end());
        }
    }
    for (U32 i = described; i < simLunCount(dev); ++i)
        refs.push_back(simAuRef(dev, seq, i));
    d.putArray(kRefs, refs);
    d.putArray(kInfo, infos);
    d.putArray(kPopulated, populated);
    if (inquirySize >= sizeof(QK8_API_HEADER))
        d.putArray(kInquiry, inquirySize, described, inquiries.data());
    skipped(d, kIdentify, numberAt(d, 1));
    skipped(d, kVpd83, numberAt(d, 2));
}

void ldProgress(SimDcmd& d)
{
    const SimVirtualDrive* vd = d.ctrl.virtualDrive(d.s(0));
    if (!vd) {
        d.refuseNotFound(d.s(0));
        return;
    }
    std::vector<QK8_LD_PROGRESS> running;
    const U64 now = simWorkNow();
    for (const SimOperation& op : vd->operations) {
        // One that has run through is over: the record names what still runs.
        if (simOperationProgress(op, now) >= 0xFFFF)
            continue;
        QK8_LD_PROGRESS p{};
        simRegularHeader(p.header, sizeof p);
        p.ref = simDevRef(vd->targetId, vd->seq);
        p.operation = op.kind;
        // Status 3 (the usual): running, with an elapsed time the time left can be
        // worked out from.
        simSetField<kQk8ProgressFieldTable>(&p.progress, "info.status", op.status);
        simSetField<kQk8ProgressFieldTable>(&p.progress, "info.suspended", op.suspended);
        // An operation a request started moves on with the time since.
        p.progress.qkProgress.progress = simOperationProgress(op, now);
        const bool runs = op.startedAt && !op.suspended && !op.still && now > op.startedAt;
        p.progress.qkProgress.elapsedSecs = op.elapsedSecs + static_cast<U32>(runs ? now - op.startedAt : 0);
        running.push_back(p);
    }
    d.putArray(2, running);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_PD_AU_INFO_GET, auInfo, SIM_DCMD_READS},
    {QK8_DCMD_LD_OPERATION_PROGRESS_GET, ldProgress, SIM_DCMD_READS},
};

}  // namespace

std::span<const SimDcmdRow> simDeviceDcmds()
{
    return kRows;
}
