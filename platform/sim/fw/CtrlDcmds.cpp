// Controller requests of the simulated firmware: controller information with its
// populated copies and connectors, the properties with their copies and their set,
// the library's command timeouts and the controller functions.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/fw/DcmdRecords.h"
#include "platform/sim/fw/Events.h"
#include "wire/Ak8Types.h"
#include "wire/ControllerFunctionRecords.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Controller.h"
#include "wire/qk8/ControllerRequests.h"
#include "wire/qk8/Function.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Properties.h"
#include "wire/qk8/Status.h"

namespace {

// Request buffers of the controller information reply ...
enum : U32 {
    kStatic = 2,
    kDynamic = 3,
    kReceptacles = 4,
    kOem = 5,
    kPopStatic = 6,
    kPopDynamic = 7,
    kPsoc = 8,
    kPopPsoc = 9,
};
// ... and of the properties reply.
enum : U32 { kPropValue = 2, kPropPopulated = 3, kPropModifiable = 4, kPropDefaults = 5 };

constexpr U8 kPciClassMassStorage = 0x01;
constexpr U32 kStripCode64K = 7;  // a strip of 2^(code - 1) KiB
constexpr U8 kPciSubclassRaid = 0x04;

// What the virtual drives use, which the controller then offers: their cache policies
// (the supported-policy bits are the policy bits), the strip sizes by the medium of
// their drives, and the cache-bypass size their properties carry (64 KiB).
struct InUse {
    U32 cachePolicy = 0;
    U32 strip[3][3] = {};  // HDD, SSD, NVMe by 64, 128, 256 KiB
    U32 bypassSizes = 0;
};

InUse inUse(const SimController& c)
{
    InUse u;
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        u.cachePolicy |= vd.cachePolicy | (vd.currentCachePolicy != 0xFF ? vd.currentCachePolicy : 0);
        u.bypassSizes |= 1u << QK8_CACHEBYPASS_IOSIZE_64K;
        const size_t medium = simVdMedium(c, vd);
        for (size_t k = 0; k < 3; ++k)
            if (vd.stripKiB == 64u << k)
                u.strip[medium][k] = 1;
    }
    u.cachePolicy &= QK8_LD_CACHE_WRITE_BACK | QK8_LD_CACHE_WRITE_CACHE_ALWAYS | QK8_LD_CACHE_READ_AHEAD;
    return u;
}

// A RAID controller's configuration limits, at least what its objects hold.
constexpr U32 kLdLimit = 64, kDriveLimit = 240, kSpareLimit = 16, kArrayLimit = 64, kDrivesPerArray = 32,
              kLdsPerArray = 16, kSpanLimit = 8, kNvmeLimit = 32;

// The fewest drives of each level, and whether its most counts every span.
struct LevelDrives {
    const char* min;
    const char* max;
    U32 fewest;
    bool spanned;
};
constexpr LevelDrives kLevelDrives[] = {
    {"pdsForRaidLevels.minPdRaidLevel_0", "pdsForRaidLevels.maxPdRaidLevel_0", 1, false},
    {"pdsForRaidLevels.minPdRaidLevel_1", "pdsForRaidLevels.maxPdRaidLevel_1", 2, false},
    {"pdsForRaidLevels.minPdRaidLevel_5", "pdsForRaidLevels.maxPdRaidLevel_5", 3, false},
    {"pdsForRaidLevels.minPdRaidLevel_6", "pdsForRaidLevels.maxPdRaidLevel_6", 4, false},
    {"pdsForRaidLevels.minPdRaidLevel_10", "pdsForRaidLevels.maxPdRaidLevel_10", 4, true},
    {"pdsForRaidLevels.minPdRaidLevel_50", "pdsForRaidLevels.maxPdRaidLevel_50", 6, true},
    {"pdsForRaidLevels.minPdRaidLevel_60", "pdsForRaidLevels.maxPdRaidLevel_60", 8, true},
    {"pdsForRaidLevels.minPdRaidLevel_00", "pdsForRaidLevels.maxPdRaidLevel_00", 2, true},
};

