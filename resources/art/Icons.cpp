// Drawing the miniature board icon and the two pointers, pixel by pixel.
#include "Icons.h"

#include <cstdlib>
#include <string_view>

namespace slidora::art {
namespace {

constexpr int kIconSize = Icon16::kSize;

struct Rect {
    int left, top, right, bottom;  // inclusive
};

void Fill(Icon16& icon, Rect area, std::uint8_t colour) {
    for (int y = area.top; y <= area.bottom; ++y)
        for (int x = area.left; x <= area.right; ++x) icon.At(x, y) = colour;
}

// A block: its fill inside a one-pixel black outline.
void Block(Icon16& icon, Rect fillArea, std::uint8_t colour) {
    Fill(icon, {fillArea.left - 1, fillArea.top - 1, fillArea.right + 1, fillArea.bottom + 1}, Black);
    Fill(icon, fillArea, colour);
}

// Pixel glyphs, 5 wide and 7 high, drawn upright.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
using Glyph = std::array<std::string_view, kGlyphHeight>;
constexpr Glyph kLetterL{"##...", "##...", "##...", "##...", "##...", "#####", "#####"};
constexpr Glyph kLetterR{"####.", "##.##", "##.##", "####.", "##.#.", "##.##", "##.##"};

void DrawGlyph(Icon16& icon, const Glyph& shape, int left, int top) {
    for (int row = 0; row < kGlyphHeight; ++row)
        for (int col = 0; col < kGlyphWidth; ++col)
            if (shape[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] == '#')
                icon.At(left + col, top + row) = Black;
}

// Shape of the horizontal pointer: which pixels the triangles and the disc
// cover. Triangles: base upright at x 12 (and 19), tips at x 0 (and 31), y 15.
enum class Part { None, Triangle, Disc };

Part HorizontalPart(int x, int y) {
    const int dy = std::abs(y - 15);
    // Half-height of a triangle at distance d from its tip: 13 at the base (d = 12).
    auto insideTriangle = [dy](int fromTip) { return fromTip >= 0 && fromTip <= 12 && dy * 12 <= 13 * fromTip + 6; };
    if (insideTriangle(x) || insideTriangle(31 - x)) return Part::Triangle;
    // Disc: x 13 to 18, y 12 to 18, centre (15.5, 15).
    const double ex = (x - 15.5) / 3.0;
    const double ey = (y - 15.0) / 3.5;
    if (x >= 13 && x <= 18 && ex * ex + ey * ey <= 1.15) return Part::Disc;
    return Part::None;
}

// Paints the pointer from its shape: edges of each part black, insides in
// their colour, the rest transparent. `part` answers in icon coordinates.
template <typename PartOf>
Icon16 PointerFromShape(PartOf part) {
    Icon16 icon;
    for (int y = 0; y < kIconSize; ++y) {
        for (int x = 0; x < kIconSize; ++x) {
            const Part here = part(x, y);
            if (here == Part::None) {
                icon.SetClear(x, y, true);
                continue;
            }
            auto same = [&](int nx, int ny) {
                return nx >= 0 && ny >= 0 && nx < kIconSize && ny < kIconSize && part(nx, ny) == here;
            };
            const bool edge = !same(x - 1, y) || !same(x + 1, y) || !same(x, y - 1) || !same(x, y + 1);
            icon.At(x, y) = edge ? Black : (here == Part::Triangle ? Yellow : White);
        }
    }
    return icon;
}

}  // namespace

Icon16 DrawBoardIcon() {
    Icon16 icon;
    Fill(icon, {0, 0, kIconSize - 1, kIconSize - 1}, Olive);
    Fill(icon, {3, 3, 28, 28}, Silver);
    Fill(icon, {29, 11, 31, 15}, Silver);
    Block(icon, {5, 5, 13, 7}, Red);
    Block(icon, {18, 5, 26, 7}, Blue);
    Block(icon, {5, 11, 9, 13}, White);
    Block(icon, {13, 11, 18, 13}, Yellow);
    Block(icon, {22, 11, 26, 13}, Maroon);
    Block(icon, {5, 18, 7, 26}, Cyan);
    Block(icon, {11, 18, 15, 20}, Lime);
    Block(icon, {11, 24, 15, 26}, Navy);
    Block(icon, {19, 18, 20, 26}, Olive);
    Block(icon, {24, 18, 26, 26}, Magenta);
    return icon;
}

Icon16 DrawHorizontalPointer() {
    Icon16 icon = PointerFromShape(HorizontalPart);
    DrawGlyph(icon, kLetterL, 5, 12);
    DrawGlyph(icon, kLetterR, 22, 12);
    return icon;
}

Icon16 DrawVerticalPointer() {
    // The same shapes turned upright (mirrored across the diagonal), the
    // letters kept upright.
    Icon16 icon = PointerFromShape([](int x, int y) { return HorizontalPart(y, x); });
    DrawGlyph(icon, kLetterL, 13, 4);
    DrawGlyph(icon, kLetterR, 13, 21);
    return icon;
}

}  // namespace slidora::art
