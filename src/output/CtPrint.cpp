/*
 * Sends each text to the screen, the log file or both, as the bits of displayValue_ say. Screen
 * text is counted line by line and stops for a key at each full page. File text gathers in
 * msgBuffer until the next text would overflow it or the caller asks for completion; then the log
 * is opened if need be, written and closed again. Text that could not be written stays in the
 * cache, and DriveFull or errorCase tells the rest of the program. A separate list remembers each
 * log's first state so that a failed run can undo its part.
 */
#include "output/CtPrint.h"

#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <utility>
#include <vector>

#include "base/TrustedFiles.h"

#include "output/DebugFileLogger.h"

static_assert(OsCtPrint::cacheLimit == 2047, "the file cache holds 2047 characters");

bool DriveFull = false;
bool errorCase = false;

namespace {
// The logs this run wrote, each with the file it took and the length it had before.
struct RunLog {
    std::string path;
    OpenedOutput opened;
    U64 lengthBefore;
};
std::vector<RunLog> gRunLogs;
}  // namespace

int openRunLogFile(const std::string& path)
{
    OpenedOutput opened;
    const int fd = openOwnLogFile(path.c_str(), &opened);
    if (fd < 0)
        return fd;
    // The printer reopens its log after each flush, so only the first open is noted: a later
    // length would include this run's own text.
    for (const RunLog& log : gRunLogs)
        if (log.path == path)
            return fd;
    struct stat st {};
    const U64 length = !opened.ownsContent && fstat(fd, &st) == 0 ? static_cast<U64>(st.st_size) : 0;
    gRunLogs.push_back({path, opened, length});
    return fd;
}

void discardCutRunLog(const std::string& path)
{
    for (const RunLog& log : gRunLogs)
        if (log.path == path)
            takeBackLog(log.path.c_str(), log.opened, log.lengthBefore);
}

namespace {
const char kPagePrompt[] = "Press <ENTER> to continue....\n";

int readStdinKey()
{
    return std::getchar();
}

bool streamIsTerminal(FILE* stream)
{
    int fd = ::fileno(stream);
    return fd >= 0 && ::isatty(fd) == 1;
}

FILE* screenOverride = nullptr;
int (*keyReader)() = readStdinKey;
bool (*terminalCheck)(FILE*) = streamIsTerminal;
ssize_t (*fileWriter)(int, const void*, size_t) = ::write;

OsCtPrint* printerInstance = nullptr;

// Ends the printer at process exit, as the printer lives for the whole run.
struct PrinterReaper {
    // Deleting the printer closes its file but does not write msgBuffer, so a completing print has
    // to come earlier.
    ~PrinterReaper()
    {
        delete printerInstance;
        printerInstance = nullptr;
    }
} printerReaper;

FILE* screen()
{
    return screenOverride ? screenOverride : stdout;
}
}  // namespace

// The 3 is SCREEN_OUTPUT and FILE_OUTPUT together, and a page length of 0 means no paging.
CtPrint::CtPrint() : displayValue_(3), pageBreakLineCount_(0), curLine_(0), printFileName_("VexaSAS.log") {}

CtPrint::~CtPrint() = default;

CtPrint* CtPrint::getInstance()
{
    return OsCtPrint::getInstance();
}

U8 CtPrint::getDisplayValue()
{
    return displayValue_;
}
void CtPrint::setDisplayValue(U8 value)
{
    displayValue_ = value;
}
U8 CtPrint::getPageBreakLineCount()
{
    return pageBreakLineCount_;
}
void CtPrint::setPageBreakLineCount(U8 count)
{
    pageBreakLineCount_ = count;
}
std::string CtPrint::getFileName()
{
    return printFileName_;
}
void CtPrint::setFileName(const std::string& name)
{
    printFileName_ = name;
}
U16 CtPrint::getCurLine()
{
    return curLine_;
}
void CtPrint::setCurLine(U16 line)
{
    curLine_ = line;
}

OsCtPrint::OsCtPrint() : fileFd_(-1)
{
    msgBuffer.reserve(cacheLimit + 3);
}

OsCtPrint::~OsCtPrint()
{
    closeFile();
}

