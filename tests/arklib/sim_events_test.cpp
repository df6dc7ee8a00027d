// The event log of the simulated host's default RAID controller read through the
// library: sequence numbers, the whole log paged with its texts, counts, clearing and
// acknowledging kept in the state file, the events the firmware logs for its changes
// heard by a registered listener, and refused actions.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "arklib/Ak8TestSupport.h"
#include "arklib/events/Ak8Events.h"
#include "wire/Address.h"
#include "wire/Ak8Requests.h"
#include "wire/Qk8Opcodes.h"
#include "wire/qk8/Drive.h"

using namespace ak8test;

namespace {

struct Log {
    std::vector<_AK8_EVENT_INFO> events;
    std::vector<std::string> texts;
};

// Reads the log from `start` up to its newest event, page by page.
Log readLog(U32 start, U16 locale = AK8_LOCALE_ALL, U8 minClass = 0)
{
    Log out;
    for (int pages = 0; pages < 10; ++pages) {
        _AK8_EVENT_IN in{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, start, locale, minClass, 0};
        std::vector<U8> info(8 + 24 * 70), desc(16384);
        Request req(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, 3);
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, info.data(), static_cast<U32>(info.size()), AK8_DIR_READ);
        req.buf(2, desc.data(), static_cast<U32>(desc.size()), AK8_DIR_READ);
        EXPECT_EQ(req.run(), 0u);
        _AK8_ARRAY_HEADER_T h;
        memcpy(&h, info.data(), sizeof h);
        if (!h.numberOfArrayElements)
            break;
        U32 at = 8;
        for (U32 i = 0; i < h.numberOfArrayElements; ++i) {
            _AK8_EVENT_INFO e;
            memcpy(&e, info.data() + 8 + 24 * i, sizeof e);
            U16 len;
            memcpy(&len, &desc[at], 2);
            std::string text = len ? std::string(reinterpret_cast<const char*>(&desc[at + 4])) : "";
            at += 4 + len;
            // The driver's copy of its recent events comes along; the log's own are kept.
            if (e.bits & AK8_EVENT_NON_PERSISTENT)
                continue;
            out.events.push_back(e);
            out.texts.push_back(text);
            start = e.seqNumber + 1;
        }
    }
    return out;
}

_AK8_EVENT_SEQ_NUM sequenceNumbers()
{
    _AK8_EVENT_SEQ_NUM s{};
    Request req(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_SEQNUM, 1);
    req.buf(0, &s, sizeof s, AK8_DIR_READ);
    EXPECT_EQ(req.run(), 0u);
    return s;
}

class SimEventsTest : public LibraryTest {
 protected:
    ScratchDir scratch;
    std::string state() const { return scratch.path() + "/host.state"; }
    void load(const std::string& text = simDefaultHostText())
    {
        std::string error;
        ASSERT_TRUE(SimHost::instance().loadText(text, state(), &error)) << error;
        bringUp({0, 1});
        U32 com = 0;
        ASSERT_EQ(enableLogData(0, &com), 0u);
        ASSERT_EQ(buildEventPrintStringTable(ctrl(0)), 0u);
    }
    void reload()
    {
        ak8ResetForTest();
        setSleepHookForTest(recordSleep);
        load();
    }
};

