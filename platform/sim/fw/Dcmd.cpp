// The DCMD of the simulated firmware: access to the request's buffers, the encoding
// helpers every handler shares, and the opcode -> handler table made of the rows of
// each family.
#include "platform/sim/fw/Dcmd.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "platform/sim/fw/DcmdRecords.h"
#include "wire/Address.h"
#include "wire/qk8/Status.h"

SimDcmd::SimDcmd(SimInstance& i, const AK8_RAID_MGMT_REQUEST& r, const AK8_DRV_BUF_ENTRY* entries, U32 count)
    : inst(i), ctrl(i.ctrl), req(r), entries_(entries), count_(count), moved_(count > 3 ? count - 3 : 0, 0)
{
    // Data the caller sends counts as moved whatever the firmware makes of it.
    for (U32 e = 3; e < count_; ++e)
        if (entries_[e].entry.type == AK8_BUF_TYPE_DATA_OUT && entries_[e].entry.address)
            moved_[e - 3] = entries_[e].entry.length;
}

// Data entries follow the request, response and reply entries; entry 3 + k is
// request buffer k + 1.
U8* SimDcmd::readBuffer(U32 k, U32& room) const
{
    U32 e = k + 2;
    if (k < 1 || e >= count_)
        return nullptr;
    const AK8_BUF_ENTRY& b = entries_[e].entry;
    if (b.type != AK8_BUF_TYPE_DATA_IN || !b.address || !b.length)
        return nullptr;
    room = b.length;
    return at<U8>(b.address);
}

const U8* SimDcmd::sentBuffer(U32 k, U32& length) const
{
    U32 e = k + 2;
    if (k < 1 || e >= count_)
        return nullptr;
    const AK8_BUF_ENTRY& b = entries_[e].entry;
    if (b.type != AK8_BUF_TYPE_DATA_OUT || !b.address || !b.length)
        return nullptr;
    length = b.length;
    return at<U8>(b.address);
}

void SimDcmd::put(U32 k, void* record, U32 size)
{
    simRegularHeader(*static_cast<QK8_API_HEADER*>(record), size);
    putRaw(k, record, size);
}

void SimDcmd::putRaw(U32 k, const void* record, U32 size)
{
    U32 room = 0;
    U8* out = readBuffer(k, room);
    if (!out)
        return;
    U32 n = std::min(room, size);
    memcpy(out, record, n);
    moved_[k - 1] = n;
}

void SimDcmd::putArray(U32 k, U32 elementSize, U32 count, const U8* elements)
{
    // An injected count: the firmware holds that many elements, the last repeated.
    auto more = inst.arrayCountByOpcode.find(req.opCode);
    std::vector<U8> repeated;
    if (more != inst.arrayCountByOpcode.end() && count > 0 && more->second > count) {
        repeated.assign(elements, elements + static_cast<size_t>(count) * elementSize);
        for (U32 i = count; i < more->second; ++i)
            repeated.insert(repeated.end(), elements + static_cast<size_t>(count - 1) * elementSize,
                            elements + static_cast<size_t>(count) * elementSize);
        count = more->second;
        elements = repeated.data();
    }
    U32 room = 0;
    U8* out = readBuffer(k, room);
    if (!out)
        return;
    QK8_ARRAY_HEADER h{};
    U32 fit = room >= sizeof h && elementSize ? std::min<U32>(count, (room - sizeof h) / elementSize) : 0;
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, AK8_API_BUFFER_STATUS_SUCCESS);
    h.availableNumberOfElements = static_cast<U16>(count);
    h.numberOfArrayElements = static_cast<U16>(fit);
    h.sizeOfEachElementInBytes = static_cast<U16>(elementSize);
    U32 head = std::min<U32>(room, sizeof h);
    memcpy(out, &h, head);
    if (fit)
        memcpy(out + sizeof h, elements, static_cast<size_t>(fit) * elementSize);
    moved_[k - 1] = head + fit * elementSize;
}

void SimDcmd::putBitmap(U32 k, U32 validBits, const std::vector<U32>& bits)
{
    U32 room = 0;
    U8* out = readBuffer(k, room);
    if (!out)
        return;
    std::vector<U8> bm(qk8BitmapBytes(validBits), 0);
    auto* map = reinterpret_cast<QK8_BITMAP*>(bm.data());
    map->numberOfValidBits = static_cast<U16>(validBits);
    for (U32 bit : bits)
        if (bit < validBits)
            qk8BitmapSet(map, bit);
    U32 n = std::min<U32>(room, static_cast<U32>(bm.size()));
    memcpy(out, bm.data(), n);
    moved_[k - 1] = n;
}

