// Host-specific services of the library: recursive mutexes, sleep, the management
// handles and the fallback location of the configuration file.
#include "arklib/Ak8Os.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "arklib/Ak8Debug.h"
#include "arklib/Ak8Driver.h"
#include "arklib/Ak8Status.h"
#include "arklib/Ak8System.h"
#include "platform/HvkMgmt.h"

namespace {
// Null means real sleeping. A hook set here replaces the whole of sleepInMs, the busy pauses of
// Nvme_Ioctl included.
AK8_SLEEP_HOOK gSleepHook = nullptr;
}

// The mutex is recursive: a thread that holds it may acquire it again and then has to release it
// as many times.
U32 initMutex(AK8_MUTEX* mutex)
{
    pthread_mutexattr_t attr;
    if (!mutex || pthread_mutexattr_init(&attr) != 0)
        return AK8_STATUS_MUTEX_CREATE_FAILED;
    U32 r = 0;
    if (pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE) != 0 || pthread_mutex_init(mutex, &attr) != 0)
        r = AK8_STATUS_MUTEX_CREATE_FAILED;
    // The attributes matter just while the mutex is being initialised, so they are destroyed
    // whether or not that worked.
    pthread_mutexattr_destroy(&attr);
    return r;
}

U32 acquireMutex(AK8_MUTEX* mutex)
{
    return mutex && pthread_mutex_lock(mutex) == 0 ? 0 : AK8_STATUS_MUTEX_FAILED;
}

U32 releaseMutex(AK8_MUTEX* mutex)
{
    return mutex && pthread_mutex_unlock(mutex) == 0 ? 0 : AK8_STATUS_MUTEX_FAILED;
}

U32 destroyMutex(AK8_MUTEX* mutex)
{
    return mutex && pthread_mutex_destroy(mutex) == 0 ? 0 : AK8_STATUS_MUTEX_FAILED;
}

U32 handleMutexFailure(U32 /*status*/)
{
    return 0;
}

void setSleepHookForTest(AK8_SLEEP_HOOK hook)
{
    gSleepHook = hook;
}

void sleepInMs(U32 milliseconds)
{
    if (gSleepHook) {
        gSleepHook(milliseconds);
        return;
    }
    struct timespec ts;
    // 1500 ms becomes 1 s and 500000000 ns; nanosleep refuses a nanosecond part of a full second
    // or more.
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // The time still to wait is written back into ts, so an interrupted sleep resumes with the
    // rest. Other errors end the wait.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

U32 closeHandle()
{
    return 0;
}
U32 init_ioctl_handler()
{
    return 0;
}
U32 initializeOSResources()
{
    // Without the host's management interface no controller can be reached.
    if (hvk_MgmtUserOpen() != 0) {
        debugLog(AK8_LOG_ERROR, "%s: the host management interface is not available", __func__);
        return AK8_STATUS_INIT_FAILED;
    }
    return 0;
}

// A handle that cannot be destroyed is logged and the loop goes on to the next controller; the
// result is 0 either way.
U32 uninitializeOSResources()
{
    U32 count = getSystemCtrlCount();
    for (U32 id = 0; id < count && id < AK8_MAX_MGMT_HANDLES; ++id) {
        if (!hvkMgmtUserHandle[id])
            continue;
        int r = hvk_MgmtUserDestroy(hvkMgmtUserHandle[id]);
        if (r != 0)
            debugLog(AK8_LOG_ERROR, "%s: hvk_MgmtUserDestroy for ctrl %u failed 0x%x", __func__, id, r);
    }
    return 0;
}

// Answers yes or no, not a status: 0 means there was no buffer to write to. A path longer than the
// buffer is cut, stays terminated and still answers 1.
int getDebugFileName(char* buffer, size_t size)
{
    if (!buffer || !size)
        return 0;
    memset(buffer, 0, size);
    snprintf(buffer, size, "%s/%s", "/var/log", AK8_DEBUG_CONF_FILE);
    debugLog(AK8_LOG_INFO, "%s: config file path %s", __func__, buffer);
    return 1;
}

// Load and exit lines of the library.
__attribute__((constructor)) static void _arkLib8_init()
{
    debugLog(AK8_LOG_INFO, "%s: HyvexArklib8 Init Start", __func__);
}

__attribute__((destructor)) static void _arkLib8_fini()
{
    debugLog(AK8_LOG_ENTRY_EXIT, "%s: Entry pid %d", __func__, static_cast<int>(getpid()));
}
