// Drawing the piece pictures: the bar's shape and shading, its texture in its tones, then its palette.
#include "Pieces.h"

#include "Board.h"
#include "PieceTextures.h"
#include "Quantise.h"

#include <algorithm>
#include <cmath>

namespace slidora::art {

bool IsCorner(int x, int y) {
    const int fromEdge = std::min(y, kPieceThickness - 1 - y);
    if (fromEdge >= static_cast<int>(kCornerReach.size())) return false;
    const int fromEnd = std::min(x, kPieceLength - 1 - x);
    return fromEnd < kCornerReach[static_cast<std::size_t>(fromEdge)];
}

namespace {

// Average, darkest tenth, lightest tenth, by piece.
constexpr std::array<std::array<Rgb, 3>, kPieceCount> kToneTable{{
    {{{138, 94, 80}, {137, 47, 47}, {140, 134, 101}}},
    {{{159, 118, 69}, {150, 111, 69}, {171, 127, 69}}},
    {{{136, 66, 31}, {94, 46, 21}, {176, 85, 41}}},
    {{{112, 50, 7}, {94, 38, 5}, {123, 57, 8}}},
    {{{133, 90, 42}, {105, 70, 33}, {156, 107, 49}}},
    {{{97, 40, 24}, {66, 24, 8}, {115, 49, 33}}},
    {{{146, 107, 60}, {120, 82, 51}, {157, 123, 71}}},
    {{{124, 90, 39}, {95, 60, 16}, {160, 128, 69}}},
    {{{156, 122, 88}, {116, 83, 44}, {173, 140, 102}}},
    {{{131, 104, 39}, {115, 82, 26}, {140, 117, 48}}},
    {{{139, 67, 32}, {96, 47, 22}, {176, 85, 41}}},
    {{{118, 102, 78}, {102, 85, 62}, {132, 118, 100}}},
    {{{142, 69, 10}, {119, 51, 0}, {166, 85, 16}}},
    {{{132, 91, 44}, {77, 56, 33}, {156, 107, 49}}},
    {{{103, 43, 28}, {46, 14, 7}, {115, 49, 33}}},
    {{{126, 76, 49}, {103, 54, 33}, {150, 101, 66}}},
}};

// The pixel grid of a piece picture drawn at `scale`.
struct Grid {
    int scale = 1;
    int Width() const { return kPieceLength * scale; }
    int Height() const { return kPieceThickness * scale; }
    bool IsBar(int x, int y) const {
        return x >= 0 && y >= 0 && x < Width() && y < Height() && !IsCorner(x / scale, y / scale);
    }
};

// Distance from a bar pixel to the nearest pixel outside the bar (1 on the
// outline), in the grid's pixels, looked for up to `reach` pixels away.
double DistanceToOutside(const Grid& grid, int x, int y, int reach) {
    double best = reach + 1.0;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (!grid.IsBar(x + dx, y + dy)) best = std::min(best, std::hypot(dx, dy));
    return best;
}

// How much light the rounded bar catches at a pixel: a dark rim on the
// outline and shading that deepens towards both rounded ends. Distances are
// natural-size pixels between pixel centres, so at scale 2 the outline's
// outer half-pixel sits at 0.75 and its inner half at 1.25, around the 1
// of the outline pixel at scale 1.
double Shading(const Grid& grid, int x, int y, double rimDepth) {
    const double fineDistance = DistanceToOutside(grid, x, y, 4 * grid.scale);
    const double rimDistance = (fineDistance - 0.5) / grid.scale + 0.5;
    const double rim = 1.0 - rimDepth * std::exp(-(rimDistance - 1.0) * 0.9);
    const double u = NaturalCoordinate(x, grid.scale);
    const double v = NaturalCoordinate(y, grid.scale);
    const double fromEnd = std::min(u, kPieceLength - 1 - u);
    const double endDepth = std::pow(std::max(0.0, (34.0 - fromEnd) / 34.0), 2.0);
    const double across = std::abs(v - (kPieceThickness - 1) / 2.0) / (kPieceThickness / 2.0);
    return rim * (1.0 - 0.3 * endDepth) * (1.0 - 0.08 * across * across);
}

// Colour for a lightness, through the piece's dark, average and light tones.
Colour ColourFor(const ToneStats& tones, double lightness) {
    if (lightness < 0.5) return Mix(tones.dark, tones.average, (lightness - 0.1) / 0.4);
    return Mix(tones.average, tones.light, (lightness - 0.5) / 0.4);
}

std::vector<Colour> PaintBar(int index, const Grid& grid) {
    const PieceTexture texture(index);
    const ToneStats tones = PieceTones(index);
    // The marble's darkest tenth belongs to its veins, so its rim stays soft.
    const double rimDepth = index == 0 ? 0.18 : 0.42;
    const double pixelSize = 1.0 / grid.scale;
    std::vector<Colour> bar;
    for (int y = 0; y < grid.Height(); ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            if (!grid.IsBar(x, y)) continue;
            const double lightness =
                texture.Lightness(NaturalCoordinate(x, grid.scale), NaturalCoordinate(y, grid.scale), pixelSize);
            bar.push_back(Scaled(ColourFor(tones, lightness), Shading(grid, x, y, rimDepth)));
        }
    }
    return bar;
}

// Moves the aim by what is still missing between target and measured.
void CorrectAim(ToneStats& aim, const ToneStats& target, const ToneStats& measured) {
    for (int c = 0; c < 3; ++c) {
        aim.average.Channel(c) += target.average.Channel(c) - measured.average.Channel(c);
        aim.dark.Channel(c) += target.dark.Channel(c) - measured.dark.Channel(c);
        aim.light.Channel(c) += target.light.Channel(c) - measured.light.Channel(c);
    }
}

// Fits the painted bar to the piece's tones and reduces it to 255 colours;
// the aim is corrected by what the palette rounding moved.
Quantised FinishBar(const std::vector<Colour>& painted, const ToneStats& target) {
    ToneStats aim = target;
    Quantised best;
    double bestError = 1e9;
    for (int round = 0; round < 4 && bestError > 0.8; ++round) {
        std::vector<Colour> bar = painted;
        FitTones(bar, aim);
        Quantised reduced = Quantise(bar, 255);
        std::vector<Colour> shown;
        for (auto i : reduced.indices) shown.push_back(ToColour(reduced.palette[i]));
        const ToneStats measured = MeasureTones(shown);
        const double error = ToneError(measured, target);
        if (error < bestError) {
            bestError = error;
            best = std::move(reduced);
        }
        CorrectAim(aim, target, measured);
    }
    return best;
}

}  // namespace

ToneStats PieceTones(int index) {
    const auto& row = kToneTable[static_cast<std::size_t>(index)];
    return {ToColour(row[0]), ToColour(row[1]), ToColour(row[2])};
}

IndexedImage DrawPiece(int index, int scale) {
    const Grid grid{scale};
    const Quantised bar = FinishBar(PaintBar(index, grid), PieceTones(index));
    IndexedImage image(grid.Width(), grid.Height());
    image.palette.assign(256, Rgb{});
    image.palette[0] = kFieldGreen;
    for (std::size_t i = 0; i < bar.palette.size(); ++i) image.palette[i + 1] = bar.palette[i];
    std::size_t next = 0;
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); ++x)
            image.At(x, y) = grid.IsBar(x, y) ? static_cast<std::uint8_t>(bar.indices[next++] + 1) : 0;
    return image;
}

IndexedImage TurnCounterClockwise(const IndexedImage& image) {
    IndexedImage turned(image.height, image.width);
    turned.palette = image.palette;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) turned.At(y, image.width - 1 - x) = image.At(x, y);
    return turned;
}

}  // namespace slidora::art
