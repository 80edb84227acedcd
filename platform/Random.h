#pragma once

#include <cstdint>
#include <random>

namespace slidora::platform {

// The game's random number generator: values uniform in [0, 1), reseeded
// from the clock whenever the player asks for a random puzzle.
class Random {
public:
    Random();
    explicit Random(std::uint64_t seed);

    // Reseeds from the clock. Two calls within one clock tick still give
    // different seeds, so every reseed starts a new sequence.
    void Randomize();

    // The next value, uniform in [0, 1); never 1.
    double Rnd();

private:
    std::mt19937_64 engine_;
    std::uint64_t reseedCount_ = 0;
};

}  // namespace slidora::platform
