#pragma once

#include <functional>
#include <optional>
#include <string>

namespace slidora {

// The string table as the engine sees it: text by id, or nullopt for an id
// the table does not hold.
using StringSource = std::function<std::optional<std::string>(int id)>;

constexpr int kPieceCount = 16;
constexpr int kBoardSize = 6;
constexpr int kTargetPiece = 0;
constexpr int kExitRow = 2;
constexpr int kPuzzleCount = 40;

constexpr int kParStringId = 501;
constexpr int kPieceOnBaseId = 600;
constexpr int kOrientationBaseId = 700;
constexpr int kColumnBaseId = 800;
constexpr int kRowBaseId = 900;

// Puzzle number 1..40 of level 0..4, game 0..7.
constexpr int PuzzleNumber(int level, int game) { return 8 * level + game + 1; }

// Pieces 12..15 are three cells long, the others two.
constexpr bool IsLongPiece(int piece) { return piece > 11; }
constexpr int PieceLength(int piece) { return IsLongPiece(piece) ? 3 : 2; }

// One puzzle as the catalogue stores it: four strings of sixteen digits,
// one character per piece, and the par as two digits.
struct PuzzleEntries {
    std::string pieceOn;
    std::string pieceOrient;
    std::string pieceCol;
    std::string pieceRow;
    std::string par;
};

// Reads the five entries of the puzzle at level, game. The catalogue's
// entries are trusted: a missing one reads as an empty string.
PuzzleEntries ReadPuzzle(const StringSource& strings, int level, int game);

}  // namespace slidora
