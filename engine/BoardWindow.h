#pragma once

#include <cstdint>
#include <vector>

namespace slidora {

// What the engine asks of the main window. Places and sizes are twips in the
// window's client coordinates; only the window converts them to pixels.
class BoardWindow {
public:
    virtual ~BoardWindow() = default;

    virtual void SetPieceVisible(int piece, bool visible) = 0;
    virtual void SetPieceBitmap(int piece, int bitmapId) = 0;
    virtual int PieceLeft(int piece) const = 0;
    virtual int PieceTop(int piece) const = 0;
    virtual void SetPieceLeft(int piece, int twips) = 0;
    virtual void SetPieceTop(int piece, int twips) = 0;
    virtual void SetPieceWidth(int piece, int twips) = 0;
    virtual void SetPieceHeight(int piece, int twips) = 0;

    // Rewrite the level and moves labels from the program-wide state.
    virtual void ShowMoves() = 0;
    virtual void ShowLevel() = 0;

    virtual void SetPrevLevelEnabled(bool enabled) = 0;
    virtual void SetNextLevelEnabled(bool enabled) = 0;

    // Start playing one of the two sound images (ModSlidora::winWave or
    // ::moveWave) and return at once.
    virtual void PlayWave(const std::vector<std::uint8_t>& wave) = 0;

    // Modal dialogs: each returns only once the dialog has closed. The win
    // dialog leaves the pressed button in ModSlidora::winChoice; the level
    // options dialog may change curLevel and curGame.
    virtual void ShowWinDialog() = 0;
    virtual void ShowOptionsDialog() = 0;
};

}  // namespace slidora
