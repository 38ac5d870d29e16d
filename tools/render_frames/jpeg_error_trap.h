#pragma once

// libjpeg reports fatal errors through a callback that must not return, and
// prints warnings to stderr. The trap keeps the message and jumps back to the
// caller's setjmp instead of letting the library exit, and keeps warnings
// quiet.

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace frames {

struct JpegErrorTrap {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];

    // Sets up `manager` for a libjpeg object; assign the result to its `err`.
    jpeg_error_mgr* install()
    {
        jpeg_error_mgr* errors = jpeg_std_error(&manager);
        manager.error_exit = onFatalError;
        manager.emit_message = [](j_common_ptr, int) {};
        return errors;
    }

private:
    static void onFatalError(j_common_ptr cinfo)
    {
        auto* trap = reinterpret_cast<JpegErrorTrap*>(cinfo->err);
        (*cinfo->err->format_message)(cinfo, trap->message);
        std::longjmp(trap->jump, 1);
    }
};

} // namespace frames
