// Drive performance monitoring through the data manager against a fake library: the
// state with its drive lists from the bitmaps, the shown and changed properties, and
// the four views of a drive's data (histogram texts by bin, long commands by their
// ticks, running averages, totals with the counts not kept).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "data/CtrlSimSupport.h"
#include "data/CtrlTestSupport.h"
#include "data/ShowTestSupport.h"
#include "facade/ArkLIBFacadePerfMonitor.h"
#include "wire/qk8/PerfMonitor.h"

namespace ctrltest {
namespace {

// An honest counted array into buffer i: as many elements as its room holds.
void putArray(_AK8_LIB_CMD_PARAM_T* b, U32 i, U16 elementBytes, const std::vector<std::vector<U8>>& elements)
{
    U32 room = b->databuf[i].length;
    U8* out = bufferOf(b, i);
    QK8_ARRAY_HEADER h{};
    h.availableNumberOfElements = static_cast<U16>(elements.size());
    h.sizeOfEachElementInBytes = elementBytes;
    // The 8 is the size of the header in front of the elements. A buffer of 136 bytes takes 16
    // elements of 8 bytes; a seventeenth would still count as available but not as present. The
    // room must be at least the header's 8 bytes, since the subtraction is unsigned.
    U16 fits = static_cast<U16>(std::min<size_t>(elements.size(), (room - 8) / elementBytes));
    h.numberOfArrayElements = fits;
    memcpy(out, &h, sizeof h);
    // Each slot gets at most one element's size: a longer element is cut, and a shorter one leaves
    // the rest of its slot as it was.
    for (U16 k = 0; k < fits; ++k)
        memcpy(out + 8 + static_cast<size_t>(k) * elementBytes, elements[k].data(),
               std::min<size_t>(elements[k].size(), elementBytes));
}

// Gives a record as the raw bytes putArray takes, so it suits only types that may be copied byte
// by byte.
template <class T>
std::vector<U8> bytesOf(const T& record)
{
    const U8* p = reinterpret_cast<const U8*>(&record);
    return std::vector<U8>(p, p + sizeof record);
}

// A histogram bin in short form. The unit codes used here are 2 for us, 3 for ms and 4 for s.
struct Bin {
    U32 value;
    U8 unit;
};

// Plays the monitoring firmware from plain fields: a test sets them, calls the manager, and
// answer() builds the buffers from them at the time of the request. A field can therefore be
// changed between two calls within one test.
class PerfMonTest : public CtrlTest {
 protected:
    U8 state = 1;
    std::vector<std::vector<U16>> lists{{}, {}, {}, {}};
    // One word for each drive map, sent in front of its bits. With 0 the manager does not walk
    // that map.
    std::vector<U16> validBits{0, 0, 0, 0};
    QK8_DPM_PROPERTIES values{}, populated{}, modifiable{};
    std::vector<Bin> bins;
    std::vector<U64> counts;
    std::vector<QK8_DPM_DATA> commands;
    std::vector<std::vector<U8>> blocks;
    QK8_DPM_RUNAVG average{};
    QK8_DPM_TOTALS totals{};
    std::vector<QK8_DPM_PROPERTIES> sets;
    showtest::UtcZone utc;

