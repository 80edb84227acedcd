// Stepping through the forty puzzles and the two menu items that follow it.

#include "FakeWindow.h"

#include <gtest/gtest.h>

namespace slidora {
namespace {

using testing::Game;

struct StepCase {
    int level, game;
    int nextLevel, nextGame;
    int prevLevel, prevGame;
};

TEST(Navigation, StepsForwardAndBackWithoutWrappingAround) {
    const StepCase cases[] = {
        {0, 0, 0, 1, 0, 0},  // first puzzle: Previous stays
        {0, 7, 1, 0, 0, 6},  // Beginner 8 -> Novice 1
        {1, 0, 1, 1, 0, 7},  // Novice 1 <- Beginner 8
        {3, 7, 4, 0, 3, 6},
        {4, 7, 4, 7, 4, 6},  // last puzzle: Next stays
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
    Game game;
    EXPECT_TRUE(game.window.log.empty());  // nothing is loaded at start-up
    game.board.LevelsNext();
    EXPECT_EQ(game.window.levelLabel, "Beginner - 2");
    EXPECT_EQ(game.window.movesLabel, "000/016");
    EXPECT_TRUE(game.window.prevEnabled);
}

TEST(Navigation, PreviousLevelBeforeAnyLoadStaysOnGameOneAndDisablesItself) {
    Game game;
    game.board.LevelsPrev();
    EXPECT_EQ(game.window.levelLabel, "Beginner - 1");
    EXPECT_FALSE(game.window.prevEnabled);
    EXPECT_TRUE(game.window.nextEnabled);
}

TEST(Navigation, FortyPuzzlesInOrderEndingWithNextDisabled) {
    Game game;
    game.board.LevelsRestart();
    for (int n = 2; n <= kPuzzleCount; ++n) {
        game.board.LevelsNext();
        EXPECT_EQ(PuzzleNumber(game.mod.curLevel, game.mod.curGame), n);
        EXPECT_EQ(game.window.prevEnabled, true);
        EXPECT_EQ(game.window.nextEnabled, n != kPuzzleCount);
    }
    EXPECT_EQ(game.window.levelLabel, "Expert - 8");
    EXPECT_EQ(game.window.movesLabel, "000/083");
    game.board.LevelsNext();  // stays, and restarts Expert 8
    EXPECT_EQ(game.window.levelLabel, "Expert - 8");
    EXPECT_FALSE(game.window.nextEnabled);
}

TEST(Navigation, NewGameLoadsWhatTheOptionsDialogLeft) {
    Game game;
    game.window.onOptionsDialog = [](ModSlidora& mod) {
        mod.curLevel = 2;  // level bar at 3, game bar at 5
        mod.curGame = 4;
    };
    game.board.FileNew();
    EXPECT_EQ(game.window.levelLabel, "Intermediate - 5");
    EXPECT_TRUE(game.window.prevEnabled);
    EXPECT_TRUE(game.window.nextEnabled);
    // The dialog is shown before anything is loaded.
    EXPECT_EQ(game.window.log.front(), "ShowOptionsDialog");
}

}  // namespace
}  // namespace slidora
