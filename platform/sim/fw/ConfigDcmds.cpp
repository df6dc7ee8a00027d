// Configuration and logical-drive requests of the simulated firmware: the whole
// configuration (arrays, their drives, logical drives, spans, spares and their maps)
// and all records of one logical drive, by target id (mailbox s[0]).
#include <algorithm>

#include "platform/sim/dev/SimDevices.h"
#include "platform/sim/fw/Dcmd.h"
#include "platform/sim/fw/DcmdRecords.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Config.h"
#include "wire/qk8/Drive.h"
#include "wire/qk8/LogicalDrive.h"
#include "wire/qk8/Status.h"

namespace {

// Builds reply records from the controller model and puts them into numbered buffers. The
// whole-configuration request runs the record builders over every array, logical drive and spare;
// the single-drive request runs the logical-drive builders for one target id. Records point at
// each other through references that pair an index or id with a sequence number, so both ends of a
// link must come from the same reference helpers. The model is only read here, and the handlers
// are reached through the row table at the end.
constexpr U8 kArrayStateOptimal = 3;
constexpr U8 kRlqParity = 3;
constexpr U32 kDefaultStripKiB = 256;
// Only the first 20 bytes are filled: 16 of name and 4 of creation time. The other 12 stay zero.
constexpr U32 kLdVpdBytes = 32;

QK8_REF arrayRef(const SimArray& a)
{
    QK8_REF r;
    r.qkArrRef.index = a.index;
    r.qkArrRef.seqNum = a.seq;
    return r;
}

// An id that finds no drive still gives a usable reference: that id with sequence number 0. The
// maps rely on this for rows whose member is gone.
QK8_REF driveRef(const SimController& c, U16 id)
{
    const SimDrive* d = c.drive(id);
    return simDevRef(id, d ? d->seq : 0);
}

// The AUs of a drive as the maps name them: those the firmware describes in the drive
// AU information (at least one), or one for a member whose drive is gone.
std::vector<QK8_PD_AU_REF> ausOf(const SimController& c, U16 id)
{
    const SimDrive* d = c.drive(id);
    if (!d) {
        QK8_PD_AU_REF r{};
        r.ref = driveRef(c, id);
        return {r};
    }
    SimDeviceRef dev;
    dev.kind = SimDeviceRef::Drive;
    dev.drive = d;
    dev.target.persistentId = id;
    std::vector<QK8_PD_AU_REF> out;
    // A drive with no described AU still gets one, index 0; a drive with three gets indexes 0, 1
    // and 2.
    for (U32 i = 0; i < std::max<U32>(1, simDescribedAus(c, dev)); ++i)
        out.push_back(simAuRef(dev, d->seq, i));
    return out;
}

// Gives one record per AU of each member, in row order. Three rows, of which two hold drives with
// two AUs and one is lost, give 2 + 2 + 1 = 5 records.
std::vector<QK8_QKARRAY_PD_AU_MAP> auMap(const SimController& c, const SimArray& a)
{
    std::vector<QK8_QKARRAY_PD_AU_MAP> out;
    for (size_t row = 0; row < a.rows(); ++row) {
        U16 id = a.memberAt(row);
        const SimDrive* d = c.drive(id);
        // A drive out of reach is treated as a lost one, and both variables must change for that:
        // the id decides which AUs are named, the pointer decides their status. The drive map in
        // simPutConfiguration applies the same test, which keeps the two maps in agreement.
        if (d && !c.reached(*d)) {
            id = 0xFFFF;
            d = nullptr;
        }
        for (const QK8_PD_AU_REF& au : ausOf(c, id)) {
            QK8_QKARRAY_PD_AU_MAP m{};
            m.pdAuRef = au;
            m.arrayRef = arrayRef(a);
            m.pdAuStatus = d ? simAuStatus(d->state) : static_cast<U16>(QK8_PD_AU_STATUS_MISSING);
            out.push_back(m);
        }
    }
    return out;
}

// The AU map of a logical drive: that of each of its arrays, in span order.
std::vector<QK8_QKARRAY_PD_AU_MAP> vdAuMap(const SimController& c, const SimVirtualDrive& vd)
{
    std::vector<QK8_QKARRAY_PD_AU_MAP> maps;
    // An index that finds no array adds nothing here, while spansOf still gives it a span, so the
    // two results can't be matched by position.
    for (U16 index : simVdArrays(vd))
        if (const SimArray* a = c.array(index)) {
            std::vector<QK8_QKARRAY_PD_AU_MAP> m = auMap(c, *a);
            maps.insert(maps.end(), m.begin(), m.end());
        }
    return maps;
}

// The reported state is constant; lost or failed members show only in the drive and AU maps.
QK8_QKARRAY arrayRecord(const SimController& c, const SimArray& a)
{
    QK8_QKARRAY r{};
    simRegularHeader(r.header, sizeof r);
    r.ref = arrayRef(a);
    // The first logical drive on the array supplies the RAID level and strip for every size below.
    // An empty array is measured at level 0 with the default strip.
    const SimVirtualDrive* vd = simFirstVdOn(c, a.index);
    U32 strip = vd ? vd->stripKiB : kDefaultStripKiB;
    r.stripSize = simStripCode(strip);
    r.state = kArrayStateOptimal;
    SimGeometry g;
    std::string why;
    // If the geometry can't be worked out, the block size and both sizes keep the zeros set at the
    // start, and the reason text is dropped.
    if (simGeometry(c, a, vd ? vd->raid : 0, strip, g, why)) {
        r.userDataBlockSize = static_cast<U16>(g.blockSize);
        // The spans of one drive grow together: an array uses no more than the
        // shortest array its drives span.
        U64 usable = g.extentBlocks;
        // With arrays of 1000 and 800 blocks under one logical drive, both report 800. An array
        // whose own geometry fails is left out of the minimum.
        SimGeometry other;
        if (vd)
            for (U16 x : simVdArrays(*vd))
                if (const SimArray* s = c.array(x); s && simGeometry(c, *s, vd->raid, strip, other, why))
                    usable = std::min(usable, other.extentBlocks);
        r.sizeInBlocksPerAu = usable;
        // The maximum comes from the same calculation with the array's stored extent cleared. That
        // is done on a copy because the model must keep its extent.
        SimArray whole = a;
        whole.extentBlocks = 0;
        SimGeometry most;
        r.maxSizeInBlocksPerAu = simGeometry(c, whole, vd ? vd->raid : 0, strip, most, why) ? most.extentBlocks : 0;
    }
    return r;
}

QK8_LD_INFO ldInfo(const SimController& c, const SimVirtualDrive& vd)
{
    QK8_LD_INFO r{};
    simRegularHeader(r.header, sizeof r);
    r.ref = simDevRef(vd.targetId, vd.seq);
    // Its place among the drives on its array, in block order.
    U8 position = 0;
    // Counts the other drives that start lower on the same first array, whatever their order in
    // the list: with starts at 0, 1000 and 5000, the last gets position 2.
    for (const SimVirtualDrive& o : c.virtualDrives)
        if (&o != &vd && o.array == vd.array && o.startBlock < vd.startBlock)
            ++position;
    r.positionInArray = position;
    const SimArray* a = c.array(vd.array);
    // The first listed member stands for the whole array. With no array, no members or an unknown
    // drive, the block size falls back to 512.
    const SimDrive* first = a && !a->drives.empty() ? c.drive(a->drives[0]) : nullptr;
    r.userDataBlockSize = static_cast<U16>(first ? first->blockSize : 512);
    r.sizeInBlocks = vd.sizeBlocks;
    return r;
}

// Reports the configured settings; ldParameters reports what is in effect, which can differ for
// the cache policy.
QK8_LD_PROPERTIES ldProperties(const SimVirtualDrive& vd)
{
    QK8_LD_PROPERTIES r{};
    simRegularHeader(r.header, sizeof r);
    r.ref = simDevRef(vd.targetId, vd.seq);
    simCopyText(r.name, sizeof r.name, vd.name);
    r.cachePolicy = vd.cachePolicy;
    r.diskCachePolicy = vd.diskCache;
    r.psPolicy = vd.psPolicy;
    r.noBGI = vd.noBgi ? 1 : 0;
    simSetField<kQk8LdPropertiesFieldTable>(&r, "unmapEnabled", vd.unmap);
    simSetField<kQk8LdPropertiesFieldTable>(&r, "wsUnmapEnabled", vd.wsUnmap);
    simSetField<kQk8LdPropertiesFieldTable>(&r, "cacheBypassMode", vd.cacheBypassMode);
    simSetField<kQk8LdPropertiesFieldTable>(&r, "cacheBypassIOSize", vd.cacheBypassSize);
    return r;
}

QK8_LD_PARAMETERS ldParameters(const SimController& c, const SimVirtualDrive& vd)
{
    QK8_LD_PARAMETERS r{};
    simRegularHeader(r.header, sizeof r);
    r.ref = simDevRef(vd.targetId, vd.seq);
    const SimArray* a = c.array(vd.array);
    // Rows include lost members, so a mirror that has lost a drive keeps its drive count and its
    // reported level.
    size_t drives = a ? a->rows() : 0;
    // Level 1 on two drives is reported as it is; on four drives it becomes the spanned form.
    // Other levels pass through unchanged.
    r.PRL = vd.raid == QK8_PRL_RAID1 && drives > 2 ? QK8_PRL_RAID1_SPANNED : vd.raid;
    r.RLQ = vd.raid == 5 || vd.raid == 6 ? kRlqParity : 0;
    r.SRL = 0;
    r.stripSize = simStripCode(vd.stripKiB);
    r.startBlock = simVdStartBlock(c, vd);
    // An expansion under way already holds the blocks it grows into on every drive.
    r.numBlocks = simVdHeldBlocksPerDrive(c, vd);
    r.numDrivesPerSpan = static_cast<U16>(drives);
    // The first array is not among the listed spans, hence the 1: two further spans give a depth
    // of 3.
    r.spanDepth = static_cast<U8>(1 + vd.spans.size());
    r.state = vd.state;
    // 0xFF marks that no separate current policy is held, and the configured one is then reported.
    r.currentCachePolicy = vd.currentCachePolicy != 0xFF ? vd.currentCachePolicy : vd.cachePolicy;
    r.currentPSPolicy = vd.psPolicy;
    r.currentAccessPolicy = vd.access;
    r.accessPolicyStatus = vd.state == QK8_LD_STATE_OFFLINE ? QK8_LD_ACCESS_STATUS_LD_OFFLINE : QK8_LD_ACCESS_STATUS_OK;
    bool morphing = std::any_of(vd.operations.begin(), vd.operations.end(),
                                [](const SimOperation& op) { return op.kind == QK8_LD_OPERATION_OCE; });
    simSetField<kQk8LdParametersFieldTable>(&r, "status.isConsistent", vd.consistent);
    simSetField<kQk8LdParametersFieldTable>(&r, "status.isMorphing", morphing);
    // A drive on secured members only is encrypted by them.
    bool members = false, secured = true;
    for (U16 index : simVdArrays(vd))
        if (const SimArray* x = c.array(index))
            for (U16 id : x->drives) {
                const SimDrive* drv = c.drive(id);
                members = true;
                // One unsecured member, or one whose drive can't be found, clears the flag for
                // good.
                secured = secured && drv && drv->security.secured;
            }
    // The flag starts out true, so without the member check a logical drive with no members would
    // be reported as encrypted.
    if (members && secured)
        r.encryptionType = QK8_LD_ENCRYPTION_TYPE_SED;
    // What the drive runs with: the settings of its properties.
    simSetField<kQk8LdParametersFieldTable>(&r, "characteristics.unmapEnabled", vd.unmap);
    simSetField<kQk8LdParametersFieldTable>(&r, "characteristics.wsUnmapEnabled", vd.wsUnmap);
    simSetField<kQk8LdParametersFieldTable>(&r, "characteristics.cacheBypassMode", vd.cacheBypassMode);
    simSetField<kQk8LdParametersFieldTable>(&r, "characteristics.cacheBypassIOSize", vd.cacheBypassSize);
    simSetField<kQk8LdParametersFieldTable>(&r, "status.isCachePreserved", vd.pinnedCache);
    simSetField<kQk8LdParametersFieldTable>(&r, "status.badBlocksExist",
                                            vd.badBlocksCorrected != 0 || vd.badBlocksUncorrected != 0);
    // The units each drive gives the drive (all a member's described units).
    size_t perDrive = 1;
    // Takes the largest count among the members: drives with 1, 1 and 2 units give 2. The result
    // is never below 1.
    for (U16 index : simVdArrays(vd))
        if (const SimArray* x = c.array(index))
            for (U16 id : x->drives)
                perDrive = std::max(perDrive, ausOf(c, id).size());
    r.numAUs = static_cast<U8>(perDrive);
    // The function the drive is mapped to; 0xFF none.
    r.ctrlFuncId = 0xFF;
    // If several functions map to this target, the last one in the map's order is reported.
    for (const auto& [function, target] : c.features.functions.ldMap)
        if (target == vd.targetId)
            r.ctrlFuncId = function;
    return r;
}

// One span per array of the drive, in span order.
std::vector<QK8_SPAN> spansOf(const SimController& c, const SimVirtualDrive& vd)
{
    std::vector<QK8_SPAN> out;
    // An index that finds no array still produces a span, with a zero array reference, so later
    // spans keep their place in the list.
    for (U16 index : simVdArrays(vd)) {
        QK8_SPAN s{};
        if (const SimArray* a = c.array(index))
            s.arrayRef = arrayRef(*a);
        s.ldRef = simDevRef(vd.targetId, vd.seq);
        out.push_back(s);
    }
    return out;
}

// The vital product data of a logical drive: its 16-byte NAA name (NAA 6 under the
// controller's SAS address, then its identity, which no property change moves) and its creation
// time (big-endian, bytes 16-19 of the data; 0 when none is kept).
struct LdVpd {
    QK8_API_HEADER header;
    U8 data[kLdVpdBytes];
};

LdVpd ldVpd(const SimController& c, const SimVirtualDrive& vd)
{
    LdVpd v{};
    simRegularHeader(v.header, sizeof v);
    // Replaces the size with that of the data alone, without the header. It must follow
    // simRegularHeader, which is given the size of the whole record.
    v.header.availableSizeInBytes = kLdVpdBytes;
    U64 naa = simVdNaa(c, vd);
    U64 ext = vd.identity;
    // Most significant byte first: an identity of 0x0102030405060708 puts 01 in byte 8 and 08 in
    // byte 15.
    for (int i = 0; i < 8; ++i) {
        v.data[i] = static_cast<U8>(naa >> (56 - 8 * i));
        v.data[8 + i] = static_cast<U8>(ext >> (56 - 8 * i));
    }
    for (int i = 0; i < 4; ++i)
        v.data[16 + i] = static_cast<U8>(vd.createdAt >> (24 - 8 * i));
    return v;
}

}  // namespace