    void SetUp() override
    {
        CtrlTest::SetUp();
        // Marks each property behind the first 8 bytes as populated, so that a test sees all of
        // them unless it clears some.
        memset(reinterpret_cast<U8*>(&populated) + 8, 0xFF, sizeof populated - 8);
        // Ticks per second, so one tick is one microsecond and the expected response times equal
        // the tick differences.
        values.tUnits = 1000000;
        values.longCmds = 8;
        fw.custom = [this](_AK8_LIB_CMD_PARAM_T* b, U32 key) { return answer(b, key); };
    }
    void TearDown() override { CtrlTest::TearDown(); }
    // Fills the buffers of the four monitoring requests; data starts at buffer 2. Any other
    // request is returned unclaimed with false.
    bool answer(_AK8_LIB_CMD_PARAM_T* b, U32 key)
    {
        switch (key) {
        case QK8_DCMD_PD_PERF_MON_STATUS_GET: {
            QK8_DPM_STATUS s{};
            s.state = state;
            memcpy(bufferOf(b, 2), &s, sizeof s);
            for (U32 i = 0; i < 4; ++i) {
                U8* map = bufferOf(b, 3 + i);
                // A map starts with 4 bytes, of which the first two hold the valid bits. The bit
                // of a drive follows by its id: drive 18 is bit 2 of byte 4 + 2 = 6. Ids past the
                // end of the buffer are left out.
                memcpy(map, &validBits[i], 2);
                for (U16 id : lists[i])
                    if (4u + id / 8u < b->databuf[3 + i].length)
                        map[4 + id / 8] |= static_cast<U8>(1u << (id % 8));
            }
            return true;
        }
        case QK8_DCMD_PD_PERF_MON_PROP_GET: {
            memcpy(bufferOf(b, 2), &values, sizeof values);
            memcpy(bufferOf(b, 3), &populated, sizeof populated);
            memcpy(bufferOf(b, 4), &modifiable, sizeof modifiable);
            std::vector<std::vector<U8>> e;
            for (const Bin& x : bins) {
                QK8_DPM_HISTOGRAM_BIN bin{};
                bin.unit = x.unit;
                bin.value = x.value;
                e.push_back(bytesOf(bin));
            }
            putArray(b, 5, sizeof(QK8_DPM_HISTOGRAM_BIN), e);
            return true;
        }
        case QK8_DCMD_PD_PERF_MON_PROP_SET: {
            QK8_DPM_PROPERTIES p;
            memcpy(&p, bufferOf(b, 2), sizeof p);
            // Recorded but not applied to values: a later property read still gives the old
            // settings, which SettingsChangeOnlyWhatMayChange relies on.
            sets.push_back(p);
            return true;
        }
        // The buffers are, in order, the long commands, their command blocks of 28 bytes, the bin
        // counts of 8 bytes, the running averages and the totals. A command and its block are
        // matched by position alone.
        case QK8_DCMD_PD_PERF_MON_DATA_GET: {
            std::vector<std::vector<U8>> c, n;
            for (const QK8_DPM_DATA& x : commands)
                c.push_back(bytesOf(x));
            putArray(b, 2, sizeof(QK8_DPM_DATA), c);
            putArray(b, 3, 28, blocks);
            for (U64 x : counts)
                n.push_back(bytesOf(x));
            putArray(b, 4, 8, n);
            memcpy(bufferOf(b, 5), &average, sizeof average);
            memcpy(bufferOf(b, 6), &totals, sizeof totals);
            return true;
        }
        default:
            return false;
        }
    }
    // Puts 8 zero bytes before the given ones and pads to the 28 bytes of an element. The view
    // prints 16 bytes from behind those 8.
    std::vector<U8> block(std::vector<U8> bytes)
    {
        bytes.insert(bytes.begin(), 8, 0);
        bytes.resize(28, 0);
        return bytes;
    }
    std::string status()
    {
        json::Object o;
        EXPECT_EQ(manager()->getDPMStatus(o), 0);
        return showtest::compact(o);
    }
};

// State 1 is shown as "Active" and 2 as "Stopped". A state without a name, here 3, gives an empty
// text and still succeeds.
TEST_F(PerfMonTest, StateTexts)
{
    EXPECT_EQ(status(), R"~({"DPM State" : "Active"})~");  // all four lists empty
    state = 3;
    EXPECT_EQ(status(), R"~({"DPM State" : ""})~");
    // Lists whose valid bits are 0 are not walked, whatever their words hold.
    state = 2;
    lists = {{1}, {2}, {3}, {4}};
    EXPECT_EQ(status(), R"~({"DPM State" : "Stopped"})~");
    fw.failures[QK8_DCMD_PD_PERF_MON_STATUS_GET] = 1;
    json::Object o;
    // The library's status comes back as it is, and the object stays empty, so no half-filled
    // state is shown.
    EXPECT_EQ(manager()->getDPMStatus(o), static_cast<int>(kFail));
    EXPECT_TRUE(o.Empty());
}

// The command type is a pair of bits, 1 for read and 2 for write, so 3 lists both. With neither
// bit set the property is left out although it is populated.
TEST_F(PerfMonTest, PropertiesShownWhenPopulated)
{
    values.maxPD = 16;
    values.maxConcurrentPD = 8;
    values.cmdCount = 64;
    values.raFactor = 5;
    values.period = 60;
    values.commandType = 3;
    json::Object o;
    ASSERT_EQ(manager()->getDPMProperties(o), 0);
    EXPECT_EQ(showtest::compact(o),
              R"~({"tUnits" : 1000000, "Max number of drives" : 16, "Max Concurrent Drives" : 8, )~"
              R"~("Max commands saved" : 64, "Max long time command saved" : 8, "Running average factor" : 5, )~"
              R"~("Duration" : 60, "Command Type" : "Read, Write"})~");
    for (auto [type, text] : {std::pair<U32, const char*>{2, R"~({"Command Type" : "Write"})~"},
                              {1, R"~({"Command Type" : "Read"})~"},
                              {0, "{}"}}) {
        // The other values are still set from above; only their cleared populated fields keep them
        // out of the output.
        memset(&populated, 0, sizeof populated);
        populated.commandType = 1;
        values.commandType = type;
        json::Object t;
        ASSERT_EQ(manager()->getDPMProperties(t), 0);
        EXPECT_EQ(showtest::compact(t), text) << type;
    }
}

// Each setting is passed with a flag telling whether it was given, and it must also be modifiable.
// The period passes the first check but not the second, so 60 stays, and the call still returns 0.
TEST_F(PerfMonTest, SettingsChangeOnlyWhatMayChange)
{
    values.period = 60;
    values.raFactor = 8;
    modifiable.raFactor = 1;
    json::Object unused;
    ASSERT_EQ(manager()->setDPMProperties(120, true, 4, true, unused), 0);
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].period, 60);  // not modifiable: dropped
    EXPECT_EQ(sets[0].raFactor, 4);
    // Neither flag is set, so 120 and 9 are ignored. The request carries the values just read: the
    // factor is 8 again and not the 4 sent before, as the fake does not keep a set.
    ASSERT_EQ(manager()->setDPMProperties(120, false, 9, false, unused), 0);
    EXPECT_EQ(sets.size(), 2u);  // sent unchanged
    EXPECT_EQ(sets[1].raFactor, 8);
}