U32 atLeast(U32 limit, size_t held)
{
    return std::max<U32>(limit, static_cast<U32>(held));
}

// The PCI identity is the adapter's, and what it offers and holds follows its objects,
// unless the description says otherwise.
std::vector<SimFieldDefault> staticDefaults(const SimInstance& inst)
{
    const SimController& c = inst.ctrl;
    const U32 pack = c.energyPack.type != 0;
    const InUse u = inUse(c);
    std::vector<SimFieldDefault> defaults = {
        {"adapterOperations.supportEnergyPack", pack},
        // Every pack answers its vital product data.
        {"adapterOperations.supportEnergyPackVPD", pack},
        {"adapterOperations.supportPCIeConfig", !c.pcieLanes.empty()},
        {"adapterOperations.supportPSOC", c.psoc},
        {"adapterOperations.supportSASConfig", !c.sasPhys.empty()},
        {"hwPresent.energyPack", pack},
        {"stripSizeHDD.stripSize64K", u.strip[0][0]},
        {"stripSizeHDD.stripSize128K", u.strip[0][1]},
        {"stripSizeHDD.stripSize256K", u.strip[0][2]},
        {"stripSizeSSD.stripSize64K", u.strip[1][0]},
        {"stripSizeSSD.stripSize128K", u.strip[1][1]},
        {"stripSizeSSD.stripSize256K", u.strip[1][2]},
        {"stripSizeNVMe.stripSize64K", u.strip[2][0]},
        {"stripSizeNVMe.stripSize128K", u.strip[2][1]},
        {"stripSizeNVMe.stripSize256K", u.strip[2][2]},
        {"supportedLDCacheBypassIOSize", u.bypassSizes},
        {"supportedLDPolicy.cachePolicy", u.cachePolicy},
        {"pci.bdf.bus", inst.pciBus},
        {"pci.bdf.device", inst.pciDevice},
        {"pci.bdf.function", inst.pciFunction},
        {"pci.classCode.baseClassCode", kPciClassMassStorage},
        {"pci.classCode.subClassCode", kPciSubclassRaid},
        {"pci.devId", inst.pciDeviceId},
        {"pci.subDevId", inst.pciSubsystemId},
        {"pci.subVendorId", inst.pciSubsystemVendorId},
        {"pci.vendorId", inst.pciVendorId},
    };
    // The limits do not follow the configuration's changes: a RAID controller keeps
    // them with no virtual drive left.
    if (simIsRaid(inst)) {
        size_t dedicated = 0;
        for (const SimHotSpare& h : c.hotSpares)
            dedicated += h.dedicated;
        defaults.push_back({"supportedFWConfig.maxLDs", atLeast(kLdLimit, c.virtualDrives.size())});
        defaults.push_back({"supportedFWConfig.maxPhysicalDrives", atLeast(kDriveLimit, c.drives.size())});
        defaults.push_back({"supportedFWConfig.maxDedHSPs", atLeast(kSpareLimit, dedicated)});
        defaults.push_back({"supportedFWConfig.maxGlobalHSPs", atLeast(kSpareLimit, c.hotSpares.size() - dedicated)});
        size_t widest = 0, fullest = 0, spans = 1, complex = 0;
        for (const SimArray& a : c.arrays)
            widest = std::max(widest, a.rows());
        std::map<U16, size_t> onArray;  // the VDs lying on each array
        for (const SimVirtualDrive& v : c.virtualDrives) {
            const std::vector<U16> arrays = simVdArrays(v);
            for (U16 index : arrays)
                fullest = std::max(fullest, ++onArray[index]);
            spans = std::max(spans, arrays.size());
            const SimArray* a = c.array(v.array);
            complex += !(v.raid == QK8_PRL_RAID0 && arrays.size() == 1 && a && a->rows() == 1);
        }
        defaults.push_back({"supportedFWConfig.maxArrays", atLeast(kArrayLimit, c.arrays.size())});
        defaults.push_back({"supportedFWConfig.maxPDPerArray", atLeast(kDrivesPerArray, widest)});
        defaults.push_back({"supportedFWConfig.maxLdsPerArray", atLeast(kLdsPerArray, fullest)});
        defaults.push_back({"supportedFWConfig.maxSpans", atLeast(kSpanLimit, spans)});
        defaults.push_back({"supportedFWConfig.maxRaidConfigurablePDs", atLeast(kDriveLimit, c.drives.size())});
        const size_t nvme = std::count_if(c.drives.begin(), c.drives.end(),
                                          [](const SimDrive& drv) { return drv.iface == SimInterface::NVMe; });
        defaults.push_back({"supportedFWConfig.maxSasSataDrives", atLeast(kDriveLimit, c.drives.size() - nvme)});
        defaults.push_back({"supportedFWConfig.maxNVMeDrives", atLeast(kNvmeLimit, nvme)});
        defaults.push_back({"supportedFWConfig.maxNonSingleDriveR0LDs", atLeast(kLdLimit, complex)});
        // The LUNs of a drive the firmware describes.
        defaults.push_back({"supportedFWConfig.maxAuPerRaidPD", c.lunLimit});
        // The drives each level takes (its levels are those its virtual drives had).
        for (const LevelDrives& l : kLevelDrives) {
            defaults.push_back({l.min, l.fewest});
            defaults.push_back({l.max, l.spanned ? kDrivesPerArray * kSpanLimit : kDrivesPerArray});
        }
    }
    return defaults;
}

