// Loading a puzzle into the board state, and single moves under the rules.

#include "FakeWindow.h"

#include <gtest/gtest.h>

namespace slidora::engine {
namespace {

using testing::PieceView;
using testing::Session;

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
    void SetUp() override { session.game.LoadPuzzle(); }
    Session session;
};

TEST_F(BeginnerOne, LoadShowsTheTakingPartPiecesAtTheirPlaces) {
    const std::string shown = "1011101110101110";
    for (int i = 0; i < kPieceCount; ++i) EXPECT_EQ(session.window.pieces[i].visible, shown[i] == '1') << i;
    EXPECT_EQ(CoveredCells(session.board().boardGrid()), 25);
    EXPECT_EQ(session.board().boardGrid()[0][0], 1);  // piece 2, not an absent piece read as "000"
    EXPECT_EQ(session.board().boardGrid()[1][0], 0);

    struct Expected {
        int piece;
        Piece at;
    };
    for (const Expected& e : {Expected{0, {true, false, 0, 2}}, Expected{14, {true, true, 5, 1}},
                              Expected{13, {true, false, 3, 0}}, Expected{3, {true, false, 0, 5}}}) {
        const PieceView& view = session.window.pieces[e.piece];
        EXPECT_EQ(view.piece.vertical, e.at.vertical) << e.piece;
        EXPECT_EQ(view.piece.column, e.at.column) << e.piece;
        EXPECT_EQ(view.piece.row, e.at.row) << e.piece;
        EXPECT_FALSE(view.slidOut) << e.piece;
    }
    EXPECT_EQ(session.window.levelLabel, "Beginner - 1");
    EXPECT_EQ(session.window.movesLabel, "000/014");
    EXPECT_EQ(session.mod.parMoves, "14");
    EXPECT_EQ(session.window.log,
              (std::vector<std::string>{"ShowPieces", "ShowMoves", "ShowLevel", "EnableLevelMenus"}));
}

TEST_F(BeginnerOne, PieceEightMovesUpButNotDown) {
    EXPECT_EQ(session.game.PieceMouseDown(8, MouseButton::Right), MoveOutcome::Refused);  // piece 10 covers (4, 4)
    EXPECT_EQ(session.mod.moveCount, 0);
    EXPECT_EQ(session.window.Count("PlayWave move"), 0);

    session.window.log.clear();
    EXPECT_EQ(session.game.PieceMouseDown(8, MouseButton::Left), MoveOutcome::Moved);
    EXPECT_EQ(session.pieces().pieceRow(), "2005401510403010");
    EXPECT_EQ(session.window.pieces[8].piece.row, 1);
    EXPECT_EQ(session.mod.moveCount, 1);
    EXPECT_EQ(session.window.movesLabel, "001/014");
    EXPECT_EQ(session.window.log, (std::vector<std::string>{"ShowPieces", "PlayWave move", "ShowMoves"}));
    EXPECT_EQ(session.board().boardGrid(), session.pieces().Occupancy());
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
        {6, MouseButton::Other, "another button"},
        {1, MouseButton::Left, "a piece that takes no part"},
        {16, MouseButton::Right, "no such piece"},
        {-1, MouseButton::Left, "no such piece"},
    };
    for (const auto& c : cases) {
        const PieceStrings before = session.pieces();
        session.window.log.clear();
        EXPECT_EQ(session.game.PieceMouseDown(c.piece, c.button), MoveOutcome::Refused) << c.why;
        EXPECT_TRUE(session.window.log.empty()) << c.why;
        EXPECT_EQ(session.pieces(), before) << c.why;
        EXPECT_EQ(session.mod.moveCount, 0) << c.why;
    }
}

