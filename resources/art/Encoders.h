#pragma once
// Windows BMP (8 bits per pixel, 256-entry palette) and ICO (one 32 x 32
// 4-bit image with an AND mask) encoders.

#include "Image.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace artgen {

std::vector<std::uint8_t> encodeBmp8(const IndexedImage& image);
std::vector<std::uint8_t> encodeIco4(const Icon16& icon);

// Writes bytes to path, creating its folder; false when it cannot.
bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace artgen
