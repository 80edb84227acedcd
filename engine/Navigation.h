// Where the player is among the forty puzzles, the texts that say so, and
// the score against par.
#pragma once

#include "engine/ModSlidora.h"

#include <string>
#include <string_view>

namespace slidora::engine {

// Fills levelNames and sets the position to Beginner, game 1.
void InitNavigation(ModSlidora& mod);

// The forty puzzles in order; neither end wraps around.
void NextPuzzle(ModSlidora& mod);
void PrevPuzzle(ModSlidora& mod);
bool IsFirstPuzzle(const ModSlidora& mod);
bool IsLastPuzzle(const ModSlidora& mod);

// The par as the catalogue writes it, "14"; anything else counts as 0.
int ParFromText(std::string_view parMoves);

// floor(1000 x par / moves): 1000 for a solution in par moves. A win always
// follows at least one counted move; a count of 0 scores as 1.
long long Score(int par, int moves);

// The texts of the level and moves labels: "Beginner - 1", "007/014".
std::string LevelText(const ModSlidora& mod);
std::string MovesText(const ModSlidora& mod);

}  // namespace slidora::engine
