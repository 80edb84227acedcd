#pragma once
// Reading the generated pictures and icons back for the art tests: raw
// header fields from the bytes, pixels through Qt's own image readers.

#include <QColor>
#include <QImage>
#include <QString>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace arttest {

using Bytes = std::vector<std::uint8_t>;

inline std::string generatedPath(const std::string& relative) {
    return std::string(SLIDORA_GENERATED_DIR) + "/res/" + relative;
}

inline Bytes readBytes(const std::string& relative) {
    std::ifstream in(generatedPath(relative), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline QImage loadImage(const std::string& relative) {
    return QImage(QString::fromStdString(generatedPath(relative)));
}

// Little-endian field of `size` bytes at `at`; 0 past the end.
inline std::uint32_t field(const Bytes& bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        const std::size_t index = at + static_cast<std::size_t>(i);
        value = (value << 8) | (index < bytes.size() ? bytes[index] : 0u);
    }
    return value;
}

struct Rgb {
    int r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline Rgb rgbAt(const QImage& image, int x, int y) {
    const QRgb pixel = image.pixel(x, y);
    return {qRed(pixel), qGreen(pixel), qBlue(pixel)};
}

inline constexpr Rgb fieldGreen{24, 99, 24};

inline std::string bitmapName(int id) { return "bitmap/" + std::to_string(id) + ".bmp"; }

}  // namespace arttest
