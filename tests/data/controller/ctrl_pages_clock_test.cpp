// Configuration page writes and reads by page number, the controller clock through
// the IO unit control message, the firmware time-stamp rule and the daylight-saving
// adjusted local time under a pinned zone that has daylight saving.
#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "data/CtrlTestSupport.h"
#include "wire/Ak8Requests.h"

namespace ctrltest {
namespace {

// Central European time: daylight saving from the last Sunday of March to the last
// Sunday of October.
constexpr const char* kZoneWithDst = "CET-1CEST,M3.5.0,M10.5.0/3";

class ClockTest : public CtrlTest {
 protected:
    void SetUp() override
    {
        CtrlTest::SetUp();
        const char* tz = getenv("TZ");
        hadZone_ = tz != nullptr;
        if (hadZone_)
            zone_ = tz;
        setenv("TZ", kZoneWithDst, 1);
        tzset();
    }
    void TearDown() override
    {
        if (hadZone_)
            setenv("TZ", zone_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
        CtrlTest::TearDown();
    }
    bool hadZone_ = false;
    std::string zone_;
};

using PageWriteTest = CtrlTest;

TEST_F(PageWriteTest, WriteSendsThePageDataBehindAFreshHeader)
{
    U8 page[24];
    for (U8 i = 0; i < sizeof page; ++i)
        page[i] = static_cast<U8>(0xA0 + i);
    U8 copy[24];
    memcpy(copy, page, sizeof page);
    EXPECT_EQ(manager()->writeMfgConfigPageData(1, 3, 4, 6, page), 0);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.cmd, AK8_MPI_CONFIG_PAGE_PASSTHRU);
    _AK8_CONFIG_PAGE_INFO info{};
    memcpy(&info, s.buffers.at(0).bytes.data(), sizeof info);
    EXPECT_EQ(info.pageNumber, 1);
    EXPECT_EQ(info.action, 3);
    EXPECT_EQ(info.pageType, 4);
    EXPECT_EQ(info.pageLength, 6);
    EXPECT_EQ(info.pageAddress, 0u);
    ASSERT_EQ(s.buffers.at(1).desc.length, 24u);
    EXPECT_EQ(s.buffers[1].desc.flags, static_cast<U32>(AK8_DIR_WRITE));
    const std::vector<U8>& sent = s.buffers[1].bytes;
    // Header: version and attribute 0, the length, number and type given.
    const U8 header[8] = {0, 0, 1, 0, 6, 0, 4, 0};
    EXPECT_EQ(std::vector<U8>(sent.begin(), sent.begin() + 8), std::vector<U8>(header, header + 8));
    EXPECT_EQ(std::vector<U8>(sent.begin() + 8, sent.end()), std::vector<U8>(page + 8, page + 24));
    EXPECT_EQ(memcmp(page, copy, sizeof page), 0);  // the caller's page is not changed
}

TEST_F(PageWriteTest, PageShorterThanItsHeaderIsNotSent)
{
    U8 page[8] = {};
    for (U16 words : {U16(0), U16(1)}) {
        EXPECT_EQ(manager()->writeMfgConfigPageData(1, 3, 4, words, page), -1) << words;
    }
    EXPECT_EQ(gSent.size(), 0u);
    // Just the header: nothing after it to copy, but a page all the same.
    EXPECT_EQ(manager()->writeMfgConfigPageData(1, 3, 4, 2, page), 0);
    EXPECT_EQ(gSent.size(), 1u);
}

TEST_F(PageWriteTest, PageByNumberGivesItsLengthInBytes)
{
    struct Case {
        const char* what;
        U32 headerStatus;
        U16 words;
        U32 readStatus;
        bool fails, page;
        U16 length;
    } cases[] = {
        {"page of 6 words", 0, 6, 0, false, true, 24},
        {"header fails", kFail, 6, 0, true, false, 0},
        {"length 0", 0, 0, 0, false, false, 0},
        {"read fails", 0, 6, kFail, true, false, 24},
    };
    for (const Case& c : cases) {
        gSent.clear();
        gAnswer = [c](_AK8_LIB_CMD_PARAM_T* b, size_t n) {
            U32 status = n == 0 ? c.headerStatus : c.readStatus;
            if (status != 0) {
                b->cmdRsp.AKStatus = status;
                return;
            }
            AK8_CONFIG_PAGE_HEADER h{};
            h.pageLength = c.words;
            memcpy(bufferOf(b, 1), &h, std::min<U32>(sizeof h, b->databuf[1].length));
            markAllFilled(b);
        };
        U8* page = nullptr;
        U16 length = 77;
        int status = manager()->GetConfigPageByPagenum(2, 2, 3, &page, length, 0);
        EXPECT_EQ(status != 0, c.fails) << c.what;
        EXPECT_EQ(page != nullptr, c.page) << c.what;
        EXPECT_EQ(length, c.length) << c.what;
        qk8FreeRecord(page);
    }
}

TEST_F(ClockTest, ClockIsReadWithTheGetTimestampOperation)
{
    fw.clock = 1784110830500ull;
    U64 now = 0;
    ASSERT_EQ(manager()->getIOCTimestamp(&now), 0);
    EXPECT_EQ(now, 1784110830500ull);
    ASSERT_EQ(gSent.size(), 1u);
    const Sent& s = gSent[0];
    EXPECT_EQ(s.cmd, AK8_MPI_MSG_PASSTHRU);
    ASSERT_EQ(s.buffers.size(), 2u);
    EXPECT_EQ(s.buffers[0].desc.length, 64u);
    EXPECT_EQ(s.buffers[1].desc.length, 64u);
    std::vector<U8> expected(64, 0);
    expected[3] = 8;   // IO unit control
    expected[11] = 5;  // get timestamp
    EXPECT_EQ(s.buffers[0].bytes, expected);

    fw.failures[MPI3_FUNCTION_IO_UNIT_CONTROL] = 1;
    now = 42;
    EXPECT_NE(manager()->getIOCTimestamp(&now), 0);
    EXPECT_EQ(now, 42u);
}

TEST_F(ClockTest, ClockIsSetToTheLocalTimeGiven)
{
    auto sentTime = [&]() {
        U64 ms = 0;
        memcpy(&ms, fw.clockRequests.back().data() + 16, 8);
        return ms;
    };
    // 2026-07-10 12:30:00 in the pinned zone is 10:30:00 UTC (daylight saving).
    tm summer{};
    summer.tm_year = 126;
    summer.tm_mon = 6;
    summer.tm_mday = 10;
    summer.tm_hour = 12;
    summer.tm_min = 30;
    summer.tm_isdst = 0;  // the conversion decides
    ASSERT_EQ(manager()->setIOCTimestamp(&summer), 0);
    EXPECT_EQ(fw.clockRequests.back()[11], 4);  // update timestamp
    EXPECT_EQ(sentTime(), 1783679400000ull);
    EXPECT_EQ(summer.tm_isdst, 0);  // the caller's record is not changed

    tm none{};  // day and year 0: no time
    none.tm_hour = 5;
    ASSERT_EQ(manager()->setIOCTimestamp(&none), 0);
    EXPECT_EQ(sentTime(), 0u);

    size_t sends = gSent.size();
    EXPECT_EQ(manager()->setIOCTimestamp(nullptr), -1);
    tm impossible{};
    impossible.tm_year = INT_MAX;
    impossible.tm_mon = INT_MAX;
    impossible.tm_mday = 1;
    EXPECT_EQ(manager()->setIOCTimestamp(&impossible), -1);
    EXPECT_EQ(gSent.size(), sends);  // nothing sent for either
}

TEST_F(ClockTest, FirmwareTimesAboveTheBoundaryAreLocalTimes)
{
    EXPECT_EQ(CtrlDataManager::getFwTimestampLocalTime(946079999999ull), nullptr);
    EXPECT_EQ(CtrlDataManager::getFwTimestampLocalTime(1), nullptr);
    EXPECT_EQ(CtrlDataManager::getFwTimestampLocalTime(0), nullptr);
    // One millisecond more: 1999-12-25 00:00:00 UTC, one hour later in the zone.
    const tm* t = CtrlDataManager::getFwTimestampLocalTime(946080000000ull);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_year, 99);
    EXPECT_EQ(t->tm_mon, 11);
    EXPECT_EQ(t->tm_mday, 25);
    EXPECT_EQ(t->tm_hour, 1);
    EXPECT_EQ(t->tm_isdst, 0);
    // The default controller's clock: 2026-07-15 10:20:30 UTC, daylight saving.
    t = CtrlDataManager::getFwTimestampLocalTime(1784110830500ull);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->tm_hour, 12);
    EXPECT_EQ(t->tm_min, 20);
    EXPECT_EQ(t->tm_isdst, 1);
}

