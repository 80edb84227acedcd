// A game in progress: turns the player's presses and menu commands into
// moves and puzzles, and tells the window, the sounds and the dialogs what
// each outcome calls for.
#pragma once

#include "engine/Board.h"
#include "engine/BoardWindow.h"
#include "engine/Catalogue.h"
#include "engine/ModSlidora.h"

namespace slidora::engine {

// The button pressed on a piece: left moves it left or up, right moves it
// right or down, and any other button moves nothing.
enum class MouseButton { Left, Right, Other };

class Game {
public:
    Game(ModSlidora& mod, BoardWindow& window, StringSource strings);

    const Board& board() const { return board_; }

    // Starts the current puzzle (curLevel, curGame) afresh.
    void LoadPuzzle();

    // A mouse press on the picture of a piece that takes part: the left
    // button moves it backward, the right one forward, the middle one not.
    MoveOutcome PieceMouseDown(int piece, MouseButton button);
    MoveOutcome MovePiece(int piece, Direction direction);

    // The Levels and File menu commands.
    void LevelsPrev();
    void LevelsRestart();
    void LevelsNext();
    void FileNew();

private:
    void Win();
    void ActOnWinChoice();
    void EnableLevelMenus();

    ModSlidora& mod_;
    BoardWindow& window_;
    StringSource strings_;
    Board board_;
};

}  // namespace slidora::engine
