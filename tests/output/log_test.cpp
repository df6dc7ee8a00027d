// Trace log: line and dump formats, levels, configuration keys, trust of the configuration
// file, safe opening of the log and rotation.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "output/DebugFileLogger.h"

namespace fs = std::filesystem;

// Messages are compared with the C library's own formatting of the same format, empty
// and null texts included.
#pragma GCC diagnostic ignored "-Wformat-zero-length"
#pragma GCC diagnostic ignored "-Wformat-truncation"

namespace {
// Tue Mar  5 14:02:11 2024 UTC, 42 ms.
void fixedClock(struct timeval* tv)
{
    tv->tv_sec = 1709647331;
    // 42999 microseconds must appear as .042: the remainder is cut off. Rounding would give .043,
    // so this value tells the two apart.
    tv->tv_usec = 42999;
}

// This is the text of fixedClock's time in UTC. Whole log files are compared against it, so the
// clock and this constant have to change together.
const char kStamp[] = "Tue Mar  5 14:02:11.042 2024 : ";
// The header expected when no configuration file was accepted (ini=0) at the default level 3.
// Tests that supply a configuration spell out their own ini=1 header.
const char kHeaderNoIni[] = "------------Debug log started ini=0 level=3-----\n";

// A missing file and an empty one both give an empty string, so tests that need the difference
// check existence separately or count the files.
std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The inner block closes the stream, so the content is written before the mode is set. The
// explicit chmod is needed because the umask limits the mode at creation: under 022 a file could
// not otherwise get 0664 or 0666.
void writeFile(const std::string& name, const std::string& content, mode_t mode = 0644)
{
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << content;
    }
    chmod(name.c_str(), mode);
}

// Runs each test in a temporary directory of its own, made the working directory because the
// logger uses relative file names. The logger's settings are global, so they are reset both before
// and after a test.
class LogTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        // The expected stamps are UTC texts, so the zone is fixed before any time is formatted;
        // tzset makes the C library take up the new value.
        setenv("TZ", "UTC", 1);
        tzset();
        // A known umask makes file modes independent of the shell that started the tests. The old
        // one is kept for TearDown.
        oldUmask_ = umask(022);
        char tmpl[] = "/tmp/zyl_log_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
        // The reset comes first and the two test hooks after it. Tests that reset the logger
        // between cases follow the same order and set the hooks they need again.
        DebugFileLogger::resetForTest();
        // Never read the machine's installed configuration.
        installConf_ = dir_ + "/install/zylcli2conf.ini";
        // The path lies inside the temporary directory and names nothing until a test creates it,
        // so by default there is no installed configuration to find.
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        DebugFileLogger::setClockForTest(fixedClock);
    }
    void TearDown() override
    {
        DebugFileLogger::resetForTest();
        // The working directory is restored before the temporary one is deleted, so the process is
        // not left standing in a removed directory.
        fs::current_path(oldCwd_);
        fs::remove_all(dir_);
        umask(oldUmask_);
    }
    // Starts the logger as main does and ends it, so everything held reaches the file.
    void runOnce(bool nolog = false)
    {
        // Starting the logger is what reads the configuration and rotates old logs, so tests of
        // those two need no message at all.
        DebugFileLogger::getInstance(nolog);
        DebugFileLogger::destroyInstance();
    }

    std::string dir_;
    std::string installConf_;
    fs::path oldCwd_;
    mode_t oldUmask_ = 0;
};

TEST_F(LogTest, LineIsTimeStampedAndStoredUntilTheEnd)
{
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(CRITICAL, "CtMain::main command completed with retcode=%d", 0);
    DEBUG_LOG(INFO, "Entering %s", "CtrlDataManager::getShowProperties");
    // Without a configuration file the lines wait in the store, and the header with them,
    // as a buffered stream would hold it; the log itself is there from the start.
    EXPECT_TRUE(fs::is_regular_file("zylcli2.log"));
    EXPECT_EQ(readFile("zylcli2.log"), "");
    DebugFileLogger::destroyInstance();
    // When the store is written out, an extra newline follows it, which is why the expected text
    // ends in an empty line.
    EXPECT_EQ(readFile("zylcli2.log"), std::string(kHeaderNoIni) + kStamp +
                                           "CtMain::main command completed with retcode=0\n" + kStamp +
                                           "Entering CtrlDataManager::getShowProperties\n\n");
}

