#pragma once

#include "engine/Board.h"
#include "engine/BoardWindow.h"
#include "engine/ModSlidora.h"
#include "ui/GameServices.h"
#include "ui/PieceImage.h"

#include <QCursor>
#include <QMainWindow>

#include <array>
#include <optional>

class QAction;
class QLabel;

namespace slidora::platform {
class WindowCentring;
}

namespace slidora::ui {

// The main window: the board, the sixteen piece pictures, the level and
// moves labels and the menus. It is the engine's window, and does no more
// than show what the engine says and pass the player's presses on.
class frmSlidora : public QMainWindow, public BoardWindow {
public:
    static constexpr int kHelpContextId = 10;

    frmSlidora(ModSlidora& mod, GameServices& services);
    ~frmSlidora() override;

    const Board& board() const { return board_; }
    PieceImage& imgPiece(int index) const { return *imgPiece_[static_cast<std::size_t>(index)]; }

    // BoardWindow
    void SetPieceVisible(int piece, bool visible) override;
    void SetPieceBitmap(int piece, int bitmapId) override;
    int PieceLeft(int piece) const override;
    int PieceTop(int piece) const override;
    void SetPieceLeft(int piece, int twips) override;
    void SetPieceTop(int piece, int twips) override;
    void SetPieceWidth(int piece, int twips) override;
    void SetPieceHeight(int piece, int twips) override;
    void ShowMoves() override;
    void ShowLevel() override;
    void SetPrevLevelEnabled(bool enabled) override;
    void SetNextLevelEnabled(bool enabled) override;
    void PlayWave(const std::vector<std::uint8_t>& wave) override;
    void ShowWinDialog() override;
    void ShowOptionsDialog() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void BuildBoard(QWidget& client);
    void BuildLabels(QWidget& client);
    void BuildMenus();
    void PiecePointer(int piece);
    void BoardPointer();
    void SetPointer(int pointerId);
    void NamePieces();

    static constexpr int kDefaultPointer = 0;
    static constexpr int kHorizontalPointer = 101;  // icon groups
    static constexpr int kVerticalPointer = 102;

    ModSlidora& mod_;
    GameServices& services_;
    Board board_;
    std::array<PieceImage*, kPieceCount> imgPiece_{};
    QLabel* lblLevel_ = nullptr;
    QLabel* lblMoves_ = nullptr;
    QAction* levelsPrev_ = nullptr;
    QAction* levelsNext_ = nullptr;
    std::optional<QCursor> horizontalPointer_;
    std::optional<QCursor> verticalPointer_;
    int pointerId_ = kDefaultPointer;
    platform::WindowCentring* centring_ = nullptr;
    bool centred_ = false;
    bool unloaded_ = false;
};

}  // namespace slidora::ui