QK8_CTRL_STATIC_INFO staticInfo(const SimInstance& inst)
{
    const SimController& c = inst.ctrl;
    QK8_CTRL_STATIC_INFO s{};
    std::vector<SimFieldDefault> defaults = staticDefaults(inst);
    simEncodeFields(&s, kQk8CtrlStaticInfoFieldTable, c.staticInfo, defaults);
    // A controller that a reset turned into an HBA runs firmware that builds no
    // virtual drives, whatever its RAID firmware offered.
    if (c.features.personality && !simIsRaid(inst)) {
        s.supportedFWConfig.maxLDs = 0;
        memset(s.raidLevels, 0, sizeof s.raidLevels);
    }
    s.ref.ref = c.ref;
    s.sasAddr = c.sasAddress;
    simCopyText(s.serialNumber, sizeof s.serialNumber, c.serialNumber);
    return s;
}

QK8_CTRL_DYNAMIC_INFO dynamicInfo(const SimController& c)
{
    QK8_CTRL_DYNAMIC_INFO d{};
    // A lock key created or bound to a manager is assigned, unless the description says.
    SimFieldDefault assigned[] = {{"adapterStatus.lockKeyAssigned", c.features.lockKey.held()}};
    simEncodeFields(&d, kQk8CtrlDynamicInfoFieldTable, c.dynamicInfo, assigned);
    d.ref.ref = c.ref;
    // The counts follow from the configuration.
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        ++d.ldPresentCount;
        if (vd.state == QK8_LD_STATE_DEGRADED || vd.state == QK8_LD_STATE_PARTIALLY_DEGRADED)
            ++d.ldDegradedCount;
        if (vd.state == QK8_LD_STATE_OFFLINE)
            ++d.ldOfflineCount;
    }
    for (const SimDrive& drv : c.drives) {
        if (!c.present(drv))
            continue;  // in a slot switched off
        ++d.pdPresentCount;
        ++d.pdDiskPresentCount;
        if (drv.health.predictiveFailures || drv.health.smartAlert)
            ++d.pdDiskPredFailureCount;
        if (drv.state == SimPdState::Failed || drv.state == SimPdState::UBad)
            ++d.pdDiskFailedCount;
    }
    d.pdPresentCount = static_cast<U16>(d.pdPresentCount + c.enclosures.size());
    d.arrayConfiguredCount = static_cast<U16>(c.arrays.size());
    // Cache is kept while a drive it belongs to is missing or pinned.
    bool preserved = !c.missingPreservedCache.empty();
    for (const SimVirtualDrive& vd : c.virtualDrives)
        preserved = preserved || vd.pinnedCache;
    if (preserved)
        simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "adapterStatus.isCachePreserved", 1);
    if (c.features.snapdumps.prepared)
        simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "adapterStatus.snapdumpPrepareReady", 1);
    // The lock key's binding is the firmware's own.
    simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "lockKeyBinding", c.features.lockKey.binding);
    // What waits for the next start: a personality, a function profile or a SID
    // credential asked for, and images only a complete reset activates.
    const SimFeatures& f = c.features;
    const bool personality = f.requestedPersonality != 0, profile = f.functions.requestedProfile != 0,
               sid = f.platformSecurity.sidChangePending(), images = c.flash.activation == 2 || c.flash.activation == 3;
    simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "adapterStatus.personalityChangePending", personality);
    simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "adapterStatus.functionProfileChangePending", profile);
    simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "adapterStatus.SIDCredentialChangePending", sid);
    simSetField<kQk8CtrlDynamicInfoFieldTable>(&d, "adapterStatus.ctrlResetRequired",
                                               personality || profile || sid || images);
    simCopyText(reinterpret_cast<U8*>(d.packageVersion), sizeof d.packageVersion, c.packageVersion);
    return d;
}

