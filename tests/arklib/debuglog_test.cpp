// The library debug log: the configuration file's keys and trust rules, line and
// dump formats, level filters, rotation and file-count limits.
#include <sys/stat.h>

#include <regex>

#include "arklib/Ak8TestSupport.h"

using namespace ak8test;

namespace {

class DebugLogTest : public LibraryTest {
 protected:
    // Configures from `ini` as initialisation does.
    void configure(const std::string& ini, int mode = 0600)
    {
        // The file must exist with its final mode before readIniFile() runs, because the mode
        // decides whether its content is used.
        writeFile("arklib8conf.ini", ini, mode);
        initializeDebug();
        readIniFile();
        initMutex(&gAK8Debug.m_mutex);
        gAK8Debug.mutexCreated = 1;
    }
    // Reads whichever file the current configuration names, so it must be called after
    // configure().
    std::string log() { return readFile(gAK8Debug.debugFileName); }
    ScratchDir dir_;
};

// The fields after ini are the settings expected in gAK8Debug once the text has been read. A case
// that names one key also checks that the others keep their defaults.
struct IniCase {
    const char* ini;
    U8 level;
    U8 append;
    U32 mask;
    U32 sizeKb;
    U8 count;
};

TEST_F(DebugLogTest, ConfigurationKeys)
{
    // Numbers are cut to the width of their setting before the range rule applies. Level 258 is
    // 0x102 and becomes 2; file count 300 becomes 300 - 256 = 44, while 150 fits a byte and is
    // lowered to 99. OVERWRITE is stored inverted in append: 0 gives 1, any other value here gives
    // 0.
    const IniCase cases[] = {
        {"DEBUGLEVEL=2\n", 2, 1, 0, 102400, 8},
        {"DEBUGLEVEL=3\n", 0, 1, 0, 102400, 8},
        {"DEBUGLEVEL=258\n", 2, 1, 0, 102400, 8},
        {"DEBUGLEVEL=-\n", 0, 1, 0, 102400, 8},
        {"DEBUGLEVEL=0x1\n", 1, 1, 0, 102400, 8},
        {"DEBUGLEVEL=01\n", 1, 1, 0, 102400, 8},
        {"DEBUGLEVEL =2\n", 0, 1, 0, 102400, 8},       // a blank before '=' is not the key
        {"debuglevel=2\n", 0, 1, 0, 102400, 8},        // keys are case-sensitive
        {"#DEBUGLEVEL=2\n", 0, 1, 0, 102400, 8},       // comment
        {"DEBUGLEVEL=\n", 0, 1, 0, 102400, 8},         // no value
        {"DEBUGLEVEL= 2 junk\n", 2, 1, 0, 102400, 8},  // leading blanks skipped
        {"==DEBUGLEVEL=2\n", 2, 1, 0, 102400, 8},      // leading '=' skipped
        {"DEBUGLEVEL=1\nDEBUGLEVEL=2\n", 2, 1, 0, 102400, 8},
        {"DEBUGLEVEL=1\n===", 1, 1, 0, 102400, 8},                  // a run of '=' ends the file
        {"DEBUGLEVEL=1\n===\nDEBUGLEVEL=2\n", 2, 1, 0, 102400, 8},  // not a lone run: has a line end
        {"OVERWRITE=1\nDEBUGLEVEL=1\n", 1, 0, 0, 102400, 8},
        {"OVERWRITE=2\nDEBUGLEVEL=1\n", 1, 0, 0, 102400, 8},
        {"OVERWRITE=-\nDEBUGLEVEL=1\n", 1, 0, 0, 102400, 8},
        {"OVERWRITE=0\nDEBUGLEVEL=1\n", 1, 1, 0, 102400, 8},
        {"DEBUGLEVEL2MASK=0x1ff\n", 0, 1, 0xff, 102400, 8},
        {"DEBUGLEVEL2MASK=-\n", 0, 1, 0, 102400, 8},
        {"ROTATELOGSIZE=0\n", 0, 1, 0, 0, 8},
        {"ROTATELOGSIZE=4294967295\n", 0, 1, 0, 102400, 8},
        {"ROTATELOGSIZE=-\n", 0, 1, 0, 102400, 8},
        {"ROTATELOGSIZE=77\n", 0, 1, 0, 77, 8},
        {"ROTATELOGSIZE=4294967294\n", 0, 1, 0, 4194304, 8},  // capped at 4 GiB
        {"DEBUGLOGFILECOUNT=1\n", 0, 1, 0, 102400, 2},
        {"DEBUGLOGFILECOUNT=150\n", 0, 1, 0, 102400, 99},
        {"DEBUGLOGFILECOUNT=300\n", 0, 1, 0, 102400, 44},
        {"DEBUGLOGFILECOUNT=-\n", 0, 1, 0, 102400, 8},
    };
    for (const IniCase& c : cases) {
        // The settings live in the global gAK8Debug; without the reset a case could pass on values
        // left by the one before it.
        debugResetForTest();
        configure(c.ini);
        EXPECT_EQ(gAK8Debug.debugLevel, c.level) << c.ini;
        EXPECT_EQ(gAK8Debug.append, c.append) << c.ini;
        EXPECT_EQ(gAK8Debug.debugLevelMask, c.mask) << c.ini;
        EXPECT_EQ(gAK8Debug.debugLogSize, c.sizeKb) << c.ini;
        EXPECT_EQ(gAK8Debug.debugFileCount, c.count) << c.ini;
    }
}

TEST_F(DebugLogTest, LongLinesAreReadWhole)
{
    // In the first two cases exactly 99 characters precede DEBUGLEVEL=2, so a reader taking lines
    // in pieces of 99 would see the tail as a separate setting. The last case differs from the
    // accepted "DEBUGLEVEL= 2 junk" by its length: trailing text alone is no reason to ignore a
    // line.
    struct Case {
        std::string ini;
        U8 level;
    } cases[] = {
        // The tail of a long comment or of a long line is never a setting of its own.
        {"#" + std::string(98, 'c') + "DEBUGLEVEL=2\n", 0},
        {std::string(99, 'x') + "DEBUGLEVEL=2\n", 0},
        // A long line is one line: its key and the lines after it are read.
        {"DEBUGLEVEL=2 " + std::string(300, 'v') + "\n", 2},
        {"#" + std::string(5000, 'c') + "\nDEBUGLEVEL=2\n", 2},
        // Longer than any setting can be: ignored whole, never cut into a shorter value.
        {"DEBUGLEVEL=2" + std::string(5000, ' ') + "x\n", 0},
    };
    for (const Case& c : cases) {
        debugResetForTest();
        configure(c.ini);
        EXPECT_EQ(gAK8Debug.debugLevel, c.level) << c.ini.substr(0, 40);
    }
}

TEST_F(DebugLogTest, LevelOnlyGivesTheDefaultFileInTheWorkingDirectory)
{
    configure("DEBUGLEVEL=2\n");
    EXPECT_EQ(std::string(gAK8Debug.debugFileName), dir_.path() + "/arklib8debug.txt");
    EXPECT_EQ(gAK8Debug.configState, AK8_DEBUG_PATH_COMPLETE);
}

TEST_F(DebugLogTest, DirectoryForms)
{
    // The separator is added only where the value lacks one, so "/" does not become "//". A
    // directory that does not exist turns logging off by leaving the level at 0, although the file
    // asks for level 2.
    struct Case {
        std::string dirValue;
        std::string expectedFile;
        U8 level;
    } cases[] = {
        {dir_.path() + "/", dir_.path() + "/arklib8debug.txt", 2},
        {dir_.path(), dir_.path() + "/arklib8debug.txt", 2},
        {"/", "/arklib8debug.txt", 2},
        {dir_.path() + "/missing", "", 0},
    };
    for (const Case& c : cases) {
        debugResetForTest();
        configure("DEBUGLEVEL=2\nDEBUGDIR=" + c.dirValue + "\n");
        EXPECT_EQ(gAK8Debug.debugLevel, c.level) << c.dirValue;
        // With the level at 0 the file name has no expected value, so it is not compared.
        if (c.level) {
            EXPECT_EQ(std::string(gAK8Debug.debugFileName), c.expectedFile) << c.dirValue;
        }
    }
}

TEST_F(DebugLogTest, FileNameMustNotBeAPath)
{
    // A value containing a slash, or "..", is replaced by the default name rather than turning
    // logging off, so the log stays in its directory.
    struct Case {
        const char* value;
        const char* expectedName;
    } cases[] = {
        {"mine.txt", "mine.txt"},   {"../escape.txt", "arklib8debug.txt"}, {"sub/x.txt", "arklib8debug.txt"},
        {"..", "arklib8debug.txt"}, {"/etc/passwd", "arklib8debug.txt"},
    };
    for (const Case& c : cases) {
        debugResetForTest();
        configure(std::string("DEBUGLEVEL=2\nDEBUGLOGFILENAME=") + c.value + "\n");
        EXPECT_EQ(std::string(gAK8Debug.debugFileName), dir_.path() + "/" + c.expectedName) << c.value;
    }
}

TEST_F(DebugLogTest, UntrustedConfigurationFileIsIgnored)
{
    // Write permission for group or others makes the file ignored: 0620 has the group bit and 0602
    // the bit for others. Read permission does not matter, so 0644 is accepted.
    struct Case {
        int mode;
        bool trusted;
    } cases[] = {{0600, true}, {0644, true}, {0620, false}, {0602, false}, {0666, false}};
    for (const Case& c : cases) {
        debugResetForTest();
        configure("DEBUGLEVEL=2\n", c.mode);
        EXPECT_EQ(gAK8Debug.debugLevel, c.trusted ? 2 : 0) << std::oct << c.mode;
    }
    // A link in place of the file is not followed.
    debugResetForTest();
    // The target has an accepted setting, so a level of 0 can only come from the link itself.
    writeFile("real.ini", "DEBUGLEVEL=2\n");
    // symlink() fails if the name exists, so the file left by the last case has to go first.
    unlink("arklib8conf.ini");
    ASSERT_EQ(symlink("real.ini", "arklib8conf.ini"), 0);
    // configure() would write the configuration file itself, so its reading steps are called
    // directly here.
    initializeDebug();
    readIniFile();
    EXPECT_EQ(gAK8Debug.debugLevel, 0);
}

TEST_F(DebugLogTest, OverwriteDeletesTheOldLogOnceAndAppendKeepsIt)
{
    writeFile("arklib8debug.txt", "old line\n");
    configure("DEBUGLEVEL=1\n");
    EXPECT_NE(log().find("old line"), std::string::npos);
    debugResetForTest();
    configure("DEBUGLEVEL=1\nOVERWRITE=1\n");
    // Nothing has been logged since configure(), so the old log is removed while the configuration
    // is read, not at the first write.
    EXPECT_FALSE(std::filesystem::exists("arklib8debug.txt"));
}

TEST_F(DebugLogTest, LineFormatAndLevelFilter)
{
    // Level 1 passes entry/exit, warning and error lines; information lines need level 2. A bit
    // set in the mask suppresses the type with that value: mask 1 hides AK8_LOG_ENTRY_EXIT but
    // lets AK8_LOG_INFO through.
    struct Case {
        const char* ini;
        U32 type;
        bool written;
    } cases[] = {
        {"DEBUGLEVEL=1\n", AK8_LOG_ENTRY_EXIT, true},
        {"DEBUGLEVEL=1\n", AK8_LOG_INFO, false},
        {"DEBUGLEVEL=1\n", AK8_LOG_WARN, true},
        {"DEBUGLEVEL=1\n", AK8_LOG_ERROR, true},
        {"DEBUGLEVEL=2\n", AK8_LOG_INFO, true},
        {"DEBUGLEVEL=2\nDEBUGLEVEL2MASK=1\n", AK8_LOG_ENTRY_EXIT, false},
        {"DEBUGLEVEL=2\nDEBUGLEVEL2MASK=1\n", AK8_LOG_INFO, true},
        {"DEBUGLEVEL=0\n", AK8_LOG_ERROR, false},
    };
    for (const Case& c : cases) {
        debugResetForTest();
        // Logs are appended to by default, so a line from an earlier case would otherwise be found
        // again and hide a wrong filter.
        unlink("arklib8debug.txt");
        configure(std::string(c.ini) + "DEBUGDIR=" + dir_.path() + "\n");
        debugLog(c.type, "%s: value %d", "probe", 42);
        std::string text = readFile(dir_.path() + "/arklib8debug.txt");
        EXPECT_EQ(text.find("probe: value 42") != std::string::npos, c.written) << c.ini << " type " << c.type;
    }
    // "MM/DD/YYYY hh:mm:ss:ns" left-aligned in 30 columns, thread, type in 8 hex digits.
    debugResetForTest();
    unlink("arklib8debug.txt");
    configure("DEBUGLEVEL=2\n");
    debugLog(AK8_LOG_INFO, "%s: value %d", "probe", 42);
    std::string text = log();
    std::regex line(R"(^\d\d/\d\d/\d{4} \d\d:\d\d:\d\d:\d{2,9} *: \d+ : 00000002 : probe: value 42\n$)");
    EXPECT_TRUE(std::regex_match(text, line)) << text;
    // The longest time stamp is 10 + 1 + 8 + 1 + 9 = 29 characters, so index 29 is a blank even
    // with nine fraction digits, and the colon falls at index 30. The size check comes first
    // because both positions are read directly.
    ASSERT_GT(text.size(), 31u);
    EXPECT_EQ(text[30], ':');
    EXPECT_EQ(text[29], ' ');
}

TEST_F(DebugLogTest, TextLinesAreCutAt1022Characters)
{
    configure("DEBUGLEVEL=1\n");
    std::string big(3000, 'y');
    debugLog(AK8_LOG_ERROR, "%s", big.c_str());
    std::string text = log();
    size_t start = text.find('y');
    ASSERT_NE(start, std::string::npos);
    // The text before the message has no 'y', so start is where the message begins. The 1 taken
    // off is the line end, which is still written after a cut message.
    EXPECT_EQ(text.size() - 1 - start, 1022u);
}

TEST_F(DebugLogTest, HexDumpFormat)
{
    configure("DEBUGLEVEL=2\n");
    // 300 bytes exceed what a dump shows: it stops after 128, and the header gives 0x80, the
    // length dumped, not the length passed. That makes eight rows of 16, the last at offset 0070.
    std::vector<U8> bytes(300);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<U8>(i);
    debugHexDump(AK8_LOG_HEXDUMP, "frame", bytes.data(), static_cast<U32>(bytes.size()));
    std::string text = log();
    std::regex header(R"(^.{30}: \d+ : 00000010 : frame : Length: 0x80\n)");
    EXPECT_TRUE(std::regex_search(text, header)) << text;
    EXPECT_NE(text.find("\n0000 : 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n0070 : 70 71 72 73 74 75 76 77 78 79 7A 7B 7C 7D 7E 7F \n"), std::string::npos);
    EXPECT_EQ(text.find("0080 :"), std::string::npos);
    size_t rows = 0;
    // Every row offset from 0000 to 0070 starts with "00" after a line end, so this counts rows.
    // The header is the first line of the file and has no line end before it.
    for (size_t p = text.find("\n00"); p != std::string::npos; p = text.find("\n00", p + 1))
        ++rows;
    EXPECT_EQ(rows, 8u);
}

TEST_F(DebugLogTest, HexDumpsNeedLevel2AndAnUnmaskedType)
{
    // Each text blocks the dump for a different reason: the first has too low a level, the second
    // masks the type, since 16 is 0x10, the value of AK8_LOG_HEXDUMP.
    const char* cases[] = {"DEBUGLEVEL=1\n", "DEBUGLEVEL=2\nDEBUGLEVEL2MASK=16\n"};
    for (const char* ini : cases) {
        debugResetForTest();
        unlink("arklib8debug.txt");
        configure(ini);
        U8 b[4] = {1, 2, 3, 4};
        debugHexDump(AK8_LOG_HEXDUMP, "frame", b, 4);
        EXPECT_EQ(log().find("frame"), std::string::npos) << ini;
        // debugHexDumpWanted() has to give the same answer as the filter inside debugHexDump(), so
        // both are checked under each configuration.
        EXPECT_FALSE(debugHexDumpWanted(AK8_LOG_HEXDUMP)) << ini;
    }
    debugResetForTest();
    configure("DEBUGLEVEL=2\n");
    EXPECT_TRUE(debugHexDumpWanted(AK8_LOG_HEXDUMP));
}

TEST_F(DebugLogTest, LogFileIsPrivateAndLinksAreNotFollowed)
{
    configure("DEBUGLEVEL=1\n");
    debugLog(AK8_LOG_ERROR, "first");
    struct stat st;
    ASSERT_EQ(stat("arklib8debug.txt", &st), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for group or others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A link planted in place of the log is never written through.
    unlink("arklib8debug.txt");
    writeFile("victim.txt", "keep\n");
    ASSERT_EQ(symlink("victim.txt", "arklib8debug.txt"), 0);
    debugLog(AK8_LOG_ERROR, "second");
    EXPECT_EQ(readFile("victim.txt"), "keep\n");
}

TEST_F(DebugLogTest, RotationKeepsTheConfiguredNumberOfFiles)
{
    // The count includes the live file, so 3 means arklib8debug.txt, .1 and .2. The size is in
    // units of 1024 bytes.
    configure("DEBUGLEVEL=1\nROTATELOGSIZE=1\nDEBUGLOGFILECOUNT=3\n");
    // With its prefix each line takes over 250 bytes, so a file passes 1024 bytes after four or
    // five lines and 40 attempts are ample for three rotations.
    std::string line(200, 'r');
    // Each rotation happens on the first write that finds the file over 1024 bytes.
    int rotations = 0;
    for (int i = 0; i < 40 && rotations < 3; ++i) {
        bool had1 = std::filesystem::exists("arklib8debug.txt.1");
        // A rotation is noticed by the content of .1 changing. Every line carries its own number,
        // so two successive files never hold the same text.
        std::string before = had1 ? readFile("arklib8debug.txt.1") : "";
        debugLog(AK8_LOG_ERROR, "%02d %s", i, line.c_str());
        if (std::filesystem::exists("arklib8debug.txt.1") && readFile("arklib8debug.txt.1") != before) {
            ++rotations;
            // The line that found the file full starts the new one.
            EXPECT_EQ(log().find(" : 00000008 : "), log().rfind(" : 00000008 : "));
        }
    }
    EXPECT_EQ(rotations, 3);
    EXPECT_TRUE(std::filesystem::exists("arklib8debug.txt.1"));
    EXPECT_TRUE(std::filesystem::exists("arklib8debug.txt.2"));
    EXPECT_FALSE(std::filesystem::exists("arklib8debug.txt.3"));
    // The oldest content was dropped: line 00 is gone.
    std::string all = log() + readFile("arklib8debug.txt.1") + readFile("arklib8debug.txt.2");
    EXPECT_EQ(all.find(": 00 rrr"), std::string::npos);
}

TEST_F(DebugLogTest, RotateLogArgumentsAndFileCounts)
{
    // Result 1 reports a bad argument: no name, or a count outside the accepted range, here 0 and
    // 100. Result 2 reports a failed rename, and 0 success.
    EXPECT_EQ(rotateLog(nullptr, 3), 1u);
    EXPECT_EQ(rotateLog("x", 0), 1u);
    EXPECT_EQ(rotateLog("x", 100), 1u);
    EXPECT_EQ(rotateLog("missing.txt", 3), 2u);  // nothing to rename
    for (U32 count : {2u, 5u}) {
        for (int round = 0; round < 6; ++round) {
            // A rotation renames r.txt away, so each round has to create it again.
            writeFile("r.txt", "round " + std::to_string(round) + "\n");
            ASSERT_EQ(rotateLog("r.txt", count), 0u);
        }
        // The newest of the six rounds, 5, is in .1, and each higher suffix is one round older.
        // With count 5 the files .1 to .4 hold rounds 5, 4, 3 and 2; with count 2 only .1 exists.
        for (U32 k = 1; k < count; ++k)
            EXPECT_EQ(readFile("r.txt." + std::to_string(k)), "round " + std::to_string(6 - k) + "\n") << count;
        EXPECT_FALSE(std::filesystem::exists("r.txt." + std::to_string(count))) << count;
        // Removes the numbered files so that the next count starts empty; names that do not exist
        // are simply skipped.
        for (U32 k = 1; k < 8; ++k)
            unlink(("r.txt." + std::to_string(k)).c_str());
    }
}

TEST_F(DebugLogTest, SetterRules)
{
    EXPECT_EQ(setDebugLevel(3), AK8_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(setDebugLevel(2), 0u);
    // A refused value must leave the setting as it was, so the level read next is still 2.
    EXPECT_EQ(setDebugLevel(5), AK8_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(getDebugLevel(), 2);
    EXPECT_EQ(setDebugLevelMask(0x1234), 0u);
    // Only the low byte of the mask is kept: 0x1234 becomes 0x34.
    EXPECT_EQ(getDebugLevelMask(), 0x34u);
    EXPECT_EQ(setDebugLogSize(0xFFFFFFFF), AK8_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(setAppend(2), AK8_STATUS_INVALID_PARAMETER);
    // The argument is stored inverted, like OVERWRITE in the configuration file: 1 makes
    // getAppend() return 0. Unlike that key, the setter refuses 2.
    EXPECT_EQ(setAppend(1), 0u);
    EXPECT_EQ(getAppend(), 0);
    EXPECT_EQ(setDebugFileCount(1), 0u);
    EXPECT_EQ(getDebugFileCount(), 2);
    // 200 is limited to 99 and 1 above is raised to 2; both calls still report success.
    EXPECT_EQ(setDebugFileCount(200), 0u);
    EXPECT_EQ(getDebugFileCount(), 99);
    // A directory of 256 characters that exists cannot be kept whole, so it is refused.
    std::string deep = dir_.path();
    // Each pass adds 41 characters and runs only while more than 42 are missing, so at least 2
    // remain afterwards: room for a slash and a name of one or more letters. No component exceeds
    // 41 characters, and the total comes to exactly 256.
    while (256 - deep.size() > 42)
        deep += "/" + std::string(40, 'd');
    deep += "/" + std::string(256 - deep.size() - 1, 'd');
    ASSERT_EQ(deep.size(), 256u);
    std::filesystem::create_directories(deep);
    EXPECT_EQ(setDebugDirPath(deep.c_str(), deep.size()), AK8_STATUS_INVALID_PARAMETER);
    EXPECT_EQ(setDebugDirPath(dir_.path().c_str(), dir_.path().size()), 0u);
    std::string longName(1100, 'n');
    EXPECT_EQ(setDebugFileName(longName.c_str(), longName.size()), AK8_STATUS_INVALID_PARAMETER);
    AK8_PCIE_DEVICE_ID_T id{};
    id.id[0] = 9;
    EXPECT_EQ(addPcieDeviceID(id), 0u);
    AK8_PCIE_DEVICE_ID_T* out = nullptr;
    getPcieDeviceID(0, &out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->id[0], 9);
    // out still points at the first entry here, so the null afterwards shows that an index past
    // the list clears the pointer instead of leaving it untouched.
    getPcieDeviceID(1, &out);
    EXPECT_EQ(out, nullptr);
}

}  // namespace
