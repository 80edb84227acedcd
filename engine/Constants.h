// The game's fixed numbers: board and catalogue sizes, the exit, and the ids
// under which the string table holds the puzzles.
#pragma once

#include <array>

namespace slidora::engine {

constexpr int kLevelCount = 5;
constexpr int kGamesPerLevel = 8;
constexpr int kPuzzleCount = kLevelCount * kGamesPerLevel;

constexpr int kBoardSize = 6;
constexpr int kPieceCount = 16;
constexpr int kTargetPiece = 0;
// The target leaves the board through the opening on the right of its row
// (row 2): a forward move of the target standing at column 4 is the winning move.
constexpr int kExitColumn = 4;

// The names a player sees for levels 0..4.
constexpr std::array<const char*, kLevelCount> kLevelNames{"Beginner", "Novice", "Intermediate", "Advanced", "Expert"};

// String table: the pars of all forty puzzles in one string, and one entry
// per puzzle n (1..40) for each of the four piece strings at base + n.
constexpr int kParStringId = 501;
constexpr int kPieceOnBaseId = 600;
constexpr int kOrientationBaseId = 700;
constexpr int kColumnBaseId = 800;
constexpr int kRowBaseId = 900;

}  // namespace slidora::engine