OsCtPrint* OsCtPrint::getInstance()
{
    if (!printerInstance)
        printerInstance = new OsCtPrint();
    return printerInstance;
}

void OsCtPrint::print(const std::string& printString, bool complete)
{
    if (displayValue_ & SCREEN_OUTPUT)
        printScreen(printString);
    if (displayValue_ & FILE_OUTPUT)
        printFile(printString, complete);
}

void OsCtPrint::printScreen(const std::string& text)
{
    FILE* out = screen();
    if (pageBreakLineCount_ == 0) {
        std::fwrite(text.data(), 1, text.size(), out);
        return;
    }
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        size_t end = nl == std::string::npos ? text.size() : nl + 1;
        // Only a line break counts as a line. With a page of 2, "a\nb\nc" stops after b, then
        // writes c with the count back at 0.
        if (nl != std::string::npos)
            ++curLine_;
        if (DriveFull)
            return;
        std::fwrite(text.data() + start, 1, end - start, out);
        if (curLine_ == pageBreakLineCount_) {
            if (terminalCheck(out))
                std::fputs(kPagePrompt, out);
            // The page and prompt must be visible before the key read blocks. The read happens
            // whether or not the prompt was shown.
            std::fflush(out);
            keyReader();
            curLine_ = 0;
        }
        start = end;
    }
}

void OsCtPrint::printFile(const std::string& text, bool complete)
{
    // The file is opened even when the text will only be cached, and a failed open is tried again
    // at the next call.
    if (fileFd_ < 0)
        fileFd_ = openRunLogFile(printFileName_);
    // With 2000 characters held, 47 more still fit; 48 more write out the 2000 and become the new
    // cache. A text over the limit meeting an empty cache writes nothing yet and is held whole.
    if (!complete && msgBuffer.size() + text.size() <= cacheLimit) {
        msgBuffer += text;
        return;
    }
    // With complete the text follows the cache at once; otherwise it starts the next cache.
    std::string pending = complete ? msgBuffer + text : msgBuffer;
    std::string next = complete ? std::string() : text;
    if (fileFd_ < 0) {
        // Kept for the next flush: the failure is reported, the text is not lost.
        errorCase = true;
        msgBuffer = pending + next;
        return;
    }
    size_t done = 0;
    if (!writeAll(pending, done)) {
        DriveFull = true;
        // Only the unwritten tail is kept, so a retry repeats nothing: if 1500 of 2000 bytes went
        // out, 500 remain, followed by next.
        msgBuffer = pending.substr(done) + next;
        return;
    }
    // With the file closed, the next call opens printFileName_ anew, so a changed name takes
    // effect there.
    closeFile();
    msgBuffer = next;
}

bool OsCtPrint::writeAll(const std::string& text, size_t& done)
{
    done = 0;
    while (done < text.size()) {
        ssize_t n = fileWriter(fileFd_, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of zero bytes counts as failure too, as retrying it could loop for ever.
        if (n <= 0)
            return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

void OsCtPrint::closeFile()
{
    if (fileFd_ >= 0)
        ::close(fileFd_);
    // The -1 makes printFile reopen the log and keeps a second call from closing a descriptor
    // number since reused.
    fileFd_ = -1;
}

void OsCtPrint::resetForTest()
{
    delete printerInstance;
    printerInstance = nullptr;
    gRunLogs.clear();
    DriveFull = false;
    errorCase = false;
    screenOverride = nullptr;
    keyReader = readStdinKey;
    terminalCheck = streamIsTerminal;
    fileWriter = ::write;
}

void OsCtPrint::setTerminalCheckForTest(bool (*isTerminal)(FILE*))
{
    terminalCheck = isTerminal ? isTerminal : streamIsTerminal;
}

void OsCtPrint::setScreenForTest(FILE* s)
{
    screenOverride = s;
}

void OsCtPrint::setKeyReaderForTest(int (*readKey)())
{
    keyReader = readKey ? readKey : readStdinKey;
}

void OsCtPrint::setFileWriterForTest(ssize_t (*writeFn)(int, const void*, size_t))
{
    fileWriter = writeFn ? writeFn : ::write;
}
