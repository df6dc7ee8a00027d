// Library initialisation, shutdown and the library-parameter commands: the records
// after initialisation with and without a configuration file.
#include "arklib/Ak8Os.h"
#include "arklib/Ak8TestSupport.h"
#include "wire/Ak8Requests.h"

using namespace ak8test;

namespace {

// Sends the library-level commands as Request objects and compares return values, answer records
// and the global state in gAK8System and gAK8Debug. init() issues AK8_INIT_LIB with list_ as the
// answer buffer and keeps the finished request in lastInit_, so that a test can read its buffer
// statuses afterwards; getParams() reads the parameter record back. Where initialisation should
// succeed, a host is loaded first, and a configuration file has to be written before init()
// because that is when it is read. The refusal tests run tables of malformed requests through the
// same commands.
class InitTest : public LibraryTest {
 protected:
    // Initialisation as the front end issues it: kind 1, a 1024-byte list.
    U32 init(U8 kind = 1, U8 printStringsOff = 0)
    {
        Request req(0, AK8_INIT_LIB, 2);
        req->cmdParam0.cmdParam_1b[0] = kind;
        req->cmdParam0.cmdParam_1b[1] = printStringsOff;
        // Two buffers are announced but only buffer 1 is described. Kind 1 does not use buffer 0
        // and reports it as skipped; kind 2 needs it, as the refusal table shows.
        req.buf(1, list_, sizeof list_, AK8_DIR_READ);
        U32 r = req.run();
        // The response sits inside the local request, so it is copied after run() and before the
        // request goes out of scope.
        lastInit_ = req;
        return r;
    }
    AK8_LIB_PARAM_T getParams()
    {
        AK8_LIB_PARAM_T p;
        // A field the library leaves unwritten then reads as 0xEE bytes and not as a zero that
        // happens to match; several tests expect zeros.
        memset(&p, 0xEE, sizeof p);
        Request req(0, AK8_GET_LIB_PARAMETERS, 1);
        req.buf(0, &p, sizeof p, AK8_DIR_READ);
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and this
        // function has to return the record.
        EXPECT_EQ(req.run(), 0u);
        return p;
    }
    // Shared by the init() calls of one test, so a second call writes over the list of the first.
    U8 list_[1024] = {};
    Request lastInit_{0, 0};
};

// One malformed AK8_INIT_LIB request and its expected status. A buf0Length of 0 stands for a null
// buffer 0, and the fields of a buffer beyond the count in buffers are not used.
struct InitRefusal {
    const char* what;
    U8 kind;
    U32 buffers;
    U32 buf0Length;
    U32 buf0Flags;
    U32 buf1Length;
    U32 buf1Flags;
    U32 expected;
};

TEST_F(InitTest, InitialisationRefusesBadRequests)
{
    // The two kind 2 rows with buffers separate the checks on buffer 0: 4 bytes in the right
    // direction are too short, while 8 bytes are long enough for the request to reach the
    // direction check.
    const InitRefusal cases[] = {
        {"kind 0", 0, 2, 0, 0, 1024, AK8_DIR_READ, AK8_STATUS_INVALID_PARAMETER},
        {"three buffers", 1, 3, 0, 0, 1024, AK8_DIR_READ, AK8_STATUS_WRONG_BUFFER_COUNT},
        {"kind 2 without buffers", 2, 0, 0, 0, 0, 0, AK8_STATUS_BUFFER_MISSING},
        {"kind 2, 4-byte buffer 0", 2, 2, 4, AK8_DIR_WRITE, 1024, AK8_DIR_READ, AK8_STATUS_BUFFER_TOO_SHORT},
        {"kind 2, buffer 0 read", 2, 2, 8, AK8_DIR_READ, 1024, AK8_DIR_READ, AK8_STATUS_WRONG_DIRECTION},
        {"32-byte list", 1, 2, 0, 0, 32, AK8_DIR_READ, AK8_STATUS_BUFFER_TOO_SHORT},
        {"list written", 1, 2, 0, 0, 1024, AK8_DIR_WRITE, AK8_STATUS_WRONG_DIRECTION},
    };
    for (const InitRefusal& c : cases) {
        // Large enough for the longest buf0Length in the table, which is 8; a row with more than
        // 16 would need a larger array.
        U8 in[16] = {};
        Request req(0, AK8_INIT_LIB, c.buffers);
        req->cmdParam0.cmdParam_1b[0] = c.kind;
        if (c.buffers >= 1)
            req.buf(0, c.buf0Length ? in : nullptr, c.buf0Length, c.buf0Flags);
        if (c.buffers >= 2)
            req.buf(1, list_, c.buf1Length, c.buf1Flags);
        EXPECT_EQ(req.run(), c.expected) << c.what;
        // A refusal must leave the library uninitialised. The rows share one library, so this also
        // keeps the next row starting from the same state.
        EXPECT_FALSE(isSystemInitDone()) << c.what;
        // With a count of 0 there is no status entry to look at. Otherwise entry 0 is marked
        // failed (1) even where the fault lies in buffer 1, as in the row with the 32-byte list.
        if (c.buffers) {
            EXPECT_EQ(req->cmdRsp.dataBufStatus.dataBufStat.dataBuffer[0].info & 7, 1) << c.what;
        }
    }
}

TEST_F(InitTest, RecordsWithoutConfigurationFile)
{
    ScratchDir dir;
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    EXPECT_TRUE(isSystemInitDone());
    EXPECT_EQ(gAK8System.m_utilityType, 1);
    EXPECT_EQ(gAK8System.cmdResponsePollIntervalInMilliSeconds, 10u);
    EXPECT_EQ(gAK8System.cmdResponsePollRetryCount, 0);
    // No file: logging off, defaults in force, and the file will be looked for again.
    EXPECT_EQ(gAK8Debug.configState, 0);
    // The log mutex exists once initialisation is done, even with logging off; exit brings this
    // back to 0.
    EXPECT_EQ(gAK8Debug.mutexCreated, 1);
    AK8_LIB_PARAM_T p = getParams();
    EXPECT_EQ(p.debugLevel, 0);
    EXPECT_EQ(p.overwrite, 0);
    EXPECT_EQ(p.debugLogSize, 102400u);
    EXPECT_EQ(p.debugFileCount, 8);
    EXPECT_EQ(p.eventPrintStrings, 1);
    EXPECT_EQ(p.debugLevelMask, 0u);
    EXPECT_EQ(p.header.info, ak8HeaderInfo(1, 7));
    EXPECT_EQ(p.header.availableSizeInBytes, 24u);
    // Buffer statuses: buffer 0 skipped (kind 1), the list filled.
    const auto& st = lastInit_->cmdRsp.dataBufStatus.dataBufStat;
    EXPECT_EQ(st.numberOfElements, 2u);
    EXPECT_EQ(st.dataBuffer[0].info & 7, 2);
    // The low three bits hold the status: 2 for the skipped buffer above, 7 for the filled list.
    // The parameter header is built with the same 7.
    EXPECT_EQ(st.dataBuffer[1].info & 7, 7);
    EXPECT_EQ(st.dataBuffer[1].bufferLength, 1024u);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));  // no log file appeared
}

