// Drive performance monitoring of the simulated firmware: the state with the drives
// of each phase, the properties and histogram bins, the data collected per drive,
// start, stop and delete.
#include <algorithm>

#include "platform/sim/fw/DcmdRecords.h"
#include "platform/sim/model/Clock.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/PerfMonitor.h"

namespace {

constexpr U32 kDefaultDeviceBits = 256;
constexpr U32 kTicksPerSecond = 1000000;

SimDpm* supported(SimDcmd& d)
{
    SimDpm& s = d.ctrl.features.dpm;
    if (!s.supported) {
        d.refuse(QK8_DCMD_STAT_UNKNOWN_CMD, d.req.opCode);
        return nullptr;
    }
    return &s;
}

U32 deviceBits(const SimController& c)
{
    U32 max = c.staticInfo.get("maxPersistentId");
    return max ? std::min<U32>(max, 0xFFFF) : kDefaultDeviceBits;
}

void status(SimDcmd& d)
{
    SimDpm* s = supported(d);
    if (!s)
        return;
    QK8_DPM_STATUS r{};
    r.state = s->state;
    d.put(2, r);
    std::vector<U32> phases[4];
    for (const SimDpmDrive& x : s->drives)
        phases[x.phase].push_back(x.drive);
    for (U32 i = 0; i < 4; ++i)
        d.putBitmap(3 + i, deviceBits(d.ctrl), phases[i]);
}

QK8_DPM_PROPERTIES propertiesOf(const SimDpm& s)
{
    QK8_DPM_PROPERTIES p{};
    p.tUnits = kTicksPerSecond;
    p.commandType = QK8_DPM_COMMAND_TYPE_READ | QK8_DPM_COMMAND_TYPE_WRITE;
    p.maxPD = s.maxPd;
    p.maxConcurrentPD = s.maxConcurrent;
    p.cmdCount = 64;
    p.longCmds = 32;
    p.raFactor = s.raFactor;
    p.period = s.period;
    return p;
}

void propertiesGet(SimDcmd& d)
{
    SimDpm* s = supported(d);
    if (!s)
        return;
    QK8_DPM_PROPERTIES v = propertiesOf(*s);
    d.put(2, v);
    QK8_DPM_PROPERTIES mask{};
    memset(reinterpret_cast<U8*>(&mask) + 8, 0xFF, sizeof mask - 8);
    d.put(3, mask);
    QK8_DPM_PROPERTIES mod{};
    mod.raFactor = mod.period = 0xFFFF;
    d.put(4, mod);
    std::vector<QK8_DPM_HISTOGRAM_BIN> bins;
    for (U32 b : s->bins) {
        QK8_DPM_HISTOGRAM_BIN bin{};
        simRegularHeader(bin.header, sizeof bin);
        // us, ms or s: the largest unit that holds the boundary whole.
        bin.unit = b && b % 1000000 == 0 ? 4 : b && b % 1000 == 0 ? 3 : 2;
        bin.value = bin.unit == 4 ? b / 1000000 : bin.unit == 3 ? b / 1000 : b;
        bins.push_back(bin);
    }
    d.putArray(5, bins);
}

void propertiesSet(SimDcmd& d)
{
    SimDpm* s = supported(d);
    QK8_DPM_PROPERTIES p;
    if (!s || !simSentRecord(d, 2, p))
        return;
    // Only the period and the running-average factor may change.
    QK8_DPM_PROPERTIES now = propertiesOf(*s);
    if (p.period == 0 || p.raFactor == 0 || p.tUnits != now.tUnits || p.maxPD != now.maxPD ||
        p.maxConcurrentPD != now.maxConcurrentPD) {
        d.refuse(QK8_DCMD_STAT_INVALID_PARAMETER);
        return;
    }
    s->period = p.period;
    s->raFactor = p.raFactor;
    simChanged(d);
}

// The long commands' response times, in microseconds: the i-th takes 20 ms and i us.
constexpr U64 kLongCommandUs = 20000;

// The bin a response time falls in: the last whose boundary it reaches (the first when
// it reaches none).
size_t binOf(const std::vector<U32>& bins, U64 us)
{
    size_t b = 0;
    while (b + 1 < bins.size() && us >= bins[b + 1])
        ++b;
    return b;
}

// The drive's commands by response time, adding up to its reads and writes: each long
// command in the bin of its time, the others below the first of them (over all bins
// when there is none), half of what is left in each bin and the rest in the first.
std::vector<U64> binCounts(const SimDpm& s, const SimDpmDrive& drv)
{
    std::vector<U64> counts(s.bins.size(), 0);
    if (counts.empty())
        return counts;
    const U64 all = drv.reads + drv.writes;
    const U64 longOnes = std::min<U64>(drv.longCommands, all);
    const size_t below = longOnes ? std::max<size_t>(binOf(s.bins, kLongCommandUs), 1) : counts.size();
    U64 rest = all - longOnes, placed = 0;
    for (size_t i = 0; i < below && i < 64; ++i)
        placed += counts[i] = rest >> (i + 1);
    counts[0] += rest - placed;
    for (U64 i = 0; i < longOnes; ++i)
        ++counts[binOf(s.bins, kLongCommandUs + i)];
    return counts;
}

void data(SimDcmd& d)
{
    SimDpm* s = supported(d);
    if (!s)
        return;
    U16 id = static_cast<U16>(d.w(0));
    auto it = std::find_if(s->drives.begin(), s->drives.end(), [&](const SimDpmDrive& x) { return x.drive == id; });
    if (it == s->drives.end()) {
        d.refuse(QK8_DCMD_STAT_DPM_DATA_NOT_PRESENT);
        return;
    }
    std::vector<QK8_DPM_DATA> commands;
    std::vector<U8> cdbs;
    constexpr U32 kCdbRecord = sizeof(QK8_API_HEADER) + 16;
    for (U32 i = 0; i < it->longCommands; ++i) {
        QK8_DPM_DATA c{};
        simRegularHeader(c.header, sizeof c);
        c.opcode = i % 2 ? 0x2A : 0x28;
        c.dataLen = 4096;
        c.tStart = 1000 * i;
        c.tEnd = c.tStart + kLongCommandUs + i;
        commands.push_back(c);
        U8 cdb[kCdbRecord] = {};
        auto* g = reinterpret_cast<QK8_GENERIC_DATA*>(cdb);
        simRegularHeader(g->header, kCdbRecord);
        cdb[8] = static_cast<U8>(c.opcode);
        cdbs.insert(cdbs.end(), cdb, cdb + kCdbRecord);
    }
    d.putArray(2, commands);
    d.putArray(3, kCdbRecord, it->longCommands, cdbs.data());
    d.putArray(4, binCounts(*s, *it));
    QK8_DPM_RUNAVG avg{};
    avg.iopsRead = static_cast<U32>(it->reads / std::max<U16>(1, s->period));
    avg.iopsWrite = static_cast<U32>(it->writes / std::max<U16>(1, s->period));
    avg.iops = avg.iopsRead + avg.iopsWrite;
    d.put(5, avg);
    QK8_DPM_TOTALS t{};
    t.numRead = it->countsKept ? it->reads : 0xFFFFFFFFull;
    t.numWrite = it->writes;
    t.sectorsRead = it->reads * 8;
    t.sectorsWritten = it->writes * 8;
    d.put(6, t);
}

void start(SimDcmd& d)
{
    SimDpm* s = supported(d);
    if (!s)
        return;
    if (s->state == QK8_DPM_STATE_ACTIVE) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL, QK8_DCMD_STAT_EXT_DPM_WRONG_STATE);
        return;
    }
    std::vector<QK8_REF> drives;
    U32 length = 0;
    if (d.sentBuffer(2, length) && !simSentArray(d, 2, drives))
        return;
    if (drives.size() > s->maxPd) {
        d.refuse(QK8_DCMD_STAT_CMD_MAX_LIMIT_EXCEEDED);
        return;
    }
    std::vector<SimDpmDrive> watched;
    U16 concurrent = d.s(1) ? std::min<U16>(d.s(1), s->maxConcurrent) : s->maxConcurrent;
    for (size_t i = 0; i < drives.size(); ++i) {
        const SimDrive* drv = d.ctrl.drive(drives[i].qkDevRef.persistentId);
        if (!drv) {
            d.refuseNotFound(drives[i].qkDevRef.persistentId);
            return;
        }
        SimDpmDrive x;
        x.drive = drv->id;
        x.phase = i < concurrent ? kSimDpmOngoing : kSimDpmPending;
        x.longCommands = 4;
        x.reads = 1000 + drv->id;
        x.writes = 500 + drv->id;
        x.countsKept = i % 4 != 3;  // the firmware keeps no command counts for every fourth drive
        watched.push_back(x);
    }
    s->drives = watched;
    s->state = QK8_DPM_STATE_ACTIVE;
    // The whole list runs for the duration in seconds, after the start delay (seconds).
    s->endsMs = simWorkMs() + (static_cast<U64>(d.s(0)) + s->period) * 1000;
    simChanged(d);
}