TEST_F(LogTest, RealClockGivesTheSameShape)
{
    // Null drops the fixed clock installed by SetUp. The time is then unknown, so only the form of
    // the line can be checked.
    DebugFileLogger::setClockForTest(nullptr);
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(CRITICAL, "hello");
    DebugFileLogger::destroyInstance();
    std::string log = readFile("zylcli2.log");
    // The raw string contains real line breaks, which match the newlines of the log. In the day
    // field, "[ 123]\d" accepts a single-digit day padded with a blank.
    std::regex line(R"(------------Debug log started ini=0 level=3-----
(Mon|Tue|Wed|Thu|Fri|Sat|Sun) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [ 123]\d \d\d:\d\d:\d\d\.\d{3} \d{4} : hello

)");
    // regex_match has to cover the whole file, so a stray extra line fails the test as well.
    EXPECT_TRUE(std::regex_match(log, line)) << log;
}

// The calendar part of the prefix is made once a second; every line still carries its
// own time: within a second, at the next one, across a year, back again, and at a time
// the calendar text cannot show.
TEST_F(LogTest, EachLineCarriesItsOwnTime)
{
    static const struct {
        time_t secs;
        suseconds_t usecs;
        const char* prefix;
    } kTimes[] = {
        {1709647331, 42999, "Tue Mar  5 14:02:11.042 2024 : "}, {1709647331, 999999, "Tue Mar  5 14:02:11.999 2024 : "},
        {1709647332, 0, "Tue Mar  5 14:02:12.000 2024 : "},     {1735689599, 500000, "Tue Dec 31 23:59:59.500 2024 : "},
        {1735689600, 1000, "Wed Jan  1 00:00:00.001 2025 : "},  {253402300800, 7000, ".007  : "},  // the year 10000
        {1709647331, 42999, "Tue Mar  5 14:02:11.042 2024 : "},
    };
    static size_t next;
    // A static is initialised once per process, so it is set back here in case the test is
    // repeated in the same run.
    next = 0;
    // The clock hook takes a plain function, and a lambda converts to one only without captures.
    // That is why the table and the counter are static.
    DebugFileLogger::setClockForTest([](struct timeval* tv) {
        tv->tv_sec = kTimes[next].secs;
        tv->tv_usec = kTimes[next].usecs;
        // The table advances with every clock call, so the logger must ask for the time once per
        // line and not for the header. One extra call would shift all later prefixes.
        ++next;
    });
    DebugFileLogger::getInstance(false);
    std::string expected = kHeaderNoIni;
    // The last row repeats the first time after later ones, which would expose a prefix kept from
    // the wrong second. For the row whose calendar text cannot be shown, the date and year are
    // left out and ".007  : " remains.
    for (size_t i = 0; i < std::size(kTimes); ++i) {
        DEBUG_LOG(INFO, "line %zu", i);
        expected += kTimes[i].prefix + ("line " + std::to_string(i)) + "\n";
    }
    DebugFileLogger::destroyInstance();
    EXPECT_EQ(readFile("zylcli2.log"), expected + "\n");
}

TEST_F(LogTest, WithConfigurationEveryLineIsOnDiskAtOnce)
{
    // Level 3 is also the default, so what changes the behaviour here is the presence of an
    // accepted configuration file, not its content.
    writeFile("zylcli2conf.ini", "DEBUGLEVEL=3\n", 0644);
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(INFO, "first");
    EXPECT_EQ(readFile("zylcli2.log"),
              std::string("------------Debug log started ini=1 level=3-----\n") + kStamp + "first\n");
    DebugFileLogger::destroyInstance();
    // No store, so no empty line at the end either.
    EXPECT_EQ(readFile("zylcli2.log"),
              std::string("------------Debug log started ini=1 level=3-----\n") + kStamp + "first\n");
}

TEST_F(LogTest, LevelsFilterMessages)
{
    // A message is written when its level is not above the log level: at log level 3, a message of
    // level 3 passes and one of level 4 does not.
    struct Case {
        int logLevel;
        int msgLevel;
        bool logged;
    } cases[] = {
        {3, 4, false}, {3, 3, true}, {3, 1, true}, {4, 4, true}, {1, 2, false}, {1, 1, true}, {2, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.logLevel) + " message " + std::to_string(c.msgLevel));
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        DebugFileLogger::setClockForTest(fixedClock);
        fs::remove("zylcli2.log");
        // The level is set after the reset, which restores the default, and before the start,
        // which puts it into the header.
        _logLevel = c.logLevel;
        DebugFileLogger::getInstance(false);
        DEBUG_LOG(c.msgLevel, "message %d", c.msgLevel);
        DebugFileLogger::destroyInstance();
        std::string log = readFile("zylcli2.log");
        // The header contains no "message", so finding that word means the line itself was logged.
        EXPECT_EQ(log.find("message") != std::string::npos, c.logged) << log;
    }
}

TEST_F(LogTest, LevelZeroCreatesNoLogFile)
{
    _logLevel = 0;
    DebugFileLogger::getInstance(true);
    DEBUG_LOG(NOLOG, "never");
    DEBUG_LOG(CRITICAL, "never");
    DebugFileLogger::destroyInstance();
    // At level zero the file must not exist at all; an empty log would fail this check too.
    EXPECT_FALSE(fs::exists("zylcli2.log"));
}

