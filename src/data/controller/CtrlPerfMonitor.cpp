// Drive performance monitoring: stopping it and deleting what it gathered, its
// properties (read afresh each time, shown and changed) and four views of one drive's
// data: the response-time histogram, the long-running commands, the running averages
// and the totals. Its state with the drives of each phase reads the drive data and
// sits with it (drive/CtrlDpmStatus.cpp).
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "data/Qk8Walk.h"
#include "data/controller/CtrlDataManager.h"
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "output/DebugFileLogger.h"
#include "wire/qk8/PerfMonitor.h"

namespace {

constexpr U32 kCommandBlockBytes = 16;
constexpr U64 kNoCount = 0xFFFFFFFFull;  // numRead that marks the read and write counts as not kept

const char* unitText(U8 unit)
{
    static const char* const kUnits[] = {"-", "ns", "us", "ms", "s"};
    return unit < sizeof kUnits / sizeof kUnits[0] ? kUnits[unit] : "-";
}

}  // namespace

// One drive's records as the facade hands them over; released together.
struct DpmRecords {
    QK8_DPM_DATA_ARRAY* commands = nullptr;
    QK8_GENERIC_DATA_ARRAY* blocks = nullptr;
    QK8_GENERIC_BIGNUMBER_ARRAY* counts = nullptr;
    QK8_DPM_RUNAVG* average = nullptr;
    QK8_DPM_TOTALS* totals = nullptr;
    ~DpmRecords()
    {
        for (void* p : {static_cast<void*>(commands), static_cast<void*>(blocks), static_cast<void*>(counts),
                        static_cast<void*>(average), static_cast<void*>(totals)})
            qk8FreeRecord(p);
    }
};

int CtrlDataManager::stopDPM()
{
    return static_cast<int>(ArkLIBFacadePerfMonitor::getInstance()->stopDPM(static_cast<U32>(getTriModeCtrlId())));
}

int CtrlDataManager::deleteDPM()
{
    return static_cast<int>(ArkLIBFacadePerfMonitor::getInstance()->deleteDPM(static_cast<U32>(getTriModeCtrlId())));
}

int CtrlDataManager::readDPMProperties()
{
    ArkLIBFacadePerfMonitor* facade = ArkLIBFacadePerfMonitor::getInstance();
    QK8_DPM_PROPERTIES *values = nullptr, *populated = nullptr, *modifiable = nullptr;
    QK8_DPM_HISTOGRAM_BIN_ARRAY* bins = nullptr;
    int status = static_cast<int>(
        facade->getDPMProperties(static_cast<U32>(getTriModeCtrlId()), &values, &populated, &modifiable, &bins));
    for (void* p : {static_cast<void*>(m_dpmProperties), static_cast<void*>(m_populatedDpmProperties),
                    static_cast<void*>(m_modifiableDpmProperties), static_cast<void*>(m_histBinArray)})
        qk8FreeRecord(p);
    m_dpmProperties = m_populatedDpmProperties = m_modifiableDpmProperties = nullptr;
    m_histBinArray = nullptr;
    if (status != 0) {
        for (void* p : {static_cast<void*>(values), static_cast<void*>(populated), static_cast<void*>(modifiable),
                        static_cast<void*>(bins)})
            qk8FreeRecord(p);
        return status;
    }
    m_dpmProperties = values;
    m_populatedDpmProperties = populated;
    m_modifiableDpmProperties = modifiable;
    m_histBinArray = bins;
    return 0;
}

