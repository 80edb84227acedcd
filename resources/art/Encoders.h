// From our picture containers to files: BMP through Qt's writer, ICO encoded here.
#pragma once
// An icon is encoded here as ICO (one 32 x 32 4-bit image with an AND mask), which Qt's ICO writer cannot
// write (it writes 32 bits per pixel only).

#include "Image.h"

#include <QImage>

#include <cstdint>
#include <vector>

namespace slidora::art {

// Format_Indexed8 with a 256-entry colour table, unused entries black.
QImage ToQImage(const IndexedImage& image);

std::vector<std::uint8_t> EncodeIco4(const Icon16& icon);

}  // namespace slidora::art