// Bins 0 to 9 are 10 to 100 us, bins 10 to 14 are 1 to 5 ms, and bin 15 is 1 s. Only bins with a
// count get a row. Up to bin 9 the value is shown alone, from bin 10 on as a range ending at the
// next bin's value, and bin 15 has no upper end.
TEST_F(PerfMonTest, HistogramTextsByBin)
{
    for (int i = 0; i < 16; ++i)
        bins.push_back({static_cast<U32>(i < 10 ? 10 * (i + 1) : i - 9), static_cast<U8>(i < 10 ? 2 : i < 15 ? 3 : 4)});
    bins[3] = {40, 2};
    bins[15] = {1, 4};
    counts = std::vector<U64>(16, 0);
    counts[3] = 7;
    counts[10] = 2;
    counts[15] = 1;
    json::Array rows;
    ASSERT_EQ(manager()->getShowDpmHISTData(5, rows), 0);
    EXPECT_EQ(showtest::compact(rows),
              R"~([{"Bin" : 3, "Response Time" : "40 us", "IO Count" : 7}, )~"
              R"~({"Bin" : 10, "Response Time" : "1 ms <= Response Time < 2 ms", "IO Count" : 2}, )~"
              R"~({"Bin" : 15, "Response Time" : "Response Time => 1 s", "IO Count" : 1}])~");
    // With eight bins the last is shown plainly; a bin without a count counts as zero.
    bins.resize(8);
    bins[7] = {9, 7};  // a unit without a name
    counts = {0, 0, 0, 0, 0, 0, 0, 4};
    rows.Clear();
    ASSERT_EQ(manager()->getShowDpmHISTData(5, rows), 0);
    EXPECT_EQ(showtest::compact(rows), R"~([{"Bin" : 7, "Response Time" : "9 -", "IO Count" : 4}])~");
    // Now bin 7 has no count behind it. It must be taken as zero, and so get no row, instead of
    // being read past the end of the array.
    counts.resize(3);
    rows.Clear();
    ASSERT_EQ(manager()->getShowDpmHISTData(5, rows), 0);
    EXPECT_TRUE(rows.Empty());
}

