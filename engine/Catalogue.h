// The forty puzzles as the string table stores them, and reading one out.
#pragma once

#include "engine/Constants.h"
#include "engine/PieceStrings.h"

#include <functional>
#include <optional>
#include <string>

namespace slidora::engine {

// The string table as the engine sees it: text by id, or nullopt for an id
// the table does not hold.
using StringSource = std::function<std::optional<std::string>(int id)>;

// Puzzle number 1..40 of level 0..4, game 0..7.
constexpr int PuzzleNumber(int level, int game) { return kGamesPerLevel * level + game + 1; }

// One puzzle as the catalogue stores it: the four piece strings and the par
// as two digits.
struct PuzzleEntries {
    PieceStrings pieces;
    std::string par;
};

// Reads the five entries of the puzzle at level, game. The catalogue's
// entries are trusted: a missing one reads as an empty string.
PuzzleEntries ReadPuzzle(const StringSource& strings, int level, int game);

}  // namespace slidora::engine
