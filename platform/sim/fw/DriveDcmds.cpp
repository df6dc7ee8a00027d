// Drive requests of the simulated firmware: the drive information of a drive or of
// an enclosure's SES device, by persistent id (mailbox s[0]).
#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/fw/Events.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/DriveAu.h"
#include "wire/qk8/Status.h"

namespace {

// Answers a drive information request by filling numbered records from the simulator's model; this
// enum holds their indexes. The table returned by simDriveDcmds leads to pdInfo, which takes the
// id from the mailbox and chooses between the contract query, a present drive, an enclosure's SES
// device and a refusal. Records 7 and 8 have the same types as records 2 and 4 and mark which of
// their fields are filled. For a drive on an HBA, hbaStatic and hbaDynamic cut down values and
// masks alike, so a field dropped from one must be dropped from the other.
enum : U32 {
    kStatic = 2,
    kDdf = 3,
    kDynamic = 4,
    kOem = 5,
    kPaths = 6,
    kPopStatic = 7,
    kPopDynamic = 8,
    kFips = 9,
};
// Both are written as they stand to isPrimaryPath, so that field is no plain yes or no: an
// alternate path carries 2, not 0.
constexpr U8 kPathPrimary = 1, kPathAlternate = 2;
constexpr U16 kFipsDescriptor = 1;

constexpr U8 kScsiDirectAccess = 0x00;
constexpr U8 kScsiEnclosureServices = 0x0D;
constexpr U16 kHddRpm = 7200;

U8 interfaceType(SimInterface i)
{
    switch (i) {
    case SimInterface::SAS:
        return QK8_PD_INTERFACE_TYPE_SAS;
    case SimInterface::SATA:
        return QK8_PD_INTERFACE_TYPE_SATA;
    case SimInterface::NVMe:
        return QK8_PD_INTERFACE_TYPE_NVME;
    }
    return QK8_PD_INTERFACE_TYPE_UNKNOWN;
}

// An enclosure that is not found gives 0, which a caller cannot tell from a real receptacle 0.
U8 receptacleOf(const SimController& c, U16 enclosure)
{
    const SimEnclosure* e = c.enclosure(enclosure);
    return e ? e->receptacle : 0;
}

// Mind the argument order: id and enclosure are both U16, and speed, width and kind are all U8, so
// swapped arguments still compile.
QK8_PD_PATH_INFO path(const SimController& c, U64 uid, U16 id, U8 speed, U8 width, U16 enclosure, U8 kind)
{
    QK8_PD_PATH_INFO p{};
    p.uid = uid;
    p.persistentId = id;
    simSetField<kQk8PdPathInfoFieldTable>(&p, "isPathInfoValid", 1);
    simSetField<kQk8PdPathInfoFieldTable>(&p, "isPrimaryPath", kind);
    p.deviceLinkSpeed = speed;
    p.receptacleIndex = receptacleOf(c, enclosure);
    p.negotiatedWidth = width;
    p.enclPersistentId = enclosure;
    return p;
}

// A single path still goes out as an array, of one element, so the record has the same form as for
// a dual-ported drive.
void paths(SimDcmd& d, U64 uid, U16 id, U8 speed, U8 width, U16 enclosure)
{
    d.putArray(kPaths, std::vector<QK8_PD_PATH_INFO>{path(d.ctrl, uid, id, speed, width, enclosure, kPathPrimary)});
}

// A dual-ported drive's second port, through the partner enclosure.
void dualPaths(SimDcmd& d, const SimDrive& drv, U64 uid)
{
    std::vector<QK8_PD_PATH_INFO> p = {
        path(d.ctrl, uid, drv.id, drv.linkSpeed, drv.width, drv.enclosure, kPathPrimary),
        path(d.ctrl, drv.altSasAddress, drv.id, drv.linkSpeed, drv.width, drv.altEnclosure, kPathAlternate)};
    // path() has already filled in the alternate enclosure's receptacle; the drive's own setting,
    // if it has one, wins. p[1] must therefore stay the alternate path.
    if (drv.altReceptacle != kSimNoReceptacle)
        p[1].receptacleIndex = drv.altReceptacle;
    d.putArray(kPaths, p);
}

void fipsDescriptor(SimDcmd& d, const SimDrive& drv)
{
    // Without a standard no record is put at all, rather than a zeroed one.
    if (!drv.fips.standard)
        return;
    QK8_PD_FIPS_COMPLIANCE_DESCRIPTORS f{};
    simRegularHeader(f.header, sizeof f);
    f.ref = simDevRef(drv.id, drv.seq);
    f.complianceDescriptorType = kFipsDescriptor;
    // The length counts only the bytes after the header.
    f.complianceDescriptorLengthInBytes = sizeof f - sizeof f.header;
    f.relatedStandard = static_cast<U8>(drv.fips.standard);
    f.overallSecurityLevel = static_cast<U8>(drv.fips.level);
    simCopyText(f.complianceDescriptorHWVersion, sizeof f.complianceDescriptorHWVersion, drv.fips.hardware);
    simCopyText(f.complianceDescriptorVersion, sizeof f.complianceDescriptorVersion, drv.fips.firmware);
    simCopyText(f.complianceDescriptorModuleName, sizeof f.complianceDescriptorModuleName, drv.fips.module);
    d.put(kFips, f);
}

// The fields an HBA's firmware does not report; the library asks the drive for them.
constexpr const QK8_FIELD* kHbaStaticUnreported[] = {
    &qk8TableField(kQk8PdStaticInfoFieldTable, "capabilities.sed"),
    &qk8TableField(kQk8PdStaticInfoFieldTable, "capabilities.T10PowerMode")};

// Works on a value record and on a mask alike: zero blanks the value in one and marks the field as
// not filled in the other. sedSupported is not touched, so a self-encrypting drive on an HBA
// reports sed 0 but sedSupported 1.
void hbaStatic(QK8_PD_STATIC_INFO& st)
{
    for (const QK8_FIELD* f : kHbaStaticUnreported)
        qk8SetField(&st, *f, 0);
    st.sedType = 0;
    // Zero is also the direct access type, so for a drive only the mask shows that this field is
    // not reported.
    st.scsiDevType = 0;
    st.mediaType = 0;
}

void hbaDynamic(QK8_PD_DYNAMIC_INFO& dyn)
{
    dyn.auCount = 0;
    dyn.temperature = 0;
}

void driveInfo(SimDcmd& d, const SimDrive& drv)
{
    const SimController& c = d.ctrl;
    bool ssd = drv.medium == SimMedium::SSD;
    QK8_PD_STATIC_INFO st{};
    st.ref = simDevRef(drv.id, drv.seq);
    simSetField<kQk8PdStaticInfoFieldTable>(&st, "capabilities.sed", drv.security.sedCapable);
    simSetField<kQk8PdStaticInfoFieldTable>(&st, "capabilities.sedSupported", drv.security.sedCapable);
    simSetField<kQk8PdStaticInfoFieldTable>(&st, "capabilities.unmapCapable", ssd);
    st.scsiDevType = kScsiDirectAccess;
    st.mediaType = ssd ? QK8_PD_MEDIA_TYPE_FLASH : QK8_PD_MEDIA_TYPE_ROTATIONAL;
    // Without encryption the type is none; otherwise SAS means enterprise and the other interfaces
    // mean Opal, so a self-encrypting NVMe drive reports Opal.
    st.sedType = !drv.security.sedCapable         ? QK8_PD_SED_TYPE_NONE
                 : drv.iface == SimInterface::SAS ? QK8_PD_SED_TYPE_ENTERPRISE
                                                  : QK8_PD_SED_TYPE_OPAL;
    st.slotNumber = drv.slot;
    st.deviceMaxSpeed = drv.maxSpeed;
    st.interfaceType = interfaceType(drv.iface);
    st.SGLSupportedType = drv.iface == SimInterface::NVMe ? QK8_PD_SGL_TYPE_NVME_PRP : QK8_PD_SGL_TYPE_NONE;
    // The model's own speed wins for either medium. With rpm 0, a solid-state drive reports 0 and
    // a disk reports 7200.
    st.deviceRPM = drv.rpm ? drv.rpm : ssd ? 0 : kHddRpm;
    st.minFWDownloadChunkSizeInKB = drv.fwChunkKiB;
    st.rawSize = drv.sizeBlocks;
    d.put(kStatic, st);

    QK8_PD_DDF_TYPE ddf{};
    // Membership comes from the arrays, not from the drive's state, so a failed drive that its
    // array still lists counts as in an LD.
    simSetField<kQk8PdDdfTypeFieldTable>(&ddf, "ddf.disk.info.inLD", c.arrayOf(drv.id) != nullptr);
    // A global spare sets both this flag and isSpare; a dedicated one (DHS) sets isSpare alone.
    simSetField<kQk8PdDdfTypeFieldTable>(&ddf, "ddf.disk.info.isGlobalSpare", drv.state == SimPdState::GHS);
    simSetField<kQk8PdDdfTypeFieldTable>(&ddf, "ddf.disk.info.isSpare",
                                         drv.state == SimPdState::GHS || drv.state == SimPdState::DHS);
    simSetField<kQk8PdDdfTypeFieldTable>(&ddf, "ddf.disk.info.isForeign", drv.foreign);
    d.put(kDdf, ddf);

    QK8_PD_DYNAMIC_INFO dyn{};
    dyn.ref = st.ref;
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "capabilities.widePort", drv.width > 1);
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "status.isSupported", drv.state != SimPdState::Unusable);
    // An unusable drive that failed its initialisation can be brought back by recovery.
    bool initFailed = drv.state == SimPdState::Unusable && drv.errorCode;
    // The error code decides between two exclusive reasons. Unusable with code 0 gives unsupported
    // 1 and initFail 0; with code 5 it gives unsupported 0 and initFail 1, and recovery is then
    // possible.
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "unusableReason.unsupported",
                                             drv.state == SimPdState::Unusable && !initFailed);
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "unusableReason.initFail", initFailed);
    dyn.recover.errorCode = drv.errorCode;
    dyn.recover.recoveryCode = drv.recoveryCode;
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "ATASecurity.securityEnabled",
                                             drv.iface == SimInterface::SATA && drv.security.secured);
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "security.foreign", drv.foreign && drv.security.secured);
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "status.isReadyForRemoval", drv.activity.readyForRemoval);
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "status.isReadyForFWUpdate", drv.activity.downloadPrepared);
    // These are the states in which allowedOps in DriveOpDcmds.cpp offers startRecover, but
    // without its busy check, so the flag stays set while a recovery runs.
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "recover.isPossible", drv.state == SimPdState::UBad || initFailed);
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "recover.isInProg",
                                             drv.activity.op.kind == QK8_PD_AU_OPERATION_RESTORATION);
    // The flag is ORed into the state code, so it must use bits the code leaves clear or it would
    // turn one state into another.
    dyn.pdState = static_cast<U16>(simPdStateCode(drv.state) | drv.stateFlag);
    dyn.powerState = drv.powerState;
    // Both widths come from one model value, so a link is never shown as narrower than its
    // maximum.
    dyn.maxWidth = drv.width;
    dyn.negotiatedWidth = drv.width;
    dyn.auCount = drv.luns;
    dyn.temperature = drv.temperature;
    if (ssd) {
        dyn.ssdPowerOnHours = drv.health.powerOnHours;
        dyn.ssdPercentUsed = drv.health.percentUsed;
    }
    const bool hba = !simIsRaid(d.inst);
    // The static record was put in full above; here it is put again under the same index after the
    // cut. The dynamic one is cut before its only put.
    if (hba) {
        hbaStatic(st);
        d.put(kStatic, st);
        hbaDynamic(dyn);
    }
    d.put(kDynamic, dyn);

    QK8_PD_OEM_INFO oem{};
    oem.ref = st.ref;
    d.put(kOem, oem);

    // The address its port is reached at, as the topology and its expander name it.
    SimDeviceRef ref;
    ref.kind = SimDeviceRef::Drive;
    ref.drive = &drv;
    // This address goes to the primary path only; dualPaths takes the second port's address from
    // altSasAddress.
    U64 uid = drv.iface == SimInterface::NVMe ? simDeviceWwn(d.inst, ref) : simDeviceSasAddress(d.inst, ref);
    // 0xFFFF means the drive has no second enclosure, hence a single path.
    if (drv.altEnclosure != 0xFFFF)
        dualPaths(d, drv, uid);
    else
        paths(d, uid, drv.id, drv.linkSpeed, drv.width, drv.enclosure);
    fipsDescriptor(d, drv);

    QK8_PD_STATIC_INFO pst{};
    // The mask starts from the whole field table and the steps below only clear fields, so a field
    // newly left unfilled above needs its own clearing here.
    simMaskCopy(&pst, sizeof pst, kQk8PdStaticInfoFieldTable, {});
    QK8_PD_DYNAMIC_INFO pdyn{};
    simMaskCopy(&pdyn, sizeof pdyn, kQk8PdDynamicInfoFieldTable, {});
    if (!ssd) {
        // Power-on hours and endurance are reported for solid-state drives only.
        pdyn.ssdPowerOnHours = 0;
        pdyn.ssdPercentUsed = 0;
    }
    // Why a drive is unusable is reported only for an unusable one.
    if (drv.state != SimPdState::Unusable)
        pdyn.unusableReason = 0;
    // The same helpers as for the values, under the same condition, keep masks and values in step.
    if (hba) {
        hbaStatic(pst);
        hbaDynamic(pdyn);
    }
    d.put(kPopStatic, pst);
    d.put(kPopDynamic, pdyn);
}

