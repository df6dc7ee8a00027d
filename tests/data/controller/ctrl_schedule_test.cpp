// The patrol-read and consistency-check schedules through the facade and the library
// to the simulated firmware: the default controller's schedules with their bitmaps,
// the rules of the setters, the operations that move the firmware's state, and
// changes that a second process reads back.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>

#include "data/CtrlSimSupport.h"
#include "wire/qk8/Schedule.h"

namespace ctrltest {
namespace {

// Keeps the list's order, so the comparisons in the tests check the order of the ids as well as
// the ids.
std::vector<U16> idsOf(const ArrayList<unsigned short>& list)
{
    std::vector<U16> out;
    for (U16 i = 0; i < list.getCount(); ++i)
        out.push_back(list.get(i));
    return out;
}

// The default controller's schedules, with enhanced scheduling taken away where a
// test needs the reset of a disabled schedule.
std::string hostWithout(const std::string& what)
{
    std::string host = simDefaultHostText();
    size_t at = host.find(what);
    // An ASSERT macro cannot be used in a function that returns a value. The failure is recorded
    // here, and the check below keeps replace from being called with npos, which would throw.
    EXPECT_NE(at, std::string::npos) << what;
    if (at != std::string::npos)
        host.replace(at, what.size(), "\"adapterOperations.supportEnhancedScheduling\": 0");
    return host;
}
// Has to match the host text character for character, spaces included, or hostWithout finds
// nothing to replace.
const char* const kEnhanced = "\"adapterOperations.supportEnhancedScheduling\": 1";

class ScheduleTest : public CtrlSimTest {
 protected:
    // Each call replaces the previous controller, so the tests fetch the manager again after every
    // restart or reset instead of keeping the old pointer.
    CtrlDataManager* raid()
    {
        controller_ = std::make_unique<TestController>(0);
        return managerOf(*controller_);
    }
    // Held by the fixture so that the controller lives on while a test works with the manager
    // obtained from it.
    std::unique_ptr<TestController> controller_;
};

TEST_F(ScheduleTest, DefaultPatrolReadWithItsBitmapsInTwoPasses)
{
    start(simDefaultHostText());
    CtrlDataManager* m = raid();
    U8 mode = 9, pop = 0, mod = 0;
    ASSERT_EQ(m->getPrMode(&mode, &pop, &mod), 0);
    EXPECT_EQ(mode, QK8_PR_SCHEDULE_MODE_ENABLE);
    EXPECT_NE(pop, 0);
    U16 every = 0, factory = 0;
    U8 unit = 0, fp = 0, fm = 0, up = 0, um = 0;
    ASSERT_EQ(m->getPrExecDelay(&every, &unit, &fp, &fm, &up, &um, &factory), 0);
    // 168 hours are one week; the value is kept in the unit it was given in.
    EXPECT_EQ(every, 168);
    EXPECT_EQ(unit, QK8_EXEC_FREQ_UNIT_HOUR);
    char text[32] = {};
    bool afterBoot = false;
    ASSERT_EQ(m->getPatrolReadSchedStartTime(text, &pop, &mod, &afterBoot), 0);
    // This moment is 27 minutes and 45 seconds past a full hour in UTC. The text is in local time
    // with minutes and seconds written as zeros, so the expected text is built with localtime and
    // holds in other time zones too.
    time_t seconds = 1784345265;
    const tm* local = localtime(&seconds);
    char expected[80];
    snprintf(expected, sizeof expected, "%04d/%02d/%02d %02d:00:00", local->tm_year + 1900, local->tm_mon + 1,
             local->tm_mday, local->tm_hour);
    EXPECT_STREQ(text, expected);
    EXPECT_FALSE(afterBoot);
    // The drives of the arrays have been read in the last pass; the counts are honest:
    // a bit for every logical drive the controller can hold, and every persistent id.
    ArrayList<unsigned short> last, current, excluded;
    ASSERT_EQ(m->getPRLastPDList(&last), 0);
    ASSERT_EQ(m->getPRCurrentPDList(&current), 0);
    ASSERT_EQ(m->getPRSchedExcludedLdList(&excluded), 0);
    EXPECT_EQ(idsOf(last), (std::vector<U16>{2, 4, 13, 14, 15, 16, 17, 18, 19}));
    EXPECT_TRUE(idsOf(current).empty());
    EXPECT_TRUE(idsOf(excluded).empty());
    // Mode, frequency, start time and the three lists were all answered from one load, which takes
    // two requests. More would mean that a getter loads again.
    EXPECT_EQ(dcmds(0, QK8_DCMD_PR_PROP_GET), 2u);  // the first pass with 8-byte maps, then the sized one
    U8 units = 0, unitsPopulated = 0;
    ASSERT_EQ(m->getPRSupportedUnits(&units, &unitsPopulated), 0);
    // The offered units are a mask with a bit for each unit, so a caller tests for the bit it
    // wants.
    EXPECT_EQ(units, QK8_EXEC_FREQ_UNIT_HOUR | QK8_EXEC_FREQ_UNIT_DAY | QK8_EXEC_FREQ_UNIT_WEEK);
}

TEST_F(ScheduleTest, ExecutionFrequencyRules)
{
    // An accepted frequency also sets the clear frequency to four times its value, limited to
    // 65535: 24 gives 96, 8736 gives 34944, and 20000 would give 80000 and is capped. A refused
    // call leaves the earlier value, 1 for patrol read and 16 for the check. Unit 6 has two bits
    // set and is refused although each may be offered alone.
    struct Case {
        const char* what;
        bool patrol;
        U64 every;
        U8 unit;
        int status;
        const char* message;
        U16 clear;
        int sent = 0;  // the firmware's answer: beyond the 52 weeks it reports it refuses
    } cases[] = {
        {"a day in hours, the clear frequency four times it", true, 24, QK8_EXEC_FREQ_UNIT_HOUR, 0, "", 96},
        {"a unit the firmware does not offer", true, 1, QK8_EXEC_FREQ_UNIT_NONE, -1,
         "Patrol read unit is not supported", 1},
        {"two units at once", true, 1, 6, -1, "Patrol read unit is not supported", 1},
        {"too large", true, 65536, QK8_EXEC_FREQ_UNIT_HOUR, -1, "Invalid execution frequency", 1},
        {"the largest, its clear frequency capped", true, 65535, QK8_EXEC_FREQ_UNIT_HOUR, 0, "", 65535, 10},
        {"a weekday count capped", true, 20000, QK8_EXEC_FREQ_UNIT_DAY, 0, "", 65535, 10},
        {"the firmware's most, 52 weeks", true, 8736, QK8_EXEC_FREQ_UNIT_HOUR, 0, "", 34944},
        {"check: a unit not offered", false, 2, QK8_EXEC_FREQ_UNIT_NONE, -1, "Consistency check unit is not supported",
         16},
        {"check: a week in days", false, 7, QK8_EXEC_FREQ_UNIT_DAY, 0, "", 28},
    };
    for (const Case& c : cases) {
        // Every case starts from the host text alone, so that neither the values nor the request
        // counts of the case before carry over.
        startClean(simDefaultHostText());
        CtrlDataManager* m = raid();
        std::string message;
        int status =
            c.patrol ? m->setPrExecDelay(c.every, c.unit, &message) : m->setCcScExecDelay(c.every, c.unit, &message);
        EXPECT_EQ(status, c.status) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        U8 unit = 0, p = 0, mo = 0, up = 0, um = 0;
        if (c.patrol) {
            U16 clear = 0;
            // Read before anything is sent, so this is the manager's pending value and not yet the
            // firmware's.
            ASSERT_EQ(m->getPRClearFreq(&clear, &unit, &p, &mo, &up, &um), 0);
            EXPECT_EQ(clear, c.clear) << c.what;
            // Two separate refusals are told apart here. The setter takes 65535 hours, and only
            // the firmware turns it down with 10 when it is sent. After a refused setter nothing
            // is pending, and the call returns 0.
            EXPECT_EQ(m->setPrProperties(), c.sent) << c.what;
            // Counts requests and not successes: one that the firmware refuses has still been
            // sent.
            EXPECT_EQ(dcmds(0, QK8_DCMD_PR_PROP_SET), c.status == 0 ? 1u : 0u) << c.what;
        } else {
            U32 clear = 0;
            ASSERT_EQ(m->getCcClearFrequency(&clear, &unit, &p, &mo, &up, &um), 0);
            EXPECT_EQ(clear, c.clear) << c.what;
            EXPECT_EQ(m->setCcScProperties(), 0) << c.what;
        }
    }
}

// Without enhanced scheduling a disabled schedule keeps no times: patrol read writes
// the unit "none", the consistency check unit 0; the firmware takes both.
TEST_F(ScheduleTest, DisablingWithoutEnhancedSchedulingResetsTheTimes)
{
    const std::string host = hostWithout(kEnhanced);
    start(host);
    CtrlDataManager* m = raid();
    ASSERT_EQ(m->setPrMode(0), 0);
    ASSERT_EQ(m->setPrProperties(), 0);
    // The check's half gets a new manager, so it does not build on what patrol read has loaded or
    // changed.
    CtrlDataManager::resetForTest();
    m = raid();
    ASSERT_EQ(m->setCcSchedMode(0, nullptr), 0);
    ASSERT_EQ(m->setCcScProperties(), 0);

    // Starting the same host again keeps what was written before, so the values below come from
    // the firmware and not from a manager's memory.
    start(host);
    m = raid();
    U16 every = 9, factory = 0;
    U8 unit = 9, p = 0, mo = 0, up = 0, um = 0, mode = 9;
    ASSERT_EQ(m->getPrMode(&mode, &p, &mo), 0);
    EXPECT_EQ(mode, 0);
    ASSERT_EQ(m->getPrExecDelay(&every, &unit, &p, &mo, &up, &um, &factory), 0);
    EXPECT_EQ(every, 0);
    EXPECT_EQ(unit, QK8_EXEC_FREQ_UNIT_NONE);
    // A disabled schedule has no next start: the call succeeds but leaves the text as it was and
    // reports the field as not populated.
    char text[32] = "untouched";
    bool afterBoot = false;
    ASSERT_EQ(m->getPatrolReadSchedStartTime(text, &p, &mo, &afterBoot), 0);
    EXPECT_STREQ(text, "untouched");  // no next start
    EXPECT_EQ(p, 0);
    CtrlDataManager::resetForTest();
    m = raid();
    U32 ccEvery = 9, ccFactory = 0;
    ASSERT_EQ(m->getCcSchedExecDelay(&ccEvery, &unit, &p, &mo, &up, &um, &ccFactory), 0);
    EXPECT_EQ(ccEvery, 0u);
    // Here the unit is plain 0, where patrol read stores QK8_EXEC_FREQ_UNIT_NONE; a reader of both
    // schedules has to accept either.
    EXPECT_EQ(unit, 0);
}

TEST_F(ScheduleTest, ModeKeptByTheCheckAndChangedByPatrolReadAlone)
{
    start(simDefaultHostText());
    CtrlDataManager* m = raid();
    // Enhanced scheduling: disabling keeps the times.
    ASSERT_EQ(m->setPrMode(0), 0);
    U16 every = 0, factory = 0;
    U8 unit = 0, p = 0, mo = 0, up = 0, um = 0;
    ASSERT_EQ(m->getPrExecDelay(&every, &unit, &p, &mo, &up, &um, &factory), 0);
    EXPECT_EQ(every, 168);

    CtrlDataManager::resetForTest();
    m = raid();
    ArrayList<unsigned short> vds;
    vds.add(1);
    // Mode 255 stands for "leave the mode as it is". Without a list there is nothing to change, so
    // the send that follows returns 0 without a request.
    ASSERT_EQ(m->setCcSchedMode(255, nullptr), 0);
    EXPECT_EQ(m->setCcScProperties(), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_SCHED_CC_PROP_SET), 0u);  // nothing changed, nothing sent
    // The same mode with a list changes only the exclusions, and that is enough for one request.
    ASSERT_EQ(m->setCcSchedMode(255, &vds), 0);
    U8 mode = 9;
    ASSERT_EQ(m->getCcSchedMode(&mode, &p, &mo), 0);
    EXPECT_EQ(mode, QK8_CC_SCHEDULE_MODE_ENABLE);
    ArrayList<unsigned short> excluded;
    ASSERT_EQ(m->getCcSchedExcludedLdList(&excluded), 0);
    EXPECT_EQ(idsOf(excluded), std::vector<U16>{1});
    EXPECT_EQ(m->setCcScProperties(), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_SCHED_CC_PROP_SET), 1u);
}

