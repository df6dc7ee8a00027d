// The controller's flash as the simulated firmware keeps it: two copies of its
// components, the copy it booted from, CI downloads collected segment by segment,
// checked as the firmware checks them and staged for activation, the activation
// steps, and CI uploads from either copy. Components are kept as their headers and
// texts say; their bytes are made again, with valid checksums, whenever read.
#include "platform/sim/fw/Flash.h"

#include <algorithm>
#include <cstring>

#include "platform/sim/fw/IocFacts.h"
#include "platform/sim/fw/MpiRequest.h"
#include "platform/sim/fw/SimImages.h"
#include "wire/Ak8ImageRecords.h"
#include "wire/MpiWire.h"

namespace {

constexpr U32 kKiB = 1024;
// The firmware's log information of an activation refused by the security version check
// (a firmware code, type 3 in the top four bits): below the running image's, or below the
// number committed to the one-time-programmable fuses.
constexpr U32 kSecurityVersionCheckFailed = 0x3001044C;
constexpr U32 kFusedSecurityVersionCheckFailed = 0x3001044D;
constexpr U32 kNoOfflineActivationPending = 0x30010445;

U64 fact(const SimInstance& inst, const char* name, U64 otherwise)
{
    auto it = inst.iocFacts.find(name);
    return it == inst.iocFacts.end() ? otherwise : it->second;
}

bool signedNvdataRequired(const SimInstance& inst)
{
    return (fact(inst, "Flags", 0) & MPI3_IOC_FACTS_FLAGS_SIGNED_NVDATA_REQUIRED) != 0;
}

SimFlashComponent component(const SimInstance& inst, U32 signature, U32 size, U32 flags)
{
    SimFlashComponent c;
    c.signature = signature;
    c.imageSize = size;
    c.dataSize = size;
    c.genMajor = static_cast<U8>(fact(inst, "FWVersionMajor", 8));
    c.genMinor = static_cast<U8>(fact(inst, "FWVersionMinor", 10));
    c.phaseMajor = static_cast<U8>(fact(inst, "FWVersionUnit", 0));
    c.phaseMinor = static_cast<U8>(fact(inst, "FWVersionDev", 0));
    c.customer = static_cast<U16>(fact(inst, "FWVersionCustomer", 0));
    c.build = 12;
    c.version = inst.ctrl.packageVersion.empty() ? "8.10.0.0" : inst.ctrl.packageVersion;
    c.buildDate = "Mar 02 2026";
    c.buildTime = "10:00:00";
    c.flags = flags;
    c.securityVersion = 1;
    return c;
}

// The firmware the controller came with.
std::vector<SimFlashComponent> factoryComponents(const SimInstance& inst)
{
    U32 flash = MPI3_CI_FLAGS_FLASH, activate = MPI3_CI_FLAGS_FLASH | MPI3_CI_FLAGS_REQUIRES_ACTIVATION;
    U32 bsp = flash | (signedNvdataRequired(inst) ? U32{MPI3_CI_FLAGS_SIGNED_NVDATA} : 0u);
    std::vector<SimFlashComponent> all = {
        component(inst, MPI3_CI_SIG_APP, 256 * kKiB, activate), component(inst, MPI3_CI_SIG_FMC, 32 * kKiB, activate),
        component(inst, MPI3_CI_SIG_BSP, 16 * kKiB, bsp),       component(inst, MPI3_CI_SIG_BIOS, 64 * kKiB, flash),
        component(inst, MPI3_CI_SIG_HIIM, 32 * kKiB, flash),    component(inst, MPI3_CI_SIG_HIIA, 32 * kKiB, flash),
        component(inst, MPI3_CI_SIG_OEM, 8 * kKiB, flash),
    };
    if (inst.ctrl.psoc) {
        SimFlashComponent p = component(inst, MPI3_CI_SIG_PBLP, 8 * kKiB, flash);
        const std::string& part = inst.ctrl.psocPartNumber;
        p.basePartNumber = part.substr(0, part.find('-'));
        all.push_back(p);
    }
    all.push_back(component(inst, MPI3_CI_SIG_MANF, 4 * kKiB, flash));
    return all;
}

SimComponent built(const SimFlashComponent& f)
{
    SimComponent c;
    c.signature1 = f.signature;
    c.imageSize = f.imageSize;
    c.dataSize = f.dataSize;
    c.version = {f.build, f.customer, f.phaseMinor, f.phaseMajor, f.genMinor, f.genMajor};
    c.versionText = f.version;
    c.buildDate = f.buildDate;
    c.buildTime = f.buildTime;
    c.flags = f.flags;
    c.securityVersion = f.securityVersion;
    if (!f.basePartNumber.empty())
        c.env = {{"BASE_PART_NUMBER", f.basePartNumber}};
    c.fill = static_cast<U8>(f.signature ^ f.build);
    return c;
}

// What the firmware keeps of a downloaded component: its header, texts and
// environment.
SimFlashComponent described(const std::vector<U8>& image)
{
    MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(image.data());
    SimFlashComponent f;
    f.signature = h.Signature1;
    f.imageSize = h.ImageSize;
    f.dataSize = h.DataSize;
    f.genMajor = h.ComponentImageVersion.GenMajor;
    f.genMinor = h.ComponentImageVersion.GenMinor;
    f.phaseMajor = h.ComponentImageVersion.PhaseMajor;
    f.phaseMinor = h.ComponentImageVersion.PhaseMinor;
    f.customer = h.ComponentImageVersion.CustomerID;
    f.build = h.ComponentImageVersion.BuildNum;
    f.flags = h.Flags;
    f.securityVersion = h.SecurityVersion;
    auto text = [&](U32 at, size_t room) {
        if (at >= image.size())
            return std::string();
        const char* p = reinterpret_cast<const char*>(image.data() + at);
        return std::string(p, strnlen(p, std::min(room, image.size() - at)));
    };
    f.version = text(h.VersionStringOffset, 127);
    f.buildDate = text(h.BuildDateStringOffset, 31);
    f.buildTime = text(h.BuildTimeStringOffset, 31);
    // The environment block: 4 bytes, then "key=value" entries up to an empty one.
    for (U64 at = static_cast<U64>(h.EnvironmentVariableOffset) + 4; at < image.size() && image[at];) {
        std::string entry = text(static_cast<U32>(at), image.size());
        if (entry.rfind("BASE_PART_NUMBER=", 0) == 0)
            f.basePartNumber = entry.substr(17, 30);
        at += entry.size() + 1;
    }
    return f;
}

// The reply's flag byte: compatible, the activation status, an offline activation
// required, a download under way.
U8 replyFlags(const SimFlash& f, bool inProgress)
{
    // A pending offline activation, as an online one done, waits for a complete reset.
    const U8 state = f.activation == 2 ? 3 : f.activation;
    U8 flags =
        MPI3_CI_DOWNLOAD_FLAGS_COMPATIBLE | static_cast<U8>((state << MPI3_CI_DOWNLOAD_FLAGS_ACTIVATION_STATUS_SHIFT) &
                                                            MPI3_CI_DOWNLOAD_FLAGS_ACTIVATION_STATUS_MASK);
    if (f.activation == 2 || (f.offlineOnly && f.activation == 1))
        flags |= MPI3_CI_DOWNLOAD_FLAGS_OFFLINE_ACTIVATION_REQUIRED;
    if (f.keyUpdatePending)
        flags |= MPI3_CI_DOWNLOAD_FLAGS_KEY_UPDATE_PENDING;
    if (f.activationFailure)
        flags |= MPI3_CI_DOWNLOAD_FLAGS_ACTIVATION_FAILURE;
    if (inProgress)
        flags |= MPI3_CI_DOWNLOAD_FLAGS_DOWNLOAD_IN_PROGRESS;
    return flags;
}

// Whether the firmware takes a whole component: its header, size, checksum, and the
// signing of an NVDATA image as the request and the controller say.
bool acceptable(const SimInstance& inst, const std::vector<U8>& image, U32 signature, U8 msgFlags)
{
    if (image.size() < MPI3_CI_HEADER_BYTES)
        return false;
    MPI3_COMPONENT_IMAGE_HEADER h = simComponentHeader(image.data());
    if (h.Signature0 != MPI3_CI_SIGNATURE0 || h.Signature1 != signature || h.ImageSize != image.size() ||
        mpi3ComponentCrc(image.data(), h.ImageSize) != h.Crc)
        return false;
    if (signature == MPI3_CI_SIG_BSP) {
        bool isSigned = (h.Flags & MPI3_CI_FLAGS_SIGNED_NVDATA) != 0;
        if (isSigned != ((msgFlags & MPI3_CI_DOWNLOAD_MSGFLAGS_SIGNED_NVDATA) != 0) ||
            isSigned != signedNvdataRequired(inst))
            return false;
    }
    if (signature == MPI3_CI_SIG_PBLP && !inst.ctrl.psoc)
        return false;
    return simFlashKeeps(signature);
}

}  // namespace