void controllerInfo(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    QK8_CTRL_STATIC_INFO st = staticInfo(d.inst);
    // An HBA's firmware leaves its serial number to manufacturing page 1.
    const bool hba = !simIsRaid(d.inst);
    if (hba)
        memset(st.serialNumber, 0, sizeof st.serialNumber);
    d.put(kStatic, st);
    QK8_CTRL_DYNAMIC_INFO dyn = dynamicInfo(c);
    d.put(kDynamic, dyn);
    std::vector<QK8_CTRL_RECEPTACLE_INFO> rec;
    for (const SimReceptacle& r : c.receptacles) {
        QK8_CTRL_RECEPTACLE_INFO e{};
        e.receptacleIndex = r.index;
        simCopyText(e.name, sizeof e.name, r.name);
        e.location = r.location;
        e.connectorType = r.connectorType;
        e.connectorId = r.connectorId;
        e.portWidthMapId = r.portWidthMapId;
        rec.push_back(e);
    }
    d.putArray(kReceptacles, rec);
    QK8_CTRL_OEM_INFO oem{};
    simEncodeFields(&oem, kQk8CtrlOemInfoFieldTable, c.oemInfo);
    simCopyText(oem.serialNumber, sizeof oem.serialNumber, c.oemSerialNumber);
    d.put(kOem, oem);
    QK8_CTRL_STATIC_INFO popStatic{};
    simMaskCopy(&popStatic, sizeof popStatic, kQk8CtrlStaticInfoFieldTable, c.staticNotReported);
    if (hba)
        memset(popStatic.serialNumber, 0, sizeof popStatic.serialNumber);
    d.put(kPopStatic, popStatic);
    d.putMask<QK8_CTRL_DYNAMIC_INFO>(kPopDynamic, kQk8CtrlDynamicInfoFieldTable, c.dynamicNotReported);
    // A controller without the board microcontroller reports no PSOC records.
    if (c.psoc) {
        QK8_CTRL_PSOC_INFO psoc{};
        simEncodeFields(&psoc, kQk8CtrlPsocInfoFieldTable, c.psocInfo);
        simCopyText(psoc.partNumber, sizeof psoc.partNumber, c.psocPartNumber);
        d.put(kPsoc, psoc);
        d.putMask<QK8_CTRL_PSOC_INFO>(kPopPsoc, kQk8CtrlPsocInfoFieldTable, c.psocNotReported);
    }
}

QK8_CTRL_PROPERTIES propertiesRecord(const SimController& c, const SimFieldValues& values, const std::string& name,
                                     std::span<SimFieldDefault> defaults = {})
{
    QK8_CTRL_PROPERTIES p{};
    simEncodeFields(&p, kQk8CtrlPropertiesFieldTable, values, defaults);
    p.ref.ref = c.ref;
    simCopyText(p.name, sizeof p.name, name);
    return p;
}

