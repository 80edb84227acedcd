#pragma once

#include "engine/Catalogue.h"

#include <cstddef>
#include <string>
#include <vector>

namespace slidora {

struct SolverMove {
    int piece;
    int direction;  // 0 left or up, 1 right or down: the mouse button's meaning
};

struct Solution {
    bool solved = false;
    int fewestMoves = 0;            // moves that bring the target to column 4
    std::vector<SolverMove> moves;  // one shortest sequence of them
    std::size_t statesExplored = 0;
};

// Breadth-first search over single-cell moves under the game's rules, from
// the layout the four piece strings describe to the target piece at column 4
// (the winning click itself is not a move).
Solution Solve(const std::string& pieceOn, const std::string& pieceOrient, const std::string& pieceCol,
               const std::string& pieceRow);

inline Solution Solve(const PuzzleEntries& puzzle) {
    return Solve(puzzle.pieceOn, puzzle.pieceOrient, puzzle.pieceCol, puzzle.pieceRow);
}

}  // namespace slidora