bool simFlashKeeps(U32 signature)
{
    return mpi3IsFlashComponent(signature);
}

const std::vector<SimFlashComponent>& simFlashCopy(SimInstance& inst, U8 copy)
{
    SimFlash& f = inst.ctrl.flash;
    if (f.copies[0].empty() && f.copies[1].empty()) {
        f.copies[0] = factoryComponents(inst);
        f.copies[1] = f.copies[0];
    }
    return f.copies[copy & 1];
}

namespace {

// A manifest describing the copy's components other than itself.
SimManifest manifestOf(const SimInstance& inst, const std::vector<SimFlashComponent>& copy, const SimFlashComponent& c)
{
    SimManifest m;
    m.vendorId = static_cast<U16>(inst.pciVendorId);
    m.deviceId = static_cast<U16>(inst.pciDeviceId);
    m.subsystemVendorId = static_cast<U16>(inst.pciSubsystemVendorId);
    m.subsystemId = static_cast<U16>(inst.pciSubsystemId);
    m.packageSecurityVersion = c.securityVersion;
    m.packageVersion = {c.build, c.customer, c.phaseMinor, c.phaseMajor, c.genMinor, c.genMajor};
    m.packageText = c.version;
    for (const SimFlashComponent& other : copy)
        if (other.signature != MPI3_CI_SIG_MANF)
            m.refs.push_back(
                {other.signature,
                 {other.build, other.customer, other.phaseMinor, other.phaseMajor, other.genMinor, other.genMajor},
                 other.version});
    return m;
}

}  // namespace

