// Solving puzzles through the mouse-press path, the winning click and what
// each of the win dialog's choices does afterwards.

#include "FakeWindow.h"
#include "engine/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace slidora {
namespace {

using testing::Game;

// Plays the solver's shortest solution of the current puzzle with the mouse.
void PlayToTheOpening(Game& game) {
    const Solution solution = Solve(game.board.pieceOn(), game.board.pieceOrient(), game.board.pieceCol(),
                                    game.board.pieceRow());
    ASSERT_TRUE(solution.solved);
    for (const SolverMove& move : solution.moves)
        game.board.PieceMouseDown(move.piece, move.direction == 0 ? MouseButton::Left : MouseButton::Right);
    ASSERT_EQ(game.mod.moveCount, solution.fewestMoves);
    ASSERT_EQ(game.board.pieceCol()[0], '4');
}

TEST(Win, EveryPuzzleIsSolvedInItsFewestMovesByMousePresses) {
    Game game;
    game.window.nextWinChoice = 0;
    game.board.LevelsRestart();
    for (int n = 1; n <= kPuzzleCount; ++n) {
        SCOPED_TRACE("puzzle " + std::to_string(n));
        PlayToTheOpening(game);
        EXPECT_FALSE(game.board.gameOver());
        game.window.log.clear();
        game.board.PieceMouseDown(kTargetPiece, MouseButton::Right);
        // The win: no count, only the win sound, then the dialog; choice 0 goes on.
        EXPECT_EQ(game.window.Count("PlayWave win"), 1);
        EXPECT_EQ(game.window.Count("PlayWave move"), 0);
        EXPECT_EQ(game.window.Count("ShowWinDialog"), 1);
        EXPECT_EQ(PuzzleNumber(game.mod.curLevel, game.mod.curGame), std::min(n + 1, kPuzzleCount));
        EXPECT_EQ(game.mod.moveCount, 0);
        EXPECT_FALSE(game.board.gameOver());
    }
}

class WinOnBeginnerOne : public ::testing::Test {
protected:
    void SetUp() override {
        game.board.LevelsRestart();
        PlayToTheOpening(game);
    }
    void WinWithChoice(int choice) {
        game.window.nextWinChoice = choice;
        game.window.log.clear();
        game.board.PieceMouseDown(kTargetPiece, MouseButton::Right);
    }
    Game game;
};

TEST_F(WinOnBeginnerOne, CloseLeavesTheSolvedBoardFrozen) {
    WinWithChoice(3);
    EXPECT_TRUE(game.board.gameOver());
    EXPECT_EQ(game.mod.moveCount, 14);  // the winning click does not count
    EXPECT_EQ(game.window.pieces[0].left, 3840 + 375);
    EXPECT_EQ(game.board.pieceCol()[0], '4');
    EXPECT_EQ(game.window.log,
              (std::vector<std::string>{"left 0", "PlayWave win", "ShowWinDialog"}));

    game.window.log.clear();
    for (int piece = 0; piece < kPieceCount; ++piece)
        for (auto button : {MouseButton::Left, MouseButton::Right}) game.board.PieceMouseDown(piece, button);
    EXPECT_TRUE(game.window.log.empty());

    game.board.LevelsRestart();  // the pieces answer again
    EXPECT_FALSE(game.board.gameOver());
    game.board.PieceMouseDown(0, MouseButton::Right);
    EXPECT_EQ(game.mod.moveCount, 1);
}

TEST_F(WinOnBeginnerOne, GoToNextLevelLoadsTheNextPuzzle) {
    WinWithChoice(0);
    EXPECT_EQ(game.window.levelLabel, "Beginner - 2");
    EXPECT_EQ(game.mod.moveCount, 0);
    EXPECT_FALSE(game.board.gameOver());
}

TEST_F(WinOnBeginnerOne, ReplayAndUnknownChoicesReloadTheSamePuzzle) {
    for (int choice : {1, 7, -1}) {
        WinWithChoice(choice);
        EXPECT_EQ(game.window.levelLabel, "Beginner - 1") << choice;
        EXPECT_EQ(game.mod.moveCount, 0) << choice;
        EXPECT_FALSE(game.board.gameOver()) << choice;
        EXPECT_EQ(game.window.pieces[0].left, 480) << choice;
        PlayToTheOpening(game);
    }
}

TEST_F(WinOnBeginnerOne, ChooseNewLevelShowsTheOptionsDialogThenLoads) {
    game.window.onOptionsDialog = [](ModSlidora& mod) {
        mod.curLevel = 4;
        mod.curGame = 7;
    };
    WinWithChoice(2);
    const auto dialog = std::find(game.window.log.begin(), game.window.log.end(), "ShowOptionsDialog");
    ASSERT_NE(dialog, game.window.log.end());
    EXPECT_NE(std::find(dialog, game.window.log.end(), "ShowLevel"), game.window.log.end());
    EXPECT_EQ(game.window.levelLabel, "Expert - 8");
    EXPECT_FALSE(game.window.nextEnabled);
}

TEST(Win, NextAfterTheLastPuzzleReplaysIt) {
    Game game;
    game.mod.curLevel = 4;
    game.mod.curGame = 7;
    game.board.LevelsRestart();
    PlayToTheOpening(game);
    game.window.nextWinChoice = 0;
    game.board.PieceMouseDown(kTargetPiece, MouseButton::Right);
    EXPECT_EQ(game.window.levelLabel, "Expert - 8");
    EXPECT_EQ(game.mod.moveCount, 0);
}

TEST(Win, ReachingColumnFourIsNotYetTheWin) {
    Game game;
    game.board.LevelsRestart();
    PlayToTheOpening(game);
    game.board.PieceMouseDown(kTargetPiece, MouseButton::Left);  // back to column 3
    EXPECT_EQ(game.board.pieceCol()[0], '3');
    EXPECT_EQ(game.mod.moveCount, 15);
    EXPECT_EQ(game.window.Count("ShowWinDialog"), 0);
}

}  // namespace
}  // namespace slidora
