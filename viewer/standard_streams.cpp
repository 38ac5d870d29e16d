#include "standard_streams.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace gelmor {

namespace {

bool IsClosed(int descriptor)
{
    return fcntl(descriptor, F_GETFD) == -1 && errno == EBADF;
}

// Without /dev/null no stream can be made safe: better to stop here than to
// let a warning overwrite a frame. The reason goes to stderr only where the
// program was given one: stderr open, and not the stream being replaced.
// Where stderr was the closed one, whatever has taken descriptor 2 meanwhile
// is some other file, and the line would land in it.
[[noreturn]] void StopWithoutDevNull(int closedStream, const char* reason)
{
    if (closedStream != STDERR_FILENO && !IsClosed(STDERR_FILENO))
        std::fprintf(stderr, "gelmor: cannot open /dev/null for a closed standard stream: %s\n", reason);
    _exit(1);
}

} // namespace

void OpenClosedStandardStreams()
{
    for (int stream = 0; stream <= 2; ++stream) {
        if (!IsClosed(stream))
            continue;
        // The lower descriptors are open by now, so this takes `stream`,
        // unless a file opened by another thread got there first.
        const int opened = open("/dev/null", O_RDWR);
        if (opened == -1)
            StopWithoutDevNull(stream, std::strerror(errno));
        if (opened != stream)
            StopWithoutDevNull(stream, "another file took its descriptor");
    }
}

} // namespace gelmor