std::vector<U8> simComponentImage(const SimInstance& inst, const std::vector<SimFlashComponent>& copy,
                                  const SimFlashComponent& c)
{
    if (c.signature != MPI3_CI_SIG_MANF)
        return simBuildComponent(built(c));
    return simBuildManifestComponent(manifestOf(inst, copy, c), built(c));
}

void simCiUpload(SimInstance& inst, const SimMpiRequest& m)
{
    U32 signature = m.field<U32>(12), offset = m.field<U32>(20), size = m.field<U32>(24);
    U8 flags = m.field<U8>(7);
    const std::vector<SimFlashComponent>& copy = simFlashCopy(inst, flags & MPI3_CI_UPLOAD_MSGFLAGS_LOCATION_SECONDARY);
    auto it =
        std::find_if(copy.begin(), copy.end(), [&](const SimFlashComponent& c) { return c.signature == signature; });
    if (it == copy.end() || size > MPI3_CI_SEGMENT_MAX * 64) {
        m.reply(MPI3_IOCSTATUS_INVALID_FIELD);
        return;
    }
    // Only the piece asked for is made, not the whole component.
    SimComponentBytes image = it->signature != MPI3_CI_SIG_MANF
                                  ? SimComponentBytes(built(*it))
                                  : SimComponentBytes(manifestOf(inst, copy, *it), built(*it));
    U64 limit = (flags & MPI3_CI_UPLOAD_MSGFLAGS_FORMAT_EXECUTABLE) ? it->dataSize : image.size();
    limit = std::min<U64>(limit, image.size());
    U32 room = 0;
    U8* out = m.dataIn(room);
    if (out && offset < limit)
        image.read(offset, static_cast<U32>(std::min<U64>({size, limit - offset, room})), out);
    m.reply(0);
}