TEST_F(LogTest, LongMessageIsCutNotOverflowed)
{
    std::string big(5000, 'x');
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(INFO, "%s", big.c_str());
    DebugFileLogger::destroyInstance();
    // Of 5000 characters, 2047 are kept: 2048 bytes less the terminating zero. The time stamp does
    // not count towards this limit, and the line still gets its newline.
    EXPECT_EQ(readFile("zylcli2.log"), std::string(kHeaderNoIni) + kStamp + std::string(2047, 'x') + "\n\n");
}

TEST_F(LogTest, FullStoreIsWrittenAsABatch)
{
    DebugFileLogger::getInstance(false);
    std::string body(1000, 'a');
    std::string expected = kHeaderNoIni;
    size_t held = 0;
    for (int i = 0; i < 40; ++i) {
        // The last digit tells neighbouring lines apart without changing their length. With 31
        // bytes of stamp, 1001 of text and a newline, a line takes 1033 bytes.
        std::string line = std::string(kStamp) + body + std::to_string(i % 10) + "\n";
        // This mirrors the store's rule: a line that would push it past 32767 bytes first causes
        // the held lines to be written. 31 lines take 32023 bytes and a 32nd does not fit, so the
        // 40 lines split into 31 and 9. The header is not counted.
        if (held + line.size() > 32767) {
            expected += "\n";  // each batch ends with an empty line
            held = 0;
        }
        expected += line;
        held += line.size();
        DEBUG_LOG(INFO, "%s%d", body.c_str(), i % 10);
    }
    // The first batch reached the file before the end of the run.
    EXPECT_GT(readFile("zylcli2.log").size(), std::string(kHeaderNoIni).size() + 32000);
    DebugFileLogger::destroyInstance();
    EXPECT_EQ(readFile("zylcli2.log"), expected + "\n");
}

// Lines are made in the store where a whole line still fits and through a line of their
// own where it may not: short lines across several batches end each batch at the same
// line either way.
TEST_F(LogTest, ShortLinesFillEachBatchToItsEnd)
{
    DebugFileLogger::getInstance(false);
    std::string expected = kHeaderNoIni;
    size_t held = 0;
    // The lines grow from 44 to 47 bytes as the counter gains digits, so the batches do not end at
    // a fixed line count. In total they come to about 140,000 bytes, enough to fill the store four
    // times.
    for (int i = 0; i < 3000; ++i) {
        std::string line = std::string(kStamp) + "short line " + std::to_string(i) + "\n";
        if (held + line.size() > 32767) {
            expected += "\n";
            held = 0;
        }
        expected += line;
        held += line.size();
        DEBUG_LOG(INFO, "short line %d", i);
    }
    DebugFileLogger::destroyInstance();
    EXPECT_EQ(readFile("zylcli2.log"), expected + "\n");
}

// A message reads exactly as the C library formats it, cut at a zero character.
TEST_F(LogTest, MessagesReadAsTheCLibraryFormatsThem)
{
    DebugFileLogger::getInstance(false);
    std::string expected = kHeaderNoIni;
    const char* none = nullptr;
// Formats the arguments once with snprintf for the expected text and once through the logger. The
// arguments are thus evaluated twice and must have no side effects. __VA_OPT__ drops the comma
// when a format has no arguments.
#define EXPECT_LINE(fmt, ...)                                             \
    do {                                                                  \
        char want[2048];                                                  \
        std::snprintf(want, sizeof want, fmt __VA_OPT__(, ) __VA_ARGS__); \
        expected += std::string(kStamp) + want + "\n";                    \
        DEBUG_LOG(INFO, fmt __VA_OPT__(, ) __VA_ARGS__);                  \
    } while (0)
    EXPECT_LINE("plain");
    // An empty message still produces a line, consisting of the time stamp alone.
    EXPECT_LINE("");
    EXPECT_LINE("%s: Entry", "handleQK8BufferStatus");
    // The newline inside the message is kept and the logger adds its own, so an empty line follows
    // in the log.
    EXPECT_LINE("%s Exiting retCode:0x%x\n", "ArkLIBFacade::getDriveInfo", 0u);
    EXPECT_LINE("ctrl %u dropped: OEM %u, state %d", 2u, 4000000000u, -17);
    EXPECT_LINE("%lld %llx %llu %zu %ld", LLONG_MIN, 0x1234567890abcdefULL, ULLONG_MAX, size_t{77}, -1L);
    EXPECT_LINE("[%08x] [%5d] [%-5u] [%.3d] [%#x] [%+d] [%X]", 0x1fu, 42, 7u, 5, 255u, 3, 0xabcdefu);
    // What a null string or null pointer looks like is left to the C library: the expected text
    // comes from snprintf, so no fixed wording is needed here.
    EXPECT_LINE("[%5s|%-5s|%.2s|%s] %c %p", "ab", "cd", "efg", none, 'z', static_cast<void*>(nullptr));
    // Each star takes a number from the arguments: width 6 puts four blanks before 12, and
    // precision 2 shortens "xyz" to "xy".
    EXPECT_LINE("[%*d] [%.*s]", 6, 12, 2, "xyz");
    EXPECT_LINE("100%% done, %d%%", 5);
    // The %c writes a zero character, so the text ends after "ab" and the rest is lost. The logger
    // has to stop at the same place and still finish the line.
    EXPECT_LINE("ab%ccd %d", 0, 1);
    EXPECT_LINE("%.2f and %d", 1.5, 3);  // a conversion left to the C library
#undef EXPECT_LINE
    DebugFileLogger::destroyInstance();
    EXPECT_EQ(readFile("zylcli2.log"), expected + "\n");
}