// A time stamp below 946080000000 is shown in hex as milliseconds after boot, one from there on as
// a date. The response time is the tick difference over the tick rate: (2600 - 100) / 1000000 s is
// 2500 us.
TEST_F(PerfMonTest, LongCommandsByTheirTicks)
{
    auto cmd = [](U64 stamp, U64 start, U64 end) {
        QK8_DPM_DATA d{};
        d.timeStamp = stamp;
        d.tStart = start;
        d.tEnd = end;
        return d;
    };
    // The second command starts and ends on the same tick and gets no row. The third still shows
    // its own block, 2a, so blocks are looked up by the command's position and not by the row's.
    // The fourth lies beyond the limit of 3.
    commands = {cmd(946079999999ull, 100, 2600), cmd(5, 7, 7), cmd(946080000000ull, 0, 1000000), cmd(1, 0, 5)};
    blocks = {block({0x28, 0, 0xAB}), block({}), block({0x2A}), block({1})};
    values.longCmds = 3;  // the property, not the array's count, bounds the walk
    json::Array rows;
    ASSERT_EQ(manager()->getShowDpmLCTData(2, rows), 0);
    EXPECT_EQ(showtest::compact(rows),
              R"~([{"StartTime(Milliseconds after boot)" : "0xdc46c327ff", "Response Time(us)" : "2500", )~"
              R"~("CDB/ATA Task File(hex)" : "28 00 ab 00 00 00 00 00 00 00 00 00 00 00 00 00 "}, )~"
              R"~({"StartTime(LocalTime yyyy/mm/dd hh:mm:sec)" : "1999/12/25 00:00:00", "Response Time(us)" : )~"
              R"~("1000000", "CDB/ATA Task File(hex)" : "2a 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "}])~");
    // More commands asked for than arrived; and no tick rate: no row at all.
    values.longCmds = 40;
    rows.Clear();
    ASSERT_EQ(manager()->getShowDpmLCTData(2, rows), 0);
    EXPECT_EQ(rows.Size(), 3u);
    // The tick rate is the divisor of the response time, so at zero the view returns 0 with no
    // rows.
    values.tUnits = 0;
    rows.Clear();
    ASSERT_EQ(manager()->getShowDpmLCTData(2, rows), 0);
    EXPECT_TRUE(rows.Empty());
}

