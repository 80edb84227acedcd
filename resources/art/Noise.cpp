// Seeded gradient noise and its layered forms for the textures: fractal sums and turbulence.
#include "Noise.h"

#include "GeneratorRandom.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slidora::art {

GradientNoise::GradientNoise(std::uint64_t seed) {
    slidora::resources::Random random(seed);
    std::array<std::uint8_t, 256> order{};
    for (int i = 0; i < 256; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 255; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.Below(i + 1))]);
    for (std::size_t i = 0; i < 512; ++i) permutation_[i] = order[i & 255];
    for (auto& a : angle_) a = random.Between(0.0, 2.0 * std::numbers::pi);
}

namespace {
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

double GradientNoise::At(double x, double y) const {
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const int ix = static_cast<int>(fx) & 255;
    const int iy = static_cast<int>(fy) & 255;
    const double dx = x - fx;
    const double dy = y - fy;
    auto corner = [&](int cx, int cy, double ox, double oy) {
        const auto hash = permutation_[static_cast<std::size_t>(
            permutation_[static_cast<std::size_t>((ix + cx) & 255)] + ((iy + cy) & 255))];
        const double a = angle_[hash];
        return std::cos(a) * ox + std::sin(a) * oy;
    };
    const double u = Fade(dx);
    const double v = Fade(dy);
    const double top = Mix(corner(0, 0, dx, dy), corner(1, 0, dx - 1, dy), u);
    const double bottom = Mix(corner(0, 1, dx, dy - 1), corner(1, 1, dx - 1, dy - 1), u);
    return std::clamp(Mix(top, bottom, v) * 1.41, -1.0, 1.0);
}

namespace {

// Sum of `octaves` layers, each twice the frequency and `gain` the weight of
// the one before, divided by the total weight. `layer(frequency, octave)`.
template <typename Layer>
double Layered(int octaves, double gain, Layer layer) {
    double sum = 0, weight = 1, total = 0, frequency = 1;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * layer(frequency, octave);
        total += weight;
        weight *= gain;
        frequency *= 2;
    }
    return sum / total;
}

}  // namespace

double GradientNoise::Fbm(double x, double y, int octaves, double gain) const {
    // Each octave shifted so that lattice points do not line up.
    return Layered(octaves, gain, [&](double frequency, int octave) {
        return At(x * frequency + 17.3 * octave, y * frequency - 9.1 * octave);
    });
}

double GradientNoise::Turbulence(double x, double y, int octaves) const {
    return Layered(octaves, 0.5, [&](double frequency, int octave) {
        return std::abs(At(x * frequency + 31.7 * octave, y * frequency + 5.3 * octave));
    });
}

double Smoothstep(double edge0, double edge1, double x) {
    const double t = Clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

double Mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace slidora::art