void stop(SimDcmd& d)
{
    SimDpm* s = supported(d);
    if (!s)
        return;
    if (s->state != QK8_DPM_STATE_ACTIVE) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL, QK8_DCMD_STAT_EXT_DPM_WRONG_STATE);
        return;
    }
    s->state = QK8_DPM_STATE_STOPPED;
    for (SimDpmDrive& x : s->drives)
        if (x.phase == kSimDpmOngoing)
            x.phase = kSimDpmCompleted;
    s->endsMs = 0;
    simChanged(d);
}

void remove(SimDcmd& d)
{
    SimDpm* s = supported(d);
    if (!s)
        return;
    if (s->state == QK8_DPM_STATE_ACTIVE) {
        simRefuseWhy(d, QK8_DCMD_STAT_CMD_UNSUPPORTED_FOR_CTRL, QK8_DCMD_STAT_EXT_DPM_WRONG_STATE);
        return;
    }
    s->drives.clear();
    s->state = QK8_DPM_STATE_READY;
    s->endsMs = 0;
    simChanged(d);
}

const SimDcmdRow kRows[] = {
    {QK8_DCMD_PD_PERF_MON_STATUS_GET, status, SIM_DCMD_READS},
    {QK8_DCMD_PD_PERF_MON_PROP_GET, propertiesGet, SIM_DCMD_READS},
    {QK8_DCMD_PD_PERF_MON_PROP_SET, propertiesSet, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_PERF_MON_DATA_GET, data, SIM_DCMD_READS},
    {QK8_DCMD_PD_PERF_MON_START, start, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_PERF_MON_STOP, stop, SIM_DCMD_CHANGES},
    {QK8_DCMD_PD_PERF_MON_DATA_DELETE, remove, SIM_DCMD_CHANGES},
};

}  // namespace

std::span<const SimDcmdRow> simPerfMonDcmds()
{
    return kRows;
}
