// The library's debug log: time-stamped lines and hex dumps in a rotating file,
// switched on and steered by "arklib8conf.ini".
#include "arklib/Ak8Debug.h"

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "arklib/Ak8Status.h"
#include "base/FastFormat.h"
#include "base/TrustedFiles.h"

AK8_DEBUG_T gAK8Debug;

namespace {

constexpr U32 kDefaultLogSizeKb = 102400;
constexpr U64 kDefaultLimitBytes = 104857600ULL;
constexpr U8 kDefaultFileCount = 8;
// The largest rotation size a configuration file may set (4 GiB), as for the tool's log.
constexpr U32 kMaxLogSizeKb = 4194304;

bool pathExists(const char* path)
{
    struct stat st;
    return path && *path && stat(path, &st) == 0;
}

bool endsWithSlash(const char* s)
{
    size_t n = strlen(s);
    return n && s[n - 1] == '/';
}

// Appends only to a log of ours; a planted file, FIFO or link is left alone.
FILE* openLogForAppend(const char* path)
{
    int fd = openOwnLogFile(path);
    if (fd < 0)
        return nullptr;
    FILE* f = fdopen(fd, "a");
    if (!f)
        close(fd);
    return f;
}

// Cancellation off and the log mutex held while one line or dump is written.
struct WriteGuard {
    U32 status = 0;
    bool locked = false;
    WriteGuard()
    {
        int old;
        if (pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &old) != 0) {
            status = AK8_STATUS_MUTEX_FAILED;
            return;
        }
        // Before the mutex exists only initialisation runs, on one thread.
        if (gAK8Debug.mutexCreated) {
            status = acquireMutex(&gAK8Debug.m_mutex);
            if (status != 0) {
                pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, &old);
                return;
            }
            locked = true;
        }
    }
    U32 release()
    {
        U32 r = 0;
        if (locked)
            r = releaseMutex(&gAK8Debug.m_mutex);
        locked = false;
        int old;
        pthread_setcancelstate(PTHREAD_CANCEL_ENABLE, &old);
        return r;
    }
    ~WriteGuard()
    {
        if (locked || status == 0)
            release();
    }
};

bool maskedAtLevel2(U32 type)
{
    return gAK8Debug.debugLevel == 2 && (gAK8Debug.debugLevelMask & type) != 0;
}

unsigned long threadNumber()
{
    return static_cast<unsigned long>(pthread_self());
}

}  // namespace

U32 initializeDebug()
{
    gAK8Debug.debugFile = nullptr;
    gAK8Debug.debugLevel = 0;
    gAK8Debug.debugLevelMask = 0;
    gAK8Debug.append = 1;
    gAK8Debug.debugLogSize = kDefaultLogSizeKb;
    gAK8Debug.debugFileCount = kDefaultFileCount;
    gAK8Debug.eventPrintStrings = 1;
    gAK8Debug.debugDirPath[0] = '\0';
    gAK8Debug.debugFileName[0] = '\0';
    return 0;
}