// A row holds sixteen bytes and starts with its offset in hex. 33 bytes give rows at 0000, 0010
// and 0020, the last with a single byte, while exactly 16 bytes give one row and no empty second
// one.
TEST_F(LogTest, HexDumpLines)
{
    struct Case {
        int length;
        int level;
        std::string dump;
    } cases[] = {
        {20, INFO,
         "0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n"
         "0010 : 10 11 12 13 \n"},
        {16, INFO, "0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n"},
        {33, INFO,
         "0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n"
         "0010 : 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \n"
         "0020 : 20 \n"},
    };
    // Byte i has the value i, so in the expected rows each byte equals its own offset.
    std::vector<unsigned char> bytes(64);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(i);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        DebugFileLogger::setClockForTest(fixedClock);
        fs::remove("zylcli2.log");
        DebugFileLogger::getInstance(false);
        DEBUG_LOG_HEXDUMP(c.level, bytes.data(), c.length);
        DebugFileLogger::destroyInstance();
        // The rows carry no time stamp and stand between two ordinary log lines. Both of those
        // messages end in their own newline, which produces the empty line before the rows. At the
        // very end, the store's closing newline comes on top.
        EXPECT_EQ(readFile("zylcli2.log"),
                  std::string(kHeaderNoIni) + kStamp + "DEBUG_LOG_HEXDUMP: Entered with dataLength:" +
                      std::to_string(c.length) + "\n\n" + c.dump + kStamp + "DEBUG_LOG_HEXDUMP: Exiting \n\n\n");
    }
}

TEST_F(LogTest, HexDumpSkippedAboveLevelOrEmpty)
{
    unsigned char bytes[4] = {1, 2, 3, 4};
    struct Case {
        int level;
        const void* data;
        int length;
    } cases[] = {{EVERYTHING, bytes, 4}, {INFO, bytes, 0}, {INFO, bytes, -5}, {INFO, nullptr, 4}};
    for (const Case& c : cases) {
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        DebugFileLogger::setClockForTest(fixedClock);
        fs::remove("zylcli2.log");
        DebugFileLogger::getInstance(false);
        DEBUG_LOG_HEXDUMP(c.level, c.data, c.length);
        DebugFileLogger::destroyInstance();
        // The entry line is expected in all four cases, with the length as passed, even 0 or -5.
        // What is left out is the rows and the closing "Exiting" line.
        EXPECT_EQ(readFile("zylcli2.log"),
                  std::string(kHeaderNoIni) + kStamp +
                      "DEBUG_LOG_HEXDUMP: Entered with dataLength:" + std::to_string(c.length) + "\n\n\n");
    }
}

// The values expected when a configuration changes nothing, so Settings{} in the table means that
// the line was ignored. rotateSize is in bytes, whereas the configuration gives it in units of
// 1024.
struct Settings {
    int level = 3;
    std::string logName = "zylcli2.log";
    U32 rotateSize = 1048576;
    int rotateCnt = 3;
    int totalMem = 0;
};