TEST_F(ScheduleTest, ExclusionLists)
{
    // Ids 0 and 33 lie in different 32-bit words of the map. A list is taken whole or not at all:
    // {2, 64} fails on 64, and 2 is not excluded either. An empty list clears the exclusions
    // whichever of the two setters receives it.
    struct Case {
        const char* what;
        std::vector<U16> excluded;  // before
        std::vector<U16> ids;
        bool include;
        int status;
        std::vector<U16> after;
    } cases[] = {
        {"ids in two words", {}, {0, 33}, false, 0, {0, 33}},
        {"an id given twice", {}, {5, 5}, false, 0, {5}},
        {"an empty list clears every exclusion", {1, 40}, {}, false, 0, {}},
        {"an empty list to include clears them too", {1, 40}, {}, true, 0, {}},
        {"included again", {1, 40}, {40}, true, 0, {1}},
        // The excluded map holds a bit for 64 logical drives: 64 is beyond it.
        {"an id beyond the map refuses the list", {1}, {2, 64}, false, -1, {1}},
        {"included beyond the map", {1}, {64}, true, -1, {1}},
    };
    for (const Case& c : cases) {
        startClean(simDefaultHostText());
        CtrlDataManager* m = raid();
        ArrayList<unsigned short> before, ids, after;
        for (U16 id : c.excluded)
            before.add(id);
        for (U16 id : c.ids)
            ids.add(id);
        // An empty starting list is skipped because setting one is an operation of its own, the
        // one that clears the map.
        if (!c.excluded.empty()) {
            ASSERT_EQ(m->setPRSchedExcludedLdList(&before), 0) << c.what;
        }
        // Both setters work on the same map of excluded drives: one sets the bits of its ids, the
        // other clears them.
        int status = c.include ? m->setPRSchedIncludedLdList(&ids) : m->setPRSchedExcludedLdList(&ids);
        EXPECT_EQ(status, c.status) << c.what;
        ASSERT_EQ(m->getPRSchedExcludedLdList(&after), 0);
        EXPECT_EQ(idsOf(after), c.after) << c.what;
    }
}