bool isPlainFileName(const char* name)
{
    return name && *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

namespace {

// Number of a key's value; `reset` says the value began with '-'.
U64 iniNumber(const char* value, bool& reset)
{
    reset = value[0] == '-';
    return reset ? 0 : strtoull(value, nullptr, 0);
}

}  // namespace

U32 readIniFile()
{
    gAK8Debug.debugLevel = 0;
    gAK8Debug.append = 1;
    char dir[AK8_DEBUG_DIR_MAX] = "";
    char name[AK8_DEBUG_DIR_MAX];
    snprintf(name, sizeof name, "%s", AK8_DEBUG_DEFAULT_LOG);
    bool dirGiven = false;

    FILE* f = openTrustedConfigFile(AK8_DEBUG_CONF_FILE);
    if (!f) {
        char alt[AK8_DEBUG_PATH_MAX];
        if (getDebugFileName(alt, sizeof alt))
            f = openTrustedConfigFile(alt);
    }
    if (!f)
        return 0;

    bool used = false;
    std::string line;
    // Whole lines, however long: a piece of a long comment never becomes a setting.
    while (readConfigLine(f, line)) {
        char* piece = line.data();
        if (piece[0] == '#')
            continue;
        size_t n = strlen(piece);
        if (n && strspn(piece, "=") == n)
            break;  // a last line of nothing but '=' ends the file
        char* key = piece + strspn(piece, "=");
        char* eq = strchr(key, '=');
        if (!eq)
            continue;
        *eq = '\0';
        char* value = eq + 1;
        value += strspn(value, " ");
        value[strcspn(value, " \r\n")] = '\0';
        if (!*value)
            continue;
        bool reset;
        if (strcmp(key, "DEBUGLEVEL") == 0) {
            U8 v = static_cast<U8>(iniNumber(value, reset));
            gAK8Debug.debugLevel = reset || v > 2 ? 0 : v;
        } else if (strcmp(key, "DEBUGLEVEL2MASK") == 0) {
            U8 v = static_cast<U8>(iniNumber(value, reset));
            gAK8Debug.debugLevelMask = reset ? 0 : v;
        } else if (strcmp(key, "OVERWRITE") == 0) {
            U8 v = static_cast<U8>(iniNumber(value, reset));
            gAK8Debug.append = (!reset && v == 0) ? 1 : 0;
        } else if (strcmp(key, "DEBUGDIR") == 0) {
            snprintf(dir, sizeof dir, "%.255s", value);
            dirGiven = true;
        } else if (strcmp(key, "ROTATELOGSIZE") == 0) {
            U32 v = static_cast<U32>(iniNumber(value, reset));
            gAK8Debug.debugLogSize = reset || v == 0xFFFFFFFFu ? kDefaultLogSizeKb
                                     : v > kMaxLogSizeKb       ? kMaxLogSizeKb
                                                               : v;
        } else if (strcmp(key, "DEBUGLOGFILECOUNT") == 0) {
            U8 v = static_cast<U8>(iniNumber(value, reset));
            gAK8Debug.debugFileCount = reset ? kDefaultFileCount : v < 2 ? 2 : v > 99 ? 99 : v;
        } else if (strcmp(key, "DEBUGLOGFILENAME") == 0) {
            char candidate[AK8_DEBUG_DIR_MAX];
            snprintf(candidate, sizeof candidate, "%.255s", value);
            // The name is joined to the log directory; a path here would let the
            // file steer where a privileged run writes and deletes.
            if (!isPlainFileName(candidate))
                continue;
            memcpy(name, candidate, sizeof name);
        } else {
            continue;
        }
        used = true;
    }
    fclose(f);
    if (used)
        gAK8Debug.configState = AK8_DEBUG_CONFIGURED;

    if (!dirGiven && gAK8Debug.debugLevel != 0) {
        if (!getcwd(dir, sizeof dir))
            dir[0] = '\0';
    }
    if (setDebugDirPath(dir, strlen(dir)) != 0) {
        gAK8Debug.debugLevel = 0;
    } else if (setDebugFileName(name, strlen(name)) != 0) {
        gAK8Debug.debugLevel = 0;
    } else {
        gAK8Debug.configState = AK8_DEBUG_PATH_COMPLETE;
    }
    // Overwriting removes only a log of ours, never a file planted under its name.
    if (gAK8Debug.debugLevel != 0 && gAK8Debug.append == 0 && isOwnLogFile(gAK8Debug.debugFileName))
        unlink(gAK8Debug.debugFileName);
    return 0;
}

U32 setDebugDirPath(const char* path, size_t length)
{
    if (!path || length > AK8_DEBUG_DIR_MAX)
        return AK8_STATUS_INVALID_PARAMETER;
    char given[AK8_DEBUG_DIR_MAX + 1];
    memcpy(given, path, length);
    given[length] = '\0';
    if (!pathExists(given))
        return AK8_STATUS_INVALID_PARAMETER;
    size_t n = strlen(given);
    size_t keep = n > 1 && given[n - 1] == '/' ? n - 1 : n;
    // A directory that does not fit the record whole would name another directory.
    if (keep >= sizeof gAK8Debug.debugDirPath)
        return AK8_STATUS_INVALID_PARAMETER;
    memcpy(gAK8Debug.debugDirPath, given, keep);
    gAK8Debug.debugDirPath[keep] = '\0';
    snprintf(gAK8Debug.debugFileName, sizeof gAK8Debug.debugFileName, endsWithSlash(given) ? "%s%s" : "%s/%s", given,
             AK8_DEBUG_DEFAULT_LOG);
    return 0;
}

U32 setDebugFileName(const char* name, size_t length)
{
    if (!name || !pathExists(gAK8Debug.debugDirPath))
        return AK8_STATUS_INVALID_PARAMETER;
    size_t dirLen = strlen(gAK8Debug.debugDirPath);
    if (dirLen + length + 2 > AK8_DEBUG_PATH_MAX) {
        debugLog(AK8_LOG_ERROR, "%s: combined dir+filename length (%zu) exceeds limit (%zu)", "setDebugFileName",
                 dirLen + length + 2, AK8_DEBUG_PATH_MAX);
        return AK8_STATUS_INVALID_PARAMETER;
    }
    snprintf(gAK8Debug.debugFileName, sizeof gAK8Debug.debugFileName,
             endsWithSlash(gAK8Debug.debugDirPath) ? "%s%.*s" : "%s/%.*s", gAK8Debug.debugDirPath,
             static_cast<int>(length), name);
    return 0;
}

bool debugLogWanted(U32 type)
{
    return gAK8Debug.debugLevel != 0 && !(gAK8Debug.debugLevel == 1 && type == AK8_LOG_INFO);
}

void debugLog(U32 type, const char* format, ...)
{
    if (!debugLogWanted(type))
        return;
    char text[1024];
    va_list ap;
    va_start(ap, format);
    formatText(text, 1023, format, ap);
    va_end(ap);
    debugWrite(type, text);
}

U32 debugWrite(U32 type, const char* text)
{
    WriteGuard guard;
    if (guard.status)
        return guard.status;
    if (maskedAtLevel2(type))
        return guard.release();
    if (debugFileOpen() == 0) {
        debugFormatCurrentTime();
        fprintf(gAK8Debug.debugFile, "%-30s: %lu : %08X : %s\n", gAK8Debug.timeStamp, threadNumber(), type, text);
        debugFileFlushOrClose();
    }
    return guard.release();
}

bool debugHexDumpWanted(U32 type)
{
    return gAK8Debug.debugLevel >= 2 && !maskedAtLevel2(type);
}

void debugHexDump(U32 type, const char* title, const void* buffer, U32 length)
{
    if (!debugHexDumpWanted(type))
        return;
    WriteGuard guard;
    if (guard.status)
        return;
    if (debugFileOpen() != 0)
        return;
    const U8* bytes = static_cast<const U8*>(buffer);
    U32 n = bytes ? (length < 128 ? length : 128) : 0;
    debugFormatCurrentTime();
    FILE* f = gAK8Debug.debugFile;
    fprintf(f, "%-30s: %lu : %08X : %s : Length: 0x%x", gAK8Debug.timeStamp, threadNumber(), type, title ? title : "",
            n);
    for (U32 i = 0; i < n; ++i) {
        if (i % 16 == 0)
            fprintf(f, "\n%.4X : ", i);
        fprintf(f, "%.2X ", bytes[i]);
    }
    fputc('\n', f);
    debugFileFlushOrClose();
}

void debugFormatCurrentTime()
{
    struct timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    struct tm tm;
    localtime_r(&ts.tv_sec, &tm);
    snprintf(gAK8Debug.timeStamp, sizeof gAK8Debug.timeStamp, "%.02d/%.02d/%04d %2.2d:%2.2d:%2.2d:%2.2ld",
             tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec,
             static_cast<long>(ts.tv_nsec));
}

U32 debugFileOpen()
{
    if (!gAK8Debug.debugFile) {
        gAK8Debug.debugFile = openLogForAppend(gAK8Debug.debugFileName);
        if (!gAK8Debug.debugFile)
            return AK8_STATUS_NULL_ARGUMENT;
    }
    U64 limit = gAK8Debug.debugLogSize ? static_cast<U64>(gAK8Debug.debugLogSize) * 1024 : kDefaultLimitBytes;
    U32 count = gAK8Debug.debugFileCount ? gAK8Debug.debugFileCount : kDefaultFileCount;
    if (fseek(gAK8Debug.debugFile, 0, SEEK_END) != 0)
        return 0;
    long size = ftell(gAK8Debug.debugFile);
    if (size < 0 || static_cast<U64>(size) <= limit)
        return 0;
    debugFileClose();
    if (rotateLog(gAK8Debug.debugFileName, count) != 0)
        return AK8_STATUS_NULL_ARGUMENT;
    gAK8Debug.debugFile = openLogForAppend(gAK8Debug.debugFileName);
    return gAK8Debug.debugFile ? 0 : AK8_STATUS_NULL_ARGUMENT;
}

void debugFileClose()
{
    if (gAK8Debug.debugFile)
        fclose(gAK8Debug.debugFile);
    gAK8Debug.debugFile = nullptr;
}

void debugFileFlushOrClose()
{
    debugFileClose();
}

U32 rotateLog(const char* path, U32 count)
{
    if (!path || count < 1 || count > 99)
        return 1;
    size_t room = strlen(path) + 4;
    char* from = static_cast<char*>(malloc(room));
    char* to = static_cast<char*>(malloc(room));
    if (!from || !to) {
        free(from);
        free(to);
        return 1;
    }
    // Only logs of ours are removed or renamed, and only onto a free name or one of ours:
    // a planted file, FIFO or link under a rotated name stays as it is.
    for (U32 k = count; k >= 2; --k) {
        snprintf(from, room, "%s.%u", path, k - 1);
        if (!isOwnLogFile(from))
            continue;
        if (k == count) {
            unlink(from);
        } else {
            snprintf(to, room, "%s.%u", path, k);
            if (mayReplaceLogFile(to))
                rename(from, to);
        }
    }
    snprintf(to, room, "%s.%u", path, 1u);
    U32 r = isOwnLogFile(path) && mayReplaceLogFile(to) && rename(path, to) == 0 ? 0 : 2;
    free(from);
    free(to);
    return r;
}

U8 getDebugLevel()
{
    return gAK8Debug.debugLevel;
}

U32 setDebugLevel(U8 level)
{
    if (level > 2)
        return AK8_STATUS_INVALID_PARAMETER;
    gAK8Debug.debugLevel = level;
    return 0;
}

U32 getDebugLevelMask()
{
    return gAK8Debug.debugLevelMask;
}

U32 setDebugLevelMask(U32 mask)
{
    gAK8Debug.debugLevelMask = mask & 0xFF;
    return 0;
}

U32 getDebugLogSize()
{
    return gAK8Debug.debugLogSize;
}

U32 setDebugLogSize(U32 kb)
{
    if (kb == 0xFFFFFFFFu)
        return AK8_STATUS_INVALID_PARAMETER;
    gAK8Debug.debugLogSize = kb;
    return 0;
}

U8 getAppend()
{
    return gAK8Debug.append;
}

U32 setAppend(U8 overwrite)
{
    if (overwrite > 1)
        return AK8_STATUS_INVALID_PARAMETER;
    gAK8Debug.append = overwrite == 0 ? 1 : 0;
    return 0;
}

U8 getDebugFileCount()
{
    return gAK8Debug.debugFileCount;
}

U32 setDebugFileCount(U8 count)
{
    gAK8Debug.debugFileCount = count > 99 ? 99 : count < 2 ? 2 : count;
    return 0;
}

const char* getDebugDirPath()
{
    return gAK8Debug.debugDirPath;
}

FILE* getDebugFile()
{
    return gAK8Debug.debugFile;
}

U32 setDebugFile(FILE* file)
{
    gAK8Debug.debugFile = file;
    return 0;
}

void debugCleanUp()
{
    if (!gAK8Debug.mutexCreated) {
        gAK8Debug.debugFile = nullptr;
        return;
    }
    acquireMutex(&gAK8Debug.m_mutex);
    gAK8Debug.debugFile = nullptr;
    releaseMutex(&gAK8Debug.m_mutex);
    destroyMutex(&gAK8Debug.m_mutex);
    gAK8Debug.mutexCreated = 0;
}

U32 setMaxVDMBufSize(U16 size)
{
    gAK8Debug.maxVDMBufSize = size;
    return 0;
}

U16 getDeviceIDCount()
{
    return gAK8Debug.deviceIDCount;
}

void setDeviceIDCount(U16 count)
{
    gAK8Debug.deviceIDCount = count;
}

U32 addPcieDeviceID(AK8_PCIE_DEVICE_ID_T entry)
{
    auto* node = static_cast<AK8_PCIE_DEVICE_ID_NODE*>(calloc(1, sizeof(AK8_PCIE_DEVICE_ID_NODE)));
    if (!node)
        return AK8_STATUS_NO_MEMORY;
    node->entry = entry;
    AK8_PCIE_DEVICE_ID_NODE** tail = &gAK8Debug.pcieDeviceIDList;
    while (*tail)
        tail = &(*tail)->next;
    *tail = node;
    gAK8Debug.deviceIDCount++;
    return 0;
}

U32 getPcieDeviceID(U8 index, AK8_PCIE_DEVICE_ID_T** out)
{
    AK8_PCIE_DEVICE_ID_NODE* node = gAK8Debug.pcieDeviceIDList;
    for (U8 i = 0; node && i < index; ++i)
        node = node->next;
    if (out)
        *out = node ? &node->entry : nullptr;
    return 0;
}

void debugResetForTest()
{
    debugFileClose();
    if (gAK8Debug.mutexCreated)
        destroyMutex(&gAK8Debug.m_mutex);
    while (gAK8Debug.pcieDeviceIDList) {
        AK8_PCIE_DEVICE_ID_NODE* next = gAK8Debug.pcieDeviceIDList->next;
        free(gAK8Debug.pcieDeviceIDList);
        gAK8Debug.pcieDeviceIDList = next;
    }
    memset(&gAK8Debug, 0, sizeof gAK8Debug);
}