// Returns the first match in the model's list order, or null for an array without logical drives.
// The pointer leads into that list, so it must not be kept across a change to it.
const SimVirtualDrive* simFirstVdOn(const SimController& c, U16 array)
{
    for (const SimVirtualDrive& vd : c.virtualDrives)
        if (simOnArray(vd, array))
            return &vd;
    return nullptr;
}

// Gathers every list before putting any buffer. Empty lists are put as well, so each buffer number
// keeps its meaning whatever the configuration holds.
void simPutConfiguration(SimDcmd& d, const SimController& c)
{
    std::vector<QK8_QKARRAY> arrays;
    std::vector<QK8_QKARRAY_PD_MAP> pdMap;
    std::vector<QK8_QKARRAY_PD_AU_MAP> auMaps;
    for (const SimArray& a : c.arrays) {
        arrays.push_back(arrayRecord(c, a));
        // Members in row order; a lost member keeps its row with its place and no drive.
        for (size_t row = 0; row < a.rows(); ++row) {
            const SimLostMember* lost = nullptr;
            const U16 member = a.memberAt(row, &lost);
            const SimDrive* drv = c.drive(member);
            // A member the controller does not reach is missing from its row, as a lost one.
            const bool there = drv && c.reached(*drv);
            QK8_QKARRAY_PD_MAP m{};
            m.arrayRef = arrayRef(a);
            m.pdRef = driveRef(c, there ? member : 0xFFFF);
            // The place comes from the drive even when it is out of reach, then from the
            // lost-member record, and last falls back to 0xFFFF and slot 0. The row can thus say
            // where a missing drive belongs.
            m.enclPersistentId = drv ? drv->enclosure : (lost ? lost->enclosure : 0xFFFF);
            m.slot = drv ? drv->slot : (lost ? lost->slot : 0);
            m.pdState = there ? simPdStateCode(drv->state) : static_cast<U16>(QK8_PD_STATE_UNKNOWN);
            pdMap.push_back(m);
        }
        std::vector<QK8_QKARRAY_PD_AU_MAP> m = auMap(c, a);
        auMaps.insert(auMaps.end(), m.begin(), m.end());
    }
    std::vector<QK8_LD_INFO> infos;
    std::vector<QK8_LD_PROPERTIES> props;
    std::vector<QK8_LD_PARAMETERS> params;
    std::vector<QK8_SPAN> spans;
    std::vector<LdVpd> vpds;
    // The four record lists get one entry per logical drive in the same order. Spans can add
    // several per drive, so they are matched by their drive reference.
    for (const SimVirtualDrive& vd : c.virtualDrives) {
        vpds.push_back(ldVpd(c, vd));
        infos.push_back(ldInfo(c, vd));
        props.push_back(ldProperties(vd));
        params.push_back(ldParameters(c, vd));
        std::vector<QK8_SPAN> s = spansOf(c, vd);
        spans.insert(spans.end(), s.begin(), s.end());
    }
    std::vector<QK8_SPARE> spares;
    std::vector<QK8_SPARE_QKARRAY_MAP> spareMap;
    std::vector<QK8_SPARE_AU_QKARRAY_MAP> spareAuMap;
    for (const SimHotSpare& s : c.hotSpares) {
        // Skipping here leaves the spare out of all three spare lists, so no map entry names a
        // spare that is not listed.
        if (const SimDrive* drv = c.drive(s.drive); drv && !c.reached(*drv))
            continue;
        QK8_SPARE r{};
        simRegularHeader(r.header, sizeof r);
        r.pdRef = driveRef(c, s.drive);
        simSetField<kQk8SpareFieldTable>(&r, "spareType.isDedicated", s.dedicated);
        simSetField<kQk8SpareFieldTable>(&r, "spareType.isEnclAffinity", s.enclAffinity);
        spares.push_back(r);
        // A spare without listed arrays gets a spare record but no map entries. One with two
        // arrays and two AUs gets two array entries and four AU entries.
        for (U16 index : s.arrays) {
            const SimArray* a = c.array(index);
            if (!a)
                continue;
            spareMap.push_back({r.pdRef, arrayRef(*a)});
            for (const QK8_PD_AU_REF& au : ausOf(c, s.drive)) {
                QK8_SPARE_AU_QKARRAY_MAP m{};
                m.pdAuRef = au;
                m.associatedArrayRef = arrayRef(*a);
                m.pdAuStatus = QK8_PD_AU_STATUS_GOOD;
                spareAuMap.push_back(m);
            }
        }
    }
    d.putArray(2, arrays);
    d.putArray(3, pdMap);
    d.putArray(4, infos);
    d.putArray(5, props);
    d.putArray(6, params);
    d.putArray(7, spans);
    d.putArray(8, spares);
    d.putArray(9, spareMap);
    d.putArray(10, auMaps);
    d.putArray(11, spareAuMap);
    d.putArray(12, vpds);
}

