// Reducing a picture to 256 colours: the key colours exact, the rest mapped to the nearest kept.
#include "IndexedBitmap.h"

#include "BmpFile.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace slidora::art {
namespace {

constexpr std::size_t kPaletteSize = 256;

int SquaredDistance(QRgb a, QRgb b) {
    const int dr = qRed(a) - qRed(b);
    const int dg = qGreen(a) - qGreen(b);
    const int db = qBlue(a) - qBlue(b);
    return dr * dr + dg * dg + db * db;
}

std::map<QRgb, int> CountColours(const QImage& picture) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            ++counts[picture.pixel(x, y) | 0xFF000000u];
        }
    }
    return counts;
}

std::vector<QRgb> ChoosePalette(const std::map<QRgb, int>& counts, std::span<const QRgb> keyColours) {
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
        if (palette.size() == kPaletteSize) {
            break;
        }
        if (std::find(palette.begin(), palette.end(), colour) == palette.end()) {
            palette.push_back(colour);
        }
    }
    return palette;
}

std::uint8_t NearestIndex(const std::vector<QRgb>& palette, QRgb colour) {
    std::size_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int distance = SquaredDistance(palette[i], colour);
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<std::uint8_t>(best);
}

}  // namespace

QImage ReduceToPalette(const QImage& picture, std::span<const QRgb> keyColours) {
    const std::map<QRgb, int> counts = CountColours(picture);
    std::vector<QRgb> palette = ChoosePalette(counts, keyColours);
    std::map<QRgb, std::uint8_t> indexOf;
    for (const auto& [colour, count] : counts) {
        indexOf[colour] = NearestIndex(palette, colour);
    }

    QImage reduced = slidora::resources::BlankIndexedImage(picture.size(), QList<QRgb>(palette.begin(), palette.end()));
    for (int y = 0; y < reduced.height(); ++y) {
        uchar* line = reduced.scanLine(y);
        for (int x = 0; x < reduced.width(); ++x) {
            line[x] = indexOf.at(picture.pixel(x, y) | 0xFF000000u);
        }
    }
    return reduced;
}

}  // namespace slidora::art
