// Snapdumps of the simulated firmware: stored dumps with their content, read piece
// by piece, on-demand dumps, clearing, the prepare step, enhanced settings, and the
// properties with their capabilities.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Snapdump.h"

namespace {

constexpr U32 kOnDemandBytes = 70000;
constexpr U16 kFunctionSpecific = 1u << 4;  // capabilities.ctrlFuncSpecificDebug

// Byte `offset` of a dump's content: a pattern of its place and the dump's id, so
// that a copy shows which dump and which piece each byte came from.
U8 contentAt(const SimSnapdump& s, U32 offset)
{
    return static_cast<U8>((static_cast<U64>(offset) + s.id) % 251);
}

SimSnapdumps* supported(SimDcmd& d)
{
    SimSnapdumps& s = d.ctrl.features.snapdumps;
    if (!s.supported) {
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, d.req.opCode);
        return nullptr;
    }
    return &s;
}

QK8_SNAPDUMP_INFO infoOf(const SimSnapdump& s)
{
    QK8_SNAPDUMP_INFO i{};
    simRegularHeader(i.header, sizeof i);
    i.snapDumpTime = s.time;
    i.snapDumpSizeInBytes = s.size;
    i.snapDumpId = s.id;
    i.snapDumpTrigger = s.trigger;
    i.snapDumpExtId = s.extId;
    return i;
}

void propertiesGet(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    if (!s)
        return;
    QK8_SNAPDUMP_PROPERTIES v{};
    v.ref.ref = d.ctrl.ref;
    v.maxPowerCyclePersistent = s->maxPowerCycles;
    v.capabilities = s->capabilities;
    d.put(2, v);
    QK8_SNAPDUMP_PROPERTIES pop{};
    pop.maxPowerCyclePersistent = 0xFF;
    pop.capabilities = 0x7F;
    d.put(3, pop);
    QK8_SNAPDUMP_PROPERTIES mod{};
    mod.maxPowerCyclePersistent = 0xFF;
    d.put(4, mod);
}

void propertiesSet(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    QK8_SNAPDUMP_PROPERTIES p;
    if (!s || !simSentRecord(d, 2, p))
        return;
    if (p.maxPowerCyclePersistent > 5) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    s->maxPowerCycles = p.maxPowerCyclePersistent;
    simChanged(d);
}

void list(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    if (!s)
        return;
    std::vector<QK8_SNAPDUMP_INFO> out;
    for (const SimSnapdump& x : s->stored)
        out.push_back(infoOf(x));
    d.putArray(2, out);
}

void data(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    QK8_SNAPDUMP_DATA_REQUEST r;
    if (!s || !simSentRecord(d, 2, r))
        return;
    auto it =
        std::find_if(s->stored.begin(), s->stored.end(), [&](const SimSnapdump& x) { return x.id == r.snapDumpId; });
    if (it == s->stored.end()) {
        d.refuse(QK8_DCMD_STAT_SNAPDUMP_NOT_PRESENT);
        return;
    }
    U32 room = 0;
    U8* out = d.readBuffer(3, room);
    if (!out || room < sizeof(QK8_API_HEADER) || r.requestedOffset > it->size) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    // A firmware may deliver shorter pieces, or claim more than it delivers.
    U32 n = std::min({r.requestedByteCount, it->size - r.requestedOffset, room - 8u, d.inst.snapdumpPieceBytes});
    std::vector<U8> rec(8 + n);
    simRegularHeader(*reinterpret_cast<QK8_API_HEADER*>(rec.data()), 8 + n + d.inst.snapdumpPieceExtra);
    for (U32 i = 0; i < n; ++i)
        rec[8 + i] = contentAt(*it, r.requestedOffset + i);
    d.putRaw(3, rec.data(), static_cast<U32>(rec.size()));
}

void clear(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    if (!s)
        return;
    if (s->stored.empty()) {
        d.refuse(QK8_DCMD_STAT_SNAPDUMP_NOT_PRESENT);
        return;
    }
    s->stored.clear();
    simChanged(d);
}