TEST_F(ScheduleTest, StartTimeRules)
{
    start(simDefaultHostText());
    CtrlDataManager* m = raid();
    // An all-zero tm counts as "no date" and succeeds without a change, while a null pointer is an
    // error.
    tm none{};
    EXPECT_EQ(m->setPrStartTime(&none), 0);  // no date given: nothing changes
    EXPECT_EQ(m->setPrStartTime(nullptr), -1);
    tm beyond{};
    beyond.tm_year = INT_MAX;  // no time of the epoch
    beyond.tm_mon = INT_MAX;
    beyond.tm_mday = INT_MAX;
    EXPECT_EQ(m->setPrStartTime(&beyond), -1);
    EXPECT_EQ(m->setCcScStartTime(&beyond), -1);
    // Neither the empty date nor the failed ones may leave a pending change, so both sends return
    // 0 and reach no firmware.
    EXPECT_EQ(m->setPrProperties(), 0);
    EXPECT_EQ(m->setCcScProperties(), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_PR_PROP_SET) + dcmds(0, QK8_DCMD_SCHED_CC_PROP_SET), 0u) << "nothing was changed";

    tm when{};
    // tm counts years from 1900 and months from 0, so 127 and 5 are June 2027.
    when.tm_year = 127;
    when.tm_mon = 5;
    when.tm_mday = 1;
    when.tm_hour = 3;
    ASSERT_EQ(m->setPrStartTime(&when), 0);
    ASSERT_EQ(m->setPrProperties(), 0);
    // Restarted so that the start time is read back from the firmware, after its way through the
    // request and the stored state.
    start(simDefaultHostText());
    m = raid();
    char text[32] = {};
    U8 p = 0, mo = 0;
    bool afterBoot = true;
    ASSERT_EQ(m->getPatrolReadSchedStartTime(text, &p, &mo, &afterBoot), 0);
    EXPECT_STREQ(text, "2027/06/01 03:00:00");
    EXPECT_NE(p, 0);
    EXPECT_NE(mo, 0);
}

