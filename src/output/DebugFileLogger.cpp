#include "output/DebugFileLogger.h"

#include "base/FastFormat.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "base/TrustedFiles.h"

int _logLevel = INFO;
char _logFileName[50] = "zylcli2.log";
char _confFileName[50] = "zylcli2conf.ini";
U32 _logRotateSize = 1048576;
int _logRotateCnt = 3;
int _logTotalMemUsed = 0;
bool isOEMQuor = false;

static_assert(sizeof(_logFileName) == 50 && sizeof(_confFileName) == 50, "file name globals hold 49 characters");
static_assert(DebugFileLogger::max_size_value == 32768, "the line store is 32 KiB");

namespace {
// Static, so zero without being written or mapped: a short run never touches most of
// its pages, and it costs no system call.
char lineStore[DebugFileLogger::max_size_value];
}  // namespace

char* DebugFileLogger::ptrBuffer = lineStore;
DebugFileLogger* DebugFileLogger::instance = nullptr;

namespace {
const char kInstallConf[] = "/opt/zylcli2/bin/zylcli2conf.ini";
const char kInstallConfOem[] = "/opt/tevcli2/bin/tevcli2conf.ini";

const char* installConfOverride = nullptr;

// The most rotated logs kept, as for the library's log.
constexpr int kMaxRotateCount = 99;

void realClock(struct timeval* tv)
{
    gettimeofday(tv, nullptr);
}
void (*clockFn)(struct timeval*) = realClock;

// atoi as the configuration format expects it (leading digits, 0 for none), but without
// the undefined behaviour of atoi on values outside int.
int readInt(const char* text)
{
    errno = 0;
    long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

// LOGFILENAME names a file in the working directory, never a path elsewhere.
bool isPlainFileName(const char* name)
{
    return std::strchr(name, '/') == nullptr && std::strchr(name, '\\') == nullptr &&
           std::strstr(name, "..") == nullptr;
}
}  // namespace

namespace {
// A line's prefix "<calendar>.<ms> <year> : ". The calendar text costs more to make
// than the rest of the line, so it is made only when the second changes; the whole
// prefix is kept for the millisecond it stands for.
struct LineStamp {
    time_t secs = -1;
    long millisKey = -1;  // tv_usec / 1000 of the prefix held
    char head[19] = {};   // the calendar, cut to its first 19 characters
    size_t headLen = 0;
    char tail[48] = {};  // " <year> : "
    size_t tailLen = 0;
    char text[80] = {};
    size_t len = 0;