namespace {

// The object kinds a stale reference names in its extended status.
enum : U8 { kSeqLogicalDrive = 1, kSeqDevice = 2, kSeqArray = 3 };

// Found and current, or refused: not found with the reference's id, stale with the
// object's own sequence number.
template <typename T>
T* current(SimDcmd& d, T* found, U16 id, U16 seq, U16 foundSeq, U8 kind)
{
    if (!found) {
        d.refuseNotFound(id);
        return nullptr;
    }
    if (seq != foundSeq) {
        simRefuseSequence(d, kind, id, foundSeq);
        return nullptr;
    }
    return found;
}

}  // namespace

SimDrive* SimDcmd::driveById(SimController& in, U16 id)
{
    SimDrive* drv = in.drive(id);
    if (!drv || !in.present(*drv)) {
        refuseNotFound(id);
        return nullptr;
    }
    return drv;
}

SimDrive* SimDcmd::drive(SimController& in, QK8_REF ref)
{
    SimDrive* drv = driveById(in, ref.qkDevRef.persistentId);
    return drv ? current(*this, drv, drv->id, ref.qkDevRef.seqNum, drv->seq, kSeqDevice) : nullptr;
}

SimEnclosure* SimDcmd::enclosure(QK8_REF ref)
{
    SimEnclosure* e = ctrl.enclosure(ref.qkDevRef.persistentId);
    return current(*this, e, ref.qkDevRef.persistentId, ref.qkDevRef.seqNum, e ? e->seq : 0, kSeqDevice);
}

SimArray* SimDcmd::array(SimController& in, QK8_REF ref)
{
    SimArray* a = in.array(ref.qkArrRef.index);
    return current(*this, a, ref.qkArrRef.index, ref.qkArrRef.seqNum, a ? a->seq : 0, kSeqArray);
}

SimVirtualDrive* SimDcmd::virtualDrive(SimController& in, QK8_REF ref)
{
    SimVirtualDrive* vd = in.virtualDrive(ref.qkDevRef.persistentId);
    return current(*this, vd, ref.qkDevRef.persistentId, ref.qkDevRef.seqNum, vd ? vd->seq : 0, kSeqLogicalDrive);
}

void SimDcmd::refuse(U16 status, U32 ext0, U32 ext1)
{
    // A hardware error always says what failed, for its text is made from that alone:
    // one given no reason is the controller's own bus.
    if (status == QK8_DCMD_STAT_HW_ERROR && (ext0 & 0xFFFF) == 0)
        ext0 |= QK8_DCMD_STAT_EXT_PCI_ERROR;
    fwStatus_ = status;
    ext0_ = ext0;
    ext1_ = ext1;
    for (U32 e = 3; e < count_; ++e)
        if (entries_[e].entry.type != AK8_BUF_TYPE_DATA_OUT)
            moved_[e - 3] = 0;
    changed = false;
}

void SimDcmd::refuseNotFound(U16 id)
{
    QK8_DCMD_STAT_EXT_DATA ext{};
    ext.deviceNotFound.value = id;
    refuse(QK8_DCMD_STAT_DEVICE_NOT_FOUND, ext.w[0], ext.w[1]);
}

void SimDcmd::finish(U8* response, U32 responseLength) const
{
    auto* r = reinterpret_cast<AK8_RAID_MGMT_RESPONSE*>(response);
    U32 room = responseLength >= 28 ? (responseLength - 28) / 4 + 1 : 0;
    U32 n = std::min<U32>(room, static_cast<U32>(moved_.size()));
    for (U32 i = 0; i < n; ++i)
        memcpy(response + 28 + 4 * i, &moved_[i], 4);
    r->numTransferLengths = static_cast<U8>(n);
    r->fwStatus = fwStatus_;
    r->fwExtStatus0 = ext0_;
    r->fwExtStatus1 = ext1_;
}

std::span<const SimDcmdFamily> simDcmdFamilies()
{
    static const SimDcmdFamily kFamilies[] = {
        simControllerDcmds, simQueryDcmds,    simDriveDcmds,        simConfigDcmds,  simEnclosureDcmds,
        simPdiDcmds,        simDeviceDcmds,   simConfigChangeDcmds, simForeignDcmds, simScheduleDcmds,
        simSecurityDcmds,   simFunctionDcmds, simSnapdumpDcmds,     simPerfMonDcmds, simDriveOpDcmds,
        simEnergyPackDcmds, simPhyDcmds,
    };
    return kFamilies;
}

