// The one random engine of every generator.
#pragma once
// std::mt19937_64's output sequence is fixed by the C++ standard, and the numbers are made from it by our own
// arithmetic (the standard distributions differ from library to library), so the pictures and sounds come out
// byte for byte the same on every build.

#include <cstdint>
#include <random>

namespace slidora::resources {

class Random {
public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // Uniform in [0, 1): the top 53 bits of one output.
    double Unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    // Uniform in [low, high).
    double Between(double low, double high) { return low + (high - low) * Unit(); }
    // 0 .. bound - 1.
    int Below(int bound) { return static_cast<int>(Unit() * bound); }

private:
    std::mt19937_64 engine_;
};

}  // namespace slidora::resources