void onDemand(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    if (!s)
        return;
    s->prepared = false;  // the dump takes what the prepare step readied
    SimSnapdump x;
    x.id = s->nextId++;
    x.trigger = QK8_SNAPDUMP_TRIGGER_ONDEMAND;
    x.time = simControllerMs(d.ctrl);  // the controller's own clock
    x.size = kOnDemandBytes;
    s->stored.push_back(x);
    QK8_SNAPDUMP_INFO i = infoOf(x);
    d.putRaw(2, &i, sizeof i);
    // The functions the dump was taken for: those asked for that the function list
    // reports, the request marked taken (status 7) when the firmware does per-function
    // dumps; otherwise the answer stays untouched.
    U32 length = 0, room = 0;
    const U8* req = d.sentBuffer(4, length);
    U8* res = d.readBuffer(5, room);
    if (req && res && length >= sizeof(QK8_ARRAY_HEADER) && room >= sizeof(QK8_ARRAY_HEADER) &&
        (s->capabilities & kFunctionSpecific)) {
        QK8_ARRAY_HEADER h;
        memcpy(&h, req, sizeof h);
        const U32 asked = std::min<U32>(h.availableNumberOfElements, (length - sizeof h) / 4);
        std::vector<U32> taken;
        for (U32 i = 0; i < asked; ++i) {
            U32 id;
            memcpy(&id, req + sizeof h + 4 * i, 4);
            if (std::any_of(d.ctrl.functions.begin(), d.ctrl.functions.end(),
                            [&](const SimFunction& f) { return f.id == id && f.reported; }))
                taken.push_back(id);
        }
        std::vector<U8> out(room, 0);
        const U32 fit = std::min<U32>(static_cast<U32>(taken.size()), (room - sizeof h) / 4);
        QK8_ARRAY_HEADER r{};
        r.info = ak8HeaderInfo(AK8_API_HEADER_TYPE_ARRAY, 7);
        r.availableNumberOfElements = static_cast<U16>(fit);
        r.numberOfArrayElements = static_cast<U16>(taken.size());
        r.sizeOfEachElementInBytes = 4;
        memcpy(out.data(), &r, sizeof r);
        if (fit)
            memcpy(out.data() + sizeof r, taken.data(), 4 * fit);
        d.putRaw(5, out.data(), room);
    }
    simChanged(d);
}

// The enhanced settings: the fault code (mailbox word 1) whose dumps take the debug
// data sent, kept until cleared.
void enhanced(SimDcmd& d)
{
    SimSnapdumps* s = supported(d);
    if (!s)
        return;
    U32 length = 0;
    const U8* data = d.sentBuffer(2, length);
    QK8_API_HEADER h{};
    if (data && length >= sizeof h)
        memcpy(&h, data, sizeof h);
    if (!data || h.availableSizeInBytes <= sizeof h || h.availableSizeInBytes > length) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    s->enhancedFaultCode = d.w(1);
    s->enhancedDebugData.assign(data + sizeof h, data + h.availableSizeInBytes);
    simChanged(d);
}

void enhancedClear(SimDcmd& d)
{
    if (SimSnapdumps* s = supported(d)) {
        s->enhancedFaultCode = 0;
        s->enhancedDebugData.clear();
        simChanged(d);
    }
}

// The firmware gets ready for an on-demand dump and says so in its dynamic information.
void prepare(SimDcmd& d)
{
    if (SimSnapdumps* s = supported(d)) {
        s->prepared = true;
        simChanged(d);
    }
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_SNAPDUMP_PROP_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_SNAPDUMP_PROP_SET, propertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_STORED_SNAPDUMP_LIST_GET, list, SIM_DCMD_READS},
    {QK8_DCMD_SNAPDUMP_DATA_READ, data, SIM_DCMD_READS},
    {QK8_DCMD_STORED_SNAPDUMPS_CLEAR, clear, SIM_DCMD_CHANGES},
    {QK8_DCMD_ON_DEMAND_SNAPDUMP_TAKE, onDemand, SIM_DCMD_CHANGES},
    {QK8_DCMD_ENHANCED_SNAPDUMP_SETTINGS_SET, enhanced, SIM_DCMD_CHANGES},
    {QK8_DCMD_ENHANCED_DEBUG_SNAPDUMP_CLEAR, enhancedClear, SIM_DCMD_CHANGES},
    {QK8_DCMD_SNAPDUMP_PREPARE, prepare, SIM_DCMD_CHANGES},
};

}  // namespace

std::span<const SimDcmdRow> simSnapdumpDcmds()
{
    return kRows;
}