namespace {

// The firmware does not activate a staged image that needs activation whose security
// version is below the number committed to the fuses (its major byte against the
// committed number) or below that of the image it would replace: the log information of
// the failed check, or 0.
U32 securityVersionCheck(const SimInstance& inst)
{
    const SimFlash& f = inst.ctrl.flash;
    const SimPlatformSecurity& fused = inst.ctrl.features.platformSecurity;
    U32 failed = 0;
    for (const SimFlashComponent& s : f.staged) {
        if ((s.flags & MPI3_CI_FLAGS_REQUIRES_ACTIVATION) == 0)
            continue;
        if (fused.present && (s.securityVersion >> 24) < fused.svn)
            return kFusedSecurityVersionCheckFailed;
        for (const SimFlashComponent& running : f.copies[f.bootCopy])
            if (running.signature == s.signature && s.securityVersion < running.securityVersion)
                failed = kSecurityVersionCheckFailed;
    }
    return failed;
}

// The staged components go into the other copy, which the controller then runs from.
void activateStaged(SimFlash& f)
{
    U8 other = f.bootCopy ^ 1;
    f.copies[other] = f.copies[f.bootCopy];
    for (const SimFlashComponent& s : f.staged) {
        auto it = std::find_if(f.copies[other].begin(), f.copies[other].end(),
                               [&](const SimFlashComponent& c) { return c.signature == s.signature; });
        if (it != f.copies[other].end())
            *it = s;
        else
            f.copies[other].push_back(s);
    }
    f.bootCopy = other;
    f.staged.clear();
}

}  // namespace

bool simFlashReset(SimInstance& inst)
{
    simFlashCopy(inst, 0);
    SimFlash& f = inst.ctrl.flash;
    bool changed = false;
    if (f.activation == 2 && !f.staged.empty()) {
        // The check of the activation request, made again: what is below the running
        // security version stays out of the flash.
        if (securityVersionCheck(inst) != 0) {
            f.staged.clear();
            f.activationFailure = true;
        } else {
            activateStaged(f);
        }
    }
    if (f.activation == 2 || f.activation == 3) {
        f.activation = 0;
        changed = true;
    }
    return changed;
}

