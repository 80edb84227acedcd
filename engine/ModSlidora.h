#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace slidora {

// The program-wide state. The application creates exactly one and hands it
// by reference to the windows and the engine; each test starts from a fresh one.
struct ModSlidora {
    int curLevel = 0;  // 0..4
    int curGame = 0;   // 0..7
    std::array<std::string, 5> levelNames{};
    int moveCount = 0;
    std::string parMoves;  // the current puzzle's par as two digits, e.g. "14"
    int winChoice = 0;     // index 0..3 of the win dialog's button last pressed
    std::vector<std::uint8_t> winWave;   // whole RIFF image of the win sound
    std::vector<std::uint8_t> moveWave;  // whole RIFF image of the move sound
};

constexpr int kLevelCount = 5;
constexpr int kGamesPerLevel = 8;

// The names a player sees for levels 0..4.
constexpr std::array<const char*, kLevelCount> kLevelNames{"Beginner", "Novice", "Intermediate", "Advanced",
                                                           "Expert"};

}  // namespace slidora