const SimDcmdRow* simFindDcmd(U32 opcode)
{
    // Every request looks its row up: the rows sorted by opcode once, the first family's
    // row first where two families give one opcode.
    static const std::vector<const SimDcmdRow*> byOpcode = [] {
        std::vector<const SimDcmdRow*> rows;
        for (SimDcmdFamily family : simDcmdFamilies())
            for (const SimDcmdRow& row : family())
                rows.push_back(&row);
        std::stable_sort(rows.begin(), rows.end(),
                         [](const SimDcmdRow* a, const SimDcmdRow* b) { return a->opcode < b->opcode; });
        return rows;
    }();
    auto it = std::lower_bound(byOpcode.begin(), byOpcode.end(), opcode,
                               [](const SimDcmdRow* row, U32 op) { return row->opcode < op; });
    return it != byOpcode.end() && (*it)->opcode == opcode ? *it : nullptr;
}

void simRegularHeader(QK8_API_HEADER& h, U32 size)
{
    qk8SetRegularHeader(h, size);
    h.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_REGULAR, AK8_API_BUFFER_STATUS_SUCCESS);
}

void simEncodeFields(void* record, const QK8_FIELD_TABLE& table, const SimFieldValues& values)
{
    simEncodeFields(record, table, values, {});
}

void simEncodeFields(void* record, const QK8_FIELD_TABLE& table, const SimFieldValues& values,
                     std::span<SimFieldDefault> defaults)
{
    auto encode = [&](std::string_view name, U32 value) {
        if (const QK8_FIELD* f = qk8FindField(table, name))
            qk8SetField(record, *f, value);
    };
    std::sort(defaults.begin(), defaults.end(),
              [](const SimFieldDefault& a, const SimFieldDefault& b) { return std::strcmp(a.name, b.name) < 0; });
    auto d = defaults.begin();
    const std::less_equal<const QK8_FIELD*> notAfter;
    for (const SimFieldValues::Value& v : values) {
        const char* name = v.field->name;
        int order = 1;  // of the name against the next default's
        for (; d != defaults.end() && (order = std::strcmp(name, d->name)) > 0; ++d)
            encode(d->name, d->value);
        if (d != defaults.end() && order == 0)
            ++d;  // given: its default does not apply
        // Values read for this table hold their field; others are found by name.
        if (notAfter(table.fields, v.field) && !notAfter(table.fields + table.count, v.field))
            qk8SetField(record, *v.field, v.value);
        else
            encode(name, v.value);
    }
    for (; d != defaults.end(); ++d)
        encode(d->name, d->value);
}

namespace {

// A field that holds another field of the table (a whole word over its flags).
bool holdsOthers(const QK8_FIELD_TABLE& table, const QK8_FIELD& f)
{
    U32 from = f.offset * 8u + f.bit, to = from + f.width;
    for (size_t i = 0; i < table.count; ++i) {
        const QK8_FIELD& o = table.fields[i];
        U32 a = o.offset * 8u + o.bit, b = a + o.width;
        if (&o != &f && a >= from && b <= to && o.width < f.width)
            return true;
    }
    return false;
}

}  // namespace

SimFieldValues simDecodeFields(const void* record, const QK8_FIELD_TABLE& table)
{
    SimFieldValues v;
    for (size_t i = 0; i < table.count; ++i) {
        const QK8_FIELD& f = table.fields[i];
        if (holdsOthers(table, f))
            continue;
        U32 x = qk8GetField(record, f);
        if (x)
            v.set(*qk8FindField(table, f.name), x);
    }
    return v;
}

void simMaskCopy(void* record, U32 size, const QK8_FIELD_TABLE& table, const std::vector<std::string>& cleared)
{
    const bool none = std::find(cleared.begin(), cleared.end(), "*") != cleared.end();
    memset(static_cast<U8*>(record) + sizeof(QK8_API_HEADER), none ? 0 : 0xFF, size - sizeof(QK8_API_HEADER));
    for (const std::string& name : cleared)
        if (const QK8_FIELD* f = qk8FindField(table, name))
            qk8SetField(record, *f, 0);
    for (const std::string& name : cleared)
        if (name.starts_with('!'))
            if (const QK8_FIELD* f = qk8FindField(table, std::string_view(name).substr(1)))
                qk8SetField(record, *f, f->width >= 32 ? 0xFFFFFFFFu : (1u << f->width) - 1);
}

void simCopyText(U8* dst, size_t room, const std::string& text)
{
    memset(dst, 0, room);
    memcpy(dst, text.data(), std::min(room, text.size()));
}

void simSetField(void* record, const QK8_FIELD_TABLE& table, const char* name, U32 value)
{
    if (const QK8_FIELD* f = qk8FindField(table, name))
        qk8SetField(record, *f, value);
}

QK8_REF simDevRef(U16 id, U16 seq)
{
    QK8_REF r;
    r.qkDevRef.persistentId = id;
    r.qkDevRef.seqNum = seq;
    return r;
}