namespace {

void configuration(SimDcmd& d)
{
    simPutConfiguration(d, d.ctrl);
}

// An unknown target id is refused before any buffer is put. The buffer numbers are this request's
// own: parameters go in 4 here but in 6 in the whole configuration.
void logicalDrive(SimDcmd& d)
{
    const SimController& c = d.ctrl;
    const SimVirtualDrive* vd = c.virtualDrive(d.s(0));
    if (!vd) {
        d.refuseNotFound(d.s(0));
        return;
    }
    QK8_LD_INFO info = ldInfo(c, *vd);
    d.putRaw(2, &info, sizeof info);
    QK8_LD_PROPERTIES props = ldProperties(*vd);
    d.putRaw(3, &props, sizeof props);
    QK8_LD_PARAMETERS params = ldParameters(c, *vd);
    d.putRaw(4, &params, sizeof params);
    d.putArray(5, spansOf(c, *vd));
    d.putArray(6, vdAuMap(c, *vd));
    LdVpd vpd = ldVpd(c, *vd);
    d.putRaw(7, &vpd, sizeof vpd);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_CFG_GET, configuration, SIM_DCMD_READS},
    {QK8_DCMD_LD_INFO_GET, logicalDrive, SIM_DCMD_READS},
};

}  // namespace

// The span views a static table, so callers may keep it for the life of the program.
std::span<const SimDcmdRow> simConfigDcmds()
{
    return kRows;
}
