/* Stand-ins for the kernel's timer calls that refuse, preloaded into the real
 * program to see what it does when its periodic timer cannot be created
 * (built with REFUSE_CREATE) or cannot be armed (without). */
#define _GNU_SOURCE
#include <errno.h>
#include <sys/timerfd.h>

#ifdef REFUSE_CREATE
int timerfd_create(int clockid, int flags)
{
    (void)clockid;
    (void)flags;
    errno = EMFILE;
    return -1;
}
#else
int timerfd_settime(int fd, int flags, const struct itimerspec* new_value, struct itimerspec* old_value)
{
    (void)fd;
    (void)flags;
    (void)new_value;
    (void)old_value;
    errno = EINVAL;
    return -1;
}
#endif