int CtrlDataManager::getDPMProperties(json::Object& objResp)
{
    int status = readDPMProperties();
    if (status != 0)
        return status;
    const QK8_DPM_PROPERTIES* v = m_dpmProperties;
    const QK8_DPM_PROPERTIES* p = m_populatedDpmProperties;
    if (v == nullptr || p == nullptr)
        return 0;
    auto number = [&](const char* key, long value, bool populated) {
        if (populated)
            objResp[key] = json::Number(value);
    };
    number("tUnits", static_cast<long>(v->tUnits), p->tUnits != 0);
    number("Max number of drives", static_cast<long>(v->maxPD), p->maxPD != 0);
    number("Max Concurrent Drives", static_cast<long>(v->maxConcurrentPD), p->maxConcurrentPD != 0);
    number("Max commands saved", static_cast<long>(v->cmdCount), p->cmdCount != 0);
    number("Max long time command saved", static_cast<long>(v->longCmds), p->longCmds != 0);
    number("Running average factor", static_cast<long>(v->raFactor), p->raFactor != 0);
    number("Duration", static_cast<long>(v->period), p->period != 0);
    if (p->commandType != 0) {
        std::string text;
        if (v->commandType & QK8_DPM_COMMAND_TYPE_READ)
            text = "Read";
        if (v->commandType & QK8_DPM_COMMAND_TYPE_WRITE)
            text += text.empty() ? "Write" : ", Write";
        if (!text.empty())
            objResp["Command Type"] = json::String(text);
    }
    return 0;
}

int CtrlDataManager::setDPMProperties(unsigned short duration, bool durationValid, unsigned short raFactor,
                                      bool raFactorValid, json::Object&)
{
    int status = readDPMProperties();
    if (status != 0)
        return status;
    ArkLIBFacadePerfMonitor* facade = ArkLIBFacadePerfMonitor::getInstance();
    if (m_dpmProperties != nullptr && m_modifiableDpmProperties != nullptr) {
        if (durationValid && m_modifiableDpmProperties->period != 0)
            m_dpmProperties->period = duration;
        if (raFactorValid && m_modifiableDpmProperties->raFactor != 0)
            m_dpmProperties->raFactor = raFactor;
    }
    return static_cast<int>(facade->setDPMProperties(static_cast<U32>(getTriModeCtrlId()), m_dpmProperties));
}

int CtrlDataManager::readDpmData(unsigned short drivePID, DpmRecords& out)
{
    ArkLIBFacadePerfMonitor* facade = ArkLIBFacadePerfMonitor::getInstance();
    int status = readDPMProperties();
    if (status != 0)
        return status;
    DCMD_MBOX mbox;
    memset(&mbox, 0, sizeof mbox);
    mbox.w[0] = drivePID;
    return static_cast<int>(facade->getDpmData(static_cast<U32>(getTriModeCtrlId()), mbox, &out.commands, &out.blocks,
                                               &out.counts, &out.average, &out.totals));
}

int CtrlDataManager::getShowDpmHISTData(unsigned short drivePID, json::Array& objArData)
{
    DpmRecords d;
    int status = readDpmData(drivePID, d);
    if (status != 0)
        return status;
    Qk8Walk<QK8_DPM_HISTOGRAM_BIN> bins(m_histBinArray);
    Qk8Walk<U64> counts(d.counts);
    const U16 count = bins.count();
    for (U16 i = 0; i < count; ++i) {
        U64 n = i < counts.count() ? *counts.at(i) : 0;
        if (n == 0)
            continue;
        const QK8_DPM_HISTOGRAM_BIN* bin = bins.at(i);
        char text[96];
        if (i <= 9) {
            snprintf(text, sizeof text, "%d %s", static_cast<int>(bin->value), unitText(bin->unit));
        } else if (i == count - 1) {
            snprintf(text, sizeof text, "Response Time => %d %s", static_cast<int>(bin->value), unitText(bin->unit));
        } else {
            const QK8_DPM_HISTOGRAM_BIN* next = bins.at(static_cast<U16>(i + 1));
            snprintf(text, sizeof text, "%d %s <= Response Time < %d %s", static_cast<int>(bin->value),
                     unitText(bin->unit), static_cast<int>(next->value), unitText(next->unit));
        }
        json::Object row;
        row["Bin"] = json::Number(i);
        row["Response Time"] = json::String(text);
        row["IO Count"] = json::Number(static_cast<long>(n));
        objArData.Insert(std::move(row));
    }
    return 0;
}

