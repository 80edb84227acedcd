// Seeded gradient noise and its layered forms for the textures: fractal sums and turbulence.
#include "Noise.h"

#include "Random.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slidora::art {

GradientNoise::GradientNoise(std::uint64_t seed) {
    slidora::resources::Random random(seed);
    std::array<std::uint8_t, 256> order{};
    for (int i = 0; i < 256; ++i) order[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
    for (int i = 255; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(random.below(i + 1))]);
    for (std::size_t i = 0; i < 512; ++i) permutation_[i] = order[i & 255];
    for (auto& a : angle_) a = random.between(0.0, 2.0 * std::numbers::pi);
}

namespace {
double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }
}  // namespace

double GradientNoise::at(double x, double y) const {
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
    const double u = fade(dx);
    const double v = fade(dy);
    const double top = mix(corner(0, 0, dx, dy), corner(1, 0, dx - 1, dy), u);
    const double bottom = mix(corner(0, 1, dx, dy - 1), corner(1, 1, dx - 1, dy - 1), u);
    return std::clamp(mix(top, bottom, v) * 1.41, -1.0, 1.0);
}

namespace {

// Sum of `octaves` layers, each twice the frequency and `gain` the weight of
// the one before, divided by the total weight. `layer(frequency, octave)`.
template <typename Layer>
double layered(int octaves, double gain, Layer layer) {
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

double GradientNoise::fbm(double x, double y, int octaves, double gain) const {
    // Each octave shifted so that lattice points do not line up.
    return layered(octaves, gain, [&](double frequency, int octave) {
        return at(x * frequency + 17.3 * octave, y * frequency - 9.1 * octave);
    });
}

double GradientNoise::turbulence(double x, double y, int octaves) const {
    return layered(octaves, 0.5, [&](double frequency, int octave) {
        return std::abs(at(x * frequency + 31.7 * octave, y * frequency + 5.3 * octave));
    });
}

double smoothstep(double edge0, double edge1, double x) {
    const double t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

double clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

double mix(double a, double b, double t) { return a + (b - a) * t; }

}  // namespace slidora::art