TEST_F(ScheduleTest, StartTimeTextsAtTheBootLimit)
{
    // Below 946080000000 a next start is not a date: it is printed as a hexadecimal number and
    // reported as a time after boot. 946079999999 is the last such value, 0xdc46c327ff.
    struct Case {
        U64 next;
        const char* text;
        bool afterBoot;
    } cases[] = {
        {946079999999ull, "0xdc46c327ff", true},
        {1, "0x1", true},
    };
    for (const Case& c : cases) {
        start(simHostOf(0, R"("controller": {"staticInfo": {"adapterOperations.supportPatrolRead": 1},
            "features": {"patrolRead": {"nextExec": ")" +
                               std::to_string(c.next) + R"("}}})"));
        CtrlDataManager* m = raid();
        char text[32] = {};
        U8 p = 0, mo = 0;
        bool afterBoot = false;
        ASSERT_EQ(m->getPatrolReadSchedStartTime(text, &p, &mo, &afterBoot), 0);
        EXPECT_STREQ(text, c.text);
        EXPECT_EQ(afterBoot, c.afterBoot);
    }
    // Off, so that the start passed starts no cycle and the next start stays.
    start(
        simHostOf(0, R"("controller": {"features": {"patrolRead": {"enabled": false, "nextExec": "946080000000"}}})"));
    CtrlDataManager* m = raid();
    char text[32] = {};
    U8 p = 0, mo = 0;
    bool afterBoot = false;
    ASSERT_EQ(m->getPatrolReadSchedStartTime(text, &p, &mo, &afterBoot), 0);
    // The limit itself is already a date. In milliseconds it is 25 December 1999 UTC, a week
    // before the new year, so the local year is 1999 in every time zone.
    EXPECT_EQ(std::string(text).substr(0, 4), "1999");  // a local date, hours only
    // Only the first 13 characters, date and hour, depend on the time zone.
    EXPECT_EQ(std::string(text).substr(13), ":00:00");
    EXPECT_FALSE(afterBoot);
}