    void setSecond(time_t now)
    {
        secs = now;
        char calendar[64];
        if (!ctime_r(&now, calendar))
            calendar[0] = '\0';
        calendar[std::strcspn(calendar, "\n")] = '\0';
        headLen = strnlen(calendar, sizeof head);
        std::memcpy(head, calendar, headLen);
        const char* year = std::strlen(calendar) > 20 ? calendar + 20 : "";
        size_t yearLen = strnlen(year, 40);
        tail[0] = ' ';
        std::memcpy(tail + 1, year, yearLen);
        std::memcpy(tail + 1 + yearLen, " : ", 3);
        tailLen = yearLen + 4;
    }
    // Out of line: most lines find the prefix of their millisecond made.
    [[gnu::noinline]] void set(const struct timeval& tv)
    {
        if (tv.tv_sec != secs)
            setSecond(tv.tv_sec);
        millisKey = tv.tv_usec / 1000;
        unsigned millis = static_cast<unsigned>(millisKey) % 1000;
        std::memcpy(text, head, headLen);
        size_t used = headLen;
        text[used++] = '.';
        text[used++] = static_cast<char>('0' + millis / 100);
        text[used++] = static_cast<char>('0' + millis / 10 % 10);
        text[used++] = static_cast<char>('0' + millis % 10);
        std::memcpy(text + used, tail, tailLen);
        len = used + tailLen;
    }
};
static_assert(sizeof LineStamp::head + 4 + sizeof LineStamp::tail <= sizeof LineStamp::text,
              "the longest prefix fits the prefix held");

// Room for the prefix and the longest message, so nothing is cut here.
constexpr size_t kMessageBytes = 2048;
constexpr size_t kLineBytes = 96 + kMessageBytes;
static_assert(sizeof LineStamp::text <= kLineBytes - kMessageBytes, "the prefix fits the line");

LineStamp& lineStamp()
{
    static thread_local LineStamp stamp;
    return stamp;
}

// Writes the prefix of the time tv at line; returns its length.
inline size_t writeStampOf(char* line, const struct timeval& tv)
{
    LineStamp& stamp = lineStamp();
    if (tv.tv_sec != stamp.secs || tv.tv_usec / 1000 != stamp.millisKey)
        stamp.set(tv);
    // The whole array copied (a fixed size, no call); only its length counts.
    std::memcpy(line, stamp.text, sizeof stamp.text);
    return stamp.len;
}

// Writes the line's prefix at line; returns its length.
inline size_t writeLinePrefix(char* line)
{
    struct timeval tv;
    clockFn(&tv);
    return writeStampOf(line, tv);
}

// A line made in the store gets its local-time text when the store is written: the
// first line of a run is logged before the command starts, and turning its time into
// local time reads the time zone files. Until then the prefix's place holds the time
// itself. Only times whose text has the fixed width (a four-digit year) wait.
constexpr size_t kStampLen = 31;  // "Tue Mar  5 14:02:11.042 2024 : "
constexpr time_t kFirstWaiting = 2 * 86400;
constexpr time_t kLastWaiting = 253402300800 - 2 * 86400;  // two days before the year 10000
static_assert(sizeof(time_t) + sizeof(suseconds_t) <= kStampLen, "the time fits the prefix's place");
// Every stored line holds at least a prefix and its line break.
// The log's first line, held until the first batch.
char waitingHeader[80];
size_t waitingHeaderLen = 0;

U16 waitingStamps[DebugFileLogger::max_size_value / (kStampLen + 1) + 1];
size_t waitingCount = 0;
static_assert(DebugFileLogger::max_size_value <= 65536, "store offsets fit 16 bits");

// Writes the prefix of a line made at offset in the store, or holds its time there
// for later; returns the prefix's length.
size_t writeStoredLinePrefix(char* line, size_t offset)
{
    struct timeval tv;
    clockFn(&tv);
    if (tv.tv_sec < kFirstWaiting || tv.tv_sec > kLastWaiting || waitingCount == std::size(waitingStamps))
        return writeStampOf(line, tv);
    std::memcpy(line, &tv.tv_sec, sizeof tv.tv_sec);
    std::memcpy(line + sizeof tv.tv_sec, &tv.tv_usec, sizeof tv.tv_usec);
    waitingStamps[waitingCount++] = static_cast<U16>(offset);
    return kStampLen;
}

// Gives every waiting line of the store its prefix.
void writeWaitingStamps(char* store)
{
    for (size_t i = 0; i < waitingCount; ++i) {
        char* line = store + waitingStamps[i];
        struct timeval tv;
        std::memcpy(&tv.tv_sec, line, sizeof tv.tv_sec);
        std::memcpy(&tv.tv_usec, line + sizeof tv.tv_sec, sizeof tv.tv_usec);
        char text[sizeof LineStamp::text];
        writeStampOf(text, tv);
        std::memcpy(line, text, kStampLen);
    }
    waitingCount = 0;
}
}  // namespace

DebugFileLogger* DebugFileLogger::create(bool nolog)
{
    instance = new DebugFileLogger(nolog);
    return instance;
}

DebugFileLogger::DebugFileLogger(bool nolog)
    : headPos(0), iniFilePresent(false), onScreen(false), openLogFileHandle(nullptr)
{
    reset();
    waitingHeaderLen = 0;
    readValues(nolog);
    if (_logLevel == 0)
        return;
    int fd = openOwnLogFile(_logFileName);
    if (fd < 0)
        return;
    openLogFileHandle = fdopen(fd, "a");
    if (!openLogFileHandle) {
        ::close(fd);
        return;
    }
    // Every write here is a whole batch or line followed by a flush: unbuffered, each is
    // one write(2) instead of a buffered part and the rest.
    std::setvbuf(openLogFileHandle, nullptr, _IONBF, 0);
    // Made in memory: printing to an unbuffered stream would format through a large
    // buffer of its own.
    char header[80];
    int n = std::snprintf(header, sizeof header, "------------Debug log started ini=%d level=%d-----\n",
                          iniFilePresent ? 1 : 0, _logLevel);
    if (!iniFilePresent) {
        // Without a configuration file the header waits, as a buffered stream would keep
        // it, and reaches the file just ahead of the first batch.
        std::memcpy(waitingHeader, header, static_cast<size_t>(n));
        waitingHeaderLen = static_cast<size_t>(n);
        return;
    }
    std::fwrite(header, 1, static_cast<size_t>(n), openLogFileHandle);
    std::fflush(openLogFileHandle);
}

DebugFileLogger::~DebugFileLogger()
{
    if (openLogFileHandle)
        std::fclose(openLogFileHandle);
    openLogFileHandle = nullptr;
}

void DebugFileLogger::destroyInstance()
{
    if (!instance)
        return;
    if (!instance->iniFilePresent)
        instance->writeToFile("");
    delete instance;
    instance = nullptr;
}

void DebugFileLogger::reset()
{
    // Nothing past headPos is ever read, so the store needs no clearing.
    headPos = 0;
    waitingCount = 0;
}

FILE* DebugFileLogger::openConfigFile() const
{
    FILE* fp = openTrustedConfigFile(_confFileName);
    if (fp)
        return fp;
    const char* install = installConfOverride ? installConfOverride : (isOEMQuor ? kInstallConfOem : kInstallConf);
    return openTrustedConfigFile(install);
}

void DebugFileLogger::applySetting(const char* key, const char* value)
{
    if (std::strcmp(key, "DEBUGLEVEL") == 0) {
        _logLevel = readInt(value);
    } else if (std::strcmp(key, "LOGFILENAME") == 0) {
        if (isPlainFileName(value)) {
            std::strncpy(_logFileName, value, sizeof(_logFileName) - 1);
            _logFileName[sizeof(_logFileName) - 1] = '\0';
        }
    } else if (std::strcmp(key, "ROTATELOGSIZE") == 0) {
        // Given in KiB; kept within the 32-bit byte limit instead of wrapping.
        long long bytes = static_cast<long long>(readInt(value)) * 1024;
        if (bytes < 0)
            bytes = 0;
        if (bytes > static_cast<long long>(UINT32_MAX))
            bytes = UINT32_MAX;
        _logRotateSize = static_cast<U32>(bytes);
    } else if (std::strcmp(key, "ROTATELOGCOUNT") == 0) {
        // Each count is one rename at every start: a huge count would spin for ever.
        int count = readInt(value);
        _logRotateCnt = count > kMaxRotateCount ? kMaxRotateCount : count;
    } else if (std::strcmp(key, "LOGTOTALMEMORY") == 0) {
        _logTotalMemUsed = readInt(value);
    } else if (std::strcmp(key, "SCREEN") == 0) {
        onScreen = readInt(value) != 0;
    }
}

void DebugFileLogger::readValues(bool nolog)
{
    FILE* fp = openConfigFile();
    if (fp) {
        iniFilePresent = true;
        if (!nolog) {
            std::string text;
            while (readConfigLine(fp, text)) {
                char* line = text.data();
                stripComment(line);
                if (line[0] == '\0' || line[0] == '\n')
                    continue;
                trim(line);
                char* eq = std::strchr(line, '=');
                if (!eq)
                    continue;
                *eq = '\0';
                char* key = line;
                char* value = eq + 1;
                char* next = std::strchr(value, '=');
                if (next)
                    *next = '\0';
                trim(key);
                trim(value);
                if (key[0] == '\0' || value[0] == '\0')
                    continue;
                applySetting(key, value);
            }
        }
        std::fclose(fp);
    }
    rotateLogFiles();
}

void DebugFileLogger::rotateLogFiles()
{
    // Only this tool's own logs are renamed or removed, never a planted file or link.
    struct stat st;
    if (!isOwnLogFile(_logFileName, &st))
        return;
    if (static_cast<unsigned long long>(st.st_size) < _logRotateSize)
        return;
    char from[80];
    char to[80];
    for (int i = _logRotateCnt; i >= 2; --i) {
        std::snprintf(to, sizeof(to), "%s.%d", _logFileName, i);
        if (i == _logRotateCnt && isOwnLogFile(to))
            ::unlink(to);
        std::snprintf(from, sizeof(from), "%s.%d", _logFileName, i - 1);
        if (isOwnLogFile(from) && mayReplaceLogFile(to))
            ::rename(from, to);
    }
    std::snprintf(to, sizeof(to), "%s.1", _logFileName);
    if (mayReplaceLogFile(to))
        ::rename(_logFileName, to);
}

bool DebugFileLogger::FileExists(const char* fileName)
{
    // Opened without blocking: a FIFO under the name must not stop the run.
    int fd = ::open(fileName, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

void DebugFileLogger::stripComment(char* line)
{
    char* hash = std::strchr(line, '#');
    if (hash)
        *hash = '\0';
}

void DebugFileLogger::ltrim(char* line)
{
    char* p = line;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    if (p != line)
        std::memmove(line, p, std::strlen(p) + 1);
}

void DebugFileLogger::rtrim(char* line)
{
    size_t n = std::strlen(line);
    while (n > 0 && std::isspace(static_cast<unsigned char>(line[n - 1])))
        line[--n] = '\0';
}

void DebugFileLogger::trim(char* line)
{
    rtrim(line);
    ltrim(line);
}

void DebugFileLogger::insert(const char* line, size_t len)
{
    // Standard output carries the XML document; echoed trace lines must stay out of it.
    if (onScreen)
        std::fprintf(stderr, "%s\n", line);
    if (iniFilePresent) {
        writeToFile(line);
        return;
    }
    if (!openLogFileHandle)
        return;
    if (len + headPos + 1 > max_size_value - 1)
        writeToFile(line);
    if (len + headPos + 1 > max_size_value - 1)
        return;  // the store could not be emptied; never write past it
    std::memcpy(ptrBuffer + headPos, line, len);
    headPos += static_cast<U32>(len);
    ptrBuffer[headPos++] = '\n';
}

void DebugFileLogger::writeToFile(const char* text)
{
    if (_logLevel == 0 || !openLogFileHandle)
        return;
    if (iniFilePresent) {
        std::fprintf(openLogFileHandle, "%s\n", text);
        std::fflush(openLogFileHandle);
        return;
    }
    if (waitingHeaderLen != 0) {
        std::fwrite(waitingHeader, 1, waitingHeaderLen, openLogFileHandle);
        waitingHeaderLen = 0;
    }
    writeWaitingStamps(ptrBuffer);
    // The batch ends with an empty line; insert always leaves the byte for it.
    ptrBuffer[headPos] = '\n';
    std::fwrite(ptrBuffer, 1, headPos + 1, openLogFileHandle);
    std::fflush(openLogFileHandle);
    reset();
}

void DebugFileLogger::resetForTest()
{
    destroyInstance();
    _logLevel = INFO;
    std::strcpy(_logFileName, "zylcli2.log");
    std::strcpy(_confFileName, "zylcli2conf.ini");
    _logRotateSize = 1048576;
    _logRotateCnt = 3;
    _logTotalMemUsed = 0;
    isOEMQuor = false;
    clockFn = realClock;
    installConfOverride = nullptr;
}

void DebugFileLogger::setClockForTest(void (*clock)(struct timeval*))
{
    clockFn = clock ? clock : realClock;
}

void DebugFileLogger::setInstallConfPathForTest(const char* path)
{
    installConfOverride = path;
}

void traceLine(const FormatPlan& plan, const FormatArg* args)
{
    DebugFileLogger* logger = DebugFileLogger::getInstance(_logLevel != 0);
    char* line = logger->lineRoom(kLineBytes);
    char local[kLineBytes];
    bool inPlace = line != nullptr;
    if (!inPlace)
        line = local;
    size_t used =
        inPlace ? writeStoredLinePrefix(line, static_cast<size_t>(line - logger->storeStart())) : writeLinePrefix(line);
    size_t n = static_cast<size_t>(formatSteps(line + used, kMessageBytes, plan, args));
    // A %c of zero ends the line where it stands, as it always has.
    size_t len = used + (plan.mayHoldNul ? std::strlen(line + used) : std::min(n, kMessageBytes - 1));
    if (inPlace)
        logger->commitLine(len);
    else
        logger->insert(line, len);
}

void traceLinef(const char* format, ...)
{
    DebugFileLogger* logger = DebugFileLogger::getInstance(_logLevel != 0);
    char line[kLineBytes];
    size_t used = writeLinePrefix(line);
    va_list ap;
    va_start(ap, format);
    formatText(line + used, kMessageBytes, format, ap);
    va_end(ap);
    logger->insert(line, used + std::strlen(line + used));
}

int DEBUG_LOG_HEXDUMP(int level, const void* data, int length)
{
    DEBUG_LOG(INFO, "DEBUG_LOG_HEXDUMP: Entered with dataLength:%d\n", length);
    if (_logLevel < level || length <= 0 || data == nullptr)
        return 0;
    DebugFileLogger* logger = DebugFileLogger::getInstance(_logLevel != 0);
    const U8* bytes = static_cast<const U8*>(data);
    char line[60];
    // The widest line: an eight-digit offset, " : " and sixteen bytes of three characters.
    static_assert(8 + 3 + 16 * 3 + 1 <= sizeof(line), "a dump line fits its buffer");
    size_t used = 0;
    for (int i = 0; i < length; ++i) {
        if (i % 16 == 0)
            used = static_cast<size_t>(std::snprintf(line, sizeof(line), "%.4X : ", static_cast<unsigned>(i)));
        used += static_cast<size_t>(std::snprintf(line + used, sizeof(line) - used, "%.2X ", bytes[i]));
        if (i % 16 == 15) {
            logger->insert(line, used);
            used = 0;
        }
    }
    if (length % 16 != 0)
        logger->insert(line, used);
    DEBUG_LOG(INFO, "DEBUG_LOG_HEXDUMP: Exiting \n");
    return 0;
}