int CtrlDataManager::getShowDpmLCTData(unsigned short drivePID, json::Array& objArData)
{
    DpmRecords d;
    int status = readDpmData(drivePID, d);
    if (status != 0)
        return status;
    Qk8Walk<QK8_DPM_DATA> commands(d.commands);
    Qk8Walk<QK8_API_HEADER> blocks(d.blocks, sizeof(QK8_API_HEADER) + kCommandBlockBytes);
    const U32 tUnits = m_dpmProperties->tUnits;
    const U16 visited = m_dpmProperties->longCmds;
    for (U16 i = 0; i < visited && i < commands.count() && i < blocks.count(); ++i) {
        const QK8_DPM_DATA* c = commands.at(i);
        // Without a tick rate there is no time to show.
        if (tUnits == 0)
            continue;
        U64 ticks = c->tEnd - c->tStart;
        U64 us = static_cast<U64>(static_cast<double>(ticks) * 1000 * 1000 / tUnits);
        if (us == 0)
            continue;
        json::Object row;
        putFwTime(row, "StartTime", c->timeStamp, "(LocalTime yyyy/mm/dd hh:mm:sec)");
        char text[32];
        snprintf(text, sizeof text, "%lld", static_cast<long long>(us));
        row["Response Time(us)"] = json::String(text);
        const U8* block = reinterpret_cast<const U8*>(blocks.at(i)) + sizeof(QK8_API_HEADER);
        std::string hex;
        for (U32 b = 0; b < kCommandBlockBytes; ++b) {
            char two[4];
            snprintf(two, sizeof two, "%02x ", block[b]);
            hex += two;
        }
        row["CDB/ATA Task File(hex)"] = json::String(hex);
        objArData.Insert(std::move(row));
    }
    return 0;
}

int CtrlDataManager::getShowDpmRAData(char* drvStr, unsigned short drivePID, json::Object& objInfo)
{
    DpmRecords d;
    int status = readDpmData(drivePID, d);
    if (status != 0)
        return status;
    if (d.average == nullptr)
        return -1;
    const QK8_DPM_RUNAVG& a = *d.average;
    objInfo["EID:Slt"] = json::String(drvStr != nullptr ? drvStr : "");
    objInfo["PID"] = json::Number(drivePID);
    objInfo["IOPs"] = json::Number(static_cast<long>(a.iops));
    objInfo["QueueDepth"] = json::Number(static_cast<long>(a.posted));
    objInfo["XferRate(KB/s)"] = json::Number(static_cast<long>(a.kiBps));
    objInfo["Read RT(us)"] = json::Number(static_cast<long>(a.tRespRead));
    objInfo["Write RT(us)"] = json::Number(static_cast<long>(a.tRespWrite));
    objInfo["Total RT(us)"] = json::Number(static_cast<long>(a.tResp));
    return 0;
}

int CtrlDataManager::getShowDpmEXTData(char* drvStr, unsigned short drivePID, json::Object& objInfo)
{
    DpmRecords d;
    int status = readDpmData(drivePID, d);
    if (status != 0)
        return status;
    if (d.totals == nullptr)
        return -1;
    const QK8_DPM_TOTALS& t = *d.totals;
    auto counter = [](U64 v) { return json::RealNumber(v, json::RealNumber::NoDecimal); };
    objInfo["EID:Slt"] = json::String(drvStr != nullptr ? drvStr : "");
    objInfo["PID"] = json::Number(drivePID);
    objInfo["SR"] = counter(t.sectorsRead);
    objInfo["SW"] = counter(t.sectorsWritten);
    objInfo["SW-FUA"] = counter(t.sectorsWrittenFua);
    // One marker on the read count stands for all three command counts.
    const bool kept = t.numRead != kNoCount;
    if (kept) {
        objInfo["RC"] = counter(t.numRead);
        objInfo["WC"] = counter(t.numWrite);
        objInfo["WC-FUA"] = counter(t.numWriteFua);
    } else {
        objInfo["RC"] = json::String("-");
        objInfo["WC"] = json::String("-");
        objInfo["WC-FUA"] = json::String("-");
    }
    objInfo["FC"] = counter(t.numFlush);
    return 0;
}
