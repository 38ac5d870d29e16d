// Renders the 32 frame pictures of the animation into a folder:
//   render_frames <folder>
// Frames 1-16 show one crank revolution in 16 phases without the piston
// skirts, frames 17-32 the same phases with them.
#include "frame_set.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_frames <output folder>\n");
        return 2;
    }
    std::string error;
    if (!frames::writeFrameSet(argv[1], error)) {
        std::fprintf(stderr, "render_frames: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
