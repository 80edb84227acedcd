// Stepping through the forty puzzles and the two menu items that follow it.

#include "FakeWindow.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace slidora::engine {
namespace {

using testing::Session;

struct StepCase {
    int level, game;
    int nextLevel, nextGame;
    int prevLevel, prevGame;
};

TEST(Navigation, StepsForwardAndBackWithoutWrappingAround) {
    const StepCase cases[] = {
        {0, 0, 0, 1, 0, 0},                      // first puzzle: Previous stays
        {0, 7, 1, 0, 0, 6},                      // Beginner 8 -> Novice 1
        {1, 0, 1, 1, 0, 7},                      // Novice 1 <- Beginner 8
        {3, 7, 4, 0, 3, 6}, {4, 7, 4, 7, 4, 6},  // last puzzle: Next stays
    };
    for (const auto& c : cases) {
        ModSlidora mod;
        mod.curLevel = c.level;
        mod.curGame = c.game;
        NextPuzzle(mod);
        EXPECT_EQ(std::pair(mod.curLevel, mod.curGame), std::pair(c.nextLevel, c.nextGame)) << c.level << c.game;
        mod.curLevel = c.level;
        mod.curGame = c.game;
        PrevPuzzle(mod);
        EXPECT_EQ(std::pair(mod.curLevel, mod.curGame), std::pair(c.prevLevel, c.prevGame)) << c.level << c.game;
    }
}

TEST(Navigation, NextLevelBeforeAnyLoadGoesToGameTwo) {
    Session session;
    session.game.LevelsNext();
    EXPECT_EQ(session.window.levelLabel, "Beginner - 2");
    EXPECT_EQ(session.window.movesLabel, "000/016");
    EXPECT_TRUE(session.window.prevEnabled);
}

TEST(Navigation, PreviousLevelBeforeAnyLoadStaysOnGameOneAndDisablesItself) {
    Session session;
    session.game.LevelsPrev();
    EXPECT_EQ(session.window.levelLabel, "Beginner - 1");
    EXPECT_FALSE(session.window.prevEnabled);
    EXPECT_TRUE(session.window.nextEnabled);
}

TEST(Navigation, FortyPuzzlesInOrderEndingWithNextDisabled) {
    Session session;
    session.game.LevelsRestart();
    for (int n = 2; n <= kPuzzleCount; ++n) {
        session.game.LevelsNext();
        EXPECT_EQ(PuzzleNumber(session.mod.curLevel, session.mod.curGame), n);
        EXPECT_EQ(session.window.prevEnabled, true);
        EXPECT_EQ(session.window.nextEnabled, n != kPuzzleCount);
    }
    EXPECT_EQ(session.window.levelLabel, "Expert - 8");
    EXPECT_EQ(session.window.movesLabel, "000/083");
    session.game.LevelsNext();  // stays, and restarts Expert 8
    EXPECT_EQ(session.window.levelLabel, "Expert - 8");
    EXPECT_FALSE(session.window.nextEnabled);
}

TEST(Navigation, NewGameLoadsWhatTheOptionsDialogLeft) {
    Session session;
    session.window.onOptionsDialog = [](ModSlidora& mod) {
        mod.curLevel = 2;  // level bar at 3, game bar at 5
        mod.curGame = 4;
    };
    session.game.FileNew();
    EXPECT_EQ(session.window.levelLabel, "Intermediate - 5");
    EXPECT_TRUE(session.window.prevEnabled);
    EXPECT_TRUE(session.window.nextEnabled);
    // The dialog is shown before anything is loaded.
    EXPECT_EQ(session.window.log.front(), "ShowOptionsDialog");
}

// The moves label and the win score read the par through one parser, so
// they can never disagree about a par text, however odd.
TEST(Par, TheMovesLabelAndTheScoreReadTheSameParFromAnyText) {
    struct Case {
        const char* text;
        int par;
    };
    ModSlidora mod;
    for (const Case& c : {Case{"14", 14}, Case{"07", 7}, Case{"83", 83}, Case{"9", 9}, Case{"1x", 1}, Case{"x1", 0},
                          Case{"", 0}, Case{"-5", 0}, Case{"99999999999999", 0}}) {
        mod.parMoves = c.text;
        mod.moveCount = 3;
        char expected[16];
        std::snprintf(expected, sizeof expected, "003/%03d", c.par);
        EXPECT_EQ(MovesText(mod), expected) << c.text;
        EXPECT_EQ(ParFromText(c.text), c.par) << c.text;
    }
}

TEST(Score, IsAThousandAtParAndFallsAsTheMovesGrow) {
    struct Case {
        int par, moves;
        long long score;
    };
    const Case cases[] = {
        {14, 14, 1000}, {14, 15, 933},  {14, 20, 700},    {14, 28, 500},  // Beginner 1
        {37, 33, 1121},                                                   // Novice 7, the highest
        {83, 75, 1106}, {83, 100, 830},                                   // Expert 8
        {14, 14000, 1}, {14, 14001, 0}, {14, 1000000, 0},                 // very long solutions
        {14, 0, 14000}, {0, 5, 0},                                        // no counted move; no par
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Score(c.par, c.moves), c.score) << c.par << " par in " << c.moves;
    }
}

}  // namespace
}  // namespace slidora::engine