// The fields a set may not change: those locked, and those the firmware does not report
// ("*" all of them).
std::vector<std::string> fixedProperties(const SimController& c)
{
    std::vector<std::string> fixed = c.propertiesLocked;
    for (const std::string& name : c.propertiesNotReported) {
        if (name != "*") {
            fixed.push_back(name);
            continue;
        }
        const QK8_FIELD_TABLE& t = kQk8CtrlPropertiesFieldTable;
        for (size_t i = 0; i < t.count; ++i)
            fixed.emplace_back(t.fields[i].name);
    }
    return fixed;
}

// A RAID controller's default strip for each medium where neither the description nor
// its virtual drives give one: the smallest its strip bits offer, else 64 KiB.
std::vector<SimFieldDefault> propertyDefaults(const SimInstance& inst)
{
    std::vector<SimFieldDefault> defaults;
    if (!simIsRaid(inst))
        return defaults;
    static const char* const kMedia[] = {"HDD", "SSD", "NVMe"};
    static const char* const kDefault[] = {"ldDefaultHDD.stripSize", "ldDefaultSSD.stripSize",
                                           "ldDefaultNVMe.stripSize"};
    const SimController& c = inst.ctrl;
    const std::vector<std::string> fixed = fixedProperties(c);
    for (size_t m = 0; m < 3; ++m) {
        if (std::find(fixed.begin(), fixed.end(), kDefault[m]) != fixed.end())
            continue;  // not reported, or locked: as described
        size_t pick = 3;
        for (size_t k = 0; pick == 3 && k < 3; ++k)
            if (simStaticInfo(inst,
                              "stripSize" + std::string(kMedia[m]) + ".stripSize" + std::to_string(64 << k) + "K"))
                pick = k;
        defaults.push_back({kDefault[m], static_cast<U32>(kStripCode64K + (pick == 3 ? 0 : pick))});
    }
    return defaults;
}

void propertiesGet(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    std::vector<SimFieldDefault> given = propertyDefaults(d.inst);
    QK8_CTRL_PROPERTIES v = propertiesRecord(c, c.properties, c.propertiesName, given);
    d.put(kPropValue, v);
    d.putMask<QK8_CTRL_PROPERTIES>(kPropPopulated, kQk8CtrlPropertiesFieldTable, c.propertiesNotReported);
    QK8_CTRL_PROPERTIES modifiable{};
    simMaskCopy(&modifiable, sizeof modifiable, kQk8CtrlPropertiesFieldTable, fixedProperties(c));
    for (const SimFieldValues::Value& v : c.propertiesModifiable)
        qk8SetField(&modifiable, *v.field, v.value);
    d.put(kPropModifiable, modifiable);
    QK8_CTRL_PROPERTIES def = propertiesRecord(c, c.propertyDefaults, c.propertiesDefaultName, given);
    def.ref.ref = 0;
    d.put(kPropDefaults, def);
}

void propertiesSet(SimDcmd& d)
{
    SimController& c = d.ctrl;
    U32 length = 0;
    const U8* data = d.sentBuffer(kPropValue, length);
    if (!data || length != sizeof(QK8_CTRL_PROPERTIES)) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    QK8_CTRL_PROPERTIES sent;
    memcpy(&sent, data, sizeof sent);
    if (ak8HeaderType(sent.header.info) != AK8_API_HEADER_TYPE_REGULAR ||
        sent.header.availableSizeInBytes != sizeof sent) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    if (sent.ref.ref != c.ref) {
        QK8_DCMD_STAT_EXT_DATA ext{};
        ext.invalidSeqNum.value = static_cast<U16>(c.ref >> 16);
        d.refuse(QK8_DCMD_STAT_INVALID_SEQUENCE_NUMBER, ext.w[0], ext.w[1]);
        return;
    }
    SimFieldValues values = simDecodeFields(&sent, kQk8CtrlPropertiesFieldTable);
    // A field the firmware does not let change must come back as it is.
    for (const std::string& name : fixedProperties(c)) {
        if (values.get(name) != c.properties.get(name)) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
    }
    // Nor may the bits of a field that are not its modifiable ones.
    for (const SimFieldValues::Value& v : c.propertiesModifiable) {
        if (((values.get(v.name()) ^ c.properties.get(v.name())) & ~v.value) != 0) {
            d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
            return;
        }
    }
    c.properties = values;
    c.propertiesName.assign(reinterpret_cast<const char*>(sent.name),
                            strnlen(reinterpret_cast<const char*>(sent.name), sizeof sent.name));
    c.bumpRef();
    d.changed = true;
    simLogPropertiesChanged(d.inst);
}

