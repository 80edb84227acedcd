// Reading the generated pictures and icons back for the art tests.
#pragma once
// Raw header fields come from the bytes, pixels through Qt's own image readers.

#include <QColor>
#include <QImage>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace slidora::art::testing {

using Bytes = std::vector<std::uint8_t>;

inline std::string GeneratedPath(const std::string& relative) {
    return std::string(SLIDORA_GENERATED_DIR) + "/res/" + relative;
}

inline Bytes ReadBytes(const std::string& relative) {
    std::ifstream in(GeneratedPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline QImage LoadImage(const std::string& relative) { return QImage(QString::fromStdString(GeneratedPath(relative))); }

// Little-endian field of `size` bytes at `at`; 0 past the end.
inline std::uint32_t Field(const Bytes& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        const std::size_t index = at + static_cast<std::size_t>(i);
        value = (value << 8) | (index < bytes.size() ? bytes[index] : 0u);
    }
    return value;
}

// Bytes of an 8-bit bottom-up BMP's row padding that are not zero. Padding
// carries no pixels, but left unset it would differ from build to build.
inline int NonZeroPadding(const Bytes& bytes, int width, int height) {
    const std::size_t pixelOffset = Field(bytes, 10, 4);
    const auto stride = static_cast<std::size_t>((width + 3) / 4 * 4);
    int found = 0;
    for (std::size_t row = 0; row < static_cast<std::size_t>(height); ++row)
        for (auto at = pixelOffset + row * stride + static_cast<std::size_t>(width);
             at < pixelOffset + (row + 1) * stride; ++at)
            found += at >= bytes.size() || bytes[at] != 0 ? 1 : 0;
    return found;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb RgbAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

inline constexpr Rgb kFieldGreen{24, 99, 24};

// Every picture comes at its natural size (scale 1) and drawn twice as fine
// (scale 2), named with "@2x".
inline constexpr std::array<int, 2> kScales{1, 2};

inline std::string Scaled(const std::string& stem, int scale) {
    std::string name = stem;
    if (scale != 1) name.append("@").append(std::to_string(scale)).append("x");
    return name.append(".bmp");
}

inline std::string BitmapName(int id, int scale = 1) { return Scaled("bitmap/" + std::to_string(id), scale); }
inline std::string BoardName(int scale = 1) { return Scaled("picture/board", scale); }

// How a picture drawn twice as fine compares with the natural one, over the
// natural pixels that `counts`: the mean difference of a 2 x 2 block's
// average from its natural pixel, per channel, and the share of blocks of
// one flat colour (all of them when the fine picture is merely the natural
// one with its pixels doubled).
struct FineComparison {
    int blocks = 0;
    double meanDifference = 0;
    double flatBlocks = 0;
};

template <typename Counts>
FineComparison CompareFine(const QImage& fine, const QImage& natural, Counts counts) {
    double difference = 0;
    int blocks = 0, flat = 0;
    for (int y = 0; y < natural.height(); ++y) {
        for (int x = 0; x < natural.width(); ++x) {
            if (!counts(x, y)) continue;
            const QRgb first = fine.pixel(2 * x, 2 * y);
            double sum[3] = {0, 0, 0};
            bool allSame = true;
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    const QRgb p = fine.pixel(2 * x + dx, 2 * y + dy);
                    allSame = allSame && p == first;
                    sum[0] += qRed(p);
                    sum[1] += qGreen(p);
                    sum[2] += qBlue(p);
                }
            }
            const QRgb n = natural.pixel(x, y);
            difference +=
                std::abs(sum[0] / 4 - qRed(n)) + std::abs(sum[1] / 4 - qGreen(n)) + std::abs(sum[2] / 4 - qBlue(n));
            flat += allSame ? 1 : 0;
            ++blocks;
        }
    }
    if (blocks == 0) return {};
    return {blocks, difference / (3.0 * blocks), static_cast<double>(flat) / blocks};
}

}  // namespace slidora::art::testing
