#pragma once
// Deterministic randomness for the textures: a small PCG generator and
// seeded gradient noise built on it. Nothing here reads the clock.

#include <array>
#include <cstdint>

namespace artgen {

class Pcg32 {
public:
    explicit Pcg32(std::uint64_t seed, std::uint64_t stream = 1);
    std::uint32_t next();
    double uniform();                          // [0, 1)
    double range(double low, double high);     // [low, high)
    int below(int bound);                      // 0 .. bound - 1

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

// Two-dimensional gradient noise in about [-1, 1], seeded.
class GradientNoise {
public:
    explicit GradientNoise(std::uint64_t seed);
    double at(double x, double y) const;
    // Sum of `octaves` layers, each twice the frequency and `gain` the weight
    // of the one before; normalised to about [-1, 1].
    double fbm(double x, double y, int octaves, double gain = 0.5) const;
    // Like fbm, but of absolute values: creased, in about [0, 1].
    double turbulence(double x, double y, int octaves, double gain = 0.5) const;

private:
    std::array<std::uint8_t, 512> permutation_{};
    std::array<double, 256> angle_{};
};

double smoothstep(double edge0, double edge1, double x);
double clamp01(double x);
double mix(double a, double b, double t);

}  // namespace artgen