// The query works without a host or an initialisation. The size 102400, the count 8 and the print
// flag 1 are therefore put in by initialisation, which also turns overwrite from 1 to 0.
TEST_F(InitTest, ParametersBeforeAnyInitialisationAreAllZeroButOverwrite)
{
    AK8_LIB_PARAM_T p = getParams();
    EXPECT_EQ(p.debugLevel, 0);
    EXPECT_EQ(p.overwrite, 1);
    EXPECT_EQ(p.debugLogSize, 0u);
    EXPECT_EQ(p.debugFileCount, 0);
    EXPECT_EQ(p.eventPrintStrings, 0);
    EXPECT_EQ(p.debugLevelMask, 0u);
}

// The values in the file differ from the defaults, for example 64 against 102400 and 3 against 8,
// so a default left in force would fail here.
TEST_F(InitTest, RecordsWithConfigurationFile)
{
    ScratchDir dir;
    writeFile("arklib8conf.ini",
              "# library log\nDEBUGLEVEL=2\nDEBUGLEVEL2MASK=0x10\nROTATELOGSIZE=64\nDEBUGLOGFILECOUNT=3\n"
              "DEBUGLOGFILENAME=lib.log\n");
    loadHost(simHostOf(0));
    ASSERT_EQ(init(1, 1), 0u);
    EXPECT_EQ(gAK8Debug.configState, AK8_DEBUG_PATH_COMPLETE);
    EXPECT_EQ(std::string(gAK8Debug.debugDirPath), dir.path());
    EXPECT_EQ(std::string(gAK8Debug.debugFileName), dir.path() + "/lib.log");
    AK8_LIB_PARAM_T p = getParams();
    EXPECT_EQ(p.debugLevel, 2);
    EXPECT_EQ(p.overwrite, 0);
    EXPECT_EQ(p.debugLogSize, 64u);
    EXPECT_EQ(p.debugFileCount, 3);
    EXPECT_EQ(p.eventPrintStrings, 0);  // switched off by the request
    EXPECT_EQ(p.debugLevelMask, 0x10u);
    // The log now exists and carries the lines of this run from the file's reading on;
    // the mask 0x10 keeps the buffers of the successful requests out of it.
    std::string log = readFile(dir.path() + "/lib.log");
    EXPECT_NE(log.find("initLib: Exit"), std::string::npos);
    EXPECT_NE(log.find("databuf[0] address"), std::string::npos);
    // A buffer dump carries the class 00000010, which the mask 0x10 suppresses; the address line
    // above it is still written.
    EXPECT_EQ(log.find(": databuf[0] : Length"), std::string::npos);
}

