// The game's random number generator: seeding from the clock and values uniform in [0, 1).
#include "platform/Random.h"

#include <chrono>

namespace slidora::platform {

std::uint64_t Random::ClockTicks() {
    return static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

Random::Random() { Randomize(); }

Random::Random(std::uint64_t seed, Clock clock) : clock_(clock), engine_(seed) {}

void Random::Randomize() {
    const std::uint64_t ticks = clock_();
    ++reseedCount_;
    std::seed_seq seeds{static_cast<std::uint32_t>(ticks), static_cast<std::uint32_t>(ticks >> 32),
                        static_cast<std::uint32_t>(reseedCount_), static_cast<std::uint32_t>(engine_())};
    engine_.seed(seeds);
}

double Random::Rnd() {
    // The top 53 bits make a double in [0, 1) exactly; generate_canonical
    // may round up to 1.0 with some library versions.
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(engine_() >> 11) * kTwoToMinus53;
}

}  // namespace slidora::platform
