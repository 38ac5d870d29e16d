/* Preloaded into the real program: the system refuses /dev/null, as in a
 * chroot or container where it is missing or locked away. Every other file
 * opens as usual.
 * As it refuses, it opens $STRAY_FILE when that is set, as another thread of
 * the program could at that moment: the file takes the lowest free
 * descriptor, which is the closed standard stream's. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/syscall.h>
#include <unistd.h>

static int open_file(const char* path, int flags, mode_t mode)
{
    return (int)syscall(SYS_openat, AT_FDCWD, path, flags, mode);
}

static int open_unless_dev_null(const char* path, int flags, mode_t mode)
{
    if (strcmp(path, "/dev/null") != 0)
        return open_file(path, flags, mode);
    const char* stray = getenv("STRAY_FILE");
    if (stray != NULL)
        open_file(stray, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    errno = EACCES;
    return -1;
}

/* The mode is there only when the file may be created. */
static mode_t mode_argument(int flags, va_list arguments)
{
    const int creates = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
    return creates ? (mode_t)va_arg(arguments, int) : 0;
}

int open(const char* path, int flags, ...)
{
    va_list arguments;
    va_start(arguments, flags);
    const mode_t mode = mode_argument(flags, arguments);
    va_end(arguments);
    return open_unless_dev_null(path, flags, mode);
}

/* The same function under the large-file name some callers use. */
int open64(const char* path, int flags, ...) __attribute__((alias("open")));