TEST_F(ScheduleTest, PatrolReadOperationsMoveTheFirmwaresState)
{
    start(simDefaultHostText());
    CtrlDataManager* m = raid();
    U8 state = 99;
    U16 done = 777;
    // The steps build on each other: each runs in the state the one before left, so their order is
    // part of the test. A second start, for example, is refused because the first one made patrol
    // read active, and the state stays as it was.
    struct Step {
        int (CtrlDataManager::*op)();
        int status;
        U8 state;
    } steps[] = {
        {&CtrlDataManager::pausePr, -2, QK8_PR_STATE_READY},  // nothing runs: refused
        {&CtrlDataManager::startPr, 0, QK8_PR_STATE_ACTIVE},    {&CtrlDataManager::startPr, -2, QK8_PR_STATE_ACTIVE},
        {&CtrlDataManager::pausePr, 0, QK8_PR_STATE_SUSPENDED}, {&CtrlDataManager::resumePr, 0, QK8_PR_STATE_ACTIVE},
        {&CtrlDataManager::stopPr, 0, QK8_PR_STATE_STOPPED},
    };
    for (const Step& s : steps) {
        int status = (m->*s.op)();
        // A status of -2 in the table stands for any refusal, so only a nonzero result is asked
        // for.
        if (s.status == -2)
            EXPECT_NE(status, 0);
        else
            EXPECT_EQ(status, s.status);
        ASSERT_EQ(m->getPrState(&state), 0);
        EXPECT_EQ(state, s.state);
        if (state == QK8_PR_STATE_SUSPENDED) {
            // While suspended the getter succeeds but does not write, so a caller has to set its
            // variable before the call or look at the state first.
            EXPECT_EQ(m->getPrNumPdComplete(&done), 0);
            EXPECT_EQ(done, 777);  // only while active
        }
    }
    // A cycle stopped before it read its drives is not a completed iteration.
    U32 iterations = 99;
    ASSERT_EQ(m->getPrNumIteration(&iterations), 0);
    EXPECT_EQ(iterations, 0u);
}

