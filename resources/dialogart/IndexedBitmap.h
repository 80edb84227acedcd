#pragma once

// A picture reduced to at most 256 colours, and its BMP encoding.

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace slidora::dialogart {

struct IndexedBitmap {
    int width = 0;
    int height = 0;
    std::vector<QRgb> palette;        // 256 entries, unused ones black
    std::vector<std::uint8_t> pixels; // row-major, top row first
};

// Keeps every colour of `keyColours` exactly, fills the rest of the palette
// with the picture's most frequent other colours and maps each remaining
// colour (anti-aliased edges) to its nearest entry. No dithering, so flat
// areas stay flat.
IndexedBitmap reduceToPalette(const QImage& picture, std::span<const QRgb> keyColours);

// Uncompressed 8 bpp Windows bitmap: file header, 40-byte info header,
// 256-entry palette, bottom-up rows padded to 4 bytes.
std::vector<std::uint8_t> encodeBmp8(const IndexedBitmap& bitmap);

} // namespace slidora::dialogart
