// Event registrations: their refusals and ids, the driver's notification and the
// workers that deliver new events to a test listener, unregistering against a busy
// worker, and library exit.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "arklib/FakePel.h"
#include "arklib/events/Ak8Events.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// What the test listener heard, and a gate that can hold it inside its callback.
struct Listener {
    // Guards the members below, which the worker's thread writes and the test's thread reads.
    std::mutex m;
    std::condition_variable cv;
    std::vector<_AK8_AEN_CB_INFO> calls;
    std::vector<std::vector<U32>> seqs;  // the sequence numbers of each call
    bool hold = false;
    bool inside = false;
    // The event list buffer of the registration last passed to registerFor(); listen() reads its
    // events from here, so only one registration's deliveries can be decoded at a time.
    const U8* infoList = nullptr;
};
// The registration carries a bare function address, so the callback finds the current fixture's
// listener through this global.
Listener* gListener = nullptr;

int listen(_AK8_AEN_CB_INFO info)
{
    Listener& l = *gListener;
    std::unique_lock<std::mutex> g(l.m);
    l.calls.push_back(info);
    _AK8_ARRAY_HEADER_T h;
    memcpy(&h, l.infoList, sizeof h);
    std::vector<U32> s;
    // The events follow the 8-byte array header back to back. They are copied out because a byte
    // buffer promises no alignment for the record type.
    for (U32 i = 0; i < h.numberOfArrayElements; ++i) {
        _AK8_EVENT_INFO e;
        memcpy(&e, l.infoList + 8 + i * sizeof e, sizeof e);
        s.push_back(e.seqNumber);
    }
    l.seqs.push_back(s);
    // Set and signalled under the lock. The wait below releases the lock while hold is set, which
    // lets waitInside() see the flag; without hold the callback passes straight through and the
    // flag may never be seen.
    l.inside = true;
    l.cv.notify_all();
    l.cv.wait(g, [&] { return !l.hold; });
    l.inside = false;
    // A nonzero result does not stop deliveries: with a small list three callbacks follow one
    // another in a single notification.
    return 7;
}

// One registration request with everything it points to. The request holds the addresses of in,
// out and cb, so the object must not be copied or moved, and it has to live as long as a worker
// may write to info and desc.
struct Registration {
    _AK8_AEN_REG_INPUT in{};
    _AK8_AEN_REG_OUTPUT out{};
    _AK8_AEN_CB_PARAMS cb{};
    std::vector<U8> info, desc;
    Request req;
    explicit Registration(U8 type, U32 infoBytes = 2048, U32 ctrlId = 0)
        : info(infoBytes), desc(4096), req(AK8_LIB_CMD_TYPE, AK8_REGISTER_AEN, 3)
    {
        in.header.info = AK8_API_HEADER_TYPE_REGULAR;
        in.header.availableSizeInBytes = sizeof in;
        in.ptrFunc = reinterpret_cast<uintptr_t>(&listen);
        in.ctrlId = ctrlId;
        in.evtLocale = AK8_LOCALE_ALL;
        cb.evtInfoList = {addr(info.data()), infoBytes, 0};
        cb.evtDescriptionList = {addr(desc.data()), static_cast<U32>(desc.size()), 0};
        req->cmdParam0.cmdParam_1b[0] = type;
        req.buf(0, &out, sizeof out, AK8_DIR_READ);
        req.buf(1, &in, sizeof in, AK8_DIR_WRITE);
        req.buf(2, &cb, sizeof cb, AK8_DIR_READ);
    }
    U32 run() { return req.run(); }
};

// Takes the id the registration returned in out.regId; the request has no data buffers.
U32 unregister(U32 id)
{
    Request req(AK8_LIB_CMD_TYPE, AK8_UNREGISTER_AEN, 0);
    req->cmdParam0.cmdParam_4b[0] = id;
    return req.run();
}