TEST_F(BeginnerOne, EveryAcceptedMoveChangesOneDigitAndKeepsTheGridInStep) {
    const std::pair<int, MouseButton> presses[] = {
        {12, MouseButton::Right}, {0, MouseButton::Right}, {0, MouseButton::Left},
        {12, MouseButton::Left},  {6, MouseButton::Right}, {8, MouseButton::Left},
    };
    int moves = 0;
    for (const auto& [piece, button] : presses) {
        const PieceStrings before = session.pieces();
        ASSERT_EQ(session.game.PieceMouseDown(piece, button), MoveOutcome::Moved) << "piece " << piece;
        ++moves;
        const PieceStrings& after = session.pieces();
        int changed = 0;
        for (int i = 0; i < kPieceCount; ++i)
            changed += (before.pieceCol()[i] != after.pieceCol()[i]) + (before.pieceRow()[i] != after.pieceRow()[i]);
        EXPECT_EQ(changed, 1) << "piece " << piece;
        EXPECT_EQ(after.pieceOn(), before.pieceOn());
        EXPECT_EQ(after.pieceOrient(), before.pieceOrient());
        EXPECT_EQ(session.board().boardGrid(), after.Occupancy());
        EXPECT_EQ(CoveredCells(session.board().boardGrid()), 25);
        EXPECT_EQ(session.window.pieces[piece].piece.column, after.At(piece).column);
        EXPECT_EQ(session.window.pieces[piece].piece.row, after.At(piece).row);
        EXPECT_EQ(session.mod.moveCount, moves);
    }
}

TEST_F(BeginnerOne, ReloadingGivesBackTheStartingLayout) {
    session.game.PieceMouseDown(8, MouseButton::Left);
    session.game.PieceMouseDown(12, MouseButton::Right);
    ASSERT_EQ(session.mod.moveCount, 2);
    session.game.LevelsRestart();
    EXPECT_EQ(session.pieces().pieceCol(), "0000203340400350");
    EXPECT_EQ(session.pieces().pieceRow(), "2005401520403010");
    EXPECT_EQ(session.window.pieces[8].piece.row, 2);
    EXPECT_EQ(session.mod.moveCount, 0);
    EXPECT_EQ(session.window.movesLabel, "000/014");
    EXPECT_EQ(session.mod.curLevel, 0);
    EXPECT_EQ(session.mod.curGame, 0);
}

TEST_F(BeginnerOne, APieceAbsentFromTheNextPuzzleIsHiddenAndCoversNothing) {
    session.game.LevelsNext();  // piece 4 takes part in game 1, not in game 2
    EXPECT_FALSE(session.window.pieces[4].visible);
    EXPECT_FALSE(session.board().piece(4).takesPart);
    EXPECT_EQ(CoveredCells(session.board().boardGrid()), 4 * 2 + 4 * 3);  // pieces 0-3 short, 12-15 long
}

// The typed reading of the digits, including strings a damaged table could hold.
TEST(PieceStrings, ReadsEachPieceAndNeverOutsideTheStrings) {
    const PieceStrings pieces("1010", "0110", "4321", "0125");
    EXPECT_EQ(pieces.At(0).takesPart, true);
    EXPECT_EQ(pieces.At(1).takesPart, false);
    EXPECT_EQ(pieces.At(1).vertical, true);
    EXPECT_EQ(pieces.At(2).column, 2);
    EXPECT_EQ(pieces.At(3).row, 5);
    for (int beyond : {4, 15, 16, -1}) EXPECT_FALSE(pieces.At(beyond).takesPart) << beyond;
    EXPECT_EQ(PieceStrings("1x", "0", "", "2").At(1).takesPart, false);

    PieceStrings moved = pieces;
    moved.SetColumn(0, 5);
    moved.SetRow(2, 3);
    EXPECT_EQ(moved.pieceCol(), "5321");
    EXPECT_EQ(moved.pieceRow(), "0135");
    moved.SetColumn(7, 1);  // beyond the strings: nothing happens
    EXPECT_EQ(moved.pieceCol(), "5321");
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
    for (const Case& c :
         {Case{0, 0, 0, "14", "Beginner - 1", "000/014"}, Case{0, 0, 7, "14", "Beginner - 1", "007/014"},
          Case{2, 4, 1000, "14", "Intermediate - 5", "1000/014"}, Case{4, 7, 0, "83", "Expert - 8", "000/083"}}) {
        mod.curLevel = c.level;
        mod.curGame = c.game;
        mod.moveCount = c.moves;
        mod.parMoves = c.par;
        EXPECT_EQ(LevelText(mod), c.levelText);
        EXPECT_EQ(MovesText(mod), c.movesText);
    }
}

}  // namespace
}  // namespace slidora::engine