void simCiDownload(SimInstance& inst, const SimMpiRequest& m, SimChangeGuard& guard)
{
    U8 action = m.field<U8>(10), msgFlags = m.field<U8>(7);
    MPI3_CI_DOWNLOAD_REPLY r{};
    auto refuse = [&](U16 status = MPI3_IOCSTATUS_INVALID_FIELD) {
        inst.ciImage.clear();
        r.IOCStatus = status;
        r.Flags = replyFlags(inst.ctrl.flash, false);
        m.replyFrame(&r, sizeof r);
    };
    simFlashCopy(inst, 0);
    if (action == AK8_CI_DOWNLOAD) {
        U32 signature = m.field<U32>(12), total = m.field<U32>(16), offset = m.field<U32>(20),
            segment = m.field<U32>(24);
        U32 index = inst.downloadRequests++;
        if (static_cast<int>(index) == inst.refuseDownloadSegment)
            return refuse();
        if (offset == 0) {
            inst.ciImage.clear();
            inst.ciSignature = signature;
        }
        // Segments come in order, whole, for one component.
        U32 outLength = 0;
        const U8* out = m.dataOut(outLength);
        if (segment > MPI3_CI_SEGMENT_MAX || segment != outLength || !out || offset != inst.ciImage.size() ||
            signature != inst.ciSignature || static_cast<U64>(offset) + segment > total)
            return refuse();
        inst.ciImage.insert(inst.ciImage.end(), out, out + segment);
        if (!(msgFlags & MPI3_CI_DOWNLOAD_MSGFLAGS_LAST_SEGMENT)) {
            r.Flags = replyFlags(inst.ctrl.flash, true);
            m.replyFrame(&r, sizeof r);
            return;
        }
        if (inst.ciImage.size() != total || !acceptable(inst, inst.ciImage, signature, msgFlags))
            return refuse();
        SimFlashComponent staged = described(inst.ciImage);
        inst.ciImage.clear();
        if (!guard.begin(inst))
            return refuse(simNotBegunIocStatus(guard));
        simFlashCopy(inst, 0);
        SimFlash& f = inst.ctrl.flash;
        f.staged.erase(std::remove_if(f.staged.begin(), f.staged.end(),
                                      [&](const SimFlashComponent& c) { return c.signature == signature; }),
                       f.staged.end());
        f.staged.push_back(staged);
        f.activation = 1;
        if (!guard.end(inst, true))
            return refuse(kSimUnkeptIocStatus);
    } else if (action >= AK8_CI_ONLINE_ACTIVATION && action <= AK8_CI_CANCEL_OFFLINE_ACTIVATION) {
        if (action != AK8_CI_GET_STATUS) {
            if (!guard.begin(inst))
                return refuse(simNotBegunIocStatus(guard));
            simFlashCopy(inst, 0);
            SimFlash& f = inst.ctrl.flash;
            bool pending = !f.staged.empty();
            if (action == AK8_CI_CANCEL_OFFLINE_ACTIVATION && f.activation != 2) {
                guard.end(inst, false);
                r.IOCLogInfo = kNoOfflineActivationPending;
                return refuse(MPI3_IOCSTATUS_INVALID_STATE | MPI3_IOCSTATUS_LOGINFO_AVAILABLE);
            }
            if (((action == AK8_CI_ONLINE_ACTIVATION || action == AK8_CI_OFFLINE_ACTIVATION) && !pending) ||
                (action == AK8_CI_ONLINE_ACTIVATION && f.offlineOnly)) {
                guard.end(inst, false);
                return refuse();
            }
            // An image below the running security version is never activated: the staged
            // images are dropped and the reply names the failed check.
            const U32 failedCheck = action == AK8_CI_ONLINE_ACTIVATION || action == AK8_CI_OFFLINE_ACTIVATION
                                        ? securityVersionCheck(inst)
                                        : 0;
            if (failedCheck != 0) {
                f.staged.clear();
                f.activation = 0;
                f.activationFailure = true;
                if (!guard.end(inst, true))
                    return refuse(kSimUnkeptIocStatus);
                r.IOCLogInfo = failedCheck;
                return refuse(MPI3_IOCSTATUS_INVALID_FIELD | MPI3_IOCSTATUS_LOGINFO_AVAILABLE);
            }
            if (action == AK8_CI_ONLINE_ACTIVATION) {
                activateStaged(f);
                f.activation = 3;
            } else if (action == AK8_CI_OFFLINE_ACTIVATION) {
                f.activation = 2;
            } else {  // cancel a pending offline activation
                f.staged.clear();
                f.activation = 0;
            }
            if (!guard.end(inst, true))
                return refuse(kSimUnkeptIocStatus);
        }
    } else {
        return refuse();
    }
    const SimFlash& f = inst.ctrl.flash;
    r.Flags = replyFlags(f, false);
    r.PendingCount = static_cast<U8>(f.staged.size());
    m.replyFrame(&r, sizeof r);
}

bool simIoUnitPage10(const SimInstance& inst, SimBytes& page)
{
    MPI3_IO_UNIT_PAGE10 p{};
    const SimController& c = inst.ctrl;
    if (c.psoc) {
        p.Flags = MPI3_IO_UNIT10_FLAGS_PSOC_PRESENT | MPI3_IO_UNIT10_FLAGS_PSOC_INFO_VALID;
        p.FWVersionMajor = static_cast<U8>(c.psocInfo.get("fwVersionMajor"));
        p.FWVersionMinor = static_cast<U8>(c.psocInfo.get("fwVersionMinor"));
        p.HWVersionMajor = static_cast<U8>(c.psocInfo.get("hwVersionMajor"));
        p.HWVersionMinor = static_cast<U8>(c.psocInfo.get("hwVersionMinor"));
        // A full field keeps no terminator.
        const std::string& part = c.psocPartNumber;
        memcpy(p.PartNumber, part.data(), std::min(part.size(), sizeof p.PartNumber));
    }
    page.assign(sizeof p, 0);
    memcpy(page.data(), &p, sizeof p);
    return true;
}
