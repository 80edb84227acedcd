// Turning our pictures into Qt images for BMP, and icons into 4-bit ICO bytes.
#include "Encoders.h"

#include "BmpFile.h"

#include <algorithm>

namespace slidora::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

void put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void put32(Bytes& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

constexpr std::uint32_t infoHeaderSize = 40;

// BITMAPINFOHEADER; the height is given as stored, doubled for the mask.
void putInfoHeader(Bytes& out, int width, int storedHeight, int bitsPerPixel, std::uint32_t imageSize,
                   std::uint32_t coloursUsed) {
    put32(out, infoHeaderSize);
    put32(out, static_cast<std::uint32_t>(width));
    put32(out, static_cast<std::uint32_t>(storedHeight));
    put16(out, 1);  // planes
    put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    put32(out, 0);  // BI_RGB
    put32(out, imageSize);
    put32(out, 3780);  // 96 dpi in pixels per metre
    put32(out, 3780);
    put32(out, coloursUsed);
    put32(out, 0);  // all colours important
}

void putPaletteEntry(Bytes& out, Rgb colour) {
    out.push_back(colour.b);
    out.push_back(colour.g);
    out.push_back(colour.r);
    out.push_back(0);
}

std::uint32_t rowStride(int width, int bitsPerPixel) {
    return static_cast<std::uint32_t>(((width * bitsPerPixel + 31) / 32) * 4);
}

constexpr std::array<Rgb, 16> standardPalette{{
    {0, 0, 0},
    {128, 0, 0},
    {0, 128, 0},
    {128, 128, 0},
    {0, 0, 128},
    {128, 0, 128},
    {0, 128, 128},
    {192, 192, 192},
    {128, 128, 128},
    {255, 0, 0},
    {0, 255, 0},
    {255, 255, 0},
    {0, 0, 255},
    {255, 0, 255},
    {0, 255, 255},
    {255, 255, 255},
}};

}  // namespace

QImage toQImage(const IndexedImage& image) {
    QList<QRgb> colours;
    for (const Rgb colour : image.palette) colours.push_back(qRgb(colour.r, colour.g, colour.b));
    QImage picture = slidora::resources::blankIndexedImage(QSize(image.width, image.height), colours);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * image.width), image.width,
                    picture.scanLine(y));
    return picture;
}

std::vector<std::uint8_t> encodeIco4(const Icon16& icon) {
    constexpr int size = Icon16::size;
    const std::uint32_t colourStride = rowStride(size, 4);
    const std::uint32_t maskStride = rowStride(size, 1);
    const std::uint32_t colourBytes = colourStride * size;
    const std::uint32_t imageBytes = infoHeaderSize + 16 * 4 + colourBytes + maskStride * size;
    constexpr std::uint32_t dirSize = 6 + 16;

    Bytes out;
    // ICONDIR
    put16(out, 0);
    put16(out, 1);  // icon
    put16(out, 1);  // one image
    // ICONDIRENTRY
    out.push_back(size);
    out.push_back(size);
    out.push_back(16);  // colours
    out.push_back(0);
    put16(out, 1);  // planes
    put16(out, 4);  // bits per pixel
    put32(out, imageBytes);
    put32(out, dirSize);

    putInfoHeader(out, size, 2 * size, 4, colourBytes, 16);
    for (Rgb colour : standardPalette) putPaletteEntry(out, colour);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; x += 2) {
            auto nibble = [&](int px) { return icon.clear(px, y) ? 0 : icon.at(px, y) & 0x0F; };
            out.push_back(static_cast<std::uint8_t>((nibble(x) << 4) | nibble(x + 1)));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; x += 8) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (icon.clear(x + bit, y)) bits |= static_cast<std::uint8_t>(0x80 >> bit);
            out.push_back(bits);
        }
    }
    return out;
}

}  // namespace slidora::art