bool supports(const SimController& c, const char* field)
{
    return c.staticInfo.get(field) != 0;
}

// The controller's settings take their factory defaults; a profile reset also asks
// for the first profile again (taken at the next start, as a select is). A repurpose
// removes all data and settings: it is refused while there is data to remove, a
// configuration or a lock key, and then does what the factory defaults do.
void factoryDefaults(SimDcmd& d)
{
    SimController& c = d.ctrl;
    bool repurpose = d.req.opCode == QK8_DCMD_CTRL_FACTORY_REPURPOSE;
    if (!supports(c, repurpose ? "adapterOperations.supportFactoryRepurpose"
                               : "adapterOperations.supportFactoryDefaultsSet")) {
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL);
        return;
    }
    if (repurpose && c.holdsConfiguration()) {
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_WITH_CONFIG);
        return;
    }
    if (repurpose && c.features.lockKey.held()) {
        d.refuse(QK8_DCMD_STAT_LOCK_KEY_ALREADY_PRESENT);
        return;
    }
    c.properties = c.propertyDefaults;
    c.propertiesName = c.propertiesDefaultName;
    SimFunctionSettings& f = c.features.functions;
    if (!repurpose && d.b(4) == 1 && !f.profiles.empty())
        f.requestedProfile = f.profile == f.profiles.front() ? 0 : f.profiles.front();
    c.bumpRef();
    d.changed = true;
    simLogPropertiesChanged(d.inst);
    if (!repurpose && f.requestedProfile)
        d.withInfo(QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED);
}

// Erasing the cache flash answers its capacity and the bad blocks found.
void flashErase(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    if (!supports(c, "adapterOperations.supportNVCacheErase")) {
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL);
        return;
    }
    const SimNvCache& n = c.features.nvCache;
    QK8_NVCACHE_INFO info{};
    info.ref.ref = c.ref;
    info.totalCapacity = n.capacity;
    info.badBlockCapacity = n.badBlocks;
    info.capacityUnits = n.units;
    info.badBlockConsumptionPercentage = n.consumed;
    d.put(2, info);
}

// The library's own question: the timeouts it should use for this controller, which
// of them the firmware sets, and the per-opcode table (none).
void commandTimeouts(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    if (!c.timeoutsGiven) {
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, d.req.opCode);
        return;
    }
    AK8_CMD_TIMEOUT_T v{}, valid{};
    const SimTimeouts& t = c.timeouts;
    v.mpi3FunctionTimeout = t.function;
    v.mpi3TaskMgmtTimeout = t.taskMgmt;
    v.mpi3SCSIIOTimeout = t.scsiIo;
    v.mpi3SMPTimeout = t.smp;
    v.mpi3MgmtTimeout = t.mgmt;
    v.mpi3NVMeTimeout = t.nvme;
    valid.mpi3FunctionTimeout = t.function != 0;
    valid.mpi3TaskMgmtTimeout = t.taskMgmt != 0;
    valid.mpi3SCSIIOTimeout = t.scsiIo != 0;
    valid.mpi3SMPTimeout = t.smp != 0;
    valid.mpi3MgmtTimeout = t.mgmt != 0;
    valid.mpi3NVMeTimeout = t.nvme != 0;
    d.put(2, &v, sizeof v);
    d.put(3, &valid, sizeof valid);
    constexpr U32 kTimeoutEntry = 16;
    d.putArray(4, kTimeoutEntry, 0, nullptr);
}

