// What the game asks of its main window.
#pragma once

#include <cstdint>
#include <vector>

namespace slidora::engine {

class Board;

// The window draws from state: it reads the board and the program-wide
// state it was given, and places, labels and enables accordingly.
class BoardWindow {
public:
    virtual ~BoardWindow() = default;

    // Show the sixteen piece pictures as the board has them: hidden when a
    // piece takes no part, the target slid into the opening once solved.
    virtual void ShowPieces(const Board& board) = 0;

    // Rewrite the moves and level labels.
    virtual void ShowMoves() = 0;
    virtual void ShowLevel() = 0;

    virtual void EnableLevelMenus(bool previous, bool next) = 0;

    // Start playing one of the two sound images (ModSlidora::winWave or
    // ::moveWave) and return at once.
    virtual void PlayWave(const std::vector<std::uint8_t>& wave) = 0;

    // Modal dialogs: each returns only once the dialog has closed. The win
    // dialog leaves the pressed button in ModSlidora::winChoice; the level
    // options dialog may change curLevel and curGame.
    virtual void ShowWinDialog() = 0;
    virtual void ShowOptionsDialog() = 0;
};

}  // namespace slidora::engine
