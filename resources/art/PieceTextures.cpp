// The grain of each of the sixteen pieces, from rose marble to burl, as a lightness field.
#include "PieceTextures.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace slidora::art {
namespace {

using Noises = PieceTexture::Noises;

constexpr double kMidLength = 80.0;
constexpr double kMidThickness = 24.0;

double Fraction(double v) { return v - std::floor(v); }

// A thin line at every whole value of `phase`: 1 on the line, falling to 0
// at `width` (in phase units) from it.
double LineAt(double phase, double width) {
    const double d = std::abs(Fraction(phase + 0.5) - 0.5);
    return std::exp(-(d / width) * (d / width));
}

// Growth ring: light earlywood that darkens slowly across the ring and ends
// in a sharp dark latewood line. 0 light .. 1 dark.
double Ring(double phase, double lateWidth) {
    const double p = Fraction(phase);
    const double late =
        Smoothstep(1.0 - lateWidth * 1.6, 1.0 - lateWidth * 0.4, p) * (1.0 - Smoothstep(1.0 - lateWidth * 0.3, 1.0, p));
    return std::clamp(0.35 * p + 0.75 * late, 0.0, 1.0);
}

// Fine fibres along the bar.
double Fibres(const Noises& n, double x, double y, double scale = 1.0) {
    return n.detail.Fbm(x * 0.02 * scale, y * 0.9 * scale, 3);
}

// Open pores: short dark flecks drawn out along the grain, 0 to 1.
double Pores(const Noises& n, double x, double y) {
    return Smoothstep(0.45, 0.75, n.detail.At(x * 0.22 + 50.0, y * 1.3));
}

// Distance of (x, y) from the heart of a log whose axis runs along the bar
// at depth `depth(x)` below the surface: its rings cut the surface in arches.
double RingRadius(double y, double depth, double across) {
    const double dy = (y - kMidThickness) * across;
    return std::sqrt(dy * dy + depth * depth);
}

// Worley distances: nearest and second-nearest jittered point of a lattice of
// `cell` pixels.
std::array<double, 2> CellDistances(double x, double y, double cell, std::uint32_t salt) {
    const double gx = x / cell, gy = y / cell;
    const int ix = static_cast<int>(std::floor(gx)), iy = static_cast<int>(std::floor(gy));
    double first = 1e9, second = 1e9;
    for (int oy = -1; oy <= 1; ++oy) {
        for (int ox = -1; ox <= 1; ++ox) {
            std::uint32_t h = static_cast<std::uint32_t>((ix + ox) * 73856093) ^
                              static_cast<std::uint32_t>((iy + oy) * 19349663) ^ salt;
            h = (h ^ (h >> 13)) * 0x5bd1e995u;
            h ^= h >> 15;
            const double jx = (h & 0xFFFF) / 65535.0, jy = (h >> 16) / 65535.0;
            const double px = ix + ox + 0.15 + 0.7 * jx, py = iy + oy + 0.15 + 0.7 * jy;
            const double d = std::hypot(gx - px, gy - py);
            if (d < first) {
                second = first;
                first = d;
            } else if (d < second) {
                second = d;
            }
        }
    }
    return {first * cell, second * cell};
}

// Ring phase with uneven spacing, as real growth rings have: some years
// wide, some narrow.
double UnevenPhase(const Noises& n, double radius, double frequency) {
    const double phase = radius * frequency;
    return phase + 0.35 * n.grain.Fbm(phase * 0.7, 0.37, 2);
}

// Cathedral figure: rings of a log lying under the surface along the bar,
// its heart at depth `depth` below row `heart`; they run lengthwise and close
// into arches where the log dips away from the surface.
double CathedralRadius(const Noises& n, double x, double y, double heart, double depth, double across) {
    const double wy = y + 2.5 * n.warp.Fbm(x * 0.015, y * 0.03, 3);
    const double wd = depth + 1.5 * n.warp.Fbm(x * 0.01 + 5.0, y * 0.01, 2);
    return RingRadius(wy - heart + kMidThickness, wd, across);
}

// 0: rose marble with crimson veins and a pale streak along the middle.
double RoseMarble(const Noises& n, double x, double y) {
    const double flow = n.warp.Turbulence(x * 0.015, y * 0.025, 5);
    const double major = std::abs(std::sin((x * 0.03 + y * 0.05) * 3.1416 + 7.0 * flow));
    const double majorWidth = 0.06 + 0.22 * Smoothstep(-0.2, 0.5, n.detail.Fbm(x * 0.025, y * 0.03, 2));
    const double minor = std::abs(n.detail.Fbm(x * 0.025, y * 0.05, 5) - 0.15);
    const double veins =
        std::max(1.0 - Smoothstep(0.0, majorWidth, major), 0.45 * (1.0 - Smoothstep(0.0, 0.025, minor)));
    const double clouds = Smoothstep(0.0, 0.5, n.grain.Fbm(x * 0.025, y * 0.05, 4));
    const double centre = kMidThickness + 6.0 * n.grain.Fbm(x * 0.012, 3.7, 3);
    const double width = 3.0 + 4.0 * (0.5 + 0.5 * n.grain.Fbm(x * 0.03, 8.1, 2));
    const double across = (y - centre + 3.0 * n.detail.Fbm(x * 0.08, y * 0.08, 3)) / width;
    const double streak = std::exp(-across * across) * (0.75 + 0.25 * n.warp.Fbm(x * 0.1, y * 0.1, 2));
    const double mottle = n.grain.Fbm(x * 0.06, y * 0.08, 4);
    return 0.55 + 0.1 * mottle - 0.2 * clouds + 0.55 * streak - 0.65 * veins * (1.0 - 0.8 * streak);
}

// 1: light tan, soft faint grain.
double LightTan(const Noises& n, double x, double y) {
    const double r = CathedralRadius(n, x, y, 30.0, 40.0 + 0.05 * x, 1.0);
    return 0.55 - 0.25 * Ring(UnevenPhase(n, r, 0.35), 0.2) + 0.22 * Fibres(n, x, y) +
           0.12 * n.grain.Fbm(x * 0.02, y * 0.05, 2) - 0.15 * Pores(n, x, y);
}

// 2: orange-brown with bold dark wavy grain lines.
double WavyGrain(const Noises& n, double x, double y) {
    const double wave = 3.0 * std::sin(x * 0.05 + 2.5 * n.warp.Fbm(x * 0.01, y * 0.02, 2)) *
                        (0.6 + 0.4 * n.warp.Fbm(y * 0.03, x * 0.01, 2));
    const double phase = UnevenPhase(n, y + wave + 6.0 * n.warp.Fbm(x * 0.01, y * 0.015, 3), 0.15);
    const double width = 0.12 + 0.06 * n.detail.Fbm(x * 0.02, y * 0.05, 2);
    return 0.78 - 0.8 * Ring(phase, width) + 0.15 * Fibres(n, x, y) - 0.15 * Pores(n, x, y);
}

// 3: dark chocolate, nearly plain.
double Chocolate(const Noises& n, double x, double y) {
    const double phase = UnevenPhase(n, y + 4.0 * n.warp.Fbm(x * 0.01, y * 0.02, 2), 0.12);
    return 0.5 - 0.2 * Ring(phase, 0.25) + 0.25 * Fibres(n, x, y, 0.7) + 0.15 * n.grain.Fbm(x * 0.03, y * 0.04, 3);
}

// 4: medium brown, smooth flowing bands that close into chevrons towards both ends.
double ChevronBands(const Noises& n, double x, double y) {
    constexpr double kHeartDepth = 24.0;
    const double depth = kHeartDepth + 0.42 * std::abs(x - kMidLength - 6.0);
    const double r = CathedralRadius(n, x, y, 21.0, depth, 1.6);
    // Start the rings so that the innermost one is wide, not a speck.
    const double phase = UnevenPhase(n, r, 0.16) - UnevenPhase(n, kHeartDepth, 0.16) + 0.45;
    return 0.72 - 0.5 * Ring(phase, 0.3) + 0.15 * Fibres(n, x, y) - 0.2 * Pores(n, x, y);
}

// 5: dark red-brown with darker diagonal streaks.
double DiagonalStreaks(const Noises& n, double x, double y) {
    const double along = x * 0.94 + y * 0.34, across = -x * 0.34 + y * 0.94;
    const double streak = n.grain.Fbm(along * 0.012, across * 0.22, 4);
    const double dark = Smoothstep(0.05, 0.45, streak);
    const double grain = Ring(UnevenPhase(n, y + 3.0 * n.warp.Fbm(x * 0.01, y * 0.02, 2), 0.14), 0.25);
    return 0.65 - 0.5 * dark - 0.12 * grain + 0.18 * Fibres(n, x, y) + 0.1 * n.warp.Fbm(x * 0.02, y * 0.04, 2);
}

// 6: light brown, fine straight weathered grain.
double WeatheredGrain(const Noises& n, double x, double y) {
    const double phase = UnevenPhase(n, y + 2.0 * n.warp.Fbm(x * 0.008, y * 0.05, 2), 0.4);
    const double breaks = Smoothstep(-0.3, 0.3, n.detail.Fbm(x * 0.06, y * 0.5, 3));
    return 0.7 - 0.45 * LineAt(phase, 0.12) * breaks + 0.25 * Fibres(n, x, y, 1.5) - 0.15 * Pores(n, x, y);
}

// 7: burl: olive-brown blotches in a net of tan lines, with a few small dark eyes.
double Burl(const Noises& n, double x, double y) {
    const double wx = x + 6.0 * n.warp.Fbm(x * 0.035, y * 0.05, 3) + 2.0 * n.detail.At(x * 0.15, y * 0.15);
    const double wy = y + 4.0 * n.warp.Fbm(x * 0.035 + 9.0, y * 0.05, 3) + 2.0 * n.detail.At(x * 0.15 + 7.0, y * 0.15);
    const double cell = 9.0 + 4.0 * n.grain.Fbm(x * 0.02, y * 0.02, 2);
    const auto d = CellDistances(wx, wy, cell, 0x7A11u);
    const double lineWidth = 0.8 + 2.0 * (0.5 + 0.5 * n.detail.Fbm(x * 0.06, y * 0.06, 2));
    const double strength = 0.45 + 0.55 * Smoothstep(-0.4, 0.3, n.grain.Fbm(x * 0.05 + 3.0, y * 0.05, 3));
    const double net = (1.0 - Smoothstep(0.2, lineWidth, d[1] - d[0])) * strength;
    const double blotch = Smoothstep(0.5, 6.0, d[0]);
    const double eye = std::exp(-std::pow(d[0] / 1.3, 2)) * Smoothstep(0.0, 0.3, n.detail.At(x * 0.11, y * 0.11));
    const double mottle = n.detail.Fbm(x * 0.25, y * 0.25, 3) + 0.7 * n.grain.Fbm(x * 0.09, y * 0.09, 3);
    return 0.42 + 0.55 * net - 0.12 * blotch + 0.25 * mottle - 0.35 * eye;
}

// 8: pale beige with a few outlined blotches, like a contour map: each
// blotch ringed by two or three nested outlines.
double ContourBlotches(const Noises& n, double x, double y) {
    const double field = n.grain.Fbm(x * 0.02 + 0.37, y * 0.045 + 0.61, 4) + 0.015 * n.detail.Fbm(x * 0.2, y * 0.2, 2);
    auto contour = [field](double level, double width) { return std::exp(-std::pow((field - level) / width, 2)); };
    const double outline = std::max({contour(0.16, 0.018), 0.85 * contour(0.25, 0.016), 0.7 * contour(0.34, 0.014)});
    const double inside = Smoothstep(0.14, 0.2, field);
    const double grain = Ring(UnevenPhase(n, y + 3.0 * n.warp.Fbm(x * 0.01, y * 0.02, 2), 0.2), 0.3);
    return 0.68 - 0.75 * outline - 0.12 * inside - 0.08 * grain + 0.12 * Fibres(n, x, y) +
           0.08 * n.detail.Fbm(x * 0.1, y * 0.1, 2);
}

// 9: olive-ochre with fine straight lengthwise streaks.
double FineStreaks(const Noises& n, double x, double y) {
    const double streaks = n.grain.Fbm(x * 0.01, y * 0.6, 3) + 0.6 * n.detail.Fbm(x * 0.03, y * 1.4, 2);
    return 0.5 + 0.35 * streaks + 0.1 * n.warp.Fbm(x * 0.02, y * 0.02, 2);
}

// 10: orange-brown with strong dark concentric chevrons.
double ConcentricChevrons(const Noises& n, double x, double y) {
    const double bend = 5.0 * n.warp.Fbm(x * 0.012, y * 0.025, 3);
    const double dy = (y - 22.0 + bend) * 1.15, dx = 0.3 * (x - 76.0 + 6.0 * n.warp.Fbm(y * 0.04, 1.3, 2));
    // Rounded at the tips, straight along the flanks.
    const double v = std::sqrt(dy * dy + 9.0) + std::sqrt(dx * dx + 4.0);
    const double width = 0.17 + 0.06 * n.detail.Fbm(x * 0.03, y * 0.05, 2);
    return 0.82 - 0.85 * Ring(UnevenPhase(n, v, 0.12), width) + 0.12 * Fibres(n, x, y) - 0.15 * Pores(n, x, y);
}

// 11: grey-khaki stone, mottled, with fine light and dark grains.
double Stone(const Noises& n, double x, double y) {
    const double mottle = n.grain.Fbm(x * 0.05, y * 0.05, 5, 0.6);
    const double grains = n.detail.Fbm(x * 0.4, y * 0.4, 2);
    const double speckle = Smoothstep(0.3, 0.55, n.detail.At(x * 0.7 + 13.0, y * 0.7)) -
                           Smoothstep(0.35, 0.6, n.warp.At(x * 0.6, y * 0.6 + 21.0));
    const double pale = Smoothstep(0.15, 0.45, n.warp.Fbm(x * 0.03, y * 0.04, 3));
    const double dark = Smoothstep(0.15, 0.4, n.warp.Fbm(x * 0.05 + 11.0, y * 0.06, 3));
    return 0.5 + 0.35 * mottle + 0.12 * grains - 0.15 * speckle + 0.08 * pale - 0.2 * dark;
}

// 12: saturated orange-brown with arched (cathedral) grain.
double ArchedGrain(const Noises& n, double x, double y) {
    const double r = CathedralRadius(n, x, y, 24.0, 4.0 + 0.22 * x, 1.2);
    return 0.7 - 0.5 * Ring(UnevenPhase(n, r, 0.1), 0.25) + 0.15 * Fibres(n, x, y) - 0.15 * Pores(n, x, y);
}

// A crack running in from one end of the bar: a jagged line from x0 to the
// end, thinning as it goes in. `inwards` is +1 from the left end, -1 from the right.
double Crack(const Noises& n, double x, double y, double startY, double length, double fromX, double inwards,
             double seed) {
    const double into = (x - fromX) * inwards;
    if (into < -2.0 || into > length) return 0.0;
    const double path = startY + 4.0 * n.detail.Fbm(into * 0.05, seed, 4) + 0.03 * into * std::sin(seed);
    const double width = 0.45 + 0.5 * (1.0 - into / length);
    return std::exp(-std::pow((y - path) / width, 2)) * Smoothstep(length, length * 0.7, into);
}

// 13: light brown, one large dark blotch in the middle, dark cracks at the ends.
double BlotchAndCracks(const Noises& n, double x, double y) {
    const double phase = UnevenPhase(n, y + 4.0 * n.warp.Fbm(x * 0.012, y * 0.02, 2), 0.15);
    double tone = 0.7 - 0.25 * Ring(phase, 0.2) + 0.12 * Fibres(n, x, y);
    const double ex = (x - kMidLength) / 34.0, ey = (y - kMidThickness) / 15.0;
    const double edge = std::sqrt(ex * ex + ey * ey) + 0.3 * n.grain.Fbm(x * 0.05, y * 0.07, 3);
    const double blotch = 1.0 - Smoothstep(0.6, 1.0, edge);
    tone -= 0.55 * blotch * (0.8 + 0.3 * n.detail.Fbm(x * 0.1, y * 0.1, 2));
    const double cracks =
        std::max({Crack(n, x, y, 16.0, 30.0, 0.0, 1.0, 1.3), Crack(n, x, y, 30.0, 22.0, 2.0, 1.0, 2.9),
                  Crack(n, x, y, 21.0, 34.0, 160.0, -1.0, 4.7), Crack(n, x, y, 35.0, 18.0, 158.0, -1.0, 6.1)});
    return tone - 0.8 * cracks;
}

// A knot's outline: an uneven ring around (cx, cy), broken in places, with
// fainter rings inside it.
double Knot(const Noises& n, double x, double y, double cx, double cy, double rx, double ry) {
    const double ex = (x - cx) / rx, ey = (y - cy) / ry;
    const double r = std::sqrt(ex * ex + ey * ey) + 0.12 * n.warp.Fbm(x * 0.06, y * 0.06, 3);
    const double width = 0.05 + 0.08 * Smoothstep(-0.4, 0.4, n.detail.Fbm(x * 0.08, y * 0.08, 2));
    const double outline = std::exp(-std::pow((r - 1.0) / width, 2));
    const double inner = 0.35 * LineAt(r * 3.2, 0.12) * (1.0 - Smoothstep(0.7, 0.95, r));
    const double core = 0.3 * (1.0 - Smoothstep(0.0, 0.35, r));
    return std::max({outline, inner, core});
}

// 14: dark red-brown, plain but for two dark outlined loops, the grain
// bending round them.
double TwoLoops(const Noises& n, double x, double y) {
    auto bendAround = [](double x0, double y0, double cx, double cy, double rx, double ry) {
        const double ex = (x0 - cx) / rx, ey = (y0 - cy) / ry;
        const double fall = std::exp(-(ex * ex + ey * ey) * 0.5);
        return (y0 > cy ? 1.0 : -1.0) * ry * 0.8 * fall;
    };
    const double flowY = y - bendAround(x, y, 28.0, 22.0, 9.0, 7.0) - bendAround(x, y, 104.0, 25.0, 19.0, 11.0);
    const double grain = Ring(UnevenPhase(n, flowY + 3.0 * n.warp.Fbm(x * 0.01, y * 0.02, 2), 0.12), 0.3);
    const double loops = std::max(Knot(n, x, y, 28.0, 22.0, 9.0, 7.0), Knot(n, x, y, 104.0, 25.0, 19.0, 11.0));
    return 0.8 - 0.95 * std::min(loops, 1.0) - 0.1 * grain + 0.12 * Fibres(n, x, y);
}

// 15: medium brown, light and dark flowing streaks that arch at the ends.
double FlowingStreaks(const Noises& n, double x, double y) {
    const double dip = std::max(0.0, std::abs(x - 84.0) - 30.0);
    const double wy = y + 3.0 * n.warp.Fbm(x * 0.02, y * 0.04, 3);
    const double r = CathedralRadius(n, x, wy, 6.0, 10.0 + 0.012 * dip * dip, 1.2);
    const double streaks = n.grain.Fbm(r * 0.2, 0.5 + x * 0.004, 3);
    return 0.5 + 0.6 * streaks + 0.15 * Fibres(n, x, y) - 0.15 * Pores(n, x, y);
}

using Texture = double (*)(const Noises&, double, double);
constexpr std::array<Texture, 16> kTextures{
    RoseMarble, LightTan,        WavyGrain,   Chocolate,          ChevronBands, DiagonalStreaks, WeatheredGrain,
    Burl,       ContourBlotches, FineStreaks, ConcentricChevrons, Stone,        ArchedGrain,     BlotchAndCracks,
    TwoLoops,   FlowingStreaks,
};

}  // namespace

PieceTexture::PieceTexture(int index)
    : index_(index),
      noises_{GradientNoise(1000u + static_cast<unsigned>(index)), GradientNoise(2000u + static_cast<unsigned>(index)),
              GradientNoise(3000u + static_cast<unsigned>(index))} {}

double PieceTexture::Lightness(double x, double y, double pixelSize) const {
    // Four samples inside the pixel keep thin lines from breaking up.
    const Texture texture = kTextures[static_cast<std::size_t>(index_)];
    const double offset = 0.25 * pixelSize;
    double sum = 0;
    for (double dy : {-offset, offset})
        for (double dx : {-offset, offset}) sum += texture(noises_, x + dx, y + dy);
    return sum / 4.0;
}

}  // namespace slidora::art
