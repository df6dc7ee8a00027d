#pragma once
// The tool's trace log: DEBUG_LOG lines and hex dumps, written to a rotating file in the
// working directory as the optional configuration file asks.
#include <sys/time.h>
#include <cstdio>

#include "base/FastFormat.h"
#include "base/TrustedFiles.h"
#include "base/Types.h"

enum debug_log_level_t { NOLOG = 0, CRITICAL = 1, WARNING = 2, INFO = 3, EVERYTHING = 4 };

// Settings of the run; main may change the first three before the logger starts.
extern int _logLevel;
extern char _logFileName[50];
extern char _confFileName[50];
extern U32 _logRotateSize;
extern int _logRotateCnt;
extern int _logTotalMemUsed;

// Set by main in the OEM edition; picks the installation folder of the configuration file.
extern bool isOEMQuor;

class DebugFileLogger {
 public:
    static DebugFileLogger* getInstance(bool nolog) { return instance ? instance : create(nolog); }
    static void destroyInstance();

    // line is terminated and len is its length.
    void insert(const char* line, size_t len);
    // Where a line of up to maxLen bytes may be made in place, when it would only be
    // stored (no echo, no file of its own) and fits without a flush; else null, and
    // the line goes to insert. commitLine(len) stores the line made there.
    char* lineRoom(size_t maxLen)
    {
        if (onScreen || iniFilePresent || !openLogFileHandle || headPos + maxLen + 2 > max_size_value - 1)
            return nullptr;
        return ptrBuffer + headPos;
    }
    static const char* storeStart() { return ptrBuffer; }
    void commitLine(size_t len)
    {
        ptrBuffer[headPos + len] = '\n';
        headPos += static_cast<U32>(len + 1);
    }
    void writeToFile(const char* text);
    void reset();
    void readValues(bool nolog);
    void rotateLogFiles();

    static bool FileExists(const char* fileName);
    static void stripComment(char* line);
    static void ltrim(char* line);
    static void rtrim(char* line);
    static void trim(char* line);

    static const U32 max_size_value = 32768;

    // Test support only: destroys the logger (writing what it holds) and restores every
    // setting and hook to its start value.
    static void resetForTest();
    // Test support only: replaces the clock of the line prefix (null: the real clock).
    static void setClockForTest(void (*clock)(struct timeval*));
    // Test support only: replaces the installation-folder configuration path (null: built-in).
    static void setInstallConfPathForTest(const char* path);

 private:
    explicit DebugFileLogger(bool nolog);
    ~DebugFileLogger();
    DebugFileLogger(const DebugFileLogger&) = delete;
    DebugFileLogger& operator=(const DebugFileLogger&) = delete;

    static DebugFileLogger* create(bool nolog);
    FILE* openConfigFile() const;
    void applySetting(const char* key, const char* value);

    U32 headPos;
    bool iniFilePresent;
    bool onScreen;
    FILE* openLogFileHandle;

    static char* ptrBuffer;
    static DebugFileLogger* instance;
};

// DEBUG_LOG(level, format, ...): a trace line, written when the configured level is at
// least level. The format is a string literal, worked out while compiling.
#define DEBUG_LOG(level, format, ...) logTraceLine<format>(level __VA_OPT__(, ) __VA_ARGS__)

int DEBUG_LOG_HEXDUMP(int level, const void* data, int length);

// A trace line of a worked-out format (see CompiledFormat), past the level check.
void traceLine(const FormatPlan& plan, const FormatArg* args);
// A trace line of a format that the C library formats, past the level check.
void traceLinef(const char* format, ...);

template <FormatLiteral F, class... A>
int logTraceLine(int level, A... args)
{
    if (_logLevel < level)
        return 0;
    if constexpr (CompiledFormat<F>::handled)
        withFormatArgs<F>([](const FormatPlan& plan, const FormatArg* values) { traceLine(plan, values); }, args...);
    else
        traceLinef(F.text, args...);
    return 0;
}
