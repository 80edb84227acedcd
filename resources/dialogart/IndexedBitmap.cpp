#include "IndexedBitmap.h"

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace slidora::dialogart {
namespace {

constexpr std::size_t paletteSize = 256;

int squaredDistance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

std::map<QRgb, int> countColours(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000u];
        }
    }
    return counts;
}

std::vector<QRgb> choosePalette(const std::map<QRgb, int>& counts,
                                std::span<const QRgb> keyColours) {
    std::vector<QRgb> palette;
    for (QRgb key : keyColours) {
        const QRgb opaque = key | 0xFF000000u;
        if (std::find(palette.begin(), palette.end(), opaque) == palette.end()) {
            palette.push_back(opaque);
        }
    }
    // Most frequent first; equal counts in colour order, so the result never
    // depends on anything but the picture.
    std::vector<std::pair<int, QRgb>> byFrequency;
    for (const auto& [colour, count] : counts) {
        byFrequency.emplace_back(-count, colour);
    }
    std::sort(byFrequency.begin(), byFrequency.end());
    for (const auto& [negativeCount, colour] : byFrequency) {
        if (palette.size() == paletteSize) {
            break;
        }
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            palette.push_back(colour);
        }
    }
    return palette;
}

std::uint8_t nearestIndex(const std::vector<QRgb>& palette, QRgb colour) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int distance = squaredDistance(palette[i], colour);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

void putLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

} // namespace

IndexedBitmap reduceToPalette(const QImage& picture, std::span<const QRgb> keyColours) {
    const std::map<QRgb, int> counts = countColours(picture);
    IndexedBitmap bitmap;
    bitmap.width = picture.width();
    bitmap.height = picture.height();
    bitmap.palette = choosePalette(counts, keyColours);

    std::map<QRgb, std::uint8_t> indexOf;
    for (const auto& [colour, count] : counts) {
        indexOf[colour] = nearestIndex(bitmap.palette, colour);
    }
    bitmap.pixels.reserve(static_cast<std::size_t>(bitmap.width) * bitmap.height);
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            bitmap.pixels.push_back(indexOf.at(picture.pixel(x, y) | 0xFF000000u));
        }
    }
    bitmap.palette.resize(paletteSize, 0xFF000000u);
    return bitmap;
}

std::vector<std::uint8_t> encodeBmp8(const IndexedBitmap& bitmap) {
    constexpr std::uint32_t fileHeaderSize = 14;
    constexpr std::uint32_t infoHeaderSize = 40;
    constexpr std::uint32_t paletteBytes = paletteSize * 4;
    constexpr std::uint32_t pixelsPerMetre = 3780; // 96 dots per inch
    const auto width = static_cast<std::uint32_t>(bitmap.width);
    const auto height = static_cast<std::uint32_t>(bitmap.height);
    const std::uint32_t stride = (width + 3) / 4 * 4;
    const std::uint32_t dataOffset = fileHeaderSize + infoHeaderSize + paletteBytes;
    const std::uint32_t imageBytes = stride * height;

    std::vector<std::uint8_t> out;
    out.reserve(dataOffset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    putLittleEndian(out, dataOffset + imageBytes, 4);
    putLittleEndian(out, 0, 4); // reserved
    putLittleEndian(out, dataOffset, 4);

    putLittleEndian(out, infoHeaderSize, 4);
    putLittleEndian(out, width, 4);
    putLittleEndian(out, height, 4); // positive: rows stored bottom-up
    putLittleEndian(out, 1, 2);      // planes
    putLittleEndian(out, 8, 2);      // bits per pixel
    putLittleEndian(out, 0, 4);      // no compression
    putLittleEndian(out, imageBytes, 4);
    putLittleEndian(out, pixelsPerMetre, 4);
    putLittleEndian(out, pixelsPerMetre, 4);
    putLittleEndian(out, paletteSize, 4); // colours used
    putLittleEndian(out, 0, 4);           // all colours important

    for (QRgb colour : bitmap.palette) {
        out.push_back(static_cast<std::uint8_t>(qBlue(colour)));
        out.push_back(static_cast<std::uint8_t>(qGreen(colour)));
        out.push_back(static_cast<std::uint8_t>(qRed(colour)));
        out.push_back(0);
    }
    for (std::uint32_t row = height; row-- > 0;) {
        const auto first = bitmap.pixels.begin() + static_cast<std::ptrdiff_t>(row * width);
        out.insert(out.end(), first, first + width);
        out.insert(out.end(), stride - width, 0);
    }
    return out;
}

} // namespace slidora::dialogart
