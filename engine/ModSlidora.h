// The program-wide state that the windows and the engine share.
#pragma once

#include "engine/Constants.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace slidora::engine {

// The win dialog's four ways on, in the order of its buttons.
enum class WinChoice { NextLevel = 0, Replay = 1, ChooseLevel = 2, Close = 3 };

// The application creates exactly one and hands it by reference to the
// windows and the engine; each test starts from a fresh one.
struct ModSlidora {
    int curLevel = 0;  // 0..4
    int curGame = 0;   // 0..7
    std::array<std::string, kLevelCount> levelNames{};
    int moveCount = 0;
    std::string parMoves;  // the current puzzle's par as two digits, e.g. "14"
    // The win dialog's button last pressed. Closing the dialog by its frame
    // presses none, and the choice before stands.
    WinChoice winChoice = WinChoice::NextLevel;
    std::vector<std::uint8_t> winWave;   // whole RIFF image of the win sound
    std::vector<std::uint8_t> moveWave;  // whole RIFF image of the move sound
};

}  // namespace slidora::engine
