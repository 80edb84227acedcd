// The game's fixed numbers: board and catalogue sizes, the exit, and the ids
// under which the executable carries its strings, pictures, icons and sounds.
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

// Sounds (resource type "WAVE").
constexpr int kWinWaveId = 101;
constexpr int kMoveWaveId = 102;

// Icon groups: the program's icon, the two direction pointers, the About box's picture.
constexpr int kProgramIconId = 1;
constexpr int kHorizontalPointerId = 101;
constexpr int kVerticalPointerId = 102;
constexpr int kAboutIconId = 401;

// The bitmap that shows piece i lying horizontally (101..116) or standing (201..216).
constexpr int PieceBitmapId(int piece, bool vertical) { return (vertical ? 201 : 101) + piece; }

// Help topics, by context number.
constexpr int kMainWindowHelpId = 10;
constexpr int kOptionsHelpId = 20;
constexpr int kAboutHelpId = 240;
constexpr int kWinHelpId = 250;

}  // namespace slidora::engine
