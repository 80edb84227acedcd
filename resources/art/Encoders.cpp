// Turning our pictures into Qt images for BMP, and icons into 4-bit ICO bytes.
#include "Encoders.h"

#include "BmpFile.h"

#include <algorithm>

namespace slidora::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

void Put16(Bytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void Put32(Bytes& out, std::uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

constexpr std::uint32_t kInfoHeaderSize = 40;

// BITMAPINFOHEADER; the height is given as stored, doubled for the mask.
void PutInfoHeader(Bytes& out, int width, int storedHeight, int bitsPerPixel, std::uint32_t imageSize,
                   std::uint32_t coloursUsed) {
    Put32(out, kInfoHeaderSize);
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(storedHeight));
    Put16(out, 1);  // planes
    Put16(out, static_cast<std::uint32_t>(bitsPerPixel));
    Put32(out, 0);  // BI_RGB
    Put32(out, imageSize);
    Put32(out, 3780);  // 96 dpi in pixels per metre
    Put32(out, 3780);
    Put32(out, coloursUsed);
    Put32(out, 0);  // all colours important
}

void PutPaletteEntry(Bytes& out, Rgb colour) {
    out.push_back(colour.b);
    out.push_back(colour.g);
    out.push_back(colour.r);
    out.push_back(0);
}

std::uint32_t RowStride(int width, int bitsPerPixel) {
    return static_cast<std::uint32_t>(((width * bitsPerPixel + 31) / 32) * 4);
}

constexpr std::array<Rgb, 16> kStandardPalette{{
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

QImage ToQImage(const IndexedImage& image) {
    QList<QRgb> colours;
    for (const Rgb colour : image.palette) colours.push_back(qRgb(colour.r, colour.g, colour.b));
    QImage picture = slidora::resources::BlankIndexedImage(QSize(image.width, image.height), colours);
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(y * image.width), image.width,
                    picture.scanLine(y));
    return picture;
}

std::vector<std::uint8_t> EncodeIco4(const Icon16& icon) {
    constexpr int kSide = Icon16::kSize;
    const std::uint32_t colourStride = RowStride(kSide, 4);
    const std::uint32_t maskStride = RowStride(kSide, 1);
    const std::uint32_t colourBytes = colourStride * kSide;
    const std::uint32_t imageBytes = kInfoHeaderSize + 16 * 4 + colourBytes + maskStride * kSide;
    constexpr std::uint32_t kDirSize = 6 + 16;

    Bytes out;
    // ICONDIR
    Put16(out, 0);
    Put16(out, 1);  // icon
    Put16(out, 1);  // one image
    // ICONDIRENTRY
    out.push_back(kSide);
    out.push_back(kSide);
    out.push_back(16);  // colours
    out.push_back(0);
    Put16(out, 1);  // planes
    Put16(out, 4);  // bits per pixel
    Put32(out, imageBytes);
    Put32(out, kDirSize);

    PutInfoHeader(out, kSide, 2 * kSide, 4, colourBytes, 16);
    for (Rgb colour : kStandardPalette) PutPaletteEntry(out, colour);
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 2) {
            auto nibble = [&](int px) { return icon.Clear(px, y) ? 0 : icon.At(px, y) & 0x0F; };
            out.push_back(static_cast<std::uint8_t>((nibble(x) << 4) | nibble(x + 1)));
        }
    }
    for (int y = kSide - 1; y >= 0; --y) {
        for (int x = 0; x < kSide; x += 8) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (icon.Clear(x + bit, y)) bits |= static_cast<std::uint8_t>(0x80 >> bit);
            out.push_back(bits);
        }
    }
    return out;
}

}  // namespace slidora::art