void functionInfo(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    if (c.functions.empty()) {
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, d.req.opCode);
        return;
    }
    std::vector<QK8_CTRL_FUNC_INFO> values, populated;
    for (const SimFunction& f : c.functions) {
        // A function the profile does not present is not in the list.
        if (!f.reported)
            continue;
        QK8_CTRL_FUNC_INFO v{};
        simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(v.header), sizeof v);
        v.ref.qkCtrlFuncRef.ctrlFuncId = f.id;
        v.ref.qkCtrlFuncRef.seqNum = f.seq;
        v.pciSegment = f.segment;
        v.bdf = static_cast<U16>(f.bus | (f.device & 0x1F) << 8 | (f.function & 7) << 13);
        v.classCode = {kPciClassMassStorage, kPciSubclassRaid, 0};
        v.ctrlFuncType = f.type;
        v.status.isCurrentCtrlFunc = f.current;
        v.status.isSupervisor = f.supervisor;
        v.status.isEnabled = f.enabled;
        v.status.isIOCapable = f.ioCapable;
        simCopyText(reinterpret_cast<U8*>(v.name), sizeof v.name, f.name);
        // Every function of a controller carries the controller's serial number.
        simCopyText(v.serialNumber, sizeof v.serialNumber, c.serialNumber);
        values.push_back(v);
        QK8_CTRL_FUNC_INFO p{};
        simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(p.header), sizeof p);
        p.pciSegment = 0xFFFF;
        p.bdf = 0xFFFF;
        p.status.isCurrentCtrlFunc = 1;
        p.ref.qkCtrlFuncRef.ctrlFuncId = 0xFF;
        p.ctrlFuncType = 0xFF;
        p.status.isSupervisor = p.status.isEnabled = p.status.isIOCapable = 1;
        p.name[0] = static_cast<char>(0xFF);
        p.serialNumber[0] = 0xFF;
        populated.push_back(p);
    }
    d.putArray(2, values);
    d.putArray(3, populated);
    // The controller's reduced identity, reported even when its information is not.
    QK8_CTRL_LIMITED_INFO limited{};
    limited.ref.ref = c.ref;
    limited.oem = static_cast<U8>(c.staticInfo.get("oem"));
    d.put(4, limited);
    QK8_CTRL_LIMITED_INFO populatedLimited{};
    populatedLimited.ref.ref = 0xFFFFFFFF;
    populatedLimited.oem = 0xFF;
    d.put(5, populatedLimited);
}

// The personalities the controller can take; the one its firmware runs is current.
// The other may be chosen while the controller holds no configuration: an HBA has no
// virtual drive, array or spare to keep.
U32 personalityFlags(const SimDcmd& d, U8 id)
{
    const bool raid = simIsRaid(d.inst);
    const bool current = (id == QK8_PERSONALITY_RAID) == raid;
    U32 flags = current ? QK8_PERSONALITY_CURRENT : 0;
    if (!current && !d.ctrl.holdsConfiguration())
        flags |= QK8_PERSONALITY_MUTABLE | QK8_PERSONALITY_MUTABLE_WITH_FORCE;
    if (d.ctrl.features.requestedPersonality == id)
        flags |= QK8_PERSONALITY_REQUESTED;
    return flags;
}

void personalities(SimDcmd& d)
{
    std::vector<QK8_CTRL_PERSONALITY_INFO> list;
    for (const auto& [id, name] :
         {std::pair<U8, const char*>{QK8_PERSONALITY_RAID, "RAID"}, {QK8_PERSONALITY_HBA, "HBA"}}) {
        QK8_CTRL_PERSONALITY_INFO e{};
        simRegularHeader(e.header, sizeof e);
        e.personality = id;
        e.flags = personalityFlags(d, id);
        simCopyText(e.name, sizeof e.name, name);
        list.push_back(e);
    }
    d.putArray(2, list);
}

