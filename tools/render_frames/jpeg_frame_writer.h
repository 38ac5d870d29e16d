#pragma once

#include <QImage>

#include <string>
#include <vector>

namespace frames {

// Encodes a picture as a baseline JFIF file of one fixed form: quality 97
// with baseline tables, 4:2:0 chrominance, the standard Huffman tables, JFIF
// 1.01 at 100 x 100 dots per inch, one interleaved scan and no other
// segments. Every frame is encoded alike so that the files differ only in
// their picture data. Returns false and sets `error` when libjpeg fails.
bool encodeFrameJpeg(const QImage& image, std::vector<unsigned char>& out, std::string& error);

} // namespace frames
