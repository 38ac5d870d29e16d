#pragma once

#include <string>

namespace frames {

inline constexpr int kImageCount = 32;

// Image n (1-based) shows phase (n - 1) mod 16 of set (n - 1) div 16; its
// file name sorts in that order.
std::string frameFileName(int imageNumber);
int phaseOfImage(int imageNumber);
bool skirtsShownInImage(int imageNumber);

// Renders and encodes all 32 images into `folder`. Returns false with a
// message naming the file when one cannot be written.
bool writeFrameSet(const std::string& folder, std::string& error);

} // namespace frames