// The SES device of an enclosure answers as a device of type enclosure services.
void sesInfo(SimDcmd& d, const SimEnclosure& e)
{
    QK8_PD_STATIC_INFO st{};
    st.ref = simDevRef(e.sesId, e.seq);
    st.scsiDevType = kScsiEnclosureServices;
    st.interfaceType = QK8_PD_INTERFACE_TYPE_SAS;
    st.SGLSupportedType = QK8_PD_SGL_TYPE_NONE;
    // Set explicitly, because a zero left from initialisation would read as slot 0.
    st.slotNumber = 0xFFFF;
    d.put(kStatic, st);
    QK8_PD_DYNAMIC_INFO dyn{};
    dyn.ref = st.ref;
    simSetField<kQk8PdDynamicInfoFieldTable>(&dyn, "status.isSupported", 1);
    dyn.maxWidth = dyn.negotiatedWidth = 1;
    d.put(kDynamic, dyn);
    // Reached at its expander's address.
    const U64 address = simExpanderAddress(d.ctrl, e);
    // With no connectors listed, the one path takes its receptacle from the enclosure itself.
    if (e.sesPaths.empty()) {
        paths(d, address, e.sesId, QK8_PD_SPEED_12G, 1, e.id);
    } else {
        // One path per connector it is reached through, each its own SAS address.
        std::vector<QK8_PD_PATH_INFO> p;
        for (size_t i = 0; i < e.sesPaths.size(); ++i) {
            // The index is added to the expander's address: three connectors give address, address
            // + 1 and address + 2, the first primary and the other two alternate.
            p.push_back(
                path(d.ctrl, address + i, e.sesId, QK8_PD_SPEED_12G, 1, e.id, i == 0 ? kPathPrimary : kPathAlternate));
            // Replaces the enclosure's receptacle, which path() stored, with this connector's;
            // otherwise all the paths would show the same one.
            p.back().receptacleIndex = e.sesPaths[i];
        }
        d.putArray(kPaths, p);
    }
    // These masks go out whole on either kind of controller; the HBA cut is applied to drives and
    // to the contract, not to an SES device.
    d.putMask<QK8_PD_STATIC_INFO>(kPopStatic, kQk8PdStaticInfoFieldTable, {});
    d.putMask<QK8_PD_DYNAMIC_INFO>(kPopDynamic, kQk8PdDynamicInfoFieldTable, {});
}

