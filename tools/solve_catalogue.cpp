// Prints, for each of the forty puzzles, its number, level and game, par, the
// fewest moves that bring the target to the opening, how many positions the
// search explored, and one shortest solution. Puzzle authors use it to check
// the catalogue: a par below the fewest moves is flagged.
//
// Moves read as piece, then L (left or up, the left button) or R (right or
// down, the right button).

#include "StringTable.h"
#include "engine/Catalogue.h"
#include "engine/Navigation.h"
#include "engine/Solver.h"

#include <cstdio>
#include <string>

namespace {

std::string MoveList(const slidora::engine::Solution& solution) {
    std::string text;
    for (const auto& move : solution.moves) {
        if (!text.empty()) text += ' ';
        text += std::to_string(move.piece) + (move.direction == slidora::engine::Direction::Backward ? 'L' : 'R');
    }
    return text;
}

}  // namespace

int main() {
    using namespace slidora::engine;
    const StringSource strings = slidora::resources::LoadString;
    int problems = 0;
    std::printf("%3s  %-16s %4s %6s %8s  %s\n", "n", "puzzle", "par", "fewest", "explored", "moves");
    for (int level = 0; level < kLevelCount; ++level) {
        for (int game = 0; game < kGamesPerLevel; ++game) {
            const PuzzleEntries puzzle = ReadPuzzle(strings, level, game);
            const Solution solution = Solve(puzzle.pieces);
            const std::string name = std::string(kLevelNames[level]) + " " + std::to_string(game + 1);
            const int par = ParFromText(puzzle.par);
            const bool unsolvable = !solution.solved;
            const bool parTooLow = solution.solved && par < solution.fewestMoves;
            problems += unsolvable || parTooLow;
            std::printf("%3d  %-16s %4s %6d %8zu  %s%s\n", PuzzleNumber(level, game), name.c_str(), puzzle.par.c_str(),
                        solution.fewestMoves, solution.statesExplored,
                        unsolvable ? "UNSOLVABLE" : MoveList(solution).c_str(),
                        parTooLow ? "   <- par below the fewest moves" : "");
        }
    }
    return problems == 0 ? 0 : 1;
}