TEST_F(ScheduleTest, CheckStatusIsReadOnceAndItsCountInEveryState)
{
    start(
        simHostOf(0, R"("controller": {"features": {"consistencyCheck": {"state": 0, "done": 3, "iterations": 7}}})"));
    CtrlDataManager* m = raid();
    U8 state = 9;
    U16 done = 0;
    U32 iterations = 0;
    // The state is 0 here and the count of drives done is still delivered, unlike patrol read's
    // count, which is written only while it is active.
    ASSERT_EQ(m->getCCScheduledState(&state), 0);
    ASSERT_EQ(m->getCCScheduledNumLdDone(&done), 0);
    ASSERT_EQ(m->getCCScheduledNumIteration(&iterations), 0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(done, 3);
    EXPECT_EQ(iterations, 7u);
    // The three getters share one loaded status, so only the first of them sends a request.
    EXPECT_EQ(dcmds(0, QK8_DCMD_SCHED_CC_STATUS_GET), 1u);
}

TEST_F(ScheduleTest, FailedLoadsAreAskedAgain)
{
    // Each fault makes one request of its opcode fail, the next one succeeds. The first entry
    // meets the check's status, the second patrol read's properties.
    start(simHostOf(0, R"("faults": {"dcmd": [{"opcode": "0x01080100", "fwStatus": 3},
                                              {"opcode": "0x01040200", "fwStatus": 3}]})"));
    CtrlDataManager* m = raid();
    U8 state = 9, mode = 9, p = 0, mo = 0;
    EXPECT_NE(m->getCCScheduledState(&state), 0);
    EXPECT_EQ(state, 9);
    // The failed load was not kept as an answer: the same call asks again and succeeds, which
    // makes two requests in all.
    EXPECT_EQ(m->getCCScheduledState(&state), 0);
    EXPECT_EQ(dcmds(0, QK8_DCMD_SCHED_CC_STATUS_GET), 2u);
    // A setter needs the current properties before it can change one of them, so it fails when
    // they cannot be loaded. The getter after it loads them anew.
    EXPECT_EQ(m->setPrMode(1), -1);  // a failed load
    EXPECT_EQ(m->getPrMode(&mode, &p, &mo), 0);
    EXPECT_EQ(mode, QK8_PR_SCHEDULE_MODE_ENABLE);
}