TEST_F(ClockTest, DaylightSavingAdjustedLocalTime)
{
    CtrlDataManager* m = manager();
    struct Case {
        time_t seconds;
        int hour, isdst;
    } cases[] = {
        {1768478400, 13, 0},  // 2026-01-15 12:00 UTC
        {1783857600, 14, 1},  // 2026-07-12 12:00 UTC
        {1774746000, 3, 1},   // 2026-03-29 01:00 UTC: the first hour of daylight saving
        {1792889999, 2, 1},   // 2026-10-25 00:59:59 UTC: the last second of it
        {1792890000, 2, 0},   // one second later: the hour again, standard time
    };
    for (const Case& c : cases) {
        time_t seconds = c.seconds;
        tm* t = m->getDstAdjustedLocalTime(&seconds);
        ASSERT_NE(t, nullptr) << c.seconds;
        EXPECT_EQ(t->tm_hour, c.hour) << c.seconds;
        EXPECT_EQ(t->tm_isdst, c.isdst) << c.seconds;
        EXPECT_EQ(seconds, c.seconds);  // the argument is not changed
        if (c.isdst == 0) {
            // Outside daylight saving: exactly the local time of the argument.
            tm copy = *t;
            tm* plain = localtime(&seconds);
            EXPECT_EQ(copy.tm_min, plain->tm_min);
            EXPECT_EQ(copy.tm_sec, plain->tm_sec);
            EXPECT_EQ(copy.tm_mday, plain->tm_mday);
        }
    }
    EXPECT_EQ(gSent.size(), 0u);
}

}  // namespace
}  // namespace ctrltest
