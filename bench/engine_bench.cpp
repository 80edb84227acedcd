// Speed of the engine's work: loading a puzzle, one move, and solving the
// whole catalogue (goal: all forty in under 20 ms on a 2-core machine).

#include "StringTable.h"
#include "engine/Game.h"
#include "engine/Navigation.h"
#include "engine/Solver.h"

#include <benchmark/benchmark.h>

namespace {

using namespace slidora::engine;
namespace resources = slidora::resources;

// A window that draws nothing, so the engine's own cost is measured.
class NullWindow : public BoardWindow {
public:
    void ShowPieces(const Board& board) override { benchmark::DoNotOptimize(board.piece(0)); }
    void ShowMoves() override {}
    void ShowLevel() override {}
    void EnableLevelMenus(bool, bool) override {}
    void PlayWave(const std::vector<std::uint8_t>&) override {}
    void ShowWinDialog() override {}
    void ShowOptionsDialog() override {}
};

const StringSource Strings = resources::LoadString;

void BM_LoadPuzzle(benchmark::State& state) {
    ModSlidora mod;
    InitNavigation(mod);
    NullWindow window;
    Game game(mod, window, Strings);
    for (auto _ : state) {
        game.LoadPuzzle();
        benchmark::DoNotOptimize(game.board().boardGrid());
    }
}
BENCHMARK(BM_LoadPuzzle);

void BM_MovePiece(benchmark::State& state) {
    ModSlidora mod;
    InitNavigation(mod);
    NullWindow window;
    Game game(mod, window, Strings);
    game.LoadPuzzle();
    // Beginner 1: piece 8 moves up and back down, one move per iteration.
    Direction direction = Direction::Backward;
    for (auto _ : state) {
        game.MovePiece(8, direction);
        direction = direction == Direction::Backward ? Direction::Forward : Direction::Backward;
    }
    benchmark::DoNotOptimize(mod.moveCount);
}
BENCHMARK(BM_MovePiece);

void BM_SolveAllForty(benchmark::State& state) {
    std::vector<PuzzleEntries> puzzles;
    for (int level = 0; level < kLevelCount; ++level)
        for (int game = 0; game < kGamesPerLevel; ++game) puzzles.push_back(ReadPuzzle(Strings, level, game));
    for (auto _ : state) {
        int total = 0;
        for (const auto& puzzle : puzzles) total += Solve(puzzle.pieces).fewestMoves;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SolveAllForty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
