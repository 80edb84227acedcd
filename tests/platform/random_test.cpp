// Tests of the game's random number generator: its range and its reseeds from the clock.
#include "platform/Random.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace slidora::platform {
namespace {

std::vector<double> Draws(Random& random, int count) {
    std::vector<double> draws;
    for (int i = 0; i < count; ++i) draws.push_back(random.Rnd());
    return draws;
}

TEST(Random, DrawsStayInTheHalfOpenUnitInterval) {
    Random random(12345);
    double lowest = 1;
    double highest = 0;
    for (double r : Draws(random, 100000)) {
        ASSERT_GE(r, 0.0);
        ASSERT_LT(r, 1.0);
        lowest = std::min(lowest, r);
        highest = std::max(highest, r);
    }
    // Spread over the whole interval, not stuck in a corner of it.
    EXPECT_LT(lowest, 0.001);
    EXPECT_GT(highest, 0.999);
}

TEST(Random, EveryReseedStartsANewSequence) {
    // Back-to-back reseeds fall within one clock tick on a fast machine;
    // each must still give a sequence of its own.
    Random random;
    std::vector<std::vector<double>> sequences;
    for (int i = 0; i < 50; ++i) {
        random.Randomize();
        sequences.push_back(Draws(random, 4));
    }
    for (std::size_t i = 0; i < sequences.size(); ++i) {
        for (std::size_t j = i + 1; j < sequences.size(); ++j) EXPECT_NE(sequences[i], sequences[j]) << i << ", " << j;
    }
}

TEST(Random, TheSeedComesFromTheClock) {
    // Same state, reseeded at different times: different sequences.
    Random first(7);
    Random second(7);
    first.Randomize();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    second.Randomize();
    EXPECT_NE(Draws(first, 4), Draws(second, 4));
}

TEST(Random, AStoppedClockReplaysTheReseedsToo) {
    // What a replayed test run relies on: same seed, same clock, same draws,
    // however far apart in time the two runs reseed.
    constexpr Random::Clock kStopped = [] { return std::uint64_t{42}; };
    Random first(7, kStopped);
    Random second(7, kStopped);
    first.Randomize();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    second.Randomize();
    EXPECT_EQ(Draws(first, 4), Draws(second, 4));
    // And each reseed still moves on to a sequence of its own.
    const std::vector<double> afterOne = Draws(first, 4);
    first.Randomize();
    EXPECT_NE(Draws(first, 4), afterOne);
}

}  // namespace
}  // namespace slidora::platform
