// Drawing the board picture: the wooden frame, the green field and the exit.
#include "Board.h"

#include "GeneratorRandom.h"
#include "Noise.h"
#include "Tones.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slidora::art {
namespace {

constexpr std::uint8_t kBlackIndex = 0;
constexpr std::uint8_t kLineIndex = 1;
constexpr std::uint8_t kGreenIndex = 2;
constexpr std::uint8_t kFirstWoodIndex = 3;
constexpr int kWoodShades = 256 - kFirstWoodIndex;

constexpr Rgb kOuterBlack{0, 0, 0};
constexpr Rgb kNearBlack{16, 12, 8};
constexpr Rgb kDarkWood{66, 33, 16};
constexpr Rgb kLightWood{181, 90, 41};

std::vector<Rgb> BoardPalette() {
    std::vector<Rgb> palette{kOuterBlack, kNearBlack, kFieldGreen};
    for (int i = 0; i < kWoodShades; ++i) {
        const double t = static_cast<double>(i) / (kWoodShades - 1);
        palette.push_back(ToRgb(Mix(ToColour(kDarkWood), ToColour(kLightWood), t)));
    }
    return palette;
}

// Lightness of the wood at a pixel, 0 (darkest) to 1: long grain lines
// running down the rails, slow colour drift, and a few dark diagonal streaks.
class BoardWood {
public:
    BoardWood() : grain_(0xB0A4D), drift_(0x5EED), streakNoise_(0xD1A6) {
        slidora::resources::Random random(0x57EA4);
        for (auto& streak : streaks_) {
            streak.offset = random.Between(-330.0, 330.0);
            streak.width = random.Between(1.8, 4.0);
            streak.strength = random.Between(0.35, 0.55);
        }
    }

    // (x, y) in natural-size pixels.
    double Lightness(double x, double y) const {
        // Wavy fibres: x warped slowly along y, then fine lines across x.
        const double warp = 6.0 * drift_.Fbm(x * 0.01, y * 0.012, 3);
        const double u = x + warp;
        const double fibres = grain_.Fbm(u * 0.45, y * 0.015, 4);
        const double rings = 0.5 + 0.5 * std::sin(u * 0.9 + 3.0 * grain_.At(u * 0.05, y * 0.01));
        double tone = 0.52 + 0.22 * fibres + 0.14 * (rings - 0.5) + 0.12 * drift_.Fbm(x * 0.02, y * 0.02, 2);
        for (const auto& streak : streaks_) {
            const double across = (x - y - streak.offset) / std::numbers::sqrt2;
            const double wobble = 2.5 * streakNoise_.At(x * 0.03, y * 0.03);
            const double fall = std::exp(-std::pow((across + wobble) / streak.width, 2));
            tone -= streak.strength * fall * (0.6 + 0.4 * streakNoise_.Fbm(x * 0.08, y * 0.08, 2));
        }
        return Clamp01(tone);
    }

private:
    struct Streak {
        double offset = 0;
        double width = 0;
        double strength = 0;
    };
    GradientNoise grain_;
    GradientNoise drift_;
    GradientNoise streakNoise_;
    std::array<Streak, 8> streaks_{};
};

enum class Region { OuterEdge, Wood, FieldLine, Field };

bool Inside(int value, int low, int high) { return value >= low && value <= high; }

Region RegionAt(int x, int y) {
    if (x == 0 || y == 0) return Region::OuterEdge;
    // The exit: green from the field out to the right edge, closed at the
    // picture's edge and along its top by a line; its bottom meets the wood.
    if (Inside(y, 127, 195) && Inside(x, 360, 375)) return Region::Field;
    if ((x == 376 && Inside(y, 126, 195)) || (y == 126 && Inside(x, 360, 376))) return Region::FieldLine;
    if (Inside(x, 19, 359) && Inside(y, 19, 359)) return Region::Field;
    if (Inside(x, 17, 361) && Inside(y, 17, 361)) return Region::FieldLine;
    return Region::Wood;
}

}  // namespace

IndexedImage DrawBoard(int scale) {
    const int size = kBoardPixels * scale;
    IndexedImage image(size, size);
    image.palette = BoardPalette();
    const BoardWood wood;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            switch (RegionAt(x / scale, y / scale)) {
                case Region::OuterEdge: image.At(x, y) = kBlackIndex; break;
                case Region::FieldLine: image.At(x, y) = kLineIndex; break;
                case Region::Field: image.At(x, y) = kGreenIndex; break;
                case Region::Wood: {
                    const double lightness = wood.Lightness(NaturalCoordinate(x, scale), NaturalCoordinate(y, scale));
                    const auto shade = static_cast<int>(std::lround(lightness * (kWoodShades - 1)));
                    image.At(x, y) = static_cast<std::uint8_t>(kFirstWoodIndex + shade);
                    break;
                }
            }
        }
    }
    return image;
}

}  // namespace slidora::art
