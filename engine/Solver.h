// Solving a layout in the fewest moves: checks the catalogue's pars and guides the tests.
#pragma once

#include "engine/Board.h"
#include "engine/PieceStrings.h"

#include <cstddef>
#include <string>
#include <vector>

namespace slidora::engine {

struct SolverMove {
    int piece;
    Direction direction;
};

struct Solution {
    bool solved = false;
    int fewestMoves = 0;            // moves that bring the target to column 4
    std::vector<SolverMove> moves;  // one shortest sequence of them
    std::size_t statesExplored = 0;
};

// Breadth-first search over single-cell moves under the game's rules, from
// the layout the piece strings describe to the target piece at the exit
// column (the winning press itself is not a move).
Solution Solve(const PieceStrings& pieces);

}  // namespace slidora::engine
