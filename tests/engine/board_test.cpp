// Loading a puzzle into the board state, and single moves under the rules.

#include "FakeWindow.h"

#include <gtest/gtest.h>

namespace slidora {
namespace {

using testing::Game;

int CoveredCells(const Grid& grid) {
    int covered = 0;
    for (const auto& column : grid)
        for (auto cell : column) covered += cell;
    return covered;
}

// Beginner game 1, as a player sees it:
//   row 0:  2  .  . 13 13 13
//   row 1:  2  .  .  6  . 14
//   row 2:  0  0  .  6  8 14
//   row 3: 12 12 12  .  8 14
//   row 4:  .  .  4  . 10 10
//   row 5:  3  3  4  7  7  .
class BeginnerOne : public ::testing::Test {
protected:
    void SetUp() override { game.board.LoadPuzzle(); }
    Game game;
};

TEST_F(BeginnerOne, LoadShowsTheTakingPartPiecesAtTheirPlaces) {
    const std::string shown = "1011101110101110";
    for (int i = 0; i < kPieceCount; ++i) EXPECT_EQ(game.window.pieces[i].visible, shown[i] == '1') << i;
    EXPECT_EQ(CoveredCells(game.board.boardGrid()), 25);
    EXPECT_EQ(game.board.boardGrid()[0][0], 1);  // piece 2, not an absent piece read as "000"
    EXPECT_EQ(game.board.boardGrid()[1][0], 0);

    struct Expected {
        int piece, bitmap, width, height, left, top;
    };
    for (const Expected& e : {Expected{0, 101, 1575, 735, 480, 2280}, Expected{14, 215, 735, 2415, 4680, 1440},
                              Expected{13, 114, 2415, 735, 3000, 600}, Expected{3, 104, 1575, 735, 480, 4800}}) {
        const auto& view = game.window.pieces[e.piece];
        EXPECT_EQ(view.bitmap, e.bitmap) << e.piece;
        EXPECT_EQ(view.width, e.width) << e.piece;
        EXPECT_EQ(view.height, e.height) << e.piece;
        EXPECT_EQ(view.left, e.left) << e.piece;
        EXPECT_EQ(view.top, e.top) << e.piece;
    }
    EXPECT_EQ(game.window.levelLabel, "Beginner - 1");
    EXPECT_EQ(game.window.movesLabel, "000/014");
    EXPECT_EQ(game.mod.parMoves, "14");
    // Labels and menus are refreshed last, in this order.
    const std::vector<std::string> tail(game.window.log.end() - 4, game.window.log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowMoves", "ShowLevel", "prev", "next"}));
}

TEST_F(BeginnerOne, PieceEightMovesUpButNotDown) {
    game.board.PieceMouseDown(8, MouseButton::Right);  // piece 10 covers (4, 4)
    EXPECT_EQ(game.mod.moveCount, 0);
    EXPECT_EQ(game.window.Count("PlayWave move"), 0);

    game.window.log.clear();
    game.board.PieceMouseDown(8, MouseButton::Left);
    EXPECT_EQ(game.board.pieceRow(), "2005401510403010");
    EXPECT_EQ(game.window.pieces[8].top, 1440);
    EXPECT_EQ(game.mod.moveCount, 1);
    EXPECT_EQ(game.window.movesLabel, "001/014");
    // The picture moves, then the sound, then the counter is shown.
    EXPECT_EQ(game.window.log, (std::vector<std::string>{"top 8", "PlayWave move", "ShowMoves"}));
    EXPECT_EQ(game.board.boardGrid(), GridFromStrings(game.board.pieceOn(), game.board.pieceOrient(),
                                                      game.board.pieceCol(), game.board.pieceRow()));
}

struct RefusedCase {
    int piece;
    MouseButton button;
    const char* why;
};

TEST_F(BeginnerOne, RefusedPressesChangeNothing) {
    const RefusedCase cases[] = {
        {0, MouseButton::Left, "horizontal piece at column 0"},
        {2, MouseButton::Left, "vertical piece at row 0"},
        {10, MouseButton::Right, "short horizontal piece at column 4"},
        {13, MouseButton::Right, "long horizontal piece at column 3"},
        {4, MouseButton::Right, "short vertical piece at row 4"},
        {14, MouseButton::Left, "cell above taken by piece 13"},
        {7, MouseButton::Left, "cell to the left taken by piece 4"},
        {6, MouseButton::Middle, "middle button"},
    };
    for (const auto& c : cases) {
        const std::string col = game.board.pieceCol(), row = game.board.pieceRow();
        const auto before = game.window.pieces;
        game.window.log.clear();
        game.board.PieceMouseDown(c.piece, c.button);
        EXPECT_TRUE(game.window.log.empty()) << c.why;
        EXPECT_EQ(game.board.pieceCol(), col) << c.why;
        EXPECT_EQ(game.board.pieceRow(), row) << c.why;
        EXPECT_EQ(game.window.pieces[c.piece].left, before[c.piece].left) << c.why;
        EXPECT_EQ(game.window.pieces[c.piece].top, before[c.piece].top) << c.why;
        EXPECT_EQ(game.mod.moveCount, 0) << c.why;
    }
}

TEST_F(BeginnerOne, EveryAcceptedMoveChangesOneDigitAndKeepsTheGridInStep) {
    const std::pair<int, MouseButton> presses[] = {
        {12, MouseButton::Right}, {0, MouseButton::Right}, {0, MouseButton::Left},
        {12, MouseButton::Left},  {6, MouseButton::Right}, {8, MouseButton::Left},
    };
    int moves = 0;
    for (const auto& [piece, button] : presses) {
        const std::string on = game.board.pieceOn(), orient = game.board.pieceOrient();
        const std::string col = game.board.pieceCol(), row = game.board.pieceRow();
        game.board.PieceMouseDown(piece, button);
        ++moves;
        int changed = 0;
        for (int i = 0; i < kPieceCount; ++i) changed += (col[i] != game.board.pieceCol()[i]) + (row[i] != game.board.pieceRow()[i]);
        EXPECT_EQ(changed, 1) << "piece " << piece;
        EXPECT_EQ(game.board.pieceOn(), on);
        EXPECT_EQ(game.board.pieceOrient(), orient);
        EXPECT_EQ(game.board.boardGrid(), GridFromStrings(on, orient, game.board.pieceCol(), game.board.pieceRow()));
        EXPECT_EQ(CoveredCells(game.board.boardGrid()), 25);
        const auto& view = game.window.pieces[piece];
        EXPECT_EQ(view.left, layout::PieceLeft(game.board.pieceCol()[piece] - '0'));
        EXPECT_EQ(view.top, layout::PieceTop(game.board.pieceRow()[piece] - '0'));
        EXPECT_EQ(game.mod.moveCount, moves);
    }
}

TEST_F(BeginnerOne, ReloadingGivesBackTheStartingLayout) {
    game.board.PieceMouseDown(8, MouseButton::Left);
    game.board.PieceMouseDown(12, MouseButton::Right);
    ASSERT_EQ(game.mod.moveCount, 2);
    game.board.LevelsRestart();
    EXPECT_EQ(game.board.pieceCol(), "0000203340400350");
    EXPECT_EQ(game.board.pieceRow(), "2005401520403010");
    EXPECT_EQ(game.window.pieces[8].top, 2280);
    EXPECT_EQ(game.mod.moveCount, 0);
    EXPECT_EQ(game.window.movesLabel, "000/014");
    EXPECT_EQ(game.mod.curLevel, 0);
    EXPECT_EQ(game.mod.curGame, 0);
}

TEST_F(BeginnerOne, APieceAbsentFromTheNextPuzzleIsHiddenAndKeepsItsOldGeometry) {
    const testing::PieceView pieceFour = game.window.pieces[4];  // takes part in game 1, not in game 2
    game.board.LevelsNext();
    EXPECT_FALSE(game.window.pieces[4].visible);
    EXPECT_EQ(game.window.pieces[4].bitmap, pieceFour.bitmap);
    EXPECT_EQ(game.window.pieces[4].left, pieceFour.left);
    EXPECT_EQ(game.window.pieces[4].top, pieceFour.top);
    EXPECT_EQ(game.window.pieces[4].height, pieceFour.height);
    EXPECT_EQ(CoveredCells(game.board.boardGrid()), 4 * 2 + 4 * 3);  // pieces 0-3 short, 12-15 long
}

TEST(Labels, LevelAndMovesTexts) {
    ModSlidora mod;
    InitNavigation(mod);
    struct Case {
        int level, game, moves;
        const char* par;
        const char* levelText;
        const char* movesText;
    };
    for (const Case& c : {Case{0, 0, 0, "14", "Beginner - 1", "000/014"}, Case{0, 0, 7, "14", "Beginner - 1", "007/014"},
                          Case{2, 4, 1000, "14", "Intermediate - 5", "1000/014"},
                          Case{4, 7, 0, "83", "Expert - 8", "000/083"}}) {
        mod.curLevel = c.level;
        mod.curGame = c.game;
        mod.moveCount = c.moves;
        mod.parMoves = c.par;
        EXPECT_EQ(LevelText(mod), c.levelText);
        EXPECT_EQ(MovesText(mod), c.movesText);
    }
}

}  // namespace
}  // namespace slidora