// Bytes 4-5 the personality, byte 6 force: refused unless the change is allowed so.
void personalitySet(SimDcmd& d)
{
    constexpr U8 kIdByte = 4;
    const U16 id = d.s(kIdByte / 2);
    const bool force = d.b(6) != 0;
    // A refusal points at the personality it will not take.
    if (id != QK8_PERSONALITY_RAID && id != QK8_PERSONALITY_HBA) {
        simRefuseMailbox(d, kIdByte, 2);
        return;
    }
    const U32 flags = personalityFlags(d, static_cast<U8>(id));
    if (!(flags & QK8_PERSONALITY_CURRENT) && d.ctrl.holdsConfiguration()) {
        d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_WITH_CONFIG);
        return;
    }
    if (!(flags & QK8_PERSONALITY_MUTABLE) && !(force && (flags & QK8_PERSONALITY_MUTABLE_WITH_FORCE))) {
        simRefuseMailbox(d, kIdByte, 2);
        return;
    }
    // Taken on the next start: requested until then, after a controller reset.
    d.ctrl.features.requestedPersonality = static_cast<U8>(id);
    d.changed = true;
    d.withInfo(QK8_DCMD_STAT_EXT_CTRL_RESET_REQUIRED);
}

}  // namespace

bool simRefusedForPersonality(SimDcmd& d)
{
    const U8 requested = d.ctrl.features.requestedPersonality;
    if (!requested || requested == QK8_PERSONALITY_RAID)
        return false;
    d.refuse(QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL);
    return true;
}

bool simStartRequestedPersonality(SimController& c)
{
    SimFeatures& f = c.features;
    if (!f.requestedPersonality)
        return false;
    f.personality = f.requestedPersonality;
    f.requestedPersonality = 0;
    return true;
}

namespace {

void hostInformation(SimDcmd& d)
{
    QK8_HOST_INFO h{};
    h.ref.ref = d.ctrl.ref;
    h.pciSlotNumber = d.ctrl.board.pciSlot;
    h.supportDriverVersion = 1;
    simCopyText(h.driverVersion, sizeof h.driverVersion, d.inst.driverVersion);
    h.pciSegment = static_cast<U16>(d.inst.pciSegment);
    h.supportpciSegment = 1;
    h.EKMStatus = d.ctrl.features.platformSecurity.ekmStatus;
    d.put(2, h);
}

void nvCacheInformation(SimDcmd& d)
{
    const SimNvCache& c = d.ctrl.features.nvCache;
    QK8_NVCACHE_INFO n{};
    n.ref.ref = d.ctrl.ref;
    n.totalCapacity = c.capacity;
    n.badBlockCapacity = c.badBlocks;
    n.capacityUnits = c.units;
    n.badBlockConsumptionPercentage = c.consumed;
    d.put(2, n);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_CTRL_INFO_GET, controllerInfo, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_PROPERTIES_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_PROPERTIES_SET, propertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_CMD_TIMEOUTS_GET, commandTimeouts, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_FUNC_INFO_GET, functionInfo, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_FACTORY_DEFAULTS_SET, factoryDefaults, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_FACTORY_REPURPOSE, factoryDefaults, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_NVCACHE_FLASH_ERASE, flashErase, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_PERSONALITY_GET, personalities, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_PERSONALITY_SET, personalitySet, SIM_DCMD_CHANGES},
    {QK8_DCMD_CTRL_HOST_INFO_GET, hostInformation, SIM_DCMD_READS},
    {QK8_DCMD_CTRL_NVCACHE_INFO_GET, nvCacheInformation, SIM_DCMD_READS},
};

}  // namespace

std::span<const SimDcmdRow> simControllerDcmds()
{
    return kRows;
}

U32 simStaticInfo(const SimInstance& inst, std::string_view name)
{
    if (inst.ctrl.staticInfo.has(name))
        return inst.ctrl.staticInfo.get(name);
    for (const SimFieldDefault& d : staticDefaults(inst))
        if (d.name == name)
            return d.value;
    return 0;
}
