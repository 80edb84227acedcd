// Plain pixel containers shared by the drawing code and the file encoders.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace slidora::art {

// The pictures are drawn at their natural size (scale 1) or finer for
// high-density screens (scale 2: twice the pixels each way). Drawing code
// works in natural-size coordinates; this is where the centre of pixel `i`
// of a picture at `scale` falls in them. At scale 1 it is `i` itself.
inline double NaturalCoordinate(int i, int scale) { return (i + 0.5) / scale - 0.5; }

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A picture of palette indices; row 0 is the top row.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;          // at most 256 entries
    std::vector<std::uint8_t> pixels;  // width * height indices

    IndexedImage() = default;
    IndexedImage(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w * h), 0) {}

    std::uint8_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y * width + x)]; }
    std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    Rgb ColourAt(int x, int y) const { return palette[At(x, y)]; }
};

// A 32 x 32 icon in the 16-colour standard palette; transparent pixels carry
// a set bit in the AND mask.
struct Icon16 {
    static constexpr int kSize = 32;
    std::array<std::uint8_t, kSize * kSize> colour{};  // palette index 0..15
    std::array<bool, kSize * kSize> transparent{};

    std::uint8_t& At(int x, int y) { return colour[static_cast<std::size_t>(y * kSize + x)]; }
    std::uint8_t At(int x, int y) const { return colour[static_cast<std::size_t>(y * kSize + x)]; }
    bool Clear(int x, int y) const { return transparent[static_cast<std::size_t>(y * kSize + x)]; }
    void SetClear(int x, int y, bool value) { transparent[static_cast<std::size_t>(y * kSize + x)] = value; }
};

}  // namespace slidora::art