// The fields the firmware fills for drives of a reduced info type (mailbox b[2]):
// everything on a RAID controller, less what the library completes on an HBA. The
// firmware answers the legacy contract the same.
void contract(SimDcmd& d)
{
    QK8_PD_STATIC_INFO st{};
    simMaskCopy(&st, sizeof st, kQk8PdStaticInfoFieldTable, {});
    QK8_PD_DYNAMIC_INFO dyn{};
    simMaskCopy(&dyn, sizeof dyn, kQk8PdDynamicInfoFieldTable, {});
    if (!simIsRaid(d.inst)) {
        hbaStatic(st);
        hbaDynamic(dyn);
    }
    // The value records carry the masks themselves, so both pairs of indexes get identical
    // contents and no drive's data appears in the answer.
    d.put(kStatic, st);
    d.put(kDynamic, dyn);
    d.put(kPopStatic, st);
    d.put(kPopDynamic, dyn);
}

void pdInfo(SimDcmd& d)
{
    U16 id = d.s(0);
    // Checked before any lookup, since this reserved id names no device; a drive with the same
    // number could not be reached here.
    if (id == QK8_PD_CONTRACT_QUERY_ID) {
        contract(d);
        return;
    }
    // A drive the model knows but that is not present is treated as no match: the search goes on
    // to the SES ids and, failing those, ends in the refusal.
    if (const SimDrive* drv = d.ctrl.drive(id); drv && d.ctrl.present(*drv)) {
        driveInfo(d, *drv);
        return;
    }
    for (const SimEnclosure& e : d.ctrl.enclosures)
        if (e.sesId == id) {
            sesInfo(d, e);
            return;
        }
    d.refuseNotFound(id);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_PD_INFO_GET, pdInfo, SIM_DCMD_READS},
};

}  // namespace

std::span<const SimDcmdRow> simDriveDcmds()
{
    // The span points at a static table, so it stays valid for the life of the program.
    return kRows;
}
