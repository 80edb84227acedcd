// The game's random number generator, reseeded from the clock for a random puzzle.
#pragma once

#include <cstdint>
#include <random>

namespace slidora::platform {

// The game's random number generator: values uniform in [0, 1), reseeded
// from the clock whenever the player asks for a random puzzle.
class Random {
public:
    // Where reseeds take their time from.
    using Clock = std::uint64_t (*)();
    static std::uint64_t ClockTicks();

    Random();
    // A generator started from `seed`. A run that must be replayed passes a
    // clock that always answers the same, so its reseeds repeat too.
    explicit Random(std::uint64_t seed, Clock clock = &ClockTicks);

    // Reseeds from the clock. Two calls within one clock tick still give
    // different seeds, so every reseed starts a new sequence.
    void Randomize();

    // The next value, uniform in [0, 1); never 1.
    double Rnd();

private:
    Clock clock_ = &ClockTicks;
    std::mt19937_64 engine_;
    std::uint64_t reseedCount_ = 0;
};

}  // namespace slidora::platform
