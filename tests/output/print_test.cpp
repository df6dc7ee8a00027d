// Paging printer: screen pages with their prompt, the file cache and its flushes, and what
// happens when the output file cannot be opened or written.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/CtPrint.h"

namespace fs = std::filesystem;

namespace {
const std::string kPrompt = "Press <ENTER> to continue....\n";

bool screenIsTerminal = true;
bool scriptedTerminal(FILE*)
{
    return screenIsTerminal;
}

int keysRead = 0;
int scriptedKey()
{
    ++keysRead;
    return '\n';
}

// Write hooks standing for a full disk: nothing at all, or the first bytes only.
ssize_t failingWrite(int, const void*, size_t)
{
    errno = ENOSPC;
    return -1;
}
size_t partialBudget = 0;
ssize_t partialWrite(int fd, const void* p, size_t n)
{
    if (partialBudget == 0) {
        errno = ENOSPC;
        return -1;
    }
    size_t take = n < partialBudget ? n : partialBudget;
    partialBudget -= take;
    return ::write(fd, p, take);
}

std::string readFile(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class PrintTest : public ::testing::Test {
 protected:
    void SetUp() override
    {
        char tmpl[] = "/tmp/zyl_print_test.XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        oldCwd_ = fs::current_path();
        fs::current_path(dir_);
        OsCtPrint::resetForTest();
        screen_ = open_memstream(&screenBuf_, &screenLen_);
        ASSERT_NE(screen_, nullptr);
        OsCtPrint::setScreenForTest(screen_);
        OsCtPrint::setKeyReaderForTest(scriptedKey);
        screenIsTerminal = true;
        OsCtPrint::setTerminalCheckForTest(scriptedTerminal);
        keysRead = 0;
        printer_ = CtPrint::getInstance();
        printer_->setFileName("out.log");
    }
    void TearDown() override
    {
        OsCtPrint::resetForTest();
        std::fclose(screen_);
        std::free(screenBuf_);
        fs::current_path(oldCwd_);
        fs::remove_all(dir_);
    }
    std::string screenText()
    {
        std::fflush(screen_);
        return std::string(screenBuf_, screenLen_);
    }

    std::string dir_;
    fs::path oldCwd_;
    FILE* screen_ = nullptr;
    char* screenBuf_ = nullptr;
    size_t screenLen_ = 0;
    CtPrint* printer_ = nullptr;
};

TEST_F(PrintTest, NewPrinterDefaults)
{
    OsCtPrint::resetForTest();
    CtPrint* p = CtPrint::getInstance();
    EXPECT_EQ(p, CtPrint::getInstance());
    EXPECT_EQ(p->getDisplayValue(), 3);
    EXPECT_EQ(p->getPageBreakLineCount(), 0);
    EXPECT_EQ(p->getCurLine(), 0);
    EXPECT_EQ(p->getFileName(), "VexaSAS.log");
}

TEST_F(PrintTest, SwitchesChangeOnlyTheirBit)
{
    struct Case {
        U8 before;
        void (*op)();
        U8 after;
    } cases[] = {
        {3, DISABLE_SCREEN_OUTPUT, 2},     {3, DISABLE_FILE_OUTPUT, 1},      {1, ENABLE_FILE_OUTPUT, 3},
        {0, ENABLE_FILE_OUTPUT, 2},        {0xF1, ENABLE_FILE_OUTPUT, 0xF3}, {0xF3, DISABLE_SCREEN_OUTPUT, 0xF2},
        {0xF2, DISABLE_FILE_OUTPUT, 0xF0},
    };
    for (const Case& c : cases) {
        printer_->setDisplayValue(c.before);
        c.op();
        EXPECT_EQ(printer_->getDisplayValue(), c.after) << int(c.before);
    }
}

TEST_F(PrintTest, Paging)
{
    struct Case {
        const char* what;
        U8 pageLength;
        std::vector<std::string> texts;
        std::string screen;
        int prompts;
        U16 curLine;
        bool terminal = true;
    };
    const Case cases[] = {
        {"five lines, page of two", 2, {"a\nb\nc\nd\ne\n"}, "a\nb\n" + kPrompt + "c\nd\n" + kPrompt + "e\n", 2, 1},
        // Standard output that is no terminal is a document: the pages wait, unprompted.
        {"not a terminal", 2, {"a\nb\nc\nd\ne\n"}, "a\nb\nc\nd\ne\n", 2, 1, false},
        {"no newline never prompts", 2, {"abc", "def"}, "abcdef", 0, 0},
        {"a page spans texts", 2, {"a\n", "b\nc"}, "a\nb\n" + kPrompt + "c", 1, 0},
        {"page of one", 1, {"x\ny"}, "x\n" + kPrompt + "y", 1, 0},
        {"no paging prints unchanged", 0, {"1\n2\n3\n4\n"}, "1\n2\n3\n4\n", 0, 0},
        {"empty text", 2, {""}, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fflush(screen_);
        size_t start = screenLen_;
        keysRead = 0;
        screenIsTerminal = c.terminal;
        printer_->setDisplayValue(CtPrint::SCREEN_OUTPUT);
        printer_->setPageBreakLineCount(c.pageLength);
        printer_->setCurLine(0);
        for (const std::string& t : c.texts)
            printer_->print(t, false);
        EXPECT_EQ(screenText().substr(start), c.screen);
        EXPECT_EQ(keysRead, c.prompts);
        EXPECT_EQ(printer_->getCurLine(), c.curLine);
    }
    EXPECT_FALSE(fs::exists("out.log"));
}

TEST_F(PrintTest, FullDriveStopsPagedScreenOutputOnly)
{
    printer_->setDisplayValue(CtPrint::SCREEN_OUTPUT);
    DriveFull = true;
    printer_->print("one\n", false);
    EXPECT_EQ(screenText(), "one\n");
    printer_->setPageBreakLineCount(5);
    printer_->print("two\nthree\n", false);
    EXPECT_EQ(screenText(), "one\n");
}

TEST_F(PrintTest, FileCacheFlushes)
{
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    const std::string a(1000, 'a'), b(1000, 'b'), c(1000, 'c');
    printer_->print(a, false);
    printer_->print(b, false);
    EXPECT_EQ(readFile("out.log"), "");  // opened, nothing written yet
    printer_->print(c, false);
    EXPECT_EQ(readFile("out.log"), a + b);
    printer_->print("", true);
    EXPECT_EQ(readFile("out.log"), a + b + c);
    // Closed at the flush; the next print appends to what is there.
    printer_->print("tail", false);
    printer_->print("", true);
    EXPECT_EQ(readFile("out.log"), a + b + c + "tail");
    EXPECT_EQ(screenText(), "");
    EXPECT_FALSE(errorCase);
    EXPECT_FALSE(DriveFull);
}

TEST_F(PrintTest, CacheBoundary)
{
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    printer_->print(std::string(2047, 'x'), false);
    printer_->print("", false);  // still fits
    EXPECT_EQ(readFile("out.log"), "");
    printer_->print("y", false);
    EXPECT_EQ(readFile("out.log"), std::string(2047, 'x'));
    printer_->print("", true);
    EXPECT_EQ(readFile("out.log"), std::string(2047, 'x') + "y");
}

TEST_F(PrintTest, LongTextIsNotCut)
{
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    std::string big;
    for (int i = 0; i < 600; ++i)
        big += "line " + std::to_string(i) + "\n";
    ASSERT_GT(big.size(), 2049u);
    printer_->print("head\n", false);
    printer_->print(big, false);
    EXPECT_EQ(readFile("out.log"), "head\n");
    printer_->print("", true);
    EXPECT_EQ(readFile("out.log"), "head\n" + big);
}

TEST_F(PrintTest, EmptyFlushCreatesFileAndWritesNothing)
{
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    printer_->print("", true);
    ASSERT_TRUE(fs::exists("out.log"));
    EXPECT_EQ(fs::file_size("out.log"), 0u);
}

TEST_F(PrintTest, NothingWithBothBitsClear)
{
    printer_->setDisplayValue(0);
    printer_->print("hidden\n", false);
    printer_->print("", true);
    EXPECT_FALSE(fs::exists("out.log"));
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    printer_->print("", true);
    EXPECT_EQ(readFile("out.log"), "");
    EXPECT_EQ(screenText(), "");
}

TEST_F(PrintTest, FailedWriteKeepsEveryText)
{
    struct Case {
        const char* what;
        ssize_t (*writer)(int, const void*, size_t);
        size_t budget;
    } cases[] = {
        {"nothing written", failingWrite, 0},
        {"part written", partialWrite, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OsCtPrint::resetForTest();
        OsCtPrint::setScreenForTest(screen_);
        CtPrint* p = CtPrint::getInstance();
        p->setFileName("out.log");
        p->setDisplayValue(CtPrint::FILE_OUTPUT);
        fs::remove("out.log");
        const std::string a(1500, 'a'), b(1500, 'b'), c2(700, 'c');
        p->print(a, false);
        partialBudget = c.budget;
        OsCtPrint::setFileWriterForTest(c.writer);
        p->print(b, false);  // flush of a fails
        EXPECT_TRUE(DriveFull);
        p->print(c2, false);
        OsCtPrint::setFileWriterForTest(nullptr);
        p->print("", true);
        EXPECT_EQ(readFile("out.log"), a + b + c2);
    }
}

TEST_F(PrintTest, FileThatCannotBeOpenedIsReportedAndTextKept)
{
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    printer_->setFileName("missing-dir/out.log");
    printer_->print("kept\n", false);
    EXPECT_FALSE(errorCase);  // only a flush reports it
    printer_->print("", true);
    EXPECT_TRUE(errorCase);
    errorCase = false;
    printer_->setFileName("out.log");
    printer_->print("", true);
    EXPECT_FALSE(errorCase);
    EXPECT_EQ(readFile("out.log"), "kept\n");
}

TEST_F(PrintTest, OutputFileIsNeverALink)
{
    {
        std::ofstream("target.txt") << "original\n";
    }
    ASSERT_EQ(symlink("target.txt", "out.log"), 0);
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    printer_->print("text\n", false);
    printer_->print("", true);
    EXPECT_TRUE(errorCase);
    EXPECT_EQ(readFile("target.txt"), "original\n");
}

TEST_F(PrintTest, NewOutputFileIsPrivate)
{
    mode_t old = umask(0);
    printer_->setDisplayValue(CtPrint::FILE_OUTPUT);
    printer_->print("", true);
    umask(old);
    struct stat st;
    ASSERT_EQ(stat("out.log", &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
}

TEST_F(PrintTest, ScreenAndFileTogether)
{
    printer_->setPageBreakLineCount(1);
    printer_->print("a\nb\n", false);
    printer_->print("", true);
    EXPECT_EQ(screenText(), "a\n" + kPrompt + "b\n" + kPrompt);
    EXPECT_EQ(readFile("out.log"), "a\nb\n");
    EXPECT_EQ(keysRead, 2);
}
}  // namespace