TEST_F(LogTest, ConfigurationKeys)
{
    struct Case {
        std::string conf;
        Settings expect;
    };
    // Applies a change to a fresh set of defaults, so a table row names just the settings that
    // differ and the rest are still checked.
    auto with = [](auto change) {
        Settings s;
        change(s);
        return s;
    };
    const std::string longName(60, 'n');
    // Among the rules shown: keys are case-sensitive, a later line wins over an earlier one,
    // blanks around key and value are dropped, and text that is no number reads as 0. A size of 2
    // becomes 2 * 1024 = 2048 bytes, and -1 becomes 0.
    const Case cases[] = {
        {"DEBUGLEVEL=4 # every step\n", with([](Settings& s) { s.level = 4; })},
        {"#DEBUGLEVEL=4\n", Settings{}},
        {"debuglevel=4\n", Settings{}},
        {"DEBUGLEVEL=abc\n", with([](Settings& s) { s.level = 0; })},
        {"DEBUGLEVEL=2\nDEBUGLEVEL=4\n", with([](Settings& s) { s.level = 4; })},
        {"DEBUGLEVEL\nDEBUGLEVEL=\n=4\n   \n", Settings{}},
        {"DEBUGLEVEL=4=1\n", with([](Settings& s) { s.level = 4; })},
        {"  DEBUGLEVEL \t=\t 1  \r\n", with([](Settings& s) { s.level = 1; })},
        {"ROTATELOGSIZE  =  0\n", with([](Settings& s) { s.rotateSize = 0; })},
        {"ROTATELOGSIZE=2\n", with([](Settings& s) { s.rotateSize = 2048; })},
        // Values beyond the 32-bit byte count are held at its limit instead of wrapping.
        {"ROTATELOGSIZE=99999999\n", with([](Settings& s) { s.rotateSize = UINT32_MAX; })},
        {"ROTATELOGSIZE=-1\n", with([](Settings& s) { s.rotateSize = 0; })},
        {"ROTATELOGCOUNT=5\nLOGTOTALMEMORY=7\n", with([](Settings& s) {
             s.rotateCnt = 5;
             s.totalMem = 7;
         })},
        {"LOGFILENAME=trace.log\n", with([](Settings& s) { s.logName = "trace.log"; })},
        // A file name only: anything that names another place keeps the default.
        {"LOGFILENAME=logs/trace.log\n", Settings{}},
        {"LOGFILENAME=/etc/passwd\n", Settings{}},
        {"LOGFILENAME=..\n", Settings{}},
        {"LOGFILENAME=a..b\n", Settings{}},
        {"LOGFILENAME=logs\\trace.log\n", Settings{}},
        // Lines are read whole: the tail of a long comment or line is never a setting.
        {"#" + std::string(300, 'c') + "DEBUGLEVEL=4\n", Settings{}},
        {std::string(254, 'x') + "DEBUGLEVEL=4\n", Settings{}},
        {"DEBUGLEVEL=4 " + std::string(300, ' ') + "\nROTATELOGCOUNT=5\n", with([](Settings& s) {
             // 300 blanks after the value spoil neither this line nor the one after it. In the
             // next row 5000 blanks followed by a character make the whole line count for nothing.
             s.level = 4;
             s.rotateCnt = 5;
         })},
        {"DEBUGLEVEL=4" + std::string(5000, ' ') + "x\n", Settings{}},
        // Each count is a rename at every start: capped.
        {"ROTATELOGCOUNT=2147483647\n", with([](Settings& s) { s.rotateCnt = 99; })},
    };
    for (const Case& c : cases) {
        // Some of these configurations run to thousands of characters, so the failure trace shows
        // the first 40.
        SCOPED_TRACE(c.conf.substr(0, 40));
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        // Mode 0600 matters: a file that group or others may write to would be ignored, and the
        // settings would stay at their defaults.
        writeFile("zylcli2conf.ini", c.conf, 0600);
        runOnce();
        // Ending the logger leaves the settings as they were read, so they can be compared after
        // runOnce. It is the reset at the top of the loop that clears them.
        EXPECT_EQ(_logLevel, c.expect.level);
        EXPECT_STREQ(_logFileName, c.expect.logName.c_str());
        EXPECT_EQ(_logRotateSize, c.expect.rotateSize);
        EXPECT_EQ(_logRotateCnt, c.expect.rotateCnt);
        EXPECT_EQ(_logTotalMemUsed, c.expect.totalMem);
    }
    DebugFileLogger::resetForTest();
    DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
    writeFile("zylcli2conf.ini", "LOGFILENAME=" + longName + "\n", 0600);
    runOnce();
    // Of the 60 characters in the configured name, the first 49 are kept. The rest is cut off and
    // the name is still used.
    EXPECT_EQ(std::string(_logFileName), longName.substr(0, 49));
}

TEST_F(LogTest, LogFileNameFromConfigurationIsUsed)
{
    writeFile("zylcli2conf.ini", "LOGFILENAME=trace.log\n", 0600);
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(INFO, "here");
    DebugFileLogger::destroyInstance();
    // The configuration has to be read before the log is opened; otherwise a file with the default
    // name would be left behind.
    EXPECT_FALSE(fs::exists("zylcli2.log"));
    EXPECT_EQ(readFile("trace.log"),
              std::string("------------Debug log started ini=1 level=3-----\n") + kStamp + "here\n");
}

