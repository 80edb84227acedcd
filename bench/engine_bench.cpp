// Speed of the engine's work: loading a puzzle, one move, and solving the
// whole catalogue (goal: all forty in under 20 ms on a 2-core machine).

#include "StringTable.h"
#include "engine/Board.h"
#include "engine/Solver.h"

#include <benchmark/benchmark.h>

namespace {

using namespace slidora;

// A window that only stores geometry, so the engine's own cost is measured.
class NullWindow : public BoardWindow {
public:
    void SetPieceVisible(int, bool) override {}
    void SetPieceBitmap(int, int) override {}
    int PieceLeft(int piece) const override { return left_[piece]; }
    int PieceTop(int piece) const override { return top_[piece]; }
    void SetPieceLeft(int piece, int twips) override { left_[piece] = twips; }
    void SetPieceTop(int piece, int twips) override { top_[piece] = twips; }
    void SetPieceWidth(int, int) override {}
    void SetPieceHeight(int, int) override {}
    void ShowMoves() override {}
    void ShowLevel() override {}
    void SetPrevLevelEnabled(bool) override {}
    void SetNextLevelEnabled(bool) override {}
    void PlayWave(const std::vector<std::uint8_t>&) override {}
    void ShowWinDialog() override {}
    void ShowOptionsDialog() override {}

private:
    std::array<int, kPieceCount> left_{};
    std::array<int, kPieceCount> top_{};
};

StringSource Strings() {
    return [](int id) -> std::optional<std::string> {
        const auto text = resources::FindString(id);
        return text ? std::optional<std::string>(std::string(*text)) : std::nullopt;
    };
}

void BM_LoadPuzzle(benchmark::State& state) {
    ModSlidora mod;
    InitNavigation(mod);
    NullWindow window;
    Board board(mod, window, Strings());
    for (auto _ : state) {
        board.LoadPuzzle();
        benchmark::DoNotOptimize(board.boardGrid());
    }
}
BENCHMARK(BM_LoadPuzzle);

void BM_MovePiece(benchmark::State& state) {
    ModSlidora mod;
    InitNavigation(mod);
    NullWindow window;
    Board board(mod, window, Strings());
    board.LoadPuzzle();
    // Beginner 1: piece 8 moves up and back down, one move per iteration.
    int direction = 0;
    for (auto _ : state) {
        board.MovePiece(8, direction);
        direction ^= 1;
    }
    benchmark::DoNotOptimize(mod.moveCount);
}
BENCHMARK(BM_MovePiece);

void BM_SolveAllForty(benchmark::State& state) {
    std::vector<PuzzleEntries> puzzles;
    for (int level = 0; level < kLevelCount; ++level)
        for (int game = 0; game < kGamesPerLevel; ++game) puzzles.push_back(ReadPuzzle(Strings(), level, game));
    for (auto _ : state) {
        int total = 0;
        for (const auto& puzzle : puzzles) total += Solve(puzzle).fewestMoves;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_SolveAllForty)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
