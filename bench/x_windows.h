#pragma once

// Finding the program's window on the X server, for the benchmark tools.

#include <X11/Xlib.h>

#include <cstring>

namespace bench {

// The top-level window whose name starts with `titlePrefix` (and that is
// mapped, when `mappedOnly`), or 0.
inline Window FindWindow(Display* display, const char* titlePrefix, bool mappedOnly)
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        if (XFetchName(display, children[i], &name) && name) {
            XWindowAttributes attributes;
            if (std::strncmp(name, titlePrefix, std::strlen(titlePrefix)) == 0 &&
                (!mappedOnly ||
                 (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)))
                found = children[i];
            XFree(name);
        }
    }
    if (children)
        XFree(children);
    return found;
}

// X errors about windows that went away while being looked at are expected.
inline int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

} // namespace bench