// A second process (a new run of the program) finds what the first wrote.
TEST_F(ScheduleTest, WritesAreReadBackByASecondProcess)
{
    const std::string host = simDefaultHostText();
    start(host);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child counts its failures and passes them on as its exit status, because an
        // assertion that fails in the child would not be recorded in the parent's test result.
        int failures = 0;
        start(host);
        CtrlDataManager* m = raid();
        std::string message;
        ArrayList<unsigned short> vds;
        vds.add(1);
        failures += m->setPrExecDelay(2, QK8_EXEC_FREQ_UNIT_DAY, &message) != 0;
        failures += m->setMaxConcurrentPD(6) != 0;
        failures += m->setPRSchedExcludedLdList(&vds) != 0;
        failures += m->setPrProperties() != 0;
        // Patrol read is sent before the reset, which drops the manager together with whatever it
        // had not sent yet.
        CtrlDataManager::resetForTest();
        m = raid();
        failures += m->setCCMaxVD(3) != 0;
        failures += m->setCcScProperties() != 0;
        CtrlDataManager::resetForTest();
        // _exit leaves without running destructors or exit handlers, so the child does not go on
        // with the copy of the test program it got from fork. The manager is therefore dropped by
        // hand before.
        _exit(failures);
    }
    int status = 0;
    // Waiting first makes sure that the child has finished writing before the parent starts its
    // own host and reads.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status, so this has to hold before WEXITSTATUS means
    // anything.
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    start(host);
    CtrlDataManager* m = raid();
    U16 every = 0, factory = 0, maxPd = 0;
    U8 unit = 0, p = 0, mo = 0, up = 0, um = 0;
    ASSERT_EQ(m->getPrExecDelay(&every, &unit, &p, &mo, &up, &um, &factory), 0);
    EXPECT_EQ(every, 2);
    EXPECT_EQ(unit, QK8_EXEC_FREQ_UNIT_DAY);
    U16 clear = 0;
    ASSERT_EQ(m->getPRClearFreq(&clear, &unit, &p, &mo, &up, &um), 0);
    // The child never set the clear frequency; it follows from its two days, 4 * 2 = 8.
    EXPECT_EQ(clear, 8);
    ASSERT_EQ(m->getPrMaxPD(&maxPd, &p, &mo), 0);
    EXPECT_EQ(maxPd, 6);
    ArrayList<unsigned short> excluded;
    ASSERT_EQ(m->getPRSchedExcludedLdList(&excluded), 0);
    EXPECT_EQ(idsOf(excluded), std::vector<U16>{1});
    CtrlDataManager::resetForTest();
    m = raid();
    U16 maxVd = 0;
    ASSERT_EQ(m->getCCMaxVD(&maxVd, &p, &mo), 0);
    EXPECT_EQ(maxVd, 3);
}

TEST_F(ScheduleTest, FactoryDefaultsOfTheModifiableFields)
{
    start(simDefaultHostText());
    CtrlDataManager* m = raid();
    std::string message;
    // Both values differ from the defaults first, so that the reset has something to undo.
    ASSERT_EQ(m->setPrExecDelay(3, QK8_EXEC_FREQ_UNIT_DAY, &message), 0);
    ASSERT_EQ(m->setMaxConcurrentPD(9), 0);
    ASSERT_EQ(m->setPRFactoryDefaults(), 0);
    U16 every = 0, factory = 0, maxPd = 0;
    U8 unit = 0, p = 0, mo = 0, up = 0, um = 0;
    ASSERT_EQ(m->getPrExecDelay(&every, &unit, &p, &mo, &up, &um, &factory), 0);
    // The default is one week stored as 1 with the unit week, not as 168 hours, so value and unit
    // have to be reset together.
    EXPECT_EQ(every, factory);
    EXPECT_EQ(every, 1);  // the firmware's default: once a week
    EXPECT_EQ(unit, QK8_EXEC_FREQ_UNIT_WEEK);
    ASSERT_EQ(m->getPrMaxPD(&maxPd, &p, &mo), 0);
    EXPECT_EQ(maxPd, 4);
}

}  // namespace
}  // namespace ctrltest