// Stands in for the hook that only records sleeps, for the one test in which another thread has to
// make progress meanwhile.
void realSleep(U32 ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

class AenTest : public FakeDriverTest {
 protected:
    FakePel pel;
    Listener listener;
    void SetUp() override
    {
        FakeDriverTest::SetUp();
        gListener = &listener;
        pel.install(drv);
        // The log starts empty but claims 4 as its newest number, so registrations begin there and
        // the tests add events from 4 on.
        pel.seq.Newest = 4;
        up();
    }
    void TearDown() override
    {
        // The order matters: a held worker would never end, so it is let go first, and gListener
        // is cleared only when no worker can call listen() any more.
        release();
        waitForWorkers();
        FakeDriverTest::TearDown();
        gListener = nullptr;
    }
    void release()
    {
        std::lock_guard<std::mutex> g(listener.m);
        listener.hold = false;
        listener.cv.notify_all();
    }
    // Works only while hold is set; otherwise the callback may come and go before this thread
    // looks.
    void waitInside()
    {
        std::unique_lock<std::mutex> g(listener.m);
        listener.cv.wait(g, [&] { return listener.inside; });
    }
    void waitForWorkers()
    {
        // Ids run from 0 to 63, so this range covers every worker there can be.
        for (U32 id = 0; id < 70; ++id)
            while (aenWorkerRunning(id))
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    void notifyAndWait()
    {
        // Relies on a started worker counting as running when this call returns; otherwise the
        // wait could end before the delivery began.
        notifyEventsHost();
        waitForWorkers();
    }
    U32 registerFor(Registration& r)
    {
        // Set before the request runs, so that the first callback already finds the right buffer.
        listener.infoList = r.info.data();
        return r.run();
    }
    // Registers and holds the worker of event 4 inside the listener.
    void holdWorker(Registration& r)
    {
        ASSERT_EQ(registerFor(r), 0u);
        pel.addEvent({4, 10});
        // Set before the notification, so the worker cannot slip through the callback before it is
        // held.
        listener.hold = true;
        notifyEventsHost();
        waitInside();
    }
};

TEST_F(AenTest, RegistrationRefusals)
{
    // Every case starts from a valid registration and spoils one thing, so the expected status can
    // come only from that change. Sizes are tested one byte below what is accepted: 15 of 16, 31
    // of 32, 63 of 64.
    struct Case {
        const char* what;
        std::function<void(Registration&)> change;
        U32 expected;
    } cases[] = {
        {"two buffers", [](Registration& r) { r.req->numDataBufElements = 2; }, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"output of 15 bytes", [](Registration& r) { r.req.buf(0, &r.out, 15, AK8_DIR_READ); },
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"output as input", [](Registration& r) { r.req.buf(0, &r.out, 16, AK8_DIR_WRITE); },
         AK8_STATUS_WRONG_DIRECTION},
        {"no input", [](Registration& r) { r.req.buf(1, nullptr, 0, AK8_DIR_WRITE); }, AK8_STATUS_BUFFER_MISSING},
        {"input header size 0", [](Registration& r) { r.in.header.availableSizeInBytes = 0; },
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"input of 31 bytes", [](Registration& r) { r.req.buf(1, &r.in, 31, AK8_DIR_WRITE); },
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"input header past its buffer", [](Registration& r) { r.in.header.availableSizeInBytes = 33; },
         AK8_STATUS_INVALID_PARAMETER},
        {"event type 3", [](Registration& r) { r.req->cmdParam0.cmdParam_1b[0] = 3; }, AK8_STATUS_INVALID_PARAMETER},
        {"unknown controller", [](Registration& r) { r.in.ctrlId = 9; }, AK8_STATUS_INVALID_CTRL_ID},
        {"class 7", [](Registration& r) { r.in.evtClass = 7; }, AK8_STATUS_INVALID_PARAMETER},
        {"no callback", [](Registration& r) { r.in.ptrFunc = 0; }, AK8_STATUS_AEN_NO_CALLBACK},
        {"callback buffers of 63 bytes", [](Registration& r) { r.req.buf(2, &r.cb, 63, AK8_DIR_READ); },
         AK8_STATUS_BUFFER_TOO_SHORT},
        {"no info list", [](Registration& r) { r.cb.evtInfoList = {}; }, AK8_STATUS_BUFFER_MISSING},
        {"info list of 31 bytes", [](Registration& r) { r.cb.evtInfoList.length = 31; }, AK8_STATUS_BUFFER_TOO_SHORT},
        {"callback buffers as input", [](Registration& r) { r.req.buf(2, &r.cb, 64, AK8_DIR_WRITE); },
         AK8_STATUS_WRONG_DIRECTION},
    };
    for (const Case& c : cases) {
        Registration r(AK8_AEN_CONTROLLER_EVENTS);
        c.change(r);
        EXPECT_EQ(r.run(), c.expected) << c.what;
        // The output buffer is marked as failed whichever buffer or parameter caused the refusal.
        EXPECT_EQ(r.req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info, AK8_API_BUFFER_STATUS_ERROR) << c.what;
    }
    // A refused registration must not use up an id.
    EXPECT_EQ(aenRegistrationCount(), 0u);
    // Registering for controller events reads the log's sequence numbers first; when the firmware
    // rejects that request, the registration fails with a status of its own.
    pel.iocStatus[MPI3_PEL_ACTION_GET_SEQNUM] = 0x0004;
    Registration refused(AK8_AEN_CONTROLLER_EVENTS);
    EXPECT_EQ(refused.run(), AK8_STATUS_AEN_SEQ_REJECTED);
}

TEST_F(AenTest, IdsAreTheLowestFreeAndSixtyFourAtMost)
{
    // Held by pointer because each request points into its own object, which a growing vector
    // would otherwise move.
    std::vector<std::unique_ptr<Registration>> regs;
    for (U32 i = 0; i < 64; ++i) {
        regs.push_back(std::make_unique<Registration>(AK8_AEN_LIBRARY_EVENTS));
        ASSERT_EQ(regs.back()->run(), 0u) << i;
        EXPECT_EQ(regs.back()->out.regId, i);
        EXPECT_EQ(regs.back()->out.header.availableSizeInBytes, 16u);
    }
    Registration extra(AK8_AEN_LIBRARY_EVENTS);
    EXPECT_EQ(extra.run(), AK8_STATUS_AEN_LIMIT);
    EXPECT_EQ(unregister(0), 0u);
    EXPECT_EQ(unregister(0), AK8_STATUS_AEN_UNKNOWN_REG);
    // With 0 and 5 free, the next two registrations get 0 and then 5: freed ids are reused from
    // the lowest.
    EXPECT_EQ(unregister(5), 0u);
    Registration again(AK8_AEN_LIBRARY_EVENTS);
    ASSERT_EQ(again.run(), 0u);
    EXPECT_EQ(again.out.regId, 0u);
    Registration next(AK8_AEN_LIBRARY_EVENTS);
    ASSERT_EQ(next.run(), 0u);
    EXPECT_EQ(next.out.regId, 5u);
}

TEST_F(AenTest, NotificationDeliversNewEventsToTheListener)
{
    AK8_DRV_ENABLE_PEL enabled{};
    // Replaces the driver's answer to keep a copy of the block, which shows the locale and class
    // the library asks for.
    drv.callbacks[DIRIRE_ENABLE_PEL] = [&](void* block) {
        memcpy(&enabled, block, sizeof enabled);
        static_cast<AK8_DRV_ENABLE_PEL*>(block)->ret_val = 0;
        return 0;
    };
    Registration r(AK8_AEN_CONTROLLER_EVENTS);
    ASSERT_EQ(registerFor(r), 0u);
    EXPECT_EQ(enabled.localeMask, 0xFFFF);  // every event is notified
    EXPECT_EQ(enabled.eventClass, 0);
    for (U32 s = 4; s <= 7; ++s)
        pel.addEvent({s, 10});
    notifyAndWait();
    ASSERT_EQ(listener.calls.size(), 1u);
    EXPECT_EQ(listener.calls[0].size, 24u);
    EXPECT_EQ(listener.calls[0].regId, r.out.regId);
    EXPECT_EQ(listener.calls[0].eventCount, 4u);
    // The event newest at registration comes again with the first notification.
    EXPECT_EQ(listener.seqs[0], (std::vector<U32>{4, 5, 6, 7}));
    notifyAndWait();  // nothing new: no worker
    EXPECT_EQ(listener.calls.size(), 1u);
    pel.addEvent({8, 10});
    notifyAndWait();
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.seqs[1], (std::vector<U32>{8}));
    // Library-event registrations hear nothing.
    Registration lib(AK8_AEN_LIBRARY_EVENTS);
    ASSERT_EQ(lib.run(), 0u);
    pel.addEvent({9, 10});
    notifyAndWait();
    // Event 9 adds exactly one call, from the first registration; a call for the library
    // registration would make it 4.
    EXPECT_EQ(listener.calls.size(), 3u);
}

TEST_F(AenTest, SmallInfoListDeliversOneEventPerCallback)
{
    // 32 bytes are the smallest list accepted and hold one event, so three events take three
    // callbacks within one notification.
    Registration r(AK8_AEN_CONTROLLER_EVENTS, 32);
    ASSERT_EQ(registerFor(r), 0u);
    for (U32 s = 4; s <= 6; ++s)
        pel.addEvent({s, 10});
    notifyAndWait();
    ASSERT_EQ(listener.calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(listener.calls[i].eventCount, 1u);
        EXPECT_EQ(listener.seqs[i], std::vector<U32>{static_cast<U32>(4 + i)});
    }
}

TEST_F(AenTest, BusyWorkerGetsNoSecondWorkerAndDeliversLater)
{
    Registration r(AK8_AEN_CONTROLLER_EVENTS);
    holdWorker(r);
    // Arrives while the worker is held with event 4. The worker looks at the log again after its
    // callback, so event 5 is delivered without a further notification.
    pel.addEvent({5, 10});
    notifyEventsHost();  // the worker runs: nothing started
    release();
    waitForWorkers();
    ASSERT_EQ(listener.calls.size(), 2u);
    EXPECT_EQ(listener.seqs[1], (std::vector<U32>{5}));
}

TEST_F(AenTest, UnregisterWaitsForTheWorkerOrGivesUpAfter25Seconds)
{
    Registration r(AK8_AEN_CONTROLLER_EVENTS);
    holdWorker(r);
    // The recorded sleeps stand for time: 25 seconds pass without the worker ending.
    EXPECT_EQ(unregister(r.out.regId), AK8_STATUS_AEN_UNREGISTER_FAILED);
    unsigned waited = 0;
    for (unsigned ms : gSleeps)
        waited += ms;
    EXPECT_EQ(waited, 25000u);
    // Giving up leaves the registration in place, so it can be unregistered again.
    EXPECT_EQ(aenRegistrationCount(), 1u);
    // With real time the unregistration returns once the callback has ended.
    setSleepHookForTest(realSleep);
    // Runs on its own thread because it blocks until the worker ends, and the worker ends only
    // after release() below.
    std::thread t([&] { EXPECT_EQ(unregister(r.out.regId), 0u); });
    // Gives the other thread time to start waiting before the callback is let go.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    release();
    t.join();
    EXPECT_EQ(aenRegistrationCount(), 0u);
    EXPECT_EQ(listener.calls.size(), 1u);  // the worker stopped instead of another pass
}

TEST_F(AenTest, ExitPausesForWorkersOnlyAfterARegistration)
{
    cleanUpAenRegistration();
    EXPECT_TRUE(gSleeps.empty());
    // Clears the state the first exit left behind, so the second half starts afresh.
    aenResetForTest();
    Registration r(AK8_AEN_CONTROLLER_EVENTS);
    ASSERT_EQ(registerFor(r), 0u);
    cleanUpAenRegistration();
    // One pause of 100 ms, recorded by the sleep hook; the exit also drops the registration.
    EXPECT_EQ(gSleeps, std::vector<unsigned>{100});
    EXPECT_EQ(aenRegistrationCount(), 0u);
    // After exit a worker stops at once.
    Registration late(AK8_AEN_CONTROLLER_EVENTS);
    // Registering still succeeds after the exit; only the delivery is suppressed.
    ASSERT_EQ(registerFor(late), 0u);
    pel.addEvent({4, 10});
    notifyAndWait();
    EXPECT_TRUE(listener.calls.empty());
}

}  // namespace