TEST_F(SimEventsTest, WholeLogWithItsTexts)
{
    load();
    _AK8_EVENT_SEQ_NUM s = sequenceNumbers();
    EXPECT_EQ(s.newest, 37u);
    EXPECT_EQ(s.oldest, 1u);
    EXPECT_EQ(s.boot, 1u);
    Log log = readLog(1);
    ASSERT_EQ(log.events.size(), 37u);
    for (size_t i = 0; i < log.events.size(); ++i)
        EXPECT_EQ(log.events[i].seqNumber, i + 1);
    EXPECT_EQ(log.texts[0], "Firmware initialization started (PCI ID 1000/7e51/1000/7e54)");
    EXPECT_EQ(log.texts[1], "Firmware version 8.10.0.0-00012");
    EXPECT_EQ(log.texts[3], "Enclosure Front backplane connected on port 0");
    EXPECT_EQ(log.texts[4], "PD 00 (e252/s0) inserted");
    EXPECT_EQ(log.texts[19], "Patrol read progress on PD 02 is 50%");
    EXPECT_EQ(log.texts[23], "SAS link on port 1 degraded to 6.0 Gb/s");
    EXPECT_EQ(log.texts[24], "Predictive failure on PD 04: media error rate above the drive's threshold");
    EXPECT_EQ(log.texts[25], "Unexpected sense on PD 03: key 3, code 11/00");
    // Longer than one entry: its continuation carried the rest.
    EXPECT_EQ(log.texts[26].substr(0, 23), "Controller diagnostic: ");
    EXPECT_EQ(log.texts[26].back(), 'y');
    EXPECT_GT(log.texts[26].size(), MPI3_PEL_ENTRY_DATA_BYTES);
    EXPECT_EQ(log.texts[27], "Fault on enclosure Front backplane: fan 3 stopped spinning");
    EXPECT_EQ(log.events[27].eventClass, AK8_CLASS_FATAL);
    EXPECT_EQ(log.events[0].eventLocale, AK8_LOCALE_CONTROLER | AK8_LOCALE_BLOCKING_BOOT_EVENT);
}

