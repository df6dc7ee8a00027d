/* Preloaded into the program under test: no mutex can be made recursive, as on a host
 * whose threads library refuses it. */
#include <errno.h>
#include <pthread.h>

int pthread_mutexattr_settype(pthread_mutexattr_t* attr, int type)
{
    (void)attr;
    (void)type;
    return EINVAL;
}