TEST_F(LogTest, ScreenLinesGoToStandardErrorOnly)
{
    writeFile("zylcli2conf.ini", "SCREEN=1\n", 0600);
    // Both streams are captured, so a line sent to the wrong one is noticed. The characters in the
    // message would also reveal any escaping on the way.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(INFO, "<b>&");
    DebugFileLogger::destroyInstance();
    // Both captures end before the first check, so that a failure report is not swallowed by them.
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, std::string(kStamp) + "<b>&\n");
}

TEST_F(LogTest, NologReadsNoConfigurationButStillRotates)
{
    writeFile("zylcli2conf.ini", "DEBUGLEVEL=4\nROTATELOGCOUNT=1\n", 0600);
    // The size equals the default limit of 1048576 bytes, which is enough for rotation.
    writeFile("zylcli2.log", std::string(1048576, 'L'), 0600);
    _logLevel = 0;  // as main does for "nolog"
    DebugFileLogger::getInstance(true);
    DEBUG_LOG(CRITICAL, "never");
    DebugFileLogger::destroyInstance();
    // Had the configuration been read, the level would now be 4 and the count 1.
    EXPECT_EQ(_logLevel, 0);
    EXPECT_EQ(_logRotateCnt, 3);
    // The old log was renamed to ".1", and at level zero no new one takes its place.
    EXPECT_FALSE(fs::exists("zylcli2.log"));
    EXPECT_EQ(fs::file_size("zylcli2.log.1"), 1048576u);
}

