/*
 * Turns an image number into a file name, a crank phase and a skirt setting, then renders, encodes
 * and writes every image in turn.
 */
#include "frame_set.h"

#include "engine_drawing.h"
#include "engine_kinematics.h"
#include "jpeg_frame_writer.h"

#include <cstdio>
#include <fstream>
#include <vector>

namespace frames {

std::string frameFileName(int imageNumber)
{
    char name[32];
    // Two digits pad image 1 to frame01.jpg, so names sort numerically up to 99.
    std::snprintf(name, sizeof name, "frame%02d.jpg", imageNumber);
    return name;
}

int phaseOfImage(int imageNumber) { return (imageNumber - 1) % kPhaseCount; }

// With 16 phases, image 17 is phase 0 of set 1, the set with skirts.
bool skirtsShownInImage(int imageNumber) { return (imageNumber - 1) / kPhaseCount == 1; }

bool writeFrameSet(const std::string& folder, std::string& error)
{
    for (int image = 1; image <= kImageCount; ++image) {
        const QImage picture =
            renderFrame(phaseOfImage(image), skirtsShownInImage(image) ? SkirtView::Shown : SkirtView::Hidden);
        std::vector<unsigned char> bytes;
        std::string why;
        const std::string path = folder + "/" + frameFileName(image);
        if (!encodeFrameJpeg(picture, bytes, why)) {
            error = path + ": " + why;
            return false;
        }
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.close();
        // Checked after close so a failed final flush is caught too; files already written stay in
        // the folder.
        if (!out) {
            error = path + ": cannot write the file";
            return false;
        }
    }
    return true;
}

} // namespace frames