TEST_F(InitTest, SecondInitialisationReturnsTheListWithoutDiscoveringAgain)
{
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    // An untouched list would show an element count made of 0x5A bytes, so the count of 1 below
    // proves that the second call wrote it.
    memset(list_, 0x5A, sizeof list_);
    ASSERT_EQ(init(), 0u);
    const auto* h = reinterpret_cast<_AK8_ARRAY_HEADER_T*>(list_);
    EXPECT_EQ(h->info & 7, 2);
    EXPECT_EQ(h->numberOfArrayElements, 1);
    // The one instance was opened once: the second call found no new controller.
    EXPECT_EQ(getSystemCtrlCount(), 1u);
}

TEST_F(InitTest, ExitFreesTheRecordsAndClearsTheFlag)
{
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    Request bye(0, AK8_EXIT_LIB, 0);
    EXPECT_EQ(bye.run(), 0u);
    EXPECT_FALSE(isSystemInitDone());
    EXPECT_EQ(gAK8System.m_firstCtrlNode, nullptr);
    EXPECT_EQ(gAK8Debug.mutexCreated, 0);
    // And the library can come up again in the same process.
    EXPECT_EQ(init(), 0u);
}

// One refused AK8_SET_LIB_PARAMETERS request; buffers is both the count announced and the number
// of buffers described.
struct SetCase {
    const char* what;
    U8 level;
    U32 buffers;
    U32 expected;
};

TEST_F(InitTest, SetParametersOnAFreshLibrary)
{
    ScratchDir dir;
    const SetCase cases[] = {
        {"level 3", 3, 3, AK8_STATUS_INVALID_PARAMETER},
        {"two buffers", 1, 2, AK8_STATUS_BUFFER_MISSING},
        {"no buffers", 1, 0, AK8_STATUS_BUFFER_MISSING},
    };
    for (const SetCase& c : cases) {
        // A set after a complete one behaves differently, as the next test shows, so no row may
        // inherit debug state from the row before.
        debugResetForTest();
        AK8_LIB_PARAM_T p{};
        p.header.info = 1;
        p.header.availableSizeInBytes = 24;
        p.debugLevel = c.level;
        U8 dirRec[300] = {}, nameRec[64] = {};
        Request req(0, AK8_SET_LIB_PARAMETERS, c.buffers);
        if (c.buffers >= 1)
            req.buf(0, &p, sizeof p, AK8_DIR_WRITE);
        if (c.buffers >= 2)
            req.buf(1, dirRec, sizeof dirRec, AK8_DIR_WRITE);
        if (c.buffers >= 3)
            req.buf(2, nameRec, sizeof nameRec, AK8_DIR_WRITE);
        EXPECT_EQ(req.run(), c.expected) << c.what;
    }
}

