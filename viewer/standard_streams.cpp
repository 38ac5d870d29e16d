#include "standard_streams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace gelmor {

void OpenClosedStandardStreams()
{
    for (int stream = 0; stream <= 2; ++stream) {
        if (fcntl(stream, F_GETFD) != -1 || errno != EBADF)
            continue;
        // The lower descriptors are open by now, so this takes `stream`.
        const int opened = open("/dev/null", O_RDWR);
        if (opened != stream) {
            // Without /dev/null no stream can be made safe: better to stop
            // here than to let a warning overwrite a frame.
            _exit(1);
        }
    }
}

} // namespace gelmor