TEST_F(PerfMonTest, AveragesAndTotals)
{
    average.iops = 120;
    average.posted = 4;
    average.kiBps = 2048;
    average.tRespRead = 300;
    average.tRespWrite = 500;
    average.tResp = 400;
    // Set to show that the view leaves it out: no row of the expected text holds 99.
    average.iopsRead = 99;
    json::Object ra;
    char drive[] = "252:4";
    ASSERT_EQ(manager()->getShowDpmRAData(drive, 4, ra), 0);
    EXPECT_EQ(showtest::compact(ra), R"~({"EID:Slt" : "252:4", "PID" : 4, "IOPs" : 120, "QueueDepth" : 4, )~"
                                     R"~("XferRate(KB/s)" : 2048, "Read RT(us)" : 300, "Write RT(us)" : 500, )~"
                                     R"~("Total RT(us)" : 400})~");
    totals = {{}, 800, 400, 8, 100, 50, 1, 2};
    json::Object ext;
    ASSERT_EQ(manager()->getShowDpmEXTData(drive, 4, ext), 0);
    EXPECT_EQ(showtest::compact(ext), R"~({"EID:Slt" : "252:4", "PID" : 4, "SR" : 800, "SW" : 400, "SW-FUA" : 8, )~"
                                      R"~("RC" : 100, "WC" : 50, "WC-FUA" : 1, "FC" : 2})~");
    // All ones in the read count mean that command counts are not kept. The dash then covers all
    // three of them, though the other two still hold 50 and 1, while the sector counts and FC are
    // shown as before.
    totals.numRead = 0xFFFFFFFFull;
    ext.Clear();
    ASSERT_EQ(manager()->getShowDpmEXTData(drive, 4, ext), 0);
    EXPECT_EQ(showtest::compact(ext), R"~({"EID:Slt" : "252:4", "PID" : 4, "SR" : 800, "SW" : 400, "SW-FUA" : 8, )~"
                                      R"~("RC" : "-", "WC" : "-", "WC-FUA" : "-", "FC" : 2})~");
    // A failed property read ends every view before the data is asked for.
    fw.failures[QK8_DCMD_PD_PERF_MON_PROP_GET] = 1;
    // The count of data requests is taken beforehand, as the calls above have already made some.
    unsigned before = fw.requests[QK8_DCMD_PD_PERF_MON_DATA_GET];
    ext.Clear();
    EXPECT_EQ(manager()->getShowDpmEXTData(drive, 4, ext), static_cast<int>(kFail));
    EXPECT_EQ(fw.requests[QK8_DCMD_PD_PERF_MON_DATA_GET], before);
    EXPECT_TRUE(ext.Empty());
}

}  // namespace
}  // namespace ctrltest

