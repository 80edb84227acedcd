// Seeded gradient noise for the textures, drawn from the shared random engine. Nothing here reads the clock.
#pragma once

#include <array>
#include <cstdint>

namespace slidora::art {

// Two-dimensional gradient noise in about [-1, 1], seeded.
class GradientNoise {
public:
    explicit GradientNoise(std::uint64_t seed);
    double At(double x, double y) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` the weight
    // of the one before; normalised to about [-1, 1].
    double Fbm(double x, double y, int octaves, double gain = 0.5) const;
    // Like fbm with gain 0.5, but of absolute values: creased, in about [0, 1].
    double Turbulence(double x, double y, int octaves) const;

private:
    std::array<std::uint8_t, 512> permutation_{};
    std::array<double, 256> angle_{};
};

double Smoothstep(double edge0, double edge1, double x);
double Clamp01(double x);
double Mix(double a, double b, double t);

}  // namespace slidora::art
