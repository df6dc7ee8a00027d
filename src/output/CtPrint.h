#pragma once
// The paging printer: plain texts (printf messages, version output) to standard output,
// in pages with a prompt between them (on a terminal only: elsewhere standard output is
// a document for a program), and to the "logfile" option's file through a cache.
#include <sys/types.h>
#include <cstdio>
#include <string>

#include "base/Types.h"

// Set when a write to the output file fails; shared with the output writers.
extern bool DriveFull;
// Set when the printer cannot open its output file at a flush; read by the result output.
extern bool errorCase;

// Opens a log of the "logfile" option for appending, by the log's rule (TrustedFiles),
// noting at its first open in the run whether the run made it and how long it was:
// -1 when it may not be used.
int openRunLogFile(const std::string& path);
// At the end of a run that could not write its log whole: a log of that name that this
// run created is removed, one it appended to is cut back to what it held before.
void discardCutRunLog(const std::string& path);

class CtPrint {
 public:
    static CtPrint* getInstance();

    // complete is given with an empty text only: it forces the cache to the file.
    virtual void print(const std::string& printString, bool complete) = 0;
    virtual U8 getDisplayValue();
    virtual void setDisplayValue(U8 value);
    virtual U8 getPageBreakLineCount();
    virtual void setPageBreakLineCount(U8 count);
    virtual std::string getFileName();
    virtual void setFileName(const std::string& name);
    virtual U16 getCurLine();
    virtual void setCurLine(U16 line);
    virtual ~CtPrint();

    static const U8 SCREEN_OUTPUT = 0x01;
    static const U8 FILE_OUTPUT = 0x02;

 protected:
    CtPrint();

    U8 displayValue_;
    U8 pageBreakLineCount_;
    U16 curLine_;
    std::string printFileName_;
};

class OsCtPrint : public CtPrint {
 public:
    static OsCtPrint* getInstance();

    void print(const std::string& printString, bool complete) override;
    ~OsCtPrint() override;

    // Text of the file cache not yet in the file (none after a flush that worked).
    bool hasPendingFileText() const { return !msgBuffer.empty(); }

    // Text that fits in the cache waits there; a flush happens when it would overflow.
    static const U32 cacheLimit = 2047;

    // Test support only: drops the printer (closing its file, cache unwritten), clears
    // DriveFull and errorCase and restores the hooks below.
    static void resetForTest();
    // Test support only: the stream standing for standard output (null: stdout).
    static void setScreenForTest(FILE* screen);
    // Test support only: the key read at the page prompt (null: standard input).
    static void setKeyReaderForTest(int (*readKey)());
    // Test support only: whether the screen is a terminal (null: ask the stream).
    static void setTerminalCheckForTest(bool (*isTerminal)(FILE* screen));
    // Test support only: the write call of the output file (null: write(2)).
    static void setFileWriterForTest(ssize_t (*writeFn)(int, const void*, size_t));

 private:
    OsCtPrint();
    OsCtPrint(const OsCtPrint&) = delete;
    OsCtPrint& operator=(const OsCtPrint&) = delete;

    void printScreen(const std::string& text);
    void printFile(const std::string& text, bool complete);
    // Writes all of text; on failure returns false with the bytes written so far in done.
    bool writeAll(const std::string& text, size_t& done);
    void closeFile();

    // Pending file text. Never cut: a text larger than the cache waits here whole.
    std::string msgBuffer;
    int fileFd_;
};

// The front end's printer switches: screen off, file off, file on; other bits are kept.
inline void DISABLE_SCREEN_OUTPUT()
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(static_cast<U8>(p->getDisplayValue() & ~CtPrint::SCREEN_OUTPUT));
}
inline void DISABLE_FILE_OUTPUT()
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(static_cast<U8>(p->getDisplayValue() & ~CtPrint::FILE_OUTPUT));
}
inline void ENABLE_FILE_OUTPUT()
{
    CtPrint* p = CtPrint::getInstance();
    p->setDisplayValue(static_cast<U8>(p->getDisplayValue() | CtPrint::FILE_OUTPUT));
}