TEST_F(InitTest, FullSetThenASecondSetChangesOnlyLevelAndMask)
{
    ScratchDir dir;
    // Builds a variable-length record: an 8-byte header, then the text without a closing 0. The
    // size in the header covers both, so "set.log" gives 15.
    auto generic = [](std::vector<U8>& rec, const std::string& text) {
        rec.assign(8 + text.size(), 0);
        auto* h = reinterpret_cast<_AK8_API_HEADER*>(rec.data());
        h->info = 1;
        h->availableSizeInBytes = static_cast<U32>(8 + text.size());
        memcpy(rec.data() + 8, text.data(), text.size());
    };
    auto set = [&](U8 level, U32 sizeKb) {
        AK8_LIB_PARAM_T p{};
        p.header.info = 1;
        p.header.availableSizeInBytes = 24;
        p.debugLevel = level;
        p.debugLevelMask = 0x101;  // only the low 8 bits are taken
        p.overwrite = 0;
        p.eventPrintStrings = 1;
        p.debugFileCount = 4;
        p.debugLogSize = sizeKb;
        std::vector<U8> d, n;
        generic(d, dir.path());
        generic(n, "set.log");
        Request req(0, AK8_SET_LIB_PARAMETERS, 3);
        req.buf(0, &p, sizeof p, AK8_DIR_WRITE);
        req.buf(1, d.data(), static_cast<U32>(d.size()), AK8_DIR_WRITE);
        req.buf(2, n.data(), static_cast<U32>(n.size()), AK8_DIR_WRITE);
        return req.run();
    };
    ASSERT_EQ(set(2, 500), 0u);
    EXPECT_EQ(gAK8Debug.configState, 7);
    EXPECT_EQ(gAK8Debug.debugLogSize, 500u);
    EXPECT_EQ(gAK8Debug.debugLevelMask, 1u);
    EXPECT_EQ(std::string(gAK8Debug.debugFileName), dir.path() + "/set.log");
    ASSERT_EQ(set(1, 900), 0u);
    // The second call sent 900, yet the size of the first call stays.
    EXPECT_EQ(gAK8Debug.debugLogSize, 500u);
    EXPECT_EQ(gAK8Debug.debugLevel, 1);
    // The configuration file is then not read at initialisation.
    writeFile("arklib8conf.ini", "DEBUGLEVEL=0\n");
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    // Reading the file would have set the level to 0; 1 comes from the second set.
    EXPECT_EQ(gAK8Debug.debugLevel, 1);

    // Directory and name come back through the parameter query.
    U8 dirOut[300] = {}, nameOut[64] = {};
    AK8_LIB_PARAM_T p;
    Request get(0, AK8_GET_LIB_PARAMETERS, 3);
    get.buf(0, &p, sizeof p, AK8_DIR_READ);
    get.buf(1, dirOut, sizeof dirOut, AK8_DIR_READ);
    get.buf(2, nameOut, sizeof nameOut, AK8_DIR_READ);
    ASSERT_EQ(get.run(), 0u);
    // The text starts behind the 8-byte header, and the zeroed array ends the string whether or
    // not the library writes a 0.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(dirOut + 8)), dir.path());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(nameOut + 8)), "set.log");
    EXPECT_EQ(reinterpret_cast<_AK8_API_HEADER*>(nameOut)->availableSizeInBytes, 8u + 7u);
}

}  // namespace

namespace {

TEST_F(InitTest, SuccessfulRequestsDumpTheirBuffersAtLevel2)
{
    ScratchDir dir;
    writeFile("arklib8conf.ini", "DEBUGLEVEL=2\n");
    loadHost(simHostOf(0));
    ASSERT_EQ(init(), 0u);
    // Called for the dump it leaves in the log; the record itself is not needed.
    getParams();
    std::string log = readFile(dir.path() + "/arklib8debug.txt");
    // 0x18 is the 24-byte record. Its first byte 0x39 is type 1 plus status 7 shifted left by 3 (1
    // + 56), followed by the size 24.
    EXPECT_NE(log.find(" : 00000010 : databuf[0] : Length: 0x18\n0000 : 39 00 00 00 18 00"), std::string::npos) << log;
}

// A host without controllers builds no event texts, and a registration mutex still held
// at exit cannot be destroyed: both say so in the library log.
TEST_F(InitTest, ZeroControllersAndAMutexThatCannotGoAreLogged)
{
    ScratchDir dir;
    writeFile("arklib8conf.ini", "DEBUGLEVEL=2\n");
    loadHost(simHost());
    ASSERT_EQ(init(), 0u);
    // Held across the exit so that destroying it fails; exit still returns 0.
    ASSERT_EQ(acquireMutex(&gAK8Aen.regMutex), 0u);
    Request bye(0, AK8_EXIT_LIB, 0);
    EXPECT_EQ(bye.run(), 0u);
    // Releasing works because the mutex was not destroyed, and it keeps the lock from outliving
    // this test.
    EXPECT_EQ(releaseMutex(&gAK8Aen.regMutex), 0u);
    std::string log = readFile(dir.path() + "/arklib8debug.txt");
    EXPECT_NE(log.find("buildEventPrintStringTable: Zero controller count\n"), std::string::npos) << log;
    EXPECT_NE(log.find("cleanUpAenRegistration: destroyMutex failed\n"), std::string::npos) << log;
}

}  // namespace