namespace ctrltest {
namespace {

// Monitoring on the default site: the drives of each phase as the drive data shows
// them, after a start on four drives of which two run at once, and the views of them.
TEST_F(CtrlSimTest, MonitoringStateListsTheDrivesOfEachPhase)
{
    // From here on the answers come from the simulated site instead of the fixture's fields, so
    // each step sees the state left by the one before: start, stop, delete.
    start(simDefaultHostText(), {0});
    TestController raid(0);
    CtrlDataManager* m = managerOf(raid);
    json::Object idle;
    ASSERT_EQ(m->getDPMStatus(idle), 0);
    EXPECT_EQ(showtest::compact(idle), R"~({"DPM State" : "Ready"})~");
    // The reference array has a variable length, so it is laid out in a byte buffer: 8 bytes of
    // header, then four references without gaps.
    std::vector<U8> list(8 + 4 * sizeof(QK8_REF), 0);
    auto* refs = reinterpret_cast<QK8_REF_ARRAY*>(list.data());
    refs->arrayHeader.availableNumberOfElements = refs->arrayHeader.numberOfArrayElements = 4;
    refs->arrayHeader.sizeOfEachElementInBytes = sizeof(QK8_REF);
    // The drives of slots 1 to 4, whose ids do not follow their slots.
    const U16 ids[4] = {18, 2, 19, 4};
    for (U16 k = 0; k < 4; ++k) {
        QK8_REF r{};
        r.qkDevRef.persistentId = ids[k];
        r.qkDevRef.seqNum = 1;
        memcpy(list.data() + 8 + k * sizeof(QK8_REF), &r, sizeof r);
    }
    DCMD_MBOX mbox{};
    // This mailbox field sets how many drives are monitored at once.
    mbox.s[1] = 2;
    ASSERT_EQ(ArkLIBFacadePerfMonitor::getInstance()->startDPM(0, mbox, refs), 0u);
    // The drive rows come from the configuration, which the command has read.
    ASSERT_EQ(ConfigDataManager::getInstance(raid.get())->updateConfig(raid.get(), false, false, true, false, false),
              0);
    json::Object active;
    ASSERT_EQ(m->getDPMStatus(active), 0);
    EXPECT_EQ(showtest::compact(active),
              R"~({"DPM State" : "Active", "Ongoing Drives" : [{"EID:Slt" : "252:2", "PID" : 2}, {"EID:Slt" : )~"
              R"~("252:1", "PID" : 18}], "Pending Drives" : [{"EID:Slt" : "252:4", "PID" : 4}, {"EID:Slt" : )~"
              R"~("252:3", "PID" : 19}]})~");
    // Sixteen bins in us, ms and s; the fourth drive's totals keep no command counts.
    json::Array bins;
    ASSERT_EQ(m->getShowDpmHISTData(18, bins), 0);
    // Drive 18 counts 1536 commands: its four long commands (20 ms and up) in bin 10,
    // the rest halved from bin to bin below them, so a bin past 9 shows its range.
    EXPECT_EQ(showtest::compact(bins),
              R"~([{"Bin" : 0, "Response Time" : "10 us", "IO Count" : 774}, {"Bin" : 1, "Response Time" : )~"
              R"~("20 us", "IO Count" : 383}, {"Bin" : 2, "Response Time" : "50 us", "IO Count" : 191}, )~"
              R"~({"Bin" : 3, "Response Time" : "100 us", "IO Count" : 95}, {"Bin" : 4, "Response Time" : )~"
              R"~("200 us", "IO Count" : 47}, {"Bin" : 5, "Response Time" : "500 us", "IO Count" : 23}, )~"
              R"~({"Bin" : 6, "Response Time" : "1 ms", "IO Count" : 11}, {"Bin" : 7, "Response Time" : )~"
              R"~("2 ms", "IO Count" : 5}, {"Bin" : 8, "Response Time" : "5 ms", "IO Count" : 2}, )~"
              R"~({"Bin" : 9, "Response Time" : "10 ms", "IO Count" : 1}, {"Bin" : 10, "Response Time" : )~"
              R"~("20 ms <= Response Time < 50 ms", "IO Count" : 4}])~");
    json::Object totals;
    char drive[] = "252:4";
    // Drive 4 is still pending, yet its totals can be read. The zeros of SW-FUA and FC are real
    // values and appear as numbers, unlike the dashes.
    ASSERT_EQ(m->getShowDpmEXTData(drive, 4, totals), 0);
    EXPECT_EQ(showtest::compact(totals),
              R"~({"EID:Slt" : "252:4", "PID" : 4, "SR" : 8032, "SW" : 4032, "SW-FUA" : 0, "RC" : "-", )~"
              R"~("WC" : "-", "WC-FUA" : "-", "FC" : 0})~");
    // Stopping moves the ongoing drives to the completed list and leaves the waiting ones pending,
    // so they are not started in their place.
    ASSERT_EQ(m->stopDPM(), 0);
    json::Object stopped;
    ASSERT_EQ(m->getDPMStatus(stopped), 0);
    EXPECT_EQ(showtest::compact(stopped),
              R"~({"DPM State" : "Stopped", "Completed Drives" : [{"EID:Slt" : "252:2", "PID" : 2}, )~"
              R"~({"EID:Slt" : "252:1", "PID" : 18}], "Pending Drives" : [{"EID:Slt" : "252:4", "PID" : 4}, )~"
              R"~({"EID:Slt" : "252:3", "PID" : 19}]})~");
    // Deleting also drops the drive lists, and the state is again the one shown before the start.
    ASSERT_EQ(m->deleteDPM(), 0);
    json::Object deleted;
    ASSERT_EQ(m->getDPMStatus(deleted), 0);
    EXPECT_EQ(showtest::compact(deleted), R"~({"DPM State" : "Ready"})~");
}

}  // namespace
}  // namespace ctrltest
