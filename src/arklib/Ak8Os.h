#pragma once
// Operating-system wrappers of the library: recursive mutexes, millisecond sleep and
// the handles of the host management interface. The host layer (host/Ak8Os.cpp)
// defines them; the core, which uses them, declares them.
#include <pthread.h>

#include <cstddef>

#include "base/Types.h"

typedef pthread_mutex_t AK8_MUTEX;

U32 initMutex(AK8_MUTEX* mutex);
U32 acquireMutex(AK8_MUTEX* mutex);
U32 releaseMutex(AK8_MUTEX* mutex);
U32 destroyMutex(AK8_MUTEX* mutex);
U32 handleMutexFailure(U32 status);

void sleepInMs(U32 milliseconds);
// Tests replace the sleep so that the 1-second retry rules run fast; null restores it.
typedef void (*AK8_SLEEP_HOOK)(U32 milliseconds);
void setSleepHookForTest(AK8_SLEEP_HOOK hook);

U32 closeHandle();
U32 init_ioctl_handler();
U32 initializeOSResources();
U32 uninitializeOSResources();

// Path of the configuration file in the system log directory.
int getDebugFileName(char* buffer, size_t size);