TEST_F(SimEventsTest, CountsAndFiltersByStartLocaleAndClass)
{
    load();
    struct Case {
        U32 start;
        U16 locale;
        U8 minClass;
    } cases[] = {{1, AK8_LOCALE_ALL, 0},
                 {30, AK8_LOCALE_ALL, 0},
                 {1, AK8_LOCALE_PD, 0},
                 {1, AK8_LOCALE_ALL, AK8_CLASS_WARNING},
                 {1, AK8_LOCALE_ENCLOSURE | AK8_LOCALE_EPACK, 2}};
    for (const Case& c : cases) {
        Log log = readLog(c.start, c.locale, c.minClass);
        _AK8_EVENT_IN in{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, c.start, c.locale, c.minClass, 0};
        _AK8_EVENT_COUNT count{};
        Request req(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, 2);
        req.buf(0, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(1, &count, sizeof count, AK8_DIR_READ);
        ASSERT_EQ(req.run(), 0u);
        EXPECT_EQ(count.eventCount, log.events.size()) << c.start << " " << c.locale;
        EXPECT_FALSE(log.events.empty());
        for (const _AK8_EVENT_INFO& e : log.events) {
            EXPECT_GE(e.seqNumber, c.start);
            EXPECT_TRUE(e.eventLocale & c.locale);
            EXPECT_GE(e.eventClass, c.minClass);
        }
    }
}

TEST_F(SimEventsTest, ClearAndAcknowledgeAreKeptInTheStateFile)
{
    load();
    _AK8_BOOT_EVENT_IN ack{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 12, 0, {}};
    Request a(AK8_EVENT_CMD_TYPE, AK8_BOOT_EVENT_ACKNOWLEDGE, 1);
    a.buf(0, &ack, sizeof ack, AK8_DIR_WRITE);
    ASSERT_EQ(a.run(), 0u);
    Request clear(AK8_EVENT_CMD_TYPE, AK8_EVENT_CLEAR, 0);
    ASSERT_EQ(clear.run(), 0u);
    reload();
    _AK8_EVENT_SEQ_NUM s = sequenceNumbers();
    EXPECT_EQ(s.lastAcknowledged, 12u);
    // The clear mark names the first event after the clear; the cleared ones stay for
    // a read from an earlier start.
    EXPECT_EQ(s.clear, 38u);
    EXPECT_TRUE(readLog(s.clear).events.empty());
    EXPECT_EQ(readLog(1).events.size(), 37u);
}

TEST_F(SimEventsTest, InjectedActionStatuses)
{
    std::string host = simDefaultHostText();
    // The RAID controller's faults: the log refused, the count with a PEL status.
    host.replace(host.find("\"instance\": 0,"), 14,
                 R"("instance": 0, "faults": {"pel": {"3": {"iocStatus": 4, "logInfo": 9}, "4": {"pelStatus": 2}}},)");
    load(host);
    _AK8_EVENT_IN in{{AK8_API_HEADER_TYPE_REGULAR, {}, 16}, 1, AK8_LOCALE_ALL, 0, 0};
    std::vector<U8> info(64);
    Request log(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_LOG, 2);
    log.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    log.buf(1, info.data(), 64, AK8_DIR_READ);
    EXPECT_EQ(log.run(), AK8_STATUS_FW_PEL);
    EXPECT_EQ(log->cmdRsp.status.fwStatus.IOCStatus, 4);
    EXPECT_EQ(log->cmdRsp.status.fwStatus.IOCLoginfo, 9u);
    _AK8_EVENT_COUNT count{};
    Request c(AK8_EVENT_CMD_TYPE, AK8_EVENT_GET_COUNT, 2);
    c.buf(0, &in, sizeof in, AK8_DIR_WRITE);
    c.buf(1, &count, sizeof count, AK8_DIR_READ);
    EXPECT_EQ(c.run(), 0u);
    EXPECT_EQ(c->cmdRsp.AKExtStat, AK8_STAT_EXT_PEL);
    EXPECT_EQ(c->cmdRsp.status.fwStatus.extStatus.pelStat.PELogStatus, 2);
}

// ---- Changes, callback 26 and the driver's log data ----

struct Heard {
    std::mutex m;
    std::condition_variable cv;
    std::vector<std::string> texts;
    const U8* info = nullptr;
    const U8* desc = nullptr;
};
Heard* gHeard = nullptr;

int hear(_AK8_AEN_CB_INFO cb)
{
    std::lock_guard<std::mutex> g(gHeard->m);
    U32 at = 8;
    for (U32 i = 0; i < cb.eventCount; ++i) {
        U16 len;
        memcpy(&len, gHeard->desc + at, 2);
        _AK8_EVENT_INFO e;
        memcpy(&e, gHeard->info + 8 + 24 * i, sizeof e);
        if (!(e.bits & AK8_EVENT_NON_PERSISTENT))
            gHeard->texts.push_back(reinterpret_cast<const char*>(gHeard->desc + at + 4));
        at += 4 + len;
    }
    gHeard->cv.notify_all();
    return 0;
}

TEST_F(SimEventsTest, ChangesAreLoggedAndHeardByAListener)
{
    load();
    Heard heard;
    gHeard = &heard;
    std::vector<U8> info(8 + 24 * 60), desc(8192);
    heard.info = info.data();
    heard.desc = desc.data();
    _AK8_AEN_REG_INPUT in{
        {AK8_API_HEADER_TYPE_REGULAR, {}, 32}, reinterpret_cast<uintptr_t>(&hear), 0, 0, AK8_LOCALE_ALL, 0, {}};
    _AK8_AEN_REG_OUTPUT out{};
    _AK8_AEN_CB_PARAMS cb{};
    cb.evtInfoList = {addr(info.data()), static_cast<U32>(info.size()), 0};
    cb.evtDescriptionList = {addr(desc.data()), static_cast<U32>(desc.size()), 0};
    Request reg(AK8_LIB_CMD_TYPE, AK8_REGISTER_AEN, 3);
    reg->cmdParam0.cmdParam_1b[0] = AK8_AEN_CONTROLLER_EVENTS;
    reg.buf(0, &out, sizeof out, AK8_DIR_READ);
    reg.buf(1, &in, sizeof in, AK8_DIR_WRITE);
    reg.buf(2, &cb, sizeof cb, AK8_DIR_READ);
    ASSERT_EQ(reg.run(), 0u);

    // Drive 11 from unconfigured good to bad, then the configuration cleared.
    auto dcmd = [&](U32 opcode, const DCMD_MBOX& mbox) {
        _AK8_DCMD_PASSTHRU_T frame{};
        frame.header = {AK8_API_HEADER_TYPE_REGULAR, {}, sizeof frame};
        frame.opCode = opcode;
        frame.mbox = mbox;
        Request r(AK8_PASSTHRU_CMD_TYPE, AK8_DCMD_PASSTHRU, 2);
        r.buf(0, &frame, sizeof frame, AK8_DIR_WRITE);
        r.buf(1, nullptr, 0, AK8_DIR_WRITE);
        U32 s = r.run();
        return s ? s : r->cmdRsp.status.fwStatus.extStatus.dcmdStat.fwStatus;
    };
    DCMD_MBOX state{};
    state.s[0] = 11;
    state.s[1] = 1;
    state.s[2] = QK8_PD_STATE_UNCONFIGURED;
    state.s[3] = QK8_PD_AU_STATUS_BAD;
    ASSERT_EQ(dcmd(QK8_DCMD_PD_STATE_SET, state), 0u);
    DCMD_MBOX clear{};
    clear.w[0] = 0x00010001;  // the controller's reference
    clear.b[4] = 1;           // forced: the host's checks run on VDs 1 and 5
    ASSERT_EQ(dcmd(QK8_DCMD_CFG_CLEAR, clear), 0u);
    {
        std::unique_lock<std::mutex> g(heard.m);
        heard.cv.wait_for(g, std::chrono::seconds(10), [&] {
            return heard.texts.size() >= 3 && heard.texts.back() == "Configuration cleared: 4 virtual drives deleted";
        });
    }
    // The worker's first pass brings the event newest at registration again.
    ASSERT_GE(heard.texts.size(), 3u);
    std::vector<std::string> last(heard.texts.end() - 2, heard.texts.end());
    // The clear frees the configured drives and spares first (drive 16 the last of them).
    EXPECT_EQ(last[0], "State change on PD 10 from Onln to UGood");
    EXPECT_EQ(last[1], "Configuration cleared: 4 virtual drives deleted");
    EXPECT_NE(std::find(heard.texts.begin(), heard.texts.end(), "State change on PD 0b from UGood to UBad"),
              heard.texts.end());
    // The unregistration waits for the worker in real time; the driver's last
    // notification threads are let finish before the library goes.
    setSleepHookForTest(nullptr);
    Request unreg(AK8_LIB_CMD_TYPE, AK8_UNREGISTER_AEN, 0);
    unreg->cmdParam0.cmdParam_4b[0] = out.regId;
    ASSERT_EQ(unreg.run(), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    gHeard = nullptr;

    // The driver's log data holds the two most recent events.
    std::vector<U8> data(2 * AK8_LOG_DATA_ENTRY_SIZE);
    U32 com = 0;
    ASSERT_EQ(getLogData(0, data.data(), &com), 0u);
    MPI3_PEL_ENTRY a, b;
    memcpy(&a, data.data() + 4, sizeof a - MPI3_PEL_ENTRY_DATA_BYTES);
    memcpy(&b, data.data() + AK8_LOG_DATA_ENTRY_SIZE + 4, sizeof b - MPI3_PEL_ENTRY_DATA_BYTES);
    EXPECT_EQ(data[0], 1);
    // After the state set (38), the eleven drives the clear freed (39-49), then the clear.
    EXPECT_EQ(a.SequenceNumber, 49u);
    EXPECT_EQ(a.LogCode, 0x72);
    EXPECT_EQ(b.SequenceNumber, 50u);
    EXPECT_EQ(b.LogCode, 0x31);
}

}  // namespace