TEST_F(LogTest, UntrustedConfigurationIsIgnored)
{
    struct Case {
        const char* what;
        mode_t mode;
        uid_t owner;  // 0 here means: leave as created
        bool trusted;
    } cases[] = {
        {"owner only", 0600, 0, true},
        {"readable by all", 0644, 0, true},
        {"group-writable", 0664, 0, false},
        {"world-writable", 0646, 0, false},
        {"owned by another user", 0644, 65534, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Giving a file to another user takes root rights. Without them the case is skipped with a
        // visible note instead of failing.
        if (c.owner != 0 && geteuid() != 0) {
            std::cout << "skipped (needs root): " << c.what << "\n";
            continue;
        }
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        writeFile("zylcli2conf.ini", "DEBUGLEVEL=4\n", c.mode);
        if (c.owner != 0) {
            // A group of -1 tells chown to leave the group unchanged, so the owner is the one
            // thing that differs from the accepted 0644 case.
            ASSERT_EQ(chown("zylcli2conf.ini", c.owner, static_cast<gid_t>(-1)), 0);
        }
        runOnce();
        // Level 4 can come only from the file, and 3 is the default, so the level shows whether
        // the file was used.
        EXPECT_EQ(_logLevel, c.trusted ? 4 : 3);
        // The file is removed so that the next case creates a new one; rewriting it in place would
        // keep its current owner.
        fs::remove("zylcli2conf.ini");
        fs::remove("zylcli2.log");
    }
}

TEST_F(LogTest, UntrustedWorkingConfigurationFallsBackToInstalled)
{
    fs::create_directories(dir_ + "/install");
    writeFile(installConf_, "DEBUGLEVEL=1\n", 0644);
    // The 0666 mode makes the logger pass over this file as a whole, although both of its settings
    // would be valid.
    writeFile("zylcli2conf.ini", "DEBUGLEVEL=4\nLOGFILENAME=evil.log\n", 0666);
    DebugFileLogger::getInstance(false);
    DEBUG_LOG(CRITICAL, "kept");
    DebugFileLogger::destroyInstance();
    // Level 1 comes from the installed file. The log name set in the working directory's file has
    // no effect either, so nothing was mixed from the two.
    EXPECT_EQ(_logLevel, 1);
    EXPECT_FALSE(fs::exists("evil.log"));
    EXPECT_EQ(readFile("zylcli2.log"),
              std::string("------------Debug log started ini=1 level=1-----\n") + kStamp + "kept\n");

    // The installed file passes the same test.
    DebugFileLogger::resetForTest();
    DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
    // Now both files are writable by others. Neither is accepted, and the default level 3 remains.
    chmod(installConf_.c_str(), 0666);
    runOnce();
    EXPECT_EQ(_logLevel, 3);
}

TEST_F(LogTest, LogFileIsNeverOpenedThroughALinkOrAsSpecialFile)
{
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain function type. They return nothing, which
        // the ASSERT macros inside them require.
        void (*make)();
    } cases[] = {
        {"link to a file",
         [] {
             writeFile("target.txt", "original\n", 0644);
             ASSERT_EQ(symlink("target.txt", "zylcli2.log"), 0);
         }},
        {"dangling link", [] { ASSERT_EQ(symlink("target.txt", "zylcli2.log"), 0); }},
        {"fifo", [] { ASSERT_EQ(mkfifo("zylcli2.log", 0600), 0); }},
        {"directory", [] { fs::create_directory("zylcli2.log"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        // The obstacle has to be in place before the logger starts, because that is when the log
        // is opened.
        c.make();
        DebugFileLogger::getInstance(false);
        DEBUG_LOG(CRITICAL, "secret path");
        // For the fifo, getting past this point is a result in itself: an open that waited for a
        // reader would hang the test.
        DebugFileLogger::destroyInstance();
        // Where the target existed, it must be unchanged. In the other cases it must not have come
        // into being, as writing through the dangling link would have created it.
        if (fs::exists("target.txt")) {
            EXPECT_EQ(readFile("target.txt"), "original\n");
        } else {
            // symlink_status looks at the name itself without following a link, so a link left
            // under that name would be noticed too.
            EXPECT_FALSE(fs::exists(fs::symlink_status("target.txt")));
        }
        fs::remove_all("zylcli2.log");
        fs::remove("target.txt");
    }
}

TEST_F(LogTest, FileExistsNeverWaitsOnAFifo)
{
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    writeFile("plain", "x", 0600);
    // An ordinary open for reading would block on a fifo that has no writer. Returning true shows
    // that the check finds the name without waiting.
    EXPECT_TRUE(DebugFileLogger::FileExists("fifo"));
    EXPECT_TRUE(DebugFileLogger::FileExists("plain"));
    EXPECT_FALSE(DebugFileLogger::FileExists("missing"));
}

TEST_F(LogTest, NewLogFileIsPrivate)
{
    // With no bits masked, the mode found below is the one the logger asked for. The 022 from
    // SetUp would hide a requested group or world write bit.
    umask(0);
    runOnce();
    struct stat st;
    ASSERT_EQ(stat("zylcli2.log", &st), 0);
    // st_mode also holds the file type, so the mask leaves just the permission and special bits.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(LogTest, Rotation)
{
    struct File {
        std::string name;
        std::string content;
    };
    struct Case {
        const char* what;
        const char* conf;
        std::vector<File> before;
        std::vector<File> after;  // content "" with name only: must not exist
    };
    // runOnce logs no message, so after a rotation the new log consists of this header alone.
    const std::string H = "------------Debug log started ini=1 level=3-----\n";
    // Numbered files move up by one until the configured count is reached, then the log becomes
    // ".1". With a count of 2, an existing ".3" is left untouched. The limit itself counts as
    // full: at 1024 bytes, a log of 1023 is appended to and one of 1024 is rotated. Limit 0
    // rotates even an empty log.
    const Case cases[] = {
        {"three kept, oldest dropped",
         "ROTATELOGSIZE=0\n",
         {{"zylcli2.log", "L"}, {"zylcli2.log.1", "A"}, {"zylcli2.log.2", "B"}, {"zylcli2.log.3", "C"}},
         {{"zylcli2.log", H}, {"zylcli2.log.1", "L"}, {"zylcli2.log.2", "A"}, {"zylcli2.log.3", "B"}}},
        {"gaps are carried",
         "ROTATELOGSIZE=0\n",
         {{"zylcli2.log", "L"}, {"zylcli2.log.2", "B"}},
         {{"zylcli2.log", H}, {"zylcli2.log.1", "L"}, {"zylcli2.log.3", "B"}}},
        {"count one replaces the older first file",
         "ROTATELOGSIZE=0\nROTATELOGCOUNT=1\n",
         {{"zylcli2.log", "L"}, {"zylcli2.log.1", "OLD"}},
         {{"zylcli2.log", H}, {"zylcli2.log.1", "L"}}},
        {"count two",
         "ROTATELOGSIZE=0\nROTATELOGCOUNT=2\n",
         {{"zylcli2.log", "L"}, {"zylcli2.log.1", "A"}, {"zylcli2.log.2", "B"}, {"zylcli2.log.3", "C"}},
         {{"zylcli2.log", H}, {"zylcli2.log.1", "L"}, {"zylcli2.log.2", "A"}, {"zylcli2.log.3", "C"}}},
        {"empty log with limit zero",
         "ROTATELOGSIZE=0\n",
         {{"zylcli2.log", ""}},
         {{"zylcli2.log", H}, {"zylcli2.log.1", ""}}},
        {"below the limit",
         "ROTATELOGSIZE=1\n",
         {{"zylcli2.log", std::string(1023, 'x')}, {"zylcli2.log.1", "A"}},
         {{"zylcli2.log", std::string(1023, 'x') + H}, {"zylcli2.log.1", "A"}}},
        {"at the limit",
         "ROTATELOGSIZE=1\n",
         {{"zylcli2.log", std::string(1024, 'x')}},
         {{"zylcli2.log", H}, {"zylcli2.log.1", std::string(1024, 'x')}}},
        {"no log", "ROTATELOGSIZE=0\n", {}, {{"zylcli2.log", H}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        // Everything goes, including the previous case's configuration and numbered logs, since a
        // leftover would take part in the next rotation.
        for (const auto& e : fs::directory_iterator(dir_))
            fs::remove_all(e.path());
        writeFile("zylcli2conf.ini", c.conf, 0600);
        for (const File& f : c.before)
            writeFile(f.name, f.content, 0600);
        runOnce();
        std::vector<std::string> present;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename() != "zylcli2conf.ini")
                present.push_back(e.path().filename().string());
        // readFile cannot tell an empty file from a missing one, so the number of files is
        // compared as well. This is what proves that the empty log was really renamed to ".1".
        EXPECT_EQ(present.size(), c.after.size());
        for (const File& f : c.after)
            EXPECT_EQ(readFile(f.name), f.content) << f.name;
    }
}

TEST_F(LogTest, RotationLeavesForeignFilesAlone)
{
    writeFile("zylcli2conf.ini", "ROTATELOGSIZE=0\n", 0600);
    writeFile("zylcli2.log", "L", 0600);
    writeFile("outside.txt", "keep\n", 0644);
    // With the default count of three, ".3" is the last place in the rotation and ".1" is where
    // the log would go. The links occupy both ends.
    ASSERT_EQ(symlink("outside.txt", "zylcli2.log.3"), 0);
    ASSERT_EQ(symlink("outside.txt", "zylcli2.log.1"), 0);
    runOnce();
    // Neither link was removed or renamed, and the log was not renamed over one.
    EXPECT_TRUE(fs::is_symlink("zylcli2.log.3"));
    EXPECT_TRUE(fs::is_symlink("zylcli2.log.1"));
    // A link at ".1" that had been moved up like an ordinary log would now be found here.
    EXPECT_FALSE(fs::exists("zylcli2.log.2"));
    EXPECT_EQ(readFile("outside.txt"), "keep\n");
    // The log stayed where it was, so the new header is appended to its old content "L".
    EXPECT_EQ(readFile("zylcli2.log"), "L------------Debug log started ini=1 level=3-----\n");

    // A linked log is not rotated either (and not opened).
    DebugFileLogger::resetForTest();
    DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
    fs::remove("zylcli2.log");
    fs::remove("zylcli2.log.1");
    fs::remove("zylcli2.log.3");
    ASSERT_EQ(symlink("outside.txt", "zylcli2.log"), 0);
    runOnce();
    EXPECT_TRUE(fs::is_symlink("zylcli2.log"));
    // symlink_status also reports a link whose target is missing, so a renamed link could not go
    // unnoticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status("zylcli2.log.1")));
    EXPECT_EQ(readFile("outside.txt"), "keep\n");

    if (geteuid() == 0) {
        DebugFileLogger::resetForTest();
        DebugFileLogger::setInstallConfPathForTest(installConf_.c_str());
        fs::remove("zylcli2.log");
        writeFile("zylcli2.log", "L", 0600);
        writeFile("zylcli2.log.3", "theirs", 0644);
        // The file at ".3" is now a regular one that belongs to another user, which takes root
        // rights to set up.
        ASSERT_EQ(chown("zylcli2.log.3", 65534, static_cast<gid_t>(-1)), 0);
        runOnce();
        EXPECT_EQ(readFile("zylcli2.log.3"), "theirs");
        // The other user's file keeps its content, yet it does not stop the log itself from being
        // rotated to ".1".
        EXPECT_EQ(readFile("zylcli2.log.1"), "L");
    }
}

TEST_F(LogTest, TrimHelpers)
{
    struct Case {
        const char* in;
        const char* stripped;
        const char* trimmed;
    } cases[] = {
        {"  KEY = v # note\n", "  KEY = v ", "KEY = v"},
        {"#all comment", "", ""},
        {"\t\r\n", "\t\r\n", ""},
        {"plain", "plain", "plain"},
    };
    for (const Case& c : cases) {
        char buf[64];
        // The helpers change the text in place, so each case works on a writable copy.
        std::strcpy(buf, c.in);
        // The two run one after the other on the same buffer. Stripping cuts from the "#" to the
        // end, newline included, and leaves "  KEY = v " with its blanks. Trimming then removes
        // blanks, tabs and line ends at both ends but keeps those around the equals sign.
        DebugFileLogger::stripComment(buf);
        EXPECT_STREQ(buf, c.stripped);
        DebugFileLogger::trim(buf);
        EXPECT_STREQ(buf, c.trimmed);
    }
}
}  // namespace
