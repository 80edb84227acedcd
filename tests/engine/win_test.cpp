// Solving puzzles through the mouse-press path, the winning click and what
// each of the win dialog's choices does afterwards.

#include "FakeWindow.h"
#include "engine/Solver.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace slidora::engine {
namespace {

using testing::Session;

// Plays the solver's shortest solution of the current puzzle with the mouse.
void PlayToTheOpening(Session& session) {
    const Solution solution = Solve(session.pieces());
    ASSERT_TRUE(solution.solved);
    for (const SolverMove& move : solution.moves)
        ASSERT_EQ(session.game.MovePiece(move.piece, move.direction), MoveOutcome::Moved);
    ASSERT_EQ(session.mod.moveCount, solution.fewestMoves);
    ASSERT_EQ(session.board().piece(kTargetPiece).column, kExitColumn);
}

TEST(Win, EveryPuzzleIsSolvedInItsFewestMovesByMousePresses) {
    Session session;
    session.window.nextWinChoice = WinChoice::NextLevel;
    session.game.LevelsRestart();
    for (int n = 1; n <= kPuzzleCount; ++n) {
        SCOPED_TRACE("puzzle " + std::to_string(n));
        PlayToTheOpening(session);
        EXPECT_FALSE(session.board().gameOver());
        session.window.log.clear();
        EXPECT_EQ(session.game.PieceMouseDown(kTargetPiece, MouseButton::Right), MoveOutcome::Won);
        // The win: no count, only the win sound, then the dialog; choice 0 goes on.
        EXPECT_EQ(session.window.Count("PlayWave win"), 1);
        EXPECT_EQ(session.window.Count("PlayWave move"), 0);
        EXPECT_EQ(session.window.Count("ShowWinDialog"), 1);
        EXPECT_EQ(PuzzleNumber(session.mod.curLevel, session.mod.curGame), std::min(n + 1, kPuzzleCount));
        EXPECT_EQ(session.mod.moveCount, 0);
        EXPECT_FALSE(session.board().gameOver());
    }
}

class WinOnBeginnerOne : public ::testing::Test {
protected:
    void SetUp() override {
        session.game.LevelsRestart();
        PlayToTheOpening(session);
    }
    void WinWithChoice(WinChoice choice) {
        session.window.nextWinChoice = choice;
        session.window.log.clear();
        session.game.PieceMouseDown(kTargetPiece, MouseButton::Right);
    }
    Session session;
};

TEST_F(WinOnBeginnerOne, CloseLeavesTheSolvedBoardFrozen) {
    WinWithChoice(WinChoice::Close);
    EXPECT_TRUE(session.board().gameOver());
    EXPECT_EQ(session.mod.moveCount, 14);  // the winning click does not count
    EXPECT_TRUE(session.window.pieces[0].slidOut);
    EXPECT_EQ(session.window.pieces[0].piece.column, kExitColumn);
    EXPECT_EQ(session.pieces().pieceCol()[0], '4');
    EXPECT_EQ(session.window.log, (std::vector<std::string>{"ShowPieces", "PlayWave win", "ShowWinDialog"}));

    session.window.log.clear();
    for (int piece = 0; piece < kPieceCount; ++piece)
        for (auto button : {MouseButton::Left, MouseButton::Right})
            EXPECT_EQ(session.game.PieceMouseDown(piece, button), MoveOutcome::Refused);
    EXPECT_TRUE(session.window.log.empty());

    session.game.LevelsRestart();  // the pieces answer again
    EXPECT_FALSE(session.board().gameOver());
    session.game.PieceMouseDown(0, MouseButton::Right);
    EXPECT_EQ(session.mod.moveCount, 1);
}

TEST_F(WinOnBeginnerOne, GoToNextLevelLoadsTheNextPuzzle) {
    WinWithChoice(WinChoice::NextLevel);
    EXPECT_EQ(session.window.levelLabel, "Beginner - 2");
    EXPECT_EQ(session.mod.moveCount, 0);
    EXPECT_FALSE(session.board().gameOver());
}

TEST_F(WinOnBeginnerOne, ReplayReloadsTheSamePuzzle) {
    for (int round = 0; round < 2; ++round) {
        WinWithChoice(WinChoice::Replay);
        EXPECT_EQ(session.window.levelLabel, "Beginner - 1") << round;
        EXPECT_EQ(session.mod.moveCount, 0) << round;
        EXPECT_FALSE(session.board().gameOver()) << round;
        EXPECT_FALSE(session.window.pieces[0].slidOut) << round;
        EXPECT_EQ(session.window.pieces[0].piece.column, 0) << round;
        PlayToTheOpening(session);
    }
}

TEST_F(WinOnBeginnerOne, ChooseNewLevelShowsTheOptionsDialogThenLoads) {
    session.window.onOptionsDialog = [](ModSlidora& mod) {
        mod.curLevel = 4;
        mod.curGame = 7;
    };
    WinWithChoice(WinChoice::ChooseLevel);
    const auto dialog = std::find(session.window.log.begin(), session.window.log.end(), "ShowOptionsDialog");
    ASSERT_NE(dialog, session.window.log.end());
    EXPECT_NE(std::find(dialog, session.window.log.end(), "ShowLevel"), session.window.log.end());
    EXPECT_EQ(session.window.levelLabel, "Expert - 8");
    EXPECT_FALSE(session.window.nextEnabled);
}

TEST(Win, NextAfterTheLastPuzzleReplaysIt) {
    Session session;
    session.mod.curLevel = 4;
    session.mod.curGame = 7;
    session.game.LevelsRestart();
    PlayToTheOpening(session);
    session.window.nextWinChoice = WinChoice::NextLevel;
    session.game.PieceMouseDown(kTargetPiece, MouseButton::Right);
    EXPECT_EQ(session.window.levelLabel, "Expert - 8");
    EXPECT_EQ(session.mod.moveCount, 0);
}

TEST(Win, ReachingColumnFourIsNotYetTheWin) {
    Session session;
    session.game.LevelsRestart();
    PlayToTheOpening(session);
    EXPECT_EQ(session.game.PieceMouseDown(kTargetPiece, MouseButton::Left), MoveOutcome::Moved);  // back to column 3
    EXPECT_EQ(session.pieces().pieceCol()[0], '3');
    EXPECT_EQ(session.mod.moveCount, 15);
    EXPECT_EQ(session.window.Count("ShowWinDialog"), 0);
}

}  // namespace
}  // namespace slidora::engine
